#include "u_Principale.h"

#include "U_dll_handler.h"
#include "U_kvtupdater.h"
#include "u_KVTApplicazione.h"
#include "u_KVTChangePassword_Form.h"
#include "u_KVTGestioneUtenti_Form.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTLogin_Form.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QToolBar>

#include <memory>

namespace
{
const QString kSorgente = QStringLiteral("Tform_Principale");

void LogLogin(const QString& testo)
{
    KVTScriviLog(kSorgente, testo, 1);
}
} // namespace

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

    rp_strumenti = new QToolBar(QStringLiteral("Strumenti"), this);
    rp_strumenti->setObjectName(QStringLiteral("rp_strumenti"));
    rp_strumenti->setMovable(false);
    rp_strumenti->setToolButtonStyle(Qt::ToolButtonTextOnly);
    aGestioneUtenti = new QAction(QStringLiteral("&Gestione Utenti"), this);
    aGestioneUtenti->setObjectName(QStringLiteral("aGestioneUtenti"));
    connect(aGestioneUtenti, &QAction::triggered, this, &Tform_Principale::aGestioneUtentiExecute);
    rp_strumenti->addAction(aGestioneUtenti);
    addToolBar(Qt::TopToolBarArea, rp_strumenti);

    UtenteCorrente = InizializzaUtente();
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

    // One change-password window serves every expired password of this start.
    auto cambioPassword = std::make_unique<Tform_KVTChangePassword>();
    auto entra = [&] {
        ApplicaLivelloUtente();
        AggiornaTitolo();
        LogLogin(QStringLiteral("LOGIN: OK"));
    };
    auto rifiuta = [](const QString& log, const QString& messaggio) {
        LogLogin(log);
        KVTInterazione().Messaggio(messaggio, TKVTTipoMessaggio::Informazione);
        // A refused user is nobody's current user: the next lines are not written in its name.
        UtenteCorrente = InizializzaUtente();
    };

    // A termination request (the application's tag 2) ends the loop before any window opens again.
    while (TagApplicazione != KVT_TAG_TERMINA)
    {
        {
            Tform_KVTLogin login;
            login.exec();
        }
        if (TagApplicazione == KVT_TAG_TERMINA)
            return;
        if (UtenteCorrente.Livello == -1)
        {
            TagApplicazione = KVT_TAG_TERMINA;
            return;
        }
        switch (UtenteCorrente.Stato)
        {
        case 0:
            entra();
            return;
        case 1:
            rifiuta(QStringLiteral("LOGIN: Utente disattivato"),
                    QStringLiteral("Utente disattivato. Contattare l'amministratore di sistema"));
            break;
        case 2:
            // ADMIN is in this state only before its first password: the change-password window
            // follows at once, without speaking of an expired password.
            if (UtenteCorrente.Utente == QLatin1String("ADMIN"))
                LogLogin(QStringLiteral("LOGIN: Primo accesso dell'amministratore"));
            else
            {
                LogLogin(QStringLiteral("LOGIN: Password scaduta"));
                KVTInterazione().Messaggio(QStringLiteral("Password scaduta. E' necessario inserire la nuova password"),
                                           TKVTTipoMessaggio::Informazione);
            }
            if (TagApplicazione == KVT_TAG_TERMINA)
                return;
            if (cambioPassword->exec() == QDialog::Accepted && TagApplicazione != KVT_TAG_TERMINA)
            {
                entra();
                return;
            }
            UtenteCorrente = InizializzaUtente();
            break;
        case 3:
            rifiuta(QStringLiteral("LOGIN: Utente bloccato"),
                    QStringLiteral("Utente bloccato. Contattare l'amministratore di sistema"));
            break;
        case 4:
            rifiuta(QStringLiteral("LOGIN: Utente eliminato"), QStringLiteral("Utente cancellato"));
            break;
        default:
            TagApplicazione = KVT_TAG_TERMINA;
            return;
        }
    }
}

void Tform_Principale::EseguiAggiornamenti()
{
    TKVTUpdater updater;
    updater.Aggiorna();
}

void Tform_Principale::ApplicaLivelloUtente()
{
    if (UtenteCorrente.Livello != 0 && rp_strumenti)
    {
        removeToolBar(rp_strumenti);
        rp_strumenti->deleteLater();
        rp_strumenti = nullptr;
        aGestioneUtenti->setEnabled(false);
    }
}

void Tform_Principale::AggiornaTitolo()
{
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + KVTVersioneBreve(VerInfo().FileVersion()) +
                   QStringLiteral(" - UTENTE: ") + UtenteCorrente.Utente);
}

void Tform_Principale::aGestioneUtentiExecute()
{
    auto* finestra = new Tform_KVTGestioneUtenti(this);
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    finestra->setWindowTitle(QStringLiteral("Mirtane & GRUV  "));
    finestra->label_title->setText(QStringLiteral("Gestione Utenti"));
    finestra->exec();
}

void Tform_Principale::FormClose()
{
    KVTScriviLog(kSorgente, QStringLiteral("Programma chiuso"), 1);
}

void Tform_Principale::closeEvent(QCloseEvent* evento)
{
    FormClose();
    evento->accept();
    // Closing the main window ends the program, whatever other window is still open.
    QCoreApplication::quit();
}
