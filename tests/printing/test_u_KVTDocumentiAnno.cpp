#include "kvt_documenti_test.h"
#include "kvt_stampa_test.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "U_kvtcedolino.h"
#include "U_kvtmovimentiforzature.h"
#include "U_kvtreporter.h"
#include "u_KVTCedolinoPagina.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTFonteAccumulatori.h"
#include "u_KVTFormati.h"
#include "u_KVTGlobali.h"
#include "u_KVTImporti.h"
#include "u_KVTStampaModuli.h"
#include "u_KVTStampe.h"

#include <QMap>
#include <QRegularExpression>

// A year of four contracts computed by the payroll and every document of it prepared as it is
// printed: the payslips of every month, the yearly statement, the thirteenth-month statement and
// the TFR advance, and the totals of the payslip window's page. The same money shows the same
// cents wherever it appears, every total is the sum of the parts shown, and every balance is the
// balance before plus the month's share shown less what was paid. The year is built once per
// backend and every relation below is checked on it.
//
//  A  live-in carer, monthly pay, sickness in March, holidays in August, the thirteenth month paid
//     in the December payslip;
//  B  hourly help whose hours change in April and October, the thirteenth month paid by its
//     statement;
//  C  hourly help taken over with the TFR of the years before, dismissed on 17 September: TFR,
//     its revaluation and the holidays left paid out;
//  D  monthly help with a TFR advance of half the fund in May.

namespace
{
const int kAnno = 2025;

/// The relations checked, by name, with what each says.
const char* const kRelazioni[][2] = {
    {"cedolino: totali", "Totale competenze, trattenute e netto di un cedolino sono le somme delle righe stampate"},
    {"dichiarazione annuale: mese = cedolino",
     "Lordo, contributi e netto di un mese della dichiarazione sono quelli stampati sul cedolino del mese"},
    {"dichiarazione annuale: totali", "I totali dell'anno sono le somme dei mesi stampati"},
    {"TFR: mesi precedenti", "Maturato nei mesi precedenti = quello del mese prima + la quota del mese prima"},
    {"TFR: fondo", "Fondo = fondo del mese prima + quota del mese - anticipi e liquidazione del mese"},
    {"TFR: liquidazione", "Liquidato alla cessazione = il fondo mostrato; nulla resta"},
    {"TFR: saldo = dichiarazione", "TFR e rivalutazione liquidati in busta = TFR corrisposto della dichiarazione"},
    {"TFR: anticipo = busta", "Il prospetto di anticipo mostra il fondo delle buste del mese"},
    {"tredicesima: rateo = prospetto", "Il rateo del mese in busta è quello del prospetto della tredicesima"},
    {"tredicesima: spettante = busta", "Spettante del prospetto = ratei mostrati = maturata in busta di dicembre"},
    {"tredicesima: pagata = ratei", "La tredicesima pagata a dicembre = i ratei mostrati nelle buste"},
    {"pagina = cedolino", "Totale lordo e netto della pagina = quelli del cedolino stampato"},
};

/// The prepared datasets of one printed document.
struct SKVTDocumento
{
    int Esito = 0;
    TKVTInsiemeDati Dati;

    double Calcolo(const char* nome) const
    {
        const TKVTDataset* c = Dati.Trova(QStringLiteral("Calcoli"));
        return c ? KVTComeNumero(c->Primo(QString::fromLatin1(nome))).value_or(0) : 0;
    }
    double Stampa(const char* nome) const
    {
        const TKVTDataset* c = Dati.Trova(QStringLiteral("Dati_Stampa"));
        return c ? KVTComeNumero(c->Primo(QString::fromLatin1(nome))).value_or(0) : 0;
    }
    /// The printed amount of a column over the rows whose item is in `voci` (or not in it).
    double Righe(const char* colonna, const QStringList& voci, bool escluse = false) const
    {
        const TKVTDataset* righe = Dati.Trova(QStringLiteral("Cedolino"));
        TKVTTotaleMostrato totale;
        for (int r = 0; righe && r < righe->NumeroRighe(); ++r)
        {
            const QString voce = righe->Valore(r, QStringLiteral("Elaborato_Voce")).toString().trimmed().toUpper();
            if (voci.contains(voce) != escluse)
                totale.Aggiungi(KVTComeNumero(righe->Valore(r, QString::fromLatin1(colonna))).value_or(0));
        }
        return totale.Totale();
    }
    /// The value of a column in the row of a month of a dataset; 0 when none.
    double Mese(const char* dataset, int mese, const char* colonna) const
    {
        const TKVTDataset* ds = Dati.Trova(QString::fromLatin1(dataset));
        for (int r = 0; ds && r < ds->NumeroRighe(); ++r)
            if (ds->Valore(r, QStringLiteral("Elaborato_Mese")).toInt() == mese)
                return KVTComeNumero(ds->Valore(r, QString::fromLatin1(colonna))).value_or(0);
        return 0;
    }
};

/// Stores the print data of the month of `r` (the last month of the year for the yearly
/// documents) as the callers do and prepares the document without output.
SKVTDocumento Prepara(const QString& chiave, const QString& contratto, int mese)
{
    SKVTRichiestaStampa r;
    r.Stampa = chiave;
    r.Modo = QStringLiteral("nessuna uscita");
    r.NumContratto = contratto;
    r.Mese = mese;
    r.Anno = kAnno;
    r.AnnoCud = kAnno;
    r.DataValidita = QDate(kAnno, mese, 1);
    TKVTStampe stampe(KVTFonteAccumulatori());
    const QString contatore =
        stampe.CalcolaDatiStampa(QDateTime(QDate(2026, 1, 15), QTime(9, 0)), chiave == QLatin1String("cud") ? kAnno : 0,
                                 QDate(kAnno, mese, 1).addMonths(1).addDays(-1), contratto);
    TKVTReporter reporter;
    SKVTDocumento d;
    d.Esito = reporter.Stampa(TKVTStampe::ComponiRichiesta(contatore, r));
    d.Dati = reporter.Dati();
    return d;
}

/// A figure of the page's totals ("TOTALE LORDO", "TOTALE NETTO") read back.
double TotalePagina(const QString& pagina, const char* etichetta)
{
    QString testo = QRegularExpression(QLatin1String(etichetta) + QStringLiteral(":.*?€&nbsp;([-\\d.,]+)"))
                        .match(pagina)
                        .captured(1);
    testo.remove(u'.').replace(u',', u'.');
    return testo.toDouble();
}

/// Stores a contract taken over on 1 January with its TFR of the years before and its holidays,
/// dismissed on `licenziamento`, with the thirteenth month in December's payslip; read back.
SKVTDatiContratto RilevatoConFondo(SKVTDatiContratto c, const QDate& licenziamento, double tfr, double ferie)
{
    c.DataIni = QDate(kAnno, 1, 1);
    c.DataLic = licenziamento;
    c.TredDicAuto = true;
    c = kvt_calcolo::Registra(c);
    TKVTDatiStorici storico;
    storico.Dati.Contratto = c;
    storico.Dati.DataInizioVal = c.DataInizioVal;
    storico.Dati.DataIni = QDate(kAnno, 1, 1);
    storico.Dati.TFRMaturatoAnnoPrecedente = tfr;
    storico.Dati.FerieAccantonate = ferie;
    EXPECT_TRUE(storico.Salva());
    return c;
}

/// One contract of the year: its number, the months it has and their documents.
struct SKVTContrattoAnno
{
    QString Nome;
    SKVTDatiContratto Contratto;
    int UltimoMese = 12;
    QMap<int, SKVTDocumento> Cedolini;
    QMap<int, QString> Pagine;
    SKVTDocumento Cud;
};

/// Issues and computes the months of a contract up to `ultimo`, `prima` run on each month before
/// it is computed.
void Elabora(const SKVTDatiContratto& c, int ultimo, const std::function<void(int)>& prima = {})
{
    for (int m = 1; m <= ultimo; ++m)
    {
        kvt_calcolo::EmettiMese(c, m, kAnno);
        if (prima)
            prima(m);
        kvt_calcolo::Elabora(c, m, kAnno);
    }
}
} // namespace

class TKVTDocumentiAnnoTest : public KVTTestStampa
{
  protected:
    void SetUp() override
    {
        KVTTestStampa::SetUp();
        if (HasFatalFailure())
            return;
        KVTAccedi(0);
        kvt_documenti::PreparaAzienda();
        UtenteCorrente.Utente = QStringLiteral("ROSSI");
        KVTImpostaFonteAccumulatori(KVTDettaglioAccumulatoreCedolini);
    }

    void TearDown() override
    {
        KVTImpostaFonteAccumulatori({});
        KVTTestStampa::TearDown();
    }

    /// Checks one relation at one place: the two figures show the same cents.
    void Uguale(const char* relazione, const QString& dove, double sinistra, double destra)
    {
        ++m_controlli[QString::fromLatin1(relazione)];
        EXPECT_EQ(KVTTestoImporto(sinistra), KVTTestoImporto(destra)) << relazione << " – " << dove.toStdString();
    }

    QMap<QString, int> m_controlli;
};

TEST_P(TKVTDocumentiAnnoTest, TheSameMoneyShowsTheSameCentsOnEveryDocumentOfTheYear)
{
    // A: live-in carer.
    SKVTDatiContratto a = kvt_calcolo::Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, 540, QDate(kAnno, 1, 1),
                                                 QDate(kAnno, 1, 1));
    a.Convivenza = 1;
    a.Pasti = 52;
    a.Pernott = 26;
    a.TredDicAuto = true;
    a = kvt_calcolo::Registra(a);
    Elabora(a, 12,
            [&](int m)
            {
                if (m == 3)
                    for (int g : {12, 13, 14})
                        kvt_calcolo::Sostituisci(a, QDate(kAnno, 3, g), QStringLiteral("MAL100"));
                if (m == 8)
                    for (int g : {4, 5, 6, 7, 8})
                        kvt_calcolo::Sostituisci(a, QDate(kAnno, 8, g), QStringLiteral("FER"));
            });

    // B: hourly help, more hours in April and October.
    SKVTDatiContratto b = kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 3, 5}, 240, QDate(kAnno, 1, 1),
                                                 QDate(kAnno, 1, 1));
    b.TredDicAuto = false;
    b.CassaMalattia = false;
    b.ModCalcoloContributi = 1;
    b = kvt_calcolo::Registra(b);
    Elabora(b, 12,
            [&](int m)
            {
                if (m == 4 || m == 10)
                    for (int g : {7, 9, 11})
                        kvt_calcolo::Aggiungi(b, QDate(kAnno, m, g), QStringLiteral("ORD"), 95);
            });

    // C: hourly help taken over with its fund, dismissed on 17 September.
    SKVTDatiContratto c = kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 2, 4}, 300, QDate(kAnno, 1, 1),
                                                 QDate(2021, 3, 1));
    c = RilevatoConFondo(c, QDate(kAnno, 9, 17), 2873.4567, 6.5);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(TKVTDatabase().Query(
        QStringLiteral("DELETE FROM tb_RivalutazioneTFR WHERE Anno = ? AND Mese = 9"), 1, {kAnno}));
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_RivalutazioneTFR (Anno, Mese, Coefficiente, Stato, "
                                                    "Fonte) VALUES (?, 9, 1.0196, 'ufficio', 'prova')"),
                                     1, {kAnno}));
    Elabora(c, 9);

    // D: monthly help, half the fund advanced in May.
    SKVTDatiContratto d = kvt_calcolo::Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5}, 420, QDate(kAnno, 1, 1),
                                                 QDate(kAnno, 1, 1));
    d.TredDicAuto = true;
    d = kvt_calcolo::Registra(d);
    Elabora(d, 12,
            [&](int m)
            {
                if (m == 5)
                {
                    kvt_calcolo::Elabora(d, 5, kAnno);
                    TKVTMovimentiForzature::Imposta(d.NumContratto, 5, kAnno, QStringLiteral("TFR"), 50,
                                                    QStringLiteral("PERCENT"), true, false);
                }
            });
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Cedolini SET Stato = 'CONSOLIDATO'"), 1));

    QList<SKVTContrattoAnno> contratti(4);
    const std::pair<const char*, SKVTDatiContratto> elenco[] = {{"A", a}, {"B", b}, {"C", c}, {"D", d}};
    for (int i = 0; i < 4; ++i)
    {
        contratti[i].Nome = QString::fromLatin1(elenco[i].first);
        contratti[i].Contratto = elenco[i].second;
    }
    contratti[2].UltimoMese = 9;
    for (SKVTContrattoAnno& k : contratti)
    {
        for (int m = 1; m <= k.UltimoMese; ++m)
        {
            k.Cedolini[m] = Prepara(QStringLiteral("cedolino"), k.Contratto.NumContratto, m);
            SKVTStatoPagina stato;
            stato.Cedolini = {TKVTCedolino().CaricaCedolino(k.Contratto.NumContratto, QDate(kAnno, m, 1))};
            stato.Mese = m;
            stato.Anno = kAnno;
            k.Pagine[m] = TKVTPaginaCedolino(stato).HtmlRiepilogoTotali(0, QString());
        }
        k.Cud = Prepara(QStringLiteral("cud"), k.Contratto.NumContratto, 12);
        ASSERT_EQ(k.Cud.Esito, KVT_STAMPA_ESEGUITA) << k.Nome.toStdString();
    }
    const QStringList tfr = {QStringLiteral("TFR"), QStringLiteral("RIVTFR")};
    const QStringList fuoriLordo = {QStringLiteral("_CONTRIBUTI"), QStringLiteral("_CASSAMAL"), QStringLiteral("TFR"),
                                    QStringLiteral("RIVTFR"), QStringLiteral("INDPRE")};

    for (const SKVTContrattoAnno& k : contratti)
    {
        TKVTTotaleMostrato lordoAnno, nettoAnno, contributiAnno;
        double fondoPrima = 0;
        for (int m = 1; m <= k.UltimoMese; ++m)
        {
            const QString dove = k.Nome + QStringLiteral(" ") + KVTNomeMese(m);
            const SKVTDocumento& p = k.Cedolini[m];
            ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << dove.toStdString();

            Uguale("cedolino: totali", dove, p.Calcolo("TotaleCompetenze"), p.Righe("Elaborato_Competenze", {}, true));
            Uguale("cedolino: totali", dove, p.Calcolo("TotaleTrattenute"), p.Righe("Elaborato_Trattenute", {}, true));
            Uguale("cedolino: totali", dove, p.Calcolo("Netto"),
                   p.Calcolo("TotaleCompetenze") - p.Calcolo("TotaleTrattenute"));

            // The yearly statement's month: the payslip's lines as printed.
            const double lordo = p.Righe("Elaborato_Competenze", fuoriLordo, true) -
                                 p.Righe("Elaborato_Trattenute", fuoriLordo, true);
            const double netto = p.Calcolo("Netto") - p.Righe("Elaborato_Competenze", tfr);
            Uguale("dichiarazione annuale: mese = cedolino", dove, k.Cud.Mese("CUD_Retribuzione", m, "Lordo"), lordo);
            Uguale("dichiarazione annuale: mese = cedolino", dove, k.Cud.Mese("CUD_Retribuzione", m, "Netto"), netto);
            Uguale("dichiarazione annuale: mese = cedolino", dove, k.Cud.Mese("CUD_Retribuzione", m, "ContributiINPS"),
                   p.Calcolo("ContributiINPS"));
            lordoAnno.Aggiungi(lordo);
            nettoAnno.Aggiungi(netto);
            contributiAnno.Aggiungi(p.Calcolo("ContributiINPS"));

            // TFR, month by month.
            if (m == 1)
                fondoPrima = p.Stampa("TFR_AnnoPrecedente");
            else
            {
                const SKVTDocumento& prima = k.Cedolini[m - 1];
                Uguale("TFR: mesi precedenti", dove, p.Stampa("TFR_AnnoCorrente"),
                       prima.Stampa("TFR_AnnoCorrente") + prima.Stampa("TFR_MeseCorrente"));
            }
            const double pagatoMese = p.Stampa("TFR_AnticipiAnnoCorrente") -
                                      (m == 1 ? 0 : k.Cedolini[m - 1].Stampa("TFR_AnticipiAnnoCorrente"));
            const double fondo = p.Calcolo("FondoTFR");
            Uguale("TFR: fondo", dove, fondo, fondoPrima + p.Stampa("TFR_MeseCorrente") - pagatoMese);
            fondoPrima = fondo;

            // The page's totals are the printed payslip's, the months whose day lines share the
            // month's pay included.
            Uguale("pagina = cedolino", dove, TotalePagina(k.Pagine[m], "TOTALE LORDO"), p.Calcolo("TotaleCompetenze"));
            Uguale("pagina = cedolino", dove, TotalePagina(k.Pagine[m], "TOTALE NETTO"), p.Calcolo("Netto"));
        }
        Uguale("dichiarazione annuale: totali", k.Nome, k.Cud.Calcolo("TotLordo"), lordoAnno.Totale());
        Uguale("dichiarazione annuale: totali", k.Nome, k.Cud.Calcolo("TotNetto"), nettoAnno.Totale());
        Uguale("dichiarazione annuale: totali", k.Nome, k.Cud.Calcolo("TotContributiINPS"), contributiAnno.Totale());
    }

    const SKVTContrattoAnno& ka = contratti[0];
    const SKVTContrattoAnno& kb = contratti[1];
    const SKVTContrattoAnno& kc = contratti[2];
    const SKVTContrattoAnno& kd = contratti[3];

    // A: the thirteenth month paid in December is the rates its payslips showed.
    TKVTTotaleMostrato rateiA;
    for (int m = 1; m <= 12; ++m)
        rateiA.Aggiungi(ka.Cedolini[m].Stampa("TREDICESIMA_MeseCorrente"));
    Uguale("tredicesima: pagata = ratei", QStringLiteral("A dicembre"),
           ka.Cedolini[12].Righe("Elaborato_Competenze", {QStringLiteral("TREDICESIMA")}), rateiA.Totale());
    Uguale("tredicesima: pagata = ratei", QStringLiteral("A dichiarazione"), ka.Cud.Calcolo("TotTredicesima"),
           rateiA.Totale());

    // B: the thirteenth-month statement against the payslips.
    const SKVTDocumento tredicesima = Prepara(QStringLiteral("tredicesima"), kb.Contratto.NumContratto, 12);
    ASSERT_EQ(tredicesima.Esito, KVT_STAMPA_ESEGUITA);
    TKVTTotaleMostrato rateiB;
    for (int m = 1; m <= 12; ++m)
    {
        const double busta = kb.Cedolini[m].Stampa("TREDICESIMA_MeseCorrente");
        Uguale("tredicesima: rateo = prospetto", QStringLiteral("B ") + KVTNomeMese(m),
               tredicesima.Mese("Tredicesima", m, "Rateo"), busta);
        rateiB.Aggiungi(busta);
    }
    const double maturataDicembre =
        KVTComeNumero(kb.Cedolini[12].Dati.Trova(QStringLiteral("Cedolino"))->Primo(QStringLiteral("Tredicesima_ProgressivoAnno")))
            .value_or(0);
    Uguale("tredicesima: spettante = busta", QStringLiteral("B ratei"), tredicesima.Calcolo("Spettante"), rateiB.Totale());
    Uguale("tredicesima: spettante = busta", QStringLiteral("B dicembre"), tredicesima.Calcolo("Spettante"),
           maturataDicembre);
    Uguale("tredicesima: spettante = busta", QStringLiteral("B da corrispondere"), tredicesima.Calcolo("DaCorrispondere"),
           maturataDicembre);

    // C: the dismissal settles the fund shown, and its payslip and the yearly statement agree.
    const SKVTDocumento& cessazione = kc.Cedolini[9];
    EXPECT_EQ(cessazione.Calcolo("MeseCessazione"), 1);
    Uguale("TFR: liquidazione", QStringLiteral("C settembre"), cessazione.Calcolo("FondoTFR"), 0);
    Uguale("TFR: liquidazione", QStringLiteral("C settembre"), cessazione.Calcolo("TFRLiquidato"),
           cessazione.Stampa("TFR_AnnoPrecedente") + cessazione.Stampa("TFR_AnnoCorrente") +
               cessazione.Stampa("TFR_MeseCorrente") - cessazione.Calcolo("AnticipiTFR"));
    EXPECT_GT(cessazione.Calcolo("RivalutazioneTFR"), 0);
    Uguale("TFR: saldo = dichiarazione", QStringLiteral("C TFR e rivalutazione"), cessazione.Calcolo("TFRLiquidatoTotale"),
           kc.Cud.Mese("CUD_TFR", 9, "TFR_Corrisposto"));
    Uguale("TFR: saldo = dichiarazione", QStringLiteral("C rivalutazione"), cessazione.Calcolo("RivalutazioneTFR"),
           kc.Cud.Mese("CUD_TFR", 9, "TFR_Rivalutazione"));
    Uguale("TFR: saldo = dichiarazione", QStringLiteral("C totale"), cessazione.Calcolo("TFRLiquidatoTotale"),
           kc.Cud.Calcolo("TotTFR"));

    // D: the advance's statement shows the fund of the May payslip, and the advance paid is the
    // yearly statement's.
    const SKVTDocumento anticipo = Prepara(QStringLiteral("anticipazione_tfr"), kd.Contratto.NumContratto, 5);
    ASSERT_EQ(anticipo.Esito, KVT_STAMPA_ESEGUITA);
    const SKVTDocumento& maggio = kd.Cedolini[5];
    Uguale("TFR: anticipo = busta", QStringLiteral("D maturato"), anticipo.Calcolo("TFRMaturatoAnno"),
           maggio.Stampa("TFR_AnnoCorrente") + maggio.Stampa("TFR_MeseCorrente"));
    Uguale("TFR: anticipo = busta", QStringLiteral("D anni precedenti"), anticipo.Calcolo("TFRAnnoPrecedente"),
           maggio.Stampa("TFR_AnnoPrecedente"));
    Uguale("TFR: anticipo = busta", QStringLiteral("D anticipi prima"), anticipo.Calcolo("AnticipiAnno"),
           kd.Cedolini[4].Stampa("TFR_AnticipiAnnoCorrente"));
    const double anticipato = maggio.Righe("Elaborato_Competenze", {QStringLiteral("TFR")});
    EXPECT_GT(anticipato, 0);
    Uguale("TFR: anticipo = busta", QStringLiteral("D anticipo in busta"), maggio.Calcolo("AnticipiTFR"), anticipato);
    Uguale("TFR: saldo = dichiarazione", QStringLiteral("D anticipo"), kd.Cud.Mese("CUD_TFR", 5, "TFR_Corrisposto"),
           anticipato);

    // Every relation of the table was checked.
    for (const auto& r : kRelazioni)
    {
        SCOPED_TRACE(r[1]);
        EXPECT_GT(m_controlli.value(QString::fromLatin1(r[0])), 0) << r[0];
    }
}

// An advance taken in the year of the dismissal is revalued only up to its month, and the
// dismissal payslip's TFR box and the yearly statement show that revaluation. Taken over on
// 1 January 2025 with 2000.00 of TFR accrued up to 2024, 500.00 advanced in April, dismissed on
// Friday 20 June: 2000 x 1.186356 % (April) + 1500 x (1.436356 - 1.186356) % (April to June) =
// 23.72712 + 3.75 = 27.47712, printed 27,48 (28,73 when the advance was revalued as if still in
// the fund).
TEST_P(TKVTDocumentiAnnoTest, TheRevaluationAfterAnAdvanceIsTheOneThePapersShow)
{
    SKVTDatiContratto c =
        kvt_calcolo::Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5}, 480, QDate(kAnno, 1, 1), QDate(2020, 6, 1));
    c.PagaCollegataMinimo = false;
    c.PagaMen = 1300;
    c = RilevatoConFondo(c, QDate(kAnno, 6, 20), 2000, 0);
    ASSERT_FALSE(HasFailure());
    Elabora(c, 6,
            [&](int m)
            {
                if (m == 4)
                    TKVTMovimentiForzature::Imposta(c.NumContratto, 4, kAnno, QStringLiteral("TFR"), 500,
                                                    QStringLiteral("VALUTA"), true, false);
            });
    ASSERT_FALSE(HasFatalFailure());

    const double rivalutazione = 2000 * 1.186356 / 100 + 1500 * (1.436356 - 1.186356) / 100;
    const SKVTDocumento giugno = Prepara(QStringLiteral("cedolino"), c.NumContratto, 6);
    ASSERT_EQ(giugno.Esito, KVT_STAMPA_ESEGUITA);
    EXPECT_EQ(giugno.Calcolo("MeseCessazione"), 1);
    EXPECT_EQ(KVTTestoImporto(giugno.Calcolo("RivalutazioneTFR")), KVTTestoImporto(rivalutazione));
    EXPECT_EQ(KVTTestoImporto(giugno.Calcolo("RivalutazioneTFR")), QStringLiteral("27,48"));
    const SKVTDocumento cud = Prepara(QStringLiteral("cud"), c.NumContratto, 12);
    ASSERT_EQ(cud.Esito, KVT_STAMPA_ESEGUITA);
    EXPECT_EQ(KVTTestoImporto(cud.Mese("CUD_TFR", 6, "TFR_Rivalutazione")), QStringLiteral("27,48"));
    EXPECT_EQ(KVTTestoImporto(cud.Calcolo("TotRivalutazione")), QStringLiteral("27,48"));
    EXPECT_EQ(KVTTestoImporto(cud.Mese("CUD_TFR", 4, "TFR_Corrisposto")), QStringLiteral("500,00"));
}

KVT_SU_ENTRAMBI(TKVTDocumentiAnnoTest);
