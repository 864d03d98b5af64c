#include "U_kvtemail.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTInvioEmail.h"

using ComunicazioniTest = KVTTestAmministratore;

/// Names are unique without regard to letter case and kept as typed (blanks and commas too);
/// the list is in name order; texts are written by their own command.
TEST_P(ComunicazioniTest, TextsAreAddedEditedListedAndRemoved)
{
    TKVTEmail email;
    const int scadenze = email.NuovaComunicazione(QStringLiteral("Scadenze"));
    EXPECT_GT(scadenze, 0);
    EXPECT_EQ(email.NuovaComunicazione(QStringLiteral("SCADENZE")), -1);
    EXPECT_GT(email.NuovaComunicazione(QStringLiteral(" auguri ")), scadenze);
    EXPECT_GT(email.NuovaComunicazione(QStringLiteral("Saldo, acconto")), 0);
    EXPECT_EQ(email.Testo(QStringLiteral("Scadenze")), QString()); // empty until written

    EXPECT_TRUE(
        email.ModificaTesto(QStringLiteral("scadenze"), QStringLiteral("Il versamento scade il 10.\r\nGrazie.")));
    EXPECT_EQ(email.Testo(QStringLiteral("Scadenze")), QStringLiteral("Il versamento scade il 10.\r\nGrazie."));
    EXPECT_EQ(email.Elenco(),
              (QStringList{QStringLiteral(" auguri "), QStringLiteral("Saldo, acconto"), QStringLiteral("Scadenze")}));
    EXPECT_EQ(email.ElencoComunicazioni(), QStringLiteral(" auguri ,Saldo, acconto,Scadenze"));

    EXPECT_TRUE(email.RimuoviComunicazione(QStringLiteral("Saldo, acconto")));
    EXPECT_EQ(email.Elenco(), (QStringList{QStringLiteral(" auguri "), QStringLiteral("Scadenze")}));
    EXPECT_EQ(email.Testo(QStringLiteral("Saldo, acconto")), QString());
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTEmail"), 1),
              (QStringList{QStringLiteral("COMUNICAZIONI AGGIUNTIVE: Nuova comunicazione Scadenze"),
                           QStringLiteral("COMUNICAZIONI AGGIUNTIVE: Nuova comunicazione  auguri "),
                           QStringLiteral("COMUNICAZIONI AGGIUNTIVE: Nuova comunicazione Saldo, acconto"),
                           QStringLiteral("COMUNICAZIONI AGGIUNTIVE: Modificato testo comunicazione scadenze"),
                           QStringLiteral("COMUNICAZIONI AGGIUNTIVE: Rimossa comunicazione Saldo, acconto")}));
    EXPECT_TRUE(interazione.Messaggi.isEmpty());
}

/// Texts and settings are the administrator's; the test mail is refused to whoever sends no
/// mail. Each refusal is told and logged, and nothing changes.
TEST_P(ComunicazioniTest, OnlyTheAdministratorChangesTextsAndSettings)
{
    TKVTEmail email;
    ASSERT_GT(email.NuovaComunicazione(QStringLiteral("Scadenze")), 0);
    SKVTParametriEmail p = InizializzaParametriEmail();
    p.SMTPServer = QStringLiteral("smtp.example.it");
    ASSERT_TRUE(email.SalvaParametri(p));
    EXPECT_EQ(LeggiParametriEmail().SMTPServer, QStringLiteral("smtp.example.it"));

    const struct
    {
        int livello;
        bool invio;
    } casi[] = {{10, true}, {20, false}, {-1, false}};
    for (const auto& c : casi)
    {
        SCOPED_TRACE(c.livello);
        KVTAccedi(c.livello);
        interazione.Messaggi.clear();
        EXPECT_EQ(email.NuovaComunicazione(QStringLiteral("Altro")), KVT_EMAIL_NON_CONSENTITO);
        EXPECT_FALSE(email.ModificaTesto(QStringLiteral("Scadenze"), QStringLiteral("x")));
        EXPECT_FALSE(email.RimuoviComunicazione(QStringLiteral("Scadenze")));
        SKVTParametriEmail altri = p;
        altri.SMTPServer = QStringLiteral("altro.example.it");
        EXPECT_FALSE(email.SalvaParametri(altri));
        EXPECT_EQ(interazione.Messaggi.size(), 4);
        EXPECT_EQ(email.Elenco(), QStringList{QStringLiteral("Scadenze")});
        EXPECT_EQ(email.Testo(QStringLiteral("Scadenze")), QString());
        EXPECT_EQ(LeggiParametriEmail().SMTPServer, QStringLiteral("smtp.example.it"));
        const QString utente = UtenteCorrente.Utente;
        EXPECT_EQ(
            KVTRigheLog(QStringLiteral("TKVTEmail"), 99).mid(0, 4),
            (QStringList{
                QStringLiteral("ERRORE - COMUNICAZIONI AGGIUNTIVE: Operazione non consentita all'utente ") + utente,
                QStringLiteral("ERRORE - COMUNICAZIONI AGGIUNTIVE: Operazione non consentita all'utente ") + utente,
                QStringLiteral("ERRORE - COMUNICAZIONI AGGIUNTIVE: Operazione non consentita all'utente ") + utente,
                QStringLiteral("ERRORE - PARAMETRI E-MAIL: Operazione non consentita all'utente ") + utente}));
        // The test mail: a viewer and nobody logged in are refused before anything is read; an
        // operator may send it (here to a server name that is no host: code 2 of the sending).
        const QString esito = email.InviaEmailProva(p);
        if (c.invio)
            EXPECT_NE(esito, QStringLiteral("2:ERRORE: l'utente collegato non è abilitato all'invio di e-mail"));
        else
            EXPECT_EQ(esito, QStringLiteral("2:ERRORE: l'utente collegato non è abilitato all'invio di e-mail"));
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Log"), 1);
    }
}

KVT_SU_ENTRAMBI(ComunicazioniTest);
