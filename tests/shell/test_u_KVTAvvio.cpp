#include "U_dll_handler.h"
#include "U_kvtupdater.h"
#include "kvt_pilota_finestre.h"
#include "kvt_test_support.h"
#include "kvt_versione.h"
#include "u_KVTAvvio.h"
#include "u_KVTDatabase.h"
#include "u_KVTFonteAccumulatori.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTStampaModuli.h"
#include "u_KVTUtenti.h"
#include "u_Principale.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

namespace
{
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
        KVTCopiaCartella(QStringLiteral(KVT_RUNTIME_DIR "/Updates"), ambiente->Cartella() + QStringLiteral("Updates"));
    }
};

/// The first start of a new office, driven as a user would: the database is first reached with
/// a wrong value (a wrong PostgreSQL password, a SQLite folder that does not exist), whose cause
/// the connection window shows until it is corrected; the update is declined, which is told and
/// ends the start; at the next start the update runs, ADMIN enters with an empty password and a
/// short new password is refused before a good one is stored.
TEST_P(StartupTest, FirstStartAsANewOfficeMeetsIt)
{
    TKVTInterazioneScriptata::Dialogo corretto;
    corretto.Esito = KVT_MR_OK;
    QString segreto;
    if (GetParam() == KVTBackend::PostgreSQL)
    {
        const auto [utente, password] = KVTUtentePostgreSQLConPassword(ambiente->NomeDatabase());
        const TKVTCoppieConnessione server = KVTServerPostgreSQL();
        const QString porta = KVTValoreConnessione(server, QStringLiteral("port"));
        segreto = QStringLiteral("Sbagliata77");
        KVTScriviIniTest(ambiente->FileIni(),
                         QStringLiteral("driver=QPSQL;host=#IPSQL#;port=") + porta +
                             QStringLiteral(";database=#DBNAME#;user=#USER#;password=#PASSWORD#"),
                         ambiente->NomeDatabase(), KVTValoreConnessione(server, QStringLiteral("host")), utente,
                         segreto);
        corretto.Password = password;
    }
    else
    {
        KVTScriviIniTest(ambiente->FileIni(), QStringLiteral("driver=QSQLITE;database=#IPSQL#/#DBNAME#.sqlite"),
                         ambiente->NomeDatabase(), QStringLiteral("/cartella/inesistente"));
        corretto.Server = ambiente->Cartella().chopped(1);
    }
    // The settings file as installed: empty cipher keys.
    {
        QFile ini(ambiente->FileIni());
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("\n[CIFRATURA]\nTestoChiave=\nChiaveSMTP=\n");
    }
    // OK with the values as found fails and leaves the window open; the corrected ones connect.
    TKVTInterazioneScriptata::Dialogo comeTrovato;
    comeTrovato.Esito = KVT_MR_OK;
    interazione.Dialoghi = {comeTrovato, corretto};

    // First start: the connection is repaired, then the update is declined.
    interazione.Risposte = {false};
    {
        KVTPilotaFinestre pilota;
        EXPECT_EQ(KVTEseguiAvvio(), 0);
        EXPECT_EQ(pilota.LoginMostrati, 0);
        EXPECT_EQ(pilota.PrincipaliMostrati, 0);
    }
    EXPECT_EQ(TagApplicazione, KVT_TAG_TERMINA);
    EXPECT_EQ(interazione.DialoghiMostrati.size(), 1);
    ASSERT_EQ(interazione.ErroriConnessione.size(), 1);
    // An Italian sentence first, the driver's text after it.
    if (GetParam() == KVTBackend::PostgreSQL)
    {
        EXPECT_TRUE(interazione.ErroriConnessione[0].startsWith(
            QStringLiteral("Il server ha rifiutato il nome utente o la password")))
            << interazione.ErroriConnessione[0].toStdString();
        EXPECT_TRUE(interazione.ErroriConnessione[0].contains(QStringLiteral("password authentication failed")))
            << interazione.ErroriConnessione[0].toStdString();
    }
    else
        EXPECT_TRUE(
            interazione.ErroriConnessione[0].startsWith(QStringLiteral("Il file del database non può essere aperto")))
            << interazione.ErroriConnessione[0].toStdString();
    EXPECT_FALSE(interazione.ErroriConnessione[0].contains(segreto.isEmpty() ? QStringLiteral("§") : segreto));
    EXPECT_EQ(interazione.DomandeSi,
              QStringList{QStringLiteral("Sono disponibili nuovi aggiornamenti!\r\nProcedere con l'installazione?")});
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Il database non è aggiornato alla versione richiesta dal programma e "
                                         "l'aggiornamento non è stato eseguito.\r\n\r\nIl programma verrà chiuso: al "
                                         "prossimo avvio sarà possibile eseguire l'aggiornamento.")});
    EXPECT_EQ(TKVTUpdater().LeggiVersioneDB(), QString());
    EXPECT_FALSE(QFileInfo::exists(ambiente->Cartella() + QStringLiteral("Backup")));
    EXPECT_FALSE(QFileInfo::exists(ambiente->Cartella() + QStringLiteral("Log")));

    // Second start: the update runs, ADMIN enters with an empty password and must choose one of
    // at least 8 characters.
    TagApplicazione = 0;
    interazione.Messaggi.clear();
    interazione.Domande.clear();
    {
        KVTPilotaFinestre pilota;
        pilota.PrefissoSchermate = QStringLiteral("primo_avvio_") + QString::fromStdString(KVTNomeBackend(
                                       ::testing::TestParamInfo<KVTBackend>(GetParam(), 0)));
        pilota.Login = {{QStringLiteral("admin"), QString()}};
        pilota.NuovePassword = {QStringLiteral("Corta12"), QStringLiteral("Segreta1")};
        EXPECT_EQ(KVTEseguiAvvio(), 0);
        EXPECT_NE(TagApplicazione, KVT_TAG_TERMINA);
        EXPECT_EQ(pilota.LoginMostrati, 1);
        EXPECT_EQ(pilota.CambiMostrati, 2);
        ASSERT_EQ(pilota.PrincipaliMostrati, 1);
        EXPECT_EQ(pilota.TitoliPrincipale.first(),
                  QStringLiteral("Mirtane & GRUV 4 - ") + KVTVersioneBreve(QStringLiteral(KVT_VERSIONE)) +
                      QStringLiteral(" - UTENTE: ADMIN"));
    }
    // The update, then (no office row yet) the offer to enter the office data.
    ASSERT_EQ(interazione.Domande.size(), 2);
    EXPECT_TRUE(interazione.Domande[1].startsWith(QStringLiteral("I dati anagrafici dell'azienda non sono ancora stati inseriti.")));
    EXPECT_EQ(interazione.Messaggi, QStringList{TKVTUtenti::RegolaPassword()});
    EXPECT_EQ(interazione.EsitiProgresso, QStringList{QStringLiteral("PROCEDURA TERMINATA CON SUCCESSO")});
    TKVTUpdater updater;
    EXPECT_FALSE(updater.LeggiVersioneDB().isEmpty());
    EXPECT_TRUE(updater.AggiornamentiDisponibili(updater.LeggiVersioneDB()).isEmpty());
    EXPECT_EQ(TKVTUtenti().Login(QStringLiteral("ADMIN"), QStringLiteral("Segreta1"), false).Stato, 0);
    const QStringList log = LogDescrizioni();
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(log.mid(log.size() - 4), (QStringList{QStringLiteral("LOGIN: Primo accesso dell'amministratore"),
                                                   QStringLiteral("GESTIONE UTENTI: Modifica utente ADMIN"),
                                                   QStringLiteral("LOGIN: OK"), QStringLiteral("Programma chiuso")}));

    // What the first start wrote is readable by its owner only; the cipher keys are this
    // installation's own.
    const QString dir = ambiente->Cartella();
    const QStringList backup = QDir(dir + QStringLiteral("Backup")).entryList(QDir::Files);
    ASSERT_EQ(backup.size(), 1);
    QStringList riservati = {ambiente->FileIni(), dir + QStringLiteral("Log"),
                             dir + QStringLiteral("Log/LogAggiornamenti.txt"), dir + QStringLiteral("Backup"),
                             dir + QStringLiteral("Backup/") + backup.first()};
    if (GetParam() == KVTBackend::SQLite)
    {
        const QString file = dir + ambiente->NomeDatabase() + QStringLiteral(".sqlite");
        riservati.append(file);
        for (const QString& accanto : {file + QStringLiteral("-wal"), file + QStringLiteral("-shm")})
            if (QFileInfo::exists(accanto))
                riservati.append(accanto);
    }
    for (const QString& percorso : riservati)
        EXPECT_TRUE(KVTSoloProprietario(percorso)) << percorso.toStdString();
    EXPECT_EQ(LeggiIni(ambiente->FileIni(), QStringLiteral("CIFRATURA"), QStringLiteral("TestoChiave")).size(), 32);
    EXPECT_EQ(LeggiIni(ambiente->FileIni(), QStringLiteral("CIFRATURA"), QStringLiteral("ChiaveSMTP")).size(), 16);

    // The next start finds the schema up to date: no question, no backup, straight to the login
    // (the office has entered its business name meanwhile, so its data are no longer offered).
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_AnagraficaAzienda SET RagioneSociale = ?"), 1,
                         {QStringLiteral("Studio Bianchi")});
    interazione.Domande.clear();
    interazione.Messaggi.clear();
    KVTPilotaFinestre terzo;
    terzo.Login = {{QStringLiteral("ADMIN"), QStringLiteral("Segreta1")}};
    KVTImpostaFonteAccumulatori({});
    EXPECT_EQ(KVTEseguiAvvio(), 0);
    // The print data of a month read the accrual details of the payslip months.
    using TDettaglio = SKVTDettaglioAccumulatore (*)(const QString&, const QString&, const QDate&);
    const TKVTFonteAccumulatori fonte = KVTFonteAccumulatori();
    ASSERT_NE(fonte.target<TDettaglio>(), nullptr);
    EXPECT_EQ(*fonte.target<TDettaglio>(), &KVTDettaglioAccumulatoreCedolini);
    KVTImpostaFonteAccumulatori({});
    EXPECT_TRUE(interazione.Domande.isEmpty());
    EXPECT_TRUE(interazione.Messaggi.isEmpty());
    EXPECT_EQ(terzo.CambiMostrati, 0);
    EXPECT_EQ(terzo.PrincipaliMostrati, 1);
    EXPECT_EQ(QDir(dir + QStringLiteral("Backup")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(LogDescrizioni().mid(log.size()),
              (QStringList{QStringLiteral("LOGIN: OK"), QStringLiteral("Programma chiuso")}));
}

TEST_P(StartupTest, TerminationRequestDuringTheLoginEndsTheStartupQuietly)
{
    struct Caso
    {
        const char* finestra;
        QList<QPair<QString, QString>> login;
        int loginMostrati;
    };
    const Caso casi[] = {
        {"Tform_KVTLogin", {}, 0},
        {"Tform_KVTChangePassword", {{QStringLiteral("ADMIN"), QStringLiteral("x")}}, 1},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.finestra);
        TagApplicazione = 0;
        KVTPilotaFinestre pilota;
        pilota.TerminaSu = QString::fromLatin1(c.finestra);
        pilota.Login = c.login;
        EXPECT_EQ(KVTEseguiAvvio(), 0);
        EXPECT_EQ(TagApplicazione, KVT_TAG_TERMINA);
        EXPECT_EQ(pilota.LoginMostrati, c.loginMostrati);
        EXPECT_EQ(pilota.PrincipaliMostrati, 0);
        KVTAttendi(100);
        EXPECT_EQ(pilota.LoginMostrati, c.loginMostrati); // no window opens again
        EXPECT_FALSE(LogDescrizioni().contains(QStringLiteral("Programma chiuso")));
        EXPECT_FALSE(LogDescrizioni().contains(QStringLiteral("LOGIN: OK")));
    }
}

TEST_P(StartupTest, FailedConnectionEndsQuietlyBeforeAnyWindow)
{
    KVTScriviIniTest(ambiente->FileIni(), QStringLiteral("driver=QSQLITE;database=/no/such/dir/x.sqlite"),
                     QStringLiteral("x"));
    KVTPilotaFinestre pilota;
    EXPECT_EQ(KVTEseguiAvvio(), 0);
    EXPECT_EQ(TagApplicazione, KVT_TAG_TERMINA);
    EXPECT_EQ(interazione.DialoghiMostrati.size(), 1);
    QApplication::processEvents();
    EXPECT_EQ(pilota.LoginMostrati, 0);
    EXPECT_EQ(pilota.PrincipaliMostrati, 0);
}

TEST_P(StartupTest, MissingSettingsFileIsToldAndEndsTheStartup)
{
    QFile::remove(ambiente->FileIni());
    KVTPilotaFinestre pilota;
    EXPECT_EQ(KVTEseguiAvvio(), 0);
    EXPECT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_TRUE(interazione.DialoghiMostrati.isEmpty());
    EXPECT_EQ(pilota.LoginMostrati, 0);
    EXPECT_EQ(pilota.PrincipaliMostrati, 0);
    EXPECT_FALSE(QFile::exists(ambiente->FileIni()));
}

KVT_SU_ENTRAMBI(StartupTest);

/// The real executable, started offscreen in a program folder of its own on the installed
/// settings file (the embedded database beside it), stopped by the system's termination
/// request while it waits for the user.
class Executable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVT_PROGRAM_DIR "/gruv"), dir + QStringLiteral("gruv")));
        QFile::setPermissions(dir + QStringLiteral("gruv"),
                              QFile::permissions(QStringLiteral(KVT_PROGRAM_DIR "/gruv")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVT_RUNTIME_DIR "/gruv.ini"), dir + QStringLiteral("gruv.ini")));
        KVTCopiaCartella(QStringLiteral(KVT_RUNTIME_DIR "/Updates"), dir + QStringLiteral("Updates"));
    }

    /// Applies the schema to the program folder's database, as a finished upgrade leaves it.
    void SchemaAggiornato()
    {
        ImpostaPercorsoEseguibile(dir + QStringLiteral("gruv"));
        TKVTUpdater updater;
        for (const QString& v : updater.AggiornamentiDisponibili(updater.LeggiVersioneDB()))
        {
            ASSERT_EQ(updater.EseguiVersione(v), QString()) << updater.UltimoErrore().toStdString();
            ASSERT_TRUE(updater.ScriviVersioneDB(v));
        }
        KVTChiudiConnessioni();
        ImpostaPercorsoEseguibile(QString());
    }

    /// Starts the program, lets it reach its first window, stops it and expects a clean end.
    void AvviaEFerma()
    {
        QProcess gruv;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        gruv.setProcessEnvironment(env);
        gruv.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        gruv.start(dir + QStringLiteral("gruv"), {});
        ASSERT_TRUE(gruv.waitForStarted(10000));
        // The connection check makes the database file; the window follows at once.
        for (int i = 0; i < 300 && !QFile::exists(FileDatabase()) && gruv.state() == QProcess::Running; ++i)
            KVTAttendi(50);
        ASSERT_TRUE(QFile::exists(FileDatabase()));
        KVTAttendi(1500);
        ASSERT_EQ(gruv.state(), QProcess::Running); // waiting for the user
        gruv.terminate();
        ASSERT_TRUE(gruv.waitForFinished(20000));
        EXPECT_EQ(gruv.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(gruv.exitCode(), 0);
    }

    QString FileDatabase() const { return dir + QStringLiteral("KVT_GRUV.sqlite"); }

    /// One value read from the program's database; empty when the statement fails.
    QStringList Valori(const QString& sql)
    {
        QStringList r;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("verifica"));
            db.setDatabaseName(FileDatabase());
            if (db.open())
            {
                QSqlQuery q(db);
                if (q.exec(sql))
                    while (q.next())
                        r.append(q.value(0).toString());
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("verifica"));
        return r;
    }

    QTemporaryDir cartella;
    const QString dir = cartella.path() + u'/';
};

TEST_F(Executable, TerminationDuringTheUpgradeQuestionEndsCleanlyAndChangesNothing)
{
    AvviaEFerma();
    EXPECT_TRUE(Valori(QStringLiteral("SELECT name FROM sqlite_master")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("Backup")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("Log")));
    EXPECT_EQ(LeggiIni(dir + QStringLiteral("gruv.ini"), QStringLiteral("AGGIORNAMENTI"), QStringLiteral("ErrAggDatabase")),
              QStringLiteral("0"));
}

TEST_F(Executable, TerminationAtTheLoginEndsCleanlyWithoutEnteringTheProgram)
{
    SchemaAggiornato();
    const QStringList versione =
        Valori(QStringLiteral("SELECT Valore FROM tb_ParametriSistema WHERE Descrizione = 'DBVersion'"));
    ASSERT_EQ(versione.size(), 1);
    const QStringList log = Valori(QStringLiteral("SELECT Descrizione FROM tb_Log ORDER BY ID_Log"));
    AvviaEFerma();
    EXPECT_EQ(Valori(QStringLiteral("SELECT Valore FROM tb_ParametriSistema WHERE Descrizione = 'DBVersion'")),
              versione);
    EXPECT_EQ(Valori(QStringLiteral("SELECT Descrizione FROM tb_Log ORDER BY ID_Log")), log);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("Backup")));
}
