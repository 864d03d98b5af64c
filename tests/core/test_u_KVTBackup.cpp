#include "u_KVTBackup.h"

#include "kvt_test_support.h"
#include "u_KVTConnessioni.h"
#include "u_KVTDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QSysInfo>
#include <chrono>
#include <thread>

// The backup of the database: a dated file that restores the committed data, readable by its
// owner only, logged; a failed or interrupted backup leaves no file with a backup's name, and the
// next one removes what it left. On both databases.

using TKVTBackupTest = KVTTestDatabase;

namespace
{
/// The counter values a backup holds, read from a database restored from it.
QStringList ContatoriNelBackup(KVTBackend backend, const QString& file)
{
    QStringList righe;
    const QString connessione = QStringLiteral("kvt_ripristino");
    QString nomeRipristino;
    {
        QSqlDatabase db;
        if (backend == KVTBackend::SQLite)
        {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connessione);
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        }
        else
        {
            // Restored with pg_restore into a database of its own.
            const TKVTCoppieConnessione server = KVTServerPostgreSQL();
            nomeRipristino = QStringLiteral("kvt_ripristino_%1").arg(QCoreApplication::applicationPid());
            QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connessione + QStringLiteral("_adm"));
            admin.setHostName(KVTValoreConnessione(server, QStringLiteral("host")));
            admin.setPort(KVTValoreConnessione(server, QStringLiteral("port")).toInt());
            admin.setUserName(KVTValoreConnessione(server, QStringLiteral("user")));
            admin.setDatabaseName(QStringLiteral("postgres"));
            EXPECT_TRUE(admin.open());
            QSqlQuery(admin).exec(QStringLiteral("SET client_min_messages TO WARNING"));
            QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS ") + nomeRipristino + QStringLiteral(" WITH (FORCE)"));
            EXPECT_TRUE(QSqlQuery(admin).exec(QStringLiteral("CREATE DATABASE ") + nomeRipristino + QStringLiteral(" TEMPLATE template0")));
            QProcess ripristino;
            ripristino.start(QStandardPaths::findExecutable(QStringLiteral("pg_restore")),
                             {QStringLiteral("--no-owner"), QStringLiteral("--host=") + admin.hostName(),
                              QStringLiteral("--port=") + QString::number(admin.port()),
                              QStringLiteral("--username=") + admin.userName(),
                              QStringLiteral("--dbname=") + nomeRipristino, file});
            EXPECT_TRUE(ripristino.waitForFinished(60000));
            EXPECT_EQ(ripristino.exitCode(), 0) << ripristino.readAllStandardError().toStdString();
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connessione);
            db.setHostName(admin.hostName());
            db.setPort(admin.port());
            db.setUserName(admin.userName());
            db.setDatabaseName(nomeRipristino);
        }
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT Nome, Valore FROM tb_Contatori ORDER BY Nome")));
        while (q.next())
            righe.append(q.value(0).toString() + u'=' + q.value(1).toString());
    }
    QSqlDatabase::removeDatabase(connessione);
    if (!nomeRipristino.isEmpty())
    {
        {
            QSqlDatabase admin = QSqlDatabase::database(connessione + QStringLiteral("_adm"));
            QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS ") + nomeRipristino + QStringLiteral(" WITH (FORCE)"));
        }
        QSqlDatabase::removeDatabase(connessione + QStringLiteral("_adm"));
    }
    return righe;
}

QStringList RigheLogBackup()
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Descrizione, Livello FROM tb_Log WHERE Sorgente = 'TKVTDatabase' ORDER BY ID_Log"));
    QStringList r;
    for (; !db.Eof(); db.Next())
        r.append(db.FieldByName(QStringLiteral("Livello")).AsString() + u' ' +
                 db.FieldByName(QStringLiteral("Descrizione")).AsString());
    return r;
}
} // namespace

TEST_P(TKVTBackupTest, BackupWritesADatedFileThatRestoresTheCommittedData)
{
    KVTAccedi(0); // an administrator's work
    TKVTDatabase db;
    db.Query(QStringLiteral("INSERT INTO tb_Contatori (Nome, Valore, Prefisso, Lunghezza) VALUES ('BK', 7, '', 5)"), 1);

    QString primo;
    QString secondo;
    {
        // Work still open in a unit of work is not part of the backup.
        TKVTTransazione transazione;
        TKVTDatabase interno;
        interno.Query(QStringLiteral("INSERT INTO tb_Contatori (Nome, Valore, Prefisso, Lunghezza) VALUES ('NON', 1, '', 5)"), 1);
        ASSERT_TRUE(interno.Backup());
        primo = interno.FileBackup();
        ASSERT_TRUE(interno.Backup());
        secondo = interno.FileBackup();
        transazione.Commit();
    }
    EXPECT_NE(primo, secondo);
    const QRegularExpression nome(QStringLiteral("^\\d{4}_\\d{2}_\\d{2}-\\d{2}_\\d{2}_\\d{2}-") + ambiente->NomeDatabase() +
                                  QStringLiteral("(-2)?\\.bak$"));
    EXPECT_TRUE(nome.match(QFileInfo(primo).fileName()).hasMatch()) << primo.toStdString();
    EXPECT_EQ(QFileInfo(primo).absolutePath(), QFileInfo(ambiente->Cartella() + QStringLiteral("Backup")).absoluteFilePath());
    // The backup holds personal data: readable by its owner only.
    const QFileDevice::Permissions altri = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_TRUE(QFile::permissions(primo).testFlag(QFileDevice::ReadOwner));
    EXPECT_EQ(QFile::permissions(primo) & altri, QFileDevice::Permissions());
    EXPECT_EQ(ContatoriNelBackup(GetParam(), primo), QStringList{QStringLiteral("BK=7")});
    EXPECT_EQ(RigheLogBackup(), (QStringList{QStringLiteral("1 BACKUP DATABASE: Backup eseguito correttamente"),
                                             QStringLiteral("1 BACKUP DATABASE: Backup eseguito correttamente")}));

    if (GetParam() == KVTBackend::SQLite)
    {
        // Without a database name in the settings the connection's default names the file.
        QFile ini(ambiente->FileIni());
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        QString testo = QString::fromUtf8(ini.readAll());
        ini.close();
        testo.remove(QRegularExpression(QStringLiteral("DDBName=[^\\r\\n]*\\r?\\n")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(testo.toUtf8());
        ini.close();
        KVTChiudiConnessioni();
        TKVTDatabase predefinito;
        ASSERT_TRUE(predefinito.Backup());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("-KVT_GRUV(-\\d+)?\\.bak$"))
                        .match(predefinito.FileBackup())
                        .hasMatch())
            << predefinito.FileBackup().toStdString();
    }
}

TEST_P(TKVTBackupTest, FailedBackupIsLoggedAndLeavesNoFile)
{
    KVTAccedi(0);
    QFile ostacolo(ambiente->Cartella() + QStringLiteral("Backup"));
    ASSERT_TRUE(ostacolo.open(QIODevice::WriteOnly));
    ostacolo.close();
    TKVTDatabase db;
    EXPECT_FALSE(db.Backup());
    EXPECT_EQ(db.FileBackup(), QString());
    EXPECT_EQ(RigheLogBackup(),
              QStringList{QStringLiteral("99 ERRORE - BACKUP DATABASE: Errore nell'operazione di backup")});
}

// A backup cut short leaves no file with a backup's name: the copy is written under a name of its
// own and renamed once complete. A database of some megabytes is backed up by a process of its
// own, killed as soon as its copy has begun; over a few tries at least one kill lands while the
// copy is being written, and no try leaves a ".bak" that is not a complete backup.
TEST_P(TKVTBackupTest, ABackupKilledHalfWayLeavesNoFileWithABackupsName)
{
    {
        TKVTDatabase db;
        ASSERT_TRUE(db.Query(QStringLiteral("INSERT INTO tb_Contatori (Nome, Valore, Prefisso, Lunghezza) VALUES "
                                            "('BK', 7, '', 5)"),
                             1));
        ASSERT_TRUE(db.Query(QStringLiteral("CREATE TABLE t_zavorra (N INTEGER, Testo TEXT)"), 1));
        // About 60 MB of text that does not compress much.
        ASSERT_TRUE(db.Query(GetParam() == KVTBackend::SQLite
                                 ? QStringLiteral("INSERT INTO t_zavorra WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                                  "SELECT i + 1 FROM n WHERE i < 60000) SELECT i, hex(randomblob(500)) "
                                                  "FROM n")
                                 : QStringLiteral("INSERT INTO t_zavorra SELECT i, (SELECT string_agg(md5(random()::text), "
                                                  "'') FROM generate_series(1, 31) WHERE i > 0) FROM "
                                                  "generate_series(1, 60000) i"),
                             1));
    }
    KVTChiudiConnessioni();
    const QString percorso = ambiente->Cartella() + QStringLiteral("Backup");
    // The folder as it is now (a QDir keeps the listing it read first).
    const auto file = [&percorso](const QStringList& filtri = {})
    { return QDir(percorso).entryList(filtri, QDir::Files); };
    const QDir cartella(percorso);
    int interrotti = 0;
    for (int prova = 0; prova < 5 && interrotti < 2; ++prova)
    {
        SCOPED_TRACE(prova);
        // What a try before left (the part of a copy cut short) is not this try's file.
        for (const QString& f : file())
            QFile::remove(cartella.filePath(f));
        QProcess figlio;
        figlio.start(QStringLiteral(KVT_BACKUP_FIGLIO), {ambiente->Cartella()});
        ASSERT_TRUE(figlio.waitForStarted(30000));
        ASSERT_TRUE(figlio.waitForReadyRead(30000));
        ASSERT_TRUE(figlio.readLine().startsWith("PRONTO"));
        // Killed once its file has appeared, that is while the copy is written.
        QElapsedTimer attesa;
        attesa.start();
        while (figlio.state() == QProcess::Running && attesa.elapsed() < 30000 &&
               file().isEmpty())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        figlio.kill();
        figlio.waitForFinished(30000);
        const bool finito = figlio.readAll().contains("FINE 1");
        if (!finito)
            ++interrotti;
        // Only a backup that ended has a backup's name, and it is whole.
        const QStringList nomi = file({QStringLiteral("*.bak")});
        EXPECT_EQ(nomi.size(), finito ? 1 : 0) << nomi.join(u' ').toStdString();
        for (const QString& f : nomi)
        {
            EXPECT_EQ(ContatoriNelBackup(GetParam(), cartella.filePath(f)), QStringList{QStringLiteral("BK=7")});
            QFile::remove(cartella.filePath(f));
        }
    }
    EXPECT_GE(interrotti, 1);
}

// What a backup cut short left in the folder (its ".parziale" files with the "-journal" SQLite wrote
// beside one, and the lock of the folder held by a program that died) goes with the next backup,
// which then writes its own file; the lock is let go when it ends. A file of the folder that is no
// partial copy stays.
TEST_P(TKVTBackupTest, TheNextBackupRemovesWhatABackupCutShortLeft)
{
    KVTAccedi(0);
    const QDir cartella(ambiente->Cartella() + QStringLiteral("Backup"));
    ASSERT_TRUE(cartella.mkpath(QStringLiteral(".")));
    const QStringList resti = {QStringLiteral("2025_06_01-10_00_00-KVT_GRUV.bak.parziale"),
                               QStringLiteral("2025_06_01-10_00_05-KVT_GRUV-2.bak.parziale"),
                               QStringLiteral("2025_06_01-10_00_05-KVT_GRUV-2.bak.parziale-journal")};
    for (const QString& nome : resti + QStringList{QStringLiteral("2025_05_01-09_00_00-KVT_GRUV.bak")})
    {
        QFile f(cartella.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("copia");
    }
    // The lock of a backup whose program has ended without letting it go.
    QProcess finito;
    finito.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(finito.waitForStarted(30000));
    const qint64 pid = finito.processId();
    ASSERT_TRUE(finito.waitForFinished(30000));
    {
        QFile blocco(cartella.filePath(QStringLiteral(".backup.lock")));
        ASSERT_TRUE(blocco.open(QIODevice::WriteOnly));
        blocco.write(QStringLiteral("%1\ntrue\n%2\n").arg(pid).arg(QSysInfo::machineHostName()).toUtf8());
    }
    TKVTDatabase db;
    ASSERT_TRUE(db.Backup()) << db.ErroreBackup().toStdString();
    const QStringList dopo = QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& nome : resti)
        EXPECT_FALSE(dopo.contains(nome)) << nome.toStdString();
    EXPECT_TRUE(dopo.contains(QStringLiteral("2025_05_01-09_00_00-KVT_GRUV.bak")));
    EXPECT_TRUE(dopo.contains(QFileInfo(db.FileBackup()).fileName()));
    EXPECT_FALSE(dopo.contains(QStringLiteral(".backup.lock")));
    EXPECT_EQ(dopo.size(), 2) << dopo.join(u' ').toStdString();
    EXPECT_EQ(ContatoriNelBackup(GetParam(), db.FileBackup()), QStringList());
}

KVT_SU_ENTRAMBI(TKVTBackupTest);
