#pragma once

#include "u_KVTIstruzioneSQL.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVariantList>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

/// The row picker: the one dialog with which windows let the user choose a row of the
/// database (a person, a contract, a level, a movement type). It runs a SELECT, shows its rows
/// in a grid under the given captions, lets the user narrow them with a search over every
/// column and sort them by a header click, and returns a template filled from the chosen row.
///
/// The search and the sort work on the rows of the SELECT, which runs again for each of them.
/// A search text matches a cell that begins with it, letter case ignored; a text that begins
/// with "%" matches a cell that contains the rest anywhere. Every other character, "%" and "_"
/// included, is taken as it is. Logic reaches the picker through the interaction
/// (IKVTInterazione::Seleziona).
class Tform_DataPicker : public QDialog
{
    Q_OBJECT

  public:
    explicit Tform_DataPicker(QWidget* parent = nullptr);

    /// The width in pixels the window takes when Seleziona shows it, kept between 200 and 1440.
    void ImpostaLarghezza(int larghezza);

    /// Loads the rows of the SELECT and, when there are any, shows the window modally; returns
    /// the template with every "#caption#" replaced by the chosen row's cell (see
    /// KVTCompilaModello). The empty text after "Annulla", when no row was chosen, and when the
    /// SELECT gave no row: then the warning "Nessun dato per la selezione" is shown instead of
    /// the window. Captions and widths (percent) are comma lists. Errors of the SELECT are
    /// raised (EKVTDatabase).
    QString Seleziona(const SKVTIstruzioneSQL& select, const QString& modello, const QString& intestazioni,
                      const QString& larghezze);

    /// Runs the SELECT again and fills the grid with the rows that pass the search text, sorted
    /// by the sort column (-1: in the SELECT's order) in the current direction. Returns the
    /// number of rows shown. The chosen row is forgotten (OK disabled until a row is chosen).
    int CaricaDati(const SKVTIstruzioneSQL& select, const QString& intestazioni, int colonnaOrdine,
                   const QString& ricerca);

    QFrame* Panel1 = nullptr;
    QLabel* label_title = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* edit_trova = nullptr;
    QPushButton* cmd_Cerca = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QTableWidget* sg_Dati = nullptr;
    QPushButton* cmd_annulla = nullptr;
    QPushButton* cmd_ok = nullptr;

    /// The width to apply when shown (pixels).
    int LarghezzaDaApplicare = 0;
    /// The grid row chosen, -1 none.
    int RigaScelta = -1;
    QString Larghezze;
    QString Intestazioni;
    /// The fixed decimals of each column's numbers (-1 or missing: the plain form).
    QList<int> Decimali;
    SKVTIstruzioneSQL SQL;
    /// " ASC" or " DESC".
    QString Ordinamento = QStringLiteral(" ASC");
    QString TestoRicerca;
    /// The column sorted by, -1 none.
    int ColonnaOrdine = -1;

  public Q_SLOTS:
    void sg_DatiSelectCell(int riga, int colonna);
    /// Closes the window with OK when a row is chosen.
    void sg_DatiDblClick();
    /// A click on the column already sorted sorts it descending, on another column ascending by it.
    void sg_DatiFixedCellClick(int colonna);
    void cmd_CercaClick();
    /// The search text becomes the field's text without blanks around it.
    void edit_trovaExit();

  protected:
    void resizeEvent(QResizeEvent* evento) override;

  private:
    void FormResize();
};
