/*
 * Checks a name-keyed store of values: a fresh store is empty and answers an int 0 for any unknown
 * name or index, storing under a name already present replaces the value in place and returns that
 * name's index, and storing under a new name appends it at the end. Indexes follow the order in
 * which names were first stored.
 */
#include "kvt_test_support.h"
#include "u_KVTMemoryArray.h"

TEST(TKVTMemoryArray, FreshStoreAnswersZero)
{
    const TKVTMemoryArray m;
    EXPECT_EQ(m.Conta(), 0);
    EXPECT_EQ(m.Valore(QStringLiteral("ORD")), QVariant(0));
    EXPECT_EQ(m.Valore(QStringLiteral("ORD")).typeId(), QMetaType::Int);
    EXPECT_TRUE(m.Nome(0).isEmpty());
    EXPECT_EQ(m.ValoreIndice(0), QVariant(0));
    EXPECT_EQ(m.Indice(QStringLiteral("ORD")), -1);
}

TEST(TKVTMemoryArray, StoringReplacesUnderAnExistingNameAndAppendsANewOne)
{
    TKVTMemoryArray m;
    EXPECT_EQ(m.Imposta(QStringLiteral("ORD"), 10.5), 0);
    EXPECT_EQ(m.Imposta(QStringLiteral("ORD-QTA"), 8), 1);
    EXPECT_EQ(m.Imposta(QStringLiteral("ORD"), 12), 0);
    EXPECT_EQ(m.Conta(), 2);
    EXPECT_EQ(m.Valore(QStringLiteral("ORD")).toDouble(), 12.0);
    EXPECT_EQ(m.Valore(QStringLiteral("ORD-QTA")).toDouble(), 8.0);

    // names are compared exactly
    EXPECT_EQ(m.Imposta(QStringLiteral("ord"), 1), 2);
    EXPECT_EQ(m.Imposta(QStringLiteral("ORD "), 2), 3);
    EXPECT_EQ(m.Valore(QStringLiteral("ORD")).toDouble(), 12.0);
    EXPECT_EQ(m.Indice(QStringLiteral("ord")), 2);

    // a walk sees the names in the order they were first stored
    const char* attesi[] = {"ORD", "ORD-QTA", "ord", "ORD "};
    for (int i = 0; i < m.Conta(); ++i)
        EXPECT_EQ(m.Nome(i), QString::fromUtf8(attesi[i]));
    EXPECT_EQ(m.ValoreIndice(1).toDouble(), 8.0);
    // Both edges of the index range are tried: -1 and Conta() lie just outside it, and each
    // answers int 0 or an empty name without failing.
    EXPECT_EQ(m.ValoreIndice(-1), QVariant(0));
    EXPECT_EQ(m.ValoreIndice(m.Conta()), QVariant(0));
    EXPECT_TRUE(m.Nome(-1).isEmpty());
    EXPECT_TRUE(m.Nome(m.Conta()).isEmpty());

    // any value comes back unchanged
    m.Imposta(QStringLiteral("_NOTA"), QStringLiteral("testo"));
    EXPECT_EQ(m.Valore(QStringLiteral("_NOTA")), QVariant(QStringLiteral("testo")));
}
