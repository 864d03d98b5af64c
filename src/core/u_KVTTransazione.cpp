#include "u_KVTTransazione.h"

#include "u_KVTConnessioni.h"
#include "u_KVTContatoriDatabase.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatabaseInterno.h"
#include "u_KVTLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace
{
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
    // What runs once the outermost unit has ended; what only once it has committed.
    std::vector<std::function<void()>> alTermine;
    std::vector<std::function<void()>> alCommit;
};

TransazioneDelThread& Transazione()
{
    thread_local TransazioneDelThread t;
    return t;
}

/// Runs what waited for the end of the unit of work of this thread (which has just ended):
/// `confermata`, it committed, and what waited for its commit runs first.
void EseguiAlTermine(bool confermata = false)
{
    TransazioneDelThread& t = Transazione();
    if (confermata)
        kvt_database::EseguiAzioni(t.alCommit);
    else
        t.alCommit.clear();
    kvt_database::EseguiAzioni(t.alTermine);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// What the database object asks of the unit of work

namespace kvt_database
{
QString ConnessioneUnita()
{
    const TransazioneDelThread& t = Transazione();
    return t.profondita > 0 ? t.nome : QString();
}

TKVTDialetto DialettoUnita()
{
    return Transazione().dialetto;
}

void NotaErrore(const QString& nome)
{
    TransazioneDelThread& t = Transazione();
    if (t.profondita > 0 && !nome.isEmpty() && t.nome == nome)
        t.fallita = true;
}

void EseguiAzioni(std::vector<std::function<void()>>& azioni)
{
    std::vector<std::function<void()>> daEseguire;
    daEseguire.swap(azioni);
    for (const std::function<void()>& azione : daEseguire)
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

void AccodaAzione(std::vector<std::function<void()>>& azioni, bool aperto, std::function<void()> azione)
{
    if (!azione)
        return;
    if (aperto)
        azioni.push_back(std::move(azione));
    else
        azione();
}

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
} // namespace kvt_database

// ---------------------------------------------------------------------------------------------
// The unit of work

TKVTTransazione::TKVTTransazione()
{
    Inizia({});
}

TKVTTransazione::TKVTTransazione(const TKVTTestoOccupato& testoOccupato)
{
    Inizia(testoOccupato);
}

void TKVTTransazione::Inizia(const TKVTTestoOccupato& testoOccupato)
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
        const QString inizio =
            dialetto.Tipo() == TKVTTipoDatabase::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
        QSqlQuery q(QSqlDatabase::database(nome, false));
        const int attesa = kvt_database::AttesaSQLite();
        kvt_database::ImpostaAttesaSQLite(q, nome, dialetto, attesa);
        KVTContaIstruzione();
        bool iniziata = false;
        {
            // SQLite's write lock is a wait for another workstation; PostgreSQL's BEGIN waits for none.
            std::optional<kvt_database::TKVTMisuraAttesa> misura;
            if (dialetto.Tipo() == TKVTTipoDatabase::SQLite)
                misura.emplace();
            iniziata = q.exec(inizio);
        }
        // A unit begun without waiting leaves the connection waiting as usual afterwards.
        if (attesa == 0)
            kvt_database::ImpostaAttesaSQLite(q, nome, dialetto, kvt_database::AttesaNormaleSQLite());
        if (!iniziata)
        {
            const QString testo = kvt_database::TestoErrore(q, inizio);
            const bool occupato = kvt_database::ErroreOccupato(q);
            q = QSqlQuery();
            KVTRestituisciConnessione(nome);
            if (occupato)
                throw kvt_database::AttesaScaduta(testoOccupato);
            throw EKVTDatabase(testo);
        }
        // PostgreSQL: every statement of the unit waits for another workstation at most what the
        // command at work has left of its bound.
        if (!kvt_database::ImpostaAttesaPostgreSQL(q, dialetto))
        {
            const QString testo = kvt_database::TestoErrore(q, q.lastQuery());
            kvt_database::EseguiSemplice(nome, QStringLiteral("ROLLBACK"));
            q = QSqlQuery();
            KVTRestituisciConnessione(nome);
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
    kvt_database::EseguiSemplice(t.nome, QStringLiteral("ROLLBACK"));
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
        kvt_database::EseguiSemplice(nome, QStringLiteral("ROLLBACK"));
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
        const QString testo = kvt_database::TestoErrore(q, QStringLiteral("COMMIT"));
        kvt_database::EseguiSemplice(nome, QStringLiteral("ROLLBACK"));
        q = QSqlQuery();
        KVTRestituisciConnessione(nome);
        EseguiAlTermine();
        throw EKVTDatabase(testo);
    }
    q = QSqlQuery();
    KVTRestituisciConnessione(nome);
    EseguiAlTermine(true);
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
    TransazioneDelThread& t = Transazione();
    kvt_database::AccodaAzione(t.alTermine, t.profondita > 0, std::move(azione));
}

void TKVTTransazione::AlCommit(std::function<void()> azione)
{
    TransazioneDelThread& t = Transazione();
    kvt_database::AccodaAzione(t.alCommit, t.profondita > 0, std::move(azione));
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

// ---------------------------------------------------------------------------------------------
// The savepoint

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
        throw EKVTDatabase(kvt_database::TestoErrore(q, sql));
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
    if (kvt_database::EseguiSemplice(m_connessione, QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_nome) &&
        kvt_database::EseguiSemplice(m_connessione, QStringLiteral("RELEASE SAVEPOINT ") + m_nome))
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
    if (!kvt_database::EseguiSemplice(m_connessione, QStringLiteral("RELEASE SAVEPOINT ") + m_nome))
        t.fallita = true;
}
