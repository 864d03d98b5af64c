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
        TKVTDatabase db;
        return db.Query(QStringLiteral("INSERT INTO tb_Log (Data, Utente, Sorgente, Descrizione, Livello) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        2,
                        {QDateTime::currentDateTime(), UtenteCorrente.Utente, sorgente, descrizione, livello});
    }
    catch (const EKVTDatabase&)
    {
        return false;
    }
}
