#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTLogSistema.h"

#include <QDate>
#include <QWidget>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

/// The log viewer: searches the system log by period, kind of event and the beginning of a
/// user name, and lists the rows newest first. The rows come a page at a time (500): scrolling
/// to the end of the list reads the next page, so a log of any size opens at once. Opened
/// modeless by the window manager; it frees itself when closed. It only reads the log.
class Tform_KVTLog : public QWidget
{
    Q_OBJECT

public:
    explicit Tform_KVTLog(QWidget* parent = nullptr);

    /// Empties the filter of the last search and the user box, sets both days to today and
    /// resets the grid; the kind of event keeps its choice. No search runs.
    void Inizializza();
    /// The grid with its four headers and one empty row.
    void InizializzaGriglia();
    /// Searches with the values on screen and shows the first page of rows.
    void Cerca();
    /// Adds the next page of rows of the last search; false when there are no more.
    bool CaricaAltre();

    /// The filter as the window shows it now.
    SKVTFiltroLog FiltroSchermo() const;

    /// Start and end of the period, as the pickers show them.
    QDate DataDa;
    QDate DataA;
    /// The filter of the last search, kept for the print; unset until the first search.
    SKVTFiltroLog FiltroCorrente;
    bool FiltroImpostato = false;

    QLabel* label_title = nullptr;
    QDateEdit* dtp_dataDa = nullptr;
    QDateEdit* dtp_dataA = nullptr;
    QLineEdit* edit_nome_utente = nullptr;
    QRadioButton* rb_livello_tutti = nullptr;
    QRadioButton* rb_errori = nullptr;
    QRadioButton* rb_normali = nullptr;
    QRadioButton* rb_massive = nullptr;
    QPushButton* cmd_Cerca = nullptr;
    QPushButton* Button1 = nullptr;
    QTableWidget* sg_log = nullptr;
    /// How many rows are shown, and whether there are more.
    QLabel* label_risultato = nullptr;
    QAction* aCerca = nullptr;
    /// The print of the last search.
    QAction* aStampa = nullptr;

public Q_SLOTS:
    void aCercaExecute();
    /// Previews the print of the last search, every row of it (before any search it searches
    /// with what the window shows); with no row, "REPORT VUOTO".
    void aStampaExecute();
    /// The start day changed: an earlier end day moves to it.
    void dtp_dataDaChange();
    /// The end day changed: a later start day moves to it.
    void dtp_dataAChange();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    /// After a day was chosen: `altro`, the other picker, takes the chosen day when the period
    /// would run backwards; then DataDa and DataA take both pickers' days.
    void AllineaPeriodo(QDateEdit* altro, const QDate& scelto);
    void AggiungiRighe(const QList<SKVTLog>& righe);
    void AggiornaRisultato();

    SKVTLog m_ultima;
    bool m_altre = false;
    int m_righe = 0;
};
