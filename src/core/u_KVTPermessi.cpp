#include "u_KVTPermessi.h"

#include "u_KVTGlobali.h"
#include "u_KVTLog.h"

bool KVTLivelloConsente(TKVTAmbito ambito)
{
    const int livello = UtenteCorrente.Livello;
    switch (ambito)
    {
    case TKVTAmbito::DatiAnagrafici:
    case TKVTAmbito::Cedolini:
    case TKVTAmbito::InvioEmail:
        return livello == 0 || livello == 10;
    case TKVTAmbito::TabelleSistema:
        return livello == 0;
    }
    return false;
}

bool KVTModificaConsentita(TKVTAmbito ambito, const QString& sorgente, const QString& area)
{
    if (KVTLivelloConsente(ambito))
        return true;
    KVTScriviLog(sorgente,
                 QStringLiteral("ERRORE - ") + area + QStringLiteral(": Operazione non consentita all'utente ") +
                     UtenteCorrente.Utente,
                 99);
    return false;
}
