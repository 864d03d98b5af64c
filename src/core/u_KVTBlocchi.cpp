#include "u_KVTBlocchi.h"

#include "u_KVTContatoriDatabase.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatabaseInterno.h"
#include "u_KVTTransazione.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <vector>

namespace
{
/// The longest wait for another workstation's lock set for the tests; 0: the defaults.
std::atomic<int> g_attesaBlocchi{0};
constexpr int kAttesaSQLite = 15000; // the busy timeout every SQLite connection is opened with
/// How far a unit's wait on PostgreSQL may stand from what is left of its command's bound.
constexpr int kTolleranzaMs = 100;

/// The command of the user at work on this thread (TKVTAttesaComando).
struct ComandoDelThread
{
    int profondita = 0;
    TKVTTestoOccupato testoOccupato;
    // A wait of the command has run past the bound: nothing waits again until the command ends.
    bool scaduta = false;
    // How long the command has waited for other workstations so far (milliseconds), whatever each
    // wait ended with: its waits share one bound.
    qint64 atteso = 0;
    // What runs once the outermost command has ended.
    std::vector<std::function<void()>> alTermine;
};

ComandoDelThread& Comando()
{
    thread_local ComandoDelThread c;
    return c;
}

/// The busy timeout each SQLite connection of this thread was last given.
QHash<QString, int>& AttesaApplicata()
{
    thread_local QHash<QString, int> applicata;
    return applicata;
}

/// What is left of the bound `attesa` to the command at work on this thread, once its waits so
/// far are taken off (0 when they have used it up, or when one ran out); the whole bound outside a
/// command.
qint64 Residuo(int attesa)
{
    const ComandoDelThread& c = Comando();
    if (c.profondita == 0)
        return attesa;
    if (c.scaduta)
        return 0;
    return std::max<qint64>(0, attesa - c.atteso);
}

/// The key under which the open unit of work remembers a lock it holds.
QString ChiaveBlocco(const QString& nome, int numero)
{
    return QStringLiteral("blocco %1 %2").arg(nome).arg(numero);
}

/// Called while a lock statement's error is handled: a busy one is refused with the caller's
/// message, when it gives one (the wait was counted when it ran out); any other goes on as it is.
[[noreturn]] void RifiutaOccupato(const EKVTDatabase& e, const TKVTTestoOccupato& testoOccupato)
{
    if (e.Occupato() && testoOccupato)
        throw EKVTDatabase(testoOccupato(), true);
    throw;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The waits for another workstation

namespace kvt_database
{
EKVTDatabase AttesaScaduta(const TKVTTestoOccupato& testo)
{
    ComandoDelThread& c = Comando();
    // Once the command has waited in vain its units and locks give up at once: no wait ran out.
    if (c.profondita == 0 || !c.scaduta)
        KVTContaAttesaScaduta();
    if (c.profondita > 0)
        c.scaduta = true;
    if (testo)
        return EKVTDatabase(testo(), true);
    if (c.profondita > 0 && c.testoOccupato)
        return EKVTDatabase(c.testoOccupato(), true);
    return EKVTDatabase(TKVTAttesaComando::TestoOccupatoGenerico(), true);
}

int AttesaNormaleSQLite()
{
    const int impostata = g_attesaBlocchi.load();
    return impostata > 0 ? impostata : kAttesaSQLite;
}

int AttesaSQLite()
{
    return static_cast<int>(Residuo(AttesaNormaleSQLite()));
}

TKVTMisuraAttesa::TKVTMisuraAttesa()
{
    m_orologio.start();
}

TKVTMisuraAttesa::~TKVTMisuraAttesa()
{
    ComandoDelThread& c = Comando();
    if (c.profondita > 0)
        c.atteso += m_orologio.elapsed();
}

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

int AttesaPostgreSQL()
{
    return static_cast<int>(std::max<qint64>(1, Residuo(TKVTBlocchi::AttesaBlocchi())));
}

bool ImpostaAttesaPostgreSQL(QSqlQuery& q, const TKVTDialetto& dialetto)
{
    if (dialetto.Tipo() != TKVTTipoDatabase::PostgreSQL)
        return true;
    // What its connection waits already, to a tenth of a second (a command whose waits so far took
    // a few milliseconds costs no statement a unit).
    const int attesa = AttesaPostgreSQL();
    if (attesa <= TKVTBlocchi::AttesaPostgreSQL && TKVTBlocchi::AttesaPostgreSQL - attesa < kTolleranzaMs)
        return true;
    KVTContaIstruzione();
    KVTContaPreparazione();
    if (!q.prepare(QStringLiteral("SELECT set_config('lock_timeout', ?, true)")))
        return false;
    q.addBindValue(QString::number(attesa));
    return q.exec();
}

void TogliAttesaSQLite(QSqlQuery& q, const QString& nome)
{
    KVTContaIstruzione();
    q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    AttesaApplicata().insert(nome, 0);
}
} // namespace kvt_database

// ---------------------------------------------------------------------------------------------
// The locks

int TKVTBlocchi::NumeroMese(const QDate& mese)
{
    return mese.year() * 100 + mese.month();
}

QDate TKVTBlocchi::MeseDelNumero(int numero)
{
    return QDate(numero / 100, numero % 100, 1);
}

QString TKVTBlocchi::SqlNumeroMese(const QString& data)
{
    return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) * 100 + EXTRACT(MONTH FROM %1) AS INTEGER)").arg(data);
}

int TKVTBlocchi::AttesaBlocchi()
{
    const int attesa = g_attesaBlocchi.load();
    if (attesa > 0)
        return attesa;
    return !kvt_database::ConnessioneUnita().isEmpty() &&
                   kvt_database::DialettoUnita().Tipo() == TKVTTipoDatabase::SQLite
               ? kAttesaSQLite
               : TKVTBlocchi::AttesaPostgreSQL;
}

void TKVTBlocchi::ImpostaAttesaBlocchi(int millisecondi)
{
    g_attesaBlocchi.store(std::max(0, millisecondi));
}

void TKVTBlocchi::Blocca(const QString& nome, const QList<int>& numeri, bool* preso,
                         const TKVTTestoOccupato& testoOccupato)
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
        const QString chiave = ChiaveBlocco(nome, numero);
        if (TKVTTransazione::Ricordo(chiave) || chiavi.contains(chiave))
            continue;
        chiavi.append(chiave);
        mancanti.append(QString::number(numero));
    }
    if (mancanti.isEmpty())
        return;
    try
    {
        const kvt_database::TKVTMisuraAttesa misura;
        if (!db.Apri(sql, {nome, QString::number(kvt_database::AttesaPostgreSQL()), mancanti.join(u',')}))
            throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    }
    catch (const EKVTDatabase& e)
    {
        RifiutaOccupato(e, testoOccupato);
    }
    for (const QString& chiave : chiavi)
        TKVTTransazione::Ricorda(chiave, QStringLiteral("(blocco)"), true);
    if (preso)
        *preso = true;
}

QList<int> TKVTBlocchi::BloccaElenco(const QString& nome, const QString& numeri, const QVariantList& parametri,
                                     const TKVTTestoOccupato& testoOccupato)
{
    TKVTDatabase db;
    const QString sql = db.Dialetto().SqlBlocchiElenco(numeri);
    if (sql.isEmpty())
        return {};
    try
    {
        const kvt_database::TKVTMisuraAttesa misura;
        if (!db.Apri(sql, QVariantList{nome, QString::number(kvt_database::AttesaPostgreSQL())} + parametri))
            throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    }
    catch (const EKVTDatabase& e)
    {
        RifiutaOccupato(e, testoOccupato);
    }
    QList<int> presi;
    for (db.First(); !db.Eof(); db.Next())
    {
        presi.append(db.Fields(0).AsInteger());
        TKVTTransazione::Ricorda(ChiaveBlocco(nome, presi.last()), QStringLiteral("(blocco)"), true);
    }
    return presi;
}

// ---------------------------------------------------------------------------------------------
// The command of the user

TKVTAttesaComando::TKVTAttesaComando(const QString& testoOccupato)
    : TKVTAttesaComando(TKVTTestoOccupato([testoOccupato] { return testoOccupato; }))
{
}

TKVTAttesaComando::TKVTAttesaComando(TKVTTestoOccupato testoOccupato)
{
    ComandoDelThread& c = Comando();
    m_testoPrecedente = std::move(c.testoOccupato);
    c.testoOccupato = std::move(testoOccupato);
    if (c.profondita++ == 0)
    {
        c.scaduta = false;
        c.atteso = 0;
    }
}

TKVTAttesaComando::~TKVTAttesaComando()
{
    ComandoDelThread& c = Comando();
    c.testoOccupato = std::move(m_testoPrecedente);
    if (--c.profondita > 0)
        return;
    c.scaduta = false;
    c.atteso = 0;
    kvt_database::EseguiAzioni(c.alTermine);
}

bool TKVTAttesaComando::Scaduta()
{
    return Comando().profondita > 0 && Comando().scaduta;
}

bool TKVTAttesaComando::Attiva()
{
    return Comando().profondita > 0;
}

void TKVTAttesaComando::AlTermine(std::function<void()> azione)
{
    auto& c = Comando();
    kvt_database::AccodaAzione(c.alTermine, c.profondita > 0, std::move(azione));
}

QString TKVTAttesaComando::TestoOccupatoGenerico()
{
    return QStringLiteral("I dati richiesti sono in uso su un'altra postazione: l'operazione non è stata eseguita, "
                          "riprovare tra poco.");
}
