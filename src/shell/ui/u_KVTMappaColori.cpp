#include "u_KVTMappaColori.h"

#include <QApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace
{
/// A reply of the X server, which the caller frees with free().
template <typename T> using Risposta = std::unique_ptr<T, decltype(&std::free)>;

/// Gives the native window the colormap of its screen when it draws with the screen's visual.
void UsaMappaDelloSchermo(xcb_connection_t* connessione, xcb_window_t finestra)
{
    const Risposta<xcb_get_window_attributes_reply_t> attributi(
        xcb_get_window_attributes_reply(connessione, xcb_get_window_attributes(connessione, finestra), nullptr),
        &std::free);
    const Risposta<xcb_get_geometry_reply_t> geometria(
        xcb_get_geometry_reply(connessione, xcb_get_geometry(connessione, finestra), nullptr), &std::free);
    if (!attributi || !geometria)
        return;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connessione)); it.rem; xcb_screen_next(&it))
    {
        const xcb_screen_t* schermo = it.data;
        if (schermo->root != geometria->root)
            continue;
        if (attributi->visual == schermo->root_visual && attributi->colormap != schermo->default_colormap)
        {
            const uint32_t mappa = schermo->default_colormap;
            xcb_change_window_attributes(connessione, finestra, XCB_CW_COLORMAP, &mappa);
            xcb_flush(connessione);
        }
        return;
    }
}
} // namespace

bool TKVTMappaColori::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() != QEvent::PlatformSurface || !oggetto->isWindowType() ||
        static_cast<QPlatformSurfaceEvent*>(evento)->surfaceEventType() != QPlatformSurfaceEvent::SurfaceCreated)
        return false;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    if (const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection())
        UsaMappaDelloSchermo(x11->connection(), static_cast<xcb_window_t>(static_cast<QWindow*>(oggetto)->winId()));
    return false;
}

void KVTInstallaMappaColori(QApplication& applicazione)
{
    static const char* const installato = "kvt_mappa_colori";
    if (applicazione.property(installato).toBool())
        return;
    applicazione.setProperty(installato, true);
    applicazione.installEventFilter(new TKVTMappaColori(&applicazione));
}
