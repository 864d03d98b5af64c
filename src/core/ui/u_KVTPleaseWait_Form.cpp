#include "u_KVTPleaseWait_Form.h"

#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QPointer>
#include <QWindow>

namespace
{
/// Discards the user's input to the program's windows while a unit of work is open on the
/// program's thread, but for the program's modal window (the progress window that offers
/// "Annulla"): no command starts inside another one's unit of work and its locks.
class TKVTInputFuoriUnita : public QObject
{
  public:
    using QObject::QObject;

    bool eventFilter(QObject* destinatario, QEvent* evento) override
    {
        if (!Input(evento->type()) || !TKVTTransazione::Attiva())
            return false;
        const QWidget* modale = QApplication::activeModalWidget();
        if (!modale)
            return true;
        if (auto* finestra = qobject_cast<QWindow*>(destinatario))
            return finestra != modale->windowHandle();
        if (auto* widget = qobject_cast<QWidget*>(destinatario))
            return widget != modale && !modale->isAncestorOf(widget);
        return false;
    }

  private:
    static bool Input(QEvent::Type tipo)
    {
        switch (tipo)
        {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
        }
    }
};

/// The filter, installed on the application the first time a progress window is made.
void InstallaFiltroInput()
{
    static QPointer<TKVTInputFuoriUnita> filtro;
    if (filtro || !qApp)
        return;
    filtro = new TKVTInputFuoriUnita(qApp);
    qApp->installEventFilter(filtro);
}
} // namespace

Tform_please_wait::Tform_please_wait(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("form_please_wait"));
    InstallaFiltroInput();
    // While an operation runs (and may hold the month locks of a unit of work) no other command
    // of the program can start: only this window takes input, for its "Annulla".
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(KVTNomeProgramma());
    setFixedSize(481, 240);

    auto* Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 481, 34);
    Panel1->setAutoFillBackground(true);
    QPalette bianco = Panel1->palette();
    bianco.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(bianco);
    auto* Bevel1 = new QFrame(Panel1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(0, 32, 481, 2);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    label_title = new QLabel(QStringLiteral("Attendere il completamento delle operazioni richieste"), Panel1);
    label_title->setObjectName(QStringLiteral("label_title"));
    label_title->setGeometry(8, 8, 465, 18);
    QFont grassetto = label_title->font();
    grassetto.setBold(true);
    label_title->setFont(grassetto);

    label_wait_cause = new QLabel(QStringLiteral("-"), this);
    label_wait_cause->setObjectName(QStringLiteral("label_wait_cause"));
    label_wait_cause->setGeometry(8, 40, 465, 16);
    label_wait_cause->setFont(grassetto);
    label_wait_current_operation = new QLabel(QStringLiteral("-"), this);
    label_wait_current_operation->setObjectName(QStringLiteral("label_wait_current_operation"));
    label_wait_current_operation->setGeometry(8, 59, 465, 16);

    pb_avanzamento = new QProgressBar(this);
    pb_avanzamento->setObjectName(QStringLiteral("pb_avanzamento"));
    pb_avanzamento->setGeometry(8, 88, 465, 25);
    lb_log = new QListWidget(this);
    lb_log->setObjectName(QStringLiteral("lb_log"));
    lb_log->setGeometry(8, 119, 465, 82);

    aAnnulla = new QAction(QStringLiteral("Annulla"), this);
    aAnnulla->setObjectName(QStringLiteral("aAnnulla"));
    connect(aAnnulla, &QAction::triggered, this, &Tform_please_wait::aAnnullaExecute);
    Button1 = new QPushButton(aAnnulla->text(), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(373, 207, 100, 27);
    connect(Button1, &QPushButton::clicked, aAnnulla, &QAction::trigger);

    if (const QScreen* schermo = QApplication::primaryScreen())
        move(schermo->availableGeometry().center() - rect().center());
}

void Tform_please_wait::Avvia(const QString& causa, int passi)
{
    m_avanti = true;
    label_title->setText(QStringLiteral("Attendere il completamento delle operazioni richieste"));
    Button1->show();
    aAnnulla->setEnabled(true);
    label_wait_cause->setText(causa);
    if (passi < 1)
    {
        pb_avanzamento->hide();
        lb_log->hide();
        setFixedHeight(110);
        Button1->move(Button1->x(), 110 - 33);
    }
    else
    {
        pb_avanzamento->setMinimum(0);
        pb_avanzamento->setMaximum(passi);
        pb_avanzamento->setValue(0);
    }
    lb_log->clear();
}

bool Tform_please_wait::Avanza(const QString& testo)
{
    label_wait_current_operation->setText(testo);
    pb_avanzamento->setValue(qMin(pb_avanzamento->value() + 1, pb_avanzamento->maximum()));
    // Shown (and modal) before any message runs: a click waiting since the program was busy then
    // meets the window, not the program's other windows.
    if (!isVisible())
        show();
    raise();
    ElaboraEventi();
    return m_avanti;
}

void Tform_please_wait::Registra(const QString& riga)
{
    lb_log->addItem(riga);
    lb_log->setCurrentRow(lb_log->count() - 1);
    lb_log->scrollToBottom();
    lb_log->repaint();
    ElaboraEventi();
}

void Tform_please_wait::Termina(const QString& esito)
{
    label_title->setText(QStringLiteral("Operazioni terminate"));
    label_wait_current_operation->setText(esito);
    pb_avanzamento->setValue(pb_avanzamento->maximum());
    // Nothing is left to cancel.
    Button1->hide();
    aAnnulla->setEnabled(false);
    ElaboraEventi();
}

void Tform_please_wait::SenzaAnnulla()
{
    Button1->hide();
    aAnnulla->setEnabled(false);
    // The compact window closes up under its two lines.
    if (pb_avanzamento->isHidden())
        setFixedHeight(84);
}

void Tform_please_wait::ElaboraEventi()
{
    QApplication::processEvents(isVisible() && isModal() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void Tform_please_wait::aAnnullaExecute()
{
    m_avanti = false;
    hide();
}
