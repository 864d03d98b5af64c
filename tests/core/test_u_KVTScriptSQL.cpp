/*
 * These tests check how KVTDividiScriptSQL splits a script into statements. A semicolon ends a
 * statement only outside quotes, comments, $$ bodies and BEGIN…END trigger bodies. A line holding
 * only upper-case GO, spaces allowed, also separates statements. Pieces that hold only comments
 * are dropped. The semicolon, trailing blanks and CR LF line ends are not kept.
 */
#include "u_KVTScriptSQL.h"

#include <gtest/gtest.h>

namespace
{
struct Caso
{
    const char* nome;
    const char* testo;
    QStringList attese;
};
} // namespace

TEST(ScriptSplit, StatementsEndAtSemicolonsAndGoLinesOnly)
{
    const Caso casi[] = {
        {"semicolon", "CREATE TABLE a (x INT);\nINSERT INTO a VALUES (1);", {"CREATE TABLE a (x INT)", "INSERT INTO a VALUES (1)"}},
        {"quoted", "INSERT INTO a VALUES ('x;y', 'it''s; ok');", {"INSERT INTO a VALUES ('x;y', 'it''s; ok')"}},
        {"comments", "-- a; comment\nSELECT 1; /* b; c */ SELECT 2;", {"-- a; comment\nSELECT 1", "/* b; c */ SELECT 2"}},
        {"go lines", "A\nGO\n  B\n  GO  \nC", {"A", "B", "C"}},
        {"lower-case go is text", "A\ngo\nB", {"A\ngo\nB"}},
        {"go with more", "A\nGO;\nB", {"A\nGO", "B"}},
        {"only comments dropped", "-- nothing\n;\n/* x */;", {}},
        {"dollar body", "CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql;SELECT 2",
         {"CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql", "SELECT 2"}},
        {"trigger body", "CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE b SET x = 1; DELETE FROM c; END;\nSELECT 1;",
         {"CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE b SET x = 1; DELETE FROM c; END", "SELECT 1"}},
        {"crlf", "SELECT 1;\r\nGO\r\nSELECT 2", {"SELECT 1", "SELECT 2"}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        // Each case compares the whole list, so both the statements' count and their order are
        // checked.
        EXPECT_EQ(KVTDividiScriptSQL(QString::fromUtf8(c.testo)), c.attese);
    }
}
