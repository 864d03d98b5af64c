#pragma once

#include <QString>

/// The unit a payslip line prints beside its quantity; Nessuna for a line that is an amount alone.
enum class TKVTUnitaRiga
{
    Nessuna,
    Ore,
    Giorni,
    Scatti,
};

/// Which payslip lines print their quantity and unit price beside the amount, and the unit they
/// print: one table, read by the computation (which stores such a line as its quantity times its
/// unit price as printed, KVTImportoRiga), by the payslip page and by the papers.
///
///     the line                                                   prints
///     unit "ORE"                                                 hours, "ore"
///     unit "GG"                                                  days, "gg"
///     unit "SC" (the seniority increments counted by number)     "scatto" / "scatti"
///     "_CONTRIBUTI", "_CASSAMAL" (quantity: the hours paid)      hours, "ore"
///     "FERLIC" (holidays settled at the dismissal; the days)     days, "gg"
///
/// The unit is looked up before the code. Codes and units are compared trimmed, in any letter
/// case. Every other line is an amount alone.
TKVTUnitaRiga KVTUnitaRiga(const QString& voce, const QString& um);

/// True when the payslip prints the line's quantity and unit price beside its amount
/// (KVTUnitaRiga is not Nessuna).
bool KVTRigaConQuantita(const QString& voce, const QString& um);

/// The word printed after a line's quantity: "ore", "gg", "scatto" for one increment (the
/// quantity as printed, KVTQuantitaMostrata, is 1) and "scatti" for any other number; empty for
/// Nessuna.
QString KVTTestoUnitaRiga(TKVTUnitaRiga unita, double quantita);

/// True for a day code apart from the month's pay, on top of its days: the notice indemnity
/// (INDPRE, taxed apart; a notice day marked in place of the day's work takes that day, as
/// TKVTTotaliMese says), a whole day worked on the rest day or a festivity (STR60GG), the seniority
/// increments' lines in days (_SCATTI) and the days of a resigning worker's notice not worked,
/// withheld (KVTVocePreavvisoTrattenuto). A day of these takes no day from those the monthly pay
/// shares out, and its line is rounded alone, without a share of the pay's rounding line. Codes
/// compared trimmed, in any letter case.
bool KVTGiornoFuoriPaga(const QString& voce);
