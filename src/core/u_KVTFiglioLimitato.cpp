#include "u_KVTFiglioLimitato.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
/// The error output kept, and the most a helper may write there in one work.
constexpr qsizetype kErroriTenuti = 64 * 1024;
constexpr qint64 kErroriMassimi = 16 * 1024 * 1024;
/// How often the bounds are read from the system while the helper works.
constexpr qint64 kControlloMs = 50;
/// How long a read waits for output before the bounds are looked at again.
constexpr int kAttesaMs = 20;
} // namespace

TKVTFiglioLimitato::TKVTFiglioLimitato() = default;

TKVTFiglioLimitato::~TKVTFiglioLimitato()
{
    Termina();
}

bool TKVTFiglioLimitato::Avvia(const QString& programma, const QStringList& argomenti,
                               const QProcessEnvironment& ambiente, qint64 spazioMB)
{
    Termina();
    m_uscita.clear();
    m_errori.clear();
    m_errore.clear();
    m_codice = 0;
    m_processo = std::make_unique<QProcess>();
    m_processo->setProgram(programma);
    m_processo->setArguments(argomenti);
    if (!ambiente.isEmpty())
        m_processo->setProcessEnvironment(ambiente);
    const rlim_t spazio = spazioMB > 0 ? static_cast<rlim_t>(spazioMB) * 1024 * 1024 : RLIM_INFINITY;
    m_processo->setChildProcessModifier(
        [spazio]
        {
            // A group of its own: ending the group ends whatever the helper started too.
            setpgid(0, 0);
            if (spazio != RLIM_INFINITY)
            {
                const rlimit limite{spazio, spazio};
                setrlimit(RLIMIT_AS, &limite);
            }
            // The helper does not outlive the program.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
    m_processo->start();
    if (!m_processo->waitForStarted(30000))
    {
        m_errore = m_processo->errorString();
        m_processo.reset();
        return false;
    }
    m_gruppo = m_processo->processId();
    return true;
}

bool TKVTFiglioLimitato::Attivo() const
{
    return m_processo && m_processo->state() == QProcess::Running;
}

qint64 TKVTFiglioLimitato::Pid() const
{
    return Attivo() ? m_processo->processId() : 0;
}

void TKVTFiglioLimitato::Scrivi(const QByteArray& dati)
{
    if (m_processo)
        m_processo->write(dati);
}

void TKVTFiglioLimitato::ChiudiIngresso()
{
    if (m_processo)
        m_processo->closeWriteChannel();
}

void TKVTFiglioLimitato::Leggi(qint64& letti)
{
    const QByteArray uscita = m_processo->readAllStandardOutput();
    letti += uscita.size();
    m_uscita += uscita;
    const QByteArray errori = m_processo->readAllStandardError();
    m_erroriLetti += errori.size();
    m_errori += errori;
    if (m_errori.size() > kErroriTenuti)
        m_errori = m_errori.right(kErroriTenuti);
}

TKVTFineFiglio TKVTFiglioLimitato::Fine(TKVTFineFiglio fine)
{
    if (fine == TKVTFineFiglio::Uscito || fine == TKVTFineFiglio::Caduto)
        m_codice = m_processo->exitCode();
    Termina();
    return fine;
}

TKVTFineFiglio TKVTFiglioLimitato::Attendi(const SKVTLimitiFiglio& limiti,
                                           const std::function<bool(QByteArray&)>& risposta,
                                           const std::function<bool()>& continua)
{
    if (!m_processo)
        return TKVTFineFiglio::NonAvviato;
    const qint64 pid = m_processo->processId();
    const qint64 processore = ProcessoreMs(pid);
    const qint64 memoria = ResidenteMB(pid);
    QElapsedTimer orologio;
    orologio.start();
    qint64 controllato = 0;
    qint64 letti = 0;
    m_erroriLetti = 0;
    for (;;)
    {
        const bool vivo = m_processo->state() != QProcess::NotRunning;
        if (vivo)
            m_processo->waitForReadyRead(kAttesaMs);
        Leggi(letti);
        if ((limiti.UscitaByte > 0 && letti > limiti.UscitaByte) || m_erroriLetti > kErroriMassimi)
            return Fine(TKVTFineFiglio::UscitaEccessiva);
        if (risposta && risposta(m_uscita))
            return TKVTFineFiglio::Risposta;
        if (!vivo || m_processo->state() == QProcess::NotRunning)
        {
            // What it wrote before it ended is read whole: it was in the pipe.
            Leggi(letti);
            if (risposta && risposta(m_uscita))
            {
                Fine(TKVTFineFiglio::Uscito);
                return TKVTFineFiglio::Risposta;
            }
            return Fine(m_processo->exitStatus() == QProcess::CrashExit ? TKVTFineFiglio::Caduto
                                                                        : TKVTFineFiglio::Uscito);
        }
        if (orologio.elapsed() - controllato < kControlloMs)
            continue;
        controllato = orologio.elapsed();
        // The work's own cost first: a helper past its processor time is stopped for that, even
        // when the clock passed its bound too.
        if (limiti.ProcessoreMs > 0 && ProcessoreMs(pid) - processore > limiti.ProcessoreMs)
            return Fine(TKVTFineFiglio::Processore);
        if (limiti.OrologioMs > 0 && orologio.elapsed() > limiti.OrologioMs)
            return Fine(TKVTFineFiglio::Orologio);
        if (limiti.MemoriaMB > 0 && ResidenteMB(pid) - memoria > limiti.MemoriaMB)
            return Fine(TKVTFineFiglio::Memoria);
        if (continua && !continua())
            return Fine(TKVTFineFiglio::Annullato);
    }
}

void TKVTFiglioLimitato::Termina()
{
    if (!m_processo)
        return;
    // The group first: a process the helper started ends even when the helper has already ended
    // (the group lives on while any of it does).
    if (m_gruppo > 0)
        ::kill(-static_cast<pid_t>(m_gruppo), SIGKILL);
    if (m_processo->state() != QProcess::NotRunning)
    {
        m_processo->kill();
        m_processo->waitForFinished(30000);
    }
    m_processo.reset();
    m_gruppo = 0;
}

qint64 TKVTFiglioLimitato::ResidenteMB(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campi = f.readAll().split(' ');
    if (campi.size() < 2)
        return 0;
    return campi.at(1).toLongLong() * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

qint64 TKVTFiglioLimitato::ProcessoreMs(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The program's name, in brackets, may hold blanks: the fields are counted after it, from the
    // third (the state); user time is the 14th, system time the 15th, in clock ticks.
    const QByteArray stato = f.readAll();
    const qsizetype parentesi = stato.lastIndexOf(')');
    if (parentesi < 0)
        return 0;
    const QList<QByteArray> campi = stato.mid(parentesi + 2).split(' ');
    if (campi.size() < 13)
        return 0;
    const qint64 scatti = campi.at(11).toLongLong() + campi.at(12).toLongLong();
    return scatti * 1000 / sysconf(_SC_CLK_TCK);
}

bool KVTFileIntero(const QString& file, const QByteArray& inizio, const QByteArray& fine)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    if (f.read(inizio.size()) != inizio)
        return false;
    if (fine.isEmpty())
        return true;
    const qint64 coda = std::min<qint64>(f.size(), fine.size() + 1024);
    if (f.size() < inizio.size() + fine.size() || !f.seek(f.size() - coda))
        return false;
    return f.read(coda).trimmed().endsWith(fine);
}

int KVTPaginePdfFile(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray dati = f.readAll();
    const auto bianco = [](char c)
    { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; };
    // A name ends at a blank or a delimiter: "/Pages" is the tree, not a page.
    const auto fineNome = [&bianco](char c)
    { return bianco(c) || c == '/' || c == '<' || c == '>' || c == '[' || c == ']' || c == '(' || c == ')'; };
    int pagine = 0;
    for (qsizetype i = dati.indexOf("/Type"); i >= 0; i = dati.indexOf("/Type", i + 5))
    {
        qsizetype j = i + 5;
        while (j < dati.size() && bianco(dati.at(j)))
            ++j;
        if (dati.mid(j, 5) == "/Page" && (j + 5 >= dati.size() || fineNome(dati.at(j + 5))))
            ++pagine;
    }
    return pagine;
}

bool KVTPdfIntero(const QString& file, int pagine)
{
    return pagine > 0 && KVTFileIntero(file, QByteArrayLiteral("%PDF-"), QByteArrayLiteral("%%EOF")) &&
           KVTPaginePdfFile(file) == pagine;
}

bool KVTSostituisciFile(const QString& nuovo, const QString& file)
{
    // rename() puts the new file in the old one's place in one step; removing the old file first
    // would lose both if the rename then failed.
    return ::rename(QFile::encodeName(nuovo).constData(), QFile::encodeName(file).constData()) == 0;
}
