#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "u_KVTCalcolo.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"

#include <cmath>

// The calculation of payslip months over the shipped rates: the 2025 minimum wages of the
// national contract for domestic work, the INPS contribution bands of 2025 (circular 29/2025),
// the sickness fund rate (0.02 an hour for the worker), the board values of 2025 (PASTO 2.31 a
// meal, PERNOTTAMENTO 1.98 a night) and the ISTAT revaluation coefficients of the TFR. Every
// expected figure is worked out by hand in the test from the published rule; amounts are not
// rounded by the engine, so they are compared to the cent (0.005) unless said otherwise.

using namespace kvt_calcolo;

namespace
{
constexpr double kCent = 0.005;

/// Board of a live-in worker in 2025: 52 meals x 2.31 + 26 nights x 1.98 = 120.12 + 51.48.
constexpr double kVittoAlloggio2025 = 52 * 2.31 + 26 * 1.98; // 171.60

/// Live-in carer, table A level BS (2025: 1003.99 a month), monthly pay, Monday to Saturday
/// 9 hours (54 a week), board 52 meals and 26 nights, patron saint 7 December (Milan), hired on
/// 1 October 2024.
SKVTDatiContratto Convivente()
{
    SKVTDatiContratto c = Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, 540, QDate(2025, 1, 1),
                                    QDate(2024, 10, 1));
    c.DataPatrono = QDate(2000, 12, 7);
    c.Convivenza = 1;
    c.Pasti = 52;
    c.Pernott = 26;
    return c;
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
    SKVTDatiContratto base = Convivente();
    base.TredDicAuto = true;
    const SKVTDatiContratto c = Registra(base);
    const QString n = c.NumContratto;
    ASSERT_DOUBLE_EQ(c.PagaMen, 1003.99);

    struct Mese
    {
        int mese;
        int ord;    // ORD days paid: 26 less the holidays on timetable days
        int fes;    // holidays paid
        int ore;    // contribution hours of the weeks whose Saturday is in the month
    };
    const Mese mesi[] = {
        {1, 24, 2, 4 * 9 + 3 * 54}, // 1 and 6 January; the week of Saturday 4 counts 1-4 January
        {2, 26, 0, 4 * 54},         {3, 26, 0, 5 * 54},
        {4, 24, 2, 4 * 54},         // Easter Monday 21, Liberation Day 25
        {5, 25, 1, 5 * 54},         {6, 25, 1, 4 * 54}, {7, 26, 0, 4 * 54},
        {8, 25, 1, 5 * 54},         {9, 26, 0, 4 * 54}, {10, 26, 0, 4 * 54},
        {11, 25, 1, 5 * 54},        // 1 November is a Saturday, a timetable day
        {12, 23, 4, 4 * 54},        // 8, 25, 26 December, and Sunday 7 paid on top
    };
    const double giorno = 1003.99 / 26; // 38.615
    const double tredicesima = (1003.99 + kVittoAlloggio2025) / 12;
    for (const Mese& m : mesi)
    {
        SCOPED_TRACE(m.mese);
        EmettiMese(c, m.mese, 2025);
        Elabora(c, m.mese, 2025);

        const Riga ord = Voce(n, m.mese, 2025, QStringLiteral("ORD"));
        EXPECT_EQ(ord, (Riga{QStringLiteral("ORD"), QStringLiteral("LAVORATO"), double(m.ord), QStringLiteral("GG"),
                             giorno, m.ord * giorno, 0, 0}));
        if (m.fes > 0)
        {
            EXPECT_NEAR(Voce(n, m.mese, 2025, QStringLiteral("FES")).Competenze, m.fes * giorno, 1e-9);
        }
        const double paga = (m.ord + m.fes) * giorno;
        EXPECT_NEAR(paga, m.mese == 12 ? 1042.605 : 1003.99, 1e-9);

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

KVT_SU_ENTRAMBI(TKVTCalcoloTest);
