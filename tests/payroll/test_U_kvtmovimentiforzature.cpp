#include "U_kvtmovimentiforzature.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"

class TKVTMovimentiForzatureTest : public KVTTestAmministratore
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

// The payouts of accrued amounts are forced quantities worked out as a percentage of the balance
// up to the month before: accrued (the accumulator code, up to the month) less paid (the code
// itself, a forced month counting its forced quantity once; for holidays the days of the FER
// payslip lines). February 2025 of a contract with a TFR opening balance of 1000.00 (2024), two
// monthly accruals of 100.00, an advance of 50.00 forced in January; holidays: two accruals of
// 2.17 days and 5 days paid in January.
TEST_P(TKVTMovimentiForzatureTest, PayoutsArePercentagesOfTheBalance)
{
    const QString n = QStringLiteral("00001");
    TKVTDatabase db;
    const auto movimento = [&](const char* data, const char* codice, double quantita, int speciale, int deposito)
    {
        db.Query(QStringLiteral("INSERT INTO tb_Movimenti (Contratto_Num, Data, MovimentiTipi_Codice, Quantita, "
                                "Speciale, Deposito) VALUES (?, ?, ?, ?, ?, ?)"),
                 1,
                 {n, QDate::fromString(QString::fromLatin1(data), Qt::ISODate), QString::fromLatin1(codice), quantita,
                  speciale, deposito});
    };
    movimento("2024-12-15", "_TFR", 1000, 0, 1);
    for (const char* data : {"2025-01-15", "2025-02-15"})
    {
        movimento(data, "_TFR", 100, -1, 0);
        movimento(data, "TFR", 0, 1, 0);
        movimento(data, "_FER", 2.17, -1, 0);
    }
    db.Query(QStringLiteral("INSERT INTO tb_MovimentiForzature (Contratto_Num, MovimentiTipi_Codice, Anno, Mese, "
                            "QuantitaForzata, QuantitaForzataPercentuale) VALUES (?, 'TFR', 2025, 1, 50, 0)"),
             1, {n});
    db.Query(QStringLiteral("INSERT INTO tb_Elaborato (Contratto_Num, Mese, Anno, Voce, Riferimento, UM) VALUES "
                            "(?, 1, 2025, 'FER', 5, 'GG')"),
             1, {n});

    struct Caso
    {
        const char* nome;
        const char* codice;
        const char* unita;
        double quantita;
        bool depositi;
        bool soloAnno;
        double forzata;
        double percentuale;
    };
    const Caso casi[] = {
        {"70 % of the TFR: (1000 + 100 + 100 - 50) x 0.7", "TFR", "PERCENT", 70, true, false, 805, 70},
        {"without opening balances: 200 - 50", "TFR", "PERCENT", 100, false, false, 150, 100},
        {"the year's only: 200 - 50", "TFR", "PERCENT", 100, true, true, 150, 100},
        {"holidays: 4.34 - 5 days, never below 0", "FER", "PERCENT", 100, true, false, 0, 100},
        {"an amount", "TFR", "VALUTA", 300, true, false, 300, 0},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const double forzata =
            TKVTMovimentiForzature::Imposta(n, 2, 2025, QString::fromLatin1(caso.codice), caso.quantita,
                                            QString::fromLatin1(caso.unita), caso.depositi, caso.soloAnno);
        EXPECT_NEAR(forzata, caso.forzata, 1e-9);
        const QList<SKVTMovimentiForzature> febbraio = TKVTMovimentiForzature().Carica(n, 2, 2025);
        const SKVTMovimentiForzature f = TKVTMovimentiForzature::Trova(febbraio, QString::fromLatin1(caso.codice));
        EXPECT_NEAR(f.QuantitaForzata, caso.forzata, 1e-9);
        EXPECT_EQ(f.QuantitaForzataPercentuale, caso.percentuale);
    }
    // One row per code and month, replaced each time.
    EXPECT_EQ(TKVTMovimentiForzature().Carica(n, 2, 2025).size(), 2);
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTMovimentiForzature"), 1).first(),
              QStringLiteral("CEDOLINO 00001: Inserita forzatura TRATTAMENTO DI FINE RAPPORTO 2/2025"));
    // The balance of the month itself counts the month's payout.
    EXPECT_NEAR(TKVTMovimentiForzature::Saldo(n, QStringLiteral("TFR"), 2, 2025, true, false, true), 1200 - 50 - 300,
                1e-9);
}

// The TFR is paid to the cent, as a share of the fund as every paper shows it: the running total
// to the cent less each month's payout to the cent. 577,06395 accrued by February and 53,492408 in
// March (630,556358, shown 630,56): February's advance of half the fund pays 577,06 x 0,5 = 288,53
// (not 288,531975); the settlement in March pays 630,56 - 288,53 = 342,03, also after an advance
// stored unrounded by an earlier run (630,556358 - 288,531975 = 342,024383 paid 342,02 and left a
// cent in the fund).
TEST_P(TKVTMovimentiForzatureTest, TheTfrIsPaidToTheCentOfTheFundShown)
{
    const QString n = QStringLiteral("00001");
    TKVTDatabase db;
    const auto movimento = [&](const char* data, const char* codice, double quantita, int speciale)
    {
        db.Query(QStringLiteral("INSERT INTO tb_Movimenti (Contratto_Num, Data, MovimentiTipi_Codice, Quantita, "
                                "Speciale, Deposito) VALUES (?, ?, ?, ?, ?, 0)"),
                 1,
                 {n, QDate::fromString(QString::fromLatin1(data), Qt::ISODate), QString::fromLatin1(codice), quantita,
                  speciale});
    };
    movimento("2026-01-15", "_TFR", 577.06395, -1);
    movimento("2026-03-15", "_TFR", 53.492408, -1);
    movimento("2026-02-15", "TFR", 0, 1);
    movimento("2026-03-15", "TFR", 0, 1);

    EXPECT_NEAR(TKVTMovimentiForzature::Imposta(n, 2, 2026, QStringLiteral("TFR"), 50, QStringLiteral("PERCENT"), true,
                                                false),
                288.53, 1e-9);
    EXPECT_NEAR(TKVTMovimentiForzature::Imposta(n, 3, 2026, QStringLiteral("TFR"), 100, QStringLiteral("PERCENT"), true,
                                                false),
                342.03, 1e-9);
    ASSERT_TRUE(db.Query(QStringLiteral("UPDATE tb_MovimentiForzature SET QuantitaForzata = ? WHERE "
                                        "Contratto_Num = ? AND Anno = 2026 AND Mese = 2"),
                         1, {288.531975, n}));
    EXPECT_NEAR(TKVTMovimentiForzature::Imposta(n, 3, 2026, QStringLiteral("TFR"), 100, QStringLiteral("PERCENT"), true,
                                                false),
                342.03, 1e-9);
    EXPECT_NEAR(TKVTMovimentiForzature().Carica(n, 3, 2026).first().QuantitaForzata, 342.03, 1e-9);
}

KVT_SU_ENTRAMBI(TKVTMovimentiForzatureTest);
