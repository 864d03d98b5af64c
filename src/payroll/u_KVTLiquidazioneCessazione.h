#pragma once

#include "U_kvtdatatypes.h"

#include <QDate>
#include <QList>
#include <QString>

/// Where the computation of a month books an item of the settlement of the relationship, beside the
/// month's payslip lines.
enum class TKVTDoveLiquidazione
{
    /// A forced quantity of the month (tb_MovimentiForzature): a payout of 100 % of an accrual.
    Forzatura,
    /// A hidden row on the month's settlement day (TKVTCalcoloPasso::GiornoLiquidazione): the 15th,
    /// or the end's day when the relationship ends before it. Only the month of the end books it.
    GiornoLiquidazione,
    /// A hidden row every month books on its settlement day, which lies on the end's day instead of
    /// the 15th when the relationship ends before the 15th.
    GiornoSpostato,
    /// A row of the calculation (Speciale -1) on the month's 15th.
    Quindici,
    /// The coefficients a provisional settlement of the TFR took in place of those ISTAT had not
    /// published (tb_TFRProvvisorio, under the month).
    CoefficientiProvvisori,
};

/// One item of the settlement: its movement code (empty for the contract's allowance, whose code is
/// the contract's IndennitaCodice) and where the computation books it.
struct SKVTVoceLiquidazione
{
    QString Codice;
    TKVTDoveLiquidazione Dove = TKVTDoveLiquidazione::Forzatura;

    bool operator==(const SKVTVoceLiquidazione&) const = default;
};

/// What the computation of the month of an end books for the settlement of the relationship (TFR,
/// thirteenth month and holidays paid out, the holidays not taken, the TFR's revaluation), beside
/// the month's payslip lines and accruals, which every computation writes anew. One list: the steps
/// book its items by their names here, and the undo of the end takes back every item of Voci(), so
/// that nothing booked for an end outlives its undo. Reads and writes nothing.
class TKVTLiquidazioneCessazione
{
  public:
    /// The TFR paid out (a forced 100 % of its balance).
    static const SKVTVoceLiquidazione& TFR();
    /// The thirteenth month paid out (a forced 100 % of its balance).
    static const SKVTVoceLiquidazione& Tredicesima();
    /// The holidays paid with the monthly pay (a forced 100 % of their balance).
    static const SKVTVoceLiquidazione& Ferie();
    /// The hidden holiday row of the holidays paid with the monthly pay, on the settlement day.
    static const SKVTVoceLiquidazione& RigaFerie();
    /// The contract's allowance, a hidden row on the settlement day.
    static const SKVTVoceLiquidazione& Indennita();
    /// The holidays not taken, settled at the end: a hidden row on the settlement day.
    static const SKVTVoceLiquidazione& FerieLiquidate();
    /// The revaluation of the TFR settled at the end: a row of the calculation on the 15th.
    static const SKVTVoceLiquidazione& RivalutazioneTFR();
    /// The coefficients of a provisional revaluation of the TFR settled at the end.
    static const SKVTVoceLiquidazione& TFRProvvisorio();

    /// Every item, in the order the undo takes them back.
    static const QList<SKVTVoceLiquidazione>& Voci();

    /// The movement code of `voce` for `contratto`: the contract's allowance code (upper case) for
    /// Indennita(), the item's own code otherwise.
    static QString Codice(const SKVTVoceLiquidazione& voce, const SKVTDatiContratto& contratto);
};
