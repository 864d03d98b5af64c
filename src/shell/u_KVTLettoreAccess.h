#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>

class QSqlQuery;

/// The column types of an Access (Jet 3 / Jet 4) table, numbered as the file stores them.
enum class TKVTTipoJet
{
    Booleano = 0x01,
    Byte = 0x02,
    Intero = 0x03,
    Lungo = 0x04,
    Valuta = 0x05,
    Singolo = 0x06,
    Doppio = 0x07,
    DataOra = 0x08,
    Binario = 0x09,
    Testo = 0x0a,
    OLE = 0x0b,
    Memo = 0x0c,
    IdReplica = 0x0f,
    Numerico = 0x10,
    Complesso = 0x12,
};

/// One column of an Access table: its name and its Jet type (a TKVTTipoJet value; an unknown
/// number is kept and loaded as NULL).
struct SKVTColonnaAccess
{
    QString Nome;
    int Tipo = 0;

    bool operator==(const SKVTColonnaAccess&) const = default;
};

/// What a reading of an Access file found besides the rows (see TKVTLettoreAccess); it travels
/// with the copy when the copy is written to a file.
struct SKVTEsitoLettura
{
    QString Versione;
    QStringList Problemi;
    QStringList TabelleIncomplete;
    bool CatalogoIncompleto = false;

    bool operator==(const SKVTEsitoLettura&) const = default;
};

/// The copy of an Access database in an in-memory SQLite database, where the import runs its
/// queries. Each table keeps its name and its columns, each declared by the kind of value it
/// holds:
///  * Text and Memo as TEXT COLLATE NOCASE (the Access "=" ignores letter case);
///  * Boolean, Byte, Integer and Long as INTEGER (a Boolean is 1 or 0);
///  * Currency, Single, Double and Numeric as REAL;
///  * Date/Time as TEXT "yyyy-MM-dd HH:mm:ss";
///  * OLE, Binary and Replication ID as columns without type that hold NULL (nothing of them
///    is read).
/// NULL stays NULL and an empty text stays empty. The rows keep the order in which the file
/// holds them (rowid).
///
/// The conversions of the raw values (Valore*) are those of the reader of .mdb files; tests
/// build copies with them too.
class TKVTCopiaAccess
{
  public:
    /// Opens a new, empty in-memory database of its own.
    TKVTCopiaAccess();
    ~TKVTCopiaAccess();
    TKVTCopiaAccess(const TKVTCopiaAccess&) = delete;
    TKVTCopiaAccess& operator=(const TKVTCopiaAccess&) = delete;

    /// The SQLite database of the copy (valid while the object lives).
    QSqlDatabase Database() const;

    /// Creates a table with its columns (names as Access gives them, any characters). Throws
    /// EKVTDatabase when SQLite refuses it (a second table of the same name, for instance).
    void CreaTabella(const QString& tabella, const QList<SKVTColonnaAccess>& colonne);
    /// Appends a row of values already converted (one per column, in column order; a null
    /// QVariant is NULL). Throws EKVTDatabase when SQLite refuses it.
    void Inserisci(const QString& tabella, const QVariantList& valori);
    /// Runs the inserts of a table in one transaction (much faster): Inizia, the rows, Concludi.
    void Inizia();
    void Concludi();

    /// The tables, in the order they were created.
    QStringList Tabelle() const { return m_tabelle; }
    /// True when the table exists (name compared without regard to letter case, as Access does).
    bool TabellaEsiste(const QString& tabella) const;
    /// The columns of a table (empty for an unknown table).
    QList<SKVTColonnaAccess> Colonne(const QString& tabella) const;
    /// The Jet type of a column; 0 when the table or the column does not exist.
    int TipoColonna(const QString& tabella, const QString& colonna) const;
    /// The number of rows of a table.
    int Righe(const QString& tabella) const;

    /// Writes the copy, with the columns of its tables and `esito`, into the SQLite file
    /// `file` (a new file, or an empty one). Throws EKVTDatabase when it cannot.
    void Salva(const QString& file, const SKVTEsitoLettura& esito);
    /// A new copy in memory of a file written by Salva, and its `esito`. Throws EKVTDatabase
    /// when the file cannot be read as one.
    static std::unique_ptr<TKVTCopiaAccess> Apri(const QString& file, SKVTEsitoLettura& esito);

    /// The declaration of a column of that Jet type in the copy ("TEXT COLLATE NOCASE",
    /// "INTEGER", "REAL", "TEXT", or the empty text for the columns that hold NULL).
    static QString TipoSQLite(int tipoJet);
    /// True for the Jet types loaded as INTEGER (whole numbers).
    static bool TipoIntero(int tipoJet);

    // Conversions of the raw values as the file stores them (little-endian) ------------------

    /// A Byte (unsigned), Integer (16 bits) or Long (32 bits), signed as Access shows it.
    static QVariant ValoreIntero(int tipoJet, const QByteArray& grezzo);
    /// A Currency: a 64-bit integer counting ten-thousandths.
    static QVariant ValoreValuta(const QByteArray& grezzo);
    /// A Single, widened to the double of its shortest decimal form (0.15 stays 0.15).
    static QVariant ValoreSingolo(const QByteArray& grezzo);
    /// A Double.
    static QVariant ValoreDoppio(const QByteArray& grezzo);
    /// A Date/Time: days since 30/12/1899 as a double, the fraction being the time of day also
    /// for dates before it; rounded to the second. The text "yyyy-MM-dd HH:mm:ss".
    static QVariant ValoreDataOra(const QByteArray& grezzo);
    /// The text of a date-time of the copy for a count of days (as ValoreDataOra).
    static QString TestoDataOra(double giorni);
    /// A Numeric from its text: a decimal point or comma, whatever the regional settings. NULL
    /// when the text is not a number.
    static QVariant ValoreNumerico(const QByteArray& testo);

  private:
    QSqlQuery& Inserimento(const QString& tabella, int colonne);

    QString m_connessione;
    QStringList m_tabelle;
    QHash<QString, QList<SKVTColonnaAccess>> m_colonne; // by table name in upper case
    std::map<QString, std::unique_ptr<QSqlQuery>> m_inserimenti;
};

/// Reads an Access database file (Jet 3 or Jet 4, .mdb) whole into a TKVTCopiaAccess: every
/// table of the user (system tables left out), every column with its Jet type, every row.
/// Texts arrive as Unicode; numbers are taken from their raw bytes, so the regional settings
/// (a decimal comma) change nothing. A column a row does not hold (a row written before the
/// column was added) reads NULL, a Yes/No column false.
///
/// The list of the tables is read here, not by the library, and each table is checked before
/// the library follows its page numbers: a page outside the file, a table definition whose pages
/// run in a circle, a usage map pointing outside the file, an impossible number of columns or
/// two columns of the same name make the table unreadable (named in Problemi()), since the
/// library would read at random there, loop or stop. A damaged file can still make the library
/// hang or fail: the program reads files in a process of its own (TKVTLetturaSeparata).
///
/// A table that cannot be read whole is reported, not hidden: a file cut short yields fewer
/// rows than its table counts, and a memo too long for the reader would be cut; the table is
/// then loaded with what could be read and named in Problemi(). So is a file whose list of
/// tables is cut short (whole tables would be missing), or whose size is not whole pages.
class TKVTLettoreAccess
{
  public:
    /// The longest text or memo value read whole, in bytes of UTF-8.
    static constexpr int KVT_DIMENSIONE_CAMPO = 1 << 20;

    /// Opens the file and loads every table into `copia`. False when the file cannot be read
    /// as an Access database (Errore() and Causa() say why); true otherwise, also when some
    /// table could not be read whole (see Problemi()).
    bool Carica(const QString& percorso, TKVTCopiaAccess& copia);

    /// Called before each table is read: its position (0 for the first), the number of tables
    /// and its name.
    std::function<void(int indice, int tabelle, const QString& tabella)> Avanzamento;

    /// "Il file … è danneggiato o non è un database Access leggibile: " and the cause; empty
    /// after a successful Carica.
    QString Errore() const;
    /// Why the file could not be read, in a few words (empty after a successful Carica).
    QString Causa() const { return m_causa; }
    /// One line per table not read whole ("Tabella AnaDip: lette 70 righe di 73"), in order.
    QStringList Problemi() const { return m_problemi; }
    /// The tables that could not be read whole.
    QStringList TabelleIncomplete() const { return m_incomplete; }
    /// True when the list of the file's tables itself could not be read whole (tables may be
    /// missing from the copy).
    bool CatalogoIncompleto() const { return m_catalogoIncompleto; }
    /// True when everything was read whole.
    bool Integro() const { return m_problemi.isEmpty(); }
    /// "JET3" or "JET4" (or the later Access versions) of the last file opened.
    QString Versione() const { return m_versione; }

    /// The message of a file that cannot be read: "Il file <percorso> è danneggiato o non è un
    /// database Access leggibile: <causa>".
    static QString MessaggioIlleggibile(const QString& percorso, const QString& causa);

  private:
    void Problema(const QString& tabella, const QString& testo);

    QString m_percorso;
    QString m_causa;
    QStringList m_problemi;
    QStringList m_incomplete;
    QString m_versione;
    bool m_catalogoIncompleto = false;
};
