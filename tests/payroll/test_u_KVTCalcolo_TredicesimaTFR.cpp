#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "u_KVTImporti.h"
#include "U_kvtmovimentiforzature.h"

#include <cmath>
#include <limits>

// The thirteenth month and the TFR: their bases and accruals, maternity, sickness and injury in
// them, board counted once, the thirteenth month booked as paid.
// The rates, the contracts and how figures are compared: kvt_test_calcolo.h.

using namespace kvt_calcolo;

// Sickness enters the TFR base at the pay of a normal day (civil code art. 2120, third
// paragraph), whatever the payslip pays for it: at half, in full or nothing (unpaid MAL). March
// 2025, the days' worked rows replaced by sickness.
//  * Live-in, monthly pay 1003.99 (38.615 a day), board 171.60, thirteenth month 1175.59 / 12 =
//    97.965833. 26 days shared over the worked and the sick days, every sick day at 38.615 in the
//    base: 23 x 38.615 + 3 x 38.615 = 1003.99, base 1003.99 + 97.965833 + 171.60 = 1273.555833,
//    accrual x 2 / 27 = 94.337469. With three days at half pay the payslip pays 3 x 19.3075 =
//    57.92, yet the base is not 1215.63 (accrual 90.05); with three unpaid days not 1157.71
//    (85.76).
//  * Hourly, livello CB 6.68, Monday, Wednesday, Friday 4 hours: 13 days of 4 hours in March;
//    thirteenth month 6.68 x 4.33 x 12 / 12 = 28.9244. A sick day weighs its 4 hours at 6.68:
//    13 x 4 x 6.68 = 347.36 in all three cases, base 376.2844, accrual 27.872919. At half pay the
//    payslip pays the three sick days typed at 6.68 x 4.33 x 12 / 26 x 50 %: 20.02 (not 6 days
//    as a share of the month's 26 would weigh them, 40.05), and the base is not 336.17.
// The payslip's sickness lines and the accrual test do not change.
TEST_P(TKVTCalcoloTest, SicknessEntersTheTfrAtThePayOfANormalDay)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        const char* codice;
        QList<int> giorni;
        double base;
    };
    const double tredicesimaMensile = 1175.59 / 12;
    const double tredicesimaOraria = 6.68 * 4.33 * 12 / 12;
    const Caso casi[] = {
        {"live-in, 3 days at half pay", 0, "MAL50", {3, 4, 5}, 1003.99 + tredicesimaMensile + kVittoAlloggio2025},
        {"live-in, 2 days in full", 0, "MAL100", {6, 7}, 1003.99 + tredicesimaMensile + kVittoAlloggio2025},
        {"live-in, 3 unpaid days", 0, "MAL", {3, 4, 5}, 1003.99 + tredicesimaMensile + kVittoAlloggio2025},
        {"hourly, 3 days at half pay", 1, "MAL50", {3, 5, 7}, 13 * 4 * 6.68 + tredicesimaOraria},
        {"hourly, 2 days in full", 1, "MAL100", {3, 5}, 13 * 4 * 6.68 + tredicesimaOraria},
        {"hourly, 3 unpaid days", 1, "MAL", {3, 5, 7}, 13 * 4 * 6.68 + tredicesimaOraria},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const SKVTDatiContratto c = Registra(BadanteOColf(caso.metodo));
        const QString n = c.NumContratto;
        const QString codice = QString::fromLatin1(caso.codice);
        EmettiMese(c, 3, 2025);
        for (int giorno : caso.giorni)
            Sostituisci(c, QDate(2025, 3, giorno), codice);
        Elabora(c, 3, 2025);

        const Rateo tfr = Accantonamento(n, QStringLiteral("_TFR"), 3, 2025);
        EXPECT_NEAR(tfr.Imponibile, caso.base, 1e-9);
        EXPECT_NEAR(tfr.Quantita, caso.base * 2 / 27, 1e-9);
        EXPECT_NEAR(tfr.Quantita, caso.metodo == 0 ? 94.34 : 27.87, kCent);
        EXPECT_DOUBLE_EQ(Accantonamento(n, QStringLiteral("_FER"), 3, 2025).Quantita, 2.17);
        if (codice == QLatin1String("MAL"))
        {
            EXPECT_TRUE(Voci(n, 3, 2025, codice).isEmpty() || Voce(n, 3, 2025, codice).Competenze == 0);
            continue;
        }
        // What the payslip pays for sickness: a 26th of the monthly pay a day, at the type's rate,
        // for the days typed (under hourly pay too: the days are not shared out over the month's
        // 26), the line its days x that rate to four decimals rounded once.
        const Riga malattia = Voce(n, 3, 2025, codice);
        const double quota = codice == QLatin1String("MAL50") ? 0.5 : 1.0;
        const double giorni = caso.giorni.size();
        EXPECT_DOUBLE_EQ(malattia.Riferimento, giorni);
        EXPECT_DOUBLE_EQ(malattia.Competenze, KVTImportoRiga(giorni, c.PagaMen / 26 * quota));
    }
}

// The function allowance of levels D and DS (197.95 a month in 2025) is part of their pay: it
// enters the thirteenth-month and TFR bases. A live-in DS carer (1405.58, board 171.60) over
// January to March 2025, dismissed on Monday 31 March (the month's last working day: a whole
// month). Every month: thirteenth-month base 1405.58 + 197.95 + 171.60 = 1775.13, accrual
// 147.9275 (not 131.431667, without the allowance); TFR base 1405.58 + 197.95 + 147.9275 +
// 171.60 = 1923.0575, accrual x 2 / 27 = 142.448704 (not 126.563827). The dismissal pays the
// thirteenth month 3 x 147.9275 = 443.7825 (not 394.295), the TFR 3 x 142.448704 =
// 427.346111 and the 6.51 holiday days at (1405.58 + 197.95 + 171.60) / 26 = 68.274231.
TEST_P(TKVTCalcoloTest, TheFunctionAllowanceIsPayForTheThirteenthMonthAndTheTfr)
{
    SKVTDatiContratto base = Badante();
    base.Livello_Cod = QStringLiteral("ADS");
    base.DataLic = QDate(2025, 3, 31);
    const SKVTDatiContratto c = Registra(base);
    const QString n = c.NumContratto;
    const double paga = 1405.58;
    const double indennita = 197.95;
    const double tredicesima = (paga + indennita + kVittoAlloggio2025) / 12;
    const double imponibileTfr = paga + indennita + tredicesima + kVittoAlloggio2025;
    for (int mese = 1; mese <= 3; ++mese)
    {
        SCOPED_TRACE(mese);
        EmettiMese(c, mese, 2025);
        Elabora(c, mese, 2025);
        EXPECT_NEAR(Voce(n, mese, 2025, QStringLiteral("INDENNITAFUNZIONE")).Competenze, indennita, 1e-9);
        const Rateo t = Accantonamento(n, QStringLiteral("_TREDICESIMA"), mese, 2025);
        EXPECT_NEAR(t.Imponibile, 1775.13, 1e-9);
        EXPECT_NEAR(t.Quantita, tredicesima, 1e-9);
        EXPECT_NEAR(t.Quantita, 147.93, kCent);
        const Rateo tfr = Accantonamento(n, QStringLiteral("_TFR"), mese, 2025);
        EXPECT_NEAR(tfr.Imponibile, imponibileTfr, 1e-9);
        EXPECT_NEAR(tfr.Imponibile, 1923.06, kCent);
        EXPECT_NEAR(tfr.Quantita, imponibileTfr * 2 / 27, 1e-9);
        EXPECT_NEAR(tfr.Quantita, 142.45, kCent);
    }
    // 3 x 147.9275 = 443.7825, paid to the cent.
    EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("TREDICESIMA")).Competenze, KVTImportoMostrato(3 * tredicesima));
    EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("TREDICESIMA")).Competenze, 443.78);
    // The fund is paid to the cent: 3 x 142,448704 = 427,346111 pays 427,35.
    EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("TFR")).Competenze, KVTArrotonda(3 * imponibileTfr * 2 / 27, 2), 1e-9);
    EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("TFR")).Competenze, 427.35, kCent);
    const Riga ferie = Voce(n, 3, 2025, QStringLiteral("FERLIC"));
    EXPECT_NEAR(ferie.Riferimento, 6.51, 1e-6);
    EXPECT_DOUBLE_EQ(ferie.ImportoBase, KVTPrezzoMostrato((paga + indennita + kVittoAlloggio2025) / 26)); // 68.2742
}

// Maternity (MAT) and injury paid by INAIL (INAIL) days enter the TFR base at the pay the worker
// would have had, as sickness days do (civil code art. 2120, third paragraph): a 26th of pay,
// superminimum and seniority a day (with hourly pay the hours of the day at the hourly pay,
// superminimum and seniority), the board the month gives; not PagaMen / 26 alone. Live-in
// BS 2025, superminimum 50, March 2025; hourly CB, Monday, Wednesday, Friday 4 hours,
// superminimum 0.50 an hour.
//  * A whole month of maternity: 1003.99 + 50 + 171.60 = 1225.59 (not 1003.99 + 171.60); the
//    thirteenth month, of which maternity accrues a fifth, 0.2 x 1225.59 / 12 = 20.4265, and the
//    TFR base holds the share of a normal month, 1225.59 / 12 = 102.1325: 1327.7225.
//  * A whole month of INAIL: 1225.59 plus the whole thirteenth month 102.1325.
//  * Hourly, 3 MAT days (12 hours): 40 hours worked x 7.18 + 12 hours x 7.18 = 373.36; the
//    thirteenth month (6.68 + 0.50) x 4.33 x 12 / 12 less four fifths of the 3 of the month's 13
//    days of the timetable on maternity: 31.0894 x (1 - 0.8 x 3 / 13) = 25.349972, and the TFR
//    base holds the share of a normal month, 31.0894: 404.4494.
TEST_P(TKVTCalcoloTest, MaternityAndInjuryDaysEnterTheTfrAtThePayOfANormalDay)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        const char* codice;
        QList<int> giorni; // empty: every working day of the month
        double paga;
        double tredicesima;
    };
    const double normale = 1003.99 + 50 + kVittoAlloggio2025; // 1225.59
    const double oraria = (6.68 + 0.5) * 4.33 * 12;
    const Caso casi[] = {
        {"live-in, a whole month of maternity", 0, "MAT", {}, normale, 0.2 * normale / 12},
        {"live-in, a whole month of INAIL", 0, "INAIL", {}, normale, normale / 12},
        {"hourly, 3 days of maternity", 1, "MAT", {3, 5, 7}, 52 * (6.68 + 0.5), oraria / 12 * (1 - 0.8 * 3 / 13)},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = BadanteOColf(caso.metodo);
        base.Superminimo = caso.metodo == 0 ? 50 : 0.5;
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        EmettiMese(c, 3, 2025);
        for (QDate d(2025, 3, 1); d.month() == 3; d = d.addDays(1))
            if ((caso.giorni.isEmpty() || caso.giorni.contains(d.day())) && TKVTMovimenti().OreGiorno(d, c) > 0)
                Sostituisci(c, d, QString::fromLatin1(caso.codice));
        Elabora(c, 3, 2025);

        const Rateo t = Accantonamento(n, QStringLiteral("_TREDICESIMA"), 3, 2025);
        EXPECT_NEAR(t.Quantita, caso.tredicesima, 1e-9);
        // The TFR takes the thirteenth-month share of a normal month.
        const double tredicesimaNormale = caso.metodo == 0 ? normale / 12 : oraria / 12;
        const Rateo tfr = Accantonamento(n, QStringLiteral("_TFR"), 3, 2025);
        EXPECT_NEAR(tfr.Imponibile, caso.paga + tredicesimaNormale, 1e-9);
        EXPECT_NEAR(tfr.Quantita, (caso.paga + tredicesimaNormale) * 2 / 27, 1e-9);
        EXPECT_DOUBLE_EQ(Accantonamento(n, QStringLiteral("_FER"), 3, 2025).Quantita, 2.17);
    }
    EXPECT_NEAR(casi[0].paga, 1225.59, 1e-9);
    EXPECT_NEAR(casi[0].tredicesima, 20.43, kCent);
    EXPECT_NEAR(casi[2].tredicesima, 25.35, kCent);
}

// During compulsory maternity INPS's allowance carries 80 % of the thirteenth month: a day of
// maternity accrues a fifth of a normal day's share for the employer (holidays and TFR accrue
// whole), as the month page reminds ("solo il 20% della 13ma mensilità è a carico del datore di
// lavoro"), and the thirteenth month paid at the dismissal or in December follows. Live-in BS
// 2025, superminimum 50: a normal month accrues 1225.59 / 12 = 102.1325.
//  * March, a whole month of maternity: 0.2 x 102.1325 = 20.4265 (not 102.1325).
//  * March, maternity from Monday 17 (13 of 26 days): 102.1325 x (1 - 0.8 x 13 / 26) = 61.2795.
//  * January worked, February a whole month of maternity, dismissed on Monday 31 March: the
//    thirteenth month paid 102.1325 + 20.4265 + 102.1325 = 224.6915 (not 306.3975).
TEST_P(TKVTCalcoloTest, AMonthOfMaternityAccruesTheEmployersFifthOfTheThirteenthMonth)
{
    struct Caso
    {
        const char* nome;
        int mese;        // the month of maternity
        int dal;         // its first day
        bool licenziato; // dismissed on 31 March, months from January computed
        double rateo;
    };
    const double mese = (1003.99 + 50 + kVittoAlloggio2025) / 12; // 102.1325
    const Caso casi[] = {
        {"a whole month", 3, 1, false, 0.2 * mese},
        {"from the 17th", 3, 17, false, mese * (1 - 0.8 * 13 / 26)},
        {"paid at the dismissal", 2, 1, true, 0.2 * mese},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = Badante();
        base.Superminimo = 50;
        if (caso.licenziato)
            base.DataLic = QDate(2025, 3, 31);
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        for (int m = caso.licenziato ? 1 : 3; m <= 3; ++m)
        {
            EmettiMese(c, m, 2025);
            if (m == caso.mese)
                for (QDate d(2025, m, caso.dal); d.month() == m; d = d.addDays(1))
                    if (TKVTMovimenti().OreGiorno(d, c) > 0)
                        Sostituisci(c, d, QStringLiteral("MAT"));
            Elabora(c, m, 2025);
        }
        const Rateo t = Accantonamento(n, QStringLiteral("_TREDICESIMA"), caso.mese, 2025);
        EXPECT_NEAR(t.Imponibile, 12 * mese, 1e-9);
        EXPECT_NEAR(t.Quantita, caso.rateo, 1e-9);
        EXPECT_DOUBLE_EQ(Accantonamento(n, QStringLiteral("_FER"), caso.mese, 2025).Quantita, 2.17);
        if (caso.licenziato)
        {
            // 2 x 102.1325 + 20.4265 = 224.6915, paid to the cent.
            EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("TREDICESIMA")).Competenze,
                             KVTImportoMostrato(2 * mese + caso.rateo));
            EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("TREDICESIMA")).Competenze, 224.69);
        }
    }
    EXPECT_NEAR(casi[0].rateo, 20.43, kCent);
}

// The TFR of a month of compulsory maternity holds the pay of a normal month (civil code art.
// 2120, third paragraph): the days at a normal day's pay and the thirteenth-month share a normal
// month accrues, a twelfth of its base, whatever share of the thirteenth month the employer bears.
// Live-in level CS 2025, no superminimum: normal pay and board 1137.86 + 171.60 = 1309.46.
//  * A whole month of maternity: TFR base 1309.46 + 1309.46 / 12 = 1418.58, accrual 1418.58 x 2 /
//    27 = 105.08 (not the employer's fifth of the share, 1309.46 + 21.82 = 1331.28, accruing
//    98.61); the thirteenth month accrues the employer's fifth, 0.2 x 1309.46 / 12 = 21.82.
//  * Maternity from Monday 17 March (13 of 26 days): the same TFR base; the thirteenth month
//    1309.46 / 12 x (1 - 0.8 x 13 / 26) = 65.47.
TEST_P(TKVTCalcoloTest, TheTfrOfAMaternityMonthIsANormalMonths)
{
    struct Caso
    {
        const char* nome;
        int dal;            // first day of maternity in March 2025
        double quotaDatore; // the employer's share of the month's thirteenth month
    };
    const double normale = 1137.86 + kVittoAlloggio2025; // 1309.46
    const Caso casi[] = {{"a whole month", 1, 0.2}, {"from Monday 17", 17, 1 - 0.8 * 13 / 26}};
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = Badante();
        base.Livello_Cod = QStringLiteral("ACS");
        const SKVTDatiContratto c = Registra(base);
        ASSERT_DOUBLE_EQ(c.PagaMen, 1137.86);
        const QString n = c.NumContratto;
        EmettiMese(c, 3, 2025);
        for (QDate d(2025, 3, caso.dal); d.month() == 3; d = d.addDays(1))
            if (TKVTMovimenti().OreGiorno(d, c) > 0)
                Sostituisci(c, d, QStringLiteral("MAT"));
        Elabora(c, 3, 2025);

        EXPECT_NEAR(Accantonamento(n, QStringLiteral("_TREDICESIMA"), 3, 2025).Quantita,
                    normale / 12 * caso.quotaDatore, 1e-9);
        const Rateo tfr = Accantonamento(n, QStringLiteral("_TFR"), 3, 2025);
        EXPECT_NEAR(tfr.Imponibile, normale + normale / 12, 1e-9);
        EXPECT_NEAR(tfr.Quantita, (normale + normale / 12) * 2 / 27, 1e-9);
    }
    EXPECT_NEAR(normale + normale / 12, 1418.58, kCent);
    EXPECT_NEAR((normale + normale / 12) * 2 / 27, 105.08, kCent);
    EXPECT_NEAR(0.2 * normale / 12, 21.82, kCent);
    EXPECT_NEAR(normale / 12 * casi[1].quotaDatore, 65.47, kCent);
}

// Board is counted once in the TFR base. A holiday day is paid at (monthly pay + board) / 26, the
// day's board in cash, so the board in kind enters the base for the other days only, and a month
// with holidays has the base of a month of work. March 2025.
//  * Live-in CS 2025 (1137.86, board 171.60), holidays Monday 3 to Thursday 13 (10 days): ORD 16 x
//    1137.86 / 26 + FER 10 x 1309.46 / 26 + board 171.60 - 10 x 171.60 / 26 + 1309.46 / 12 =
//    1418.58, as without holidays (board counted twice would add 10 x 171.60 / 26 = 66.00 to the
//    base, 4.89 of TFR).
//  * Hourly CB (6.68), Monday, Wednesday, Friday 4 hours, a meal a working day (13 meals x 2.31 =
//    30.03), holidays on Monday 3, Wednesday 5, Friday 7: ORD 40 hours x 6.68 + FER 3 x (PagaMen +
//    30.03) / 26 + 30.03 - 3 x 30.03 / 26 + (PagaMen + 30.03) / 12, PagaMen = 6.68 x 4.33 x 12.
TEST_P(TKVTCalcoloTest, BoardIsCountedOnceInTheTfrBaseOfAMonthWithHolidays)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        QList<int> ferie; // days of March 2025
    };
    const Caso casi[] = {
        {"live-in, no holidays", 0, {}},
        {"live-in, 10 holidays", 0, {3, 4, 5, 6, 7, 8, 10, 11, 12, 13}},
        {"hourly with meals, 3 holidays", 1, {3, 5, 7}},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = BadanteOColf(caso.metodo);
        if (caso.metodo == 0)
            base.Livello_Cod = QStringLiteral("ACS");
        else
            base.Pasti = 13;
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        EmettiMese(c, 3, 2025);
        for (int giorno : caso.ferie)
            Sostituisci(c, QDate(2025, 3, giorno), QStringLiteral("FER"));
        Elabora(c, 3, 2025);

        const double vitto = c.Pasti * 2.31 + c.Pernott * 1.98;
        const double ferie = caso.ferie.size();
        double attesa = 0;
        if (caso.metodo == 0)
        {
            // The base of a month of work whatever the holidays.
            attesa = (26 - ferie) * c.PagaMen / 26 + ferie * (c.PagaMen + vitto) / 26 + vitto - ferie * vitto / 26 +
                     (c.PagaMen + vitto) / 12;
            EXPECT_NEAR(attesa, 1137.86 + 171.60 + (1137.86 + 171.60) / 12, 1e-9);
        }
        else
        {
            EXPECT_NEAR(c.PagaMen, 6.68 * 4.33 * 12, 1e-9);
            EXPECT_NEAR(vitto, 30.03, 1e-9);
            attesa = 40 * 6.68 + ferie * (c.PagaMen + vitto) / 26 + vitto - ferie * vitto / 26 +
                     (6.68 * 4.33 * 12 + vitto) / 12;
        }
        const Rateo tfr = Accantonamento(n, QStringLiteral("_TFR"), 3, 2025);
        EXPECT_NEAR(tfr.Imponibile, attesa, 1e-9);
        EXPECT_NEAR(tfr.Quantita, attesa * 2 / 27, 1e-9);
    }
    EXPECT_NEAR(10 * kVittoAlloggio2025 / 26, 66.00, kCent);
    EXPECT_NEAR(10 * kVittoAlloggio2025 / 26 * 2 / 27, 4.89, kCent);
}

// The thirteenth-month base is a whole month's pay: the function allowance of levels D and DS
// enters whole, with the monthly pay and the board, whatever days a part month pays; the month's
// pay and the TFR base keep the allowance of the days paid. Live-in level D hired on Monday 15
// September 2025 (14 days of 26, 16 calendar days: a whole month accrued): the allowance paid
// 197.95 x 14 / 26 = 106.59; thirteenth-month base 1338.65 + 197.95 + 171.60 = 1708.20, accrual
// 142.35 (with the 106.59 paid in the base, December's thirteenth month would come out
// 197.95 x 12 / 26 / 12 = 7.61 short); TFR base 14 x 1338.65 / 26 + 106.59 + 142.35 + the board of
// 14 days (28 meals and 14 nights, 92.40).
TEST_P(TKVTCalcoloTest, TheThirteenthMonthOfAPartMonthTakesTheWholeFunctionAllowance)
{
    const double paga = 1338.65;
    const double indennita = 197.95;
    SKVTDatiContratto base = NelMese(Badante(), QDate(2025, 9, 1), QDate(2025, 9, 15), QDate());
    base.Livello_Cod = QStringLiteral("AD");
    const SKVTDatiContratto c = Registra(base);
    ASSERT_DOUBLE_EQ(c.PagaMen, paga);
    const QString n = c.NumContratto;
    EmettiMese(c, 9, 2025);
    Elabora(c, 9, 2025);

    const double pagata = indennita * 14 / 26;
    // Paid to the cent: 197.95 x 14 / 26 = 106.588462, 106,59.
    EXPECT_DOUBLE_EQ(Voce(n, 9, 2025, QStringLiteral("INDENNITAFUNZIONE")).Competenze, KVTImportoMostrato(pagata));
    EXPECT_NEAR(pagata, 106.59, kCent);
    const Rateo t = Accantonamento(n, QStringLiteral("_TREDICESIMA"), 9, 2025);
    EXPECT_NEAR(t.Imponibile, paga + indennita + kVittoAlloggio2025, 1e-9);
    EXPECT_NEAR(t.Quantita, (paga + indennita + kVittoAlloggio2025) / 12, 1e-9);
    EXPECT_NEAR(t.Quantita, 142.35, kCent);
    EXPECT_NEAR(indennita * 12 / 26 / 12, 7.61, kCent);
    const double vitto14 = 28 * 2.31 + 14 * 1.98; // 92.40
    const Rateo tfr = Accantonamento(n, QStringLiteral("_TFR"), 9, 2025);
    EXPECT_NEAR(tfr.Imponibile, 14 * paga / 26 + pagata + t.Quantita + vitto14, 1e-9);
}

// The thirteenth month of November and December 2025 (97.965833 each) under the three ways of
// paying it. Without TredDicAuto nor TredicesimaCompreso December pays nothing and books nothing
// as paid: the balance stays for a later payout.
TEST_P(TKVTCalcoloTest, ThirteenthMonthIsBookedAsPaidOnlyWhenALinePaysIt)
{
    const double rateo = 1175.59 / 12;
    struct Caso
    {
        const char* nome;
        bool dicembre;
        bool compreso;
        double novembre; // NaN: no line
        double dicembreRiga;
        double saldo; // the year's balance after December
    };
    const double nessuna = std::numeric_limits<double>::quiet_NaN();
    const Caso casi[] = {
        {"paid later", false, false, nessuna, nessuna, 2 * rateo},
        {"paid in December", true, false, nessuna, 2 * rateo, 0},
        {"paid every month", false, true, rateo, rateo, 0},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = Badante();
        base.TredDicAuto = caso.dicembre;
        base.TredicesimaCompreso = caso.compreso;
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        for (int mese : {11, 12})
        {
            EmettiMese(c, mese, 2025);
            Elabora(c, mese, 2025);
        }
        const auto importo = [&](int mese)
        {
            const QList<Riga> r = Voci(n, mese, 2025, QStringLiteral("TREDICESIMA"));
            return r.isEmpty() ? nessuna : r.first().Competenze;
        };
        const auto confronta = [](double ottenuto, double atteso)
        {
            if (std::isnan(atteso))
                EXPECT_TRUE(std::isnan(ottenuto)) << ottenuto;
            else // paid to the cent
                EXPECT_DOUBLE_EQ(ottenuto, KVTImportoMostrato(atteso));
        };
        confronta(importo(11), caso.novembre);
        confronta(importo(12), caso.dicembreRiga);
        if (std::isnan(caso.dicembreRiga))
        {
            EXPECT_TRUE(std::isnan(Forzatura(n, QStringLiteral("TREDICESIMA"), 12, 2025)));
        }
        EXPECT_NEAR(TKVTMovimentiForzature::Saldo(n, QStringLiteral("TREDICESIMA"), 12, 2025, true, true, true),
                    caso.saldo, 1e-9);
    }
}

KVT_SU_ENTRAMBI(TKVTCalcoloTest);
