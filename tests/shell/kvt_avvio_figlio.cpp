// The program's own start (KVTMain, all that the executable's main runs) in a program folder of
// its own, with a pilot in place of the office worker: the first login of ADMIN with its new
// password, then "Cedolino" from the ribbon, the contract chosen in the list and its month's page
// on the screen. Run by the start's tests in the environment they choose (as root, without the web
// engine's sandbox variable).
//
//   kvt_avvio_figlio <program folder> <contract number>
//
// It tells its parent on its standard output, one line at a time:
//   MESSAGGIO <text>   a message box was shown (answered No, or OK)
//   HOME <title>       the main window shows its home page
//   PAGINA <text>      the month's page is shown: the text of the page, on one line
// and ends as the program does once the page is there (its windows closed). A picture of the
// payslip window goes into the build's test artifacts as "avvio_figlio_pagina".
#include "kvt_pilota_finestre.h"
#include "kvt_test_support.h"
#include "u_KVTAnteprimaHTML.h"
#include "u_KVTAvvio.h"
#include "u_KVTCedolino_Form.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_Principale.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>

namespace
{
QString g_contratto;

void Scrivi(const QString& riga)
{
    std::fputs((riga.simplified() + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

template <typename T> T* Visibile(const char* classe)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qstrcmp(w->metaObject()->className(), classe) == 0)
            return static_cast<T*>(w);
    return nullptr;
}

/// What the office worker does after the login, one step at a time.
class Pilota : public QObject
{
  public:
    Pilota()
    {
        m_accesso.Login = {{QStringLiteral("ADMIN"), QString()}};
        m_accesso.NuovePassword = {QStringLiteral("Segreta1")};
        m_accesso.ChiudiPrincipale = false;
        connect(&m_timer, &QTimer::timeout, this, &Pilota::Passo);
        m_timer.start(100);
    }

  private:
    void Passo()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            {
                Scrivi(QStringLiteral("MESSAGGIO ") + box->text());
                QAbstractButton* pulsante = box->button(QMessageBox::No);
                if (!pulsante)
                    pulsante = box->button(QMessageBox::Ok);
                if (pulsante)
                    pulsante->click();
                else
                    box->close();
                return;
            }
        if (auto* elenco = Visibile<QWidget>("Tform_DataPicker"))
        {
            auto* griglia = elenco->findChild<QTableWidget*>(QStringLiteral("sg_Dati"));
            for (int r = 0; griglia && r < griglia->rowCount(); ++r)
                if (griglia->item(r, 0) && griglia->item(r, 0)->text().trimmed() == g_contratto)
                {
                    griglia->setCurrentCell(r, 0);
                    if (auto* ok = elenco->findChild<QPushButton*>(QStringLiteral("cmd_ok")))
                        ok->click();
                    return;
                }
            return;
        }
        if (auto* cedolino = Visibile<Tform_KVTCedolino>("Tform_KVTCedolino"))
        {
            if (!m_scelto)
            {
                m_scelto = true;
                QTimer::singleShot(0, cedolino, [cedolino] { cedolino->aSelezionaContratto->trigger(); });
                return;
            }
            if (m_letta || cedolino->FilePagina().isEmpty() ||
                cedolino->wb_dettagli_cedolino->url().toLocalFile() != cedolino->FilePagina())
                return;
            m_letta = true;
            cedolino->wb_dettagli_cedolino->page()->runJavaScript(
                QStringLiteral("document.body ? document.body.innerText : ''"),
                [this, cedolino](const QVariant& testo)
                {
                    if (!testo.toString().contains(QStringLiteral("Ore/GG")) &&
                        !testo.toString().contains(QStringLiteral("2025")))
                    {
                        m_letta = false; // not drawn yet
                        return;
                    }
                    m_timer.stop();
                    // The picture once the page has been painted.
                    QTimer::singleShot(1500, cedolino,
                                       [cedolino, testo]
                                       {
                                           KVTSalvaSchermata(cedolino, QStringLiteral("avvio_figlio_pagina"));
                                           Scrivi(QStringLiteral("PAGINA ") + testo.toString());
                                           TagApplicazione = KVT_TAG_TERMINA;
                                           QApplication::closeAllWindows();
                                       });
                });
            return;
        }
        auto* principale = Visibile<Tform_Principale>("Tform_Principale");
        if (principale && !m_aperto && principale->wb_index &&
            principale->wb_index->title() == QStringLiteral("Mirtane & GRUV 4"))
        {
            m_aperto = true;
            Scrivi(QStringLiteral("HOME ") + principale->wb_index->title());
            if (auto* azione = principale->findChild<QAction*>(QStringLiteral("a_cedolino")))
                QTimer::singleShot(0, azione, [azione] { azione->trigger(); });
        }
    }

    KVTPilotaFinestre m_accesso;
    QTimer m_timer;
    bool m_aperto = false;
    bool m_scelto = false;
    bool m_letta = false;
};

void AvviaPilota()
{
    new Pilota;
}
Q_COREAPP_STARTUP_FUNCTION(AvviaPilota)
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    ImpostaPercorsoEseguibile(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/gruv"));
    g_contratto = QString::fromLocal8Bit(argv[2]);
    int n = 1;
    return KVTMain(n, argv);
}
