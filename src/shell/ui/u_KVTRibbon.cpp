#include "u_KVTRibbon.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
const char* kProprietaKeyTip = "kvtKeyTip";

const QString kStile = QStringLiteral(
    "TKVTRibbon { background: #1f4e79; }"
    "QTabBar { background: transparent; }"
    "QTabBar::tab { color: #ffffff; background: transparent; border: none; padding: 5px 16px 6px 16px;"
    "  margin-top: 4px; margin-right: 2px; }"
    "QTabBar::tab:selected { background: #f4f6f9; color: #1f4e79; border-top-left-radius: 3px;"
    "  border-top-right-radius: 3px; }"
    "QTabBar::tab:hover:!selected { background: #2d6296; }"
    "QStackedWidget#ribbon_pagine { background: #f4f6f9; border: none; border-bottom: 1px solid #b4bfcb; }"
    "TKVTRibbonGruppo { background: transparent; border: none; border-right: 1px solid #d2d9e1; }"
    "QLabel#ribbon_titolo_gruppo { color: #56616e; }"
    "QLabel#ribbon_titolo_gruppo:disabled { color: #a3abb5; }"
    "TKVTRibbonGruppo QToolButton { color: #1c2630; background: transparent; border: 1px solid transparent;"
    "  border-radius: 3px; padding: 3px 2px 2px 2px; }"
    "TKVTRibbonGruppo QToolButton:hover { background: #dde9f6; border-color: #9dbde0; }"
    "TKVTRibbonGruppo QToolButton:pressed { background: #c4d9f0; border-color: #7fa7d3; }"
    "TKVTRibbonGruppo QToolButton:disabled { color: #9da6b0; }"
    "TKVTRibbonGruppo QToolButton::menu-indicator { image: none; width: 0px; }"
    "QToolButton#ribbon_aiuto { background: transparent; border: none; padding: 2px; }"
    "QToolButton#ribbon_aiuto:hover { background: #2d6296; border-radius: 3px; }"
    "QLabel#ribbon_keytip { background: #fdf8dc; color: #1c1c1c; border: 1px solid #6f6f6f; border-radius: 2px;"
    "  padding: 0px 3px; font-weight: bold; }"
    "QLabel#ribbon_keytip:disabled { color: #9a9a9a; border-color: #b0b0b0; }");

/// The caption of a command without the "&" that marks its letter ("&&" stays one "&").
QString SenzaAcceleratore(const QString& testo)
{
    QString r;
    for (int i = 0; i < testo.size(); ++i)
    {
        if (testo[i] == u'&' && i + 1 < testo.size())
            ++i;
        r += testo[i];
    }
    return r;
}

/// The letter an "&" marks, in capitals; empty without one.
QString LetteraAcceleratore(const QString& testo)
{
    for (int i = 0; i + 1 < testo.size(); ++i)
    {
        if (testo[i] != u'&')
            continue;
        if (testo[i + 1] == u'&')
        {
            ++i;
            continue;
        }
        return testo.mid(i + 1, 1).toUpper();
    }
    return QString();
}

/// A long caption on two lines, broken at the blank nearest to its middle.
QString DueRighe(const QString& testo)
{
    if (testo.size() <= 11)
        return testo;
    int migliore = -1;
    for (int i = 0; i < testo.size(); ++i)
        if (testo[i] == u' ' && (migliore < 0 || qAbs(i - testo.size() / 2) < qAbs(migliore - testo.size() / 2)))
            migliore = i;
    if (migliore < 0)
        return testo;
    QString r = testo;
    r[migliore] = u'\n';
    return r;
}

/// Shows the action on its button: picture, caption (with a mark when it opens a list),
/// tooltip, enabled and visible state.
void AggiornaPulsante(QToolButton* pulsante, const QAction* azione)
{
    pulsante->setIcon(azione->icon());
    pulsante->setEnabled(azione->isEnabled());
    pulsante->setVisible(azione->isVisible());
    const QString caption = SenzaAcceleratore(azione->text());
    pulsante->setText(DueRighe(caption) + (pulsante->menu() ? QStringLiteral(" \u25BE") : QString()));
    const QString dettaglio = azione->toolTip();
    pulsante->setToolTip(dettaglio.isEmpty() || dettaglio == caption ? caption
                                                                     : caption + QStringLiteral("\n") + dettaglio);
}

/// The key-tip letter of a key, or empty for any key that is not a letter or a digit.
QString LetteraTasto(int tasto)
{
    if ((tasto >= Qt::Key_A && tasto <= Qt::Key_Z) || (tasto >= Qt::Key_0 && tasto <= Qt::Key_9))
        return QString(QChar(tasto));
    return QString();
}
} // namespace

// ---------------------------------------------------------------------------------------------

TKVTRibbonGruppo::TKVTRibbonGruppo(const QString& titolo, QWidget* parent)
    : QFrame(parent)
{
    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(4, 3, 4, 2);
    colonna->setSpacing(1);
    m_espanso = new QWidget(this);
    m_riga = new QHBoxLayout(m_espanso);
    m_riga->setContentsMargins(0, 0, 0, 0);
    m_riga->setSpacing(2);
    colonna->addWidget(m_espanso, 1);

    m_compatto = new QToolButton(this);
    m_compatto->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_compatto->setIconSize(QSize(32, 32));
    m_compatto->setAutoRaise(true);
    m_compatto->setFocusPolicy(Qt::NoFocus);
    m_compatto->setFixedHeight(70);
    m_compatto->setPopupMode(QToolButton::InstantPopup);
    m_compatto->setText(DueRighe(titolo) + QStringLiteral(" \u25BE"));
    m_compatto->setToolTip(titolo);
    m_compatto->setMenu(new QMenu(m_compatto));
    m_compatto->hide();
    colonna->addWidget(m_compatto, 1, Qt::AlignHCenter);

    m_titolo = new QLabel(titolo, this);
    m_titolo->setObjectName(QStringLiteral("ribbon_titolo_gruppo"));
    m_titolo->setAlignment(Qt::AlignCenter);
    colonna->addWidget(m_titolo);
}

QString TKVTRibbonGruppo::Titolo() const
{
    return m_titolo->text();
}

QList<QToolButton*> TKVTRibbonGruppo::Pulsanti() const
{
    return m_pulsanti + QList<QToolButton*>{m_compatto};
}

int TKVTRibbonGruppo::LarghezzaEspansa() const
{
    const QMargins m = layout()->contentsMargins();
    return qMax(m_espanso->sizeHint().width(), m_titolo->sizeHint().width()) + m.left() + m.right() + 1;
}

int TKVTRibbonGruppo::LarghezzaCompatta() const
{
    const QMargins m = layout()->contentsMargins();
    return qMax(m_compatto->sizeHint().width(), 64) + m.left() + m.right() + 1;
}

void TKVTRibbonGruppo::ImpostaCompatto(bool compatto)
{
    if (compatto == m_compattato)
        return;
    m_compattato = compatto;
    if (compatto)
        AggiornaCompatto();
    m_espanso->setVisible(!compatto);
    m_titolo->setVisible(!compatto);
    m_compatto->setVisible(compatto);
}

void TKVTRibbonGruppo::AggiornaCompatto()
{
    // The folded group lists the commands of its buttons; a list button becomes a submenu.
    QMenu* menu = m_compatto->menu();
    menu->clear();
    QIcon icona;
    for (QToolButton* p : m_pulsanti)
    {
        auto* azione = p->property("kvtAzione").value<QAction*>();
        if (!azione || !azione->isVisible())
            continue;
        if (icona.isNull())
            icona = azione->icon();
        if (p->menu())
        {
            QMenu* sotto = menu->addMenu(azione->icon(), azione->text());
            sotto->addActions(p->menu()->actions());
            sotto->menuAction()->setEnabled(azione->isEnabled());
        }
        else
        {
            menu->addAction(azione);
        }
    }
    m_compatto->setIcon(icona);
    bool qualcuna = false;
    for (const QAction* a : menu->actions())
        qualcuna = qualcuna || a->isEnabled();
    m_compatto->setEnabled(qualcuna);
}

QToolButton* TKVTRibbonGruppo::NuovoPulsante(QAction* azione, const QString& keyTip)
{
    auto* pulsante = new QToolButton(this);
    pulsante->setObjectName(QStringLiteral("btn_") + azione->objectName());
    pulsante->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    pulsante->setIconSize(QSize(32, 32));
    pulsante->setAutoRaise(true);
    pulsante->setFocusPolicy(Qt::NoFocus);
    pulsante->setMinimumWidth(60);
    pulsante->setFixedHeight(70);
    pulsante->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const QString tip = keyTip.isEmpty() ? LetteraAcceleratore(azione->text()) : keyTip.toUpper();
    pulsante->setProperty(kProprietaKeyTip, tip);
    pulsante->setProperty("kvtAzione", QVariant::fromValue(azione));
    connect(azione, &QAction::changed, pulsante, [this, pulsante, azione] {
        AggiornaPulsante(pulsante, azione);
        if (m_compattato)
            AggiornaCompatto();
    });
    AggiornaPulsante(pulsante, azione);
    m_riga->addWidget(pulsante);
    m_pulsanti.append(pulsante);
    return pulsante;
}

QToolButton* TKVTRibbonGruppo::AggiungiPulsante(QAction* azione, const QString& keyTip)
{
    QToolButton* pulsante = NuovoPulsante(azione, keyTip);
    connect(pulsante, &QToolButton::clicked, azione, &QAction::trigger);
    return pulsante;
}

QToolButton* TKVTRibbonGruppo::AggiungiElenco(QAction* azione, const QList<QAction*>& voci, const QString& keyTip)
{
    QToolButton* pulsante = NuovoPulsante(azione, keyTip);
    auto* menu = new QMenu(pulsante);
    menu->setObjectName(QStringLiteral("menu_") + azione->objectName());
    menu->addActions(voci);
    pulsante->setMenu(menu);
    pulsante->setPopupMode(QToolButton::InstantPopup);
    AggiornaPulsante(pulsante, azione);
    return pulsante;
}

// ---------------------------------------------------------------------------------------------

TKVTRibbonPagina::TKVTRibbonPagina(const QString& caption, const QString& keyTip, QWidget* parent)
    : QWidget(parent)
    , m_caption(caption)
    , m_keyTip(keyTip)
{
    m_riga = new QHBoxLayout(this);
    m_riga->setContentsMargins(4, 2, 4, 0);
    m_riga->setSpacing(0);
    m_riga->addStretch(1);
}

void TKVTRibbonPagina::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    Disponi();
}

void TKVTRibbonPagina::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    Disponi();
}

void TKVTRibbonPagina::Disponi()
{
    const QMargins m = m_riga->contentsMargins();
    const int disponibile = width() - m.left() - m.right();
    int totale = 0;
    for (const TKVTRibbonGruppo* g : m_gruppi)
        totale += g->LarghezzaEspansa();
    QList<bool> compatti(m_gruppi.size(), false);
    for (qsizetype i = m_gruppi.size() - 1; i >= 0 && totale > disponibile; --i)
    {
        compatti[i] = true;
        totale += m_gruppi[i]->LarghezzaCompatta() - m_gruppi[i]->LarghezzaEspansa();
    }
    for (qsizetype i = 0; i < m_gruppi.size(); ++i)
        m_gruppi[i]->ImpostaCompatto(compatti[i]);
}

TKVTRibbonGruppo* TKVTRibbonPagina::AggiungiGruppo(const QString& nome, const QString& titolo)
{
    auto* gruppo = new TKVTRibbonGruppo(titolo, this);
    gruppo->setObjectName(nome);
    // A folded group's key tip: "Z" and the first letter of its title.
    gruppo->Pulsanti().last()->setProperty(kProprietaKeyTip, QStringLiteral("Z") + titolo.left(1).toUpper());
    gruppo->Pulsanti().last()->setObjectName(QStringLiteral("btn_") + nome);
    m_riga->insertWidget(m_riga->count() - 1, gruppo);
    m_gruppi.append(gruppo);
    return gruppo;
}

QList<QToolButton*> TKVTRibbonPagina::Pulsanti() const
{
    QList<QToolButton*> tutti;
    for (const TKVTRibbonGruppo* g : m_gruppi)
        tutti += g->Pulsanti();
    return tutti;
}

// ---------------------------------------------------------------------------------------------

TKVTRibbon::TKVTRibbon(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(kStile);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);

    auto* riga = new QHBoxLayout();
    riga->setContentsMargins(6, 0, 4, 0);
    riga->setSpacing(4);
    m_tab = new QTabBar(this);
    m_tab->setObjectName(QStringLiteral("ribbon_tab"));
    m_tab->setDrawBase(false);
    m_tab->setExpanding(false);
    m_tab->setFocusPolicy(Qt::NoFocus);
    riga->addWidget(m_tab, 0, Qt::AlignBottom);
    riga->addStretch(1);
    m_aiuto = new QToolButton(this);
    m_aiuto->setObjectName(QStringLiteral("ribbon_aiuto"));
    m_aiuto->setIcon(QIcon(QStringLiteral(":/icone/aiuto.png")));
    m_aiuto->setIconSize(QSize(18, 18));
    m_aiuto->setToolTip(QStringLiteral("Guida: la pagina iniziale del programma"));
    m_aiuto->setFocusPolicy(Qt::NoFocus);
    connect(m_aiuto, &QToolButton::clicked, this, &TKVTRibbon::HelpButtonClick);
    riga->addWidget(m_aiuto);
    colonna->addLayout(riga);

    m_pagine = new QStackedWidget(this);
    m_pagine->setObjectName(QStringLiteral("ribbon_pagine"));
    m_pagine->setFixedHeight(100);
    // The page folds its groups to fit: it never makes the window wider.
    m_pagine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    colonna->addWidget(m_pagine);
    connect(m_tab, &QTabBar::currentChanged, m_pagine, &QStackedWidget::setCurrentIndex);

    qApp->installEventFilter(this);
}

TKVTRibbon::~TKVTRibbon()
{
    qApp->removeEventFilter(this);
}

TKVTRibbonPagina* TKVTRibbon::AggiungiPagina(const QString& nome, const QString& caption, const QString& keyTip)
{
    auto* pagina = new TKVTRibbonPagina(caption, keyTip.isEmpty() ? caption.left(1).toUpper() : keyTip.toUpper(),
                                        m_pagine);
    pagina->setObjectName(nome);
    m_pagine->addWidget(pagina);
    m_tab->addTab(caption);
    return pagina;
}

bool TKVTRibbon::RimuoviPagina(const QString& caption)
{
    for (int i = 0; i < m_tab->count(); ++i)
    {
        if (m_tab->tabText(i) != caption)
            continue;
        NascondiKeyTips();
        QWidget* pagina = m_pagine->widget(i);
        m_pagine->removeWidget(pagina);
        m_tab->removeTab(i);
        delete pagina;
        return true;
    }
    return false;
}

QList<TKVTRibbonPagina*> TKVTRibbon::Pagine() const
{
    QList<TKVTRibbonPagina*> pagine;
    for (int i = 0; i < m_pagine->count(); ++i)
        pagine.append(static_cast<TKVTRibbonPagina*>(m_pagine->widget(i)));
    return pagine;
}

TKVTRibbonPagina* TKVTRibbon::PaginaCorrente() const
{
    return static_cast<TKVTRibbonPagina*>(m_pagine->currentWidget());
}

void TKVTRibbon::ImpostaPaginaCorrente(TKVTRibbonPagina* pagina)
{
    const int i = m_pagine->indexOf(pagina);
    if (i >= 0)
        m_tab->setCurrentIndex(i);
}

int TKVTRibbon::LarghezzaCompleta() const
{
    int massima = 0;
    for (const TKVTRibbonPagina* p : Pagine())
    {
        const QMargins m = p->layout()->contentsMargins();
        int totale = m.left() + m.right();
        for (const TKVTRibbonGruppo* g : p->Gruppi())
            totale += g->LarghezzaEspansa();
        massima = qMax(massima, totale);
    }
    return massima;
}

QString TKVTRibbon::Caption() const
{
    return m_caption;
}

void TKVTRibbon::ImpostaCaption(const QString& caption)
{
    // The title bar carries it: the tab row does not repeat it.
    m_caption = caption;
    window()->setWindowTitle(caption);
}

// ---------------------------------------------------------------------------------------------
// Key tips

QList<TKVTRibbon::KeyTip> TKVTRibbon::KeyTipsPagina(TKVTRibbonPagina* pagina) const
{
    QList<KeyTip> tips;
    if (!pagina)
        return tips;
    const QList<QToolButton*> pulsanti = pagina->Pulsanti();
    QHash<QString, int> quanti;
    for (const QToolButton* p : pulsanti)
        if (p->isVisibleTo(pagina))
            ++quanti[p->property(kProprietaKeyTip).toString()];
    QHash<QString, int> numero;
    for (QToolButton* p : pulsanti)
    {
        const QString base = p->property(kProprietaKeyTip).toString();
        if (base.isEmpty() || !p->isVisibleTo(pagina))
            continue;
        KeyTip tip;
        tip.Testo = quanti.value(base) > 1 ? base + QString::number(++numero[base]) : base;
        tip.Bersaglio = p;
        tips.append(tip);
    }
    return tips;
}

QString TKVTRibbon::KeyTipPulsante(const QToolButton* pulsante) const
{
    for (const KeyTip& tip : KeyTipsPagina(PaginaCorrente()))
        if (tip.Bersaglio == pulsante)
            return tip.Testo;
    return QString();
}

void TKVTRibbon::CancellaEtichette()
{
    for (KeyTip& tip : m_tips)
        delete tip.Etichetta;
    m_tips.clear();
}

void TKVTRibbon::MostraKeyTips(int livello)
{
    CancellaEtichette();
    m_digitato.clear();
    m_livello = livello;
    if (livello == 1)
    {
        const QList<TKVTRibbonPagina*> pagine = Pagine();
        for (int i = 0; i < pagine.size(); ++i)
        {
            KeyTip tip;
            tip.Testo = pagine[i]->KeyTip();
            tip.Tab = i;
            m_tips.append(tip);
        }
    }
    else if (livello == 2)
    {
        m_tips = KeyTipsPagina(PaginaCorrente());
    }
    for (KeyTip& tip : m_tips)
    {
        auto* etichetta = new QLabel(tip.Testo, this);
        etichetta->setObjectName(QStringLiteral("ribbon_keytip"));
        etichetta->setAttribute(Qt::WA_TransparentForMouseEvents);
        etichetta->adjustSize();
        QPoint basso;
        if (tip.Tab >= 0)
        {
            const QRect r = m_tab->tabRect(tip.Tab);
            basso = m_tab->mapTo(this, QPoint(r.center().x(), r.bottom()));
        }
        else if (tip.Bersaglio)
        {
            etichetta->setEnabled(tip.Bersaglio->isEnabled());
            basso = tip.Bersaglio->mapTo(this, QPoint(tip.Bersaglio->width() / 2, tip.Bersaglio->height()));
        }
        // Below the tab, or on the lower edge of the button, clear of its caption.
        etichetta->move(basso.x() - etichetta->width() / 2, basso.y() - (tip.Tab >= 0 ? etichetta->height() / 2 : 3));
        etichetta->show();
        etichetta->raise();
        tip.Etichetta = etichetta;
    }
}

void TKVTRibbon::NascondiKeyTips()
{
    CancellaEtichette();
    m_digitato.clear();
    m_livello = 0;
}

void TKVTRibbon::EseguiKeyTip(const KeyTip& tip)
{
    if (tip.Tab >= 0)
    {
        m_tab->setCurrentIndex(tip.Tab);
        MostraKeyTips(2);
        return;
    }
    auto* pulsante = qobject_cast<QToolButton*>(tip.Bersaglio.data());
    if (!pulsante || !pulsante->isEnabled())
    {
        // A command that cannot run now: the letters stay, as a click on it would do nothing.
        m_digitato.clear();
        for (KeyTip& t : m_tips)
            t.Etichetta->show();
        return;
    }
    NascondiKeyTips();
    // Run it once this key has been handled: the command may open a modal window.
    if (pulsante->menu())
        QMetaObject::invokeMethod(pulsante, &QToolButton::showMenu, Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(pulsante, &QToolButton::click, Qt::QueuedConnection);
}

bool TKVTRibbon::TastoKeyTip(int tasto, const QString& lettera)
{
    Q_UNUSED(tasto);
    m_digitato += lettera;
    QList<const KeyTip*> candidati;
    for (const KeyTip& tip : m_tips)
        if (tip.Testo.startsWith(m_digitato))
            candidati.append(&tip);
    if (candidati.isEmpty())
    {
        m_digitato.clear();
        for (KeyTip& t : m_tips)
            t.Etichetta->show();
        return true;
    }
    if (candidati.size() == 1 && candidati.first()->Testo == m_digitato)
    {
        const KeyTip tip = *candidati.first();
        EseguiKeyTip(tip);
        return true;
    }
    for (KeyTip& t : m_tips)
        t.Etichetta->setVisible(t.Testo.startsWith(m_digitato));
    return true;
}

bool TKVTRibbon::eventFilter(QObject* oggetto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::MouseButtonPress &&
        tipo != QEvent::WindowDeactivate && tipo != QEvent::Resize)
        return false;
    auto* widget = qobject_cast<QWidget*>(oggetto);
    if (!widget || !isVisible())
        return false;
    if (widget->window() != window())
    {
        // Another window took the input (a list, a dialog): the letters go.
        if (m_livello > 0 && tipo == QEvent::MouseButtonPress)
            NascondiKeyTips();
        return false;
    }
    if (tipo == QEvent::MouseButtonPress || tipo == QEvent::WindowDeactivate ||
        (tipo == QEvent::Resize && widget == window()))
    {
        m_soloAlt = false;
        if (m_livello > 0)
            NascondiKeyTips();
        return false;
    }
    if (tipo == QEvent::Resize)
        return false;

    auto* tasto = static_cast<QKeyEvent*>(evento);
    const int codice = tasto->key();
    const Qt::KeyboardModifiers modificatori = tasto->modifiers() & ~Qt::KeypadModifier;
    if (tipo == QEvent::KeyRelease)
    {
        if (codice == Qt::Key_Alt && m_soloAlt && !tasto->isAutoRepeat())
        {
            m_soloAlt = false;
            if (m_livello == 0)
                MostraKeyTips(1);
            else
                NascondiKeyTips();
            return true;
        }
        return m_livello > 0;
    }

    // Key presses.
    if (codice == Qt::Key_Alt)
    {
        if (!tasto->isAutoRepeat())
            m_soloAlt = (modificatori == Qt::AltModifier || modificatori == Qt::NoModifier);
        return m_livello > 0;
    }
    m_soloAlt = false;
    const QString lettera = LetteraTasto(codice);
    if (m_livello == 0)
    {
        if (codice == Qt::Key_F10 && modificatori == Qt::NoModifier)
        {
            MostraKeyTips(1);
            return true;
        }
        if (modificatori == Qt::AltModifier && !lettera.isEmpty())
        {
            const QList<TKVTRibbonPagina*> pagine = Pagine();
            for (int i = 0; i < pagine.size(); ++i)
                if (pagine[i]->KeyTip() == lettera)
                {
                    m_tab->setCurrentIndex(i);
                    MostraKeyTips(2);
                    return true;
                }
        }
        return false;
    }
    if (codice == Qt::Key_Escape)
    {
        if (m_livello == 2)
            MostraKeyTips(1);
        else
            NascondiKeyTips();
        return true;
    }
    if (lettera.isEmpty() || (modificatori & ~(Qt::AltModifier | Qt::ShiftModifier)))
    {
        // Any other key leaves the key tips and does its usual work.
        NascondiKeyTips();
        return false;
    }
    return TastoKeyTip(codice, lettera);
}
