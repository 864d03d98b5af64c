#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTCedolinoPagina.h"
#include "u_KVTPreavviso.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class QWidget;
class TKVTBrowser;
class TKVTCedolinoComandi;

/// The payslip window "Emissione Cedolino": the work on the payslip months of one contract. The
/// user picks a contract (row picker), sees the list of its issued months (newest first) and the
/// chosen month as one HTML page (warnings, the day grid, the boxes chosen with the nine toggles
/// and the boxes-per-row list, kept in the section BoxCedolino of the settings file), writes the
/// month's note, and issues the next month, deletes a month with every later one, or unlocks a
/// consolidated month. The page is edited in place: a click in the day grid opens the movement
/// dialog, the forms of the boxes force quantities, store the sickness days or the payout of an
/// accrual (TKVTAzioniCedolino); after a change the page is composed again, and a consolidated
/// month is reopened with every later one.
///
/// Commands come only from the page this window wrote last, and only for the contract, month and
/// year it shows. A read-only viewer (level 20) browses contracts, months and page settings; its
/// commands are disabled and the logic refuses its changes (page, dialog, unlock, note). After a
/// contract whose timetable fails the check the window keeps the contract it showed, whole.
///
/// Computing and consolidating the open months, the dismissal and its undo (aElabora, aLicenzia,
/// aAnnullaLicenziamento) run TKVTCedolinoComandi on the contract and month shown and read the
/// month list again; printing (aStampa) opens the print window on the payslips of the consolidated
/// month shown.
///
/// The window shows the contract as the archive holds it: a change saved in another window of the
/// program (the contracts window's save, the batch run, another payslip window) is shown without
/// choosing the contract again, and a command refused because the contract changed meanwhile (an
/// end recorded or undone on another workstation, a month consolidated or deleted there) shows the
/// contract as it now is (RicaricaContratto).
class Tform_KVTCedolino : public QDialog
{
    Q_OBJECT

  public:
    explicit Tform_KVTCedolino(QWidget* parent = nullptr);
    ~Tform_KVTCedolino() override;

    // The contract and its months ----------------------------------------------------------------

    /// Sets the fields to their starting values (no contract, no month).
    void FormCreate();
    /// What the window offers before a contract is chosen: only the contract choice.
    void FormShow();
    /// The contract choice: the row picker of the contracts, the timetable check, the month list
    /// with the newest month shown, the page settings read.
    void aSelezionaContrattoExecute();
    /// Reads the nine box toggles and the boxes per row from the settings file, when it exists.
    void LeggiImpostazioniPagina();
    /// Reloads the month list of the contract and, with an index of 0 or more, selects that
    /// month and shows it (loading the contract revision again when the month changed).
    void CaricaElencoCedolini(int indice);
    /// Loads and shows the month selected in the list ("Nessun cedolino selezionato" without one).
    void aLoadCedolinoExecute();
    /// Reads the contract shown again from the archive, with its months: the same month while it
    /// is issued (otherwise the newest) and the revision in force on its 1st. When they differ from
    /// what the window shows (the revision and its end, the end's cause, the months and their
    /// states), the whole window shows them as they now are: the header, the list, the month's
    /// state, the end's caption and command, the grid and the summary; a note typed and not stored
    /// yet stays in its field while its month stays shown. True when the window showed them anew.
    /// Run after a command refused because the contract changed, and on the notice of a change
    /// made in another window of the program (TKVTAvvisiModifiche).
    bool RicaricaContratto();
    /// The three header labels: contract number, employer, worker.
    void AggiornaIntestazione();
    /// The page body of the month at `indice` (TKVTPaginaCedolino over the window's state); sets
    /// IndiceCedolino.
    QString ComponiPagina(int indice);

    // In-page commands ----------------------------------------------------------------------------

    /// A command address from the page: refused unless a month is shown, the month is open or the
    /// newest, and the address belongs to the page this window wrote last; otherwise run with the
    /// reload on. A command that waited for another operation's unit of work (`atteso`) may find
    /// the window showing another month, or reading it: refused then too, and the user is told
    /// ("Il comando inviato dalla pagina non è stato eseguito: …").
    void wb_dettagli_cedolinoNavigateComplete2(const QString& indirizzo, bool atteso = false);
    /// Runs a command text on the month shown (TKVTAzioniCedolino); with `ricarica` the page is
    /// composed again after a change. The month list is reloaded when a consolidated month was
    /// reopened. True when data changed; `estraneo` (when given) true when the command was
    /// refused as one of another contract or month.
    bool EseguiAzione(const QString& testo, bool ricarica, bool* estraneo = nullptr);
    /// The movement dialog on the parameters of a click; the period panel only when `periodo`.
    SKVTWizardMovimenti ModificaMovimenti(const SKVTWizardMovimenti& wizard, bool periodo);

    // Handlers --------------------------------------------------------------------------------------

    void cb_lista_cedolini_emessiChange();
    /// The enabling rules of the window's commands.
    void alCedolinoUpdate();
    /// Stores the note of the month shown (a single blank for an empty note) when it changed.
    void memo_note_cedolinoExit();
    void aBoxButtonActionExecute();
    void box_colonneChange();
    /// Unlocks the consolidated month shown and every later month.
    void cb_bloccatoClick();
    /// Issues the next month (with the Shift key held: asks how many, and issues them without
    /// questions), then computes the open months after asking.
    void aNuovoExecute();
    /// Issues the next month, or `piuMesi`: asks how many months and issues them without questions;
    /// then asks about computing the open months, naming them (TKVTCedolinoComandi::Elabora) and,
    /// on Yes, computes and consolidates them (No leaves the months issued open).
    void EmettiCedolini(bool piuMesi);
    /// Deletes the month shown and every later month, after confirmation.
    void aCancellaExecute();
    /// Computes and consolidates the contract's open months, or the newest month shown
    /// consolidated again, after the question that names them; then shows the newest month.
    void aElaboraExecute();
    /// Asks the dismissal date and records it in the month shown, which is shown again.
    void aLicenziaExecute();
    /// Undoes the dismissal from its month (the one shown), which is shown again.
    void aAnnullaLicenziamentoExecute();
    /// Opens the print window on the payslips, the contract and the consolidated month shown
    /// chosen.
    void aStampaExecute();

    // Fields ----------------------------------------------------------------------------------------

    int MeseCorrente = 0;
    int AnnoCorrente = 0;
    QDate DataMeseCorrente = DataNulla();
    QString NumContrattoSelezionato;
    QList<SKVTMovimentoTotale> TotaliMovimenti;
    int NumTotaliMovimenti = 0;
    SKVTDatiContratto ContrattoCorrente = InizializzaDatiContratto();
    SKVTDatiPermesso PermessoMalattia = InizializzaDatiPermesso();
    /// The shown month's sickness days beyond the job-retention period.
    double GiorniMalattiaOltreConservazione = 0;
    /// The shown month's festivities inside unpaid leave, and why its notice indemnity is not due.
    QList<QDate> FestivitaNonPagate;
    QString SenzaPreavviso;
    SKVTDatiPermesso PermessoVisiteMediche = InizializzaDatiPermesso();
    SKVTDatiPermesso PermessoFormazione = InizializzaDatiPermesso();
    QList<SKVTCedolino> CedoliniEmessi;
    int IndiceCedolino = -1;
    int NumCedolini = 0;
    bool PaginaCaricata = false;
    bool AggiornaAzioni = true;

    // Components ------------------------------------------------------------------------------------

    QLabel* label_title = nullptr;
    QFrame* panel_commands = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* l_contratto_riga1 = nullptr;
    QLabel* l_contratto_riga2 = nullptr;
    QLabel* l_contratto_riga3 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cb_lista_cedolini_emessi = nullptr;
    QPushButton* button_nuovo = nullptr;
    QPushButton* button_cancella = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* button_licenziamento = nullptr;
    QPushButton* button_elabora = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* memo_note_cedolino = nullptr;
    QWidget* panel_cedolino_body = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* cb_bloccato = nullptr;
    QLabel* label_licenziamento = nullptr;
    QToolBar* toolbar_boc_toogles = nullptr;
    QToolButton* tb_RiepilogoTotali = nullptr;
    QToolButton* tb_OrariDiLavoro = nullptr;
    QToolButton* tb_RiepilogoCedolinoMensile = nullptr;
    QToolButton* tb_PremiAnticipiLiquidazioni = nullptr;
    QToolButton* tb_RiepilogoFerie = nullptr;
    QToolButton* tb_TFR = nullptr;
    QToolButton* tb_Tredicesima = nullptr;
    QToolButton* tb_DatiDelContratto = nullptr;
    QToolButton* tb_RiepilogoPermessi = nullptr;
    QComboBox* box_colonne = nullptr;
    TKVTBrowser* wb_dettagli_cedolino = nullptr;

    QAction* aSelezionaContratto = nullptr;
    QAction* aLoadCedolino = nullptr;
    QAction* aNuovo = nullptr;
    QAction* aCancella = nullptr;
    QAction* aStampa = nullptr;
    QAction* aElabora = nullptr;
    QAction* aBoxButtonAction = nullptr;
    QAction* aLicenzia = nullptr;
    QAction* aAnnullaLicenziamento = nullptr;

    /// The page file shown last.
    QString FilePagina() const { return m_filePagina; }
    /// How many times the window has written its page: each write loads the page anew.
    int PagineScritte() const { return m_pagineScritte; }

  protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    QAction* Azione(const char* nome, const QString& testo, const QString& suggerimento,
                    void (Tform_KVTCedolino::*gestore)());
    QToolButton* Interruttore(const char* nome, const QString& suggerimento, const QString& icona);
    void CostruisciComandi();
    void CostruisciCorpo();
    /// Computes and consolidates the open months, asking first with `chiedi`.
    void Elabora(bool chiedi);
    /// Runs the dismissal or its undo on the month shown (its note stored first), then reads the
    /// list and the page again; `ContrattoCorrente` takes the new dismissal date.
    void Licenziamento(bool (TKVTCedolinoComandi::*comando)(SKVTDatiContratto&, const SKVTCedolino&));
    /// The button of the dismissal runs `azione` (aLicenzia or aAnnullaLicenziamento).
    void AssegnaLicenziamento(QAction* azione);
    /// The toggle buttons with their settings keys, in the tool bar's order.
    QList<QPair<QToolButton*, TKVTBoxCedolino>> Interruttori() const;
    void MostraPagina(const QString& corpo);
    /// The header shown; null without one.
    const SKVTCedolino* CedolinoMostrato() const;
    /// The text of the list's selected month, read as month and year (0 when not numbers).
    void MeseDaElenco(int& mese, int& anno) const;
    /// The note to store for the month shown: what the field holds (a single blank for an empty
    /// note); a null text when it is the note stored, or no month is shown.
    QString NotaDaSalvare() const;
    /// Runs a handler of the window (its errors said, KVTProtetto) and then the enabling rules of
    /// its commands; the notice of a change of the contract shown that came meanwhile is dealt with
    /// once no handler of the window is under way.
    void Gestisci(const std::function<void()>& gestore);
    /// The notice of a changed contract: the contract shown is read again (RicaricaContratto), at
    /// once or once the handler under way has ended.
    void ContrattoModificato(const QString& numContratto);

    QString m_filePagina;
    int m_pagineScritte = 0;
    QAction* m_azioneLicenziamento = nullptr;
    QString m_anomalieMostrate;
    bool m_mostrata = false;
    /// The end's cause the window shows (with a recorded end).
    TKVTCausaCessazione m_causaMostrata = TKVTCausaCessazione::Licenziamento;
    /// Handlers of the window under way, and whether the contract shown changed meanwhile.
    int m_gestoriInCorso = 0;
    bool m_modificato = false;
};
