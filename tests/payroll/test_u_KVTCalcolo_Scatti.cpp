#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "u_KVTImporti.h"

#include <QList>
#include <cmath>

// The seniority increments on the payslip, line by line: each line is its quantity x its unit
// price, and the quantities are those the month's pay lines count. Hired on 1 March 2021 and taken
// over on 1 January 2025, automatic increments on 1 April 2023 (4% of the level's earliest minimum,
// of 2024) and on 1 April 2025 (4% of the minimum of 2025).
//  * Live-in BS (994.44 in 2024, 1003.99 in 2025): 39.7776 and 40.1596 a month; Monday to Saturday
//    9 hours, 54 a week, patron saint 7 December.
//  * Hourly help CB (6.62 in 2024, 6.68 in 2025): 0.2648 and 0.2672 an hour; Monday, Wednesday and
//    Friday 4 hours, 12 a week.

using namespace kvt_calcolo;

namespace
{
SKVTDatiContratto ConScatti(int metodo)
{
    SKVTDatiContratto c =
        metodo == 0 ? Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, 540, QDate(2025, 1, 1), QDate(2021, 3, 1))
                    : Contratto(QStringLiteral("CB"), 1, {1, 3, 5}, 240, QDate(2025, 1, 1), QDate(2021, 3, 1));
    c.DataIni = QDate(2025, 1, 1);
    c.ScattiAutomatici = true;
    if (metodo == 0)
    {
        c.DataPatrono = QDate(2000, 12, 7);
        c.Convivenza = 1;
        c.Pasti = 52;
        c.Pernott = 26;
    }
    return c;
}

/// A line as expected: unit, quantity, unit price as printed, amount.
struct Linea
{
    const char* um;
    double riferimento;
    double base;
    double competenze;
};
} // namespace

class TKVTCalcoloScattiTest : public KVTTestAmministratore
{
};

// The count of increments is a whole number in every month paid whole, and a month its days do not
// pay whole has them on its days; what the month pays beyond its 26 days and its ordinary hours
// stands on lines of its own, in the units of the pay lines:
//  * live-in, December (7 December, the patron saint, is a Sunday: 26 days and the festivity on
//    the rest day on top): 1 x 39,7776 = 39,78 and 1 x 40,1596 = 40,16, and the festivity's day
//    1 gg x 79.9372 / 26 = 3.074508, 3,0745: 3,07 (not one line of 27 / 26 = 1,0385 increments);
//  * live-in, March with 10 hours of daytime overtime (+25%): 1 x 39,7776 = 39,78 and the 10 hours
//    at 39.7776 / (54 x 4.33) x 1.25 = 0.212653, 0,2127: 2,13;
//  * hourly, April (Easter Monday 21 and Friday 25 are festivities on timetable days: 11 days of 4
//    hours worked, 2 festivity days): 44 ore x 0,2648 = 11,65 and 44 ore x 0,2672 = 11,76, the
//    festivities 2 gg x 0.532 x 12 x 4.33 / 26 = 1.063182, 1,0632: 2,13 (not one line of 44 + 2 x
//    1.998462 = 47,9969 hours against pay lines of 44 hours and 2 days);
//  * live-in, March (26 days of work) with Monday 10 unpaid and Monday 3 and Tuesday 4 sick at
//    half: the days pay 23 + 2 x 0.5 = 24 of 26, and the increments stand on those days, 23 gg x
//    39.7776 / 26 = 1.529908, 1,5299: 35,19, and 2 gg x 0.764954, 0,7650: 1,53 (not one line of 24 / 26
//    = 0,9231 increments).
TEST_P(TKVTCalcoloScattiTest, TheIncrementsArePaidOnTheQuantitiesOfThePayLines)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        int mese;
        double straordinario; // minutes of STR25 on Wednesday 12 March
        QList<Linea> righe;
        QList<QPair<int, const char*>> assenze{}; // days of the month whose work another type replaces
    };
    const Caso casi[] = {
        {"live-in, December with the patron saint on the rest day",
         0,
         12,
         0,
         {{"GG", 1, 3.0745, 3.07}, {"SC", 1, 39.7776, 39.78}, {"SC", 1, 40.1596, 40.16}}},
        {"live-in, March with overtime", 0, 3, 600, {{"SC", 1, 39.7776, 39.78}, {"ORE", 10, 0.2127, 2.13}}},
        {"hourly, April with two festivities",
         1,
         4,
         0,
         {{"GG", 2, 1.0632, 2.13}, {"ORE", 44, 0.2648, 11.65}, {"ORE", 44, 0.2672, 11.76}}},
        {"live-in, March with unpaid leave and sickness at half",
         0,
         3,
         0,
         {{"GG", 2, 0.7650, 1.53}, {"GG", 23, 1.5299, 35.19}},
         {{10, "PNR"}, {3, "MAL50"}, {4, "MAL50"}}},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const SKVTDatiContratto c = Registra(ConScatti(caso.metodo));
        ASSERT_TRUE(TKVTContratti().AggiornaScatti(c, QDate(2025, 12, 31)));
        EmettiMese(c, caso.mese, 2025);
        if (caso.straordinario > 0)
            Aggiungi(c, QDate(2025, 3, 12), QStringLiteral("STR25"), caso.straordinario);
        for (const auto& [giorno, codice] : caso.assenze)
            Sostituisci(c, QDate(2025, caso.mese, giorno), QString::fromLatin1(codice));
        Elabora(c, caso.mese, 2025);
        ASSERT_FALSE(HasFatalFailure());

        const QList<Riga> righe = Voci(c.NumContratto, caso.mese, 2025, QStringLiteral("_SCATTI"));
        ASSERT_EQ(righe.size(), caso.righe.size());
        for (qsizetype i = 0; i < righe.size(); ++i)
        {
            SCOPED_TRACE(i);
            const Linea& attesa = caso.righe[i];
            EXPECT_EQ(righe[i].UM, QString::fromLatin1(attesa.um));
            EXPECT_NEAR(righe[i].Riferimento, attesa.riferimento, 1e-9);
            EXPECT_DOUBLE_EQ(righe[i].ImportoBase, attesa.base);
            EXPECT_DOUBLE_EQ(righe[i].Competenze, attesa.competenze);
            EXPECT_DOUBLE_EQ(righe[i].Competenze, KVTImportoRiga(righe[i].Riferimento, righe[i].ImportoBase));
            // A count of increments is a whole number.
            if (righe[i].UM == QLatin1String("SC"))
            {
                EXPECT_EQ(righe[i].Riferimento, std::round(righe[i].Riferimento));
            }
        }
    }
}

KVT_SU_ENTRAMBI(TKVTCalcoloScattiTest);
