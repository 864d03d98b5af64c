#include "u_KVTRigheConQuantita.h"

#include <gtest/gtest.h>

// The lines printed with their quantity and unit price, and the unit printed after the quantity;
// any other is an amount alone.
TEST(KVTUnitaRiga, TheLinesThatPrintTheirQuantityAndTheirUnit)
{
    struct Caso
    {
        const char* voce;
        const char* um;
        TKVTUnitaRiga unita;
        double quantita;
        const char* testo;
    };
    const Caso casi[] = {
        {"ORD", "GG", TKVTUnitaRiga::Giorni, 19, "gg"},
        {"ORD", "ORE", TKVTUnitaRiga::Ore, 86.5, "ore"},
        {"_SCATTI", "SC", TKVTUnitaRiga::Scatti, 2, "scatti"},
        {"_SCATTI", "SC", TKVTUnitaRiga::Scatti, 1, "scatto"},
        // A part month's increment: 0.5 of one.
        {"_SCATTI", "SC", TKVTUnitaRiga::Scatti, 0.5, "scatti"},
        // One increment as printed (to four decimals).
        {"_SCATTI", "SC", TKVTUnitaRiga::Scatti, 1.00004, "scatto"},
        {"_SCATTI", "ORE", TKVTUnitaRiga::Ore, 40, "ore"},
        // Amounts in euro whose quantity is the hours paid, or the days settled.
        {"_CONTRIBUTI", "VALUTA", TKVTUnitaRiga::Ore, 156, "ore"},
        {"_CASSAMAL", "VALUTA", TKVTUnitaRiga::Ore, 156, "ore"},
        {"FERLIC", "VALUTA", TKVTUnitaRiga::Giorni, 28.2, "gg"},
        // The unit is looked up before the code.
        {"FERLIC", "ORE", TKVTUnitaRiga::Ore, 2, "ore"},
        {"_CONTRIBUTI", "SC", TKVTUnitaRiga::Scatti, 3, "scatti"},
        // Trimmed, in any letter case.
        {" ferlic ", "valuta", TKVTUnitaRiga::Giorni, 1, "gg"},
        {"ord", " gg ", TKVTUnitaRiga::Giorni, 1, "gg"},
        {"_SCATTI", "VALUTA", TKVTUnitaRiga::Nessuna, 1, ""},
        {"TREDICESIMA", "VALUTA", TKVTUnitaRiga::Nessuna, 1, ""},
        {"ARR", "VALUTA", TKVTUnitaRiga::Nessuna, 1, ""},
        {"INAIL", "", TKVTUnitaRiga::Nessuna, 3, ""},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(std::string(c.voce) + " " + c.um);
        const QString voce = QString::fromLatin1(c.voce);
        const QString um = QString::fromLatin1(c.um);
        EXPECT_EQ(KVTUnitaRiga(voce, um), c.unita);
        EXPECT_EQ(KVTRigaConQuantita(voce, um), c.unita != TKVTUnitaRiga::Nessuna);
        EXPECT_EQ(KVTTestoUnitaRiga(c.unita, c.quantita), QString::fromLatin1(c.testo));
    }
}
