/*
 * Tests the range checks of TKVTValoriMese, built on a date whose month sets the limits in days.
 * Each check takes a field's label and a value. It returns an empty text when the value is within
 * its range, or a message naming the field, the range with its reason, and the refused value in
 * Italian form (1.440, -0,01, 1e+308). NaN and infinities get the message that the field holds no
 * number instead of a range. The cases cover payslip figures bounded by the month, and opening
 * balances bounded by a year, a week or a quarter.
 */
#include "kvt_test_support.h"
#include "u_KVTValoriMese.h"

#include <cmath>
#include <limits>

// What a payslip month can hold: days of its month, days of notice within a year, a day's minutes,
// meals and nights by the day, amounts and percentages; what the opening balances of a contract
// taken over can hold: days of a year, a holiday balance down to a year's holidays taken ahead,
// the hours of a week and of a quarter; what is no number never.
TEST(TKVTValoriMese, EachKindOfFigureWithinItsRange)
{
    // June 2025 has 30 days and February 2024, a leap year, has 29; these set the Giorni and
    // Quantita bounds.
    const TKVTValoriMese giugno(QDate(2025, 6, 18));
    const TKVTValoriMese febbraio(QDate(2024, 2, 1));
    // Values that are no number, used to show they are refused before any range check.
    const double nan = std::nan("");
    const double infinito = std::numeric_limits<double>::infinity();
    struct Caso
    {
        const char* caso;
        QString motivo;
        QString atteso;
    };
    // Every message starts with this prefix for the label "X".
    const QString campo = QStringLiteral("Il campo \"X\" ");
    // Worked bounds: Quantita with 2 a day allows 2 × 30 = 60 in June, so 61 is refused.
    // OreSettimana is 7 × 24 = 168, and OreTrimestre allows 2208 but not 2209. GiorniLiquidati
    // allows up to 366 whatever the month, so 30 passes in February. SaldoFerie runs from -26 to
    // 366. -infinity gets the no-number message, not a range.
    const Caso casi[] = {
        {"30 days of June", giugno.Giorni(QStringLiteral("X"), 30), QString()},
        {"half a day", giugno.Giorni(QStringLiteral("X"), 0.5), QString()},
        {"31 days of June", giugno.Giorni(QStringLiteral("X"), 31),
         campo + QStringLiteral("può valere da 0 a 30 (i giorni di Giugno 2025): il valore 31 non è ammesso.")},
        {"29 days of a leap February", febbraio.Giorni(QStringLiteral("X"), 29), QString()},
        {"29,5 days of a leap February", febbraio.Giorni(QStringLiteral("X"), 29.5),
         campo + QStringLiteral("può valere da 0 a 29 (i giorni di Febbraio 2024): il valore 29,5 non è ammesso.")},
        {"-5 days", giugno.Giorni(QStringLiteral("X"), -5),
         campo + QStringLiteral("può valere da 0 a 30 (i giorni di Giugno 2025): il valore -5 non è ammesso.")},
        {"1e308 days", giugno.Giorni(QStringLiteral("X"), 1e308),
         campo + QStringLiteral("può valere da 0 a 30 (i giorni di Giugno 2025): il valore 1e+308 non è ammesso.")},
        {"NaN days", giugno.Giorni(QStringLiteral("X"), nan), campo + QStringLiteral("non contiene un numero.")},
        {"infinite days", giugno.Giorni(QStringLiteral("X"), -infinito),
         campo + QStringLiteral("non contiene un numero.")},
        {"30 days of notice in February", febbraio.GiorniLiquidati(QStringLiteral("X"), 30), QString()},
        {"367 days of notice", giugno.GiorniLiquidati(QStringLiteral("X"), 367),
         campo + QStringLiteral("può valere da 0 a 366 (i giorni di un anno): il valore 367 non è ammesso.")},
        {"a whole day's minutes", giugno.Minuti(QStringLiteral("X"), 1440), QString()},
        {"a minute more", giugno.Minuti(QStringLiteral("X"), 1441),
         campo + QStringLiteral("può valere da 0 a 1.440 (i minuti di un giorno): il valore 1.441 non è ammesso.")},
        {"two meals a day of June", giugno.Quantita(QStringLiteral("X"), 60, 2), QString()},
        {"61 meals", giugno.Quantita(QStringLiteral("X"), 61, 2),
         campo + QStringLiteral("può valere da 0 a 60 (2 al giorno per i 30 giorni di Giugno 2025): il valore 61 non è "
                                "ammesso.")},
        {"31 nights", giugno.Quantita(QStringLiteral("X"), 31, 1),
         campo + QStringLiteral("può valere da 0 a 30 (1 al giorno per i 30 giorni di Giugno 2025): il valore 31 non è "
                                "ammesso.")},
        {"an amount to the limit", giugno.Importo(QStringLiteral("X"), 1000000), QString()},
        {"two millions", giugno.Importo(QStringLiteral("X"), 2000000),
         campo + QStringLiteral("può valere da 0 a 1.000.000 (euro): il valore 2.000.000 non è ammesso.")},
        {"a negative amount", giugno.Importo(QStringLiteral("X"), -0.01),
         campo + QStringLiteral("può valere da 0 a 1.000.000 (euro): il valore -0,01 non è ammesso.")},
        {"100 %", giugno.Percentuale(QStringLiteral("X"), 100), QString()},
        {"101 %", giugno.Percentuale(QStringLiteral("X"), 101),
         campo + QStringLiteral("può valere da 0 a 100 (per cento): il valore 101 non è ammesso.")},
        {"a leap year's sickness", giugno.GiorniAnno(QStringLiteral("X"), 366), QString()},
        {"400 days of sickness in a year", giugno.GiorniAnno(QStringLiteral("X"), 400),
         campo + QStringLiteral("può valere da 0 a 366 (i giorni di un anno): il valore 400 non è ammesso.")},
        {"a year's holidays taken ahead", giugno.SaldoFerie(QStringLiteral("X"), -26), QString()},
        {"-40 days of holidays", giugno.SaldoFerie(QStringLiteral("X"), -40),
         campo + QStringLiteral("può valere da -26 a 366 (dalle ferie di un anno godute in anticipo ai giorni di un "
                                "anno): il valore -40 non è ammesso.")},
        {"367 days of holidays", giugno.SaldoFerie(QStringLiteral("X"), 367),
         campo + QStringLiteral("può valere da -26 a 366 (dalle ferie di un anno godute in anticipo ai giorni di un "
                                "anno): il valore 367 non è ammesso.")},
        {"NaN days of holidays", giugno.SaldoFerie(QStringLiteral("X"), nan),
         campo + QStringLiteral("non contiene un numero.")},
        {"a whole week's hours", giugno.OreSettimana(QStringLiteral("X"), 168), QString()},
        {"an hour more than a week", giugno.OreSettimana(QStringLiteral("X"), 169),
         campo + QStringLiteral("può valere da 0 a 168 (le ore di una settimana): il valore 169 non è ammesso.")},
        {"negative hours of a week", giugno.OreSettimana(QStringLiteral("X"), -1),
         campo + QStringLiteral("può valere da 0 a 168 (le ore di una settimana): il valore -1 non è ammesso.")},
        {"a whole quarter's hours", giugno.OreTrimestre(QStringLiteral("X"), 2208), QString()},
        {"an hour more than a quarter", giugno.OreTrimestre(QStringLiteral("X"), 2209),
         campo + QStringLiteral("può valere da 0 a 2.208 (le ore di un trimestre): il valore 2.209 non è ammesso.")},
    };
    // Each check already ran when the array was built; the loop only compares its result.
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.caso);
        // Whole texts are compared, and an empty expected text means the value is accepted.
        EXPECT_EQ(c.motivo, c.atteso);
    }
}
