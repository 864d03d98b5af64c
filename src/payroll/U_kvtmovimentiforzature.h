#pragma once

#include "U_kvtdatatypes.h"

#include <QList>
#include <QString>

/// The forced quantities of a payslip month: the quantity the user typed over the computed total
/// of one movement type (tb_MovimentiForzature, one row per contract, type, month and year). The
/// month list loads them once per month and looks each type up; a type that has one is paid the
/// forced quantity. The class holds nothing; database errors travel as EKVTDatabase.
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
};
