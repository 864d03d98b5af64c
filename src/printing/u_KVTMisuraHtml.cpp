#include "u_KVTMisuraHtml.h"

#include "u_KVTModello.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

namespace
{
/// Whether `nome` is one of `nomi`.
bool Tra(const QString& nome, std::initializer_list<std::string_view> nomi)
{
    return std::any_of(nomi.begin(), nomi.end(), [&nome](std::string_view n)
                       { return nome.size() == static_cast<qsizetype>(n.size()) && nome == QLatin1String(n.data(), n.size()); });
}

/// Elements that Qt's HTML reader closes as soon as they open.
bool Vuoto(const QString& nome)
{
    return Tra(nome, {"br", "hr", "img", "meta"});
}

/// How Qt's HTML reader shows an element: 'b' a block (a paragraph of its own), 't' a table or
/// a part of one, 'n' not at all (the head, style sheets, scripts), 'i' inside a line (the text
/// styles and every element it does not know).
char Modo(const QString& nome)
{
    if (Tra(nome, {"blockquote", "body", "caption", "center", "dd", "div", "dl", "dt", "h1", "h2", "h3", "h4", "h5",
                   "h6", "hr", "li", "ol", "p", "pre", "qt", "td", "th", "ul"}))
        return 'b';
    if (Tra(nome, {"table", "tbody", "tfoot", "thead", "tr"}))
        return 't';
    if (Tra(nome, {"head", "link", "meta", "script", "style", "title"}))
        return 'n';
    return 'i';
}

bool Titolo(const QString& nome)
{
    return nome.size() == 2 && nome.at(0) == u'h' && nome.at(1) >= u'1' && nome.at(1) <= u'6';
}

bool CellaDiTabella(const QString& nome)
{
    return Tra(nome, {"td", "th"});
}

/// White space, where a line may break: not the spaces that join words (no-break spaces).
bool Spazio(QChar c)
{
    if (c == QChar(0x00A0) || c == QChar(0x2007) || c == QChar(0x202F))
        return false;
    return c.isSpace() || c == QChar(0x200B);
}

/// Where Qt's HTML reader lets an element stand: a row in a table (or its head, body or foot), a
/// cell in a row, those parts and a caption in a table, an item of a definition list in the list.
bool Ammesso(const QString& nome, const QString& genitore)
{
    if (Tra(nome, {"dd", "dt"}))
        return genitore == QLatin1String("dl");
    if (nome == QLatin1String("tr"))
        return Tra(genitore, {"table", "thead", "tbody", "tfoot"});
    if (CellaDiTabella(nome))
        return genitore == QLatin1String("tr");
    if (Tra(nome, {"thead", "tbody", "tfoot", "caption"}))
        return genitore == QLatin1String("table");
    if (nome == QLatin1String("body"))
        return genitore != QLatin1String("head");
    return true;
}

/// The characters Qt's HTML reader names by a reference, as far as the measure tells them
/// apart: the spaces (other names are letters, a name it does not know is read as its letters).
QChar EntitaNominata(QStringView nome)
{
    static const std::map<QString, char16_t> kNomi = {
        {QStringLiteral("nbsp"), 0x00A0}, {QStringLiteral("ensp"), 0x2002}, {QStringLiteral("emsp"), 0x2003},
        {QStringLiteral("thinsp"), 0x2009}, {QStringLiteral("amp"), u'&'}, {QStringLiteral("lt"), u'<'},
        {QStringLiteral("gt"), u'>'}, {QStringLiteral("quot"), u'"'}, {QStringLiteral("apos"), u'\''},
        {QStringLiteral("AMP"), u'&'}, {QStringLiteral("LT"), u'<'}, {QStringLiteral("GT"), u'>'},
        {QStringLiteral("QUOT"), u'"'}, {QStringLiteral("euro"), 0x20AC}, {QStringLiteral("shy"), 0x00AD},
        {QStringLiteral("zwnj"), 0x200C}, {QStringLiteral("zwj"), 0x200D}};
    const auto it = kNomi.find(nome.toString());
    return it == kNomi.end() ? QChar() : QChar(it->second);
}

/// The size the layout gives the text in points when the HTML names it by a relative size
/// (headings, <big>, <font size>, "x-large"): at most 2.4 times the documents' 9 points.
constexpr double kCarattereRelativo = 9 * 2.4;
/// The height of a line as a multiple of its font: DejaVu Sans takes 1.17, the common fonts up
/// to about 1.4.
constexpr double kAltezzaRiga = 1.5;
/// The tallest picture: the page of A3 (a picture larger than the page is made smaller).
constexpr double kAltezzaImmagine = 1191;
/// Points in a pixel of the HTML (96 to the inch).
constexpr double kPuntiPixel = 0.75;

/// A length of CSS or of an attribute in points ("12px", "9pt", "1.5em", "12": pixels); -1
/// for what is not one (a percentage, a keyword). An em is a line of the largest relative size.
double Lunghezza(QStringView testo)
{
    testo = testo.trimmed();
    qsizetype fine = 0;
    const auto cifra = [&testo](qsizetype i) { return i < testo.size() && testo.at(i).isDigit(); };
    const auto segno = [&testo](qsizetype i) { return i < testo.size() && (testo.at(i) == u'+' || testo.at(i) == u'-'); };
    while (fine < testo.size())
    {
        const QChar c = testo.at(fine);
        if (c.isDigit() || c == u'.' || (fine == 0 && (c == u'+' || c == u'-')))
            ++fine;
        // An exponent ("1e6px"), not the unit "em" or "ex".
        else if ((c == u'e' || c == u'E') &&
                 (cifra(fine + 1) || (segno(fine + 1) && cifra(fine + 2))))
            fine += 2;
        else
            break;
    }
    bool numero = false;
    const double valore = testo.left(fine).toDouble(&numero);
    if (!numero || !(valore >= 0))
        return -1;
    const QString unita = testo.mid(fine).trimmed().toString().toLower();
    if (unita.isEmpty() || unita == QLatin1String("px"))
        return valore * kPuntiPixel;
    if (unita == QLatin1String("pt"))
        return valore;
    if (unita == QLatin1String("em") || unita == QLatin1String("ex") || unita == QLatin1String("rem"))
        return valore * kCarattereRelativo * kAltezzaRiga;
    if (unita == QLatin1String("pc"))
        return valore * 12;
    if (unita == QLatin1String("in"))
        return valore * 72;
    if (unita == QLatin1String("cm"))
        return valore * 72 / 2.54;
    if (unita == QLatin1String("mm"))
        return valore * 72 / 25.4;
    return -1;
}

/// The largest length among the words of a shorthand ("1px solid #7f8c9d", "2px 4px"); the
/// widths of borders by name count too.
double LunghezzaMassima(QStringView testo)
{
    double massima = -1;
    for (const QStringView parola : testo.split(u' ', Qt::SkipEmptyParts))
    {
        double l = Lunghezza(parola);
        if (parola.compare(u"thin", Qt::CaseInsensitive) == 0)
            l = 1 * kPuntiPixel;
        else if (parola.compare(u"medium", Qt::CaseInsensitive) == 0)
            l = 3 * kPuntiPixel;
        else if (parola.compare(u"thick", Qt::CaseInsensitive) == 0)
            l = 5 * kPuntiPixel;
        massima = std::max(massima, l);
    }
    return massima;
}

/// The value of an attribute as written; empty without it.
QString Attributo(const QList<QPair<QString, QString>>& attributi, const char* nome)
{
    for (const auto& [n, valore] : attributi)
    {
        if (n == QLatin1String(nome))
            return valore;
    }
    return QString();
}

/// The vertical margins the layout gives an element of its own (in pixels, above and below
/// together), when no rule sets them.
double MarginiPredefiniti(const QString& nome)
{
    if (Titolo(nome))
        return 30;
    return Tra(nome, {"p", "ul", "ol", "pre", "blockquote", "dl"}) ? 24 : 0;
}
} // namespace

void TKVTLettoreHtml::Avanza(QStringView testo)
{
    for (const QChar c : testo)
    {
        if (!Continua())
            return;
        Carattere(c);
        ++m_letti;
    }
}

void TKVTLettoreHtml::FineAttributo()
{
    if (m_conAttributo)
        m_attributi.append({m_attributo.toLower(), m_valore});
    m_attributo.clear();
    m_valore.clear();
    m_conAttributo = false;
}

void TKVTLettoreHtml::NuovoTag(bool chiusura)
{
    m_nome.clear();
    m_chiusura = chiusura;
    m_barra = false;
    m_attributi.clear();
    m_conAttributo = false;
}

void TKVTLettoreHtml::FineTag()
{
    FineAttributo();
    const QString nome = m_nome.toLower();
    Tag(nome, m_chiusura, m_barra, m_attributi);
    m_attributi.clear();
    if (!m_chiusura && (nome == QLatin1String("script") || nome == QLatin1String("style")))
    {
        m_grezzo = nome;
        m_stile.clear();
        m_stato = Stato::Grezzo;
    }
    else
        m_stato = Stato::Testo;
}

void TKVTLettoreHtml::Carattere(QChar c)
{
    switch (m_stato)
    {
    case Stato::Testo:
        if (c == u'<')
        {
            m_inizioTag = m_letti;
            m_stato = Stato::InizioTag;
        }
        else
            Testo(c);
        break;
    case Stato::InizioTag:
    case Stato::NomeTag:
    case Stato::Tag:
    case Stato::NomeAttributo:
        CarattereDelTag(c);
        break;
    case Stato::DopoUguale:
    case Stato::AttrDoppio:
    case Stato::AttrSingolo:
    case Stato::AttrNudo:
        CarattereDelValore(c);
        break;
    case Stato::Esclamativo:
    case Stato::Esclamativo2:
    case Stato::Commento:
        CarattereDellaDichiarazione(c);
        break;
    case Stato::Grezzo:
    case Stato::FineGrezzo:
        CarattereGrezzo(c);
        break;
    }
}

void TKVTLettoreHtml::CarattereDelTag(QChar c)
{
    switch (m_stato)
    {
    case Stato::InizioTag:
        NuovoTag(c == u'/');
        if (c.isLetter())
        {
            m_nome = c;
            m_stato = Stato::NomeTag;
        }
        else if (c == u'/')
            m_stato = Stato::NomeTag;
        else if (c == u'!')
            m_stato = Stato::Esclamativo;
        else if (c == u'<')
            m_inizioTag = m_letti;
        else
            m_stato = Stato::Testo;
        break;
    case Stato::NomeTag:
        if (c.isLetterOrNumber())
            m_nome += c;
        else if (c == u'>')
            FineTag();
        else
        {
            m_barra = c == u'/';
            m_stato = Stato::Tag;
        }
        break;
    case Stato::Tag:
        if (c == u'"')
            m_stato = Stato::AttrDoppio;
        else if (c == u'\'')
            m_stato = Stato::AttrSingolo;
        else if (c == u'=')
            m_stato = Stato::DopoUguale;
        else if (c == u'>')
            FineTag();
        else if (c == u'/')
            m_barra = true;
        else if (!c.isSpace())
        {
            FineAttributo();
            m_barra = false;
            m_conAttributo = true;
            m_attributo = c;
            m_stato = Stato::NomeAttributo;
        }
        break;
    case Stato::NomeAttributo:
        if (c == u'=')
            m_stato = Stato::DopoUguale;
        else if (c == u'>')
            FineTag();
        else if (c == u'"')
            m_stato = Stato::AttrDoppio;
        else if (c == u'\'')
            m_stato = Stato::AttrSingolo;
        else if (c.isSpace())
            m_stato = Stato::Tag;
        else if (c == u'/')
        {
            m_barra = true;
            m_stato = Stato::Tag;
        }
        else
            m_attributo += c;
        break;
    default:
        break;
    }
}

void TKVTLettoreHtml::CarattereDelValore(QChar c)
{
    switch (m_stato)
    {
    case Stato::DopoUguale:
        m_barra = false;
        if (c == u'"')
            m_stato = Stato::AttrDoppio;
        else if (c == u'\'')
            m_stato = Stato::AttrSingolo;
        else if (c == u'>')
            FineTag();
        else if (!c.isSpace())
        {
            m_valore = c;
            m_stato = Stato::AttrNudo;
        }
        break;
    case Stato::AttrDoppio:
        if (c == u'"')
            m_stato = Stato::Tag;
        else
            m_valore += c;
        break;
    case Stato::AttrSingolo:
        if (c == u'\'')
            m_stato = Stato::Tag;
        else
            m_valore += c;
        break;
    case Stato::AttrNudo:
        if (c.isSpace())
            m_stato = Stato::Tag;
        else if (c == u'>')
            FineTag();
        else
            m_valore += c;
        break;
    default:
        break;
    }
}

void TKVTLettoreHtml::CarattereDellaDichiarazione(QChar c)
{
    switch (m_stato)
    {
    case Stato::Esclamativo:
        m_stato = c == u'-' ? Stato::Esclamativo2 : (c == u'>' ? Stato::Testo : Stato::Tag);
        break;
    case Stato::Esclamativo2:
        m_trattini = 0;
        m_stato = c == u'-' ? Stato::Commento : (c == u'>' ? Stato::Testo : Stato::Tag);
        break;
    case Stato::Commento:
        if (c == u'>' && m_trattini >= 2)
            m_stato = Stato::Testo;
        m_trattini = c == u'-' ? m_trattini + 1 : 0;
        break;
    default:
        break;
    }
}

void TKVTLettoreHtml::CarattereGrezzo(QChar c)
{
    switch (m_stato)
    {
    case Stato::Grezzo:
        if (c == u'<')
        {
            m_inizioTag = m_letti;
            m_confronto = 0;
            m_stato = Stato::FineGrezzo;
        }
        else if (m_grezzo == QLatin1String("style"))
            m_stile += c;
        break;
    case Stato::FineGrezzo:
    {
        const QString atteso = u'/' + m_grezzo;
        if (c.toLower() == atteso.at(m_confronto))
        {
            if (++m_confronto == atteso.size())
            {
                if (m_grezzo == QLatin1String("style"))
                    FoglioDiStile(m_stile);
                m_stile.clear();
                NuovoTag(true);
                m_nome = m_grezzo;
                m_stato = Stato::NomeTag;
            }
        }
        else
        {
            // Not the end tag: what was taken for it is text of the element.
            if (m_grezzo == QLatin1String("style"))
                m_stile += u'<' + atteso.left(m_confronto) + (c == u'<' ? QString() : QString(c));
            m_confronto = 0;
            if (c == u'<')
                m_inizioTag = m_letti;
            else
                m_stato = Stato::Grezzo;
        }
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------

void TKVTMisuraHtml::Limite(const QString& messaggio, qint64 posizione)
{
    if (!m_errore.isEmpty())
        return;
    m_errore = messaggio;
    m_posizioneErrore = posizione;
    m_rilevato = std::max<qint64>(0, m_pos - 1);
}

// The reading follows Qt's HTML reader step by step (QTextHtmlParser): what it takes for a tag,
// a reference or text, this takes so too.

void TKVTMisuraHtml::Misura(QStringView html)
{
    m_t = html;
    m_pos = 0;
    Leggi();
}

void TKVTMisuraHtml::Leggi()
{
    while (m_pos < m_t.size() && m_errore.isEmpty())
    {
        const QChar c = m_t.at(m_pos++);
        if (c == u'<')
        {
            m_inizioTag = m_pos - 1;
            LeggiTag();
        }
        else if (c == u'&')
        {
            for (const QChar d : LeggiEntita())
            {
                if (!m_errore.isEmpty())
                    break;
                Testo(d);
            }
        }
        else
            Testo(c);
    }
}

void TKVTMisuraHtml::SaltaSpazi()
{
    while (m_pos < m_t.size() && m_t.at(m_pos).isSpace() && m_t.at(m_pos) != QChar::ParagraphSeparator)
        ++m_pos;
}

void TKVTMisuraHtml::LeggiTag()
{
    SaltaSpazi();
    if (Prefisso(u'!'))
    {
        LeggiEsclamativo();
        // The blanks after a comment or a declaration are dropped, but where blanks are kept.
        if (!RigheInUso().Conservati)
            SaltaSpazi();
        return;
    }
    if (Prefisso(u'/'))
    {
        // The text of a <style> just read is its style sheet, at any end tag.
        if (m_stileUltimo)
            FoglioDiStile(m_stile);
        LeggiChiusura();
        return;
    }
    const QString nome = LeggiParola().toLower();
    Attributi attributi;
    // Attributes only after a blank.
    if (m_pos < m_t.size() && m_t.at(m_pos).isSpace())
        attributi = LeggiAttributi();
    // The rest, up to the first ">", whatever quotes stand in it; a "/" in it closes the element.
    bool chiuso = false;
    while (m_pos < m_t.size() && m_t.at(m_pos) != u'>')
    {
        if (m_t.at(m_pos) == u'/')
            chiuso = true;
        ++m_pos;
    }
    ++m_pos;
    Tag(nome, chiuso, attributi);
}

void TKVTMisuraHtml::LeggiChiusura()
{
    ++m_pos;
    const QString nome = LeggiParola().toLower().trimmed();
    while (m_pos < m_t.size())
    {
        if (m_t.at(m_pos++) == u'>')
            break;
    }
    if (nome.isEmpty())
        return;
    const int aperto = static_cast<int>(m_aperti.lastIndexOf(nome));
    if (aperto < 0)
        return;
    m_stileUltimo = false;
    ChiudiFino(aperto);
}

void TKVTMisuraHtml::LeggiEsclamativo()
{
    ++m_pos;
    if (Prefisso(u'-') && Prefisso(u'-', 1))
    {
        // A comment, to the first "-->".
        m_pos += 2;
        const qsizetype fine = m_t.indexOf(u"-->", m_pos);
        m_pos = fine >= 0 ? fine + 3 : m_t.size();
        return;
    }
    // A declaration, to the first ">".
    while (m_pos < m_t.size())
    {
        if (m_t.at(m_pos++) == u'>')
            break;
    }
}

QString TKVTMisuraHtml::LeggiEntita()
{
    // After "&": up to ";" within nine characters and no blank, or else the "&" alone.
    const qsizetype inizio = m_pos;
    qsizetype lunghezza = 0;
    while (m_pos < m_t.size())
    {
        const QChar c = m_t.at(m_pos++);
        if (c.isSpace() || m_pos - inizio > 9)
        {
            m_pos = inizio;
            return QStringLiteral("&");
        }
        if (c == u';')
            break;
        ++lunghezza;
    }
    if (lunghezza > 0)
    {
        QStringView nome = m_t.mid(inizio, lunghezza);
        const QChar nominata = EntitaNominata(nome);
        if (!nominata.isNull())
            return QString(nominata);
        if (nome.size() > 1 && nome.at(0) == u'#')
        {
            nome = nome.mid(1);
            int base = 10;
            if (nome.at(0).toLower() == u'x')
            {
                nome = nome.mid(1);
                base = 16;
            }
            bool numero = false;
            const uint codice = nome.toUInt(&numero, base);
            if (numero)
            {
                const auto c = QChar::fromUcs4(codice);
                return QStringView(c).toString();
            }
        }
    }
    m_pos = inizio;
    return QStringLiteral("&");
}

QString TKVTMisuraHtml::LeggiParola()
{
    QString parola;
    if (Prefisso(u'"'))
    {
        ++m_pos;
        while (m_pos < m_t.size())
        {
            const QChar c = m_t.at(m_pos++);
            if (c == u'"')
                break;
            if (c == u'&')
                parola += LeggiEntita();
            else
                parola += c;
        }
    }
    else if (Prefisso(u'\''))
    {
        // A quote after a backslash does not end it; no references.
        ++m_pos;
        while (m_pos < m_t.size())
        {
            const QChar c = m_t.at(m_pos++);
            if (c == u'\'' && m_t.size() > 1 && m_t.at(m_pos - 2) != u'\\')
                break;
            parola += c;
        }
    }
    else
    {
        while (m_pos < m_t.size())
        {
            const QChar c = m_t.at(m_pos++);
            if (c == u'>' || (c == u'/' && Prefisso(u'>')) || c == u'<' || c == u'=' || c.isSpace())
            {
                --m_pos;
                break;
            }
            if (c == u'&')
                parola += LeggiEntita();
            else
                parola += c;
        }
    }
    return parola;
}

TKVTMisuraHtml::Attributi TKVTMisuraHtml::LeggiAttributi()
{
    Attributi attributi;
    while (m_pos < m_t.size())
    {
        SaltaSpazi();
        if (Prefisso(u'>') || Prefisso(u'/'))
            break;
        const QString nome = LeggiParola().toLower();
        QString valore = QStringLiteral("1");
        if (nome.isEmpty())
            break;
        SaltaSpazi();
        if (Prefisso(u'='))
        {
            ++m_pos;
            SaltaSpazi();
            valore = LeggiParola();
        }
        if (valore.isEmpty())
            continue;
        attributi.append({nome, valore});
    }
    return attributi;
}

void TKVTMisuraHtml::Misure::Unisci(const Misure& altre)
{
    for (int i = 0; i < Voci; ++i)
        Valori[i] = std::max(Valori[i], altre.Valori[i]);
}

TKVTMisuraHtml::Misure TKVTMisuraHtml::Misure::Leggi(QStringView dichiarazioni)
{
    // The properties of the box's top and bottom, and the sides each sets.
    static const std::map<QString, std::vector<Voce>> kLati = {
        {QStringLiteral("margin"), {MargineSopra, MargineSotto}},
        {QStringLiteral("margin-top"), {MargineSopra}},
        {QStringLiteral("margin-bottom"), {MargineSotto}},
        {QStringLiteral("padding"), {ImbottituraSopra, ImbottituraSotto}},
        {QStringLiteral("padding-top"), {ImbottituraSopra}},
        {QStringLiteral("padding-bottom"), {ImbottituraSotto}},
        {QStringLiteral("border"), {BordoSopra, BordoSotto}},
        {QStringLiteral("border-width"), {BordoSopra, BordoSotto}},
        {QStringLiteral("border-top"), {BordoSopra}},
        {QStringLiteral("border-top-width"), {BordoSopra}},
        {QStringLiteral("border-bottom"), {BordoSotto}},
        {QStringLiteral("border-bottom-width"), {BordoSotto}},
    };
    Misure m;
    const auto almeno = [&m](Voce v, double valore) { m.Valori[v] = std::max(m.Valori[v], valore); };
    for (const QStringView dichiarazione : dichiarazioni.split(u';', Qt::SkipEmptyParts))
    {
        const qsizetype due = dichiarazione.indexOf(u':');
        if (due < 0)
            continue;
        const QString nome = dichiarazione.left(due).trimmed().toString().toLower();
        QString valore = dichiarazione.mid(due + 1).trimmed().toString().toLower();
        valore.remove(QLatin1String("!important"));
        if (nome == QLatin1String("font-size") || nome == QLatin1String("font"))
        {
            // A size by name (Qt's are at most "xx-large"), or the length among the words of "font".
            static const QRegularExpression parole(QStringLiteral("[\\s/]+"));
            double dimensione = -1;
            for (const QString& parola : valore.split(parole, Qt::SkipEmptyParts))
            {
                if (parola.endsWith(QLatin1String("pt")) || parola.endsWith(QLatin1String("px")))
                    dimensione = std::max(dimensione, Lunghezza(parola));
                else if (nome == QLatin1String("font-size") &&
                         (parola.contains(QLatin1String("large")) || parola.contains(QLatin1String("small")) ||
                          parola == QLatin1String("medium")))
                    dimensione = std::max(dimensione, kCarattereRelativo);
            }
            almeno(Carattere, dimensione);
        }
        else if (nome == QLatin1String("line-height"))
        {
            bool numero = false;
            const double proporzione = valore.endsWith(u'%') ? valore.chopped(1).trimmed().toDouble(&numero) / 100
                                                             : valore.toDouble(&numero);
            if (numero && proporzione >= 0)
                almeno(Interlinea, proporzione);
            // A bare number is a proportion in CSS, pixels to Qt: both.
            if (!valore.endsWith(u'%'))
                almeno(InterlineaFissa, Lunghezza(valore));
        }
        else if (const auto lati = kLati.find(nome); lati != kLati.end())
        {
            for (const Voce v : lati->second)
                almeno(v, LunghezzaMassima(valore));
        }
        else if (nome == QLatin1String("white-space"))
            m.Valori[Pre] = valore == QLatin1String("pre-line") ? 2 : (valore.startsWith(QLatin1String("pre")) ? 1 : 0);
    }
    return m;
}

double TKVTMisuraHtml::Righe::Altezza() const
{
    return Carattere * kAltezzaRiga * std::max(1.0, Interlinea) + InterlineaFissa;
}

void TKVTMisuraHtml::FoglioDiStile(const QString& testo)
{
    static const QRegularExpression commenti(QStringLiteral("/\\*.*?\\*/"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QString foglio = testo;
    foglio.remove(commenti);
    qsizetype i = 0;
    while (i < foglio.size())
    {
        const qsizetype apre = foglio.indexOf(u'{', i);
        if (apre < 0)
            break;
        const QString selettori = foglio.mid(i, apre - i).trimmed();
        // The block of the rule, or of an at-rule ("@media … { p { … } }"), skipped whole.
        int livello = 0;
        qsizetype chiude = apre;
        for (; chiude < foglio.size(); ++chiude)
        {
            if (foglio.at(chiude) == u'{')
                ++livello;
            else if (foglio.at(chiude) == u'}' && --livello == 0)
                break;
        }
        i = chiude + 1;
        if (selettori.contains(u'@'))
            continue;
        const Misure valori = Misure::Leggi(QStringView(foglio).mid(apre + 1, chiude - apre - 1));
        for (const QString& selettore : selettori.split(u',', Qt::SkipEmptyParts))
        {
            // The compound the selector ends on: "table.elenco td.importo" → td with class importo.
            static const QRegularExpression combinatori(QStringLiteral("[\\s>+~]+"));
            const QStringList parti = selettore.trimmed().split(combinatori, Qt::SkipEmptyParts);
            if (parti.isEmpty())
                continue;
            const QString& ultima = parti.last();
            Regola r;
            r.Valori = valori;
            r.Certa = parti.size() == 1;
            static const QRegularExpression pezzi(QStringLiteral("([.#:\\[]?)([^.#:\\[]*)"));
            auto it = pezzi.globalMatch(ultima);
            while (it.hasNext())
            {
                const QRegularExpressionMatch m = it.next();
                if (m.capturedLength(0) == 0)
                    break;
                const QString segno = m.captured(1);
                const QString nome = m.captured(2).trimmed();
                if (segno.isEmpty())
                    r.Tag = nome == QLatin1String("*") ? QString() : nome.toLower();
                else if (segno == QLatin1String("."))
                    r.Classi.append(nome);
                else
                    r.Certa = false; // an id, an attribute or a state narrows it: count it anyway
            }
            m_regole.push_back(std::move(r));
        }
    }
}

TKVTMisuraHtml::Misure TKVTMisuraHtml::MisureDi(const QString& nome, const Attributi& attributi, Misure& certe) const
{
    Misure m;
    const QStringList classi = Attributo(attributi, "class").split(u' ', Qt::SkipEmptyParts);
    for (const Regola& r : m_regole)
    {
        if (!r.Tag.isEmpty() && r.Tag != nome)
            continue;
        const bool tutte = std::all_of(r.Classi.begin(), r.Classi.end(), [&classi](const QString& c)
                                       { return classi.contains(c, Qt::CaseInsensitive); });
        if (!tutte)
            continue;
        m.Unisci(r.Valori);
        if (r.Certa)
            certe.Unisci(r.Valori);
    }
    const QString stile = Attributo(attributi, "style");
    if (!stile.isEmpty())
    {
        // The element's own style wins over the rules.
        const Misure proprie = Misure::Leggi(stile);
        for (int v = 0; v < Misure::Voci; ++v)
        {
            if (proprie.Valori[v] >= 0)
                m.Valori[v] = certe.Valori[v] = proprie.Valori[v];
        }
    }
    return m;
}

void TKVTMisuraHtml::FineParagrafo()
{
    m_parola = 0;
    m_paragrafo = 0;
    m_inLinea = false;
    m_linea = 0;
}

void TKVTMisuraHtml::NuovaLinea(double altezza)
{
    m_inLinea = true;
    m_linea = altezza;
    Cresce(altezza, true);
}

void TKVTMisuraHtml::Cresce(double punti, bool paragrafo)
{
    if (paragrafo)
        m_paragrafo += punti;
    if (!m_tabelle.empty() && m_tabelle.back().CellaAperta)
        m_tabelle.back().Cella += punti;
    ControllaAltezze();
}

void TKVTMisuraHtml::ChiudiCella(Tabella& tabella)
{
    if (!tabella.CellaAperta)
        return;
    tabella.Riga = std::max(tabella.Riga, tabella.Cella + tabella.BordiCella);
    tabella.CellaAperta = false;
    tabella.Cella = 0;
    tabella.BordiCella = 0;
}

void TKVTMisuraHtml::ChiudiRiga(Tabella& tabella)
{
    ChiudiCella(tabella);
    tabella.Altezza += tabella.Riga + tabella.Spaziatura;
    tabella.Riga = 0;
}

void TKVTMisuraHtml::ControllaAltezze()
{
    if (m_paragrafo > TKVTModello::AltezzaMassima)
    {
        Limite(QStringLiteral("paragrafo alto oltre %1 punti (righe e margini)").arg(TKVTModello::AltezzaMassima),
               Letti());
        return;
    }
    // From the innermost table out: its open cell, with what the tables inside it hold so far,
    // and with the margins, borders and spacing that the layout of the cell adds around it (its
    // own and those of the tables around it).
    double dentro = 0;
    double intorno = 0;
    for (const Tabella& t : m_tabelle)
        intorno += t.Contorno + t.BordiCella;
    for (auto t = m_tabelle.rbegin(); t != m_tabelle.rend(); ++t)
    {
        intorno -= t->BordiCella;
        const double cella = t->CellaAperta ? t->Cella + dentro + t->BordiCella : 0;
        if (cella + intorno > TKVTModello::AltezzaMassima)
        {
            Limite(QStringLiteral("cella di tabella alta oltre %1 punti (righe, margini e tabelle che contiene)")
                       .arg(TKVTModello::AltezzaMassima),
                   Letti());
            return;
        }
        intorno -= t->Contorno;
        dentro = t->Altezza + std::max(t->Riga, cella) + t->Contorno;
    }
}

void TKVTMisuraHtml::Parola(bool carattere)
{
    if (!carattere)
    {
        m_parola = 0;
        return;
    }
    if (++m_parola > TKVTModello::ParolaMassima)
        Limite(QStringLiteral("parola di oltre %1 caratteri senza spazi").arg(TKVTModello::ParolaMassima), Letti());
}

TKVTMisuraHtml::Righe TKVTMisuraHtml::RigheInUso() const
{
    return m_righe.empty() ? Righe() : m_righe.back();
}

void TKVTMisuraHtml::Testo(QChar c)
{
    if (m_stileUltimo)
    {
        m_stile += c;
        return;
    }
    if (m_nascosti > 0)
        return;
    const Righe righe = RigheInUso();
    if (righe.Pre && c == u'\n')
    {
        // A line of its own, a paragraph of its own to the layout.
        if (!m_inLinea)
            NuovaLinea(righe.Altezza());
        FineParagrafo();
    }
    else if (!Spazio(c))
    {
        if (!m_inLinea)
            NuovaLinea(righe.Altezza());
        else if (righe.Altezza() > m_linea)
        {
            Cresce(righe.Altezza() - m_linea, true);
            m_linea = righe.Altezza();
        }
    }
    if (!m_errore.isEmpty())
        return;
    Parola(!Spazio(c));
}

void TKVTMisuraHtml::ChiudiFino(int elemento)
{
    while (static_cast<int>(m_aperti.size()) > elemento)
    {
        const QString nome = m_aperti.takeLast();
        const char modo = m_modi.back();
        m_modi.pop_back();
        if (!m_righe.empty())
            m_righe.pop_back();
        if (Tra(nome, {"style", "script"}))
            --m_nascosti;
        // A block or a table ends the paragraph (and the word) it holds.
        if (modo == 'b' || modo == 't')
            FineParagrafo();
        if (nome == QLatin1String("table") && !m_tabelle.empty())
        {
            // The table, as tall as its rows, in the cell around it.
            ChiudiRiga(m_tabelle.back());
            const double altezza = m_tabelle.back().Altezza + m_tabelle.back().Contorno;
            m_tabelle.pop_back();
            FineParagrafo();
            Cresce(altezza, false);
        }
        else if (nome == QLatin1String("tr") && !m_tabelle.empty())
            m_tabelle.back().RigaAperta = false;
        else if (CellaDiTabella(nome) && !m_tabelle.empty())
            ChiudiCella(m_tabelle.back());
        else if (Tra(nome, {"ul", "ol"}))
            --m_elenchi;
    }
}

void TKVTMisuraHtml::ContaCelle(Tabella& tabella)
{
    const qint64 griglia = tabella.Righe * tabella.Colonne;
    m_celle += (griglia - tabella.Contate) * tabella.Livello;
    tabella.Contate = griglia;
    if (m_celle > TKVTModello::CelleMassime)
        Limite(QStringLiteral("tabelle oltre %1 celle (ogni cella conta una volta per ogni tabella che la contiene)")
                   .arg(TKVTModello::CelleMassime),
               InizioTag());
}

void TKVTMisuraHtml::NuovaRiga(Tabella& tabella)
{
    ChiudiRiga(tabella);
    if (tabella.Righe > 0)
    {
        for (int& occupata : tabella.Occupate)
            occupata = std::max(0, occupata - 1);
    }
    ++tabella.Righe;
    tabella.Colonna = 0;
    tabella.RigaAperta = true;
    ContaCelle(tabella);
}

void TKVTMisuraHtml::Cella(Tabella& tabella, const Attributi& attributi, const Misure& misure)
{
    int colonne = 1;
    int righe = 1;
    for (const auto& [nome, valore] : attributi)
    {
        const bool unite = nome == QLatin1String("colspan");
        if (!unite && nome != QLatin1String("rowspan"))
            continue;
        bool numero = false;
        const int n = valore.trimmed().toInt(&numero);
        if (!numero || n < 1)
            continue;
        if (n > TKVTModello::CelleUniteMassime)
        {
            Limite(QStringLiteral("%1=\"%2\": una cella può unire al massimo %3 %4")
                       .arg(nome, valore.trimmed())
                       .arg(TKVTModello::CelleUniteMassime)
                       .arg(unite ? QStringLiteral("colonne") : QStringLiteral("righe")),
                   InizioTag());
            return;
        }
        (unite ? colonne : righe) = n;
    }
    if (!tabella.RigaAperta)
        NuovaRiga(tabella);
    // The cell takes the first column that no cell of the rows above still spans.
    while (tabella.Colonna < static_cast<qint64>(tabella.Occupate.size()) &&
           tabella.Occupate[static_cast<size_t>(tabella.Colonna)] > 0)
        ++tabella.Colonna;
    const qint64 fine = tabella.Colonna + colonne;
    if (static_cast<qint64>(tabella.Occupate.size()) < fine)
        tabella.Occupate.resize(static_cast<size_t>(fine), 0);
    for (qint64 j = tabella.Colonna; j < fine; ++j)
        tabella.Occupate[static_cast<size_t>(j)] = std::max(tabella.Occupate[static_cast<size_t>(j)], righe - 1);
    tabella.Colonna = fine;
    tabella.Colonne = std::max(tabella.Colonne, fine);
    ContaCelle(tabella);
    // The cell's padding (its own, or the table's cellpadding) and borders.
    ChiudiCella(tabella);
    const auto lato = [&misure](Misure::Voce voce, double altrimenti) { return misure[voce] >= 0 ? misure[voce] : altrimenti; };
    tabella.CellaAperta = true;
    tabella.Cella = 0;
    tabella.BordiCella = lato(Misure::ImbottituraSopra, tabella.ImbottituraCelle) +
                         lato(Misure::ImbottituraSotto, tabella.ImbottituraCelle) + std::max(0.0, misure[Misure::BordoSopra]) +
                         std::max(0.0, misure[Misure::BordoSotto]) + 2 * tabella.BordoCelle;
}

void TKVTMisuraHtml::Tag(const QString& nome, bool chiuso, const Attributi& attributi)
{
    m_stileUltimo = false;
    if (nome.isEmpty())
        return;
    if (Vuoto(nome))
    {
        if (m_nascosti > 0)
            return;
        const double linea = RigheInUso().Altezza();
        if (nome == QLatin1String("br"))
        {
            // It ends the line, an empty one when none has begun, and the word.
            if (!m_inLinea)
                NuovaLinea(linea);
            m_inLinea = false;
            Parola(false);
        }
        else if (nome == QLatin1String("img"))
        {
            // As tall as the HTML makes it, at most a page; without a height, a page. In a line
            // it is one more character of the word around it: no place to break the line.
            const double alta = Lunghezza(Attributo(attributi, "height"));
            const double immagine = std::min(kAltezzaImmagine, alta >= 0 ? alta : kAltezzaImmagine);
            if (!m_inLinea)
                NuovaLinea(std::max(linea, immagine));
            else if (immagine > m_linea)
            {
                Cresce(immagine - m_linea, true);
                m_linea = immagine;
            }
            if (m_errore.isEmpty())
                Parola(true);
        }
        else if (nome == QLatin1String("hr"))
        {
            FineParagrafo();
            NuovaLinea(linea);
            FineParagrafo();
        }
        return;
    }
    // Where Qt's reader puts the element: from the innermost open element, up to one it may
    // stand in.
    int p = static_cast<int>(m_aperti.size()) - 1;
    const auto intorno = [this, &p](const char* antenato)
    {
        for (int i = p; i >= 0; --i)
        {
            if (m_aperti.at(i) == QLatin1String(antenato))
                return true;
        }
        return false;
    };
    if (nome == QLatin1String("td") && !intorno("tr"))
    {
        ApriElemento(QStringLiteral("table"), {});
        if (m_errore.isEmpty())
            ApriElemento(QStringLiteral("tr"), {});
        p = static_cast<int>(m_aperti.size()) - 1;
    }
    else if (nome == QLatin1String("tr") && !intorno("table"))
    {
        ApriElemento(QStringLiteral("table"), {});
        p = static_cast<int>(m_aperti.size()) - 1;
    }
    if (!m_errore.isEmpty())
        return;
    if (nome == QLatin1String("p"))
    {
        // A paragraph closes the one its text styles stand in.
        int q = p;
        while (q >= 0 && !BloccoAperto(q))
            --q;
        if (q >= 0 && m_aperti.at(q) == QLatin1String("p"))
            p = q;
    }
    if ((nome == QLatin1String("p") || nome == QLatin1String("li")) && p >= 0 && m_aperti.at(p) == nome)
        --p;
    while (p >= 0 && !Ammesso(nome, m_aperti.at(p)))
        --p;
    ChiudiFino(p + 1);
    ApriElemento(nome, attributi);
    // "<table/>": opened and closed at once.
    if (chiuso && m_errore.isEmpty())
        ChiudiFino(static_cast<int>(m_aperti.size()) - 1);
}

bool TKVTMisuraHtml::BloccoAperto(int i) const
{
    return m_modi.at(static_cast<size_t>(i)) == 'b';
}

void TKVTMisuraHtml::ApriElemento(const QString& nome, const Attributi& attributi)
{
    Misure certe;
    const Misure misure = MisureDi(nome, attributi, certe);
    const bool cella = CellaDiTabella(nome);
    // The cells and rows of the innermost open table, when they stand in it.
    if (!m_tabelle.empty() && (cella || nome == QLatin1String("tr")))
    {
        Tabella& tabella = m_tabelle.back();
        if (cella)
            Cella(tabella, attributi, misure);
        else
            NuovaRiga(tabella);
        if (!m_errore.isEmpty())
            return;
    }
    if (m_aperti.size() + 1 > TKVTModello::ElementiAnnidatiMassimi)
    {
        Limite(QStringLiteral("elementi HTML annidati oltre %1 livelli (<%2>)").arg(TKVTModello::ElementiAnnidatiMassimi).arg(nome),
               InizioTag());
        return;
    }
    if (nome == QLatin1String("table"))
    {
        if (static_cast<int>(m_tabelle.size()) + 1 > TKVTModello::TabelleAnnidateMassime)
        {
            Limite(QStringLiteral("tabelle annidate oltre %1 livelli (una dentro l'altra)")
                       .arg(TKVTModello::TabelleAnnidateMassime),
                   InizioTag());
            return;
        }
        Tabella tabella;
        tabella.Livello = static_cast<int>(m_tabelle.size()) + 1;
        // Qt's defaults: cells 1 pixel from their border, 2 pixels apart, no border.
        const double spaziatura = Lunghezza(Attributo(attributi, "cellspacing"));
        const double imbottitura = Lunghezza(Attributo(attributi, "cellpadding"));
        const double bordo = Lunghezza(Attributo(attributi, "border"));
        tabella.Spaziatura = spaziatura >= 0 ? spaziatura : 2 * kPuntiPixel;
        tabella.ImbottituraCelle = imbottitura >= 0 ? imbottitura : kPuntiPixel;
        tabella.BordoCelle = std::max(0.0, bordo);
        tabella.Contorno = std::max(0.0, misure[Misure::MargineSopra]) + std::max(0.0, misure[Misure::MargineSotto]) +
                           std::max(0.0, misure[Misure::ImbottituraSopra]) +
                           std::max(0.0, misure[Misure::ImbottituraSotto]) +
                           std::max({0.0, bordo, misure[Misure::BordoSopra]}) +
                           std::max({0.0, bordo, misure[Misure::BordoSotto]}) + tabella.Spaziatura;
        m_tabelle.push_back(std::move(tabella));
    }
    else if (Tra(nome, {"ul", "ol"}))
    {
        if (m_elenchi + 1 > TKVTModello::ElenchiAnnidatiMassimi)
        {
            Limite(QStringLiteral("elenchi annidati oltre %1 livelli (<%2>)").arg(TKVTModello::ElenchiAnnidatiMassimi).arg(nome),
                   InizioTag());
            return;
        }
        ++m_elenchi;
    }
    // The lines of the element: its font size and line height, or those of the element around
    // it and any the rules give it; headings, <big> and <font size> at their largest.
    Righe righe = RigheInUso();
    righe.Carattere = std::max(righe.Carattere, misure[Misure::Carattere]);
    righe.Interlinea = std::max(righe.Interlinea, misure[Misure::Interlinea]);
    righe.InterlineaFissa = std::max(righe.InterlineaFissa, misure[Misure::InterlineaFissa]);
    if (Titolo(nome) || nome == QLatin1String("big") || (nome == QLatin1String("font") && !Attributo(attributi, "size").isEmpty()))
        righe.Carattere = std::max(righe.Carattere, kCarattereRelativo);
    if (nome == QLatin1String("pre") || misure[Misure::Pre] == 1)
        righe.Pre = righe.Conservati = true;
    else if (misure[Misure::Pre] == 2)
        righe.Pre = true, righe.Conservati = false;
    else if (misure[Misure::Pre] == 0)
        righe.Pre = righe.Conservati = false;
    const char modo = !m_modi.empty() && m_modi.back() == 'n' ? 'n' : Modo(nome);
    if (modo == 'b' || modo == 't')
    {
        FineParagrafo();
        // A block's margins, those the layout gives it unless a rule says otherwise.
        if (!cella && nome != QLatin1String("tr") && nome != QLatin1String("body"))
        {
            const auto margine = [&](Misure::Voce voce)
            { return std::max({0.0, misure[voce], certe[voce] >= 0 ? 0.0 : MarginiPredefiniti(nome) / 2 * kPuntiPixel}); };
            Cresce(margine(Misure::MargineSopra) + margine(Misure::MargineSotto), true);
        }
    }
    m_aperti.append(nome);
    m_modi.push_back(modo);
    m_righe.push_back(righe);
    if (Tra(nome, {"style", "script"}))
        ++m_nascosti;
    m_stileUltimo = nome == QLatin1String("style");
    m_stile.clear();
}
