/*
 * The main window: its constructor resets the current user, reads the SQL true and false texts
 * from the settings file and runs the database upgrade, whose exceptions are swallowed. Closing it
 * logs the end of the program and quits the application.
 */
#include "u_Principale.h"

#include "U_kvtupdater.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTLog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>

namespace
{
const QString kSorgente = QStringLiteral("Tform_Principale");
}

Tform_Principale::Tform_Principale(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("form_Principale"));
    setWindowTitle(QStringLiteral("Mirtane & GRUV 4"));
    resize(939, 495);
    setMinimumSize(638, 436);
    auto* centro = new QLabel(QStringLiteral("Mirtane & GRUV"), this);
    centro->setAlignment(Qt::AlignCenter);
    setCentralWidget(centro);

    UtenteCorrente = InizializzaUtente();
    // These are read before FormCreate, so the upgrade already has them.
    TestoSQLVero = LeggiIni(FileIni(), QStringLiteral("DATABASE"), QStringLiteral("BoolStrTrue"));
    TestoSQLFalso = LeggiIni(FileIni(), QStringLiteral("DATABASE"), QStringLiteral("BoolStrFalse"));
    FormCreate();
}

void Tform_Principale::FormCreate()
{
    try
    {
        EseguiAggiornamenti();
    }
    catch (...)
    {
        // The upgrade never stops the start-up: a failed version is offered again next time.
    }
}

void Tform_Principale::EseguiAggiornamenti()
{
    // The updater lives only for this call. Its result is ignored, and any exception goes back to
    // FormCreate.
    TKVTUpdater updater;
    updater.Aggiorna();
}

void Tform_Principale::FormClose()
{
    // Logged at level 1, as an ordinary event, before the event loop is asked to stop.
    KVTScriviLog(kSorgente, QStringLiteral("Programma chiuso"), 1);
}

void Tform_Principale::closeEvent(QCloseEvent* evento)
{
    FormClose();
    evento->accept();
    // Closing the main window ends the program, whatever other window is still open.
    QCoreApplication::quit();
}
