#pragma once

#include "u_PasswordEncryptDecrypt.h"

#include <QString>
#include <QStringList>

class IKVTProgresso;

/// Brings the database to the schema described by the SQL scripts beside the program.
///
/// At every start, before the login, Aggiorna() offers the pending versions to the user, backs
/// the database up and runs them, keeping a run log in "Log/LogAggiornamenti.txt" and the
/// outcome of the last run in the settings file (section AGGIORNAMENTI, key ErrAggDatabase).
///
/// The scripts live in one folder per schema version under "Updates/Database" of the program
/// folder, each named by its version in plain form (whole numbers joined by dots, 4.1.0.2).
/// A folder's ".sql" files run in the order of their names (letters compared without regard to
/// case); a file named "*.sqlite.sql" or "*.postgresql.sql" runs only on that backend. Every
/// statement of a script runs; the first error fails the script and its version. A statement
/// marked "#REGISTRO#" (a SELECT) reports what the script found: the text of each row it returns
/// becomes a line of the run log, before the version's "avvenuto con successo", and of tb_Log
/// ("AGGIORNAMENTO DATABASE <version>: <text>", level 1) once the version has run. A version runs
/// in one transaction with the schema version it records (the row "DBVersion" of
/// tb_ParametriSistema), so it is applied whole or not at all; versions are compared number by
/// number. The schema version a run starts from is recorded ("DBVersionDati") before the backup
/// and kept until every pending version has run, so a run that stops half way and is finished at
/// a later start reads the data as the release that wrote them (VersioneDeiDati); it is emptied
/// in the unit of work of the last version, or at a start that finds nothing pending.
class TKVTUpdater
{
public:
    /// `cartellaAggiornamenti` replaces "Updates/Database" of the program folder.
    explicit TKVTUpdater(QString cartellaAggiornamenti = QString());

    /// The upgrade run of the start-up, its decisions and words those of TKVTRegoleAggiornamento.
    /// Seeds the schema version (InizializzaVersione); when versions are pending, asks "Sono
    /// disponibili nuovi aggiornamenti!..." with Yes as the default button (the "ATTENZIONE"
    /// wording, default No, when the last run ended with
    /// errors; for a database without the program's tables, a new one, "Il database è vuoto:
    /// verrà preparato un nuovo archivio …", Yes the default, the progress window "PREPARAZIONE
    /// nuovo archivio" and, on No, the words that the archive was not prepared), shows the
    /// progress window, backs the database up and runs the pending versions
    /// in ascending order, recording each one that ran cleanly and stopping at the first that
    /// fails (its database error goes into the run log as a line "Errore: ..."). Every run past
    /// the question rewrites the run log, sets ErrAggDatabase ("0" success, "1" errors) and
    /// leaves the progress window in its finished state. True only when every pending version
    /// ran; false when nothing was pending (nothing shown or written), the backup failed (no
    /// script runs) or a version failed. An answer No writes nothing: the user is told that
    /// the program cannot go on without the update and the start-up ends (the application's
    /// tag 2), so no login meets a schema that is missing or behind. A failed backup (taken with
    /// TKVTDatabase::BackupAggiornamento, since nobody is logged in yet) or a failed version ends
    /// the start-up too, after the run log is written: an error box names the cause (the
    /// backup's, or the version, its script and the database's message) and the run log file.
    /// A database whose schema version is above the newest version of the scripts and above the
    /// program's own version (a newer release upgraded it) is refused the same way, before any
    /// question. The upgrade is the program's own work at its start, which its caller runs inside
    /// a TKVTOperazioneDiSistema (nobody is logged in yet), or an administrator's: anyone else
    /// (a viewer, an operator, nobody logged in outside the start's work) is refused before
    /// anything is read or asked, with "ERRORE - AGGIORNAMENTO DATABASE: Operazione non
    /// consentita all'utente …" (level 99) and UltimoErrore(); false.
    bool Aggiorna();

    /// A schema version that reads "1.0" was never set: it becomes the program's version
    /// (its first three numbers). "ProvGRUV.kvtbak" in the program folder would give the
    /// version instead, but no file other than the running program carries version
    /// information on this platform, so the program's version applies. Any other stored value
    /// is left alone.
    void InizializzaVersione();

    /// The stored schema version; empty when the row (or its table) is missing.
    QString LeggiVersioneDB();
    /// The schema version whose release wrote the database's data: the one recorded (row
    /// "DBVersionDati") when the upgrade under way began, kept through runs that stop half way
    /// and emptied with the last version; the stored schema version when none is under way.
    QString VersioneDeiDati();
    /// Stores the schema version, inserting the row when missing. True when written. Refused
    /// as SalvaParametroSistema refuses (only the start's own work or an administrator).
    bool ScriviVersioneDB(const QString& versione);

    /// The version folders whose names are versions, in ascending order (plain form).
    QStringList ElencoVersioni() const;
    /// The scripts of a version that run on the backend in use, in name order (letters compared
    /// without regard to case).
    QStringList ElencoScript(const QString& versione) const;
    /// The versions above the stored one that hold scripts, in ascending order (plain form).
    QStringList AggiornamentiDisponibili(const QString& versioneDB) const;

    /// Runs the scripts of a version in order, stopping at the first that fails, then the
    /// version's step of the program, if it has one, and records the version (for the newest
    /// version of the scripts, emptying the starting version "DBVersionDati"): all in one
    /// transaction, so a failed version leaves nothing behind and runs again whole at the next
    /// start. Logs the outcome in tb_Log. Empty when every script ran, otherwise the version
    /// itself. The database's data were written by the release of VersioneDeiDati().
    QString EseguiVersione(const QString& versione);
    /// EseguiVersione for a run that began with the database at `versionePartenza` (the stored
    /// version before the first version of the run), which tells the release that wrote its data.
    /// The steps of the program: 4.1.0.42 reads the stored SMTP password as that release read it
    /// and stores it again with the mark (KVTRiscriviPasswordSMTP, LetturaPasswordDellaVersione).
    QString EseguiVersione(const QString& versione, const QString& versionePartenza);
    /// How the release that wrote a database of schema `versione` read the passwords it had
    /// enciphered without the mark: Latin1 up to 4.1.0.27, Utf8SeValido for 4.1.0.34 and
    /// 4.1.0.35, Attuale after.
    static TKVTLetturaSenzaMarca LetturaPasswordDellaVersione(const QString& versione);
    /// Runs one script of a version in one transaction. False at the first failing statement,
    /// whose error is then in UltimoErrore(). Refused as Aggiorna is, before the file is read.
    bool EseguiScript(const QString& file, const QString& versione);

    QString UltimoErrore() const { return m_ultimoErrore; }
    /// The lines the "#REGISTRO#" statements of the last version run gave (empty after a version
    /// that failed).
    QStringList Registro() const { return m_registro; }

private:
    /// The rights check of the upgrade (the start's own work or an administrator); a refusal is
    /// logged and goes into UltimoErrore().
    bool Consentito();
    /// The work of a version that scripts cannot do, inside its unit of work; false, with the
    /// cause in UltimoErrore(), when it failed.
    bool PassoDelProgramma(const QString& versione, const QString& versionePartenza);
    /// The run of Aggiorna past its question: the backup, the starting version recorded, then the
    /// pending versions in order, stopping at the first that fails; each step shown in `progresso`
    /// and added to the run log `registro`. True when every version ran; otherwise false, with
    /// what the user is told in `fallimento`.
    bool EseguiAggiornamenti(const QStringList& pendenti, IKVTProgresso& progresso, QStringList& registro,
                             QString& fallimento);

    QString m_cartella;
    QString m_ultimoErrore;
    QString m_scriptFallito; // the script that failed in the last EseguiVersione
    QStringList m_registro;  // what the last version's scripts reported for the run log
};
