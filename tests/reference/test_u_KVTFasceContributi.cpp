#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTFasceContributi.h"

#include <cmath>

namespace
{
const QString kInd = QStringLiteral("TEMPO INDETERMINATO");
const QString kDet = QStringLiteral("TEMPO DETERMINATO");

SKVTFasceContributi Fascia(const QDate& inizio, bool cuaf, const QString& tipo, int fasciaOre, double da, double a)
{
    SKVTFasceContributi f = InizializzaFasceContributi();
    f.DataInizioVal = inizio;
    f.CUAF = cuaf;
    f.TipoAssunzione = tipo;
    f.FasceOreSettContributi_ID = fasciaOre;
    f.RetOraDa = da;
    f.RetOraA = a;
    f.ContrDip = 0.4;
    f.ContrDat = 1.3;
    return f;
}

QStringList Log(int livello)
{
    return KVTRigheLog(QStringLiteral("TKVTFasceContributi"), livello);
}

/// The ends of the bands of a criterion that start on a date (distinct values).
QList<QDate> Fini(bool cuaf, const QString& tipo, const QDate& inizio)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT DISTINCT DataFineVal FROM vw_FasceContributi WHERE Cuaf = ? AND TipoAssunzione = ? "
                           "AND DataInizioVal = ?"),
            {cuaf, tipo, inizio});
    QList<QDate> fini;
    for (db.First(); !db.Eof(); db.Next())
        fini.append(db.FieldByName(QStringLiteral("DataFineVal")).AsDate());
    return fini;
}

/// The band of a contract: weekly-hours band by the hours, then pay band by the effective
/// hourly pay; lower bounds excluded, upper bounds included, 0 = no upper bound.
SKVTFasceContributi FasciaPer(const QList<SKVTFasceContributi>& fasce, double ore, double paga)
{
    for (const SKVTFasceContributi& f : fasce)
    {
        const bool oreOk = (ore > f.Ore_Da || f.Ore_Da == 0) && (f.Ore_A == 0 || ore <= f.Ore_A);
        const bool pagaOk = (paga > f.RetOraDa || f.RetOraDa == 0) && (f.RetOraA == 0 || paga <= f.RetOraA);
        if (oreOk && pagaOk)
            return f;
    }
    return InizializzaFasceContributi();
}
} // namespace

using TKVTFasceContributiTest = KVTTestAmministratore;

TEST_P(TKVTFasceContributiTest, ChainWalk)
{
    struct Caso
    {
        const char* nome;
        QList<QPair<double, double>> fasce;
        bool chiusa;
        double prossimo;
    };
    const QList<Caso> casi = {
        {"no band", {}, false, 0},
        {"closed", {{0, 7.88}, {7.88, 9.59}, {9.59, 0}}, true, 0},
        {"open at the top", {{0, 7.88}, {7.88, 9.59}}, false, 9.59},
        {"gap", {{0, 7.88}, {9.59, 0}}, false, 7.88},
        {"overlap", {{0, 7.88}, {5, 0}}, false, 7.88},
        {"first band not at 0", {{5, 10}, {10, 0}}, false, 0},
        {"band after the open-ended one", {{0, 0}, {5, 10}}, false, 0},
        {"single band for any pay", {{0, 0}}, true, 0},
    };
    int anno = 2030;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const QDate inizio(anno++, 1, 1);
        {
            TKVTFasceContributi t;
            for (const auto& [da, a] : c.fasce)
                ASSERT_TRUE(t.InserisciFascia(Fascia(inizio, true, kInd, 1, da, a)));
        }
        TKVTFasceContributi t;
        double prossimo = -5;
        EXPECT_EQ(t.Fasce(inizio, true, kInd, 1, prossimo), c.chiusa);
        EXPECT_DOUBLE_EQ(prossimo, c.prossimo);
        // The chain of another criterion is not touched.
        EXPECT_FALSE(t.Fasce(inizio, false, kInd, 1, prossimo));
    }
}

TEST_P(TKVTFasceContributiTest, CompletenessAndRemoval)
{
    const QDate inizio(2030, 1, 1);
    TKVTFasceContributi().InserisciFascia(Fascia(inizio, true, kDet, 1, 0, 7.88));
    TKVTFasceContributi().InserisciFascia(Fascia(inizio, true, kDet, 1, 7.88, 9.59));
    TKVTFasceContributi().InserisciFascia(Fascia(inizio, true, kDet, 1, 9.59, 0));
    EXPECT_FALSE(TKVTFasceContributi().TabellaCompleta(inizio, true, kDet)); // over 24 hours still missing
    TKVTFasceContributi().InserisciFascia(Fascia(inizio, true, kDet, 2, 0, 0));
    EXPECT_TRUE(TKVTFasceContributi().TabellaCompleta(inizio, true, kDet));
    EXPECT_FALSE(TKVTFasceContributi().TabellaCompleta(inizio, false, kDet));
    EXPECT_FALSE(TKVTFasceContributi().TabellaCompleta(inizio, true, kInd));

    // Removing 7.88 - 9.59 removes the band above it too.
    EXPECT_EQ(TKVTFasceContributi().RimuoviFascia(Fascia(inizio, true, kDet, 1, 7.88, 9.59)), 0);
    double prossimo = 0;
    EXPECT_FALSE(TKVTFasceContributi().Fasce(inizio, true, kDet, 1, prossimo));
    EXPECT_DOUBLE_EQ(prossimo, 7.88);
    EXPECT_TRUE(Log(1).contains(
        QStringLiteral("FASCE CONTRIBUTI: Rimozione fascia - Data: 01/01/2030 Da euro 7,88 a euro 9,59 CUAF Sì")));

    // Nothing to remove: reported as a failure.
    EXPECT_EQ(TKVTFasceContributi().RimuoviFascia(Fascia(inizio, true, kDet, 1, 7.88, 9.59)), 1);
    EXPECT_EQ(Log(99), QStringList{QStringLiteral(
                           "FASCE CONTRIBUTI: Rimozione fascia - Data: 01/01/2030 Da euro 7,88 a euro 9,59 CUAF Sì")});

    EXPECT_EQ(
        Log(1).first(),
        QStringLiteral(
            "FASCE CONTRIBUTI: Nuova fascia - Data: 01/01/2030 Da euro 0,00 a euro 7,88 CUAF Sì TEMPO DETERMINATO"));
    EXPECT_TRUE(Log(1).contains(QStringLiteral(
        "FASCE CONTRIBUTI: Nuova fascia - Data: 01/01/2030 Da euro 7,88 a euro 9,59 CUAF Sì TEMPO DETERMINATO")));
}

// A new revision ends the earlier bands of its own criterion only.
TEST_P(TKVTFasceContributiTest, RevisionChainPerCuafAndHiringType)
{
    const QDate y2026(2026, 1, 1), y2027(2027, 1, 1);
    ASSERT_TRUE(TKVTFasceContributi().InserisciFascia(Fascia(y2027, true, kDet, 1, 0, 9.70)));
    EXPECT_EQ(Fini(true, kDet, y2026), QList<QDate>{y2027});
    EXPECT_EQ(Fini(true, kInd, y2026), QList<QDate>{QDate()});
    EXPECT_EQ(Fini(false, kDet, y2026), QList<QDate>{QDate()});
    EXPECT_EQ(Fini(true, kDet, QDate(2025, 1, 1)), QList<QDate>{y2026});

    int n = 0;
    EXPECT_EQ(TKVTFasceContributi().FasceEsplose(true, QDate(2027, 3, 1), kInd, n).size(), 4); // 2026 still valid
    EXPECT_EQ(TKVTFasceContributi().FasceEsplose(true, QDate(2027, 3, 1), kDet, n).size(), 1);

    EXPECT_EQ(TKVTFasceContributi().RimuoviFascia(Fascia(y2027, true, kDet, 1, 0, 9.70)), 0);
    EXPECT_EQ(Fini(true, kDet, y2026), QList<QDate>{QDate()});
    EXPECT_EQ(TKVTFasceContributi().DateValidita(true, kDet), QStringLiteral("01/01/2024\r\n01/01/2025\r\n01/01/2026"));
}

// The loaded 2025 INPS table: a worker on 20 hours a week paid 10 euro an hour falls into
// band 2 (over 9,48 up to 11,54): 1,89 an hour with CUAF, of which 0,48 the worker's.
TEST_P(TKVTFasceContributiTest, LoadedTablesGiveThePublishedContribution)
{
    TKVTFasceContributi t;
    int n = 0;
    const QList<SKVTFasceOreSett> ore = t.FasceOreSett(QDate(2025, 6, 15), n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(ore[0].Descrizione, QStringLiteral("FINO A 24 ORE SETTIMANALI"));
    EXPECT_TRUE(ore[0].FasceMultiple);
    EXPECT_FALSE(ore[1].FasceMultiple);

    struct Caso
    {
        bool cuaf;
        const QString& tipo;
        int anno;
        double oreSett;
        double paga;
        double totale; // published contribution per hour
        double lavoratore;
    };
    const Caso casi[] = {
        {true, kInd, 2025, 20, 10.00, 1.89, 0.48},
        {true, kInd, 2025, 20, 9.48, 1.68, 0.42}, // the upper bound belongs to its band
        {true, kInd, 2025, 20, 9.49, 1.89, 0.48},
        {true, kInd, 2025, 24, 12.00, 2.30, 0.58},
        {true, kInd, 2025, 25, 12.00, 1.22, 0.31}, // over 24 hours: one amount whatever the pay
        {false, kInd, 2025, 20, 10.00, 1.90, 0.48},
        {true, kDet, 2025, 20, 10.00, 2.03, 0.48},
        {false, kDet, 2025, 30, 8.00, 1.31, 0.31},
        {true, kInd, 2024, 20, 9.40, 1.66, 0.42},
        {true, kDet, 2026, 20, 11.70, 2.05, 0.48},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(
            QStringLiteral("%1 %2 %3 h %4 euro").arg(c.cuaf).arg(c.tipo).arg(c.oreSett).arg(c.paga).toStdString());
        const QList<SKVTFasceContributi> fasce = t.FasceEsplose(c.cuaf, QDate(c.anno, 6, 15), c.tipo, n);
        ASSERT_EQ(n, 4);
        const SKVTFasceContributi f = FasciaPer(fasce, c.oreSett, c.paga);
        ASSERT_NE(f.ID_FasceContributi, -1);
        EXPECT_NEAR(f.ContrDip + f.ContrDat, c.totale, 1e-9);
        EXPECT_NEAR(f.ContrDip, c.lavoratore, 1e-9);
        EXPECT_EQ(f.DataInizioVal, QDate(c.anno, 1, 1));
    }
    // 20 hours a week in band 2: 37,80 euro a week, 9,60 of them withheld from the worker.
    const SKVTFasceContributi f = FasciaPer(t.FasceEsplose(true, QDate(2025, 6, 15), kInd, n), 20, 10.0);
    EXPECT_NEAR(std::round(20 * (f.ContrDip + f.ContrDat) * 100) / 100, 37.80, 1e-9);
    EXPECT_NEAR(std::round(20 * f.ContrDip * 100) / 100, 9.60, 1e-9);

    for (const QString& tipo : {kInd, kDet})
        for (bool cuaf : {true, false})
            for (int anno : {2024, 2025, 2026})
            {
                SCOPED_TRACE(anno);
                EXPECT_TRUE(t.TabellaCompleta(QDate(anno, 1, 1), cuaf, tipo));
            }
}

KVT_SU_ENTRAMBI(TKVTFasceContributiTest);

// Only an administrator changes the bands; the refusal is logged and nothing changes.
TEST_P(TKVTFasceContributiTest, OnlyAnAdministratorChangesTheBands)
{
    const QDate inizio(2030, 1, 1);
    ASSERT_TRUE(TKVTFasceContributi().InserisciFascia(Fascia(inizio, true, kDet, 1, 0, 7.88)));
    for (const int livello : {10, 20, -1})
    {
        SCOPED_TRACE(livello);
        KVTAccedi(livello);
        EXPECT_FALSE(TKVTFasceContributi().InserisciFascia(Fascia(inizio, true, kDet, 1, 7.88, 0)));
        EXPECT_EQ(TKVTFasceContributi().RimuoviFascia(Fascia(inizio, true, kDet, 1, 0, 7.88)), 1);
        EXPECT_EQ(Log(99).mid(Log(99).size() - 2),
                  QStringList(2, QStringLiteral("ERRORE - FASCE CONTRIBUTI: Operazione non consentita all'utente "
                                                "TEST%1")
                                     .arg(livello)));
    }
    int n = 0;
    const QList<SKVTFasceContributi> fasce = TKVTFasceContributi().FasceEsplose(true, inizio, kDet, n);
    ASSERT_EQ(n, 1);
    EXPECT_DOUBLE_EQ(fasce[0].RetOraA, 7.88);
}
