#pragma once

#include <QString>
#include <QStringList>

/// The program: creates the application object, installs the interaction built on windows and
/// runs KVTEseguiAvvio; when a new start was asked for (KVTRichiediRiavvio), starts the program
/// again once every connection is closed. The exit code is 0 in every case.
int KVTMain(int argc, char** argv);

/// The start-up on an existing application object: the source of the accrual details of the
/// print data installed (the payslip months), the check that the database can be read
/// (KVTControllaDatabaseAvvio: a damaged file or a refused password is told, logged in Log/ and
/// the connection window offered), the connection check (with the connection-settings loop when
/// it fails), the main window, whose creation upgrades the database and asks for the login, and
/// the message loop until the main window closes. A database that cannot be read, a failed
/// connection check, a declined or failed upgrade, a login ended with Esci or a start-up that
/// must end (the application's tag 2, set also by the system's termination request) ends before
/// the main window runs. An error that escapes is shown in an error box. Returns 0 in every
/// case.
int KVTEseguiAvvio();

/// The log at the program's end, after KVTEseguiAvvio: the rows kept are written (KVTChiudiLog),
/// and the user is told, in one warning, how many rows neither the database nor the file log took
/// and why (the rows themselves are on the standard error).
void KVTChiudiRegistro();

/// Asks for the program to start again once its windows have closed, because its database
/// connection was changed: KVTMain then starts the program anew with the same arguments, so
/// that the start checks the new database. KVTEseguiAvvio clears the request when it begins.
void KVTRichiediRiavvio();
/// Whether a new start has been asked for since KVTEseguiAvvio began.
bool KVTRiavvioRichiesto();
/// Starts the program `programma` with the arguments, on its own and in the current folder;
/// true when it started.
bool KVTAvviaProgramma(const QString& programma, const QStringList& argomenti);
