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
#include "u_KVTLog.h"
#include "u_KVTMovimenti.h"
#include "u_KVTPreavviso.h"
#include "u_KVTRivalutazioneTFR.h"
#include "u_KVTUtils.h"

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
// open, as before. Yes: it is computed and consolidated, the revaluation 1500 x 0.862716 % =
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
            TKVTDatabase db;
            ASSERT_TRUE(db.Apri(QStringLiteral("SELECT Anagrafiche_Dip_Codice FROM tb_Contratti WHERE NumContratto = ?"), {n}));
            const QString dipendente = db.Fields(0).AsString();
            ASSERT_FALSE(dipendente.isEmpty());
            ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Anagrafiche WHERE Codice = ?"), 1, {dipendente}));
            ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_Anagrafiche (Codice, Cognome, Nome, FlgDatore, "
                                                            "FlgDipendente, FlgPersAssistita, Sesso) VALUES (?, 'Rossi', "
                                                            "'Anna', 0, 1, 0, 'F')"),
                                             1, {dipendente}));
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
        interazione.Risposte = {true, false}; // a dismissal, the notice worked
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
        EXPECT_EQ(Log(TKVTCedolinoComandi::Sorgente, 1).last(),
                  "CEDOLINO " + n + ": Licenziato il " + QString::fromLatin1(caso.data));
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
// does not end at a fixed term's term, whether it ends by dismissal (a routine question, Yes the
// default; No: the worker's resignation); a fixed-term contract ending on its term is not asked
// about and ends at its term. "LICENZIATO" only for a dismissal. The undo takes the line and the
// cause away whatever they were. The window's caption says the same (Tform_KVTCedolino).
TEST_P(TKVTCedolinoComandiTest, TheEndIsNotedByItsCause)
{
    struct Caso
    {
        const char* nome;
        bool determinato; // a fixed term ending on 31 March
        bool donna;
        QList<bool> risposte;
        int domande;
        const char* nota;
        TKVTCausaCessazione causa;
    };
    const Caso casi[] = {
        {"a dismissal", false, false, {true, false}, 1, "LICENZIATO IL 31/03/2025", TKVTCausaCessazione::Licenziamento},
        {"a resignation", false, true, {false, false}, 1, "DIMISSIONI DEL 31/03/2025", TKVTCausaCessazione::Dimissioni},
        {"a fixed term on its term",
         true,
         true,
         {},
         0,
         "CESSATA IL 31/03/2025 — scadenza del termine",
         TKVTCausaCessazione::Termine},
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
            TKVTDatabase db;
            ASSERT_TRUE(
                db.Apri(QStringLiteral("SELECT Anagrafiche_Dip_Codice FROM tb_Contratti WHERE NumContratto = ?"), {n}));
            const QString dipendente = db.Fields(0).AsString();
            ASSERT_TRUE(
                TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Anagrafiche WHERE Codice = ?"), 1, {dipendente}));
            ASSERT_TRUE(
                TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_Anagrafiche (Codice, Cognome, Nome, FlgDatore, "
                                                    "FlgDipendente, FlgPersAssistita, Sesso) VALUES (?, 'Rossi', "
                                                    "'Anna', 0, 1, 0, 'F')"),
                                     1, {dipendente}));
        }
        Emetti(n, 3);
        ASSERT_FALSE(HasFatalFailure());
        const QDate marzo(2025, 3, 1);
        SKVTDatiContratto contratto = Revisione(n, marzo);
        interazione.RisposteInput = {QStringLiteral("31/03/2025")};
        interazione.Risposte = caso.risposte;
        interazione.Domande.clear();
        interazione.DomandeSi.clear();
        TKVTCedolinoComandi comandi;
        ASSERT_TRUE(comandi.Licenzia(contratto, Mese(n, 3)));
        // The cause is asked first; the notice, where one is owed, after it (answered: worked).
        ASSERT_GE(interazione.Domande.size(), caso.domande);
        ASSERT_EQ(interazione.DomandeSi.size(), caso.domande);
        if (caso.domande > 0)
        {
            // Routine: Yes, a dismissal, is the default; the question names both notes.
            EXPECT_EQ(interazione.DomandeSi.value(0), interazione.Domande.value(0));
            EXPECT_EQ(interazione.Domande.value(0),
                      QStringLiteral("Il rapporto di lavoro termina il 31/03/2025 per licenziamento?\r\n\r\nSì: "
                                     "licenziamento (nel cedolino \"%1 IL 31/03/2025\").\r\nNo: dimissioni %2 "
                                     "(\"DIMISSIONI DEL 31/03/2025\").")
                          .arg(caso.donna ? QStringLiteral("LICENZIATA") : QStringLiteral("LICENZIATO"),
                               caso.donna ? QStringLiteral("della lavoratrice") : QStringLiteral("del lavoratore")));
        }
        EXPECT_TRUE(Mese(n, 3).Comunicazioni.startsWith(QString::fromUtf8(caso.nota)))
            << Mese(n, 3).Comunicazioni.toStdString();
        EXPECT_EQ(Mese(n, 3).Comunicazioni.contains(QLatin1String("LICENZIAT")),
                  caso.causa == TKVTCausaCessazione::Licenziamento);
        EXPECT_EQ(KVTCausaCessazioneRegistrata(contratto), caso.causa);
        EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_CessazioniContratti WHERE Contratto_Num = ?"), {n}),
                  1);

        ASSERT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, 3)));
        EXPECT_FALSE(Mese(n, 3).Comunicazioni.contains(QString::fromUtf8(caso.nota)))
            << Mese(n, 3).Comunicazioni.toStdString();
        EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_CessazioniContratti WHERE Contratto_Num = ?"), {n}),
                  0);
    }
}

// "Licenzia" asks, before any lock, whether the notice was worked or is paid in lieu. Live-in BS,
// 54 hours a week, hired 1 October 2024, dismissed on Friday 21 November 2025: 15 days of notice
// (less than five years at 25 hours or more a week). Paid, the month carries INDPRE 15 days on top
// of the days worked: ORD and the hours charged are those of the notice worked. The undo takes the
// indemnity away with the dismissal. Hired on Monday 3 November, in the trial period, the same
// dismissal owes no notice: the clerk is told so and asked nothing.
TEST_P(TKVTCedolinoComandiTest, ADismissalAsksWhetherTheNoticeIsPaidInLieu)
{
    const QDate novembre(2025, 11, 1);
    const QDate licenziamento(2025, 11, 21);
    const QString domanda = QStringLiteral(
        "Il licenziamento del 21/11/2025 comporta un preavviso di 15 giorni di calendario.\r\n\r\nIl preavviso è "
        "pagato con l'indennità sostitutiva?\r\n\r\nSì: l'indennità sostitutiva del preavviso (15 giorni) è pagata "
        "nel cedolino di Novembre 2025.\r\nNo: il preavviso è stato lavorato.");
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
        interazione.Risposte = {true, pagato};
        SKVTDatiContratto contratto = Revisione(n, novembre);
        TKVTCedolinoComandi comandi;
        ASSERT_TRUE(comandi.Licenzia(contratto, Mese(n, 11)));
        // The cause first (Yes: a dismissal), then the notice.
        ASSERT_EQ(interazione.Domande.size(), 2);
        EXPECT_TRUE(interazione.Domande[0].startsWith(
            QStringLiteral("Il rapporto di lavoro termina il 21/11/2025 per licenziamento?")));
        EXPECT_EQ(interazione.Domande[1], domanda);
        EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
        EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND Data = ? AND "
                                        "MovimentiTipi_Codice = 'INDPRE'"),
                         {n, licenziamento}),
                  pagato ? 1 : 0);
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
        }
    }
    EXPECT_DOUBLE_EQ(mesi[1].ord, mesi[0].ord);
    EXPECT_DOUBLE_EQ(mesi[1].ore, mesi[0].ore);
    EXPECT_DOUBLE_EQ(mesi[1].indpre, 15);

    // In the trial period: told, not asked, nothing paid.
    const QString n = Registra(kvt_calcolo::NelMese(Badante(), novembre, QDate(2025, 11, 3), QDate()));
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    interazione.Domande.clear();
    interazione.Messaggi.clear();
    interazione.RisposteInput = {QStringLiteral("21/11/2025")};
    interazione.Risposte = {true};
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

// "Annulla" in the progress window of the days the dismissal removes cancels the whole dismissal:
// nothing is written, and the user is told once the month locks are free again (the box was
// shown inside the unit of work, holding them).
TEST_P(TKVTCedolinoComandiTest, CancellingTheDismissalsDayRowsCancelsTheDismissal)
{
    const QString n = Registra(Badante());
    Emetti(n, 3);
    ASSERT_FALSE(HasFatalFailure());
    const QStringList prima = Archivio(n);
    TKVTCedolinoComandi comandi;
    SKVTDatiContratto contratto = Revisione(n, QDate(2025, 3, 1));
    interazione.AnnullaAlPasso = 2;
    EXPECT_FALSE(comandi.RegistraLicenziamento(contratto, Mese(n, 3), QDate(2025, 3, 10)));
    interazione.AnnullaAlPasso = -1;
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Operazione annullata: il licenziamento non è stato "
                                                               "registrato e nessun dato è stato modificato.")});
    EXPECT_EQ(Archivio(n), prima);
    EXPECT_FALSE(contratto.DataLic > contratto.DataAss);
}

// The undo works only from the dismissal's month, and only for a dismissed contract; elsewhere
// it says why and changes nothing.
TEST_P(TKVTCedolinoComandiTest, UndoIsRefusedOutsideTheDismissalMonth)
{
    const QString n = Registra(Badante());
    Emetti(n, 3);
    ASSERT_FALSE(HasFatalFailure());
    TKVTCedolinoComandi comandi;
    SKVTDatiContratto contratto = Revisione(n, QDate(2025, 3, 1));
    EXPECT_FALSE(comandi.AnnullaLicenziamento(contratto, Mese(n, 3)));
    EXPECT_EQ(interazione.Messaggi.last(), QStringLiteral("ERRORE: il dipendente non risulta licenziato: non c'è "
                                                          "nessun licenziamento da annullare."));
    ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, 3), QDate(2025, 3, 12)));
    // April, after the dismissal, is no month of the contract any more (it was issued here before).
    const QStringList prima = Archivio(n);
    for (int mese : {2})
    {
        SCOPED_TRACE(mese);
        EXPECT_FALSE(comandi.AnnullaLicenziamento(contratto, Mese(n, mese)));
        EXPECT_EQ(interazione.Messaggi.last(),
                  QStringLiteral("ERRORE: il licenziamento del 12/03/2025 si annulla dal cedolino di Marzo 2025, il "
                                 "mese del licenziamento: selezionare quel cedolino e ripetere l'operazione. Nessun "
                                 "dato è stato modificato."));
        EXPECT_EQ(interazione.TipiMessaggi.last(), TKVTTipoMessaggio::Errore);
        EXPECT_EQ(Archivio(n), prima);
        EXPECT_EQ(contratto.DataLic, QDate(2025, 3, 12));
    }
    EXPECT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, 3)));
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
         "esempio 11/11/1988 oppure 11111988.\r\n\r\nIl licenziamento non è stato registrato."},
        {"no real date", {QStringLiteral("31/02/2025")},
         "Data non valida: \"31/02/2025\".\r\n\r\nScrivere la data come gg/mm/aaaa, con o senza le barre: per "
         "esempio 11/11/1988 oppure 11111988.\r\n\r\nIl licenziamento non è stato registrato."},
        {"the missing date", {QStringLiteral("01/01/1900")},
         "Data non valida: \"01/01/1900\".\r\n\r\nScrivere la data come gg/mm/aaaa, con o senza le barre: per "
         "esempio 11/11/1988 oppure 11111988.\r\n\r\nIl licenziamento non è stato registrato."},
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
        QStringLiteral("Inserire la data di licenziamento del dipendente nel formato GG/MM/AAAA.")));

    // A contract already dismissed is not dismissed again.
    SKVTDatiContratto contratto = Revisione(n, QDate(2025, 2, 1));
    ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, 2), QDate(2025, 2, 20)));
    const QStringList licenziato = Archivio(n);
    EXPECT_FALSE(comandi.RegistraLicenziamento(contratto, Mese(n, 2), QDate(2025, 2, 25)));
    EXPECT_EQ(interazione.Messaggi.last(), QStringLiteral("ERRORE: il dipendente risulta già licenziato il 20/02/2025: "
                                                          "annullare prima quel licenziamento."));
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
    // In the newest month, or after it, the dismissal is recorded.
    EXPECT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, 3), QDate(2025, 3, 20)));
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
    const bool pg = GetParam() == KVTBackend::PostgreSQL;
    ASSERT_TRUE(TKVTDatabase().EseguiComando(
        pg ? QStringLiteral("CREATE FUNCTION kvt_rifiuta_log() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'riga "
                            "rifiutata'; END $$ LANGUAGE plpgsql; CREATE TRIGGER kvt_rifiuto_log BEFORE INSERT ON "
                            "tb_Log FOR EACH ROW EXECUTE FUNCTION kvt_rifiuta_log()")
           : QStringLiteral("CREATE TRIGGER kvt_rifiuto_log BEFORE INSERT ON tb_Log BEGIN SELECT RAISE(ABORT, 'riga "
                            "rifiutata'); END")));
    QFile::remove(KVTFileLogSistema());
    const QStringList primaNelDatabase = inTbLog();
    esegui();
    EXPECT_EQ(nelFile(), attese);
    EXPECT_EQ(inTbLog(), primaNelDatabase);
    EXPECT_TRUE(KVTScriviLogInSospeso());
}

KVT_SU_ENTRAMBI(TKVTCedolinoComandiTest);
