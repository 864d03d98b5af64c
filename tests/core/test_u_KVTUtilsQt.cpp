/*
 * Tests the Qt helpers and what they guarantee. Numeric and name key filters on line edits keep
 * what is typed and mark a text that is no number in red with a hint. Field texts are read as
 * numbers and written back. A check before saving refuses a window while a field holds no number.
 * The tests also cover column widths in percent, filling a table from a query, and running
 * commands or opening documents. ImpostazioniRegionali fixes the default locale for a scope,
 * Digita types through real key events, Desktop records the URLs that QDesktopServices routes to
 * it, and AttendiFile waits for files written by a started program.
 */
#include "kvt_interazione_scriptata.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTIni.h"
#include "u_KVTUtilsQt.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QUrl>

namespace
{
class ImpostazioniRegionali
{
public:
    // The member initializer copies the current default before setDefault runs, so the destructor
    // restores what was in force at construction. Nested instances therefore unwind in reverse
    // order as their scopes close, as the Italian block inside the C-locale test relies on.
    explicit ImpostazioniRegionali(const QLocale& locale) : m_prima(QLocale()) { QLocale::setDefault(locale); }
    ~ImpostazioniRegionali() { QLocale::setDefault(m_prima); }

private:
    QLocale m_prima;
};

/// Types the characters into the field as key presses ("\b" is backspace).
void Digita(QLineEdit& edit, const QString& tasti)
{
    for (const QChar c : tasti)
    {
        // Backspace goes as Qt::Key_Backspace. Any other character goes as the code of its upper
        // case, so "a" is sent as Qt::Key_A while its text stays "a".
        const int tasto = c == u'\b' ? int(Qt::Key_Backspace) : int(c.toUpper().unicode());
        // The event text is what QLineEdit inserts. It is empty for backspace, so that key deletes
        // instead of inserting.
        QKeyEvent premuto(QEvent::KeyPress, tasto, Qt::NoModifier, c == u'\b' ? QString() : QString(c));
        // sendEvent delivers at once, so when Digita returns, the filter and the field's text,
        // colour and hint already reflect the key.
        QCoreApplication::sendEvent(&edit, &premuto);
        QKeyEvent rilasciato(QEvent::KeyRelease, tasto, Qt::NoModifier, c == u'\b' ? QString() : QString(c));
        QCoreApplication::sendEvent(&edit, &rilasciato);
    }
}

/// Catches the documents handed to the desktop.
class Desktop : public QObject
{
    Q_OBJECT
public:
    // Every URL received, in order of arrival; the tests check them by index.
    QList<QUrl> aperti;
public slots:
    // QDesktopServices::setUrlHandler finds this method by its name as a string, so it must be a
    // slot. That is why the class has Q_OBJECT and the file includes its moc output at the end.
    void Apri(const QUrl& url) { aperti.append(url); }
};

// Checks every 20 between tries and gives up once 5000 ms have elapsed, since the program started
// by EseguiComandoShell writes its file on its own. The last exists check decides the result, so a
// file that appears right at the deadline still counts.
bool AttendiFile(const QString& percorso)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(percorso) && t.elapsed() < 5000)
        KVTAttendi(20);
    return QFile::exists(percorso);
}
} // namespace

// An amount, hour or day field keeps what is typed, never dropping or changing a character: a text
// that is a number reads as one ("," or "." before the decimals, "." between thousands), any other
// ("1e308", "1.2.3", "12,345,6", a letter) stays as typed, shows in red with the rule as its hint,
// and is no number; "1.500" shows both its readings.
TEST(FiltroTasti, NumericFieldsKeepWhatIsTypedAndMarkWhatIsNoNumber)
{
    // In the Italian locale "," is the decimal separator and "." groups thousands; every case
    // below is read that way.
    ImpostazioniRegionali it(QLocale(QLocale::Italian, QLocale::Italy));
    // soloInteri picks the whole-number filter. testo and cursore set the starting text and
    // cursor, tasti are typed there, atteso is the text expected afterwards, and numero says
    // whether that text must count as a number.
    struct Caso
    {
        bool soloInteri;
        const char* testo;
        int cursore;
        const char* tasti;
        const char* atteso;
        bool numero;
    };
    // Example: {false, "12a", 3, "\b", "12", true}. The cursor after "a" makes the backspace
    // remove it, and "12" reads as a number, so the field drops the red and the hint.
    const Caso casi[] = {
        {false, "25", 2, ".", "25.", true},
        {false, "", 0, "1234.56", "1234.56", true},
        {false, "", 0, "1234,56", "1234,56", true},
        {false, "", 0, "-.5", "-.5", true},
        {false, "", 0, "1e308", "1e308", false},      // no power of ten: the "e" is kept, and refused
        {false, "", 0, "1.2.3", "1.2.3", false},      // a second separator is kept, and refused
        {false, "", 0, "12,345,6", "12,345,6", false},
        {false, "", 0, "1.234,56", "1.234,56", true},  // the thousands' dots as the papers print them
        {false, "12", 2, "a", "12a", false},
        {false, "12", 2, " 5", "12 5", false},
        {false, "12a", 3, "\b", "12", true},
        {true, "25", 2, ",", "25,", false},           // whole numbers: no separator
        {true, "", 0, "-5", "-5", true},
        {true, "", 0, "007", "007", true},
        {true, "", 0, "3x", "3x", false},
    };
    for (const Caso& c : casi)
    {
        // Labels each failure with the kind of field, its starting text and the keys typed.
        SCOPED_TRACE(std::string(c.soloInteri ? "integer " : "decimal ") + c.testo + " + " + c.tasti);
        QLineEdit edit;
        // The field's own hint is set first, so the test can check at the end that the filter
        // restores it.
        edit.setToolTip(QStringLiteral("Importo in euro"));
        // Colour before any marking. The red shows as any change from it.
        const QColor testo = edit.palette().color(QPalette::Text);
        FiltroTastiNumerici(&edit, c.soloInteri);
        edit.setText(QString::fromUtf8(c.testo));
        edit.setCursorPosition(c.cursore);
        Digita(edit, QString::fromUtf8(c.tasti));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.atteso));
        // The field's acceptance and KVTNumeroDiCampo must agree on every case, so typing and
        // reading a field follow one rule.
        EXPECT_EQ(edit.hasAcceptableInput(), c.numero);
        EXPECT_EQ(KVTNumeroDiCampo(edit.text(), c.soloInteri).has_value(), c.numero);
        EXPECT_EQ(edit.palette().color(QPalette::Text) != testo, !c.numero);
        // The hint for a text that is no number begins with this rule; the streamed tooltip shows
        // the actual text when the check fails.
        EXPECT_EQ(edit.toolTip().startsWith(QStringLiteral("Non è un numero: scrivere solo cifre")), !c.numero)
            << edit.toolTip().toStdString();
        // Corrected, it shows as before.
        edit.setText(QStringLiteral("5"));
        // Once the text is a number again, both the colour and the field's original hint come
        // back.
        EXPECT_EQ(edit.palette().color(QPalette::Text), testo);
        EXPECT_EQ(edit.toolTip(), QStringLiteral("Importo in euro"));
    }
    // A text read two ways: in red, its hint names the field and shows both readings.
    QWidget finestra;
    auto* griglia = new QGridLayout(&finestra);
    // KVTAggiungiCampo gives the field the label "Premio", and the hint for an ambiguous text
    // quotes that label.
    QLineEdit* premio = KVTNuovoCampo(&finestra, QStringLiteral("edit_premio"));
    FiltroTastiNumerici(premio, false);
    KVTAggiungiCampo(griglia, 0, 0, QStringLiteral("Premio"), premio);
    // With "." both a decimal and a thousands separator, "1.500" reads as 1,5 or as 1500, so it is
    // refused and the hint offers both ways to write it.
    Digita(*premio, QStringLiteral("1.500"));
    EXPECT_FALSE(premio->hasAcceptableInput());
    EXPECT_EQ(premio->toolTip(), QStringLiteral("Il campo \"Premio\" contiene \"1.500\", che si legge in due modi: 1,5 "
                                                "(il punto prima dei decimali) oppure 1.500 (il punto tra le "
                                                "migliaia). Scrivere 1,5 oppure 1500 (o 1.500,00)."));
    // Appending ",00" gives "1.500,00". The decimal comma makes the dot a thousands separator, so
    // the text reads as 1500.
    Digita(*premio, QStringLiteral(",00"));
    EXPECT_TRUE(premio->hasAcceptableInput());
    EXPECT_EQ(KVTNumeroDiCampo(premio->text()), 1500.0);

    // A field that takes no negative numbers; a minus sign alone is a number being typed.
    QLineEdit giorni;
    // The third argument false refuses negatives, so a lone "-" gets the "senza segni" hint. In
    // the decimal field below, the same "-" leaves the hint empty as a number still being typed,
    // even though KVTNumeroDiCampo gives no number for it.
    FiltroTastiNumerici(&giorni, true, false);
    Digita(giorni, QStringLiteral("-"));
    EXPECT_FALSE(giorni.hasAcceptableInput());
    EXPECT_TRUE(giorni.toolTip().startsWith(QStringLiteral("Non è un numero: scrivere solo cifre, senza segni")));
    QLineEdit importo;
    FiltroTastiNumerici(&importo, false);
    Digita(importo, QStringLiteral("-"));
    EXPECT_TRUE(importo.toolTip().isEmpty());
}

// The number of a field's text and the text written again when the field is left: every digit
// typed kept, the decimals of its kind at least; a stored amount shown with the decimals it has.
TEST(FiltroTasti, NumbersOfFieldsAndTheirTexts)
{
    // Italian locale, so "," before the decimals and "." between thousands.
    ImpostazioniRegionali it(QLocale(QLocale::Italian, QLocale::Italy));
    // Each text with its number, or nullopt for none. "1.500" has two readings and so has none. "€
    // 1.500,00" gives 1500, because the euro sign and space go and the comma fixes the dot as
    // thousands. "+5", "inf" and "12 5" are refused, while "12," and ",5" are taken.
    const std::pair<const char*, std::optional<double>> numeri[] = {
        {"12", 12.0},   {" 12,5 ", 12.5}, {"12.5", 12.5},    {"-0,25", -0.25},  {",5", 0.5},
        {"12,", 12.0},  {"", {}},         {"-", {}},         {"1e308", {}},     {"1.2.3", {}},
        {"12,345,6", {}}, {"1.234,56", 1234.56}, {"inf", {}}, {"12 5", {}},     {"+5", {}},
        {"99999999999", 99999999999.0}, {"1.500", {}},   {"1234567890123456", {}},
        {"€ 1.500,00", 1500.0},
    };
    for (const auto& [testo, atteso] : numeri)
    {
        SCOPED_TRACE(testo);
        EXPECT_EQ(KVTNumeroDiCampo(QString::fromUtf8(testo)), atteso);
        bool ok = true;
        // ImportoDaTesto gives 0 with ok false wherever KVTNumeroDiCampo gives nullopt. ok starts
        // true, so the check proves the call sets it.
        EXPECT_EQ(ImportoDaTesto(QString::fromUtf8(testo), &ok), atteso.value_or(0));
        EXPECT_EQ(ok, atteso.has_value());
    }
    // In whole-number mode a decimal part and the ambiguous "1.500" are refused, but a minus sign
    // is taken.
    EXPECT_EQ(KVTNumeroDiCampo(QStringLiteral("12,5"), true), std::nullopt);
    EXPECT_EQ(KVTNumeroDiCampo(QStringLiteral("-12"), true), -12.0);
    EXPECT_EQ(KVTNumeroDiCampo(QStringLiteral("1.500"), true), std::nullopt);

    // Typed text, minimum decimals, and the text written back. "7,12345" with 2 keeps all five
    // decimals. "12,500" with 2 becomes "12,50", with trailing zeros cut to the minimum. "30,0"
    // with 0 becomes "30". Texts that are no number, such as "1e308" and "1.500", come back
    // unchanged.
    const struct
    {
        const char* digitato;
        int decimali;
        const char* atteso;
    } digitati[] = {
        {"12", 2, "12,00"},   {"12.5", 2, "12,50"},     {"7,12345", 2, "7,12345"}, {"99999999999", 2, "99999999999,00"},
        {"-.5", 2, "-0,50"},  {"6.5", 0, "6,5"},        {"30", 0, "30"},           {"1e308", 2, "1e308"},
        {"30,0", 0, "30"},    {"-2,50", 0, "-2,5"},     {"12,500", 2, "12,50"},
        {"1.234,5", 2, "1234,50"}, {"€ 1.234.567", 2, "1234567,00"}, {"1.500", 2, "1.500"},
    };
    for (const auto& d : digitati)
    {
        SCOPED_TRACE(d.digitato);
        EXPECT_EQ(KVTTestoNumeroDigitato(QString::fromUtf8(d.digitato), d.decimali), QString::fromUtf8(d.atteso));
    }

    // Stored value, minimum decimals, and the text shown. 1500 pads to "1500,00", 180.1234 keeps
    // its four decimals, and 5.10580788 shows as "5,1058".
    const struct
    {
        double valore;
        int decimali;
        const char* atteso;
    } mostrati[] = {
        {1500, 2, "1500,00"},        {180.1234, 2, "180,1234"}, {6.5, 0, "6,5"},      {12, 0, "12"},
        {5.10580788, 2, "5,1058"},   {99999999999, 2, "99999999999,00"},              {-26, 0, "-26"},
    };
    for (const auto& m : mostrati)
    {
        SCOPED_TRACE(m.atteso);
        EXPECT_EQ(TestoImportoCampo(m.valore, m.decimali), QString::fromUtf8(m.atteso));
    }
}

// Before a window saves, a field that holds no number is refused: the message names it by its
// label and says how to write it, its tab comes forward and it takes the focus, as typed.
TEST(FiltroTasti, AWindowSavesNothingWhileAFieldHoldsNoNumber)
{
    ImpostazioniRegionali it(QLocale(QLocale::Italian, QLocale::Italy));
    // KVTImpostaInterazione sends messages to this scripted object, whose Messaggi the test reads.
    // It is reset to nullptr at the end so later tests are not affected.
    TKVTInterazioneScriptata interazione;
    KVTImpostaInterazione(&interazione);
    QWidget finestra;
    auto* colonna = new QVBoxLayout(&finestra);
    // The fields sit on the second tab, so the check has to bring that tab forward.
    auto* schede = new QTabWidget(&finestra);
    colonna->addWidget(schede);
    auto* prima = new QWidget;
    auto* storico = new QWidget;
    schede->addTab(prima, QStringLiteral("Anagrafica"));
    schede->addTab(storico, QStringLiteral("Storico"));
    auto* griglia = new QGridLayout(storico);
    QLineEdit* tfr = KVTNuovoCampo(storico, QStringLiteral("edit_tfr"));
    FiltroTastiNumerici(tfr, false);
    // The field stands with its unit in a row of its own, the label's buddy.
    auto* riga = new QWidget(storico);
    auto* conUnita = new QHBoxLayout(riga);
    // tfr moves into riga with its unit label, and riga is what the grid labels. The message at
    // the second failure still names the field by that label.
    tfr->setParent(riga);
    conUnita->addWidget(tfr);
    conUnita->addWidget(new QLabel(QStringLiteral("€"), riga));
    KVTAggiungiCampo(griglia, 0, 0, QStringLiteral("TFR maturato anno corrente"), riga);
    QLineEdit* ore = KVTNuovoCampo(storico, QStringLiteral("edit_ore"));
    FiltroTastiNumerici(ore, false);
    // The label ends in spaces and "*", and the expected message names it without them.
    KVTAggiungiCampo(griglia, 1, 0, QStringLiteral("Totale lavorato nel trimestre  *"), ore);
    // The window is shown so the refused field can really take the focus.
    finestra.show();

    // Empty fields hold no wrong number and pass.
    EXPECT_TRUE(KVTVerificaNumeri(&finestra)); // empty fields
    tfr->setText(QStringLiteral("1500,5"));
    ore->setText(QStringLiteral("12h"));
    // tfr holds a number and ore does not, so exactly one message is expected, for ore, and its
    // text stays as typed.
    EXPECT_FALSE(KVTVerificaNumeri(&finestra));
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Il campo \"Totale lavorato nel trimestre\" non contiene un numero: \"12h\".\r\n"
                                         "\r\nScrivere solo cifre, con la virgola (o il punto) per i decimali e, se si "
                                         "vuole, i punti delle migliaia (per esempio 1.234,56 o 1234,56).\r\n\r\nNulla "
                                         "è stato salvato: correggere il campo.")});
    EXPECT_EQ(schede->currentWidget(), storico);
    EXPECT_EQ(ore->text(), QStringLiteral("12h"));
    // Focus can arrive only after pending events run, so the test waits for it before checking.
    KVTAttendiFinche([&] { return ore->hasFocus(); });
    EXPECT_TRUE(ore->hasFocus());
    ore->setText(QStringLiteral("12"));
    tfr->setText(QStringLiteral("1e308"));
    interazione.Messaggi.clear();
    // The first tab is brought back so the next refusal must switch to the tab holding the field
    // again.
    schede->setCurrentWidget(prima);
    EXPECT_FALSE(KVTVerificaNumeri(&finestra));
    EXPECT_TRUE(interazione.Messaggi.value(0).startsWith(
        QStringLiteral("Il campo \"TFR maturato anno corrente\" non contiene un numero: \"1e308\".")));
    EXPECT_EQ(schede->currentWidget(), storico);
    tfr->setText(QStringLiteral("1500,5"));
    EXPECT_TRUE(KVTVerificaNumeri(&finestra));
    KVTImpostaInterazione(nullptr);
}

// Of "Ma rio_è-Z9.\b", the space, "_", "è", "-" and "." are dropped and the backspace removes the
// "9", leaving "MarioZ". The validator likewise refuses a space.
TEST(FiltroTasti, NameFieldsTakeLettersAndDigitsOnly)
{
    QLineEdit edit;
    FiltroTastiNome(&edit);
    Digita(edit, QStringLiteral("Ma rio_è-Z9.\b"));
    EXPECT_EQ(edit.text(), QStringLiteral("MarioZ"));
    TKVTValidatoreNome v;
    int pos = 0;
    QString t = QStringLiteral("ADMIN01");
    EXPECT_EQ(v.validate(t, pos), QValidator::Acceptable);
    t = QStringLiteral("ADMIN 01");
    EXPECT_EQ(v.validate(t, pos), QValidator::Invalid);
}

// ImpostaLarghezzeColonne takes a comma-separated list of percentages and a total width. Every
// expected width here equals its percent of the total less 30. For example, 430 gives 400, so 50
// is 200, and 30 gives 0, so every column hides.
TEST(Griglie, ColumnWidthsInPercent)
{
    // Four columns, but no list reaches the fourth. Its width of 77 shows that columns past the
    // list are left alone.
    QTableWidget g(2, 4);
    g.setColumnWidth(3, 77);
    struct Caso
    {
        const char* larghezze;
        int totale;
        std::vector<int> attese; // -1: hidden
    };
    const Caso casi[] = {
        {"50,50", 430, {200, 200}},
        {"30,x,70", 330, {90, 100, 210}},
        {"0,100", 130, {-1, 100}},          // 0 hides the column (a key column)
        {"25,25,25", 30, {-1, -1, -1}},
        {"10,20,30", 1030, {100, 200, 300}},  // a hidden column shows again
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.larghezze);
        ImpostaLarghezzeColonne(&g, QString::fromUtf8(c.larghezze), c.totale);
        for (size_t i = 0; i < c.attese.size(); ++i)
        {
            if (c.attese[i] < 0)
                EXPECT_TRUE(g.isColumnHidden(int(i))) << i;
            else
            {
                EXPECT_FALSE(g.isColumnHidden(int(i))) << i;
                EXPECT_EQ(g.columnWidth(int(i)), c.attese[i]) << i;
            }
        }
        // Checked after every case, so no list ever touches the column beyond it.
        EXPECT_EQ(g.columnWidth(3), 77); // beyond the list
    }
}

using Griglie = KVTTestDatabase;

TEST_P(Griglie, FillFromRowsWithCaptions)
{
    // The C locale makes amounts show with a dot, such as "1234.5".
    ImpostazioniRegionali c(QLocale::c());
    TKVTDatabase db;
    db.Query(QStringLiteral("CREATE TABLE t_prova (Codice TEXT, Descrizione TEXT, Importo DOUBLE PRECISION, "
                            "Data DATE, Momento TIMESTAMP, Livello INTEGER)"),
             1);
    db.Query(QStringLiteral("INSERT INTO t_prova VALUES (?, ?, ?, ?, ?, ?)"), 1,
             {QStringLiteral("00001"), QStringLiteral("Rossi"), 1234.5, QDate(2024, 3, 15),
              QStringLiteral("2024-03-15 10:30:00"), 1});
    db.Query(QStringLiteral("INSERT INTO t_prova VALUES (?, NULL, ?, ?, ?, ?)"), 1,
             {QStringLiteral("00002"), 0.1, QDate(1900, 1, 1), QStringLiteral("2024-03-16 00:00:00"), 99});
    QTableWidget g;
    ASSERT_TRUE(db.Apri(QStringLiteral("SELECT Codice, Descrizione, Importo, Data, Momento, Livello FROM t_prova ORDER BY Codice")));
    // In "Codice,, Importo ,Data" the empty entry and the missing ones fall back to the field's
    // name, compared lowercased, and " Importo " is trimmed.
    RiempiGriglia(db, &g, QStringLiteral("Codice,, Importo ,Data"));
    ASSERT_EQ(g.rowCount(), 2);
    ASSERT_EQ(g.columnCount(), 6);
    const auto titolo = [&](int i) { return g.horizontalHeaderItem(i)->text(); };
    EXPECT_EQ(titolo(0), QStringLiteral("Codice"));
    EXPECT_EQ(titolo(1).toLower(), QStringLiteral("descrizione")); // the field's name
    EXPECT_EQ(titolo(2), QStringLiteral("Importo"));
    EXPECT_EQ(titolo(3), QStringLiteral("Data"));
    EXPECT_EQ(titolo(5).toLower(), QStringLiteral("livello"));
    const auto cella = [&](int r, int c) { return g.item(r, c)->text(); };
    EXPECT_EQ(cella(0, 0), QStringLiteral("00001"));
    EXPECT_EQ(cella(0, 1), QStringLiteral("Rossi"));
    EXPECT_EQ(cella(0, 2), QStringLiteral("1234.5"));
    EXPECT_EQ(cella(0, 3), QStringLiteral("15/03/2024"));
    EXPECT_EQ(cella(0, 4), QStringLiteral("15/03/2024 10:30:00"));
    EXPECT_EQ(cella(0, 5), QStringLiteral("1"));
    // A NULL value shows as an empty cell.
    EXPECT_EQ(cella(1, 1), QString());
    EXPECT_EQ(cella(1, 2), QStringLiteral("0.1"));
    EXPECT_EQ(cella(1, 3), QStringLiteral("01/01/1900"));
    // Dates show as dd/MM/yyyy, and a timestamp at midnight shows the date alone, while 10:30
    // keeps its time.
    EXPECT_EQ(cella(1, 4), QStringLiteral("16/03/2024"));

    // amounts are shown with the regional decimal separator, as every window shows them
    {
        // On leaving this block the C locale of the outer instance comes back.
        ImpostazioniRegionali it(QLocale(QLocale::Italian, QLocale::Italy));
        ASSERT_TRUE(db.Apri(QStringLiteral("SELECT Codice, Importo, Data, Livello FROM t_prova ORDER BY Codice")));
        RiempiGriglia(db, &g, QString());
        EXPECT_EQ(cella(0, 1), QStringLiteral("1234,5"));
        EXPECT_EQ(cella(1, 1), QStringLiteral("0,1"));
        EXPECT_EQ(cella(0, 2), QStringLiteral("15/03/2024"));
        EXPECT_EQ(cella(1, 3), QStringLiteral("99"));
        db.Query(QStringLiteral("UPDATE t_prova SET Importo = ? WHERE Codice = ?"), 1,
                 {1234567.25, QStringLiteral("00002")});
        ASSERT_TRUE(db.Apri(QStringLiteral("SELECT Importo FROM t_prova WHERE Codice = ?"), {QStringLiteral("00002")}));
        RiempiGriglia(db, &g, QString());
        // 1234567.25 shows as "1234567,25": the regional decimal comma, but no thousands
        // separator.
        EXPECT_EQ(cella(0, 0), QStringLiteral("1234567,25")); // no thousands separator
    }

    // a query without rows leaves an empty grid with its captions
    ASSERT_TRUE(db.Apri(QStringLiteral("SELECT Codice, Descrizione FROM t_prova WHERE 1 = 0")));
    // With no rows, the grid is still rebuilt from 6 columns to the query's 2, with the given
    // captions.
    RiempiGriglia(db, &g, QStringLiteral("Codice,Nome"));
    EXPECT_EQ(g.rowCount(), 0);
    ASSERT_EQ(g.columnCount(), 2);
    EXPECT_EQ(titolo(1), QStringLiteral("Nome"));
}

KVT_SU_ENTRAMBI(Griglie);

// Each test gets a temporary folder whose name has a space and sets the program's path inside it,
// so "#APPPATH#" in a command becomes that folder. The "file" handler routes opened documents to
// m_desktop instead of the desktop. TearDown undoes both so no later test opens anything.
class ComandoShell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_cartella = m_dir.path() + QStringLiteral("/cartella con spazi/");
        ASSERT_TRUE(QDir().mkpath(m_cartella));
        ImpostaPercorsoEseguibile(m_cartella + QStringLiteral("gruv"));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_desktop, "Apri");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        ImpostaPercorsoEseguibile(QString());
    }

    QTemporaryDir m_dir;
    QString m_cartella;
    Desktop m_desktop;
};

TEST_F(ComandoShell, ExistingDocumentOrFolderOpensOnTheDesktop)
{
    const QString documento = m_cartella + QStringLiteral("Manuale utente.pdf");
    QFile f(documento);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Modes 0 and 1 both open an existing document or folder on the desktop. No .bat file is left
    // in the folder.
    EXPECT_TRUE(EseguiComandoShell(documento, 0));
    EXPECT_TRUE(EseguiComandoShell(m_cartella, 1));
    ASSERT_EQ(m_desktop.aperti.size(), 2);
    EXPECT_EQ(m_desktop.aperti[0], QUrl::fromLocalFile(documento));
    EXPECT_EQ(QDir(m_desktop.aperti[1].toLocalFile()).absolutePath(), QDir(m_cartella).absolutePath());
    EXPECT_FALSE(EseguiComandoShell(documento, 2)); // any other mode does nothing
    EXPECT_EQ(m_desktop.aperti.size(), 2);
    EXPECT_EQ(QDir(m_cartella).entryList({QStringLiteral("*.bat")}, QDir::Files).size(), 0);
}

TEST_F(ComandoShell, ProgramRunsWithItsArgumentsAndNoShell)
{
    // The quotes keep the path with its space as one argument, so touch creates the file in
    // m_cartella.
    EXPECT_TRUE(EseguiComandoShell(QStringLiteral("touch \"#APPPATH#creato.txt\""), 0));
    EXPECT_TRUE(AttendiFile(m_cartella + QStringLiteral("creato.txt")));

    // shell signs stay text: a shell would make "uno" and "due", here touch gets two names
    const QString semplice = m_dir.path() + QStringLiteral("/semplice/");
    ASSERT_TRUE(QDir().mkpath(semplice));
    ImpostaPercorsoEseguibile(semplice + QStringLiteral("gruv"));
    // A folder without spaces lets the unquoted #APPPATH# stay one word. Split on spaces, touch
    // gets "…uno;touch" and "…due", so a file named "uno;touch" appears and "uno" does not.
    EXPECT_TRUE(EseguiComandoShell(QStringLiteral("touch #APPPATH#uno;touch #APPPATH#due"), 1));
    EXPECT_TRUE(AttendiFile(semplice + QStringLiteral("due")));
    EXPECT_TRUE(AttendiFile(semplice + QStringLiteral("uno;touch")));
    EXPECT_FALSE(QFile::exists(semplice + QStringLiteral("uno")));
    EXPECT_EQ(QDir(semplice).entryList({QStringLiteral("*.bat")}, QDir::Files).size(), 0);
    EXPECT_EQ(QDir(m_cartella).entryList({QStringLiteral("*.bat")}, QDir::Files).size(), 0);

    // A program that cannot start and an empty command both return false, and neither reaches the
    // desktop.
    EXPECT_FALSE(EseguiComandoShell(QStringLiteral("programma_che_non_esiste_kvt --prova"), 0));
    EXPECT_FALSE(EseguiComandoShell(QString(), 0));
    EXPECT_TRUE(m_desktop.aperti.isEmpty());
}

#include "test_u_KVTUtilsQt.moc"
