#include "u_KVTLettoreAccess.h"

#include "u_KVTDatabase.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <QTime>
#include <QtEndian>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <mdbtools.h>
#include <vector>

namespace
{
std::atomic<int> g_copie = 0;

/// An identifier of the copy between double quotes: Access names may hold blanks and symbols.
QString Identificatore(const QString& nome)
{
    QString testo = nome;
    testo.replace(u'"', QStringLiteral("\"\""));
    return u'"' + testo + u'"';
}

template <typename T> T Leggi(const QByteArray& grezzo)
{
    T valore{};
    std::memcpy(&valore, grezzo.constData(), sizeof(T));
    return valore;
}

/// A double from text with a decimal point.
bool NumeroDaTesto(const QByteArray& testo, double& valore)
{
    QByteArray t = testo.trimmed();
    t.replace(',', '.');
    if (t.startsWith('+'))
        t.remove(0, 1);
    const char* fine = t.constData() + t.size();
    const auto r = std::from_chars(t.constData(), fine, valore);
    return !t.isEmpty() && r.ec == std::errc() && r.ptr == fine;
}

QString NomeVersione(guint32 versione)
{
    switch (versione)
    {
    case MDB_VER_JET3:
        return QStringLiteral("JET3");
    case MDB_VER_JET4:
        return QStringLiteral("JET4");
    default:
        return QStringLiteral("ACE");
    }
}

/// The tables of the file and the handle, freed together.
struct SKVTFileMdb
{
    MdbHandle* mdb = nullptr;
    ~SKVTFileMdb()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

struct SKVTTabellaMdb
{
    MdbTableDef* tabella = nullptr;
    ~SKVTTabellaMdb()
    {
        if (tabella)
            mdb_free_tabledef(tabella);
    }
};
} // namespace

// ---------------------------------------------------------------------------------------------
// The copy

TKVTCopiaAccess::TKVTCopiaAccess() : m_connessione(QStringLiteral("kvt_copia_access_%1").arg(++g_copie))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connessione);
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open())
        throw EKVTDatabase(QStringLiteral("Impossibile creare la copia del database: ") + db.lastError().text());
}

TKVTCopiaAccess::~TKVTCopiaAccess()
{
    m_inserimenti.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connessione, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connessione);
}

QSqlDatabase TKVTCopiaAccess::Database() const
{
    return QSqlDatabase::database(m_connessione, false);
}

QString TKVTCopiaAccess::TipoSQLite(int tipoJet)
{
    switch (static_cast<TKVTTipoJet>(tipoJet))
    {
    case TKVTTipoJet::Testo:
    case TKVTTipoJet::Memo:
        return QStringLiteral("TEXT COLLATE NOCASE");
    case TKVTTipoJet::Booleano:
    case TKVTTipoJet::Byte:
    case TKVTTipoJet::Intero:
    case TKVTTipoJet::Lungo:
        return QStringLiteral("INTEGER");
    case TKVTTipoJet::Valuta:
    case TKVTTipoJet::Singolo:
    case TKVTTipoJet::Doppio:
    case TKVTTipoJet::Numerico:
        return QStringLiteral("REAL");
    case TKVTTipoJet::DataOra:
        return QStringLiteral("TEXT");
    default:
        return QString();
    }
}

bool TKVTCopiaAccess::TipoIntero(int tipoJet)
{
    return TipoSQLite(tipoJet) == QLatin1String("INTEGER");
}

void TKVTCopiaAccess::CreaTabella(const QString& tabella, const QList<SKVTColonnaAccess>& colonne)
{
    QStringList definizioni;
    for (const SKVTColonnaAccess& c : colonne)
        definizioni.append((Identificatore(c.Nome) + u' ' + TipoSQLite(c.Tipo)).trimmed());
    QSqlQuery q(Database());
    if (!q.exec(QStringLiteral("CREATE TABLE ") + Identificatore(tabella) + QStringLiteral(" (") +
                definizioni.join(QStringLiteral(", ")) + u')'))
        throw EKVTDatabase(QStringLiteral("Impossibile copiare la tabella ") + tabella + QStringLiteral(": ") +
                           q.lastError().text());
    m_tabelle.append(tabella);
    m_colonne.insert(tabella.toUpper(), colonne);
}

QSqlQuery& TKVTCopiaAccess::Inserimento(const QString& tabella, int colonne)
{
    std::unique_ptr<QSqlQuery>& q = m_inserimenti[tabella.toUpper()];
    if (!q)
    {
        q = std::make_unique<QSqlQuery>(Database());
        QStringList segni;
        for (int i = 0; i < colonne; ++i)
            segni.append(QStringLiteral("?"));
        if (!q->prepare(QStringLiteral("INSERT INTO ") + Identificatore(tabella) + QStringLiteral(" VALUES (") +
                        segni.join(u',') + u')'))
        {
            const QString errore = q->lastError().text();
            q.reset();
            throw EKVTDatabase(QStringLiteral("Impossibile copiare la tabella ") + tabella + QStringLiteral(": ") +
                               errore);
        }
    }
    return *q;
}

void TKVTCopiaAccess::Inserisci(const QString& tabella, const QVariantList& valori)
{
    QSqlQuery& q = Inserimento(tabella, static_cast<int>(valori.size()));
    for (qsizetype i = 0; i < valori.size(); ++i)
        q.bindValue(static_cast<int>(i), valori.at(i));
    if (!q.exec())
        throw EKVTDatabase(QStringLiteral("Impossibile copiare una riga della tabella ") + tabella +
                           QStringLiteral(": ") + q.lastError().text());
}

void TKVTCopiaAccess::Inizia()
{
    Database().transaction();
}

void TKVTCopiaAccess::Concludi()
{
    Database().commit();
}

bool TKVTCopiaAccess::TabellaEsiste(const QString& tabella) const
{
    return m_colonne.contains(tabella.toUpper());
}

QList<SKVTColonnaAccess> TKVTCopiaAccess::Colonne(const QString& tabella) const
{
    return m_colonne.value(tabella.toUpper());
}

int TKVTCopiaAccess::TipoColonna(const QString& tabella, const QString& colonna) const
{
    for (const SKVTColonnaAccess& c : Colonne(tabella))
        if (c.Nome.compare(colonna, Qt::CaseInsensitive) == 0)
            return c.Tipo;
    return 0;
}

int TKVTCopiaAccess::Righe(const QString& tabella) const
{
    QSqlQuery q(Database());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + Identificatore(tabella)) || !q.next())
        return 0;
    return q.value(0).toInt();
}

QVariant TKVTCopiaAccess::ValoreIntero(int tipoJet, const QByteArray& grezzo)
{
    switch (static_cast<TKVTTipoJet>(tipoJet))
    {
    case TKVTTipoJet::Byte:
        if (grezzo.size() >= 1)
            return qlonglong(Leggi<quint8>(grezzo));
        break;
    case TKVTTipoJet::Intero:
        if (grezzo.size() >= 2)
            return qlonglong(Leggi<qint16>(grezzo));
        break;
    case TKVTTipoJet::Lungo:
        if (grezzo.size() >= 4)
            return qlonglong(Leggi<qint32>(grezzo));
        break;
    default:
        break;
    }
    return QVariant();
}

QVariant TKVTCopiaAccess::ValoreValuta(const QByteArray& grezzo)
{
    if (grezzo.size() < 8)
        return QVariant();
    return static_cast<double>(Leggi<qint64>(grezzo)) / 10000.0;
}

QVariant TKVTCopiaAccess::ValoreSingolo(const QByteArray& grezzo)
{
    if (grezzo.size() < 4)
        return QVariant();
    const float valore = Leggi<float>(grezzo);
    if (!std::isfinite(valore))
        return QVariant();
    // The shortest text that reads back as the same float is the value the user typed.
    std::array<char, 64> testo{};
    const auto r = std::to_chars(testo.data(), testo.data() + testo.size(), valore);
    double doppio = 0;
    std::from_chars(testo.data(), r.ptr, doppio);
    return doppio;
}

QVariant TKVTCopiaAccess::ValoreDoppio(const QByteArray& grezzo)
{
    if (grezzo.size() < 8)
        return QVariant();
    const double valore = Leggi<double>(grezzo);
    return std::isfinite(valore) ? QVariant(valore) : QVariant();
}

QString TKVTCopiaAccess::TestoDataOra(double giorni)
{
    const double intero = std::trunc(giorni);
    qint64 secondi = std::llround(std::fabs(giorni - intero) * 86400.0);
    QDate data = QDate(1899, 12, 30).addDays(static_cast<qint64>(intero));
    if (secondi >= 86400)
    {
        data = data.addDays(1);
        secondi -= 86400;
    }
    return data.toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
           QTime(0, 0).addSecs(static_cast<int>(secondi)).toString(QStringLiteral("HH:mm:ss"));
}

QVariant TKVTCopiaAccess::ValoreDataOra(const QByteArray& grezzo)
{
    if (grezzo.size() < 8)
        return QVariant();
    const double giorni = Leggi<double>(grezzo);
    // Access keeps dates from year 100 to 9999.
    if (!std::isfinite(giorni) || std::fabs(giorni) > 3.0e6)
        return QVariant();
    return TestoDataOra(giorni);
}

QVariant TKVTCopiaAccess::ValoreNumerico(const QByteArray& testo)
{
    double valore = 0;
    return NumeroDaTesto(testo, valore) ? QVariant(valore) : QVariant();
}

// ---------------------------------------------------------------------------------------------
// The copy as a file

namespace
{
// The columns of the tables and the outcome of the reading travel with the rows in two tables
// whose names hold a period, which no Access table name may hold.
const QString kTabellaColonne = QStringLiteral("\"kvt.colonne\"");
const QString kTabellaEsito = QStringLiteral("\"kvt.esito\"");

void Esegui(QSqlQuery& q, const QString& sql = QString())
{
    if (sql.isEmpty() ? !q.exec() : !q.exec(sql))
        throw EKVTDatabase(QStringLiteral("Copia del database di origine non riuscita: ") + q.lastError().text());
}

void Prepara(QSqlQuery& q, const QString& sql)
{
    if (!q.prepare(sql))
        throw EKVTDatabase(QStringLiteral("Copia del database di origine non riuscita: ") + q.lastError().text());
}
} // namespace

void TKVTCopiaAccess::Salva(const QString& file, const SKVTEsitoLettura& esito)
{
    m_inserimenti.clear();
    QSqlQuery q(Database());
    Esegui(q, QStringLiteral("CREATE TABLE ") + kTabellaColonne + QStringLiteral(" (tabella TEXT, nome TEXT, tipo INTEGER)"));
    Esegui(q, QStringLiteral("CREATE TABLE ") + kTabellaEsito + QStringLiteral(" (chiave TEXT, valore TEXT)"));
    Inizia();
    Prepara(q, QStringLiteral("INSERT INTO ") + kTabellaColonne + QStringLiteral(" VALUES (?, ?, ?)"));
    for (const QString& tabella : m_tabelle)
        for (const SKVTColonnaAccess& c : Colonne(tabella))
        {
            q.bindValue(0, tabella);
            q.bindValue(1, c.Nome);
            q.bindValue(2, c.Tipo);
            Esegui(q);
        }
    Prepara(q, QStringLiteral("INSERT INTO ") + kTabellaEsito + QStringLiteral(" VALUES (?, ?)"));
    auto voce = [&q](const char* chiave, const QString& valore)
    {
        q.bindValue(0, QString::fromLatin1(chiave));
        q.bindValue(1, valore);
        Esegui(q);
    };
    voce("versione", esito.Versione);
    voce("catalogo_incompleto", esito.CatalogoIncompleto ? QStringLiteral("1") : QStringLiteral("0"));
    for (const QString& p : esito.Problemi)
        voce("problema", p);
    for (const QString& t : esito.TabelleIncomplete)
        voce("incompleta", t);
    Concludi();
    Prepara(q, QStringLiteral("VACUUM INTO ?"));
    q.bindValue(0, file);
    Esegui(q);
    Esegui(q, QStringLiteral("DROP TABLE ") + kTabellaColonne);
    Esegui(q, QStringLiteral("DROP TABLE ") + kTabellaEsito);
}

std::unique_ptr<TKVTCopiaAccess> TKVTCopiaAccess::Apri(const QString& file, SKVTEsitoLettura& esito)
{
    auto copia = std::make_unique<TKVTCopiaAccess>();
    QSqlQuery q(copia->Database());
    q.setForwardOnly(true);
    Prepara(q, QStringLiteral("ATTACH DATABASE ? AS origine"));
    q.bindValue(0, file);
    Esegui(q);
    esito = SKVTEsitoLettura();
    QList<QPair<QString, QList<SKVTColonnaAccess>>> tabelle;
    Esegui(q, QStringLiteral("SELECT tabella, nome, tipo FROM origine.") + kTabellaColonne + QStringLiteral(" ORDER BY rowid"));
    while (q.next())
    {
        const QString tabella = q.value(0).toString();
        if (tabelle.isEmpty() || tabelle.last().first != tabella)
            tabelle.append({tabella, {}});
        tabelle.last().second.append({q.value(1).toString(), q.value(2).toInt()});
    }
    Esegui(q, QStringLiteral("SELECT chiave, valore FROM origine.") + kTabellaEsito + QStringLiteral(" ORDER BY rowid"));
    while (q.next())
    {
        const QString chiave = q.value(0).toString();
        const QString valore = q.value(1).toString();
        if (chiave == QLatin1String("versione"))
            esito.Versione = valore;
        else if (chiave == QLatin1String("catalogo_incompleto"))
            esito.CatalogoIncompleto = valore == QLatin1String("1");
        else if (chiave == QLatin1String("problema"))
            esito.Problemi.append(valore);
        else if (chiave == QLatin1String("incompleta"))
            esito.TabelleIncomplete.append(valore);
    }
    for (const auto& [tabella, colonne] : tabelle)
    {
        copia->CreaTabella(tabella, colonne);
        Esegui(q, QStringLiteral("INSERT INTO main.") + Identificatore(tabella) + QStringLiteral(" SELECT * FROM origine.") +
                      Identificatore(tabella) + QStringLiteral(" ORDER BY rowid"));
    }
    q.finish();
    Esegui(q, QStringLiteral("DETACH DATABASE origine"));
    return copia;
}

// ---------------------------------------------------------------------------------------------
// The reader

namespace
{
constexpr int kPaginaDefinizione = 0x02;
constexpr int kPaginaMappa = 0x05;
/// The list of the file's objects, its tables among them, is the table defined at page 2.
constexpr unsigned long kPaginaOggetti = 2;

/// The pages of the file as they are on disk, read by the checks made before the library
/// follows a page number.
class TKVTPagine
{
  public:
    TKVTPagine(const QString& percorso, qint64 dimensionePagina) : m_file(percorso), m_dimensione(dimensionePagina)
    {
        if (m_dimensione > 0 && m_file.open(QIODevice::ReadOnly))
            m_numero = m_file.size() / m_dimensione;
    }
    /// The whole pages of the file.
    qint64 Numero() const { return m_numero; }
    bool Esiste(qint64 pagina) const { return pagina >= 0 && pagina < m_numero; }
    /// The bytes of a page of the file (empty outside it).
    QByteArray Leggi(qint64 pagina)
    {
        if (!Esiste(pagina) || !m_file.seek(pagina * m_dimensione))
            return QByteArray();
        const QByteArray b = m_file.read(m_dimensione);
        return b.size() == m_dimensione ? b : QByteArray();
    }

  private:
    QFile m_file;
    qint64 m_dimensione = 0;
    qint64 m_numero = 0;
};

quint32 Intero32(const void* dati, size_t dimensione, size_t posizione)
{
    if (posizione + 4 > dimensione)
        return 0;
    quint32 valore = 0;
    std::memcpy(&valore, static_cast<const char*>(dati) + posizione, 4);
    return qFromLittleEndian(valore);
}

/// The definition of a table before the library reads it: its first page and every page it goes
/// on to are definition pages of the file, none of them twice, and the row of its usage map is
/// on a page of the file. Empty when so, else what is wrong.
QString ControllaDefinizione(TKVTPagine& pagine, const MdbFormatConstants* formato, unsigned long primaPagina)
{
    QSet<qint64> viste;
    QByteArray prima;
    qint64 pagina = static_cast<qint64>(primaPagina);
    do
    {
        if (!pagine.Esiste(pagina))
            return QStringLiteral("la definizione indica la pagina %1, fuori dal file di ").arg(pagina) +
                   (pagine.Numero() == 1 ? QStringLiteral("una pagina")
                                         : QStringLiteral("%1 pagine").arg(pagine.Numero()));
        if (viste.contains(pagina))
            return QStringLiteral("le pagine della definizione si ripetono in cerchio (pagina %1)").arg(pagina);
        viste.insert(pagina);
        const QByteArray b = pagine.Leggi(pagina);
        if (b.isEmpty() || static_cast<quint8>(b.at(0)) != kPaginaDefinizione)
            return QStringLiteral("la pagina %1 non è una pagina di definizione").arg(pagina);
        if (prima.isEmpty())
            prima = b;
        pagina = Intero32(b.constData(), static_cast<size_t>(b.size()), 4);
    } while (pagina != 0);
    const qint64 mappa = Intero32(prima.constData(), static_cast<size_t>(prima.size()), formato->tab_usage_map_offset) >> 8;
    if (!pagine.Esiste(mappa))
        return QStringLiteral("la mappa delle pagine è indicata alla pagina %1, fuori dal file").arg(mappa);
    return QString();
}

/// A table definition as the library read it, before its columns and rows are read: a number of
/// columns a row can hold, and a usage map whose pages are in the file. Empty when so.
QString ControllaTabella(TKVTPagine& pagine, const MdbTableDef* tabella)
{
    if (tabella->num_cols < 1 || tabella->num_cols >= MDB_MAX_COLS)
        return QStringLiteral("numero di colonne impossibile (%1)").arg(tabella->num_cols);
    const unsigned char* mappa = tabella->usage_map;
    const size_t dimensione = tabella->map_sz;
    if (!mappa || dimensione < 1)
        return QStringLiteral("mappa delle pagine illeggibile");
    if (mappa[0] == 0 && dimensione < 5)
        return QStringLiteral("mappa delle pagine incompleta");
    if (mappa[0] == 1)
        for (size_t i = 1; i + 4 <= dimensione; i += 4)
        {
            const qint64 pagina = Intero32(mappa, dimensione, i);
            if (pagina == 0)
                continue;
            if (!pagine.Esiste(pagina))
                return QStringLiteral("la mappa delle pagine indica la pagina %1, fuori dal file").arg(pagina);
            const QByteArray b = pagine.Leggi(pagina);
            if (b.isEmpty() || static_cast<quint8>(b.at(0)) != kPaginaMappa)
                return QStringLiteral("la pagina %1 indicata dalla mappa delle pagine non è una mappa").arg(pagina);
        }
    return QString();
}

/// The columns as the library read them: all of them, each with a name of its own (the copy,
/// like Access, does not tell names apart by letter case). Empty when so.
QString ControllaColonne(const MdbTableDef* tabella)
{
    if (!tabella->columns || tabella->columns->len != tabella->num_cols)
        return QStringLiteral("colonne illeggibili");
    QSet<QString> nomi;
    for (unsigned int c = 0; c < tabella->num_cols; ++c)
    {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(tabella->columns, c));
        const QString nome = QString::fromUtf8(col->name);
        if (nome.trimmed().isEmpty())
            return QStringLiteral("una colonna senza nome");
        if (nomi.contains(nome.toCaseFolded()))
            return QStringLiteral("due colonne di nome \"%1\"").arg(nome);
        nomi.insert(nome.toCaseFolded());
    }
    return QString();
}

/// Reads every row of a table whose columns are read and hands its values to `riga`, converted
/// as the copy keeps them. Returns the rows read; `troppoLungo` when a text filled the whole
/// buffer (it may have been cut).
unsigned int LeggiRighe(MdbHandle* mdb, MdbTableDef* tabella, bool& troppoLungo,
                        const std::function<void(const QVariantList&)>& riga)
{
    // Only texts are bound (the library decodes them to UTF-8); every other value is read from
    // its raw bytes in the row.
    std::vector<std::unique_ptr<char[]>> buffer(tabella->num_cols);
    std::vector<int> lunghezze(tabella->num_cols, 0);
    std::vector<MdbField> campi(MDB_MAX_COLS);
    for (unsigned int c = 0; c < tabella->num_cols; ++c)
    {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(tabella->columns, c));
        if (col->col_type == MDB_TEXT || col->col_type == MDB_MEMO || col->col_type == MDB_NUMERIC)
        {
            buffer[c].reset(new char[TKVTLettoreAccess::KVT_DIMENSIONE_CAMPO]);
            buffer[c][0] = '\0';
            mdb_bind_column(tabella, static_cast<int>(c) + 1, buffer[c].get(), &lunghezze[c]);
        }
    }
    mdb_rewind_table(tabella);

    unsigned int lette = 0;
    troppoLungo = false;
    QVariantList valori;
    while (mdb_fetch_row(tabella))
    {
        // The row again, cracked as the library cracks it: it tells NULL from the empty text (both
        // bind as "") and gives the raw bytes of each value, and how many columns the row holds.
        int inizio = 0;
        size_t dimensione = 0;
        int colonneRiga = -1;
        if (mdb_find_row(mdb, static_cast<int>(tabella->cur_row) - 1, &inizio, &dimensione) == 0)
            colonneRiga = mdb_crack_row(tabella, inizio & 0x1fff, dimensione, campi.data());
        valori.clear();
        for (unsigned int c = 0; c < tabella->num_cols; ++c)
        {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(tabella->columns, c));
            const int tipo = col->col_type;
            const MdbField& campo = campi[c];
            // A column is in the row when the row holds as many columns as its position in the
            // row (the bit of its value in the row's null mask, as the library numbers it).
            const bool presente = colonneRiga >= 0 && col->col_num < colonneRiga;
            if (tipo == MDB_BOOL)
            {
                // A Yes/No value is its bit in the row's null mask.
                valori.append(qlonglong(presente && !campo.is_null ? 1 : 0));
                continue;
            }
            if (!presente || campo.is_null)
            {
                valori.append(QVariant());
                continue;
            }
            const QByteArray legato = buffer[c] ? QByteArray(buffer[c].get(), lunghezze[c]) : QByteArray();
            const QByteArray grezzo =
                campo.siz > 0 && campo.start >= 0 && campo.start + campo.siz <= MDB_PGSIZE
                    ? QByteArray(reinterpret_cast<const char*>(mdb->pg_buf) + campo.start, campo.siz)
                    : QByteArray();
            switch (static_cast<TKVTTipoJet>(tipo))
            {
            case TKVTTipoJet::Testo:
            case TKVTTipoJet::Memo:
                if (lunghezze[c] >= TKVTLettoreAccess::KVT_DIMENSIONE_CAMPO - 1)
                    troppoLungo = true;
                valori.append(QString::fromUtf8(legato));
                break;
            case TKVTTipoJet::Byte:
            case TKVTTipoJet::Intero:
            case TKVTTipoJet::Lungo:
                valori.append(TKVTCopiaAccess::ValoreIntero(tipo, grezzo));
                break;
            case TKVTTipoJet::Valuta:
                valori.append(TKVTCopiaAccess::ValoreValuta(grezzo));
                break;
            case TKVTTipoJet::Singolo:
                valori.append(TKVTCopiaAccess::ValoreSingolo(grezzo));
                break;
            case TKVTTipoJet::Doppio:
                valori.append(TKVTCopiaAccess::ValoreDoppio(grezzo));
                break;
            case TKVTTipoJet::DataOra:
                valori.append(TKVTCopiaAccess::ValoreDataOra(grezzo));
                break;
            case TKVTTipoJet::Numerico:
                valori.append(TKVTCopiaAccess::ValoreNumerico(legato));
                break;
            default:
                valori.append(QVariant());
                break;
            }
        }
        riga(valori);
        ++lette;
    }
    // The buffers go with this call: the caller fetches no more rows of the table.
    return lette;
}

/// A table of the file as the list of objects names it.
struct SKVTVoceTabella
{
    QString Nome;
    unsigned long Pagina = 0;
    qint64 Indicatori = 0;
};

/// The tables the file's list of objects names (`voci`), the list read here rather than by the
/// library: the library follows the properties of each object as they are written, and damaged
/// ones make it loop for ever. Empty when the list was read, else what makes it unreadable;
/// `incompleto` when it was read but not whole.
QString LeggiElenco(MdbHandle* mdb, TKVTPagine& pagine, const QString& percorso, QList<SKVTVoceTabella>& voci,
                    bool& incompleto)
{
    const QString guasto = ControllaDefinizione(pagine, mdb->fmt, kPaginaOggetti);
    if (!guasto.isEmpty())
        return guasto;
    MdbCatalogEntry elenco{};
    elenco.mdb = mdb;
    std::strcpy(elenco.object_name, "MSysObjects");
    elenco.object_type = MDB_TABLE;
    elenco.table_pg = kPaginaOggetti;
    SKVTTabellaMdb t;
    t.tabella = mdb_read_table(&elenco);
    QString difetto = t.tabella ? ControllaTabella(pagine, t.tabella) : QStringLiteral("definizione illeggibile");
    if (difetto.isEmpty() && !mdb_read_columns(t.tabella))
        difetto = QStringLiteral("colonne illeggibili");
    if (difetto.isEmpty())
        difetto = ControllaColonne(t.tabella);
    int id = -1, nome = -1, tipo = -1, indicatori = -1;
    if (difetto.isEmpty())
    {
        for (unsigned int c = 0; c < t.tabella->num_cols; ++c)
        {
            const QString n =
                QString::fromUtf8(static_cast<MdbColumn*>(g_ptr_array_index(t.tabella->columns, c))->name);
            const int i = static_cast<int>(c);
            if (n.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0)
                id = i;
            else if (n.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
                nome = i;
            else if (n.compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0)
                tipo = i;
            else if (n.compare(QLatin1String("Flags"), Qt::CaseInsensitive) == 0)
                indicatori = i;
        }
        if (id < 0 || nome < 0 || tipo < 0 || indicatori < 0)
            difetto = QStringLiteral("colonne mancanti");
    }
    if (!difetto.isEmpty())
        return difetto;
    bool troppoLungo = false;
    const unsigned int oggetti = LeggiRighe(mdb, t.tabella, troppoLungo,
                                            [&](const QVariantList& riga)
                                            {
                                                if (riga.at(tipo).toInt() != MDB_TABLE)
                                                    return;
                                                SKVTVoceTabella v;
                                                v.Nome = riga.at(nome).toString();
                                                v.Pagina = riga.at(id).toLongLong() & 0x00FFFFFF;
                                                v.Indicatori = riga.at(indicatori).toLongLong();
                                                voci.append(v);
                                            });
    // A file cut short loses rows, or whole tables when the list of the tables is cut too; the
    // library says so only on the error output. A whole file is made of whole pages, and its list
    // of objects reads as many rows as it counts.
    const qint64 pagina = mdb->fmt->pg_size;
    incompleto =
        pagina <= 0 || QFileInfo(percorso).size() % pagina != 0 || oggetti != t.tabella->num_rows || oggetti == 0;
    return QString();
}

/// Reads one table of the list into the copy: its definition checked before the library follows
/// it, its columns, its rows. Empty when the table was read whole, else what Problemi() says of it
/// after its name.
QString CaricaTabella(MdbHandle* mdb, TKVTPagine& pagine, const SKVTVoceTabella& v, TKVTCopiaAccess& copia)
{
    QString guasto = ControllaDefinizione(pagine, mdb->fmt, v.Pagina);
    MdbCatalogEntry voce{};
    voce.mdb = mdb;
    const QByteArray nomeUtf8 = v.Nome.toUtf8();
    std::strncpy(voce.object_name, nomeUtf8.constData(), MDB_MAX_OBJ_NAME);
    voce.object_type = MDB_TABLE;
    voce.table_pg = v.Pagina;
    voce.flags = static_cast<int>(v.Indicatori);
    SKVTTabellaMdb t;
    if (guasto.isEmpty())
    {
        t.tabella = mdb_read_table(&voce);
        guasto = t.tabella ? ControllaTabella(pagine, t.tabella) : QStringLiteral("definizione illeggibile");
    }
    if (guasto.isEmpty() && !mdb_read_columns(t.tabella))
        guasto = QStringLiteral("colonne illeggibili");
    if (guasto.isEmpty())
        guasto = ControllaColonne(t.tabella);
    QList<SKVTColonnaAccess> colonne;
    if (guasto.isEmpty())
    {
        for (unsigned int c = 0; c < t.tabella->num_cols; ++c)
        {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t.tabella->columns, c));
            colonne.append({QString::fromUtf8(col->name), col->col_type});
        }
        try
        {
            copia.CreaTabella(v.Nome, colonne);
        }
        catch (const EKVTDatabase& e)
        {
            guasto = e.Messaggio();
        }
    }
    if (!guasto.isEmpty())
        return QStringLiteral("struttura illeggibile (") + guasto + u')';

    MdbTableDef* tabella = t.tabella;
    bool troppoLungo = false;
    copia.Inizia();
    const unsigned int lette =
        LeggiRighe(mdb, tabella, troppoLungo, [&](const QVariantList& riga) { copia.Inserisci(v.Nome, riga); });
    copia.Concludi();
    if (lette != tabella->num_rows)
        return QStringLiteral("lette %1 righe di %2 (file danneggiato o incompleto)").arg(lette).arg(tabella->num_rows);
    if (troppoLungo)
        return QStringLiteral("testo più lungo di %1 byte, non letto per intero")
            .arg(TKVTLettoreAccess::KVT_DIMENSIONE_CAMPO - 1);
    return QString();
}
} // namespace

QString TKVTLettoreAccess::MessaggioIlleggibile(const QString& percorso, const QString& causa)
{
    return QStringLiteral("Il file ") + percorso + QStringLiteral(" è danneggiato o non è un database Access leggibile: ") +
           causa;
}

QString TKVTLettoreAccess::Errore() const
{
    return m_causa.isEmpty() ? QString() : MessaggioIlleggibile(m_percorso, m_causa);
}

void TKVTLettoreAccess::Problema(const QString& tabella, const QString& testo)
{
    m_problemi.append(QStringLiteral("Tabella ") + tabella + QStringLiteral(": ") + testo);
    m_incomplete.append(tabella);
}

bool TKVTLettoreAccess::Carica(const QString& percorso, TKVTCopiaAccess& copia)
{
    m_percorso = percorso;
    m_causa.clear();
    m_problemi.clear();
    m_incomplete.clear();
    m_versione.clear();
    m_catalogoIncompleto = false;

    if (!QFileInfo(percorso).isFile())
    {
        m_causa = QStringLiteral("il file non esiste");
        return false;
    }
    SKVTFileMdb file;
    const QByteArray nomeFile = QFile::encodeName(percorso);
    file.mdb = mdb_open(nomeFile.constData(), MDB_NOFLAGS);
    if (!file.mdb)
    {
        m_causa = QStringLiteral("il file non ha l'intestazione di un database Access");
        return false;
    }
    MdbHandle* mdb = file.mdb;
    m_versione = NomeVersione(mdb->f->jet_version);
    mdb_set_bind_size(mdb, KVT_DIMENSIONE_CAMPO);
    mdb_set_boolean_fmt_numbers(mdb);
    const qint64 pagina = mdb->fmt->pg_size;
    TKVTPagine pagine(percorso, pagina);

    QList<SKVTVoceTabella> voci;
    bool elencoIncompleto = false;
    const QString guasto = LeggiElenco(mdb, pagine, percorso, voci, elencoIncompleto);
    if (!guasto.isEmpty())
    {
        m_causa = QStringLiteral("l'elenco delle tabelle è illeggibile: ") + guasto;
        return false;
    }
    if (elencoIncompleto)
    {
        m_catalogoIncompleto = true;
        m_problemi.append(QStringLiteral("Il file è danneggiato o incompleto: l'elenco delle tabelle non è "
                                         "leggibile per intero"));
    }

    // The tables of the user (the system's carry a flag), each once.
    QList<SKVTVoceTabella> tabelle;
    QSet<QString> nomi;
    QSet<unsigned long> definizioni;
    for (const SKVTVoceTabella& v : voci)
    {
        if (v.Indicatori & 0x80000002)
            continue;
        if (v.Nome.trimmed().isEmpty())
        {
            m_catalogoIncompleto = true;
            m_problemi.append(QStringLiteral("Il file è danneggiato: l'elenco delle tabelle ha una tabella senza nome"));
            continue;
        }
        if (nomi.contains(v.Nome.toCaseFolded()) || definizioni.contains(v.Pagina))
        {
            // Two tables of the same name, or two names for one table: the list repeats itself.
            Problema(v.Nome, QStringLiteral("indicata due volte nell'elenco delle tabelle"));
            continue;
        }
        nomi.insert(v.Nome.toCaseFolded());
        definizioni.insert(v.Pagina);
        tabelle.append(v);
    }

    for (qsizetype i = 0; i < tabelle.size(); ++i)
    {
        const SKVTVoceTabella& v = tabelle.at(i);
        if (Avanzamento)
            Avanzamento(static_cast<int>(i), static_cast<int>(tabelle.size()), v.Nome);
        const QString problema = CaricaTabella(mdb, pagine, v, copia);
        if (!problema.isEmpty())
            Problema(v.Nome, problema);
    }
    return true;
}
