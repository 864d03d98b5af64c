// Cost of the payroll calculation of one month, on a database of 400 contracts with a year of
// movements, payslip lines and accruals each, on both backends; and of the contribution and
// sickness-fund view queries the last two steps run.
// Run by hand: build/bench/bench_calcolo (PostgreSQL through KVT_TEST_PG, as for the tests).
#include "kvt_bench_archivio.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_movimenti.h"
#include "kvt_test_support.h"
#include "u_KVTCalcolo.h"
#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTMovimenti.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{
constexpr int kContratti = 400;
constexpr int kAnno = 2025;

/// Even contracts: live-in carer, table A level BS, monthly pay, Monday to Saturday 9 hours,
/// board 52 meals and 26 nights, thirteenth month paid in December. Odd ones: table C level B,
/// hourly pay, Monday, Wednesday and Friday 4 hours. Hired in October 2024, rest day Sunday.
SKVTDatiContratto Contratto(int i)
{
    const bool convivente = i % 2 == 0;
    SKVTDatiContratto c = convivente ? kvt_calcolo::Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, 540,
                                                              QDate(kAnno, 1, 1), QDate(2024, 10, 1))
                                     : kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 3, 5}, 240,
                                                              QDate(kAnno, 1, 1), QDate(2024, 10, 1));
    c.Convivenza = convivente ? 1 : 0;
    c.Pasti = convivente ? 52 : 0;
    c.Pernott = convivente ? 26 : 0;
    c.TredDicAuto = convivente;
    return c;
}

/// The program folder with its database of one backend, filled once per backend: the contracts,
/// their twelve payslip months issued (timetable days, holidays as FES, an hour of overtime every
/// seventh day, a holiday on the 10th, the hidden monthly values) and each month computed once.
void Riempi(KVTArchivioBench& a)
{
    KVTAccedi(0);
    TKVTMovimenti mov;
    TKVTDate date(1);
    {
        TKVTTransazione t;
        TKVTDatabase db;
        for (int i = 0; i < kContratti; ++i)
        {
            const SKVTDatiContratto c = kvt_calcolo::Registra(Contratto(i));
            a.contratti.push_back(c);
            for (int mese = 1; mese <= 12; ++mese)
            {
                const QDate primo(kAnno, mese, 1);
                db.Query(QStringLiteral("INSERT INTO tb_Cedolini (Data, Contratti_Num, Trimestre) VALUES (?, ?, ?)"), 1,
                         {primo, c.NumContratto, (mese + 2) / 3});
                const SKVTIstruzioneSQL valori = mov.InserisciValoriMensili(c, mese, kAnno);
                db.Query(valori.Testo, 1, valori.Parametri);
                a.righe += 5;
                a.righe += ScriviGiorniMese(mov, date, c, mese, kAnno);
            }
        }
        t.Commit();
    }
    for (const SKVTDatiContratto& c : a.contratti)
        for (int mese = 1; mese <= 12; ++mese)
            TKVTCalcolo::ElaboraMese(c, mese, kAnno);
    TKVTDatabase().Query(QStringLiteral("ANALYZE"), 1);
}

KVTArchivioBench& Prepara(KVTBackend backend)
{
    return KVTPreparaArchivio(backend, Riempi);
}

/// One month computed through the entry point (its unit of work, the lock, the list load and
/// reloads, the twelve steps), contract and month changing at every step; `pari` 0 the live-in
/// monthly contracts, 1 the hourly ones.
void CalcoloMese(benchmark::State& stato, KVTBackend backend, int pari)
{
    KVTArchivioBench& a = Prepara(backend);
    int i = 0;
    for (auto _ : stato)
    {
        const SKVTDatiContratto& c = a.contratti[((i * 37) % (kContratti / 2)) * 2 + pari];
        benchmark::DoNotOptimize(TKVTCalcolo::ElaboraMese(c, i % 12 + 1, kAnno));
        ++i;
    }
    stato.counters["righe"] = a.righe;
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
