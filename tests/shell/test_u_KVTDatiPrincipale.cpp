#include "kvt_test_support.h"
#include "u_KVTAzienda.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiPrincipale.h"
#include "u_KVTGlobali.h"

using DatiPrincipaleTest = KVTTestDatabase;

/// The installed place names split by Regione: exactly "STATO" is a foreign state, anything
/// else (a different letter case included) a municipality; provinces by their code.
TEST_P(DatiPrincipaleTest, PlaceNamesAreSplitIntoMunicipalitiesStatesAndProvinces)
{
    TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_CodiciCF (Comune, Codice, Regione) VALUES (?, ?, ?)"), 2,
                         {QStringLiteral("PAESE DI PROVA"), QStringLiteral("Z999"), QStringLiteral("Stato")});
    CaricaListeLuoghi();
    EXPECT_GT(ListaComuni.size(), 7000);
    EXPECT_GT(ListaStati.size(), 150);
    EXPECT_GT(ListaProvince.size(), 100);
    EXPECT_TRUE(ListaComuni.contains(QStringLiteral("ROMA")));
    EXPECT_TRUE(ListaComuni.contains(QStringLiteral("PAESE DI PROVA")));
    EXPECT_FALSE(ListaStati.contains(QStringLiteral("PAESE DI PROVA")));
    EXPECT_TRUE(ListaStati.contains(QStringLiteral("FRANCIA")));
    EXPECT_FALSE(ListaComuni.contains(QStringLiteral("FRANCIA")));
    EXPECT_TRUE(ListaProvince.contains(QStringLiteral("RM")));

    const int comuni = ListaComuni.size();
    CaricaListeLuoghi(); // a second read replaces, it does not add
    EXPECT_EQ(ListaComuni.size(), comuni);
    LiberaListeLuoghi();
    EXPECT_TRUE(ListaComuni.isEmpty() && ListaStati.isEmpty() && ListaProvince.isEmpty());
}

TEST_P(DatiPrincipaleTest, TheOfficeDataAreThereOnceARowIsStored)
{
    TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_AnagraficaAzienda"), 1);
    EXPECT_FALSE(AnagraficaAziendaPresente());
    EXPECT_FALSE(AnagraficaAziendaPresente()); // asking adds nothing
    // The row made by the first use of the office's data: no business name entered yet.
    TKVTAzienda();
    EXPECT_FALSE(AnagraficaAziendaPresente());
    TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_AnagraficaAzienda (RagioneSociale) VALUES (?)"), 2,
                         {QStringLiteral("Studio Bianchi")});
    EXPECT_TRUE(AnagraficaAziendaPresente());
}

KVT_SU_ENTRAMBI(DatiPrincipaleTest);
