#pragma once

#include "U_kvtdatatypes.h"

#include <QList>
#include <QString>

/// The forced quantities of a payslip month: the quantity the user typed over the computed total
/// of one movement type (tb_MovimentiForzature, one row per contract, type, month and year). The
/// month list loads them once per month and looks each type up; a type that has one is paid the
/// forced quantity. The payouts of accrued amounts (TFR, thirteenth month, holidays) are forced
/// quantities too, worked out as a percentage of the accrual's balance (Imposta with the unit
/// "PERCENT"). The class holds nothing; database errors travel as EKVTDatabase.
class TKVTMovimentiForzature
{
  public:
    /// The forced quantities of the contract's month (month 1..12), each with the contract, month
    /// and year asked, in the order the table gives them.
    QList<SKVTMovimentiForzature> Carica(const QString& numContratto, int mese, int anno);
    /// The first forced quantity of the list whose code equals `codice` exactly (its code and two
    /// quantities; contract, month and year stay at their defaults); the default record, with an
    /// empty code, when the type has none.
    static SKVTMovimentiForzature Trova(const QList<SKVTMovimentiForzature>& forzature, const QString& codice);

    /// The balance of the accrual behind a payout code (TFR, TREDICESIMA, FER: the code's
    /// CodiceAccumulatore _TFR, _TREDICESIMA, _FER) for the contract, in the code's unit (euro,
    /// days): accrued less paid. Accrued: the accumulator code's accumulated quantity from January
    /// 1900, or with `soloAnno` from January of the year, up to the end of the month. Paid: for
    /// "FER" the days of the contract's FER payslip lines (Riferimento), for any other code the
    /// code's own accumulated quantity (a month with a forced quantity counting it once), over
    /// the same span up to the end of the month before, or with `pagatoNelMese` up to the end of
    /// the month. Without `includiDepositi` the opening balances are left out of both. 0 for a
    /// code without accumulator. Not rounded.
    static double Saldo(const QString& numContratto, const QString& codice, int mese, int anno, bool includiDepositi,
                        bool soloAnno, bool pagatoNelMese = false);

    /// What was paid of a payout code from the first day of daMese/daAnno to the last day of
    /// aMese/aAnno, in the code's unit: for "FER" the days (Riferimento) of the contract's FER
    /// payslip lines, for any other code the code's own accumulated quantity (a month with a
    /// forced quantity counting it once). Without `includiDepositi` the opening balances are left
    /// out. The paid part of Saldo.
    static double Pagato(const QString& numContratto, const QString& codice, int daMese, int daAnno, int aMese,
                         int aAnno, bool includiDepositi);

    /// Stores the forced quantity of a movement code (upper-cased) in a contract month, replacing
    /// the month's earlier one. With the unit "PERCENT" the quantity is a percentage of the
    /// balance (Saldo up to the month before): forced = quantity x balance / 100, 0 when the
    /// balance is negative, and the percentage is kept in QuantitaForzataPercentuale. The TFR is
    /// paid to the cent of the fund as the papers show it: its balance is the accrued running total
    /// to the cent less each earlier month's payout to the cent, and the forced amount is rounded
    /// to the cent, so a settlement of 100 % leaves the fund at 0,00; with any
    /// other unit ("VALUTA", "QTA") the quantity is stored as it is, percentage 0. Logs "CEDOLINO
    /// <number>: Inserita forzatura <type description> <month>/<year>" at level 1, or the
    /// "ERRORE - CEDOLINO <number>: Inserimento forzatura …" line at level 99 before the database
    /// error is passed on; the lines carry `sorgente` (the acting class). Returns the forced
    /// quantity. A user who may not change payslip months gets 0 with nothing stored and
    /// "ERRORE - CEDOLINO <number>: Operazione non consentita all'utente …" (99) logged.
    static double Imposta(const QString& numContratto, int mese, int anno, const QString& codice, double quantita,
                          const QString& unita, bool includiDepositi, bool soloAnno,
                          const QString& sorgente = QStringLiteral("TKVTMovimentiForzature"));
};
