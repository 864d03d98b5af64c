/*
 * Answers an accrual-detail query for a key, movement code and day by asking a freshly built
 * TKVTCedolino for DettaglioAccumulatore.
 */
#include "u_KVTFonteAccumulatori.h"

#include "U_kvtcedolino.h"

SKVTDettaglioAccumulatore KVTDettaglioAccumulatoreCedolini(const QString& chiave, const QString& codice,
                                                           const QDate& data)
{
    return TKVTCedolino().DettaglioAccumulatore(chiave, codice, data);
}
