#include "u_KVTMisuraHtml.h"

#include "u_KVTModello.h"

#include <algorithm>

namespace
{
/// Elements without content: they open nothing.
bool Vuoto(const QString& nome)
{
    static const QStringList vuoti = {QStringLiteral("br"),    QStringLiteral("hr"),   QStringLiteral("img"),
                                      QStringLiteral("meta"),  QStringLiteral("link"), QStringLiteral("input"),
                                      QStringLiteral("col"),   QStringLiteral("area"), QStringLiteral("base"),
                                      QStringLiteral("wbr"),   QStringLiteral("param"), QStringLiteral("source"),
                                      QStringLiteral("track"), QStringLiteral("embed")};
    return vuoti.contains(nome);
}

/// Elements inside a line of text: their tags do not part the words around them.
bool InLinea(const QString& nome)
{
    static const QStringList inLinea = {
        QStringLiteral("a"),    QStringLiteral("abbr"),  QStringLiteral("b"),      QStringLiteral("big"),
        QStringLiteral("cite"), QStringLiteral("code"),  QStringLiteral("em"),     QStringLiteral("font"),
        QStringLiteral("i"),    QStringLiteral("kbd"),   QStringLiteral("nobr"),   QStringLiteral("q"),
        QStringLiteral("s"),    QStringLiteral("samp"),  QStringLiteral("small"),  QStringLiteral("span"),
        QStringLiteral("strike"), QStringLiteral("strong"), QStringLiteral("sub"), QStringLiteral("sup"),
        QStringLiteral("tt"),   QStringLiteral("u"),     QStringLiteral("var")};
    return inLinea.contains(nome);
}

/// Elements that end an open paragraph when they begin.
bool Blocco(const QString& nome)
{
    static const QStringList blocchi = {
        QStringLiteral("p"),   QStringLiteral("div"), QStringLiteral("table"), QStringLiteral("ul"),
        QStringLiteral("ol"),  QStringLiteral("dl"),  QStringLiteral("h1"),    QStringLiteral("h2"),
        QStringLiteral("h3"),  QStringLiteral("h4"),  QStringLiteral("h5"),    QStringLiteral("h6"),
        QStringLiteral("blockquote"), QStringLiteral("pre"), QStringLiteral("hr"), QStringLiteral("center"),
        QStringLiteral("address")};
    return blocchi.contains(nome);
}

bool Titolo(const QString& nome)
{
    return nome.size() == 2 && nome.at(0) == u'h' && nome.at(1) >= u'1' && nome.at(1) <= u'6';
}

/// White space, where a line may break: not the spaces that join words (no-break spaces).
bool Spazio(QChar c)
{
    if (c == QChar(0x00A0) || c == QChar(0x2007) || c == QChar(0x202F))
        return false;
    return c.isSpace() || c == QChar(0x200B);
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

void TKVTLettoreHtml::FineTag()
{
    FineAttributo();
    const QString nome = m_nome.toLower();
    Tag(nome, m_chiusura, m_barra, m_attributi);
    m_attributi.clear();
    if (!m_chiusura && (nome == QLatin1String("script") || nome == QLatin1String("style")))
    {
        m_grezzo = nome;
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
        m_nome.clear();
        m_chiusura = false;
        m_barra = false;
        m_attributi.clear();
        m_conAttributo = false;
        if (c.isLetter())
        {
            m_nome = c;
            m_stato = Stato::NomeTag;
        }
        else if (c == u'/')
        {
            m_chiusura = true;
            m_stato = Stato::NomeTag;
        }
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
    case Stato::Grezzo:
        if (c == u'<')
        {
            m_inizioTag = m_letti;
            m_confronto = 0;
            m_stato = Stato::FineGrezzo;
        }
        break;
    case Stato::FineGrezzo:
    {
        const QString atteso = u'/' + m_grezzo;
        if (c.toLower() == atteso.at(m_confronto))
        {
            if (++m_confronto == atteso.size())
            {
                m_nome = m_grezzo;
                m_chiusura = true;
                m_barra = false;
                m_attributi.clear();
                m_conAttributo = false;
                m_stato = Stato::NomeTag;
            }
        }
        else if (c == u'<')
        {
            m_inizioTag = m_letti;
            m_confronto = 0;
        }
        else
            m_stato = Stato::Grezzo;
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------------

void TKVTMisuraHtml::Limite(const QString& messaggio, qint64 posizione)
{
    if (!m_errore.isEmpty())
        return;
    m_errore = messaggio;
    m_posizioneErrore = posizione;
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

void TKVTMisuraHtml::Entita()
{
    // Written as an entity, a character is one; the spaces it may name part words as spaces do.
    static const QStringList spazi = {QStringLiteral("&ensp;"), QStringLiteral("&emsp;"), QStringLiteral("&thinsp;"),
                                      QStringLiteral("&#32;"), QStringLiteral("&#x20;"), QStringLiteral("&#9;"),
                                      QStringLiteral("&#10;"), QStringLiteral("&#13;"), QStringLiteral("&#x9;"),
                                      QStringLiteral("&#xa;"), QStringLiteral("&#xd;")};
    Parola(!spazi.contains(m_entita.toLower()));
    m_entita.clear();
}

void TKVTMisuraHtml::Testo(QChar c)
{
    if (!m_entita.isEmpty())
    {
        if (c == u';')
        {
            m_entita += c;
            Entita();
            return;
        }
        if ((c.isLetterOrNumber() || c == u'#') && m_entita.size() < 12)
        {
            m_entita += c;
            return;
        }
        // Not an entity: its characters are text.
        for (qsizetype i = 0; i < m_entita.size() && m_errore.isEmpty(); ++i)
            Parola(true);
        m_entita.clear();
    }
    if (c == u'&')
    {
        m_entita = c;
        return;
    }
    Parola(!Spazio(c));
}

int TKVTMisuraHtml::Aperto(std::initializer_list<const char*> nomi) const
{
    for (int i = static_cast<int>(m_aperti.size()) - 1; i >= 0; --i)
    {
        for (const char* nome : nomi)
        {
            if (m_aperti.at(i) == QLatin1String(nome))
                return i;
        }
    }
    return -1;
}

void TKVTMisuraHtml::ChiudiFino(int elemento)
{
    while (static_cast<int>(m_aperti.size()) > elemento)
    {
        const QString nome = m_aperti.takeLast();
        if (nome == QLatin1String("table") && !m_tabelle.empty())
            m_tabelle.pop_back();
        else if (nome == QLatin1String("tr") && !m_tabelle.empty())
            m_tabelle.back().RigaAperta = false;
        else if (nome == QLatin1String("ul") || nome == QLatin1String("ol"))
            --m_elenchi;
    }
}

void TKVTMisuraHtml::ChiusureImplicite(const QString& nome)
{
    const auto chiudiSe = [this](int i, std::initializer_list<const char*> nomi)
    {
        if (i < 0)
            return;
        for (const char* n : nomi)
        {
            if (m_aperti.at(i) == QLatin1String(n))
            {
                ChiudiFino(i);
                return;
            }
        }
    };
    if (nome == QLatin1String("td") || nome == QLatin1String("th"))
        chiudiSe(Aperto({"td", "th", "tr", "table", "thead", "tbody", "tfoot"}), {"td", "th"});
    else if (nome == QLatin1String("tr"))
    {
        const int riga = Aperto({"tr", "table", "thead", "tbody", "tfoot"});
        chiudiSe(riga, {"tr"});
        chiudiSe(Aperto({"td", "th", "table", "thead", "tbody", "tfoot"}), {"td", "th"});
    }
    else if (nome == QLatin1String("thead") || nome == QLatin1String("tbody") || nome == QLatin1String("tfoot"))
    {
        const int tabella = Aperto({"table"});
        if (tabella >= 0 && tabella + 1 < static_cast<int>(m_aperti.size()))
            ChiudiFino(tabella + 1);
    }
    else if (nome == QLatin1String("li"))
        chiudiSe(Aperto({"li", "ul", "ol", "table", "td", "th"}), {"li"});
    else if (nome == QLatin1String("dt") || nome == QLatin1String("dd"))
        chiudiSe(Aperto({"dt", "dd", "dl", "table", "td", "th"}), {"dt", "dd"});
    else if (nome == QLatin1String("option"))
        chiudiSe(static_cast<int>(m_aperti.size()) - 1, {"option"});
    if (Titolo(nome) && !m_aperti.isEmpty() && Titolo(m_aperti.last()))
        ChiudiFino(static_cast<int>(m_aperti.size()) - 1);
    if (Blocco(nome))
    {
        // The paragraph the block begins in, beneath the text styles open in it.
        int i = static_cast<int>(m_aperti.size()) - 1;
        while (i >= 0 && InLinea(m_aperti.at(i)))
            --i;
        if (i >= 0 && m_aperti.at(i) == QLatin1String("p"))
            ChiudiFino(i);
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

void TKVTMisuraHtml::Cella(Tabella& tabella, const Attributi& attributi)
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
}

void TKVTMisuraHtml::Tag(const QString& nome, bool chiusura, bool vuoto, const Attributi& attributi)
{
    if (nome.isEmpty())
        return;
    if (!m_entita.isEmpty())
    {
        for (qsizetype i = 0; i < m_entita.size() && m_errore.isEmpty(); ++i)
            Parola(true);
        m_entita.clear();
    }
    // A tag of a block, a table or a line break parts the words around it.
    if (!InLinea(nome))
        Parola(false);
    if (chiusura)
    {
        if (!Vuoto(nome))
        {
            const int aperto = static_cast<int>(m_aperti.lastIndexOf(nome));
            if (aperto >= 0)
                ChiudiFino(aperto);
        }
        return;
    }
    if (Vuoto(nome))
        return;
    ChiusureImplicite(nome);
    const bool cella = nome == QLatin1String("td") || nome == QLatin1String("th");
    // The cells and rows of the innermost open table, when they stand in it.
    if (!m_tabelle.empty() && (cella || nome == QLatin1String("tr")))
    {
        Tabella& tabella = m_tabelle.back();
        if (cella)
            Cella(tabella, attributi);
        else
            NuovaRiga(tabella);
        if (!m_errore.isEmpty())
            return;
    }
    if (vuoto)
        return;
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
        m_tabelle.push_back(std::move(tabella));
    }
    else if (nome == QLatin1String("ul") || nome == QLatin1String("ol"))
    {
        if (m_elenchi + 1 > TKVTModello::ElenchiAnnidatiMassimi)
        {
            Limite(QStringLiteral("elenchi annidati oltre %1 livelli (<%2>)").arg(TKVTModello::ElenchiAnnidatiMassimi).arg(nome),
                   InizioTag());
            return;
        }
        ++m_elenchi;
    }
    m_aperti.append(nome);
}
