#include "kvt_documenti_test.h"
#include "kvt_stampa_test.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTFonteAccumulatori.h"
#include "u_KVTFormati.h"
#include "u_KVTGlobali.h"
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

/// Stores the print data as the callers do (the month's figures for a contract, none for the
/// expired documents and the log) and runs the request.
SKVTStampaProva Stampa(const SKVTRichiestaStampa& r)
{
    TKVTStampe stampe(KVTFonteAccumulatoriCedolini());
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

int Righe(const TKVTInsiemeDati& dati, const QString& dataset)
{
    const TKVTDataset* ds = dati.Trova(dataset);
    return ds ? ds->NumeroRighe() : -1;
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

KVT_SU_ENTRAMBI(TKVTDocumentiTest);
