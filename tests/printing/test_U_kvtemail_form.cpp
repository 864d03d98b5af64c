/*
 * Tests of the e-mail settings window `Tform_KVTEmail`, run on both database backends. Each test
 * shows a window, sets its fields or clicks its buttons, then checks three things: the settings
 * read back with `LeggiParametriEmail`, the communication texts read through a fresh `TKVTEmail`,
 * and the messages, answers and questions that the fixture's `interazione` records. The test mail
 * goes to the fixture's `server` and is fetched back with `KVTAttendiMessaggio`. One test installs
 * a `TKVTInterazioneQt` so that a real message box appears, and puts `interazione` back at its
 * end.
 */
#include "U_kvtemail.h"
#include "U_kvtemail_form.h"
#include "kvt_moduli_test.h"
#include "u_KVTDatabase.h"
#include "u_KVTInterazioneQt.h"
#include "u_KVTInvioEmail.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

using EmailFormTest = KVTTestModuli;

namespace
{
// Gathers the item texts in row order, so that a whole list can be compared with one
// `QStringList`.
QStringList Voci(const QListWidget* lista)
{
    QStringList voci;
    for (int i = 0; i < lista->count(); ++i)
        voci.append(lista->item(i)->text());
    return voci;
}
} // namespace

/// Shown, the window holds the stored settings (the password masked) and the texts' names;
/// the user name and password follow the authentication box.
TEST_P(EmailFormTest, ShowsTheStoredSettingsWithThePasswordMasked)
{
    // Both texts exist before the window is built, so it lists them when shown. The expected list
    // is in name order: "Auguri, buone feste" comes before "Scadenze" although it was added
    // second.
    ASSERT_GT(TKVTEmail().NuovaComunicazione(QStringLiteral("Scadenze")), 0);
    ASSERT_GT(TKVTEmail().NuovaComunicazione(QStringLiteral("Auguri, buone feste")), 0);
    auto f = std::make_unique<Tform_KVTEmail>();
    f->show();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("E-mail"));
    EXPECT_EQ(f->edit_server->text(), server.Host);
    EXPECT_EQ(f->edit_port->text(), QString::number(server.PortaStartTLS));
    EXPECT_EQ(f->edit_username->text(), server.Utente);
    // The field shows dots but still holds the stored password, as the next check proves.
    EXPECT_EQ(f->edit_password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f->edit_password->text(), server.Password);
    EXPECT_TRUE(f->check_authentication->isChecked());
    // With the authentication box checked, as stored, the user and password fields and their
    // labels can be edited.
    EXPECT_TRUE(f->edit_username->isEnabled() && f->edit_password->isEnabled() && f->label_password->isEnabled());
    EXPECT_EQ(f->combo_authentication_type->currentText(), QStringLiteral("TLS"));
    EXPECT_EQ(KVTVociCombo(f->combo_authentication_type),
              (QStringList{QStringLiteral("Nessuna"), QStringLiteral("SSL"), QStringLiteral("TLS")}));
    EXPECT_EQ(f->edit_path_pdf->text(), cartellaPdf);
    EXPECT_EQ(Voci(f->list_email), (QStringList{QStringLiteral("Auguri, buone feste"), QStringLiteral("Scadenze")}));
    // The text editor stays disabled while no communication is chosen, as here where no row has
    // been selected.
    EXPECT_FALSE(f->memo_testo_email->isEnabled());
    KVTSalvaSchermata(f.get(), QStringLiteral("email_settings"));

    // Clearing the box only disables the fields; their contents stay, so checking it again brings
    // them back unchanged.
    f->check_authentication->setChecked(false);
    EXPECT_FALSE(f->edit_username->isEnabled() || f->edit_password->isEnabled() || f->label_username->isEnabled());
    EXPECT_EQ(f->edit_username->text(), server.Utente); // kept
}

/// The test mail takes the values on screen, unsaved; "Salva" stores them (an empty port as 25,
/// user and password kept with the authentication box cleared) and closes.
TEST_P(EmailFormTest, TheTestMailUsesTheValuesOnScreenAndSaveStoresThem)
{
    // Storing the initial settings leaves no server configured. The window then shows port 25 in
    // its empty state.
    ASSERT_TRUE(ScriviParametriEmail(InizializzaParametriEmail())); // nothing configured
    auto f = std::make_unique<Tform_KVTEmail>();
    f->show();
    EXPECT_EQ(f->edit_port->text(), QStringLiteral("25"));
    f->edit_server->setText(server.Host);
    f->edit_port->setText(QString::number(server.PortaStartTLS));
    f->check_authentication->setChecked(true);
    f->edit_username->setText(server.Utente);
    f->edit_password->setText(QStringLiteral("sbagliata"));
    // "TLS" is the third entry of the list "Nessuna", "SSL", "TLS", so it is stored later as
    // `SMTPAuthenticationType` 2.
    KVTScegliVoce(f->combo_authentication_type, QStringLiteral("TLS"));

    // A refused login: the reason is shown.
    f->cmd_Test->click();
    // A wrong password makes the test mail fail. The first recorded message is the SMTP refusal,
    // recorded as an error.
    EXPECT_EQ(interazione.Messaggi.value(0),
              QStringLiteral("ERRORE: Connessione SMTP non riuscita (il server ha rifiutato il nome utente o la "
                             "password)"));
    EXPECT_EQ(interazione.TipiMessaggi.value(0), TKVTTipoMessaggio::Errore);
    // With the right password, the second click sends the mail and records a second message, of
    // the information kind.
    f->edit_password->setText(server.Password);
    f->cmd_Test->click();
    // The box says what happened, without the outcome's code in front.
    EXPECT_EQ(interazione.Messaggi.value(1), QStringLiteral("E-mail inviata correttamente"));
    EXPECT_EQ(interazione.TipiMessaggi.value(1), TKVTTipoMessaggio::Informazione);
    // Waits for the mail at the fixture's "ufficio" address. Headers are looked up by lower-case
    // name, and the login header must carry the user typed on screen.
    const KVTMessaggioRicevuto m = KVTAttendiMessaggio(Indirizzo(QStringLiteral("ufficio")));
    ASSERT_TRUE(m.Trovato);
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("subject")), QStringLiteral("Test invio e-mail Mirtane"));
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("x-kvt-login")), server.Utente);
    EXPECT_EQ(m.Testo.trimmed(), QStringLiteral("Questo è un messaggio di prova per effettuare la corretta "
                                                "configurazione dei parametri SMTP"));
    EXPECT_EQ(LeggiParametriEmail().SMTPServer, QString()); // nothing stored by the test

    // The empty port and the cleared box test what "Salva" does with them. The PDF folder is
    // changed so the test can see that the field is stored.
    f->edit_port->clear();
    f->check_authentication->setChecked(false);
    f->edit_path_pdf->setText(QStringLiteral("/srv/pdf"));
    // "Salva" stores the fields and closes the window as accepted.
    f->cmd_Salva->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    const SKVTParametriEmail p = LeggiParametriEmail();
    EXPECT_EQ(p.SMTPServer, server.Host);
    // An empty port field is stored as 25.
    EXPECT_EQ(p.SMTPPort, 25);
    EXPECT_FALSE(p.SMTPAuthentication);
    // User and password are kept even though authentication is now off.
    EXPECT_EQ(p.SMTPUser, server.Utente);
    EXPECT_EQ(p.SMTPPassword, server.Password);
    EXPECT_EQ(p.SMTPAuthenticationType, 2);
    EXPECT_EQ(p.PathPDF, QStringLiteral("/srv/pdf"));
}

/// The test mail's box, as the office sees it: the outcome in words, without its code ("0:" or
/// "2:") in front; the information icon when the mail went, the error icon when it did not.
TEST_P(EmailFormTest, TheTestMailBoxSaysWhatHappened)
{
    // Starts from settings with nothing configured, so every value the mail uses comes from the
    // screen.
    ASSERT_TRUE(ScriviParametriEmail(InizializzaParametriEmail()));
    auto f = std::make_unique<Tform_KVTEmail>();
    f->show();
    f->edit_server->setText(server.Host);
    f->edit_port->setText(QString::number(server.PortaStartTLS));
    f->check_authentication->setChecked(true);
    f->edit_username->setText(server.Utente);
    KVTScegliVoce(f->combo_authentication_type, QStringLiteral("TLS"));
    // One case for each outcome of the test mail: the password to type, and the text and icon the
    // box must show.
    struct Caso
    {
        const char* nome;
        QString password;
        QString testo;
        QMessageBox::Icon icona;
    };
    const Caso casi[] = {
        {"inviata", server.Password, QStringLiteral("E-mail inviata correttamente"), QMessageBox::Information},
        {"rifiutata", QStringLiteral("sbagliata"),
         QStringLiteral("ERRORE: Connessione SMTP non riuscita (il server ha rifiutato il nome utente o la password)"),
         QMessageBox::Critical},
    };
    // The recording interaction shows no box, so a `TKVTInterazioneQt` is installed for this test
    // only. The last line puts the recording one back.
    TKVTInterazioneQt qt;
    KVTImpostaInterazione(&qt);
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        f->edit_password->setText(c.password);
        QString testo;
        // `NoIcon` is never an expected value, so a box that never appears fails the icon check
        // instead of passing by accident.
        QMessageBox::Icon icona = QMessageBox::NoIcon;
        // The callback is registered before the click, because `click()` does not return while the
        // box's modal loop runs. `KVTQuandoPronto` waits until the box exists, reads it, and
        // clicks OK so that `click()` can return.
        const auto box = KVTMessaggioMostrato;
        KVTQuandoPronto([&] { return box() != nullptr; },
                        [&]
                        {
                            QMessageBox* b = box();
                            testo = b->text();
                            icona = b->icon();
                            // Each outcome's box is saved under its own name,
                            // "email_prova_inviata" or "email_prova_rifiutata".
                            KVTSalvaSchermata(b, QStringLiteral("email_prova_") + QLatin1String(c.nome));
                            b->button(QMessageBox::Ok)->click();
                        });
        f->cmd_Test->click();
        EXPECT_EQ(testo, c.testo);
        EXPECT_EQ(icona, c.icona);
    }
    KVTImpostaInterazione(&interazione);
}

/// The communication texts: added by name (blanks kept, an existing name refused, a blank
/// name ignored), written by their own button, shown when chosen, deleted after a question.
TEST_P(EmailFormTest, CommunicationTextsAreAddedWrittenAndDeleted)
{
    auto f = std::make_unique<Tform_KVTEmail>();
    f->show();
    // One answer to the name prompt per click. "Scadenze " is added with its trailing blank.
    // "scadenze " differs only in case and is refused with a message. A name of blanks only is
    // ignored without any message.
    interazione.RisposteInput = {QStringLiteral("Scadenze "), QStringLiteral("scadenze "), QStringLiteral("   ")};
    f->cmd_InsertEmail->click();
    EXPECT_EQ(Voci(f->list_email), QStringList{QStringLiteral("Scadenze ")});
    EXPECT_TRUE(f->memo_testo_email->isEnabled());
    f->memo_testo_email->setPlainText(QStringLiteral("Il versamento INPS scade il 10 del mese."));
    // The text is stored only by this button. Typing into the editor alone writes nothing.
    f->cmd_SaveEmail->click();
    f->cmd_InsertEmail->click(); // the same name in small letters
    f->cmd_InsertEmail->click(); // blanks only
    // Only the duplicate name produced a message; the blank name left none.
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Il nome è già presente")});
    EXPECT_EQ(TKVTEmail().Elenco(), QStringList{QStringLiteral("Scadenze ")});
    EXPECT_EQ(TKVTEmail().Testo(QStringLiteral("Scadenze ")),
              QStringLiteral("Il versamento INPS scade il 10 del mese."));
    KVTSalvaSchermata(f.get(), QStringLiteral("email_settings_texts"));

    // Shown again: the text comes with its name.
    f->accept();
    // A second window reads everything from storage, which shows that the name and text were
    // really saved.
    auto g = std::make_unique<Tform_KVTEmail>();
    g->show();
    // Choosing the row loads its stored text into the editor.
    g->list_email->setCurrentRow(0);
    EXPECT_EQ(g->memo_testo_email->toPlainText(), QStringLiteral("Il versamento INPS scade il 10 del mese."));
    // Answers to the two delete questions in order: the first is "No" and keeps the item, the
    // second is "Yes" and deletes it.
    interazione.Risposte = {false, true};
    g->cmd_DeleteEmail->click(); // No
    EXPECT_EQ(g->list_email->count(), 1);
    g->cmd_DeleteEmail->click();
    EXPECT_EQ(interazione.Domande.value(1), QStringLiteral("Eliminare la comunicazione selezionata?"));
    EXPECT_EQ(g->list_email->count(), 0);
    // Once the list is empty nothing is chosen, so the editor is disabled again.
    EXPECT_FALSE(g->memo_testo_email->isEnabled());
    EXPECT_TRUE(TKVTEmail().Elenco().isEmpty());
}

// Runs every test of this file once for each database backend.
KVT_SU_ENTRAMBI(EmailFormTest);
