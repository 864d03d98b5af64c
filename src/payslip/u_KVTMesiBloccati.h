#pragma once

#include "u_KVTDatabase.h"

#include <QDate>
#include <QMap>
#include <QString>

/// The one rule of every command that writes months of a contract: the issue of a month, its
/// computation and consolidation, reopening, deletion, the dismissal and its undo, the changes
/// typed on the month page and the note, in the payslip window as in the batch run. The command's
/// work is one unit of work (inside the caller's, when one is open) that first waits for and
/// takes the locks of the contract months it writes (TKVTCalcolo::BloccaMeseContratto, the locks
/// the computation of a month takes), oldest first, and then reads under them what it decides on:
/// the contract's months and its dismissal date. Whatever another workstation is doing in those
/// months is waited for, and what it committed is seen; while the unit lasts nobody else issues,
/// computes, consolidates, reopens or deletes them. Since every command takes its locks oldest
/// first, two of them never wait for each other in a circle.
///
/// A command that writes a month and every later one (deletion, reopening, the dismissal and its
/// undo) locks up to the month after the contract's newest month, reading the newest again once
/// the locks are held, until no month can appear beyond them: a month another workstation is
/// issuing or computing meanwhile is waited for and then taken along, and no month is issued after
/// them until the unit ends. A batch run or an issue coming afterwards finds the month before its
/// own gone and stops: the months of a contract never have a gap.
///
/// On SQLite the unit holds the database's write lock from its start, which does the same.
/// Database errors, a lock refused included, travel as EKVTDatabase.
class TKVTMesiBloccati
{
  public:
    /// Opens the unit of work and takes the locks of the contract's months from the month of
    /// `dal` to that of `al`; with a null `al`, to the month after the contract's newest month.
    TKVTMesiBloccati(const QString& numContratto, const QDate& dal, const QDate& al = QDate());
    TKVTMesiBloccati(const TKVTMesiBloccati&) = delete;
    TKVTMesiBloccati& operator=(const TKVTMesiBloccati&) = delete;

    /// The states of the contract's months from the month before `dal` on, read under the locks:
    /// the month's 1st → its Stato ("CONSOLIDATO", or empty while open); a month without header
    /// is absent.
    const QMap<QDate, QString>& Stati() const { return m_stati; }
    bool Presente(const QDate& mese) const;
    bool Consolidato(const QDate& mese) const;
    /// The 1st of the contract's newest month; a null date when it has none.
    QDate Ultimo() const { return m_ultimo; }
    /// The contract's dismissal date (one after the hiring date), read under the locks; a null
    /// date when the contract is not dismissed.
    QDate Licenziamento() const { return m_licenziamento; }
    /// For a month after the month of the dismissal, the refusal that says so
    /// (TKVTCedolino::TestoDopoLicenziamento; `emissione`: the month was to be issued, otherwise
    /// computed); empty for any other month.
    QString DopoLicenziamento(const QDate& mese, bool emissione = true) const;

    /// Ends the unit of work as TKVTTransazione::Commit does (also when nothing was written: the
    /// caller's unit may then still commit).
    void Commit() { m_transazione.Commit(); }

  private:
    TKVTTransazione m_transazione;
    QMap<QDate, QString> m_stati;
    QDate m_ultimo;
    QDate m_licenziamento;
};
