#pragma once

#include "U_kvtdatatypes.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

/// Appends one row to the audit log tb_Log: the moment (workstation clock), the logged-in
/// user's name, the acting class (`sorgente`), the text and the level (1 a user action or a
/// successful operation, 2 a line of a bulk run, 99 an error). A level of 0 or less writes
/// nothing. Returns true when the row was written, or kept to be written once the database is
/// free; a failure is never shown to the user.
/// Inside an open unit of work the row belongs to it (and is rolled back with it); a row the
/// database refuses is undone under a savepoint and leaves the unit able to commit. A row
/// written while the open unit can no longer commit (TKVTTransazione::Compromessa: a statement
/// failed, or an inner unit was left without Commit) is written once that unit has ended, with
/// the moment and the user of the call, so the failure that spoiled the unit stays in the log;
/// the result is then true.
///
/// A row the database refuses for itself (not for being busy) is not written (false) and not
/// lost: it goes to the program's file log (KVTFileLogSistema), at once outside a unit of work,
/// once the unit has committed inside one (a unit rolled back takes it with it); it is kept when
/// the file log does not take it either. A row the database does not take for being busy is kept
/// and written once the database is free.
///
/// A row written while a command is refused for waiting in vain for another workstation
/// (TKVTAttesaComando::Scaduta) does not wait for the database: on SQLite, whose write lock the
/// other workstation may be holding, it is written only when the database takes it at once,
/// otherwise kept (with its moment and user) and written once the database is free: before the
/// next row, after the next unit of work of this program that commits, by a retry every second
/// while the program runs its event loop, or at the end of the program (KVTScriviLogInSospeso).
/// Such a row that the database refuses for any cause but "busy" is not written (false) and not
/// lost: it goes to the program's file log (KVTFileLogSistema), or is kept when that fails too.
bool KVTScriviLog(const QString& sorgente, const QString& descrizione, int livello);

/// Writes the rows kept while the database was busy, oldest first, without waiting for it; outside
/// a unit of work only. A row the database refuses for any cause but "busy" goes to the program's
/// file log. With `chiusura` (the end of the program) nothing is kept: the rows the database does
/// not take at once go to the file log too, still without waiting for it. A row the file log does
/// not take either is kept. True when none is left.
bool KVTScriviLogInSospeso(bool chiusura = false);

/// What the end of the program could not write of the log (KVTChiudiLog).
struct SKVTLogNonScritto
{
    /// The rows neither the database nor the file log took.
    int Righe = 0;
    /// The file log ("<program folder>/Log/LogSistema.txt").
    QString File;
    /// Why the file log did not take them, in a few words ("il disco è pieno", "il disco è in sola
    /// lettura", "la scrittura non è permessa", "<folder> non è una cartella" …).
    QString Motivo;

    /// What the office reads: "ATTENZIONE: 4 righe del registro delle operazioni non sono state
    /// scritte: il database non le ha accettate e il file <file> non può essere scritto (<motivo>).
    /// \r\n\r\nLe righe sono riportate sull'uscita degli errori del programma (standard error)."
    /// (one row: "1 riga … non è stata scritta: il database non l'ha accettata …"); empty when
    /// every row was written.
    QString Messaggio() const;
};

/// The end of the program's log: the rows kept are written as KVTScriviLogInSospeso(true) writes
/// them; those that neither the database nor the file log take are written to the standard error
/// (a line with Messaggio(), then one line a row as the file log has it) and are no longer kept.
/// Returns how many and why (no rows: all were written).
SKVTLogNonScritto KVTChiudiLog();

/// The program's file log of the rows of tb_Log that could not reach the database:
/// "Log/LogSistema.txt" of the program folder (readable by its owner only), one line a row (the
/// moment "yyyy-MM-dd HH:mm:ss", the user, the source, the level and the text, separated by tabs;
/// UTF-8, CR LF), rows appended. Empty when the folder cannot be made.
QString KVTFileLogSistema();

class TKVTDatabase;

/// The row at which `db` stands, of a statement that reads the columns ID_Log, Data, Utente,
/// Sorgente, Descrizione and Livello of tb_Log.
SKVTLog KVTRigaLog(const TKVTDatabase& db);

/// The newest row of tb_Log whose text is exactly one of `descrizioni` (the row that tells who
/// did a thing last, and when); nullopt when there is none or the log cannot be read.
std::optional<SKVTLog> KVTUltimaRigaLog(const QStringList& descrizioni);

/// The kind of event searched in the system log.
enum class TKVTTipologiaLog
{
    Qualsiasi,           ///< every level
    SoloErrori,          ///< level 99
    AzioniUtenti,        ///< level 1
    ElaborazioniMassive, ///< level 2
};

/// The level of the log rows of a kind of event: 99, 1 or 2; -1 for Qualsiasi (every level).
int KVTLivelloTipologiaLog(TKVTTipologiaLog tipologia);

/// What the log viewer searches, and its print prints: a period of whole days, a kind of event
/// and the beginning of a user name. It travels as values, never as SQL text.
struct SKVTFiltroLog
{
    QDate DataDa;
    QDate DataA;
    TKVTTipologiaLog Tipologia = TKVTTipologiaLog::Qualsiasi;
    /// The beginning of the user name, as typed (blanks around it are ignored; letter case
    /// does not matter; "%" and "_" are plain characters).
    QString Utente;

    bool operator==(const SKVTFiltroLog&) const = default;
};
