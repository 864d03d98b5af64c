#pragma once

#include "U_kvtdatatypes.h"

#include <QDate>
#include <QDialog>
#include <QList>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TKVTModificheFinestra;

/// The window of the contribution bands: the user chooses a criterion (hiring type with or
/// without CUAF) and one of its revisions, or a new revision date; the grid shows the bands of
/// the revision by weekly-hours band. Bands are added one at a time at the top of a weekly-hours
/// band's chain: choosing the weekly-hours band proposes the start of the next band and locks
/// it, and the inputs stay disabled once every chain of the revision is closed. "Cancella"
/// removes a band with those above it. All reading and writing goes through
/// TKVTFasceContributi; only an administrator may change the bands.
class Tform_KVTFasceContributi : public QDialog
{
    Q_OBJECT

  public:
    explicit Tform_KVTFasceContributi(QWidget* parent = nullptr);

    /// The weekly-hours bands valid at DataRevisione into their list; the band inputs emptied.
    void CaricaFasceOreSett();
    /// The grid with its headers and no row; no band chosen, Cancella disabled.
    void PreparaGriglia();
    /// One grid row per band of ListaFasce; the first one chosen.
    void MostraFasce();
    /// Enables the band inputs and Salva (only for a user who may change the bands).
    void AbilitaCampi(bool abilita);
    /// The bands of the criterion valid at the date; the inputs stay enabled while some chain
    /// of the revision is open.
    void CaricaFasce(const QDate& data);
    /// The criterion of the chosen contract type; its revisions listed, the grid emptied.
    void ImpostaCriterio();
    /// The set-up when the window is first shown: no criterion, nothing enabled.
    void Inizializza();

    QLabel* label_title = nullptr;
    QFrame* panel_selezione_intervallo = nullptr;
    QComboBox* cb_tipoAssunzione_CUAF = nullptr;
    QComboBox* cb_altre_versioni = nullptr;
    QPushButton* Button1 = nullptr;
    QTableWidget* sg_contributi = nullptr;
    QComboBox* cb_fasce_ore_sett = nullptr;
    QLineEdit* edit_retribuzione_da = nullptr;
    QLineEdit* edit_retribuzione_a = nullptr;
    QLineEdit* edit_contributi_datore = nullptr;
    QLineEdit* edit_contributi_dipendente = nullptr;
    QPushButton* cmd_cancella_nota = nullptr;
    QPushButton* cmd_inserisci_nota = nullptr;
    QAction* aInserisciFascia = nullptr;
    QAction* aCancellaFascia = nullptr;
    QAction* aNuovaRevisione = nullptr;

    QList<SKVTFasceContributi> ListaFasce;
    int NumeroFasce = 0;
    QList<SKVTFasceOreSett> ListaFasceOreSett;
    int NumeroFasceOreSett = 0;
    /// Index into ListaFasce of the grid row chosen, -1 none.
    int RigaSelezionata = -1;
    QDate DataRevisione;
    bool CUAF = true;
    QString TipoAssunzione;

  public Q_SLOTS:
    void cb_tipoAssunzione_CUAFChange();
    void cb_altre_versioniChange();
    void aNuovaRevisioneExecute();
    void cb_fasce_ore_settChange();
    void aInserisciFasciaExecute();
    void aCancellaFasciaExecute();
    void sg_contributiSelectCell(int riga, int colonna);

  protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

  private:
    void FormResize();

    bool m_inizializzata = false;
    /// What was typed and not saved yet: closing the window asks first.
    TKVTModificheFinestra* m_modifiche = nullptr;
};
