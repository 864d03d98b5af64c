/*
 * Opens the program's windows by class name. A table gives each class its subtitle and whether it
 * is modal. A registry of factories, filled on its first use, gives the windows that can be built,
 * and only names in the table are accepted. MostraForm brings an open window of the class to the
 * front, or else builds one, centres it and shows it without blocking, runs it as a dialog, or
 * waits in a local event loop until it is destroyed. Open windows are found by matching the class
 * name of visible top-level widgets, so nothing keeps a list of them.
 */
#include "U_kvtformsmanager.h"

#include "U_kvtemail_form.h"
#include "U_kvtimportdbaccess_form.h"
#include "u_KVTAnagrafiche_Form.h"
#include "u_KVTAzienda_FormDatiAzienda.h"
#include "u_KVTCedolino_Form.h"
#include "u_KVTContratti_Form.h"
#include "u_KVTFasceContributi_Form.h"
#include "u_KVTGestioneUtenti_Form.h"
#include "u_KVTIndennita_Form.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog_Form.h"
#include "u_KVTMinimiRetributivi_Form.h"
#include "u_KVTUtilsQt.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace
{
struct SKVTClasseFinestra
{
    const char* Nome;
    const char* Sottotitolo;
    bool Modale;
};

// Every window that can be opened by class name, with its subtitle and how it is shown.
const SKVTClasseFinestra kClassi[] = {
    {"Tform_Azienda_DatiAzienda", "Gestione dei dati anagrafici aziendali", false},
    {"Tform_KVTAnagrafiche", "Gestione dei dati anagrafici di Datori, Dipendenti ed Assistiti", false},
    {"Tform_KVTContratti", "Gestione dei contratti di lavoro", false},
    {"Tform_KVTCedolino", "Elaborazione del cedolino mensile", false},
    {"Tform_KVTIndennita", "Tabelle di sistema - Indennità", false},
    {"Tform_KVTFasceContributi", "Tabelle di sistema - Fasce Contributi", false},
    {"Tform_KVTMinimiRetributivi", "Tabelle di sistema - Minimi Retributivi", false},
    {"Tform_KVTGestioneUtenti", "Gestione Utenti", true},
    {"Tform_KVTImportDBAccess", "Importazione Database", true},
    {"Tform_KVTEmail", "Email", true},
    {"Tform_KVTLog", "Log di Sistema", false},
};

const SKVTClasseFinestra* Classe(const QString& nome)
{
    // A linear search, since the table is short. The first entry with the same name wins, and an
    // unknown name gives nullptr.
    for (const SKVTClasseFinestra& c : kClassi)
        if (nome == QLatin1String(c.Nome))
            return &c;
    return nullptr;
}

QHash<QString, TKVTFormsManager::Fabbrica>& Registro();

/// The windows of this build, one line each.
void RegistraFinestre()
{
    TKVTFormsManager::Registra<Tform_Azienda_DatiAzienda>();
    TKVTFormsManager::Registra<Tform_KVTAnagrafiche>();
    TKVTFormsManager::Registra<Tform_KVTContratti>();
    TKVTFormsManager::Registra<Tform_KVTCedolino>();
    TKVTFormsManager::Registra<Tform_KVTIndennita>();
    TKVTFormsManager::Registra<Tform_KVTFasceContributi>();
    TKVTFormsManager::Registra<Tform_KVTMinimiRetributivi>();
    TKVTFormsManager::Registra<Tform_KVTGestioneUtenti>();
    TKVTFormsManager::Registra<Tform_KVTLog>();
    TKVTFormsManager::Registra<Tform_KVTImportDBAccess>();
    TKVTFormsManager::Registra<Tform_KVTEmail>();
}

QHash<QString, TKVTFormsManager::Fabbrica>& Registro()
{
    static QHash<QString, TKVTFormsManager::Fabbrica> registro;
    static bool pronto = false;
    if (!pronto)
    {
        // The flag is set before registering because Registra calls Registro. A registration that
        // reaches this point again then finds the registry ready instead of starting the
        // registration over.
        pronto = true;
        RegistraFinestre();
    }
    return registro;
}

/// The open windows of a class: windows of the application, closed ones left out.
QList<QWidget*> FinestreAperte(const QString& nome)
{
    QList<QWidget*> aperte;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && QLatin1String(w->metaObject()->className()) == nome)
            aperte.append(w);
    return aperte;
}

void Centra(QWidget* finestra, const QWidget* principale)
{
    const QScreen* schermo = principale ? principale->screen() : QGuiApplication::primaryScreen();
    if (!schermo)
        return;
    // A window never given a size takes the size its layout suggests first, so the centring uses
    // its real width and height.
    if (!finestra->testAttribute(Qt::WA_Resized))
        finestra->adjustSize();
    const QRect area = schermo->availableGeometry();
    // Moving a window drops its maximised state: a window that opens maximised keeps it, and
    // comes back centred when the user restores it.
    const Qt::WindowStates stato = finestra->windowState();
    // Example: an available area of 1920x1040 at 0,0 has its centre at 959,519, so an 800x600
    // window goes to 559,219.
    finestra->move(area.center() - QPoint(finestra->width() / 2, finestra->height() / 2));
    if (finestra->windowState() != stato)
        finestra->setWindowState(stato);
}
} // namespace

TKVTFormsManager::TKVTFormsManager(QWidget* principale)
    : m_principale(principale)
{
}

void TKVTFormsManager::MostraForm(const QString& nome)
{
    // There is one window per class: asking again only brings the open one back.
    if (FormAperta(nome))
    {
        PortaInPrimoPiano(nome);
        return;
    }
    const Fabbrica fabbrica = Registro().value(nome);
    if (!fabbrica)
    {
        // The same message is shown for a name missing from the registry and for a name that was
        // cancelled with Annulla.
        KVTInterazione().Messaggio(QStringLiteral("Form ") + nome + QStringLiteral(" inesistente"));
        return;
    }
    QWidget* finestra = fabbrica(m_principale);
    // A factory may return a child widget: it is made a top-level window so that it can be shown,
    // centred and closed on its own.
    if (!finestra->isWindow())
        finestra->setWindowFlag(Qt::Window);
    // Each window deletes itself on closing, which keeps FinestreAperte accurate and ends the wait
    // below through destroyed.
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    finestra->setWindowTitle(QStringLiteral("Mirtane & GRUV  "));
    if (auto* titolo = finestra->findChild<QLabel*>(QStringLiteral("label_title")))
        titolo->setText(Sottotitolo(nome));
    Centra(finestra, m_principale);
    if (!Modale(nome))
    {
        // A working window minimises alone, leaving the main window as it is.
        KVTFinestraIndipendente(finestra);
        finestra->show();
        finestra->raise();
        finestra->activateWindow();
        return;
    }
    if (auto* dialogo = qobject_cast<QDialog*>(finestra))
    {
        dialogo->exec(); // frees the window when it closes
        return;
    }
    // A modal window that is not a dialog: wait here until it has closed and gone.
    QEventLoop attesa;
    QObject::connect(finestra, &QObject::destroyed, &attesa, &QEventLoop::quit);
    finestra->setWindowModality(Qt::ApplicationModal);
    finestra->show();
    // The local loop keeps events running while MostraForm blocks, and returns once the window has
    // been destroyed.
    attesa.exec();
}

bool TKVTFormsManager::FormAperta(const QString& nome) const
{
    return !FinestreAperte(nome).isEmpty();
}

void TKVTFormsManager::PortaInPrimoPiano(const QString& nome) const
{
    for (QWidget* w : FinestreAperte(nome))
    {
        // A minimised window comes back as it was: maximised when it was maximised.
        if (w->isMinimized())
            w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        w->show();
        w->raise();
        w->activateWindow();
    }
}

bool TKVTFormsManager::Disponibile(const QString& nome)
{
    return Registro().contains(nome);
}

QStringList TKVTFormsManager::Classi()
{
    QStringList nomi;
    // These are all the names in the table, whether registered or not. Disponibile tells which
    // ones can be built.
    for (const SKVTClasseFinestra& c : kClassi)
        nomi.append(QLatin1String(c.Nome));
    return nomi;
}

QString TKVTFormsManager::Sottotitolo(const QString& nome)
{
    const SKVTClasseFinestra* c = Classe(nome);
    return c ? QString::fromUtf8(c->Sottotitolo) : QString();
}

bool TKVTFormsManager::Modale(const QString& nome)
{
    const SKVTClasseFinestra* c = Classe(nome);
    // An unknown name is not modal.
    return c && c->Modale;
}

bool TKVTFormsManager::Registra(const QString& nome, Fabbrica fabbrica)
{
    // A name outside the table, or an empty factory, is refused, so every registered window has a
    // subtitle and a known mode. Registering the same name again replaces its factory.
    if (!Classe(nome) || !fabbrica)
        return false;
    Registro().insert(nome, std::move(fabbrica));
    return true;
}

void TKVTFormsManager::Annulla(const QString& nome)
{
    // Only the factory goes: windows of the class that are already open stay open.
    Registro().remove(nome);
}
