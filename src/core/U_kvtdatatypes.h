#pragma once

#include <QDate>
#include <QString>

// The plain value records that every subsystem passes around. Each record derives from
// SKVTBaseStruct, is copied whole and carries its defaults in member initialisers; the
// Inizializza… functions return a record holding exactly those defaults.

/// The missing date of every record and table: 01/01/1900.
QDate DataNulla();

/// Base of every record: the row ID, -1 while the record is not stored.
struct SKVTBaseStruct
{
    int ID = -1;

    bool operator==(const SKVTBaseStruct&) const = default;
};

/// The office's own data: the newest row of vw_AnagraficaAzienda.
struct SKVTDatiAzienda : SKVTBaseStruct
{
    QString RagioneSociale;
    QString Convenzionata;
    QString Logo;
    QString Indirizzo;
    QString Cap;
    QString Citta;
    QString Prov;
    QString Email;
    QString Tel;

    bool operator==(const SKVTDatiAzienda&) const = default;
};

SKVTDatiAzienda InizializzaDatiAzienda();

/// The mail settings, kept as rows of tb_ParametriSistema. The password is held deciphered.
/// Security of the connection: 0 "Nessuna", 1 "SSL", 2 "TLS".
struct SKVTParametriEmail : SKVTBaseStruct
{
    QString PathPDF;
    QString SMTPServer;
    int SMTPPort = 25;
    QString SMTPUser;
    QString SMTPPassword;
    bool SMTPAuthentication = false;
    int SMTPAuthenticationType = 0;

    bool operator==(const SKVTParametriEmail&) const = default;
};

SKVTParametriEmail InizializzaParametriEmail();

/// One user of the system (row of tb_Utenti). Levels: 0 administrator, 10 operator,
/// 20 read-only viewer, -1 nobody logged in. States: 0 active, 1 disabled, 2 password
/// expired, 3 locked, 4 deleted.
struct SKVTUtente : SKVTBaseStruct
{
    QString Utente = QStringLiteral("Guest");
    QString Password;
    int Livello = -1;
    int Stato = 1;

    bool operator==(const SKVTUtente&) const = default;
};

/// The default user: "Guest", level -1, state 1 (nobody logged in).
SKVTUtente InizializzaUtente();
