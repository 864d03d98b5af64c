#include "U_kvtcalcolo_cassa_malattia.h"

#include "u_KVTMovimentiElenco.h"

bool TKVTCalcolo_cassa_malattia::Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    if (!elenco.Contratto.CassaMalattia)
        return true;
    return ScriviTrattenute(elenco, QStringLiteral("vw_MovimentiCassaMalattia"), QStringLiteral("_CASSAMAL"), memoria);
}
