#pragma once

#include "u_KVTImpaginatore.h"

#include <QString>

/// The bounds of the layout of one document in the helper (KVTImpaginaPdf, KVTImpaginaPagine).
/// The time is the processor time of the helper's own work, whatever else the computer is doing:
/// eight documents laid out at once on a busy computer each get their whole time. A wall-clock
/// backstop well above it bounds the whole print, the document sent again to a new helper
/// included, for a computer so busy that it cannot give the layout its time. A helper that makes
/// no progress for a short while (no processor time, no output, not waiting for a processor) is
/// stopped or hung: it is ended then, not at the backstop.
struct SKVTLimitiImpaginazione
{
    /// Processor time of one document, in milliseconds.
    qint64 Millisecondi = 30000;
    /// Resident memory one document may take, in MB.
    qint64 MemoriaMB = 1024;
    /// Wall-clock time of one print, in milliseconds (0: no bound).
    qint64 MillisecondiOrologio = 150000;
    /// Time without progress after which the helper does not answer, in milliseconds.
    qint64 MillisecondiFermo = 20000;

    bool operator==(const SKVTLimitiImpaginazione&) const = default;
};
/// Sets the bounds of every later layout (the tests make them small); the bounds in force.
void KVTImpostaLimitiImpaginazione(const SKVTLimitiImpaginazione& limiti);
SKVTLimitiImpaginazione KVTLimitiImpaginazione();
/// The program's helper that lays documents out ("gruv-impaginatore", beside the executable):
/// the path set (empty goes back to the search), or the one found.
void KVTImpostaImpaginatore(const QString& percorso);
QString KVTImpaginatore();

/// How the layout of a document in the helper ended.
enum class TKVTEsitoImpaginazione
{
    Impaginato,     ///< laid out: the PDF file written, or the pages ready
    TroppoGrande,   ///< the document passes a bound of its own: processor time, memory, pages
    Occupato,       ///< the computer was too busy: the wall-clock backstop passed, the helper working
    Guasto,         ///< the helper failed, or is missing: not the document's fault
    FileNonScritto, ///< the PDF file cannot be written where it was asked for
};

/// The outcome of the layout of one document in the helper.
struct SKVTImpaginazione
{
    TKVTEsitoImpaginazione Esito = TKVTEsitoImpaginazione::Guasto;
    /// What stopped it, in a few Italian words ("oltre 30 secondi di calcolo", "oltre 2000
    /// pagine", "si è chiuso per un errore", the PDF file's path …); empty when laid out.
    QString Motivo;
    /// The pages of one copy.
    int Pagine = 0;
    /// The pages to paint (KVTImpaginaPagine only).
    SKVTPagineStampa Fogli;

    bool Riuscita() const { return Esito == TKVTEsitoImpaginazione::Impaginato; }
    /// What the office reads when the document was not laid out: what happened and what to do,
    /// without blaming the template, which is not the cause of any of these. Empty when laid out.
    ///  * too large: "ERRORE: il documento è troppo grande per essere impaginato (<motivo>).\n
    ///    Stampare meno dati alla volta, per esempio un periodo più breve.";
    ///  * busy: "ERRORE: il computer è troppo occupato: il documento non è stato impaginato entro
    ///    <n> secondi.\nRiprovare fra qualche minuto.";
    ///  * helper failed: "ERRORE: il documento non è stato impaginato perché il programma di
    ///    impaginazione <motivo>.\nRiprovare; se l'errore si ripete, rivolgersi all'assistenza.";
    ///  * file: "ERRORE: impossibile scrivere il file PDF <file>".
    QString Messaggio() const;
};

/// Lays the document out in the program's helper and writes it as the PDF file `file`
/// (KVTScriviPdf). The new file is written beside the old one and replaces it by one rename only
/// when it is whole (it starts with "%PDF-", ends with "%%EOF" and holds the pages the helper
/// reported); otherwise the old file is kept as it was and no part of the new one is left.
///
/// One helper serves every document of the program, one after another (a batch of PDFs, a
/// month's payslips, a yearly run), and each document is bounded on its own
/// (KVTLimitiImpaginazione). A helper that fails in any way (past a bound, crashed, a file not
/// whole, an answer it should not give, a flood of output) is ended with whatever it started,
/// and the next document gets a new one; so is a helper that holds too much memory after a large
/// document. A helper found ended when a document comes (killed, crashed while it waited) is
/// replaced and the document goes to the new one; a document whose helper dies under it (crashed,
/// killed, ended without an answer) is sent once more, to a new helper, within what is left of the
/// print's clock (none left: the first outcome stands). A helper that makes no progress for
/// MillisecondiFermo, or for the last quarter of the clock (stopped, hung), is ended and the
/// document refused as "non risponde"; one that worked and passed the clock, as a computer too
/// busy. The document goes to the helper through a pipe, never through a file.
SKVTImpaginazione KVTImpaginaPdf(const SKVTDocumentoStampa& documento, const QString& file);
/// Lays the document out in the helper, as KVTImpaginaPdf, for a printer or a print preview:
/// its pages come back recorded (Fogli), to be painted on the device without laying the
/// document out again (KVTDisegnaPagine).
SKVTImpaginazione KVTImpaginaPagine(const SKVTDocumentoStampa& documento);
/// Ends the helper (and whatever it started). The program's end does it too.
void KVTChiudiImpaginatore();
/// Starts the helper when none runs, without waiting for it: it gets ready (and lays a small page
/// out once) while the program goes on, so that the first document costs what the next ones do.
/// The program calls it once it is up, and the print window when it opens. A helper started and
/// never used waits for its input, using no processor time.
void KVTPreparaImpaginatore();

/// The helper's main. As it starts it lays a small page out into memory, so that what Qt loads at
/// the first layout is loaded before the first request comes. It then reads requests from its
/// standard input, one after another, until the input ends, and answers each on its standard
/// output (anything a library prints there goes to the error output instead):
///   "PDF <bytes> <file, percent-encoded>\n" and the document: writes the PDF file, answers
///       "PAGINE <n>\n";
///   "PAGINE <bytes>\n" and the document: answers "PAGINE <n> <bytes> <dpi>\n" and the recorded
///       pages;
/// or "NON STAMPATO <why>\n" for a document too long, "ERRORE <why>\n" otherwise. Its argument,
/// when given, is the program's screen resolution, which the pages are recorded for. Out of
/// memory it answers "ERRORE memoria esaurita" and ends with exit code 3.
int KVTMainImpaginatore(int argc, char** argv);
