/*
 * Reads an Access file in a separate, bounded helper process and loads the SQLite copy that
 * process writes. The same file also holds the helper's own main. Leggi checks the source file and
 * the helper, then creates a locked temporary copy file in the program's Temp folder. It starts
 * the helper through TKVTFiglioLimitato, with time and memory limits scaled to the file size, and
 * parses the helper's TABELLA/ERRORE/FINE lines to drive Avanzamento. It turns each way the helper
 * ended into a message, and opens the copy only after a clean exit with FINE. RimuoviAvanzi uses
 * the shared lock Leggi holds to tell live copies from leftovers.
 */
#include "u_KVTLetturaSeparata.h"

#include "u_KVTDatabase.h"
#include "u_KVTFiglioLimitato.h"
#include "u_KVTIni.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>
#include <new>
#include <sys/file.h>
#include <unistd.h>

namespace
{
// Set by ImpostaEseguibile and shared by every TKVTLetturaSeparata in the process; empty means
// Eseguibile searches the folders.
QString g_eseguibile;

/// Exit codes of the helper.
constexpr int kUscitaIlleggibile = 2;
// The same code MemoriaEsaurita exits with; Leggi reads it as memory exhausted rather than an
// ordinary failure.
constexpr int kUscitaMemoria = 3;
constexpr int kUscitaErrore = 4;

/// Address space the helper may map beyond its resident limit (libraries, buffers reserved but
/// not used): past it an allocation fails, a last guard behind the resident limit.
constexpr qint64 kSpazioOltreMB = 1024;
/// What the helper may say in one reading: a line for each table and one at the end.
constexpr qint64 kUscitaMassima = 4 * 1024 * 1024;

/// A text on one line of the helper's protocol.
QByteArray Riga(const QString& testo)
{
    QString t = testo;
    // A table name or cause holding a line break would otherwise split into several protocol
    // lines, each parsed by the parent on its own.
    t.replace(u'\n', u' ').replace(u'\r', u' ');
    return t.toUtf8();
}

void Scrivi(const QByteArray& riga)
{
    std::fwrite(riga.constData(), 1, static_cast<size_t>(riga.size()), stdout);
    std::fputc('\n', stdout);
    // Flushed per line so the parent sees each table as it starts, not when the buffer fills or
    // the helper ends.
    std::fflush(stdout);
}

void MemoriaEsaurita()
{
    // Runs when memory is already exhausted, so it uses a static buffer and write(2), allocating
    // nothing; _exit skips destructors and atexit handlers. The write result is ignored.
    static const char messaggio[] = "ERRORE memoria esaurita\n";
    [[maybe_unused]] const ssize_t scritti = ::write(STDOUT_FILENO, messaggio, sizeof messaggio - 1);
    _exit(kUscitaMemoria);
}
} // namespace

qint64 SKVTLimitiLettura::Millisecondi(qint64 dimensione) const
{
    // Size is not rounded to whole MB here: with the defaults, a 10 MB file gets (30 + 10) * 1000
    // = 40000 ms, and a 0.5 MB file gets 30500 ms; ceil rounds any fraction of a millisecond up.
    return static_cast<qint64>(
        std::ceil((SecondiBase + SecondiPerMB * static_cast<double>(dimensione) / (1024.0 * 1024.0)) * 1000.0));
}

qint64 SKVTLimitiLettura::MemoriaMB(qint64 dimensione) const
{
    // Size is rounded up to whole MB: with the defaults, a 1-byte file gets 512 + 4 * 1 = 516 MB,
    // an empty file 512 MB, and a 10.5 MB file 512 + 4 * 11 = 556 MB.
    return MemoriaBaseMB + MemoriaPerMB * ((dimensione + 1024 * 1024 - 1) / (1024 * 1024));
}

QString TKVTLetturaSeparata::NomeEseguibile()
{
    return QStringLiteral("gruv-lettore-access");
}

QString TKVTLetturaSeparata::Eseguibile()
{
    if (!g_eseguibile.isEmpty())
        return g_eseguibile;
    const QString nelProgramma = CartellaApplicazione() + NomeEseguibile();
    if (QFileInfo::exists(nelProgramma))
        return nelProgramma;
    const QString accanto = QCoreApplication::applicationDirPath() + u'/' + NomeEseguibile();
    // When neither candidate exists, the program-folder path is returned so that Leggi's message
    // names where the helper was expected.
    return QFileInfo::exists(accanto) ? accanto : nelProgramma;
}

void TKVTLetturaSeparata::ImpostaEseguibile(const QString& percorso)
{
    g_eseguibile = percorso;
}

void TKVTLetturaSeparata::Fallita(const QString& percorso, const QString& causa)
{
    m_causa = causa;
    // Sets both the cause and the full message; setup failures in Leggi set only m_errore, leaving
    // Causa empty.
    m_errore = TKVTLettoreAccess::MessaggioIlleggibile(percorso, causa);
}

std::unique_ptr<TKVTCopiaAccess> TKVTLetturaSeparata::Leggi(const QString& percorso)
{
    // Every result from a previous call is cleared, so a reused object never reports stale state.
    m_esito = SKVTEsitoLettura();
    m_errore.clear();
    m_causa.clear();
    m_annullata = false;

    const QFileInfo info(percorso);
    // Checked here so a missing or unreadable file is reported without starting the helper.
    if (!info.isFile() || !info.isReadable())
    {
        m_causa = QStringLiteral("il file non esiste o mancano i permessi per leggerlo");
        m_errore = QStringLiteral("Impossibile leggere il file ") + percorso + QStringLiteral(": ") + m_causa;
        return nullptr;
    }
    const QString eseguibile = Eseguibile();
    if (!QFileInfo(eseguibile).isExecutable())
    {
        m_errore = QStringLiteral("Impossibile leggere il file ") + percorso +
                   QStringLiteral(": manca il programma di lettura ") + eseguibile;
        return nullptr;
    }
    // The copy holds the office's data: a file of the program's own folder, readable by its
    // owner only, removed as soon as it is loaded.
    const QString cartella = CartellaRiservata(QStringLiteral("Temp"));
    QTemporaryFile file(cartella + QStringLiteral("lettura_access_XXXXXX.sqlite"));
    // An empty folder is refused before open runs, so the template never becomes a path relative
    // to the working directory.
    if (cartella.isEmpty() || !file.open())
    {
        m_errore = QStringLiteral("Impossibile leggere il file ") + percorso +
                   QStringLiteral(": impossibile creare il file temporaneo nella cartella Temp del programma");
        return nullptr;
    }
    // The copy is in use while this reading lives: a start of the program (this one or another
    // instance) removes such a file only when nobody holds this lock, that is when the reading that
    // made it has ended without removing it (the program killed meanwhile).
    ::flock(file.handle(), LOCK_SH);

    const qint64 millisecondi = Limiti.Millisecondi(info.size());
    const qint64 memoria = Limiti.MemoriaMB(info.size());
    TKVTFiglioLimitato figlio;
    // The helper gets the source and copy paths; the address-space cap passed here is the resident
    // limit plus kSpazioOltreMB, while Attendi enforces the resident limit itself.
    if (!figlio.Avvia(eseguibile, {percorso, file.fileName()}, QProcessEnvironment(), memoria + kSpazioOltreMB))
    {
        m_errore = QStringLiteral("Impossibile leggere il file ") + percorso +
                   QStringLiteral(": il programma di lettura non si avvia (") + figlio.Errore() + u')';
        return nullptr;
    }
    // The helper takes everything from its arguments and never reads its input.
    figlio.ChiudiIngresso();

    // Captured by reference in the lambdas below and updated as lines arrive; after the helper
    // ends they also build the messages.
    int lette = 0;
    int tabelle = 0;
    QString tabella;
    QString causaLettore;
    bool finita = false;
    // One line for each table, one at the end: what it says is taken as it comes.
    const auto righe = [&](QByteArray& uscita)
    {
        qsizetype fine = 0;
        // Only complete lines are consumed and removed; a partial last line stays in the buffer.
        while ((fine = uscita.indexOf('\n')) >= 0)
        {
            const QString riga = QString::fromUtf8(uscita.left(fine));
            uscita.remove(0, fine + 1);
            if (riga.startsWith(QLatin1String("TABELLA ")))
            {
                const QStringList parti = riga.split(u' ');
                // "TABELLA 3 12 Anagrafica clienti" gives lette 3, tabelle 12 and tabella
                // "Anagrafica clienti"; section keeps the spaces in the name, and missing fields
                // give 0.
                lette = parti.value(1).toInt();
                tabelle = parti.value(2).toInt();
                tabella = riga.section(u' ', 3);
            }
            else if (riga.startsWith(QLatin1String("ERRORE ")))
                causaLettore = riga.mid(7);
            else if (riga == QLatin1String("FINE"))
                finita = true;
        }
        return false;
    };
    // Without an Avanzamento callback the reading is never cancelled.
    const TKVTFineFiglio fine = figlio.Attendi({0, millisecondi, memoria, kUscitaMassima}, righe,
                                               [&] { return !Avanzamento || Avanzamento(lette, tabelle, tabella); });

    // The last table announced, appended to causes so the message tells where the reading stopped.
    const QString dove = tabella.isEmpty() ? QString() : QStringLiteral(" durante la lettura della tabella ") + tabella;
    const QByteArray& errori = figlio.Errori();
    switch (fine)
    {
    case TKVTFineFiglio::Annullato:
        m_annullata = true;
        return nullptr;
    case TKVTFineFiglio::Orologio:
    case TKVTFineFiglio::Fermo:
    case TKVTFineFiglio::Processore:
    {
        // Milliseconds are rounded up to whole seconds: 40000 gives 40 and 30500 gives 31. The
        // three time-related endings share one message.
        const qint64 secondi = (millisecondi + 999) / 1000;
        Fallita(percorso, (secondi == 1 ? QStringLiteral("la lettura non è terminata entro un secondo")
                                        : QStringLiteral("la lettura non è terminata entro %1 secondi").arg(secondi)) +
                              dove);
        return nullptr;
    }
    case TKVTFineFiglio::Memoria:
        Fallita(percorso, QStringLiteral("la lettura ha superato il limite di memoria di %1 MB").arg(memoria) + dove);
        return nullptr;
    case TKVTFineFiglio::UscitaEccessiva:
        Fallita(percorso, QStringLiteral("il programma di lettura ha scritto troppi dati") + dove);
        return nullptr;
    case TKVTFineFiglio::Caduto:
        // A crash whose standard error reports a failed allocation leaves the switch for the
        // memory-exhausted message below.
        if (errori.contains("failed to allocate"))
            break;
        Fallita(percorso, QStringLiteral("la lettura si è interrotta in modo anomalo") + dove);
        return nullptr;
    case TKVTFineFiglio::NonAvviato:
    case TKVTFineFiglio::Risposta:
    // NonAvviato and Risposta leave the switch too, and the check below then fails them because
    // fine is not Uscito.
    case TKVTFineFiglio::Uscito:
        break;
    }
    // Memory ran out either by the helper's own handler (exit code 3) or by a crash reporting a
    // failed allocation.
    const bool memoriaEsaurita = (fine == TKVTFineFiglio::Uscito && figlio.CodiceUscita() == kUscitaMemoria) ||
                                 (fine == TKVTFineFiglio::Caduto && errori.contains("failed to allocate"));
    if (memoriaEsaurita)
    {
        Fallita(percorso, QStringLiteral("la lettura ha esaurito la memoria concessa (%1 MB)").arg(memoria) + dove);
        return nullptr;
    }
    // Success needs a normal exit, code 0 and a FINE line. The helper's own cause is preferred
    // when it sent one; dove is appended only to the exit-code fallback.
    if (fine != TKVTFineFiglio::Uscito || figlio.CodiceUscita() != 0 || !finita)
    {
        Fallita(percorso,
                !causaLettore.isEmpty()
                    ? causaLettore
                    : QStringLiteral("la lettura si è interrotta (codice di uscita %1)").arg(figlio.CodiceUscita()) +
                          dove);
        return nullptr;
    }
    // The helper said it wrote the copy: it is opened only when it is one.
    if (!KVTFileIntero(file.fileName(), QByteArrayLiteral("SQLite format 3\0"), QByteArray()))
    {
        Fallita(percorso, QStringLiteral("il programma di lettura non ha scritto la copia del file"));
        return nullptr;
    }
    try
    {
        SKVTEsitoLettura esito;
        // m_esito is set only once Apri has returned. When the function returns, QTemporaryFile
        // deletes the copy and closing it releases the lock.
        std::unique_ptr<TKVTCopiaAccess> copia = TKVTCopiaAccess::Apri(file.fileName(), esito);
        m_esito = esito;
        if (Avanzamento)
            Avanzamento(tabelle, tabelle, QString());
        return copia;
    }
    catch (const EKVTDatabase& e)
    {
        // A failure while opening the copy gives a message with no separate cause.
        m_errore = QStringLiteral("Impossibile leggere il file ") + percorso + QStringLiteral(": ") + e.Messaggio();
        return nullptr;
    }
}

int TKVTLetturaSeparata::RimuoviAvanzi()
{
    const QDir cartella(CartellaApplicazione() + QStringLiteral("Temp"));
    if (!cartella.exists())
        return 0;
    // A file made a moment ago may belong to a reading that has not yet taken its lock.
    const QDateTime limite = QDateTime::currentDateTime().addSecs(-kAvanzoSecondi);
    int rimossi = 0;
    for (const QFileInfo& info :
         cartella.entryInfoList({QStringLiteral("lettura_access_*.sqlite")}, QDir::Files | QDir::Hidden | QDir::System))
    {
        // Links are skipped so removal never follows one elsewhere; files changed within
        // kAvanzoSecondi (5 s) are skipped too.
        if (info.isSymLink() || info.lastModified() > limite)
            continue;
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Held by a reading still running (this program's or another instance's): left alone.
        if (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Journal files are removed only once the copy itself is gone.
        if (QFile::remove(info.absoluteFilePath()))
        {
            ++rimossi;
            // The journal a killed reading left beside its copy holds the same data.
            for (const char* accanto : {"-journal", "-wal", "-shm"})
                QFile::remove(info.absoluteFilePath() + QLatin1String(accanto));
        }
    }
    return rimossi;
}

// ---------------------------------------------------------------------------------------------
// The helper

int KVTMainLettoreAccess(int argc, char** argv)
{
    QCoreApplication applicazione(argc, argv);
    // A failed operator new then writes the ERRORE line and exits with code 3 instead of throwing.
    std::set_new_handler(MemoriaEsaurita);
    const QStringList argomenti = QCoreApplication::arguments();
    // The list includes the program name, so 3 means exactly the two paths; 64 reports wrong
    // usage.
    if (argomenti.size() != 3)
    {
        std::fputs("Uso: gruv-lettore-access <file .mdb> <file .sqlite>\n", stderr);
        return 64;
    }
    try
    {
        TKVTCopiaAccess copia;
        TKVTLettoreAccess lettore;
        lettore.Avanzamento = [](int indice, int tabelle, const QString& tabella)
        { Scrivi("TABELLA " + QByteArray::number(indice) + ' ' + QByteArray::number(tabelle) + ' ' + Riga(tabella)); };
        // A file the reader rejects sends its cause and exits with code 2, which Leggi reports
        // using that cause.
        if (!lettore.Carica(argomenti.at(1), copia))
        {
            Scrivi("ERRORE " + Riga(lettore.Causa()));
            return kUscitaIlleggibile;
        }
        SKVTEsitoLettura esito;
        esito.Versione = lettore.Versione();
        esito.Problemi = lettore.Problemi();
        esito.TabelleIncomplete = lettore.TabelleIncomplete();
        esito.CatalogoIncompleto = lettore.CatalogoIncompleto();
        copia.Salva(argomenti.at(2), esito);
        // Sent only after Salva has returned, so the parent never opens a copy still being
        // written.
        Scrivi("FINE");
        return 0;
    }
    catch (const EKVTDatabase& e)
    {
        // A database error mentioning out of memory ends with code 3, like bad_alloc, so the
        // parent gives the memory message.
        if (e.Messaggio().contains(QLatin1String("out of memory"), Qt::CaseInsensitive))
            MemoriaEsaurita();
        Scrivi("ERRORE " + Riga(e.Messaggio()));
        return kUscitaErrore;
    }
    catch (const std::bad_alloc&)
    {
        MemoriaEsaurita();
    }
    catch (const std::exception& e)
    {
        Scrivi("ERRORE " + Riga(QString::fromLocal8Bit(e.what())));
        return kUscitaErrore;
    }
    return kUscitaErrore;
}
