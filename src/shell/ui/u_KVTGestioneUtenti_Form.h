#pragma once

#include "U_kvtdatatypes.h"

#include <QDialog>
#include <QList>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TKVTModificheFinestra;

/// The user management window: lists the users (ADMIN first) and lets an administrator add a
/// user or change a user's password, level and state; ADMIN can only get a new password. All
/// storing goes through TKVTUtenti, which refuses it to anyone but an administrator; for a
/// user of any other level the editor stays disabled. Opened modally from the main window.
class Tform_KVTGestioneUtenti : public QDialog
{
    Q_OBJECT

public:
    explicit Tform_KVTGestioneUtenti(QWidget* parent = nullptr);

    /// Reads the users again, fills the grid and empties the editor for a new user.
    void CaricaElenco();
    /// Selected index 0, the grid with its headers "Nome Utente", "Livello", "Stato" only.
    void InizializzaGriglia();
    /// One row per user: name, level text, state text.
    void RiempiGriglia();
    /// Empties the editor for a new user (name editable, no level or state chosen).
    void PulisciCampi();
    /// Shows a user in the editor; an existing user keeps its name, ADMIN keeps also its level
    /// and state.
    void MostraUtente(const SKVTUtente& utente);
    /// The editor as a user record (name and password as typed).
    SKVTUtente LeggiUtente() const;

    QLabel* label_title = nullptr;
    QTableWidget* sg_utenti = nullptr;
    QGroupBox* panel_dettagli = nullptr;
    QLineEdit* edit_nome_utente = nullptr;
    QLineEdit* edit_password = nullptr;
    QLineEdit* edit_conferma_password = nullptr;
    QComboBox* cb_livello = nullptr;
    QComboBox* cb_stato = nullptr;
    QPushButton* cmd_annulla = nullptr;
    QPushButton* cmd_nuovo = nullptr;
    QPushButton* cmd_salva = nullptr;
    QAction* aAnnulla = nullptr;
    QAction* aNuovo = nullptr;
    QAction* aSalva = nullptr;

    /// The users shown, as read by CaricaElenco, and the selected one.
    QList<SKVTUtente> Utenti;
    int Selezionato = 0;

public Q_SLOTS:
    /// Checks the editor and stores the user ("Inserire tutti i valori nei campi", "Il valore
    /// di conferma password non coincide con quello della password. Verificare", "La nuova
    /// password deve avere almeno 8 caratteri", "Per inserire un nuovo utente è necessario
    /// inserire anche la password e confermarla"), then reads the list again.
    void aSalvaExecute();
    void aNuovoExecute();
    void aAnnullaExecute();
    void sg_utentiSelectCell(int riga, int colonna);
    /// Loads the selected user into the editor.
    void sg_utentiDblClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    /// Column widths of the grid: 40, 30 and 30 percent.
    void FormResize();
    void ApplicaLivello();

    /// The user's data typed and not saved yet: closing the window (not "Annulla") asks first.
    TKVTModificheFinestra* m_modifiche = nullptr;
};
