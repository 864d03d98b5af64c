#include "U_kvtoraridilavoro.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"

namespace
{
SKVTOrariDiLavoro Fascia(int giorno, int da, int a, const QString& numero = QString(), const QDate& versione = QDate())
{
    SKVTOrariDiLavoro f = InizializzaOrariDiLavoro();
    f.NumGiornoSet = giorno;
    f.OraDa = da;
    f.OraA = a;
    f.NumOre = a - da;
    f.Contratti_NumContratto = numero;
    if (versione.isValid())
        f.DataInizioVal = versione;
    return f;
}

QString Testo(const QList<SKVTOrariDiLavoro>& fasce)
{
    QStringList t;
    for (const SKVTOrariDiLavoro& f : fasce)
        t.append(QStringLiteral("%1:%2-%3").arg(f.NumGiornoSet).arg(f.OraDa).arg(f.OraA));
    return t.join(u' ');
}

const QString kNum = QStringLiteral("00042");
const QDate kMarzo(2030, 3, 1);
const QDate kAprile(2030, 4, 1);
} // namespace

// Bounds of a slot and the overlap check of the timetable in memory: slots that only touch
// conflict, a slot that contains another conflicts, the midnight that ends a day is 1440.
TEST(TKVTOrariDiLavoroMemoria, ValidityAndOverlapInMemory)
{
    TKVTOrariDiLavoro o;
    struct Caso
    {
        const char* nome;
        SKVTOrariDiLavoro fascia;
        bool valida;
        bool compatibile; // with Monday 08:00-12:00 and Monday 14:00-18:00
    };
    const Caso casi[] = {
        {"touches both", Fascia(1, 720, 840), true, false},
        {"between them", Fascia(1, 721, 839), true, true},
        {"contains the morning", Fascia(1, 420, 780), true, false},
        {"inside the morning", Fascia(1, 540, 600), true, false},
        {"same hours on Tuesday", Fascia(2, 480, 720), true, true},
        {"evening to midnight", Fascia(1, 1200, 1440), true, true},
        {"whole day on Sunday", Fascia(7, 0, 1440), true, true},
        {"zero length", Fascia(3, 540, 540), true, true},
        {"across midnight", Fascia(3, 1320, 360), false, false},
        {"past midnight", Fascia(3, 1320, 1441), false, false},
        {"negative start", Fascia(3, -1, 60), false, false},
        {"weekday 0", Fascia(0, 480, 720), true, true},
        {"weekday 8", Fascia(8, 480, 720), false, false},
    };
    const QList<SKVTOrariDiLavoro> lunedi = {Fascia(1, 480, 720), Fascia(1, 840, 1080)};
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(o.FasciaValida(c.fascia), c.valida);
        EXPECT_EQ(o.FasciaCompatibile(c.fascia, lunedi, 2), c.compatibile);
    }
    // Only the first `conteggio` slots count.
    EXPECT_TRUE(o.FasciaCompatibile(Fascia(1, 900, 960), lunedi, 1));
}

TEST(TKVTOrariDiLavoroMemoria, SortAddRemoveAndCounts)
{
    TKVTOrariDiLavoro o;
    int n = 0;
    QList<SKVTOrariDiLavoro> fasce;
    for (const SKVTOrariDiLavoro& f :
         {Fascia(3, 840, 900), Fascia(1, 840, 1080), Fascia(3, 480, 570), Fascia(1, 480, 720), Fascia(0, 60, 90)})
        fasce = o.AggiungiFascia(f, fasce, n);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(Testo(fasce), QStringLiteral("0:60-90 1:480-720 1:840-1080 3:480-570 3:840-900"));
    EXPECT_EQ(o.GiorniLavorativi(fasce, n), 2); // weekday 0 is no working day
    EXPECT_EQ(o.MinutiSettimanali(fasce, n), 30 + 240 + 240 + 90 + 60);

    fasce = o.EliminaFascia(1, 480, fasce, n);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(Testo(fasce), QStringLiteral("0:60-90 1:840-1080 3:480-570 3:840-900"));
    fasce = o.EliminaFascia(5, 480, fasce, n);
    EXPECT_EQ(n, 4);

    // Five slots of 08:00-09:30: 450 minutes are 7.5 hours, the half hour kept (not 7). Four of
    // them are 360 minutes, 6 whole hours.
    QList<SKVTOrariDiLavoro> mattine;
    for (int g = 1; g <= 5; ++g)
        mattine.append(Fascia(g, 480, 570));
    EXPECT_EQ(o.MinutiSettimanali(mattine, 5), 450);
    EXPECT_DOUBLE_EQ(o.OreSettimanali(mattine, 5), 7.5);
    EXPECT_DOUBLE_EQ(o.OreSettimanali(mattine, 4), 6.0);
    EXPECT_FALSE(TKVTOrariDiLavoro::GiornoLavorato(mattine, 5, QDate(2030, 3, 3))); // a Sunday
    EXPECT_TRUE(TKVTOrariDiLavoro::GiornoLavorato(mattine, 5, QDate(2030, 3, 4)));  // a Monday
    mattine.append(Fascia(7, 600, 660));
    EXPECT_TRUE(TKVTOrariDiLavoro::GiornoLavorato(mattine, 6, QDate(2030, 3, 3)));
    EXPECT_FALSE(TKVTOrariDiLavoro::GiornoLavorato(mattine, 5, QDate(2030, 3, 3)));
}

class TKVTOrariDiLavoroTest : public KVTTestAmministratore
{
};

// The stored-row check looks at the two ends of the new slot within one version only.
TEST_P(TKVTOrariDiLavoroTest, InsertChecksStoredSlotsOfTheSameVersion)
{
    TKVTOrariDiLavoro o;
    ASSERT_TRUE(o.InserisciFascia(Fascia(1, 480, 720, kNum, kMarzo)));
    struct Caso
    {
        const char* nome;
        SKVTOrariDiLavoro fascia;
        bool inserita;
    };
    const Caso casi[] = {
        {"start on the stored end", Fascia(1, 720, 840, kNum, kMarzo), false},
        {"one minute later", Fascia(1, 721, 840, kNum, kMarzo), true},
        {"contains a stored slot", Fascia(1, 400, 1000, kNum, kMarzo), true},
        {"same slot, next version", Fascia(1, 480, 720, kNum, kAprile), true},
        {"same slot, other contract", Fascia(1, 480, 720, QStringLiteral("00043"), kMarzo), true},
        {"invalid", Fascia(2, 1320, 360, kNum, kMarzo), false},
        {"evening to midnight", Fascia(2, 1200, 1440, kNum, kMarzo), true},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(o.InserisciFascia(c.fascia), c.inserita);
    }
    int n = 0;
    const QList<SKVTOrariDiLavoro> marzo = o.CaricaOrario(kMarzo, kNum, n);
    EXPECT_EQ(Testo(marzo), QStringLiteral("1:400-1000 1:480-720 1:721-840 2:1200-1440"));
    ASSERT_EQ(n, 4);
    EXPECT_EQ(marzo[3].NumOre, 240); // the length comes from the bounds
    EXPECT_EQ(marzo[3].DataInizioVal, kMarzo);
    EXPECT_EQ(marzo[3].Contratti_NumContratto, kNum);
}

// Without contract revisions, the version in force is the newest one dated on or before the date.
TEST_P(TKVTOrariDiLavoroTest, VersionInForceAtADate)
{
    TKVTOrariDiLavoro o;
    const QDate gennaio(2030, 1, 1), giugno(2030, 6, 1);
    ASSERT_TRUE(o.InserisciFascia(Fascia(5, 480, 720, kNum, gennaio)));
    ASSERT_TRUE(o.InserisciFascia(Fascia(2, 0, 1440, kNum, gennaio)));
    ASSERT_TRUE(o.InserisciFascia(Fascia(3, 540, 600, kNum, giugno)));
    struct Caso
    {
        QDate data;
        const char* orario;
    };
    const Caso casi[] = {
        {QDate(2029, 12, 31), ""}, {gennaio, "2:0-1440 5:480-720"},   {QDate(2030, 3, 15), "2:0-1440 5:480-720"},
        {giugno, "3:540-600"},     {QDate(2030, 9, 20), "3:540-600"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        int n = -1;
        const QList<SKVTOrariDiLavoro> fasce = o.CaricaOrario(c.data, kNum, n);
        EXPECT_EQ(Testo(fasce), QString::fromUtf8(c.orario));
        EXPECT_EQ(n, fasce.size());
    }

    // Deleting one version leaves the other; the earlier one is then in force again.
    EXPECT_TRUE(o.EliminaOrario(giugno, kNum));
    int n = 0;
    EXPECT_EQ(Testo(o.CaricaOrario(QDate(2030, 9, 20), kNum, n)), QStringLiteral("2:0-1440 5:480-720"));
    EXPECT_EQ(o.CaricaOrario(giugno, QStringLiteral("99999"), n).size(), 0);
    EXPECT_EQ(n, 0);
}

KVT_SU_ENTRAMBI(TKVTOrariDiLavoroTest);
