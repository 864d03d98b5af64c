#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

// What the window manager does with the program's windows, as the X server holds it, for the tests
// run on an X server with a window manager (kvt_gestore_finestre.sh): read on the program's own
// connection to the server, and waited for at the server's own events. On any other platform (the
// offscreen one has no window manager) the windows' own record stands in for it.

/// The state the window manager gives a top-level window (its property WM_STATE): "Iconic",
/// "Normal", or empty while it has none (a window the manager has not taken in hand, or has let
/// go); on any other platform "Iconic" for a minimised window, "Normal" otherwise.
QString KVTStatoDesktop(QWidget* finestra);

/// Whether the native window of a top-level window says it is transient for another (its property
/// WM_TRANSIENT_FOR), which the window manager then minimises and restores with the other; on any
/// other platform whether its native window has a transient parent.
bool KVTTransitoriaDesktop(QWidget* finestra);

/// Minimises a window as a user does with the window manager (the button of the window's title bar,
/// a task bar): on an X server the window manager is asked to (its message WM_CHANGE_STATE, ICCCM
/// 4.1.4), as a task bar asks it, and the program learns of it from the window manager; elsewhere
/// the window's own showMinimized. (On an X server Qt's showMinimized of a maximised window also
/// asks the window manager to take it out of the maximised state and back, which a user's click
/// never does: meanwhile the program may take the window for one at its normal size.)
void KVTRiduciAIcona(QWidget* finestra);

/// Runs pending window messages until the condition on the program's windows holds or the bound is
/// reached: true as soon as it is seen holding. On an X server the condition is asked again at each
/// event the server sends the program about one of its windows (a property the window manager
/// sets, such as WM_STATE or _NET_WM_STATE, a window mapped, unmapped, taken into its frame, moved,
/// resized or exposed), and at least four times a second; elsewhere every 20 ms. The bound is
/// `millisecondi` on a quiet machine, stretched by the machine's load (KVTLimiteAttesa): a busy
/// window manager answers late, and nothing is missed in between.
bool KVTAttendiDesktop(const std::function<bool()>& condizione, int millisecondi = 20000);

/// Returns once the window manager has handled every request the program sent it before (a window
/// moved, resized, minimised): the program asks it the frame it would draw round a window of its
/// own, never shown, and waits for the answer, which the manager gives after the requests that came
/// before (a bounded wait, stretched by the machine's load). True once answered; on any other
/// platform at once.
bool KVTAllineaGestore();

/// Tells Qt that the inside of a shown top-level window stands at `posto`, as a window manager
/// tells a window where it has put it (a configure notification it sends, ICCCM 4.1.5); the window
/// itself is not moved. Only on an X server.
void KVTAnnunciaPosto(QWidget* finestra, const QPoint& posto);
