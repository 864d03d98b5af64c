#include "U_dll_handler.h"
#include "U_kvtupdater.h"
#include "kvt_test_support.h"
#include "u_KVTPermessi.h"
#include "u_KVTRegoleAggiornamento.h"
#include "kvt_versione.h"
#include "u_KVTDatabase.h"
#include "u_KVTPreavviso.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTInvioEmail.h"
#include "u_PasswordEncryptDecrypt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

/// Upgrades of a database that starts empty, with script folders the test writes.
namespace
{
/// The question of a database without the program's tables.
const QString kNuovoArchivio = QStringLiteral("Il database è vuoto: verrà preparato un nuovo archivio (tabelle e dati di "
                                              "riferimento del programma).\r\nProcedere con la preparazione del "
                                              "nuovo archivio?");
} // namespace

class TKVTUpdaterTest : public KVTTestDatabase
{
protected:
    bool ConSchema() const override { return false; }
    void SetUp() override
    {
        KVTTestDatabase::SetUp();
        // The upgrade is the start's own work, before anyone logs in.
        sistema = std::make_unique<TKVTOperazioneDiSistema>();
    }
    void TearDown() override
    {
        sistema.reset();
        KVTTestDatabase::TearDown();
    }

    void Script(const QString& versione, const QString& nome, const QString& testo)
    {
        QDir().mkpath(cartella.filePath(versione));
        QFile f(cartella.filePath(versione + u'/' + nome));
        f.open(QIODevice::WriteOnly);
        f.write(testo.toUtf8());
    }
    QStringList Eseguiti()
    {
        TKVTDatabase db;
        QStringList r;
        if (!db.TabellaEsiste(QStringLiteral("t_ordine")))
            return r;
        db.Apri(QStringLiteral("SELECT Passo FROM t_ordine ORDER BY N"));
        for (; !db.Eof(); db.Next())
            r.append(db.FieldByName(QStringLiteral("Passo")).AsString());
        return r;
    }
    void Base()
    {
        Script(QStringLiteral("1.8"), QStringLiteral("001.sql"),
               QStringLiteral("CREATE TABLE tb_ParametriSistema (Descrizione TEXT NOT NULL, Valore TEXT);\n"
                              "CREATE TABLE tb_Log (ID_Log #IDENTITY#, Data TIMESTAMP, Utente TEXT, Sorgente TEXT,"
                              " Descrizione TEXT, Livello INTEGER);\n"
                              "CREATE TABLE t_ordine (N #IDENTITY#, Passo TEXT);"));
    }

    QStringList RegistroEsecuzione() const
    {
        QFile f(ambiente->Cartella() + QStringLiteral("Log/LogAggiornamenti.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString testo = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(testo.endsWith(QStringLiteral("\r\n")));
        return testo.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QString ErrAggDatabase() const
    {
        return LeggiIni(ambiente->FileIni(), QStringLiteral("AGGIORNAMENTI"), QStringLiteral("ErrAggDatabase"));
    }
    int Backup() const
    {
        return static_cast<int>(QDir(ambiente->Cartella() + QStringLiteral("Backup")).entryList(QDir::Files).size());
    }

    QTemporaryDir cartella;
    std::unique_ptr<TKVTOperazioneDiSistema> sistema;
};

// Outside the start's own work nobody updates the schema but an administrator: a viewer, an
// operator, or nobody logged in is refused before any question, backup or script.
TEST_P(TKVTUpdaterTest, OutsideTheStartOnlyAnAdministratorUpdates)
{
    Base();
    Script(QStringLiteral("1.9"), QStringLiteral("a.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('1.9');"));
    sistema.reset();
    for (const int livello : {-1, 20, 10})
    {
        SCOPED_TRACE(livello);
        KVTAccedi(livello);
        if (livello == -1)
            UtenteCorrente = InizializzaUtente();
        TKVTUpdater updater(cartella.path());
        EXPECT_FALSE(updater.Aggiorna());
        EXPECT_TRUE(updater.UltimoErrore().startsWith(QStringLiteral("Operazione non consentita all'utente")));
        EXPECT_FALSE(updater.EseguiScript(QStringLiteral("a.sql"), QStringLiteral("1.9")));
        EXPECT_FALSE(updater.ScriviVersioneDB(QStringLiteral("1.9")));
        EXPECT_TRUE(interazione.Domande.isEmpty());
        EXPECT_TRUE(interazione.DomandeSi.isEmpty());
        EXPECT_EQ(Backup(), 0);
        EXPECT_FALSE(TKVTDatabase().TabellaEsiste(QStringLiteral("t_ordine")));
    }
    KVTAccedi(0);
    TKVTUpdater updater(cartella.path());
    EXPECT_TRUE(updater.Aggiorna()) << updater.UltimoErrore().toStdString();
    EXPECT_EQ(Eseguiti(), QStringList{QStringLiteral("1.9")});
}

TEST_P(TKVTUpdaterTest, PendingVersionsRunInNumericOrderAndAreRecorded)
{
    Base();
    Script(QStringLiteral("2.0"), QStringLiteral("a.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('2.0');"));
    Script(QStringLiteral("1.10"), QStringLiteral("a.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('1.10');"));
    // Name order without regard to case: a, B, c.
    Script(QStringLiteral("1.9"), QStringLiteral("B.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('1.9b');"));
    Script(QStringLiteral("1.9"), QStringLiteral("a.sql"),
           QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('1.9a');\nINSERT INTO t_ordine (Passo) VALUES ('1.9a2');"));
    Script(QStringLiteral("1.9"), QStringLiteral("c.sqlite.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('sqlite');"));
    Script(QStringLiteral("1.9"), QStringLiteral("c.postgresql.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('postgresql');"));
    Script(QStringLiteral("1.9"), QStringLiteral("leggimi.txt"), QStringLiteral("not a script"));
    Script(QStringLiteral("1.07"), QStringLiteral("a.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('1.07');"));
    Script(QStringLiteral("vecchi"), QStringLiteral("a.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('x');"));
    QDir().mkpath(cartella.filePath(QStringLiteral("3.0"))); // no script: not offered

    TKVTUpdater updater(cartella.path());
    EXPECT_EQ(updater.AggiornamentiDisponibili(QString()),
              (QStringList{QStringLiteral("1.8"), QStringLiteral("1.9"), QStringLiteral("1.10"), QStringLiteral("2.0")}));
    EXPECT_TRUE(updater.Aggiorna());
    const QString proprio = GetParam() == KVTBackend::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
    EXPECT_EQ(Eseguiti(), (QStringList{QStringLiteral("1.9a"), QStringLiteral("1.9a2"), QStringLiteral("1.9b"), proprio,
                                       QStringLiteral("1.10"), QStringLiteral("2.0")}));
    EXPECT_EQ(updater.LeggiVersioneDB(), QStringLiteral("2.0"));

    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Descrizione FROM tb_Log WHERE Livello = 1 ORDER BY ID_Log"));
    ASSERT_EQ(db.RecordCount(), 4);
    EXPECT_EQ(db.FieldByName(QStringLiteral("Descrizione")).AsString(),
              QStringLiteral("AGGIORNAMENTO DATABASE 1.8: Aggiornamento eseguito correttamente"));
    db.Next();
    EXPECT_EQ(db.FieldByName(QStringLiteral("Descrizione")).AsString(),
              QStringLiteral("AGGIORNAMENTO DATABASE 1.9: Aggiornamento eseguito correttamente"));

    // The run asked once, backed up first and kept its log and outcome. The database had no
    // tables: a new archive is prepared, and the question and the run say so (they offered
    // "nuovi aggiornamenti" and ran an "AGGIORNAMENTO Database").
    EXPECT_EQ(interazione.Domande, QStringList{kNuovoArchivio});
    EXPECT_EQ(interazione.DomandeSi, interazione.Domande); // Yes is the default button
    EXPECT_EQ(interazione.CauseProgresso, QStringList{QStringLiteral("PREPARAZIONE nuovo archivio")});
    // The window ends in its finished state.
    EXPECT_EQ(interazione.EsitiProgresso, QStringList{QStringLiteral("PROCEDURA TERMINATA CON SUCCESSO")});
    EXPECT_EQ(Backup(), 1);
    EXPECT_EQ(ErrAggDatabase(), QStringLiteral("0"));
    EXPECT_EQ(RegistroEsecuzione(),
              (QStringList{QStringLiteral("PREPARAZIONE nuovo archivio"), QStringLiteral("Backup del database in corso ..."),
                           QStringLiteral("Backup del database avvenuto con successo"),
                           QStringLiteral("Aggiornamento alla versione 1.8 in corso"),
                           QStringLiteral("Aggiornamento alla versione 1.8 avvenuto con successo"),
                           QStringLiteral("Aggiornamento alla versione 1.9 in corso"),
                           QStringLiteral("Aggiornamento alla versione 1.9 avvenuto con successo"),
                           QStringLiteral("Aggiornamento alla versione 1.10 in corso"),
                           QStringLiteral("Aggiornamento alla versione 1.10 avvenuto con successo"),
                           QStringLiteral("Aggiornamento alla versione 2.0 in corso"),
                           QStringLiteral("Aggiornamento alla versione 2.0 avvenuto con successo"),
                           QStringLiteral("PROCEDURA TERMINATA CON SUCCESSO")}));
    EXPECT_EQ(interazione.PausaTotale, 2000);

    // A second start finds nothing to do: no question, no backup, no run.
    EXPECT_TRUE(updater.AggiornamentiDisponibili(updater.LeggiVersioneDB()).isEmpty());
    EXPECT_FALSE(updater.Aggiorna());
    EXPECT_EQ(Eseguiti().size(), 6);
    EXPECT_EQ(interazione.Domande.size(), 1);
    EXPECT_EQ(Backup(), 1);
}

// The schema version an upgrade began from ("DBVersionDati") goes in the unit of work of its last
// version: a run stopped right after that version's commit leaves nothing that would make a later
// release read these data as an older one's. A version before the last keeps it. A database that an
// earlier release left with it set and nothing pending has it emptied at the next start, which asks,
// backs up and runs nothing.
TEST_P(TKVTUpdaterTest, TheStartingVersionGoesWithTheLastVersion)
{
    Base();
    Script(QStringLiteral("1.9"), QStringLiteral("a.sql"),
           QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('1.9');"));
    Script(QStringLiteral("2.0"), QStringLiteral("a.sql"),
           QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('2.0');"));
    TKVTUpdater updater(cartella.path());
    ASSERT_EQ(updater.EseguiVersione(QStringLiteral("1.8")), QString()) << updater.UltimoErrore().toStdString();
    ASSERT_TRUE(updater.ScriviVersioneDB(QStringLiteral("1.8")));
    const auto registrata = []
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Valore FROM tb_ParametriSistema WHERE Descrizione = 'DBVersionDati'"));
        return db.Eof() ? QStringLiteral("(nessuna riga)") : db.Fields(0).AsString();
    };
    // The run began at 1.8, as Aggiorna records it before its backup.
    ASSERT_TRUE(SalvaParametroSistema(QStringLiteral("DBVersionDati"), QStringLiteral("1.8")));
    ASSERT_EQ(updater.EseguiVersione(QStringLiteral("1.9")), QString()) << updater.UltimoErrore().toStdString();
    EXPECT_EQ(registrata(), QStringLiteral("1.8"));
    EXPECT_EQ(updater.VersioneDeiDati(), QStringLiteral("1.8"));
    // The last version, and the run stops at once.
    ASSERT_EQ(updater.EseguiVersione(QStringLiteral("2.0")), QString()) << updater.UltimoErrore().toStdString();
    EXPECT_EQ(updater.LeggiVersioneDB(), QStringLiteral("2.0"));
    EXPECT_EQ(registrata(), QString());
    EXPECT_EQ(updater.VersioneDeiDati(), QStringLiteral("2.0"));

    // Left set by an earlier release: the next start empties it, and does nothing else.
    ASSERT_TRUE(SalvaParametroSistema(QStringLiteral("DBVersionDati"), QStringLiteral("1.8")));
    EXPECT_FALSE(updater.Aggiorna());
    EXPECT_EQ(registrata(), QString());
    EXPECT_EQ(updater.VersioneDeiDati(), QStringLiteral("2.0"));
    EXPECT_TRUE(interazione.Domande.isEmpty());
    EXPECT_TRUE(interazione.Messaggi.isEmpty());
    EXPECT_EQ(Backup(), 0);
    EXPECT_EQ(Eseguiti(), (QStringList{QStringLiteral("1.9"), QStringLiteral("2.0")}));
}

// A script reports what it found with a statement marked "#REGISTRO#": each row it gives is a line
// of the run log, before the version's success, and of tb_Log. A version that fails reports
// nothing, since nothing of it was done.
TEST_P(TKVTUpdaterTest, AScriptSaysInTheRunLogWhatItFound)
{
    Base();
    Script(QStringLiteral("1.9"), QStringLiteral("a.sql"),
           QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('a');\nINSERT INTO t_ordine (Passo) VALUES ('b');\n"
                          "#REGISTRO# SELECT 'Passi trovati: ' || COUNT(*) FROM t_ordine;\n"
                          "DELETE FROM t_ordine WHERE Passo = 'b';"));
    Script(QStringLiteral("2.0"), QStringLiteral("a.sql"),
           QStringLiteral("#REGISTRO# SELECT 'Passi prima dell''errore: ' || COUNT(*) FROM t_ordine;\n"
                          "INSERT INTO t_mancante (Passo) VALUES ('c');"));
    TKVTUpdater updater(cartella.path());
    EXPECT_FALSE(updater.Aggiorna());
    EXPECT_EQ(Eseguiti(), QStringList{QStringLiteral("a")});
    const QStringList registro = RegistroEsecuzione();
    const qsizetype riga = registro.indexOf(QStringLiteral("Passi trovati: 2"));
    ASSERT_GT(riga, 0) << registro.join(u'\n').toStdString();
    EXPECT_EQ(registro.value(riga - 1), QStringLiteral("Aggiornamento alla versione 1.9 in corso"));
    EXPECT_EQ(registro.value(riga + 1), QStringLiteral("Aggiornamento alla versione 1.9 avvenuto con successo"));
    EXPECT_TRUE(registro.filter(QStringLiteral("Passi prima")).isEmpty()) << registro.join(u'\n').toStdString();
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Descrizione FROM tb_Log WHERE Descrizione LIKE '%Passi%' ORDER BY ID_Log"));
    ASSERT_EQ(db.RecordCount(), 1);
    EXPECT_EQ(db.Fields(0).AsString(), QStringLiteral("AGGIORNAMENTO DATABASE 1.9: Passi trovati: 2"));
}

TEST_P(TKVTUpdaterTest, FailingStatementRollsBackItsVersionAndStopsLaterVersions)
{
    Base();
    Script(QStringLiteral("1.9"), QStringLiteral("a.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('1.9');"));
    Script(QStringLiteral("2.0"), QStringLiteral("1.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('2.0-1');"));
    Script(QStringLiteral("2.0"), QStringLiteral("2.sql"),
           QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('2.0-2a');\nINSERT INTO tabella_mancante VALUES (1);\n"
                          "INSERT INTO t_ordine (Passo) VALUES ('2.0-2c');"));
    Script(QStringLiteral("2.0"), QStringLiteral("3.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('2.0-3');"));
    Script(QStringLiteral("2.1"), QStringLiteral("a.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('2.1');"));

    TKVTUpdater updater(cartella.path());
    EXPECT_FALSE(updater.Aggiorna());
    // The start ends with the cause and the run log named; the login never meets the old schema.
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_TRUE(interazione.Messaggi.first().startsWith(
        QStringLiteral("ERRORE: l'aggiornamento del database alla versione 2.0 non è riuscito.\r\n\r\nScript: 2.sql\r\n"
                       "Causa: ")))
        << interazione.Messaggi.first().toStdString();
    EXPECT_TRUE(interazione.Messaggi.first().contains(QStringLiteral("tabella_mancante"), Qt::CaseInsensitive));
    EXPECT_TRUE(interazione.Messaggi.first().contains(
        QStringLiteral("Nessuna modifica della versione 2.0 è stata applicata: il database è rimasto alla versione 1.9.")));
    EXPECT_TRUE(interazione.Messaggi.first().endsWith(ambiente->Cartella() + QStringLiteral("Log/LogAggiornamenti.txt")));
    EXPECT_EQ(TagApplicazione, KVT_TAG_TERMINA);
    TagApplicazione = 0;
    // Nothing of the failed version stays: its first script is rolled back with the second.
    EXPECT_EQ(Eseguiti(), (QStringList{QStringLiteral("1.9")}));
    EXPECT_EQ(updater.LeggiVersioneDB(), QStringLiteral("1.9"));
    EXPECT_TRUE(updater.UltimoErrore().contains(QStringLiteral("tabella_mancante"), Qt::CaseInsensitive));

    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Descrizione FROM tb_Log WHERE Livello = 99"));
    ASSERT_EQ(db.RecordCount(), 1);
    EXPECT_EQ(db.FieldByName(QStringLiteral("Descrizione")).AsString(),
              QStringLiteral("ERRORE - AGGIORNAMENTO DATABASE 2.0: Errore nello script 2.sql"));

    // Mended: the failed version stays pending with the later ones.
    EXPECT_EQ(updater.AggiornamentiDisponibili(updater.LeggiVersioneDB()),
              (QStringList{QStringLiteral("2.0"), QStringLiteral("2.1")}));

    EXPECT_EQ(ErrAggDatabase(), QStringLiteral("1"));
    const QStringList registro = RegistroEsecuzione();
    ASSERT_GE(registro.size(), 3);
    EXPECT_TRUE(registro[registro.size() - 3].startsWith(QStringLiteral("Errore: ")));
    EXPECT_EQ(registro.mid(registro.size() - 2),
              (QStringList{QStringLiteral("Aggiornamento alla versione 2.0 non riuscito"),
                           QStringLiteral("PROCEDURA TERMINATA CON ERRORI")}));

    // The next start warns that the last run ended with errors; answered No, nothing changes.
    interazione.Risposte = {false};
    EXPECT_FALSE(updater.Aggiorna());
    EXPECT_EQ(interazione.Domande.last(),
              QStringLiteral("ATTENZIONE: Sono disponibili nuovi aggiornamenti, tuttavia l'ultimo tentativo si è "
                             "concluso con errori!\r\n\r\nProcedere con l'aggiornamento?"));
    EXPECT_EQ(interazione.DomandeSi.size(), 1); // the warning has No as its default button
    EXPECT_EQ(RegistroEsecuzione(), registro);
    EXPECT_EQ(ErrAggDatabase(), QStringLiteral("1"));
    EXPECT_EQ(TagApplicazione, KVT_TAG_TERMINA);
    TagApplicazione = 0;

    // Once the script is mended the same versions run and the warning is gone.
    Script(QStringLiteral("2.0"), QStringLiteral("2.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('2.0-2');"));
    EXPECT_TRUE(updater.Aggiorna());
    EXPECT_EQ(updater.LeggiVersioneDB(), QStringLiteral("2.1"));
    EXPECT_EQ(ErrAggDatabase(), QStringLiteral("0"));
    EXPECT_EQ(Eseguiti(), (QStringList{QStringLiteral("1.9"), QStringLiteral("2.0-1"), QStringLiteral("2.0-2"),
                                       QStringLiteral("2.0-3"), QStringLiteral("2.1")}));
}

TEST_P(TKVTUpdaterTest, AnsweringNoWritesNothingAndEndsTheStartup)
{
    Base();
    interazione.Risposte = {false};
    TKVTUpdater updater(cartella.path());
    EXPECT_FALSE(updater.Aggiorna());
    EXPECT_EQ(interazione.Domande, QStringList{kNuovoArchivio});
    // An empty database: the archive was not prepared (the message says so, not that the database
    // was not updated).
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Il nuovo archivio non è stato preparato: il programma non può lavorare su "
                                         "un database vuoto.\r\n\r\nIl programma verrà chiuso: al prossimo avvio sarà "
                                         "possibile preparare l'archivio.")});
    EXPECT_EQ(TagApplicazione, KVT_TAG_TERMINA);
    EXPECT_TRUE(interazione.CauseProgresso.isEmpty());
    EXPECT_EQ(updater.LeggiVersioneDB(), QString());
    EXPECT_FALSE(TKVTDatabase().TabellaEsiste(QStringLiteral("t_ordine")));
    EXPECT_FALSE(QFileInfo::exists(ambiente->Cartella() + QStringLiteral("Backup")));
    EXPECT_FALSE(QFileInfo::exists(ambiente->Cartella() + QStringLiteral("Log")));
    EXPECT_EQ(ErrAggDatabase(), QStringLiteral("0"));
}

TEST_P(TKVTUpdaterTest, FailedBackupRunsNoScript)
{
    Base();
    // A file where the backup folder should be: the backup cannot be written.
    QFile ostacolo(ambiente->Cartella() + QStringLiteral("Backup"));
    ASSERT_TRUE(ostacolo.open(QIODevice::WriteOnly));
    ostacolo.close();
    TKVTUpdater updater(cartella.path());
    EXPECT_FALSE(updater.Aggiorna());
    EXPECT_EQ(updater.LeggiVersioneDB(), QString());
    EXPECT_FALSE(TKVTDatabase().TabellaEsiste(QStringLiteral("t_ordine")));
    EXPECT_EQ(interazione.RigheProgresso,
              (QStringList{QStringLiteral("Backup del database NON RIUSCITO. Impossibile procedere"),
                           QStringLiteral("PROCEDURA TERMINATA CON ERRORI")}));
    const QString causa = QStringLiteral("la cartella Backup del programma non può essere creata: ") +
                          ambiente->Cartella() + QStringLiteral("Backup");
    EXPECT_EQ(RegistroEsecuzione().mid(1), (QStringList{QStringLiteral("Backup del database in corso ..."),
                                                        QStringLiteral("Errore: ") + causa,
                                                        QStringLiteral("Backup del database NON RIUSCITO. Impossibile procedere"),
                                                        QStringLiteral("PROCEDURA TERMINATA CON ERRORI")}));
    EXPECT_EQ(ErrAggDatabase(), QStringLiteral("1"));
    // The start ends, the cause and the run log named.
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("ERRORE: il backup del database non è riuscito, quindi l'aggiornamento non è "
                                         "stato eseguito.\r\n\r\nCausa: ") +
                          causa +
                          QStringLiteral("\r\n\r\nIl programma verrà chiuso: non può lavorare su un database non "
                                         "aggiornato.\r\nIl dettaglio è nel file:\r\n") +
                          ambiente->Cartella() + QStringLiteral("Log/LogAggiornamenti.txt")});
    EXPECT_EQ(TagApplicazione, KVT_TAG_TERMINA);
}

TEST_P(TKVTUpdaterTest, UnsetVersionIsSeededWithTheProgramsVersion)
{
    // The program is 4.1.0: a database marked "1.0" was made at that version, so only the
    // versions above it are pending. The program's version is parsed as numbers.
    ASSERT_EQ(KVTVersioneBreve(VerInfo().FileVersion()), QStringLiteral(KVT_VERSIONE));
    Base();
    TKVTUpdater updater(cartella.path());
    ASSERT_TRUE(updater.Aggiorna());
    const QString programma = QStringLiteral(KVT_VERSIONE);
    Script(programma, QStringLiteral("a.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('stessa');"));
    Script(programma + QStringLiteral(".7"), QStringLiteral("a.sql"),
           QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('successiva');"));

    struct Caso
    {
        const char* memorizzata;
        bool copiaInstallata;
        QString attesa;
    };
    const Caso casi[] = {
        {"1.0", false, programma},
        // No file but the running program carries version information here.
        {"1.0", true, programma},
        {"1.0.0", false, QStringLiteral("1.0.0")},
        {"2.0", false, QStringLiteral("2.0")},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.memorizzata);
        const QString copia = ambiente->Cartella() + QStringLiteral("ProvGRUV.kvtbak");
        QFile::remove(copia);
        if (c.copiaInstallata)
        {
            QFile f(copia);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("backup");
        }
        ASSERT_TRUE(updater.ScriviVersioneDB(QString::fromLatin1(c.memorizzata)));
        updater.InizializzaVersione();
        EXPECT_EQ(updater.LeggiVersioneDB(), c.attesa);
    }
    ASSERT_TRUE(updater.ScriviVersioneDB(QStringLiteral("1.0")));
    EXPECT_TRUE(updater.Aggiorna());
    EXPECT_EQ(Eseguiti(), QStringList{QStringLiteral("successiva")});
    EXPECT_EQ(updater.LeggiVersioneDB(), programma + QStringLiteral(".7"));
}

/// A database a newer release has upgraded (its version above every folder of the scripts) is not
/// this program's: the start ends before any question.
TEST_P(TKVTUpdaterTest, ADatabaseOfANewerReleaseEndsTheStart)
{
    Base();
    TKVTUpdater updater(cartella.path());
    ASSERT_TRUE(updater.Aggiorna());
    // The program's own version is this program's even above its scripts' newest.
    ASSERT_TRUE(updater.ScriviVersioneDB(QStringLiteral(KVT_VERSIONE)));
    EXPECT_FALSE(updater.Aggiorna());
    EXPECT_NE(TagApplicazione, KVT_TAG_TERMINA);
    EXPECT_TRUE(interazione.Messaggi.isEmpty());
    // Above both: a newer release's.
    const QString nuova = QStringLiteral(KVT_VERSIONE ".1");
    ASSERT_TRUE(updater.ScriviVersioneDB(nuova));
    interazione.Domande.clear();
    EXPECT_FALSE(updater.Aggiorna());
    EXPECT_TRUE(interazione.Domande.isEmpty());
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("ERRORE: il database è alla versione ") + nuova +
                          QStringLiteral(", più recente di quella di questo programma (" KVT_VERSIONE ").\r\n\r\nIl "
                                         "database è stato aggiornato da una versione più recente del programma: "
                                         "installare quella versione su questo computer.\r\n\r\nIl programma verrà "
                                         "chiuso.")});
    EXPECT_EQ(TagApplicazione, KVT_TAG_TERMINA);
    EXPECT_EQ(updater.LeggiVersioneDB(), nuova);
}

TEST_P(TKVTUpdaterTest, LogWithoutLevelColumnGetsNoLines)
{
    // A database older than the scripts that add tb_Log.Livello: the backup and the versions
    // run, one of them failing, and none of them writes a log row.
    Script(QStringLiteral("1.8"), QStringLiteral("001.sql"),
           QStringLiteral("CREATE TABLE tb_ParametriSistema (Descrizione TEXT NOT NULL, Valore TEXT);\n"
                          "CREATE TABLE tb_Log (ID_Log #IDENTITY#, Data TIMESTAMP, Utente TEXT, Sorgente TEXT,"
                          " Descrizione TEXT);\n"
                          "CREATE TABLE t_ordine (N #IDENTITY#, Passo TEXT);"));
    Script(QStringLiteral("1.9"), QStringLiteral("a.sql"), QStringLiteral("INSERT INTO tabella_mancante VALUES (1);"));
    TKVTUpdater updater(cartella.path());
    EXPECT_FALSE(updater.Aggiorna());
    EXPECT_EQ(Backup(), 1);
    EXPECT_EQ(updater.LeggiVersioneDB(), QStringLiteral("1.8"));
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_Log"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("N")).AsInteger(), 0);
}

TEST_P(TKVTUpdaterTest, VersionRowIsInsertedWhenMissing)
{
    Base();
    TKVTUpdater updater(cartella.path());
    EXPECT_EQ(updater.LeggiVersioneDB(), QString());
    ASSERT_TRUE(updater.Aggiorna());
    EXPECT_EQ(updater.LeggiVersioneDB(), QStringLiteral("1.8"));
    EXPECT_TRUE(updater.ScriviVersioneDB(QStringLiteral("1.8.5")));
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_ParametriSistema WHERE Descrizione = 'DBVersion'"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("N")).AsInteger(), 1);
}

TEST_P(TKVTUpdaterTest, TheProgramsOwnScriptsApply)
{
    TKVTUpdater updater(QStringLiteral(KVT_RUNTIME_DIR "/Updates/Database"));
    const QStringList versioni = updater.AggiornamentiDisponibili(QString());
    ASSERT_FALSE(versioni.isEmpty());
    EXPECT_TRUE(updater.Aggiorna()) << updater.UltimoErrore().toStdString();
    EXPECT_EQ(updater.LeggiVersioneDB(), versioni.last());
    EXPECT_FALSE(updater.Aggiorna());
    if (GetParam() == KVTBackend::PostgreSQL)
    {
        // The server plans on the reference data loaded by the scripts: its tables are measured.
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT reltuples FROM pg_class WHERE relname = 'tb_movimentitipi'"));
        EXPECT_GT(db.Fields(0).AsFloat(), 30);
    }
}

// The mail password stored by an earlier release reads after the upgrade as that release read it:
// the upgrade to 4.1.0.42 reads it as the release of the schema version the run began from and
// stores it again with the mark "u8:". The releases up to 4.1.0.27 took no character above code
// 255 (one per byte); those of 4.1.0.34 and 4.1.0.35 wrote such a password as its UTF-8 bytes
// without the mark and read bytes that are such UTF-8 as UTF-8; the later ones read letters
// without the mark as the program reads them today, UTF-8 only with a byte of 128 to 159.
TEST_P(TKVTUpdaterTest, TheMailPasswordReadsAfterTheUpgradeAsTheReleaseThatWroteItReadIt)
{
    // The password as a release wrote it: its characters one per byte, or, for a text beyond
    // Latin-1, its UTF-8 bytes, without the mark.
    const auto senzaMarca = [](const QString& testo)
    { return TPasswordEncryptDecrypt().CifraTesto(testo, ChiavePasswordSMTP()); };
    const auto password = []
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Valore FROM tb_ParametriSistema WHERE Descrizione = 'SMTPPassword'"));
        return db.FieldByName(QStringLiteral("Valore")).AsString();
    };

    // A database of the release of 4.1.0.34, with a Cyrillic password, started by this release.
    TKVTUpdater updater(QStringLiteral(KVT_RUNTIME_DIR "/Updates/Database"));
    for (const QString& v : updater.AggiornamentiDisponibili(QString()))
    {
        if (TKVTRegoleAggiornamento::ConfrontaVersioni(v, QStringLiteral("4.1.0.34")) > 0)
            break;
        ASSERT_EQ(updater.EseguiVersione(v), QString()) << updater.UltimoErrore().toStdString();
        ASSERT_TRUE(updater.ScriviVersioneDB(v));
    }
    const QString dom = QString::fromUtf16(u"дом");
    ASSERT_TRUE(SalvaParametroSistema(QStringLiteral("SMTPPassword"), senzaMarca(dom)));
    // As the release before this one read it: the bytes of "дом" one per byte.
    ASSERT_EQ(LeggiParametriEmail().SMTPPassword, QString::fromUtf16(u"Ð´Ð¾Ð¼"));
    ASSERT_TRUE(updater.Aggiorna()) << updater.UltimoErrore().toStdString();
    EXPECT_EQ(updater.LeggiVersioneDB(), updater.ElencoVersioni().last());
    EXPECT_EQ(LeggiParametriEmail().SMTPPassword, dom);
    EXPECT_TRUE(password().startsWith(QStringLiteral("u8:")));

    // The version's work over each kind of stored password, from each release.
    struct Caso
    {
        const char* caso;
        const char* rilascio;
        QString scritta;  // the stored letters
        QString letta;    // what the release read, and this one reads after the upgrade
    };
    const QString citta = QString::fromUtf16(u"Città°°2024"); // "à°°" is also the UTF-8 of one letter
    const QString latino = QString::fromUtf16(u"Å¡x");        // "Å¡" is also the UTF-8 of "š"
    const Caso casi[] = {
        {"Cyrillic, 4.1.0.34", "4.1.0.34", senzaMarca(dom), dom},
        {"Latin Extended, 4.1.0.35", "4.1.0.35", senzaMarca(QString::fromUtf16(u"Žena")), QString::fromUtf16(u"Žena")},
        {"CJK, 4.1.0.34", "4.1.0.34", senzaMarca(QString::fromUtf16(u"中")), QString::fromUtf16(u"中")},
        {"euro sign, 4.1.0.34", "4.1.0.34", senzaMarca(QString::fromUtf16(u"pässwörd€")),
         QString::fromUtf16(u"pässwörd€")},
        {"Latin-1 that is UTF-8 too, 4.1.0.26", "4.1.0.26", senzaMarca(latino), latino},
        // The release of 4.1.0.27 still read one character per byte: "Å¡x", not "šx".
        {"Latin-1 that is UTF-8 too, 4.1.0.27", "4.1.0.27", senzaMarca(latino), latino},
        {"Latin-1 that is UTF-8 too, 4.1.0.37", "4.1.0.37", senzaMarca(citta), citta},
        {"euro sign, 4.1.0.37", "4.1.0.37", senzaMarca(QString::fromUtf16(u"pässwörd€")),
         QString::fromUtf16(u"pässwörd€")},
        {"ASCII", "4.1.0.34", senzaMarca(QStringLiteral("Posta2025x")), QStringLiteral("Posta2025x")},
        {"already marked", "4.1.0.34", TPasswordEncryptDecrypt().CifraTestoUnicode(citta, ChiavePasswordSMTP()), citta},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(SalvaParametroSistema(QStringLiteral("SMTPPassword"), c.scritta));
        ASSERT_EQ(updater.EseguiVersione(QStringLiteral("4.1.0.42"), QString::fromLatin1(c.rilascio)), QString())
            << updater.UltimoErrore().toStdString();
        EXPECT_EQ(LeggiParametriEmail().SMTPPassword, c.letta);
        // Stored with the mark, but a password of ASCII letters or one marked already, left as it was.
        const bool ascii = std::all_of(c.letta.cbegin(), c.letta.cend(), [](QChar ch) { return ch.unicode() < 128; });
        EXPECT_EQ(password(), ascii || c.scritta.startsWith(QStringLiteral("u8:"))
                                  ? c.scritta
                                  : TPasswordEncryptDecrypt().CifraTestoUnicode(c.letta, ChiavePasswordSMTP()));
    }
}

// An upgrade that stops half way is finished at a later start as the release that wrote the data:
// the schema version the first run began from is recorded before its backup and kept until every
// version has run. A database of the release of 4.1.0.26, whose mail password is Latin-1 (one
// character a byte), stops after 4.1.0.35 (a script of 4.1.0.36 fails); at the next start the
// step of 4.1.0.42 still reads the password as 4.1.0.26 did. Read as 4.1.0.35 read it, the four
// whose bytes are also UTF-8 beyond Latin-1 would change for good ("Città°°2024" -> "Cittర2024").
TEST_P(TKVTUpdaterTest, AnUpgradeStoppedHalfWayReadsTheDataAsTheReleaseThatWroteThem)
{
    KVTCopiaCartella(QStringLiteral(KVT_RUNTIME_DIR "/Updates/Database"), cartella.path());
    TKVTUpdater updater(cartella.path());
    for (const QString& v : updater.AggiornamentiDisponibili(QString()))
    {
        if (TKVTRegoleAggiornamento::ConfrontaVersioni(v, QStringLiteral("4.1.0.26")) > 0)
            break;
        ASSERT_EQ(updater.EseguiVersione(v), QString()) << updater.UltimoErrore().toStdString();
        ASSERT_TRUE(updater.ScriviVersioneDB(v));
    }
    const auto comeScritta = [](const QString& testo)
    { return TPasswordEncryptDecrypt().CifraTesto(testo, ChiavePasswordSMTP()); };
    const QString citta = QString::fromUtf16(u"Città°°2024");
    ASSERT_TRUE(SalvaParametroSistema(QStringLiteral("SMTPPassword"), comeScritta(citta)));

    Script(QStringLiteral("4.1.0.36"), QStringLiteral("000_arresto.sql"),
           QStringLiteral("INSERT INTO tabella_mancante VALUES (1);"));
    EXPECT_FALSE(updater.Aggiorna());
    TagApplicazione = 0;
    ASSERT_EQ(updater.LeggiVersioneDB(), QStringLiteral("4.1.0.35"));
    EXPECT_EQ(updater.VersioneDeiDati(), QStringLiteral("4.1.0.26"));
    ASSERT_TRUE(QFile::remove(cartella.filePath(QStringLiteral("4.1.0.36/000_arresto.sql"))));

    // The step of 4.1.0.42 on the data of that release, for each password (undone after each).
    const char16_t* latini[] = {u"Å¡x",      u"Ð´om1",  u"Å½ena",  u"Posta2025x", u"pässwörd", u"Ñandú",
                                u"Øre§12",   u"caffè½", u"ÀÉÎÕÜ", u"naïve©",     u"£100",     u"Straße"};
    int lette = 0;
    for (const char16_t* p : latini)
    {
        const QString password = QString::fromUtf16(p);
        SCOPED_TRACE(password.toStdString());
        TKVTTransazione annullata;
        ASSERT_TRUE(SalvaParametroSistema(QStringLiteral("SMTPPassword"), comeScritta(password)));
        ASSERT_EQ(updater.EseguiVersione(QStringLiteral("4.1.0.42")), QString()) << updater.UltimoErrore().toStdString();
        lette += LeggiParametriEmail().SMTPPassword == password ? 1 : 0;
    }
    ASSERT_EQ(updater.LeggiVersioneDB(), QStringLiteral("4.1.0.35"));

    // The next start finishes the upgrade.
    interazione.Risposte = {true};
    ASSERT_TRUE(updater.Aggiorna()) << updater.UltimoErrore().toStdString();
    EXPECT_EQ(updater.LeggiVersioneDB(), updater.ElencoVersioni().last());
    lette += LeggiParametriEmail().SMTPPassword == citta ? 1 : 0;
    EXPECT_EQ(lette, 13);
    // Complete: the data are now this release's.
    EXPECT_EQ(updater.VersioneDeiDati(), updater.LeggiVersioneDB());
}

// An end recorded by the release before its notice was: the notice indemnity forced in its month
// was the notice paid in lieu for those calendar days, which the end now records with the day of
// the row it wrote (its undo takes that indemnity and that row back, and the row bears no hours:
// the notice's are the record's); an end without one is recorded as owing none. Neither knows the
// month whose note got its line. The notice indemnity's rows bear hours again, and the
// contribution views read the hours of a notice paid in lieu. An end that kept rows of its month
// aside found its month issued; one that kept none did not.
TEST_P(TKVTUpdaterTest, EndsRecordedBeforeTheirNoticeKeepTheIndemnityTheyForced)
{
    TKVTUpdater updater(QStringLiteral(KVT_RUNTIME_DIR "/Updates/Database"));
    for (const QString& v : updater.AggiornamentiDisponibili(QString()))
    {
        if (TKVTRegoleAggiornamento::ConfrontaVersioni(v, QStringLiteral("4.1.0.54")) > 0)
            break;
        ASSERT_EQ(updater.EseguiVersione(v), QString()) << updater.UltimoErrore().toStdString();
        ASSERT_TRUE(updater.ScriviVersioneDB(v));
    }
    TKVTDatabase db;
    for (const auto& [numero, giorno] : {std::pair{"00001", QDate(2025, 11, 21)}, std::pair{"00002", QDate(2025, 3, 10)}})
        ASSERT_TRUE(db.Query(QStringLiteral("INSERT INTO tb_CessazioniContratti (Contratto_Num, DataLic, Causa) VALUES "
                                            "(?, ?, 0)"),
                             1, {QString::fromLatin1(numero), giorno}));
    ASSERT_TRUE(db.Query(QStringLiteral("INSERT INTO tb_MovimentiForzature (Contratto_Num, MovimentiTipi_Codice, Anno, "
                                        "Mese, QuantitaForzata) VALUES ('00001', 'INDPRE', 2025, 11, 15)"),
                         1));
    ASSERT_TRUE(db.Query(QStringLiteral("INSERT INTO tb_MovimentiLicenziamento (ID_Giorni, DataLic, Contratto_Num, Data, "
                                        "MovimentiTipi_Codice, Quantita, Speciale) VALUES (990001, ?, '00001', ?, 'ORD', "
                                        "540, 0)"),
                         1, {QDate(2025, 11, 21), QDate(2025, 11, 22)}));
    for (const char* v : {"4.1.0.55", "4.1.0.56", "4.1.0.57", "4.1.0.58"})
        ASSERT_EQ(updater.EseguiVersione(QString::fromLatin1(v)), QString()) << v << updater.UltimoErrore().toStdString();

    const SKVTCessazioneRegistrata pagato = KVTCessazioneRegistrata(QStringLiteral("00001"), QDate(2025, 11, 21));
    ASSERT_TRUE(pagato.Presente);
    EXPECT_EQ(pagato.Preavviso, TKVTEsitoPreavviso::Pagato);
    EXPECT_EQ(pagato.VoceIndennita, QStringLiteral("INDPRE"));
    EXPECT_EQ(pagato.GiorniIndennita, 15);
    EXPECT_EQ(pagato.RigaIndennita, QDate(2025, 11, 21));
    EXPECT_FALSE(pagato.MeseNota.isValid());
    EXPECT_TRUE(pagato.RestoTolto);
    const SKVTCessazioneRegistrata senza = KVTCessazioneRegistrata(QStringLiteral("00002"), QDate(2025, 3, 10));
    ASSERT_TRUE(senza.Presente);
    EXPECT_EQ(senza.Preavviso, TKVTEsitoPreavviso::NonDovuto);
    EXPECT_TRUE(senza.VoceIndennita.isEmpty());
    EXPECT_TRUE(senza.Nota.isEmpty());
    EXPECT_FALSE(senza.RigaIndennita.isValid());
    EXPECT_FALSE(senza.RestoTolto);
    ASSERT_TRUE(db.Apri(QStringLiteral("SELECT OreContributive FROM tb_MovimentiTipi WHERE Codice = 'INDPRE'")));
    EXPECT_EQ(db.Fields(0).AsInteger(), 1);
    for (const char* vista : {"vw_MovimentiContrFisso", "vw_MovimentiContr", "vw_MovimentiCassaMalattia",
                              "vw_Stampa_Contributi", "vw_Stampa_Contributi_Fisso", "vw_Stampa_Cassa_Malattia"})
        EXPECT_TRUE(db.Apri(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(vista))) << vista;
}

KVT_SU_ENTRAMBI(TKVTUpdaterTest);
