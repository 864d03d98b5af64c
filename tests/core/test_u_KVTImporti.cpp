#include "kvt_test_support.h"
#include "u_KVTImporti.h"

#include <cmath>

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
        // A whole number so large that its last binary digits are worth a good part of a
        // ten-thousandth stays whole: no ",0001" out of nothing.
        {99999999999, "99.999.999.999,00", "99.999.999.999,00"},
        {-99999999999, "-99.999.999.999,00", "-99.999.999.999,00"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(QString::number(c.valore, 'g', 17).toStdString());
        EXPECT_EQ(KVTTestoImporto(c.valore), QString::fromUtf8(c.importo));
        EXPECT_EQ(KVTTestoTariffa(c.valore), QString::fromUtf8(c.tariffa));
    }
}

TEST(ImportiMostrati, AnAccrualIsShownByCumulativeRounding)
{
    // Twelve thirteenth-month rates of 28.924167 (347.09 a year): each rounded alone shows 28,92
    // and adds up to 12 x 28,92 = 347,04, five cents short of the 347,09 the December payslip
    // pays. Shown cumulatively, the balance after each month is the running total to the cent
    // and the share is the step between balances: 28,92 28,93 28,92 28,93 ... adding up to 347,09.
    const double rateo = 347.09 / 12;
    const QList<double> ratei(12, rateo);
    const QList<TKVTCumulato> mesi = KVTImportiCumulatiDaQuote(ratei);
    ASSERT_EQ(mesi.size(), 12);
    TKVTTotaleMostrato somma;
    double saldoPrima = 0;
    for (int i = 0; i < mesi.size(); ++i)
    {
        SCOPED_TRACE(i + 1);
        EXPECT_DOUBLE_EQ(mesi[i].saldo, KVTImportoMostrato(rateo * (i + 1)));
        EXPECT_DOUBLE_EQ(mesi[i].quota, KVTImportoMostrato(mesi[i].saldo - saldoPrima));
        EXPECT_LE(std::fabs(mesi[i].quota - rateo), 0.01);
        somma.Aggiungi(mesi[i].quota);
        EXPECT_DOUBLE_EQ(somma.Totale(), mesi[i].saldo);
        saldoPrima = mesi[i].saldo;
    }
    EXPECT_DOUBLE_EQ(mesi.last().saldo, 347.09);
    EXPECT_DOUBLE_EQ(mesi[0].quota, 28.92);
    EXPECT_DOUBLE_EQ(mesi[1].quota, 28.93);  // 57,85 - 28,92

    // TFR quotas of 94.335 carried over: January 94,34 (a half, away from zero), February's
    // balance 188,67 and so its share 94,33, not a second 94,34 that would make 188,68.
    const QList<TKVTCumulato> tfr = KVTImportiCumulati({94.335, 188.67, 283.005});
    EXPECT_DOUBLE_EQ(tfr[0].quota, 94.34);
    EXPECT_DOUBLE_EQ(tfr[1].saldo, 188.67);
    EXPECT_DOUBLE_EQ(tfr[1].quota, 94.33);
    EXPECT_DOUBLE_EQ(tfr[2].saldo, 283.01);
    EXPECT_DOUBLE_EQ(tfr[2].quota, 94.34);

    // Accrued in earlier years: the first share starts from the balance shown before it.
    const QList<TKVTCumulato> riporto = KVTImportiCumulati({243.37 + 62.155}, 243.365);
    EXPECT_DOUBLE_EQ(riporto[0].saldo, 305.53);
    EXPECT_DOUBLE_EQ(riporto[0].quota, 62.16);  // 305,53 - 243,37
    EXPECT_DOUBLE_EQ(KVTQuotaCumulata(243.365, 305.525), 62.16);
    EXPECT_TRUE(KVTImportiCumulati({}).isEmpty());
}

TEST(ImportiMostrati, LinesSharingAMonthlyPayAddUpToTheMonth)
{
    // A monthly pay of 1.003,99 is 38.615 a day for 26 days. 25 ordinary days and one holiday
    // rounded one by one show 965,38 + 38,62 = 1.004,00; the last line takes the rounding:
    // 1.003,99 - 965,38 = 38,61.
    const double giorno = 1003.99 / 26;
    const QList<double> righe = KVTImportiRipartiti({25 * giorno, 1 * giorno});
    ASSERT_EQ(righe.size(), 2);
    EXPECT_DOUBLE_EQ(righe[0], 965.38);
    EXPECT_DOUBLE_EQ(righe[1], 38.61);
    EXPECT_DOUBLE_EQ(KVTTotaleMostrato(righe), 1003.99);
    // One line alone is its own rounding; none gives none.
    EXPECT_EQ(KVTImportiRipartiti({12.345}), QList<double>{12.35});
    EXPECT_TRUE(KVTImportiRipartiti({}).isEmpty());
}

TEST(KVTArrotondamentoPagaMensile, TheCentsTheDayLinesNeedStandInALineOfTheirOwn)
{
    // Each line shows its quantity x its unit price rounded once, and no day line takes the
    // rounding: "1 gg 38,615 38,62" (1 x 38.615 = 38,62), never 38,61, and the rounding line -0,01
    // follows it.
    struct Caso
    {
        const char* nome;
        QList<SKVTRigaGiorni> righe;
        double arrotondamento;
        qsizetype dopo;
    };
    const double giorno = 1003.99 / 26;   // 38.615
    const double giorno25 = 1137.86 / 26; // 43.763846…, the minimum of 2025 a day
    const double giornoDS = 1405.58 / 26; // 54.060769…, level DS of 2025 a day
    const Caso casi[] = {
        // A June of a monthly pay of 1003.99: ORD 25 days and FES 1 day at 38.615, an hour line and
        // the sickness days at another rate in between. 965,38 + 38,62 = 1.004,00 against a month
        // of 1.003,99: -0,01 after the holiday, the last day line at that rate.
        {"ORD 25 and FES 1",
         {{true, giorno, 25 * giorno, std::nullopt},
          {false, 7.005, 2 * 7.005, std::nullopt},
          {true, giorno / 2, 2 * giorno / 2, std::nullopt},
          {true, giorno, 1 * giorno, std::nullopt}},
         -0.01,
         3},
        // 22 ORD days and 3 festivities, 1 day unpaid elsewhere: 22 x 43.763846 = 962,80 (962.8046),
        // 3 x 43.763846 = 131,29 (131.2915): 1.094,09 shown, 1.094,10 the whole (1094.0962).
        {"ORD 22 and FES 3",
         {{true, giorno25, 22 * giorno25, std::nullopt}, {true, giorno25, 3 * giorno25, std::nullopt}},
         0.01,
         1},
        // Lines that add up as they are shown: no rounding.
        {"ORD 26", {{true, giorno25, 26 * giorno25, std::nullopt}}, 0, -1},
        {"no day line", {{false, 7.005, 2 * 7.005, std::nullopt}}, 0, -1},
        // As the computation writes them, each line quantity x the rate to four decimals: 19 x
        // 54.0608 = 1.027,16 and 1 x 54.0608 = 54,06 add up to 1.081,22 = 1405.58 x 20 / 26
        // (1081.2154): no rounding (the lines rounded from the unrounded rate show 1.027,15 and
        // need 0,01).
        {"ORD 19 and FES 1 of level DS as computed",
         {{true, giornoDS, 19 * giornoDS, KVTImportoRiga(19, giornoDS)},
          {true, giornoDS, 1 * giornoDS, KVTImportoRiga(1, giornoDS)}},
         0,
         -1},
        {"ORD 19 and FES 1 of level DS as stored before",
         {{true, giornoDS, 19 * giornoDS, std::nullopt}, {true, giornoDS, giornoDS, std::nullopt}},
         0.01,
         1},
        // 22 x 43.7638 = 962.8036 and 3 x 43.7638 = 131.2914: 962,80 + 131,29 = 1.094,09 against
        // 1.094,10.
        {"ORD 22 and FES 3 as computed",
         {{true, giorno25, 22 * giorno25, KVTImportoRiga(22, giorno25)},
          {true, giorno25, 3 * giorno25, KVTImportoRiga(3, giorno25)}},
         0.01,
         1},
        // A rounding the computation stored is the rounding, after the last day line.
        {"ORD 22 and FES 3 as stored, with their rounding",
         {{true, 43.7638, 962.80, std::nullopt},
          {true, 43.7638, 131.29, std::nullopt},
          {false, 7.005, 14.01, std::nullopt},
          {false, 0, 0.01, std::nullopt, true}},
         0.01,
         1},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const SKVTArrotondamentoPaga a = KVTArrotondamentoPagaMensile(c.righe);
        EXPECT_DOUBLE_EQ(a.Importo, c.arrotondamento);
        EXPECT_EQ(a.Dopo, c.dopo);
        // The lines shown and the rounding add up to the day lines' whole, rounded once.
        double intero = 0;
        TKVTTotaleMostrato mostrati;
        bool registrato = false;
        for (const SKVTRigaGiorni& r : c.righe)
        {
            registrato = registrato || r.Arrotondamento;
            if (r.Giorni && r.Tariffa == c.righe.first().Tariffa)
            {
                intero += r.Importo;
                mostrati.Aggiungi(r.Mostrato.value_or(r.Importo));
            }
        }
        if (c.righe.first().Giorni && !registrato)
        {
            EXPECT_DOUBLE_EQ(KVTImportoMostrato(mostrati.Totale() + a.Importo), KVTImportoMostrato(intero));
        }
    }
    EXPECT_EQ(KVTDescrizioneArrotondamentoPaga(), QStringLiteral("ARROTONDAMENTO PAGA MENSILE"));
}

TEST(KVTImportoRiga, ALineIsItsPrintedQuantityTimesItsPrintedPriceRoundedOnce)
{
    struct Caso
    {
        const char* nome;
        double quantita;
        double prezzo;
        double prezzoMostrato;
        double importo;
    };
    const Caso casi[] = {
        // 19 x 54.0608 = 1027.1552 (not the unrounded rate's 19 x 54.060769 = 1027.1546, 1.027,15).
        {"19 days of level DS", 19, 1405.58 / 26, 54.0608, 1027.16},
        {"1 day of level DS", 1, 1405.58 / 26, 54.0608, 54.06},
        // 86 h 40 min = 86.666667 h, printed 86,6667: 86.6667 x 7.5 = 650.00025.
        {"86 hours 40 minutes at 7.50", 86 + 40 / 60.0, 7.5, 7.5, 650.00},
        // 3 x 0.335 = 1.005: a half, away from zero.
        {"a half cent", 3, 0.335, 0.335, 1.01},
        {"nothing", 0, 54.0608, 54.0608, 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_DOUBLE_EQ(KVTPrezzoMostrato(c.prezzo), c.prezzoMostrato);
        EXPECT_DOUBLE_EQ(KVTImportoRiga(c.quantita, c.prezzo), c.importo);
    }
    EXPECT_DOUBLE_EQ(KVTQuantitaMostrata(86 + 40 / 60.0), 86.6667);
}

// The one reading of a number typed in a field or in a box of the page, as an Italian clerk writes
// it: the comma before the decimals, the point between thousands or, alone and where it cannot
// group thousands, before the decimals; a text read two ways is taken as neither.
TEST(KVTLeggiNumero, ATextIsReadTheItalianWayOrRefusedWithWhy)
{
    using E = TKVTEsitoNumero;
    struct Caso
    {
        const char* testo;
        E esito;
        std::optional<double> valore;
        const char* cifre; // the digits without the thousands' dots
        int decimali;      // that count
    };
    const Caso casi[] = {
        {"1.234,56", E::Numero, 1234.56, "1234.56", 2},
        {"1234,56", E::Numero, 1234.56, "1234.56", 2},
        {"1234.56", E::Numero, 1234.56, "1234.56", 2},
        {"-1.234,56", E::Numero, -1234.56, "-1234.56", 2},
        {"1.234.567", E::Numero, 1234567, "1234567", 0},
        {"1.234.567,89", E::Numero, 1234567.89, "1234567.89", 2},
        {"1.500,00", E::Numero, 1500, "1500.00", 0},
        {"1.500,", E::Numero, 1500, "1500", 0},
        {"1,500", E::Numero, 1.5, "1.500", 1},            // the comma is never between thousands
        {"12.34", E::Numero, 12.34, "12.34", 2},
        {"12.5", E::Numero, 12.5, "12.5", 1},
        {"63.0316", E::Numero, 63.0316, "63.0316", 4},
        {"1234.567", E::Numero, 1234.567, "1234.567", 3}, // four digits before the point: no thousands
        {"0.500", E::Numero, 0.5, "0.500", 1},            // a group of thousands never begins with 0
        {".500", E::Numero, 0.5, "0.500", 1},
        {"-,5", E::Numero, -0.5, "-0.5", 1},
        {"12.", E::Numero, 12, "12", 0},
        {"€ 1.234,56", E::Numero, 1234.56, "1234.56", 2},
        {"1.234,56 €", E::Numero, 1234.56, "1234.56", 2},
        {"\u00A012,5\t", E::Numero, 12.5, "12.5", 1},
        {"123456789012345", E::Numero, 123456789012345.0, "123456789012345", 0},
        {"0,000123456789012345", E::Numero, 0.000123456789012345, "0.000123456789012345", 18},
        {"1000000000000000000", E::Numero, 1e18, "1000000000000000000", 0},
        {"1.500", E::DueLetture, {}, "", 0},
        {"-1.500", E::DueLetture, {}, "", 0},
        {"12.345", E::DueLetture, {}, "", 0},
        {"1234567890123456", E::TroppeCifre, {}, "1234567890123456", 0},
        {"0,1234567890123456", E::TroppeCifre, {}, "0.1234567890123456", 16},
        {"", E::Vuoto, {}, "", 0},
        {"   ", E::Vuoto, {}, "", 0},
        {"1e308", E::NonNumero, {}, "", 0},
        {"1E-8", E::NonNumero, {}, "", 0},
        {"inf", E::NonNumero, {}, "", 0},
        {"12a", E::NonNumero, {}, "", 0},
        {"12 5", E::NonNumero, {}, "", 0},
        {"1 234,56", E::NonNumero, {}, "", 0},
        {"+5", E::NonNumero, {}, "", 0},
        {"- 5", E::NonNumero, {}, "", 0},
        {"1.2.3", E::NonNumero, {}, "", 0},
        {"1.234.", E::NonNumero, {}, "", 0},
        {"12,345,6", E::NonNumero, {}, "", 0},
        {"1,234,567", E::NonNumero, {}, "", 0},
        {"1,234.56", E::NonNumero, {}, "", 0},
        {"1.2345,6", E::NonNumero, {}, "", 0},
        {"0.500,00", E::NonNumero, {}, "", 0},
        {"-", E::NonNumero, {}, "", 0},
        {",", E::NonNumero, {}, "", 0},
        {"€", E::NonNumero, {}, "", 0},
        {"€ 5 €", E::NonNumero, {}, "", 0},
        {"\xD9\xA1\xD9\xA2", E::NonNumero, {}, "", 0}, // digits of another script
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.testo);
        const SKVTLetturaNumero l = KVTLeggiNumero(QString::fromUtf8(c.testo));
        EXPECT_EQ(l.Esito, c.esito);
        EXPECT_EQ(l.Valore, c.valore);
        EXPECT_EQ(l.Cifre, QString::fromLatin1(c.cifre));
        EXPECT_EQ(l.Decimali, c.decimali);
    }
    // Both readings of a text read two ways.
    const SKVTLetturaNumero meno = KVTLeggiNumero(QStringLiteral("-1.500"));
    EXPECT_EQ(meno.ConDecimali, -1.5);
    EXPECT_EQ(meno.ConMigliaia, -1500);
    // An amount paid to the cent takes two decimals that count.
    EXPECT_EQ(KVTLeggiNumero(QStringLiteral("409,185"), 2).Esito, TKVTEsitoNumero::TroppiDecimali);
    EXPECT_EQ(KVTLeggiNumero(QStringLiteral("409,185"), 2).Valore, std::nullopt);
    EXPECT_EQ(KVTLeggiNumero(QStringLiteral("409,100"), 2).Valore, 409.1);
    EXPECT_EQ(KVTLeggiNumero(QStringLiteral("409,185")).Valore, 409.185);
}

// What a refusal says: the field, the text, why, and how to write it.
TEST(KVTLeggiNumero, ARefusalShowsTheTextAndHowToWriteIt)
{
    const auto rifiuto = [](const char* testo, int decimali = -1)
    { return KVTNumeroRifiutato(QStringLiteral("Premio"), KVTLeggiNumero(QString::fromUtf8(testo), decimali)); };
    EXPECT_EQ(rifiuto("1.500"),
              QStringLiteral("Il campo \"Premio\" contiene \"1.500\", che si legge in due modi: 1,5 (il punto prima dei "
                             "decimali) oppure 1.500 (il punto tra le migliaia).\r\n\r\nScrivere 1,5 oppure 1500 (o "
                             "1.500,00)."));
    EXPECT_EQ(rifiuto("-12.345"),
              QStringLiteral("Il campo \"Premio\" contiene \"-12.345\", che si legge in due modi: -12,345 (il punto "
                             "prima dei decimali) oppure -12.345 (il punto tra le migliaia).\r\n\r\nScrivere -12,345 "
                             "oppure -12345 (o -12.345,00)."));
    EXPECT_EQ(rifiuto(" 12h "), QStringLiteral("Il campo \"Premio\" non contiene un numero: \"12h\".\r\n\r\nScrivere "
                                               "solo cifre, con la virgola (o il punto) per i decimali e, se si vuole, "
                                               "i punti delle migliaia (per esempio 1.234,56 o 1234,56)."));
    EXPECT_EQ(rifiuto("1234567890123456"),
              QStringLiteral("Il campo \"Premio\" contiene \"1234567890123456\": 16 cifre, più delle 15 che il "
                             "programma conserva.\r\n\r\nScrivere al massimo 15 cifre (gli zeri all'inizio e quelli in "
                             "fondo ai decimali non contano)."));
    EXPECT_EQ(rifiuto("409,185", 2),
              QStringLiteral("Il campo \"Premio\" è un importo pagato con 2 decimali: \"409,185\" ne ha 3 e sarebbe "
                             "pagato 409,19.\r\n\r\nScrivere l'importo con al massimo 2 decimali."));
    EXPECT_EQ(rifiuto("1.234,56"), QString());
    EXPECT_EQ(rifiuto(""), QString());
}
