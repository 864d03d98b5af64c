/*
 * Tests TKVTDatabase on both backends and the connection-settings loop. The parametrised tests
 * cover: bound values round trips, type conversions, empty and replaced results, refused
 * statements thrown as EKVTDatabase with messages that never hold bound values, statements kept
 * prepared per connection, affected-row counts, statement builders, statement counters, planner
 * statistics, schema checks and an unreachable database. Backend-free tests check BoolStr's cached
 * texts and the text AggiornaDaSuccessivo builds. ConnectionLoopTest drives ParametriConnessione
 * and VerificaConnessione with TKVTInterazioneScriptata against an ini file in a temporary folder.
 * It checks what the dialog shows, what is written and where a stored password is sent.
 */
#include "kvt_server_finto.h"
#include "kvt_test_support.h"
#include "u_KVTConnessioni.h"
#include "u_KVTContatoriDatabase.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QSysInfo>
#include <algorithm>
#include <memory>
#include <thread>

using TKVTDatabaseTest = KVTTestDatabase;

TEST_P(TKVTDatabaseTest, TextsRoundTripUnchanged)
{
    TKVTDatabase db;
    ASSERT_TRUE(db.Connesso());
    ASSERT_TRUE(db.Query(QStringLiteral("CREATE TABLE t_prova (ID INTEGER, Testo TEXT)"), 1));
    // Quotes, statement separators, SQL keywords, a backslash, LIKE wildcards, non-ASCII
    // characters, CR LF and a null QString. Each is bound as a value, so each must come back
    // exactly as given.
    const QStringList valori = {
        QStringLiteral("D'Angelo"),
        QStringLiteral("a; DROP TABLE t_prova; --"),
        QStringLiteral("' OR '1'='1"),
        QStringLiteral("SELECT * FROM tb_Log"),
        QStringLiteral("\"virgolette\" \\ barra % _"),
        QStringLiteral("Città € ü"),
        QStringLiteral("riga1\r\nriga2"),
        QString(),
    };
    for (int i = 0; i < valori.size(); ++i)
        ASSERT_TRUE(db.Query(QStringLiteral("INSERT INTO t_prova (ID, Testo) VALUES (?, ?)"), 1, {i, valori[i]}));
    ASSERT_TRUE(db.Apri(QStringLiteral("SELECT ID, Testo FROM t_prova ORDER BY ID")));
    ASSERT_EQ(db.RecordCount(), valori.size());
    for (int i = 0; !db.Eof(); db.Next(), ++i)
        EXPECT_EQ(db.FieldByName(QStringLiteral("testo")).AsString(), valori[i]);
    for (const QString& v : valori)
    {
        db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM t_prova WHERE Testo = ?"), {v});
        // A null QString is stored as NULL, which "= ?" never matches, hence 0; every other value
        // finds exactly its own row.
        EXPECT_EQ(db.FieldByName(QStringLiteral("N")).AsInteger(), v.isNull() ? 0 : 1) << v.toStdString();
    }
}

TEST_P(TKVTDatabaseTest, ValuesOfEveryKindRoundTrip)
{
    TKVTDatabase db;
    db.Query(QStringLiteral("CREATE TABLE t_tipi (D DATE, DT TIMESTAMP, B SMALLINT NOT NULL DEFAULT 0, "
                            "N DOUBLE PRECISION, I INTEGER)"),
             1);
    const QDate data(2026, 2, 28);
    const QDateTime momento(QDate(2026, 1, 31), QTime(23, 5, 9));
    db.Query(QStringLiteral("INSERT INTO t_tipi (D, DT, B, N, I) VALUES (?, ?, ?, ?, ?)"), 1,
             {data, momento, true, 7.88, 42});
    db.Query(QStringLiteral("INSERT INTO t_tipi (D, DT, B, N, I) VALUES (?, ?, ?, ?, ?)"), 1,
             {QDate(), QDateTime(), false, QVariant(), QVariant()});
    db.Apri(QStringLiteral("SELECT * FROM t_tipi WHERE D = ?"), {data});
    ASSERT_EQ(db.RecordCount(), 1);
    EXPECT_EQ(db.FieldByName(QStringLiteral("D")).AsDate(), data);
    EXPECT_EQ(db.FieldByName(QStringLiteral("DT")).AsDateTime(), momento);
    EXPECT_TRUE(db.FieldByName(QStringLiteral("B")).AsBoolean());
    EXPECT_DOUBLE_EQ(db.FieldByName(QStringLiteral("N")).AsFloat(), 7.88);
    EXPECT_EQ(db.FieldByName(QStringLiteral("I")).AsInteger(), 42);

    db.Apri(QStringLiteral("SELECT * FROM t_tipi WHERE D IS NULL"));
    ASSERT_EQ(db.RecordCount(), 1);
    // NULL reads back as a null date, false, 0.0 and an empty string.
    EXPECT_TRUE(db.FieldByName(QStringLiteral("D")).AsDate().isNull());
    EXPECT_FALSE(db.FieldByName(QStringLiteral("B")).AsBoolean());
    EXPECT_EQ(db.FieldByName(QStringLiteral("N")).AsFloat(), 0.0);
    EXPECT_EQ(db.FieldByName(QStringLiteral("I")).AsString(), QString());

    // Dates compare in calendar order on both backends.
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM t_tipi WHERE D < ?"), {QDate(2026, 10, 1)});
    EXPECT_EQ(db.FieldByName(QStringLiteral("N")).AsInteger(), 1);
    // The 23:05:09 timestamp is later than 23:00 on the same day, so the count is 1.
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM t_tipi WHERE DT > ?"), {QDateTime(QDate(2026, 1, 31), QTime(23, 0))});
    EXPECT_EQ(db.FieldByName(QStringLiteral("N")).AsInteger(), 1);
}

TEST_P(TKVTDatabaseTest, EmptyResultsAndRepeatedQueries)
{
    TKVTDatabase db;
    // No log row has ID -5. The result is empty, yet the column is still known and reads as null.
    ASSERT_TRUE(db.Apri(QStringLiteral("SELECT * FROM tb_Log WHERE ID_Log = ?"), {-5}));
    EXPECT_EQ(db.RecordCount(), 0);
    EXPECT_TRUE(db.Eof());
    EXPECT_TRUE(db.FieldByName(QStringLiteral("Descrizione")).IsNull());

    ASSERT_TRUE(db.Apri(QStringLiteral("SELECT 1 AS Uno UNION ALL SELECT 2 ORDER BY 1")));
    EXPECT_EQ(db.RecordCount(), 2);
    // A second Apri replaces the earlier result, so the column Uno is gone and asking for it
    // throws.
    ASSERT_TRUE(db.Apri(QStringLiteral("SELECT 3 AS Tre")));
    EXPECT_EQ(db.RecordCount(), 1);
    EXPECT_EQ(db.FieldByName(QStringLiteral("Tre")).AsInteger(), 3);
    EXPECT_THROW(db.FieldByName(QStringLiteral("Uno")), EKVTDatabase);
}

TEST_P(TKVTDatabaseTest, RefusedStatementThrowsAndTheObjectStaysUsable)
{
    TKVTDatabase db;
    // Both refusals throw EKVTDatabase instead of returning.
    EXPECT_THROW(db.Query(QStringLiteral("SELECT * FROM tabella_inesistente"), 0), EKVTDatabase);
    EXPECT_THROW(db.Query(QStringLiteral("INSERT INTO tb_Contatori (Nome) VALUES (?)"), 1, {QStringLiteral("x")}),
                 EKVTDatabase);
    // The same object still opens statements after the two throws, and the count of 0 shows the
    // refused insert left no row.
    EXPECT_TRUE(db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_Contatori")));
    EXPECT_EQ(db.FieldByName(QStringLiteral("N")).AsInteger(), 0);
    // The count of affected rows can be read repeatedly after a failure and gives the same value
    // each time.
    EXPECT_EQ(db.RigheInteressate(), db.RigheInteressate());
}

// A refused statement is told by the database's reason and the statement with its "?" marks,
// never with the values it was given: PostgreSQL repeats the statement as it ran, values written
// in, quotes a value it could not read and names the values of a refused row; none of that
// reaches the message (shown to the user, written to the log). Inside a unit of work too.
TEST_P(TKVTDatabaseTest, RefusedStatementsNeverTellTheirValues)
{
    TKVTDatabase db;
    ASSERT_TRUE(db.Query(QStringLiteral("CREATE TABLE t_prova (Codice TEXT NOT NULL UNIQUE, Numero INTEGER)"), 1));
    const QString segreto = QStringLiteral("SEGRETO-4711");
    const QString inserisci = QStringLiteral("INSERT INTO t_prova (Codice, Numero) VALUES (?, ?)");
    ASSERT_TRUE(db.Query(inserisci, 1, {segreto, 1}));
    struct Caso
    {
        const char* caso;
        QVariantList valori;
        bool soloPostgreSQL; // SQLite takes the row
    };
    // The cases are: a repeated unique Codice; a typed null Codice against NOT NULL; a NUL
    // character inside a text; and a text for the integer Numero. Each case carries SEGRETO, 4711
    // or ALTRO, so the checks below show whether a value leaked into the message.
    const Caso casi[] = {
        {"a key that exists", {segreto, 2}, false},
        {"no key", {QVariant(QMetaType::fromType<QString>()), 4711}, false},
        {"NUL in a text", {segreto + QChar(0) + QStringLiteral("X"), 3}, true},
        {"a text for a number", {QStringLiteral("ALTRO"), segreto}, true},
    };
    for (const bool inUnita : {false, true})
    {
        for (const Caso& c : casi)
        {
            SCOPED_TRACE(std::string(c.caso) + (inUnita ? " (unit of work)" : ""));
            // SQLite stores these two rows, so there is no refusal to check.
            if (c.soloPostgreSQL && GetParam() == KVTBackend::SQLite)
                continue;
            QString messaggio;
            try
            {
                std::unique_ptr<TKVTTransazione> unita;
                if (inUnita)
                    unita = std::make_unique<TKVTTransazione>();
                // A fresh TKVTDatabase, created inside the unit of work when there is one, so the
                // unit covers the statement.
                TKVTDatabase().Query(inserisci, 1, c.valori);
                ADD_FAILURE() << "the statement was taken";
            }
            catch (const EKVTDatabase& e)
            {
                messaggio = e.Messaggio();
            }
            // The message ends with CR LF and the statement text with its "?" marks, so the reason
            // comes first and the statement last.
            EXPECT_TRUE(messaggio.endsWith(QStringLiteral("\r\n") + inserisci)) << messaggio.toStdString();
            // More than ten characters beyond the statement show that the database's reason
            // precedes it.
            EXPECT_GT(messaggio.size(), inserisci.size() + 10) << "the database's reason is kept";
            // Neither the values nor a driver's name for the prepared statement may appear
            // anywhere in the message.
            for (const char* valore : {"SEGRETO", "4711", "ALTRO", "qpsqlpstmt"})
                EXPECT_FALSE(messaggio.contains(QString::fromLatin1(valore))) << messaggio.toStdString();
        }
    }
}

// A statement with values is prepared once per connection and run again with new values: the
// same results as a fresh statement, one kept statement per text (PostgreSQL shows it), a table
// changed under it followed outside a unit of work (inside one the unit fails, as any refused
// statement makes it), no lock held between runs, and a clean close.
TEST_P(TKVTDatabaseTest, StatementsWithValuesAreKeptPreparedPerConnection)
{
    const bool pg = GetParam() == KVTBackend::PostgreSQL;
    KVTAvvisiQt avvisi;
    const QString leggi = QStringLiteral("SELECT * FROM t_kept WHERE Codice = ? OR Codice IS NULL");
    // Each call opens a fresh TKVTDatabase and joins each row's fields with "|". It sorts the rows
    // so their order cannot matter; the row with a NULL Codice matches every call.
    const auto righe = [&](const QVariant& codice)
    {
        TKVTDatabase db;
        db.Apri(leggi, {codice});
        QStringList r;
        for (db.First(); !db.Eof(); db.Next())
        {
            QStringList campi;
            for (int i = 0; i < db.FieldCount(); ++i)
                campi << db.Fields(i).AsString();
            r << campi.join(u'|');
        }
        r.sort();
        return r;
    };
    TKVTDatabase().Query(QStringLiteral("CREATE TABLE t_kept (Codice TEXT, Valore DOUBLE PRECISION)"), 1);
    for (const char* codice : {"A", "B", "C"})
        TKVTDatabase().Query(QStringLiteral("INSERT INTO t_kept (Codice, Valore) VALUES (?, ?)"), 1,
                             {QString::fromLatin1(codice), 1.5});
    TKVTDatabase().Query(QStringLiteral("INSERT INTO t_kept (Codice, Valore) VALUES (?, ?)"), 1,
                         {QVariant(QMetaType(QMetaType::QString)), 2.0});
    // The NULL Codice reads as an empty field and 2.0 as "2".
    EXPECT_EQ(righe(QStringLiteral("A")), (QStringList{"A|1.5", "|2"}));
    EXPECT_EQ(righe(QStringLiteral("B")), (QStringList{"B|1.5", "|2"}));
    EXPECT_EQ(righe(QStringLiteral("Z")), QStringList{"|2"});
    if (pg)
    {
        TKVTDatabase db;
        // After three runs with different values, one prepared statement for the text shows it was
        // prepared once and reused.
        db.Apri(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?"),
                {QStringLiteral("%FROM t_kept WHERE Codice%")});
        EXPECT_EQ(db.Fields(0).AsInteger(), 1);
    }

    // A writer on another connection is not held up by the kept statements of this one.
    std::thread([] {
        EXPECT_NO_THROW(TKVTDatabase().Query(QStringLiteral("UPDATE t_kept SET Valore = ? WHERE Codice = ?"), 1,
                                             {3.0, QStringLiteral("C")}));
        KVTChiudiConnessioni();
    }).join();
    // The update made on the other connection is seen: C now reads 3.
    EXPECT_EQ(righe(QStringLiteral("C")), (QStringList{"C|3", "|2"}));

    // The table changes on another workstation: inside a unit of work the kept statement fails
    // the unit...
    std::thread([] {
        TKVTDatabase().Query(QStringLiteral("ALTER TABLE t_kept ADD COLUMN Nota TEXT"), 1);
        KVTChiudiConnessioni();
    }).join();
    // Only on PostgreSQL: the kept statement no longer matches the widened table. Inside a unit of
    // work the error is thrown and marks the unit as failed.
    if (pg)
    {
        TKVTTransazione t;
        EXPECT_THROW(righe(QStringLiteral("A")), EKVTDatabase);
        EXPECT_TRUE(TKVTTransazione::Fallita());
    }
    // ...outside one it is prepared afresh and gives the new columns.
    EXPECT_EQ(righe(QStringLiteral("A")), (QStringList{"A|1.5|", "|2|"}));
    // Changed here (an upgrade script), the kept statements are forgotten at once.
    TKVTDatabase().Query(QStringLiteral("ALTER TABLE t_kept ADD COLUMN Altra TEXT"), 1);
    {
        TKVTTransazione t;
        EXPECT_EQ(righe(QStringLiteral("A")), (QStringList{"A|1.5||", "|2||"}));
        t.Commit();
    }
    TKVTDatabase().Query(QStringLiteral("DROP TABLE t_kept"), 1);
    // Once the table is dropped, reading it throws rather than reusing a statement prepared for
    // it.
    EXPECT_THROW(righe(QStringLiteral("A")), EKVTDatabase);
    KVTChiudiConnessioni();
    // No Qt warning was raised over the whole run, closing the connections included.
    EXPECT_EQ(avvisi.Avvisi, QStringList());
}

TEST_P(TKVTDatabaseTest, EseguiComandoRunsEveryStatementAndNeverThrows)
{
    TKVTDatabase db;
    // Statements are split both at ";" and at a GO line, and every one runs: two inserts, so 2
    // rows.
    EXPECT_TRUE(db.EseguiComando(QStringLiteral("CREATE TABLE t_a (x INTEGER);\nINSERT INTO t_a VALUES (1);\n"
                                                "GO\nINSERT INTO t_a VALUES (2);")));
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM t_a"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("N")).AsInteger(), 2);
    // Text that is not SQL makes EseguiComando return false instead of throwing.
    EXPECT_FALSE(db.EseguiComando(QStringLiteral("THIS IS NOT SQL")));
}

TEST_P(TKVTDatabaseTest, RowsChangedAreCounted)
{
    TKVTDatabase db;
    db.Query(QStringLiteral("CREATE TABLE t_righe (Descrizione TEXT, Valore TEXT)"), 1);
    // The multi-row insert has no bound values; the update after it is counted as 2 rows changed,
    // and one matching nothing as 0.
    db.Query(QStringLiteral("INSERT INTO t_righe (Descrizione, Valore) VALUES ('a', '1'), ('b', '2')"), 1);
    db.Query(QStringLiteral("UPDATE t_righe SET Valore = ?"), 1, {QStringLiteral("x")});
    EXPECT_EQ(db.RigheInteressate(), 2);
    db.Query(QStringLiteral("UPDATE t_righe SET Valore = ? WHERE Descrizione = ?"), 1,
             {QStringLiteral("y"), QStringLiteral("none")});
    EXPECT_EQ(db.RigheInteressate(), 0);
}

TEST_P(TKVTDatabaseTest, ElencoValoriJoinsDistinctValues)
{
    TKVTDatabase db;
    db.Query(QStringLiteral("CREATE TABLE t_el (Gruppo TEXT, Valore TEXT)"), 1);
    // An empty table gives an empty string.
    EXPECT_EQ(db.ElencoValori(QStringLiteral("Valore"), QStringLiteral("t_el"), QString(), QString()), QString());
    db.Query(QStringLiteral("INSERT INTO t_el VALUES ('A', 'z'), ('A', 'b'), ('A', 'z'), ('B', 'q')"), 1);
    // Distinct values joined by CR LF in the order of the fourth argument: group A has z twice and
    // b once, so "b", then "z" once.
    EXPECT_EQ(db.ElencoValori(QStringLiteral("Valore"), QStringLiteral("t_el"), QStringLiteral("Gruppo = ?"),
                              QStringLiteral("Valore"), {QStringLiteral("A")}),
              QStringLiteral("b\r\nz"));
    EXPECT_EQ(db.ElencoValori(QStringLiteral("Valore"), QStringLiteral("t_el"), QStringLiteral("Gruppo = ?"),
                              QString(), {QStringLiteral("B")}),
              QStringLiteral("q"));
    // A column name with ";" and an order clause with ";" are refused with a throw.
    EXPECT_THROW(db.ElencoValori(QStringLiteral("Valore; DROP"), QStringLiteral("t_el"), QString(), QString()),
                 EKVTDatabase);
    EXPECT_THROW(db.ElencoValori(QStringLiteral("Valore"), QStringLiteral("t_el"), QString(), QStringLiteral("1; x")),
                 EKVTDatabase);
}

TEST_P(TKVTDatabaseTest, RevisionChainIsRewrittenInAnyOrder)
{
    TKVTDatabase db;
    db.Query(QStringLiteral("CREATE TABLE t_rev (Chiave TEXT, Altro TEXT, DataInizioVal DATE, DataFineVal DATE)"), 1);
    // catena is an UPDATE with one "?" from the condition. It is run after every insert or delete
    // to set each revision's end to the next start with the same Chiave.
    const QString catena = TKVTDatabase::AggiornaDaSuccessivo(QStringLiteral("t_rev"), QStringLiteral("DataInizioVal"),
                                                              QStringLiteral("DataFineVal"), QStringLiteral("Chiave"),
                                                              QStringLiteral("Chiave = ?"));
    const QList<QDate> date = {QDate(2024, 1, 1), QDate(2025, 1, 1), QDate(2025, 7, 1), QDate(2026, 1, 1)};
    // Checks K's rows in start order: each end equals the next start, and the last end is null.
    auto verifica = [&](const QList<QDate>& presenti) {
        db.Apri(QStringLiteral("SELECT DataInizioVal, DataFineVal FROM t_rev WHERE Chiave = ? ORDER BY DataInizioVal"),
                {QStringLiteral("K")});
        ASSERT_EQ(db.RecordCount(), presenti.size());
        for (int i = 0; !db.Eof(); db.Next(), ++i)
        {
            EXPECT_EQ(db.FieldByName(QStringLiteral("DataInizioVal")).AsDate(), presenti[i]);
            const QDate fine = db.FieldByName(QStringLiteral("DataFineVal")).AsDate();
            if (i + 1 < presenti.size())
                EXPECT_EQ(fine, presenti[i + 1]);
            else
                EXPECT_TRUE(fine.isNull());
        }
    };
    // next_permutation starting from the sorted list visits all 24 insertion orders of the four
    // dates.
    QList<int> ordine = {0, 1, 2, 3};
    do
    {
        db.Query(QStringLiteral("DELETE FROM t_rev"), 1);
        // A revision of another key must never be touched.
        db.Query(QStringLiteral("INSERT INTO t_rev (Chiave, DataInizioVal) VALUES ('ALTRA', ?)"), 1, {QDate(2024, 6, 1)});
        QList<QDate> presenti;
        for (const int i : ordine)
        {
            db.Query(QStringLiteral("INSERT INTO t_rev (Chiave, DataInizioVal) VALUES ('K', ?)"), 1, {date[i]});
            db.Query(catena, 1, {QStringLiteral("K")});
            presenti.append(date[i]);
            std::sort(presenti.begin(), presenti.end());
            verifica(presenti);
        }
        // Deleting the middle and the newest revisions.
        for (const QDate& d : {date[1], date[3]})
        {
            db.Query(QStringLiteral("DELETE FROM t_rev WHERE Chiave = 'K' AND DataInizioVal = ?"), 1, {d});
            db.Query(catena, 1, {QStringLiteral("K")});
            presenti.removeAll(d);
            verifica(presenti);
        }
        db.Apri(QStringLiteral("SELECT DataFineVal FROM t_rev WHERE Chiave = 'ALTRA'"));
        EXPECT_TRUE(db.FieldByName(QStringLiteral("DataFineVal")).IsNull());
    } while (std::next_permutation(ordine.begin(), ordine.end()));
}

// Each statement counts once, and a statement with values once more the first time a connection
// prepares it.
TEST_P(TKVTDatabaseTest, StatementsAndPreparationsAreCounted)
{
    const SKVTContatoriDatabase inizio = KVTContatoriDatabase();
    // This text appears nowhere else in these tests, so this connection has not prepared it before
    // and the first Apri counts a preparation.
    const QString sql = QStringLiteral("SELECT Valore FROM tb_Contatori WHERE Nome = ? AND 17 = 17");
    {
        TKVTTransazione unita;
        TKVTDatabase().Apri(sql, {QStringLiteral("x")});
        TKVTDatabase().Apri(sql, {QStringLiteral("y")});
        unita.Commit();
    }
    const SKVTContatoriDatabase fine = KVTContatoriDatabase();
    EXPECT_EQ(fine.Istruzioni - inizio.Istruzioni, 4); // BEGIN, the two SELECTs, COMMIT
    // The second SELECT reuses the statement the first one prepared.
    EXPECT_EQ(fine.Preparazioni - inizio.Preparazioni, 1);
    // Round trips are counted here as the 4 statements plus the 1 preparation.
    EXPECT_EQ(fine.Viaggi() - inizio.Viaggi(), 5);
}

// A server's planner statistics: renewed for the tables named (all without names), for the
// tables that doubled when so asked, never inside a unit of work; the kept statements are
// prepared afresh. SQLite has none to renew.
TEST_P(TKVTDatabaseTest, PlannerStatisticsAreRenewedOnAServer)
{
    const bool pg = GetParam() == KVTBackend::PostgreSQL;
    // Left alone by the server's own statistics runs, so that only the program's count.
    TKVTDatabase().Query(QStringLiteral("CREATE TABLE t_statistiche (Valore INTEGER)") +
                             (pg ? QStringLiteral(" WITH (autovacuum_enabled = false)") : QString()),
                         1);
    const auto aggiungi = [](int righe)
    {
        // Copies rows of tb_CodiciCF, cut to the count asked for; the steps below add up to 300 at
        // a time.
        TKVTDatabase().Query(QStringLiteral("INSERT INTO t_statistiche (Valore) SELECT 1 FROM tb_CodiciCF") +
                                 TKVTDialetto::Limite(righe),
                             1);
        // The server counts the changes of a connection when it is idle or when told to.
        if (GetParam() == KVTBackend::PostgreSQL)
            TKVTDatabase().Query(QStringLiteral("SELECT pg_stat_force_next_flush()"), 0);
    };
    const auto righeStimate = []
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT reltuples FROM pg_class WHERE relname = 't_statistiche'"));
        return db.Fields(0).AsFloat();
    };
    const QStringList tabella{QStringLiteral("t_statistiche")};
    if (!pg)
    {
        aggiungi(300);
        EXPECT_TRUE(TKVTDatabase().AggiornaStatistiche(tabella));
        EXPECT_TRUE(TKVTDatabase().AggiornaStatistiche());
        // On SQLite both calls report success, but no sqlite_stat1 table appears.
        EXPECT_FALSE(TKVTDatabase().TabellaEsiste(QStringLiteral("sqlite_stat1")));
        return;
    }
    EXPECT_EQ(righeStimate(), -1); // never measured

    const auto misurazioni = []
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT analyze_count FROM pg_stat_user_tables WHERE relname = 't_statistiche'"));
        return db.Fields(0).AsInteger();
    };
    struct Passo
    {
        const char* nome;
        int aggiunte;
        bool riscritte; // every row updated in place first
        bool soloCresciute;
        double stimate;
        int misurazioni; // the statistics renewed so far
    };
    // 300 rows into a new table are measured (estimate 300, one renewal). 50 more make 350, under
    // twice 300, so nothing changes. 300 more make 650, at least twice 300, and renew. The last
    // step passes false for soloCresciute and renews regardless of growth, giving 750.
    const Passo passi[] = {
        {"a new table of 300 rows", 300, false, true, 300, 1},
        {"50 more: too few", 50, false, true, 300, 1},
        {"300 more: it has doubled", 300, false, true, 650, 2},
        // 650 rows changed, as many as it holds, but 650 rows are not twice the 650 measured.
        {"every row rewritten: it has not grown", 0, true, true, 650, 2},
        {"100 more, named", 100, false, false, 750, 3},
    };
    for (const Passo& p : passi)
    {
        SCOPED_TRACE(p.nome);
        if (p.riscritte)
            TKVTDatabase().Query(QStringLiteral("UPDATE t_statistiche SET Valore = Valore + 1"), 1);
        aggiungi(p.aggiunte);
        // The second argument is soloCresciute: true renews only tables that have doubled since
        // last measured.
        EXPECT_TRUE(TKVTDatabase().AggiornaStatistiche(tabella, p.soloCresciute));
        EXPECT_EQ(righeStimate(), p.stimate);
        EXPECT_EQ(misurazioni(), p.misurazioni);
    }

    // The statements kept before are prepared afresh, so they are planned on the new figures.
    TKVTDatabase().Apri(QStringLiteral("SELECT Valore FROM t_statistiche WHERE Valore = ?"), {1});
    const auto preparate = []
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?"),
                {QStringLiteral("%FROM t_statistiche WHERE%")});
        return db.Fields(0).AsInteger();
    };
    EXPECT_EQ(preparate(), 1);
    aggiungi(10);
    // Only 10 more rows, far from doubling, yet the estimate becomes 760: called without
    // arguments, it renews every table.
    EXPECT_TRUE(TKVTDatabase().AggiornaStatistiche());
    EXPECT_EQ(righeStimate(), 760);
    // The statement prepared before the renewal has been discarded, so its next run is planned on
    // the new figures.
    EXPECT_EQ(preparate(), 0);

    TKVTTransazione unita;
    // Inside a unit of work the renewal is refused and reports false.
    EXPECT_FALSE(TKVTDatabase().AggiornaStatistiche(tabella));
}

TEST_P(TKVTDatabaseTest, ColumnAndTableChecks)
{
    TKVTDatabase db;
    EXPECT_TRUE(db.TabellaEsiste(QStringLiteral("tb_Log")));
    // vw_Contatori, a view, also counts as existing.
    EXPECT_TRUE(db.TabellaEsiste(QStringLiteral("vw_Contatori")));
    EXPECT_FALSE(db.TabellaEsiste(QStringLiteral("tb_Nessuna")));
    EXPECT_TRUE(db.ColonnaEsiste(QStringLiteral("tb_Log"), QStringLiteral("Livello")));
    EXPECT_FALSE(db.ColonnaEsiste(QStringLiteral("tb_Log"), QStringLiteral("Nessuna")));
}

TEST_P(TKVTDatabaseTest, UnreachableDatabaseLeavesAnUnconnectedObject)
{
    // The settings point at a file in a folder that does not exist, so connecting must fail.
    KVTScriviIniTest(ambiente->FileIni(), QStringLiteral("driver=QSQLITE;database=/no/such/dir/x.sqlite"), QStringLiteral("x"));
    TKVTDatabase db;
    EXPECT_FALSE(db.Connesso());
    // The failed connection sets TagApplicazione to KVT_TAG_TERMINA.
    EXPECT_EQ(TagApplicazione, KVT_TAG_TERMINA);
    // An unconnected object returns false and an empty string instead of throwing.
    EXPECT_FALSE(db.Query(QStringLiteral("SELECT 1"), 0));
    EXPECT_EQ(db.ElencoValori(QStringLiteral("Nome"), QStringLiteral("tb_Contatori"), QString(), QString()), QString());
    // The connection dialog was shown once, told the connection is down.
    EXPECT_EQ(interazione.DialoghiMostrati.size(), 1);
    EXPECT_FALSE(interazione.DialoghiMostrati[0].Connesso);
}

KVT_SU_ENTRAMBI(TKVTDatabaseTest);

TEST(TKVTDatabaseText, BoolStrUsesTheCachedTexts)
{
    // With both texts empty BoolStr gives "true" and "false"; once set, it gives the texts. Both
    // are emptied again at the end so later tests start from the defaults.
    TestoSQLVero.clear();
    TestoSQLFalso.clear();
    EXPECT_EQ(TKVTDatabase::BoolStr(true), QStringLiteral("true"));
    EXPECT_EQ(TKVTDatabase::BoolStr(false), QStringLiteral("false"));
    TestoSQLVero = QStringLiteral("1");
    TestoSQLFalso = QStringLiteral("0");
    EXPECT_EQ(TKVTDatabase::BoolStr(true), QStringLiteral("1"));
    EXPECT_EQ(TKVTDatabase::BoolStr(false), QStringLiteral("0"));
    TestoSQLVero.clear();
    TestoSQLFalso.clear();
}

TEST(TKVTDatabaseText, RevisionChainStatement)
{
    // The expected text copies the table under the alias with "_temp" added and takes the nearest
    // later start with the same key. The condition is appended after "WHERE 1 = 1" with AND.
    EXPECT_EQ(TKVTDatabase::AggiornaDaSuccessivo(QStringLiteral("tb_Contratti"), QStringLiteral("DataInizioVal"),
                                                 QStringLiteral("DataFineVal"), QStringLiteral("NumContratto"),
                                                 QStringLiteral("NumContratto = ?")),
              QStringLiteral("UPDATE tb_Contratti SET DataFineVal = (SELECT tb_Contratti_temp.DataInizioVal FROM "
                             "tb_Contratti AS tb_Contratti_temp WHERE tb_Contratti_temp.DataInizioVal > "
                             "tb_Contratti.DataInizioVal AND tb_Contratti_temp.NumContratto = tb_Contratti.NumContratto "
                             "ORDER BY tb_Contratti_temp.DataInizioVal LIMIT 1) WHERE 1 = 1 AND NumContratto = ? "));
    // A key list " A , B" is trimmed and split at commas, giving one equality per column; with no
    // condition the statement ends at "WHERE 1 = 1 ".
    const QString senzaCondizioni = TKVTDatabase::AggiornaDaSuccessivo(
        QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral(" A , B"), QString());
    EXPECT_TRUE(senzaCondizioni.endsWith(QStringLiteral("WHERE 1 = 1 ")));
    EXPECT_TRUE(senzaCondizioni.contains(QStringLiteral("AND T_temp.A = T.A AND T_temp.B = T.B ")));
    // A table name holding ";" is refused, and so is a condition with a quoted literal instead of
    // a "?".
    EXPECT_THROW(TKVTDatabase::AggiornaDaSuccessivo(QStringLiteral("T; DROP"), QStringLiteral("C"), QStringLiteral("D"),
                                                    QString(), QString()),
                 EKVTDatabase);
    EXPECT_THROW(TKVTDatabase::AggiornaDaSuccessivo(QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("D"),
                                                    QString(), QStringLiteral("K = 'x'")),
                 EKVTDatabase);
}

// The connection-settings loop with the scripted dialog.
class ConnectionLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Puts the executable path in the temporary folder, where Ini() names the settings file
        // gruv.ini.
        ImpostaPercorsoEseguibile(dir.filePath(QStringLiteral("gruv")));
        KVTImpostaInterazione(&interazione);
        TestoSQLVero.clear();
        TestoSQLFalso.clear();
        // A failed connection sets TagApplicazione, so each test starts from 0.
        TagApplicazione = 0;
    }
    void TearDown() override
    {
        // Detaches the scripted interaction before it is destroyed with the fixture, then closes
        // the connections left open.
        KVTImpostaInterazione(nullptr);
        KVTChiudiConnessioni();
        ImpostaPercorsoEseguibile(QString());
    }
    QString Ini() const { return dir.filePath(QStringLiteral("gruv.ini")); }
    /// The database file lives in the folder named by IPSql, so the dialog can repair it.
    void IniConServer(const QString& server)
    {
        // #IPSQL# and #DBNAME# are filled from the stored server and the name KVT_GRUV, so the
        // server field picks the folder of the SQLite file.
        KVTScriviIniTest(Ini(), QStringLiteral("driver=QSQLITE;database=#IPSQL#/#DBNAME#.sqlite"),
                         QStringLiteral("KVT_GRUV"), server);
    }

    QTemporaryDir dir;
    TKVTInterazioneScriptata interazione;
};

TEST_F(ConnectionLoopTest, SuccessfulTestWithTheStoredSettings)
{
    IniConServer(dir.path());
    TKVTInterazioneScriptata::Dialogo annulla;
    annulla.Esito = KVT_MR_ANNULLA;
    interazione.Dialoghi = {annulla};
    // true opens the dialog even though the stored settings work. Annulla then tests the stored
    // settings, which connect, giving 1.
    EXPECT_EQ(TKVTDatabase::ParametriConnessione(true), 1);
    ASSERT_EQ(interazione.DialoghiMostrati.size(), 1);
    EXPECT_TRUE(interazione.DialoghiMostrati[0].Connesso);
    EXPECT_EQ(interazione.DialoghiMostrati[0].Server, dir.path());
    EXPECT_EQ(interazione.CauseProgresso, QStringList{QStringLiteral("Test di connessione al database")});
    EXPECT_EQ(interazione.RigheProgresso, (QStringList{QStringLiteral("Connessione al database in corso"),
                                                        QStringLiteral("Connessione al database avvenuta con successo")}));
    EXPECT_EQ(interazione.PassiProgresso, (QStringList{QStringLiteral("CONNECTION"), QStringLiteral("CONNECT")}));
    // A successful test waits 0 ms; the failed one below waits 1500.
    EXPECT_EQ(interazione.PausaTotale, 0);
}

TEST_F(ConnectionLoopTest, FailedTestEndsTheLoopWithFalse)
{
    IniConServer(QStringLiteral("/no/such/dir"));
    // The dialog opens once and the loop ends with false.
    EXPECT_FALSE(TKVTDatabase::VerificaConnessione(false));
    EXPECT_EQ(interazione.DialoghiMostrati.size(), 1);
    EXPECT_EQ(interazione.RigheProgresso.last(), QStringLiteral("Connessione al database non riuscita"));
    EXPECT_EQ(interazione.PassiProgresso.last(), QStringLiteral("DISCONNECT"));
    EXPECT_EQ(interazione.PausaTotale, 1500);
    EXPECT_TRUE(interazione.Messaggi.isEmpty());
}

TEST_F(ConnectionLoopTest, SettingsTypedInTheDialogAreStoredAndRepairTheConnection)
{
    IniConServer(QStringLiteral("/no/such/dir"));
    TKVTInterazioneScriptata::Dialogo d;
    d.Esito = KVT_MR_OK;
    d.Server = dir.path();
    // A password with ";" must be stored exactly as typed and never appear in progress lines or
    // messages, checked below.
    d.Password = QStringLiteral("p;w");
    d.Versione = QStringLiteral("2000");
    interazione.Dialoghi = {d};
    EXPECT_TRUE(TKVTDatabase::VerificaConnessione(false));
    EXPECT_EQ(LeggiIni(Ini(), QStringLiteral("DATABASE"), QStringLiteral("IPSql")), dir.path());
    EXPECT_EQ(LeggiIni(Ini(), QStringLiteral("DATABASE"), QStringLiteral("Password")), QStringLiteral("p;w"));
    EXPECT_EQ(LeggiIni(Ini(), QStringLiteral("DATABASE"), QStringLiteral("SQLVersion")), QStringLiteral("2000"));
    // Choosing version "2000" stores BoolStrTrue "1" and makes BoolStr give 1 and 0; "2003-UP"
    // below empties both texts again.
    EXPECT_EQ(LeggiIni(Ini(), QStringLiteral("DATABASE"), QStringLiteral("BoolStrTrue")), QStringLiteral("1"));
    EXPECT_EQ(TKVTDatabase::BoolStr(true), QStringLiteral("1"));
    EXPECT_EQ(TKVTDatabase::BoolStr(false), QStringLiteral("0"));
    for (const QString& riga : interazione.RigheProgresso + interazione.Messaggi)
        EXPECT_FALSE(riga.contains(QStringLiteral("p;w")));

    // Choosing the later version empties both texts again.
    d.Versione = QStringLiteral("2003-UP");
    interazione.Dialoghi = {d};
    EXPECT_TRUE(TKVTDatabase::VerificaConnessione(true));
    EXPECT_EQ(TKVTDatabase::BoolStr(true), QStringLiteral("true"));
    EXPECT_EQ(LeggiIni(Ini(), QStringLiteral("DATABASE"), QStringLiteral("BoolStrFalse")), QString());
}

// The window stays open while the values typed fail, showing each cause without the password.
TEST_F(ConnectionLoopTest, FailedTestInTheDialogShowsItsCauseUntilCorrected)
{
    IniConServer(QStringLiteral("/no/such/dir"));
    TKVTInterazioneScriptata::Dialogo sbagliato;
    sbagliato.Esito = KVT_MR_OK;
    sbagliato.Server = QStringLiteral("/ancora/sbagliata");
    sbagliato.Password = QStringLiteral("Segreta99");
    TKVTInterazioneScriptata::Dialogo giusto = sbagliato;
    giusto.Server = dir.path();
    interazione.Dialoghi = {sbagliato, giusto};
    EXPECT_EQ(TKVTDatabase::ParametriConnessione(false), 1);
    // The first values fail and their cause is shown inside the open window; the corrected values
    // are tried there without closing it. One cause is recorded because only the first values
    // failed.
    EXPECT_EQ(interazione.DialoghiMostrati.size(), 1); // one window, never closed in between
    ASSERT_EQ(interazione.ErroriConnessione.size(), 1);
    EXPECT_FALSE(interazione.ErroriConnessione[0].isEmpty());
    EXPECT_FALSE(interazione.ErroriConnessione[0].contains(QStringLiteral("Segreta99")));
    EXPECT_EQ(LeggiIni(Ini(), QStringLiteral("DATABASE"), QStringLiteral("IPSql")), dir.path());
    // The settings file keeps its keys and its template.
    EXPECT_EQ(LeggiIni(Ini(), QStringLiteral("DATABASE"), QStringLiteral("ConnectionString_AutSqlServer")),
              QStringLiteral("driver=QSQLITE;database=#IPSQL#/#DBNAME#.sqlite"));
    // Keys written before the dialog ran stay untouched.
    EXPECT_EQ(LeggiIni(Ini(), QStringLiteral("DATABASE"), QStringLiteral("ModoAut")), QStringLiteral("SQLSERVER"));
}

// Values that fail are never written: "Annulla" after a failed test leaves the settings file
// exactly as the window found it, and the stored settings are then tested. The cause is told
// in Italian, the driver's text after it.
TEST_F(ConnectionLoopTest, CancelAfterAFailedTestLeavesTheSettingsAsFound)
{
    IniConServer(dir.path());
    QFile ini(Ini());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray prima = ini.readAll();
    ini.close();
    TKVTInterazioneScriptata::Dialogo sbagliato;
    sbagliato.Esito = KVT_MR_OK;
    sbagliato.Server = QStringLiteral("/cartella/inesistente");
    sbagliato.NomeDB = QStringLiteral("ALTRO");
    // Once the scripted answers run out, the window is cancelled.
    interazione.Dialoghi = {sbagliato}; // then Annulla
    EXPECT_EQ(TKVTDatabase::ParametriConnessione(true), 1);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The settings file is compared byte for byte with its content before the dialog.
    EXPECT_EQ(ini.readAll(), prima);
    ASSERT_EQ(interazione.ErroriConnessione.size(), 1);
    EXPECT_TRUE(interazione.ErroriConnessione[0].startsWith(
        QStringLiteral("Il file del database non può essere aperto: controllare che la cartella esista")))
        << interazione.ErroriConnessione[0].toStdString();
    EXPECT_TRUE(interazione.ErroriConnessione[0].contains(QStringLiteral("\n\nDettaglio: ")));
    // Annulla then tests the stored settings, which connect.
    EXPECT_EQ(interazione.RigheProgresso.last(), QStringLiteral("Connessione al database avvenuta con successo"));
}

TEST_F(ConnectionLoopTest, CancelStillTestsTheStoredSettings)
{
    IniConServer(QStringLiteral("/no/such/dir"));
    TKVTInterazioneScriptata::Dialogo d;
    d.Esito = KVT_MR_ANNULLA;
    d.Server = dir.path();
    interazione.Dialoghi = {d};
    // The values typed are not saved on Annulla, the stored settings still fail, and the result is
    // -1.
    EXPECT_EQ(TKVTDatabase::ParametriConnessione(false), -1);
    EXPECT_EQ(LeggiIni(Ini(), QStringLiteral("DATABASE"), QStringLiteral("IPSql")), QStringLiteral("/no/such/dir"));
}

// The stored password never reaches the window, whoever opens it; a field left empty keeps it,
// one typed over replaces it.
TEST_F(ConnectionLoopTest, TheStoredPasswordIsNeverShownAndAnEmptyFieldKeepsIt)
{
    KVTScriviIniTest(Ini(), QStringLiteral("driver=QSQLITE;database=#IPSQL#/#DBNAME#.sqlite"), QStringLiteral("KVT_GRUV"),
                     QStringLiteral("/no/such/dir"), QStringLiteral("gruv"), QStringLiteral("Segreta99"));
    // Nobody logged in (-1) and the administrator (0) both get the window, and its password field
    // starts empty each time. The first gets a working folder, the second a broken one with the
    // window forced open.
    for (const int livello : {-1, 0})
    {
        SCOPED_TRACE(livello);
        UtenteCorrente = InizializzaUtente();
        UtenteCorrente.Livello = livello;
        interazione.DialoghiMostrati.clear();
        TKVTInterazioneScriptata::Dialogo d;
        d.Esito = KVT_MR_OK;
        d.Server = livello == -1 ? dir.path() : QStringLiteral("/no/such/dir");
        interazione.Dialoghi = {d};
        TKVTDatabase::ParametriConnessione(livello == 0);
        ASSERT_EQ(interazione.DialoghiMostrati.size(), 1);
        EXPECT_EQ(interazione.DialoghiMostrati[0].Password, QString());
        // The field was left empty, so the stored password stays.
        EXPECT_EQ(LeggiIni(Ini(), QStringLiteral("DATABASE"), QStringLiteral("Password")), QStringLiteral("Segreta99"));
    }
    TKVTInterazioneScriptata::Dialogo nuova;
    nuova.Esito = KVT_MR_OK;
    nuova.Password = QStringLiteral("Nuova2026");
    interazione.Dialoghi = {nuova};
    EXPECT_EQ(TKVTDatabase::ParametriConnessione(true), 1);
    EXPECT_EQ(LeggiIni(Ini(), QStringLiteral("DATABASE"), QStringLiteral("Password")), QStringLiteral("Nuova2026"));
    // Resets the user so the following tests do not inherit this one's level.
    UtenteCorrente = InizializzaUtente();
}

// The stored password goes only to the server, port, database and user it was stored for. With any
// of them changed, a password field left empty sends nothing anywhere: the window's test says the
// password must be typed, and "Annulla" leaves the settings as they were. Typed, the password goes
// where the values say. Two stand-in servers record whatever reaches them; the stored settings name
// the first, which also gets the program's own test of them once the window closes.
TEST_F(ConnectionLoopTest, TheStoredPasswordGoesOnlyToTheServerItWasStoredFor)
{
    KVTServerFinto studio;
    KVTServerFinto altro;
    ASSERT_GT(studio.Porta(), 0);
    ASSERT_GT(altro.Porta(), 0);
    const QString porta = QString::number(studio.Porta());
    const QString portaAltro = QString::number(altro.Porta());
    using Dialogo = TKVTInterazioneScriptata::Dialogo;
    using Accesso = KVTServerFinto::Accesso;
    // An access is compared on user, database, password, and whether a password was sent.
    const Accesso salvato{QStringLiteral("gruv"), QStringLiteral("studio"), QStringLiteral("Segreta99"), true};
    struct Caso
    {
        const char* caso;
        std::function<void(Dialogo&)> digita;
        QList<Accesso> aStudio; // what reaches each stand-in, the program's own test of the stored
        QList<Accesso> adAltro; // settings last
        bool daScrivere;        // the window says the password must be typed
    };
    const Caso casi[] = {
        {"the values it was stored for", [](Dialogo&) {}, {salvato, salvato}, {}, false},
        {"the server's name", [](Dialogo& d) { d.Server = QStringLiteral("localhost"); }, {salvato}, {}, true},
        {"the port", [&](Dialogo& d) { d.Porta = portaAltro; }, {salvato}, {}, true},
        {"the database", [](Dialogo& d) { d.NomeDB = QStringLiteral("archivio"); }, {salvato}, {}, true},
        {"the user", [](Dialogo& d) { d.Utente = QStringLiteral("ospite"); }, {salvato}, {}, true},
        {"another port with the password typed",
         [&](Dialogo& d)
         {
             d.Porta = portaAltro;
             d.Password = QStringLiteral("Digitata1");
         },
         {salvato},
         {{QStringLiteral("gruv"), QStringLiteral("studio"), QStringLiteral("Digitata1"), true}},
         false},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.caso);
        KVTScriviIniTest(Ini(),
                         QStringLiteral("driver=QPSQL;host=#IPSQL#;port=") + porta +
                             QStringLiteral(";database=#DBNAME#;user=#USER#;password=#PASSWORD#"),
                         QStringLiteral("studio"), QStringLiteral("127.0.0.1"), QStringLiteral("gruv"),
                         QStringLiteral("Segreta99"));
        QFile ini(Ini());
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QByteArray prima = ini.readAll();
        ini.close();
        studio.Azzera();
        altro.Azzera();
        interazione.ErroriConnessione.clear();
        Dialogo d;
        d.Esito = KVT_MR_OK;
        c.digita(d);
        interazione.Dialoghi = {d}; // then Annulla
        // The scripted Annulla follows, and the stored settings' own test is refused by studio, so
        // every case ends with -1.
        EXPECT_EQ(TKVTDatabase::ParametriConnessione(false), -1);
        // Compares in order, by the four fields named above.
        const auto stesso = [](const QList<Accesso>& avuti, const QList<Accesso>& attesi)
        {
            if (avuti.size() != attesi.size())
                return false;
            for (qsizetype i = 0; i < avuti.size(); ++i)
                if (avuti[i].Utente != attesi[i].Utente || avuti[i].Database != attesi[i].Database ||
                    avuti[i].Password != attesi[i].Password || avuti[i].ConPassword != attesi[i].ConPassword)
                    return false;
            return true;
        };
        EXPECT_TRUE(stesso(studio.Accessi(), c.aStudio)) << studio.Accessi().size() << " accessi allo studio";
        EXPECT_TRUE(stesso(altro.Accessi(), c.adAltro)) << altro.Accessi().size() << " accessi all'altro server";
        if (c.adAltro.isEmpty())
        {
            // When nothing should reach altro, its raw received bytes must not hold the stored
            // password either.
            EXPECT_FALSE(altro.Ricevuto().contains("Segreta99"));
        }
        ASSERT_EQ(interazione.ErroriConnessione.size(), 1);
        const QString causa = interazione.ErroriConnessione[0];
        // The "must be typed" cause appears exactly when one of the four values changed and no
        // password was typed; otherwise the cause is the server's refusal.
        EXPECT_EQ(causa.startsWith(QStringLiteral("Server, porta, database o utente sono diversi da quelli per cui è "
                                                  "stata salvata la password")),
                  c.daScrivere)
            << causa.toStdString();
        if (!c.daScrivere)
        {
            EXPECT_TRUE(causa.startsWith(QStringLiteral("Il server ha rifiutato il nome utente o la password")))
                << causa.toStdString();
        }
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        EXPECT_EQ(ini.readAll(), prima);
        ini.close();
    }
}

// A logged-in operator or viewer whose connection fails is not shown the connection window: it is
// told to ask an administrator, the stored settings are tried again unchanged, and the settings
// file stays as it was. Before anyone logs in (the start, a new installation) and for an
// administrator the window opens.
TEST_F(ConnectionLoopTest, OnlyAnAdministratorOrTheStartChangesTheConnection)
{
    struct Caso
    {
        int livello;
        bool finestra;
    };
    // A viewer (20) and an operator (10) get no window; an administrator (0) and nobody logged in
    // (-1) get it.
    const Caso casi[] = {{20, false}, {10, false}, {0, true}, {-1, true}};
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.livello);
        IniConServer(QStringLiteral("/no/such/dir"));
        QFile ini(Ini());
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QByteArray prima = ini.readAll();
        ini.close();
        UtenteCorrente = InizializzaUtente();
        UtenteCorrente.Utente = QStringLiteral("MARIO");
        UtenteCorrente.Livello = c.livello;
        interazione.DialoghiMostrati.clear();
        interazione.Messaggi.clear();
        TKVTInterazioneScriptata::Dialogo altroServer;
        altroServer.Esito = KVT_MR_OK;
        // The scripted answer names the working folder; it is used only where the window opens.
        altroServer.Server = dir.path();
        interazione.Dialoghi = {altroServer};
        const int esito = TKVTDatabase::ParametriConnessione(false);
        EXPECT_EQ(interazione.DialoghiMostrati.size(), c.finestra ? 1 : 0);
        if (c.finestra)
        {
            EXPECT_EQ(esito, 1);
            EXPECT_EQ(LeggiIni(Ini(), QStringLiteral("DATABASE"), QStringLiteral("IPSql")), dir.path());
            continue;
        }
        EXPECT_EQ(esito, -1);
        ASSERT_EQ(interazione.Messaggi.size(), 1);
        EXPECT_TRUE(interazione.Messaggi[0].startsWith(QStringLiteral("Connessione al database non riuscita.")));
        EXPECT_TRUE(interazione.Messaggi[0].contains(QStringLiteral("rivolgersi all'amministratore di sistema")));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        EXPECT_EQ(ini.readAll(), prima);
        ini.close();
        EXPECT_EQ(interazione.RigheProgresso.last(), QStringLiteral("Connessione al database non riuscita"));
    }
    // The stored settings working again, the viewer's retry connects.
    UtenteCorrente.Livello = 20;
    IniConServer(dir.path());
    EXPECT_TRUE(TKVTDatabase::VerificaConnessione(false));
    UtenteCorrente = InizializzaUtente();
}

// The database name shown is the one in use; the program's own SQLite file is KVT_GRUV when the
// settings do not name it, a server's database is never proposed (its names are case-sensitive).
TEST_F(ConnectionLoopTest, AServersDatabaseNameIsNotProposed)
{
    struct Caso
    {
        const char* caso;
        const char* modello;
        const char* nome; // nullptr: no DDBName key
        const char* mostrato;
    };
    const Caso casi[] = {
        {"SQLite, no name", "driver=QSQLITE;database=#DBNAME#.sqlite", nullptr, "KVT_GRUV"},
        {"SQLite, named", "driver=QSQLITE;database=#DBNAME#.sqlite", "Studio", "Studio"},
        {"server, no name", "driver=QPSQL;host=#IPSQL#;port=1;database=#DBNAME#;user=#USER#;password=#PASSWORD#",
         nullptr, ""},
        {"server, named", "driver=QPSQL;host=#IPSQL#;port=1;database=#DBNAME#;user=#USER#;password=#PASSWORD#",
         "kvt_gruv", "kvt_gruv"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.caso);
        // An empty name is written, and the key is then removed for the cases without a name.
        KVTScriviIniTest(Ini(), QString::fromLatin1(c.modello), QString::fromLatin1(c.nome ? c.nome : ""));
        if (!c.nome)
        {
            // The key removed altogether.
            QFile f(Ini());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QByteArray testo = f.readAll();
            f.close();
            // Both line endings are tried, so the key goes whichever one the file was written
            // with.
            testo.replace("DDBName=\n", "");
            testo.replace("DDBName=\r\n", "");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(testo);
            f.close();
        }
        interazione.DialoghiMostrati.clear();
        // A default Dialogo is Annulla, so only what the window first showed is checked.
        interazione.Dialoghi = {TKVTInterazioneScriptata::Dialogo{}}; // Annulla
        TKVTDatabase::ParametriConnessione(false);
        ASSERT_EQ(interazione.DialoghiMostrati.size(), 1);
        EXPECT_EQ(interazione.DialoghiMostrati[0].NomeDB, QString::fromLatin1(c.mostrato));
    }
}

TEST_F(ConnectionLoopTest, WithoutSettingsFileTheLoopEndsAndSaysWhy)
{
    // With no settings file the result is 0, no window opens, one message names the missing path,
    // and the file is not created.
    EXPECT_EQ(TKVTDatabase::ParametriConnessione(false), 0);
    EXPECT_FALSE(TKVTDatabase::VerificaConnessione(false));
    EXPECT_TRUE(interazione.DialoghiMostrati.isEmpty());
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_TRUE(interazione.Messaggi[0].contains(Ini()));
    EXPECT_FALSE(QFile::exists(Ini()));
}
