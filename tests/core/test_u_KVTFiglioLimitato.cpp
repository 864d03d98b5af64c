#include "kvt_test_support.h"
#include "u_KVTFiglioLimitato.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
/// Stand-in helpers: shell scripts in a folder of the test's own.
class TKVTFiglioLimitatoTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(m_cartella.isValid()); }

    QString Script(const QString& nome, const QByteArray& corpo)
    {
        const QString percorso = m_cartella.filePath(nome);
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + corpo + '\n');
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return percorso;
    }

    QString File(const QString& nome, const QByteArray& contenuto)
    {
        const QString percorso = m_cartella.filePath(nome);
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
        return percorso;
    }

    QTemporaryDir m_cartella;
};

/// The first line of the output taken away: what a stand-in says before it does the rest.
std::function<bool(QByteArray&)> PrimaRiga(QByteArray& riga)
{
    return [&riga](QByteArray& uscita)
    {
        const qsizetype fine = uscita.indexOf('\n');
        if (fine < 0)
            return false;
        riga = uscita.left(fine);
        uscita.remove(0, fine + 1);
        return true;
    };
}
} // namespace

// Each way a helper can go wrong ends the work with its own name, within the bounds: the time a
// helper spends working (processor) and the time it takes (clock) are told apart, and at the clock
// a helper that worked from one that did nothing lately (asleep, stopped); a helper that does
// nothing for the short bound is stuck, whatever the clock allows, one that works or writes is
// not; memory is read as it grows, a flood of output is cut at its bound with no more than one
// read beyond it kept.
TEST_F(TKVTFiglioLimitatoTest, EachFaultEndsTheWorkWithItsName)
{
    struct Caso
    {
        const char* nome;
        QByteArray corpo;
        SKVTLimitiFiglio limiti;
        TKVTFineFiglio fine;
        int codice = 0;
        qint64 spazioMB = 0;
    };
    const Caso casi[] = {
        {"ends by itself", "echo fatto; exit 7", {}, TKVTFineFiglio::Uscito, 7},
        {"crashes", "kill -SEGV $$", {}, TKVTFineFiglio::Caduto},
        // Busy on its own: 300 ms of processor time, long before the clock's 60 s.
        {"works past its processor time", "while :; do :; done", {300, 60000, 0, 0}, TKVTFineFiglio::Processore},
        // Working, within its processor time, past the clock: the computer did not give it time.
        {"works past the clock", "while :; do :; done", {0, 1000, 0, 0}, TKVTFineFiglio::Orologio},
        // Asleep or stopped, it spends no processor time and writes nothing: the clock's backstop
        // ends it as stuck.
        {"waits past the clock", "exec sleep 60", {300, 1000, 0, 0}, TKVTFineFiglio::Fermo},
        {"stops itself", "kill -STOP $$", {300, 1000, 0, 0}, TKVTFineFiglio::Fermo},
        {"works, then waits past the clock",
         "i=0; while [ $i -lt 20000 ]; do i=$((i+1)); done; exec sleep 60",
         {0, 2000, 0, 0},
         TKVTFineFiglio::Fermo},
        {"takes too much memory",
         "exec /usr/bin/python3 -c 'import time; b = bytearray(300 << 20); time.sleep(60)'",
         {0, 30000, 100, 0},
         TKVTFineFiglio::Memoria},
        // Past its address space an allocation fails: Python ends with its memory error (1).
        {"maps past its address space",
         "exec /usr/bin/python3 -c 'b = bytearray(600 << 20)' 2>/dev/null",
         {0, 30000, 0, 0},
         TKVTFineFiglio::Uscito,
         1,
         200},
        {"floods its output", "exec cat /dev/zero", {0, 30000, 0, 1 << 20}, TKVTFineFiglio::UscitaEccessiva},
        {"floods its error output", "exec cat /dev/zero >&2", {0, 30000, 0, 1 << 20}, TKVTFineFiglio::UscitaEccessiva},
        // Without a clock at all, the short bound without progress alone ends a helper that does
        // nothing: stopped, asleep, or asleep after some work.
        {"stops itself, no clock", "kill -STOP $$", {0, 0, 0, 0, 300}, TKVTFineFiglio::Fermo},
        {"waits, no clock", "exec sleep 600", {0, 0, 0, 0, 300}, TKVTFineFiglio::Fermo},
        {"works, then waits, no clock",
         "i=0; while [ $i -lt 20000 ]; do i=$((i+1)); done; exec sleep 600",
         {0, 0, 0, 0, 300},
         TKVTFineFiglio::Fermo},
        // Working, or writing now and then, is progress: never stuck.
        {"works past the short bound", "while :; do :; done", {600, 0, 0, 0, 200}, TKVTFineFiglio::Processore},
        {"writes now and then past the short bound",
         "i=0; while [ $i -lt 8 ]; do echo riga; sleep 0.25; i=$((i+1)); done; exit 4",
         {0, 0, 0, 0, 1500},
         TKVTFineFiglio::Uscito,
         4},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTFiglioLimitato figlio;
        ASSERT_TRUE(figlio.Avvia(Script(QStringLiteral("aiutante"), c.corpo), {}, {}, c.spazioMB))
            << figlio.Errore().toStdString();
        figlio.ChiudiIngresso();
        EXPECT_EQ(figlio.Attendi(c.limiti), c.fine);
        EXPECT_FALSE(figlio.Attivo());
        if (c.fine == TKVTFineFiglio::Uscito)
        {
            EXPECT_EQ(figlio.CodiceUscita(), c.codice);
        }
        // What the caller holds of a flood: the bound and at most one read of a pipe (1 MB).
        EXPECT_LE(figlio.Uscita().size(), c.limiti.UscitaByte + (1 << 20));
        EXPECT_LE(figlio.Errori().size(), 64 * 1024);
    }
}

// A helper that answers requests one after another stays the same process between them; the
// caller may stop a work, and a helper that never was started says so.
TEST_F(TKVTFiglioLimitatoTest, AHelperServesRequestsUntilTheCallerStopsIt)
{
    TKVTFiglioLimitato figlio;
    ASSERT_TRUE(figlio.Avvia(Script(QStringLiteral("eco"), "while read riga; do echo \"ECO $riga\"; done")));
    const qint64 pid = figlio.Pid();
    QByteArray riga;
    for (const char* richiesta : {"uno", "due"})
    {
        SCOPED_TRACE(richiesta);
        figlio.Scrivi(QByteArray(richiesta) + '\n');
        ASSERT_EQ(figlio.Attendi({1000, 30000, 100, 1024}, PrimaRiga(riga)), TKVTFineFiglio::Risposta);
        EXPECT_EQ(riga, "ECO " + QByteArray(richiesta));
        EXPECT_EQ(figlio.Pid(), pid);
    }
    // "Annulla" on the third call of the caller's question.
    int chiamate = 0;
    EXPECT_EQ(figlio.Attendi({0, 30000, 0, 0}, PrimaRiga(riga), [&chiamate] { return ++chiamate < 3; }),
              TKVTFineFiglio::Annullato);
    EXPECT_EQ(chiamate, 3);
    EXPECT_FALSE(figlio.Attivo());
    EXPECT_EQ(figlio.Attendi({}), TKVTFineFiglio::NonAvviato);

    TKVTFiglioLimitato mancante;
    EXPECT_FALSE(mancante.Avvia(m_cartella.filePath(QStringLiteral("manca"))));
    EXPECT_FALSE(mancante.Errore().isEmpty());
    EXPECT_EQ(mancante.Attendi({}), TKVTFineFiglio::NonAvviato);
}

// A helper that ends while it waits for its next request (killed, crashed) is noticed when it is
// looked at, before a request would be written to it; a stopped one still runs. The program is not
// told in between: no window message runs.
TEST_F(TKVTFiglioLimitatoTest, AHelperEndedWhileWaitingIsNoticedBeforeTheNextRequest)
{
    const struct
    {
        const char* nome;
        int segnale;
        bool vivo;
    } casi[] = {{"killed", SIGKILL, false}, {"crashed", SIGSEGV, false}, {"stopped", SIGSTOP, true}};
    for (const auto& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTFiglioLimitato figlio;
        ASSERT_TRUE(figlio.Avvia(Script(QStringLiteral("eco"), "while read riga; do echo \"ECO $riga\"; done")));
        const qint64 pid = figlio.Pid();
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), c.segnale), 0);
        if (!c.vivo)
        {
            const QDeadlineTimer limite(10000);
            while (!KVTProcessoFinito(pid) && !limite.hasExpired())
                QThread::msleep(5);
            ASSERT_TRUE(KVTProcessoFinito(pid));
        }
        EXPECT_EQ(figlio.Vivo(), c.vivo);
        EXPECT_EQ(figlio.Attivo(), c.vivo);
        figlio.Termina();
        EXPECT_TRUE(KVTProcessoFinito(pid));
    }
}

// Whatever a helper starts ends with it: when the helper ends by itself, crashes, passes a bound,
// or is ended by the caller after answering. Each stand-in starts a process that would sleep for
// five minutes and says its number first.
TEST_F(TKVTFiglioLimitatoTest, WhatAHelperStartsEndsWithIt)
{
    struct Caso
    {
        const char* nome;
        QByteArray corpo;
        SKVTLimitiFiglio limiti;
        TKVTFineFiglio fine;
    };
    const QByteArray avvia = "sleep 300 & echo $!; ";
    const Caso casi[] = {
        {"ends by itself", avvia + "exit 0", {}, TKVTFineFiglio::Uscito},
        {"crashes", avvia + "kill -SEGV $$", {}, TKVTFineFiglio::Caduto},
        {"waits past the clock", avvia + "exec sleep 60", {0, 1000, 0, 0}, TKVTFineFiglio::Fermo},
        {"stops itself", avvia + "kill -STOP $$", {0, 1000, 0, 0}, TKVTFineFiglio::Fermo},
        {"answers and is ended by the caller", avvia + "exec sleep 60", {0, 30000, 0, 0}, TKVTFineFiglio::Risposta},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTFiglioLimitato figlio;
        ASSERT_TRUE(figlio.Avvia(Script(QStringLiteral("genitore"), c.corpo)));
        figlio.ChiudiIngresso();
        QByteArray riga;
        // The stand-in's number comes first; the work then goes on to its end.
        const auto numero = [&riga, &c](QByteArray& uscita)
        {
            const qsizetype fine = uscita.indexOf('\n');
            if (fine >= 0 && riga.isEmpty())
                riga = uscita.left(fine);
            return c.fine == TKVTFineFiglio::Risposta && !riga.isEmpty();
        };
        EXPECT_EQ(figlio.Attendi(c.limiti, numero), c.fine);
        if (c.fine == TKVTFineFiglio::Risposta)
            figlio.Termina();
        bool numerico = false;
        const qint64 dormiente = riga.toLongLong(&numerico);
        ASSERT_TRUE(numerico) << riga.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([dormiente] { return KVTProcessoFinito(dormiente); }, 10000)) << "processo " << dormiente;
    }
}

// A file a helper wrote is taken only when whole: the start and end its format has, and for a
// PDF the pages the helper reported, counted in its page objects however they are spaced.
TEST_F(TKVTFiglioLimitatoTest, AFileIsWholeOnlyWithItsStartItsEndAndItsPages)
{
    const QByteArray pdf = "%PDF-1.4\n"
                           "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                           "2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >> endobj\n"
                           "3 0 obj << /Type /Page /Parent 2 0 R >> endobj\n"
                           "4 0 obj <</Type/Page/Parent 2 0 R>> endobj\n"
                           "trailer << /Root 1 0 R >>\n"
                           "%%EOF";
    struct Caso
    {
        const char* nome;
        QByteArray contenuto;
        int pagine;
        bool intero;
    };
    const Caso casi[] = {
        {"whole, two pages", pdf, 2, true},
        {"a line end after the end", pdf + "\r\n", 2, true},
        {"fewer pages than reported", pdf, 3, false},
        {"no page reported", pdf, 0, false},
        {"cut short", pdf.left(pdf.size() / 2), 2, false},
        {"nothing written", QByteArray(), 1, false},
        {"19 bytes", "%PDF-1.4\n%%EOF\n\n\n\n\n", 1, false},
        {"something else before", "\n" + pdf, 2, false},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(KVTPdfIntero(File(QStringLiteral("documento.pdf"), c.contenuto), c.pagine), c.intero);
    }
    EXPECT_EQ(KVTPaginePdfFile(File(QStringLiteral("documento.pdf"), pdf)), 2);
    EXPECT_FALSE(KVTPdfIntero(m_cartella.filePath(QStringLiteral("manca.pdf")), 1));
    EXPECT_TRUE(KVTFileIntero(File(QStringLiteral("copia.sqlite"), QByteArray("SQLite format 3\0dati", 20)),
                              QByteArray("SQLite format 3\0", 16), QByteArray()));
    EXPECT_FALSE(KVTFileIntero(File(QStringLiteral("copia.sqlite"), QByteArray()), QByteArray("SQLite format 3\0", 16),
                               QByteArray()));
}

// A new file takes the old one's place in one step; when it cannot, both stay as they were; a file
// system that does not sync is no reason not to.
TEST_F(TKVTFiglioLimitatoTest, ANewFileReplacesTheOldOneInOneStepOrNotAtAll)
{
    const QString vecchio = File(QStringLiteral("cedolino.pdf"), "vecchio");
    const QString nuovo = File(QStringLiteral(".cedolino-nuovo.pdf"), "nuovo");
    ASSERT_TRUE(KVTSostituisciFile(nuovo, vecchio));
    QFile letto(vecchio);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    EXPECT_EQ(letto.readAll(), "nuovo");
    EXPECT_FALSE(QFile::exists(nuovo));

    // In the place of a folder that holds something a file cannot go: both are kept.
    const QString cartella = m_cartella.filePath(QStringLiteral("occupato.pdf"));
    ASSERT_TRUE(QDir().mkpath(cartella + QStringLiteral("/dentro")));
    const QString altro = File(QStringLiteral(".altro.pdf"), "altro");
    EXPECT_FALSE(KVTSostituisciFile(altro, cartella));
    EXPECT_TRUE(QFile::exists(altro));
    EXPECT_TRUE(QDir(cartella + QStringLiteral("/dentro")).exists());

    // A file whose sync answers "not supported" (EINVAL: a FIFO stands in for a file system that does
    // not sync) takes the old one's place all the same.
    const QString senzaSync = m_cartella.filePath(QStringLiteral(".fifo.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(senzaSync).constData(), 0600), 0);
    const QString destinazione = File(QStringLiteral("destinazione.pdf"), "vecchio");
    EXPECT_TRUE(KVTSostituisciFile(senzaSync, destinazione));
    EXPECT_FALSE(QFile::exists(senzaSync));
    struct stat stato;
    ASSERT_EQ(::stat(QFile::encodeName(destinazione).constData(), &stato), 0);
    EXPECT_TRUE(S_ISFIFO(stato.st_mode));
}
