/*
 * Spreads the contract's Superminimo over the month's pay codes by handing it to CalcolaVoce as
 * the base B.
 */
#include "U_kvtcalcolo_retribuzione_superminimo.h"

#include "u_KVTMovimentiElenco.h"

bool TKVTCalcolo_retribuzione_superminimo::Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    // The dash on the memory prefix keeps each code's share apart from the line's own name.
    return CalcolaVoce(elenco, QStringLiteral("_SUPERMINIMO"), QStringLiteral("_SUPERMINIMO-"),
                       elenco.Contratto.Superminimo, memoria);
}
