#pragma once

#include "U_kvtcalcolo_passo.h"

/// Step 9 "liquidazione_TFR": the revaluation of the severance fund when it is settled at the
/// end of the employment. In the dismissal month, when the contract's latest TFR row lies in it
/// (TKVTMovimenti::DateLiquidazioneTFR), the fund of the earlier years is revalued year by year
/// and the total revaluation is booked once: a hidden, automatic RIVTFR accrual movement on the
/// 15th of that month (replacing the one of an earlier run), the payslip line "RIVTFR" (category
/// "VALORE_MENSILE", quantity 1, "VALUTA") and the memory "RIVTFR". Movement and line both belong
/// to the dismissal month: computing any other month books nothing.
class TKVTCalcolo_liquidazione_TFR : public TKVTCalcoloPasso
{
  public:
    /// True when it booked a revaluation; false when none was due in the month (no dismissal in
    /// it, fewer than two years of TFR, or a revaluation of 0). A revaluation that needs a
    /// coefficient the table lacks refuses the month (EKVTCalcolo naming the month of the
    /// coefficient and where an administrator enters it).
    bool Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria) override;
};
