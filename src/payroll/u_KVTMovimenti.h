#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTIstruzioneSQL.h"
#include "u_KVTOperazioneGiorno.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class TKVTDate;

/// A revaluation coefficient ISTAT has not published yet (none is stored for its month, nor for any
/// later month) and the one a provisional settlement takes in its place: the newest published
/// coefficient of the same year, or, when none of that year is published, the fixed part of the
/// awaited month alone (1.5 x month / 12 percent, MeseUsato 0).
struct SKVTCoefficienteProvvisorio
{
    int Anno = 0;           ///< the awaited coefficient's year
    int Mese = 0;           ///< and month (1..12)
    int AnnoUsato = 0;      ///< the coefficient taken in its place: its year
    int MeseUsato = 0;      ///< and month; 0 for the fixed part alone
    double Coefficiente = 0; ///< the coefficient taken, in percent

    bool operator==(const SKVTCoefficienteProvvisorio&) const = default;
};

/// Whether and when a contract's severance fund (TFR) was settled, with its revaluation.
/// Amounts in euro.
struct SKVTLiquidazioneTFR : SKVTBaseStruct
{
    SKVTLiquidazioneTFR() : SKVTBaseStruct{0} {}

    bool Liquidato = false;   ///< the latest TFR row lies in the month of the dismissal
    int Anno = 0;             ///< year of the latest TFR row (when settled)
    int Mese = 0;             ///< month of the latest TFR row (when settled)
    double TFRRivalutato = 0; ///< the fund of every year but the last, revalued, plus the last revaluation
    double Rivalutazione = 0; ///< the sum of the revaluations
    /// The first coefficient the revaluation needs and the table lacks (year and month, 0 when
    /// none lacks); the revaluation is then not computed.
    int AnnoCoefficienteMancante = 0;
    int MeseCoefficienteMancante = 0;
    /// The coefficients ISTAT has not published yet and those taken in their place. Settled
    /// provisionally: every one the revaluation took. Refused: the first one missing, when it is
    /// awaited (nothing is stored from its month on), with the one a provisional settlement would
    /// take; empty when the missing coefficient is a gap of the table.
    QList<SKVTCoefficienteProvvisorio> Provvisori;

    bool operator==(const SKVTLiquidazioneTFR&) const = default;
};

/// The movement store: a movement is one row of tb_Movimenti, a quantity of one movement type on
/// one day of one contract (hours worked, a holiday, a monthly value, an accrual, an opening
/// balance).
///
/// Quantities are written as given, never converted: types counted in time hold minutes (the
/// month list shows and pays them in hours, / 60), day types hold the day's minutes or 1e-08 (a
/// day present with no time: not 0, so the clean-up of zero rows keeps it), value and accrual
/// types hold their figure (euro, days). The kind of a row is in Speciale (0 ordinary, 1 hidden
/// monthly value, -1 accrual of the calculation) and Deposito (1 opening balance of a contract
/// taken over, 0 or NULL otherwise). An ordinary row is one per contract, type, day and Speciale;
/// an opening balance of "ORD" is one per day, of any other type one per calendar year of its
/// day. Each row carries its competence week, month and year: those of the Saturday that closes
/// its Sunday-to-Saturday week (a row of Wednesday 30/04/2025 belongs to May 2025), except in the
/// week of the contract's dismissal (AssegnaCompetenza).
///
/// Movement codes are stored in upper case: every operation upper-cases the codes it is given.
/// Every value is bound. Every operation that writes is refused to a user who may not change
/// payslip months (a viewer, nobody logged in): it writes nothing, gives false (nothing for
/// CreaSeAssente) and logs "ERRORE - CEDOLINO <number>: Operazione non consentita all'utente …"
/// (level 99). The class holds only what its last OperazioniManuali said: a caller creates one per
/// operation; each operation works on its own database objects, inside the caller's unit of work
/// when one is open. Nothing here shows a message except the cancel of OperazioniAutomatiche;
/// database errors travel as EKVTDatabase.
class TKVTMovimenti
{
  public:
    // Statements ------------------------------------------------------------------------------

    /// The insert of one row: contract, day, code, quantity (also as QuantitaOriginale), Deposito,
    /// the competence week, month and year of the Saturday closing the day's week (deposits too),
    /// Speciale, Nascosto, Azzerato and Automatico of the movement.
    SKVTIstruzioneSQL Inserisci(const SKVTMovimento& movimento) const;

    /// The update of the movement's row, with the movement's Speciale, Automatico and Azzerato:
    /// an opening balance (Deposito not 0) is overwritten (quantity and day), the "ORD" one of
    /// that day, another type's one of the day's calendar year; an ordinary movement adds its
    /// quantity to the day's ordinary row. An empty statement (Testo empty) when the code is empty
    /// or the day is not after 01/01/1900.
    SKVTIstruzioneSQL AggiornaSpeciale(const SKVTMovimento& movimento) const;

    /// The delete of the movement's rows with its Speciale and contract: an opening balance
    /// removes the type's opening balances (of the movement's day only for "ORD" with a day set);
    /// an ordinary movement removes ordinary rows only, of its day when the day is after
    /// 01/01/1900, on any day otherwise. The code narrows it when not empty; `soloVuoti` keeps
    /// the rows whose quantity is not 0.
    SKVTIstruzioneSQL EliminaSpeciali(const SKVTMovimento& movimento, bool soloVuoti) const;

    /// The sum of Quantita and the number of rows (columns Quantita and NumeroVoci) of a
    /// contract and type (either may be empty for all). With `deposito` the opening balance of
    /// `dal`: the "ORD" one of that day, another type's one of that calendar year; without it the
    /// ordinary rows from `dal` to `al` (a bound not after 01/01/1900 is left open). `speciale`
    /// narrows it to one kind of row.
    SKVTIstruzioneSQL TestoSommaQuantita(const QString& numContratto, const QString& codice, const QDate& dal,
                                         const QDate& al, bool deposito,
                                         std::optional<int> speciale = std::nullopt) const;

    /// The insert of the month's hidden monthly-value rows of the contract: one per type of
    /// category "VALORE_MENSILE" or "VALORE_MENSILE_AUTOMATICO", quantity 0, Speciale 1, Nascosto
    /// 1, no competence, dated the 15th of the month, or the hiring day when that is later, or the
    /// dismissal day when that is earlier (and after the hiring). The caller runs it.
    SKVTIstruzioneSQL InserisciValoriMensili(const SKVTDatiContratto& contratto, int mese, int anno) const;

    // Writing ---------------------------------------------------------------------------------

    /// With `inserisci` inserts a new row; otherwise Aggiorna. True when a row was written.
    bool Salva(const SKVTMovimento& movimento, bool inserisci);
    /// Adds the movement to its day's ordinary row, or overwrites its opening balance; a missing
    /// row is created with the movement's quantity and flags (what CreaSeAssente and the update
    /// would leave); one unit of work. False, touching nothing, for an empty code or day; false
    /// when no row was written.
    bool Aggiorna(const SKVTMovimento& movimento);
    /// Inserts the movement's row with quantity 0 and the movement's flags when the row that
    /// AggiornaSpeciale addresses does not exist.
    void CreaSeAssente(const SKVTMovimento& movimento);
    /// The sum of TestoSommaQuantita (the number of rows with `conta`); 0 without rows.
    double SommaQuantita(const QString& numContratto, const QString& codice, const QDate& dal, const QDate& al,
                         bool deposito, bool conta, std::optional<int> speciale = std::nullopt);
    /// Runs EliminaSpeciali of the movement. True when the statement ran.
    bool Elimina(const SKVTMovimento& movimento);
    /// Removes the zero-quantity rows of the movement's contract, kind and (when given) type on
    /// every day: ordinary rows for an ordinary movement (opening balances are kept), opening
    /// balances for a deposit movement. Rows of 1e-08 stay. True when the statement ran.
    bool EliminaVuoti(const SKVTMovimento& movimento);

    /// Rewrites the competence month and year (never the week) of the contract's rows from `dal`
    /// to `al`: of the type `codice`, or of every type counted in time or days (Comportamento 2 or
    /// less) when it is empty. A row takes the month of the Saturday closing its week, but in the
    /// week of the relationship's last day (KVTUltimoGiornoRapporto: the dismissal, DataLic, or with
    /// no end recorded the term of a fixed-term contract that ends on it) the month of that week's
    /// Sunday, when that day is not after the last day of the Sunday's month (dismissed on Tuesday
    /// 29/04/2025: the whole week 27/04-03/05 belongs to April). One unit of work; true when every
    /// update ran (and when no row was read).
    bool AssegnaCompetenza(const SKVTDatiContratto& contratto, const QString& codice, const QDate& dal,
                           const QDate& al);

    /// The minutes the contract's timetable schedules on the date's weekday (0 when none). No
    /// database access.
    int OreGiorno(const QDate& data, const SKVTDatiContratto& contratto) const;

    /// The description of the selection of a bulk operation: the row of
    /// vw_SelezioneCriterioContrattiWizard whose key is the NumContratto of the wizard's contract
    /// (any letter case) and whose criterion is the wizard's Criterio; empty when none.
    QString DescrizioneCriterio(const SKVTWizardMovimenti& wizard);

    // Severance fund --------------------------------------------------------------------------

    /// The contract's TFR history, one entry per year (vw_MovimentiTFR, oldest first), and its
    /// length in `conteggio`. A coefficient not published yet reads as 0, with
    /// CoefficienteMancante set when it is due (MeseCoefficiente not 0).
    QList<SKVTMovimentiRivalutazione> ElencoTFR(const QString& numContratto, int& conteggio);

    /// Whether the contract's TFR was settled: when its latest TFR or _TFR row lies in the month of
    /// its dismissal date. A contract without TFR rows, or not dismissed, is not settled (all
    /// fields 0). When settled: the year and month of that row, and the fund revalued year by
    /// year: with C = R = T = 0, for each year i but the last, C = C + R + accrued(i) - paid(i),
    /// R = the revaluation of C in year i + 1, T = T + R; TFRRivalutato = C + R, Rivalutazione =
    /// T. R is C x CoefficienteMensile(i + 1) / 100 when nothing was paid out of the fund in that
    /// year before the month of its coefficient; an amount paid out in month m (an advance, a
    /// partial payout) is deducted from then on: C x coefficient(m) + (C - paid) x
    /// (CoefficienteMensile - coefficient(m)), a stretch per payout, the rest never below 0 (what
    /// is paid beyond C comes out of the year's accrual). A coefficient missing for a year or a
    /// payout month whose capital is not 0 is never taken as 0: AnnoCoefficienteMancante and
    /// MeseCoefficienteMancante name the first one missing, and TFRRivalutato and Rivalutazione
    /// stay 0 (the calculation refuses such a month); when ISTAT has not published it yet, Provvisori
    /// holds it with the coefficient a provisional settlement would take. With `provvisoria` a
    /// coefficient not published yet is replaced by that one (SKVTCoefficienteProvvisorio) and the
    /// revaluation is computed, every replacement in Provvisori; a missing coefficient that is a gap
    /// of the table (a later month has one) is still never replaced.
    SKVTLiquidazioneTFR DateLiquidazioneTFR(const QString& numContratto, bool provvisoria = false);
    /// A coefficient of `anno` and `mese` not published yet, with the one a provisional settlement
    /// takes in its place; none when a coefficient of that month or of a later one is stored (the
    /// month's own, or a gap of the table).
    std::optional<SKVTCoefficienteProvvisorio> CoefficienteAtteso(int anno, int mese);

    // Automatic operations --------------------------------------------------------------------

    /// Applies one bulk operation to the movements of the wizard's contract, day by day from
    /// `Dal` to `Al` (no day when Dal is after Al): 0 "Elimina valori", 1 "Sostituisci valori", 2
    /// "Inserisci valori", any other value nothing. An operation on day rows (Speciale 0, not
    /// hidden, not an opening balance) follows the relationship as the archive holds it when it runs
    /// (the end recorded and the term, KVTLeggiLimitiRapporto, read by the contract's number under
    /// the caller's locks), never the end or term of the contract record it was given, which a
    /// window may have read before another workstation ended the relationship. What each day holds after it is decided by
    /// TKVTOperazioneGiorno, whose header states the operations' rules (the quantity an insert
    /// stands for, the days outside the employment, the holidays worked, the forced quantities);
    /// this run reads for each day what that decision asks and writes what it decides. The rows
    /// written get their competence (AssegnaCompetenza) and the run ends by removing the
    /// contract's ordinary zero rows of Speciale 0 (EliminaVuoti), on every day.
    ///
    /// The whole run is one unit of work: a day that fails fails the run and leaves every row as
    /// it was. The progress window (multi-day runs) offers "Annulla": the days before the cancel
    /// stay done, the later ones untouched, and the user is told so; inside a unit of work of the
    /// caller (an issue, a dismissal) the cancel cancels the caller's whole operation instead:
    /// the run leaves its unit without Commit, so the caller's unit can no longer commit, and
    /// Annullata() is true: the caller tells the user once its unit has ended (nothing is shown,
    /// and no window message is let through but the progress window's own, while the caller's
    /// month locks are held). The holidays of the period
    /// are read once per month, the catalogue once per run. True when the operation did its work
    /// on every day; false when it failed, was cancelled or had nothing to do (operation -1, an
    /// empty code of a replacement, an empty period), and when a quantity is no number (NaN,
    /// infinity: nothing written, "ERRORE - CEDOLINO <n>: Movimento <code> non registrato - la
    /// quantità non è un numero" logged at level 99).
    bool OperazioniAutomatiche(const SKVTWizardMovimenti& wizard);

    /// OperazioniAutomatiche for an operation the user asks for on the month page (the movement
    /// dialog), which keeps each day to movements that can stand together. Only the ordinary rows
    /// (Speciale 0, not an opening balance) follow these rules; a row the run writes as 0 (a day
    /// outside the employment, a holiday of a type that is not worked) changes nothing.
    ///  * A whole-day absence (a type counted in days, Categoria "NON_LAVORATO": FES, FER, PRGG,
    ///    MAL50, MAL100, MAL, INF, INAIL, MAT, PNR; not one zeroed, such as holidays paid and not
    ///    taken) replaces the day's ordinary work: the rows of the default "LAVORATO" type (ORD) and
    ///    of the absences and leave counted in hours (Categoria "NON_LAVORATO", in hours: PROR,
    ///    VISMED, FORM, ASS) are removed. It is refused on a day that holds a whole-day absence
    ///    already (the same type too: a day is one day), and so are ORD and the hour absences.
    ///  * Unpaid absence ("ASS") is taken off the hours of the day's ORD (the calculation withholds
    ///    it, the contribution hours leave it out), so ORD keeps the day's time: with monthly pay the
    ///    day is paid by the month and its ORD is brought back to the timetable's minutes of the
    ///    weekday (OreGiorno) when it holds less; with hourly pay the day pays its ORD less the
    ///    absence, and an ORD lowered by hand below the timetable is taken to hold the absence
    ///    already: it is raised by the absence written, up to the timetable (ORD 2 h of 4 h + ASS
    ///    2 h: ORD 4 h, 2 h paid, not 0). The day's absence may not exceed its ORD then; nor may an
    ///    ORD written below the day's absence. Removing a day's ORD removes its absence too.
    ///  * A replacement ("Sostituisci valori") changes only a day that holds the type replaced: one
    ///    day without it is refused ("Il giorno 06/12/2026 non ha LAVORO ORDINARIO da sostituire: per
    ///    aggiungere … scegliere "Inserisci valori"."), over a period such a day is left as it is
    ///    (named in Lasciati() when it is a working day of the timetable holding a whole-day absence).
    /// A day the rules refuse fails the operation of one day, nothing written, and Rifiuto() says
    /// why; over a period such a day is left as it was and named in Avvisi(), the others done.
    /// A quantity (or replacing quantity) that is no number or outside the minutes of one day
    /// (TKVTValoriMese::Minuti, naming the movement type) fails the operation before anything is
    /// read, Rifiuto() saying why; so does a code written (the type inserted, the type replacing
    /// another) that is no movement type of the catalogue: "Il tipo di movimento "XYZ" non è tra i
    /// tipi di movimento: …". A day's hours stay within 24 (TKVTRegoleGiorno). The notice
    /// indemnity (INDPRE) of a contract whose end owes no notice (KVTSenzaPreavviso: the trial
    /// period, a fixed term at its term) is refused with the papers' reason ("L'indennità
    /// sostitutiva del preavviso non è dovuta: il rapporto cessa durante il periodo di prova. …").
    /// Avvisi() also tells an ORD brought up or an absence removed with its ORD. The result is
    /// that of OperazioniAutomatiche; false when the one day was refused.
    bool OperazioniManuali(const SKVTWizardMovimenti& wizard);
    /// Why the last OperazioniManuali refused its day: "Il giorno …"; empty when it did not.
    const QString& Rifiuto() const { return m_rifiuto; }
    /// What the last OperazioniManuali did beside the operation asked, and the days of a period it
    /// left alone and why, one line each.
    const QStringList& Avvisi() const { return m_avvisi; }
    /// The days on which the last OperazioniAutomatiche did its work (for a replacement, the days
    /// that held the type and took the new one).
    int GiorniEseguiti() const { return m_giorniEseguiti; }
    /// The days of a period the last OperazioniManuali left as they were although the user may
    /// have expected them to change, as "dd/MM" with what they hold ("08/12 festività": a
    /// replacement of the day's work on a festivity) or alone (a day its rules refused, whose
    /// reason is in Avvisi()).
    const QStringList& Lasciati() const { return m_lasciati; }
    /// True when the last OperazioniAutomatiche was cancelled with "Annulla" inside a unit of
    /// work of the caller, which then cannot commit.
    bool Annullata() const { return m_annullata; }

  private:
    /// The TFR paid out of the contract's fund (advances and payouts, vw_MovimentiTFRMese) by year
    /// and month, years `dalAnno` to `alAnno`; months without payout are absent.
    QMap<int, QMap<int, double>> PagatiTFR(const QString& numContratto, int dalAnno, int alAnno);
    /// Aggiorna; without `creaSeAssente` a missing row is not created (true all the same).
    bool Scrivi(const SKVTMovimento& movimento, bool creaSeAssente);

    /// What a bulk operation gathers while its days run.
    struct SKVTCorsa;
    /// Reads the period's rows of an insert over several days (the rows a day adds to, and each
    /// row's competence as it was). False when the query could not run.
    bool LeggiPeriodo(const SKVTWizardMovimenti& operazione, SKVTCorsa& corsa);
    /// One day of OperazioniAutomatiche: reads what the decision asks, decides the day and writes
    /// it (or keeps its new row for ScriviPeriodo); a day the rules refuse fails the operation of
    /// one day (Rifiuto) and is left alone over a period (Avvisi).
    SKVTDecisioneGiorno::TKVTEsito Giornata(const TKVTOperazioneGiorno& decisione, const QDate& giorno, TKVTDate& date,
                                            SKVTCorsa& corsa);
    /// What the rules of a day ask once its row is written: rows removed, ordinary work put back,
    /// the user told. False when a write failed.
    bool Segui(const TKVTOperazioneGiorno& decisione, const QDate& giorno, const SKVTSeguitoGiorno& seguito,
               SKVTCorsa& corsa);
    /// Writes the rows kept for the end of the run with their competence, and gives the rows
    /// written up to `ultimo` (the last day done; none when invalid) their competence. False when
    /// a statement failed.
    bool ScriviPeriodo(const SKVTWizardMovimenti& operazione, const QDate& ultimo, SKVTCorsa& corsa);

    bool m_regoleGiorno = false;
    bool m_annullata = false;
    QString m_rifiuto;
    QStringList m_avvisi;
    int m_giorniEseguiti = 0;
    QStringList m_lasciati;
};
