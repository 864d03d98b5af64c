#include "kvt_stato_desktop.h"
#include "kvt_test_support.h"
#include "u_KVTApplicazione.h"
#include "u_KVTDatabase.h"
#include "u_KVTInterazioneQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{
struct Visto
{
    QString testoSi;
    QString testoNo;
    bool siPredefinito = false;
    QMessageBox::Icon icona = QMessageBox::NoIcon;
    int larghezza = 0;
    int larghezzaTitolo = 0;
};

/// The message box on screen, or null.
QMessageBox* BoxVisibile()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

/// Answers the next question box with No once it is shown, noting what it showed.
void RispondiNo(Visto& visto, const QString& schermata)
{
    KVTQuandoPronto([] { return BoxVisibile() != nullptr; },
                    [&visto, schermata]
                    {
                        QMessageBox* box = BoxVisibile();
                        visto.testoSi = box->button(QMessageBox::Yes)->text();
                        visto.testoNo = box->button(QMessageBox::No)->text();
                        visto.siPredefinito =
                            static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::Yes);
                        visto.icona = box->icon();
                        visto.larghezza = box->width();
                        visto.larghezzaTitolo = box->fontMetrics().horizontalAdvance(box->windowTitle());
                        if (!schermata.isEmpty())
                            KVTSalvaSchermata(box, schermata);
                        box->button(QMessageBox::No)->click();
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

// A routine question shows the question mark and proposes Yes; a destructive one warns and
// proposes No. However short its text, a box is wide enough for the program's name in its title.
TEST(TKVTInterazioneQt, RoutineQuestionsAskDestructiveOnesWarnAndTheTitleIsNeverCut)
{
    TKVTInterazioneQt interazione;
    EXPECT_EQ(KVTTitoloApplicazione(), QStringLiteral("Mirtane & GRUV"));
    struct Caso
    {
        const char* nome;
        bool predefinitaSi;
        TKVTTipoMessaggio tipo;
        QMessageBox::Icon icona;
    };
    const Caso casi[] = {
        {"domanda_routine", true, TKVTTipoMessaggio::Informazione, QMessageBox::Question},
        {"domanda_distruttiva", false, TKVTTipoMessaggio::Avviso, QMessageBox::Warning},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        Visto visto;
        RispondiNo(visto, QString::fromLatin1(c.nome));
        const QString testo = QStringLiteral("Inserire?");
        EXPECT_FALSE(c.predefinitaSi ? interazione.DomandaPredefinitaSi(testo, c.tipo)
                                     : interazione.Domanda(testo, c.tipo));
        EXPECT_EQ(visto.siPredefinito, c.predefinitaSi);
        EXPECT_EQ(visto.icona, c.icona);
        EXPECT_GE(visto.larghezza, visto.larghezzaTitolo + 160);
    }

    // A message box with a word of text.
    int larghezza = 0;
    KVTQuandoPronto([] { return BoxVisibile() != nullptr; },
                    [&]
                    {
                        QMessageBox* box = BoxVisibile();
                        larghezza = box->width();
                        KVTSalvaSchermata(box, QStringLiteral("messaggio_breve"));
                        box->button(QMessageBox::Ok)->click();
                    });
    interazione.Messaggio(QStringLiteral("Fatto."), TKVTTipoMessaggio::Informazione);
    EXPECT_GE(larghezza, 360);
}

// A question with buttons of its own shows them in order, Enter on the default one; its last,
// "Annulla", is also what Esc and the window's × press, so that closing the box is never taken for
// another answer.
TEST(TKVTInterazioneQt, AChoiceShowsItsButtonsAndClosingItIsAnnulla)
{
    ASSERT_TRUE(KVTCaricaTraduzioniQt(*QCoreApplication::instance()));
    TKVTInterazioneQt interazione;
    const QStringList pulsanti = {QStringLiteral("&Licenziamento"), QStringLiteral("&Dimissioni"),
                                  QStringLiteral("&Annulla")};
    const QString testo = QStringLiteral(
        "Il rapporto di lavoro termina il 21/11/2025 per licenziamento o per dimissioni?\r\n\r\nLicenziamento: il "
        "datore di lavoro recede dal rapporto (nel cedolino \"LICENZIATA IL 21/11/2025\").\r\nDimissioni: la "
        "lavoratrice recede dal rapporto (\"DIMISSIONI DEL 21/11/2025\").\r\nAnnulla: la cessazione non è "
        "registrata.");
    struct Caso
    {
        const char* nome;
        std::function<void(QMessageBox*)> risposta;
        int atteso;
    };
    const Caso casi[] = {
        {"Dimissioni pressed",
         [](QMessageBox* box)
         {
             for (QAbstractButton* b : box->buttons())
                 if (b->text() == QStringLiteral("&Dimissioni"))
                     b->click();
         },
         1},
        {"Enter on the default", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, 0},
        {"Esc", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, 2},
        {"the window's x", [](QMessageBox* box) { box->close(); }, 2},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        QStringList mostrati;
        QString predefinito;
        KVTQuandoPronto([] { return BoxVisibile() != nullptr; },
                        [&]
                        {
                            QMessageBox* box = BoxVisibile();
                            // The buttons from left to right.
                            QList<QAbstractButton*> bottoni = box->buttons();
                            std::sort(bottoni.begin(), bottoni.end(),
                                      [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
                            for (QAbstractButton* b : bottoni)
                                mostrati << b->text();
                            predefinito = box->defaultButton() ? box->defaultButton()->text() : QString();
                            if (caso.atteso == 1)
                                KVTSalvaSchermata(box, QStringLiteral("scelta_causa_cessazione"));
                            caso.risposta(box);
                        });
        EXPECT_EQ(interazione.Scelta(testo, pulsanti, 0, TKVTTipoMessaggio::Informazione), caso.atteso);
        EXPECT_EQ(mostrati, pulsanti);
        EXPECT_EQ(predefinito, QStringLiteral("&Licenziamento"));
    }
}

// An answer the question names but refuses is shown disabled: it cannot be pressed, neither with
// the mouse nor with its key letter, Enter presses the default answer, and every other button keeps
// its index ("No" is still 1).
TEST(TKVTInterazioneQt, AChoiceShowsARefusedAnswerDisabled)
{
    ASSERT_TRUE(KVTCaricaTraduzioniQt(*QCoreApplication::instance()));
    TKVTInterazioneQt interazione;
    const QStringList pulsanti = {QStringLiteral("&Sì"), QStringLiteral("&No"), QStringLiteral("&Annulla")};
    const QString testo = QStringLiteral(
        "Il licenziamento del 21/11/2025 comporta un preavviso di 15 giorni di calendario.\r\n\r\nIl preavviso è "
        "pagato con l'indennità sostitutiva?\r\n\r\nAttenzione: nel cedolino di Novembre 2025 sono già inseriti 10 "
        "giorni di preavviso: l'indennità sostitutiva (\"Sì\") non si può scegliere finché non sono tolti.");
    bool siAttivo = true;
    QString predefinito;
    KVTQuandoPronto([] { return BoxVisibile() != nullptr; },
                    [&]
                    {
                        QMessageBox* box = BoxVisibile();
                        for (QAbstractButton* b : box->buttons())
                            if (b->text() == QStringLiteral("&Sì"))
                            {
                                siAttivo = b->isEnabled();
                                b->click();
                            }
                        QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
                        predefinito = box->defaultButton() ? box->defaultButton()->text() : QString();
                        KVTSalvaSchermata(box, QStringLiteral("scelta_si_spento"));
                        if (BoxVisibile() == box)
                            QTest::keyClick(box, Qt::Key_Return);
                    });
    EXPECT_EQ(interazione.Scelta(testo, pulsanti, 1, TKVTTipoMessaggio::Avviso, {0}), 1);
    EXPECT_FALSE(siAttivo);
    EXPECT_EQ(predefinito, QStringLiteral("&No"));
}

/// The field of a dialog of the program on screen, or null.
template <class Campo>
Campo* CampoDi(const char* dialogo, const char* campo)
{
    QWidget* d = KVTFinestraVisibile(QString::fromLatin1(dialogo));
    return d ? d->findChild<Campo*>(QString::fromLatin1(campo)) : nullptr;
}

// A day is asked in the date field of the windows: typed as in any of them (here without
// separators), confirmed with OK; "Annulla" gives nothing. The day is typed once the box is the
// active window with its field focused, as a clerk's keys reach it: typed earlier, the activation
// that an X server's window manager brings later would start the field afresh and drop it.
TEST(TKVTInterazioneQt, ADayIsAskedInTheDateFieldOfTheWindows)
{
    TKVTInterazioneQt interazione;
    for (const bool conferma : {true, false})
    {
        SCOPED_TRACE(conferma);
        KVTQuandoPronto([] { return KVTPronto(CampoDi<QDateEdit>("form_InputData", "dtp_data")); },
                        [conferma]
                        {
                            auto* giorno = CampoDi<QDateEdit>("form_InputData", "dtp_data");
                            QWidget* d = giorno->window();
                            EXPECT_EQ(giorno->date(), QDate(2026, 7, 31)); // the day proposed
                            QTest::keyClicks(giorno, QStringLiteral("31122026"));
                            if (conferma)
                                KVTSalvaSchermata(d, QStringLiteral("data_report_documenti_scaduti"));
                            auto* pulsanti = d->findChild<QDialogButtonBox*>();
                            pulsanti->button(conferma ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
                        });
        QString valore = QStringLiteral("31/07/2026");
        EXPECT_EQ(
            interazione.InputData(QStringLiteral("Report Documenti Scaduti"),
                                  QStringLiteral("Inserire la data per stampare il report dei documenti "
                                                 "d'identità che scadono entro il (solo per i contratti attivi):"),
                                  valore),
            conferma);
        if (conferma)
        {
            EXPECT_EQ(valore, QStringLiteral("31/12/2026"));
        }
    }
}

// A long request wraps: the dismissal's box, whose sentence on one line would make it 1.627 px
// wide, stays as wide as a message box, its text and both buttons whole; OK gives back what was
// typed, "Annulla" nothing.
TEST(TKVTInterazioneQt, ALongRequestWrapsInANarrowBox)
{
    TKVTInterazioneQt interazione;
    const QString richiesta =
        QStringLiteral("Inserire la data di licenziamento del dipendente nel formato GG/MM/AAAA.\r\n\r\nLa data "
                       "sarà mostrata nella scheda \"Anagrafica Contratto\" della finestra dei contratti, dove "
                       "non si può modificare: per correggerla, annullare il licenziamento con \"Annulla "
                       "licenziamento\" dal cedolino del mese del licenziamento e licenziare di nuovo con la "
                       "data giusta.");
    for (const bool conferma : {true, false})
    {
        SCOPED_TRACE(conferma);
        int larghezza = 0;
        bool interi = false;
        KVTQuandoPronto([] { return KVTPronto(CampoDi<QLineEdit>("form_InputBox", "edit_valore")); },
                        [&, conferma]
                        {
                            auto* valore = CampoDi<QLineEdit>("form_InputBox", "edit_valore");
                            QWidget* d = valore->window();
                            larghezza = d->width();
                            auto* testo = d->findChild<QLabel*>(QStringLiteral("label_richiesta"));
                            auto* pulsanti = d->findChild<QDialogButtonBox*>();
                            interi = testo && testo->wordWrap() &&
                                     testo->height() >= testo->heightForWidth(testo->width()) &&
                                     d->rect().contains(pulsanti->geometry());
                            QTest::keyClicks(valore, QStringLiteral("15/04/2025"));
                            if (conferma)
                                KVTSalvaSchermata(d, QStringLiteral("input_box_licenziamento"));
                            pulsanti->button(conferma ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
                        });
        QString valore;
        EXPECT_EQ(interazione.InputBox(QStringLiteral("Licenziamento dipendente"), richiesta, valore), conferma);
        EXPECT_EQ(valore, conferma ? QStringLiteral("15/04/2025") : QString());
        EXPECT_GT(larghezza, 0);
        EXPECT_LE(larghezza, 600);
        EXPECT_TRUE(interi);
    }
}

// A database error never reaches the user as the driver's text alone.
// A box opens over the window it belongs to, also when at that moment no window of the program is
// active: the question at the end of a print comes as the preview has just closed and the desktop
// has not yet given the focus back to the print window. The box goes over the window the user
// worked in last that is still shown (not the preview, gone; not a window minimised meanwhile),
// centred on it.
TEST(TKVTInterazioneQt, ABoxOpensOverTheWindowItBelongsTo)
{
    TKVTInterazioneQt interazione;
    QDialog principale(nullptr, Qt::Window);
    principale.setObjectName(QStringLiteral("principale"));
    principale.setGeometry(0, 0, 500, 400);
    QDialog stampe(nullptr, Qt::Window);
    stampe.setObjectName(QStringLiteral("stampe"));
    stampe.setGeometry(520, 120, 700, 500);
    QDialog anteprima(nullptr, Qt::Window);
    anteprima.setObjectName(QStringLiteral("anteprima"));
    anteprima.setGeometry(100, 50, 400, 300);
    for (QDialog* d : {&principale, &stampe, &anteprima})
    {
        d->show();
        d->activateWindow();
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(KVTAttendiDesktop([d] { return d->isActiveWindow() && KVTFinestraSistemata(d); }, 5000))
            << d->objectName().toStdString();
    }
    // The preview closes; for a moment no window is active.
    anteprima.hide();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(KVTFinestraDelProgramma(), &stampe);

    QWidget* genitore = nullptr;
    QRect riquadro;
    KVTQuandoPronto([] { return BoxVisibile() != nullptr; },
                    [&]
                    {
                        QMessageBox* box = BoxVisibile();
                        genitore = box->parentWidget();
                        riquadro = box->geometry();
                        box->button(QMessageBox::Yes)->click();
                    });
    EXPECT_TRUE(interazione.Domanda(QStringLiteral("Stampare anche le copie per il dipendente?"),
                                    TKVTTipoMessaggio::Informazione));
    EXPECT_EQ(genitore, &stampe);
    EXPECT_TRUE(stampe.geometry().contains(riquadro.center()))
        << riquadro.x() << "," << riquadro.y() << " " << riquadro.width() << "x" << riquadro.height();

    // The print window minimised meanwhile: the main window takes the box.
    stampe.showMinimized();
    QApplication::setActiveWindow(nullptr);
    ASSERT_TRUE(KVTAttendiDesktop([&] { return stampe.isMinimized(); }));
    EXPECT_EQ(KVTFinestraDelProgramma(), &principale);
}

class TKVTInterazioneQtFinestreTest : public KVTTestFinestre
{
};

// Every kind of box opens over the window the user works in, whichever window the desktop has made
// the active one: the main window, in the screen's top-left corner, is the active one (the desktop
// activated it as another window closed) while the clerk clicks a command of a working window
// further down. The command's message, question, question proposing Yes, choice, input box, day
// and picker open over the working window, each centred on it but the picker, which stands in the
// middle of the screen; over the main window they would stand in the top-left corner.
TEST_P(TKVTInterazioneQtFinestreTest, EveryKindOfBoxOpensOverTheWindowTheUserWorksIn)
{
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("CREATE TABLE t_finestre (Numero INTEGER, Nome TEXT)"), 1));
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("INSERT INTO t_finestre (Numero, Nome) VALUES (1, 'ROSSI')"), 1));
    TKVTInterazioneQt interazione;
    QDialog lavoro(nullptr, Qt::Window);
    lavoro.setObjectName(QStringLiteral("lavoro"));
    lavoro.setGeometry(300, 240, 480, 400);
    auto* comando = new QPushButton(QStringLiteral("Nuovo"), &lavoro);
    comando->setGeometry(20, 20, 120, 30);
    QDialog principale(nullptr, Qt::Window);
    principale.setObjectName(QStringLiteral("principale"));
    principale.setGeometry(0, 0, 260, 160);
    for (QDialog* d : {&lavoro, &principale})
    {
        d->show();
        ASSERT_TRUE(KVTAttendiDesktop([d] { return KVTFinestraSistemata(d); }, 5000)) << d->objectName().toStdString();
    }
    QString valore;
    struct Caso
    {
        const char* nome;
        std::function<void()> chiedi;
        bool centrata;
    };
    const Caso casi[] = {
        {"messaggio", [&] { interazione.Messaggio(QStringLiteral("Fatto."), TKVTTipoMessaggio::Informazione); }, true},
        {"domanda", [&] { interazione.Domanda(QStringLiteral("Procedere?"), TKVTTipoMessaggio::Avviso); }, true},
        {"domanda_predefinita_si",
         [&] { interazione.DomandaPredefinitaSi(QStringLiteral("Inserire?"), TKVTTipoMessaggio::Informazione); }, true},
        {"scelta",
         [&]
         {
             interazione.Scelta(QStringLiteral("Licenziamento o dimissioni?"),
                                {QStringLiteral("&Licenziamento"), QStringLiteral("&Dimissioni"),
                                 QStringLiteral("&Annulla")},
                                0, TKVTTipoMessaggio::Informazione);
         },
         true},
        {"input_box",
         [&] { interazione.InputBox(QStringLiteral("Creazione cedolini"), QStringLiteral("Quanti?"), valore); }, true},
        {"input_data",
         [&] { interazione.InputData(QStringLiteral("Report"), QStringLiteral("Inserire la data"), valore); }, true},
        {"seleziona",
         [&]
         {
             interazione.Seleziona({QStringLiteral("SELECT Numero, Nome FROM t_finestre"), {}},
                                   QStringLiteral("#Numero#"), QStringLiteral("Numero, Nome"),
                                   QStringLiteral("30,70"), 0);
         },
         false},
    };
    std::function<void()> azione;
    QObject::connect(comando, &QPushButton::clicked, &lavoro, [&] { azione(); });
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        azione = c.chiedi;
        QWidget* genitore = nullptr;
        QRect riquadro;
        KVTQuandoPronto(
            []
            {
                // Where the box stands once the desktop has framed it.
                QWidget* m = QApplication::activeModalWidget();
                return m && KVTFinestraSistemata(m);
            },
            [&]
            {
                auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                genitore = m->parentWidget();
                riquadro = m->geometry();
                m->reject();
            });
        QApplication::setActiveWindow(&principale);
        ASSERT_EQ(QApplication::activeWindow(), &principale);
        QTest::mouseClick(comando, Qt::LeftButton);
        EXPECT_EQ(genitore, &lavoro) << (genitore ? genitore->objectName().toStdString() : std::string("nessuno"));
        if (c.centrata)
        {
            EXPECT_TRUE(lavoro.geometry().contains(riquadro.center()))
                << riquadro.x() << "," << riquadro.y() << " " << riquadro.width() << "x" << riquadro.height();
        }
    }
}

KVT_SU_ENTRAMBI(TKVTInterazioneQtFinestreTest);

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

// The tests' wait for a modal window ends with its test: a wait whose window never came fails the
// test that set it, and its check, which reads the test's own variables, never runs again (in a
// later test it would read what this one has freed, or misreport that test).
TEST(KVTQuandoPronto, AWaitLeftOpenEndsWithItsTest)
{
    bool eseguita = false;
    int controlli = 0;
    // The waits' timers still running.
    const auto timer = []
    {
        const QList<QTimer*> timer = qApp->findChildren<QTimer*>(QStringLiteral("kvt_quando_pronto"));
        return std::count_if(timer.begin(), timer.end(), [](const QTimer* t) { return t->isActive(); });
    };
    const auto prima = timer();
    {
        auto finestra = std::make_unique<QWidget>();
        KVTQuandoPronto(
            [&controlli, w = finestra.get()]
            {
                ++controlli;
                return w->isVisible();
            },
            [&eseguita] { eseguita = true; }, 600000);
        ASSERT_TRUE(KVTAttendiFinche([&] { return controlli > 0; }));
        EXPECT_EQ(timer(), prima + 1);
    }
    EXPECT_NONFATAL_FAILURE(KVTChiudiAtteseDelTest(), "was not ready before the test ended");
    // Its timer is gone: nothing asks the freed window again.
    EXPECT_EQ(timer(), prima);
    EXPECT_FALSE(eseguita);
    // A wait whose action ran is no failure.
    auto fatto = KVTQuandoPronto([] { return true; }, [] {});
    ASSERT_TRUE(KVTAttendiFinche([&] { return *fatto; }));
    KVTChiudiAtteseDelTest();
}
