#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "u_KVTImporti.h"

// How the rows of a day count: a day booked twice, day codes under hourly pay, a festivity inside
// unpaid leave, a whole rest day worked.
// The rates, the contracts and how figures are compared: kvt_test_calcolo.h.

using namespace kvt_calcolo;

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
//      1010.59, and 270 hours (not the day paid twice and 279 hours charged);
//    - ORD + MAL: 25 days paid and the unpaid sick day, 965.375; 270 - 9 = 261 hours;
//    - ORD lowered to 7 hours + 2 hours ASS: the day's ORD is brought back to its 9 hours, the
//      absence taken off once: 1003.99 - 2 x 4.293859 = 995.40, 270 - 2 = 268 hours (not 266);
//    - ASS alone (the day's ORD removed, 2 hours of absence): the same, 995.40 and 268 (not 261);
//    - ORD + FER zeroed (holidays paid and not taken): they stand together, 26 days and the day
//      of holiday paid on top, 1003.99 + 45.215 = 1049.205, 270 hours.
//  * Hourly, table C level B 6.68 an hour, Monday, Wednesday and Friday 4 hours: 13 days, 52
//    hours, 347.36, 60 contribution hours (12 a week). A day type counts the days typed (there is
//    no monthly pay to share out), a day of 6.68 x 4.33 x 12 / 26 = 13.349723.
//    - ORD + FER: 48 hours and 1 day, 320.64 + 13.349723 = 333.989723; 60 hours (the day's 4
//      hours are not paid besides the holiday, nor 64 hours charged; the holiday is 1 day, not
//      the 26 / 13 = 2 days a share of the month would make it, 347.339446);
//    - ORD + MAL: 48 hours, 320.64; 56 hours;
//    - ORD lowered to 2 hours + 2 hours ASS: the lowering is the absence, ORD back to 4 hours:
//      52 x 6.68 - 2 x 6.68 = 334.00, 58 hours (docked once: not 320.64 and 56 hours);
//    - ASS alone (ORD removed, 2 hours of absence): the day pays nothing, never less: ORD 2 hours
//      less 2 hours of absence, 50 x 6.68 - 13.36 = 320.64, 56 hours (docked once: not 307.28, 54);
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

// A festivity inside unpaid leave is not paid: the relationship is suspended without pay, so the
// festivity adds neither pay nor INPS and sickness-fund hours (its row is kept present without
// hours, as a festivity off the timetable is). August 2025, Friday 15 the festivity.
//  * Live-in CS, every working day unpaid leave (PNR): FES 0 (not a day of 1137.86 / 26 = 43.76),
//    no contribution hours (not the festivity's 9).
//  * Hourly CB, Monday to Friday 4 hours, every working day PNR: FES 0 (not a day of 6.68 x 4.33 x
//    20 / 26 = 22.25), no contribution hours (not the festivity's 4).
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

// Under hourly pay there is no monthly pay to share out: a day code counts the days typed, at the
// program's day rate (PagaMen / 26 x the type's multiplier). Hourly CB (6.68), Monday to Friday 5
// hours (25 a week, PagaMen 6.68 x 4.33 x 25 = 723.11, a day 27.8119), June 2025 (Monday 2 a
// festivity): 3 days of the code (Tuesday 3 to Thursday 5), 7 of INAIL (Monday 9 to Tuesday 17)
// and 10 of ORD hours. The 3 days typed are 3 days, not a share of the month's 25 days (which
// would stretch them to 4): INF pays 3 x 27.8119 = 83.44, not 4 x 27.8119 = 111.25. Holidays
// likewise: 3 days at (PagaMen + board) / 26.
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

KVT_SU_ENTRAMBI(TKVTCalcoloTest);
