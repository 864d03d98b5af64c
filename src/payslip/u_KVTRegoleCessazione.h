#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTPreavviso.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

/// What the dismissal command has read of a contract whose relationship ends: the decision of the
/// end is taken on it alone.
struct SKVTFineLetta
{
    /// The revision in force on the end's day, whole (its hiring day, weekly hours, level, kind of
    /// hiring and term, timetable and rest day), with the end's day as DataLic.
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
    /// The end already recorded for the contract (a null date: none) and its cause.
    QDate GiaLicenziato;
    TKVTCausaCessazione CausaRegistrata = TKVTCausaCessazione::Licenziamento;
    /// The 1st of the contract's newest month issued (a null date: none).
    QDate UltimoMese;
    /// The last day of compulsory maternity (MAT) before the end's day; a null date when none.
    QDate UltimaMaternita;
    /// The first day of the compulsory maternity leave (MAT) that reaches the end's day or comes
    /// after it (a null date: none): the worker is on maternity leave, or pregnant with the leave to
    /// come.
    QDate MaternitaInCorso;
    /// The days up to the end that hold a notice indemnity (INDPRE) typed in the grid, from the
    /// longest notice before it (twice 30 calendar days), whatever month holds them, in order: a
    /// notice given in those days, paid with them.
    QList<QDate> PreavvisoInserito;
    /// The relationship's last day before this end, as the archive holds it: the term of a
    /// fixed-term contract that ends the relationship on it (KVTUltimoGiornoRapporto without an end
    /// recorded); a null date when the relationship goes on.
    QDate UltimoGiorno;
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
    /// How the notice went, as recorded; NonDovuto where the end owes none, and why.
    TKVTEsitoPreavviso Preavviso = TKVTEsitoPreavviso::NonDovuto;
    TKVTSenzaPreavviso SenzaPreavviso = TKVTSenzaPreavviso::Dovuto;
    /// The notice the end owes, in calendar days (0 where none is owed).
    double GiorniPreavviso = 0;
    /// The code of the indemnity paid in lieu of the notice, which the computation of the end's
    /// month pays from the record for GiorniIndennita days (empty: none).
    QString VoceIndennita;
    /// The calendar days of the indemnity paid (Pagato) or withheld (Trattenuto).
    double GiorniIndennita = 0;
    /// The line in front of the note of MeseNota's month.
    QString Nota;
    /// The 1st of the month whose note gets the line: the end's month, or, while it is not issued,
    /// the newest month.
    QDate MeseNota;
    /// The days after the end in its month whose ordinary rows are kept aside and removed (a null
    /// RestoDal when the end is the month's last day).
    QDate RestoDal;
    QDate RestoAl;
    /// The end's month is issued: the rows of those days are there to be kept aside, and the undo
    /// gives them back; otherwise the month, issued later, gets none after the end, and the undo
    /// writes those days as issuing the month does.
    bool RestoTolto = false;
    /// The day movements whose competence is rewritten: from the Sunday that starts the end's
    /// week to the end.
    QDate CompetenzaDal;
    /// The 1st of the first month opened again, the first the end changes: the month of its note
    /// (the end's month, or the newest while the end's is not issued); every later month with it.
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
///  * the end is refused, and nothing is written, when the contract has already ended (the refusal
///    names that end by its cause and points at its undo), when the day is not after the hiring
///    day, when it comes after the term on which a fixed-term contract ended the relationship (no
///    revision extending it: the end is recorded on the term, TermineSuperato), or when months
///    after the end's month are issued (a relationship that has ended has none); the command tells
///    these before it asks anything (Rifiuto);
///  * the decision reads the revision in force on the end's day whole: the notice follows its
///    weekly hours, a fixed term its term;
///  * a fixed-term contract ending on its term ends at the term, whatever cause is said; any other
///    end is the dismissal or the resignation said (KVTCausaCessazione);
///  * a worker on maternity leave, or with a day of it to come, may be dismissed only for just
///    cause (CCNL art. 25 c. 3: "dall'inizio della gravidanza … e fino alla cessazione del congedo
///    di maternità, la lavoratrice non può essere licenziata, salvo che per giusta causa"), in the
///    trial period too: the contract admits no other exception, and the law's exception for a
///    trial that fails (D.Lgs. 151/2001 art. 54 c. 3) does not reach domestic work (art. 62). The
///    command asks first (TutelaMaternita); a dismissal in the protection not for just cause is
///    refused, and one for just cause owes no notice;
///  * no notice is owed in the trial period nor at a fixed term's term (KVTSenzaPreavviso), nor by
///    a resignation in the maternity protection (CCNL art. 25: the worker "non è tenuta al
///    preavviso"); otherwise a dismissal owes the notice of the weekly hours and the seniority
///    (KVTPreavviso), doubled within 30 days after the end of a maternity leave (CCNL art. 40: a
///    dismissal before the 31st day after it, PreavvisoRaddoppiato), and a resignation half of
///    the notice;
///  * the indemnity of a notice not worked is owed by the party that withdraws: a dismissal pays
///    it (Pagato), the notice indemnity (INDPRE) of the notice's calendar days, which the
///    computation of the end's month pays from the record whatever day the end falls on (no row
///    in the grid: the end day's hours are what the day holds); a resignation has it withheld (Trattenuto, the days recorded with the
///    end, which the computation withholds), unless the employer waives the notice (Rinunciato,
///    nothing moves); a notice worked writes nothing of it; where no notice is owed, nothing is
///    paid or withheld whatever is said. A notice already given in its own days, typed as notice
///    indemnity in the grid within the notice's calendar days up to the end, whatever month holds
///    them (PreavvisoInserito), is paid with those days: the indemnity in lieu is refused until they
///    are removed, so that no notice is paid twice;
///  * a notice paid in lieu bears the hours the worker would have worked in it, for INPS and the
///    sickness fund: each calendar day of the notice after the end, the minutes of the timetable
///    in force that day (a festivity as the timetable has it; a day without work none), paid with
///    the end's month, each in its own week (KVTFineObbligoContributivo: the last of them ends the
///    contribution obligation);
///  * the end's line in front of the note of the end's month, or of the newest month while the
///    end's is not issued, says the cause in the worker's sex (KVTNotaCessazione), and the record
///    keeps that month (MeseNota);
///  * the ordinary rows of the days after the end in its month, when it is issued, are kept aside
///    and removed (RestoTolto); the competence of the end's week up to the end is rewritten;
///  * the month of the note, the first the end changes, and every later month are open again.
class TKVTRegoleCessazione
{
  public:
    explicit TKVTRegoleCessazione(SKVTFineLetta letta);

    /// False when the contract ends on a fixed term's term: the cause is not asked.
    bool ChiedeCausa() const;
    /// The cause of the end when `dichiarata` is said.
    TKVTCausaCessazione Causa(TKVTCausaCessazione dichiarata) const;
    /// True while the worker is protected by maternity on the end's day (MaternitaInCorso): a
    /// dismissal is for just cause only, a resignation owes no notice.
    bool TutelaMaternita() const;
    /// The protection in words, naming the leave's first day: "La lavoratrice ha giorni di maternità
    /// dal 16/11/2026: … non può essere licenziata, salvo che per giusta causa (CCNL lavoro
    /// domestico, art. 25)." (", anche durante il periodo di prova." within the trial).
    QString TestoTutelaMaternita() const;
    /// True when a dismissal falls within 30 days after the last day of a maternity leave: its
    /// notice is doubled.
    bool PreavvisoRaddoppiato() const;
    /// Why the end of cause `causa` (a dismissal for just cause when `giustaCausa`) owes no notice
    /// (TKVTSenzaPreavviso::Dovuto when it owes one).
    TKVTSenzaPreavviso SenzaPreavviso(TKVTCausaCessazione causa, bool giustaCausa = false) const;
    /// The notice the end of cause `causa` owes, in calendar days; 0 where none is owed.
    double GiorniPreavviso(TKVTCausaCessazione causa, bool giustaCausa = false) const;

    /// Why the end is refused whatever its cause and notice (already ended, a day not after the
    /// hiring, months issued after it), in words naming the end by the cause that is known before
    /// anything is asked; empty when the questions may be asked.
    QString Rifiuto() const;

    /// What the end of cause `dichiarata` (a dismissal for just cause when `giustaCausa`) writes
    /// when the notice went as `preavviso`.
    SKVTCessazione Decidi(TKVTCausaCessazione dichiarata, TKVTEsitoPreavviso preavviso,
                          bool giustaCausa = false) const;

    /// The hours of the `giorni` calendar days of a notice paid in lieu after the end.
    QList<SKVTOrePreavviso> OrePreavviso(double giorni) const;

    /// The notice days typed in the grid within the notice of the end of cause `causa` (the calendar
    /// days up to the end that the notice spans), in words naming the months that hold them: "nel
    /// cedolino di Novembre 2025 sono già inseriti 10 giorni di preavviso (INDPRE: 11/11–15/11,
    /// 17/11–21/11)", "nei cedolini di Ottobre 2025 e Novembre 2025 …"; empty when none is.
    QString PreavvisoInserito(TKVTCausaCessazione causa = TKVTCausaCessazione::Licenziamento) const;

    /// The term of the fixed-term contract that ended the relationship before the day typed (the
    /// relationship's last day, no revision extending it), when the day comes after it; a null date
    /// otherwise. The end is refused (Rifiuto), and may be recorded on the term instead.
    QDate TermineSuperato() const;
    /// The question that offers, in place of a day after the term (TermineSuperato), the end on the
    /// term: "Il 20/10/2025 viene dopo il 15/10/2025, giorno in cui il rapporto è cessato alla
    /// scadenza del termine … Registrare la cessazione alla scadenza del termine, il 15/10/2025? …".
    QString DomandaTermineSuperato() const;

    /// Days in words, runs of consecutive days joined: "12/12, 14/12–19/12".
    static QString Giorni(const QList<QDate>& giorni);

  private:
    /// The refusal of Rifiuto for an end whose cause is `causa` (none: not known yet).
    QString Rifiuto(std::optional<TKVTCausaCessazione> causa) const;
    /// The typed notice days within the notice of the end of cause `causa`.
    QList<QDate> GiorniPreavvisoInseriti(TKVTCausaCessazione causa) const;
    /// "il 20/10/2025 viene dopo il 15/10/2025, giorno in cui il rapporto è cessato alla scadenza del
    /// termine …".
    QString DopoIlTermine() const;

    SKVTFineLetta m_letta;
};
