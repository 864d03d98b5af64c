#include "u_PasswordEncryptDecrypt.h"

#include "u_KVTIni.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringView>
#include <algorithm>

namespace
{
const QString kSezione = QStringLiteral("CIFRATURA");

std::uint8_t Codice(QChar c)
{
    if (c.unicode() > 255)
        throw EKVTCifratura("Chiave di cifratura non valida: sono ammessi solo caratteri con codice da 0 a 255");
    return static_cast<std::uint8_t>(c.unicode());
}

/// The bytes a text is enciphered as: one per character when every code is 0 to 255 (as every
/// stored text was written), otherwise its UTF-8 bytes.
QByteArray BytesDaCifrare(const QString& testo)
{
    for (const QChar c : testo)
    {
        if (c.unicode() > 255)
            return testo.toUtf8();
    }
    return testo.toLatin1();
}

/// The mark that opens a text written by CifraTestoUnicode for a text that is not plain ASCII:
/// the letters after it are its UTF-8 bytes. The letters of the cipher are "a" to "p" only, so
/// no text written without the mark can begin with it.
const QString kMarcaUTF8 = QStringLiteral("u8:");

/// The bytes as UTF-8 when they are UTF-8 holding a character above code 255 (only a text
/// enciphered as UTF-8 gives that), else one character per byte.
QString Utf8OltreLatin1(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString testo = utf8.decode(bytes);
    if (!utf8.hasError() && std::any_of(testo.cbegin(), testo.cend(), [](QChar c) { return c.unicode() > 255; }))
        return testo;
    return QString::fromLatin1(bytes);
}

/// The text of deciphered bytes written without the mark, as the releases before it wrote
/// them: one character per byte when every character had a code 0 to 255, the UTF-8 bytes
/// otherwise. The same bytes may be both ("à°°" is the UTF-8 of one character above 255), so
/// UTF-8 is taken only when the bytes read one character per byte would hold a control
/// character of codes 128 to 159, which no keyboard types and which the UTF-8 of most texts
/// beyond Latin-1 holds (the euro sign, typographic quotes and dashes, emoji, most words of
/// Greek, Cyrillic or central European letters); otherwise one character per byte, as the
/// Latin-1 passwords of every release were written. A text beyond Latin-1 written so without
/// such a byte ("дом") reads back changed: storing it again writes it with the mark.
QString TestoDecifrato(const QByteArray& bytes)
{
    const bool controlloC1 = std::any_of(bytes.cbegin(), bytes.cend(), [](char b) {
        const auto x = static_cast<std::uint8_t>(b);
        return x >= 0x80 && x <= 0x9F;
    });
    return controlloC1 ? Utf8OltreLatin1(bytes) : QString::fromLatin1(bytes);
}
} // namespace

namespace
{
QString TestoCasuale(int lunghezza)
{
    static const QString alfabeto = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString testo;
    for (int i = 0; i < lunghezza; ++i)
        testo += alfabeto.at(static_cast<qsizetype>(QRandomGenerator::system()->bounded(alfabeto.size())));
    return testo;
}
} // namespace

bool KVTGeneraChiaviCifratura()
{
    TKVTIniFile file(FileIni());
    const QHash<QString, QString> chiavi = file.LeggiSezione(kSezione);
    bool scritte = false;
    const QList<QPair<QString, int>> attese = {{QStringLiteral("TestoChiave"), 32}, {QStringLiteral("ChiaveSMTP"), 16}};
    for (const auto& [chiave, lunghezza] : attese)
    {
        const auto it = chiavi.constFind(chiave.toLower());
        if (it == chiavi.cend() || !it.value().isEmpty())
            continue;
        scritte = file.Scrivi(kSezione, chiave, TestoCasuale(lunghezza)) || scritte;
    }
    return scritte;
}

SKVTChiaviCifratura KVTChiaviCifratura()
{
    SKVTChiaviCifratura chiavi;
    chiavi.TestoChiave = LeggiIni(FileIni(), kSezione, QStringLiteral("TestoChiave"));
    chiavi.ChiaveSMTP = LeggiIni(FileIni(), kSezione, QStringLiteral("ChiaveSMTP"));
    if (chiavi.TestoChiave.isEmpty())
    {
        chiavi.TestoChiave = TestoCasuale(32);
        chiavi.Nuove = true;
    }
    if (chiavi.ChiaveSMTP.isEmpty())
    {
        chiavi.ChiaveSMTP = TestoCasuale(16);
        chiavi.Nuove = true;
    }
    return chiavi;
}

bool KVTScriviChiaviCifratura(const QString& testoChiave, const QString& chiaveSMTP)
{
    TKVTIniFile file(FileIni());
    const bool testo = file.Scrivi(kSezione, QStringLiteral("TestoChiave"), testoChiave);
    const bool smtp = file.Scrivi(kSezione, QStringLiteral("ChiaveSMTP"), chiaveSMTP);
    return testo && smtp && LeggiIni(FileIni(), kSezione, QStringLiteral("TestoChiave")) == testoChiave &&
           LeggiIni(FileIni(), kSezione, QStringLiteral("ChiaveSMTP")) == chiaveSMTP;
}

QString TestoChiaveCifratura()
{
    const QString testo = LeggiIni(FileIni(), kSezione, QStringLiteral("TestoChiave"));
    return testo.isEmpty() ? QString::fromLatin1(KVT_TESTO_CHIAVE_STORICO) : testo;
}

QString ChiavePasswordSMTP()
{
    const QString chiave = LeggiIni(FileIni(), kSezione, QStringLiteral("ChiaveSMTP"));
    return chiave.isEmpty() ? QString::fromLatin1(KVT_CHIAVE_SMTP_STORICA) : chiave;
}

TPasswordEncryptDecrypt::TPasswordEncryptDecrypt() = default;

TPasswordEncryptDecrypt::TPasswordEncryptDecrypt(QString testoChiaveBase)
    : m_baseFissa(true), m_testoBase(std::move(testoChiaveBase))
{
}

void TPasswordEncryptDecrypt::Prepara(const QString& chiave)
{
    m_somma = 0;
    m_riporto = 0;
    m_indice = 0;
    m_parole.fill(0);
    // The working key: the historical text, overwritten by the base text and then by the key,
    // each cut at 32 characters.
    const QString storico = QString::fromLatin1(KVT_TESTO_CHIAVE_STORICO);
    for (int j = 0; j < 32; ++j)
        m_chiave[j] = static_cast<std::uint8_t>(storico.at(j).unicode());
    const QString base = m_baseFissa ? m_testoBase : TestoChiaveCifratura();
    for (int j = 0; j < 32 && j < base.size(); ++j)
        m_chiave[j] = Codice(base.at(j));
    for (int j = 0; j < 32 && j < chiave.size(); ++j)
        m_chiave[j] = Codice(chiave.at(j));
}

std::uint16_t TPasswordEncryptDecrypt::Passo()
{
    const std::uint16_t w = m_parole[m_indice];
    const std::uint16_t p = static_cast<std::uint16_t>((m_somma + m_indice) * 0x4E35u);
    const std::uint16_t q = static_cast<std::uint16_t>(0x15Au * w);
    m_somma = static_cast<std::uint16_t>(p + q + m_riporto);
    m_riporto = q;
    m_parole[m_indice] = static_cast<std::uint16_t>(w * 0x4E35u + 1u);
    const std::uint16_t r = m_parole[m_indice] ^ m_somma;
    ++m_indice;
    return r;
}

std::uint8_t TPasswordEncryptDecrypt::Maschera()
{
    m_parole[0] = static_cast<std::uint16_t>(m_chiave[0] * 256u + m_chiave[1]);
    std::uint16_t m = Passo();
    for (int t = 1; t < 16; ++t)
    {
        m_parole[t] = static_cast<std::uint16_t>((m_chiave[2 * t] * 256u + m_chiave[2 * t + 1]) ^ m_parole[t - 1]);
        m ^= Passo();
    }
    m_indice = 0;
    return static_cast<std::uint8_t>((m >> 8) ^ (m & 0xFFu));
}

void TPasswordEncryptDecrypt::Retroazione(std::uint8_t x)
{
    for (std::uint8_t& k : m_chiave)
        k ^= x;
}

QString TPasswordEncryptDecrypt::CifraBytes(const QByteArray& bytes, const QString& chiave)
{
    Prepara(chiave);
    QString risultato;
    risultato.reserve(bytes.size() * 2);
    for (const char c : bytes)
    {
        const auto x = static_cast<std::uint8_t>(c);
        const std::uint8_t maschera = Maschera();
        Retroazione(x);
        const std::uint8_t y = x ^ maschera;
        risultato.append(QChar(u'a' + (y >> 4)));
        risultato.append(QChar(u'a' + (y & 15)));
    }
    return risultato;
}

QByteArray TPasswordEncryptDecrypt::DecifraBytes(QStringView cifrato, const QString& chiave)
{
    if (cifrato.size() % 2 != 0)
        throw EKVTCifratura("Testo cifrato non valido: il numero di lettere è dispari");
    Prepara(chiave);
    QByteArray bytes;
    bytes.reserve(cifrato.size() / 2);
    for (qsizetype n = 0; n < cifrato.size(); n += 2)
    {
        const int alta = cifrato.at(n).unicode() - u'a';
        const int bassa = cifrato.at(n + 1).unicode() - u'a';
        const auto y = static_cast<std::uint8_t>(alta * 16 + bassa);
        const std::uint8_t x = y ^ Maschera();
        Retroazione(x);
        bytes.append(static_cast<char>(x));
    }
    return bytes;
}

QString TPasswordEncryptDecrypt::CifraTesto(const QString& testo, const QString& chiave)
{
    return CifraBytes(BytesDaCifrare(testo), chiave);
}

QString TPasswordEncryptDecrypt::CifraTestoUnicode(const QString& testo, const QString& chiave)
{
    const bool ascii = std::all_of(testo.cbegin(), testo.cend(), [](QChar c) { return c.unicode() < 128; });
    if (ascii)
        return CifraBytes(testo.toLatin1(), chiave);
    return kMarcaUTF8 + CifraBytes(testo.toUtf8(), chiave);
}

QString TPasswordEncryptDecrypt::DecifraTesto(const QString& cifrato, const QString& chiave)
{
    return DecifraTesto(cifrato, chiave, TKVTLetturaSenzaMarca::Attuale);
}

QString TPasswordEncryptDecrypt::DecifraTesto(const QString& cifrato, const QString& chiave,
                                              TKVTLetturaSenzaMarca lettura)
{
    if (cifrato.startsWith(kMarcaUTF8))
    {
        const QByteArray bytes = DecifraBytes(QStringView(cifrato).mid(kMarcaUTF8.size()), chiave);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString testo = utf8.decode(bytes);
        if (utf8.hasError())
            throw EKVTCifratura("Testo cifrato non valido: non dà un testo UTF-8");
        return testo;
    }
    const QByteArray bytes = DecifraBytes(cifrato, chiave);
    switch (lettura)
    {
    case TKVTLetturaSenzaMarca::Latin1:
        return QString::fromLatin1(bytes);
    case TKVTLetturaSenzaMarca::Utf8SeValido:
        return Utf8OltreLatin1(bytes);
    case TKVTLetturaSenzaMarca::Attuale:
        break;
    }
    return TestoDecifrato(bytes);
}

QString CifraPassword(const QString& testo, const QString& chiave)
{
    TPasswordEncryptDecrypt cifratura;
    return cifratura.CifraTesto(testo, chiave);
}

QString DecifraPassword(const QString& cifrato, const QString& chiave)
{
    TPasswordEncryptDecrypt cifratura;
    return cifratura.DecifraTesto(cifrato, chiave);
}
