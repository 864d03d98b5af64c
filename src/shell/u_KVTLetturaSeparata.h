#pragma once

#include "u_KVTLettoreAccess.h"

#include <QString>
#include <functional>
#include <memory>

/// The limits of the reading of an Access file in its own process: the time and the memory it
/// may take, each a base and a part growing with the size of the file.
struct SKVTLimitiLettura
{
    /// Seconds allowed to any file, and more for each MB of it.
    double SecondiBase = 30;
    double SecondiPerMB = 1;
    /// Resident memory allowed, in MB: a base and more for each MB of file.
    qint64 MemoriaBaseMB = 512;
    qint64 MemoriaPerMB = 4;

    /// The limits for a file of `dimensione` bytes: milliseconds and MB.
    qint64 Millisecondi(qint64 dimensione) const;
    qint64 MemoriaMB(qint64 dimensione) const;
};

/// Reads an Access file (TKVTLettoreAccess) in a process of its own, the program's helper
/// "gruv-lettore-access" of the program folder, which writes the copy into a temporary SQLite
/// file of the folder "Temp" of the program folder; the copy is then loaded into memory and the
/// file deleted. A damaged file can make the reading hang, eat memory or crash: the helper is
/// then ended with whatever it started (past the time limit or the memory limit, or when the
/// caller cancels; the bounded helper of TKVTFiglioLimitato) and the program goes on, with the
/// message "Il file … è danneggiato o non è un database Access leggibile: " and the cause. The
/// copy is opened only when the helper said it wrote it and the file is an SQLite database.
/// Nothing is written anywhere else.
class TKVTLetturaSeparata
{
  public:
    SKVTLimitiLettura Limiti;
    /// Called when a table starts and about ten times a second while the helper works: tables
    /// read, tables of the file (0 before the list is read), the table being read. Returns false
    /// to end the reading (the user's "Annulla").
    std::function<bool(int lette, int tabelle, const QString& tabella)> Avanzamento;

    /// Reads the file: the copy, or null when it could not be read (Errore()) or the reading was
    /// cancelled (Annullata()).
    std::unique_ptr<TKVTCopiaAccess> Leggi(const QString& percorso);

    /// What the reading found besides the rows (tables not read whole, version).
    SKVTEsitoLettura Esito() const { return m_esito; }
    /// The message of a file that could not be read (TKVTLettoreAccess::MessaggioIlleggibile), or
    /// why the helper could not run; empty after a reading that ended well or was cancelled.
    QString Errore() const { return m_errore; }
    /// The cause in the message (empty when there is none).
    QString Causa() const { return m_causa; }
    bool Annullata() const { return m_annullata; }

    /// Removes the copies that readings of the program left in the folder "Temp" of the program
    /// folder ("lettura_access_*.sqlite", an office's data) when the program was killed while
    /// reading: only the files no reading holds (a running reading, of this program or of
    /// another instance on the same folder, keeps a lock on its copy until it removes it) and
    /// last changed more than kAvanzoSecondi ago. The start calls it. The number of files removed.
    static int RimuoviAvanzi();
    /// A copy changed more recently than this may belong to a reading that is just starting.
    static constexpr int kAvanzoSecondi = 5;

    /// The name of the helper's executable, "gruv-lettore-access".
    static QString NomeEseguibile();
    /// The helper: the one given to ImpostaEseguibile, else the one in the program folder, else
    /// the one beside the running executable.
    static QString Eseguibile();
    /// Makes the helper the one at `percorso` (empty: back to the program folder).
    static void ImpostaEseguibile(const QString& percorso);

  private:
    void Fallita(const QString& percorso, const QString& causa);

    SKVTEsitoLettura m_esito;
    QString m_errore;
    QString m_causa;
    bool m_annullata = false;
};

/// The helper's own program: "gruv-lettore-access <file .mdb> <file .sqlite>" reads the Access
/// file and writes its copy (TKVTCopiaAccess::Salva). On its standard output: "TABELLA <n> <of>
/// <name>" before each table, "ERRORE <cause>" when the file cannot be read (exit code 2),
/// "FINE" when the copy is written (exit code 0). Out of memory it ends with exit code 3.
int KVTMainLettoreAccess(int argc, char** argv);
