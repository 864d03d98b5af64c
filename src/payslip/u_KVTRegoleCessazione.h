#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTPreavviso.h"

#include <QDate>
#include <QList>
#include <QString>

/// What the dismissal command has read of a contract whose relationship ends: the decision of the
/// end is taken on it alone.
struct SKVTFineLetta
{
    /// The revision the end is recorded on (its hiring day, weekly hours, kind of hiring and
    /// term, timetable and rest day).
    SKVTDatiContratto Contratto = InizializzaDatiContratto();
    /// The last day of the relationship.
    QDate Data;
    /// The 1st of the month the payslip window shows, where the end's line is noted.
    QDate MeseMostrato;
    /// The days of trial of the worker's level (0: none).
    int GiorniProva = 0;
    /// The notice of the worker's level (0: none, the contract's rule).
    int GiorniPreavvisoLivello = 0;
    /// The worker is a woman: the end's line in her sex.
    bool Donna = false;
    /// The end already recorded for the contract, read under the months' locks (a null date: none).
    QDate GiaLicenziato;
    /// The 1st of the contract's newest month issued (a null date: none).
    QDate UltimoMese;
    /// The contract's revisions that start after the end's day, each with its timetable, oldest
    /// first: a day of the notice takes the timetable in force on it
    /// (Contratto's before the first of them).
    QList<SKVTDatiContratto> RevisioniSuccessive;
};

/// The hours a day of a notice paid in lieu bears for INPS and the sickness fund: the day, its
/// minutes of the timetable in force, the month they are paid with (the end's) and the day's
/// Sunday-to-Saturday week of the year (that of its Saturday, as the movements' weeks).
struct SKVTOrePreavviso
{
    QDate Data;
    double Minuti = 0;
    int Anno = 0;
    int Mese = 0;
    int Settimana = 0;

    bool operator==(const SKVTOrePreavviso&) const = default;
};

/// What an end writes, decided from what was read (TKVTRegoleCessazione::Decidi).
struct SKVTCessazione
{
    /// Why the end is not recorded, as the user is told; empty when it is.
    QString Rifiuto;
    TKVTCausaCessazione Causa = TKVTCausaCessazione::Licenziamento;
    /// How the notice went, as recorded; NonDovuto where the end owes none.
    TKVTEsitoPreavviso Preavviso = TKVTEsitoPreavviso::NonDovuto;
    /// The notice the end owes, in calendar days (0 where none is owed).
    double GiorniPreavviso = 0;
    /// The code whose quantity the end forces in its month, on a row on the end's day (empty:
    /// none), and the calendar days forced.
    QString VoceIndennita;
    double GiorniIndennita = 0;
    /// The line in front of the month's note.
    QString Nota;
    /// The days after the end in its month whose ordinary rows are kept aside and removed (a null
    /// RestoDal when the end is the month's last day).
    QDate RestoDal;
    QDate RestoAl;
    /// The day movements whose competence is rewritten: from the Sunday that starts the end's
    /// week to the end.
    QDate CompetenzaDal;
    /// The 1st of the first month opened again: the end's month, or the shown month when earlier;
    /// every later month with it.
    QDate MeseRiaperto;
    /// The days of a notice paid in lieu that bear hours (none for any other end).
    QList<SKVTOrePreavviso> Ore;

    bool operator==(const SKVTCessazione&) const = default;
};

/// The decision of the end of a relationship: the dismissal command ("Licenzia",
/// TKVTCedolinoComandi) reads the contract, asks the cause and the notice, takes the months'
/// locks, reads again under them and gives what it read; the decision reads nothing and writes
/// nothing. It says what the end writes, which the command carries out and records with the end
/// (tb_CessazioniContratti), so that the undo takes back what was written.
///
/// The rules:
///  * the end is refused, and nothing is written, when the contract is already dismissed, when the
///    day is not after the hiring day, or when months after the end's month are issued (a
///    relationship that has ended has none);
///  * a fixed-term contract ending on its term ends at the term, whatever cause is said; any other
///    end is the dismissal or the resignation said (KVTCausaCessazione);
///  * no notice is owed in the trial period nor at a fixed term's term (KVTSenzaPreavviso);
///    otherwise a dismissal owes the notice of the weekly hours and the seniority (KVTPreavviso)
///    and a resignation half of it;
///  * a notice paid in lieu forces the notice indemnity (INDPRE) of the end's month to the days of
///    the notice, on a row on the end's day; a notice worked writes nothing of it; where no
///    notice is owed, nothing is paid whatever is said;
///  * a notice paid in lieu bears the hours the worker would have worked in it, for INPS and the
///    sickness fund: each calendar day of the notice after the end, the minutes of the timetable
///    in force that day (a festivity as the timetable has it; a day without work none), paid with
///    the end's month, each in its own week (KVTFineObbligoContributivo: the last of them ends the
///    contribution obligation);
///  * the end's line in front of the month's note says the cause in the worker's sex
///    (KVTNotaCessazione);
///  * the ordinary rows of the days after the end in its month are kept aside and removed; the
///    competence of the end's week up to the end is rewritten;
///  * the end's month, or the shown month when earlier, and every later month are open again.
class TKVTRegoleCessazione
{
  public:
    explicit TKVTRegoleCessazione(SKVTFineLetta letta);

    /// False when the contract ends on a fixed term's term: the cause is not asked.
    bool ChiedeCausa() const;
    /// The cause of the end when `dichiarata` is said.
    TKVTCausaCessazione Causa(TKVTCausaCessazione dichiarata) const;
    /// Why the end of cause `causa` owes no notice (TKVTSenzaPreavviso::Dovuto when it owes one).
    TKVTSenzaPreavviso SenzaPreavviso(TKVTCausaCessazione causa) const;
    /// The notice the end of cause `causa` owes, in calendar days; 0 where none is owed.
    double GiorniPreavviso(TKVTCausaCessazione causa) const;

    /// What the end of cause `dichiarata` writes when the notice went as `preavviso`.
    SKVTCessazione Decidi(TKVTCausaCessazione dichiarata, TKVTEsitoPreavviso preavviso) const;

  private:
    /// The hours of the `giorni` calendar days of a notice paid in lieu after the end.
    QList<SKVTOrePreavviso> OrePreavviso(double giorni) const;

    SKVTFineLetta m_letta;
};
