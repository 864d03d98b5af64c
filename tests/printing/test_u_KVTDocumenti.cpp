#include "U_kvtcalcolo_liquidazione_tfr.h"
#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "U_kvtmovimentiforzature.h"
#include "kvt_documenti_test.h"
#include "kvt_stampa_test.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTCedolinoPagina.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTFonteAccumulatori.h"
#include "u_KVTFormati.h"
#include "u_KVTGlobali.h"
#include "u_KVTInterazioneQt.h"
#include "u_KVTStampaModuli.h"
#include "u_KVTStampe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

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
    QString Motivo;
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
    p.Motivo = reporter.Motivo();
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

/// An Italian number as printed ("1.234,56", "-0,31") read back.
double LeggiNumero(QString testo)
{
    testo.remove(u'.').replace(u',', u'.');
    return testo.toDouble();
}

/// The moment in the footer "Stampato da ROSSI il dd/MM/yyyy HH:mm" of a printed text.
QDateTime MomentoStampa(const QString& testo)
{
    static const QRegularExpression piede(QStringLiteral("Stampato da ROSSI il (\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d)"));
    return QDateTime::fromString(piede.match(testo).captured(1), QStringLiteral("dd/MM/yyyy HH:mm"));
}

/// Replaces the payslip lines of a contract's month: (item, unit, quantity, unit amount,
/// earnings, deductions).
void RigheMese(const QString& contratto, int mese, int anno, const QList<QVariantList>& righe)
{
    ASSERT_TRUE(TKVTDatabase().Query(
        QStringLiteral("DELETE FROM tb_Elaborato WHERE Contratto_Num = ? AND Mese = ? AND Anno = ?"), 1,
        {contratto, mese, anno}));
    for (const QVariantList& r : righe)
        ASSERT_TRUE(TKVTDatabase().Query(
            QStringLiteral("INSERT INTO tb_Elaborato (Contratto_Num, Mese, Anno, Voce, Categoria, UM, Riferimento, "
                           "ImportoBase, Competenze, Trattenute, Deposito) VALUES (?, ?, ?, ?, 'VALORE_MENSILE', ?, ?, "
                           "?, ?, ?, 0)"),
            1, QVariantList{contratto, mese, anno} + r));
}

/// Changes one person of the archive: the columns given, by its code.
void CambiaPersona(const QString& codice, const QList<QPair<QString, QVariant>>& colonne)
{
    for (const auto& c : colonne)
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Anagrafiche SET %1 = ? WHERE Codice = ?").arg(c.first), 1,
                                         {c.second, codice}));
}
/// One word of a PDF page with its box in points, as "pdftotext -bbox" gives it.
struct SKVTParola
{
    QString Testo;
    QRectF Box;
};

/// The words of a page of a PDF (the first unless told), in reading order.
QList<SKVTParola> ParolePdf(const QString& pdf, int pagina = 1)
{
    const QString numero = QString::number(pagina);
    const QString xml = KVTPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), numero,
                                                                 QStringLiteral("-l"), numero, pdf, QStringLiteral("-")});
    static const QRegularExpression parola(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<SKVTParola> parole;
    for (auto it = parola.globalMatch(xml); it.hasNext();)
    {
        const QRegularExpressionMatch m = it.next();
        QString testo = m.captured(5);
        testo.replace(QLatin1String("&apos;"), QLatin1String("'")).replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        parole.append({testo, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                     QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return parole;
}
/// Where the text of a PDF page ends, in points from the top: the lowest word above the page
/// number; and where its body ends, a line above the page number's line (the foot takes two).
struct SKVTFondoPagina
{
    double Testo = 0;
    double Corpo = 0;
};

SKVTFondoPagina FondoPagina(const QString& pdf, int pagina)
{
    const QList<SKVTParola> parole = ParolePdf(pdf, pagina);
    SKVTFondoPagina fondo;
    const auto numero = std::find_if(parole.rbegin(), parole.rend(),
                                     [](const SKVTParola& w) { return w.Testo == QLatin1String("Pagina"); });
    if (numero == parole.rend())
        return fondo;
    fondo.Corpo = numero->Box.top() - numero->Box.height();
    for (const SKVTParola& w : parole)
        if (w.Box.bottom() < numero->Box.top())
            fondo.Testo = std::max(fondo.Testo, w.Box.bottom());
    return fondo;
}

/// The top of the first word of a page that reads `testo` (the words of the text in a row),
/// in points from the top; -1 when the page has none.
double Cima(const QString& pdf, int pagina, const QStringList& testo)
{
    const QList<SKVTParola> parole = ParolePdf(pdf, pagina);
    for (qsizetype i = 0; i + testo.size() <= parole.size(); ++i)
    {
        bool uguale = true;
        for (qsizetype k = 0; k < testo.size() && uguale; ++k)
            uguale = parole.at(i + k).Testo == testo.at(k);
        if (uguale)
            return parole.at(i).Box.top();
    }
    return -1;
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
        {"cedolino",
         kContrattoA,
         nulla,
         {{"Cedolino", -1},
          {"Presa_In_Carico", 1},
          {"Presa_Ore", 0},
          {"Tredicesima_Ratei", 3},
          {"Tredicesima_Liquidata", 0},
          {"TFR_Provvisorio", 0}}},
        // A payslip reads the thirteenth month of its year up to its own month: February's reads
        // January's and February's accruals.
        {"cedolino",
         kContrattoA,
         [](SKVTRichiestaStampa& r) { r.Mese = 2; },
         {{"Cedolino", -1},
          {"Presa_In_Carico", 1},
          {"Presa_Ore", 0},
          {"Tredicesima_Ratei", 2},
          {"Tredicesima_Liquidata", 0},
          {"TFR_Provvisorio", 0}}},
        {"cud",
         kContrattoA,
         [](SKVTRichiestaStampa& r) { r.AnnoCud = 2025; },
         {{"CUD_Retribuzione", 4},
          {"CUD_TFR", 0},
          {"Contratto", 1},
          {"Cassa_Malattia", 1},
          {"Righe_Anno", -1},
          {"Tredicesima_Ratei", 4},
          {"Tredicesima_Liquidata", 0},
          {"TFR_Provvisorio", 0}}},
        {"cud",
         kContrattoB,
         nulla,
         {{"CUD_Retribuzione", 3},
          {"CUD_TFR", 1},
          {"Contratto", 1},
          {"Cassa_Malattia", 1},
          {"Righe_Anno", -1},
          {"Tredicesima_Ratei", 2},
          {"Tredicesima_Liquidata", 1},
          {"TFR_Provvisorio", 0}}},
        // Paid in 2026: the fourth quarter of 2025 and the first of 2026.
        {"agevolazioni",
         kContrattoA,
         nulla,
         {{"Cassa_Malattia", 6},
          {"Contributi_Datore", 6},
          {"Contratto", 1},
          {"Deduzione", 1},
          {"Presa_In_Carico", 1},
          {"Presa_Ore", 0}}},
        {"assunzione_incarico", kContrattoA, nulla, {{"Contratto", 1}}},
        {"autocertificazione", kContrattoA, nulla, {{"Contratto", 1}}},
        {"anticipazione_tfr", kContrattoA, nulla, {{"Contratto", 1}, {"Ultimo_TFR", 1}, {"Movimenti_TFR", -1}}},
        {"inps", kContrattoA, nulla, {{"Contratto", 1}}},
        {"privacy",
         kContrattoA,
         [](SKVTRichiestaStampa& r) { r.CodiceAnagrafica = QStringLiteral("d'1%_"); },
         {{"Anagrafica", 1}}},
        {"sportello_immigrazione", kContrattoA, nulla, {{"Contratto", 1}}},
        {"contributi",
         kContrattoA,
         nulla,
         {{"Contributi", 3}, {"Cassa_Malattia", 3}, {"Presa_In_Carico", 1}, {"Presa_Ore", 0}}},
        // Taken over on 1 February 2026 with the hours of the quarter and of the last week.
        {"contributi",
         kContrattoB,
         nulla,
         {{"Contributi", -1}, {"Cassa_Malattia", 2}, {"Presa_In_Carico", 1}, {"Presa_Ore", 2}}},
        {"tredicesima", kContrattoA, nulla, {{"Tredicesima", 3}, {"Tredicesima_Liquidata", 0}, {"Cedolino", -1}}},
        {"tredicesima", kContrattoB, nulla, {{"Tredicesima", 2}, {"Tredicesima_Liquidata", 1}, {"Cedolino", -1}}},
        {"cessazione", kContrattoB, nulla, {{"Contratto", 1}, {"Indennita_Preavviso", 0}}},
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
                {
                    EXPECT_EQ(ds.Valore(riga, QStringLiteral("Contratti_NumContratto")).toString(), c.contratto);
                }
                if (d.Nome == QLatin1String("Anagrafica"))
                {
                    EXPECT_EQ(ds.Valore(riga, QStringLiteral("Anagrafiche_Codice")).toString(), kDatoreA);
                }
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

    // The thirteenth month of A: 3 months accrued; paid exactly, or more, there is nothing to print,
    // and the refusal says which payslip paid it, never a bare "REPORT VUOTO".
    const SKVTStampaProva dovuta = Stampa(Richiesta("tredicesima"));
    const double spettante =
        KVTComeNumero(dovuta.Dati.Trova(QStringLiteral("Calcoli"))->Primo(QStringLiteral("Spettante"))).value_or(0);
    EXPECT_GT(spettante, 250);
    AggiungiRiga(kContrattoA, 3, 2026, QStringLiteral("TREDICESIMA"), spettante);
    for (int volta = 0; volta < 2; ++volta)
    {
        const SKVTStampaProva pagata = Stampa(Richiesta("tredicesima"));
        EXPECT_EQ(pagata.Esito, KVT_STAMPA_TREDICESIMA_INCLUSA);
        EXPECT_EQ(pagata.Motivo, QStringLiteral("TREDICESIMA GIÀ INCLUSA nel cedolino di Marzo 2026"));
        AggiungiRiga(kContrattoA, 3, 2026, QStringLiteral("TREDICESIMA"), 1);
    }
    // Paid by two payslips: both named.
    AggiungiRiga(kContrattoA, 2, 2026, QStringLiteral("TREDICESIMA"), 1);
    EXPECT_EQ(Stampa(Richiesta("tredicesima")).Motivo,
              QStringLiteral("TREDICESIMA GIÀ INCLUSA nei cedolini di Febbraio 2026 e Marzo 2026"));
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
    // To the minute the footer shows.
    QDateTime prima = QDateTime::currentDateTime();
    prima.setTime(QTime(prima.time().hour(), prima.time().minute()));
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
        // The moment of printing, not the print data's date (02/04/2026 09:15).
        const QDateTime stampato = MomentoStampa(p.Testo);
        EXPECT_TRUE(stampato.isValid()) << p.Testo.toStdString();
        EXPECT_GE(stampato, prima);
        EXPECT_LE(stampato, QDateTime::currentDateTime());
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
          QStringLiteral("Periodo di paga: Marzo 2026"), QStringLiteral("D'Amico Giulia"),
          QStringLiteral("Popescu Elena"), QStringLiteral("C.F. DMCGLI60A41F205X"), QStringLiteral("C.F. PPSLNE80E50Z129K"),
          QStringLiteral("O'K%_1"),
          // The days the box counts are the calendar's working days (the rest days left out), not
          // the days the pay shares out, which "GIORNI LAVORATIVI DEL MESE" would name.
          QStringLiteral("GIORNI LAVORATIVI DI"), QStringLiteral("LAVORO ORDINARIO"),
          QStringLiteral("26 gg"), QStringLiteral("CONTRIBUTI INPS (QUOTA LAVORATORE)"), QStringLiteral("216 ore"),
          QStringLiteral("Totali"), Euro(competenze), Euro(trattenute),
          // The boxes under the lines; the totals with the net pay just above the signatures.
          QStringLiteral("FERIE (GIORNI)"), QStringLiteral("Fondo TFR"), QStringLiteral("NETTO DA CORRISPONDERE"),
          QStringLiteral("€ ") + Euro(competenze - trattenute), QStringLiteral("La datrice di lavoro"),
          QStringLiteral("La lavoratrice per ricevuta"),
          QStringLiteral("Stampato da ROSSI il "), QStringLiteral("Pagina 1 di 1")},
         {QStringLiteral("PROVVISORIO"), QStringLiteral("PREMIO UNA TANTUM"), QStringLiteral("O'KX%A1"),
          QStringLiteral("DEL MESE")}},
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
          QStringLiteral("Vitto & alloggio <b>compresi</b> {{x}}"), QStringLiteral("La lavoratrice"),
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
        // Dismissed on 20 March (an end recorded without its cause reads as a dismissal): the cause
        // ticked, no resignation confirmed.
        {"cessazione",
         kContrattoB,
         false,
         {QStringLiteral("CESSAZIONE DEL RAPPORTO DI LAVORO"), QStringLiteral("Bianchi Marco"), kCognomeOstile,
          QStringLiteral("O'KX%A1"), QStringLiteral("CESSAZIONE 20/03/2026"), QStringLiteral("☒ Licenziamento"),
          QStringLiteral("☐ Dimissioni"), QStringLiteral("☐ Scadenza del termine"),
          QStringLiteral("Data di cessazione del rapporto: 20/03/2026"), QStringLiteral("2 anni compiuti"),
          QStringLiteral("giorni di calendario 15"), QStringLiteral("giorni di calendario 7,5"),
          QStringLiteral("Il lavoratore per ricevuta")},
         {QStringLiteral("Le dimissioni sono confermate")}},
        // A relationship going on: a form filled by hand, no cause ticked, the resignation's
        // confirmation there for the case.
        {"cessazione",
         kContrattoA,
         false,
         {QStringLiteral("CESSAZIONE DEL RAPPORTO DI LAVORO"), QStringLiteral("☐ Licenziamento"),
          QStringLiteral("☐ Dimissioni"), QStringLiteral("☐ Scadenza del termine"),
          QStringLiteral("Le dimissioni sono confermate")},
         {QStringLiteral("☒")}},
        {"documenti_scaduti",
         QString(),
         true,
         {QStringLiteral("DOCUMENTI SCADUTI O IN SCADENZA ENTRO IL 31/12/2998"),
          QStringLiteral("Documenti di identità (1)"), QStringLiteral("Codice"), QStringLiteral("Recapiti"),
          QStringLiteral("L'1%_"), QStringLiteral("Popescu Elena"), QStringLiteral("Lavoratrice"),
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

/// Every printed total of the fifteen documents is the sum of the lines printed above it (each as
/// printed: money to the cent, hours and days to two decimals), and is printed as such.
TEST_P(TKVTDocumentiTest, EveryPrintedTotalIsTheSumOfItsPrintedLines)
{
    KVTScriviRigaLog(QDateTime(QDate(2026, 3, 10), QTime(8, 0)), QStringLiteral("ROSSI"), QStringLiteral("Elaborato"), 1);
    KVTScriviRigaLog(QDateTime(QDate(2026, 3, 11), QTime(8, 0)), QStringLiteral("ROSSI"), QStringLiteral("Errore"), 99);
    struct Voce
    {
        const char* dataset;
        const char* colonna; // null: one for each row (a count)
    };
    struct Totale
    {
        const char* nome; // of Calcoli
        QList<Voce> piu;
        QList<Voce> meno;
        const char* formato; // as the template prints it
    };
    struct Caso
    {
        const char* chiave;
        QString contratto;
        std::function<void(SKVTRichiestaStampa&)> cambia;
        QList<Totale> totali;
    };
    const auto nulla = [](SKVTRichiestaStampa&) {};
    const auto stampa = [](const char* c) { return Voce{"Dati_Stampa", c}; };
    const auto calcolo = [](const char* c) { return Voce{"Calcoli", c}; };
    const QList<Totale> cedolino = {
        {"TotaleCompetenze", {{"Cedolino", "Elaborato_Competenze"}}, {}, "euro"},
        {"TotaleTrattenute", {{"Cedolino", "Elaborato_Trattenute"}}, {}, "euro"},
        {"Netto", {{"Cedolino", "Elaborato_Competenze"}}, {{"Cedolino", "Elaborato_Trattenute"}}, "euro"},
        {"FerieResiduo", {stampa("FER_Precedenti"), stampa("FER_Maturate")},
         {stampa("FER_Godute"), calcolo("FerieLiquidate")}, "num2"},
        {"FondoTFR", {stampa("TFR_AnnoPrecedente"), stampa("TFR_AnnoCorrente"), stampa("TFR_MeseCorrente")},
         {calcolo("AnticipiTFR"), calcolo("TFRLiquidato")}, "euro"},
    };
    QList<Totale> cud;
    for (const char* c : {"Lordo", "Tredicesima", "Straordinari", "Premi", "ContributiINPS", "CassaColf", "Netto"})
        cud.append({nullptr, {{"CUD_Retribuzione", c}}, {}, "euro"});
    const char* nomiCud[] = {"TotLordo", "TotTredicesima", "TotStraordinari", "TotPremi", "TotContributiINPS",
                             "TotCassaColf", "TotNetto"};
    for (int i = 0; i < cud.size(); ++i)
        cud[i].nome = nomiCud[i];
    cud.append({"TotTFR", {{"CUD_TFR", "TFR_Corrisposto"}}, {}, "euro"});
    cud.append({"TotRivalutazione", {{"CUD_TFR", "TFR_Rivalutazione"}}, {}, "euro"});
    cud.append({"LordoNettoINPS", {calcolo("TotLordo")}, {calcolo("TotContributiINPS")}, "euro"});
    const Caso casi[] = {
        {"contratto", kContrattoA, nulla, {{"MinutiOrario", {{"Orari_Lavoro", "NumOre"}}, {}, "ore"}}},
        {"cedolino", kContrattoA, nulla, cedolino},
        // The month of the dismissal: holidays and TFR settled.
        {"cedolino", kContrattoB, nulla, cedolino},
        {"cud", kContrattoB, nulla, cud},
        {"cud", kContrattoA, [](SKVTRichiestaStampa& r) { r.AnnoCud = 2025; }, cud},
        {"agevolazioni",
         kContrattoA,
         nulla,
         {{"TotOre", {{"Trimestri", "Ore"}}, {}, "qta"},
          {"TotContr", {{"Trimestri", "TotContr"}}, {}, "euro"},
          {"TotContrDip", {{"Trimestri", "TotContrDip"}}, {}, "euro"},
          {"TotaleDatore", {{"Trimestri", "TotContrDat"}}, {}, "euro"},
          {"TotCassaColf", {{"Trimestri", "CassaColf"}}, {}, "euro"}}},
        {"assunzione_incarico", kContrattoA, nulla, {}},
        {"autocertificazione", kContrattoA, nulla, {}},
        {"anticipazione_tfr",
         kContrattoA,
         nulla,
         {{"TFRDisponibile", {calcolo("TFRAnnoPrecedente"), calcolo("TFRMaturatoAnno")}, {calcolo("AnticipiAnno")}, "euro"}}},
        {"inps", kContrattoA, nulla, {}},
        {"privacy", kContrattoA, nulla, {}},
        {"sportello_immigrazione", kContrattoA, nulla, {}},
        {"contributi",
         kContrattoA,
         nulla,
         {{"TotOre", {{"Contributi", "Quantita"}}, {}, "qta"},
          {"TotINPS", {{"Contributi", "TotContr"}}, {}, "euro"},
          {"TotINPSDip", {{"Contributi", "TotContrDip"}}, {}, "euro"},
          {"TotINPSDat", {{"Contributi", "TotContrDat"}}, {}, "euro"},
          {"TotCassa", {{"Cassa_Malattia", "TotContr"}}, {}, "euro"},
          {"TotCassaDip", {{"Cassa_Malattia", "TotContrDip"}}, {}, "euro"},
          {"TotCassaDat", {{"Cassa_Malattia", "TotContrDat"}}, {}, "euro"},
          {"TotaleDaVersare", {calcolo("TotINPS"), calcolo("TotCassa")}, {}, "euro"},
          {"TotQuotaLavoratore", {calcolo("TotINPSDip"), calcolo("TotCassaDip")}, {}, "euro"},
          {"TotQuotaDatore", {calcolo("TotaleDaVersare")}, {calcolo("TotQuotaLavoratore")}, "euro"}}},
        {"tredicesima",
         kContrattoA,
         nulla,
         {{"Spettante", {calcolo("Deposito"), {"Tredicesima", "Rateo"}}, {}, "euro"},
          {"DaCorrispondere", {calcolo("Spettante")}, {calcolo("GiaCorrisposta")}, "euro"}}},
        {"cessazione", kContrattoB, nulla, {}},
        {"documenti_scaduti",
         QString(),
         nulla,
         {{"NumDocumenti", {{"Documenti_Identita", nullptr}}, {}, "intero"},
          {"NumPermessi", {{"Permessi_Soggiorno", nullptr}}, {}, "intero"}}},
        {"log", QString(), nulla, {{"Righe", {{"Log", nullptr}}, {}, "intero"}, {"Errori", {{"Log", "Errore"}}, {}, "intero"}}},
    };
    QSet<QString> chiavi;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.chiave), c.contratto).toStdString());
        chiavi.insert(QLatin1String(c.chiave));
        SKVTRichiestaStampa r = Richiesta(c.chiave, c.contratto);
        c.cambia(r);
        const SKVTStampaProva p = Stampa(InPdf(r, QStringLiteral("totali_") + QLatin1String(c.chiave) +
                                                      (c.contratto == kContrattoB ? QStringLiteral("_b") : QString())));
        ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
        for (const Totale& t : c.totali)
        {
            SCOPED_TRACE(t.nome);
            const QString formato = QString::fromLatin1(t.formato);
            // A line as printed: money and days to two decimals; minutes and counts as they are.
            const auto mostrato = [&](double v) { return formato == QLatin1String("ore") ? v : KVTArrotonda(v, 2); };
            const auto somma = [&](const QList<Voce>& voci)
            {
                double totale = 0;
                for (const Voce& v : voci)
                {
                    const TKVTDataset* ds = p.Dati.Trova(QString::fromLatin1(v.dataset));
                    if (!ds)
                    {
                        ADD_FAILURE() << "no dataset " << v.dataset;
                        continue;
                    }
                    for (int riga = 0; riga < ds->NumeroRighe(); ++riga)
                        totale += v.colonna ? mostrato(KVTComeNumero(ds->Valore(riga, QString::fromLatin1(v.colonna)))
                                                           .value_or(0))
                                            : 1;
                }
                return totale;
            };
            const double atteso = mostrato(somma(t.piu) - somma(t.meno));
            const double stampato =
                KVTComeNumero(p.Dati.Trova(QStringLiteral("Calcoli"))->Primo(QString::fromLatin1(t.nome))).value_or(-1);
            EXPECT_NEAR(stampato, atteso, 1e-9);
            QString testo;
            ASSERT_TRUE(KVTFormattaValore(stampato, formato, testo));
            EXPECT_TRUE(p.Testo.contains(testo)) << testo.toStdString();
        }
    }
    EXPECT_EQ(chiavi.size(), 15);
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
}

/// The quarter October to December, whose month names are the longest, with three-digit hours and
/// four-digit totals: every figure stays whole on its line, read back with "pdftotext -layout".
TEST_P(TKVTDocumentiTest, TheQuarterOfTheLongestMonthsKeepsEveryFigureWhole)
{
    // A's band, with its employer's share raised for the test so that the totals run to four
    // digits (a live-in worker's 702 hours of the quarter at 1,22 € make 856,44 €).
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT ID_FasceContributi FROM vw_MovimentiContrFisso WHERE Contratto_Num = ? AND "
                               "Anno = 2025 AND Trimestre = 4"),
                {kContrattoA});
        ASSERT_FALSE(db.Eof());
        ASSERT_TRUE(TKVTDatabase().Query(
            QStringLiteral("UPDATE tb_FasceContributi SET ContrDat = ContrDat + 0.5 WHERE ID_FasceContributi = ?"), 1,
            {db.Fields(0).AsInteger()}));
    }
    SKVTRichiestaStampa r = Richiesta("contributi");
    r.Trimestre = 4;
    r.Anno = 2025;
    const SKVTStampaProva p = Stampa(InPdf(r, QStringLiteral("contributi_ottobre_dicembre")));
    ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
    const TKVTDataset* righe = p.Dati.Trova(QStringLiteral("Contributi"));
    const TKVTDataset* calcoli = p.Dati.Trova(QStringLiteral("Calcoli"));
    ASSERT_GE(righe->NumeroRighe(), 3);
    const auto numero = [](const TKVTDataset* ds, int riga, const char* colonna)
    { return KVTComeNumero(ds->Valore(riga, QString::fromLatin1(colonna))).value_or(0); };
    ASSERT_GE(numero(righe, 0, "Quantita"), 100); // three-digit hours
    ASSERT_GE(numero(calcoli, 0, "TotINPS"), 1000); // four-digit totals
    QStringList cifre;
    const auto aggiungi = [&](const QVariant& valore, const char* formato)
    {
        QString testo;
        ASSERT_TRUE(KVTFormattaValore(valore, QString::fromLatin1(formato), testo));
        cifre << testo;
    };
    for (const char* ds : {"Contributi", "Cassa_Malattia"})
    {
        const TKVTDataset* d = p.Dati.Trova(QString::fromLatin1(ds));
        for (int riga = 0; riga < d->NumeroRighe(); ++riga)
        {
            aggiungi(d->Valore(riga, QStringLiteral("Quantita")), "qta");
            aggiungi(d->Valore(riga, QStringLiteral("TotContr")), "euro");
            aggiungi(d->Valore(riga, QStringLiteral("TotContrDip")), "euro");
            aggiungi(d->Valore(riga, QStringLiteral("TotContrDat")), "euro");
        }
    }
    for (const char* totale : {"TotINPS", "TotINPSDip", "TotINPSDat", "TotCassa", "TotaleDaVersare"})
        aggiungi(calcoli->Primo(QString::fromLatin1(totale)), "euro");
    aggiungi(calcoli->Primo(QStringLiteral("TotOre")), "qta");
    for (const QString& cifra : cifre)
        EXPECT_TRUE(p.Testo.contains(cifra)) << cifra.toStdString() << "\n" << p.Testo.toStdString();
    for (const char* mese : {"Ottobre", "Novembre", "Dicembre"})
        EXPECT_TRUE(p.Testo.contains(QLatin1String(mese)));
    if (GetParam() == KVTBackend::SQLite)
    {
        EXPECT_TRUE(KVTPrimaPaginaPng(p.Pdf, KVTCartellaArtefatti() + QStringLiteral("documento_contributi_ott_dic.png")));
    }
}

// Worker A, hired in May 2020, taken over on Monday 1 September 2025, the day before (Sunday 31
// August) declared to INPS by the earlier payroll: the papers that list the hours of September say
// that the week from 31 August counted from the take-over day (September's payslip, the quarter
// statement of the third quarter, the tax statement of 2025); October's payslip says nothing.
TEST_P(TKVTDocumentiTest, ThePapersOfTheWeekAcrossTheTakeOverSayWhichDaysWereCounted)
{
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataAss = ? WHERE NumContratto = ?"), 1,
                                     {QDate(2020, 5, 4), kContrattoA}));
    TKVTDatiStorici storico;
    storico.Dati.Contratto = TKVTContratti().CaricaCompleto(kContrattoA, QDate(2025, 9, 1), 0, false);
    storico.Dati.DataInizioVal = QDate(2025, 9, 1);
    storico.Dati.DataIni = QDate(2025, 9, 1);
    storico.Dati.GiorniPresaDenunciati = true;
    ASSERT_TRUE(storico.Salva());
    const QString riga = QStringLiteral("Settimana dal 31/08/2025 al 06/09/2025 contata dal 01/09/2025, giorno della "
                                        "presa in carico (giorno 31/08/2025 già denunciato all'INPS).");
    struct Caso
    {
        const char* chiave;
        int mese, trimestre, annoCud;
        bool riga;
    };
    const Caso casi[] = {{"cedolino", 9, 0, 2026, true},
                         {"cedolino", 10, 0, 2026, false},
                         {"contributi", 0, 3, 2026, true},
                         {"agevolazioni", 0, 0, 2025, true}};
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.chiave)).arg(c.mese).toStdString());
        SKVTRichiestaStampa r = Richiesta(c.chiave);
        r.Anno = 2025;
        r.Mese = c.mese > 0 ? c.mese : r.Mese;
        r.Trimestre = c.trimestre;
        r.AnnoCud = c.annoCud;
        const SKVTStampaProva p =
            Stampa(InPdf(r, QStringLiteral("presa_in_carico_%1_%2").arg(QLatin1String(c.chiave)).arg(c.mese)));
        ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
        EXPECT_EQ(p.Testo.simplified().contains(riga), c.riga) << p.Testo.toStdString();
        if (GetParam() == KVTBackend::SQLite && c.trimestre > 0)
        {
            EXPECT_TRUE(KVTPrimaPaginaPng(p.Pdf, KVTCartellaArtefatti() +
                                                     QStringLiteral("documento_contributi_presa_in_carico.png")));
        }
    }
}

/// The labels say what the lines say: the month of the dismissal settles the holidays and the TFR
/// (not left over, not an advance); the year's statement puts the holidays settled under the gross
/// pay; the TFR advance request shows the fund before the advance it asks for; a letter gives the
/// hourly pay in euro and cents.
TEST_P(TKVTDocumentiTest, LabelsSayWhatTheLinesSay)
{
    const auto riga = [](const QString& contratto, const char* voce, const char* colonna)
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT %1 FROM tb_Elaborato WHERE Contratto_Num = ? AND Voce = ? AND Mese = 3 AND "
                               "Anno = 2026")
                    .arg(QLatin1String(colonna)),
                {contratto, QString::fromLatin1(voce)});
        db.First();
        return db.Eof() ? 0.0 : db.Fields(0).AsFloat();
    };
    const double ferie = riga(kContrattoB, "FERLIC", "Riferimento");
    const double tfr = riga(kContrattoB, "TFR", "Competenze");
    ASSERT_GT(ferie, 1);
    ASSERT_GT(tfr, 1000);

    const SKVTStampaProva licenziamento = Stampa(InPdf(Richiesta("cedolino", kContrattoB), QStringLiteral("cedolino_cessazione")));
    ASSERT_EQ(licenziamento.Esito, KVT_STAMPA_ESEGUITA) << licenziamento.Errore.toStdString();
    const QString& l = licenziamento.Testo;
    EXPECT_TRUE(l.contains(QRegularExpression(QStringLiteral("Liquidate alla cessazione\\s+") +
                                              QRegularExpression::escape(KVTNumeroItaliano(ferie, 2, true)))))
        << l.toStdString();
    EXPECT_TRUE(l.contains(QRegularExpression(QStringLiteral("Residuo finale\\s+0,00")))) << l.toStdString();
    EXPECT_TRUE(l.contains(QRegularExpression(QStringLiteral("Liquidato alla cessazione\\s+€ ") +
                                              QRegularExpression::escape(Euro(tfr)))))
        << l.toStdString();
    EXPECT_TRUE(l.contains(QRegularExpression(QStringLiteral("Fondo TFR residuo\\s+€ 0,00")))) << l.toStdString();
    // The revaluation paid with the fund on its own line, and the settlement of the two as the
    // yearly statement's "SALDO".
    const double rivalutazione = riga(kContrattoB, "RIVTFR", "Competenze");
    ASSERT_GT(rivalutazione, 1);
    EXPECT_TRUE(l.contains(QRegularExpression(QStringLiteral("Rivalutazione liquidata\\s+€ ") +
                                              QRegularExpression::escape(Euro(rivalutazione)))))
        << l.toStdString();
    EXPECT_TRUE(l.contains(QRegularExpression(QStringLiteral("Totale TFR liquidato\\s+€ ") +
                                              QRegularExpression::escape(Euro(KVTArrotonda(tfr, 2) +
                                                                              KVTArrotonda(rivalutazione, 2))))))
        << l.toStdString();
    // The settlement is no advance: none was paid in the year.
    EXPECT_TRUE(l.contains(QRegularExpression(QStringLiteral("Anticipi dell'anno\\s+€ 0,00")))) << l.toStdString();
    EXPECT_FALSE(l.contains(QRegularExpression(QStringLiteral("Anticipi dell'anno\\s+€ ") + QRegularExpression::escape(Euro(tfr)))));
    EXPECT_FALSE(l.contains(QRegularExpression(QStringLiteral("\\bResiduo\\s+") +
                                               QRegularExpression::escape(KVTNumeroItaliano(ferie, 2, true)))));

    const SKVTStampaProva cud = Stampa(InPdf(Richiesta("cud", kContrattoB), QStringLiteral("cud_ferie")));
    ASSERT_EQ(cud.Esito, KVT_STAMPA_ESEGUITA);
    EXPECT_EQ(KVTMancantiInOrdine(cud.Testo, {QStringLiteral("Retribuzione lorda corrisposta"),
                                              QStringLiteral("di cui straordinari e premi"),
                                              QStringLiteral("di cui ferie non godute liquidate"),
                                              QStringLiteral("Contributi INPS trattenuti al lavoratore"),
                                              QStringLiteral("Cassa Colf versata dal datore di lavoro"),
                                              QStringLiteral("Netto corrisposto")}),
              QStringList())
        << cud.Testo.toStdString();

    // A's advance: half of the fund, asked in February 2026; nothing paid out before it that year.
    const SKVTStampaProva anticipo = Stampa(InPdf(Richiesta("anticipazione_tfr"), QStringLiteral("anticipo_tfr")));
    ASSERT_EQ(anticipo.Esito, KVT_STAMPA_ESEGUITA);
    const TKVTDataset* calcoli = anticipo.Dati.Trova(QStringLiteral("Calcoli"));
    const double richiesto = KVTComeNumero(anticipo.Dati.Trova(QStringLiteral("Ultimo_TFR"))->Primo(
                                               QStringLiteral("QuantitaForzata")))
                                 .value_or(0);
    const double disponibile = KVTComeNumero(calcoli->Primo(QStringLiteral("TFRDisponibile"))).value_or(0);
    ASSERT_GT(richiesto, 100);
    EXPECT_NEAR(disponibile * 0.5, richiesto, 0.011);
    EXPECT_EQ(KVTMancantiInOrdine(anticipo.Testo,
                                  {QStringLiteral("€ ") + Euro(richiesto), QStringLiteral("pari al 50 %"),
                                   QStringLiteral("Febbraio 2026"),
                                   QStringLiteral("Situazione del TFR prima dell'anticipazione richiesta (Febbraio 2026)"),
                                   QStringLiteral("esclusa l'anticipazione richiesta"), QStringLiteral("€ 0,00"),
                                   QStringLiteral("TFR disponibile"), QStringLiteral("€ ") + Euro(disponibile),
                                   QStringLiteral("€ ") + Euro(KVTArrotonda(disponibile * 0.7, 2))}),
              QStringList())
        << anticipo.Testo.toStdString();

    // B is paid by the hour: the hiring letter and the payslip write it in euro and cents.
    for (const char* chiave : {"contratto", "cedolino"})
    {
        SCOPED_TRACE(chiave);
        SKVTRichiestaStampa r = Richiesta(chiave, kContrattoB);
        const SKVTStampaProva p = Stampa(InPdf(r, QStringLiteral("paga_oraria_") + QLatin1String(chiave)));
        ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
        EXPECT_TRUE(p.Testo.contains(QRegularExpression(QStringLiteral("€ \\d+,\\d\\d all'ora")))) << p.Testo.toStdString();
        EXPECT_FALSE(p.Testo.contains(QRegularExpression(QStringLiteral("\\d,\\d{3,} all'ora"))));
    }
}

/// B's dismissal on Friday 20 March 2026 revalues its 2025 fund, 1500.00, by the coefficient of
/// March 2026 (art. 2120 c.c.). Before ISTAT publishes it, the month settled provisionally with
/// February's (0.862716 %): 1500 x 0.862716 % = 12.94074, 12,94. The payslip and the yearly
/// statement show that revaluation and say it is provisional, with the coefficient taken and the
/// one awaited; once March's is entered and the month computed again, they say nothing of it.
TEST_P(TKVTDocumentiTest, AProvisionalTfrSettlementIsSaidOnThePayslipAndTheYearlyStatement)
{
    const QString provvisorio = QStringLiteral(
        "TFR liquidato in via provvisoria: rivalutazione calcolata con il coefficiente di febbraio 2026 (0,862716 %) "
        "in attesa del coefficiente di marzo 2026, da rielaborare quando sarà pubblicato.");
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_RivalutazioneTFR WHERE Anno = 2026 AND Mese = 3"),
                                     1));
    const SKVTDatiContratto b =
        TKVTContratti().CaricaContratto(kContrattoB, QDate(2026, 3, 1), 0, false, false, QDate(2026, 3, 1), false);
    {
        TKVTLiquidazioneTFRProvvisoria provvisoria;
        provvisoria.Consenti();
        kvt_calcolo::Elabora(b, 3, 2026);
    }
    const SKVTStampaProva cedolino =
        Stampa(InPdf(Richiesta("cedolino", kContrattoB), QStringLiteral("cedolino_tfr_provvisorio")));
    ASSERT_EQ(cedolino.Esito, KVT_STAMPA_ESEGUITA) << cedolino.Errore.toStdString();
    EXPECT_TRUE(cedolino.Testo.contains(QRegularExpression(QStringLiteral("Rivalutazione liquidata\\s+€ 12,94"))))
        << cedolino.Testo.toStdString();
    EXPECT_TRUE(cedolino.Testo.simplified().contains(provvisorio)) << cedolino.Testo.toStdString();
    const SKVTStampaProva cud = Stampa(InPdf(Richiesta("cud", kContrattoB), QStringLiteral("cud_tfr_provvisorio")));
    ASSERT_EQ(cud.Esito, KVT_STAMPA_ESEGUITA) << cud.Errore.toStdString();
    EXPECT_TRUE(cud.Testo.contains(QStringLiteral("12,94"))) << cud.Testo.toStdString();
    EXPECT_TRUE(cud.Testo.simplified().contains(provvisorio)) << cud.Testo.toStdString();
    if (GetParam() == KVTBackend::SQLite)
    {
        EXPECT_TRUE(KVTPrimaPaginaPng(cedolino.Pdf, KVTCartellaArtefatti() + QStringLiteral("documento_cedolino_tfr_provvisorio.png")));
        EXPECT_TRUE(KVTPrimaPaginaPng(cud.Pdf, KVTCartellaArtefatti() + QStringLiteral("documento_cud_tfr_provvisorio.png")));
    }

    // March's coefficient entered (0.99 %, for the test), the month computed again: final,
    // 1500 x 0.99 % = 14.85.
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_RivalutazioneTFR (Anno, Mese, Coefficiente, Stato, "
                                                    "Fonte) VALUES (2026, 3, 0.99, 'ufficio', 'prova')"),
                                     1));
    kvt_calcolo::Elabora(b, 3, 2026);
    for (const char* chiave : {"cedolino", "cud"})
    {
        SCOPED_TRACE(chiave);
        const SKVTStampaProva p = Stampa(Richiesta(chiave, kContrattoB));
        ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
        const TKVTDataset* calcoli = p.Dati.Trova(QStringLiteral("Calcoli"));
        ASSERT_TRUE(calcoli);
        EXPECT_TRUE(calcoli->Primo(QStringLiteral("TFRProvvisorio")).toString().isEmpty());
    }
    EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(kContrattoB, 3, 2026, QStringLiteral("RIVTFR")).Competenze, 14.85);
}

/// A payslip longer than a page says on every later page whose it is and of which month; one of
/// a single page has no such line.
TEST_P(TKVTDocumentiTest, ALongPayslipRepeatsWhoseItIsOnEveryPage)
{
    // Both persons are women: the header names them so.
    const QString testata = QStringLiteral("Prospetto paga di Marzo 2026 – contratto n. O'K%_1 – Datrice di lavoro: "
                                           "D'Amico Giulia – Lavoratrice: Popescu Elena");
    const SKVTStampaProva breve = Stampa(InPdf(Richiesta("cedolino"), QStringLiteral("cedolino_una_pagina")));
    ASSERT_EQ(KVTPaginePdf(breve.Pdf), 1);
    EXPECT_FALSE(breve.Testo.contains(QStringLiteral("Prospetto paga di Marzo")));

    for (int i = 0; i < 60; ++i)
        AggiungiRiga(kContrattoA, 3, 2026, QStringLiteral("_PREMIOUT"), 1 + i);
    const SKVTStampaProva lungo = Stampa(InPdf(Richiesta("cedolino"), QStringLiteral("cedolino_lungo")));
    ASSERT_EQ(lungo.Esito, KVT_STAMPA_ESEGUITA);
    const int pagine = KVTPaginePdf(lungo.Pdf);
    ASSERT_GE(pagine, 2);
    for (int pagina = 2; pagina <= pagine; ++pagina)
    {
        SCOPED_TRACE(pagina);
        const QString testo = KVTPoppler(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(pagina),
                                          QStringLiteral("-l"), QString::number(pagina), lungo.Pdf, QStringLiteral("-")});
        EXPECT_TRUE(testo.trimmed().startsWith(testata)) << testo.toStdString();
        EXPECT_TRUE(testo.contains(QStringLiteral("Pagina %1 di %2").arg(pagina).arg(pagine)));
    }
    const QString primaPagina = KVTPoppler(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("1"),
                                            QStringLiteral("-l"), QStringLiteral("1"), lungo.Pdf, QStringLiteral("-")});
    EXPECT_FALSE(primaPagina.contains(testata));
    if (GetParam() == KVTBackend::SQLite)
    {
        KVTPoppler(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                                QStringLiteral("2"), QStringLiteral("-singlefile"), lungo.Pdf,
                                                KVTCartellaArtefatti() + QStringLiteral("documento_cedolino_pagina2")});
    }
}

// The payslip of a month that holds days of compulsory maternity reminds that the employer bears
// a fifth of their thirteenth month (the employer of A is a woman: "della datrice di lavoro"); the
// payslip of a month without them says nothing of it.
TEST_P(TKVTDocumentiTest, OnlyAPayslipWithMaternityDaysRemindsOfTheThirteenth)
{
    const QString promemoria = QStringLiteral("Si ricorda che in caso di maternità solo il 20% della 13ma mensilità è "
                                              "a carico della datrice di lavoro.");
    const SKVTStampaProva senza = Stampa(InPdf(Richiesta("cedolino"), QStringLiteral("cedolino_senza_maternita")));
    ASSERT_EQ(senza.Esito, KVT_STAMPA_ESEGUITA) << senza.Errore.toStdString();
    EXPECT_FALSE(senza.Testo.simplified().contains(QStringLiteral("in caso di maternità"))) << senza.Testo.toStdString();

    ASSERT_TRUE(TKVTDatabase().Query(
        QStringLiteral("INSERT INTO tb_Elaborato (Contratto_Num, Mese, Anno, Voce, Categoria, Riferimento, UM, "
                       "ImportoBase, Competenze, Trattenute, Deposito) VALUES (?, 3, 2026, 'MAT', 'LAVORATO', 12, "
                       "'GG', 0, 0, 0, 0)"),
        1, {kContrattoA}));
    const SKVTStampaProva con = Stampa(InPdf(Richiesta("cedolino"), QStringLiteral("cedolino_maternita")));
    ASSERT_EQ(con.Esito, KVT_STAMPA_ESEGUITA) << con.Errore.toStdString();
    EXPECT_TRUE(con.Testo.simplified().contains(promemoria)) << con.Testo.toStdString();
    if (GetParam() == KVTBackend::SQLite)
        KVTPoppler(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                QStringLiteral("1"), QStringLiteral("-singlefile"), con.Pdf,
                                                KVTCartellaArtefatti() + QStringLiteral("documento_cedolino_maternita")});
}

// The deductions a month's pay cannot bear are said under the net in words: carried to the next
// payslip, or, in the month the relationship ends, owed by the worker to the employer; a payslip
// without them says neither.
TEST_P(TKVTDocumentiTest, ThePayslipSaysInWordsTheDeductionsItCouldNotBear)
{
    const QString riportate = QStringLiteral("Trattenute non recuperate nel mese, da recuperare nel cedolino "
                                             "successivo: € 5,94");
    const QString dovute = QStringLiteral("Trattenute non recuperate a fine rapporto: ");
    const SKVTStampaProva senza = Stampa(InPdf(Richiesta("cedolino"), QStringLiteral("cedolino_senza_trattenute")));
    ASSERT_EQ(senza.Esito, KVT_STAMPA_ESEGUITA) << senza.Errore.toStdString();
    EXPECT_FALSE(senza.Testo.simplified().contains(QStringLiteral("Trattenute non recuperate")));

    const struct
    {
        const char* voce;
        QString frase;
    } casi[] = {{"_NONRECUPERATE", riportate}, {"_DOVUTO", dovute}};
    for (const auto& caso : casi)
    {
        SCOPED_TRACE(caso.voce);
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Elaborato WHERE Contratto_Num = ? AND Mese = 3 "
                                                        "AND Anno = 2026 AND Voce IN ('_NONRECUPERATE', '_DOVUTO')"),
                                         1, {kContrattoA}));
        ASSERT_TRUE(TKVTDatabase().Query(
            QStringLiteral("INSERT INTO tb_Elaborato (Contratto_Num, Mese, Anno, Voce, Categoria, Riferimento, UM, "
                           "ImportoBase, Competenze, Trattenute, Deposito) VALUES (?, 3, 2026, ?, NULL, 0, NULL, 0, "
                           "5.94, 0, 0)"),
            1, {kContrattoA, QString::fromLatin1(caso.voce)}));
        const SKVTStampaProva con =
            Stampa(InPdf(Richiesta("cedolino"), QStringLiteral("cedolino_trattenute") + QString::fromLatin1(caso.voce)));
        ASSERT_EQ(con.Esito, KVT_STAMPA_ESEGUITA) << con.Errore.toStdString();
        const QString testo = con.Testo.simplified();
        EXPECT_TRUE(testo.contains(caso.frase)) << testo.toStdString();
        if (caso.frase == dovute)
        {
            // Who owes whom, in the words of the persons, and how much.
            static const QRegularExpression chi(
                QStringLiteral("a fine rapporto: (Il lavoratore|La lavoratrice) deve (al datore|alla datrice) di "
                               "lavoro € 5,94"));
            EXPECT_TRUE(chi.match(testo).hasMatch()) << testo.toStdString();
            EXPECT_FALSE(testo.contains(riportate));
        }
        else
            EXPECT_FALSE(testo.contains(dovute));
    }
}

// A document speaks of the minimum wage in force on the day it names. Contract A is paid the
// minimum of table A level BS (1003.99 a month in 2025, 1053.39 in 2026) from a revision of
// 1 September 2025: the payslip of December 2025 prints 1.003,99, that of January 2026 1.053,39;
// a statement asked for a day prints that day's minimum; a hiring letter the minimum of the
// hiring day, here 2 April 2026 (the revision began in 2025).
TEST_P(TKVTDocumentiTest, ADocumentSpeaksOfTheMinimumInForceOnTheDayItNames)
{
    struct Caso
    {
        const char* nome;
        SKVTRichiestaStampa richiesta;
        QStringList attesi;
    };
    SKVTRichiestaStampa dicembre = Richiesta("cedolino");
    dicembre.Mese = 12;
    dicembre.Anno = 2025;
    SKVTRichiestaStampa gennaio = Richiesta("cedolino");
    gennaio.Mese = 1;
    gennaio.Anno = 2026;
    SKVTRichiestaStampa dichiarazione2025 = Richiesta("autocertificazione");
    dichiarazione2025.DataValidita = QDate(2025, 12, 15);
    const SKVTRichiestaStampa dichiarazione2026 = Richiesta("autocertificazione");
    const Caso casi[] = {
        {"payslip of December 2025", dicembre, {QStringLiteral("RETRIBUZIONE"), QStringLiteral("€ 1.003,99 al mese")}},
        {"payslip of January 2026", gennaio, {QStringLiteral("RETRIBUZIONE"), QStringLiteral("€ 1.053,39 al mese")}},
        {"statement of 15/12/2025", dichiarazione2025, {QStringLiteral("€ 1.003,99 al mese")}},
        {"statement of 15/03/2026", dichiarazione2026, {QStringLiteral("€ 1.053,39 al mese")}},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const SKVTStampaProva p = Stampa(InPdf(caso.richiesta, QStringLiteral("minimo_del_giorno")));
        ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
        for (const QString& atteso : caso.attesi)
            EXPECT_TRUE(p.Testo.contains(atteso)) << atteso.toStdString() << "\n" << p.Testo.toStdString();
        const QString altro = caso.attesi.last().contains(QStringLiteral("1.003,99")) ? QStringLiteral("1.053,39")
                                                                                   : QStringLiteral("1.003,99");
        EXPECT_FALSE(p.Testo.contains(altro)) << p.Testo.toStdString();
    }

    // The hiring letter of a worker hired on 2 April 2026 under a revision that began in 2025:
    // the minimum of the hiring day, 1.053,39, both as the pay and as the contract's minimum, and the
    // board values of that day, 2,33 a meal and 2,00 a night (not 2025's 2,31 and 1,98).
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataAss = ? WHERE NumContratto = ?"), 1,
                                     {QDate(2026, 4, 2), kContrattoA}));
    SKVTRichiestaStampa lettera = Richiesta("contratto");
    lettera.DataValidita = QDate(2026, 4, 2);
    const SKVTStampaProva p = Stampa(InPdf(lettera, QStringLiteral("contratto_assunto_2026")));
    ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
    EXPECT_TRUE(p.Testo.contains(QStringLiteral("02/04/2026"))) << p.Testo.toStdString();
    EXPECT_TRUE(p.Testo.contains(QStringLiteral("mensile: € 1.053,39 al mese"))) << p.Testo.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("minimo contrattuale\\s+€ 1\\.053,39 al mese")).match(p.Testo).hasMatch())
        << p.Testo.toStdString();
    EXPECT_FALSE(p.Testo.contains(QStringLiteral("1.003,99")));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("€ 2,33 per pasto e € 2,00 per\\s+pernottamento")).match(p.Testo).hasMatch())
        << p.Testo.toStdString();
    EXPECT_FALSE(p.Testo.contains(QStringLiteral("2,31")));
}

/// A month whose line amounts have third decimals that make the sums of the stored amounts and of
/// the amounts shown differ: the month page of the payslip window, the printed payslip and the sum
/// of the lines shown give the same totals, to the cent.
TEST_P(TKVTDocumentiTest, ThePageAndThePrintedPayslipAgreeToTheCent)
{
    RigheMese(kContrattoA, 3, 2026,
              {{QStringLiteral("ORD"), QStringLiteral("GG"), 26, 38.4617, 1000.004, 0},
               {QStringLiteral("_SCATTI"), QStringLiteral("VALUTA"), 1, 100.004, 100.004, 0},
               {QStringLiteral("_SUPERMINIMO"), QStringLiteral("VALUTA"), 1, 100.434, 100.434, 0},
               {QStringLiteral("_CONTRIBUTI"), QStringLiteral("VALUTA"), 216, 0.33, 0, 71.284},
               {QStringLiteral("_CASSAMAL"), QStringLiteral("VALUTA"), 216, 0.01, 0, 2.164}});
    // The stored amounts add up to 1200.442 and 73.448: rounded, 1.200,44 and 73,45.
    ASSERT_NE(Euro(1000.004 + 100.004 + 100.434), Euro(1200.43));

    SKVTStatoPagina stato;
    stato.Cedolini = {TKVTCedolino().CaricaCedolino(kContrattoA, QDate(2026, 3, 1))};
    stato.Mese = 3;
    stato.Anno = 2026;
    const QString pagina = TKVTPaginaCedolino(stato).HtmlRiepilogoTotali(0, QString());
    static const QRegularExpression rigaPagina(
        QStringLiteral("<tr class=\"c_tr_\\d\"><td><font[^>]*>[^<]*</font></td><td><font[^>]*>(?:€&nbsp;([-\\d.,]+))?"
                       "</font></td><td><font[^>]*>(?:€&nbsp;([-\\d.,]+))?</font></td></tr>"));
    double competenzeMostrate = 0;
    double trattenuteMostrate = 0;
    int righe = 0;
    for (auto it = rigaPagina.globalMatch(pagina); it.hasNext(); ++righe)
    {
        const QRegularExpressionMatch m = it.next();
        trattenuteMostrate += LeggiNumero(m.captured(1));
        competenzeMostrate += LeggiNumero(m.captured(2));
    }
    EXPECT_EQ(righe, 5);
    const auto totalePagina = [&](const char* etichetta)
    {
        return QRegularExpression(QLatin1String(etichetta) + QStringLiteral(":.*?€&nbsp;([-\\d.,]+)"))
            .match(pagina)
            .captured(1);
    };
    const SKVTStampaProva p = Stampa(InPdf(Richiesta("cedolino"), QStringLiteral("cedolino_pagina_uguale")));
    ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA);
    const auto stampato = [&](const QString& etichetta)
    { return QRegularExpression(etichetta + QStringLiteral("\\s+€ ([-\\d.,]+)")).match(p.Testo).captured(1); };

    EXPECT_EQ(totalePagina("TOTALE LORDO"), QStringLiteral("1.200,43"));
    EXPECT_EQ(stampato(QStringLiteral("Totale competenze")), QStringLiteral("1.200,43"));
    EXPECT_EQ(Euro(competenzeMostrate), QStringLiteral("1.200,43"));
    EXPECT_EQ(stampato(QStringLiteral("Totale trattenute")), Euro(trattenuteMostrate));
    EXPECT_EQ(totalePagina("TOTALE NETTO"), QStringLiteral("1.126,99"));
    EXPECT_EQ(stampato(QStringLiteral("NETTO DA CORRISPONDERE")), QStringLiteral("1.126,99"));
    EXPECT_EQ(Euro(competenzeMostrate - trattenuteMostrate), QStringLiteral("1.126,99"));
}

/// What the papers say of the persons: a woman's words or a man's, the state of birth standing for
/// a place not known, the registry's places with their accent, the employer's town beside the date
/// (not the office's), and a line to fill wherever the archive holds nothing.
TEST_P(TKVTDocumentiTest, PapersNameThePersonsAsTheArchiveHasThemAndLeaveLinesToFill)
{
    const QString datoreA = kDatoreA;
    const QString lavoratoreA = QStringLiteral("L'1%_");
    struct Caso
    {
        const char* nome;
        std::function<void()> prima;
        const char* chiave;
        QString contratto;
        QStringList attesi; // in reading order
        QStringList assenti;
    };
    const auto nulla = [] {};
    const Caso casi[] = {
        {"a woman employs a woman", nulla, "contratto", kContrattoA,
         {QStringLiteral("Nata a Milano il 01/01/1960"), QStringLiteral("Nata a Chișinău (Moldavia) il 10/05/1980"),
          QStringLiteral("La lavoratrice è inquadrata nel livello"), QStringLiteral("Residenza della lavoratrice"),
          QStringLiteral("Milano, 02/04/2026"), QStringLiteral("La datrice di lavoro"), QStringLiteral("La lavoratrice")},
         {QStringLiteral("Nato/a"), QStringLiteral("Il lavoratore"), QStringLiteral("Il datore di lavoro")}},
        {"her self-declaration", nulla, "autocertificazione", kContrattoA,
         {QStringLiteral("La sottoscritta"), QStringLiteral("Milano, 01/01/1960"),
          QStringLiteral("come lavoratrice domestica:"), QStringLiteral("su richiesta della lavoratrice"),
          QStringLiteral("Milano, 02/04/2026")},
         {QStringLiteral("Il/La"), QStringLiteral("lavoratore/lavoratrice")}},
        // The employer moves to Monza and was born in Forlì as the registry writes it; the worker is a
        // man born in Romania, town not known.
        {"a man born abroad, town not known",
         [&]
         {
             CambiaPersona(datoreA, {{QStringLiteral("LuogoNascita"), QStringLiteral("FORLI'")},
                                     {QStringLiteral("Citta"), QStringLiteral("MONZA")},
                                     {QStringLiteral("Cap"), QStringLiteral("20900")},
                                     {QStringLiteral("Prov"), QStringLiteral("MB")}});
             CambiaPersona(lavoratoreA, {{QStringLiteral("Sesso"), QStringLiteral("M")},
                                         {QStringLiteral("LuogoNascita"), QString()},
                                         {QStringLiteral("StatoNascita"), QStringLiteral("ROMANIA")},
                                         {QStringLiteral("DataNascita"), QDate(1988, 11, 11)}});
         },
         "contratto", kContrattoA,
         {QStringLiteral("Nata a FORLÌ il 01/01/1960"), QStringLiteral("Nato in ROMANIA l'11/11/1988"),
          QStringLiteral("Il lavoratore è inquadrato nel livello"), QStringLiteral("MONZA, 02/04/2026"),
          QStringLiteral("La datrice di lavoro"), QStringLiteral("Il lavoratore")},
         {QStringLiteral("FORLI'"), QStringLiteral("Nato/a"), QStringLiteral("Milano, 02/04/2026")}},
        {"signed in Monza", nulla, "autocertificazione", kContrattoA,
         {QStringLiteral("FORLÌ, 01/01/1960"), QStringLiteral("come lavoratore domestico:"),
          QStringLiteral("MONZA, 02/04/2026")},
         {QStringLiteral("Milano, 02/04/2026")}},
        {"the INPS sheet of a man born abroad", nulla, "inps", kContrattoA,
         {QStringLiteral("FORLÌ, 01/01/1960"), QStringLiteral("Telefono 02 555 1234"),
          QStringLiteral("e-mail giulia.damico@example.it"), QStringLiteral("PPSLNE80E50Z129K – M"),
          QStringLiteral("ROMANIA, 11/11/1988"), QStringLiteral("MONZA, 02/04/2026")},
         {}},
        // B's employer has no sex, no birth, no phone and no document; its worker no tax code.
        {"blanks of the INPS sheet", nulla, "inps", kContrattoB,
         {QStringLiteral("____________________, il ______________"), QStringLiteral("Telefono ____________________"), QStringLiteral("e-mail ______________________________"),
          QStringLiteral("________________________ – ___"), QStringLiteral("Torino, 02/04/2026"),
          QStringLiteral("Il datore di lavoro")},
         {QStringLiteral("Milano, 02/04/2026")}},
        {"blanks of the self-declaration", nulla, "autocertificazione", kContrattoB,
         {QStringLiteral("Il/La sottoscritto/a"), QStringLiteral("____________________, il ______________"),
          QStringLiteral("____________________ n. ____________________"), QStringLiteral("Torino, 02/04/2026")},
         {}},
        {"a desk not known", nulla, "sportello_immigrazione", kContrattoB,
         {QStringLiteral("Prefettura di ______________________________")}, {}},
        {"the desk of the worker's city", nulla, "sportello_immigrazione", kContrattoA,
         {QStringLiteral("Prefettura di Milano"), QStringLiteral("Nato in ROMANIA l'11/11/1988"),
          QStringLiteral("MONZA, 02/04/2026")},
         {QStringLiteral("Prefettura di \n")}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        c.prima();
        const SKVTStampaProva p = Stampa(InPdf(Richiesta(c.chiave, c.contratto),
                                               QStringLiteral("persone_") + QLatin1String(c.chiave) +
                                                   (c.contratto == kContrattoB ? QStringLiteral("_b") : QString())));
        ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
        EXPECT_EQ(KVTMancantiInOrdine(p.Testo, c.attesi), QStringList()) << p.Testo.toStdString();
        for (const QString& assente : c.assenti)
            EXPECT_FALSE(p.Testo.contains(assente)) << assente.toStdString();
        // A tax code or an e-mail address is never cut across two lines.
        for (const char* intero : {"DMCGLI60A41F205X", "PPSLNE80E50Z129K", "giulia.damico@example.it"})
        {
            const QString inizio = QString::fromLatin1(intero).left(6);
            if (p.Testo.contains(inizio))
            {
                EXPECT_TRUE(p.Testo.contains(QLatin1String(intero))) << intero;
            }
        }
        if (GetParam() == KVTBackend::SQLite)
            KVTPrimaPaginaPng(p.Pdf, KVTCartellaArtefatti() + QStringLiteral("documento_persone_") +
                                         QLatin1String(c.chiave) +
                                         (c.contratto == kContrattoB ? QStringLiteral("_b") : QString()) +
                                         QStringLiteral(".png"));
    }
}

/// An open-ended contract prints no term, whatever date an earlier release stored with it: the
/// relationship's box of the cessation letter, of the INPS data sheet and of the payslip says "TEMPO
/// INDETERMINATO" and no "fino al", and the hiring letter says nothing of a term. The same contract
/// made fixed-term prints its term on each. Contract A, hired 1 September 2025, with 01/09/2026
/// stored as its term.
TEST_P(TKVTDocumentiTest, AnOpenEndedContractPrintsNoTerm)
{
    struct Documento
    {
        const char* chiave;
        const char* termine; // as the paper of a fixed-term contract says it
    };
    const Documento documenti[] = {
        {"cessazione", "fino al 01/09/2026"},
        {"inps", "fino al 01/09/2026"},
        {"cedolino", "fino al 01/09/2026"},
        {"contratto", "Il contratto è a termine e cessa il 01/09/2026"},
    };
    for (const bool determinato : {false, true})
    {
        const QString tipo = determinato ? QStringLiteral("TEMPO DETERMINATO") : QStringLiteral("TEMPO INDETERMINATO");
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET TipoAssunzione = ?, DataFineContratto "
                                                        "= ? WHERE NumContratto = ?"),
                                         1, {tipo, QDate(2026, 9, 1), kContrattoA}));
        for (const Documento& d : documenti)
        {
            SCOPED_TRACE(tipo.toStdString() + " " + d.chiave);
            const QString nome = QStringLiteral("termine_") + QLatin1String(d.chiave) +
                                 (determinato ? QStringLiteral("_determinato") : QStringLiteral("_indeterminato"));
            const SKVTStampaProva p = Stampa(InPdf(Richiesta(d.chiave), nome));
            ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
            const QString testo = p.Testo.simplified();
            // The kind of hiring, whose two words a narrow box may put on two lines.
            EXPECT_EQ(testo.contains(QStringLiteral("INDETERMINATO")), !determinato) << testo.toStdString();
            EXPECT_EQ(testo.contains(QString::fromUtf8(d.termine)), determinato) << testo.toStdString();
            // No other word of the term either.
            EXPECT_EQ(testo.contains(QStringLiteral("01/09/2026")), determinato) << testo.toStdString();
            if (GetParam() == KVTBackend::SQLite)
                KVTPrimaPaginaPng(p.Pdf, KVTCartellaArtefatti() + QStringLiteral("documento_") + nome +
                                             QStringLiteral(".png"));
        }
    }
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
}

/// The cessation letter gives the relationship's last day under its own name, "Data di cessazione
/// del rapporto", whatever day it is: a Saturday the hourly help of Monday, Wednesday and Friday
/// does not work (12/12/2026), the festivity of 8 December, a working day; never a "last day of
/// work" it may not be. A day read with a vowel takes the elided article ("l'08/12/2026") in the
/// letter's sentences and in the self-certification's.
TEST_P(TKVTDocumentiTest, TheCessationLetterNamesTheEndsDayWhateverDayItIs)
{
    struct Caso
    {
        const char* nome;
        QString contratto;
        QDate fine;
        const char* chiave;
        QStringList attesi; // in reading order
    };
    const Caso casi[] = {
        {"a Saturday without work", kContrattoB, QDate(2026, 12, 12), "cessazione",
         {QStringLiteral("Data di cessazione del rapporto: 12/12/2026")}},
        {"the festivity of 8 December, a live-in", kContrattoA, QDate(2026, 12, 8), "cessazione",
         {QStringLiteral("Data di cessazione del rapporto: 08/12/2026"),
          QStringLiteral("lascia l'alloggio al termine del rapporto, l'08/12/2026.")}},
        {"a working day, the 11th", kContrattoA, QDate(2026, 12, 11), "cessazione",
         {QStringLiteral("Data di cessazione del rapporto: 11/12/2026"),
          QStringLiteral("lascia l'alloggio al termine del rapporto, l'11/12/2026.")}},
        {"the self-certification of an end on the 11th", kContrattoA, QDate(2026, 12, 11), "autocertificazione",
         {QStringLiteral("e cessato l'11/12/2026")}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ? WHERE NumContratto = ?"), 1,
                                         {c.fine, c.contratto}));
        const QString nome = QStringLiteral("fine_") + QLatin1String(c.chiave) + u'_' +
                             c.fine.toString(QStringLiteral("yyyyMMdd"));
        const SKVTStampaProva p = Stampa(InPdf(Richiesta(c.chiave, c.contratto), nome));
        ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
        const QString testo = p.Testo.simplified();
        EXPECT_EQ(KVTMancantiInOrdine(testo, c.attesi), QStringList()) << testo.toStdString();
        for (const char* assente : {"Ultimo giorno di lavoro", " il 08/12", " il 11/12", "cessato il"})
            EXPECT_FALSE(testo.contains(QString::fromUtf8(assente))) << assente << "\n" << testo.toStdString();
        if (GetParam() == KVTBackend::SQLite)
            KVTPrimaPaginaPng(p.Pdf, KVTCartellaArtefatti() + QStringLiteral("documento_") + nome + QStringLiteral(".png"));
    }
}

/// Every paper names a woman as a woman (the worker, the employer, the office's client), says of an
/// ended employment that it was, and spells a place as the registry's other places are printed
/// ("FORLÌ", not "FORLI'"), the place of work included.
TEST_P(TKVTDocumentiTest, PapersSpeakOfHerSayAnEndedEmploymentWasAndSpellPlacesOneWay)
{
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET CittaLuogoLav = ? WHERE NumContratto = ?"), 1,
                                     {QStringLiteral("FORLI'"), kContrattoA}));
    struct Caso
    {
        const char* chiave;
        QString contratto;
        QStringList attesi; // in reading order
        QStringList assenti;
    };
    const QString forli = QStringLiteral("FORLI'");
    const Caso casi[] = {
        {"cud", kContrattoA,
         {QStringLiteral("rilasciata dalla datrice di lavoro alla lavoratrice"),
          QStringLiteral("Contributi INPS trattenuti alla lavoratrice"),
          QStringLiteral("al netto dei contributi INPS a carico della lavoratrice"),
          QStringLiteral("Cassa Colf trattenuta alla lavoratrice"), QStringLiteral("Cassa Colf versata dalla datrice di lavoro"),
          QStringLiteral("La datrice di lavoro non è sostituto d'imposta"), QStringLiteral("serve alla lavoratrice")},
         {QStringLiteral("al lavoratore"), QStringLiteral("del lavoratore"), QStringLiteral("dal datore")}},
        {"contributi", kContrattoA,
         {QStringLiteral("di cui quote della lavoratrice"), QStringLiteral("di cui quote della datrice di lavoro")},
         {QStringLiteral("del lavoratore"), QStringLiteral("del datore")}},
        {"assunzione_incarico", kContrattoA,
         {QStringLiteral("La committente (datrice di lavoro domestica):"), QStringLiteral("la committente comunica"),
          QStringLiteral("retribuzione alla lavoratrice"), QStringLiteral("a carico della committente"),
          QStringLiteral("consegnata alla committente"), QStringLiteral("La committente ____")},
         {QStringLiteral("il committente"), QStringLiteral("Il committente"), QStringLiteral("al lavoratore")}},
        {"inps", kContrattoA,
         {QStringLiteral("parentela con la datrice di lavoro"), QStringLiteral("FORLÌ"),
          QStringLiteral("forniti dalla datrice di lavoro")},
         {QStringLiteral("dal datore"), forli}},
        {"anticipazione_tfr", kContrattoA, {QStringLiteral("dichiarazione dei redditi della lavoratrice")},
         {QStringLiteral("del lavoratore")}},
        {"tredicesima", kContrattoA, {QStringLiteral("per la lavoratrice convivente")}, {QStringLiteral("il lavoratore")}},
        {"agevolazioni", kContrattoA,
         {QStringLiteral("a carico della datrice di lavoro (art. 10"),
          QStringLiteral("a carico della datrice di lavoro versati nell'anno"),
          QStringLiteral("soltanto la datrice di lavoro che ha intestato il rapporto")},
         {QStringLiteral("del datore"), QStringLiteral("il datore")}},
        {"cedolino", kContrattoA,
         {QStringLiteral("Luogo di lavoro: Via Roma 1, 20100 FORLÌ"),
          QStringLiteral("la datrice di lavoro non è sostituto d'imposta")},
         {forli, QStringLiteral("il datore")}},
        {"contratto", kContrattoA, {QStringLiteral("20100 FORLÌ")}, {forli}},
        {"sportello_immigrazione", kContrattoA, {QStringLiteral("20100 FORLÌ")}, {forli}},
        {"autocertificazione", kContrattoA,
         {QStringLiteral("La sottoscritta"), QStringLiteral("DICHIARA"), QStringLiteral("di avere alle proprie dipendenze"),
          QStringLiteral("copia del documento di identità della dichiarante"), QStringLiteral("La dichiarante")},
         {QStringLiteral("avuto"), QStringLiteral("del dichiarante"), QStringLiteral("Il dichiarante")}},
        {"autocertificazione", kContrattoB,
         {QStringLiteral("di avere avuto alle proprie dipendenze"), QStringLiteral("e cessato il 20/03/2026")}, {}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.chiave), c.contratto).toStdString());
        SKVTRichiestaStampa r = Richiesta(c.chiave, c.contratto);
        if (c.chiave == QLatin1String("cud"))
            r.AnnoCud = 2025;
        const SKVTStampaProva p = Stampa(InPdf(r, QStringLiteral("parole_") + QLatin1String(c.chiave) +
                                                      (c.contratto == kContrattoB ? QStringLiteral("_b") : QString())));
        ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
        const QString testo = p.Testo.simplified();
        EXPECT_EQ(KVTMancantiInOrdine(testo, c.attesi), QStringList()) << p.Testo.toStdString();
        for (const QString& assente : c.assenti)
            EXPECT_FALSE(testo.contains(assente)) << assente.toStdString() << "\n" << p.Testo.toStdString();
    }
}

/// A rate keeps one format on every line and every month, and with the pay of the contract box:
/// the decimals it has, at least two (38,615 / 6,68 / 13,3497 / 0,33), whatever the other lines of
/// the month need. (One number of decimals for the whole column would print 6,68 as "6,6800"
/// beside "€ 6,68 all'ora", and 38,615 as "38,6150" in a month with a line of four decimals and
/// as "38,615" in the next.)
TEST_P(TKVTDocumentiTest, TheUnitAmountsOfAPayslipKeepTheirOwnDecimals)
{
    RigheMese(kContrattoA, 3, 2026,
              {{QStringLiteral("ORD"), QStringLiteral("GG"), 26, 38.615, 1003.99, 0},
               {QStringLiteral("STR25"), QStringLiteral("ORE"), 2, 6.68, 13.36, 0},
               {QStringLiteral("STR50"), QStringLiteral("ORE"), 1, 13.3497, 13.35, 0},
               {QStringLiteral("_CONTRIBUTI"), QStringLiteral("VALUTA"), 216, 0.33, 0, 71.28}});
    const SKVTStampaProva p = Stampa(InPdf(Richiesta("cedolino"), QStringLiteral("cedolino_importi_unitari")));
    ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
    const QStringList righe = p.Testo.split(u'\n');
    for (const auto& [voce, importo] : {std::pair{"LAVORO ORDINARIO", "38,615"}, std::pair{"DIURNO +25%", "6,68"},
                                        std::pair{"NOTTURNO +50%", "13,3497"}, std::pair{"QUOTA LAVORATORE", "0,33"}})
    {
        SCOPED_TRACE(voce);
        const auto riga = std::find_if(righe.cbegin(), righe.cend(), [&](const QString& r) { return r.contains(QLatin1String(voce)); });
        ASSERT_NE(riga, righe.cend()) << p.Testo.toStdString();
        EXPECT_TRUE(riga->contains(QRegularExpression(QStringLiteral("\\s") + QRegularExpression::escape(QLatin1String(importo)) +
                                                      QStringLiteral("\\s"))))
            << riga->toStdString();
    }
    for (const char* lungo : {"38,6150", "6,6800", "0,3300"})
        EXPECT_FALSE(p.Testo.contains(QLatin1String(lungo))) << lungo;
    if (GetParam() == KVTBackend::SQLite)
    {
        EXPECT_TRUE(KVTPrimaPaginaPng(p.Pdf, KVTCartellaArtefatti() + QStringLiteral("documento_cedolino_importi_unitari.png")));
    }
}

/// An ordinary payslip fits one page: an hourly help (Monday, Wednesday, Friday 4 hours, level B)
/// hired on Monday 5 March 2018, whose March 2026 holds the patron saint's day on Monday 16 (a
/// festivity), sickness at half pay on Wednesday 4 and Friday 6, two hours of overtime on Friday 20,
/// and her seniority increments: ten lines, the ordinary hours, the overtime, the festivity, the
/// sickness, four increment lines (the ordinary hours, the overtime hours, the festivity's day, the
/// sickness days at half), INPS and the sickness fund. The lines, the boxes, the totals with the net, the notes and the signatures
/// are all on page 1 (they ran over to a second page).
TEST_P(TKVTDocumentiTest, AnHourlyMonthOfTenLinesFitsOnePage)
{
    SKVTDatiContratto c = kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 3, 5}, 240, QDate(2026, 3, 1),
                                                 QDate(2018, 3, 5));
    c.Datore.Codice = kDatoreA;
    c.Dipendente.Codice = QStringLiteral("L'1%_");
    c.DataIni = QDate(2026, 3, 1);
    c.DataPatrono = QDate(2000, 3, 16);
    c.CassaMalattia = true;
    c.ScattiAutomatici = true;
    c.Qualifiche_ID = 11;
    c = kvt_calcolo::Registra(c);
    ASSERT_TRUE(TKVTContratti().AggiornaScatti(c, QDate(2026, 3, 31)));
    kvt_calcolo::EmettiMese(c, 3, 2026);
    for (int giorno : {4, 6})
        kvt_calcolo::Sostituisci(c, QDate(2026, 3, giorno), QStringLiteral("MAL50"));
    kvt_calcolo::Aggiungi(c, QDate(2026, 3, 20), QStringLiteral("STR25"), 120);
    kvt_calcolo::Elabora(c, 3, 2026);
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(c.NumContratto, QDate(2026, 3, 1)));
    // The month's days as the payslip window counts them: 13 of the timetable, 2 of sickness.
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Cedolini SET GGLavMese = 13, GGMalattia = 2 WHERE "
                                                    "Contratti_Num = ?"),
                                     1, {c.NumContratto}));
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Voce FROM tb_Elaborato WHERE Contratto_Num = ? AND Mese = 3 AND Anno = 2026 AND "
                           "(Competenze <> 0 OR Trattenute <> 0) ORDER BY Voce"),
            {c.NumContratto});
    QStringList voci;
    for (db.First(); !db.Eof(); db.Next())
        voci << db.Fields(0).AsString();
    ASSERT_EQ(voci, (QStringList{"FES", "MAL50", "ORD", "STR25", "_CASSAMAL", "_CONTRIBUTI", "_SCATTI", "_SCATTI",
                                 "_SCATTI", "_SCATTI"}));

    SKVTRichiestaStampa r = Richiesta("cedolino", c.NumContratto);
    const SKVTStampaProva p = Stampa(InPdf(r, QStringLiteral("cedolino_orario_dieci_righe")));
    ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
    EXPECT_EQ(KVTPaginePdf(p.Pdf), 1) << p.Testo.toStdString();
    const QString prima = KVTTestoPaginaPdf(p.Pdf, 1);
    for (const char* testo : {"MALATTIA", "SCATTI DI ANZIANITÀ", "Totali", "FERIE (GIORNI)", "TRATTAMENTO DI FINE RAPPORTO",
                              "Totale competenze", "NETTO DA CORRISPONDERE", "Retribuzione lorda del mese",
                              "Cassa Colf", "per ricevuta"})
        EXPECT_TRUE(prima.contains(QString::fromUtf8(testo))) << testo << "\n" << prima.toStdString();
    if (GetParam() == KVTBackend::SQLite)
    {
        EXPECT_TRUE(
            KVTPrimaPaginaPng(p.Pdf, KVTCartellaArtefatti() + QStringLiteral("documento_cedolino_orario_dieci_righe.png")));
    }
}

/// The code column holds the longest code of the catalogue on one line: "INDENNITAFUNZIONE" is one
/// word of the page, left of its description, never cut ("INDENNITAFUNZI" and "ONE").
TEST_P(TKVTDocumentiTest, TheCodeColumnHoldsTheLongestCode)
{
    AggiungiRiga(kContrattoA, 3, 2026, QStringLiteral("INDENNITAFUNZIONE"), 197.95);
    const SKVTStampaProva p = Stampa(InPdf(Richiesta("cedolino"), QStringLiteral("cedolino_codici")));
    ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
    const QList<SKVTParola> parole = ParolePdf(p.Pdf);
    const auto codice = std::find_if(parole.begin(), parole.end(),
                                     [](const SKVTParola& w) { return w.Testo == QLatin1String("INDENNITAFUNZIONE"); });
    ASSERT_NE(codice, parole.end()) << p.Testo.toStdString();
    // The description on the same line, to its right.
    const auto descrizione = std::find_if(codice, parole.end(), [](const SKVTParola& w)
                                          { return w.Testo == QStringLiteral("INDENNITÀ"); });
    ASSERT_NE(descrizione, parole.end());
    EXPECT_GT(descrizione->Box.left(), codice->Box.right());
    EXPECT_NEAR(descrizione->Box.top(), codice->Box.top(), 2);
    if (GetParam() == KVTBackend::SQLite)
    {
        EXPECT_TRUE(KVTPrimaPaginaPng(p.Pdf, KVTCartellaArtefatti() + QStringLiteral("documento_cedolino_codici.png")));
    }
}

/// However long the dismissal payslip grows, its signatures share their page with its totals and
/// the net pay signed for, and that block goes to the next page whole only when it does not fit
/// under the lines and the boxes before it: the page it leaves is never emptier than the block is
/// tall. The boxes (holidays, TFR settled and what is left) and the dismissal's note stay under
/// the lines as far as they fit, a box's title never apart from its first line. Every page after
/// the first says whose it is. From three lines more at a time the page breaks before the totals,
/// before the note, inside the boxes and inside the lines.
TEST_P(TKVTDocumentiTest, TheSignaturesOfAPayslipStayWithItsLastFigures)
{
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Cedolini SET Comunicazioni = ? WHERE Contratti_Num = ?"), 1,
                                     {QStringLiteral("LICENZIATO IL 20/03/2026"), kContrattoB}));
    const QString testata = QStringLiteral("Prospetto paga di Marzo 2026 – contratto n. O'KX%A1");
    const QStringList ordine = {QStringLiteral("Totali"),
                                QStringLiteral("FERIE (GIORNI)"),
                                QStringLiteral("Fondo TFR residuo"),
                                QStringLiteral("LICENZIATO IL 20/03/2026"),
                                QStringLiteral("Totale competenze"),
                                QStringLiteral("NETTO DA CORRISPONDERE"),
                                QStringLiteral("per ricevuta")};
    QSet<QString> rotture; // what ends the page before the signatures' one
    for (int righe = 0; righe <= 36; righe += 3)
    {
        SCOPED_TRACE(righe);
        for (int r = std::max(1, righe - 2); r <= righe; ++r)
            AggiungiRiga(kContrattoB, 3, 2026, QStringLiteral("_PREMIOUT"), r);
        const SKVTStampaProva p = Stampa(InPdf(Richiesta("cedolino", kContrattoB), QStringLiteral("cedolino_firme")));
        ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
        EXPECT_EQ(KVTMancantiInOrdine(p.Testo.simplified(), ordine), QStringList()) << p.Testo.toStdString();
        const int pagine = KVTPaginePdf(p.Pdf);
        int firme = 0;
        for (int pagina = 1; pagina <= pagine; ++pagina)
        {
            const QString testo = KVTTestoPaginaPdf(p.Pdf, pagina);
            if (pagina > 1)
            {
                EXPECT_TRUE(testo.trimmed().startsWith(testata)) << testo.toStdString();
            }
            // A box's title never ends a page without what it heads.
            if (testo.contains(QStringLiteral("COMUNICAZIONI")))
            {
                EXPECT_TRUE(testo.contains(QStringLiteral("LICENZIATO IL 20/03/2026"))) << testo.toStdString();
            }
            if (!testo.contains(QStringLiteral("per ricevuta")))
                continue;
            ++firme;
            for (const char* cifra : {"Totale competenze", "NETTO DA CORRISPONDERE", "Retribuzione lorda del mese"})
                EXPECT_TRUE(testo.contains(QLatin1String(cifra))) << cifra << " pagina " << pagina << "\n"
                                                                 << testo.toStdString();
            if (pagina == 1)
                continue;
            // The block from the totals to the foot, and the room left under the page before.
            const double altezza = FondoPagina(p.Pdf, pagina).Testo -
                                   Cima(p.Pdf, pagina, {QStringLiteral("Totale"), QStringLiteral("competenze")});
            const SKVTFondoPagina prima = FondoPagina(p.Pdf, pagina - 1);
            // A few points for the box's border and padding above its first words.
            EXPECT_LT(prima.Corpo - prima.Testo, altezza + 12)
                << "pagina " << pagina - 1 << " vuota per " << prima.Corpo - prima.Testo << " punti";
            const QString precedente = KVTTestoPaginaPdf(p.Pdf, pagina - 1);
            const QString rottura = precedente.contains(QStringLiteral("LICENZIATO"))        ? QStringLiteral("prima dei totali")
                                    : precedente.contains(QStringLiteral("Fondo TFR residuo")) ? QStringLiteral("prima della nota")
                                    : precedente.contains(QStringLiteral("FERIE (GIORNI)"))    ? QStringLiteral("nei riquadri")
                                                                                                : QStringLiteral("dopo le righe");
            // The pages of the first payslip of each kind, to be looked at.
            if (GetParam() == KVTBackend::SQLite && !rotture.contains(rottura))
                KVTPoppler(QStringLiteral("pdftoppm"),
                           {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), p.Pdf,
                            KVTCartellaArtefatti() + QStringLiteral("documento_cedolino_firme_") +
                                QString(rottura).replace(u' ', u'_')});
            rotture.insert(rottura);
        }
        EXPECT_EQ(firme, 1);
    }
    EXPECT_EQ(rotture, (QSet<QString>{QStringLiteral("prima dei totali"), QStringLiteral("prima della nota"),
                                      QStringLiteral("nei riquadri"), QStringLiteral("dopo le righe")}));
}

/// A dismissal payslip whose lines fit one page keeps its totals with the net pay, their notes and
/// the signatures on that page, as an ordinary month does: the live-in carer dismissed on Tuesday
/// 17 March 2026 with eight days of notice indemnity, her holidays left paid out, her thirteenth
/// month and her TFR with its revaluation settled: eight lines, the boxes of holidays, thirteenth
/// month and TFR with the settlements, the dismissal's note beside its title, the totals and the
/// signatures, all on page 1 and in this order.
TEST_P(TKVTDocumentiTest, ADismissalPayslipKeepsItsTotalsAndSignaturesOnItsOnePage)
{
    SKVTDatiContratto a =
        TKVTContratti().CaricaContratto(kContrattoA, QDate(2026, 3, 1), 0, false, false, QDate(2026, 3, 1), false);
    ASSERT_TRUE(TKVTCedolinoComandi().RegistraLicenziamento(
        a, TKVTCedolino().CaricaCedolino(kContrattoA, QDate(2026, 3, 1)), QDate(2026, 3, 17)));
    kvt_calcolo::Aggiungi(a, QDate(2026, 3, 17), QStringLiteral("INDPRE"), 0);
    Forza(kContrattoA, QStringLiteral("INDPRE"), 3, 2026, 8);
    kvt_calcolo::Elabora(a, 3, 2026);
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Cedolini SET Stato = 'CONSOLIDATO' WHERE Contratti_Num = ?"),
                                     1, {kContrattoA}));
    const SKVTStampaProva p = Stampa(InPdf(Richiesta("cedolino"), QStringLiteral("cedolino_licenziamento")));
    ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
    ASSERT_EQ(KVTPaginePdf(p.Pdf), 1) << p.Testo.toStdString();
    const QString pagina = KVTTestoPaginaPdf(p.Pdf, 1).simplified();
    EXPECT_EQ(KVTMancantiInOrdine(pagina, {QStringLiteral("INDENNITÀ FERIE NON GODUTE"),
                                           QStringLiteral("INDENNITÀ SOSTITUTIVA DEL PREAVVISO"), QStringLiteral("Totali"),
                                           QStringLiteral("FERIE (GIORNI)"), QStringLiteral("Liquidate alla cessazione"),
                                           QStringLiteral("Totale TFR liquidato"), QStringLiteral("Fondo TFR residuo"),
                                           QStringLiteral("COMUNICAZIONI LICENZIATA IL 17/03/2026"),
                                           QStringLiteral("Totale competenze"), QStringLiteral("Totale trattenute"),
                                           QStringLiteral("NETTO DA CORRISPONDERE"),
                                           QStringLiteral("Retribuzione lorda del mese"),
                                           QStringLiteral("La datrice di lavoro"),
                                           QStringLiteral("La lavoratrice per ricevuta")}),
              QStringList())
        << pagina.toStdString();
    if (GetParam() == KVTBackend::SQLite)
    {
        EXPECT_TRUE(KVTPrimaPaginaPng(p.Pdf, KVTCartellaArtefatti() + QStringLiteral("documento_cedolino_licenziamento.png")));
    }
}

/// The dismissal settles the whole TFR fund, to the cent: A's worker, a live-in carer dismissed on
/// Tuesday 17 March 2026 after February's advance of half the fund, with 8 days of notice indemnity
/// and the holidays, the thirteenth month and the fund settled. The settlement is the fund as the
/// payslips show it (the balance before the year, the year's months and March's share, each to the
/// cent) less the advance as its payslip paid it; nothing is left in the fund, and the payslip, the
/// advance's receipt and the yearly statement show the same cents.
TEST_P(TKVTDocumentiTest, TheDismissalSettlesTheFundLessTheAdvanceToTheCent)
{
    SKVTDatiContratto a =
        TKVTContratti().CaricaContratto(kContrattoA, QDate(2026, 3, 1), 0, false, false, QDate(2026, 3, 1), false);
    ASSERT_TRUE(TKVTCedolinoComandi().RegistraLicenziamento(
        a, TKVTCedolino().CaricaCedolino(kContrattoA, QDate(2026, 3, 1)), QDate(2026, 3, 17)));
    kvt_calcolo::Aggiungi(a, QDate(2026, 3, 17), QStringLiteral("INDPRE"), 0);
    Forza(kContrattoA, QStringLiteral("INDPRE"), 3, 2026, 8);
    kvt_calcolo::Elabora(a, 3, 2026);
    const auto riga = [](int mese)
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Competenze FROM tb_Elaborato WHERE Contratto_Num = ? AND Anno = 2026 AND "
                               "Mese = ? AND Voce = 'TFR'"),
                {kContrattoA, mese});
        return db.Eof() ? 0.0 : db.Fields(0).AsFloat();
    };
    const double anticipo = KVTArrotonda(riga(2), 2);
    const double liquidato = KVTArrotonda(riga(3), 2);
    ASSERT_GT(anticipo, 100);

    const SKVTStampaProva p = Stampa(InPdf(Richiesta("cedolino"), QStringLiteral("cedolino_fondo_liquidato")));
    ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
    const auto numero = [&](const char* dataset, const char* colonna)
    { return KVTComeNumero(p.Dati.Trova(QString::fromLatin1(dataset))->Primo(QString::fromLatin1(colonna))).value_or(-1); };
    // The fund: before the year + the year's months + March's share, each as printed (380,21 +
    // 196,85 + 53,50 = 630,56); paid: that less the advance (630,56 - 288,53 = 342,03, not 342,02).
    const double fondo = KVTArrotonda(KVTArrotonda(numero("Dati_Stampa", "TFR_AnnoPrecedente"), 2) +
                                          KVTArrotonda(numero("Dati_Stampa", "TFR_AnnoCorrente"), 2) +
                                          KVTArrotonda(numero("Dati_Stampa", "TFR_MeseCorrente"), 2),
                                      2);
    EXPECT_DOUBLE_EQ(liquidato, KVTArrotonda(fondo - anticipo, 2));
    EXPECT_DOUBLE_EQ(numero("Calcoli", "AnticipiTFR"), anticipo);
    EXPECT_DOUBLE_EQ(numero("Calcoli", "TFRLiquidato"), liquidato);
    EXPECT_DOUBLE_EQ(numero("Calcoli", "FondoTFR"), 0);
    EXPECT_EQ(KVTMancantiInOrdine(p.Testo, {QStringLiteral("Anticipi dell'anno"), QStringLiteral("€ ") + Euro(anticipo),
                                            QStringLiteral("Liquidato alla cessazione"),
                                            QStringLiteral("€ ") + Euro(liquidato), QStringLiteral("Fondo TFR residuo"),
                                            QStringLiteral("€ 0,00")}),
              QStringList())
        << p.Testo.toStdString();

    // February's receipt: the advance is half the fund as it stood then (380,21 + 196,85 = 577,06),
    // to the cent, as its payslip paid it.
    SKVTRichiestaStampa febbraio = Richiesta("anticipazione_tfr");
    febbraio.Mese = 2;
    const SKVTStampaProva ricevuta = Stampa(febbraio);
    ASSERT_EQ(ricevuta.Esito, KVT_STAMPA_ESEGUITA) << ricevuta.Errore.toStdString();
    const double disponibile =
        KVTComeNumero(ricevuta.Dati.Trova(QStringLiteral("Calcoli"))->Primo(QStringLiteral("TFRDisponibile"))).value_or(-1);
    EXPECT_DOUBLE_EQ(KVTArrotonda(disponibile * 0.5, 2), anticipo);
    EXPECT_DOUBLE_EQ(KVTComeNumero(ricevuta.Dati.Trova(QStringLiteral("Ultimo_TFR"))->Primo(QStringLiteral("QuantitaForzata")))
                         .value_or(-1),
                     anticipo);

    // The yearly statement pays the advance and the settlement as the payslips did, together the
    // whole fund (its TFR total counts the revaluation paid with the fund too).
    const SKVTStampaProva cud = Stampa(Richiesta("cud"));
    ASSERT_EQ(cud.Esito, KVT_STAMPA_ESEGUITA) << cud.Errore.toStdString();
    const TKVTDataset* totali = cud.Dati.Trova(QStringLiteral("Calcoli"));
    EXPECT_DOUBLE_EQ(KVTArrotonda(KVTComeNumero(totali->Primo(QStringLiteral("TotTFR"))).value_or(-1) -
                                      KVTComeNumero(totali->Primo(QStringLiteral("TotRivalutazione"))).value_or(0),
                                  2),
                     fondo);
}

/// A yearly statement of twelve months runs over a page: the second names the year, the contract
/// and the two persons, and the signature is not alone there.
TEST_P(TKVTDocumentiTest, AYearlyStatementNamesWhoseItIsOnItsSecondPage)
{
    // Twelve months of pay, and the TFR paid with each month's pay (as a contract may agree).
    for (int mese = 1; mese <= 12; ++mese)
    {
        if (mese <= 8)
            AggiungiRiga(kContrattoA, mese, 2025, QStringLiteral("ORD"), 1000 + mese);
        AggiungiRiga(kContrattoA, mese, 2025, QStringLiteral("TFR"), 70 + mese);
    }
    SKVTRichiestaStampa r = Richiesta("cud");
    r.AnnoCud = 2025;
    const SKVTStampaProva p = Stampa(InPdf(r, QStringLiteral("cud_dodici_mesi")));
    ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
    const int pagine = KVTPaginePdf(p.Pdf);
    ASSERT_GE(pagine, 2) << p.Testo.toStdString();
    const QString testata =
        QStringLiteral("Somme erogate nell'anno 2025 – contratto n. O'K%_1 – Datrice di lavoro: D'Amico Giulia");
    EXPECT_FALSE(KVTTestoPaginaPdf(p.Pdf, 1).contains(testata));
    for (int pagina = 2; pagina <= pagine; ++pagina)
    {
        SCOPED_TRACE(pagina);
        const QString testo = KVTTestoPaginaPdf(p.Pdf, pagina);
        EXPECT_TRUE(testo.trimmed().startsWith(testata)) << testo.toStdString();
        // The worker's name whole, never cut short.
        EXPECT_TRUE(testo.contains(QStringLiteral("Lavoratrice: Popescu Elena"))) << testo.toStdString();
        // The employer signs on the page of the year's totals.
        if (testo.contains(QStringLiteral("La datrice di lavoro")))
        {
            EXPECT_TRUE(testo.contains(QStringLiteral("Retribuzione lorda corrisposta"))) << testo.toStdString();
        }
    }
    if (GetParam() == KVTBackend::SQLite)
        KVTPoppler(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                                QStringLiteral("2"), QStringLiteral("-singlefile"), p.Pdf,
                                                KVTCartellaArtefatti() + QStringLiteral("documento_cud_pagina2")});
}

/// The TFR paid in the month of the dismissal is the final settlement: no advance request is
/// printed for it, and the run says that its paper is the payslip of that month. An advance of
/// another month still prints.
TEST_P(TKVTDocumentiTest, TheSettlementOfTheDismissalMonthIsNoAdvanceRequest)
{
    TKVTMovimentiForzature::Imposta(kContrattoB, 3, 2026, QStringLiteral("TFR"), 100, QStringLiteral("PERCENT"), true,
                                    false);
    const SKVTStampaProva saldo = Stampa(Richiesta("anticipazione_tfr", kContrattoB));
    EXPECT_EQ(saldo.Esito, KVT_STAMPA_LIQUIDAZIONE_TFR);
    EXPECT_EQ(Stampa(Richiesta("anticipazione_tfr")).Esito, KVT_STAMPA_ESEGUITA);

    SKVTOpzioniStampaModuli o;
    o.MeseDa = 3;
    o.AnnoDa = QStringLiteral("2026");
    o.DataStampa = kDataStampa;
    o.AnnoCud = QStringLiteral("2026");
    o.DataValidita = kValidita;
    o.TipoStampa = TKVTTipoStampa::FilePdf;
    interazione.RispostaPredefinita = false;
    interazione.Messaggi.clear();
    interazione.TipiMessaggi.clear();
    interazione.Domande.clear();
    TKVTStampaModuli run(o);
    // The expected answer, told as information: no error box, no question about the log.
    EXPECT_TRUE(run.Esegui({QStringLiteral("anticipazione_tfr")}, {kContrattoB}));
    EXPECT_TRUE(run.Righe().contains(QStringLiteral("TFR LIQUIDATO ALLA CESSAZIONE: IL DOCUMENTO DELLA LIQUIDAZIONE È "
                                                    "IL CEDOLINO DEL MESE DI CESSAZIONE (il cedolino di Marzo 2026)")))
        << run.Righe().join(u'\n').toStdString();
    EXPECT_EQ(run.PdfScritti(), 0);
    EXPECT_TRUE(run.Problemi().isEmpty());
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_EQ(interazione.TipiMessaggi.value(0), TKVTTipoMessaggio::Informazione);
    EXPECT_TRUE(interazione.Messaggi.value(0).startsWith(
        QStringLiteral(
            "Operazione TERMINATA CON SUCCESSO.\r\n\r\nDocumenti non stampati perché non dovuti:\r\nCodice: ") +
        kContrattoB))
        << interazione.Messaggi.value(0).toStdString();
    EXPECT_TRUE(interazione.Domande.isEmpty()) << interazione.Domande.join(u'\n').toStdString();
}

/// A paper of a month says what was so at that month's end, whatever came after it. A's worker is
/// dismissed on 10 March 2026 with the fund settled in March, after February's advance: the payslip
/// and the advance receipt of February, and the thirteenth-month statement of 2025, print word for
/// word as before the dismissal; the papers of March (the 2026 statement lists up to March) tell
/// the dismissal, and the receipt asked for March is the settlement's, which the payslip pays.
TEST_P(TKVTDocumentiTest, APaperOfAMonthBeforeTheDismissalPrintsAsItWasIssued)
{
    struct Caso
    {
        const char* chiave;
        int mese;
        int anno;
        int esito;       // once dismissed
        bool cessazione; // once dismissed the paper tells the dismissal
    };
    const Caso casi[] = {
        {"cedolino", 2, 2026, KVT_STAMPA_ESEGUITA, false},
        {"cedolino", 3, 2026, KVT_STAMPA_ESEGUITA, true},
        {"anticipazione_tfr", 2, 2026, KVT_STAMPA_ESEGUITA, false},
        {"anticipazione_tfr", 3, 2026, KVT_STAMPA_LIQUIDAZIONE_TFR, false},
        {"tredicesima", 12, 2025, KVT_STAMPA_ESEGUITA, false},
        {"tredicesima", 3, 2026, KVT_STAMPA_ESEGUITA, true},
    };
    const auto stampa = [&](const Caso& c, const char* quando)
    {
        SKVTRichiestaStampa r = Richiesta(c.chiave);
        r.Mese = c.mese;
        r.Anno = c.anno;
        r.AnnoCud = c.anno;
        return Stampa(InPdf(r, QStringLiteral("al_mese_%1_%2_%3_%4")
                                   .arg(QLatin1String(c.chiave))
                                   .arg(c.anno)
                                   .arg(c.mese)
                                   .arg(QLatin1String(quando))));
    };
    // The text of a paper but the moment it was printed.
    const auto testo = [](const SKVTStampaProva& p)
    {
        static const QRegularExpression momento(QStringLiteral("Stampato da ROSSI il [\\d/]+ [\\d:]+"));
        return QString(p.Testo).remove(momento).simplified();
    };
    QStringList prima;
    for (const Caso& c : casi)
    {
        const SKVTStampaProva p = stampa(c, "prima");
        ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << c.chiave << " " << c.mese << p.Errore.toStdString();
        prima.append(testo(p));
    }

    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ? WHERE NumContratto = ?"), 1,
                                     {QDate(2026, 3, 10), kContrattoA}));
    TKVTMovimentiForzature::Imposta(kContrattoA, 3, 2026, QStringLiteral("TFR"), 100, QStringLiteral("PERCENT"), true,
                                    false);
    const QString cessazione = QStringLiteral("CESSAZIONE 10/03/2026");
    for (qsizetype i = 0; i < prima.size(); ++i)
    {
        const Caso& c = casi[i];
        SCOPED_TRACE(QStringLiteral("%1 %2/%3").arg(QLatin1String(c.chiave)).arg(c.mese).arg(c.anno).toStdString());
        const SKVTStampaProva p = stampa(c, "dopo");
        ASSERT_EQ(p.Esito, c.esito) << p.Errore.toStdString();
        EXPECT_FALSE(prima[i].contains(cessazione)) << prima[i].toStdString();
        if (c.esito != KVT_STAMPA_ESEGUITA)
            continue;
        if (c.cessazione)
            EXPECT_TRUE(testo(p).contains(cessazione)) << p.Testo.toStdString();
        else
            EXPECT_EQ(testo(p), prima[i]);
    }
    // February's receipt: the advance asked in February, not the settlement.
    EXPECT_TRUE(prima[2].contains(QStringLiteral("da corrispondere con il prospetto paga di Febbraio 2026"))) << prima[2].toStdString();
    EXPECT_FALSE(prima[2].contains(QStringLiteral("liquidazione finale")));
}

/// The thirteenth month a payslip paid is refused by the print run naming that payslip: December's
/// for a worker still employed, the dismissal month's for one dismissed in the year (never "…
/// NELLA BUSTA DI DICEMBRE" for both), whether the thirteenth month goes into December's payslip by
/// itself or not: B's is paid with the dismissal payslip of March either way (without the automatic
/// thirteenth month too, never a bare "REPORT VUOTO").
TEST_P(TKVTDocumentiTest, TheThirteenthMonthPaidByAPayslipIsRefusedNamingThatPayslip)
{
    struct Caso
    {
        QString contratto;
        int automatica;
        QString rifiuto;
    };
    const Caso casi[] = {
        {kContrattoA, 1, QStringLiteral("TREDICESIMA GIÀ INCLUSA NELLA BUSTA DI DICEMBRE")},
        // B is dismissed on 20 March 2026: the payslip of March paid the thirteenth month.
        {kContrattoB, 1, QStringLiteral("TREDICESIMA GIÀ INCLUSA nel cedolino di Marzo 2026, mese della cessazione")},
        {kContrattoB, 0, QStringLiteral("TREDICESIMA GIÀ INCLUSA nel cedolino di Marzo 2026, mese della cessazione")},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(QStringLiteral("%1, automatica %2").arg(caso.contratto).arg(caso.automatica).toStdString());
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET TredDicAuto = ? WHERE NumContratto = ?"),
                                         1, {caso.automatica, caso.contratto}));
        SKVTOpzioniStampaModuli o;
        o.MeseDa = 3;
        o.AnnoDa = QStringLiteral("2026");
        o.AnnoTredicesima = QStringLiteral("2026");
        o.DataStampa = kDataStampa;
        o.DataValidita = kValidita;
        o.TipoStampa = TKVTTipoStampa::FilePdf;
        interazione.Messaggi.clear();
        interazione.TipiMessaggi.clear();
        interazione.Domande.clear();
        TKVTStampaModuli run(o);
        // The expected answer: information naming the payslip, not an error with the log offered.
        EXPECT_TRUE(run.Esegui({QStringLiteral("tredicesima")}, {caso.contratto}));
        EXPECT_TRUE(run.Righe().contains(caso.rifiuto)) << run.Righe().join(u'\n').toStdString();
        EXPECT_EQ(run.PdfScritti(), 0);
        ASSERT_EQ(interazione.Messaggi.size(), 1);
        EXPECT_EQ(interazione.TipiMessaggi.value(0), TKVTTipoMessaggio::Informazione);
        EXPECT_TRUE(interazione.Messaggi.value(0).endsWith(caso.rifiuto))
            << interazione.Messaggi.value(0).toStdString();
        EXPECT_TRUE(interazione.Domande.isEmpty());
    }

    // As the office sees it: an information box, its only button OK.
    SKVTOpzioniStampaModuli o;
    o.AnnoTredicesima = QStringLiteral("2026");
    o.DataStampa = kDataStampa;
    o.DataValidita = kValidita;
    o.TipoStampa = TKVTTipoStampa::FilePdf;
    TKVTInterazioneQt qt;
    KVTImpostaInterazione(&qt);
    QMessageBox::Icon icona = QMessageBox::NoIcon;
    QString testo;
    int pulsanti = 0;
    const auto box = KVTMessaggioMostrato;
    KVTQuandoPronto([&] { return box() != nullptr; },
                    [&]
                    {
                        QMessageBox* b = box();
                        icona = b->icon();
                        testo = b->text();
                        pulsanti = static_cast<int>(b->buttons().size());
                        KVTSalvaSchermata(b, QStringLiteral("stampa_moduli_tredicesima_non_dovuta"));
                        b->buttons().first()->click();
                    });
    TKVTStampaModuli(o).Esegui({QStringLiteral("tredicesima")}, {kContrattoB});
    KVTImpostaInterazione(&interazione);
    EXPECT_EQ(icona, QMessageBox::Information);
    EXPECT_EQ(pulsanti, 1);
    EXPECT_TRUE(
        testo.contains(QStringLiteral("TREDICESIMA GIÀ INCLUSA nel cedolino di Marzo 2026, mese della cessazione")))
        << testo.toStdString();
}

/// The form for non-EU workers asks first when the worker was born in Italy or in a state of the
/// Union, or when the state of birth is not recorded: No prints nothing and says why; Yes prints
/// it. A worker born outside the Union is not asked about.
TEST_P(TKVTDocumentiTest, TheNonEuFormAsksFirstForAWorkerBornInTheUnionOrWhereNotKnown)
{
    SKVTOpzioniStampaModuli o;
    o.MeseDa = 3;
    o.AnnoDa = QStringLiteral("2026");
    o.DataStampa = kDataStampa;
    o.DataValidita = kValidita;
    o.TipoStampa = TKVTTipoStampa::FilePdf;
    const QStringList modulo = {QStringLiteral("sportello_immigrazione")};
    // Two keys: the files are written without being opened. B's worker has no state of birth.
    const QStringList chiavi = {kContrattoA, kContrattoB};

    // Born in Moldavia: printed unasked. B's worker, state not known: asked, and No prints nothing
    // (1 file, not 2).
    interazione.RispostaPredefinita = false;
    TKVTStampaModuli moldavia(o);
    moldavia.Esegui(modulo, chiavi);
    EXPECT_EQ(moldavia.PdfScritti(), 1);
    const auto sportello = [&] { return interazione.Domande.filter(QStringLiteral("Sportello Unico")); };
    ASSERT_EQ(sportello().size(), 1) << interazione.Domande.join(u'\n').toStdString();
    EXPECT_EQ(interazione.Domande.first(),
              QStringLiteral("Lo stato di nascita del lavoratore ") + kCognomeOstile +
                  QStringLiteral(" Anna del contratto O'KX%A1 non è indicato in anagrafica.\r\n\r\nIl modulo dello "
                                 "Sportello Unico per l'Immigrazione riguarda i lavoratori non comunitari: stamparlo "
                                 "comunque?"));
    EXPECT_TRUE(moldavia.Righe().contains(QStringLiteral("Modulo non stampato: stato di nascita del lavoratore non indicato")))
        << moldavia.Righe().join(u'\n').toStdString();

    CambiaPersona(QStringLiteral("L'1%_"), {{QStringLiteral("StatoNascita"), QStringLiteral("ROMANIA")}});
    interazione.Domande.clear();
    interazione.Risposte = {false, true};
    TKVTStampaModuli no(o);
    no.Esegui(modulo, chiavi);
    ASSERT_EQ(sportello().size(), 2);
    EXPECT_EQ(interazione.Domande.first(),
              QStringLiteral("La lavoratrice Popescu Elena del contratto O'K%_1 è nata in ROMANIA, stato dell'Unione "
                             "europea.\r\n\r\nIl modulo dello Sportello Unico per l'Immigrazione riguarda i lavoratori "
                             "non comunitari: stamparlo comunque?"));
    EXPECT_EQ(no.PdfScritti(), 1);
    EXPECT_TRUE(no.Righe().contains(QStringLiteral("Modulo non stampato: lavoratrice nata in ROMANIA")))
        << no.Righe().join(u'\n').toStdString();

    CambiaPersona(QStringLiteral("L'1%_"), {{QStringLiteral("StatoNascita"), QStringLiteral("ITALIA")},
                                            {QStringLiteral("LuogoNascita"), QStringLiteral("FORLI'")}});
    interazione.Domande.clear();
    // A's paper of the first run is in the folder: the run asks once whether to replace it (No
    // keeps it and saves the new one beside it) before it asks about B.
    interazione.Risposte = {true, false, true};
    TKVTStampaModuli si(o);
    si.Esegui(modulo, chiavi);
    ASSERT_EQ(sportello().size(), 2);
    EXPECT_TRUE(interazione.Domande.first().contains(QStringLiteral("è nata in ITALIA.\r\n\r\n")));
    EXPECT_EQ(interazione.Domande.filter(QStringLiteral("esiste già")).size(), 1)
        << interazione.Domande.join(u'\n').toStdString();
    EXPECT_EQ(si.PdfScritti(), 2);
}

// A surname stored over the fields' bound (5,000 letters, which the window refuses, as an archive
// may hold it) still prints on the shipped payslip: the print breaks it every 100 letters, where
// the whole word would make the payslip fail with "rep_cedolino.html, riga 99: documento troppo
// complesso: parola di oltre 2000 caratteri senza spazi".
TEST_P(TKVTDocumentiTest, ASurnameStoredOverLongStillPrints)
{
    const QString cognome = QString(5000, u'Z');
    CambiaPersona(QStringLiteral("L'1%_"), {{QStringLiteral("Cognome"), cognome}});
    const SKVTStampaProva p = Stampa(InPdf(Richiesta("cedolino"), QStringLiteral("cedolino_cognome_lungo")));
    ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << p.Errore.toStdString();
    // Every letter comes back: the places to break are invisible.
    QString testo = p.Testo;
    testo.remove(QChar(0x200B));
    EXPECT_GE(testo.count(u'Z'), 5000);
    EXPECT_TRUE(testo.contains(QString(30, u'Z')));
}

KVT_SU_ENTRAMBI(TKVTDocumentiTest);
