#include "u_KVTLog.h"

#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"

#include <QDateTime>

bool KVTScriviLog(const QString& sorgente, const QString& descrizione, int livello)
{
    if (livello <= 0)
        return false;
    try
    {
        // Inside a unit of work a refused row is undone alone: the caller's work goes on and
        // commits as if the line had never been tried.
        TKVTPuntoRipristino punto;
        TKVTDatabase db;
        const bool scritta =
            db.Query(QStringLiteral("INSERT INTO tb_Log (Data, Utente, Sorgente, Descrizione, Livello) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     2, {QDateTime::currentDateTime(), UtenteCorrente.Utente, sorgente, descrizione, livello});
        if (scritta)
            punto.Rilascia();
        return scritta;
    }
    catch (const EKVTDatabase&)
    {
        return false;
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
