#pragma once

#include <QString>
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
// values are used when the settings file does not name them, so that passwords stored before
// keep deciphering.

/// A text that the cipher cannot take: a character outside codes 0 to 255, or an enciphered
/// text of odd length. The message never holds the text itself.
class EKVTCifratura : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

/// The historical base key text (32 characters).
inline constexpr char KVT_TESTO_CHIAVE_STORICO[] = "pkxrwmdvtafjqhcznsgbloyiue947261";
/// The historical key of the stored SMTP password.
inline constexpr char KVT_CHIAVE_SMTP_STORICA[] = "RMQ";

/// The key texts of this installation: when the settings file holds the keys TestoChiave and
/// ChiaveSMTP of the section CIFRATURA with empty values, as the program is installed, fills
/// them with random texts (32 and 16 letters and digits), so that no two installations share a
/// key. Keys that hold a text are kept, and a settings file without the keys (written before
/// they existed) is left alone, so passwords stored before keep deciphering. True when keys
/// were written.
bool KVTGeneraChiaviCifratura();

/// The base key text: CIFRATURA / TestoChiave of the settings file, or the historical text
/// when the file or the key is missing or empty.
QString TestoChiaveCifratura();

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

    /// The enciphered text: two letters "a" to "p" per character, high half first. The key
    /// is cut at 32 characters. Throws EKVTCifratura when the text or the key holds a
    /// character above code 255.
    QString CifraTesto(const QString& testo, const QString& chiave);

    /// The text back from its letters. Throws EKVTCifratura when the enciphered text has an
    /// odd number of letters, or the key holds a character above code 255. Letters outside
    /// "a" to "p" give meaningless characters without an error.
    QString DecifraTesto(const QString& cifrato, const QString& chiave);

  private:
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
