#pragma once

/// The program: creates the application object, installs the interaction built on windows and
/// runs KVTEseguiAvvio. The exit code is 0 in every case.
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
