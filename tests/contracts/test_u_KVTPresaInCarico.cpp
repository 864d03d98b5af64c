/*
 * Checks how the week that straddles the day the office takes over a contract is found, and how
 * the line describing that week is worded. KVTSettimanaPresaInCarico takes the first managed month
 * (DataIni) and the hiring date. It returns the Sunday-to-Saturday week holding the 1st of that
 * month, along with the part of the week that lies before that day. KVTTestoSettimanaPresaInCarico
 * then words that week from flags the caller sets on the result afterwards (OreRegistrate,
 * OreDalloStorico, OrePrima, GiaDenunciati). So the dates come first and the flags are applied to
 * the returned value.
 */
#include "u_KVTGlobali.h"
#include "u_KVTPresaInCarico.h"

#include <gtest/gtest.h>

// The week across the take-over: weeks run from Sunday to Saturday and belong to the month of their
// Saturday; the take-over day is the 1st of the month of DataIni.
TEST(TKVTPresaInCarico, WeekAcrossTheTakeOverDay)
{
    struct Caso
    {
        const char* nome;
        QDate dataIni, dataAss;
        // These are the expected days of the week and the part of it before the take-over day. A
        // default QDate in all four means no week is expected, which is not the same as
        // DataNulla's 01/01/1900.
        QDate domenica, sabato, primaDal, primaAl; // all invalid: no such week
    };
    const QDate nessuna;
    // A take-over on a Sunday, a hiring on or after the 1st, or no DataIni leaves no days before
    // the take-over day, so there is no week. A hiring inside the days before moves PrimaDal to
    // the hiring day (Monday 30/12 in place of Sunday 29/12).
    const Caso casi[] = {
        // Wednesday 1 January 2025: Sunday 29/12 to Saturday 4/1, three days before.
        {"taken over on a Wednesday", QDate(2025, 1, 1), QDate(2018, 6, 1), QDate(2024, 12, 29), QDate(2025, 1, 4),
         QDate(2024, 12, 29), QDate(2024, 12, 31)},
        {"first managed month given mid-month", QDate(2025, 1, 15), QDate(2018, 6, 1), QDate(2024, 12, 29),
         QDate(2025, 1, 4), QDate(2024, 12, 29), QDate(2024, 12, 31)},
        {"hired on the Monday before", QDate(2025, 1, 1), QDate(2024, 12, 30), QDate(2024, 12, 29), QDate(2025, 1, 4),
         QDate(2024, 12, 30), QDate(2024, 12, 31)},
        // Saturday 1 March 2025: the whole week but its Saturday lies before.
        {"taken over on a Saturday", QDate(2025, 3, 1), QDate(2023, 5, 2), QDate(2025, 2, 23), QDate(2025, 3, 1),
         QDate(2025, 2, 23), QDate(2025, 2, 28)},
        {"taken over on a Sunday", QDate(2025, 6, 1), QDate(2020, 1, 1), nessuna, nessuna, nessuna, nessuna},
        {"new hire on the 1st", QDate(2025, 1, 1), QDate(2025, 1, 1), nessuna, nessuna, nessuna, nessuna},
        {"hired later in the month", QDate(2025, 1, 1), QDate(2025, 1, 20), nessuna, nessuna, nessuna, nessuna},
        {"no first managed month", DataNulla(), QDate(2020, 1, 1), nessuna, nessuna, nessuna, nessuna},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const SKVTSettimanaPresaInCarico s = KVTSettimanaPresaInCarico(c.dataIni, c.dataAss);
        EXPECT_EQ(s.Presente(), c.domenica.isValid());
        EXPECT_EQ(s.Domenica, c.domenica);
        EXPECT_EQ(s.Sabato, c.sabato);
        EXPECT_EQ(s.PrimaDal, c.primaDal);
        EXPECT_EQ(s.PrimaAl, c.primaAl);
        // The take-over day is the 1st of DataIni's month, so 15/01/2025 gives 01/01/2025; when
        // there is no week it is an invalid date.
        EXPECT_EQ(s.PresaInCarico, c.domenica.isValid() ? QDate(c.dataIni.year(), c.dataIni.month(), 1) : nessuna);
        if (!s.Presente())
        {
            EXPECT_EQ(KVTTestoSettimanaPresaInCarico(s), QString());
        }
    }
}

TEST(TKVTPresaInCarico, LineSaysWhichDaysWereCounted)
{
    // This is the week 29/12/2024 to 04/01/2025; each step below changes the flags of this same
    // value and reads the line again.
    SKVTSettimanaPresaInCarico s = KVTSettimanaPresaInCarico(QDate(2025, 1, 1), QDate(2018, 6, 1));
    // The contributions counted the days before from the timetable: 30 and 31 December, 4,25 each.
    s.OreRegistrate = true;
    s.OrePrima = 8.5;
    EXPECT_EQ(KVTTestoSettimanaPresaInCarico(s),
              QStringLiteral("Settimana dal 29/12/2024 al 04/01/2025 contata per intero (giorni dal 29/12/2024 al "
                             "31/12/2024 prima della presa in carico: 8,5 ore dall'orario di lavoro)"));
    // OreDalloStorico changes only where the hours come from: OreRegistrate is still set, so the
    // week is still counted in full, now with the 12 hours of the contract's history.
    s.OreDalloStorico = true;
    s.OrePrima = 12;
    EXPECT_EQ(KVTTestoSettimanaPresaInCarico(s),
              QStringLiteral("Settimana dal 29/12/2024 al 04/01/2025 contata per intero (giorni dal 29/12/2024 al "
                             "31/12/2024 prima della presa in carico: 12 ore indicate nello storico del contratto)"));
    // With OreRegistrate cleared, the week counts from the take-over day even though
    // OreDalloStorico is still set; GiaDenunciati then decides only the words in brackets.
    s.OreRegistrate = false;
    s.GiaDenunciati = true;
    EXPECT_EQ(KVTTestoSettimanaPresaInCarico(s),
              QStringLiteral("Settimana dal 29/12/2024 al 04/01/2025 contata dal 01/01/2025, giorno della presa in "
                             "carico (giorni dal 29/12/2024 al 31/12/2024 già denunciati all'INPS)"));
    s.GiaDenunciati = false;
    EXPECT_EQ(KVTTestoSettimanaPresaInCarico(s),
              QStringLiteral("Settimana dal 29/12/2024 al 04/01/2025 contata dal 01/01/2025, giorno della presa in "
                             "carico (nessuna ora contata nei giorni dal 29/12/2024 al 31/12/2024)"));

    // Monday 1 September 2025: one day before, Sunday 31 August.
    SKVTSettimanaPresaInCarico lunedi = KVTSettimanaPresaInCarico(QDate(2025, 9, 1), QDate(2019, 3, 4));
    lunedi.GiaDenunciati = true;
    // With a single day before the take-over, the line names it in the singular, "giorno
    // 31/08/2025", where several days read "giorni dal … al …".
    EXPECT_EQ(KVTTestoSettimanaPresaInCarico(lunedi),
              QStringLiteral("Settimana dal 31/08/2025 al 06/09/2025 contata dal 01/09/2025, giorno della presa in "
                             "carico (giorno 31/08/2025 già denunciato all'INPS)"));
    // OreRegistrate takes precedence over GiaDenunciati, which is still set: the week is counted
    // in full, and with OrePrima left at 0 the line says the timetable has no hours.
    lunedi.OreRegistrate = true; // the timetable has no hours on Sundays
    EXPECT_EQ(KVTTestoSettimanaPresaInCarico(lunedi),
              QStringLiteral("Settimana dal 31/08/2025 al 06/09/2025 contata per intero (giorno 31/08/2025 prima "
                             "della presa in carico: nessuna ora nell'orario di lavoro)"));
    lunedi.OreRegistrate = false;
    lunedi.GiaDenunciati = false;
    EXPECT_EQ(KVTTestoSettimanaPresaInCarico(lunedi),
              QStringLiteral("Settimana dal 31/08/2025 al 06/09/2025 contata dal 01/09/2025, giorno della presa in "
                             "carico (nessuna ora contata nel giorno 31/08/2025)"));
}
