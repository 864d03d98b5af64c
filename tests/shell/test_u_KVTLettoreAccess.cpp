#include "kvt_test_support.h"
#include "u_KVTLettoreAccess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <mdbtools.h>
#include <optional>

namespace
{
QString FileAccess(const QString& nome)
{
    return QDir(QStringLiteral(KVT_DATI_ACCESS)).filePath(nome);
}

/// The values of one row of a table of the copy (1 is the first row the file holds).
QVariantList Riga(const TKVTCopiaAccess& copia, const QString& tabella, int riga)
{
    QSqlQuery q(copia.Database());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"%1\" WHERE rowid = %2").arg(tabella).arg(riga)));
    QVariantList valori;
    if (!q.next())
        return valori;
    for (int i = 0; i < q.record().count(); ++i)
        valori.append(q.value(i));
    return valori;
}

QVariant Valore(const TKVTCopiaAccess& copia, const QString& tabella, const QString& colonna, int riga)
{
    QSqlQuery q(copia.Database());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE rowid = %3").arg(colonna, tabella).arg(riga)));
    return q.next() ? q.value(0) : QVariant(QStringLiteral("<nessuna riga>"));
}

QVariant N()
{
    return QVariant();
}

QVariant I(qlonglong n)
{
    return QVariant(n);
}

QVariant T(const char* testo)
{
    return QVariant(QString::fromUtf8(testo));
}

/// Compares the values as the copy holds them: type by type (an integer 1 is not a real 1.0,
/// NULL is not the empty text).
void ConfrontaRiga(const QVariantList& letta, const QVariantList& attesa)
{
    ASSERT_EQ(letta.size(), attesa.size());
    for (qsizetype i = 0; i < attesa.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(letta[i].isNull(), attesa[i].isNull());
        if (attesa[i].isNull())
            continue;
        EXPECT_EQ(letta[i].typeId(), attesa[i].typeId()) << letta[i].toString().toStdString();
        EXPECT_EQ(letta[i], attesa[i]);
    }
}

/// Italian regional settings for the C library while it lives, as the program runs under them
/// (the decimal comma). The locale is built into a folder of its own.
class KVTLocaleItaliano
{
  public:
    KVTLocaleItaliano()
    {
        const QString cartella = m_cartella.path();
        const int esito = QProcess::execute(QStringLiteral("localedef"),
                                            {QStringLiteral("-i"), QStringLiteral("it_IT"), QStringLiteral("-f"),
                                             QStringLiteral("UTF-8"), cartella + QStringLiteral("/it_IT.UTF-8")});
        m_precedente = qEnvironmentVariable("LOCPATH");
        qputenv("LOCPATH", cartella.toLocal8Bit());
        Attivo = esito == 0 && std::setlocale(LC_ALL, "it_IT.UTF-8") != nullptr;
    }
    ~KVTLocaleItaliano()
    {
        std::setlocale(LC_ALL, "C");
        if (m_precedente.isEmpty())
            qunsetenv("LOCPATH");
        else
            qputenv("LOCPATH", m_precedente.toLocal8Bit());
    }
    bool Attivo = false;

  private:
    QTemporaryDir m_cartella;
    QString m_precedente;
};

struct CasoFile
{
    const char* file;
    const char* versione;
    QStringList tabelle;
    QList<int> righe;
    const char* tabella; // the table whose columns and row are checked
    QList<int> tipi;
    int riga;
    QVariantList valori;
};

/// Every real file reads whole, with its tables, the Jet type of each column, every row, NULL
/// kept apart from the empty text, exact dates and numbers, and text in any script.
TEST(TKVTLettoreAccessTest, RealFilesReadWhole)
{
    const QList<CasoFile> casi = {
        {"users-jet4.mdb",
         "JET4",
         {QStringLiteral("Users")},
         {3},
         "Users",
         {4, 10, 10, 8, 1},
         3,
         {I(3), T("张三"), T("男"), T("1986-12-18 00:00:00"), I(1)}},
        {"jackcess/testV1997.mdb",
         "JET3",
         {QStringLiteral("Table1"), QStringLiteral("Table2"), QStringLiteral("Table3"), QStringLiteral("Table4")},
         {2, 0, 0, 0},
         "Table1",
         {10, 10, 2, 3, 4, 7, 8, 5, 1},
         2,
         {T("abcdefg"), T("hijklmnop"), I(2), I(222), I(333333333), 444.555, T("1974-09-21 00:00:00"), 3.5, I(1)}},
        {"jackcess/testV2000.mdb",
         "JET4",
         {QStringLiteral("Table1"), QStringLiteral("Table2"), QStringLiteral("Table3"), QStringLiteral("Table4")},
         {2, 0, 0, 0},
         "Table1",
         {10, 10, 2, 3, 4, 7, 8, 5, 1},
         2,
         {T("a"), T("b"), I(0), I(0), I(0), 0.0, T("1981-12-12 00:00:00"), 0.0, I(0)}},
        {"jackcess/testUnicodeCompV2003.mdb",
         "JET4",
         {QStringLiteral("Table")},
         {8},
         "Table",
         {4, 10},
         3,
         {I(3), T("Мир")}},
        {"jackcess/overflowTestV2000.mdb",
         "JET4",
         {QStringLiteral("Table1")},
         {7},
         "Table1",
         {10, 10, 10, 10, 10, 10, 10, 10, 10},
         4,
         {N(), T("row6col2"), T("row6col3"), N(), N(), N(), N(), N(), N()}},
        {"jackcess/fixedNumericTestV2000.mdb",
         "JET4",
         {QStringLiteral("test")},
         {1},
         "test",
         {12, 16, 16, 16, 16, 16, 16},
         1,
         {T("some data"), 1.0, 0.0, 0.0, 4.0, -1.0, 1.0}},
    };
    for (const CasoFile& c : casi)
    {
        SCOPED_TRACE(c.file);
        TKVTCopiaAccess copia;
        TKVTLettoreAccess lettore;
        ASSERT_TRUE(lettore.Carica(FileAccess(QString::fromLatin1(c.file)), copia)) << lettore.Errore().toStdString();
        EXPECT_TRUE(lettore.Integro()) << lettore.Problemi().join(u'\n').toStdString();
        EXPECT_EQ(lettore.Versione(), QLatin1String(c.versione));
        EXPECT_EQ(copia.Tabelle(), c.tabelle);
        for (qsizetype t = 0; t < c.tabelle.size(); ++t)
            EXPECT_EQ(copia.Righe(c.tabelle[t]), c.righe[t]) << c.tabelle[t].toStdString();
        QList<int> tipi;
        for (const SKVTColonnaAccess& colonna : copia.Colonne(QLatin1String(c.tabella)))
            tipi.append(colonna.Tipo);
        EXPECT_EQ(tipi, c.tipi);
        ConfrontaRiga(Riga(copia, QLatin1String(c.tabella), c.riga), c.valori);
    }
}

/// A table as mdb-export prints it: one list per row, one field per column, the text printed or
/// nothing for NULL (the export prints NULL for the empty text too).
using TabellaStampata = QList<QList<std::optional<QString>>>;

TabellaStampata Esportazione(const QString& file, const QString& tabella)
{
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(ambiente);
    const QString formato = QStringLiteral("%Y-%m-%d %H:%M:%S");
    p.start(QStringLiteral("mdb-export"), {QStringLiteral("-H"), QStringLiteral("-0"), QStringLiteral("NULL"),
                                           QStringLiteral("-D"), formato, QStringLiteral("-T"), formato,
                                           QStringLiteral("-b"), QStringLiteral("strip"), file, tabella});
    EXPECT_TRUE(p.waitForFinished(60000)) << "mdb-export (package mdbtools) missing or stuck";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // CSV: texts between double quotes (a quote doubled inside), NULL bare, a row a line.
    const QString testo = QString::fromUtf8(p.readAllStandardOutput());
    TabellaStampata righe;
    QList<std::optional<QString>> riga;
    qsizetype i = 0;
    while (i < testo.size())
    {
        std::optional<QString> campo;
        if (testo.at(i) == u'"')
        {
            QString valore;
            for (++i; i < testo.size(); ++i)
            {
                if (testo.at(i) == u'"')
                {
                    if (i + 1 < testo.size() && testo.at(i + 1) == u'"')
                        ++i;
                    else
                        break;
                }
                valore.append(testo.at(i));
            }
            ++i;
            campo = valore;
        }
        else
        {
            const qsizetype inizio = i;
            while (i < testo.size() && testo.at(i) != u',' && testo.at(i) != u'\n')
                ++i;
            const QString valore = testo.mid(inizio, i - inizio);
            if (valore != QLatin1String("NULL"))
                campo = valore;
        }
        riga.append(campo);
        if (i >= testo.size() || testo.at(i) == u'\n')
        {
            righe.append(riga);
            riga.clear();
        }
        ++i;
    }
    return righe;
}

QStringList TabelleStampate(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file});
    EXPECT_TRUE(p.waitForFinished(60000)) << "mdb-tables (package mdbtools) missing or stuck";
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

/// A value of the copy against the export's text of it, by the column's Jet type.
void ConfrontaValore(int tipo, const QVariant& letto, const std::optional<QString>& stampato)
{
    switch (static_cast<TKVTTipoJet>(tipo))
    {
    case TKVTTipoJet::Testo:
    case TKVTTipoJet::Memo:
        if (!stampato)
            EXPECT_TRUE(letto.isNull() || letto.toString().isEmpty()) << letto.toString().toStdString();
        else
        {
            EXPECT_FALSE(letto.isNull());
            EXPECT_EQ(letto.toString(), *stampato);
        }
        return;
    case TKVTTipoJet::OLE:
    case TKVTTipoJet::Binario:
    case TKVTTipoJet::IdReplica:
        // Kept out of the copy: nothing of them is imported.
        EXPECT_TRUE(letto.isNull());
        return;
    default:
        break;
    }
    ASSERT_EQ(letto.isNull(), !stampato.has_value()) << letto.toString().toStdString();
    if (!stampato)
        return;
    switch (static_cast<TKVTTipoJet>(tipo))
    {
    case TKVTTipoJet::Booleano:
    case TKVTTipoJet::Byte:
    case TKVTTipoJet::Intero:
    case TKVTTipoJet::Lungo:
    {
        bool ok = false;
        const qlonglong numero = stampato->toLongLong(&ok);
        ASSERT_TRUE(ok) << stampato->toStdString();
        EXPECT_EQ(letto.typeId(), QMetaType::LongLong);
        EXPECT_EQ(letto.toLongLong(), numero);
        return;
    }
    case TKVTTipoJet::Valuta:
    case TKVTTipoJet::Singolo:
    case TKVTTipoJet::Doppio:
    case TKVTTipoJet::Numerico:
    {
        // The export prints its own decimal form of the number.
        bool ok = false;
        const double numero = stampato->toDouble(&ok);
        ASSERT_TRUE(ok) << stampato->toStdString();
        EXPECT_NEAR(letto.toDouble(), numero, 1e-9 * std::max(1.0, std::fabs(numero)));
        return;
    }
    case TKVTTipoJet::DataOra:
        EXPECT_EQ(letto.toString(), *stampato);
        return;
    default:
        ADD_FAILURE() << "tipo Jet " << tipo << " senza confronto";
    }
}

/// Every value of every table of every real file the tests hold is the value mdb-export
/// (mdbtools) prints for it, row by row in the file's order; the tables are those it lists.
/// Among them the Yes/No value of the last column of a row of testV2000.mdb, which is True.
TEST(TKVTLettoreAccessTest, EveryValueOfEveryRealFileIsTheOneMdbExportPrints)
{
    QStringList file;
    QDirIterator it(QStringLiteral(KVT_DATI_ACCESS), {QStringLiteral("*.mdb")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        file.append(it.next());
    file.sort();
    ASSERT_EQ(file.size(), 7);
    int valori = 0;
    for (const QString& f : file)
    {
        SCOPED_TRACE(f.toStdString());
        TKVTCopiaAccess copia;
        TKVTLettoreAccess lettore;
        ASSERT_TRUE(lettore.Carica(f, copia)) << lettore.Errore().toStdString();
        EXPECT_TRUE(lettore.Integro()) << lettore.Problemi().join(u'\n').toStdString();
        EXPECT_EQ(copia.Tabelle(), TabelleStampate(f));
        for (const QString& tabella : copia.Tabelle())
        {
            SCOPED_TRACE(tabella.toStdString());
            const TabellaStampata stampata = Esportazione(f, tabella);
            const QList<SKVTColonnaAccess> colonne = copia.Colonne(tabella);
            QSqlQuery q(copia.Database());
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(tabella)));
            qsizetype r = 0;
            for (; q.next(); ++r)
            {
                ASSERT_LT(r, stampata.size());
                ASSERT_EQ(stampata.at(r).size(), colonne.size());
                for (qsizetype c = 0; c < colonne.size(); ++c)
                {
                    SCOPED_TRACE(QStringLiteral("riga %1, colonna %2").arg(r + 1).arg(colonne.at(c).Nome).toStdString());
                    ConfrontaValore(colonne.at(c).Tipo, q.value(static_cast<int>(c)), stampata.at(r).at(c));
                    ++valori;
                }
            }
            EXPECT_EQ(r, stampata.size());
        }
    }
    EXPECT_GT(valori, 150);
    // The value the row-position fault lost.
    TKVTCopiaAccess copia;
    TKVTLettoreAccess lettore;
    ASSERT_TRUE(lettore.Carica(FileAccess(QStringLiteral("jackcess/testV2000.mdb")), copia));
    EXPECT_EQ(Valore(copia, QStringLiteral("Table1"), QStringLiteral("I"), 1), I(1));
}

/// The file with 74 columns: memo, Boolean, dates with a time, OLE, a pound sign; NULL memos stay
/// NULL and the OLE column holds nothing.
TEST(TKVTLettoreAccessTest, ManyColumnsOfEveryKind)
{
    TKVTCopiaAccess copia;
    TKVTLettoreAccess lettore;
    ASSERT_TRUE(lettore.Carica(FileAccess(QStringLiteral("jackcess/test2V2000.mdb")), copia));
    EXPECT_TRUE(lettore.Integro());
    const QString t = QStringLiteral("MSP_PROJECTS");
    EXPECT_EQ(copia.Colonne(t).size(), 74);
    EXPECT_EQ(copia.Righe(t), 1);
    EXPECT_EQ(copia.TipoColonna(t, QStringLiteral("proj_opt_currency_symbol")), 10); // letter case ignored
    EXPECT_EQ(Valore(copia, t, QStringLiteral("PROJ_OPT_CURRENCY_SYMBOL"), 1), T("£"));
    EXPECT_EQ(Valore(copia, t, QStringLiteral("PROJ_INFO_CURRENT_DATE"), 1), T("2006-02-03 08:00:00"));
    EXPECT_EQ(Valore(copia, t, QStringLiteral("PROJ_OPT_DEF_FINISH_TIME"), 1), T("2006-02-03 17:00:00"));
    EXPECT_TRUE(Valore(copia, t, QStringLiteral("PROJ_PROP_CATEGORY"), 1).isNull());
    EXPECT_TRUE(Valore(copia, t, QStringLiteral("RESERVED_BINARY_DATA"), 1).isNull());
    EXPECT_TRUE(
        Valore(copia, t, QStringLiteral("PROJ_PROP_AUTHOR"), 1).toString().startsWith(QStringLiteral("Jon Iles")));
}

/// Under the Italian regional settings (decimal comma) numbers read the same: they come from
/// their raw bytes, and a Numeric's text is read with either separator.
TEST(TKVTLettoreAccessTest, NumbersAreExactUnderTheItalianLocale)
{
    KVTLocaleItaliano italiano;
    ASSERT_TRUE(italiano.Attivo) << "the it_IT locale could not be built (package locales)";
    char testo[32];
    std::snprintf(testo, sizeof testo, "%.1f", 1.5);
    ASSERT_STREQ(testo, "1,5"); // the C library really writes a comma now
    {
        TKVTCopiaAccess copia;
        TKVTLettoreAccess lettore;
        ASSERT_TRUE(lettore.Carica(FileAccess(QStringLiteral("jackcess/testV1997.mdb")), copia));
        ConfrontaRiga(
            Riga(copia, QStringLiteral("Table1"), 2),
            {T("abcdefg"), T("hijklmnop"), I(2), I(222), I(333333333), 444.555, T("1974-09-21 00:00:00"), 3.5, I(1)});
    }
    {
        TKVTCopiaAccess copia;
        TKVTLettoreAccess lettore;
        ASSERT_TRUE(lettore.Carica(FileAccess(QStringLiteral("jackcess/fixedNumericTestV2000.mdb")), copia));
        ConfrontaRiga(Riga(copia, QStringLiteral("test"), 1), {T("some data"), 1.0, 0.0, 0.0, 4.0, -1.0, 1.0});
    }
    EXPECT_EQ(TKVTCopiaAccess::ValoreNumerico("1234,5678"), QVariant(1234.5678));
    EXPECT_EQ(TKVTCopiaAccess::ValoreNumerico("-0.25"), QVariant(-0.25));
    EXPECT_TRUE(TKVTCopiaAccess::ValoreNumerico("abc").isNull());
}

/// The raw conversions, value by value: signed integers, Currency, Single without its binary
/// tail, and dates before 1899-12-30, far away or a hair before midnight.
TEST(TKVTLettoreAccessTest, RawValuesConvertExactly)
{
    auto byte = [](auto v)
    {
        QByteArray b(sizeof v, '\0');
        std::memcpy(b.data(), &v, sizeof v);
        return b;
    };
    struct Caso
    {
        const char* nome;
        QVariant letto;
        QVariant atteso;
    };
    const Caso casi[] = {
        {"Byte 255", TKVTCopiaAccess::ValoreIntero(2, byte(quint8(255))), I(255)},
        {"Integer -2", TKVTCopiaAccess::ValoreIntero(3, byte(qint16(-2))), I(-2)},
        {"Long -5", TKVTCopiaAccess::ValoreIntero(4, byte(qint32(-5))), I(-5)},
        {"Long min", TKVTCopiaAccess::ValoreIntero(4, byte(qint32(-2147483647 - 1))), I(-2147483647LL - 1)},
        {"Currency", TKVTCopiaAccess::ValoreValuta(byte(qint64(8501234))), QVariant(850.1234)},
        {"Currency negative", TKVTCopiaAccess::ValoreValuta(byte(qint64(-15000))), QVariant(-1.5)},
        {"Single 0.15", TKVTCopiaAccess::ValoreSingolo(byte(0.15f)), QVariant(0.15)},
        {"Single 24.9", TKVTCopiaAccess::ValoreSingolo(byte(24.9f)), QVariant(24.9)},
        {"Double", TKVTCopiaAccess::ValoreDoppio(byte(444.555)), QVariant(444.555)},
        {"date 1899-12-29 12:00", TKVTCopiaAccess::ValoreDataOra(byte(-1.5)), T("1899-12-29 12:00:00")},
        {"date 1800-01-01", TKVTCopiaAccess::ValoreDataOra(byte(-36522.0)), T("1800-01-01 00:00:00")},
        {"date 9999-12-31 23:59:59", TKVTCopiaAccess::ValoreDataOra(byte(2958465.0 + 86399.0 / 86400.0)),
         T("9999-12-31 23:59:59")},
        {"half a second before midnight", TKVTCopiaAccess::ValoreDataOra(byte(44532.0 + 86399.6 / 86400.0)),
         T("2021-12-03 00:00:00")},
        {"short value", TKVTCopiaAccess::ValoreDoppio(QByteArray(3, '\0')), N()},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.letto, c.atteso);
    }
}

// ---------------------------------------------------------------------------------------------
// Edge rows written into a copy of users-jet4.mdb with the library's own row writer

/// One row of the table Users: a null optional means NULL.
struct RigaUtente
{
    std::optional<qint32> id;
    std::optional<QString> nome;
    std::optional<QString> sesso;
    std::optional<double> nascita; // days since 1899-12-30
    bool sposato = false;
};

/// A moment as Access stores it: whole days since 30/12/1899 and the time of day as a fraction
/// that counts away from zero (1899-12-29 12:00 is -1.5).
double Giorni(const QDateTime& momento)
{
    const double giorni = static_cast<double>(QDate(1899, 12, 30).daysTo(momento.date()));
    const double ora = momento.time().msecsSinceStartOfDay() / 86400000.0;
    return giorni < 0 ? giorni - ora : giorni + ora;
}

/// Appends the rows to the table Users of the file and sets the table's row count, which the
/// library's writer leaves as it was.
void AggiungiRighe(const QString& file, const QList<RigaUtente>& righe)
{
    const QByteArray nomeFile = QFile::encodeName(file);
    MdbHandle* mdb = mdb_open(nomeFile.constData(), MDB_WRITABLE);
    ASSERT_NE(mdb, nullptr);
    mdb_read_catalog(mdb, MDB_TABLE);
    char nomeTabella[] = "Users";
    MdbTableDef* tabella = mdb_read_table_by_name(mdb, nomeTabella, MDB_TABLE);
    ASSERT_NE(tabella, nullptr);
    mdb_read_columns(tabella);
    mdb_read_indices(tabella);
    const unsigned int prima = tabella->num_rows;
    const qint64 paginaDefinizione = static_cast<qint64>(tabella->entry->table_pg);
    const qint64 pagina = mdb->fmt->pg_size;
    const int posizioneConteggio = mdb->fmt->tab_num_rows_offset;
    for (const RigaUtente& r : righe)
    {
        MdbField campi[5];
        std::memset(campi, 0, sizeof campi);
        qint32 id = r.id.value_or(0);
        // Jet 4 keeps text as UTF-16 (little-endian), uncompressed here.
        const QString nome = r.nome.value_or(QString());
        const QString sesso = r.sesso.value_or(QString());
        double nascita = r.nascita.value_or(0);
        mdb_fill_temp_field(&campi[0], &id, 4, 1, !r.id, 0, 0);
        mdb_fill_temp_field(&campi[1], const_cast<ushort*>(nome.utf16()), static_cast<int>(nome.size() * 2), 0, !r.nome,
                            0, 1);
        mdb_fill_temp_field(&campi[2], const_cast<ushort*>(sesso.utf16()), static_cast<int>(sesso.size() * 2), 0,
                            !r.sesso, 0, 2);
        mdb_fill_temp_field(&campi[3], &nascita, 8, 1, !r.nascita, 0, 3);
        mdb_fill_temp_field(&campi[4], nullptr, 0, 1, !r.sposato, 0, 4);
        ASSERT_EQ(mdb_insert_row(tabella, 5, campi), 1);
    }
    mdb_free_tabledef(tabella);
    mdb_close(mdb);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(paginaDefinizione * pagina + posizioneConteggio));
    const quint32 conteggio = qToLittleEndian<quint32>(prima + static_cast<quint32>(righe.size()));
    ASSERT_EQ(f.write(reinterpret_cast<const char*>(&conteggio), 4), 4);
}

/// Rows a user of the earlier program could have typed: the empty text beside NULL, a NULL
/// number and date, dates before 1899-12-30, in 1800 and in 9999, a negative Long, accents, the
/// euro and curly quotes, a text of 255 characters. Read under the Italian regional settings.
TEST(TKVTLettoreAccessTest, EdgeRowsAppendedToARealFileReadBack)
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("users.mdb"));
    ASSERT_TRUE(QFile::copy(FileAccess(QStringLiteral("users-jet4.mdb")), file));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString lungo = QString(254, u'x') + u'é';
    const QString accenti = QStringLiteral("Perché l'€ “curly”");
    AggiungiRighe(file, {
                            {-5, accenti, QString(), Giorni(QDateTime(QDate(1899, 12, 29), QTime(12, 0))), true},
                            {std::nullopt, lungo, std::nullopt, std::nullopt, false},
                            {2147483647, QString(), QStringLiteral("x"),
                             Giorni(QDateTime(QDate(1800, 1, 1), QTime(0, 0))), false},
                            {0, QStringLiteral("ultimo"), QStringLiteral("F"),
                             Giorni(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))), true},
                        });

    KVTLocaleItaliano italiano;
    ASSERT_TRUE(italiano.Attivo);
    TKVTCopiaAccess copia;
    TKVTLettoreAccess lettore;
    ASSERT_TRUE(lettore.Carica(file, copia));
    EXPECT_TRUE(lettore.Integro()) << lettore.Problemi().join(u'\n').toStdString();
    const QString t = QStringLiteral("Users");
    ASSERT_EQ(copia.Righe(t), 7);
    ConfrontaRiga(Riga(copia, t, 1), {I(1), T("Nuintun"), T("Male"), T("1989-01-25 00:00:00"), I(1)});
    ConfrontaRiga(Riga(copia, t, 4), {I(-5), QVariant(accenti), QVariant(QString()), T("1899-12-29 12:00:00"), I(1)});
    ConfrontaRiga(Riga(copia, t, 5), {N(), QVariant(lungo), N(), N(), I(0)});
    ConfrontaRiga(Riga(copia, t, 6), {I(2147483647), QVariant(QString()), T("x"), T("1800-01-01 00:00:00"), I(0)});
    ConfrontaRiga(Riga(copia, t, 7), {I(0), T("ultimo"), T("F"), T("9999-12-31 23:59:59"), I(1)});
    // The empty text and NULL stay apart in the copy's own queries too.
    QSqlQuery q(copia.Database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserSex = ''")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    // Text compares without regard to letter case, as in Access.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT UserId FROM Users WHERE UserName = 'NUINTUN'")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

/// The checks made before the library follows what a table's definition says, on testV1997.mdb
/// (pages of 2,048 bytes) damaged at one point each: a definition that goes on at a page outside
/// the file or at itself, two columns of one name, a table named twice in the list of the
/// tables. The table is named unreadable with the cause; the other tables read whole.
TEST(TKVTLettoreAccessTest, DamagedDefinitionsAreRefusedBeforeTheLibraryFollowsThem)
{
    QFile origine(FileAccess(QStringLiteral("jackcess/testV1997.mdb")));
    ASSERT_TRUE(origine.open(QIODevice::ReadOnly));
    const QByteArray dati = origine.readAll();
    constexpr qsizetype pagina = 2048;
    // The definition pages of the tables, from the list the library reads of the whole file.
    QMap<QString, qsizetype> definizioni;
    {
        const QByteArray nome = QFile::encodeName(origine.fileName());
        MdbHandle* mdb = mdb_open(nome.constData(), MDB_NOFLAGS);
        ASSERT_NE(mdb, nullptr);
        mdb_read_catalog(mdb, MDB_TABLE);
        for (unsigned int i = 0; i < mdb->num_catalog; ++i)
        {
            auto* voce = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            definizioni.insert(QString::fromUtf8(voce->object_name), static_cast<qsizetype>(voce->table_pg));
        }
        mdb_close(mdb);
    }
    const qsizetype table1 = definizioni.value(QStringLiteral("Table1"));
    const qsizetype table2 = definizioni.value(QStringLiteral("Table2"));
    ASSERT_GT(table1, 2);
    ASSERT_GT(table2, 2);
    auto intero32 = [](QByteArray& d, qsizetype posizione, quint32 valore)
    {
        const quint32 le = qToLittleEndian(valore);
        std::memcpy(d.data() + posizione, &le, 4);
    };
    struct Caso
    {
        const char* nome;
        std::function<void(QByteArray&)> danno;
        QString problema;
        QStringList tabelle; // read whole
    };
    const Caso casi[] = {
        {"definition going on outside the file",
         [&](QByteArray& d) { intero32(d, table2 * pagina + 4, 999); },
         QStringLiteral("Tabella Table2: struttura illeggibile (la definizione indica la pagina 999, fuori dal file di "
                        "58 pagine)"),
         {QStringLiteral("Table1"), QStringLiteral("Table3"), QStringLiteral("Table4")}},
        {"definition going on at itself",
         [&](QByteArray& d) { intero32(d, table2 * pagina + 4, static_cast<quint32>(table2)); },
         QStringLiteral("Tabella Table2: struttura illeggibile (le pagine della definizione si ripetono in cerchio "
                        "(pagina %1))")
             .arg(table2),
         {QStringLiteral("Table1"), QStringLiteral("Table3"), QStringLiteral("Table4")}},
        {"two columns of one name",
         [&](QByteArray& d)
         {
             // Jet 3 names: a length byte and the letters; the columns of Table1 are A to I.
             const qsizetype nomi = d.indexOf(QByteArray("\x01" "A\x01" "B", 4), table1 * pagina);
             ASSERT_GT(nomi, table1 * pagina);
             ASSERT_LT(nomi, (table1 + 1) * pagina);
             d[nomi + 3] = 'A';
         },
         QStringLiteral("Tabella Table1: struttura illeggibile (due colonne di nome \"A\")"),
         {QStringLiteral("Table2"), QStringLiteral("Table3"), QStringLiteral("Table4")}},
        {"a table named twice",
         [&](QByteArray& d)
         {
             // The row of Table2 in the list of the objects (data pages of the table defined at
             // page 2) takes the name of Table1.
             bool fatto = false;
             for (qsizetype p = 0; p < d.size() / pagina && !fatto; ++p)
             {
                 const QByteArray pag = d.mid(p * pagina, pagina);
                 if (pag.at(0) != 0x01 || qFromLittleEndian<quint32>(pag.constData() + 4) != 2)
                     continue;
                 const qsizetype i = pag.indexOf("Table2");
                 if (i >= 0)
                 {
                     d[p * pagina + i + 5] = '1';
                     fatto = true;
                 }
             }
             ASSERT_TRUE(fatto);
         },
         QStringLiteral("Tabella Table1: indicata due volte nell'elenco delle tabelle"),
         {QStringLiteral("Table1"), QStringLiteral("Table3"), QStringLiteral("Table4")}},
    };
    QTemporaryDir cartella;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        QByteArray d = dati;
        c.danno(d);
        const QString file = cartella.filePath(QString::fromLatin1(c.nome) + QStringLiteral(".mdb"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(d);
        f.close();
        TKVTCopiaAccess copia;
        TKVTLettoreAccess lettore;
        ASSERT_TRUE(lettore.Carica(file, copia));
        EXPECT_EQ(lettore.Problemi(), QStringList{c.problema});
        EXPECT_EQ(copia.Tabelle(), c.tabelle);
        if (c.tabelle.contains(QStringLiteral("Table1")))
        {
            EXPECT_EQ(copia.Righe(QStringLiteral("Table1")), 2);
        }
    }
}

/// A file cut short is reported: rows missing from a table, or a size that is not whole pages;
/// a file that is no Access database is refused.
TEST(TKVTLettoreAccessTest, TruncatedOrForeignFilesAreReported)
{
    QFile origine(FileAccess(QStringLiteral("users-jet4.mdb")));
    ASSERT_TRUE(origine.open(QIODevice::ReadOnly));
    const QByteArray dati = origine.readAll();
    QTemporaryDir cartella;
    struct Caso
    {
        const char* nome;
        qsizetype byte;
        bool apre;
        QString problema;
    };
    const Caso casi[] = {
        {"pages of the table cut off", 26 * 4096, true,
         QStringLiteral("Tabella Users: struttura illeggibile (la mappa delle pagine è indicata alla pagina 26, fuori "
                        "dal file)")},
        {"cut within a page", 100000, true,
         QStringLiteral("Il file è danneggiato o incompleto: l'elenco delle tabelle non è leggibile per intero")},
        {"only the header", 1000, false, QString()},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const QString file = cartella.filePath(QString::fromLatin1(c.nome) + QStringLiteral(".mdb"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati.left(c.byte));
        f.close();
        TKVTCopiaAccess copia;
        TKVTLettoreAccess lettore;
        EXPECT_EQ(lettore.Carica(file, copia), c.apre);
        if (!c.apre)
        {
            EXPECT_FALSE(lettore.Errore().isEmpty());
            continue;
        }
        EXPECT_FALSE(lettore.Integro());
        EXPECT_TRUE(lettore.Problemi().contains(c.problema)) << lettore.Problemi().join(u'\n').toStdString();
    }
    const QString testo = cartella.filePath(QStringLiteral("testo.mdb"));
    QFile f(testo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'a'));
    f.close();
    TKVTCopiaAccess copia;
    TKVTLettoreAccess lettore;
    EXPECT_FALSE(lettore.Carica(testo, copia));
    EXPECT_EQ(lettore.Errore(), QStringLiteral("Il file ") + testo +
                                    QStringLiteral(" è danneggiato o non è un database Access leggibile: il file non "
                                                   "ha l'intestazione di un database Access"));
    EXPECT_FALSE(lettore.Carica(cartella.filePath(QStringLiteral("manca.mdb")), copia));
}
} // namespace
