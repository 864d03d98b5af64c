#include "u_KVTFiglioLimitato.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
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

/// The fields of /proc/<pid>/stat from the third (the state) on: the program's name before them,
/// in brackets, may hold blanks. Empty when there is no such process.
QList<QByteArray> CampiStato(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stato = f.readAll();
    const qsizetype parentesi = stato.lastIndexOf(')');
    if (parentesi < 0)
        return {};
    return stato.mid(parentesi + 2).split(' ');
}

/// The processor time a process has used, its own (user and system), in milliseconds, and whether
/// it is waiting for a processor or running on one now (state "R"); nothing when there is no such
/// process.
struct SStatoProcesso
{
    qint64 ProcessoreMs = 0;
    bool InEsecuzione = false;
};

SStatoProcesso StatoProcesso(qint64 pid)
{
    // User time is the 14th field, system time the 15th, in clock ticks; the state the 3rd.
    const QList<QByteArray> campi = CampiStato(pid);
    if (campi.size() < 13)
        return {};
    const qint64 scatti = campi.at(11).toLongLong() + campi.at(12).toLongLong();
    return {scatti * 1000 / sysconf(_SC_CLK_TCK), campi.at(0) == "R"};
}

/// True when a process, running or ended and not yet collected, belongs to the process group.
bool GruppoConProcessi(qint64 gruppo)
{
    const QStringList voci = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& voce : voci)
    {
        bool numero = false;
        const qint64 pid = voce.toLongLong(&numero);
        // The fifth field, the third read: the process group.
        if (numero && CampiStato(pid).value(2).toLongLong() == gruppo)
            return true;
    }
    return false;
}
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
    const pid_t genitore = ::getpid();
    m_processo->setChildProcessModifier(
        [spazio, genitore]
        {
            // A group of its own: ending the group ends whatever the helper started too.
            setpgid(0, 0);
            if (spazio != RLIM_INFINITY)
            {
                const rlimit limite{spazio, spazio};
                setrlimit(RLIMIT_AS, &limite);
            }
            // The helper does not outlive the program; a program that died before the signal was
            // asked for has left the helper to another parent already: it ends at once.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != genitore)
                _exit(127);
        });
    m_processo->start();
    if (!m_processo->waitForStarted(30000))
    {
        m_errore = m_processo->errorString();
        m_processo.reset();
        return false;
    }
    m_gruppo = m_processo->processId();
    m_avvioGruppo = AvvioProcesso(m_gruppo);
    return true;
}

bool TKVTFiglioLimitato::Attivo() const
{
    return m_processo && m_processo->state() == QProcess::Running;
}

bool TKVTFiglioLimitato::Vivo()
{
    if (!Attivo())
        return false;
    // An end nobody has waited for is learnt now (the helper is collected): no wait, no output lost
    // (what it wrote stays to be read).
    m_processo->waitForFinished(0);
    return Attivo();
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
    // The last moment the helper was seen working (processor time spent, output written).
    qint64 progresso = 0;
    qint64 usato = processore;
    qint64 lettiPrima = 0;
    for (;;)
    {
        const bool vivo = m_processo->state() != QProcess::NotRunning;
        if (vivo)
            m_processo->waitForReadyRead(kAttesaMs);
        Leggi(letti);
        if (letti + m_erroriLetti != lettiPrima)
        {
            lettiPrima = letti + m_erroriLetti;
            progresso = orologio.elapsed();
        }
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
        // when the clock passed its bound too. Waiting for a processor is not being stuck.
        const SStatoProcesso stato = StatoProcesso(pid);
        if (stato.ProcessoreMs != usato || stato.InEsecuzione)
        {
            usato = stato.ProcessoreMs;
            progresso = controllato;
        }
        if (limiti.ProcessoreMs > 0 && usato - processore > limiti.ProcessoreMs)
            return Fine(TKVTFineFiglio::Processore);
        // Nothing done for the short while: stopped or hung, whatever the clock still allows.
        if (limiti.FermoMs > 0 && controllato - progresso >= limiti.FermoMs)
            return Fine(TKVTFineFiglio::Fermo);
        // Past the clock: a helper that worked lately waited for a busy computer; one that did
        // nothing for the last quarter of the time allowed is stopped or hung.
        if (limiti.OrologioMs > 0 && controllato > limiti.OrologioMs)
            return Fine(controllato - progresso >= limiti.OrologioMs / 4 ? TKVTFineFiglio::Fermo
                                                                         : TKVTFineFiglio::Orologio);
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
    // The group first, while its number is the helper's: a process the helper started ends even
    // when the helper has already ended. The number is the helper's while the helper is not yet
    // collected (the same process by its start time), or while any process of the group runs,
    // which keeps the number from going to another process; otherwise it may be another
    // program's group by now.
    if (m_gruppo > 0)
    {
        const bool capo = m_processo->state() != QProcess::NotRunning && m_avvioGruppo > 0 &&
                          AvvioProcesso(m_gruppo) == m_avvioGruppo;
        if (capo || GruppoConProcessi(m_gruppo))
            ::kill(-static_cast<pid_t>(m_gruppo), SIGKILL);
    }
    if (m_processo->state() != QProcess::NotRunning)
    {
        m_processo->kill();
        m_processo->waitForFinished(30000);
    }
    m_processo.reset();
    m_gruppo = 0;
    m_avvioGruppo = 0;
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
    return StatoProcesso(pid).ProcessoreMs;
}

qint64 TKVTFiglioLimitato::AvvioProcesso(qint64 pid)
{
    // The 22nd field.
    return CampiStato(pid).value(19).toLongLong();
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

namespace
{
/// Waits until what was written to the file or folder is on the disk; false when it cannot. A file
/// system that does not sync (fsync answers EINVAL or ENOTSUP: it has nothing to wait for) is taken
/// as synced: what was written is as far as that file system ever takes it.
bool SuDisco(const QByteArray& percorso, int modo)
{
    // Without waiting at the opening of a file that is no regular file (nothing to sync there).
    const int fd = ::open(percorso.constData(), modo | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool fatto = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    ::close(fd);
    return fatto;
}
} // namespace

bool KVTSostituisciFile(const QString& nuovo, const QString& file)
{
    const QByteArray da = QFile::encodeName(nuovo);
    const QByteArray a = QFile::encodeName(file);
    // The new contents on the disk before the name points at them: otherwise, after a power loss,
    // the name could point at a file the disk never received. A failed sync (the disk's error)
    // keeps both files.
    if (!SuDisco(da, O_RDONLY))
        return false;
    // rename() puts the new file in the old one's place in one step; removing the old file first
    // would lose both if the rename then failed.
    if (::rename(da.constData(), a.constData()) != 0)
        return false;
    // The rename itself lives in the folder: on the disk once the folder is. A folder that cannot
    // be synced (a file system that does not sync folders) still holds the new file whole.
    SuDisco(QFile::encodeName(QFileInfo(file).absolutePath()), O_RDONLY | O_DIRECTORY);
    return true;
}
