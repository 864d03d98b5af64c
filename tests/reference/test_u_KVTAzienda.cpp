#include "kvt_test_support.h"
#include "u_KVTAzienda.h"
#include "u_KVTDatabase.h"

#include <gtest/gtest.h>

class TKVTAziendaTest : public KVTTestAmministratore
{
  protected:
    static int Righe(const QString& tabella = QStringLiteral("tb_AnagraficaAzienda"))
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM ") + tabella);
        return db.FieldByName(QStringLiteral("N")).AsInteger();
    }

    static QStringList Log()
    {
        QStringList righe;
        TKVTDatabase db;
        db.Apri(
            QStringLiteral("SELECT Descrizione, Livello FROM tb_Log WHERE Sorgente = 'TKVTAzienda' ORDER BY ID_Log"));
        for (db.First(); !db.Eof(); db.Next())
            righe.append(db.FieldByName(QStringLiteral("Descrizione")).AsString() + u'|' +
                         db.FieldByName(QStringLiteral("Livello")).AsString());
        return righe;
    }

    static SKVTDatiAzienda Completa(const QString& ragioneSociale)
    {
        return {{},
                ragioneSociale,
                QStringLiteral("Associazione datori"),
                QStringLiteral("/srv/logo.png"),
                QStringLiteral("Via dell'Orto 3"),
                QStringLiteral("00100"),
                QStringLiteral("Roma"),
                QStringLiteral("RM"),
                QStringLiteral("ufficio@example.it"),
                QStringLiteral("06 1234567"),
                QByteArray()};
    }
};

TEST_P(TKVTAziendaTest, TheFirstUseCreatesTheDefaultRowOnce)
{
    ASSERT_EQ(Righe(), 0);
    // Only an administrator's use creates it: anyone else finds the table as it is.
    for (const int livello : {10, 20, -1})
    {
        SCOPED_TRACE(livello);
        KVTAccedi(livello);
        TKVTAzienda azienda;
        EXPECT_EQ(Righe(), 0);
    }
    EXPECT_TRUE(interazione.Visti.isEmpty());
    KVTAccedi(0);
    SKVTDatiAzienda letta;
    {
        TKVTAzienda azienda;
        letta = azienda.Carica();
    }
    // ID stays -1, every text empty: "Ragione sociale" is only the hint of the window's box.
    EXPECT_EQ(letta, InizializzaDatiAzienda());
    TKVTAzienda ancora;
    EXPECT_EQ(Righe(), 1);
    EXPECT_TRUE(interazione.Visti.isEmpty());
}

TEST_P(TKVTAziendaTest, SaveRewritesEveryRowAndLoadReadsTheNewest)
{
    TKVTDatabase db;
    db.Query(QStringLiteral("INSERT INTO tb_AnagraficaAzienda (RagioneSociale, Email) VALUES (?, ?)"), 1,
             {QStringLiteral("Vecchio"), QStringLiteral("vecchio@example.it")});
    db.Query(QStringLiteral("INSERT INTO tb_AnagraficaAzienda (RagioneSociale, Email) VALUES (?, ?)"), 1,
             {QStringLiteral("Nuovo"), QStringLiteral("nuovo@example.it")});
    EXPECT_EQ(TKVTAzienda().Carica().RagioneSociale, QStringLiteral("Nuovo"));

    const SKVTDatiAzienda dati = Completa(QStringLiteral("Studio D'Angelo & C. – Città"));
    EXPECT_TRUE(TKVTAzienda().Salva(dati));
    EXPECT_EQ(TKVTAzienda().Carica(), dati);
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_AnagraficaAzienda WHERE RagioneSociale = ? AND Tel = ?"),
            {dati.RagioneSociale, dati.Tel});
    EXPECT_EQ(db.FieldByName(QStringLiteral("N")).AsInteger(), 2);
    EXPECT_EQ(Log(), QStringList{QStringLiteral("ANAGRAFICA AZIENDA: Modificati dati azienda|1")});
    EXPECT_TRUE(interazione.Visti.isEmpty());
}

TEST_P(TKVTAziendaTest, AnOfficeTableThatRefusesTheDefaultRowIsReportedAndLoadsEmpty)
{
    // A table that refuses the default row's empty business name.
    TKVTDatabase db;
    ASSERT_TRUE(db.EseguiComando(QStringLiteral(
        "DROP VIEW vw_AnagraficaAzienda; DROP TABLE tb_AnagraficaAzienda; "
        "CREATE TABLE tb_AnagraficaAzienda (ID_AnagraficaAzienda INTEGER PRIMARY KEY, RagioneSociale TEXT "
        "CHECK (RagioneSociale <> ''), Convenzionata TEXT, Logo TEXT, Indirizzo TEXT, Cap TEXT, "
        "Citta TEXT, Prov TEXT, Email TEXT, Tel TEXT); "
        "CREATE VIEW vw_AnagraficaAzienda AS SELECT * FROM tb_AnagraficaAzienda")));

    SKVTDatiAzienda letta = Completa(QStringLiteral("x"));
    {
        TKVTAzienda azienda;
        letta = azienda.Carica();
    }
    EXPECT_EQ(interazione.Visti,
              (QStringList{QStringLiteral("Impossibile inizializzare la tabella AnagraficaAzienda"),
                           QStringLiteral("Errore: L'anagrafica dell'azienda NON è presente nel database")}));
    EXPECT_EQ(letta, InizializzaDatiAzienda());
    EXPECT_EQ(Righe(), 0);
}

TEST_P(TKVTAziendaTest, ASaveTheDatabaseRefusesIsLoggedAndRaised)
{
    TKVTAzienda azienda;
    TKVTDatabase db;
    ASSERT_TRUE(db.EseguiComando(QStringLiteral("DROP VIEW vw_AnagraficaAzienda; DROP TABLE tb_AnagraficaAzienda")));
    EXPECT_THROW(azienda.Salva(Completa(QStringLiteral("Studio"))), EKVTDatabase);
    EXPECT_EQ(Log(), QStringList{QStringLiteral("ERRORE - ANAGRAFICA AZIENDA: Modifica dati azienda|99")});
}

// The logo picture is stored with the row, byte for byte, and can be taken away again.
TEST_P(TKVTAziendaTest, TheLogoPictureIsStoredWithTheRow)
{
    SKVTDatiAzienda dati = Completa(QStringLiteral("Studio"));
    dati.LogoImmagine = QByteArray("\x89PNG\r\n\x1a\n\x00\xff", 10);
    EXPECT_TRUE(TKVTAzienda().Salva(dati));
    EXPECT_EQ(TKVTAzienda().Carica(), dati);
    dati.LogoImmagine.clear();
    EXPECT_TRUE(TKVTAzienda().Salva(dati));
    EXPECT_EQ(TKVTAzienda().Carica(), dati);
    EXPECT_EQ(Righe(QStringLiteral("tb_AnagraficaAzienda WHERE LogoImmagine IS NULL")), 1);
}

// Only an administrator changes the office's data; the refusal is logged and nothing changes.
TEST_P(TKVTAziendaTest, OnlyAnAdministratorChangesTheOfficeData)
{
    TKVTAzienda azienda;
    for (const int livello : {10, 20, -1})
    {
        SCOPED_TRACE(livello);
        KVTAccedi(livello);
        EXPECT_FALSE(azienda.Salva(Completa(QStringLiteral("Studio"))));
        EXPECT_EQ(Log().last(),
                  QStringLiteral("ERRORE - ANAGRAFICA AZIENDA: Operazione non consentita all'utente TEST%1|99")
                      .arg(livello));
    }
    EXPECT_EQ(azienda.Carica().RagioneSociale, QString());
}

KVT_SU_ENTRAMBI(TKVTAziendaTest);
