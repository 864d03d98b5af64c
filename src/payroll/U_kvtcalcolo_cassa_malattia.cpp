#include "U_kvtcalcolo_cassa_malattia.h"

#include "u_KVTMovimentiElenco.h"

const QString TKVTCalcolo_cassa_malattia::kVista = QStringLiteral("vw_MovimentiCassaMalattia");
const QString TKVTCalcolo_cassa_malattia::kVoce = QStringLiteral("_CASSAMAL");

bool TKVTCalcolo_cassa_malattia::Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    if (!elenco.Contratto.CassaMalattia)
    {
        // No share withheld, but the papers of the month list it with its hours.
        RegistraContributi(elenco, kVista, kVoce);
        return true;
    }
    return ScriviTrattenute(elenco, kVista, kVoce, memoria);
}
