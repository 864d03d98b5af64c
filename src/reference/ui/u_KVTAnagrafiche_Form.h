#pragma once

#include "U_kvtdatatypes.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;
class TKVTModificheFinestra;

/// The persons window: employers, workers and the persons they assist. On the left the list
/// with its search (code, surname or name beginning with the text, or containing it after a
/// leading "%"; Enter in the search box searches, Enter in the editor does not) and its sort by
/// a header click; on the right the editor of one person on three tabs. The editor is locked
/// until the user starts a new person or opens one from the list; the tax code is filled from
/// name, surname, sex, date and place of birth (the state for a person born abroad) as they are
/// entered, and a tax code with a wrong check letter is saved only when the user confirms it.
/// All reading and writing goes through TKVTAnagrafiche; a person in a contract cannot be
/// deleted. A read-only viewer
/// (level 20) can look at a person but save, delete, cancel and new stay disabled, and the
/// logic refuses them too.
class Tform_KVTAnagrafiche : public QDialog
{
    Q_OBJECT

  public:
    explicit Tform_KVTAnagrafiche(QWidget* parent = nullptr);

    /// The list with its headers "Codice", "Cognome", "Nome" and no row.
    void InizializzaGriglia();
    /// Puts each member of the person into its control; a stored text that is not among the
    /// items of its combo box is shown all the same, so that a save keeps it.
    void MostraAnagrafica(const SKVTDatiAnagrafica& persona);
    /// The person as the editor shows it (the row ID stays that of the default person).
    SKVTDatiAnagrafica LeggiAnagrafica() const;
    /// An empty editor on its first tab and the list read again in the current order.
    void AzzeraAnagrafica();
    /// Reads the list in a sort order: 0 (or -1) by code, 1 by surname, 2 by name.
    void CaricaElenco(int ordinamento);
    /// Reads the persons that match the search text in the order of the given columns.
    void RiempiGriglia(const QStringList& colonne, int numeroColonne);
    /// The read state: editor disabled, only Nuovo available (not for a read-only viewer).
    void BloccaModifica();
    /// The edit state: editor enabled, Annulla, Salva and Cancella available (not for a
    /// read-only viewer), Nuovo not.
    void SbloccaModifica();

    QLabel* label_title = nullptr;
    QLineEdit* edit_trova = nullptr;
    QPushButton* cmd_Cerca = nullptr;
    QLabel* label_suggerimento = nullptr;
    QTableWidget* sg_anagrafiche = nullptr;
    QFrame* panel_main_info = nullptr;
    QLineEdit* edit_codice = nullptr;
    QLineEdit* edit_nome = nullptr;
    QLineEdit* edit_cognome = nullptr;
    QTabWidget* pc_anagrafica = nullptr;
    QWidget* ts_anagrafica = nullptr;
    QWidget* ts_documento_identita = nullptr;
    QWidget* ts_permesso_di_soggiorno = nullptr;
    QComboBox* combo_tipoanagrafica = nullptr;
    QCheckBox* check_datore = nullptr;
    QCheckBox* check_dipendente = nullptr;
    QCheckBox* check_perassistita = nullptr;
    QDateEdit* dtp_datanascita = nullptr;
    QComboBox* combo_sesso = nullptr;
    QComboBox* combo_statonascita = nullptr;
    QComboBox* combo_luogonascita = nullptr;
    QLineEdit* edit_codfisc = nullptr;
    QLineEdit* edit_partiva = nullptr;
    QLineEdit* edit_indirizzo = nullptr;
    QLineEdit* edit_citta = nullptr;
    QLineEdit* edit_cap = nullptr;
    QComboBox* combo_provincia = nullptr;
    QLineEdit* edit_telefono = nullptr;
    QLineEdit* edit_cellulare = nullptr;
    QLineEdit* edit_email = nullptr;
    QComboBox* combo_tipo_documento = nullptr;
    QLineEdit* edit_numero_documento = nullptr;
    QDateEdit* dtp_data_rilascio_documento = nullptr;
    QDateEdit* dtp_data_scadenza_documento = nullptr;
    QLineEdit* edit_luogo_documento = nullptr;
    QLineEdit* edit_permessonumero = nullptr;
    QDateEdit* dtp_permesso_data_rilascio = nullptr;
    QDateEdit* dtp_permessoscadenza = nullptr;
    QLineEdit* edit_permessoluogo = nullptr;
    QLineEdit* edit_citta_sportello_imm = nullptr;
    QLineEdit* edit_indirizzo_commissariato = nullptr;
    QLineEdit* edit_citta_commissariato = nullptr;
    QLineEdit* edit_cap_commissariato = nullptr;
    QComboBox* combo_prov_commissariato = nullptr;
    QPushButton* cmd_annulla = nullptr;
    QPushButton* cmd_nuovo = nullptr;
    QPushButton* cmd_cancella = nullptr;
    QPushButton* cmd_salva = nullptr;
    QAction* aSalva = nullptr;
    QAction* aCancella = nullptr;
    QAction* aAnnulla = nullptr;
    QAction* aNuovo = nullptr;
    QAction* aCerca = nullptr;

    SKVTDatiAnagrafica AnagraficaCorrente;
    QString TestoRicerca;
    /// 0 by code, 1 by surname (at opening), 2 by name.
    int TipoOrdinamento = 1;
    /// The list row last selected, -1 none.
    int RigaSelezionata = -1;

  public Q_SLOTS:
    void sg_anagraficheFixedCellClick(int colonna);
    void sg_anagraficheSelectCell(int riga, int colonna);
    /// Opens the person of the selected row in the editor, unlocked.
    void sg_anagraficheDblClick();
    void edit_trovaExit();
    /// Fills the tax code when name, surname, sex and state of birth are given, and for a person
    /// born in Italy the place: from the municipality for a person born in Italy, from the state
    /// otherwise (the place, then optional, is not looked at).
    void campi_CodFisc_Exit();
    /// The places of birth offered follow the state: the Italian municipalities for ITALIA (or
    /// no state), none for a foreign state, whose town is typed freely and may stay empty.
    void AggiornaLuoghiNascita();
    void aSalvaExecute();
    void aCancellaExecute();
    void aAnnullaExecute();
    void aNuovoExecute();
    void aCercaExecute();

  protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

  private:
    /// The parts of the window, built by the constructor in the order the Tab key follows: the
    /// list with its search (returned as its panel), the editor's code and name above the tabs
    /// (panel_main_info), and each tab of pc_anagrafica, added to it.
    QWidget* CostruisciElenco();
    void CostruisciTestata();
    void CostruisciAnagrafica();
    void CostruisciDocumento();
    void CostruisciEntiPubblici();
    QAction* Azione(const char* nome, const QString& testo, void (Tform_KVTAnagrafiche::*gestore)());
    void FormResize();
    /// A state of birth other than ITALIA is chosen.
    bool NatoAllEstero() const;
    /// Before a save: a tax code whose check letter is wrong is saved only when the user
    /// confirms it, told the letter expected. False when the save is to stop.
    bool ConfermaCodiceFiscale(const QString& codice);

    bool m_inizializzata = false;
    /// The changes typed into the editor and not saved yet: closing the window asks first.
    TKVTModificheFinestra* m_modifiche = nullptr;
    /// The Italian municipalities, read when the window is first shown.
    QStringList m_comuni;
    /// The place list holds no municipality (a foreign state is chosen).
    bool m_luoghiEsteri = false;
};
