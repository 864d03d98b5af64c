/*
 * Tests the login dialog without a database. Key presses are sent to its fields to check which
 * characters they accept. Its buttons are clicked inside its own modal loop to check the refusal
 * messages and that leaving logs nobody in.
 */
#include "kvt_interazione_scriptata.h"
#include "kvt_test_support.h"
#include "u_KVTGlobali.h"
#include "u_KVTLogin_Form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace
{
void Digita(QWidget* campo, const QString& testo)
{
    for (const QChar c : testo)
    {
        // Key code 0 with only the text set, so each character reaches the field as typed input.
        QKeyEvent premuto(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(campo, &premuto);
    }
}

/// The login window's own checks, which need no database.
class Tform_KVTLoginTest : public ::testing::Test
{
protected:
    // Messages go to interazione.Messaggi, where the test reads them, instead of opening boxes.
    void SetUp() override { KVTImpostaInterazione(&interazione); }
    void TearDown() override
    {
        KVTImpostaInterazione(nullptr);
        // Restores the logged-out user, since a test sets UtenteCorrente.
        UtenteCorrente = InizializzaUtente();
    }
    TKVTInterazioneScriptata interazione;
};
} // namespace

// A user name may hold a dot ("GIULIA.DAMICO"), a password letters and digits only.
TEST_F(Tform_KVTLoginTest, OnlyLettersDigitsAndTheDotOfANameCanBeTyped)
{
    Tform_KVTLogin f;
    Digita(f.edit_utente, QStringLiteral("Ro ssi.è9"));
    Digita(f.edit_password, QStringLiteral("P@ss w0rd!"));
    // The space and "è" are dropped, and the dot and digit kept; in the password "@", the space
    // and "!" are dropped.
    EXPECT_EQ(f.edit_utente->text(), QStringLiteral("Rossi.9"));
    EXPECT_EQ(f.edit_password->text(), QStringLiteral("Pssw0rd"));
    EXPECT_EQ(f.edit_password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.edit_utente->placeholderText(), QStringLiteral("Nome Utente"));
    EXPECT_EQ(f.edit_password->placeholderText(), QStringLiteral("Password"));
}

TEST_F(Tform_KVTLoginTest, EmptyFieldsAreRefusedAndEsciLogsNobodyIn)
{
    Tform_KVTLogin f;
    UtenteCorrente.Utente = QStringLiteral("ROSSI");
    UtenteCorrente.Livello = 10;
    int esito = -1;
    // With a delay of 0 the lambda runs once exec() has started its loop, so the clicks reach the
    // open dialog.
    QTimer::singleShot(0, &f, [&] {
        f.cmd_login->click(); // both empty
        f.edit_utente->setText(QStringLiteral("ROSSI"));
        f.cmd_login->click(); // no password
        f.cmd_esci->click();
    });
    esito = f.exec();
    EXPECT_EQ(esito, QDialog::Rejected);
    EXPECT_EQ(interazione.Messaggi, (QStringList{QStringLiteral("Inserire Nome Utente e password"),
                                                 QStringLiteral("Inserire Nome Utente e password")}));
    // The user set before the dialog opened is gone: nobody is logged in.
    EXPECT_EQ(UtenteCorrente, InizializzaUtente());
}
