/*
 * Tests the password-change window that the login shows to a user whose password has expired. A
 * helper stores ROSSI at level 10 with Stato 2 and logs him in, so the window works on that
 * UtenteCorrente. The first test types each case into one window, clicks save, and checks the
 * following: the message and its kind, whether the window closed with Accepted, and whether
 * logging in with the new password finds anything stored. The second test checks that Annulla
 * leaves the old password and Stato 2 in place.
 */
#include "kvt_test_support.h"
#include "u_KVTChangePassword_Form.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTUtenti.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using Tform_KVTChangePasswordTest = KVTTestDatabase;

namespace
{
/// ROSSI, level 10, stored by the administrator with an expired password and logged in.
void RossiConPasswordScaduta()
{
    UtenteCorrente.Livello = 0;
    SKVTUtente rossi;
    rossi.Utente = QStringLiteral("ROSSI");
    rossi.Password = QStringLiteral("Vecchia1");
    rossi.Livello = 10;
    // Stato 2 is the expired state asserted after login; a successful save must bring it to 0.
    rossi.Stato = 2;
    ASSERT_EQ(TKVTUtenti().Salva(rossi), 0);
    // The window reads the user from UtenteCorrente, so this login result is what it edits.
    UtenteCorrente = TKVTUtenti().Login(QStringLiteral("ROSSI"), QStringLiteral("Vecchia1"), false);
}
} // namespace

/// The window as the login shows it to ROSSI, level 10, whose password has expired.
TEST_P(Tform_KVTChangePasswordTest, StoresOnlyAConfirmedPasswordAndThenLetsTheLoginGoOn)
{
    ASSERT_NO_FATAL_FAILURE(RossiConPasswordScaduta());
    ASSERT_EQ(UtenteCorrente.Stato, 2);

    struct Caso
    {
        const char* password;
        const char* conferma;
        int livelloCorrente; // as the window reads it from UtenteCorrente
        const char* messaggio;
        TKVTTipoMessaggio tipo;
        bool chiusa;
    };
    // The cases run in order on the same window, and only the last one stores Nuova111. Moved
    // earlier, it would make the later "nothing stored" checks fail.
    const Caso casi[] = {
        {"", "", 10, "Inserire tutti i valori nei campi", TKVTTipoMessaggio::Informazione, false},
        {"Nuova111", "", 10, "Inserire tutti i valori nei campi", TKVTTipoMessaggio::Informazione, false},
        {"Nuova111", "Nuova222", 10,
         "Il valore di conferma password non coincide con quello della password. Verificare",
         TKVTTipoMessaggio::Avviso, false},
        {"Corta12", "Corta12", 10,
         "La nuova password deve avere almeno 8 caratteri, con almeno una lettera e una cifra",
         TKVTTipoMessaggio::Avviso, false},
        {"SoloLettere", "SoloLettere", 10,
         "La nuova password deve avere almeno 8 caratteri, con almeno una lettera e una cifra",
         TKVTTipoMessaggio::Avviso, false},
        // Not stored (a level other than its own is refused): the login does not go on.
        {"Nuova111", "Nuova111", 20, "ERRORE: non è stato possibile salvare la nuova password", TKVTTipoMessaggio::Errore,
         false},
        {"Nuova111", "Nuova111", 10, "", TKVTTipoMessaggio::Informazione, true},
    };
    Tform_KVTChangePassword f;
    f.show();
    // The window says the rule it applies.
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("label_requisiti"))->text(),
              QStringLiteral("La nuova password deve avere almeno 8 caratteri, con almeno una lettera e una cifra."));
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(std::string(c.password) + "/" + c.conferma);
        interazione.Messaggi.clear();
        interazione.TipiMessaggi.clear();
        // Level 20 differs from the stored level 10, so that case's save is refused with an
        // Errore.
        UtenteCorrente.Livello = c.livelloCorrente;
        // Resetting to Rejected makes the check below test this click's result, not an earlier
        // one.
        f.setResult(QDialog::Rejected);
        f.edit_password->setText(QString::fromUtf8(c.password));
        f.edit_conferma_password->setText(QString::fromUtf8(c.conferma));
        f.cmd_salva->click();
        EXPECT_EQ(f.isVisible(), !c.chiusa);
        // A refused password is typed again from the start.
        if (!c.chiusa && c.tipo != TKVTTipoMessaggio::Errore)
        {
            EXPECT_TRUE(f.edit_password->text().isEmpty());
            EXPECT_TRUE(f.edit_conferma_password->text().isEmpty());
        }
        EXPECT_EQ(f.result() == QDialog::Accepted, c.chiusa);
        // An empty expected message means the click must show no message at all.
        if (*c.messaggio)
        {
            ASSERT_EQ(interazione.Messaggi, QStringList{QString::fromUtf8(c.messaggio)});
            EXPECT_EQ(interazione.TipiMessaggi.first(), c.tipo);
        }
        else
            EXPECT_TRUE(interazione.Messaggi.isEmpty());
        // Logging in with Nuova111 reveals what was stored. After the closing case it finds level
        // 10 and Stato 0; otherwise it must equal InizializzaUtente().
        const SKVTUtente dopo = TKVTUtenti().Login(QStringLiteral("ROSSI"), QStringLiteral("Nuova111"), false);
        if (c.chiusa)
        {
            EXPECT_EQ(dopo.Livello, 10);
            EXPECT_EQ(dopo.Stato, 0); // active again
        }
        else
            EXPECT_EQ(dopo, InizializzaUtente()); // nothing stored
    }
}

TEST_P(Tform_KVTChangePasswordTest, AnnullaStoresNothing)
{
    ASSERT_NO_FATAL_FAILURE(RossiConPasswordScaduta());

    Tform_KVTChangePassword f;
    f.show();
    f.edit_password->setText(QStringLiteral("Nuova111"));
    f.edit_conferma_password->setText(QStringLiteral("Nuova111"));
    f.cma_annulla->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
    // The old password still logs in with Stato 2, so Annulla stored nothing.
    EXPECT_EQ(TKVTUtenti().Login(QStringLiteral("ROSSI"), QStringLiteral("Vecchia1"), false).Stato, 2);
}

KVT_SU_ENTRAMBI(Tform_KVTChangePasswordTest);
