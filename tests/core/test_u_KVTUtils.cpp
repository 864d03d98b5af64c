#include "kvt_test_support.h"
#include "u_KVTUtils.h"

#include <QLocale>

namespace
{
/// Italian regional settings for the length of a test.
class ImpostazioniItaliane
{
public:
    ImpostazioniItaliane() : m_prima(QLocale()) { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
    ~ImpostazioniItaliane() { QLocale::setDefault(m_prima); }

private:
    QLocale m_prima;
};
} // namespace

TEST(NumeriInTesto, PointAsDecimalSeparatorUnderItalianSettings)
{
    ImpostazioniItaliane it;
    EXPECT_EQ(NumeroSQL(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(NumeroSQL(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(NumeroSQL(-7), QStringLiteral("-7"));
    EXPECT_EQ(NumeroSQL(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(NumeroSQL(6.1), QStringLiteral("6.1"));
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(",")); // the regional settings stay as they were
    EXPECT_EQ(QLocale().toString(0.5), QStringLiteral("0,5"));

    EXPECT_EQ(NumeroConPunto(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(NumeroConPunto(0.25), QStringLiteral("0.25"));
    EXPECT_EQ(VirgolaInPunto(QStringLiteral("1,5;2,25")), QStringLiteral("1.5;2.25"));
    EXPECT_EQ(VirgolaInPunto(QString()), QString());
}

TEST(NumeriInTesto, TruncationKeepsTheDecimalValue)
{
    struct Caso
    {
        double valore;
        int decimali;
        double atteso;
    };
    const Caso casi[] = {
        {2.999, 2, 2.99},   {5, 0, 5},           {6.1, 4, 6.1},          {0.58, 4, 0.58},     {7.5, 4, 7.5},
        {-1.234, 2, -1.24}, {1234.56789, 4, 1234.5678}, {8.3549999, 4, 8.3549}, {1.005, 2, 1.0},
        {4.35, 2, 4.35},    {1.15, 1, 1.1},      {0.1 + 0.2, 1, 0.3},    {-6.1, 4, -6.1},     {1234.5678999, 4, 1234.5678},
        {123456789.12345, 4, 123456789.1234}, {9.99, 0, 9},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(QString::number(c.valore, 'g', 17).toStdString() + " to " + std::to_string(c.decimali));
        EXPECT_EQ(TroncaDecimali(c.valore, c.decimali), c.atteso);
    }
}

TEST(TestiEParametri, FieldsAndNamedValues)
{
    const QString abc = QStringLiteral("a|b|c");
    EXPECT_EQ(CampoTesto(abc, QStringLiteral("|"), 0), QStringLiteral("a"));
    EXPECT_EQ(CampoTesto(abc, QStringLiteral("|"), 2), QStringLiteral("c"));
    EXPECT_EQ(CampoTesto(abc, QStringLiteral("|"), 3), QString());
    EXPECT_EQ(CampoTesto(QStringLiteral("a§b\r\nc"), QStringLiteral("§"), 2), QStringLiteral("c"));
    EXPECT_EQ(CampoTesto(QStringLiteral("uno::due"), QStringLiteral("::"), 1), QStringLiteral("due"));
    EXPECT_EQ(CampoTesto(QString(), QStringLiteral("|"), 0), QString());

    const QString lista = QStringLiteral("action=salva\r\nMese=3\nanno=2024\nmese=9\nvuoto=\nnota=a=b");
    EXPECT_EQ(ValoreDaLista(QStringLiteral("mese"), lista), QStringLiteral("3")); // first, any case
    EXPECT_EQ(ValoreDaLista(QStringLiteral("ACTION"), lista), QStringLiteral("salva"));
    EXPECT_EQ(ValoreDaLista(QStringLiteral("vuoto"), lista), QString());
    EXPECT_EQ(ValoreDaLista(QStringLiteral("assente"), lista), QString());
    EXPECT_EQ(ValoreDaLista(QStringLiteral("nota"), lista), QStringLiteral("a=b"));
    EXPECT_EQ(ValoreDaLista(QStringLiteral("action=salva"), lista), QString());

    const QString pagina = QStringLiteral("action=movimento&data=15/03/2024&codice=ORD");
    EXPECT_EQ(ValoreParametro(QStringLiteral("data"), pagina, QStringLiteral("&")), QStringLiteral("15/03/2024"));
    EXPECT_EQ(ValoreParametro(QStringLiteral("codice"), pagina, QStringLiteral("&")), QStringLiteral("ORD"));
    EXPECT_EQ(ValoreParametro(QStringLiteral("mese"), pagina, QStringLiteral("&")), QString());

    EXPECT_EQ(ValoreSe(true, 1, QStringLiteral("no")), QVariant(1));
    EXPECT_EQ(ValoreSe(false, 1, QStringLiteral("no")), QVariant(QStringLiteral("no")));

    const SKVTInfoData i = CalcolaInfoData(QDate(2024, 3, 10));
    EXPECT_EQ(i.GiornoSettimana, 7);
    EXPECT_EQ(i.TestoGiorno, QStringLiteral("Domenica"));
    EXPECT_EQ(i.GiorniMese, 31);
}

// The check every writer applies to the texts typed: NUL and control characters (tabs and line
// breaks, the line and paragraph separators too, only in a note of several lines), the marks that turn the direction of
// the text, and half of a surrogate pair without its other half, which the databases would store changed, are named
// with the field; a whole pair is a character. A password keeps every character but the half pair.
TEST(KVTCaratteriNonAmmessi, NamesTheFieldAndTheCharacter)
{
    const QString emoji = QString::fromUtf16(u"chiave \U0001F511");
    struct Caso
    {
        const char* caso;
        QString testo;
        bool multiRiga;
        QString atteso;
    };
    const Caso casi[] = {
        {"plain text", QStringLiteral("Rossi Anna, via Roma 1"), false, QString()},
        {"a character beyond the basic plane", emoji, false, QString()},
        {"NUL", QStringLiteral("ab") + QChar(0), false, QStringLiteral("carattere di controllo con codice 0")},
        {"escape", QStringLiteral("a") + QChar(0x1B), true, QStringLiteral("carattere di controllo con codice 27")},
        {"a line break in a single line", QStringLiteral("a\nb"), false,
         QStringLiteral("carattere di controllo con codice 10")},
        {"line breaks and tabs in a note", QStringLiteral("a\r\n\tb"), true, QString()},
        // The line and paragraph separators break a line as a line feed does: "ROSSI" and "MARIA"
        // would print on two lines.
        {"a line separator in a single line", QStringLiteral("ROSSI") + QChar(0x2028) + QStringLiteral("MARIA"), false,
         QStringLiteral("carattere di controllo con codice 8232")},
        {"a paragraph separator in a single line", QStringLiteral("ROSSI") + QChar(0x2029), false,
         QStringLiteral("carattere di controllo con codice 8233")},
        {"line and paragraph separators in a note",
         QStringLiteral("prima riga") + QChar(0x2028) + QStringLiteral("seconda") + QChar(0x2029), true, QString()},
        {"a high half alone", QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"), false,
         QStringLiteral("carattere incompleto con codice 55357")},
        {"a high half at the end", QStringLiteral("a") + QChar(0xD83D), true,
         QStringLiteral("carattere incompleto con codice 55357")},
        {"a low half alone", QChar(0xDD11) + QStringLiteral("b"), false,
         QStringLiteral("carattere incompleto con codice 56593")},
        {"two high halves", QString(QChar(0xD83D)) + QChar(0xD83D) + QChar(0xDD11), false,
         QStringLiteral("carattere incompleto con codice 55357")},
        // The marks that turn the direction of the text: "ROSSI\u202Egpj.exe" prints as
        // "ROSSIexe.jpg". Each end of both ranges; the marks of one letter (U+200E) stay.
        {"right-to-left override", QStringLiteral("ROSSI") + QChar(0x202E) + QStringLiteral("gpj.exe"), true,
         QStringLiteral("carattere di controllo con codice 8238")},
        {"left-to-right embedding", QChar(0x202A) + QStringLiteral("Anna"), false,
         QStringLiteral("carattere di controllo con codice 8234")},
        {"left-to-right isolate", QStringLiteral("Anna") + QChar(0x2066), false,
         QStringLiteral("carattere di controllo con codice 8294")},
        {"pop directional isolate", QStringLiteral("Anna") + QChar(0x2069), true,
         QStringLiteral("carattere di controllo con codice 8297")},
        {"left-to-right mark", QStringLiteral("Anna") + QChar(0x200E), false, QString()},
        {"a letter beyond the ranges", QStringLiteral("Anna") + QChar(0x2070), false, QString()},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.caso);
        const QString motivo =
            KVTCaratteriNonAmmessi({{QStringLiteral("Pulito"), QStringLiteral("ok"), 10, false},
                                    {QStringLiteral("Nota"), c.testo, 0, c.multiRiga}});
        EXPECT_EQ(motivo, c.atteso.isEmpty() ? QString()
                                             : QStringLiteral("Il campo \"Nota\" contiene un carattere non ammesso (") +
                                                   c.atteso + QStringLiteral(")."));
        const bool incompleto = c.atteso.startsWith(QStringLiteral("carattere incompleto"));
        EXPECT_EQ(KVTCaratteriNonAmmessi({{QStringLiteral("Password"), c.testo, 0, false, true}}).isEmpty(), !incompleto);
    }
}

// A text the papers print (a name, an address, a note) holds only characters DejaVu Sans, the font
// of every paper, draws: Chinese characters and most emoji would print as empty boxes, and are
// named with their code. Latin letters of every alphabet a worker's name comes in, Greek, Cyrillic,
// the euro sign and the emoticons the font has print. A text that is not printed (a user name, a
// mail text) keeps them all.
TEST(KVTCaratteriNonAmmessi, APrintedTextHoldsOnlyWhatThePapersPrint)
{
    struct Caso
    {
        const char* caso;
        QString testo;
        QString atteso; // the character refused and its code, empty when the text prints
    };
    const Caso casi[] = {
        {"Italian", QStringLiteral("D'Angelo Zoë, via Roma 1"), QString()},
        {"Romanian, Polish, Turkish", QString::fromUtf16(u"Ștefănescu Łucja Öztürk"), QString()},
        {"Cyrillic and Greek", QString::fromUtf16(u"Коваленко Οδυσσέας"), QString()},
        {"money and quotes", QString::fromUtf16(u"€ 1.234,56 – “nota”"), QString()},
        {"an emoticon the font draws", QString::fromUtf16(u"grazie \U0001F600"), QString()},
        {"a Chinese surname", QString::fromUtf16(u"王"), QString::fromUtf16(u"\"王\" (codice U+738B)")},
        {"a Chinese name after Latin letters", QString::fromUtf16(u"LI 明"),
         QString::fromUtf16(u"\"明\" (codice U+660E)")},
        {"an emoji beyond the basic plane", QString::fromUtf16(u"festa \U0001F389"),
         QString::fromUtf16(u"\"\U0001F389\" (codice U+1F389)")},
        {"Korean", QString::fromUtf16(u"김"), QString::fromUtf16(u"\"김\" (codice U+AE40)")},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.caso);
        for (const bool multiRiga : {false, true})
        {
            SKVTLimiteTesto testo{QStringLiteral("Cognome"),
                                  multiRiga ? c.testo + QStringLiteral("\r\n\tseconda riga") : c.testo, 0, multiRiga};
            EXPECT_EQ(KVTCaratteriNonAmmessi(KVTTestiStampati({testo})),
                      c.atteso.isEmpty() ? QString()
                                         : QStringLiteral("Il campo \"Cognome\" contiene il carattere ") + c.atteso +
                                               QStringLiteral(", che i documenti stampati non possono riportare."));
            EXPECT_EQ(KVTCaratteriNonAmmessi({testo}), QString());
        }
    }
    // A control character is told first, as for any text.
    EXPECT_EQ(KVTCaratteriNonAmmessi(KVTTestiStampati({{QStringLiteral("Nome"), QStringLiteral("a\nb")}})),
              QStringLiteral("Il campo \"Nome\" contiene un carattere non ammesso (carattere di controllo con codice "
                             "10)."));
}

// Every day of a month after each article and preposition, in the letter cases of the sentences
// that write them: only the 8th ("otto") and the 11th ("undici") elide the word, with or without
// the day's zero; the 1st is read "primo" and keeps it.
TEST(KVTDataConArticolo, ElidesBeforeTheDaysReadWithAVowel)
{
    struct Articolo
    {
        const char* parola;
        const char* intera; // before any other day
        const char* elisa;  // before the 8th and the 11th
    };
    const Articolo articoli[] = {
        {"il", "il ", "l'"},       {"del", "del ", "dell'"}, {"al", "al ", "all'"},    {"dal", "dal ", "dall'"},
        {"nel", "nel ", "nell'"},  {"sul", "sul ", "sull'"}, {"Il", "Il ", "L'"},      {"Dal", "Dal ", "Dall'"},
        {"IL", "IL ", "L'"},       {"DEL", "DEL ", "DELL'"}, {"AL", "AL ", "ALL'"},    {"DAL", "DAL ", "DALL'"},
        {"entro", "entro ", "entro "},
    };
    for (const Articolo& a : articoli)
        for (int giorno = 1; giorno <= 31; ++giorno)
        {
            const QDate data(2026, 12, giorno);
            const QString scritta = data.toString(QStringLiteral("dd/MM/yyyy"));
            SCOPED_TRACE(std::string(a.parola) + " " + scritta.toStdString());
            const bool elisa = giorno == 8 || giorno == 11;
            const QString attesa = QString::fromUtf8(elisa ? a.elisa : a.intera) + scritta;
            EXPECT_EQ(KVTDataConArticolo(QString::fromUtf8(a.parola), data), attesa);
            EXPECT_EQ(KVTDataConArticolo(QString::fromUtf8(a.parola), scritta), attesa);
        }

    // A day already written: its time, the day without its zero, a day and month; a year is no day.
    struct Testo
    {
        const char* parola;
        const char* giorno;
        const char* atteso;
    };
    const Testo testi[] = {
        {"il", "11/12/2026 10:30", "l'11/12/2026 10:30"},
        {"dal", "8/12/2026", "dall'8/12/2026"},
        {"al", "08/12", "all'08/12"},
        {"nel", "2026", "nel 2026"},
        {"del", "18/12/2026", "del 18/12/2026"},
        {"il", "1/12/2026", "il 1/12/2026"},
    };
    for (const Testo& t : testi)
        EXPECT_EQ(KVTDataConArticolo(QString::fromUtf8(t.parola), QString::fromUtf8(t.giorno)),
                  QString::fromUtf8(t.atteso));
    EXPECT_EQ(KVTDataConArticolo(QStringLiteral("il"), QDate()), QStringLiteral("il "));
}
