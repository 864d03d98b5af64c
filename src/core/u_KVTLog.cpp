#include "u_KVTLog.h"

#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"

#include <QDateTime>

namespace
{
bool Scrivi(const QDateTime& momento, const QString& utente, const QString& sorgente, const QString& descrizione,
            int livello)
{
    try
    {
        // Inside a unit of work a refused row is undone alone: the caller's work goes on and
        // commits as if the line had never been tried.
        TKVTPuntoRipristino punto;
        TKVTDatabase db;
        const bool scritta =
            db.Query(QStringLiteral("INSERT INTO tb_Log (Data, Utente, Sorgente, Descrizione, Livello) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     2, {momento, utente, sorgente, descrizione, livello});
        if (scritta)
            punto.Rilascia();
        return scritta;
    }
    catch (const EKVTDatabase&)
    {
        return false;
    }
}
} // namespace

bool KVTScriviLog(const QString& sorgente, const QString& descrizione, int livello)
{
    if (livello <= 0)
        return false;
    const QDateTime momento = QDateTime::currentDateTime();
    const QString utente = UtenteCorrente.Utente;
    if (TKVTTransazione::Compromessa())
    {
        // The unit will be rolled back: the row waits for its end, so that the failure that
        // spoiled it stays in the log.
        TKVTTransazione::AlTermine([=] { Scrivi(momento, utente, sorgente, descrizione, livello); });
        return true;
    }
    return Scrivi(momento, utente, sorgente, descrizione, livello);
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
