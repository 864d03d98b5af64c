#include "U_kvtcalcolo_cancella_elaborato.h"

#include "u_KVTDatabase.h"
#include "u_KVTMovimentiElenco.h"

bool TKVTCalcolo_cancella_elaborato::Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray&)
{
    if (elenco.NumContratto().isEmpty() || elenco.Anno() <= 0 || elenco.Mese() <= 0)
        return false;
    TKVTDatabase db;
    Comando(db,
            QStringLiteral("DELETE FROM tb_Elaborato WHERE Contratto_Num = ? AND Anno = ? AND Mese = ? AND "
                           "(Deposito IS NULL OR Deposito <> 1)"),
            {elenco.NumContratto(), elenco.Anno(), elenco.Mese()});
    return true;
}
