#pragma once

#include <QApplication>

#include <functional>

/// The application object. An exception that escapes an event handler is shown in an error
/// box with its message, and the program goes on, instead of ending it.
class TKVTApplicazione : public QApplication
{
    Q_OBJECT

public:
    TKVTApplicazione(int& argc, char** argv);

    bool notify(QObject* destinatario, QEvent* evento) override;
};

/// Shows the error box of an exception (std::exception or EKVTDatabase); for any other thrown
/// value an error box with an empty message. The database's own text (often the driver's, in
/// English) comes after the Italian sentence "ERRORE: il database non ha eseguito
/// l'operazione richiesta.".
void KVTMostraEccezione(std::exception_ptr eccezione);

/// Runs an event handler of a window: an error that escapes it is shown in the error box
/// (KVTMostraEccezione) and the window goes on.
void KVTProtetto(const std::function<void()>& gestore);

/// Loads Qt's own Italian texts of the standard buttons and dialogs ("Sì", "Annulla", "Apri")
/// from qtbase_it.qm of the Qt installation (Debian package qt6-translations-l10n) into the
/// application. True when they were found and installed.
bool KVTCaricaTraduzioniQt(QCoreApplication& applicazione);
