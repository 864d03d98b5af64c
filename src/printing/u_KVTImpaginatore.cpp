#include "u_KVTImpaginatore.h"

#include "u_KVTFormati.h"
#include "u_KVTGlobali.h"
#include "u_KVTModello.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPicture>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace
{
const QString kAutore = QStringLiteral("Mirtane e GRUV 4 PRO");
/// The state the style gives the paragraph that opens the signatures ("inizio-firme").
constexpr int kInizioFirme = 1;
/// The state the style gives a paragraph of the first table of the figures the signatures are
/// for ("inizio-cifre": a payslip's totals, the amount a statement pays).
constexpr int kInizioCifre = 2;

bool NomeLogo(const QString& nome)
{
    return nome.compare(QLatin1String("kvt:logo"), Qt::CaseInsensitive) == 0;
}

/// The document of one print: it shows the office logo and refuses every other resource, so a
/// template can never make the program read a file or an address.
class TKVTTestoStampa : public QTextDocument
{
  public:
    explicit TKVTTestoStampa(const QImage& logo) : m_logo(logo) {}

    /// Background images of paragraphs, cells and tables are looked up by name; a name other
    /// than the logo's gets an empty picture, so nothing is read from its file.
    void RifiutaSfondi()
    {
        static const QImage vuota = []
        {
            QImage i(1, 1, QImage::Format_ARGB32);
            i.fill(Qt::transparent);
            return i;
        }();
        for (const QTextFormat& f : allFormats())
        {
            const QString nome = f.stringProperty(QTextFormat::BackgroundImageUrl);
            if (nome.isEmpty())
                continue;
            const QUrl url(nome.startsWith(QLatin1String(":/")) ? QStringLiteral("qrc") + nome : nome);
            addResource(QTextDocument::ImageResource, url, NomeLogo(nome) && !m_logo.isNull() ? m_logo : vuota);
        }
    }

    /// Sets justified paragraphs flush left. A justified paragraph that a page break cuts in two
    /// is drawn whole on both pages (the clip only hides the other page's lines), so its lines
    /// would sit twice, unseen, in the text of the PDF: found twice by a search, copied twice.
    void GiustificatiASinistra()
    {
        for (QTextBlock b = begin(); b.isValid(); b = b.next())
        {
            if (!(b.blockFormat().alignment() & Qt::AlignJustify))
                continue;
            QTextBlockFormat f;
            f.setAlignment((b.blockFormat().alignment() & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft);
            QTextCursor(b).mergeBlockFormat(f);
        }
    }

    /// Gives a title (h1 to h6) the size its style sets in points: Qt keeps the title's own
    /// relative size beside it, and that one would win.
    void DimensioniDeiTitoli()
    {
        const auto dichiarata = [](const QTextCharFormat& f)
        { return f.hasProperty(QTextFormat::FontPointSize) && f.hasProperty(QTextFormat::FontSizeAdjustment); };
        struct Pezzo
        {
            int Da;
            int A;
            QTextCharFormat Formato;
        };
        std::vector<Pezzo> pezzi;
        for (QTextBlock b = begin(); b.isValid(); b = b.next())
        {
            if (b.blockFormat().headingLevel() <= 0)
                continue;
            QTextCharFormat formato = b.charFormat();
            if (dichiarata(formato))
            {
                formato.clearProperty(QTextFormat::FontSizeAdjustment);
                QTextCursor(b).setBlockCharFormat(formato);
            }
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
            {
                QTextCharFormat f = it.fragment().charFormat();
                if (!dichiarata(f))
                    continue;
                f.clearProperty(QTextFormat::FontSizeAdjustment);
                pezzi.push_back({it.fragment().position(), it.fragment().position() + it.fragment().length(), f});
            }
        }
        QTextCursor c(this);
        for (const Pezzo& p : pezzi)
        {
            c.setPosition(p.Da);
            c.setPosition(p.A, QTextCursor::KeepAnchor);
            c.setCharFormat(p.Formato);
        }
    }

    /// Moves to the next page every paragraph of the page body that a page break would cut in
    /// two (one shorter than a page). Qt draws such a paragraph whole on both pages and only the
    /// painter's clip hides the other page's lines, so they would sit twice, unseen, in the text
    /// of the PDF: found twice by a search, copied twice. Paragraphs inside tables are drawn line
    /// by line and need nothing. A title (h1 to h6) that would end a page while what it heads
    /// starts the next moves with it. Call it once the page size is set.
    void ParagrafiInteri()
    {
        const qreal altezza = pageSize().height();
        if (altezza <= 0)
            return;
        QTextFrame* radice = rootFrame();
        const auto pagina = [altezza](qreal y) { return static_cast<int>(y / altezza); };
        const auto interruzione = [](const QTextBlock& b, QTextFormat::PageBreakFlags regola)
        {
            QTextBlockFormat f;
            f.setPageBreakPolicy(regola);
            QTextCursor(b).mergeBlockFormat(f);
        };
        // A paragraph moved shifts everything after it. Qt lays out again only the text a change
        // names and moves the rest, which can leave it on the wrong page: so the text is laid out
        // again a stretch at a time (about two pages), from the moved paragraph on, and read only
        // where laid out since (`giusto`). Each stretch costs Qt a pass over every paragraph after
        // it; laying the whole text out again for each paragraph moved cost the length of the
        // document for every page of it (a document of 400 pages of short paragraphs took 20 s).
        const int tratto = std::max(1000, 2 * characterCount() / std::max(1, pageCount()));
        int giusto = characterCount();
        const auto rifai = [&](int da, int fino)
        {
            const int quanti = std::min(std::max(tratto, fino - da), characterCount() - da);
            markContentsDirty(da, quanti);
            giusto = da + quanti;
        };
        const auto fine = [](const QTextBlock& b) { return b.position() + b.length(); };
        QTextBlock da = begin();
        for (int giro = 0; giro < 10000 && da.isValid(); ++giro)
        {
            QTextBlock tagliato;
            bool titolo = false;
            for (QTextBlock b = da; b.isValid() && !tagliato.isValid(); b = b.next())
            {
                if (frameAt(b.position()) != radice)
                    continue;
                const QTextBlock dopo = b.next();
                if (fine(dopo.isValid() ? dopo : b) > giusto)
                    rifai(std::min(b.position(), giusto), fine(dopo.isValid() ? dopo : b));
                // The rectangle first: it lays the block out.
                const QRectF r = documentLayout()->blockBoundingRect(b);
                if (b.layout()->lineCount() > 1 && r.height() < altezza && pagina(r.top()) != pagina(r.bottom() - 1))
                    tagliato = b;
                else if (b.blockFormat().headingLevel() > 0 &&
                         b.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_AlwaysBefore && dopo.isValid() &&
                         pagina(r.top()) != pagina(documentLayout()->blockBoundingRect(dopo).top()))
                {
                    tagliato = b;
                    titolo = true;
                }
            }
            if (!tagliato.isValid())
                return;
            // One pass of the layout for the break and the stretch after it.
            QTextCursor modifica(tagliato);
            modifica.beginEditBlock();
            interruzione(tagliato, QTextFormat::PageBreak_AlwaysBefore);
            // The paragraph a title heads follows it: a break of its own, set above, would
            // leave the title alone on its page.
            if (titolo && m_spostati.contains(tagliato.next().blockNumber()))
                interruzione(tagliato.next(), QTextFormat::PageBreak_Auto);
            m_spostati.insert(tagliato.blockNumber());
            rifai(tagliato.position(), fine(tagliato.next().isValid() ? tagliato.next() : tagliato));
            modifica.endEditBlock();
            da = tagliato.previous().isValid() ? tagliato.previous() : tagliato.next();
        }
    }

    /// An item of the top frame of the text: a paragraph, or a table (its frame).
    struct Voce
    {
        QTextBlock Blocco;
        QTextFrame* Cornice = nullptr;
    };

    /// Sets the page break rule of a paragraph or a table.
    static void Interruzione(const Voce& v, QTextFormat::PageBreakFlags regola)
    {
        if (v.Cornice)
        {
            QTextFrameFormat f = v.Cornice->frameFormat();
            f.setPageBreakPolicy(regola);
            v.Cornice->setFrameFormat(f);
        }
        else
        {
            QTextBlockFormat f;
            f.setPageBreakPolicy(regola);
            QTextCursor(v.Blocco).mergeBlockFormat(f);
        }
    }

    /// The last item of the signatures opened at `inizio`: their table and the plain lines after
    /// it, up to a title, a forced page break or another table.
    static size_t FineFirme(const std::vector<Voce>& voci, size_t inizio)
    {
        size_t fine = inizio;
        bool tabella = false;
        for (size_t k = inizio + 1; k < voci.size(); ++k)
        {
            if (voci[k].Cornice)
            {
                if (tabella)
                    break;
                tabella = true;
            }
            else if (voci[k].Blocco.blockFormat().headingLevel() > 0 ||
                     voci[k].Blocco.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                break;
            fine = k;
        }
        return fine;
    }

    /// The figures the paper marks as those signed for (the nearest table up to `prima` holding a
    /// paragraph with -qt-user-state 2), wherever they start; none when no table is marked.
    std::optional<size_t> CifreFirmate(const std::vector<Voce>& voci, size_t prima) const
    {
        for (size_t k = prima + 1; k-- > 0;)
        {
            if (!voci[k].Cornice)
                continue;
            const QTextFrame* cornice = voci[k].Cornice;
            for (QTextBlock b = findBlock(cornice->firstPosition());
                 b.isValid() && b.position() < cornice->lastPosition(); b = b.next())
            {
                if (b.userState() == kInizioCifre)
                    return k;
            }
        }
        return std::nullopt;
    }

    /// Keeps the signatures with what they sign: the paragraph that opens them (place and date,
    /// marked by the style with -qt-user-state 1, class "inizio-firme"), the table of signatures
    /// after it and the plain lines that follow (the foot) never stand alone on a page. When the
    /// paper marks the figures the signatures are for (a paragraph of their first table with
    /// -qt-user-state 2, class "inizio-cifre": a payslip's totals with the net pay), that table
    /// and what lies between go to the signatures' page whenever they start on an earlier one, as
    /// long as it all fits on one page. Otherwise, when the signatures would stand alone, the last
    /// table before them (the last lines of figures) moves to their page with what lies between,
    /// as long as it all fits on one page; else the paragraph before them does. Call it once the
    /// page size is set, after ParagrafiInteri.
    void FirmeConLeCifre()
    {
        const qreal altezza = pageSize().height();
        if (altezza <= 0)
            return;
        const auto pagina = [altezza](qreal y) { return static_cast<int>(y / altezza); };
        for (int giro = 0; giro < 100; ++giro)
        {
            std::vector<Voce> voci;
            for (QTextFrame::iterator it = rootFrame()->begin(); !it.atEnd(); ++it)
                voci.push_back({it.currentBlock(), it.currentFrame()});
            const auto rettangolo = [&](const Voce& v)
            {
                return v.Cornice ? documentLayout()->frameBoundingRect(v.Cornice)
                                 : documentLayout()->blockBoundingRect(v.Blocco);
            };
            const auto vuoto = [](const Voce& v) { return !v.Cornice && v.Blocco.text().trimmed().isEmpty(); };
            bool spostato = false;
            for (size_t i = 1; i < voci.size() && !spostato; ++i)
            {
                if (voci[i].Cornice || voci[i].Blocco.userState() != kInizioFirme)
                    continue;
                const size_t fine = FineFirme(voci, i);
                size_t prima = i - 1;
                while (prima > 0 && vuoto(voci[prima]))
                    --prima;
                const qreal fineFirme = rettangolo(voci[fine]).bottom();
                const int paginaFirme = pagina(fineFirme - 1);
                // The last lines of figures: the nearest table before them, a few items back. It
                // goes whole to the signatures' page when it starts on an earlier one (alone or cut
                // in two, with the notes between) and all of it fits on a page.
                std::optional<size_t> cifre;
                for (size_t k = prima + 1; k-- > 0 && i - k <= 8;)
                {
                    if (voci[k].Cornice)
                    {
                        cifre = k;
                        break;
                    }
                }
                const auto sposta = [&](size_t k)
                {
                    // A title heading what moves goes with it.
                    if (k > 0 && !voci[k - 1].Cornice && voci[k - 1].Blocco.blockFormat().headingLevel() > 0)
                        --k;
                    Interruzione(voci[k], QTextFormat::PageBreak_AlwaysBefore);
                    // What follows it up to the signatures now shares its page: a break that sent
                    // a paragraph of it to the next page (ParagrafiInteri) would part them again.
                    for (size_t dopo = k + 1; dopo <= fine; ++dopo)
                        Interruzione(voci[dopo], QTextFormat::PageBreak_Auto);
                    spostato = true;
                };
                const auto daSpostare = [&](size_t k)
                {
                    const QRectF r = rettangolo(voci[k]);
                    if (pagina(r.top()) >= paginaFirme)
                        return false;
                    if (fineFirme - r.top() < altezza)
                        return true;
                    // A paragraph of it sent to the next page (ParagrafiInteri) can make it look
                    // taller than a page, and even leave a page empty (Qt turns the page from the
                    // end of the table before it, bottom margin included, which may already lie
                    // on the next page): moved whole, without breaks of its own, it may fit. It
                    // is tried, and the breaks put back when it does not.
                    const size_t da = k > 0 ? k - 1 : k;
                    std::vector<QTextFormat::PageBreakFlags> regole;
                    for (size_t j = da; j <= fine; ++j)
                        regole.push_back(voci[j].Cornice ? voci[j].Cornice->frameFormat().pageBreakPolicy()
                                                         : voci[j].Blocco.blockFormat().pageBreakPolicy());
                    sposta(k);
                    markContentsDirty(0, characterCount());
                    if (pagina(rettangolo(voci[k]).top()) == pagina(rettangolo(voci[fine]).bottom() - 1))
                        return true;
                    for (size_t j = da; j <= fine; ++j)
                        Interruzione(voci[j], regole[j - da]);
                    markContentsDirty(0, characterCount());
                    spostato = false;
                    return false;
                };
                const std::optional<size_t> firmate = CifreFirmate(voci, prima);
                if (firmate && daSpostare(*firmate))
                    sposta(*firmate);
                // Marked figures already on the signatures' page keep them company.
                else if (!firmate || pagina(rettangolo(voci[*firmate]).top()) != paginaFirme)
                {
                    if (cifre && daSpostare(*cifre))
                        sposta(*cifre);
                    // No table to bring: at least the paragraph before them.
                    else if (pagina(rettangolo(voci[prima]).bottom() - 1) != paginaFirme && daSpostare(prima))
                        sposta(prima);
                }
            }
            if (!spostato)
                return;
            markContentsDirty(0, characterCount());
        }
    }

    /// Whether the layout went past the largest coordinate Qt holds (about 33,550,000 units of the
    /// device: 2,013,000 points at 1200 dpi, some 2,400 pages): past it positions turn round to
    /// negative values, and the pages would come out wrong or empty. A block above the top of the
    /// text, or a line above the line before it, tells it.
    bool Traboccato() const
    {
        if (documentLayout()->documentSize().height() < 0)
            return true;
        for (QTextBlock b = begin(); b.isValid(); b = b.next())
        {
            if (documentLayout()->blockBoundingRect(b).top() < 0)
                return true;
            const QTextLayout* righe = b.layout();
            for (int i = 1; i < righe->lineCount(); ++i)
            {
                if (righe->lineAt(i).y() < righe->lineAt(i - 1).y())
                    return true;
            }
        }
        return false;
    }

  protected:
    QVariant loadResource(int tipo, const QUrl& nome) override
    {
        if (tipo == QTextDocument::ImageResource && !m_logo.isNull() && NomeLogo(nome.toString()))
            return m_logo;
        return QVariant();
    }

  private:
    QImage m_logo;
    /// The blocks ParagrafiInteri sent to the next page.
    QSet<int> m_spostati;
};
} // namespace

/// Draws the pictures of a document in place of Qt's own handler, which would read any file the
/// HTML names: only the office logo ("kvt:logo") is drawn, at the size the HTML gives in pixels
/// of 96 dpi (one side keeps the proportions), made smaller to fit the page when it would not;
/// any other picture takes no room. (A picture taller than the pages' coordinates hold would
/// stop the layout of the table cell holding it: see TKVTModello::AltezzaMassima.)
class TKVTImmaginiStampa : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

  public:
    TKVTImmaginiStampa(const QImage& logo, QPaintDevice* dispositivo, const QSizeF& pagina)
        : m_logo(logo), m_scala(dispositivo ? dispositivo->logicalDpiY() / 96.0 : 1.0), m_pagina(pagina)
    {
    }

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& formato) override
    {
        const QTextImageFormat immagine = formato.toImageFormat();
        if (m_logo.isNull() || !NomeLogo(immagine.name()))
            return QSizeF(0, 0);
        qreal larghezza = immagine.width();
        qreal altezza = immagine.height();
        if (larghezza <= 0 && altezza <= 0)
        {
            larghezza = m_logo.width();
            altezza = m_logo.height();
        }
        else if (larghezza <= 0)
            larghezza = altezza * m_logo.width() / m_logo.height();
        else if (altezza <= 0)
            altezza = larghezza * m_logo.height() / m_logo.width();
        const QSizeF dimensione = QSizeF(larghezza, altezza) * m_scala;
        if (dimensione.width() <= m_pagina.width() && dimensione.height() <= m_pagina.height())
            return dimensione;
        return dimensione.scaled(m_pagina, Qt::KeepAspectRatio);
    }

    void drawObject(QPainter* painter, const QRectF& rettangolo, QTextDocument*, int,
                    const QTextFormat& formato) override
    {
        if (!m_logo.isNull() && NomeLogo(formato.toImageFormat().name()))
            painter->drawImage(rettangolo, m_logo);
    }

  private:
    QImage m_logo;
    qreal m_scala;
    QSizeF m_pagina; // the page's printable area, in units of the device
};

namespace
{
[[noreturn]] void ErroreDirettiva(const QString& file, const QString& testo, qsizetype offset, const QString& messaggio)
{
    SKVTErroreModello e;
    e.File = file;
    e.Riga = static_cast<int>(QStringView(testo).left(offset).count(u'\n')) + 1;
    e.Colonna = static_cast<int>(offset - (testo.lastIndexOf(u'\n', offset - 1) + 1)) + 1;
    e.Messaggio = messaggio;
    throw EKVTModello(e);
}

QByteArray MetadatiXmp(const QString& titolo)
{
    const QString t = KVTEscapeHtml(titolo);
    const QString a = KVTEscapeHtml(kAutore);
    const QString xmp =
        QStringLiteral(
            "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
            "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
            "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
            "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
            "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
            "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
            "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:description>\n"
            "<pdf:Producer>%2</pdf:Producer>\n"
            "<xmp:CreatorTool>%2</xmp:CreatorTool>\n"
            "<xmp:CreateDate>%3</xmp:CreateDate>\n"
            "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>")
            .arg(t, a, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    return xmp.toUtf8();
}
} // namespace

QPageLayout SKVTImpostazioniPagina::Layout() const
{
    return QPageLayout(QPageSize(Formato), Orientamento, Margini, QPageLayout::Millimeter);
}

SKVTImpostazioniPagina KVTLeggiImpostazioniPagina(const QString& testo, const QString& file)
{
    static const QRegularExpression meta(
        QStringLiteral(
            "<meta\\s+name\\s*=\\s*\"(pagina|margini|numeri-pagina)\"\\s+content\\s*=\\s*\"([^\"]*)\"[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    SKVTImpostazioniPagina pagina;
    auto it = meta.globalMatch(testo);
    while (it.hasNext())
    {
        const QRegularExpressionMatch m = it.next();
        const QString nome = m.captured(1).toLower();
        const QString valore = m.captured(2).trimmed();
        const qsizetype offset = m.capturedStart(0);
        const QStringList parti = valore.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (nome == QLatin1String("pagina"))
        {
            for (const QString& p : parti)
            {
                const QString v = p.toLower();
                if (v == QLatin1String("a4"))
                    pagina.Formato = QPageSize::A4;
                else if (v == QLatin1String("a3"))
                    pagina.Formato = QPageSize::A3;
                else if (v == QLatin1String("a5"))
                    pagina.Formato = QPageSize::A5;
                else if (v == QLatin1String("verticale"))
                    pagina.Orientamento = QPageLayout::Portrait;
                else if (v == QLatin1String("orizzontale"))
                    pagina.Orientamento = QPageLayout::Landscape;
                else
                    ErroreDirettiva(file, testo, offset,
                                    QStringLiteral("pagina \"%1\" sconosciuta: si scrive A3, A4 o A5, verticale o "
                                                   "orizzontale")
                                        .arg(p));
            }
        }
        else if (nome == QLatin1String("margini"))
        {
            QList<double> mm;
            for (const QString& p : parti)
            {
                bool ok = false;
                const double v = QString(p).replace(u',', u'.').toDouble(&ok);
                if (!ok || v < 0 || v > 60)
                    ErroreDirettiva(file, testo, offset,
                                    QStringLiteral("margine \"%1\" non valido: millimetri da 0 a 60").arg(p));
                mm.append(v);
            }
            if (mm.size() == 1)
                pagina.Margini = QMarginsF(mm[0], mm[0], mm[0], mm[0]);
            else if (mm.size() == 4)
                pagina.Margini = QMarginsF(mm[3], mm[0], mm[1], mm[2]);
            else
                ErroreDirettiva(file, testo, offset,
                                QStringLiteral("margini: un valore, o quattro (sopra, destra, sotto, sinistra)"));
        }
        else
        {
            const QString v = valore.toLower();
            if (v != QLatin1String("si") && v != QLatin1String("no"))
                ErroreDirettiva(file, testo, offset,
                                QStringLiteral("numeri-pagina \"%1\" non valido: si scrive si o no").arg(valore));
            pagina.NumeriPagina = v == QLatin1String("si");
        }
    }
    return pagina;
}

QFont KVTCaratterePredefinitoStampa()
{
    QFont carattere(QStringLiteral("DejaVu Sans"));
    carattere.setPointSizeF(9);
    // Shaping would write ligature code points ("ﬁ", "ﬃ") into the PDF text, which then cannot
    // be searched or copied.
    carattere.setStyleStrategy(QFont::PreferNoShaping);
    return carattere;
}

TKVTImpaginatore::TKVTImpaginatore(const SKVTDocumentoStampa& documento) : m_documento(documento) {}

QString KVTLeggiTestata(const QString& html)
{
    static const QRegularExpression meta(
        QStringLiteral("<meta\\s+name\\s*=\\s*\"testata\"\\s+content\\s*=\\s*\"([^\"]*)\"[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = meta.match(html);
    if (!m.hasMatch())
        return QString();
    // The values were escaped as HTML; the line is painted as plain text.
    QString testo = m.captured(1);
    testo.replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&nbsp;"), QLatin1String(" "))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return testo.simplified();
}

namespace
{
/// A document laid out on pages of a device: the text, the room of the heading line and of the
/// foot, the size of a page's body and the number of pages.
struct SKVTComposizione
{
    std::unique_ptr<TKVTImmaginiStampa> Immagini;
    std::unique_ptr<TKVTTestoStampa> Testo;
    QFont Carattere;
    qreal AltezzaRiga = 0;
    qreal Piede = 0;
    qreal Testata = 0;
    int RigheTestata = 1;
    QSizeF Corpo;
    int Pagine = 0;
};

/// Lays the document out for a device whose printable area is `area` (in its units); nothing
/// when it is longer than a document may be (`errore` says why).
std::optional<SKVTComposizione> Componi(const SKVTDocumentoStampa& documento, QPaintDevice* dispositivo,
                                        const QSizeF& area, QString& errore)
{
    SKVTComposizione c;
    c.Carattere = KVTCaratterePredefinitoStampa();
    c.Carattere.setPointSizeF(7.5);
    const QFontMetricsF metriche(c.Carattere, dispositivo);
    c.AltezzaRiga = metriche.height();
    c.Piede = documento.Pagina.NumeriPagina ? metriche.height() * 2 : 0;

    errore.clear();
    c.Immagini = std::make_unique<TKVTImmaginiStampa>(documento.Logo, dispositivo, area);
    // The document is longer than it may be: it is not painted.
    const auto troppoLungo = [&](const TKVTTestoStampa& testo)
    {
        if (!testo.Traboccato() && testo.pageCount() <= TKVTModello::PagineMassime)
            return false;
        errore = QStringLiteral("documento troppo lungo: oltre %1 pagine").arg(TKVTModello::PagineMassime);
        return true;
    };
    // The text laid out on pages of the body's height (the page less the foot and the heading);
    // none when it is too long.
    const auto componi = [&](qreal altezza) -> std::unique_ptr<TKVTTestoStampa>
    {
        auto testo = std::make_unique<TKVTTestoStampa>(documento.Logo);
        // The layout must measure on the device before the HTML is read, or point sizes resolve at
        // screen resolution and the text comes out tiny.
        testo->documentLayout()->setPaintDevice(dispositivo);
        testo->documentLayout()->registerHandler(QTextFormat::ImageObject, c.Immagini.get());
        testo->setDefaultFont(KVTCaratterePredefinitoStampa());
        testo->setDocumentMargin(0);
        // No layout before the page is known. Without a page, Qt lays the text out on one
        // endless page whose end is the largest coordinate it holds (8,388,607 units of the device:
        // 503,316 points at 1200 dpi); a line that passes it is sent to a next page that never
        // comes, and the layout never ends (one paragraph of 48,000 lines at 9 points, or of
        // 1,000 at 500 points). A null page lays nothing out.
        testo->setPageSize(QSizeF(0, 0));
        testo->setHtml(documento.Html);
        testo->RifiutaSfondi();
        testo->GiustificatiASinistra();
        testo->DimensioniDeiTitoli();
        testo->setPageSize(QSizeF(area.width(), altezza));
        if (troppoLungo(*testo))
            return nullptr;
        testo->ParagrafiInteri();
        testo->FirmeConLeCifre();
        if (troppoLungo(*testo))
            return nullptr;
        return testo;
    };
    c.Testo = componi(area.height() - c.Piede);
    if (!c.Testo)
        return std::nullopt;
    // A document that runs over one page and has a heading line: laid out again, every page
    // leaving room for the line at its top (one page stays as it was).
    if (!documento.Testata.isEmpty() && c.Testo->pageCount() > 1)
    {
        // A line too long for the width takes two lines rather than losing the worker's name.
        c.RigheTestata = metriche.horizontalAdvance(documento.Testata) > area.width() ? 2 : 1;
        c.Testata = metriche.height() * (c.RigheTestata + 1);
        c.Testo = componi(area.height() - c.Piede - c.Testata);
        if (!c.Testo)
            return std::nullopt;
    }
    c.Corpo = c.Testo->pageSize();
    c.Pagine = std::max(1, c.Testo->pageCount());
    return c;
}

/// Paints one page of a laid-out document, its origin at the top left of the printable area.
void DisegnaPagina(QPainter& painter, const SKVTDocumentoStampa& documento, const SKVTComposizione& c, int pagina)
{
    const QFontMetricsF metriche(c.Carattere, painter.device());
    if (c.Testata > 0 && pagina > 0)
    {
        painter.setFont(c.Carattere);
        painter.setPen(Qt::black);
        const QRectF riga(0, 0, c.Corpo.width(), c.AltezzaRiga * (c.RigheTestata + 0.4));
        if (c.RigheTestata > 1)
            painter.drawText(riga, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             metriche.elidedText(documento.Testata, Qt::ElideRight, riga.width() * 1.8));
        else
            painter.drawText(riga, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, documento.Testata);
        painter.setPen(QPen(QColor(0x7f, 0x8c, 0x9d), 0));
        painter.drawLine(QPointF(0, riga.bottom()), QPointF(c.Corpo.width(), riga.bottom()));
    }
    QAbstractTextDocumentLayout::PaintContext contesto;
    contesto.palette.setColor(QPalette::Text, Qt::black);
    painter.save();
    painter.translate(0, c.Testata - pagina * c.Corpo.height());
    contesto.clip = QRectF(0, pagina * c.Corpo.height(), c.Corpo.width(), c.Corpo.height());
    painter.setClipRect(contesto.clip);
    c.Testo->documentLayout()->draw(&painter, contesto);
    painter.restore();
    if (documento.Pagina.NumeriPagina)
    {
        painter.setFont(c.Carattere);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, c.Testata + c.Corpo.height(), c.Corpo.width(), c.Piede),
                         Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Pagina %1 di %2").arg(pagina + 1).arg(c.Pagine));
    }
}

/// One page recorded: a picture that measures as the printable area of the page at
/// KVT_RISOLUZIONE_PAGINE dots per inch, so that the text is laid out as on the PDF file.
class TKVTPaginaRegistrata : public QPicture
{
  public:
    explicit TKVTPaginaRegistrata(const QSize& area) : m_area(area) {}

  protected:
    int metric(PaintDeviceMetric misura) const override
    {
        switch (misura)
        {
        case PdmWidth:
            return m_area.width();
        case PdmHeight:
            return m_area.height();
        case PdmWidthMM:
            return qRound(m_area.width() * 25.4 / KVT_RISOLUZIONE_PAGINE);
        case PdmHeightMM:
            return qRound(m_area.height() * 25.4 / KVT_RISOLUZIONE_PAGINE);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return KVT_RISOLUZIONE_PAGINE;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPicture::metric(misura);
        }
    }

  private:
    QSize m_area;
};
} // namespace

int TKVTImpaginatore::Disegna(QPagedPaintDevice* dispositivo, int copie)
{
    dispositivo->setPageLayout(m_documento.Pagina.Layout());
    const QRectF area = dispositivo->pageLayout().paintRectPixels(dispositivo->logicalDpiX());
    const std::optional<SKVTComposizione> composizione = Componi(m_documento, dispositivo, area.size(), m_errore);
    if (!composizione)
        return 0;
    QPainter painter;
    if (!painter.begin(dispositivo))
        return 0;
    bool prima = true;
    for (int copia = 0; copia < std::max(1, copie); ++copia)
    {
        for (int pagina = 0; pagina < composizione->Pagine; ++pagina)
        {
            if (!prima)
                dispositivo->newPage();
            prima = false;
            DisegnaPagina(painter, m_documento, *composizione, pagina);
        }
    }
    painter.end();
    return composizione->Pagine;
}

SKVTPagineStampa TKVTImpaginatore::Registra()
{
    SKVTPagineStampa pagine;
    pagine.Layout = m_documento.Pagina.Layout();
    const QSize area = pagine.Layout.paintRectPixels(KVT_RISOLUZIONE_PAGINE).size();
    TKVTPaginaRegistrata misura(area);
    const std::optional<SKVTComposizione> composizione = Componi(m_documento, &misura, area, m_errore);
    if (!composizione)
        return pagine;
    for (int pagina = 0; pagina < composizione->Pagine; ++pagina)
    {
        TKVTPaginaRegistrata registrata(area);
        QPainter painter;
        if (!painter.begin(&registrata))
            return SKVTPagineStampa();
        DisegnaPagina(painter, m_documento, *composizione, pagina);
        painter.end();
        // A recorded page repeats its fonts and pens at every piece of text: it is kept compressed.
        pagine.Pagine.append(
            qCompress(reinterpret_cast<const uchar*>(registrata.data()), static_cast<qsizetype>(registrata.size()), 1));
    }
    return pagine;
}

int KVTDisegnaPagine(const SKVTPagineStampa& pagine, QPagedPaintDevice* dispositivo, int copie)
{
    dispositivo->setPageLayout(pagine.Layout);
    QPainter painter;
    if (pagine.Pagine.isEmpty() || !painter.begin(dispositivo))
        return 0;
    // A picture played on a device is scaled from the program's own screen resolution to the
    // device's; the pages were recorded at KVT_RISOLUZIONE_PAGINE, so they are brought from that
    // one instead.
    const QPicture schermo;
    const qreal scalaX = static_cast<qreal>(schermo.logicalDpiX()) / KVT_RISOLUZIONE_PAGINE;
    const qreal scalaY = static_cast<qreal>(schermo.logicalDpiY()) / KVT_RISOLUZIONE_PAGINE;
    bool prima = true;
    for (int copia = 0; copia < std::max(1, copie); ++copia)
    {
        for (const QByteArray& compressa : pagine.Pagine)
        {
            if (!prima)
                dispositivo->newPage();
            prima = false;
            const QByteArray dati = qUncompress(compressa);
            QPicture pagina;
            pagina.setData(dati.constData(), static_cast<uint>(dati.size()));
            painter.save();
            painter.scale(scalaX, scalaY);
            pagina.play(&painter);
            painter.restore();
        }
    }
    painter.end();
    return static_cast<int>(pagine.Pagine.size());
}

bool KVTScriviPdf(const SKVTDocumentoStampa& documento, const QString& file, const QString& titolo)
{
    return KVTScriviPdf(documento, file, titolo, nullptr) > 0;
}

int KVTScriviPdf(const SKVTDocumentoStampa& documento, const QString& file, const QString& titolo, QString* errore)
{
    // The documents hold names and pay: the file is readable by its owner only before a page
    // is written into it, also when it replaces an older one.
    QFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !uscita.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return 0;
    int pagine = 0;
    bool rifiutato = false;
    {
        QPdfWriter scrittore(&uscita);
        scrittore.setResolution(KVT_RISOLUZIONE_PAGINE);
        scrittore.setTitle(titolo);
        scrittore.setCreator(KVTNomeProgramma());
        scrittore.setDocumentXmpMetadata(MetadatiXmp(titolo));
        TKVTImpaginatore impaginatore(documento);
        pagine = impaginatore.Disegna(&scrittore);
        if (errore)
            *errore = impaginatore.Errore();
        rifiutato = !impaginatore.Errore().isEmpty();
    }
    if (rifiutato)
    {
        uscita.remove();
        return 0;
    }
    uscita.close();
    return uscita.error() == QFileDevice::NoError ? pagine : 0;
}

#include "u_KVTImpaginatore.moc"
