// The rule of the screen on every window of the program, on the small screen the test runs on
// (the offscreen platform given a screen of 1024 x 600 or 1280 x 720, tests/data/schermi): each
// window whole inside the screen, its buttons and texts whole inside it, a picture of each saved.
#include "U_kvtformsmanager.h"
#include "kvt_principale_test.h"
#include "kvt_stato_desktop.h"
#include "kvt_test_cedolino.h"
#include "u_KVTApplicazione.h"
#include "u_KVTCedolino_EditMovimento_Form.h"
#include "u_KVTCedolino_Form.h"
#include "u_KVTChangePassword_Form.h"
#include "u_KVTDatabase_FormWizard.h"
#include "u_KVTDesigner_Form.h"
#include "u_KVTIni.h"
#include "u_KVTInterazioneQt.h"
#include "u_KVTLimiteSchermo.h"
#include "u_KVTLogin_Form.h"
#include "u_KVTPleaseWait_Form.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QScrollBar>
#include <QTabWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace
{
QString Testo(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

/// The screen the test runs on, as "offscreen_1024x600" (platform and size).
QString NomeSchermo()
{
    const QSize s = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1_%2x%3").arg(QGuiApplication::platformName()).arg(s.width()).arg(s.height());
}

/// True when the widget is whole inside each part that holds it up to its window; the content of
/// a scroll area counts as whole (the user scrolls to it).
bool Intero(const QWidget* w, const QWidget* finestra)
{
    for (const QWidget* p = w; p != finestra; p = p->parentWidget())
    {
        const QWidget* genitore = p->parentWidget();
        if (!genitore)
            return false;
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(genitore->parentWidget());
            area && area->viewport() == genitore)
            return true;
        if (!genitore->rect().contains(p->geometry()))
            return false;
    }
    return true;
}

/// The output of an X tool run on the window (on an X server), empty when it fails.
QString UscitaX(const QString& programma, const QStringList& argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

/// The window with its frame where the desktop shows it. On an X server it is read from the server:
/// the window's place and size (xwininfo) with the frame the window manager says it drew round it
/// (_NET_FRAME_EXTENTS, xprop). Qt keeps a copy of the frame's size, and one read while the window
/// manager was still framing the window stays until the window moves again. Elsewhere Qt's own.
QRect Riquadro(QWidget* finestra)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return finestra->frameGeometry();
    const QString id = QString::number(finestra->winId());
    const QString info = UscitaX(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const auto valore = [&info](const char* nome)
    {
        const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(nome)));
        return re.match(info).captured(1).toInt();
    };
    QRect riquadro(valore("Absolute upper-left X"), valore("Absolute upper-left Y"), valore("Width"), valore("Height"));
    const QRegularExpression bordi(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const QRegularExpressionMatch m = bordi.match(
        UscitaX(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}));
    if (m.hasMatch())
        riquadro = riquadro.marginsAdded(
            QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt()));
    return riquadro;
}

/// What stands cut in a window: its frame beyond the free area of its screen, a button or a
/// text not whole (a text shorter than its one line, a wrapped text lower than its lines).
QStringList Tagli(QWidget* finestra)
{
    QStringList tagli;
    const QRect area = finestra->screen()->availableGeometry();
    if (const QRect riquadro = Riquadro(finestra); !area.contains(riquadro))
        tagli << QStringLiteral("finestra %1 oltre lo schermo %2").arg(Testo(riquadro), Testo(area));
    for (const QAbstractButton* b : finestra->findChildren<QAbstractButton*>())
        if (b->window() == finestra && b->isVisibleTo(finestra) && !Intero(b, finestra))
            tagli << QStringLiteral("pulsante %1 \"%2\" tagliato").arg(b->objectName(), b->text());
    for (const QLabel* l : finestra->findChildren<QLabel*>())
    {
        if (l->window() != finestra || !l->isVisibleTo(finestra) || l->text().isEmpty())
            continue;
        const bool corto =
            l->wordWrap() ? l->height() < l->heightForWidth(l->width()) : l->width() < l->minimumSizeHint().width();
        if (corto || !Intero(l, finestra))
            tagli << QStringLiteral("testo %1 \"%2\" tagliato (%3)")
                         .arg(l->objectName(), l->text().left(60), Testo(l->geometry()));
    }
    return tagli;
}

/// True once the desktop has put the window on screen: exposed and, where a window manager frames
/// the windows (an X server), framed (a window without a frame of its own aside).
bool SulloSchermo(const QWidget* finestra)
{
    const QWindow* nativa = finestra->windowHandle();
    const bool cornice =
        QGuiApplication::platformName() == QLatin1String("xcb") && !(finestra->windowFlags() & Qt::FramelessWindowHint);
    return finestra->isVisible() && nativa && nativa->isExposed() && (!cornice || !nativa->frameMargins().isNull());
}

/// Checks a window once the desktop has put it on screen and saves its picture as
/// "schermo_<platform>_<screen>_<name>". A busy desktop places and frames a window, and answers the
/// program's own placing, some time after it shows: nothing may stay cut once it has (a bounded
/// wait), and where it failed, what stands cut is told.
void Controlla(QWidget* finestra, const QString& nome)
{
    ASSERT_TRUE(KVTAttendiDesktop([&] { return SulloSchermo(finestra); })) << nome.toStdString();
    KVTAttendiDesktop([&] { return Tagli(finestra).isEmpty(); });
    EXPECT_EQ(Tagli(finestra), QStringList()) << nome.toStdString();
    KVTSalvaSchermata(finestra, QStringLiteral("schermo_") + NomeSchermo() + u'_' + nome);
}

/// Runs `apri`, which shows a modal window and waits for it; the window is checked when it shows,
/// then closed as with "Annulla".
void ControllaModale(const QString& nome, const std::function<void()>& apri)
{
    bool vista = false;
    QTimer attesa;
    attesa.setInterval(50);
    QObject::connect(&attesa, &QTimer::timeout,
                     [&]
                     {
                         QWidget* modale = QApplication::activeModalWidget();
                         if (!modale || vista)
                             return;
                         vista = true;
                         attesa.stop();
                         Controlla(modale, nome);
                         if (auto* dialogo = qobject_cast<QDialog*>(modale))
                             dialogo->reject();
                         else
                             modale->close();
                     });
    attesa.start();
    apri();
    attesa.stop();
    EXPECT_TRUE(vista) << nome.toStdString();
}

QWidget* FinestraAperta(const QString& classe)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && QLatin1String(w->metaObject()->className()) == classe)
            return w;
    return nullptr;
}
} // namespace

class LimiteSchermoTest : public KVTTestPrincipale
{
  protected:
    void SetUp() override
    {
        KVTTestPrincipale::SetUp();
        if (HasFatalFailure())
            return;
        KVTInstallaLimiteSchermo(*qApp);
        InstallaHomePage();
        for (const char* cartella : {"Data", "Icone"})
            KVTCopiaCartella(QStringLiteral(KVT_RUNTIME_DIR) + u'/' + QString::fromLatin1(cartella),
                             ambiente->Cartella() + QString::fromLatin1(cartella));
        QDir(ambiente->Cartella()).mkpath(QStringLiteral("Temp"));
    }

    QString Nome(const QString& finestra) const
    {
        return finestra + u'-' + QString::fromStdString(KVTNomeBackend({GetParam(), 0}));
    }
};

// The main window, left on a larger screen (1.900 x 1.150 at 200, 150), opens inside this one; every
// window the main window opens by name, the print window, the designer, the connection, login,
// password, progress, row picker and day windows: each whole inside the screen, its buttons and
// texts whole.
TEST_P(LimiteSchermoTest, EveryWindowOfTheProgramFitsTheScreen)
{
    ScriviIni(FileIni(), QStringLiteral("PRINCIPALE"), QStringLiteral("Geometria"),
              QStringLiteral("200,150,1900,1150,0"));
    auto principale = Entra(0);
    ASSERT_TRUE(principale);
    MostraEAttendi(*principale);
    Controlla(principale.get(), Nome(QStringLiteral("Tform_Principale")));

    TKVTFormsManager gestore(principale.get());
    for (const QString& classe : TKVTFormsManager::Classi())
    {
        SCOPED_TRACE(classe.toStdString());
        if (TKVTFormsManager::Modale(classe))
        {
            ControllaModale(Nome(classe), [&] { gestore.MostraForm(classe); });
            continue;
        }
        gestore.MostraForm(classe);
        QWidget* finestra = FinestraAperta(classe);
        ASSERT_TRUE(finestra);
        Controlla(finestra, Nome(classe));
        finestra->close();
        KVTAttendi(50);
    }

    QWidget* stampe = principale->ApriStampe(QString());
    Controlla(stampe, Nome(QStringLiteral("Tform_KVTStampe")));
    stampe->close();

    ControllaModale(Nome(QStringLiteral("Tform_KVTDesigner")),
                    [&]
                    {
                        Tform_KVTDesigner designer(SKVTContestoDesigner{}, principale.get());
                        designer.exec();
                    });
    ControllaModale(Nome(QStringLiteral("Tform_ModificaDatiCedolino")),
                    [&]
                    {
                        Tform_ModificaDatiCedolino dati(principale.get());
                        dati.Esegui(SKVTWizardMovimenti{}, false, true, true, true, true);
                    });
    // The row picker of the movement types, as wide as a caller may ask (1.440 px).
    ControllaModale(Nome(QStringLiteral("Tform_DataPicker")),
                    [&]
                    {
                        TKVTInterazioneQt qt;
                        qt.Seleziona({QStringLiteral("SELECT Codice, Descrizione FROM vw_MovimentiTipi"), {}},
                                     QStringLiteral("#Codice#"), QStringLiteral("Codice,Descrizione"),
                                     QStringLiteral("20,80"), 1440);
                    });
    const std::function<QDialog*()> dialoghi[] = {
        [&]() -> QDialog* { return new Tform_KVTDatabaseParametri(principale.get()); },
        [&]() -> QDialog* { return new Tform_KVTChangePassword(principale.get()); },
        [&]() -> QDialog* { return new Tform_KVTLogin(principale.get()); },
    };
    for (const auto& nuovo : dialoghi)
    {
        const std::unique_ptr<QDialog> dialogo(nuovo());
        ControllaModale(Nome(QString::fromLatin1(dialogo->metaObject()->className())), [&] { dialogo->exec(); });
    }
    {
        Tform_please_wait attesa(principale.get());
        attesa.show();
        Controlla(&attesa, Nome(QStringLiteral("Tform_please_wait")));
    }
    // The login window closed without a user ends the program: not in this test.
    TagApplicazione = 0;

    // Left maximised with the place and size of a larger screen: restored, inside this one.
    principale->close();
    principale.reset();
    ScriviIni(FileIni(), QStringLiteral("PRINCIPALE"), QStringLiteral("Geometria"),
              QStringLiteral("200,150,1900,1150,1"));
    principale = Entra(0);
    MostraEAttendi(*principale);
    EXPECT_TRUE(principale->isMaximized());
    principale->showNormal();
    const QRect area = principale->screen()->availableGeometry();
    EXPECT_TRUE(
        KVTAttendiDesktop([&] { return !principale->isMaximized() && area.contains(Riquadro(principale.get())); }))
        << Testo(Riquadro(principale.get())).toStdString();
}

// The main window left maximised with the place and size of a larger screen (1.900 x 1.150 at 200,
// 150) keeps, maximised, a size and place of its own inside this screen, set before it is on
// screen: the size the desktop gives it back when it leaves the maximised state fits the screen
// however late the desktop answers.
TEST_P(LimiteSchermoTest, AWindowLeftMaximisedOnALargerScreenComesBackInsideThisOne)
{
    ScriviIni(FileIni(), QStringLiteral("PRINCIPALE"), QStringLiteral("Geometria"),
              QStringLiteral("200,150,1900,1150,1"));
    auto principale = Entra(0);
    ASSERT_TRUE(principale);
    MostraEAttendi(*principale);
    EXPECT_TRUE(principale->isMaximized());
    const QRect area = principale->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(principale->normalGeometry())) << Testo(principale->normalGeometry()).toStdString();
    principale->showNormal();
    EXPECT_TRUE(KVTAttendiDesktop(
        [&] { return !principale->isMaximized() && area.contains(Riquadro(principale.get())); }, 60000))
        << Testo(Riquadro(principale.get())).toStdString();
    KVTSalvaSchermata(principale.get(),
                      QStringLiteral("schermo_") + NomeSchermo() + QStringLiteral("_principale_ripristinata"));
}

KVT_SU_ENTRAMBI(LimiteSchermoTest);

// The program's own boxes with long texts: a message of eighty lines scrolls inside a box whose
// "OK" stays in sight, a question of one long paragraph and a file path with no blank wrap, and the
// dismissal's request wraps in its input box, "Annulla" whole.
TEST(LimiteSchermo, LongMessagesWrapAndScrollInsideTheScreen)
{
    KVTInstallaLimiteSchermo(*qApp);
    // "Sì" and "No" as the program shows them.
    KVTCaricaTraduzioniQt(*qApp);
    TKVTInterazioneQt interazione;
    QStringList righe;
    for (int i = 1; i <= 80; ++i)
        righe << QStringLiteral("Contratto N° %1: manca la data di assunzione.").arg(i);
    ControllaModale(QStringLiteral("messaggio_ottanta_righe"),
                    [&] { interazione.Messaggio(righe.join(QStringLiteral("\r\n")), TKVTTipoMessaggio::Errore); });
    ControllaModale(QStringLiteral("domanda_lunga"),
                    [&]
                    {
                        interazione.Domanda(QStringLiteral("Il cedolino di Marzo 2025 è consolidato (\"Cedolino "
                                                           "bloccato\"): per registrare la modifica va prima "
                                                           "sbloccato. ")
                                                    .repeated(12) +
                                                QStringLiteral("\r\n\r\nSbloccare il cedolino di Marzo 2025?"),
                                            TKVTTipoMessaggio::Informazione);
                    });
    ControllaModale(QStringLiteral("percorso_lungo"),
                    [&]
                    {
                        interazione.Messaggio(
                            QStringLiteral("Impossibile aprire il file ") +
                                QStringLiteral("/home/ufficio/Documenti/Paghe/Archivio_2025/").repeated(6) +
                                QStringLiteral("cedolino.pdf"),
                            TKVTTipoMessaggio::Avviso);
                    });
    ControllaModale(
        QStringLiteral("cessazione_rapporto"),
        [&]
        {
            QString valore;
            interazione.InputBox(
                QStringLiteral("Cessazione del rapporto di lavoro"),
                QStringLiteral("Inserire l'ultimo giorno del rapporto di lavoro della lavoratrice nel formato "
                               "GG/MM/AAAA (licenziamento, dimissioni o scadenza del termine).\r\n\r\nLa data sarà "
                               "mostrata nella scheda \"Anagrafica Contratto\" della finestra dei contratti, dove non "
                               "si può modificare: per correggerla, annullare la cessazione (\"Annulla licenziamento\", "
                               "\"Annulla dimissioni\" o \"Annulla cessazione\") dal cedolino del mese in cui cade e "
                               "registrarla di nuovo con la data giusta."),
                valore);
        });
}

// The rule itself: a dialog whose one line of text is twice the screen's width wraps it and fits,
// and a dialog whose fields need more height than the screen keeps them in a scroll area, its
// buttons whole; a small dialog keeps its size.
TEST(LimiteSchermo, ADialogTooLargeWrapsAndScrollsASmallOneStaysAsItIs)
{
    KVTInstallaLimiteSchermo(*qApp);
    const QSize schermo = QGuiApplication::primaryScreen()->availableGeometry().size();

    QDialog largo;
    auto* colonna = new QVBoxLayout(&largo);
    auto* testo = new QLabel(QStringLiteral("Il contratto va rinnovato. ").repeated(schermo.width() / 60), &largo);
    colonna->addWidget(testo);
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &largo);
    colonna->addWidget(pulsanti);
    ASSERT_GT(testo->sizeHint().width(), schermo.width());
    largo.show();
    Controlla(&largo, QStringLiteral("dialogo_largo"));
    EXPECT_TRUE(testo->wordWrap());

    QDialog alto;
    auto* griglia = new QVBoxLayout(&alto);
    for (int i = 0; i < 40; ++i)
        griglia->addWidget(new QLineEdit(QStringLiteral("Campo %1").arg(i + 1), &alto));
    auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), &alto);
    griglia->addWidget(chiudi);
    alto.setMinimumHeight(schermo.height() + 200);
    alto.show();
    Controlla(&alto, QStringLiteral("dialogo_alto"));
    auto* scorrimento = alto.findChild<QScrollArea*>();
    ASSERT_TRUE(scorrimento);
    EXPECT_TRUE(scorrimento->widget()->isAncestorOf(chiudi));

    QDialog piccolo;
    new QLabel(QStringLiteral("Nessun cedolino selezionato"), &piccolo);
    piccolo.resize(300, 200);
    piccolo.show();
    KVTAttendi(100);
    EXPECT_EQ(piccolo.size(), QSize(300, 200));
    EXPECT_FALSE(piccolo.findChild<QScrollArea*>());
}

namespace
{
/// The command buttons and pickers of a window, on each of its tabs, that a clerk cannot reach
/// without scrolling sideways: a button or list standing, with every scroll area that holds it
/// scrolled to its left edge, beyond the right edge of what the window shows. Each tab of the
/// window is brought forward in turn, and each is saved as a picture ("portata_<screen>_<name>").
QStringList FuoriPortata(QWidget* finestra, const QString& nome)
{
    QStringList fuori;
    QList<QTabWidget*> schede;
    for (QTabWidget* t : finestra->findChildren<QTabWidget*>())
        if (t->window() == finestra && t->isVisibleTo(finestra))
            schede.append(t);
    const auto controlla = [&](const QString& dove)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QWidget* w : finestra->findChildren<QWidget*>())
        {
            if (w->window() != finestra || !w->isVisibleTo(finestra) ||
                !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)))
                continue;
            // Buttons inside a grid's rows scroll with the grid's data.
            bool inGriglia = false;
            int spostamento = 0;
            QWidget* area = nullptr;
            for (QWidget* p = w->parentWidget(); p && p != finestra; p = p->parentWidget())
            {
                inGriglia = inGriglia || qobject_cast<QAbstractItemView*>(p) != nullptr;
                if (auto* s = qobject_cast<QAbstractScrollArea*>(p))
                {
                    spostamento += s->horizontalScrollBar()->value() - s->horizontalScrollBar()->minimum();
                    area = s->viewport();
                }
            }
            if (inGriglia)
                continue;
            // Where it stands with every area scrolled to its left edge.
            const QRect r = QRect(w->mapTo(finestra, QPoint(0, 0)), w->size()).translated(spostamento, 0);
            const QRect visibile = area ? QRect(area->mapTo(finestra, QPoint(0, 0)), area->size()) : finestra->rect();
            if (r.left() < visibile.left() || r.right() > visibile.right())
                fuori << QStringLiteral("%1%2 \"%3\" a %4-%5, visibile fino a %6")
                             .arg(dove, w->objectName(),
                                  qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                                    : qobject_cast<QComboBox*>(w)->currentText())
                             .arg(r.left())
                             .arg(r.right())
                             .arg(visibile.right());
        }
    };
    if (schede.isEmpty())
    {
        controlla(QString());
        KVTSalvaSchermata(finestra, QStringLiteral("portata_") + NomeSchermo() + u'_' + nome);
    }
    for (QTabWidget* t : schede)
    {
        const int prima = t->currentIndex();
        for (int i = 0; i < t->count(); ++i)
        {
            t->setCurrentIndex(i);
            controlla(t->tabText(i) + QStringLiteral(": "));
            KVTSalvaSchermata(finestra, QStringLiteral("portata_") + NomeSchermo() + u'_' + nome + u'_' +
                                            QString::number(i + 1));
        }
        t->setCurrentIndex(prima);
    }
    return fuori;
}

/// Runs `apri`, which shows a modal window and waits for it; once on screen the window's reach is
/// checked, then it is closed as with "Annulla".
QStringList FuoriPortataModale(const QString& nome, const std::function<void()>& apri)
{
    QStringList fuori;
    const auto vista = KVTQuandoPronto(
        []
        {
            QWidget* modale = QApplication::activeModalWidget();
            return modale && SulloSchermo(modale);
        },
        [&]
        {
            QWidget* modale = QApplication::activeModalWidget();
            fuori = FuoriPortata(modale, nome);
            if (auto* dialogo = qobject_cast<QDialog*>(modale))
                dialogo->reject();
            else
                modale->close();
        });
    apri();
    EXPECT_TRUE(*vista) << nome.toStdString();
    return fuori;
}
} // namespace

// Every command button and picker of every window is reachable on the screen without scrolling
// sideways: with the window as large as the screen lets it, and each of its scroll areas at its
// left edge, no button and no list stands beyond the right edge of what the window shows, on any
// of its tabs (the contracts window's "Salva", the "..." and "X" of employer, worker and assisted
// person, "Prov").
TEST_P(LimiteSchermoTest, EveryCommandButtonAndPickerIsReachableWithoutScrollingSideways)
{
    auto principale = Entra(0);
    ASSERT_TRUE(principale);
    MostraEAttendi(*principale);
    ASSERT_TRUE(KVTAttendiDesktop([&] { return SulloSchermo(principale.get()); }));
    EXPECT_EQ(FuoriPortata(principale.get(), Nome(QStringLiteral("Tform_Principale"))), QStringList());
    TKVTFormsManager gestore(principale.get());
    for (const QString& classe : TKVTFormsManager::Classi())
    {
        SCOPED_TRACE(classe.toStdString());
        if (TKVTFormsManager::Modale(classe))
        {
            EXPECT_EQ(FuoriPortataModale(Nome(classe), [&] { gestore.MostraForm(classe); }), QStringList());
            continue;
        }
        gestore.MostraForm(classe);
        QWidget* finestra = FinestraAperta(classe);
        ASSERT_TRUE(finestra);
        ASSERT_TRUE(KVTAttendiDesktop([&] { return SulloSchermo(finestra); }));
        EXPECT_EQ(FuoriPortata(finestra, Nome(classe)), QStringList());
        finestra->close();
        KVTAttendi(50);
    }
    QWidget* stampe = principale->ApriStampe(QString());
    ASSERT_TRUE(KVTAttendiDesktop([&] { return SulloSchermo(stampe); }));
    EXPECT_EQ(FuoriPortata(stampe, Nome(QStringLiteral("Tform_KVTStampe"))), QStringList());
    stampe->close();
    EXPECT_EQ(FuoriPortataModale(Nome(QStringLiteral("Tform_ModificaDatiCedolino")),
                                 [&]
                                 {
                                     Tform_ModificaDatiCedolino dati(principale.get());
                                     dati.Esegui(SKVTWizardMovimenti{}, false, true, true, true, true);
                                 }),
              QStringList());
    EXPECT_EQ(FuoriPortataModale(Nome(QStringLiteral("Tform_KVTDesigner")),
                                 [&]
                                 {
                                     Tform_KVTDesigner designer(SKVTContestoDesigner{}, principale.get());
                                     designer.exec();
                                 }),
              QStringList());
    TagApplicazione = 0;
}

namespace
{
/// A box of a command as it stood on the screen, with its window.
struct SKVTRiquadroVisto
{
    QString Nome;
    QRect Riquadro;
    QRect Finestra;
};

/// Once the modal box whose text begins with `inizio` (a dialog of that object name, or a message
/// box) is on screen, notes where it stands over the payslip window and answers it with `risposta`.
/// On an X server with a window manager Qt is first told, as a window manager's report read while it
/// takes a window in hand can tell it, that the box stands in the screen's top-left corner, its
/// frame beyond the screen's edge; once the program has done what it does with that report and the
/// window manager has handled it, the box is measured where the server shows it, then Qt is told
/// where the box stands again.
std::shared_ptr<bool> MisuraRiquadro(const QString& inizio, QWidget* finestra, QList<SKVTRiquadroVisto>& visti,
                                     const std::function<void(QWidget*)>& risposta)
{
    const auto modale = [inizio]() -> QWidget*
    {
        QWidget* m = QApplication::activeModalWidget();
        const auto* box = qobject_cast<QMessageBox*>(m);
        return m && (m->objectName() == inizio || (box && box->text().startsWith(inizio))) ? m : nullptr;
    };
    return KVTQuandoPronto([modale] { return modale() && KVTFinestraSistemata(modale()); },
                           [modale, inizio, finestra, &visti, risposta]
                           {
                               QWidget* box = modale();
                               if (QGuiApplication::platformName() == QLatin1String("xcb"))
                               {
                                   const QRect posto = box->geometry();
                                   KVTAnnunciaPosto(box, QPoint(0, 0));
                                   EXPECT_TRUE(KVTAttendiFinche([box, posto] { return box->geometry() != posto; }));
                                   QCoreApplication::sendPostedEvents();
                                   QCoreApplication::processEvents();
                                   EXPECT_TRUE(KVTAllineaGestore());
                                   visti.append({inizio, Riquadro(box), Riquadro(finestra)});
                                   KVTAnnunciaPosto(box, posto.topLeft());
                               }
                               else
                                   visti.append({inizio, Riquadro(box), Riquadro(finestra)});
                               risposta(box);
                           },
                           60000);
}

/// Presses the button of a message box that has that text.
void Premi(QWidget* box, const QString& testo)
{
    for (QAbstractButton* b : qobject_cast<QMessageBox*>(box)->buttons())
        if (b->text() == testo)
            return b->click();
    ADD_FAILURE() << "nessun pulsante " << testo.toStdString();
}
} // namespace

// Every box of a command opens centred over its window, also right after the command before it has
// read the window again: the payslip window, its contract's March and April consolidated, records a
// resignation of 15 April 2025 with the notice withheld (the day typed in its box, the cause and the
// notice chosen in theirs), reads its months and its page again, and at once "Elabora" asks
// "Verrà elaborato 1 cedolino non elaborato (Aprile 2025), continuare?". Each box is measured where
// the screen shows it (on an X server with a window manager, where the server shows it, frame
// included), also after a report, such as a window manager's read while it takes the box in hand,
// that the box stands in the screen's top-left corner: moved there, the question stood in the
// corner once in a while, instead of over the window.
TEST_P(LimiteSchermoTest, EveryBoxOfACommandStandsCentredOverItsWindowAlsoRightAfterAReload)
{
    KVTAccedi(0);
    SalvaPersona(QStringLiteral("DAT1"), QStringLiteral("ROSSI"), QStringLiteral("MARIO"), true, false);
    SalvaPersona(QStringLiteral("DIP1"), QStringLiteral("POPESCU"), QStringLiteral("ANA MARIA"), false, true);
    // Live-in, Monday to Saturday 8 hours, hired on Monday 10 March 2025.
    const QString numero = SalvaContrattoMese(ContrattoMese(0, {1, 2, 3, 4, 5, 6}, 480, QDate(2025, 3, 10)));
    QWidget principale(nullptr, Qt::Window);
    principale.resize(700, 400);
    principale.show();
    TKVTFormsManager gestore(&principale);
    gestore.MostraForm(QStringLiteral("Tform_KVTCedolino"));
    auto* f = qobject_cast<Tform_KVTCedolino*>(FinestraAperta(QStringLiteral("Tform_KVTCedolino")));
    ASSERT_TRUE(f);
    ASSERT_TRUE(KVTAttendiDesktop([&] { return KVTFinestraSistemata(f); }, 60000));
    const SKVTIstruzioneSQL selezione = TKVTContratti::TestoSelezione();
    interazione.RigheScelte = {KVTRigaSelezione(selezione.Testo, selezione.Parametri, numero)};
    interazione.RispostaPredefinita = true;
    f->aSelezionaContratto->trigger();
    f->aNuovo->trigger();
    f->aNuovo->trigger();
    ASSERT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("04/2025  CONSOLIDATO"), QStringLiteral("03/2025  CONSOLIDATO")}));

    // The boxes as the program shows them, "Sì" and "No" as it words them.
    ASSERT_TRUE(KVTCaricaTraduzioniQt(*qApp));
    TKVTInterazioneQt qt;
    KVTImpostaInterazione(&qt);
    struct Ripristino
    {
        TKVTInterazioneScriptata& scriptata;
        ~Ripristino() { KVTImpostaInterazione(&scriptata); }
    } ripristino{interazione};
    QList<SKVTRiquadroVisto> visti;
    MisuraRiquadro(QStringLiteral("form_InputBox"), f, visti,
                   [](QWidget* box)
                   {
                       box->findChild<QLineEdit*>(QStringLiteral("edit_valore"))->setText(QStringLiteral("15/04/2025"));
                       box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                   });
    MisuraRiquadro(QStringLiteral("Il rapporto di lavoro termina"), f, visti,
                   [](QWidget* box) { Premi(box, QStringLiteral("&Dimissioni")); });
    MisuraRiquadro(QStringLiteral("Le dimissioni del 15/04/2025"), f, visti,
                   [](QWidget* box) { Premi(box, QStringLiteral("&Trattenuto")); });
    QTest::mouseClick(f->button_licenziamento, Qt::LeftButton);
    ASSERT_EQ(f->label_licenziamento->text(), QStringLiteral("DIMISSIONI DEL 15/04/2025"));
    // At once, the window just read again.
    // Its picture, on an X server the whole screen with the window under it.
    const QString schermata = QStringLiteral("riquadro_dopo_ricarica_") + NomeSchermo() + u'-' +
                              QString::fromStdString(KVTNomeBackend({GetParam(), 0}));
    const auto domanda = MisuraRiquadro(
        QStringLiteral("Verrà elaborato 1 cedolino non elaborato (Aprile 2025)"), f, visti,
        [schermata](QWidget* box)
        {
            if (QGuiApplication::platformName() == QLatin1String("xcb"))
            {
                QDir().mkpath(QStringLiteral(KVT_ARTIFACTS_DIR));
                box->screen()->grabWindow(0).save(QStringLiteral(KVT_ARTIFACTS_DIR "/") + schermata + ".png");
            }
            else
                KVTSalvaSchermata(box, schermata);
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
        });
    QTest::mouseClick(f->button_elabora, Qt::LeftButton);
    EXPECT_TRUE(*domanda);

    ASSERT_EQ(visti.size(), 4);
    for (const SKVTRiquadroVisto& v : visti)
    {
        SCOPED_TRACE(v.Nome.toStdString());
        // Over its window, whole, and centred on it (within 60 pixels: Qt allows for the box's frame
        // as it centres it); a box in the corner stands hundreds of pixels away.
        const QPoint scarto = v.Riquadro.center() - v.Finestra.center();
        EXPECT_TRUE(v.Finestra.contains(v.Riquadro) && std::abs(scarto.x()) <= 60 && std::abs(scarto.y()) <= 60)
            << "riquadro " << Testo(v.Riquadro).toStdString() << ", finestra " << Testo(v.Finestra).toStdString();
    }
    f->close();
}
