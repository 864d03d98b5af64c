#include "kvt_test_support.h"
#include "u_KVTApplicazione.h"
#include "u_KVTDatabase.h"
#include "u_KVTInterazioneQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
struct Visto
{
    QString testoSi;
    QString testoNo;
    bool siPredefinito = false;
};

/// Answers the next question box with No, noting what it showed.
void RispondiNo(Visto& visto, const QString& schermata)
{
    QTimer::singleShot(50, [&visto, schermata] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            {
                visto.testoSi = box->button(QMessageBox::Yes)->text();
                visto.testoNo = box->button(QMessageBox::No)->text();
                visto.siPredefinito = static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::Yes);
                if (!schermata.isEmpty())
                    KVTSalvaSchermata(box, schermata);
                box->button(QMessageBox::No)->click();
            }
    });
}
} // namespace

// The standard buttons speak Italian through Qt's own translations; the upgrade question
// proposes Yes, the others No.
TEST(TKVTInterazioneQt, StandardButtonsSpeakItalianAndTheDefaultIsAsAsked)
{
    ASSERT_TRUE(KVTCaricaTraduzioniQt(*QCoreApplication::instance()));
    TKVTInterazioneQt interazione;

    Visto si;
    RispondiNo(si, QStringLiteral("domanda_aggiornamenti"));
    EXPECT_FALSE(interazione.DomandaPredefinitaSi(
        QStringLiteral("Sono disponibili nuovi aggiornamenti!\r\nProcedere con l'installazione?"),
        TKVTTipoMessaggio::Informazione));
    EXPECT_EQ(si.testoSi, QStringLiteral("&Sì"));
    EXPECT_EQ(si.testoNo, QStringLiteral("&No"));
    EXPECT_TRUE(si.siPredefinito);

    Visto no;
    RispondiNo(no, QString());
    EXPECT_FALSE(interazione.Domanda(QStringLiteral("Procedere?"), TKVTTipoMessaggio::Avviso));
    EXPECT_FALSE(no.siPredefinito);
}

// A database error never reaches the user as the driver's text alone.
TEST(TKVTInterazioneQt, DatabaseErrorsComeWithAnItalianSentence)
{
    TKVTInterazioneScriptata interazione;
    KVTImpostaInterazione(&interazione);
    KVTMostraEccezione(std::make_exception_ptr(EKVTDatabase(QStringLiteral("no such table: tb_Utenti\r\nSELECT 1"))));
    KVTImpostaInterazione(nullptr);
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_EQ(interazione.Messaggi[0],
              QStringLiteral("ERRORE: il database non ha eseguito l'operazione richiesta.\r\n\r\nDettaglio: no such "
                             "table: tb_Utenti\r\nSELECT 1"));
    EXPECT_EQ(interazione.TipiMessaggi[0], TKVTTipoMessaggio::Errore);
}
