/*
 * Tests the user store TKVTUtenti on a test database: login with names in any capitals, the
 * administrator's first password, salted password hashes, the name and password rules, storing,
 * and who may store what. The helpers build SKVTUtente records, read a stored hash straight from
 * the tables, and read the log lines written under the source TKVTUtenti. The fixture makes the
 * global UtenteCorrente an ADMIN of level 0 before each test, and Crea lifts it to level 0 for one
 * Salva and then puts it back. Salva answers with a code: 0 stored, 1 refused (name rule or
 * permission), 2 new user without a password, 3 password against the rule.
 */
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTUtenti.h"

namespace
{
// Builds a record from its four fields only. ID is left as the type sets it; SetUp gives the
// current user ID 0 by hand.
SKVTUtente Utente(const QString& nome, const QString& password, int livello, int stato)
{
    SKVTUtente u;
    u.Utente = nome;
    u.Password = password;
    u.Livello = livello;
    u.Stato = stato;
    return u;
}

QString HashDi(const QString& nome)
{
    TKVTDatabase db;
    // The administrator's hash lives in tb_ParametriSistema under the description ADMIN, not in
    // tb_Utenti. Both queries alias the column as H, so the one FieldByName read below serves
    // either table.
    if (nome == QLatin1String("ADMIN"))
        db.Apri(QStringLiteral("SELECT Valore AS H FROM tb_ParametriSistema WHERE Descrizione = 'ADMIN'"));
    else
        db.Apri(QStringLiteral("SELECT Password AS H FROM tb_Utenti WHERE Utente = ?"), {nome});
    return db.FieldByName(QStringLiteral("H")).AsString();
}

QStringList Log(int livello)
{
    // In these tests level 1 holds the insert and change lines, and level 99 holds the refusals,
    // which start with "ERRORE".
    return KVTRigheLog(QStringLiteral("TKVTUtenti"), livello);
}
} // namespace

/// Users on the full schema, stored by a logged-in administrator unless a test says otherwise.
class TKVTUtentiTest : public KVTTestDatabase
{
protected:
    void SetUp() override
    {
        KVTTestDatabase::SetUp();
        // If the base SetUp stopped on an assertion, the test must not go on to set a current
        // user.
        if (HasFatalFailure())
            return;
        UtenteCorrente = Utente(QStringLiteral("ADMIN"), QString(), 0, 0);
        // Login ties ID 0 to ADMIN: the check on ID is made for every successful login in the
        // first test.
        UtenteCorrente.ID = 0;
    }
    void Crea(const QString& nome, const QString& password, int livello, int stato)
    {
        // Tests may change UtenteCorrente on purpose, so it is saved first. It is lowered to level
        // 0 only for this one Salva, because only level 0 may create users.
        const SKVTUtente prima = UtenteCorrente;
        UtenteCorrente.Livello = 0;
        ASSERT_EQ(TKVTUtenti().Salva(Utente(nome, password, livello, stato)), 0);
        UtenteCorrente = prima;
    }
};

TEST_P(TKVTUtentiTest, LoginMatchesNamesInAnyCapitalsAndPasswordsExactly)
{
    // The name is stored in capitals, so rossi becomes ROSSI, which the expected names below
    // depend on.
    Crea(QStringLiteral("rossi"), QStringLiteral("Segreta1"), 10, 0);
    Crea(QStringLiteral("BIANCHI"), QStringLiteral("Altra222"), 20, 3);
    // This stores only ADMIN's password. The level 10 and state 4 given here are dropped, and
    // login gives back level 0 and state 0.
    ASSERT_EQ(TKVTUtenti().Salva(Utente(QStringLiteral("admin"), QStringLiteral("Capo9999"), 10, 4)), 0);

    struct Caso
    {
        const char* nome;
        const char* password;
        bool soloNome;
        const char* atteso; // empty: nobody (the default record)
        int livello;
        int stato;
    };
    // Example: "Rossi" with "segreta1" finds the user by name, but the lowercase password fails,
    // so Login gives the default record.
    const Caso casi[] = {
        {"ROSSI", "Segreta1", false, "ROSSI", 10, 0},
        {"rossi", "Segreta1", false, "ROSSI", 10, 0},
        {"Rossi", "segreta1", false, "", -1, 1},       // the password is compared exactly
        {"ROSSI", "", false, "", -1, 1},
        {"ROSSI", "Altra222", false, "", -1, 1},        // another user's password
        {"VERDI", "Segreta1", false, "", -1, 1},       // unknown name: the same as a wrong password
        {"BIANCHI", "Altra222", false, "BIANCHI", 20, 3}, // the state is the main window's business
        {"bianchi", "", true, "BIANCHI", 20, 3},         // by name only
        {"VERDI", "", true, "", -1, 1},
        {"admin", "Capo9999", false, "ADMIN", 0, 0},        // level and state of ADMIN are never stored
        {"ADMIN", "capo9999", false, "", -1, 1},
        {"ADMIN", "", true, "ADMIN", 0, 0},
    };
    TKVTUtenti utenti;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(std::string(c.nome) + " / " + c.password);
        const SKVTUtente u = utenti.Login(QString::fromUtf8(c.nome), QString::fromUtf8(c.password), c.soloNome);
        // An empty expected name means a failed login must return exactly what InizializzaUtente
        // gives.
        if (*c.atteso == 0)
        {
            EXPECT_EQ(u, InizializzaUtente());
            continue;
        }
        EXPECT_EQ(u.Utente, QString::fromUtf8(c.atteso));
        EXPECT_EQ(u.Livello, c.livello);
        EXPECT_EQ(u.Stato, c.stato);
        // Login never hands back the password or the hash, even when it succeeds.
        EXPECT_TRUE(u.Password.isEmpty());
        EXPECT_EQ(u.ID == 0, u.Utente == QLatin1String("ADMIN"));
    }
}

TEST_P(TKVTUtentiTest, AdministratorWithoutPasswordMustChooseOne)
{
    // The database ships without an administrator password: any password enters, with the
    // state that asks for a new one.
    EXPECT_EQ(HashDi(QStringLiteral("ADMIN")), QString());
    const SKVTUtente primo = TKVTUtenti().Login(QStringLiteral("ADMIN"), QStringLiteral("x"), false);
    EXPECT_EQ(primo.Utente, QStringLiteral("ADMIN"));
    EXPECT_EQ(primo.Livello, 0);
    // State 2 is the one that makes the user choose a new password.
    EXPECT_EQ(primo.Stato, 2);

    // An empty password changes nothing; a real one is stored as a hash and from then on
    // the administrator enters only with it.
    EXPECT_EQ(TKVTUtenti().Salva(Utente(QStringLiteral("ADMIN"), QString(), 0, 0)), 0);
    EXPECT_EQ(HashDi(QStringLiteral("ADMIN")), QString());
    // The level 20 and state 3 given here are ignored for ADMIN, as the login checked at the end
    // shows (level 0, state 0).
    EXPECT_EQ(TKVTUtenti().Salva(Utente(QStringLiteral("ADMIN"), QStringLiteral("Nuova111"), 20, 3)), 0);
    EXPECT_TRUE(TKVTUtenti::VerificaPassword(HashDi(QStringLiteral("ADMIN")), QStringLiteral("Nuova111")));
    // Once a hash is stored, any password no longer enters.
    EXPECT_EQ(TKVTUtenti().Login(QStringLiteral("ADMIN"), QStringLiteral("x"), false), InizializzaUtente());
    const SKVTUtente dopo = TKVTUtenti().Login(QStringLiteral("ADMIN"), QStringLiteral("Nuova111"), false);
    EXPECT_EQ(dopo.Livello, 0);
    EXPECT_EQ(dopo.Stato, 0);
}

TEST_P(TKVTUtentiTest, PasswordsAreStoredAsSaltedHashes)
{
    Crea(QStringLiteral("ROSSI"), QStringLiteral("Uguale77"), 10, 0);
    Crea(QStringLiteral("BIANCHI"), QStringLiteral("Uguale77"), 10, 0);
    const QString a = HashDi(QStringLiteral("ROSSI"));
    const QString b = HashDi(QStringLiteral("BIANCHI"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$")));
    // The same password gives two different hashes, so a salt is at work. The argon2id prefix
    // names the scheme.
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains(QStringLiteral("Uguale77")));
    EXPECT_TRUE(TKVTUtenti::VerificaPassword(a, QStringLiteral("Uguale77")));
    EXPECT_TRUE(TKVTUtenti::VerificaPassword(b, QStringLiteral("Uguale77")));
    EXPECT_FALSE(TKVTUtenti::VerificaPassword(a, QStringLiteral("uguale7")));
    // An empty hash, or plain text in place of a hash, never verifies, even when the text equals
    // the password.
    EXPECT_FALSE(TKVTUtenti::VerificaPassword(QString(), QString()));
    EXPECT_FALSE(TKVTUtenti::VerificaPassword(QStringLiteral("Uguale77"), QStringLiteral("Uguale77")));
}

// The rule of a new password: at least 8 characters, with at least one letter and one digit; a
// refusal says the whole rule.
TEST(TKVTUtenti, ThePasswordRuleWantsLettersAndDigits)
{
    const QString regola =
        QStringLiteral("La nuova password deve avere almeno 8 caratteri, con almeno una lettera e una cifra");
    EXPECT_EQ(TKVTUtenti::RegolaPassword(), regola);
    struct Caso
    {
        const char* password;
        bool accettata;
    };
    // "Corta12" has 7 characters. "SoloLettere" has no digit and "12345678" no letter. "1234567a"
    // has exactly 8 characters with both kinds, so it passes.
    const Caso casi[] = {
        {"Corta12", false},  {"SoloLettere", false}, {"12345678", false},
        {"Lettere1", true},  {"1234567a", true},     {"unaLunghissimaPassword2026", true},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(TKVTUtenti::ControllaPassword(QString::fromUtf8(c.password)), c.accettata ? QString() : regola);
    }
}

// A user name is letters without accents, digits and dots: it is stored as typed (in capitals) or
// refused with the rule, never changed; a name with a dot logs in on both databases.
TEST_P(TKVTUtentiTest, UserNamesAreStoredAsTypedOrRefusedWithTheRule)
{
    const QString regola = QStringLiteral("Il nome utente può contenere solo lettere senza accenti, cifre e il punto, "
                                          "fino a 20 caratteri (per esempio GIULIA.DAMICO)");
    EXPECT_EQ(TKVTUtenti::RegolaNomeUtente(), regola);
    struct Caso
    {
        const char* nome;
        const char* salvato; // empty: refused
    };
    // Lowercase input is stored in capitals (m.rossi2 becomes M.ROSSI2). The apostrophe, the
    // space, the accented letter and the underscore are refused, and so are dots alone. 20
    // characters pass and 21 fail.
    const Caso casi[] = {
        {"GIULIA.DAMICO", "GIULIA.DAMICO"},
        {"m.rossi2", "M.ROSSI2"},
        {"VERDI", "VERDI"},
        {"D'AMICO", ""},
        {"GIULIA DAMICO", ""},
        {"NICOLÒ", ""},
        {"ROSSI_M", ""},
        {"...", ""},
        {"", ""},
        {"UNNOMEDIVENTUNOLETTE", "UNNOMEDIVENTUNOLETTE"}, // 20 characters
        {"UNNOMEDIVENTUNOLETTER", ""},                    // 21
    };
    TKVTUtenti utenti;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromUtf8(c.nome);
        const bool accettato = *c.salvato != 0;
        EXPECT_EQ(TKVTUtenti::ControllaNomeUtente(nome), accettato ? QString() : regola);
        // A name against the rule makes Salva return 1, the same code a permission refusal gives.
        EXPECT_EQ(utenti.Salva(Utente(nome, QStringLiteral("Segreta1"), 10, 0)), accettato ? 0 : 1);
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Utente FROM tb_Utenti WHERE Utente = ?"), {QString::fromUtf8(c.salvato)});
        EXPECT_EQ(db.RecordCount(), accettato ? 1 : 0);
    }
    // A name with a dot logs in whatever its capitals.
    for (const char* nome : {"GIULIA.DAMICO", "giulia.damico"})
    {
        SCOPED_TRACE(nome);
        const SKVTUtente u = utenti.Login(QString::fromUtf8(nome), QStringLiteral("Segreta1"), false);
        EXPECT_EQ(u.Utente, QStringLiteral("GIULIA.DAMICO"));
        EXPECT_EQ(u.Livello, 10);
    }
    // The dot counts: without it the name is another, unknown user.
    EXPECT_EQ(utenti.Login(QStringLiteral("GIULIADAMICO"), QStringLiteral("Segreta1"), false), InizializzaUtente());
}

TEST_P(TKVTUtentiTest, StoringAddsOrChangesAndKeepsThePasswordWhenNoneIsGiven)
{
    TKVTUtenti utenti;
    // A new user needs a password: nothing is written without one.
    EXPECT_EQ(utenti.Salva(Utente(QStringLiteral("ROSSI"), QString(), 10, 0)), 2);
    // A password must have at least 8 characters, letters and digits.
    EXPECT_EQ(utenti.Salva(Utente(QStringLiteral("ROSSI"), QStringLiteral("Corta12"), 10, 0)), 3);
    EXPECT_EQ(utenti.Salva(Utente(QStringLiteral("ROSSI"), QStringLiteral("SoloLettere"), 10, 0)), 3);
    // Only ADMIN is listed, so the refused codes 2 and 3 wrote nothing.
    EXPECT_EQ(utenti.Elenco().size(), 1);

    EXPECT_EQ(utenti.Salva(Utente(QStringLiteral("Rossi"), QStringLiteral("Prima111"), 10, 0)), 0);
    const QString hash = HashDi(QStringLiteral("ROSSI"));
    // The same name in other capitals changes that user; without a password it keeps its own.
    EXPECT_EQ(utenti.Salva(Utente(QStringLiteral("rOSSI"), QString(), 20, 1)), 0);
    EXPECT_EQ(HashDi(QStringLiteral("ROSSI")), hash);
    EXPECT_EQ(utenti.Salva(Utente(QStringLiteral("ROSSI"), QStringLiteral("Corta12"), 10, 0)), 3);
    // The password rule binds the administrator too, so ADMIN is still without a password
    // afterwards.
    EXPECT_EQ(utenti.Salva(Utente(QStringLiteral("ADMIN"), QStringLiteral("Corta12"), 0, 0)), 3);
    EXPECT_EQ(HashDi(QStringLiteral("ROSSI")), hash);
    EXPECT_TRUE(utenti.AmministratoreSenzaPassword());
    EXPECT_EQ(utenti.Salva(Utente(QStringLiteral("NERI"), QStringLiteral("Terzo333"), 0, 0)), 0);

    // ADMIN comes first with ID 0, then ROSSI and NERI in the order they were stored. The listed
    // record holds no password.
    const QList<SKVTUtente> elenco = utenti.Elenco();
    ASSERT_EQ(elenco.size(), 3);
    EXPECT_EQ(elenco[0].Utente, QStringLiteral("ADMIN"));
    EXPECT_EQ(elenco[0].ID, 0);
    EXPECT_EQ(elenco[1].Utente, QStringLiteral("ROSSI"));
    EXPECT_EQ(elenco[1].Livello, 20);
    EXPECT_EQ(elenco[1].Stato, 1);
    EXPECT_TRUE(elenco[1].Password.isEmpty());
    EXPECT_EQ(elenco[2].Utente, QStringLiteral("NERI"));

    // Only the three stored changes are logged. The refusals with codes 2 and 3 log nothing, not
    // even at level 99.
    EXPECT_EQ(Log(1), (QStringList{QStringLiteral("GESTIONE UTENTI: Inserito nuovo utente ROSSI"),
                                   QStringLiteral("GESTIONE UTENTI: Modifica utente ROSSI"),
                                   QStringLiteral("GESTIONE UTENTI: Inserito nuovo utente NERI")}));
    EXPECT_TRUE(Log(99).isEmpty());
}

TEST_P(TKVTUtentiTest, OnlyAnAdministratorChangesUsersOthersOnlyTheirOwnPassword)
{
    Crea(QStringLiteral("ROSSI"), QStringLiteral("Rossi111"), 10, 2);
    Crea(QStringLiteral("BIANCHI"), QStringLiteral("Bianchi1"), 20, 0);
    const QString hashRossi = HashDi(QStringLiteral("ROSSI"));
    const QString hashBianchi = HashDi(QStringLiteral("BIANCHI"));

    struct Caso
    {
        const char* attuale;
        int livelloAttuale;
        SKVTUtente richiesta;
        int esito;
    };
    // A user who is not level 0 may store only its own record, keeping its level and state 0 and
    // giving a new password.
    const Caso casi[] = {
        // Another user, a new one, the administrator: refused to anyone but level 0.
        {"ROSSI", 10, Utente(QStringLiteral("BIANCHI"), QStringLiteral("Presa111"), 0, 0), 1},
        {"ROSSI", 10, Utente(QStringLiteral("NUOVO"), QStringLiteral("Nuovo111"), 0, 0), 1},
        {"ROSSI", 10, Utente(QStringLiteral("ADMIN"), QStringLiteral("Presa111"), 0, 0), 1},
        {"BIANCHI", 20, Utente(QStringLiteral("ROSSI"), QString(), 20, 0), 1},
        // Its own record with another level or state, or without a password.
        {"ROSSI", 10, Utente(QStringLiteral("ROSSI"), QStringLiteral("Nuova222"), 0, 0), 1},
        {"ROSSI", 10, Utente(QStringLiteral("ROSSI"), QStringLiteral("Nuova222"), 10, 1), 1},
        {"ROSSI", 10, Utente(QStringLiteral("ROSSI"), QString(), 10, 0), 1},
        // Nobody logged in.
        {"Guest", -1, Utente(QStringLiteral("ROSSI"), QStringLiteral("Nuova222"), 10, 0), 1},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(std::string(c.attuale) + " -> " + c.richiesta.Utente.toStdString());
        // Each case sets the current user. The name Guest with level -1 stands for nobody logged
        // in.
        UtenteCorrente = Utente(QString::fromUtf8(c.attuale), QString(), c.livelloAttuale, 0);
        EXPECT_EQ(TKVTUtenti().Salva(c.richiesta), c.esito);
    }
    EXPECT_EQ(HashDi(QStringLiteral("ROSSI")), hashRossi);
    EXPECT_EQ(HashDi(QStringLiteral("BIANCHI")), hashBianchi);
    EXPECT_EQ(HashDi(QStringLiteral("ADMIN")), QString());
    // The refused NUOVO was never created.
    EXPECT_EQ(TKVTUtenti().Login(QStringLiteral("NUOVO"), QString(), true), InizializzaUtente());
    // Every refusal wrote exactly one error line.
    EXPECT_EQ(Log(99).size(), static_cast<qsizetype>(std::size(casi)));
    EXPECT_EQ(Log(99).first(), QStringLiteral("ERRORE - GESTIONE UTENTI: Operazione non consentita all'utente ROSSI"));

    // What the change-password window does: its own new password, its own level, state 0.
    UtenteCorrente = TKVTUtenti().Login(QStringLiteral("ROSSI"), QStringLiteral("Rossi111"), false);
    // ROSSI was created with state 2, so its own login reports it.
    ASSERT_EQ(UtenteCorrente.Stato, 2);
    // Accepted: its own name, the same level 10, state 0, and a password that follows the rule.
    // The next login shows state 0.
    EXPECT_EQ(TKVTUtenti().Salva(Utente(QStringLiteral("ROSSI"), QStringLiteral("Nuova222"), 10, 0)), 0);
    const SKVTUtente dopo = TKVTUtenti().Login(QStringLiteral("ROSSI"), QStringLiteral("Nuova222"), false);
    EXPECT_EQ(dopo.Livello, 10);
    EXPECT_EQ(dopo.Stato, 0);
}

// Instantiates the parameterised tests of TKVTUtentiTest; the test comment above on names with a
// dot calls this running them on both databases.
KVT_SU_ENTRAMBI(TKVTUtentiTest);
