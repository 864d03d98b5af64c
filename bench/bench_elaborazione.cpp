// Cost of a payslip month from issue to consolidation over 400 contracts (live-in monthly pay and
// hourly pay, alternating), January to December 2025:
//  - MeseCompleto: one month at a time in date order (every contract's January first, then every
//    February...), each month one unit of work: issued (header, hidden monthly values, day rows),
//    computed (allowance, twelve steps) and consolidated;
//  - ElaborazioneMassiva: the batch run of the print window over the same year, in four runs of
//    100 contracts (contract by contract, month by month, with its checks, progress lines and log
//    rows), with the process's resident memory before, after each run and at its peak.
// Months per second in the counter "mesi/s", milliseconds per month in "ms/mese".
// Run by hand: build/bench/bench_elaborazione (PostgreSQL through KVT_TEST_PG, as for the tests).
#include "U_kvtcedolino.h"
#include "kvt_bench_archivio.h"
#include "kvt_bench_impronta.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_test_support.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTContatoriDatabase.h"
#include "u_KVTDatabase.h"
#include "u_KVTElaborazioneMassiva.h"
#include "u_KVTUtils.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int kContratti = 400;
constexpr int kMesi = 12;
constexpr int kAnno = 2025;

/// The fingerprint of the year's stored rows (headers, movements, payslip lines, forced quantities)
/// with the one row each contract (taken over on Wednesday 1 January) stores for the days of its
/// first week before the take-over, and the payslip lines stored as printed (quantity x unit price
/// to four decimals rounded once, the rounding line of the month's pay where the day lines need
/// one): the same on both backends, and the same for the months issued one at a time and for the
/// batch.
const QString kImprontaAttesa = QStringLiteral("162b41c0add6cfb42f0554703a1f68285ba887c4ba77ba679641d26afdbd357a");

/// The fingerprint of the year's rows, as the label; a run that stored other rows than the
/// expected ones fails.
void ControllaImpronta(benchmark::State& stato)
{
    int righe = 0;
    const QString impronta = KVTImprontaPaghe(&righe);
    stato.counters["righe"] = righe;
    stato.SetLabel(impronta.left(16).toStdString());
    if (impronta != kImprontaAttesa)
    {
        const std::string causa = ("righe dell'anno diverse da quelle attese (" + QString::number(righe) +
                                   " righe): " + impronta)
                                      .toStdString();
        stato.SkipWithError(causa.c_str());
    }
}

/// The statements and round trips a month, since `prima`.
void ContaIstruzioni(benchmark::State& stato, const SKVTContatoriDatabase& prima, int mesi)
{
    const SKVTContatoriDatabase dopo = KVTContatoriDatabase();
    if (mesi <= 0)
        return;
    stato.counters["istruzioni/mese"] = static_cast<double>(dopo.Istruzioni - prima.Istruzioni) / mesi;
    stato.counters["viaggi/mese"] = static_cast<double>(dopo.Viaggi() - prima.Viaggi()) / mesi;
}

/// Step i: month i / 400 + 1 of contract i % 400, issued, computed and consolidated in one unit
/// of work.
void MeseCompleto(benchmark::State& stato, KVTBackend backend)
{
    KVTAmbienteTest ambiente(backend);
    KVTAccedi(0);
    std::vector<SKVTDatiContratto> contratti;
    for (int i = 0; i < kContratti; ++i)
        contratti.push_back(kvt_calcolo::Registra(kvt_cedolini::ContrattoLotto(i, kAnno)));
    TKVTDatabase().Query(QStringLiteral("ANALYZE"), 1);

    TKVTCedolino cedolino;
    int i = 0;
    KVTAzzeraStatisticheServer();
    const SKVTContatoriDatabase prima = KVTContatoriDatabase();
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
    ContaIstruzioni(stato, prima, i);
    ControllaImpronta(stato);
}
/// The batch run over the year of the 400 contracts, in four runs of 100.
void ElaborazioneMassiva(benchmark::State& stato, KVTBackend backend)
{
    KVTAmbienteTest ambiente(backend);
    KVTAccedi(0);
    QStringList numeri;
    for (int i = 0; i < kContratti; ++i)
        numeri << kvt_calcolo::Registra(kvt_cedolini::ContrattoLotto(i, kAnno)).NumContratto;

    const auto [rssPrima, piccoPrima] = KVTMemoriaProcesso();
    stato.counters["rss_prima_MB"] = rssPrima;
    stato.counters["picco_prima_MB"] = piccoPrima;
    int mesi = 0;
    KVTAzzeraStatisticheServer();
    const SKVTContatoriDatabase prima = KVTContatoriDatabase();
    for (auto _ : stato)
    {
        for (int parte = 0; parte < 4; ++parte)
        {
            TKVTElaborazioneMassiva elaborazione;
            elaborazione.ApriLog = false;
            if (!elaborazione.Elabora(numeri.mid(parte * kContratti / 4, kContratti / 4), 1, kAnno, kMesi, kAnno))
            {
                const std::string causa = ("elaborazione non riuscita: " +
                                           elaborazione.Problemi().join(QStringLiteral("; ")))
                                              .toStdString();
                stato.SkipWithError(causa.c_str());
                return;
            }
            mesi += elaborazione.Elaborati();
            stato.counters["rss_" + std::to_string(parte + 1) + "_MB"] = KVTMemoriaProcesso().first;
        }
    }
    stato.counters["picco_dopo_MB"] = KVTMemoriaProcesso().second;
    ContaIstruzioni(stato, prima, mesi);
    ControllaImpronta(stato);
    stato.counters["mesi/s"] = benchmark::Counter(static_cast<double>(mesi), benchmark::Counter::kIsRate);
    stato.counters["ms/mese"] = benchmark::Counter(static_cast<double>(mesi) / 1000.0,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK_CAPTURE(ElaborazioneMassiva, SQLite, KVTBackend::SQLite)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(ElaborazioneMassiva, PostgreSQL, KVTBackend::PostgreSQL)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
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
