#pragma once

#include <QDialog>

class QAction;
class QLineEdit;
class QPushButton;

/// The login window: asks for a user name and a password and leaves the user it finds in
/// UtenteCorrente. Login closes it when the user was found (whatever the user's state: the
/// main window decides what follows); a wrong name or password is told and the window stays
/// for another try. Esci logs nobody in (UtenteCorrente back to the default record, level -1)
/// and closes it. Created for each attempt by the main window.
class Tform_KVTLogin : public QDialog
{
    Q_OBJECT

public:
    explicit Tform_KVTLogin(QWidget* parent = nullptr);

    QLineEdit* edit_utente = nullptr;
    QLineEdit* edit_password = nullptr;
    QPushButton* cmd_login = nullptr;
    QPushButton* cmd_esci = nullptr;
    QAction* aLogin = nullptr;
    QAction* aEsci = nullptr;

public Q_SLOTS:
    /// "Inserire Nome Utente e password" when a field is empty (but for ADMIN's first login,
    /// when it has no password yet and the password field stays empty); otherwise the login: the user
    /// found goes into UtenteCorrente and the window closes, or "Nome Utente o password
    /// errati" is shown and "LOGIN: Login errata <name>" logged (source "Tform_KVTLogin").
    void aLoginExecute();
    /// Nobody logged in: UtenteCorrente becomes the default record; the window closes.
    void aEsciExecute();
};
