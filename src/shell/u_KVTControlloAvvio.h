#pragma once

#include <QString>

/// The first check of the start-up, before the connection check and before any question about
/// upgrades: can the program read the database its settings name (KVTDiagnosiDatabase)?
///
/// When it cannot (a SQLite file that is not a database or is damaged, a folder that does not
/// exist, a PostgreSQL server that refuses the password, lacks the database or does not answer),
/// the cause is told in Italian, naming the file or the server, and written to the start's log
/// (Log/LogAvvio_<yyyyMMdd-HHmmss>.txt of the program folder, readable by its owner only); the
/// user is then offered the connection window ("Aprire le impostazioni di connessione al
/// database?"). With No, or when the window ends without a working connection, the start-up
/// ends (the application's tag 2); with a connection that works the check runs again. Nothing is
/// ever written into the database that failed the check.
///
/// True when the program may go on. Without a settings file, or with a template that names no
/// database the program knows, the check leaves the matter to the connection check that follows
/// (which tells the user and offers the window its own way) and returns true.
bool KVTControllaDatabaseAvvio();

/// Tells the user that the start-up ends because the connection window closed without a
/// connection that works ("Annulla", or values that do not connect): "Il programma verrà chiuso:
/// non c'è una connessione al database che funzioni. …" (a warning). The start-up calls it; a
/// termination asked by the system ends without it.
void KVTAvvisaFineSenzaConnessione();

/// The start's log file written by the last KVTControllaDatabaseAvvio of this process; empty
/// when it wrote none.
QString KVTFileLogAvvio();
