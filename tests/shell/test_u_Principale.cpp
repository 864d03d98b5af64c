#include "kvt_pilota_finestre.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTUtenti.h"
#include "u_Principale.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

namespace
{
/// The user ROSSI stored as an administrator would, with the password "Giusta11".
void ImpostaRossi(int livello, int stato)
{
    UtenteCorrente.Livello = 0;
    SKVTUtente rossi;
    rossi.Utente = QStringLiteral("ROSSI");
    rossi.Password = QStringLiteral("Giusta11");
    rossi.Livello = livello;
    rossi.Stato = stato;
    ASSERT_EQ(TKVTUtenti().Salva(rossi), 0);
    UtenteCorrente = InizializzaUtente();
}

/// The login lines of the windows, each as "user|text".
QStringList LogLogin()
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Utente, Descrizione FROM tb_Log WHERE Sorgente LIKE 'Tform%' ORDER BY ID_Log"));
    QStringList r;
    for (; !db.Eof(); db.Next())
        r.append(db.FieldByName(QStringLiteral("Utente")).AsString() + u'|' +
                 db.FieldByName(QStringLiteral("Descrizione")).AsString());
    return r;
}
} // namespace

using LoginLoopTest = KVTTestDatabase;

/// The main window's creation on an up-to-date database: the login loop until a user enters or
/// the start-up ends, for every state a user can be in.
TEST_P(LoginLoopTest, EveryStateOfTheUserLeadsWhereItShould)
{
    using Credenziali = QList<QPair<QString, QString>>;
    const QPair<QString, QString> giusta{QStringLiteral("rossi"), QStringLiteral("Giusta11")};
    struct Caso
    {
        const char* nome;
        int livello;
        int stato;
        Credenziali login; // then Esci
        QStringList nuovePassword;
        QStringList messaggi;
        QStringList log;
        bool entra;
        int statoDopo;
        int finestreLogin;
    };
    const QString errati = QStringLiteral("Nome Utente o password errati");
    const QString scaduta = QStringLiteral("Password scaduta. E' necessario inserire la nuova password");
    const Caso casi[] = {
        {"active", 10, 0, {giusta}, {}, {}, {QStringLiteral("ROSSI|LOGIN: OK")}, true, 0, 1},
        {"wrong password, then Esci", 10, 0, {{QStringLiteral("ROSSI"), QStringLiteral("Giusta22")}}, {}, {errati},
         {QStringLiteral("Guest|LOGIN: Login errata ROSSI")}, false, 0, 2},
        {"unknown name", 10, 0, {{QStringLiteral("VERDI"), QStringLiteral("Giusta11")}}, {}, {errati},
         {QStringLiteral("Guest|LOGIN: Login errata VERDI")}, false, 0, 2},
        {"wrong, then right", 20, 0, {{QStringLiteral("ROSSI"), QStringLiteral("giusta11")}, giusta}, {}, {errati},
         {QStringLiteral("Guest|LOGIN: Login errata ROSSI"), QStringLiteral("ROSSI|LOGIN: OK")}, true, 0, 2},
        {"disabled", 10, 1, {giusta, {QStringLiteral("ROSSI"), QStringLiteral("x")}}, {},
         {QStringLiteral("Utente disattivato. Contattare l'amministratore di sistema"), errati},
         {QStringLiteral("ROSSI|LOGIN: Utente disattivato"), QStringLiteral("Guest|LOGIN: Login errata ROSSI")}, false, 1, 3},
        {"blocked", 10, 3, {giusta}, {}, {QStringLiteral("Utente bloccato. Contattare l'amministratore di sistema")},
         {QStringLiteral("ROSSI|LOGIN: Utente bloccato")}, false, 3, 2},
        {"deleted", 10, 4, {giusta}, {}, {QStringLiteral("Utente cancellato")},
         {QStringLiteral("ROSSI|LOGIN: Utente eliminato")}, false, 4, 2},
        {"expired, new password", 20, 2, {giusta}, {QStringLiteral("Nuova123")}, {scaduta},
         {QStringLiteral("ROSSI|LOGIN: Password scaduta"), QStringLiteral("ROSSI|LOGIN: OK")}, true, 0, 1},
        {"expired, Annulla", 20, 2, {giusta}, {}, {scaduta}, {QStringLiteral("ROSSI|LOGIN: Password scaduta")}, false, 2, 2},
        {"unknown state", 10, 7, {giusta}, {}, {}, {}, false, 7, 1},
        // ADMIN has no password yet: an empty field leads straight to the choice of one.
        {"first administrator login", 10, 0, {{QStringLiteral("admin"), QString()}}, {QStringLiteral("Admin123")}, {},
         {QStringLiteral("ADMIN|LOGIN: Primo accesso dell'amministratore"), QStringLiteral("ADMIN|LOGIN: OK")}, true,
         0, 1},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        ImpostaRossi(c.livello, c.stato);
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Log"), 1);
        interazione.Messaggi.clear();
        TagApplicazione = 0;

        KVTPilotaFinestre pilota;
        pilota.Login = c.login;
        pilota.NuovePassword = c.nuovePassword;
        Tform_Principale principale;

        EXPECT_EQ(interazione.Messaggi, c.messaggi);
        EXPECT_EQ(LogLogin(), c.log);
        EXPECT_EQ(TagApplicazione != KVT_TAG_TERMINA, c.entra);
        EXPECT_EQ(pilota.LoginMostrati, c.finestreLogin); // Esci once the typed logins are used up
        EXPECT_EQ(TKVTUtenti().Login(QStringLiteral("ROSSI"), QString(), true).Stato, c.statoDopo);
        if (!c.entra)
            continue;
        // The caption carries the version and the user; the tools of "Strumenti" are the
        // administrator's only.
        EXPECT_TRUE(principale.windowTitle().startsWith(QStringLiteral("Mirtane & GRUV 4 - ")));
        EXPECT_TRUE(principale.windowTitle().endsWith(QStringLiteral(" - UTENTE: ") + UtenteCorrente.Utente));
        EXPECT_EQ(principale.rp_strumenti != nullptr, UtenteCorrente.Livello == 0);
        if (!c.nuovePassword.isEmpty())
            EXPECT_EQ(TKVTUtenti().Login(UtenteCorrente.Utente, c.nuovePassword.first(), false).Stato, 0);
    }
}

TEST_P(LoginLoopTest, TheAdministratorOpensTheUserManagementModally)
{
    KVTPilotaFinestre pilota;
    pilota.Login = {{QStringLiteral("ADMIN"), QStringLiteral("x")}};
    pilota.NuovePassword = {QStringLiteral("Admin123")};
    Tform_Principale principale;
    ASSERT_NE(principale.rp_strumenti, nullptr);

    QString titolo;
    QString sottotitolo;
    QTimer::singleShot(50, &principale, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && QLatin1String(w->metaObject()->className()) == QLatin1String("Tform_KVTGestioneUtenti"))
            {
                titolo = w->windowTitle();
                sottotitolo = w->findChild<QLabel*>(QStringLiteral("label_title"))->text();
                w->findChild<QPushButton*>(QStringLiteral("cmd_annulla"))->click();
            }
    });
    principale.aGestioneUtenti->trigger(); // returns once the window has closed
    EXPECT_EQ(titolo, QStringLiteral("Mirtane & GRUV  "));
    EXPECT_EQ(sottotitolo, QStringLiteral("Gestione Utenti"));
}

KVT_SU_ENTRAMBI(LoginLoopTest);
