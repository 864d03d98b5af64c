// Cost of the database object of one operation and of the log writer, on both backends.
// Run by hand: build/bench/bench_database (PostgreSQL through KVT_TEST_PG, as for the tests).
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTLog.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace
{
// One thousand database objects per iteration, each built, opened on a one-parameter select of
// tb_Contatori and counted, with no unit of work around them; with 1,000 a pass, the milliseconds
// of an iteration read as microseconds per object.
void OggettoPerOperazione(benchmark::State& stato, KVTBackend backend)
{
    KVTAmbienteTest ambiente(backend);
    for (auto _ : stato)
    {
        for (int i = 0; i < 1000; ++i)
        {
            TKVTDatabase db;
            db.Apri(QStringLiteral("SELECT Nome FROM tb_Contatori WHERE Nome = ?"), {QStringLiteral("x")});
            // Using the count keeps the open and its result from being optimized away.
            benchmark::DoNotOptimize(db.RecordCount());
        }
    }
}

/// The same inside one unit of work, as a month's statements run: the object joins the unit's
/// connection.
void OggettoNellUnita(benchmark::State& stato, KVTBackend backend)
{
    KVTAmbienteTest ambiente(backend);
    for (auto _ : stato)
    {
        // A new unit for each iteration, so its 1,000 selects share it; the commit below closes it
        // before the next iteration opens another.
        TKVTTransazione transazione;
        for (int i = 0; i < 1000; ++i)
        {
            TKVTDatabase db;
            db.Apri(QStringLiteral("SELECT Nome FROM tb_Contatori WHERE Nome = ?"), {QStringLiteral("x")});
            benchmark::DoNotOptimize(db.RecordCount());
        }
        transazione.Commit();
    }
}

/// A result of 40 rows of 20 columns (the size of a month's movement list) read 1,000 times inside
/// a unit of work.
void LetturaRighe(benchmark::State& stato, KVTBackend backend)
{
    KVTAmbienteTest ambiente(backend);
    QStringList colonne;
    // Twenty columns, even ones numeric and odd ones text: C0 DOUBLE PRECISION, C1 TEXT, C2 DOUBLE
    // PRECISION and so on.
    for (int c = 0; c < 20; ++c)
        colonne << QStringLiteral("C%1 %2").arg(c).arg(c % 2 == 0 ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("TEXT"));
    // The table and its rows are written once, before the timed loop, so only the reads are
    // measured.
    TKVTDatabase().Query(QStringLiteral("CREATE TABLE t_righe (Chiave INTEGER, ") + colonne.join(QStringLiteral(", ")) +
                             u')',
                         1);
    // Every row has Chiave 1, so the select below returns all 40; row 2, for instance, holds 3 in
    // the numeric columns and 'testo 2' in the text ones.
    for (int r = 0; r < 40; ++r)
    {
        QStringList valori;
        for (int c = 0; c < 20; ++c)
            valori << (c % 2 == 0 ? QString::number(r * 1.5) : QStringLiteral("'testo %1'").arg(r));
        TKVTDatabase().Query(QStringLiteral("INSERT INTO t_righe VALUES (1, ") + valori.join(QStringLiteral(", ")) + u')', 1);
    }
    for (auto _ : stato)
    {
        TKVTTransazione transazione;
        for (int i = 0; i < 1000; ++i)
        {
            TKVTDatabase db;
            db.Apri(QStringLiteral("SELECT * FROM t_righe WHERE Chiave = ?"), {1});
            double somma = 0;
            // Fields 1 and 2 of every row feed a sum, so each of the 40 rows is fetched and
            // converted, not just counted.
            for (db.First(); !db.Eof(); db.Next())
                somma += db.Fields(1).AsFloat() + db.Fields(2).AsString().size();
            benchmark::DoNotOptimize(somma);
        }
        transazione.Commit();
    }
}

// One thousand log rows per iteration, written one call at a time with no unit of work around
// them.
void RigheDiLog(benchmark::State& stato, KVTBackend backend)
{
    KVTAmbienteTest ambiente(backend);
    for (auto _ : stato)
        for (int i = 0; i < 1000; ++i)
            KVTScriviLog(QStringLiteral("Bench"), QStringLiteral("BENCH: riga di prova"), 1);
}
} // namespace

// Three iterations each, every one already 1,000 operations.
BENCHMARK_CAPTURE(OggettoPerOperazione, SQLite_1000, KVTBackend::SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(OggettoPerOperazione, PostgreSQL_1000, KVTBackend::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(OggettoNellUnita, SQLite_1000, KVTBackend::SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(OggettoNellUnita, PostgreSQL_1000, KVTBackend::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(LetturaRighe, SQLite_1000, KVTBackend::SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(LetturaRighe, PostgreSQL_1000, KVTBackend::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RigheDiLog, SQLite_1000, KVTBackend::SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RigheDiLog, PostgreSQL_1000, KVTBackend::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // The Qt application object exists for the whole run, before any benchmark builds its
    // environment.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
