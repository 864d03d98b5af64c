#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

/// Follows the HTML of a template or of a filled document character by character, closely enough
/// to tell where a character stands: in element text, inside a tag, in a quoted or unquoted
/// attribute, in a comment, or in the content of <script> or <style>. A derived reader hears of
/// each character of element text and of each tag read whole, with its attributes.
class TKVTLettoreHtml
{
  public:
    virtual ~TKVTLettoreHtml() = default;

    /// Reads on; the text may stop anywhere, the next call goes on from there.
    void Avanza(QStringView testo);
    /// Values may stand only in element text or in a double-quoted attribute.
    bool ValoreAmmesso() const { return m_stato == Stato::Testo || m_stato == Stato::AttrDoppio; }
    /// Characters read before the current one, across every call.
    qint64 Letti() const { return m_letti; }

  protected:
    using Attributi = QList<QPair<QString, QString>>;

    /// A character of element text.
    virtual void Testo(QChar) {}
    /// A tag read whole: its name in lower case (empty for a declaration such as <!DOCTYPE>),
    /// whether it closes an element ("</td>"), whether it closes itself ("<br/>"), and its
    /// attributes (names in lower case, values as written).
    virtual void Tag(const QString&, bool, bool, const Attributi&) {}
    /// The text of a <style> element, read whole at its end tag.
    virtual void FoglioDiStile(const QString&) {}
    /// Whether the reader wants the rest of the text; false stops Avanza.
    virtual bool Continua() const { return true; }

    /// The place (as Letti) of the "<" of the last tag begun.
    qint64 InizioTag() const { return m_inizioTag; }

  private:
    enum class Stato
    {
        Testo,
        InizioTag,
        NomeTag,
        Tag,
        NomeAttributo,
        DopoUguale,
        AttrDoppio,
        AttrSingolo,
        AttrNudo,
        Esclamativo,
        Esclamativo2,
        Commento,
        Grezzo,
        FineGrezzo,
    };

    void Carattere(QChar c);
    /// A character after "<": the tag's name, its attributes' names, its end.
    void CarattereDelTag(QChar c);
    /// A character of an attribute's value, quoted or not.
    void CarattereDelValore(QChar c);
    /// A character of a declaration ("<!…>") or a comment.
    void CarattereDellaDichiarazione(QChar c);
    /// A character of the content of <script> or <style>, up to its end tag.
    void CarattereGrezzo(QChar c);
    /// A tag begins: nothing of the last one read is left.
    void NuovoTag(bool chiusura);
    void FineAttributo();
    void FineTag();

    Stato m_stato = Stato::Testo;
    QString m_nome;
    bool m_chiusura = false;
    bool m_barra = false; // "/" last in the tag: it closes itself
    QString m_attributo;
    QString m_valore;
    bool m_conAttributo = false;
    Attributi m_attributi;
    QString m_grezzo;
    QString m_stile; // the text of the <style> element being read
    int m_confronto = 0;
    int m_trattini = 0;
    qint64 m_letti = 0;
    qint64 m_inizioTag = 0;
};

/// Measures what a document asks of the layout, and stops at the first limit it passes (the
/// limits are TKVTModello's). The HTML is read as Qt's HTML reader reads it, character for
/// character, so that no spelling lays out otherwise than it was measured: a declaration
/// ("<!x …>") and an end tag ("</b …>") end at their first ">" whatever quotes stand in them, a
/// comment at the first "-->", blanks after "<" are skipped, tag names and attribute values may
/// be quoted and hold character references ("colspan=\"&#51;&#48;\"" is 30), a reference is read
/// only when it ends with ";" within nine characters, <style> and <script> hold tags like any
/// element, and only <img>, <br>, <hr> and <meta> are empty (an unknown or unclosed tag such as
/// <wbr> or <link> holds what follows it). Elements close as Qt closes them: an end tag closes the
/// open elements up to its own and is ignored without one; a <td> with no row around it opens a
/// table and a row, a <tr> with no table a table; a row, a cell, a head or foot of a table, a
/// caption, an item of a definition list moves up to the element it belongs in; a <p> or <li>
/// directly in one of its kind closes it, a <p> closes the paragraph its text styles stand in.
///
/// Measured, as the layout will lay them out: elements nested one inside another (in all, and
/// tables and lists apart), columns or rows a cell spans, the cells of the tables (each position of
/// a table's grid, counted once for every table that holds it: a cell of a table inside another
/// costs the layout twice), the characters of a word (across the tags that do not end a line:
/// text styles, pictures, unknown tags such as <wbr>; a <br>, a block or a table ends it), and the
/// height of a paragraph and of what a table cell holds as the lines are written, without the
/// lines the width breaks (as a table measures its columns).
///
/// The heights are taken large rather than small: a line is 1.5 times the largest font in it (at
/// the line height in force, plus a fixed one), a rule of the style sheet counts for every element
/// of its tag and classes whatever stands around it, and the margins, paddings and borders add up
/// where the layout would let them overlap. A <style> counts from where it is read, as in the
/// layout.
class TKVTMisuraHtml
{
  public:
    using Attributi = QList<QPair<QString, QString>>;

    /// Reads a whole document (or the whole HTML of a template) and measures it; call once.
    void Misura(QStringView html);
    /// The limit passed, in Italian ("tabelle annidate oltre 3 livelli …"); empty while none is.
    const QString& Errore() const { return m_errore; }
    /// Where the limit was passed, as an index of the text: the "<" of the tag, or the character
    /// of the word.
    qint64 PosizioneErrore() const { return m_posizioneErrore; }
    /// The last character read when the limit was found passed (the ">" of the tag, the
    /// character of the word or line).
    qint64 PosizioneRilevata() const { return m_rilevato; }

  public:
    /// What an element asks of the height of its lines and of its box, in points; negative where
    /// it says nothing.
    struct Misure
    {
        enum Voce
        {
            Carattere,       // font size
            Interlinea,      // line height as a multiple of the font's
            InterlineaFissa, // line height or spacing in points
            MargineSopra,
            MargineSotto,
            ImbottituraSopra,
            ImbottituraSotto,
            BordoSopra,
            BordoSotto,
            Pre, // 1: white space kept (pre, pre-wrap), 2: only its line breaks (pre-line); 0: collapsed
            Voci
        };
        double Valori[Voci] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        double operator[](Voce v) const { return Valori[v]; }
        /// The larger of each.
        void Unisci(const Misure& altre);
        /// Reads the declarations of a rule or of a style attribute ("margin-top: 4px; …").
        static Misure Leggi(QStringView dichiarazioni);
    };

  private:
    /// A rule of a style sheet, by the element its selector ends on: its tag (empty: any) and
    /// classes; `Certa` when nothing else in the selector could keep it from that element.
    struct Regola
    {
        QString Tag;
        QStringList Classi;
        bool Certa = false;
        Misure Valori;
    };
    /// The lines of an open element: the font size and line height in force, white space kept.
    struct Righe
    {
        double Carattere = 9;
        double Interlinea = 1;
        double InterlineaFissa = 0;
        bool Pre = false;        // line breaks are lines
        bool Conservati = false; // blanks after a comment are kept (pre, pre-wrap)
        double Altezza() const;
    };
    struct Tabella
    {
        int Livello = 1;  // tables around it, itself included
        qint64 Righe = 0;
        qint64 Colonne = 0;
        qint64 Contate = 0; // positions of the grid already counted
        qint64 Colonna = 0;
        bool RigaAperta = false;
        std::vector<int> Occupate; // rows still taken in each column by cells spanning rows
        // Heights, in points.
        double Contorno = 0;        // its margins, borders, paddings and the spacing around the cells
        double Spaziatura = 0;      // cellspacing: between rows
        double BordoCelle = 0;      // the border attribute: also around every cell
        double ImbottituraCelle = 0; // cellpadding: above and below the text of a cell
        double Altezza = 0;         // the rows ended
        double Riga = 0;            // the tallest cell of the row being read
        bool CellaAperta = false;
        double Cella = 0;      // what the open cell holds so far
        double BordiCella = 0; // its paddings and borders
    };

    // The reading, as Qt's: the text, where it stands, the "<" of the last tag.
    void Leggi();
    void LeggiTag();
    void LeggiChiusura();
    void LeggiEsclamativo();
    QString LeggiEntita();
    QString LeggiParola();
    Attributi LeggiAttributi();
    void SaltaSpazi();
    bool Prefisso(QChar c, qsizetype avanti = 0) const
    {
        return m_pos + avanti < m_t.size() && m_t.at(m_pos + avanti) == c;
    }
    /// A character of the text, its references resolved.
    void Testo(QChar c);
    void Tag(const QString& nome, bool chiuso, const Attributi& attributi);
    void FoglioDiStile(const QString& testo);

    qint64 InizioTag() const { return m_inizioTag; }
    /// The index of the character being read.
    qint64 Letti() const { return m_pos - 1; }
    void Limite(const QString& messaggio, qint64 posizione);
    void Parola(bool carattere);
    /// The lines of the innermost open element (of the body's defaults when none is open).
    Righe RigheInUso() const;
    void ChiudiFino(int elemento);
    /// Opens an element as a child of the innermost open one.
    void ApriElemento(const QString& nome, const Attributi& attributi);
    /// Whether the open element `i` is a block to Qt (a paragraph, a cell, an item: not a table
    /// nor a row).
    bool BloccoAperto(int i) const;
    void NuovaRiga(Tabella& tabella);
    void Cella(Tabella& tabella, const Attributi& attributi, const Misure& misure);
    void ContaCelle(Tabella& tabella);

    /// What the rules of the style sheet and the element's own style ask of it.
    Misure MisureDi(const QString& nome, const Attributi& attributi, Misure& certe) const;
    /// A paragraph ends (a block begins or ends): the next text begins another.
    void FineParagrafo();
    /// A line begins, as tall as the lines of the innermost element.
    void NuovaLinea(double altezza);
    /// Height added to the paragraph (when `paragrafo`) and to the cell being read.
    void Cresce(double punti, bool paragrafo);
    void ChiudiCella(Tabella& tabella);
    void ChiudiRiga(Tabella& tabella);
    /// The height of the paragraph and of the open cells against the limit.
    void ControllaAltezze();

    QStringView m_t;
    qsizetype m_pos = 0;
    qsizetype m_inizioTag = 0;
    bool m_stileUltimo = false; // the <style> just opened is the last element read: text goes to it
    QString m_stile;
    int m_nascosti = 0; // <style> and <script> open: their text is not laid out

    QStringList m_aperti;
    std::vector<char> m_modi;   // of each open element: 'b' block, 't' table, 'i' inline, 'n' not shown
    std::vector<Righe> m_righe; // of each open element
    std::vector<Tabella> m_tabelle;
    std::vector<Regola> m_regole;
    int m_elenchi = 0;
    qint64 m_celle = 0;
    int m_parola = 0;
    double m_paragrafo = 0; // the height of the paragraph being read
    bool m_inLinea = false; // a line of it has begun
    double m_linea = 0;     // the height of that line
    QString m_errore;
    qint64 m_posizioneErrore = 0;
    qint64 m_rilevato = 0;
};
