#include "u_KVTAnteprimaHTML.h"

#include "u_KVTDatabase.h"
#include "u_KVTIni.h"
#include "u_KVTPaginaHTML.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QQuickWindow>
#include <QWebEngineScript>
#include <unistd.h>

namespace
{
bool g_sandboxTolta = false;
} // namespace

void KVTImpostaMotoreWeb()
{
    // The engine refuses to run its sandbox in a process of the system administrator and ends the
    // whole program when its first page opens: such a process runs the engine without it (the
    // program shows only its own local pages). The engine counts the variable as set whatever
    // its value.
    g_sandboxTolta = ::geteuid() == 0;
    if (g_sandboxTolta)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The pages are text and tables: the views draw them with the processor, and so does the engine
    // for its pages. Nothing of the program draws through OpenGL, so the platform loads no graphics
    // driver: the engine's start asks for a shared OpenGL context that nothing would use, and on a
    // machine without a graphics card the driver is its software emulation with its compiler, about
    // 53 MB of the program's process. The platform then refuses that context (one line on the
    // standard error at the start); the pages, the print preview and the print need none.
    // QT_QUICK_BACKEND, QT_XCB_GL_INTEGRATION (X server) and QT_QPA_OFFSCREEN_NO_GLX (offscreen), when
    // set, keep the last word; views that draw through the graphics library share its context with
    // the engine.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
            qputenv("QT_XCB_GL_INTEGRATION", "none");
        if (qEnvironmentVariableIsEmpty("QT_QPA_OFFSCREEN_NO_GLX"))
            qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    }
    else
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The pages' scripts are a few lines each: the script engine without its optimising
    // compilers, which keep large code and heap reserves.
    QByteArray opzioni = QByteArrayLiteral("--renderer-process-limit=1 --js-flags=--lite-mode");
    const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX").trimmed();
    if (!sandbox.isEmpty() && sandbox != "0")
        opzioni += QByteArrayLiteral(" --no-zygote");
    const QByteArray proprie = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").trimmed();
    if (!proprie.isEmpty())
        opzioni += ' ' + proprie;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", opzioni);
}

bool KVTSandboxToltaPerRoot()
{
    return g_sandboxTolta;
}

TKVTPaginaWeb::TKVTPaginaWeb(QObject* parent) : QWebEnginePage(parent)
{
    // A link to "#?…" stays inside the shown document: the browser does not ask before it,
    // it only reports the new address.
    connect(this, &QWebEnginePage::urlChanged, this, &TKVTPaginaWeb::IndirizzoCambiato);
}

QString TKVTPaginaWeb::Indirizzo() const
{
    return m_comando.isEmpty() ? url().toString(QUrl::FullyEncoded) : m_comando;
}

bool TKVTPaginaWeb::acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool framePrincipale)
{
    if (!framePrincipale)
        return PaginaGenerata(url) && !url.hasQuery();
    if (tipo == NavigationTypeTyped)
    {
        // A page the program itself loads.
        m_comando.clear();
        return true;
    }
    if (!PaginaGenerata(url) || !PaginaGenerata(this->url()))
        return false;
    if (url.hasQuery())
    {
        // A link with a query or a GET form: a command, and the page stays where it is.
        if (tipo == NavigationTypeLinkClicked || tipo == NavigationTypeFormSubmitted)
            SegnalaComando(url);
        return false;
    }
    m_comando.clear();
    return true;
}

void TKVTPaginaWeb::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) {}

void TKVTPaginaWeb::IndirizzoCambiato(const QUrl& url)
{
    if (url.fragment(QUrl::FullyEncoded).startsWith(u'?') && PaginaGenerata(url))
    {
        SegnalaComando(url);
        // Back to the page's own address, so that the same link clicked again is a new
        // command (the location changes again) and not a jump to where the page already is.
        m_ripristino = true;
        runJavaScript(QStringLiteral("history.replaceState(history.state, '', location.href.split('#')[0]);"),
                      QWebEngineScript::ApplicationWorld);
        return;
    }
    // The return to the page's address after a command keeps the command as the location;
    // any other move inside the page (an anchor) replaces it.
    if (m_ripristino && !url.hasFragment())
        m_ripristino = false;
    else
        m_comando.clear();
}

void TKVTPaginaWeb::SegnalaComando(const QUrl& url)
{
    m_comando = url.toString(QUrl::FullyEncoded);
    ConsegnaComando(m_comando, false);
}

void TKVTPaginaWeb::ConsegnaComando(const QString& indirizzo, bool atteso)
{
    QMetaObject::invokeMethod(
        this,
        [this, indirizzo, atteso]
        {
            // A command that comes while another command is under way (its progress window lets
            // the window messages run), in one of its units of work or between two of them (two
            // months of "Elabora"), waits for its end, and comes again through the event loop: it
            // never runs inside another command's unit and locks, nor shares its wait for other
            // workstations.
            const auto consegna = [pagina = QPointer<TKVTPaginaWeb>(this), indirizzo]
            {
                if (pagina)
                    pagina->ConsegnaComando(indirizzo, true);
            };
            if (TKVTTransazione::Attiva())
            {
                TKVTTransazione::AlTermine(consegna);
                return;
            }
            if (TKVTAttesaComando::Attiva())
            {
                TKVTAttesaComando::AlTermine(consegna);
                return;
            }
            emit Comando(indirizzo, atteso);
        },
        Qt::QueuedConnection);
}

TKVTBrowser::TKVTBrowser(QWidget* parent) : QWebEngineView(parent), m_pagina(new TKVTPaginaWeb(this))
{
    setPage(m_pagina);
    connect(m_pagina, &TKVTPaginaWeb::Comando, this, &TKVTBrowser::Comando);
}

TKVTPaginaLocale::TKVTPaginaLocale(QObject* parent) : QWebEnginePage(parent) {}

bool TKVTPaginaLocale::DocumentoDelProgramma(const QUrl& indirizzo)
{
    if (!indirizzo.isLocalFile())
        return false;
    const QString cartella = QFileInfo(CartellaApplicazione()).canonicalFilePath();
    const QString file = QFileInfo(indirizzo.toLocalFile()).canonicalFilePath();
    return !cartella.isEmpty() && !file.isEmpty() && file.startsWith(cartella + u'/');
}

bool TKVTPaginaLocale::acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool framePrincipale)
{
    if (DocumentoDelProgramma(url))
        return true;
    const QString schema = url.scheme().toLower();
    // A page the program writes itself (setHtml).
    if (tipo == NavigationTypeTyped && schema == QLatin1String("data"))
        return true;
    if (framePrincipale && tipo == NavigationTypeLinkClicked &&
        (schema == QLatin1String("http") || schema == QLatin1String("https") || schema == QLatin1String("mailto")))
        QDesktopServices::openUrl(url);
    return false;
}

void TKVTPaginaLocale::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&)
{
}

QString AnteprimaHTML(QWebEngineView* browser, const QString& corpo, const QString& nome)
{
    QCoreApplication::processEvents();
    const QString pagina = ComponiPaginaHTML(corpo);
    QCoreApplication::processEvents();
    const QString file = ScriviPaginaHTML(pagina, nome);
    QCoreApplication::processEvents();
    browser->load(QUrl::fromLocalFile(file));
    return file;
}

QString ParametriURL(QWebEngineView* browser)
{
    if (auto* pagina = qobject_cast<TKVTPaginaWeb*>(browser->page()))
        return ParametriURL(pagina->Indirizzo());
    return ParametriURL(browser->url().toString(QUrl::FullyEncoded));
}
