#include "u_KVTLettoreAccess.h"

#include "u_KVTDatabase.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <mdbtools.h>
#include <vector>

namespace
{
int g_copie = 0;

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
// The reader

bool TKVTLettoreAccess::Carica(const QString& percorso, TKVTCopiaAccess& copia)
{
    m_errore.clear();
    m_problemi.clear();
    m_incomplete.clear();
    m_versione.clear();
    m_catalogoIncompleto = false;

    SKVTFileMdb file;
    const QByteArray nomeFile = QFile::encodeName(percorso);
    file.mdb = mdb_open(nomeFile.constData(), MDB_NOFLAGS);
    if (!file.mdb)
    {
        m_errore = QStringLiteral("Il file ") + percorso + QStringLiteral(" non è un database Access leggibile");
        return false;
    }
    MdbHandle* mdb = file.mdb;
    m_versione = NomeVersione(mdb->f->jet_version);
    mdb_set_bind_size(mdb, KVT_DIMENSIONE_CAMPO);
    mdb_set_boolean_fmt_numbers(mdb);
    if (!mdb_read_catalog(mdb, MDB_TABLE))
    {
        m_errore = QStringLiteral("Impossibile leggere l'elenco delle tabelle del file ") + percorso;
        return false;
    }
    // A file cut short loses rows, or whole tables when the list of the tables is cut too; the
    // library says so only on the error output. A whole file is made of whole pages, and its
    // list of objects (the system table at page 2) reads as many rows as it counts.
    const qint64 pagina = mdb->fmt->pg_size;
    const qint64 dimensione = QFileInfo(percorso).size();
    unsigned int oggetti = 0;
    unsigned int oggettiContati = 0;
    {
        MdbCatalogEntry elenco{};
        elenco.mdb = mdb;
        std::strcpy(elenco.object_name, "MSysObjects");
        elenco.object_type = MDB_TABLE;
        elenco.table_pg = 2;
        SKVTTabellaMdb t;
        t.tabella = mdb_read_table(&elenco);
        if (t.tabella && mdb_read_columns(t.tabella))
        {
            oggettiContati = t.tabella->num_rows;
            mdb_rewind_table(t.tabella);
            while (mdb_fetch_row(t.tabella))
                ++oggetti;
        }
    }
    if (pagina <= 0 || dimensione % pagina != 0 || oggetti != oggettiContati || oggetti == 0)
    {
        m_catalogoIncompleto = true;
        m_problemi.append(QStringLiteral("Il file è danneggiato o incompleto: l'elenco delle tabelle non è leggibile "
                                         "per intero"));
    }

    std::vector<std::unique_ptr<char[]>> buffer;
    std::vector<int> lunghezze;
    std::vector<MdbField> campi(MDB_MAX_COLS);
    for (unsigned int e = 0; e < mdb->num_catalog; ++e)
    {
        auto* voce = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, e));
        if (voce->object_type != MDB_TABLE || mdb_is_system_table(voce))
            continue;
        const QString nomeTabella = QString::fromUtf8(voce->object_name);
        SKVTTabellaMdb t;
        t.tabella = mdb_read_table(voce);
        if (!t.tabella || !mdb_read_columns(t.tabella))
        {
            m_problemi.append(QStringLiteral("Tabella ") + nomeTabella + QStringLiteral(": struttura illeggibile"));
            m_incomplete.append(nomeTabella);
            continue;
        }
        MdbTableDef* tabella = t.tabella;
        QList<SKVTColonnaAccess> colonne;
        for (unsigned int c = 0; c < tabella->num_cols; ++c)
        {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(tabella->columns, c));
            colonne.append({QString::fromUtf8(col->name), col->col_type});
        }
        copia.CreaTabella(nomeTabella, colonne);

        // Only texts are bound (the library decodes them to UTF-8); every other value is read
        // from its raw bytes in the row.
        buffer.clear();
        buffer.resize(tabella->num_cols);
        lunghezze.assign(tabella->num_cols, 0);
        for (unsigned int c = 0; c < tabella->num_cols; ++c)
        {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(tabella->columns, c));
            if (col->col_type == MDB_TEXT || col->col_type == MDB_MEMO || col->col_type == MDB_NUMERIC)
            {
                buffer[c].reset(new char[KVT_DIMENSIONE_CAMPO]);
                buffer[c][0] = '\0';
                mdb_bind_column(tabella, static_cast<int>(c) + 1, buffer[c].get(), &lunghezze[c]);
            }
        }
        mdb_rewind_table(tabella);

        unsigned int lette = 0;
        bool troppoLungo = false;
        copia.Inizia();
        while (mdb_fetch_row(tabella))
        {
            // The row again, cracked: it tells NULL from the empty text (both bind as "") and
            // gives the raw bytes of each value.
            int inizio = 0;
            size_t dimensione = 0;
            int colonneRiga = -1;
            if (mdb_find_row(mdb, static_cast<int>(tabella->cur_row) - 1, &inizio, &dimensione) == 0)
                colonneRiga = mdb_crack_row(tabella, inizio & 0x1fff, dimensione, campi.data());
            QVariantList valori;
            valori.reserve(static_cast<qsizetype>(tabella->num_cols));
            for (unsigned int c = 0; c < tabella->num_cols; ++c)
            {
                auto* col = static_cast<MdbColumn*>(g_ptr_array_index(tabella->columns, c));
                const int tipo = col->col_type;
                const MdbField& campo = campi[c];
                const bool presente = colonneRiga >= 0 && col->row_col_num < colonneRiga;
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
                    if (lunghezze[c] >= KVT_DIMENSIONE_CAMPO - 1)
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
            copia.Inserisci(nomeTabella, valori);
            ++lette;
        }
        copia.Concludi();
        if (lette != tabella->num_rows)
        {
            m_problemi.append(QStringLiteral("Tabella %1: lette %2 righe di %3 (file danneggiato o incompleto)")
                                  .arg(nomeTabella)
                                  .arg(lette)
                                  .arg(tabella->num_rows));
            m_incomplete.append(nomeTabella);
        }
        else if (troppoLungo)
        {
            m_problemi.append(QStringLiteral("Tabella %1: testo più lungo di %2 byte, non letto per intero")
                                  .arg(nomeTabella)
                                  .arg(KVT_DIMENSIONE_CAMPO - 1));
            m_incomplete.append(nomeTabella);
        }
    }
    return true;
}
