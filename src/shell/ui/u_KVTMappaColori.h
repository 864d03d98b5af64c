#pragma once

#include <QObject>

class QApplication;

/// On an X server, every window of the program that draws with the screen's own visual uses the
/// screen's own colormap too. Qt gives each window a colormap of its own; a screen grabber that
/// reads the screen window by window, grouping the windows by visual and colormap (xwd), then reads
/// a box, a list or a preview that lies wholly over another window of the program from the window
/// beneath it, and shows its inside black although the screen shows it drawn. With the screen's
/// colormap every reader of the screen reads what the screen shows. On a true-colour visual, the
/// only kind a display of today offers, a colormap changes no colour. Windows with a visual of
/// their own (an OpenGL window's) keep their colormap, which must match their visual.
class TKVTMappaColori : public QObject
{
  public:
    using QObject::QObject;

    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};

/// Installs the screen's colormap on every window of the application as it is made (once, however
/// often it is called); nothing on a platform other than an X server. The program's start-up calls it.
void KVTInstallaMappaColori(QApplication& applicazione);
