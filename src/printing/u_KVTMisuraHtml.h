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
    int m_confronto = 0;
    int m_trattini = 0;
    qint64 m_letti = 0;
    qint64 m_inizioTag = 0;
};

/// Measures what a document asks of the layout while its HTML is read, and stops at the first
/// limit it passes (the limits are TKVTModello's): elements nested one inside another (in all, and
/// tables and lists apart), columns or rows a cell spans, the cells of the tables (each position of
/// a table's grid, counted once for every table that holds it: a cell of a table inside another
/// costs the layout twice), and the characters of a word without white space. Tags the HTML leaves
/// open close as the layout closes them: a cell at the next cell or row, a row at the next row,
/// an item at the next item of its list, a paragraph at the next paragraph or block; an end tag
/// closes the open elements up to its own, and one without an open element of its name is
/// ignored.
class TKVTMisuraHtml : public TKVTLettoreHtml
{
  public:
    /// The limit passed, in Italian ("tabelle annidate oltre 3 livelli …"); empty while none is.
    const QString& Errore() const { return m_errore; }
    /// Where the limit was passed, as Letti(): the "<" of the tag, or the character of the word.
    qint64 PosizioneErrore() const { return m_posizioneErrore; }

  protected:
    void Testo(QChar c) override;
    void Tag(const QString& nome, bool chiusura, bool vuoto, const Attributi& attributi) override;
    bool Continua() const override { return m_errore.isEmpty(); }

  private:
    struct Tabella
    {
        int Livello = 1;  // tables around it, itself included
        qint64 Righe = 0;
        qint64 Colonne = 0;
        qint64 Contate = 0; // positions of the grid already counted
        qint64 Colonna = 0;
        bool RigaAperta = false;
        std::vector<int> Occupate; // rows still taken in each column by cells spanning rows
    };

    void Limite(const QString& messaggio, qint64 posizione);
    void Parola(bool carattere);
    void Entita();
    /// The nearest open element among `nomi`, from the innermost; -1 when none is open.
    int Aperto(std::initializer_list<const char*> nomi) const;
    void ChiudiFino(int elemento);
    void ChiusureImplicite(const QString& nome);
    void NuovaRiga(Tabella& tabella);
    void Cella(Tabella& tabella, const Attributi& attributi);
    void ContaCelle(Tabella& tabella);

    QStringList m_aperti;
    std::vector<Tabella> m_tabelle;
    int m_elenchi = 0;
    qint64 m_celle = 0;
    int m_parola = 0;
    QString m_entita; // an entity being read ("&nbsp"), empty outside one
    QString m_errore;
    qint64 m_posizioneErrore = 0;
};
