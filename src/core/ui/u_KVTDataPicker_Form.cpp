/*
 * Runs a modal row picker over a SELECT. Seleziona stores the query, captions and widths, and
 * CaricaDati runs the query, turns each record into a Riga, keeps those that Passa accepts, orders
 * them with Confronta and fills the grid. The search button, typing and header clicks all call
 * CaricaDati again using the stored ColonnaOrdine, Ordinamento and TestoRicerca. The grid's
 * selection signals set RigaScelta and enable OK, and after exec Seleziona reads that row's cells
 * to fill the template.
 */
#include "u_KVTDataPicker_Form.h"

#include "u_KVTDatabase.h"
#include "u_KVTDialetto.h"
#include "u_KVTGlobali.h"
#include "u_KVTInterazione.h"
#include "u_KVTUtilsQt.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace
{
/// One row of the SELECT: its values, for sorting, and its cells as the grid shows them.
struct Riga
{
    // Index i of valori and of celle is the same column i, so sorting can use the typed value
    // while the search and the grid use the text.
    QVariantList valori;
    QStringList celle;
};

// Only these types count as numbers; a number that arrives as text is compared as text, so "10"
// sorts before "9".
bool Numerico(const QVariant& v)
{
    switch (v.typeId())
    {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

/// The order of two values of one column: empty values first, numbers by value, dates by
/// date, texts alphabetically without regard to letter case.
int Confronta(const QVariant& a, const QVariant& b)
{
    // Empty values sort before the rest: null against 5 gives -1, and two nulls give 0.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (Numerico(a) && Numerico(b))
    {
        const double x = a.toDouble();
        const double y = b.toDouble();
        // Integers and decimals are both compared as double: 2 against 2.5 gives -1.
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : (a.toDate() > b.toDate() ? 1 : 0);
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : (a.toDateTime() > b.toDateTime() ? 1 : 0);
    // Any other pair, including mixed types, is compared as text; the case-sensitive second
    // compare breaks ties, so "ABC" and "abc" never count as equal.
    const int c = QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    return c != 0 ? c : QString::compare(a.toString(), b.toString());
}

/// Whether a row passes the search text: one of its cells begins with it (contains it, when
/// the text begins with "%"), letter case ignored.
bool Passa(const Riga& riga, const QString& ricerca)
{
    if (ricerca.isEmpty())
        return true;
    // A leading "%" switches from a prefix match to a containment match, and it is removed before
    // comparing.
    const bool ovunque = ricerca.startsWith(u'%');
    // Names are compared as the persons window compares them: without accents and apostrophes.
    const QString cercato = TKVTDialetto::TestoSenzaAccenti(ovunque ? ricerca.mid(1) : ricerca);
    for (const QString& testo : riga.celle)
    {
        const QString cella = TKVTDialetto::TestoSenzaAccenti(testo);
        // For example, "ROS" matches the cell "Rossi" by its start, and "%OSS" matches it
        // anywhere; the search text and the cell go through the same accent transform.
        if (ovunque ? cella.contains(cercato, Qt::CaseInsensitive) : cella.startsWith(cercato, Qt::CaseInsensitive))
            return true;
    }
    // A row that has no cells passes only an empty search.
    return false;
}
} // namespace

Tform_DataPicker::Tform_DataPicker(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("form_DataPicker"));
    setWindowTitle(KVTNomeProgramma());
    resize(483, 480);
    setMinimumSize(200, 300);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 8);
    Panel1 = KVTTestataFinestra(this, QStringLiteral("Selezione dati"), &label_title);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    principale->addWidget(Panel1);

    auto* corpo = new QVBoxLayout();
    corpo->setContentsMargins(8, 4, 8, 0);
    auto* ricerca = new QHBoxLayout();
    Label1 = new QLabel(QStringLiteral("Trova :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    edit_trova = new QLineEdit(this);
    edit_trova->setObjectName(QStringLiteral("edit_trova"));
    FiltroTesto(edit_trova, TKVTValidatoreTesto::Maiuscolo);
    Label1->setBuddy(edit_trova);
    cmd_Cerca = new QPushButton(QStringLiteral("Cerca"), this);
    cmd_Cerca->setObjectName(QStringLiteral("cmd_Cerca"));
    // Enter in the search field presses Cerca; the other two buttons turn off auto-default, so
    // they never take Enter.
    cmd_Cerca->setDefault(true);
    ricerca->addWidget(Label1);
    ricerca->addWidget(edit_trova, 1);
    ricerca->addWidget(cmd_Cerca);
    corpo->addLayout(ricerca);

    Label2 = new QLabel(QStringLiteral("Inserire un valore da ricercare in tutti i campi. Per eseguire ricerche che "
                                       "contengono una parola anteporre il simbolo '%' (es: per cercare il nome MARIO "
                                       "inserire '%MARIO')."),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    corpo->addWidget(Label2);
    Label3 = new QLabel(QStringLiteral("Per ordinare cliccare sulla colonna desiderata."), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    corpo->addWidget(Label3);

    sg_Dati = KVTNuovaGriglia(this, QStringLiteral("sg_Dati"));
    sg_Dati->horizontalHeader()->setSectionsClickable(true);
    corpo->addWidget(sg_Dati, 1);

    auto* pulsanti = new QHBoxLayout();
    pulsanti->addStretch(1);
    cmd_annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    cmd_annulla->setObjectName(QStringLiteral("cmd_annulla"));
    cmd_annulla->setAutoDefault(false);
    cmd_ok = new QPushButton(QStringLiteral("&OK"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_ok->setAutoDefault(false);
    cmd_ok->setEnabled(false);
    pulsanti->addWidget(cmd_annulla);
    pulsanti->addWidget(cmd_ok);
    corpo->addLayout(pulsanti);
    principale->addLayout(corpo, 1);

    connect(cmd_annulla, &QPushButton::clicked, this, [this] { done(KVT_MR_ANNULLA); });
    connect(cmd_ok, &QPushButton::clicked, this, [this] { done(KVT_MR_OK); });
    connect(cmd_Cerca, &QPushButton::clicked, this, &Tform_DataPicker::cmd_CercaClick);
    // Leaving the field only stores the trimmed text; the query runs from Cerca or while typing.
    connect(edit_trova, &QLineEdit::editingFinished, this, &Tform_DataPicker::edit_trovaExit);
    // The rows narrow down while the user types.
    connect(edit_trova, &QLineEdit::textEdited, this, &Tform_DataPicker::cmd_CercaClick);
    connect(sg_Dati, &QTableWidget::cellClicked, this, &Tform_DataPicker::sg_DatiSelectCell);
    // CaricaDati sets the current cell to -1, which also emits this signal; sg_DatiSelectCell
    // ignores the negative row, so that reset stands.
    connect(sg_Dati, &QTableWidget::currentCellChanged, this,
            [this](int riga, int colonna, int, int) { sg_DatiSelectCell(riga, colonna); });
    // The row is chosen first, so that OK is enabled when sg_DatiDblClick checks it.
    connect(sg_Dati, &QTableWidget::cellDoubleClicked, this,
            [this](int riga, int colonna)
            {
                sg_DatiSelectCell(riga, colonna);
                sg_DatiDblClick();
            });
    connect(sg_Dati->horizontalHeader(), &QHeaderView::sectionClicked, this, &Tform_DataPicker::sg_DatiFixedCellClick);

    // FormCreate: the width to apply is the designed one.
    LarghezzaDaApplicare = width();
}

void Tform_DataPicker::ImpostaLarghezza(int larghezza)
{
    // For example, 100 becomes 200 and 2000 becomes 1440.
    LarghezzaDaApplicare = std::clamp(larghezza, 200, 1440);
}

QString Tform_DataPicker::Seleziona(const SKVTIstruzioneSQL& select, const QString& modello,
                                    const QString& intestazioni, const QString& larghezze)
{
    Larghezze = larghezze;
    Intestazioni = intestazioni;
    SQL = select;
    // The first load uses no sort column and no search; with zero rows the dialog is never shown.
    if (CaricaDati(SQL, Intestazioni, -1, QString()) == 0)
    {
        KVTInterazione().Messaggio(QStringLiteral("Nessun dato per la selezione"), TKVTTipoMessaggio::Avviso);
        return QString();
    }
    // Its width and its place at the middle of the screen before it shows: the rule of the screen
    // (the program's) then fits a width larger than a small screen once, before the desktop puts
    // the window on screen; sized when shown, the desktop could keep the larger width.
    resize(LarghezzaDaApplicare, height());
    if (const QScreen* schermo = QApplication::primaryScreen())
        move(schermo->availableGeometry().center() - rect().center());
    // RigaScelta is checked against the row count as well, because it is only valid for the grid
    // as it was last filled.
    if (exec() != KVT_MR_OK || RigaScelta < 0 || RigaScelta >= sg_Dati->rowCount())
        return QString();
    QStringList titoli;
    QStringList celle;
    // Captions and cells are collected by the same column index, so each caption lines up with its
    // cell in the template.
    for (int c = 0; c < sg_Dati->columnCount(); ++c)
    {
        const QTableWidgetItem* titolo = sg_Dati->horizontalHeaderItem(c);
        const QTableWidgetItem* cella = sg_Dati->item(RigaScelta, c);
        titoli.append(titolo ? titolo->text() : QString());
        celle.append(cella ? cella->text() : QString());
    }
    return KVTCompilaModello(modello, titoli, celle);
}

int Tform_DataPicker::CaricaDati(const SKVTIstruzioneSQL& select, const QString& intestazioni, int colonnaOrdine,
                                 const QString& ricerca)
{
    QList<Riga> righe;
    QStringList titoli;
    {
        // The database object lives only inside this block, which ends before the grid is rebuilt.
        TKVTDatabase db;
        db.Apri(select.Testo, select.Parametri);
        titoli = IntestazioniGriglia(db, intestazioni);
        for (db.First(); !db.Eof(); db.Next())
        {
            Riga riga;
            for (int i = 0; i < db.FieldCount(); ++i)
            {
                const TKVTCampo campo = db.Fields(i);
                riga.valori.append(campo.Valore());
                // QList::value returns -1 for a column beyond Decimali, which means the plain
                // form.
                riga.celle.append(TestoCampoGriglia(campo, Decimali.value(i, -1)));
            }
            // Filtering happens while reading, so rows that fail the search are never stored.
            if (Passa(riga, ricerca))
                righe.append(riga);
        }
    }
    // The sort index is checked against the caption count; -1 keeps the SELECT's order.
    if (colonnaOrdine >= 0 && colonnaOrdine < titoli.size())
    {
        const bool discendente = Ordinamento == QLatin1String(" DESC");
        // A stable sort keeps rows with equal values in the SELECT's order; because descending
        // uses c > 0, equal rows stay in that order there too instead of being reversed.
        std::stable_sort(righe.begin(), righe.end(),
                         [&](const Riga& a, const Riga& b)
                         {
                             const int c = Confronta(a.valori.at(colonnaOrdine), b.valori.at(colonnaOrdine));
                             return discendente ? c > 0 : c < 0;
                         });
    }

    // clearContents leaves the header in place, so the column count and captions are set again
    // from this query.
    sg_Dati->clearContents();
    sg_Dati->setColumnCount(static_cast<int>(titoli.size()));
    sg_Dati->setHorizontalHeaderLabels(titoli);
    sg_Dati->setRowCount(static_cast<int>(righe.size()));
    for (int r = 0; r < righe.size(); ++r)
        for (int c = 0; c < righe.at(r).celle.size(); ++c)
        {
            auto* cella = new QTableWidgetItem(righe.at(r).celle.at(c));
            // Numeric values are right-aligned, matching how Confronta treats them as numbers.
            if (Numerico(righe.at(r).valori.at(c)))
                cella->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            sg_Dati->setItem(r, c, cella);
        }
    // The rows have moved: the one chosen before is no longer where it was.
    sg_Dati->setCurrentCell(-1, -1);
    sg_Dati->clearSelection();
    RigaScelta = -1;
    cmd_ok->setEnabled(false);
    // The column count may have changed, so the percentage widths are applied again.
    FormResize();
    // The count is the rows left after the search, not the SELECT's full total.
    return static_cast<int>(righe.size());
}

void Tform_DataPicker::sg_DatiSelectCell(int riga, int)
{
    // Negative rows come from the reset in CaricaDati, and an out-of-range row has no cells to
    // read.
    if (riga < 0 || riga >= sg_Dati->rowCount())
        return;
    RigaScelta = riga;
    cmd_ok->setEnabled(true);
}

void Tform_DataPicker::sg_DatiDblClick()
{
    if (cmd_ok->isEnabled())
        cmd_ok->click();
}

void Tform_DataPicker::sg_DatiFixedCellClick(int colonna)
{
    // Clicking column 2 sorts it ascending, and a second click sorts it descending; a third click
    // keeps it descending. Clicking column 3 then sorts column 3 ascending.
    if (colonna == ColonnaOrdine)
        Ordinamento = QStringLiteral(" DESC");
    else
    {
        ColonnaOrdine = colonna;
        Ordinamento = QStringLiteral(" ASC");
    }
    // The whole SELECT runs again with the current search text, not just a re-sort of the grid.
    CaricaDati(SQL, Intestazioni, ColonnaOrdine, TestoRicerca);
}

void Tform_DataPicker::cmd_CercaClick()
{
    // The text is read from the field first, so the search uses what is typed now rather than what
    // was there when the field was last left.
    edit_trovaExit();
    CaricaDati(SQL, Intestazioni, ColonnaOrdine, TestoRicerca);
}

void Tform_DataPicker::edit_trovaExit()
{
    // For example, "  ROSSI " becomes "ROSSI".
    TestoRicerca = edit_trova->text().trimmed();
}

void Tform_DataPicker::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    // The column widths follow the grid's new width.
    FormResize();
}

void Tform_DataPicker::FormResize()
{
    ImpostaLarghezzeColonne(sg_Dati, Larghezze, sg_Dati->width());
}
