// Cost of the payroll calculation of one month, on a database of 400 contracts with a year of
// movements, payslip lines and accruals each, on both backends; and of the contribution and
// sickness-fund view queries the last two steps run.
// Run by hand: build/bench/bench_calcolo (PostgreSQL through KVT_TEST_PG, as for the tests).
#include "kvt_bench_archivio.h"
#include "kvt_bench_paghe.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_movimenti.h"
#include "kvt_test_support.h"
#include "u_KVTCalcolo.h"
#include "u_KVTContatoriDatabase.h"
#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTMovimenti.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{
constexpr int kContratti = 400;
constexpr int kAnno = 2025;

KVTArchivioBench& Prepara(KVTBackend backend)
{
    return KVTPreparaArchivio(backend, [](KVTArchivioBench& a) { KVTRiempiPaghe(a, kContratti, kAnno); });
}

/// One month computed through the entry point (its unit of work, the lock, the list load and
/// reloads, the twelve steps), contract and month changing at every step; `pari` 0 the live-in
/// monthly contracts, 1 the hourly ones.
void CalcoloMese(benchmark::State& stato, KVTBackend backend, int pari)
{
    KVTArchivioBench& a = Prepara(backend);
    int i = 0;
    KVTAzzeraStatisticheServer();
    const SKVTContatoriDatabase prima = KVTContatoriDatabase();
    for (auto _ : stato)
    {
        const SKVTDatiContratto& c = a.contratti[((i * 37) % (kContratti / 2)) * 2 + pari];
        benchmark::DoNotOptimize(TKVTCalcolo::ElaboraMese(c, i % 12 + 1, kAnno));
        ++i;
    }
    const SKVTContatoriDatabase dopo = KVTContatoriDatabase();
    stato.counters["righe"] = a.righe;
    stato.counters["istruzioni/mese"] = static_cast<double>(dopo.Istruzioni - prima.Istruzioni) / std::max(i, 1);
    stato.counters["viaggi/mese"] = static_cast<double>(dopo.Viaggi() - prima.Viaggi()) / std::max(i, 1);
}

/// The query of one view of the contribution and sickness-fund steps for one contract month.
void VistaContributi(benchmark::State& stato, KVTBackend backend, const char* vista)
{
    KVTArchivioBench& a = Prepara(backend);
    const QString sql = QStringLiteral("SELECT Quantita, ContrDip, TotContrDip FROM ") + QLatin1String(vista) +
                        QStringLiteral(" WHERE Contratto_Num = ? AND Anno = ? AND Mese = ?");
    int i = 0;
    for (auto _ : stato)
    {
        TKVTDatabase db;
        db.Apri(sql, {a.contratti[(i * 37) % kContratti].NumContratto, kAnno, i % 12 + 1});
        benchmark::DoNotOptimize(db.RecordCount());
        ++i;
    }
}
} // namespace

BENCHMARK_CAPTURE(CalcoloMese, SQLite_convivente, KVTBackend::SQLite, 0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(800);
BENCHMARK_CAPTURE(CalcoloMese, SQLite_orario, KVTBackend::SQLite, 1)->Unit(benchmark::kMillisecond)->Iterations(800);
BENCHMARK_CAPTURE(VistaContributi, SQLite_fisso, KVTBackend::SQLite, "vw_MovimentiContrFisso")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2400);
BENCHMARK_CAPTURE(VistaContributi, SQLite_variabile, KVTBackend::SQLite, "vw_MovimentiContr")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2400);
BENCHMARK_CAPTURE(VistaContributi, SQLite_cassa, KVTBackend::SQLite, "vw_MovimentiCassaMalattia")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2400);
BENCHMARK_CAPTURE(CalcoloMese, PostgreSQL_convivente, KVTBackend::PostgreSQL, 0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(800);
BENCHMARK_CAPTURE(CalcoloMese, PostgreSQL_orario, KVTBackend::PostgreSQL, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(800);
BENCHMARK_CAPTURE(VistaContributi, PostgreSQL_fisso, KVTBackend::PostgreSQL, "vw_MovimentiContrFisso")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2400);
BENCHMARK_CAPTURE(VistaContributi, PostgreSQL_variabile, KVTBackend::PostgreSQL, "vw_MovimentiContr")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2400);
BENCHMARK_CAPTURE(VistaContributi, PostgreSQL_cassa, KVTBackend::PostgreSQL, "vw_MovimentiCassaMalattia")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2400);

int main(int argc, char** argv)
{
    return KVTEseguiBenchmark(argc, argv);
}
