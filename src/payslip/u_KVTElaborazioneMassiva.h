#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTRegoleElaborazione.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class IKVTProgresso;

/// The batch payslip run of the print window: for every marked contract, in ascending order of
/// its number (as text, case-insensitive), the months of a period are issued, computed and
/// consolidated, each month exactly as the payslip window does it (the revision in force on the
/// month's 1st, the allowance booked and forced, the calculation, consolidation only when the
/// computation succeeded).
///
/// For a contract the run starts at the period's first month, or at the month of the contract's
/// DataIni when that is later, and goes on while the months are in the period, each month decided
/// on its state read under its lock (TKVTRegoleElaborazione::ElaborazioneMassiva):
///  - a month after the month of the contract's dismissal ends the contract, which has no more
///    months (no failure): "Contratto: <n> - Il cedolino di <Mese yyyy> non può essere emesso: il
///    contratto è terminato con il licenziamento del dd/MM/yyyy. …" (TKVTCedolino::
///    TestoDopoLicenziamento);
///  - a month whose previous month is not "CONSOLIDATO" (and that is not the DataIni month)
///    stops the contract: "Contratto: <n> - Cedolino <mm/yyyy> non CONSOLIDATO" naming the
///    previous month when it is open, "Contratto: <n> - Cedolino <mm/yyyy> non emesso: …" with
///    what fills the gap when it was never issued (TKVTRegoleElaborazione::TestoPrecedente), or,
///    when this run had found or left that month consolidated and it is gone
///    (deleted by another workstation meanwhile), "Contratto: <n> - Cedolino <mm/yyyy> cancellato
///    nel frattempo da un'altra postazione: elaborazione del contratto interrotta";
///  - a "CONSOLIDATO" month is left as it is: "Contratto: <n> - Cedolino <mm/yyyy> presente ed
///    elaborato";
///  - otherwise "Contratto: <n> - Elaborazione cedolino <mm/yyyy>": the month is issued when it
///    has no header (an open month keeps its header, its note and its movements: it is not issued
///    again), computed and consolidated, all three in one unit of work under the month's lock
///    (TKVTMesiBloccati, which the month's state is read under), so that an interruption at any
///    moment leaves the month either done whole or untouched. Once a month is computed,
///    every later month of the contract is open again and is computed in its turn.
///    A month computed whose gross pay falls below the minimum wage in force on its 1st adds
///    "Contratto: <n> - Cedolino <mm/yyyy>: Retribuzione lorda inferiore al minimo retributivo in
///    vigore: …" with the two figures (TKVTContratti::AvvisoMinimo): a linked pay is paid the
///    minimum, a pay typed by the office as typed. A month computed that holds the term of a
///    fixed-term contract ending the relationship with no end recorded (TKVTCalcoloPasso::
///    MeseDelTermine: its days end at the term, its settlement waits for the end) adds
///    "Contratto: <n> - Cedolino <mm/yyyy>: il contratto a tempo determinato termina il dd/MM/yyyy:
///    registrare la cessazione per la liquidazione di TFR, ferie e tredicesima".
///  - a month that cannot be issued or computed is left as it was (a month that had no header is
///    then issued alone, open, for the user to correct), the contract stops there and the run
///    goes on with the next contract: "Contratto: <n> - ERRORE: cedolino <mm/yyyy> non elaborato:
///    <cause>".
/// Each of these lines also goes to tb_Log at level 2 (source "Tform_KVTStampe", "Contratto <n>:
/// …", failures with "ERRORE - " in front).
///
/// The progress window "Elaborazione cedolini" takes a step at each contract ("Contratto: <n> -
/// Avviata l'elaborazione dei cedolini") and at each month; "Annulla" is honoured at any of them,
/// so between months: the month in progress is finished first. The list opens with "<dd/MM/yyyy
/// HH:mm:ss> - INIZIO ELABORAZIONE" and closes, after a summary of the months not computed and why,
/// one of the contracts that stopped on months an earlier release issued past their term, each
/// named once with its months and the way out ("RIEPILOGO - contratti con cedolini emessi dopo la
/// scadenza del termine: …", TKVTGiorniRapporto::MesiDopoIlTermine), and one of the contracts whose
/// end is to be recorded, when there are any, with " - ELABORAZIONE TERMINATA CON SUCCESSO" only
/// when nothing failed, stopped or waits for its end, " - ELABORAZIONE TERMINATA CON ERRORI" when
/// something failed or stopped, " - ELABORAZIONE ANNULLATA DALL'UTENTE" for a cancelled run where
/// nothing failed (a settlement waiting for its end is in its summary), and " - ELABORAZIONE
/// TERMINATA CON AVVISI" when nothing failed and the run was not cancelled but a settlement waits
/// for its end. The lines are saved as
/// Log/LogElaborato_<m>-<yyyy>_<m>-<yyyy>.txt of the program folder (the requested period, months
/// without leading zero; an earlier file of the same period is replaced), which is then opened.
///
/// Refused, with a message, nothing run and the line "ERRORE - ELABORAZIONE CEDOLINI: Operazione
/// non consentita all'utente …" (level 99), for a user who may not change payslips (level 20, or
/// nobody logged in). Database errors are caught: a month's are that month's failure.
class TKVTElaborazioneMassiva
{
  public:
    /// The source of the run's log lines: the print window that starts it.
    static const QString Sorgente;

    /// Runs the batch over the contracts for the months from meseDa/annoDa to meseA/annoA (a
    /// period ending before it starts computes nothing). A month outside 1..12 or a year that is
    /// not a year of four digits gives "Compilare i campi correttamente per effettuare
    /// l'elaborazione" and runs nothing; a list without a contract gives NessunContratto and runs
    /// nothing. True when every month due was computed or was already
    /// consolidated, and the run was not cancelled.
    bool Elabora(const QStringList& contratti, int meseDa, int annoDa, int meseA, int annoA);

    /// What a run without a contract lacks, and how the print window's list gives it: "Nessun
    /// contratto selezionato: …".
    static QString NessunContratto();

    /// The run log's name for a period: "LogElaborato_1-2025_12-2025.txt".
    static QString NomeFileLog(int meseDa, int annoDa, int meseA, int annoA);

    /// Without it the run log is saved but not opened (a run with nobody at the screen).
    bool ApriLog = true;

    /// Of the last run: the progress lines, one line per month not computed or contract stopped
    /// and why, one line per contract whose settlement waits for its end to be recorded, the
    /// months computed, whether the user cancelled, the log file written.
    const QStringList& Righe() const { return m_righe; }
    const QStringList& Problemi() const { return m_problemi; }
    const QStringList& Avvisi() const { return m_avvisi; }
    int Elaborati() const { return m_elaborati; }
    bool Annullato() const { return m_annullato; }
    const QString& FileLog() const { return m_fileLog; }
    /// The closing words: "ELABORAZIONE TERMINATA CON SUCCESSO", "… CON ERRORI", "… CON AVVISI" or
    /// "ELABORAZIONE ANNULLATA DALL'UTENTE"; empty when nothing ran.
    const QString& Esito() const { return m_esito; }

    /// The closing box of the last run, as the print window shows it: the closing words,
    /// "Cedolini elaborati: <n>", the months not computed and why (TestoProblemi), the months issued
    /// without all the days of their relationship that the run completed ("Cedolini emessi senza tutti
    /// i giorni del rapporto, completati: <count>", listed as TestoProblemi lists), the contracts
    /// whose settlement waits for its end (TestoAvvisi) and "Il dettaglio è nel file <log>" when the
    /// log was saved. Empty when nothing ran.
    QString Riepilogo() const;

    /// The months not computed and why, as the closing box names them: "Contratti con cedolini non
    /// elaborati: <count>" and the lines of the first AvvisiNelRiepilogo (as the log has them), then,
    /// past those, "… e altri <k>: l'elenco completo è nel file di LOG"; empty when there are none.
    static QString TestoProblemi(const QStringList& problemi);

    /// The contracts whose settlement waits for its end, as the closing box names them:
    /// "Contratti con la cessazione da registrare: <count>" and the lines of the first
    /// AvvisiNelRiepilogo (as the log has them), then, past those, "… e altri <k>: l'elenco completo
    /// è nel file di LOG"; empty when there are none.
    static QString TestoAvvisi(const QStringList& avvisi);
    /// How many lines of each list the closing box shows.
    static constexpr int AvvisiNelRiepilogo = 10;

  private:
    /// The months of one contract; false when the user cancelled.
    bool ElaboraContratto(const QString& numero, int meseDa, int annoDa, int meseA, int annoA);

    /// How one month of a contract ended.
    struct SEsitoMese
    {
        /// What was decided on the month and done; none when the month failed.
        std::optional<TKVTRegoleElaborazione::SKVTDecisione> Decisione;
        /// Why the month failed.
        QString Causa;
        /// The month had a header when it was read.
        bool Emesso = false;
        /// The month's lock was not obtained in time: nothing is tried again.
        bool Occupato = false;
    };
    /// One month of the contract `numero` in one unit of work: its state is read under the lock of
    /// the contract month that its computation takes (another run of the same months, on another
    /// workstation, is waited for, and what it committed is seen), decided
    /// (TKVTRegoleElaborazione::ElaborazioneMassiva, `inizio` the first month the program pays),
    /// and when it is to be computed issued, computed and consolidated in that same unit, all or
    /// nothing. `revisione` is the revision read last, read again when the month leaves it.
    SEsitoMese ElaboraMese(const QString& numero, const QDate& primo, const QDate& inizio,
                           SKVTDatiContratto& revisione);
    void Riga(const QString& testo);
    /// The warning of a month computed with a gross pay below the minimum wage in force on its
    /// 1st: the list and the log (level 2).
    void AvvisaMinimo(const SKVTDatiContratto& revisione, const QDate& primo, const QString& contratto,
                      const QString& area, const QString& mese);
    /// A month not computed or a contract stopped: the list, the summary and the log (level 2).
    void Problema(const QString& numero, const QString& testo);
    /// The warning of a month computed that holds the term of a fixed-term contract with no end
    /// recorded (TKVTCalcoloPasso::MeseDelTermine): the list, the summary and the log (level 2).
    void AvvisaTermine(const SKVTDatiContratto& revisione, const QDate& primo, const QString& contratto,
                       const QString& area, const QString& mese);

    IKVTProgresso* m_progresso = nullptr;
    QStringList m_righe;
    QStringList m_problemi;
    QStringList m_avvisi;
    /// The contracts with months issued past their term, one line each with the way out.
    QStringList m_termini;
    /// The months issued without all the days of their relationship that the run completed, one line
    /// each (TKVTGiorniRapporto::Riallinea).
    QStringList m_completati;
    int m_elaborati = 0;
    bool m_annullato = false;
    QString m_fileLog;
    QString m_esito;
};
