#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "u_KVTContatoriDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTImporti.h"
#include "u_KVTMesiBloccati.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <latch>
#include <thread>

// The run of a month as a whole: computed twice it gives the same month, a failing step leaves it as
// it was, refusals, and two workstations computing the same month.
// The rates, the contracts and how figures are compared: kvt_test_calcolo.h.

using namespace kvt_calcolo;

// Computing a month twice leaves exactly what computing it once left: lines, accruals, movements
// and forced quantities. With holidays paid with the monthly pay (FerieCompreso) the month's
// balance is forced before the pay steps, so the superminimum spreads over the same holiday days in
// the first run as in the second: 100 / 26 x (26 + 2.17) in March, after February paid its 2.17.
TEST_P(TKVTCalcoloTest, ComputingAMonthTwiceGivesTheSameMonth)
{
    struct Caso
    {
        const char* nome;
        bool ferieCompreso;
        const char* livello;
        bool licenziato;
    };
    const Caso casi[] = {
        {"live-in, monthly pay", false, "ABS", false},
        {"holidays paid monthly, superminimum", true, "ABS", false},
        {"function allowance", false, "AD", false},
        {"dismissal month", false, "ABS", true},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = Badante();
        base.Livello_Cod = QString::fromLatin1(caso.livello);
        base.FerieCompreso = caso.ferieCompreso;
        base.Superminimo = 100;
        if (caso.licenziato)
            base.DataLic = QDate(2025, 3, 20);
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        for (int mese : {2, 3})
        {
            EmettiMese(c, mese, 2025);
            Elabora(c, mese, 2025);
        }
        const QStringList primo = Stato(n);
        Elabora(c, 3, 2025);
        EXPECT_EQ(Stato(n), primo);
        if (caso.ferieCompreso)
        {
            EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("FER")).Riferimento, 2.17, 1e-12);
            // 100 / 26 x 28.17 = 108.346154, paid to the cent.
            EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("_SUPERMINIMO")).Competenze,
                             KVTImportoMostrato(100.0 / 26 * (26 + 2.17)));
        }
    }
}

// A failure in any step leaves the month exactly as it was before the run: its lines, accrual
// movements and forced quantities. Each case breaks one write of a step (the database refuses it)
// after a first successful computation, adds 2 hours of overtime so that a run would change the
// month, and computes again.
TEST_P(TKVTCalcoloTest, AFailingStepLeavesTheMonthAsItWas)
{
    struct Caso
    {
        const char* passo;
        const char* tabella; // empty: the sickness-fund view is dropped
        const char* colonna;
        const char* valore;
    };
    const Caso casi[] = {
        {"retribuzione", "tb_Elaborato", "Voce", "ORD"},
        {"contributi", "tb_Elaborato", "Voce", "_CONTRIBUTI"}, // a later step's line among those stored together
        {"accantonamenti_ferie", "tb_Movimenti", "MovimentiTipi_Codice", "_FER"},
        {"accantonamenti", "tb_MovimentiForzature", "MovimentiTipi_Codice", "TREDICESIMA"},
        {"cassa_malattia", "", "", ""},
    };
    const bool pg = GetParam() == KVTBackend::PostgreSQL;
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.passo);
        SKVTDatiContratto base = Badante();
        base.TredicesimaCompreso = true; // a forced payout every month
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        EmettiMese(c, 2, 2025);
        EmettiMese(c, 3, 2025);
        Elabora(c, 3, 2025);
        Aggiungi(c, QDate(2025, 3, 13), QStringLiteral("STR25"), 120);
        const QStringList prima = Stato(n);

        QStringList guasto;
        QStringList riparazione;
        const QString tabella = QString::fromLatin1(caso.tabella);
        if (tabella.isEmpty())
        {
            guasto = {QStringLiteral("DROP VIEW vw_Stampa_Cassa_Malattia"),
                      QStringLiteral("DROP VIEW vw_MovimentiCassaMalattia")};
        }
        else if (pg)
        {
            guasto = {QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT ck_guasto CHECK (%2 <> '%3') NOT VALID")
                          .arg(tabella, QLatin1String(caso.colonna), QLatin1String(caso.valore))};
            riparazione = {QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT ck_guasto").arg(tabella)};
        }
        else
        {
            for (const char* evento : {"INSERT", "UPDATE"})
                guasto.append(
                    QStringLiteral("CREATE TRIGGER guasto_%1 BEFORE %1 ON %2 WHEN NEW.%3 = '%4' BEGIN "
                                   "SELECT RAISE(ABORT, 'guasto'); END")
                        .arg(QLatin1String(evento), tabella, QLatin1String(caso.colonna), QLatin1String(caso.valore)));
            riparazione = {QStringLiteral("DROP TRIGGER guasto_INSERT"), QStringLiteral("DROP TRIGGER guasto_UPDATE")};
        }
        for (const QString& sql : guasto)
            ASSERT_TRUE(TKVTDatabase().Query(sql, 1));

        QString errore;
        EXPECT_FALSE(TKVTCalcolo::ElaboraMese(c, 3, 2025, &errore));
        EXPECT_TRUE(errore.startsWith(
            QStringLiteral("Passo \"%1\", contratto %2, mese 03/2025: ").arg(QLatin1String(caso.passo), n)))
            << errore.toStdString();
        EXPECT_EQ(Stato(n), prima);
        const QStringList log = KVTRigheLog(QStringLiteral("TKVTCalcolo"), 99);
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(
            log.last().startsWith(QStringLiteral("ERRORE - CEDOLINO %1: Elaborazione 03/2025 - %2").arg(n, errore)))
            << log.last().toStdString();

        for (const QString& sql : riparazione)
            ASSERT_TRUE(TKVTDatabase().Query(sql, 1));
        if (tabella.isEmpty())
            break; // the view stays dropped: the last case
        // Repaired, the same run changes the month: the failed one would have too.
        Elabora(c, 3, 2025);
        EXPECT_NE(Stato(n), prima);
        EXPECT_EQ(Voci(n, 3, 2025, QStringLiteral("STR25")).size(), 1);
    }
}

// A contract without weekly hours would divide by zero: the month is refused with an ERRORE line,
// and nothing is stored (no infinite or NaN amount ever reaches a line or an accrual).
TEST_P(TKVTCalcoloTest, NoWeeklyHoursRefusesTheMonth)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        const char* codice;
        const char* passo;
        const char* causa;
    };
    const Caso casi[] = {
        {"monthly pay with overtime", 0, "STR25", "retribuzione", "ore settimanali"},
        {"hourly pay", 1, "ORD", "accantonamenti_ferie", "ore giornaliere"},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = Contratto(QString::fromLatin1(caso.metodo == 0 ? "ABS" : "CB"), caso.metodo, {}, 0,
                                           QDate(2025, 1, 1), QDate(2024, 10, 1));
        const SKVTDatiContratto c = Registra(base);
        ASSERT_EQ(c.OreSett, 0);
        const QString n = c.NumContratto;
        EmettiMese(c, 3, 2025);
        Aggiungi(c, QDate(2025, 3, 12), QString::fromLatin1(caso.codice), 240);
        QString errore;
        EXPECT_FALSE(TKVTCalcolo::ElaboraMese(c, 3, 2025, &errore));
        EXPECT_TRUE(errore.startsWith(QStringLiteral("Passo \"%1\"").arg(QLatin1String(caso.passo))))
            << errore.toStdString();
        EXPECT_TRUE(errore.contains(QLatin1String(caso.causa))) << errore.toStdString();
        EXPECT_TRUE(Righe(n, 3, 2025).isEmpty());
        EXPECT_TRUE(std::isnan(Accantonamento(n, QStringLiteral("_FER"), 3, 2025).Quantita));
        EXPECT_TRUE(
            KVTRigheLog(QStringLiteral("TKVTCalcolo"), 99).last().startsWith(QStringLiteral("ERRORE - CEDOLINO ") + n));
    }
}

// Computing payslips changes them: a read-only viewer, or nobody logged in, is refused before
// anything runs.
TEST_P(TKVTCalcoloTest, OnlyOperatorsCompute)
{
    const SKVTDatiContratto c = Registra(Badante());
    EmettiMese(c, 3, 2025);
    const QStringList prima = Stato(c.NumContratto);
    for (int livello : {20, -1})
    {
        SCOPED_TRACE(livello);
        KVTAccedi(livello);
        if (livello < 0)
            UtenteCorrente = InizializzaUtente(); // logged out
        QString errore;
        EXPECT_FALSE(TKVTCalcolo::ElaboraMese(c, 3, 2025, &errore));
        EXPECT_TRUE(errore.startsWith(QStringLiteral("Operazione non consentita"))) << errore.toStdString();
        EXPECT_EQ(Stato(c.NumContratto), prima);
    }
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTCalcolo"), 99).last(),
              QStringLiteral("ERRORE - CEDOLINO %1: Operazione non consentita all'utente Guest").arg(c.NumContratto));
    KVTAccedi(10);
    Elabora(c, 3, 2025);
}

KVT_SU_ENTRAMBI(TKVTCalcoloTest);

// Two workstations computing the same month at the same moment: the second waits for the first
// (a lock of the contract month), then rewrites the month; the month ends with one set of lines
// and one row of each accrual, as after one run. Several rounds, each started together.
class TKVTCalcoloConcorrenzaTest : public KVTTestAmministratore
{
};

TEST_P(TKVTCalcoloConcorrenzaTest, TwoWorkstationsComputeTheSameMonth)
{
    const SKVTDatiContratto c = Registra(Badante());
    const QString n = c.NumContratto;
    EmettiMese(c, 2, 2025);
    EmettiMese(c, 3, 2025);
    Elabora(c, 3, 2025);
    const QStringList unaVolta = Stato(n);
    for (int giro = 0; giro < 5; ++giro)
    {
        SCOPED_TRACE(giro);
        std::latch partenza(2);
        std::atomic<int> riusciti = 0;
        const auto postazione = [&]
        {
            partenza.arrive_and_wait();
            if (TKVTCalcolo::ElaboraMese(c, 3, 2025))
                ++riusciti;
            KVTChiudiConnessioni();
        };
        std::thread a(postazione);
        std::thread b(postazione);
        a.join();
        b.join();
        EXPECT_EQ(riusciti, 2);
        EXPECT_EQ(Stato(n), unaVolta);
    }
}

// A unit of work asks the server for a contract month's lock once: the batch run, the issue and
// the computation of one month each want it, and the lock is the unit's until it ends. A savepoint
// undone makes the unit ask again; another workstation finds the lock taken until the unit ends.
TEST_P(TKVTCalcoloConcorrenzaTest, AUnitOfWorkAsksForAMonthsLockOnce)
{
    const QString n = Registra(Badante()).NumContratto;
    const auto istruzioni = [](const std::function<void()>& azione)
    {
        const qint64 prima = KVTContatoriDatabase().Istruzioni;
        azione();
        return KVTContatoriDatabase().Istruzioni - prima;
    };
    const auto blocca = [&](int mese) { return [&n, mese] { TKVTMesiBloccati::BloccaMese(n, QDate(2025, mese, 1)); }; };
    const auto libero = [&](int mese)
    {
        bool risposta = false;
        std::thread altraPostazione(
            [&]
            {
                TKVTDatabase db;
                db.Apri(QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext(?), ?)"),
                        {n, TKVTBlocchi::NumeroMese(QDate(2025, mese, 1))});
                risposta = db.Fields(0).AsBoolean();
                KVTChiudiConnessioni();
            });
        altraPostazione.join();
        return risposta;
    };
    {
        TKVTTransazione unita;
        EXPECT_EQ(istruzioni(blocca(3)), 1);
        EXPECT_EQ(istruzioni(blocca(3)), 0);
        EXPECT_EQ(istruzioni(blocca(4)), 1); // another month, another lock
        EXPECT_FALSE(libero(3));
        {
            TKVTPuntoRipristino punto; // undone when it goes
        }
        EXPECT_EQ(istruzioni(blocca(3)), 1);
        EXPECT_FALSE(libero(3));
        unita.Commit();
    }
    EXPECT_TRUE(libero(3));
    EXPECT_TRUE(libero(4));
    // A new unit asks again.
    TKVTTransazione unita;
    EXPECT_EQ(istruzioni(blocca(3)), 1);
    EXPECT_FALSE(libero(3));
}

INSTANTIATE_TEST_SUITE_P(Backend, TKVTCalcoloConcorrenzaTest, ::testing::Values(KVTBackend::PostgreSQL),
                         KVTNomeBackend);
