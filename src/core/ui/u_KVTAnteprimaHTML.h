#pragma once

#include <QString>
#include <QWebEnginePage>
#include <QWebEngineView>

// The browser views that show the program's generated pages, and the in-page commands of
// those pages. A command is a link to the page's own address with a query ("#?action=…",
// "page.html?action=…") or a GET form whose action is "#": the page hands its address to
// the window through the signal Comando, and the window reads the parameters with
// ParametriURL. Only the page files the program wrote under "Temp" can give commands, and a
// view never leaves them for a page the program did not load itself.

/// The web engine's options of the program, set before the application object is made (the
/// engine reads them when it starts): the program's pages (the home page, the payslip page, the
/// previews) are all its own local files, so one page process draws them all instead of one per
/// view, and their few lines of script run without the script engine's optimising compilers;
/// with the engine's sandbox off (QTWEBENGINE_DISABLE_SANDBOX) the page process is started
/// directly, without the two processes that prepare sandboxed ones. The options are added to those
/// of QTWEBENGINE_CHROMIUM_FLAGS, which keep the last word. About 140 MB less in all with the
/// payslip window open (see the README). The views draw with the processor (Qt Quick's software
/// backend, unless QT_QUICK_BACKEND says otherwise), and the platform loads no graphics driver
/// into the program's process (about 53 MB less, see the README); views drawn through OpenGL
/// (QT_QUICK_BACKEND) get the context shared with the engine. A
/// process of the system administrator (root), in which the engine would refuse its sandbox and
/// end the program at the first page, gets the sandbox off (QTWEBENGINE_DISABLE_SANDBOX=1).
void KVTImpostaMotoreWeb();

/// True when KVTImpostaMotoreWeb turned the engine's sandbox off for a process of the system
/// administrator: the start writes it in the system log.
bool KVTSandboxToltaPerRoot();

/// The page of a browser view that shows generated pages and catches their commands.
/// Script errors of the page are kept silent.
class TKVTPaginaWeb : public QWebEnginePage
{
    Q_OBJECT

  public:
    explicit TKVTPaginaWeb(QObject* parent = nullptr);

    /// The current location: the address of the last command when one arrived after the page
    /// was loaded, otherwise the address of the page (encoded, as the browser sends it).
    QString Indirizzo() const;

  signals:
    /// A command of the page: its address, query included. Delivered from the event loop,
    /// after the browser has finished handling the click, and never while a unit of work is open
    /// or a command of the user is under way on the program's thread (TKVTAttesaComando, also
    /// between two of its units): a command that comes then is delivered once the unit and the
    /// command have ended, `atteso` true (what the window shows may have changed meanwhile).
    void Comando(const QString& indirizzo, bool atteso);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool framePrincipale) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel livello, const QString& messaggio, int riga,
                                  const QString& origine) override;

  private:
    void SegnalaComando(const QUrl& url);
    /// Delivers the command from the event loop, outside any unit of work and command.
    void ConsegnaComando(const QString& indirizzo, bool atteso);
    void IndirizzoCambiato(const QUrl& url);

    QString m_comando;
    bool m_ripristino = false;
};

/// A browser view with a TKVTPaginaWeb; its signal Comando repeats the page's.
class TKVTBrowser : public QWebEngineView
{
    Q_OBJECT

  public:
    explicit TKVTBrowser(QWidget* parent = nullptr);

    TKVTPaginaWeb* Pagina() const { return m_pagina; }

  signals:
    void Comando(const QString& indirizzo, bool atteso);

  private:
    TKVTPaginaWeb* m_pagina;
};

/// The page of a browser view that shows the program's own documents (the home page and the
/// pages it links): it follows links between files of the program folder and never loads
/// anything else inside the program (besides the pages the program sets itself). A link to a web
/// site or an e-mail address is handed to the desktop, which opens it in the system's browser or
/// mail program; any other address is refused.
class TKVTPaginaLocale : public QWebEnginePage
{
    Q_OBJECT

  public:
    explicit TKVTPaginaLocale(QObject* parent = nullptr);

    /// True when the address is a local file inside the program folder.
    static bool DocumentoDelProgramma(const QUrl& indirizzo);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool framePrincipale) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel livello, const QString& messaggio, int riga,
                                  const QString& origine) override;
};

/// Wraps the body in the page template, writes it as "Temp/wb_file_<nome>_<n>.html" under the
/// program folder and points the view at it. Window messages run before each step, so other
/// events of the window may be handled before it returns. The loading goes on after the call
/// returns. Returns the path of the page file. Throws std::runtime_error when the page file
/// cannot be written; the view then keeps its page.
QString AnteprimaHTML(QWebEngineView* browser, const QString& corpo, const QString& nome);

/// The parameters of the view's current location (TKVTPaginaWeb::Indirizzo for a view of
/// generated pages), as ParametriURL of u_KVTPaginaHTML reads them.
QString ParametriURL(QWebEngineView* browser);
