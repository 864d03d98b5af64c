#include "u_KVTConnessioni.h"

#include "u_KVTBlocchi.h"
#include "u_KVTContatoriDatabase.h"

#include "u_KVTDialetto.h"
#include "u_KVTIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <memory>
#include <unordered_map>

#include <sqlite3.h>

namespace
{
/// The statements kept prepared on one connection, by their text.
using Preparate = std::unordered_map<QString, std::unique_ptr<QSqlQuery>>;

/// At most this many statements are kept per connection; later texts run as fresh statements
/// (texts built for a number of rows would otherwise pile up).
constexpr std::size_t kMassimoPreparate = 256;

struct Pool
{
    QHash<QString, QStringList> inattive; // connection string -> idle connection names
    QHash<QString, QString> stringaDi;    // connection name -> its connection string
    std::unordered_map<QString, Preparate> preparate; // connection name -> its kept statements
    int contatore = 0;

    ~Pool()
    {
        // The kept statements go before their connections.
        preparate.clear();
        // Connections left at thread end are closed with it (while the drivers are loaded).
        if (!QCoreApplication::instance())
            return;
        for (auto it = stringaDi.cbegin(); it != stringaDi.cend(); ++it)
        {
            {
                QSqlDatabase db = QSqlDatabase::database(it.key(), false);
                db.close();
            }
            QSqlDatabase::removeDatabase(it.key());
        }
    }
};

Pool& PoolDelThread()
{
    thread_local Pool pool;
    return pool;
}

QString SenzaPassword(QString testo, const QString& password)
{
    if (password.size() >= 4)
        testo.replace(password, QStringLiteral("***"));
    return testo;
}

/// UPPER for SQLite that knows every letter, not only A to Z, as PostgreSQL's does: each
/// character becomes its capital ("àèì" gives "ÀÈÌ"), one character for one, so that searches
/// and codes compare alike on both databases. NULL stays NULL.
void MaiuscoleUnicode(sqlite3_context* contesto, int, sqlite3_value** argomenti)
{
    if (sqlite3_value_type(argomenti[0]) == SQLITE_NULL)
    {
        sqlite3_result_null(contesto);
        return;
    }
    const auto* dati = static_cast<const char16_t*>(sqlite3_value_text16(argomenti[0]));
    const QString testo = QString::fromUtf16(dati, sqlite3_value_bytes16(argomenti[0]) / 2);
    QString maiuscolo;
    maiuscolo.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i)
    {
        char32_t carattere = testo.at(i).unicode();
        if (testo.at(i).isHighSurrogate() && i + 1 < testo.size() && testo.at(i + 1).isLowSurrogate())
        {
            carattere = QChar::surrogateToUcs4(testo.at(i), testo.at(i + 1));
            ++i;
        }
        const char32_t capitale = QChar::toUpper(carattere);
        if (QChar::requiresSurrogates(capitale))
        {
            maiuscolo += QChar(QChar::highSurrogate(capitale));
            maiuscolo += QChar(QChar::lowSurrogate(capitale));
        }
        else
            maiuscolo += QChar(static_cast<char16_t>(capitale));
    }
    sqlite3_result_text16(contesto, maiuscolo.utf16(), static_cast<int>(maiuscolo.size() * 2), SQLITE_TRANSIENT);
}

/// PostgreSQL's translate(text, from, to) for SQLite, so that a search compares names alike on
/// both databases: each character of the text found in `from` becomes the character at the same
/// place of `to`, or goes when `to` is shorter. NULL in any argument gives NULL.
void TraduciCaratteri(sqlite3_context* contesto, int, sqlite3_value** argomenti)
{
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argomenti[i]) == SQLITE_NULL)
        {
            sqlite3_result_null(contesto);
            return;
        }
    const auto testoDi = [&](int i)
    {
        const auto* dati = static_cast<const char16_t*>(sqlite3_value_text16(argomenti[i]));
        return QString::fromUtf16(dati, sqlite3_value_bytes16(argomenti[i]) / 2);
    };
    const QString testo = testoDi(0);
    const QString da = testoDi(1);
    const QString a = testoDi(2);
    QString tradotto;
    tradotto.reserve(testo.size());
    for (const QChar c : testo)
    {
        const qsizetype posto = da.indexOf(c);
        if (posto < 0)
            tradotto += c;
        else if (posto < a.size())
            tradotto += a.at(posto);
    }
    sqlite3_result_text16(contesto, tradotto.utf16(), static_cast<int>(tradotto.size() * 2), SQLITE_TRANSIENT);
}

/// Registers MaiuscoleUnicode as UPPER and TraduciCaratteri as translate on a SQLite connection;
/// false when the driver gives no handle or a function is not taken.
bool RegistraMaiuscole(const QSqlDatabase& db)
{
    const QVariant maniglia = db.driver()->handle();
    if (!maniglia.isValid() || qstrcmp(maniglia.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* sqlite = *static_cast<sqlite3* const*>(maniglia.constData());
    return sqlite &&
           sqlite3_create_function_v2(sqlite, "upper", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                                      &MaiuscoleUnicode, nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(sqlite, "translate", 3, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                                      &TraduciCaratteri, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Apri(const QString& nome, const QString& stringa, QString* errore)
{
    bool ok = false;
    const TKVTCoppieConnessione coppie = KVTAnalizzaStringaConnessione(stringa, &ok);
    if (!ok || stringa.trimmed().isEmpty())
    {
        if (errore)
            *errore = QStringLiteral("Stringa di connessione non valida o vuota");
        return false;
    }
    const QString driver = KVTValoreConnessione(coppie, QStringLiteral("driver"));
    bool driverNoto = false;
    const TKVTDialetto dialetto = TKVTDialetto::DaDriver(driver, &driverNoto);
    if (!driverNoto)
    {
        if (errore)
            *errore = QStringLiteral("Driver di database non supportato: ") + driver;
        return false;
    }
    const QString password = KVTValoreConnessione(coppie, QStringLiteral("password"));
    QSqlDatabase db = QSqlDatabase::addDatabase(dialetto.NomeDriver(), nome);
    QString database = KVTValoreConnessione(coppie, QStringLiteral("database"));
    QString opzioni = KVTValoreConnessione(coppie, QStringLiteral("options"));
    if (dialetto.Tipo() == TKVTTipoDatabase::SQLite)
    {
        if (!database.isEmpty() && QDir::isRelativePath(database))
            database = CartellaApplicazione() + database;
        // A new database file is made readable by its owner only; SQLite gives its -wal and
        // -shm files the permissions of the database file.
        if (!database.isEmpty() && database != QLatin1String(":memory:") && !QFileInfo::exists(database) &&
            !opzioni.contains(QLatin1String("QSQLITE_OPEN_READONLY")))
        {
            QFile nuovo(database);
            if (nuovo.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                nuovo.close();
        }
        if (!opzioni.contains(QLatin1String("QSQLITE_BUSY_TIMEOUT")))
            opzioni = QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000") +
                      (opzioni.isEmpty() ? QString() : u';' + opzioni);
    }
    else
    {
        db.setHostName(KVTValoreConnessione(coppie, QStringLiteral("host")));
        const QString porta = KVTValoreConnessione(coppie, QStringLiteral("port"));
        if (!porta.isEmpty())
            db.setPort(porta.toInt());
        db.setUserName(KVTValoreConnessione(coppie, QStringLiteral("user")));
        db.setPassword(password);
        if (!opzioni.contains(QLatin1String("connect_timeout")))
            opzioni = QStringLiteral("connect_timeout=5") +
                      (opzioni.isEmpty() ? QString() : u';' + opzioni);
    }
    db.setDatabaseName(database);
    db.setConnectOptions(opzioni);
    if (database.isEmpty() || !db.open())
    {
        if (errore)
            *errore = database.isEmpty() ? QStringLiteral("Nome del database mancante")
                                         : SenzaPassword(db.lastError().text(), password);
        return false;
    }
    if (dialetto.Tipo() == TKVTTipoDatabase::SQLite && !RegistraMaiuscole(db))
    {
        // Without it the codes and searches would compare unlike PostgreSQL, and the indexes on
        // upper-cased codes would not match: no work is done on such a connection.
        if (errore)
            *errore = QStringLiteral("Funzione UPPER non registrata sulla connessione SQLite");
        db.close();
        return false;
    }
    QSqlQuery q(db);
    if (dialetto.Tipo() == TKVTTipoDatabase::SQLite)
    {
        // A file that is not a database, or whose schema cannot be read, is not used: nothing is
        // written into it (not even the journal mode below).
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
        {
            if (errore)
                *errore = q.lastError().text();
            q = QSqlQuery();
            db.close();
            return false;
        }
        // Several connections of one workstation share the file: readers never wait for a
        // writer, and a commit does not wait for the disk.
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    else
    {
        // A statement waits for a row or a lock another workstation holds at most the longest wait
        // (a unit of work begins with what its command has left of it: TKVTBlocchi::AttesaBlocchi).
        q.prepare(QStringLiteral("SELECT set_config('client_min_messages', 'warning', false), "
                                 "set_config('lock_timeout', ?, false)"));
        q.addBindValue(QString::number(TKVTBlocchi::AttesaPostgreSQL));
        q.exec();
    }
    return true;
}

/// Whether a statement of the connection reads its rows one by one. The program reads every row of
/// a result at once: a server sends them in one reply, which the PostgreSQL driver reads whole
/// unless told to read row by row (one reply object per row).
bool SoloAvanti(const QSqlDatabase& db)
{
    return db.driverName() != QLatin1String("QPSQL");
}

void Chiudi(const QString& nome)
{
    {
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

/// Closes a connection of the pool, its kept statements first.
void ChiudiNelPool(Pool& pool, const QString& nome)
{
    pool.stringaDi.remove(nome);
    pool.preparate.erase(nome);
    Chiudi(nome);
}
} // namespace

TKVTCoppieConnessione KVTAnalizzaStringaConnessione(const QString& testo, bool* ok)
{
    TKVTCoppieConnessione coppie;
    bool valido = true;
    qsizetype i = 0;
    const qsizetype n = testo.size();
    while (i < n)
    {
        while (i < n && (testo[i].isSpace() || testo[i] == u';'))
            ++i;
        if (i >= n)
            break;
        const qsizetype uguale = testo.indexOf(u'=', i);
        if (uguale < 0)
        {
            valido = false;
            break;
        }
        const QString chiave = testo.mid(i, uguale - i).trimmed();
        if (chiave.isEmpty() || chiave.contains(u';'))
        {
            valido = false;
            break;
        }
        i = uguale + 1;
        while (i < n && testo[i] == u' ')
            ++i;
        QString valore;
        if (i < n && testo[i] == u'{')
        {
            ++i;
            bool chiuso = false;
            while (i < n)
            {
                if (testo[i] == u'}')
                {
                    if (i + 1 < n && testo[i + 1] == u'}')
                    {
                        valore += u'}';
                        i += 2;
                        continue;
                    }
                    ++i;
                    chiuso = true;
                    break;
                }
                valore += testo[i++];
            }
            if (!chiuso)
            {
                valido = false;
                break;
            }
            while (i < n && testo[i] != u';')
            {
                if (!testo[i].isSpace())
                    valido = false;
                ++i;
            }
        }
        else
        {
            const qsizetype fine = testo.indexOf(u';', i);
            valore = testo.mid(i, fine < 0 ? -1 : fine - i).trimmed();
            i = fine < 0 ? n : fine;
        }
        coppie.append({chiave, valore});
    }
    if (ok)
        *ok = valido;
    return coppie;
}

QString KVTComponiStringaConnessione(const TKVTCoppieConnessione& coppie)
{
    QStringList parti;
    for (const auto& [chiave, valore] : coppie)
    {
        const bool graffe = valore.contains(u';') || valore.startsWith(u'{') ||
                            (!valore.isEmpty() && (valore.front().isSpace() || valore.back().isSpace()));
        if (graffe)
        {
            QString v = valore;
            v.replace(QStringLiteral("}"), QStringLiteral("}}"));
            parti.append(chiave + QStringLiteral("={") + v + u'}');
        }
        else
            parti.append(chiave + u'=' + valore);
    }
    return parti.join(u';');
}

QString KVTValoreConnessione(const TKVTCoppieConnessione& coppie, const QString& chiave)
{
    for (const auto& [k, v] : coppie)
        if (k.compare(chiave, Qt::CaseInsensitive) == 0)
            return v;
    return QString();
}

QString KVTPrendiConnessione(const QString& stringaConnessione, QString* errore)
{
    Pool& pool = PoolDelThread();
    QStringList& inattive = pool.inattive[stringaConnessione];
    while (!inattive.isEmpty())
    {
        const QString nome = inattive.takeLast();
        if (QSqlDatabase::database(nome, false).isOpen())
            return nome;
        ChiudiNelPool(pool, nome);
    }
    const QString nome = QStringLiteral("kvt_%1_%2")
                             .arg(reinterpret_cast<quintptr>(QThread::currentThread()))
                             .arg(++pool.contatore);
    if (!Apri(nome, stringaConnessione, errore))
    {
        Chiudi(nome);
        return QString();
    }
    pool.stringaDi.insert(nome, stringaConnessione);
    return nome;
}

void KVTRestituisciConnessione(const QString& nome)
{
    Pool& pool = PoolDelThread();
    const auto it = pool.stringaDi.constFind(nome);
    if (it == pool.stringaDi.cend())
        return;
    QSqlDatabase db = QSqlDatabase::database(nome, false);
    // A connection the server dropped is not handed out again.
    if (!db.isOpen() || db.lastError().type() == QSqlError::ConnectionError)
    {
        db = QSqlDatabase();
        ChiudiNelPool(pool, nome);
        return;
    }
    pool.inattive[it.value()].append(nome);
}

void KVTChiudiConnessioni()
{
    Pool& pool = PoolDelThread();
    for (auto it = pool.inattive.begin(); it != pool.inattive.end(); ++it)
        for (const QString& nome : std::as_const(it.value()))
            ChiudiNelPool(pool, nome);
    pool.inattive.clear();
}

QSqlQuery* KVTIstruzionePreparata(const QString& nome, const QString& sql)
{
    Pool& pool = PoolDelThread();
    if (!pool.stringaDi.contains(nome))
        return nullptr;
    Preparate& preparate = pool.preparate[nome];
    if (const auto it = preparate.find(sql); it != preparate.end())
        return it->second.get();
    // A full connection keeps what it has: freeing statements could meet an aborted
    // transaction, which cannot free them.
    if (preparate.size() >= kMassimoPreparate)
        return nullptr;
    const QSqlDatabase db = QSqlDatabase::database(nome, false);
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(SoloAvanti(db));
    KVTContaPreparazione();
    if (!q->prepare(sql))
        return nullptr;
    return preparate.emplace(sql, std::move(q)).first->second.get();
}

void KVTDimenticaIstruzioni()
{
    PoolDelThread().preparate.clear();
}

void KVTScartaIstruzione(const QString& nome, const QString& sql)
{
    Pool& pool = PoolDelThread();
    if (const auto it = pool.preparate.find(nome); it != pool.preparate.end())
        it->second.erase(sql);
}

bool KVTProvaConnessione(const QString& stringaConnessione, QString* errore)
{
    const QString nome = QStringLiteral("kvt_prova_%1").arg(++PoolDelThread().contatore);
    const bool ok = Apri(nome, stringaConnessione, errore);
    Chiudi(nome);
    return ok;
}

bool KVTStessoDatabase(const QString& primo, const QString& secondo)
{
    const auto database = [](const QString& stringa)
    {
        const TKVTCoppieConnessione coppie = KVTAnalizzaStringaConnessione(stringa);
        const auto valore = [&coppie](const char* chiave)
        { return KVTValoreConnessione(coppie, QLatin1String(chiave)).trimmed(); };
        const QString driver = valore("driver").toUpper();
        QString nome = valore("database");
        if (driver == QLatin1String("QSQLITE"))
        {
            if (!nome.isEmpty() && QDir::isRelativePath(nome))
                nome = CartellaApplicazione() + nome;
            return QStringList{driver, QDir::cleanPath(nome)};
        }
        const QString porta = valore("port");
        return QStringList{driver, valore("host").toLower(), porta.isEmpty() ? QStringLiteral("5432") : porta, nome,
                           valore("user")};
    };
    return database(primo) == database(secondo);
}

QString KVTCausaConnessione(const QString& errore)
{
    const QString dettaglio = errore.trimmed();
    if (dettaglio.isEmpty())
        return QStringLiteral("La connessione al database non si è aperta.");
    // The program's own causes are already in Italian.
    for (const char* proprio : {"Stringa di connessione", "Driver di database", "Nome del database",
                                "Funzione UPPER"})
        if (dettaglio.startsWith(QLatin1String(proprio)))
            return dettaglio;
    // The driver's texts (the server's and the client library's, in English or in Italian),
    // the most precise first: a refused password comes after a server reached.
    struct Causa
    {
        const char* modello;
        const char* frase;
    };
    static const Causa cause[] = {
        {"password authentication failed|autenticazione con password fallita|authentication failed|"
         "autenticazione .* fallita|no password supplied|nessuna password|role \".*\" does not exist|"
         "il ruolo \".*\" non esiste",
         "Il server ha rifiutato il nome utente o la password: controllare i due valori."},
        {"database \".*\" does not exist|il database \".*\" non esiste",
         "Il database indicato non esiste sul server: controllare il nome del database (va creato sul server "
         "prima del primo avvio)."},
        {"pg_hba\\.conf", "Il server non accetta connessioni da questo computer con questo utente: chiedere "
                           "all'amministratore del server di abilitarle."},
        {"could not translate host name|conversione del nome host|Name or service not known|"
         "Temporary failure in name resolution|nome o servizio sconosciuto",
         "Il nome del server non è stato trovato: controllare il nome o l'indirizzo del server."},
        {"Connection refused|Connessione rifiutata|could not connect|timeout expired|timeout scaduto|"
         "No route to host|Network is unreachable|connection to server .* failed|connessione al server .* non "
         "riuscita|server closed the connection",
         "Il server non risponde: controllare il nome o l'indirizzo del server e la porta, e che il server sia "
         "avviato e raggiungibile da questo computer."},
        {"unable to open database file|Error opening database|disk I/O error|file is not a database",
         "Il file del database non può essere aperto: controllare che la cartella esista e che il programma "
         "possa scriverci."},
    };
    QString frase = QStringLiteral("La connessione al database non si è aperta.");
    for (const Causa& c : cause)
    {
        const QRegularExpression modello(QString::fromUtf8(c.modello), QRegularExpression::CaseInsensitiveOption);
        if (modello.match(dettaglio).hasMatch())
        {
            frase = QString::fromUtf8(c.frase);
            break;
        }
    }
    return frase + QStringLiteral("\n\nDettaglio: ") + dettaglio;
}

namespace
{
/// The SQLite file of a connection string: relative to the program folder unless absolute.
QString FileSQLite(const TKVTCoppieConnessione& coppie)
{
    QString database = KVTValoreConnessione(coppie, QStringLiteral("database"));
    if (!database.isEmpty() && QDir::isRelativePath(database))
        database = CartellaApplicazione() + database;
    return database;
}

QString DiagnosiSQLite(const QString& file)
{
    if (file.isEmpty() || file == QLatin1String(":memory:"))
        return QString();
    const QFileInfo info(file);
    if (!info.exists())
    {
        if (QFileInfo(info.absolutePath()).isDir())
            return QString();
        return QStringLiteral("La cartella del database non esiste:\r\n") + QDir::toNativeSeparators(info.absolutePath()) +
               QStringLiteral("\r\n\r\nIl database \"") + QDir::toNativeSeparators(file) +
               QStringLiteral("\" non può essere aperto né creato.");
    }
    const QString nome = QDir::toNativeSeparators(file);
    if (!info.isFile())
        return QStringLiteral("Il percorso del database non è un file:\r\n") + nome;
    if (info.size() == 0)
        return QString();

    // Read-only, outside the pool: the check writes nothing into the file and leaves nothing
    // beside it. A database in write-ahead-log mode gets its "-wal" and "-shm" files made by any
    // open, a read-only one too, and a read-only connection cannot remove them; so when neither a
    // log nor a journal is beside it (no program has it open, nothing waits to be written into
    // it) the file is read as one that does not change. A log beside it without its index
    // ("-shm"), as a program that stopped without closing the database leaves it, needs an index
    // to be read, which the reading would make beside the file: the file and its log are read as a
    // copy in a private temporary folder instead. With both beside it a program has it open, and
    // an ordinary read-only open reads it and makes nothing new. A damaged result of a reading
    // made without the index is checked again with an ordinary read-only open when the index has
    // appeared meanwhile (another workstation opened the database while it was read).
    // The whole check (integrity_check, not quick_check) also compares every index with its
    // table: a damaged index would otherwise let the program write into a damaged file.
    const auto controlla = [](const QString& percorso, bool fisso, QString& errore, QStringList& esito)
    {
        errore.clear();
        esito.clear();
        const QString connessione = QStringLiteral("kvt_diagnosi_%1").arg(++PoolDelThread().contatore);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connessione);
            if (fisso)
            {
                db.setDatabaseName(QUrl::fromLocalFile(percorso).toString(QUrl::FullyEncoded) +
                                   QStringLiteral("?immutable=1"));
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
            }
            else
            {
                db.setDatabaseName(percorso);
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=15000"));
            }
            if (!db.open())
                errore = db.lastError().text();
            else
            {
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
                    errore = q.lastError().text();
                else
                    while (q.next())
                        esito.append(q.value(0).toString());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connessione);
    };
    const auto esiste = [&file](const char* accanto) { return QFileInfo::exists(file + QLatin1String(accanto)); };
    QString errore;
    QStringList esito;
    const bool log = esiste("-wal");
    const bool fisso = !log && !esiste("-journal");
    bool senzaIndice = fisso;
    if (fisso)
        controlla(file, true, errore, esito);
    else if (log && !esiste("-shm"))
    {
        // The copy's folder, and the index its reading makes there, go when the check ends.
        QTemporaryDir copia;
        const QString copiaFile = copia.filePath(QStringLiteral("controllo.sqlite"));
        senzaIndice = copia.isValid() && QFile::copy(file, copiaFile) &&
                      QFile::copy(file + QStringLiteral("-wal"), copiaFile + QStringLiteral("-wal"));
        if (senzaIndice)
            controlla(copiaFile, false, errore, esito);
        else
            controlla(file, false, errore, esito);
    }
    else
        controlla(file, false, errore, esito);
    if (senzaIndice && (!errore.isEmpty() || esito != QStringList{QStringLiteral("ok")}) &&
        (fisso ? esiste("-wal") || esiste("-journal") : esiste("-shm")))
        controlla(file, false, errore, esito);

    const QString ripristino = QStringLiteral("\r\n\r\nRipristinare una copia del database dalla cartella Backup del "
                                              "programma, oppure scegliere un altro database.");
    if (!errore.isEmpty())
    {
        const QString testo = errore.toLower();
        if (testo.contains(QLatin1String("not a database")))
            return QStringLiteral("Il file del database non è un database del programma:\r\n") + nome +
                   QStringLiteral("\r\n\r\nIl suo contenuto non è quello di un database SQLite (forse è stato "
                                  "sostituito o copiato male).") +
                   ripristino;
        if (testo.contains(QLatin1String("malformed")) || testo.contains(QLatin1String("corrupt")))
            return QStringLiteral("Il database è danneggiato e non può essere usato:\r\n") + nome + ripristino;
        return QStringLiteral("Il database non può essere letto:\r\n") + nome + QStringLiteral("\r\n\r\nCausa: ") +
               errore.trimmed();
    }
    if (esito != QStringList{QStringLiteral("ok")})
        return QStringLiteral("Il database è danneggiato e non può essere usato:\r\n") + nome +
               QStringLiteral("\r\n\r\nDettaglio tecnico del controllo: ") + esito.mid(0, 3).join(QStringLiteral("; ")) +
               ripristino;
    return QString();
}

QString DiagnosiPostgreSQL(const TKVTCoppieConnessione& coppie, const QString& stringa)
{
    // A connection of the pool: the start's connection check that follows takes it again.
    QString errore;
    const QString nome = KVTPrendiConnessione(stringa, &errore);
    if (!nome.isEmpty())
    {
        KVTRestituisciConnessione(nome);
        return QString();
    }
    const QString database = KVTValoreConnessione(coppie, QStringLiteral("database"));
    QString server = KVTValoreConnessione(coppie, QStringLiteral("host"));
    if (server.isEmpty())
        server = QStringLiteral("localhost");
    const QString porta = KVTValoreConnessione(coppie, QStringLiteral("port"));
    if (!porta.isEmpty())
        server += u':' + porta;
    return QStringLiteral("Impossibile aprire il database \"") + database + QStringLiteral("\" del server PostgreSQL \"") +
           server + QStringLiteral("\":\r\n") + KVTCausaConnessione(errore);
}
} // namespace

QString KVTDiagnosiDatabase(const QString& stringaConnessione)
{
    bool ok = false;
    const TKVTCoppieConnessione coppie = KVTAnalizzaStringaConnessione(stringaConnessione, &ok);
    if (!ok || stringaConnessione.trimmed().isEmpty())
        return QString();
    bool driverNoto = false;
    const TKVTDialetto dialetto = TKVTDialetto::DaDriver(KVTValoreConnessione(coppie, QStringLiteral("driver")), &driverNoto);
    if (!driverNoto)
        return QString();
    if (dialetto.Tipo() == TKVTTipoDatabase::SQLite)
        return DiagnosiSQLite(FileSQLite(coppie));
    return DiagnosiPostgreSQL(coppie, stringaConnessione);
}

QString KVTModelloConnessione(const QString& modello, const QString& driver, const QString& porta)
{
    const QString scelto = driver.trimmed().toUpper();
    if (scelto.isEmpty())
        return modello;
    bool valido = false;
    const TKVTCoppieConnessione attuale = KVTAnalizzaStringaConnessione(modello, &valido);
    const bool eraSQLite =
        valido && KVTValoreConnessione(attuale, QStringLiteral("driver")).trimmed().toUpper() == QLatin1String("QSQLITE");
    if (scelto != QLatin1String("QPSQL"))
    {
        if (eraSQLite)
            return modello;
        return KVTComponiStringaConnessione({{QStringLiteral("driver"), QStringLiteral("QSQLITE")},
                                             {QStringLiteral("database"), QStringLiteral("#DBNAME#.sqlite")}});
    }
    bool numero = false;
    const int n = porta.trimmed().toInt(&numero);
    TKVTCoppieConnessione coppie = {{QStringLiteral("driver"), QStringLiteral("QPSQL")},
                                    {QStringLiteral("host"), QStringLiteral("#IPSQL#")},
                                    {QStringLiteral("port"), numero && n > 0 && n < 65536 ? QString::number(n)
                                                                                          : QStringLiteral("5432")},
                                    {QStringLiteral("database"), QStringLiteral("#DBNAME#")},
                                    {QStringLiteral("user"), QStringLiteral("#USER#")},
                                    {QStringLiteral("password"), QStringLiteral("#PASSWORD#")}};
    // Driver options (SSL, timeouts) belong to the server and stay.
    const QString opzioni = KVTValoreConnessione(attuale, QStringLiteral("options"));
    if (valido && !eraSQLite && !opzioni.isEmpty())
        coppie.append({QStringLiteral("options"), opzioni});
    return KVTComponiStringaConnessione(coppie);
}
