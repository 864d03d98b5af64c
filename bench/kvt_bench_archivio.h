#pragma once

// The database the payroll benchmarks measure on: a program folder of one backend with its
// contracts, filled once per backend and kept while the benchmarks of that backend run.

#include "U_kvtdatatypes.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct KVTArchivioBench
{
    KVTBackend backend;
    std::unique_ptr<KVTAmbienteTest> ambiente;
    std::vector<SKVTDatiContratto> contratti;
    int righe = 0; ///< the movements written
};

inline std::unique_ptr<KVTArchivioBench>& KVTArchivioCorrente()
{
    static std::unique_ptr<KVTArchivioBench> archivio;
    return archivio;
}

/// The archive of the backend: the one already filled, or a fresh database filled by `riempi`
/// (which adds the contracts and counts the rows).
inline KVTArchivioBench& KVTPreparaArchivio(KVTBackend backend, const std::function<void(KVTArchivioBench&)>& riempi)
{
    std::unique_ptr<KVTArchivioBench>& corrente = KVTArchivioCorrente();
    if (corrente && corrente->backend == backend)
        return *corrente;
    corrente.reset();
    auto a = std::make_unique<KVTArchivioBench>();
    a->backend = backend;
    a->ambiente = std::make_unique<KVTAmbienteTest>(backend);
    riempi(*a);
    corrente = std::move(a);
    return *corrente;
}

/// The resident memory of the process and its peak so far, in MB (Linux: /proc/self/status).
inline std::pair<double, double> KVTMemoriaProcesso()
{
    QFile stato(QStringLiteral("/proc/self/status"));
    double rss = 0, picco = 0;
    if (stato.open(QIODevice::ReadOnly))
        for (const QByteArray& riga : stato.readAll().split('\n'))
        {
            const QList<QByteArray> parti = riga.simplified().split(' ');
            if (parti.size() >= 2 && parti[0] == "VmRSS:")
                rss = parti[1].toDouble() / 1024;
            else if (parti.size() >= 2 && parti[0] == "VmHWM:")
                picco = parti[1].toDouble() / 1024;
        }
    return {rss, picco};
}

/// The memory of the whole program in MB: the process and every process it started (the web
/// engine's helpers that draw the pages), as a task manager adds them up. `rss` sums their resident
/// memory (the libraries they share counted in each, as `ps` or `top` do); `pss` sums their
/// proportional share (a shared page split among the processes that map it: what the program
/// really takes from the machine). `processi` counts them. Linux: /proc.
struct SKVTMemoriaProgramma
{
    double rss = 0;
    double pss = 0;
    int processi = 0;
};

inline SKVTMemoriaProgramma KVTMemoriaProgramma()
{
    SKVTMemoriaProgramma m;
    const auto valore = [](const QString& file, const QByteArray& chiave)
    {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& riga : f.readAll().split('\n'))
            {
                const QList<QByteArray> parti = riga.simplified().split(' ');
                if (parti.size() >= 2 && parti[0] == chiave)
                    return parti[1].toDouble() / 1024;
            }
        return 0.0;
    };
    QList<QByteArray> da = {QByteArray::number(QCoreApplication::applicationPid())};
    while (!da.isEmpty())
    {
        const QByteArray pid = da.takeFirst();
        const QString cartella = QStringLiteral("/proc/") + QString::fromLatin1(pid);
        m.rss += valore(cartella + QStringLiteral("/status"), "VmRSS:");
        m.pss += valore(cartella + QStringLiteral("/smaps_rollup"), "Pss:");
        ++m.processi;
        // The children of every thread: the web engine starts its helpers from threads of its own.
        const QStringList thread = QDir(cartella + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& t : thread)
        {
            QFile figli(cartella + QStringLiteral("/task/") + t + QStringLiteral("/children"));
            if (figli.open(QIODevice::ReadOnly))
                for (const QByteArray& f : figli.readAll().simplified().split(' '))
                    if (!f.isEmpty())
                        da.append(f);
        }
    }
    return m;
}

/// On a PostgreSQL server that keeps statement statistics (pg_stat_statements among its
/// shared_preload_libraries), empties them, so that what they hold afterwards is the measured
/// part alone: the statements, their calls and their times (see the README). Nothing elsewhere.
inline void KVTAzzeraStatisticheServer()
{
    try
    {
        TKVTDatabase db;
        if (db.Dialetto().Tipo() != TKVTTipoDatabase::PostgreSQL)
            return;
        db.Apri(QStringLiteral("SELECT 1 WHERE current_setting('shared_preload_libraries') LIKE ?"),
                {QStringLiteral("%pg_stat_statements%")});
        if (db.RecordCount() == 0)
            return;
        db.Query(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_stat_statements"), 1);
        db.Apri(QStringLiteral("SELECT pg_stat_statements_reset()"));
    }
    catch (const EKVTDatabase&)
    {
    }
}

/// The benchmarks' main: runs those the command line asks for, then frees the archive while the
/// application object still lives.
inline int KVTEseguiBenchmark(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    KVTArchivioCorrente().reset();
    return 0;
}
