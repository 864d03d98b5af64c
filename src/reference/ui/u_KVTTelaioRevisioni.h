#pragma once

#include <QDate>
#include <QString>

class QComboBox;
class QFrame;
class QGridLayout;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

/// The parts of the frame that the windows of the tables revised as a whole from a date
/// (minimum wages, contribution bands) share.
struct SKVTTelaioRevisioni
{
    /// The strip with the choice of the table and of its revision (panel_selezione_intervallo).
    QFrame* Selezione = nullptr;
    /// The rows of the revision chosen.
    QTableWidget* Griglia = nullptr;
    /// The fields of the row to save; row 0 of Campi holds their bold title.
    QFrame* Inserimento = nullptr;
    QGridLayout* Campi = nullptr;
};

/// Builds the frame under the window's header: the strip with the label and box choosing the
/// table, "Revisioni" with the box of its revisions and the "Nuova" button; the bold title of
/// the grid and the grid; the bold title of the fields to save, spanning that many columns.
SKVTTelaioRevisioni KVTTelaioRevisioni(QWidget* finestra, QVBoxLayout* principale, const QString& etichettaScelta,
                                       QComboBox* scelta, QComboBox* revisioni, QPushButton* nuova,
                                       const QString& titoloGriglia, const QString& nomeGriglia,
                                       const QString& titoloInserimento, int colonneTitolo);

/// Asks the first day of a new revision in an input box ("Nuova Revisione", "Inserire la data
/// della nuova revisione nel formato GG/MM/AAAA"). The date typed when it reads as one after
/// 01/01/1900; otherwise "Data inserita non corretta" is shown. An invalid date when there is
/// no answer or a wrong one.
QDate KVTChiediNuovaRevisione();
