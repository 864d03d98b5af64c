#pragma once

#include "U_kvtcontratti.h"
#include "U_kvtdatatypes.h"

#include <QDialog>
#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimeEdit;
class QTimer;
class QToolButton;
class QWidget;
class TKVTModificheFinestra;

/// The contracts window: on the left the list of contracts (number, state, employer, worker,
/// anomalies) with its search, its four sort orders chosen by a header click and the filter of
/// the contracts with anomalies; on the right one revision of one contract, the current
/// contract, with its three persons and the choice of revision above six tabs (workplace and
/// contract details, pay terms, notes, weekly timetable, opening balances, services and
/// anomalies) and the buttons Annulla, Nuovo, Cancella and Salva below them.
///
/// The window opens in the read state with an empty contract; a double click on the list, a
/// new contract or a change of revision lead to the edit state. The controls lead while the
/// user edits and ContrattoCorrente follows them (alContrattiUpdate, run when the window turns
/// idle after a change and before every command); a command that changes the contract through
/// logic shows it again (MostraContratto). Persons, qualification and level are chosen with the
/// row picker, never typed. Saving, deleting and the pay linked to the minimum wage go through
/// TKVTContratti, TKVTDatiStorici and TKVTMinimiRetributivi; a save or delete that does not
/// happen leaves the window in the edit state with what the user typed. A read-only viewer
/// (level 20) browses contracts and revisions with Nuovo, Annulla, Cancella and Salva
/// disabled, and the logic refuses its changes too.
class Tform_KVTContratti : public QDialog
{
    Q_OBJECT

  public:
    explicit Tform_KVTContratti(QWidget* parent = nullptr);
    ~Tform_KVTContratti() override;

    // Showing and reading a contract ---------------------------------------------------------

    /// Puts the contract into every control and sets what depends on it: the visibility of the
    /// end and dismissal dates, the enabling of the pay edits, the superminimum shown (derived
    /// from the gross pay when automatic), notes and timetable grids, anomalies. The opening
    /// balances of the tab "Storico" are read from the database when the contract's number
    /// differs from the one whose balances are shown (so balances typed but not saved stay
    /// while the same contract is shown again). The click handlers of the three pay check boxes
    /// stay idle meanwhile (CaricamentoInCorso).
    void MostraContratto(const SKVTDatiContratto& contratto);
    /// Copies every editable control into ContrattoCorrente. An edit whose text is still the one
    /// shown for the member's value keeps the value: an amount with all its decimals, a text in
    /// its own letter case; a changed amount is read with "," or "." as decimal separator, 0 when
    /// it is no number. Persons,
    /// qualification, level, dismissal date, notes and timetable are not read (they are set by
    /// their own commands).
    void LeggiControlli();
    /// The date rules: processing starts on the hiring date when it falls in the hiring month or
    /// before it, otherwise on the first day of its month; a revision starts on the first day of
    /// a month; a contract not stored yet has its one revision ("Versione attuale", not typed)
    /// from the first day of the month processing starts, so that every month the program pays
    /// has a revision. `tutte` false leaves alone a date picker the user is typing into.
    void NormalizzaDate(bool tutte = true);
    /// The notes grid from the Note of ContrattoCorrente (one row per line, doubled line breaks
    /// reduced to one in the record as well).
    void MostraNote(const SKVTDatiContratto& contratto);
    /// The timetable grid: weekday, start, end and length "HH:MM" of each slot.
    void MostraOrari(const SKVTDatiContratto& contratto);
    /// An empty contract (with `azzera` the record is reset to its defaults first) with empty
    /// notes, timetable and revisions.
    void NuovoContratto(bool azzera);
    /// The opening balances of the tab "Storico" as typed (0 for a text that is no number),
    /// gross pay = net pay + contributions, for the current contract.
    SKVTDatiStorici LeggiStorico() const;

    // The window's states and list ------------------------------------------------------------

    /// The whole window back to an empty contract: list headers and list reloaded, first tab
    /// in front, stock notes read again from "Data/NoteContratto.txt", revisions emptied.
    void Reimposta();
    /// Loads the list in a sort order: 0 number, 1 state, 2 employer, 3 worker.
    void OrdinaElenco(int tipo);
    /// Fills the list from TKVTContratti::ElencoContratti with the sort columns, the search
    /// text and the anomalies filter.
    void CaricaElenco(const QStringList& colonne, int numero);
    /// The read state: header and tabs disabled; only Nuovo enabled (not for a read-only
    /// viewer).
    void BloccaModifica();
    /// The edit state: header and tabs enabled; Annulla, Salva and Cancella enabled (not for a
    /// read-only viewer), Nuovo disabled.
    void SbloccaModifica();
    /// Recomputes the derived figures after a timetable change and shows the contract again.
    void RicalcolaContratto();
    /// The action update of the window: NormalizzaDate, then LeggiControlli.
    void alContrattiUpdate();

    // Members ---------------------------------------------------------------------------------

    SKVTDatiContratto ContrattoCorrente;
    bool CaricamentoInCorso = false;
    QString TestoRicerca;
    /// 0 by number, 1 by state, 2 by employer (at opening), 3 by worker.
    int TipoOrdinamento = 2;
    /// The list row last selected, -1 none.
    int RigaSelezionata = -1;

    // Controls --------------------------------------------------------------------------------

    QLabel* label_title = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* cb_anomali = nullptr;
    QLabel* Label72 = nullptr;
    QLineEdit* edit_trova = nullptr;
    QPushButton* cmd_Cerca = nullptr;
    QLabel* Label73 = nullptr;
    QTableWidget* sg_contratti = nullptr;

    QFrame* panel_main_info = nullptr;
    QLineEdit* edit_codice = nullptr;
    QDateEdit* dtp_data_inizio_val = nullptr;
    QComboBox* cb_altre_versioni = nullptr;
    QLineEdit* edit_datore = nullptr;
    QLineEdit* edit_dipendente = nullptr;
    QLineEdit* edit_persona_assistita = nullptr;
    QToolButton* cmd_datore = nullptr;
    QToolButton* cmd_delete_datore = nullptr;
    QToolButton* cmd_dipendente = nullptr;
    QToolButton* cmd_delete_dipendente = nullptr;
    QToolButton* cmd_persona_assistita = nullptr;
    QToolButton* cmd_delete_pass = nullptr;

    QTabWidget* pc_contratto = nullptr;
    QWidget* ts_Ana_Contratto = nullptr;
    QWidget* ts_Estremi_Contratto = nullptr;
    QWidget* ts_Note_Contratto = nullptr;
    QWidget* ts_Orari_Lavoro = nullptr;
    QWidget* ts_Storico = nullptr;
    QWidget* ts_Varie = nullptr;

    // "Anagrafica Contratto"
    QLabel* label_trovate_anomalie = nullptr;
    QLineEdit* edit_indirizzo = nullptr;
    QLineEdit* edit_citta = nullptr;
    QLineEdit* edit_cap = nullptr;
    QComboBox* combo_provincia = nullptr;
    QLineEdit* edit_qualifica = nullptr;
    QToolButton* cmd_qualifica = nullptr;
    QDateEdit* dtp_data_assunzione = nullptr;
    QDateEdit* dtp_data_inizio = nullptr;
    QComboBox* combo_tipo_contratto = nullptr;
    QLabel* label_data_contratto = nullptr;
    QDateEdit* dtp_data_contratto = nullptr;
    QDateEdit* dtp_data_patrono = nullptr;
    QLabel* label_data_licenziamento = nullptr;
    QDateEdit* dtp_data_licenziamento = nullptr;
    QComboBox* combo_giorno_riposo = nullptr;
    QComboBox* combo_cuaf = nullptr;
    QLineEdit* edit_codice_inps = nullptr;
    QLineEdit* edit_sede_inps = nullptr;
    QComboBox* combo_mod_calcolo_contributi = nullptr;
    QCheckBox* check_ferie_non_godute = nullptr;
    QCheckBox* check_tred_dic_auto = nullptr;
    QCheckBox* check_cassa_malattia = nullptr;
    QComboBox* combo_tipo_comunicazioni = nullptr;

    // "Estremi Contratto"
    QLineEdit* edit_livello = nullptr;
    QToolButton* cmd_livello = nullptr;
    QComboBox* combo_metodo_retribuzione = nullptr;
    QComboBox* combo_convivenza = nullptr;
    QCheckBox* check_paga_minimo = nullptr;
    /// The minimum wage of the level, and the function allowance of levels D and DS, in force on
    /// the first day of the revision shown, with that day.
    QLabel* label_minimo_in_vigore = nullptr;
    QLineEdit* edit_paga_oraria = nullptr;
    QLineEdit* edit_paga_mensile = nullptr;
    QLineEdit* edit_valore_superminimo = nullptr;
    QCheckBox* check_superminimo_auto = nullptr;
    QLineEdit* edit_retribuzione_lorda = nullptr;
    QCheckBox* cb_scatti_automatici = nullptr;
    QLineEdit* edit_valore_scatti = nullptr;
    QLineEdit* edit_pernottamenti = nullptr;
    QLineEdit* edit_pasti = nullptr;
    QCheckBox* check_tredicesima = nullptr;
    QCheckBox* check_ferie = nullptr;
    QCheckBox* check_tfr = nullptr;
    QCheckBox* check_contr_solo_datore = nullptr;
    QCheckBox* check_cassa_solo_datore = nullptr;

    // "Note Contratto"
    QComboBox* combo_descrizione_nota = nullptr;
    QPushButton* cmd_Up_Nota = nullptr;
    QPushButton* cmd_Down_Nota = nullptr;
    QPushButton* cmd_cancella_nota = nullptr;
    QPushButton* cmd_inserisci_nota = nullptr;
    QTableWidget* sg_note = nullptr;

    // "Orari di Lavoro"
    QComboBox* combo_giorno_settimana = nullptr;
    QCheckBox* cb_tutti_i_giorni = nullptr;
    QTimeEdit* dtp_ora_inizio = nullptr;
    QTimeEdit* dtp_ora_fine = nullptr;
    QLabel* label_ore_settimanali = nullptr;
    QLabel* label_ore_giornaliere = nullptr;
    QPushButton* cmd_cancella_orario = nullptr;
    QPushButton* cmd_inserisci_orario = nullptr;
    QTableWidget* sg_orari_lavoro = nullptr;

    // "Storico"
    QLineEdit* edit_storico_tfr_maturato_anno_precedente = nullptr;
    QLineEdit* edit_storico_tfr_maturato_anno_corrente = nullptr;
    QLineEdit* edit_storico_tfr_anticipato = nullptr;
    QLineEdit* edit_storico_tredicesima_maturata = nullptr;
    QLineEdit* edit_storico_ferie_accantonate = nullptr;
    QLineEdit* edit_storico_tot_retrib_netta = nullptr;
    QLineEdit* edit_storico_tot_contributi_versati = nullptr;
    QLineEdit* edit_storico_lavorato_trimestre = nullptr;
    QLineEdit* edit_storico_lavorato_ultima_sett = nullptr;
    QLineEdit* edit_storico_malattia_goduta = nullptr;
    QCheckBox* check_storico_giorni_denunciati = nullptr;
    QLabel* label_storico_settimana = nullptr;
    QLabel* Label58 = nullptr;
    QLabel* Label63 = nullptr;

    // "Varie"
    QCheckBox* check_contratto = nullptr;
    QCheckBox* check_bollettini = nullptr;
    QCheckBox* check_cud = nullptr;
    QCheckBox* check_busta = nullptr;
    QPlainTextEdit* memo_anomalie = nullptr;

    QPushButton* cmd_annulla = nullptr;
    QPushButton* cmd_nuovo = nullptr;
    QPushButton* cmd_cancella = nullptr;
    QPushButton* cmd_salva = nullptr;

    // Actions ---------------------------------------------------------------------------------

    QAction* aNuovo = nullptr;
    QAction* aCancella = nullptr;
    QAction* aSalva = nullptr;
    QAction* aAnnulla = nullptr;
    QAction* aInserisciNota = nullptr;
    QAction* aCancellaNota = nullptr;
    QAction* aInserisciOrario = nullptr;
    QAction* aCancellaOrario = nullptr;
    QAction* aUpNota = nullptr;
    QAction* aDownNota = nullptr;
    QAction* aCercaDatore = nullptr;
    QAction* aCercaDipendente = nullptr;
    QAction* aCercaPersonaAss = nullptr;
    QAction* aCercaQualifica = nullptr;
    QAction* aCercaLivello = nullptr;
    QAction* aDeleteDatore = nullptr;
    QAction* aDeleteDipendente = nullptr;
    QAction* aDeletePAss = nullptr;
    QAction* aCheckPagaMinimoRetributivo = nullptr;
    QAction* aCheckSuperminimoAutomatico = nullptr;
    QAction* aCercaContratto = nullptr;

  public Q_SLOTS:
    // List and search.
    void sg_contrattiSelectCell(int riga, int colonna);
    /// Opens the newest revision of the contract of the selected row, in the edit state.
    void sg_contrattiDblClick();
    void sg_contrattiFixedCellClick(int colonna);
    void edit_trovaExit();
    void aCercaContrattoExecute();
    void cb_anomaliClick();

    // Notes, timetable, new and cancel.
    void aInserisciNotaExecute();
    void aCancellaNotaExecute();
    void aUpNotaExecute();
    void aDownNotaExecute();
    void combo_descrizione_notaChange();
    void aInserisciOrarioExecute();
    void aCancellaOrarioExecute();
    void cb_tutti_i_giorniClick();
    void aNuovoExecute();
    void aAnnullaExecute();

    // Pickers.
    void aCercaDatoreExecute();
    void aCercaDipendenteExecute();
    void aCercaPersonaAssExecute();
    void aDeleteDatoreExecute();
    void aDeleteDipendenteExecute();
    void aDeletePAssExecute();
    void aCercaQualificaExecute();
    void aCercaLivelloExecute();

    // Save, delete, revisions.
    void aSalvaExecute();
    void aCancellaExecute();
    void cb_altre_versioniChange();

    // Pay terms.
    void combo_tipo_contrattoChange();
    void check_paga_minimoClick();
    void aCheckPagaMinimoRetributivoExecute();
    void check_superminimo_autoClick();
    void aCheckSuperminimoAutomaticoExecute();
    void combo_convivenzaChange();
    void combo_metodo_retribuzioneChange();
    void cb_scatti_automaticiClick();
    void edit_retribuzione_lordaExit();
    void edit_valore_scattiExit();
    /// While the contract has never been saved, the start of processing follows the hiring
    /// date, unless the user has chosen another start.
    void dtp_data_assunzioneChange(const QDate& assunzione);

  protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

  private:
    enum class Ruolo
    {
        Datore,
        Dipendente,
        PersonaAssistita,
    };

    void CostruisciElenco(QWidget* pannello);
    void CostruisciTestata();
    void CostruisciAnagrafica();
    void CostruisciEstremi();
    void CostruisciNote();
    void CostruisciOrari();
    void CostruisciStorico();
    void CostruisciVarie();
    QAction* Azione(const char* nome, const QString& testo, void (Tform_KVTContratti::*gestore)());
    QLineEdit* CampoImporto(QWidget* genitore, const char* nome, int decimali);
    void FormResize();
    void IntestazioneElenco();
    void IntestazioneNote();
    void IntestazioneOrari();
    void CercaPersona(Ruolo ruolo);
    void TogliPersona(Ruolo ruolo);
    /// The day whose minimum wages the level picker, the linked pay and the minimum shown use:
    /// the first day of the revision shown (of the month typed for a new revision).
    QDate DataMinimi() const;
    /// Shows in label_minimo_in_vigore the minimum of the level on DataMinimi, with that day.
    void MostraMinimoInVigore();
    /// Puts a minimum wage (its value per month or per hour by `tipologia`) into the pay of the
    /// contract's own method, converted with 4.33 weeks a month and the weekly hours when the
    /// units differ.
    void ImpostaPagaDaMinimo(double valore, int tipologia);
    /// Shows the opening balances of the contract, read from the database.
    void MostraStorico(const SKVTDatiContratto& contratto);
    /// Schedules alContrattiUpdate for when the window turns idle.
    void PianificaAggiornamento();
    /// Before a save: weekly hours of the timetable above the collective contract's maximum
    /// (54 for a live-in worker, 40 otherwise) are saved only when the user confirms them.
    /// False when the save is to stop (the timetable's tab is then shown).
    bool ConfermaOreSettimanali();
    /// A field the check before a save names: as the window labels it, the tab it is on (none
    /// above the tabs) and the control that takes the focus.
    struct SCampoContratto
    {
        QString Etichetta;
        QWidget* Scheda = nullptr;
        QWidget* Controllo = nullptr;
    };
    /// The field of a label of TKVTContratti::CampiMancanti; a label the window does not know
    /// stands as it is, with no tab.
    SCampoContratto CampoMancante(const QString& etichetta) const;
    /// The missing fields of a list of labels ("|" after each), one a line, each with its tab;
    /// `primo` gets the first of them that the window can show.
    QString ElencoCampiMancanti(const QString& etichette, SCampoContratto& primo) const;
    /// Shows the tab of a field and puts the focus on it.
    void VaiAlCampo(const SCampoContratto& campo);
    /// The notice of a contract changed in another window of the program (TKVTAvvisiModifiche): in
    /// the read state the list is read again (the row chosen and the tab in front kept) and the
    /// contract shown, when it is that one, is shown as it now is; a contract being edited keeps
    /// what the user typed.
    void ContrattoModificato(const QString& numContratto);

    /// Opens the contract's revision in force on `data` for editing, and remembers it as read.
    void ApriContratto(const QString& numero, const QDate& data);
    /// After a save that wrote nothing: when the revision shown was changed elsewhere since it was read
    /// (the save refused it), shows the contract as it now is.
    void MostraSeCambiato();

    QList<QLineEdit*> m_storico;
    QTimer* m_aggiornamento = nullptr;
    /// The revision shown as the archive held it when it was read (TKVTContratti::Leggi); not present
    /// for a new contract.
    TKVTContratti::SKVTLettura m_letta;
    /// Whether the tab "Storico" shows the balances read for the contract number
    /// m_numeroStorico; false when they must be read again at the next MostraContratto, which
    /// then also clears the timetable's "Tutti i giorni" and time fields.
    bool m_storicoLetto = false;
    QString m_numeroStorico;
    /// The start of processing as the window last proposed it (shown with the contract, or
    /// following the hiring date).
    QDate m_dataIniProposta;
    bool m_inizializzata = false;
    /// The changes typed into the editor and not saved yet: closing the window asks first.
    TKVTModificheFinestra* m_modifiche = nullptr;
};
