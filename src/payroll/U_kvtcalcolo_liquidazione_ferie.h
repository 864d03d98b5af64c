#pragma once

#include "U_kvtcalcolo_passo.h"

/// Step 10 "liquidazione_Ferie": in the dismissal month, the holidays accrued and not taken are
/// paid: the balance at the end of the month (the "_FER" accruals up to and including the month,
/// opening balances included, less the FER days paid in payslip lines up to and including the
/// month; negative when more was taken than accrued) is booked as a hidden, automatic FERLIC
/// movement on the settlement day (1e-08, or the balance x the contract's daily minutes when
/// contributions are charged on holidays not taken) and paid by the line "FERLIC" (category
/// "VALORE_MENSILE", the days, "VALUTA", each day worth what a holiday day taken in the month is
/// paid: GiornataFerie, a 26th of pay, superminimum, seniority increments, function allowance and
/// board); memory "FERLIC"; then the list is reloaded. Any other month books nothing.
class TKVTCalcolo_liquidazione_Ferie : public TKVTCalcoloPasso
{
  public:
    /// True when it settled the holidays; false outside the dismissal month.
    bool Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria) override;

    /// The holiday days to settle, storing the FERLIC movement; -1 outside the dismissal month.
    double GiorniDaLiquidare(TKVTMovimentiElenco& elenco);
};
