#include "kvt_pilota_finestre.h"

#include "kvt_test_support.h"
#include "u_KVTGlobali.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace
{
void Scrivi(QWidget* finestra, const char* campo, const QString& testo)
{
    if (auto* edit = finestra->findChild<QLineEdit*>(QString::fromLatin1(campo)))
        edit->setText(testo);
}

void Premi(QWidget* finestra, const char* pulsante)
{
    if (auto* p = finestra->findChild<QPushButton*>(QString::fromLatin1(pulsante)))
        p->click();
}
} // namespace

KVTPilotaFinestre::KVTPilotaFinestre()
{
    connect(&m_timer, &QTimer::timeout, this, &KVTPilotaFinestre::Passo);
    m_timer.start(20);
}

void KVTPilotaFinestre::Passo()
{
    for (QWidget* w : QApplication::topLevelWidgets())
    {
        if (!w->isVisible())
            continue;
        const QString classe = QString::fromLatin1(w->metaObject()->className());
        if (classe != QLatin1String("Tform_KVTLogin") && classe != QLatin1String("Tform_KVTChangePassword") &&
            classe != QLatin1String("Tform_Principale"))
            continue;
        if (!TerminaSu.isEmpty() && classe == TerminaSu)
        {
            TerminaSu.clear();
            TagApplicazione = KVT_TAG_TERMINA;
            QApplication::closeAllWindows();
            return;
        }
        if (classe == QLatin1String("Tform_KVTLogin"))
        {
            ++LoginMostrati;
            if (Login.isEmpty())
            {
                Premi(w, "cmd_esci");
                return;
            }
            const auto [nome, password] = Login.takeFirst();
            Scrivi(w, "edit_utente", nome);
            Scrivi(w, "edit_password", password);
            if (!PrefissoSchermate.isEmpty())
                KVTSalvaSchermata(w, PrefissoSchermate + QStringLiteral("_login_%1").arg(LoginMostrati));
            Premi(w, "cmd_login");
            return;
        }
        if (classe == QLatin1String("Tform_KVTChangePassword"))
        {
            ++CambiMostrati;
            if (NuovePassword.isEmpty())
            {
                Premi(w, "cma_annulla");
                return;
            }
            const QString nuova = NuovePassword.takeFirst();
            Scrivi(w, "edit_password", nuova);
            Scrivi(w, "edit_conferma_password", nuova);
            if (!PrefissoSchermate.isEmpty())
                KVTSalvaSchermata(w, PrefissoSchermate + QStringLiteral("_password_%1").arg(CambiMostrati));
            Premi(w, "cmd_salva");
            return;
        }
        if (ChiudiPrincipale)
        {
            ++PrincipaliMostrati;
            TitoliPrincipale.append(w->windowTitle());
            w->close();
            return;
        }
    }
}
