/*
 * Tests the movement-type catalogue against two fixtures: a private six-row table and the shipped
 * catalogue. They cover the full and default listings, lookups by code, the default code for a
 * kind of day, reads within a unit of work, and the code=value texts. The list methods are static,
 * while Trova and the Lista* methods are called on instances. KVT_SU_ENTRAMBI runs each fixture's
 * tests once per GetParam value.
 */
#include "kvt_test_support.h"
#include "u_KVTContatoriDatabase.h"
#include "u_KVTDatabase.h"
#include "u_KVTMovimentiTipi.h"

class TKVTMovimentiTipiTest : public KVTTestDatabase
{
  protected:
    // A small catalogue of its own, in the order of insertion (which gives the IDs).
    void SetUp() override
    {
        KVTTestDatabase::SetUp();
        if (HasFatalFailure())
            return;
        TKVTDatabase db;
        // Empties the table so that the catalogue holds exactly the six rows below.
        db.Query(QStringLiteral("DELETE FROM tb_MovimentiTipi"), 1);
        // Visibile is the last value, so NASC (0) is the only hidden row. PredefinitoPer is the
        // twelfth value, shared by FEST1, FEST2 and FESTSUB ('FESTIVO') and by ORD and NASC
        // ('LAVORATO').
        const char* righe[] = {
            "'ORD', NULL, 'Ore ordinarie', 1, 'ORE', 1, 1, NULL, NULL, NULL, 0, 'LAVORATO', 0, NULL, 1",
            "'FEST1', NULL, 'Festivo B', 2, NULL, 1, 1, NULL, NULL, NULL, 0, 'FESTIVO', 0, NULL, 1",
            "'FEST2', NULL, 'Festivo A', 2, NULL, 1.5, 1, NULL, NULL, NULL, 0, 'FESTIVO', 0, NULL, 1",
            "'FESTSUB', 'FEST1', 'Festivo sotto', 3, NULL, 1, 1, NULL, NULL, NULL, 0, 'FESTIVO', 0, NULL, 1",
            "'FER', NULL, 'Ferie', 4, NULL, 1, 2, 'FER', 'MAX=26', 'Pasti', 0.5, NULL, 1, 'Azzera ferie', 1",
            "'NASC', NULL, 'Nascosto', 5, 'VALORE_MENSILE', 1, 3, NULL, NULL, NULL, 0, 'LAVORATO', 0, NULL, 0",
        };
        for (const char* r : righe)
            db.Query(QStringLiteral("INSERT INTO tb_MovimentiTipi (Codice, CodicePrincipale, Descrizione, Ordinamento, "
                                    "Categoria, Moltiplicatore, Comportamento, CodiceAccumulatore, RegoleAccumulatore, "
                                    "FissoDaContratto, ForzaQuantita, PredefinitoPer, Azzerabile, FraseAzzeramento, "
                                    "Visibile) VALUES (") +
                         QString::fromUtf8(r) + u')',
                     1);
    }

    // Reduces a list to its codes in their listed order, so one comparison checks both membership
    // and order.
    static QStringList Codici(const SKVTElencoTipiMovimento& e)
    {
        QStringList c;
        for (const SKVTTipoMovimento& t : e.Elementi)
            c.append(t.Codice);
        return c;
    }
};

TEST_P(TKVTMovimentiTipiTest, CatalogueAndLookups)
{
    const SKVTElencoTipiMovimento tutti = TKVTMovimentiTipi::Elenco(true);
    // FEST2 comes before FEST1 although it was inserted after it: both have Ordinamento 2, and the
    // expected order puts "Festivo A" before "Festivo B".
    EXPECT_EQ(Codici(tutti), (QStringList{"ORD", "FEST2", "FEST1", "FESTSUB", "FER", "NASC"}));
    EXPECT_EQ(tutti.NumeroElementi, 6);
    EXPECT_EQ(tutti.ID, 0);
    const SKVTElencoTipiMovimento predefiniti = TKVTMovimentiTipi::ElencoDefault();
    // NASC, hidden by Visibile 0, is the only row the default list leaves out.
    EXPECT_EQ(Codici(predefiniti), (QStringList{"ORD", "FEST2", "FEST1", "FESTSUB", "FER"}));

    // The expected FER starts from the initialised record and takes the fixture row's values for
    // the fields compared here.
    SKVTTipoMovimento fer = InizializzaTipoMovimento();
    fer.Codice = QStringLiteral("FER");
    fer.Descrizione = QStringLiteral("Ferie");
    fer.Ordinamento = 4;
    fer.Moltiplicatore = 1;
    fer.Comportamento = 2;
    fer.CodiceAccumulatore = QStringLiteral("FER");
    fer.RegoleAccumulatore = QStringLiteral("MAX=26");
    fer.FissoDaContratto = QStringLiteral("Pasti");
    fer.ForzaQuantita = 0.5;
    EXPECT_EQ(TKVTMovimentiTipi::TrovaInElenco(predefiniti, QStringLiteral("FER")), fer);
    // The lookup is case-sensitive. A miss returns the initialised record, whose Comportamento is
    // -1, rather than failing.
    EXPECT_EQ(TKVTMovimentiTipi::TrovaInElenco(predefiniti, QStringLiteral("fer")), InizializzaTipoMovimento());
    EXPECT_EQ(TKVTMovimentiTipi::TrovaInElenco(predefiniti, QStringLiteral("fer")).Comportamento, -1);
    // TrovaInElenco only searches the list it is given, so the hidden NASC is not found there,
    // while Trova still reaches it in the table.
    EXPECT_EQ(TKVTMovimentiTipi::TrovaInElenco(predefiniti, QStringLiteral("NASC")).Codice, QString());
    EXPECT_EQ(TKVTMovimentiTipi().Trova(QStringLiteral("NASC")).Categoria, QStringLiteral("VALORE_MENSILE"));
    EXPECT_EQ(TKVTMovimentiTipi().Trova(QStringLiteral("FESTSUB")).CodicePrincipale, QStringLiteral("FEST1"));

    struct Caso
    {
        const char* giorno;
        const char* codice;
    };
    // Blank or empty day kinds fall back to ORD, padding around the kind is ignored, an unknown
    // kind gives an empty code, and a quoted SQL fragment is treated as plain text.
    const Caso casi[] = {
        {"LAVORATO", "ORD"},    {"  ", "ORD"},    {"", "ORD"}, // NASC is not offered by default
        {"FESTIVO", "FEST2"},                                  // the main type added last; FESTSUB has a main code
        {" FESTIVO ", "FEST2"}, {"MALATTIA", ""}, {"' OR ''='", ""},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.giorno);
        EXPECT_EQ(TKVTMovimentiTipi::CodicePredefinito(QString::fromUtf8(c.giorno)), QString::fromUtf8(c.codice));
    }
}

// Inside a unit of work the catalogue is read once; a change to it in the unit is seen at once.
TEST_P(TKVTMovimentiTipiTest, AUnitOfWorkReadsTheCatalogueOnce)
{
    // Only the first catalogue read inside the unit runs a statement; the other two calls are
    // answered without one, giving a difference of 1.
    TKVTTransazione unita;
    const qint64 prima = KVTContatoriDatabase().Istruzioni;
    EXPECT_EQ(Codici(TKVTMovimentiTipi::Elenco(true)).size(), 6);
    EXPECT_EQ(TKVTMovimentiTipi::CodicePredefinito(QStringLiteral("FESTIVO")), QStringLiteral("FEST2"));
    EXPECT_EQ(TKVTMovimentiTipi().Trova(QStringLiteral("FER")).Descrizione, QStringLiteral("Ferie"));
    EXPECT_EQ(KVTContatoriDatabase().Istruzioni - prima, 1);

    // These updates run inside the same unit, and the reads below must return the changed rows
    // instead of the ones read earlier.
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_MovimentiTipi SET Descrizione = ?, PredefinitoPer = NULL WHERE "
                                        "Codice = ?"),
                         1, {QStringLiteral("Ferie godute"), QStringLiteral("FER")});
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_MovimentiTipi SET PredefinitoPer = NULL WHERE Codice = ?"), 1,
                         {QStringLiteral("FEST2")});
    EXPECT_EQ(TKVTMovimentiTipi().Trova(QStringLiteral("FER")).Descrizione, QStringLiteral("Ferie godute"));
    // Once FEST2 no longer carries PredefinitoPer, FEST1 is the remaining main FESTIVO type;
    // FESTSUB is still excluded because it has a main code.
    EXPECT_EQ(TKVTMovimentiTipi::CodicePredefinito(QStringLiteral("FESTIVO")), QStringLiteral("FEST1"));
    unita.Commit();
}

TEST_P(TKVTMovimentiTipiTest, CodeToColumnTexts)
{
    TKVTMovimentiTipi t;
    // The entries are joined with CRLF and follow the default list's order, so hidden NASC is
    // absent.
    EXPECT_EQ(t.ListaDescrizione(), QStringLiteral("ORD=Ore ordinarie\r\nFEST2=Festivo A\r\nFEST1=Festivo B\r\n"
                                                   "FESTSUB=Festivo sotto\r\nFER=Ferie"));
    // Booleans are written as False/True, and only FER has Azzerabile set.
    EXPECT_TRUE(t.ListaAzzerabile().startsWith(QStringLiteral("ORD=False\r\n")));
    EXPECT_TRUE(t.ListaAzzerabile().endsWith(QStringLiteral("\r\nFER=True")));
    EXPECT_TRUE(t.ListaFraseAzzeramento().endsWith(QStringLiteral("\r\nFER=Azzera ferie")));
    // The multiplier is written with a point as decimal separator (1.5).
    EXPECT_TRUE(t.ListaValori(QStringLiteral("Moltiplicatore")).contains(QStringLiteral("FEST2=1.5")));
    // A column argument that is not a plain column name yields an empty text instead of querying
    // other tables.
    EXPECT_EQ(t.ListaValori(QStringLiteral("Codice FROM tb_Log --")), QString());

    // Only hidden NASC remains, so the default list and the texts built from it are empty.
    TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_MovimentiTipi WHERE Codice <> 'NASC'"), 1);
    EXPECT_EQ(TKVTMovimentiTipi::ElencoDefault().NumeroElementi, 0);
    EXPECT_EQ(t.ListaDescrizione(), QString());
    EXPECT_EQ(TKVTMovimentiTipi::CodicePredefinito(QString()), QString());
    // A deleted code gives the initialised record, the same value as an unknown one.
    EXPECT_EQ(t.Trova(QStringLiteral("ORD")), InizializzaTipoMovimento());
}

KVT_SU_ENTRAMBI(TKVTMovimentiTipiTest);

class TKVTMovimentiTipiCatalogoTest : public KVTTestDatabase
{
};

// Uses the catalogue as shipped, with no rows deleted or inserted.
TEST_P(TKVTMovimentiTipiCatalogoTest, TheShippedCatalogue)
{
    // 38 types, the three lines of deductions a month's pay cannot bear and the withheld indemnity
    // of a resigning worker's notice not worked, none of them offered to the user.
    EXPECT_EQ(TKVTMovimentiTipi::Elenco(true).NumeroElementi, 42);
    // Of the 42 types, 22 are offered by default; the other 20 include the four deduction and
    // notice types described above.
    EXPECT_EQ(TKVTMovimentiTipi::ElencoDefault().NumeroElementi, 22);
    const SKVTTipoMovimento trattenuta = TKVTMovimentiTipi().Trova(QStringLiteral("_PREAVVISO"));
    EXPECT_EQ(trattenuta.Descrizione, QStringLiteral("INDENNITÀ DI MANCATO PREAVVISO A CARICO DEL LAVORATORE"));
    EXPECT_EQ(trattenuta.Comportamento, 2);
    EXPECT_EQ(TKVTMovimentiTipi::CodicePredefinito(QStringLiteral("LAVORATO")), QStringLiteral("ORD"));
    // In the shipped data, the FESTIVO default is FES.
    EXPECT_EQ(TKVTMovimentiTipi::CodicePredefinito(QStringLiteral("FESTIVO")), QStringLiteral("FES"));
    TKVTMovimentiTipi tipi;
    EXPECT_EQ(tipi.ListaAzzerabile().count(QStringLiteral("=True")), 1);
    EXPECT_TRUE(tipi.ListaAzzerabile().contains(QStringLiteral("FER=True")));
    // The accruals a payout draws on, and no forced quantity on the types the opening balances write.
    EXPECT_EQ(tipi.Trova(QStringLiteral("TFR")).CodiceAccumulatore, QStringLiteral("_TFR"));
    EXPECT_EQ(tipi.Trova(QStringLiteral("TREDICESIMA")).CodiceAccumulatore, QStringLiteral("_TREDICESIMA"));
    EXPECT_EQ(tipi.Trova(QStringLiteral("FER")).CodiceAccumulatore, QStringLiteral("_FER"));
    // Forced quantity stays 0 both on the accrual and payout pairs and on ORD and MAL.
    for (const char* c : {"_TFR", "TFR", "_FER", "_TREDICESIMA", "ORD", "MAL"})
        EXPECT_EQ(tipi.Trova(QString::fromLatin1(c)).ForzaQuantita, 0) << c;

    TKVTDatabase db;
    // The types whose rows hold hours charged to INPS; the notice indemnity among them: a notice day
    // marked in place of the day's work bears the day's hours (one beside the day's work adds none,
    // the contribution views' rule).
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_MovimentiTipi WHERE OreContributive = 1"));
    // 18 types are counted for INPS hours, and the query below checks that INDPRE is one of them.
    EXPECT_EQ(db.FieldByName(QStringLiteral("N")).AsInteger(), 18);
    db.Apri(QStringLiteral("SELECT OreContributive FROM tb_MovimentiTipi WHERE Codice = 'INDPRE'"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("OreContributive")).AsInteger(), 1);
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_MovimentiTipi WHERE Categoria IN ('VALORE_MENSILE', "
                           "'VALORE_MENSILE_AUTOMATICO')"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("N")).AsInteger(), 5);
}

KVT_SU_ENTRAMBI(TKVTMovimentiTipiCatalogoTest);
