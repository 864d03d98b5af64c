#pragma once

#include <QDate>
#include <QString>

/// The week across the take-over of a contract taken over: an employment that began before the
/// program took it over (hired before the 1st of the month of its DataIni, the first month the
/// program pays). INPS counts the hours by weeks from Sunday to Saturday, each week in the quarter
/// of its Saturday; when the take-over falls inside a week, that week belongs to the first quarter
/// of the program and counts whole there: the days before the take-over with the hours typed in
/// the opening balances ("Lavorato nell'ultima settimana"), or else the hours of the contract's
/// timetable, written by the computation of the take-over month as an automatic opening-balance
/// row of "ORD" on the day before the take-over. The opening balances may say that those days were
/// already declared to INPS by whoever managed the employment before
/// (tb_Contratti.GiorniPresaDenunciati): then the week counts from the take-over day only.
struct SKVTSettimanaPresaInCarico
{
    QDate PresaInCarico; ///< the first day the program manages: the 1st of the month of DataIni
    QDate Domenica;      ///< the Sunday that opens the week across it
    QDate Sabato;        ///< the Saturday that closes it: the week belongs to its month
    QDate PrimaDal;      ///< the first day of the week before the take-over (the hiring day when later)
    QDate PrimaAl;       ///< the day before the take-over, where the row of those days lies
    /// Those days were declared to INPS by the earlier payroll.
    bool GiaDenunciati = false;
    /// A row of those days is stored, with OrePrima hours: typed in the opening balances
    /// (OreDalloStorico) or written from the timetable (0 when it has none on those days).
    bool OreRegistrate = false;
    bool OreDalloStorico = false;
    double OrePrima = 0;

    /// A contract taken over inside a week (not on a Sunday).
    bool Presente() const { return PresaInCarico.isValid(); }
};

/// The week across the take-over of a contract whose first managed month is that of `dataIni`,
/// hired on `dataAss`; none (Presente false) when the hiring is not before the take-over day, or
/// the take-over day is a Sunday (the week starts with it), or a date is missing.
SKVTSettimanaPresaInCarico KVTSettimanaPresaInCarico(const QDate& dataIni, const QDate& dataAss);

/// The line the page and the papers of the week's month print, e.g. "Settimana dal 29/12/2024 al
/// 04/01/2025 contata per intero (giorni dal 29/12/2024 al 31/12/2024 prima della presa in carico:
/// 8,5 ore dall'orario di lavoro)"; empty when the contract has no such week.
QString KVTTestoSettimanaPresaInCarico(const SKVTSettimanaPresaInCarico& settimana);

/// The week of a stored contract: its earliest DataIni and hiring day and the flag of its
/// revisions, and the opening-balance row of the days before the take-over. Database errors
/// travel as EKVTDatabase.
SKVTSettimanaPresaInCarico KVTLeggiSettimanaPresaInCarico(const QString& numContratto);
