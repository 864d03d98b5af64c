#pragma once

#include "U_kvtcalcolo_passo.h"
#include "U_kvtdatatypes.h"
#include "u_KVTMemoryArray.h"
#include "u_KVTMovimentiElenco.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

/// The calculation of one contract month: from the month's movement list, twelve steps in a
/// fixed order write the payslip lines (tb_Elaborato), the accrual movements of holidays,
/// thirteenth month and TFR (tb_Movimenti, on the 15th) and the payouts (forced quantities of
/// the month), sharing named values in one memory:
///
///   1 "cancella_elaborato", 2 "retribuzione", 3 "retribuzione_scatti",
///   4 "retribuzione_superminimo", 5 "accantonamenti_ferie", 6 "retribuzione_accantonamenti_ferie",
///   7 "accantonamenti", 8 "retribuzione_accantonamenti", 9 "liquidazione_TFR",
///   10 "liquidazione_Ferie", 11 "contributi", 12 "cassa_malattia".
///
/// After the twelve steps a whole run settles the month's net (TKVTCalcoloNetto): it withholds what
/// the previous payslip could not, and carries what the month's pay cannot bear of its deductions.
///
/// Entry point for the payslip months and the batch runs: ElaboraMese. A caller may also create
/// one object per contract month, call ImpostaContratto and then Esegui once with the procedure
/// (Procedura) and the step "all".
///
/// A run with "all" is one unit of work: the month's lines, accrual movements and forced
/// quantities are all rewritten, or, when any step fails, left exactly as they were. Two
/// workstations computing the same month queue up on a lock of the contract month (PostgreSQL;
/// on SQLite the transaction's write lock does it), so the month ends with one set of lines.
/// A step that fails throws EKVTCalcolo; the run catches it, rolls the month back, logs
/// "ERRORE - CEDOLINO <number>: Elaborazione <mm/yyyy> - <cause>" (level 99, source
/// "TKVTCalcolo") and reports false with the cause in Errore().
class TKVTCalcolo
{
  public:
    /// The step names in run order.
    static const QStringList& Passi();
    /// The step object of a name; nullptr for an unknown name.
    static std::unique_ptr<TKVTCalcoloPasso> CreaPasso(const QString& nome);
    /// The procedure of a contract: "elaborazione_paga_oraria" for hourly pay
    /// (MetodoRetribuzione 1), "elaborazione_paga_mensile" otherwise.
    static QString Procedura(const SKVTDatiContratto& contratto);

    /// Computes one payslip month of a contract (month 1..12), as the payslip window's compute
    /// command and the batch run do, in one unit of work:
    ///  1. with an allowance (IndennitaValore above 0): the hidden allowance movement of the
    ///     contract's IndennitaCodice, quantity 1, on the 15th (the hiring day when later, the
    ///     dismissal day when earlier and after the hiring) replaces the one of an earlier run,
    ///     and the month's quantity of that code is forced to IndennitaValore (unit "QTA");
    ///  2. the calculation run with Procedura(contratto) and the step "all".
    /// It writes the month's payslip lines (all but the opening-balance ones replaced), its
    /// accrual rows "_FER", "_TFR", "_TREDICESIMA" (on the 15th, Speciale -1, updated in place),
    /// the payouts as forced quantities of the month ("TREDICESIMA", "TFR", with FerieCompreso
    /// "FER" and its hidden zeroed FER row) and, in the dismissal month, the "RIVTFR" and
    /// "FERLIC" movements; the forcings log their own lines. `contratto` is the revision in force
    /// on the month's 1st, as loaded with its timetable; the month is paid the minimum wage in
    /// force on its 1st (ContrattoDelMese), whatever day the revision was read for. The caller
    /// books no allowance of its own and writes the month's state itself: consolidating the
    /// month on success is the caller's. Refused, writing nothing but the refusal line, for a
    /// user below operator level (check the rights before opening a unit of work of your own, so
    /// that line is kept). True when the month was computed; false with the cause in `errore`
    /// (when given) and the ERRORE line in the log.
    ///
    /// Called inside a unit of work of the caller (issue, computation and consolidation of a
    /// month as one unit, as the batch run and the payslip window do), the month's work joins
    /// that unit and its lock is held until that unit ends; a failure spoils the unit, which
    /// then refuses to commit (everything the caller did in it is rolled back), and the ERRORE
    /// line is written once the caller's unit has ended.
    static bool ElaboraMese(const SKVTDatiContratto& contratto, int mese, int anno, QString* errore = nullptr);

    /// Renews the planner statistics of the payroll tables that have doubled since their last
    /// ones (on a server; outside a unit of work; its failure harms nothing but speed): a batch
    /// run calls it after each contract, the months computed one at a time every so many months
    /// once their unit of work has ended.
    static void AggiornaStatistiche();

    TKVTCalcolo() = default;

    /// Prepares the run: a copy of the contract revision with the pay of the month
    /// (ContrattoDelMese), the year and the month (year first), and the month's movement list.
    /// The memory is not cleared: one object serves one month.
    void ImpostaContratto(const SKVTDatiContratto& contratto, int anno, int mese);

    /// The revision as the month pays it: the pay of the minimum wage in force on the month's 1st
    /// (on the revision's first day when the revision begins later), with the level's allowance
    /// of that day and the automatic superminimum worked out on it (TKVTContratti::PagaAllaData);
    /// every other figure as the revision stores it. ElaboraMese computes with it and books its
    /// allowance.
    static SKVTDatiContratto ContrattoDelMese(const SKVTDatiContratto& contratto, int anno, int mese);

    /// Runs the steps of a procedure: with "all" every step in order (the month's lines deleted
    /// first) and then the month's net (TKVTCalcoloNetto), otherwise the one step of that name
    /// ("cancella_elaborato" never runs alone).
    /// `procedura` sets ModoPaga (0 "elaborazione_paga_mensile", 1 "elaborazione_paga_oraria",
    /// -1 any other); the steps follow the contract's MetodoRetribuzione. Adds one line to
    /// Traccia. With "all": true when every step did its work (a step with nothing due in the
    /// month has done it), false when any failed, the month then unchanged. With one step: that
    /// step's result, false when it failed or the name is unknown.
    bool Esegui(const QString& procedura, const QString& passo);

    /// Runs one step on the list and the memory and returns its result; the step is skipped
    /// (true) for "contributi" when the employer bears the whole contribution (ContrSoloDatore)
    /// and for "cassa_malattia" when it bears the whole sickness-fund share (CassaSoloDatore).
    /// A failure throws EKVTCalcolo naming the step, the contract and the month. A user who may
    /// not compute payslips (a viewer, nobody logged in) is refused as Esegui refuses: false,
    /// Errore() and the log line, nothing run.
    bool EseguiPasso(const QString& nome);

    /// The cause of the last failed run ("Passo "…", contratto …, mese …: …"); empty after a
    /// successful one.
    QString Errore() const { return m_errore; }

    TKVTMovimentiElenco MovimentiElenco;                      ///< the month's movement list
    SKVTDatiContratto Contratto = InizializzaDatiContratto(); ///< the revision being computed
    int ModoPaga = -1; ///< pay mode of the last Esegui: 0 monthly, 1 hourly, -1 other
    /// One line per Esegui: "HH:MM:SS;<milliseconds>;OK|ERROR;<procedure>::<step>".
    QStringList Traccia;
    TKVTMemoryArray Memoria; ///< the named values of the run

    QString NumContratto() const { return m_numContratto; }
    int Anno() const { return m_anno; }
    int Mese() const { return m_mese; }

  private:
    /// Runs `lavoro` as one unit of work; a failure rolls it back, is logged and gives false.
    /// A user below operator level is refused before anything runs.
    bool Protetto(const std::function<bool()>& lavoro);
    /// The steps of Esegui inside the unit of work; a failure throws.
    bool EseguiPassi(const QString& passo);
    /// Runs `lavoro` as the work of the step `nome`: a failure is named after the step, the
    /// contract and the month.
    bool NelPasso(const QString& nome, const std::function<bool()>& lavoro);
    /// ImpostaContratto with a revision that already has the month's pay.
    void ImpostaMese(const SKVTDatiContratto& contratto, int anno, int mese);
    /// Books the month's allowance movement and forces its quantity (ElaboraMese, 1).
    static void PrenotaIndennita(const SKVTDatiContratto& contratto, int mese, int anno);
    static QString RigaTraccia(bool riuscito, const QString& procedura, const QString& passo);
    /// Waits for and takes the lock of the contract month until the unit of work ends.
    void BloccaMese();

    QString m_numContratto;
    int m_anno = 0;
    int m_mese = 0;
    QString m_errore;
    bool m_bloccato = false;
    bool m_elencoSottoBlocco = false;
};
