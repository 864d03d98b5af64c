#pragma once

#include "U_kvtcalcolo_passo.h"

class TKVTMovimentiElenco;

/// The last work of a month's calculation, after its twelve steps: a payslip never asks the
/// worker to sign a negative net (u_KVTVociNetto.h).
///  1. The month withholds what the contract's previous payslip could not: the amount of that
///     month's line "_NONRECUPERATE", on a deduction line of its own "_RECUPERO" (nothing when the
///     previous month has no such line, as a month computed before these lines existed has not);
///     so too its line "_DOVUTO" when the relationship went on after it (a fixed term's month, the
///     contract going on past its term).
///  2. When the month's deductions then pass its pay (its net, as the payslip prints it, below
///     0,00), the part beyond the pay stands on an earnings line of its own that brings the net to
///     0,00: "_NONRECUPERATE", withheld by the next payslip; in the relationship's last month
///     (UltimoMese), which has no next payslip, "_DOVUTO", what the worker owes the employer.
/// Both lines are amounts alone (quantity 1, "VALUTA"). The gross, the contributions and the
/// accruals are the month's whatever they hold; the quarterly contributions are unchanged.
/// It relies on the months of a contract being computed in order, each after the one before it:
/// a month reads the previous month's line as it is stored, so a month computed again passes what
/// it carries to the next month only when that month is computed again after it. "Elabora" and
/// the batch compute the open months in order, and never a month with a consolidated one after it.
class TKVTCalcoloNetto
{
  public:
    /// The amount a month carries: what its net `netto` (euro, as printed) falls below 0; 0 for
    /// a net of 0 or more. Reads nothing.
    static double DaRiportare(double netto);

    /// True for the relationship's last month: the month of its end (DataLic), or the month the
    /// term of a fixed-term contract falls in when no end is recorded and no later revision goes on
    /// with the relationship (TKVTCalcoloPasso::MeseDelTermine). Reads nothing.
    static bool UltimoMese(const TKVTMovimentiElenco& elenco);

    /// Runs 1 and 2 on the list's contract month: reads the previous month's line (one statement)
    /// and writes the month's lines through the run's collection of lines (a whole run,
    /// TKVTCalcolo::Esegui with "all"); without one it does nothing. Database errors travel as
    /// EKVTDatabase.
    static void Esegui(const TKVTMovimentiElenco& elenco);
};
