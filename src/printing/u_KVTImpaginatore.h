#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QPagedPaintDevice;

/// The page of a printed document, from the directives in the head of its template:
/// <meta name="pagina" content="A4 orizzontale"> (A3, A4 or A5, "verticale" or "orizzontale"),
/// <meta name="margini" content="15"> (millimetres: one value for all four sides, or top,
/// right, bottom and left) and <meta name="numeri-pagina" content="si"> ("si" or "no").
struct SKVTImpostazioniPagina
{
    QPageSize::PageSizeId Formato = QPageSize::A4;
    QPageLayout::Orientation Orientamento = QPageLayout::Portrait;
    QMarginsF Margini = QMarginsF(15, 15, 15, 15); ///< millimetres
    bool NumeriPagina = true;

    QPageLayout Layout() const;
    bool operator==(const SKVTImpostazioniPagina&) const = default;
};

/// A filled document ready to be laid out: its HTML, its page, the title of its print job or
/// PDF file, the office logo that the HTML may show as <img src="kvt:logo">, and the line that
/// heads every page after the first of a document longer than one page (KVTLeggiTestata).
struct SKVTDocumentoStampa
{
    QString Html;
    /// The template's file name ("rep_cedolino.html"), for the messages of a layout stopped.
    QString Modello;
    SKVTImpostazioniPagina Pagina;
    QString Titolo;
    QImage Logo;
    QString Testata;
};

/// Reads the page directives of a template text. Throws EKVTModello, with the line and column
/// of the directive, for a value it does not know.
SKVTImpostazioniPagina KVTLeggiImpostazioniPagina(const QString& testo, const QString& file);

/// The heading line of the pages after the first, from the directive in the head of a filled
/// document: <meta name="testata" content="Prospetto paga Marzo 2026 – …"> (its values filled
/// by the template like any attribute); plain text, empty without the directive.
QString KVTLeggiTestata(const QString& html);

/// The pages of a document laid out: its page, and each page's painting as recorded at
/// KVT_RISOLUZIONE_PAGINE dots per inch on the page's printable area (the data of a QPicture,
/// compressed by qCompress). They hold the document's words: kept in memory, handed on through
/// pipes only.
struct SKVTPagineStampa
{
    QPageLayout Layout;
    QList<QByteArray> Pagine;
};
/// The resolution at which pages are laid out and recorded, that of the PDF files.
constexpr int KVT_RISOLUZIONE_PAGINE = 1200;

/// Lays a document out on a paged device (PDF writer, printer, print preview) and paints it
/// page by page, with "Pagina n di m" at the foot of each page when the document asks for
/// page numbers and, for a document with a heading line longer than one page, that line at the
/// top of every page after the first (so a page that goes astray still says whose it is; a line
/// too long for the width takes two lines). A page never holds the signatures alone: the
/// paragraph that opens them ("inizio-firme" of the style) keeps them, with the last table of
/// figures before them, on one page. The text is set in DejaVu Sans without glyph shaping, so PDF text holds no
/// ligatures and stays searchable. The document may show no resource but the office logo:
/// files and addresses named in the HTML are not read.
class TKVTImpaginatore
{
  public:
    explicit TKVTImpaginatore(const SKVTDocumentoStampa& documento);

    /// Sets the document's page on the device and paints every page `copie` times (for devices
    /// that do not make copies themselves). Returns the number of pages of one copy; 0 when the
    /// device could not be painted on, or when the laid-out document passes the most pages a
    /// document may have (TKVTModello::PagineMassime): then nothing is painted and Errore() says
    /// so.
    int Disegna(QPagedPaintDevice* dispositivo, int copie = 1);
    /// Lays the document out once and records its pages, to be painted later on any device
    /// (KVTDisegnaPagine) without laying it out again; no pages when it is too long (Errore()).
    SKVTPagineStampa Registra();
    /// Why the last Disegna painted nothing, in Italian ("documento troppo lungo: oltre 2000
    /// pagine"); empty when it painted, or when the device failed.
    const QString& Errore() const { return m_errore; }

  private:
    const SKVTDocumentoStampa& m_documento;
    QString m_errore;
};

/// Writes the document as a PDF file (A4 vector pages, fonts embedded) with the title and
/// subject `titolo` and the author "Mirtane e GRUV 4 PRO", readable by its owner only. False
/// when the file cannot be written.
bool KVTScriviPdf(const SKVTDocumentoStampa& documento, const QString& file, const QString& titolo);
/// The same, returning the pages written (0 when none); when the document is too long to lay out
/// (TKVTImpaginatore::Errore) no file is left and `errore` says why.
int KVTScriviPdf(const SKVTDocumentoStampa& documento, const QString& file, const QString& titolo, QString* errore);

/// Paints pages laid out once (TKVTImpaginatore::Registra) on a paged device, a printer or a
/// print preview, at its own resolution: the document's page set on it, every page `copie` times
/// (for devices that do not make copies themselves). Returns the pages of one copy painted; 0
/// when the device could not be painted on.
int KVTDisegnaPagine(const SKVTPagineStampa& pagine, QPagedPaintDevice* dispositivo, int copie = 1);

/// The font every document starts from: DejaVu Sans, 9 points, no glyph shaping.
QFont KVTCaratterePredefinitoStampa();
