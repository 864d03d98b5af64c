#include "kvt_test_support.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTDatabase.h"
#include "u_KVTDialetto.h"

#include <functional>

namespace
{
SKVTDatiAnagrafica Persona(const QString& cognome, const QString& nome)
{
    SKVTDatiAnagrafica p = InizializzaDatiAnagrafica();
    p.Cognome = cognome;
    p.Nome = nome;
    p.FlgDipendente = true;
    return p;
}

/// A person with every field filled.
SKVTDatiAnagrafica PersonaCompleta()
{
    SKVTDatiAnagrafica p = Persona(QStringLiteral("D'ANGELO"), QStringLiteral("MARIA"));
    p.TipoAnagrafica = 1;
    p.CodFisc = QStringLiteral("DNGMRA80A41F839X");
    p.PartIva = QStringLiteral("01234567890");
    p.Sesso = QStringLiteral("F");
    p.DataNascita = QDate(1980, 1, 1);
    p.LuogoNascita = QStringLiteral("NAPOLI");
    p.StatoNascita = QStringLiteral("ITALIA");
    p.Indirizzo = QStringLiteral("Via dell'Orto 3");
    p.Cap = QStringLiteral("80100");
    p.Citta = QStringLiteral("NAPOLI");
    p.Prov = QStringLiteral("NA");
    p.Tel = QStringLiteral("081 123456");
    p.Email = QStringLiteral("maria@example.org");
    p.Cell = QStringLiteral("333 1234567");
    p.TipoDocId = QStringLiteral("CARTA D'IDENTITA'");
    p.NumDocId = QStringLiteral("CA12345AB");
    p.LuogoDocId = QStringLiteral("COMUNE DI NAPOLI");
    p.ScadDocId = QDate(2031, 5, 2);
    p.RilascioDocId = QDate(2021, 5, 2);
    p.FlgDatore = true;
    p.FlgPersAssistita = true;
    p.PermSoggNum = QStringLiteral("P1");
    p.PermSoggLuogo = QStringLiteral("QUESTURA");
    p.PermSoggScad = QDate(2027, 2, 3);
    p.PermSoggRilascio = QDate(2025, 2, 3);
    p.CittaSportelloImm = QStringLiteral("NAPOLI");
    p.IndCommissariato = QStringLiteral("Via Medina 75");
    p.CapCommissariato = QStringLiteral("80133");
    p.ProvCommissariato = QStringLiteral("NA");
    p.CittaCommissariato = QStringLiteral("NAPOLI");
    return p;
}

QStringList Log(int livello)
{
    return KVTRigheLog(QStringLiteral("TKVTAnagrafiche"), livello);
}

QStringList Codici(const QList<SKVTDatiAnagrafica>& elenco)
{
    QStringList c;
    for (const SKVTDatiAnagrafica& p : elenco)
        c.append(p.Cognome + u' ' + p.Nome);
    return c;
}
} // namespace

TEST(TKVTAnagraficheCampiMancanti, MandatoryThenOptional)
{
    TKVTAnagrafiche a;
    EXPECT_EQ(a.CampiMancanti(PersonaCompleta()), QStringLiteral("§"));

    SKVTDatiAnagrafica p = InizializzaDatiAnagrafica();
    p.Cognome = QStringLiteral("   "); // blanks count as filled
    EXPECT_EQ(a.CampiMancanti(p),
              QStringLiteral("Nome|Tipologia anagrafica|§Data di nascita|Sesso|Stato di nascita|"
                             "Luogo di nascita|Codice fiscale|Indirizzo|Città|CAP|Telefono|Provincia|"));

    // Born abroad, the state is the place of the tax code: the town is not asked for.
    SKVTDatiAnagrafica estero = PersonaCompleta();
    estero.LuogoNascita.clear();
    for (const char* stato : {"ITALIA", "", "italia"})
    {
        estero.StatoNascita = QString::fromLatin1(stato);
        EXPECT_TRUE(a.CampiMancanti(estero).contains(QStringLiteral("Luogo di nascita|"))) << stato;
    }
    estero.StatoNascita = QStringLiteral("ROMANIA");
    EXPECT_EQ(a.CampiMancanti(estero), QStringLiteral("§"));

    // One number to reach the person is enough: the landline or the mobile.
    struct Caso
    {
        const char* tel;
        const char* cell;
        bool mancante;
    };
    for (const Caso& c :
         {Caso{"", "333 1234567", false}, Caso{"02 4812 3344", "", false}, Caso{"", "", true}, Caso{"  ", " ", true}})
    {
        SCOPED_TRACE(std::string(c.tel) + "/" + c.cell);
        SKVTDatiAnagrafica numeri = PersonaCompleta();
        numeri.Tel = QString::fromLatin1(c.tel);
        numeri.Cell = QString::fromLatin1(c.cell);
        EXPECT_EQ(a.CampiMancanti(numeri), c.mancante ? QStringLiteral("§Telefono|") : QStringLiteral("§"));
    }
}

using TKVTAnagraficheTest = KVTTestAmministratore;

TEST_P(TKVTAnagraficheTest, SaveLoadAndUpdate)
{
    TKVTAnagrafiche a;
    ASSERT_TRUE(a.Salva(PersonaCompleta()));
    ASSERT_TRUE(a.Salva(Persona(QStringLiteral("ROSSI"), QStringLiteral("MARIO"))));
    SKVTDatiAnagrafica conCodice = Persona(QStringLiteral("BIANCHI"), QStringLiteral("ANNA"));
    conCodice.Codice = QStringLiteral("X9");
    ASSERT_TRUE(a.Salva(conCodice)); // a given code that is not stored is kept
    ASSERT_TRUE(a.Salva(Persona(QStringLiteral("VERDI"), QStringLiteral("LUCA"))));

    SKVTDatiAnagrafica attesa = PersonaCompleta();
    attesa.Codice = QStringLiteral("00001");
    EXPECT_EQ(a.Carica(QStringLiteral("00001")), attesa); // every column, apostrophes included
    EXPECT_EQ(a.Carica(QStringLiteral("x9")).Cognome, QStringLiteral("BIANCHI"));
    EXPECT_EQ(a.Carica(QStringLiteral("00003")).Cognome, QStringLiteral("VERDI")); // X9 took no counter value
    EXPECT_TRUE(a.Carica(QStringLiteral("99999")).Codice.isEmpty());
    EXPECT_EQ(Log(1), (QStringList{QStringLiteral("ANAGRAFICHE PERSONE: Inserita nuova anagrafica - 00001"),
                                   QStringLiteral("ANAGRAFICHE PERSONE: Inserita nuova anagrafica - 00002"),
                                   QStringLiteral("ANAGRAFICHE PERSONE: Inserita nuova anagrafica - X9"),
                                   QStringLiteral("ANAGRAFICHE PERSONE: Inserita nuova anagrafica - 00003")}));

    // A stored person: No leaves row and log alone, Yes updates.
    SKVTDatiAnagrafica modificata = a.Carica(QStringLiteral("00002"));
    modificata.Cognome = QStringLiteral("ROSSI BIANCHI");
    interazione.Risposte = {false, true};
    EXPECT_TRUE(a.Salva(modificata));
    EXPECT_EQ(a.Carica(QStringLiteral("00002")).Cognome, QStringLiteral("ROSSI"));
    EXPECT_EQ(Log(1).size(), 4);
    EXPECT_TRUE(a.Salva(modificata));
    EXPECT_EQ(a.Carica(QStringLiteral("00002")), modificata);
    EXPECT_EQ(Log(1).last(), QStringLiteral("ANAGRAFICHE PERSONE: Modificata anagrafica - 00002"));
    EXPECT_EQ(
        interazione.Domande,
        QStringList(2, QStringLiteral("Procedere con il salvataggio delle modifiche sull'anagrafica selezionata?")));
    // Enter saves: Yes is the default answer.
    EXPECT_EQ(interazione.DomandeSi, interazione.Domande);
}

// The result of a save always tells what the database holds, on both backends.
TEST_P(TKVTAnagraficheTest, RefusedLogRowNeitherLosesNorFakesTheSave)
{
    TKVTAnagrafiche a;
    {
        // The log line is refused inside the unit of work: the person is stored all the same.
        KVTLogRifiutato logRifiutato;
        ASSERT_TRUE(a.Salva(Persona(QStringLiteral("ROSSI"), QStringLiteral("MARIO"))));
        SKVTDatiAnagrafica modificata = a.Carica(QStringLiteral("00001"));
        ASSERT_EQ(modificata.Cognome, QStringLiteral("ROSSI"));
        modificata.Cognome = QStringLiteral("ROSSI BIANCHI");
        ASSERT_TRUE(a.Salva(modificata));
        EXPECT_EQ(a.Carica(QStringLiteral("00001")).Cognome, QStringLiteral("ROSSI BIANCHI"));
    }
    EXPECT_TRUE(Log(1).isEmpty());

    // The row itself is refused: nothing is stored (the counter value neither), the error
    // reaches the caller and the line says so.
    TKVTDatabase().Query(QStringLiteral("ALTER TABLE tb_Anagrafiche RENAME TO tb_Anagrafiche_sospesa"), 1);
    EXPECT_THROW(a.Salva(Persona(QStringLiteral("VERDI"), QStringLiteral("LUCA"))), EKVTDatabase);
    TKVTDatabase().Query(QStringLiteral("ALTER TABLE tb_Anagrafiche_sospesa RENAME TO tb_Anagrafiche"), 1);
    EXPECT_EQ(Log(99), QStringList{QStringLiteral("ERRORE - ANAGRAFICHE PERSONE: Inserimento nuova anagrafica - 00002")});
    ASSERT_TRUE(a.Salva(Persona(QStringLiteral("VERDI"), QStringLiteral("LUCA"))));
    EXPECT_EQ(a.Carica(QStringLiteral("00002")).Cognome, QStringLiteral("VERDI"));
}

// Every letter, accented ones too, compares without regard to case on both databases.
TEST_P(TKVTAnagraficheTest, SearchesAndCodesIgnoreTheCaseOfEveryLetter)
{
    TKVTAnagrafiche a;
    SKVTDatiAnagrafica accentata = Persona(QStringLiteral("àèìòù"), QStringLiteral("élodie"));
    accentata.Codice = QStringLiteral("çà1");
    ASSERT_TRUE(a.Salva(accentata));
    ASSERT_TRUE(a.Salva(Persona(QStringLiteral("ÀRIA"), QStringLiteral("ÖZIL"))));

    struct Caso
    {
        const char* ricerca;
        QStringList attesi;
    };
    const Caso casi[] = {
        {"ÀÈ", {"àèìòù élodie"}}, {"àèì", {"àèìòù élodie"}}, {"ÉLO", {"àèìòù élodie"}}, // the name
        {"àri", {"ÀRIA ÖZIL"}},   {"öz", {"ÀRIA ÖZIL"}},     {"ÇÀ", {"àèìòù élodie"}},  // the code
        {"AE", {"àèìòù élodie"}},                                                       // typed without its accents
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.ricerca);
        int n = -1;
        EXPECT_EQ(Codici(a.ElencoFiltrato(n, {QStringLiteral("Cognome")}, 1, QString::fromUtf8(c.ricerca))),
                  c.attesi);
    }
    EXPECT_EQ(a.Carica(QStringLiteral("ÇÀ1")).Cognome, QStringLiteral("àèìòù"));

    // The stored code is unique whatever its letter case: the database refuses a second one.
    TKVTDatabase db;
    EXPECT_THROW(db.Query(QStringLiteral("INSERT INTO tb_Anagrafiche (Codice) VALUES (?)"), 1, {QStringLiteral("ÇÀ1")}),
                 EKVTDatabase);
    // An update under another letter case changes the stored person, never adds one.
    accentata.Codice = QStringLiteral("ÇÀ1");
    accentata.Nome = QStringLiteral("ÉLODIE");
    ASSERT_TRUE(a.Salva(accentata));
    int n = -1;
    a.ElencoFiltrato(n, {}, 0, QString());
    EXPECT_EQ(n, 2);
    EXPECT_EQ(a.Carica(QStringLiteral("çà1")).Nome, QStringLiteral("ÉLODIE"));
}

// Names are found as the clerk types them, with or without accents and apostrophes: the accent
// written as a letter ("NICOLÒ"), as an apostrophe after the vowel ("NICOLO'") or not at all, the
// elision of a surname ("D'AMICO") and the letters of the workers' own alphabets. The leading "%"
// still looks anywhere and every other "%" and "_" is still literal.
TEST_P(TKVTAnagraficheTest, NamesAreFoundWithOrWithoutAccentsAndApostrophes)
{
    TKVTAnagrafiche a;
    for (const auto& [cognome, nome] : QList<QPair<QString, QString>>{
             {QStringLiteral("ROSSI"), QStringLiteral("NICOLÒ")},
             {QStringLiteral("BIANCHI"), QStringLiteral("NICOLO'")},
             {QStringLiteral("VERDI"), QStringLiteral("NICOLA")},
             {QStringLiteral("D'AMICO"), QStringLiteral("GIULIA")},
             {QStringLiteral("ŞTEFĂNESCU"), QStringLiteral("IOANA")},
             {QStringLiteral("Müller"), QStringLiteral("Anaïs")},
             {QStringLiteral("LO_RE"), QStringLiteral("SANTO")},
         })
        ASSERT_TRUE(a.Salva(Persona(cognome, nome)));

    struct Caso
    {
        const char* ricerca;
        QStringList attesi;
    };
    const Caso casi[] = {
        {"%NICOLO", {"BIANCHI NICOLO'", "ROSSI NICOLÒ"}},
        {"NICOLO'", {"BIANCHI NICOLO'", "ROSSI NICOLÒ"}},
        {"NICOLÒ", {"BIANCHI NICOLO'", "ROSSI NICOLÒ"}},
        {"nicolò", {"BIANCHI NICOLO'", "ROSSI NICOLÒ"}},
        {"NICOL", {"BIANCHI NICOLO'", "ROSSI NICOLÒ", "VERDI NICOLA"}},
        {"NICOLA", {"VERDI NICOLA"}},
        {"DAMICO", {"D'AMICO GIULIA"}},
        {"D'AMICO", {"D'AMICO GIULIA"}},
        {"D’AMICO", {"D'AMICO GIULIA"}}, // the typographic apostrophe
        {"STEFANESCU", {"ŞTEFĂNESCU IOANA"}},
        {"ȘTEFĂ", {"ŞTEFĂNESCU IOANA"}}, // the comma below for the cedilla
        {"MULLER", {"Müller Anaïs"}},
        {"%NAI", {"Müller Anaïs"}},
        {"LO_", {"LO_RE SANTO"}},
        {"LOR", {}}, // "_" stays a character, never a wildcard
        {"L_", {}},
        {"%O%", {}}, // nor is a "%" after the first
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.ricerca);
        int n = -1;
        const QList<SKVTDatiAnagrafica> elenco =
            a.ElencoFiltrato(n, {QStringLiteral("Cognome"), QStringLiteral("Nome")}, 2, QString::fromUtf8(c.ricerca));
        EXPECT_EQ(Codici(elenco), c.attesi);
        EXPECT_EQ(n, c.attesi.size());
    }

    // The fold the search applies to what is typed.
    EXPECT_EQ(TKVTDialetto::TestoSenzaAccenti(QStringLiteral("Nicolò D'Amico ŞTEFĂNESCU Łukasz Đurić")),
              QStringLiteral("NICOLO DAMICO STEFANESCU LUKASZ DURIC"));
}

// The same limits on both databases, told in words; nothing is stored past them.
TEST_P(TKVTAnagraficheTest, TextsLongerThanTheirLimitAreRefusedAlike)
{
    struct Caso
    {
        const char* caso;
        QString cognome;
        QString nome;
        QString indirizzo;
        const char* messaggio; // empty: stored
    };
    const QString cento = QString(99, u'A') + QStringLiteral("È"); // an accented letter is one character
    const Caso casi[] = {
        {"surname of thousands", QString(2500, u'R'), QStringLiteral("MARIO"), QString(),
         "ERRORE: Il campo \"Cognome\" può contenere al massimo 100 caratteri (ne contiene 2500).\r\n\r\n"
         "L'anagrafica non è stata salvata."},
        {"name one too long", QStringLiteral("ROSSI"), cento + u'X', QString(),
         "ERRORE: Il campo \"Nome\" può contenere al massimo 100 caratteri (ne contiene 101).\r\n\r\n"
         "L'anagrafica non è stata salvata."},
        {"address", QStringLiteral("ROSSI"), QStringLiteral("MARIO"), QString(201, u'V'),
         "ERRORE: Il campo \"Indirizzo\" può contenere al massimo 200 caratteri (ne contiene 201).\r\n\r\n"
         "L'anagrafica non è stata salvata."},
        // No address has a word of 101 letters; the surname of 100 letters is one word at its limit.
        {"a word no address has", QStringLiteral("ROSSI"), QStringLiteral("MARIO"),
         QStringLiteral("VIA ") + QString(101, u'V'),
         "ERRORE: Il campo \"Indirizzo\" contiene una parola di 101 caratteri senza spazi: una parola può averne al "
         "massimo 100.\r\n\r\nL'anagrafica non è stata salvata."},
        // The address at its limit in words of four letters (a word of 101 letters is refused, above).
        {"at the limit", cento, cento, QStringLiteral("VIA ").repeated(50), ""},
    };
    TKVTAnagrafiche a;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.caso);
        interazione.Messaggi.clear();
        SKVTDatiAnagrafica p = Persona(c.cognome, c.nome);
        p.Indirizzo = c.indirizzo;
        const bool atteso = *c.messaggio == 0;
        EXPECT_EQ(a.Salva(p), atteso);
        int n = -1;
        a.Elenco(n, {}, 0);
        EXPECT_EQ(n, atteso ? 1 : 0);
        if (atteso)
            EXPECT_EQ(a.Carica(QStringLiteral("00001")).Cognome, cento);
        else
            EXPECT_EQ(interazione.Messaggi, QStringList{QString::fromUtf8(c.messaggio)});
    }
    EXPECT_EQ(Log(99).size(), 4);
    EXPECT_TRUE(Log(99).first().startsWith(
        QStringLiteral("ERRORE - ANAGRAFICHE PERSONE: Salvataggio anagrafica -  - Il campo \"Cognome\"")));
}

// NUL and the other control characters, and the line and paragraph separators in a field of one
// line, are no text: refused alike on both databases (PostgreSQL would refuse NUL with its own
// error, SQLite would store it), naming the field; nothing stored.
TEST_P(TKVTAnagraficheTest, ControlCharactersAreRefusedNamingTheField)
{
    struct Caso
    {
        const char* caso;
        const char* campo;
        std::function<void(SKVTDatiAnagrafica&)> imposta;
        int codice;
    };
    const Caso casi[] = {
        {"NUL in the surname", "Cognome",
         [](SKVTDatiAnagrafica& p) { p.Cognome = QStringLiteral("RO") + QChar(0) + u'X'; }, 0},
        {"bell in the name", "Nome", [](SKVTDatiAnagrafica& p) { p.Nome = QStringLiteral("A\aB"); }, 7},
        {"line break in the address", "Indirizzo",
         [](SKVTDatiAnagrafica& p) { p.Indirizzo = QStringLiteral("Via Roma\n1"); }, 10},
        {"tab in the tax code", "Codice fiscale", [](SKVTDatiAnagrafica& p) { p.CodFisc = QStringLiteral("RSS\tX"); },
         9},
        {"escape in the code", "Codice", [](SKVTDatiAnagrafica& p) { p.Codice = QStringLiteral("X\x1b") + u'1'; }, 27},
        {"DEL in the e-mail", "E-mail", [](SKVTDatiAnagrafica& p) { p.Email = QStringLiteral("a\x7f@b.it"); }, 127},
        {"C1 control in the city", "Città",
         [](SKVTDatiAnagrafica& p) { p.Citta = QStringLiteral("ROMA") + QChar(0x85); }, 133},
        // The line and paragraph separators would print a name on two lines of the payslip.
        {"line separator in the surname", "Cognome",
         [](SKVTDatiAnagrafica& p) { p.Cognome = QStringLiteral("ROSSI") + QChar(0x2028) + QStringLiteral("BIANCHI"); },
         8232},
        {"paragraph separator in the name", "Nome",
         [](SKVTDatiAnagrafica& p) { p.Nome = QStringLiteral("MARIA") + QChar(0x2029); }, 8233},
    };
    TKVTAnagrafiche a;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.caso);
        interazione.Messaggi.clear();
        SKVTDatiAnagrafica p = Persona(QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        c.imposta(p);
        EXPECT_EQ(a.CaratteriNonAmmessi(p).isEmpty(), false);
        EXPECT_FALSE(a.Salva(p));
        EXPECT_EQ(interazione.Messaggi,
                  QStringList{QStringLiteral("ERRORE: Il campo \"%1\" contiene un carattere non ammesso (carattere di "
                                             "controllo con codice %2).\r\n\r\nL'anagrafica non è stata salvata.")
                                  .arg(QString::fromUtf8(c.campo))
                                  .arg(c.codice)});
        int n = -1;
        a.Elenco(n, {}, 0);
        EXPECT_EQ(n, 0);
    }
    EXPECT_EQ(Log(99).size(), static_cast<qsizetype>(std::size(casi)));

    // Accents, apostrophes and symbols are text.
    SKVTDatiAnagrafica ok = Persona(QStringLiteral("D'ANGELO À"), QStringLiteral("ÉLODIE €"));
    EXPECT_TRUE(a.CaratteriNonAmmessi(ok).isEmpty());
    EXPECT_TRUE(a.Salva(ok));
}

// The search text is a beginning, or, after a leading "%", a part anywhere in the texts (as the
// window's hint says); every other "%" and "_" is taken literally.
TEST_P(TKVTAnagraficheTest, ListByPrefixOrAnywhereTakesTheTextLiterally)
{
    TKVTAnagrafiche a;
    for (const auto& [cognome, nome] : QList<QPair<QString, QString>>{
             {QStringLiteral("ROSSINI"), QStringLiteral("GIOACHINO")},
             {QStringLiteral("ROSSI"), QStringLiteral("MARIO")},
             {QStringLiteral("ROSSI"), QStringLiteral("ANNA")},
             {QStringLiteral("O'BRIEN"), QStringLiteral("SEAN")},
             {QStringLiteral("100%ORO"), QStringLiteral("PIETRO")},
             {QStringLiteral("R_SSO"), QStringLiteral("ALDO")},
             {QStringLiteral("BIANCHI"), QStringLiteral("ROSSELLA")},
         })
        ASSERT_TRUE(a.Salva(Persona(cognome, nome)));

    const QStringList ordine = {QStringLiteral("Cognome"), QStringLiteral("Nome"), QStringLiteral("Codice")};
    struct Caso
    {
        const char* ricerca;
        QStringList attesi;
    };
    const Caso casi[] = {
        {"ROSSI", {"ROSSI ANNA", "ROSSI MARIO", "ROSSINI GIOACHINO"}},
        {"rossi", {"ROSSI ANNA", "ROSSI MARIO", "ROSSINI GIOACHINO"}},                    // letter case ignored
        {"ROSS", {"BIANCHI ROSSELLA", "ROSSI ANNA", "ROSSI MARIO", "ROSSINI GIOACHINO"}}, // name too
        {"%OSSI", {"ROSSI ANNA", "ROSSI MARIO", "ROSSINI GIOACHINO"}},                     // anywhere
        {"%ssell", {"BIANCHI ROSSELLA"}},                                                 // in the name too
        {"%0%O", {"100%ORO PIETRO"}},      // only the leading "%" looks anywhere
        {"%%", {"100%ORO PIETRO"}},
        {"%_SS", {"R_SSO ALDO"}},
        {"ROSS%", {}},                                                                    // "%" is no wildcard
        {"R_SS", {"R_SSO ALDO"}},                                                         // nor is "_"
        {"100%", {"100%ORO PIETRO"}},
        {"O'B", {"O'BRIEN SEAN"}},
        {"00001", {"ROSSINI GIOACHINO"}}, // the code
        {"",
         {"100%ORO PIETRO", "BIANCHI ROSSELLA", "O'BRIEN SEAN", "ROSSI ANNA", "ROSSI MARIO", "ROSSINI GIOACHINO",
          "R_SSO ALDO"}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.ricerca);
        int n = -1;
        const QList<SKVTDatiAnagrafica> elenco = a.ElencoFiltrato(n, ordine, 3, QString::fromUtf8(c.ricerca));
        EXPECT_EQ(n, c.attesi.size());
        EXPECT_EQ(Codici(elenco), c.attesi);
    }

    // Order columns: only names of the persons' columns reach the statement.
    int n = 0;
    EXPECT_EQ(
        Codici(a.Elenco(n, {QStringLiteral("Nome DESC"), QStringLiteral("Cognome; DROP TABLE tb_Log")}, 2)).first(),
        QStringLiteral("O'BRIEN SEAN"));
    EXPECT_FALSE(TKVTAnagrafiche::TestoElenco({QStringLiteral("  "), QStringLiteral("x)")}, 2, QString())
                     .Testo.contains(QStringLiteral("ORDER BY")));
    EXPECT_TRUE(TKVTAnagrafiche::TestoElenco(ordine, 1, QString()).Testo.endsWith(QStringLiteral(" ORDER BY Cognome")));
    TKVTDatabase db;
    EXPECT_TRUE(db.TabellaEsiste(QStringLiteral("tb_Log")));
}

TEST_P(TKVTAnagraficheTest, DeleteWithItsLogLine)
{
    TKVTAnagrafiche a;
    ASSERT_TRUE(a.Salva(Persona(QStringLiteral("ROSSI"), QStringLiteral("MARIO"))));
    EXPECT_TRUE(a.Elimina(QStringLiteral("00001")));
    EXPECT_TRUE(a.Carica(QStringLiteral("00001")).Codice.isEmpty());
    EXPECT_FALSE(a.Elimina(QStringLiteral("00001")));
    EXPECT_EQ(Log(1).last(), QStringLiteral("ANAGRAFICHE PERSONE: Rimossa anagrafica - 00001"));
    EXPECT_EQ(Log(99), QStringList{QStringLiteral("ERRORE - ANAGRAFICHE PERSONE: Rimozione anagrafica - 00001")});
}

// A code typed in another letter case is the stored person, as the loader finds it: the save
// asks and updates that row instead of storing a second person, the delete removes it.
TEST_P(TKVTAnagraficheTest, ACodeInAnotherLetterCaseIsTheStoredPerson)
{
    TKVTAnagrafiche a;
    SKVTDatiAnagrafica p = Persona(QStringLiteral("BIANCHI"), QStringLiteral("ANNA"));
    p.Codice = QStringLiteral("X9");
    ASSERT_TRUE(a.Salva(p));

    p.Codice = QStringLiteral("x9");
    p.Nome = QStringLiteral("ANNA MARIA");
    EXPECT_TRUE(a.Salva(p));
    EXPECT_EQ(interazione.Domande.size(), 1);
    int n = 0;
    const QList<SKVTDatiAnagrafica> elenco = a.Elenco(n, {}, 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(elenco.first().Codice, QStringLiteral("X9"));
    EXPECT_EQ(elenco.first().Nome, QStringLiteral("ANNA MARIA"));
    EXPECT_EQ(Log(1).last(), QStringLiteral("ANAGRAFICHE PERSONE: Modificata anagrafica - x9"));

    EXPECT_TRUE(a.Elimina(QStringLiteral("x9")));
    EXPECT_TRUE(a.Carica(QStringLiteral("X9")).Codice.isEmpty());
}

// An empty text is stored as '', never NULL: a person without a name sorts before the same
// surname with a name on both databases (NULL would come first on one and last on the other).
TEST_P(TKVTAnagraficheTest, EmptyTextsAreStoredEmptyAndSortAlike)
{
    TKVTAnagrafiche a;
    ASSERT_TRUE(a.Salva(Persona(QStringLiteral("ROSSI"), QStringLiteral("ANNA"))));
    ASSERT_TRUE(a.Salva(Persona(QStringLiteral("ROSSI"), QString())));
    int n = 0;
    const QList<SKVTDatiAnagrafica> elenco = a.Elenco(n, {QStringLiteral("Cognome"), QStringLiteral("Nome")}, 2);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(elenco.at(0).Codice, QStringLiteral("00002"));
    EXPECT_EQ(elenco.at(1).Codice, QStringLiteral("00001"));

    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_Anagrafiche WHERE Nome IS NULL OR CodFisc IS NULL "
                           "OR CittaCommissariato IS NULL"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("N")).AsInteger(), 0);
}

// Operators and administrators change persons; a read-only viewer, or nobody logged in, does
// not: the refusal comes before any question and is logged.
TEST_P(TKVTAnagraficheTest, AViewerChangesNoPerson)
{
    TKVTAnagrafiche a;
    ASSERT_TRUE(a.Salva(Persona(QStringLiteral("ROSSI"), QStringLiteral("MARIO"))));
    SKVTDatiAnagrafica p = a.Carica(QStringLiteral("00001"));
    p.Nome = QStringLiteral("LUIGI");
    for (const int livello : {20, -1})
    {
        SCOPED_TRACE(livello);
        KVTAccedi(livello);
        EXPECT_FALSE(a.Salva(p));
        EXPECT_FALSE(a.Salva(Persona(QStringLiteral("VERDI"), QStringLiteral("ANNA"))));
        EXPECT_FALSE(a.Elimina(QStringLiteral("00001")));
        EXPECT_EQ(Log(99).mid(Log(99).size() - 3),
                  QStringList(3, QStringLiteral("ERRORE - ANAGRAFICHE PERSONE: Operazione non consentita "
                                                "all'utente TEST%1")
                                     .arg(livello)));
    }
    EXPECT_TRUE(interazione.Domande.isEmpty());
    int n = 0;
    EXPECT_EQ(Codici(a.Elenco(n, {}, 0)), QStringList{QStringLiteral("ROSSI MARIO")});

    KVTAccedi(10);
    EXPECT_TRUE(a.Salva(p));
    EXPECT_EQ(a.Carica(QStringLiteral("00001")).Nome, QStringLiteral("LUIGI"));
}

KVT_SU_ENTRAMBI(TKVTAnagraficheTest);
