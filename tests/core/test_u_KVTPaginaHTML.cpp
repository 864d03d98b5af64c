/*
 * Tests the helpers that build and place the program's HTML pages: reading the query parameters
 * out of a page address, escaping text, wrapping a body in the template Data/ModelloHTML.html,
 * naming and writing page files under Temp, and recognizing a generated page. The PaginaHTML
 * fixture points the executable path into a fresh temporary folder holding Temp and Data, so each
 * test sees only its own files, and clears the path afterwards.
 */
#include "kvt_test_support.h"
#include "u_KVTIni.h"
#include "u_KVTPaginaHTML.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
/// A program folder of its own with a "Temp" folder and, when given, a page template.
class PaginaHTML : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("Temp"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
        // With the executable placed inside the temporary folder, the tests expect the template to
        // be read from Cartella() + "Data" and pages to be written under Cartella() + "Temp".
        ImpostaPercorsoEseguibile(m_dir.path() + QStringLiteral("/gruv"));
    }
    void TearDown() override { ImpostaPercorsoEseguibile(QString()); }

    QString Cartella() const { return m_dir.path() + u'/'; }
    void ScriviModello(const QString& testo)
    {
        QFile f(Cartella() + QStringLiteral("Data/ModelloHTML.html"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo.toUtf8());
    }

    QTemporaryDir m_dir;
};
} // namespace

// Parameters start after the first question mark, even one that follows '#'; each '&' ends a line
// with CRLF, so "&&" gives an empty line; a second '?' ends the parameters, so
// "val=1?secondo=2&c=3" yields only val=1; percent codes, '+' and a trailing '#' are kept as
// written.
TEST(ParametriURL, ReadsTheTextAfterTheFirstQuestionMarkWithoutDecoding)
{
    const struct
    {
        const char* indirizzo;
        const char* atteso;
    } casi[] = {
        {"file:///opt/gruv/Temp/wb_file_x_3.html", ""},
        {"file:///opt/gruv/Temp/wb_file_x_3.html#?a=1", "a=1\r\n"},
        {"file:///p.html#?action=elimina&mese=3", "action=elimina\r\nmese=3\r\n"},
        {"file:///p.html?action=set_totali_forzati&NQ_FER=1%2C5&nota=a+b#",
         "action=set_totali_forzati\r\nNQ_FER=1%2C5\r\nnota=a+b#\r\n"},
        {"file:///p.html#?action=x&val=1?secondo=2&c=3", "action=x\r\nval=1\r\n"},
        {"file:///p.html#?a=1&&b=2", "a=1\r\n\r\nb=2\r\n"},
        {"file:///p.html#?", ""},
    };
    for (const auto& c : casi)
    {
        SCOPED_TRACE(c.indirizzo);
        EXPECT_EQ(ParametriURL(QString::fromLatin1(c.indirizzo)), QString::fromLatin1(c.atteso));
    }
}

TEST(EscapeHTML, DataCannotAddMarkup)
{
    // Each of the five markup characters becomes an entity, while other characters, the euro sign
    // among them, pass through unchanged.
    EXPECT_EQ(EscapeHTML(QStringLiteral("D'Angelo & <b>\"figli\"</b> €")),
              QStringLiteral("D&#39;Angelo &amp; &lt;b&gt;&quot;figli&quot;&lt;/b&gt; €"));
}

TEST_F(PaginaHTML, TemplateWrapsTheBodyAtEveryMarker)
{
    // Without a template the body comes back as is; with one, every exact #BODY# is replaced in a
    // single pass, so the lowercase #body# stays and a #BODY# inside the inserted body is not
    // expanded again.
    EXPECT_EQ(ComponiPaginaHTML(QStringLiteral("<p>corpo</p>")), QStringLiteral("<p>corpo</p>")); // no template
    ScriviModello(QStringLiteral("<html>#BODY#<hr>#BODY#<i>#body#</i></html>"));
    EXPECT_EQ(ComponiPaginaHTML(QStringLiteral("è#BODY#")),
              QStringLiteral("<html>è#BODY#<hr>è#BODY#<i>#body#</i></html>"));
}

TEST_F(PaginaHTML, PageFilesRotateOverSixtyNamesUnderTemp)
{
    // The number in the file name may be negative; the test only requires it to lie strictly
    // between -60 and 60.
    const QRegularExpression nome(QStringLiteral("^wb_file_wb_riassunto_contratto_(-?\\d+)\\.html$"));
    const QString file = FilePaginaHTML(QStringLiteral("wb_riassunto_contratto"));
    EXPECT_EQ(QFileInfo(file).absolutePath() + u'/', Cartella() + QStringLiteral("Temp/"));
    const QRegularExpressionMatch m = nome.match(QFileInfo(file).fileName());
    ASSERT_TRUE(m.hasMatch()) << file.toStdString();
    EXPECT_GT(m.captured(1).toInt(), -60);
    EXPECT_LT(m.captured(1).toInt(), 60);
}

TEST_F(PaginaHTML, WritingReplacesThePageAndFailsWithoutTemp)
{
    ScriviModello(QStringLiteral("<html><body>#BODY#</body></html>"));
    // Two successive pages of one name never share a file, even within one clock remainder (the
    // window would take the older page's links for the newer's); once the sixty names come
    // round again, a page replaces the older file of its name.
    const QString primo = ScriviPaginaHTML(ComponiPaginaHTML(QStringLiteral("uno")), QStringLiteral("n"));
    // Two hundred pairs written back to back check that two consecutive pages of one name always
    // land in different files.
    for (int i = 0; i < 200; ++i)
    {
        const QString prima = ScriviPaginaHTML(ComponiPaginaHTML(QStringLiteral("x")), QStringLiteral("m"));
        ASSERT_NE(ScriviPaginaHTML(ComponiPaginaHTML(QStringLiteral("y")), QStringLiteral("m")), prima);
    }
    QString secondo;
    // Keeps writing page "n" until its name comes back round to the first file, giving up after
    // five seconds; the file must then hold only the latest page, wrapped in the template.
    QElapsedTimer attesa;
    attesa.start();
    do
        secondo = ScriviPaginaHTML(ComponiPaginaHTML(QStringLiteral("due")), QStringLiteral("n"));
    while (secondo != primo && attesa.elapsed() < 5000);
    ASSERT_EQ(secondo, primo);
    QFile f(secondo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<html><body>due</body></html>"));
    EXPECT_TRUE(PaginaGenerata(QUrl::fromLocalFile(secondo)));

    // With Temp gone, writing a page throws std::runtime_error.
    ASSERT_TRUE(QDir(Cartella() + QStringLiteral("Temp")).removeRecursively());
    EXPECT_THROW(ScriviPaginaHTML(QStringLiteral("x"), QStringLiteral("n")), std::runtime_error);
}

// The pages hold names and pay: the folder "Temp" as installed (open to everyone) and every page,
// a new one or one replacing an older file open to everyone, are the owner's only.
TEST_F(PaginaHTML, PagesAndTheirFolderAreReadableByTheOwnerOnly)
{
    const QString temp = Cartella() + QStringLiteral("Temp");
    // Temp is first opened to group and others for reading and listing, as installed, so that
    // writing a page is shown to narrow the folder to its owner.
    ASSERT_TRUE(QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther));
    ASSERT_FALSE(KVTSoloProprietario(temp));
    const QString pagina = ScriviPaginaHTML(QStringLiteral("<p>ROSSI MARIO 1.234,56</p>"), QStringLiteral("cedolino"));
    EXPECT_TRUE(KVTSoloProprietario(temp));
    EXPECT_TRUE(KVTSoloProprietario(pagina));

    // The page is widened to group and others, then rewritten under the same name until the name
    // comes round to that very file; the replacing write must narrow it to the owner again.
    ASSERT_TRUE(QFile::setPermissions(pagina, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QString stesso;
    do
        stesso = ScriviPaginaHTML(QStringLiteral("<p>di nuovo</p>"), QStringLiteral("cedolino"));
    while (stesso != pagina);
    EXPECT_TRUE(KVTSoloProprietario(pagina));
}

TEST_F(PaginaHTML, OnlyThePageFilesUnderTempAreGeneratedPages)
{
    const QString temp = Cartella() + QStringLiteral("Temp/");
    const struct
    {
        QUrl indirizzo;
        bool generata;
    } casi[] = {
        {QUrl::fromLocalFile(temp + QStringLiteral("wb_file_a_1.html")), true},
        {QUrl(QUrl::fromLocalFile(temp + QStringLiteral("wb_file_a_1.html")).toString() + QStringLiteral("?action=x#")),
         true},
        {QUrl::fromLocalFile(temp + QStringLiteral("altro.html")), false},
        {QUrl::fromLocalFile(Cartella() + QStringLiteral("wb_file_a_1.html")), false},
        {QUrl::fromLocalFile(temp + QStringLiteral("../Data/wb_file_a_1.html")), false},
        {QUrl(QStringLiteral("https://example.org/Temp/wb_file_a_1.html")), false},
    };
    // Only a wb_file_ page directly inside this program's Temp counts, with or without a query and
    // fragment; another name in Temp, the same name in the program folder, a path leaving Temp
    // through "..", and a web address do not.
    for (const auto& c : casi)
    {
        SCOPED_TRACE(c.indirizzo.toString().toStdString());
        EXPECT_EQ(PaginaGenerata(c.indirizzo), c.generata);
    }
}
