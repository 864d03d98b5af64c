#pragma once

#include "U_kvtdatatypes.h"

#include <QDate>
#include <QString>

/// The accrual detail of a contract's month as the payslip months give it
/// (TKVTCedolino::DettaglioAccumulatore of the key, movement code and day): the source the
/// program installs at start-up (KVTImpostaFonteAccumulatori) for the print data of a month.
SKVTDettaglioAccumulatore KVTDettaglioAccumulatoreCedolini(const QString& chiave, const QString& codice,
                                                           const QDate& data);
