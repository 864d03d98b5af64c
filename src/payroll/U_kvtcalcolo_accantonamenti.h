#pragma once

#include "U_kvtcalcolo_passo.h"

/// Step 7 "accantonamenti": the month's thirteenth-month and severance-pay (TFR) accruals with
/// their taxable bases, stored as the accrual rows "_TREDICESIMA" and "_TFR" (base in
/// Imponibile, also when the accrual is 0) and in the memory, then the payouts of the month.
///
/// Thirteenth month: base = PagaMen + Superminimo + seniority (monthly pay) or (PagaOra +
/// Superminimo + seniority) x 4.33 x OreSett (hourly pay), plus the whole function allowance of
/// the month (levels D and DS: the contract makes it part of their pay; IndennitaFunzioneIntera,
/// in a part month too) and a whole month's board and lodging (VittoAlloggio); accrual = base /
/// 12, of which the days of compulsory maternity (MAT) accrue a fifth (the employer's share: INPS
/// pays the rest), base / 12 x (1 - 0.8 x QuotaMaternita). TFR: base = the month's pay items the
/// earlier steps left in the memory (ordinary pay of ORD, PRGG, PROR, INF, FES, VISMED, FORM less
/// ASS, their superminimum and seniority shares, the holiday pay with its shares unless the
/// holidays are zeroed), the thirteenth-month share of a normal month (base / 12 when the month
/// accrues, whatever share the maternity days leave the employer: civil code art. 2120, third
/// paragraph), the function allowance of the days paid (IndennitaFunzione, its days of sickness,
/// maternity and injury counted whole), the days of sickness (MAL50, MAL100 and the unpaid MAL),
/// maternity (MAT) and injury paid by INAIL at the pay of a normal day whatever was paid for them,
/// plus the board and lodging the month gives in kind (VittoAlloggioDelMese: a part month's
/// follows its days of employment) less the board the holiday days paid in cash (days x
/// VittoAlloggio / 26, holidays not zeroed), so that board enters once; accrual = base / 13.5.
/// Both accrue only when the month earns its accruals (MeseMaturato: the 15-day rule in a part
/// month of hiring or dismissal, otherwise the threshold of the holiday accrual, GiorniContati; the
/// thirteenth month counts zeroed holidays, the TFR does not), otherwise 0.
///
/// Payouts, as forced quantities of the month (100 % of the balance): the thirteenth month every
/// month with TredicesimaCompreso (the year's accruals without opening balances), and otherwise
/// in the dismissal month and, with TredDicAuto, in December (the year's accruals with opening
/// balances): only where the next step writes a TREDICESIMA line, so an amount is never booked as
/// paid without being paid. The TFR with TfrCompreso and in the dismissal month (all accruals,
/// opening balances included). After a payout the list is reloaded. A payout that cannot be
/// stored fails the step.
class TKVTCalcolo_accantonamenti : public TKVTCalcoloPasso
{
  public:
    bool Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria) override;
    QStringList NomiLetti() const override;

    /// The thirteenth-month accrual; stores "_TREDICESIMA" and "_TREDICESIMA-IMPONIBILE".
    double ImponibileTredicesima(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria);
    /// The TFR accrual; stores "_TFR" and "_TFR-IMPONIBILE". Runs after ImponibileTredicesima,
    /// whose accrual it adds.
    double ImponibileTFR(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria);
    /// Forces the thirteenth-month payout when due; true when it forced.
    bool LiquidaTredicesima(TKVTMovimentiElenco& elenco);
    /// Forces the TFR payout when due; true when it forced.
    bool LiquidaTFR(TKVTMovimentiElenco& elenco);
};
