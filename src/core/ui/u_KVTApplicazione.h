#pragma once

#include <QApplication>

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
/// value an error box with an empty message.
void KVTMostraEccezione(std::exception_ptr eccezione);
