#include "u_KVTTransazione.h"

#include "kvt_test_support.h"
#include "u_KVTDatabase.h"

#include <any>

// The unit of work: it commits or rolls back everything, keeps what it read until its table
// changes, and a refused statement spoils it unless a savepoint undoes it. On both databases.

using TKVTTransazioneTest = KVTTestDatabase;

TEST_P(TKVTTransazioneTest, UnitOfWorkCommitsOrRollsBackEverything)
{
    auto conta = [] {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_ParametriSistema WHERE Descrizione IN ('uno', 'due', 'tre')"));
        return db.FieldByName(QStringLiteral("N")).AsInteger();
    };
    {
        TKVTTransazione t;
        TKVTDatabase db;
        db.Query(QStringLiteral("INSERT INTO tb_ParametriSistema (Descrizione) VALUES ('uno')"), 1);
        EXPECT_EQ(conta(), 1); // an object created inside sees the work in progress
        t.Commit();
    }
    EXPECT_EQ(conta(), 1);
    {
        TKVTTransazione t;
        TKVTDatabase db;
        db.Query(QStringLiteral("INSERT INTO tb_ParametriSistema (Descrizione) VALUES ('due')"), 1);
    }
    EXPECT_EQ(conta(), 1);
    {
        TKVTTransazione esterna;
        {
            TKVTTransazione interna;
            TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_ParametriSistema (Descrizione) VALUES ('tre')"), 1);
        }
        EXPECT_THROW(esterna.Commit(), EKVTDatabase);
    }
    EXPECT_EQ(conta(), 1);
    EXPECT_FALSE(TKVTTransazione::Attiva());
}

// What a unit of work keeps: until it ends, until a statement of the unit writes the table the
// value comes from, until a savepoint is undone; nothing outside a unit.
TEST_P(TKVTTransazioneTest, AUnitOfWorkKeepsWhatItReadUntilItsTableChanges)
{
    const QString chiave = QStringLiteral("prova");
    const auto tiene = [&] { return TKVTTransazione::Ricordo(chiave) != nullptr; };
    TKVTTransazione::Ricorda(chiave, QStringLiteral("tb_Contatori"), 1);
    EXPECT_FALSE(tiene());

    struct Caso
    {
        const char* sql;
        bool tiene;
    };
    const Caso casi[] = {
        {"SELECT COUNT(*) FROM tb_Contatori", true},
        {" select * from TB_CONTATORI", true},
        {"INSERT INTO tb_ParametriSistema (Descrizione) VALUES ('altra tabella')", true},
        {"UPDATE tb_Contatori SET Valore = Valore WHERE 1 = 0", false},
        {"  delete FROM TB_contatori WHERE 1 = 0", false},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.sql);
        TKVTTransazione unita;
        TKVTTransazione::Ricorda(chiave, QStringLiteral("tb_Contatori"), 7);
        ASSERT_TRUE(tiene());
        EXPECT_EQ(std::any_cast<int>(*TKVTTransazione::Ricordo(chiave)), 7);
        TKVTDatabase().Query(QString::fromLatin1(c.sql), 1);
        EXPECT_EQ(tiene(), c.tiene);
        unita.Commit();
        EXPECT_FALSE(tiene());
    }
    {
        TKVTTransazione unita;
        TKVTTransazione::Ricorda(chiave, QStringLiteral("tb_Contatori"), 1);
        {
            TKVTPuntoRipristino punto;
        }
        EXPECT_FALSE(tiene()); // what was read under the point may be undone with it
        TKVTTransazione::Ricorda(chiave, QStringLiteral("tb_Contatori"), 1);
    }
    TKVTTransazione unita;
    EXPECT_FALSE(tiene()); // a unit rolled back leaves nothing to the next one
}

TEST_P(TKVTTransazioneTest, RefusedStatementSpoilsTheUnitUnlessASavepointUndoesIt)
{
    auto conta = [] {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_ParametriSistema WHERE Descrizione LIKE 'prova%'"));
        return db.FieldByName(QStringLiteral("N")).AsInteger();
    };
    auto inserisci = [](const char* nome) {
        TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_ParametriSistema (Descrizione) VALUES (?)"), 1,
                             {QString::fromLatin1(nome)});
    };
    auto rifiutata = [] {
        TKVTDatabase().Query(QStringLiteral("INSERT INTO tabella_inesistente (x) VALUES (1)"), 1);
    };

    // The caller catches the error and goes on: the unit can no longer commit, on either backend.
    {
        TKVTTransazione t;
        inserisci("prova 1");
        EXPECT_THROW(rifiutata(), EKVTDatabase);
        EXPECT_TRUE(TKVTTransazione::Fallita());
        EXPECT_THROW(t.Commit(), EKVTDatabase);
    }
    EXPECT_EQ(conta(), 0);
    EXPECT_FALSE(TKVTTransazione::Attiva());

    // Under a savepoint the refused statement is undone alone and the unit commits the rest;
    // the work of a released point stays.
    {
        TKVTTransazione t;
        inserisci("prova 2");
        {
            TKVTPuntoRipristino punto;
            inserisci("prova 3");
            EXPECT_THROW(rifiutata(), EKVTDatabase);
        }
        EXPECT_FALSE(TKVTTransazione::Fallita());
        {
            TKVTPuntoRipristino punto;
            inserisci("prova 4");
            punto.Rilascia();
        }
        // A point kept without its statement ends with the unit; a later point inside it still
        // undoes its own work alone.
        {
            TKVTPuntoRipristino punto;
            inserisci("prova 6");
            punto.Mantieni();
        }
        {
            TKVTPuntoRipristino punto;
            inserisci("prova 7");
            EXPECT_THROW(rifiutata(), EKVTDatabase);
        }
        EXPECT_FALSE(TKVTTransazione::Fallita());
        TKVTDatabase db;
        EXPECT_FALSE(db.EseguiComando(QStringLiteral("INSERT INTO tb_ParametriSistema (Descrizione) VALUES "
                                                     "('prova 5');\nNOT SQL")));
        EXPECT_NO_THROW(t.Commit());
    }
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Descrizione FROM tb_ParametriSistema WHERE Descrizione LIKE 'prova%' "
                           "ORDER BY Descrizione"));
    QStringList righe;
    for (; !db.Eof(); db.Next())
        righe.append(db.FieldByName(QStringLiteral("Descrizione")).AsString());
    EXPECT_EQ(righe, (QStringList{QStringLiteral("prova 2"), QStringLiteral("prova 4"), QStringLiteral("prova 6")}));

    // Rolled back, the unit undoes the work of a kept point too.
    {
        TKVTTransazione t;
        TKVTPuntoRipristino punto;
        inserisci("prova 8");
        punto.Mantieni();
    }
    EXPECT_EQ(conta(), 3);
}

KVT_SU_ENTRAMBI(TKVTTransazioneTest);
