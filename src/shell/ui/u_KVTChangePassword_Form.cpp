#include "u_KVTChangePassword_Form.h"

#include "u_KVTApplicazione.h"
#include "u_KVTGlobali.h"
#include "u_KVTInterazione.h"
#include "u_KVTLogin_Form.h"
#include "u_KVTUtilsQt.h"
#include "u_KVTUtenti.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

Tform_KVTChangePassword::Tform_KVTChangePassword(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("form_KVTChangePassword"));
    setWindowTitle(QStringLiteral("Mirtane & GRUV"));
    setModal(true);

    auto* esterno = new QVBoxLayout(this);
    esterno->setContentsMargins(0, 0, 0, 0);
    auto* cornice = new QFrame(this);
    cornice->setObjectName(QStringLiteral("panel_password"));
    cornice->setStyleSheet(QStringLiteral("#panel_password { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                          "stop:0 #f4f7fb, stop:1 #d5dfec); border: 1px solid #7f93ad; }"));
    esterno->addWidget(cornice);

    auto* layout = new QVBoxLayout(cornice);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    auto* titolo = new QLabel(QStringLiteral("CAMBIO PASSWORD"), cornice);
    titolo->setObjectName(QStringLiteral("label_title"));
    QFont carattere(QStringLiteral("Verdana"));
    carattere.setPixelSize(16);
    titolo->setFont(carattere);
    titolo->setStyleSheet(QStringLiteral("color: navy;"));
    layout->addWidget(titolo);
    auto* requisiti = new QLabel(TKVTUtenti::RegolaPassword() + u'.', cornice);
    requisiti->setObjectName(QStringLiteral("label_requisiti"));
    requisiti->setWordWrap(true);
    layout->addWidget(requisiti);

    edit_password = new QLineEdit(cornice);
    edit_password->setObjectName(QStringLiteral("edit_password"));
    edit_password->setPlaceholderText(QStringLiteral("Password"));
    edit_password->setEchoMode(QLineEdit::Password);
    edit_password->setMinimumWidth(220);
    FiltroTastiNome(edit_password);
    layout->addWidget(edit_password);

    edit_conferma_password = new QLineEdit(cornice);
    edit_conferma_password->setObjectName(QStringLiteral("edit_conferma_password"));
    edit_conferma_password->setPlaceholderText(QStringLiteral("Conferma Password"));
    edit_conferma_password->setEchoMode(QLineEdit::Password);
    FiltroTastiNome(edit_conferma_password);
    layout->addWidget(edit_conferma_password);

    aSalva = new QAction(QStringLiteral("&Salva"), this);
    aSalva->setObjectName(QStringLiteral("aSalva"));
    connect(aSalva, &QAction::triggered, this, &Tform_KVTChangePassword::aSalvaExecute);
    aAnnulla = new QAction(QStringLiteral("&Annulla"), this);
    aAnnulla->setObjectName(QStringLiteral("aAnnulla"));
    connect(aAnnulla, &QAction::triggered, this, &Tform_KVTChangePassword::aAnnullaExecute);

    cmd_salva = new QPushButton(aSalva->text(), cornice);
    cmd_salva->setObjectName(QStringLiteral("cmd_salva"));
    cmd_salva->setDefault(true);
    connect(cmd_salva, &QPushButton::clicked, aSalva, &QAction::trigger);
    layout->addWidget(cmd_salva);
    cma_annulla = new QPushButton(aAnnulla->text(), cornice);
    cma_annulla->setObjectName(QStringLiteral("cma_annulla"));
    cma_annulla->setAutoDefault(false);
    connect(cma_annulla, &QPushButton::clicked, aAnnulla, &QAction::trigger);
    layout->addWidget(cma_annulla);

    adjustSize();
    if (const QScreen* schermo = screen())
        move(schermo->availableGeometry().center() - rect().center());
}

void Tform_KVTChangePassword::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    edit_password->setFocus();
}

void Tform_KVTChangePassword::aSalvaExecute()
{
    const QString password = edit_password->text().trimmed();
    const QString conferma = edit_conferma_password->text().trimmed();
    // A refused password is typed again from the start, in both fields.
    const auto rifiuta = [this](const QString& messaggio, TKVTTipoMessaggio tipo)
    {
        KVTInterazione().Messaggio(messaggio, tipo);
        edit_password->clear();
        edit_conferma_password->clear();
        edit_password->setFocus();
    };
    if (password.isEmpty() || conferma.isEmpty())
    {
        rifiuta(QStringLiteral("Inserire tutti i valori nei campi"), TKVTTipoMessaggio::Informazione);
        return;
    }
    if (password != conferma)
    {
        rifiuta(QStringLiteral("Il valore di conferma password non coincide con quello della password. Verificare"),
                TKVTTipoMessaggio::Avviso);
        return;
    }
    const QString rifiutata = TKVTUtenti::ControllaPassword(edit_password->text());
    if (!rifiutata.isEmpty())
    {
        rifiuta(rifiutata, TKVTTipoMessaggio::Avviso);
        return;
    }
    SKVTUtente utente;
    utente.ID = UtenteCorrente.ID;
    utente.Utente = UtenteCorrente.Utente;
    utente.Password = edit_password->text();
    utente.Livello = UtenteCorrente.Livello;
    utente.Stato = 0;
    int risultato = 1;
    try
    {
        TKVTUtenti utenti;
        risultato = utenti.Salva(utente);
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
        return;
    }
    // The login goes on only with the new password stored: otherwise the next login would
    // meet the expired password again, or no password at all.
    if (risultato != 0)
    {
        KVTInterazione().Messaggio(QStringLiteral("ERRORE: non è stato possibile salvare la nuova password"),
                                   TKVTTipoMessaggio::Errore);
        return;
    }
    accept();
}

void Tform_KVTChangePassword::aAnnullaExecute()
{
    reject();
}
