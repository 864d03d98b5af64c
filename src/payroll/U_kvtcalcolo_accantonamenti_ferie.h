#pragma once

#include "U_kvtcalcolo_passo.h"

/// Step 5 "accantonamenti_ferie": the month's holiday accrual. A month earns 2.17 days when the
/// days it counts (GiorniContati: worked and paid days, holidays taken left out when zeroed and
/// in the dismissal month) exceed 13 under monthly pay or half the month's working days under
/// hourly pay, otherwise none; the figure is stored as the month's "_FER" accrual row (also when
/// 0) and in the memory as "_FER".
///
/// For a contract whose holidays are paid with the monthly pay (FerieCompreso) the whole holiday
/// balance is settled in the month: a hidden, zeroed FER row on the settlement day gives the month
/// a FER total, the month's FER quantity is forced to 100 % of the balance and the list is
/// reloaded, so the holiday pay line pays those days.
class TKVTCalcolo_accantonamenti_ferie : public TKVTCalcoloPasso
{
  public:
    /// Stores the accrual and, with FerieCompreso, settles the balance. True.
    bool Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria) override;

    /// The days accrued in the month (2.17 or 0), also stored as "_FER".
    double FerieMaturate(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria);

    /// With FerieCompreso: replaces the hidden FER row of the settlement day (the 15th, or the
    /// hiring or dismissal day within the month; 1e-08, or a full working day of minutes when
    /// contributions are charged on holidays not taken) and forces the month's FER quantity to
    /// 100 % of the balance. True when it settled; false, doing nothing, without FerieCompreso.
    bool LiquidaFerie(TKVTMovimentiElenco& elenco);
};
