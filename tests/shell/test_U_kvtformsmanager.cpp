#include "U_kvtformsmanager.h"
#include "U_kvtstampe_form.h"
#include "kvt_stato_desktop.h"
#include "kvt_test_support.h"
#include "u_KVTContratti_Form.h"
#include "u_KVTGestioneUtenti_Form.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace
{
/// The open windows of a class.
QList<QWidget*> Aperte(const char* classe)
{
    QList<QWidget*> w;
    for (QWidget* f : QApplication::topLevelWidgets())
        if (f->isVisible() && QLatin1String(f->metaObject()->className()) == QLatin1String(classe))
            w.append(f);
    return w;
}

/// Closes every window and lets the ones that free themselves go.
void ChiudiTutto()
{
    QApplication::closeAllWindows();
    KVTAttendi(30);
}
} // namespace

class FormsManagerTest : public KVTTestDatabase
{
protected:
    void SetUp() override
    {
        KVTTestDatabase::SetUp();
        UtenteCorrente.Utente = QStringLiteral("ADMIN");
        UtenteCorrente.Livello = 0;
    }
    void TearDown() override
    {
        ChiudiTutto();
        KVTTestDatabase::TearDown();
    }

    QWidget principale;
};

/// The classes that can be opened by name: eleven, three of them modal; the windows of this build
/// are registered, and only classes of the list can be.
TEST(FormsManager, TheListOfClassesAndTheWindowsOfThisBuild)
{
    const QStringList classi = TKVTFormsManager::Classi();
    EXPECT_EQ(classi.size(), 11);
    QStringList modali;
    for (const QString& c : classi)
        if (TKVTFormsManager::Modale(c))
            modali.append(c);
    EXPECT_EQ(modali, (QStringList{QStringLiteral("Tform_KVTGestioneUtenti"), QStringLiteral("Tform_KVTImportDBAccess"),
                                   QStringLiteral("Tform_KVTEmail")}));
    EXPECT_EQ(TKVTFormsManager::Sottotitolo(QStringLiteral("Tform_KVTAnagrafiche")),
              QStringLiteral("Gestione dei dati anagrafici di Datori, Dipendenti ed Assistiti"));
    EXPECT_TRUE(TKVTFormsManager::Sottotitolo(QStringLiteral("Tform_Qualsiasi")).isEmpty());
    EXPECT_TRUE(TKVTFormsManager::Disponibile(QStringLiteral("Tform_KVTGestioneUtenti")));
    EXPECT_TRUE(TKVTFormsManager::Disponibile(QStringLiteral("Tform_KVTLog")));
    EXPECT_FALSE(TKVTFormsManager::Registra(QStringLiteral("Tform_Qualsiasi"), [](QWidget*) { return new QWidget; }));
    EXPECT_FALSE(TKVTFormsManager::Disponibile(QStringLiteral("Tform_Qualsiasi")));
}

/// A name outside the list, a different letter case or a window not in this build: a message,
/// and nothing opens.
TEST_P(FormsManagerTest, ANameThatCannotBeOpenedGivesItsMessage)
{
    TKVTFormsManager manager(&principale);
    for (const QString& nome : {QStringLiteral("tform_kvtlog"), QStringLiteral("Tform_Inventata")})
        manager.MostraForm(nome);
    EXPECT_EQ(interazione.Messaggi,
              (QStringList{QStringLiteral("Form tform_kvtlog inesistente"), QStringLiteral("Form Tform_Inventata inesistente")}));
    EXPECT_TRUE(Aperte("Tform_KVTLog").isEmpty());
}

/// The log viewer (modeless) opened twice is one window, titled and centred; once closed, the
/// next choice opens a new one.
TEST_P(FormsManagerTest, AModelessWindowOpensOnceAndComesToTheFront)
{
    TKVTFormsManager manager(&principale);
    manager.MostraForm(QStringLiteral("Tform_KVTLog"));
    ASSERT_EQ(Aperte("Tform_KVTLog").size(), 1);
    QWidget* log = Aperte("Tform_KVTLog").first();
    EXPECT_TRUE(manager.FormAperta(QStringLiteral("Tform_KVTLog")));
    EXPECT_FALSE(manager.FormAperta(QStringLiteral("tform_kvtlog")));
    EXPECT_EQ(log->windowTitle(), QStringLiteral("Mirtane & GRUV  "));
    EXPECT_EQ(log->findChild<QLabel*>(QStringLiteral("label_title"))->text(), QStringLiteral("Log di Sistema"));
    const QPoint centroSchermo = principale.screen()->availableGeometry().center();
    EXPECT_LE((log->geometry().center() - centroSchermo).manhattanLength(), 2);

    log->showMinimized();
    manager.MostraForm(QStringLiteral("Tform_KVTLog"));
    EXPECT_EQ(Aperte("Tform_KVTLog"), QList<QWidget*>{log});
    EXPECT_FALSE(log->isMinimized());

    log->close(); // frees itself
    KVTAttendi(30);
    EXPECT_TRUE(Aperte("Tform_KVTLog").isEmpty());
    EXPECT_FALSE(manager.FormAperta(QStringLiteral("Tform_KVTLog")));
    manager.MostraForm(QStringLiteral("Tform_KVTLog"));
    EXPECT_EQ(Aperte("Tform_KVTLog").size(), 1);
    EXPECT_TRUE(interazione.Messaggi.isEmpty());
}

/// User management is modal: the call returns once it has closed; asked again while it is open,
/// it stays the only one.
TEST_P(FormsManagerTest, AModalWindowReturnsWhenClosedAndStaysTheOnlyOne)
{
    TKVTFormsManager manager(&principale);
    int aperteDurante = -1;
    QString sottotitolo;
    // Asked again once the window shows.
    KVTQuandoPronto([] { return !Aperte("Tform_KVTGestioneUtenti").isEmpty(); },
                    [&]
                    {
                        manager.MostraForm(QStringLiteral("Tform_KVTGestioneUtenti"));
                        const QList<QWidget*> aperte = Aperte("Tform_KVTGestioneUtenti");
                        aperteDurante = static_cast<int>(aperte.size());
                        if (aperte.isEmpty())
                            return;
                        sottotitolo = aperte.first()->findChild<QLabel*>(QStringLiteral("label_title"))->text();
                        aperte.first()->close();
                    });
    manager.MostraForm(QStringLiteral("Tform_KVTGestioneUtenti"));
    EXPECT_EQ(aperteDurante, 1);
    EXPECT_EQ(sottotitolo, QStringLiteral("Gestione Utenti"));
    EXPECT_TRUE(KVTAttendiFinche([] { return Aperte("Tform_KVTGestioneUtenti").isEmpty(); }, 10000));
}

/// A window registered with one line opens by its name, built with the main window as parent; a
/// later registration stands in for an earlier one until it is removed.
TEST_P(FormsManagerTest, ARegisteredWindowIsBuiltByItsFactory)
{
    const QString nome = QStringLiteral("Tform_KVTContratti");
    EXPECT_TRUE(TKVTFormsManager::Disponibile(nome));
    QWidget* genitore = nullptr;
    ASSERT_TRUE(TKVTFormsManager::Registra(nome, [&](QWidget* g) {
        genitore = g;
        auto* w = new QWidget(g, Qt::Window);
        auto* titolo = new QLabel(w);
        titolo->setObjectName(QStringLiteral("label_title"));
        return w;
    }));
    TKVTFormsManager manager(&principale);
    manager.MostraForm(nome);
    TKVTFormsManager::Annulla(nome);
    EXPECT_EQ(genitore, &principale);
    ASSERT_EQ(principale.findChildren<QLabel*>(QStringLiteral("label_title")).size(), 1);
    EXPECT_EQ(principale.findChild<QLabel*>(QStringLiteral("label_title"))->text(),
              QStringLiteral("Gestione dei contratti di lavoro"));
    EXPECT_FALSE(TKVTFormsManager::Disponibile(nome));
    TKVTFormsManager::Registra<Tform_KVTContratti>(); // the window of this build again
}

/// Every working window opened by name, as it opens: Enter pressed in a field presses none of its
/// commands (a search may answer Enter: it changes nothing), and Esc closes and frees a window
/// that is a dialog, without a question while nothing was typed. (The log viewer is no dialog;
/// the Access import keeps its own "Annulla" for a run in progress.)
TEST_P(FormsManagerTest, EnterPressesNoCommandAndEscClosesEveryWorkingWindow)
{
    TKVTFormsManager manager(&principale);
    for (const QString& nome : TKVTFormsManager::Classi())
    {
        SCOPED_TRACE(nome.toStdString());
        const bool esc = nome != QLatin1String("Tform_KVTLog") && nome != QLatin1String("Tform_KVTImportDBAccess");
        QPointer<QWidget> finestra;
        const auto controlla = [&]
        {
            const QList<QWidget*> aperte = Aperte(nome.toLatin1().constData());
            ASSERT_EQ(aperte.size(), 1);
            finestra = aperte.first();
            for (QPushButton* p : finestra->findChildren<QPushButton*>())
                if (!p->objectName().startsWith(QStringLiteral("cmd_Cerca"), Qt::CaseInsensitive))
                {
                    EXPECT_FALSE(p->isDefault() || (qobject_cast<QDialog*>(finestra) && p->autoDefault()))
                        << p->objectName().toStdString() << " \"" << p->text().toStdString() << "\"";
                }
            interazione.Domande.clear();
            if (esc)
                KVTPremiTasto(finestra, Qt::Key_Escape);
            else
                finestra->close();
        };
        if (TKVTFormsManager::Modale(nome))
        {
            const QByteArray classe = nome.toLatin1();
            KVTQuandoPronto([classe] { return !Aperte(classe.constData()).isEmpty(); }, controlla);
            manager.MostraForm(nome);
        }
        else
        {
            manager.MostraForm(nome);
            controlla();
        }
        KVTAttendi(30);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(finestra.isNull()) << "closed and freed";
        EXPECT_TRUE(interazione.Domande.isEmpty()) << interazione.Domande.join(u'\n').toStdString();
        EXPECT_TRUE(Aperte(nome.toLatin1().constData()).isEmpty());
    }
}

/// The payslip window left maximised (the settings file says so) opens maximised from the main
/// window, and left at its normal size opens at that size, centred. Run also on a real X server
/// with a window manager (kvt_gestore_finestre.sh), where the desktop maximises the window: the
/// window must still be maximised once its page view has made its surface.
TEST_P(FormsManagerTest, ThePayslipWindowLeftMaximisedOpensMaximised)
{
    principale.resize(900, 600);
    principale.show();
    TKVTFormsManager manager(&principale);
    ASSERT_TRUE(TKVTFormsManager::Disponibile(QStringLiteral("Tform_KVTCedolino")));
    ScriviIni(FileIni(), QStringLiteral("CEDOLINO"), QStringLiteral("Massimizzata"), QStringLiteral("1"));
    manager.MostraForm(QStringLiteral("Tform_KVTCedolino"));
    ASSERT_EQ(Aperte("Tform_KVTCedolino").size(), 1);
    QWidget* cedolino = Aperte("Tform_KVTCedolino").first();
    const QSize schermo = cedolino->screen()->availableGeometry().size();
    const auto massimizzata = [&]
    { return cedolino->isMaximized() && cedolino->frameGeometry().size() == schermo; };
    EXPECT_TRUE(KVTAttendiDesktop(massimizzata));
    // Still so once the desktop has handled the window and its page view has made its surface.
    EXPECT_TRUE(KVTAttendiDesktop([&] { return KVTFinestraSistemata(cedolino); }, 60000));
    EXPECT_TRUE(massimizzata()) << cedolino->frameGeometry().width() << "x" << cedolino->frameGeometry().height()
                                << " su " << schermo.width() << "x" << schermo.height();
    KVTSalvaSchermata(cedolino, QStringLiteral("Tform_KVTCedolino-massimizzata-") +
                                    QString::fromLatin1(qgetenv("QT_QPA_PLATFORM")));
    cedolino->showNormal();
    KVTAttendiDesktop([&] { return !cedolino->isMaximized(); });
    cedolino->close();
    KVTAttendi(50);
    EXPECT_EQ(LeggiIni(FileIni(), QStringLiteral("CEDOLINO"), QStringLiteral("Massimizzata")), QStringLiteral("0"));

    manager.MostraForm(QStringLiteral("Tform_KVTCedolino"));
    ASSERT_EQ(Aperte("Tform_KVTCedolino").size(), 1);
    cedolino = Aperte("Tform_KVTCedolino").first();
    EXPECT_TRUE(KVTAttendiDesktop([&] { return KVTFinestraSistemata(cedolino); }, 60000));
    EXPECT_FALSE(cedolino->isMaximized());
    EXPECT_EQ(cedolino->size(), QSize(984, 702));
}

/// True once a window the program has just shown stands as the user finds it: the window manager
/// has taken it in hand (its state "Normal") and the program has seen it put on screen, framed, its
/// page views with their surfaces made. Until the program has seen it on screen, the activation it
/// asked for as it showed the window is still to go to the window manager (Qt sends it once the
/// window is mapped), and would bring back a window minimised meanwhile.
bool InManoAlDesktop(QWidget* finestra)
{
    return KVTFinestraSistemata(finestra) && KVTStatoDesktop(finestra) == QLatin1String("Normal");
}

/// Each working window minimises alone: minimising the payslip window, or any other window the
/// main window opens by name, or a print window, leaves the main window as it is (under a desktop
/// without a task bar, the main window gone with it left an empty screen). No such window is
/// transient for the main window, whose transients the desktop would minimise with it. Run also
/// on a real X server with a window manager (kvt_gestore_finestre.sh), where the desktop reads the
/// windows' properties; the screen after each is saved.
TEST_P(FormsManagerTest, EachWorkingWindowMinimisesAlone)
{
    principale.resize(900, 600);
    principale.setWindowTitle(QStringLiteral("Mirtane & GRUV"));
    auto* testo = new QLabel(QStringLiteral("La finestra principale resta aperta"), &principale);
    testo->setGeometry(20, 20, 600, 40);
    principale.show();
    ASSERT_TRUE(KVTAttendiDesktop([&] { return principale.isVisible() && !principale.isMinimized(); }, 5000));
    TKVTFormsManager manager(&principale);
    QStringList finestre;
    for (const QString& nome : TKVTFormsManager::Classi())
        if (!TKVTFormsManager::Modale(nome))
            finestre.append(nome);
    finestre.append(QStringLiteral("Tform_KVTStampe"));
    const QString piattaforma = QGuiApplication::platformName();
    for (const QString& nome : finestre)
    {
        SCOPED_TRACE(nome.toStdString());
        QPointer<QWidget> finestra;
        if (nome == QLatin1String("Tform_KVTStampe"))
        {
            auto* stampe = new Tform_KVTStampe(&principale);
            stampe->setAttribute(Qt::WA_DeleteOnClose);
            stampe->ApriModalita(QString());
            finestra = stampe;
        }
        else
        {
            manager.MostraForm(nome);
            const QList<QWidget*> aperte = Aperte(nome.toLatin1().constData());
            ASSERT_EQ(aperte.size(), 1);
            finestra = aperte.first();
        }
        // A window manager minimises only a window it has taken in hand; and a window is minimised
        // as a user does it, once on screen.
        EXPECT_TRUE(KVTAttendiDesktop([&] { return InManoAlDesktop(finestra); }, 20000));
        EXPECT_FALSE(KVTTransitoriaDesktop(finestra)) << "transitoria per la finestra principale";
        KVTRiduciAIcona(finestra);
        // Once the desktop has minimised it (and whatever it minimises with it), the main window is
        // as it was.
        EXPECT_TRUE(KVTAttendiDesktop([&] { return KVTStatoDesktop(finestra) == QLatin1String("Iconic"); }, 20000));
        EXPECT_EQ(KVTStatoDesktop(&principale), QStringLiteral("Normal"));
        EXPECT_FALSE(principale.isMinimized());
        EXPECT_TRUE(principale.isVisible());
        if (piattaforma == QLatin1String("xcb") && nome == QLatin1String("Tform_KVTCedolino"))
        {
            QDir().mkpath(QStringLiteral(KVT_ARTIFACTS_DIR));
            principale.screen()->grabWindow(0).save(QStringLiteral(KVT_ARTIFACTS_DIR) +
                                                    QStringLiteral("/cedolino_ridotto_a_icona-schermo.png"));
        }
        finestra->showNormal();
        finestra->close();
        KVTAttendi(30);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

/// The payslip window minimised and chosen again from the ribbon comes back as it was: maximised
/// when it was maximised (not at its normal size), at its size otherwise. Run also on a
/// real X server with a window manager, where the desktop minimises and restores the window.
TEST_P(FormsManagerTest, ThePayslipWindowRestoredFromMinimisedComesBackAsItWas)
{
    principale.resize(900, 600);
    principale.show();
    TKVTFormsManager manager(&principale);
    ScriviIni(FileIni(), QStringLiteral("CEDOLINO"), QStringLiteral("Massimizzata"), QStringLiteral("1"));
    manager.MostraForm(QStringLiteral("Tform_KVTCedolino"));
    ASSERT_EQ(Aperte("Tform_KVTCedolino").size(), 1);
    QWidget* cedolino = Aperte("Tform_KVTCedolino").first();
    const QSize schermo = cedolino->screen()->availableGeometry().size();
    const auto massimizzata = [&]
    {
        return !cedolino->isMinimized() && cedolino->isMaximized() && cedolino->frameGeometry().size() == schermo &&
               InManoAlDesktop(cedolino);
    };
    ASSERT_TRUE(KVTAttendiDesktop(massimizzata, 20000));
    for (const bool massimizzataPrima : {true, false})
    {
        SCOPED_TRACE(massimizzataPrima ? "maximised" : "at its normal size");
        const QRect normale = cedolino->normalGeometry();
        KVTRiduciAIcona(cedolino);
        // Chosen again from the ribbon once minimised, as the program knows it from the desktop.
        ASSERT_TRUE(KVTAttendiDesktop(
            [&] { return KVTStatoDesktop(cedolino) == QLatin1String("Iconic") && cedolino->isMinimized(); }, 20000));
        manager.MostraForm(QStringLiteral("Tform_KVTCedolino"));
        ASSERT_EQ(Aperte("Tform_KVTCedolino").size(), 1);
        if (massimizzataPrima)
        {
            EXPECT_TRUE(KVTAttendiDesktop(massimizzata, 20000))
                << cedolino->frameGeometry().width() << "x" << cedolino->frameGeometry().height() << " su "
                << schermo.width() << "x" << schermo.height();
            // Still so once the desktop has settled.
            KVTAttendi(1000);
            EXPECT_TRUE(massimizzata());
            KVTSalvaSchermata(cedolino, QStringLiteral("Tform_KVTCedolino-ripristinata-") +
                                            QString::fromLatin1(qgetenv("QT_QPA_PLATFORM")));
            // At its normal size once the desktop has given it back (until then Qt still reports the
            // maximised size as the normal one).
            const QSize massima = cedolino->size();
            cedolino->showNormal();
            ASSERT_TRUE(KVTAttendiDesktop(
                [&] { return !cedolino->isMaximized() && cedolino->size() != massima && InManoAlDesktop(cedolino); },
                20000));
            continue;
        }
        EXPECT_TRUE(KVTAttendiDesktop(
            [&]
            {
                return !cedolino->isMinimized() && !cedolino->isMaximized() && InManoAlDesktop(cedolino) &&
                       cedolino->size() == normale.size();
            },
            20000))
            << cedolino->width() << "x" << cedolino->height() << " invece di " << normale.width() << "x"
            << normale.height();
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, FormsManagerTest, ::testing::Values(KVTBackend::SQLite), KVTNomeBackend);
