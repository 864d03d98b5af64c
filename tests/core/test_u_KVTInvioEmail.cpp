/*
 * Tests how mail settings are stored, read back and used to send mail. ParametriEmailTest runs on
 * both database backends (KVT_SU_ENTRAMBI). It checks what ScriviParametriEmail and
 * SalvaParametroSistema leave in tb_ParametriSistema and in the settings file's cipher keys, and
 * that LeggiParametriEmail gives the same values back. SpedisciEmailTest sends through local SMTP
 * servers started by KVTServerSMTP, after pointing the program's path at a temporary folder whose
 * gruv.ini names the test CA file. Each mail carries a unique mark in its addresses, so
 * KVTAttendiMessaggio and KVTContaMessaggi see only that case's messages. SpedisciEmail answers
 * with "code:text" strings, and the tests compare them exactly.
 */
#include "kvt_smtp_test.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTInvioEmail.h"
#include "u_PasswordEncryptDecrypt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

// ---------------------------------------------------------------------------------------------
// Mail settings rows and the PDF folder, on both backends.

class ParametriEmailTest : public KVTTestAmministratore
{
  protected:
    // Reads every settings row into a map keyed by Descrizione; QMap::insert replaces an existing
    // key, so the size counts distinct names, and a map equal before and after a refused write
    // shows nothing changed.
    static QMap<QString, QString> Righe()
    {
        QMap<QString, QString> righe;
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Descrizione, Valore FROM tb_ParametriSistema"));
        for (db.First(); !db.Eof(); db.Next())
            righe.insert(db.FieldByName(QStringLiteral("Descrizione")).AsString(),
                         db.FieldByName(QStringLiteral("Valore")).AsString());
        return righe;
    }
};

TEST_P(ParametriEmailTest, StoringTwiceUpdatesTheSevenRowsAndThePasswordIsNeverPlain)
{
    // Counted before any write, so the two later size checks prove the first store adds exactly
    // seven rows and the second adds none.
    const int prima = static_cast<int>(Righe().size());
    SKVTParametriEmail p = InizializzaParametriEmail();
    p.PathPDF = QStringLiteral("/srv/pdf");
    p.SMTPServer = QStringLiteral("smtp.example.it");
    p.SMTPPort = 587;
    p.SMTPUser = QStringLiteral("ufficio");
    // The apostrophe must survive enciphering and storage; the full round trip below compares it
    // as typed.
    p.SMTPPassword = QStringLiteral("S3greta'x");
    p.SMTPAuthentication = true;
    p.SMTPAuthenticationType = 2;
    ASSERT_TRUE(ScriviParametriEmail(p));

    QMap<QString, QString> righe = Righe();
    // Seven, as many as the fields set above; with no rows for them yet, each is inserted.
    EXPECT_EQ(righe.size(), prima + 7);
    EXPECT_EQ(righe.value(QStringLiteral("SMTPPort")), QStringLiteral("587"));
    // The first store uses the default boolean texts, so the row holds "true"; the switch to
    // numeric texts below shows the row follows TestoSQLVero and TestoSQLFalso.
    EXPECT_EQ(righe.value(QStringLiteral("SMTPAuthentication")), QStringLiteral("true"));
    EXPECT_EQ(righe.value(QStringLiteral("SMTPAuthenticationType")), QStringLiteral("2"));
    // The settings file had no cipher keys: it got this installation's own before the password
    // was enciphered, never the historical ones.
    const QString testoChiave = LeggiIni(FileIni(), QStringLiteral("CIFRATURA"), QStringLiteral("TestoChiave"));
    const QString chiaveSMTP = LeggiIni(FileIni(), QStringLiteral("CIFRATURA"), QStringLiteral("ChiaveSMTP"));
    // The generated key text has 32 characters and the SMTP key 16, so neither is empty.
    EXPECT_EQ(testoChiave.size(), 32);
    EXPECT_EQ(chiaveSMTP.size(), 16);
    // Once the keys are written, the settings file is readable only by its owner.
    EXPECT_TRUE(KVTSoloProprietario(FileIni()));
    EXPECT_EQ(righe.value(QStringLiteral("SMTPPassword")),
              TPasswordEncryptDecrypt(testoChiave).CifraTesto(p.SMTPPassword, chiaveSMTP));
    // The same password under the historical keys gives other letters, so the new keys were really
    // used.
    EXPECT_NE(righe.value(QStringLiteral("SMTPPassword")),
              TPasswordEncryptDecrypt(QString::fromLatin1(KVT_TESTO_CHIAVE_STORICO))
                  .CifraTesto(p.SMTPPassword, QString::fromLatin1(KVT_CHIAVE_SMTP_STORICA)));
    // No part of the plain password appears in the row.
    EXPECT_FALSE(righe.value(QStringLiteral("SMTPPassword")).contains(QStringLiteral("S3greta")));
    // Comparing the whole struct checks every field read back, port and booleans included.
    EXPECT_EQ(LeggiParametriEmail(), p);

    // A password with characters beyond Latin-1 is stored (its UTF-8 bytes) and read back; the
    // keys stay.
    SKVTParametriEmail estesi = p;
    estesi.SMTPServer = QStringLiteral("altro.example.it");
    estesi.SMTPPassword = QStringLiteral("pässwörd€ пароль");
    ASSERT_TRUE(ScriviParametriEmail(estesi));
    EXPECT_EQ(LeggiParametriEmail(), estesi);
    // The keys are made once: a second store reuses them instead of replacing them.
    EXPECT_EQ(LeggiIni(FileIni(), QStringLiteral("CIFRATURA"), QStringLiteral("TestoChiave")), testoChiave);
    EXPECT_EQ(LeggiIni(FileIni(), QStringLiteral("CIFRATURA"), QStringLiteral("ChiaveSMTP")), chiaveSMTP);

    // The second storing, with the database's numeric booleans, rewrites the same rows.
    TestoSQLVero = QStringLiteral("1");
    TestoSQLFalso = QStringLiteral("0");
    SKVTParametriEmail q = p;
    q.SMTPPort = 465;
    // An empty password is stored and reads back equal to the null one, because QString compares
    // null and empty as equal.
    q.SMTPPassword = QString();
    q.SMTPAuthentication = false;
    q.SMTPAuthenticationType = 1;
    ASSERT_TRUE(ScriviParametriEmail(q));
    righe = Righe();
    // Still seven more than at the start: the rows were updated in place, not duplicated.
    EXPECT_EQ(righe.size(), prima + 7);
    EXPECT_EQ(righe.value(QStringLiteral("SMTPAuthentication")), QStringLiteral("0"));
    EXPECT_EQ(LeggiParametriEmail(), q);
}

// A settings file written before the cipher keys existed: the password stored then, under the
// historical keys, still reads back; storing the settings again gives the file random keys and
// the password enciphered with them, in the same step. A viewer stores nothing.
TEST_P(ParametriEmailTest, KeysAreGivenToAnOldSettingsFileWhenThePasswordIsStoredAgain)
{
    // Enciphered as a settings file without keys would have it, under the historical key text and
    // SMTP key.
    const QString vecchia = TPasswordEncryptDecrypt(QString::fromLatin1(KVT_TESTO_CHIAVE_STORICO))
                                .CifraTesto(QStringLiteral("vecchia"), QString::fromLatin1(KVT_CHIAVE_SMTP_STORICA));
    // Written straight into the row, so the settings file still has no CIFRATURA keys at this
    // point.
    ASSERT_TRUE(SalvaParametroSistema(QStringLiteral("SMTPPassword"), vecchia));
    // With no keys in the file, reading falls back to the historical ones and recovers the
    // password.
    EXPECT_EQ(LeggiParametriEmail().SMTPPassword, QStringLiteral("vecchia"));
    EXPECT_EQ(LeggiIni(FileIni(), QStringLiteral("CIFRATURA"), QStringLiteral("TestoChiave")), QString());

    SKVTParametriEmail p = LeggiParametriEmail();
    // With access level 20 the store is refused: the file gets no keys and the old password stays
    // readable.
    KVTAccedi(20);
    EXPECT_FALSE(ScriviParametriEmail(p));
    EXPECT_EQ(LeggiIni(FileIni(), QStringLiteral("CIFRATURA"), QStringLiteral("TestoChiave")), QString());
    EXPECT_EQ(LeggiParametriEmail().SMTPPassword, QStringLiteral("vecchia"));

    // Level 0 may store; keys and the newly enciphered password are written in this one call.
    KVTAccedi(0);
    p.SMTPPassword = QStringLiteral("nuova");
    ASSERT_TRUE(ScriviParametriEmail(p));
    // The file now has its own key text, and its SMTP key differs from the historical one.
    EXPECT_EQ(TestoChiaveCifratura().size(), 32);
    EXPECT_NE(ChiavePasswordSMTP(), QString::fromLatin1(KVT_CHIAVE_SMTP_STORICA));
    EXPECT_EQ(LeggiParametriEmail().SMTPPassword, QStringLiteral("nuova"));
}

// A password reads back exactly, whatever its characters: stored now through the mail settings,
// and as the last release stored it (letters without the mark, under the historical keys of a
// settings file that has none), worked out with an independent implementation of the cipher.
TEST_P(ParametriEmailTest, EveryPasswordReadsBackExactlyAndTheLastReleasesStillRead)
{
    // Each case pairs a password with the letters the last release stored for it (no "u8:" mark),
    // made outside this code.
    const struct
    {
        const char* caso;
        const char16_t* password;
        const char* lettere;
    } scritte[] = {
        {"ASCII", u"segreta", "nggfplanbcpnfc"},
        {"Latin-1, bytes that form UTF-8", u"Città°°2024", "ogbpfbgdmlbigjnejafmff"},
        {"Latin-1, section signs", u"Perché§§1", "pfalfehejdiefihogn"},
        {"Latin-1 signs only", u"ì£ª", "ejgiak"},
        {"beyond Latin-1, euro sign", u"pässwörd€", "nfcdmgdolidgmcbijjeonjhijd"},
        {"Cyrillic", u"пароль", "hfnjceichibimkjnpemdlnok"},
        {"beyond the basic plane", u"chiave 🔑", "mggmlcfhnfecoaaafddbln"},
    };
    for (const auto& c : scritte)
    {
        SCOPED_TRACE(std::string("last release: ") + c.caso);
        // Saved as a raw row, so reading must recognise the old unmarked form by itself.
        ASSERT_TRUE(SalvaParametroSistema(QStringLiteral("SMTPPassword"), QString::fromLatin1(c.lettere)));
        // The text read back must match to the UTF-16 unit, surrogate pairs included.
        EXPECT_EQ(LeggiParametriEmail().SMTPPassword, QString::fromUtf16(c.password));
    }

    // Includes texts that already look like UTF-8 misread as Latin-1 ("Ã©", "à°°"); they must read
    // back unchanged, not converted a second time.
    const char16_t* nuove[] = {u"segreta",
                               u"Città°°2024",
                               u"Perché§§1",
                               u"ì£ª",
                               u"Ã©",
                               u"pässwörd€",
                               u"дом",
                               u"chiave 🔑",
                               u"à°°"};
    SKVTParametriEmail p = InizializzaParametriEmail();
    p.SMTPServer = QStringLiteral("smtp.example.it");
    for (const char16_t* password : nuove)
    {
        p.SMTPPassword = QString::fromUtf16(password);
        // Names the failing password in the test output.
        SCOPED_TRACE(p.SMTPPassword.toStdString());
        ASSERT_TRUE(ScriviParametriEmail(p));
        EXPECT_EQ(LeggiParametriEmail().SMTPPassword, p.SMTPPassword);
        // Only a password beyond ASCII is written in the marked form.
        const bool ascii = std::all_of(p.SMTPPassword.cbegin(), p.SMTPPassword.cend(),
                                       [](QChar ch) { return ch.unicode() < 128; });
        // The row starts with "u8:" exactly when some character is 128 or above, so ASCII
        // passwords keep the old unmarked form.
        EXPECT_EQ(Righe().value(QStringLiteral("SMTPPassword")).startsWith(QStringLiteral("u8:")), !ascii);
    }
}

// The settings window's texts that are stored as typed: a character that is not text is refused
// with the field named, nothing written, on both databases.
TEST_P(ParametriEmailTest, ControlCharactersInTheSettingsAreRefusedWithTheFieldNamed)
{
    // A valid baseline is stored first; its rows are the snapshot every refused case must leave
    // untouched.
    SKVTParametriEmail buoni = InizializzaParametriEmail();
    buoni.SMTPServer = QStringLiteral("smtp.example.it");
    buoni.SMTPUser = QStringLiteral("ufficio");
    ASSERT_TRUE(ScriviParametriEmail(buoni));
    const QMap<QString, QString> prima = Righe();
    // Each case gives the field label expected in the message and the change that makes the
    // settings invalid.
    const struct
    {
        const char* campo;
        std::function<void(SKVTParametriEmail&)> cambia;
    } casi[] = {
        {"Server", [](SKVTParametriEmail& e) { e.SMTPServer = QStringLiteral("smtp") + QChar(0) + QStringLiteral(".example.it"); }},
        {"Username", [](SKVTParametriEmail& e) { e.SMTPUser = QStringLiteral("uff") + QChar(0x1B) + QStringLiteral("icio"); }},
        {"Username", [](SKVTParametriEmail& e) { e.SMTPUser = QStringLiteral("uff") + QChar(0xD83D) + QStringLiteral("icio"); }},
        {"Percorso salvataggio", [](SKVTParametriEmail& e) { e.PathPDF = QStringLiteral("/srv/pdf\n"); }},
        // Half a surrogate pair has no UTF-8: the password would be stored as "?" in its place.
        {"Password", [](SKVTParametriEmail& e) { e.SMTPPassword = QStringLiteral("Posta") + QChar(0xDC00) + QStringLiteral("25"); }},
        {"Password", [](SKVTParametriEmail& e) { e.SMTPPassword = QStringLiteral("Posta25") + QChar(0xD83D); }},
    };
    for (const auto& c : casi)
    {
        SCOPED_TRACE(c.campo);
        SKVTParametriEmail p = buoni;
        c.cambia(p);
        // Cleared per case so exactly one message from this call is counted.
        interazione.Messaggi.clear();
        EXPECT_FALSE(ScriviParametriEmail(p));
        ASSERT_EQ(interazione.Messaggi.size(), 1);
        // The message names the window's field label in quotes.
        EXPECT_TRUE(interazione.Messaggi[0].contains(QStringLiteral("Il campo \"%1\"").arg(QString::fromUtf8(c.campo))))
            << interazione.Messaggi[0].toStdString();
        EXPECT_EQ(Righe(), prima);
        // Besides the message, a refusal leaves an entry in the TKVTInvioEmail log.
        EXPECT_FALSE(KVTRigheLog(QStringLiteral("TKVTInvioEmail"), 99).isEmpty());
    }
    // Any other character of a password is kept as typed, a control character or a mark of
    // direction too: it is enciphered, never printed.
    SKVTParametriEmail segreta = buoni;
    // A tab, a right-to-left override and a full surrogate pair are accepted in a password; only
    // half pairs are refused.
    segreta.SMTPPassword = QStringLiteral("a\tb") + QChar(0x202E) + QStringLiteral("c\U0001F511");
    ASSERT_TRUE(ScriviParametriEmail(segreta));
    EXPECT_EQ(LeggiParametriEmail().SMTPPassword, segreta.SMTPPassword);
    // Restores the baseline, so the final check can compare against the snapshot again.
    ASSERT_TRUE(ScriviParametriEmail(buoni));
    // A parameter row of the system is checked the same way, name and value.
    EXPECT_FALSE(SalvaParametroSistema(QStringLiteral("Prova") + QChar(0), QStringLiteral("1")));
    EXPECT_FALSE(SalvaParametroSistema(QStringLiteral("Prova"), QStringLiteral("1") + QChar(0x07)));
    EXPECT_EQ(Righe(), prima);
}

TEST_P(ParametriEmailTest, StoredTextsConvertOrRaise)
{
    // With no mail rows at all, reading returns exactly the defaults.
    EXPECT_EQ(LeggiParametriEmail(), InizializzaParametriEmail()); // no mail rows: the defaults

    // Each case stores one row alone and gives whether reading must throw EKVTConversione and, if
    // not, the expected authentication flag and port.
    const struct
    {
        const char* nome;
        const char* valore;
        bool errore;
        bool autenticazione;
        int porta;
    } casi[] = {
        {"SMTPAuthentication", "TRUE", false, true, 25},
        {"SMTPAuthentication", "0", false, false, 25},
        {"SMTPAuthentication", "1", false, true, 25},
        {"smtpport", "x", false, false, 25}, // names compare exactly: another setting
        {"SMTPPort", " 2525", false, false, 2525},
        {"SMTPAuthentication", "forse", true, false, 25},
        {"SMTPPort", "abc", true, false, 25},
        {"SMTPAuthenticationType", "2x", true, false, 25},
    };
    for (const auto& c : casi)
    {
        SCOPED_TRACE(std::string(c.nome) + "=" + c.valore);
        TKVTDatabase db;
        // Clears both spellings before each case, because LIKE may compare case-sensitively on one
        // backend and not on the other.
        db.Query(QStringLiteral(
                     "DELETE FROM tb_ParametriSistema WHERE Descrizione LIKE 'SMTP%' OR Descrizione LIKE 'smtp%'"),
                 1);
        ASSERT_TRUE(SalvaParametroSistema(QString::fromLatin1(c.nome), QString::fromLatin1(c.valore)));
        if (c.errore)
        {
            EXPECT_THROW(LeggiParametriEmail(), EKVTConversione);
            continue;
        }
        const SKVTParametriEmail p = LeggiParametriEmail();
        EXPECT_EQ(p.SMTPAuthentication, c.autenticazione);
        EXPECT_EQ(p.SMTPPort, c.porta);
    }
}

TEST_P(ParametriEmailTest, ValuesAreStoredAsGiven)
{
    // Text with a quote and SQL keywords must be stored verbatim; the next write and read show the
    // table and its other rows are still there.
    const QString valore = QStringLiteral("x'); DELETE FROM tb_ParametriSistema; --");
    ASSERT_TRUE(SalvaParametroSistema(QStringLiteral("PathPDF"), valore));
    ASSERT_TRUE(SalvaParametroSistema(QStringLiteral("SMTPServer"), QStringLiteral("smtp.example.it")));
    EXPECT_EQ(Righe().value(QStringLiteral("PathPDF")), valore);
    EXPECT_EQ(LeggiParametriEmail().SMTPServer, QStringLiteral("smtp.example.it"));
}

/// The PDF folder: the settings file's when it exists, else the one of the mail settings, else the
/// program's own "PDF" folder, which is made (owner only) when the first PDF needs it; a folder set
/// that does not exist is named, with where to change it, and never made.
TEST_P(ParametriEmailTest, PdfFolderFallsBackFromTheSettingsFileToTheStoredRowToTheProgramFolder)
{
    // Folders "a" and "b" exist; "manca" is never made.
    QTemporaryDir cartelle;
    const QString a = cartelle.path() + QStringLiteral("/a");
    const QString b = cartelle.path() + QStringLiteral("/b");
    QDir().mkpath(a);
    QDir().mkpath(b);
    const QString manca = cartelle.path() + QStringLiteral("/manca");
    // The last fallback, which is made when needed.
    const QString programma = CartellaApplicazione() + QStringLiteral("PDF");
    const struct
    {
        QString ini, memorizzata, attesa;
        bool pronta;
    } casi[] = {
        {a, b, a, true},
        {manca, b, b, true},
        {QString(), b, b, true},
        {manca, manca, manca, false},
        {QString(), QString(), programma, true},
    };
    for (const auto& c : casi)
    {
        SCOPED_TRACE(("ini=" + c.ini + " riga=" + c.memorizzata).toStdString());
        // An empty value stands for no folder in the settings file.
        TKVTIniFile(ambiente->FileIni()).Scrivi(QStringLiteral("STAMPE"), QStringLiteral("PathPDF"), c.ini);
        ASSERT_TRUE(SalvaParametroSistema(QStringLiteral("PathPDF"), c.memorizzata));
        EXPECT_EQ(CartellaPDF(), c.attesa);
        QString errore;
        // KVTPreparaCartellaPDF returns the folder when it can be written and an empty string with
        // the error text otherwise.
        EXPECT_EQ(KVTPreparaCartellaPDF(&errore), c.pronta ? c.attesa : QString());
        if (c.pronta)
            EXPECT_TRUE(errore.isEmpty());
        else
            EXPECT_EQ(errore, QStringLiteral("ERRORE: impossibile salvare i PDF nella cartella \"") +
                                  QDir::toNativeSeparators(manca) +
                                  QStringLiteral("\": la cartella non esiste o non è scrivibile. La cartella si imposta "
                                                 "in Strumenti, E-mail, campo \"Percorso salvataggio\"."));
    }
    // A missing folder that was set is reported, never made; only the program's folder is made,
    // and only its owner can use it.
    EXPECT_FALSE(QFileInfo::exists(manca));
    EXPECT_TRUE(QFileInfo(programma).isDir());
    EXPECT_TRUE(KVTSoloProprietario(programma));
}

KVT_SU_ENTRAMBI(ParametriEmailTest);

// ---------------------------------------------------------------------------------------------
// Sending through the local SMTP servers of the test command.

class SpedisciEmailTest : public ::testing::Test
{
  protected:
    // KVTServerSMTP may throw when the servers cannot be started; the exception becomes a failure,
    // and GTEST_FAIL leaves SetUp before anything else is prepared.
    void SetUp() override
    {
        try
        {
            server = KVTServerSMTP();
        }
        catch (const std::exception& e)
        {
            GTEST_FAIL() << e.what();
        }
        ASSERT_TRUE(m_dir.isValid());
        // The program's settings file in the temporary folder trusts the test servers' CA, so TLS
        // cases can succeed.
        QFile ini(m_dir.path() + QStringLiteral("/gruv.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[EMAIL]\nFileCA=" + server.FileCA.toUtf8() + "\n");
        ini.close();
        // Points the executable path into the temporary folder, next to gruv.ini, so the code
        // reads that file; TearDown clears it before the folder is deleted.
        ImpostaPercorsoEseguibile(m_dir.path() + QStringLiteral("/gruv"));
        // Marks this test's addresses; later cases take a new mark so earlier mails are never
        // counted.
        segno = KVTSegnoUnico();
    }
    void TearDown() override { ImpostaPercorsoEseguibile(QString()); }

    enum class Server
    {
        Plain,
        StartTLS,
        SMTPS,
        // Uses port 1, where no test server listens.
        Chiuso,
    };

    SKVTParametriEmail Parametri(int tipo, Server s, bool autenticazione, const QString& password = QString()) const
    {
        SKVTParametriEmail p = InizializzaParametriEmail();
        p.SMTPServer = server.Host;
        p.SMTPPort = s == Server::Plain      ? server.Porta
                     : s == Server::StartTLS ? server.PortaStartTLS
                     : s == Server::SMTPS    ? server.PortaSMTPS
                                             : 1;
        p.SMTPAuthenticationType = tipo;
        p.SMTPAuthentication = autenticazione;
        p.SMTPUser = server.Utente;
        // A null password means the server's real one; any given text, even empty, is sent as it
        // stands.
        p.SMTPPassword = password.isNull() ? server.Password : password;
        return p;
    }

    SKVTDatiAzienda Ufficio(const QString& nome = QStringLiteral("Studio Paghe Rossi")) const
    {
        SKVTDatiAzienda a = InizializzaDatiAzienda();
        a.RagioneSociale = nome;
        a.Email = QStringLiteral("ufficio.%1@example.it").arg(segno);
        return a;
    }

    QString Destinatario() const { return QStringLiteral("datore.%1@example.it").arg(segno); }

    KVTServerSMTPTest server;
    QString segno;
    QTemporaryDir m_dir;
};

TEST_F(SpedisciEmailTest, PayslipWithAttachmentOverStartTlsWithLogin)
{
    // A header plus 3000 bytes covering every byte value, so the attachment must come back byte
    // for byte.
    QByteArray pdf("%PDF-1.4\n");
    for (int i = 0; i < 3000; ++i)
        pdf.append(static_cast<char>(i % 256));
    const QString allegato = m_dir.path() + QStringLiteral("/Cedolino 03-2026.pdf");
    QFile f(allegato);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();

    const QString destinatari = Destinatario() + QStringLiteral(", consulente.%1@example.org").arg(segno);
    // Non-ASCII and long enough to need more than one encoded word; the server must decode it back
    // to the same text.
    const QString oggetto = QStringLiteral("Cedolino marzo 2026 – € 1.234,56 àèìòù, un oggetto abbastanza lungo da "
                                           "occupare più di una parola codificata");
    // A line with a lone dot and a line longer than 76 characters must both arrive unchanged.
    const QString corpo = QStringLiteral("Gentile datore di lavoro,\nin allegato il cedolino di marzo.\n\n.\n"
                                         "Una riga molto lunga che supera di gran lunga i settantasei caratteri di "
                                         "una riga di posta: città, perché, €.\nCordiali saluti");
    // A name with an apostrophe, ampersand, dash and accents, which must appear quoted in From.
    const SKVTDatiAzienda ufficio = Ufficio(QStringLiteral("Studio D'Angelo & C. – Città"));

    // Type 2 with login, on the STARTTLS port.
    ASSERT_EQ(SpedisciEmail(destinatari, oggetto, corpo, allegato, Parametri(2, Server::StartTLS, true), ufficio),
              QStringLiteral("0:E-mail inviata correttamente"));

    const KVTMessaggioRicevuto m = KVTAttendiMessaggio(segno);
    ASSERT_TRUE(m.Trovato);
    // The x-kvt, x-mailfrom and x-rcptto headers come from the test server: which server took the
    // mail, the login used and the envelope addresses.
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("x-kvt-server")), QStringLiteral("starttls"));
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("x-kvt-login")), server.Utente);
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("x-mailfrom")), ufficio.Email);
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("x-rcptto")),
              Destinatario() + QStringLiteral(", consulente.%1@example.org").arg(segno));
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("from")),
              QStringLiteral("\"Studio D'Angelo & C. – Città\" <%1>").arg(ufficio.Email));
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("reply-to")), ufficio.Email);
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("to")), destinatari);
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("subject")), oggetto);
    EXPECT_FALSE(m.Intestazioni.value(QStringLiteral("date")).isEmpty());
    // The message id ends with the domain of the office address.
    EXPECT_TRUE(m.Intestazioni.value(QStringLiteral("message-id")).endsWith(QStringLiteral("@example.it>")));
    EXPECT_EQ(m.Testo, corpo);
    ASSERT_EQ(m.Allegati.size(), 1);
    EXPECT_EQ(m.Allegati.first().Nome, QStringLiteral("Cedolino 03-2026.pdf"));
    EXPECT_EQ(m.Allegati.first().Tipo, QStringLiteral("application/pdf"));
    EXPECT_EQ(m.Allegati.first().Dati, pdf);
}

TEST_F(SpedisciEmailTest, EachSecurityTypeReachesItsServerAndSendsCredentialsOnlyWhenAsked)
{
    const struct
    {
        const char* caso;
        int tipo;
        Server server;
        bool autenticazione;
        const char* atteso;
    } casi[] = {
        {"nessuna", 0, Server::Plain, false, "plain"},
        {"SSL", 1, Server::SMTPS, false, "smtps"},
        {"TLS senza autenticazione", 2, Server::StartTLS, false, "starttls"},
        {"altro tipo = TLS", 3, Server::StartTLS, true, "starttls"},
    };
    for (const auto& c : casi)
    {
        SCOPED_TRACE(c.caso);
        segno = KVTSegnoUnico();
        ASSERT_EQ(SpedisciEmail(Destinatario(), QStringLiteral("Prova"), QStringLiteral("Testo"), QString(),
                                Parametri(c.tipo, c.server, c.autenticazione), Ufficio()),
                  QStringLiteral("0:E-mail inviata correttamente"));
        const KVTMessaggioRicevuto m = KVTAttendiMessaggio(segno);
        ASSERT_TRUE(m.Trovato);
        EXPECT_EQ(m.Intestazioni.value(QStringLiteral("x-kvt-server")), QString::fromLatin1(c.atteso));
        // Without authentication, the server records "-" as the login.
        EXPECT_EQ(m.Intestazioni.value(QStringLiteral("x-kvt-login")),
                  c.autenticazione ? server.Utente : QStringLiteral("-"));
        EXPECT_TRUE(m.Allegati.isEmpty());
    }
}

TEST_F(SpedisciEmailTest, ConnectionFailuresGiveResultTwoAndNothingArrives)
{
    const struct
    {
        const char* caso;
        int tipo;
        Server server;
        bool autenticazione;
        const char* password;
        bool certificatiDiProva;
        const char* motivo; // the reason named after the message
    } casi[] = {
        {"server irraggiungibile", 0, Server::Chiuso, false, nullptr, true,
         " (il server SMTP non risponde all'indirizzo e alla porta indicati)"},
        {"STARTTLS richiesto ma non offerto", 2, Server::Plain, false, nullptr, true,
         " (il server non offre la connessione protetta TLS)"},
        {"SSL verso un server in chiaro", 1, Server::Plain, false, nullptr, true,
         " (connessione protetta non riuscita)"},
        {"password errata", 2, Server::StartTLS, true, "sbagliata", true,
         " (il server ha rifiutato il nome utente o la password)"},
        {"certificato non riconosciuto", 2, Server::StartTLS, false, nullptr, false,
         " (il certificato del server non è riconosciuto)"},
        {"certificato SSL non riconosciuto", 1, Server::SMTPS, false, nullptr, false,
         " (il certificato del server non è riconosciuto)"},
    };
    for (const auto& c : casi)
    {
        SCOPED_TRACE(c.caso);
        segno = KVTSegnoUnico();
        // An empty CA file leaves the test servers' certificate untrusted for the two certificate
        // cases.
        TKVTIniFile(FileIni()).Scrivi(QStringLiteral("EMAIL"), QStringLiteral("FileCA"),
                                      c.certificatiDiProva ? server.FileCA : QString());
        const SKVTParametriEmail p =
            Parametri(c.tipo, c.server, c.autenticazione, c.password ? QString::fromLatin1(c.password) : QString());
        EXPECT_EQ(
            SpedisciEmail(Destinatario(), QStringLiteral("Prova"), QStringLiteral("Testo"), QString(), p, Ufficio()),
            QStringLiteral("2:ERRORE: Connessione SMTP non riuscita") + QString::fromUtf8(c.motivo));
        // A failed connection delivers nothing under this mark.
        EXPECT_EQ(KVTContaMessaggi(segno), 0);
    }
}

TEST_F(SpedisciEmailTest, MailsThatCannotBeSentAsAskedAreRefusedBeforeConnecting)
{
    // Code 1 is for recipient problems, code 3 for the office's address or name.
    const QString uno =
        QStringLiteral("1:ERRORE: l'indirizzo e-mail del datore di lavoro non è presente o non è corretto");
    const QString tre = QStringLiteral("3:ERRORE: l'indirizzo e-mail dell'azienda non è presente o non è corretto");
    const struct
    {
        const char* caso;
        QString destinatari;
        QString email;
        QString nome;
        QString oggetto;
        bool autenticazione;
        QString allegato;
        QString atteso;
    } casi[] = {
        {"destinatario vuoto", QString(), {}, {}, {}, false, {}, uno},
        {"destinatario senza chiocciola", QStringLiteral("mario.rossi"), {}, {}, {}, false, {}, uno},
        {"un indirizzo dell'elenco non valido",
         QStringLiteral("a.@SEGNO@@example.it, nonvalido"),
         {},
         {},
         {},
         false,
         {},
         uno},
        {"intestazione aggiunta nel destinatario",
         QStringLiteral("a.@SEGNO@@example.it\r\nBcc: b.@SEGNO@@example.it"),
         {},
         {},
         {},
         false,
         {},
         uno},
        {"indirizzo dell'azienda vuoto", {}, QStringLiteral(""), {}, {}, false, {}, tre},
        {"indirizzo dell'azienda senza chiocciola", {}, QStringLiteral("ufficio.@SEGNO@"), {}, {}, false, {}, tre},
        {"ragione sociale vuota", {}, {}, QStringLiteral(" "), {}, false, {}, tre},
        {"a capo nella ragione sociale",
         {},
         {},
         QStringLiteral("Studio\r\nBcc: x.@SEGNO@@example.it"),
         {},
         false,
         {},
         tre},
        {"credenziali su connessione in chiaro", {}, {}, {}, {}, true, {}, TestoEmailCredenzialiInChiaro()},
        {"a capo nell'oggetto",
         {},
         {},
         {},
         QStringLiteral("Cedolino\r\nBcc: x.@SEGNO@@example.it"),
         false,
         {},
         TestoEmailOggettoNonValido()},
        {"allegato mancante",
         {},
         {},
         {},
         {},
         false,
         QStringLiteral("/nessuna/cartella/cedolino.pdf"),
         TestoEmailAllegatoNonLeggibile()},
    };
    for (const auto& c : casi)
    {
        SCOPED_TRACE(c.caso);
        segno = KVTSegnoUnico();
        auto conSegno = [&](QString t) { return t.replace(QStringLiteral("@SEGNO@"), segno); };
        SKVTDatiAzienda ufficio = Ufficio();
        if (!c.email.isNull())
            ufficio.Email = conSegno(c.email);
        if (!c.nome.isNull())
            ufficio.RagioneSociale = conSegno(c.nome);
        // Recipient cases keep their own text (a null one stays empty); the others get a valid
        // recipient.
        const QString destinatari =
            c.destinatari.isNull() && c.atteso != uno ? Destinatario() : conSegno(c.destinatari);
        const QString oggetto = c.oggetto.isNull() ? QStringLiteral("Prova %1").arg(segno) : conSegno(c.oggetto);
        // The plain server would take any of these mails.
        EXPECT_EQ(SpedisciEmail(destinatari, oggetto, QStringLiteral("Testo"), c.allegato,
                                Parametri(0, Server::Plain, c.autenticazione), ufficio),
                  c.atteso);
        EXPECT_EQ(KVTContaMessaggi(segno), 0);
    }
    // A plus sign and hyphens in an address are valid.
    EXPECT_TRUE(IndirizzoEmailValido(QStringLiteral("mario.rossi+paghe@studio-rossi.example.it")));
}

// An install where nobody set the mail server: the office reads where to set it, and no
// connection is tried (whatever the other settings say).
TEST_F(SpedisciEmailTest, NoMailServerSetSaysWhereToSetIt)
{
    EXPECT_EQ(TestoEmailServerNonImpostato(),
              QStringLiteral("2:ERRORE: nessun server di posta (SMTP) è impostato: lo imposta l'amministratore in "
                             "Strumenti › E-mail"));
    // Empty and all-space server names both count as unset, and this check wins even with login on
    // a plain connection.
    for (const char* server : {"", "   "})
        for (const bool autenticazione : {false, true})
        {
            SCOPED_TRACE(std::string("\"") + server + "\"" + (autenticazione ? " con login" : ""));
            segno = KVTSegnoUnico();
            SKVTParametriEmail p = Parametri(0, Server::Plain, autenticazione);
            p.SMTPServer = QString::fromLatin1(server);
            EXPECT_EQ(SpedisciEmail(Destinatario(), QStringLiteral("Prova %1").arg(segno), QStringLiteral("Testo"),
                                    QString(), p, Ufficio()),
                      TestoEmailServerNonImpostato());
            EXPECT_EQ(KVTContaMessaggi(segno), 0);
        }
}
