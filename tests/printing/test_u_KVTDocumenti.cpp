#include "kvt_documenti_test.h"
#include "kvt_stampa_test.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTFonteAccumulatori.h"
#include "u_KVTFormati.h"
#include "u_KVTGlobali.h"
#include "u_KVTStampaModuli.h"
#include "u_KVTStampe.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// The fifteen documents printed from a real archive (kvt_documenti_test.h): the datasets each
// print key reads on both backends, the result codes of their emptiness rules, and every
// template filled and laid out as PDF, read back as text in reading order.

using namespace kvt_documenti;

namespace
{
/// The day the documents are printed, and the validity date of the contract revisions.
const QDateTime kDataStampa(QDate(2026, 4, 2), QTime(9, 15));
const QDate kValidita(2026, 3, 15);

/// A request of a print key for contract A (or another contract), with every selection value a
/// key may read: March 2026, the first quarter, the year 2026.
SKVTRichiestaStampa Richiesta(const char* chiave, const QString& contratto = kContrattoA)
{
    SKVTRichiestaStampa r;
    r.Stampa = QString::fromLatin1(chiave);
    r.Modo = QStringLiteral("nessuna uscita");
    r.NumContratto = contratto;
    r.CodiceAnagrafica = kDatoreA;
    r.Mese = 3;
    r.Anno = 2026;
    r.AnnoCud = 2026;
    r.Trimestre = 1;
    r.DataValidita = kValidita;
    r.DataScadenza = QDate(2998, 12, 31);
    r.ModContr = contratto == kContrattoB ? 1 : 0;
    r.FiltroLog = {QDate(2026, 3, 1), QDate(2026, 3, 31), TKVTTipologiaLog::Qualsiasi, QString()};
    return r;
}

/// What a print run left: its result, the datasets the template saw, the PDF and its text.
struct SKVTStampaProva
{
    int Esito = 0;
    TKVTInsiemeDati Dati;
    QString Pdf;
    QString Testo;
    QString Errore;
};

/// Stores the print data as the callers do (the month's figures for a contract from the installed
/// source of accrual details, none for the expired documents and the log) and runs the request.
SKVTStampaProva Stampa(const SKVTRichiestaStampa& r)
{
    TKVTStampe stampe(KVTFonteAccumulatori());
    QString contatore;
    if (r.Stampa == QLatin1String("documenti_scaduti"))
        contatore = stampe.CalcolaDatiStampa(QDateTime(r.DataScadenza, QTime(0, 0)), 0, QDate(1899, 12, 30), QString());
    else if (r.Stampa == QLatin1String("log"))
        contatore = stampe.CalcolaDatiStampa(kDataStampa, 0, QDate(1900, 1, 1), QString());
    else
    {
        const QString chiave = r.Stampa == QLatin1String("privacy") ? r.CodiceAnagrafica : r.NumContratto;
        const int anno = r.Stampa == QLatin1String("cud") || r.Stampa == QLatin1String("agevolazioni") ? r.AnnoCud : 0;
        const QDate mese = r.Stampa == QLatin1String("cedolino") ? QDate(r.Anno, r.Mese, 1) : QDate(2026, 3, 1);
        contatore = stampe.CalcolaDatiStampa(kDataStampa, anno, mese.addMonths(1).addDays(-1), chiave);
    }
    TKVTReporter reporter;
    SKVTStampaProva p;
    p.Esito = reporter.Stampa(TKVTStampe::ComponiRichiesta(contatore, r));
    p.Dati = reporter.Dati();
    p.Pdf = reporter.FilePdf();
    p.Errore = reporter.UltimoErrore();
    if (!p.Pdf.isEmpty())
        p.Testo = KVTTestoPdf(p.Pdf);
    return p;
}

/// The sum of a column's amounts, each rounded to the cent, over the rows of a statement: the
/// figure a printed column must add up to, worked out here from the payroll's own tables.
double SommaCentesimi(const QString& sql, const QVariantList& valori)
{
    TKVTDatabase db;
    db.Apri(sql, valori);
    double somma = 0;
    for (db.First(); !db.Eof(); db.Next())
        somma += KVTArrotonda(db.Fields(0).AsFloat(), 2);
    return KVTArrotonda(somma, 2);
}

/// An amount as the documents print it: "1.234,56".
QString Euro(double importo)
{
    return KVTNumeroItaliano(importo, 2, true);
}
} // namespace

class TKVTDocumentiTest : public KVTTestStampa
{
  protected:
    void SetUp() override
    {
        KVTTestStampa::SetUp();
        if (HasFatalFailure())
            return;
        KVTAccedi(0);
        PreparaArchivio();
        UtenteCorrente.Utente = QStringLiteral("ROSSI");
        // As the program does at start-up.
        KVTImpostaFonteAccumulatori(KVTDettaglioAccumulatoreCedolini);
    }

    void TearDown() override
    {
        KVTImpostaFonteAccumulatori({});
        KVTTestStampa::TearDown();
    }

    /// The request in PDF mode, into the build's pictures folder.
    SKVTRichiestaStampa InPdf(SKVTRichiestaStampa r, const QString& nome)
    {
        const QString cartella = KVTCartellaArtefatti() + QStringLiteral("documenti");
        QDir().mkpath(cartella);
        r.Modo = KVT_MODO_PDF;
        r.Percorso = cartella;
        r.FilePdf = nome + (GetParam() == KVTBackend::SQLite ? QString() : QStringLiteral("_pg"));
        return r;
    }
};

/// Each print key reads its datasets in order, from fixed statements with bound values: a
/// contract number or person code holding quotes, "%" and "_" finds its own rows only.
TEST_P(TKVTDocumentiTest, EachPrintKeyReadsItsDatasetsOfItsOwnContractOnly)
{
    struct Caso
    {
        const char* chiave;
        QString contratto;
        std::function<void(SKVTRichiestaStampa&)> cambia;
        QList<QPair<const char*, int>> dataset; // name, rows (-1: at least one)
    };
    const auto nulla = [](SKVTRichiestaStampa&) {};
    const Caso casi[] = {
        {"contratto", kContrattoA, nulla, {{"Contratto", 1}, {"Orari_Lavoro", 6}}},
        {"cedolino", kContrattoA, nulla, {{"Cedolino", -1}}},
        {"cud", kContrattoA, [](SKVTRichiestaStampa& r) { r.AnnoCud = 2025; },
         {{"CUD_Retribuzione", 4}, {"CUD_TFR", 0}, {"Contratto", 1}, {"Cassa_Malattia", 1}}},
        {"cud", kContrattoB, nulla, {{"CUD_Retribuzione", 3}, {"CUD_TFR", 1}, {"Contratto", 1}, {"Cassa_Malattia", 1}}},
        // Paid in 2026: the fourth quarter of 2025 and the first of 2026.
        {"agevolazioni", kContrattoA, nulla,
         {{"Cassa_Malattia", 6}, {"Contributi_Datore", 6}, {"Contratto", 1}, {"Deduzione", 1}}},
        {"assunzione_incarico", kContrattoA, nulla, {{"Contratto", 1}}},
        {"autocertificazione", kContrattoA, nulla, {{"Contratto", 1}}},
        {"anticipazione_tfr", kContrattoA, nulla, {{"Contratto", 1}, {"Ultimo_TFR", 1}}},
        {"inps", kContrattoA, nulla, {{"Contratto", 1}}},
        {"privacy", kContrattoA, [](SKVTRichiestaStampa& r) { r.CodiceAnagrafica = QStringLiteral("d'1%_"); },
         {{"Anagrafica", 1}}},
        {"sportello_immigrazione", kContrattoA, nulla, {{"Contratto", 1}}},
        {"contributi", kContrattoA, nulla, {{"Contributi", 3}, {"Cassa_Malattia", 3}}},
        {"contributi", kContrattoB, nulla, {{"Contributi", -1}, {"Cassa_Malattia", 2}}},
        {"tredicesima", kContrattoA, nulla, {{"Tredicesima", 3}, {"Tredicesima_Liquidata", 0}, {"Cedolino", -1}}},
        {"tredicesima", kContrattoB, nulla, {{"Tredicesima", 2}, {"Tredicesima_Liquidata", 1}, {"Cedolino", -1}}},
        {"cessazione", kContrattoB, nulla, {{"Contratto", 1}}},
        {"documenti_scaduti", QString(), nulla, {{"Documenti_Identita", 1}, {"Permessi_Soggiorno", 1}}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.chiave), c.contratto).toStdString());
        SKVTRichiestaStampa r = Richiesta(c.chiave, c.contratto);
        c.cambia(r);
        const SKVTRichiestaReport report = TKVTStampe::ComponiRichiesta(QStringLiteral("00001"), r);
        ASSERT_EQ(report.Dataset.size(), c.dataset.size() + 1);
        EXPECT_EQ(report.Dataset.last().Nome, QStringLiteral("Dati_Stampa"));
        for (qsizetype i = 0; i < c.dataset.size(); ++i)
        {
            const SKVTDatasetRichiesto& d = report.Dataset.at(i);
            SCOPED_TRACE(d.Istruzione.Testo.toStdString());
            EXPECT_EQ(d.Nome, QLatin1String(c.dataset.at(i).first));
            // Values never become SQL text.
            for (const char* valore : {"O'K", "D'1", "2026"})
                EXPECT_FALSE(d.Istruzione.Testo.contains(QLatin1String(valore)));
            TKVTDatabase db;
            db.Apri(d.Istruzione.Testo, d.Istruzione.Parametri);
            const TKVTDataset ds = TKVTDataset::DaDatabase(d.Nome, db);
            if (c.dataset.at(i).second < 0)
                EXPECT_GT(ds.NumeroRighe(), 0);
            else
                EXPECT_EQ(ds.NumeroRighe(), c.dataset.at(i).second);
            for (int riga = 0; riga < ds.NumeroRighe(); ++riga)
            {
                if (ds.HaColonna(QStringLiteral("Contratti_NumContratto")) && !c.contratto.isEmpty())
                    EXPECT_EQ(ds.Valore(riga, QStringLiteral("Contratti_NumContratto")).toString(), c.contratto);
                if (d.Nome == QLatin1String("Anagrafica"))
                    EXPECT_EQ(ds.Valore(riga, QStringLiteral("Anagrafiche_Codice")).toString(), kDatoreA);
            }
        }
    }
}

/// The result of each document's emptiness rule, on the archive's own rows.
TEST_P(TKVTDocumentiTest, ResultCodesFollowEachDocumentsEmptinessRule)
{
    struct Caso
    {
        const char* nome;
        const char* chiave;
        QString contratto;
        std::function<void(SKVTRichiestaStampa&)> cambia;
        int esito;
    };
    const Caso casi[] = {
        {"a month not computed", "cedolino", kContrattoA, [](SKVTRichiestaStampa& r) { r.Mese = 8; r.Anno = 2025; }, 1},
        {"a computed month", "cedolino", kContrattoA, [](SKVTRichiestaStampa&) {}, 0},
        {"a number matched as a pattern would find B", "cedolino", QStringLiteral("O'K%"), [](SKVTRichiestaStampa&) {}, 1},
        {"a contract not yet in force", "contratto", kContrattoA,
         [](SKVTRichiestaStampa& r) { r.DataValidita = QDate(2025, 8, 31); }, 1},
        {"a year without pay", "cud", kContrattoA, [](SKVTRichiestaStampa& r) { r.AnnoCud = 2024; }, 1},
        {"a quarter without hours", "contributi", kContrattoA, [](SKVTRichiestaStampa& r) { r.Trimestre = 2; }, 1},
        {"a code matched as a pattern would find B's employer", "privacy", kContrattoA,
         [](SKVTRichiestaStampa& r) { r.CodiceAnagrafica = QStringLiteral("D'1_B"); }, 1},
        {"thirteenth month accrued and never paid", "tredicesima", kContrattoA, [](SKVTRichiestaStampa&) {}, 0},
        {"thirteenth month paid in December", "tredicesima", kContrattoB, [](SKVTRichiestaStampa&) {}, 3},
        {"no expiry up to the day", "documenti_scaduti", QString(),
         [](SKVTRichiestaStampa& r) { r.DataScadenza = QDate(2019, 12, 31); }, 1},
        // Only a residence permit is due: the report still prints.
        {"only a permit due", "documenti_scaduti", QString(),
         [](SKVTRichiestaStampa& r) { r.DataScadenza = QDate(2026, 12, 31); }, 0},
        {"no TFR payout forced in the year", "anticipazione_tfr", kContrattoA,
         [](SKVTRichiestaStampa& r) { r.AnnoCud = 2025; }, 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTRichiestaStampa r = Richiesta(c.chiave, c.contratto);
        c.cambia(r);
        const SKVTStampaProva p = Stampa(r);
        EXPECT_EQ(p.Esito, c.esito) << p.Errore.toStdString();
    }
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();

    // The thirteenth month of A: 3 months accrued; paid exactly, or more, there is nothing to print.
    const SKVTStampaProva dovuta = Stampa(Richiesta("tredicesima"));
    const double spettante =
        KVTComeNumero(dovuta.Dati.Trova(QStringLiteral("Calcoli"))->Primo(QStringLiteral("Spettante"))).value_or(0);
    EXPECT_GT(spettante, 250);
    AggiungiRiga(kContrattoA, 3, 2026, QStringLiteral("TREDICESIMA"), spettante);
    EXPECT_EQ(Stampa(Richiesta("tredicesima")).Esito, KVT_STAMPA_VUOTA);
    AggiungiRiga(kContrattoA, 3, 2026, QStringLiteral("TREDICESIMA"), 1);
    EXPECT_EQ(Stampa(Richiesta("tredicesima")).Esito, KVT_STAMPA_VUOTA);
}

/// Every template is filled with real data and laid out: no error, no tag left, one picture of
/// the first page each.
TEST_P(TKVTDocumentiTest, EveryDocumentFillsItsTemplateAndLaysOut)
{
    KVTScriviRigaLog(QDateTime(QDate(2026, 3, 10), QTime(8, 0)), QStringLiteral("ROSSI"),
                     QStringLiteral("CEDOLINO O'K%_1: Elaborato marzo 2026"), 1);
    struct Caso
    {
        const char* chiave;
        QString contratto;
        int pagine;
    };
    const Caso casi[] = {
        {"contratto", kContrattoA, 2},
        {"cedolino", kContrattoA, 1},
        {"cud", kContrattoB, 1},
        {"agevolazioni", kContrattoA, 1},
        {"assunzione_incarico", kContrattoA, 1},
        {"autocertificazione", kContrattoA, 1},
        {"anticipazione_tfr", kContrattoA, 1},
        {"inps", kContrattoA, 1},
        {"privacy", kContrattoA, 1},
        {"sportello_immigrazione", kContrattoA, 2},
        {"contributi", kContrattoA, 1},
        {"tredicesima", kContrattoA, 1},
        {"cessazione", kContrattoB, 1},
        {"documenti_scaduti", QString(), 1},
        {"log", QString(), 1},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.chiave);
        const QString nome = QStringLiteral("rep_") + QLatin1String(c.chiave);
        const SKVTStampaProva p = Stampa(InPdf(Richiesta(c.chiave, c.contratto), nome));
        ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
        EXPECT_EQ(KVTPaginePdf(p.Pdf), c.pagine);
        EXPECT_TRUE(p.Testo.contains(QStringLiteral("Pagina 1 di %1").arg(c.pagine)));
        EXPECT_TRUE(p.Testo.contains(QStringLiteral("Stampato da ROSSI")));
        QString senzaOstile = p.Testo;
        senzaOstile.remove(QStringLiteral("{{x}}"));
        EXPECT_FALSE(senzaOstile.contains(QStringLiteral("{{"))) << p.Testo.toStdString();
        EXPECT_FALSE(p.Testo.contains(QRegularExpression(QStringLiteral("[\\x{FB00}-\\x{FB06}]"))));
        if (GetParam() == KVTBackend::SQLite)
        {
            EXPECT_TRUE(KVTPrimaPaginaPng(p.Pdf, KVTCartellaArtefatti() + QStringLiteral("documento_") +
                                                     QLatin1String(c.chiave) + QStringLiteral(".png")));
        }
    }
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
}

/// One document of each layout family read back from its PDF in reading order: the payslip, the
/// letter of many paragraphs, the quarterly statement and the landscape list; their figures worked
/// out from the payroll's tables. Values from the archive that hold "<", "&" and "{{" print as
/// they were typed.
TEST_P(TKVTDocumentiTest, EachLayoutReadsBackInReadingOrder)
{
    const QString lineeMarzo = QStringLiteral("SELECT %1 FROM tb_Elaborato WHERE Contratto_Num = ? AND Mese = 3 AND "
                                              "Anno = 2026 AND COALESCE(Deposito, 0) = 0");
    const double competenze = SommaCentesimi(lineeMarzo.arg(QLatin1String("Competenze")), {kContrattoA});
    const double trattenute = SommaCentesimi(lineeMarzo.arg(QLatin1String("Trattenute")), {kContrattoA});
    const double inps = SommaCentesimi(QStringLiteral("SELECT TotContr FROM vw_MovimentiContrFisso WHERE Contratto_Num = ? "
                                                      "AND Anno = 2026 AND Trimestre = 1"),
                                       {kContrattoA});
    const double cassa = SommaCentesimi(QStringLiteral("SELECT TotContr FROM vw_MovimentiCassaMalattia WHERE "
                                                       "Contratto_Num = ? AND Anno = 2026 AND Trimestre = 1"),
                                        {kContrattoA});
    ASSERT_GT(competenze, 900);
    ASSERT_GT(inps, 800);

    struct Caso
    {
        const char* chiave;
        QString contratto;
        bool orizzontale;
        QStringList attesi;
        QStringList assenti;
    };
    const Caso casi[] = {
        {"cedolino",
         kContrattoA,
         false,
         {QStringLiteral("Studio Paghe Bianchi & Figli"), QStringLiteral("PROSPETTO PAGA – LAVORO DOMESTICO"),
          QStringLiteral("Periodo di paga: Marzo 2026"), QStringLiteral("D'Amico Giulia – C.F. DMCGLI60A41F205X"),
          QStringLiteral("Popescu Elena"), QStringLiteral("O'K%_1"), QStringLiteral("LAVORO ORDINARIO"),
          QStringLiteral("26 gg"), QStringLiteral("CONTRIBUTI INPS (QUOTA LAVORATORE)"), QStringLiteral("216 ore"),
          QStringLiteral("Totali"), Euro(competenze), Euro(trattenute), QStringLiteral("NETTO DA CORRISPONDERE"),
          QStringLiteral("€ ") + Euro(competenze - trattenute), QStringLiteral("FERIE (GIORNI)"),
          QStringLiteral("Fondo TFR"), QStringLiteral("Il datore di lavoro"), QStringLiteral("Il lavoratore per ricevuta"),
          QStringLiteral("Stampato da ROSSI il 02/04/2026 09:15"), QStringLiteral("Pagina 1 di 1")},
         {QStringLiteral("PROVVISORIO"), QStringLiteral("PREMIO UNA TANTUM"), QStringLiteral("O'KX%A1")}},
        {"contratto",
         kContrattoA,
         false,
         {QStringLiteral("CONTRATTO INDIVIDUALE DI LAVORO DOMESTICO"), QStringLiteral("contratto n. O'K%_1"),
          QStringLiteral("D'Amico Giulia"), QStringLiteral("Popescu Elena"),
          QStringLiteral("Permesso di soggiorno n. I0987654"), QStringLiteral("Persona assistita: D'Amico Carlo"),
          QStringLiteral("01/09/2025"), QStringLiteral("TEMPO INDETERMINATO"), QStringLiteral("livello BS"),
          QStringLiteral("30 giorni di lavoro effettivo"), QStringLiteral("Rapporto con convivenza: Sì"),
          QStringLiteral("54 ore settimanali"), QStringLiteral("Lunedì"), QStringLiteral("8:00"),
          QStringLiteral("17:00"), QStringLiteral("Sabato"), QStringLiteral("Totale settimanale"),
          QStringLiteral("54,00"), QStringLiteral("Domenica"), QStringLiteral("7 dicembre"),
          QStringLiteral("€ 1.003,99 al mese"), QStringLiteral("€ 2,31 per pasto"), QStringLiteral("Pagina 1 di 2"),
          QStringLiteral("Vitto & alloggio <b>compresi</b> {{x}}"), QStringLiteral("Il lavoratore"),
          QStringLiteral("Pagina 2 di 2")},
         {QStringLiteral("a termine")}},
        {"contributi",
         kContrattoA,
         false,
         {QStringLiteral("PROSPETTO CONTRIBUTI – TRIMESTRE 1/2026"), QStringLiteral("1234567890"),
          QStringLiteral("FISSO"), QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
          QStringLiteral("Totale INPS"), Euro(inps), QStringLiteral("Totale Cassa Colf"), Euro(cassa),
          QStringLiteral("TOTALE DA VERSARE"), QStringLiteral("€ ") + Euro(inps + cassa),
          QStringLiteral("Scadenza del versamento"), QStringLiteral("10/04/2026")},
         {QStringLiteral("non gestita")}},
        // Dismissed on 20 March: contributions due 10 days later; no sickness fund.
        {"contributi",
         kContrattoB,
         false,
         {QStringLiteral("PROSPETTO CONTRIBUTI – TRIMESTRE 1/2026"), kCognomeOstile, QStringLiteral("VARIABILE"),
          QStringLiteral("Febbraio"), QStringLiteral("Marzo"), QStringLiteral("Cassa Colf non gestita."),
          QStringLiteral("TOTALE DA VERSARE"), QStringLiteral("30/03/2026")},
         {QStringLiteral("Gennaio")}},
        {"cessazione",
         kContrattoB,
         false,
         {QStringLiteral("CESSAZIONE DEL RAPPORTO DI LAVORO"), QStringLiteral("Bianchi Marco"), kCognomeOstile,
          QStringLiteral("O'KX%A1"), QStringLiteral("CESSAZIONE 20/03/2026"),
          QStringLiteral("Ultimo giorno di lavoro: 20/03/2026"), QStringLiteral("2 anni compiuti"),
          QStringLiteral("giorni di calendario 15"), QStringLiteral("giorni di calendario 7,5"),
          QStringLiteral("Il lavoratore per ricevuta")},
         {}},
        {"documenti_scaduti",
         QString(),
         true,
         {QStringLiteral("DOCUMENTI SCADUTI O IN SCADENZA ENTRO IL 31/12/2998"),
          QStringLiteral("Documenti di identità (1)"), QStringLiteral("Codice"), QStringLiteral("Recapiti"),
          QStringLiteral("L'1%_"), QStringLiteral("Popescu Elena"), QStringLiteral("Lavoratore"),
          QStringLiteral("O'K%_1"), QStringLiteral("Passaporto"), QStringLiteral("MD0012345"),
          QStringLiteral("01/05/2997"), QStringLiteral("IN SCADENZA"), QStringLiteral("333 1234567"),
          QStringLiteral("Permessi di soggiorno (1)"), QStringLiteral("I0987654"), QStringLiteral("30/06/2020"),
          QStringLiteral("SCADUTO"), QStringLiteral("Pagina 1 di 1")},
         // Nobody without an open contract: the dismissed help, a person with no contract, and
         // documents expiring after the day.
         {QStringLiteral("AB998877"), QStringLiteral("Neri"), QStringLiteral("CA12345AB")}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.chiave), c.contratto).toStdString());
        const SKVTStampaProva p = Stampa(InPdf(Richiesta(c.chiave, c.contratto),
                                               QStringLiteral("lettura_") + QLatin1String(c.chiave) +
                                                   (c.contratto == kContrattoB ? QStringLiteral("_b") : QString())));
        ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
        EXPECT_EQ(KVTMancantiInOrdine(p.Testo, c.attesi), QStringList()) << p.Testo.toStdString();
        for (const QString& assente : c.assenti)
            EXPECT_FALSE(p.Testo.contains(assente)) << assente.toStdString();
        const QString info = KVTPoppler(QStringLiteral("pdfinfo"), {p.Pdf});
        EXPECT_TRUE(info.contains(c.orizzontale ? QStringLiteral("842 x 595 pts") : QStringLiteral("595 x 842 pts")))
            << info.toStdString();
    }
}

/// The payslip's holidays, thirteenth month and severance pay come from the payslip months
/// through the source the program installs: contract A's TFR of 2025, the advance paid in
/// February, the month's accruals; without a source every figure prints 0.
TEST_P(TKVTDocumentiTest, ThePayslipShowsTheAccrualsOfThePayslipMonths)
{
    const auto cifre = []
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT TFR_AnnoPrecedente, TFR_AnnoCorrente, TFR_MeseCorrente, TFR_AnticipiAnnoCorrente, "
                               "FER_Precedenti, FER_Maturate, FER_Godute, TREDICESIMA_MeseCorrente FROM tb_DatiStampa "
                               "ORDER BY Data DESC, Contatore DESC"));
        db.First();
        QList<double> r;
        for (int i = 0; i < 8; ++i)
            r.append(db.Fields(i).AsFloat());
        return r;
    };
    const SKVTStampaProva p = Stampa(InPdf(Richiesta("cedolino"), QStringLiteral("cedolino_accumuli")));
    ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
    const QList<double> c = cifre();
    // Four months of 2025 to the fund, two of 2026 before March, March's own, half the fund
    // advanced in February; the holidays accrued and taken in the month; the month's rateo.
    EXPECT_GT(c[0], 100);
    EXPECT_GT(c[1], 0);
    EXPECT_GT(c[2], 0);
    EXPECT_GT(c[3], 0);
    EXPECT_GT(c[5], 0);
    EXPECT_GT(c[7], 50);
    const auto cent = [](double v) { return KVTArrotonda(v, 2); };
    const double fondo = cent(cent(c[0]) + cent(c[1]) + cent(c[2]) - cent(c[3]));
    EXPECT_EQ(KVTMancantiInOrdine(p.Testo, {QStringLiteral("Residuo precedente"), KVTNumeroItaliano(c[4], 2, true),
                                            QStringLiteral("Rateo del mese"), QStringLiteral("€ ") + Euro(c[7]),
                                            QStringLiteral("Fondo al 31/12 anno precedente"),
                                            QStringLiteral("€ ") + Euro(c[0]), QStringLiteral("Maturate nel mese"),
                                            KVTNumeroItaliano(c[5], 2, true), QStringLiteral("Maturato nei mesi precedenti"),
                                            QStringLiteral("€ ") + Euro(c[1]), QStringLiteral("Quota del mese"),
                                            QStringLiteral("€ ") + Euro(c[2]), QStringLiteral("Anticipi dell'anno"),
                                            QStringLiteral("€ ") + Euro(c[3]), QStringLiteral("Fondo TFR"),
                                            QStringLiteral("€ ") + Euro(fondo)}),
              QStringList())
        << p.Testo.toStdString();

    KVTImpostaFonteAccumulatori({});
    const SKVTStampaProva senza = Stampa(InPdf(Richiesta("cedolino"), QStringLiteral("cedolino_senza_accumuli")));
    ASSERT_EQ(senza.Esito, KVT_STAMPA_ESEGUITA);
    EXPECT_EQ(cifre(), QList<double>(8, 0.0));
    EXPECT_TRUE(senza.Testo.contains(QRegularExpression(QStringLiteral("Fondo TFR\\s+€ 0,00"))))
        << senza.Testo.toStdString();
}

KVT_SU_ENTRAMBI(TKVTDocumentiTest);
