#include "U_kvtoraridilavoro.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "u_KVTImporti.h"

#include <algorithm>

// The month's contributions and sickness fund: the bands, the weeks of the month, the hours that
// count, the rows the papers read.
// The rates, the contracts and how figures are compared: kvt_test_calcolo.h.

using namespace kvt_calcolo;

// Hourly contracts up to 24 hours a week fall into a pay band by the effective hourly pay of the
// month: hourly pay (with superminimum and seniority) plus one twelfth for the thirteenth month,
// rounded to the cent (no board here). 2025 bands (CUAF, open-ended), worker's share an hour:
// up to 9.48 -> 0.42, over 9.48 up to 11.54 -> 0.48, over 11.54 -> 0.58; over 24 hours a week
// one band whatever the pay -> 0.31. March 2025, its first week starting on Sunday 23 February.
TEST_P(TKVTCalcoloTest, HourlyContractsInEachContributionBand)
{
    struct Caso
    {
        const char* nome;
        const char* livello;
        double pagaOra; // 0: the minimum wage of the level
        double superminimo;
        std::initializer_list<int> giorni;
        int minuti;
        double oreOrd;        // ORD hours of March
        double oreContributi; // hours of the five weeks whose Saturday is in March
        double aliquota;
    };
    const Caso casi[] = {
        // Monday, Wednesday, Friday 4 hours (12 a week): 13 days of March; weeks of 12 hours.
        {"livello CB, 6.68 x 13/12 = 7.24", "CB", 0, 0, {1, 3, 5}, 240, 13 * 4, 5 * 12, 0.42},
        {"8.75 x 13/12 = 9.479 -> 9.48, the band's upper bound", "CB", 8.75, 0, {1, 3, 5}, 240, 13 * 4, 5 * 12, 0.42},
        {"8.76 x 13/12 = 9.49", "CB", 8.76, 0, {1, 3, 5}, 240, 13 * 4, 5 * 12, 0.48},
        {"livello CD, 9.12 x 13/12 = 9.88", "CD", 0, 0, {1, 3, 5}, 240, 13 * 4, 5 * 12, 0.48},
        {"livello CD + 2.00 superminimum, 11.12 x 13/12 = 12.05", "CD", 0, 2, {1, 3, 5}, 240, 13 * 4, 5 * 12, 0.58},
        // Monday to Friday 5 hours (25 a week): 21 days of March; weeks of 25 hours.
        {"25 hours a week, livello CB", "CB", 0, 0, {1, 2, 3, 4, 5}, 300, 21 * 5, 5 * 25, 0.31},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = Contratto(QString::fromLatin1(caso.livello), 1, caso.giorni, caso.minuti,
                                           QDate(2025, 1, 1), QDate(2024, 10, 1));
        if (caso.pagaOra > 0)
        {
            base.PagaCollegataMinimo = false;
            base.PagaOra = caso.pagaOra;
        }
        base.Superminimo = caso.superminimo;
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        EmettiMese(c, 2, 2025);
        EmettiMese(c, 3, 2025);
        Elabora(c, 3, 2025);

        const double pagaOra = c.PagaOra;
        const double oreSett = c.OreSett;
        const Riga ord = Voce(n, 3, 2025, QStringLiteral("ORD"));
        EXPECT_EQ(ord, (Riga{QStringLiteral("ORD"), QStringLiteral("LAVORATO"), caso.oreOrd, QStringLiteral("ORE"),
                             KVTPrezzoMostrato(pagaOra), KVTImportoRiga(caso.oreOrd, pagaOra), 0, 0}));
        // The superminimum of hourly pay is per hour: every ORD hour carries it (its line an amount
        // to the cent).
        const double superminimo = caso.superminimo * caso.oreOrd;
        EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("_SUPERMINIMO")).Competenze, KVTImportoMostrato(superminimo));
        // Thirteenth month: (hourly pay + superminimum) x 4.33 weeks x weekly hours, a twelfth a month.
        const double baseTredicesima = (pagaOra + caso.superminimo) * 4.33 * oreSett;
        const Rateo tredicesima = Accantonamento(n, QStringLiteral("_TREDICESIMA"), 3, 2025);
        EXPECT_NEAR(tredicesima.Imponibile, baseTredicesima, 1e-9);
        EXPECT_NEAR(tredicesima.Quantita, baseTredicesima / 12, 1e-9);
        // TFR: ORD pay + superminimum + thirteenth accrual, / 13.5.
        EXPECT_NEAR(Accantonamento(n, QStringLiteral("_TFR"), 3, 2025).Quantita,
                    (caso.oreOrd * pagaOra + superminimo + baseTredicesima / 12) * 2 / 27, 1e-9);
        // Holidays: the ORD hours in days of the contract (weekly hours / working weekdays) exceed
        // half the month's working days (the weekdays x 4.33, rounded).
        EXPECT_DOUBLE_EQ(Accantonamento(n, QStringLiteral("_FER"), 3, 2025).Quantita, 2.17);

        const Riga contributi = Voce(n, 3, 2025, QStringLiteral("_CONTRIBUTI"));
        EXPECT_DOUBLE_EQ(contributi.Riferimento, caso.oreContributi);
        EXPECT_DOUBLE_EQ(contributi.ImportoBase, caso.aliquota);
        EXPECT_NEAR(contributi.Trattenute, caso.oreContributi * caso.aliquota, 1e-9);
        EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("_CASSAMAL")).Trattenute, caso.oreContributi * 0.02, 1e-9);
    }
}

// Weekly hours keep their part hour: OreSett is the week's minutes / 60, and the monthly pay, the
// thirteenth month, the holidays and the contribution band all read it whole. Hourly pay, the
// second quarter of 2025 (its weeks: Saturdays 5 April to 28 June, 4 + 5 + 4 = 13; holidays hold
// their hours), the band fixed by the contract's weekly hours (FISSO), 2025 worker's shares an hour.
//  * 10 h 30 (Monday, Wednesday, Friday 08:00-11:30) at 9.00 an hour: PagaMen 9 x 4.33 x 10.5 =
//    409.185 (10 whole hours would give 389.70); thirteenth-month base 409.185, accrual 34.09875;
//    the holidays of Monday 21 and Friday 25 April 2 x 409.185 / 26 = 31.4758; effective pay
//    9 x 13 / 12 = 9.75, band over 9.48 up to 11.54: 0.48, the quarter 13 x 10.5 = 136.5 hours,
//    counted from the rows, 65.52.
//  * 24 h 30 (Monday to Friday 08:00-12:54), livello CB 6.68: PagaMen 6.68 x 4.33 x 24.5 =
//    708.6478 (24 whole hours would give 694.1856); accrual 59.053983; holidays 2 x 708.6478 / 26 =
//    54.5114; over 24 hours a week: the fixed band 0.31 (24 hours fall in the pay band 0.42), the
//    quarter 13 x 24.5 = 318.5 hours x 0.31 = 98.735.
//  * 24 h (Monday to Friday 08:00-12:48), livello CB, whole hours: PagaMen 694.1856, accrual
//    57.8488, holidays 53.3989, "up to 24 hours": 0.42, 13 x 24 = 312 hours, 131.04.
TEST_P(TKVTCalcoloTest, WeeklyHoursKeepTheirPartHour)
{
    struct Caso
    {
        const char* nome;
        std::initializer_list<int> giorni;
        int minuti;
        double pagaOra; // 0: the minimum of livello CB, 6.68
        double oreSett;
        double aliquota;
    };
    const Caso casi[] = {
        {"10 h 30 at 9.00", {1, 3, 5}, 210, 9, 10.5, 0.48},
        {"24 h 30, livello CB", {1, 2, 3, 4, 5}, 294, 0, 24.5, 0.31},
        {"24 h, livello CB", {1, 2, 3, 4, 5}, 288, 0, 24, 0.42},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base =
            Contratto(QStringLiteral("CB"), 1, caso.giorni, caso.minuti, QDate(2025, 1, 1), QDate(2024, 10, 1));
        if (caso.pagaOra > 0)
        {
            base.PagaCollegataMinimo = false;
            base.PagaOra = caso.pagaOra;
        }
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        const double pagaOra = caso.pagaOra > 0 ? caso.pagaOra : 6.68;
        const double pagaMen = pagaOra * 4.33 * caso.oreSett;
        EXPECT_DOUBLE_EQ(c.OreSett, caso.oreSett);
        EXPECT_NEAR(c.PagaMen, pagaMen, 1e-9);
        for (int mese = 3; mese <= 6; ++mese)
            EmettiMese(c, mese, 2025);
        double ore = 0;
        double dovuto = 0;
        for (int mese = 4; mese <= 6; ++mese)
        {
            SCOPED_TRACE(mese);
            Elabora(c, mese, 2025);
            const Rateo tredicesima = Accantonamento(n, QStringLiteral("_TREDICESIMA"), mese, 2025);
            EXPECT_NEAR(tredicesima.Imponibile, pagaMen, 1e-9);
            EXPECT_NEAR(tredicesima.Quantita, pagaMen / 12, 1e-9);
            const Riga contributi = Voce(n, mese, 2025, QStringLiteral("_CONTRIBUTI"));
            EXPECT_DOUBLE_EQ(contributi.ImportoBase, caso.aliquota);
            EXPECT_DOUBLE_EQ(contributi.Riferimento, (mese == 5 ? 5 : 4) * caso.oreSett);
            ore += contributi.Riferimento;
            dovuto += contributi.Trattenute;
        }
        const Riga festivi = Voce(n, 4, 2025, QStringLiteral("FES"));
        EXPECT_DOUBLE_EQ(festivi.Riferimento, 2);
        // 2 days at the day rate to four decimals, rounded once (2 x 15.7379 = 31,48 for 10 h 30).
        EXPECT_DOUBLE_EQ(festivi.Competenze, KVTImportoRiga(2, pagaMen / 26));

        // The quarter statement: 13 weeks of the contract's hours at the band's rate, each month's
        // line withheld to the cent (24 h 30: 98 x 0.31 = 30.38, 122.5 x 0.31 = 37.975 → 37.98,
        // 98 x 0.31 = 30.38: 98.74 against 98.735 for the quarter unrounded).
        EXPECT_DOUBLE_EQ(ore, 13 * caso.oreSett);
        EXPECT_NEAR(dovuto, 13 * caso.oreSett * caso.aliquota, 3 * kCent);
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT SUM(Quantita), SUM(TotContrDip), MIN(ContrDip), MAX(ContrDip) FROM "
                               "vw_Stampa_Contributi_Fisso WHERE Contratti_NumContratto = ? AND Contributi_Anno = 2025 "
                               "AND Contributi_Trimestre = 2"),
                {n});
        ASSERT_EQ(db.RecordCount(), 1);
        db.First();
        EXPECT_DOUBLE_EQ(db.Fields(0).AsFloat(), 13 * caso.oreSett);
        EXPECT_NEAR(db.Fields(1).AsFloat(), 13 * caso.oreSett * caso.aliquota, 1e-9);
        EXPECT_DOUBLE_EQ(db.Fields(2).AsFloat(), caso.aliquota);
        EXPECT_DOUBLE_EQ(db.Fields(3).AsFloat(), caso.aliquota);
    }
}

// A consolidated month's papers keep the contributions it was computed with, whatever later
// happens to the revision: 24 h 30 of livello CB, April and May 2025 computed, April consolidated;
// the revision is then changed to 24 hours and no CUAF. April still prints 4 weeks, 98 hours in the
// band of more than 24 hours at 0,31 + 0,91 (CUAF); May, still open, follows the revision: the band
// up to 24 hours without CUAF, 0,42 + 1,27.
TEST_P(TKVTCalcoloTest, AConsolidatedMonthPrintsTheContributionsItWasComputedWith)
{
    const SKVTDatiContratto c =
        Registra(Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5}, 294, QDate(2025, 1, 1), QDate(2024, 10, 1)));
    const QString n = c.NumContratto;
    for (int mese = 3; mese <= 5; ++mese)
        EmettiMese(c, mese, 2025);
    Elabora(c, 4, 2025);
    Elabora(c, 5, 2025);
    TKVTDatabase db;
    ASSERT_TRUE(db.Query(QStringLiteral("UPDATE tb_Cedolini SET Stato = 'CONSOLIDATO' WHERE Contratti_Num = ? AND Data = ?"),
                         1, {n, QDate(2025, 4, 1)}));
    ASSERT_TRUE(db.Query(QStringLiteral("UPDATE tb_Contratti SET OreSett = 24, Cuaf = 0 WHERE NumContratto = ?"), 1, {n}));
    const auto riga = [&](const QString& vista, int mese)
    {
        TKVTDatabase v;
        v.Apri(QStringLiteral("SELECT NumeroSettimane, Quantita, ContrDip, ContrDat, TotContrDip, TotContr FROM ") + vista +
                   QStringLiteral(" WHERE Contratti_NumContratto = ? AND Elaborato_Anno = 2025 AND Elaborato_Mese = ?"),
               {n, mese});
        QStringList r;
        for (v.First(); !v.Eof(); v.Next())
        {
            QStringList campi;
            for (int i = 0; i < v.FieldCount(); ++i)
                campi << QString::number(KVTArrotonda(v.Fields(i).AsFloat(), 4));
            r << campi.join(u' ');
        }
        return r;
    };
    // Whichever way of counting the paper is asked for: the month's own rows.
    for (const char* vista : {"vw_Stampa_Contributi_Fisso", "vw_Stampa_Contributi"})
    {
        SCOPED_TRACE(vista);
        EXPECT_EQ(riga(QString::fromLatin1(vista), 4), QStringList{QStringLiteral("4 98 0.31 0.91 30.38 119.56")});
    }
    EXPECT_EQ(riga(QStringLiteral("vw_Stampa_Contributi_Fisso"), 5),
              QStringList{QStringLiteral("5 122.5 0.42 1.27 51.45 207.025")});
    // The sickness fund of April as computed: 98 hours at the fund's rates.
    EXPECT_EQ(riga(QStringLiteral("vw_Stampa_Cassa_Malattia"), 4).size(), 1);
}

// The same part-time hourly contract (Monday to Friday 4 hours, livello CB, effective pay 7.24:
// band 0.42) with 6 hours of daytime overtime on Wednesday 12 March, which takes that week to 26
// hours. FISSO keeps the contract's band for every week: (5 x 20 + 6) x 0.42 = 106 x 0.42 = 44.52.
// VARIABILE bands each week by its hours: 4 weeks x 20 = 80 h x 0.42 = 33.60, and the week of 26
// hours over 24: 26 x 0.31 = 8.06. Overtime: (6.68 + no board) x 1.25 = 8.35 an hour, 6 x 8.35 =
// 50.10. Six minutes of the night increase are 0.1 hours exactly: 0.1 x 6.68 x 0.2 = 0.1336.
TEST_P(TKVTCalcoloTest, FixedAndVariableContributionsInAWeekWithOvertime)
{
    struct Caso
    {
        int modo;
        QList<QPair<double, double>> bande; // hours, rate
    };
    const Caso casi[] = {{0, {{106, 0.42}}}, {1, {{26, 0.31}, {80, 0.42}}}};
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.modo);
        SKVTDatiContratto base =
            Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5}, 240, QDate(2025, 1, 1), QDate(2024, 10, 1));
        base.ModCalcoloContributi = caso.modo;
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        EmettiMese(c, 2, 2025);
        EmettiMese(c, 3, 2025);
        Aggiungi(c, QDate(2025, 3, 12), QStringLiteral("STR25"), 360);
        Aggiungi(c, QDate(2025, 3, 12), QStringLiteral("ORD20"), 6);
        Elabora(c, 3, 2025);

        const QList<Riga> contributi = Voci(n, 3, 2025, QStringLiteral("_CONTRIBUTI"));
        ASSERT_EQ(contributi.size(), caso.bande.size());
        for (int i = 0; i < contributi.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(contributi[i].Riferimento, caso.bande[i].first);
            EXPECT_DOUBLE_EQ(contributi[i].ImportoBase, caso.bande[i].second);
            EXPECT_DOUBLE_EQ(contributi[i].Trattenute, KVTImportoRiga(caso.bande[i].first, caso.bande[i].second));
        }
        // The sickness fund is per hour, without bands: 106 x 0.02.
        EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("_CASSAMAL")).Trattenute, 2.12, 1e-9);

        EXPECT_EQ(Voce(n, 3, 2025, QStringLiteral("STR25")),
                  (Riga{QStringLiteral("STR25"), QStringLiteral("LAVORATO"), 6, QStringLiteral("ORE"),
                        KVTPrezzoMostrato(6.68 * 1.25), 50.10, 0, 0}));
        // The night increase: 0.1 hours x 1.336 = 0.1336, stored as printed: 0,13.
        const Riga notturno = Voce(n, 3, 2025, QStringLiteral("ORD20"));
        EXPECT_EQ(notturno.Riferimento, 0.1);
        EXPECT_DOUBLE_EQ(notturno.Competenze, 0.13);
    }
}

// Unpaid absence (ASS) is not paid time: its hours come off the contribution and sickness-fund
// hours of the week it falls in. Weeks Sunday to Saturday, the five whose Saturday is in March
// 2025 (1, 8, 15, 22, 29; the first starts in February). Effective hourly pay of livello CB 6.68
// x 13/12 = 7.24, so a week up to 24 hours pays 0.42 an hour, over 24 hours 0.31; a live-in at
// 1003.99 + board is in the open pay band at 0.31 over 24 hours; sickness fund 0.02 an hour.
//  * Hourly, Monday, Wednesday, Friday 4 hours (12 a week), 2 hours of absence on Wednesday 12
//    beside the day's 4 worked: 5 x 12 - 2 = 58 hours paid, 58 x 0.42 = 24.36 (not 60 x 0.42 =
//    25.20), fund 58 x 0.02 = 1.16; the absence withheld 2 x 6.68 = 13.36.
//  * Hourly, Monday to Friday 5 hours (25 a week), the same 2 hours: FISSO keeps the contract's
//    band, 123 x 0.31 = 38.13; VARIABILE bands the week of Saturday 15 by its 23 hours paid:
//    23 x 0.42 = 9.66 and 4 x 25 = 100 x 0.31 = 31.00.
//  * Live-in, Monday to Saturday 9 hours (54 a week): 2 hours of absence beside the work of
//    Thursday 13 and a whole day of absence in place of the work of Thursday 20 (its 9 hours
//    withheld once, not twice): 270 - 2 - 9 = 259 hours, every week over 24, 259 x 0.31 = 80.29,
//    fund 259 x 0.02 = 5.18, in either way of counting.
//  * The same contracts without absence: 60, 125 and 270 hours.
// The quarter statement of the first quarter lists March with the same hours and amounts.
TEST_P(TKVTCalcoloTest, UnpaidAbsenceHoursComeOffTheContributionHoursOfTheirWeek)
{
    struct Assenza
    {
        int giorno;
        int minuti; // 0: the whole day's row replaced by the absence
    };
    struct Caso
    {
        const char* nome;
        int metodo;
        std::initializer_list<int> giorni;
        int minuti;
        int modo;
        QList<Assenza> assenze;
        QList<QPair<double, double>> bande; // hours, rate, in the order of the hours
        double oreAssenza;
    };
    const Caso casi[] = {
        {"hourly 12 h a week, 2 hours of absence", 1, {1, 3, 5}, 240, 0, {{12, 120}}, {{58, 0.42}}, 2},
        {"hourly 12 h a week, no absence", 1, {1, 3, 5}, 240, 0, {}, {{60, 0.42}}, 0},
        {"hourly 25 h a week, FISSO", 1, {1, 2, 3, 4, 5}, 300, 0, {{12, 120}}, {{123, 0.31}}, 2},
        {"hourly 25 h a week, VARIABILE", 1, {1, 2, 3, 4, 5}, 300, 1, {{12, 120}}, {{23, 0.42}, {100, 0.31}}, 2},
        {"hourly 25 h a week, VARIABILE, no absence", 1, {1, 2, 3, 4, 5}, 300, 1, {}, {{125, 0.31}}, 0},
        {"live-in, FISSO", 0, {1, 2, 3, 4, 5, 6}, 540, 0, {{13, 120}, {20, 0}}, {{259, 0.31}}, 11},
        {"live-in, VARIABILE", 0, {1, 2, 3, 4, 5, 6}, 540, 1, {{13, 120}, {20, 0}}, {{259, 0.31}}, 11},
        {"live-in, no absence", 0, {1, 2, 3, 4, 5, 6}, 540, 0, {}, {{270, 0.31}}, 0},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = caso.metodo == 0 ? Badante()
                                                  : Contratto(QStringLiteral("CB"), 1, caso.giorni, caso.minuti,
                                                              QDate(2025, 1, 1), QDate(2024, 10, 1));
        base.ModCalcoloContributi = caso.modo;
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        EmettiMese(c, 2, 2025);
        EmettiMese(c, 3, 2025);
        for (const Assenza& a : caso.assenze)
        {
            if (a.minuti == 0)
                Sostituisci(c, QDate(2025, 3, a.giorno), QStringLiteral("ASS"));
            else
                Aggiungi(c, QDate(2025, 3, a.giorno), QStringLiteral("ASS"), a.minuti);
        }
        Elabora(c, 3, 2025);

        if (caso.oreAssenza > 0)
        {
            const Riga assenza = Voce(n, 3, 2025, QStringLiteral("ASS"));
            EXPECT_DOUBLE_EQ(assenza.Riferimento, caso.oreAssenza);
            // The hours at the hourly pay to four decimals, rounded once.
            EXPECT_DOUBLE_EQ(assenza.Trattenute, KVTImportoRiga(caso.oreAssenza, c.PagaOra));
        }
        double ore = 0;
        const QList<Riga> contributi = Voci(n, 3, 2025, QStringLiteral("_CONTRIBUTI"));
        ASSERT_EQ(contributi.size(), caso.bande.size());
        for (int i = 0; i < contributi.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(contributi[i].Riferimento, caso.bande[i].first);
            EXPECT_DOUBLE_EQ(contributi[i].ImportoBase, caso.bande[i].second);
            EXPECT_DOUBLE_EQ(contributi[i].Trattenute, KVTImportoRiga(caso.bande[i].first, caso.bande[i].second));
            ore += caso.bande[i].first;
        }
        const Riga cassa = Voce(n, 3, 2025, QStringLiteral("_CASSAMAL"));
        EXPECT_DOUBLE_EQ(cassa.Riferimento, ore);
        EXPECT_NEAR(cassa.Trattenute, ore * 0.02, 1e-9);

        // The quarter statements read the same hours.
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT SUM(Quantita), SUM(TotContrDip) FROM ") +
                    (caso.modo == 0 ? QStringLiteral("vw_Stampa_Contributi_Fisso") : QStringLiteral("vw_Stampa_Contributi")) +
                    QStringLiteral(" WHERE Contratti_NumContratto = ? AND Contributi_Anno = 2025 AND "
                                   "Contributi_Trimestre = 1 AND Elaborato_Mese = 3"),
                {n});
        ASSERT_EQ(db.RecordCount(), 1);
        db.First();
        EXPECT_DOUBLE_EQ(db.Fields(0).AsFloat(), ore);
        double dovuto = 0;
        for (const Riga& r : contributi)
            dovuto += r.Trattenute;
        EXPECT_NEAR(db.Fields(1).AsFloat(), dovuto, 1e-9);
        db.Apri(QStringLiteral("SELECT Quantita, TotContrDip FROM vw_Stampa_Cassa_Malattia WHERE "
                               "Contratti_NumContratto = ? AND Contributi_Anno = 2025 AND Contributi_Trimestre = 1 "
                               "AND Elaborato_Mese = 3"),
                {n});
        ASSERT_EQ(db.RecordCount(), 1);
        db.First();
        EXPECT_DOUBLE_EQ(db.Fields(0).AsFloat(), ore);
        EXPECT_NEAR(db.Fields(1).AsFloat(), ore * 0.02, 1e-9);
    }
}

// The week across a take-over. Hourly carer (level CB), Monday to Saturday 4 h 15 (25,5 hours a
// week, band "OLTRE 24 ORE SETTIMANALI": 1,22 an hour, 0,31 the worker's), hired on 1 June 2018 and
// taken over on Wednesday 1 January 2025. The week from Sunday 29 December to Saturday 4 January
// belongs to January by its Saturday: counted whole, 25,5 hours (29/12 Sunday 0, 30 and 31
// December 4,25 each from the timetable, 8,5 hours, plus 1 to 4 January 4 x 4,25 = 17, New Year's
// Day paid as a holiday); January has the weeks of 4, 11, 18 and 25 January: 4 x 25,5 = 102 hours,
// 102 x 0,31 = 31,62 withheld (not 93,5 hours and 28,99, the first week from the take-over day
// only). The quarter: February 4 weeks (1 to 22 February) 102 hours, March 5 (1 to 29 March) 127,5:
// 331,5 hours and 331,5 x 1,22 = 404,43 (not 323 and 394,06). With the opening balances saying
// the days before the take-over were declared elsewhere, or for a worker hired on 1 January, the
// week counts from 1 January: 93,5 hours in January.
TEST_P(TKVTCalcoloTest, WeekAcrossTheTakeOverCountsWholeInItsQuarter)
{
    struct Caso
    {
        const char* nome;
        QDate assunzione;
        bool denunciati;
        double oreGennaio;
        double oreTrimestre;
        bool riga; // the row of the days before the take-over
    };
    const Caso casi[] = {
        {"taken over", QDate(2018, 6, 1), false, 4 * 25.5, 4 * 25.5 + 4 * 25.5 + 5 * 25.5, true},
        {"days before declared elsewhere", QDate(2018, 6, 1), true, 4 * 4.25 + 3 * 25.5,
         4 * 4.25 + 3 * 25.5 + 4 * 25.5 + 5 * 25.5, false},
        {"new hire on 1 January", QDate(2025, 1, 1), false, 4 * 4.25 + 3 * 25.5,
         4 * 4.25 + 3 * 25.5 + 4 * 25.5 + 5 * 25.5, false},
    };
    // January's earnings of the two contracts hired in 2018: the days before the take-over were
    // paid by the payroll before, so counting them for the contributions pays nothing more.
    QList<QList<Riga>> competenzeGennaio;
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base =
            Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5, 6}, 255, QDate(2025, 1, 1), caso.assunzione);
        base.DataIni = QDate(2025, 1, 1);
        base.OreSett = 25.5;
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        TKVTDatiStorici storico = Storico(c, QDate(2025, 1, 1));
        storico.Dati.GiorniPresaDenunciati = caso.denunciati;
        ASSERT_TRUE(storico.Salva());
        for (int mese = 1; mese <= 3; ++mese)
        {
            EmettiMese(c, mese, 2025);
            Elabora(c, mese, 2025);
        }
        // The days before the take-over are one opening-balance row of 2 x 255 minutes on 31
        // December, however many times January is computed.
        Elabora(c, 1, 2025);
        QList<RigaMovimento> depositi = Righe(n, QStringLiteral("ORD"));
        depositi.removeIf([](const RigaMovimento& r) { return r.Deposito != 1; });
        QList<RigaMovimento> attesi;
        if (caso.riga)
            attesi.append({QDate(2024, 12, 31), QStringLiteral("ORD"), 2 * 255, 1, 0});
        EXPECT_EQ(depositi, attesi);

        const Riga gennaio = Voce(n, 1, 2025, QStringLiteral("_CONTRIBUTI"));
        EXPECT_NEAR(gennaio.Riferimento, caso.oreGennaio, 1e-9);
        EXPECT_NEAR(gennaio.ImportoBase, 0.31, 1e-9);
        EXPECT_DOUBLE_EQ(gennaio.Trattenute, KVTImportoRiga(caso.oreGennaio, 0.31)); // 93.5 x 0.31 = 28.985: 28,99
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT SUM(Quantita), SUM(TotContr), SUM(NumeroSettimane) FROM vw_MovimentiContrFisso "
                               "WHERE Contratto_Num = ? AND Anno = 2025 AND Trimestre = 1"),
                {n});
        db.First();
        EXPECT_NEAR(db.Fields(0).AsFloat(), caso.oreTrimestre, 1e-9);
        EXPECT_NEAR(db.Fields(1).AsFloat(), caso.oreTrimestre * 1.22, 1e-9);
        EXPECT_EQ(db.Fields(2).AsInteger(), 13);
        QList<Riga> competenze = Righe(n, 1, 2025);
        competenze.removeIf([](const Riga& r) { return r.Competenze == 0; });
        competenzeGennaio.append(competenze);
    }
    ASSERT_EQ(competenzeGennaio.size(), 3);
    EXPECT_FALSE(competenzeGennaio[0].isEmpty());
    EXPECT_EQ(competenzeGennaio[0], competenzeGennaio[1]);
    EXPECT_NEAR(KVTImportoMostrato(331.5 * 1.22), 404.43, 1e-9);
    EXPECT_NEAR(KVTImportoMostrato(102 * 0.31), 31.62, 1e-9);
}

// Who bears the contributions and whether the contract pays into the sickness fund.
TEST_P(TKVTCalcoloTest, EmployerBearingTheDeductionsWritesNone)
{
    struct Caso
    {
        const char* nome;
        bool contrSoloDatore;
        bool cassaSoloDatore;
        bool cassaMalattia;
        bool contributi;
        bool cassa;
    };
    const Caso casi[] = {
        {"the worker pays both", false, false, true, true, true},
        {"the employer bears the contributions", true, false, true, false, true},
        {"the employer bears the sickness fund", false, true, true, true, false},
        {"no sickness fund", false, false, false, true, false},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = Badante();
        base.ContrSoloDatore = caso.contrSoloDatore;
        base.CassaSoloDatore = caso.cassaSoloDatore;
        base.CassaMalattia = caso.cassaMalattia;
        const SKVTDatiContratto c = Registra(base);
        EmettiMese(c, 3, 2025);
        Elabora(c, 3, 2025);
        EXPECT_EQ(Voci(c.NumContratto, 3, 2025, QStringLiteral("_CONTRIBUTI")).size(), caso.contributi ? 1 : 0);
        EXPECT_EQ(Voci(c.NumContratto, 3, 2025, QStringLiteral("_CASSAMAL")).size(), caso.cassa ? 1 : 0);
        // Withheld or not, the month keeps both for its papers.
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Voce FROM tb_ContributiCedolino WHERE Contratto_Num = ? AND Anno = 2025 AND "
                               "Mese = 3 ORDER BY Voce"),
                {c.NumContratto});
        QStringList voci;
        for (db.First(); !db.Eof(); db.Next())
            voci << db.Fields(0).AsString();
        EXPECT_EQ(voci, (QStringList{QStringLiteral("_CASSAMAL"), QStringLiteral("_CONTRIBUTI")}));
    }
}

// The contribution rows a month keeps are stored with its payslip lines, INPS and sickness fund
// together (one deletion and one insert a month): computed again, the month keeps one set of rows,
// the figures of its views, each row with its own kind's columns and the other kind's left empty.
TEST_P(TKVTCalcoloTest, AMonthComputedAgainKeepsOneSetOfContributionRows)
{
    const SKVTDatiContratto c = Registra(Badante());
    EmettiMese(c, 3, 2025);
    const auto righe = [&c]
    {
        QStringList r;
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Voce, ID_Fascia, FasceOreSettContributi_ID, CassaMalattia, Quantita, ContrDip, "
                               "TotContrDip, ContrDat, TotContr FROM tb_ContributiCedolino WHERE Contratto_Num = ? AND "
                               "Anno = 2025 AND Mese = 3 ORDER BY Voce, ContrDip, Quantita"),
                {c.NumContratto});
        for (db.First(); !db.Eof(); db.Next())
        {
            QStringList campi;
            for (int i = 0; i < db.FieldCount(); ++i)
                campi << (db.Fields(i).IsNull() ? QStringLiteral("NULL") : db.Fields(i).AsString());
            r << campi.join(u'|');
        }
        return r;
    };
    const auto vista = [&c](const char* nome)
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Contratto_Num = ? AND Anno = 2025 AND Mese = 3")
                    .arg(QLatin1String(nome)),
                {c.NumContratto});
        db.First();
        return db.Fields(0).AsInteger();
    };
    const auto diVoce = [](const QStringList& r, const char* voce)
    {
        return static_cast<int>(std::count_if(r.cbegin(), r.cend(), [voce](const QString& riga)
                                              { return riga.startsWith(QLatin1String(voce) + u'|'); }));
    };
    Elabora(c, 3, 2025);
    const QStringList prima = righe();
    Elabora(c, 3, 2025);
    EXPECT_EQ(righe(), prima);
    ASSERT_EQ(diVoce(prima, "_CONTRIBUTI"), vista("vw_MovimentiContrFisso"));
    ASSERT_EQ(diVoce(prima, "_CASSAMAL"), vista("vw_MovimentiCassaMalattia"));
    ASSERT_FALSE(prima.isEmpty());
    for (const QString& r : prima)
    {
        const QStringList campi = r.split(u'|');
        const bool cassa = campi.at(0) == QLatin1String("_CASSAMAL");
        EXPECT_EQ(campi.at(2) == QLatin1String("NULL"), cassa) << r.toStdString(); // the INPS band's hours
        EXPECT_EQ(campi.at(3) == QLatin1String("NULL"), !cassa) << r.toStdString(); // the fund's own
        EXPECT_NE(campi.at(1), QStringLiteral("NULL")) << r.toStdString();
    }
}

namespace
{
/// The contract `c` working the nights from `da` to `a` (minutes) Monday to Saturday: split at
/// midnight as the contracts window proposes (`aMano` false), or the evening to 24:00 and the next
/// morning from 00:00 typed as slots of their own (true). The stored timetable is the same.
SKVTDatiContratto Notturno(SKVTDatiContratto c, int da, int a, bool aMano)
{
    TKVTOrariDiLavoro o;
    QList<SKVTOrariDiLavoro> fasce;
    int n = 0;
    for (int g = 1; g <= 6; ++g)
    {
        SKVTOrariDiLavoro notte = InizializzaOrariDiLavoro();
        notte.NumGiornoSet = g;
        notte.OraDa = da;
        notte.OraA = a;
        if (!aMano)
        {
            for (const SKVTParteFascia& p : o.DividiNotte(notte))
                fasce = o.AggiungiFascia(p.Fascia, fasce, n);
            continue;
        }
        SKVTOrariDiLavoro sera = notte;
        sera.OraA = 1440;
        sera.NumOre = 1440 - da;
        SKVTOrariDiLavoro mattina = notte;
        mattina.NumGiornoSet = g + 1;
        mattina.OraDa = 0;
        mattina.NumOre = a;
        fasce = o.AggiungiFascia(sera, fasce, n);
        fasce = o.AggiungiFascia(mattina, fasce, n);
    }
    c.OrariDiLavoro = fasce;
    c.OrariDiLavoroCount = n;
    return c;
}
} // namespace

// The morning of a night is that night's work: Monday to Saturday 20:00 to 08:00 (Saturday's night
// ending on Sunday, the rest day) is 72 hours a week, and a whole week charges 72 hours of INPS
// contributions and sickness fund; 22:00 to 08:00, 60. September 2025: the weeks whose Saturday is
// in September are 31 August - 27 September, 4 weeks: 4 x 72 = 288 hours (Sunday's 8 hours left out
// would give 4 x 64 = 256), 4 x 60 = 240 (not 4 x 52 = 208). The live-in worker's ORD stays 26
// days (no day on Sunday); the hourly night worker is paid every night of the month whole, the
// rest day's morning included: Mondays 1, 8, 15, 22, 29 and Tuesday to Saturday 2 - 27 plus
// Tuesday 30, 26 nights x 12 = 312 hours (not 5 x 4 + 21 x 12 = 272). The same with the nights
// split by the window or typed by hand.
TEST_P(TKVTCalcoloTest, TheMorningOfANightCountsWithItsNight)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        int da;
        int a;
        bool aMano;
        double oreSett;
        double oreGiorno;
        const char* ord; // the ORD line: "26 GG" or "312 ORE"
        double oreContributi;
    };
    const Caso casi[] = {
        {"live-in 20:00 to 08:00, split", 0, 1200, 480, false, 72, 12, "26 GG", 4 * 72},
        {"live-in 20:00 to 08:00, by hand", 0, 1200, 480, true, 72, 12, "26 GG", 4 * 72},
        {"live-in 22:00 to 08:00, split", 0, 1320, 480, false, 60, 10, "26 GG", 4 * 60},
        {"hourly 20:00 to 08:00, split", 1, 1200, 480, false, 72, 12, "312 ORE", 4 * 72},
        {"hourly 20:00 to 08:00, by hand", 1, 1200, 480, true, 72, 12, "312 ORE", 4 * 72},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const SKVTDatiContratto c = Registra(Notturno(BadanteOColf(caso.metodo), caso.da, caso.a, caso.aMano));
        const QString n = c.NumContratto;
        EXPECT_DOUBLE_EQ(c.OreSett, caso.oreSett);
        EXPECT_DOUBLE_EQ(c.OreGiorn, caso.oreGiorno);
        EXPECT_EQ(c.GiorniLavorativiSettimana, 6);
        EXPECT_DOUBLE_EQ(c.MinutiGiornalieri, caso.oreGiorno * 60);
        EmettiMese(c, 8, 2025);
        EmettiMese(c, 9, 2025);
        Elabora(c, 9, 2025);
        // Each night is one row on its own day, none on Sunday.
        for (const QDate& giorno : {QDate(2025, 9, 1), QDate(2025, 9, 6), QDate(2025, 9, 30)})
            EXPECT_DOUBLE_EQ(TKVTMovimenti().SommaQuantita(n, QStringLiteral("ORD"), giorno, giorno, false, false),
                             caso.oreGiorno * 60)
                << giorno.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(
            TKVTMovimenti().SommaQuantita(n, QStringLiteral("ORD"), QDate(2025, 9, 7), QDate(2025, 9, 7), false, true),
            0);
        const Riga ord = Voce(n, 9, 2025, QStringLiteral("ORD"));
        EXPECT_EQ(QStringLiteral("%1 %2").arg(ord.Riferimento).arg(ord.UM), QString::fromLatin1(caso.ord));
        // A whole week charges the contract's weekly hours.
        EXPECT_DOUBLE_EQ(Voce(n, 9, 2025, QStringLiteral("_CONTRIBUTI")).Riferimento, caso.oreContributi);
        EXPECT_DOUBLE_EQ(Voce(n, 9, 2025, QStringLiteral("_CASSAMAL")).Riferimento, caso.oreContributi);
    }
}

KVT_SU_ENTRAMBI(TKVTCalcoloTest);
