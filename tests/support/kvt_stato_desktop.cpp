#include "kvt_stato_desktop.h"

#include "kvt_test_support.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace
{
bool SuServerX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

xcb_connection_t* Connessione()
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

/// A reply of the X server, freed with it.
template <class T> using Risposta = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atomo(xcb_connection_t* connessione, const char* nome)
{
    const Risposta<xcb_intern_atom_reply_t> risposta(
        xcb_intern_atom_reply(connessione, xcb_intern_atom(connessione, 0, uint16_t(qstrlen(nome)), nome), nullptr),
        &std::free);
    return risposta ? risposta->atom : xcb_atom_t(XCB_ATOM_NONE);
}

/// The first 32-bit value of a window's property; false when the window has none.
bool Proprieta(QWidget* finestra, xcb_atom_t proprieta, quint32& valore)
{
    xcb_connection_t* connessione = Connessione();
    if (!connessione || proprieta == XCB_ATOM_NONE)
        return false;
    const auto id = static_cast<xcb_window_t>(finestra->winId());
    const Risposta<xcb_get_property_reply_t> risposta(
        xcb_get_property_reply(connessione, xcb_get_property(connessione, 0, id, proprieta, XCB_ATOM_ANY, 0, 1),
                               nullptr),
        &std::free);
    if (!risposta || risposta->type == XCB_ATOM_NONE || risposta->format != 32 ||
        xcb_get_property_value_length(risposta.get()) < 4)
        return false;
    valore = *static_cast<const quint32*>(xcb_get_property_value(risposta.get()));
    return true;
}

/// Counts the events the X server sends the program about its windows: a wait asks its condition
/// again when the count has moved.
class TKVTEventiFinestre : public QAbstractNativeEventFilter
{
  public:
    bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr*) override
    {
        if (tipo != "xcb_generic_event_t")
            return false;
        switch (static_cast<const xcb_generic_event_t*>(messaggio)->response_type & 0x7f)
        {
        case XCB_PROPERTY_NOTIFY:
        case XCB_MAP_NOTIFY:
        case XCB_UNMAP_NOTIFY:
        case XCB_REPARENT_NOTIFY:
        case XCB_CONFIGURE_NOTIFY:
        case XCB_EXPOSE:
        case XCB_CLIENT_MESSAGE:
            ++Eventi;
            break;
        default:
            break;
        }
        return false;
    }

    quint64 Eventi = 0;
};

TKVTEventiFinestre& EventiFinestre()
{
    static TKVTEventiFinestre* filtro = []
    {
        auto* f = new TKVTEventiFinestre;
        qApp->installNativeEventFilter(f);
        return f;
    }();
    return *filtro;
}
} // namespace

QString KVTStatoDesktop(QWidget* finestra)
{
    if (!SuServerX())
        return finestra->isMinimized() ? QStringLiteral("Iconic") : QStringLiteral("Normal");
    quint32 stato = 0;
    if (!Proprieta(finestra, Atomo(Connessione(), "WM_STATE"), stato))
        return QString();
    // ICCCM: WithdrawnState 0, NormalState 1, IconicState 3.
    return stato == 3 ? QStringLiteral("Iconic") : stato == 1 ? QStringLiteral("Normal") : QString();
}

bool KVTTransitoriaDesktop(QWidget* finestra)
{
    if (!SuServerX())
        return finestra->windowHandle() && finestra->windowHandle()->transientParent() != nullptr;
    quint32 altra = 0;
    return Proprieta(finestra, XCB_ATOM_WM_TRANSIENT_FOR, altra) && altra != XCB_WINDOW_NONE;
}

void KVTRiduciAIcona(QWidget* finestra)
{
    if (!SuServerX())
    {
        finestra->showMinimized();
        return;
    }
    xcb_connection_t* connessione = Connessione();
    const xcb_screen_t* schermo = xcb_setup_roots_iterator(xcb_get_setup(connessione)).data;
    xcb_client_message_event_t messaggio{};
    messaggio.response_type = XCB_CLIENT_MESSAGE;
    messaggio.format = 32;
    messaggio.window = static_cast<xcb_window_t>(finestra->winId());
    messaggio.type = Atomo(connessione, "WM_CHANGE_STATE");
    messaggio.data.data32[0] = 3; // IconicState
    xcb_send_event(connessione, 0, schermo->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&messaggio));
    xcb_flush(connessione);
}

bool KVTAttendiDesktop(const std::function<bool()>& condizione, int millisecondi)
{
    if (!SuServerX())
        return KVTAttendiFinche(condizione, millisecondi);
    const TKVTEventiFinestre& eventi = EventiFinestre();
    KVTLimiteAttesa limite(millisecondi);
    QElapsedTimer domanda;
    domanda.start();
    quint64 visti = eventi.Eventi;
    if (condizione())
        return true;
    for (;;)
    {
        KVTAttendi(10);
        if (eventi.Eventi != visti || domanda.hasExpired(250))
        {
            visti = eventi.Eventi;
            domanda.restart();
            if (condizione())
                return true;
        }
        if (limite.Scaduto())
            return condizione();
    }
}

bool KVTAllineaGestore()
{
    if (!SuServerX())
        return true;
    xcb_connection_t* connessione = Connessione();
    const xcb_screen_t* schermo = xcb_setup_roots_iterator(xcb_get_setup(connessione)).data;
    const xcb_atom_t richiesta = Atomo(connessione, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t estensioni = Atomo(connessione, "_NET_FRAME_EXTENTS");
    const xcb_window_t sonda = xcb_generate_id(connessione);
    xcb_create_window(connessione, XCB_COPY_FROM_PARENT, sonda, schermo->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, schermo->root_visual, 0, nullptr);
    xcb_client_message_event_t messaggio{};
    messaggio.response_type = XCB_CLIENT_MESSAGE;
    messaggio.format = 32;
    messaggio.window = sonda;
    messaggio.type = richiesta;
    xcb_send_event(connessione, 0, schermo->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&messaggio));
    xcb_flush(connessione);
    const bool risposto = KVTAttendiFinche(
        [&]
        {
            const Risposta<xcb_get_property_reply_t> r(
                xcb_get_property_reply(
                    connessione, xcb_get_property(connessione, 0, sonda, estensioni, XCB_ATOM_ANY, 0, 4), nullptr),
                &std::free);
            return r && r->type != XCB_ATOM_NONE;
        });
    xcb_destroy_window(connessione, sonda);
    xcb_flush(connessione);
    return risposto;
}

void KVTAnnunciaPosto(QWidget* finestra, const QPoint& posto)
{
    if (!SuServerX())
        return;
    xcb_connection_t* connessione = Connessione();
    const auto id = static_cast<xcb_window_t>(finestra->winId());
    xcb_configure_notify_event_t notifica{};
    notifica.response_type = XCB_CONFIGURE_NOTIFY;
    notifica.event = id;
    notifica.window = id;
    notifica.x = int16_t(posto.x());
    notifica.y = int16_t(posto.y());
    notifica.width = uint16_t(finestra->width());
    notifica.height = uint16_t(finestra->height());
    xcb_send_event(connessione, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notifica));
    xcb_flush(connessione);
}
