// Cost of printed documents from their requests, on both backends: a payslip (print data with the
// month's accrual details stored, datasets read, preparer, template, pages laid out, PDF written)
// on an archive of 400 contracts with a year of computed months each; the same as the first
// document after the program starts; its pages for a printer; a hundred payslips of as many
// contracts; the 2,000-row log. Run by hand: build/bench/bench_stampa (PostgreSQL through
// KVT_TEST_PG, as for the tests).
#include "U_kvtreporter.h"
#include "kvt_bench_paghe.h"
#include "kvt_stampa_test.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTFonteAccumulatori.h"
#include "u_KVTImpaginazioneSeparata.h"
#include "u_KVTModello.h"
#include "u_KVTStampaModuli.h"
#include "u_KVTStampe.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace
{
const SKVTFiltroLog kFiltro{QDate(2026, 3, 1), QDate(2026, 3, 31), TKVTTipologiaLog::Qualsiasi, QString()};

void PreparaLog(const KVTAmbienteTest& ambiente, int righe)
{
    KVTInstallaModelli(ambiente.Cartella());
    TKVTTransazione unita;
    TKVTDatabase db;
    for (int i = 0; i < righe; ++i)
    {
        db.Query(
            QStringLiteral("INSERT INTO tb_Log (Data, Utente, Sorgente, Descrizione, Livello) VALUES (?, ?, ?, ?, ?)"),
            1,
            {QDateTime(QDate(2026, 3, 1 + i % 28), QTime(8, 0)).addSecs(i), QStringLiteral("ROSSI"),
             QStringLiteral("TKVTCedolino"),
             QStringLiteral("CEDOLINI: Elaborato il cedolino del contratto %1, mese 3/2026")
                 .arg(i, 5, 10, QLatin1Char('0')),
             i % 50 == 0 ? 99 : 1});
    }
    unita.Commit();
}

constexpr int kContratti = 400;
constexpr int kAnno = 2025;

/// The archive of the payslips, with the templates in its program folder and a folder for the PDFs.
KVTArchivioBench& PreparaPaghe(KVTBackend backend)
{
    return KVTPreparaArchivio(backend,
                              [](KVTArchivioBench& a)
                              {
                                  KVTRiempiPaghe(a, kContratti, kAnno);
                                  KVTImpostaFonteAccumulatori(KVTDettaglioAccumulatoreCedolini);
                                  KVTInstallaModelli(a.ambiente->Cartella());
                                  QDir().mkpath(a.ambiente->Cartella() + QStringLiteral("PDF"));
                                  TKVTDatabase().Query(QStringLiteral("UPDATE tb_Cedolini SET Stato = 'CONSOLIDATO'"), 1);
                              });
}

/// A payslip from its request, as the payslip window prints it: the print data of the month
/// (from the accrual details), then the request "cedolino" in the mode given.
int Cedolino(const KVTArchivioBench& a, int i, const QString& modo)
{
    const SKVTDatiContratto& c = a.contratti[(i * 37) % kContratti];
    const int mese = i % 12 + 1;
    TKVTStampe stampe(KVTFonteAccumulatori());
    const QString contatore = stampe.CalcolaDatiStampa(QDateTime::currentDateTime(), 0,
                                                       QDate(kAnno, mese, 1).addMonths(1).addDays(-1), c.NumContratto);
    SKVTRichiestaStampa r;
    r.Stampa = QStringLiteral("cedolino");
    r.Modo = modo;
    r.Percorso = a.ambiente->Cartella() + QStringLiteral("PDF");
    r.FilePdf = QStringLiteral("cedolino_%1_%2").arg(c.NumContratto).arg(mese);
    r.NumContratto = c.NumContratto;
    r.Mese = mese;
    r.Anno = kAnno;
    return stampe.EseguiStampa(contatore, r);
}

/// One payslip to PDF, contract and month changing at every step.
void CedolinoPdf(benchmark::State& stato, KVTBackend backend, const QString& modo)
{
    KVTArchivioBench& a = PreparaPaghe(backend);
    int i = 0;
    for (auto _ : stato)
    {
        if (Cedolino(a, i++, modo) != KVT_STAMPA_ESEGUITA)
            stato.SkipWithError("stampa non riuscita");
    }
}

/// One payslip to PDF as the first document after the program starts. `preparato`: as the program
/// does it, the layout helper was started once the program was up (KVTPreparaImpaginatore) and has
/// had a second to get ready, the clerk's time to reach the print; otherwise the helper starts for
/// the document (its start is timed).
void CedolinoPdfPrimo(benchmark::State& stato, KVTBackend backend, bool preparato)
{
    KVTArchivioBench& a = PreparaPaghe(backend);
    int i = 0;
    for (auto _ : stato)
    {
        stato.PauseTiming();
        KVTChiudiImpaginatore();
        if (preparato)
        {
            KVTPreparaImpaginatore();
            QThread::msleep(1000);
        }
        stato.ResumeTiming();
        if (Cedolino(a, i++, KVT_MODO_PDF) != KVT_STAMPA_ESEGUITA)
            stato.SkipWithError("stampa non riuscita");
    }
}

/// The pages of one payslip for a printer or the preview, laid out by the helper (the document is
/// filled once, before); the size of a recorded page ("kb_pagina").
void CedolinoPagine(benchmark::State& stato, KVTBackend backend)
{
    KVTArchivioBench& a = PreparaPaghe(backend);
    const SKVTDatiContratto& c = a.contratti.front();
    TKVTStampe stampe(KVTFonteAccumulatori());
    SKVTRichiestaStampa r;
    r.Stampa = QStringLiteral("cedolino");
    r.Modo = QStringLiteral("nessuna uscita");
    r.NumContratto = c.NumContratto;
    r.Mese = 3;
    r.Anno = kAnno;
    TKVTReporter reporter;
    reporter.Stampa(TKVTStampe::ComponiRichiesta(
        stampe.CalcolaDatiStampa(QDateTime::currentDateTime(), 0, QDate(kAnno, 3, 31), c.NumContratto), r));
    qint64 byte = 0;
    int pagine = 0;
    for (auto _ : stato)
    {
        const SKVTImpaginazione esito = KVTImpaginaPagine(reporter.Documento());
        if (!esito.Riuscita())
            stato.SkipWithError("pagine non impaginate");
        pagine = esito.Pagine;
        byte = 0;
        for (const QByteArray& p : esito.Fogli.Pagine)
            byte += p.size();
    }
    stato.counters["pagine"] = pagine;
    stato.counters["kb_pagina"] = pagine > 0 ? static_cast<double>(byte) / pagine / 1024 : 0;
}

/// A hundred payslips of a hundred contracts to PDF, one step.
void CentoCedolini(benchmark::State& stato, KVTBackend backend)
{
    KVTArchivioBench& a = PreparaPaghe(backend);
    int giro = 0;
    for (auto _ : stato)
    {
        for (int i = 0; i < 100; ++i)
        {
            if (Cedolino(a, giro * 100 + i, KVT_MODO_PDF) != KVT_STAMPA_ESEGUITA)
                stato.SkipWithError("stampa non riuscita");
        }
        ++giro;
    }
}

/// The whole print to PDF.
void LogPdf(benchmark::State& stato, KVTBackend backend)
{
    KVTAmbienteTest ambiente(backend);
    PreparaLog(ambiente, 2000);
    const QString cartella = ambiente.Cartella() + QStringLiteral("PDF");
    QDir().mkpath(cartella);
    for (auto _ : stato)
    {
        if (KVTStampaLog(kFiltro, KVT_MODO_PDF, cartella, QStringLiteral("log")) != KVT_STAMPA_ESEGUITA)
            stato.SkipWithError("stampa non riuscita");
    }
    stato.counters["pagine"] = KVTPaginePdf(cartella + QStringLiteral("/log.pdf"));
}

/// The log of a busy office's year, about 55 pages: 2,200 rows spread over 2026, to PDF; the
/// characters of the filled document beside the pages.
void LogAnnuale(benchmark::State& stato, KVTBackend backend)
{
    KVTAmbienteTest ambiente(backend);
    KVTInstallaModelli(ambiente.Cartella());
    {
        TKVTTransazione unita;
        TKVTDatabase db;
        for (int i = 0; i < 2200; ++i)
            db.Query(QStringLiteral("INSERT INTO tb_Log (Data, Utente, Sorgente, Descrizione, Livello) VALUES "
                                    "(?, ?, ?, ?, ?)"),
                     1,
                     {QDateTime(QDate(2026, 1, 1).addDays(i / 7), QTime(8, 0)).addSecs(i * 97 % 36000),
                      QStringLiteral("ROSSI"), QStringLiteral("Tform_KVTCedolino"),
                      QStringLiteral("CEDOLINO %1: Elaborato %2/2026").arg(1000 + i % 40).arg(i % 12 + 1, 2, 10,
                                                                                                QLatin1Char('0')),
                      i % 50 == 0 ? 99 : 1});
        unita.Commit();
    }
    const SKVTFiltroLog anno{QDate(2026, 1, 1), QDate(2026, 12, 31), TKVTTipologiaLog::Qualsiasi, QString()};
    const QString cartella = ambiente.Cartella() + QStringLiteral("PDF");
    QDir().mkpath(cartella);
    for (auto _ : stato)
    {
        if (KVTStampaLog(anno, KVT_MODO_PDF, cartella, QStringLiteral("log")) != KVT_STAMPA_ESEGUITA)
            stato.SkipWithError("stampa non riuscita");
    }
    stato.counters["pagine"] = KVTPaginePdf(cartella + QStringLiteral("/log.pdf"));
    TKVTStampe stampe;
    SKVTRichiestaStampa r;
    r.Modo = QStringLiteral("nessuna uscita");
    r.Stampa = QStringLiteral("log");
    r.FiltroLog = anno;
    TKVTReporter reporter;
    reporter.Stampa(TKVTStampe::ComponiRichiesta(
        stampe.CalcolaDatiStampa(QDateTime::currentDateTime(), 0, QDate(1900, 1, 1), QString()), r));
    stato.counters["caratteri"] = static_cast<double>(reporter.Documento().Html.size());
    // The same document's pages for a printer, as recorded.
    const SKVTImpaginazione fogli = KVTImpaginaPagine(reporter.Documento());
    qint64 byte = 0;
    for (const QByteArray& p : fogli.Fogli.Pagine)
        byte += p.size();
    stato.counters["kb_pagina_stampa"] = fogli.Pagine > 0 ? static_cast<double>(byte) / fogli.Pagine / 1024 : 0;
}

/// The worst templates the limits let through: a filled document just under the most characters a
/// template may produce, in the shapes that cost the layout most, each at the limits of the layout
/// (TKVTModello), laid out and written to PDF:
///   paragrafi          paragraphs of text
///   paragrafo_unico    one paragraph
///   celle              a table of small cells, up to the most cells a document may hold
///   tabelle_annidate   three tables one inside another, the innermost of small cells up to the
///                      most cells (each of its cells counts three times)
///   colonne_unite      rows of one cell spanning 100 columns, up to the most cells
///   parole             words of the longest length, in paragraphs
///   elementi_annidati  blocks nested to the most levels, each holding a paragraph
///   elenchi_annidati   lists nested to the most levels, each item a line of text
/// Run each shape alone (--benchmark_filter=ModelloAlLimite/celle) to read its peak memory
/// ("picco_mb").
void ModelloAlLimite(benchmark::State& stato, const QString& forma)
{
    // KVT_BENCH_CARATTERI sets another size, to see how the time grows with it.
    const qsizetype limite = qEnvironmentVariableIsSet("KVT_BENCH_CARATTERI")
                                 ? qEnvironmentVariableIntValue("KVT_BENCH_CARATTERI")
                                 : TKVTModello::CaratteriMassimi - 20'000;
    const qint64 celle = TKVTModello::CelleMassime;
    const QString frase = QStringLiteral("Lavoro ordinario del mese di marzo, ore ventisei e minuti trenta; ").repeated(3);
    TKVTInsiemeDati dati;
    QString modello;
    const auto righe = [&dati](qsizetype quante, const QVariant& valore)
    {
        TKVTDataset r(QStringLiteral("R"), {QStringLiteral("T")});
        for (qsizetype i = 0; i < quante; ++i)
            r.AggiungiRiga({valore});
        dati.Aggiungi(r);
    };
    // Ten cells of a short number a row: "<tr>" + 10 × "<td>12345</td>" + "</tr>", 149 characters.
    const QString riga = QStringLiteral("<tr>") + QStringLiteral("<td>12345</td>").repeated(10) + QStringLiteral("</tr>");
    if (forma == QLatin1String("celle"))
    {
        righe(std::min<qint64>(limite / 149, celle / 10), 0);
        modello = QStringLiteral("<table border=\"1\">{{#R}}") + riga + QStringLiteral("{{/R}}</table>");
    }
    else if (forma == QLatin1String("tabelle_annidate"))
    {
        // The two outer tables' cells count 1 + 2; each of the innermost's, 3.
        righe(std::min<qint64>(limite / 149, (celle - 3) / 30), 0);
        modello = QStringLiteral("<table border=\"1\"><tr><td>esterna</td><td><table border=\"1\"><tr><td>media</td>"
                                 "<td><table border=\"1\">{{#R}}") +
                  riga + QStringLiteral("{{/R}}</table></td></tr></table></td></tr></table>");
    }
    else if (forma == QLatin1String("colonne_unite"))
    {
        righe(celle / TKVTModello::CelleUniteMassime, 0);
        modello = QStringLiteral("<table border=\"1\">{{#R}}<tr><td colspan=\"%1\">{{R.T}}</td></tr>{{/R}}</table>")
                      .arg(TKVTModello::CelleUniteMassime);
    }
    else if (forma == QLatin1String("parole"))
    {
        const QString parola = QString(TKVTModello::ParolaMassima, u'a');
        righe(limite / (parola.size() + 8), parola);
        modello = QStringLiteral("{{#R}}<p>{{R.T}}</p>{{/R}}");
    }
    else if (forma == QLatin1String("elementi_annidati"))
    {
        // The body's own two levels (html, body) and a paragraph's leave 27 blocks.
        const int livelli = TKVTModello::ElementiAnnidatiMassimi - 3;
        const QString apri = QStringLiteral("<div style=\"margin-left: 2px\">").repeated(livelli);
        const QString chiudi = QStringLiteral("</div>").repeated(livelli);
        righe(limite / (apri.size() + chiudi.size() + frase.size() + 7), frase);
        modello = QStringLiteral("<html><body>{{#R}}") + apri + QStringLiteral("<p>{{R.T}}</p>") + chiudi +
                  QStringLiteral("{{/R}}</body></html>");
    }
    else if (forma == QLatin1String("elenchi_annidati"))
    {
        const int livelli = TKVTModello::ElenchiAnnidatiMassimi;
        const QString apri = QStringLiteral("<ul><li>{{R.T}}").repeated(livelli);
        const QString chiudi = QStringLiteral("</li></ul>").repeated(livelli);
        righe(limite / ((frase.size() + 8) * livelli + chiudi.size()), frase);
        modello = QStringLiteral("{{#R}}") + apri + chiudi + QStringLiteral("{{/R}}");
    }
    else if (forma == QLatin1String("paragrafi_alti"))
    {
        // Paragraphs as tall as one may be: lines of 13.5 points and the margins (18 points).
        const int linee = static_cast<int>((TKVTModello::AltezzaMassima - 18) / 13.5);
        const QString paragrafo = QStringLiteral("<p>") + QStringLiteral("riga<br>").repeated(linee) + QStringLiteral("</p>");
        righe(1, 0);
        modello = paragrafo.repeated(static_cast<int>(limite / paragrafo.size()));
    }
    else if (forma == QLatin1String("pagine"))
    {
        righe(TKVTModello::PagineMassime, frase);
        modello = QStringLiteral("{{#R}}<p style=\"page-break-after: always\">{{R.T}}</p>{{/R}}");
    }
    else
    {
        const qsizetype perRiga = frase.size() + (forma == QLatin1String("paragrafi") ? 7 : 1);
        righe(limite / perRiga, frase);
        modello = forma == QLatin1String("paragrafi") ? QStringLiteral("{{#R}}<p>{{R.T}}</p>{{/R}}")
                                                      : QStringLiteral("<p>{{#R}}{{R.T}} {{/R}}</p>");
    }
    const auto compilato = TKVTModello::Compila({QStringLiteral("limite.html"), QString(), modello}, {});
    QTemporaryDir cartella;
    for (auto _ : stato)
    {
        try
        {
            const SKVTDocumentoStampa documento =
                TKVTReporter::ComponiDocumento(*compilato, dati, QStringLiteral("limite"), {});
            stato.counters["caratteri"] = static_cast<double>(documento.Html.size());
            if (!KVTScriviPdf(documento, cartella.filePath(QStringLiteral("limite.pdf")), QStringLiteral("limite")))
                stato.SkipWithError("PDF non scritto");
        }
        catch (const EKVTModello& e)
        {
            stato.SkipWithError(e.what());
        }
    }
    stato.counters["pagine"] = KVTPaginePdf(cartella.filePath(QStringLiteral("limite.pdf")));
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    stato.counters["picco_mb"] = static_cast<double>(uso.ru_maxrss) / 1024;
}

/// Only the data: datasets read, preparer, template filled (no layout, no file).
void LogSenzaUscita(benchmark::State& stato, KVTBackend backend)
{
    KVTAmbienteTest ambiente(backend);
    PreparaLog(ambiente, 2000);
    for (auto _ : stato)
        benchmark::DoNotOptimize(KVTStampaLog(kFiltro, QStringLiteral("nessuna uscita")));
}
} // namespace

BENCHMARK_CAPTURE(CedolinoPdf, SQLite, KVTBackend::SQLite, KVT_MODO_PDF)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_CAPTURE(CedolinoPdf, SQLite_senza_uscita, KVTBackend::SQLite, QStringLiteral("nessuna uscita"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(CentoCedolini, SQLite, KVTBackend::SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(CedolinoPdfPrimo, SQLite, KVTBackend::SQLite, true)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(CedolinoPdfPrimo, SQLite_aiutante_non_preparato, KVTBackend::SQLite, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(CedolinoPagine, SQLite, KVTBackend::SQLite)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(CedolinoPdf, PostgreSQL, KVTBackend::PostgreSQL, KVT_MODO_PDF)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(CedolinoPdf, PostgreSQL_senza_uscita, KVTBackend::PostgreSQL, QStringLiteral("nessuna uscita"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(CentoCedolini, PostgreSQL, KVTBackend::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(LogAnnuale, SQLite, KVTBackend::SQLite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ModelloAlLimite, paragrafi, QStringLiteral("paragrafi"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ModelloAlLimite, celle, QStringLiteral("celle"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ModelloAlLimite, paragrafo_unico, QStringLiteral("paragrafo_unico"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(ModelloAlLimite, tabelle_annidate, QStringLiteral("tabelle_annidate"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(ModelloAlLimite, colonne_unite, QStringLiteral("colonne_unite"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(ModelloAlLimite, parole, QStringLiteral("parole"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ModelloAlLimite, elementi_annidati, QStringLiteral("elementi_annidati"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(ModelloAlLimite, elenchi_annidati, QStringLiteral("elenchi_annidati"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(ModelloAlLimite, paragrafi_alti, QStringLiteral("paragrafi_alti"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(ModelloAlLimite, pagine, QStringLiteral("pagine"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(LogPdf, SQLite_2000, KVTBackend::SQLite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(LogPdf, PostgreSQL_2000, KVTBackend::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(LogSenzaUscita, SQLite_2000, KVTBackend::SQLite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(LogSenzaUscita, PostgreSQL_2000, KVTBackend::PostgreSQL)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    KVTArchivioCorrente().reset();
    return 0;
}
