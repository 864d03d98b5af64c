#include "U_kvtreporter.h"
#include "kvt_stampa_test.h"
#include "kvt_test_support.h"
#include "u_KVTFiglioLimitato.h"
#include "u_KVTImpaginazioneSeparata.h"
#include "u_KVTModello.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sched.h>

// The layout of printed documents in the program's helper: a helper that lies, floods, dies or
// leaves a process behind never costs the office its older PDF, and is replaced for the next
// document; one helper serves a whole run; the pages a printer receives are those of the PDF;
// many prints at once on a busy computer each get their time.

namespace
{
/// A document of `righe` rows of a table, with a heading line, the page numbers and the logo.
SKVTDocumentoStampa Documento(int righe)
{
    TKVTInsiemeDati dati;
    TKVTDataset elenco(QStringLiteral("Righe"), {QStringLiteral("N"), QStringLiteral("Testo")});
    for (int i = 1; i <= righe; ++i)
        elenco.AggiungiRiga({i, QStringLiteral("LAVORO ORDINARIO riga %1: caffè, “ffi”, già").arg(i)});
    dati.Aggiungi(elenco);
    const QString testo =
        QStringLiteral("<html><head><meta name=\"testata\" content=\"Prospetto di prova – Rossi Maria\"></head><body>"
                       "<h2>Prospetto di prova</h2><p><img src=\"kvt:logo\" width=\"120\"></p>"
                       "<table border=\"1\" width=\"100%\">{{#Righe}}<tr><td>{{N}}</td><td>{{Testo}}</td>"
                       "<td align=\"right\">€ 1.027,{{N}}</td></tr>{{/Righe}}</table><p>Firma del datore di lavoro</p>"
                       "</body></html>");
    const auto modello = TKVTModello::Compila({QStringLiteral("prova.html"), QString(), testo}, {});
    QImage logo(240, 120, QImage::Format_RGB32);
    logo.fill(QColor(0x20, 0x40, 0x80));
    return TKVTReporter::ComponiDocumento(*modello, dati, QStringLiteral("prova"), logo);
}

/// The bounds and helper of the program, back at the end of a test.
class TKVTImpaginazioneSeparataTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_cartella.isValid());
        m_limiti = KVTLimitiImpaginazione();
    }
    void TearDown() override
    {
        KVTImpostaLimitiImpaginazione(m_limiti);
        KVTImpostaImpaginatore(QString());
        KVTChiudiImpaginatore();
    }

    QString Script(const QString& nome, const QByteArray& corpo)
    {
        const QString percorso = m_cartella.filePath(nome);
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#!/bin/sh\n" + corpo + '\n');
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return percorso;
    }

    /// A folder of PDF files with an older payslip in it.
    QString CartellaConVecchio(const QString& nome)
    {
        const QString cartella = m_cartella.filePath(nome);
        EXPECT_TRUE(QDir().mkpath(cartella));
        QFile vecchio(cartella + QStringLiteral("/cedolino.pdf"));
        EXPECT_TRUE(vecchio.open(QIODevice::WriteOnly));
        vecchio.write(kVecchio);
        return cartella;
    }

    static QByteArray Contenuto(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static inline const QByteArray kVecchio = "%PDF-1.4 il cedolino di marzo, stampato prima\n%%EOF\n";
    QTemporaryDir m_cartella;
    SKVTLimitiImpaginazione m_limiti;
};
} // namespace

// Stand-in helpers that fail each in its own way: the document is not written, the office reads
// what happened in words it can act on (the template is never blamed), the older PDF is kept as it
// was with nothing beside it, a process the helper started ends with it, and the next document,
// given to the program's own helper, is written: the failed helper was replaced.
TEST_F(TKVTImpaginazioneSeparataTest, AHelperThatLiesFloodsOrDiesCostsNothing)
{
    // A stand-in reads the head of the request: for a PDF, the file to write as its third word.
    const QByteArray richiesta = "read comando byte f; ";
    const QString dormiente = m_cartella.filePath(QStringLiteral("dormiente"));
    struct Caso
    {
        const char* nome;
        QByteArray corpo;
        bool pagine; // a print (the pages) rather than a PDF
        SKVTLimitiImpaginazione limiti;
        TKVTEsitoImpaginazione esito;
        QString motivo;
    };
    const SKVTLimitiImpaginazione normali{30000, 1024, 150000};
    const QString nonPrevisto = QStringLiteral("ha risposto in modo non previsto");
    const Caso casi[] = {
        {"says done and writes nothing", richiesta + "echo PAGINE 1; exec sleep 60", false, normali,
         TKVTEsitoImpaginazione::Guasto, QStringLiteral("ha scritto un file PDF incompleto")},
        {"says done and writes 19 bytes",
         richiesta + "printf '%%PDF-1.4\\n%%%%EOF\\n\\n\\n\\n\\n' > \"$f\"; echo PAGINE 1", false, normali,
         TKVTEsitoImpaginazione::Guasto, QStringLiteral("ha scritto un file PDF incompleto")},
        {"writes one page and says two",
         richiesta + "printf '%%PDF-1.4\\n1 0 obj << /Type /Page >> endobj\\n%%%%EOF\\n' > \"$f\"; echo PAGINE 2",
         false, normali, TKVTEsitoImpaginazione::Guasto, QStringLiteral("ha scritto un file PDF incompleto")},
        {"floods its output", richiesta + "exec cat /dev/zero", false, normali, TKVTEsitoImpaginazione::Guasto,
         QStringLiteral("ha scritto più dati del previsto")},
        {"floods after a page's head", richiesta + "echo 'PAGINE 1 100 96'; exec cat /dev/zero", true, normali,
         TKVTEsitoImpaginazione::Guasto, QStringLiteral("ha registrato le pagine in modo incompleto")},
        {"announces pages past its memory", richiesta + "echo 'PAGINE 1 99999999999 96'; exec cat /dev/zero", true,
         normali, TKVTEsitoImpaginazione::TroppoGrande, QStringLiteral("pagine oltre 1024 MB")},
        {"answers what it should not", richiesta + "echo BOH; exec sleep 60", false, normali,
         TKVTEsitoImpaginazione::Guasto, nonPrevisto},
        {"dies", richiesta + "kill -KILL $$", false, normali, TKVTEsitoImpaginazione::Guasto,
         QStringLiteral("si è chiuso per un errore")},
        {"starts a process and dies",
         richiesta + "sleep 300 & echo $! > " + QFile::encodeName(dormiente) + "; kill -SEGV $$", false, normali,
         TKVTEsitoImpaginazione::Guasto, QStringLiteral("si è chiuso per un errore")},
        {"ends without a word", richiesta + "exit 0", true, normali, TKVTEsitoImpaginazione::Guasto,
         QStringLiteral("si è chiuso senza rispondere")},
        // Busy on its own for longer than a document may take: the document is too large.
        {"works past its processor time",
         richiesta + "while :; do :; done",
         false,
         {300, 1024, 60000},
         TKVTEsitoImpaginazione::TroppoGrande,
         QStringLiteral("oltre un secondo di calcolo")},
        // Working past the clock, within its processor time: the computer did not give it the
        // time it needed.
        {"works past the clock",
         richiesta + "while :; do :; done",
         true,
         {60000, 1024, 1000},
         TKVTEsitoImpaginazione::Occupato,
         QStringLiteral("un secondo")},
        // Waiting, it uses no processor time and writes nothing: it is not the computer that is
        // busy, the helper is stuck.
        {"waits past the clock",
         richiesta + "exec sleep 60",
         true,
         {300, 1024, 1000},
         TKVTEsitoImpaginazione::Guasto,
         QStringLiteral("non risponde")},
        {"stops itself",
         richiesta + "kill -STOP $$",
         false,
         {300, 1024, 1000},
         TKVTEsitoImpaginazione::Guasto,
         QStringLiteral("non risponde")},
        {"takes too much memory",
         richiesta + "exec /usr/bin/python3 -c 'import time; b = bytearray(300 << 20); time.sleep(60)'",
         false,
         {30000, 100, 60000},
         TKVTEsitoImpaginazione::TroppoGrande,
         QStringLiteral("oltre 100 MB di memoria")},
    };
    const SKVTDocumentoStampa documento = Documento(40);
    int n = 0;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        QFile::remove(dormiente);
        KVTImpostaImpaginatore(Script(QStringLiteral("finto%1").arg(++n), c.corpo));
        KVTImpostaLimitiImpaginazione(c.limiti);
        const QString cartella = CartellaConVecchio(QStringLiteral("pdf%1").arg(n));
        const SKVTImpaginazione esito = c.pagine
                                            ? KVTImpaginaPagine(documento)
                                            : KVTImpaginaPdf(documento, cartella + QStringLiteral("/cedolino.pdf"));
        EXPECT_EQ(esito.Esito, c.esito);
        EXPECT_EQ(esito.Motivo, c.motivo);
        EXPECT_TRUE(esito.Fogli.Pagine.isEmpty());
        EXPECT_FALSE(esito.Messaggio().contains(QLatin1String("modello")));
        EXPECT_EQ(Contenuto(cartella + QStringLiteral("/cedolino.pdf")), kVecchio);
        EXPECT_EQ(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("cedolino.pdf")});
        if (QFile::exists(dormiente))
        {
            const qint64 pid = Contenuto(dormiente).trimmed().toLongLong();
            EXPECT_TRUE(QTest::qWaitFor([pid] { return KVTProcessoFinito(pid); }, 10000)) << "processo " << pid;
        }
    }
    EXPECT_EQ(n, static_cast<int>(std::size(casi)));

    // The program's own helper takes the next document: the old file is replaced by the whole one.
    KVTImpostaImpaginatore(QString());
    KVTImpostaLimitiImpaginazione(m_limiti);
    const QString cartella = CartellaConVecchio(QStringLiteral("vero"));
    const SKVTImpaginazione scritto = KVTImpaginaPdf(documento, cartella + QStringLiteral("/cedolino.pdf"));
    ASSERT_TRUE(scritto.Riuscita()) << scritto.Messaggio().toStdString();
    EXPECT_TRUE(KVTPdfIntero(cartella + QStringLiteral("/cedolino.pdf"), scritto.Pagine));
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("cedolino.pdf")});
}

// The office's words for each way a layout can end: what happened and what to do, the template
// never named.
TEST_F(TKVTImpaginazioneSeparataTest, EachOutcomeIsToldInWordsTheOfficeCanActOn)
{
    struct Caso
    {
        TKVTEsitoImpaginazione esito;
        const char* motivo;
        const char* messaggio;
    };
    const Caso casi[] = {
        {TKVTEsitoImpaginazione::Impaginato, "", ""},
        {TKVTEsitoImpaginazione::TroppoGrande, "oltre 30 secondi di calcolo",
         "ERRORE: il documento è troppo grande per essere impaginato (oltre 30 secondi di calcolo).\nStampare meno "
         "dati alla volta, per esempio un periodo più breve."},
        {TKVTEsitoImpaginazione::Occupato, "150 secondi",
         "ERRORE: il computer è troppo occupato: il documento non è stato impaginato entro 150 secondi.\nRiprovare fra "
         "qualche minuto."},
        {TKVTEsitoImpaginazione::Guasto, "si è chiuso per un errore",
         "ERRORE: il documento non è stato impaginato perché il programma di impaginazione si è chiuso per un "
         "errore.\nRiprovare; se l'errore si ripete, rivolgersi all'assistenza."},
        {TKVTEsitoImpaginazione::Guasto, "non risponde",
         "ERRORE: il documento non è stato impaginato perché il programma di impaginazione non risponde.\nRiprovare; "
         "se l'errore si ripete, rivolgersi all'assistenza."},
        {TKVTEsitoImpaginazione::FileNonScritto, "/dati/PDF/cedolino.pdf",
         "ERRORE: impossibile scrivere il file PDF /dati/PDF/cedolino.pdf"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.motivo);
        SKVTImpaginazione esito;
        esito.Esito = c.esito;
        esito.Motivo = QString::fromUtf8(c.motivo);
        EXPECT_EQ(esito.Messaggio(), QString::fromUtf8(c.messaggio));
    }

    // A missing helper.
    KVTImpostaImpaginatore(m_cartella.filePath(QStringLiteral("manca")));
    const SKVTImpaginazione esito = KVTImpaginaPdf(Documento(3), m_cartella.filePath(QStringLiteral("a.pdf")));
    EXPECT_EQ(esito.Esito, TKVTEsitoImpaginazione::Guasto);
    EXPECT_EQ(esito.Motivo,
              QStringLiteral("non è installato (manca il file %1)").arg(m_cartella.filePath(QStringLiteral("manca"))));
    // A folder where no file can be written.
    const SKVTImpaginazione cartella = KVTImpaginaPdf(Documento(3), QStringLiteral("/proc/nessuna/a.pdf"));
    EXPECT_EQ(cartella.Esito, TKVTEsitoImpaginazione::FileNonScritto);
    EXPECT_EQ(cartella.Messaggio(), QStringLiteral("ERRORE: impossibile scrivere il file PDF /proc/nessuna/a.pdf"));
}

// One helper lays out a whole run of documents, PDFs and prints alike, each bounded on its own: a
// document past its bound ends that helper, and the documents after it get a new one. The helper
// here is the program's own, started through a script that counts its starts.
TEST_F(TKVTImpaginazioneSeparataTest, OneHelperServesARunAndAFailedOneIsReplaced)
{
    const QString avvii = m_cartella.filePath(QStringLiteral("avvii"));
    KVTImpostaImpaginatore(
        Script(QStringLiteral("contato"), "echo avvio >> " + QFile::encodeName(avvii) + "; exec " +
                                              QFile::encodeName(QStringLiteral(KVT_PROGRAM_DIR "/gruv-impaginatore")) +
                                              " \"$@\""));
    const auto quanti = [&avvii] { return Contenuto(avvii).count("avvio"); };
    const SKVTDocumentoStampa breve = Documento(5);
    const SKVTDocumentoStampa lungo = Documento(150);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        if (i % 2 == 0)
        {
            const QString file = m_cartella.filePath(QStringLiteral("giro_%1.pdf").arg(i));
            const SKVTImpaginazione esito = KVTImpaginaPdf(i % 4 == 0 ? breve : lungo, file);
            ASSERT_TRUE(esito.Riuscita()) << esito.Messaggio().toStdString();
            EXPECT_TRUE(KVTPdfIntero(file, esito.Pagine));
        }
        else
        {
            const SKVTImpaginazione esito = KVTImpaginaPagine(lungo);
            ASSERT_TRUE(esito.Riuscita()) << esito.Messaggio().toStdString();
            EXPECT_EQ(esito.Fogli.Pagine.size(), esito.Pagine);
        }
    }
    EXPECT_EQ(quanti(), 1);

    // Ten milliseconds of processor time are not enough for 1,500 rows: that document is too
    // large, its helper ended; the next document gets a new one, and keeps it.
    KVTImpostaLimitiImpaginazione({10, m_limiti.MemoriaMB, m_limiti.MillisecondiOrologio});
    EXPECT_EQ(KVTImpaginaPagine(Documento(1500)).Esito, TKVTEsitoImpaginazione::TroppoGrande);
    KVTImpostaLimitiImpaginazione(m_limiti);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(KVTImpaginaPdf(breve, m_cartella.filePath(QStringLiteral("dopo_%1.pdf").arg(i))).Riuscita());
    EXPECT_EQ(quanti(), 2);
}

// The helper started before the first document (as the program starts it once it is up, and the
// print window when it opens) gets ready on its own and then waits for its input: the first
// document goes to it, and preparing it again while it runs starts no other.
TEST_F(TKVTImpaginazioneSeparataTest, APreparedHelperServesTheFirstDocument)
{
    const QString avvii = m_cartella.filePath(QStringLiteral("avvii"));
    KVTImpostaImpaginatore(
        Script(QStringLiteral("contato"), "echo $$ >> " + QFile::encodeName(avvii) + "; exec " +
                                              QFile::encodeName(QStringLiteral(KVT_PROGRAM_DIR "/gruv-impaginatore")) +
                                              " \"$@\""));
    KVTPreparaImpaginatore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Contenuto(avvii).isEmpty(); }, 30000));
    const qint64 pid = Contenuto(avvii).trimmed().toLongLong();
    // Ready, it waits for its input (asleep), not working.
    const auto addormentato = [pid]
    {
        QFile stato(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stato.open(QIODevice::ReadOnly))
            return false;
        const QByteArray testo = stato.readAll();
        return testo.mid(testo.lastIndexOf(')') + 2, 1) == "S";
    };
    EXPECT_TRUE(QTest::qWaitFor(addormentato, 30000));
    KVTPreparaImpaginatore();
    const QString file = m_cartella.filePath(QStringLiteral("primo.pdf"));
    const SKVTImpaginazione esito = KVTImpaginaPdf(Documento(5), file);
    ASSERT_TRUE(esito.Riuscita()) << esito.Messaggio().toStdString();
    EXPECT_TRUE(KVTPdfIntero(file, esito.Pagine));
    EXPECT_EQ(Contenuto(avvii).trimmed(), QByteArray::number(pid));
}

// A run of documents on one helper that is killed, crashes or stops between two of them, or is
// killed while it lays one out: a helper found ended when a document comes is replaced and the
// document printed by the new one; a document whose helper dies under it is sent once more, to a
// new helper; a stopped helper is told as one that does not answer ("non risponde", not a busy
// computer), ended, and the next document gets a new helper. No document of the run is lost but the
// one refused in words, and no helper is left behind. The helpers are the program's own, started
// through a script that keeps their numbers; the one named in `muore` dies as its first request
// comes.
TEST_F(TKVTImpaginazioneSeparataTest, AHelperKilledOrStoppedBetweenPrintsIsReplaced)
{
    const QString avvii = m_cartella.filePath(QStringLiteral("avvii"));
    const QString muore = m_cartella.filePath(QStringLiteral("muore"));
    KVTImpostaImpaginatore(Script(
        QStringLiteral("numerato"),
        "echo $$ >> " + QFile::encodeName(avvii) + "\n" + "if [ \"$(wc -l < " + QFile::encodeName(avvii) +
            ")\" = \"$(cat " + QFile::encodeName(muore) + " 2>/dev/null)\" ]; then read testa; kill -KILL $$; fi\n" +
            "exec " + QFile::encodeName(QStringLiteral(KVT_PROGRAM_DIR "/gruv-impaginatore")) + " \"$@\""));
    // The numbers of the helpers started, in order.
    const auto helper = [&avvii] { return Contenuto(avvii).trimmed().split('\n'); };
    // A stopped helper is found out at the clock's bound, shortened here.
    KVTImpostaLimitiImpaginazione({m_limiti.Millisecondi, m_limiti.MemoriaMB, 3000});
    const SKVTDocumentoStampa documento = Documento(20);
    struct Passo
    {
        const char* nome;
        int segnale;    // sent to the helper before the document; 0 none
        int muore;      // the helper of this start dies as its first request comes; 0 none
        QString motivo; // the document refused with this reason; empty when printed
        int avvii;      // helpers started so far
    };
    const QString nonRisponde = QStringLiteral("non risponde");
    const Passo passi[] = {
        {"the first document", 0, 0, QString(), 1},
        {"the next one, on the same helper", 0, 0, QString(), 1},
        {"after the helper was killed", SIGKILL, 0, QString(), 2},
        {"the next one, on the new helper", 0, 0, QString(), 2},
        {"after the helper crashed", SIGSEGV, 0, QString(), 3},
        {"when the helper dies under the document", SIGKILL, 4, QString(), 5},
        {"after the helper was stopped", SIGSTOP, 0, nonRisponde, 5},
        {"after a stopped helper", 0, 0, QString(), 6},
        {"a PDF after the helper was killed", SIGKILL, 0, QString(), 7},
    };
    for (const Passo& p : passi)
    {
        SCOPED_TRACE(p.nome);
        QFile::remove(muore);
        if (p.muore > 0)
        {
            QFile f(muore);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::number(p.muore) + '\n');
        }
        const QList<QByteArray> prima = helper();
        if (p.segnale != 0)
        {
            const qint64 pid = prima.last().toLongLong();
            ASSERT_EQ(::kill(static_cast<pid_t>(pid), p.segnale), 0);
            // Ended before the document comes, and the program not told yet: no window message
            // runs between the two, as in a run of prints.
            if (p.segnale != SIGSTOP)
            {
                const QDeadlineTimer limite(10000);
                while (!KVTProcessoFinito(pid) && !limite.hasExpired())
                    QThread::msleep(5);
                ASSERT_TRUE(KVTProcessoFinito(pid));
            }
        }
        const bool pdf = QByteArray(p.nome).startsWith("a PDF");
        const QString file = m_cartella.filePath(QStringLiteral("passo_%1.pdf").arg(prima.size()));
        const SKVTImpaginazione esito = pdf ? KVTImpaginaPdf(documento, file) : KVTImpaginaPagine(documento);
        if (p.motivo.isEmpty())
        {
            EXPECT_TRUE(esito.Riuscita()) << esito.Messaggio().toStdString();
            EXPECT_EQ(esito.Pagine, pdf ? KVTPaginePdfFile(file) : esito.Fogli.Pagine.size());
            EXPECT_GE(esito.Pagine, 1);
            if (pdf)
            {
                EXPECT_TRUE(KVTPdfIntero(file, esito.Pagine));
            }
        }
        else
        {
            EXPECT_EQ(esito.Esito, TKVTEsitoImpaginazione::Guasto);
            EXPECT_EQ(esito.Motivo, p.motivo);
            EXPECT_EQ(esito.Messaggio(),
                      QStringLiteral("ERRORE: il documento non è stato impaginato perché il programma di "
                                     "impaginazione non risponde.\nRiprovare; se l'errore si ripete, rivolgersi "
                                     "all'assistenza."));
        }
        EXPECT_EQ(helper().size(), p.avvii);
        // Every helper but the one serving is gone.
        const QList<QByteArray> tutti = helper();
        for (qsizetype i = 0; i + 1 < tutti.size(); ++i)
        {
            const qint64 pid = tutti.at(i).toLongLong();
            EXPECT_TRUE(QTest::qWaitFor([pid] { return KVTProcessoFinito(pid); }, 10000)) << "aiutante " << pid;
        }
    }
}

// A helper that stops or hangs with the document is told by its short bound without progress,
// not at the clock's backstop: even with no backstop at all the print ends ("non risponde"), and
// the document is not sent again. A helper that hangs and then ends without an answer has its
// document sent once more, to a new helper, within what is left of the print's one clock: the
// second hangs as long and is ended at the print's bound, which it cannot outlast, instead of
// getting a bound of its own and ending "senza rispondere". Told by the outcome and by the helpers
// started, each stand-in noting its start.
TEST_F(TKVTImpaginazioneSeparataTest, AStuckHelperIsToldByItsShortBoundAndARetryStaysWithinThePrintsBound)
{
    const QString avvii = m_cartella.filePath(QStringLiteral("avvii"));
    const auto quanti = [&avvii] { return Contenuto(avvii).count("avvio"); };
    const QByteArray inizio = "echo avvio >> " + QFile::encodeName(avvii) + "; read comando byte f; ";
    const QString nonRisponde = QStringLiteral("non risponde");
    struct Caso
    {
        const char* nome;
        QByteArray corpo;
        bool pagine;
        SKVTLimitiImpaginazione limiti;
        QString motivo;
        int avvii;
    };
    // The hang of the third case (4 s) is longer than what its first attempt leaves of the 7 s.
    const Caso casi[] = {
        {"stops itself, no backstop", inizio + "kill -STOP $$", true, {300, 1024, 0, 500}, nonRisponde, 1},
        {"hangs, no backstop", inizio + "exec sleep 600", false, {300, 1024, 0, 500}, nonRisponde, 1},
        {"hangs, then ends without an answer",
         inizio + "sleep 4; exit 0",
         false,
         {30000, 1024, 7000, 20000},
         nonRisponde,
         2},
    };
    const SKVTDocumentoStampa documento = Documento(20);
    int n = 0;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        QFile::remove(avvii);
        KVTImpostaImpaginatore(Script(QStringLiteral("fermo%1").arg(++n), c.corpo));
        KVTImpostaLimitiImpaginazione(c.limiti);
        const QString cartella = CartellaConVecchio(QStringLiteral("pdf_fermo%1").arg(n));
        const SKVTImpaginazione esito = c.pagine
                                            ? KVTImpaginaPagine(documento)
                                            : KVTImpaginaPdf(documento, cartella + QStringLiteral("/cedolino.pdf"));
        EXPECT_EQ(esito.Esito, TKVTEsitoImpaginazione::Guasto);
        EXPECT_EQ(esito.Motivo, c.motivo);
        EXPECT_EQ(quanti(), c.avvii);
        EXPECT_EQ(Contenuto(cartella + QStringLiteral("/cedolino.pdf")), kVecchio);
    }
    // The next document gets a new helper, the program's own, and is printed.
    KVTImpostaImpaginatore(QString());
    KVTImpostaLimitiImpaginazione(m_limiti);
    const SKVTImpaginazione stampato = KVTImpaginaPagine(documento);
    EXPECT_TRUE(stampato.Riuscita()) << stampato.Messaggio().toStdString();
}

namespace
{
/// The words of a PDF page with their boxes, in points ("pdftotext -bbox").
struct SKVTParola
{
    QString Testo;
    QRectF Riquadro;
};

QList<SKVTParola> Parole(const QString& pdf, int pagina)
{
    static const QRegularExpression parola(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<SKVTParola> parole;
    const QString testo = KVTPoppler(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(pagina),
                                      QStringLiteral("-l"), QString::number(pagina), pdf, QStringLiteral("-")});
    auto it = parola.globalMatch(testo);
    while (it.hasNext())
    {
        const QRegularExpressionMatch m = it.next();
        parole.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return parole;
}
} // namespace

// The pages a printer or a preview receives, laid out once by the helper and painted at the
// device's resolution, are the PDF's: as many, the same words on each, each word where the PDF
// has it and as large. A device's pixels place the printable area: 15 mm is 708.7 pixels at
// 1200 dpi and 354.3 at 600, so a page may sit 1/1200 of an inch (0.06 points) apart.
TEST_F(TKVTImpaginazioneSeparataTest, ThePagesOfAPrintAreThoseOfThePdf)
{
    const SKVTDocumentoStampa documento = Documento(150);
    const QString pdf = m_cartella.filePath(QStringLiteral("documento.pdf"));
    const SKVTImpaginazione scritto = KVTImpaginaPdf(documento, pdf);
    ASSERT_TRUE(scritto.Riuscita()) << scritto.Messaggio().toStdString();
    const SKVTImpaginazione pagine = KVTImpaginaPagine(documento);
    ASSERT_TRUE(pagine.Riuscita()) << pagine.Messaggio().toStdString();
    ASSERT_EQ(pagine.Fogli.Pagine.size(), scritto.Pagine);
    EXPECT_GE(scritto.Pagine, 3);

    for (const int risoluzione : {1200, 600})
    {
        SCOPED_TRACE(risoluzione);
        // Painted as a printer paints them.
        const QString stampato = m_cartella.filePath(QStringLiteral("stampato_%1.pdf").arg(risoluzione));
        {
            QPdfWriter stampante(stampato);
            stampante.setResolution(risoluzione);
            EXPECT_EQ(KVTDisegnaPagine(pagine.Fogli, &stampante), scritto.Pagine);
        }
        ASSERT_EQ(KVTPaginePdf(stampato), scritto.Pagine);
        for (int p = 1; p <= scritto.Pagine; ++p)
        {
            SCOPED_TRACE(p);
            const QList<SKVTParola> attese = Parole(pdf, p);
            const QList<SKVTParola> stampate = Parole(stampato, p);
            ASSERT_EQ(stampate.size(), attese.size());
            EXPECT_GT(attese.size(), 30);
            for (qsizetype i = 0; i < attese.size(); ++i)
            {
                const QRectF& a = attese.at(i).Riquadro;
                const QRectF& b = stampate.at(i).Riquadro;
                EXPECT_EQ(stampate.at(i).Testo, attese.at(i).Testo);
                const qreal scarto = std::max({std::abs(a.left() - b.left()), std::abs(a.top() - b.top()),
                                               std::abs(a.right() - b.right()), std::abs(a.bottom() - b.bottom())});
                EXPECT_LE(scarto, 0.1) << attese.at(i).Testo.toStdString();
            }
        }
        EXPECT_TRUE(KVTTestoPaginaPdf(stampato, 2).contains(QStringLiteral("Prospetto di prova – Rossi Maria")));
        EXPECT_TRUE(KVTTestoPaginaPdf(stampato, 1).contains(QStringLiteral("Pagina 1 di %1").arg(scritto.Pagine)));
        KVTPrimaPaginaPng(stampato,
                          KVTCartellaArtefatti() + QStringLiteral("impaginazione_stampa_%1dpi.png").arg(risoluzione));
    }
    KVTPrimaPaginaPng(pdf, KVTCartellaArtefatti() + QStringLiteral("impaginazione_pdf.png"));
}

// Eight prints at once of a legitimate document that takes its time, on a computer kept busy: the
// eight workstations' children, their helpers and two processes that only burn processor time all
// share one processor, so each layout waits for it far longer than it works. Each print counts
// the work of its own helper, and none is refused.
TEST_F(TKVTImpaginazioneSeparataTest, EightPrintsAtOnceOnABusyComputerAreNotRefused)
{
    cpu_set_t prima;
    ASSERT_EQ(sched_getaffinity(0, sizeof prima, &prima), 0);
    cpu_set_t uno;
    CPU_ZERO(&uno);
    CPU_SET(sched_getcpu(), &uno);
    ASSERT_EQ(sched_setaffinity(0, sizeof uno, &uno), 0);
    std::vector<std::unique_ptr<QProcess>> occupati;
    for (int i = 0; i < 2; ++i)
    {
        occupati.push_back(std::make_unique<QProcess>());
        occupati.back()->start(QStringLiteral("/bin/sh"),
                               {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
    }
    std::vector<std::unique_ptr<QProcess>> stampe;
    for (int i = 0; i < 8; ++i)
    {
        stampe.push_back(std::make_unique<QProcess>());
        // Five seconds of processor time each, within the program's clock backstop.
        stampe.back()->start(QStringLiteral(KVT_IMPAGINA_FIGLIO),
                             {m_cartella.filePath(QStringLiteral("stampa_%1.pdf").arg(i)), QStringLiteral("5000"),
                              QStringLiteral("150000")});
    }
    // The children took the one processor with them; the test goes back to all of them.
    ASSERT_EQ(sched_setaffinity(0, sizeof prima, &prima), 0);
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        QProcess& p = *stampe.at(static_cast<size_t>(i));
        ASSERT_TRUE(p.waitForFinished(600000));
        const QString riga = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        EXPECT_TRUE(
            riga.startsWith(QStringLiteral("ESITO %1 ").arg(static_cast<int>(TKVTEsitoImpaginazione::Impaginato))))
            << riga.toStdString();
        const int pagine = riga.section(u' ', 2, 2).toInt();
        EXPECT_GE(pagine, 2);
        EXPECT_TRUE(KVTPdfIntero(m_cartella.filePath(QStringLiteral("stampa_%1.pdf").arg(i)), pagine));
    }
    for (auto& p : occupati)
    {
        p->kill();
        p->waitForFinished(30000);
    }
}
