// Cost of issuing payslip months: 400 contracts (live-in monthly pay and hourly pay, alternating),
// each issued January to December, one month at a time in date order as the issue command and
// the batch run do (header, hidden monthly values, one "ORD" row per working day, one unit of
// work per month); then the same with the month consolidated right after it is issued. Months
// per second in the counter "mesi/s", statements and round trips a month in "istruzioni/mese" and
// "viaggi/mese".
// Run by hand: build/bench/bench_cedolini (PostgreSQL through KVT_TEST_PG, as for the tests).
#include "U_kvtcedolino.h"
#include "kvt_test_movimenti.h"
#include "kvt_test_support.h"
#include "u_KVTContatoriDatabase.h"
#include "u_KVTUtils.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{
constexpr int kContratti = 400;
constexpr int kMesi = 12;
constexpr int kAnno = 2025;
/// Every month of every contract, each issued once.
constexpr int kMesiEmessi = kContratti * kMesi;

/// Contract i of the 400 (ContrattoAlternato), paid by the program from January.
SKVTDatiContratto Contratto(int i)
{
    SKVTDatiContratto c = ContrattoAlternato(i);
    c.DataIni = QDate(kAnno, 1, 1);
    return c;
}

/// A fresh database of the backend with the contracts and no month issued.
struct Archivio
{
    std::unique_ptr<KVTAmbienteTest> ambiente;
    std::vector<SKVTDatiContratto> contratti;

    explicit Archivio(KVTBackend backend) : ambiente(std::make_unique<KVTAmbienteTest>(backend))
    {
        TKVTTransazione t;
        for (int i = 0; i < kContratti; ++i)
        {
            contratti.push_back(Contratto(i));
            RegistraContratto(contratti.back());
        }
        t.Commit();
        KVTAccedi(0);
    }
};

/// Step i issues month i / 400 + 1 of contract i % 400 (every contract's January first, then
/// every February...); with `consolida` the month is then consolidated.
void EmissioneMese(benchmark::State& stato, KVTBackend backend, bool consolida)
{
    Archivio a(backend);
    TKVTCedolino cedolino;
    int i = 0;
    const SKVTContatoriDatabase prima = KVTContatoriDatabase();
    for (auto _ : stato)
    {
        const SKVTDatiContratto& c = a.contratti[i % kContratti];
        const QDate mese(kAnno, i / kContratti % kMesi + 1, 1);
        if (!cedolino.CreaCedolino(c, CalcolaInfoData(mese)) ||
            (consolida && !cedolino.ConsolidaCedolino(c.NumContratto, mese)))
        {
            stato.SkipWithError("mese non emesso");
            break;
        }
        ++i;
    }
    stato.counters["mesi/s"] = benchmark::Counter(static_cast<double>(i), benchmark::Counter::kIsRate);
    // The statements and round trips a month, figures that do not depend on the machine's load.
    const SKVTContatoriDatabase dopo = KVTContatoriDatabase();
    if (i > 0)
    {
        stato.counters["istruzioni/mese"] = static_cast<double>(dopo.Istruzioni - prima.Istruzioni) / i;
        stato.counters["viaggi/mese"] = static_cast<double>(dopo.Viaggi() - prima.Viaggi()) / i;
    }
}
} // namespace

BENCHMARK_CAPTURE(EmissioneMese, SQLite, KVTBackend::SQLite, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kMesiEmessi);
BENCHMARK_CAPTURE(EmissioneMese, SQLite_consolidato, KVTBackend::SQLite, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kMesiEmessi);
BENCHMARK_CAPTURE(EmissioneMese, PostgreSQL, KVTBackend::PostgreSQL, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kMesiEmessi);
BENCHMARK_CAPTURE(EmissioneMese, PostgreSQL_consolidato, KVTBackend::PostgreSQL, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kMesiEmessi);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
