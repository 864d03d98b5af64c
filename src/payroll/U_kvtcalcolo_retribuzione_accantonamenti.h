#pragma once

#include "U_kvtcalcolo_passo.h"

/// Step 8 "retribuzione_accantonamenti": the payout lines of the accruals, each for the month's
/// amount of its type (the payout forced by the previous step, or one typed in): "TFR" when the
/// amount is not 0; "TREDICESIMA" when the amount is not 0 and the thirteenth month is paid in
/// the month (TredicesimaCompreso, TredDicAuto, or the dismissal month). Quantity 1, "VALUTA",
/// unit price and amount the amount (negative amounts as they are); both lines take the
/// category of whichever of the two types comes last in the list. Memory "TFR" and "TREDICESIMA"
/// (the month's amounts, when the list has their totals).
class TKVTCalcolo_retribuzione_accantonamenti : public TKVTCalcoloPasso
{
  public:
    /// True when it wrote a line; false when nothing was paid out.
    bool Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria) override;
};
