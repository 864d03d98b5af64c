#pragma once

#include "u_KVTStampaModuli.h"

#include <QStringList>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

/// The print window, one window for four jobs chosen by the mode given to ApriModalita: the
/// forms and declarations of marked contracts or persons (the modules mode, empty text), the
/// payslips of marked contracts over a period of months ("cedolino"), the batch computation of
/// payslips ("elaborazione_cedolini") and one message
/// e-mailed to the employers of marked contracts ("invio_comunicazioni"). It lists persons or
/// contracts with a mark column ("  X"; one click on a row marks it or clears its mark), sort
/// orders by header and the selection commands, the
/// twelve module boxes, the option panels the ticked modules need with their field rules, and
/// runs the modules (TKVTStampaModuli), the batch computation (TKVTElaborazioneMassiva) or the mass
/// e-mail (TKVTInvioComunicazioni) on "Stampa".
/// The main window creates a new one for each command; it is modeless and frees itself when
/// closed. While a run is in progress its commands are disabled and it cannot be closed. The
/// contracts' list shows each contract as it now is: a change saved in another window of the
/// program (an end recorded or undone, its cause changed, a contract saved or deleted) is shown at
/// once, or once the run under way has ended, with the marks kept.
class Tform_KVTStampe : public QWidget
{
    Q_OBJECT

  public:
    explicit Tform_KVTStampe(QWidget* parent = nullptr);

    /// Sets the mode (once, right after creation), titles, lists and panels of that mode, and
    /// shows the window.
    void ApriModalita(const QString& modalita);

    /// Shows the panels the mode and the ticked modules need, then ImpostaValoriPredefiniti.
    void AggiornaPannelli();
    /// The current quarter, month and year in the period boxes, today in both dates; the output
    /// item "File PDF e invio e-mail" removed while Privacy is ticked, put back otherwise.
    void ImpostaValoriPredefiniti();
    /// Lists every person / contract (with the dismissed ones when IncludiLicenziati) in the
    /// order of the columns, every mark cleared.
    void CaricaAnagrafiche(const QStringList& colonne);
    void CaricaContratti(const QStringList& colonne);
    /// The contracts' list read again in its order, as the contracts now are (their state, their
    /// persons, the contracts saved or deleted since), every mark kept on its contract. Run on the
    /// notice of a changed contract (TKVTAvvisiModifiche), or once the run under way has ended.
    void AggiornaContratti();
    /// Reorders a list by a header's column (1 .. 3 persons, 1 .. 4 contracts); 0, the mark
    /// column, changes nothing.
    void OrdinaAnagrafiche(int colonna);
    void OrdinaContratti(int colonna);
    /// Marks every row (0), clears every mark (2) or marks exactly the rows of contracts that have
    /// not ended, whose "Stato" reads "Attivo" or "Attiva" (1).
    void Seleziona(QTableWidget* griglia, int tipo);
    /// Marks exactly the row of contract `numContratto`, makes the period of the payslips the one
    /// month `mese`/`anno` and the output "Su carta", so that "Stampa" shows the print preview
    /// (a window opened on one month of one contract, from the payslip window).
    void PreselezionaContratto(const QString& numContratto, int mese, int anno);
    /// The numbers / codes of the marked rows, each followed by "|", in grid order.
    QString ContrattiSelezionati() const;
    QString AnagraficheSelezionate() const;

    /// The module run of the marked keys (TKVTStampaModuli with the options on screen).
    void StampaModuli(const QStringList& moduli, const QString& chiavi);
    /// The mass e-mail of the marked contracts with the subject and message on screen.
    void InviaComunicazioni(const QString& contratti);
    /// The batch computation of the marked contracts over the period on screen
    /// (TKVTElaborazioneMassiva), then a message with its outcome, the months computed, the
    /// contracts stopped and why, and the run log.
    void ElaboraCedolini(const QString& contratti);
    /// The options of a module run as the window shows them.
    SKVTOpzioniStampaModuli Opzioni() const;
    /// True while a run started by "Stampa" is in progress.
    bool InEsecuzione() const { return m_inEsecuzione; }

    /// Row last selected in either grid.
    int RigaSelezionata = -1;
    int ColonnaOrdinamentoAnagrafiche = 2;
    int ColonnaOrdinamentoContratti = 2;
    /// Index in ListaModuli of the module being run.
    int IndiceModulo = 0;
    QString Modalita;
    bool ModalitaModuli = false;
    bool IncludiLicenziati = false;
    /// One entry per module to run: checkbox name "=" module key.
    QStringList ListaModuli;

    QLabel* label_title = nullptr;
    QLabel* img_schermata = nullptr;
    QGroupBox* panel_moduli = nullptr;
    QCheckBox* check_antTFR = nullptr;
    QCheckBox* check_ass_incarico = nullptr;
    QCheckBox* check_autocertificazione = nullptr;
    QCheckBox* check_contratto = nullptr;
    QCheckBox* check_contributi = nullptr;
    QCheckBox* check_cud = nullptr;
    QCheckBox* check_inps = nullptr;
    QCheckBox* check_sport_imm = nullptr;
    QCheckBox* check_cessazione = nullptr;
    QCheckBox* check_tredicesima = nullptr;
    QCheckBox* check_agev_fiscali = nullptr;
    QCheckBox* check_privacy = nullptr;
    QGroupBox* panel_anagrafiche = nullptr;
    QTableWidget* sg_anagrafiche = nullptr;
    QGroupBox* panel_contratti = nullptr;
    QTableWidget* sg_contratti = nullptr;
    QPushButton* cmd_SelAllAnagrafiche = nullptr;
    QPushButton* cmd_SelNothingAnagrafiche = nullptr;
    QPushButton* cmd_SelAllContratti = nullptr;
    QPushButton* cmd_SelNothingContratti = nullptr;
    QPushButton* cmd_SelAttivi = nullptr;
    QWidget* panel_scelte = nullptr;
    QGroupBox* panel_data_validita = nullptr;
    QDateEdit* dp_data_validita = nullptr;
    /// The hiring letter at each contract's hiring day (ticked at first) or at the day above.
    QCheckBox* check_data_assunzione = nullptr;
    /// Which day the hiring letter speaks of, in words.
    QLabel* label_data_lettera = nullptr;
    QGroupBox* panel_contributi = nullptr;
    QComboBox* combo_trimestre_contributi = nullptr;
    QLineEdit* edit_anno_contributi = nullptr;
    QGroupBox* panel_cud = nullptr;
    QLineEdit* edit_anno_cud = nullptr;
    QGroupBox* panel_tredicesima = nullptr;
    QLineEdit* edit_anno_tredicesima = nullptr;
    QGroupBox* panel_cedolino = nullptr;
    QComboBox* combo_mese_cedolino_da = nullptr;
    QLineEdit* edit_anno_cedolino_da = nullptr;
    QComboBox* combo_mese_cedolino_a = nullptr;
    QLineEdit* edit_anno_cedolino_a = nullptr;
    QLabel* label_periodo_cedolini = nullptr;
    QGroupBox* panel_data_stampa = nullptr;
    QDateEdit* dp_data_stampa = nullptr;
    QGroupBox* panel_invio_comunicazione = nullptr;
    QLineEdit* edit_oggetto_messaggio = nullptr;
    QPlainTextEdit* memo_testo_messaggio = nullptr;
    QGroupBox* panel_tipo_stampa = nullptr;
    QComboBox* combo_tipo_stampa = nullptr;
    QLabel* label_tipo_email = nullptr;
    QComboBox* combo_tipo_email = nullptr;
    QPushButton* cmd_Annulla = nullptr;
    QPushButton* cmd_Stampa = nullptr;

    QAction* aChiudi = nullptr;
    QAction* aStampa = nullptr;
    QAction* aSelAllAnagrafiche = nullptr;
    QAction* aSelNothingAnagrafiche = nullptr;
    QAction* aSelAllContratti = nullptr;
    QAction* aSelNothingContratti = nullptr;
    QAction* aSelAttivi = nullptr;

  public Q_SLOTS:
    /// Validates the options and the marks, then runs the mode's job.
    void aStampaExecute();
    void aChiudiExecute();
    void aSelAllAnagraficheExecute();
    void aSelNothingAnagraficheExecute();
    void aSelAllContrattiExecute();
    void aSelNothingContrattiExecute();
    void aSelAttiviExecute();
    /// A module box other than Privacy: ticked, Privacy is cleared and the module joins the
    /// list; cleared, it leaves it.
    void check_ModuliClick();
    /// Privacy: ticked, every other module is cleared and Privacy runs alone, on persons.
    void check_privacyClick();
    /// A year box left empty takes the other one's year; nothing typed or chosen is changed
    /// otherwise: a period that ends before it starts is refused by "Stampa" with a message.
    void edit_anno_cedolino_daExit();
    void edit_anno_cedolino_aExit();
    void combo_mese_cedolino_daExit();
    /// "In base al contratto" and "File PDF e invio e-mail" offer the additional text.
    void combo_tipo_stampaChange();

  protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    /// The window's commands and what each runs.
    void CreaAzioni();
    /// The twelve module boxes, four a row, each with its print key, at the top of `sinistra`.
    void CreaModuli(QVBoxLayout* sinistra);
    /// The contracts' and the persons' lists with their selection commands, in `sinistra`.
    void CreaListe(QVBoxLayout* sinistra);
    /// One list in `pannello`: the grid `griglia` with its headers, the note on marking a row; the
    /// row for its commands is returned.
    QHBoxLayout* NuovaLista(QGroupBox* pannello, QTableWidget*& griglia, const char* nome, const QStringList& titoli);
    /// The right-hand column of option panels, stacked from the top, in `corpo`.
    void CreaScelte(QHBoxLayout* corpo);
    /// The panels of the days and periods: validity, contributions, calculation year, thirteenth
    /// month, payslip period, print date.
    void CreaPannelliPeriodo(QWidget* contenitore);
    /// The panels of the message and of the output chosen.
    void CreaPannelliInvio(QWidget* contenitore);
    void FormShow();
    /// The words under the validity day: the day the hiring letter speaks of.
    void AggiornaNotaLettera();
    void ModuloCliccato(QCheckBox* casella);
    void CommutaSegno(QTableWidget* griglia, int riga);
    QList<QCheckBox*> CaselleModuli() const;
    /// The keys of a selected-keys text.
    static QStringList Chiavi(const QString& selezionate);

    bool m_inEsecuzione = false;
    bool m_aggiornando = false;
    /// A contract changed while a run was under way: the list is read again once it ends.
    bool m_contrattiCambiati = false;
};
