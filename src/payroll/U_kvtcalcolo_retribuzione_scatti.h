#pragma once

#include "U_kvtcalcolo_passo.h"

/// What the seniority and superminimum steps share: an amount the contract adds to the minimum
/// wage (per month under monthly pay, per hour under hourly pay) spread over the month's pay
/// codes in proportion to the quantities paid, with Q the code's paid quantity and K its type's
/// Moltiplicatore (26 days and 4.33 weeks a month):
///  * monthly pay: a day of FER, ORD, FES, MAL50, MAL100, PRGG, INF carries B / 26 x Q x K, an hour of
///    STR60, STR25, STR50, STR10, ORD20, ORD40 carries B / (OreSett x 4.33) x Q x K;
///  * hourly pay: a day of FES, MAL50, MAL100, PRGG, FER, INF carries B x OreSett x 4.33 / 26 x Q x K
///    (the hours of an average day), an hour of ORD, PROR, STR60, STR25, STR10, STR50, ORD20,
///    ORD40, VISMED, FORM carries B x Q x K.
/// Other codes, and every code under another pay method, carry nothing.
class TKVTCalcoloQuote : public TKVTCalcoloPasso
{
  public:
    /// Stores each code's share under `prefisso` + code and writes one line `voce`: quantity 1,
    /// "VALUTA", unit price and amount the sum S of the shares (not rounded), with the Categoria
    /// of the first total whose type has one. The line is written also when S is 0. Overtime of a
    /// monthly contract without weekly hours refuses the month.
    bool CalcolaVoce(TKVTMovimentiElenco& elenco, const QString& voce, const QString& prefisso, double base,
                     TKVTMemoryArray& memoria);
};

/// Step 3 "retribuzione_scatti": the seniority increments of the month (ValoreScattiMese of the
/// list) spread over the pay codes; line "_SCATTI", memory "_SCATTI-" + code.
class TKVTCalcolo_retribuzione_scatti : public TKVTCalcoloQuote
{
  public:
    bool Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria) override;
};
