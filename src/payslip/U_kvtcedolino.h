#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTMesiBloccati.h"
#include "u_KVTDatabase.h"
#include "u_KVTIstruzioneSQL.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

/// The payslip months of a contract. Each issued month has one header row in tb_Cedolini (read
/// from the table: vw_Cedolini adds only the revision's columns), keyed by the contract number
/// and the month's 1st (`Data`): its state
/// (the empty text while open, "CONSOLIDATO" once computed and locked), its working days, its
/// note and the sickness days counted against job retention. A contract's months form an
/// unbroken run: a month is issued only as the contract's first, or right after a stored month;
/// deleting a month takes every later month with it.
///
/// Beside the headers the class issues a month (CreaCedolino: header, hidden monthly-value
/// rows, one "ORD" row per working day), counts working days, reads the accrual details, the
/// month's movement summaries and the leave entitlements, and writes the forced quantities of a
/// month (tb_MovimentiForzature, read back by TKVTMovimentiForzature). Quantities are doubles.
///
/// Every change is one unit of work (inside the caller's, when one is open) and is refused to a
/// user who may not change payslips (level 20, or nobody logged in): the refusal writes
/// "ERRORE - CEDOLINO <number>: Operazione non consentita all'utente <user>" at level 99 and
/// changes nothing. Every value is bound; movement codes are upper-cased before they are bound.
/// Log lines carry the source "TKVTCedolino". The class holds nothing: a caller creates one per
/// operation. Nothing here shows a message, except the progress window of the day rows of an
/// issue (TKVTMovimenti::OperazioniAutomatiche) and the refusals of the note. Database errors travel as EKVTDatabase unless
/// an operation says otherwise.
///
/// The month computation builds on it: for each open month of a contract, oldest first
/// (ElencoCedolini, `Stato` not "CONSOLIDATO"), it books the allowance and forces its quantity
/// (ImpostaForzaturaValore with the unit "QTA"), runs the calculation and, only when that
/// succeeded, calls ConsolidaCedolino (the month "CONSOLIDATO", every later month open again).
/// Commands that change a consolidated month call RiapriCedolini (that month and every later
/// one open again). The dismissal notes itself in the month's header (SalvaCedolino with the
/// working days recounted up to the dismissal day) and its undo removes the payouts forced in the
/// month (RimuoviForzatura of "TFR", "TREDICESIMA" and "FER"); each of these calls works inside a
/// unit of work the caller opens around the whole command.
class TKVTCedolino
{
  public:
    /// The `Stato` of a computed and locked month.
    static const QString StatoConsolidato;
    /// What a command says when the day rows it writes were cancelled with "Annulla" (nothing of
    /// it kept): "Operazione annullata: l'intera operazione è stata annullata e nessun dato è stato
    /// modificato."; the cause an issue gives, for the caller to show once the unit has ended.
    static const QString OperazioneAnnullata;
    /// The most characters of a month's note as the user writes it (the payslip prints it whole);
    /// no word of it longer than SKVTLimiteTesto::kParolaMassima, as in every printed text.
    static constexpr int KVT_LUNGHEZZA_NOTA = 8000;

    // Header store ----------------------------------------------------------------------------

    /// The insert of a header: Data (moved to its month's 1st), Contratti_Num, Trimestre, Stato,
    /// GGLavMese, Comunicazioni, GGLavContr. GGMalattia takes the column's default (0).
    SKVTIstruzioneSQL TestoInserimento(const SKVTCedolino& cedolino) const;
    /// The update of the header of the record's contract and month: Trimestre, Stato, GGLavMese,
    /// Comunicazioni and GGLavContr (never Data nor GGMalattia).
    SKVTIstruzioneSQL TestoAggiornamento(const SKVTCedolino& cedolino) const;

    /// Stores a header, its `Data` moved to the month's 1st; with `ricalcola` its working days
    /// are first counted from the contract revision (CalcolaGiorniLavorativi). A month that has
    /// a header is updated (all five columns come from the record: a caller changing one loads
    /// the header first); a new month is inserted together with its hidden monthly-value rows
    /// (TKVTMovimenti::InserisciValoriMensili), in one unit of work under the month's lock
    /// (TKVTMesiBloccati), its state and the contract's dismissal read under it. A new month that
    /// would leave a gap (state 2), or that comes after the month of the contract's dismissal as
    /// the database holds it, is refused: false, nothing written, nothing logged. False also for
    /// a user who may not change payslips, and for a note (Comunicazioni) holding a character
    /// that is not text (KVTRifiutaCaratteriNonAmmessi: the error box naming "Comunicazioni",
    /// the log line, nothing written). So is a header the month cannot hold (ValoriNonAmmessi), or
    /// one whose state differs from the month's as stored (a consolidated month is unlocked with
    /// RiapriCedolini, consolidated by its computation; a new month is open): the error box naming
    /// the field ("ERRORE: " + why + "Il cedolino non è stato salvato."), the log line "ERRORE -
    /// CEDOLINO <n>: Salvataggio cedolino dd/MM/yyyy - <why>" (99), false.
    bool SalvaCedolino(const SKVTDatiContratto& contratto, const SKVTCedolino& cedolino, bool ricalcola);
    /// Why a header cannot be stored, naming the field; empty when it can: a state other than open
    /// (empty) and "CONSOLIDATO", a quarter outside -1 to 4, and, unless the working days are to
    /// be counted again (`ricalcola`), working days of the month or of the contract that are no
    /// number or outside 0 to the days of the month (TKVTValoriMese).
    static QString ValoriNonAmmessi(const SKVTCedolino& cedolino, bool ricalcola);
    /// Writes the note (Comunicazioni) of a month that has a header over the header as it stands
    /// in the database, read under the contract month's lock (TKVTMesiBloccati):
    /// a month another workstation consolidated since the caller read it stays consolidated.
    /// `cedolino` receives the header written. The rights and the note are checked (and a refusal
    /// shown, naming the field "Comunicazioni") before the lock is taken: its characters, its
    /// length (KVT_LUNGHEZZA_NOTA) and its longest word; a refused note leaves `cedolino` as it
    /// was. A month deleted meanwhile by another
    /// workstation is said once the lock is free ("La nota del cedolino di <Mese yyyy> non è stata
    /// salvata: il cedolino è stato nel frattempo cancellato da un'altra postazione.") with its
    /// ERRORE line; false, nothing written. A database error travels as EKVTDatabase.
    bool SalvaNotaCedolino(const SKVTDatiContratto& contratto, SKVTCedolino& cedolino, const QString& nota);

    /// The header of the contract's month of `data`; the default header (empty Contratti_Num,
    /// Data today, Trimestre -1) when the month has none.
    SKVTCedolino CaricaCedolino(const QString& numContratto, const QDate& data);

    /// The headers oldest first, and their number in `conteggio`: of one contract, or of every
    /// contract for the number "0"; of the month of `data` only, or of every month when `data`
    /// is 01/01/1900.
    QList<SKVTCedolino> ElencoCedolini(const QString& numContratto, const QDate& data, int& conteggio);

    /// Deletes the contract's month of `data` and every later month: their headers, every
    /// movement dated from that month's 1st on (deposits included), the automatic row of the days
    /// before the take-over that the computation of one of them wrote, their forced quantities,
    /// their payslip lines and their stored contribution rows, and what an end kept aside from them (the
    /// end then no longer counts its month as issued: issued again, the month gets its rows up to the
    /// end, and the end's undo gives it the days after), in one unit of work with the log line "CEDOLINO
    /// <number>: Rimosso cedolino dd/MM/yyyy" (level 1). The unit holds the locks of those months and of the month
    /// after the newest (TKVTMesiBloccati): a month another workstation is issuing or computing
    /// meanwhile is waited for and deleted with them, and no month can follow them while the
    /// deletion lasts, so no month is left after a gap. For a contract dismissed before the month,
    /// the hidden monthly values that months after the dismissal's month dated on the dismissal
    /// day go too (each code keeps, on that month, the oldest rows of the months left); nothing
    /// of the months before is touched. True when done; false for a user who may not change
    /// payslips. A statement the database refuses leaves everything as it was, writes
    /// "ERRORE - CEDOLINO <number>: Rimozione cedolino dd/MM/yyyy" (level 99) and is raised.
    bool EliminaCedolino(const QString& numContratto, const QDate& data);

    /// The 1st of the month to issue next: the month after the contract's newest header (in
    /// whatever state), or the month of the contract's DataIni when it has none.
    QDate ProssimoMese(const SKVTDatiContratto& contratto);

    // States ----------------------------------------------------------------------------------

    /// The month computation's state update, one unit of work under the locks of the month and of
    /// every later one to the month after the newest (TKVTMesiBloccati): the contract's month of
    /// `data` becomes "CONSOLIDATO", with the user who consolidated it and the moment
    /// (ConsolidatoDa, ConsolidatoIl), and every later month open. Call it only for a month whose
    /// computation succeeded. False when the month has no header or the user may not change
    /// payslips.
    bool ConsolidaCedolino(const QString& numContratto, const QDate& data);
    /// Reopens the contract's month of `data` and every later month (the empty Stato), one
    /// statement under the locks of those months and of the month after the newest
    /// (TKVTMesiBloccati), so that a month another workstation is consolidating meanwhile is
    /// reopened too. True when it ran (also when no month was consolidated); false for a user who
    /// may not change payslips.
    bool RiapriCedolini(const QString& numContratto, const QDate& data);
    /// Stores the sickness days of the contract's month of `data` counted against job retention
    /// (GGMalattia). False when the month has no header or the user may not change payslips, and
    /// for days that are no number or outside 0 to the days of the month (the log line "ERRORE -
    /// CEDOLINO <n>: Giorni di malattia del cedolino dd/MM/yyyy non salvati - <why>", 99; nothing
    /// shown: the page checks the field first).
    bool SalvaGiorniMalattia(const QString& numContratto, const QDate& data, double giorni);

    // Issue -----------------------------------------------------------------------------------

    /// Issues the month of `info` for the contract revision in force in it, in one unit of
    /// work: the header (open, Trimestre -1, the liquidation note NotaLiquidazione, in the month of
    /// a recorded end after the end's line, TKVTRegistroCessazione::NotaDelMese; the working days
    /// counted) with the month's hidden monthly-value rows, then one "ORD" row per working
    /// day of the timetable (TKVTMovimenti::OperazioniAutomatiche: holidays become "FES", days
    /// outside the employment get none). The month's state is read inside that unit, under the
    /// lock of the contract month that its computation takes (TKVTMesiBloccati), so another
    /// workstation's issue or computation of the same month is waited for and seen. An open month
    /// that already has a header is updated (its note replaced, its working days recounted) and
    /// keeps its movements as they are; a consolidated month is never touched (false, nothing
    /// written). True when the month was issued; false, with nothing written, when the header was
    /// refused (a month that would leave a gap, or after the month of the contract's dismissal as
    /// the database holds it, whatever the revision given, or after the term's month of a
    /// fixed-term contract that ended on it, MeseDopoIlTermine), the user may not change
    /// payslips, the day rows failed or were cancelled, or the database raised an error (which is
    /// not passed on, its text goes to `causa`); false without trying for a record without number (the default record a
    /// load gives for a month no revision is in force in: RevisioneMancante says why). Writes no
    /// log line of its own but the refusal of a user.
    /// `causa` (when given) receives why the month was not issued, for the caller's log line and
    /// message: the refusal, the database's error (a month busy on another workstation named as
    /// TKVTMesiBloccati::TestoOccupato does), or the cancel of the day rows.
    bool CreaCedolino(const SKVTDatiContratto& contratto, const SKVTInfoData& info, QString* causa = nullptr);

    /// CreaCedolino for a month that has no header yet (the next month of the payslip window,
    /// a month of the batch run): when the month has one by the time the lock is taken (another
    /// workstation issued it meanwhile), nothing is written, `presente` (when given) becomes true
    /// and the result is false.
    bool CreaNuovoCedolino(const SKVTDatiContratto& contratto, const SKVTInfoData& info, bool* presente = nullptr,
                           QString* causa = nullptr);

    /// The day rows an issue writes, from `dal` to `al` of one month of `contratto` (the revision in
    /// force on the month's 1st): one "ORD" row of the timetable's minutes per working day, a "FES"
    /// row on a holiday, nothing on a day outside the relationship (TKVTMovimenti::
    /// OperazioniAutomatiche), added to what the days hold. Inside the caller's unit of work. Empty
    /// when written; otherwise why not: OperazioneAnnullata for the cancel of the progress window.
    static QString ScriviGiorni(const SKVTDatiContratto& contratto, const QDate& dal, const QDate& al);

    /// Why the contract's month of `data` cannot be issued for want of a revision: no revision of
    /// the contract is in force on the month's 1st, which happens to the months before the first
    /// revision (those after it always have one). Empty when a revision is in force. Otherwise the
    /// message for the user: "Il cedolino di Novembre 2025 non può essere emesso: il contratto
    /// <number> non ha una revisione in vigore nei mesi da Novembre 2025 a Dicembre 2025 (la prima
    /// revisione vale da Gennaio 2026)." (for one month "nel mese di …"), followed by how to give
    /// those months a revision: set "Versione attuale" of the contract to the month and save the
    /// new revision. `causa`, when given, receives the same on one line for a log or a run's list:
    /// "nessuna revisione del contratto in vigore da 11/2025 a 12/2025 (la prima vale dal
    /// 01/01/2026): …". Reads one row; writes nothing.
    QString RevisioneMancante(const QString& numContratto, const QDate& data, QString* causa = nullptr);
    /// The refusal of a month after the month of the contract's dismissal on `licenziamento`
    /// (`emissione`: the month was to be issued, otherwise computed), one paragraph: "Il cedolino
    /// di Febbraio 2026 non può essere emesso: il contratto è terminato con il licenziamento del
    /// 15/01/2026. Se il licenziamento è errato, annullarlo con "Annulla licenziamento" dal
    /// cedolino di Gennaio 2026 e ripetere l'operazione."
    static QString TestoDopoLicenziamento(const QDate& mese, const QDate& licenziamento, bool emissione = true,
                                          TKVTCausaCessazione causa = TKVTCausaCessazione::Licenziamento);
    /// TestoDopoLicenziamento for `mese` when it comes after the month of the dismissal of the
    /// contract as given (its DataLic, a date after DataAss), the end named by its recorded cause
    /// (read then); empty otherwise.
    static QString MeseDopoLicenziamento(const SKVTDatiContratto& contratto, const QDate& mese,
                                         bool emissione = true);
    /// Why `mese` is not issued when it comes after the month of the term of a fixed-term contract
    /// that ended the relationship with no end recorded (KVTUltimoGiornoRapporto of the revision
    /// given, in force on the month's 1st: the term): no day of the month is within the
    /// relationship. "il contratto a tempo determinato è terminato il 15/07/2026, alla scadenza del
    /// termine: registrare la cessazione ("Licenzia") dal cedolino di Luglio 2026 per la
    /// liquidazione di TFR, ferie e tredicesima, oppure, per proseguire il rapporto, creare una
    /// revisione del contratto con un termine successivo"; empty otherwise. No database access.
    static QString MeseDopoIlTermine(const SKVTDatiContratto& contratto, const QDate& mese);
    /// The month of `mese` in words with its year: "Febbraio 2026".
    static QString NomeMese(const QDate& mese);
    /// Who consolidated the contract's month last, as stored with the month: "dall'utente MARIO il
    /// 12/03/2026 alle 10:15"; for a month consolidated before that was stored, as the log tells
    /// it; empty when neither says.
    static QString ConsolidatoDa(const QString& numContratto, const QDate& mese);

    /// The note of the amounts the contract pays with every month's pay: "Gli importi liquidati
    /// includono " followed by "rateo tredicesima mensilità", "rateo TFR" and "rateo ferie" for
    /// TredicesimaCompreso, TfrCompreso and FerieCompreso, joined by ", "; empty with none.
    static QString NotaLiquidazione(const SKVTDatiContratto& contratto);

    // Working days ----------------------------------------------------------------------------

    /// The days of the month (1..12), from the hiring day and up to the dismissal day when there
    /// is one, whose weekday has a timetable slot (`perOrario`) or is not the rest day; holidays
    /// are not set apart. A whole number. No database access.
    double ContaGiorniLavorativi(const SKVTDatiContratto& contratto, int mese, int anno, bool perOrario) const;
    /// The header with GGLavContr (by timetable) and GGLavMese (by rest day) of its month.
    SKVTCedolino CalcolaGiorniLavorativi(SKVTCedolino cedolino, const SKVTDatiContratto& contratto) const;

    // Accruals and summaries ------------------------------------------------------------------

    /// The accrual of a movement code at the month of `data`: its description and accumulator
    /// code (catalogue); what was used or paid out (QuantitaPrecedente up to the end of the
    /// previous month, QuantitaMese in the month) — for "FER" the days (Riferimento) of the
    /// payslip lines "FER", for any other code the code's accrual quantities; what accrued on the
    /// accumulator code over the same two periods (MaturatoPrecedente, MaturatoMese); the
    /// balances SaldoIniziale = MaturatoPrecedente - QuantitaPrecedente and SaldoFinale =
    /// SaldoIniziale + MaturatoMese - QuantitaMese (all four 0 without accumulator code).
    /// Opening balances count. Elementi: the history up to and including the month, newest month
    /// first — for "FER" its payslip lines (Quantita the line's ImportoBase), otherwise the
    /// movements of the code and of its accumulator code (Quantita the month's forced quantity
    /// when one is set, else the movement's). Each row carries the number asked, its code,
    /// description, month and year; its date stays the default.
    SKVTDettaglioAccumulatore DettaglioAccumulatore(const QString& numContratto, const QString& codice,
                                                    const QDate& data);

    /// The contract's ordinary movements (Speciale 0) of the month of `data`, by day and the
    /// type's order, and the distinct codes among them in the types' order (without the hidden
    /// movements when `soloVisibili`; the movements list them all).
    SKVTElencoMovimentiCedolino RiassuntoMovimenti(const QString& numContratto, const QDate& data, bool soloVisibili);

    /// The contract's movements of a month in the types' order, optionally of one Speciale (-1:
    /// any) and one category (empty: any): QuantitaUtile is the contract's meals or nights for a
    /// type fixed by the contract (those of its days of employment in a part month of hiring or
    /// dismissal, TKVTMovimentiElenco::VittoAlloggioDelMese), else the quantity;
    /// QuantitaForzataNotNull the month's forced quantity (0 when none) and Forzato 1 when one is
    /// set (also when it is 0).
    SKVTElencoRiassuntoMovimenti MovimentiMese(const QString& numContratto, int mese, int anno, int speciale,
                                               const QString& categoria);

    // Forced quantities -----------------------------------------------------------------------

    /// Sets the forced quantity of a movement code in the contract's month (one row per
    /// contract, code, month and year; a second call overwrites it), as the payouts of the
    /// calculation do (TKVTMovimentiForzature::Imposta). With the unit "PERCENT" (exactly)
    /// `quantita` is a percentage of what is still due: (accrued - used) x quantita / 100, 0 when
    /// negative, the percentage kept beside it. Accrued counts the type's accumulator code up to
    /// and including the month, used the code itself up to the month before ("FER": the days of
    /// its payslip lines); `soloAnno` counts from January of the year (used 0 in January),
    /// otherwise from the start of the records; without `includiDepositi` the opening balances
    /// are left out of both. Any other unit stores `quantita` itself with percentage 0. Without
    /// the two flags: opening balances included, from the start of the records. Logs "CEDOLINO
    /// <number>: Inserita forzatura <description> m/yyyy" (level 1). True when stored; false for
    /// a user who may not change payslips, and for a quantity no month holds (no number, below 0,
    /// a percentage above 100, anything above TKVTValoriMese::kImportoMassimo), with the log line
    /// "ERRORE - CEDOLINO <number>: Inserimento forzatura <code> m/yyyy non eseguito - <why>" (99)
    /// and nothing shown (the page checks each field first). A statement the database refuses writes "ERRORE -
    /// CEDOLINO <number>: Inserimento forzatura <description> m/yyyy" (level 99, kept after the
    /// rollback) and is raised.
    bool ImpostaForzatura(const QString& numContratto, int mese, int anno, const QString& codice, double quantita,
                          const QString& unita, bool includiDepositi = true, bool soloAnno = false);
    /// ImpostaForzatura counting from the start of the records.
    bool ImpostaForzaturaValore(const QString& numContratto, int mese, int anno, const QString& codice, double quantita,
                                const QString& unita, bool includiDepositi = true);
    /// Removes the forced quantity of the code in the contract's month; logs "CEDOLINO <number>:
    /// Rimossa forzatura <description> m/yyyy" (level 1) also when there was none. True when
    /// the statement ran; false for a user who may not change payslips. A refused statement
    /// writes "ERRORE - CEDOLINO <number>: Rimozione forzatura <description> m/yyyy" (level 99)
    /// and is raised.
    bool RimuoviForzatura(const QString& numContratto, int mese, int anno, const QString& codice);

    // Leave -----------------------------------------------------------------------------------

    /// The yearly entitlement of a kind of leave, what was used from January up to the month and
    /// the remainder (negative when more was used): "FORM" 40 hours after more than 365 days of
    /// service (counted from the hiring day to the month's 1st); "VISMED" for a live-in worker
    /// 12 hours at the levels "BB", "BBS" and "BC", 16 at the others, otherwise 12 hours from
    /// 30 weekly hours up, below that the whole part of weekly hours x 12 / 30; used: the hours
    /// of the code's movements. "MAL": 8, 10 or 15 paid sickness days for up to 180, 181 to 730,
    /// more than 730 days of service, used: the number of "MAL50" and "MAL100" movements and the
    /// sickness days of the opening balance ("Malattia goduta") dated in the year; with the
    /// job-retention days (10, 45, 180) used and left in the 365 days ending with the month's last
    /// sickness day, as the accruals count them (KVTConservazionePosto). Any other code:
    /// entitlement 0, the hours used. Codice holds the kind asked.
    SKVTDatiPermesso DatiPermesso(const SKVTDatiContratto& contratto, const QString& codice, int mese, int anno);

  private:
    /// CreaCedolino; with `soloNuovo` a month that has a header is left alone too.
    bool Emetti(const SKVTDatiContratto& contratto, const SKVTInfoData& info, bool soloNuovo, bool* presente,
                QString* causa);
    /// SalvaCedolino without the rights check; `stato` receives the month's state: 0 the contract
    /// has no header, 1 the month has none but the month before has one, 2 neither has one but the
    /// contract has others (issuing it would leave a gap), 3 the month has a header, 4 a new month
    /// after the month of the dismissal, 5 the contract has no revision left (deleted meanwhile).
    bool Salva(const SKVTDatiContratto& contratto, SKVTCedolino cedolino, bool ricalcola, int& stato);
    /// The rights check of every change: true when the user may change payslips; otherwise the
    /// refusal line for the contract.
    static bool Consentito(const QString& numContratto);
};
