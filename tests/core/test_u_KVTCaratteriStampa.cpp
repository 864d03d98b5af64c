#include "kvt_test_support.h"
#include "u_KVTCaratteriStampa.h"

#include <QFont>
#include <QRawFont>
#include <QStringList>

// The characters the papers can print are those the font of the papers draws, in its regular and
// its bold face, as Qt reads the font the installation script puts on the workstation. Every code
// point of the first two planes, where the letters and symbols of names and notes are.
TEST(KVTCarattereStampabile, IsWhatTheFontOfThePapersDrawsInBothWeights)
{
    QFont normale(QStringLiteral("DejaVu Sans"));
    QFont grassetto = normale;
    grassetto.setBold(true);
    const QRawFont tondo = QRawFont::fromFont(normale);
    const QRawFont nero = QRawFont::fromFont(grassetto);
    ASSERT_TRUE(tondo.isValid());
    ASSERT_TRUE(nero.isValid());
    ASSERT_EQ(tondo.familyName(), QStringLiteral("DejaVu Sans"));
    ASSERT_EQ(nero.familyName(), QStringLiteral("DejaVu Sans"));
    ASSERT_GE(nero.weight(), QFont::Bold);
    QStringList diversi;
    int stampabili = 0;
    for (char32_t c = 0x20; c < 0x20000; ++c)
    {
        const bool disegnato = tondo.supportsCharacter(c) && nero.supportsCharacter(c);
        stampabili += disegnato ? 1 : 0;
        if (KVTCarattereStampabile(c) != disegnato && diversi.size() < 20)
            diversi << QStringLiteral("U+%1 %2").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).arg(disegnato);
    }
    EXPECT_TRUE(diversi.isEmpty()) << diversi.join(u'\n').toStdString();
    EXPECT_GT(stampabili, 5000);
    // A few that names hold, and a few they must not.
    for (const char32_t c : {U'a', U'È', U'ș', U'Ł', U'Ж', U'Ω', U'€'})
        EXPECT_TRUE(KVTCarattereStampabile(c)) << static_cast<uint>(c);
    for (const char32_t c : {U'王', U'김', U'あ', U'\U0001F389', U'\U0001F468'})
        EXPECT_FALSE(KVTCarattereStampabile(c)) << static_cast<uint>(c);
}
