#include "u_KVTLimiteSchermo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace
{
/// The scroll area that takes the content of a window too large for its screen.
const QString kScorrimentoFinestra = QStringLiteral("scroll_contenuto_finestra");
/// The scroll area that takes the text of a message too long for its screen.
const QString kScorrimentoMessaggio = QStringLiteral("scroll_testo_messaggio");
/// A window already waiting for the rule, after it grew while shown.
const char* const kInAttesa = "kvt_limite_schermo_in_attesa";
/// A window shown before the desktop had told its frame: its place is checked again once it has.
const char* const kCorniceStimata = "kvt_limite_schermo_cornice_stimata";
/// When a window shown last came on screen (-1 while the desktop has not yet put it there): until
/// then, and in its first moments on screen, the desktop places and frames it (answering the
/// program's own requests late), and every place it reports then is checked. A busy desktop may
/// take seconds to put a window on screen: the moments count from when it has.
const char* const kMostrataIl = "kvt_limite_schermo_mostrata_il";
constexpr qint64 kAssestamentoMs = 2000;
/// A window whose place, as the desktop reported it, waits to be checked where the window stands.
const char* const kVerificaInAttesa = "kvt_limite_schermo_verifica_in_attesa";
/// How often the place of a window the desktop has not yet put on screen is looked at again.
constexpr int kRiprovaVerificaMs = 50;

/// Milliseconds on a clock that only goes forward.
qint64 Adesso()
{
    static QElapsedTimer orologio;
    if (!orologio.isValid())
        orologio.start();
    return orologio.elapsed();
}

/// The program's windows and dialogs; popups, tooltips and menus place themselves.
bool FinestraDaLimitare(const QWidget* finestra)
{
    if (!finestra || !finestra->isWindow())
        return false;
    const Qt::WindowType tipo = finestra->windowType();
    return tipo == Qt::Window || tipo == Qt::Dialog || tipo == Qt::Tool;
}

/// Maximised, full screen or minimised: the desktop sizes the window.
bool MisuraDelDesktop(const QWidget* finestra)
{
    return finestra->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
}

/// The screen the window shows on: the one under a place of its own, else its own.
QScreen* SchermoDi(const QWidget* finestra)
{
    if (finestra->testAttribute(Qt::WA_Moved))
        if (QScreen* schermo = QGuiApplication::screenAt(finestra->geometry().center()))
            return schermo;
    if (QScreen* schermo = finestra->screen())
        return schermo;
    return QGuiApplication::primaryScreen();
}

/// The desktop's frame around a window: the window's own once it is on screen; until then, the
/// frame another window of the program has; with none yet, a frame as the style draws one.
QMargins Cornice(const QWidget* finestra)
{
    if (finestra->windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (const QWindow* nativa = finestra->windowHandle(); nativa && !nativa->frameMargins().isNull())
        return nativa->frameMargins();
    for (const QWidget* altra : QApplication::topLevelWidgets())
    {
        if (altra == finestra || !altra->isVisible() || !FinestraDaLimitare(altra) ||
            (altra->windowFlags() & Qt::FramelessWindowHint))
            continue;
        if (const QWindow* nativa = altra->windowHandle(); nativa && !nativa->frameMargins().isNull())
            return nativa->frameMargins();
    }
    const QString piattaforma = QGuiApplication::platformName();
    if (piattaforma == QLatin1String("offscreen") || piattaforma == QLatin1String("minimal"))
        return {};
    const int bordo = finestra->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, finestra);
    const int titolo = std::max(finestra->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, finestra),
                                finestra->fontMetrics().height() * 2);
    return QMargins(bordo, titolo, bordo, bordo);
}

/// The room a window's content needs: its minimum size, or its layout's when larger, the height
/// taken at the width it gets (a wrapped text grows taller as the window narrows).
QSize Richiesta(const QWidget* finestra, int larghezza)
{
    QSize richiesta = finestra->minimumSize();
    if (const QLayout* layout = finestra->layout())
    {
        richiesta = richiesta.expandedTo(layout->totalMinimumSize());
        if (layout->hasHeightForWidth())
        {
            const int data = std::max(richiesta.width(), std::min(finestra->width(), larghezza));
            richiesta.setHeight(std::max(richiesta.height(), layout->totalHeightForWidth(data)));
        }
    }
    return richiesta;
}

/// The layouts of the window learn at once what changed in their widgets.
void RicalcolaLayout(QWidget* finestra)
{
    for (QLayout* layout : finestra->findChildren<QLayout*>())
        if (layout->parentWidget() && layout->parentWidget()->window() == finestra)
            layout->invalidate();
    if (QLayout* layout = finestra->layout())
        layout->activate();
}

/// The long texts of a window too wide for its screen break into lines: a label whose one line
/// takes more than a third of the room wraps. True when any did.
bool AvvolgiTestiLunghi(QWidget* finestra, int larghezza)
{
    bool avvolti = false;
    for (QLabel* etichetta : finestra->findChildren<QLabel*>())
    {
        if (etichetta->window() != finestra || etichetta->wordWrap() || etichetta->text().isEmpty() ||
            !etichetta->isVisibleTo(finestra) || etichetta->sizeHint().width() <= larghezza / 3)
            continue;
        bool inGriglia = false;
        for (const QWidget* w = etichetta->parentWidget(); w && w != finestra && !inGriglia; w = w->parentWidget())
            inGriglia = qobject_cast<const QAbstractItemView*>(w) != nullptr;
        if (inGriglia)
            continue;
        etichetta->setWordWrap(true);
        avvolti = true;
    }
    if (avvolti)
        RicalcolaLayout(finestra);
    return avvolti;
}

/// The content of a window that needs more room than its screen gives goes into a scroll area
/// filling the window; the window's fields, buttons and layout stay as they are inside it. A
/// main window scrolls its central part, its toolbars stay. True when the content was moved.
bool MettiInScorrimento(QWidget* finestra)
{
    if (finestra->findChild<QScrollArea*>(kScorrimentoFinestra, Qt::FindDirectChildrenOnly))
        return false;
    auto* principale = qobject_cast<QMainWindow*>(finestra);
    if (principale ? !principale->centralWidget() : !finestra->layout())
        return false;
    auto* scorrimento = new QScrollArea(finestra);
    scorrimento->setObjectName(kScorrimentoFinestra);
    scorrimento->setWidgetResizable(true);
    scorrimento->setFrameShape(QFrame::NoFrame);
    if (principale)
    {
        QWidget* centrale = principale->takeCentralWidget();
        scorrimento->setWidget(centrale);
        principale->setCentralWidget(scorrimento);
        centrale->show();
    }
    else
    {
        auto* contenuto = new QWidget;
        contenuto->setObjectName(QStringLiteral("panel_contenuto_finestra"));
        // The window's layout, with every field in it, passes to the content.
        contenuto->setLayout(finestra->layout());
        scorrimento->setWidget(contenuto);
        auto* colonna = new QVBoxLayout(finestra);
        colonna->setContentsMargins(0, 0, 0, 0);
        colonna->addWidget(scorrimento);
    }
    scorrimento->show();
    return true;
}

/// A message box whose text is taller than its screen shows the text in a scroll area, its
/// buttons in sight below it. The box keeps the width it takes on that screen.
void AdattaMessaggio(QMessageBox* box, const QSize& spazio)
{
    auto* griglia = qobject_cast<QGridLayout*>(box->layout());
    auto* testo = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!griglia || !testo || griglia->indexOf(testo) < 0)
        return;
    // As wide as the box may grow on this screen, less the icon and the margins.
    const QSize schermo = SchermoDi(box)->availableGeometry().size();
    const int massimaBox = schermo.width() <= 1024 ? schermo.width() : std::min(schermo.width() - 480, 1000);
    const QMargins margini = griglia->contentsMargins();
    const int spaziatura = std::max(griglia->horizontalSpacing(), 0);
    const int icona = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
    const int larghezza =
        std::min({spazio.width(), massimaBox, 640}) - icona - margini.left() - margini.right() - 3 * spaziatura;
    const auto* pulsanti = box->findChild<QDialogButtonBox*>();
    const int altezzaMassima = spazio.height() - margini.top() - margini.bottom() -
                               3 * std::max(griglia->verticalSpacing(), 6) -
                               (pulsanti ? pulsanti->sizeHint().height() : 40);
    testo->setWordWrap(true);
    if (larghezza <= 0 || testo->heightForWidth(larghezza) <= altezzaMassima)
        return;
    // The box sets the size of its own text when it shows: the text that scrolls is a copy, the
    // box's own stays aside, hidden.
    auto* copia = new QLabel(testo->text());
    copia->setObjectName(QStringLiteral("label_testo_messaggio"));
    copia->setTextFormat(testo->textFormat());
    copia->setTextInteractionFlags(testo->textInteractionFlags());
    copia->setOpenExternalLinks(testo->openExternalLinks());
    copia->setWordWrap(true);
    copia->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* scorrimento = new QScrollArea(box);
    scorrimento->setObjectName(kScorrimentoMessaggio);
    scorrimento->setWidgetResizable(true);
    scorrimento->setFrameShape(QFrame::NoFrame);
    scorrimento->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scorrimento->setWidget(copia);
    scorrimento->setFixedSize(larghezza, altezzaMassima);
    delete griglia->replaceWidget(testo, scorrimento);
    testo->hide();
    scorrimento->show();
}

/// The room the screen gives a window: the free area of its screen less the desktop's frame.
QSize Spazio(const QWidget* finestra, QRect* area = nullptr, QMargins* cornice = nullptr)
{
    const QScreen* schermo = SchermoDi(finestra);
    if (!schermo)
        return {};
    const QRect libera = schermo->availableGeometry();
    const QMargins bordo = Cornice(finestra);
    if (area)
        *area = libera;
    if (cornice)
        *cornice = bordo;
    return QSize(libera.width() - bordo.left() - bordo.right(), libera.height() - bordo.top() - bordo.bottom());
}

/// The place, frame included, that keeps a window of size `dimensione` whose top left corner is
/// `interno` inside the free area `area`.
QPoint DentroArea(const QPoint& interno, const QSize& dimensione, const QRect& area, const QMargins& cornice)
{
    QPoint angolo = interno - QPoint(cornice.left(), cornice.top());
    const QSize esterno = dimensione.grownBy(cornice);
    angolo.setX(std::clamp(angolo.x(), area.left(), std::max(area.left(), area.right() + 1 - esterno.width())));
    angolo.setY(std::clamp(angolo.y(), area.top(), std::max(area.top(), area.bottom() + 1 - esterno.height())));
    return angolo + QPoint(cornice.left(), cornice.top());
}

/// A window shown maximised or full screen gets back, when it leaves that state, the size and place
/// it had as it went on screen (the desktop keeps them from then): they are made to fit the screen
/// before the window is on screen, and the window is maximised (full screen) again over them.
/// Fixed afterwards, they would depend on when a busy desktop answers.
void LimitaMisuraPropria(QWidget* finestra, const QRect& area, const QMargins& cornice, const QSize& spazio)
{
    const QRect propria = finestra->geometry();
    const QSize dimensione = propria.size().boundedTo(spazio);
    const QRect entro(DentroArea(propria.topLeft(), dimensione, area, cornice), dimensione);
    if (entro == propria)
        return;
    const Qt::WindowStates stato = finestra->windowState();
    // A new size takes the window out of the desktop's state: it goes back to it at once.
    finestra->setGeometry(entro);
    finestra->setWindowState(stato);
}

/// The window's rule: long texts wrap, content larger than the screen scrolls, the window (its
/// frame too) fits in the free area of its screen and a window placed by the program stays inside
/// it. `allaMostra`: the window is being shown (a window the program did not place is then left
/// where the desktop puts it, a dialog centred over its window). `posto`: where the window stands
/// on the screen, when the desktop placed it (its inside, as the X server holds it); otherwise
/// the place the program gave it.
void Adatta(QWidget* finestra, bool allaMostra, const QRect* posto = nullptr)
{
    if (!FinestraDaLimitare(finestra))
        return;
    QRect area;
    QMargins cornice;
    const QSize spazio = Spazio(finestra, &area, &cornice);
    if (spazio.width() <= 0 || spazio.height() <= 0)
        return;

    if (auto* box = qobject_cast<QMessageBox*>(finestra))
    {
        // A message box sizes itself when it shows: its text is made to fit beforehand.
        if (allaMostra)
        {
            AdattaMessaggio(box, spazio);
            return;
        }
    }

    if (QLayout* layout = finestra->layout())
        layout->activate();
    if (Richiesta(finestra, spazio.width()).width() > spazio.width() || finestra->width() > spazio.width())
        AvvolgiTestiLunghi(finestra, spazio.width());
    QSize richiesta = Richiesta(finestra, spazio.width());
    if ((richiesta.width() > spazio.width() || richiesta.height() > spazio.height()) && MettiInScorrimento(finestra))
        RicalcolaLayout(finestra);
    // Nor may the window's least size be more than the screen gives.
    if (finestra->minimumWidth() > spazio.width() || finestra->minimumHeight() > spazio.height())
        finestra->setMinimumSize(finestra->minimumSize().boundedTo(spazio));
    if (MisuraDelDesktop(finestra))
    {
        if (allaMostra && !(finestra->windowState() & Qt::WindowMinimized))
            LimitaMisuraPropria(finestra, area, cornice, spazio);
        return;
    }

    richiesta = Richiesta(finestra, spazio.width());
    if (const auto* scorrimento = finestra->findChild<QScrollArea*>(kScorrimentoFinestra, Qt::FindDirectChildrenOnly);
        scorrimento && scorrimento->widget())
    {
        // A window whose content scrolls is as large as its content wants, as far as the screen
        // lets it: a scroll bar only where the screen is short.
        const QWidget* contenuto = scorrimento->widget();
        QSize voluta = contenuto->minimumSizeHint().expandedTo(contenuto->minimumSize()) +
                       (finestra->size() - scorrimento->size());
        const int barra = scorrimento->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scorrimento);
        if (voluta.height() > spazio.height())
            voluta.rwidth() += barra;
        if (voluta.width() > spazio.width())
            voluta.rheight() += barra;
        richiesta = richiesta.expandedTo(voluta);
    }
    richiesta = richiesta.boundedTo(spazio);
    const QSize dimensione = finestra->size().boundedTo(spazio).expandedTo(richiesta);
    if (dimensione != finestra->size())
        finestra->resize(dimensione);

    if (!finestra->testAttribute(Qt::WA_Moved) && allaMostra)
        return;
    const QRect interno = posto ? QRect(posto->topLeft(), finestra->size()) : finestra->geometry();
    const QPoint nuovo = DentroArea(interno.topLeft(), interno.size(), area, cornice);
    if (nuovo != interno.topLeft())
        finestra->setGeometry(QRect(nuovo, interno.size()));
}

/// The window, frame included, is larger than the free area of its screen; with `posto` (its
/// inside where it stands), also when it stands partly beyond it.
bool Eccede(const QWidget* finestra, const QRect* posto)
{
    QRect area;
    QMargins cornice;
    const QSize spazio = Spazio(finestra, &area, &cornice);
    if (spazio.isEmpty())
        return false;
    return finestra->width() > spazio.width() || finestra->height() > spazio.height() ||
           (posto && !area.contains(posto->marginsAdded(cornice)));
}

/// The same, with the place the program gave the window when `posto`.
bool Eccede(const QWidget* finestra, bool posto)
{
    const QRect proprio = finestra->geometry();
    return Eccede(finestra, posto ? &proprio : nullptr);
}

/// A reply of the X server, freed with it.
template <typename T> using RispostaX = std::unique_ptr<T, decltype(&std::free)>;

/// Where a window the desktop has put on screen stands, its inside without the frame: on an X
/// server as the server holds it now; elsewhere as Qt records it. False while the window is not
/// yet on screen: the window manager takes a window in hand inside a frame of its own, which it
/// places and only then shows, and until then the window stands for a moment where that frame
/// was made, in the screen's top-left corner.
bool PostoSulloSchermo(const QWidget* finestra, QRect& posto)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
    {
        posto = finestra->geometry();
        return true;
    }
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    const QWindow* nativa = finestra->windowHandle();
    if (!x11 || !x11->connection() || !nativa || !finestra->testAttribute(Qt::WA_WState_Created))
        return false;
    xcb_connection_t* connessione = x11->connection();
    const auto id = static_cast<xcb_window_t>(nativa->winId());
    const RispostaX<xcb_get_window_attributes_reply_t> attributi(
        xcb_get_window_attributes_reply(connessione, xcb_get_window_attributes(connessione, id), nullptr), &std::free);
    if (!attributi || attributi->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;
    const RispostaX<xcb_get_geometry_reply_t> geometria(
        xcb_get_geometry_reply(connessione, xcb_get_geometry(connessione, id), nullptr), &std::free);
    if (!geometria)
        return false;
    const RispostaX<xcb_translate_coordinates_reply_t> angolo(
        xcb_translate_coordinates_reply(connessione, xcb_translate_coordinates(connessione, id, geometria->root, 0, 0),
                                        nullptr),
        &std::free);
    if (!angolo)
        return false;
    // The server counts in the screen's pixels, Qt in its own (the same unless Qt scales).
    const qreal scala = nativa->devicePixelRatio();
    posto = QRect(qRound(angolo->dst_x / scala), qRound(angolo->dst_y / scala), qRound(geometria->width / scala),
                  qRound(geometria->height / scala));
    return true;
}
} // namespace

namespace
{
/// The rule again once pending changes have settled (a window that grew while shown, that the
/// program moved beyond its screen, that came back from maximised at the size it had on a larger
/// screen, or that the desktop has just framed).
void Accoda(QWidget* finestra)
{
    if (finestra->property(kInAttesa).toBool())
        return;
    finestra->setProperty(kInAttesa, true);
    QTimer::singleShot(0, finestra,
                       [f = QPointer<QWidget>(finestra)]
                       {
                           if (!f)
                               return;
                           f->setProperty(kInAttesa, false);
                           if (f->isVisible() && !MisuraDelDesktop(f))
                               Adatta(f, false);
                       });
}

/// The place the desktop reports for a window in its first moments on screen (or back from
/// maximised, or framed at last), checked where the window stands once the desktop has put it on
/// screen, and brought inside the screen when it stands beyond it. Qt's own record of that place
/// may be one the window had only for an instant: the window manager takes a window in hand inside
/// a frame made in the screen's top-left corner and moves the frame into place before showing it,
/// and a report read in between says the window stands in that corner, its frame beyond the
/// screen's edge (a box centred over its window would be moved there). So the place is read from
/// the X server, once the window is on screen (looked at again every 50 ms until then, for as long
/// as the desktop is placing the window).
void Verifica(QWidget* finestra)
{
    if (finestra->property(kVerificaInAttesa).toBool())
        return;
    finestra->setProperty(kVerificaInAttesa, true);
    QTimer::singleShot(0, finestra,
                       [f = QPointer<QWidget>(finestra)]
                       {
                           if (!f)
                               return;
                           f->setProperty(kVerificaInAttesa, false);
                           if (!f->isVisible() || MisuraDelDesktop(f))
                               return;
                           QRect posto;
                           if (PostoSulloSchermo(f, posto))
                           {
                               if (Eccede(f, &posto))
                                   Adatta(f, false, &posto);
                               return;
                           }
                           const qint64 mostrata = f->property(kMostrataIl).toLongLong();
                           if (mostrata < 0 || Adesso() - mostrata < kAssestamentoMs)
                               QTimer::singleShot(kRiprovaVerificaMs, f,
                                                  [f]
                                                  {
                                                      if (f)
                                                          Verifica(f);
                                                  });
                       });
}

/// True, once, when a window shown with a frame estimated has now its real frame from the desktop.
bool CorniceGiunta(QWidget* finestra)
{
    if (!finestra->property(kCorniceStimata).toBool())
        return false;
    const QWindow* nativa = finestra->windowHandle();
    if (!nativa || nativa->frameMargins().isNull())
        return false;
    finestra->setProperty(kCorniceStimata, false);
    return true;
}
} // namespace

bool TKVTLimiteSchermo::eventFilter(QObject* oggetto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::Expose && oggetto->isWindowType())
    {
        // A window on screen for the first time: the desktop has framed it, and where the window
        // stands is checked with its real frame.
        for (QWidget* finestra : QApplication::topLevelWidgets())
        {
            if (finestra->windowHandle() != oggetto)
                continue;
            if (finestra->windowHandle()->isExposed() && finestra->property(kMostrataIl).toLongLong() < 0)
                finestra->setProperty(kMostrataIl, Adesso());
            if (CorniceGiunta(finestra) && finestra->isVisible() && !MisuraDelDesktop(finestra))
                Verifica(finestra);
        }
        return false;
    }
    if ((tipo != QEvent::Show && tipo != QEvent::Resize && tipo != QEvent::Move && tipo != QEvent::WindowStateChange) ||
        !oggetto->isWidgetType())
        return false;
    auto* finestra = static_cast<QWidget*>(oggetto);
    if (!FinestraDaLimitare(finestra))
        return false;
    if (tipo == QEvent::Show)
    {
        const QWindow* nativa = finestra->windowHandle();
        finestra->setProperty(kCorniceStimata, !nativa || nativa->frameMargins().isNull());
        finestra->setProperty(kMostrataIl, nativa && nativa->isExposed() ? Adesso() : qint64(-1));
        Adatta(finestra, true);
        return false;
    }
    // Where the user drags a window is the user's choice; where the program puts it is not, nor
    // where the desktop puts it as it opens (before it is on screen, where no user can drag it, and
    // in its first moments there).
    // Back from maximised (or full screen), the desktop puts the window again at the place it kept
    // for it, framed as the desktop frames it now: where it stands is checked as when it opened.
    bool ritorno = false;
    if (tipo == QEvent::WindowStateChange && !MisuraDelDesktop(finestra) &&
        (static_cast<QWindowStateChangeEvent*>(evento)->oldState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    {
        finestra->setProperty(kMostrataIl, Adesso());
        ritorno = true;
    }
    const QVariant mostrata = finestra->property(kMostrataIl);
    const bool assestamento =
        mostrata.isValid() && (mostrata.toLongLong() < 0 || Adesso() - mostrata.toLongLong() < kAssestamentoMs);
    const bool posto = ritorno || (tipo == QEvent::Move && !evento->spontaneous()) || CorniceGiunta(finestra) ||
                       (evento->spontaneous() && assestamento);
    if (!finestra->isVisible() || MisuraDelDesktop(finestra))
        return false;
    // A place the desktop reports is checked where the window stands; one the program gave it, as
    // the program gave it.
    if (posto && evento->spontaneous())
        Verifica(finestra);
    else if (Eccede(finestra, posto))
        Accoda(finestra);
    return false;
}

void KVTInstallaLimiteSchermo(QApplication& applicazione)
{
    static const char* const installato = "kvt_limite_schermo";
    if (applicazione.property(installato).toBool())
        return;
    applicazione.setProperty(installato, true);
    applicazione.installEventFilter(new TKVTLimiteSchermo(&applicazione));
}

void KVTAdattaAlloSchermo(QWidget* finestra)
{
    if (finestra && !MisuraDelDesktop(finestra))
        Adatta(finestra, false);
}
