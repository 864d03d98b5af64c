#include "kvt_test_support.h"
#include "u_KVTImporti.h"

// The one rule of the amounts shown: each rounded to the cent, halves away from zero, on the
// decimal value the number stands for; a total shown is the sum of the amounts shown.

TEST(ImportiMostrati, EachAmountIsRoundedToTheCentHalvesAwayFromZero)
{
    struct Caso
    {
        double importo;
        double atteso;
    };
    const Caso casi[] = {
        {1147.915, 1147.92},   // a half: away from zero
        {1.005, 1.01},         // stored as 1.00499999999999989...: still a half
        {2.675, 2.68},         // 2.67499999999999982...
        {-1.005, -1.01},       // away from zero on the other side too
        {-0.004, 0},           // no "-0,00"
        {1129.1649999, 1129.16},
        {0.1 + 0.2, 0.3},
        {97.9683333, 97.97},
        {1e-08, 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(QString::number(c.importo, 'g', 17).toStdString());
        EXPECT_DOUBLE_EQ(KVTImportoMostrato(c.importo), c.atteso);
    }
}

TEST(ImportiMostrati, ATotalIsTheSumOfTheAmountsShownNotOfTheStoredOnes)
{
    // Three thirteenth-month rates of 97.9683 each: 97,97 three times is 293,91, while the
    // unrounded sum 293.905 would show 293,90 (or 293,91 only by luck of the binary digits).
    const QList<double> ratei = {97.96833, 97.96833, 97.96833};
    EXPECT_DOUBLE_EQ(KVTTotaleMostrato(ratei), 293.91);
    EXPECT_EQ(KVTTestoImporto(KVTTotaleMostrato(ratei)), QStringLiteral("293,91"));
    EXPECT_EQ(KVTTestoImporto(97.96833 * 3), QStringLiteral("293,90"));

    // The payslip of issue: lines whose third decimals push the unrounded sums a cent down.
    TKVTTotaleMostrato lordo;
    double grezzo = 0;
    for (double riga : {1000.004, 100.004, 100.434, 0.004})
    {
        const double mostrato = lordo.Aggiungi(riga);
        EXPECT_DOUBLE_EQ(mostrato, KVTImportoMostrato(riga));
        grezzo += riga;
    }
    EXPECT_DOUBLE_EQ(lordo.Totale(), 1200.43);
    EXPECT_DOUBLE_EQ(KVTImportoMostrato(grezzo), 1200.45);
    EXPECT_DOUBLE_EQ(TKVTTotaleMostrato().Totale(), 0);
}

TEST(ImportiMostrati, AmountsAndRatesAsText)
{
    struct Caso
    {
        double valore;
        const char* importo;
        const char* tariffa;
    };
    const Caso casi[] = {
        {1147.915, "1.147,92", "1.147,915"},
        {5.10580788640835, "5,11", "5,1058"},
        {0.31, "0,31", "0,31"},
        {0.3100000001, "0,31", "0,31"},
        {7, "7,00", "7,00"},
        {7.01, "7,01", "7,01"},
        {6.5, "6,50", "6,50"},
        {44.38461538, "44,38", "44,3846"},
        {1234567.891, "1.234.567,89", "1.234.567,891"},
        {-0.31, "-0,31", "-0,31"},
        {-0.00001, "0,00", "0,00"},
        {0, "0,00", "0,00"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(QString::number(c.valore, 'g', 17).toStdString());
        EXPECT_EQ(KVTTestoImporto(c.valore), QString::fromUtf8(c.importo));
        EXPECT_EQ(KVTTestoTariffa(c.valore), QString::fromUtf8(c.tariffa));
    }
}
