/*
 * Decides whether the current user's level may change a kind of data, with an override for work
 * the program itself does before anyone logs in. KVTModificaConsentita wraps KVTLivelloConsente
 * and, on refusal, writes a level-99 log line naming the area and the user.
 */
#include "u_KVTPermessi.h"

#include "u_KVTGlobali.h"
#include "u_KVTLog.h"

namespace
{
/// How many TKVTOperazioneDiSistema live (the start's work runs on the user-interface thread).
int g_operazioniDiSistema = 0;
} // namespace

TKVTOperazioneDiSistema::TKVTOperazioneDiSistema()
{
    ++g_operazioniDiSistema;
}

TKVTOperazioneDiSistema::~TKVTOperazioneDiSistema()
{
    --g_operazioniDiSistema;
}

bool TKVTOperazioneDiSistema::Attiva()
{
    // Both conditions are needed: a guard alive after a login grants nothing, and a session at
    // level -1 gets every right only while a guard lives.
    return g_operazioniDiSistema > 0 && UtenteCorrente.Livello == -1;
}

bool KVTLivelloConsente(TKVTAmbito ambito)
{
    // This override comes first, so every ambit below is allowed during a system operation.
    if (TKVTOperazioneDiSistema::Attiva())
        return true;
    const int livello = UtenteCorrente.Livello;
    switch (ambito)
    {
    case TKVTAmbito::DatiAnagrafici:
    case TKVTAmbito::Cedolini:
    case TKVTAmbito::InvioEmail:
        return livello == 0 || livello == 10;
    case TKVTAmbito::TabelleSistema:
    case TKVTAmbito::Backup:
        return livello == 0;
    case TKVTAmbito::Connessione:
        return livello == 0 || livello == -1;
    case TKVTAmbito::DatiStampa:
        return livello >= 0;
    }
    // Reached only for a value outside the listed ambits, which is refused.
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
