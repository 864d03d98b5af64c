#include "U_kvtmovimentiforzature.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"

class TKVTMovimentiForzatureTest : public KVTTestDatabase
{
};

TEST_P(TKVTMovimentiForzatureTest, AMonthsForcedQuantitiesAndTheirLookup)
{
    TKVTDatabase db;
    const char* righe[][4] = {{"00001", "FER", "3", "100"},
                              {"00001", "TFR", "3", "0"},
                              {"00001", "FER", "4", "0"},
                              {"00002", "ORD", "3", "0"}};
    for (const auto& r : righe)
        db.Query(QStringLiteral("INSERT INTO tb_MovimentiForzature (Contratto_Num, MovimentiTipi_Codice, Anno, Mese, "
                                "QuantitaForzata, QuantitaForzataPercentuale) VALUES (?, ?, 2025, ?, 1.5, ?)"),
                 1,
                 {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]).toInt(),
                  QString::fromLatin1(r[3]).toDouble()});

    const QList<SKVTMovimentiForzature> marzo = TKVTMovimentiForzature().Carica(QStringLiteral("00001"), 3, 2025);
    ASSERT_EQ(marzo.size(), 2);
    SKVTMovimentiForzature fer = InizializzaMovimentiForzature();
    fer.Contratto_Num = QStringLiteral("00001");
    fer.Mese = 3;
    fer.Anno = 2025;
    fer.MovimentiTipi_Codice = QStringLiteral("FER");
    fer.QuantitaForzata = 1.5;
    fer.QuantitaForzataPercentuale = 100;
    EXPECT_EQ(marzo.first(), fer);

    // The lookup gives the code and the two quantities; the month's other members stay empty.
    SKVTMovimentiForzature trovata = InizializzaMovimentiForzature();
    trovata.MovimentiTipi_Codice = QStringLiteral("FER");
    trovata.QuantitaForzata = 1.5;
    trovata.QuantitaForzataPercentuale = 100;
    EXPECT_EQ(TKVTMovimentiForzature::Trova(marzo, QStringLiteral("FER")), trovata);
    EXPECT_EQ(TKVTMovimentiForzature::Trova(marzo, QStringLiteral("fer")), InizializzaMovimentiForzature());
    EXPECT_EQ(TKVTMovimentiForzature::Trova(marzo, QStringLiteral("ORD")), InizializzaMovimentiForzature());
    EXPECT_TRUE(TKVTMovimentiForzature().Carica(QStringLiteral("00001"), 5, 2025).isEmpty());
}

KVT_SU_ENTRAMBI(TKVTMovimentiForzatureTest);
