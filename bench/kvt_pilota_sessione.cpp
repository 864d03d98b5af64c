// An office worker inside the real program, for bench_sessione: a small library the benchmark
// preloads into build/bin/gruv (LD_PRELOAD), so that the program runs as it is shipped and this
// library alone plays the user, through the windows' class and component names. It links Qt only.
//
// The session: the first login of ADMIN with its new password, the offer of the office data
// declined, the home page, "Cedolino" from the ribbon, the contract (KVT_SESSIONE_CONTRATTO) chosen
// in the list, its newest month's page on the screen, "Stampa" of the payslip window, "Stampa" of
// the print window (on paper: the print preview), the preview's pages shown and the preview
// closed, the print window closed. The payslip window stays open with its page.
//
// It tells the benchmark on its standard output, one line at a time:
//   PILOTA MESSAGGIO <text>   a message box was shown (answered No, or OK)
//   PILOTA PAGINA <title>     the month's page is shown: its title line
//   PILOTA ANTEPRIMA <n>      the print preview shows its n pages
//   PILOTA PRONTO             the session is where the benchmark measures it
// Pictures of the payslip window and of the preview, as the screen shows them, go into
// KVT_SESSIONE_SCHERMATE, when set.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <cstdlib>

namespace
{
const QString kPassword = QStringLiteral("Segreta1");

void Scrivi(const QString& riga)
{
    std::fputs(("PILOTA " + riga.simplified() + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QWidget* Visibile(const char* classe)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(classe))
            return w;
    return nullptr;
}

/// A picture of the window as the screen shows it (read from the screen, on an X server from its
/// root window).
void Salva(QWidget* w, const QString& nome)
{
    const QString cartella = qEnvironmentVariable("KVT_SESSIONE_SCHERMATE");
    if (cartella.isEmpty() || !w->screen())
        return;
    QDir().mkpath(cartella);
    const QRect g = w->frameGeometry();
    w->screen()
        ->grabWindow(0, g.x(), g.y(), g.width(), g.height())
        .save(cartella + u'/' + nome + QStringLiteral(".png"));
}

void Testo(QWidget* finestra, const char* campo, const QString& testo)
{
    if (auto* edit = finestra->findChild<QLineEdit*>(QString::fromLatin1(campo)))
        edit->setText(testo);
}

void Premi(QWidget* finestra, const char* pulsante)
{
    if (auto* p = finestra->findChild<QAbstractButton*>(QString::fromLatin1(pulsante)))
        QTimer::singleShot(0, p, [p] { p->click(); });
}

void Esegui(QWidget* finestra, const char* azione)
{
    if (auto* a = finestra->findChild<QAction*>(QString::fromLatin1(azione)))
        QTimer::singleShot(0, a, [a] { a->trigger(); });
}

/// The session's steps, one look at the windows every tenth of a second.
class Pilota : public QObject
{
  public:
    Pilota() : m_contratto(qEnvironmentVariable("KVT_SESSIONE_CONTRATTO"))
    {
        connect(&m_timer, &QTimer::timeout, this, &Pilota::Passo);
        m_timer.start(100);
    }

  private:
    enum class Fase
    {
        Accesso,
        Cedolino,
        Pagina,
        Anteprima,
        Chiusura,
        Fatto
    };

    void Passo()
    {
        if (m_occupato)
            return;
        if (RispondiMessaggio() || Accedi())
            return;
        switch (m_fase)
        {
        case Fase::Accesso:
            ApriCedolino();
            break;
        case Fase::Cedolino:
            ScegliContratto();
            break;
        case Fase::Pagina:
            LeggiPagina();
            break;
        case Fase::Anteprima:
            MostraAnteprima();
            break;
        case Fase::Chiusura:
            ChiudiStampe();
            break;
        case Fase::Fatto:
            break;
        }
    }

    /// A message box: told, then answered No (or OK).
    bool RispondiMessaggio()
    {
        auto* box = qobject_cast<QMessageBox*>(Visibile("QMessageBox"));
        if (!box)
            return false;
        if (box == m_box)
            return true;
        m_box = box;
        Scrivi(QStringLiteral("MESSAGGIO ") + box->text());
        QAbstractButton* pulsante = box->button(QMessageBox::No);
        if (!pulsante)
            pulsante = box->button(QMessageBox::Ok);
        if (pulsante)
            QTimer::singleShot(0, pulsante, [pulsante] { pulsante->click(); });
        return true;
    }

    /// The login of ADMIN: first with the empty password, which the program asks to change.
    bool Accedi()
    {
        if (QWidget* w = Visibile("Tform_KVTLogin"))
        {
            if (w != m_login)
            {
                m_login = w;
                Testo(w, "edit_utente", QStringLiteral("ADMIN"));
                Testo(w, "edit_password", m_cambiata ? kPassword : QString());
                Premi(w, "cmd_login");
            }
            return true;
        }
        if (QWidget* w = Visibile("Tform_KVTChangePassword"))
        {
            if (!m_cambiata)
            {
                m_cambiata = true;
                Testo(w, "edit_password", kPassword);
                Testo(w, "edit_conferma_password", kPassword);
                Premi(w, "cmd_salva");
            }
            return true;
        }
        return false;
    }

    /// The main window with its home page: "Cedolino" from the ribbon.
    void ApriCedolino()
    {
        QWidget* principale = Visibile("Tform_Principale");
        auto* home = principale ? principale->findChild<QWebEngineView*>(QStringLiteral("wb_index")) : nullptr;
        if (!home || !home->title().startsWith(QStringLiteral("Mirtane")))
            return;
        Esegui(principale, "a_cedolino");
        m_fase = Fase::Cedolino;
    }

    /// The payslip window: "Seleziona contratto", then the contract in the list.
    void ScegliContratto()
    {
        if (QWidget* elenco = Visibile("Tform_DataPicker"))
        {
            auto* griglia = elenco->findChild<QTableWidget*>(QStringLiteral("sg_Dati"));
            for (int r = 0; griglia && r < griglia->rowCount(); ++r)
                if (griglia->item(r, 0) && griglia->item(r, 0)->text().trimmed() == m_contratto)
                {
                    griglia->setCurrentCell(r, 0);
                    Premi(elenco, "cmd_ok");
                    m_fase = Fase::Pagina;
                    return;
                }
            return;
        }
        if (QWidget* cedolino = Visibile("Tform_KVTCedolino"); cedolino && !m_scelta)
        {
            m_scelta = true;
            Esegui(cedolino, "aSelezionaContratto");
        }
    }

    /// The month's page, once its text is there and painted: its picture, then "Stampa".
    void LeggiPagina()
    {
        QWidget* cedolino = Visibile("Tform_KVTCedolino");
        auto* vista = cedolino ? cedolino->findChild<QWebEngineView*>(QStringLiteral("wb_dettagli_cedolino")) : nullptr;
        if (!vista || !vista->url().isLocalFile())
            return;
        m_occupato = true;
        vista->page()->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                                     [this, cedolino](const QVariant& testo)
                                     { PaginaLetta(cedolino, testo.toString()); });
    }

    /// The page's text read: once it holds the month's title, its picture after it has been
    /// painted, then "Stampa".
    void PaginaLetta(QWidget* cedolino, const QString& testo)
    {
        const QStringList titolo = testo.split(u'\n').filter(QStringLiteral("Cedolino del mese di"));
        if (titolo.isEmpty())
        {
            m_occupato = false; // not written yet
            return;
        }
        QTimer::singleShot(1500, cedolino,
                           [this, cedolino, titolo]
                           {
                               Salva(cedolino, QStringLiteral("sessione_pagina"));
                               Scrivi(QStringLiteral("PAGINA ") + titolo.first());
                               Esegui(cedolino, "aStampa");
                               m_fase = Fase::Anteprima;
                               m_occupato = false;
                           });
    }

    /// The print window on the month: "Stampa" on paper opens the preview; its pages shown, its
    /// picture, and it closes.
    void MostraAnteprima()
    {
        if (QWidget* anteprima = Visibile("QPrintPreviewDialog"))
        {
            auto* pagine = anteprima->findChild<QPrintPreviewWidget*>();
            if (!pagine || pagine->pageCount() == 0)
                return;
            m_occupato = true;
            QTimer::singleShot(1500, anteprima,
                               [this, anteprima, pagine]
                               {
                                   Salva(anteprima, QStringLiteral("sessione_anteprima"));
                                   Scrivi(QStringLiteral("ANTEPRIMA %1").arg(pagine->pageCount()));
                                   anteprima->close();
                                   m_fase = Fase::Chiusura;
                                   m_occupato = false;
                               });
            return;
        }
        if (QWidget* stampe = Visibile("Tform_KVTStampe"); stampe && !m_stampata)
        {
            auto* tipo = stampe->findChild<QComboBox*>(QStringLiteral("combo_tipo_stampa"));
            if (!tipo || tipo->currentText() != QStringLiteral("Su carta"))
                return;
            m_stampata = true;
            Premi(stampe, "cmd_Stampa");
        }
    }

    /// Once the print has ended, the print window closes; the payslip window stays with its page.
    void ChiudiStampe()
    {
        if (Visibile("Tform_please_wait"))
            return;
        if (QWidget* stampe = Visibile("Tform_KVTStampe"))
        {
            auto* stampa = stampe->findChild<QAbstractButton*>(QStringLiteral("cmd_Stampa"));
            if (stampa && stampa->isEnabled())
                Premi(stampe, "cmd_Annulla");
            return;
        }
        m_fase = Fase::Fatto;
        m_timer.stop();
        Scrivi(QStringLiteral("PRONTO"));
    }

    QString m_contratto;
    QTimer m_timer;
    Fase m_fase = Fase::Accesso;
    bool m_occupato = false;
    bool m_cambiata = false;
    bool m_scelta = false;
    bool m_stampata = false;
    QPointer<QWidget> m_login;
    QPointer<QMessageBox> m_box;
};

void AvviaPilota()
{
    // Only the program's own process: the helpers it starts (the web engine's page process, the
    // layout helper) run as they are.
    ::unsetenv("LD_PRELOAD");
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        new Pilota;
}
Q_COREAPP_STARTUP_FUNCTION(AvviaPilota)
} // namespace
