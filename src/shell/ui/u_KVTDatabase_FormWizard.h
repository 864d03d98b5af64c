#pragma once

#include "u_KVTInterazione.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

/// The connection-settings window: shows and edits the connection of the program to one of its
/// two databases, the SQLite file in the program folder or a PostgreSQL server (server, port,
/// user, password and database), and the state of the connection. It holds no logic: the
/// connection dialog of the database object fills it, shows it modally and hands it the test
/// that stores the values and tries them. OK runs that test: when it fails the window shows
/// the cause (the driver's message, never the password) and stays open for a correction; only
/// "Annulla" closes it without a working connection. The instance, authentication mode and
/// server version of the settings file are not shown: they are kept and read back unchanged.
/// The state shown at the top is the program's own connection, as the caller gives it; the
/// result of a test is shown apart, below the fields, and never changes it. The password is
/// never shown: the field starts empty whatever ImpostaParametri is given, and reads back
/// empty unless typed over (the caller then keeps the stored one for the server, port, database
/// and user it was stored for); its hint says "invariata se lasciata vuota" while those values
/// are the ones shown at the start, "da scrivere: i dati del server sono cambiati" once one of
/// them or the kind of database is changed. Each kind of database keeps
/// its own name while the user switches: the stored name for the kind in use, "KVT_GRUV" for
/// the SQLite file, nothing for a server (whose names are told apart by letter case).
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

    void ImpostaDatabase(const QString& driver, const QString& porta) override;
    QString LeggiDriver() const override;
    QString LeggiPorta() const override;
    void ImpostaVerifica(std::function<QString()> verifica) override;

    QLabel* label_title = nullptr;
    QLabel* image_state_db = nullptr;
    QLabel* label_state_db = nullptr;
    /// "File SQLite nella cartella del programma" or "Server PostgreSQL".
    QComboBox* cb_TipoDatabase = nullptr;
    QLineEdit* edit_Server = nullptr;
    QLineEdit* edit_Porta = nullptr;
    QLineEdit* edit_UserName = nullptr;
    QLineEdit* edit_Password = nullptr;
    QLineEdit* edit_DBName = nullptr;
    /// What the database name means for the kind chosen.
    QLabel* label_nota = nullptr;
    /// The cause of the last failed test, in red; hidden while there is none.
    QLabel* label_errore = nullptr;
    QPushButton* cmd_annulla = nullptr;
    QPushButton* cmd_ok = nullptr;

public Q_SLOTS:
    /// Runs the test when there is one: closes with OK once it succeeds, otherwise shows its
    /// cause and stays open.
    void cmd_okClick();

private:
    void AggiornaCampi();
    /// The kind of database, server, port, user and database name as typed, in one text.
    QString DatiServer() const;
    void AggiornaSuggerimentoPassword();

    QFormLayout* m_campi = nullptr;
    /// The database name of each kind (driver), kept while the other kind is shown.
    QHash<QString, QString> m_nomi;
    QString m_tipoMostrato;
    /// DatiServer() as the caller filled the window.
    QString m_datiIniziali;
    bool m_connesso = true;
    QString m_istanza;
    QString m_modo;
    QString m_versione;
    std::function<QString()> m_verifica;
};
