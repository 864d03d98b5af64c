#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// What differs between the two database servers the program runs on: the embedded SQLite
// file and a PostgreSQL server. Everything else is written once, in portable SQL.

enum class TKVTTipoDatabase
{
    SQLite,
    PostgreSQL,
};

class TKVTDialetto
{
public:
    explicit TKVTDialetto(TKVTTipoDatabase tipo = TKVTTipoDatabase::SQLite);

    /// The dialect of a Qt driver name ("QSQLITE", "QPSQL"); false in `ok` for any other.
    static TKVTDialetto DaDriver(const QString& driver, bool* ok = nullptr);

    TKVTTipoDatabase Tipo() const { return m_tipo; }
    QString NomeDriver() const;
    /// The infix of the scripts meant only for this backend: "sqlite" or "postgresql"
    /// (file names "*.sqlite.sql", "*.postgresql.sql").
    QString SuffissoScript() const;

    /// Replaces the tokens a schema script may hold so that one script serves both backends:
    /// #IDENTITY# (an identity primary key), #RESEED table column# (moves an identity past
    /// the highest ID after rows were inserted with explicit IDs), and #ANNO x#, #MESE x#,
    /// #GIORNO x# (the year, month or day of the date column x, optionally qualified by a table
    /// alias, as an integer).
    QString PreparaScript(const QString& testo) const;

    /// " LIMIT n", for the first n rows of an ordered SELECT.
    static QString Limite(int righe);

    /// The form in which a value is bound: dates as ISO dates, date-times as
    /// "yyyy-MM-dd HH:mm:ss" texts, booleans as 0/1; null dates stay typed nulls.
    QVariant Parametro(const QVariant& valore) const;

    /// A SELECT with two parameters (table, column) that returns a row when the column exists.
    QString SqlColonnaEsiste() const;
    /// A SELECT with one parameter (table or view) that returns a row when it exists.
    QString SqlTabellaEsiste() const;

    /// A statement that waits for the locks of a text and several integers (pairs of keys), in the
    /// order given, and holds them until the open transaction ends, so that two workstations doing
    /// the same work queue up; it waits at most the milliseconds given, and the rest of the
    /// transaction waits at most what the locks' wait left of them. Parameters: the text, the wait
    /// as text, the integers as one text of comma-separated numbers. Empty on SQLite, where a
    /// transaction takes the write lock of the whole database when it begins and so serialises
    /// writers already.
    QString SqlBlocchiTransazione() const;
    /// The same for the integers a query gives (`numeri`: a SELECT of one integer column, in the
    /// order the locks are taken), read and locked in one statement; each row gives the integer
    /// locked. Parameters: the text, the wait as text, then those of the query. Empty on SQLite.
    QString SqlBlocchiElenco(const QString& numeri) const;

    /// The statement that brings the planner's statistics of the tables up to date (the whole
    /// database when none is named), so that a server plans its statements on what the tables
    /// hold now; empty on SQLite, whose plans do not depend on them.
    QString SqlAggiornaStatistiche(const QStringList& tabelle = {}) const;
    /// A SELECT with `tabelle` parameters (table names in lower case) that returns the name of
    /// each of them that has grown to at least twice the rows of its last statistics, with at
    /// least 100 rows changed since; empty on SQLite. Rows rewritten in place (a month computed
    /// again) make no table grow.
    QString SqlTabelleCresciute(int tabelle) const;

    /// Escapes "\", "%" and "_" of user-typed text for "LIKE ? ESCAPE '\'".
    static QString EscapeLike(const QString& testo);

    /// A name as a search compares it, the same on both databases: in capitals, each accented
    /// letter of the Latin alphabets a person's name may hold written as its plain letter
    /// ("NICOLÒ", "Nicolò" → "NICOLO"; "ŞTEFĂNESCU" → "STEFANESCU") and without apostrophes, so
    /// that the accent written after the vowel and the elision count as nothing ("NICOLO'" →
    /// "NICOLO", "D'AMICO" → "DAMICO").
    static QString TestoSenzaAccenti(const QString& testo);
    /// The SQL expression that gives the text of `espressione` (a column) as TestoSenzaAccenti
    /// gives it, with the same letters; its value can be compared with LIKE to a pattern made
    /// from TestoSenzaAccenti of the text typed.
    static QString SqlSenzaAccenti(const QString& espressione);

  private:
    TKVTTipoDatabase m_tipo;
};
