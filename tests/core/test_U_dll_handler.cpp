/*
 * Checks VerInfo, which reads a file's version information and by default reads the running
 * program's, and KVTVersioneBreve, which cuts a version down to its first three numbers. A VerInfo
 * keeps what it last read: SetFileName reads the new file again, and LastError reports how that
 * read went.
 */
#include "U_dll_handler.h"
#include "kvt_test_support.h"
#include "kvt_versione.h"
#include "u_KVTIni.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

TEST(VerInfo, TheRunningProgramCarriesTheBuildsVersion)
{
    VerInfo info;
    const QString versione = info.FileVersion();
    EXPECT_EQ(info.FileName(), QCoreApplication::applicationFilePath());
    EXPECT_EQ(info.LastError(), 0);
    // The project version written as a file version: four numbers.
    const QStringList parti = info.FileVersion().split(u'.');
    ASSERT_EQ(parti.size(), 4);
    EXPECT_TRUE(info.FileVersion().startsWith(QStringLiteral(KVT_VERSIONE)));
    EXPECT_EQ(info.Valore(QStringLiteral("ProductName")), QStringLiteral("Mirtane & GRUV"));
    EXPECT_EQ(info.Valore(QStringLiteral("LegalTrademarks")), QString());

    // Another file has no version information; reading it replaces what was read before.
    QTemporaryDir cartella;
    const QString altro = cartella.filePath(QStringLiteral("ProvGRUV.kvtbak"));
    QFile f(altro);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // An empty file yields no version and no values, with ENODATA; a file that does not exist
    // gives ENOENT.
    info.SetFileName(altro);
    EXPECT_EQ(info.FileName(), altro);
    EXPECT_EQ(info.FileVersion(), QString());
    EXPECT_EQ(info.Valore(QStringLiteral("ProductName")), QString());
    EXPECT_EQ(info.LastError(), ENODATA);
    info.SetFileName(cartella.filePath(QStringLiteral("mancante")));
    EXPECT_EQ(info.LastError(), ENOENT);

    // A program folder set for the program (an installation run from a launcher) is its own.
    ImpostaPercorsoEseguibile(cartella.filePath(QStringLiteral("gruv")));
    // After ImpostaPercorsoEseguibile, a default VerInfo names the folder's "gruv" yet reports the
    // running program's version, though no such file was written in the folder.
    const VerInfo lanciato;
    EXPECT_EQ(lanciato.FileName(), cartella.filePath(QStringLiteral("gruv")));
    EXPECT_EQ(lanciato.FileVersion(), versione);
    // Clears the path set above so it does not carry into later tests.
    ImpostaPercorsoEseguibile(QString());
}

TEST(VerInfo, ShortVersionIsTheFirstThreeNumbers)
{
    struct Caso
    {
        const char* versione;
        const char* breve;
    };
    // A leading zero is dropped (07 gives 7), a three-number version comes back whole, and an
    // empty or non-numeric string gives an empty result.
    const Caso casi[] = {
        {"4.1.2.345", "4.1.2"}, {"2.10.1.0", "2.10.1"}, {"3.0.12.7", "3.0.12"}, {"2.1.3.45", "2.1.3"},
        {"4.1.0", "4.1.0"},     {"07.1.2.0", "7.1.2"},  {"", ""},              {"x.1", ""},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(KVTVersioneBreve(QString::fromLatin1(c.versione)), QString::fromLatin1(c.breve)) << c.versione;
}
