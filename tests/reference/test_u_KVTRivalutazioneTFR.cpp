#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTRivalutazioneTFR.h"

#include <QMap>
#include <cmath>

// The TFR revaluation coefficients: the figures loaded with the database and the coefficient of a
// month an administrator adds as ISTAT publishes it. Rule: for month m, 1.5 x m / 12 + 0.75 x
// (FOI(m) / FOI(December before) - 1) x 100, the second part never below 0, rounded to 6 decimals;
// from January 2026 the FOI is in base 2025 = 100 and is carried into base 2015 with 1.214 when it
// is compared with December 2025.

namespace
{
QStringList Log(int livello)
{
    return KVTRigheLog(QStringLiteral("TKVTRivalutazioneTFR"), livello);
}

/// Removes the rows of months a test needs missing (a later upgrade may load them).
void Togli(std::initializer_list<std::pair<int, int>> mesi)
{
    for (const auto& [anno, mese] : mesi)
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_RivalutazioneTFR WHERE Anno = ? AND Mese = ?"),
                                         1, {anno, mese}));
}
} // namespace

using TKVTRivalutazioneTFRTest = KVTTestAmministratore;

// The rule on worked cases, then every loaded coefficient that comes with its index: it must be
// what the rule gives from that index and the previous December's.
TEST_P(TKVTRivalutazioneTFRTest, EveryLoadedCoefficientFollowsFromItsIndex)
{
    struct Esempio
    {
        const char* nome;
        int mese;
        double indice;
        int base;
        double dicembre;
        int baseDicembre;
        double coefficiente;
    };
    const Esempio esempi[] = {
        {"December 2024: 1.5 + 0.75 x (120.2 / 118.9 - 1) x 100 = 1.5 + 0.820017", 12, 120.2, 2015, 118.9, 2015,
         2.320017},
        {"March 2023, index below December 2022 (118.0 < 118.2): only the fixed 1.5 x 3 / 12", 3, 118.0, 2015,
         118.2, 2015, 0.375},
        {"January 2026, base 2025: 0.125 + 0.75 x (100.4 x 1.214 / 121.5 - 1) x 100 = 0.125 + 0.238025", 1, 100.4,
         2025, 121.5, 2015, 0.363025},
        {"January 2027, index and December both in base 2025: no linkage", 1, 101.0, 2025, 100.5, 2025,
         0.125 + 0.75 * (101.0 / 100.5 - 1) * 100},
    };
    for (const Esempio& e : esempi)
    {
        SCOPED_TRACE(e.nome);
        EXPECT_NEAR(TKVTRivalutazioneTFR::CoefficienteDaIndice(e.mese, e.indice, e.base, e.dicembre, e.baseDicembre),
                    e.coefficiente, 5e-7);
    }

    const QList<SKVTCoefficienteTFR> righe = TKVTRivalutazioneTFR().Elenco();
    QMap<int, SKVTCoefficienteTFR> dicembri; // year -> December row
    for (const SKVTCoefficienteTFR& r : righe)
        if (r.Mese == 12)
            dicembri.insert(r.Anno, r);
    int letti = 0;
    for (const SKVTCoefficienteTFR& r : righe)
    {
        SCOPED_TRACE(QStringLiteral("%1/%2 %3").arg(r.Mese).arg(r.Anno).arg(r.Stato).toStdString());
        EXPECT_TRUE(r.Stato == QLatin1String("letto") || r.Stato == QLatin1String("calcolato"));
        EXPECT_FALSE(r.Fonte.isEmpty());
        if (!r.IndiceFOI || !r.Coefficiente)
            continue;
        EXPECT_EQ(r.BaseFOI, TKVTRivalutazioneTFR::BaseIndice(r.Anno));
        ASSERT_TRUE(dicembri.contains(r.Anno - 1));
        const SKVTCoefficienteTFR& d = dicembri[r.Anno - 1];
        ASSERT_TRUE(d.IndiceFOI);
        EXPECT_EQ(std::llround(TKVTRivalutazioneTFR::CoefficienteDaIndice(r.Mese, *r.IndiceFOI, r.BaseFOI,
                                                                           *d.IndiceFOI, d.BaseFOI) *
                               1e6),
                  std::llround(*r.Coefficiente * 1e6));
        if (r.Stato == QLatin1String("letto"))
            ++letti;
    }
    EXPECT_GE(letti, 62);

    // Every page a figure was read on is kept; the January 2026 index is of the new base.
    const std::optional<SKVTCoefficienteTFR> gennaio = TKVTRivalutazioneTFR().Trova(2026, 1);
    ASSERT_TRUE(gennaio);
    EXPECT_EQ(gennaio->BaseFOI, 2025);
    EXPECT_DOUBLE_EQ(*gennaio->Coefficiente, 0.363025);
    EXPECT_EQ(gennaio->Fonte.count(QStringLiteral(" ; ")), 1);
    // December 2019 gives the base of 2020 only.
    const std::optional<SKVTCoefficienteTFR> base2020 = TKVTRivalutazioneTFR().Trova(2019, 12);
    ASSERT_TRUE(base2020);
    EXPECT_FALSE(base2020->Coefficiente);
    EXPECT_DOUBLE_EQ(*base2020->IndiceFOI, 102.5);
    // June 2025 was not published: its index, 121.3, is derived from July's published change
    // (121.8, +0.4 % on June) and its coefficient computed, 0.75 + 0.75 x (121.3 / 120.2 - 1) x
    // 100 = 1.436356 (the rule above checks it against December 2024); it keeps its source.
    const std::optional<SKVTCoefficienteTFR> giugno = TKVTRivalutazioneTFR().Trova(2025, 6);
    ASSERT_TRUE(giugno);
    ASSERT_TRUE(giugno->Coefficiente);
    EXPECT_DOUBLE_EQ(*giugno->Coefficiente, 1.436356);
    EXPECT_DOUBLE_EQ(*giugno->IndiceFOI, 121.3);
    EXPECT_EQ(giugno->BaseFOI, 2015);
    EXPECT_EQ(giugno->Stato, QStringLiteral("calcolato"));
    EXPECT_EQ(giugno->Fonte,
              QStringLiteral("https://www.confindustria.aq.it/post/coefficiente-di-rivalutazione-del-tfr-luglio-2025"));
}

// What an administrator may add, and what is refused with its reason and nothing written. The
// months of 2026 from March on and the December of 2026 are missing in the test (a later upgrade
// may load them). March 2026, index 100.9 (base 2025): 0.375 + 0.75 x (100.9 x 1.214 / 121.5 - 1)
// x 100 = 0.987716; the same index in April gives 0.5 + 0.612716 = 1.112716.
TEST_P(TKVTRivalutazioneTFRTest, AnAdministratorAddsTheCoefficientOfAMonth)
{
    Togli({{2026, 3}, {2026, 4}, {2026, 12}});
    struct Caso
    {
        const char* nome;
        int anno;
        int mese;
        double coefficiente;
        std::optional<double> indice;
        const char* errore; // nullptr: added
    };
    const Caso casi[] = {
        {"March 2026 with its index", 2026, 3, 0.987716, 100.9, nullptr},
        {"an index that gives another coefficient", 2026, 4, 0.9, 100.9,
         "Il coefficiente 0,900000 non corrisponde all'indice FOI 100,9 (base 2025 = 100): con l'indice di dicembre "
         "2025 (121,5, base 2015 = 100) la formula dà 1,112716"},
        {"below the fixed part of April, 0.5", 2026, 4, 0.49, std::nullopt,
         "Il coefficiente di 04/2026 deve essere almeno la parte fissa del mese, 0,500000 %, e al più 100 %"},
        {"month 13", 2026, 13, 1, std::nullopt, "Il mese deve essere compreso tra 1 e 12"},
        {"year typed wrong", 226, 4, 1, std::nullopt, "L'anno deve essere compreso tra 1982 e 2099"},
        {"an index of 0", 2026, 4, 1, 0.0, "L'indice FOI deve essere un numero maggiore di zero"},
        {"no December index to check against", 2027, 1, 0.2, 100.5,
         "Manca l'indice FOI di dicembre 2026: impossibile verificare l'indice di 01/2027. Inserire il coefficiente "
         "senza indice."},
        {"a published month", 2025, 12, 2.4, std::nullopt,
         "Il coefficiente di 12/2025 è già presente (2,311148 %, dai dati pubblicati): non si modifica"},
        {"April 2026 without its index", 2026, 4, 1.1, std::nullopt, nullptr},
        {"April 2026 again: the office's own figure is replaced", 2026, 4, 1.112716, 100.9, nullptr},
        {"December 2019, which had only its index, gets its coefficient", 2019, 12, 1.5, std::nullopt, nullptr},
    };
    const int righe = static_cast<int>(TKVTRivalutazioneTFR().Elenco().size());
    int aggiunte = 0;
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const std::optional<SKVTCoefficienteTFR> prima = TKVTRivalutazioneTFR().Trova(caso.anno, caso.mese);
        QString errore;
        const bool aggiunto = TKVTRivalutazioneTFR().Aggiungi(caso.anno, caso.mese, caso.coefficiente, caso.indice,
                                                              &errore);
        const std::optional<SKVTCoefficienteTFR> dopo = TKVTRivalutazioneTFR().Trova(caso.anno, caso.mese);
        if (caso.errore)
        {
            EXPECT_FALSE(aggiunto);
            EXPECT_EQ(errore, QString::fromUtf8(caso.errore));
            EXPECT_EQ(dopo, prima);
            continue;
        }
        ASSERT_TRUE(aggiunto) << errore.toStdString();
        ASSERT_TRUE(dopo);
        if (!prima)
            ++aggiunte;
        EXPECT_DOUBLE_EQ(*dopo->Coefficiente, caso.coefficiente);
        EXPECT_EQ(dopo->Stato, QStringLiteral("ufficio"));
        EXPECT_TRUE(dopo->Fonte.startsWith(QStringLiteral("Inserito dall'ufficio: utente ")))
            << dopo->Fonte.toStdString();
        if (caso.indice)
        {
            EXPECT_EQ(dopo->IndiceFOI, caso.indice);
            EXPECT_EQ(dopo->BaseFOI, 2025);
        }
        else
            EXPECT_EQ(dopo->IndiceFOI, prima ? prima->IndiceFOI : std::nullopt); // an index stays
    }
    EXPECT_EQ(TKVTRivalutazioneTFR().Elenco().size(), righe + aggiunte);
    EXPECT_EQ(TKVTRivalutazioneTFR().Elenco().first().Anno, 2026); // newest first
    EXPECT_EQ(Log(1).first(), QStringLiteral("RIVALUTAZIONE TFR: Inserito coefficiente 03/2026 = 0,987716 (indice FOI "
                                             "100,9)"));
    EXPECT_EQ(Log(1).size(), 4);
}

// Only an administrator adds a coefficient; the refusal is logged and nothing is written.
TEST_P(TKVTRivalutazioneTFRTest, OnlyAnAdministratorAddsACoefficient)
{
    Togli({{2026, 3}});
    for (const int livello : {10, 20, -1})
    {
        SCOPED_TRACE(livello);
        KVTAccedi(livello);
        QString errore;
        EXPECT_FALSE(TKVTRivalutazioneTFR().Aggiungi(2026, 3, 1, std::nullopt, &errore));
        EXPECT_EQ(errore, QStringLiteral("Operazione riservata all'amministratore di sistema"));
        EXPECT_EQ(Log(99).last(), QStringLiteral("ERRORE - RIVALUTAZIONE TFR: Operazione non consentita all'utente "
                                                 "TEST%1")
                                      .arg(livello));
    }
    EXPECT_FALSE(TKVTRivalutazioneTFR().Trova(2026, 3));
}

// A statement the database refuses (a new month and a month the office entered before) is no
// exception for the caller: false, the message with the database's cause, the ERRORE line, and
// the table as it was.
TEST_P(TKVTRivalutazioneTFRTest, ADatabaseErrorIsToldAndLoggedNotRaised)
{
    Togli({{2026, 3}, {2026, 4}});
    ASSERT_TRUE(TKVTRivalutazioneTFR().Aggiungi(2026, 4, 1, std::nullopt));
    TKVTDatabase db;
    if (GetParam() == KVTBackend::SQLite)
    {
        ASSERT_TRUE(db.Query(QStringLiteral("CREATE TRIGGER t_rifiuta_i BEFORE INSERT ON tb_RivalutazioneTFR BEGIN "
                                            "SELECT RAISE(ABORT, 'rifiutato'); END"),
                             1));
        ASSERT_TRUE(db.Query(QStringLiteral("CREATE TRIGGER t_rifiuta_u BEFORE UPDATE ON tb_RivalutazioneTFR BEGIN "
                                            "SELECT RAISE(ABORT, 'rifiutato'); END"),
                             1));
    }
    else
    {
        ASSERT_TRUE(db.Query(QStringLiteral("CREATE FUNCTION f_rifiuta() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                            "RAISE EXCEPTION 'rifiutato'; END $$"),
                             1));
        ASSERT_TRUE(db.Query(QStringLiteral("CREATE TRIGGER t_rifiuta BEFORE INSERT OR UPDATE ON tb_RivalutazioneTFR "
                                            "FOR EACH ROW EXECUTE FUNCTION f_rifiuta()"),
                             1));
    }
    const std::optional<SKVTCoefficienteTFR> aprile = TKVTRivalutazioneTFR().Trova(2026, 4);
    for (const int mese : {3, 4})
    {
        SCOPED_TRACE(mese);
        const QString periodo = QStringLiteral("%1/2026").arg(mese, 2, 10, QLatin1Char('0'));
        QString errore;
        bool aggiunto = true;
        EXPECT_NO_THROW(aggiunto = TKVTRivalutazioneTFR().Aggiungi(2026, mese, 1.5, std::nullopt, &errore));
        EXPECT_FALSE(aggiunto);
        EXPECT_TRUE(errore.startsWith(QStringLiteral("Impossibile salvare il coefficiente di ") + periodo + u':'))
            << errore.toStdString();
        EXPECT_TRUE(errore.contains(QStringLiteral("rifiutato")));
        ASSERT_FALSE(Log(99).isEmpty());
        EXPECT_TRUE(Log(99).last().startsWith(QStringLiteral("ERRORE - RIVALUTAZIONE TFR: Inserimento coefficiente ") +
                                              periodo))
            << Log(99).last().toStdString();
    }
    EXPECT_FALSE(TKVTRivalutazioneTFR().Trova(2026, 3));
    EXPECT_EQ(TKVTRivalutazioneTFR().Trova(2026, 4), aprile);
}

KVT_SU_ENTRAMBI(TKVTRivalutazioneTFRTest);
