#pragma once

// What the rooms of the database share among themselves and with nobody else: the connection
// (u_KVTDatabase), the unit of work (u_KVTTransazione), the locks and the waits for other
// workstations (u_KVTBlocchi) and the backup (u_KVTBackup). No other unit includes it.

#include "u_KVTBlocchi.h"
#include "u_KVTDialetto.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <vector>

class EKVTDatabase;
class QSqlQuery;

namespace kvt_database
{
// ---- The statements (u_KVTDatabase.cpp)

/// The text of a database error for the message and the log: the database's reason without
/// values, the driver's own words, and the statement with its "?" marks (its values are bound,
/// so never part of it).
QString TestoErrore(const QSqlQuery& q, const QString& sql);
/// True when the statement gave up waiting for another workstation: PostgreSQL's lock_timeout
/// ("lock_not_available"), SQLite's busy timeout (SQLITE_BUSY, also in its extended forms).
bool ErroreOccupato(const QSqlQuery& q);
/// Runs a statement without values on the named connection, counted; true when it ran.
bool EseguiSemplice(const QString& nomeConnessione, const QString& sql);

// ---- The unit of work open on this thread (u_KVTTransazione.cpp)

/// The connection of the open unit of work of this thread; empty when none is open.
QString ConnessioneUnita();
/// The dialect of the open unit of work of this thread.
TKVTDialetto DialettoUnita();
/// Notes that a statement on the connection `nome` failed: when the connection is the one of
/// the open unit of work, the unit can no longer commit.
void NotaErrore(const QString& nome);
/// Forgets what the unit of work of this thread keeps from a table that `sql` writes: a statement
/// that names the table and is no SELECT.
void DimenticaScritti(const QString& sql);
/// Runs the actions waiting in `azioni` (the end of a unit of work or of a command), each once, and
/// empties it: one that fails does not keep the others from running.
void EseguiAzioni(std::vector<std::function<void()>>& azioni);
/// Keeps `azione` in `azioni` while a unit of work or a command is `aperto`, or runs it now when
/// none is; an empty action is ignored.
void AccodaAzione(std::vector<std::function<void()>>& azioni, bool aperto, std::function<void()> azione);

// ---- The waits for another workstation (u_KVTBlocchi.cpp)

/// The error of a wait for another workstation that ran past the bound: counted once a command, the
/// command at work (if any) waits no more, and the text is `testo`'s or, without it, the command's
/// busy message (TKVTAttesaComando::TestoOccupatoGenerico outside a command), never the driver's.
EKVTDatabase AttesaScaduta(const TKVTTestoOccupato& testo = {});
/// The wait of a unit of work begun now on SQLite (milliseconds): what is left of the bound to the
/// command at work (none once one of its waits ran out), the whole bound outside a command.
int AttesaSQLite();
/// SQLite's wait for the database's write lock when nothing cuts it short: the busy timeout, or
/// the wait set for the tests.
int AttesaNormaleSQLite();
/// Gives the SQLite connection `nome` the wait `attesa` for its next statements (nothing on other
/// databases; nothing when the connection has it already).
void ImpostaAttesaSQLite(QSqlQuery& q, const QString& nome, const TKVTDialetto& dialetto, int attesa);
/// PostgreSQL's wait for a lock or a row another workstation holds, for a unit of work begun now
/// (milliseconds): what is left of the bound to the command at work, at least 1 ms (0 would wait
/// without end; 1 ms once one of its waits ran out), the whole bound outside a command.
int AttesaPostgreSQL();
/// Gives the unit of work just begun on the PostgreSQL connection of `q` the wait AttesaPostgreSQL
/// for its statements, when it differs from the connection's own by a tenth of a second or more
/// (one statement then); nothing on other databases. False when the statement failed.
bool ImpostaAttesaPostgreSQL(QSqlQuery& q, const TKVTDialetto& dialetto);
/// Gives the SQLite connection `nome` no wait at all (a write that must not wait).
void TogliAttesaSQLite(QSqlQuery& q, const QString& nome);

/// While it lives, a wait for another workstation (a lock asked for, SQLite's write lock at the
/// start of a unit of work): its time, however the wait ends, is taken off the one bound of the
/// command at work on this thread (TKVTAttesaComando), whose later waits get what is left.
class TKVTMisuraAttesa
{
  public:
    TKVTMisuraAttesa();
    ~TKVTMisuraAttesa();
    TKVTMisuraAttesa(const TKVTMisuraAttesa&) = delete;
    TKVTMisuraAttesa& operator=(const TKVTMisuraAttesa&) = delete;

  private:
    QElapsedTimer m_orologio;
};
} // namespace kvt_database
