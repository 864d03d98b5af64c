#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTLog.h"

#include <functional>

using KVTScriviLogTest = KVTTestDatabase;

namespace
{
int RigheLog()
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_Log WHERE Sorgente = 'X'"));
    return db.FieldByName(QStringLiteral("N")).AsInteger();
}
} // namespace

TEST_P(KVTScriviLogTest, LevelZeroOrLessWritesNothing)
{
    EXPECT_FALSE(KVTScriviLog(QStringLiteral("X"), QStringLiteral("nothing"), 0));
    EXPECT_FALSE(KVTScriviLog(QStringLiteral("X"), QStringLiteral("nothing"), -3));
    EXPECT_EQ(RigheLog(), 0);
}

TEST_P(KVTScriviLogTest, RowCarriesTheLoggedInUserAndTheTextUnchanged)
{
    const QDateTime prima = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_TRUE(KVTScriviLog(QStringLiteral("TKVTDatabase"), QStringLiteral("BACKUP DATABASE: l'archivio"), 1));
    UtenteCorrente.Utente = QStringLiteral("ROSSI");
    EXPECT_TRUE(KVTScriviLog(QStringLiteral("Tform_X"), QStringLiteral("ERRORE - X: 'quoted'; --"), 99));

    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT * FROM tb_Log WHERE Sorgente IN ('TKVTDatabase', 'Tform_X') ORDER BY ID_Log DESC"));
    ASSERT_EQ(db.RecordCount(), 2);
    EXPECT_EQ(db.FieldByName(QStringLiteral("Utente")).AsString(), QStringLiteral("ROSSI"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("Sorgente")).AsString(), QStringLiteral("Tform_X"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("Descrizione")).AsString(), QStringLiteral("ERRORE - X: 'quoted'; --"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("Livello")).AsInteger(), 99);
    db.Next();
    EXPECT_EQ(db.FieldByName(QStringLiteral("Utente")).AsString(), QStringLiteral("Guest"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("Descrizione")).AsString(), QStringLiteral("BACKUP DATABASE: l'archivio"));
    const QDateTime data = db.FieldByName(QStringLiteral("Data")).AsDateTime();
    EXPECT_GE(data, prima);
    EXPECT_LE(data, QDateTime::currentDateTime().addSecs(1));
}

// The line of a failure that spoiled a unit of work outlives the unit's rollback, with the moment
// and user of the call; a line of a healthy unit is rolled back with it.
TEST_P(KVTScriviLogTest, ALineWrittenWhileTheUnitIsSpoiledOutlivesItsRollback)
{
    struct Caso
    {
        const char* nome;
        std::function<void()> guasto;
        int righe;
    };
    const Caso casi[] = {
        {"an inner unit left without Commit", [] { TKVTTransazione interna; }, 1},
        {"a statement the database refused",
         [] { EXPECT_THROW(TKVTDatabase().Query(QStringLiteral("SELECT * FROM tabella_inesistente"), 0), EKVTDatabase); },
         1},
        {"a healthy unit rolled back", [] {}, 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Log WHERE Sorgente = 'X'"), 1);
        UtenteCorrente.Utente = QStringLiteral("ROSSI");
        {
            TKVTTransazione esterna;
            c.guasto();
            EXPECT_TRUE(KVTScriviLog(QStringLiteral("X"), QStringLiteral("ERRORE - X: guasto"), 99));
            UtenteCorrente.Utente = QStringLiteral("BIANCHI");
        }
        EXPECT_FALSE(TKVTTransazione::Attiva());
        ASSERT_EQ(RigheLog(), c.righe);
        if (c.righe == 0)
            continue;
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Utente, Descrizione, Livello FROM tb_Log WHERE Sorgente = 'X'"));
        EXPECT_EQ(db.FieldByName(QStringLiteral("Utente")).AsString(), QStringLiteral("ROSSI"));
        EXPECT_EQ(db.FieldByName(QStringLiteral("Descrizione")).AsString(), QStringLiteral("ERRORE - X: guasto"));
        EXPECT_EQ(db.FieldByName(QStringLiteral("Livello")).AsInteger(), 99);
    }
}

KVT_SU_ENTRAMBI(KVTScriviLogTest);
