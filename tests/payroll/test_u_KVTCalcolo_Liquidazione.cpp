#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "u_KVTImporti.h"
#include "U_kvtcalcolo_liquidazione_tfr.h"
#include "U_kvtmovimentiforzature.h"
#include "u_KVTRivalutazioneTFR.h"

#include <iterator>
#include <optional>

// The dismissal month's settlement: holidays paid out, the notice indemnity, the TFR paid with its
// revaluation and advances, opening balances of a contract taken over.
// The rates, the contracts and how figures are compared: kvt_test_calcolo.h.

using namespace kvt_calcolo;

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
// 4.34 days (March, 10 days, accrues nothing). The day is not just (PagaMen + board) / 26.
//  * Live-in (1003.99, board 171.60), superminimum 80.00: (1003.99 + 80 + 171.60) / 26 =
//    48.292692 (not 45.215: the superminimum's 4.34 x 80 / 26 = 13.35 is paid).
//  * Live-in, two seniority increments of 4 % (80.3192): (1003.99 + 80.3192 + 171.60) / 26 =
//    48.304585.
//  * Live-in level DS (1405.58), function allowance 197.95: (1405.58 + 197.95 + 171.60) / 26 =
//    68.274231 (not 60.660769, without the allowance).
//  * Hourly, livello CB 6.68, Monday, Wednesday, Friday 4 hours, superminimum 0.50 an hour: a
//    taken day pays PagaMen / 26 with the superminimum of 4.33 x 12 hours / 26: (6.68 x 4.33 x 12
//    + 0.50 x 4.33 x 12) / 26 = (347.0928 + 25.98) / 26 = 14.348954 (not 13.349723, without it).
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

// The notice indemnity (INDPRE) is the pay of the notice period: a day of it is worth a holiday
// day paid out, a 26th of the monthly pay, superminimum, seniority increments, function allowance
// and board; with hourly pay the average day's hours (4.33 x weekly hours / 26) at the hourly pay
// with superminimum and increments; not PagaMen / 26 alone. Dismissed on Monday 31 March 2025,
// the notice days forced on the page.
//  * Live-in BS, superminimum 50: (1003.99 + 50 + 171.60) / 26 = 47.138077; 8 days 377.10 (not
//    8 x 38.615 = 308.92).
//  * Live-in BS, one seniority increment of 4 % (40.1596): (1003.99 + 40.1596 + 171.60) / 26 =
//    46.759600; 8 days 374.08.
//  * Live-in DS, function allowance 197.95: (1405.58 + 197.95 + 171.60) / 26 = 68.274231; 8 days
//    546.19 (not 8 x 54.06 = 432.49).
//  * Hourly CB 6.68, Monday, Wednesday, Friday 4 hours, superminimum 0.50 an hour: (6.68 + 0.50) x
//    4.33 x 12 / 26 = 14.348954; 4 days 57.40 (not 4 x 13.349723 = 53.40).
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

namespace
{
/// Four ends of a live-in CS relationship in September 2025: two in which no notice is owed (in the
/// trial period, a fixed term on its term) and two in which it is.
struct FineRapporto
{
    const char* nome;
    QDate assunzione;
    QDate licenziamento;
    QDate termine; // of a fixed-term contract
};
const FineRapporto kFiniRapporto[] = {
    {"hired Monday 1 September, dismissed Friday 5", QDate(2025, 9, 1), QDate(2025, 9, 5), QDate()},
    {"hired 1 October 2024, dismissed Friday 5 September", QDate(2024, 10, 1), QDate(2025, 9, 5), QDate()},
    {"fixed term ended on its term", QDate(2024, 10, 1), QDate(2025, 9, 30), QDate(2025, 9, 30)},
    {"fixed term ended before its term", QDate(2024, 10, 1), QDate(2025, 9, 26), QDate(2025, 9, 30)},
};

/// The contract of an end, registered with September issued.
SKVTDatiContratto ContrattoDellaFine(const FineRapporto& fine)
{
    SKVTDatiContratto base = NelMese(Badante(), QDate(2025, 9, 1), fine.assunzione, fine.licenziamento);
    base.Livello_Cod = QStringLiteral("ACS");
    if (fine.termine.isValid())
    {
        base.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
        base.DataFineContratto = fine.termine;
    }
    const SKVTDatiContratto c = Registra(base);
    EmettiMese(c, 9, 2025);
    return c;
}
} // namespace

// No notice in the trial period nor at a fixed term: either party may end the relationship at any
// moment in the trial (30 days of actual work for a live-in worker), and a fixed-term contract ends
// at its term. The notice indemnity typed in the dismissal month (15 days) is then not paid; past
// the trial, and before a fixed term, it is: 15 x (1137.86 + 171.60) / 26 = 755.46. Live-in CS.
TEST_P(TKVTCalcoloTest, NoNoticeIndemnityInTheTrialPeriodNorAtAFixedTerm)
{
    const bool pagata[] = {false, true, false, true};
    for (size_t i = 0; i < std::size(kFiniRapporto); ++i)
    {
        const FineRapporto& fine = kFiniRapporto[i];
        SCOPED_TRACE(fine.nome);
        const SKVTDatiContratto c = ContrattoDellaFine(fine);
        const QString n = c.NumContratto;
        Aggiungi(c, fine.licenziamento, QStringLiteral("INDPRE"), 0);
        Forza(n, QStringLiteral("INDPRE"), 9, 2025, 15);
        Elabora(c, 9, 2025);

        const QList<Riga> preavviso = Voci(n, 9, 2025, QStringLiteral("INDPRE"));
        ASSERT_EQ(preavviso.size(), pagata[i] ? 1 : 0);
        if (pagata[i])
        {
            EXPECT_NEAR(preavviso.first().Competenze, 755.46, kCent);
        }
    }
}

// The notice indemnity typed on the last day worked, its days forced in the month's box, is paid on
// top of that day: the day stays in the monthly pay and its hours in the contributions. Live-in BS,
// 54 hours a week, hired 1 October 2024, dismissed on Friday 21 November 2025 after working 3 - 21
// November: the month pays the same ORD days and charges the same hours with the row as without,
// and INDPRE 15 days (less than five years at 25 hours or more a week). A day of the notice once
// took one day from the monthly pay (ORD 16 for 17) and added its 9 hours to the contributions.
TEST_P(TKVTCalcoloTest, ANoticeIndemnityTypedOnADayWorkedTakesNothingFromIt)
{
    struct Mese
    {
        double ord, ore, cassa, indpre;
    };
    Mese mesi[2];
    for (const bool preavviso : {false, true})
    {
        SCOPED_TRACE(preavviso ? "with the notice indemnity" : "without it");
        SKVTDatiContratto base = Badante();
        base.DataLic = QDate(2025, 11, 21);
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        EmettiMese(c, 11, 2025);
        if (preavviso)
        {
            Aggiungi(c, QDate(2025, 11, 21), QStringLiteral("INDPRE"), 0);
            Forza(n, QStringLiteral("INDPRE"), 11, 2025, 15);
        }
        Elabora(c, 11, 2025);
        mesi[preavviso] = {Voce(n, 11, 2025, QStringLiteral("ORD")).Riferimento,
                           Voce(n, 11, 2025, QStringLiteral("_CONTRIBUTI")).Riferimento,
                           Voce(n, 11, 2025, QStringLiteral("_CASSAMAL")).Riferimento,
                           preavviso ? Voce(n, 11, 2025, QStringLiteral("INDPRE")).Riferimento : 0};
    }
    EXPECT_DOUBLE_EQ(mesi[1].ord, mesi[0].ord);
    EXPECT_DOUBLE_EQ(mesi[1].ore, mesi[0].ore);
    EXPECT_DOUBLE_EQ(mesi[1].cassa, mesi[0].cassa);
    EXPECT_DOUBLE_EQ(mesi[0].ord, 17);
    // The 17 days worked and Saturday 1 November, All Saints, paid: 18 x 9 hours.
    EXPECT_DOUBLE_EQ(mesi[0].ore, 18 * 9);
    EXPECT_DOUBLE_EQ(mesi[1].indpre, 15);
}

// Notice days a clerk marks in the grid as INDPRE in place of ORD on the working days of the notice
// are days of notice: each is paid once, as INDPRE at a holiday day (a 26th of the month's pay),
// and bears its timetable hours once; a day worked keeps its ORD. Live-in CS 2025 (1137.86, board
// 171.60), superminimum 100.00, Monday to Saturday 9 hours, hired 1 October 2024, worked 1 - 10
// September 2025, notice days 11 - 25 September, the end on Thursday 25 September. The month
// counts the 22 days of 1 - 25 September that are not Sundays: 9 of work, 13 of notice.
//  * ORD 9 x 1137.86 / 26 = 9 x 43.7638 = 393.8742 -> 393,87 (the days of notice are no ORD: not
//    ORD 22);
//  * superminimum of the days worked 9 x 100 / 26 = 34.615 -> 34,62 (not 22 days' 84,62);
//  * INDPRE 13 x (1137.86 + 100 + 171.60) / 26 = 13 x 54.2100 = 704.73: 13 x 50.3638 = 654.73 of
//    the month and board and 13 x 100 / 26 = 50.00 of the superminimum, which the notice pays once
//    (not 754,73, the superminimum of the days it replaces paid again);
//  * hours: 22 days x 9 = 198, each day once (weeks to Saturday 6, 13, 20 September and Monday 22 -
//    Thursday 25): 54 + 54 + 54 + 36.
TEST_P(TKVTCalcoloTest, NoticeDaysMarkedInPlaceOfTheDaysWorkAreEachPaidOnce)
{
    SKVTDatiContratto base = NelMese(Badante(), QDate(2025, 9, 1), QDate(2024, 10, 1), QDate(2025, 9, 25));
    base.Livello_Cod = QStringLiteral("ACS");
    base.Superminimo = 100;
    const SKVTDatiContratto c = Registra(base);
    const QString n = c.NumContratto;
    EmettiMese(c, 9, 2025);
    for (QDate giorno(2025, 9, 11); giorno <= QDate(2025, 9, 25); giorno = giorno.addDays(1))
        if (giorno.dayOfWeek() != Qt::Sunday)
            Sostituisci(c, giorno, QStringLiteral("INDPRE"));
    Elabora(c, 9, 2025);

    const Riga ord = Voce(n, 9, 2025, QStringLiteral("ORD"));
    EXPECT_DOUBLE_EQ(ord.Riferimento, 9);
    EXPECT_DOUBLE_EQ(ord.Competenze, 393.87);
    EXPECT_DOUBLE_EQ(Voce(n, 9, 2025, QStringLiteral("_SUPERMINIMO")).Competenze, 34.62);
    const Riga preavviso = Voce(n, 9, 2025, QStringLiteral("INDPRE"));
    EXPECT_EQ(preavviso.UM, QStringLiteral("GG"));
    EXPECT_DOUBLE_EQ(preavviso.Riferimento, 13);
    EXPECT_DOUBLE_EQ(preavviso.ImportoBase, KVTPrezzoMostrato((1137.86 + 100 + kVittoAlloggio2025) / 26));
    EXPECT_DOUBLE_EQ(preavviso.Competenze, 704.73);
    EXPECT_DOUBLE_EQ(Voce(n, 9, 2025, QStringLiteral("_CONTRIBUTI")).Riferimento, 198);
    EXPECT_DOUBLE_EQ(Voce(n, 9, 2025, QStringLiteral("_CASSAMAL")).Riferimento, 198);
}

// The notice indemnity is not typed where the end of the relationship owes no notice, with the
// papers' reason; past the trial, and before a fixed term, it is. Live-in CS.
TEST_P(TKVTCalcoloTest, ANoticeIndemnityIsRefusedWhereNoNoticeIsOwed)
{
    const QString rifiuti[] = {
        QStringLiteral("L'indennità sostitutiva del preavviso non è dovuta: il rapporto cessa durante il periodo di "
                       "prova. Il movimento non è stato registrato."),
        {},
        QStringLiteral("L'indennità sostitutiva del preavviso non è dovuta: il contratto a tempo determinato cessa "
                       "alla scadenza del termine. Il movimento non è stato registrato."),
        {},
    };
    for (size_t i = 0; i < std::size(kFiniRapporto); ++i)
    {
        const FineRapporto& fine = kFiniRapporto[i];
        const QString& rifiuto = rifiuti[i];
        SCOPED_TRACE(fine.nome);
        const SKVTDatiContratto c = ContrattoDellaFine(fine);
        TKVTMovimenti mov;
        EXPECT_EQ(
            mov.OperazioniManuali(Wizard(c, 2, QStringLiteral("INDPRE"), fine.licenziamento, fine.licenziamento, 0)),
            rifiuto.isEmpty());
        EXPECT_EQ(mov.Rifiuto(), rifiuto);
        EXPECT_EQ(TKVTMovimenti().SommaQuantita(c.NumContratto, QStringLiteral("INDPRE"), fine.licenziamento,
                                                fine.licenziamento, false, true) > 0,
                  rifiuto.isEmpty());
    }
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
// + 4.370632 = 16.544092 (not 16.85628, as if the advance were still in the fund).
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

// TFR over three years: taken over on 1 January 2024 with 2000.00 accrued up to 2023, paid 1300.00
// a month (Monday to Friday, no board), 500.00 advanced in September 2024, dismissed on Friday 20
// June 2025. A month accrues (1300 + 1300 / 12) x 2 / 27 = 104.320988; a month with a holiday on
// a Saturday or Sunday pays 27 days and accrues (1350 + 108.333333) x 2 / 27 = 108.024691 (6
// January, 2 June and 8 December 2024); June 2025 counts 17 days: (850 + 108.333333) x 2 / 27 =
// 70.987654. 2024 accrues 9 x 104.320988 + 3 x 108.024691 = 1262.962963; 2025 5 x 104.320988 +
// 70.987654 = 592.592593. Revaluation: the 2000.00 of 2023 whole up to the advance, by the
// coefficient of September 2024 (1.818860 %) = 36.3772, and the 1500.00 left after it from
// September to December (2.320017 % - 1.818860 %) = 7.517355: 43.894555 (not 2000 x 2.320017 % =
// 46.400340, as if the advance were still in the fund); then the fund carried into 2025, 2000 +
// 43.894555 + 1262.962963 - 500 = 2806.857518, by the coefficient of June 2025, the month of the
// termination (1.436356 %, computed from the June index 121.3 against December 2024, 120.2) =
// 40.316466; total 84.211021 (not 86.752798), booked once in June.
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
//    27.47712 (not 28.72712, as if the advance were still in the fund);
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
                                     "nuovo il mese (elaborato dalla finestra dei cedolini, il TFR si può liquidare "
                                     "in via provvisoria con il coefficiente di febbraio 2026 (0,862716 %))")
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

// The coefficient of the month of a termination is published by ISTAT in the month after it (art.
// 2120 c.c., c. 4 and 5: 1,5 % a year fixed plus 75 % of the rise of the FOI index over the
// December before, for a fraction of a year the index of the month of termination). Taken over on
// the 1st of the dismissal month with 1500.00 of TFR accrued up to 2025, dismissed on the 20th:
//  * March 2026, coefficient not published yet (the table ends with February, 0.862716 %): refused,
//    naming what a provisional settlement would take; allowed, settled with February's:
//    1500 x 0.862716 % = 12.94074, 12,94, and marked provisional; once March's is entered (0.99 %,
//    for the test) the month computed again is final: 1500 x 0.99 % = 14.85;
//  * January 2026 with no coefficient of 2026 published: the fixed part alone, 1.5 x 1 / 12 =
//    0.125 %: 1500 x 0.125 % = 1.875, 1,88;
//  * February 2026 missing while March is entered: a gap of the table, never replaced, refused as
//    before even when a provisional settlement is allowed.
TEST_P(TKVTCalcoloTest, ADismissalMayBeSettledProvisionallyWhileItsCoefficientIsAwaited)
{
    struct Caso
    {
        const char* nome;
        int mese;
        QList<int> tolti;     // months of 2026 taken out of the table
        QList<int> aggiunti;  // months of 2026 entered (1.2 % each, for the test)
        std::optional<SKVTCoefficienteProvvisorio> attesa;
        double rivalutazione; // settled provisionally
        const char* testo;
    };
    const Caso casi[] = {
        {"March awaited", 3, {}, {}, SKVTCoefficienteProvvisorio{2026, 3, 2026, 2, 0.862716}, 1500 * 0.862716 / 100,
         "TFR liquidato in via provvisoria: rivalutazione calcolata con il coefficiente di febbraio 2026 (0,862716 %) "
         "in attesa del coefficiente di marzo 2026, da rielaborare quando sarà pubblicato"},
        {"January awaited, none of the year", 1, {1, 2}, {}, SKVTCoefficienteProvvisorio{2026, 1, 2026, 0, 0.125},
         1500 * 0.125 / 100,
         "TFR liquidato in via provvisoria: rivalutazione calcolata con la sola parte fissa dell'1,5 % annuo "
         "(0,125000 %), non essendo pubblicato alcun coefficiente del 2026 in attesa del coefficiente di gennaio "
         "2026, da rielaborare quando sarà pubblicato"},
        {"February a gap", 2, {2}, {3}, std::nullopt, 0, ""},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        // The table of 2026 as shipped, January and February.
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_RivalutazioneTFR WHERE Anno = 2026"), 1);
        TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_RivalutazioneTFR (Anno, Mese, IndiceFOI, BaseFOI, "
                                            "Coefficiente, Stato, Fonte) VALUES (2026, 1, 100.4, 2025, 0.363025, "
                                            "'letto', 'prova'), (2026, 2, NULL, NULL, 0.862716, 'letto', 'prova')"),
                             1);
        for (int m : caso.tolti)
            TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_RivalutazioneTFR WHERE Anno = 2026 AND Mese = ?"), 1,
                                 {m});
        for (int m : caso.aggiunti)
            ASSERT_TRUE(TKVTRivalutazioneTFR().Aggiungi(2026, m, 1.2, std::nullopt));
        SKVTDatiContratto base = Badante();
        base.DataAss = QDate(2023, 5, 2);
        base.DataIni = QDate(2026, caso.mese, 1);
        base.DataLic = QDate(2026, caso.mese, 20);
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        TKVTDatiStorici storico = Storico(c, QDate(2026, caso.mese, 1));
        storico.Dati.TFRMaturatoAnnoPrecedente = 1500;
        ASSERT_TRUE(storico.Salva());
        EmettiMese(c, caso.mese, 2026);
        const QStringList prima = Stato(n);
        {
            // Refused, what it waits for kept; allowed, settled provisionally.
            TKVTLiquidazioneTFRProvvisoria provvisoria;
            EXPECT_FALSE(TKVTCalcolo::ElaboraMese(c, caso.mese, 2026));
            EXPECT_EQ(Stato(n), prima);
            EXPECT_EQ(provvisoria.Attesa(), caso.attesa);
            provvisoria.Consenti();
            QString errore;
            EXPECT_EQ(TKVTCalcolo::ElaboraMese(c, caso.mese, 2026, &errore), caso.attesa.has_value())
                << errore.toStdString();
        }
        if (!caso.attesa)
        {
            EXPECT_EQ(Stato(n), prima);
            EXPECT_TRUE(TKVTLiquidazioneTFRProvvisoria::Carica(n, caso.mese, 2026).isEmpty());
            continue;
        }
        EXPECT_DOUBLE_EQ(Voce(n, caso.mese, 2026, QStringLiteral("RIVTFR")).Competenze,
                         KVTImportoMostrato(caso.rivalutazione));
        const QList<SKVTCoefficienteProvvisorio> provvisori = TKVTLiquidazioneTFRProvvisoria::Carica(n, caso.mese, 2026);
        EXPECT_EQ(provvisori, QList<SKVTCoefficienteProvvisorio>{*caso.attesa});
        EXPECT_EQ(TKVTLiquidazioneTFRProvvisoria::Testo(provvisori), QString::fromUtf8(caso.testo));
        // Computed again with the coefficient entered: final, the mark gone.
        ASSERT_TRUE(TKVTRivalutazioneTFR().Aggiungi(2026, caso.mese, 0.99, std::nullopt));
        Elabora(c, caso.mese, 2026);
        EXPECT_DOUBLE_EQ(Voce(n, caso.mese, 2026, QStringLiteral("RIVTFR")).Competenze,
                         KVTImportoMostrato(1500 * 0.99 / 100));
        EXPECT_TRUE(TKVTLiquidazioneTFRProvvisoria::Carica(n, caso.mese, 2026).isEmpty());
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_TFRProvvisorio WHERE Contratto_Num = ?"), {n});
        db.First();
        EXPECT_EQ(db.Fields(0).AsInteger(), 0);
    }
    EXPECT_DOUBLE_EQ(KVTImportoMostrato(1500 * 0.862716 / 100), 12.94);
    EXPECT_DOUBLE_EQ(KVTImportoMostrato(1500 * 0.125 / 100), 1.88);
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

KVT_SU_ENTRAMBI(TKVTCalcoloTest);
