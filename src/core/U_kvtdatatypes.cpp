#include "U_kvtdatatypes.h"

QDate DataNulla()
{
    return QDate(1900, 1, 1);
}

SKVTUtente InizializzaUtente()
{
    return SKVTUtente{};
}

SKVTDatiAzienda InizializzaDatiAzienda()
{
    return SKVTDatiAzienda{};
}

SKVTParametriEmail InizializzaParametriEmail()
{
    return SKVTParametriEmail{};
}
