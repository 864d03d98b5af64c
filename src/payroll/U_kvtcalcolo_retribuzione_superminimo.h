#pragma once

#include "U_kvtcalcolo_retribuzione_scatti.h"

/// Step 4 "retribuzione_superminimo": the contract's superminimum (the individual amount above
/// the minimum wage, Superminimo of the contract) spread over the pay codes like the seniority
/// increments; line "_SUPERMINIMO", memory "_SUPERMINIMO-" + code.
class TKVTCalcolo_retribuzione_superminimo : public TKVTCalcoloQuote
{
  public:
    bool Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria) override;
};
