#include "U_kvtupdater.h"
#include "kvt_test_support.h"
#include "u_KVTAvvio.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_Principale.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

namespace
{
void CopiaCartella(const QString& da, const QString& a)
{
    QDirIterator it(da, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString file = it.next();
        const QString destinazione = a + file.mid(da.size());
        QDir().mkpath(QFileInfo(destinazione).absolutePath());
        QFile::copy(file, destinazione);
    }
}

/// Closes the main window as soon as it is shown; counts how many appeared.
struct ChiusuraFinestraPrincipale
{
    int viste = 0;
    QTimer timer;
    ChiusuraFinestraPrincipale()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<Tform_Principale*>(w); p && p->isVisible())
                {
                    ++viste;
                    p->close();
                }
        });
        timer.start(50);
    }
};

QStringList LogDescrizioni()
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Descrizione FROM tb_Log ORDER BY ID_Log"));
    QStringList r;
    for (; !db.Eof(); db.Next())
        r.append(db.FieldByName(QStringLiteral("Descrizione")).AsString());
    return r;
}
} // namespace

/// The start-up on an empty database of each backend, the program's scripts beside it.
class StartupTest : public KVTTestDatabase
{
protected:
    bool ConSchema() const override { return false; }
    void SetUp() override
    {
        KVTTestDatabase::SetUp();
        if (HasFatalFailure())
            return;
        CopiaCartella(QStringLiteral(KVT_RUNTIME_DIR "/Updates"), ambiente->Cartella() + QStringLiteral("Updates"));
    }
};

TEST_P(StartupTest, StartsBringsTheSchemaUpToDateShowsTheMainWindowAndEnds)
{
    ChiusuraFinestraPrincipale chiusura;
    EXPECT_EQ(KVTEseguiAvvio(), 0);
    EXPECT_EQ(chiusura.viste, 1);
    EXPECT_NE(TagApplicazione, KVT_TAG_TERMINA);

    TKVTUpdater updater;
    EXPECT_FALSE(updater.LeggiVersioneDB().isEmpty());
    EXPECT_TRUE(updater.AggiornamentiDisponibili(updater.LeggiVersioneDB()).isEmpty());
    EXPECT_EQ(LogDescrizioni().last(), QStringLiteral("Programma chiuso"));
}

TEST_P(StartupTest, FailedConnectionEndsQuietlyBeforeAnyWindow)
{
    KVTScriviIniTest(ambiente->FileIni(), QStringLiteral("driver=QSQLITE;database=/no/such/dir/x.sqlite"),
                     QStringLiteral("x"));
    ChiusuraFinestraPrincipale chiusura;
    EXPECT_EQ(KVTEseguiAvvio(), 0);
    EXPECT_EQ(TagApplicazione, KVT_TAG_TERMINA);
    EXPECT_EQ(interazione.DialoghiMostrati.size(), 1);
    QApplication::processEvents();
    EXPECT_EQ(chiusura.viste, 0);
}

TEST_P(StartupTest, MissingSettingsFileIsToldAndEndsTheStartup)
{
    QFile::remove(ambiente->FileIni());
    ChiusuraFinestraPrincipale chiusura;
    EXPECT_EQ(KVTEseguiAvvio(), 0);
    EXPECT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_TRUE(interazione.DialoghiMostrati.isEmpty());
    EXPECT_EQ(chiusura.viste, 0);
    EXPECT_FALSE(QFile::exists(ambiente->FileIni()));
}

KVT_SU_ENTRAMBI(StartupTest);

/// The real executable, started offscreen in a program folder of its own on the installed
/// settings file, stopped by the system's termination request.
TEST(Executable, StartsOffscreenOnTheInstalledSettingsAndStopsCleanly)
{
    QTemporaryDir cartella;
    const QString dir = cartella.path() + u'/';
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVT_PROGRAM_DIR "/gruv"), dir + QStringLiteral("gruv")));
    QFile::setPermissions(dir + QStringLiteral("gruv"), QFile::permissions(QStringLiteral(KVT_PROGRAM_DIR "/gruv")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVT_RUNTIME_DIR "/gruv.ini"), dir + QStringLiteral("gruv.ini")));
    CopiaCartella(QStringLiteral(KVT_RUNTIME_DIR "/Updates"), dir + QStringLiteral("Updates"));

    QProcess gruv;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    gruv.setProcessEnvironment(env);
    gruv.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    gruv.start(dir + QStringLiteral("gruv"), {});
    ASSERT_TRUE(gruv.waitForStarted(10000));

    // The schema is in place once the start-up logged the last version it applied.
    const QString file = dir + QStringLiteral("KVT_GRUV.sqlite");
    bool pronto = false;
    for (int i = 0; i < 300 && !pronto && gruv.state() == QProcess::Running; ++i)
    {
        KVTAttendi(100);
        if (!QFile::exists(file))
            continue;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("osservatore"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
        {
            QSqlQuery q(db);
            pronto = q.exec(QStringLiteral("SELECT COUNT(*) FROM tb_ParametriSistema WHERE Descrizione = 'DBVersion'")) &&
                     q.next() && q.value(0).toInt() == 1;
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("osservatore"));
    }
    ASSERT_TRUE(pronto);
    KVTAttendi(500);
    ASSERT_EQ(gruv.state(), QProcess::Running);
    gruv.terminate();
    ASSERT_TRUE(gruv.waitForFinished(20000));
    EXPECT_EQ(gruv.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(gruv.exitCode(), 0);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("verifica"));
    db.setDatabaseName(file);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT Descrizione FROM tb_Log ORDER BY ID_Log DESC LIMIT 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Programma chiuso"));
    q = QSqlQuery();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("verifica"));
}
