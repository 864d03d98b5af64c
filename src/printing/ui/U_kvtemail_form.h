#pragma once

#include "U_kvtdatatypes.h"
#include "U_kvtemail.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TKVTModificheFinestra;

/// The mail settings window: the SMTP server, port, credentials and kind of encrypted
/// connection ("Nessuna", "SSL", "TLS"), the fallback folder of the PDF files, the test mail with
/// the values on screen, and the additional communication texts (added, edited and deleted at
/// once by their own buttons). "Salva" stores the settings and closes; "Annulla" closes; Enter
/// in a field saves nothing; Esc or the close button ask first while settings or a
/// communication text changed on screen are not saved. The
/// password is shown masked. Opened modally by the window manager; frees itself when closed.
/// What it stores goes through TKVTEmail, which refuses it to anyone but an administrator.
class Tform_KVTEmail : public QDialog
{
    Q_OBJECT

  public:
    explicit Tform_KVTEmail(QWidget* parent = nullptr);

    /// The settings as the controls hold them, over `base`: an empty or non-numeric port is 25.
    SKVTParametriEmail ParametriSchermo(SKVTParametriEmail base) const;

    /// The settings as loaded when the window was shown.
    SKVTParametriEmail Parametri;

    QLabel* label_title = nullptr;
    QLineEdit* edit_server = nullptr;
    QLineEdit* edit_port = nullptr;
    QCheckBox* check_authentication = nullptr;
    QLabel* label_username = nullptr;
    QLineEdit* edit_username = nullptr;
    QLabel* label_password = nullptr;
    QLineEdit* edit_password = nullptr;
    QComboBox* combo_authentication_type = nullptr;
    QPushButton* cmd_Test = nullptr;
    QLineEdit* edit_path_pdf = nullptr;
    QListWidget* list_email = nullptr;
    QPlainTextEdit* memo_testo_email = nullptr;
    QToolButton* cmd_InsertEmail = nullptr;
    QToolButton* cmd_DeleteEmail = nullptr;
    QToolButton* cmd_SaveEmail = nullptr;
    QPushButton* cmd_Annulla = nullptr;
    QPushButton* cmd_Salva = nullptr;

    QAction* aSalva = nullptr;
    QAction* aAnnulla = nullptr;
    QAction* aTestEmail = nullptr;
    QAction* aInsertEmail = nullptr;
    QAction* aDeleteEmail = nullptr;
    QAction* aSaveEmail = nullptr;

  public Q_SLOTS:
    /// Loads the settings into the controls and the names of the communication texts.
    void FormShow();
    /// Ticked, the user name and password (with their labels) are enabled; their contents stay
    /// and are saved either way.
    void check_authenticationClick();
    /// Stores the settings on screen and closes; a refused or failed store is told and the
    /// window stays open with what was typed.
    void aSalvaExecute();
    void aAnnullaExecute();
    /// Sends the test mail with the values on screen (nothing stored) and shows its outcome.
    void aTestEmailExecute();
    /// Asks for the name of a new text and adds it with an empty body.
    void aInsertEmailExecute();
    /// Deletes the chosen text after a question.
    void aDeleteEmailExecute();
    /// Stores the text on screen under the chosen name.
    void aSaveEmailExecute();
    /// Shows the text of the chosen name in the memo, enabled.
    void list_emailClick();

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    QString NomeScelto() const;

    TKVTEmail m_email;
    /// The settings as the screen showed them when the window opened.
    SKVTParametriEmail m_mostrati;
    TKVTModificheFinestra* m_modifiche = nullptr;
};
