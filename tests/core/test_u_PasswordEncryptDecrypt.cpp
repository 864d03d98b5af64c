#include "kvt_test_support.h"
#include "u_KVTIni.h"
#include "u_PasswordEncryptDecrypt.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
/// A program folder of its own, with or without a settings file.
class CartellaProgramma
{
  public:
    explicit CartellaProgramma(const QByteArray& ini = QByteArray())
    {
        if (!ini.isNull())
        {
            QFile f(m_dir.path() + QStringLiteral("/gruv.ini"));
            f.open(QIODevice::WriteOnly);
            f.write(ini);
        }
        ImpostaPercorsoEseguibile(m_dir.path() + QStringLiteral("/gruv"));
    }
    ~CartellaProgramma() { ImpostaPercorsoEseguibile(QString()); }

  private:
    QTemporaryDir m_dir;
};

struct Vettore
{
    const char16_t* testo;
    const char* chiave;
    const char* cifrato;
};

// Worked out from the written rules with an independent implementation of the cipher, on the
// historical base key text.
const Vettore kVettori[] = {
    {u"", "RMQ", ""},
    {u"A", "RMQ", "oe"},
    {u"segreta", "RMQ", "nggfplanbcpnfc"},
    {u"Password1", "QTRVZ", "cobcmbdmdebpallpip"},
    {u"abc", "", "cbobdm"},
    {u"\u00e0\u00e9", "RMQ", "efbk"},
};
} // namespace

TEST(TPasswordEncryptDecrypt, KnownVectorsBothWays)
{
    CartellaProgramma cartella; // no settings file: the historical base text
    TPasswordEncryptDecrypt cifratura;
    for (const Vettore& v : kVettori)
    {
        const QString testo = QString::fromUtf16(v.testo);
        SCOPED_TRACE(testo.toStdString() + " / " + v.chiave);
        EXPECT_EQ(cifratura.CifraTesto(testo, QString::fromLatin1(v.chiave)), QString::fromLatin1(v.cifrato));
        EXPECT_EQ(cifratura.DecifraTesto(QString::fromLatin1(v.cifrato), QString::fromLatin1(v.chiave)), testo);
    }
}

TEST(TPasswordEncryptDecrypt, RoundTripOnlyWithTheSameKeyAndTwoLettersPerCharacter)
{
    CartellaProgramma cartella;
    QString tutti;
    for (int c = 0; c < 256; ++c)
        tutti.append(QChar(c));
    for (const QString& testo : {QStringLiteral("Pwd12345"), tutti})
    {
        const QString cifrato = CifraPassword(testo, QStringLiteral("RMQ"));
        ASSERT_EQ(cifrato.size(), testo.size() * 2);
        for (const QChar c : cifrato)
            EXPECT_TRUE(c >= u'a' && c <= u'p') << static_cast<int>(c.unicode());
        EXPECT_EQ(DecifraPassword(cifrato, QStringLiteral("RMQ")), testo);
        EXPECT_NE(DecifraPassword(cifrato, QStringLiteral("QTRVZ")), testo);
    }
}

TEST(TPasswordEncryptDecrypt, NothingCarriesOverBetweenCalls)
{
    TPasswordEncryptDecrypt cifratura(QString::fromLatin1(KVT_TESTO_CHIAVE_STORICO));
    const QString primo = cifratura.CifraTesto(QStringLiteral("stessa"), QStringLiteral("RMQ"));
    cifratura.CifraTesto(QStringLiteral("altro testo"), QStringLiteral("QTRVZ"));
    cifratura.DecifraTesto(QStringLiteral("abcd"), QStringLiteral("X"));
    EXPECT_EQ(cifratura.CifraTesto(QStringLiteral("stessa"), QStringLiteral("RMQ")), primo);
}

TEST(TPasswordEncryptDecrypt, ChangingOneCharacterKeepsThePairsBeforeIt)
{
    TPasswordEncryptDecrypt cifratura(QString::fromLatin1(KVT_TESTO_CHIAVE_STORICO));
    const QString a = cifratura.CifraTesto(QStringLiteral("password"), QStringLiteral("RMQ"));
    const QString b = cifratura.CifraTesto(QStringLiteral("pasXword"), QStringLiteral("RMQ"));
    EXPECT_EQ(a.left(6), b.left(6));
    EXPECT_NE(a.mid(6, 2), b.mid(6, 2));
    EXPECT_NE(a.mid(8), b.mid(8)); // the key feedback carries the change forward
}

TEST(TPasswordEncryptDecrypt, KeyIsCutAt32Characters)
{
    TPasswordEncryptDecrypt cifratura(QString::fromLatin1(KVT_TESTO_CHIAVE_STORICO));
    const QString chiave32 = QStringLiteral("0123456789abcdefghijklmnopqrstuv");
    const QString chiave40 = chiave32 + QStringLiteral("WXYZ1234");
    const QString chiave31 = chiave32.left(31);
    EXPECT_EQ(cifratura.CifraTesto(QStringLiteral("testo"), chiave32),
              cifratura.CifraTesto(QStringLiteral("testo"), chiave40));
    EXPECT_NE(cifratura.CifraTesto(QStringLiteral("testo"), chiave31),
              cifratura.CifraTesto(QStringLiteral("testo"), chiave32));
    EXPECT_EQ(cifratura.CifraTesto(QStringLiteral("x"), QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzEXTRA")),
              QStringLiteral("fn"));
}

TEST(TPasswordEncryptDecrypt, TextsTheCipherCannotTakeRaiseAnError)
{
    TPasswordEncryptDecrypt cifratura(QString::fromLatin1(KVT_TESTO_CHIAVE_STORICO));
    EXPECT_THROW(cifratura.DecifraTesto(QStringLiteral("abc"), QStringLiteral("RMQ")), EKVTCifratura);
    EXPECT_THROW(cifratura.CifraTesto(QStringLiteral("x"), QStringLiteral("\u20ac")), EKVTCifratura);
    // Letters outside "a" to "p" give some characters, without an error.
    EXPECT_EQ(cifratura.DecifraTesto(QStringLiteral("zz!!"), QStringLiteral("RMQ")).size(), 2);
}

// Any text is taken: one whose characters all have codes 0 to 255 character by character, as
// every stored password was written (so those keep reading back), any other as its UTF-8 bytes,
// read back as the same text.
TEST(TPasswordEncryptDecrypt, TextsBeyondLatin1GoAsTheirUtf8Bytes)
{
    TPasswordEncryptDecrypt cifratura(QString::fromLatin1(KVT_TESTO_CHIAVE_STORICO));
    const QString chiave = QStringLiteral("RMQ");
    struct Caso
    {
        const char* caso;
        QString testo;
        qsizetype lettere;
    };
    const Caso casi[] = {
        {"Latin-1 accents", QStringLiteral("pässwörd"), 16},
        {"euro sign", QStringLiteral("pässwörd\u20ac"), 2 * QStringLiteral("pässwörd\u20ac").toUtf8().size()},
        {"Cyrillic", QStringLiteral("пароль"), 24},
        {"beyond the basic plane", QStringLiteral("chiave \U0001F511"), 2 * 11},
        {"Latin-1 text that looks like UTF-8", QStringLiteral("Ã©"), 4},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.caso);
        const QString cifrato = cifratura.CifraTesto(c.testo, chiave);
        EXPECT_EQ(cifrato.size(), c.lettere);
        for (const QChar l : cifrato)
            EXPECT_TRUE(l >= u'a' && l <= u'p');
        EXPECT_EQ(cifratura.DecifraTesto(cifrato, chiave), c.testo);
        EXPECT_NE(cifratura.DecifraTesto(cifrato, QStringLiteral("XYZ")), c.testo);
    }
}

// The form of a password that must read back: plain ASCII as it always was, anything else as
// its UTF-8 bytes after the mark. Latin-1 passwords whose bytes also form the UTF-8 of another
// character ("à°°" is one character above 255 in UTF-8) read back as typed.
TEST(TPasswordEncryptDecrypt, EveryTextReadsBackExactlyInTheMarkedForm)
{
    TPasswordEncryptDecrypt cifratura(QString::fromLatin1(KVT_TESTO_CHIAVE_STORICO));
    const QString chiave = QStringLiteral("RMQ");
    struct Caso
    {
        const char* caso;
        const char16_t* testo;
        bool marcato;
    };
    const Caso casi[] = {
        {"ASCII", u"segreta", false},
        {"empty", u"", false},
        {"Latin-1 whose bytes form UTF-8 (3 bytes)", u"Città°°2024", true},
        {"Latin-1 whose bytes form UTF-8 (section signs)", u"Perché§§1", true},
        {"Latin-1 signs only", u"ì£ª", true},
        {"Latin-1 that reads as a Latin-1 UTF-8 pair", u"Ã©", true},
        {"a control character of codes 128 to 159", u"xà°°", true},
        {"euro sign", u"pässwörd€", true},
        {"Cyrillic without a byte of 128 to 159", u"дом", true},
        {"beyond the basic plane", u"chiave 🔑", true},
    };
    for (const Caso& c : casi)
    {
        const QString testo = QString::fromUtf16(c.testo);
        SCOPED_TRACE(c.caso);
        const QString cifrato = cifratura.CifraTestoUnicode(testo, chiave);
        EXPECT_EQ(cifrato.startsWith(QStringLiteral("u8:")), c.marcato);
        if (!c.marcato)
        {
            EXPECT_EQ(cifrato, cifratura.CifraTesto(testo, chiave)); // the same letters as always
        }
        const QString lettere = c.marcato ? cifrato.mid(3) : cifrato;
        EXPECT_EQ(lettere.size(), 2 * testo.toUtf8().size());
        for (const QChar l : lettere)
            EXPECT_TRUE(l >= u'a' && l <= u'p');
        EXPECT_EQ(cifratura.DecifraTesto(cifrato, chiave), testo);
        // Another key gives another text, or bytes that are no UTF-8 at all.
        if (!testo.isEmpty())
        {
            try
            {
                EXPECT_NE(cifratura.DecifraTesto(cifrato, QStringLiteral("XYZ")), testo);
            }
            catch (const EKVTCifratura&)
            {
                EXPECT_TRUE(c.marcato);
            }
        }
    }
    // After the mark the bytes must be UTF-8: a damaged text is an error, not another password.
    const QString latin1 = cifratura.CifraTesto(QStringLiteral("à"), chiave); // one byte E0 alone
    EXPECT_THROW(cifratura.DecifraTesto(QStringLiteral("u8:") + latin1, chiave), EKVTCifratura);
    EXPECT_THROW(cifratura.DecifraTesto(QStringLiteral("u8:abc"), chiave), EKVTCifratura);
}

// Letters stored by the last release, without the mark: Latin-1 passwords one byte per character,
// others as their UTF-8 bytes. Worked out with an independent implementation of the cipher on the
// historical keys. Every one reads as it was typed, the Latin-1 ones too.
TEST(TPasswordEncryptDecrypt, TheLastReleasesLettersStillRead)
{
    TPasswordEncryptDecrypt cifratura(QString::fromLatin1(KVT_TESTO_CHIAVE_STORICO));
    const Vettore scritti[] = {
        {u"segreta", "RMQ", "nggfplanbcpnfc"},
        {u"Città°°2024", "RMQ", "ogbpfbgdmlbigjnejafmff"},
        {u"Perché§§1", "RMQ", "pfalfehejdiefihogn"},
        {u"ì£ª", "RMQ", "ejgiak"},
        {u"pässwörd€", "RMQ", "nfcdmgdolidgmcbijjeonjhijd"},
        {u"пароль", "RMQ", "hfnjceichibimkjnpemdlnok"},
        {u"chiave 🔑", "RMQ", "mggmlcfhnfecoaaafddbln"},
    };
    for (const Vettore& v : scritti)
    {
        const QString testo = QString::fromUtf16(v.testo);
        SCOPED_TRACE(testo.toStdString());
        EXPECT_EQ(cifratura.CifraTesto(testo, QString::fromLatin1(v.chiave)), QString::fromLatin1(v.cifrato));
        EXPECT_EQ(cifratura.DecifraTesto(QString::fromLatin1(v.cifrato), QString::fromLatin1(v.chiave)), testo);
    }
}

TEST(TPasswordEncryptDecrypt, KeysComeFromTheSettingsFileWithTheHistoricalValuesWhenMissing)
{
    {
        CartellaProgramma cartella("[CIFRATURA]\nTestoChiave=ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\nChiaveSMTP=Altra\n");
        EXPECT_EQ(ChiavePasswordSMTP(), QStringLiteral("Altra"));
        EXPECT_EQ(CifraPassword(QStringLiteral("segreta"), QStringLiteral("RMQ")), QStringLiteral("cbocijfgcenjmg"));
    }
    {
        CartellaProgramma cartella("[CIFRATURA]\nTestoChiave=\n");
        EXPECT_EQ(ChiavePasswordSMTP(), QStringLiteral("RMQ"));
        EXPECT_EQ(CifraPassword(QStringLiteral("segreta"), QStringLiteral("RMQ")), QStringLiteral("nggfplanbcpnfc"));
    }
}

// Every installation gets keys of its own at its first start; keys already there are kept.
TEST(TPasswordEncryptDecrypt, InstalledEmptyKeysAreGeneratedOnceForEachInstallation)
{
    QFile installato(QStringLiteral(KVT_RUNTIME_DIR "/gruv.ini"));
    ASSERT_TRUE(installato.open(QIODevice::ReadOnly));
    const QByteArray ini = installato.readAll();

    auto chiavi = [] {
        return QStringList{LeggiIni(FileIni(), QStringLiteral("CIFRATURA"), QStringLiteral("TestoChiave")),
                           LeggiIni(FileIni(), QStringLiteral("CIFRATURA"), QStringLiteral("ChiaveSMTP"))};
    };
    QStringList prime;
    {
        CartellaProgramma cartella(ini);
        EXPECT_EQ(chiavi(), (QStringList{QString(), QString()})); // as installed
        EXPECT_TRUE(KVTGeneraChiaviCifratura());
        prime = chiavi();
        EXPECT_EQ(prime[0].size(), 32);
        EXPECT_EQ(prime[1].size(), 16);
        for (const QString& k : prime)
            for (const QChar c : k)
                EXPECT_TRUE(c.isLetterOrNumber() && c.unicode() < 128) << k.toStdString();
        EXPECT_EQ(TestoChiaveCifratura(), prime[0]);
        EXPECT_EQ(ChiavePasswordSMTP(), prime[1]);
        EXPECT_TRUE(KVTSoloProprietario(FileIni()));
        // A password stored with them reads back; the next start keeps the keys.
        const QString cifrata = CifraPassword(QStringLiteral("smtp-segreta"), ChiavePasswordSMTP());
        EXPECT_FALSE(KVTGeneraChiaviCifratura());
        EXPECT_EQ(chiavi(), prime);
        EXPECT_EQ(DecifraPassword(cifrata, ChiavePasswordSMTP()), QStringLiteral("smtp-segreta"));
    }
    {
        CartellaProgramma altra(ini);
        EXPECT_TRUE(KVTGeneraChiaviCifratura());
        EXPECT_NE(chiavi()[0], prime[0]);
        EXPECT_NE(chiavi()[1], prime[1]);
    }
    struct Caso
    {
        const char* caso;
        QByteArray ini;
    };
    const Caso lasciati[] = {
        {"keys of its own", "[CIFRATURA]\nTestoChiave=ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\nChiaveSMTP=Altra\n"},
        {"a file from before the keys", "[DATABASE]\nDDBName=KVT_GRUV\n"},
    };
    for (const Caso& c : lasciati)
    {
        SCOPED_TRACE(c.caso);
        CartellaProgramma cartella(c.ini);
        EXPECT_FALSE(KVTGeneraChiaviCifratura());
        QFile f(FileIni());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.ini);
    }
}
