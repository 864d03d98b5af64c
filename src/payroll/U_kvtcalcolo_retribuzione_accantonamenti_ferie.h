#pragma once

#include "U_kvtcalcolo_passo.h"

/// Step 6 "retribuzione_accantonamenti_ferie": the holiday pay line "FER": the month's paid FER
/// days (the holidays taken, or with FerieCompreso the settled balance) at a daily rate of one
/// 26th of the monthly pay plus the month's board and lodging, times the FER type's
/// Moltiplicatore. The line is written in every run, with 0 days too (empty category without a
/// FER total). Memory "FER-QTA" (the days) and "FER" (the amount).
class TKVTCalcolo_retribuzione_accantonamenti_ferie : public TKVTCalcoloPasso
{
  public:
    bool Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria) override;
};
