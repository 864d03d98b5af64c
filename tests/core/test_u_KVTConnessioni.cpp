/*
 * Tests the connection-string layer. This covers parsing and composing key=value pairs with braced
 * values, and rewriting a template for the driver and port a window chose. It also covers filling
 * placeholders from the gruv.ini beside the executable, turning driver error texts into Italian
 * causes, and telling whether two strings name the same database. Last, it covers the check of a
 * SQLite file before it is opened for work. The fixture points the executable path into a
 * temporary folder, so each test reads only the settings file it writes itself. The tests on real
 * drivers use the pairs given by KVTServerPostgreSQL and SQLite files in that folder.
 */
#include "kvt_test_support.h"
#include "u_KVTConnessioni.h"
#include "u_KVTDatabase.h"
#include "u_KVTIni.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ConnectionString, GrammarReadsPlainAndBracedValues)
{
    bool ok = false;
    // Keys are found without regard to case, so DRIVER finds driver. Spaces around a plain value
    // are trimmed, while a braced value keeps them and reads "}}" as one "}". So "{a;b}}c}" gives
    // "a;b}c", its ";" included.
    const auto coppie = KVTAnalizzaStringaConnessione(
        QStringLiteral("driver=QPSQL; host = db1 ;password={a;b}}c};options={ x }"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(KVTValoreConnessione(coppie, QStringLiteral("DRIVER")), QStringLiteral("QPSQL"));
    EXPECT_EQ(KVTValoreConnessione(coppie, QStringLiteral("host")), QStringLiteral("db1"));
    EXPECT_EQ(KVTValoreConnessione(coppie, QStringLiteral("password")), QStringLiteral("a;b}c"));
    EXPECT_EQ(KVTValoreConnessione(coppie, QStringLiteral("options")), QStringLiteral(" x "));
    // A key that is not there gives a null QString, not a failure.
    EXPECT_EQ(KVTValoreConnessione(coppie, QStringLiteral("user")), QString());

    // An unclosed brace, or a pair without "=", sets ok to false.
    KVTAnalizzaStringaConnessione(QStringLiteral("driver=QPSQL;password={open"), &ok);
    EXPECT_FALSE(ok);
    KVTAnalizzaStringaConnessione(QStringLiteral("driver"), &ok);
    EXPECT_FALSE(ok);

    // Composing braces a value that holds ";" or "}", so parsing the result gives back "x;}y"
    // unchanged.
    const QString scritto = KVTComponiStringaConnessione({{QStringLiteral("password"), QStringLiteral("x;}y")},
                                                          {QStringLiteral("user"), QStringLiteral("u")}});
    EXPECT_EQ(KVTValoreConnessione(KVTAnalizzaStringaConnessione(scritto), QStringLiteral("password")),
              QStringLiteral("x;}y"));
}

TEST(ConnectionString, TemplateFollowsTheDatabaseTheWindowChose)
{
    const QString sqlite = QStringLiteral("driver=QSQLITE;database=#DBNAME#.sqlite");
    const QString server = QStringLiteral(
        "driver=QPSQL;host=#IPSQL#;port=5433;database=#DBNAME#;user=#USER#;password=#PASSWORD#");
    struct Caso
    {
        const char* caso;
        QString modello;
        const char* driver;
        const char* porta;
        QString atteso;
    };
    // Choosing QPSQL gives the server form with the chosen port, and an empty port falls back to
    // 5432. Extra options survive the change. Choosing QSQLITE gives the file form, unless the
    // template already names a file of its own. An empty driver leaves the template untouched. The
    // driver "qsqlite" is matched without regard to case.
    const Caso casi[] = {
        {"to the server", sqlite, "QPSQL", "5433", server},
        {"server, other port", server, "QPSQL", "6000", QString(server).replace(QStringLiteral("5433"), QStringLiteral("6000"))},
        {"server, no port", server, "QPSQL", "", QString(server).replace(QStringLiteral("5433"), QStringLiteral("5432"))},
        {"server options stay", server + QStringLiteral(";options=sslmode=require"), "QPSQL", "5433",
         server + QStringLiteral(";options=sslmode=require")},
        {"back to the file", server, "QSQLITE", "", sqlite},
        {"a file of its own stays", QStringLiteral("driver=QSQLITE;database=/srv/gruv/dati.sqlite"), "qsqlite", "",
         QStringLiteral("driver=QSQLITE;database=/srv/gruv/dati.sqlite")},
        {"no choice", server, "", "", server},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(KVTModelloConnessione(c.modello, QString::fromLatin1(c.driver), QString::fromLatin1(c.porta)),
                  c.atteso);
    }
}

class StringaConnessioneTest : public ::testing::Test
{
protected:
    // Every settings read follows the executable path, so the temporary folder holds the only
    // gruv.ini the tests can see. TearDown clears the path so later tests do not inherit it.
    void SetUp() override { ImpostaPercorsoEseguibile(dir.filePath(QStringLiteral("gruv"))); }
    void TearDown() override { ImpostaPercorsoEseguibile(QString()); }

    void Ini(const QByteArray& testo)
    {
        QFile f(dir.filePath(QStringLiteral("gruv.ini")));
        // Truncate makes each case in a loop replace the text the case before it wrote.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(testo);
    }

    QTemporaryDir dir;
};

TEST_F(StringaConnessioneTest, PlaceholdersAreFilledFromTheSettings)
{
    struct Caso
    {
        const char* nome;
        QByteArray ini;
        QString nomeDB;
        QString attesa;
    };
    // There is one template per mode, and ModoAut chooses which key is read.
    const QByteArray modello = "ConnectionString_AutSqlServer=driver=QPSQL;host=#IPSQL##INSTANCENAME#;"
                               "database=#DBNAME#;user=#USER#;password=#PASSWORD#\n"
                               "ConnectionString_AutWindows=driver=QSQLITE;database=#DBNAME#.sqlite\n";
    // An empty InstanceName adds nothing to the host, while a given one is joined as
    // host\instance, with localhost when IPSql is missing. Missing keys fall back to
    // localhost\SQLEXPRESS, KVT_GRUV, sa and an empty password. ModoAut is compared with case, so
    // "windows" or no mode at all gives an empty string. A database name passed in replaces
    // DDBName.
    const Caso casi[] = {
        {"instance empty", "[DATABASE]\nModoAut=SQLSERVER\nIPSql=srv\nInstanceName=\nDDBName=D\nUser=u\nPassword=p\n" + modello,
         {}, QStringLiteral("driver=QPSQL;host=srv;database=D;user=u;password=p")},
        {"instance given", "[DATABASE]\nModoAut=SQLSERVER\nInstanceName=SQLEXPRESS\nDDBName=D\nUser=u\n" + modello,
         {}, QStringLiteral("driver=QPSQL;host=localhost\\SQLEXPRESS;database=D;user=u;password=")},
        {"defaults", "[DATABASE]\nModoAut=SQLSERVER\n" + modello,
         {}, QStringLiteral("driver=QPSQL;host=localhost\\SQLEXPRESS;database=KVT_GRUV;user=sa;password=")},
        {"windows mode", "[DATABASE]\nModoAut=WINDOWS\nDDBName=D\n" + modello, {}, QStringLiteral("driver=QSQLITE;database=D.sqlite")},
        {"mode in small letters selects nothing", "[DATABASE]\nModoAut=windows\n" + modello, {}, QString()},
        {"no mode", "[DATABASE]\n" + modello, {}, QString()},
        {"database name given", "[DATABASE]\nModoAut=WINDOWS\nDDBName=D\n" + modello, QStringLiteral("Altro"),
         QStringLiteral("driver=QSQLITE;database=Altro.sqlite")},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        Ini(c.ini);
        // An empty nomeDB means the name comes from DDBName in the file.
        EXPECT_EQ(TKVTDatabase::StringaConnessione(c.nomeDB), c.attesa);
    }
}

TEST_F(StringaConnessioneTest, NoSettingsFileGivesNoConnectionString)
{
    EXPECT_EQ(TKVTDatabase::StringaConnessione(), QString());
}

TEST_F(StringaConnessioneTest, APasswordCannotChangeTheOtherParts)
{
    // This password holds ";", a "host=" pair and a placeholder in braces.
    Ini("[DATABASE]\nModoAut=SQLSERVER\nPassword=x;host=evil;{#DBNAME#}\nDDBName=D\n"
        "ConnectionString_AutSqlServer=driver=QPSQL;host=#IPSQL#;database=#DBNAME#;password=#PASSWORD#\n");
    const auto coppie = KVTAnalizzaStringaConnessione(TKVTDatabase::StringaConnessione());
    // The filled-in password is read back whole as one value: the host stays localhost, the
    // database stays D, and the #DBNAME# inside the password is not replaced.
    EXPECT_EQ(KVTValoreConnessione(coppie, QStringLiteral("host")), QStringLiteral("localhost"));
    EXPECT_EQ(KVTValoreConnessione(coppie, QStringLiteral("password")), QStringLiteral("x;host=evil;{#DBNAME#}"));
    EXPECT_EQ(KVTValoreConnessione(coppie, QStringLiteral("database")), QStringLiteral("D"));
}

TEST_F(StringaConnessioneTest, TestConnessioneOpensOrFails)
{
    // A new file in an existing folder opens. A missing folder, an empty string and this QODBC
    // string all return false.
    EXPECT_TRUE(TKVTDatabase::TestConnessione(
        QStringLiteral("driver=QSQLITE;database=") + dir.filePath(QStringLiteral("x.sqlite"))));
    EXPECT_FALSE(TKVTDatabase::TestConnessione(QStringLiteral("driver=QSQLITE;database=/no/such/dir/x.sqlite")));
    EXPECT_FALSE(TKVTDatabase::TestConnessione(QString()));
    EXPECT_FALSE(TKVTDatabase::TestConnessione(QStringLiteral("driver=QODBC;database=x")));
}

// The cause of a failed connection is told in Italian first, the driver's own text after it.
TEST(CausaConnessione, ItalianSentenceThenTheDriversText)
{
    struct Caso
    {
        const char* errore;
        const char* frase;
    };
    // Each driver text, in English or Italian, is paired with the sentence its cause must start
    // with. Password and role errors share one sentence, and a refused connection shares one with
    // a timeout. Text that matches nothing gets the generic sentence.
    const Caso casi[] = {
        {"connection to server at \"db.studio.it\" (10.0.0.5), port 5432 failed: FATAL:  password authentication "
         "failed for user \"gruv\" QPSQL: Unable to connect",
         "Il server ha rifiutato il nome utente o la password"},
        {"connection to server on socket \"/tmp/.s.PGSQL.5432\" failed: FATAL:  role \"ospite\" does not exist",
         "Il server ha rifiutato il nome utente o la password"},
        {"connessione al server su \"db\" (10.0.0.5), porta 5432 non riuscita: FATAL:  autenticazione con password "
         "fallita per l'utente \"gruv\"",
         "Il server ha rifiutato il nome utente o la password"},
        {"connection to server at \"localhost\" (127.0.0.1), port 5432 failed: FATAL:  database \"KVT_GRUV\" does "
         "not exist QPSQL: Unable to connect",
         "Il database indicato non esiste sul server"},
        {"could not translate host name \"dbserver\" to address: Name or service not known",
         "Il nome del server non è stato trovato"},
        {"connection to server at \"localhost\" (127.0.0.1), port 5433 failed: Connection refused\n\tIs the server "
         "running on that host and accepting TCP/IP connections?",
         "Il server non risponde"},
        {"connessione al server su \"10.0.0.9\", porta 5432 non riuscita: timeout scaduto", "Il server non risponde"},
        {"connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  no pg_hba.conf entry for host "
         "\"10.0.0.7\", user \"gruv\", database \"KVT_GRUV\", no encryption",
         "Il server non accetta connessioni da questo computer"},
        {"unable to open database file Error opening database", "Il file del database non può essere aperto"},
        {"something else entirely", "La connessione al database non si è aperta."},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.errore);
        const QString causa = KVTCausaConnessione(QString::fromUtf8(c.errore));
        EXPECT_TRUE(causa.startsWith(QString::fromUtf8(c.frase))) << causa.toStdString();
        // The driver's text, trimmed, always follows after a blank line and "Dettaglio: ", so the
        // original detail is kept.
        EXPECT_TRUE(causa.endsWith(QStringLiteral("\n\nDettaglio: ") + QString::fromUtf8(c.errore).trimmed()))
            << causa.toStdString();
    }
    // The program's own causes are Italian already; nothing at all says only that it failed.
    EXPECT_EQ(KVTCausaConnessione(QStringLiteral("Nome del database mancante")),
              QStringLiteral("Nome del database mancante"));
    // An empty error gives the generic sentence alone, with no detail part.
    EXPECT_EQ(KVTCausaConnessione(QString()), QStringLiteral("La connessione al database non si è aperta."));
}

// The same with the real drivers: a database missing on the PostgreSQL server, a server that
// does not answer, a SQLite folder that does not exist.
TEST(CausaConnessione, RealDriversFailures)
{
    // The server's pairs are copied without their driver and database, and then a database name
    // the server is not expected to hold is added.
    const TKVTCoppieConnessione server = KVTServerPostgreSQL();
    TKVTCoppieConnessione senzaDatabase = {{QStringLiteral("driver"), QStringLiteral("QPSQL")}};
    for (const auto& [chiave, valore] : server)
        if (chiave.compare(QStringLiteral("database"), Qt::CaseInsensitive) != 0 &&
            chiave.compare(QStringLiteral("driver"), Qt::CaseInsensitive) != 0)
            senzaDatabase.append({chiave, valore});
    senzaDatabase.append({QStringLiteral("database"), QStringLiteral("kvt_nessun_database_cosi")});
    struct Caso
    {
        QString stringa;
        const char* frase;
    };
    // The test relies on nothing answering on port 1 of the loopback address, and on the SQLite
    // folder not existing.
    const Caso casi[] = {
        {KVTComponiStringaConnessione(senzaDatabase), "Il database indicato non esiste sul server"},
        {QStringLiteral("driver=QPSQL;host=127.0.0.1;port=1;database=x;user=x;password=x"), "Il server non risponde"},
        {QStringLiteral("driver=QSQLITE;database=/nessuna/cartella/KVT_GRUV.sqlite"),
         "Il file del database non può essere aperto"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.frase);
        QString errore;
        // When the connection fails, KVTProvaConnessione returns false and fills errore with the
        // driver's text, which is then classified.
        ASSERT_FALSE(KVTProvaConnessione(c.stringa, &errore));
        const QString causa = KVTCausaConnessione(errore);
        EXPECT_TRUE(causa.startsWith(QString::fromUtf8(c.frase))) << causa.toStdString();
        EXPECT_TRUE(causa.contains(QStringLiteral("Dettaglio: "))) << causa.toStdString();
    }
}

// Only another database makes a change of connection: the same one written otherwise does not.
TEST_F(StringaConnessioneTest, SameDatabaseWrittenOtherwise)
{
    struct Caso
    {
        const char* primo;
        const char* secondo;
        bool stesso;
    };
    // Key order, an empty password, the case of driver and host, the default port 5432, another
    // password and extra options do not change the database. Another database, host, port, user or
    // driver does. A bare SQLite file name matches the same file given with the full path of the
    // executable's folder.
    const Caso casi[] = {
        {"driver=QPSQL;host=/run/pg;port=54336;user=postgres;database=KVT",
         "driver=QPSQL;host=/run/pg;port=54336;database=KVT;user=postgres;password=", true},
        {"driver=QPSQL;host=DB.studio.it;database=KVT;user=gruv;password=a",
         "driver=qpsql;host=db.studio.it;port=5432;database=KVT;user=gruv;password=b;options=sslmode=require", true},
        {"driver=QPSQL;host=db;database=KVT;user=gruv", "driver=QPSQL;host=db;database=ALTRO;user=gruv", false},
        {"driver=QPSQL;host=db;database=KVT;user=gruv", "driver=QPSQL;host=db2;database=KVT;user=gruv", false},
        {"driver=QPSQL;host=db;port=5433;database=KVT;user=gruv", "driver=QPSQL;host=db;database=KVT;user=gruv", false},
        {"driver=QPSQL;host=db;database=KVT;user=gruv", "driver=QPSQL;host=db;database=KVT;user=altro", false},
        {"driver=QSQLITE;database=KVT_GRUV.sqlite", "driver=QSQLITE;database={%1/KVT_GRUV.sqlite}", true},
        {"driver=QSQLITE;database=KVT_GRUV.sqlite", "driver=QSQLITE;database=NUOVO.sqlite", false},
        {"driver=QSQLITE;database=KVT_GRUV.sqlite", "driver=QPSQL;host=db;database=KVT_GRUV.sqlite", false},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.secondo);
        // arg puts the temporary folder, the one SetUp set as the executable's folder, in place of
        // %1.
        EXPECT_EQ(KVTStessoDatabase(QString::fromLatin1(c.primo), QString::fromLatin1(c.secondo).arg(dir.path())),
                  c.stesso);
    }
}

/// A SQLite file the program cannot read is told by the check and never opened for work: the
/// connection window's test fails with the cause, and the file is left exactly as it was. A file
/// not there yet in an existing folder, or an empty one, is a new database.
TEST_F(StringaConnessioneTest, ASQLiteFileThatIsNotADatabaseIsToldAndLeftAlone)
{
    struct Caso
    {
        const char* nome;
        QByteArray contenuto; // what the file holds; empty name: no file
        bool presente;
        QString causa; // the check's first words; empty when the database can be used
    };
    // Plain text, and a SQLite header of 16 bytes padded with zeroes to 100, are not databases. An
    // empty file, or no file at all in an existing folder, counts as a new database and gets no
    // cause.
    const Caso casi[] = {
        {"text file", "Note della settimana\n", true,
         QStringLiteral("Il file del database non è un database del programma:")},
        {"header only", QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0'), true,
         QStringLiteral("Il file del database non è un database del programma:")},
        {"empty file", QByteArray(), true, QString()},
        {"no file yet", QByteArray(), false, QString()},
    };
    const QString file = dir.filePath(QStringLiteral("dati.sqlite"));
    const QString stringa = QStringLiteral("driver=QSQLITE;database=") + file;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        // The file is removed first, so each case starts without the file the case before it left.
        QFile::remove(file);
        if (c.presente)
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.contenuto);
        }
        const QString causa = KVTDiagnosiDatabase(stringa);
        if (c.causa.isEmpty())
        {
            EXPECT_EQ(causa, QString());
            // A usable database ends the case here, and nothing tries to open it.
            continue;
        }
        EXPECT_TRUE(causa.startsWith(c.causa)) << causa.toStdString();
        EXPECT_TRUE(causa.contains(file));
        QString errore;
        // The real open fails as well, with SQLite's "not a database" text.
        EXPECT_FALSE(KVTProvaConnessione(stringa, &errore));
        EXPECT_TRUE(errore.contains(QStringLiteral("not a database"))) << errore.toStdString();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The bytes are unchanged and no "-wal" was made, so neither the check nor the failed open
        // wrote to the file.
        EXPECT_EQ(f.readAll(), c.contenuto);
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
    }
    // A missing folder has a cause of its own, with the path on the next line. An empty string and
    // a non-SQLite driver get no diagnosis.
    EXPECT_TRUE(KVTDiagnosiDatabase(QStringLiteral("driver=QSQLITE;database=/no/such/dir/x.sqlite"))
                    .startsWith(QStringLiteral("La cartella del database non esiste:\r\n/no/such/dir")));
    EXPECT_EQ(KVTDiagnosiDatabase(QString()), QString());
    EXPECT_EQ(KVTDiagnosiDatabase(QStringLiteral("driver=QODBC;database=x")), QString());
}

/// The start's check of a SQLite file that a program left with its write-ahead log beside it (it
/// stopped without closing the database): the rows in the log are read with the file, and the
/// check makes nothing beside it, not even the log's index ("-shm"), whether the database is sound
/// or damaged. With the index there too (a program has the database open) it reads as well and
/// leaves both as they were.
TEST_F(StringaConnessioneTest, ALogLeftBesideTheFileIsReadAndNothingIsMadeBesideIt)
{
    // A database whose newest row is only in its log: the files copied while the connection that
    // wrote it is open, as a program that stops leaves them.
    const QString origine = dir.filePath(QStringLiteral("origine.sqlite"));
    QByteArray dati;
    QByteArray registro;
    {
        // The named connection keeps clear of the program's connections. It is removed only after
        // the block ends, because Qt wants no live handle to a connection when removeDatabase
        // runs.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kvt_registro"));
        db.setDatabaseName(origine);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        // With automatic checkpoints off, later writes stay in the log instead of moving into the
        // main file.
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE t (n INTEGER PRIMARY KEY, testo TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE INDEX ix_t ON t (testo)")));
        ASSERT_TRUE(q.exec(QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 2000) "
                                          "INSERT INTO t SELECT n, printf('riga %05d', n) FROM s")));
        // The truncating checkpoint moves the 2000 rows into the main file and empties the log, so
        // only row 2001 below lives in the log.
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO t VALUES (2001, 'ultima riga')")));
        QFile f(origine);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Both files are copied while the connection is still open, the state a program leaves
        // when it stops without closing.
        dati = f.readAll();
        QFile w(origine + QStringLiteral("-wal"));
        ASSERT_TRUE(w.open(QIODevice::ReadOnly));
        registro = w.readAll();
        // The query is released before the close so the connection can close.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kvt_registro"));
    // Over 40000 bytes makes sure the overwritten range below, bytes 16384 to 28671, lies inside
    // the file.
    ASSERT_GT(dati.size(), 40000);
    ASSERT_GT(registro.size(), 0);
    // Pages in the middle of the table and its index overwritten; the log is as it was.
    QByteArray rovinato = dati;
    // 12288 bytes starting at offset 16384 are filled with 0x5a, and the log copy is left as it
    // was.
    rovinato.replace(4 * 4096, 3 * 4096, QByteArray(3 * 4096, '\x5a'));

    struct Caso
    {
        const char* caso;
        QByteArray dati;
        bool indice;       // the log's index beside it too
        const char* causa; // the check's first words; empty when the database can be used
    };
    // A sound file with its log reads as usable. A damaged one is reported. An empty "-shm" beside
    // both, as when a program holds the database open, is read around and left in place.
    const Caso casi[] = {
        {"a sound database with its log", dati, false, ""},
        {"a damaged database with its log", rovinato, false, "Il database è danneggiato"},
        {"a database open in a program", dati, true, ""},
    };
    const QString file = dir.filePath(QStringLiteral("studio.sqlite"));
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.caso);
        // The file, its log and its index are cleared so each case builds its own set.
        for (const char* accanto : {"", "-wal", "-shm"})
            QFile::remove(file + QLatin1String(accanto));
        const auto scrivi = [](const QString& percorso, const QByteArray& contenuto)
        {
            QFile f(percorso);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(contenuto);
        };
        scrivi(file, c.dati);
        scrivi(file + QStringLiteral("-wal"), registro);
        if (c.indice)
            scrivi(file + QStringLiteral("-shm"), QByteArray());
        const QString causa = KVTDiagnosiDatabase(QStringLiteral("driver=QSQLITE;database=") + file);
        EXPECT_TRUE(*c.causa == 0 ? causa.isEmpty() : causa.startsWith(QString::fromUtf8(c.causa)))
            << causa.toStdString();
        // The index exists afterwards only when the case wrote it, so the check made no "-shm" and
        // no rollback journal.
        EXPECT_EQ(QFileInfo::exists(file + QStringLiteral("-shm")), c.indice);
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file and the log are both byte for byte as written, so the check wrote to neither.
        EXPECT_EQ(f.readAll(), c.dati);
        QFile w(file + QStringLiteral("-wal"));
        ASSERT_TRUE(w.open(QIODevice::ReadOnly));
        EXPECT_EQ(w.readAll(), registro);
    }

    // The row of the log is the database's: the program opens it and finds it.
    QFile::remove(file + QStringLiteral("-shm"));
    {
        QFile f(file);
        // The sound file is written back over the last case's file, and the log from that case is
        // still beside it, as the opening read needs.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dati);
    }
    QString errore;
    // KVTPrendiConnessione returns a connection name, or an empty one with errore filled. The name
    // is given back with KVTRestituisciConnessione, and all connections are closed at the end.
    const QString nome = KVTPrendiConnessione(QStringLiteral("driver=QSQLITE;database=") + file, &errore);
    ASSERT_FALSE(nome.isEmpty()) << errore.toStdString();
    {
        // Passing false fetches the connection without opening it again.
        QSqlQuery q(QSqlDatabase::database(nome, false));
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT testo FROM t WHERE n = 2001")));
        ASSERT_TRUE(q.next());
        // Row 2001 existed only in the log, so finding it shows the log is read when the program
        // opens the file.
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("ultima riga"));
    }
    KVTRestituisciConnessione(nome);
    KVTChiudiConnessioni();
}
