#include "kvt_test_cedolino.h"
#include "kvt_test_support.h"
#include "u_KVTCedolinoPagina.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTImporti.h"
#include "u_KVTMovimentiElenco.h"

#include <QRegularExpression>

namespace
{
const QDate kMarzo(2025, 3, 1);

/// The texts of the cells of a table row, trimmed, no-break spaces as blanks.
QStringList Celle(const QDomElement& riga)
{
    QStringList celle;
    for (QDomElement c = riga.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        celle << TestoDi(c);
    return celle;
}

/// The rows of a table (its own, not those of tables inside it).
QList<QDomElement> RigheTabella(const QDomElement& tabella)
{
    QList<QDomElement> righe;
    for (QDomElement r = tabella.firstChildElement(QStringLiteral("tr")); !r.isNull();
         r = r.nextSiblingElement(QStringLiteral("tr")))
        righe << r;
    return righe;
}

/// The row of a grid table whose title starts with the text.
QDomElement RigaGriglia(const QDomDocument& pagina, int griglia, const QString& titolo)
{
    const QList<QDomElement> div = Elementi(
        pagina, QStringLiteral("div"), [](const QDomElement& e) { return e.attribute("class") == "c_main_table"; });
    for (const QDomElement& r : RigheTabella(div.at(griglia).firstChildElement(QStringLiteral("table"))))
        if (TestoDi(r.firstChildElement()).startsWith(titolo))
            return r;
    ADD_FAILURE() << "no row " << titolo.toStdString();
    return QDomElement();
}

/// The cell of day c (1-based position in the grid, after the title column).
QDomElement Cella(const QDomElement& riga, int colonna)
{
    QDomElement c = riga.firstChildElement();
    for (int i = 0; i < colonna && !c.isNull(); ++i)
        c = c.nextSiblingElement();
    return c;
}
} // namespace

TEST(TKVTPaginaCedolinoFormati, QuantitiesAndAmountsWithTheDecimalComma)
{
    const std::pair<double, const char*> quantita[] = {
        {1e-08, "1E-8"},    {21.67, "21,67"}, {0.5, "0,5"}, {54, "54"},
        {1012.5, "1012,5"}, {0, "0"},         {-2, "-2"},   {1.0 / 3, "0,333333333333333"},
    };
    for (const auto& [valore, atteso] : quantita)
        EXPECT_EQ(TKVTPaginaCedolino::Quantita(valore), QString::fromUtf8(atteso)) << valore;
    const std::tuple<double, int, const char*> importi[] = {
        {1000, 4, "1000,0000"}, {920, 2, "920,00"}, {-80.5, 4, "-80,5000"}, {-0.00001, 4, "0,0000"}, {0.125, 2, "0,13"},
    };
    for (const auto& [valore, decimali, atteso] : importi)
        EXPECT_EQ(TKVTPaginaCedolino::Importo(valore, decimali), QString::fromUtf8(atteso)) << valore;
    // Money as the printed payslip writes it, to the cent with the thousands dot; rates and unit
    // amounts with up to four decimals, at least two.
    const std::tuple<double, const char*, const char*> soldi[] = {
        {1147.915, "€&nbsp;1.147,92", "€&nbsp;1.147,915"},
        {1129.1649999, "€&nbsp;1.129,16", "€&nbsp;1.129,165"},
        {5.10580788640835, "€&nbsp;5,11", "€&nbsp;5,1058"},
        {0.31, "€&nbsp;0,31", "€&nbsp;0,31"},
        {7, "€&nbsp;7,00", "€&nbsp;7,00"},
        {1.005, "€&nbsp;1,01", "€&nbsp;1,005"},
        {-80.5, "€&nbsp;-80,50", "€&nbsp;-80,50"},
        {-0.001, "€&nbsp;0,00", "€&nbsp;-0,001"},
        {1234567.8, "€&nbsp;1.234.567,80", "€&nbsp;1.234.567,80"},
    };
    for (const auto& [valore, euro, tariffa] : soldi)
    {
        EXPECT_EQ(TKVTPaginaCedolino::Euro(valore), QString::fromUtf8(euro)) << valore;
        EXPECT_EQ(TKVTPaginaCedolino::Tariffa(valore), QString::fromUtf8(tariffa)) << valore;
    }
    // Days, hours and items with at most two decimals; a field shows money to the cent without the
    // thousands dot, so that its text reads back as it is (a percentage stays as typed).
    const std::pair<double, const char*> giorni[] = {
        {2.17, "2,17"}, {2.1666666666667, "2,17"}, {1, "1"},       {22.2, "22,2"}, {1.66666666666667e-10, "0"},
        {-0.004, "0"},  {1234.5, "1234,5"},        {-2.5, "-2,5"},
    };
    for (const auto& [valore, atteso] : giorni)
        EXPECT_EQ(TKVTPaginaCedolino::Giorni(valore), QString::fromUtf8(atteso)) << valore;
    const std::tuple<double, const char*, const char*> campi[] = {
        {63.0316, "VALUTA", "63,03"},    {3711.3, "VALUTA", "3711,30"}, {0, "VALUTA", "0,00"},
        {33.3333, "PERCENT", "33,3333"}, {2.1666666666667, "", "2,17"}, {52, "QTA", "52"},
    };
    for (const auto& [valore, unita, atteso] : campi)
        EXPECT_EQ(TKVTPaginaCedolino::ValoreCampo(valore, QString::fromLatin1(unita)), QString::fromUtf8(atteso))
            << valore;
    // Link values are percent-encoded, the whole escaped for an attribute.
    EXPECT_EQ(TKVTPaginaCedolino::Collegamento({{QStringLiteral("date"), QStringLiteral("01/03/2025")},
                                                {QStringLiteral("val"), QStringLiteral("a&b \"c\"")}}),
              QStringLiteral("#?date=01%2F03%2F2025&amp;val=a%26b%20%22c%22"));
}

class TKVTPaginaCedolinoTest : public KVTTestAmministratore
{
  protected:
    void SetUp() override
    {
        KVTTestAmministratore::SetUp();
        if (HasFatalFailure())
            return;
        SalvaPersona(QStringLiteral("DAT1"), QStringLiteral("D'Angelo <script>alert(1)</script>"),
                     QStringLiteral("Renée & \"Zoë\""), true, false);
        SalvaPersona(QStringLiteral("DIP1"), QStringLiteral("POPESCU"), QStringLiteral("ANA <b>MARIA</b>"), false,
                     true);
        // Live-in, Monday to Saturday 8 hours, hired on Monday 10/03/2025.
        numero = SalvaContrattoMese(ContrattoMese(0, {1, 2, 3, 4, 5, 6}, 480, QDate(2025, 3, 10)));
        EmettiMese(numero, kMarzo);
    }

    /// The state of the page of March 2025 with the boxes given, read as the window reads it.
    SKVTStatoPagina Stato(std::initializer_list<TKVTBoxCedolino> box = {}, int perRiga = 3) const
    {
        SKVTStatoPagina s;
        s.Cedolini = {TKVTCedolino().CaricaCedolino(numero, kMarzo)};
        s.Mese = 3;
        s.Anno = 2025;
        s.Contratto = RevisioneMese(numero, kMarzo);
        TKVTMovimentiElenco elenco;
        elenco.Carica(s.Contratto, 3, 2025);
        s.TotaliMovimenti = elenco.Totali.Elementi;
        TKVTCedolino c;
        s.PermessoMalattia = c.DatiPermesso(s.Contratto, QStringLiteral("MAL"), 3, 2025);
        s.PermessoVisiteMediche = c.DatiPermesso(s.Contratto, QStringLiteral("VISMED"), 3, 2025);
        s.PermessoFormazione = c.DatiPermesso(s.Contratto, QStringLiteral("FORM"), 3, 2025);
        s.Box.fill(false);
        for (TKVTBoxCedolino b : box)
            s.Box.at(static_cast<size_t>(b)) = true;
        s.BoxPerRiga = perRiga;
        return s;
    }

    /// Stores the kind of hiring, term and end of the contract as a case gives them, the revision
    /// of March its newest, or with a later open-ended revision from `successiva` when that is a
    /// date: the page reads the relationship's last day from the archive.
    void ImpostaTermine(const QString& tipo, const QDate& termine, const QDate& fine, const QDate& successiva = {})
    {
        TKVTDatabase db;
        ASSERT_TRUE(db.Query(QStringLiteral("DELETE FROM tb_Contratti WHERE NumContratto = ? AND DataInizioVal > ?"), 1,
                             {numero, kMarzo}));
        ASSERT_TRUE(db.Query(QStringLiteral("UPDATE tb_Contratti SET TipoAssunzione = ?, DataFineContratto = ?, "
                                            "DataLic = ?, DataFineVal = NULL WHERE NumContratto = ?"),
                             1, {tipo, termine, fine, numero}));
        if (!successiva.isValid())
            return;
        SKVTDatiContratto dopo = RevisioneMese(numero, kMarzo);
        dopo.DataInizioVal = successiva;
        dopo.TipoAssunzione = QStringLiteral("TEMPO INDETERMINATO");
        dopo.DataFineContratto = DataNulla();
        ASSERT_TRUE(TKVTContratti().SalvaContratto(dopo, false));
    }

    QString numero;
};

TEST_P(TKVTPaginaCedolinoTest, TheDayGridInTwoHalvesWithItsLinksAndClasses)
{
    SalvaMovimento(numero, QDate(2025, 3, 12), "FER", 480);
    SalvaMovimento(numero, QDate(2025, 3, 13), "ORD20", 7.5);   // not whole minutes
    SalvaMovimento(numero, QDate(2025, 3, 14), "ORD20", 1e-08); // present without time
    const SKVTStatoPagina stato = Stato();
    TKVTPaginaCedolino pagina(stato);
    const QDomDocument doc = PaginaXml(pagina.ComponiPagina(0));
    EXPECT_EQ(pagina.IndiceCedolino(), 0);
    // The holidays of the month are read once for the whole page.
    EXPECT_EQ(pagina.LettureFestivita(), 1);

    const QList<QDomElement> titolo = Elementi(doc, QStringLiteral("h1"));
    ASSERT_EQ(titolo.size(), 1);
    EXPECT_EQ(TestoDi(titolo.first()), QStringLiteral("Cedolino del mese di Marzo 2025 [azioni sul mese]"));
    const QUrlQuery mese = ParametriLink(titolo.first().elementsByTagName("a").at(0).toElement().attribute("href"));
    EXPECT_EQ(Parametro(mese, "mode"), QStringLiteral("title_click"));
    EXPECT_EQ(Parametro(mese, "date"), QStringLiteral("01/01/1900"));

    // Days 1-16 and 17-31, each heading a link of its day.
    const QList<QDomElement> griglie = Elementi(
        doc, QStringLiteral("div"), [](const QDomElement& e) { return e.attribute("class") == "c_main_table"; });
    ASSERT_EQ(griglie.size(), 2);
    const QList<QDomElement> intestazioni1 = Elementi(griglie.at(0), QStringLiteral("th"));
    const QList<QDomElement> intestazioni2 = Elementi(griglie.at(1), QStringLiteral("th"));
    ASSERT_EQ(intestazioni1.size(), 17);
    ASSERT_EQ(intestazioni2.size(), 16);
    EXPECT_EQ(TestoDi(intestazioni1.at(3)), QStringLiteral("Lu 3"));
    EXPECT_EQ(TestoDi(intestazioni2.at(1)), QStringLiteral("Lu 17"));
    const QUrlQuery giorno = ParametriLink(intestazioni1.at(3).firstChildElement("a").attribute("href"));
    EXPECT_EQ(Parametro(giorno, "action"), QStringLiteral("select_value"));
    EXPECT_EQ(Parametro(giorno, "date"), QStringLiteral("03/03/2025"));
    EXPECT_EQ(Parametro(giorno, "ced"), numero);
    EXPECT_EQ(Parametro(giorno, "mese"), QStringLiteral("3"));
    EXPECT_EQ(Parametro(giorno, "anno"), QStringLiteral("2025"));
    EXPECT_EQ(Parametro(giorno, "mode"), QStringLiteral("date_click"));
    // Sunday 2 before the hiring, Monday 3 before it, Wednesday 12 a working day, Sunday 16 a rest day.
    EXPECT_EQ(intestazioni1.at(2).attribute("class"), QStringLiteral("c_festivo c_fuori_contratto"));
    EXPECT_EQ(intestazioni1.at(3).attribute("class"), QStringLiteral("c_fuori_contratto"));
    EXPECT_EQ(intestazioni1.at(12).attribute("class"), QString());
    EXPECT_EQ(intestazioni1.at(16).attribute("class"), QStringLiteral("c_festivo"));

    // Rows in the types' order: worked days as times, holidays as X, the night supplement with
    // its minutes rounded and a present day without time as 00:00.
    const QDomElement ord = RigaGriglia(doc, 0, QStringLiteral("GG LAVORO ORDINARIO"));
    const QDomElement fer = RigaGriglia(doc, 0, QStringLiteral("GG FERIE"));
    const QDomElement ord20 = RigaGriglia(doc, 0, QStringLiteral("Ore MAGGIORAZIONE LAVORO NOTTURNO 20%"));
    EXPECT_EQ(TestoDi(Cella(ord, 11)), QStringLiteral("08:00"));
    EXPECT_EQ(TestoDi(Cella(fer, 12)), QStringLiteral("X"));
    EXPECT_EQ(TestoDi(Cella(ord20, 13)), QStringLiteral("00:08"));
    EXPECT_EQ(TestoDi(Cella(ord20, 14)), QStringLiteral("00:00"));
    const QUrlQuery valore = ParametriLink(Cella(ord, 11).firstChildElement("a").attribute("href"));
    EXPECT_EQ(Parametro(valore, "mode"), QStringLiteral("value_click"));
    EXPECT_EQ(Parametro(valore, "val"), QStringLiteral("480"));
    EXPECT_EQ(Parametro(valore, "cod_mov"), QStringLiteral("ORD"));
    EXPECT_EQ(Parametro(valore, "azzerato"), QStringLiteral("false"));
    EXPECT_EQ(Parametro(ParametriLink(Cella(ord20, 14).firstChildElement("a").attribute("href")), "val"),
              QStringLiteral("1E-8"));
    // A day without a value: the "+" cell.
    const QDomElement vuota = Cella(fer, 11);
    EXPECT_EQ(vuota.attribute("class"), QStringLiteral("c_only_hover_visible"));
    EXPECT_EQ(TestoDi(vuota), QStringLiteral("+"));
    EXPECT_EQ(vuota.firstChildElement("a").attribute("title"),
              QStringLiteral("Clicca qui per inserire [GG\u00a0FERIE] nel giorno 11/03/2025"));
    EXPECT_EQ(Parametro(ParametriLink(vuota.firstChildElement("a").attribute("href")), "mode"),
              QStringLiteral("plus_click"));
    // The row title covers the month.
    EXPECT_EQ(Parametro(ParametriLink(ord.firstChildElement().firstChildElement("a").attribute("href")), "mode"),
              QStringLiteral("movtype_click"));
    // The second half's rows start at day 17.
    EXPECT_EQ(TestoDi(Cella(RigaGriglia(doc, 1, QStringLiteral("GG LAVORO ORDINARIO")), 1)), QStringLiteral("08:00"));
}

TEST_P(TKVTPaginaCedolinoTest, TheBoxTableHoldsTheChosenBoxesRowByRow)
{
    using B = TKVTBoxCedolino;
    struct Caso
    {
        const char* nome;
        std::initializer_list<B> box;
        int perRiga;
        QList<int> celle; // cells per row of the box table
    };
    const Caso casi[] = {
        {"all nine, three a row: an empty row closes the table",
         {B::RiepilogoTotali, B::RiepilogoCedolinoMensile, B::PremiAnticipiLiquidazioni, B::TFR, B::RiepilogoFerie,
          B::RiepilogoPermessi, B::Tredicesima, B::OrariDiLavoro, B::DatiDelContratto},
         3,
         {3, 3, 3, 0}},
        {"boxes 1, 4 and 9, two a row", {B::RiepilogoTotali, B::TFR, B::DatiDelContratto}, 2, {2, 1}},
        {"no box", {}, 3, {0}},
        {"no boxes per row chosen: one a row", {B::OrariDiLavoro, B::DatiDelContratto}, 1, {1, 1, 0}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const SKVTStatoPagina stato = Stato(c.box, c.perRiga);
        const QDomDocument doc = PaginaXml(TKVTPaginaCedolino(stato).ComponiPagina(0));
        const QList<QDomElement> tabelle = Elementi(
            doc, QStringLiteral("table"), [](const QDomElement& e) { return e.attribute("class") == "c_tabled_tips"; });
        ASSERT_EQ(tabelle.size(), 1);
        QList<int> celle;
        for (const QDomElement& r : RigheTabella(tabelle.first()))
        {
            int n = 0;
            for (QDomElement td = r.firstChildElement("td"); !td.isNull(); td = td.nextSiblingElement("td"))
                ++n;
            celle << n;
        }
        EXPECT_EQ(celle, c.celle);
    }
}

TEST_P(TKVTPaginaCedolinoTest, TheTotalsOfAComputedMonth)
{
    TKVTPaginaCedolino aperta(Stato());
    const QDomDocument notizia = PaginaXml(aperta.HtmlRiepilogoTotali(0, QStringLiteral("RiepilogoTotali.png")));
    EXPECT_EQ(TestoDi(Elementi(notizia, QStringLiteral("h2")).value(0)), QStringLiteral("Riepilogo totali"));
    EXPECT_EQ(TestoDi(Elementi(notizia, QStringLiteral("strong")).value(0)),
              QStringLiteral("Il totale sarà visibile solo dopo l'elaborazione"));

    // The lines the calculation writes, and the base of the month's TFR accrual.
    RigaElaborato(numero, 3, 2025, QStringLiteral("ORD"), 0, 1000);
    RigaElaborato(numero, 3, 2025, QStringLiteral("_CONTRIBUTI"), 80, 0);
    RigaElaborato(numero, 3, 2025, QStringLiteral("XYZ"), -5, 0); // an item the catalogue lacks
    TKVTDatabase().Query(
        QStringLiteral("INSERT INTO tb_Movimenti (Contratto_Num, Data, MovimentiTipi_Codice, Quantita, "
                       "Speciale, Imponibile) VALUES (?, ?, '_TFR', 74.07, -1, 1000)"),
        1, {numero, QDate(2025, 3, 15)});
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(numero, kMarzo));
    const SKVTStatoPagina stato = Stato();
    TKVTPaginaCedolino pagina(stato);
    const QDomDocument doc = PaginaXml(pagina.HtmlRiepilogoTotali(0, QStringLiteral("RiepilogoTotali.png")));
    const QList<QDomElement> righe = RigheTabella(Elementi(doc, QStringLiteral("table")).first());
    QStringList testi;
    for (const QDomElement& r : righe)
        testi << Celle(r).join(u'|');
    EXPECT_EQ(testi, (QStringList{
                         QStringLiteral("Movimento|Trattenute|Competenze"),
                         QStringLiteral("LAVORO ORDINARIO||€ 1.000,00"),
                         QStringLiteral("CONTRIBUTI INPS (QUOTA LAVORATORE)|€ 80,00|"),
                         QStringLiteral("XYZ|€ -5,00|"),
                         QString(),
                         QStringLiteral("TOTALE LORDO:|€ 1.000,00"),
                         QStringLiteral("TOTALE NETTO:|€ 925,00"),
                         QString(),
                         QStringLiteral("IMPONIBILE DI RATEO TFR|€ 1.000,00"),
                     }));
    EXPECT_EQ(righe.at(1).attribute("class"), QStringLiteral("c_tr_1"));
    EXPECT_EQ(righe.at(2).attribute("class"), QStringLiteral("c_tr_0"));
}

/// Lines whose third decimals push the unrounded sums a cent away from the sums of the amounts
/// shown: the totals are those of the amounts shown, as on the printed payslip.
TEST_P(TKVTPaginaCedolinoTest, TheTotalsAreTheSumsOfTheAmountsShown)
{
    RigaElaborato(numero, 3, 2025, QStringLiteral("ORD"), 0, 1000.004);
    RigaElaborato(numero, 3, 2025, QStringLiteral("_SCATTI"), 0, 100.004);
    RigaElaborato(numero, 3, 2025, QStringLiteral("_SUPERMINIMO"), 0, 100.434);
    RigaElaborato(numero, 3, 2025, QStringLiteral("_CONTRIBUTI"), 71.284, 0);
    RigaElaborato(numero, 3, 2025, QStringLiteral("_CASSAMAL"), 2.164, 0);
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(numero, kMarzo));
    const QDomDocument doc = PaginaXml(TKVTPaginaCedolino(Stato()).HtmlRiepilogoTotali(0, QString()));
    QStringList testi;
    for (const QDomElement& r : RigheTabella(Elementi(doc, QStringLiteral("table")).first()))
        testi << Celle(r).join(u'|');
    // Unrounded: 1200.442 and 1200.442 - 73.448 = 1126.994 would show 1.200,44 and 1.126,99.
    EXPECT_EQ(testi.mid(0, 9), (QStringList{
                                   QStringLiteral("Movimento|Trattenute|Competenze"),
                                   QStringLiteral("LAVORO ORDINARIO||€ 1.000,00"),
                                   QStringLiteral("SCATTI DI ANZIANITÀ||€ 100,00"),
                                   QStringLiteral("SUPERMINIMO||€ 100,43"),
                                   QStringLiteral("CONTRIBUTI INPS (QUOTA LAVORATORE)|€ 71,28|"),
                                   QStringLiteral("CASSA MALATTIA (QUOTA LAVORATORE)|€ 2,16|"),
                                   QString(),
                                   QStringLiteral("TOTALE LORDO:|€ 1.200,43"),
                                   QStringLiteral("TOTALE NETTO:|€ 1.126,99"),
                               }));
}

/// A month of a monthly pay of 1.003,99 (38.615 a day): 25 ordinary days and a holiday. Each line
/// shows its quantity x its price rounded once, 965,38 and 38,62 (the holiday never takes the
/// rounding: not 38,61), and the cent the day lines need to add up to the month's pay stands in a
/// line of its own after them, as on the printed payslip: the totals stay 1.003,99 and 932,71.
/// The same month as the computation stores it, the lines rounded and the rounding a line of
/// its own ("ARR", listed last by the catalogue), shows the same; so does a month of 1.137,86 (22
/// + 3 days at 43,7638: 962,80 + 131,29 and the rounding 0,01) with its seniority increments, which
/// say how many at what amount each (two lines of the one item, for the test: one counted, one
/// in hours).
TEST_P(TKVTPaginaCedolinoTest, TheRoundingOfTheMonthsPayStandsInALineOfItsOwn)
{
    struct Riga
    {
        const char* voce;
        double riferimento;
        const char* um;
        double base;
        double competenze;
    };
    struct Caso
    {
        const char* nome;
        QList<Riga> righe;
        QStringList attese;
    };
    const double giorno = 1003.99 / 26;
    const Caso casi[] = {
        {"stored unrounded",
         {{"ORD", 25, "GG", giorno, 25 * giorno}, {"FES", 1, "GG", giorno, giorno}},
         {QStringLiteral("LAVORO ORDINARIO||€ 965,38"), QStringLiteral("FESTIVITÀ||€ 38,62"),
          QStringLiteral("ARROTONDAMENTO PAGA MENSILE||€ -0,01"),
          QStringLiteral("CONTRIBUTI INPS (QUOTA LAVORATORE)|€ 71,28|"), QString(),
          QStringLiteral("TOTALE LORDO:|€ 1.003,99"), QStringLiteral("TOTALE NETTO:|€ 932,71")}},
        {"stored as printed, with the rounding",
         {{"ARR", 1, "VALUTA", -0.01, -0.01}, {"ORD", 25, "GG", 38.615, 965.38}, {"FES", 1, "GG", 38.615, 38.62}},
         {QStringLiteral("LAVORO ORDINARIO||€ 965,38"), QStringLiteral("FESTIVITÀ||€ 38,62"),
          QStringLiteral("ARROTONDAMENTO PAGA MENSILE||€ -0,01"),
          QStringLiteral("CONTRIBUTI INPS (QUOTA LAVORATORE)|€ 71,28|"), QString(),
          QStringLiteral("TOTALE LORDO:|€ 1.003,99"), QStringLiteral("TOTALE NETTO:|€ 932,71")}},
        {"level CS stored as printed, with an increment",
         {{"ORD", 22, "GG", 43.7638, 962.80},
          {"FES", 3, "GG", 43.7638, 131.29},
          {"_SCATTI", 1, "SC", 37.13, 37.13},
          // An hourly pay's increment: the hours at its amount an hour, 86.6667 x 0.2648 = 22.9493.
          {"_SCATTI", 86 + 40 / 60.0, "ORE", 0.2648, 22.95},
          {"ARR", 1, "VALUTA", 0.01, 0.01}},
         // The catalogue lists the increments before the holidays; the rounding follows the last
         // day line.
         {QStringLiteral("LAVORO ORDINARIO||€ 962,80"), QStringLiteral("SCATTI DI ANZIANITÀ (86,6667 ore × 0,2648)||€ 22,95"),
          QStringLiteral("SCATTI DI ANZIANITÀ (1 × 37,13)||€ 37,13"),
          QStringLiteral("FESTIVITÀ||€ 131,29"), QStringLiteral("ARROTONDAMENTO PAGA MENSILE||€ 0,01"),
          QStringLiteral("CONTRIBUTI INPS (QUOTA LAVORATORE)|€ 71,28|"), QString(),
          // 962,80 + 37,13 + 22,95 + 131,29 + 0,01 = 1.154,18; less 71,28: 1.082,90.
          QStringLiteral("TOTALE LORDO:|€ 1.154,18"), QStringLiteral("TOTALE NETTO:|€ 1.082,90")}},
    };
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(numero, kMarzo));
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Elaborato WHERE Contratto_Num = ?"), 1, {numero}));
        for (const Riga& r : caso.righe)
            ASSERT_TRUE(TKVTDatabase().Query(
                QStringLiteral("INSERT INTO tb_Elaborato (Contratto_Num, Mese, Anno, Voce, Riferimento, UM, "
                               "ImportoBase, Competenze, Trattenute) VALUES (?, 3, 2025, ?, ?, ?, ?, ?, 0)"),
                1,
                {numero, QString::fromLatin1(r.voce), r.riferimento, QString::fromLatin1(r.um), r.base,
                 r.competenze}));
        RigaElaborato(numero, 3, 2025, QStringLiteral("_CONTRIBUTI"), 71.28, 0);
        const QDomDocument doc = PaginaXml(TKVTPaginaCedolino(Stato()).HtmlRiepilogoTotali(0, QString()));
        QStringList testi;
        for (const QDomElement& r : RigheTabella(Elementi(doc, QStringLiteral("table")).first()))
            testi << Celle(r).join(u'|');
        EXPECT_EQ(testi.mid(1, caso.attese.size()), caso.attese);
    }
}

/// The INPS contributions and the sickness fund show the hours they are charged on at what amount
/// an hour, as the printed payslip shows them beside the amount: 156 hours x 0,31 = 48,36 and
/// 156 x 0,02 = 3,12; 86 h 30 x 0,31 = 26,815, 26,82. A line stored without its hours (by an earlier
/// release) shows its amount alone.
TEST_P(TKVTPaginaCedolinoTest, TheContributionsSayTheHoursTheyAreChargedOn)
{
    struct Caso
    {
        const char* nome;
        double ore;
        QStringList attese;
    };
    const Caso casi[] = {
        {"156 hours",
         156,
         {QStringLiteral("CONTRIBUTI INPS (QUOTA LAVORATORE) (156 ore × 0,31)|€ 48,36|"),
          QStringLiteral("CASSA MALATTIA (QUOTA LAVORATORE) (156 ore × 0,02)|€ 3,12|")}},
        {"86 hours and a half",
         86.5,
         {QStringLiteral("CONTRIBUTI INPS (QUOTA LAVORATORE) (86,5 ore × 0,31)|€ 26,82|"),
          QStringLiteral("CASSA MALATTIA (QUOTA LAVORATORE) (86,5 ore × 0,02)|€ 1,73|")}},
        {"stored without hours",
         0,
         {QStringLiteral("CONTRIBUTI INPS (QUOTA LAVORATORE)|€ 71,28|"),
          QStringLiteral("CASSA MALATTIA (QUOTA LAVORATORE)|€ 2,16|")}},
    };
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(numero, kMarzo));
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Elaborato WHERE Contratto_Num = ?"), 1, {numero}));
        RigaElaborato(numero, 3, 2025, QStringLiteral("ORD"), 0, 1000);
        for (const auto& [voce, tariffa] : {std::pair{"_CONTRIBUTI", 0.31}, std::pair{"_CASSAMAL", 0.02}})
            ASSERT_TRUE(TKVTDatabase().Query(
                QStringLiteral("INSERT INTO tb_Elaborato (Contratto_Num, Mese, Anno, Voce, Riferimento, UM, "
                               "ImportoBase, Competenze, Trattenute) VALUES (?, 3, 2025, ?, ?, 'VALUTA', ?, 0, ?)"),
                1,
                {numero, QString::fromLatin1(voce), caso.ore, tariffa,
                 caso.ore != 0 ? KVTImportoMostrato(caso.ore * tariffa) : (tariffa > 0.1 ? 71.28 : 2.16)}));
        const QDomDocument doc = PaginaXml(TKVTPaginaCedolino(Stato()).HtmlRiepilogoTotali(0, QString()));
        QStringList testi;
        for (const QDomElement& r : RigheTabella(Elementi(doc, QStringLiteral("table")).first()))
            testi << Celle(r).join(u'|');
        EXPECT_EQ(testi.mid(2, 2), caso.attese);
    }
}

/// No number on the page shows more decimals than its kind has: money to the cent, rates to four
/// decimals, days and hours in the shortest form of the day grid (an hourly pay of 5.1058078864…
/// shows 5,1058).
TEST_P(TKVTPaginaCedolinoTest, NoRawFloatingPointTextOnThePage)
{
    SalvaMovimento(numero, QDate(2025, 3, 15), "_TFR", 74.0712345678, -1);
    SalvaMovimento(numero, QDate(2025, 3, 15), "_TREDICESIMA", 83.3333333333, -1);
    RigaElaborato(numero, 3, 2025, QStringLiteral("ORD"), 0, 1147.9166666667);
    // A third of the TFR fund paid out: 24.6904115… shown as the amount it gives.
    ASSERT_TRUE(
        TKVTCedolino().ImpostaForzatura(numero, 3, 2025, QStringLiteral("TFR"), 33.3333, QStringLiteral("PERCENT")));
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(numero, kMarzo));
    SKVTStatoPagina stato =
        Stato({TKVTBoxCedolino::RiepilogoTotali, TKVTBoxCedolino::PremiAnticipiLiquidazioni, TKVTBoxCedolino::TFR,
               TKVTBoxCedolino::Tredicesima, TKVTBoxCedolino::DatiDelContratto});
    stato.Contratto.PagaOra = 5.10580788640835;
    stato.Contratto.PagaMen = 1147.9166666667;
    const QString pagina = TKVTPaginaCedolino(stato).ComponiPagina(0);
    const QString testo = TestoDi(PaginaXml(pagina).documentElement());
    EXPECT_FALSE(testo.contains(QRegularExpression(QStringLiteral("\\d,\\d{5,}")))) << testo.toStdString();
    for (const char* atteso : {"Paga oraria€ 5,1058", "Paga mensile€ 1.147,92", "€ 1.147,92", "Precedente: € 0,00",
                               "Maturato: € 74,07", "Liquidato: € 24,69", "Residuo: € 49,38",
                               "Maturato nel mese corrente:€ 83,33", "Accantonato: € 74,07", "% (= € 24,69)"})
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << "\n" << testo.toStdString();
}

TEST_P(TKVTPaginaCedolinoTest, HostileTextsShowAsText)
{
    const SKVTStatoPagina stato = Stato({TKVTBoxCedolino::DatiDelContratto});
    const QString corpo = TKVTPaginaCedolino(stato).ComponiPagina(0);
    const QDomDocument doc = PaginaXml(corpo);
    EXPECT_TRUE(Elementi(doc, QStringLiteral("script")).isEmpty());
    EXPECT_FALSE(corpo.contains(QStringLiteral("<script")));
    QStringList righe;
    for (const QDomElement& tr : Elementi(doc, QStringLiteral("tr")))
        righe << Celle(tr).join(u'|');
    EXPECT_TRUE(righe.contains(QStringLiteral("Datore di lavoro|D'Angelo <script>alert(1)</script> Renée & \"Zoë\"")));
    // A woman employer is named so.
    SKVTStatoPagina datrice = stato;
    datrice.Contratto.Datore.Sesso = QStringLiteral("F");
    EXPECT_TRUE(TKVTPaginaCedolino(datrice).ComponiPagina(0).contains(QStringLiteral("<td>Datrice di lavoro</td>")));
    EXPECT_TRUE(righe.contains(QStringLiteral("Nome dipendente|POPESCU ANA <b>MARIA</b>")));
    EXPECT_TRUE(righe.contains(QStringLiteral("Contratto n°|") + numero));
    EXPECT_TRUE(
        righe.contains(QStringLiteral("Data del patrono|24/06/") + QString::number(QDate::currentDate().year())));
}

// A contract without a patron day (the missing date, 01/01/1900) shows the row empty, not as
// 1 January of this year.
TEST_P(TKVTPaginaCedolinoTest, NoPatronDayEnteredShowsNothing)
{
    SKVTStatoPagina stato = Stato({TKVTBoxCedolino::DatiDelContratto});
    stato.Contratto.DataPatrono = DataNullaContratto();
    const QDomDocument doc = PaginaXml(TKVTPaginaCedolino(stato).ComponiPagina(0));
    QStringList righe;
    for (const QDomElement& tr : Elementi(doc, QStringLiteral("tr")))
        righe << Celle(tr).join(u'|');
    EXPECT_TRUE(righe.contains(QStringLiteral("Data del patrono|"))) << righe.join(u'\n').toStdString();
}

TEST_P(TKVTPaginaCedolinoTest, WarningsAboutTheContract)
{
    const QDate primo = kMarzo;
    struct Caso
    {
        const char* nome;
        std::function<void(SKVTStatoPagina&)> modifica;
        QStringList righe;
    };
    const QString uni =
        QStringLiteral("Nel caso il dipendente sia in possesso della certificazione di qualità di cui "
                       "alla norma tecnica UNI 11766:2019 in corso di validità, gli spetta "
                       "un'indennità del valore definito nell'articolo 34 comma 7 del CCNL, assorbibile "
                       "nel superminimo.");
    const QString livelloB = QStringLiteral("Al compimento dei dodici mesi di anzianità, il dipendente deve essere "
                                            "inquadrato nel livello B. Creare una nuova revisione di contratto.");
    // Night assistance, table D level CS, a monthly pay linked to the minimum, in March of a year.
    const auto notturnaCS = [](int anno)
    {
        return [anno](SKVTStatoPagina& s)
        {
            s.Anno = anno;
            s.Contratto.Livello_Cod = QStringLiteral("DCS");
            s.Contratto.MetodoRetribuzione = 0;
            s.Contratto.PagaCollegataMinimo = true;
            s.Contratto.SuperminimoAutomatico = false;
        };
    };
    const Caso casi[] = {
        {"level B: none", [](SKVTStatoPagina& s) { s.Contratto.Livello_Cod = QStringLiteral("B"); }, {}},
        {"level AA after 366 days",
         [&](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("AA");
             s.Contratto.DataAss = primo.addDays(-366);
         },
         {livelloB}},
        {"level AA after 365 days, and \"aa\"",
         [&](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("aa");
             s.Contratto.DataAss = primo.addDays(-400);
         },
         {}},
        {"level BBS without the child's birth: rule B and UNI",
         [](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("BBS");
             s.Contratto.PersonaAssistita.DataNascita = DataNulla();
         },
         {QStringLiteral("Il dipendente è inquadrato nel livello BS. Inserendo la data di nascita della persona "
                         "assistita, il software potrà controllare la clausola del contratto all'articolo 34 comma 3 "
                         "del CCNL."),
          uni}},
        {"level GCS: two persons and UNI",
         [](SKVTStatoPagina& s) { s.Contratto.Livello_Cod = QStringLiteral("GCS"); },
         {QStringLiteral("Nel caso il dipendente assista più di una persona non autosufficiente, gli spetta "
                         "un'indennità del valore definito nell'articolo 34 comma 4 del CCNL, assorbibile nel "
                         "superminimo."),
          uni}},
        // A woman worker and a woman employer are named so.
        {"a woman of level GCS whose employer's document has expired",
         [](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("GCS");
             s.Contratto.Dipendente.Sesso = QStringLiteral("F");
             s.Contratto.Datore.Sesso = QStringLiteral("F");
             s.Contratto.Datore.NumDocId = QStringLiteral("AB123");
             s.Contratto.Datore.ScadDocId = QDate(2025, 3, 31);
         },
         {QStringLiteral("Il documento d'identità della datrice risulta scaduto il 31/03/2025."),
          QStringLiteral("Nel caso la dipendente assista più di una persona non autosufficiente, le spetta "
                         "un'indennità del valore definito nell'articolo 34 comma 4 del CCNL, assorbibile nel "
                         "superminimo."),
          QStringLiteral("Nel caso la dipendente sia in possesso della certificazione di qualità di cui alla norma "
                         "tecnica UNI 11766:2019 in corso di validità, le spetta un'indennità del valore definito "
                         "nell'articolo 34 comma 7 del CCNL, assorbibile nel superminimo.")}},
        {"a woman of level BBS without the child's birth",
         [&](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("BBS");
             s.Contratto.Dipendente.Sesso = QStringLiteral("F");
             s.Contratto.PersonaAssistita.DataNascita = DataNulla();
         },
         {QStringLiteral("La dipendente è inquadrata nel livello BS. Inserendo la data di nascita della persona "
                         "assistita, il software potrà controllare la clausola del contratto all'articolo 34 comma 3 "
                         "del CCNL."),
          QStringLiteral("Nel caso la dipendente sia in possesso della certificazione di qualità di cui alla norma "
                         "tecnica UNI 11766:2019 in corso di validità, le spetta un'indennità del valore definito "
                         "nell'articolo 34 comma 7 del CCNL, assorbibile nel superminimo.")}},
        {"a woman of level AA after 366 days",
         [&](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("AA");
             s.Contratto.Dipendente.Sesso = QStringLiteral("F");
             s.Contratto.DataAss = primo.addDays(-366);
         },
         {QStringLiteral("Al compimento dei dodici mesi di anzianità, la dipendente deve essere inquadrata nel "
                         "livello B. Creare una nuova revisione di contratto.")}},
        {"sickness used beyond the entitlement; documents expiring on the last day and the next month's first",
         [](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("B");
             s.PermessoMalattia.QuantitaResidua = -0.5;
             s.Contratto.Datore.NumDocId = QStringLiteral("AB123");
             s.Contratto.Datore.ScadDocId = QDate(2025, 3, 31);
             s.Contratto.Dipendente.NumDocId = QStringLiteral("CD456");
             s.Contratto.Dipendente.ScadDocId = QDate(2025, 4, 1);
             s.Contratto.PersonaAssistita.PermSoggNum = QStringLiteral("  ");
             s.Contratto.PersonaAssistita.PermSoggScad = QDate(2020, 1, 1);
         },
         {QStringLiteral("Sono stati liquidati più giorni di malattia rispetto a quelli disponibili."),
          QStringLiteral("Il documento d'identità del datore risulta scaduto il 31/03/2025.")}},
        // The minimum wages of March 2025: table A level C 1070.94 a month, table C level C 7.49
        // an hour.
        {"a linked pay with an automatic superminimum below the minimum: paid the minimum",
         [](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("AC");
             s.Contratto.MetodoRetribuzione = 0;
             s.Contratto.PagaCollegataMinimo = true;
             s.Contratto.SuperminimoAutomatico = true;
             s.Contratto.RetribuzioneLorda = 1000;
         },
         {QStringLiteral("Retribuzione lorda inferiore al minimo retributivo in vigore: € 1.000,00 contro € "
                         "1.070,94 al mese; si paga il minimo")}},
        {"an hourly pay typed below the minimum: paid as typed",
         [](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("CC");
             s.Contratto.MetodoRetribuzione = 1;
             s.Contratto.PagaCollegataMinimo = false;
             s.Contratto.SuperminimoAutomatico = false;
             s.Contratto.PagaOra = 7;
             s.Contratto.Superminimo = 0;
         },
         {QStringLiteral("Retribuzione lorda inferiore al minimo retributivo in vigore: € 7,00 contro € 7,49 "
                         "all'ora; si paga la retribuzione indicata nel contratto")}},
        {"a pay typed at the minimum, and a superminimum over it: none",
         [](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("AC");
             s.Contratto.MetodoRetribuzione = 0;
             s.Contratto.PagaCollegataMinimo = false;
             s.Contratto.SuperminimoAutomatico = false;
             s.Contratto.PagaMen = 1000;
             s.Contratto.Superminimo = 70.94;
         },
         {}},
        // A month paid on a minimum of an earlier year: the tables hold none of 2027 (table D level
        // CS: 1.372,91 from 1 January 2026), so March 2027 is paid on 2026's and says so.
        {"table D level CS in March 2027: the minimum of 2026",
         notturnaCS(2027),
         {QStringLiteral("Il minimo retributivo del livello CS (tabella D) per il 2027 non è nella tabella dei "
                         "minimi: il cedolino usa quello in vigore dal 01/01/2026. Aggiornare la tabella in "
                         "\"Minimi Retributivi\"."),
          uni}},
        {"table D level CS in March 2026: its own minimum", notturnaCS(2026), {uni}},
        // A month of hiring or dismissal covered for fewer than 15 of its 31 days accrues nothing.
        {"hired on Tuesday 18 March, 14 days: no accrual",
         [](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("B");
             s.Contratto.DataAss = QDate(2025, 3, 18);
         },
         {QStringLiteral("Frazione di mese inferiore a 15 giorni: nessun rateo maturato")}},
        {"hired on Monday 17 March, 15 days",
         [](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("B");
             s.Contratto.DataAss = QDate(2025, 3, 17);
         },
         {}},
        {"dismissed on Friday 14 March, 14 days: no accrual",
         [&](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("B");
             s.Contratto.DataAss = primo.addDays(-400);
             s.Contratto.DataLic = QDate(2025, 3, 14);
         },
         {QStringLiteral("Frazione di mese inferiore a 15 giorni: nessun rateo maturato")}},
        {"dismissed on Saturday 15 March, 15 days",
         [&](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("B");
             s.Contratto.DataAss = primo.addDays(-400);
             s.Contratto.DataLic = QDate(2025, 3, 15);
         },
         {}},
        // The reminder about maternity belongs to the months that hold maternity days: a woman's
        // dismissal month, whose thirteenth month is forced, has none and says nothing of it.
        {"a woman's dismissal month, the thirteenth forced: no maternity line",
         [&](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("B");
             s.Contratto.Dipendente.Sesso = QStringLiteral("F");
             s.Contratto.DataAss = primo.addDays(-400);
             s.Contratto.DataLic = QDate(2025, 3, 20);
             SKVTMovimentoTotale t = InizializzaMovimentoTotale();
             t.MovimentiTipi_Codice = QStringLiteral("TREDICESIMA");
             t.Forzato = 1;
             s.TotaliMovimenti = {t};
         },
         {}},
        {"maternity rows of no day: no maternity line",
         [](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("B");
             SKVTMovimentoTotale t = InizializzaMovimentoTotale();
             t.MovimentiTipi_Codice = QStringLiteral("MAT");
             t.NumeroMovimenti = 2;
             s.TotaliMovimenti = {t};
         },
         {}},
        {"a month with 12 days of maternity: the maternity line once",
         [](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("B");
             s.Contratto.Dipendente.Sesso = QStringLiteral("F");
             SKVTMovimentoTotale t = InizializzaMovimentoTotale();
             t.MovimentiTipi_Codice = QStringLiteral("MAT");
             t.NumeroMovimenti = 12;
             t.QuantitaUtile = 12;
             SKVTMovimentoTotale tredicesima = InizializzaMovimentoTotale();
             tredicesima.MovimentiTipi_Codice = QStringLiteral("TREDICESIMA");
             tredicesima.Forzato = 1;
             s.TotaliMovimenti = {t, tredicesima, t};
         },
         {QStringLiteral(
             "Si ricorda che in caso di maternità solo il 20% della 13ma mensilità è a carico del datore di "
             "lavoro.")}},
        // Every sentence that names the employer, the worker or the child assisted takes the words
        // of the sex recorded.
        {"a woman employer in a month of maternity",
         [](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("B");
             s.Contratto.Dipendente.Sesso = QStringLiteral("F");
             s.Contratto.Datore.Sesso = QStringLiteral("F");
             SKVTMovimentoTotale t = InizializzaMovimentoTotale();
             t.MovimentiTipi_Codice = QStringLiteral("MAT");
             t.QuantitaUtile = 26;
             s.TotaliMovimenti = {t};
         },
         {QStringLiteral("Si ricorda che in caso di maternità solo il 20% della 13ma mensilità è a carico della "
                         "datrice di lavoro.")}},
        {"level BBS, a girl under 6 assisted by a woman",
         [&](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("BBS");
             s.Contratto.Dipendente.Sesso = QStringLiteral("F");
             s.Contratto.PersonaAssistita.Sesso = QStringLiteral("F");
             s.Contratto.PersonaAssistita.DataNascita = primo.addYears(-3);
         },
         {QStringLiteral("Alla dipendente, essendo inquadrata nel livello BS e considerato che la bambina "
                         "assistita ha meno di 6 anni, spetta un'indennità del valore definito nell'articolo 34 "
                         "comma 3 del CCNL, assorbibile nel superminimo."),
          QStringLiteral("Nel caso la dipendente sia in possesso della certificazione di qualità di cui alla norma "
                         "tecnica UNI 11766:2019 in corso di validità, le spetta un'indennità del valore definito "
                         "nell'articolo 34 comma 7 del CCNL, assorbibile nel superminimo.")}},
        {"level BBS, a boy over 6",
         [&](SKVTStatoPagina& s)
         {
             s.Contratto.Livello_Cod = QStringLiteral("BBS");
             s.Contratto.PersonaAssistita.Sesso = QStringLiteral("M");
             s.Contratto.PersonaAssistita.DataNascita = primo.addYears(-8);
         },
         {QStringLiteral("Al dipendente, essendo inquadrato nel livello BS e considerato che il bambino assistito "
                         "ha più di 6 anni, non spetta più l'indennità come da articolo 34 comma 3 del CCNL."),
          uni}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTStatoPagina stato = Stato();
        c.modifica(stato);
        const QString avvisi = TKVTPaginaCedolino(stato).HtmlAvvisi();
        QStringList righe;
        if (!avvisi.isEmpty())
        {
            const QDomDocument doc = PaginaXml(avvisi);
            const QDomElement cella = Elementi(doc, QStringLiteral("td")).at(1);
            for (const QString& r : cella.text().split(QStringLiteral("- "), Qt::SkipEmptyParts))
                righe << r.simplified();
        }
        EXPECT_EQ(righe, c.righe);
    }
}

TEST_P(TKVTPaginaCedolinoTest, TheFormsOfTheBoxesCarryTheMonthAndTheirKeys)
{
    SalvaMovimento(numero, QDate(2025, 3, 12), "FER", 480);
    SalvaMovimento(numero, QDate(2025, 3, 15), "_TFR", 100, -1);
    ASSERT_TRUE(TKVTCedolino().ImpostaForzatura(numero, 3, 2025, QStringLiteral("FER"), 3, QString()));
    ASSERT_TRUE(TKVTCedolino().ImpostaForzatura(numero, 3, 2025, QStringLiteral("TFR"), 50, QStringLiteral("VALUTA")));
    ASSERT_TRUE(TKVTCedolino().SalvaGiorniMalattia(numero, kMarzo, 2));
    // Computed: the accrual of the month stands.
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(numero, kMarzo));
    using B = TKVTBoxCedolino;
    const SKVTStatoPagina stato = Stato({B::RiepilogoCedolinoMensile, B::PremiAnticipiLiquidazioni, B::TFR,
                                         B::RiepilogoFerie, B::RiepilogoPermessi, B::Tredicesima});
    const QDomDocument doc = PaginaXml(TKVTPaginaCedolino(stato).ComponiPagina(0));
    const auto mese = [&](const QDomElement& modulo, const char* azione)
    {
        EXPECT_FALSE(modulo.isNull()) << azione;
        EXPECT_EQ(modulo.attribute("action"), QStringLiteral("#"));
        EXPECT_EQ(modulo.attribute("method"), QStringLiteral("get"));
        EXPECT_EQ(ValoreCampo(modulo, QStringLiteral("action")), QString::fromLatin1(azione));
        EXPECT_EQ(ValoreCampo(modulo, QStringLiteral("mese")), QStringLiteral("3"));
        EXPECT_EQ(ValoreCampo(modulo, QStringLiteral("anno")), QStringLiteral("2025"));
    };

    // Monthly summary: the days of holiday forced to 3, marked; the hours have no field.
    const QDomElement riassunto = Modulo(doc, QStringLiteral("input_riassunto"));
    mese(riassunto, "set_totali_forzati");
    EXPECT_EQ(ValoreCampo(riassunto, QStringLiteral("ced")), numero);
    QStringList chiavi;
    for (const QDomElement& i : Elementi(riassunto, QStringLiteral("input")))
        if (i.attribute("name").startsWith(QLatin1String("NQ_")))
            chiavi << i.attribute("name") + u'=' + i.attribute("value");
    // The key carries the forced quantity the field shows (it carried the day counted, 1).
    EXPECT_TRUE(chiavi.contains(QStringLiteral("NQ_FER_3_1=3"))) << chiavi.join(u' ').toStdString();
    const QStringList righeFer = [&]
    {
        for (const QDomElement& r : Elementi(riassunto, QStringLiteral("tr")))
            if (TestoDi(r).startsWith(QLatin1String("FERIE")))
                return Celle(r);
        return QStringList();
    }();
    EXPECT_EQ(righeFer, (QStringList{QStringLiteral("FERIE"), QStringLiteral("1 GG"), QStringLiteral("*")}));

    // Bonuses and advances: meals and nights of the contract for the days of the hiring month, the
    // TFR payout as a percentage field that is empty and not marked forced (no amount forced). Hired on Monday 10 March: 10-31 March less Sundays 16, 23 and 30 = 19 days, 19 x 2 =
    // 38 meals and 19 nights (not the whole month's 52 and 26).
    const QDomElement valori = Modulo(doc, QStringLiteral("input_valorimensili"));
    mese(valori, "set_totali_forzati");
    QStringList campi;
    for (const QDomElement& i : Elementi(valori, QStringLiteral("input")))
        if (i.attribute("name").startsWith(QLatin1String("NQ_")))
            campi << i.attribute("name") + u'=' + i.attribute("value");
    EXPECT_EQ(campi,
              (QStringList{QStringLiteral("NQ__PASTI_38_0_QTA=38"), QStringLiteral("NQ__PERNOTT_19_0_QTA=19"),
                           QStringLiteral("NQ__PREMIOUT_0_0_VALUTA=0,00"), QStringLiteral("NQ_TFR_0_0_PERCENT=")}));
    EXPECT_TRUE(TestoDi(valori).contains(QStringLiteral("Accantonato: € 100,00")));

    // The TFR box: its balance, the payout of the month in the amount field, the history.
    const QList<QDomElement> accumulatori = Elementi(
        doc, QStringLiteral("form"), [](const QDomElement& e) { return e.attribute("name") == "input_accumulatore"; });
    ASSERT_EQ(accumulatori.size(), 3); // TFR, holidays, thirteenth month
    const QDomElement tfr = accumulatori.at(0);
    mese(tfr, "liquida_valore_accantonamento");
    EXPECT_EQ(ValoreCampo(tfr, QStringLiteral("codice_voce")), QStringLiteral("TFR"));
    EXPECT_EQ(ValoreCampo(tfr, QStringLiteral("codice_accumulatore")), QStringLiteral("_TFR"));
    EXPECT_EQ(ValoreCampo(tfr, QStringLiteral("liquida_valuta")), QStringLiteral("50,00"));
    EXPECT_EQ(ValoreCampo(tfr, QStringLiteral("liquida_percentuale")), QString());
    QStringList saldo;
    for (const QDomElement& r : Elementi(tfr, QStringLiteral("tr")))
        saldo << Celle(r).join(u'|');
    EXPECT_EQ(saldo, (QStringList{QStringLiteral("Precedente:|€ 0,00"), QStringLiteral("Maturato:|€ 100,00"),
                                  QStringLiteral("Goduto / Liquidato:|€ 50,00"), QStringLiteral("Residuo:|€ 50,00")}));
    const QList<QDomElement> storico = Elementi(doc, QStringLiteral("h3"));
    ASSERT_EQ(storico.size(), 1); // the TFR payment; the thirteenth month has none
    const QDomElement righeStorico = storico.first().nextSiblingElement(QStringLiteral("table"));
    EXPECT_EQ(Celle(RigheTabella(righeStorico).at(1)),
              (QStringList{QStringLiteral("Marzo 2025"), QStringLiteral("TRATTAMENTO DI FINE RAPPORTO"),
                           QStringLiteral("€ 50,00")}));

    // The holiday box with its sickness form, and the month's sickness days.
    const QDomElement malattia = Modulo(doc, QStringLiteral("input_gg_cons_posto"));
    EXPECT_EQ(ValoreCampo(malattia, QStringLiteral("action")), QStringLiteral("set_gg_cons_posto"));
    EXPECT_EQ(ValoreCampo(malattia, QStringLiteral("num_contratto")), numero);
    EXPECT_EQ(ValoreCampo(malattia, QStringLiteral("gg_cons_posto")), QStringLiteral("2"));
    EXPECT_EQ(Elementi(doc, QStringLiteral("h2"), [](const QDomElement& e) { return TestoDi(e) == "Ferie"; }).size(),
              1);
}

/// The month of a dismissal: every box in the page's formats. Days with at most two decimals,
/// hours as hours, money to the cent, the payout fields to the cent, the holidays settled with a
/// final balance of 0 as the payslip prints them ("Liquidate alla cessazione 22,20 / Residuo
/// finale 0,00"), and in the month's summary as the days the payslip pays out.
/// The boxes show what the month pays and what the retention counts. A bonus forced to 150,56 shows
/// 150,56 in its "Tot" column (not "€ 0,00", the month's own value, beside the forced field).
/// The sickness of the opening balances ("Malattia goduta nell'anno", 4 days on 15 February of a
/// contract taken over in March) shows beside the retention days it uses, among which it counts.
TEST_P(TKVTPaginaCedolinoTest, TheBoxesShowWhatTheMonthPaysAndWhatTheRetentionCounts)
{
    ASSERT_TRUE(
        TKVTCedolino().ImpostaForzatura(numero, 3, 2025, QStringLiteral("_PREMIOUT"), 150.56, QStringLiteral("VALUTA")));
    TKVTDatiStorici storico;
    storico.Dati.Contratto = RevisioneMese(numero, kMarzo);
    storico.Dati.DataInizioVal = storico.Dati.Contratto.DataInizioVal;
    storico.Dati.DataIni = storico.Dati.Contratto.DataIni;
    storico.Dati.MalattiaGoduta = 4;
    ASSERT_TRUE(storico.Salva());
    using B = TKVTBoxCedolino;
    const SKVTStatoPagina stato = Stato({B::PremiAnticipiLiquidazioni, B::RiepilogoFerie});
    const QString html = TKVTPaginaCedolino(stato).ComponiPagina(0);
    const QDomDocument doc = PaginaXml(html);

    QStringList premio;
    for (const QDomElement& r : Elementi(Modulo(doc, QStringLiteral("input_valorimensili")), QStringLiteral("tr")))
        if (const QStringList celle = Celle(r); !celle.isEmpty() && celle.first().startsWith(QLatin1String("PREMIO")))
            premio = celle;
    ASSERT_FALSE(premio.isEmpty());
    EXPECT_EQ(premio.value(1), QStringLiteral("€ 150,56"));

    QStringList malattia;
    for (const QDomElement& r : Elementi(doc, QStringLiteral("tr")))
        if (const QStringList celle = Celle(r);
            celle.size() == 2 && (celle.first().contains(QLatin1String("mant. posto")) ||
                                  celle.first().contains(QLatin1String("dallo storico"))))
            malattia << celle.join(u'|').simplified();
    EXPECT_EQ(malattia, (QStringList{QStringLiteral("Goduti mant. posto:|4"),
                                     QStringLiteral("di cui dallo storico (malattia goduta nell'anno):|4"),
                                     QStringLiteral("Residui mant. posto:|6")}))
        << malattia.join(u'\n').toStdString();
}

TEST_P(TKVTPaginaCedolinoTest, TheDismissalMonthInThePagesFormats)
{
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ? WHERE NumContratto = ?"), 1,
                         {QDate(2025, 3, 20), numero});
    // 22.2 days of holiday carried in, settled at the dismissal (the FERLIC line: 22.2 days, and
    // its marker movement of 1e-08 minutes, 1.67e-10 hours); TFR of 3711.3349 paid 63.0316 in
    // the month as an amount typed earlier.
    SalvaMovimento(numero, QDate(2025, 2, 28), "_FER", 22.2, -1, 1);
    SalvaMovimento(numero, QDate(2025, 3, 15), "_TFR", 3711.3349, -1);
    TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_Elaborato (Contratto_Num, Mese, Anno, Voce, Riferimento, UM, "
                                        "Competenze, Trattenute) VALUES (?, 3, 2025, 'FERLIC', ?, 'GG', ?, 0)"),
                         1, {numero, 22.2, 1154.4});
    ASSERT_TRUE(
        TKVTCedolino().ImpostaForzatura(numero, 3, 2025, QStringLiteral("TFR"), 63.0316, QStringLiteral("VALUTA")));
    // Computed: what the month accrued and settled stands.
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(numero, kMarzo));
    using B = TKVTBoxCedolino;
    SKVTStatoPagina stato =
        Stato({B::RiepilogoCedolinoMensile, B::TFR, B::RiepilogoFerie, B::RiepilogoPermessi, B::DatiDelContratto});
    stato.Contratto.OreSett = 54.0000000001;
    stato.PermessoVisiteMediche.QuantitaSpettante = 12;
    stato.PermessoVisiteMediche.QuantitaGoduta = 2.3333333333;
    stato.PermessoVisiteMediche.QuantitaResidua = 9.6666666667;
    // The month's summary as the list gives it: days apportioned (2.17 of a month's 21.67), and
    // the settlement's marker in hours.
    SKVTMovimentoTotale giorni = InizializzaMovimentoTotale();
    giorni.MovimentiTipi_Codice = QStringLiteral("PRGG");
    giorni.TipoMovimento.Descrizione = QStringLiteral("PERMESSO RETRIBUITO");
    giorni.UnitaMisura = QStringLiteral("GG");
    giorni.QuantitaCalcolata = giorni.QuantitaUtile = 2.1666666666667;
    giorni.Speciale = 0;
    SKVTMovimentoTotale marcatore = InizializzaMovimentoTotale();
    marcatore.MovimentiTipi_Codice = QStringLiteral("FERLIC");
    marcatore.TipoMovimento.Descrizione = QStringLiteral("INDENNITÀ FERIE NON GODUTE");
    marcatore.UnitaMisura = QStringLiteral("ORE");
    marcatore.QuantitaCalcolata = marcatore.QuantitaUtile = 1e-08 / 60;
    marcatore.Speciale = 0;
    stato.TotaliMovimenti = {giorni, marcatore};

    const QString pagina = TKVTPaginaCedolino(stato).ComponiPagina(0);
    const QDomDocument doc = PaginaXml(pagina);
    QStringList righe;
    for (const QDomElement& tr : Elementi(doc, QStringLiteral("tr")))
        righe << Celle(tr).join(u'|');
    struct Caso
    {
        const char* cosa;
        const char* riga; // was
    };
    const Caso casi[] = {
        {"days apportioned", "PERMESSO RETRIBUITO|2,17 GG|"},                 // 2,16666666666667 GG
        // The days the payslip pays out (its FERLIC line), not the marker's 1e-08 minutes as hours.
        {"the settlement's days", "INDENNITÀ FERIE NON GODUTE|22,2 GG|"},     // 0 ORE, 1,66666666666667E-10 ORE
        {"holidays carried in", "Precedente:|22,2"},                          // 22,2000
        {"holidays accrued", "Maturato:|0"},                                  // 0,0000
        {"holidays taken", "Goduto / Liquidato:|0"},                          // 0,0000
        {"holidays settled", "Liquidate alla cessazione:|22,2"},              // (no row)
        {"holidays left", "Residuo:|0"},                                      // 22,2000
        {"TFR carried in", "Precedente:|€ 0,00"},                             // unchanged
        {"TFR accrued", "Maturato:|€ 3.711,33"},                              // unchanged
        {"TFR paid", "Goduto / Liquidato:|€ 63,03"},                          // unchanged
        {"TFR left: 3711.3349 - 63.0316 = 3648.3033", "Residuo:|€ 3.648,30"}, // unchanged
        {"hours of medical visits used", "Goduto:|2,33"},                     // 2,3333333333
        {"hours of medical visits left", "Residuo:|9,67"},                    // 9,6666666667
        {"weekly hours", "Ore settimanali|54"},                               // 54,0000000001
    };
    for (const Caso& c : casi)
        EXPECT_TRUE(righe.contains(QString::fromUtf8(c.riga))) << c.cosa << "\n" << righe.join(u'\n').toStdString();
    EXPECT_EQ(righe.filter(QRegularExpression(QStringLiteral("^Liquidate alla cessazione"))).size(), 1);

    // The payout field shows the cents paid and carries the amount stored beside it.
    const QList<QDomElement> accumulatori = Elementi(
        doc, QStringLiteral("form"), [](const QDomElement& e) { return e.attribute("name") == "input_accumulatore"; });
    ASSERT_EQ(accumulatori.size(), 2);
    EXPECT_EQ(ValoreCampo(accumulatori.at(0), QStringLiteral("liquida_valuta")), QStringLiteral("63,03")); // 63,0316
    EXPECT_EQ(ValoreCampo(accumulatori.at(0), QStringLiteral("liquida_valuta_precedente")), QStringLiteral("63,0316"));
    const QDomElement riassunto = Modulo(doc, QStringLiteral("input_riassunto"));
    EXPECT_EQ(ValoreCampo(riassunto, QStringLiteral("NQ_PRGG_2,1666666666667_0")), QStringLiteral("2,17"));

    // No figure anywhere with more than four decimals (a rate has four: "Paga oraria € 4,8306") or
    // in exponent form, in the text or in a field a user sees.
    QString visto = TestoDi(doc.documentElement());
    for (const QDomElement& i : Elementi(doc, QStringLiteral("input")))
        if (i.attribute("type") == QLatin1String("text"))
            visto += u' ' + i.attribute("value");
    EXPECT_FALSE(visto.contains(QRegularExpression(QStringLiteral("\\d,\\d{5,}|\\dE-?\\d")))) << visto.toStdString();
}

/// TFR and thirteenth month month after month: the balance shown is the stored running total to
/// the cent, the month's share that balance less the one before, so that "Precedente" +
/// "Maturato" - "Liquidato" = "Residuo", each month's "Precedente" is the last month's "Residuo",
/// and the year's shares add up to the year's total.
TEST_P(TKVTPaginaCedolinoTest, AccruedSharesAddUpMonthAfterMonth)
{
    struct Mese
    {
        QDate primo;
        const char* tfr[4];  // Precedente, Maturato, Liquidato, Residuo
        const char* tred[2]; // accrued in the year, accrued in the month
    };
    // TFR: 94.3351 a month gives totals 94.3351, 188.6702, 283.0053, 377.3404, shown 94,34,
    // 188,67, 283,01, 377,34; the shares 94,34, 94,33, 94,34, 94,33 (four shares of 94,34 would
    // add up to 377,36). Thirteenth month: 28.9241 a month, totals 28,92, 57,85, 86,77, 115,70.
    const Mese mesi[] = {
        {kMarzo, {"€ 0,00", "€ 94,34", "€ 0,00", "€ 94,34"}, {"€ 28,92", "€ 28,92"}},
        {QDate(2025, 4, 1), {"€ 94,34", "€ 94,33", "€ 0,00", "€ 188,67"}, {"€ 57,85", "€ 28,93"}},
        {QDate(2025, 5, 1), {"€ 188,67", "€ 94,34", "€ 0,00", "€ 283,01"}, {"€ 86,77", "€ 28,92"}},
        {QDate(2025, 6, 1), {"€ 283,01", "€ 94,33", "€ 0,00", "€ 377,34"}, {"€ 115,70", "€ 28,93"}},
    };
    for (const Mese& m : mesi)
    {
        if (m.primo != kMarzo)
            EmettiMese(numero, m.primo);
        SalvaMovimento(numero, m.primo.addDays(14), "_TFR", 94.3351, -1);
        SalvaMovimento(numero, m.primo.addDays(14), "_TREDICESIMA", 28.9241, -1);
    }
    // Computed month after month: their accruals stand.
    for (const Mese& m : mesi)
        ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(numero, m.primo));
    for (const Mese& m : mesi)
    {
        SCOPED_TRACE(m.primo.toString().toStdString());
        SKVTStatoPagina stato = Stato();
        stato.Cedolini = {TKVTCedolino().CaricaCedolino(numero, m.primo)};
        stato.Mese = m.primo.month();
        const QDomDocument tfr = PaginaXml(TKVTPaginaCedolino(stato).HtmlAccumulatore(
            0, QStringLiteral("TFR"), QStringLiteral("TFR"), 3, false, true, false, QString()));
        QStringList valori;
        for (const QDomElement& tr : Elementi(tfr, QStringLiteral("tr")))
            valori << Celle(tr).value(1);
        EXPECT_EQ(valori, (QStringList{QString::fromUtf8(m.tfr[0]), QString::fromUtf8(m.tfr[1]),
                                       QString::fromUtf8(m.tfr[2]), QString::fromUtf8(m.tfr[3])}));
        const QDomDocument tred = PaginaXml(TKVTPaginaCedolino(stato).HtmlAccumulatore(
            0, QStringLiteral("TREDICESIMA"), QStringLiteral("Tredicesima"), 3, false, true, true, QString()));
        valori.clear();
        for (const QDomElement& tr : Elementi(tred, QStringLiteral("tr")))
            valori << Celle(tr).value(1);
        EXPECT_EQ(valori, (QStringList{QString::fromUtf8(m.tred[0]), QString::fromUtf8(m.tred[1])}));
    }
}

/// A month reopened and not yet computed keeps stored what its former computation accrued (an end
/// since undone: TFR 74,65, holidays 2,17, thirteenth month 28,92 in April): the page shows none of
/// it beside "Il totale sarà visibile solo dopo l'elaborazione", only the balances before the month
/// while they stand (March consolidated: TFR 100,00, holidays 1,5, thirteenth month 30,00 in the
/// year) and "I valori del mese saranno visibili solo dopo l'elaborazione"; with March reopened too,
/// not even those. Consolidated, April shows its accruals: 100,00 + 74,65 = 174,65, 1,5 + 2,17 =
/// 3,67, 30,00 + 28,92 = 58,92; the TFR of the month's values box holds 174,65 (100,00 while April
/// is open, nothing accrued in it yet).
TEST_P(TKVTPaginaCedolinoTest, AnOpenMonthShowsNoFigureOfAFormerComputation)
{
    const QDate aprile(2025, 4, 1);
    EmettiMese(numero, aprile);
    SalvaMovimento(numero, QDate(2025, 3, 15), "_TFR", 100, -1);
    SalvaMovimento(numero, QDate(2025, 3, 15), "_FER", 1.5, -1);
    SalvaMovimento(numero, QDate(2025, 3, 15), "_TREDICESIMA", 30, -1);
    SalvaMovimento(numero, QDate(2025, 4, 15), "_TFR", 74.65, -1);
    SalvaMovimento(numero, QDate(2025, 4, 15), "_FER", 2.17, -1);
    SalvaMovimento(numero, QDate(2025, 4, 15), "_TREDICESIMA", 28.92, -1);
    ASSERT_FALSE(HasFatalFailure());
    const QString attesa = QStringLiteral("I valori del mese saranno visibili solo dopo l'elaborazione");
    struct Caso
    {
        const char* nome;
        std::function<bool()> stato;
        bool aperto; // April open: the notice under each accrual box
        QStringList tfr, ferie, tredicesima;
        const char* accantonato;
    };
    const Caso casi[] = {
        {"April consolidated",
         [&] {
             return TKVTCedolino().ConsolidaCedolino(numero, kMarzo) &&
                    TKVTCedolino().ConsolidaCedolino(numero, aprile);
         },
         false,
         {"Precedente:|€ 100,00", "Maturato:|€ 74,65", "Goduto / Liquidato:|€ 0,00", "Residuo:|€ 174,65"},
         {"Precedente:|1,5", "Maturato:|2,17", "Goduto / Liquidato:|0", "Residuo:|3,67"},
         {"Accumulato nel 2025, mese corrente compreso|€ 58,92", "Maturato nel mese corrente:|€ 28,92"},
         "Accantonato: € 174,65"},
        {"April reopened, March consolidated",
         [&] { return TKVTCedolino().RiapriCedolini(numero, aprile); },
         true,
         {"Precedente:|€ 100,00"},
         {"Precedente:|1,5"},
         {"Accumulato nel 2025 fino al mese precedente|€ 30,00"},
         "Accantonato: € 100,00"},
        {"April and March reopened",
         [&] { return TKVTCedolino().RiapriCedolini(numero, kMarzo); },
         true,
         {},
         {},
         {},
         "Accantonato: dopo l'elaborazione"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(c.stato());
        using B = TKVTBoxCedolino;
        SKVTStatoPagina stato = Stato({B::RiepilogoTotali, B::TFR, B::RiepilogoFerie, B::Tredicesima});
        stato.Cedolini = {TKVTCedolino().CaricaCedolino(numero, aprile), TKVTCedolino().CaricaCedolino(numero, kMarzo)};
        stato.Mese = 4;
        TKVTPaginaCedolino pagina(stato);
        // An accrual box: the rows of its summary (the holidays' box goes on with the sickness's),
        // and whether the notice stands under them.
        const auto box = [&](const QString& codice, bool annuale, const QStringList& attese)
        {
            const QDomDocument doc = PaginaXml(pagina.HtmlAccumulatore(
                0, codice, codice, 3, codice == QLatin1String("TFR"), true, annuale, QString()));
            QStringList righe;
            for (const QDomElement& tr : Elementi(doc, QStringLiteral("tr")))
                righe << Celle(tr).join(u'|');
            EXPECT_EQ(righe.mid(0, attese.size()), attese) << codice.toStdString() << "\n"
                                                           << righe.join(u'\n').toStdString();
            EXPECT_TRUE(righe.filter(QStringLiteral("Maturato")).isEmpty() == c.aperto) << codice.toStdString();
            const QList<QDomElement> avviso =
                Elementi(doc, QStringLiteral("strong"), [&](const QDomElement& e) { return TestoDi(e) == attesa; });
            EXPECT_EQ(avviso.size(), c.aperto ? 1 : 0) << codice.toStdString();
        };
        box(QStringLiteral("TFR"), false, c.tfr);
        box(QStringLiteral("FER"), false, c.ferie);
        box(QStringLiteral("TREDICESIMA"), true, c.tredicesima);

        QString tfrValori;
        const QDomDocument valori = PaginaXml(pagina.HtmlPremiAnticipi(0, QString()));
        for (const QDomElement& tr : Elementi(valori, QStringLiteral("tr")))
            if (const QStringList celle = Celle(tr); celle.value(0) == QStringLiteral("TRATTAMENTO DI FINE RAPPORTO"))
                tfrValori = celle.value(1);
        EXPECT_EQ(tfrValori, QString::fromUtf8(c.accantonato));

        // The whole page of an open month holds no figure of its former computation.
        const QString tutta = pagina.ComponiPagina(0);
        EXPECT_EQ(tutta.contains(QStringLiteral("74,65")), !c.aperto);
        EXPECT_EQ(tutta.contains(QStringLiteral("58,92")), !c.aperto);
    }
}

/// The page's totals name the line of the notice withheld in the worker's sex, as every other word
/// of the page does: "… A CARICO DELLA LAVORATRICE" for a woman.
TEST_P(TKVTPaginaCedolinoTest, TheNoticeWithheldNamesTheWorkerInHerSex)
{
    RigaElaborato(numero, 3, 2025, QStringLiteral("ORD"), 0, 1000);
    RigaElaborato(numero, 3, 2025, QStringLiteral("_PREAVVISO"), 97.13, 0);
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(numero, kMarzo));
    for (const auto& [sesso, riga] :
         {std::pair{"F", "INDENNITÀ DI MANCATO PREAVVISO A CARICO DELLA LAVORATRICE|€ 97,13|"},
          std::pair{"M", "INDENNITÀ DI MANCATO PREAVVISO A CARICO DEL LAVORATORE|€ 97,13|"}})
    {
        SCOPED_TRACE(sesso);
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Anagrafiche SET Sesso = ? WHERE Codice = 'DIP1'"), 1,
                                         {QString::fromLatin1(sesso)}));
        const SKVTStatoPagina stato = Stato();
        TKVTPaginaCedolino pagina(stato);
        const QDomDocument doc = PaginaXml(pagina.HtmlRiepilogoTotali(0, QString()));
        QStringList testi;
        for (const QDomElement& r : RigheTabella(Elementi(doc, QStringLiteral("table")).first()))
            testi << Celle(r).join(u'|');
        EXPECT_TRUE(testi.contains(QString::fromUtf8(riga))) << testi.join(u'\n').toStdString();
        EXPECT_EQ(testi.filter(QStringLiteral("LAVORATRICE")).size(), sesso == std::string("F") ? 1 : 0);
    }
}

/// A December whose payslip leaves the thirteenth month to its own statement says so, with the
/// amount accrued in the year.
TEST_P(TKVTPaginaCedolinoTest, ADecemberWithoutTheThirteenthMonthSaysWhereItIsPaid)
{
    SalvaMovimento(numero, QDate(2025, 3, 15), "_TREDICESIMA", 83.3333333, -1);
    SalvaMovimento(numero, QDate(2025, 12, 15), "_TREDICESIMA", 83.3333333, -1);
    const QString nota = QStringLiteral(
        "Il cedolino di Dicembre non comprende la tredicesima (nel contratto non è selezionata \"Tredicesima "
        "automatica nella busta di Dicembre\"): la tredicesima maturata nel 2025, € 166,67, si corrisponde con il "
        "prospetto \"Tredicesima\" di \"Stampa Modulistica\".");
    struct Caso
    {
        const char* nome;
        int mese;
        std::function<void(SKVTDatiContratto&)> modifica;
        bool nota;
    };
    const Caso casi[] = {
        {"December, paid by the statement", 12, [](SKVTDatiContratto&) {}, true},
        {"November", 11, [](SKVTDatiContratto&) {}, false},
        {"December, paid with December's pay", 12, [](SKVTDatiContratto& c) { c.TredDicAuto = true; }, false},
        {"December, included in the monthly pay", 12, [](SKVTDatiContratto& c) { c.TredicesimaCompreso = true; },
         false},
        // The month of the dismissal pays the thirteenth month once computed: before "Elabora" its
        // page does not say that the statement pays it.
        {"December, the month of the dismissal", 12,
         [](SKVTDatiContratto& c)
         {
             c.DataAss = QDate(2020, 1, 1);
             c.DataLic = QDate(2025, 12, 19);
         },
         false},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTStatoPagina stato = Stato();
        stato.Mese = c.mese;
        stato.Contratto.Livello_Cod = QStringLiteral("B");
        c.modifica(stato.Contratto);
        const QString avvisi = TKVTPaginaCedolino(stato).HtmlAvvisi();
        EXPECT_EQ(
            TestoDi(PaginaXml(avvisi.isEmpty() ? QStringLiteral("<p/>") : avvisi).documentElement()).contains(nota),
            c.nota)
            << avvisi.toStdString();
    }
}

// Hired in 2018 and taken over on Saturday 1 March 2025: the week from Sunday 23 February belongs to
// March. Its days before the take-over, Monday to Friday 24-28 February, 5 x 8 = 40 hours of the
// timetable, are counted by March's computation; the page of March says so, the page of April does
// not; with the days declared elsewhere the week counts from 1 March and the page says that.
TEST_P(TKVTPaginaCedolinoTest, TheMonthOfTheWeekAcrossTheTakeOverSaysWhichDaysWereCounted)
{
    ASSERT_TRUE(
        TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataAss = ?, DataIni = ? WHERE NumContratto = ?"),
                             1, {QDate(2018, 6, 1), kMarzo, numero}));
    SKVTStatoPagina stato = Stato();
    ASSERT_EQ(stato.Contratto.DataIni, kMarzo);
    TKVTDatiStorici::ContaSettimanaPresaInCarico(stato.Contratto, 3, 2025);
    const auto testo = [&](int mese)
    {
        stato.Mese = mese;
        const QString avvisi = TKVTPaginaCedolino(stato).HtmlAvvisi();
        return TestoDi(PaginaXml(avvisi.isEmpty() ? QStringLiteral("<p/>") : avvisi).documentElement());
    };
    EXPECT_TRUE(testo(3).contains(QStringLiteral(
        "Settimana dal 23/02/2025 al 01/03/2025 contata per intero (giorni dal 23/02/2025 al 28/02/2025 prima della "
        "presa in carico: 40 ore dall'orario di lavoro).")))
        << testo(3).toStdString();
    EXPECT_FALSE(testo(4).contains(QStringLiteral("presa in carico")));

    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET GiorniPresaDenunciati = 1"), 1));
    TKVTDatiStorici::ContaSettimanaPresaInCarico(stato.Contratto, 3, 2025);
    EXPECT_TRUE(testo(3).contains(QStringLiteral(
        "Settimana dal 23/02/2025 al 01/03/2025 contata dal 01/03/2025, giorno della presa in carico (giorni dal "
        "23/02/2025 al 28/02/2025 già denunciati all'INPS).")))
        << testo(3).toStdString();
}

/// The page says why a festivity inside unpaid leave and a notice indemnity after a trial period
/// are not paid.
TEST_P(TKVTPaginaCedolinoTest, AFestivityInUnpaidLeaveAndANoticeNotDueSayWhy)
{
    struct Caso
    {
        const char* nome;
        QList<QDate> festivita;
        QString preavviso;
        QStringList attese;
    };
    const Caso casi[] = {
        {"nothing to say", {}, QString(), {}},
        {"15 August inside unpaid leave",
         {QDate(2025, 8, 15)},
         QString(),
         {QStringLiteral("La festività del 15/08/2025 cade in un periodo di permesso non retribuito: non è retribuita "
                         "e non conta ore per i contributi.")}},
        {"a dismissal in the trial period",
         {},
         QStringLiteral("il rapporto cessa durante il periodo di prova"),
         {QStringLiteral("L'indennità sostitutiva del preavviso non è dovuta: il rapporto cessa durante il periodo "
                         "di prova.")}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTStatoPagina stato = Stato();
        stato.FestivitaNonPagate = c.festivita;
        stato.SenzaPreavviso = c.preavviso;
        const QString avvisi = TKVTPaginaCedolino(stato).HtmlAvvisi();
        const QString testo = TestoDi(PaginaXml(avvisi.isEmpty() ? QStringLiteral("<p/>") : avvisi).documentElement());
        for (const QString& attesa : c.attese)
            EXPECT_TRUE(testo.contains(attesa)) << testo.toStdString();
        EXPECT_EQ(testo.contains(QStringLiteral("permesso non retribuito")), !c.festivita.isEmpty());
        EXPECT_EQ(testo.contains(QStringLiteral("preavviso")), !c.preavviso.isEmpty());
    }
}

/// The month a fixed term's term falls in, with no end recorded, is the relationship's last: the
/// page says so, and that the end is still to be recorded. A term in another month, an end already
/// recorded, a later revision that goes on with the relationship or an open-ended contract say
/// nothing of it.
TEST_P(TKVTPaginaCedolinoTest, TheMonthOfAFixedTermsTermSaysItIsTheLast)
{
    const QString promemoria = QStringLiteral(
        "Il 31/03/2025 scade il termine del contratto a tempo determinato: questo è l'ultimo mese del rapporto. Le "
        "trattenute che la retribuzione del mese non copre sono dovute a fine rapporto. Registrare la cessazione "
        "(\"Licenzia\") per liquidare il TFR, le ferie non godute e la tredicesima.");
    struct Caso
    {
        const char* nome;
        const char* tipo;
        QDate termine;
        QDate fine; // DataLic
        bool promemoria;
        QDate successiva = {}; // the start of a later revision (DataFineVal)
    };
    const Caso casi[] = {
        {"the term on Monday 31 March, no end recorded", "TEMPO DETERMINATO", QDate(2025, 3, 31), DataNulla(), true},
        {"the term in April", "TEMPO DETERMINATO", QDate(2025, 4, 30), DataNulla(), false},
        {"the end recorded on the term", "TEMPO DETERMINATO", QDate(2025, 3, 31), QDate(2025, 3, 31), false},
        {"a later revision from 01/04/2025, the day after the term", "TEMPO DETERMINATO", QDate(2025, 3, 31),
         DataNulla(), false, QDate(2025, 4, 1)},
        {"an open-ended contract", "TEMPO INDETERMINATO", QDate(2025, 3, 31), DataNulla(), false},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        ImpostaTermine(QString::fromLatin1(c.tipo), c.termine, c.fine, c.successiva);
        ASSERT_FALSE(HasFatalFailure());
        const SKVTStatoPagina stato = Stato();
        const QString avvisi = TKVTPaginaCedolino(stato).HtmlAvvisi();
        const QString testo =
            TestoDi(PaginaXml(avvisi.isEmpty() ? QStringLiteral("<p/>") : avvisi).documentElement()).simplified();
        EXPECT_EQ(testo.contains(promemoria), c.promemoria) << testo.toStdString();
        EXPECT_EQ(testo.contains(QStringLiteral("termine del contratto")), c.promemoria) << testo.toStdString();
    }
}

/// The days after a fixed term's term, no end recorded, are outside the relationship, grey as the
/// days before the hiring: the carer hired on Monday 10/03/2025 to Thursday 20/03/2025 has 21 March
/// on outside it, and her 11 days of March accrue nothing, as the page says.
TEST_P(TKVTPaginaCedolinoTest, TheDaysAfterAFixedTermsTermAreOutsideTheRelationship)
{
    ImpostaTermine(QStringLiteral("TEMPO DETERMINATO"), QDate(2025, 3, 20), DataNulla());
    ASSERT_FALSE(HasFatalFailure());
    const SKVTStatoPagina stato = Stato();
    TKVTPaginaCedolino pagina(stato);
    const QDomDocument doc = PaginaXml(pagina.ComponiPagina(0));
    // The classes of a day's heading, found by the day its link selects.
    const auto classi = [&](int giorno)
    {
        const QString data = QDate(2025, 3, giorno).toString(QStringLiteral("dd/MM/yyyy"));
        for (const QDomElement& th : Elementi(doc, QStringLiteral("th")))
            if (const QDomElement a = th.firstChildElement("a");
                !a.isNull() && Parametro(ParametriLink(a.attribute("href")), "date") == data)
                return th.attribute("class");
        return QStringLiteral("(nessuna intestazione)");
    };
    EXPECT_EQ(classi(10), QString());                                      // Monday 10, the hiring
    EXPECT_EQ(classi(20), QString());                                      // Thursday 20, the term
    EXPECT_EQ(classi(21), QStringLiteral("c_fuori_contratto"));            // Friday 21
    EXPECT_EQ(classi(23), QStringLiteral("c_festivo c_fuori_contratto")); // Sunday 23
    const QString testo = TestoDi(PaginaXml(pagina.HtmlAvvisi()).documentElement()).simplified();
    EXPECT_TRUE(testo.contains(QStringLiteral("Frazione di mese inferiore a 15 giorni: nessun rateo maturato")))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("Il 20/03/2025 scade il termine del contratto a tempo determinato")))
        << testo.toStdString();
}

/// The notice indemnity paid in lieu: the dismissal's row on its day marks it, its 15 days forced in
/// the month. The month's summary shows the 15 days the month pays, and its field the same 15,
/// forced; a day typed in the grid and not forced shows as the one day it is. An end recorded paid
/// in lieu writes no row: the month pays the 15 days of its record, and the summary shows them.
TEST_P(TKVTPaginaCedolinoTest, TheMonthsSummaryShowsTheNoticeDaysTheMonthPays)
{
    using B = TKVTBoxCedolino;
    const auto riga = [&]
    {
        const QDomDocument doc = PaginaXml(TKVTPaginaCedolino(Stato({B::RiepilogoCedolinoMensile})).ComponiPagina(0));
        for (const QDomElement& tr : Elementi(doc, QStringLiteral("tr")))
            if (const QStringList celle = Celle(tr);
                !celle.isEmpty() && celle.first() == QStringLiteral("INDENNITÀ SOSTITUTIVA DEL PREAVVISO"))
            {
                // The field is named by the days it was shown with and whether they are forced.
                const QString campo = QStringLiteral("NQ_INDPRE_%1_%2")
                                          .arg(celle.value(1).section(u' ', 0, 0),
                                               celle.value(2).contains(u'*') ? QStringLiteral("1") : QStringLiteral("0"));
                return celle.mid(0, 2).join(u'|') + u'|' +
                       ValoreCampo(Modulo(doc, QStringLiteral("input_riassunto")), campo);
            }
        return QString();
    };
    // Dismissed on Thursday 20 March, the notice paid in lieu: 15 days from the end's record.
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ? WHERE NumContratto = ?"), 1,
                                     {QDate(2025, 3, 20), numero}));
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_CessazioniContratti (Contratto_Num, DataLic, Causa, "
                                                    "Preavviso, GiorniPreavviso, GiorniIndennita, VoceIndennita) "
                                                    "VALUES (?, ?, 0, 2, 15, 15, 'INDPRE')"),
                                     1, {numero, QDate(2025, 3, 20)}));
    EXPECT_EQ(riga(), QStringLiteral("INDENNITÀ SOSTITUTIVA DEL PREAVVISO|15 GG|15"));
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_CessazioniContratti WHERE Contratto_Num = ?"), 1,
                                     {numero}));
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ? WHERE NumContratto = ?"), 1,
                                     {DataNulla(), numero}));

    SalvaMovimento(numero, QDate(2025, 3, 20), "INDPRE", 480);
    EXPECT_EQ(riga(), QStringLiteral("INDENNITÀ SOSTITUTIVA DEL PREAVVISO|1 GG|1"));
    ASSERT_TRUE(TKVTCedolino().ImpostaForzatura(numero, 3, 2025, QStringLiteral("INDPRE"), 15, QStringLiteral("QTA")));
    EXPECT_EQ(riga(), QStringLiteral("INDENNITÀ SOSTITUTIVA DEL PREAVVISO|15 GG|15")); // 1 GG beside a forced 15
}

/// The month of a dismissal whose TFR was settled provisionally, February's coefficient (0.862716 %)
/// taken for March's not yet published, says so; once March's coefficient is entered, it says the
/// month is to be computed again. A month of no dismissal, or a mark without the revaluation line
/// it was taken for, says nothing of it.
TEST_P(TKVTPaginaCedolinoTest, AProvisionalTfrSettlementIsToldOnTheMonthPage)
{
    const QString provvisorio = QStringLiteral(
        "TFR liquidato in via provvisoria: rivalutazione calcolata con il coefficiente di febbraio 2025 (0,862716 %) "
        "in attesa del coefficiente di marzo 2025, da rielaborare quando sarà pubblicato.");
    const QString ancora = QStringLiteral("Il coefficiente di rivalutazione del TFR di marzo 2025 è ora inserito: "
                                          "elaborare di nuovo il cedolino per la liquidazione definitiva del TFR.");
    ASSERT_TRUE(TKVTDatabase().Query(
        QStringLiteral("INSERT INTO tb_TFRProvvisorio (Contratto_Num, Anno, Mese, AnnoCoefficiente, MeseCoefficiente, "
                       "AnnoUsato, MeseUsato, CoefficienteUsato) VALUES (?, 2025, 3, 2025, 3, 2025, 2, 0.862716)"),
        1, {numero}));
    struct Caso
    {
        const char* nome;
        QDate licenziamento;
        bool riga;      // the month's RIVTFR line
        bool inserito;  // March's coefficient in the table
        QStringList attese;
    };
    const Caso casi[] = {
        {"no dismissal", QDate(), true, true, {}},
        {"dismissed, no revaluation line", QDate(2025, 3, 20), false, true, {}},
        {"dismissed, the coefficient entered", QDate(2025, 3, 20), true, true, {provvisorio, ancora}},
        {"dismissed, the coefficient awaited", QDate(2025, 3, 20), true, false, {provvisorio}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Elaborato WHERE Contratto_Num = ?"), 1, {numero});
        if (c.riga)
            RigaElaborato(numero, 3, 2025, QStringLiteral("RIVTFR"), 0, 12.94);
        if (!c.inserito)
            TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_RivalutazioneTFR WHERE Anno = 2025 AND Mese = 3"), 1);
        SKVTStatoPagina stato = Stato();
        if (c.licenziamento.isValid())
            stato.Contratto.DataLic = c.licenziamento;
        const QString avvisi = TKVTPaginaCedolino(stato).HtmlAvvisi();
        const QString testo = TestoDi(PaginaXml(avvisi.isEmpty() ? QStringLiteral("<p/>") : avvisi).documentElement());
        for (const QString& attesa : c.attese)
            EXPECT_TRUE(testo.contains(attesa)) << testo.toStdString();
        EXPECT_EQ(testo.contains(QStringLiteral("provvisoria")), !c.attese.isEmpty()) << testo.toStdString();
        EXPECT_EQ(testo.contains(QStringLiteral("ora inserito")), c.attese.size() == 2) << testo.toStdString();
    }
}

/// A viewer's page: its fields read-only, its "Salva" buttons disabled, a line that says why.
TEST_P(TKVTPaginaCedolinoTest, AViewersPageIsOnlyRead)
{
    using B = TKVTBoxCedolino;
    const SKVTStatoPagina stato =
        Stato({B::RiepilogoCedolinoMensile, B::PremiAnticipiLiquidazioni, B::TFR, B::RiepilogoFerie});
    for (int livello : {0, 10, 20})
    {
        SCOPED_TRACE(livello);
        KVTAccedi(livello);
        TKVTPaginaCedolino pagina(stato);
        const QDomDocument doc = PaginaXml(pagina.ComponiPagina(0));
        const bool sola = livello == 20;
        EXPECT_EQ(pagina.SolaLettura(), sola);
        int testi = 0, invii = 0;
        for (const QDomElement& i : Elementi(doc, QStringLiteral("input")))
        {
            if (i.attribute("type") == QLatin1String("text"))
            {
                ++testi;
                EXPECT_EQ(i.hasAttribute("readonly"), sola) << i.attribute("name").toStdString();
            }
            else if (i.attribute("type") == QLatin1String("submit"))
            {
                ++invii;
                EXPECT_EQ(i.hasAttribute("disabled"), sola);
            }
        }
        EXPECT_GT(testi, 3);
        EXPECT_GT(invii, 2);
        EXPECT_EQ(Elementi(doc, QStringLiteral("div"),
                           [](const QDomElement& e) { return e.attribute("class") == "c_sola_lettura"; })
                      .size(),
                  sola ? 1 : 0);
    }
}

KVT_SU_ENTRAMBI(TKVTPaginaCedolinoTest);
