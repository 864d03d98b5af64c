#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <stdexcept>

// The program's own text cipher for the passwords it must read back (the SMTP password of
// the mail settings). It is a small stream cipher on 16-bit words with the plain text fed
// back into the key, written out as two letters "a" to "p" per character. Enciphering is
// deterministic: the same text and key always give the same letters, and a text written by
// one installation deciphers in any other installation that uses the same base key text.
//
// The base key text and the key of the SMTP password are settings (section CIFRATURA of the
// settings file), generated at random for each installation at its first start; the historical
// values are used to read what was stored when the settings file did not name them yet, so that
// passwords stored before keep deciphering. Nothing is enciphered with them any more: a settings
// file without the keys gets random ones before the next password is stored (KVTChiaviCifratura).
//
// CifraTesto enciphers a text whose characters all have codes 0 to 255 character by character,
// as it always was, and a text holding any other character ("pässwörd€") as its UTF-8 bytes. The
// same letters can then stand for two texts ("à°°" and the one character above 255 whose UTF-8
// bytes these are), so a password that must read back exactly is written by CifraTestoUnicode:
// a plain ASCII text as always (the same letters in every release), any other text as its UTF-8
// bytes after the mark "u8:", which DecifraTesto reads back exactly. Letters without the mark
// are read as the earlier releases wrote them (TestoDecifrato in the source tells how the two
// readings are told apart).

/// A text that the cipher cannot take: a key holding a character outside codes 0 to 255, an
/// enciphered text of odd length, a settings file that cannot take new keys. The message never
/// holds the text itself.
class EKVTCifratura : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

/// How a release read the letters it had written without the mark "u8:". The upgrade of the schema
/// reads each stored password as the release that wrote it did and stores it again with the mark
/// (TKVTUpdater), so that every password a release read rightly reads rightly after it.
enum class TKVTLetturaSenzaMarca
{
    /// One character per byte: the releases that enciphered no character above code 255.
    Latin1,
    /// The UTF-8 of the bytes when they are UTF-8 holding a character above code 255, else one
    /// character per byte: the releases that enciphered such a text as its UTF-8 bytes, unmarked.
    Utf8SeValido,
    /// As DecifraTesto reads them (the releases that wrote the mark).
    Attuale,
};

/// The historical base key text (32 characters).
inline constexpr char KVT_TESTO_CHIAVE_STORICO[] = "pkxrwmdvtafjqhcznsgbloyiue947261";
/// The historical key of the stored SMTP password.
inline constexpr char KVT_CHIAVE_SMTP_STORICA[] = "RMQ";

/// The key texts of this installation: when the settings file holds the keys TestoChiave and
/// ChiaveSMTP of the section CIFRATURA with empty values, as the program is installed, fills
/// them with random texts (32 and 16 letters and digits), so that no two installations share a
/// key. Keys that hold a text are kept, and a settings file without the keys (written before
/// they existed) is left alone, so passwords stored before keep deciphering: it gets its keys
/// when a password is stored next (KVTChiaviCifratura). True when keys were written.
bool KVTGeneraChiaviCifratura();

/// The base key text: CIFRATURA / TestoChiave of the settings file, or the historical text
/// when the file or the key is missing or empty.
QString TestoChiaveCifratura();

/// The key texts of this installation for enciphering a password now: TestoChiave and
/// ChiaveSMTP of the section CIFRATURA. A key missing or empty in the settings file gets a
/// random text (32 and 16 letters and digits), never the historical one; the new texts are
/// only returned, in `nuove` true: the caller writes them (KVTScriviChiaviCifratura) together
/// with what it enciphered, since a password stored before under the historical keys stops
/// deciphering once they are written.
struct SKVTChiaviCifratura
{
    QString TestoChiave;
    QString ChiaveSMTP;
    bool Nuove = false;
};
SKVTChiaviCifratura KVTChiaviCifratura();

/// Writes both key texts into the section CIFRATURA of the settings file (kept readable by its
/// owner only). True when both were written; false when the settings file is missing or
/// cannot be written.
bool KVTScriviChiaviCifratura(const QString& testoChiave, const QString& chiaveSMTP);

/// The key of the stored SMTP password: CIFRATURA / ChiaveSMTP of the settings file, or the
/// historical key "RMQ" when the file or the key is missing or empty.
QString ChiavePasswordSMTP();

/// The cipher object. One object may serve any number of calls, with any keys: every call
/// sets up the whole state itself, so nothing carries over from one call to the next. One
/// call at a time.
class TPasswordEncryptDecrypt
{
  public:
    /// A cipher on the base key text of the settings file (TestoChiaveCifratura, read at each
    /// call).
    TPasswordEncryptDecrypt();
    /// A cipher on a fixed base key text (cut at 32 characters; a shorter text keeps the rest
    /// of the historical text).
    explicit TPasswordEncryptDecrypt(QString testoChiaveBase);

    /// The enciphered text: two letters "a" to "p" per character (per UTF-8 byte for a text
    /// holding a character above code 255), high half first. The key is cut at 32 characters.
    /// Throws EKVTCifratura when the key holds a character above code 255.
    QString CifraTesto(const QString& testo, const QString& chiave);

    /// The enciphered form of a text that must read back exactly, whatever its characters: a
    /// text of ASCII characters only is CifraTesto's letters; any other text is the mark "u8:"
    /// followed by the letters of its UTF-8 bytes (two per byte). The stored SMTP password is
    /// written so.
    QString CifraTestoUnicode(const QString& testo, const QString& chiave);

    /// The text back from its letters. After the mark "u8:" the letters are UTF-8 bytes and give
    /// the text exactly. Without it they are read as CifraTesto and the earlier releases wrote
    /// them: one character per byte, unless the bytes are the UTF-8 of a text holding a
    /// character above code 255 and, read one per byte, would hold a control character of codes
    /// 128 to 159 (which nobody types). Throws EKVTCifratura when the enciphered text has an odd
    /// number of letters, the bytes after the mark are not UTF-8, or the key holds a character
    /// above code 255. Letters outside "a" to "p" give meaningless characters without an error.
    QString DecifraTesto(const QString& cifrato, const QString& chiave);
    /// DecifraTesto, reading letters without the mark as `lettura` says.
    QString DecifraTesto(const QString& cifrato, const QString& chiave, TKVTLetturaSenzaMarca lettura);

  private:
    QString CifraBytes(const QByteArray& bytes, const QString& chiave);
    QByteArray DecifraBytes(QStringView cifrato, const QString& chiave);
    void Prepara(const QString& chiave);
    std::uint16_t Passo();
    std::uint8_t Maschera();
    void Retroazione(std::uint8_t x);

    bool m_baseFissa = false;
    QString m_testoBase;
    std::array<std::uint8_t, 32> m_chiave{};
    std::array<std::uint16_t, 16> m_parole{};
    std::uint16_t m_somma = 0;
    std::uint16_t m_riporto = 0;
    std::uint16_t m_indice = 0;
};

/// CifraTesto on a cipher object made for the call.
QString CifraPassword(const QString& testo, const QString& chiave);

/// DecifraTesto on a cipher object made for the call.
QString DecifraPassword(const QString& cifrato, const QString& chiave);
