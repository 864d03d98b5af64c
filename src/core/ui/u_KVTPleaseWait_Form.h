#pragma once

#include "u_KVTInterazione.h"

#include <QWidget>

class QAction;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

/// The progress window of a long operation: the cause, the operation in progress, a bar of
/// steps, a list of lines and the "Annulla" button that the operation polls at each step.
/// Modal to the whole program; while it advances it lets pending window messages run, so it
/// repaints and the button can be pressed.
///
/// Nothing the user does runs inside a unit of work of the operation: the window is shown (and
/// blocks the program's other windows) before it lets any message run, and until it is shown, or
/// once "Annulla" has hidden it, only messages that are not the user's input run (a click or a
/// key waiting since the program was busy is delivered once the operation has given control
/// back). While a unit of work is open, the user's input to any window but the program's modal
/// one (this window, while shown) is discarded, whoever lets it through.
class Tform_please_wait : public QWidget, public IKVTProgresso
{
    Q_OBJECT

public:
    explicit Tform_please_wait(QWidget* parent = nullptr);

    void Avvia(const QString& causa, int passi) override;
    bool Avanza(const QString& testo) override;
    void Registra(const QString& riga) override;
    void Termina(const QString& esito) override;
    void SenzaAnnulla() override;

    QLabel* label_title = nullptr;
    QLabel* label_wait_cause = nullptr;
    QLabel* label_wait_current_operation = nullptr;
    QProgressBar* pb_avanzamento = nullptr;
    QListWidget* lb_log = nullptr;
    QPushButton* Button1 = nullptr;
    QAction* aAnnulla = nullptr;

public Q_SLOTS:
    void aAnnullaExecute();

private:
    /// Lets the pending window messages run: the user's input only while the window is shown.
    void ElaboraEventi();

    bool m_avanti = true;
};
