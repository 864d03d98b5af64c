#include "u_KVTEmailAzienda.h"

#include "u_KVTAzienda.h"
#include "u_KVTInvioEmail.h"

QString InviaEmail(const QString& destinatario, const QString& oggetto, const QString& corpo, const QString& allegato,
                   bool usaParametri, const SKVTParametriEmail& parametri)
{
    if (destinatario != QStringView(KVT_DESTINATARIO_TEST))
    {
        bool valido = false;
        IndirizziEmail(destinatario, &valido);
        if (!valido)
            return TestoEsitoEmail(TKVTEsitoEmail::DestinatarioNonValido);
    }
    const SKVTParametriEmail impostazioni = usaParametri ? parametri : LeggiParametriEmail();
    SKVTDatiAzienda azienda;
    {
        TKVTAzienda anagrafica;
        azienda = anagrafica.Carica();
    }
    return SpedisciEmail(destinatario, oggetto, corpo, allegato, impostazioni, azienda);
}

QString InviaEmailStandard(const QString& destinatario, const QString& oggetto, const QString& corpo,
                           const QString& allegato)
{
    return InviaEmail(destinatario, oggetto, corpo, allegato, false, InizializzaParametriEmail());
}
