#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTMinimiRetributivi.h"

#include <QMap>

namespace
{
SKVTMinimoRetributivo Minimo(const QString& tabella, const QString& livello, const QDate& inizio, double valore)
{
    SKVTMinimoRetributivo m = InizializzaMinimoRetributivo();
    m.Codice = tabella + livello;
    m.Tabella = tabella;
    m.Livello = livello;
    m.DataInizioVal = inizio;
    m.Valore = valore;
    m.Tipologia = 1;
    m.Convivenza = 0;
    m.GiorniDiProva = 8;
    return m;
}

QStringList Log(int livello)
{
    return KVTRigheLog(QStringLiteral("TKVTMinimiRetributivi"), livello);
}

QDate FineDi(const QString& codice, const QDate& inizio)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT DataFineVal FROM vw_MinimiRetributivi WHERE Codice = ? AND DataInizioVal = ?"),
            {codice, inizio});
    return db.FieldByName(QStringLiteral("DataFineVal")).AsDate();
}

const QDate kGen(2030, 1, 1);
const QDate kLug(2030, 7, 1);
} // namespace

class TKVTMinimiRetributiviTest : public KVTTestAmministratore
{
  protected:
    // Table "T": levels A and C from 1/1/2030, a revision from 1/7/2030 that has A and B only.
    void SetUp() override
    {
        KVTTestAmministratore::SetUp();
        if (HasFatalFailure())
            return;
        TKVTMinimiRetributivi m;
        ASSERT_TRUE(m.Salva(Minimo(QStringLiteral("T"), QStringLiteral("A"), kGen, 7.0)));
        ASSERT_TRUE(m.Salva(Minimo(QStringLiteral("T"), QStringLiteral("C"), kGen, 8.0)));
        ASSERT_TRUE(m.Salva(Minimo(QStringLiteral("T"), QStringLiteral("A"), kLug, 7.5)));
        ASSERT_TRUE(m.Salva(Minimo(QStringLiteral("T"), QStringLiteral("B"), kLug, 9.25)));
    }
};

TEST_P(TKVTMinimiRetributiviTest, MinimumAtDatesAroundARevision)
{
    TKVTMinimiRetributivi m;
    struct Caso
    {
        QDate data;
        double valoreA; // 0: no row
        double valoreC;
    };
    const Caso casi[] = {
        {QDate(2029, 12, 31), 0, 0},    {kGen, 7.0, 8.0},
        {QDate(2030, 6, 30), 7.0, 8.0}, {kLug, 7.5, 0}, // first day of the new revision: the new row; C is not in it
        {QDate(2031, 3, 1), 7.5, 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        const SKVTMinimoRetributivo a = m.Trova(QStringLiteral("TA"), c.data);
        EXPECT_DOUBLE_EQ(a.Valore, c.valoreA);
        EXPECT_EQ(a.Codice.isEmpty(), c.valoreA == 0);
        if (c.data != kLug) // on 1/7 the old row of C still matches a single look-up (it ends that day)
        {
            EXPECT_DOUBLE_EQ(m.Trova(QStringLiteral("TC"), c.data).Valore, c.valoreC);
        }
    }

    int n = -1;
    QList<SKVTMinimoRetributivo> prima = m.Elenco(QStringLiteral("T"), QDate(2030, 6, 30), n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(prima[0].Livello, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(prima[0].Valore, 7.0);
    EXPECT_EQ(prima[0].DataFineVal, kLug);
    EXPECT_EQ(prima[1].Livello, QStringLiteral("C"));

    QList<SKVTMinimoRetributivo> dopo = m.Elenco(QStringLiteral("T"), kLug, n);
    ASSERT_EQ(n, 2); // the level C saved only in the first revision is not listed
    EXPECT_EQ(dopo[0].Codice, QStringLiteral("TA"));
    EXPECT_DOUBLE_EQ(dopo[0].Valore, 7.5);
    EXPECT_FALSE(dopo[0].DataFineVal.isValid());
    EXPECT_EQ(dopo[1].Codice, QStringLiteral("TB"));
    EXPECT_EQ(dopo[1].Tipologia, 1);
    EXPECT_EQ(dopo[1].GiorniDiProva, 8);

    EXPECT_EQ(m.Revisioni(QStringLiteral("T")), QStringLiteral("01/01/2030\r\n01/07/2030\r\n"));
    EXPECT_EQ(m.Revisioni(QStringLiteral("NESSUNA")), QString());
}

TEST_P(TKVTMinimiRetributiviTest, SaveUpdatesOrInsertsAndKeepsTheChain)
{
    TKVTMinimiRetributivi m;
    SKVTMinimoRetributivo a = Minimo(QStringLiteral("T"), QStringLiteral("A"), kLug, 7.75);
    a.IndennitaCodice = QStringLiteral("ind'x"); // a movement code: stored in upper case
    ASSERT_TRUE(m.Salva(a));                      // same code and start: an update
    const SKVTMinimoRetributivo letto = m.Trova(QStringLiteral("TA"), kLug);
    EXPECT_DOUBLE_EQ(letto.Valore, 7.75);
    EXPECT_EQ(letto.IndennitaCodice, QStringLiteral("IND'X"));

    // A new, later revision of one level ends every row of the table's current revision.
    ASSERT_TRUE(m.Salva(Minimo(QStringLiteral("T"), QStringLiteral("A"), QDate(2031, 1, 1), 8.0)));
    EXPECT_EQ(FineDi(QStringLiteral("TA"), kLug), QDate(2031, 1, 1));
    EXPECT_EQ(FineDi(QStringLiteral("TB"), kLug), QDate(2031, 1, 1));
    EXPECT_EQ(FineDi(QStringLiteral("TA"), kGen), kLug);
    EXPECT_EQ(m.Revisioni(QStringLiteral("T")), QStringLiteral("01/01/2030\r\n01/07/2030\r\n01/01/2031\r\n"));

    // An empty code or "0" writes and logs nothing.
    const int righeLog = Log(1).size();
    SKVTMinimoRetributivo senzaCodice = Minimo(QStringLiteral("T"), QStringLiteral("Z"), kGen, 1);
    for (const QString& codice : {QString(), QStringLiteral("0")})
    {
        senzaCodice.Codice = codice;
        EXPECT_FALSE(m.Salva(senzaCodice));
    }
    EXPECT_TRUE(m.Trova(QStringLiteral("TZ"), kGen).Codice.isEmpty());
    EXPECT_EQ(Log(1).size(), righeLog);

    const QStringList log = Log(1);
    EXPECT_EQ(log.first(), QStringLiteral("MINIMI RETRIBUTIVI: Inserito nuovo minimo retributivo cod. TA"));
    EXPECT_TRUE(log.contains(QStringLiteral("MINIMI RETRIBUTIVI: Modificato minimo retributivo cod. TA")));
}

TEST_P(TKVTMinimiRetributiviTest, DeleteRevisionsAndTheLastRowGuard)
{
    TKVTMinimiRetributivi m;
    // Another table has a level named C too: the guard counts the level's own revisions only.
    ASSERT_TRUE(m.Salva(Minimo(QStringLiteral("U"), QStringLiteral("C"), kGen, 5.0)));
    EXPECT_EQ(m.Elimina(QStringLiteral("TC"), QStringLiteral("T"), QStringLiteral("C"), kGen, false), 2);
    EXPECT_EQ(m.Trova(QStringLiteral("TC"), kGen).Codice, QStringLiteral("TC"));
    EXPECT_EQ(m.Elimina(QStringLiteral("TB"), QStringLiteral("T"), QStringLiteral("B"), kLug, true), 2);

    // Deleting every row of the newest revision opens the previous one again.
    ASSERT_TRUE(m.Salva(Minimo(QStringLiteral("T"), QStringLiteral("B"), kGen, 9.0)));
    EXPECT_EQ(m.Elimina(QStringLiteral("TA"), QStringLiteral("T"), QStringLiteral("A"), kLug, false), 0);
    EXPECT_EQ(m.Elimina(QStringLiteral("TB"), QStringLiteral("T"), QStringLiteral("B"), kLug, false), 0);
    EXPECT_FALSE(FineDi(QStringLiteral("TA"), kGen).isValid());
    EXPECT_FALSE(FineDi(QStringLiteral("TC"), kGen).isValid());
    EXPECT_EQ(m.Revisioni(QStringLiteral("T")), QStringLiteral("01/01/2030\r\n"));
    EXPECT_TRUE(Log(1).contains(QStringLiteral("MINIMI RETRIBUTIVI: Rimozione minimo retributivo cod. TB")));

    // All revisions: every row of the code goes.
    ASSERT_TRUE(m.Salva(Minimo(QStringLiteral("T"), QStringLiteral("C"), kLug, 8.5)));
    EXPECT_EQ(m.Elimina(QStringLiteral("TC"), QStringLiteral("T"), QStringLiteral("C"), kGen, true), 0);
    EXPECT_TRUE(m.Trova(QStringLiteral("TC"), kLug).Codice.isEmpty());
    EXPECT_TRUE(m.Trova(QStringLiteral("TC"), kGen).Codice.isEmpty());
    EXPECT_EQ(m.Trova(QStringLiteral("UC"), kGen).Codice, QStringLiteral("UC"));
}

// The contract's tables as loaded with the database.
TEST_P(TKVTMinimiRetributiviTest, LoadedTablesOfTheContract)
{
    TKVTMinimiRetributivi m;
    struct Caso
    {
        const char* codice;
        QDate data;
        double valore;
    };
    const Caso casi[] = {
        {"CB", QDate(2024, 12, 31), 6.62},
        {"CB", QDate(2025, 1, 1), 6.68},
        {"CB", QDate(2026, 1, 1), 7.01},
        {"ABS", QDate(2025, 6, 15), 1003.99},
        {"EUNICO", QDate(2026, 5, 1), 811.09},
        {"DDS", QDate(2024, 5, 1), 1601.09}, // table D, 2024
        {"DDS", QDate(2025, 5, 1), 1616.46}, // 1601.09 x 1.0096, read in one source
        {"DDS", QDate(2026, 5, 1), 1695.99}, // derived from 2025: 1616.46 x 1.0491996 = 1695.989
        {"BC", QDate(2025, 12, 31), 776.40},
        {"BC", QDate(2026, 5, 1), 814.16}, // table B 2026, as read on one page
        {"CC", QDate(2026, 5, 1), 7.86},   // level C of table C, one page
        {"GDS", QDate(2026, 5, 1), 10.75}, // derived from 2025: 10.25 x 1.0491996 = 10.754
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.codice);
        EXPECT_DOUBLE_EQ(m.Trova(QString::fromUtf8(c.codice), c.data).Valore, c.valore);
    }
    const SKVTMinimoRetributivo d = m.Trova(QStringLiteral("AD"), QDate(2025, 3, 1));
    EXPECT_DOUBLE_EQ(d.IndennitaValore, 197.95);
    EXPECT_EQ(d.IndennitaCodice, QStringLiteral("INDENNITAFUNZIONE"));
    EXPECT_EQ(d.Tipologia, 0);
    EXPECT_EQ(d.Convivenza, 1);
    EXPECT_EQ(d.GiorniDiProva, 30);
    EXPECT_EQ(m.Trova(QStringLiteral("CA"), QDate(2025, 3, 1)).GiorniDiProva, 8);

    int n = 0;
    m.Elenco(QStringLiteral("A"), QDate(2025, 6, 1), n);
    EXPECT_EQ(n, 8);
    m.Elenco(QStringLiteral("C"), QDate(2026, 6, 1), n);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(m.Revisioni(QStringLiteral("A")), QStringLiteral("01/01/2024\r\n01/01/2025\r\n01/01/2026\r\n"));

    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Descrizione FROM vw_MinimiRetributivi WHERE Codice = 'CBS'"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("Descrizione")).AsString(),
              QStringLiteral("BS - Tabella C - Lavoratori non conviventi (valori orari)"));
    db.Apri(QStringLiteral("SELECT Codice FROM vw_TabelleMinimi ORDER BY Codice"));
    EXPECT_EQ(db.RecordCount(), 6);
}

// The function allowance of the live-in levels D and DS goes with every revision of table A
// (2026: 207,69, read on one page); the other levels have none.
TEST_P(TKVTMinimiRetributiviTest, FunctionAllowanceOfLevelsDAndDS)
{
    TKVTMinimiRetributivi m;
    struct Caso
    {
        const char* codice;
        QDate data;
        const char* indennita;
        double valore;
    };
    const Caso casi[] = {
        {"AD", QDate(2024, 6, 1), "INDENNITAFUNZIONE", 196.07},
        {"ADS", QDate(2025, 6, 1), "INDENNITAFUNZIONE", 197.95},
        {"AD", QDate(2025, 12, 31), "INDENNITAFUNZIONE", 197.95},
        {"AD", QDate(2026, 1, 1), "INDENNITAFUNZIONE", 207.69},
        {"ADS", QDate(2026, 6, 1), "INDENNITAFUNZIONE", 207.69},
        {"ACS", QDate(2026, 6, 1), "", 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(std::string(c.codice) + " " + c.data.toString(Qt::ISODate).toStdString());
        const SKVTMinimoRetributivo r = m.Trova(QString::fromLatin1(c.codice), c.data);
        EXPECT_EQ(r.IndennitaCodice, QString::fromLatin1(c.indennita));
        EXPECT_DOUBLE_EQ(r.IndennitaValore, c.valore);
    }
}

// Within each table and revision a higher level is never paid less than a lower one, 2026
// included, with the figures read on one page and the hourly level A where the pages disagree.
TEST_P(TKVTMinimiRetributiviTest, MinimumsRiseWithTheLevelInEveryLoadedRevision)
{
    const QStringList ordine = {QStringLiteral("A"),  QStringLiteral("AS"), QStringLiteral("B"),
                                QStringLiteral("BS"), QStringLiteral("C"),  QStringLiteral("CS"),
                                QStringLiteral("D"),  QStringLiteral("DS"), QStringLiteral("UNICO")};
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Tabella, DataInizioVal, Livello, Valore FROM tb_MinimiRetributivi "
                           "WHERE Tabella IN ('A', 'B', 'C', 'D', 'E', 'G') ORDER BY Tabella, DataInizioVal"));
    QMap<QString, QMap<int, double>> revisioni; // "table date" -> level rank -> minimum
    for (; !db.Eof(); db.Next())
    {
        const QString livello = db.FieldByName(QStringLiteral("Livello")).AsString();
        ASSERT_TRUE(ordine.contains(livello)) << livello.toStdString();
        const QString chiave = db.FieldByName(QStringLiteral("Tabella")).AsString() + u' ' +
                               db.FieldByName(QStringLiteral("DataInizioVal")).AsDate().toString(Qt::ISODate);
        revisioni[chiave].insert(static_cast<int>(ordine.indexOf(livello)),
                                 db.FieldByName(QStringLiteral("Valore")).AsFloat());
    }
    EXPECT_EQ(revisioni.size(), 18); // A, B, C, D, E, G, each in 2024, 2025 and 2026: 6 x 3
    for (auto it = revisioni.cbegin(); it != revisioni.cend(); ++it)
    {
        SCOPED_TRACE(it.key().toStdString());
        double precedente = 0;
        QString livelloPrecedente;
        for (auto l = it.value().cbegin(); l != it.value().cend(); ++l)
        {
            EXPECT_GT(l.value(), precedente) << ordine[l.key()].toStdString() << " after "
                                             << livelloPrecedente.toStdString();
            precedente = l.value();
            livelloPrecedente = ordine[l.key()];
        }
    }
    // The hourly level A of 2026: 6,51 (a video says 6,50), below level AS (6,76).
    TKVTMinimiRetributivi m;
    EXPECT_DOUBLE_EQ(m.Trova(QStringLiteral("CA"), QDate(2026, 3, 1)).Valore, 6.51);
    EXPECT_DOUBLE_EQ(m.Trova(QStringLiteral("CAS"), QDate(2026, 3, 1)).Valore, 6.76);
}

// The 2026 figures as the sources give them, each with the pages it was read on and, where it
// must be checked against the official table, its mark: one page only, pages that disagree, a
// figure not found and carried over. A figure entered in the window is the office's: its source
// and mark go; changing only the probation days keeps them.
TEST_P(TKVTMinimiRetributiviTest, The2026FiguresWithTheirSourcesAndMarks)
{
    struct Caso
    {
        const char* codice;
        QDate data;
        double valore;
        double indennita;
        const char* nota; // the mark's first words; "" none
        const char* fonte; // a page among the sources; "" none
    };
    const QDate d(2026, 3, 1);
    const Caso casi[] = {
        {"AA", d, 908.10, 0, "", "ratioquotidiano.it"},
        {"ACS", d, 1193.84, 0, "", "blogsicilia.it"},
        {"AD", d, 1404.51, 207.69, "FONTE UNICA per l'indennità di funzione 207,69", "assodigitale.it"},
        {"ADS", d, 1474.73, 207.69, "FONTE UNICA per l'indennità di funzione 207,69", "dailymotion.com"},
        {"BB", d, 702.25, 0, "FONTE UNICA:", "assodigitale.it"},
        {"BBS", d, 737.39, 0, "FONTE UNICA:", "assodigitale.it"},
        {"BC", d, 814.16, 0, "FONTE UNICA, DUBBIO: 814,16 come letto", "assodigitale.it"},
        {"CA", d, 6.51, 0, "FONTI DISCORDANTI: 6,51 (archepsicologia.it) e 6,50", "dailymotion.com"},
        {"CAS", d, 6.76, 0, "FONTE UNICA:", "archepsicologia.it"},
        {"CB", d, 7.01, 0, "", "professione-lavoro.it"},
        {"CBS", d, 7.45, 0, "FONTI DISCORDANTI: 7,45 in tre pagine", "zazoom.it"},
        {"CC", d, 7.86, 0, "FONTE UNICA:", "archepsicologia.it"},
        {"CCS", d, 8.30, 0, "FONTE UNICA:", "archepsicologia.it"},
        {"CD", d, 9.57, 0, "FONTE UNICA:", "archepsicologia.it"},
        {"CDS", d, 9.97, 0, "", "archepsicologia.it"},
        {"EUNICO", d, 811.09, 0, "FONTE UNICA:", "dailymotion.com"},
        {"GCS", d, 8.91, 0, "", "blogsicilia.it"},
        // Not read in any source: derived by the rule of the 2026 levels, 2025 x 1.0491996, never an
        // earlier year's figure carried over.
        {"GDS", d, 10.75, 0, "DERIVATO: importo 2026 non letto", ""},
        {"DBS", d, 1211.38, 0, "DERIVATO: importo 2026 non letto", ""},
        {"DCS", d, 1372.91, 0, "DERIVATO: importo 2026 non letto", ""},
        {"DDS", d, 1695.99, 0, "DERIVATO: importo 2026 non letto", ""},
        {"DBS", QDate(2025, 3, 1), 1154.58, 0, "FONTE UNICA: letto in una sola fonte (zetanews.it)", "zetanews.it"},
        {"DBS", QDate(2024, 3, 1), 1143.60, 0, "", ""},
        {"ABS", QDate(2025, 3, 1), 1003.99, 0, "", ""}, // earlier revisions carry neither
    };
    TKVTMinimiRetributivi m;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.codice);
        const SKVTMinimoRetributivo r = m.Trova(QString::fromLatin1(c.codice), c.data);
        EXPECT_DOUBLE_EQ(r.Valore, c.valore);
        EXPECT_DOUBLE_EQ(r.IndennitaValore, c.indennita);
        if (*c.nota)
            EXPECT_TRUE(r.Nota.startsWith(QString::fromUtf8(c.nota))) << r.Nota.toStdString();
        else
            EXPECT_TRUE(r.Nota.isEmpty()) << r.Nota.toStdString();
        if (*c.fonte)
            EXPECT_TRUE(r.Fonte.contains(QString::fromUtf8(c.fonte))) << r.Fonte.toStdString();
        else
            EXPECT_TRUE(r.Fonte.isEmpty()) << r.Fonte.toStdString();
    }

    SKVTMinimoRetributivo cc = m.Trova(QStringLiteral("CC"), d);
    cc.GiorniDiProva = 10;
    ASSERT_TRUE(m.Salva(cc));
    EXPECT_TRUE(m.Trova(QStringLiteral("CC"), d).Nota.startsWith(QStringLiteral("FONTE UNICA")));
    cc.Valore = 7.90;
    ASSERT_TRUE(m.Salva(cc));
    const SKVTMinimoRetributivo ufficio = m.Trova(QStringLiteral("CC"), d);
    EXPECT_DOUBLE_EQ(ufficio.Valore, 7.90);
    EXPECT_EQ(ufficio.GiorniDiProva, 10);
    EXPECT_TRUE(ufficio.Nota.isEmpty());
    EXPECT_TRUE(ufficio.Fonte.isEmpty());
    SKVTMinimoRetributivo ad = m.Trova(QStringLiteral("AD"), d);
    ad.IndennitaValore = 210;
    ASSERT_TRUE(m.Salva(ad));
    EXPECT_TRUE(m.Trova(QStringLiteral("AD"), d).Nota.isEmpty());
}

KVT_SU_ENTRAMBI(TKVTMinimiRetributiviTest);

// Only an administrator changes the tables; the refusal is logged and nothing changes.
TEST_P(TKVTMinimiRetributiviTest, OnlyAnAdministratorChangesTheTables)
{
    for (const int livello : {10, 20, -1})
    {
        SCOPED_TRACE(livello);
        KVTAccedi(livello);
        TKVTMinimiRetributivi m;
        EXPECT_FALSE(m.Salva(Minimo(QStringLiteral("T"), QStringLiteral("A"), kGen, 99)));
        EXPECT_EQ(m.Elimina(QStringLiteral("TA"), QStringLiteral("T"), QStringLiteral("A"), kGen, false), 1);
        EXPECT_EQ(Log(99).mid(Log(99).size() - 2),
                  QStringList(2, QStringLiteral("ERRORE - MINIMI RETRIBUTIVI: Operazione non consentita all'utente "
                                                "TEST%1")
                                     .arg(livello)));
    }
    EXPECT_DOUBLE_EQ(TKVTMinimiRetributivi().Trova(QStringLiteral("TA"), kGen).Valore, 7.0);
    EXPECT_EQ(TKVTMinimiRetributivi().Revisioni(QStringLiteral("T")), QStringLiteral("01/01/2030\r\n01/07/2030\r\n"));
}
