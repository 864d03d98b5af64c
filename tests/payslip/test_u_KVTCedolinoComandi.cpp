#include "U_kvtcalcolo_liquidazione_tfr.h"
#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "kvt_test_archivio.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_test_support.h"
#include "u_KVTCalcolo.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTElaborazioneMassiva.h"
#include "u_KVTGlobali.h"
#include "u_KVTImporti.h"
#include "u_KVTLog.h"
#include "u_KVTMovimenti.h"
#include "u_KVTPreavviso.h"
#include "u_KVTRivalutazioneTFR.h"
#include "u_KVTUtils.h"
#include "u_KVTVociNetto.h"

#include <QFile>
#include <QSet>
#include <functional>
#include <iostream>
#include <thread>

// The payslip window's commands on real contracts over the shipped 2025 rates: months issued as
// the issue command does, computed and consolidated by the compute command, a dismissal recorded
// and undone; questions, input boxes, progress and messages answered by the scripted interaction.

namespace
{
using namespace kvt_cedolini;
using Esito = TKVTCedolinoComandi::TKVTEsito;

SKVTCedolino Mese(const QString& numero, int mese)
{
    return TKVTCedolino().CaricaCedolino(numero, QDate(2025, mese, 1));
}

QStringList Log(const QString& sorgente, int livello)
{
    return KVTRigheLog(sorgente, livello);
}

double Numero(const QString& sql, const QVariantList& parametri)
{
    TKVTDatabase db;
    db.Apri(sql, parametri);
    db.First();
    return db.Fields(0).AsFloat();
}

/// The contract's ordinary rows of tb_Movimenti between two days.
int Ordinari(const QString& numero, const QDate& dal, const QDate& al)
{
    return static_cast<int>(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                                                  "Speciale = 0 AND Data >= ? AND Data <= ?"),
                                   {numero, dal, al}));
}

/// A row of `minuti` minutes of a type on a day, as the movement dialog adds it.
void Aggiungi(const QString& numero, const QDate& giorno, const char* codice, double minuti)
{
    kvt_calcolo::Aggiungi(Revisione(numero, giorno), giorno, QString::fromLatin1(codice), minuti);
}

/// The contract's worker a woman: her record's sex "F".
void Lavoratrice(const QString& numero)
{
    TKVTDatabase db;
    ASSERT_TRUE(db.Apri(QStringLiteral("SELECT Anagrafiche_Dip_Codice FROM tb_Contratti WHERE NumContratto = ?"),
                        {numero}));
    const QString dipendente = db.Fields(0).AsString();
    ASSERT_FALSE(dipendente.isEmpty());
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Anagrafiche WHERE Codice = ?"), 1, {dipendente}));
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_Anagrafiche (Codice, Cognome, Nome, FlgDatore, "
                                                    "FlgDipendente, FlgPersAssistita, Sesso) VALUES (?, 'Rossi', "
                                                    "'Anna', 0, 1, 0, 'F')"),
                                     1, {dipendente}));
}

/// Compulsory maternity (MAT) in place of the day's work on the working days from `dal` to `al`.
void Maternita(const QString& numero, const QDate& dal, const QDate& al)
{
    for (QDate giorno = dal; giorno <= al; giorno = giorno.addDays(1))
        if (giorno.dayOfWeek() != Qt::Sunday)
            kvt_calcolo::Sostituisci(Revisione(numero, giorno), giorno, QStringLiteral("MAT"));
}
} // namespace

class TKVTCedolinoComandiTest : public KVTTestAmministratore
{
  protected:
    QString Registra(const SKVTDatiContratto& c) { return kvt_calcolo::Registra(c).NumContratto; }
};

// ---------------------------------------------------------------------------------------------
// Computing and consolidating

TEST_P(TKVTCedolinoComandiTest, AYearOfMonthsIssuedAndComputedInOrder)
{
    const QString conv = Registra(Badante());
    const QString ore = Registra(Colf());
    Emetti(conv, 12);
    Emetti(ore, 12);
    ASSERT_FALSE(HasFatalFailure());
    interazione.CauseProgresso.clear();

    for (const QString& n : {conv, ore})
    {
        SCOPED_TRACE(n.toStdString());
        interazione.PassiProgresso.clear();
        TKVTCedolinoComandi comandi;
        // The first press after the window opened asks nothing.
        EXPECT_TRUE(comandi.Elabora(n, false, true));
        EXPECT_EQ(comandi.Esito(), Esito::Completato);
        EXPECT_EQ(comandi.Elaborati(), 12);
        QStringList attesi, passi, righe;
        for (int m = 1; m <= 12; ++m)
        {
            attesi << QStringLiteral("%1 CONSOLIDATO").arg(m, 2, 10, QLatin1Char('0'));
            passi << QStringLiteral("Elaboro Contratto: %1 - Anno: 2025 - Mese: %2")
                         .arg(n)
                         .arg(m, 2, 10, QLatin1Char('0'));
            righe << QStringLiteral("CEDOLINO %1: Elaborato %2/2025").arg(n).arg(m, 2, 10, QLatin1Char('0'));
            EXPECT_FALSE(kvt_calcolo::Voci(n, m, 2025, QStringLiteral("ORD")).isEmpty()) << m;
        }
        EXPECT_EQ(Stati(n), attesi);
        EXPECT_EQ(interazione.PassiProgresso, passi);
        EXPECT_EQ(Log(TKVTCedolinoComandi::Sorgente, 1).mid(Log(TKVTCedolinoComandi::Sorgente, 1).size() - 12), righe);
    }
    EXPECT_EQ(interazione.CauseProgresso, QStringList(2, QStringLiteral("Elaborazione cedolini")));
    // The procedure follows the pay: days for the monthly pay, hours for the hourly one.
    EXPECT_EQ(kvt_calcolo::Voce(conv, 3, 2025, QStringLiteral("ORD")).UM, QStringLiteral("GG"));
    EXPECT_EQ(kvt_calcolo::Voce(ore, 3, 2025, QStringLiteral("ORD")).UM, QStringLiteral("ORE"));
    // December pays the year's thirteenth month, accrued month by month in date order.
    EXPECT_NEAR(kvt_calcolo::Voce(conv, 12, 2025, QStringLiteral("TREDICESIMA")).Competenze, 1175.59, 1e-9);

    // Nothing open: the newest month again when it is shown, nothing when an older one is. Every
    // computation is asked about first, naming its months: the newest month again, one open
    // month, three open months (October to December); No changes nothing.
    const QStringList prima = Archivio(conv, false);
    TKVTCedolinoComandi comandi;
    const qsizetype domande = interazione.Domande.size();
    EXPECT_TRUE(comandi.Elabora(conv, true, false));
    EXPECT_EQ(comandi.Elaborati(), 0);
    EXPECT_EQ(interazione.Domande.size(), domande); // nothing to compute, nothing asked
    interazione.PassiProgresso.clear();
    EXPECT_TRUE(comandi.Elabora(conv, true, true));
    EXPECT_EQ(comandi.Elaborati(), 1);
    EXPECT_EQ(interazione.Domande.mid(domande),
              QStringList{QStringLiteral("Il cedolino di Dicembre 2025 è già elaborato e consolidato: verrà "
                                         "elaborato di nuovo, continuare?")});
    EXPECT_EQ(interazione.PassiProgresso, QStringList{"Elaboro Contratto: " + conv + " - Anno: 2025 - Mese: 12"});
    EXPECT_EQ(Archivio(conv, false), prima);
    EXPECT_EQ(Stati(conv).last(), QStringLiteral("12 CONSOLIDATO"));
    for (const auto& [mese, domanda] :
         {std::pair{12, "Verrà elaborato 1 cedolino non elaborato (Dicembre 2025), continuare?"},
          std::pair{10, "Verranno elaborati 3 cedolini non elaborati (da Ottobre 2025 a Dicembre 2025), continuare?"}})
    {
        ASSERT_TRUE(TKVTCedolino().RiapriCedolini(conv, QDate(2025, mese, 1)));
        interazione.Domande.clear();
        interazione.Risposte = {false};
        EXPECT_FALSE(comandi.Elabora(conv, true, true));
        EXPECT_EQ(comandi.Esito(), Esito::NonAvviato);
        EXPECT_EQ(interazione.Domande, QStringList{QString::fromUtf8(domanda)});
        EXPECT_EQ(Stati(conv).last(), QStringLiteral("12 "));
    }
    // No month shown.
    EXPECT_FALSE(comandi.Elabora(QString(), false, true));
    EXPECT_EQ(interazione.Messaggi.last(), QStringLiteral("Nessun cedolino selezionato"));
}

// A month that cannot be computed (a March revision without daily hours, for an hourly contract)
// stays open, the run stops there and the user is told which month failed and why; the months
// before stay consolidated, the later ones open and untouched. Repaired, the run goes on from it.
TEST_P(TKVTCedolinoComandiTest, ConsolidationStopsAtAFailingMonth)
{
    const QString n = Registra(Colf());
    SKVTDatiContratto marzo = Revisione(n, QDate(2025, 1, 1));
    marzo.DataInizioVal = QDate(2025, 3, 1);
    ASSERT_TRUE(TKVTContratti().SalvaContratto(marzo, false));
    OreGiornaliere(n, QDate(2025, 3, 1), 0);
    Emetti(n, 5);
    ASSERT_FALSE(HasFatalFailure());
    const QStringList aprile = Archivio(n);

    TKVTCedolinoComandi comandi;
    EXPECT_FALSE(comandi.Elabora(n, false, true));
    EXPECT_EQ(comandi.Esito(), Esito::Fallito);
    EXPECT_EQ(comandi.Elaborati(), 2);
    EXPECT_EQ(comandi.MeseFallito(), QDate(2025, 3, 1));
    EXPECT_TRUE(comandi.Errore().contains(QLatin1String("ore giornaliere"))) << comandi.Errore().toStdString();
    EXPECT_EQ(Stati(n), (QStringList{"01 CONSOLIDATO", "02 CONSOLIDATO", "03 ", "04 ", "05 "}));
    for (int m = 3; m <= 5; ++m)
        EXPECT_TRUE(kvt_calcolo::Righe(n, m, 2025).isEmpty()) << m;
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_EQ(interazione.TipiMessaggi.first(), TKVTTipoMessaggio::Errore);
    EXPECT_EQ(interazione.Messaggi.first(),
              QStringLiteral("Si sono verificati degli errori in elaborazione: \r\n\r\nCedolino di Marzo 2025: ") +
                  comandi.Errore() +
                  QStringLiteral("\r\n\r\nIl cedolino di Marzo 2025 resta aperto e i cedolini successivi non sono "
                                 "stati elaborati."));
    EXPECT_TRUE(comandi.Errore().startsWith(QStringLiteral("Passo \""))) << comandi.Errore().toStdString();
    EXPECT_EQ(Log(TKVTCedolinoComandi::Sorgente, 99),
              QStringList{QStringLiteral("ERRORE - CEDOLINO %1: Elaborazione 03/2025").arg(n)});
    // The calculation's own line with the cause is kept too.
    EXPECT_TRUE(Log(QStringLiteral("TKVTCalcolo"), 99)
                    .last()
                    .startsWith(QStringLiteral("ERRORE - CEDOLINO %1: Elaborazione 03/2025 - Passo").arg(n)));
    // April and May untouched.
    const QStringList dopo = Archivio(n);
    for (const QString& r : aprile)
    {
        if (r.contains(QLatin1String("-04-")) || r.contains(QLatin1String("-05-")))
        {
            EXPECT_TRUE(dopo.contains(r)) << r.toStdString();
        }
    }

    OreGiornaliere(n, QDate(2025, 3, 1), 4);
    EXPECT_TRUE(comandi.Elabora(n, true, true));
    EXPECT_EQ(comandi.Elaborati(), 3);
    EXPECT_EQ(Stati(n),
              (QStringList{"01 CONSOLIDATO", "02 CONSOLIDATO", "03 CONSOLIDATO", "04 CONSOLIDATO", "05 CONSOLIDATO"}));
}

// A dismissal month whose TFR revaluation needs the coefficient of its month, which ISTAT has not
// published yet (March 2026: the table ends with February, 0.862716 %): the compute command asks
// whether to settle it provisionally with the newest published one. No: the month fails and stays
// open. Yes: it is computed and consolidated, the revaluation 1500 x 0.862716 % =
// 12.94074, 12,94, marked provisional and logged. Once March's coefficient is entered (0.99 %, for
// the test), the newest month computed again is final: 1500 x 0.99 % = 14.85, no question.
TEST_P(TKVTCedolinoComandiTest, ATfrAwaitingItsCoefficientIsSettledProvisionallyOnlyWhenTheUserSaysSo)
{
    SKVTDatiContratto base = kvt_calcolo::Badante();
    base.DataAss = QDate(2023, 5, 2);
    base.DataIni = QDate(2026, 3, 1);
    base.DataLic = QDate(2026, 3, 20);
    const SKVTDatiContratto c = kvt_calcolo::Registra(base);
    const QString n = c.NumContratto;
    TKVTDatiStorici storico = kvt_calcolo::Storico(c, QDate(2026, 3, 1));
    storico.Dati.TFRMaturatoAnnoPrecedente = 1500;
    ASSERT_TRUE(storico.Salva());
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    const QString domanda = QStringLiteral(
        "Il coefficiente di rivalutazione del TFR di marzo 2026, necessario alla liquidazione del TFR nel cedolino di "
        "Marzo 2026, non è ancora pubblicato dall'ISTAT.\r\n\r\nLiquidare il TFR in via provvisoria con l'ultimo "
        "coefficiente pubblicato, quello di febbraio 2026 (0,862716 %)? Il cedolino e la dichiarazione annuale lo "
        "indicheranno come provvisorio. Quando un amministratore avrà inserito il coefficiente di marzo 2026 "
        "(finestra \"Indennità\" delle Tabelle, scheda \"Rivalutazione TFR\"), elaborare di nuovo il cedolino di "
        "Marzo 2026 per la liquidazione definitiva.\r\n\r\nNo: il cedolino resta aperto in attesa del coefficiente.");

    TKVTCedolinoComandi comandi;
    interazione.Risposte = {false};
    EXPECT_FALSE(comandi.Elabora(n, false, true));
    EXPECT_EQ(comandi.Esito(), Esito::Fallito);
    EXPECT_EQ(interazione.Domande, QStringList{domanda});
    EXPECT_EQ(Stati(n), QStringList{"03 "});
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_TRUE(interazione.Messaggi.first().contains(QStringLiteral("manca il coefficiente di rivalutazione del TFR "
                                                                     "di marzo 2026")))
        << interazione.Messaggi.first().toStdString();

    interazione.Domande.clear();
    interazione.Messaggi.clear();
    interazione.Risposte = {true};
    EXPECT_TRUE(comandi.Elabora(n, false, true));
    EXPECT_EQ(interazione.Domande, QStringList{domanda});
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    EXPECT_EQ(Stati(n), QStringList{"03 CONSOLIDATO"});
    EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, 3, 2026, QStringLiteral("RIVTFR")).Competenze, 12.94);
    const QList<SKVTCoefficienteProvvisorio> provvisori = TKVTLiquidazioneTFRProvvisoria::Carica(n, 3, 2026);
    EXPECT_EQ(provvisori, (QList<SKVTCoefficienteProvvisorio>{{2026, 3, 2026, 2, 0.862716}}));
    EXPECT_EQ(Log(TKVTCedolinoComandi::Sorgente, 1).filter(QStringLiteral("provvisoria")),
              QStringList{QStringLiteral("CEDOLINO %1: Cedolino 03/2026: ").arg(n) +
                          TKVTLiquidazioneTFRProvvisoria::Testo(provvisori)});

    ASSERT_TRUE(TKVTRivalutazioneTFR().Aggiungi(2026, 3, 0.99, std::nullopt));
    interazione.Domande.clear();
    interazione.Risposte.clear();
    EXPECT_TRUE(comandi.Elabora(n, false, true));
    EXPECT_TRUE(interazione.Domande.isEmpty()) << interazione.Domande.join(u'\n').toStdString();
    EXPECT_EQ(Stati(n), QStringList{"03 CONSOLIDATO"});
    EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, 3, 2026, QStringLiteral("RIVTFR")).Competenze, 14.85);
    EXPECT_TRUE(TKVTLiquidazioneTFRProvvisoria::Carica(n, 3, 2026).isEmpty());
}

// "Annulla" in the progress window while the second of three months is shown: the first month
// stays consolidated, the second and third open and uncomputed.
TEST_P(TKVTCedolinoComandiTest, CancelStopsBeforeTheNextMonthAndKeepsWhatWasDone)
{
    const QString n = Registra(Badante());
    Emetti(n, 3);
    ASSERT_FALSE(HasFatalFailure());
    interazione.PassiProgresso.clear();
    interazione.AnnullaAlPasso = 2;
    TKVTCedolinoComandi comandi;
    EXPECT_FALSE(comandi.Elabora(n, false, false));
    EXPECT_EQ(comandi.Esito(), Esito::Annullato);
    EXPECT_EQ(comandi.Elaborati(), 1);
    EXPECT_EQ(Stati(n), (QStringList{"01 CONSOLIDATO", "02 ", "03 "}));
    EXPECT_FALSE(kvt_calcolo::Righe(n, 1, 2025).isEmpty());
    EXPECT_TRUE(kvt_calcolo::Righe(n, 2, 2025).isEmpty());
    EXPECT_EQ(Log(TKVTCedolinoComandi::Sorgente, 1), QStringList{"CEDOLINO " + n + ": Elaborato 01/2025"});
    EXPECT_EQ(interazione.PassiProgresso.size(), 2);
    EXPECT_TRUE(interazione.Messaggi.isEmpty());
}

// The batch run's form: issue, computation and consolidation of a month in one unit of work of
// the caller. On success all of it is stored, and on PostgreSQL the month's lock is held until
// that unit ends; on failure nothing of the month is left (no header, no day rows, no line), the
// unit refuses to commit, and the calculation's ERRORE line is kept.
TEST_P(TKVTCedolinoComandiTest, AMonthInsideTheCallersUnitOfWorkIsStoredWholeOrNotAtAll)
{
    const QString n = Registra(Colf());
    const QDate gennaio(2025, 1, 1), febbraio(2025, 2, 1);
    const bool pg = GetParam() == KVTBackend::PostgreSQL;
    const auto bloccoLibero = [&](const QDate& mese)
    {
        bool libero = false;
        std::thread altraPostazione(
            [&]
            {
                TKVTDatabase db;
                db.Apri(QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext(?), ?)"),
                        {n, mese.year() * 100 + mese.month()});
                libero = db.Fields(0).AsBoolean();
                KVTChiudiConnessioni();
            });
        altraPostazione.join();
        return libero;
    };
    {
        TKVTTransazione transazione;
        TKVTCedolino cedolino;
        ASSERT_TRUE(cedolino.CreaCedolino(Revisione(n, gennaio), CalcolaInfoData(gennaio)));
        QString errore;
        ASSERT_TRUE(TKVTCedolinoComandi::ElaboraCedolino(Revisione(n, gennaio), 1, 2025, &errore))
            << errore.toStdString();
        if (pg)
        {
            EXPECT_FALSE(bloccoLibero(gennaio));
        }
        transazione.Commit();
    }
    if (pg)
    {
        EXPECT_TRUE(bloccoLibero(gennaio));
    }
    EXPECT_EQ(Stati(n), QStringList{"01 CONSOLIDATO"});
    EXPECT_FALSE(kvt_calcolo::Righe(n, 1, 2025).isEmpty());

    const QStringList prima = Archivio(n);
    OreGiornaliere(n, QDate(2025, 1, 1), 0);
    {
        TKVTTransazione transazione;
        ASSERT_TRUE(TKVTCedolino().CreaCedolino(Revisione(n, febbraio), CalcolaInfoData(febbraio)));
        QString errore;
        EXPECT_FALSE(TKVTCedolinoComandi::ElaboraCedolino(Revisione(n, febbraio), 2, 2025, &errore));
        EXPECT_TRUE(errore.contains(QLatin1String("ore giornaliere"))) << errore.toStdString();
        EXPECT_TRUE(TKVTTransazione::Compromessa());
        EXPECT_THROW(transazione.Commit(), EKVTDatabase);
    }
    OreGiornaliere(n, QDate(2025, 1, 1), 4);
    EXPECT_EQ(Archivio(n), prima);
    EXPECT_EQ(Log(QStringLiteral("TKVTCalcolo"), 99).size(), 1);
    EXPECT_TRUE(Log(QStringLiteral("TKVTCalcolo"), 99)
                    .first()
                    .startsWith(QStringLiteral("ERRORE - CEDOLINO %1: Elaborazione 02/2025 - Passo").arg(n)));
}

// ---------------------------------------------------------------------------------------------
// Dismissal and its undo

// A dismissal recorded from the newest month and undone right away leaves every row of the
// contract as it was: the movements removed after the dismissal day (the day rows and what the
// user added) come back with their identity, the competence of the dismissal week, the note and
// the working days are restored.
TEST_P(TKVTCedolinoComandiTest, DismissalThenUndoLeavesTheDataAsBefore)
{
    struct Caso
    {
        const char* nome;
        int mesi;         // months issued (the newest is shown); all but the newest computed
        const char* data; // the dismissal date typed
        int righeDopo;    // the month's ordinary rows after the dismissal day, before it
        double giorni;    // GGLavMese of the month once dismissed
        const char* nota; // the note's first line, in the worker's sex
    };
    const Caso casi[] = {
        // Monday 10 March, in a week of March alone.
        {"mid-month", 3, "10/03/2025", 20, 8, "LICENZIATO IL "},
        // Tuesday 29 April: the week of 27 April - 3 May belongs to April once dismissed.
        {"end of April, week across two months", 4, "29/04/2025", 2, 25, "LICENZIATO IL "},
        // 31 March: nothing after it in its month. A woman: the note reads as she is.
        {"last day of the month", 3, "31/03/2025", 0, 26, "LICENZIATA IL "},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const QString n = Registra(Badante());
        if (QString::fromLatin1(caso.nota).contains(QLatin1String("LICENZIATA")))
        {
            // The worker's record, a woman's.
            Lavoratrice(n);
            ASSERT_FALSE(HasFatalFailure());
        }
        // A second revision: the dismissal date goes into every one.
        SKVTDatiContratto febbraio = Revisione(n, QDate(2025, 1, 1));
        febbraio.DataInizioVal = QDate(2025, 2, 1);
        ASSERT_TRUE(TKVTContratti().SalvaContratto(febbraio, false));
        Emetti(n, caso.mesi);
        ASSERT_FALSE(HasFatalFailure());
        TKVTCedolinoComandi comandi;
        ASSERT_TRUE(comandi.Elabora(n, false, false));
        const QDate data = KVTDataDaTesto(QString::fromLatin1(caso.data));
        const QDate primo(2025, data.month(), 1);
        // Months computed up to the one before; the shown month open, with what the user added
        // and a note.
        ASSERT_TRUE(TKVTCedolino().RiapriCedolini(n, primo));
        Aggiungi(n, primo.addDays(19), "STR25", 120);
        Aggiungi(n, primo.addDays(29), "STR25", 60);
        SKVTCedolino h = TKVTCedolino().CaricaCedolino(n, primo);
        h.Comunicazioni = QStringLiteral("Nota dell'ufficio\r\nseconda riga");
        ASSERT_TRUE(TKVTCedolino().SalvaCedolino(Revisione(n, primo), h, false));
        ASSERT_EQ(Ordinari(n, data.addDays(1), primo.addMonths(1).addDays(-1)), caso.righeDopo);
        const QStringList prima = Archivio(n);
        const double giorniPrima = TKVTCedolino().CaricaCedolino(n, primo).GGLavMese;

        SKVTDatiContratto contratto = Revisione(n, primo);
        interazione.RisposteInput = {QString::fromLatin1(caso.data)};
        interazione.Scelte = {0, 1}; // a dismissal, the notice worked
        ASSERT_TRUE(comandi.Licenzia(contratto, TKVTCedolino().CaricaCedolino(n, primo)));
        EXPECT_EQ(contratto.DataLic, data);
        EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti WHERE NumContratto = ? AND DataLic = ?"),
                         {n, data}),
                  2);
        EXPECT_EQ(Ordinari(n, data.addDays(1), primo.addMonths(1).addDays(-1)), 0);
        const SKVTCedolino licenziato = TKVTCedolino().CaricaCedolino(n, primo);
        EXPECT_EQ(licenziato.Comunicazioni, QString::fromLatin1(caso.nota) + QString::fromLatin1(caso.data) +
                                                QStringLiteral("\r\nNota dell'ufficio\r\nseconda riga"));
        EXPECT_EQ(licenziato.GGLavMese, caso.giorni);
        EXPECT_EQ(licenziato.Stato, QString(""));
        // The log names the end as the note does, in the worker's sex.
        EXPECT_EQ(Log(TKVTCedolinoComandi::Sorgente, 1).last(),
                  "CEDOLINO " + n +
                      (QString::fromLatin1(caso.nota).contains(QLatin1String("LICENZIATA"))
                           ? QStringLiteral(": Licenziata il ")
                           : QStringLiteral(": Licenziato il ")) +
                      QString::fromLatin1(caso.data));
        if (data.month() == 4)
        {
            EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND Data >= ? "
                                            "AND MeseCompetenzaContr = 4 AND Speciale = 0"),
                             {n, QDate(2025, 4, 27)}),
                      2);
        }

        ASSERT_TRUE(comandi.AnnullaLicenziamento(contratto, licenziato));
        EXPECT_EQ(contratto.DataLic, DataNulla());
        EXPECT_EQ(Archivio(n), prima);
        EXPECT_EQ(TKVTCedolino().CaricaCedolino(n, primo).GGLavMese, giorniPrima);
        EXPECT_EQ(Log(TKVTCedolinoComandi::Sorgente, 1).last(), "CEDOLINO " + n + ": Annulla Licenziamento");
        EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    }
}

// The end of the relationship is noted by its cause: the command asks, on a relationship that
// does not end at a fixed term's term, whether it ends by dismissal or resignation (a routine
// question, "Licenziamento" the default, "Dimissioni", "Annulla"); a fixed-term contract ending on
// its term is not asked about, ends at its term and is told so as a "cessazione", not a dismissal.
// "LICENZIATO" only for a dismissal. The undo takes the line and the cause away whatever they were.
// The window's caption says the same (Tform_KVTCedolino), and so does the log line, in the worker's
// sex ("Dimessa il 31/03/2025").
TEST_P(TKVTCedolinoComandiTest, TheEndIsNotedByItsCause)
{
    struct Caso
    {
        const char* nome;
        bool determinato; // a fixed term ending on 31 March
        bool donna;
        QList<int> scelte;
        int domande;
        const char* nota;
        TKVTCausaCessazione causa;
        const char* log; // after "CEDOLINO <n>: "
    };
    // The men first: the worker's record, once a woman's, stays so.
    const Caso casi[] = {
        {"a dismissal",
         false,
         false,
         {0, 1},
         2,
         "LICENZIATO IL 31/03/2025",
         TKVTCausaCessazione::Licenziamento,
         "Licenziato il 31/03/2025"},
        {"a resignation, a man",
         false,
         false,
         {1, 0},
         2,
         "DIMISSIONI DEL 31/03/2025",
         TKVTCausaCessazione::Dimissioni,
         "Dimesso il 31/03/2025"},
        {"a resignation",
         false,
         true,
         {1, 0},
         2,
         "DIMISSIONI DEL 31/03/2025",
         TKVTCausaCessazione::Dimissioni,
         "Dimessa il 31/03/2025"},
        {"a fixed term on its term",
         true,
         true,
         {},
         0,
         "CESSATA IL 31/03/2025 — scadenza del termine",
         TKVTCausaCessazione::Termine,
         "Cessata il 31/03/2025"},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = Badante();
        if (caso.determinato)
        {
            base.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
            base.DataFineContratto = QDate(2025, 3, 31);
        }
        const QString n = Registra(base);
        if (caso.donna)
        {
            Lavoratrice(n);
            ASSERT_FALSE(HasFatalFailure());
        }
        Emetti(n, 3);
        ASSERT_FALSE(HasFatalFailure());
        const QDate marzo(2025, 3, 1);
        SKVTDatiContratto contratto = Revisione(n, marzo);
        interazione.RisposteInput = {QStringLiteral("31/03/2025")};
        interazione.Scelte = caso.scelte;
        interazione.Domande.clear();
        interazione.PulsantiScelte.clear();
        interazione.SceltePredefinite.clear();
        interazione.Messaggi.clear();
        TKVTCedolinoComandi comandi;
        ASSERT_TRUE(comandi.Licenzia(contratto, Mese(n, 3)));
        if (caso.causa == TKVTCausaCessazione::Termine)
        {
            EXPECT_EQ(interazione.Messaggi,
                      QStringList{QStringLiteral("La cessazione del 31/03/2025 non comporta preavviso né indennità "
                                                 "sostitutiva: il contratto a tempo determinato cessa alla scadenza "
                                                 "del termine.")});
        }
        // The cause is asked first; the notice, where one is owed, after it (answered: worked).
        ASSERT_EQ(interazione.Domande.size(), caso.domande);
        if (caso.domande > 0)
        {
            // Routine: "Licenziamento" is the default; the question names both notes and its way out.
            EXPECT_EQ(interazione.PulsantiScelte.value(0),
                      (QStringList{QStringLiteral("&Licenziamento"), QStringLiteral("&Dimissioni"),
                                   QStringLiteral("&Annulla")}));
            EXPECT_EQ(interazione.SceltePredefinite.value(0), 0);
            EXPECT_EQ(interazione.Domande.value(0),
                      QStringLiteral("Il rapporto di lavoro termina il 31/03/2025 per licenziamento o per "
                                     "dimissioni?\r\n\r\nLicenziamento: il datore di lavoro recede dal rapporto (nel "
                                     "cedolino \"%1 IL 31/03/2025\").\r\nDimissioni: %2 recede dal rapporto "
                                     "(\"DIMISSIONI DEL 31/03/2025\").\r\nAnnulla: la cessazione non è registrata.")
                          .arg(caso.donna ? QStringLiteral("LICENZIATA") : QStringLiteral("LICENZIATO"),
                               caso.donna ? QStringLiteral("la lavoratrice") : QStringLiteral("il lavoratore")));
        }
        EXPECT_TRUE(Mese(n, 3).Comunicazioni.startsWith(QString::fromUtf8(caso.nota)))
            << Mese(n, 3).Comunicazioni.toStdString();
        EXPECT_EQ(Mese(n, 3).Comunicazioni.contains(QLatin1String("LICENZIAT")),
                  caso.causa == TKVTCausaCessazione::Licenziamento);
        EXPECT_EQ(KVTCausaCessazioneRegistrata(contratto), caso.causa);
        EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_CessazioniContratti WHERE Contratto_Num = ?"), {n}),
                  1);
        EXPECT_EQ(Log(TKVTCedolinoComandi::Sorgente, 1).last(), "CEDOLINO " + n + ": " + QString::fromUtf8(caso.log));

        ASSERT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, 3)));
        EXPECT_FALSE(Mese(n, 3).Comunicazioni.contains(QString::fromUtf8(caso.nota)))
            << Mese(n, 3).Comunicazioni.toStdString();
        EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_CessazioniContratti WHERE Contratto_Num = ?"), {n}),
                  0);
    }
}

// "Licenzia" asks, before any lock, whether the notice was worked or is paid in lieu. Live-in BS,
// 54 hours a week, hired 1 October 2024, dismissed on Friday 21 November 2025: 15 days of notice
// (less than five years at 25 hours or more a week). Paid, the end writes nothing in the grid and
// the month carries INDPRE 15 days, from the end's record, on top of the days worked: ORD is that
// of the notice worked, and the hours charged those of the notice worked and the notice's 13
// timetable days x 9 = 117. The undo takes the indemnity and its hours away with the dismissal. Hired on Monday 3 November, in the trial period, the same
// dismissal owes no notice: the clerk is told so and asked nothing.
TEST_P(TKVTCedolinoComandiTest, ADismissalAsksWhetherTheNoticeIsPaidInLieu)
{
    const QDate novembre(2025, 11, 1);
    const QDate licenziamento(2025, 11, 21);
    const QString domanda = QStringLiteral(
        "Il licenziamento del 21/11/2025 comporta un preavviso di 15 giorni di calendario.\r\n\r\nIl preavviso è "
        "pagato con l'indennità sostitutiva?\r\n\r\nSì: l'indennità sostitutiva del preavviso (15 giorni) è pagata "
        "nel cedolino di Novembre 2025.\r\nNo: il preavviso è stato lavorato.\r\nAnnulla: il licenziamento non è "
        "registrato.");
    struct Cifre
    {
        double ord, ore, indpre;
    };
    Cifre mesi[2];
    for (const bool pagato : {false, true})
    {
        SCOPED_TRACE(pagato ? "paid in lieu" : "worked");
        const QString n = Registra(Badante());
        Emetti(n, 11);
        ASSERT_FALSE(HasFatalFailure());
        interazione.Domande.clear();
        interazione.Messaggi.clear();
        interazione.RisposteInput = {QStringLiteral("21/11/2025")};
        interazione.Scelte = {0, pagato ? 0 : 1};
        SKVTDatiContratto contratto = Revisione(n, novembre);
        TKVTCedolinoComandi comandi;
        ASSERT_TRUE(comandi.Licenzia(contratto, Mese(n, 11)));
        // The cause first (Yes: a dismissal), then the notice.
        ASSERT_EQ(interazione.Domande.size(), 2);
        EXPECT_TRUE(interazione.Domande[0].startsWith(
            QStringLiteral("Il rapporto di lavoro termina il 21/11/2025 per licenziamento o per dimissioni?")));
        EXPECT_EQ(interazione.Domande[1], domanda);
        EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
        EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                                        "MovimentiTipi_Codice = 'INDPRE'"),
                         {n}),
                  0);
        QString errore;
        ASSERT_TRUE(TKVTCedolinoComandi::ElaboraCedolino(Revisione(n, novembre), 11, 2025, &errore))
            << errore.toStdString();
        const QList<kvt_calcolo::Riga> indpre = kvt_calcolo::Voci(n, 11, 2025, QStringLiteral("INDPRE"));
        ASSERT_EQ(indpre.size(), pagato ? 1 : 0);
        mesi[pagato] = {kvt_calcolo::Voce(n, 11, 2025, QStringLiteral("ORD")).Riferimento,
                        kvt_calcolo::Voce(n, 11, 2025, QStringLiteral("_CONTRIBUTI")).Riferimento,
                        pagato ? indpre.first().Riferimento : 0};
        if (pagato)
        {
            EXPECT_EQ(indpre.first().UM, QStringLiteral("GG"));
            // The undo, from the month reopened, takes the indemnity away.
            ASSERT_TRUE(TKVTCedolino().RiapriCedolini(n, novembre));
            ASSERT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, 11)));
            EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                                            "MovimentiTipi_Codice = 'INDPRE'"),
                             {n}),
                      0);
            EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_MovimentiForzature WHERE Contratto_Num = ? AND "
                                            "MovimentiTipi_Codice = 'INDPRE'"),
                             {n}),
                      0);
            EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_CessazioniOre WHERE Contratto_Num = ?"), {n}), 0);
        }
    }
    EXPECT_DOUBLE_EQ(mesi[1].ord, mesi[0].ord);
    EXPECT_DOUBLE_EQ(mesi[1].ore, mesi[0].ore + 117);
    EXPECT_DOUBLE_EQ(mesi[1].indpre, 15);

    // In the trial period: told, not asked, nothing paid.
    const QString n = Registra(kvt_calcolo::NelMese(Badante(), novembre, QDate(2025, 11, 3), QDate()));
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    interazione.Domande.clear();
    interazione.Messaggi.clear();
    interazione.RisposteInput = {QStringLiteral("21/11/2025")};
    interazione.Scelte = {0};
    SKVTDatiContratto contratto = Revisione(n, novembre);
    TKVTCedolinoComandi comandi;
    ASSERT_TRUE(comandi.Licenzia(contratto, Mese(n, 11)));
    // Only the cause is asked.
    EXPECT_EQ(interazione.Domande.size(), 1) << interazione.Domande.join(u'\n').toStdString();
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Il licenziamento del 21/11/2025 non comporta preavviso né indennità "
                                         "sostitutiva: il rapporto cessa durante il periodo di prova.")});
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                                    "MovimentiTipi_Codice = 'INDPRE'"),
                     {n}),
              0);
}

// A notice paid in lieu is the pay of its calendar days and bears the hours the worker would have
// worked in it (CCNL art. 40: the notice in calendar days, the indemnity "pari alla retribuzione
// corrispondente al periodo di preavviso non concesso"; INPS message 2330/2021: the indemnity is
// added to the last period's pay for the contributions and credited to the period it stands for).
// A calendar day is a 30th of the month's pay; the hours are the timetable's of each calendar day
// of the notice after the end (a festivity as the timetable has it), credited to their own weeks
// of the end's month. Each case worked by hand:
//  * live-in CS 2025, 1137.86 + board 171.60 = 1309.46 a month, Monday to Saturday 9 hours, hired
//    1 October 2024, dismissed Friday 21 November 2025: 15 days (under five years at 25 hours or
//    more), 1309.46 / 30 = 43.648667, 43.6487 x 15 = 654.7305 -> 654,73 (a 30th, not a 26th:
//    1309.46 / 26 x 15 would be 755,46). November's weeks to Saturday 1, 8 and 15 (54 hours each)
//    and Monday 17 - Friday 21 (45): 207 hours; notice Saturday 22 November - Saturday 6 December,
//    13 timetable days x 9 = 117: 324 hours in 6 weeks (to Saturday 1, 8, 15, 22, 29 November and
//    6 December);
//  * the same hired 1 October 2019, past five years: 30 days, 43.6487 x 30 = 1309.461 -> 1309,46
//    (not 1510,91); notice to Sunday 21 December, 25 timetable days (Monday 8 December, a
//    festivity, included) x 9 = 225: 432 hours in 8 weeks;
//  * hourly 10,00 an hour, Monday to Friday 4 hours (20 a week, 10 x 20 x 4.33 = 866.00 a month),
//    hired 1 October 2022, dismissed Friday 14 November 2025: 15 days (past two years under 25
//    hours), 866 / 30 = 28.866667, 28.8667 x 15 = 433.0005 -> 433,00 (499,62). Weeks to Saturday
//    1, 8 and 15 November, 20 hours each: 60; notice Saturday 15 - Saturday 29 November, 10
//    timetable days x 4 = 40: 100 hours in 5 weeks;
//  * the same hired 1 October 2024, under two years: 8 days, 28.8667 x 8 = 230.9336 -> 230,93
//    (266,46); notice to Saturday 22 November, 5 days x 4 = 20: 80 hours in 4 weeks;
//  * hourly 10,00, Monday to Friday 5 hours (25 a week, 1082.50 a month), hired 1 October 2024: 15
//    days, 1082.50 / 30 = 36.083333, 36.0833 x 15 = 541.2495 -> 541,25 (624,52); 3 weeks x 25 = 75
//    and 10 days x 5 = 50: 125 hours in 5 weeks.
// The sickness fund's hours are the same. The quarter's papers read the month's stored rows.
TEST_P(TKVTCedolinoComandiTest, ANoticePaidInLieuIsThePayOfItsCalendarDaysAndBearsItsHours)
{
    struct Caso
    {
        const char* nome;
        bool oraria;
        int minuti; // a working day's
        QDate assunzione;
        QDate fine;
        double giorni;
        double mese; // the month's pay the indemnity is a share of
        double indennita;
        double ore;
        int settimane;
    };
    const Caso casi[] = {
        {"live-in CS, 15 days", false, 540, QDate(2024, 10, 1), QDate(2025, 11, 21), 15, 1137.86 + 171.60, 654.73,
         207 + 117, 6},
        {"live-in CS, 30 days", false, 540, QDate(2019, 10, 1), QDate(2025, 11, 21), 30, 1137.86 + 171.60, 1309.46,
         207 + 225, 8},
        {"hourly 20 hours, 15 days", true, 240, QDate(2022, 10, 1), QDate(2025, 11, 14), 15, 866.00, 433.00, 60 + 40,
         5},
        {"hourly 20 hours, 8 days", true, 240, QDate(2024, 10, 1), QDate(2025, 11, 14), 8, 866.00, 230.93, 60 + 20, 4},
        {"hourly 25 hours, 15 days", true, 300, QDate(2024, 10, 1), QDate(2025, 11, 14), 15, 1082.50, 541.25, 75 + 50,
         5},
    };
    const QDate novembre(2025, 11, 1);
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base =
            caso.oraria ? kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5}, caso.minuti,
                                                 QDate(2025, 1, 1), caso.assunzione)
                        : Badante();
        if (caso.oraria)
        {
            base.DataIni = QDate(2025, 1, 1);
            base.PagaCollegataMinimo = false;
            base.PagaOra = 10;
        }
        else
        {
            base.Livello_Cod = QStringLiteral("ACS");
            base.DataAss = caso.assunzione;
        }
        const QString n = Registra(base);
        Emetti(n, 11);
        ASSERT_FALSE(HasFatalFailure());
        SKVTDatiContratto contratto = Revisione(n, novembre);
        TKVTCedolinoComandi comandi;
        ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, 11), caso.fine, TKVTCausaCessazione::Licenziamento,
                                                  TKVTEsitoPreavviso::Pagato));
        QString errore;
        ASSERT_TRUE(TKVTCedolinoComandi::ElaboraCedolino(Revisione(n, novembre), 11, 2025, &errore))
            << errore.toStdString();

        const kvt_calcolo::Riga indpre = kvt_calcolo::Voce(n, 11, 2025, QStringLiteral("INDPRE"));
        EXPECT_EQ(indpre.UM, QStringLiteral("GG"));
        EXPECT_DOUBLE_EQ(indpre.Riferimento, caso.giorni);
        EXPECT_DOUBLE_EQ(indpre.ImportoBase, KVTPrezzoMostrato(caso.mese / 30));
        EXPECT_DOUBLE_EQ(indpre.Competenze, caso.indennita);
        for (const char* voce : {"_CONTRIBUTI", "_CASSAMAL"})
        {
            SCOPED_TRACE(voce);
            const kvt_calcolo::Riga riga = kvt_calcolo::Voce(n, 11, 2025, QString::fromLatin1(voce));
            EXPECT_DOUBLE_EQ(riga.Riferimento, caso.ore);
            EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT SUM(Quantita) FROM tb_ContributiCedolino WHERE "
                                                   "Contratto_Num = ? AND Anno = 2025 AND Mese = 11 AND Voce = ?"),
                                    {n, QString::fromLatin1(voce)}),
                             caso.ore);
            EXPECT_EQ(Numero(QStringLiteral("SELECT MAX(NumeroSettimane) FROM tb_ContributiCedolino WHERE "
                                            "Contratto_Num = ? AND Anno = 2025 AND Mese = 11 AND Voce = ?"),
                             {n, QString::fromLatin1(voce)}),
                      caso.settimane);
        }
        // The contribution obligation ends on the notice's last day.
        EXPECT_EQ(KVTFineObbligoContributivo(KVTCessazioneRegistrata(n, caso.fine)),
                  caso.fine.addDays(static_cast<int>(caso.giorni)));
    }
}

// A superminimum is never below zero. A live-in CS stored with a superminimum of -5 by an earlier
// release (the save refuses one today) is paid the minimum until the contract is corrected, as the
// warning of its gross pay below the minimum says, and the anomaly stays. Hired on Sunday
// 1 November 2026 (All Saints), Monday to Saturday 9 hours, board of 52 meals and 26 nights at the
// 2026 values, 52 x 2,33 + 26 x 2,00 = 173,16 a month, on the 2026 minimum of 1.193,84 a month:
//  * November, a whole month of 26 days and the holiday on the rest day: LAVORO ORDINARIO
//    26 x 45,9169 = 1.193,84 and a superminimum of 0,00 (paid at -5, its share of the 27 days was
//    -5 / 26 x 27 = -5,19);
//  * dismissed on Friday 11 December 2026 with the notice paid in lieu, past the trial (30 days of
//    actual work: 25 in November and 10 in December): 15 calendar days (under five years at 25
//    hours or more a week), (1.193,84 + 173,16) / 30 = 45,5667 a day, x 15 = 683,50 (at -5,
//    1.362,00 / 30 = 45,40, 681,00).
TEST_P(TKVTCedolinoComandiTest, ASuperminimumStoredBelowZeroIsPaidAsNone)
{
    const QDate novembre(2026, 11, 1);
    const QDate dicembre(2026, 12, 1);
    SKVTDatiContratto base =
        kvt_calcolo::Contratto(QStringLiteral("ACS"), 0, {1, 2, 3, 4, 5, 6}, 540, novembre, novembre);
    base.DataIni = novembre;
    base.Convivenza = 1;
    base.Pasti = 52;
    base.Pernott = 26;
    const QString n = Registra(base);
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET Superminimo = -5 WHERE NumContratto = ?"),
                                     1, {n}));
    const SKVTDatiContratto revisione = Revisione(n, novembre);
    ASSERT_DOUBLE_EQ(revisione.Superminimo, -5);
    EXPECT_TRUE(revisione.TestoAnomalie.contains(QStringLiteral("- Superminimo negativo")))
        << revisione.TestoAnomalie.toStdString();
    EXPECT_EQ(TKVTContratti::AvvisoMinimo(TKVTCalcolo::ContrattoDelMese(revisione, 2026, 11)),
              QStringLiteral("Retribuzione lorda inferiore al minimo retributivo in vigore: € 1.188,84 contro € "
                             "1.193,84 al mese; si paga il minimo"));
    Emetti(n, 2);
    ASSERT_FALSE(HasFatalFailure());
    QString errore;
    ASSERT_TRUE(TKVTCedolinoComandi::ElaboraCedolino(Revisione(n, novembre), 11, 2026, &errore))
        << errore.toStdString();
    EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, 11, 2026, QStringLiteral("ORD")).Competenze, 1193.84);
    EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, 11, 2026, QStringLiteral("_SUPERMINIMO")).Competenze, 0);

    SKVTDatiContratto contratto = Revisione(n, dicembre);
    TKVTCedolinoComandi comandi;
    ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, TKVTCedolino().CaricaCedolino(n, dicembre),
                                              QDate(2026, 12, 11), TKVTCausaCessazione::Licenziamento,
                                              TKVTEsitoPreavviso::Pagato));
    ASSERT_TRUE(TKVTCedolinoComandi::ElaboraCedolino(Revisione(n, dicembre), 12, 2026, &errore))
        << errore.toStdString();
    const kvt_calcolo::Riga indpre = kvt_calcolo::Voce(n, 12, 2026, QStringLiteral("INDPRE"));
    EXPECT_DOUBLE_EQ(indpre.Riferimento, 15);
    EXPECT_DOUBLE_EQ(indpre.ImportoBase, KVTPrezzoMostrato((1193.84 + 52 * 2.33 + 26 * 2.00) / 30));
    EXPECT_DOUBLE_EQ(indpre.Competenze, 683.50);
    EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, 12, 2026, QStringLiteral("_SUPERMINIMO")).Competenze, 0);
}

// The notice is decided on the revision in force on the end's day, read under the months' locks,
// whichever month the window shows. Hourly 10,00 an hour, Monday to Friday 4 hours (20 a week),
// hired 1 October 2024; a revision from 1 November 2025 at 6 hours (30 a week). October computed,
// November not issued: the window shows October when the end is recorded on Friday 21 November,
// the notice paid in lieu. 30 hours a week under five years: 15 days (CCNL art. 40), at 10 x 30 x
// 4,33 = 1.299,00 a month, 1.299,00 / 30 x 15 = 649,50 (the October revision's 20 hours would give
// 8 days, 346,40). November's hours: the week to Saturday 1 (Monday 27 - Friday 31 October, 5 x 4 =
// 20), the weeks to Saturday 8, 15 and 22 (3 x 30), the notice's Monday 24 - Friday 28 November and
// Monday 1 - Friday 5 December, 10 x 6 = 60: 170. A fixed term to 21 November that the November
// revision extends to 31 December does not end on 21 November at its term: the cause is asked and
// the notice owed.
TEST_P(TKVTCedolinoComandiTest, TheNoticeIsDecidedOnTheRevisionInForceOnTheEndsDay)
{
    const QDate ottobre(2025, 10, 1);
    const QDate novembre(2025, 11, 1);
    const QDate fine(2025, 11, 21);
    for (const bool termine : {false, true})
    {
        SCOPED_TRACE(termine ? "a fixed term extended" : "open-ended");
        SKVTDatiContratto base =
            kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5}, 240, ottobre, QDate(2024, 10, 1));
        base.DataIni = ottobre;
        base.PagaCollegataMinimo = false;
        base.PagaOra = 10;
        if (termine)
        {
            base.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
            base.DataFineContratto = fine;
        }
        const QString n = Registra(base);
        SKVTDatiContratto seiOre = Revisione(n, ottobre);
        seiOre.DataInizioVal = novembre;
        for (SKVTOrariDiLavoro& o : seiOre.OrariDiLavoro)
        {
            o.OraA = o.OraDa + 360;
            o.NumOre = 360;
        }
        seiOre.OreSett = 30;
        if (termine)
            seiOre.DataFineContratto = QDate(2025, 12, 31);
        ASSERT_TRUE(TKVTContratti().SalvaContratto(seiOre, false));
        Emetti(n, 1);
        ASSERT_FALSE(HasFatalFailure());
        QString errore;
        ASSERT_TRUE(TKVTCedolinoComandi::ElaboraCedolino(Revisione(n, ottobre), 10, 2025, &errore))
            << errore.toStdString();

        SKVTDatiContratto mostrato = Revisione(n, ottobre);
        ASSERT_EQ(mostrato.OreSett, 20);
        TKVTCedolinoComandi comandi;
        interazione.Domande.clear();
        interazione.RisposteInput = {QStringLiteral("21/11/2025")};
        interazione.Scelte = {0, 0};
        ASSERT_TRUE(comandi.Licenzia(mostrato, TKVTCedolino().CaricaCedolino(n, ottobre)));
        ASSERT_EQ(interazione.Domande.size(), 2) << interazione.Domande.join(u'\n').toStdString();
        EXPECT_TRUE(interazione.Domande[0].startsWith(
            QStringLiteral("Il rapporto di lavoro termina il 21/11/2025 per licenziamento o per dimissioni?")));
        EXPECT_TRUE(interazione.Domande[1].startsWith(
            QStringLiteral("Il licenziamento del 21/11/2025 comporta un preavviso di 15 giorni di calendario.")));
        const SKVTCessazioneRegistrata registrata = KVTCessazioneRegistrata(n, fine);
        EXPECT_EQ(registrata.Causa, TKVTCausaCessazione::Licenziamento);
        EXPECT_EQ(registrata.GiorniPreavviso, 15);
        EXPECT_EQ(registrata.GiorniIndennita, 15);

        Emetti(n, 1);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(TKVTCedolinoComandi::ElaboraCedolino(Revisione(n, novembre), 11, 2025, &errore))
            << errore.toStdString();
        const kvt_calcolo::Riga indpre = kvt_calcolo::Voce(n, 11, 2025, QStringLiteral("INDPRE"));
        EXPECT_DOUBLE_EQ(indpre.Riferimento, 15);
        EXPECT_DOUBLE_EQ(indpre.Competenze, 649.50);
        EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, 11, 2025, QStringLiteral("_CONTRIBUTI")).Riferimento, 170);
        EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, 11, 2025, QStringLiteral("_CASSAMAL")).Riferimento, 170);
    }
}

// The notice is priced wholly on the revision its days were decided on, the one in force on the
// end's day, though the month is paid on the revision in force on its 1st: a calendar day of the
// notice is a 30th of that revision's whole month, its pay, superminimum, seniority, weekly hours,
// its level's function allowance and its board (at the month's 2,31 a meal and 1,98 a night). Hired
// on 1 October 2024, a revision from Saturday 15 November 2025, the end on Friday 21 November:
//  * hourly 6,68 (table C level B), Monday, Wednesday and Friday 4 hours (12 a week), to Monday to
//    Friday 6 hours (30 a week), dismissed, paid in lieu: 15 days (30 hours a week, one year of
//    service) at a 30th of 6,68 x 4,33 x 30 = 867,73, 28,9244 x 15 = 433,87, not a 30th of the
//    12-hour month's 347,09 (173,55);
//  * live-in, Monday to Saturday 9 hours, 52 meals and 26 nights (120,12 + 51,48 = 171,60),
//    dismissed, paid in lieu, 15 days:
//    - level ACS to AD: 15/30 x (1.338,65 + 197,95 + 171,60) = 854,10, not 755,13 (AD's pay
//      without its allowance);
//    - AD to ACS: 15/30 x (1.137,86 + 171,60) = 654,73, not 753,71 (ACS's pay with AD's allowance);
//    - ACS, 60 meals and 30 nights: 15/30 x (1.137,86 + 138,60 + 59,40) = 667,93, not 654,73;
//    - ACS, a superminimum of 50,00 and seniority of 20,00 a month: 15/30 x (1.137,86 + 50,00 +
//      20,00 + 171,60) = 689,73, not 679,73 (without the seniority);
//  * live-in, level ACS to AD, resigned, the notice not worked and withheld: 7,5 days, 7,5/30 x
//    1.708,20 = 427,05 withheld, not 377,56.
TEST_P(TKVTCedolinoComandiTest, TheNoticeIsPricedOnTheRevisionThatDecidedIt)
{
    const QDate novembre(2025, 11, 1);
    const QDate fine(2025, 11, 21);
    const auto livello = [](const char* codice)
    { return [codice](SKVTDatiContratto& c) { c.Livello_Cod = QString::fromLatin1(codice); }; };
    const auto seiOre = [](SKVTDatiContratto& c)
    {
        c.OrariDiLavoro.clear();
        for (int giorno = 1; giorno <= 5; ++giorno)
        {
            SKVTOrariDiLavoro o = InizializzaOrariDiLavoro();
            o.NumGiornoSet = giorno;
            o.OraDa = 480;
            o.OraA = 840;
            o.NumOre = 360;
            c.OrariDiLavoro.append(o);
        }
        c.OrariDiLavoroCount = 5;
        c.OreSett = 30;
    };
    using Modifica = std::function<void(SKVTDatiContratto&)>;
    struct Caso
    {
        const char* nome;
        bool convivente;
        Modifica base;      // the revision of the month's 1st
        Modifica revisione; // the revision from 15 November
        TKVTCausaCessazione causa;
        TKVTEsitoPreavviso preavviso;
        double giorni;
        double mese; // the revision's whole month, euro
        double importo;
    };
    const auto licenziato = TKVTCausaCessazione::Licenziamento;
    const auto pagato = TKVTEsitoPreavviso::Pagato;
    const Caso casi[] = {
        {"hourly, 12 to 30 hours a week", false, [](SKVTDatiContratto&) {}, seiOre, licenziato, pagato, 15,
         6.68 * 4.33 * 30, 433.87},
        {"live-in, ACS to AD", true, livello("ACS"), livello("AD"), licenziato, pagato, 15,
         1338.65 + 197.95 + 171.60, 854.10},
        {"live-in, AD to ACS", true, livello("AD"), livello("ACS"), licenziato, pagato, 15, 1137.86 + 171.60,
         654.73},
        {"live-in ACS, 60 meals and 30 nights", true, livello("ACS"),
         [](SKVTDatiContratto& c)
         {
             c.Pasti = 60;
             c.Pernott = 30;
         },
         licenziato, pagato, 15, 1137.86 + 60 * 2.31 + 30 * 1.98, 667.93},
        {"live-in ACS, a superminimum and seniority", true, livello("ACS"),
         [](SKVTDatiContratto& c)
         {
             c.Superminimo = 50;
             c.ValoreScatti = 20;
         },
         licenziato, pagato, 15, 1137.86 + 50 + 20 + 171.60, 689.73},
        {"live-in, ACS to AD, resigned, the notice withheld", true, livello("ACS"), livello("AD"),
         TKVTCausaCessazione::Dimissioni, TKVTEsitoPreavviso::Trattenuto, 7.5, 1338.65 + 197.95 + 171.60, 427.05},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = caso.convivente ? Badante() : Colf();
        base.DataIni = novembre;
        base.DataInizioVal = novembre;
        caso.base(base);
        const QString n = Registra(base);
        SKVTDatiContratto revisione = Revisione(n, novembre);
        revisione.DataInizioVal = QDate(2025, 11, 15);
        caso.revisione(revisione);
        ASSERT_TRUE(TKVTContratti().SalvaContratto(revisione, false));
        Emetti(n, 1);
        ASSERT_FALSE(HasFatalFailure());
        SKVTDatiContratto contratto = Revisione(n, novembre);
        TKVTCedolinoComandi comandi;
        ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, 11), fine, caso.causa, caso.preavviso));
        EXPECT_EQ(KVTCessazioneRegistrata(n, fine).GiorniIndennita, caso.giorni);
        ASSERT_TRUE(comandi.Elabora(n, false, true)) << comandi.Errore().toStdString();
        const bool trattenuto = caso.preavviso == TKVTEsitoPreavviso::Trattenuto;
        const kvt_calcolo::Riga riga =
            kvt_calcolo::Voce(n, 11, 2025, trattenuto ? KVTVocePreavvisoTrattenuto() : QStringLiteral("INDPRE"));
        EXPECT_DOUBLE_EQ(riga.Riferimento, caso.giorni);
        EXPECT_NEAR(riga.ImportoBase, caso.mese / 30, 0.0001);
        EXPECT_DOUBLE_EQ(trattenuto ? riga.Trattenute : riga.Competenze, caso.importo);
    }
}

// A day typed after the term on which a fixed-term contract ended the relationship (no revision
// extending it) has no relationship to end and no notice to pay: it is refused before any question,
// in words that name the term and offer the end on the term. Hourly 10,00, Monday to Friday 6 hours,
// term Wednesday 15 October 2025: "Licenzia" on Monday 20 October (or on Monday 3 November from
// October's window) recorded a dismissal with 15 days paid in lieu, 649,50, and October's INPS
// 144 hours, where nothing is owed and October bears 78 (30 + 30 + 18). Answered No, nothing is
// written; answered Yes, the end is recorded on the term, owing no notice. A day before the term
// is asked about as before.
TEST_P(TKVTCedolinoComandiTest, AnEndTypedAfterAFixedTermsTermIsOfferedOnTheTerm)
{
    const QDate ottobre(2025, 10, 1);
    const QDate termine(2025, 10, 15);
    SKVTDatiContratto base =
        kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5}, 360, ottobre, QDate(2024, 10, 1));
    base.DataIni = ottobre;
    base.PagaCollegataMinimo = false;
    base.PagaOra = 10;
    base.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
    base.DataFineContratto = termine;
    const QString offerta = QStringLiteral(
        "Il %1 viene dopo il 15/10/2025, giorno in cui il rapporto è cessato alla scadenza del termine del contratto "
        "a tempo determinato: dopo quel giorno non c'è un rapporto da far cessare, né un preavviso o un'indennità da "
        "pagare.\r\n\r\nRegistrare la cessazione alla scadenza del termine, il 15/10/2025?\r\n\r\nNo: la cessazione non "
        "è registrata (se il rapporto è proseguito dopo il termine, creare prima una revisione del contratto con un "
        "termine successivo).");
    for (const char* giorno : {"20/10/2025", "03/11/2025"})
    {
        SCOPED_TRACE(giorno);
        const QString n = Registra(base);
        Emetti(n, 1);
        ASSERT_FALSE(HasFatalFailure());
        const QStringList prima = Archivio(n);
        SKVTDatiContratto contratto = Revisione(n, ottobre);
        TKVTCedolinoComandi comandi;
        interazione.Domande.clear();
        interazione.Messaggi.clear();
        interazione.RisposteInput = {QString::fromLatin1(giorno)};
        interazione.Risposte = {false};
        EXPECT_FALSE(comandi.Licenzia(contratto, Mese(n, 10)));
        EXPECT_EQ(interazione.Domande, QStringList{offerta.arg(QString::fromLatin1(giorno))});
        EXPECT_TRUE(interazione.Messaggi.isEmpty());
        EXPECT_EQ(Archivio(n), prima);

        // Recorded directly for the day, the end is refused too, nothing written.
        EXPECT_FALSE(comandi.RegistraLicenziamento(contratto, Mese(n, 10), KVTDataDaTesto(QString::fromLatin1(giorno)),
                                                   TKVTCausaCessazione::Licenziamento, TKVTEsitoPreavviso::Pagato));
        ASSERT_FALSE(interazione.Messaggi.isEmpty());
        EXPECT_TRUE(interazione.Messaggi.last().startsWith(QStringLiteral("ERRORE: il ") + QString::fromLatin1(giorno) +
                                                           QStringLiteral(" viene dopo il 15/10/2025")))
            << interazione.Messaggi.last().toStdString();
        EXPECT_EQ(Archivio(n), prima);

        interazione.Domande.clear();
        interazione.Messaggi.clear();
        interazione.RisposteInput = {QString::fromLatin1(giorno)};
        interazione.Risposte = {true};
        ASSERT_TRUE(comandi.Licenzia(contratto, Mese(n, 10)));
        EXPECT_EQ(interazione.Domande.size(), 1);
        EXPECT_EQ(interazione.Messaggi,
                  QStringList{QStringLiteral("La cessazione del 15/10/2025 non comporta preavviso né indennità "
                                             "sostitutiva: il contratto a tempo determinato cessa alla scadenza del "
                                             "termine.")});
        EXPECT_EQ(contratto.DataLic, termine);
        const SKVTCessazioneRegistrata registrata = KVTCessazioneRegistrata(n, termine);
        EXPECT_EQ(registrata.Causa, TKVTCausaCessazione::Termine);
        EXPECT_EQ(registrata.Preavviso, TKVTEsitoPreavviso::NonDovuto);
        ASSERT_TRUE(comandi.Elabora(n, false, true)) << comandi.Errore().toStdString();
        EXPECT_TRUE(kvt_calcolo::Voci(n, 10, 2025, QStringLiteral("INDPRE")).isEmpty());
        EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, 10, 2025, QStringLiteral("_CONTRIBUTI")).Riferimento, 78);
    }

    // A day before the term: the cause is asked as before.
    const QString n = Registra(base);
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    SKVTDatiContratto contratto = Revisione(n, ottobre);
    interazione.Domande.clear();
    interazione.RisposteInput = {QStringLiteral("10/10/2025")};
    interazione.Scelte = {2};
    EXPECT_FALSE(TKVTCedolinoComandi().Licenzia(contratto, Mese(n, 10)));
    ASSERT_EQ(interazione.Domande.size(), 1);
    EXPECT_TRUE(interazione.Domande[0].startsWith(
        QStringLiteral("Il rapporto di lavoro termina il 10/10/2025 per licenziamento o per dimissioni?")));
}

// Every question of the end has a way out: "Annulla", or closing the box (Esc, the window's ×),
// ends the whole command before anything is written, whichever question it is: the cause, a
// dismissal's notice, a resignation's notice, the dismissal of a worker in the maternity
// protection. Live-in BS hired 1 October 2024, Friday 21 November 2025; the woman of the last rows
// has compulsory maternity from Monday 17 November.
TEST_P(TKVTCedolinoComandiTest, ClosingAnyQuestionOfTheEndCancelsIt)
{
    const QDate novembre(2025, 11, 1);
    const QString n = Registra(Badante());
    Emetti(n, 11);
    ASSERT_FALSE(HasFatalFailure());
    const QString madre = Registra(Badante());
    Lavoratrice(madre);
    Emetti(madre, 11);
    ASSERT_FALSE(HasFatalFailure());
    Maternita(madre, QDate(2025, 11, 17), QDate(2025, 11, 29));
    ASSERT_FALSE(HasFatalFailure());
    struct Caso
    {
        const char* nome;
        bool maternita;
        QList<int> scelte; // -1 closes the box
        int domande;
    };
    const Caso casi[] = {
        {"the cause, box closed", false, {-1}, 1},
        {"the cause, Annulla", false, {2}, 1},
        {"a dismissal's notice, box closed", false, {0, -1}, 2},
        {"a dismissal's notice, Annulla", false, {0, 2}, 2},
        {"a resignation's notice, box closed", false, {1, -1}, 2},
        {"a resignation's notice, Annulla", false, {1, 3}, 2},
        {"the maternity protection, box closed", true, {0, -1}, 2},
        {"the maternity protection, Annulla", true, {0, 1}, 2},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const QString numero = caso.maternita ? madre : n;
        const QStringList prima = Archivio(numero);
        interazione.RisposteInput = {QStringLiteral("21/11/2025")};
        interazione.Scelte = caso.scelte;
        interazione.Domande.clear();
        interazione.PulsantiScelte.clear();
        interazione.Messaggi.clear();
        SKVTDatiContratto contratto = Revisione(numero, novembre);
        TKVTCedolinoComandi comandi;
        EXPECT_FALSE(comandi.Licenzia(contratto, Mese(numero, 11)));
        EXPECT_EQ(interazione.Domande.size(), caso.domande) << interazione.Domande.join(u'\n').toStdString();
        for (const QStringList& pulsanti : std::as_const(interazione.PulsantiScelte))
            EXPECT_EQ(pulsanti.last(), QStringLiteral("&Annulla"));
        EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
        EXPECT_EQ(contratto.DataLic, DataNulla());
        EXPECT_EQ(Archivio(numero), prima);
        EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_CessazioniContratti WHERE Contratto_Num = ?"),
                         {numero}),
                  0);
    }
}

// A resignation's notice not worked is owed by the worker (CCNL art. 40: the indemnity "è dovuta
// dalla parte recedente"): the command asks whether it was worked, not worked and withheld, or
// waived by the employer. Withheld, the final payslip withholds its 7,5 calendar days (half of 15)
// at a 30th of the month's pay, on a deduction line of its own that no pay sees: live-in CS 2025,
// 1309.46 / 30 = 43.6487, x 7.5 = 327.36525 -> 327,37 (never paid to her: the indemnity is owed by
// the party that withdraws). Worked or waived, nothing moves. The days worked, the hours charged
// and every other line are those of the notice worked. Resignation on Friday 21 November 2025.
TEST_P(TKVTCedolinoComandiTest, AResignationsNoticeIsWorkedWithheldOrWaived)
{
    const QDate novembre(2025, 11, 1);
    const QDate fine(2025, 11, 21);
    const QString domanda = QStringLiteral(
        "Le dimissioni del 21/11/2025 comportano un preavviso di 7,5 giorni di calendario.\r\n\r\nLavorato: il "
        "preavviso è stato lavorato.\r\nTrattenuto: il preavviso non è stato lavorato e l'indennità di mancato "
        "preavviso (7,5 giorni) è trattenuta nel cedolino di Novembre 2025.\r\nRinunciato: il datore di lavoro "
        "rinuncia al preavviso e non è dovuta alcuna indennità.\r\nAnnulla: le dimissioni non sono registrate.");
    struct Caso
    {
        const char* nome;
        int scelta;
        TKVTEsitoPreavviso esito;
        double trattenuta;
    };
    const Caso casi[] = {
        {"worked", 0, TKVTEsitoPreavviso::Lavorato, 0},
        {"withheld", 1, TKVTEsitoPreavviso::Trattenuto, 327.37},
        {"waived", 2, TKVTEsitoPreavviso::Rinunciato, 0},
    };
    QList<QStringList> altre; // every other line of the month, case by case
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = Badante();
        base.Livello_Cod = QStringLiteral("ACS");
        const QString n = Registra(base);
        Lavoratrice(n);
        Emetti(n, 11);
        ASSERT_FALSE(HasFatalFailure());
        interazione.RisposteInput = {QStringLiteral("21/11/2025")};
        interazione.Scelte = {1, caso.scelta};
        interazione.Domande.clear();
        interazione.PulsantiScelte.clear();
        interazione.SceltePredefinite.clear();
        SKVTDatiContratto contratto = Revisione(n, novembre);
        TKVTCedolinoComandi comandi;
        ASSERT_TRUE(comandi.Licenzia(contratto, Mese(n, 11)));
        ASSERT_EQ(interazione.Domande.size(), 2);
        EXPECT_EQ(interazione.Domande[1], domanda);
        EXPECT_EQ(interazione.PulsantiScelte[1],
                  (QStringList{QStringLiteral("&Lavorato"), QStringLiteral("&Trattenuto"), QStringLiteral("&Rinunciato"),
                               QStringLiteral("&Annulla")}));
        EXPECT_EQ(interazione.SceltePredefinite[1], 0);
        const SKVTCessazioneRegistrata registrata = KVTCessazioneRegistrata(n, fine);
        EXPECT_EQ(registrata.Causa, TKVTCausaCessazione::Dimissioni);
        EXPECT_EQ(registrata.Preavviso, caso.esito);
        EXPECT_EQ(registrata.GiorniPreavviso, 7.5);
        QString errore;
        ASSERT_TRUE(TKVTCedolinoComandi::ElaboraCedolino(Revisione(n, novembre), 11, 2025, &errore))
            << errore.toStdString();
        EXPECT_TRUE(kvt_calcolo::Voci(n, 11, 2025, QStringLiteral("INDPRE")).isEmpty());
        const QList<kvt_calcolo::Riga> trattenute = kvt_calcolo::Voci(n, 11, 2025, KVTVocePreavvisoTrattenuto());
        ASSERT_EQ(trattenute.size(), caso.trattenuta > 0 ? 1 : 0);
        if (caso.trattenuta > 0)
        {
            EXPECT_EQ(trattenute.first().UM, QStringLiteral("GG"));
            EXPECT_DOUBLE_EQ(trattenute.first().Riferimento, 7.5);
            EXPECT_DOUBLE_EQ(trattenute.first().ImportoBase, KVTPrezzoMostrato((1137.86 + 171.60) / 30));
            EXPECT_DOUBLE_EQ(trattenute.first().Trattenute, caso.trattenuta);
            EXPECT_DOUBLE_EQ(trattenute.first().Competenze, 0);
        }
        QStringList righe;
        for (const kvt_calcolo::Riga& r : kvt_calcolo::Righe(n, 11, 2025))
            if (r.Voce != KVTVocePreavvisoTrattenuto())
                righe << r.Voce + u' ' + QString::number(r.Riferimento) + u' ' + QString::number(r.Competenze) +
                             u' ' + QString::number(r.Trattenute);
        altre.append(righe);
    }
    EXPECT_EQ(altre[1], altre[0]);
    EXPECT_EQ(altre[2], altre[0]);
}

// A final payslip that cannot bear the withheld notice carries the rest as any deduction it cannot
// bear: what the worker still owes at the end of the relationship ("_DOVUTO"), its net 0,00. A
// live-in CS whose holidays, thirteenth month and TFR are paid with every month's pay resigns on
// Tuesday 4 November 2025: the month pays three days, less than the 327,37 withheld.
TEST_P(TKVTCedolinoComandiTest, AWithheldNoticeTheLastPayslipCannotBearIsOwed)
{
    const QDate novembre(2025, 11, 1);
    SKVTDatiContratto base = Badante();
    base.Livello_Cod = QStringLiteral("ACS");
    base.FerieCompreso = true;
    base.TredicesimaCompreso = true;
    base.TfrCompreso = true;
    const QString n = Registra(base);
    Emetti(n, 11);
    ASSERT_FALSE(HasFatalFailure());
    SKVTDatiContratto contratto = Revisione(n, novembre);
    ASSERT_TRUE(TKVTCedolinoComandi().RegistraLicenziamento(contratto, Mese(n, 11), QDate(2025, 11, 4),
                                                            TKVTCausaCessazione::Dimissioni,
                                                            TKVTEsitoPreavviso::Trattenuto));
    QString errore;
    ASSERT_TRUE(TKVTCedolinoComandi::ElaboraCedolino(Revisione(n, novembre), 11, 2025, &errore)) << errore.toStdString();
    EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, 11, 2025, KVTVocePreavvisoTrattenuto()).Trattenute, 327.37);
    double competenze = 0, trattenute = 0;
    for (const kvt_calcolo::Riga& r : kvt_calcolo::Righe(n, 11, 2025))
        if (r.Voce != KVTVoceTrattenuteDovute())
        {
            competenze += r.Competenze;
            trattenute += r.Trattenute;
        }
    ASSERT_GT(trattenute, competenze);
    const kvt_calcolo::Riga dovuto = kvt_calcolo::Voce(n, 11, 2025, KVTVoceTrattenuteDovute());
    EXPECT_NEAR(dovuto.Competenze, trattenute - competenze, 1e-9);
    EXPECT_TRUE(kvt_calcolo::Voci(n, 11, 2025, KVTVoceTrattenuteNonRecuperate()).isEmpty());
}

// The contract's maternity protection (CCNL art. 25, c. 3): from the start of pregnancy to the end
// of the maternity leave the worker "non può essere licenziata, salvo che per giusta causa". A
// dismissal with a day of compulsory maternity on its day or after it is asked about first, and
// recorded only for just cause, which owes no notice. A dismissal before the 31st day after the
// leave (CCNL art. 40) owes double notice: 54 hours a week, one year of service, 2 x 15 = 30 days,
// paid in lieu 30 x 43.6487 = 1309.461 -> 1309,46. Her resignation in the protection owes no notice
// (art. 25, c. 4). Live-in CS, Friday 21 November 2025.
TEST_P(TKVTCedolinoComandiTest, TheMaternityProtectionAndTheNoticeDoubledAfterTheLeave)
{
    const QDate novembre(2025, 11, 1);
    struct Caso
    {
        const char* nome;
        QDate maternitaDal, maternitaAl;
        QList<int> scelte;
        QStringList domande; // each question's start
        QString messaggio;
        TKVTSenzaPreavviso senza;
        double indennita; // days of INDPRE forced
    };
    const Caso casi[] = {
        {"dismissed on maternity leave, for just cause",
         QDate(2025, 11, 17),
         QDate(2025, 11, 29),
         {0, 0},
         {QStringLiteral("Il rapporto di lavoro termina il 21/11/2025"),
          QStringLiteral("La lavoratrice ha giorni di maternità dal 17/11/2025: dall'inizio della gravidanza alla fine "
                         "del congedo di maternità non può essere licenziata, salvo che per giusta causa (CCNL lavoro "
                         "domestico, art. 25).\r\n\r\nGiusta causa: il licenziamento del 21/11/2025 è registrato per "
                         "giusta causa, senza preavviso né indennità sostitutiva.\r\nAnnulla: il licenziamento non è "
                         "registrato.")},
         QStringLiteral("Il licenziamento del 21/11/2025 non comporta preavviso né indennità sostitutiva: il "
                        "licenziamento è per giusta causa."),
         TKVTSenzaPreavviso::GiustaCausa,
         0},
        {"resigning on maternity leave",
         QDate(2025, 11, 17),
         QDate(2025, 11, 29),
         {1},
         {QStringLiteral("Il rapporto di lavoro termina il 21/11/2025")},
         QStringLiteral("Le dimissioni del 21/11/2025 non comportano preavviso né indennità sostitutiva: le dimissioni "
                        "cadono nel periodo di tutela della maternità (dall'inizio della gravidanza alla fine del "
                        "congedo di maternità), nel quale la lavoratrice non è tenuta al preavviso."),
         TKVTSenzaPreavviso::DimissioniMaternita,
         0},
        {"dismissed a week after the leave, notice paid",
         QDate(2025, 11, 3),
         QDate(2025, 11, 14),
         {0, 0},
         {QStringLiteral("Il rapporto di lavoro termina il 21/11/2025"),
          QStringLiteral("Il licenziamento del 21/11/2025 comporta un preavviso di 30 giorni di calendario, il doppio "
                         "di 15: il licenziamento cade entro 30 giorni dalla fine del congedo di maternità (CCNL lavoro "
                         "domestico, art. 40).\r\n\r\nIl preavviso è pagato con l'indennità sostitutiva?")},
         QString(),
         TKVTSenzaPreavviso::Dovuto,
         30},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = Badante();
        base.Livello_Cod = QStringLiteral("ACS");
        const QString n = Registra(base);
        Lavoratrice(n);
        Emetti(n, 11);
        ASSERT_FALSE(HasFatalFailure());
        Maternita(n, caso.maternitaDal, caso.maternitaAl);
        ASSERT_FALSE(HasFatalFailure());
        interazione.RisposteInput = {QStringLiteral("21/11/2025")};
        interazione.Scelte = caso.scelte;
        interazione.Domande.clear();
        interazione.Messaggi.clear();
        SKVTDatiContratto contratto = Revisione(n, novembre);
        TKVTCedolinoComandi comandi;
        ASSERT_TRUE(comandi.Licenzia(contratto, Mese(n, 11)));
        ASSERT_EQ(interazione.Domande.size(), caso.domande.size()) << interazione.Domande.join(u'\n').toStdString();
        for (qsizetype i = 0; i < caso.domande.size(); ++i)
            EXPECT_TRUE(interazione.Domande[i].startsWith(caso.domande[i])) << interazione.Domande[i].toStdString();
        EXPECT_EQ(interazione.Messaggi, caso.messaggio.isEmpty() ? QStringList() : QStringList{caso.messaggio});
        const SKVTCessazioneRegistrata registrata = KVTCessazioneRegistrata(n, QDate(2025, 11, 21));
        EXPECT_EQ(registrata.SenzaPreavviso, caso.senza);
        EXPECT_EQ(registrata.GiorniIndennita, caso.indennita);
        if (caso.indennita > 0)
        {
            QString errore;
            ASSERT_TRUE(TKVTCedolinoComandi::ElaboraCedolino(Revisione(n, novembre), 11, 2025, &errore))
                << errore.toStdString();
            EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, 11, 2025, QStringLiteral("INDPRE")).Competenze, 1309.46);
        }
        else
            EXPECT_TRUE(std::isnan(kvt_calcolo::Forzatura(n, QStringLiteral("INDPRE"), 11, 2025)));
    }

    // The protection is the decision's rule: a dismissal recorded without just cause while the
    // worker has maternity days (typed by another workstation after the questions) is refused, in
    // the trial period too, and nothing is written.
    for (const bool prova : {false, true})
    {
        SCOPED_TRACE(prova ? "in the trial period" : "past the trial");
        const QString n = Registra(prova ? kvt_calcolo::NelMese(Badante(), novembre, QDate(2025, 11, 3), QDate())
                                         : Badante());
        Lavoratrice(n);
        Emetti(n, prova ? 1 : 11);
        ASSERT_FALSE(HasFatalFailure());
        Maternita(n, QDate(2025, 11, 17), QDate(2025, 11, 29));
        ASSERT_FALSE(HasFatalFailure());
        const QStringList prima = kvt_calcolo::Stato(n);
        interazione.Messaggi.clear();
        SKVTDatiContratto contratto = Revisione(n, novembre);
        ASSERT_FALSE(TKVTCedolinoComandi().RegistraLicenziamento(contratto, Mese(n, 11), QDate(2025, 11, 21),
                                                                 TKVTCausaCessazione::Licenziamento,
                                                                 TKVTEsitoPreavviso::Lavorato));
        EXPECT_EQ(interazione.Messaggi,
                  QStringList{QStringLiteral("ERRORE: la lavoratrice ha giorni di maternità dal 17/11/2025: "
                                             "dall'inizio della gravidanza alla fine del congedo di maternità non può "
                                             "essere licenziata, salvo che per giusta causa (CCNL lavoro domestico, art. "
                                             "25)") +
                              (prova ? QStringLiteral(", anche durante il periodo di prova.") : QStringLiteral(".")) +
                              QStringLiteral(" Il licenziamento non è stato registrato.")});
        EXPECT_EQ(kvt_calcolo::Stato(n), prima);
        EXPECT_FALSE(KVTCessazioneRegistrata(n, QDate(2025, 11, 21)).Presente);
        // "Licenzia" asks in the trial period as after it.
        interazione.RisposteInput = {QStringLiteral("21/11/2025")};
        interazione.Scelte = {0, 1};
        interazione.Domande.clear();
        EXPECT_FALSE(TKVTCedolinoComandi().Licenzia(contratto, Mese(n, 11)));
        ASSERT_EQ(interazione.Domande.size(), 2);
        EXPECT_TRUE(interazione.Domande[1].startsWith(QStringLiteral("La lavoratrice ha giorni di maternità dal "
                                                                     "17/11/2025")));
    }
}

// The dismissal month computed with its settlements (TFR with the revaluation of an opening
// balance, thirteenth month, holidays, all paid with the month for holidays), then the dismissal
// undone: once the month is computed again the contract's data are those of the month computed
// without the dismissal.
TEST_P(TKVTCedolinoComandiTest, UndoAfterTheDismissalMonthWasComputed)
{
    SKVTDatiContratto base = Badante();
    base.DataAss = QDate(2023, 5, 2);
    base.FerieCompreso = true;
    const SKVTDatiContratto c = kvt_calcolo::Registra(base);
    const QString n = c.NumContratto;
    TKVTDatiStorici storico;
    storico.Dati.Contratto = c;
    storico.Dati.DataInizioVal = c.DataInizioVal;
    storico.Dati.DataIni = QDate(2025, 1, 1);
    storico.Dati.TFRMaturatoAnnoPrecedente = 1500;
    storico.Dati.FerieAccantonate = 6.5;
    ASSERT_TRUE(storico.Salva());
    Emetti(n, 3);
    ASSERT_FALSE(HasFatalFailure());
    TKVTCedolinoComandi comandi;
    ASSERT_TRUE(comandi.Elabora(n, false, true));
    const QStringList calcolato = Archivio(n, false);

    const QDate marzo(2025, 3, 1);
    SKVTDatiContratto contratto = Revisione(n, marzo);
    ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, 3), QDate(2025, 3, 10)));
    EXPECT_EQ(Stati(n), (QStringList{"01 CONSOLIDATO", "02 CONSOLIDATO", "03 "}));
    ASSERT_TRUE(comandi.Elabora(n, true, true));
    for (const char* voce : {"FERLIC", "RIVTFR", "TFR", "TREDICESIMA"})
        EXPECT_EQ(kvt_calcolo::Voci(n, 3, 2025, QString::fromLatin1(voce)).size(), 1) << voce;
    EXPECT_NE(Archivio(n, false), calcolato);

    ASSERT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, 3)));
    EXPECT_EQ(Stati(n), (QStringList{"01 CONSOLIDATO", "02 CONSOLIDATO", "03 "}));
    EXPECT_TRUE(std::isnan(kvt_calcolo::Forzatura(n, QStringLiteral("TFR"), 3, 2025)));
    EXPECT_TRUE(std::isnan(kvt_calcolo::Forzatura(n, QStringLiteral("TREDICESIMA"), 3, 2025)));
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                                    "MovimentiTipi_Codice IN ('FERLIC', 'RIVTFR')"),
                     {n}),
              0);
    ASSERT_TRUE(comandi.Elabora(n, true, true));
    EXPECT_EQ(Archivio(n, false), calcolato);
}

namespace
{
/// An end on `giorno` of each cause, for the tables that say it by its cause: the contract's
/// base, a fixed term ending on `giorno` for the term.
struct SFinePerCausa
{
    const char* nome;
    TKVTCausaCessazione causa;
    const char* annullata; // the end cancelled, in the message's words
    const char* rifiuto;   // the undo refused outside the end's month (the end on 12/03/2025)
    const char* dopo;      // a month after the end refused, the end and its undo named
};
const SFinePerCausa kFiniPerCausa[] = {
    {"a dismissal", TKVTCausaCessazione::Licenziamento, "il licenziamento non è stato registrato",
     "il licenziamento del 12/03/2025 si annulla dal cedolino di Marzo 2025, il mese del licenziamento",
     "il contratto è terminato con il licenziamento del 12/03/2025. Se il licenziamento è errato, annullarlo con "
     "\"Annulla licenziamento\" dal cedolino di Marzo 2025 e ripetere l'operazione."},
    {"a resignation", TKVTCausaCessazione::Dimissioni, "le dimissioni non sono state registrate",
     "le dimissioni del 12/03/2025 si annullano dal cedolino di Marzo 2025, il mese delle dimissioni",
     "il contratto è terminato con le dimissioni del 12/03/2025. Se le dimissioni sono errate, annullarle con "
     "\"Annulla dimissioni\" dal cedolino di Marzo 2025 e ripetere l'operazione."},
    {"a fixed term at its term", TKVTCausaCessazione::Termine, "la cessazione non è stata registrata",
     "la cessazione del 12/03/2025 si annulla dal cedolino di Marzo 2025, il mese della cessazione",
     "il contratto è terminato con la cessazione del 12/03/2025 (scadenza del termine). Se la cessazione è errata, "
     "annullarla con \"Annulla cessazione\" dal cedolino di Marzo 2025 e ripetere l'operazione."},
};

SKVTDatiContratto BadantePerCausa(TKVTCausaCessazione causa, const QDate& giorno)
{
    SKVTDatiContratto c = Badante();
    if (causa == TKVTCausaCessazione::Termine)
    {
        c.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
        c.DataFineContratto = giorno;
    }
    return c;
}
} // namespace

// "Annulla" in the progress window of the days the end removes cancels the whole end: nothing is
// written, and the user is told, naming the end by its cause, once the month locks are free again
// (never inside the unit of work, while it holds them).
TEST_P(TKVTCedolinoComandiTest, CancellingTheDismissalsDayRowsCancelsTheDismissal)
{
    for (const SFinePerCausa& caso : kFiniPerCausa)
    {
        SCOPED_TRACE(caso.nome);
        const QString n = Registra(BadantePerCausa(caso.causa, QDate(2025, 3, 10)));
        Emetti(n, 3);
        ASSERT_FALSE(HasFatalFailure());
        const QStringList prima = Archivio(n);
        TKVTCedolinoComandi comandi;
        SKVTDatiContratto contratto = Revisione(n, QDate(2025, 3, 1));
        interazione.Messaggi.clear();
        interazione.AnnullaAlPasso = 2;
        EXPECT_FALSE(comandi.RegistraLicenziamento(contratto, Mese(n, 3), QDate(2025, 3, 10), caso.causa));
        interazione.AnnullaAlPasso = -1;
        EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Operazione annullata: ") +
                                                    QString::fromUtf8(caso.annullata) +
                                                    QStringLiteral(" e nessun dato è stato modificato.")});
        EXPECT_EQ(Archivio(n), prima);
        EXPECT_FALSE(contratto.DataLic > contratto.DataAss);
    }
}

// The undo works only from the end's month, and only for an ended contract; elsewhere it says
// why, naming the end by its recorded cause, and changes nothing.
TEST_P(TKVTCedolinoComandiTest, UndoIsRefusedOutsideTheDismissalMonth)
{
    for (const SFinePerCausa& caso : kFiniPerCausa)
    {
        SCOPED_TRACE(caso.nome);
        const QString n = Registra(BadantePerCausa(caso.causa, QDate(2025, 3, 12)));
        Emetti(n, 3);
        ASSERT_FALSE(HasFatalFailure());
        TKVTCedolinoComandi comandi;
        SKVTDatiContratto contratto = Revisione(n, QDate(2025, 3, 1));
        EXPECT_FALSE(comandi.AnnullaLicenziamento(contratto, Mese(n, 3)));
        EXPECT_EQ(interazione.Messaggi.last(), QStringLiteral("ERRORE: il dipendente non risulta licenziato: non c'è "
                                                              "nessun licenziamento da annullare."));
        ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, 3), QDate(2025, 3, 12), caso.causa));
        // April, after the end, is no month of the contract any more (it was issued here before).
        const QStringList prima = Archivio(n);
        EXPECT_FALSE(comandi.AnnullaLicenziamento(contratto, Mese(n, 2)));
        EXPECT_EQ(interazione.Messaggi.last(),
                  QStringLiteral("ERRORE: ") + QString::fromUtf8(caso.rifiuto) +
                      QStringLiteral(": selezionare quel cedolino e ripetere l'operazione. Nessun dato è stato "
                                     "modificato."));
        EXPECT_EQ(interazione.TipiMessaggi.last(), TKVTTipoMessaggio::Errore);
        EXPECT_EQ(Archivio(n), prima);
        EXPECT_EQ(contratto.DataLic, QDate(2025, 3, 12));
        // A month after the end names it by its cause, and the button that undoes it.
        const QString dopo = QString::fromUtf8(caso.dopo);
        EXPECT_EQ(TKVTCedolino::MeseDopoLicenziamento(Revisione(n, QDate(2025, 3, 1)), QDate(2025, 4, 1)),
                  QStringLiteral("Il cedolino di Aprile 2025 non può essere emesso: ") + dopo);
        QString causa;
        EXPECT_FALSE(TKVTCedolinoComandi::ElaboraCedolino(Revisione(n, QDate(2025, 4, 1)), 4, 2025, &causa));
        EXPECT_EQ(causa, QStringLiteral("Il cedolino di Aprile 2025 non può essere elaborato: ") + dopo);
        EXPECT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, 3)));
    }
}

// The date typed: what is not a date ends the command silently; a date not after the hiring day,
// or a second dismissal, is refused with a message; nothing is written in either case.
TEST_P(TKVTCedolinoComandiTest, DismissalDatesThatAreRefused)
{
    const QString n = Registra(Badante()); // hired on 1 October 2024
    Emetti(n, 2);
    ASSERT_FALSE(HasFatalFailure());
    const QStringList prima = Archivio(n);
    struct Caso
    {
        const char* nome;
        QStringList risposte;  // empty: the box is cancelled
        const char* messaggio; // empty: none
    };
    const Caso casi[] = {
        {"cancelled", {}, ""},
        {"empty", {QStringLiteral("   ")}, ""},
        // A date that is none is refused with a word, never read as another date.
        {"not a date", {QStringLiteral("trenta marzo")},
         "Data non valida: \"trenta marzo\".\r\n\r\nScrivere la data come gg/mm/aaaa, con o senza le barre: per "
         "esempio 11/11/1988 oppure 11111988.\r\n\r\nLa cessazione non è stata registrata."},
        {"no real date", {QStringLiteral("31/02/2025")},
         "Data non valida: \"31/02/2025\".\r\n\r\nScrivere la data come gg/mm/aaaa, con o senza le barre: per "
         "esempio 11/11/1988 oppure 11111988.\r\n\r\nLa cessazione non è stata registrata."},
        {"the missing date", {QStringLiteral("01/01/1900")},
         "Data non valida: \"01/01/1900\".\r\n\r\nScrivere la data come gg/mm/aaaa, con o senza le barre: per "
         "esempio 11/11/1988 oppure 11111988.\r\n\r\nLa cessazione non è stata registrata."},
        {"before the hiring",
         {QStringLiteral("30/09/2024")},
         "ERRORE: la data di licenziamento 30/09/2024 deve essere successiva alla data di assunzione 01/10/2024: il "
         "licenziamento non è stato registrato."},
        {"on the hiring day",
         {QStringLiteral("01/10/2024")},
         "ERRORE: la data di licenziamento 01/10/2024 deve essere successiva alla data di assunzione 01/10/2024: il "
         "licenziamento non è stato registrato."},
    };
    TKVTCedolinoComandi comandi;
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        interazione.Messaggi.clear();
        interazione.RisposteInput = caso.risposte;
        SKVTDatiContratto contratto = Revisione(n, QDate(2025, 2, 1));
        EXPECT_FALSE(comandi.Licenzia(contratto, Mese(n, 2)));
        EXPECT_EQ(interazione.Messaggi.join(u'\n'), QString::fromUtf8(caso.messaggio));
        EXPECT_EQ(contratto.DataLic, DataNulla());
        EXPECT_EQ(Archivio(n), prima);
    }
    EXPECT_TRUE(interazione.Visti.first().startsWith(
        QStringLiteral("Inserire l'ultimo giorno del rapporto di lavoro del lavoratore nel formato GG/MM/AAAA "
                       "(licenziamento, dimissioni o scadenza del termine).")));

    // A contract already dismissed is not dismissed again.
    SKVTDatiContratto contratto = Revisione(n, QDate(2025, 2, 1));
    ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, 2), QDate(2025, 2, 20)));
    const QStringList licenziato = Archivio(n);
    EXPECT_FALSE(comandi.RegistraLicenziamento(contratto, Mese(n, 2), QDate(2025, 2, 25)));
    EXPECT_EQ(interazione.Messaggi.last(),
              QStringLiteral("ERRORE: il lavoratore risulta già licenziato il 20/02/2025: annullare prima il "
                             "licenziamento (\"Annulla licenziamento\" dal cedolino di Febbraio 2025), poi registrare "
                             "la nuova cessazione."));
    EXPECT_EQ(Archivio(n), licenziato);
}

// A month issued, computed and deleted leaves the contract's rows as they were before it, row for
// row: the hidden and automatic rows of its issue and of its computation go with it, and nothing of
// the months before. So too for a month an earlier release issued after the month of the
// dismissal, which dated its hidden monthly values on the dismissal day, in January.
TEST_P(TKVTCedolinoComandiTest, AMonthIssuedComputedAndDeletedLeavesTheDataAsBefore)
{
    struct Caso
    {
        const char* nome;
        bool convivente;
        int prima;          // months issued and computed before it
        bool dopoLicenziamento; // dismissed on 15 January, the month issued as the earlier release did
    };
    const Caso casi[] = {
        {"a live-in carer's April", true, 3, false},
        {"an hourly carer's first month", false, 0, false},
        {"a live-in carer's December, with the thirteenth month paid", true, 11, false},
        {"February after a dismissal on 15 January", true, 1, true},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const QString n = Registra(caso.convivente ? Badante() : Colf());
        TKVTCedolinoComandi comandi;
        if (caso.prima > 0)
        {
            Emetti(n, caso.prima);
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(comandi.Elabora(n, false, true));
        }
        if (caso.dopoLicenziamento)
        {
            SKVTDatiContratto c = Revisione(n, QDate(2025, 1, 1));
            ASSERT_TRUE(comandi.RegistraLicenziamento(c, Mese(n, 1), QDate(2025, 1, 15)));
            ASSERT_TRUE(comandi.Elabora(n, false, true));
        }
        const QStringList prima = Archivio(n);
        const QDate mese(2025, caso.prima + 1, 1);
        if (caso.dopoLicenziamento)
        {
            // The header and the hidden monthly values, as the earlier release issued the month.
            const SKVTDatiContratto licenziato = Revisione(n, mese);
            ASSERT_TRUE(TKVTDatabase().Query(
                QStringLiteral("INSERT INTO tb_Cedolini (Data, Contratti_Num, Trimestre, Stato) VALUES (?, ?, -1, '')"),
                1, {mese, n}));
            const SKVTIstruzioneSQL valori = TKVTMovimenti().InserisciValoriMensili(licenziato, 2, 2025);
            ASSERT_TRUE(TKVTDatabase().Query(valori.Testo, 1, valori.Parametri));
            ASSERT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND Data = ? "
                                            "AND MovimentiTipi_Codice = 'TFR'"),
                             {n, QDate(2025, 1, 15)}),
                      2);
        }
        else
        {
            Emetti(n, 1);
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(comandi.Elabora(n, false, true));
            ASSERT_EQ(Mese(n, mese.month()).Stato, TKVTCedolino::StatoConsolidato);
            ASSERT_GT(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Elaborato WHERE Contratto_Num = ? AND Mese = ?"),
                             {n, mese.month()}),
                      0);
        }
        ASSERT_TRUE(TKVTCedolino().EliminaCedolino(n, mese));
        EXPECT_EQ(DifferenzeArchivio(prima, Archivio(n)).toStdString(), "");
    }
}

// A contract dismissed on 15 January ends there: February is issued by no entry point (the issue
// of the window and of the batch run, the header store), and none of them writes anything; the
// message says the day it ended and how to undo the dismissal, and the batch run, which has nothing
// more to do for it, ends in success. Undone, the dismissal lets February be issued again.
TEST_P(TKVTCedolinoComandiTest, NoMonthIsIssuedAfterTheDismissal)
{
    const QString n = Registra(Badante());
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    TKVTCedolinoComandi comandi;
    ASSERT_TRUE(comandi.Elabora(n, false, true));
    SKVTDatiContratto contratto = Revisione(n, QDate(2025, 1, 1));
    ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, 1), QDate(2025, 1, 15)));
    ASSERT_TRUE(comandi.Elabora(n, false, true)); // the dismissal month with its settlements
    const QStringList prima = Archivio(n);
    const QDate febbraio(2025, 2, 1);
    const QString rifiuto = QStringLiteral(
        "Il cedolino di Febbraio 2025 non può essere emesso: il contratto è terminato con il licenziamento del "
        "15/01/2025. Se il licenziamento è errato, annullarlo con \"Annulla licenziamento\" dal cedolino di Gennaio "
        "2025 e ripetere l'operazione.");
    // The window asks the logic before its question, with the revision it shows.
    EXPECT_EQ(TKVTCedolino::MeseDopoLicenziamento(Revisione(n, QDate(2025, 1, 1)), febbraio), rifiuto);
    EXPECT_EQ(TKVTCedolino::MeseDopoLicenziamento(Revisione(n, QDate(2025, 1, 1)), QDate(2025, 1, 1)), QString());

    // A revision read before the dismissal does not get round it: the dismissal is read again.
    SKVTDatiContratto letta = Revisione(n, febbraio);
    letta.DataLic = DataNulla();
    SKVTCedolino testata = InizializzaCedolino();
    testata.Contratti_Num = n;
    testata.Data = febbraio;
    const std::pair<const char*, std::function<bool()>> ingressi[] = {
        {"issue", [&] { return TKVTCedolino().CreaCedolino(letta, CalcolaInfoData(febbraio)); }},
        {"issue of a new month",
         [&]
         {
             bool presente = true;
             const bool emesso = TKVTCedolino().CreaNuovoCedolino(letta, CalcolaInfoData(febbraio), &presente);
             EXPECT_FALSE(presente);
             return emesso;
         }},
        {"header store", [&] { return TKVTCedolino().SalvaCedolino(letta, testata, true); }},
        {"compute one month", [&] { return TKVTCedolinoComandi::ElaboraCedolino(letta, 2, 2025); }},
    };
    for (const auto& [nome, ingresso] : ingressi)
    {
        SCOPED_TRACE(nome);
        EXPECT_FALSE(ingresso());
        EXPECT_EQ(Archivio(n), prima);
    }
    QString causa;
    EXPECT_FALSE(TKVTCedolinoComandi::ElaboraCedolino(letta, 2, 2025, &causa));
    EXPECT_EQ(causa, QString(rifiuto).replace(QStringLiteral("emesso"), QStringLiteral("elaborato")));

    TKVTElaborazioneMassiva lotto;
    lotto.ApriLog = false;
    EXPECT_TRUE(lotto.Elabora({n}, 1, 2025, 3, 2025));
    EXPECT_EQ(lotto.Esito(), QStringLiteral("ELABORAZIONE TERMINATA CON SUCCESSO"));
    EXPECT_TRUE(lotto.Righe().contains(QStringLiteral("Contratto: ") + n + QStringLiteral(" - ") + rifiuto))
        << lotto.Righe().join(u'\n').toStdString();
    EXPECT_EQ(lotto.Righe().filter(QStringLiteral("Cedolino 03/2025")).size(), 0);
    EXPECT_EQ(Archivio(n), prima);

    // Undone, the contract goes on.
    ASSERT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, 1)));
    EXPECT_TRUE(TKVTCedolino().CreaCedolino(Revisione(n, febbraio), CalcolaInfoData(febbraio)));
}

// A dismissal dated before months already issued would leave them after the end of the contract:
// it is refused, with the way out, and nothing is written.
TEST_P(TKVTCedolinoComandiTest, ADismissalBeforeMonthsAlreadyIssuedIsRefused)
{
    const QString n = Registra(Badante());
    Emetti(n, 3);
    ASSERT_FALSE(HasFatalFailure());
    const QStringList prima = Archivio(n);
    TKVTCedolinoComandi comandi;
    SKVTDatiContratto contratto = Revisione(n, QDate(2025, 3, 1));
    EXPECT_FALSE(comandi.RegistraLicenziamento(contratto, Mese(n, 3), QDate(2025, 1, 20)));
    ASSERT_FALSE(interazione.Messaggi.isEmpty());
    EXPECT_EQ(interazione.Messaggi.last(),
              QStringLiteral("ERRORE: il licenziamento del 20/01/2025 non è stato registrato: esistono già i cedolini "
                             "successivi al mese del licenziamento (da Febbraio 2025 in poi), che un contratto "
                             "terminato non può avere.\r\n\r\nCancellare prima quei cedolini (\"Cancella\" dal "
                             "cedolino di Febbraio 2025), poi registrare il licenziamento."));
    EXPECT_EQ(contratto.DataLic, DataNulla());
    EXPECT_EQ(Archivio(n), prima);
    // "Licenzia" tells it before asking anything, the end's cause not known yet.
    interazione.Domande.clear();
    interazione.RisposteInput = {QStringLiteral("20/01/2025")};
    EXPECT_FALSE(comandi.Licenzia(contratto, Mese(n, 3)));
    EXPECT_TRUE(interazione.Domande.isEmpty()) << interazione.Domande.join(u'\n').toStdString();
    EXPECT_EQ(interazione.Messaggi.last(),
              QStringLiteral("ERRORE: la cessazione del rapporto del 20/01/2025 non è stata registrata: esistono già i "
                             "cedolini successivi al mese della cessazione (da Febbraio 2025 in poi), che un contratto "
                             "terminato non può avere.\r\n\r\nCancellare prima quei cedolini (\"Cancella\" dal "
                             "cedolino di Febbraio 2025), poi registrare la cessazione."));
    EXPECT_EQ(Archivio(n), prima);
    // In the newest month, or after it, the dismissal is recorded.
    EXPECT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, 3), QDate(2025, 3, 20)));
    // A second end is refused before anything is asked, naming the one recorded and its undo.
    interazione.Domande.clear();
    interazione.RisposteInput = {QStringLiteral("25/03/2025")};
    EXPECT_FALSE(comandi.Licenzia(contratto, Mese(n, 3)));
    EXPECT_TRUE(interazione.Domande.isEmpty());
    EXPECT_EQ(interazione.Messaggi.last(),
              QStringLiteral("ERRORE: il lavoratore risulta già licenziato il 20/03/2025: annullare prima il "
                             "licenziamento (\"Annulla licenziamento\" dal cedolino di Marzo 2025), poi registrare la "
                             "nuova cessazione."));
}

// A read-only viewer, or nobody logged in, can neither compute, dismiss nor undo: the logic
// refuses with the refusal's log line and a message, and changes nothing.
TEST_P(TKVTCedolinoComandiTest, OnlyOperatorsComputeDismissAndUndo)
{
    const QString n = Registra(Badante());
    Emetti(n, 2);
    ASSERT_FALSE(HasFatalFailure());
    SKVTDatiContratto licenziato = Revisione(n, QDate(2025, 2, 1));
    TKVTCedolinoComandi comandi;
    ASSERT_TRUE(comandi.RegistraLicenziamento(licenziato, Mese(n, 2), QDate(2025, 2, 20)));
    ASSERT_TRUE(comandi.AnnullaLicenziamento(licenziato, Mese(n, 2)));
    const QStringList prima = Archivio(n);

    const std::pair<const char*, std::function<bool()>> operazioni[] = {
        {"compute", [&] { return comandi.Elabora(n, true, true); }},
        {"compute one month",
         [&] { return TKVTCedolinoComandi::ElaboraCedolino(Revisione(n, QDate(2025, 1, 1)), 1, 2025); }},
        {"dismiss",
         [&]
         {
             SKVTDatiContratto c = Revisione(n, QDate(2025, 2, 1));
             interazione.RisposteInput = {QStringLiteral("20/02/2025")};
             return comandi.Licenzia(c, Mese(n, 2));
         }},
        {"undo",
         [&]
         {
             SKVTDatiContratto c = Revisione(n, QDate(2025, 2, 1));
             c.DataLic = QDate(2025, 2, 20);
             return comandi.AnnullaLicenziamento(c, Mese(n, 2));
         }},
    };
    for (const auto& [utente, accedi] :
         {std::pair<const char*, std::function<void()>>{"TEST20", [] { KVTAccedi(20); }},
          std::pair<const char*, std::function<void()>>{"Guest", [] { UtenteCorrente = InizializzaUtente(); }}})
    {
        SCOPED_TRACE(utente);
        accedi();
        for (const auto& [nome, operazione] : operazioni)
        {
            SCOPED_TRACE(nome);
            const int righe = static_cast<int>(Log(TKVTCedolinoComandi::Sorgente, 99).size());
            interazione.Domande.clear();
            EXPECT_FALSE(operazione());
            EXPECT_EQ(Log(TKVTCedolinoComandi::Sorgente, 99).mid(righe),
                      QStringList{"ERRORE - CEDOLINO " + n + ": Operazione non consentita all'utente " +
                                  QString::fromLatin1(utente)});
            EXPECT_TRUE(interazione.Domande.isEmpty());
            EXPECT_EQ(Archivio(n), prima);
        }
        EXPECT_TRUE(interazione.Messaggi.last().startsWith(
            QStringLiteral("ERRORE: l'utente collegato può solo consultare i dati: ")));
    }
}

// With tb_Log refusing every row for itself (a trigger stands in for any refusal of the database
// that is not "busy"), the month's commands run and commit as usual, and each of their log rows goes
// to the file log "Log/LogSistema.txt" instead: the issue of a month, "Elabora", the month's note, a
// dismissal and its undo leave there the rows, in order, that tb_Log receives when it takes them,
// and tb_Log none.
TEST_P(TKVTCedolinoComandiTest, EveryLogRowOfACommandTheDatabaseRefusesReachesTheFileLog)
{
    const QString n = Registra(Badante());
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    const QDate febbraio(2025, 2, 1);
    // The commands, as the window runs them; their rows as "source|level|text", a line break as a
    // blank (as the file log keeps it).
    const auto esegui = [&]
    {
        TKVTCedolinoComandi comandi;
        EXPECT_EQ(comandi.EmettiProssimo(n, Revisione(n, QDate(2025, 1, 1)), false),
                  TKVTCedolinoComandi::TKVTEmissione::Emesso);
        EXPECT_TRUE(comandi.Elabora(n, false, false));
        SKVTCedolino cedolino = Mese(n, 2);
        EXPECT_TRUE(TKVTCedolino().SalvaNotaCedolino(Revisione(n, febbraio), cedolino, QStringLiteral("Nota")));
        SKVTDatiContratto contratto = Revisione(n, febbraio);
        EXPECT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, 2), QDate(2025, 2, 20)));
        EXPECT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, 2)));
    };
    const auto inTbLog = []
    {
        QStringList righe;
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Sorgente, Livello, Descrizione FROM tb_Log ORDER BY ID_Log"));
        for (db.First(); !db.Eof(); db.Next())
            righe << db.Fields(0).AsString() + u'|' + db.Fields(1).AsString() + u'|' +
                         db.Fields(2).AsString().replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        return righe;
    };
    const auto nelFile = []
    {
        QStringList righe;
        QFile f(KVTFileLogSistema());
        if (!f.open(QIODevice::ReadOnly))
            return righe;
        for (const QString& r : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            righe << r.section(u'\t', 2, 2) + u'|' + r.section(u'\t', 3, 3) + u'|' + r.section(u'\t', 4);
        return righe;
    };

    // tb_Log taking the rows.
    QStringList attese;
    {
        std::unique_ptr<KVTAmbienteTest> prova = ambiente->Copia();
        const qsizetype prima = inTbLog().size();
        esegui();
        ASSERT_FALSE(HasFailure());
        attese = inTbLog().mid(prima);
        prova.reset();
        ambiente->Attiva();
    }
    EXPECT_GE(attese.size(), 5) << attese.join(u'\n').toStdString();
    std::cout << "[ log      ] " << attese.size() << " rows of the commands" << std::endl;

    // tb_Log refusing them.
    ASSERT_TRUE(KVTTriggerRifiutaLog());
    QFile::remove(KVTFileLogSistema());
    const QStringList primaNelDatabase = inTbLog();
    esegui();
    EXPECT_EQ(nelFile(), attese);
    EXPECT_EQ(inTbLog(), primaNelDatabase);
    EXPECT_TRUE(KVTScriviLogInSospeso());
}

KVT_SU_ENTRAMBI(TKVTCedolinoComandiTest);
