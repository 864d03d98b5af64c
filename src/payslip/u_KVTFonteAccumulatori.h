#pragma once

#include "u_KVTStampe.h"

/// The accrual details the print data of a real month need (TKVTStampe::CalcolaDatiStampa), as
/// the payslip months give them: TKVTCedolino::DettaglioAccumulatore of the contract, code and
/// day. Every caller that prints a contract's month builds its TKVTStampe on this source.
TKVTFonteAccumulatori KVTFonteAccumulatoriCedolini();
