#pragma once

#include <QString>

/// Appends one row to the audit log tb_Log: the moment (workstation clock), the logged-in
/// user's name, the acting class (`sorgente`), the text and the level (1 a user action or a
/// successful operation, 2 a line of a bulk run, 99 an error). A level of 0 or less writes
/// nothing. Returns true when the row was written; a failure is never shown to the user.
/// Inside an open unit of work the row belongs to it (and is rolled back with it); a row the
/// database refuses is undone under a savepoint and leaves the unit able to commit.
bool KVTScriviLog(const QString& sorgente, const QString& descrizione, int livello);
