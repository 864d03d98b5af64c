#include "u_KVTFonteAccumulatori.h"

#include "U_kvtcedolino.h"

TKVTFonteAccumulatori KVTFonteAccumulatoriCedolini()
{
    return [](const QString& chiave, const QString& codice, const QDate& data)
    { return TKVTCedolino().DettaglioAccumulatore(chiave, codice, data); };
}
