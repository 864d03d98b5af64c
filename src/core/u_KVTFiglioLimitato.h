#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QProcess;

/// The bounds of one piece of work of a helper process (TKVTFiglioLimitato::Attendi), each
/// counted from the moment the work begins; 0 is no bound.
struct SKVTLimitiFiglio
{
    /// Processor time the helper may spend on the work, its own (user and system), in
    /// milliseconds: what the work costs, whatever else the computer is doing.
    qint64 ProcessoreMs = 0;
    /// Wall-clock time the work may take, in milliseconds: with a processor bound, a backstop
    /// well above it for a helper that waits instead of working. At the bound a helper that made
    /// no progress in the last quarter of it (no processor time, no output: stopped, or hung
    /// waiting for what never comes) ends as Fermo, one that worked as Orologio.
    qint64 OrologioMs = 0;
    /// Resident memory the helper may take for the work above what it held when the work
    /// began, in MB.
    qint64 MemoriaMB = 0;
    /// Bytes the helper may write on its standard output during the work.
    qint64 UscitaByte = 0;
    /// Time without progress, in milliseconds, after which the helper is taken as stopped or hung
    /// and ends as Fermo, however far the clock's bound still is. Progress is processor time spent,
    /// output written (standard or error), or waiting for a processor the computer does not give
    /// it (a busy computer does not make a helper stuck).
    qint64 FermoMs = 0;

    bool operator==(const SKVTLimitiFiglio&) const = default;
};

/// How a piece of work of a helper ended.
enum class TKVTFineFiglio
{
    Risposta,        ///< the caller found what it waited for in the output; the helper goes on
    Uscito,          ///< the helper ended by itself (CodiceUscita)
    Caduto,          ///< the helper was ended by a signal (a crash)
    Processore,      ///< it passed the processor-time bound and was ended
    Orologio,        ///< it passed the wall-clock bound, working, and was ended
    Fermo,           ///< it made no progress for FermoMs, or for the last quarter of the wall-clock bound
                     ///< (stopped or hung), and was ended
    Memoria,         ///< it passed the memory bound and was ended
    UscitaEccessiva, ///< it wrote more than its bound and was ended
    Annullato,       ///< the caller asked to stop and it was ended
    NonAvviato,      ///< no helper is running
};

/// A helper process kept within bounds: the one harness of the program's helpers (the layout of
/// printed documents, the reading of Access files). The helper runs in a process group of its
/// own, so that whatever it starts ends with it; it ends if the program dies (also when the
/// program died while it was being started); its address space is bounded (a last guard behind
/// the memory bound, which is read from the system as it works).
/// Its standard output is read as it comes, never more than the bound of the work; of its error
/// output the last 64 KB are kept, and a helper writing more than 16 MB there in one work is
/// ended. A helper may do one piece of work and end, or answer one request after another
/// (Scrivi, then Attendi, for each).
class TKVTFiglioLimitato
{
  public:
    TKVTFiglioLimitato();
    /// Ends the helper and its group (Termina).
    ~TKVTFiglioLimitato();
    TKVTFiglioLimitato(const TKVTFiglioLimitato&) = delete;
    TKVTFiglioLimitato& operator=(const TKVTFiglioLimitato&) = delete;

    /// Starts `programma` with `argomenti` (a helper already running is ended first), in the
    /// environment `ambiente` (the program's when empty), with at most `spazioMB` MB of address
    /// space (0: no bound). False when it does not start: Errore() says why.
    bool Avvia(const QString& programma, const QStringList& argomenti = {},
               const QProcessEnvironment& ambiente = QProcessEnvironment(), qint64 spazioMB = 0);
    /// True while the helper runs, as last noticed.
    bool Attivo() const;
    /// True while the helper runs, looked at now: a helper that has ended since it last worked
    /// (killed, crashed while waiting for a request) is noticed and collected, and is not running.
    /// A stopped helper is running.
    bool Vivo();
    /// The helper's process id (and its group's); 0 when none runs.
    qint64 Pid() const;

    /// Hands bytes to the helper's standard input; they are written while Attendi waits.
    void Scrivi(const QByteArray& dati);
    /// Closes the helper's standard input (it reads the end of its input).
    void ChiudiIngresso();

    /// Waits for one piece of work within `limiti`. The standard output is appended to Uscita()
    /// as it comes, and `risposta` is called with it after each read: it may take away what it
    /// has read, and returns true when what it waits for has come (the work ends with Risposta,
    /// the helper goes on). Without `risposta`, the work is the helper's whole run. `continua`
    /// is called about twenty times a second: false ends the work (Annullato). When the helper
    /// ends, or is ended for a bound or by the caller, the whole process group is ended with it.
    TKVTFineFiglio Attendi(const SKVTLimitiFiglio& limiti, const std::function<bool(QByteArray&)>& risposta = {},
                           const std::function<bool()>& continua = {});

    /// The standard output read and not taken away by the caller.
    QByteArray& Uscita() { return m_uscita; }
    /// The last 64 KB of the error output.
    const QByteArray& Errori() const { return m_errori; }
    /// The exit code of a helper that ended by itself.
    int CodiceUscita() const { return m_codice; }
    /// Why the helper did not start.
    const QString& Errore() const { return m_errore; }

    /// Ends the helper and everything in its process group, and waits for it. The group is ended
    /// only while its number is known to be the helper's: its leader, the helper, not yet collected
    /// (the same process, by its start time), or processes of the group still running, which keep
    /// the number from going to another program; a helper collected long before, with nothing of
    /// its group left, leaves a number that may since be another program's group, not ended.
    void Termina();

    /// The resident memory of a process in MB (0 when unknown).
    static qint64 ResidenteMB(qint64 pid);
    /// The processor time a process has used, its own (user and system), in milliseconds (0 when
    /// unknown).
    static qint64 ProcessoreMs(qint64 pid);
    /// When a process started, in clock ticks since the system's boot (0 when there is no such
    /// process): with its number, it tells one process from a later one given the same number.
    static qint64 AvvioProcesso(qint64 pid);

  private:
    TKVTFineFiglio Fine(TKVTFineFiglio fine);
    void Leggi(qint64& letti);

    std::unique_ptr<QProcess> m_processo;
    qint64 m_gruppo = 0;
    /// When the helper (the group's leader) started, in the system's clock ticks since boot.
    qint64 m_avvioGruppo = 0;
    qint64 m_erroriLetti = 0;
    QByteArray m_uscita;
    QByteArray m_errori;
    QString m_errore;
    int m_codice = 0;
};

/// Whether a file a helper wrote is whole: it exists, starts with `inizio` and ends with `fine`
/// (blanks and line ends after it aside; an empty `fine` checks only the start).
bool KVTFileIntero(const QString& file, const QByteArray& inizio, const QByteArray& fine);
/// Whether a PDF file is whole: "%PDF-" at the start, "%%EOF" at the end, and exactly `pagine`
/// pages (one or more) in its page objects.
bool KVTPdfIntero(const QString& file, int pagine);
/// The page objects of a PDF file ("/Type /Page"); 0 for a file that cannot be read.
int KVTPaginePdfFile(const QString& file);
/// Puts the file `nuovo` in the place of `file` by one rename, atomic: whoever opens `file` finds
/// the old file or the new one, never none and never a part. The new file's contents reach the
/// disk before the rename, and the rename before the call returns (the folder is synced too), so
/// that after a power loss the name holds the old file or the whole new one, never an empty one.
/// On a file system that does not sync (its sync answers "not supported"), the file and the folder
/// are taken as they are. False when it cannot (the old file and the new one are then both kept).
bool KVTSostituisciFile(const QString& nuovo, const QString& file);
