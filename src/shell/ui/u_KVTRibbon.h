#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QHBoxLayout;

// The ribbon of the main window: a row of tabs, each showing one page of titled groups of large
// buttons (picture above, caption below). Every button runs a QAction of the window, so the
// action's enabled state is the button's. A button may open a list of further actions instead.
//
// Key tips work as in the office programs people know: pressing and releasing Alt (or F10)
// shows a letter on every tab; typing it opens the tab and shows the letters of its buttons;
// typing a button's letters runs it (a list button opens its list). Esc goes back one level,
// a click anywhere hides the letters. Alt together with a tab's letter opens that tab at once.

/// One titled group of large buttons. When its page is too narrow for all of them the group
/// folds into one button with its title, which opens the list of its commands.
class TKVTRibbonGruppo : public QFrame
{
    Q_OBJECT

public:
    TKVTRibbonGruppo(const QString& titolo, QWidget* parent);

    QString Titolo() const;
    /// Folded into one button, or with all its buttons.
    void ImpostaCompatto(bool compatto);
    bool Compatto() const { return m_compattato; }
    /// Widths the group needs with all its buttons and folded.
    int LarghezzaEspansa() const;
    int LarghezzaCompatta() const;
    /// A large button that runs the action: the action's picture, its text without the "&"
    /// (on two lines when long) and its tooltip. `keyTip` is the button's key tip; empty: the
    /// letter the "&" of the action's text marks.
    QToolButton* AggiungiPulsante(QAction* azione, const QString& keyTip = QString());
    /// A large button that opens the list of `voci` (their "&" letters pick an item from the
    /// keyboard); the action gives the picture, caption and enabled state.
    QToolButton* AggiungiElenco(QAction* azione, const QList<QAction*>& voci, const QString& keyTip = QString());

    /// The buttons of the group, the folded one last (the ones on screen are visible).
    QList<QToolButton*> Pulsanti() const;

private:
    QToolButton* NuovoPulsante(QAction* azione, const QString& keyTip);
    void AggiornaCompatto();

    QLabel* m_titolo;
    QWidget* m_espanso;
    QHBoxLayout* m_riga;
    QToolButton* m_compatto;
    QList<QToolButton*> m_pulsanti;
    bool m_compattato = false;
};

/// One page of the ribbon: its groups from left to right.
class TKVTRibbonPagina : public QWidget
{
    Q_OBJECT

public:
    TKVTRibbonPagina(const QString& caption, const QString& keyTip, QWidget* parent);

    QString Caption() const { return m_caption; }
    QString KeyTip() const { return m_keyTip; }

    TKVTRibbonGruppo* AggiungiGruppo(const QString& nome, const QString& titolo);
    QList<TKVTRibbonGruppo*> Gruppi() const { return m_gruppi; }
    /// Every button of the page, group after group.
    QList<QToolButton*> Pulsanti() const;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    /// Folds groups from the right until the page fits its width.
    void Disponi();

    QString m_caption;
    QString m_keyTip;
    QHBoxLayout* m_riga;
    QList<TKVTRibbonGruppo*> m_gruppi;
};

/// The ribbon: the tab row (tabs and help button) over the pages.
class TKVTRibbon : public QWidget
{
    Q_OBJECT

public:
    explicit TKVTRibbon(QWidget* parent = nullptr);
    ~TKVTRibbon() override;

    /// A new page with its tab. `keyTip` empty: the first letter of the caption.
    TKVTRibbonPagina* AggiungiPagina(const QString& nome, const QString& caption, const QString& keyTip = QString());
    /// Removes the tab with this caption and its page (the groups and buttons on it are freed).
    /// False when no tab has this caption.
    bool RimuoviPagina(const QString& caption);
    /// The pages in tab order.
    QList<TKVTRibbonPagina*> Pagine() const;
    TKVTRibbonPagina* PaginaCorrente() const;
    void ImpostaPaginaCorrente(TKVTRibbonPagina* pagina);

    /// The width that shows every group of every page with all its buttons.
    int LarghezzaCompleta() const;

    /// The ribbon's caption: the title of its window, shown once, in the window's title bar.
    QString Caption() const;
    void ImpostaCaption(const QString& caption);
    QToolButton* PulsanteAiuto() const { return m_aiuto; }

    /// Key tips shown: 0 none, 1 the tabs', 2 the buttons' of the current page.
    int LivelloKeyTips() const { return m_livello; }
    /// The key tip of every button of the current page as it is shown (the letter of the
    /// button's "&", made unique on the page with a digit when two buttons share it).
    QString KeyTipPulsante(const QToolButton* pulsante) const;
    void MostraKeyTips(int livello);
    void NascondiKeyTips();

signals:
    /// The help button was pressed.
    void HelpButtonClick();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    struct KeyTip
    {
        QString Testo;
        QPointer<QWidget> Bersaglio; // a button, or null for a tab
        int Tab = -1;
        QLabel* Etichetta = nullptr;
    };

    bool TastoKeyTip(int tasto, const QString& testo);
    void EseguiKeyTip(const KeyTip& tip);
    QList<KeyTip> KeyTipsPagina(TKVTRibbonPagina* pagina) const;
    void CancellaEtichette();

    QTabBar* m_tab;
    QStackedWidget* m_pagine;
    QString m_caption;
    QToolButton* m_aiuto;

    int m_livello = 0;
    bool m_soloAlt = false;
    QString m_digitato;
    QList<KeyTip> m_tips;
};
