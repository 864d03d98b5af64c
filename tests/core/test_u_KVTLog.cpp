#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTLog.h"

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

KVT_SU_ENTRAMBI(KVTScriviLogTest);
