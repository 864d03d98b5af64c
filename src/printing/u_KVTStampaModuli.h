#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTInterazione.h"
#include "u_KVTRichiestaStampa.h"
#include "u_KVTStampe.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The module runs of the print window: for each marked key (a contract number, or a person code
// for the privacy notice) and each month of the chosen period, the print data of that month, the
// document's typed print request and its output — preview, printer, PDF file or the template
// designer — and, for the e-mail output, the PDF mailed to the contract's employer. Every step
// is a line of the progress window; the lines are saved as the run's log in the folder "Log".

/// The output choices of the print window ("Tipologia comunicazione"), in the order of its list.
enum class TKVTTipoStampa
{
    /// Nothing chosen (the e-mail item was removed while chosen).
    Nessuna = -1,
    /// "In base al contratto": the contract's TipoComunicazioni 0 ("Tramite e-mail") gives the
    /// PDF file mailed to the employer, any other value paper.
    InBaseAlContratto = 0,
    /// "Su carta".
    SuCarta = 1,
    /// "File PDF".
    FilePdf = 2,
    /// "File PDF e invio e-mail".
    FilePdfEmail = 3,
};

/// What a module run reads of the print window when it starts.
struct SKVTOpzioniStampaModuli
{
    /// The payslip period applies (the payslip modes): one job per month from MeseDa/AnnoDa to
    /// MeseA/AnnoA; otherwise one job, in the month MeseDa/AnnoDa. Months 1 .. 12, years as typed
    /// (a "from" year that is no number reads 1900).
    bool Periodo = false;
    int MeseDa = 1;
    QString AnnoDa;
    int MeseA = 1;
    QString AnnoA;
    /// The print date of the documents (stored with their print data).
    QDateTime DataStampa;
    /// "Anno di calcolo" of the yearly statements (C), as typed.
    QString AnnoCud;
    /// The day on which the contract revision to print is in force (V).
    QDate DataValidita;
    /// The hiring letter ("contratto") speaks of each contract on its hiring day (the first day of
    /// its first revision when that is later, a contract taken over) instead of DataValidita, and
    /// its file is named by that day.
    bool ContrattoAllaDataAssunzione = false;
    /// The quarter (1 .. 4) and year (A) of the contributions.
    int Trimestre = 1;
    QString AnnoContributi;
    /// The year of the thirteenth month (T), as typed.
    QString AnnoTredicesima;
    TKVTTipoStampa TipoStampa = TKVTTipoStampa::InBaseAlContratto;
    /// The name of the additional communication text for the e-mail body; empty for none.
    QString ComunicazioneAggiuntiva;
    /// The left Shift key was held: with one module, one key and one month the template designer
    /// opens instead of the output.
    bool Designer = false;
};

/// One job: the typed print order (key, folder and file name still to fill) and the words of
/// its e-mail: the subject, with "§DATDIP§" where the employer's and worker's surnames go, and
/// the document as the body names it ("il cedolino di Marzo 2026").
struct SKVTLavoroStampa
{
    SKVTRichiestaStampa Richiesta;
    QString Oggetto;
    QString TipoDocumento;
};

/// The source of the accrual details the print data of a month read; the payslip subsystem
/// installs its own at start-up. Without one, every detail is empty (the figures print 0).
void KVTImpostaFonteAccumulatori(TKVTFonteAccumulatori fonte);
TKVTFonteAccumulatori KVTFonteAccumulatori();

/// Runs the modules of one "Stampa" command of the print window over its marked keys, in one
/// progress window ("GESTIONE STAMPE", one step per module and key) with its "Annulla" button,
/// looked at before each key. For each key and month: the print data (TKVTStampe::
/// CalcolaDatiStampa with the print date, the CUD year and the last day of the month; the
/// reference date 01/01/1900 for person keys), the contract revision in force on that day, the
/// output mode (ModoUscita; the designer as said above), for the PDF modes the folder "PDF root/
/// <contract number>" or "PDF root/Privacy" (created one level deep; the PDF root is made ready by
/// KVTPreparaCartellaPDF at the run's first PDF: the program's "PDF" folder when none is set; a
/// folder that cannot be written is reported, with where to change it, for each key),
/// the request (ParametriStampa) and its result; a result other than 0 ends the key's months (for
/// the TFR settled at the dismissal, 4, the line names the payslip of that month; for the
/// thirteenth month already paid, 3, the line is the runner's reason, which names the payslips
/// that paid it: "TREDICESIMA GIÀ INCLUSA nel cedolino di <Month> <year>, mese della cessazione"
/// for a worker dismissed in its year, whether the thirteenth month was paid automatically or by
/// the clerk's settlement; these two are the expected answer, not a failure: the end message
/// lists them as information, "Documenti non stampati perché non dovuti:"), but a month of
/// the payslip period without a payslip (1) is the line "Nessun cedolino per <month> <year>" and
/// the months go on: the end message lists those months as information, not as a failure;
/// -1 (an error, its line the error the user was shown) and 2 (the printer dialog cancelled) end
/// the run after a pause of 2 seconds. A print preview closed without printing (5) is the line
/// "Modulo non stampato: anteprima chiusa senza stampare", neither "Stampa del report effettuata"
/// nor a failure, and the run goes on.
/// A job with the e-mail output whose PDF was written mails it to the employer (InviaEmail-
/// Standard, subject and body below); a failed mail is a warning, and when the SMTP conversation
/// failed or the office has no valid address (code 2 or 3) the run stops, since every later mail
/// would fail alike: the log and the end message name the keys left. A PDF file already in the
/// folder under the document's name is replaced only after a question (NomePdfLibero). A user who may not send mail (read-only viewer,
/// nobody logged in) gets the PDF files but no mail, refused in each job's line and logged once.
/// The form for non-EU workers ("sportello_immigrazione") of a worker born in Italy or in a state
/// of the European Union, or whose state of birth is not recorded, is printed only when the user
/// answers Yes to the question that says so; No leaves the key with the line "Modulo non
/// stampato: lavoratore nato in <state>" ("… stato di nascita del lavoratore non indicato").
///
/// The run ends "Operazione TERMINATA CON SUCCESSO"; or, when anything was not produced or not
/// mailed, with a summary of what failed and for whom and "Operazione TERMINATA CON AVVISI",
/// after which an error box offers the log ("Visualizzare il file di LOG?"); or, cancelled
/// without warnings, "Operazione ANNULLATA DALL'UTENTE". A run that wrote PDF files says in its
/// end message how many and in which folder (the contract's own when they all went there) and
/// offers to open it ("Aprire la cartella?"). The lines are saved as
/// Log/LogStampa_<yyyyMMdd-HHmmss>.txt of the program folder (KVTSalvaLogEsecuzione). Database
/// errors are not caught: they reach the caller's event handler.
class TKVTStampaModuli
{
  public:
    explicit TKVTStampaModuli(SKVTOpzioniStampaModuli opzioni);

    /// Runs `moduli` (print keys, in order) over `chiavi` (in grid order). Refused before anything
    /// runs, with a message and false: no output chosen ("Selezionare la tipologia di
    /// comunicazione …"), or the e-mail output for a user who may not send (logged "ERRORE -
    /// STAMPE: Operazione non consentita all'utente …", 99); a run "Su carta" with no printer
    /// installed asks first whether to save PDF files instead (StampanteDisponibile), and No ends it
    /// there, false. True when the run ended without warnings and was not cancelled; nothing to run
    /// (no module or no key) is true at once.
    bool Esegui(const QStringList& moduli, const QStringList& chiavi);

    /// The job of a module in a month: the request's print key, mode, month and year, the CUD
    /// year C (AnnoCud, 0 when no number), validity day V, quarter Q; for "contributi" Anno is
    /// the contributions' year A, for "tredicesima" Anno and AnnoCud are its year T. The file
    /// name, subject and document words of each key: "cedolino" cedolino_Y_M, "Contratto:
    /// §DATDIP§ - Cedolino: M/Y", "il cedolino di <month name> Y"; "cud" cud_C, "… - CUD: C", "il
    /// CUD dell'anno C"; "agevolazioni" agevolazioni_C, "… - Modulo Agevolazioni Fiscali: C",
    /// "il Modulo Agevolazioni Fiscali dell'anno C"; "privacy" (no mail);
    /// "contributi" contributi_A_TQ, "… - Contributi Trim: Q/A", "i contributi del Q°
    /// trimestre del A"; "tredicesima" tredicesima_T, "… - Tredicesima: T", "la tredicesima
    /// dell'anno T"; "contratto" contratto_V (V as yyyy-MM-dd); "anticipazione_tfr"
    /// anticipazione_tfr_D, "… - Richiesta anticipazione TFR", "il documento Anticipazione TFR";
    /// any other key <key>_D, "… - <name>", "il documento <name>" (D the print date as
    /// yyyy-MM-dd, today without one; the privacy notice §CODICE§_privacy_D).
    SKVTLavoroStampa ParametriStampa(const QString& modulo, const QString& modo, int mese, int anno) const;

    /// The output mode of a job that is not for the designer. `anteprima`: one key, one month
    /// and the run's first module; `primoLavoro`: the run's first job. "In base al contratto" by
    /// `tipoComunicazioni` (0: "pdf_no_open" with e-mail; else as "Su carta"); "Su carta":
    /// print_preview when `anteprima`, print_dialog for the first job, else print_no_dialog; "File
    /// PDF": pdf_open when `anteprima`, else pdf_no_open; "File PDF e invio e-mail": pdf_no_open
    /// with e-mail; nothing chosen: empty. A privacy notice is never mailed: "In base al
    /// contratto" gives it as "File PDF". `email` receives whether the PDF is to be mailed.
    static QString ModoUscita(TKVTTipoStampa tipo, int tipoComunicazioni, bool privacy, bool anteprima,
                              bool primoLavoro, bool& email);

    /// The body of a document e-mail, with the placeholders §DATORE§, §TIPODOCUMENTO§,
    /// §DIPENDENTE§, §TESTOAGGIUNTIVO§ and §AZIENDA§.
    static QString TestoEmail();
    /// TestoEmail filled in one pass (placeholders inside the values stay as they are): the
    /// employer's and the worker's surname and first name, the document words, the additional
    /// text (followed by a blank line when not empty) and the office's business name.
    static QString CorpoEmail(const SKVTDatiContratto& contratto, const QString& tipoDocumento,
                              const QString& aggiuntivo, const QString& azienda);

    /// Of the last run: its lines, what failed and for whom, the log file written (empty when
    /// it could not be written or nothing ran).
    const QStringList& Righe() const { return m_righe; }
    const QStringList& Problemi() const { return m_problemi; }
    const QString& FileLog() const { return m_fileLog; }
    /// Of the last run: the PDF files written and the folder the end message named.
    int PdfScritti() const { return m_pdfScritti; }
    const QString& CartellaPdf() const { return m_cartellaPdf; }

  private:
    /// What the keys and months of one run share.
    struct SKVTGiroStampa
    {
        /// The print data and requests, with the installed source of accrual details.
        TKVTStampe Stampe{KVTFonteAccumulatori()};
        /// The months of each key: those of the payslip period, else one.
        int Mesi = 1;
        /// The template designer opens instead of the output.
        bool Designer = false;
        /// The output of the run: the window's, or "File PDF" for a run on paper with no printer
        /// installed, when the user chose it (StampanteDisponibile).
        TKVTTipoStampa Tipo = TKVTTipoStampa::InBaseAlContratto;
        /// No job has run yet (the first on paper shows the printer dialog).
        bool PrimoLavoro = true;
        /// The PDF root, made ready at the run's first PDF, and why it could not be.
        bool CartellaPronta = false;
        QString Radice;
        QString ErroreCartella;
    };
    /// One module over one key, month by month, and how it ended.
    struct SKVTChiaveStampa
    {
        QString Modulo;
        QString Chiave;
        bool Privacy = false;
        /// One key, one month and the run's first module: shown before it is printed.
        bool Anteprima = false;
        /// The day of the contract revision printed (ValiditaDellaChiave).
        QDate Validita;
        /// The contract as in force at the end of the last month printed.
        SKVTDatiContratto Contratto;
        /// The months of the period without a payslip.
        QStringList MesiVuoti;
        /// The runner's result code of the last month (the expected refusals read as done).
        int Esito = KVT_STAMPA_ESEGUITA;
        /// The code of the last mail sent: 0 sent, 1 refused or failed for this key, 2 or more for
        /// every later key too.
        int CodiceEmail = 0;
        /// Something of the key was not produced or not mailed: the PDF folder could not be
        /// written, or a month's mail was not sent.
        bool Avvisi = false;
    };

    /// The refusals before anything runs (no output chosen; mail for a user who may not send),
    /// each told to the user: true when refused.
    bool Rifiutata() const;
    /// A run "Su carta" on a system with no printer installed (KVTStampante) is told so before
    /// anything runs: "Nessuna stampante installata: …" asks whether the documents are saved as PDF
    /// files instead (Yes, the default: the run's output becomes "File PDF", and its first line says
    /// so) or not (No: false, nothing runs). True for any other run.
    bool StampanteDisponibile(SKVTGiroStampa& giro);
    /// The form for non-EU workers of `chiave` is to be printed: its worker was born outside
    /// Italy and the Union, or the user said Yes to the question; No is the key's line.
    bool SportelloConfermato(const QString& chiave);
    /// The day of the revision a module prints for a key: the hiring day for the hiring letter
    /// when the options ask it (the later of DataAss and the first revision's start), else
    /// DataValidita.
    QDate ValiditaDellaChiave(const QString& modulo, const QString& chiave) const;
    /// Runs a key's months (StampaMese) until one ends them; lists its months without a payslip.
    void StampaChiave(SKVTGiroStampa& giro, SKVTChiaveStampa& k);
    /// One month of a key: print data, contract, output, folder, request, result and mail.
    /// False when the key's months end here.
    bool StampaMese(SKVTGiroStampa& giro, SKVTChiaveStampa& k, int mese, int anno);
    /// The key's PDF folder under the run's PDF root (made ready at the first PDF); false, with
    /// the key's line and failure, when the root cannot be written.
    bool CartellaDellaChiave(SKVTGiroStampa& giro, SKVTChiaveStampa& k, QString& cartella);
    /// The month's job: ParametriStampa with the folder, the key, the revision's day and a free
    /// file name (NomePdfLibero).
    SKVTLavoroStampa LavoroDelMese(const SKVTChiaveStampa& k, const QString& modo, bool pdf, const QString& cartella,
                                   int mese, int anno);
    /// The month's result told in its line: a month without a payslip (`senzaCedolino`) and the
    /// expected refusals go on or end as information, any other failure is a document not
    /// produced. False when the key's months end here.
    bool EsitoDelMese(const TKVTStampe& stampe, SKVTChiaveStampa& k, const SKVTLavoroStampa& lavoro, int mese,
                      int anno, bool& senzaCedolino);
    /// Mails the month's PDF; a failure is listed with the file kept. False when no later mail
    /// can go either (code 2 or more).
    bool InviaDelMese(const TKVTStampe& stampe, SKVTChiaveStampa& k, const SKVTLavoroStampa& lavoro);
    void Riga(const QString& testo);
    int InviaDocumento(const SKVTDatiContratto& contratto, const SKVTLavoroStampa& lavoro, const QString& pdf,
                       QString& messaggio);
    void Termina(const QDateTime& inizio, bool avvisi, bool annullato);
    /// `nome` (a PDF file name without extension) made free in `cartella`: a file already there is
    /// replaced only when the user says so (asked once a run, No the default); otherwise the new
    /// document takes the name followed by "_2", "_3", … The choice is in the run's lines.
    void NomePdfLibero(const QString& cartella, QString& nome);

    SKVTOpzioniStampaModuli m_opzioni;
    IKVTProgresso* m_progresso = nullptr;
    QStringList m_righe;
    QStringList m_problemi;
    QString m_fileLog;
    QString m_cartellaPdf;
    int m_pdfScritti = 0;
    QString m_azienda;
    bool m_aziendaLetta = false;
    bool m_rifiutoRegistrato = false;
    /// Per contract, the months of the period without a payslip.
    QStringList m_vuoti;
    /// The papers not due because a payslip paid what they would pay, one line each.
    QStringList m_nonDovuti;
    /// What a run ended early did not reach: "<module>: <keys>".
    QStringList m_nonRaggiunti;
    /// Files already there: -1 not asked yet in this run, 1 replaced, 0 kept.
    int m_sostituisci = -1;
};
