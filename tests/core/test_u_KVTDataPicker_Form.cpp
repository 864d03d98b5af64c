/*
 * Tests Tform_DataPicker, the modal window that lists the rows of a SELECT and returns a template
 * filled from the row chosen. The fixture creates t_scelta with six rows chosen for the cases:
 * mixed letter case, a "%" and a "_" inside names, dates and amounts. Most tests drive the window
 * through its widgets (search box and button, header clicks, double click, OK and Annulla). Modal
 * runs go through Scegli, which posts the action so it runs only once the window's loop is
 * running. Other tests cover the width limits, the warning given when no row is found, and the
 * path through KVTInterazione and TKVTInterazioneQt, including amounts shown with decimals.
 */
#include "kvt_test_support.h"
#include "u_KVTDataPicker_Form.h"
#include "u_KVTDatabase.h"
#include "u_KVTInterazioneQt.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>

namespace
{
// The headers are also the names the template uses between "#" signs. The third one is "Nato il",
// not the column name Nato, so "#Nato il#" is what fills with the date.
const QString kIntestazioni = QStringLiteral("Numero, Nome, Nato il, Importo");
// Each column's share of the grid's width, in percent. WidthIsKeptWithinItsLimits checks that Nome
// gets its 45.
const QString kLarghezze = QStringLiteral("15,45,20,20");

/// Every row of the picker's table, in the SELECT's order.
SKVTIstruzioneSQL Tutte()
{
    // The empty list means the SELECT has no "?" to bind.
    return {QStringLiteral("SELECT Numero, Nome, Nato, Importo FROM t_scelta ORDER BY Numero"), {}};
}

/// The first column of the rows the grid shows.
QStringList Numeri(const Tform_DataPicker& p)
{
    QStringList numeri;
    // Reads column 0 of each visible row in display order, so the list reflects both the current
    // sort and the current filter.
    for (int r = 0; r < p.sg_Dati->rowCount(); ++r)
        numeri.append(p.sg_Dati->item(r, 0)->text());
    return numeri;
}

/// Shows the picker modally and lets `azione` act on it once it is up; a picker the action
/// leaves open is cancelled after a few seconds, so a fault cannot hang the test.
QString Scegli(Tform_DataPicker& p, const SKVTIstruzioneSQL& select, const QString& modello,
               const std::function<void()>& azione)
{
    // A zero-delay timer fires only when an event loop runs. Seleziona's modal loop is the first
    // to run here, so azione acts on the window already shown.
    QTimer::singleShot(0, &p, azione);
    QTimer guardia;
    guardia.setSingleShot(true);
    // done() ends the modal loop and makes Seleziona return empty. guardia lives on this stack
    // frame until Seleziona returns, so it cannot fire into a later test.
    QObject::connect(&guardia, &QTimer::timeout, &p, [&p] { p.done(KVT_MR_ANNULLA); });
    guardia.start(5000);
    // Returns only when the window closes: the filled template on a choice, an empty string when
    // cancelled.
    return p.Seleziona(select, modello, kIntestazioni, kLarghezze);
}
} // namespace

class Tform_DataPickerTest : public KVTTestFinestre
{
  protected:
    void SetUp() override
    {
        KVTTestFinestre::SetUp();
        // If the base SetUp failed fatally (for instance, no database), creating the table would
        // only pile further errors onto that failure.
        if (HasFatalFailure())
            return;
        TKVTDatabase db;
        db.Query(
            QStringLiteral("CREATE TABLE t_scelta (Numero INTEGER, Nome TEXT, Nato DATE, Importo DOUBLE PRECISION)"),
            1);
        struct Riga
        {
            int numero;
            const char* nome;
            QDate nato;
            double importo;
        };
        // ROSSI MARIO and BIANCHI MARIOLINA contain MARIO without starting with it, and "de Mario
        // Anna" is lower case. Row 31 holds a literal "50%". "A_B SNC" next to "AXB SNC" shows
        // whether "_" acts as a one-character wildcard.
        const Riga righe[] = {
            {9, "ROSSI MARIO", QDate(1970, 5, 2), 1250.5},  {10, "BIANCHI MARIOLINA", QDate(1985, 1, 20), 980},
            {2, "de Mario Anna", QDate(1990, 12, 1), 7.25}, {31, "SCONTO 50% SUL TOTALE", QDate(2001, 3, 4), 0},
            {4, "A_B SNC", QDate(1962, 7, 7), 12},          {5, "AXB SNC", QDate(1962, 7, 8), 13},
        };
        for (const Riga& r : righe)
            db.Query(QStringLiteral("INSERT INTO t_scelta (Numero, Nome, Nato, Importo) VALUES (?, ?, ?, ?)"), 1,
                     {r.numero, QString::fromUtf8(r.nome), r.nato, r.importo});
    }
};

// The search keeps the rows with a cell that begins with the text (or, after a leading "%",
// contains it), in any letter case and over every column as shown; "%" and "_" inside the
// text are the characters themselves.
TEST_P(Tform_DataPickerTest, SearchNarrowsTheRows)
{
    Tform_DataPicker p;
    p.SQL = Tutte();
    p.Intestazioni = kIntestazioni;
    struct Caso
    {
        const char* ricerca;
        QStringList numeri;
    };
    // "MARIO" finds nothing because no cell begins with it, while "%MARIO" finds it inside three
    // names. "A_B" keeps row 4 but not row 5, so "_" is literal. "%50%SUL" finds nothing because
    // the second "%" is literal and the name has "50% SUL" with a space. A lone "%" is an empty
    // "contains", so every row passes.
    const Caso casi[] = {
        {"", {"2", "4", "5", "9", "10", "31"}},
        {"MARIO", {}},
        {"ROSSI", {"9"}},
        {"%MARIO", {"2", "9", "10"}},
        {"de mario", {"2"}},
        {"A_B", {"4"}},
        {"%50%", {"31"}},
        {"%50%SUL", {}},
        {"31", {"31"}},    // a number
        {"20/01", {"10"}}, // the date as shown
        {"1250,5", {"9"}}, // the amount as shown
        {"%", {"2", "4", "5", "9", "10", "31"}},
        {"NESSUNO", {}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.ricerca);
        // setText does not emit textEdited, so here it is the button click that applies the
        // search.
        p.edit_trova->setText(QString::fromUtf8(c.ricerca));
        p.cmd_Cerca->click();
        EXPECT_EQ(Numeri(p), c.numeri);
        EXPECT_EQ(p.sg_Dati->columnCount(), 4); // the header stays when nothing passes
    }
    // The search runs as the user types.
    p.edit_trova->clear();
    p.cmd_Cerca->click();
    p.edit_trova->setText(QStringLiteral("AX"));
    // textEdited is the signal typing emits, so this stands for the user's keystrokes; no click
    // follows, yet the grid must already be filtered.
    emit p.edit_trova->textEdited(p.edit_trova->text());
    EXPECT_EQ(Numeri(p), QStringList{QStringLiteral("5")}) << "typed text not applied";
}

// A header click sorts by that column, ascending; clicking it again sorts descending, and so
// every later click; another column sorts ascending again. Numbers and dates sort by value.
TEST_P(Tform_DataPickerTest, HeaderClicksSort)
{
    Tform_DataPicker p;
    p.SQL = Tutte();
    p.Intestazioni = kIntestazioni;
    // Fills the grid without showing the window, so the header clicks below act on a loaded table.
    p.CaricaDati(p.SQL, p.Intestazioni, -1, QString());
    struct Caso
    {
        int colonna;
        QStringList numeri;
    };
    // A second click on column 0 turns it descending, and a third keeps it descending. Column 2
    // sorts by date (1962-07-07 of row 4 first, 2001 of row 31 last). Column 3 sorts by value, so
    // 980 comes before 1250.5 where text order would put it after. Column 1 ignores case, placing
    // "de Mario Anna" between BIANCHI and ROSSI.
    const Caso casi[] = {
        {0, {"2", "4", "5", "9", "10", "31"}}, {0, {"31", "10", "9", "5", "4", "2"}},
        {0, {"31", "10", "9", "5", "4", "2"}}, {2, {"4", "5", "9", "10", "2", "31"}},
        {3, {"31", "2", "4", "5", "10", "9"}}, {1, {"4", "5", "10", "2", "9", "31"}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.colonna);
        emit p.sg_Dati->horizontalHeader()->sectionClicked(c.colonna);
        EXPECT_EQ(Numeri(p), c.numeri);
    }
    // A search keeps the order chosen.
    p.edit_trova->setText(QStringLiteral("%SNC"));
    p.cmd_Cerca->click();
    // The last click sorted Nome ascending, so the two SNC rows stay in that order after the
    // search.
    EXPECT_EQ(Numeri(p), (QStringList{QStringLiteral("4"), QStringLiteral("5")}));
}

TEST_P(Tform_DataPickerTest, ChoosingARowFillsTheTemplate)
{
    // A name found among the headers is replaced wherever it appears, twice for #Numero#. #Altro#
    // matches no header and stays as written.
    const QString modello = QStringLiteral("#Numero#|#Nome#|#Nato il#|#Importo#|#Numero#|#Altro#");
    {
        SCOPED_TRACE("double click");
        Tform_DataPicker p;
        KVTAvvisiQt avvisi;
        bool okAllInizio = true;
        const QString scelto =
            Scegli(p, Tutte(), modello,
                   [&]
                   {
                       // Read before any row is chosen, to check that OK starts disabled.
                       okAllInizio = p.cmd_ok->isEnabled();
                       KVTSalvaSchermata(&p, QStringLiteral("Tform_DataPicker-") +
                                                 QString::fromStdString(KVTNomeBackend({GetParam(), 0})));
                       // Sorted by Numero, the rows are 2, 4, 5, 9, 10, 31, so row 4 is Numero 10.
                       // The date fills as 20/01/1985 and the amount 980 without decimals.
                       emit p.sg_Dati->cellDoubleClicked(4, 1);
                   });
        EXPECT_FALSE(okAllInizio);
        EXPECT_EQ(scelto, QStringLiteral("10|BIANCHI MARIOLINA|20/01/1985|980|10|#Altro#"));
        // KVTAvvisiQt collects Qt's warnings; the double-click path must raise none.
        EXPECT_TRUE(avvisi.Avvisi.isEmpty()) << avvisi.Avvisi.join(u'\n').toStdString();
    }
    {
        SCOPED_TRACE("OK after a search, with bound values");
        Tform_DataPicker p;
        const SKVTIstruzioneSQL select = {
            QStringLiteral("SELECT Numero, Nome, Nato, Importo FROM t_scelta WHERE Importo < ? ORDER BY Numero"),
            {100.0}};
        const QString scelto = Scegli(p, select, QStringLiteral("#Nome#"),
                                      [&]
                                      {
                                          p.edit_trova->setText(QStringLiteral("AX"));
                                          p.cmd_Cerca->click();
                                          p.sg_Dati->setCurrentCell(0, 0);
                                          p.cmd_ok->click();
                                      });
        EXPECT_EQ(scelto, QStringLiteral("AXB SNC"));
    }
    {
        SCOPED_TRACE("Annulla");
        Tform_DataPicker p;
        EXPECT_EQ(Scegli(p, Tutte(), modello,
                         [&]
                         {
                             p.sg_Dati->setCurrentCell(0, 0);
                             // Annulla returns an empty string even though a row was chosen.
                             p.cmd_annulla->click();
                         }),
                  QString());
    }
    {
        SCOPED_TRACE("a search forgets the row chosen before it");
        Tform_DataPicker p;
        bool okDopo = true;
        EXPECT_EQ(Scegli(p, Tutte(), modello,
                         [&]
                         {
                             p.sg_Dati->setCurrentCell(0, 0);
                             p.edit_trova->setText(QStringLiteral("ROSSI"));
                             p.cmd_Cerca->click();
                             // The search cleared the chosen row, so OK is disabled and its click
                             // does nothing. Closing with KVT_MR_OK and no row still gives an
                             // empty string.
                             okDopo = p.cmd_ok->isEnabled();
                             p.cmd_ok->click();
                             p.done(KVT_MR_OK);
                         }),
                  QString());
        EXPECT_FALSE(okDopo);
    }
}

TEST_P(Tform_DataPickerTest, NoRowsGiveAWarningWithoutTheWindow)
{
    Tform_DataPicker p;
    bool mostrato = false;
    const QString scelto =
        Scegli(p, {QStringLiteral("SELECT Numero, Nome FROM t_scelta WHERE Nome = ?"), {QStringLiteral("X")}},
               QStringLiteral("#Numero#"), [&] { mostrato = p.isVisible(); });
    EXPECT_EQ(scelto, QString());
    EXPECT_FALSE(mostrato);
    // interazione is the fixture's scripted interaction. It records each message's text and kind,
    // so the warning is checked without a real dialog.
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Nessun dato per la selezione")});
    EXPECT_EQ(interazione.TipiMessaggi, QList<TKVTTipoMessaggio>{TKVTTipoMessaggio::Avviso});
}

TEST_P(Tform_DataPickerTest, WidthIsKeptWithinItsLimits)
{
    struct Caso
    {
        int richiesta;
        int larghezza;
    };
    // 100 is raised to 200, 640 is kept, and 2000 is capped at 1440. The value is only stored
    // until the window is shown.
    for (const Caso c : {Caso{100, 200}, Caso{640, 640}, Caso{2000, 1440}})
    {
        SCOPED_TRACE(c.richiesta);
        Tform_DataPicker p;
        p.ImpostaLarghezza(c.richiesta);
        EXPECT_EQ(p.LarghezzaDaApplicare, c.larghezza);
    }
    // Shown, the window takes it; the columns share it by the percentages.
    Tform_DataPicker p;
    p.ImpostaLarghezza(800);
    int larghezza = 0;
    int nome = 0;
    Scegli(p, Tutte(), QString(),
           [&]
           {
               larghezza = p.width();
               nome = p.sg_Dati->columnWidth(1);
               p.done(KVT_MR_ANNULLA);
           });
    EXPECT_EQ(larghezza, 800);
    // The Nome column gets 45% of the grid's width less 30 pixels; a grid 770 wide, for example,
    // gives (770 - 30) * 45 / 100 = 333.
    EXPECT_EQ(nome, (p.sg_Dati->width() - 30) * 45 / 100);
}

// Logic reaches the picker through the interaction: the program's own opens the window, the
// tests' one chooses a row of the same SELECT.
TEST_P(Tform_DataPickerTest, LogicPicksThroughTheInteraction)
{
    // The scripted interaction answers the first Seleziona with row 3 (Numero 9, ROSSI MARIO in
    // Numero order) and the second with -1, no row, which gives an empty string.
    interazione.RigheScelte = {3, -1};
    const SKVTIstruzioneSQL select = Tutte();
    EXPECT_EQ(KVTInterazione().Seleziona(select, QStringLiteral("#Nome# (#Numero#)"), kIntestazioni, kLarghezze),
              QStringLiteral("ROSSI MARIO (9)"));
    EXPECT_EQ(KVTInterazione().Seleziona(select, QStringLiteral("#Nome#"), kIntestazioni, kLarghezze), QString());
    // Both requests are recorded with the same SKVTIstruzioneSQL, so logic hands the interaction
    // the SELECT itself rather than rows.
    EXPECT_EQ(interazione.SelezioniRichieste, (QList<SKVTIstruzioneSQL>{select, select}));

    TKVTInterazioneQt qt;
    QTimer guardia;
    // Closes any modal window after five seconds, so a window left open cannot hang the test.
    QObject::connect(&guardia, &QTimer::timeout,
                     []
                     {
                         if (QWidget* w = QApplication::activeModalWidget())
                             w->close();
                     });
    guardia.start(5000);
    QTimer::singleShot(0,
                       []
                       {
                           auto* p = qobject_cast<Tform_DataPicker*>(QApplication::activeModalWidget());
                           ASSERT_NE(p, nullptr);
                           // 700 is the width passed as the last argument of qt.Seleziona below.
                           EXPECT_EQ(p->width(), 700);
                           emit p->sg_Dati->cellDoubleClicked(0, 0);
                       });
    // Row 0 in Numero order is Numero 2.
    EXPECT_EQ(qt.Seleziona(select, QStringLiteral("#Numero#"), kIntestazioni, kLarghezze, 700), QStringLiteral("2"));
}

// A name is found typed with or without its accents and apostrophes, as in the persons window.
TEST_P(Tform_DataPickerTest, NamesAreFoundWithOrWithoutAccents)
{
    TKVTDatabase db;
    // Added here only, with an accented Ò and an apostrophe.
    db.Query(QStringLiteral("INSERT INTO t_scelta (Numero, Nome, Nato, Importo) VALUES (?, ?, ?, ?)"), 1,
             {40, QStringLiteral("D'AMICO NICOLÒ"), QDate(1999, 1, 1), 1});
    Tform_DataPicker p;
    p.SQL = Tutte();
    p.Intestazioni = kIntestazioni;
    // These are, in order: no accent, an apostrophe after the O, lower case with the accent, the
    // apostrophe dropped, the apostrophe kept, and a typographic apostrophe followed by the start
    // of the first name. Each must find row 40 alone.
    for (const char* ricerca : {"%NICOLO", "%NICOLO'", "%nicolò", "DAMICO", "D'AMICO", "d’amico n"})
    {
        SCOPED_TRACE(ricerca);
        p.edit_trova->setText(QString::fromUtf8(ricerca));
        p.cmd_Cerca->click();
        EXPECT_EQ(Numeri(p), QStringList{QStringLiteral("40")});
    }
}

// Money shows with its cents when asked ("980,00", "1250,50", "7,25"), in the window and in the
// template the choice fills, on both databases; the other columns keep their own form, the
// amounts stay right-aligned and sort as numbers.
TEST_P(Tform_DataPickerTest, AmountsShowWithTheirCentsWhenAsked)
{
    // One entry per column, separated by commas; only Importo asks for 2 decimals.
    const QString decimali = QStringLiteral(",,,2");
    // Row 0 gives Numero 2 with 7,25, and row 4 gives Numero 10, whose 980 shows as 980,00.
    interazione.RigheScelte = {0, 4};
    EXPECT_EQ(KVTInterazione().SelezionaConDecimali(Tutte(), QStringLiteral("#Numero# #Importo#"), kIntestazioni,
                                                    kLarghezze, decimali),
              QStringLiteral("2 7,25"));
    EXPECT_EQ(KVTInterazione().SelezionaConDecimali(Tutte(), QStringLiteral("#Importo#"), kIntestazioni, kLarghezze,
                                                    decimali),
              QStringLiteral("980,00"));

    TKVTInterazioneQt qt;
    QTimer::singleShot(0,
                       [this]
                       {
                           auto* p = qobject_cast<Tform_DataPicker*>(QApplication::activeModalWidget());
                           ASSERT_NE(p, nullptr);
                           QStringList importi;
                           for (int r = 0; r < p->sg_Dati->rowCount(); ++r)
                               importi.append(p->sg_Dati->item(r, 3)->text());
                           // In Numero order the amounts are 7.25, 12, 13, 1250.5, 980 and 0, each
                           // shown with two decimals and a comma.
                           EXPECT_EQ(importi, (QStringList{QStringLiteral("7,25"), QStringLiteral("12,00"),
                                                           QStringLiteral("13,00"), QStringLiteral("1250,50"),
                                                           QStringLiteral("980,00"), QStringLiteral("0,00")}));
                           EXPECT_EQ(p->sg_Dati->item(0, 0)->text(), QStringLiteral("2")); // a whole number
                           EXPECT_TRUE(p->sg_Dati->item(0, 3)->textAlignment() & Qt::AlignRight);
                           // The screenshot is saved for one backend only, so the name does not
                           // need the backend's name in it.
                           if (GetParam() == KVTBackend::SQLite)
                               KVTSalvaSchermata(p, QStringLiteral("Tform_DataPicker-importi"));
                           // Row 3 is Numero 9, whose amount fills the template as 1250,50.
                           emit p->sg_Dati->cellDoubleClicked(3, 0);
                       });
    EXPECT_EQ(qt.SelezionaConDecimali(Tutte(), QStringLiteral("#Importo#"), kIntestazioni, kLarghezze, decimali, 600),
              QStringLiteral("1250,50"));
}

KVT_SU_ENTRAMBI(Tform_DataPickerTest);
