#pragma once

#include "U_kvtdatatypes.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Small shared helpers of texts and numbers. Values never reach SQL as text: statements bind
// them. The number texts here serve log lines, messages and exported texts.

/// A class without data members; the payslip window keeps one while it shows a page.
class TKVTUtils
{
};

/// The value's text with "." as decimal separator whatever the regional settings: up to 15
/// significant digits, no thousands separator, exponent form only for very large or very
/// small values (1234.5 gives "1234.5").
QString NumeroSQL(double valore);
/// The value written with the regional settings (without thousands separator), every ","
/// then replaced by ".".
QString NumeroConPunto(double valore);
/// The text with every "," replaced by ".".
QString VirgolaInPunto(const QString& testo);
/// The value cut (not rounded) to n decimals, towards minus infinity (-1.234 to 2 decimals gives
/// -1.24). The cut is made on the decimal value the number stands for, so 6.1 stays 6.1 and
/// 0.58 stays 0.58 although their binary forms lie just below.
double TroncaDecimali(double valore, int decimali);
/// Field n (from 0) of a text split at the separator (line breaks split too); empty when the
/// text has fewer fields.
QString CampoTesto(const QString& testo, const QString& separatore, int n);
/// The value of the first "name=value" line whose name equals `nome` without regard to case;
/// empty when no line has that name.
QString ValoreDaLista(const QString& nome, const QString& lista);
/// ValoreDaLista over "name=value" pairs joined by the separator ("&" for page parameters).
QString ValoreParametro(const QString& nome, const QString& testo, const QString& separatore);
/// The first value when the flag is true, else the second.
QVariant ValoreSe(bool condizione, const QVariant& primo, const QVariant& secondo);
/// The day information of a date, weeks starting on Monday.
SKVTInfoData CalcolaInfoData(const QDate& data);
