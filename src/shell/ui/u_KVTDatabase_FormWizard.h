#pragma once

#include "u_KVTInterazione.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// The connection-settings window: shows and edits the connection parameters of the settings
/// file and the state of the connection. It holds no logic: the connection dialog of the
/// database object fills it, shows it modally, reads it back after OK, stores the values and
/// tests the connection.
class Tform_KVTDatabaseParametri : public QDialog, public IKVTDialogoConnessione
{
    Q_OBJECT

public:
    explicit Tform_KVTDatabaseParametri(QWidget* parent = nullptr);

    void ImpostaParametri(const QString& server, const QString& utente, const QString& password,
                          const QString& istanza, const QString& nomeDB,
                          const QString& modoAutenticazione, const QString& versione) override;
    void MostraStatoConnessione(bool connesso) override;
    int Esegui() override;

    QString LeggiServer() const override;
    QString LeggiUtente() const override;
    QString LeggiPassword() const override;
    QString LeggiNomeIstanza() const override;
    QString LeggiNomeDB() const override;
    QString LeggiModoAutenticazione() const override;
    QString LeggiVersioneSQLServer() const override;

    QLabel* label_title = nullptr;
    QLabel* image_state_db = nullptr;
    QLabel* label_state_db = nullptr;
    QLineEdit* edit_Server = nullptr;
    QComboBox* cb_ModoAutenticazione = nullptr;
    QComboBox* cb_VersioneSQLServer = nullptr;
    QLineEdit* edit_UserName = nullptr;
    QLineEdit* edit_Password = nullptr;
    QLineEdit* edit_NomeIstanza = nullptr;
    QLineEdit* edit_DBName = nullptr;
    QPushButton* cmd_annulla = nullptr;
    QPushButton* cmd_ok = nullptr;
};
