#include "u_KVTLog.h"

#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <mutex>

namespace
{
const QString kInserimento = QStringLiteral("INSERT INTO tb_Log (Data, Utente, Sorgente, Descrizione, Livello) "
                                            "VALUES (?, ?, ?, ?, ?)");

bool Scrivi(const QDateTime& momento, const QString& utente, const QString& sorgente, const QString& descrizione,
            int livello)
{
    try
    {
        // Inside a unit of work a refused row is undone alone: the caller's work goes on and
        // commits as if the line had never been tried.
        TKVTPuntoRipristino punto;
        TKVTDatabase db;
        const bool scritta = db.Query(kInserimento, 2, {momento, utente, sorgente, descrizione, livello});
        if (scritta)
            punto.Rilascia();
        return scritta;
    }
    catch (const EKVTDatabase&)
    {
        return false;
    }
}

/// A row kept while the database was busy.
struct SRigaInSospeso
{
    QDateTime Momento;
    QString Utente;
    QString Sorgente;
    QString Descrizione;
    int Livello = 0;
};

std::mutex g_sospese;
QList<SRigaInSospeso> g_righeInSospeso;
std::atomic<int> g_numeroInSospeso{0};
std::atomic<bool> g_ritentoPianificato{false};

/// What became of a row tried without waiting for the database.
enum class TEsitoRiga
{
    Scritta,
    Occupato,  // busy (or unreachable): the row may be written later
    Rifiutata, // refused for itself: waiting would not help
};

TEsitoRiga ScriviSenzaAttesa(const SRigaInSospeso& r)
{
    try
    {
        TKVTDatabase db;
        return db.ScriviSenzaAttesa(kInserimento, {r.Momento, r.Utente, r.Sorgente, r.Descrizione, r.Livello})
                   ? TEsitoRiga::Scritta
                   : TEsitoRiga::Occupato;
    }
    catch (const EKVTDatabase&)
    {
        return TEsitoRiga::Rifiutata;
    }
}

std::mutex g_file;

/// Appends the rows to the program's file log (KVTFileLogSistema), one line each: the moment, the
/// user, the source, the level and the text, separated by tabs, the text on one line. True when
/// all of them were written.
bool SalvaSuFile(const QList<SRigaInSospeso>& righe)
{
    if (righe.isEmpty())
        return true;
    const QString percorso = KVTFileLogSistema();
    if (percorso.isEmpty())
        return false;
    QByteArray dati;
    for (const SRigaInSospeso& r : righe)
    {
        QString testo = r.Descrizione;
        testo.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        testo.replace(u'\r', u' ');
        testo.replace(u'\n', u' ');
        dati += (r.Momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\t' + r.Utente + u'\t' + r.Sorgente +
                 u'\t' + QString::number(r.Livello) + u'\t' + testo)
                    .toUtf8() +
                "\r\n";
    }
    const std::lock_guard<std::mutex> blocco(g_file);
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.write(dati) == dati.size() && file.flush();
}

/// A retry in a second on the program's main thread, while rows are kept.
void PianificaRitento()
{
    QCoreApplication* applicazione = QCoreApplication::instance();
    if (!applicazione || QThread::currentThread() != applicazione->thread() || g_ritentoPianificato.exchange(true))
        return;
    QTimer::singleShot(1000, applicazione,
                       []
                       {
                           g_ritentoPianificato = false;
                           if (!KVTScriviLogInSospeso())
                               PianificaRitento();
                       });
}

void Sospendi(SRigaInSospeso riga)
{
    {
        const std::lock_guard<std::mutex> blocco(g_sospese);
        g_righeInSospeso.append(std::move(riga));
        g_numeroInSospeso = static_cast<int>(g_righeInSospeso.size());
    }
    PianificaRitento();
}
} // namespace

QString KVTFileLogSistema()
{
    const QString cartella = CartellaLog();
    return cartella.isEmpty() ? QString() : cartella + QStringLiteral("LogSistema.txt");
}

bool KVTScriviLogInSospeso(bool chiusura)
{
    if (g_numeroInSospeso.load() == 0)
        return true;
    // Inside a unit of work the rows would share its fate; a command that has waited in vain does
    // not wait again.
    if (TKVTTransazione::Attiva() || TKVTAttesaComando::Scaduta())
        return false;
    QList<SRigaInSospeso> righe;
    {
        const std::lock_guard<std::mutex> blocco(g_sospese);
        righe.swap(g_righeInSospeso);
        g_numeroInSospeso = 0;
    }
    // A row the database refuses for itself goes to the file log; the first busy one stops the
    // writing (the rows keep their order), and at the close it and the rest go to the file log.
    QList<SRigaInSospeso> rifiutate;
    qsizetype provate = 0;
    for (; provate < righe.size(); ++provate)
    {
        const SRigaInSospeso& r = righe.at(provate);
        const TEsitoRiga esito = ScriviSenzaAttesa(r);
        if (esito == TEsitoRiga::Occupato)
            break;
        if (esito == TEsitoRiga::Rifiutata)
            rifiutate.append(r);
    }
    QList<SRigaInSospeso> rimaste = righe.mid(provate);
    if (chiusura)
    {
        rifiutate += rimaste;
        rimaste.clear();
    }
    // A row the file log does not take either is kept.
    if (!SalvaSuFile(rifiutate))
        rimaste = rifiutate + rimaste;
    if (rimaste.isEmpty())
        return true;
    // What is left goes back in front of any row kept meanwhile.
    const std::lock_guard<std::mutex> blocco(g_sospese);
    g_righeInSospeso = rimaste + g_righeInSospeso;
    g_numeroInSospeso = static_cast<int>(g_righeInSospeso.size());
    return false;
}

namespace
{
/// The row of KVTScriviLog as the database is found when it is written.
bool Registra(const SRigaInSospeso& riga)
{
    if (!TKVTTransazione::Attiva())
    {
        // A command that waited in vain for another workstation does not wait for the database
        // to log its refusal: a row the database does not take at once is kept for later.
        if (TKVTAttesaComando::Scaduta())
        {
            switch (ScriviSenzaAttesa(riga))
            {
            case TEsitoRiga::Scritta:
                return true;
            case TEsitoRiga::Occupato:
                Sospendi(riga);
                return true;
            case TEsitoRiga::Rifiutata:
                break;
            }
            // Refused for itself: not written, but not lost either.
            if (!SalvaSuFile({riga}))
                Sospendi(riga);
            return false;
        }
        // Rows kept earlier come first, and a row comes after them.
        if (!KVTScriviLogInSospeso())
        {
            Sospendi(riga);
            return true;
        }
    }
    return Scrivi(riga.Momento, riga.Utente, riga.Sorgente, riga.Descrizione, riga.Livello);
}
} // namespace

bool KVTScriviLog(const QString& sorgente, const QString& descrizione, int livello)
{
    if (livello <= 0)
        return false;
    const SRigaInSospeso riga{QDateTime::currentDateTime(), UtenteCorrente.Utente, sorgente, descrizione, livello};
    if (TKVTTransazione::Compromessa())
    {
        // The unit will be rolled back: the row waits for its end, so that the failure that
        // spoiled it stays in the log.
        TKVTTransazione::AlTermine([riga] { Registra(riga); });
        return true;
    }
    return Registra(riga);
}

SKVTLog KVTRigaLog(const TKVTDatabase& db)
{
    SKVTLog riga = InizializzaLog();
    riga.ID = db.FieldByName(QStringLiteral("ID_Log")).AsInteger();
    riga.Data = db.FieldByName(QStringLiteral("Data")).AsDateTime();
    riga.Utente = db.FieldByName(QStringLiteral("Utente")).AsString();
    riga.Sorgente = db.FieldByName(QStringLiteral("Sorgente")).AsString();
    riga.Descrizione = db.FieldByName(QStringLiteral("Descrizione")).AsString();
    riga.Livello = db.FieldByName(QStringLiteral("Livello")).AsInteger();
    return riga;
}

std::optional<SKVTLog> KVTUltimaRigaLog(const QStringList& descrizioni)
{
    if (descrizioni.isEmpty())
        return std::nullopt;
    try
    {
        TKVTDatabase db;
        if (!db.Apri(QStringLiteral("SELECT ID_Log, Data, Utente, Sorgente, Descrizione, Livello FROM tb_Log WHERE "
                                    "Descrizione IN (") +
                         QStringList(descrizioni.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                         QStringLiteral(") ORDER BY ID_Log DESC") + TKVTDialetto::Limite(1),
                     QVariantList(descrizioni.cbegin(), descrizioni.cend())) ||
            db.RecordCount() == 0)
            return std::nullopt;
        db.First();
        return KVTRigaLog(db);
    }
    catch (const EKVTDatabase&)
    {
        return std::nullopt;
    }
}

int KVTLivelloTipologiaLog(TKVTTipologiaLog tipologia)
{
    switch (tipologia)
    {
    case TKVTTipologiaLog::SoloErrori:
        return 99;
    case TKVTTipologiaLog::AzioniUtenti:
        return 1;
    case TKVTTipologiaLog::ElaborazioniMassive:
        return 2;
    case TKVTTipologiaLog::Qualsiasi:
        break;
    }
    return -1;
}
