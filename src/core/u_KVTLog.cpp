#include "u_KVTLog.h"

#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const QString kInserimento = QStringLiteral("INSERT INTO tb_Log (Data, Utente, Sorgente, Descrizione, Livello) "
                                            "VALUES (?, ?, ?, ?, ?)");

/// A row of the log, kept while the database was busy or on its way to the file log.
struct SRigaInSospeso
{
    QDateTime Momento;
    QString Utente;
    QString Sorgente;
    QString Descrizione;
    int Livello = 0;
};

std::mutex g_sospese;
QList<SRigaInSospeso> g_righeInSospeso;
std::atomic<int> g_numeroInSospeso{0};
std::atomic<bool> g_ritentoPianificato{false};

/// What became of a row tried without waiting for the database.
enum class TEsitoRiga
{
    Scritta,
    Occupato,  // busy (or unreachable): the row may be written later
    Rifiutata, // refused for itself: waiting would not help
};

/// Writes the row as the database is found, waiting for it as any statement does. Inside a unit of
/// work a refused row is undone alone: the caller's work goes on and commits as if the line had
/// never been tried.
TEsitoRiga Scrivi(const SRigaInSospeso& r)
{
    try
    {
        TKVTPuntoRipristino punto;
        TKVTDatabase db;
        if (!db.Query(kInserimento, 2, {r.Momento, r.Utente, r.Sorgente, r.Descrizione, r.Livello}))
            return TEsitoRiga::Occupato;
        punto.Rilascia();
        return TEsitoRiga::Scritta;
    }
    catch (const EKVTDatabase& e)
    {
        return e.Occupato() ? TEsitoRiga::Occupato : TEsitoRiga::Rifiutata;
    }
}

TEsitoRiga ScriviSenzaAttesa(const SRigaInSospeso& r)
{
    try
    {
        TKVTDatabase db;
        return db.ScriviSenzaAttesa(kInserimento, {r.Momento, r.Utente, r.Sorgente, r.Descrizione, r.Livello})
                   ? TEsitoRiga::Scritta
                   : TEsitoRiga::Occupato;
    }
    catch (const EKVTDatabase&)
    {
        return TEsitoRiga::Rifiutata;
    }
}

std::mutex g_file;
/// Why the file log last refused rows, in a few Italian words; empty while it takes them.
QString g_motivoFile;

/// The lines of the rows as the file log holds them: the moment, the user, the source, the level and
/// the text, separated by tabs, the text on one line; UTF-8, CR LF.
QByteArray RigheFile(const QList<SRigaInSospeso>& righe)
{
    QByteArray dati;
    for (const SRigaInSospeso& r : righe)
    {
        QString testo = r.Descrizione;
        testo.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        testo.replace(u'\r', u' ');
        testo.replace(u'\n', u' ');
        dati += (r.Momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\t' + r.Utente + u'\t' + r.Sorgente +
                 u'\t' + QString::number(r.Livello) + u'\t' + testo)
                    .toUtf8() +
                "\r\n";
    }
    return dati;
}

/// Why a file could not be written, from the system's error number, in words for the office.
QString MotivoErrore(int errore)
{
    switch (errore)
    {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("il disco è pieno");
    case EROFS:
        return QStringLiteral("il disco è in sola lettura");
    case EACCES:
    case EPERM:
        return QStringLiteral("la scrittura non è permessa");
    case ENOTDIR:
        return QStringLiteral("Log non è una cartella");
    default:
        return QString::fromLocal8Bit(std::strerror(errore));
    }
}

/// Why the file log cannot be had: the folder Log of the program folder is not a folder, or cannot
/// be made.
QString MotivoCartella()
{
    const QString cartella = CartellaApplicazione() + QStringLiteral("Log");
    if (QFileInfo::exists(cartella) && !QFileInfo(cartella).isDir())
        return QStringLiteral("%1 non è una cartella").arg(QDir::toNativeSeparators(cartella));
    return QStringLiteral("la cartella %1 non può essere creata").arg(QDir::toNativeSeparators(cartella));
}

/// Appends the rows to the program's file log (KVTFileLogSistema), one line each (RigheFile). True
/// when all of them were written; otherwise why is kept (g_motivoFile).
bool SalvaSuFile(const QList<SRigaInSospeso>& righe)
{
    if (righe.isEmpty())
        return true;
    const QString percorso = KVTFileLogSistema();
    const std::lock_guard<std::mutex> blocco(g_file);
    if (percorso.isEmpty())
    {
        g_motivoFile = MotivoCartella();
        return false;
    }
    const QByteArray dati = RigheFile(righe);
    const int fd =
        ::open(QFile::encodeName(percorso).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    int errore = fd < 0 ? errno : 0;
    for (qsizetype scritti = 0; fd >= 0 && errore == 0 && scritti < dati.size();)
    {
        const ssize_t n = ::write(fd, dati.constData() + scritti, static_cast<size_t>(dati.size() - scritti));
        if (n > 0)
            scritti += n;
        else if (n == 0 || errno != EINTR)
            errore = n == 0 ? EIO : errno;
    }
    if (fd >= 0)
    {
        // Readable by its owner only; a log that stands on something else (a device) is left as it is.
        struct stat stato;
        if (::fstat(fd, &stato) == 0 && S_ISREG(stato.st_mode))
            ::fchmod(fd, S_IRUSR | S_IWUSR);
        if (::close(fd) != 0 && errore == 0)
            errore = errno;
    }
    if (errore != 0)
    {
        g_motivoFile = MotivoErrore(errore);
        return false;
    }
    g_motivoFile.clear();
    return true;
}

/// A retry in a second on the program's main thread, while rows are kept.
void PianificaRitento()
{
    QCoreApplication* applicazione = QCoreApplication::instance();
    if (!applicazione || QThread::currentThread() != applicazione->thread() || g_ritentoPianificato.exchange(true))
        return;
    QTimer::singleShot(1000, applicazione,
                       []
                       {
                           g_ritentoPianificato = false;
                           if (!KVTScriviLogInSospeso())
                               PianificaRitento();
                       });
}

void Sospendi(SRigaInSospeso riga)
{
    {
        const std::lock_guard<std::mutex> blocco(g_sospese);
        g_righeInSospeso.append(std::move(riga));
        g_numeroInSospeso = static_cast<int>(g_righeInSospeso.size());
    }
    PianificaRitento();
}

/// A row the database refused for itself: to the file log, or kept when that fails too (tried
/// again with the rows kept, and told at the end of the program when nothing takes it).
void Archivia(const SRigaInSospeso& riga)
{
    if (!SalvaSuFile({riga}))
        Sospendi(riga);
}
} // namespace

QString KVTFileLogSistema()
{
    const QString cartella = CartellaLog();
    return cartella.isEmpty() ? QString() : cartella + QStringLiteral("LogSistema.txt");
}

bool KVTScriviLogInSospeso(bool chiusura)
{
    if (g_numeroInSospeso.load() == 0)
        return true;
    // Inside a unit of work the rows would share its fate; a command that has waited in vain does
    // not wait again.
    if (TKVTTransazione::Attiva() || TKVTAttesaComando::Scaduta())
        return false;
    QList<SRigaInSospeso> righe;
    {
        const std::lock_guard<std::mutex> blocco(g_sospese);
        righe.swap(g_righeInSospeso);
        g_numeroInSospeso = 0;
    }
    // A row the database refuses for itself goes to the file log; the first busy one stops the
    // writing (the rows keep their order), and at the close it and the rest go to the file log.
    QList<SRigaInSospeso> rifiutate;
    qsizetype provate = 0;
    for (; provate < righe.size(); ++provate)
    {
        const SRigaInSospeso& r = righe.at(provate);
        const TEsitoRiga esito = ScriviSenzaAttesa(r);
        if (esito == TEsitoRiga::Occupato)
            break;
        if (esito == TEsitoRiga::Rifiutata)
            rifiutate.append(r);
    }
    QList<SRigaInSospeso> rimaste = righe.mid(provate);
    if (chiusura)
    {
        rifiutate += rimaste;
        rimaste.clear();
    }
    // A row the file log does not take either is kept.
    if (!SalvaSuFile(rifiutate))
        rimaste = rifiutate + rimaste;
    if (rimaste.isEmpty())
        return true;
    // What is left goes back in front of any row kept meanwhile.
    const std::lock_guard<std::mutex> blocco(g_sospese);
    g_righeInSospeso = rimaste + g_righeInSospeso;
    g_numeroInSospeso = static_cast<int>(g_righeInSospeso.size());
    return false;
}

namespace
{
/// What becomes of a row once tried: written (true); kept when the database was busy (true: it is
/// written once the database is free); refused for itself, to the file log with the work it belongs
/// to, once its unit of work has committed (a unit rolled back takes its rows with it) (false).
bool Tratta(TEsitoRiga esito, const SRigaInSospeso& riga)
{
    switch (esito)
    {
    case TEsitoRiga::Scritta:
        return true;
    case TEsitoRiga::Occupato:
        Sospendi(riga);
        return true;
    case TEsitoRiga::Rifiutata:
        break;
    }
    TKVTTransazione::AlCommit([riga] { Archivia(riga); });
    return false;
}

/// The row of KVTScriviLog as the database is found when it is written.
bool Registra(const SRigaInSospeso& riga)
{
    if (!TKVTTransazione::Attiva())
    {
        // A command that waited in vain for another workstation does not wait for the database
        // to log its refusal: a row the database does not take at once is kept for later.
        if (TKVTAttesaComando::Scaduta())
            return Tratta(ScriviSenzaAttesa(riga), riga);
        // Rows kept earlier come first, and a row comes after them.
        if (!KVTScriviLogInSospeso())
        {
            Sospendi(riga);
            return true;
        }
    }
    return Tratta(Scrivi(riga), riga);
}
} // namespace

QString SKVTLogNonScritto::Messaggio() const
{
    if (Righe <= 0)
        return QString();
    const bool una = Righe == 1;
    return QStringLiteral("ATTENZIONE: ") +
           (una ? QStringLiteral("1 riga del registro delle operazioni non è stata scritta")
                : QStringLiteral("%1 righe del registro delle operazioni non sono state scritte").arg(Righe)) +
           QStringLiteral(": il database non ") +
           (una ? QStringLiteral("l'ha accettata") : QStringLiteral("le ha accettate")) +
           QStringLiteral(" e il file ") + QDir::toNativeSeparators(File) +
           QStringLiteral(" non può essere scritto (") + Motivo + QStringLiteral(").\r\n\r\n") +
           (una ? QStringLiteral("La riga è riportata") : QStringLiteral("Le righe sono riportate")) +
           QStringLiteral(" sull'uscita degli errori del programma (standard error).");
}

SKVTLogNonScritto KVTChiudiLog()
{
    SKVTLogNonScritto esito;
    if (KVTScriviLogInSospeso(true))
        return esito;
    QList<SRigaInSospeso> righe;
    {
        const std::lock_guard<std::mutex> blocco(g_sospese);
        righe.swap(g_righeInSospeso);
        g_numeroInSospeso = 0;
    }
    if (righe.isEmpty())
        return esito;
    esito.Righe = static_cast<int>(righe.size());
    esito.File = CartellaApplicazione() + QStringLiteral("Log/LogSistema.txt");
    {
        const std::lock_guard<std::mutex> blocco(g_file);
        esito.Motivo = g_motivoFile;
    }
    const QByteArray testo =
        (QStringLiteral("gruv: ") + esito.Messaggio().replace(QStringLiteral("\r\n\r\n"), QStringLiteral(" ")) +
         QStringLiteral("\n"))
            .toUtf8() +
        RigheFile(righe);
    std::fwrite(testo.constData(), 1, static_cast<size_t>(testo.size()), stderr);
    std::fflush(stderr);
    return esito;
}

bool KVTScriviLog(const QString& sorgente, const QString& descrizione, int livello)
{
    if (livello <= 0)
        return false;
    const SRigaInSospeso riga{QDateTime::currentDateTime(), UtenteCorrente.Utente, sorgente, descrizione, livello};
    if (TKVTTransazione::Compromessa())
    {
        // The unit will be rolled back: the row waits for its end, so that the failure that
        // spoiled it stays in the log.
        TKVTTransazione::AlTermine([riga] { Registra(riga); });
        return true;
    }
    return Registra(riga);
}

SKVTLog KVTRigaLog(const TKVTDatabase& db)
{
    SKVTLog riga = InizializzaLog();
    riga.ID = db.FieldByName(QStringLiteral("ID_Log")).AsInteger();
    riga.Data = db.FieldByName(QStringLiteral("Data")).AsDateTime();
    riga.Utente = db.FieldByName(QStringLiteral("Utente")).AsString();
    riga.Sorgente = db.FieldByName(QStringLiteral("Sorgente")).AsString();
    riga.Descrizione = db.FieldByName(QStringLiteral("Descrizione")).AsString();
    riga.Livello = db.FieldByName(QStringLiteral("Livello")).AsInteger();
    return riga;
}

std::optional<SKVTLog> KVTUltimaRigaLog(const QStringList& descrizioni)
{
    if (descrizioni.isEmpty())
        return std::nullopt;
    try
    {
        TKVTDatabase db;
        if (!db.Apri(QStringLiteral("SELECT ID_Log, Data, Utente, Sorgente, Descrizione, Livello FROM tb_Log WHERE "
                                    "Descrizione IN (") +
                         QStringList(descrizioni.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                         QStringLiteral(") ORDER BY ID_Log DESC") + TKVTDialetto::Limite(1),
                     QVariantList(descrizioni.cbegin(), descrizioni.cend())) ||
            db.RecordCount() == 0)
            return std::nullopt;
        db.First();
        return KVTRigaLog(db);
    }
    catch (const EKVTDatabase&)
    {
        return std::nullopt;
    }
}

int KVTLivelloTipologiaLog(TKVTTipologiaLog tipologia)
{
    switch (tipologia)
    {
    case TKVTTipologiaLog::SoloErrori:
        return 99;
    case TKVTTipologiaLog::AzioniUtenti:
        return 1;
    case TKVTTipologiaLog::ElaborazioniMassive:
        return 2;
    case TKVTTipologiaLog::Qualsiasi:
        break;
    }
    return -1;
}
