#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTGestioneUtenti_Form.h"
#include "u_KVTGlobali.h"
#include "u_KVTUtenti.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

namespace
{
QStringList Riga(const QTableWidget* g, int r)
{
    QStringList celle;
    for (int c = 0; c < g->columnCount(); ++c)
        celle.append(g->item(r, c) ? g->item(r, c)->text() : QString());
    return celle;
}

void Compila(Tform_KVTGestioneUtenti& f, const QString& nome, const QString& password, const QString& conferma,
             int livello, int stato)
{
    f.edit_nome_utente->setText(nome);
    f.edit_password->setText(password);
    f.edit_conferma_password->setText(conferma);
    f.cb_livello->setCurrentIndex(livello);
    f.cb_stato->setCurrentIndex(stato);
}

int Utenti()
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_Utenti"));
    return db.FieldByName(QStringLiteral("N")).AsInteger();
}
} // namespace

/// The window opened by the administrator, who has chosen its password.
class Tform_KVTGestioneUtentiTest : public KVTTestDatabase
{
protected:
    void SetUp() override
    {
        KVTTestDatabase::SetUp();
        if (HasFatalFailure())
            return;
        UtenteCorrente = TKVTUtenti().Login(QStringLiteral("ADMIN"), QStringLiteral("x"), false);
        SKVTUtente admin = UtenteCorrente;
        admin.Password = QStringLiteral("Admin123");
        ASSERT_EQ(TKVTUtenti().Salva(admin), 0);
    }
};

TEST_P(Tform_KVTGestioneUtentiTest, AnAdministratorAddsAndChangesUsers)
{
    Tform_KVTGestioneUtenti f;
    f.show();
    ASSERT_EQ(f.sg_utenti->rowCount(), 1);
    EXPECT_EQ(Riga(f.sg_utenti, 0), (QStringList{QStringLiteral("ADMIN"), QStringLiteral("Amministratore"),
                                                 QStringLiteral("Attivo")}));
    EXPECT_TRUE(f.panel_dettagli->isEnabled());

    // A new user, typed in small letters.
    Compila(f, QStringLiteral("rossi"), QStringLiteral("Uno11111"), QStringLiteral("Uno11111"), 1, 0);
    f.cmd_salva->click();
    ASSERT_EQ(f.sg_utenti->rowCount(), 2);
    EXPECT_EQ(Riga(f.sg_utenti, 1),
              (QStringList{QStringLiteral("ROSSI"), QStringLiteral("Operatore"), QStringLiteral("Attivo")}));
    EXPECT_EQ(f.edit_nome_utente->text(), QString()); // the editor waits for the next new user
    EXPECT_EQ(f.cb_livello->currentIndex(), -1);
    EXPECT_TRUE(interazione.Messaggi.isEmpty());

    // Refused before anything is stored.
    struct Caso
    {
        const char* password;
        const char* conferma;
        int livello;
        const char* messaggio;
        bool passwordRifiutata; // the two password fields are emptied
    };
    const Caso rifiuti[] = {
        {"Due22222", "Due3", 2, "Il valore di conferma password non coincide con quello della password. Verificare",
         true},
        {"DueDueDue", "DueDueDue", 2,
         "La nuova password deve avere almeno 8 caratteri, con almeno una lettera e una cifra", true},
        {"", "", 2, "Per inserire un nuovo utente è necessario inserire anche la password e confermarla", false},
        {"Due22222", "Due22222", -1, "Inserire tutti i valori nei campi", false},
    };
    for (const Caso& c : rifiuti)
    {
        SCOPED_TRACE(c.messaggio);
        interazione.Messaggi.clear();
        Compila(f, QStringLiteral("BIANCHI"), QString::fromUtf8(c.password), QString::fromUtf8(c.conferma), c.livello, 0);
        f.cmd_salva->click();
        EXPECT_EQ(interazione.Messaggi, QStringList{QString::fromUtf8(c.messaggio)});
        EXPECT_EQ(Utenti(), 1);
        // A refused password is typed again from the start; the rest of the user stays.
        if (c.passwordRifiutata)
        {
            EXPECT_TRUE(f.edit_password->text().isEmpty());
            EXPECT_TRUE(f.edit_conferma_password->text().isEmpty());
            EXPECT_EQ(f.edit_nome_utente->text(), QStringLiteral("BIANCHI"));
        }
    }

    // An existing user keeps its name and, with the password fields empty, its password.
    f.sg_utenti->setCurrentCell(1, 0);
    emit f.sg_utenti->cellDoubleClicked(1, 0);
    EXPECT_EQ(f.edit_nome_utente->text(), QStringLiteral("ROSSI"));
    EXPECT_TRUE(f.edit_nome_utente->isReadOnly());
    EXPECT_EQ(f.cb_livello->currentIndex(), 1);
    f.cb_stato->setCurrentIndex(3);
    f.cmd_salva->click();
    EXPECT_EQ(Riga(f.sg_utenti, 1).last(), QStringLiteral("Bloccato"));
    EXPECT_EQ(TKVTUtenti().Login(QStringLiteral("ROSSI"), QStringLiteral("Uno11111"), false).Stato, 3);

    // ADMIN can only get a new password.
    f.sg_utenti->setCurrentCell(0, 0);
    emit f.sg_utenti->cellDoubleClicked(0, 0);
    EXPECT_EQ(f.edit_nome_utente->text(), QStringLiteral("ADMIN"));
    EXPECT_FALSE(f.edit_nome_utente->isEnabled());
    EXPECT_FALSE(f.cb_livello->isEnabled());
    EXPECT_FALSE(f.cb_stato->isEnabled());
}

/// A name typed with a dot is stored as typed ("GIULIA.DAMICO", logging in as such); a character
/// the rule refuses is not taken and the rule shows beside the field at once, and the save refuses
/// a name pasted in with it: nothing typed is changed without a word.
TEST_P(Tform_KVTGestioneUtentiTest, AUserNameKeepsItsDotOrIsRefusedWithTheRule)
{
    Tform_KVTGestioneUtenti f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.edit_nome_utente->setFocus();
    QTest::keyClicks(f.edit_nome_utente, QStringLiteral("giulia.d'amico"));
    EXPECT_EQ(f.edit_nome_utente->text(), QStringLiteral("giulia.damico"));
    EXPECT_EQ(QToolTip::text(), TKVTUtenti::RegolaNomeUtente());
    KVTSalvaSchermata(&f, QStringLiteral("gestione_utenti_nome_con_punto"));
    f.edit_password->setText(QStringLiteral("Giulia2026"));
    f.edit_conferma_password->setText(QStringLiteral("Giulia2026"));
    f.cb_livello->setCurrentIndex(1);
    f.cb_stato->setCurrentIndex(0);
    f.cmd_salva->click();
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'|').toStdString();
    ASSERT_EQ(f.sg_utenti->rowCount(), 2);
    EXPECT_EQ(Riga(f.sg_utenti, 1).first(), QStringLiteral("GIULIA.DAMICO"));
    EXPECT_EQ(TKVTUtenti().Login(QStringLiteral("Giulia.Damico"), QStringLiteral("Giulia2026"), false).Utente,
              QStringLiteral("GIULIA.DAMICO"));

    // A name set in the field as a whole (pasted) that the rule refuses: told, nothing stored.
    Compila(f, QStringLiteral("GIULIA DAMICO"), QStringLiteral("Giulia2026"), QStringLiteral("Giulia2026"), 1, 0);
    f.cmd_salva->click();
    EXPECT_EQ(interazione.Messaggi, QStringList{TKVTUtenti::RegolaNomeUtente()});
    EXPECT_EQ(Utenti(), 1);
}

TEST_P(Tform_KVTGestioneUtentiTest, OtherLevelsCanNeitherUseTheEditorNorStore)
{
    UtenteCorrente.Utente = QStringLiteral("ROSSI");
    UtenteCorrente.Livello = 10;
    Tform_KVTGestioneUtenti f;
    f.show();
    EXPECT_FALSE(f.panel_dettagli->isEnabled());
    EXPECT_FALSE(f.aSalva->isEnabled());
    EXPECT_FALSE(f.cmd_salva->isEnabled());
    // Even when the command is reached, the storing logic refuses.
    Compila(f, QStringLiteral("ROSSI"), QStringLiteral("Uno11111"), QStringLiteral("Uno11111"), 0, 0);
    f.aSalvaExecute();
    EXPECT_EQ(Utenti(), 0);
}

KVT_SU_ENTRAMBI(Tform_KVTGestioneUtentiTest);
