#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTDialetto.h"

TEST(TKVTDialettoScript, DatePartTokensAreExpandedPerBackend)
{
    const TKVTDialetto sqlite(TKVTTipoDatabase::SQLite);
    const TKVTDialetto pg(TKVTTipoDatabase::PostgreSQL);
    const QString testo =
        QStringLiteral("SELECT #ANNO m.Data# AS Anno, #MESE Data# AS Mese, #GIORNO x.DataLic# FROM t");
    EXPECT_EQ(sqlite.PreparaScript(testo),
              QStringLiteral("SELECT CAST(strftime('%Y', m.Data) AS INTEGER) AS Anno, CAST(strftime('%m', Data) AS "
                             "INTEGER) AS Mese, CAST(strftime('%d', x.DataLic) AS INTEGER) FROM t"));
    EXPECT_EQ(pg.PreparaScript(testo),
              QStringLiteral("SELECT CAST(EXTRACT(YEAR FROM m.Data) AS INTEGER) AS Anno, CAST(EXTRACT(MONTH FROM Data) "
                             "AS INTEGER) AS Mese, CAST(EXTRACT(DAY FROM x.DataLic) AS INTEGER) FROM t"));

    // Texts without a complete token stay as they are.
    for (const char* t : {"SELECT 1", "SELECT '#ANNO' FROM t", "SELECT #ANNO 1x# FROM t", "-- #MESE#"})
    {
        SCOPED_TRACE(t);
        EXPECT_EQ(sqlite.PreparaScript(QString::fromUtf8(t)), QString::fromUtf8(t));
        EXPECT_EQ(pg.PreparaScript(QString::fromUtf8(t)), QString::fromUtf8(t));
    }
}

class TKVTDialettoDatabase : public KVTTestDatabase
{
};

TEST_P(TKVTDialettoDatabase, DatePartsOfStoredDates)
{
    TKVTDatabase db;
    ASSERT_TRUE(db.Query(QStringLiteral("CREATE TABLE t_date (Data DATE)"), 1));
    const QDate date[] = {QDate(2024, 12, 31), QDate(2025, 1, 1), QDate(2024, 2, 29), QDate(1900, 1, 1)};
    for (const QDate& d : date)
        db.Query(QStringLiteral("INSERT INTO t_date (Data) VALUES (?)"), 1, {d});
    ASSERT_TRUE(db.Apri(db.Dialetto().PreparaScript(
        QStringLiteral("SELECT Data, #ANNO t.Data# AS A, #MESE t.Data# AS M, #GIORNO Data# AS G FROM t_date t "
                       "ORDER BY Data"))));
    int n = 0;
    for (db.First(); !db.Eof(); db.Next(), ++n)
    {
        const QDate d = db.FieldByName(QStringLiteral("Data")).AsDate();
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(db.FieldByName(QStringLiteral("A")).AsInteger(), d.year());
        EXPECT_EQ(db.FieldByName(QStringLiteral("M")).AsInteger(), d.month());
        EXPECT_EQ(db.FieldByName(QStringLiteral("G")).AsInteger(), d.day());
    }
    EXPECT_EQ(n, 4);
}

KVT_SU_ENTRAMBI(TKVTDialettoDatabase);
