#pragma once

#include "u_KVTDatiReport.h"
#include "u_KVTImpaginazioneSeparata.h"
#include "u_KVTIstruzioneSQL.h"
#include "u_KVTRichiestaStampa.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TKVTModello;

/// How the runner decides that a document has nothing to print (result 1) before it looks
/// for the template.
enum class TKVTVerificaStampa
{
    /// The first dataset has no row.
    PrimoDataset,
    /// None of the document's datasets (the print data aside) has a row: a report of two
    /// independent lists prints as long as one of them has something.
    TuttiIDataset,
    /// The thirteenth month, whose first three datasets are read by position: the first has no
    /// row → 1; the flag Contratti_TredDicAuto of the third is true → 3 (paid in the December
    /// payslip); what is left to pay as the document prints it (KVTProspettoTredicesima of the
    /// first two) not above 0 → 1; a first dataset without rates compares
    /// Totale_Tredicesima_Forzata of the first and of the second, to the cent. A dataset without
    /// rows reads 0.
    Tredicesima,
    /// The TFR advance: the first dataset (the contract) has no row → 1; the latest payout of
    /// the year ("Ultimo_TFR", its Mese) falls in the month of the contract's dismissal
    /// (Contratti_DataLic, in the request's AnnoCud) → 4: that payout is the final settlement,
    /// whose paper is the payslip of that month.
    AnticipoTfr,
    /// The employer's tax statement of the request's AnnoCud: no quarter of "Contributi_Datore"
    /// or "Cassa_Malattia" falls due in that year (KVTTrimestriVersatiNellAnno) → 1.
    ContributiVersati,
};

/// The preparer of a document: computes from the datasets read the one-row dataset "Calcoli"
/// (totals, counts, flags, final texts) and any derived column, so templates hold no logic.
using TKVTPreparatore = std::function<void(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta)>;

/// One dataset of a request: the name templates use and its fixed, bound statement.
struct SKVTDatasetRichiesto
{
    QString Nome;
    SKVTIstruzioneSQL Istruzione;
};

/// What the runner carries out: the caller's order, the document's template file, its
/// datasets in order (the print data "Dati_Stampa" last), the dataset whose first row is the
/// contract the shared parts print ("Rapporto"; empty for documents without a contract), the
/// emptiness rule and the preparer. Built by TKVTStampe from the documents' table.
struct SKVTRichiestaReport
{
    SKVTRichiestaStampa Richiesta;
    QString Modello;
    QList<SKVTDatasetRichiesto> Dataset;
    QString DatasetRapporto;
    TKVTVerificaStampa Verifica = TKVTVerificaStampa::PrimoDataset;
    TKVTPreparatore Preparatore;
};

/// What the template designer opens on: the template file and the datasets the template sees.
struct SKVTContestoDesigner
{
    QString Modello;
    TKVTInsiemeDati Dati;
    QImage Logo;
    QString Titolo;
};

/// How a print preview ended.
enum class TKVTEsitoAnteprima
{
    /// No preview could be shown.
    NonMostrata,
    /// Closed (Esc, its close button) without its print command: nothing printed.
    ChiusaSenzaStampa,
    /// Its print command printed the document.
    Stampata,
};

/// The printers, the print preview and the designer window, which belong to the windows
/// layer: the program installs the one built on Qt's print support; without it there is no
/// printer and no preview.
class IKVTStampante
{
  public:
    virtual ~IKVTStampante() = default;

    /// The names of the installed printers; empty when there is none.
    virtual QStringList Stampanti() = 0;
    /// The system's default printer; empty when there is none.
    virtual QString StampantePredefinita() = 0;
    /// The printer dialog, showing `nome` and `copie` first; after OK they hold the choice and
    /// the result is true; Annulla gives false.
    virtual bool ScegliStampante(QString& nome, int& copie) = 0;
    /// Prints the pages of the document, laid out once by the helper (KVTImpaginaPagine), on the
    /// printer; false when the printer refused it.
    virtual bool Stampa(const SKVTDocumentoStampa& documento, const SKVTPagineStampa& pagine, const QString& nome,
                        int copie) = 0;
    /// The modal print preview of the pages; its print command asks for the printer, starting
    /// from `nome` and `copie`. Whether it printed, was closed without printing, or could not be
    /// shown.
    virtual TKVTEsitoAnteprima Anteprima(const SKVTDocumentoStampa& documento, const SKVTPagineStampa& pagine,
                                         const QString& nome, int copie) = 0;
    /// The modal template designer. False when it cannot be shown.
    virtual bool Designer(const SKVTContestoDesigner& contesto) = 0;
};

/// A name as a file or folder name only: blanks around it dropped, path separators and the
/// characters no file system takes made "_"; "documento" for an empty name, "." or "..".
QString KVTNomeFileSicuro(const QString& nome);

/// The installed printers; without one, a stand-in with no printer that cannot preview.
IKVTStampante& KVTStampante();
/// Installs the printers (not owned); null goes back to the stand-in.
void KVTImpostaStampante(IKVTStampante* stampante);

/// The report runner: carries out one print request. It reads the request's datasets on a
/// database object of its own, applies the emptiness rule, adds the datasets every template
/// sees — "Azienda" (the office's newest row; its Logo is shown as <img src="kvt:logo"> when it
/// names a readable image, else blanked), "Rapporto" and the preparer's "Calcoli", with
/// Calcoli.Stampato the moment of printing for the foot of the page and Calcoli.LuogoFirma the
/// place beside the date (the town of the contract's employer, else of the office) — fills the
/// template and previews, prints, writes the PDF or opens the designer as the mode says.
/// Results: 0 done (also for an unknown mode, which does nothing), 1 nothing to print, 2 the
/// printer dialog was cancelled, 3 thirteenth month paid in December, 4 the TFR asked for is the
/// final settlement, 5 the preview was closed without printing, -1 error (missing template,
/// template error, no printer, PDF not written), each error told to the user.
/// Errors of the database are not caught: they reach the caller's event handler. The printer
/// chosen in the printer dialog and its copies are remembered in the settings file, section
/// [STAMPE], keys Printer and Copies.
class TKVTReporter
{
  public:
    /// Reads the datasets and runs Esegui. The first row of the contract dataset
    /// (DatasetRapporto) is given the pay of the minimum wage in force on the day the document
    /// speaks of: a payslip its month, the thirteenth month its newest month, a hiring letter
    /// the hiring day (the revision's first day when later), any other document the day it is
    /// asked for (DataValidita).
    int Stampa(const SKVTRichiestaReport& richiesta);
    /// Everything after the reading, on datasets already read (in the request's order). The
    /// contracts of the datasets are read with their term only when fixed-term: an open-ended
    /// contract's Contratti_DataFineContratto is NULL, whatever an earlier release stored
    /// (KVTTermineContratto), so no paper prints a term for it.
    int Esegui(const SKVTRichiestaReport& richiesta, TKVTInsiemeDati dati);

    /// Fills a compiled template with the datasets into a document with the page of the
    /// template's head. Throws EKVTModello.
    static SKVTDocumentoStampa ComponiDocumento(const TKVTModello& modello, const TKVTInsiemeDati& dati,
                                                const QString& titolo, const QImage& logo);

    /// Previews or prints a document in a print mode (print_preview, fast_print, print_dialog,
    /// print_no_dialog) on the installed printers: the printer stored in the settings file, or
    /// the default one when none is stored or it is no longer installed; print_dialog asks and
    /// remembers the choice, print_no_dialog asks only when nothing is stored. The document is
    /// laid out once, by the helper (KVTImpaginaPagine), unless its pages are given. Results 0
    /// (printed; the preview printed from its print command), 2 (dialog cancelled), 5 (the preview
    /// closed without printing) or -1 (no printer installed, not laid out, printing failed, no
    /// preview shown), errors told to the user; 0 for any other mode, which does nothing.
    static int StampaDocumento(const SKVTDocumentoStampa& documento, const QString& modo, QString* errore = nullptr,
                               const SKVTPagineStampa* pagine = nullptr);

    /// The printer and copies stored in the settings file: true when a printer setting is
    /// stored (an empty name means the default printer); copies 1 when missing.
    static bool CaricaStampante(QString& nome, int& copie);
    /// Stores them; false when the settings file does not exist.
    static bool SalvaStampante(const QString& nome, int copie);

    /// Of the last request: the datasets the template saw, the document, the PDF written, the
    /// error told to the user and the warnings (an outdated installation copy).
    const TKVTInsiemeDati& Dati() const { return m_dati; }
    const SKVTDocumentoStampa& Documento() const { return m_documento; }
    const QString& FilePdf() const { return m_filePdf; }
    const QString& UltimoErrore() const { return m_errore; }
    const QStringList& Avvisi() const { return m_avvisi; }
    /// Why the last request printed nothing, when the refusal has more to tell than its result
    /// code (the thirteenth month already paid: "TREDICESIMA GIÀ INCLUSA nel cedolino di Marzo
    /// 2026, mese della cessazione"); empty otherwise.
    const QString& Motivo() const { return m_motivo; }

  private:
    int Errore(const QString& testo);
    /// A document the helper did not lay out: told as the outcome says, logged with the template
    /// it was filled from.
    int ErroreImpaginazione(const SKVTDocumentoStampa& documento, const SKVTImpaginazione& esito);
    int Uscita(const SKVTRichiestaReport& richiesta);

    TKVTInsiemeDati m_dati;
    SKVTDocumentoStampa m_documento;
    QString m_filePdf;
    QString m_errore;
    QStringList m_avvisi;
    QString m_motivo;
};
