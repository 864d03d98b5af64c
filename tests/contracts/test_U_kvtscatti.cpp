#include "U_kvtcontratti.h"
#include "U_kvtscatti.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTMinimiRetributivi.h"

namespace
{
SKVTDatiContratto Assunto(const QDate& assunzione)
{
    SKVTDatiContratto c = InizializzaDatiContratto();
    c.DataAss = assunzione;
    return c;
}

/// A revision of table T with `minuti` weekly minutes on Monday to Friday (whole hours).
SKVTDatiContratto Revisione(const QString& numero, const QDate& inizio, const QDate& assunzione, int metodo,
                            const QString& livello, int minutiSettimanali)
{
    SKVTDatiContratto c = InizializzaDatiContratto();
    c.NumContratto = numero;
    c.DataInizioVal = inizio;
    c.DataAss = assunzione;
    c.DataIni = assunzione;
    c.MetodoRetribuzione = metodo;
    c.Livello_Cod = livello;
    for (int g = 1; g <= 5; ++g)
    {
        SKVTOrariDiLavoro f = InizializzaOrariDiLavoro();
        f.NumGiornoSet = g;
        f.OraDa = 480;
        f.OraA = 480 + minutiSettimanali / 5;
        f.NumOre = f.OraA - f.OraDa;
        c.OrariDiLavoro.append(f);
    }
    c.OrariDiLavoroCount = 5;
    return c;
}

SKVTMinimoRetributivo Minimo(const QString& livello, const QDate& inizio, double valore, int tipologia)
{
    SKVTMinimoRetributivo m = InizializzaMinimoRetributivo();
    m.Tabella = QStringLiteral("T");
    m.Livello = livello;
    m.Codice = m.Tabella + livello;
    m.DataInizioVal = inizio;
    m.Valore = valore;
    m.Tipologia = tipologia;
    return m;
}

struct Riga
{
    QDate data;
    int numero;
    double valore, totale;
    QDate validoFinoAl;
};

QList<Riga> RigheScatti(const QString& numero)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT * FROM vw_Scatti WHERE Contratto_Num = ? ORDER BY DataScatto"), {numero});
    QList<Riga> righe;
    for (db.First(); !db.Eof(); db.Next())
        righe.append({db.FieldByName(QStringLiteral("DataScatto")).AsDate(),
                      db.FieldByName(QStringLiteral("Numero")).AsInteger(),
                      db.FieldByName(QStringLiteral("Valore")).AsFloat(),
                      db.FieldByName(QStringLiteral("ValoreTotale")).AsFloat(),
                      db.FieldByName(QStringLiteral("ValidoFinoAl")).AsDate()});
    return righe;
}

int LogScatti()
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT ID_Log FROM tb_Log WHERE Sorgente = 'TKVTScatti' AND Livello = 1 AND "
                           "Descrizione = 'SCATTI: Inserito scatto al contratto NUM 00001'"));
    return db.RecordCount();
}
} // namespace

TEST(TKVTScattiSchema, NumberOfEntriesAndStartingDate)
{
    TKVTScatti s;
    const QDate assunzione(2020, 3, 10);
    struct Caso
    {
        const char* nome;
        QDate riferimento;
        int voci;
    };
    const Caso casi[] = {
        {"729 days", assunzione.addDays(729), 1},
        {"730 days", assunzione.addDays(730), 2},
        {"5109 days", assunzione.addDays(5109), 7},
        {"5110 days", assunzione.addDays(5110), 8},
        {"thirty years", assunzione.addYears(30), 8},
        {"729 days before hiring", assunzione.addDays(-729), 1},
        {"730 days before hiring", assunzione.addDays(-730), 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(s.NumeroScatti(Assunto(assunzione), c.riferimento), c.voci);
    }
    EXPECT_EQ(TKVTScatti::DataBase(QDate(2020, 1, 31)), QDate(2020, 2, 1));
    EXPECT_EQ(TKVTScatti::DataBase(QDate(2020, 12, 15)), QDate(2021, 1, 1));
}

class TKVTScattiTest : public KVTTestAmministratore
{
  protected:
    void SetUp() override
    {
        KVTTestAmministratore::SetUp();
        if (HasFatalFailure())
            return;
        TKVTMinimiRetributivi m;
        // Table T: a monthly level M (1000, then 1100 from 2016) and an hourly level H (7.00).
        ASSERT_TRUE(m.Salva(Minimo(QStringLiteral("M"), QDate(2008, 1, 1), 1000, 0)));
        ASSERT_TRUE(m.Salva(Minimo(QStringLiteral("H"), QDate(2008, 1, 1), 7.0, 1)));
        ASSERT_TRUE(m.Salva(Minimo(QStringLiteral("M"), QDate(2016, 1, 1), 1100, 0)));
        ASSERT_TRUE(m.Salva(Minimo(QStringLiteral("H"), QDate(2016, 1, 1), 7.0, 1)));
    }
};

// 4% of the minimum every two years, at most seven times, each step on the revision in force
// on its own date; the total valid on the 15th of a month.
TEST_P(TKVTScattiTest, ScheduleStoredAndTotalOfAMonth)
{
    TKVTContratti contratti;
    const QDate assunzione(2010, 3, 10);
    ASSERT_TRUE(contratti.SalvaContratto(
        Revisione(QString(), QDate(2010, 4, 1), assunzione, 0, QStringLiteral("TM"), 1200), false));
    const QString num = contratti.ContrattoSalvato().NumContratto;
    ASSERT_EQ(num, QStringLiteral("00001"));
    ASSERT_TRUE(
        contratti.SalvaContratto(Revisione(num, QDate(2016, 1, 1), assunzione, 0, QStringLiteral("TM"), 1200), false));

    // A load stores nothing, also when asked to recompute; the increments are stored as of the
    // date given to AggiornaScatti.
    const SKVTDatiContratto letto =
        contratti.CaricaContratto(num, QDate(2025, 6, 1), 0, true, false, QDate(2025, 6, 1), false);
    ASSERT_EQ(letto.NumContratto, num);
    EXPECT_TRUE(RigheScatti(num).isEmpty());
    ASSERT_TRUE(contratti.AggiornaScatti(letto, QDate(2025, 6, 1)));

    QList<Riga> righe = RigheScatti(num);
    ASSERT_EQ(righe.size(), 8);
    const double valori[] = {0, 40, 40, 44, 44, 44, 44, 44};
    double totale = 0;
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        totale += valori[i];
        EXPECT_EQ(righe[i].data, QDate(2010 + 2 * i, 4, 1));
        EXPECT_EQ(righe[i].numero, i);
        EXPECT_NEAR(righe[i].valore, valori[i], 1e-9);
        EXPECT_NEAR(righe[i].totale, totale, 1e-9);
        EXPECT_EQ(righe[i].validoFinoAl, i < 7 ? QDate(2012 + 2 * i, 4, 1) : QDate());
    }
    EXPECT_EQ(LogScatti(), 8);

    TKVTScatti s;
    struct Caso
    {
        int mese, anno;
        double totale;
    };
    const Caso casi[] = {
        {3, 2010, 0},  {4, 2010, 0},   {3, 2012, 0},   {4, 2012, 40},  {3, 2014, 40},
        {4, 2014, 80}, {4, 2016, 124}, {4, 2024, 300}, {1, 2030, 300},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.mese).arg(c.anno).toStdString());
        EXPECT_NEAR(s.ValoreAllaData(num, c.mese, c.anno), c.totale, 1e-9);
    }
    EXPECT_EQ(s.ValoreAllaData(QStringLiteral("00009"), 4, 2020), 0);

    // A second run at the same date updates the rows in place: no new row, no new line.
    EXPECT_FALSE(s.Ricalcola(Assunto(assunzione), QDate(2025, 6, 1))); // no number: skipped
    SKVTDatiContratto stesso = Assunto(assunzione);
    stesso.NumContratto = num;
    EXPECT_TRUE(s.Ricalcola(stesso, QDate(2025, 6, 1)));
    EXPECT_EQ(RigheScatti(num).size(), 8);
    EXPECT_EQ(LogScatti(), 8);

    // A hiring date that moves the starting date replaces the whole schedule.
    SKVTDatiContratto spostato = stesso;
    spostato.DataAss = QDate(2011, 5, 20);
    EXPECT_TRUE(s.Ricalcola(spostato, QDate(2014, 6, 1)));
    righe = RigheScatti(num);
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[0].data, QDate(2011, 6, 1));
    EXPECT_EQ(righe[1].data, QDate(2013, 6, 1));
    EXPECT_NEAR(righe[1].totale, 40, 1e-9);
    EXPECT_FALSE(righe[1].validoFinoAl.isValid());

    // Nothing is stored under an empty number for a revision that was not found.
    EXPECT_FALSE(contratti.AggiornaScatti(
        contratti.CaricaContratto(QStringLiteral("00077"), QDate(2025, 6, 1), 0, true, false, QDate(2025, 6, 1), false),
        QDate(2025, 6, 1)));
    EXPECT_TRUE(RigheScatti(QString()).isEmpty());
}

// The minimum turned into the pay unit of the revision with 4.3333 weeks a month.
TEST_P(TKVTScattiTest, MinimumInTheRevisionsPayUnit)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        const char* livello;
        int minuti;
        double valore;
    };
    const Caso casi[] = {
        {"monthly revision, hourly minimum of 7.00, 40 hours", 0, "TH", 2400, 40 * 7.0 * 4.3333 * 0.04},
        {"hourly revision, monthly minimum of 1000, 25 hours", 1, "TM", 1500, 1000 / (25 * 4.3333) * 0.04},
        {"hourly revision, hourly minimum", 1, "TH", 1500, 0.28},
        {"hourly revision without hours", 1, "TM", 0, 0},
        {"a level without minimum", 0, "TZ", 1500, 0},
    };
    const QDate assunzione(2010, 1, 10);
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTContratti contratti;
        ASSERT_TRUE(contratti.SalvaContratto(
            Revisione(QString(), QDate(2010, 2, 1), assunzione, c.metodo, QString::fromLatin1(c.livello), c.minuti),
            false));
        SKVTDatiContratto k = contratti.ContrattoSalvato();
        EXPECT_TRUE(contratti.AggiornaScatti(k, QDate(2012, 3, 1)));
        const QList<Riga> righe = RigheScatti(k.NumContratto);
        ASSERT_EQ(righe.size(), 2);
        EXPECT_NEAR(righe[1].valore, c.valore, 1e-12);
        EXPECT_NEAR(righe[1].totale, c.valore, 1e-12);
        int n = 0;
        EXPECT_NEAR(TKVTScatti().ElencoScatti(k, QDate(2012, 3, 1), n).at(1).Valore, c.valore, 1e-12);
    }
}

// A worker hired on 1 June 2018 whose contract the office took over on 1 January 2025 (its first
// revision): the increments of July 2020, 2022 and 2024 matured before any revision. Each is 4% of
// the minimum of the first revision's level in force on its date, or of the level's earliest row
// when the tables begin later. Table T level V: 1000 from 1/1/2021, 1100 from 1/1/2023 (hourly
// level W: 8.00 in both revisions). January 2025 pays the three of them, not 0:
//  * monthly revision, level V: 2020 on the earliest row 1000 -> 40, 2022 on 1000 -> 40, 2024 on
//    1100 -> 44; total 124.
//  * hourly revision, level V, 25 hours: 1000 / (25 x 4.3333) x 0.04 = 0.369234 twice, then
//    1100 / (25 x 4.3333) x 0.04 = 0.406157.
//  * monthly revision, hourly level W, 40 hours: 40 x 8 x 4.3333 x 0.04 = 55.466240 each.
//  * a level the tables lack: 0, no minimum to reckon them on.
TEST_P(TKVTScattiTest, IncrementsMaturedBeforeTheFirstRevisionArePaid)
{
    TKVTMinimiRetributivi m;
    ASSERT_TRUE(m.Salva(Minimo(QStringLiteral("V"), QDate(2021, 1, 1), 1000, 0)));
    ASSERT_TRUE(m.Salva(Minimo(QStringLiteral("V"), QDate(2023, 1, 1), 1100, 0)));
    ASSERT_TRUE(m.Salva(Minimo(QStringLiteral("W"), QDate(2021, 1, 1), 8.0, 1)));
    ASSERT_TRUE(m.Salva(Minimo(QStringLiteral("W"), QDate(2023, 1, 1), 8.0, 1)));
    const double orario = 25 * 4.3333;
    struct Caso
    {
        const char* nome;
        int metodo;
        const char* livello;
        int minuti;
        double scatti[3]; // July 2020, 2022, 2024
    };
    const Caso casi[] = {
        {"monthly revision, monthly level", 0, "TV", 1500, {1000 * 0.04, 1000 * 0.04, 1100 * 0.04}},
        {"hourly revision, monthly level, 25 hours",
         1,
         "TV",
         1500,
         {1000 / orario * 0.04, 1000 / orario * 0.04, 1100 / orario * 0.04}},
        {"monthly revision, hourly level, 40 hours",
         0,
         "TW",
         2400,
         {40 * 8.0 * 4.3333 * 0.04, 40 * 8.0 * 4.3333 * 0.04, 40 * 8.0 * 4.3333 * 0.04}},
        {"a level without minimum", 0, "TZ", 1500, {0, 0, 0}},
    };
    const QDate assunzione(2018, 6, 1);
    const QDate gennaio(2025, 1, 1);
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTContratti contratti;
        ASSERT_TRUE(contratti.SalvaContratto(
            Revisione(QString(), gennaio, assunzione, c.metodo, QString::fromLatin1(c.livello), c.minuti), false));
        const SKVTDatiContratto k = contratti.ContrattoSalvato();
        ASSERT_TRUE(contratti.AggiornaScatti(k, gennaio));
        const QList<Riga> righe = RigheScatti(k.NumContratto);
        ASSERT_EQ(righe.size(), 4);
        int n = 0;
        const QList<SKVTScatto> elenco = TKVTScatti().ElencoScatti(k, gennaio, n);
        ASSERT_EQ(n, 4);
        double totale = 0;
        for (int i = 1; i <= 3; ++i)
        {
            SCOPED_TRACE(i);
            totale += c.scatti[i - 1];
            EXPECT_EQ(righe[i].data, QDate(2018 + 2 * i, 7, 1));
            EXPECT_NEAR(righe[i].valore, c.scatti[i - 1], 1e-9);
            EXPECT_NEAR(righe[i].totale, totale, 1e-9);
            EXPECT_NEAR(elenco[i].Valore, c.scatti[i - 1], 1e-9);
        }
        // The total January 2025 pays: the three increments.
        EXPECT_NEAR(TKVTScatti().ValoreAllaData(k.NumContratto, 1, 2025), totale, 1e-9);
    }
}

KVT_SU_ENTRAMBI(TKVTScattiTest);
