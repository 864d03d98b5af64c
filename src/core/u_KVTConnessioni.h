#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QSqlQuery;

// Connection strings and the per-thread pool of open connections.
//
// A connection string is a list of "key=value" pairs separated by ";". A value holding ";"
// or blanks at its ends is written between braces, a "}" inside braces doubled:
//   driver=QPSQL;host=db.example;port=5432;database=KVT_GRUV;user=gruv;password={a;b}
// Keys (letter case ignored): driver (QSQLITE or QPSQL), database (for SQLite a file, relative
// to the program folder unless absolute), host, port, user, password, options (driver
// connection options).

using TKVTCoppieConnessione = QList<QPair<QString, QString>>;

/// The pairs of a connection string; false in `ok` when the text does not follow the grammar.
TKVTCoppieConnessione KVTAnalizzaStringaConnessione(const QString& testo, bool* ok = nullptr);

/// Writes pairs back as a connection string, bracing the values that need it.
QString KVTComponiStringaConnessione(const TKVTCoppieConnessione& coppie);

/// The value of a key of a connection string (letter case ignored); empty when missing.
QString KVTValoreConnessione(const TKVTCoppieConnessione& coppie, const QString& chiave);

/// An open connection for this thread: an idle one of the pool for the same connection string,
/// or a new one. Returns its Qt connection name, or an empty text with the reason in `errore`
/// (the reason never holds the password).
QString KVTPrendiConnessione(const QString& stringaConnessione, QString* errore);

/// Gives a connection back to the pool of this thread.
void KVTRestituisciConnessione(const QString& nome);

/// Closes every idle connection of this thread (at the end of the program, or before a test
/// drops its database).
void KVTChiudiConnessioni();

/// The statement `sql` (with "?" placeholders) prepared on the pooled connection `nome` of this
/// thread and kept for the connection's life, so that running it again needs no new parse nor,
/// on PostgreSQL, a new plan once the server keeps a generic one. The caller binds, runs and
/// finishes it, and never holds it across another statement of the same text on that
/// connection. nullptr when the connection is not pooled or the statement does not prepare
/// (the caller then prepares one of its own, which reports the error).
QSqlQuery* KVTIstruzionePreparata(const QString& nome, const QString& sql);
/// Forgets the kept statement of that text on the connection (after it failed: a table changed
/// under it may have made it unusable).
void KVTScartaIstruzione(const QString& nome, const QString& sql);
/// Forgets the kept statements of every connection of this thread (the schema has changed).
void KVTDimenticaIstruzioni();

/// Opens a connection outside the pool and closes it at once: true when it opened.
bool KVTProvaConnessione(const QString& stringaConnessione, QString* errore);

/// Whether two connection strings reach the same database: the same driver and, for PostgreSQL,
/// the same server (letter case of its name ignored), port (5432 when none is written), database
/// and user; for SQLite the same file (a relative name taken in the program folder). The
/// password and the driver options do not count.
bool KVTStessoDatabase(const QString& primo, const QString& secondo);

/// The cause of a failed connection for the user: an Italian sentence saying what failed (the
/// server does not answer or its name is unknown, the user or password is refused, the
/// database does not exist, the file cannot be opened), then the driver's own text as
/// "Dettaglio: …". A cause the program wrote in Italian itself is returned as it is; an empty
/// one says only that the connection did not open.
QString KVTCausaConnessione(const QString& errore);

/// Whether the program can read the database a connection string names, found out without
/// writing anything into it: the cause in Italian, naming the file or the server, or the empty
/// text when it can be read.
///  - SQLite: the file is opened read-only and checked whole (PRAGMA quick_check): a file that is
///    not a database, a damaged one (a truncated copy, pages overwritten) or one that cannot be
///    opened is told as such; a folder that does not exist too. A file not there yet in an
///    existing folder, or an empty one, is a new database (the first start makes its schema).
///  - PostgreSQL: a connection is opened (and left in this thread's pool for the work that
///    follows); when it fails, the database and server are named, then the cause as
///    KVTCausaConnessione tells it (never the password).
/// An empty string, one that does not follow the grammar or names an unknown driver gives the
/// empty text: the connection itself reports those.
QString KVTDiagnosiDatabase(const QString& stringaConnessione);

/// The connection-string template of the settings file for the database the connection window
/// chose: for "QPSQL" a PostgreSQL server reached at #IPSQL#, the port given (5432 when it is
/// not a port number), #DBNAME#, #USER# and #PASSWORD#; for "QSQLITE" the file #DBNAME#.sqlite
/// of the program folder. The driver options of the template are kept, and a template that
/// already names a SQLite file keeps it. An empty driver gives the template unchanged.
QString KVTModelloConnessione(const QString& modello, const QString& driver, const QString& porta);
