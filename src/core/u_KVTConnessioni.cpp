#include "u_KVTConnessioni.h"

#include "u_KVTDialetto.h"
#include "u_KVTIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace
{
struct Pool
{
    QHash<QString, QStringList> inattive; // connection string -> idle connection names
    QHash<QString, QString> stringaDi;    // connection name -> its connection string
    int contatore = 0;

    ~Pool()
    {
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
    QSqlQuery q(db);
    if (dialetto.Tipo() == TKVTTipoDatabase::SQLite)
    {
        // Several connections of one workstation share the file: readers never wait for a
        // writer, and a commit does not wait for the disk.
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    else
    {
        q.exec(QStringLiteral("SET client_min_messages TO WARNING"));
    }
    return true;
}

void Chiudi(const QString& nome)
{
    {
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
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
        pool.stringaDi.remove(nome);
        Chiudi(nome);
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
        pool.stringaDi.remove(nome);
        Chiudi(nome);
        return;
    }
    pool.inattive[it.value()].append(nome);
}

void KVTChiudiConnessioni()
{
    Pool& pool = PoolDelThread();
    for (auto it = pool.inattive.begin(); it != pool.inattive.end(); ++it)
        for (const QString& nome : std::as_const(it.value()))
        {
            pool.stringaDi.remove(nome);
            Chiudi(nome);
        }
    pool.inattive.clear();
}

bool KVTProvaConnessione(const QString& stringaConnessione, QString* errore)
{
    const QString nome = QStringLiteral("kvt_prova_%1").arg(++PoolDelThread().contatore);
    const bool ok = Apri(nome, stringaConnessione, errore);
    Chiudi(nome);
    return ok;
}
