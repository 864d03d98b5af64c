/*
 * Pins the defaults of the program's record types and their date helpers, so any change to an
 * initializer shows up here. Each Inizializza function is checked field by field against fixed
 * values, or against dates taken from the system clock through the two local helpers. The later
 * tests check that AggiungiAnni gives a valid date, that accumulator balances keep double
 * precision, and that copying a record copies its lists and nested persons. They also check that
 * records pass through a QVariant unchanged.
 */
#include "U_kvtdatatypes.h"
#include "kvt_test_support.h"

#include <QVariant>

namespace
{
// Returns today from the system clock, computed here apart from DataOggi so the two can be
// compared.
QDate Oggi()
{
    return QDate::currentDate();
}
// Returns 1 January of the current year plus anniDopo: in 2025, PrimoGennaio(5) is 01/01/2030.
QDate PrimoGennaio(int anniDopo)
{
    return QDate(QDate::currentDate().year() + anniDopo, 1, 1);
}
} // namespace

TEST(DateDiDefault, SharedDefaultDates)
{
    // All three null dates are the same day, 01/01/1900, which is a real date that isValid()
    // accepts, unlike a default QDate.
    EXPECT_EQ(DataNulla(), QDate(1900, 1, 1));
    EXPECT_EQ(DataNullaContratto(), QDate(1900, 1, 1));
    EXPECT_EQ(DataNullaAnagrafica(), QDate(1900, 1, 1));
    EXPECT_EQ(DataOggi(), Oggi());
    EXPECT_EQ(DataInizioAnno(0), PrimoGennaio(0));
    EXPECT_EQ(DataInizioAnno(1), PrimoGennaio(1));
    EXPECT_EQ(DataInizioAnno(5), PrimoGennaio(5));
}

TEST(DateDiDefault, AddingYearsAlwaysGivesADate)
{
    struct Caso
    {
        QDate data;
        int anni;
        QDate attesa;
    };
    // Adding one year to 29 February 2024 lands on 28 February 2025, since 2025 has no 29th;
    // adding four years keeps the 29th because 2028 is a leap year.
    const Caso casi[] = {
        {QDate(2024, 3, 15), 1, QDate(2025, 3, 15)},
        {QDate(2024, 2, 29), 4, QDate(2028, 2, 29)},
        // a fixed-term contract hired on 29 February ends on the last day of February
        {QDate(2024, 2, 29), 1, QDate(2025, 2, 28)},
        {QDate(2023, 12, 31), 1, QDate(2024, 12, 31)},
        {QDate(2024, 1, 1), 0, QDate(2024, 1, 1)},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString() + " + " + std::to_string(c.anni));
        EXPECT_EQ(AggiungiAnni(c.data, c.anni), c.attesa);
    }
}

TEST(Record, PeopleOfficeUserLogMail)
{
    const SKVTDatiAnagrafica p = InizializzaDatiAnagrafica();
    EXPECT_EQ(p.ID, -1);
    EXPECT_EQ(p.TipoAnagrafica, 0);
    EXPECT_TRUE(p.Codice.isEmpty() && p.Cognome.isEmpty() && p.TipoDocId.isEmpty());
    EXPECT_EQ(p.DataNascita, QDate(1900, 1, 1));
    // Document expiry defaults to 1 January five years ahead, issue dates to 1 January of this
    // year, and the permit's expiry to one year ahead.
    EXPECT_EQ(p.ScadDocId, PrimoGennaio(5));
    EXPECT_EQ(p.RilascioDocId, PrimoGennaio(0));
    EXPECT_EQ(p.PermSoggScad, PrimoGennaio(1));
    EXPECT_EQ(p.PermSoggRilascio, PrimoGennaio(0));
    EXPECT_FALSE(p.FlgDatore || p.FlgDipendente || p.FlgPersAssistita);

    // The company initializer equals a value-initialized struct, so its defaults, including ID -1,
    // come from the struct's own member initializers.
    EXPECT_EQ(InizializzaDatiAzienda(), SKVTDatiAzienda{});
    EXPECT_EQ(InizializzaDatiAzienda().ID, -1);
    EXPECT_TRUE(InizializzaDatiAzienda().RagioneSociale.isEmpty());

    const SKVTUtente u = InizializzaUtente();
    EXPECT_EQ(u.ID, -1);
    EXPECT_EQ(u.Utente, QStringLiteral("Guest"));
    EXPECT_TRUE(u.Password.isEmpty());
    EXPECT_EQ(u.Livello, -1);
    EXPECT_EQ(u.Stato, 1);

    const SKVTLog l = InizializzaLog();
    EXPECT_EQ(l.ID, -1);
    // The log's time is today at midnight, not the moment of the call, which is why it can be
    // compared exactly.
    EXPECT_EQ(l.Data, QDateTime(Oggi(), QTime(0, 0)));
    EXPECT_EQ(l.Livello, 0);
    EXPECT_TRUE(l.Utente.isEmpty() && l.Sorgente.isEmpty() && l.Descrizione.isEmpty());

    const SKVTParametriEmail m = InizializzaParametriEmail();
    EXPECT_EQ(m.ID, -1);
    EXPECT_EQ(m.SMTPPort, 25);
    EXPECT_FALSE(m.SMTPAuthentication);
    EXPECT_EQ(m.SMTPAuthenticationType, 0);
    EXPECT_TRUE(m.PathPDF.isEmpty() && m.SMTPServer.isEmpty() && m.SMTPUser.isEmpty() && m.SMTPPassword.isEmpty());
}

TEST(Record, Contract)
{
    const SKVTDatiContratto c = InizializzaDatiContratto();
    EXPECT_EQ(c.ID, -1);
    EXPECT_TRUE(c.NumContratto.isEmpty());
    // GiornoRip defaults to 7, the same value the contract tests set for a Sunday rest day.
    EXPECT_EQ(c.GiornoRip, 7);
    EXPECT_EQ(c.Cuaf, -1);
    EXPECT_EQ(c.Convivenza, -1);
    EXPECT_EQ(c.MetodoRetribuzione, -1);
    EXPECT_EQ(c.Qualifiche_ID, -1);
    EXPECT_TRUE(c.PagaCollegataMinimo);
    EXPECT_TRUE(c.ScattiAutomatici);
    EXPECT_TRUE(c.CassaMalattia);
    // Each of these flags defaults to false, while PagaCollegataMinimo, ScattiAutomatici and
    // CassaMalattia default to true.
    for (bool flag : {c.TredicesimaCompreso, c.TfrCompreso, c.FerieCompreso, c.ServContratto, c.ServBusta,
                      c.ServBollettino, c.ServCUD, c.SuperminimoAutomatico, c.Anomalie, c.AddebitoFERNG, c.TredDicAuto,
                      c.ContrSoloDatore, c.CassaSoloDatore})
        EXPECT_FALSE(flag);
    EXPECT_EQ(c.DataAss, Oggi());
    EXPECT_EQ(c.DataIni, Oggi());
    // The end dates default to the null date 01/01/1900, while DataFineVal is a default, invalid
    // QDate. The two kinds of empty date are told apart by comparing with DataNulla() for the end
    // dates and by isNull() for DataFineVal.
    EXPECT_EQ(c.DataFineContratto, QDate(1900, 1, 1));
    EXPECT_EQ(c.DataLic, QDate(1900, 1, 1));
    EXPECT_EQ(c.DataPatrono, QDate(1900, 1, 1));
    // A revision is valid from 1 January of this year and has no end.
    EXPECT_EQ(c.DataInizioVal, PrimoGennaio(0));
    EXPECT_TRUE(c.DataFineVal.isNull());
    EXPECT_TRUE(c.OrariDiLavoro.isEmpty());
    EXPECT_EQ(c.OrariDiLavoroCount, 0);
    EXPECT_EQ(c.TipoComunicazioni, 0);
    EXPECT_EQ(c.ModCalcoloContributi, 0);
    EXPECT_EQ(c.PagaMen, 0.0);
    // Each of the three persons is a fresh InizializzaDatiAnagrafica record, compared whole by
    // operator==.
    EXPECT_EQ(c.Dipendente, InizializzaDatiAnagrafica());
    EXPECT_EQ(c.Datore, InizializzaDatiAnagrafica());
    EXPECT_EQ(c.PersonaAssistita, InizializzaDatiAnagrafica());

    const SKVTOrariDiLavoro o = InizializzaOrariDiLavoro();
    EXPECT_EQ(o.ID, -1);
    EXPECT_EQ(o.NumGiornoSet, -1);
    EXPECT_EQ(o.OraDa, -1);
    EXPECT_EQ(o.OraA, -1);
    EXPECT_EQ(o.NumOre, 0);
    EXPECT_EQ(o.DataInizioVal, Oggi());

    const SKVTDatiStorici s = InizializzaDatiStorici();
    EXPECT_EQ(s.ID, -1);
    EXPECT_EQ(s.DataInizioVal, QDate(1900, 1, 1));
    EXPECT_EQ(s.DataIni, QDate(1900, 1, 1));
    // The historical record embeds a whole default contract.
    EXPECT_EQ(s.Contratto, InizializzaDatiContratto());
    for (double v : {s.TFRMaturatoAnnoPrecedente, s.TFRMaturatoAnnoCorrente, s.TFRAnticipato, s.TredicesimaMaturata,
                     s.FerieAccantonate, s.TotRetribLorda, s.TotRetribNetta, s.TotContributiVersati, s.MalattiaGoduta})
        EXPECT_EQ(v, 0.0);
    // The hours are not given until typed (0 hours is a value of its own).
    EXPECT_FALSE(s.LavoratoTrimestre.has_value());
    EXPECT_FALSE(s.LavoratoUltimaSett.has_value());

    // SKVTScatto has no initializer function: value-initializing it already gives ID -1.
    const SKVTScatto sc{};
    EXPECT_EQ(sc.ID, -1);
    EXPECT_EQ(sc.Numero, 0);
    EXPECT_EQ(sc.Valore, 0.0);
}

TEST(Record, ReferenceTables)
{
    const SKVTMinimoRetributivo m = InizializzaMinimoRetributivo();
    EXPECT_EQ(m.ID, -1);
    EXPECT_EQ(m.Tipologia, -1);
    EXPECT_EQ(m.Convivenza, -1);
    EXPECT_EQ(m.GiorniDiProva, 0);
    EXPECT_EQ(m.GiorniDiPreavviso, 0);
    EXPECT_EQ(m.DataInizioVal, PrimoGennaio(0));
    EXPECT_TRUE(m.DataFineVal.isNull());

    const SKVTFasceContributi f = InizializzaFasceContributi();
    EXPECT_EQ(f.ID, -1);
    EXPECT_EQ(f.ID_FasceContributi, -1);
    EXPECT_EQ(f.FasceOreSettContributi_ID, -1);
    EXPECT_FALSE(f.CUAF);
    EXPECT_EQ(f.DataInizioVal, PrimoGennaio(0));
    EXPECT_TRUE(f.DataFineVal.isNull());

    const SKVTFasceOreSett o = InizializzaFasceOreSett();
    EXPECT_EQ(o.ID_FasceOreSettContributi, -1);
    EXPECT_EQ(o.DataInizioVal, PrimoGennaio(0));
    EXPECT_TRUE(o.DataFineVal.isNull());
    EXPECT_FALSE(o.FasceMultiple);

    // The two movement-type initializers differ: a total's type starts at Comportamento -1, a
    // single movement's at 0.
    EXPECT_EQ(InizializzaTipoMovimento().Comportamento, -1);
    EXPECT_EQ(InizializzaTipoMovimento().ID, -1);
    EXPECT_EQ(InizializzaMovimentoTipo().Comportamento, 0);
    EXPECT_EQ(InizializzaMovimentoTipo().ID, -1);

    const SKVTElencoTipiMovimento e{};
    EXPECT_EQ(e.ID, 0);
    EXPECT_EQ(e.NumeroElementi, 0);
    EXPECT_TRUE(e.Elementi.isEmpty());
}

TEST(Record, MovementsPayslipsPrinting)
{
    const SKVTMovimento m = InizializzaMovimento();
    EXPECT_EQ(m.ID, -1);
    EXPECT_EQ(m.Data, QDate(1900, 1, 1));
    EXPECT_EQ(m.UnitaMisura, QStringLiteral("ORE"));
    EXPECT_EQ(m.Tipo, InizializzaMovimentoTipo());
    EXPECT_EQ(m.Quantita, 0.0);
    EXPECT_EQ(m.Speciale, 0);
    EXPECT_FALSE(m.Azzerato);

    const SKVTMovimentoTotale t = InizializzaMovimentoTotale();
    // A total starts with Speciale -2, where a single movement starts at 0.
    EXPECT_EQ(t.Speciale, -2);
    EXPECT_EQ(t.TipoMovimento, InizializzaTipoMovimento());
    EXPECT_EQ(t.TipoMovimento.Comportamento, -1);
    EXPECT_TRUE(t.UnitaMisura.isEmpty());

    const SKVTWizardMovimenti w = InizializzaWizardMovimenti();
    EXPECT_EQ(w.Criterio, -1);
    EXPECT_EQ(w.Operazione, -1);
    EXPECT_EQ(w.Dal, Oggi());
    EXPECT_EQ(w.Al, Oggi());
    EXPECT_EQ(w.Contratto, InizializzaDatiContratto());
    EXPECT_EQ(w.Deposito + w.Speciale + w.Nascosto + w.Automatico, 0);
    EXPECT_FALSE(w.Azzerato);

    const SKVTDettaglioAccumulatore d = InizializzaDettaglioAccumulatore();
    EXPECT_EQ(d.ID, -1);
    EXPECT_EQ(d.NumeroElementi, 0);
    EXPECT_TRUE(d.Elementi.isEmpty());

    const SKVTCedolino c = InizializzaCedolino();
    EXPECT_EQ(c.Trimestre, -1);
    EXPECT_EQ(c.Data, Oggi());
    EXPECT_TRUE(c.Stato.isEmpty());

    // The print timestamp is the current date and time, so it is bracketed between readings of the
    // clock taken before and after the call.
    const QDateTime prima = QDateTime::currentDateTime();
    const SKVTDatiStampa s = InizializzaDatiStampa();
    EXPECT_GE(s.Data, prima);
    EXPECT_LE(s.Data, QDateTime::currentDateTime());
    EXPECT_EQ(s.Anno, 0);
    EXPECT_EQ(s.TREDICESIMA_MeseCorrente, 0.0);

    EXPECT_EQ(InizializzaMovimentiForzature().ID, -1);
    EXPECT_EQ(InizializzaMovimentiRivalutazione().NumeroMesi, 0);
    EXPECT_EQ(InizializzaDatiPermesso().QuantitaResidua, 0.0);

    const SKVTRiassuntoMovimento r{};
    EXPECT_EQ(r.Percentuale, 0.0);
    EXPECT_EQ(r.Accantonato, 0.0);
    // The list types value-initialize to ID 0, unlike the records' -1.
    EXPECT_EQ(SKVTElencoMovimenti{}.ID, 0);
    EXPECT_EQ(SKVTElencoMovimentiTotali{}.ID, 0);
    EXPECT_EQ(SKVTElencoRiassuntoMovimenti{}.ID, 0);
    EXPECT_EQ(SKVTElencoMovimentiCedolino{}.ID, 0);
    EXPECT_EQ(SKVTElencoMovimentiCedolino{}.NumeroCodici, 0);

    const SKVTInfoData i = InizializzaInfoData();
    EXPECT_EQ(i.ID, -1);
    EXPECT_EQ(i.Data, Oggi());
    EXPECT_EQ(i.PrimoGiornoMese, Oggi());
    EXPECT_EQ(i.UltimoGiornoMese, Oggi());
    // Every numeric part of a date info starts at -1, while its dates start at today.
    for (int v : {i.Giorno, i.Mese, i.Anno, i.GiorniMese, i.Settimana, i.GiornoAnno, i.GiornoSettimana,
                  i.GiornoSettimanaInizioAnno})
        EXPECT_EQ(v, -1);
}

// The balances of an accumulator are kept in double precision: 15 + 2.17 - 1 is 16.17 exactly
// as a payslip shows it, without single-precision digits.
TEST(Record, AccumulatorBalancesInDoublePrecision)
{
    SKVTDettaglioAccumulatore d = InizializzaDettaglioAccumulatore();
    d.MaturatoPrecedente = 20;
    d.QuantitaPrecedente = 5;
    d.MaturatoMese = 2.17;
    d.QuantitaMese = 1;
    d.SaldoIniziale = d.MaturatoPrecedente - d.QuantitaPrecedente;
    d.SaldoFinale = d.SaldoIniziale + d.MaturatoMese - d.QuantitaMese;
    EXPECT_EQ(d.SaldoIniziale, 15.0);
    EXPECT_DOUBLE_EQ(d.SaldoFinale, 16.17);
    // QString::number uses six significant digits by default, so the double sum prints as "16.17".
    EXPECT_EQ(QString::number(d.SaldoFinale), QStringLiteral("16.17"));
}

// A copy is a value of its own: changing the timetable, the persons or the detail rows of one
// record never shows through another.
TEST(Record, CopiesAreIndependent)
{
    // NumOre 240 is the span from OraDa 480 to OraA 720.
    SKVTOrariDiLavoro lunedi = InizializzaOrariDiLavoro();
    lunedi.NumGiornoSet = 1;
    lunedi.OraDa = 480;
    lunedi.OraA = 720;
    lunedi.NumOre = 240;

    SKVTDatiContratto a = InizializzaDatiContratto();
    a.NumContratto = QStringLiteral("00001");
    a.OrariDiLavoro = {lunedi};
    a.OrariDiLavoroCount = 1;
    a.Dipendente.Cognome = QStringLiteral("ROSSI");

    // The copy compares equal first, so the later inequality can come only from the changes made
    // to b.
    SKVTDatiContratto b = a;
    EXPECT_EQ(a, b);
    b.OrariDiLavoro[0].OraA = 780;
    b.OrariDiLavoro.append(lunedi);
    b.OrariDiLavoroCount = 2;
    b.Dipendente.Cognome = QStringLiteral("BIANCHI");
    EXPECT_EQ(a.OrariDiLavoro.size(), 1);
    EXPECT_EQ(a.OrariDiLavoroCount, 1);
    EXPECT_EQ(a.OrariDiLavoro[0].OraA, 720);
    EXPECT_EQ(a.Dipendente.Cognome, QStringLiteral("ROSSI"));
    EXPECT_NE(a, b);

    // replacing the slots of one record leaves the other's alone
    SKVTDatiContratto c = a;
    c.OrariDiLavoro = {};
    c.OrariDiLavoroCount = 0;
    EXPECT_EQ(a.OrariDiLavoro.size(), 1);

    SKVTDettaglioAccumulatore d = InizializzaDettaglioAccumulatore();
    d.Elementi.append(InizializzaMovimento());
    d.NumeroElementi = 1;
    SKVTDettaglioAccumulatore e = d;
    // The detail rows and a string list follow the same rule: writing through the copy's
    // operator[] leaves the source's element unchanged.
    e.Elementi[0].Quantita = 5;
    EXPECT_EQ(d.Elementi[0].Quantita, 0.0);

    SKVTElencoMovimentiCedolino l{};
    l.Codici = {QStringLiteral("ORD")};
    SKVTElencoMovimentiCedolino l2 = l;
    l2.Codici[0] = QStringLiteral("STR");
    EXPECT_EQ(l.Codici[0], QStringLiteral("ORD"));
}

TEST(Record, RidesInAVariant)
{
    // A record round-trips through QVariant::fromValue and value<>() and compares equal.
    // NumContratto is changed first so the check is not made against defaults alone.
    SKVTDatiContratto c = InizializzaDatiContratto();
    c.NumContratto = QStringLiteral("00042");
    const QVariant v = QVariant::fromValue(c);
    EXPECT_EQ(v.value<SKVTDatiContratto>(), c);
    EXPECT_EQ(QVariant::fromValue(InizializzaMinimoRetributivo()).value<SKVTMinimoRetributivo>(),
              InizializzaMinimoRetributivo());
}
