#pragma once

#include <QString>

/// Appends one row to the audit log tb_Log: the moment (workstation clock), the logged-in
/// user's name, the acting class (`sorgente`), the text and the level (1 a user action or a
/// successful operation, 2 a line of a bulk run, 99 an error). A level of 0 or less writes
/// nothing. Returns true when the row was written; a failure is never shown to the user.
/// Inside an open unit of work the row belongs to it (and is rolled back with it); a row the
/// database refuses is undone under a savepoint and leaves the unit able to commit. A row
/// written while the open unit can no longer commit (TKVTTransazione::Compromessa: a statement
/// failed, or an inner unit was left without Commit) is written once that unit has ended, with
/// the moment and the user of the call, so the failure that spoiled the unit stays in the log;
/// the result is then true.
bool KVTScriviLog(const QString& sorgente, const QString& descrizione, int livello);
