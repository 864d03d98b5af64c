#pragma once

#include "u_KVTPreavviso.h"

#include <QDate>
#include <QMap>
#include <QString>

/// What a command that computes a contract's months has read of one month under the month's locks
/// (TKVTMesiBloccati): the month's decision is taken on it alone.
struct SKVTMeseElaborazione
{
    /// The month's 1st.
    QDate Mese;
    /// The states of the contract's months from the month before on: the month's 1st → its Stato
    /// ("CONSOLIDATO", or empty while open); a month without header is absent.
    QMap<QDate, QString> Stati;
    /// False once another workstation has deleted the contract.
    bool ContrattoPresente = true;
    /// The contract's dismissal date; a null date when the contract is not dismissed.
    QDate Licenziamento;
    /// The cause recorded for that end, which the words of a month after it name.
    TKVTCausaCessazione Causa = TKVTCausaCessazione::Licenziamento;
};

/// The decision of one month for the commands that compute a contract's months: the payslip
/// window's "Elabora" (TKVTCedolinoComandi::Elabora) and the batch run of the print window
/// (TKVTElaborazioneMassiva). The command opens the month's unit of work, takes its locks, reads
/// the month under them and gives what it read; the decision reads nothing and writes nothing. It
/// says whether the month is computed, or why it is left as it is; the command then computes it
/// (the revision in force on the month's 1st, the calculation, the consolidation) or words the
/// reason, and ends the unit.
///
/// "Elabora", one month of those it planned, the first rule that holds:
///  * a month without header (deleted by another workstation meanwhile) is left: Assente;
///  * a consolidated month (by another workstation meanwhile) is left, but for the newest month
///    computed again: Consolidato;
///  * a month with a consolidated month after it is left, since its consolidation would reopen
///    that month: Successivi;
///  * otherwise the month is computed: Elabora.
///
/// The batch run, one month of the period, the first rule that holds:
///  * a contract deleted by another workstation has no months left: ContrattoEliminato;
///  * a month after the month of the dismissal ends the contract, which has no more months, but
///    for a month consolidated before the dismissal was recorded: Terminato, with the refusal
///    (TKVTMesiBloccati::TestoDopoLicenziamento: "… non può essere emesso …" for a month without
///    header, "… non può essere elaborato …" for one issued);
///  * a month whose month before is not consolidated stops the contract, but for the first month
///    the program pays: PrecedenteAperto, with the words of TestoPrecedente;
///  * a consolidated month is left as it is: Consolidato;
///  * otherwise the month is computed, issued first when it has no header (Emetti): Elabora.
class TKVTRegoleElaborazione
{
  public:
    enum class TKVTScelta
    {
        Elabora,
        Assente,
        Consolidato,
        Successivi,
        PrecedenteAperto,
        Terminato,
        ContrattoEliminato,
    };

    /// What the command does with the month.
    struct SKVTDecisione
    {
        TKVTScelta Scelta = TKVTScelta::Elabora;
        /// With Elabora: the month has no header and is issued before it is computed.
        bool Emetti = false;
        /// Why the month is not computed, as the user is told; empty when the choice says it all.
        QString Causa;

        bool operator==(const SKVTDecisione&) const = default;
    };

    explicit TKVTRegoleElaborazione(SKVTMeseElaborazione mese);

    /// The month as "Elabora" decides it; `ricalcolo`: the newest month, consolidated, is computed
    /// again at the user's request.
    SKVTDecisione Elabora(bool ricalcolo) const;
    /// The month as the batch run decides it; `inizio` the 1st of the first month the program
    /// pays the contract.
    SKVTDecisione ElaborazioneMassiva(const QDate& inizio) const;

    /// Why the batch run stops at `mese` when the month before it is not consolidated, naming that
    /// month: "Cedolino 11/2026 non CONSOLIDATO" when it is issued (`emesso`) and open; when it was
    /// never issued, that it is missing and what fills the gap: "Cedolino 11/2026 non emesso: i
    /// cedolini di un contratto si elaborano uno dopo l'altro, senza mesi mancanti. Elaborare i
    /// cedolini a partire da 11/2026, oppure emettere ed elaborare il cedolino di Novembre 2026
    /// nella finestra dei cedolini".
    static QString TestoPrecedente(const QDate& mese, bool emesso);

  private:
    bool Presente(const QDate& mese) const;
    bool Consolidato(const QDate& mese) const;

    SKVTMeseElaborazione m_mese;
};
