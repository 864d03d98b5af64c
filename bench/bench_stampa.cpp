// Cost of a printed document from its request: the 2,000-row log, read from the database, prepared,
// filled into its template, laid out page by page and written as PDF, on both backends.
// Run by hand: build/bench/bench_stampa (PostgreSQL through KVT_TEST_PG, as for the tests).
#include "kvt_stampa_test.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTStampe.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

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

/// Only the data: datasets read, preparer, template filled (no layout, no file).
void LogSenzaUscita(benchmark::State& stato, KVTBackend backend)
{
    KVTAmbienteTest ambiente(backend);
    PreparaLog(ambiente, 2000);
    for (auto _ : stato)
        benchmark::DoNotOptimize(KVTStampaLog(kFiltro, QStringLiteral("nessuna uscita")));
}
} // namespace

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
    return 0;
}
