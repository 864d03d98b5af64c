#include "u_KVTApplicazione.h"

#include "u_KVTInterazione.h"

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
