#include "u_KVTAvvisiModifiche.h"

#include "u_KVTBlocchi.h"
#include "u_KVTTransazione.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

TKVTAvvisiModifiche& TKVTAvvisiModifiche::Istanza()
{
    // Never destroyed: a window may still be listening while the program ends.
    static TKVTAvvisiModifiche* const istanza = []
    {
        auto* avvisi = new TKVTAvvisiModifiche;
        if (const QCoreApplication* applicazione = QCoreApplication::instance())
            avvisi->moveToThread(applicazione->thread());
        return avvisi;
    }();
    return *istanza;
}

void TKVTAvvisiModifiche::Avvisa(const QString& numContratto)
{
    if (numContratto.isEmpty() || !QCoreApplication::instance())
        return;
    // What is told is what the database holds: nothing while the unit that wrote it may still be
    // rolled back.
    TKVTTransazione::AlCommit(
        [this, numContratto]
        {
            {
                // A notice waiting to be delivered is read after this change too.
                const QMutexLocker blocco(&m_mutex);
                if (m_inAttesa.contains(numContratto))
                    return;
                m_inAttesa.insert(numContratto);
            }
            QMetaObject::invokeMethod(
                this, [this, numContratto] { Consegna(numContratto); }, Qt::QueuedConnection);
        });
}

void TKVTAvvisiModifiche::Consegna(const QString& numContratto)
{
    // A window that reads the contract anew never does it inside another command's unit of work
    // and locks: the notice waits for their end, and comes again through the event loop.
    const auto ancora = [this, numContratto]
    {
        QMetaObject::invokeMethod(
            this, [this, numContratto] { Consegna(numContratto); }, Qt::QueuedConnection);
    };
    if (TKVTTransazione::Attiva())
    {
        TKVTTransazione::AlTermine(ancora);
        return;
    }
    if (TKVTAttesaComando::Attiva())
    {
        TKVTAttesaComando::AlTermine(ancora);
        return;
    }
    {
        const QMutexLocker blocco(&m_mutex);
        m_inAttesa.remove(numContratto);
    }
    emit ContrattoModificato(numContratto);
}

void KVTAvvisaContrattoModificato(const QString& numContratto)
{
    TKVTAvvisiModifiche::Istanza().Avvisa(numContratto);
}
