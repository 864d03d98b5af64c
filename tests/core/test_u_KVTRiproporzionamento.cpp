/*
 * These tests feed named weights to TKVTRiproporzionamento with Aggiungi, prepare them with Ordina
 * and split a whole total with Riproporziona. They then read each entry back through Valore. With
 * true, Valore returns the whole share; with false, it returns the weight. The tests check that
 * the shares add up exactly to the total, and that shares are recomputed from the weights on every
 * run. They also check names, duplicates, zero weights and empty input.
 */
#include "kvt_test_support.h"
#include "u_KVTRiproporzionamento.h"

#include <vector>

TEST(TKVTRiproporzionamento, WholeSharesAddUpToTheTotal)
{
    struct Caso
    {
        std::vector<double> pesi;
        int totale;
        std::vector<double> quote;
    };
    // Each case gives the weights, the total and the expected whole shares. For weights 1, 2, 3
    // and total 10, the exact shares are 1.67, 3.33 and 5; the expected shares are 2, 3 and 5,
    // which add up to 10.
    const Caso casi[] = {
        {{2, 2}, 5, {2, 3}},             // 2.5 goes to the even 2, the second absorbs the rest
        {{3, 1}, 2, {2, 0}},
        {{1, 2, 3}, 10, {2, 3, 5}},
        {{1, 1, 1}, 2, {1, 0, 1}},
        {{1, 1}, 3, {2, 1}},             // 1.5 goes to the even 2
        {{5}, 22, {22}},
        {{7, 7, 7, 9}, 26, {6, 6, 6, 8}},
        {{10, 12, 1, 8}, 31, {10, 12, 1, 8}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(::testing::PrintToString(c.pesi) + " total " + std::to_string(c.totale));
        TKVTRiproporzionamento r;
        for (size_t i = 0; i < c.pesi.size(); ++i)
            r.Aggiungi(QString::number(i), c.pesi[i]);
        r.Ordina();
        r.Riproporziona(c.totale);
        double somma = 0;
        for (size_t i = 0; i < c.pesi.size(); ++i)
        {
            EXPECT_EQ(r.Valore(QString::number(i), true), c.quote[i]) << "entry " << i;
            EXPECT_EQ(r.Valore(QString::number(i), false), c.pesi[i]) << "entry " << i;
            somma += r.Valore(QString::number(i), true);
        }
        // The shares are whole numbers held as doubles, so the sum is compared exactly.
        EXPECT_EQ(somma, c.totale);
    }
}

TEST(TKVTRiproporzionamento, NamesWeightsAndEmptiedEntries)
{
    TKVTRiproporzionamento r;
    r.Aggiungi(QStringLiteral("FER"), 1);
    r.Aggiungi(QStringLiteral("MAL"), 0);
    // Adding a name again adds to its weight, so FER ends with weight 2. Names are case-sensitive,
    // so "fer" is a separate third entry.
    r.Aggiungi(QStringLiteral("FER"), 1);
    r.Aggiungi(QStringLiteral("fer"), 1);
    EXPECT_EQ(r.Conta(), 3);
    EXPECT_EQ(r.Indice(QStringLiteral("FER")), 0);
    EXPECT_EQ(r.Indice(QStringLiteral("fer")), 2);
    EXPECT_EQ(r.Valore(QStringLiteral("FER"), false), 2.0);
    EXPECT_EQ(r.Valore(QStringLiteral("XYZ"), false), 0.0);
    EXPECT_EQ(r.Valore(QStringLiteral("XYZ"), true), 0.0);

    r.Ordina();
    EXPECT_EQ(r.Indice(QStringLiteral("MAL")), -1); // weight 0: emptied, keeps no name
    EXPECT_EQ(r.Valore(QStringLiteral("MAL"), false), 0.0);
    EXPECT_EQ(r.Indice(QStringLiteral("FER")), 0);
    EXPECT_EQ(r.Indice(QStringLiteral("fer")), 2);
    // The weights are 2 and 1, so a total of 6 gives shares of 4 and 2.
    r.Riproporziona(6);
    EXPECT_EQ(r.Valore(QStringLiteral("FER"), true), 4.0);
    EXPECT_EQ(r.Valore(QStringLiteral("fer"), true), 2.0);

    // a second run recomputes from the weights
    r.Riproporziona(3);
    EXPECT_EQ(r.Valore(QStringLiteral("FER"), true), 2.0);
    EXPECT_EQ(r.Valore(QStringLiteral("fer"), true), 1.0);
}

TEST(TKVTRiproporzionamento, NothingToApportion)
{
    TKVTRiproporzionamento vuoto;
    vuoto.Ordina();
    vuoto.Riproporziona(10);
    EXPECT_EQ(vuoto.Conta(), 0);

    // When every weight is zero, each exact and whole share comes back as 0.
    TKVTRiproporzionamento zero;
    zero.Aggiungi(QStringLiteral("A"), 0);
    zero.Aggiungi(QStringLiteral("B"), 0);
    zero.Riproporziona(10);
    EXPECT_EQ(zero.QuotaEsatta(0), 0.0);
    EXPECT_EQ(zero.Valore(QStringLiteral("A"), true), 0.0);
    EXPECT_EQ(zero.Valore(QStringLiteral("B"), true), 0.0);
}
