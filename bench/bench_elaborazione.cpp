// Cost of a payslip month from issue to consolidation, as the batch run does it: 400 contracts
// (live-in monthly pay and hourly pay, alternating), January to December 2025, one month at a time
// in date order (every contract's January first, then every February...), each month one unit of
// work: issued (header, hidden monthly values, day rows), computed (allowance, twelve steps) and
// consolidated. Months per second in the counter "mesi/s".
// Run by hand: build/bench/bench_elaborazione (PostgreSQL through KVT_TEST_PG, as for the tests).
#include "U_kvtcedolino.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTDatabase.h"
#include "u_KVTUtils.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kContratti = 400;
constexpr int kMesi = 12;
constexpr int kAnno = 2025;

/// Even contracts: live-in carer, table A level BS, monthly pay, Monday to Saturday 9 hours,
/// board 52 meals and 26 nights, thirteenth month paid in December. Odd ones: table C level B,
/// hourly pay, Monday, Wednesday and Friday 4 hours. Hired in October 2024, paid by the program
/// from January 2025.
SKVTDatiContratto Contratto(int i)
{
    const bool convivente = i % 2 == 0;
    SKVTDatiContratto c = convivente ? kvt_calcolo::Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, 540,
                                                              QDate(kAnno, 1, 1), QDate(2024, 10, 1))
                                     : kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 3, 5}, 240,
                                                              QDate(kAnno, 1, 1), QDate(2024, 10, 1));
    c.DataIni = QDate(kAnno, 1, 1);
    c.Convivenza = convivente ? 1 : 0;
    c.Pasti = convivente ? 52 : 0;
    c.Pernott = convivente ? 26 : 0;
    c.TredDicAuto = convivente;
    return c;
}

/// Step i: month i / 400 + 1 of contract i % 400, issued, computed and consolidated in one unit
/// of work.
void MeseCompleto(benchmark::State& stato, KVTBackend backend)
{
    KVTAmbienteTest ambiente(backend);
    KVTAccedi(0);
    std::vector<SKVTDatiContratto> contratti;
    for (int i = 0; i < kContratti; ++i)
        contratti.push_back(kvt_calcolo::Registra(Contratto(i)));
    TKVTDatabase().Query(QStringLiteral("ANALYZE"), 1);

    TKVTCedolino cedolino;
    int i = 0;
    for (auto _ : stato)
    {
        const SKVTDatiContratto& c = contratti[i % kContratti];
        const int mese = i / kContratti % kMesi + 1;
        QString errore;
        bool riuscito = false;
        {
            TKVTTransazione transazione;
            riuscito = cedolino.CreaCedolino(c, CalcolaInfoData(QDate(kAnno, mese, 1))) &&
                       TKVTCedolinoComandi::ElaboraCedolino(c, mese, kAnno, &errore);
            if (riuscito)
                transazione.Commit();
        }
        if (!riuscito)
        {
            const std::string causa = ("mese non elaborato: " + errore).toStdString();
            stato.SkipWithError(causa.c_str());
            break;
        }
        ++i;
    }
    stato.counters["mesi/s"] = benchmark::Counter(static_cast<double>(i), benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK_CAPTURE(MeseCompleto, SQLite, KVTBackend::SQLite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kContratti * kMesi);
BENCHMARK_CAPTURE(MeseCompleto, PostgreSQL, KVTBackend::PostgreSQL)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kContratti * kMesi);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
