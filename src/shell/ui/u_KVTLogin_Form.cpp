#include "u_KVTLogin_Form.h"

#include "u_KVTApplicazione.h"
#include "u_KVTGlobali.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTUtenti.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

Tform_KVTLogin::Tform_KVTLogin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("form_KVTLogin"));
    setWindowTitle(QStringLiteral("Mirtane & GRUV"));
    setModal(true);

    auto* esterno = new QVBoxLayout(this);
    esterno->setContentsMargins(0, 0, 0, 0);
    auto* cornice = new QFrame(this);
    cornice->setObjectName(QStringLiteral("panel_login"));
    cornice->setStyleSheet(QStringLiteral("#panel_login { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                          "stop:0 #f4f7fb, stop:1 #d5dfec); border: 1px solid #7f93ad; }"));
    esterno->addWidget(cornice);

    auto* layout = new QVBoxLayout(cornice);
    layout->setContentsMargins(30, 30, 30, 30);
    layout->setSpacing(10);
    auto* logo = new QLabel(QStringLiteral("Mirtane & GRUV"), cornice);
    logo->setObjectName(QStringLiteral("image_logo"));
    logo->setAlignment(Qt::AlignCenter);
    QFont carattere = logo->font();
    carattere.setPointSize(carattere.pointSize() + 8);
    carattere.setBold(true);
    logo->setFont(carattere);
    logo->setStyleSheet(QStringLiteral("color: navy;"));
    layout->addWidget(logo);

    edit_utente = new QLineEdit(cornice);
    edit_utente->setObjectName(QStringLiteral("edit_utente"));
    edit_utente->setPlaceholderText(QStringLiteral("Nome Utente"));
    edit_utente->setMinimumWidth(240);
    FiltroTastiNomeUtente(edit_utente, TKVTUtenti::RegolaNomeUtente());
    layout->addWidget(edit_utente);

    edit_password = new QLineEdit(cornice);
    edit_password->setObjectName(QStringLiteral("edit_password"));
    edit_password->setPlaceholderText(QStringLiteral("Password"));
    edit_password->setEchoMode(QLineEdit::Password);
    FiltroTastiNome(edit_password);
    layout->addWidget(edit_password);

    aLogin = new QAction(QStringLiteral("&Login"), this);
    aLogin->setObjectName(QStringLiteral("aLogin"));
    connect(aLogin, &QAction::triggered, this, &Tform_KVTLogin::aLoginExecute);
    aEsci = new QAction(QStringLiteral("&Esci"), this);
    aEsci->setObjectName(QStringLiteral("aEsci"));
    connect(aEsci, &QAction::triggered, this, &Tform_KVTLogin::aEsciExecute);

    cmd_login = new QPushButton(aLogin->text(), cornice);
    cmd_login->setObjectName(QStringLiteral("cmd_login"));
    cmd_login->setDefault(true);
    connect(cmd_login, &QPushButton::clicked, aLogin, &QAction::trigger);
    layout->addWidget(cmd_login);
    cmd_esci = new QPushButton(aEsci->text(), cornice);
    cmd_esci->setObjectName(QStringLiteral("cmd_esci"));
    cmd_esci->setAutoDefault(false);
    connect(cmd_esci, &QPushButton::clicked, aEsci, &QAction::trigger);
    layout->addWidget(cmd_esci);

    adjustSize();
    if (const QScreen* schermo = screen())
        move(schermo->availableGeometry().center() - rect().center());
}

void Tform_KVTLogin::aLoginExecute()
{
    const QString utente = edit_utente->text();
    const QString password = edit_password->text();
    try
    {
        // ADMIN's first login: it has no password yet, so the field stays empty and the login
        // goes straight on to the choice of one.
        const bool primoAccesso = password.isEmpty() && utente.compare(QLatin1String("ADMIN"), Qt::CaseInsensitive) == 0 &&
                                  TKVTUtenti().AmministratoreSenzaPassword();
        if (utente.isEmpty() || (password.isEmpty() && !primoAccesso))
        {
            KVTInterazione().Messaggio(QStringLiteral("Inserire Nome Utente e password"),
                                       TKVTTipoMessaggio::Informazione);
            return;
        }
        TKVTUtenti utenti;
        UtenteCorrente = utenti.Login(utente, password, false);
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
        return;
    }
    if (UtenteCorrente.Livello != -1)
    {
        accept();
        return;
    }
    KVTInterazione().Messaggio(QStringLiteral("Nome Utente o password errati"), TKVTTipoMessaggio::Errore);
    KVTScriviLog(QStringLiteral("Tform_KVTLogin"), QStringLiteral("LOGIN: Login errata ") + utente, 1);
}

void Tform_KVTLogin::aEsciExecute()
{
    UtenteCorrente = InizializzaUtente();
    reject();
}
