#include "U_dll_handler.h"
#include "U_kvtupdater.h"
#include "kvt_interazione_scriptata.h"
#include "kvt_pilota_finestre.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_test_support.h"
#include "kvt_versione.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTAvvio.h"
#include "u_KVTDatabase.h"
#include "u_KVTFonteAccumulatori.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTPermessi.h"
#include "u_KVTStampaModuli.h"
#include "u_KVTUtenti.h"
#include "u_Principale.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <unistd.h>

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

    // First start: the database cannot be reached, which is told and logged; the connection
    // window is accepted and the connection repaired; then the update is declined.
    interazione.Risposte = {true, false};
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
    // The database is new: the question says that a new archive is prepared (it offered
    // "nuovi aggiornamenti").
    EXPECT_EQ(interazione.DomandeSi,
              QStringList{QStringLiteral("Il database è vuoto: verrà preparato un nuovo archivio (tabelle e dati di "
                                         "riferimento del programma).\r\nProcedere con la preparazione del nuovo "
                                         "archivio?")});
    ASSERT_EQ(interazione.Domande.size(), 2);
    EXPECT_TRUE(interazione.Domande.first().startsWith(GetParam() == KVTBackend::PostgreSQL
                                                           ? QStringLiteral("Impossibile aprire il database")
                                                           : QStringLiteral("La cartella del database non esiste:")))
        << interazione.Domande.first().toStdString();
    EXPECT_EQ(interazione.Domande.last(), interazione.DomandeSi.first());
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Il nuovo archivio non è stato preparato: il programma non può lavorare su "
                                         "un database vuoto.\r\n\r\nIl programma verrà chiuso: al prossimo avvio sarà "
                                         "possibile preparare l'archivio.")});
    EXPECT_EQ(TKVTUpdater().LeggiVersioneDB(), QString());
    EXPECT_FALSE(QFileInfo::exists(ambiente->Cartella() + QStringLiteral("Backup")));
    // The start's log tells what was wrong and that the settings were changed; no upgrade ran.
    const QStringList registri =
        QDir(ambiente->Cartella() + QStringLiteral("Log")).entryList(QDir::Files | QDir::NoDotAndDotDot);
    ASSERT_EQ(registri.size(), 1);
    EXPECT_TRUE(registri.first().startsWith(QStringLiteral("LogAvvio_")));
    {
        QFile registro(ambiente->Cartella() + QStringLiteral("Log/") + registri.first());
        ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
        const QStringList righe = QString::fromUtf8(registro.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(righe.size(), 2);
        EXPECT_TRUE(righe[1].endsWith(QStringLiteral(" - Impostazioni di connessione modificate: nuovo controllo del "
                                                     "database")));
        EXPECT_FALSE(righe.join(u' ').contains(segreto.isEmpty() ? QStringLiteral("§") : segreto));
    }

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

/// A connection that fails, and "Annulla" in the connection window: the program says that it ends
/// and why, before any other window; whether the window was offered by the start's check of the
/// database (a folder that does not exist) or by the connection check (a driver the check does not
/// know).
TEST_P(StartupTest, FailedConnectionIsToldAndEndsBeforeAnyWindow)
{
    const char* const modelli[] = {"driver=QSQLITE;database=/no/such/dir/x.sqlite", "driver=QNESSUNO;database=x"};
    for (const char* modello : modelli)
    {
        SCOPED_TRACE(modello);
        TagApplicazione = 0;
        interazione.Messaggi.clear();
        interazione.TipiMessaggi.clear();
        interazione.DialoghiMostrati.clear();
        KVTScriviIniTest(ambiente->FileIni(), QString::fromLatin1(modello), QStringLiteral("x"));
        interazione.Risposte = {true}; // the start's check offers the connection window first
        KVTPilotaFinestre pilota;
        EXPECT_EQ(KVTEseguiAvvio(), 0);
        EXPECT_EQ(TagApplicazione, KVT_TAG_TERMINA);
        EXPECT_EQ(interazione.DialoghiMostrati.size(), 1);
        ASSERT_EQ(interazione.Messaggi.size(), 1) << interazione.Messaggi.join(u'\n').toStdString();
        EXPECT_TRUE(interazione.Messaggi.first().startsWith(
            QStringLiteral("Il programma verrà chiuso: non c'è una connessione al database che funzioni.")));
        EXPECT_TRUE(interazione.Messaggi.first().contains(QStringLiteral("avviare di nuovo il programma")));
        EXPECT_EQ(interazione.TipiMessaggi.first(), TKVTTipoMessaggio::Avviso);
        QApplication::processEvents();
        EXPECT_EQ(pilota.LoginMostrati, 0);
        EXPECT_EQ(pilota.PrincipaliMostrati, 0);
    }
}

/// The start removes the copy of an office's data that an import killed with the program left in
/// Temp/, before anything else (even a start that then ends for want of its settings), and nothing
/// else of the folder.
TEST_P(StartupTest, TheStartRemovesTheCopyAKilledImportLeft)
{
    const QString temp = ambiente->Cartella() + QStringLiteral("Temp/");
    ASSERT_TRUE(QDir().mkpath(temp));
    for (const char* nome : {"lettura_access_k1LL3d.sqlite", "wb_file_cedolino_7.html"})
    {
        QFile f(temp + QLatin1String(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dati");
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    }
    QFile::remove(ambiente->FileIni());
    KVTPilotaFinestre pilota;
    EXPECT_EQ(KVTEseguiAvvio(), 0);
    EXPECT_EQ(QDir(temp).entryList(QDir::Files), QStringList{QStringLiteral("wb_file_cedolino_7.html")});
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

namespace
{
/// The files of the start's logs of a program folder, with their text.
QMap<QString, QString> LogAvvio(const QString& cartella)
{
    QMap<QString, QString> log;
    const QDir dir(cartella + QStringLiteral("Log"));
    for (const QString& nome : dir.entryList({QStringLiteral("LogAvvio_*.txt")}, QDir::Files))
    {
        QFile f(dir.filePath(nome));
        f.open(QIODevice::ReadOnly);
        log.insert(dir.filePath(nome), QString::fromUtf8(f.readAll()));
    }
    return log;
}

QByteArray Contenuto(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The lines of a check (PRAGMA quick_check or integrity_check) of a database file, read as a
/// file that does not change (nothing is made beside it).
QStringList Controllo(const QString& file, const QString& pragma)
{
    QStringList esito;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kvt_test_controllo"));
        db.setDatabaseName(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (db.open())
        {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA ") + pragma))
                while (q.next())
                    esito << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kvt_test_controllo"));
    return esito;
}

/// The database `reale` with the first entry of the index of the movement types' codes pointing
/// at another row: every page stays well formed, only the index no longer matches its table (a
/// disk that wrote a few wrong bytes into an index page).
QByteArray IndiceRovinato(const QByteArray& reale, const QString& cartella)
{
    const QString copia = cartella + QStringLiteral("indice.sqlite");
    {
        QFile f(copia);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(reale);
    }
    const QStringList radice = Controllo(copia, QStringLiteral("page_size"));
    int pagina = radice.value(0).toInt();
    int prima = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kvt_test_indice"));
        db.setDatabaseName(QUrl::fromLocalFile(copia).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (db.open())
        {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'ux_tb_MovimentiTipi_1'")) &&
                q.next())
                prima = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kvt_test_indice"));
    QFile::remove(copia);
    if (pagina <= 0 || prima <= 1)
        return {};
    // The index's only page, a leaf of an index (type 10), its first cell: the payload size, the
    // record's header size, the serial types of the code (text) and of the row id, then the
    // code's characters and the row id's bytes.
    QByteArray r = reale;
    const qsizetype p = static_cast<qsizetype>(prima - 1) * pagina;
    if (r.size() < p + pagina || static_cast<uchar>(r[p]) != 0x0A)
        return {};
    const qsizetype c = p + ((static_cast<uchar>(r[p + 8]) << 8) | static_cast<uchar>(r[p + 9]));
    const auto byte = [&](qsizetype i) { return static_cast<int>(static_cast<uchar>(r[i])); };
    if (byte(c) >= 0x80 || byte(c + 1) != 3 || byte(c + 2) < 13 || byte(c + 2) % 2 == 0 || byte(c + 2) >= 0x80)
        return {};
    const int lunghezzaCodice = (byte(c + 2) - 13) / 2;
    const int tipoRiga = byte(c + 3);
    static const int kByteRiga[] = {0, 1, 2, 3, 4, 6, 8};
    if (tipoRiga == 8 || tipoRiga == 9)
        r[c + 3] = static_cast<char>(tipoRiga ^ 1); // row 0 for row 1, or the reverse
    else if (tipoRiga >= 1 && tipoRiga <= 6)
    {
        const qsizetype ultimo = c + 4 + lunghezzaCodice + kByteRiga[tipoRiga] - 1;
        r[ultimo] = static_cast<char>(byte(ultimo) ^ 0x40);
    }
    else
        return {};
    return r;
}
} // namespace

/// A database the program cannot read is told in Italian, naming the file or the server, before
/// any question about upgrades, and written to the start's log in Log/; the connection window is
/// offered, and answered No the program ends. Nothing is written into a damaged file. SQLite: a
/// text file, the first 60,000 bytes of a real database, a real database with a page overwritten,
/// a real database with an index entry changed; PostgreSQL: a password the server refuses.
TEST_P(StartupTest, ADatabaseThatCannotBeReadIsToldBeforeAnyUpdateQuestion)
{
    struct Caso
    {
        const char* nome;
        QString file;     // SQLite: what the database file holds
        QString attesa;   // what the question says of the cause
    };
    QList<Caso> casi;
    QString segreto;
    if (GetParam() == KVTBackend::SQLite)
    {
        // A database of the program as an office has it: the schema, a connection that switched
        // it to its write-ahead log, every connection closed.
        QByteArray reale;
        {
            KVTAmbienteTest ufficio(KVTBackend::SQLite);
            {
                TKVTDatabase db;
                ASSERT_TRUE(db.Connesso());
            }
            KVTChiudiConnessioni();
            reale = Contenuto(ufficio.Cartella() + ufficio.NomeDatabase() + QStringLiteral(".sqlite"));
        }
        ambiente->Attiva();
        ASSERT_GT(reale.size(), 200000);
        QByteArray rovinata = reale;
        rovinata.replace(16 * 4096, 3 * 4096, QByteArray(3 * 4096, '\x5a'));
        const QString dir = ambiente->Cartella();
        // An index that no longer matches its table: the quick check finds nothing, the whole
        // one finds it.
        const QByteArray indice = IndiceRovinato(reale, dir);
        ASSERT_FALSE(indice.isEmpty());
        {
            QFile f(dir + QStringLiteral("prova_indice.sqlite"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(indice);
        }
        EXPECT_EQ(Controllo(dir + QStringLiteral("prova_indice.sqlite"), QStringLiteral("quick_check")),
                  QStringList{QStringLiteral("ok")});
        EXPECT_NE(Controllo(dir + QStringLiteral("prova_indice.sqlite"), QStringLiteral("integrity_check")),
                  QStringList{QStringLiteral("ok")});
        QFile::remove(dir + QStringLiteral("prova_indice.sqlite"));
        casi = {{"text file", QStringLiteral("Elenco dei contratti da controllare\nlunedì: Rossi\n"),
                 QStringLiteral("Il file del database non è un database del programma")},
                {"first 60,000 bytes of a real database", QString::fromLatin1(reale.left(60000).toBase64()),
                 QStringLiteral("Il database è danneggiato e non può essere usato")},
                {"a real database with a page overwritten", QString::fromLatin1(rovinata.toBase64()),
                 QStringLiteral("Il database è danneggiato e non può essere usato")},
                {"a real database with an index entry changed", QString::fromLatin1(indice.toBase64()),
                 QStringLiteral("Il database è danneggiato e non può essere usato")}};
        casi[1].file.prepend(u'@');
        casi[2].file.prepend(u'@');
        casi[3].file.prepend(u'@');
    }
    else
    {
        const auto [utente, password] = KVTUtentePostgreSQLConPassword(ambiente->NomeDatabase());
        const TKVTCoppieConnessione server = KVTServerPostgreSQL();
        segreto = QStringLiteral("Sbagliata77");
        KVTScriviIniTest(ambiente->FileIni(),
                         QStringLiteral("driver=QPSQL;host=#IPSQL#;port=") +
                             KVTValoreConnessione(server, QStringLiteral("port")) +
                             QStringLiteral(";database=#DBNAME#;user=#USER#;password=#PASSWORD#"),
                         ambiente->NomeDatabase(), KVTValoreConnessione(server, QStringLiteral("host")), utente,
                         segreto);
        casi = {{"wrong password", QString(),
                 QStringLiteral("Impossibile aprire il database \"%1\" del server PostgreSQL \"%2:%3\":\r\nIl server ha "
                                "rifiutato il nome utente o la password")
                     .arg(ambiente->NomeDatabase(), KVTValoreConnessione(server, QStringLiteral("host")),
                          KVTValoreConnessione(server, QStringLiteral("port")))}};
    }

    const QString file = ambiente->Cartella() + ambiente->NomeDatabase() + QStringLiteral(".sqlite");
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TagApplicazione = 0;
        interazione.Domande.clear();
        interazione.Messaggi.clear();
        QDir(ambiente->Cartella() + QStringLiteral("Log")).removeRecursively();
        QByteArray prima;
        if (GetParam() == KVTBackend::SQLite)
        {
            prima = c.file.startsWith(u'@') ? QByteArray::fromBase64(c.file.mid(1).toLatin1()) : c.file.toUtf8();
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(prima);
        }
        interazione.Risposte = {false};
        {
            KVTPilotaFinestre pilota;
            EXPECT_EQ(KVTEseguiAvvio(), 0);
            EXPECT_EQ(pilota.LoginMostrati, 0);
            EXPECT_EQ(pilota.PrincipaliMostrati, 0);
        }
        EXPECT_EQ(TagApplicazione, KVT_TAG_TERMINA);
        // One question: the cause and the offer of the connection window; no upgrade question.
        ASSERT_EQ(interazione.Domande.size(), 1) << interazione.Domande.join(u'\n').toStdString();
        const QString domanda = interazione.Domande.first();
        EXPECT_TRUE(domanda.startsWith(c.attesa)) << domanda.toStdString();
        if (GetParam() == KVTBackend::SQLite)
            EXPECT_TRUE(domanda.contains(QDir::toNativeSeparators(file))) << domanda.toStdString();
        else
            EXPECT_FALSE(domanda.contains(segreto));
        EXPECT_TRUE(domanda.endsWith(QStringLiteral("Aprire le impostazioni di connessione al database?\r\n"
                                                    "Rispondendo No il programma verrà chiuso.")));
        EXPECT_TRUE(interazione.DialoghiMostrati.isEmpty());
        EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
        // The start's log holds the cause, on one line with the time, and is the owner's only.
        const QMap<QString, QString> log = LogAvvio(ambiente->Cartella());
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(domanda.contains(log.firstKey())) << domanda.toStdString();
        EXPECT_TRUE(log.first().contains(QString(c.attesa).replace(QStringLiteral("\r\n"), QStringLiteral(" "))))
            << log.first().toStdString();
        EXPECT_TRUE(log.first().contains(QStringLiteral(" - Avvio terminato dall'utente\r\n")));
        EXPECT_TRUE(KVTSoloProprietario(log.firstKey()));
        EXPECT_FALSE(QFileInfo::exists(ambiente->Cartella() + QStringLiteral("Log/LogAggiornamenti.txt")));
        EXPECT_FALSE(QFileInfo::exists(ambiente->Cartella() + QStringLiteral("Backup")));
        if (GetParam() == KVTBackend::SQLite)
        {
            // Not a byte of the damaged file changed, and nothing was made beside it (no journal,
            // no empty write-ahead log or its index).
            EXPECT_EQ(Contenuto(file), prima);
            for (const char* accanto : {"-journal", "-wal", "-shm"})
                EXPECT_FALSE(QFileInfo::exists(file + QLatin1String(accanto))) << accanto;
        }
    }

    // Answered Yes, the connection window opens. Left as it was, the database is checked again
    // (SQLite: the damaged file opens, but the check finds it damaged again and asks again;
    // PostgreSQL: the connection fails and the program ends); answered No, the program ends.
    TagApplicazione = 0;
    interazione.Domande.clear();
    interazione.Risposte = {true, false};
    interazione.RispostaPredefinita = false;
    KVTPilotaFinestre pilota;
    EXPECT_EQ(KVTEseguiAvvio(), 0);
    EXPECT_EQ(TagApplicazione, KVT_TAG_TERMINA);
    EXPECT_EQ(interazione.Domande.size(), GetParam() == KVTBackend::SQLite ? 2 : 1);
    EXPECT_EQ(interazione.DialoghiMostrati.size(), 1);
    EXPECT_EQ(pilota.LoginMostrati, 0);
}

/// A failed backup or a failed update script ends the start with an error box that names the cause
/// and the run's log file: the login never opens on a schema that is not the program's, and a failed
/// version leaves nothing of itself.
TEST_P(StartupTest, AFailedBackupOrUpdateScriptEndsTheStartBeforeTheLogin)
{
    const QString dir = ambiente->Cartella();
    const QString versioni = dir + QStringLiteral("Updates/Database/");
    TKVTUpdater updater;
    const QString ultima = updater.AggiornamentiDisponibili(QString()).last();
    // A version after the program's last one, whose second statement fails.
    QDir().mkpath(versioni + QStringLiteral("9.0"));
    {
        QFile script(versioni + QStringLiteral("9.0/001_prova.sql"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("CREATE TABLE tb_Prova (N INTEGER);\nINSERT INTO tb_Inesistente (N) VALUES (1);\n");
    }
    struct Caso
    {
        const char* nome;
        bool backupImpossibile;
        QString inizio;       // the error box begins so
        QString versione;     // the schema version after the start
    };
    const Caso casi[] = {
        {"backup that cannot be written", true,
         QStringLiteral("ERRORE: il backup del database non è riuscito, quindi l'aggiornamento non è stato eseguito."
                        "\r\n\r\nCausa: la cartella Backup del programma non può essere creata: ") +
             dir + QStringLiteral("Backup"),
         QString()},
        {"script that fails", false,
         QStringLiteral("ERRORE: l'aggiornamento del database alla versione 9.0 non è riuscito.\r\n\r\nScript: "
                        "001_prova.sql\r\nCausa: "),
         ultima},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TagApplicazione = 0;
        interazione.Messaggi.clear();
        interazione.Domande.clear();
        QFile::remove(dir + QStringLiteral("Backup"));
        QDir(dir + QStringLiteral("Backup")).removeRecursively();
        if (c.backupImpossibile)
        {
            // A file where the backup folder should be.
            QFile ostacolo(dir + QStringLiteral("Backup"));
            ASSERT_TRUE(ostacolo.open(QIODevice::WriteOnly));
        }
        KVTPilotaFinestre pilota;
        pilota.Login = {{QStringLiteral("ADMIN"), QString()}};
        EXPECT_EQ(KVTEseguiAvvio(), 0);
        EXPECT_EQ(TagApplicazione, KVT_TAG_TERMINA);
        EXPECT_EQ(pilota.LoginMostrati, 0);
        EXPECT_EQ(pilota.PrincipaliMostrati, 0);
        EXPECT_EQ(interazione.Domande.size(), 1);
        ASSERT_EQ(interazione.Messaggi.size(), 1);
        const QString messaggio = interazione.Messaggi.first();
        EXPECT_TRUE(messaggio.startsWith(c.inizio)) << messaggio.toStdString();
        EXPECT_TRUE(messaggio.endsWith(QStringLiteral("Il programma verrà chiuso: non può lavorare su un database non "
                                                      "aggiornato.\r\nIl dettaglio è nel file:\r\n") +
                                       dir + QStringLiteral("Log/LogAggiornamenti.txt")))
            << messaggio.toStdString();
        EXPECT_EQ(interazione.TipiMessaggi.first(), TKVTTipoMessaggio::Errore);
        EXPECT_EQ(updater.LeggiVersioneDB(), c.versione);
        EXPECT_FALSE(TKVTDatabase().TabellaEsiste(QStringLiteral("tb_Prova")));
        EXPECT_EQ(LeggiIni(ambiente->FileIni(), QStringLiteral("AGGIORNAMENTI"), QStringLiteral("ErrAggDatabase")),
                  QStringLiteral("1"));
        QFile::remove(dir + QStringLiteral("Backup"));
    }
    // The script mended, the next start ends the update and reaches the login.
    {
        QFile script(versioni + QStringLiteral("9.0/001_prova.sql"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("CREATE TABLE tb_Prova (N INTEGER);\n");
    }
    TagApplicazione = 0;
    interazione.Messaggi.clear();
    KVTPilotaFinestre pilota;
    pilota.Login = {{QStringLiteral("ADMIN"), QString()}};
    pilota.NuovePassword = {QStringLiteral("Segreta1")};
    EXPECT_EQ(KVTEseguiAvvio(), 0);
    EXPECT_EQ(pilota.LoginMostrati, 1);
    EXPECT_EQ(pilota.PrincipaliMostrati, 1);
    EXPECT_EQ(updater.LeggiVersioneDB(), QStringLiteral("9.0"));
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
}

/// A session whose log rows reach neither the database (tb_Log refuses every row, as a trigger that
/// raises does) nor the file log (its file stands on a full disk): at the program's close the clerk
/// is told how many rows were not written and why, in one warning, and the rows themselves ("LOGIN:
/// OK", "Programma chiuso") are on the standard error.
TEST_P(StartupTest, LogRowsNeitherTheDatabaseNorTheFileTakeAreToldAtTheClose)
{
    // The archive prepared and ADMIN's password chosen; the office data are not offered again.
    interazione.Risposte = {true, false};
    {
        KVTPilotaFinestre pilota;
        pilota.Login = {{QStringLiteral("ADMIN"), QString()}};
        pilota.NuovePassword = {QStringLiteral("Segreta1")};
        EXPECT_EQ(KVTEseguiAvvio(), 0);
        ASSERT_EQ(pilota.PrincipaliMostrati, 1);
    }
    ASSERT_TRUE(KVTTriggerRifiutaLog());
    const QString file = ambiente->Cartella() + QStringLiteral("Log/LogSistema.txt");
    QFile::remove(file);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), file));
    const int righePrima = LogDescrizioni().size();

    TagApplicazione = 0;
    interazione.Messaggi.clear();
    interazione.TipiMessaggi.clear();
    interazione.Domande.clear();
    KVTPilotaFinestre pilota;
    pilota.Login = {{QStringLiteral("ADMIN"), QStringLiteral("Segreta1")}};
    testing::internal::CaptureStderr();
    EXPECT_EQ(KVTEseguiAvvio(), 0);
    KVTChiudiRegistro();
    const QString errori = QString::fromStdString(testing::internal::GetCapturedStderr());
    QFile::remove(file);
    EXPECT_EQ(pilota.PrincipaliMostrati, 1);
    EXPECT_EQ(LogDescrizioni().size(), righePrima);
    ASSERT_EQ(interazione.Messaggi.size(), 1) << interazione.Messaggi.join(u'\n').toStdString();
    EXPECT_EQ(interazione.Messaggi.first(),
              QStringLiteral("ATTENZIONE: 2 righe del registro delle operazioni non sono state scritte: il database "
                             "non le ha accettate e il file ") +
                  QDir::toNativeSeparators(file) +
                  QStringLiteral(" non può essere scritto (il disco è pieno).\r\n\r\nLe righe sono riportate "
                                 "sull'uscita degli errori del programma (standard error)."));
    EXPECT_EQ(interazione.TipiMessaggi.first(), TKVTTipoMessaggio::Avviso);
    EXPECT_TRUE(errori.contains(QStringLiteral("gruv: ATTENZIONE: 2 righe"))) << errori.toStdString();
    EXPECT_TRUE(errori.contains(QStringLiteral("LOGIN: OK"))) << errori.toStdString();
    EXPECT_TRUE(errori.contains(QStringLiteral("Programma chiuso"))) << errori.toStdString();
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
        // As the start's own upgrade does it.
        const TKVTOperazioneDiSistema sistema;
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
        // The program catches the termination request from early in its start; on a busy machine
        // that can come later than the database file, so wait for it (the signals a process
        // catches are listed in its status).
        const auto catturaTerm = [&gruv]
        {
            QFile stato(QStringLiteral("/proc/%1/status").arg(gruv.processId()));
            if (!stato.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray& riga : stato.readAll().split('\n'))
                if (riga.startsWith("SigCgt:"))
                    return ((riga.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1) != 0;
            return false;
        };
        ASSERT_TRUE(KVTAttendiFinche(catturaTerm));
        // Its first window up, the program waits for the user: its main thread asleep in its event
        // loop, spending no processor time for half a second.
        qint64 usato = -1;
        QElapsedTimer fermo;
        const auto inAttesa = [&]
        {
            QFile stato(QStringLiteral("/proc/%1/task/%1/stat").arg(gruv.processId()));
            if (!stato.open(QIODevice::ReadOnly))
                return false;
            const QByteArray testo = stato.readAll();
            const QList<QByteArray> campi = testo.mid(testo.lastIndexOf(')') + 2).split(' ');
            if (campi.size() < 13)
                return false;
            const qint64 adesso = campi.at(11).toLongLong() + campi.at(12).toLongLong();
            if (campi.at(0) != "S" || adesso != usato)
            {
                usato = adesso;
                fermo.start();
                return false;
            }
            return fermo.elapsed() >= 500;
        };
        ASSERT_TRUE(KVTAttendiFinche(inAttesa, 60000));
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

// Started by root, as the README allows, without QTWEBENGINE_DISABLE_SANDBOX: the web engine, which
// refuses its sandbox to root, runs without it, and the program reaches a month's page, never
// ending at the first page after the login with "Running as root without --no-sandbox is not
// supported". The program's start runs whole in a process of its own (kvt_avvio_figlio: KVTMain,
// all the executable's main runs, with a pilot for the office worker): the first login of ADMIN,
// the office data declined, "Cedolino", the contract, its March. The log says once why the pages
// run without the sandbox.
TEST_F(Executable, StartedByRootWithoutTheSandboxVariableItShowsAMonthPage)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only a process of root meets the engine's refusal";
    SchemaAggiornato();
    ASSERT_FALSE(HasFatalFailure());
    // The folders of the program's pages, as the build installs them.
    for (const char* cartella : {"Help", "Data", "Icone"})
        KVTCopiaCartella(QStringLiteral(KVT_RUNTIME_DIR) + u'/' + QString::fromLatin1(cartella),
                         dir + QString::fromLatin1(cartella));
    QDir(dir).mkpath(QStringLiteral("Temp"));
    QString numero;
    {
        // A live-in carer with March 2025 issued, stored as an administrator would.
        ImpostaPercorsoEseguibile(dir + QStringLiteral("gruv"));
        TKVTInterazioneScriptata interazione;
        KVTImpostaInterazione(&interazione);
        UtenteCorrente.Livello = 0;
        ASSERT_TRUE(kvt_cedolini::SalvaDatoreEDipendente());
        numero = kvt_calcolo::Registra(kvt_cedolini::Badante()).NumContratto;
        kvt_cedolini::Emetti(numero, 3);
        UtenteCorrente = InizializzaUtente();
        KVTImpostaInterazione(nullptr);
        KVTChiudiConnessioni();
        ImpostaPercorsoEseguibile(QString());
        ASSERT_FALSE(HasFatalFailure());
    }
    QProcess figlio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    figlio.setProcessEnvironment(env);
    figlio.start(QStringLiteral(KVT_AVVIO_FIGLIO), {dir, numero});
    ASSERT_TRUE(figlio.waitForStarted(10000));
    const bool finito = figlio.waitForFinished(150000);
    if (!finito)
        figlio.kill();
    const QString uscita = QString::fromUtf8(figlio.readAllStandardOutput());
    const QString errori = QString::fromUtf8(figlio.readAllStandardError());
    ASSERT_TRUE(finito) << uscita.toStdString() << errori.toStdString();
    EXPECT_EQ(figlio.exitStatus(), QProcess::NormalExit) << errori.toStdString();
    EXPECT_EQ(figlio.exitCode(), 0) << errori.toStdString();
    EXPECT_FALSE(errori.contains(QStringLiteral("--no-sandbox"))) << errori.toStdString();
    QStringList pagine, messaggi;
    for (const QString& riga : uscita.split(u'\n', Qt::SkipEmptyParts))
        if (riga.startsWith(QStringLiteral("PAGINA ")))
            pagine.append(riga);
        else if (riga.startsWith(QStringLiteral("MESSAGGIO ")))
            messaggi.append(riga);
    EXPECT_TRUE(uscita.contains(QStringLiteral("HOME Mirtane & GRUV 4"))) << uscita.toStdString();
    ASSERT_EQ(pagine.size(), 1) << uscita.toStdString() << errori.toStdString();
    EXPECT_TRUE(pagine.first().contains(QStringLiteral("Cedolino del mese di Marzo 2025"))) << pagine.first().toStdString();
    // The only box: the offer of the office data of a new database, declined.
    ASSERT_EQ(messaggi.size(), 1) << uscita.toStdString();
    EXPECT_TRUE(messaggi.first().startsWith(QStringLiteral("MESSAGGIO I dati anagrafici dell'azienda")));
    EXPECT_EQ(Valori(QStringLiteral("SELECT Descrizione FROM tb_Log WHERE Descrizione LIKE 'AVVIO:%'")),
              QStringList{QStringLiteral("AVVIO: programma avviato come root (amministratore di sistema): le pagine "
                                         "del programma sono mostrate senza la sandbox del motore web")});
}
