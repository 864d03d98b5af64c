/*
 * Tests the numbering counters: CodiceConZeri pads a number with zeros behind a prefix, and
 * TKVTContatori::Prossimo hands out the next code of a named counter, reading and advancing its
 * row in tb_Contatori. The fixture logs in as an operator before each test; tests that need
 * another level call KVTAccedi again. Crea redefines a series' prefix and width and restarts it,
 * two threads draw from one counter at once, and the permission test checks which levels are
 * refused, that a refusal is logged and that it leaves the counter unmoved.
 */
#include "kvt_test_support.h"
#include "u_KVTContatori.h"
#include "u_KVTDatabase.h"

#include <QSet>

#include <thread>

TEST(CodiceConZeri, PadsWithoutEverCutting)
{
    // Each case is a number, a minimum count of digits, a prefix and the code expected. The width
    // only pads and never truncates: 123456 at width 5 stays "123456", and 1000 at width 3 with
    // prefix "A" gives "A1000".
    struct Caso
    {
        qint64 numero;
        int lunghezza;
        const char* prefisso;
        const char* atteso;
    };
    const Caso casi[] = {
        {42, 5, "C", "C00042"}, {123456, 5, "", "123456"}, {7, 0, "", "7"}, {1, 3, "A", "A001"}, {1000, 3, "A", "A1000"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(CodiceConZeri(c.numero, c.lunghezza, QString::fromUtf8(c.prefisso)), QString::fromUtf8(c.atteso));
}

/// Codes go to a user who stores persons and contracts: an operator.
class TKVTContatoriTest : public KVTTestDatabase
{
  protected:
    void SetUp() override
    {
        KVTTestDatabase::SetUp();
        KVTAccedi(10);
    }
};

TEST_P(TKVTContatoriTest, NewCounterStartsAtOne)
{
    TKVTContatori c;
    // An unknown name starts at 1, five digits and no prefix. Each name counts on its own, so
    // tb_Anagrafiche gives 00001 after two contract codes.
    EXPECT_EQ(c.Prossimo(QStringLiteral("tb_Contratto")), QStringLiteral("00001"));
    EXPECT_EQ(c.Prossimo(QStringLiteral("tb_Contratto")), QStringLiteral("00002"));
    EXPECT_EQ(c.Prossimo(QStringLiteral("tb_Anagrafiche")), QStringLiteral("00001"));
}

TEST_P(TKVTContatoriTest, CreatedCounterKeepsItsPrefixAndWidth)
{
    KVTAccedi(0); // resetting a series is the administrator's
    TKVTContatori c;
    EXPECT_EQ(c.Prossimo(QStringLiteral("serie")), QStringLiteral("00001"));
    // The series has already given 00001, yet the next code is A001: Crea restarts the value as
    // well as setting the prefix and width.
    ASSERT_TRUE(c.Crea(QStringLiteral("serie"), 3, QStringLiteral("A")));
    EXPECT_EQ(c.Prossimo(QStringLiteral("serie")), QStringLiteral("A001"));
    // Writing the stored value directly lets the next two codes cross the width: 998 gives A999,
    // then A1000, one digit more than the 3 asked for.
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contatori SET Valore = 998 WHERE Nome = ?"), 1, {QStringLiteral("serie")});
    EXPECT_EQ(c.Prossimo(QStringLiteral("serie")), QStringLiteral("A999"));
    EXPECT_EQ(c.Prossimo(QStringLiteral("serie")), QStringLiteral("A1000"));
}

TEST_P(TKVTContatoriTest, TwoWorkstationsNeverReceiveTheSameCode)
{
    QStringList codici[2];
    auto attingi = [&](int i) {
        // Each thread uses its own TKVTContatori, as two workstations would, and both draw from
        // the same counter.
        TKVTContatori c;
        for (int n = 0; n < 200; ++n)
            codici[i].append(c.Prossimo(QStringLiteral("tb_Contratto")));
    };
    std::thread a(attingi, 0);
    std::thread b(attingi, 1);
    a.join();
    b.join();
    QSet<QString> tutti;
    for (const QStringList& l : codici)
        for (const QString& c : l)
        {
            EXPECT_FALSE(c.isEmpty());
            tutti.insert(c);
        }
    // 400 distinct codes with 00400 among them means no code was handed out twice and none of the
    // 400 draws was lost.
    EXPECT_EQ(tutti.size(), 400);
    EXPECT_TRUE(tutti.contains(QStringLiteral("00400")));
}

// A viewer and nobody logged in get no code of a person or a contract, and the counter stays;
// the key of a print's data is a viewer's too, since a viewer prints.
TEST_P(TKVTContatoriTest, CodesAreRefusedToAViewerButThePrintKey)
{
    TKVTContatori c;
    ASSERT_EQ(c.Prossimo(QStringLiteral("tb_Contratto")), QStringLiteral("00001"));
    // Level 20 is the viewer and -1 is nobody logged in, as the comment above the test describes.
    for (const int livello : {20, -1})
    {
        SCOPED_TRACE(livello);
        KVTAccedi(livello);
        EXPECT_EQ(c.Prossimo(QStringLiteral("tb_Contratto")), QString());
        EXPECT_EQ(c.Prossimo(QStringLiteral("tb_Anagrafiche")), QString());
        // tb_DatiStampa is refused only when nobody is logged in; the viewer gets a code from it.
        EXPECT_EQ(c.Prossimo(QStringLiteral("tb_DatiStampa")).isEmpty(), livello == -1);
        EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTContatori"), 99).last(),
                  QStringLiteral("ERRORE - CONTATORI: Operazione non consentita all'utente TEST%1").arg(livello));
    }
    KVTAccedi(10);
    // Back as an operator, the contract counter continues at 00002, so the refused calls consumed
    // nothing. The print key also gives 00002 because the viewer's call took 00001.
    EXPECT_EQ(c.Prossimo(QStringLiteral("tb_Contratto")), QStringLiteral("00002"));
    EXPECT_EQ(c.Prossimo(QStringLiteral("tb_DatiStampa")), QStringLiteral("00002"));
}

// Instantiates every TEST_P of the fixture once per backend; GetParam() yields the KVTBackend
// being run.
KVT_SU_ENTRAMBI(TKVTContatoriTest);
