#pragma once

#include "U_kvtcalcolo_passo.h"

/// What the contribution and sickness-fund steps share: one deduction line per row of a view
/// that gives, for each band of the contract month, the hours (Quantita), the worker's rate per
/// hour (ContrDip) and the worker's amount (TotContrDip, not rounded). The line: the item word,
/// empty category, Riferimento the hours, "VALUTA", ImportoBase the rate, Trattenute the amount.
/// Memory: prefix + "QTA-" + rate and prefix + rate, the rate written as the user's settings
/// write numbers (two bands of one rate share their names).
class TKVTCalcoloTrattenute : public TKVTCalcoloPasso
{
  public:
    /// Writes the lines of the view's rows of the list's contract month. True.
    bool ScriviTrattenute(TKVTMovimentiElenco& elenco, const QString& vista, const QString& voce,
                          TKVTMemoryArray& memoria);
};

/// Step 11 "contributi": the worker's INPS contributions, lines "_CONTRIBUTI", from
/// vw_MovimentiContrFisso (band by the contract's weekly hours, ModCalcoloContributi 0) or
/// vw_MovimentiContr (band by each week's hours). Skipped by the run when the employer bears the
/// whole contribution (ContrSoloDatore).
class TKVTCalcolo_contributi : public TKVTCalcoloTrattenute
{
  public:
    bool Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria) override;
};
