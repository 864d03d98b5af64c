#pragma once

#include "u_KVTDialetto.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <any>
#include <functional>
#include <memory>

class QSqlQuery;
#include <stdexcept>
#include <vector>

/// The error of a statement the database refused (bad SQL, lost connection, a constraint).
/// It travels to the event handler, which shows it in an error box. Its text holds the
/// server's message and the statement, never the bound values.
class EKVTDatabase : public std::runtime_error
{
public:
    explicit EKVTDatabase(const QString& messaggio, bool occupato = false);
    QString Messaggio() const;
    /// True when the statement gave up waiting for what another workstation holds: a lock past
    /// the longest wait (TKVTTransazione::AttesaBlocchi) on PostgreSQL, the database's write lock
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

    /// Writes a full backup of the program's database into the folder "Backup" of the program
    /// folder (created when missing, readable by its owner only) as
    /// "YYYY_MM_DD-HH_NN_SS-<database>.bak", <database> being the setting DDBName (KVT_GRUV when
    /// missing, as for the connection); a second backup within the same second gets "-2",
    /// "-3"... before ".bak". SQLite: a consistent copy of the database file (VACUUM INTO),
    /// which opens as a database; PostgreSQL: a pg_dump archive in custom format (restored with
    /// pg_restore), the password handed over in the environment only. The copy is written as
    /// "<name>.bak.parziale" and takes its name only once complete, so a backup cut short (the
    /// program killed, the disk full) leaves no file with a backup's name; the next backup removes
    /// what it left. Backups into one folder run one at a time (the lock file ".backup.lock" of
    /// the folder, taken over from a program that died holding it): a backup that finds another
    /// one running for 30 seconds fails ("un altro backup è in corso nella cartella …: riprovare
    /// al suo termine"). When tb_Log has the
    /// column Livello it logs "BACKUP DATABASE: Backup eseguito correttamente" (level 1) or
    /// "ERRORE - BACKUP DATABASE: Errore nell'operazione di backup" (level 99). True when the
    /// file was written; nothing is shown to the user. Only an administrator, or the program
    /// itself at its start (TKVTOperazioneDiSistema), backs the database up: anyone else gets
    /// false, no file, and "ERRORE - BACKUP DATABASE: Operazione non consentita all'utente …" (99).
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
    /// The backup itself (Backup, BackupAggiornamento).
    bool EseguiBackup();
    bool BackupSQLite(const QString& file);
    bool BackupPostgreSQL(const QString& file);

    TKVTDialetto m_dialetto;
    QString m_nome;
    bool m_connesso = false;
    bool m_condivisa = false; // the connection belongs to the open unit of work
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

/// One unit of work on this thread: it begins a transaction, and every TKVTDatabase created
/// while it is open works inside it. Commit() makes the work permanent; a guard destroyed
/// without Commit() rolls everything back. Guards nest: only the outermost one commits, and
/// an inner guard left without Commit() makes the whole unit roll back.
///
/// A statement the database refuses inside the unit spoils it, also when the caller catches
/// the error and goes on (PostgreSQL aborts the whole transaction; SQLite is held to the same
/// rule): Commit() then rolls everything back and throws, so a save can never report success
/// for work that was not stored. Code that catches a database error inside a unit of work and
/// means to go on works under a TKVTPuntoRipristino.
class TKVTTransazione
{
public:
    /// Throws EKVTDatabase when the database cannot be reached.
    TKVTTransazione();
    ~TKVTTransazione();
    TKVTTransazione(const TKVTTransazione&) = delete;
    TKVTTransazione& operator=(const TKVTTransazione&) = delete;

    /// Throws EKVTDatabase when the commit fails, or when a statement of the unit failed
    /// (then everything is rolled back).
    void Commit();

    /// True while a unit of work is open on this thread.
    static bool Attiva();
    /// True when the open unit of work of this thread can no longer commit, because one of its
    /// statements failed outside a savepoint that undid it.
    static bool Fallita();
    /// True when the open unit of work of this thread can no longer commit, for a failed
    /// statement (Fallita) or an inner unit left without Commit(): it will be rolled back.
    static bool Compromessa();
    /// Runs `azione` once the outermost unit of work of this thread has ended (committed or
    /// rolled back) and its connection is free; at once when no unit is open. Work that must
    /// outlive a rollback (the log line of the failure that spoiled the unit) goes here.
    static void AlTermine(std::function<void()> azione);

    /// What the open unit of work of this thread has read and keeps until it ends, by key:
    /// reference data a unit would otherwise read again and again (the movement catalogue, the
    /// holidays of a month). Nullptr outside a unit of work or when the key holds nothing.
    static const std::any* Ricordo(const QString& chiave);
    /// Keeps `valore` under `chiave` until the unit ends (nothing outside a unit). A statement of
    /// the unit that names `tabella` and reads nothing (a write), or a savepoint undone, forgets it.
    static void Ricorda(const QString& chiave, const QString& tabella, std::any valore);

    /// Waits for and takes, for the open unit of work of this thread and until it ends, the lock
    /// named by a text and a number (a contract and one of its months): two workstations asking
    /// for the same lock queue up, the second one going on once the first one's unit has ended,
    /// and then seeing what it committed. PostgreSQL: a transaction-level advisory lock; SQLite:
    /// nothing, since a unit of work holds the database's write lock from its start. A lock the
    /// unit already holds is not asked for again (a savepoint undone makes the unit forget it,
    /// and it is asked for again). False when the database refused it or cannot be reached;
    /// `preso` (when given) becomes true when the lock was asked for and taken now.
    static bool Blocca(const QString& nome, int numero, bool* preso = nullptr);
    /// Blocca for several numbers of one name, asked for in the order given, all in one statement
    /// (those the unit already holds are not asked for again). Throws EKVTDatabase (Occupato()
    /// when the wait went past AttesaBlocchi); `preso` becomes true when any lock was taken now.
    static void Blocca(const QString& nome, const QList<int>& numeri, bool* preso = nullptr);
    /// Blocca for the numbers a query gives (`numeri`: a SELECT of one integer column, in the order
    /// the locks are taken, its values bound from `parametri`), read and locked in one statement:
    /// numbers the unit already holds are taken again, which waits for nothing. The numbers locked,
    /// in order; none on SQLite, where the query does not run. Throws as Blocca.
    static QList<int> BloccaElenco(const QString& nome, const QString& numeri, const QVariantList& parametri);

    /// The longest wait, in milliseconds, for a lock another workstation holds: PostgreSQL's
    /// lock_timeout of the unit's locks (30 seconds), SQLite's busy timeout when a unit of work
    /// begins (15 seconds). A statement that waits longer fails with EKVTDatabase::Occupato().
    static int AttesaBlocchi();
    /// Sets that wait for both databases (0 or less: the defaults again), for the units of work
    /// begun from now on.
    static void ImpostaAttesaBlocchi(int millisecondi);

private:
    bool m_conclusa = false;
};

/// The waits of one command of the user on this thread (a command that writes a contract's
/// months, TKVTMesiBloccati::Comando): the command waits in vain for another workstation once at
/// most, and no driver's text reaches the user. While an object lives on this thread (objects
/// nest; the outermost one ends the command):
///  - a wait that runs past TKVTTransazione::AttesaBlocchi (a unit of work begun on SQLite, a lock
///    asked for on PostgreSQL, any statement that gives up waiting) fails with
///    EKVTDatabase::Occupato() and the busy message of the innermost object as its text;
///  - from then on, until the outermost object ends, nothing on this thread waits for another
///    workstation: a unit of work begun, or a lock asked for, that another workstation holds gives
///    up at once (Occupato(), the same message); a log row is written only when the database
///    takes it at once, otherwise it is kept and written once the database is free (KVTScriviLog).
/// Outside any command a statement that gives up waiting fails with TestoOccupatoGenerico().
class TKVTAttesaComando
{
public:
    explicit TKVTAttesaComando(const QString& testoOccupato);
    ~TKVTAttesaComando();
    TKVTAttesaComando(const TKVTAttesaComando&) = delete;
    TKVTAttesaComando& operator=(const TKVTAttesaComando&) = delete;

    /// True while a command is open on this thread and one of its waits has run past the bound.
    static bool Scaduta();
    /// "I dati richiesti sono in uso su un'altra postazione: l'operazione non è stata eseguita,
    /// riprovare tra poco."
    static QString TestoOccupatoGenerico();

private:
    QString m_testoPrecedente;
};

/// A savepoint in the open unit of work of this thread, for work that may fail without
/// spoiling the unit (the log writer's row, a command whose failure the caller handles).
/// Rilascia() keeps the work done under it; a point destroyed without Rilascia() undoes that
/// work, and a statement that failed under it no longer counts against the unit. Outside a
/// unit of work it does nothing (each statement is its own transaction there).
class TKVTPuntoRipristino
{
public:
    /// Throws EKVTDatabase when the savepoint cannot be taken (the unit has already failed).
    TKVTPuntoRipristino();
    ~TKVTPuntoRipristino();
    TKVTPuntoRipristino(const TKVTPuntoRipristino&) = delete;
    TKVTPuntoRipristino& operator=(const TKVTPuntoRipristino&) = delete;

    /// Keeps the work done under the point.
    void Rilascia();
    /// Keeps the work done under the point without a statement of its own: the point stays
    /// taken and ends with the unit of work (its commit keeps the work, its rollback undoes it).
    void Mantieni();

private:
    QString m_nome;
    QString m_connessione;
    bool m_fallitaPrima = false;
    bool m_concluso = false;
};
