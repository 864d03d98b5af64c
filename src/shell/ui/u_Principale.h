#pragma once

#include <QMainWindow>

class QAction;
class QToolBar;

/// The main window. Its creation resets the current user, reads the SQL texts of true and
/// false from the settings file, brings the database schema up to date and asks for the login
/// until a user is logged in or the start-up must end (the application's tag 2); it then
/// applies the user's level and writes the version and the user into its caption. Closing it
/// logs the end of the program and ends the message loop.
class Tform_Principale : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tform_Principale(QWidget* parent = nullptr);

    /// Runs the database upgrade once; its result is not used and its errors do not stop
    /// the start-up.
    void EseguiAggiornamenti();
    /// Applies UtenteCorrente's level: the tools of "Strumenti" (user management) are there
    /// for level 0 only, and removed for every other level.
    void ApplicaLivelloUtente();
    /// Appends " - <version> - UTENTE: <user>" to the caption (the version's first three
    /// numbers, for example "Mirtane & GRUV 4 - 4.1.2 - UTENTE: ROSSI").
    void AggiornaTitolo();

    /// The tools of the tab "Strumenti"; null once removed for a level other than 0.
    QToolBar* rp_strumenti = nullptr;
    QAction* aGestioneUtenti = nullptr;

public Q_SLOTS:
    /// Opens the user management window modally.
    void aGestioneUtentiExecute();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void FormCreate();
    void FormClose();
};
