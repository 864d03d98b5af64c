#include "u_KVTDatabase.h"

#include "u_KVTConnessioni.h"
#include "u_KVTContatoriDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTPermessi.h"
#include "u_KVTScriptSQL.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QStandardPaths>

#include <atomic>
#include <map>

namespace
{
std::atomic<qint64> g_istruzioni{0};
std::atomic<qint64> g_preparazioni{0};
std::atomic<qint64> g_atteseScadute{0};

const QString kSezione = QStringLiteral("DATABASE");

struct TransazioneDelThread
{
    QString nome;
    int profondita = 0;
    bool annullata = false;
    // A statement of the unit failed outside a savepoint that undid it: PostgreSQL has
    // aborted the transaction, and SQLite is made to behave alike, so the unit cannot commit.
    bool fallita = false;
    int puntiRipristino = 0;
    TKVTDialetto dialetto;
    // What the unit has read and keeps: key -> (table it comes from, value).
    std::map<QString, std::pair<QString, std::any>> memoria;
    // What runs once the outermost unit has ended.
    std::vector<std::function<void()>> alTermine;
};

TransazioneDelThread& Transazione()
{
    thread_local TransazioneDelThread t;
    return t;
}

/// The command of the user at work on this thread (TKVTAttesaComando).
struct ComandoDelThread
{
    int profondita = 0;
    QString testoOccupato;
    // A wait of the command has run past the bound: nothing waits again until the command ends.
    bool scaduta = false;
};

ComandoDelThread& Comando()
{
    thread_local ComandoDelThread c;
    return c;
}

/// The error of a wait for another workstation that ran past the bound: counted, the command at
/// work (if any) waits no more, and the text is the command's busy message, never the driver's.
EKVTDatabase AttesaScaduta()
{
    ComandoDelThread& c = Comando();
    // Once the command has waited in vain its units and locks give up at once: no wait ran out.
    if (c.profondita == 0 || !c.scaduta)
        g_atteseScadute.fetch_add(1, std::memory_order_relaxed);
    if (c.profondita > 0)
    {
        c.scaduta = true;
        return EKVTDatabase(c.testoOccupato, true);
    }
    return EKVTDatabase(TKVTAttesaComando::TestoOccupatoGenerico(), true);
}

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

/// The text of a database error for the message and the log: the database's reason without
/// values, the driver's own words, and the statement with its "?" marks (its values are bound,
/// so never part of it).
/// True when the statement gave up waiting for another workstation: PostgreSQL's lock_timeout
/// ("lock_not_available"), SQLite's busy timeout (SQLITE_BUSY, also in its extended forms).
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

/// Forgets what the unit of work of this thread keeps from a table that `sql` writes: a statement
/// that names the table and is no SELECT.
void DimenticaScritti(const QString& sql)
{
    auto& memoria = Transazione().memoria;
    if (memoria.empty())
        return;
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    if (QStringView(sql).mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0)
        return;
    for (auto it = memoria.begin(); it != memoria.end();)
        it = sql.contains(it->second.first, Qt::CaseInsensitive) ? memoria.erase(it) : std::next(it);
}

/// Runs what waited for the end of the unit of work of this thread (which has just ended).
void EseguiAlTermine()
{
    std::vector<std::function<void()>> azioni;
    azioni.swap(Transazione().alTermine);
    for (const std::function<void()>& azione : azioni)
    {
        try
        {
            azione();
        }
        catch (...)
        {
            // One failed action does not keep the others from running.
        }
    }
}

/// Notes that a statement on the connection `nome` failed: when the connection is the one of
/// the open unit of work, the unit can no longer commit.
void NotaErrore(const QString& nome)
{
    TransazioneDelThread& t = Transazione();
    if (t.profondita > 0 && !nome.isEmpty() && t.nome == nome)
        t.fallita = true;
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
        TransazioneDelThread& t = Transazione();
        if (t.profondita > 0)
        {
            m_nome = t.nome;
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
        m_dialetto = Transazione().dialetto;
    m_connesso = !m_nome.isEmpty() && QSqlDatabase::database(m_nome, false).isOpen();
    return m_connesso;
}

void TKVTDatabase::Esegui(const QString& sql, const QVariantList& parametri, bool leggiRighe)
{
    DimenticaScritti(sql);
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
            const QString testo = TestoErrore(*preparata, sql);
            const bool occupato = ErroreOccupato(*preparata);
            preparata->finish();
            // Inside a unit of work the failure stands (PostgreSQL has aborted the unit, which
            // could not even free the statement now): the statement is forgotten once the unit
            // has ended. Outside, the statement failed alone: it is prepared afresh once, for a
            // table changed since it was kept ("cached plan must not change result type"); a
            // statement the database refuses for itself fails again below.
            if (m_condivisa)
            {
                NotaErrore(m_nome);
                TKVTTransazione::AlTermine([nome = m_nome, sql] { KVTScartaIstruzione(nome, sql); });
                if (occupato)
                    throw AttesaScaduta();
                throw EKVTDatabase(testo, occupato);
            }
            KVTScartaIstruzione(m_nome, sql);
            // A busy database is not a changed table: preparing afresh would only wait again.
            if (occupato)
            {
                if (m_senzaAttesa)
                    throw EKVTDatabase(TKVTAttesaComando::TestoOccupatoGenerico(), true);
                throw AttesaScaduta();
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
        NotaErrore(m_nome);
        if (!ErroreOccupato(q))
            throw EKVTDatabase(TestoErrore(q, sql));
        if (m_senzaAttesa)
            throw EKVTDatabase(TKVTAttesaComando::TestoOccupatoGenerico(), true);
        throw AttesaScaduta();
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
    // A kept statement would weigh its new plans against what its first ones cost on the small
    // tables of before, and keep planning every run: it is prepared afresh.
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
        NotaErrore(m_nome);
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
        NotaErrore(m_nome);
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

SKVTContatoriDatabase KVTContatoriDatabase()
{
    return {g_istruzioni.load(std::memory_order_relaxed), g_preparazioni.load(std::memory_order_relaxed),
            g_atteseScadute.load(std::memory_order_relaxed)};
}

std::unique_ptr<TKVTDatabase> NuovoDatabase()
{
    return std::make_unique<TKVTDatabase>();
}

// ---------------------------------------------------------------------------------------------
// Backup

namespace
{
const QString kSorgenteDatabase = QStringLiteral("TKVTDatabase");
/// A backup is written under its name followed by this until it is complete: a copy cut short (a
/// closed program, a full disk) never carries a backup's name.
const QString kSuffissoParziale = QStringLiteral(".parziale");
/// How long a backup waits for another one writing into the same folder to end (milliseconds).
constexpr int kAttesaBackup = 30000;

/// The database name in a form that is safe as part of a file name: letters, digits, "_",
/// "-" and "." are kept, anything else (a path separator above all) becomes "_".
QString NomeFileSicuro(const QString& nome)
{
    QString r;
    for (const QChar c : nome)
        r += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' || c == u'-' || c == u'.' ? c : u'_';
    if (r.isEmpty() || r.startsWith(u'.'))
        r.prepend(u'_');
    return r;
}

/// The next backup file: "YYYY_MM_DD-HH_NN_SS-<database>.bak" in the folder "Backup" of the
/// program folder, which is created (owner only) when missing. Empty when the folder cannot
/// be made.
QString NuovoFileBackup()
{
    const QString cartella = CartellaRiservata(QStringLiteral("Backup"));
    if (cartella.isEmpty())
        return QString();
    QString nomeDB = LeggiIni(FileIni(), kSezione, QStringLiteral("DDBName"));
    if (nomeDB.trimmed().isEmpty())
        nomeDB = QStringLiteral("KVT_GRUV");
    const QString base = cartella +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd-HH_mm_ss")) + u'-' +
                         NomeFileSicuro(nomeDB);
    QString file = base + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(file) || QFileInfo::exists(file + kSuffissoParziale); ++n)
        file = base + u'-' + QString::number(n) + QStringLiteral(".bak");
    return file;
}

/// A libpq connection value, quoted so that blanks and quotes stay inside it.
QString ValoreConninfo(const QString& valore)
{
    QString v = valore;
    v.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    v.replace(QStringLiteral("'"), QStringLiteral("\\'"));
    return u'\'' + v + u'\'';
}

/// pg_dump on the search path, else the newest one of the PostgreSQL installation.
QString ProgrammaPgDump()
{
    QString programma = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (!programma.isEmpty())
        return programma;
    QDir radice(QStringLiteral("/usr/lib/postgresql"));
    QStringList versioni = radice.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versioni.begin(), versioni.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versioni)
    {
        const QString candidato = radice.filePath(v + QStringLiteral("/bin/pg_dump"));
        if (QFileInfo(candidato).isExecutable())
            return candidato;
    }
    return QString();
}
} // namespace

bool TKVTDatabase::Backup()
{
    // An administrator's work; the backup before an update at the start is BackupAggiornamento.
    if (!KVTModificaConsentita(TKVTAmbito::Backup, kSorgenteDatabase, QStringLiteral("BACKUP DATABASE")))
    {
        m_fileBackup.clear();
        m_erroreBackup = QStringLiteral("operazione non consentita all'utente");
        return false;
    }
    return EseguiBackup();
}

bool TKVTDatabase::BackupAggiornamento()
{
    // The start's own work (TKVTOperazioneDiSistema) or an administrator's, as Backup.
    return Backup();
}

bool TKVTDatabase::EseguiBackup()
{
    m_fileBackup.clear();
    m_erroreBackup.clear();
    bool riuscito = false;
    if (!m_connesso)
        m_erroreBackup = QStringLiteral("database non connesso");
    else
    {
        // One backup at a time in the folder: the one that holds its lock removes what a backup cut
        // short left there (".parziale" files), which no other backup can be writing meanwhile. A
        // lock left by a program that was killed is taken over at once.
        const QString cartella = CartellaRiservata(QStringLiteral("Backup"));
        QLockFile blocco(cartella + QStringLiteral(".backup.lock"));
        blocco.setStaleLockTime(0);
        QString file;
        if (cartella.isEmpty() || !QFileInfo(cartella).isDir())
            m_erroreBackup = QStringLiteral("la cartella Backup del programma non può essere creata: ") +
                             CartellaApplicazione() + QStringLiteral("Backup");
        else if (!blocco.tryLock(kAttesaBackup))
            m_erroreBackup = QStringLiteral("un altro backup è in corso nella cartella ") + cartella +
                             QStringLiteral(": riprovare al suo termine");
        else
        {
            for (const QString& resto :
                 QDir(cartella).entryList({u'*' + kSuffissoParziale}, QDir::Files | QDir::Hidden))
                QFile::remove(cartella + resto);
            file = NuovoFileBackup();
        }
        if (!file.isEmpty())
        {
            const QString parziale = file + kSuffissoParziale;
            try
            {
                riuscito = m_dialetto.Tipo() == TKVTTipoDatabase::SQLite ? BackupSQLite(parziale)
                                                                           : BackupPostgreSQL(parziale);
            }
            catch (...)
            {
                riuscito = false;
            }
            if (riuscito && QFileInfo(parziale).size() > 0)
            {
                QFile::setPermissions(parziale, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                riuscito = QFile::rename(parziale, file);
                if (riuscito)
                    m_fileBackup = file;
                else
                    m_erroreBackup = QStringLiteral("il file di backup non può essere rinominato: ") + file;
            }
            else
                riuscito = false;
            if (!riuscito)
            {
                // A partial file is no backup: it would only mislead whoever restores it.
                QFile::remove(parziale);
                if (m_erroreBackup.isEmpty())
                    m_erroreBackup = QStringLiteral("il file di backup non è stato scritto: ") + file;
            }
        }
    }
    if (ColonnaEsiste(QStringLiteral("tb_Log"), QStringLiteral("Livello")))
    {
        if (riuscito)
            KVTScriviLog(kSorgenteDatabase, QStringLiteral("BACKUP DATABASE: Backup eseguito correttamente"), 1);
        else
            KVTScriviLog(kSorgenteDatabase,
                         QStringLiteral("ERRORE - BACKUP DATABASE: Errore nell'operazione di backup"), 99);
    }
    return riuscito;
}

bool TKVTDatabase::BackupSQLite(const QString& file)
{
    // A connection of its own: VACUUM cannot run inside the unit of work this object may
    // belong to, and it copies the last committed state, which is what a backup must hold.
    QString errore;
    const QString nome = KVTPrendiConnessione(StringaConnessione(), &errore);
    if (nome.isEmpty())
    {
        m_erroreBackup = QStringLiteral("il database non può essere aperto: ") + errore;
        return false;
    }
    bool ok = false;
    {
        QSqlQuery q(QSqlDatabase::database(nome, false));
        ok = q.prepare(QStringLiteral("VACUUM INTO ?"));
        if (ok)
        {
            q.addBindValue(file);
            ok = q.exec();
        }
        if (!ok)
            m_erroreBackup = QStringLiteral("la copia del database non è riuscita: ") + q.lastError().text().trimmed();
    }
    KVTRestituisciConnessione(nome);
    return ok;
}

bool TKVTDatabase::BackupPostgreSQL(const QString& file)
{
    const QString programma = ProgrammaPgDump();
    if (programma.isEmpty())
    {
        m_erroreBackup = QStringLiteral("il programma pg_dump di PostgreSQL non è installato su questo computer");
        return false;
    }
    const TKVTCoppieConnessione coppie = KVTAnalizzaStringaConnessione(StringaConnessione());
    // The connection goes to pg_dump as one libpq connection text with every value quoted;
    // the password never appears among the arguments.
    QStringList conninfo;
    const QList<QPair<QString, QString>> chiavi = {{QStringLiteral("host"), QStringLiteral("host")},
                                                   {QStringLiteral("port"), QStringLiteral("port")},
                                                   {QStringLiteral("user"), QStringLiteral("user")},
                                                   {QStringLiteral("database"), QStringLiteral("dbname")}};
    for (const auto& [nostra, libpq] : chiavi)
    {
        const QString valore = KVTValoreConnessione(coppie, nostra);
        if (!valore.isEmpty())
            conninfo.append(libpq + u'=' + ValoreConninfo(valore));
    }
    bool timeout = false;
    const QStringList opzioni =
        KVTValoreConnessione(coppie, QStringLiteral("options")).split(u';', Qt::SkipEmptyParts);
    for (const QString& opzione : opzioni)
    {
        const qsizetype uguale = opzione.indexOf(u'=');
        if (uguale <= 0)
            continue;
        const QString chiave = opzione.left(uguale).trimmed();
        static const QRegularExpression reChiave(QStringLiteral("^[a-z_]+$"));
        if (!reChiave.match(chiave).hasMatch())
            continue;
        timeout = timeout || chiave == QLatin1String("connect_timeout");
        conninfo.append(chiave + u'=' + ValoreConninfo(opzione.mid(uguale + 1).trimmed()));
    }
    if (!timeout)
        conninfo.append(QStringLiteral("connect_timeout=10"));

    QProcess pgDump;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    const QString password = KVTValoreConnessione(coppie, QStringLiteral("password"));
    if (password.isEmpty())
        ambiente.remove(QStringLiteral("PGPASSWORD"));
    else
        ambiente.insert(QStringLiteral("PGPASSWORD"), password);
    pgDump.setProcessEnvironment(ambiente);
    pgDump.setProcessChannelMode(QProcess::SeparateChannels);
    pgDump.setStandardInputFile(QProcess::nullDevice());
    pgDump.start(programma, {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                             QStringLiteral("--file=") + file, QStringLiteral("--dbname=") + conninfo.join(u' ')});
    if (!pgDump.waitForStarted(30000))
    {
        m_erroreBackup = QStringLiteral("il programma pg_dump non si è avviato: ") + programma;
        return false;
    }
    // The window stays alive while the server writes the dump.
    while (!pgDump.waitForFinished(100))
    {
        if (pgDump.state() == QProcess::NotRunning)
            break;
        KVTInterazione().ElaboraMessaggi();
    }
    if (pgDump.exitStatus() == QProcess::NormalExit && pgDump.exitCode() == 0)
        return true;
    // What pg_dump said (it never repeats the password, which it had in its environment only).
    QString detto = QString::fromLocal8Bit(pgDump.readAllStandardError()).trimmed();
    detto.replace(u'\n', u' ');
    m_erroreBackup = QStringLiteral("pg_dump non è riuscito") +
                     (detto.isEmpty() ? QString() : QStringLiteral(": ") + detto.left(500));
    return false;
}

// ---------------------------------------------------------------------------------------------

namespace
{
/// The longest wait for another workstation's lock set for the tests; 0: the defaults.
std::atomic<int> g_attesaBlocchi{0};
constexpr int kAttesaPostgreSQL = 30000;
constexpr int kAttesaSQLite = 15000; // the busy timeout every SQLite connection is opened with

/// The busy timeout each SQLite connection of this thread was last given.
QHash<QString, int>& AttesaApplicata()
{
    thread_local QHash<QString, int> applicata;
    return applicata;
}

/// SQLite's wait for the database's write lock: the busy timeout, or the wait set for the tests.
int AttesaNormaleSQLite()
{
    const int impostata = g_attesaBlocchi.load();
    return impostata > 0 ? impostata : kAttesaSQLite;
}

/// The wait of a unit of work begun now on SQLite: none once the command at work has waited in
/// vain.
int AttesaSQLite()
{
    return TKVTAttesaComando::Scaduta() ? 0 : AttesaNormaleSQLite();
}

/// A wait set apart from SQLite's default reaches each connection before its next unit of work.
void ImpostaAttesaSQLite(QSqlQuery& q, const QString& nome, const TKVTDialetto& dialetto, int attesa)
{
    if (dialetto.Tipo() != TKVTTipoDatabase::SQLite)
        return;
    // A wait set apart is given to every unit (a connection opened again under a name has the
    // default); the default again only where another one was set.
    if (attesa == kAttesaSQLite && AttesaApplicata().value(nome, kAttesaSQLite) == attesa)
        return;
    KVTContaIstruzione();
    if (q.exec(QStringLiteral("PRAGMA busy_timeout = ") + QString::number(attesa)))
        AttesaApplicata().insert(nome, attesa);
}
} // namespace

int TKVTTransazione::AttesaBlocchi()
{
    const int attesa = g_attesaBlocchi.load();
    if (attesa > 0)
        return attesa;
    return Transazione().profondita > 0 && Transazione().dialetto.Tipo() == TKVTTipoDatabase::SQLite
               ? kAttesaSQLite
               : kAttesaPostgreSQL;
}

void TKVTTransazione::ImpostaAttesaBlocchi(int millisecondi)
{
    g_attesaBlocchi.store(std::max(0, millisecondi));
}

TKVTTransazione::TKVTTransazione()
{
    TransazioneDelThread& t = Transazione();
    if (t.profondita == 0)
    {
        const QString stringa = TKVTDatabase::StringaConnessione();
        QString errore;
        const QString nome = KVTPrendiConnessione(stringa, &errore);
        if (nome.isEmpty())
            throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database: ") + errore);
        const TKVTDialetto dialetto = TKVTDialetto::DaDriver(
            KVTValoreConnessione(KVTAnalizzaStringaConnessione(stringa), QStringLiteral("driver")));
        // SQLite takes the write lock at once, so two workstations never deadlock upgrading a
        // read lock.
        const QString inizio = dialetto.Tipo() == TKVTTipoDatabase::SQLite
                                   ? QStringLiteral("BEGIN IMMEDIATE")
                                   : QStringLiteral("BEGIN");
        QSqlQuery q(QSqlDatabase::database(nome, false));
        const int attesa = AttesaSQLite();
        ImpostaAttesaSQLite(q, nome, dialetto, attesa);
        KVTContaIstruzione();
        const bool iniziata = q.exec(inizio);
        // A unit begun without waiting leaves the connection waiting as usual afterwards.
        if (attesa == 0)
            ImpostaAttesaSQLite(q, nome, dialetto, AttesaNormaleSQLite());
        if (!iniziata)
        {
            const QString testo = TestoErrore(q, inizio);
            const bool occupato = ErroreOccupato(q);
            q = QSqlQuery();
            KVTRestituisciConnessione(nome);
            if (occupato)
                throw AttesaScaduta();
            throw EKVTDatabase(testo);
        }
        t.nome = nome;
        t.dialetto = dialetto;
        t.annullata = false;
        t.fallita = false;
        t.puntiRipristino = 0;
        t.memoria.clear();
    }
    ++t.profondita;
}

TKVTTransazione::~TKVTTransazione()
{
    if (m_conclusa)
        return;
    TransazioneDelThread& t = Transazione();
    if (--t.profondita > 0)
    {
        t.annullata = true;
        return;
    }
    EseguiSemplice(t.nome, QStringLiteral("ROLLBACK"));
    KVTRestituisciConnessione(t.nome);
    t.nome.clear();
    t.memoria.clear();
    EseguiAlTermine();
}

void TKVTTransazione::Commit()
{
    if (m_conclusa)
        return;
    m_conclusa = true;
    TransazioneDelThread& t = Transazione();
    if (--t.profondita > 0)
        return;
    const QString nome = t.nome;
    t.nome.clear();
    t.memoria.clear();
    if (t.annullata || t.fallita)
    {
        EseguiSemplice(nome, QStringLiteral("ROLLBACK"));
        KVTRestituisciConnessione(nome);
        EseguiAlTermine();
        throw EKVTDatabase(t.fallita ? QStringLiteral("Operazione non riuscita: il database ha rifiutato un'istruzione "
                                                      "e le modifiche non sono state salvate")
                                     : QStringLiteral("Operazione annullata: le modifiche non sono state salvate"));
    }
    QSqlQuery q(QSqlDatabase::database(nome, false));
    KVTContaIstruzione();
    if (!q.exec(QStringLiteral("COMMIT")))
    {
        const QString testo = TestoErrore(q, QStringLiteral("COMMIT"));
        EseguiSemplice(nome, QStringLiteral("ROLLBACK"));
        q = QSqlQuery();
        KVTRestituisciConnessione(nome);
        EseguiAlTermine();
        throw EKVTDatabase(testo);
    }
    q = QSqlQuery();
    KVTRestituisciConnessione(nome);
    EseguiAlTermine();
    // The database took this unit's work: log rows kept while it was busy are written now.
    KVTScriviLogInSospeso();
}

bool TKVTTransazione::Attiva()
{
    return Transazione().profondita > 0;
}

bool TKVTTransazione::Fallita()
{
    const TransazioneDelThread& t = Transazione();
    return t.profondita > 0 && t.fallita;
}

bool TKVTTransazione::Compromessa()
{
    const TransazioneDelThread& t = Transazione();
    return t.profondita > 0 && (t.fallita || t.annullata);
}

void TKVTTransazione::AlTermine(std::function<void()> azione)
{
    if (!azione)
        return;
    if (Transazione().profondita == 0)
        azione();
    else
        Transazione().alTermine.push_back(std::move(azione));
}

const std::any* TKVTTransazione::Ricordo(const QString& chiave)
{
    const TransazioneDelThread& t = Transazione();
    if (t.profondita == 0)
        return nullptr;
    const auto it = t.memoria.find(chiave);
    return it == t.memoria.end() ? nullptr : &it->second.second;
}

void TKVTTransazione::Ricorda(const QString& chiave, const QString& tabella, std::any valore)
{
    TransazioneDelThread& t = Transazione();
    if (t.profondita > 0)
        t.memoria.insert_or_assign(chiave, std::make_pair(tabella, std::move(valore)));
}

bool TKVTTransazione::Blocca(const QString& nome, int numero, bool* preso)
{
    if (!TKVTDatabase().Connesso())
        return false;
    Blocca(nome, QList<int>{numero}, preso);
    return true;
}

namespace
{
/// The wait for a lock held elsewhere: the usual one, or, once the command at work has waited in
/// vain, none (1 ms: PostgreSQL's 0 would wait without end).
int AttesaBloccoComando()
{
    return TKVTAttesaComando::Scaduta() ? 1 : TKVTTransazione::AttesaBlocchi();
}
} // namespace

void TKVTTransazione::Blocca(const QString& nome, const QList<int>& numeri, bool* preso)
{
    if (preso)
        *preso = false;
    TKVTDatabase db;
    const QString sql = db.Dialetto().SqlBlocchiTransazione();
    if (sql.isEmpty())
        return;
    QStringList mancanti;
    QStringList chiavi;
    for (const int numero : numeri)
    {
        const QString chiave = QStringLiteral("blocco %1 %2").arg(nome).arg(numero);
        if (Ricordo(chiave) || chiavi.contains(chiave))
            continue;
        chiavi.append(chiave);
        mancanti.append(QString::number(numero));
    }
    if (mancanti.isEmpty())
        return;
    if (!db.Apri(sql, {nome, QString::number(AttesaBloccoComando()), mancanti.join(u',')}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    for (const QString& chiave : chiavi)
        Ricorda(chiave, QStringLiteral("(blocco)"), true);
    if (preso)
        *preso = true;
}

QList<int> TKVTTransazione::BloccaElenco(const QString& nome, const QString& numeri, const QVariantList& parametri)
{
    TKVTDatabase db;
    const QString sql = db.Dialetto().SqlBlocchiElenco(numeri);
    if (sql.isEmpty())
        return {};
    if (!db.Apri(sql, QVariantList{nome, QString::number(AttesaBloccoComando())} + parametri))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    QList<int> presi;
    for (db.First(); !db.Eof(); db.Next())
    {
        presi.append(db.Fields(0).AsInteger());
        Ricorda(QStringLiteral("blocco %1 %2").arg(nome).arg(presi.last()), QStringLiteral("(blocco)"), true);
    }
    return presi;
}

// ---------------------------------------------------------------------------------------------

TKVTAttesaComando::TKVTAttesaComando(const QString& testoOccupato)
{
    ComandoDelThread& c = Comando();
    m_testoPrecedente = c.testoOccupato;
    c.testoOccupato = testoOccupato;
    if (c.profondita++ == 0)
        c.scaduta = false;
}

TKVTAttesaComando::~TKVTAttesaComando()
{
    ComandoDelThread& c = Comando();
    c.testoOccupato = m_testoPrecedente;
    if (--c.profondita == 0)
        c.scaduta = false;
}

bool TKVTAttesaComando::Scaduta()
{
    return Comando().profondita > 0 && Comando().scaduta;
}

QString TKVTAttesaComando::TestoOccupatoGenerico()
{
    return QStringLiteral("I dati richiesti sono in uso su un'altra postazione: l'operazione non è stata eseguita, "
                          "riprovare tra poco.");
}

bool TKVTDatabase::ScriviSenzaAttesa(const QString& sql, const QVariantList& parametri)
{
    if (!m_connesso)
        return false;
    const bool sqlite = !m_condivisa && m_dialetto.Tipo() == TKVTTipoDatabase::SQLite;
    QSqlQuery q(QSqlDatabase::database(m_nome, false));
    if (sqlite)
    {
        KVTContaIstruzione();
        q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
        AttesaApplicata().insert(m_nome, 0);
    }
    m_senzaAttesa = true;
    // The connection waits as usual again, whatever the statement did.
    const auto ripristina = qScopeGuard(
        [&]
        {
            m_senzaAttesa = false;
            if (sqlite)
                ImpostaAttesaSQLite(q, m_nome, m_dialetto, AttesaNormaleSQLite());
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

// ---------------------------------------------------------------------------------------------

TKVTPuntoRipristino::TKVTPuntoRipristino()
{
    TransazioneDelThread& t = Transazione();
    if (t.profondita == 0)
        return;
    const QString nome = QStringLiteral("kvt_punto_%1").arg(++t.puntiRipristino);
    QSqlQuery q(QSqlDatabase::database(t.nome, false));
    const QString sql = QStringLiteral("SAVEPOINT ") + nome;
    KVTContaIstruzione();
    if (!q.exec(sql))
    {
        // A unit whose transaction has already failed takes no savepoint: nothing more can
        // run in it.
        t.fallita = true;
        throw EKVTDatabase(TestoErrore(q, sql));
    }
    m_nome = nome;
    m_connessione = t.nome;
    m_fallitaPrima = t.fallita;
}

TKVTPuntoRipristino::~TKVTPuntoRipristino()
{
    if (m_nome.isEmpty() || m_concluso)
        return;
    TransazioneDelThread& t = Transazione();
    if (t.profondita == 0 || t.nome != m_connessione)
        return;
    // Undoes the work done under the point, the failed statement included: the unit of work
    // is as it was when the point was taken. What the unit read meanwhile may be undone too.
    t.memoria.clear();
    if (EseguiSemplice(m_connessione, QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_nome) &&
        EseguiSemplice(m_connessione, QStringLiteral("RELEASE SAVEPOINT ") + m_nome))
        t.fallita = m_fallitaPrima;
    else
        t.fallita = true;
}

void TKVTPuntoRipristino::Mantieni()
{
    m_concluso = true;
}

void TKVTPuntoRipristino::Rilascia()
{
    if (m_nome.isEmpty() || m_concluso)
        return;
    m_concluso = true;
    TransazioneDelThread& t = Transazione();
    if (t.profondita == 0 || t.nome != m_connessione)
        return;
    if (!EseguiSemplice(m_connessione, QStringLiteral("RELEASE SAVEPOINT ") + m_nome))
        t.fallita = true;
}
