#pragma once

#include "U_kvtcalcolo_contributi.h"

/// Step 12 "cassa_malattia": the worker's share of the sickness fund, lines "_CASSAMAL" from
/// vw_MovimentiCassaMalattia, for a contract that pays into the fund (CassaMalattia). Skipped by
/// the run when the employer bears the whole share (CassaSoloDatore).
class TKVTCalcolo_cassa_malattia : public TKVTCalcoloTrattenute
{
  public:
    /// True; no line written without CassaMalattia (the month's rows are kept all the same).
    bool Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria) override;

    static const QString kVista;
    static const QString kVoce;
};
