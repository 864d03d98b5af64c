#include "u_KVTDatabase.h"

#include "u_KVTConnessioni.h"
#include "u_KVTContatoriDatabase.h"
#include "u_KVTDatabaseInterno.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"
#include "u_KVTPermessi.h"
#include "u_KVTScriptSQL.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <atomic>

namespace
{
std::atomic<qint64> g_istruzioni{0};
std::atomic<qint64> g_preparazioni{0};
std::atomic<qint64> g_atteseScadute{0};

const QString kSezione = QStringLiteral("DATABASE");

bool NomeSemplice(const QString& nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}

void RichiediNome(const QString& nome)
{
    if (!NomeSemplice(nome))
        throw EKVTDatabase(QStringLiteral("Nome di tabella o colonna non valido: ") + nome);
}

/// The reason a database gives for a refused statement, without any value the statement was
/// given: only its first line, since PostgreSQL goes on with the statement as it ran (values
/// written in, "LINE 1: EXECUTE qpsqlpstmt_3 ('…', …") and with DETAIL lines naming the values of
/// a refused row ("Key (Codice)=(…) already exists"); and without the piece of statement text or
/// the value it quotes ("at or near \"…\"", "invalid input syntax for type integer: \"…\"").
QString MotivoSenzaValori(const QString& testo)
{
    static const QRegularExpression vicino(QStringLiteral("\\s+(at or near|a o presso) \"[^\\n]*\"\\s*$"));
    static const QRegularExpression citato(QStringLiteral(":\\s*\"[^\\n]*\"\\s*$"));
    QString riga = testo.trimmed().section(u'\n', 0, 0).trimmed();
    riga.remove(vicino);
    riga.remove(citato);
    return riga.trimmed();
}

/// Fills the five placeholders in one pass, so a value that happens to hold a placeholder
/// text is never filled a second time.
QString RiempiSegnaposti(const QString& testo, const QList<QPair<QString, QString>>& valori)
{
    QString risultato;
    qsizetype i = 0;
    while (i < testo.size())
    {
        bool trovato = false;
        for (const auto& [segnaposto, valore] : valori)
        {
            if (testo.mid(i, segnaposto.size()) == segnaposto)
            {
                risultato += valore;
                i += segnaposto.size();
                trovato = true;
                break;
            }
        }
        if (!trovato)
            risultato += testo[i++];
    }
    return risultato;
}

/// The key of the connection-string template that an authentication mode selects.
QString ChiaveModello(const QString& modo)
{
    return modo == QLatin1String("WINDOWS") ? QStringLiteral("ConnectionString_AutWindows")
                                            : QStringLiteral("ConnectionString_AutSqlServer");
}

/// The password the stored settings connect with: the one a server template holds as written,
/// or the key Password.
QString PasswordInUso(const QHash<QString, QString>& sezione)
{
    const QString modo = sezione.value(QStringLiteral("modoaut"), QStringLiteral("SQLSERVER"));
    const TKVTCoppieConnessione modello = KVTAnalizzaStringaConnessione(sezione.value(ChiaveModello(modo).toLower()));
    const QString scritta = KVTValoreConnessione(modello, QStringLiteral("password"));
    if (KVTValoreConnessione(modello, QStringLiteral("driver")).trimmed().toUpper() == QLatin1String("QPSQL") &&
        !scritta.isEmpty() && !scritta.contains(u'#'))
        return scritta;
    return sezione.value(QStringLiteral("password"));
}

QString StringaDaSezione(const QHash<QString, QString>& chiavi, const QString& nomeDB);

/// The cause the window shows when its password field is left empty for another server, port,
/// database or user than those the stored password was stored for.
const QString kPasswordDaScrivere =
    QStringLiteral("Server, porta, database o utente sono diversi da quelli per cui è stata salvata la password: "
                   "la password salvata vale solo per quelli. Scrivere la password nel campo \"Password\".");

/// The keys of the settings section as the connection dialog would write them, in their order:
/// what it holds under the keys they always had; the template of the mode in use follows the
/// database the dialog chose (a template left as it was is not among them). The window never
/// shows the stored password: a field left empty keeps it, but only for the server, port,
/// database and user it was stored for (or a SQLite file, which is sent no password); for any
/// other the password is empty and `daScrivere`, when given, is set: the stored password never
/// goes to a server it was not stored for.
QList<QPair<QString, QString>> ImpostazioniDialogo(const QHash<QString, QString>& sezione,
                                                   const IKVTDialogoConnessione& dialogo, bool* daScrivere = nullptr)
{
    QString modo = dialogo.LeggiModoAutenticazione();
    const QString driver = dialogo.LeggiDriver();
    // A dialog that chooses the database needs a template: the mode selects one.
    if (!driver.isEmpty() && modo != QLatin1String("WINDOWS"))
        modo = QStringLiteral("SQLSERVER");
    const bool versione2000 = dialogo.LeggiVersioneSQLServer() == QLatin1String("2000");
    const QString digitata = dialogo.LeggiPassword();
    QList<QPair<QString, QString>> chiavi = {
        {QStringLiteral("IPSql"), dialogo.LeggiServer()},
        {QStringLiteral("User"), dialogo.LeggiUtente()},
        {QStringLiteral("Password"), digitata},
        {QStringLiteral("InstanceName"), dialogo.LeggiNomeIstanza()},
        {QStringLiteral("DDBName"), dialogo.LeggiNomeDB()},
        {QStringLiteral("ModoAut"), modo},
        {QStringLiteral("SQLVersion"), versione2000 ? QStringLiteral("2000") : QStringLiteral("2003-UP")},
        {QStringLiteral("BoolStrTrue"), versione2000 ? QStringLiteral("1") : QString()},
        {QStringLiteral("BoolStrFalse"), versione2000 ? QStringLiteral("0") : QString()},
    };
    if (!driver.isEmpty())
    {
        const QString chiave = ChiaveModello(modo);
        const QString modello = sezione.value(chiave.toLower());
        const QString nuovo = KVTModelloConnessione(modello, driver, dialogo.LeggiPorta());
        if (nuovo != modello)
            chiavi.append({chiave, nuovo});
    }
    if (daScrivere)
        *daScrivere = false;
    const QString salvata = PasswordInUso(sezione);
    if (!digitata.isEmpty() || salvata.isEmpty())
        return chiavi;
    // The database the values typed reach, against the one of the stored settings.
    QHash<QString, QString> nuova = sezione;
    for (const auto& [chiave, valore] : chiavi)
        nuova.insert(chiave.toLower(), valore);
    const QString verso = StringaDaSezione(nuova, QString());
    const bool file = KVTValoreConnessione(KVTAnalizzaStringaConnessione(verso), QStringLiteral("driver"))
                          .trimmed()
                          .toUpper() == QLatin1String("QSQLITE");
    if (file || KVTStessoDatabase(StringaDaSezione(sezione, QString()), verso))
        chiavi[2].second = salvata;
    else if (daScrivere)
        *daScrivere = true;
    return chiavi;
}

/// The connection string of a settings section (keys in lower case): the template chosen by
/// ModoAut with its placeholders filled; empty without a template.
QString StringaDaSezione(const QHash<QString, QString>& chiavi, const QString& nomeDB)
{
    auto leggi = [&](const char* chiave, const QString& predefinito = QString()) {
        return chiavi.value(QString::fromLatin1(chiave).toLower(), predefinito);
    };
    const QString modo = leggi("ModoAut");
    QString modello;
    if (modo == QLatin1String("WINDOWS"))
        modello = leggi("ConnectionString_AutWindows");
    else if (modo == QLatin1String("SQLSERVER"))
        modello = leggi("ConnectionString_AutSqlServer");
    if (modello.isEmpty())
        return QString();

    const QString istanza = leggi("InstanceName", QStringLiteral("SQLEXPRESS"));
    const QList<QPair<QString, QString>> valori = {
        {QStringLiteral("#IPSQL#"), leggi("IPSql", QStringLiteral("localhost"))},
        {QStringLiteral("#USER#"), leggi("User", QStringLiteral("sa"))},
        {QStringLiteral("#PASSWORD#"), leggi("Password")},
        {QStringLiteral("#DBNAME#"), nomeDB.isEmpty() ? leggi("DDBName", QStringLiteral("KVT_GRUV")) : nomeDB},
        {QStringLiteral("#INSTANCENAME#"), istanza.isEmpty() ? QString() : u'\\' + istanza},
    };
    // The placeholders are filled inside each value, so a password with ";" or braces cannot
    // change the other parts of the connection string.
    bool ok = false;
    TKVTCoppieConnessione coppie = KVTAnalizzaStringaConnessione(modello, &ok);
    if (!ok)
        return RiempiSegnaposti(modello, valori);
    for (auto& coppia : coppie)
        coppia.second = RiempiSegnaposti(coppia.second, valori);
    return KVTComponiStringaConnessione(coppie);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// What the rooms of the database share

namespace kvt_database
{
bool ErroreOccupato(const QSqlQuery& q)
{
    const QString codice = q.lastError().nativeErrorCode();
    if (codice == QLatin1String("55P03"))
        return true;
    bool numero = false;
    const int valore = codice.toInt(&numero);
    return numero && q.driver() && q.driver()->dbmsType() == QSqlDriver::SQLite && (valore & 0xff) == 5;
}

QString TestoErrore(const QSqlQuery& q, const QString& sql)
{
    const QSqlError errore = q.lastError();
    QStringList parti;
    for (const QString& parte : {MotivoSenzaValori(errore.databaseText()), errore.driverText().trimmed()})
    {
        if (!parte.isEmpty() && !parti.contains(parte))
            parti.append(parte);
    }
    const QString testo = parti.isEmpty() ? QStringLiteral("Errore del database") : parti.join(u' ');
    return testo + QStringLiteral("\r\n") + sql;
}

bool EseguiSemplice(const QString& nomeConnessione, const QString& sql)
{
    KVTContaIstruzione();
    QSqlQuery q(QSqlDatabase::database(nomeConnessione, false));
    return q.exec(sql);
}
} // namespace kvt_database

// ---------------------------------------------------------------------------------------------

EKVTDatabase::EKVTDatabase(const QString& messaggio, bool occupato)
    : std::runtime_error(messaggio.toStdString()), m_occupato(occupato)
{
}

QString EKVTDatabase::Messaggio() const
{
    return QString::fromStdString(what());
}

// ---------------------------------------------------------------------------------------------

TKVTCampo::TKVTCampo(QVariant valore)
    : m_valore(std::move(valore))
{
}

bool TKVTCampo::IsNull() const
{
    return m_valore.isNull();
}

QString TKVTCampo::AsString() const
{
    if (m_valore.isNull())
        return QString();
    switch (m_valore.typeId())
    {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(m_valore.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return m_valore.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return m_valore.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return m_valore.toString();
    }
}

int TKVTCampo::AsInteger() const
{
    return static_cast<int>(AsLargeInt());
}

qint64 TKVTCampo::AsLargeInt() const
{
    if (m_valore.isNull())
        return 0;
    switch (m_valore.typeId())
    {
    case QMetaType::Double:
    case QMetaType::Float:
        return qRound64(m_valore.toDouble());
    case QMetaType::Bool:
        return m_valore.toBool() ? 1 : 0;
    case QMetaType::QString:
    {
        bool ok = false;
        const qint64 n = m_valore.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
        return qRound64(m_valore.toString().trimmed().toDouble());
    }
    default:
        return m_valore.toLongLong();
    }
}

double TKVTCampo::AsFloat() const
{
    if (m_valore.isNull())
        return 0.0;
    if (m_valore.typeId() == QMetaType::QString)
        return m_valore.toString().trimmed().toDouble();
    return m_valore.toDouble();
}

bool TKVTCampo::AsBoolean() const
{
    if (m_valore.isNull())
        return false;
    if (m_valore.typeId() == QMetaType::QString)
    {
        const QString t = m_valore.toString().trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.toLongLong() != 0;
    }
    return m_valore.toLongLong() != 0 || m_valore.toBool();
}

QDate TKVTCampo::AsDate() const
{
    if (m_valore.isNull())
        return QDate();
    switch (m_valore.typeId())
    {
    case QMetaType::QDate:
        return m_valore.toDate();
    case QMetaType::QDateTime:
        return m_valore.toDateTime().date();
    default:
        return QDate::fromString(m_valore.toString().left(10), Qt::ISODate);
    }
}

QDateTime TKVTCampo::AsDateTime() const
{
    if (m_valore.isNull())
        return QDateTime();
    switch (m_valore.typeId())
    {
    case QMetaType::QDate:
        return m_valore.toDate().startOfDay();
    case QMetaType::QDateTime:
    {
        // Timestamps are stored as wall-clock times: read them back as such.
        const QDateTime dt = m_valore.toDateTime();
        return QDateTime(dt.date(), dt.time());
    }
    default:
    {
        QString t = m_valore.toString().trimmed();
        t.replace(u'T', u' ');
        if (t.size() == 10)
            return QDate::fromString(t, Qt::ISODate).startOfDay();
        return QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    }
}

// ---------------------------------------------------------------------------------------------

TKVTDatabase::TKVTDatabase()
{
    if (!Connetti())
    {
        if (!VerificaConnessione(false))
            TagApplicazione = KVT_TAG_TERMINA;
    }
}

TKVTDatabase::TKVTDatabase(FuoriDallUnita) : m_fuoriDallUnita(true)
{
    Connetti();
}

TKVTDatabase::~TKVTDatabase()
{
    m_righe.clear();
    if (!m_nome.isEmpty() && !m_condivisa)
        KVTRestituisciConnessione(m_nome);
}

bool TKVTDatabase::Connetti()
{
    m_connesso = false;
    m_righe.clear();
    if (m_nome.isEmpty())
    {
        const QString unita = m_fuoriDallUnita ? QString() : kvt_database::ConnessioneUnita();
        if (!unita.isEmpty())
        {
            m_nome = unita;
            m_condivisa = true;
        }
        else
        {
            const QString stringa = StringaConnessione();
            const TKVTCoppieConnessione coppie = KVTAnalizzaStringaConnessione(stringa);
            m_dialetto = TKVTDialetto::DaDriver(KVTValoreConnessione(coppie, QStringLiteral("driver")));
            m_nome = KVTPrendiConnessione(stringa, nullptr);
        }
    }
    if (m_condivisa)
        m_dialetto = kvt_database::DialettoUnita();
    m_connesso = !m_nome.isEmpty() && QSqlDatabase::database(m_nome, false).isOpen();
    return m_connesso;
}

void TKVTDatabase::Esegui(const QString& sql, const QVariantList& parametri, bool leggiRighe)
{
    kvt_database::DimenticaScritti(sql);
    m_righe.clear();
    m_colonne.clear();
    m_posizione = 0;
    m_righeInteressate = 0;
    if (!parametri.isEmpty())
    {
        // A statement with values runs as the connection's kept statement of that text.
        if (QSqlQuery* preparata = KVTIstruzionePreparata(m_nome, sql))
        {
            for (int i = 0; i < parametri.size(); ++i)
                preparata->bindValue(i, m_dialetto.Parametro(parametri[i]));
            KVTContaIstruzione();
            if (preparata->exec())
            {
                LeggiRisultato(*preparata, leggiRighe);
                preparata->finish();
                return;
            }
            const QString testo = kvt_database::TestoErrore(*preparata, sql);
            const bool occupato = kvt_database::ErroreOccupato(*preparata);
            preparata->finish();
            // Inside a unit of work the failure stands (PostgreSQL has aborted the unit, which
            // could not even free the statement now): the statement is forgotten once the unit
            // has ended. Outside, the statement failed alone: it is prepared afresh once, for a
            // table changed since it was kept ("cached plan must not change result type"); a
            // statement the database refuses for itself fails again below.
            if (m_condivisa)
            {
                kvt_database::NotaErrore(m_nome);
                TKVTTransazione::AlTermine([nome = m_nome, sql] { KVTScartaIstruzione(nome, sql); });
                if (occupato)
                    throw kvt_database::AttesaScaduta();
                throw EKVTDatabase(testo, occupato);
            }
            KVTScartaIstruzione(m_nome, sql);
            // A busy database is not a changed table: preparing afresh would only wait again.
            if (occupato)
            {
                if (m_senzaAttesa)
                    throw EKVTDatabase(TKVTAttesaComando::TestoOccupatoGenerico(), true);
                throw kvt_database::AttesaScaduta();
            }
        }
    }
    QSqlQuery q(QSqlDatabase::database(m_nome, false));
    // Every row is read at once: the server's reply is read whole, not row by row.
    q.setForwardOnly(m_dialetto.Tipo() != TKVTTipoDatabase::PostgreSQL);
    bool ok = false;
    KVTContaIstruzione();
    if (parametri.isEmpty())
        ok = q.exec(sql);
    else
    {
        KVTContaPreparazione();
        ok = q.prepare(sql);
        if (ok)
        {
            for (const QVariant& p : parametri)
                q.addBindValue(m_dialetto.Parametro(p));
            ok = q.exec();
        }
    }
    if (!ok)
    {
        kvt_database::NotaErrore(m_nome);
        if (!kvt_database::ErroreOccupato(q))
            throw EKVTDatabase(kvt_database::TestoErrore(q, sql));
        if (m_senzaAttesa)
            throw EKVTDatabase(TKVTAttesaComando::TestoOccupatoGenerico(), true);
        throw kvt_database::AttesaScaduta();
    }
    LeggiRisultato(q, leggiRighe);
    // A changed schema (an upgrade script) may change what the kept statements return.
    static const QRegularExpression reSchema(QStringLiteral("^\\s*(CREATE|ALTER|DROP)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (parametri.isEmpty() && reSchema.match(sql).hasMatch())
        KVTDimenticaIstruzioni();
}

void TKVTDatabase::LeggiRisultato(QSqlQuery& q, bool leggiRighe)
{
    if (leggiRighe || q.isSelect())
    {
        // The columns are described once; each row is a copy of that description with its values
        // (the PostgreSQL driver would describe every column again for every row).
        m_colonne = q.record();
        const int colonne = m_colonne.count();
        while (q.next())
        {
            QSqlRecord riga = m_colonne;
            for (int i = 0; i < colonne; ++i)
                riga.setValue(i, q.value(i));
            m_righe.push_back(std::move(riga));
        }
    }
    m_righeInteressate = q.numRowsAffected();
}

bool TKVTDatabase::Query(const QString& sql, int modo, const QVariantList& parametri)
{
    if (!m_connesso)
        return false;
    Esegui(sql, parametri, modo == 0);
    return true;
}

bool TKVTDatabase::Apri(const QString& sql, const QVariantList& parametri)
{
    return Query(sql, 0, parametri);
}

bool TKVTDatabase::EseguiComando(const QString& sql)
{
    if (!m_connesso)
        return false;
    try
    {
        // Inside a unit of work a failing command is undone alone and the unit stays usable.
        TKVTPuntoRipristino punto;
        for (const QString& istruzione : KVTDividiScriptSQL(sql))
            Esegui(istruzione, {}, false);
        punto.Rilascia();
    }
    catch (const EKVTDatabase&)
    {
        return false;
    }
    return true;
}

QString TKVTDatabase::ElencoValori(const QString& colonna, const QString& tabella,
                                   const QString& condizione, const QString& ordine,
                                   const QVariantList& parametri)
{
    RichiediNome(colonna);
    RichiediNome(tabella);
    static const QRegularExpression reOrdine(
        QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*(\\s+(ASC|DESC))?(\\s*,\\s*[A-Za-z_][A-Za-z0-9_]*(\\s+(ASC|DESC))?)*\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (!ordine.isEmpty() && !reOrdine.match(ordine).hasMatch())
        throw EKVTDatabase(QStringLiteral("Ordinamento non valido: ") + ordine);
    QString sql = QStringLiteral("SELECT ") + colonna + QStringLiteral(" FROM ") + tabella;
    if (!condizione.isEmpty())
        sql += QStringLiteral(" WHERE ") + condizione;
    sql += QStringLiteral(" GROUP BY ") + colonna;
    if (!ordine.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordine;
    if (!Query(sql, 0, parametri))
        return QString();
    QStringList valori;
    for (First(); !Eof(); Next())
        valori.append(FieldByName(colonna).AsString());
    return valori.join(QStringLiteral("\r\n"));
}

void TKVTDatabase::Next()
{
    if (m_posizione < m_righe.size())
        ++m_posizione;
}

TKVTCampo TKVTDatabase::FieldByName(const QString& nome) const
{
    if (m_righe.empty())
        return TKVTCampo();
    const QSqlRecord& riga = m_righe[qMin(m_posizione, m_righe.size() - 1)];
    const int indice = riga.indexOf(nome);
    if (indice < 0)
        throw EKVTDatabase(QStringLiteral("Campo non trovato: ") + nome);
    if (Eof())
        return TKVTCampo();
    return TKVTCampo(riga.value(indice));
}

TKVTCampo TKVTDatabase::Fields(int indice) const
{
    if (Eof() || indice < 0 || indice >= static_cast<int>(m_righe[m_posizione].count()))
        return TKVTCampo();
    return TKVTCampo(m_righe[m_posizione].value(indice));
}

bool TKVTDatabase::AggiornaStatistiche(const QStringList& tabelle, bool soloCresciute)
{
    if (!m_connesso || m_condivisa)
        return false;
    for (const QString& tabella : tabelle)
        RichiediNome(tabella);
    if (m_dialetto.SqlAggiornaStatistiche(tabelle).isEmpty())
        return true;
    QStringList scelte = tabelle;
    if (soloCresciute && !tabelle.isEmpty())
    {
        const QString sql = m_dialetto.SqlTabelleCresciute(static_cast<int>(tabelle.size()));
        QVariantList nomi;
        for (const QString& tabella : tabelle)
            nomi << tabella.toLower();
        try
        {
            Apri(sql, nomi);
        }
        catch (const EKVTDatabase&)
        {
            return false;
        }
        scelte.clear();
        for (First(); !Eof(); Next())
            scelte.append(Fields(0).AsString());
        m_righe.clear();
        if (scelte.isEmpty())
            return true;
        for (const QString& tabella : std::as_const(scelte))
            RichiediNome(tabella);
    }
    KVTContaIstruzione();
    QSqlQuery q(QSqlDatabase::database(m_nome, false));
    if (!q.exec(m_dialetto.SqlAggiornaStatistiche(scelte)))
        return false;
    // A kept statement would weigh its new plans against what its first ones cost on the tables
    // while they were small, and keep planning every run: it is prepared afresh.
    KVTDimenticaIstruzioni();
    return true;
}

bool TKVTDatabase::ColonnaEsiste(const QString& tabella, const QString& colonna)
{
    if (!m_connesso)
        return false;
    QSqlQuery q(QSqlDatabase::database(m_nome, false));
    KVTContaPreparazione();
    KVTContaIstruzione();
    q.prepare(m_dialetto.SqlColonnaEsiste());
    q.addBindValue(tabella);
    q.addBindValue(colonna);
    if (!q.exec())
    {
        kvt_database::NotaErrore(m_nome);
        return false;
    }
    return q.next();
}

bool TKVTDatabase::TabellaEsiste(const QString& tabella)
{
    if (!m_connesso)
        return false;
    QSqlQuery q(QSqlDatabase::database(m_nome, false));
    KVTContaPreparazione();
    KVTContaIstruzione();
    q.prepare(m_dialetto.SqlTabellaEsiste());
    q.addBindValue(tabella);
    if (!q.exec())
    {
        kvt_database::NotaErrore(m_nome);
        return false;
    }
    return q.next();
}

QString TKVTDatabase::BoolStr(bool valore)
{
    if (valore)
        return TestoSQLVero.isEmpty() ? QStringLiteral("true") : TestoSQLVero;
    return TestoSQLFalso.isEmpty() ? QStringLiteral("false") : TestoSQLFalso;
}

QString TKVTDatabase::AggiornaDaSuccessivo(const QString& tabella, const QString& colonnaInizio,
                                           const QString& colonnaFine, const QString& chiavi,
                                           const QString& condizioni)
{
    RichiediNome(tabella);
    RichiediNome(colonnaInizio);
    RichiediNome(colonnaFine);
    const QString alias = tabella + QStringLiteral("_temp");
    QString sql = QStringLiteral("UPDATE ") + tabella + QStringLiteral(" SET ") + colonnaFine +
                  QStringLiteral(" = (SELECT ") + alias + u'.' + colonnaInizio + QStringLiteral(" FROM ") +
                  tabella + QStringLiteral(" AS ") + alias + u' ' + QStringLiteral("WHERE ") + alias +
                  u'.' + colonnaInizio + QStringLiteral(" > ") + tabella + u'.' + colonnaInizio + u' ';
    for (const QString& k : chiavi.split(u',', Qt::SkipEmptyParts))
    {
        const QString chiave = k.trimmed();
        if (chiave.isEmpty())
            continue;
        RichiediNome(chiave);
        sql += QStringLiteral("AND ") + alias + u'.' + chiave + QStringLiteral(" = ") + tabella + u'.' +
               chiave + u' ';
    }
    sql += QStringLiteral("ORDER BY ") + alias + u'.' + colonnaInizio + TKVTDialetto::Limite(1) +
           QStringLiteral(") WHERE 1 = 1 ");
    static const QRegularExpression reCondizione(
        QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*\\s*(=|<>|<=|>=|<|>)\\s*\\?\\s*$"));
    for (const QString& w : condizioni.split(u',', Qt::SkipEmptyParts))
    {
        if (w.trimmed().isEmpty())
            continue;
        if (!reCondizione.match(w).hasMatch())
            throw EKVTDatabase(QStringLiteral("Condizione non valida: ") + w);
        sql += QStringLiteral("AND ") + w + u' ';
    }
    return sql;
}

QString TKVTDatabase::StringaConnessione(const QString& nomeDB)
{
    TKVTIniFile file(FileIni());
    if (!file.Esiste())
        return QString();
    return StringaDaSezione(file.LeggiSezione(kSezione), nomeDB);
}

bool TKVTDatabase::TestConnessione(const QString& stringaConnessione)
{
    return KVTProvaConnessione(stringaConnessione, nullptr);
}

int TKVTDatabase::ParametriConnessione(bool connesso)
{
    const QString ini = FileIni();
    int risultato = 0;
    if (TKVTIniFile(ini).Esiste())
    {
        TKVTIniFile file(ini);
        IKVTInterazione& interazione = KVTInterazione();
        std::unique_ptr<IKVTDialogoConnessione> dialogo;
        if (KVTLivelloConsente(TKVTAmbito::Connessione))
            dialogo = interazione.NuovoDialogoConnessione();
        else
            // An operator or a viewer neither sees nor changes the connection: the stored
            // settings are tried again, and whoever may change them is named.
            interazione.Messaggio(
                (connesso ? QStringLiteral("Le impostazioni di connessione al database possono essere modificate "
                                           "solo da un amministratore.")
                          : QStringLiteral("Connessione al database non riuscita.\r\n\r\nLe impostazioni di "
                                           "connessione possono essere controllate e modificate solo da un "
                                           "amministratore: rivolgersi all'amministratore di sistema.")),
                TKVTTipoMessaggio::Avviso);
        if (dialogo)
        {
            const QString modo = file.Leggi(kSezione, QStringLiteral("ModoAut"), QStringLiteral("SQLSERVER"));
            const TKVTCoppieConnessione modello = KVTAnalizzaStringaConnessione(file.Leggi(kSezione, ChiaveModello(modo)));
            // A server template may hold its values as written rather than as placeholders: the
            // window shows what is really used, so confirming it unchanged keeps the connection.
            const bool server = KVTValoreConnessione(modello, QStringLiteral("driver")).trimmed().toUpper() ==
                                QLatin1String("QPSQL");
            auto valore = [&](const char* chiave, const char* campo, const QString& predefinito) {
                const QString scritto = KVTValoreConnessione(modello, QLatin1String(chiave));
                if (server && !scritto.isEmpty() && !scritto.contains(u'#'))
                    return scritto;
                return file.Leggi(kSezione, QLatin1String(campo), predefinito);
            };
            // The stored password never reaches the window. The name KVT_GRUV is the program's
            // own SQLite file; a server's database gets no proposed name, since a server tells
            // its names apart by letter case.
            dialogo->ImpostaParametri(valore("host", "IPSql", QStringLiteral("localhost")),
                                      valore("user", "User", QStringLiteral("sa")), QString(),
                                      file.Leggi(kSezione, QStringLiteral("InstanceName"), QStringLiteral("SQLEXPRESS")),
                                      valore("database", "DDBName", server ? QString() : QStringLiteral("KVT_GRUV")), modo,
                                      file.Leggi(kSezione, QStringLiteral("SQLVersion"), QStringLiteral("2003-UP")));
            const QString porta = KVTValoreConnessione(modello, QStringLiteral("port"));
            dialogo->ImpostaDatabase(KVTValoreConnessione(modello, QStringLiteral("driver")),
                                     porta.isEmpty() ? QStringLiteral("5432") : porta);
            dialogo->MostraStatoConnessione(connesso);
            bool salvati = false;
            auto salva = [&] {
                salvati = true;
                for (const auto& [chiave, valore] : ImpostazioniDialogo(file.LeggiSezione(kSezione), *dialogo))
                    file.Scrivi(kSezione, chiave, valore);
            };
            // The window tries each set of values the user confirms, and stays open with the
            // cause while they fail. Values are written into the settings file only once they
            // connect: after a failed test "Annulla" leaves the file as the window found it.
            dialogo->ImpostaVerifica([&]() -> QString {
                QHash<QString, QString> sezione = file.LeggiSezione(kSezione);
                bool daScrivere = false;
                const QList<QPair<QString, QString>> chiavi = ImpostazioniDialogo(sezione, *dialogo, &daScrivere);
                // Nothing is sent to a server the stored password was not stored for.
                if (daScrivere)
                    return kPasswordDaScrivere;
                for (const auto& [chiave, valore] : chiavi)
                    sezione.insert(chiave.toLower(), valore);
                QString errore;
                bool aperta = false;
                try
                {
                    aperta = KVTProvaConnessione(StringaDaSezione(sezione, QString()), &errore);
                }
                catch (...)
                {
                    aperta = false;
                }
                if (aperta)
                {
                    salva();
                    return QString();
                }
                return KVTCausaConnessione(errore);
            });
            if (dialogo->Esegui() == KVT_MR_OK && !salvati)
                salva();
        }

        std::unique_ptr<IKVTProgresso> progresso = interazione.NuovoProgresso();
        progresso->Avvia(QStringLiteral("Test di connessione al database"), 10);
        progresso->Registra(QStringLiteral("Connessione al database in corso"));
        progresso->Avanza(QStringLiteral("CONNECTION"));
        interazione.ElaboraMessaggi();
        bool riuscito = false;
        try
        {
            riuscito = TestConnessione(StringaConnessione());
        }
        catch (...)
        {
            riuscito = false;
        }
        if (riuscito)
        {
            risultato = 1;
            progresso->Registra(QStringLiteral("Connessione al database avvenuta con successo"));
            progresso->Avanza(QStringLiteral("CONNECT"));
            interazione.ElaboraMessaggi();
        }
        else
        {
            risultato = -1;
            progresso->Registra(QStringLiteral("Connessione al database non riuscita"));
            progresso->Avanza(QStringLiteral("DISCONNECT"));
            interazione.ElaboraMessaggi();
            interazione.Pausa(1500);
        }
    }
    TestoSQLVero = LeggiIni(ini, kSezione, QStringLiteral("BoolStrTrue"));
    TestoSQLFalso = LeggiIni(ini, kSezione, QStringLiteral("BoolStrFalse"));
    return risultato;
}

bool TKVTDatabase::VerificaConnessione(bool connesso)
{
    const int risultato = ParametriConnessione(connesso);
    if (risultato == 0)
    {
        // Without a settings file the dialog can never succeed: say so instead of repeating.
        KVTInterazione().Messaggio(
            QStringLiteral("ERRORE: file delle impostazioni non trovato:\r\n") + FileIni() +
                QStringLiteral("\r\n\r\nImpossibile connettersi al database."),
            TKVTTipoMessaggio::Errore);
        return false;
    }
    return risultato == 1;
}

void KVTContaIstruzione()
{
    g_istruzioni.fetch_add(1, std::memory_order_relaxed);
}

void KVTContaPreparazione()
{
    g_preparazioni.fetch_add(1, std::memory_order_relaxed);
}

void KVTContaAttesaScaduta()
{
    g_atteseScadute.fetch_add(1, std::memory_order_relaxed);
}

SKVTContatoriDatabase KVTContatoriDatabase()
{
    return {g_istruzioni.load(std::memory_order_relaxed), g_preparazioni.load(std::memory_order_relaxed),
            g_atteseScadute.load(std::memory_order_relaxed)};
}

std::unique_ptr<TKVTDatabase> NuovoDatabase()
{
    return std::make_unique<TKVTDatabase>();
}

bool TKVTDatabase::ScriviSenzaAttesa(const QString& sql, const QVariantList& parametri)
{
    if (!m_connesso)
        return false;
    const bool sqlite = !m_condivisa && m_dialetto.Tipo() == TKVTTipoDatabase::SQLite;
    QSqlQuery q(QSqlDatabase::database(m_nome, false));
    if (sqlite)
        kvt_database::TogliAttesaSQLite(q, m_nome);
    m_senzaAttesa = true;
    // The connection waits as usual again, whatever the statement did.
    const auto ripristina = qScopeGuard(
        [&]
        {
            m_senzaAttesa = false;
            if (sqlite)
                kvt_database::ImpostaAttesaSQLite(q, m_nome, m_dialetto, kvt_database::AttesaNormaleSQLite());
        });
    try
    {
        Esegui(sql, parametri, false);
        return true;
    }
    catch (const EKVTDatabase& e)
    {
        if (!e.Occupato())
            throw;
        return false;
    }
}
