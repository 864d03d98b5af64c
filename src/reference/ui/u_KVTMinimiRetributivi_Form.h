#pragma once

#include "U_kvtdatatypes.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QStringList>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TKVTModificheFinestra;

/// The window of the minimum-wage tables: the user chooses a table and one of its revisions
/// (or starts a new one at a date), sees the levels valid in that revision, and saves or
/// deletes one level's row at a time. A table is revised as a whole: a new revision holds the
/// levels then saved at its date, and ends the previous one from that day. All reading and
/// writing goes through TKVTMinimiRetributivi; only an administrator may change the tables
/// (the logic refuses anyone else, the window keeps its inputs disabled for them).
class Tform_KVTMinimiRetributivi : public QDialog
{
    Q_OBJECT

  public:
    explicit Tform_KVTMinimiRetributivi(QWidget* parent = nullptr);

    /// Empties the inputs of the level to save and selects nothing in its combo boxes.
    void PulisciCampi();
    /// The grid with its headers and no row; no row chosen.
    void PreparaGriglia();
    /// One grid row per level of ListaMinimi; the first one chosen.
    void MostraMinimi();
    /// Enables the inputs and Salva / Cancella (only for a user who may change the tables).
    void AbilitaCampi(bool abilita);
    /// The levels of the selected table valid at the date, into ListaMinimi and the grid.
    void CaricaMinimi(const QDate& data);
    /// The set-up when the window is first shown: tables, allowances, levels; nothing chosen.
    void Inizializza();

    QLabel* label_title = nullptr;
    QFrame* panel_selezione_intervallo = nullptr;
    QComboBox* cb_tabelle = nullptr;
    QComboBox* cb_altre_versioni = nullptr;
    QPushButton* Button1 = nullptr;
    QTableWidget* sg_minimi = nullptr;
    QComboBox* cb_livello = nullptr;
    QLineEdit* edit_codice = nullptr;
    QComboBox* cb_tipologia = nullptr;
    QComboBox* cb_convivenza = nullptr;
    QLineEdit* edit_valore = nullptr;
    QComboBox* cb_tipo_indennita = nullptr;
    QLineEdit* edit_valore_indennita = nullptr;
    QLineEdit* edit_giorni_prova = nullptr;
    QLineEdit* edit_giorni_preavviso = nullptr;
    QPushButton* cmd_cancella = nullptr;
    QPushButton* cmd_inserisci = nullptr;
    QAction* aInserisciFascia = nullptr;
    QAction* aCancellaFascia = nullptr;
    QAction* aNuovaRevisione = nullptr;

    QStringList CodiciTabelle;
    QStringList DescrizioniTabelle;
    QStringList CodiciIndennita;
    QStringList DescrizioniIndennita;
    QList<SKVTMinimoRetributivo> ListaMinimi;
    int NumeroMinimi = 0;
    /// Index into ListaMinimi of the grid row chosen, -1 none.
    int RigaSelezionata = -1;
    /// First day of the revision being edited.
    QDate DataRevisione;

  public Q_SLOTS:
    void cb_tabelleChange();
    /// Reads the selected table's revisions again and disables the inputs until one is chosen.
    void cb_altre_versioniDropDown();
    void cb_altre_versioniChange();
    void aNuovaRevisioneExecute();
    void cb_livelloChange();
    void cb_tipo_indennitaChange();
    void edit_valoreExit();
    void edit_valore_indennitaExit();
    void aInserisciFasciaExecute();
    void aCancellaFasciaExecute();
    void sg_minimiSelectCell(int riga, int colonna);

  protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

  private:
    /// The date of the revisions list: its text read as a date, today when it reads as none.
    QDate DataListaRevisioni() const;
    /// The code of the selected table; empty when none is selected.
    QString TabellaSelezionata() const;
    void FormResize();

    bool m_inizializzata = false;
    /// What was typed and not saved yet: closing the window asks first.
    TKVTModificheFinestra* m_modifiche = nullptr;
};
