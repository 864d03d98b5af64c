#include "kvt_test_support.h"
#include "u_KVTAnteprimaHTML.h"
#include "u_KVTIni.h"
#include "u_KVTPaginaHTML.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace
{
// A page with the two kinds of in-page commands: a fragment link and a GET form whose action
// is "#", as the payslip page writes them.
const QString kCorpo = QStringLiteral("<h1 id='t'>Cedolino</h1>"
                                      "<a id='lnk' href='#?action=elimina&amp;mese=3'>elimina</a>"
                                      "<a id='altro' href='wb_altro.html?action=elimina'>altro</a>"
                                      "<a id='ancora' href='#sezione'>sezione</a>"
                                      "<form id='frm' method='get' action='#'>"
                                      "<input type='hidden' name='action' value='set_totali_forzati'>"
                                      "<input type='text' name='NQ_FER' value='1,5'>"
                                      "<input type='text' name='nota' value='a b+c'>"
                                      "<input id='invia' type='submit' value='Salva'></form>");

class AnteprimaHTMLTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("Temp"));
        ImpostaPercorsoEseguibile(m_dir.path() + QStringLiteral("/gruv"));
        m_browser = std::make_unique<TKVTBrowser>();
        m_browser->resize(800, 600);
        m_browser->show();
    }
    void TearDown() override
    {
        m_browser.reset();
        ImpostaPercorsoEseguibile(QString());
    }

    /// Runs window messages until the condition holds or the time is up.
    static bool Attendi(const std::function<bool()>& condizione, int millisecondi = 10000)
    {
        const QDeadlineTimer scadenza(millisecondi);
        while (!condizione() && !scadenza.hasExpired())
            KVTAttendi(20);
        return condizione();
    }

    /// Loads a page (AnteprimaHTML when `url` is empty) and waits until it has loaded.
    void Carica(const QString& corpo, const QUrl& url = QUrl())
    {
        std::optional<bool> esito;
        const auto c = QObject::connect(m_browser.get(), &QWebEngineView::loadFinished, [&](bool ok) { esito = ok; });
        if (url.isEmpty())
            AnteprimaHTML(m_browser.get(), corpo, QStringLiteral("wb_riassunto_contratto"));
        else
            m_browser->load(url);
        const bool finita = Attendi([&] { return esito.has_value(); }, 20000);
        QObject::disconnect(c);
        ASSERT_TRUE(finita);
        ASSERT_TRUE(*esito);
    }

    void Clic(const QString& id)
    {
        m_browser->page()->runJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(id));
    }

    /// Records the commands the browser hands to its window.
    void Registra()
    {
        QObject::connect(m_browser.get(), &TKVTBrowser::Comando, [this](const QString& a) { m_comandi.append(a); });
    }
    /// Waits for `n` commands in all, or the timeout.
    bool AttendiComandi(int n, int millisecondi = 10000)
    {
        return Attendi([&] { return m_comandi.size() >= n; }, millisecondi);
    }

    QStringList m_comandi;

    QTemporaryDir m_dir;
    std::unique_ptr<TKVTBrowser> m_browser;
};
} // namespace

TEST_F(AnteprimaHTMLTest, LinkAndFormOfAGeneratedPageReachTheWindow)
{
    Carica(kCorpo);
    EXPECT_TRUE(PaginaGenerata(m_browser->url()));
    EXPECT_EQ(ParametriURL(m_browser.get()), QString()); // a page load has no parameters
    Registra();

    Clic(QStringLiteral("lnk"));
    ASSERT_TRUE(AttendiComandi(1));
    EXPECT_TRUE(m_comandi.at(0).endsWith(QStringLiteral("#?action=elimina&mese=3")));
    EXPECT_EQ(ParametriURL(m_browser.get()), QStringLiteral("action=elimina\r\nmese=3\r\n"));

    Clic(QStringLiteral("invia"));
    ASSERT_TRUE(AttendiComandi(2));
    // The form's values as the browser sends them: "," as "%2C", blanks as "+", "+" as "%2B";
    // the trailing "#" of the form's action stays on the last value.
    EXPECT_EQ(ParametriURL(m_browser.get()),
              QStringLiteral("action=set_totali_forzati\r\nNQ_FER=1%2C5\r\nnota=a+b%2Bc#\r\n"));
    EXPECT_TRUE(PaginaGenerata(m_browser->url())); // the page stayed

    // A link that leaves the generated pages is neither followed nor a command.
    Clic(QStringLiteral("altro"));
    EXPECT_FALSE(AttendiComandi(3, 1500));
    EXPECT_TRUE(PaginaGenerata(m_browser->url()));

    // A plain anchor moves inside the page: the location has no parameters any more.
    Clic(QStringLiteral("ancora"));
    EXPECT_TRUE(Attendi([&] { return m_browser->url().fragment() == QStringLiteral("sezione"); }));
    EXPECT_EQ(ParametriURL(m_browser.get()), QString());
    EXPECT_EQ(m_comandi.size(), 2);
}

TEST_F(AnteprimaHTMLTest, TheSameLinkClickedAgainIsAnotherCommand)
{
    Carica(kCorpo);
    Registra();
    Clic(QStringLiteral("lnk"));
    ASSERT_TRUE(AttendiComandi(1));
    Clic(QStringLiteral("lnk"));
    EXPECT_TRUE(AttendiComandi(2));
}

TEST_F(AnteprimaHTMLTest, APageTheProgramDidNotWriteGivesNoCommands)
{
    QFile estranea(m_dir.path() + QStringLiteral("/estranea.html"));
    ASSERT_TRUE(estranea.open(QIODevice::WriteOnly));
    estranea.write(("<html><body>" + kCorpo + "</body></html>").toUtf8());
    estranea.close();
    Carica(QString(), QUrl::fromLocalFile(estranea.fileName()));
    Registra();
    Clic(QStringLiteral("lnk"));
    Clic(QStringLiteral("invia"));
    EXPECT_FALSE(AttendiComandi(1, 2000));
}

TEST_F(AnteprimaHTMLTest, EscapedDataShowsAsWrittenAndTheTemplateWrapsIt)
{
    QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
    QFile modello(m_dir.path() + QStringLiteral("/Data/ModelloHTML.html"));
    ASSERT_TRUE(modello.open(QIODevice::WriteOnly));
    modello.write("<html><head><meta charset=\"utf-8\"><title>Modello</title></head><body>#BODY#</body></html>");
    modello.close();

    const QString nome = QStringLiteral("D'Angelo & <b>figli</b> – €");
    Carica(QStringLiteral("<p id='n'>") + EscapeHTML(nome) + QStringLiteral("</p>"));
    QString testo;
    bool letto = false;
    m_browser->page()->runJavaScript(
        QStringLiteral("document.getElementById('n').textContent + '|' + document.title + '|' + "
                       "document.getElementsByTagName('b').length"),
        [&](const QVariant& v)
        {
            testo = v.toString();
            letto = true;
        });
    Attendi([&] { return letto; });
    EXPECT_EQ(testo, nome + QStringLiteral("|Modello|0"));
}

TEST_F(AnteprimaHTMLTest, AnUnwritablePageRaisesAnErrorAndTheViewKeepsItsPage)
{
    Carica(QStringLiteral("<p>prima</p>"));
    const QUrl prima = m_browser->url();
    ASSERT_TRUE(QDir(m_dir.path() + QStringLiteral("/Temp")).removeRecursively());
    EXPECT_THROW(AnteprimaHTML(m_browser.get(), QStringLiteral("<p>dopo</p>"), QStringLiteral("x")),
                 std::runtime_error);
    KVTAttendi(300);
    EXPECT_EQ(m_browser->url(), prima);
}
