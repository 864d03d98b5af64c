// The windows that open over the main window, as the screen shows them on an X server with a window
// manager (tests/support/kvt_gestore_finestre.sh): each read from the screen's root window, not from
// its own window, both as the X server holds the screen and as a screen grabber that reads the screen
// window by window gives it (xwd -root); a picture of each reading is saved.
#include "U_kvtformsmanager.h"
#include "kvt_principale_test.h"
#include "kvt_stampa_test.h"
#include "kvt_stato_desktop.h"
#include "u_KVTAnagrafiche_Form.h"
#include "u_KVTApplicazione.h"
#include "u_KVTDatabase.h"
#include "u_KVTInterazioneQt.h"
#include "u_KVTLimiteSchermo.h"
#include "u_KVTMappaColori.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QToolButton>
#include <QWindow>
#include <QtEndian>

namespace
{
/// The standard output of an X tool, empty when it fails.
QByteArray UscitaX(const QString& programma, const QStringList& argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

/// The inside of a window (without the desktop's frame) where the X server shows it.
QRect AreaSulloSchermo(const QWidget* finestra)
{
    const QString info = QString::fromLocal8Bit(
        UscitaX(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(finestra->winId())}));
    const auto valore = [&info](const char* nome)
    {
        const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(nome)));
        return re.match(info).captured(1).toInt();
    };
    return QRect(valore("Absolute upper-left X"), valore("Absolute upper-left Y"), valore("Width"), valore("Height"));
}

/// An X window dump (XWD, as xwd writes it) of a true-colour screen as a picture; null when it is
/// not one.
QImage LeggiXwd(const QByteArray& dati)
{
    if (dati.size() < 100)
        return QImage();
    const auto campo = [&dati](int i) { return qFromBigEndian<quint32>(dati.constData() + 4 * i); };
    const quint32 larghezza = campo(4), altezza = campo(5), ordine = campo(7), bit = campo(11), riga = campo(12);
    const qint64 inizio = qint64(campo(0)) + qint64(campo(19)) * 12;
    if ((bit != 24 && bit != 32) || campo(14) != 0xff0000 || campo(15) != 0xff00 || campo(16) != 0xff ||
        dati.size() < inizio + qint64(riga) * altezza)
        return QImage();
    QImage immagine(int(larghezza), int(altezza), QImage::Format_RGB32);
    const int byte = int(bit / 8);
    for (quint32 y = 0; y < altezza; ++y)
    {
        const auto* p = reinterpret_cast<const uchar*>(dati.constData() + inizio + qint64(y) * riga);
        auto* destinazione = reinterpret_cast<QRgb*>(immagine.scanLine(int(y)));
        for (quint32 x = 0; x < larghezza; ++x, p += byte)
        {
            quint32 v = 0;
            for (int i = 0; i < byte; ++i)
                v |= quint32(p[ordine == 0 ? i : byte - 1 - i]) << (8 * i);
            destinazione[x] = 0xff000000 | (v & 0xffffff);
        }
    }
    return immagine;
}

/// The two readings of the screen's root window.
struct Lettura
{
    const char* nome;
    std::function<QImage()> leggi;
};
const Lettura kLetture[] = {
    // The screen as the X server holds it: the root window read whole.
    {"schermo", [] { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }},
    // The screen as a screen grabber reads it, window by window.
    {"xwd",
     [] {
         return LeggiXwd(UscitaX(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")}));
     }},
};

/// What is wrong in an area of a reading of the screen: a single colour, or no pixel of the text's
/// colour; empty when neither.
QString Difetto(const QImage& schermo, const QRect& area, QRgb testo)
{
    if (schermo.isNull() || !schermo.rect().contains(area) || area.isEmpty())
        return QStringLiteral("lettura mancante");
    QSet<QRgb> colori;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colori.insert(schermo.pixel(x, y) & 0xffffff);
    if (colori.size() < 2)
        return QStringLiteral("di un solo colore (%1)").arg(*colori.cbegin(), 6, 16, QLatin1Char('0'));
    if (!colori.contains(testo & 0xffffff))
        return QStringLiteral("senza il colore del testo (%1 colori)").arg(colori.size());
    return QString();
}

/// True once the desktop has put the window on screen: exposed and, a popup aside, framed.
bool SulloSchermo(const QWidget* finestra)
{
    const QWindow* nativa = finestra->windowHandle();
    const bool cornice =
        !(finestra->windowFlags() & Qt::FramelessWindowHint) && (finestra->windowType() & Qt::Popup) != Qt::Popup;
    return finestra->isVisible() && nativa && nativa->isExposed() && (!cornice || !nativa->frameMargins().isNull());
}

/// Checks a window on the screen: once it is there, each reading of the root window shows its inside
/// in more than one colour and with its text's colour (a bounded wait: the screen follows the
/// window's drawing). A picture of each reading round the window is saved as
/// "riquadri_<name>_<reading>".
void Controlla(QWidget* finestra, QRgb testo, const QString& nome)
{
    ASSERT_TRUE(KVTAttendiDesktop([&] { return SulloSchermo(finestra); })) << nome.toStdString();
    for (const Lettura& lettura : kLetture)
    {
        QImage schermo;
        QRect area;
        QString difetto;
        KVTAttendiFinche(
            [&]
            {
                area = AreaSulloSchermo(finestra);
                schermo = lettura.leggi();
                difetto = Difetto(schermo, area, testo);
                return difetto.isEmpty();
            },
            30000);
        EXPECT_EQ(difetto, QString()) << nome.toStdString() << ", " << lettura.nome;
        QDir().mkpath(QStringLiteral(KVT_ARTIFACTS_DIR));
        schermo.copy(area.adjusted(-40, -40, 40, 40).intersected(schermo.rect()))
            .save(QStringLiteral(KVT_ARTIFACTS_DIR "/riquadri_%1_%2.png").arg(nome, QLatin1String(lettura.nome)));
    }
}

/// The modal message box shown, or null.
QMessageBox* Riquadro()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

/// The colour of a message box's text.
QRgb ColoreTesto(const QMessageBox* riquadro)
{
    return riquadro->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->palette().color(QPalette::WindowText).rgb();
}
} // namespace

class MappaColoriTest : public KVTTestPrincipale
{
  protected:
    void SetUp() override
    {
        KVTTestPrincipale::SetUp();
        if (HasFatalFailure())
            return;
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the screen's root window of an X server";
        // As the program's start-up installs them, with "Sì" and "No" as the program shows them.
        KVTInstallaLimiteSchermo(*qApp);
        KVTInstallaMappaColori(*qApp);
        KVTCaricaTraduzioniQt(*qApp);
        InstallaHomePage();
        for (const char* cartella : {"Data", "Icone"})
            KVTCopiaCartella(QStringLiteral(KVT_RUNTIME_DIR) + u'/' + QString::fromLatin1(cartella),
                             ambiente->Cartella() + QString::fromLatin1(cartella));
        KVTInstallaModelli(ambiente->Cartella());
    }
};

// The main window, maximised, with its home page drawn; over it the office-data question, the
// persons window, the open list of its kind of person, its box of the mandatory fields not filled in
// and the print preview of a report: each on the screen drawn, read from the screen's root window.
TEST_P(MappaColoriTest, EveryWindowOverTheMainWindowReachesTheScreenDrawn)
{
    // A person whose document expires, for the report's preview.
    TKVTDatabase db;
    db.Query(QStringLiteral("INSERT INTO tb_Anagrafiche (Codice, Cognome, Nome, FlgDipendente, TipoDocId, NumDocId, "
                            "ScadDocId) VALUES (?, ?, ?, 1, ?, ?, ?)"),
             1,
             {QStringLiteral("00001"), QStringLiteral("Popescu"), QStringLiteral("Elena"), QStringLiteral("Passaporto"),
              QStringLiteral("MD0012345"), QDate(2026, 10, 31)});
    db.Query(
        QStringLiteral("INSERT INTO tb_Contratti (NumContratto, DataInizioVal, Anagrafiche_Dip_Codice, DataAss, "
                       "DataIni) VALUES (?, ?, ?, ?, ?)"),
        1, {QStringLiteral("00001"), QDate(2025, 9, 1), QStringLiteral("00001"), QDate(2025, 9, 1), QDate(2025, 9, 1)});

    // The office-data question the window asks as it opens is answered No here: it is shown below,
    // over the page.
    interazione.Risposte = {false};
    auto principale = Entra(0);
    ASSERT_TRUE(principale);
    principale->setWindowState(Qt::WindowMaximized); // every other window lies over it
    MostraEAttendi(*principale);
    ASSERT_TRUE(KVTAttendiDesktop([&] { return KVTFinestraSistemata(principale.get()); }, 60000));
    // Its text: the ribbon's commands.
    QToolButton* contratti = nullptr;
    for (QToolButton* b : principale->findChildren<QToolButton*>())
        if (b->text() == QStringLiteral("Contratti"))
            contratti = b;
    ASSERT_TRUE(contratti);
    Controlla(principale.get(), contratti->palette().color(QPalette::ButtonText).rgb(), QStringLiteral("principale"));

    // The boxes as the program shows them.
    TKVTInterazioneQt qt;
    KVTImpostaInterazione(&qt);
    struct Ripristino
    {
        TKVTInterazioneScriptata& scriptata;
        ~Ripristino() { KVTImpostaInterazione(&scriptata); }
    } ripristino{interazione};

    const auto domanda =
        KVTQuandoPronto([] { return Riquadro() != nullptr; },
                        [&]
                        {
                            Controlla(Riquadro(), ColoreTesto(Riquadro()), QStringLiteral("domanda_dati_azienda"));
                            Riquadro()->reject();
                        });
    KVTInterazione().DomandaPredefinitaSi(
        QStringLiteral("I dati anagrafici dell'azienda non sono ancora stati inseriti. È necessario inserirli per "
                       "poter effettuare le stampe.\r\n\r\nSi desidera inserirli ora?"));
    EXPECT_TRUE(*domanda);

    TKVTFormsManager gestore(principale.get());
    gestore.MostraForm(QStringLiteral("Tform_KVTAnagrafiche"));
    auto* persone = qobject_cast<Tform_KVTAnagrafiche*>(KVTFinestraVisibile(QStringLiteral("form_KVTAnagrafiche")));
    ASSERT_TRUE(persone);
    Controlla(persone, persone->palette().color(QPalette::WindowText).rgb(), QStringLiteral("anagrafiche"));
    persone->cmd_nuovo->click();
    QComboBox* tipo = persone->combo_tipoanagrafica;
    ASSERT_TRUE(tipo->isEnabled());
    tipo->showPopup();
    Controlla(tipo->view()->window(), tipo->view()->palette().color(QPalette::Text).rgb(),
              QStringLiteral("elenco_tipo_anagrafica"));
    tipo->hidePopup();

    const auto obbligatori =
        KVTQuandoPronto([] { return Riquadro() != nullptr; },
                        [&]
                        {
                            Controlla(Riquadro(), ColoreTesto(Riquadro()), QStringLiteral("campi_obbligatori"));
                            Riquadro()->accept();
                        });
    persone->cmd_salva->click();
    EXPECT_TRUE(*obbligatori);
    persone->cmd_annulla->click();
    persone->close();

    TKVTStampanteTest stampante(ambiente->Cartella() + QStringLiteral("stampe"));
    KVTImpostaStampante(&stampante);
    KVTImpostaInterazione(&interazione);
    interazione.RisposteInput = {QStringLiteral("31/12/2026")};
    bool anteprima = false;
    KVTQuandoModale("QPrintPreviewDialog",
                    [&](QWidget* finestra)
                    {
                        anteprima = true;
                        Controlla(finestra, finestra->palette().color(QPalette::WindowText).rgb(),
                                  QStringLiteral("anteprima_di_stampa"));
                        finestra->close();
                    });
    principale->aReportDocumenti->trigger();
    EXPECT_TRUE(anteprima);
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    KVTImpostaStampante(nullptr);
}

KVT_SU_ENTRAMBI(MappaColoriTest);
