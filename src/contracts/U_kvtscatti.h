#pragma once

#include "U_kvtdatatypes.h"

#include <QDate>
#include <QList>
#include <QString>

/// The seniority increments of a contract: for every two years of service a worker earns an
/// increment of 4% of the minimum wage, at most seven of them. The schedule starts on the 1st
/// of the month after hiring (entry 0, no increment) and has an entry every two years from
/// there; each entry takes the minimum wage, the weekly hours and the pay method of the
/// revision in force on its own date (read from vw_Contratti), so its amounts are per month
/// for a monthly revision and per hour for an hourly one. The schedule is stored in tb_Scatti,
/// each row valid up to the next row's date.
///
/// The class holds nothing: a caller creates one for an operation and frees it; every
/// operation works on its own database object. Log lines go to tb_Log with the source
/// "TKVTScatti". The operations that store (Ricalcola, Reimposta, SalvaScatto,
/// AggiornaValidita) are refused to a user who may not change contracts: false, nothing
/// written, "ERRORE - SCATTI: Contratto NUM <number>: Operazione non consentita all'utente …"
/// logged (99).
class TKVTScatti
{
  public:
    /// Recomputes the schedule of the contract as of the reference date and stores it: the
    /// rows are reset when the starting date moved, each entry is inserted (logging "SCATTI:
    /// Inserito scatto al contratto NUM " + number at level 1) or updated in place, and the
    /// validity of every row is rewritten, all in one unit of work. Of the contract only
    /// NumContratto and DataAss are read. A contract without number (not stored) is skipped:
    /// nothing is written and the result is false. True when the schedule was stored. Two
    /// workstations recomputing one contract's schedule at once queue up on a lock of the
    /// contract (TKVTBlocchi::Proprio, which no month uses), held until the
    /// unit of work ends: the second one finds the rows of the first and updates them. A
    /// database error travels as EKVTDatabase.
    bool Ricalcola(const SKVTDatiContratto& contratto, const QDate& dataRiferimento);

    /// The schedule as of the reference date, entry 0 first, and its length in `conteggio`:
    /// Valore is 4% of the minimum-wage base of the revision in force on the entry's date
    /// (0 for entry 0 and when no minimum is found), ValoreTotale the running total of the
    /// increments (euro per month or per hour). An increment matured before the contract's first
    /// revision (a contract taken over years after the hiring) is 4% of the minimum of the first
    /// revision's level in force on its date, or of the level's earliest row when the tables
    /// begin later, in that revision's pay unit: every increment matured is paid.
    QList<SKVTScatto> ElencoScatti(const SKVTDatiContratto& contratto, const QDate& dataRiferimento, int& conteggio);

    /// The number of entries at the reference date: one, plus one for every two full years of
    /// 365 days since hiring, at most 8 (0 when the reference date lies two years or more before
    /// hiring).
    int NumeroScatti(const SKVTDatiContratto& contratto, const QDate& dataRiferimento) const;

    /// Deletes the contract's rows when its stored entry 0 is not on the starting date (first
    /// calculation, or the hiring date moved); otherwise keeps them to be updated in place.
    /// True when it deleted.
    bool Reimposta(const SKVTDatiContratto& contratto);

    /// Stores one entry: inserted when the contract has no row of that date (with its log
    /// line; "ERRORE - SCATTI: Inserimento scatto al contratto NUM " + number at level 99 when
    /// the statement could not run), otherwise the row of that number is updated. True for an
    /// insert, false for an update.
    bool SalvaScatto(const SKVTScatto& scatto);

    /// Sets each row's ValidoFinoAl to the date of the contract's next row (NULL on the last).
    /// True when the statement ran.
    bool AggiornaValidita(const SKVTDatiContratto& contratto);

    /// The total of the increments valid on the 15th of the month (euro per month or per hour),
    /// 0 when no row is valid then.
    double ValoreAllaData(const QString& numContratto, int mese, int anno);

    /// The increments matured by the 15th of the month, oldest first: the amount of each (euro
    /// per month or per hour, 4% of the minimum in force when it matured), the schedule's entry 0
    /// and increments of 0 left out; empty when none. Their sum is ValoreAllaData.
    QList<double> ScattiAllaData(const QString& numContratto, int mese, int anno);

    /// The starting date of the schedule: the 1st of the month after the hiring date.
    static QDate DataBase(const QDate& dataAssunzione);
};
