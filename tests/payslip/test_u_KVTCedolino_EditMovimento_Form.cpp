#include "kvt_test_cedolino.h"
#include "kvt_test_support.h"
#include "u_KVTCedolino_EditMovimento_Form.h"
#include "u_KVTMovimentiTipi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>

namespace
{
/// Parameters of a click on a day with a value.
SKVTWizardMovimenti Clic(int operazione, const QString& codice, double quantita, bool azzerato = false)
{
    SKVTWizardMovimenti w = InizializzaWizardMovimenti();
    w.Dal = w.Al = QDate(2025, 3, 12);
    w.Criterio = 0;
    w.Operazione = operazione;
    w.MovimentiTipi_Codice = codice;
    w.Descrizione = TKVTMovimentiTipi().Trova(codice).Descrizione;
    w.Quantita = quantita;
    w.Azzerato = azzerato;
    return w;
}
} // namespace

class Tform_ModificaDatiCedolinoTest : public KVTTestFinestre
{
  protected:
    /// Shows the dialog on the parameters (period panel hidden, as for a day), lets `utente` act
    /// on it once it shows and returns what the dialog gives back.
    SKVTWizardMovimenti Esegui(const SKVTWizardMovimenti& w,
                               const std::function<void(Tform_ModificaDatiCedolino&)>& utente, bool periodo = false)
    {
        Tform_ModificaDatiCedolino d;
        QTimer::singleShot(0, &d, [&] { utente(d); });
        return d.Esegui(w, false, periodo, true, true, true);
    }
};

TEST_P(Tform_ModificaDatiCedolinoTest, ReplaceInsertAndCancel)
{
    struct Caso
    {
        const char* nome;
        SKVTWizardMovimenti ricevuto;
        std::function<void(Tform_ModificaDatiCedolino&)> utente;
        int operazione;
        QString codice, descrizione, codiceNuovo, descrizioneNuova;
        double quantita, quantitaNuova;
        bool azzerato;
    };
    const QString ord = QStringLiteral("ORD");
    const QString lavoro = QStringLiteral("LAVORO ORDINARIO");
    const QString fer = QStringLiteral("FER");
    const QString ferie = QStringLiteral("FERIE");
    const Caso casi[] = {
        {"a value replaced by another type and time", Clic(1, ord, 480),
         [&](Tform_ModificaDatiCedolino& d)
         {
             interazione.RigheScelte = {RigaTipoMovimento(fer)};
             d.button_tipomovimento->click();
             d.dtp_qta_movimento->setTime(QTime(4, 0));
             d.cmd_ok->click();
         },
         1, ord, lavoro, fer, ferie, 480, 240, false},
        {"a value replaced with nothing chosen: the same type, the time shown", Clic(1, ord, 480),
         [](Tform_ModificaDatiCedolino& d) { d.cmd_ok->click(); }, 1, ord, lavoro, ord, lavoro, 480, 480, false},
        {"replace switched to insert: the time becomes the quantity", Clic(1, ord, 480),
         [](Tform_ModificaDatiCedolino& d)
         {
             d.cb_operazione->setCurrentIndex(2);
             d.dtp_qta_movimento->setTime(QTime(2, 30));
             d.cmd_ok->click();
         },
         2, ord, lavoro, ord, lavoro, 150, 480, false},
        {"a fraction of a minute is dropped", Clic(2, ord, 90.7),
         [](Tform_ModificaDatiCedolino& d) { d.cmd_ok->click(); }, 2, ord, lavoro, QString(), QString(), 90, 0, false},
        {"zeroed kept for a type that can be zeroed", Clic(2, fer, 0, true),
         [](Tform_ModificaDatiCedolino& d)
         {
             EXPECT_TRUE(d.check_azzerato->isVisible());
             EXPECT_EQ(d.check_azzerato->text(), QStringLiteral("Ferie non godute (pagate senza assenza)"));
             d.cmd_ok->click();
         },
         2, fer, ferie, QString(), QString(), 0, 0, true},
        {"zeroed cleared for a type that cannot", Clic(2, ord, 0, true),
         [](Tform_ModificaDatiCedolino& d)
         {
             EXPECT_FALSE(d.check_azzerato->isVisible());
             d.cmd_ok->click();
         },
         2, ord, lavoro, QString(), QString(), 0, 0, false},
        {"a type picked for an insert", Clic(2, QString(), 0),
         [&](Tform_ModificaDatiCedolino& d)
         {
             interazione.RigheScelte = {RigaTipoMovimento(fer)};
             d.button_tipomovimento->click();
             EXPECT_EQ(d.edit_tipo_movimento->text(), ferie);
             d.cmd_ok->click();
         },
         2, fer, ferie, QString(), QString(), 0, 0, false},
        {"Annulla after every change", Clic(1, ord, 480),
         [&](Tform_ModificaDatiCedolino& d)
         {
             d.cb_operazione->setCurrentIndex(0);
             d.dtp_qta_movimento->setTime(QTime(1, 0));
             d.cmd_annulla->click();
         },
         -1, ord, lavoro, ord, lavoro, 60, 480, false},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const SKVTWizardMovimenti r = Esegui(c.ricevuto, c.utente);
        EXPECT_EQ(r.Operazione, c.operazione);
        EXPECT_EQ(r.MovimentiTipi_Codice, c.codice);
        EXPECT_EQ(r.Descrizione, c.descrizione);
        EXPECT_EQ(r.MovimentiTipi_CodiceNuovo, c.codiceNuovo);
        EXPECT_EQ(r.DescrizioneNuova, c.descrizioneNuova);
        EXPECT_EQ(r.Quantita, c.quantita);
        EXPECT_EQ(r.QuantitaNuova, c.quantitaNuova);
        EXPECT_EQ(r.Azzerato, c.azzerato);
        EXPECT_EQ(r.Dal, QDate(2025, 3, 12));
        EXPECT_EQ(r.Criterio, 0);
    }
}

// OK gives back exactly the type, operation and time the dialog shows, in whatever order the user
// set them: picking the type, choosing the operation and typing the time, in each of the six
// orders, for each operation, from a value of the day (a replace of 4 hours of ORD is offered), an
// empty cell of FER (an insert is offered) and a day's heading (an insert without a type). The type
// picked is unpaid absence, the time 02:00. A replace needs a value to replace: from the heading it
// is refused with a message and the dialog stays open.
TEST_P(Tform_ModificaDatiCedolinoTest, OkGivesBackWhatTheDialogShowsWhateverTheOrder)
{
    enum class Passo
    {
        Tipo,
        Operazione,
        Ora,
    };
    struct Ricevuto
    {
        const char* nome;
        SKVTWizardMovimenti wizard;
    };
    const QString ass = QStringLiteral("ASS");
    const QString assenza = QStringLiteral("ASSENZA NON RETRIBUITA");
    const Ricevuto ricevuti[] = {
        {"a value of the day", Clic(1, QStringLiteral("ORD"), 240)},
        {"an empty cell", Clic(2, QStringLiteral("FER"), 0)},
        {"a day's heading", Clic(2, QString(), 0)},
    };
    const QString nessunValore = QStringLiteral("\"Sostituisci valori\" sostituisce il valore su cui si è fatto clic, "
                                                "e qui non ce n'è uno: per aggiungere un movimento scegliere "
                                                "\"Inserisci valori\".");
    for (const Ricevuto& ricevuto : ricevuti)
        for (int operazione : {0, 1, 2})
        {
            std::array<Passo, 3> ordine = {Passo::Tipo, Passo::Operazione, Passo::Ora};
            do
            {
                QString nome = QString::fromLatin1(ricevuto.nome) + QStringLiteral(", operation ") +
                               QString::number(operazione) + u':';
                for (Passo p : ordine)
                    nome += p == Passo::Tipo         ? QStringLiteral(" type")
                            : p == Passo::Operazione ? QStringLiteral(" operation")
                                                     : QStringLiteral(" time");
                SCOPED_TRACE(nome.toStdString());
                interazione.Messaggi.clear();
                bool aperto = false;
                const SKVTWizardMovimenti r = Esegui(ricevuto.wizard,
                                                     [&](Tform_ModificaDatiCedolino& d)
                                                     {
                                                         for (Passo p : ordine)
                                                             switch (p)
                                                             {
                                                             case Passo::Tipo:
                                                                 interazione.RigheScelte = {RigaTipoMovimento(ass)};
                                                                 d.button_tipomovimento->click();
                                                                 break;
                                                             case Passo::Operazione:
                                                                 d.cb_operazione->setCurrentIndex(operazione);
                                                                 break;
                                                             case Passo::Ora:
                                                                 d.dtp_qta_movimento->setTime(QTime(2, 0));
                                                                 break;
                                                             }
                                                         // What it shows.
                                                         EXPECT_EQ(d.edit_tipo_movimento->text(), assenza);
                                                         EXPECT_EQ(d.cb_operazione->currentIndex(), operazione);
                                                         EXPECT_TRUE(d.label_nota_assenza->isVisible());
                                                         d.cmd_ok->click();
                                                         aperto = d.isVisible();
                                                         if (aperto)
                                                             d.cmd_annulla->click();
                                                     });
                const bool sostituzioneDiNulla = operazione == 1 && ricevuto.wizard.MovimentiTipi_Codice.isEmpty();
                EXPECT_EQ(aperto, sostituzioneDiNulla);
                if (sostituzioneDiNulla)
                {
                    EXPECT_EQ(interazione.Messaggi, QStringList{nessunValore});
                    EXPECT_EQ(r.Operazione, -1);
                    continue;
                }
                EXPECT_TRUE(interazione.Messaggi.isEmpty());
                EXPECT_EQ(r.Operazione, operazione);
                if (operazione == 1)
                {
                    // The value clicked is replaced by what the dialog shows.
                    EXPECT_EQ(r.MovimentiTipi_Codice, ricevuto.wizard.MovimentiTipi_Codice);
                    EXPECT_EQ(r.Quantita, ricevuto.wizard.Quantita);
                    EXPECT_EQ(r.MovimentiTipi_CodiceNuovo, ass);
                    EXPECT_EQ(r.DescrizioneNuova, assenza);
                    EXPECT_EQ(r.QuantitaNuova, 120);
                }
                else
                {
                    EXPECT_EQ(r.MovimentiTipi_Codice, ass);
                    EXPECT_EQ(r.Descrizione, assenza);
                    EXPECT_EQ(r.Quantita, 120);
                }
            } while (std::next_permutation(ordine.begin(), ordine.end()));
        }
}

// A dialog without a type refuses OK and stays open; the type picked, OK gives it back. The note on
// unpaid absence shows with that type only.
TEST_P(Tform_ModificaDatiCedolinoTest, WithoutATypeOkIsRefused)
{
    const SKVTWizardMovimenti r = Esegui(
        Clic(2, QString(), 0),
        [&](Tform_ModificaDatiCedolino& d)
        {
            EXPECT_EQ(d.edit_tipo_movimento->text(), QString());
            EXPECT_FALSE(d.label_nota_assenza->isVisible());
            d.cmd_ok->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(interazione.Messaggi,
                      QStringList{QStringLiteral("Scegliere il tipo di movimento con il pulsante \"...\" accanto a "
                                                 "\"Tipo movimento\": senza un tipo l'operazione non può essere "
                                                 "eseguita.")});
            EXPECT_EQ(interazione.TipiMessaggi.value(0), TKVTTipoMessaggio::Avviso);
            // A picker closed without a choice leaves the dialog as it was.
            interazione.RigheScelte.clear();
            d.button_tipomovimento->click();
            EXPECT_EQ(d.edit_tipo_movimento->text(), QString());
            const int altezza = d.height();
            interazione.RigheScelte = {RigaTipoMovimento(QStringLiteral("ASS"))};
            d.button_tipomovimento->click();
            d.dtp_qta_movimento->setTime(QTime(2, 0));
            EXPECT_TRUE(d.label_nota_assenza->isVisible());
            EXPECT_GT(d.height(), altezza); // the note has room
            KVTSalvaSchermata(&d, QStringLiteral("Tform_ModificaDatiCedolino-assenza-") +
                                      QString::fromStdString(KVTNomeBackend({GetParam(), 0})));
            // Holidays: no note, the box of holidays paid and not taken, which has its room too.
            interazione.RigheScelte = {RigaTipoMovimento(QStringLiteral("FER"))};
            d.button_tipomovimento->click();
            EXPECT_FALSE(d.label_nota_assenza->isVisible());
            EXPECT_TRUE(d.check_azzerato->isVisible());
            EXPECT_GT(d.height(), altezza);
            interazione.RigheScelte = {RigaTipoMovimento(QStringLiteral("ORD"))};
            d.button_tipomovimento->click();
            EXPECT_FALSE(d.check_azzerato->isVisible());
            EXPECT_EQ(d.height(), altezza);
            d.cmd_ok->click();
        });
    EXPECT_EQ(r.Operazione, 2);
    EXPECT_EQ(r.MovimentiTipi_Codice, QStringLiteral("ORD"));
    EXPECT_EQ(r.Quantita, 120);
    EXPECT_EQ(interazione.Messaggi.size(), 1);
}

// A sickness code picked: the dialog says which days of an illness take which code and how many
// paid days the worker has left. Hired on 01/06/2024, on 01/03/2025 the worker has 273 days of
// service (more than 180, up to 730): 10 paid days in 2025; three days MAL50 and one MAL100 in
// February leave 10 - 4 = 6. Another type hides the note, and the dialog closes up again.
TEST_P(Tform_ModificaDatiCedolinoTest, ASicknessCodeTellsItsDaysAndThePaidDaysLeft)
{
    SalvaPersona(QStringLiteral("DAT1"), QStringLiteral("ROSSI"), QStringLiteral("MARIO"), true, false);
    SalvaPersona(QStringLiteral("DIP1"), QStringLiteral("POPESCU"), QStringLiteral("ANA"), false, true);
    const QString n = SalvaContrattoMese(ContrattoMese(0, {1, 2, 3, 4, 5, 6}, 480, QDate(2024, 6, 1)));
    for (int giorno : {10, 11, 12})
        SalvaMovimento(n, QDate(2025, 2, giorno), "MAL50", 480);
    SalvaMovimento(n, QDate(2025, 2, 13), "MAL100", 480);
    ASSERT_FALSE(HasFatalFailure());
    SKVTWizardMovimenti w = Clic(2, QString(), 0);
    w.Contratto = RevisioneMese(n, QDate(2025, 3, 1));
    const QString regola = QStringLiteral(
        "Malattia secondo il CCNL: i primi 3 giorni di ogni malattia MAL50, retribuiti al 50 %; dal 4° giorno "
        "MAL100, al 100 %, fino ai giorni retribuiti nell'anno (8, 10 o 15 secondo l'anzianità); oltre, MAL, non "
        "retribuita.");
    Esegui(w,
           [&](Tform_ModificaDatiCedolino& d)
           {
               EXPECT_FALSE(d.label_nota_malattia->isVisible());
               const int altezza = d.height();
               for (const char* codice : {"MAL50", "MAL100", "MAL"})
               {
                   SCOPED_TRACE(codice);
                   interazione.RigheScelte = {RigaTipoMovimento(QString::fromLatin1(codice))};
                   d.button_tipomovimento->click();
                   EXPECT_TRUE(d.label_nota_malattia->isVisible());
                   EXPECT_EQ(d.label_nota_malattia->text(),
                             regola + QStringLiteral("\nGiorni retribuiti nel 2025 (anzianità da 6 mesi a 2 anni): "
                                                     "10; già registrati fino a marzo: 4; ne restano 6."));
                   EXPECT_GT(d.height(), altezza); // the note has room
               }
               KVTSalvaSchermata(&d, QStringLiteral("Tform_ModificaDatiCedolino-malattia-") +
                                         QString::fromStdString(KVTNomeBackend({GetParam(), 0})));
               interazione.RigheScelte = {RigaTipoMovimento(QStringLiteral("ORD"))};
               d.button_tipomovimento->click();
               EXPECT_FALSE(d.label_nota_malattia->isVisible());
               EXPECT_EQ(d.height(), altezza);
               d.cmd_annulla->click();
           });
    // Without a contract (a bulk change), the rule alone.
    EXPECT_EQ(Tform_ModificaDatiCedolino::TestoNotaMalattia(InizializzaDatiContratto(), QDate(2025, 3, 12)), regola);
}

TEST_P(Tform_ModificaDatiCedolinoTest, ThePanelsShownAndThePeriodChosen)
{
    SKVTWizardMovimenti w = Clic(2, QStringLiteral("FER"), 0);
    w.Dal = QDate(2025, 3, 1);
    w.Al = QDate(2025, 3, 31);
    int altezzaGiorno = 0;
    Esegui(w,
           [&](Tform_ModificaDatiCedolino& d)
           {
               altezzaGiorno = d.height();
               // The period it works on is named when it cannot be edited.
               EXPECT_TRUE(d.label_giorno->isVisible());
               EXPECT_EQ(d.label_giorno->text(), QStringLiteral("Periodo: dal 01/03/2025 al 31/03/2025"));
               d.cmd_annulla->click();
           });
    const SKVTWizardMovimenti r = Esegui(
        w,
        [&](Tform_ModificaDatiCedolino& d)
        {
            EXPECT_TRUE(d.panel_selezione_intervallo->isVisible());
            EXPECT_FALSE(d.label_giorno->isVisible());
            EXPECT_FALSE(d.panel_selezione_sorgente->isVisible());
            EXPECT_GT(d.height(), altezzaGiorno); // the dialog closes up around the panels shown
            KVTSalvaSchermata(&d, QStringLiteral("Tform_ModificaDatiCedolino-periodo-") +
                                      QString::fromStdString(KVTNomeBackend({GetParam(), 0})));
            d.dtp_intervallo_dal->setDate(QDate(2025, 3, 25));
            d.dtp_intervallo_al->setDate(QDate(2025, 4, 5));
            d.cmd_ok->click();
        },
        true);
    EXPECT_EQ(r.Dal, QDate(2025, 3, 25));
    EXPECT_EQ(r.Al, QDate(2025, 4, 5));
    EXPECT_EQ(r.Operazione, 2);
}

// Over a period, the operations offered are those that can work on what was clicked. From the
// month's title (no value, no type) there is nothing to replace: "Elimina valori" and "Inserisci
// valori", which inserts the type over the period (a whole-day absence replacing the days' work);
// "Sostituisci valori" would be refused on every day. From a row's title (a type over the month)
// replacing that type is offered too. Over one day the three are offered.
TEST_P(Tform_ModificaDatiCedolinoTest, OverAPeriodOnlyTheOperationsThatCanWorkAreOffered)
{
    const QStringList tutte = {QStringLiteral("Elimina valori"), QStringLiteral("Sostituisci valori"),
                               QStringLiteral("Inserisci valori")};
    struct Caso
    {
        const char* nome;
        QString codice;
        bool periodo;
        QStringList offerte;
    };
    const Caso casi[] = {
        {"the month's title", QString(), true, {QStringLiteral("Elimina valori"), QStringLiteral("Inserisci valori")}},
        {"a row's title", QStringLiteral("ORD"), true, tutte},
        {"a day's heading", QString(), false, tutte},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTWizardMovimenti w = Clic(2, c.codice, 0);
        w.Dal = QDate(2025, 3, 1);
        w.Al = c.periodo ? QDate(2025, 3, 31) : QDate(2025, 3, 1);
        const SKVTWizardMovimenti r = Esegui(
            w,
            [&](Tform_ModificaDatiCedolino& d)
            {
                EXPECT_EQ(KVTVociCombo(d.cb_operazione), c.offerte);
                EXPECT_EQ(d.cb_operazione->currentText(), QStringLiteral("Inserisci valori"));
                interazione.RigheScelte = {RigaTipoMovimento(QStringLiteral("FER"))};
                d.button_tipomovimento->click();
                if (c.periodo && c.codice.isEmpty())
                    KVTSalvaSchermata(&d, QStringLiteral("Tform_ModificaDatiCedolino-periodo-dal-titolo-") +
                                              QString::fromStdString(KVTNomeBackend({GetParam(), 0})));
                d.cmd_ok->click();
            },
            c.periodo);
        // The operation given back is the one shown, whatever its place in the list.
        EXPECT_EQ(r.Operazione, 2);
        EXPECT_EQ(r.MovimentiTipi_Codice, QStringLiteral("FER"));
        EXPECT_EQ(r.Dal, QDate(2025, 3, 1));
    }
    // "Elimina valori" from the title gives back the deletion.
    SKVTWizardMovimenti w = Clic(2, QString(), 0);
    w.Dal = QDate(2025, 3, 1);
    w.Al = QDate(2025, 3, 31);
    const SKVTWizardMovimenti r = Esegui(
        w,
        [&](Tform_ModificaDatiCedolino& d)
        {
            KVTScegliVoce(d.cb_operazione, QStringLiteral("Elimina valori"));
            interazione.RigheScelte = {RigaTipoMovimento(QStringLiteral("FER"))};
            d.button_tipomovimento->click();
            d.cmd_ok->click();
        },
        true);
    EXPECT_EQ(r.Operazione, 0);
}

// A replacement says before OK what goes and what comes. Thursday 08/10/2026, a click on 04:00 of
// ordinary work: "Sostituisci valori" with overtime at 25 % and 02:00 shows what it replaces and
// warns that the 4 hours clicked will be removed, offering "Inserisci valori", which keeps them and
// gives back an insert of the 2 hours of overtime. The same type with another time changes the
// value: no warning. Over the month from the row title, with 06:00: only the days that hold the
// type change, and the dialog says so.
TEST_P(Tform_ModificaDatiCedolinoTest, AReplacementShowsWhatGoesAndWhatComesBeforeOk)
{
    const QString nome = QString::fromStdString(KVTNomeBackend({GetParam(), 0}));
    SKVTWizardMovimenti clic = Clic(1, QStringLiteral("ORD"), 240);
    clic.Dal = clic.Al = QDate(2026, 10, 8);
    const SKVTWizardMovimenti r = Esegui(
        clic,
        [&](Tform_ModificaDatiCedolino& d)
        {
            EXPECT_EQ(d.label_giorno->text(), QStringLiteral("Giorno: Giovedì 08/10/2026"));
            // As it opens, the value clicked is replaced by itself: what it would do is said.
            EXPECT_TRUE(d.label_sostituzione->isVisible());
            EXPECT_EQ(d.label_sostituzione->text(),
                      QStringLiteral("Sostituisce 04:00 di LAVORO ORDINARIO con 04:00 di LAVORO ORDINARIO"));
            EXPECT_FALSE(d.label_avviso_sostituzione->isVisible());
            EXPECT_FALSE(d.button_inserisci_valori->isVisible());
            const int altezza = d.height();
            interazione.RigheScelte = {RigaTipoMovimento(QStringLiteral("STR25"))};
            d.button_tipomovimento->click();
            d.dtp_qta_movimento->setTime(QTime(2, 0));
            EXPECT_EQ(d.label_sostituzione->text(),
                      QStringLiteral("Sostituisce 04:00 di LAVORO ORDINARIO con 02:00 di STRAORDINARIO DIURNO +25%"));
            EXPECT_TRUE(d.label_avviso_sostituzione->isVisible());
            EXPECT_EQ(d.label_avviso_sostituzione->text(),
                      QStringLiteral("ATTENZIONE: il valore su cui si è fatto clic (04:00 di LAVORO ORDINARIO) verrà "
                                     "eliminato. Per conservarlo e aggiungere STRAORDINARIO DIURNO +25% scegliere "
                                     "\"Inserisci valori\"."));
            EXPECT_TRUE(d.button_inserisci_valori->isVisible());
            EXPECT_GT(d.height(), altezza); // the warning has room
            KVTSalvaSchermata(&d, QStringLiteral("Tform_ModificaDatiCedolino-sostituzione-") + nome);
            d.button_inserisci_valori->click();
            EXPECT_EQ(d.cb_operazione->currentText(), QStringLiteral("Inserisci valori"));
            EXPECT_FALSE(d.label_sostituzione->isVisible());
            EXPECT_FALSE(d.label_avviso_sostituzione->isVisible());
            EXPECT_FALSE(d.button_inserisci_valori->isVisible());
            d.cmd_ok->click();
        });
    EXPECT_EQ(r.Operazione, 2);
    EXPECT_EQ(r.MovimentiTipi_Codice, QStringLiteral("STR25"));
    EXPECT_EQ(r.Quantita, 120);

    // The same type with another time: the value changes, nothing is removed beside it.
    Esegui(clic,
           [&](Tform_ModificaDatiCedolino& d)
           {
               d.dtp_qta_movimento->setTime(QTime(6, 0));
               EXPECT_EQ(d.label_sostituzione->text(),
                         QStringLiteral("Sostituisce 04:00 di LAVORO ORDINARIO con 06:00 di LAVORO ORDINARIO"));
               EXPECT_FALSE(d.label_avviso_sostituzione->isVisible());
               d.cmd_annulla->click();
           });

    // Over the month, from the row title.
    SKVTWizardMovimenti titolo = Clic(2, QStringLiteral("ORD"), 0);
    titolo.Dal = QDate(2026, 12, 1);
    titolo.Al = QDate(2026, 12, 31);
    const SKVTWizardMovimenti p = Esegui(
        titolo,
        [&](Tform_ModificaDatiCedolino& d)
        {
            EXPECT_FALSE(d.label_sostituzione->isVisible());
            KVTScegliVoce(d.cb_operazione, QStringLiteral("Sostituisci valori"));
            d.dtp_qta_movimento->setTime(QTime(6, 0));
            EXPECT_EQ(d.label_sostituzione->text(),
                      QStringLiteral("Nei giorni dal 01/12/2026 al 31/12/2026 che hanno LAVORO ORDINARIO, sostituisce "
                                     "LAVORO ORDINARIO con 06:00 di LAVORO ORDINARIO; gli altri giorni restano come "
                                     "sono."));
            EXPECT_FALSE(d.label_avviso_sostituzione->isVisible());
            KVTSalvaSchermata(&d, QStringLiteral("Tform_ModificaDatiCedolino-sostituzione-periodo-") + nome);
            d.cmd_ok->click();
        },
        true);
    EXPECT_EQ(p.Operazione, 1);
    EXPECT_EQ(p.MovimentiTipi_CodiceNuovo, QStringLiteral("ORD"));
    EXPECT_EQ(p.QuantitaNuova, 360);
}

// "Inserisci valori" of a whole-day absence says before OK that it replaces the day's work, as a
// replacement says what goes: MATERNITÀ A CARICO INPS on Wednesday 12/03/2025, clicked on the day,
// and over the days from 16/11/2026 to 30/11/2026 from the row title. Overtime, the ordinary work
// and holidays paid and not taken (zeroed) replace nothing and say nothing. Written before the
// dialog shows, the sentence has room for all its lines.
TEST_P(Tform_ModificaDatiCedolinoTest, AnInsertOfAWholeDayAbsenceSaysItReplacesTheDaysWork)
{
    const QString nome = QString::fromStdString(KVTNomeBackend({GetParam(), 0}));
    Esegui(Clic(2, QStringLiteral("MAT"), 0),
           [&](Tform_ModificaDatiCedolino& d)
           {
               EXPECT_TRUE(d.label_sostituzione->isVisible());
               EXPECT_EQ(d.label_sostituzione->text(),
                         QStringLiteral("Inserisce MATERNITÀ A CARICO INPS, un'assenza dell'intera giornata: "
                                        "sostituisce il LAVORO ORDINARIO del giorno e i suoi permessi e assenze a "
                                        "ore."));
               EXPECT_FALSE(d.label_avviso_sostituzione->isVisible());
               EXPECT_FALSE(d.button_inserisci_valori->isVisible());
               // Filled before the dialog showed, the sentence has its lines whole.
               EXPECT_GE(d.label_sostituzione->height(),
                         d.label_sostituzione->heightForWidth(d.label_sostituzione->width()));
               KVTSalvaSchermata(&d, QStringLiteral("Tform_ModificaDatiCedolino-inserimento-maternita-") + nome);
               d.cmd_annulla->click();
           });

    SKVTWizardMovimenti titolo = Clic(2, QStringLiteral("MAT"), 0);
    titolo.Dal = QDate(2026, 11, 16);
    titolo.Al = QDate(2026, 11, 30);
    Esegui(
        titolo,
        [&](Tform_ModificaDatiCedolino& d)
        {
            EXPECT_EQ(d.label_sostituzione->text(),
                      QStringLiteral("Inserisce MATERNITÀ A CARICO INPS, un'assenza dell'intera giornata, nei giorni "
                                     "lavorativi dal 16/11/2026 al 30/11/2026: sostituisce il LAVORO ORDINARIO di "
                                     "quei giorni e i loro permessi e assenze a ore."));
            KVTSalvaSchermata(&d, QStringLiteral("Tform_ModificaDatiCedolino-inserimento-maternita-periodo-") + nome);
            // Another type picked: nothing replaced, nothing said.
            interazione.RigheScelte = {RigaTipoMovimento(QStringLiteral("STR25"))};
            d.button_tipomovimento->click();
            EXPECT_FALSE(d.label_sostituzione->isVisible());
            d.cmd_annulla->click();
        },
        true);

    for (const SKVTWizardMovimenti& w : {Clic(2, QStringLiteral("ORD"), 0), Clic(2, QStringLiteral("FER"), 0, true)})
    {
        SCOPED_TRACE(w.MovimentiTipi_Codice.toStdString());
        Esegui(w,
               [](Tform_ModificaDatiCedolino& d)
               {
                   EXPECT_FALSE(d.label_sostituzione->isVisible());
                   d.cmd_annulla->click();
               });
    }
}

KVT_SU_ENTRAMBI(Tform_ModificaDatiCedolinoTest);
