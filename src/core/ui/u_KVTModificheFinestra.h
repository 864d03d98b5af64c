#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

/// How a working window closes, and what it keeps from being lost on the way. Esc closes the
/// window as its close button does (its closing handler runs and the window is freed), instead of
/// only hiding it. While the window's editor holds changes that were not saved, closing it (Esc,
/// the close button, a command that closes it) first asks "Le modifiche non sono state salvate…
/// Chiudere comunque?", with No as the default answer; No keeps the window open with what was
/// typed.
///
/// The changes are read from the editing controls the window names (or the controls inside the
/// panels it names): text fields, lists, check boxes, date and time fields, memos and grids. The
/// window calls Segna when a record is shown for editing or has been saved (what the controls
/// show then is the saved state) and Termina when nothing is being edited any more; a window that
/// knows its changes by itself gives a test instead, which counts between Segna and Termina.
class TKVTModificheFinestra : public QObject
{
    Q_OBJECT

  public:
    /// Watches `finestra`, whose editor is made of `editori` (controls or panels of controls).
    TKVTModificheFinestra(QWidget* finestra, const QList<QWidget*>& editori);
    /// Watches `finestra`, which tells by `modificata` whether it holds unsaved changes.
    TKVTModificheFinestra(QWidget* finestra, std::function<bool()> modificata);

    /// What the editor shows now is saved: changes count from here.
    void Segna();
    /// Nothing is being edited: closing asks nothing until the next Segna.
    void Termina();
    /// True while the editor shows something else than at the last Segna.
    bool Presenti() const;
    /// When there are unsaved changes, asks whether to close all the same; true when the window
    /// may close.
    bool ConfermaChiusura() const;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    /// Each editing control of the editor with what it shows.
    QList<QPair<QPointer<QWidget>, QString>> Fotografia() const;

    QPointer<QWidget> m_finestra;
    QList<QPointer<QWidget>> m_editori;
    std::function<bool()> m_modificata;
    QList<QPair<QPointer<QWidget>, QString>> m_segnata;
    bool m_attiva = false;
};
