#include "kvt_test_movimenti.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTMovimenti.h"
#include "u_KVTMovimentiElenco.h"
#include "u_KVTParametri.h"

#include <QSet>
#include <algorithm>

// December 2024: Sundays 1, 8, 15, 22, 29 (the rest day); Sunday 8, Wednesday 25 and Thursday 26
// are holidays. The live-in contract works Monday to Saturday with its patron saint on Saturday
// 7; the hourly one Monday, Wednesday and Friday with its patron saint on Wednesday 4.

namespace
{
const QString kNum = QStringLiteral("00001");

/// The month's rows written as a payslip month is: the hidden monthly values and the timetable's
/// days (ORD, holidays as FES).
void ScriviMese(const SKVTDatiContratto& c, int mese, int anno)
{
    TKVTMovimenti mov;
    const QDate primo(anno, mese, 1);
    ASSERT_TRUE(mov.OperazioniAutomatiche(Wizard(c, 2, QStringLiteral("ORD"), primo, primo.addMonths(1).addDays(-1))));
    const SKVTIstruzioneSQL valori = mov.InserisciValoriMensili(c, mese, anno);
    ASSERT_TRUE(TKVTDatabase().Query(valori.Testo, 1, valori.Parametri));
}

const SKVTMovimentoTotale& Totale(const TKVTMovimentiElenco& e, const char* codice)
{
    static const SKVTMovimentoTotale nessuno = InizializzaMovimentoTotale();
    for (const SKVTMovimentoTotale& t : e.Totali.Elementi)
        if (t.MovimentiTipi_Codice == QLatin1String(codice))
            return t;
    return nessuno;
}

QStringList Codici(const TKVTMovimentiElenco& e)
{
    QStringList c;
    for (const SKVTMovimentoTotale& t : e.Totali.Elementi)
        c.append(t.MovimentiTipi_Codice);
    return c;
}

void Forza(const char* codice, int mese, int anno, double quantita, double percentuale = 0)
{
    ::Forza(kNum, QString::fromLatin1(codice), mese, anno, quantita, percentuale);
}

/// Replaces the day's ORD row with a row of another type (the day's minutes), zeroed or not.
void Sostituisci(const SKVTDatiContratto& c, const QDate& giorno, const char* codice, bool azzerato = false)
{
    SKVTWizardMovimenti w = Wizard(c, 1, QStringLiteral("ORD"), giorno, giorno);
    w.MovimentiTipi_CodiceNuovo = QString::fromLatin1(codice);
    w.Azzerato = azzerato;
    ASSERT_TRUE(TKVTMovimenti().OperazioniAutomatiche(w));
}
} // namespace

class TKVTMovimentiElencoTest : public KVTTestAmministratore
{
};

TEST_P(TKVTMovimentiElencoTest, LiveInMonthlyContract)
{
    SKVTDatiContratto c = Convivente();
    c.Pasti = 52;
    c.Pernott = 26;
    c.PagaMen = 1000;
    c.Superminimo = 50;
    c.ScattiAutomatici = false;
    c.ValoreScatti = 20;
    ScriviMese(c, 12, 2024);
    TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_Cedolini (Data, Contratti_Num, Stato, GGLavMese) VALUES (?, ?, "
                                        "'CONSOLIDATO', 26)"),
                         1, {QDate(2024, 12, 1), kNum});
    Forza("FES", 12, 2024, 2);
    Forza("MAL100", 12, 2024, 5); // a forcing of a type without rows in the month

    TKVTMovimentiElenco e;
    e.Carica(c, 12, 2024);
    EXPECT_EQ(e.NumContratto(), kNum);
    EXPECT_EQ(e.Mese(), 12);
    EXPECT_EQ(e.Anno(), 2024);
    EXPECT_DOUBLE_EQ(e.ValorePasto, TKVTParametri().Valore(QStringLiteral("PASTO"), QDate(2024, 12, 1)));
    EXPECT_GT(e.ValorePasto, 0);
    EXPECT_DOUBLE_EQ(e.ValorePernottamento,
                     TKVTParametri().Valore(QStringLiteral("PERNOTTAMENTO"), QDate(2024, 12, 1)));
    EXPECT_DOUBLE_EQ(e.GiorniLavorativi, 26);
    EXPECT_DOUBLE_EQ(e.ValoreScattiMese, 20);
    EXPECT_EQ(e.DatiCedolino.Stato, QStringLiteral("CONSOLIDATO"));
    EXPECT_EQ(e.DatiCedolino.Data, QDate(2024, 12, 1));
    // The catalogue's 38 types, the three lines of deductions a month's pay cannot bear and the
    // withheld indemnity of a resigning worker's notice not worked.
    EXPECT_EQ(e.TipiMovimento.NumeroElementi, 42);

    // The hidden monthly values come first, then the days in order.
    EXPECT_EQ(Codici(e), (QStringList{"_PASTI", "_PERNOTT", "_PREMIOUT", "TFR", "TREDICESIMA", "ORD", "FES"}));
    EXPECT_EQ(e.Movimenti.NumeroElementi, 5 + 23 + 4);
    EXPECT_EQ(e.Movimenti.Elementi.first().Speciale, 1);
    EXPECT_EQ(e.Movimenti.Elementi[5].Data, QDate(2024, 12, 2));

    // 23 worked days share the 26 days less the three holidays on timetable days (Saturday 7,
    // 25, 26; Sunday 8 is not one); the four holidays are paid one day each.
    const SKVTMovimentoTotale& ord = Totale(e, "ORD");
    EXPECT_EQ(ord.NumeroMovimenti, 23);
    EXPECT_DOUBLE_EQ(ord.Quantita, 23 * 480);
    EXPECT_DOUBLE_EQ(ord.QuantitaUnita, 23);
    EXPECT_DOUBLE_EQ(ord.QuantitaCalcolata, 23);
    EXPECT_DOUBLE_EQ(ord.QuantitaUtile, 23);
    EXPECT_EQ(ord.UnitaMisura, QStringLiteral("GG"));
    EXPECT_EQ(ord.CodiceUnitaMisura, 2);
    EXPECT_DOUBLE_EQ(ord.BaseMensile, 1070);
    EXPECT_EQ(ord.Speciale, 0);

    // The forced holidays: paid 2, useful quantity still 4.
    const SKVTMovimentoTotale& fes = Totale(e, "FES");
    EXPECT_DOUBLE_EQ(fes.QuantitaCalcolata, 4);
    EXPECT_DOUBLE_EQ(fes.QuantitaUtile, 2);
    EXPECT_EQ(fes.Forzato, 1);
    EXPECT_EQ(ord.Forzato, 0);
    EXPECT_EQ(Totale(e, "MAL100").MovimentiTipi_Codice, QString());

    // Meals and nights come from the contract.
    EXPECT_DOUBLE_EQ(Totale(e, "_PASTI").QuantitaUtile, 52);
    EXPECT_DOUBLE_EQ(Totale(e, "_PERNOTT").QuantitaCalcolata, 26);
    EXPECT_EQ(Totale(e, "TFR").Speciale, 1);
    EXPECT_EQ(Totale(e, "TFR").UnitaMisura, QString());
    EXPECT_EQ(Totale(e, "TFR").CodiceUnitaMisura, 4);

    // A month without rows has no totals; the rest is loaded.
    e.Carica(c, 11, 2024);
    EXPECT_EQ(e.Totali.NumeroElementi, 0);
    EXPECT_EQ(e.Movimenti.NumeroElementi, 0);
    EXPECT_DOUBLE_EQ(e.GiorniLavorativi, 26);
    EXPECT_EQ(e.DatiCedolino, InizializzaCedolino());
}

TEST_P(TKVTMovimentiElencoTest, HourlyContract)
{
    const SKVTDatiContratto c = AOre();
    ScriviMese(c, 12, 2024);
    Sostituisci(c, QDate(2024, 12, 13), "MAL100");
    TKVTMovimenti().Salva(Movimento(kNum, QDate(2024, 12, 9), QStringLiteral("STR25"), 90), false);

    TKVTMovimentiElenco e;
    e.Carica(c, 12, 2024);
    EXPECT_DOUBLE_EQ(e.GiorniLavorativi, 13); // three weekdays

    // Hours stay hours: 10 days of 3 hours, 90 minutes of overtime.
    const SKVTMovimentoTotale& ord = Totale(e, "ORD");
    EXPECT_DOUBLE_EQ(ord.QuantitaUnita, 30);
    EXPECT_DOUBLE_EQ(ord.QuantitaCalcolata, 30);
    EXPECT_DOUBLE_EQ(ord.QuantitaUtile, 30);
    EXPECT_EQ(ord.UnitaMisura, QStringLiteral("ORE"));
    EXPECT_DOUBLE_EQ(Totale(e, "STR25").QuantitaUtile, 1.5);

    // Holidays: the patron saint's day and Christmas on timetable days, Sunday 8 and
    // Thursday 26 without a schedule.
    const SKVTMovimentoTotale& fes = Totale(e, "FES");
    EXPECT_EQ(fes.NumeroMovimenti, 4);
    EXPECT_DOUBLE_EQ(fes.QuantitaUtile, 4);
    EXPECT_EQ(fes.UnitaMisura, QStringLiteral("GG"));

    // Hourly pay has no monthly pay to share out: the sickness day counts as typed, 1 (not shared
    // with the 10 worked days over the 24 days, 26 less two holidays on timetable days: 24 x 1/11,
    // rounded after the worked days to 2).
    EXPECT_DOUBLE_EQ(Totale(e, "MAL100").QuantitaUtile, 1);
    EXPECT_DOUBLE_EQ(Totale(e, "MAL100").QuantitaUnita, 1);
}

TEST_P(TKVTMovimentiElencoTest, WorkingDaysSharedOverTheMonth)
{
    struct Caso
    {
        const char* nome;
        QDate assunzione, licenziamento;
        int mese, anno;
        int permessi; // unpaid leave days entered from the 2nd (Monday 02/12/2024 on)
        int righeOrd;
        double ord; // the worked days paid
    };
    const Caso casi[] = {
        {"a month of service", QDate(2020, 1, 1), DataNulla(), 12, 2024, 0, 23, 23},
        {"hired on Monday 16/12", QDate(2024, 12, 16), DataNulla(), 12, 2024, 0, 12, 12},
        {"dismissed on Tuesday 10/12", QDate(2020, 1, 1), QDate(2024, 12, 10), 12, 2024, 0, 7, 7},
        {"a month before the dismissal month counts 26", QDate(2020, 1, 1), QDate(2025, 3, 15), 1, 2025, 0, 25, 24},
        {"hired on the 1st of a 31-day month with five rest days", QDate(2025, 3, 1), DataNulla(), 3, 2025, 0, 26, 26},
        // A part month: its four counted days (not Sundays, from the hiring) are all paid; five
        // leave days before the hiring are not among them and take none of them.
        {"hired on Friday 27/12 after five leave days", QDate(2024, 12, 27), DataNulla(), 12, 2024, 5, 4, 4},
        // A whole month of monthly pay however it starts: hired on Sunday 1 June 2025, the rest
        // day, 25 days that are not Sundays (2 June a holiday), shared as 26 less the holiday.
        {"hired on Sunday 1 June, the rest day", QDate(2025, 6, 1), DataNulla(), 6, 2025, 0, 24, 25},
    };
    for (const Caso& k : casi)
    {
        SCOPED_TRACE(k.nome);
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Movimenti"), 1);
        SKVTDatiContratto c = Convivente();
        c.DataAss = k.assunzione;
        c.DataLic = k.licenziamento;
        ScriviMese(c, k.mese, k.anno);
        for (int g = 2; g < 2 + k.permessi; ++g)
            TKVTMovimenti().Salva(Movimento(kNum, QDate(k.anno, k.mese, g), QStringLiteral("PNR"), 480), false);
        TKVTMovimentiElenco e;
        e.Carica(c, k.mese, k.anno);
        EXPECT_EQ(Totale(e, "ORD").NumeroMovimenti, k.righeOrd);
        EXPECT_DOUBLE_EQ(Totale(e, "ORD").QuantitaUtile, k.ord);
        EXPECT_DOUBLE_EQ(Totale(e, "PNR").QuantitaUtile, k.permessi);
    }
}

TEST_P(TKVTMovimentiElencoTest, HolidaysTakenWithAndWithoutHolidayPayIncluded)
{
    // A holiday on Tuesday 03/12 in place of the worked day, zeroed (paid without absence) or not.
    struct Caso
    {
        const char* nome;
        bool ferieCompreso, azzerato;
        double ord, ferUtile, ferPagati;
    };
    const Caso casi[] = {
        {"taken", false, false, 22, 1, 1},
        {"zeroed: paid one day outside the sharing", false, true, 23, 1, 1},
        {"taken, holiday pay included", true, false, 23, 0, 0},
        {"zeroed, holiday pay included", true, true, 23, 0, 0},
    };
    for (const Caso& k : casi)
    {
        SCOPED_TRACE(k.nome);
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Movimenti"), 1);
        SKVTDatiContratto c = Convivente();
        c.FerieCompreso = k.ferieCompreso;
        ScriviMese(c, 12, 2024);
        Sostituisci(c, QDate(2024, 12, 3), "FER", k.azzerato);
        TKVTMovimentiElenco e;
        e.Carica(c, 12, 2024);
        EXPECT_DOUBLE_EQ(Totale(e, "ORD").QuantitaUtile, k.ord);
        EXPECT_DOUBLE_EQ(Totale(e, "FER").QuantitaCalcolata, k.ferUtile);
        EXPECT_DOUBLE_EQ(Totale(e, "FER").QuantitaUtile, k.ferPagati);
        EXPECT_EQ(Totale(e, "FER").Azzerato, k.azzerato);
        // A zeroed row counts nothing, the stored quantity stays visible.
        const SKVTMovimento& fer =
            *std::find_if(e.Movimenti.Elementi.begin(), e.Movimenti.Elementi.end(),
                          [](const SKVTMovimento& m) { return m.MovimentiTipi_Codice == QLatin1String("FER"); });
        EXPECT_DOUBLE_EQ(fer.Quantita, k.azzerato ? 0 : 480);
        EXPECT_DOUBLE_EQ(fer.QuantitaNonAzzerata, 480);
    }
}

TEST_P(TKVTMovimentiElencoTest, AccrualBalancesCountAForcedMonthOnce)
{
    TKVTMovimenti mov;
    // TFR accrued 100 in January, February (two rows) and March 2025, an opening balance of 500,
    // and February's accrual forced to 80.
    for (const QDate& d : {QDate(2025, 1, 15), QDate(2025, 2, 15), QDate(2025, 2, 20), QDate(2025, 3, 15)})
        mov.Salva(Movimento(kNum, d, QStringLiteral("_TFR"), 100, -1), true);
    mov.Salva(Movimento(kNum, QDate(2024, 12, 15), QStringLiteral("_TFR"), 500, 0, 1), true);
    Forza("_TFR", 2, 2025, 80);

    TKVTMovimentiElenco e;
    ASSERT_TRUE(e.ImpostaNumContratto(kNum));
    EXPECT_DOUBLE_EQ(e.QuantitaAccumulatori(QStringLiteral("_TFR"), 1, 1900, 3, 2025, 1), 280);
    EXPECT_DOUBLE_EQ(e.QuantitaAccumulatori(QStringLiteral("_TFR"), 1, 1900, 3, 2025, 0), 780);
    EXPECT_DOUBLE_EQ(e.QuantitaAccumulatori(QStringLiteral("_TFR"), 2, 2025, 2, 2025, 1), 80);
    EXPECT_DOUBLE_EQ(e.QuantitaAccumulatori(QStringLiteral("_TFR"), 4, 2025, 12, 2025, 1), 0);

    // The month's TFR total carries the balance of its accumulator up to the month.
    SKVTDatiContratto c = Convivente();
    const SKVTIstruzioneSQL valori = mov.InserisciValoriMensili(c, 3, 2025);
    TKVTDatabase().Query(valori.Testo, 1, valori.Parametri);
    e.Carica(c, 3, 2025);
    EXPECT_DOUBLE_EQ(Totale(e, "TFR").QuantitaAccumulatori, 280);
    EXPECT_DOUBLE_EQ(Totale(e, "_TFR").QuantitaAccumulatori, 0);
}

TEST(TKVTMovimentiElencoGiorni, WorkingDaysOfTheTimetableAndOfTheEmployment)
{
    struct Caso
    {
        std::initializer_list<int> giorni;
        int mensili;
    };
    const Caso casi[] = {{{1}, 4}, {{1, 4}, 9}, {{1, 2, 3}, 13}, {{1, 2, 3, 4, 5, 6}, 26}, {{1, 2, 3, 4, 5, 6, 7}, 30}};
    for (const Caso& k : casi)
    {
        TKVTMovimentiElenco e;
        e.Contratto = ContrattoProva(kNum, 0, k.giorni, 60, QDate(2020, 1, 1));
        EXPECT_EQ(e.GiorniMensili(), k.mensili);
    }

    // February 2024 and around hiring and dismissal dates (rest day Sunday).
    SKVTDatiContratto c = ContrattoProva(kNum, 0, {1, 4}, 60, QDate(2020, 1, 1));
    c.OrariDiLavoro.append(c.OrariDiLavoro.first()); // a second Monday slot counts once
    c.OrariDiLavoroCount = 3;
    EXPECT_EQ(TKVTMovimentiElenco::ContaGiorniLavorativi(c, 2, 2024, false), 25);
    EXPECT_EQ(TKVTMovimentiElenco::ContaGiorniLavorativi(c, 2, 2024, true), 9);
    c.DataAss = QDate(2024, 3, 15);
    EXPECT_EQ(TKVTMovimentiElenco::ContaGiorniLavorativi(c, 3, 2024, false), 14);
    c.DataAss = QDate(2020, 1, 1);
    c.DataLic = QDate(2024, 4, 10);
    EXPECT_EQ(TKVTMovimentiElenco::ContaGiorniLavorativi(c, 4, 2024, false), 9);
    EXPECT_EQ(TKVTMovimentiElenco::ContaGiorniLavorativi(c, 4, 2024, true), 3);
    EXPECT_EQ(TKVTMovimentiElenco::ContaGiorniLavorativi(c, 5, 2024, false), 0);
}

// A festivity inside unpaid leave is not paid: the nearest working day of the timetable before it
// and the nearest after it (other festivities passed over, within a week, within the employment)
// both hold unpaid leave, or every working day of the month does. August 2025: Friday 15 is the
// festivity, Sundays 10 and 17 are rest days; 1 November 2025 is a Saturday, 25 and 26 December
// 2025 a Thursday and a Friday.
TEST(TKVTMovimentiElenco, AFestivityInsideUnpaidLeaveIsNotPaid)
{
    const auto giorni = [](int anno, int mese, std::initializer_list<int> dei)
    {
        QSet<QDate> d;
        for (int g : dei)
            d.insert(QDate(anno, mese, g));
        return d;
    };
    const auto agosto = [&](std::initializer_list<int> dei) { return giorni(2025, 8, dei); };
    QSet<QDate> tuttoAgosto;
    for (QDate d(2025, 8, 1); d.month() == 8; d = d.addDays(1))
        if (d.dayOfWeek() != 7 && d.day() != 15)
            tuttoAgosto.insert(d);
    const SKVTDatiContratto convivente = Convivente(); // Monday to Saturday
    const SKVTDatiContratto aOre = AOre();             // Monday, Wednesday, Friday
    SKVTDatiContratto dalSedici = Convivente();
    dalSedici.DataAss = QDate(2025, 8, 16);
    struct Caso
    {
        const char* nome;
        const SKVTDatiContratto& contratto;
        int mese;
        QSet<QDate> festivita;
        QSet<QDate> permessi;
        QList<QDate> nonPagate;
    };
    const QDate ferragosto(2025, 8, 15);
    const Caso casi[] = {
        {"every working day of August", convivente, 8, agosto({15}), tuttoAgosto, {ferragosto}},
        {"Thursday 14 and Saturday 16", convivente, 8, agosto({15}), agosto({14, 16}), {ferragosto}},
        {"Thursday 14 only", convivente, 8, agosto({15}), agosto({11, 12, 13, 14}), {}},
        {"Saturday 16 only", convivente, 8, agosto({15}), agosto({16, 18, 19}), {}},
        // The hourly worker's nearest days of work are Wednesday 13 and Monday 18.
        {"hourly, Wednesday 13 and Monday 18", aOre, 8, agosto({15}), agosto({13, 18}), {ferragosto}},
        {"hourly, Wednesday 13 and Friday 22", aOre, 8, agosto({15}), agosto({13, 22}), {}},
        // Friday 31 October and Monday 3 November, across the month's end.
        {"1 November between two months", convivente, 11, giorni(2025, 11, {1}),
         giorni(2025, 10, {31}) + giorni(2025, 11, {3}), {QDate(2025, 11, 1)}},
        // Wednesday 24 and Saturday 27: the other festivity is passed over.
        {"two festivities in a row", convivente, 12, giorni(2025, 12, {25, 26}), giorni(2025, 12, {24, 27}),
         {QDate(2025, 12, 25), QDate(2025, 12, 26)}},
        {"no unpaid leave", convivente, 8, agosto({15}), {}, {}},
        // Hired on Saturday 16: no working day of the employment before the festivity, and the
        // month's working days are not all unpaid leave (the 16th is worked).
        {"before the hiring", dalSedici, 8, agosto({15}), agosto({14, 18}), {}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TKVTMovimentiElenco::FestivitaInPermesso(c.contratto, c.mese, 2025,
                                                           c.festivita, c.permessi),
                  c.nonPagate);
    }
}

KVT_SU_ENTRAMBI(TKVTMovimentiElencoTest);
