#pragma once

// Another workstation working on the same contract: the batch run, or the payslip window's compute
// command, in a process of its own (kvt_elaborazione_figlio), which tells how far it got one line
// at a time and can be held before or inside a month.

#include "u_KVTDatabase.h"
#include "u_KVTElaborazioneMassiva.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

/// True when one of the threads whose folders /proc lists under `task` (a process's
/// "/proc/<pid>/task", or one thread's "/proc/self/task/<tid>") sleeps in a timed wait: how
/// SQLite waits for the database's write lock another connection holds (its busy handler sleeps
/// and tries again), which nothing in the database shows. A process started by this one, or a
/// thread of this one, can be read so.
inline bool KVTInSosta(const QString& task)
{
    QStringList file;
    if (QFile::exists(task + QStringLiteral("/syscall")))
        file << task + QStringLiteral("/syscall");
    else
        for (const QString& t : QDir(task).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            file << task + u'/' + t + QStringLiteral("/syscall");
    for (const QString& f : std::as_const(file))
    {
        QFile chiamata(f);
        if (!chiamata.open(QIODevice::ReadOnly))
            continue;
        bool ok = false;
        const long numero = chiamata.readAll().split(' ').value(0).trimmed().toLong(&ok);
        if (ok && (numero == SYS_nanosleep || numero == SYS_clock_nanosleep))
            return true;
    }
    return false;
}

/// True when a connection of the PostgreSQL server waits for a lock: one of this database, or a
/// transaction's (which names no database). pg_locks is read afresh at every call, also inside a
/// unit of work (the activity views would give the unit's first picture again).
inline bool KVTBloccoAttesoPostgreSQL()
{
    TKVTDatabase db;
    return db.Apri(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND (database IS NULL OR "
                                  "database = (SELECT oid FROM pg_database WHERE datname = current_database()))")) &&
           !db.Eof() && db.Fields(0).AsInteger() > 0;
}

class KVTFiglio
{
  public:
    struct Opzioni
    {
        int MeseDa = 1;
        int MeseA = 12;
        int Anno = 2025;
        bool Attendi = false; ///< waits for Via() after "PRONTO"
        bool Tieni = false;   ///< stays inside the first month it computes, holding its lock, until Via()
        QString Ferma;        ///< "mm/yyyy": stops before that month until Via()
        bool Finestra = false; ///< the window's compute command instead of the batch run

        Opzioni& FinoA(int mese) { MeseA = mese; return *this; }
        Opzioni& InAttesa() { Attendi = true; return *this; }
        Opzioni& TenutoNelMese() { Tieni = true; return *this; }
        Opzioni& FermoPrima(const QString& mese) { Ferma = mese; return *this; }
        Opzioni& DellaFinestra() { Finestra = true; return *this; }
    };

    KVTFiglio(const QString& cartella, const QString& numero, const Opzioni& o)
        : KVTFiglio(cartella, QStringList{numero}, o)
    {
    }

    /// The same over several contracts, in the order given.
    KVTFiglio(const QString& cartella, const QStringList& numeri, const Opzioni& o)
    {
        QStringList argomenti;
        if (o.Attendi)
            argomenti << QStringLiteral("--attendi");
        if (o.Tieni)
            argomenti << QStringLiteral("--tieni");
        if (!o.Ferma.isEmpty())
            argomenti << QStringLiteral("--ferma") << o.Ferma;
        if (o.Finestra)
            argomenti << QStringLiteral("--finestra");
        argomenti << cartella << QString::number(o.MeseDa) << QString::number(o.Anno) << QString::number(o.MeseA)
                  << QString::number(o.Anno) << numeri;
        m_processo.start(QStringLiteral(KVT_ELABORAZIONE_FIGLIO), argomenti);
    }

    ~KVTFiglio()
    {
        if (m_processo.state() != QProcess::NotRunning)
        {
            m_processo.kill();
            m_processo.waitForFinished(10000);
        }
    }

    QProcess& Processo() { return m_processo; }

    /// Waits for an output line beginning with `inizio`; false after a minute or when the process
    /// has ended without it.
    bool Attendi(const QString& inizio)
    {
        QElapsedTimer orologio;
        orologio.start();
        const auto trovata = [&]
        {
            const QStringList righe = Righe();
            return std::any_of(righe.begin(), righe.end(), [&](const QString& r) { return r.startsWith(inizio); });
        };
        while (!trovata())
        {
            if (orologio.elapsed() > 60000)
                return false;
            if (!m_processo.waitForReadyRead(200) && m_processo.state() == QProcess::NotRunning)
                return trovata();
        }
        return true;
    }

    /// The line that lets it go on (after "PRONTO" with Attendi, after "FERMO" with Ferma, after
    /// "+" with Tieni).
    void Via()
    {
        m_processo.write("VIA\n");
        m_processo.waitForBytesWritten(5000);
    }

    /// True when it waits for a lock this workstation holds: on PostgreSQL the server shows a
    /// lock not granted; on SQLite one of its threads sleeps in the wait for the write lock.
    bool AttendeUnBlocco()
    {
        if (TKVTDatabase().Dialetto().Tipo() == TKVTTipoDatabase::PostgreSQL)
            return KVTBloccoAttesoPostgreSQL();
        return KVTInSosta(QStringLiteral("/proc/%1/task").arg(m_processo.processId()));
    }

    /// Runs a command of this workstation that has to wait for the month the process holds
    /// (started with Tieni, past its "+" line) in a thread of its own, and lets the process go on
    /// (Via) once the command waits for a lock, or once `pronto` (asked here, in this thread)
    /// holds: the command meets the month being computed, however long it takes to get there. A
    /// command waits on PostgreSQL when the server shows a lock not granted, on SQLite when the
    /// command's thread sleeps in the wait for the database's write lock. The command's result;
    /// bounded: a command neither seen waiting nor ready within a minute fails the test, and the
    /// process goes on then.
    bool ViaQuandoAtteso(const std::function<bool()>& comando, const std::function<bool()>& pronto = {})
    {
        std::atomic<pid_t> filo{0};
        std::atomic<bool> finito{false};
        bool esito = false;
        std::thread esecuzione(
            [&]
            {
                filo = static_cast<pid_t>(::syscall(SYS_gettid));
                esito = comando();
                finito = true;
            });
        const bool postgres = TKVTDatabase().Dialetto().Tipo() == TKVTTipoDatabase::PostgreSQL;
        const QDeadlineTimer scadenza(60000);
        bool visto = false;
        while (!finito && !scadenza.hasExpired())
        {
            visto = (pronto && pronto()) ||
                    (filo != 0 && (postgres ? KVTBloccoAttesoPostgreSQL()
                                            : KVTInSosta(QStringLiteral("/proc/self/task/%1").arg(filo.load()))));
            if (visto)
                break;
            QThread::msleep(5);
        }
        EXPECT_TRUE(visto) << "the command ended, or was not seen waiting, while the month was held";
        Via();
        esecuzione.join();
        return esito;
    }

    /// Its output lines so far.
    QStringList Righe()
    {
        m_uscita += m_processo.readAllStandardOutput();
        return QString::fromUtf8(m_uscita).split(u'\n', Qt::SkipEmptyParts);
    }

    /// What it has shown (its messages) so far.
    QString Messaggi()
    {
        m_errori += m_processo.readAllStandardError();
        return QString::fromUtf8(m_errori);
    }

    /// Waits for its end: its exit code, -1 when it did not end by itself within five minutes.
    int Fine()
    {
        if (m_processo.state() != QProcess::NotRunning && !m_processo.waitForFinished(300000))
            return -1;
        Righe();
        Messaggi();
        return m_processo.exitStatus() == QProcess::NormalExit ? m_processo.exitCode() : -1;
    }

  private:
    QProcess m_processo;
    QByteArray m_uscita;
    QByteArray m_errori;
};

/// The batch run of January to `finoA` of `anno` in this process, as one workstation alone leaves
/// the contract.
inline void KVTLottoQui(const QString& numero, int finoA, int anno = 2025)
{
    TKVTElaborazioneMassiva e;
    e.ApriLog = false;
    ASSERT_TRUE(e.Elabora({numero}, 1, anno, finoA, anno));
}
