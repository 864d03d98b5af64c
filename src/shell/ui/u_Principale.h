#pragma once

#include <QMainWindow>

#include <memory>

class QAction;
class QActionGroup;
class QWebEngineView;
class TKVTFormsManager;
class TKVTRibbon;
class TKVTRibbonGruppo;
class TKVTRibbonPagina;

/// The main window. Its creation resets the current user, reads the SQL texts of true and
/// false from the settings file, brings the database schema up to date and asks for the login
/// until a user is logged in or the start-up must end (the application's tag 2); it then
/// applies the user's level to the ribbon and writes the version and the user into its caption.
/// The first time it is shown it loads the home page, reads the place-name lists and, when the
/// office's data are missing, offers to enter them. It opens where and as large as it was left
/// the last time (section PRINCIPALE, key Geometria of the settings file). Closing it first closes
/// the other open windows as their close buttons would (one with unsaved changes asks, and its No
/// keeps the program open), stores its place and size, empties the lists, logs the end of the
/// program and ends the message loop.
///
/// The ribbon carries every command of the program: the working windows open through the
/// window manager, one per kind; a command whose window or print is not in this build is shown
/// disabled.
class Tform_Principale : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tform_Principale(QWidget* parent = nullptr);
    ~Tform_Principale() override;

    /// Runs the database upgrade once; its result is not used and its errors do not stop
    /// the start-up.
    void EseguiAggiornamenti();
    /// Applies UtenteCorrente's level: for level 0 everything stays; for any other level the
    /// group "Tabelle" is shown disabled and the tab "Strumenti" is removed with its groups
    /// (their commands are disabled too).
    void ApplicaLivelloUtente();
    /// Appends " - <version> - UTENTE: <user>" to the caption (the version's first three
    /// numbers, for example "Mirtane & GRUV 4 - 4.1.2 - UTENTE: ROSSI"): the window's one
    /// caption, in its title bar.
    void AggiornaTitolo();

    /// Opens a document of the folder "Allegati" of the program folder with the desktop's
    /// viewer; a missing file, or one the desktop cannot open, gets a message naming it.
    /// True when the document was handed to the desktop.
    bool ApriDocumento(const QString& nomeFile);
    /// Shows the home page "Help/HomeHtml/index.htm" of the program folder in the browser view.
    void MostraHomePage();

    /// The window manager (null once the window has closed).
    TKVTFormsManager* FormsManager() const { return m_formsManager.get(); }

    TKVTRibbon* ribbon_main_menu = nullptr;
    /// The home page; made when the window is first on screen.
    QWebEngineView* wb_index = nullptr;
    QActionGroup* amPrincipale = nullptr;

    TKVTRibbonPagina* rp_elaborazione_paghe = nullptr;
    /// The tab "Strumenti"; null once removed for a level other than 0.
    TKVTRibbonPagina* rp_strumenti = nullptr;
    TKVTRibbonGruppo* rg_anagrafiche = nullptr;
    TKVTRibbonGruppo* rg_stampe = nullptr;
    TKVTRibbonGruppo* rg_tabelle = nullptr;
    TKVTRibbonGruppo* rg_utilita = nullptr;
    TKVTRibbonGruppo* rg_parametri = nullptr;
    TKVTRibbonGruppo* rg_database = nullptr;

    QAction* a_anagrafiche_persone = nullptr;
    QAction* a_contratti = nullptr;
    QAction* a_cedolino = nullptr;
    QAction* a_elaborazione_cedolini = nullptr;
    QAction* aStampaCedolini = nullptr;
    QAction* aStampaModuli = nullptr;
    QAction* aReportDocumenti = nullptr;
    QAction* aMinimi = nullptr;
    QAction* aContributi = nullptr;
    QAction* aIndennita = nullptr;
    QAction* aInvioComunicazioni = nullptr;
    QAction* aManuale = nullptr;
    QAction* aAllegati = nullptr;
    QAction* aAllCCNL = nullptr;
    QAction* aAllegatoModQ = nullptr;
    QAction* aAllInps = nullptr;
    QAction* aIndiciTFR = nullptr;
    QAction* aCassaMalattia = nullptr;
    QAction* a_anagrafica_azienda = nullptr;
    QAction* aGestioneUtenti = nullptr;
    QAction* eImpostazioniEmail = nullptr;
    QAction* aConnectionDb = nullptr;
    QAction* aBackupDB = nullptr;
    QAction* aImportDB = nullptr;
    QAction* aLog = nullptr;

public Q_SLOTS:
    /// Opens the user management window (modal) through the window manager.
    void aGestioneUtentiExecute();
    /// The connection settings: for an administrator only (checked here); when the test of
    /// the new settings fails, "ERRORE durante la connessione al database. Il software verrà
    /// chiuso" and the program ends.
    void aConnectionDbExecute();
    /// A backup of the database into the folder "Backup" of the program folder, after a Yes/No
    /// question: for an administrator only (checked here).
    void aBackupDBExecute();
    /// The help button: the window maximised, the home page shown.
    void ribbon_main_menuHelpButtonClick();
    /// The report of the identity documents and residence permits of the persons of open
    /// contracts that expire by a day the user types (dd/mm/yyyy): a preview of the print
    /// "documenti_scaduti". An empty answer, or cancel, does nothing; a text that is no day after
    /// 01/01/1900 gets a message; nothing to print gets "REPORT VUOTO".
    void aReportDocumentiExecute();
    /// A new print window in the mode of the command: "cedolino" (payslips), "" (forms and
    /// declarations), "invio_comunicazioni" (mass e-mail). Returns it (it frees itself when
    /// closed).
    QWidget* ApriStampe(const QString& modalita);

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void CreaRibbon();
    /// The browser view of the home page, in the central area.
    void CreaVistaPaginaIniziale();
    QAction* NuovaAzione(const char* nome, const QString& testo, const QString& icona);
    /// A command that opens the window of a class: enabled only when the window is in this build.
    QAction* AzioneFinestra(const char* nome, const QString& testo, const QString& icona, const QString& classe);
    /// A command that opens a document of "Allegati".
    QAction* AzioneDocumento(const char* nome, const QString& testo, const QString& file);
    void FormCreate();
    void FormShow();
    void FormClose();
    void OffriDatiAzienda();

    std::unique_ptr<TKVTFormsManager> m_formsManager;
    bool m_mostrata = false;
    bool m_senzaDatabase = false; // the connection settings failed: the program ends
};
