/*
 * Builds the mail settings dialog and ties its controls to TKVTEmail, which stores the settings
 * and the additional communication texts. Each time the window is shown, FormShow loads the stored
 * settings into the controls and keeps a snapshot of what was shown. ParametriSchermo reads the
 * controls back, so saving, the test mail and the unsaved-changes check all work from the same
 * reading. Communication texts are stored one at a time by their own buttons, with no link to
 * "Salva". The memo edits the text of the name selected in the list and stays disabled until a
 * name is chosen.
 */
#include "U_kvtemail_form.h"

#include "u_KVTApplicazione.h"
#include "u_KVTInterazione.h"
#include "u_KVTInvioEmail.h"
#include "u_KVTModificheFinestra.h"
#include "u_KVTUtilsQt.h"
#include "u_PasswordEncryptDecrypt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Sets the icon on the action itself, so every widget showing the action shows it. It returns a
// borderless (auto-raised) tool button that shows the action's text beside the icon and runs the
// action when pressed.
QToolButton* PulsantePiatto(QAction* azione, QWidget* genitore, const char* nome, QStyle::StandardPixmap icona)
{
    azione->setIcon(genitore->style()->standardIcon(icona));
    auto* pulsante = new QToolButton(genitore);
    pulsante->setObjectName(QString::fromLatin1(nome));
    pulsante->setDefaultAction(azione);
    pulsante->setAutoRaise(true);
    pulsante->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return pulsante;
}

} // namespace

// Builds the whole layout and connects each action to its slot. The unsaved-changes tracker is
// created last, after every widget its check reads already exists.
Tform_KVTEmail::Tform_KVTEmail(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("form_KVTEmail"));
    setWindowTitle(QStringLiteral("E-mail"));
    resize(585, 602);
    setMinimumSize(585, 560);

    aSalva = KVTNuovaAzione(this, QStringLiteral("aSalva"), QStringLiteral("&Salva"));
    aAnnulla = KVTNuovaAzione(this, QStringLiteral("aAnnulla"), QStringLiteral("&Annulla"));
    aTestEmail = KVTNuovaAzione(this, QStringLiteral("aTestEmail"), QStringLiteral("Test e-mail"));
    aInsertEmail = KVTNuovaAzione(this, QStringLiteral("aInsertEmail"), QStringLiteral("Nuova"));
    aInsertEmail->setToolTip(QStringLiteral("Inserisci una nuova comunicazione aggiuntiva"));
    aDeleteEmail = KVTNuovaAzione(this, QStringLiteral("aDeleteEmail"), QStringLiteral("Elimina"));
    aDeleteEmail->setToolTip(QStringLiteral("Elimina la comunicazione selezionata"));
    aSaveEmail = KVTNuovaAzione(this, QStringLiteral("aSaveEmail"), QStringLiteral("Salva testo"));
    aSaveEmail->setToolTip(QStringLiteral("Salva le modifiche al testo della comunicazione selezionata"));
    connect(aSalva, &QAction::triggered, this, &Tform_KVTEmail::aSalvaExecute);
    connect(aAnnulla, &QAction::triggered, this, &Tform_KVTEmail::aAnnullaExecute);
    connect(aTestEmail, &QAction::triggered, this, &Tform_KVTEmail::aTestEmailExecute);
    connect(aInsertEmail, &QAction::triggered, this, &Tform_KVTEmail::aInsertEmailExecute);
    connect(aDeleteEmail, &QAction::triggered, this, &Tform_KVTEmail::aDeleteEmailExecute);
    connect(aSaveEmail, &QAction::triggered, this, &Tform_KVTEmail::aSaveEmailExecute);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 10);
    principale->addWidget(KVTTestataFinestra(this, QStringLiteral("E-mail"), &label_title));
    auto* corpo = new QVBoxLayout();
    corpo->setContentsMargins(14, 8, 14, 0);
    corpo->setSpacing(6);
    principale->addLayout(corpo, 1);

    // SMTP.
    corpo->addWidget(KVTEtichettaGrassetto(QStringLiteral("Parametri SMTP"), this));
    auto* smtp = new QGridLayout();
    smtp->setContentsMargins(12, 0, 0, 0);
    smtp->setHorizontalSpacing(8);
    edit_server = KVTNuovoCampo(this, QStringLiteral("edit_server"));
    edit_port = KVTNuovoCampo(this, QStringLiteral("edit_port"));
    FiltroTesto(edit_port, TKVTValidatoreTesto::Cifre, 5);
    edit_port->setMaximumWidth(70);
    KVTAggiungiCampo(smtp, 0, 0, QStringLiteral("Server"), edit_server, 3);
    KVTAggiungiCampo(smtp, 1, 0, QStringLiteral("Porta"), edit_port);
    check_authentication =
        new QCheckBox(QStringLiteral("Il server della posta in uscita (SMTP) richiede l'autenticazione"), this);
    check_authentication->setObjectName(QStringLiteral("check_authentication"));
    smtp->addWidget(check_authentication, 2, 0, 1, 4);
    edit_username = KVTNuovoCampo(this, QStringLiteral("edit_username"));
    edit_password = KVTNuovoCampo(this, QStringLiteral("edit_password"));
    edit_password->setEchoMode(QLineEdit::Password);
    label_username = new QLabel(QStringLiteral("Username"), this);
    label_username->setObjectName(QStringLiteral("label_username"));
    label_username->setBuddy(edit_username);
    label_password = new QLabel(QStringLiteral("Password"), this);
    label_password->setObjectName(QStringLiteral("label_password"));
    label_password->setBuddy(edit_password);
    smtp->addWidget(label_username, 3, 0);
    smtp->addWidget(edit_username, 3, 1);
    smtp->addWidget(label_password, 3, 2);
    smtp->addWidget(edit_password, 3, 3);
    smtp->addWidget(new QLabel(QStringLiteral("Utilizzare il tipo di connessione crittografata seguente:"), this), 4, 0,
                    1, 3);
    combo_authentication_type = KVTNuovaCombo(this, QStringLiteral("combo_authentication_type"), false);
    combo_authentication_type->addItems({QStringLiteral("Nessuna"), QStringLiteral("SSL"), QStringLiteral("TLS")});
    // The row of the combo is the stored SMTPAuthenticationType: 0 "Nessuna", 1 "SSL", 2 "TLS".
    // FormShow selects the row from the stored value and ParametriSchermo stores the row back.
    combo_authentication_type->setCurrentIndex(0);
    smtp->addWidget(combo_authentication_type, 4, 3);
    cmd_Test = KVTPulsanteAzione(aTestEmail, this, QStringLiteral("cmd_Test"));
    smtp->addWidget(cmd_Test, 5, 3, Qt::AlignRight);
    smtp->setColumnStretch(1, 1);
    smtp->setColumnStretch(3, 1);
    corpo->addLayout(smtp);

    // PDF.
    corpo->addSpacing(6);
    corpo->addWidget(KVTEtichettaGrassetto(QStringLiteral("Parametri PDF"), this));
    auto* pdf = new QGridLayout();
    pdf->setContentsMargins(12, 0, 0, 0);
    edit_path_pdf = KVTNuovoCampo(this, QStringLiteral("edit_path_pdf"));
    KVTAggiungiCampo(pdf, 0, 0, QStringLiteral("Percorso salvataggio"), edit_path_pdf);
    corpo->addLayout(pdf);

    // Communication texts.
    corpo->addSpacing(6);
    corpo->addWidget(KVTEtichettaGrassetto(QStringLiteral("Comunicazioni Aggiuntive"), this));
    auto* testi = new QHBoxLayout();
    testi->setContentsMargins(12, 0, 0, 0);
    list_email = new QListWidget(this);
    list_email->setObjectName(QStringLiteral("list_email"));
    // With sorting on, names are kept in text order and a new name lands in its sorted place. Code
    // therefore finds a text by its name (NomeScelto), never by its row.
    list_email->setSortingEnabled(true);
    list_email->setMaximumWidth(190);
    memo_testo_email = new QPlainTextEdit(this);
    memo_testo_email->setObjectName(QStringLiteral("memo_testo_email"));
    // Disabled until a name is selected; list_emailClick enables it.
    memo_testo_email->setEnabled(false);
    testi->addWidget(list_email);
    testi->addWidget(memo_testo_email, 1);
    corpo->addLayout(testi, 1);
    auto* comandiTesti = new QHBoxLayout();
    comandiTesti->setContentsMargins(12, 0, 0, 0);
    cmd_InsertEmail = PulsantePiatto(aInsertEmail, this, "cmd_InsertEmail", QStyle::SP_FileIcon);
    cmd_DeleteEmail = PulsantePiatto(aDeleteEmail, this, "cmd_DeleteEmail", QStyle::SP_TrashIcon);
    cmd_SaveEmail = PulsantePiatto(aSaveEmail, this, "cmd_SaveEmail", QStyle::SP_DialogSaveButton);
    comandiTesti->addWidget(cmd_InsertEmail);
    comandiTesti->addWidget(cmd_DeleteEmail);
    comandiTesti->addWidget(cmd_SaveEmail);
    comandiTesti->addStretch(1);
    corpo->addLayout(comandiTesti);

    auto* pulsanti = new QHBoxLayout();
    pulsanti->setContentsMargins(14, 6, 14, 0);
    pulsanti->addStretch(1);
    cmd_Annulla = KVTPulsanteAzione(aAnnulla, this, QStringLiteral("cmd_Annulla"));
    cmd_Salva = KVTPulsanteAzione(aSalva, this, QStringLiteral("cmd_Salva"));
    for (QPushButton* p : {cmd_Annulla, cmd_Salva})
    {
        p->setMinimumWidth(96);
        pulsanti->addWidget(p);
    }
    principale->addLayout(pulsanti);

    connect(check_authentication, &QCheckBox::toggled, this, &Tform_KVTEmail::check_authenticationClick);
    connect(list_email, &QListWidget::itemSelectionChanged, this, &Tform_KVTEmail::list_emailClick);
    // toggled is emitted only on a change, so the unchecked default needs this explicit call to
    // disable the credentials.
    check_authenticationClick();
    // Unsaved: settings on screen that differ from those shown, or a communication text edited
    // and not saved with its own button.
    m_modifiche = new TKVTModificheFinestra(
        this, [this] { return ParametriSchermo(Parametri) != m_mostrati || memo_testo_email->document()->isModified(); });
}

// Spontaneous show events come from the window system, for example a restore from minimized. Only
// shows started by the application reload, so a restore keeps what was typed.
void Tform_KVTEmail::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void Tform_KVTEmail::FormShow()
{
    // The defaults are set first, so that when reading throws, the controls show the defaults.
    Parametri = InizializzaParametriEmail();
    try
    {
        Parametri = LeggiParametriEmail();
    }
    catch (...)
    {
        // A stored value that does not convert: told, and the defaults shown in its place.
        KVTMostraEccezione(std::current_exception());
    }
    edit_path_pdf->setText(Parametri.PathPDF);
    edit_server->setText(Parametri.SMTPServer);
    edit_port->setText(QString::number(Parametri.SMTPPort));
    edit_username->setText(Parametri.SMTPUser);
    edit_password->setText(Parametri.SMTPPassword);
    check_authentication->setChecked(Parametri.SMTPAuthentication);
    // Called explicitly because setChecked emits toggled only when the state changes.
    check_authenticationClick();
    // A stored type outside 0..2 is clamped: 5 shows "TLS", -1 shows "Nessuna".
    combo_authentication_type->setCurrentIndex(qBound(0, Parametri.SMTPAuthenticationType, 2));

    list_email->clear();
    memo_testo_email->clear();
    memo_testo_email->setEnabled(false);
    list_email->addItems(m_email.Elenco());
    // The settings as shown: what reads otherwise from the screen was typed.
    m_mostrati = ParametriSchermo(Parametri);
    memo_testo_email->document()->setModified(false);
    m_modifiche->Segna();
}

// Fields with no control keep the value they have in `base`. Port examples: "587 " is trimmed to
// 587; "" or "abc" gives 25; "0" parses and stays 0.
SKVTParametriEmail Tform_KVTEmail::ParametriSchermo(SKVTParametriEmail base) const
{
    base.PathPDF = edit_path_pdf->text();
    base.SMTPServer = edit_server->text();
    bool ok = false;
    const int porta = edit_port->text().trimmed().toInt(&ok);
    base.SMTPPort = ok ? porta : 25;
    base.SMTPUser = edit_username->text();
    base.SMTPPassword = edit_password->text();
    base.SMTPAuthentication = check_authentication->isChecked();
    base.SMTPAuthenticationType = combo_authentication_type->currentIndex();
    return base;
}

void Tform_KVTEmail::check_authenticationClick()
{
    const bool attiva = check_authentication->isChecked();
    // Only the enabled state changes; user name and password keep their text.
    for (QWidget* w : {static_cast<QWidget*>(edit_username), static_cast<QWidget*>(edit_password),
                       static_cast<QWidget*>(label_username), static_cast<QWidget*>(label_password)})
        w->setEnabled(attiva);
}

void Tform_KVTEmail::aSalvaExecute()
{
    // Parametri is replaced only after a successful store. After a refusal, the unsaved comparison
    // still runs against the values loaded at show.
    if (!m_email.SalvaParametri(ParametriSchermo(Parametri)))
        return; // the refusal or the error has been told: what was typed stays on screen
    Parametri = ParametriSchermo(Parametri);
    accept();
}

void Tform_KVTEmail::aAnnullaExecute()
{
    reject();
}

void Tform_KVTEmail::aTestEmailExecute()
{
    // On an exception the wait cursor is restored before rethrowing, so it never stays on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString esito;
    try
    {
        // The base is the defaults, not Parametri. Fields with no control therefore take default
        // values for the test, and nothing is stored.
        esito = m_email.InviaEmailProva(ParametriSchermo(InizializzaParametriEmail()));
    }
    catch (...)
    {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // The outcome is "<code>:<text>": the box shows the text, the code chooses its icon.
    const bool inviata = esito.startsWith(QLatin1String("0:"));
    // "0:Inviata" shows "Inviata" with the information icon. "3:Timeout" shows "Timeout" as an
    // error. "12:x" has no single digit before the colon, so it is shown whole, as is any text
    // without a prefix; both use the error icon.
    const QString testo = esito.size() > 1 && esito.at(0).isDigit() && esito.at(1) == u':' ? esito.mid(2) : esito;
    KVTInterazione().Messaggio(testo, inviata ? TKVTTipoMessaggio::Informazione : TKVTTipoMessaggio::Errore);
}

// The text of the first selected item, or empty when nothing is selected; callers treat empty as
// no choice.
QString Tform_KVTEmail::NomeScelto() const
{
    const QList<QListWidgetItem*> scelti = list_email->selectedItems();
    return scelti.isEmpty() ? QString() : scelti.first()->text();
}

void Tform_KVTEmail::aInsertEmailExecute()
{
    QString nome;
    // A cancelled box returns here. A blank or whitespace-only name is dropped on the next line.
    if (!KVTInterazione().InputBox(QStringLiteral("Nuova Comunicazione Aggiuntiva"),
                                   QStringLiteral("Inserire il nome della nuova comunicazione aggiuntiva."), nome))
        return;
    if (nome.trimmed().isEmpty())
        return;
    // The name is stored as typed, untrimmed. A positive id means added, -1 means the name already
    // exists, 0 means failure; other negative values are ignored without a message.
    const int id = m_email.NuovaComunicazione(nome);
    if (id > 0)
    {
        auto* voce = new QListWidgetItem(nome);
        list_email->addItem(voce);
        // Selecting the new item and calling list_emailClick enables the memo for its text before
        // focus moves there.
        list_email->setCurrentItem(voce);
        list_emailClick();
        memo_testo_email->setFocus();
    }
    else if (id == -1)
        KVTInterazione().Messaggio(QStringLiteral("Il nome è già presente"));
    else if (id == 0)
        KVTInterazione().Messaggio(QStringLiteral("Errore durante l'inserimento"));
}

// Asks first, then removes the text from storage. The list item is deleted only after a successful
// removal, so on failure the list still matches what is stored.
void Tform_KVTEmail::aDeleteEmailExecute()
{
    const QString nome = NomeScelto();
    if (nome.isEmpty())
        return;
    if (!KVTInterazione().Domanda(QStringLiteral("Eliminare la comunicazione selezionata?"), TKVTTipoMessaggio::Avviso))
        return;
    if (!m_email.RimuoviComunicazione(nome))
    {
        KVTInterazione().Messaggio(QStringLiteral("ERRORE: Eliminazione voce non riuscita"), TKVTTipoMessaggio::Errore);
        return;
    }
    memo_testo_email->clear();
    memo_testo_email->setEnabled(false);
    // Not empty, because NomeScelto returned a name; deleting the item also takes it out of the
    // list.
    delete list_email->selectedItems().first();
}

void Tform_KVTEmail::aSaveEmailExecute()
{
    const QString nome = NomeScelto();
    if (nome.isEmpty())
        return;
    // After a successful store the memo is marked unmodified, so the unsaved-changes check no
    // longer counts this text.
    if (!m_email.ModificaTesto(nome, memo_testo_email->toPlainText()))
        KVTInterazione().Messaggio(QStringLiteral("ERRORE: Modifica del testo non riuscita"),
                                   TKVTTipoMessaggio::Errore);
    else
        memo_testo_email->document()->setModified(false);
}

// Loads the stored text of the selected name. Any edits in the memo that were not stored are
// replaced without a question.
void Tform_KVTEmail::list_emailClick()
{
    const QString nome = NomeScelto();
    if (nome.isEmpty())
        return;
    // Cleared first, so a name with an empty text does not show the previous name's text.
    memo_testo_email->clear();
    memo_testo_email->setEnabled(true);
    const QString testo = m_email.Testo(nome);
    if (!testo.isEmpty())
        memo_testo_email->setPlainText(testo);
    // The memo now holds the stored text, so it is marked unmodified for the unsaved-changes
    // check.
    memo_testo_email->document()->setModified(false);
}
