// Cost of the payroll calculation of one month, on a database of 400 contracts with a year of
// movements, payslip lines and accruals each, on both backends; and of the contribution and
// sickness-fund view queries the last two steps run.
// Run by hand: build/bench/bench_calcolo (PostgreSQL through KVT_TEST_PG, as for the tests).
#include "U_kvtcontratti.h"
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
    SKVTDatiContratto c = InizializzaDatiContratto();
    c.DataInizioVal = QDate(kAnno, 1, 1);
    c.Datore.Codice = QStringLiteral("DAT1");
    c.Dipendente.Codice = QStringLiteral("DIP1");
    c.Livello_Cod = convivente ? QStringLiteral("ABS") : QStringLiteral("CB");
    c.Cuaf = 1;
    c.DataAss = QDate(2024, 10, 1);
    c.DataIni = c.DataAss;
    c.DataPatrono = DataNulla();
    c.MetodoRetribuzione = convivente ? 0 : 1;
    c.Convivenza = convivente ? 1 : 0;
    c.Pasti = convivente ? 52 : 0;
    c.Pernott = convivente ? 26 : 0;
    c.TredDicAuto = convivente;
    c.ScattiAutomatici = false;
    const QList<int> giorni = convivente ? QList<int>{1, 2, 3, 4, 5, 6} : QList<int>{1, 3, 5};
    for (int g : giorni)
    {
        SKVTOrariDiLavoro f = InizializzaOrariDiLavoro();
        f.NumGiornoSet = g;
        f.OraDa = 480;
        f.OraA = convivente ? 1020 : 720;
        f.NumOre = f.OraA - f.OraDa;
        c.OrariDiLavoro.append(f);
    }
    c.OrariDiLavoroCount = static_cast<int>(c.OrariDiLavoro.size());
    return c;
}

/// The program folder with its database of one backend, filled once per backend: the contracts,
/// their twelve payslip months issued (timetable days, holidays as FES, an hour of overtime every
/// seventh day, a holiday on the 10th, the hidden monthly values) and each month computed once.
struct Archivio
{
    KVTBackend backend;
    std::unique_ptr<KVTAmbienteTest> ambiente;
    std::vector<SKVTDatiContratto> contratti;
    int righe = 0;
};

std::unique_ptr<Archivio> g_archivio;

Archivio& Prepara(KVTBackend backend)
{
    if (g_archivio && g_archivio->backend == backend)
        return *g_archivio;
    g_archivio.reset();
    auto a = std::make_unique<Archivio>();
    a->backend = backend;
    a->ambiente = std::make_unique<KVTAmbienteTest>(backend);
    KVTAccedi(0);
    TKVTMovimenti mov;
    TKVTDate date(1);
    {
        TKVTTransazione t;
        TKVTDatabase db;
        for (int i = 0; i < kContratti; ++i)
        {
            TKVTContratti contratti;
            contratti.SalvaContratto(Contratto(i), false);
            const SKVTDatiContratto salvato = contratti.ContrattoSalvato();
            const SKVTDatiContratto c = contratti.CaricaContratto(salvato.NumContratto, salvato.DataInizioVal, 0, false,
                                                                  false, salvato.DataInizioVal, false);
            a->contratti.push_back(c);
            for (int mese = 1; mese <= 12; ++mese)
            {
                const QDate primo(kAnno, mese, 1);
                db.Query(QStringLiteral("INSERT INTO tb_Cedolini (Data, Contratti_Num, Trimestre) VALUES (?, ?, ?)"), 1,
                         {primo, c.NumContratto, (mese + 2) / 3});
                const SKVTIstruzioneSQL valori = mov.InserisciValoriMensili(c, mese, kAnno);
                db.Query(valori.Testo, 1, valori.Parametri);
                a->righe += 5;
                for (QDate d = primo; d.month() == mese; d = d.addDays(1))
                {
                    const int minuti = mov.OreGiorno(d, c);
                    if (minuti == 0)
                        continue;
                    QString descrizione;
                    const bool festivo = date.GiornoFestivo(d, descrizione, c) != 0;
                    SKVTMovimento m = InizializzaMovimento();
                    m.Contratto_Num = c.NumContratto;
                    m.Data = d;
                    m.MovimentiTipi_Codice = festivo         ? QStringLiteral("FES")
                                             : d.day() == 10 ? QStringLiteral("FER")
                                                             : QStringLiteral("ORD");
                    m.Quantita = minuti;
                    mov.Salva(m, true);
                    ++a->righe;
                    if (d.day() % 7 == 0)
                    {
                        m.MovimentiTipi_Codice = QStringLiteral("STR25");
                        m.Quantita = 60;
                        mov.Salva(m, true);
                        ++a->righe;
                    }
                }
            }
        }
        t.Commit();
    }
    for (const SKVTDatiContratto& c : a->contratti)
        for (int mese = 1; mese <= 12; ++mese)
            TKVTCalcolo::ElaboraMese(c, mese, kAnno);
    TKVTDatabase().Query(QStringLiteral("ANALYZE"), 1);
    g_archivio = std::move(a);
    return *g_archivio;
}

/// One month computed through the entry point (its unit of work, the lock, the list load and
/// reloads, the twelve steps), contract and month changing at every step; `pari` 0 the live-in
/// monthly contracts, 1 the hourly ones.
void CalcoloMese(benchmark::State& stato, KVTBackend backend, int pari)
{
    Archivio& a = Prepara(backend);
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
    Archivio& a = Prepara(backend);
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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_archivio.reset();
    return 0;
}
