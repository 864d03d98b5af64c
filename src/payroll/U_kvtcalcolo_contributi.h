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
    /// Writes the lines of the view's rows of the list's contract month, and keeps the rows
    /// (RegistraContributi). True.
    bool ScriviTrattenute(TKVTMovimentiElenco& elenco, const QString& vista, const QString& voce,
                          TKVTMemoryArray& memoria);
    /// Keeps the view's rows of the list's contract month in tb_ContributiCedolino under the item
    /// word (band or rate, hourly pay, weeks, hours, rates and amounts), in place of those of an
    /// earlier computation of the month: once the month is consolidated every paper prints them,
    /// whatever later becomes of the revision or the rate tables. `righe`: the view's rows already
    /// read (SELECT *), otherwise they are read here.
    /// Inside a calculation run the rows are kept with its lines and stored with them
    /// (TKVTRaccoltaRighe), otherwise at once (ScriviContributi).
    static void RegistraContributi(const TKVTMovimentiElenco& elenco, const QString& vista, const QString& voce,
                                   TKVTDatabase* righe = nullptr);
    /// The columns of tb_ContributiCedolino a row's values fill, after Contratto_Num, Anno, Mese
    /// and Voce: the band or rate, the INPS band's own, the sickness fund's own, then the figures.
    static const QStringList& ColonneContributi();
    /// Stores the rows of each contract month in place of those its item words had: one deletion
    /// for each month, one insert of every row.
    static void ScriviContributi(const QList<SKVTRigheContributi>& contributi);
};

/// Step 11 "contributi": the worker's INPS contributions, lines "_CONTRIBUTI", from
/// vw_MovimentiContrFisso (band by the contract's weekly hours, ModCalcoloContributi 0) or
/// vw_MovimentiContr (band by each week's hours). Skipped by the run when the employer bears the
/// whole contribution (ContrSoloDatore).
class TKVTCalcolo_contributi : public TKVTCalcoloTrattenute
{
  public:
    /// The view of the contract's way of counting.
    static QString Vista(const SKVTDatiContratto& contratto);
    bool Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria) override;
};
