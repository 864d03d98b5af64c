#include "U_kvtupdater.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"

#include <QDir>
#include <QFile>

TEST(TKVTUpdaterVersions, NormaliseAndCompareNumberByNumber)
{
    EXPECT_EQ(TKVTUpdater::NormalizzaVersione(QStringLiteral("2.1.10"), QStringLiteral("000000")),
              QStringLiteral("000002.000001.000010"));
    EXPECT_EQ(TKVTUpdater::NormalizzaVersione(QStringLiteral("000002.000010"), QString()), QStringLiteral("2.10"));
    EXPECT_EQ(TKVTUpdater::NormalizzaVersione(QStringLiteral("1.07"), QString()), QStringLiteral("1.7"));
    EXPECT_EQ(TKVTUpdater::NormalizzaVersione(QString(), QString()), QString());
    EXPECT_EQ(TKVTUpdater::NormalizzaVersione(QStringLiteral("1.a"), QString()), QString());
    EXPECT_EQ(TKVTUpdater::NormalizzaVersione(QStringLiteral("1..2"), QString()), QString());

    struct Caso
    {
        const char* a;
        const char* b;
        int segno;
    };
    const Caso casi[] = {{"1.9", "1.10", -1}, {"2.10.1.0", "2.10", 1}, {"2.10", "2.10", 0},
                         {"", "0.1", -1},     {"2.0", "1.10", 1},      {"4.1.0.2", "4.1.0.10", -1}};
    for (const Caso& c : casi)
    {
        const int r = TKVTUpdater::ConfrontaVersioni(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.segno) << c.a << " vs " << c.b;
    }
}

/// Upgrades of a database that starts empty, with script folders the test writes.
class TKVTUpdaterTest : public KVTTestDatabase
{
protected:
    bool ConSchema() const override { return false; }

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

    QTemporaryDir cartella;
};

TEST_P(TKVTUpdaterTest, PendingVersionsRunInNumericOrderAndAreRecorded)
{
    Base();
    Script(QStringLiteral("2.0"), QStringLiteral("a.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('2.0');"));
    Script(QStringLiteral("1.10"), QStringLiteral("a.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('1.10');"));
    Script(QStringLiteral("1.9"), QStringLiteral("b.sql"), QStringLiteral("INSERT INTO t_ordine (Passo) VALUES ('1.9b');"));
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

    // A second start finds nothing to do.
    EXPECT_TRUE(updater.AggiornamentiDisponibili(updater.LeggiVersioneDB()).isEmpty());
    EXPECT_FALSE(updater.Aggiorna());
    EXPECT_EQ(Eseguiti().size(), 6);
}

TEST_P(TKVTUpdaterTest, FailingStatementRollsBackItsScriptAndStopsLaterVersions)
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
    EXPECT_EQ(Eseguiti(), (QStringList{QStringLiteral("1.9"), QStringLiteral("2.0-1")}));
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
}

KVT_SU_ENTRAMBI(TKVTUpdaterTest);
