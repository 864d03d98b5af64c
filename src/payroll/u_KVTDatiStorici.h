#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTIstruzioneSQL.h"

#include <QString>
#include <optional>

class TKVTContratti;

/// The numbers of the opening balances, in the order of the contracts window's tab "Storico"
/// (the gross pay last: the window derives it from the net pay and the contributions).
enum class TKVTCampoStorico
{
    TFRMaturatoAnnoPrecedente,
    TFRMaturatoAnnoCorrente,
    TFRAnticipato,
    TredicesimaMaturata,
    FerieAccantonate,
    TotRetribNetta,
    TotContributiVersati,
    LavoratoTrimestre,
    LavoratoUltimaSett,
    MalattiaGoduta,
    TotRetribLorda,
};

/// A number of the opening balances that no contract can bring in: which one, and the message
/// that names it and says what it may hold.
struct SKVTStoricoNonAmmesso
{
    TKVTCampoStorico Campo = TKVTCampoStorico::TFRMaturatoAnnoPrecedente;
    QString Motivo;
};

/// The opening balances of a contract that was managed elsewhere before its first month here
/// (taken over from another payroll or imported from the earlier database): severance pay (TFR)
/// of past years and of the current year, TFR advanced, thirteenth month accrued, holiday balance
/// (days, may be negative), sickness days taken, gross and net pay of the year, hours of the
/// incomplete quarter and of the last week.
///
/// They are stored as opening-balance rows (Deposito 1): hidden movements dated before the
/// take-over month (the month of `Dati.DataIni`) and two payslip lines of the month before it.
/// With D1 = 15 December of the year before DataIni, D2 = the 15th of the month before DataIni's
/// month and D3 = the last day of that month:
///  * "_TFR" at D1 (TFRMaturatoAnnoPrecedente); "_TFR" and "TFR" at D2 (TFRMaturatoAnnoCorrente,
///    TFRAnticipato) unless the take-over month is January; "_FER" (days), "_TREDICESIMA", "ORD"
///    (LavoratoTrimestre, hours stored as minutes) and "MAL" (days) at D2; "ORD" at D3
///    (LavoratoUltimaSett, hours stored as minutes; not stored when GiorniPresaDenunciati).
///    Amounts in euro. A value of 0, or below 0
///    for anything but the holidays, stores no row; but the hours, when given, are stored even as
///    0: 0 hours in the days before the take-over are not the timetable's hours;
///  * payslip lines "ORD" (category "LAVORATO", gross pay TotRetribLorda) and "_CONTRIBUTI"
///    (net minus gross: the worker's contributions as a deduction) of D2's month;
///  * GiorniPresaDenunciati in tb_Contratti, on every revision of the contract.
/// The automatic row of the days before the take-over (ContaSettimanaPresaInCarico) is not an
/// opening balance typed here: saving keeps it.
///
/// Every number is checked before anything is written, as the month's boxes check theirs
/// (TKVTValoriMese): finite; the amounts from 0 to the most a month may hold; the holiday balance
/// from a year's holidays taken ahead to the days of a year; the sickness of the year within the
/// days of a year; the hours within those of a quarter and of a week. No negative count is
/// brought in but the holidays.
///
/// A caller creates the object, fills `Dati`, calls Salva or Carica and reads `Dati`. Nothing is
/// logged or shown except the refusals of a number out of range and of a read-only user; database
/// errors travel as EKVTDatabase.
class TKVTDatiStorici
{
  public:
    SKVTDatiStorici Dati = InizializzaDatiStorici();

    /// Replaces every opening balance of the contract with those of `Dati` (which it does not
    /// change): the earlier opening-balance movements are deleted and written again, the two
    /// payslip lines updated in place (a line whose amount becomes 0 is deleted), all in one unit
    /// of work under the locks of the contract's months from December of the year before the
    /// take-over to the month after the newest (TKVTMesiBloccati): a month another workstation is
    /// computing, or the deletion of the contract, is waited for. The caller sets TotRetribLorda = TotRetribNetta + TotContributiVersati. False,
    /// writing nothing, without a contract number, with DataInizioVal not after 01/01/1900, for a
    /// read-only user (level 20, with a message) and when a write fails.
    bool Salva();

    /// The contracts window's "Salva": the revision `contratto` (TKVTContratti::SalvaContratto,
    /// its checks and question first) and these opening balances (as Salva writes them) in one
    /// unit of work under the locks of the contract's months from December of the year before
    /// DataIni, with the progress window "Esecuzione operazioni in corso. Attendere" while they are
    /// written (without "Annulla": the unit is stored whole once begun): both are saved, or
    /// neither. False, nothing saved, for a number of the balances out of range (before anything
    /// is asked, with the message of RifiutoConContratto) and where SalvaContratto gives false (a
    /// refusal it has said, the answer No). An error of either, a month busy on another
    /// workstation past the longest wait included (EKVTDatabase::Occupato(), with the busy message
    /// naming the contract and the month), leaves nothing of both and goes on to the caller. On
    /// success `Dati.Contratto` is the revision as stored (contratti.ContrattoSalvato()).
    bool SalvaConContratto(TKVTContratti& contratti, const SKVTDatiContratto& contratto);

    /// The first number of `dati` out of its range, in the order of TKVTCampoStorico (the hours only
    /// when given); none when every one fits. Reads nothing.
    static std::optional<SKVTStoricoNonAmmesso> ValoreNonAmmesso(const SKVTDatiStorici& dati);
    /// What the contracts window says of a save refused for that number: its message, then "Il
    /// contratto e i suoi movimenti storici non sono stati salvati."
    static QString RifiutoConContratto(const SKVTStoricoNonAmmesso& errato);

    /// Reads the opening balances of the contract into `Dati` (0 for each one not stored, none for
    /// the hours not stored); net pay
    /// = gross pay - contributions. Contratto, the two dates and ID stay as set. False, reading
    /// nothing, without a contract number or with DataInizioVal not after 01/01/1900.
    bool Carica();

    /// The week across the take-over (KVTSettimanaPresaInCarico), when `mese`/`anno` is its
    /// month: the automatic opening-balance row of "ORD" on the day before the take-over, with the
    /// minutes of the days of that week before it in the timetable of `contratto` (the revision of
    /// the month, days before the hiring left out), is written again, so that the week counts
    /// whole in the quarter of its Saturday. No row when the opening balances say those days were
    /// declared elsewhere, when hours for them were typed ("Lavorato nell'ultima settimana",
    /// whose row counts instead); a row of 0 when the timetable has no hours on those days. Run by the computation of the
    /// month under its lock; database errors travel as EKVTDatabase.
    static void ContaSettimanaPresaInCarico(const SKVTDatiContratto& contratto, int mese, int anno);

    /// The query of the opening-balance payslip line of a code, contract and month.
    SKVTIstruzioneSQL EsisteElaborato(const QString& voce, const QString& numContratto, int mese, int anno) const;
    /// The insert of the opening-balance payslip line: a signed amount of 0 or more as
    /// Competenze, a negative one as Trattenute (without its sign); Riferimento 1, UM "VALUTA",
    /// ImportoBase 1.
    SKVTIstruzioneSQL InserisciElaborato(const QString& voce, const QString& categoria, const QString& numContratto,
                                         int mese, int anno, double importo) const;
    /// The update of that line by the sign of the amount (its Categoria unchanged), or its
    /// delete when the amount is 0.
    SKVTIstruzioneSQL AggiornaElaborato(const QString& voce, const QString& categoria, const QString& numContratto,
                                        int mese, int anno, double importo) const;
};
