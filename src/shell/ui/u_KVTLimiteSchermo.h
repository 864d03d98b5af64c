#pragma once

#include <QObject>

class QApplication;
class QWidget;

/// Every window and dialog of the program stays inside the screen it is shown on, whatever its
/// own size, the size it was left at on a larger screen or the length of its texts: a clerk on a
/// small laptop screen reaches every field and every button.
///
/// When a window or dialog is shown (and whenever it grows beyond its screen while shown):
/// - a text too long for the screen wraps: the labels that would make the window wider than the
///   screen break into lines, and a message too long for the screen's height scrolls inside its box;
/// - a window whose content needs more room than the screen gives gets its content in a scroll
///   area, so that its buttons stay in sight;
/// - the window, frame included, is at most the free area of its screen (without the desktop's
///   panels), and a window put in a place of its own (the place it was left at) is moved inside it;
///   so is a window the desktop places beyond the screen as it opens, where the window stands once
///   the desktop has put it on screen (on an X server as the server holds it).
/// A window that fits keeps its size and its look.
class TKVTLimiteSchermo : public QObject
{
  public:
    using QObject::QObject;

    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};

/// Installs the rule of the screen on every window of the application (once, however often it is
/// called). The program's start-up calls it.
void KVTInstallaLimiteSchermo(QApplication& applicazione);

/// Applies the rule of the screen to a window at once, as its showing does. Other widgets, popups
/// and maximised or full-screen windows are left as they are.
void KVTAdattaAlloSchermo(QWidget* finestra);
