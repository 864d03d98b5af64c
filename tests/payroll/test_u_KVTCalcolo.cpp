#include "U_kvtcalcolo_passo.h"
#include "U_kvtmovimentiforzature.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "u_KVTCalcolo.h"
#include "u_KVTContatoriDatabase.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTGlobali.h"
#include "u_KVTImporti.h"
#include "u_KVTMesiBloccati.h"
#include "u_KVTMovimentiElenco.h"
#include "u_KVTRivalutazioneTFR.h"

#include <QSet>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <latch>
#include <thread>
#include <tuple>

// The calculation of payslip months over the shipped rates: the 2025 minimum wages of the
// national contract for domestic work, the INPS contribution bands of 2025 (circular 29/2025),
// the sickness fund rate (0.02 an hour for the worker), the board values of 2025 (PASTO 2.31 a
// meal, PERNOTTAMENTO 1.98 a night) and the ISTAT revaluation coefficients of the TFR. Every
// expected figure is worked out by hand in the test from the published rule. The payslip lines are
// stored as printed (quantity x unit price to four decimals, rounded once to the cent; an amount
// alone to the cent); accruals and named values are not rounded, and are compared to the cent
// (0.005) unless said otherwise.

using namespace kvt_calcolo;

namespace
{
constexpr double kCent = 0.005;

/// Board of a live-in worker in 2025: 52 meals x 2.31 + 26 nights x 1.98 = 120.12 + 51.48.
constexpr double kVittoAlloggio2025 = 52 * 2.31 + 26 * 1.98; // 171.60

/// Live-in carer, table A level BS (2025: 1003.99 a month), monthly pay, Monday to Saturday
/// 9 hours (54 a week), board 52 meals and 26 nights, patron saint 7 December (Milan), hired on
/// 1 October 2024.
SKVTDatiContratto Badante()
{
    SKVTDatiContratto c =
        Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, 540, QDate(2025, 1, 1), QDate(2024, 10, 1));
    c.DataPatrono = QDate(2000, 12, 7);
    c.Convivenza = 1;
    c.Pasti = 52;
    c.Pernott = 26;
    return c;
}

/// The live-in carer for monthly pay (0); for hourly pay (1) a help of table C level B (2025: 6.68
/// an hour), Monday, Wednesday and Friday 4 hours, hired on 1 October 2024.
SKVTDatiContratto BadanteOColf(int metodo)
{
    return metodo == 0 ? Badante()
                       : Contratto(QStringLiteral("CB"), 1, {1, 3, 5}, 240, QDate(2025, 1, 1), QDate(2024, 10, 1));
}

/// The opening balances of a contract taken over from the month of `inizio`, all still 0.
TKVTDatiStorici Storico(const SKVTDatiContratto& c, const QDate& inizio)
{
    TKVTDatiStorici storico;
    storico.Dati.Contratto = c;
    storico.Dati.DataInizioVal = c.DataInizioVal;
    storico.Dati.DataIni = inizio;
    return storico;
}

/// The contract hired on `assunzione` when that falls in the month of `primo` or later (its revision
/// then starts on `primo`), and dismissed on `licenziamento` when that is a date.
SKVTDatiContratto NelMese(SKVTDatiContratto c, const QDate& primo, const QDate& assunzione, const QDate& licenziamento)
{
    if (assunzione >= primo)
    {
        c.DataInizioVal = primo;
        c.DataAss = assunzione;
        c.DataIni = assunzione;
    }
    if (licenziamento.isValid())
        c.DataLic = licenziamento;
    return c;
}

/// The board of the month an hour: (meals x PASTO + nights x PERNOTTAMENTO) / (4.33 x weekly hours).
double VittoAlloggioOrario(const SKVTDatiContratto& c)
{
    return (c.Pasti * 2.31 + c.Pernott * 1.98) / (4.33 * c.OreSett);
}
} // namespace

class TKVTCalcoloTest : public KVTTestAmministratore
{
};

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

// Weekly hours keep their part hour: OreSett is the week's minutes / 60. Hourly pay, the second
// quarter of 2025 (its weeks: Saturdays 5 April to 28 June, 4 + 5 + 4 = 13; holidays hold their
// hours), the band fixed by the contract's weekly hours (FISSO), 2025 worker's shares an hour.
//  * 10 h 30 (Monday, Wednesday, Friday 08:00-11:30) at 9.00 an hour: PagaMen 9 x 4.33 x 10.5 =
//    409.185 (with 10 whole hours 389.70); thirteenth-month base 409.185, accrual 34.09875 (was
//    32.475); the holidays of Monday 21 and Friday 25 April 2 x 409.185 / 26 = 31.4758 (was
//    29.9769); effective pay 9 x 13 / 12 = 9.75, band over 9.48 up to 11.54: 0.48, the quarter
//    13 x 10.5 = 136.5 hours (they were always counted from the rows), 65.52.
//  * 24 h 30 (Monday to Friday 08:00-12:54), livello CB 6.68: PagaMen 6.68 x 4.33 x 24.5 =
//    708.6478 (with 24 hours 694.1856); accrual 59.053983; holidays 2 x 708.6478 / 26 = 54.5114;
//    over 24 hours a week: the fixed band 0.31 (with 24 hours the pay band 0.42), the quarter
//    13 x 24.5 = 318.5 hours x 0.31 = 98.735 (was 133.77).
//  * 24 h (Monday to Friday 08:00-12:48), livello CB, whole hours as before: PagaMen 694.1856,
//    accrual 57.8488, holidays 53.3989, "up to 24 hours": 0.42, 13 x 24 = 312 hours, 131.04.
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

// Hourly pay, Monday, Wednesday and Friday 4 hours (12 a week, livello CB 6.68): a sickness day
// at 100 % on Wednesday 12 March. Under hourly pay there is no monthly pay to share out: the day
// counts as typed, 1 day at the program's day rate PagaMen / 26 = 6.68 x 4.33 x 12 / 26 =
// 13.349538 (shared with the 12 worked days over the month's 26 it weighed 26 / 13 = 2 days,
// 26.70). In the holiday threshold the sick day counts 1 against half the month's 13 working days.
TEST_P(TKVTCalcoloTest, HourlySicknessDayIsPaidAsTheWorkingDayItReplaces)
{
    const SKVTDatiContratto c =
        Registra(Contratto(QStringLiteral("CB"), 1, {1, 3, 5}, 240, QDate(2025, 1, 1), QDate(2024, 10, 1)));
    const QString n = c.NumContratto;
    EmettiMese(c, 3, 2025);
    Sostituisci(c, QDate(2025, 3, 12), QStringLiteral("MAL100"));
    Elabora(c, 3, 2025);
    const Riga malattia = Voce(n, 3, 2025, QStringLiteral("MAL100"));
    EXPECT_EQ(malattia.Riferimento, 1);
    EXPECT_DOUBLE_EQ(malattia.ImportoBase, KVTPrezzoMostrato(6.68 * 4.33 * 12 / 26)); // 13.3497
    EXPECT_NEAR(malattia.Competenze, 13.35, kCent);
    EXPECT_EQ(Voce(n, 3, 2025, QStringLiteral("ORD")).Riferimento, 12 * 4);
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
//  * The same contracts without absence: 60, 125 and 270 hours as before.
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

// A day booked twice: what the user types for Wednesday 12 March 2025 on the month page
// (TKVTMovimenti::OperazioniManuali), the month computed. Pay = the lines ORD, FER, MAL and ASS
// (Competenze less Trattenute); contribution hours = the hours of the _CONTRIBUTI lines (weeks
// whose Saturday is in March: 1 to 29, February issued for the first one), the sickness fund on the
// same hours. A whole-day absence replaces the day's ordinary work, so the hours follow the pay;
// an unpaid absence is taken off the day's ordinary work once.
//  * Live-in, monthly pay 1003.99 (26 days of 38.615), Monday to Saturday 9 hours: 26 ORD days,
//    270 hours without anything typed. Holiday rate (1003.99 + 171.60) / 26 = 45.215; hourly pay
//    1003.99 / (4.33 x 54) = 4.293859.
//    - ORD + FER: the holiday replaces the day: 25 + 1 = 26 days shared, 25 x 38.615 + 45.215 =
//      1010.59, and 270 hours (booked twice the same days were paid and 279 hours charged);
//    - ORD + MAL: 25 days paid and the unpaid sick day, 965.375; 270 - 9 = 261 hours;
//    - ORD lowered to 7 hours + 2 hours ASS: the day's ORD is brought back to its 9 hours, the
//      absence taken off once: 1003.99 - 2 x 4.293859 = 995.40, 270 - 2 = 268 hours (not 266);
//    - ASS alone (the day's ORD removed, 2 hours of absence): the same, 995.40 and 268 (not 261);
//    - ORD + FER zeroed (holidays paid and not taken): they stand together, 26 days and the day
//      of holiday paid on top, 1003.99 + 45.215 = 1049.205, 270 hours.
//  * Hourly, table C level B 6.68 an hour, Monday, Wednesday and Friday 4 hours: 13 days, 52
//    hours, 347.36, 60 contribution hours (12 a week). A day type counts the days typed (there is
//    no monthly pay to share out), a day of 6.68 x 4.33 x 12 / 26 = 13.349723.
//    - ORD + FER: 48 hours and 1 day, 320.64 + 13.349723 = 333.989723; 60 hours (booked twice
//      the day's 4 hours were paid besides the holiday, and 64 hours charged; shared out with
//      the days worked the holiday took 26 / 13 = 2 days, 347.339446);
//    - ORD + MAL: 48 hours, 320.64; 56 hours;
//    - ORD lowered to 2 hours + 2 hours ASS: the lowering is the absence, ORD back to 4 hours:
//      52 x 6.68 - 2 x 6.68 = 334.00, 58 hours (docked twice: 320.64 and 56 hours);
//    - ASS alone (ORD removed, 2 hours of absence): the day pays nothing, never less: ORD 2 hours
//      less 2 hours of absence, 50 x 6.68 - 13.36 = 320.64, 56 hours (docked twice: 307.28, 54);
//    - ORD + FER zeroed: 52 hours and a day, 347.36 + 13.349723 = 360.709723; 60 hours.
TEST_P(TKVTCalcoloTest, ADayBookedTwiceIsPaidAndChargedOnce)
{
    const QDate giorno(2025, 3, 12);
    enum class Giorno
    {
        Ferie,
        Malattia,
        AbbassatoEAssenza,
        SoloAssenza,
        FerieNonGodute,
    };
    struct Caso
    {
        const char* nome;
        int metodo;
        Giorno giorno;
        QList<QPair<QString, double>> voci; // item, quantity of its line
        double paga;
        double ore;
    };
    const double g = 1003.99 / 26;
    const double ferie = (1003.99 + kVittoAlloggio2025) / 26;
    const double orariaMensile = 1003.99 / (4.33 * 54);
    const double giornoOrario = 6.68 * 4.33 * 12 / 26;
    // Each line is stored as printed, its quantity x its unit price to four decimals rounded once:
    // the pay is the sum of those (ORD + FER: 965,38 + 45,22 = 1.010,60; an absence of 2 hours at
    // 4,2939 = 8,59; the hourly holiday day 13,3497: 2 days 26,70, 1 day 13,35).
    const auto r = [](double quantita, double prezzo) { return KVTImportoRiga(quantita, prezzo); };
    const Caso casi[] = {
        {"monthly, ORD + FER", 0, Giorno::Ferie, {{"ORD", 25}, {"FER", 1}}, r(25, g) + r(1, ferie), 270},
        {"monthly, ORD + MAL", 0, Giorno::Malattia, {{"ORD", 25}}, r(25, g), 261},
        {"monthly, ORD lowered + ASS",
         0,
         Giorno::AbbassatoEAssenza,
         {{"ORD", 26}, {"ASS", 2}},
         r(26, g) - r(2, orariaMensile),
         268},
        {"monthly, ASS alone", 0, Giorno::SoloAssenza, {{"ORD", 26}, {"ASS", 2}}, r(26, g) - r(2, orariaMensile), 268},
        {"monthly, ORD + FER zeroed", 0, Giorno::FerieNonGodute, {{"ORD", 26}, {"FER", 1}}, r(26, g) + r(1, ferie), 270},
        {"hourly, ORD + FER", 1, Giorno::Ferie, {{"ORD", 48}, {"FER", 1}}, r(48, 6.68) + r(1, giornoOrario), 60},
        {"hourly, ORD + MAL", 1, Giorno::Malattia, {{"ORD", 48}}, r(48, 6.68), 56},
        {"hourly, ORD lowered + ASS", 1, Giorno::AbbassatoEAssenza, {{"ORD", 52}, {"ASS", 2}}, r(52, 6.68) - r(2, 6.68), 58},
        {"hourly, ASS alone", 1, Giorno::SoloAssenza, {{"ORD", 50}, {"ASS", 2}}, r(50, 6.68) - r(2, 6.68), 56},
        {"hourly, ORD + FER zeroed",
         1,
         Giorno::FerieNonGodute,
         {{"ORD", 52}, {"FER", 1}},
         r(52, 6.68) + r(1, giornoOrario),
         60},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const SKVTDatiContratto c = Registra(BadanteOColf(caso.metodo));
        const QString n = c.NumContratto;
        EmettiMese(c, 2, 2025);
        EmettiMese(c, 3, 2025);
        const auto digita = [&](int operazione, const QString& codice, double minuti, bool azzerato = false)
        {
            SKVTWizardMovimenti w = Wizard(c, operazione, codice, giorno, giorno, operazione == 1 ? 0 : minuti);
            if (operazione == 1)
            {
                w.MovimentiTipi_CodiceNuovo = codice;
                w.QuantitaNuova = minuti;
            }
            w.Azzerato = azzerato;
            TKVTMovimenti movimenti;
            EXPECT_TRUE(movimenti.OperazioniManuali(w)) << movimenti.Rifiuto().toStdString();
        };
        const double giornata = caso.metodo == 0 ? 540 : 240;
        switch (caso.giorno)
        {
        case Giorno::Ferie:
            digita(2, QStringLiteral("FER"), 0);
            break;
        case Giorno::Malattia:
            digita(2, QStringLiteral("MAL"), 0);
            break;
        case Giorno::AbbassatoEAssenza:
            digita(1, QStringLiteral("ORD"), giornata - 120); // the day's ORD lowered by hand
            digita(2, QStringLiteral("ASS"), 120);
            break;
        case Giorno::SoloAssenza:
            digita(0, QStringLiteral("ORD"), 0);
            digita(2, QStringLiteral("ASS"), 120);
            break;
        case Giorno::FerieNonGodute:
            digita(2, QStringLiteral("FER"), 0, true);
            break;
        }
        Elabora(c, 3, 2025);

        double paga = 0;
        for (const char* voce : {"ORD", "FER", "MAL", "ASS"})
            for (const Riga& r : Voci(n, 3, 2025, QString::fromLatin1(voce)))
                paga += r.Competenze - r.Trattenute;
        EXPECT_NEAR(paga, caso.paga, 1e-6);
        for (const auto& [voce, quantita] : caso.voci)
            EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, voce).Riferimento, quantita) << voce.toStdString();
        double ore = 0;
        for (const Riga& r : Voci(n, 3, 2025, QStringLiteral("_CONTRIBUTI")))
            ore += r.Riferimento;
        EXPECT_DOUBLE_EQ(ore, caso.ore);
        EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("_CASSAMAL")).Riferimento, caso.ore);
    }
}

// Sickness enters the TFR base at the pay of a normal day (civil code art. 2120, third
// paragraph), whatever the payslip pays for it: at half, in full or nothing (unpaid MAL). March
// 2025, the days' worked rows replaced by sickness.
//  * Live-in, monthly pay 1003.99 (38.615 a day), board 171.60, thirteenth month 1175.59 / 12 =
//    97.965833. 26 days shared over the worked and the sick days, every sick day at 38.615 in the
//    base: 23 x 38.615 + 3 x 38.615 = 1003.99, base 1003.99 + 97.965833 + 171.60 = 1273.555833,
//    accrual x 2 / 27 = 94.337469. With three days at half pay the payslip pays 3 x 19.3075 =
//    57.92 and the base was 1215.63 (accrual 90.05); with three unpaid days 1157.71 (85.76).
//  * Hourly, livello CB 6.68, Monday, Wednesday, Friday 4 hours: 13 days of 4 hours in March;
//    thirteenth month 6.68 x 4.33 x 12 / 12 = 28.9244. A sick day weighs its 4 hours at 6.68:
//    13 x 4 x 6.68 = 347.36 in all three cases, base 376.2844, accrual 27.872919. At half pay the
//    payslip pays the three sick days typed at 6.68 x 4.33 x 12 / 26 x 50 %: 20.02 (shared out
//    over the month's 26 days they weighed 6, 40.05), and the base was 336.17.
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

// A month of hiring or of dismissal accrues holidays, thirteenth month and TFR as a whole month
// when the employment covers 15 calendar days of it or more, and nothing otherwise, whatever days
// it counts; each accrual is the month's on its base. March 2025 has 31 days: dismissed on the
// 14th (14 days) or the 15th (15), hired on Monday 17 (15 days) or Tuesday 18 (14).
//  * Live-in (monthly pay 1003.99, board 171.60 a whole month): thirteenth month 1175.59 / 12 =
//    97.965833 (a whole month's board in its base). Dismissed on Saturday 15: 13 days not Sundays,
//    13 x 38.615 = 501.995, and the board of those 13 days: 26 meals x 2.31 + 13 nights x 1.98 =
//    85.80; TFR base 501.995 + 97.965833 + 85.80 = 685.760833, accrual x 2 / 27 = 50.797099
//    (with the whole month's board 771.560833 and 57.152654). Hired on Monday 17: the same 13
//    days. With 12 days, 24 meals and 12 nights: 79.20.
//  * Hourly (livello CB, Monday, Wednesday, Friday 4 hours): thirteenth month 6.68 x 4.33 x 12
//    / 12 = 28.9244. Dismissed on the 15th: 6 days, 24 hours, 160.32; TFR base 160.32 +
//    28.9244 = 189.2444, accrual 14.018104 (before, 6 days were not more than half of 13).
//    Hired on the 17th: 7 days, 28 hours, 187.04, base 215.9644, accrual 15.997363.
// The day before or after, 14 days: every accrual 0, its base still stored.
TEST_P(TKVTCalcoloTest, AMonthOfHiringOrDismissalAccruesByTheFifteenDayRule)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        QDate assunzione;
        QDate licenziamento; // null: not dismissed
        bool matura;
        double baseTredicesima;
        double baseTfr;
    };
    const QDate nessuna;
    const QDate ottobre(2024, 10, 1);
    const double mensile = 1003.99 + kVittoAlloggio2025;
    const double oraria = 6.68 * 4.33 * 12;
    const double vitto12 = 24 * 2.31 + 12 * 1.98; // 79.20
    const double vitto13 = 26 * 2.31 + 13 * 1.98; // 85.80
    const Caso casi[] = {
        {"live-in dismissed on the 14th", 0, ottobre, QDate(2025, 3, 14), false, mensile, 12 * 1003.99 / 26 + vitto12},
        {"live-in dismissed on the 15th", 0, ottobre, QDate(2025, 3, 15), true, mensile,
         13 * 1003.99 / 26 + mensile / 12 + vitto13},
        {"live-in hired on the 17th", 0, QDate(2025, 3, 17), nessuna, true, mensile,
         13 * 1003.99 / 26 + mensile / 12 + vitto13},
        {"live-in hired on the 18th", 0, QDate(2025, 3, 18), nessuna, false, mensile, 12 * 1003.99 / 26 + vitto12},
        {"hourly dismissed on the 14th", 1, ottobre, QDate(2025, 3, 14), false, oraria, 6 * 4 * 6.68},
        {"hourly dismissed on the 15th", 1, ottobre, QDate(2025, 3, 15), true, oraria, 6 * 4 * 6.68 + oraria / 12},
        {"hourly hired on the 17th", 1, QDate(2025, 3, 17), nessuna, true, oraria, 7 * 4 * 6.68 + oraria / 12},
        {"hourly hired on the 18th", 1, QDate(2025, 3, 18), nessuna, false, oraria, 6 * 4 * 6.68},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const SKVTDatiContratto base = BadanteOColf(caso.metodo);
        const SKVTDatiContratto c = Registra(NelMese(base, QDate(2025, 3, 1), caso.assunzione, caso.licenziamento));
        const QString n = c.NumContratto;
        EmettiMese(c, 3, 2025);
        Elabora(c, 3, 2025);

        const Rateo ferie = Accantonamento(n, QStringLiteral("_FER"), 3, 2025);
        EXPECT_DOUBLE_EQ(ferie.Quantita, caso.matura ? 2.17 : 0);
        const Rateo tredicesima = Accantonamento(n, QStringLiteral("_TREDICESIMA"), 3, 2025);
        EXPECT_NEAR(tredicesima.Imponibile, caso.baseTredicesima, 1e-9);
        EXPECT_NEAR(tredicesima.Quantita, caso.matura ? caso.baseTredicesima / 12 : 0, 1e-9);
        const Rateo tfr = Accantonamento(n, QStringLiteral("_TFR"), 3, 2025);
        EXPECT_NEAR(tfr.Imponibile, caso.baseTfr, 1e-9);
        EXPECT_NEAR(tfr.Quantita, caso.matura ? caso.baseTfr * 2 / 27 : 0, 1e-9);
    }
}

// The live-in carer dismissed on Monday 10 March 2025, after January and February computed.
// March counts the 8 days up to the dismissal that are not Sundays: 8 x 38.615 = 308.92, too few
// (13 or less) to accrue holidays, thirteenth month or TFR. The dismissal month pays the TFR
// balance, the year's thirteenth month (2 x 97.965833 = 195.93) and the holidays not taken at
// (1003.99 + 171.60) / 26 = 45.215 a day, booked on the dismissal day. Balance: 2.17 + 2.17 days
// accrued; with five holiday days taken in February, 4.34 - 5 = -0.66 days, withheld.
// January TFR (1003.99 + 97.965833 + 171.60) x 2 / 27 = 94.337469; February with five holiday
// days the same, the board of the holidays paid in cash coming off the board in kind: (21 x
// 38.615 + 5 x 45.215 + 97.965833 + 171.60 - 5 x 171.60 / 26) x 2 / 27 = 94.337469 (with that
// board counted twice, 96.781914).
TEST_P(TKVTCalcoloTest, DismissalMidMonthSettlesTheHolidayBalance)
{
    struct Caso
    {
        const char* nome;
        bool ferieFebbraio;
        double saldo;
        double tfr;
    };
    const double tfrGennaio = (1003.99 + 1175.59 / 12 + kVittoAlloggio2025) * 2 / 27;
    const double tfrFebbraioFerie =
        (21 * 1003.99 / 26 + 5 * (1003.99 + kVittoAlloggio2025) / 26 + 1175.59 / 12 + kVittoAlloggio2025 -
         5 * kVittoAlloggio2025 / 26) *
        2 / 27;
    const Caso casi[] = {
        {"no holidays taken: 4.34 days paid", false, 4.34, 2 * tfrGennaio},
        {"five days taken in February: 0.66 days withheld", true, -0.66, tfrGennaio + tfrFebbraioFerie},
    };
    const double giornoFerie = (1003.99 + kVittoAlloggio2025) / 26; // 45.215
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = Badante();
        base.DataLic = QDate(2025, 3, 10);
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        for (int mese = 1; mese <= 3; ++mese)
        {
            EmettiMese(c, mese, 2025);
            if (mese == 2 && caso.ferieFebbraio)
                for (int giorno = 3; giorno <= 7; ++giorno)
                    Sostituisci(c, QDate(2025, 2, giorno), QStringLiteral("FER"));
            Elabora(c, mese, 2025);
        }
        if (caso.ferieFebbraio)
        {
            // 5 x 45.215 = 226.075, rounded once.
            EXPECT_DOUBLE_EQ(Voce(n, 2, 2025, QStringLiteral("FER")).Competenze, 226.08);
        }

        EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("ORD")).Competenze, 308.92, 1e-9);
        EXPECT_EQ(Accantonamento(n, QStringLiteral("_FER"), 3, 2025).Quantita, 0);
        const Rateo tredicesima = Accantonamento(n, QStringLiteral("_TREDICESIMA"), 3, 2025);
        EXPECT_EQ(tredicesima.Quantita, 0);
        EXPECT_NEAR(tredicesima.Imponibile, 1175.59, 1e-9);
        EXPECT_EQ(Accantonamento(n, QStringLiteral("_TFR"), 3, 2025).Quantita, 0);

        // The fund is paid to the cent: 2 x 94,337469 = 188,674938 pays 188,67, with or without
        // the holidays of February.
        EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("TFR")).Competenze, KVTArrotonda(caso.tfr, 2), 1e-9);
        // The thirteenth month to the cent too: 2 x 1175.59 / 12 = 195.931667 pays 195,93.
        EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("TREDICESIMA")).Competenze, KVTImportoMostrato(2 * 1175.59 / 12));
        const Riga ferie = Voce(n, 3, 2025, QStringLiteral("FERLIC"));
        EXPECT_EQ(ferie.Categoria, QStringLiteral("VALORE_MENSILE"));
        EXPECT_EQ(ferie.UM, QStringLiteral("VALUTA"));
        EXPECT_NEAR(ferie.Riferimento, caso.saldo, 1e-9);
        EXPECT_DOUBLE_EQ(ferie.ImportoBase, KVTPrezzoMostrato(giornoFerie));
        // 4.34 x 45.215 = 196.2331, rounded once.
        EXPECT_DOUBLE_EQ(ferie.Competenze, KVTImportoRiga(caso.saldo, giornoFerie));
        EXPECT_NEAR(ferie.Competenze, caso.ferieFebbraio ? -29.84 : 196.23, kCent);
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Data, Quantita, Speciale, Nascosto, Automatico FROM tb_Movimenti WHERE "
                               "Contratto_Num = ? AND MovimentiTipi_Codice = 'FERLIC'"),
                {n});
        ASSERT_EQ(db.RecordCount(), 1);
        db.First();
        EXPECT_EQ(db.Fields(0).AsDate(), QDate(2025, 3, 10));
        EXPECT_EQ(db.Fields(1).AsFloat(), 1e-08);
        EXPECT_EQ(db.Fields(2).AsInteger(), 0);
        EXPECT_EQ(db.Fields(3).AsInteger(), 1);
        EXPECT_EQ(db.Fields(4).AsInteger(), 1);
        // One year of TFR: nothing to revalue.
        EXPECT_TRUE(Voci(n, 3, 2025, QStringLiteral("RIVTFR")).isEmpty());
        // Contribution weeks up to the dismissal: the week of Saturday 1 (six days), of Saturday 8,
        // and Monday 10: 13 days x 9 hours = 117 hours x 0.31.
        EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("_CONTRIBUTI")).Trattenute, 117 * 0.31, 1e-9);
    }
}

// A holiday day paid out at the dismissal is worth what a holiday day taken in that month is
// paid: a 26th of the monthly pay, superminimum, seniority increments, function allowance and
// board. Dismissed on Monday 10 March 2025 after January and February computed: 2.17 + 2.17 =
// 4.34 days (March, 10 days, accrues nothing). Before, the day was (PagaMen + board) / 26.
//  * Live-in (1003.99, board 171.60), superminimum 80.00: (1003.99 + 80 + 171.60) / 26 =
//    48.292692 (45.215 before: 4.34 x 80 / 26 = 13.35 lost).
//  * Live-in, two seniority increments of 4 % (80.3192): (1003.99 + 80.3192 + 171.60) / 26 =
//    48.304585.
//  * Live-in level DS (1405.58), function allowance 197.95: (1405.58 + 197.95 + 171.60) / 26 =
//    68.274231 (60.660769 before).
//  * Hourly, livello CB 6.68, Monday, Wednesday, Friday 4 hours, superminimum 0.50 an hour: a
//    taken day pays PagaMen / 26 with the superminimum of 4.33 x 12 hours / 26: (6.68 x 4.33 x 12
//    + 0.50 x 4.33 x 12) / 26 = (347.0928 + 25.98) / 26 = 14.348954 (13.349723 before).
TEST_P(TKVTCalcoloTest, HolidaysPaidOutAtTheDismissalAreWorthAHolidayDay)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        const char* livello;
        double superminimo;
        double scatti;
        double giorno;
    };
    const Caso casi[] = {
        {"live-in, superminimum 80.00", 0, "ABS", 80, 0, (1003.99 + 80 + kVittoAlloggio2025) / 26},
        {"live-in, two seniority increments", 0, "ABS", 0, 2 * 0.04 * 1003.99,
         (1003.99 + 2 * 0.04 * 1003.99 + kVittoAlloggio2025) / 26},
        {"live-in, level DS with its function allowance", 0, "ADS", 0, 0, (1405.58 + 197.95 + kVittoAlloggio2025) / 26},
        {"hourly, superminimum 0.50 an hour", 1, "CB", 0.5, 0, (6.68 + 0.5) * 4.33 * 12 / 26},
    };
    const double arrotondati[] = {48.29, 48.30, 68.27, 14.35};
    for (int i = 0; i < 4; ++i)
    {
        const Caso& caso = casi[i];
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = BadanteOColf(caso.metodo);
        base.Livello_Cod = QString::fromLatin1(caso.livello);
        base.Superminimo = caso.superminimo;
        base.ValoreScatti = caso.scatti;
        base.DataLic = QDate(2025, 3, 10);
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        for (int mese = 1; mese <= 3; ++mese)
        {
            EmettiMese(c, mese, 2025);
            Elabora(c, mese, 2025);
        }
        const Riga ferie = Voce(n, 3, 2025, QStringLiteral("FERLIC"));
        EXPECT_NEAR(ferie.Riferimento, 4.34, 1e-6);
        // The day's worth to four decimals (48.291923 is stored 48.2919), the days at it rounded once.
        EXPECT_DOUBLE_EQ(ferie.ImportoBase, KVTPrezzoMostrato(caso.giorno));
        EXPECT_NEAR(ferie.ImportoBase, arrotondati[i], kCent);
        EXPECT_DOUBLE_EQ(ferie.Competenze, KVTImportoRiga(ferie.Riferimento, caso.giorno));
    }
}

// The function allowance of levels D and DS (197.95 a month in 2025) is part of their pay: it
// enters the thirteenth-month and TFR bases. A live-in DS carer (1405.58, board 171.60) over
// January to March 2025, dismissed on Monday 31 March (the month's last working day: a whole
// month). Every month: thirteenth-month base 1405.58 + 197.95 + 171.60 = 1775.13, accrual
// 147.9275 (131.431667 before, without the allowance); TFR base 1405.58 + 197.95 + 147.9275 +
// 171.60 = 1923.0575, accrual x 2 / 27 = 142.448704 (126.563827 before). The dismissal pays the
// thirteenth month 3 x 147.9275 = 443.7825 (394.295 before), the TFR 3 x 142.448704 =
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

// The notice indemnity (INDPRE) is the pay of the notice period: a day of it is worth a holiday
// day paid out, a 26th of the monthly pay, superminimum, seniority increments, function allowance
// and board; with hourly pay the average day's hours (4.33 x weekly hours / 26) at the hourly pay
// with superminimum and increments. Before, a day was PagaMen / 26. Dismissed on Monday 31 March
// 2025, the notice days forced on the page.
//  * Live-in BS, superminimum 50: (1003.99 + 50 + 171.60) / 26 = 47.138077; 8 days 377.10 (was
//    8 x 38.615 = 308.92).
//  * Live-in BS, one seniority increment of 4 % (40.1596): (1003.99 + 40.1596 + 171.60) / 26 =
//    46.759600; 8 days 374.08.
//  * Live-in DS, function allowance 197.95: (1405.58 + 197.95 + 171.60) / 26 = 68.274231; 8 days
//    546.19 (was 8 x 54.06 = 432.49).
//  * Hourly CB 6.68, Monday, Wednesday, Friday 4 hours, superminimum 0.50 an hour: (6.68 + 0.50) x
//    4.33 x 12 / 26 = 14.348954; 4 days 57.40 (was 4 x 13.349723 = 53.40).
TEST_P(TKVTCalcoloTest, TheNoticeIndemnityIsPaidAtAHolidayDay)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        const char* livello;
        double superminimo;
        double scatti;
        double giorni;
        double giorno;
        double importo;
    };
    const Caso casi[] = {
        {"live-in BS, superminimum 50", 0, "ABS", 50, 0, 8, (1003.99 + 50 + kVittoAlloggio2025) / 26, 377.10},
        {"live-in BS, one seniority increment", 0, "ABS", 0, 0.04 * 1003.99, 8,
         (1003.99 + 0.04 * 1003.99 + kVittoAlloggio2025) / 26, 374.08},
        {"live-in DS with its function allowance", 0, "ADS", 0, 0, 8, (1405.58 + 197.95 + kVittoAlloggio2025) / 26,
         546.19},
        {"hourly CB, superminimum 0.50 an hour", 1, "CB", 0.5, 0, 4, (6.68 + 0.5) * 4.33 * 12 / 26, 57.40},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = BadanteOColf(caso.metodo);
        base.Livello_Cod = QString::fromLatin1(caso.livello);
        base.Superminimo = caso.superminimo;
        base.ValoreScatti = caso.scatti;
        base.DataLic = QDate(2025, 3, 31);
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        EmettiMese(c, 3, 2025);
        Aggiungi(c, QDate(2025, 3, 31), QStringLiteral("INDPRE"), 0);
        Forza(n, QStringLiteral("INDPRE"), 3, 2025, caso.giorni);
        Elabora(c, 3, 2025);

        const Riga preavviso = Voce(n, 3, 2025, QStringLiteral("INDPRE"));
        EXPECT_EQ(preavviso.UM, QStringLiteral("GG"));
        EXPECT_DOUBLE_EQ(preavviso.Riferimento, caso.giorni);
        // The day to four decimals, the days at it rounded once: 8 x 47.1381 = 377.1048, 377,10.
        EXPECT_DOUBLE_EQ(preavviso.ImportoBase, KVTPrezzoMostrato(caso.giorno));
        EXPECT_DOUBLE_EQ(preavviso.Competenze, KVTImportoRiga(caso.giorni, caso.giorno));
        EXPECT_DOUBLE_EQ(preavviso.Competenze, caso.importo);
        // The day of the holidays paid out on the same payslip.
        EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("FERLIC")).ImportoBase, KVTPrezzoMostrato(caso.giorno));
    }
}

// The function allowance of levels D and DS is part of their minimum pay and follows the monthly
// pay: the days the month pays over 26 (a part month pays its days of employment), nothing in a
// month without pay from the employer, less the share the unpaid hours take off the monthly pay.
// The TFR base takes the allowance so (the days of maternity counted as normal days, as it values
// them); the thirteenth-month base, a whole month's pay, takes it whole with the monthly pay and
// the board. Live-in level D 2025: 1338.65, allowance 197.95, board 171.60, March 2025 (26 days not
// Sundays, no holiday).
//  * Dismissed on Thursday 20 March after 17 days: 197.95 x 17 / 26 = 129.425 (was 197.95);
//    thirteenth-month base 1338.65 + 197.95 + 171.60 (20 calendar days: a whole month accrued);
//    TFR base 17 x 1338.65 / 26 + 129.425 + the thirteenth month + the board of 17 days (34 meals
//    and 17 nights, 112.20).
//  * A whole month of maternity: no allowance (was 197.95); the bases hold it whole, as they hold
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
//  * Live-in BS, superminimum 52, Monday 3 to Wednesday 5: 3 x 52 / 26 = 6.00 (was 0: the line
//    paid 23 x 52 / 26 = 46.00); the line pays the whole 52.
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

// Maternity (MAT) and injury paid by INAIL (INAIL) days enter the TFR base at the pay the worker
// would have had, as sickness days do (civil code art. 2120, third paragraph): a 26th of pay,
// superminimum and seniority a day (with hourly pay the hours of the day at the hourly pay,
// superminimum and seniority), the board the month gives. Before, a day was PagaMen / 26. Live-in
// BS 2025, superminimum 50, March 2025; hourly CB, Monday, Wednesday, Friday 4 hours,
// superminimum 0.50 an hour.
//  * A whole month of maternity: 1003.99 + 50 + 171.60 = 1225.59 (was 1003.99 + 171.60); the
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
//  * March, a whole month of maternity: 0.2 x 102.1325 = 20.4265 (was 102.1325).
//  * March, maternity from Monday 17 (13 of 26 days): 102.1325 x (1 - 0.8 x 13 / 26) = 61.2795.
//  * January worked, February a whole month of maternity, dismissed on Monday 31 March: the
//    thirteenth month paid 102.1325 + 20.4265 + 102.1325 = 224.6915 (was 306.3975).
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
//    27 = 105.08 (the base took the employer's fifth of the share, 1309.46 + 21.82 = 1331.28, and
//    accrued 98.61); the thirteenth month accrues 0.2 x 1309.46 / 12 = 21.82 as before.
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
//    1418.58, as without holidays (the base held 10 x 171.60 / 26 = 66.00 more, 4.89 of TFR).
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

// A festivity inside unpaid leave is not paid: the relationship is suspended without pay, so the
// festivity adds neither pay nor INPS and sickness-fund hours (its row is kept present without
// hours, as a festivity off the timetable is). August 2025, Friday 15 the festivity.
//  * Live-in CS, every working day unpaid leave (PNR): FES 0 (was 1137.86 / 26 = 43.76), no
//    contribution hours (were 9).
//  * Hourly CB, Monday to Friday 4 hours, every working day PNR: FES 0 (was 6.68 x 4.33 x 20 / 26
//    = 22.25), no contribution hours (were 4).
//  * Live-in CS, unpaid leave on Thursday 14 and Saturday 16: FES 0, ORD 26 - 3 = 23 days, 23 x 9 =
//    207 contribution hours. With the leave turned back into work the festivity is paid again and
//    its 9 hours come back: 26 x 9 = 234.
//  * Live-in CS, unpaid leave on Thursday 14 only: the festivity is paid, 43.76.
TEST_P(TKVTCalcoloTest, AFestivityInsideUnpaidLeaveIsNotPaid)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        QList<int> permessi; // empty: every working day of August but the 15th
        double festivita;    // days of FES paid
        double ore;          // contribution hours of August
    };
    const Caso casi[] = {
        {"live-in, a month of unpaid leave", 0, {}, 0, 0},
        {"hourly, a month of unpaid leave", 1, {}, 0, 0},
        {"live-in, Thursday 14 and Saturday 16", 0, {14, 16}, 0, 23 * 9},
        {"live-in, Thursday 14 only", 0, {14}, 1, 25 * 9},
    };
    const auto oreContributi = [](const QString& n)
    {
        double ore = 0;
        for (const Riga& r : Voci(n, 8, 2025, QStringLiteral("_CONTRIBUTI")))
            ore += r.Riferimento;
        return ore;
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = caso.metodo == 0 ? Badante()
                                                  : Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5}, 240,
                                                              QDate(2025, 1, 1), QDate(2024, 10, 1));
        if (caso.metodo == 0)
            base.Livello_Cod = QStringLiteral("ACS");
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        EmettiMese(c, 8, 2025);
        QList<QDate> permessi;
        for (QDate d(2025, 8, 1); d.month() == 8; d = d.addDays(1))
            if (d.day() != 15 && TKVTMovimenti().OreGiorno(d, c) > 0 &&
                (caso.permessi.isEmpty() || caso.permessi.contains(d.day())))
                permessi.append(d);
        for (const QDate& d : permessi)
            Sostituisci(c, d, QStringLiteral("PNR"));
        Elabora(c, 8, 2025);

        const double giorno = c.PagaMen / 26;
        const Riga fes = Voce(n, 8, 2025, QStringLiteral("FES"));
        EXPECT_DOUBLE_EQ(fes.Riferimento, caso.festivita);
        // A day at the printed day rate: 1137.86 / 26 = 43.763846 prints 43.7638, 43,76.
        EXPECT_DOUBLE_EQ(fes.Competenze, KVTImportoRiga(caso.festivita, KVTPrezzoMostrato(giorno)));
        EXPECT_NEAR(oreContributi(n), caso.ore, 1e-9);
        EXPECT_NEAR(giorno, caso.metodo == 0 ? 43.76 : 22.25, kCent);
        if (caso.permessi == QList<int>{14, 16})
        {
            EXPECT_DOUBLE_EQ(Voce(n, 8, 2025, QStringLiteral("ORD")).Riferimento, 23);
            // The leave turned back into work: the festivity is paid again, with its hours.
            for (const QDate& d : permessi)
            {
                SKVTWizardMovimenti w = Wizard(c, 1, QStringLiteral("PNR"), d, d);
                w.MovimentiTipi_CodiceNuovo = QStringLiteral("ORD");
                ASSERT_TRUE(TKVTMovimenti().OperazioniAutomatiche(w));
            }
            Elabora(c, 8, 2025);
            EXPECT_DOUBLE_EQ(Voce(n, 8, 2025, QStringLiteral("FES")).Riferimento, 1);
            EXPECT_DOUBLE_EQ(Voce(n, 8, 2025, QStringLiteral("FES")).Competenze, KVTImportoRiga(1, KVTPrezzoMostrato(giorno)));
            EXPECT_NEAR(oreContributi(n), 26 * 9, 1e-9);
        }
    }
}

// No notice in the trial period nor at a fixed term: either party may end the relationship at any
// moment in the trial (30 days of actual work for a live-in worker), and a fixed-term contract ends
// at its term. The notice indemnity typed in the dismissal month (15 days) is then not paid; past
// the trial, and before a fixed term, it is: 15 x (1137.86 + 171.60) / 26 = 755.46. Live-in CS.
TEST_P(TKVTCalcoloTest, NoNoticeIndemnityInTheTrialPeriodNorAtAFixedTerm)
{
    struct Caso
    {
        const char* nome;
        QDate assunzione;
        QDate licenziamento;
        QDate termine; // of a fixed-term contract
        bool pagata;
    };
    const Caso casi[] = {
        {"hired Monday 1 September, dismissed Friday 5", QDate(2025, 9, 1), QDate(2025, 9, 5), QDate(), false},
        {"hired 1 October 2024, dismissed Friday 5 September", QDate(2024, 10, 1), QDate(2025, 9, 5), QDate(), true},
        {"fixed term ended on its term", QDate(2024, 10, 1), QDate(2025, 9, 30), QDate(2025, 9, 30), false},
        {"fixed term ended before its term", QDate(2024, 10, 1), QDate(2025, 9, 26), QDate(2025, 9, 30), true},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = NelMese(Badante(), QDate(2025, 9, 1), caso.assunzione, caso.licenziamento);
        base.Livello_Cod = QStringLiteral("ACS");
        if (caso.termine.isValid())
        {
            base.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
            base.DataFineContratto = caso.termine;
        }
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        EmettiMese(c, 9, 2025);
        Aggiungi(c, caso.licenziamento, QStringLiteral("INDPRE"), 0);
        Forza(n, QStringLiteral("INDPRE"), 9, 2025, 15);
        Elabora(c, 9, 2025);

        const QList<Riga> preavviso = Voci(n, 9, 2025, QStringLiteral("INDPRE"));
        ASSERT_EQ(preavviso.size(), caso.pagata ? 1 : 0);
        if (caso.pagata)
        {
            EXPECT_NEAR(preavviso.first().Competenze, 755.46, kCent);
        }
    }
}

// The thirteenth-month base is a whole month's pay: the function allowance of levels D and DS
// enters whole, with the monthly pay and the board, whatever days a part month pays; the month's
// pay and the TFR base keep the allowance of the days paid. Live-in level D hired on Monday 15
// September 2025 (14 days of 26, 16 calendar days: a whole month accrued): the allowance paid
// 197.95 x 14 / 26 = 106.59; thirteenth-month base 1338.65 + 197.95 + 171.60 = 1708.20, accrual
// 142.35 (the base took 106.59, and December's thirteenth month came out 197.95 x 12 / 26 / 12 =
// 7.61 short); TFR base 14 x 1338.65 / 26 + 106.59 + 142.35 + the board of 14 days (28 meals and
// 14 nights, 92.40).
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

// Under hourly pay there is no monthly pay to share out: a day code counts the days typed, at the
// program's day rate (PagaMen / 26 x the type's multiplier). Hourly CB (6.68), Monday to Friday 5
// hours (25 a week, PagaMen 6.68 x 4.33 x 25 = 723.11, a day 27.8119), June 2025 (Monday 2 a
// festivity): 3 days of the code (Tuesday 3 to Thursday 5), 7 of INAIL (Monday 9 to Tuesday 17)
// and 10 of ORD hours. Shared over the month's 25 days the 20 day rows stretched 3 days to 4: INF
// paid 4 x 27.8119 = 111.25, now 3 x 27.8119 = 83.44. Holidays likewise: 3 days at (PagaMen +
// board) / 26.
TEST_P(TKVTCalcoloTest, AnHourlyWorkersDayCodesCountTheDaysTyped)
{
    struct Caso
    {
        const char* codice;
        double k;
    };
    const Caso casi[] = {{"INF", 1}, {"MAL100", 1}, {"MAL50", 0.5}, {"PRGG", 1}, {"MAT", 0}, {"FER", 1}};
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.codice);
        const SKVTDatiContratto c = Registra(
            Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5}, 300, QDate(2025, 1, 1), QDate(2024, 10, 1)));
        const QString n = c.NumContratto;
        EXPECT_NEAR(c.PagaMen, 6.68 * 4.33 * 25, 1e-9);
        EmettiMese(c, 6, 2025);
        for (int giorno : {3, 4, 5})
            Sostituisci(c, QDate(2025, 6, giorno), QString::fromLatin1(caso.codice));
        for (int giorno : {9, 10, 11, 12, 13, 16, 17})
            Sostituisci(c, QDate(2025, 6, giorno), QStringLiteral("INAIL"));
        Elabora(c, 6, 2025);

        const Riga r = Voce(n, 6, 2025, QString::fromLatin1(caso.codice));
        EXPECT_DOUBLE_EQ(r.Riferimento, 3);
        // Three days at the printed day rate: 6.68 x 4.33 x 25 / 26 = 27.811923 prints 27.8119
        // (MAL50 at half: 13.905962 prints 13.9060); 3 x 27.8119 = 83.4357, 83,44.
        EXPECT_DOUBLE_EQ(r.Competenze, KVTImportoRiga(3, KVTPrezzoMostrato(c.PagaMen / 26 * caso.k)));
        EXPECT_DOUBLE_EQ(Voce(n, 6, 2025, QStringLiteral("INAIL")).Riferimento, 7);
        EXPECT_DOUBLE_EQ(Voce(n, 6, 2025, QStringLiteral("ORD")).Riferimento, 10 * 5);
        if (QLatin1String(caso.codice) == QLatin1String("INF"))
        {
            EXPECT_NEAR(r.Competenze, 83.44, kCent);
        }
    }
}

// A whole day worked on the rest day or a festivity (STR60GG) is paid on top of the month's 26
// days at the global pay of a day, a holiday day's (GiornataFerie, with the board of a live-in
// worker), increased by 60 %; the month's ordinary pay stays whole. Sunday 9 March 2025.
//  * Live-in CS 2025: (1137.86 + 171.60) / 26 x 1.6 = 80.58, ORD 26 days, 1137.86.
//  * Hourly CB, Monday, Wednesday, Friday 4 hours: 6.68 x 4.33 x 12 / 26 x 1.6 = 21.36, ORD 13
//    days of 4 hours.
TEST_P(TKVTCalcoloTest, AWholeSundayWorkedIsPaidOnTopOfTheMonth)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        double giorno;
        double importo;
    };
    const Caso casi[] = {
        {"live-in CS", 0, (1137.86 + kVittoAlloggio2025) / 26 * 1.6, 80.58},
        {"hourly CB", 1, 6.68 * 4.33 * 12 / 26 * 1.6, 21.36},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = BadanteOColf(caso.metodo);
        if (caso.metodo == 0)
            base.Livello_Cod = QStringLiteral("ACS");
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        EmettiMese(c, 3, 2025);
        Aggiungi(c, QDate(2025, 3, 9), QStringLiteral("STR60GG"), 540);
        Elabora(c, 3, 2025);

        const Riga r = Voce(n, 3, 2025, QStringLiteral("STR60GG"));
        EXPECT_EQ(r.UM, QStringLiteral("GG"));
        EXPECT_DOUBLE_EQ(r.Riferimento, 1);
        // The day rate as printed: (1137.86 + 171.60) / 26 x 1.6 = 80.582154 prints 80.5822.
        EXPECT_DOUBLE_EQ(r.ImportoBase, KVTPrezzoMostrato(caso.giorno));
        EXPECT_NEAR(r.Competenze, caso.importo, kCent);
        const Riga ordinario = Voce(n, 3, 2025, QStringLiteral("ORD"));
        EXPECT_DOUBLE_EQ(ordinario.Riferimento, caso.metodo == 0 ? 26 : 13 * 4);
        if (caso.metodo == 0)
        {
            EXPECT_NEAR(ordinario.Competenze, 1137.86, 1e-9);
        }
    }
}

// Sickness, paid or not, counts toward the month's accruals while the job is kept: the retention
// period of the calendar year is 10, 45 or 180 calendar days by the service at the month's 1st
// (here 180 days for a worker hired on 2 May 2023, 10 for one hired on 1 December 2024). A month
// uses of it the days its header counts against retention or, when more, its calendar days of
// sickness (a Sunday inside the illness is one); the earlier months first. March 2025:
//  * Live-in (monthly pay): 8 days worked (1 to 10 March less the Sundays), then ill without pay
//    (MAL) for the 18 working days left. Within 180 days of retention the month counts 8 + 18 =
//    26 > 13, so it accrues 2.17 days of holidays, the thirteenth month 1175.59 / 12 = 97.965833
//    and the TFR (26 x 38.615 + 97.965833 + 171.60) x 2 / 27 = 94.337469. Before, the month
//    counted 8 days and accrued nothing. With 10 days of retention they run from 11 to 20 March
//    (Sunday 16 among them): 9 sick days count, 8 + 9 = 17 > 13, and 9 are beyond. With the
//    retention used up in February (ten sick days from 3 to 13 February, 11 calendar days with
//    Sunday 9, or 10 days typed in February's header) the month counts 8 and accrues nothing; the
//    bases are still stored (the TFR's without the thirteenth month: 1175.59). The retention is
//    counted over the 365 days ending with the month's last sick day (31 March), not from
//    1 January: ten sick days from 4 to 14 November 2024 (a worker hired on 1 October 2024, 10
//    days of retention) use it up as February's do (counted from January, 9 of March's days counted
//    and the month accrued). So do the 10 days of "Malattia goduta" of a contract taken over on
//    1 March 2025 (its opening balance, before: ignored).
//  * Hourly (livello CB 6.68, Monday, Wednesday, Friday 4 hours, 13 days in March): 3 days worked
//    (12 hours), ill without pay the 10 days left. The day rows share the month's 26 days, 2
//    each: 12 / 4 + 20 = 23 > 6.5 (half of 13): thirteenth month 6.68 x 4.33 x 12 / 12 = 28.9244,
//    TFR (12 x 6.68 + 40 x 6.68 + 28.9244) x 2 / 27 = 27.872919. Beyond retention: 3, nothing.
TEST_P(TKVTCalcoloTest, SicknessAccruesWithinTheJobRetentionPeriod)
{
    enum class Prima
    {
        Niente,
        MalattiaFebbraio,
        GiorniIntestazione,
        MalattiaNovembre,
        SaldoIniziale,
    };
    struct Caso
    {
        const char* nome;
        int metodo;
        QDate assunzione;
        Prima prima;
        bool matura;
        double oltre; // sickness days of March beyond retention
    };
    const QDate anziano(2023, 5, 2);
    const QDate nuovo(2024, 12, 1);
    const QDate autunno(2024, 10, 1);
    const Caso casi[] = {
        {"monthly, 180 days of retention: the 18 days count", 0, anziano, Prima::Niente, true, 0},
        {"monthly, 10 days of retention: 9 of the 18 count", 0, nuovo, Prima::Niente, true, 9},
        {"monthly, retention used by ten sick days of February", 0, nuovo, Prima::MalattiaFebbraio, false, 18},
        {"monthly, retention used by February's header", 0, nuovo, Prima::GiorniIntestazione, false, 18},
        {"monthly, retention used by ten sick days of November 2024", 0, autunno, Prima::MalattiaNovembre, false, 18},
        {"monthly, retention used by the opening balance", 0, nuovo, Prima::SaldoIniziale, false, 18},
        {"hourly, 180 days of retention", 1, anziano, Prima::Niente, true, 0},
        {"hourly, retention used by February's header", 1, nuovo, Prima::GiorniIntestazione, false, 10},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base =
            caso.metodo == 0 ? Badante()
                             : Contratto(QStringLiteral("CB"), 1, {1, 3, 5}, 240, QDate(2025, 1, 1), caso.assunzione);
        base.DataAss = caso.assunzione;
        base.DataIni = QDate(2025, 1, 1);
        if (caso.prima == Prima::MalattiaNovembre)
            base.DataInizioVal = base.DataIni = QDate(2024, 11, 1);
        if (caso.prima == Prima::SaldoIniziale)
            base.DataInizioVal = base.DataIni = QDate(2025, 3, 1);
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        if (caso.prima == Prima::MalattiaNovembre)
        {
            EmettiMese(c, 11, 2024);
            for (int giorno : {4, 5, 6, 7, 8, 9, 11, 12, 13, 14})
                Sostituisci(c, QDate(2024, 11, giorno), QStringLiteral("MAL"));
        }
        if (caso.prima == Prima::SaldoIniziale)
        {
            TKVTDatiStorici storico = Storico(c, QDate(2025, 3, 1));
            storico.Dati.MalattiaGoduta = 10;
            ASSERT_TRUE(storico.Salva());
        }
        EmettiMese(c, 2, 2025);
        if (caso.prima == Prima::MalattiaFebbraio)
            for (int giorno : {3, 4, 5, 6, 7, 8, 10, 11, 12, 13})
                Sostituisci(c, QDate(2025, 2, giorno), QStringLiteral("MAL"));
        if (caso.prima == Prima::GiorniIntestazione)
        {
            ASSERT_TRUE(TKVTDatabase().Query(
                QStringLiteral("UPDATE tb_Cedolini SET GGMalattia = 10 WHERE Contratti_Num = ? AND Data = ?"), 1,
                {n, QDate(2025, 2, 1)}));
        }
        EmettiMese(c, 3, 2025);
        const int lavorati = caso.metodo == 0 ? 10 : 7; // worked up to Monday 10 or Friday 7
        for (QDate d(2025, 3, lavorati + 1); d.month() == 3; d = d.addDays(1))
            if (TKVTMovimenti().OreGiorno(d, c) > 0)
                Sostituisci(c, d, QStringLiteral("MAL"));
        Elabora(c, 3, 2025);

        TKVTMovimentiElenco elenco;
        elenco.Carica(c, 3, 2025);
        const TKVTCalcoloPasso::SKVTMalattiaMese malattia = TKVTCalcoloPasso::MalattiaMese(elenco);
        EXPECT_EQ(malattia.Giorni, caso.metodo == 0 ? 18 : 10);
        EXPECT_NEAR(malattia.GiorniOltre, caso.oltre, 1e-9);

        const double tredicesima = caso.metodo == 0 ? 1175.59 / 12 : 6.68 * 4.33 * 12 / 12;
        const double tfr = caso.metodo == 0 ? (1003.99 + tredicesima + kVittoAlloggio2025) * 2 / 27
                                            : (52 * 6.68 + tredicesima) * 2 / 27;
        EXPECT_EQ(Accantonamento(n, QStringLiteral("_FER"), 3, 2025).Quantita, caso.matura ? 2.17 : 0);
        const Rateo t = Accantonamento(n, QStringLiteral("_TREDICESIMA"), 3, 2025);
        EXPECT_NEAR(t.Quantita, caso.matura ? tredicesima : 0, 1e-9);
        EXPECT_NEAR(t.Imponibile, tredicesima * 12, 1e-9);
        const Rateo r = Accantonamento(n, QStringLiteral("_TFR"), 3, 2025);
        EXPECT_NEAR(r.Quantita, caso.matura ? tfr : 0, 1e-9);
        EXPECT_NEAR(r.Imponibile, caso.matura ? tfr * 27 / 2 : tfr * 27 / 2 - tredicesima, 1e-9);
        if (caso.matura)
        {
            EXPECT_NEAR(r.Quantita, caso.metodo == 0 ? 94.34 : 27.87, kCent);
        }
    }
}

// Monthly pay in the months where the employment starts or ends. A month in which the worker is
// employed on every day that is not the rest day (Sunday) is a whole month: its days are shared
// over 26 as in any other month, so it pays the monthly pay, plus a holiday on the rest day. A part
// month pays its counted days (not Sundays, from the hiring to the dismissal), each at pay / 26;
// its holidays are among them. Holidays on the timetable are paid as FES and lower the ORD days.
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
         "1405.58 x 20 / 26 (1081.2154): no rounding line (the unrounded rate printed 1.027,15 and a rounding "
         "of 0,01)",
         "ADS", QDate(2024, 10, 1), QDate(2025, 4, 23), 4, 2025, 19, 1, 1405.58, 1081.22, 0},
        // Level CS of 2025, 1137.86 / 26 = 43.763846 a day, printed 43,7638.
        {"dismissed Wednesday 23 April 2025, level CS: 19 x 43,7638 = 831,51 and 1 x 43,7638 = 43,76, "
         "875,27 against 1137.86 x 20 / 26 = 875.2769: the rounding line 0,01",
         "ACS", QDate(2024, 10, 1), QDate(2025, 4, 23), 4, 2025, 19, 1, 1137.86, 875.28, 0.01},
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

        // Each line is its quantity x the day rate to four decimals, rounded once to the cent (the
        // lines held the unrounded quantity x rate before).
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
        // The rounding line takes what is left to reach the days' whole, (ORD + FES) x the
        // unrounded rate rounded once: an amount alone.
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
        EXPECT_DOUBLE_EQ(KVTImportoMostrato(ord.Competenze + festivi + arrotondamento),
                         KVTImportoMostrato((caso.ord + caso.fes) * giorno));
        EXPECT_DOUBLE_EQ(KVTImportoMostrato(ord.Competenze + festivi + arrotondamento), KVTImportoMostrato(caso.atteso));
    }
}

// The seniority increments say how many at what amount each, so that quantity x unit price is the
// line's amount: each increment is 4% of the minimum in force when it matured, which need not be
// the month's. Taken over on 1 January 2025, hired on 1 March 2021: the schedule starts on 1 April
// 2021, increments on 1 April 2023 (before the tables, 4% of the level's earliest minimum, of 2024)
// and on 1 April 2025 (4% of the minimum of 2025).
//  * Live-in BS: 4% of 994.44 = 39.7776 and 4% of 1003.99 = 40.1596 a month.
//    - March, a whole month (26 days): one increment, 1 SC x 39,7776 = 39,78 (was one amount line
//      of 39.7776 without quantity or price);
//    - May, a whole month (25 + 1 days): one line for each amount, 1 x 39,7776 = 39,78 and 1 x
//      40,1596 = 40,16;
//    - dismissed Wednesday 23 April, 19 + 1 days of 26: each increment 20 / 26 = 0.769231 of the
//      month, printed 0,7692: 0.7692 x 39.7776 = 30.5969, 30,60, and 0.7692 x 40.1596 = 30.8908,
//      30,89.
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
    const double parte = 20.0 / 26;
    const Caso casi[] = {
        {"live-in, March", 0, 3, QDate(), {{"SC", 1, 39.7776, 39.78}}, 39.7776},
        {"live-in, May", 0, 5, QDate(), {{"SC", 1, 39.7776, 39.78}, {"SC", 1, 40.1596, 40.16}}, 79.9372},
        {"live-in, dismissed on 23 April",
         0,
         4,
         QDate(2025, 4, 23),
         {{"SC", parte, 39.7776, 30.60}, {"SC", parte, 40.1596, 30.89}},
         79.9372 * parte},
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
//    13 x 38.615 + 97.965833 + 85.80 = 685.760833 (was 771.560833 with 52 and 26);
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
// (the board counted twice gave 1335.4225 and 98.920185); an hour of overtime (Tuesday 13) (1053.39 + 173.16) / (4.33 x 54) x
// 1.25 = (4.505132 + 0.740570) x 1.25 = 6.557127.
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

// Holidays taken in the dismissal month itself are paid by that month's lines and leave the
// balance: two days on 3 and 4 March leave 4.34 - 2 = 2.34 days to settle. The month's lines
// are stored together at the end of the run, so the settlement must see those of the month
// written before it.
TEST_P(TKVTCalcoloTest, HolidaysOfTheDismissalMonthCountInItsSettlement)
{
    SKVTDatiContratto base = Badante();
    base.DataLic = QDate(2025, 3, 10);
    const SKVTDatiContratto c = Registra(base);
    const QString n = c.NumContratto;
    for (int mese = 1; mese <= 3; ++mese)
    {
        EmettiMese(c, mese, 2025);
        if (mese == 3)
            for (int giorno = 3; giorno <= 4; ++giorno)
                Sostituisci(c, QDate(2025, 3, giorno), QStringLiteral("FER"));
        Elabora(c, mese, 2025);
    }
    EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("FER")).Riferimento, 2, 1e-9);
    EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("FERLIC")).Riferimento, 4.34 - 2, 1e-9);
}

// A live-in carer hired in 2023 whose payroll is taken over on 1 March 2025 with its opening
// balances, and dismissed on Thursday 20 March. Balances: TFR of 2024 1500.00 (15/12/2024), TFR
// of 2025 200.00 and 100.00 already advanced (15/02/2025), thirteenth month of 2025 195.93,
// holidays 6.5 days. March counts 17 days (1-20 March less the Sundays): 17 x 38.615 = 656.455,
// and the board of those days, 34 meals x 2.31 + 17 nights x 1.98 = 112.20; thirteenth 97.965833
// (a whole month's board); TFR (656.455 + 97.965833 + 112.20) x 2 / 27 = 64.194136 (with the whole
// month's board 171.60, 68.594136). The dismissal month pays the TFR balance 1500 + 200 - 100 +
// 64.194136 = 1664.194136, the thirteenth month
// 195.93 + 97.965833 = 293.895833 and the holidays 6.5 + 2.17 = 8.67 days x 45.215 = 392.01405;
// the TFR of 2024 is revalued up to the advance of February 2025 whole, by February's
// coefficient (0.811564 %), and less the advance from there to the month of a termination on the
// 20th, by March's (1.123752 %): 1500 x 0.00811564 + 1400 x (0.01123752 - 0.00811564) = 12.17346
// + 4.370632 = 16.544092 (16.85628 before the advance was taken off, as if it were still in the
// fund).
TEST_P(TKVTCalcoloTest, ContractTakenOverWithOpeningBalances)
{
    SKVTDatiContratto base = Badante();
    base.DataAss = QDate(2023, 5, 2);
    base.DataIni = QDate(2025, 3, 1);
    base.DataLic = QDate(2025, 3, 20);
    const SKVTDatiContratto c = Registra(base);
    const QString n = c.NumContratto;
    TKVTDatiStorici storico = Storico(c, QDate(2025, 3, 1));
    storico.Dati.TFRMaturatoAnnoPrecedente = 1500;
    storico.Dati.TFRMaturatoAnnoCorrente = 200;
    storico.Dati.TFRAnticipato = 100;
    storico.Dati.TredicesimaMaturata = 195.93;
    storico.Dati.FerieAccantonate = 6.5;
    storico.Dati.TotRetribNetta = 1950;
    storico.Dati.TotContributiVersati = 150;
    storico.Dati.TotRetribLorda = 2100;
    storico.Dati.LavoratoTrimestre = 90;
    storico.Dati.LavoratoUltimaSett = 54;
    ASSERT_TRUE(storico.Salva());
    const QList<Riga> depositi = Righe(n, 2, 2025);
    ASSERT_EQ(depositi.size(), 2);

    EmettiMese(c, 3, 2025);
    Elabora(c, 3, 2025);
    EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("ORD")).Competenze, 656.46); // 17 x 38.615 = 656.455, rounded once
    EXPECT_NEAR(Accantonamento(n, QStringLiteral("_TFR"), 3, 2025).Quantita, 64.194136, 1e-6);
    // The fund is paid to the cent: 1.600 + 64,194136 = 1.664,194136 pays 1.664,19.
    EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("TFR")).Competenze,
                KVTArrotonda(1600 + (656.455 + 1175.59 / 12 + 34 * 2.31 + 17 * 1.98) * 2 / 27, 2), 1e-9);
    EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("TFR")).Competenze, 1664.19, kCent);
    // Each amount to the cent: 195.93 + 97.965833 = 293.895833 pays 293,90; 8.67 days x 45.215 =
    // 392.01405 pays 392,01; the revaluation 16.544092 pays 16,54.
    EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("TREDICESIMA")).Competenze,
                     KVTImportoMostrato(195.93 + 1175.59 / 12));
    const Riga ferie = Voce(n, 3, 2025, QStringLiteral("FERLIC"));
    EXPECT_NEAR(ferie.Riferimento, 8.67, 1e-9);
    EXPECT_DOUBLE_EQ(ferie.Competenze, 392.01);
    const Riga rivalutazione = Voce(n, 3, 2025, QStringLiteral("RIVTFR"));
    EXPECT_EQ(rivalutazione.Categoria, QStringLiteral("VALORE_MENSILE"));
    EXPECT_DOUBLE_EQ(rivalutazione.Competenze,
                     KVTImportoMostrato(1500 * 0.811564 / 100 + 1400 * (1.123752 - 0.811564) / 100));
    EXPECT_DOUBLE_EQ(rivalutazione.Competenze, 16.54);

    // Computing the month of the opening balances leaves their two lines as they were.
    Elabora(c, 2, 2025);
    QList<Riga> febbraio;
    for (const Riga& r : Righe(n, 2, 2025))
        if (r.Deposito == 1)
            febbraio.append(r);
    EXPECT_EQ(febbraio, depositi);
}

// The week across a take-over. Hourly carer (level CB), Monday to Saturday 4 h 15 (25,5 hours a
// week, band "OLTRE 24 ORE SETTIMANALI": 1,22 an hour, 0,31 the worker's), hired on 1 June 2018 and
// taken over on Wednesday 1 January 2025. The week from Sunday 29 December to Saturday 4 January
// belongs to January by its Saturday: counted whole, 25,5 hours (29/12 Sunday 0, 30 and 31
// December 4,25 each from the timetable, 8,5 hours, plus 1 to 4 January 4 x 4,25 = 17, New Year's
// Day paid as a holiday); January has the weeks of 4, 11, 18 and 25 January: 4 x 25,5 = 102 hours,
// 102 x 0,31 = 31,62 withheld (was 93,5 hours and 28,99: the first week from the take-over day
// only). The quarter: February 4 weeks (1 to 22 February) 102 hours, March 5 (1 to 29 March) 127,5:
// 331,5 hours and 331,5 x 1,22 = 404,43 (was 323 and 394,06). With the opening balances saying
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

// TFR over three years: taken over on 1 January 2024 with 2000.00 accrued up to 2023, paid 1300.00
// a month (Monday to Friday, no board), 500.00 advanced in September 2024, dismissed on Friday 20
// June 2025. A month accrues (1300 + 1300 / 12) x 2 / 27 = 104.320988; a month with a holiday on
// a Saturday or Sunday pays 27 days and accrues (1350 + 108.333333) x 2 / 27 = 108.024691 (6
// January, 2 June and 8 December 2024); June 2025 counts 17 days: (850 + 108.333333) x 2 / 27 =
// 70.987654. 2024 accrues 9 x 104.320988 + 3 x 108.024691 = 1262.962963; 2025 5 x 104.320988 +
// 70.987654 = 592.592593. Revaluation: the 2000.00 of 2023 whole up to the advance, by the
// coefficient of September 2024 (1.818860 %) = 36.3772, and the 1500.00 left after it from
// September to December (2.320017 % - 1.818860 %) = 7.517355: 43.894555 (before the advance was
// taken off, 2000 x 2.320017 % = 46.400340); then the fund carried into 2025, 2000 + 43.894555 +
// 1262.962963 - 500 = 2806.857518, by the coefficient of June 2025, the month of the termination
// (1.436356 %, computed from the June index 121.3 against December 2024, 120.2) = 40.316466;
// total 84.211021 (86.752798 before), booked once in June.
TEST_P(TKVTCalcoloTest, TfrRevaluationOverSeveralYearsWithAnAdvance)
{
    SKVTDatiContratto base =
        Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5}, 480, QDate(2024, 1, 1), QDate(2020, 6, 1));
    base.PagaCollegataMinimo = false;
    base.PagaMen = 1300;
    base.DataIni = QDate(2024, 1, 1);
    base.DataLic = QDate(2025, 6, 20);
    base.TredDicAuto = true;
    const SKVTDatiContratto c = Registra(base);
    const QString n = c.NumContratto;
    TKVTDatiStorici storico = Storico(c, QDate(2024, 1, 1));
    storico.Dati.TFRMaturatoAnnoPrecedente = 2000;
    ASSERT_TRUE(storico.Salva());

    const double mese = (1300 + 1300.0 / 12) * 2 / 27;
    const double meseLungo = (1350 + 1300.0 / 12) * 2 / 27;
    for (QDate d(2024, 1, 1); d <= QDate(2025, 6, 1); d = d.addMonths(1))
    {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        EmettiMese(c, d.month(), d.year());
        if (d == QDate(2024, 9, 1))
            TKVTMovimentiForzature::Imposta(n, 9, 2024, QStringLiteral("TFR"), 500, QStringLiteral("VALUTA"), true,
                                            false);
        Elabora(c, d.month(), d.year());
        if (d.year() == 2024)
        {
            const bool lungo = d.month() == 1 || d.month() == 6 || d.month() == 12;
            EXPECT_NEAR(Accantonamento(n, QStringLiteral("_TFR"), d.month(), d.year()).Quantita,
                        lungo ? meseLungo : mese, 1e-9);
        }
    }
    EXPECT_NEAR(Voce(n, 9, 2024, QStringLiteral("TFR")).Competenze, 500, 1e-9);
    EXPECT_NEAR(Voce(n, 12, 2024, QStringLiteral("TREDICESIMA")).Competenze, 1300, 1e-9);
    const double anno2024 = 9 * mese + 3 * meseLungo;
    const double anno2025 = 5 * mese + (850 + 1300.0 / 12) * 2 / 27;
    // The fund to the cent less the advance as paid: 3.855,555556 shown 3.855,56, less 500,00,
    // pays 3.355,56.
    EXPECT_NEAR(Voce(n, 6, 2025, QStringLiteral("TFR")).Competenze, KVTArrotonda(2000 + anno2024 + anno2025, 2) - 500,
                1e-9);
    EXPECT_NEAR(Voce(n, 6, 2025, QStringLiteral("TFR")).Competenze, 3355.56, kCent);
    EXPECT_NEAR(Voce(n, 6, 2025, QStringLiteral("TREDICESIMA")).Competenze, 6 * 1300.0 / 12, 1e-9);
    const double primo = 2000 * 1.818860 / 100 + 1500 * (2.320017 - 1.818860) / 100;
    const double rivalutazione = primo + (2000 + primo + anno2024 - 500) * 1.436356 / 100;
    // Paid to the cent: 84.211021 pays 84,21.
    EXPECT_DOUBLE_EQ(Voce(n, 6, 2025, QStringLiteral("RIVTFR")).Competenze, KVTImportoMostrato(rivalutazione));
    EXPECT_NEAR(rivalutazione, 84.21, kCent);

    // The revaluation belongs to the dismissal month: computing an earlier month, or the dismissal
    // month again, books it no second time.
    Elabora(c, 5, 2025);
    Elabora(c, 6, 2025);
    EXPECT_TRUE(Voci(n, 5, 2025, QStringLiteral("RIVTFR")).isEmpty());
    EXPECT_EQ(Voci(n, 6, 2025, QStringLiteral("RIVTFR")).size(), 1);
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Data, Quantita FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                           "MovimentiTipi_Codice = 'RIVTFR'"),
            {n});
    ASSERT_EQ(db.RecordCount(), 1);
    db.First();
    EXPECT_EQ(db.Fields(0).AsDate(), QDate(2025, 6, 15));
    EXPECT_NEAR(db.Fields(1).AsFloat(), rivalutazione, 1e-9);
}

// An advance in the year of the dismissal is taken off the fund from its month on: the fund
// carried into the year is revalued whole up to the month of the advance and, less the advance,
// from there to the month of the termination. Taken over on 1 January 2025 with 2000.00 accrued
// up to 2024, paid 1300.00 a month (Monday to Friday, no board), an advance in April 2025,
// dismissed on Friday 20 June 2025 (June's coefficient 1.436356 %, April's 1.186356 %):
//  * no advance: 2000 x 1.436356 % = 28.72712;
//  * 500.00 in April: 2000 x 1.186356 % + 1500 x (1.436356 - 1.186356) % = 23.72712 + 3.75 =
//    27.47712 (28.72712 before, as if the advance were still in the fund);
//  * 2200.00 in April, more than the fund carried: the 200.00 beyond it come out of the year's
//    accrual, which is not revalued, so nothing is left to revalue after April: 23.72712.
TEST_P(TKVTCalcoloTest, AnAdvanceInTheYearOfTheDismissalIsNotRevaluedAfterItIsPaid)
{
    struct Caso
    {
        const char* nome;
        double anticipo;
        double rivalutazione;
        double arrotondata;
    };
    const Caso casi[] = {
        {"no advance", 0, 2000 * 1.436356 / 100, 28.73},
        {"500.00 advanced in April", 500, 2000 * 1.186356 / 100 + 1500 * (1.436356 - 1.186356) / 100, 27.48},
        {"2200.00 advanced in April", 2200, 2000 * 1.186356 / 100, 23.73},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base =
            Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5}, 480, QDate(2025, 1, 1), QDate(2020, 6, 1));
        base.PagaCollegataMinimo = false;
        base.PagaMen = 1300;
        base.DataIni = QDate(2025, 1, 1);
        base.DataLic = QDate(2025, 6, 20);
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        TKVTDatiStorici storico = Storico(c, QDate(2025, 1, 1));
        storico.Dati.TFRMaturatoAnnoPrecedente = 2000;
        ASSERT_TRUE(storico.Salva());
        for (int mese = 1; mese <= 6; ++mese)
        {
            EmettiMese(c, mese, 2025);
            if (mese == 4 && caso.anticipo > 0)
                TKVTMovimentiForzature::Imposta(n, 4, 2025, QStringLiteral("TFR"), caso.anticipo,
                                                QStringLiteral("VALUTA"), true, false);
            Elabora(c, mese, 2025);
        }
        if (caso.anticipo > 0)
        {
            EXPECT_NEAR(Voce(n, 4, 2025, QStringLiteral("TFR")).Competenze, caso.anticipo, 1e-9);
        }
        const Riga rivalutazione = Voce(n, 6, 2025, QStringLiteral("RIVTFR"));
        // The line pays the revaluation to the cent; the settlement's figures hold it as computed.
        EXPECT_DOUBLE_EQ(rivalutazione.Competenze, KVTImportoMostrato(caso.rivalutazione));
        EXPECT_NEAR(rivalutazione.Competenze, caso.arrotondata, kCent);
        const SKVTLiquidazioneTFR liquidazione = TKVTMovimenti().DateLiquidazioneTFR(n);
        EXPECT_NEAR(liquidazione.Rivalutazione, caso.rivalutazione, 1e-9);
        EXPECT_NEAR(liquidazione.TFRRivalutato, 2000 + caso.rivalutazione, 1e-9);
    }
}

// A dismissal whose TFR revaluation needs a coefficient the table lacks: the month is refused,
// naming the coefficient and where to enter it, and stays exactly as it was (it never pays the
// fund with a revaluation of 0). Taken over on 1 March 2026 with 1500.00 of TFR accrued up to
// 2025, dismissed on Friday 20 March 2026: the fund carried into 2026 is revalued by the
// coefficient of March 2026, not published yet. Once the administrator enters it (0.99 %, for
// the test), the month computes: 1500 x 0.0099 = 14.85.
TEST_P(TKVTCalcoloTest, ADismissalNeedingAMissingCoefficientWaitsForIt)
{
    TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_RivalutazioneTFR WHERE Anno = 2026 AND Mese = 3"), 1);
    SKVTDatiContratto base = Badante();
    base.DataAss = QDate(2023, 5, 2);
    base.DataIni = QDate(2026, 3, 1);
    base.DataLic = QDate(2026, 3, 20);
    const SKVTDatiContratto c = Registra(base);
    const QString n = c.NumContratto;
    TKVTDatiStorici storico = Storico(c, QDate(2026, 3, 1));
    storico.Dati.TFRMaturatoAnnoPrecedente = 1500;
    ASSERT_TRUE(storico.Salva());
    EmettiMese(c, 3, 2026);
    const QStringList prima = Stato(n);

    QString errore;
    EXPECT_FALSE(TKVTCalcolo::ElaboraMese(c, 3, 2026, &errore));
    EXPECT_EQ(errore, QStringLiteral("Passo \"liquidazione_TFR\", contratto %1, mese 03/2026: manca il coefficiente "
                                     "di rivalutazione del TFR di marzo 2026, necessario alla liquidazione del TFR: "
                                     "un amministratore lo aggiunge, quando l'ISTAT lo pubblica, nella finestra "
                                     "\"Indennità\" (Tabelle), scheda \"Rivalutazione TFR\"; poi si elabora di "
                                     "nuovo il mese")
                          .arg(n));
    EXPECT_EQ(Stato(n), prima);
    EXPECT_TRUE(KVTRigheLog(QStringLiteral("TKVTCalcolo"), 99)
                    .last()
                    .startsWith(QStringLiteral("ERRORE - CEDOLINO %1: Elaborazione 03/2026 - %2").arg(n, errore)));

    // An operator cannot enter it, so the month stays refused; the administrator can, and the
    // month computes.
    KVTAccedi(10);
    EXPECT_FALSE(TKVTRivalutazioneTFR().Aggiungi(2026, 3, 0.99, std::nullopt));
    EXPECT_FALSE(TKVTCalcolo::ElaboraMese(c, 3, 2026));
    KVTAccedi(0);
    ASSERT_TRUE(TKVTRivalutazioneTFR().Aggiungi(2026, 3, 0.99, std::nullopt));
    Elabora(c, 3, 2026);
    const Riga rivalutazione = Voce(n, 3, 2026, QStringLiteral("RIVTFR"));
    EXPECT_NEAR(rivalutazione.Competenze, 1500 * 0.99 / 100, 1e-9);
    EXPECT_NEAR(rivalutazione.Competenze, 14.85, kCent);
    EXPECT_NE(Stato(n), prima);
}

// The coefficient of June 2025 (1.436356 %, computed from the index 121.3 derived from July's
// published change, against December 2024, 120.2: 0.75 + 0.75 x (121.3 / 120.2 - 1) x 100) is
// loaded, so a termination from 15 June to 14 July 2025 computes with it: taken over with
// 1500.00 of TFR accrued up to 2024, the fund is revalued by 1500 x 0.01436356 = 21.54534.
TEST_P(TKVTCalcoloTest, ADismissalFromMidJuneToMidJuly2025TakesTheJuneCoefficient)
{
    const std::optional<SKVTCoefficienteTFR> giugno = TKVTRivalutazioneTFR().Trova(2025, 6);
    ASSERT_TRUE(giugno && giugno->Coefficiente);
    EXPECT_DOUBLE_EQ(*giugno->Coefficiente, 1.436356);
    for (const QDate& licenziamento : {QDate(2025, 6, 15), QDate(2025, 7, 14)})
    {
        SCOPED_TRACE(licenziamento.toString(Qt::ISODate).toStdString());
        const QDate primo(licenziamento.year(), licenziamento.month(), 1);
        SKVTDatiContratto base = Badante();
        base.DataAss = QDate(2023, 5, 2);
        base.DataIni = primo;
        base.DataLic = licenziamento;
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        TKVTDatiStorici storico = Storico(c, primo);
        storico.Dati.TFRMaturatoAnnoPrecedente = 1500;
        ASSERT_TRUE(storico.Salva());
        EmettiMese(c, primo.month(), primo.year());
        Elabora(c, primo.month(), primo.year());
        const Riga rivalutazione = Voce(n, primo.month(), primo.year(), QStringLiteral("RIVTFR"));
        // 1500 x 1.436356 % = 21.54534, paid to the cent.
        EXPECT_DOUBLE_EQ(rivalutazione.Competenze, KVTImportoMostrato(1500 * 1.436356 / 100));
        EXPECT_DOUBLE_EQ(rivalutazione.Competenze, 21.55);
    }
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
            // 24 days shared out (26 less PNR and FES): 8 day codes and ORD on the other 16.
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
                // INDPRE and STR60GG none) = 21.5 of 26, less the half hour withheld (ASS):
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

// Computing a month twice leaves exactly what computing it once left: lines, accruals, movements
// and forced quantities. With holidays paid with the monthly pay (FerieCompreso) the month's
// balance is forced before the pay steps, so the superminimum spreads over the same holiday days in
// the first run as in the second: 100 / 26 x (26 + 2.17) in March, after February paid its 2.17.
TEST_P(TKVTCalcoloTest, ComputingAMonthTwiceGivesTheSameMonth)
{
    struct Caso
    {
        const char* nome;
        bool ferieCompreso;
        const char* livello;
        bool licenziato;
    };
    const Caso casi[] = {
        {"live-in, monthly pay", false, "ABS", false},
        {"holidays paid monthly, superminimum", true, "ABS", false},
        {"function allowance", false, "AD", false},
        {"dismissal month", false, "ABS", true},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = Badante();
        base.Livello_Cod = QString::fromLatin1(caso.livello);
        base.FerieCompreso = caso.ferieCompreso;
        base.Superminimo = 100;
        if (caso.licenziato)
            base.DataLic = QDate(2025, 3, 20);
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        for (int mese : {2, 3})
        {
            EmettiMese(c, mese, 2025);
            Elabora(c, mese, 2025);
        }
        const QStringList primo = Stato(n);
        Elabora(c, 3, 2025);
        EXPECT_EQ(Stato(n), primo);
        if (caso.ferieCompreso)
        {
            EXPECT_NEAR(Voce(n, 3, 2025, QStringLiteral("FER")).Riferimento, 2.17, 1e-12);
            // 100 / 26 x 28.17 = 108.346154, paid to the cent.
            EXPECT_DOUBLE_EQ(Voce(n, 3, 2025, QStringLiteral("_SUPERMINIMO")).Competenze,
                             KVTImportoMostrato(100.0 / 26 * (26 + 2.17)));
        }
    }
}

// A failure in any step leaves the month exactly as it was before the run: its lines, accrual
// movements and forced quantities. Each case breaks one write of a step (the database refuses it)
// after a first successful computation, adds 2 hours of overtime so that a run would change the
// month, and computes again.
TEST_P(TKVTCalcoloTest, AFailingStepLeavesTheMonthAsItWas)
{
    struct Caso
    {
        const char* passo;
        const char* tabella; // empty: the sickness-fund view is dropped
        const char* colonna;
        const char* valore;
    };
    const Caso casi[] = {
        {"retribuzione", "tb_Elaborato", "Voce", "ORD"},
        {"contributi", "tb_Elaborato", "Voce", "_CONTRIBUTI"}, // a later step's line among those stored together
        {"accantonamenti_ferie", "tb_Movimenti", "MovimentiTipi_Codice", "_FER"},
        {"accantonamenti", "tb_MovimentiForzature", "MovimentiTipi_Codice", "TREDICESIMA"},
        {"cassa_malattia", "", "", ""},
    };
    const bool pg = GetParam() == KVTBackend::PostgreSQL;
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.passo);
        SKVTDatiContratto base = Badante();
        base.TredicesimaCompreso = true; // a forced payout every month
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        EmettiMese(c, 2, 2025);
        EmettiMese(c, 3, 2025);
        Elabora(c, 3, 2025);
        Aggiungi(c, QDate(2025, 3, 13), QStringLiteral("STR25"), 120);
        const QStringList prima = Stato(n);

        QStringList guasto;
        QStringList riparazione;
        const QString tabella = QString::fromLatin1(caso.tabella);
        if (tabella.isEmpty())
        {
            guasto = {QStringLiteral("DROP VIEW vw_Stampa_Cassa_Malattia"),
                      QStringLiteral("DROP VIEW vw_MovimentiCassaMalattia")};
        }
        else if (pg)
        {
            guasto = {QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT ck_guasto CHECK (%2 <> '%3') NOT VALID")
                          .arg(tabella, QLatin1String(caso.colonna), QLatin1String(caso.valore))};
            riparazione = {QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT ck_guasto").arg(tabella)};
        }
        else
        {
            for (const char* evento : {"INSERT", "UPDATE"})
                guasto.append(
                    QStringLiteral("CREATE TRIGGER guasto_%1 BEFORE %1 ON %2 WHEN NEW.%3 = '%4' BEGIN "
                                   "SELECT RAISE(ABORT, 'guasto'); END")
                        .arg(QLatin1String(evento), tabella, QLatin1String(caso.colonna), QLatin1String(caso.valore)));
            riparazione = {QStringLiteral("DROP TRIGGER guasto_INSERT"), QStringLiteral("DROP TRIGGER guasto_UPDATE")};
        }
        for (const QString& sql : guasto)
            ASSERT_TRUE(TKVTDatabase().Query(sql, 1));

        QString errore;
        EXPECT_FALSE(TKVTCalcolo::ElaboraMese(c, 3, 2025, &errore));
        EXPECT_TRUE(errore.startsWith(
            QStringLiteral("Passo \"%1\", contratto %2, mese 03/2025: ").arg(QLatin1String(caso.passo), n)))
            << errore.toStdString();
        EXPECT_EQ(Stato(n), prima);
        const QStringList log = KVTRigheLog(QStringLiteral("TKVTCalcolo"), 99);
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(
            log.last().startsWith(QStringLiteral("ERRORE - CEDOLINO %1: Elaborazione 03/2025 - %2").arg(n, errore)))
            << log.last().toStdString();

        for (const QString& sql : riparazione)
            ASSERT_TRUE(TKVTDatabase().Query(sql, 1));
        if (tabella.isEmpty())
            break; // the view stays dropped: the last case
        // Repaired, the same run changes the month: the failed one would have too.
        Elabora(c, 3, 2025);
        EXPECT_NE(Stato(n), prima);
        EXPECT_EQ(Voci(n, 3, 2025, QStringLiteral("STR25")).size(), 1);
    }
}

// A contract without weekly hours would divide by zero: the month is refused with an ERRORE line,
// and nothing is stored (no infinite or NaN amount ever reaches a line or an accrual).
TEST_P(TKVTCalcoloTest, NoWeeklyHoursRefusesTheMonth)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        const char* codice;
        const char* passo;
        const char* causa;
    };
    const Caso casi[] = {
        {"monthly pay with overtime", 0, "STR25", "retribuzione", "ore settimanali"},
        {"hourly pay", 1, "ORD", "accantonamenti_ferie", "ore giornaliere"},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = Contratto(QString::fromLatin1(caso.metodo == 0 ? "ABS" : "CB"), caso.metodo, {}, 0,
                                           QDate(2025, 1, 1), QDate(2024, 10, 1));
        const SKVTDatiContratto c = Registra(base);
        ASSERT_EQ(c.OreSett, 0);
        const QString n = c.NumContratto;
        EmettiMese(c, 3, 2025);
        Aggiungi(c, QDate(2025, 3, 12), QString::fromLatin1(caso.codice), 240);
        QString errore;
        EXPECT_FALSE(TKVTCalcolo::ElaboraMese(c, 3, 2025, &errore));
        EXPECT_TRUE(errore.startsWith(QStringLiteral("Passo \"%1\"").arg(QLatin1String(caso.passo))))
            << errore.toStdString();
        EXPECT_TRUE(errore.contains(QLatin1String(caso.causa))) << errore.toStdString();
        EXPECT_TRUE(Righe(n, 3, 2025).isEmpty());
        EXPECT_TRUE(std::isnan(Accantonamento(n, QStringLiteral("_FER"), 3, 2025).Quantita));
        EXPECT_TRUE(
            KVTRigheLog(QStringLiteral("TKVTCalcolo"), 99).last().startsWith(QStringLiteral("ERRORE - CEDOLINO ") + n));
    }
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

// Computing payslips changes them: a read-only viewer, or nobody logged in, is refused before
// anything runs.
TEST_P(TKVTCalcoloTest, OnlyOperatorsCompute)
{
    const SKVTDatiContratto c = Registra(Badante());
    EmettiMese(c, 3, 2025);
    const QStringList prima = Stato(c.NumContratto);
    for (int livello : {20, -1})
    {
        SCOPED_TRACE(livello);
        KVTAccedi(livello);
        if (livello < 0)
            UtenteCorrente = InizializzaUtente(); // logged out
        QString errore;
        EXPECT_FALSE(TKVTCalcolo::ElaboraMese(c, 3, 2025, &errore));
        EXPECT_TRUE(errore.startsWith(QStringLiteral("Operazione non consentita"))) << errore.toStdString();
        EXPECT_EQ(Stato(c.NumContratto), prima);
    }
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTCalcolo"), 99).last(),
              QStringLiteral("ERRORE - CEDOLINO %1: Operazione non consentita all'utente Guest").arg(c.NumContratto));
    KVTAccedi(10);
    Elabora(c, 3, 2025);
}

KVT_SU_ENTRAMBI(TKVTCalcoloTest);

// Two workstations computing the same month at the same moment: the second waits for the first
// (a lock of the contract month), then rewrites the month; the month ends with one set of lines
// and one row of each accrual, as after one run. Several rounds, each started together.
class TKVTCalcoloConcorrenzaTest : public KVTTestAmministratore
{
};

TEST_P(TKVTCalcoloConcorrenzaTest, TwoWorkstationsComputeTheSameMonth)
{
    const SKVTDatiContratto c = Registra(Badante());
    const QString n = c.NumContratto;
    EmettiMese(c, 2, 2025);
    EmettiMese(c, 3, 2025);
    Elabora(c, 3, 2025);
    const QStringList unaVolta = Stato(n);
    for (int giro = 0; giro < 5; ++giro)
    {
        SCOPED_TRACE(giro);
        std::latch partenza(2);
        std::atomic<int> riusciti = 0;
        const auto postazione = [&]
        {
            partenza.arrive_and_wait();
            if (TKVTCalcolo::ElaboraMese(c, 3, 2025))
                ++riusciti;
            KVTChiudiConnessioni();
        };
        std::thread a(postazione);
        std::thread b(postazione);
        a.join();
        b.join();
        EXPECT_EQ(riusciti, 2);
        EXPECT_EQ(Stato(n), unaVolta);
    }
}

// A unit of work asks the server for a contract month's lock once: the batch run, the issue and
// the computation of one month each want it, and the lock is the unit's until it ends. A savepoint
// undone makes the unit ask again; another workstation finds the lock taken until the unit ends.
TEST_P(TKVTCalcoloConcorrenzaTest, AUnitOfWorkAsksForAMonthsLockOnce)
{
    const QString n = Registra(Badante()).NumContratto;
    const auto istruzioni = [](const std::function<void()>& azione)
    {
        const qint64 prima = KVTContatoriDatabase().Istruzioni;
        azione();
        return KVTContatoriDatabase().Istruzioni - prima;
    };
    const auto blocca = [&](int mese) { return [&n, mese] { TKVTMesiBloccati::BloccaMese(n, QDate(2025, mese, 1)); }; };
    const auto libero = [&](int mese)
    {
        bool risposta = false;
        std::thread altraPostazione(
            [&]
            {
                TKVTDatabase db;
                db.Apri(QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext(?), ?)"), {n, 202500 + mese});
                risposta = db.Fields(0).AsBoolean();
                KVTChiudiConnessioni();
            });
        altraPostazione.join();
        return risposta;
    };
    {
        TKVTTransazione unita;
        EXPECT_EQ(istruzioni(blocca(3)), 1);
        EXPECT_EQ(istruzioni(blocca(3)), 0);
        EXPECT_EQ(istruzioni(blocca(4)), 1); // another month, another lock
        EXPECT_FALSE(libero(3));
        {
            TKVTPuntoRipristino punto; // undone when it goes
        }
        EXPECT_EQ(istruzioni(blocca(3)), 1);
        EXPECT_FALSE(libero(3));
        unita.Commit();
    }
    EXPECT_TRUE(libero(3));
    EXPECT_TRUE(libero(4));
    // A new unit asks again.
    TKVTTransazione unita;
    EXPECT_EQ(istruzioni(blocca(3)), 1);
    EXPECT_FALSE(libero(3));
}

INSTANTIATE_TEST_SUITE_P(Backend, TKVTCalcoloConcorrenzaTest, ::testing::Values(KVTBackend::PostgreSQL),
                         KVTNomeBackend);
