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
    /// The quantity of one pay code that carries a share: Q, its type's K, and whether it is
    /// counted in days (else in hours).
    struct SKVTQuotaVoce
    {
        QString Codice;
        double Quantita = 0;
        double Moltiplicatore = 0;
        bool Giorni = false;
    };
    /// The shares of a month.
    struct SKVTQuote
    {
        double Somma = 0;  ///< S, the sum of the shares, euro
        double Parte = 0;  ///< S / B: the part of a month's B paid (monthly pay: 1 for a whole month
                           ///< of 26 days), or the hours of B paid (hourly pay)
        QString Categoria; ///< the Categoria of the first total whose type has one
        QList<SKVTQuotaVoce> Voci; ///< the codes that carry a share, in list order
    };
    /// Stores each code's share under `prefisso` + code and returns them.
    SKVTQuote CalcolaQuote(TKVTMovimentiElenco& elenco, const QString& prefisso, double base, TKVTMemoryArray& memoria);
    /// Stores each code's share under `prefisso` + code and writes one line `voce`: quantity 1,
    /// "VALUTA", unit price and amount the sum S of the shares (to the cent, as ScriviRighe
    /// stores it), with the Categoria of the first total whose type has one. The line is written
    /// also when S is 0. Overtime of a monthly contract without weekly hours refuses the month.
    bool CalcolaVoce(TKVTMovimentiElenco& elenco, const QString& voce, const QString& prefisso, double base,
                     TKVTMemoryArray& memoria);
};

/// Step 3 "retribuzione_scatti": the seniority increments of the month (ValoreScattiMese of the
/// list) spread over the pay codes; memory "_SCATTI-" + code. The lines "_SCATTI" show how many
/// increments at what amount each, on the quantities the month's pay lines count, so that quantity
/// x unit price is the amount: with automatic increments (TKVTScatti::ScattiAllaData adding up to
/// the month's amount) one line per amount of increment (4% of the minimum in force when it
/// matured, which need not be the month's minimum) for the month's ordinary pay, and the rest at
/// the amount of all the increments together (T):
///  * monthly pay: unit "SC", quantity the number of increments of that amount x the part of the
///    month the days pay (their days x K over 26), a whole number in a month paid whole (24 days
///    of 26 give 0.9231), unit price the amount of one; a festivity on the rest day, paid on top
///    of the month's 26 days, on a line of its own: unit "GG", quantity the days on top, unit
///    price T / 26; each overtime code on a line of its own: unit "ORE", its hours, unit price
///    T / (OreSett x 4.33) x K;
///  * hourly pay: unit "ORE", quantity the hours the month pays at the ordinary rate (the hours of
///    the hour codes of K 1, as their pay lines count them), unit price the amount an hour of the
///    increments of that amount; the day codes on a line of their own for each K: unit "GG",
///    their days, unit price T x OreSett x 4.33 / 26 x K (an average day's hours); each hour code
///    of another K (overtime) on a line of its own: unit "ORE", its hours, unit price T x K.
/// One increment of 37.13 (4% of 928.25) in a whole month: 1 SC x 37.13 = 37,13; with a festivity
/// on the rest day too: 1 SC x 37.13 and 1 GG x 1.4281. A line of no quantity is not written,
/// unless no line would be. An amount typed in the contract, or none, is one amount line as
/// CalcolaVoce writes it.
class TKVTCalcolo_retribuzione_scatti : public TKVTCalcoloQuote
{
  public:
    bool Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria) override;

    /// The lines of the increments `scatti` (their amounts, oldest first) over the codes `voci`
    /// that carry a share, under pay method `metodo` (0 monthly, 1 hourly) with the contract's
    /// weekly hours `oreSettimanali`, as said above; unrounded.
    static QList<SKVTRigaElaborato> RigheScatti(const QString& categoria, int metodo, const QList<double>& scatti,
                                                const QList<SKVTQuotaVoce>& voci, double oreSettimanali);
};
