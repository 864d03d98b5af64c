/*
 * Tests the template module in four groups. The first covers compiling a template with a part
 * resolver, filling it from a set of datasets, and the errors and limits it reports. The second
 * checks how long stored words are broken and cut in the output. The third checks the value
 * formatter and the truth test used by sections. The last reads page settings from the head's meta
 * tags. Each test walks a table of cases under SCOPED_TRACE, so a failing case names its template
 * and the remaining cases still run. Most template cases go through Genera, which compiles with
 * Parti as the include resolver and fills from a fresh Dati() each time.
 */
#include "kvt_test_support.h"
#include "u_KVTFormati.h"
#include "u_KVTImpaginatore.h"
#include "u_KVTModello.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTextBoundaryFinder>

namespace
{
/// Two people (one with hostile notes), the figures of a document and an empty dataset.
TKVTInsiemeDati Dati()
{
    // Built anew on every call, so each Genera call fills from the same unchanged data.
    TKVTInsiemeDati dati;
    // The second row has Eta 0, so an Eta section takes its inverted branch for that row. Its
    // notes hold template braces and an ampersand, which must come out escaped and never be
    // expanded a second time.
    TKVTDataset persona(QStringLiteral("Persona"), {QStringLiteral("Nome"), QStringLiteral("Cognome"),
                                                    QStringLiteral("Eta"), QStringLiteral("Note")});
    persona.AggiungiRiga(
        {QStringLiteral("Anna"), QStringLiteral("Rossi"), 30, QStringLiteral("<script>alert('x')</script>")});
    persona.AggiungiRiga({QStringLiteral("Luca"), QStringLiteral("Bianchi"), 0, QStringLiteral("{{x}} & co")});
    dati.Aggiungi(persona);
    TKVTDataset calcoli(QStringLiteral("Calcoli"),
                        {QStringLiteral("Totale"), QStringLiteral("Flag"), QStringLiteral("Zero"),
                         QStringLiteral("Vuoto"), QStringLiteral("Data"), QStringLiteral("NoData"),
                         QStringLiteral("Testo"), QStringLiteral("Nota")});
    // Totale sits on a half cent to test rounding. Flag is -1 and counts as true, while Zero and
    // Vuoto count as false. NoData holds the no-date value, Testo carries an ampersand and a
    // newline for escaping and br, and Nota ends in CRLF, which br must drop rather than turn into
    // a break.
    calcoli.AggiungiRiga({1234.565, -1, 0, QString(), QDate(2026, 3, 5), QDate(1900, 1, 1), QStringLiteral("a & b\nc"),
                          QStringLiteral("LICENZIATO IL 20/03/2026\r\n")});
    dati.Aggiungi(calcoli);
    // A dataset with a column but no rows: its inverted section prints, its normal section prints
    // nothing and its value prints empty.
    dati.Aggiungi(TKVTDataset(QStringLiteral("Vuoto"), {QStringLiteral("A")}));
    return dati;
}

/// Parts of the include cases.
const QHash<QString, QString> kParti = {
    {QStringLiteral("parte"), QStringLiteral("[{{Calcoli.Zero|intero}}]")},
    {QStringLiteral("errata"), QStringLiteral("ok\n  {{Pippo}}")},
    {QStringLiteral("ricorsiva"), QStringLiteral("x{{> ricorsiva}}")},
    {QStringLiteral("p1"), QStringLiteral("{{> p2}}")},
    {QStringLiteral("p2"), QStringLiteral("{{> p3}}")},
    {QStringLiteral("p3"), QStringLiteral("{{> p4}}")},
    {QStringLiteral("p4"), QStringLiteral("{{> p5}}")},
    {QStringLiteral("p5"), QStringLiteral("{{> p6}}")},
    {QStringLiteral("p6"), QStringLiteral("{{> p7}}")},
    {QStringLiteral("p7"), QStringLiteral("{{> p8}}")},
    {QStringLiteral("p8"), QStringLiteral("{{> p9}}")},
    {QStringLiteral("p9"), QStringLiteral("fondo")},
    {QStringLiteral("sezioni"), QStringLiteral("{{#Persona}}{{#Persona}}x{{/Persona}}{{/Persona}}")},
};

// The resolver handed to Compila fills the file only for names in kParti and returns false
// otherwise, which the error cases expect to surface as "parte ... non trovata". For example,
// "parte" becomes the file "_parte.html" with the text "[{{Calcoli.Zero|intero}}]".
bool Parti(const QString& nome, SKVTFileModello& file)
{
    if (!kParti.contains(nome))
        return false;
    // Fields in order: the file name reported in errors, an empty second field, and the template
    // text.
    file = {u'_' + nome + QStringLiteral(".html"), QString(), kParti.value(nome)};
    return true;
}

QString Genera(const QString& testo)
{
    // Compiles under the name prova.html, so errors outside parts report that file, then fills the
    // result from new data.
    return TKVTModello::Compila({QStringLiteral("prova.html"), QString(), testo}, Parti)->Genera(Dati());
}
} // namespace

TEST(TKVTModello, FillsValuesLoopsConditionsAndParts)
{
    struct Caso
    {
        const char* modello;
        const char* atteso;
    };
    // The cases show that names and formats ignore letter case and spaces around them. A value's
    // column resolves inside its own section, a value outside any section takes the first row, and
    // a section over a column runs only when that value is true. In the Calcoli case only Flag and
    // Data print, giving "FD".
    const Caso casi[] = {
        {"{{Calcoli.Totale|euro}}", "1.234,57"},
        {"{{ Calcoli.Totale | num2 }}", "1.234,57"},
        {"{{calcoli.TOTALE|EURO}}", "1.234,57"},
        {"{{Persona.Nome}}", "Anna"},
        {"{{#Persona}}{{Nome}};{{/Persona}}", "Anna;Luca;"},
        {"{{#Persona}}{{Persona.Cognome}} {{/Persona}}", "Rossi Bianchi "},
        {"{{#Persona}}{{#Eta}}{{Nome}}{{/Eta}}{{^Eta}}({{Nome}}){{/Eta}}{{/Persona}}", "Anna(Luca)"},
        {"{{^Vuoto}}nessuno{{/Vuoto}}{{#Vuoto}}x{{/Vuoto}}[{{Vuoto.A}}]", "nessuno[]"},
        {"{{#Calcoli.Flag}}F{{/Calcoli.Flag}}{{#Calcoli.Zero}}Z{{/Calcoli.Zero}}{{#Calcoli.Vuoto}}V{{/Calcoli.Vuoto}}"
         "{{#Calcoli.NoData}}N{{/Calcoli.NoData}}{{#Calcoli.Data}}D{{/Calcoli.Data}}",
         "FD"},
        {"{{#Persona}}{{Note}}|{{/Persona}}", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;|{{x}} &amp; co|"},
        {"<td title=\"{{Persona.Note}}\">", "<td title=\"&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;\">"},
        {"{{Calcoli.Testo|br}}", "a &amp; b<br>c"},
        {"[{{Calcoli.Nota|br}}]", "[LICENZIATO IL 20/03/2026]"},
        {"a{{! un commento }}b{{> parte}}", "ab[0]"},
        {"{{#Persona}}{{> parte}}{{/Persona}}", "[0][0]"},
        {"{{> p2}}", "fondo"}, // eight parts deep
        {"<style>p { color: red; }</style><p>{{Calcoli.Data}}</p>",
         "<style>p { color: red; }</style><p>05/03/2026</p>"},
    };
    // One case per iteration; the trace prints the template if an expectation in it fails.
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.modello);
        // Catching the template error turns a case that throws into a reported failure with its
        // message, instead of ending the loop.
        try
        {
            EXPECT_EQ(Genera(QString::fromUtf8(c.modello)), QString::fromUtf8(c.atteso));
        }
        catch (const EKVTModello& e)
        {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(TKVTModello, ReportsEachFaultWithFileLineAndColumn)
{
    struct Caso
    {
        const char* modello;
        const char* file;
        int riga;
        int colonna;
        const char* messaggio;
    };
    const Caso casi[] = {
        {"{{Nessuno.X}}", "prova.html", 1, 1, "dataset sconosciuto \"Nessuno\""},
        {"ab\n  {{Persona.Pippo}}", "prova.html", 2, 3, "colonna sconosciuta \"Pippo\" nel dataset \"Persona\""},
        {"x {{Calcoli.Totale|valuta}}", "prova.html", 1, 3, "formato sconosciuto \"valuta\""},
        {"{{Calcoli.Totale|euro|num2}}", "prova.html", 1, 1, "un valore ammette un solo formato"},
        {"\n\n{{Persona}}", "prova.html", 3, 1, "il dataset \"Persona\" non è un valore"},
        {"{{Pippo}}", "prova.html", 1, 1, "nome sconosciuto \"Pippo\""},
        {"{{#Vuoto}}{{Pippo}}{{/Vuoto}}", "prova.html", 1, 11, "nome sconosciuto \"Pippo\""},
        {"{{#Calcoli.Zero}}{{Calcoli.Manca}}{{/Calcoli.Zero}}", "prova.html", 1, 18, "colonna sconosciuta \"Manca\""},
        {"<p>{{{Persona.Nome}}}</p>", "prova.html", 1, 4, "\"{{{\" non è ammesso"},
        {"{{& Persona.Nome}}", "prova.html", 1, 1, "\"{{&\" non è ammesso"},
        {"{{#Persona}}\nx", "prova.html", 1, 1, "sezione \"#Persona\" non chiusa"},
        {"{{#Persona}}{{/Calcoli}}", "prova.html", 1, 13,
         "chiusura \"{{/Calcoli}}\" diversa dalla sezione \"Persona\""},
        {"x\n{{/Persona}}", "prova.html", 2, 1, "chiusura \"{{/Persona}}\" senza sezione aperta"},
        {"{{#Persona|euro}}{{/Persona}}", "prova.html", 1, 1, "nome non valido \"Persona|euro\""},
        {"x {{> manca}}", "prova.html", 1, 3, "parte \"_manca.html\" non trovata"},
        {"{{> Parte}}", "prova.html", 1, 1, "nome di parte non valido \"Parte\""},
        {"{{> errata}}", "_errata.html", 2, 3, "nome sconosciuto \"Pippo\""},
        {"{{> ricorsiva}}", "_ricorsiva.html", 1, 2, "inclusione ricorsiva di \"_ricorsiva.html\""},
        {"<b>{{> p1}}</b>", "_p8.html", 1, 1, "inclusioni annidate oltre 8 livelli (\"_p9.html\")"},
        {"{{#Persona}}{{#Persona}}{{#Persona}}{{#Persona}}\n{{#Persona}}{{^Persona}}x{{/Persona}}"
         "{{/Persona}}{{/Persona}}{{/Persona}}{{/Persona}}{{/Persona}}",
         "prova.html", 2, 13, "sezioni annidate oltre 5 livelli (\"^Persona\")"},
        {"{{#Persona}}{{#Persona}}{{#Persona}}{{#Persona}}{{> sezioni}}"
         "{{/Persona}}{{/Persona}}{{/Persona}}{{/Persona}}",
         "_sezioni.html", 1, 13, "sezioni annidate oltre 5 livelli (\"#Persona\")"},
        {"{{Persona.Nome", "prova.html", 1, 1, "tag non chiuso"},
        {"{{  }}", "prova.html", 1, 1, "tag vuoto"},
        {"<td class={{Persona.Nome}}>", "prova.html", 1, 11, "un valore può stare solo nel testo"},
        {"<td class='{{Persona.Nome}}'>", "prova.html", 1, 12, "un valore può stare solo nel testo"},
        {"<{{Persona.Nome}}>", "prova.html", 1, 2, "un valore può stare solo nel testo"},
        {"<script>var a = \"{{Persona.Nome}}\";</script>", "prova.html", 1, 18, "un valore può stare solo nel testo"},
        {"<!-- {{Persona.Nome}} -->", "prova.html", 1, 6, "un valore può stare solo nel testo"},
        {"{{#Persona}}\n {{Note|euro}}{{/Persona}}", "prova.html", 2, 2,
         "Note: il valore \"<script>alert('x')</script>\" "
         "non è un numero (formato euro)"},
        {"{{Persona.Nome|data}}", "prova.html", 1, 1, "Persona.Nome: il valore \"Anna\" non è una data"},
    };
    // Every case must throw; the failure after Genera is reached only if it returns normally.
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.modello);
        try
        {
            Genera(QString::fromUtf8(c.modello));
            ADD_FAILURE() << "nessun errore";
        }
        catch (const EKVTModello& e)
        {
            EXPECT_EQ(e.Errore().File, QString::fromUtf8(c.file));
            EXPECT_EQ(e.Errore().Riga, c.riga);
            EXPECT_EQ(e.Errore().Colonna, c.colonna);
            // Only the start of the message is compared, so it may go on with more detail.
            EXPECT_TRUE(e.Errore().Messaggio.startsWith(QString::fromUtf8(c.messaggio))) << e.what();
            // Only the limits of nesting are limits; the rest is written wrong.
            EXPECT_EQ(e.Errore().Limite, e.Errore().Messaggio.contains(QStringLiteral("annidate oltre")));
        }
    }
}

// A template that would fill memory or run without end is stopped at the line of the section
// that repeats: a document beyond 500,000 characters, sections entered more than 1,000,000
// times. Five nested sections over small data are a document like any other.
TEST(TKVTModello, FillingStopsAtTheLimitsWithTheLineOfTheSection)
{
    // One row of a million characters, twenty numbered rows and two rows with 1 and 2 feed the
    // three limit cases.
    TKVTInsiemeDati dati;
    TKVTDataset grande(QStringLiteral("Grande"), {QStringLiteral("Testo")});
    grande.AggiungiRiga({QString(1'000'000, u'x')});
    dati.Aggiungi(grande);
    TKVTDataset venti(QStringLiteral("Venti"), {QStringLiteral("N")});
    for (int i = 0; i < 20; ++i)
        venti.AggiungiRiga({i});
    dati.Aggiungi(venti);
    TKVTDataset due(QStringLiteral("Due"), {QStringLiteral("N")});
    due.AggiungiRiga({1});
    due.AggiungiRiga({2});
    dati.Aggiungi(due);

    struct Caso
    {
        const char* modello;
        int riga;
        int colonna;
        const char* messaggio; // empty: filled
    };
    const Caso casi[] = {
        // 20 × 20 rows of 1,000,000 characters: the first passes 500,000.
        {"<p>{{#Venti}}\n  {{#Venti}}{{#Grande}}{{Testo}}{{/Grande}}{{/Venti}}{{/Venti}}</p>", 2, 13,
         "documento troppo grande: il testo prodotto supera 500000 caratteri"},
        // Five levels of 20 rows: a row of the first level enters 1 + 20 × (1 + 20 × (1 + 20 × (1 +
        // 20))) = 168,421 sections; after five such rows (842,105) the sixth enters its own (1), 18
        // second-level rows of 8,421 (151,578), one more (1) and 15 third-level rows of 421 (6,315):
        // 1,000,000 in all, and the 1,000,001st is the next third-level row, at line 2, column 1.
        {"{{#Venti}}{{#Venti}}\n{{#Venti}}{{#Venti}}{{#Venti}}{{/Venti}}{{/Venti}}{{/Venti}}{{/Venti}}{{/Venti}}", 2,
         1, "documento troppo grande: le sezioni si ripetono più di 1000000 volte"},
        {"{{#Due}}{{#Due}}{{#Due}}{{#Due}}{{#Due}}{{N}}{{/Due}}{{/Due}}{{/Due}}{{/Due}}{{/Due}}", 0, 0, ""},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.modello);
        // Compiled outside the try, since these templates are valid and only filling may hit a
        // limit.
        const auto modello =
            TKVTModello::Compila({QStringLiteral("prova.html"), QString(), QString::fromUtf8(c.modello)}, Parti);
        try
        {
            const QString uscita = modello->Genera(dati);
            // An empty expected message marks the case that must fill without error.
            EXPECT_EQ(*c.messaggio, 0) << "nessun errore";
            if (*c.messaggio == 0)
            {
                // Five nested sections of two rows each reach the innermost level 2^5 = 32 times,
                // printing 1 and 2 alternately: "12" sixteen times.
                EXPECT_EQ(uscita, QStringLiteral("12").repeated(16)) << "two rows at each of five levels";
            }
        }
        catch (const EKVTModello& e)
        {
            EXPECT_EQ(e.Errore().File, QStringLiteral("prova.html"));
            EXPECT_EQ(e.Errore().Riga, c.riga);
            EXPECT_EQ(e.Errore().Colonna, c.colonna);
            EXPECT_EQ(e.Errore().Messaggio, QString::fromUtf8(c.messaggio));
            // Both output limits are reported as limits, unlike the faults of a badly written
            // template.
            EXPECT_TRUE(e.Errore().Limite);
        }
    }
}

// A stored text prints with an invisible break every ParolaStampata (100) characters of a long
// word, and cut with "…" past ValoreStampato: breaks and cut fall only between whole characters
// as a reader sees them, never between a letter and its accent ("e" and U+0301), inside an emoji
// joined from several or inside a flag. A single character longer
// than a word may be is broken between its code points, so that no word outgrows the bound.
TEST(TKVTModello, BreaksALongWordOnlyBetweenWholeCharacters)
{
    // Two code units that a reader sees as one character.
    const QString eAccento = QStringLiteral("e") + QChar(0x0301);
    const QString famiglia = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    const QString bandiera = QString::fromUtf8("\xF0\x9F\x87\xAE\xF0\x9F\x87\xB9");
    // One character of 151 code units, too long for any word, so only this case may be broken
    // between code points.
    const QString accenti = QStringLiteral("a") + QString(150, QChar(0x0301));
    struct Caso
    {
        const char* nome;
        QString testo;
        QString stampato;    // the text printed, breaks aside
        bool dentroUnCarattere; // the one character over 100 code units is broken inside
    };
    // The plain, accented, emoji and flag texts are each long enough to need several breaks. The
    // short words never reach 100 code units and need none.
    const Caso casi[] = {
        {"letters", QString(250, u'Z'), QString(250, u'Z'), false},
        {"letters with combining accents", eAccento.repeated(60), eAccento.repeated(60), false},
        {"an emoji joined from three", famiglia.repeated(30), famiglia.repeated(30), false},
        {"flags", bandiera.repeated(40), bandiera.repeated(40), false},
        {"short words", QStringLiteral("caff") + eAccento + QStringLiteral(" ") + eAccento.repeated(10),
         QStringLiteral("caff") + eAccento + QStringLiteral(" ") + eAccento.repeated(10), false},
        // 1 + 2 x 5000 = 10.001 code units: the cut at 10.000 would split the last e from its accent.
        {"cut past 10.000", QStringLiteral("x") + eAccento.repeated(5000),
         QStringLiteral("x") + eAccento.repeated(4999) + QChar(0x2026), false},
        {"one letter under 150 accents", accenti, accenti, true},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTInsiemeDati dati;
        TKVTDataset d(QStringLiteral("D"), {QStringLiteral("Testo")});
        d.AggiungiRiga({c.testo});
        dati.Aggiungi(d);
        // The template prints the single row's value with no format.
        const QString uscita =
            TKVTModello::Compila({QStringLiteral("prova.html"), QString(), QStringLiteral("{{D.Testo}}")}, Parti)
                ->Genera(dati);
        // Every character comes back, in order: the breaks are invisible.
        EXPECT_EQ(QString(uscita).remove(QChar(0x200B)), c.stampato);
        // Each break stands where the printed text has a boundary between whole characters, and
        // no word runs past 100 code units.
        QTextBoundaryFinder confini(QTextBoundaryFinder::Grapheme, c.stampato);
        // The words' lengths are summed without the break characters, so posizione is an offset
        // into the printed text and can be checked against its grapheme boundaries.
        qsizetype posizione = 0;
        int interni = 0;
        const QStringList parole = uscita.split(QChar(0x200B));
        for (qsizetype i = 0; i < parole.size(); ++i)
        {
            EXPECT_LE(parole[i].size(), TKVTModello::ParolaStampata) << i;
            posizione += parole[i].size();
            // A position is checked only between two words, not after the last one.
            if (i + 1 < parole.size())
            {
                confini.setPosition(posizione);
                // Counts breaks that fall inside a character; only the 151-code-unit case may have
                // any.
                interni += confini.isAtBoundary() ? 0 : 1;
            }
        }
        EXPECT_EQ(interni > 0, c.dentroUnCarattere) << interni;
        // A text over 100 code units with no space must have been broken at least once; this also
        // holds for the cut text.
        if (c.testo.size() > TKVTModello::ParolaStampata && !c.testo.contains(u' '))
        {
            EXPECT_GT(parole.size(), 1);
        }
    }
}

TEST(TKVTModello, ReadsTheVersionOfTheFirstComment)
{
    // An empty resolver is enough, as neither template includes a part.
    const auto modello =
        TKVTModello::Compila({QStringLiteral("a.html"), QString(), QStringLiteral("{{! versione 7 }}\n<p>")}, {});
    EXPECT_EQ(modello->Versione(), 7);
    // The same comment after "<p>" gives version 0, so the version is read only from a comment at
    // the very start.
    EXPECT_EQ(TKVTModello::Compila({QStringLiteral("a.html"), QString(), QStringLiteral("<p>{{! versione 7 }}")}, {})
                  ->Versione(),
              0);
}

TEST(KVTFormattaValore, WritesEachFormatTheItalianWay)
{
    struct Caso
    {
        QVariant valore;
        const char* formato;
        const char* atteso;
    };
    // The values 2.675 and 1.005 are stored in binary just below the half, yet round up to 2,68
    // and 1,01. -0.004 rounds to 0,00 with no sign. tariffa keeps two to four decimals, qta drops
    // trailing zeros up to two, and intero rounds halves away from zero, so -2.5 gives -3. hhmm
    // and ore read minutes: 510 is 8:30 and 8,50 hours. giorno counts from Monday as 1, so 3 is
    // Mercoledì and 7 Domenica. The no-date values and empty variants print empty.
    const Caso casi[] = {
        {1234.565, "euro", "1.234,57"},
        {2.675, "euro", "2,68"},
        {1.005, "num2", "1,01"},
        {-1234.5, "num2", "-1.234,50"},
        {-0.004, "euro", "0,00"},
        {1234567.891, "euro", "1.234.567,89"},
        {1234.56789, "num4", "1.234,5679"},
        {7.01, "tariffa", "7,01"},
        {1.72, "tariffa", "1,72"},
        {14.00921, "tariffa", "14,0092"},
        {7, "tariffa", "7,00"},
        {8.5, "qta", "8,5"},
        {8, "qta", "8"},
        {8.256, "qta", "8,26"},
        {1234.5, "intero", "1.235"},
        {-2.5, "intero", "-3"},
        {QStringLiteral("12.5"), "num2", "12,50"},
        {QDate(2026, 3, 5), "data", "05/03/2026"},
        {QStringLiteral("2026-03-05"), "data", "05/03/2026"},
        {QStringLiteral("2026-03-05 14:07:00"), "dataora", "05/03/2026 14:07"},
        {QStringLiteral("2026-03-05T14:07:00.000"), "dataora", "05/03/2026 14:07"},
        {QDateTime(QDate(2026, 3, 5), QTime(9, 5)), "data", "05/03/2026"},
        {QDate(1900, 1, 1), "data", ""},
        {QDate(1899, 12, 30), "dataora", ""},
        {QVariant(), "data", ""},
        {QVariant(QMetaType::fromType<double>()), "euro", ""},
        {1, "mese", "Gennaio"},
        {12, "mese", "Dicembre"},
        {13, "mese", ""},
        {3, "giorno", "Mercoledì"},
        {7, "giorno", "Domenica"},
        {510, "hhmm", "8:30"},
        {65, "hhmm", "1:05"},
        {510, "ore", "8,50"},
        {45, "ore", "0,75"},
        {1, "sino", "Sì"},
        {0, "sino", "No"},
        {-1, "sino", ""},
        {QStringLiteral("a&b"), "testo", "a&b"},
        {2026, "", "2026"},
        {12.5, "", "12,5"},
        {0.1 + 0.2, "", "0,3"},
        {QDate(2026, 3, 5), "", "05/03/2026"},
        {QDateTime(QDate(2026, 3, 5), QTime(10, 30)), "", "05/03/2026 10:30"},
        {QStringLiteral("2026-03-05 00:00:00"), "", "05/03/2026"},
        {QStringLiteral("testo"), "", "testo"},
        // The registry's places: an accented final vowel is written with an apostrophe.
        {QStringLiteral("FORLI'"), "luogo", "FORLÌ"},
        {QStringLiteral("FORLI' DEL SANNIO"), "luogo", "FORLÌ DEL SANNIO"},
        {QStringLiteral("CANTU'"), "luogo", "CANTÙ"},
        {QStringLiteral("Citta' di Castello"), "luogo", "Città di Castello"},
        {QStringLiteral("SANT'ANGELO LODIGIANO"), "luogo", "SANT'ANGELO LODIGIANO"},
        {QStringLiteral("L'AQUILA"), "luogo", "L'AQUILA"},
        {QStringLiteral("Milano"), "luogo", "Milano"},
        // A day after its article, elided before the 8th and the 11th, in the letter case of the format.
        {QDate(2026, 12, 11), "il", "l'11/12/2026"},
        {QStringLiteral("2026-12-08"), "del", "dell'08/12/2026"},
        {QDate(2026, 12, 12), "al", "al 12/12/2026"},
        {QDate(2026, 12, 1), "dal", "dal 01/12/2026"},
        {QDate(2026, 12, 11), "nel", "nell'11/12/2026"},
        {QDate(2026, 12, 11), "IL", "L'11/12/2026"},
        {QDate(2026, 12, 12), "IL", "IL 12/12/2026"},
        {QDateTime(QDate(2026, 12, 11), QTime(10, 30)), "il", "l'11/12/2026 10:30"},
        {QDate(1900, 1, 1), "il", ""},
        {QVariant(), "del", ""},
    };
    for (const Caso& c : casi)
    {
        // The trace names the format and value, since the cases have no template text.
        SCOPED_TRACE(std::string(c.formato) + " " + c.valore.toString().toStdString());
        QString testo;
        QString errore;
        // The formatter returns whether it succeeded, writing the text and any error into the out
        // parameters. Every case here must succeed, and the error text is printed if one fails.
        EXPECT_TRUE(KVTFormattaValore(c.valore, QString::fromUtf8(c.formato), testo, &errore)) << errore.toStdString();
        EXPECT_EQ(testo, QString::fromUtf8(c.atteso));
    }
}

TEST(KVTValoreVero, FalseOnlyForNothingZeroAndTheNoDate)
{
    struct Caso
    {
        QVariant valore;
        bool vero;
    };
    // The no-date values count as false both as dates and as text, while any other date, nonzero
    // number or non-blank text is true, -1 included.
    const Caso casi[] = {
        {QVariant(), false},
        {QVariant(QMetaType::fromType<int>()), false},
        {QString(), false},
        {QStringLiteral("  "), false},
        {QStringLiteral("0"), false},
        {0, false},
        {0.0, false},
        {false, false},
        {QDate(1900, 1, 1), false},
        {QStringLiteral("1900-01-01"), false},
        {QDate(1899, 12, 30), false},
        {-1, true},
        {1, true},
        {0.001, true},
        {true, true},
        {QStringLiteral("x"), true},
        {QDate(2026, 1, 1), true},
        {QStringLiteral("2026-01-01 08:00:00"), true},
    };
    for (const Caso& c : casi)
    {
        // An empty variant's type has no name, so "nullo" stands in to keep the trace text valid.
        SCOPED_TRACE(std::string(c.valore.metaType().name() ? c.valore.metaType().name() : "nullo") + " " +
                     c.valore.toString().toStdString());
        EXPECT_EQ(KVTValoreVero(c.valore), c.vero);
    }
}

TEST(KVTLeggiImpostazioniPagina, ReadsThePageOfTheHeadAndRefusesUnknownValues)
{
    struct Caso
    {
        const char* testo;
        QPageLayout::Orientation orientamento;
        QMarginsF margini;
        bool numeri;
    };
    // With no meta tags the page is A4, portrait, with 15 on every side and page numbers shown. A
    // single margin value applies to all four sides and accepts a decimal comma. Four values map
    // to QMarginsF(left, top, right, bottom) as (40, 10, 20, 30), so they are read as top, right,
    // bottom, left. Tag and attribute names ignore letter case.
    const Caso casi[] = {
        {"<head></head>", QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), true},
        {"<meta name=\"pagina\" content=\"A4 orizzontale\">", QPageLayout::Landscape, QMarginsF(15, 15, 15, 15), true},
        {"<META NAME=\"margini\" CONTENT=\"12,5\"/>", QPageLayout::Portrait, QMarginsF(12.5, 12.5, 12.5, 12.5), true},
        {"<meta name=\"margini\" content=\"10 20 30 40\"><meta name=\"numeri-pagina\" content=\"no\">",
         QPageLayout::Portrait, QMarginsF(40, 10, 20, 30), false},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.testo);
        const SKVTImpostazioniPagina p =
            KVTLeggiImpostazioniPagina(QString::fromUtf8(c.testo), QStringLiteral("a.html"));
        // No case changes the page size, so it stays A4 throughout.
        EXPECT_EQ(p.Formato, QPageSize::A4);
        EXPECT_EQ(p.Orientamento, c.orientamento);
        EXPECT_EQ(p.Margini, c.margini);
        EXPECT_EQ(p.NumeriPagina, c.numeri);
    }

    struct Errore
    {
        const char* testo;
        int riga, colonna;
        const char* messaggio;
    };
    const Errore errori[] = {
        {"<head>\n  <meta name=\"pagina\" content=\"Lettera\">", 2, 3, "pagina \"Lettera\" sconosciuta"},
        {"<meta name=\"margini\" content=\"abc\">", 1, 1, "margine \"abc\" non valido"},
        {"<meta name=\"margini\" content=\"90\">", 1, 1, "margine \"90\" non valido"},
        {"<meta name=\"margini\" content=\"1 2\">", 1, 1, "margini: un valore, o quattro"},
        {"x<meta name=\"numeri-pagina\" content=\"forse\">", 1, 2, "numeri-pagina \"forse\" non valido"},
    };
    for (const Errore& e : errori)
    {
        SCOPED_TRACE(e.testo);
        try
        {
            // Reading must throw, so the failure below is reached only if it returns.
            KVTLeggiImpostazioniPagina(QString::fromUtf8(e.testo), QStringLiteral("a.html"));
            ADD_FAILURE() << "nessun errore";
        }
        catch (const EKVTModello& ecc)
        {
            // Page errors carry the file name given to the reader, as template errors do.
            EXPECT_EQ(ecc.Errore().File, QStringLiteral("a.html"));
            EXPECT_EQ(ecc.Errore().Riga, e.riga);
            EXPECT_EQ(ecc.Errore().Colonna, e.colonna);
            EXPECT_TRUE(ecc.Errore().Messaggio.startsWith(QString::fromUtf8(e.messaggio))) << ecc.what();
        }
    }
}
