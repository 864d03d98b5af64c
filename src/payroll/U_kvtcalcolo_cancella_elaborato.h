#pragma once

#include "U_kvtcalcolo_passo.h"

/// Step 1 "cancella_elaborato": clears the payslip lines of the contract month before a full run
/// writes them again. The opening-balance lines of a contract taken over (Deposito 1) stay: they
/// are not the calculation's.
class TKVTCalcolo_cancella_elaborato : public TKVTCalcoloPasso
{
  public:
    /// True when the lines were deleted; false, deleting nothing, without a contract number or
    /// with a month or year of 0.
    bool Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria) override;
};
