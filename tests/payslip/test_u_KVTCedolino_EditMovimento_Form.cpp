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

KVT_SU_ENTRAMBI(Tform_ModificaDatiCedolinoTest);
