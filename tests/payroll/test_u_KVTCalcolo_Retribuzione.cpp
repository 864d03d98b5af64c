#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "u_KVTImporti.h"
#include "u_KVTMovimentiElenco.h"
#include "U_kvtmovimentiforzature.h"

#include <QSet>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

// The month's pay: the day and hour lines of every pay code, part months of hiring and dismissal,
// seniority increments, superminimum, the function allowance, board and the minimum wage of the month.
// The rates, the contracts and how figures are compared: kvt_test_calcolo.h.

using namespace kvt_calcolo;

// A live-in monthly contract over 2025, month by month as the payslip months compute it.
// Working days: 26 a month, less the holidays on timetable days; holidays are paid one day each
// outside them, so a holiday on the rest day is paid on top (7 December, the patron saint, is a
// Sunday in 2025). Daily rate 1003.99 / 26 = 38.615; thirteenth-month base 1003.99 + board
// 171.60 = 1175.59, accrual 1175.59 / 12 = 97.965833 every month; TFR base = pay + thirteenth
// accrual + board, accrual base / 13.5. Contributions: weeks Sunday to Saturday belong to the
// month of their Saturday, 54 hours each (holidays on timetable days hold their 9 hours; the 30
// and 31 December 2024 were not issued), over 24 hours a week one band: 0.31 an hour for the
// worker in 2025 (CUAF, open-ended); sickness fund 0.02 an hour. December pays the year's
// thirteenth month (TredDicAuto): 12 x 97.965833 = 1175.59.
TEST_P(TKVTCalcoloTest, LiveInMonthlyContractOverAYear)
{
    SKVTDatiContratto base = Badante();
    base.TredDicAuto = true;
    const SKVTDatiContratto c = Registra(base);
    const QString n = c.NumContratto;
    ASSERT_DOUBLE_EQ(c.PagaMen, 1003.99);

    struct Mese
    {
        int mese;
        int ord; // ORD days paid: 26 less the holidays on timetable days
        int fes; // holidays paid
        int ore; // contribution hours of the weeks whose Saturday is in the month
    };
    const Mese mesi[] = {
        {1, 24, 2, 4 * 9 + 3 * 54}, // 1 and 6 January; the week of Saturday 4 counts 1-4 January
        {2, 26, 0, 4 * 54},
        {3, 26, 0, 5 * 54},
        {4, 24, 2, 4 * 54}, // Easter Monday 21, Liberation Day 25
        {5, 25, 1, 5 * 54},
        {6, 25, 1, 4 * 54},
        {7, 26, 0, 4 * 54},
        {8, 25, 1, 5 * 54},
        {9, 26, 0, 4 * 54},
        {10, 26, 0, 4 * 54},
        {11, 25, 1, 5 * 54}, // 1 November is a Saturday, a timetable
                             // day
        {12, 23, 4, 4 * 54}, // 8, 25, 26 December, and Sunday 7 paid on top
    };
    const double giorno = 1003.99 / 26; // 38.615
    const double tredicesima = (1003.99 + kVittoAlloggio2025) / 12;
    for (const Mese& m : mesi)
    {
        SCOPED_TRACE(m.mese);
        EmettiMese(c, m.mese, 2025);
        Elabora(c, m.mese, 2025);

        // Each day line its days x 38,615 rounded once (25 x 38.615 = 965.375 is stored 965.38), and
        // the rounding line what the lines miss of the month's pay: 965,38 + 38,62 = 1.004,00 less
        // 0,01 in the months of 25 + 1 days.
        const Riga ord = Voce(n, m.mese, 2025, QStringLiteral("ORD"));
        EXPECT_EQ(ord, (Riga{QStringLiteral("ORD"), QStringLiteral("LAVORATO"), double(m.ord), QStringLiteral("GG"),
                             KVTPrezzoMostrato(giorno), KVTImportoRiga(m.ord, giorno), 0, 0}));
        const double festivi = m.fes > 0 ? Voce(n, m.mese, 2025, QStringLiteral("FES")).Competenze : 0;
        EXPECT_DOUBLE_EQ(festivi, KVTImportoRiga(m.fes, giorno));
        const QList<Riga> arr = Voci(n, m.mese, 2025, QStringLiteral("ARR"));
        const double arrotondamento = arr.isEmpty() ? 0 : arr.first().Competenze;
        EXPECT_DOUBLE_EQ(arrotondamento, m.ord == 25 && m.fes == 1 ? -0.01 : 0);
        const double paga = (m.ord + m.fes) * giorno;
        EXPECT_NEAR(paga, m.mese == 12 ? 1042.605 : 1003.99, 1e-9);
        EXPECT_DOUBLE_EQ(KVTImportoMostrato(ord.Competenze + festivi + arrotondamento), KVTImportoMostrato(paga));

        EXPECT_DOUBLE_EQ(Accantonamento(n, QStringLiteral("_FER"), m.mese, 2025).Quantita, 2.17);
        const Rateo tr = Accantonamento(n, QStringLiteral("_TREDICESIMA"), m.mese, 2025);
        EXPECT_NEAR(tr.Imponibile, 1175.59, 1e-9);
        EXPECT_NEAR(tr.Quantita, tredicesima, 1e-9);
        EXPECT_NEAR(tr.Quantita, 97.97, kCent);
        const Rateo tfr = Accantonamento(n, QStringLiteral("_TFR"), m.mese, 2025);
        EXPECT_NEAR(tfr.Imponibile, paga + tredicesima + kVittoAlloggio2025, 1e-9);
        EXPECT_NEAR(tfr.Quantita, (paga + tredicesima + kVittoAlloggio2025) * 2 / 27, 1e-9);
        EXPECT_NEAR(tfr.Quantita, m.mese == 12 ? 97.20 : 94.34, kCent);

        const Riga contributi = Voce(n, m.mese, 2025, QStringLiteral("_CONTRIBUTI"));
        EXPECT_DOUBLE_EQ(contributi.Riferimento, m.ore);
        EXPECT_DOUBLE_EQ(contributi.ImportoBase, 0.31);
        EXPECT_NEAR(contributi.Trattenute, m.ore * 0.31, 1e-9);
        EXPECT_EQ(contributi.UM, QStringLiteral("VALUTA"));
        const Riga cassa = Voce(n, m.mese, 2025, QStringLiteral("_CASSAMAL"));
        EXPECT_DOUBLE_EQ(cassa.Riferimento, m.ore);
        EXPECT_NEAR(cassa.Trattenute, m.ore * 0.02, 1e-9);

        // No seniority, no superminimum: their lines carry 0, with the category of the first
        // monthly value.
        EXPECT_EQ(Voce(n, m.mese, 2025, QStringLiteral("_SCATTI")),
                  (Riga{QStringLiteral("_SCATTI"), QStringLiteral("VALORE_MENSILE_AUTOMATICO"), 1,
                        QStringLiteral("VALUTA"), 0, 0, 0, 0}));
        EXPECT_EQ(Voce(n, m.mese, 2025, QStringLiteral("FER")).Riferimento, 0);
        EXPECT_TRUE(Voci(n, m.mese, 2025, QStringLiteral("TFR")).isEmpty());
        if (m.mese < 12)
        {
            EXPECT_TRUE(Voci(n, m.mese, 2025, QStringLiteral("TREDICESIMA")).isEmpty());
            EXPECT_TRUE(std::isnan(Forzatura(n, QStringLiteral("TREDICESIMA"), m.mese, 2025)));
        }
    }
    // December: the year's thirteenth month, forced and paid.
    const Riga dicembre = Voce(n, 12, 2025, QStringLiteral("TREDICESIMA"));
    EXPECT_NEAR(dicembre.Competenze, 12 * tredicesima, 1e-9);
    EXPECT_NEAR(dicembre.Competenze, 1175.59, 1e-9);
    EXPECT_EQ(dicembre.Categoria, QStringLiteral("VALORE_MENSILE"));
    EXPECT_NEAR(Forzatura(n, QStringLiteral("TREDICESIMA"), 12, 2025), 1175.59, 1e-9);
}

// A month of absences for the live-in carer, with a superminimum of 100.00 a month and two
// seniority increments (2 x 4 % x 1003.99 = 80.3192 a month). March 2025: sickness at 50 % from
// Monday 3 to Wednesday 5, at 100 % Thursday 6 and Friday 7, unpaid leave Monday 10, holidays
// Tuesday 11 and Wednesday 12, 2 hours of daytime overtime on Thursday 13. Days: the 26 less the
// unpaid day are shared over 18 worked, 3 + 2 sick and 2 holiday days. Daily rate 38.615; the
// holiday rate adds the board: (1003.99 + 171.60) / 26 = 45.215. Hourly pay of the monthly
// contract 1003.99 / (4.33 x 54) = 4.293859, board an hour 171.60 / (4.33 x 54) = 0.733898.
TEST_P(TKVTCalcoloTest, AMonthOfSicknessLeaveAndHolidaysWithSuperminimumAndSeniority)
{
    SKVTDatiContratto base = Badante();
    base.Superminimo = 100;
    base.ValoreScatti = 2 * 0.04 * 1003.99;
    const SKVTDatiContratto c = Registra(base);
    const QString n = c.NumContratto;
    ASSERT_DOUBLE_EQ(c.Superminimo, 100);
    EmettiMese(c, 2, 2025);
    EmettiMese(c, 3, 2025);
    for (int giorno : {3, 4, 5})
        Sostituisci(c, QDate(2025, 3, giorno), QStringLiteral("MAL50"));
    for (int giorno : {6, 7})
        Sostituisci(c, QDate(2025, 3, giorno), QStringLiteral("MAL100"));
    Sostituisci(c, QDate(2025, 3, 10), QStringLiteral("PNR"));
    for (int giorno : {11, 12})
        Sostituisci(c, QDate(2025, 3, giorno), QStringLiteral("FER"));
    Aggiungi(c, QDate(2025, 3, 13), QStringLiteral("STR25"), 120);
    Elabora(c, 3, 2025);

    const double g = 1003.99 / 26;
    EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("ORD")).Competenze, 18 * g, 1e-9); // 695.07
    const Riga mal50 = Voce(n, 3, 2025, QStringLiteral("MAL50"));
    EXPECT_EQ(mal50.Riferimento, 3);
    EXPECT_NEAR(mal50.ImportoBase, g * 0.5, 1e-12); // 19.3075
    EXPECT_DOUBLE_EQ(mal50.Competenze, 57.92); // 3 x 19.3075 = 57.9225, rounded once
    EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("MAL100")).Competenze, 77.23, 1e-9);
    const Riga pnr = Voce(n, 3, 2025, QStringLiteral("PNR"));
    EXPECT_EQ(pnr.Riferimento, 1);
    EXPECT_EQ(pnr.Competenze, 0);
    const Riga ferie = Voce(n, 3, 2025, QStringLiteral("FER"));
    EXPECT_EQ(ferie, (Riga{QStringLiteral("FER"), QStringLiteral("NON_LAVORATO"), 2, QStringLiteral("GG"),
                           KVTPrezzoMostrato((1003.99 + kVittoAlloggio2025) / 26),
                           KVTImportoRiga(2, (1003.99 + kVittoAlloggio2025) / 26), 0, 0}));
    EXPECT_DOUBLE_EQ(ferie.Competenze, 90.43);
    const double orario = 1003.99 / (4.33 * 54) + kVittoAlloggio2025 / (4.33 * 54);
    const Riga straordinario = Voce(n, 3, 2025, QStringLiteral("STR25"));
    EXPECT_DOUBLE_EQ(straordinario.ImportoBase, KVTPrezzoMostrato(orario * 1.25)); // 6.2847
    EXPECT_NEAR(straordinario.Competenze, 12.57, kCent);

    // Superminimum and seniority: a 26th of the amount per paid day (MAL50 at half), and per
    // overtime hour the amount / (4.33 x 54) x 1.25: 18 + 1.5 + 2 + 2 = 23.5 days, 2.5 hours.
    const auto quote = [](double b) { return b / 26 * 23.5 + b / (4.33 * 54) * 2 * 1.25; };
    EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("_SUPERMINIMO")).Competenze, KVTImportoMostrato(quote(100)));
    EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("_SUPERMINIMO")).Competenze, 91.45, kCent);
    EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("_SCATTI")).Competenze, KVTImportoMostrato(quote(80.3192)));
    EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("_SCATTI")).Competenze, 73.45, kCent);

    // 18 + 3 + 2 + 2 = 25 counted days: every accrual is earned.
    EXPECT_DOUBLE_EQ(Accantonamento(n, QStringLiteral("_FER"), 3, 2025).Quantita, 2.17);
    const double baseTredicesima = 1003.99 + 100 + 80.3192 + kVittoAlloggio2025; // 1355.9092
    EXPECT_NEAR(Accantonamento(n, QStringLiteral("_TREDICESIMA"), 3, 2025).Quantita, baseTredicesima / 12, 1e-9);
    // TFR base: the worked and holiday days' pay and shares (not the overtime, not the unpaid
    // day), the five sick days at the pay of a normal day, (1003.99 + 100 + 80.3192) / 26 =
    // 45.550354 each whatever was paid for them, the thirteenth accrual and the board given in
    // kind, the month's less the 2 holiday days' that their pay carries in cash (2 x 171.60 / 26 =
    // 13.20): 180.3192 / 26 x 20 = 138.707077 + 695.07 + 90.43 + 5 x 45.550354 = 227.751769 +
    // 112.992433 + 171.60 - 13.20 = 1423.351279, accrual x 2 / 27 = 105.43 (with the board of the
    // holidays counted twice, 1436.551279 and 106.41).
    const double baseTfr = 100.0 / 26 * 20 + 80.3192 / 26 * 20 + 18 * g + 5 * (1003.99 + 100 + 80.3192) / 26 +
                           2 * (1003.99 + kVittoAlloggio2025) / 26 + baseTredicesima / 12 + kVittoAlloggio2025 -
                           2 * kVittoAlloggio2025 / 26;
    const Rateo tfr = Accantonamento(n, QStringLiteral("_TFR"), 3, 2025);
    EXPECT_NEAR(tfr.Imponibile, baseTfr, 1e-9);
    EXPECT_NEAR(tfr.Imponibile, 1423.35, kCent);
    EXPECT_NEAR(tfr.Quantita, 105.43, kCent);

    // Contribution hours: the five weeks of 54 hours, less the unpaid day (9), plus the overtime.
    const Riga contributi = Voce(n, 3, 2025, QStringLiteral("_CONTRIBUTI"));
    EXPECT_DOUBLE_EQ(contributi.Riferimento, 270 - 9 + 2);
    EXPECT_NEAR(contributi.Trattenute, 81.53, 1e-9);
}

// The function allowance of levels D and DS is part of their minimum pay and follows the monthly
// pay: the days the month pays over 26 (a part month pays its days of employment), nothing in a
// month without pay from the employer, less the share the unpaid hours take off the monthly pay.
// The TFR base takes the allowance so (the days of maternity counted as normal days, as it values
// them); the thirteenth-month base, a whole month's pay, takes it whole with the monthly pay and
// the board. Live-in level D 2025: 1338.65, allowance 197.95, board 171.60, March 2025 (26 days not
// Sundays, no holiday).
//  * Dismissed on Thursday 20 March after 17 days: 197.95 x 17 / 26 = 129.425 (not 197.95);
//    thirteenth-month base 1338.65 + 197.95 + 171.60 (20 calendar days: a whole month accrued);
//    TFR base 17 x 1338.65 / 26 + 129.425 + the thirteenth month + the board of 17 days (34 meals
//    and 17 nights, 112.20).
//  * A whole month of maternity: no allowance (not 197.95); the bases hold it whole, as they hold
//    the pay of the maternity days, and the TFR base the thirteenth-month share of a normal month.
//  * Monday 3 March unpaid (ASS, 9 hours at PagaOra 1338.65 / (4.33 x 54) = 5.725130, 51.526174
//    withheld): 197.95 x (1 - 51.526174 / 1338.65) = 190.33, in the TFR base too.
TEST_P(TKVTCalcoloTest, TheFunctionAllowanceIsPaidForTheDaysTheMonthlyPayIsPaid)
{
    enum class Mese
    {
        Licenziamento,
        Maternita,
        Assenza,
    };
    struct Caso
    {
        const char* nome;
        Mese mese;
    };
    const double paga = 1338.65;
    const double indennita = 197.95;
    const double vitto17 = 34 * 2.31 + 17 * 1.98; // 112.20
    const Caso casi[] = {
        {"dismissed after 17 days", Mese::Licenziamento},
        {"a whole month of maternity", Mese::Maternita},
        {"nine unpaid hours", Mese::Assenza},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = Badante();
        base.Livello_Cod = QStringLiteral("AD");
        if (caso.mese == Mese::Licenziamento)
            base.DataLic = QDate(2025, 3, 20);
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        ASSERT_DOUBLE_EQ(c.PagaMen, paga);
        EmettiMese(c, 3, 2025);
        if (caso.mese == Mese::Maternita)
            for (QDate d(2025, 3, 1); d.month() == 3; d = d.addDays(1))
                if (TKVTMovimenti().OreGiorno(d, c) > 0)
                    Sostituisci(c, d, QStringLiteral("MAT"));
        if (caso.mese == Mese::Assenza)
            Sostituisci(c, QDate(2025, 3, 3), QStringLiteral("ASS"));
        Elabora(c, 3, 2025);

        double pagata = 0;    // the allowance paid
        double nelleBasi = 0; // the allowance in the thirteenth-month and TFR bases
        double pagaTfr = 0;   // the pay of the days in the TFR base
        double vitto = kVittoAlloggio2025;
        switch (caso.mese)
        {
        case Mese::Licenziamento:
            pagata = nelleBasi = indennita * 17 / 26;
            pagaTfr = 17 * paga / 26;
            vitto = vitto17;
            EXPECT_NEAR(pagata, 129.43, kCent);
            break;
        case Mese::Maternita:
            nelleBasi = indennita;
            pagaTfr = paga;
            break;
        case Mese::Assenza:
            pagata = nelleBasi = indennita * (1 - 9 * c.PagaOra / paga);
            pagaTfr = paga - 9 * c.PagaOra;
            EXPECT_NEAR(c.PagaOra, paga / (4.33 * 54), 1e-9); // 5.725130
            EXPECT_NEAR(pagata, 190.33, kCent);
            break;
        }
        // Paid to the cent (129.425 pays 129,43).
        EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("INDENNITAFUNZIONE")).Competenze, KVTImportoMostrato(pagata));
        // A whole month's pay: the allowance whole (1338.65 + 197.95 + 171.60 = 1708.20).
        const double baseTredicesima = paga + indennita + kVittoAlloggio2025;
        const double tredicesima = baseTredicesima / 12 * (caso.mese == Mese::Maternita ? 0.2 : 1.0);
        const Rateo t = Accantonamento(n, QStringLiteral("_TREDICESIMA"), 3, 2025);
        EXPECT_NEAR(t.Imponibile, baseTredicesima, 1e-9);
        EXPECT_NEAR(t.Quantita, tredicesima, 1e-9);
        // The TFR takes the allowance of the days paid and a normal month's thirteenth share.
        const Rateo tfr = Accantonamento(n, QStringLiteral("_TFR"), 3, 2025);
        EXPECT_NEAR(tfr.Imponibile, pagaTfr + nelleBasi + baseTredicesima / 12 + vitto, 1e-9);
    }
}

// The first three days of an injury at work (INF) are paid by the employer at the whole pay, as a
// paid sickness day: they carry their share of the superminimum and of the seniority increments,
// which enter the TFR base. Three INF days in March 2025.
//  * Live-in BS, superminimum 52, Monday 3 to Wednesday 5: 3 x 52 / 26 = 6.00 (not 0, with the
//    line paying 23 x 52 / 26 = 46.00); the line pays the whole 52.
//  * Live-in BS, one seniority increment of 4 % (40.1596): 3 x 40.1596 / 26 = 4.633800.
//  * Hourly CB, Monday, Wednesday, Friday 4 hours (10 days worked, 40 hours), superminimum 0.50 and
//    increments 0.10 an hour, INF on Monday 3, Wednesday 5 and Friday 7: under hourly pay the day
//    rows count the 3 days typed (shared out with the 10 days of hours they took 6 of the month's
//    26), each an average day of 4.33 x 12 / 26 hours: 3 x 0.50 x 4.33 x 12 / 26 = 2.997692 and
//    3 x 0.10 x 4.33 x 12 / 26 = 0.599538, on top of 40 x 0.50 and 40 x 0.10; the INF line pays
//    3 x PagaMen / 26.
// TFR base: the pay of ORD and INF, the two lines, the thirteenth month, the board.
TEST_P(TKVTCalcoloTest, InjuryDaysPaidByTheEmployerCarryTheSuperminimumAndTheIncrements)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        double superminimo;
        double scatti;
        double quotaSuperminimo; // of the INF days
        double quotaScatti;
    };
    const double giornoMedio = 4.33 * 12 / 26;
    const Caso casi[] = {
        {"live-in, superminimum 52", 0, 52, 0, 3 * 52.0 / 26, 0},
        {"live-in, one increment", 0, 0, 0.04 * 1003.99, 0, 3 * 0.04 * 1003.99 / 26},
        {"hourly, superminimum and increments", 1, 0.5, 0.1, 3 * 0.5 * giornoMedio, 3 * 0.1 * giornoMedio},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = BadanteOColf(caso.metodo);
        base.Superminimo = caso.superminimo;
        base.ValoreScatti = caso.scatti;
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        EmettiMese(c, 3, 2025);
        for (int giorno : caso.metodo == 0 ? QList<int>{3, 4, 5} : QList<int>{3, 5, 7})
            Sostituisci(c, QDate(2025, 3, giorno), QStringLiteral("INF"));
        Elabora(c, 3, 2025);

        // The ORD days' shares: 23 of 26 days, or 40 hours.
        const double ordinario = caso.metodo == 0 ? 23.0 / 26 : 40.0;
        // The lines pay the shares to the cent; the TFR base holds them as computed.
        const double superminimo = ordinario * caso.superminimo + caso.quotaSuperminimo;
        const double scatti = ordinario * caso.scatti + caso.quotaScatti;
        EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("_SUPERMINIMO")).Competenze, KVTImportoMostrato(superminimo));
        EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("_SCATTI")).Competenze, KVTImportoMostrato(scatti));
        const double paga = caso.metodo == 0 ? 1003.99 : 40 * 6.68 + 3 * c.PagaMen / 26;
        const double vitto = caso.metodo == 0 ? kVittoAlloggio2025 : 0;
        const double tredicesima = caso.metodo == 0 ? (1003.99 + caso.superminimo + caso.scatti + vitto) / 12
                                                    : (6.68 + caso.superminimo + caso.scatti) * 4.33 * 12 / 12;
        EXPECT_NEAR(Accantonamento(n, QStringLiteral("_TFR"), 3, 2025).Imponibile,
                    paga + superminimo + scatti + tredicesima + vitto, 1e-9);
    }
    EXPECT_NEAR(casi[0].quotaSuperminimo, 6.00, 1e-12);
}

// Monthly pay in the months where the employment starts or ends. A month in which the worker is
// employed on every day that is not the rest day (Sunday) is a whole month: its days are shared
// over 26 as in any other month, so it pays the monthly pay, plus a holiday on the rest day. A part
// month pays its counted days (not Sundays, from the hiring to the dismissal), each at pay / 26;
// its holidays are among them. A part month pays no whole monthly pay, so it has no rounding line:
// each of its lines is its days x the printed day rate, rounded once. Holidays on the timetable are paid as FES and lower the ORD days.
// Live-in, Monday to Saturday; 2024 level CS 1127.04, 2025 level BS 1003.99 (38.615 a day), 2026
// level CS 1193.84.
TEST_P(TKVTCalcoloTest, HiringAndDismissalMonthsOfMonthlyPay)
{
    struct Caso
    {
        const char* nome;
        const char* livello;
        QDate assunzione;
        QDate licenziamento; // null: not dismissed
        int mese;
        int anno;
        int ord;
        int fes;
        double paga; // the level's monthly minimum
        double atteso; // ORD + FES (and the rounding line), to the cent
        double arrotondamento; // the rounding line: the whole less ORD and FES as printed
    };
    const QDate nessuna;
    const Caso casi[] = {
        {"hired Monday 1 January 2024, 27 days not Sundays, 1 and 6 January holidays: whole month, "
         "24 + 2 = 26 days = 1127.04 (not 27 / 26 x 1127.04 = 1170.39)",
         "ACS", QDate(2024, 1, 1), nessuna, 1, 2024, 24, 2, 1127.04, 1127.04, 0},
        {"hired Monday 1 September 2025, 26 days not Sundays, no holiday: 26 x 38.615 = 1003.99", "ABS",
         QDate(2025, 9, 1), nessuna, 9, 2025, 26, 0, 1003.99, 1003.99, 0},
        {"hired Saturday 1 February 2025, 24 days not Sundays: whole month, 24 worked days shared over 26 = "
         "1003.99 (not 24 x 38.615 = 926.76)",
         "ABS", QDate(2025, 2, 1), nessuna, 2, 2025, 26, 0, 1003.99, 1003.99, 0},
        {"hired Monday 14 April 2025: part month, 14-30 April less Sundays 20 and 27 = 15 days, Easter "
         "Monday 21 and 25 April among them: (13 + 2) x 38.615 = 579.225",
         "ABS", QDate(2025, 4, 14), nessuna, 4, 2025, 13, 2, 1003.99, 579.225, 0},
        {"hired Sunday 1 November 2026, All Saints on that Sunday: whole month of 25 days, 26 days + the "
         "holiday on the rest day = 27 x 1193.84 / 26 = 1239.76 (not 25 + 1 = 1193.84)",
         "ACS", QDate(2026, 11, 1), nessuna, 11, 2026, 26, 1, 1193.84, 1239.76, 0},
        {"hired Monday 2 November 2026, the first day not a Sunday: whole month, 26 days = 1193.84 (All "
         "Saints came before the hiring)",
         "ACS", QDate(2026, 11, 2), nessuna, 11, 2026, 26, 0, 1193.84, 1193.84, 0},
        {"dismissed Friday 31 January 2025, the last day of a 27-day month, 1 and 6 January holidays: "
         "whole month, 24 + 2 = 26 days = 1003.99 (not 27 x 38.615 = 1042.61)",
         "ABS", QDate(2024, 10, 1), QDate(2025, 1, 31), 1, 2025, 24, 2, 1003.99, 1003.99, 0},
        {"dismissed Saturday 29 November 2025, the last day not a Sunday, 1 November (Saturday) holiday: "
         "whole month, 25 + 1 = 26 days = 1003.99 (not 25 x 38.615 = 965.38); the lines print 25 x 38,615 = "
         "965,38 and 1 x 38,615 = 38,62, 1.004,00: the rounding line -0,01",
         "ABS", QDate(2024, 10, 1), QDate(2025, 11, 29), 11, 2025, 25, 1, 1003.99, 1003.99, -0.01},
        {"dismissed Monday 10 March 2025: part month, 1-10 March less Sundays 2 and 9 = 8 days, 8 x 38.615 "
         "= 308.92",
         "ABS", QDate(2024, 10, 1), QDate(2025, 3, 10), 3, 2025, 8, 0, 1003.99, 308.92, 0},
        // Level DS of 2025, 1405.58 / 26 = 54.060769 a day, printed 54,0608.
        {"dismissed Wednesday 23 April 2025, level DS: part month, 1-23 April less Sundays 6, 13 and 20 = 20 "
         "days, Easter Monday 21 among them: 19 x 54,0608 = 1.027,16 and 1 x 54,0608 = 54,06, 1.081,22 = "
         "1405.58 x 20 / 26 (1081.2154): no rounding line (the unrounded rate would print 1.027,15 and need a "
         "rounding of 0,01)",
         "ADS", QDate(2024, 10, 1), QDate(2025, 4, 23), 4, 2025, 19, 1, 1405.58, 1081.22, 0},
        // Level CS of 2025, 1137.86 / 26 = 43.763846 a day, printed 43,7638. A part month pays no
        // whole monthly pay, so it has none to round to: its lines are its days x the printed rate.
        {"dismissed Wednesday 23 April 2025, level CS: 19 x 43,7638 = 831,5122, 831,51, and 1 x 43,7638 = "
         "43,76, 875,27, no rounding line (1137.86 x 20 / 26 = 875.2769 would have added 0,01)",
         "ACS", QDate(2024, 10, 1), QDate(2025, 4, 23), 4, 2025, 19, 1, 1137.86, 875.27, 0},
        {"dismissed Thursday 12 June 2025 in the trial period: part month, 2-12 June less Sunday 8 = 10 "
         "days, 2 June among them: 9 x 38,615 = 347,535, 347,54, and 1 x 38,615 = 38,62, 386,16, no rounding "
         "line (the whole 10 x 38.615 = 386,15 would have added -0,01)",
         "ABS", QDate(2025, 6, 2), QDate(2025, 6, 12), 6, 2025, 9, 1, 1003.99, 386.16, 0},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const QDate primo(caso.anno, caso.mese, 1);
        SKVTDatiContratto base = Badante();
        base.Livello_Cod = QString::fromLatin1(caso.livello);
        base.DataInizioVal = caso.assunzione >= primo ? primo : QDate(caso.anno, 1, 1);
        base.DataAss = caso.assunzione;
        base.DataIni = caso.assunzione;
        if (caso.licenziamento.isValid())
            base.DataLic = caso.licenziamento;
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        ASSERT_DOUBLE_EQ(c.PagaMen, caso.paga);
        EmettiMese(c, caso.mese, caso.anno);
        Elabora(c, caso.mese, caso.anno);

        // Each line is its quantity x the day rate to four decimals, rounded once to the cent (not
        // the unrounded quantity x rate).
        const double giorno = caso.paga / 26;
        const Riga ord = Voce(n, caso.mese, caso.anno, QStringLiteral("ORD"));
        EXPECT_EQ(ord.Riferimento, caso.ord);
        EXPECT_DOUBLE_EQ(ord.ImportoBase, KVTPrezzoMostrato(giorno));
        EXPECT_DOUBLE_EQ(ord.Competenze, KVTImportoRiga(caso.ord, giorno));
        const QList<Riga> fes = Voci(n, caso.mese, caso.anno, QStringLiteral("FES"));
        const double festivi = fes.isEmpty() ? 0 : fes.first().Competenze;
        if (caso.fes == 0)
        {
            EXPECT_TRUE(fes.isEmpty());
        }
        else
        {
            ASSERT_EQ(fes.size(), 1);
            EXPECT_EQ(fes.first().Riferimento, caso.fes);
            EXPECT_DOUBLE_EQ(fes.first().ImportoBase, KVTPrezzoMostrato(giorno));
            EXPECT_DOUBLE_EQ(festivi, KVTImportoRiga(caso.fes, giorno));
        }
        // The rounding line of a month that pays the whole monthly pay takes what is left to reach
        // the days' whole, (ORD + FES) x the unrounded rate rounded once: an amount alone.
        const QList<Riga> arr = Voci(n, caso.mese, caso.anno, QStringLiteral("ARR"));
        ASSERT_EQ(arr.size(), caso.arrotondamento != 0 ? 1 : 0);
        const double arrotondamento = arr.isEmpty() ? 0 : arr.first().Competenze;
        EXPECT_DOUBLE_EQ(arrotondamento, caso.arrotondamento);
        if (!arr.isEmpty())
        {
            EXPECT_EQ(arr.first().UM, QStringLiteral("VALUTA"));
            EXPECT_EQ(arr.first().Riferimento, 1);
            EXPECT_DOUBLE_EQ(arr.first().ImportoBase, caso.arrotondamento);
            EXPECT_EQ(arr.first().Trattenute, 0);
        }
        // With a rounding line the lines pay the days' whole at the unrounded rate.
        if (!arr.isEmpty())
        {
            EXPECT_DOUBLE_EQ(KVTImportoMostrato(ord.Competenze + festivi + arrotondamento),
                             KVTImportoMostrato((caso.ord + caso.fes) * giorno));
        }
        EXPECT_DOUBLE_EQ(KVTImportoMostrato(ord.Competenze + festivi + arrotondamento), KVTImportoMostrato(caso.atteso));
    }
}

// The month a fixed term ends the relationship: its days run to the term, as the hiring month's start
// at the hiring, whether or not the end is recorded (the settlement waits for the recorded end; the
// days do not). Hired Monday 01/06/2026 to Wednesday 15/07/2026, June and July issued and computed.
// July 2026 begins on a Wednesday; INPS takes the weeks Sunday to Saturday by their Saturday, so the
// week of Monday 29 and Tuesday 30 June is July's.
//  * Hourly, table C level B 2026 (7,01 an hour), Monday to Friday 6 hours: July's days are 1-3,
//    6-10 and 13-15 July, 11 days, 66 hours, 66 x 7,01 = 462,66; INPS 29-30/06 + 1-3/07 = 30, 6-10/07
//    30, 13-15/07 18: 78 hours. Run to the month's end the days would be 23, 138 hours (967,38), and
//    INPS 4 x 30 = 120 (the week of 27-31 July is August's by its Saturday).
//  * Monthly, live-in, table A level BS 2026 (1.053,39, 40,5150 a day), Monday to Saturday 9 hours:
//    a part month of 1-15 July less Sundays 5 and 12, 13 days: 13 x 40,5150 = 526,695, 526,70 (a
//    part month has no rounding line); INPS 29-30/06 + 1-4/07 = 54, 6-11/07 54, 13-15/07 27: 135
//    hours. Run whole: 26 days, 1.053,39, INPS 4 x 54 = 216.
// A later revision with the term 31/12/2026 goes on with the relationship, in force on the old term
// (from 01/07/2026) or starting after it (from 01/08/2026): July runs whole.
TEST_P(TKVTCalcoloTest, AFixedTermsMonthRunsToTheTermWithOrWithoutTheEndRecorded)
{
    enum class Dopo
    {
        Nulla,      // no end recorded, no later revision
        Cessazione, // the end recorded on the term
        ProrogaLuglio,
        ProrogaAgosto,
    };
    struct Caso
    {
        const char* nome;
        int metodo;
        Dopo dopo;
        double ord;     // July's ORD line: hours or days
        double importo; // its amount
        double ore;     // July's INPS hours
        int ultimo;     // the last day of July with a day row
    };
    const Caso casi[] = {
        {"hourly, no end recorded", 1, Dopo::Nulla, 66, 462.66, 78, 15},
        {"hourly, the end recorded on the term", 1, Dopo::Cessazione, 66, 462.66, 78, 15},
        {"hourly, a revision with a later term from 01/07/2026", 1, Dopo::ProrogaLuglio, 138, 967.38, 120, 31},
        {"hourly, a revision with a later term from 01/08/2026", 1, Dopo::ProrogaAgosto, 138, 967.38, 120, 31},
        {"monthly, no end recorded", 0, Dopo::Nulla, 13, 526.70, 135, 15},
        {"monthly, the end recorded on the term", 0, Dopo::Cessazione, 13, 526.70, 135, 15},
        {"monthly, a revision with a later term from 01/07/2026", 0, Dopo::ProrogaLuglio, 26, 1053.39, 216, 31},
    };
    const QDate termine(2026, 7, 15);
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = caso.metodo == 1 ? Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5}, 360,
                                                              QDate(2026, 6, 1), QDate(2026, 6, 1))
                                                  : NelMese(Badante(), QDate(2026, 6, 1), QDate(2026, 6, 1), QDate());
        base.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
        base.DataFineContratto = termine;
        const QString n = Registra(base).NumContratto;
        if (caso.dopo == Dopo::ProrogaLuglio || caso.dopo == Dopo::ProrogaAgosto)
        {
            SKVTDatiContratto proroga = base;
            proroga.NumContratto = n;
            proroga.DataInizioVal = caso.dopo == Dopo::ProrogaLuglio ? QDate(2026, 7, 1) : QDate(2026, 8, 1);
            proroga.DataFineContratto = QDate(2026, 12, 31);
            ASSERT_TRUE(TKVTContratti().SalvaContratto(proroga, false));
        }
        if (caso.dopo == Dopo::Cessazione)
        {
            ASSERT_TRUE(TKVTDatabase().Query(
                QStringLiteral("UPDATE tb_Contratti SET DataLic = ? WHERE NumContratto = ?"), 1, {termine, n}));
        }
        for (int mese : {6, 7})
        {
            // The revision in force on the month's 1st, as the payslip months read it.
            const QDate primo(2026, mese, 1);
            const SKVTDatiContratto c = TKVTContratti().CaricaContratto(n, primo, 0, false, false, primo, false);
            EmettiMese(c, mese, 2026);
            Elabora(c, mese, 2026);
        }
        ASSERT_FALSE(HasFatalFailure());
        const Riga ord = Voce(n, 7, 2026, QStringLiteral("ORD"));
        EXPECT_DOUBLE_EQ(ord.Riferimento, caso.ord);
        EXPECT_DOUBLE_EQ(ord.Competenze, caso.importo);
        double ore = 0;
        for (const Riga& r : Voci(n, 7, 2026, QStringLiteral("_CONTRIBUTI")))
            ore += r.Riferimento;
        EXPECT_DOUBLE_EQ(ore, caso.ore);
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT MAX(Data) FROM tb_Movimenti WHERE Contratto_Num = ? AND Data >= ? AND "
                               "Data <= ? AND Speciale = 0 AND Nascosto = 0"),
                {n, QDate(2026, 7, 1), QDate(2026, 7, 31)});
        db.First();
        EXPECT_EQ(db.Fields(0).AsDate(), QDate(2026, 7, caso.ultimo));
    }
}

// The seniority increments say how many at what amount each, so that quantity x unit price is the
// line's amount: each increment is 4% of the minimum in force when it matured, which need not be
// the month's. Taken over on 1 January 2025, hired on 1 March 2021: the schedule starts on 1 April
// 2021, increments on 1 April 2023 (before the tables, 4% of the level's earliest minimum, of 2024)
// and on 1 April 2025 (4% of the minimum of 2025).
//  * Live-in BS: 4% of 994.44 = 39.7776 and 4% of 1003.99 = 40.1596 a month.
//    - March, a whole month (26 days): one increment, 1 SC x 39,7776 = 39,78 (not an amount line
//      of 39.7776 without quantity or price);
//    - May, a whole month (25 + 1 days): one line for each amount, 1 x 39,7776 = 39,78 and 1 x
//      40,1596 = 40,16;
//    - dismissed Wednesday 23 April, 19 + 1 days of 26: a month its days do not pay whole has its
//      increments on those days, 20 gg x 79.9372 / 26 = 3.074508, 3,0745: 61,49 (not a fraction
//      of a count, 0,7692 x 39,7776 and 0,7692 x 40,1596).
//  * Hourly help CB, Monday, Wednesday and Friday 4 hours: 4% of 6.62 = 0.2648 an hour; March, 13
//    days of 4 hours: 52 ore x 0,2648 = 13.7696, 13,77.
TEST_P(TKVTCalcoloTest, SeniorityLinesCountTheIncrementsAtTheirAmount)
{
    struct Linea
    {
        const char* um;
        double riferimento;
        double base;
        double competenze;
    };
    struct Caso
    {
        const char* nome;
        int metodo;
        int mese;
        QDate licenziamento;
        QList<Linea> righe;
        double quote; // the shares of the pay codes, unrounded
    };
    const Caso casi[] = {
        {"live-in, March", 0, 3, QDate(), {{"SC", 1, 39.7776, 39.78}}, 39.7776},
        {"live-in, May", 0, 5, QDate(), {{"SC", 1, 39.7776, 39.78}, {"SC", 1, 40.1596, 40.16}}, 79.9372},
        {"live-in, dismissed on 23 April",
         0,
         4,
         QDate(2025, 4, 23),
         {{"GG", 20, 3.0745, 61.49}},
         79.9372 * 20 / 26},
        {"hourly, March", 1, 3, QDate(), {{"ORE", 52, 0.2648, 13.77}}, 52 * 0.2648},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base =
            caso.metodo == 0 ? Badante() : Contratto(QStringLiteral("CB"), 1, {1, 3, 5}, 240, QDate(2025, 1, 1), QDate(2021, 3, 1));
        base.DataAss = QDate(2021, 3, 1);
        base.DataIni = QDate(2025, 1, 1);
        base.ScattiAutomatici = true;
        if (caso.licenziamento.isValid())
            base.DataLic = caso.licenziamento;
        const SKVTDatiContratto c = Registra(base);
        ASSERT_TRUE(TKVTContratti().AggiornaScatti(c, QDate(2025, 12, 31)));
        EmettiMese(c, caso.mese, 2025);
        Elabora(c, caso.mese, 2025);

        const QList<Riga> righe = Voci(c.NumContratto, caso.mese, 2025, QStringLiteral("_SCATTI"));
        ASSERT_EQ(righe.size(), caso.righe.size());
        double somma = 0;
        for (qsizetype i = 0; i < righe.size(); ++i)
        {
            const Linea& attesa = caso.righe[i];
            EXPECT_EQ(righe[i].UM, QString::fromLatin1(attesa.um)) << i;
            EXPECT_NEAR(righe[i].Riferimento, attesa.riferimento, 1e-9) << i;
            EXPECT_DOUBLE_EQ(righe[i].ImportoBase, attesa.base) << i;
            EXPECT_DOUBLE_EQ(righe[i].Competenze, attesa.competenze) << i;
            // Quantity x unit price as printed gives the amount.
            EXPECT_DOUBLE_EQ(righe[i].Competenze, KVTImportoRiga(righe[i].Riferimento, righe[i].ImportoBase)) << i;
            somma += righe[i].Competenze;
        }
        // Within a cent a line of the month's increments, unrounded.
        EXPECT_NEAR(somma, caso.quote, 0.005 * righe.size() + 1e-9);
    }
}

// Board in a month of hiring or dismissal: the meals and nights the month gives follow its days of
// employment that are not Sundays, a 26th of the whole month's 52 meals and 26 nights for each (2
// meals and a night a day), and enter the TFR base so; the thirteenth-month base, the hourly and
// day rates keep a whole month's board (171.60), as the pay in them is a whole month's. A count
// typed on the page wins. Live-in, 2025 (2.31 a meal, 1.98 a night), thirteenth month 1175.59.
//  * dismissed Saturday 15 March: 13 days, 26 meals and 13 nights = 60.06 + 25.74 = 85.80; TFR base
//    13 x 38.615 + 97.965833 + 85.80 = 685.760833 (not 771.560833 with 52 and 26);
//  * hired Monday 17 March: the same 13 days (17-31 March less Sundays 23 and 30), 85.80;
//  * hired Monday 10 March: 19 days, 38 meals and 19 nights = 87.78 + 37.62 = 125.40, ORD 19 days;
//  * hired Saturday 1 February, the first day of a whole month of 24 days not Sundays: 52 and 26;
//  * dismissed on the 15th with 20 meals typed: 20 meals and 13 nights, 46.20 + 25.74 = 71.94; the
//    typed count is the month's board in the rates too: thirteenth-month base 1003.99 + 46.20 +
//    51.48 = 1101.67.
TEST_P(TKVTCalcoloTest, BoardOfAPartMonthFollowsItsDaysOfEmployment)
{
    struct Caso
    {
        const char* nome;
        QDate assunzione;
        QDate licenziamento; // null: not dismissed
        int mese;
        double pastiDigitati; // < 0: none typed
        int giorni;           // ORD days paid
        double pasti, pernottamenti;
        double baseTredicesima;
    };
    const QDate nessuna;
    const QDate ottobre(2024, 10, 1);
    const double mensile = 1003.99 + kVittoAlloggio2025;
    const Caso casi[] = {
        {"dismissed on Saturday 15 March", ottobre, QDate(2025, 3, 15), 3, -1, 13, 26, 13, mensile},
        {"hired on Monday 17 March", QDate(2025, 3, 17), nessuna, 3, -1, 13, 26, 13, mensile},
        {"hired on Monday 10 March", QDate(2025, 3, 10), nessuna, 3, -1, 19, 38, 19, mensile},
        {"hired on Saturday 1 February, a whole month", QDate(2025, 2, 1), nessuna, 2, -1, 26, 52, 26, mensile},
        {"dismissed on the 15th, 20 meals typed", ottobre, QDate(2025, 3, 15), 3, 20, 13, 20, 13,
         1003.99 + 20 * 2.31 + 26 * 1.98},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const SKVTDatiContratto c =
            Registra(NelMese(Badante(), QDate(2025, caso.mese, 1), caso.assunzione, caso.licenziamento));
        const QString n = c.NumContratto;
        EmettiMese(c, caso.mese, 2025);
        if (caso.pastiDigitati >= 0)
            TKVTMovimentiForzature::Imposta(n, caso.mese, 2025, QStringLiteral("_PASTI"), caso.pastiDigitati,
                                            QStringLiteral("QTA"), true, false);
        Elabora(c, caso.mese, 2025);

        TKVTMovimentiElenco elenco;
        elenco.Carica(c, caso.mese, 2025);
        const auto totale = [&elenco](const char* codice)
        {
            for (const SKVTMovimentoTotale& t : elenco.Totali.Elementi)
                if (t.MovimentiTipi_Codice == QLatin1String(codice))
                    return t.QuantitaUtile;
            return -1.0;
        };
        EXPECT_DOUBLE_EQ(totale("_PASTI"), caso.pasti);
        EXPECT_DOUBLE_EQ(totale("_PERNOTT"), caso.pernottamenti);
        const double vitto = caso.pasti * 2.31 + caso.pernottamenti * 1.98;

        // The line its days x 38,615 rounded once (13 x 38.615 = 501.995 pays 502,00); the TFR base
        // the days' pay as computed.
        const double paga = caso.giorni * 1003.99 / 26;
        EXPECT_DOUBLE_EQ(Voce(n, caso.mese, 2025, QStringLiteral("ORD")).Competenze,
                         KVTImportoRiga(caso.giorni, 1003.99 / 26));
        const Rateo tredicesima = Accantonamento(n, QStringLiteral("_TREDICESIMA"), caso.mese, 2025);
        EXPECT_NEAR(tredicesima.Imponibile, caso.baseTredicesima, 1e-9);
        EXPECT_NEAR(tredicesima.Quantita, caso.baseTredicesima / 12, 1e-9);
        const Rateo tfr = Accantonamento(n, QStringLiteral("_TFR"), caso.mese, 2025);
        EXPECT_NEAR(tfr.Imponibile, paga + caso.baseTredicesima / 12 + vitto, 1e-9);
        EXPECT_NEAR(tfr.Quantita, (paga + caso.baseTredicesima / 12 + vitto) * 2 / 27, 1e-9);
    }
}

// A live-in worker in January 2026 prices board at the 2026 values, 2.33 a meal and 2.00 a night:
// 52 x 2.33 + 26 x 2.00 = 121.16 + 52.00 = 173.16 (with 2025's 171.60). Level BS 1053.39 a month
// (40.515 a day); 24 working days and the holidays of 1 and 6 January: 26 days. Thirteenth-month
// base 1053.39 + 173.16 = 1226.55, accrual 102.2125; a holiday day (Friday 9 January) at
// (1053.39 + 173.16) / 26 = 47.175; TFR base 25 x 40.515 + 47.175 + 102.2125 + 173.16 less the
// board the holiday carries in cash, 173.16 / 26 = 6.66: 1328.7625, accrual x 2 / 27 = 98.426852
// (not 1335.4225 and 98.920185, the board counted twice); an hour of overtime (Tuesday 13)
// (1053.39 + 173.16) / (4.33 x 54) x 1.25 = (4.505132 + 0.740570) x 1.25 = 6.557127.
TEST_P(TKVTCalcoloTest, ALiveInMonthOf2026PricesBoardAtThe2026Values)
{
    SKVTDatiContratto base = Badante();
    base.DataInizioVal = QDate(2026, 1, 1);
    const SKVTDatiContratto c = Registra(base);
    const QString n = c.NumContratto;
    ASSERT_DOUBLE_EQ(c.PagaMen, 1053.39);
    EmettiMese(c, 1, 2026);
    Sostituisci(c, QDate(2026, 1, 9), QStringLiteral("FER"));
    Aggiungi(c, QDate(2026, 1, 13), QStringLiteral("STR25"), 60);
    Elabora(c, 1, 2026);

    const double vitto = 52 * 2.33 + 26 * 2.00; // 173.16
    const Rateo tredicesima = Accantonamento(n, QStringLiteral("_TREDICESIMA"), 1, 2026);
    EXPECT_NEAR(tredicesima.Imponibile, 1053.39 + vitto, 1e-9);
    EXPECT_NEAR(tredicesima.Imponibile, 1226.55, 1e-9);
    EXPECT_NEAR(tredicesima.Quantita, 102.2125, 1e-9);
    const double giornoFerie = (1053.39 + vitto) / 26; // 47.175
    EXPECT_DOUBLE_EQ(Voce(n, 1, 2026, QStringLiteral("FER")).Competenze, 47.18); // 1 x 47.175, rounded once
    const Rateo tfr = Accantonamento(n, QStringLiteral("_TFR"), 1, 2026);
    EXPECT_NEAR(tfr.Imponibile, 23 * 1053.39 / 26 + 2 * 1053.39 / 26 + giornoFerie + 102.2125 + vitto - vitto / 26,
                1e-9);
    EXPECT_NEAR(tfr.Imponibile, 1328.7625, 1e-9);
    EXPECT_NEAR(tfr.Quantita, 1328.7625 * 2 / 27, 1e-9);
    const Riga straordinario = Voce(n, 1, 2026, QStringLiteral("STR25"));
    // The hour's worth to four decimals.
    EXPECT_DOUBLE_EQ(straordinario.ImportoBase, KVTPrezzoMostrato((c.PagaOra + vitto / (4.33 * 54)) * 1.25));
    EXPECT_DOUBLE_EQ(straordinario.ImportoBase, 6.5571);
}

// A pay linked to the minimum wage follows the minimum of the month, whatever day its revision
// was read for: one revision from 1 January 2025, December 2025 and January 2026 computed.
//  - live-in, table A level BS, monthly pay, no board: 1003.99 in 2025, 1053.39 in 2026; a day is
//    a 26th: December 1003.99 / 26 = 38.615 (23 working days and the holidays of 8, 25 and 26
//    December: 26 days = 1003.99), January 1053.39 / 26 = 40.515 (24 working days and 1 and 6
//    January: 26 days = 1053.39); the thirteenth-month base is the month's pay, the TFR base the
//    pay and its twelfth (January 1053.39 + 87.7825 = 1141.1725);
//  - hourly, table C level B, Monday, Wednesday and Friday 4 hours (12 a week): 6.68 an hour in
//    2025, 7.01 in 2026; thirteenth-month base 6.68 x 4.33 x 12 = 347.0928, then 7.01 x 4.33 x 12
//    = 364.2396;
//  - automatic superminimum, gross pay 1100.00 on level BS: the new minimum is absorbed by the
//    superminimum, 1100 - 1003.99 = 96.01 then 1100 - 1053.39 = 46.62, the gross pay stays 1100;
//  - automatic superminimum, gross pay 1020.00: 16.01 in December; in January 1020 is below
//    1053.39: the month pays the minimum (superminimum 0, base 1053.39) and says so;
//  - pay typed by the office, 1020.00 a month: paid as typed in both months; in January it is
//    below the minimum, which the warning and the contract's anomalies of the month tell.
TEST_P(TKVTCalcoloTest, APayLinkedToTheMinimumFollowsTheMinimumOfTheMonth)
{
    const auto convivente = [](bool collegata, bool automatico, double importo)
    {
        SKVTDatiContratto c =
            Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, 540, QDate(2025, 1, 1), QDate(2024, 10, 1));
        c.Convivenza = 1;
        c.PagaCollegataMinimo = collegata;
        c.SuperminimoAutomatico = automatico;
        if (automatico)
            c.RetribuzioneLorda = importo;
        else if (!collegata)
            c.PagaMen = importo;
        return c;
    };
    struct Mese
    {
        double tariffa;     // the ORD line's rate: a 26th of the monthly pay, or the hourly pay
        double paga;        // ORD and FES paid (NaN: not checked)
        double superminimo; // the _SUPERMINIMO line
        double tredicesima; // the thirteenth-month base
        QString avviso;     // the warning of the month
    };
    struct Caso
    {
        const char* nome;
        SKVTDatiContratto contratto;
        Mese dicembre;
        Mese gennaio;
    };
    const double nessuna = std::numeric_limits<double>::quiet_NaN();
    const QString avviso = QStringLiteral("Retribuzione lorda inferiore al minimo retributivo in vigore: "
                                          "€ 1.020,00 contro € 1.053,39 al mese");
    const Caso casi[] = {
        {"live-in BS linked to the minimum", convivente(true, false, 0),
         {1003.99 / 26, 1003.99, 0, 1003.99, {}},
         {1053.39 / 26, 1053.39, 0, 1053.39, {}}},
        {"hourly B linked to the minimum",
         Contratto(QStringLiteral("CB"), 1, {1, 3, 5}, 240, QDate(2025, 1, 1), QDate(2024, 10, 1)),
         {6.68, nessuna, 0, 6.68 * 4.33 * 12, {}},
         {7.01, nessuna, 0, 7.01 * 4.33 * 12, {}}},
        {"automatic superminimum absorbs the new minimum", convivente(true, true, 1100),
         {1003.99 / 26, 1003.99, 1100 - 1003.99, 1100, {}},
         {1053.39 / 26, 1053.39, 1100 - 1053.39, 1100, {}}},
        {"automatic superminimum below the new minimum", convivente(true, true, 1020),
         {1003.99 / 26, 1003.99, 1020 - 1003.99, 1020, {}},
         {1053.39 / 26, 1053.39, 0, 1053.39, avviso + QStringLiteral("; si paga il minimo")}},
        {"pay typed below the new minimum", convivente(false, false, 1020),
         {1020.0 / 26, 1020, 0, 1020, {}},
         {1020.0 / 26, 1020, 0, 1020, avviso + QStringLiteral("; si paga la retribuzione indicata nel contratto")}},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        // Read on the revision's first day, as a caller may: the month still pays its own minimum.
        const SKVTDatiContratto c = Registra(caso.contratto);
        const QString n = c.NumContratto;
        for (const auto& [mese, anno, atteso] :
             {std::tuple{12, 2025, caso.dicembre}, std::tuple{1, 2026, caso.gennaio}})
        {
            SCOPED_TRACE(QStringLiteral("%1/%2").arg(mese).arg(anno).toStdString());
            EmettiMese(c, mese, anno);
            Elabora(c, mese, anno);
            // The day rate to four decimals, the days at it rounded once; with the rounding line
            // they pay the month's pay.
            const Riga ord = Voce(n, mese, anno, QStringLiteral("ORD"));
            EXPECT_DOUBLE_EQ(ord.ImportoBase, KVTPrezzoMostrato(atteso.tariffa));
            EXPECT_DOUBLE_EQ(ord.Competenze, KVTImportoRiga(ord.Riferimento, atteso.tariffa));
            if (!std::isnan(atteso.paga))
            {
                const QList<Riga> arr = Voci(n, mese, anno, QStringLiteral("ARR"));
                EXPECT_DOUBLE_EQ(KVTImportoMostrato(ord.Competenze + Voce(n, mese, anno, QStringLiteral("FES")).Competenze +
                                                    (arr.isEmpty() ? 0 : arr.first().Competenze)),
                                 KVTImportoMostrato(atteso.paga));
            }
            EXPECT_NEAR(Voce(n, mese, anno, QStringLiteral("_SUPERMINIMO")).Competenze, atteso.superminimo, 1e-4);
            EXPECT_NEAR(Accantonamento(n, QStringLiteral("_TREDICESIMA"), mese, anno).Imponibile, atteso.tredicesima,
                        1e-9);
            EXPECT_EQ(TKVTContratti::AvvisoMinimo(TKVTCalcolo::ContrattoDelMese(c, anno, mese)), atteso.avviso);
            // The revision read for the month's 1st carries the month's pay and, for a pay typed
            // below the minimum, the anomaly.
            const SKVTDatiContratto delMese =
                TKVTContratti().CaricaContratto(n, QDate(anno, mese, 1), 0, false, false, QDate(anno, mese, 1), false);
            EXPECT_NEAR(c.MetodoRetribuzione == 1 ? delMese.PagaOra : delMese.PagaMen / 26, atteso.tariffa, 1e-9);
            EXPECT_EQ(delMese.TestoAnomalie.contains(QStringLiteral("minimo retributivo in vigore")),
                      !atteso.avviso.isEmpty() && !c.PagaCollegataMinimo);
        }
        // The TFR base of January: the pay of the month and its twelfth.
        if (c.MetodoRetribuzione == 0 && !c.SuperminimoAutomatico && c.PagaCollegataMinimo)
        {
            EXPECT_NEAR(Accantonamento(n, QStringLiteral("_TFR"), 1, 2026).Imponibile, 1053.39 + 1053.39 / 12, 1e-9);
        }
        // The revision keeps what it stores: the linked pay stays 0, the gross pay as typed.
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT PagaMen, PagaOra, Superminimo, RetribuzioneLorda FROM tb_Contratti "
                               "WHERE NumContratto = ?"),
                {n});
        ASSERT_EQ(db.RecordCount(), 1);
        db.First();
        EXPECT_DOUBLE_EQ(db.Fields(0).AsFloat(), c.PagaCollegataMinimo ? 0 : 1020);
        EXPECT_DOUBLE_EQ(db.Fields(3).AsFloat(), caso.contratto.RetribuzioneLorda);
    }
}

// Every pay code of the catalogue in one month, under monthly and under hourly pay, priced by its
// unit mode: 0 days at PagaMen / 26 x K, 1 hours at PagaOra x K, 2 days without price, 3 hours
// without price (inside the monthly pay), 4 an amount (quantity 1 at the forced amount), 7 hours at
// (PagaOra + board an hour) x K. K is the type's multiplier. March 2025, Monday to Saturday: 11
// days turned into day types, 15 left to ORD; the unpaid day and the holiday are paid outside the
// 26 days, so the other 24 are shared one to each day row and 15 to ORD (under hourly pay ORD keeps
// its 60 hours). The function allowance is paid as the forced amount under both pay methods.
// Then the run's steps one by one: every named value a step reads was written by a step before it.
TEST_P(TKVTCalcoloTest, EveryPayCodeAndTheNamedValuesEachStepReads)
{
    struct Codice
    {
        const char* codice;
        double k;
        int modoMensile;
        int modoOrario;
        double quantita; // of monthly pay; hours for the hour types
    };
    const Codice codici[] = {
        {"ORD", 1, 0, 1, 15},
        {"PNR", 0, 0, 0, 1},
        {"PRGG", 1, 0, 0, 1},
        {"PROR", 1, 3, 1, 1},
        {"VISMED", 1, 3, 1, 2},
        {"FORM", 1, 3, 1, 3},
        {"MAT", 0, 0, 0, 1},
        {"FES", 1, 0, 0, 1},
        {"INDPRE", 1, 8, 8, 1},
        {"MAL50", 0.5, 0, 0, 1},
        {"MAL100", 1, 0, 0, 1},
        {"INF", 1, 0, 0, 1},
        {"INAIL", 0, 2, 2, 1},
        {"ASS", 1, 1, 1, 0.5},
        {"STR60GG", 1.6, 8, 8, 1},
        {"STR60", 1.6, 7, 7, 1},
        {"STR50", 1.5, 7, 7, 1},
        {"STR25", 1.25, 7, 7, 1},
        {"STR10", 1.1, 7, 7, 1},
        {"ORD20", 0.2, 7, 7, 0.1},
        {"ORD40", 1.4, 7, 7, 1},
        {"_PREMIOUT", 1, 4, 4, 150},
        {"INDENNITAFUNZIONE", 1, 4, 4, 0},
    };
    struct Caso
    {
        const char* nome;
        int metodo;
    };
    QSet<QString> scritti; // step and name read, present before the step ran
    for (const Caso caso : {Caso{"monthly pay, livello AD with its function allowance", 0},
                            Caso{"hourly pay, livello CB, an allowance of 50.00", 1}})
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = caso.metodo == 0 ? Badante()
                                                  : Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5, 6}, 240,
                                                              QDate(2025, 1, 1), QDate(2024, 10, 1));
        if (caso.metodo == 0)
            base.Livello_Cod = QStringLiteral("AD");
        SKVTDatiContratto c = Registra(base);
        if (caso.metodo == 1)
        {
            c.IndennitaCodice = QStringLiteral("INDENNITAFUNZIONE");
            c.IndennitaValore = 50;
        }
        ASSERT_EQ(c.IndennitaCodice, QStringLiteral("INDENNITAFUNZIONE"));
        const double indennita = caso.metodo == 0 ? 197.95 : 50;
        ASSERT_DOUBLE_EQ(c.IndennitaValore, indennita);
        const QString n = c.NumContratto;
        EmettiMese(c, 2, 2025);
        EmettiMese(c, 3, 2025);
        // Monday 3 to Friday 14, Sunday 9 and Wednesday 12 left out; a whole day of work on
        // Sunday 9 (STR60GG, paid on top of the month's days).
        const QList<QPair<int, QString>> giorni = {
            {3, "PNR"},  {4, "PRGG"},   {5, "MAT"}, {6, "INDPRE"}, {7, "MAL50"},
            {8, "MAL100"}, {10, "INF"}, {11, "INAIL"}, {13, "FER"}, {14, "FES"},
        };
        for (const auto& [giorno, codice] : giorni)
            Sostituisci(c, QDate(2025, 3, giorno), codice);
        Aggiungi(c, QDate(2025, 3, 9), QStringLiteral("STR60GG"), 240);
        for (const auto& [codice, minuti] : {std::pair{"PROR", 60}, {"VISMED", 120}, {"FORM", 180}, {"ASS", 30}})
            Aggiungi(c, QDate(2025, 3, 17), QString::fromLatin1(codice), minuti);
        for (const auto& [codice, minuti] :
             {std::pair{"STR60", 60}, {"STR50", 60}, {"STR25", 60}, {"STR10", 60}, {"ORD20", 6}, {"ORD40", 60}})
            Aggiungi(c, QDate(2025, 3, 18), QString::fromLatin1(codice), minuti);
        Forza(n, QStringLiteral("_PREMIOUT"), 3, 2025, 150);
        Elabora(c, 3, 2025);

        const double orarioVitto = VittoAlloggioOrario(c);
        for (const Codice& k : codici)
        {
            const QString codice = QString::fromLatin1(k.codice);
            SCOPED_TRACE(k.codice);
            const Riga r = Voce(n, 3, 2025, codice);
            const int modo = caso.metodo == 0 ? k.modoMensile : k.modoOrario;
            double quantita = k.quantita;
            // 24 days shared out (26 less PNR and FES): 8 day codes, the notice indemnity in place
            // of Thursday 6's work among them (a day of notice), and ORD on the other 16. With
            // hourly pay ORD is the hours of the 16 days still worked.
            if (codice == QLatin1String("ORD"))
                quantita = caso.metodo == 1 ? 16 * 4 : 16;
            double prezzo = 0;
            QString um;
            switch (modo)
            {
            case 0:
                um = QStringLiteral("GG");
                prezzo = c.PagaMen / 26 * k.k;
                break;
            case 8:
                // A holiday day paid out: a 26th of the pay, the allowance and the board (no
                // superminimum or increments here).
                um = QStringLiteral("GG");
                prezzo = (c.PagaMen + indennita + c.Pasti * 2.31 + c.Pernott * 1.98) / 26 * k.k;
                break;
            case 1:
                um = QStringLiteral("ORE");
                prezzo = c.PagaOra * k.k;
                break;
            case 3:
                um = QStringLiteral("ORE");
                break;
            case 4:
                um = QStringLiteral("VALUTA");
                prezzo = codice == QLatin1String("_PREMIOUT") ? 150 : indennita;
                quantita = 1;
                // With monthly pay the allowance follows the days the monthly pay pays: ORD 16,
                // PRGG, FES, MAL100, INF and FER 1 each, MAL50 half a day (PNR, MAT, INAIL,
                // INDPRE and STR60GG none: the notice day carries its 26th of the allowance at a
                // holiday day) = 21.5 of 26, less the half hour withheld (ASS):
                // 197.95 x (21.5 / 26 - 0.5 x PagaOra / PagaMen).
                if (codice == QLatin1String("INDENNITAFUNZIONE") && caso.metodo == 0)
                    prezzo = indennita * (21.5 / 26 - 0.5 * c.PagaOra / c.PagaMen);
                break;
            case 7:
                um = QStringLiteral("ORE");
                prezzo = (c.PagaOra + orarioVitto) * k.k;
                break;
            }
            EXPECT_EQ(r.UM, um);
            EXPECT_DOUBLE_EQ(r.Riferimento, quantita);
            // Stored as printed: a line in hours or days its price to four decimals and quantity
            // x that price rounded once; an amount alone to the cent, its price the amount.
            const bool conQuantita = KVTRigaConQuantita(codice, um);
            const double importo = codice == QLatin1String("ASS") ? r.Trattenute : r.Competenze;
            if (conQuantita)
            {
                EXPECT_NEAR(r.ImportoBase, KVTPrezzoMostrato(prezzo), 1e-12);
                EXPECT_NEAR(importo, KVTImportoRiga(quantita, prezzo), 1e-9);
            }
            else
            {
                EXPECT_NEAR(r.ImportoBase, quantita == 1 ? KVTImportoMostrato(prezzo) : prezzo, 1e-12);
                EXPECT_NEAR(importo, KVTImportoMostrato(quantita * prezzo), 1e-9);
            }
        }

        TKVTCalcolo calcolo;
        calcolo.ImpostaContratto(c, 2025, 3);
        const QString procedura = TKVTCalcolo::Procedura(c);
        EXPECT_FALSE(calcolo.Esegui(procedura, QStringLiteral("cancella_elaborato")));
        for (const QString& passo : TKVTCalcolo::Passi().mid(1))
        {
            for (const QString& nome : TKVTCalcolo::CreaPasso(passo)->NomiLetti())
                if (calcolo.Memoria.Indice(nome) >= 0)
                    scritti.insert(passo + u' ' + nome);
            calcolo.Esegui(procedura, passo);
        }
        // A step run alone deletes nothing first: the month now holds the ORD line twice.
        EXPECT_EQ(Voci(n, 3, 2025, QStringLiteral("ORD")).size(), 2);
        EXPECT_EQ(calcolo.Traccia.size(), 12);
        EXPECT_TRUE(calcolo.Traccia.last().endsWith(procedura + QStringLiteral("::cassa_malattia")));
    }
    // Each name a step reads was there when it ran, under one pay method or the other (the permits
    // carry a superminimum and seniority share under hourly pay only).
    int letti = 0;
    for (const QString& passo : TKVTCalcolo::Passi())
        for (const QString& nome : TKVTCalcolo::CreaPasso(passo)->NomiLetti())
        {
            EXPECT_TRUE(scritti.contains(passo + u' ' + nome)) << passo.toStdString() << ' ' << nome.toStdString();
            ++letti;
        }
    EXPECT_GT(letti, 0);
}

KVT_SU_ENTRAMBI(TKVTCalcoloTest);
