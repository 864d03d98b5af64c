#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TKVTModificheFinestra;

/// The allowances window: the dated values of a meal ("PASTO") and of an overnight stay
/// ("PERNOTTAMENTO") that price board and lodging given in kind. The user chooses the
/// parameter, sees the version valid today or chooses another, and saves a value from a start
/// date (a new version, or a change of the version starting that day) or deletes a version; the
/// last version of a parameter is never deleted. Reading and writing go through TKVTParametri;
/// only an administrator may change the values.
///
/// A second tab, "Rivalutazione TFR", lists the TFR revaluation coefficients by month with
/// their FOI index, state and source, and lets an administrator add the coefficient of a month
/// as ISTAT publishes it (month, year, coefficient, optionally the FOI index, checked against
/// the coefficient). Reading and writing go through TKVTRivalutazioneTFR.
class Tform_KVTIndennita : public QDialog
{
    Q_OBJECT

  public:
    explicit Tform_KVTIndennita(QWidget* parent = nullptr);

    /// No parameter chosen, today as start date, no version listed, no value; Salva and
    /// Cancella disabled until a parameter is chosen again.
    void AzzeraCampi();

    QLabel* label_title = nullptr;
    QComboBox* cb_nome_parametro = nullptr;
    QDateEdit* dtp_data_inizio_val = nullptr;
    QComboBox* cb_altre_versioni = nullptr;
    QLineEdit* edit_valore = nullptr;
    QPushButton* cmd_cancella = nullptr;
    QPushButton* cmd_salva = nullptr;
    QAction* aSalva = nullptr;
    QAction* aCancella = nullptr;

    QTabWidget* tab_schede = nullptr;
    QTableWidget* sg_rivalutazione_tfr = nullptr;
    QComboBox* cb_mese_tfr = nullptr;
    QLineEdit* edit_anno_tfr = nullptr;
    QLineEdit* edit_coefficiente_tfr = nullptr;
    QLineEdit* edit_indice_tfr = nullptr;
    QPushButton* cmd_aggiungi_tfr = nullptr;
    QAction* aAggiungiCoefficiente = nullptr;

    /// Fills the grid of the TFR coefficients, newest month first.
    void CaricaCoefficienti();

  public Q_SLOTS:
    void cb_nome_parametroChange();
    void cb_altre_versioniChange();
    void aSalvaExecute();
    void aCancellaExecute();
    /// Adds the coefficient typed in the TFR tab (asking first; replacing one the office
    /// entered earlier asks so), shows why when it is refused, and lists the table again.
    void aAggiungiCoefficienteExecute();

  private:
    QWidget* SchedaRivalutazioneTFR();
    /// Shows the version of the chosen parameter valid at the date.
    void MostraVersione(const QDate& data);

    /// What was typed and not saved yet: closing the window asks first.
    TKVTModificheFinestra* m_modifiche = nullptr;
};
