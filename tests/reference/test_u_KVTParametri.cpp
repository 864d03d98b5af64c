/*
 * Tests TKVTParametri, which keeps each named number as dated versions: a version holds from its
 * start date, inclusive, up to the next version's start, and the view stores that end as
 * DataFineVal. ImpostaValore adds or updates a version and RimuoviValore deletes one, and both
 * write log lines. Valore, DataValidita and Valori read the versions at a date, and Revisioni
 * lists their start dates. The first two tests check both the values read and the chain of end
 * dates kept in the table.
 */
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTParametri.h"

namespace
{
const QString kPasto = QStringLiteral("PASTO");

// Returns the log lines TKVTParametri wrote at the given level: level 1 holds the changes, level
// 99 the removal notices and the refusals.
QStringList Log(int livello)
{
    return KVTRigheLog(QStringLiteral("TKVTParametri"), livello);
}

// Reads a version's end directly from vw_Parametri, not through TKVTParametri, so the stored chain
// itself is checked; a null date marks the newest, open-ended version.
QDate Fine(const QString& nome, const QDate& inizio)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT DataFineVal FROM vw_Parametri WHERE NomeParametro = ? AND DataInizioVal = ?"),
            {nome, inizio});
    return db.FieldByName(QStringLiteral("DataFineVal")).AsDate();
}
} // namespace

using TKVTParametriTest = KVTTestAmministratore;

TEST_P(TKVTParametriTest, ValuesAtDates)
{
    TKVTParametri p;
    ASSERT_TRUE(p.ImpostaValore(kPasto, 5, QDate(2010, 1, 1)));
    ASSERT_TRUE(p.ImpostaValore(kPasto, 5.5, QDate(2011, 7, 1)));
    struct Caso
    {
        const QString nome;
        QDate data;
        double valore;
        QDate inizio;
    };
    // Before the first version the value is 0 and the start is DataZero, 30/12/1899; a version
    // already applies on its own start day, so 2011-07-01 gives 5.5. The versions loaded with the
    // database start later than this test's 2011 version, so from 2024 their values apply.
    const Caso casi[] = {
        {kPasto, QDate(2009, 12, 31), 0, TKVTParametri::DataZero()},
        {kPasto, QDate(2011, 6, 30), 5, QDate(2010, 1, 1)},
        {kPasto, QDate(2011, 7, 1), 5.5, QDate(2011, 7, 1)}, // first day: the new version
        {kPasto, QDate(2023, 12, 31), 5.5, QDate(2011, 7, 1)},
        // The board and lodging values loaded with the database: 2024, 2025, and from 1 January
        // 2026 2.33 a meal and 2.00 a night (the 2025 versions end there).
        {kPasto, QDate(2024, 1, 1), 2.28, QDate(2024, 1, 1)},
        {kPasto, QDate(2025, 6, 1), 2.31, QDate(2025, 1, 1)},
        {kPasto, QDate(2025, 12, 31), 2.31, QDate(2025, 1, 1)},
        {kPasto, QDate(2026, 1, 1), 2.33, QDate(2026, 1, 1)},
        {QStringLiteral("PERNOTTAMENTO"), QDate(2024, 12, 31), 1.96, QDate(2024, 1, 1)},
        {QStringLiteral("PERNOTTAMENTO"), QDate(2025, 12, 31), 1.98, QDate(2025, 1, 1)},
        {QStringLiteral("PERNOTTAMENTO"), QDate(2026, 3, 1), 2.00, QDate(2026, 1, 1)},
        {QStringLiteral("NESSUNO"), QDate(2025, 1, 1), 0, TKVTParametri::DataZero()},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE((c.nome + u' ' + c.data.toString(Qt::ISODate)).toStdString());
        EXPECT_DOUBLE_EQ(p.Valore(c.nome, c.data), c.valore);
        EXPECT_EQ(p.DataValidita(c.nome, c.data), c.inizio);
        // Read together with the other names, each value is the same.
        const QHash<QString, double> valori = p.Valori({kPasto, QStringLiteral("PERNOTTAMENTO"), c.nome}, c.data);
        EXPECT_DOUBLE_EQ(valori.value(c.nome, -1), c.valore);
        EXPECT_DOUBLE_EQ(valori.value(kPasto, -1), p.Valore(kPasto, c.data));
        EXPECT_DOUBLE_EQ(valori.value(QStringLiteral("PERNOTTAMENTO"), -1),
                         p.Valore(QStringLiteral("PERNOTTAMENTO"), c.data));
    }
    // Every start date, including the loaded ones, in ascending order as dd/MM/yyyy, each followed
    // by CRLF.
    EXPECT_EQ(p.Revisioni(kPasto),
              QStringLiteral("01/01/2010\r\n01/07/2011\r\n01/01/2024\r\n01/01/2025\r\n01/01/2026\r\n"));
    EXPECT_EQ(Fine(kPasto, QDate(2025, 1, 1)), QDate(2026, 1, 1));
    EXPECT_EQ(Fine(QStringLiteral("PERNOTTAMENTO"), QDate(2025, 1, 1)), QDate(2026, 1, 1));
    EXPECT_TRUE(Fine(kPasto, QDate(2026, 1, 1)).isNull());
    EXPECT_EQ(TKVTParametri::DataZero(), QDate(1899, 12, 30));
}

TEST_P(TKVTParametriTest, ChainAfterInsertUpdateAndDelete)
{
    const QString nome = QStringLiteral("PROVA");
    TKVTParametri p;
    ASSERT_TRUE(p.ImpostaValore(nome, 1, QDate(2020, 1, 1)));
    ASSERT_TRUE(p.ImpostaValore(nome, 3, QDate(2022, 1, 1)));
    // Inserting between two versions relinks the chain: 2020 now ends at 2021, not 2022, and the
    // new version ends at 2022.
    ASSERT_TRUE(p.ImpostaValore(nome, 2, QDate(2021, 1, 1))); // between the two
    EXPECT_EQ(Fine(nome, QDate(2020, 1, 1)), QDate(2021, 1, 1));
    EXPECT_EQ(Fine(nome, QDate(2021, 1, 1)), QDate(2022, 1, 1));
    EXPECT_FALSE(Fine(nome, QDate(2022, 1, 1)).isValid());

    ASSERT_TRUE(p.ImpostaValore(nome, 5.29, QDate(2021, 1, 1))); // the same start: an update
    EXPECT_DOUBLE_EQ(p.Valore(nome, QDate(2021, 6, 1)), 5.29);
    EXPECT_EQ(p.Revisioni(nome), QStringLiteral("01/01/2020\r\n01/01/2021\r\n01/01/2022\r\n"));

    // Removing the newest version leaves 2021 open-ended again; removing the same start a second
    // time returns false.
    EXPECT_TRUE(p.RimuoviValore(nome, QDate(2022, 1, 1)));
    EXPECT_FALSE(Fine(nome, QDate(2021, 1, 1)).isValid());
    EXPECT_FALSE(p.RimuoviValore(nome, QDate(2022, 1, 1)));
    EXPECT_FALSE(p.ImpostaValore(QString(), 1, QDate(2021, 1, 1))); // no name: nothing written
    EXPECT_EQ(p.Revisioni(QString()), QString());

    EXPECT_EQ(Log(1),
              (QStringList{QStringLiteral("PARAMETRI: Inserito nuovo parametro PROVA Data Inizio Validità 01/01/2020"),
                           QStringLiteral("PARAMETRI: Inserito nuovo parametro PROVA Data Inizio Validità 01/01/2022"),
                           QStringLiteral("PARAMETRI: Inserito nuovo parametro PROVA Data Inizio Validità 01/01/2021"),
                           QStringLiteral("PARAMETRI: Modifica parametro PROVA Data Inizio Validità 01/01/2021"),
                           QStringLiteral("PARAMETRI: Rimosso parametro PROVA Data Inizio Validità 01/01/2022")}));
    // A removal also writes a level-99 "Rimozione" line besides its level-1 "Rimosso" line.
    EXPECT_EQ(Log(99),
              QStringList{QStringLiteral("PARAMETRI: Rimozione parametro PROVA Data Inizio Validità 01/01/2022")});
}

KVT_SU_ENTRAMBI(TKVTParametriTest);

// Only an administrator changes the parameters; the refusal is logged and nothing changes.
TEST_P(TKVTParametriTest, OnlyAnAdministratorChangesTheParameters)
{
    const QDate inizio(2030, 1, 1);
    ASSERT_TRUE(TKVTParametri().ImpostaValore(kPasto, 6, inizio));
    // For each non-administrator level, both calls are refused and each adds one ERRORE line, so
    // the last two lines are checked; 6 written in 2030 must remain.
    for (const int livello : {10, 20, -1})
    {
        SCOPED_TRACE(livello);
        KVTAccedi(livello);
        EXPECT_FALSE(TKVTParametri().ImpostaValore(kPasto, 7, inizio));
        EXPECT_FALSE(TKVTParametri().RimuoviValore(kPasto, inizio));
        EXPECT_EQ(Log(99).mid(Log(99).size() - 2),
                  QStringList(2, QStringLiteral("ERRORE - PARAMETRI: Operazione non consentita all'utente TEST%1")
                                     .arg(livello)));
    }
    EXPECT_DOUBLE_EQ(TKVTParametri().Valore(kPasto, inizio), 6);
}
