#include "kvt_principale_test.h"
#include "u_KVTRibbon.h"
#include "U_kvtformsmanager.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QWebEnginePage>

// The ribbon, driven through the main window.

namespace
{
void Tasto(QWidget* destinatario, QEvent::Type tipo, int tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier)
{
    QKeyEvent evento(tipo, tasto, modificatori);
    QApplication::sendEvent(destinatario, &evento);
}
} // namespace

using RibbonTest = KVTTestPrincipale;

/// Key tips: Alt shows the tabs' letters, a letter opens its tab and shows its buttons' letters
/// (made unique with a digit), a button's letter runs it. Without the tab "Strumenti" its
/// letter does nothing.
TEST_P(RibbonTest, KeyTipsRunTheCommandsFromTheKeyboard)
{
    interazione.RispostaPredefinita = false; // no office data yet: not now
    auto principale = Entra(0);
    principale->show();
    TKVTRibbon* ribbon = principale->ribbon_main_menu;
    EXPECT_GE(principale->width(), ribbon->LarghezzaCompleta()); // every button shows
    auto pulsante = [&](const char* nome) {
        return ribbon->findChild<QToolButton*>(QStringLiteral("btn_") + QLatin1String(nome));
    };
    EXPECT_EQ(ribbon->KeyTipPulsante(pulsante("a_cedolino")), QStringLiteral("E"));
    EXPECT_EQ(ribbon->KeyTipPulsante(pulsante("aStampaModuli")), QStringLiteral("M1"));
    EXPECT_EQ(ribbon->KeyTipPulsante(pulsante("aMinimi")), QStringLiteral("M2"));
    EXPECT_EQ(ribbon->KeyTipPulsante(pulsante("aAllegati")), QStringLiteral("O"));

    Tasto(ribbon, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    Tasto(ribbon, QEvent::KeyRelease, Qt::Key_Alt);
    EXPECT_EQ(ribbon->LivelloKeyTips(), 1);
    Tasto(ribbon, QEvent::KeyPress, Qt::Key_S);
    EXPECT_EQ(ribbon->LivelloKeyTips(), 2);
    EXPECT_EQ(ribbon->PaginaCorrente(), principale->rp_strumenti);
    KVTSalvaSchermata(ribbon, QStringLiteral("ribbon_key_tips"));
    Tasto(ribbon, QEvent::KeyPress, Qt::Key_L);
    EXPECT_EQ(ribbon->LivelloKeyTips(), 0);
    ASSERT_TRUE(
        KVTAttendiFinche([&] { return principale->FormsManager()->FormAperta(QStringLiteral("Tform_KVTLog")); }));

    // Esc goes back one level at a time; Alt with a tab's letter opens it at once.
    Tasto(ribbon, QEvent::KeyPress, Qt::Key_F10);
    Tasto(ribbon, QEvent::KeyPress, Qt::Key_E);
    EXPECT_EQ(ribbon->PaginaCorrente(), principale->rp_elaborazione_paghe);
    Tasto(ribbon, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(ribbon->LivelloKeyTips(), 1);
    Tasto(ribbon, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(ribbon->LivelloKeyTips(), 0);
    Tasto(ribbon, QEvent::KeyPress, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(ribbon->PaginaCorrente(), principale->rp_strumenti);
    EXPECT_EQ(ribbon->LivelloKeyTips(), 2);
    principale->close();

    auto visualizzatore = Entra(20);
    visualizzatore->show();
    Tasto(visualizzatore->ribbon_main_menu, QEvent::KeyPress, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(visualizzatore->ribbon_main_menu->LivelloKeyTips(), 0);
}

/// A window too narrow for the whole ribbon folds the groups on the right into one button each,
/// which lists their commands; widened again, the buttons come back. (Without its home page the
/// window says that it is missing.)
TEST_P(RibbonTest, ANarrowWindowFoldsTheGroupsOnTheRight)
{
    auto principale = Entra(0);
    principale->show();
    TKVTRibbon* ribbon = principale->ribbon_main_menu;
    auto compatti = [&] {
        QStringList c;
        for (const TKVTRibbonGruppo* g : principale->rp_elaborazione_paghe->Gruppi())
            if (g->Compatto())
                c.append(g->Titolo());
        return c;
    };
    EXPECT_TRUE(compatti().isEmpty());
    principale->resize(principale->minimumWidth(), 500);
    // This program folder has no home page: the browser says so.
    QString testo;
    ASSERT_TRUE(KVTAttendiFinche([&] {
        if (principale->wb_index)
            principale->wb_index->page()->toPlainText([&](const QString& t) { testo = t; });
        return testo.contains(QStringLiteral("La pagina iniziale non è presente"));
    }));
    EXPECT_TRUE(testo.contains(ambiente->Cartella() + QStringLiteral("Help/HomeHtml/index.htm")));
    EXPECT_TRUE(KVTAttendiDisegno(principale->wb_index)); // the page painted
    EXPECT_EQ(compatti(), (QStringList{QStringLiteral("Stampe"), QStringLiteral("Tabelle"), QStringLiteral("Utilità")}));
    KVTSalvaSchermata(principale.get(), QStringLiteral("main_window_narrow"));
    auto* utilita = ribbon->findChild<QToolButton*>(QStringLiteral("btn_rg_utilita"));
    ASSERT_NE(utilita, nullptr);
    EXPECT_TRUE(utilita->isVisible());
    EXPECT_EQ(ribbon->KeyTipPulsante(utilita), QStringLiteral("ZU"));
    const QList<QAction*> voci = utilita->menu()->actions();
    ASSERT_EQ(voci.size(), 3);
    EXPECT_EQ(voci[0], principale->aInvioComunicazioni);
    EXPECT_EQ(voci[1], principale->aManuale);
    ASSERT_NE(voci[2]->menu(), nullptr);
    EXPECT_EQ(voci[2]->menu()->actions().size(), 5);
    principale->resize(ribbon->LarghezzaCompleta(), 600);
    KVTAttendi(30);
    EXPECT_TRUE(compatti().isEmpty());
    EXPECT_FALSE(utilita->isVisible());
}

KVT_SU_ENTRAMBI(RibbonTest);
