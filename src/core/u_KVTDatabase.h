#pragma once

// The connection to the program's database and its statements. A database object works inside
// the unit of work open on its thread, which waits for the locks of other workstations: the
// units of work and the locks come with it (u_KVTTransazione, u_KVTBlocchi); the backup has a
// room of its own (u_KVTBackup).

#include "u_KVTBlocchi.h"
#include "u_KVTDialetto.h"
#include "u_KVTTransazione.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QSqlQuery;

/// The error of a statement the database refused (bad SQL, lost connection, a constraint).
/// It travels to the event handler, which shows it in an error box. Its text holds the
/// server's message and the statement, never the bound values.
class EKVTDatabase : public std::runtime_error
{
public:
    explicit EKVTDatabase(const QString& messaggio, bool occupato = false);
    QString Messaggio() const;
    /// True when the statement gave up waiting for what another workstation holds: a lock past
    /// the longest wait (TKVTBlocchi::AttesaBlocchi) on PostgreSQL, the database's write lock
    /// past its busy timeout on SQLite. Nothing of the unit of work was kept.
    bool Occupato() const { return m_occupato; }

private:
    bool m_occupato = false;
};

/// One field of a result row, read as the caller needs it. A NULL reads as the empty text,
/// 0, false, or a null date.
class TKVTCampo
{
public:
    explicit TKVTCampo(QVariant valore = QVariant());

    bool IsNull() const;
    QVariant Valore() const { return m_valore; }
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    /// The date of a DATE or date-time column (ISO text in SQLite); a null date for NULL.
    QDate AsDate() const;
    QDateTime AsDateTime() const;

private:
    QVariant m_valore;
};

/// The database object of one operation. It takes a connection of its own when it is created
/// (an idle open one of this thread's pool, or a new one) and gives it back when it is freed,
/// so creating one per operation is cheap. While a TKVTTransazione is open on this thread,
/// every new object works inside that unit of work instead.
///
/// Every value reaches SQL as a bound parameter ("?" in the text, values in order); identifiers
/// are fixed names of the caller. The identity given to a new row is read with
/// "INSERT … RETURNING ID_x" (both backends). The rows of a SELECT are read at once, so a result never
/// holds the database and the next statement may run on the same object.
///
/// A statement with values is prepared once per connection and kept with it (up to 256 texts),
/// so running the same text again costs neither a parse nor, on PostgreSQL once the server keeps
/// a generic plan, a new plan. A kept statement that fails because a table changed under it is
/// prepared afresh (outside a unit of work at once; inside one the unit fails, as for any refused
/// statement, and the statement is forgotten when the unit ends); a schema change made here
/// (CREATE, ALTER, DROP) forgets the kept statements of this thread at once.
class TKVTDatabase
{
public:
    /// Connects. When the connection fails, runs the connection-settings loop; when that ends
    /// without a successful test, sets the application's tag to 2. The object stays
    /// unconnected after a failure: only objects created afterwards use repaired settings.
    TKVTDatabase();
    /// A connection of its own even while a unit of work is open on this thread, for a read that
    /// must neither see nor spoil the unit (the wording of a refusal once the unit has failed): it
    /// waits for nothing a unit holds (PostgreSQL and SQLite's write-ahead log let it read). A
    /// connection that fails leaves it unconnected, without the connection-settings loop.
    struct FuoriDallUnita
    {
    };
    explicit TKVTDatabase(FuoriDallUnita);
    ~TKVTDatabase();
    TKVTDatabase(const TKVTDatabase&) = delete;
    TKVTDatabase& operator=(const TKVTDatabase&) = delete;

    /// Opens the connection; true when connected.
    bool Connetti();
    bool Connesso() const { return m_connesso; }

    /// Runs one statement. Mode 0 reads the rows it returns; any other mode executes it (the
    /// rows of a "RETURNING" clause are read too). False when the object is not connected and
    /// nothing ran; a statement the database refuses throws EKVTDatabase.
    bool Query(const QString& sql, int modo, const QVariantList& parametri = {});
    /// Query with mode 0.
    bool Apri(const QString& sql, const QVariantList& parametri = {});
    /// Runs a text of one or more statements; false at the first error, which is not raised.
    bool EseguiComando(const QString& sql);
    /// The distinct values of a column, one per line (CR LF between them), in the given order.
    QString ElencoValori(const QString& colonna, const QString& tabella, const QString& condizione,
                         const QString& ordine, const QVariantList& parametri = {});

    // The rows of the last statement that returned rows.
    int RecordCount() const { return static_cast<int>(m_righe.size()); }
    void First() { m_posizione = 0; }
    void Next();
    bool Eof() const { return m_posizione >= m_righe.size(); }
    /// The field of the current row; throws EKVTDatabase when the column does not exist.
    TKVTCampo FieldByName(const QString& nome) const;
    /// Rows changed by the last executed statement.
    int RigheInteressate() const { return m_righeInteressate; }
    /// Query (mode 1) of a write that must not wait for another workstation: on SQLite outside a
    /// unit of work the database's write lock is not waited for. False, nothing written, when it is
    /// held by another workstation or the object is not connected; any other refusal throws
    /// EKVTDatabase as Query does.
    bool ScriviSenzaAttesa(const QString& sql, const QVariantList& parametri);
    /// The columns of the last statement that returned rows, also when it returned none.
    int FieldCount() const { return m_colonne.count(); }
    /// The name of column i (as the database spells it: PostgreSQL folds names to lower case);
    /// empty when out of range.
    QString FieldName(int indice) const { return m_colonne.fieldName(indice); }
    /// Column i of the current row; a NULL field past the last row or out of range.
    TKVTCampo Fields(int indice) const;

    /// Brings the server's planner statistics of the named tables (every table when none is
    /// named) up to date, after work that changed what they hold a great deal (the schema
    /// upgrade, an import, a batch of months): statements prepared before are planned again on
    /// the new figures. With `soloCresciute`, only those of the named tables whose rows changed
    /// since their last statistics at least half as many times as the rows they hold (a table
    /// that doubled, or was never measured; 100 changes at least). Nothing on SQLite. Outside a
    /// unit of work only; false when it could not run, which harms nothing but speed.
    bool AggiornaStatistiche(const QStringList& tabelle = {}, bool soloCresciute = false);

    /// True when the table or view has the column / exists. Leave the current rows alone.
    bool ColonnaEsiste(const QString& tabella, const QString& colonna);
    bool TabellaEsiste(const QString& tabella);

    /// Writes a full backup of the program's database (TKVTBackup: the file, its name, its log
    /// rows). True when the file was written; nothing is shown to the user. Only an administrator,
    /// or the program itself at its start (TKVTOperazioneDiSistema), backs the database up: anyone
    /// else gets false, no file, and "ERRORE - BACKUP DATABASE: Operazione non consentita
    /// all'utente …" (99).
    bool Backup();
    /// The backup the upgrade of the start-up takes before it runs any script: the same copy as
    /// Backup(), made before anybody has logged in, as the program's own work at its start
    /// (TKVTOperazioneDiSistema: at the first start of an office there is no user yet). Outside
    /// that work it is refused as Backup() is: only an administrator takes it.
    bool BackupAggiornamento();
    /// The file written by the last successful backup; empty otherwise.
    QString FileBackup() const { return m_fileBackup; }
    /// Why the last backup failed, in Italian (the folder that could not be made, the program
    /// pg_dump not found, what SQLite or pg_dump said); empty after a successful one.
    QString ErroreBackup() const { return m_erroreBackup; }

    const TKVTDialetto& Dialetto() const { return m_dialetto; }
    /// The Qt connection name, for work Qt does itself (the backup).
    QString NomeConnessione() const { return m_nome; }

    /// The SQL text of a boolean for the stored texts: TestoSQLVero / TestoSQLFalso, or
    /// "true" / "false" while they are empty.
    static QString BoolStr(bool valore);

    /// The statement that sets the end column of every revision of a key to the start of the
    /// key's next revision (NULL for the newest). Keys and conditions are comma-separated;
    /// each condition is "column op ?" and the caller binds its values in order.
    static QString AggiornaDaSuccessivo(const QString& tabella, const QString& colonnaInizio,
                                        const QString& colonnaFine, const QString& chiavi,
                                        const QString& condizioni);

    /// The connection string of the settings file: the template chosen by ModoAut with its
    /// placeholders filled; empty without settings file. `nomeDB` replaces DDBName.
    static QString StringaConnessione(const QString& nomeDB = QString());
    /// True when a connection with this string opens.
    static bool TestConnessione(const QString& stringaConnessione);
    /// The connection-settings dialog and its test: 1 the test succeeded, -1 it failed,
    /// 0 there is no settings file. `connesso` is the state of the program's own connection,
    /// which the window shows apart from the result of a test. The window gets the stored
    /// settings without the password and, for a server, without a proposed database name. An
    /// empty password field keeps the stored password only for the server, port, database and
    /// user it was stored for; for any other (or another kind of database than a SQLite file)
    /// the test connects nowhere and the window shows that the password must be typed. Only an administrator, or the start before
    /// anyone logs in, gets the window (TKVTAmbito::Connessione); a logged-in operator or viewer
    /// is told to ask an administrator, and the stored settings are tested unchanged.
    static int ParametriConnessione(bool connesso);
    /// ParametriConnessione until it decides; true when the last test succeeded. Without a
    /// settings file it tells the user and returns false.
    static bool VerificaConnessione(bool connesso);

private:
    void Esegui(const QString& sql, const QVariantList& parametri, bool leggiRighe);
    /// The rows (when `leggiRighe` or the statement returns rows) and the changed-row count.
    void LeggiRisultato(QSqlQuery& q, bool leggiRighe);
    TKVTDialetto m_dialetto;
    QString m_nome;
    bool m_connesso = false;
    bool m_condivisa = false; // the connection belongs to the open unit of work
    bool m_fuoriDallUnita = false; // never the open unit of work's connection
    bool m_senzaAttesa = false; // a busy database is an answer, not a wait that ran out
    std::vector<QSqlRecord> m_righe;
    QSqlRecord m_colonne;
    size_t m_posizione = 0;
    int m_righeInteressate = 0;
    QString m_fileBackup;
    QString m_erroreBackup;
};

/// A new database object; the caller owns it.
std::unique_ptr<TKVTDatabase> NuovoDatabase();
