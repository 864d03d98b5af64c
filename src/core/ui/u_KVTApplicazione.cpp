/*
 * Keeps the program running when an exception escapes: every event Qt dispatches goes through
 * notify, and any throw is passed as an exception_ptr to KVTMostraEccezione, which sorts it by
 * type into a warning or an error box. KVTProtetto gives a single callable the same handling.
 * KVTCaricaTraduzioniQt installs Qt's Italian translator.
 */
#include "u_KVTApplicazione.h"

#include "u_KVTDatabase.h"
#include "u_KVTInterazione.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>

TKVTApplicazione::TKVTApplicazione(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TKVTApplicazione::notify(QObject* destinatario, QEvent* evento)
{
    try
    {
        return QApplication::notify(destinatario, evento);
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
        // False tells Qt the event was not handled; the box has already been shown, so dispatch
        // simply goes on.
        return false;
    }
}

void KVTMostraEccezione(std::exception_ptr eccezione)
{
    QString testo;
    TKVTTipoMessaggio tipo = TKVTTipoMessaggio::Errore;
    try
    {
        // Rethrowing is how the catch clauses below tell the stored exception's type.
        std::rethrow_exception(eccezione);
    }
    catch (const EKVTDatabase& e)
    {
        // A month another workstation is working on: nothing was written, it can be tried again.
        if (e.Occupato())
        {
            testo = e.Messaggio();
            tipo = TKVTTipoMessaggio::Avviso;
        }
        else
            testo = QStringLiteral("ERRORE: il database non ha eseguito l'operazione richiesta.\r\n\r\nDettaglio: ") +
                e.Messaggio();
    }
    catch (const std::exception& e)
    {
        testo = QString::fromUtf8(e.what());
    }
    catch (...)
    {
        testo.clear();
    }
    KVTInterazione().Messaggio(testo, tipo);
}

void KVTProtetto(const std::function<void()>& gestore)
{
    try
    {
        gestore();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

bool KVTCaricaTraduzioniQt(QCoreApplication& applicazione)
{
    auto* traduzione = new QTranslator(&applicazione);
    if (!traduzione->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    {
        // The translator already has the application as its parent; deleting it here keeps a
        // failed load from staying attached to the application.
        delete traduzione;
        return false;
    }
    return QCoreApplication::installTranslator(traduzione);
}
