#include "kvt_test_movimenti.h"
#include "u_KVTTotaliMese.h"

#include <gtest/gtest.h>

// What a payslip month is computed from, as a table of months: the contract, the month's rows and
// what was read beside them (festivities inside unpaid leave, forced quantities, accrual
// balances), and the totals each type gets. March 2025: 31 days, Sundays 2, 9, 16, 23 and 30 (the
// rest day), so 26 days that are not the rest day.

namespace
{
SKVTTipoMovimento Tipo(const char* codice, int comportamento, const char* fisso = "", const char* accumulatore = "")
{
    SKVTTipoMovimento t = InizializzaTipoMovimento();
    t.Codice = QString::fromLatin1(codice);
    t.Descrizione = t.Codice;
    t.Comportamento = comportamento;
    t.FissoDaContratto = QString::fromLatin1(fisso);
    t.CodiceAccumulatore = QString::fromLatin1(accumulatore);
    return t;
}

SKVTElencoTipiMovimento Catalogo()
{
    SKVTElencoTipiMovimento tipi;
    tipi.Elementi = {
        Tipo("ORD", 0),
        Tipo("FES", 2),
        Tipo("PNR", 2),
        Tipo("FER", 2, "", "_FER"),
        Tipo("MAL", 2),
        Tipo("STR25", 1),
        Tipo("STR60GG", 2),
        Tipo("_PASTI", 3, "Pasti"),
        Tipo("_PERNOTT", 3, "Pernott"),
        Tipo("TFR", 4, "", "_TFR"),
        Tipo("PREMIO", 4),
    };
    tipi.NumeroElementi = static_cast<int>(tipi.Elementi.size());
    return tipi;
}

/// A row of the month as the movement view gives it, with its type's Comportamento.
SKVTMovimento R(int giorno, const char* codice, double quantita, bool azzerato = false, int speciale = 0)
{
    SKVTMovimento m = InizializzaMovimento();
    m.Data = QDate(2025, 3, giorno);
    m.MovimentiTipi_Codice = QString::fromLatin1(codice);
    m.Quantita = quantita;
    m.Azzerato = azzerato;
    m.Speciale = speciale;
    for (const SKVTTipoMovimento& t : Catalogo().Elementi)
        if (t.Codice == m.MovimentiTipi_Codice)
            m.Comportamento = t.Comportamento;
    return m;
}

/// The rows of `codice` on each day of March from `dal` to `al` that is not a Sunday.
QList<SKVTMovimento> Giorni(const char* codice, int dal, int al, double quantita)
{
    QList<SKVTMovimento> righe;
    for (int g = dal; g <= al; ++g)
        if (QDate(2025, 3, g).dayOfWeek() != 7)
            righe.append(R(g, codice, quantita));
    return righe;
}

/// A forced quantity of the month.
SKVTMovimentiForzature Forzata(const char* codice, double quantita, double percentuale)
{
    SKVTMovimentiForzature f = InizializzaMovimentiForzature();
    f.MovimentiTipi_Codice = QString::fromLatin1(codice);
    f.QuantitaForzata = quantita;
    f.QuantitaForzataPercentuale = percentuale;
    return f;
}

/// One total as the table expects it.
struct Atteso
{
    const char* codice;
    int righe;
    double unita;     // QuantitaUnita
    double calcolata; // QuantitaCalcolata
    double utile;     // QuantitaUtile
    const char* um;
    int forzato = 0;
};

struct Mese
{
    const char* nome;
    SKVTDatiContratto contratto;
    QList<SKVTMovimento> righe;
    QList<Atteso> totali;
    QList<QDate> festivitaNonPagate = {};
    QList<SKVTMovimentiForzature> forzature = {};
};

/// Live-in, monthly pay 1000 euro with 50 of superminimum, Monday to Saturday 8 hours, 52 meals
/// and 26 nights a month, hired on `assunzione`.
SKVTDatiContratto Mensile(const QDate& assunzione = QDate(2020, 1, 1))
{
    SKVTDatiContratto c = ContrattoProva(QStringLiteral("00001"), 0, {1, 2, 3, 4, 5, 6}, 480, assunzione);
    c.PagaMen = 1000;
    c.Superminimo = 50;
    c.Pasti = 52;
    c.Pernott = 26;
    return c;
}

/// Hourly pay 7.50 euro, Monday, Wednesday and Friday 3 hours (9 a week).
SKVTDatiContratto Oraria()
{
    SKVTDatiContratto c = ContrattoProva(QStringLiteral("00001"), 1, {1, 3, 5}, 180, QDate(2020, 1, 1));
    c.PagaOra = 7.5;
    return c;
}
} // namespace

TEST(TKVTTotaliMese, TheDaysOfTheMonthAreSharedAndTheHoursCounted)
{
    SKVTDatiContratto ferieComprese = Mensile();
    ferieComprese.FerieCompreso = true;
    const SKVTDatiContratto assuntoIl19 = Mensile(QDate(2025, 3, 19));
    const Mese mesi[] = {
        // 21 days worked, 2 of holidays, 1 of sickness and a festivity on Wednesday 12, a timetable
        // day: the 24 days share the 25 left, ORD 21 x 25 / 24 = 21.875 → 22, FER 2, MAL 1.
        {"monthly pay, a whole month",
         Mensile(),
         Giorni("ORD", 1, 25, 480) +
             QList<SKVTMovimento>{R(26, "FER", 480), R(27, "FER", 480), R(28, "MAL", 480), R(12, "FES", 480)},
         {{"ORD", 21, 21, 22, 22, "GG"},
          {"FER", 2, 2, 2, 2, "GG"},
          {"MAL", 1, 1, 1, 1, "GG"},
          {"FES", 1, 1, 1, 1, "GG"}}},
        // A festivity on the rest day is paid on top: the 26 days stay for the days worked.
        {"monthly pay, a festivity on the rest day",
         Mensile(),
         Giorni("ORD", 1, 31, 480) + QList<SKVTMovimento>{R(9, "FES", 1e-08)},
         {{"ORD", 26, 26, 26, 26, "GG"}, {"FES", 1, 1, 1, 1, "GG"}}},
        // Unpaid leave on Tuesday 11 and Thursday 13 around the festivity of Wednesday 12: each
        // takes its day from the month, and the festivity inside the leave is not paid: 23 days
        // worked share 26 - 3.
        {"monthly pay, a festivity inside unpaid leave",
         Mensile(),
         Giorni("ORD", 1, 10, 480) + QList<SKVTMovimento>{R(11, "PNR", 1), R(12, "FES", 480), R(13, "PNR", 1)} +
             Giorni("ORD", 14, 31, 480),
         {{"ORD", 23, 23, 23, 23, "GG"}, {"PNR", 2, 2, 2, 2, "GG"}, {"FES", 1, 1, 0, 0, "GG"}},
         {QDate(2025, 3, 12)}},
        // Holidays paid and not taken (zeroed) stand outside the sharing; with holiday pay included
        // in the monthly pay they count nothing.
        {"monthly pay, holidays zeroed",
         Mensile(),
         Giorni("ORD", 1, 31, 480) + QList<SKVTMovimento>{R(31, "FER", 480, true)},
         {{"ORD", 26, 26, 26, 26, "GG"}, {"FER", 1, 1, 1, 1, "GG"}}},
        {"monthly pay with holiday pay included",
         ferieComprese,
         Giorni("ORD", 1, 30, 480) + QList<SKVTMovimento>{R(31, "FER", 480)},
         {{"ORD", 25, 25, 26, 26, "GG"}, {"FER", 1, 1, 0, 0, "GG"}}},
        // A whole day worked on the rest day is paid on top of the month's days.
        {"monthly pay, a rest day worked whole",
         Mensile(),
         Giorni("ORD", 1, 31, 480) + QList<SKVTMovimento>{R(16, "STR60GG", 480)},
         {{"ORD", 26, 26, 26, 26, "GG"}, {"STR60GG", 1, 1, 1, 1, "GG"}}},
        // Hired on Wednesday 19: 11 days that are not the rest day (19-22, 24-29, 31), a part month
        // of 11 days; the board follows them: 52 x 11 / 26 = 22 meals, 26 x 11 / 26 = 11 nights.
        {"monthly pay, the month of hiring",
         assuntoIl19,
         QList<SKVTMovimento>{R(19, "_PASTI", 0, false, 1), R(19, "_PERNOTT", 0, false, 1)} +
             Giorni("ORD", 19, 31, 480) + QList<SKVTMovimento>{R(23, "FES", 1e-08)},
         {{"_PASTI", 1, 52, 22, 22, ""},
          {"_PERNOTT", 1, 26, 11, 11, ""},
          {"ORD", 11, 11, 11, 11, "GG"},
          {"FES", 1, 1, 1, 1, "GG"}}},
        // Hourly pay: hours as hours, a day row as typed, overtime in hours.
        {"hourly pay",
         Oraria(),
         QList<SKVTMovimento>{R(3, "ORD", 180), R(5, "ORD", 180), R(7, "ORD", 150), R(10, "FER", 180),
                              R(12, "STR25", 90)},
         {{"ORD", 3, 8.5, 8.5, 8.5, "ORE"}, {"FER", 1, 1, 1, 1, "GG"}, {"STR25", 1, 1.5, 1.5, 1.5, "ORE"}}},
        // A forced quantity replaces what is paid, not the useful quantity shown beside it.
        {"a forced quantity",
         Mensile(),
         Giorni("ORD", 1, 28, 480) + QList<SKVTMovimento>{R(29, "FER", 480), R(31, "FER", 480)},
         {{"ORD", 24, 24, 24, 5, "GG", 1}, {"FER", 2, 2, 2, 2, "GG"}},
         {},
         {Forzata("ORD", 5, 50), Forzata("MAL", 3, 0)}},
        // An amount counts its quantity / 60, as every type outside hours and days.
        {"an amount",
         Mensile(),
         QList<SKVTMovimento>{R(15, "PREMIO", 6000, false, 1)},
         {{"PREMIO", 1, 6000, 100, 100, ""}}},
    };
    for (const Mese& m : mesi)
    {
        SCOPED_TRACE(m.nome);
        const TKVTTotaliMese mese(m.contratto, 3, 2025, Catalogo(), 0);
        const SKVTElencoMovimentiTotali totali = mese.Totali(m.righe, m.festivitaNonPagate, m.forzature, {});
        ASSERT_EQ(totali.NumeroElementi, m.totali.size());
        ASSERT_EQ(totali.Elementi.size(), m.totali.size());
        for (qsizetype i = 0; i < m.totali.size(); ++i)
        {
            const Atteso& a = m.totali[i];
            const SKVTMovimentoTotale& t = totali.Elementi[i];
            SCOPED_TRACE(a.codice);
            EXPECT_EQ(t.MovimentiTipi_Codice, QString::fromLatin1(a.codice));
            EXPECT_EQ(t.TipoMovimento.Codice, QString::fromLatin1(a.codice));
            EXPECT_EQ(t.NumeroMovimenti, a.righe);
            EXPECT_DOUBLE_EQ(t.QuantitaUnita, a.unita);
            EXPECT_DOUBLE_EQ(t.QuantitaCalcolata, a.calcolata);
            EXPECT_DOUBLE_EQ(t.QuantitaUtile, a.utile);
            EXPECT_EQ(t.UnitaMisura, QString::fromLatin1(a.um));
            EXPECT_EQ(t.Forzato, a.forzato);
            EXPECT_DOUBLE_EQ(t.QuantitaForzataPercentuale, a.forzato ? 50 : 0);
        }
    }
}

// Beside the quantities each total carries the unit of its rows, the contract's monthly pay basis,
// the balance of its accumulator and the Speciale and Azzerato of its last row.
TEST(TKVTTotaliMese, EachTotalCarriesItsUnitBasisAndBalance)
{
    SKVTDatiContratto mensile = Mensile();
    const TKVTTotaliMese mese(mensile, 3, 2025, Catalogo(), 20);
    SKVTMovimento tfr = R(31, "TFR", 250, false, -1);
    const QList<SKVTMovimento> righe = {R(3, "FER", 480), tfr, R(4, "FER", 480, true), R(5, "STR25", 60),
                                        R(6, "PREMIO", 100)};
    // The accumulator codes, each once in the order of the rows that name them.
    EXPECT_EQ(mese.CodiciAccumulatore(righe), (QStringList{QStringLiteral("_FER"), QStringLiteral("_TFR")}));
    const SKVTElencoMovimentiTotali totali =
        mese.Totali(righe, {}, {}, {{QStringLiteral("_FER"), 12.5}, {QStringLiteral("_TFR"), 1234.5}});
    ASSERT_EQ(totali.Elementi.size(), 4);
    const SKVTMovimentoTotale& ferie = totali.Elementi[0];
    EXPECT_DOUBLE_EQ(ferie.QuantitaAccumulatori, 12.5);
    EXPECT_EQ(ferie.CodiceUnitaMisura, 2);
    EXPECT_TRUE(ferie.Azzerato);
    EXPECT_DOUBLE_EQ(ferie.Quantita, 960);
    EXPECT_DOUBLE_EQ(ferie.BaseMensile, 1070); // 1000 + 50 + 20
    const SKVTMovimentoTotale& fondo = totali.Elementi[1];
    EXPECT_EQ(fondo.MovimentiTipi_Codice, QStringLiteral("TFR"));
    EXPECT_DOUBLE_EQ(fondo.QuantitaAccumulatori, 1234.5);
    EXPECT_EQ(fondo.Speciale, -1);
    EXPECT_EQ(fondo.CodiceUnitaMisura, 4);
    EXPECT_TRUE(fondo.UnitaMisura.isEmpty());
    EXPECT_EQ(totali.Elementi[2].CodiceUnitaMisura, 1);
    EXPECT_EQ(totali.Elementi[2].UnitaMisura, QStringLiteral("ORE"));
    EXPECT_DOUBLE_EQ(totali.Elementi[3].QuantitaAccumulatori, 0);

    // Hourly pay: its basis is the hour's pay, the superminimum and the seniority amount an hour,
    // times 4.33 weeks of its 9 hours: (7.50 + 0.50) x 4.33 x 9 = 311.76; a type of
    // Comportamento 0 is counted in hours.
    const TKVTTotaliMese oraria(Oraria(), 3, 2025, Catalogo(), 0.5);
    const SKVTElencoMovimentiTotali ore = oraria.Totali({R(3, "ORD", 180)}, {}, {}, {});
    ASSERT_EQ(ore.Elementi.size(), 1);
    EXPECT_NEAR(ore.Elementi[0].BaseMensile, 311.76, 1e-9);
    EXPECT_EQ(ore.Elementi[0].CodiceUnitaMisura, 1);
}
