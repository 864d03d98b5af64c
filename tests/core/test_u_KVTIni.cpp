/*
 * Tests for the settings-file helpers. LeggiIni reads a key of a section, with a fallback, and
 * ScriviIni writes one. ImpostaPercorsoEseguibile sets the path from which CartellaApplicazione
 * and FileIni are derived. Each file test works in its own temporary folder and sets up or
 * inspects raw bytes through the two local helpers.
 */
#include "u_KVTIni.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
// Reads raw bytes, so comparisons see the exact "\r\n" line ends the file holds.
QByteArray Contenuto(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Writes the bytes as given, so the "\r\n" ends survive for ScriviIni to preserve.
void Scrivi(const QString& file, const QByteArray& testo)
{
    QFile f(file);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(testo);
}
} // namespace

// ScriviIni still returns the value it was given ("srv") while leaving no file behind.
TEST(SettingsFile, MissingFileReadsEmptyAndIsNeverCreated)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("gruv.ini"));
    EXPECT_EQ(LeggiIni(file, QStringLiteral("DATABASE"), QStringLiteral("IPSql")), QString());
    EXPECT_EQ(LeggiIni(file, QStringLiteral("DATABASE"), QStringLiteral("IPSql"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(ScriviIni(file, QStringLiteral("DATABASE"), QStringLiteral("IPSql"), QStringLiteral("srv")), QStringLiteral("srv"));
    EXPECT_FALSE(QFile::exists(file));
}

TEST(SettingsFile, ProgramFolderAndSettingsFileFollowTheExecutable)
{
    // The settings file takes the executable's path with its extension replaced by ".ini":
    // "/D/A/B.exe" gives "/D/A/B.ini", and "/opt/a/b/gruv" simply gains ".ini".
    ImpostaPercorsoEseguibile(QStringLiteral("/opt/a/b/gruv"));
    EXPECT_EQ(CartellaApplicazione(), QStringLiteral("/opt/a/b/"));
    EXPECT_EQ(FileIni(), QStringLiteral("/opt/a/b/gruv.ini"));
    ImpostaPercorsoEseguibile(QStringLiteral("/D/A/B.exe"));
    EXPECT_EQ(FileIni(), QStringLiteral("/D/A/B.ini"));
    EXPECT_EQ(CartellaApplicazione(), QStringLiteral("/D/A/"));
    // Clears the path set here so later tests do not inherit it.
    ImpostaPercorsoEseguibile(QString());
}

TEST(SettingsFile, WritesKeepCommentsOrderAndLineEnds)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("gruv.ini"));
    Scrivi(file, "; header\r\n[DATABASE]\r\nIPSql=old\r\n; note\r\nUser=sa\r\n\r\n[STAMPE]\r\nPathPDF=/tmp\r\n");

    // Lower-case names still match [DATABASE] and IPSql; the line keeps its stored spelling
    // "IPSql".
    ScriviIni(file, QStringLiteral("database"), QStringLiteral("ipsql"), QStringLiteral("new"));
    ScriviIni(file, QStringLiteral("DATABASE"), QStringLiteral("DDBName"), QStringLiteral("KVT"));
    ScriviIni(file, QStringLiteral("AGGIORNAMENTI"), QStringLiteral("ErrAggDatabase"), QStringLiteral("1"));

    // A new key goes after the last key of its section, before the blank line. A new section is
    // appended after a blank line, with "\r\n" ends.
    EXPECT_EQ(Contenuto(file),
              QByteArray("; header\r\n[DATABASE]\r\nIPSql=new\r\n; note\r\nUser=sa\r\nDDBName=KVT\r\n\r\n"
                         "[STAMPE]\r\nPathPDF=/tmp\r\n\r\n[AGGIORNAMENTI]\r\nErrAggDatabase=1\r\n"));
    EXPECT_EQ(LeggiIni(file, QStringLiteral("Database"), QStringLiteral("DDBNAME")), QStringLiteral("KVT"));
    EXPECT_EQ(LeggiIni(file, QStringLiteral("STAMPE"), QStringLiteral("PathPDF")), QStringLiteral("/tmp"));
    EXPECT_EQ(LeggiIni(file, QStringLiteral("STAMPE"), QStringLiteral("IPSql")), QString());
}

TEST(SettingsFile, WrittenFileIsReadableByItsOwnerOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("gruv.ini"));
    Scrivi(file, "[DATABASE]\n");
    // Group and other read bits are set first, to show that the write strips them.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                    QFileDevice::ReadGroup);
    // The ';' and '=' inside the value must read back whole, not as a comment or a second
    // separator.
    ScriviIni(file, QStringLiteral("DATABASE"), QStringLiteral("Password"), QStringLiteral("x;y=z"));
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(LeggiIni(file, QStringLiteral("DATABASE"), QStringLiteral("Password")), QStringLiteral("x;y=z"));
}

TEST(SettingsFile, ValueLineBreaksCannotAddKeys)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("gruv.ini"));
    Scrivi(file, "[DATABASE]\n");
    // The embedded "\n" must not produce a ModoAut line that a later read would find.
    ScriviIni(file, QStringLiteral("DATABASE"), QStringLiteral("IPSql"), QStringLiteral("a\nModoAut=WINDOWS"));
    EXPECT_EQ(LeggiIni(file, QStringLiteral("DATABASE"), QStringLiteral("ModoAut")), QString());
}
