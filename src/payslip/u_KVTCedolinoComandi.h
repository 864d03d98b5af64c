#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTPreavviso.h"

#include <QDate>
#include <QList>
#include <QString>

/// The commands of the payslip window that work on a contract's months as a whole: issuing the
/// next month, computing and consolidating its open months, recording the worker's dismissal and
/// undoing it. The window's actions only call them (aNuovo: EmettiProssimo; aElabora: Elabora;
/// aLicenzia: Licenzia; aAnnullaLicenziamento: AnnullaLicenziamento) and reload the month list
/// afterwards; the questions, the input box, the
/// progress window and the messages go through the interaction layer (KVTInterazione), so the
/// commands run the same under a scripted interaction.
///
/// Each command refuses a user who may not change payslips (level 20, or nobody logged in): it
/// writes "ERRORE - CEDOLINO <number>: Operazione non consentita all'utente <user>" (level 99),
/// shows "ERRORE: l'utente collegato può solo consultare i dati: …" and changes nothing. Log
/// lines carry the window's class name, "Tform_KVTCedolino", as their source. Every change of a
/// month, and each of the dismissal and its undo, is one unit of work; database errors are
/// caught, shown and logged, never passed on. An object keeps the outcome of its last Elabora.
class TKVTCedolinoComandi
{
  public:
    /// The source of the commands' log lines.
    static const QString Sorgente;

    /// How the last Elabora ended.
    enum class TKVTEsito
    {
        NonAvviato, ///< nothing ran: refused, the question answered No, or no contract shown
        Completato, ///< every month it took was computed and consolidated
        Annullato,  ///< the user pressed "Annulla": the months before stay consolidated
        Fallito,    ///< a month failed: it stays open and the run stopped there
    };

    // Issue ------------------------------------------------------------------------------------

    /// How the issue of the next month ended (EmettiProssimo).
    enum class TKVTEmissione
    {
        Emesso,            ///< the month was issued
        NonConfermato,     ///< the question was answered No: nothing was written
        Rifiutato,         ///< no revision in force in the month: said, with the ERRORE line
        DopoLicenziamento, ///< a month after the dismissal's: said (LicenziamentoNoto)
        Presente,          ///< issued meanwhile by another workstation: said
        Annullato,         ///< "Annulla" in the progress window of the day rows: said
        Occupato,          ///< the month or the contract busy on another workstation past the longest
                           ///< wait: said, with the ERRORE line; nothing was written
        Fallito,           ///< not issued for another cause: said, with the ERRORE line
    };

    /// The issue command of the payslip window for the contract's next month (the month after
    /// its newest, or the month of DataIni of `mostrato`, the revision the window shows), every
    /// check before it and every message after it:
    ///  1. the revision in force on the month's 1st is read from the database (another
    ///     workstation may have dismissed the worker since the window read it); a month after the
    ///     month of the dismissal is refused (TKVTCedolino::MeseDopoLicenziamento, a warning):
    ///     DopoLicenziamento, LicenziamentoNoto() true when `mostrato` already carried it;
    ///  2. a month without a revision in force is refused with TKVTCedolino::RevisioneMancante (a
    ///     warning) and the line "ERRORE - CEDOLINO <n>: Impossibile creare il cedolino di <Mese
    ///     yyyy> - <cause>" (level 99): Rifiutato;
    ///  3. with `chiedi`, "Inserire un nuovo cedolino?\r\n\r\nIl cedolino sarà valido per il mese di
    ///     <Mese yyyy>" (Yes the default button); anything but Yes: NonConfermato. The question
    ///     comes before any lock is taken;
    ///  4. the seniority increments stored as of the month's 1st (a failure ends the command as in
    ///     5); MeseEmesso() and RevisioneEmessa() are set from here on;
    ///  5. the month issued only while it is still new (TKVTCedolino::CreaNuovoCedolino): the line
    ///     "CEDOLINO <n>: Emesso cedolino di <Mese yyyy>" (level 1), Emesso. Otherwise, once the
    ///     month's unit of work has ended: issued meanwhile by another workstation, "Il cedolino di
    ///     <Mese yyyy> è stato appena emesso da un'altra postazione: non è stato emesso di nuovo.
    ///     …" (Presente); dismissed meanwhile, the refusal of 1 (DopoLicenziamento,
    ///     LicenziamentoNoto() false); the day rows cancelled, TKVTCedolino::OperazioneAnnullata
    ///     (Annullato); any other cause, "ERRORE: il cedolino di <Mese yyyy> non è stato
    ///     emesso.\r\n\r\nCausa: <cause>" with the ERRORE line of 2 ending with the cause (Fallito).
    /// The command is a TKVTMesiBloccati::Comando of the month: past the longest wait for another
    /// workstation (the month's lock, the contract's lock of the increments, SQLite's write lock),
    /// the warning "<busy message>\r\n\r\nIl cedolino di <Mese yyyy> non è stato emesso." and the
    /// ERRORE line ending with the busy message, written without waiting for the database
    /// (Occupato); nothing is written.
    TKVTEmissione EmettiProssimo(const QString& numContratto, const SKVTDatiContratto& mostrato, bool chiedi);
    /// The 1st of the month the last EmettiProssimo went on to issue (after its question); a null
    /// date before that.
    QDate MeseEmesso() const { return m_meseEmesso; }
    /// The revision it issued the month for (valid with MeseEmesso()).
    const SKVTDatiContratto& RevisioneEmessa() const { return m_revisioneEmessa; }
    /// With DopoLicenziamento: true when the revision the window showed already carried the
    /// dismissal.
    bool LicenziamentoNoto() const { return m_licenziamentoNoto; }

    // Computation ------------------------------------------------------------------------------

    /// Computes one month of the contract (`contratto` the revision in force on the month's
    /// 1st) and, only when that succeeded, consolidates it (the month "CONSOLIDATO", every later
    /// month open again): one unit of work, or part of the caller's when one is open (the batch
    /// run issues, computes and consolidates a month in one unit of its own). A failure leaves
    /// the month as it was (inside the caller's unit: spoils it, so that nothing of it is kept)
    /// and gives false with the cause in `errore`; the calculation's ERRORE line is in the log.
    /// A month after the month of the contract's dismissal (read under the month's lock) is not
    /// computed: the cause is TKVTCedolino::TestoDopoLicenziamento ("… non può essere elaborato
    /// …"). The month of an end paid in lieu recorded without the notice's hours gets them first
    /// (TKVTRegistroCessazione::CompletaOre).
    /// Checks the user's rights first (the refusal line) without showing anything.
    static bool ElaboraCedolino(const SKVTDatiContratto& contratto, int mese, int anno, QString* errore = nullptr);

    /// The compute command of the payslip window for the contract `numContratto`:
    ///  1. an empty number (no month shown) shows "Nessun cedolino selezionato";
    ///  2. plans every open month of the contract, oldest first, or, when none is open and the
    ///     newest month is shown (`ultimoMostrato`), the newest month again;
    ///  3. with `chiedi` (the window always asks) and months to compute, asks about them
    ///     (question, Yes/No, Yes the default button): "Verranno elaborati <n> cedolini non
    ///     elaborati (da <Mese aaaa> a <Mese aaaa>), continuare?", for one month "Verrà elaborato 1
    ///     cedolino non elaborato (<Mese aaaa>), continuare?", for the newest month computed again
    ///     "Il cedolino di <Mese aaaa> è già elaborato e consolidato: verrà elaborato di nuovo,
    ///     continuare?"; anything but Yes ends it; nothing to compute asks nothing; a contract
    ///     whose months are all consolidated (another workstation may
    ///     have just done them) and no newest month to compute again: the information "Non ci sono
    ///     cedolini da elaborare: tutti i cedolini del contratto sono già elaborati e
    ///     consolidati.", nothing else, Completato. The window asks for the newest month again
    ///     only when it shows that month consolidated;
    ///  4. stores the seniority increments as of the newest month planned (TKVTContratti::
    ///     AggiornaScatti, which queues up on the contract's lock behind another workstation doing
    ///     the same); shows the progress window "Elaborazione cedolini" with one step per open
    ///     month;
    ///  5. for each month: "Elaboro Contratto: <n> - Anno: <yyyy> - Mese: <mm>" in the progress
    ///     window ("Annulla" stops before the month); then, in one unit of work, under the lock of
    ///     the contract month and of the month after it (TKVTMesiBloccati, the locks the batch run
    ///     takes), the month's state is read again and decided (TKVTRegoleElaborazione::Elabora):
    ///     a month another workstation has consolidated meanwhile (but the newest month computed again)
    ///     is left as it is ("CEDOLINO <n>: Cedolino <mm>/<yyyy> presente ed elaborato", level 1);
    ///     a month with a consolidated month after it is not computed, since consolidating it
    ///     would reopen that month ("… non elaborato, cedolini successivi consolidati", level 1);
    ///     otherwise the revision in force on the month's 1st, ElaboraCedolino, and the line
    ///     "CEDOLINO <n>: Elaborato <mm>/<yyyy>" (level 1). The months left as they were are
    ///     told in one information box at the end (Saltati() lists them); the command never
    ///     turns a consolidated month open;
    ///  6. a dismissal month refused because its TFR revaluation needs a coefficient ISTAT has not
    ///     published yet: once its unit of work has ended, the question (Yes/No, a warning) whether to
    ///     settle it provisionally with the newest published coefficient
    ///     (TKVTLiquidazioneTFRProvvisoria::Domanda); Yes computes it again so, marked provisional
    ///     on the payslip, the page and the yearly statement, with the line "CEDOLINO <n>: Cedolino
    ///     <mm>/<yyyy>: TFR liquidato in via provvisoria: …" (level 1); No leaves it failed as in 7;
    ///  7. a month that fails stays open and ends the run: the error box "Si sono verificati degli
    ///     errori in elaborazione: " with the month, the cause and what became of the run, and
    ///     the line "ERRORE - CEDOLINO <n>: Elaborazione <mm>/<yyyy>" (level 99).
    /// True when it reached its end (Completato); Esito() tells the rest. The window reloads its
    /// month list when Esito() is not NonAvviato.
    bool Elabora(const QString& numContratto, bool chiedi, bool ultimoMostrato);

    TKVTEsito Esito() const { return m_esito; }
    /// The months the last Elabora computed and consolidated.
    int Elaborati() const { return m_elaborati; }
    /// The 1st of the month that failed; a null date when none did.
    QDate MeseFallito() const { return m_meseFallito; }
    /// The cause of the failure; empty when none.
    QString Errore() const { return m_errore; }
    /// The 1st of each planned month the last Elabora left as it was, having found it decided by
    /// another workstation (consolidated, a later month consolidated, or deleted).
    QList<QDate> Saltati() const { return m_saltati; }

    // Dismissal --------------------------------------------------------------------------------

    /// The command that ends the relationship ("Licenzia"): asks its last day with the input box
    /// "Cessazione del rapporto di lavoro" ("Inserire l'ultimo giorno del rapporto di lavoro della
    /// lavoratrice nel formato GG/MM/AAAA (licenziamento, dimissioni o scadenza del termine). …", "del
    /// lavoratore" for a man); an empty answer or a cancelled box end it silently, a text that is no
    /// date or a date not after 01/01/1900 is told ("… La cessazione non è stata registrata."). A day
    /// after the term on which a fixed-term contract ended the relationship (no revision extending
    /// it: TKVTRegoleCessazione::TermineSuperato) is refused before anything else, with the offer of
    /// the end on the term ("Il 20/10/2025 viene dopo il 15/10/2025, giorno in cui il rapporto è
    /// cessato alla scadenza del termine … Registrare la cessazione alla scadenza del termine, il
    /// 15/10/2025?", No the default): Yes goes on with the term as the end's day, anything else ends
    /// the command with nothing written. An end refused whatever is answered
    /// (TKVTRegoleCessazione::Rifiuto: already ended, a day not after the hiring, months issued
    /// after it) is told before anything is asked. Otherwise,
    /// before any lock, with buttons of their own whose "Annulla" (and closing the box) ends the
    /// command with nothing written:
    ///  * unless a fixed-term contract ends on its term, the cause ("Il rapporto di lavoro termina il
    ///    … per licenziamento o per dimissioni?": "Licenziamento", the default, "Dimissioni",
    ///    "Annulla");
    ///  * a dismissal of a worker in the maternity protection, in the trial period too
    ///    (TKVTRegoleCessazione::TutelaMaternita): "La lavoratrice ha giorni di maternità dal <the
    ///    leave's first day>: … non può essere licenziata, salvo che per giusta causa …" ("Giusta
    ///    causa", "Annulla" the default): a dismissal for just cause, which owes no notice;
    ///  * where the end owes no notice, the information "<Il licenziamento|Le dimissioni|La
    ///    cessazione> del dd/MM/yyyy non <comporta|comportano> preavviso né indennità sostitutiva:
    ///    <the papers' reason>." and no question; otherwise how the notice went: a dismissal's ("…
    ///    comporta un preavviso di 15 giorni di calendario[, il doppio di 15: … art. 40]. … Il
    ///    preavviso è pagato con l'indennità sostitutiva? …": "Sì" paid in lieu, "No" worked, the
    ///    default, "Annulla"; the notice days already typed in the month named, "Sì" refused while
    ///    they are there), a resignation's ("Le dimissioni del … comportano un preavviso di 7,5
    ///    giorni di calendario. …": "Lavorato", the default, "Trattenuto", "Rinunciato", "Annulla").
    /// The questions are put on what is read then (TKVTRegistroCessazione::Leggi); then
    /// RegistraLicenziamento with what was said. True when the end was recorded.
    bool Licenzia(SKVTDatiContratto& contratto, const SKVTCedolino& cedolino);

    /// Records the end of `contratto` on `data` (`causa` said, the notice gone as `preavviso`),
    /// noted in the shown month `cedolino`, as one unit of work that holds the locks of the months
    /// from the shown one (or the end's, when earlier) to the month after the newest
    /// (TKVTMesiBloccati). Under those locks it reads the end (TKVTRegistroCessazione::Leggi: the
    /// revision in force on the end's day whole, the end recorded, the newest month, the maternity
    /// days, the notice typed in the month), decides it (TKVTRegoleCessazione::Decidi) and records
    /// it (TKVTRegistroCessazione::Registra); the progress window of the removal of the rest of the
    /// month offers "Annulla", which cancels the whole end: "Operazione annullata: il licenziamento
    /// non è stato registrato e nessun dato è stato modificato.", "… le dimissioni non sono state
    /// registrate …", "… la cessazione non è stata registrata …" by the cause decided, shown once the
    /// unit has ended. The line "CEDOLINO <n>: Licenziato il dd/MM/yyyy", the end named by the cause
    /// decided and the worker's sex (KVTStatoCessazione: "Dimessa il …", "Cessato il …"; "Licenziato
    /// l'11/…", KVTDataConArticolo; level 1). Refused with
    /// the decision's message, nothing written, when the contract has already ended (also by
    /// another workstation meanwhile), the date is not after the hiring date, months after the
    /// end's month are already issued, a worker in the maternity protection is dismissed not for
    /// just cause, or a notice already typed in the month would be paid in lieu as well. On success
    /// `contratto` carries the new DataLic.
    bool RegistraLicenziamento(SKVTDatiContratto& contratto, const SKVTCedolino& cedolino, const QDate& data,
                               TKVTCausaCessazione causa = TKVTCausaCessazione::Licenziamento,
                               TKVTEsitoPreavviso preavviso = TKVTEsitoPreavviso::Lavorato,
                               bool giustaCausa = false);

    /// The undo of the end, from the shown month `cedolino`: the end's month or, while that month
    /// is not issued, the newest month, where the end was recorded (otherwise refused with a
    /// message naming that month and the end by its recorded cause: "ERRORE: le dimissioni del
    /// 12/03/2025 si annullano dal cedolino di Marzo 2025, il mese delle dimissioni: …"; also
    /// refused when the contract is not dismissed), one unit of work, without any question; a
    /// failure names the end by its cause too ("ERRORE: la cessazione non è stata annullata: …").
    /// It takes back what the end's record says it wrote, where it wrote it
    /// (TKVTRegistroCessazione::Annulla), with what the computation of the end's month booked for
    /// it; the months it changed and every later one open again; the line "CEDOLINO <n>: Annulla
    /// Licenziamento" (level 1). The unit holds the locks of the months from the shown one (or the
    /// end's, when earlier) to the month after the newest (TKVTMesiBloccati), and the end read under
    /// them must still be the one undone. On success `contratto` carries DataLic 01/01/1900.
    /// Undone right after the end, the contract's data are as before it; after a month it touched
    /// was computed, or after the end's month was issued with the end recorded (its days after the
    /// end then get the rows issuing the month gives them), they are those of a relationship that
    /// never ended once the months reopened are computed again.
    bool AnnullaLicenziamento(SKVTDatiContratto& contratto, const SKVTCedolino& cedolino);

  private:
    TKVTEsito m_esito = TKVTEsito::NonAvviato;
    QDate m_meseEmesso;
    SKVTDatiContratto m_revisioneEmessa = InizializzaDatiContratto();
    bool m_licenziamentoNoto = false;
    int m_elaborati = 0;
    QDate m_meseFallito;
    QString m_errore;
    QList<QDate> m_saltati;
};
