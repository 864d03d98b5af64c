// Cost of the month movement list and of the automatic day operations on a database of 400
// contracts with a year of movements each (about 145,000 rows), on both backends.
// Run by hand: build/bench/bench_movimenti (PostgreSQL through KVT_TEST_PG, as for the tests).
#include "kvt_bench_archivio.h"
#include "kvt_test_movimenti.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTMovimenti.h"
#include "u_KVTMovimentiElenco.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{
constexpr int kContratti = 400;
constexpr int kAnno = 2025;

/// The program folder with its database of one backend, filled once per backend.
void Riempi(KVTArchivioBench& a)
{
    TKVTMovimenti mov;
    TKVTDate date(1);
    {
        TKVTTransazione t;
        TKVTDatabase db;
        for (int i = 0; i < kContratti; ++i)
        {
            const SKVTDatiContratto c = ContrattoAlternato(i);
            a.contratti.push_back(c);
            RegistraContratto(c);
            for (int mese = 1; mese <= 12; ++mese)
            {
                const QDate primo(kAnno, mese, 1);
                db.Query(QStringLiteral("INSERT INTO tb_Cedolini (Data, Contratti_Num) VALUES (?, ?)"), 1,
                         {primo, c.NumContratto});
                const SKVTIstruzioneSQL valori = mov.InserisciValoriMensili(c, mese, kAnno);
                db.Query(valori.Testo, 1, valori.Parametri);
                // The timetable's days, holidays as FES, a few hours of overtime, a day of
                // holidays, and the month's three accruals.
                a.righe += ScriviGiorniMese(mov, date, c, mese, kAnno);
                for (const char* codice : {"_FER", "_TFR", "_TREDICESIMA"})
                {
                    SKVTMovimento m = InizializzaMovimento();
                    m.Contratto_Num = c.NumContratto;
                    m.Data = QDate(kAnno, mese, 15);
                    m.MovimentiTipi_Codice = QString::fromLatin1(codice);
                    m.Quantita = 2.17;
                    m.Speciale = -1;
                    mov.Salva(m, true);
                }
                a.righe += 5 + 3;
            }
            db.Query(
                QStringLiteral("INSERT INTO tb_MovimentiForzature (Contratto_Num, MovimentiTipi_Codice, Anno, "
                               "Mese, QuantitaForzata, QuantitaForzataPercentuale) VALUES (?, 'TREDICESIMA', ?, 12, "
                               "1, 100)"),
                1, {c.NumContratto, kAnno});
        }
        t.Commit();
    }
    TKVTDatabase().Query(QStringLiteral("ANALYZE"), 1);
}

KVTArchivioBench& Prepara(KVTBackend backend)
{
    return KVTPreparaArchivio(backend, Riempi);
}

/// Loading the month list of one contract (Carica with Elabora), contract and month changing at
/// every step.
void ElencoMese(benchmark::State& stato, KVTBackend backend)
{
    KVTArchivioBench& a = Prepara(backend);
    int i = 0;
    for (auto _ : stato)
    {
        const SKVTDatiContratto& c = a.contratti[(i * 37) % kContratti];
        TKVTMovimentiElenco e;
        e.Carica(c, i % 12 + 1, kAnno);
        benchmark::DoNotOptimize(e.Totali.NumeroElementi);
        ++i;
    }
    stato.counters["righe"] = a.righe;
}

/// The automatic insert of a month's worked days (the month's ORD rows removed beforehand,
/// outside the timing).
void OperazioniMese(benchmark::State& stato, KVTBackend backend)
{
    KVTArchivioBench& a = Prepara(backend);
    TKVTMovimenti mov;
    int i = 0;
    for (auto _ : stato)
    {
        stato.PauseTiming();
        const SKVTDatiContratto& c = a.contratti[(i * 37) % kContratti];
        const QDate primo(kAnno, i % 12 + 1, 1);
        const QDate ultimo = primo.addMonths(1).addDays(-1);
        TKVTDatabase().Query(
            QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Data >= ? AND Data <= ? "
                           "AND MovimentiTipi_Codice IN ('ORD', 'FES')"),
            1, {c.NumContratto, primo, ultimo});
        SKVTWizardMovimenti w = InizializzaWizardMovimenti();
        w.Contratto = c;
        w.Operazione = 2;
        w.MovimentiTipi_Codice = QStringLiteral("ORD");
        w.Dal = primo;
        w.Al = ultimo;
        stato.ResumeTiming();
        benchmark::DoNotOptimize(mov.OperazioniAutomatiche(w));
        ++i;
    }
}
} // namespace

BENCHMARK_CAPTURE(ElencoMese, SQLite, KVTBackend::SQLite)->Unit(benchmark::kMillisecond)->Iterations(2400);
BENCHMARK_CAPTURE(OperazioniMese, SQLite, KVTBackend::SQLite)->Unit(benchmark::kMillisecond)->Iterations(400);
BENCHMARK_CAPTURE(ElencoMese, PostgreSQL, KVTBackend::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(2400);
BENCHMARK_CAPTURE(OperazioniMese, PostgreSQL, KVTBackend::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(400);

int main(int argc, char** argv)
{
    return KVTEseguiBenchmark(argc, argv);
}
