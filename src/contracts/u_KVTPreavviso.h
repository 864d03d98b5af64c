#pragma once

#include "U_kvtdatatypes.h"

#include <QDate>
#include <QString>

/// Whether the end of a relationship carries notice. The notice (and the indemnity paid in its
/// place) follows the weekly hours and the seniority, but none is due when:
///  * the relationship ends within the trial period, in which either party may end it at any
///    moment: the level's days of actual work from the hiring day (GiorniDiProva of the minimum
///    wage, 30 or 8), counted on the days of the contract's timetable (the days that are not the
///    rest day when it has none), the last day of the relationship included;
///  * a fixed-term contract ("TEMPO DETERMINATO") ends on its term (DataFineContratto).
/// An open-ended contract past its trial keeps its notice.
enum class TKVTSenzaPreavviso
{
    Dovuto,         ///< the notice is due
    PeriodoDiProva, ///< ended within the trial period
    Termine,        ///< a fixed-term contract ended on its term
};

/// The rule for a contract ending on `fine` with `giorniProva` days of trial (0: none). Reads
/// nothing.
TKVTSenzaPreavviso KVTSenzaPreavviso(const SKVTDatiContratto& contratto, const QDate& fine, int giorniProva);

/// Why no notice is due, in the papers' words ("il rapporto cessa durante il periodo di prova",
/// "il contratto a tempo determinato cessa alla scadenza del termine"); empty when it is due.
QString KVTTestoSenzaPreavviso(TKVTSenzaPreavviso motivo);

/// The days of trial of the contract's level: GiorniDiProva of its minimum-wage row in force on
/// the hiring day; 0 when the level has none. Database errors travel as EKVTDatabase.
int KVTGiorniProva(const SKVTDatiContratto& contratto);

/// The notice of a dismissal and of a resignation, in calendar days, for a worker hired on
/// `assunzione` at `oreSettimanali` hours a week whose relationship ends on `fine`: from 25 hours
/// a week 15 days up to 5 years of service and 30 beyond; below 25 hours 8 days up to 2 years
/// and 15 beyond ("beyond" once the end is past the anniversary). The notice of the worker's
/// level (`giorniLivello`, when above 0) replaces the dismissal figure. A resignation gives half
/// of the dismissal figure.
struct SKVTPreavviso
{
    double Licenziamento = 0;
    double Dimissioni = 0;
    int AnniAnzianita = 0; ///< whole years of service at `fine`
};
SKVTPreavviso KVTPreavviso(double oreSettimanali, const QDate& assunzione, const QDate& fine, int giorniLivello);

/// The notice of the level (GiorniDiPreavviso of its minimum-wage row in force on the revision's
/// first day, as the papers read it); 0 when the level has none. Database errors travel as
/// EKVTDatabase.
int KVTGiorniPreavvisoLivello(const SKVTDatiContratto& contratto);
