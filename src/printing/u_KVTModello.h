#pragma once

#include "u_KVTDatiReport.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

/// Where a template went wrong: the file (its name, without folder), line and column from 1,
/// and what is wrong, in Italian.
struct SKVTErroreModello
{
    QString File;
    int Riga = 0;
    int Colonna = 0;
    QString Messaggio;
    /// The template passes one of its limits (TKVTModello): its size, the nesting of its sections
    /// or parts, or what it asks of the layout, rather than being written wrong.
    bool Limite = false;

    /// "rep_log.html, riga 3, colonna 7: nome sconosciuto \"Foo\"".
    QString Testo() const;
    bool operator==(const SKVTErroreModello&) const = default;
};

/// The error of a template that cannot be compiled or filled.
class EKVTModello : public std::runtime_error
{
  public:
    explicit EKVTModello(SKVTErroreModello errore);
    const SKVTErroreModello& Errore() const { return m_errore; }

  private:
    SKVTErroreModello m_errore;
};

/// A template file as read: its name for messages ("rep_log.html"), its path and its text.
struct SKVTFileModello
{
    QString Nome;
    QString Percorso;
    QString Testo;
};

/// Finds a shared part by the name an include gives ("stile" for "{{> stile}}", file
/// "_stile.html"); false when there is none.
using TKVTLettoreParti = std::function<bool(const QString& parte, SKVTFileModello& file)>;

/// A compiled template of a printed document: HTML with a small logic-less syntax of tags
/// between "{{" and "}}" (blanks allowed inside):
///   {{DS.Col}} {{Col}} {{DS.Col|euro}}  a value, formatted (u_KVTFormati.h) then escaped;
///   {{#DS}}…{{/DS}}                      once per row of dataset DS ({{^DS}}: once when empty);
///   {{#X}}…{{/X}}  {{^X}}…{{/X}}          once when the value X is true / false;
///   {{> name}}                           the shared part _name.html (name: a-z, 0-9, _);
///   {{! text}}                           a comment; "{{! versione N }}" as first tag is the version.
/// "DS.Col" inside {{#DS}} is the current row, elsewhere DS's first row (blank when empty);
/// "Col" is the column of the innermost enclosing loop that has it; a single name in a
/// section opens a loop when a dataset has that name. Names ignore letter case. Values may
/// stand only in element text or in double-quoted attributes; raw output ("{{{", "{{&") does
/// not exist. Every fault — bad tag, unknown dataset, column or format, a dataset used as a
/// value, an unclosed or mismatched section, a missing include or one nested more than 8
/// deep, sections nested more than 5 deep (parts included inside a section counting too), parts
/// included over 500,000 characters in all, HTML that asks more of the layout than its limits
/// allow (tables, lists or elements nested too deep, a cell spanning too many columns or rows,
/// too many table cells, a word too long) — is an EKVTModello with file, line and column.
/// Filling stops the same way, at the line of the section that repeats (or of the value that
/// passed a limit), when the document would exceed 500,000 characters, its sections would be
/// entered more than 1,000,000 times or its layout would pass a limit ("documento troppo
/// complesso: …"): a template never runs until memory or time runs out, nor crashes the layout,
/// and what passes prints in seconds.
class TKVTModello
{
  public:
    struct Nodo;

    /// The limits of a template, past which it is stopped with an error naming its line: a
    /// template that passes them is laid out and printed within a few seconds and some hundred MB
    /// at most (the yearly log of a busy office, 2,200 rows on 61 pages, is about 311,000
    /// characters).
    /// Sections ({{#…}}, {{^…}}) open one inside the other, across the included parts too.
    static constexpr int SezioniAnnidateMassime = 5;
    /// Characters of the filled document (and of the parts a template includes, read together).
    static constexpr qsizetype CaratteriMassimi = 500'000;
    /// Times the sections of a template may be entered while it is filled.
    static constexpr qint64 RipetizioniMassime = 1'000'000;

    /// The limits of what a document asks of the layout (TKVTMisuraHtml), checked on the template's
    /// own HTML when it is compiled (every section read once, every value empty) and on the filled
    /// document. Laying tables out costs most: a table inside another is laid out again for each
    /// width its cell is tried at, so each level of nesting doubles what it holds (20 levels took
    /// seconds, 25 did not end, 3,000 crashed the program), and every position of a table's grid
    /// costs memory and time even when a spanning cell covers it (2,000 cells spanning 30,000
    /// columns took 1.5 GB). A word without white space is broken letter by letter.
    /// Tables one inside another (the shipped documents use two).
    static constexpr int TabelleAnnidateMassime = 3;
    /// Lists (ul, ol) one inside another.
    static constexpr int ElenchiAnnidatiMassimi = 5;
    /// HTML elements one inside another, of every kind together (the shipped documents use nine).
    static constexpr int ElementiAnnidatiMassimi = 30;
    /// Columns, or rows, one cell may span (colspan, rowspan).
    static constexpr int CelleUniteMassime = 100;
    /// Positions of the tables' grids (rows by columns) in a document, each counted once for every
    /// table that holds it (the yearly log of 2,200 rows has about 11,000).
    static constexpr qint64 CelleMassime = 30'000;
    /// Characters of a word without white space (no-break spaces join words).
    static constexpr int ParolaMassima = 2'000;
    /// Points of height of a paragraph, and of what a table cell holds, as the template asks for
    /// them: the lines written (the first, every <br>, every line of a <pre>) at the size and
    /// line height in force, the margins of the blocks, the tables inside with their rows,
    /// paddings, spacing and borders (a page of A4 is 842 points). A table measures its columns by
    /// laying each cell out on one endless page that ends at the largest coordinate Qt holds
    /// (503,316 points at 1200 dpi, half at 2400); a line past it never finds its page and the
    /// layout never ends. The sizes are read from the template's style (a rule counts for every
    /// element of its tag and classes) and its attributes; a line is 1.5 times its font.
    static constexpr double AltezzaMassima = 100'000;
    /// A text of the data is printed with a place to break the line (an invisible space) every
    /// ParolaStampata characters of a word, and cut with "…" past ValoreStampato characters: the
    /// fields refuse such texts when typed, but one stored before (a surname of 5,000 letters)
    /// still prints, and never makes a template too complex.
    static constexpr int ParolaStampata = 100;
    static constexpr int ValoreStampato = 10'000;
    /// Pages of a laid-out document (TKVTImpaginatore): past them it is not printed. Qt's
    /// coordinates end at about 2,400 pages of A4 at 1200 dpi; a paragraph over many pages is
    /// drawn whole again for each of them.
    static constexpr int PagineMassime = 2000;

    /// Compiles the template and every part it includes. Throws EKVTModello.
    static std::shared_ptr<const TKVTModello> Compila(const SKVTFileModello& file, const TKVTLettoreParti& lettore);
    ~TKVTModello();

    /// Checks every name of the template against the datasets (their names and columns), in
    /// every section whether or not it would be printed. Throws EKVTModello.
    void Verifica(const TKVTInsiemeDati& dati) const;
    /// Checks the names (Verifica), then fills the template with the datasets. Throws EKVTModello,
    /// also for a value that does not suit its format. A euro sign followed by a space is joined
    /// to what follows by a no-break space ("€ 1.003,99" never breaks after the sign).
    QString Genera(const TKVTInsiemeDati& dati) const;

    /// The number of the first comment "{{! versione N }}" of the main file; 0 without one.
    int Versione() const { return m_versione; }
    /// The paths of the main file and of every part it read.
    const QStringList& Percorsi() const { return m_percorsi; }
    /// The name and the text of the main file (its head holds the page directives).
    QString NomeFile() const { return m_nomiFile.value(0); }
    const QString& Testo() const { return m_testo; }

  private:
    TKVTModello() = default;

    std::vector<Nodo> m_nodi;
    QStringList m_nomiFile; // for messages, by index
    QStringList m_percorsi;
    QString m_testo;
    int m_versione = 0;

    friend class TKVTCompilatoreModello;
    friend class TKVTGeneratoreModello;
};
