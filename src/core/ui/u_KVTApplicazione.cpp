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
        return false;
    }
}

void KVTMostraEccezione(std::exception_ptr eccezione)
{
    QString testo;
    try
    {
        std::rethrow_exception(eccezione);
    }
    catch (const EKVTDatabase& e)
    {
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
    KVTInterazione().Messaggio(testo, TKVTTipoMessaggio::Errore);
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
        delete traduzione;
        return false;
    }
    return QCoreApplication::installTranslator(traduzione);
}
