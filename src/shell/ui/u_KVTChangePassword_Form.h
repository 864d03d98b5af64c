#pragma once

#include <QDialog>

class QAction;
class QLineEdit;
class QPushButton;

/// The change-password window: asks the logged-in user (UtenteCorrente) whose password has
/// expired for a new one and stores it, which makes the user active again. It closes with OK
/// only once the new password is stored, so the login goes on; Annulla closes it with Cancel
/// and the login window comes back. The main window makes it once per start and shows it
/// modally for each expired password; the texts typed stay between showings.
class Tform_KVTChangePassword : public QDialog
{
    Q_OBJECT

public:
    explicit Tform_KVTChangePassword(QWidget* parent = nullptr);

    QLineEdit* edit_password = nullptr;
    QLineEdit* edit_conferma_password = nullptr;
    QPushButton* cmd_salva = nullptr;
    QPushButton* cma_annulla = nullptr;
    QAction* aSalva = nullptr;
    QAction* aAnnulla = nullptr;

public Q_SLOTS:
    /// "Inserire tutti i valori nei campi" when a field is empty, "Il valore di conferma
    /// password non coincide con quello della password. Verificare" when they differ, "La
    /// nuova password deve avere almeno 8 caratteri" when it is shorter; otherwise stores the
    /// password for UtenteCorrente's name and level with state 0 and closes with OK. When it
    /// could not be stored the window says so and stays open.
    void aSalvaExecute();
    /// Closes the window with Cancel; nothing is stored.
    void aAnnullaExecute();

protected:
    void showEvent(QShowEvent* evento) override;
};
