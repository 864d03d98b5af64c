#pragma once

#include "U_kvtcalcolo_passo.h"

/// Step 2 "retribuzione": the ordinary pay lines, one per pay code the month holds (hours and
/// days worked, paid leave and permits, holidays, sickness, maternity, injury, overtime, the
/// one-off bonus and the function allowance, and the unpaid absence withheld as "ASS").
///
/// Each code is priced by a unit mode that fixes its unit and unit price (K is the type's
/// Moltiplicatore, Q the code's paid quantity, 26 days and 4.33 weeks a month):
///  * 0 "GG": PagaMen / 26 x K a day;       * 1 "ORE": PagaOra x K an hour;
///  * 2 no unit, price 0 (INAIL days);       * 3 "ORE", price 0 (hours inside the monthly pay);
///  * 4 "VALUTA": quantity 1 at the amount Q (a forced amount);
///  * 5 "VALUTA": quantity 1 at the function allowance the month pays (IndennitaFunzione: with
///    monthly pay the forced amount Q for the share of the monthly pay the month pays);
///  * 7 "ORE": (PagaOra + board per hour) x K an hour, board per hour = (meals x PASTO + nights x
///    PERNOTTAMENTO) / (OreSett x 4.33);
///  * 8 "GG": a holiday day paid out (GiornataFerie) x K a day (the notice indemnity INDPRE of
///    notice days marked on the working days of the notice, a whole day worked on the rest day or
///    a festivity STR60GG);
///  * 9 "GG": a calendar day of the month's pay (GiornoDiCalendario, a 30th) x K a day: the notice
///    indemnity INDPRE in the month the relationship ends when the end recorded its notice paid
///    in lieu (KVTCessazioneRegistrata), whose days are the notice's calendar days.
/// The line's amount is quantity x unit price, in euro, not rounded; the line carries the type's
/// Categoria. The memory gets the amount under the code and the quantity under code + "-QTA".
/// A line is written for every code that has a total, also with quantity 0; the step's lines are
/// written together. A festivity inside unpaid leave (TKVTMovimentiElenco::FestivitaNonPagate)
/// counts no day, and its row is kept present without a quantity so that it adds no INPS or
/// sickness-fund hours (its minutes stay in QuantitaOriginale and come back when it is paid).
/// The notice indemnity is not paid when the relationship ends without notice (in the trial
/// period, at a fixed term's end: KVTSenzaPreavviso): no line is written for it. In the month a
/// relationship ends by a resignation whose notice was not worked and is withheld (recorded
/// Trattenuto, KVTCessazioneRegistrata), a deduction line KVTVocePreavvisoTrattenuto follows: its
/// calendar days "GG" at a calendar day of the month's pay (GiornoDiCalendario); it is not written
/// to the memory, so no accrual sees it.
class TKVTCalcolo_retribuzione : public TKVTCalcoloPasso
{
  public:
    /// Writes the lines in the order of the pay codes. A contract whose pay method is neither
    /// monthly (0) nor hourly (1) refuses the month; so does a month with overtime (mode 7) for a
    /// contract without weekly hours, and a month with a day of more than 24 hours of work and
    /// leave counted in hours (TKVTRegoleGiorno::OltreIlGiorno), and one with a movement typed for
    /// a day outside the relationship (TKVTRegoleGiorno::MeseConGiornoFuori), naming the day.
    bool Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria) override;

    /// The line of one code with the mode given (amount to Trattenute when `trattenuta`), its
    /// amount and quantity stored in the memory; nullopt, nothing stored, when the month has no
    /// total of the code.
    std::optional<SKVTRigaElaborato> ScriviVoce(const TKVTMovimentiElenco& elenco, const QString& codice, int modo,
                                                bool trattenuta, TKVTMemoryArray& memoria);
};
