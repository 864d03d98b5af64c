#include "U_kvtstampe_form.h"
#include "kvt_blocco_altrove.h"
#include "kvt_test_archivio.h"
#include "kvt_test_cedolino.h"
#include "kvt_test_support.h"
#include "kvt_testi_numeri.h"
#include "u_KVTAnteprimaHTML.h"
#include "u_KVTApplicazione.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTCedolino_EditMovimento_Form.h"
#include "u_KVTCedolino_Form.h"
#include "u_KVTContatoriDatabase.h"
#include "u_KVTContratti_Form.h"
#include "u_KVTDataPicker_Form.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTElaborazioneMassiva.h"
#include "u_KVTGlobali.h"
#include "u_KVTImporti.h"
#include "u_KVTIni.h"
#include "u_KVTInterazioneQt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEnginePage>
#include <iostream>
#include <memory>
#include <optional>

namespace
{
const QDate kMarzo(2025, 3, 1);
const QString kDatore = QStringLiteral("D'Angelo <script>alert(1)</script>");
const QString kNomeDatore = QStringLiteral("Renée & \"Zoë\"");

int RigaContratto(const QString& numero)
{
    // The picker's own SELECT, so that the rows come in the picker's order.
    const SKVTIstruzioneSQL selezione = TKVTContratti::TestoSelezione();
    return KVTRigaSelezione(selezione.Testo, selezione.Parametri, numero);
}

/// Runs a script in the page and gives its result (an invalid value when none came in time).
QVariant Js(Tform_KVTCedolino& f, const QString& script, int attesa = 10000)
{
    auto risultato = std::make_shared<std::optional<QVariant>>();
    f.wb_dettagli_cedolino->page()->runJavaScript(script, [risultato](const QVariant& v) { *risultato = v; });
    if (!KVTAttendiFinche([&] { return risultato->has_value(); }, attesa))
        std::cerr << "Js: nessun risultato in " << attesa << " ms per " << script.left(120).toStdString() << '\n';
    return risultato->value_or(QVariant());
}

/// Runs the action and waits until the page the window wrote last has loaded. A wait that runs
/// out says what the view did meanwhile.
::testing::AssertionResult Ricaricata(Tform_KVTCedolino& f, const std::function<void()>& azione)
{
    // Loads begun and ended: a command can write the page more than once, and a field typed into
    // a page about to be replaced would be lost, so the wait ends when no load is under way and
    // the page loaded last is the one the window wrote last (on a busy machine the load of a
    // page just written can start well after the write). What a load's end says is not enough:
    // the form's own navigation, which the page refuses, starts a load too, and when the
    // window's new page is loaded while that refusal is still under way the view can report the
    // two as one load that failed, at the form's address, although the new page is shown. So
    // the page shown must also be the window's file and a new document, whole: the document
    // shown before the action is marked.
    auto inizi = std::make_shared<int>(0);
    auto fini = std::make_shared<int>(0);
    auto scritturaCaricata = std::make_shared<int>(-1);
    Tform_KVTCedolino* finestra = &f;
    const auto c = QObject::connect(f.wb_dettagli_cedolino, &QWebEngineView::loadFinished,
                                    [fini, scritturaCaricata, finestra]
                                    {
                                        ++*fini;
                                        *scritturaCaricata = finestra->PagineScritte();
                                    });
    const auto d = QObject::connect(f.wb_dettagli_cedolino, &QWebEngineView::loadStarted, [inizi] { ++*inizi; });
    auto comandi = std::make_shared<QStringList>();
    const auto e = QObject::connect(f.wb_dettagli_cedolino, &TKVTBrowser::Comando,
                                    [comandi](const QString& indirizzo, bool atteso)
                                    { comandi->append(indirizzo.section(u'?', 1) + (atteso ? " (atteso)" : "")); });
    const int scrittePrima = f.PagineScritte();
    Js(f, QStringLiteral("window.kvtPrimaDellAzione = true"));
    azione();
    const auto pronta = [&]
    {
        return *fini > 0 && *fini >= *inizi && *scritturaCaricata == finestra->PagineScritte() &&
               finestra->wb_dettagli_cedolino->url().toLocalFile() == finestra->FilePagina() &&
               Js(*finestra, QStringLiteral("document.readyState === 'complete' && !window.kvtPrimaDellAzione"),
                  3000)
                   .toBool();
    };
    // Loaded, and no new load starting for a moment: a page that keeps loading again after 20
    // rounds is a fault of the window, said as such.
    bool ok = KVTAttendiFinche(pronta, 60000);
    bool ferma = false;
    constexpr int kGiri = 20;
    for (int giro = 0; ok && !ferma && giro < kGiri; ++giro)
    {
        const int prima = *inizi;
        KVTAttendi(150);
        ferma = *inizi == prima && pronta();
        if (!ferma)
            ok = KVTAttendiFinche(pronta, 60000);
    }
    QObject::disconnect(c);
    QObject::disconnect(d);
    QObject::disconnect(e);
    KVTAttendi(50);
    if (ok && ferma)
        return ::testing::AssertionSuccess();
    const std::string esito = ok ? "pagina ricaricata senza sosta per " + std::to_string(kGiri) + " giri: "
                                 : std::string("pagina non ricaricata: ");
    return ::testing::AssertionFailure()
           << esito << "caricamenti iniziati " << *inizi << ", finiti " << *fini << "; pagine scritte "
           << scrittePrima << " -> " << f.PagineScritte() << ", caricata l'ultima " << *scritturaCaricata
           << "; indirizzo " << f.wb_dettagli_cedolino->url().toString().toStdString() << "; comandi ricevuti ["
           << comandi->join(QStringLiteral(", ")).toStdString() << "]";
}

/// Returns once what the page did before now has reached the window: a script's answer comes back
/// after the page's earlier messages to the program (a form sent, a link followed), and the window
/// then handles the messages queued meanwhile (a command is delivered through the event loop).
void PaginaInPari(Tform_KVTCedolino& f)
{
    for (int volta = 0; volta < 2; ++volta)
    {
        Js(f, QStringLiteral("true"));
        QCoreApplication::processEvents();
    }
}

/// Counts the commands the window's page delivers while it lives, each counted once the window has
/// handled it (the window's own connection comes first).
class ComandiConsegnati
{
  public:
    explicit ComandiConsegnati(Tform_KVTCedolino& f) : m_quanti(std::make_shared<int>(0))
    {
        m_connessione =
            QObject::connect(f.wb_dettagli_cedolino, &TKVTBrowser::Comando, [quanti = m_quanti] { ++*quanti; });
    }
    ~ComandiConsegnati() { QObject::disconnect(m_connessione); }
    ComandiConsegnati(const ComandiConsegnati&) = delete;
    ComandiConsegnati& operator=(const ComandiConsegnati&) = delete;

    /// Waits until `quanti` commands have been handled; false after a minute.
    bool Attendi(int quanti) const
    {
        return KVTAttendiFinche([this, quanti] { return *m_quanti >= quanti; }, 60000);
    }

  private:
    std::shared_ptr<int> m_quanti;
    QMetaObject::Connection m_connessione;
};

/// The text of the page's block of warnings, no-break spaces as blanks.
QString AvvisiPagina(Tform_KVTCedolino& f)
{
    return Js(f, QStringLiteral("document.querySelector('.c_warning').textContent.replace(/\\u00a0/g, ' ')"))
        .toString();
}

/// Clicks the first element of the page the selector finds.
void Clic(Tform_KVTCedolino& f, const QString& selettore)
{
    Js(f, QStringLiteral("document.querySelector(\"%1\").click()").arg(selettore));
}

/// Types a value into a field of a page form and sends the form.
void Invia(Tform_KVTCedolino& f, const QString& campo, const QString& valore)
{
    Js(f, QStringLiteral("var c = document.querySelector(\"%1\"); c.value = '%2'; "
                         "c.form.querySelector('input[type=submit]').click()")
              .arg(campo, valore));
}

/// Acts on the movement dialog as soon as it shows; true once it was handled. The wait lasts as long
/// as the flag it returns: a test that ends without the dialog it waited for leaves no wait behind to
/// act on a later test's dialog.
std::shared_ptr<bool> QuandoDialogo(const std::function<void(Tform_ModificaDatiCedolino&)>& azione)
{
    auto fatto = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, azione, atteso = std::weak_ptr<bool>(fatto)]
                     {
                         const std::shared_ptr<bool> flag = atteso.lock();
                         if (!flag)
                         {
                             timer->stop();
                             timer->deleteLater();
                             return;
                         }
                         for (QWidget* w : QApplication::topLevelWidgets())
                             if (auto* d = qobject_cast<Tform_ModificaDatiCedolino*>(w); d && d->isVisible())
                             {
                                 timer->stop();
                                 timer->deleteLater();
                                 *flag = true;
                                 azione(*d);
                                 return;
                             }
                     });
    timer->start();
    return fatto;
}

/// The texts of the page's table rows, cells joined by "|", no-break spaces as blanks.
QStringList RighePagina(Tform_KVTCedolino& f, const QString& selettore = QStringLiteral("tr"))
{
    return Js(f, QStringLiteral("Array.from(document.querySelectorAll('%1')).map(r => Array.from(r.children)"
                                ".map(c => c.textContent.replace(/\\u00a0/g, ' ').trim()).join('|'))")
                     .arg(selettore))
        .toStringList();
}

/// Brings the window to its smallest size; true once the page fits its width there (no part of
/// it to the right of the view).
bool AllaMisuraMinima(Tform_KVTCedolino& f)
{
    f.resize(f.minimumSize());
    const bool adatta = KVTAttendiFinche(
        [&]
        {
            return Js(f, QStringLiteral("document.documentElement.scrollWidth <= "
                                        "document.documentElement.clientWidth && "
                                        "document.documentElement.clientWidth < 800"))
                .toBool();
        },
        5000);
    KVTAttendi(300);
    return adatta;
}

QString Schermata(KVTBackend backend, const QString& nome)
{
    return QStringLiteral("Tform_KVTCedolino-") + nome + u'-' + QString::fromStdString(KVTNomeBackend({backend, 0}));
}
} // namespace

class Tform_KVTCedolinoTest : public KVTTestFinestre
{
  protected:
    void SetUp() override
    {
        KVTTestFinestre::SetUp();
        if (HasFatalFailure())
            return;
        // The page template, its icons and the folder of the page files.
        for (const char* cartella : {"Data", "Icone"})
            KVTCopiaCartella(QStringLiteral(KVT_RUNTIME_DIR) + u'/' + QString::fromLatin1(cartella),
                             ambiente->Cartella() + QString::fromLatin1(cartella));
        QDir(ambiente->Cartella()).mkpath(QStringLiteral("Temp"));
        SalvaPersona(QStringLiteral("DAT1"), kDatore, kNomeDatore, true, false);
        SalvaPersona(QStringLiteral("DIP1"), QStringLiteral("POPESCU"), QStringLiteral("ANA MARIA"), false, true);
        // Live-in, Monday to Saturday 8 hours, hired on Monday 10/03/2025; hourly pay, Monday,
        // Wednesday and Friday 3 hours, hired on 01/01/2025.
        conv = SalvaContrattoMese(ContrattoMese(0, {1, 2, 3, 4, 5, 6}, 480, QDate(2025, 3, 10)));
        ore = SalvaContrattoMese(ContrattoMese(1, {1, 3, 5}, 180, QDate(2025, 1, 1)));
        interazione.RispostaPredefinita = true;
    }

    std::unique_ptr<Tform_KVTCedolino> Apri(const QSize& dimensione = QSize(1400, 900))
    {
        auto f = std::make_unique<Tform_KVTCedolino>();
        f->resize(dimensione);
        f->show();
        return f;
    }

    /// Chooses the contract in the picker and waits for its page.
    void Scegli(Tform_KVTCedolino& f, const QString& numero)
    {
        interazione.RigheScelte = {RigaContratto(numero)};
        EXPECT_TRUE(Ricaricata(f, [&] { f.aSelezionaContratto->trigger(); }));
    }

    /// Runs a command answered No and checks that it asked `domanda` alone, with No as the
    /// default button.
    void ChiedeConNo(const std::function<void()>& comando, const QString& domanda)
    {
        interazione.Domande.clear();
        interazione.DomandeSi.clear();
        interazione.Risposte = {false};
        comando();
        KVTAttendi(100);
        EXPECT_EQ(interazione.Domande, QStringList{domanda});
        EXPECT_TRUE(interazione.DomandeSi.isEmpty());
    }

    /// The page's row of the payslip lines that starts with `inizio`, split into its cells.
    QStringList Riga(Tform_KVTCedolino& f, const QString& inizio)
    {
        for (const QString& r : RighePagina(f))
            if (r.startsWith(inizio))
                return r.split(u'|');
        return {};
    }

    QString conv, ore;
};

// From the contract to the month's page and back to the data: the contract picked, a month issued
// and computed, a day's absence inserted through the dialog, a total forced, the TFR liquidated by
// percentage, the month computed again with its payslip lines on the page, and the question before
// a second computation.
TEST_P(Tform_KVTCedolinoTest, TheMonthOfAContractFromPickerToPage)
{
    KVTAvvisiQt avvisi;
    auto f = Apri();
    EXPECT_TRUE(f->aSelezionaContratto->isEnabled());
    for (QAction* a : {f->aNuovo, f->aCancella, f->aElabora, f->aStampa, f->aLicenzia})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(f->cb_lista_cedolini_emessi->isEnabled());

    // A contract without months.
    Scegli(*f, conv);
    EXPECT_EQ(f->NumContrattoSelezionato, conv);
    EXPECT_EQ(f->NumCedolini, 0);
    EXPECT_FALSE(f->aCancella->isEnabled());
    EXPECT_TRUE(f->aNuovo->isEnabled());
    EXPECT_EQ(f->DataMeseCorrente, QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    EXPECT_EQ(Js(*f, QStringLiteral("document.querySelector('h1').textContent")).toString(),
              QStringLiteral("Nessun cedolino selezionato"));
    // The header names the contract chosen, months or not.
    EXPECT_EQ(f->l_contratto_riga1->text(), QStringLiteral("Contratto N° ") + conv);
    EXPECT_EQ(f->l_contratto_riga3->text(), QStringLiteral("Dipendente: POPESCU ANA MARIA"));

    // Issue its first month, then compute and consolidate it after the question.
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    EXPECT_EQ(interazione.Domande,
              (QStringList{QStringLiteral(
                               "Inserire un nuovo cedolino?\r\n\r\nIl cedolino sarà valido per il mese di Marzo 2025"),
                           QStringLiteral("Verrà elaborato 1 cedolino non elaborato (Marzo 2025), continuare?")}));
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("03/2025  CONSOLIDATO")});
    // The routine question of the computation: the question mark, Enter computes.
    EXPECT_EQ(interazione.DomandeSi, interazione.Domande);
    EXPECT_EQ(interazione.TipiDomande,
              (QList<TKVTTipoMessaggio>{TKVTTipoMessaggio::Informazione, TKVTTipoMessaggio::Informazione}));
    // The newest month stays editable, and shows its lock like every consolidated month.
    EXPECT_TRUE(f->cb_bloccato->isVisible());
    EXPECT_TRUE(f->cb_bloccato->isChecked());
    EXPECT_TRUE(f->aElabora->isEnabled());
    EXPECT_TRUE(f->aStampa->isEnabled());
    EXPECT_EQ(f->IndiceCedolino, 0);
    EXPECT_EQ(f->MeseCorrente, 3);
    EXPECT_EQ(f->AnnoCorrente, 2025);
    EXPECT_TRUE(f->aCancella->isEnabled());
    EXPECT_EQ(f->l_contratto_riga1->text(), QStringLiteral("Contratto N° ") + conv);
    EXPECT_EQ(f->l_contratto_riga2->text(), QStringLiteral("Datore di lavoro: ") + kDatore + u' ' + kNomeDatore);
    EXPECT_EQ(f->l_contratto_riga2->textFormat(), Qt::PlainText);
    EXPECT_EQ(Js(*f, QStringLiteral("document.querySelector('h1').textContent.replace(/\\u00a0/g, ' ')")).toString(),
              QStringLiteral("Cedolino del mese di Marzo 2025 [azioni sul mese]"));
    EXPECT_TRUE(KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 1)
                    .contains(QStringLiteral("CEDOLINO %1: Emesso cedolino di Marzo 2025").arg(conv)));
    EXPECT_TRUE(KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 1)
                    .contains(QStringLiteral("CEDOLINO %1: Elaborato 03/2025").arg(conv)));
    EXPECT_FALSE(Riga(*f, QStringLiteral("LAVORO ORDINARIO")).isEmpty()) << RighePagina(*f).join(u'\n').toStdString();

    // A day's holiday: the heading of Wednesday 12 opens the dialog on that day; the type is
    // picked, the time left at 00:00 (the day's scheduled time). The change reopens the month.
    auto gestito = QuandoDialogo(
        [&](Tform_ModificaDatiCedolino& d)
        {
            EXPECT_FALSE(d.panel_selezione_intervallo->isVisible());
            EXPECT_FALSE(d.panel_selezione_sorgente->isVisible());
            EXPECT_EQ(d.cb_operazione->currentText(), QStringLiteral("Inserisci valori"));
            EXPECT_EQ(d.dtp_intervallo_dal->date(), QDate(2025, 3, 12));
            // The dialog names the day it changes.
            EXPECT_TRUE(d.label_giorno->isVisible());
            EXPECT_EQ(d.label_giorno->text(), QStringLiteral("Giorno: Mercoledì 12/03/2025"));
            KVTSalvaSchermata(&d, Schermata(GetParam(), QStringLiteral("dialogo")));
            interazione.RigheScelte = {RigaTipoMovimento(QStringLiteral("FER"))};
            d.button_tipomovimento->click();
            EXPECT_EQ(d.edit_tipo_movimento->text(), QStringLiteral("FERIE"));
            EXPECT_TRUE(d.check_azzerato->isVisible());
            d.cmd_ok->click();
        });
    EXPECT_TRUE(Ricaricata(*f, [&] { Clic(*f, QStringLiteral("th a[title$='12/03/2025']")); }));
    EXPECT_TRUE(*gestito);
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                                       "MovimentiTipi_Codice = 'FER' AND Data = ?"),
                        {conv, QDate(2025, 3, 12)}),
              1);
    EXPECT_TRUE(KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 1)
                    .contains(QStringLiteral("CEDOLINO %1: Inserito FERIE - 12/03/2025").arg(conv)));
    EXPECT_EQ(Riga(*f, QStringLiteral("GG FERIE")).value(12), QStringLiteral("X"));
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("03/2025  ")});

    // Force the month's holidays to 2 days in the monthly summary.
    EXPECT_TRUE(
        Ricaricata(*f, [&] { Invia(*f, QStringLiteral("form[name=input_riassunto] input[name^=NQ_FER_]"), "2"); }));
    EXPECT_EQ(ForzaturaMese(conv, QStringLiteral("FER"), 3, 2025).QuantitaForzata, 2);

    // Liquidate half of the TFR accrued: the month's accrual and 400 euro brought in on hiring.
    TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_Movimenti (Contratto_Num, Data, MovimentiTipi_Codice, "
                                        "Quantita, Speciale, Deposito) VALUES (?, ?, '_TFR', 400, -1, 1)"),
                         1, {conv, QDate(2025, 3, 10)});
    const double maturato = NumeroSql(
        QStringLiteral(
            "SELECT SUM(Quantita) FROM tb_Movimenti WHERE Contratto_Num = ? AND MovimentiTipi_Codice = '_TFR'"),
        {conv});
    ASSERT_GT(maturato, 400);
    EXPECT_TRUE(Ricaricata(*f, [&] { Invia(*f, QStringLiteral("input[name=liquida_percentuale]"), "50"); }));
    const SKVTMovimentiForzature tfr = ForzaturaMese(conv, QStringLiteral("TFR"), 3, 2025);
    // Half of the fund as shown, to the cent: 470,892654 shows 470,89, half of it 235,445 pays
    // 235,45 (not 235,446327).
    EXPECT_NEAR(tfr.QuantitaForzata, KVTArrotonda(KVTArrotonda(maturato, 2) / 2, 2), 1e-9);
    EXPECT_EQ(tfr.QuantitaForzataPercentuale, 50);
    // The amount paid shows to the cent in its field (not to four decimals), without the
    // thousands dot so that it reads back as it is.
    EXPECT_EQ(Js(*f, QStringLiteral("document.querySelector('input[name=liquida_valuta]').value")).toString(),
              KVTNumeroItaliano(maturato / 2, 2, false));
    EXPECT_EQ(Js(*f, QStringLiteral("document.querySelector('input[name=liquida_percentuale]').value")).toString(),
              QStringLiteral("50"));

    // Computed from the window after a change of the page: the same question; the forced payout is
    // a line.
    interazione.Domande.clear();
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aElabora->trigger(); }));
    EXPECT_EQ(interazione.Domande,
              QStringList{QStringLiteral("Verrà elaborato 1 cedolino non elaborato (Marzo 2025), continuare?")});
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("03/2025  CONSOLIDATO")});
    EXPECT_EQ(Riga(*f, QStringLiteral("TRATTAMENTO DI FINE RAPPORTO|")).value(2),
              QStringLiteral("€ ") + KVTTestoImporto(maturato / 2))
        << RighePagina(*f).join(u'\n').toStdString();
    const QStringList netto = Riga(*f, QStringLiteral("TOTALE NETTO:"));
    ASSERT_EQ(netto.size(), 2);
    EXPECT_TRUE(netto.at(1).startsWith(QStringLiteral("€ ")));
    EXPECT_NE(netto.at(1), QStringLiteral("€ 0,00"));
    EXPECT_EQ(Js(*f, QStringLiteral("document.querySelectorAll('script').length")).toInt(), 0);
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("convivente-1400x900")));
    EXPECT_TRUE(AllaMisuraMinima(*f));
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("convivente-minima")));

    // A second computation with every month computed: the newest month, shown, is computed
    // again after the question that says so, to the same rows.
    const QStringList calcolato = Archivio(conv, false);
    interazione.Domande.clear();
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aElabora->trigger(); }));
    EXPECT_EQ(interazione.Domande, QStringList{QStringLiteral("Il cedolino di Marzo 2025 è già elaborato e "
                                                              "consolidato: verrà elaborato di nuovo, continuare?")});
    EXPECT_EQ(Archivio(conv, false), calcolato);
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("03/2025  CONSOLIDATO")});
    EXPECT_TRUE(f->aElabora->isEnabled());
    EXPECT_TRUE(avvisi.Avvisi.filter(QStringLiteral("QAction")).isEmpty());
}

// Hourly pay, the value of a worked day clicked (the dialog offers to replace it), unpaid absence
// picked, then "Inserisci valori" and 02:00: the day gets two hours of absence beside its three
// hours of work, as the dialog showed, and the log says so (not "Inserito LAVORO ORDINARIO").
TEST_P(Tform_KVTCedolinoTest, AnAbsencePickedOnAWorkedDayIsStoredAsTheDialogShowsIt)
{
    auto f = Apri();
    Scegli(*f, ore);
    interazione.Risposte = {true, false}; // issued, not computed
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    auto gestito = QuandoDialogo(
        [&](Tform_ModificaDatiCedolino& d)
        {
            EXPECT_EQ(d.cb_operazione->currentText(), QStringLiteral("Sostituisci valori"));
            EXPECT_EQ(d.edit_tipo_movimento->text(), QStringLiteral("LAVORO ORDINARIO"));
            interazione.RigheScelte = {RigaTipoMovimento(QStringLiteral("ASS"))};
            d.button_tipomovimento->click();
            KVTScegliVoce(d.cb_operazione, QStringLiteral("Inserisci valori"));
            d.dtp_qta_movimento->setTime(QTime(2, 0));
            EXPECT_EQ(d.edit_tipo_movimento->text(), QStringLiteral("ASSENZA NON RETRIBUITA"));
            EXPECT_TRUE(d.label_nota_assenza->isVisible());
            KVTSalvaSchermata(&d, Schermata(GetParam(), QStringLiteral("dialogo-assenza")));
            d.cmd_ok->click();
        });
    EXPECT_TRUE(
        Ricaricata(*f, [&] { Clic(*f, QStringLiteral("a[title$='nel giorno 08/01/2025'][href*='value_click']")); }));
    EXPECT_TRUE(*gestito);
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT MovimentiTipi_Codice, Quantita FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                           "Data = ? AND Speciale = 0 ORDER BY MovimentiTipi_Codice"),
            {ore, QDate(2025, 1, 8)});
    QStringList giorno;
    for (db.First(); !db.Eof(); db.Next())
        giorno << db.Fields(0).AsString() + u' ' + QString::number(db.Fields(1).AsFloat());
    EXPECT_EQ(giorno, (QStringList{QStringLiteral("ASS 120"), QStringLiteral("ORD 180")}));
    const QStringList log = KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("CEDOLINO %1: Inserito ASSENZA NON RETRIBUITA - 08/01/2025").arg(ore)))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.filter(QStringLiteral("Inserito LAVORO ORDINARIO")).isEmpty());
    EXPECT_EQ(Riga(*f, QStringLiteral("Ore ASSENZA NON RETRIBUITA")).value(8), QStringLiteral("02:00"))
        << RighePagina(*f).join(u'\n').toStdString();
    EXPECT_EQ(Riga(*f, QStringLiteral("Ore LAVORO ORDINARIO")).value(8), QStringLiteral("03:00"));
}

// Issuing a month asks before computing and consolidating it, for live-in and hourly pay alike:
// No leaves the month issued and open, with nothing computed.
TEST_P(Tform_KVTCedolinoTest, IssuingAMonthAsksBeforeComputingIt)
{
    struct Caso
    {
        const char* nome;
        QString numero;
        QString mese;
        QString voce;
    };
    const Caso casi[] = {
        {"live-in", conv, QStringLiteral("Marzo 2025"), QStringLiteral("03/2025  ")},
        {"hourly", ore, QStringLiteral("Gennaio 2025"), QStringLiteral("01/2025  ")},
    };
    auto f = Apri();
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        Scegli(*f, c.numero);
        interazione.Domande.clear();
        interazione.DomandeSi.clear();
        interazione.TipiDomande.clear();
        interazione.Risposte = {true, false};
        EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
        EXPECT_EQ(interazione.Domande,
                  (QStringList{QStringLiteral("Inserire un nuovo cedolino?\r\n\r\nIl cedolino sarà valido per il "
                                              "mese di ") +
                                   c.mese,
                               QStringLiteral("Verrà elaborato 1 cedolino non elaborato (") + c.mese +
                                   QStringLiteral("), continuare?")}));
        // Issuing the next month and computing it are routine: the question mark, Enter goes on.
        EXPECT_EQ(interazione.DomandeSi, interazione.Domande);
        EXPECT_EQ(interazione.TipiDomande,
                  (QList<TKVTTipoMessaggio>{TKVTTipoMessaggio::Informazione, TKVTTipoMessaggio::Informazione}));
        EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{c.voce});
        EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Elaborato WHERE Contratto_Num = ?"), {c.numero}),
                  0);
        EXPECT_TRUE(KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 1)
                        .filter(QStringLiteral("CEDOLINO %1: Elaborato").arg(c.numero))
                        .isEmpty());
        EXPECT_TRUE(f->aElabora->isEnabled()); // to be computed when the user wants
    }
}

// A contract whose first revision begins after the month the program starts paying it (a worker
// hired in November of last year whose only revision is in force from January): the month without
// a revision is not attempted. No question, no header, no database
// error: the box says which months lack a revision and how to give them one, and the log carries
// the cause. Once the contract has a revision from November, as the box says, November issues.
// The years are last year and this year, as the office meets it.
TEST_P(Tform_KVTCedolinoTest, AMonthWithoutARevisionOfTheContractIsRefusedInWords)
{
    const int anno = DataOggi().year();
    const QString prec = QString::number(anno - 1);
    SKVTDatiContratto c = ContrattoMese(1, {1, 3, 5}, 180, QDate(anno - 1, 11, 1));
    c.DataInizioVal = QDate(anno, 1, 1);
    const QString n = SalvaContrattoMese(c);
    auto f = Apri();
    Scegli(*f, n);
    interazione.Messaggi.clear();
    interazione.Domande.clear();
    f->aNuovo->trigger();
    EXPECT_TRUE(interazione.Domande.isEmpty()) << interazione.Domande.join(u'\n').toStdString();
    EXPECT_EQ(
        interazione.Messaggi,
        QStringList{QStringLiteral("Il cedolino di Novembre %1 non può essere emesso: il contratto %2 non ha una "
                                   "revisione in vigore nei mesi da Novembre %1 a Dicembre %1 (la prima revisione "
                                   "vale da Gennaio %3).\r\n\r\nPer dare una revisione a questi mesi aprire il "
                                   "contratto in \"Contratti\", impostare \"Versione attuale\" a 11/%1 e "
                                   "salvare, confermando l'inserimento della nuova revisione; poi emettere di "
                                   "nuovo il cedolino.")
                        .arg(prec, n, QString::number(anno))});
    EXPECT_EQ(interazione.TipiMessaggi.value(0), TKVTTipoMessaggio::Avviso);
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Cedolini WHERE Contratti_Num = ?"), {n}), 0);
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ?"), {n}), 0);
    EXPECT_EQ(KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 99),
              QStringList{QStringLiteral("ERRORE - CEDOLINO %1: Impossibile creare il cedolino di Novembre %2 - "
                                         "nessuna revisione del contratto in vigore da 11/%2 a 12/%2 (la prima vale "
                                         "dal 01/01/%3): impostare \"Versione attuale\" a 11/%2 nel contratto e "
                                         "salvare la nuova revisione")
                              .arg(n, prec, QString::number(anno))});

    // The revision the box asks for: November issues, then December.
    SKVTDatiContratto novembre = RevisioneMese(n, QDate(anno, 1, 1));
    novembre.DataInizioVal = QDate(anno - 1, 11, 1);
    ASSERT_TRUE(TKVTContratti().SalvaContratto(novembre, false));
    interazione.Messaggi.clear();
    for (const QString& voce : {QStringLiteral("11/%1  ").arg(prec), QStringLiteral("12/%1  ").arg(prec)})
    {
        interazione.Risposte = {true, false}; // issued, not computed
        EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
        EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi).value(0), voce);
    }
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
}

// The header names the contract chosen from the moment it is chosen, whether it has months or
// not; Enter in the window presses no command (not "Licenzia"); Esc closes the window as its close
// button does, storing the note of the month shown.
TEST_P(Tform_KVTCedolinoTest, TheHeaderFollowsTheContractAndTheKeysDoNoHarm)
{
    SalvaPersona(QStringLiteral("DIP2"), QStringLiteral("BIANCHI"), QStringLiteral("LUCIA"), false, true);
    SKVTDatiContratto bianchi = ContrattoMese(1, {2, 4}, 120, QDate(2025, 2, 1));
    bianchi.Dipendente.Codice = QStringLiteral("DIP2");
    const QString altro = SalvaContrattoMese(bianchi);
    EmettiMese(conv, kMarzo);
    ASSERT_FALSE(HasFatalFailure());

    QPointer<Tform_KVTCedolino> f = new Tform_KVTCedolino;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->resize(1400, 900);
    f->show();
    struct Passo
    {
        QString numero;
        QString dipendente;
    };
    // Without months at the first choice, with months, then without months again.
    const Passo passi[] = {{altro, QStringLiteral("Dipendente: BIANCHI LUCIA")},
                           {conv, QStringLiteral("Dipendente: POPESCU ANA MARIA")},
                           {altro, QStringLiteral("Dipendente: BIANCHI LUCIA")}};
    for (const Passo& p : passi)
    {
        SCOPED_TRACE(p.numero.toStdString());
        Scegli(*f, p.numero);
        EXPECT_EQ(f->l_contratto_riga1->text(), QStringLiteral("Contratto N° ") + p.numero);
        EXPECT_EQ(f->l_contratto_riga3->text(), p.dipendente);
        EXPECT_EQ(f->ContrattoCorrente.NumContratto, p.numero);
    }
    KVTSalvaSchermata(f, Schermata(GetParam(), QStringLiteral("senza-mesi")));
    // The month to issue is the new contract's.
    interazione.Domande.clear();
    interazione.Risposte = {false};
    f->aNuovo->trigger();
    EXPECT_EQ(interazione.Domande,
              QStringList{QStringLiteral(
                  "Inserire un nuovo cedolino?\r\n\r\nIl cedolino sarà valido per il mese di Febbraio 2025")});

    // Enter, wherever it is pressed, dismisses no one and issues nothing.
    Scegli(*f, conv);
    ASSERT_TRUE(f->aLicenzia->isEnabled());
    for (QPushButton* p : f->findChildren<QPushButton*>())
        EXPECT_FALSE(p->isDefault() || p->autoDefault()) << p->objectName().toStdString();
    interazione.Domande.clear();
    interazione.RisposteInput = {QStringLiteral("15/03/2025")};
    for (QWidget* w : {static_cast<QWidget*>(f->cb_lista_cedolini_emessi), static_cast<QWidget*>(f->box_colonne)})
    {
        w->setFocus();
        KVTPremiTasto(w, Qt::Key_Return);
        KVTPremiTasto(w, Qt::Key_Enter);
    }
    EXPECT_EQ(interazione.RisposteInput.size(), 1);
    EXPECT_TRUE(interazione.Domande.isEmpty());
    EXPECT_EQ(f->ContrattoCorrente.DataLic, DataNulla());

    // Esc closes and frees the window; the note typed is stored.
    f->memo_note_cedolino->setPlainText(QStringLiteral("Chiamare la famiglia"));
    KVTPremiTasto(f->cb_lista_cedolini_emessi, Qt::Key_Escape);
    KVTAttendi(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_TRUE(interazione.Domande.isEmpty());
    EXPECT_EQ(TKVTCedolino().CaricaCedolino(conv, kMarzo).Comunicazioni, QStringLiteral("Chiamare la famiglia"));
}

// A month of a contract taken over, as a clerk checks it: live-in BS hired on 1 March 2021 and
// taken over on 1 March 2025 with automatic increments and 4 days of sickness in its opening
// balances, a one-off bonus of 150,56 typed in the box of the month's values. The totals say how
// many increments at what amount each (one increment of 4% of 994,44, the earliest minimum of the
// tables, 39,7776: "1 × 39,7776", never an amount without its base), the bonus box shows the
// 150,56 the month pays (not the month's own € 0,00 beside the forced field), and the sickness
// box the opening balance's days beside the retention days they use.
TEST_P(Tform_KVTCedolinoTest, ATakenOverMonthShowsItsIncrementsItsOpeningSicknessAndTheBonusPaid)
{
    SKVTDatiContratto c = ContrattoMese(0, {1, 2, 3, 4, 5, 6}, 480, QDate(2025, 3, 1));
    c.DataAss = QDate(2021, 3, 1);
    c.DataIni = QDate(2025, 3, 1);
    c.ScattiAutomatici = true;
    const QString n = SalvaContrattoMese(c);
    TKVTDatiStorici storico;
    storico.Dati.Contratto = RevisioneMese(n, kMarzo);
    storico.Dati.DataInizioVal = storico.Dati.Contratto.DataInizioVal;
    storico.Dati.DataIni = QDate(2025, 3, 1);
    storico.Dati.MalattiaGoduta = 4;
    ASSERT_TRUE(storico.Salva());

    auto f = Apri();
    Scegli(*f, n);
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    EXPECT_TRUE(Ricaricata(*f, [&] { Invia(*f, QStringLiteral("input[name^=NQ__PREMIOUT]"), QStringLiteral("150,56")); }));
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aElabora->trigger(); }));

    const QStringList righe = RighePagina(*f);
    EXPECT_EQ(Riga(*f, QStringLiteral("SCATTI DI ANZIANITÀ")),
              (QStringList{QStringLiteral("SCATTI DI ANZIANITÀ (1 × 39,7776)"), QString(), QStringLiteral("€ 39,78")}))
        << righe.join(u'\n').toStdString();
    // The box of the month's values (the totals list the bonus too, as a line of the payslip).
    EXPECT_EQ(Riga(*f, QStringLiteral("PREMIO UNA TANTUM|€")).value(1), QStringLiteral("€ 150,56"))
        << righe.join(u'\n').toStdString();
    EXPECT_EQ(Riga(*f, QStringLiteral("di cui dallo storico")).value(1), QStringLiteral("4"))
        << righe.join(u'\n').toStdString();
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("presa_in_carico-scatti-premio-malattia")));
    // The boxes further down the page.
    Js(*f, QStringLiteral("window.scrollTo(0, document.body.scrollHeight)"));
    KVTAttendi(300);
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("presa_in_carico-scatti-premio-malattia-sotto")));
}

TEST_P(Tform_KVTCedolinoTest, AComputedHourlyMonthWithEveryBoxOn)
{
    auto f = Apri();
    Scegli(*f, ore);
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    EXPECT_EQ(f->MeseCorrente, 1);
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("01/2025  CONSOLIDATO")});
    const QStringList righe = RighePagina(*f);
    EXPECT_TRUE(righe.contains(QStringLiteral("Metodo di retribuzione|Paga oraria")));
    EXPECT_TRUE(Riga(*f, QStringLiteral("LAVORO ORDINARIO|")).value(2).startsWith(QStringLiteral("€ ")))
        << righe.join(u'\n').toStdString();
    EXPECT_TRUE(Riga(*f, QStringLiteral("TOTALE NETTO:")).value(1).startsWith(QStringLiteral("€ ")));
    // Nine boxes on, two a row at the first choice without settings: five rows.
    EXPECT_EQ(Js(*f, QStringLiteral("document.querySelectorAll('td.c_td_tip').length")).toInt(), 9);
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("orario-1400x900")));
    EXPECT_TRUE(AllaMisuraMinima(*f));
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("orario-minima")));
}

// The window left maximised opens maximised the next time (the settings file keeps it). At the
// window's own size no word of the boxes is broken across two lines ("Accantonato:" whole).
TEST_P(Tform_KVTCedolinoTest, TheWindowComesBackMaximisedAndItsBoxesBreakNoWord)
{
    auto f = std::make_unique<Tform_KVTCedolino>();
    EXPECT_EQ(f->size(), QSize(984, 702));
    f->show();
    Scegli(*f, conv);
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    KVTAttendi(300);
    // Every "Accantonato:" of the accrual boxes on one line.
    const QString parole = QStringLiteral("(function () {"
                                          "  var rotte = 0, viste = 0;"
                                          "  var w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
                                          "  for (var n = w.nextNode(); n; n = w.nextNode()) {"
                                          "    var i = n.data.indexOf('Accantonato:');"
                                          "    if (i < 0) continue;"
                                          "    var r = document.createRange(); r.setStart(n, i); r.setEnd(n, i + 12);"
                                          "    ++viste; if (r.getClientRects().length > 1) ++rotte;"
                                          "  }"
                                          "  return viste + '/' + rotte;"
                                          "})()");
    const QStringList esito = Js(*f, parole).toString().split(u'/');
    ASSERT_EQ(esito.size(), 2);
    EXPECT_GT(esito.at(0).toInt(), 0);
    EXPECT_EQ(esito.at(1), QStringLiteral("0"));
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("misura-iniziale")));

    f->showMaximized();
    KVTAttendi(50);
    f->close();
    EXPECT_EQ(TKVTIniFile(FileIni()).Leggi(QStringLiteral("CEDOLINO"), QStringLiteral("Massimizzata")),
              QStringLiteral("1"));
    f = std::make_unique<Tform_KVTCedolino>();
    f->show();
    KVTAttendi(50);
    EXPECT_TRUE(f->isMaximized());
    f->showNormal();
    f->close();
    EXPECT_EQ(TKVTIniFile(FileIni()).Leggi(QStringLiteral("CEDOLINO"), QStringLiteral("Massimizzata")),
              QStringLiteral("0"));
    EXPECT_FALSE(std::make_unique<Tform_KVTCedolino>()->windowState() & Qt::WindowMaximized);
}

TEST_P(Tform_KVTCedolinoTest, AReadOnlyUserClickingTheSameLinksChangesNothing)
{
    EmettiMese(conv, kMarzo);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(conv, kMarzo));
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ? WHERE NumContratto = ?"), 1,
                         {QDate(2025, 3, 20), conv});
    const QStringList prima = Archivio(conv);
    KVTAccedi(20);
    auto f = Apri();
    Scegli(*f, conv);
    EXPECT_EQ(f->button_licenziamento->text(), QStringLiteral("Annulla licenziamento"));
    for (QAction* a : {f->aNuovo, f->aCancella, f->aElabora, f->aStampa, f->aLicenzia, f->aAnnullaLicenziamento})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(f->button_licenziamento->isEnabled());
    EXPECT_TRUE(f->memo_note_cedolino->isReadOnly());
    // Page settings stay available.
    EXPECT_TRUE(f->toolbar_boc_toogles->isEnabled());
    EXPECT_TRUE(f->box_colonne->isEnabled());

    // The page itself is only read: no field takes typing, no "Salva" can be pressed, and a line
    // at the top says why.
    EXPECT_EQ(Js(*f, QStringLiteral("document.querySelectorAll('input[type=text]').length")).toInt(),
              Js(*f, QStringLiteral("document.querySelectorAll('input[type=text][readonly]').length")).toInt());
    EXPECT_GT(Js(*f, QStringLiteral("document.querySelectorAll('input[type=text][readonly]').length")).toInt(), 3);
    EXPECT_EQ(Js(*f, QStringLiteral("document.querySelectorAll('input[type=submit]:not([disabled])').length")).toInt(),
              0);
    EXPECT_TRUE(Js(*f, QStringLiteral("document.querySelector('.c_sola_lettura').textContent"))
                    .toString()
                    .startsWith(QStringLiteral("L'utente collegato può solo consultare i dati")));
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("sola-lettura")));

    auto dialogo = QuandoDialogo([](Tform_ModificaDatiCedolino& d) { d.cmd_ok->click(); });
    interazione.Messaggi.clear();
    Clic(*f, QStringLiteral("th a[title$='12/03/2025']"));
    // A link followed is refused with the level message.
    EXPECT_TRUE(KVTAttendiFinche([&] { return !interazione.Messaggi.isEmpty(); }));
    EXPECT_EQ(interazione.Messaggi.value(0),
              QStringLiteral("ERRORE: l'utente collegato può solo consultare i dati: il cedolino non è stato "
                             "modificato."));
    Invia(*f, QStringLiteral("form[name=input_riassunto] input[name^=NQ_]"), "9");
    Invia(*f, QStringLiteral("input[name=liquida_valuta]"), "100");
    Invia(*f, QStringLiteral("input[name=gg_cons_posto]"), "3");
    PaginaInPari(*f);
    EXPECT_FALSE(*dialogo);
    // The commands themselves refuse too: unlock, note, issue, delete, compute, dismissal and its undo.
    f->cb_bloccatoClick();
    f->memo_note_cedolino->setPlainText(QStringLiteral("nota"));
    f->memo_note_cedolinoExit();
    f->EmettiCedolini(false);
    f->aCancellaExecute();
    f->aElaboraExecute();
    f->aAnnullaLicenziamentoExecute();
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ? WHERE NumContratto = ?"), 1,
                         {DataNulla(), conv});
    f->ContrattoCorrente.DataLic = DataNulla();
    interazione.RisposteInput = {QStringLiteral("15/03/2025")};
    f->aLicenziaExecute();
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ? WHERE NumContratto = ?"), 1,
                         {QDate(2025, 3, 20), conv});
    EXPECT_EQ(KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 99)
                  .filter(QStringLiteral("Operazione non consentita all'utente TEST20"))
                  .size(),
              3);
    EXPECT_EQ(Archivio(conv), prima);
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_MovimentiForzature")), 0);
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE MovimentiTipi_Codice = 'FER'")), 0);
    const SKVTCedolino marzo = TKVTCedolino().CaricaCedolino(conv, kMarzo);
    EXPECT_EQ(marzo.GGMalattia, 0);
    EXPECT_EQ(marzo.Stato, TKVTCedolino::StatoConsolidato);
    EXPECT_EQ(marzo.Comunicazioni, QString());
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Cedolini")), 1);
    f->close();
}

// The window's commands while another workstation (a process of its own) holds, past the longest
// wait, the database's write lock (SQLite) or the contract's month locks from February to May, the
// month after the newest (PostgreSQL). February and March consolidated, April open. Each command,
// run as the user runs it (its button, its action), waits in vain once and shows one message: the
// busy message naming the contract and a month of the command, nothing of the driver's; it writes
// nothing but the log row of its refusal, kept until the other workstation lets go where the
// database is held (the unlocking of a month logs none). The lock box of a month whose unlocking
// was refused stays ticked, over the month still consolidated.
TEST_P(Tform_KVTCedolinoTest, EveryCommandOfTheWindowPastTheLongestWaitSaysTheBusyMessage)
{
    for (int m : {2, 3, 4})
        EmettiMese(ore, QDate(2025, m, 1));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(ore, QDate(2025, 2, 1)));
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(ore, QDate(2025, 3, 1)));
    auto f = Apri();
    Scegli(*f, ore);
    const QStringList prima = Archivio(ore);

    struct Caso
    {
        const char* nome;
        const char* voce; // the month shown
        const char* mese; // a month the message names
        int righeLog;     // the refusal's log rows
        bool ricarica;    // the command shows the list of months again
        std::function<void()> comando;
    };
    const Caso casi[] = {
        {"unlocking March", "03/2025  CONSOLIDATO", "Marzo 2025", 0, false, [&] { f->cb_bloccato->click(); }},
        {"Elabora", "04/2025  ", "Aprile 2025", 1, true, [&] { f->aElabora->trigger(); }},
        {"Nuovo", "04/2025  ", "Maggio 2025", 1, false, [&] { f->aNuovo->trigger(); }},
        {"Cancella", "04/2025  ", "Aprile 2025", 1, false, [&] { f->aCancella->trigger(); }},
        {"Licenzia", "04/2025  ", "Aprile 2025", 1, false,
         [&]
         {
             interazione.RisposteInput = {QStringLiteral("15/04/2025")};
             f->aLicenzia->trigger();
         }},
    };
    const auto rifiuti = [] { return NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Log WHERE Livello = 99")); };
    const KVTAttesaBreve attesa;
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        if (f->cb_lista_cedolini_emessi->currentText() != QLatin1String(caso.voce))
        {
            ASSERT_TRUE(Ricaricata(
                *f, [&] { KVTScegliVoce(f->cb_lista_cedolini_emessi, QString::fromLatin1(caso.voce)); }));
        }
        const double rifiutiPrima = rifiuti();
        KVTBloccoAltrove altrove(ambiente->Cartella(), ore, QDate(2025, 2, 1), QDate(2025, 5, 1));
        ASSERT_TRUE(altrove.Tiene()) << altrove.Errori().toStdString();
        interazione.Messaggi.clear();
        const qint64 scadute = KVTContatoriDatabase().AtteseScadute;
        if (caso.ricarica)
            EXPECT_TRUE(Ricaricata(*f, caso.comando));
        else
            caso.comando();

        EXPECT_EQ(KVTContatoriDatabase().AtteseScadute - scadute, 1);
        ASSERT_EQ(interazione.Messaggi.size(), 1) << interazione.Messaggi.join(u'\n').toStdString();
        const QString messaggio = interazione.Messaggi.first();
        EXPECT_TRUE(messaggio.contains(QStringLiteral("contratto ") + ore)) << messaggio.toStdString();
        EXPECT_TRUE(messaggio.contains(QString::fromUtf8(caso.mese))) << messaggio.toStdString();
        EXPECT_TRUE(messaggio.contains(kKVTOccupato)) << messaggio.toStdString();
        for (const char* driver : kKVTTestiDriver)
            EXPECT_FALSE(messaggio.contains(QLatin1String(driver))) << messaggio.toStdString();
        EXPECT_EQ(DifferenzeArchivio(prima, Archivio(ore)).toStdString(), "");
        if (f->cb_lista_cedolini_emessi->currentText() == QLatin1String("03/2025  CONSOLIDATO"))
        {
            EXPECT_TRUE(f->cb_bloccato->isVisible());
            EXPECT_TRUE(f->cb_bloccato->isChecked());
            KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("sblocco_occupato")));
        }

        ASSERT_TRUE(altrove.Lascia());
        EXPECT_TRUE(KVTAttendiFinche([&] { return rifiuti() >= rifiutiPrima + caso.righeLog; }, 30000));
        EXPECT_EQ(rifiuti(), rifiutiPrima + caso.righeLog);
    }
    f->close();
}

// December of a contract whose thirteenth month is paid by its own statement: the page says so,
// with the amount accrued in the year.
TEST_P(Tform_KVTCedolinoTest, ADecemberPageSaysWhereTheThirteenthMonthIsPaid)
{
    const QDate dicembre(2025, 12, 1);
    EmettiMese(conv, dicembre);
    ASSERT_FALSE(HasFatalFailure());
    for (int mese = 3; mese <= 12; ++mese)
        SalvaMovimento(conv, QDate(2025, mese, 15), "_TREDICESIMA", 83.3333333, -1);
    auto f = Apri();
    Scegli(*f, conv);
    EXPECT_EQ(f->MeseCorrente, 12);
    // Ten rates of 83.3333333: 833.333333, shown 833,33.
    EXPECT_TRUE(AvvisiPagina(*f).contains(
        QStringLiteral("Il cedolino di Dicembre non comprende la tredicesima (nel contratto non "
                       "è selezionata \"Tredicesima automatica nella busta di Dicembre\"): la "
                       "tredicesima maturata nel 2025, € 833,33, si corrisponde con il "
                       "prospetto \"Tredicesima\" di \"Stampa Modulistica\".")));
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("dicembre")));
    f->close();
}

// A month of sickness beyond the job-retention period says that those days accrue nothing. The
// hourly help, hired on 1 January 2025, keeps the job for 10 calendar days of sickness in 2025; ill
// on every working day from Monday 3 to Friday 28 March, the illness runs 26 calendar days, and the
// 10 of retention end on Wednesday 12: 5 working days of sickness within (3, 5, 7, 10, 12), 7 beyond.
TEST_P(Tform_KVTCedolinoTest, AMonthOfSicknessBeyondTheJobRetentionPeriodSaysSo)
{
    EmettiMese(ore, kMarzo);
    ASSERT_FALSE(HasFatalFailure());
    SKVTWizardMovimenti w =
        Wizard(RevisioneMese(ore, kMarzo), 1, QStringLiteral("ORD"), QDate(2025, 3, 3), QDate(2025, 3, 28));
    w.MovimentiTipi_CodiceNuovo = QStringLiteral("MAL");
    ASSERT_TRUE(TKVTMovimenti().OperazioniAutomatiche(w));
    auto f = Apri();
    Scegli(*f, ore);
    EXPECT_EQ(f->MeseCorrente, 3);
    EXPECT_TRUE(
        AvvisiPagina(*f).contains(QStringLiteral("Malattia oltre il periodo di conservazione del posto: i giorni di "
                                                 "malattia del mese oltre il periodo (7) non maturano ferie, "
                                                 "tredicesima e TFR.")));
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("malattia-oltre-conservazione")));
    f->close();
}

// The grid of the month keeps its days where they are while rows are added: the column of the row
// titles has one width, so that a row with a long title ("GG INFORTUNIO A CARICO DEL DATORE")
// wraps within it instead of widening it and moving every day cell away from the pointer. The
// title's full text stays on the row, and in the hint of its link.
TEST_P(Tform_KVTCedolinoTest, ARowWithALongTitleLeavesTheDaysWhereTheyAre)
{
    EmettiMese(conv, kMarzo);
    ASSERT_FALSE(HasFatalFailure());
    // The left edge of every day heading of both half months, and the width of the titles column.
    const QString misura = QStringLiteral(
        "Array.from(document.querySelectorAll('.c_main_table table')).map(function(t) { return "
        "Array.from(t.rows[0].cells).map(function(c) { return Math.round(c.getBoundingClientRect().left); })"
        ".join(' '); }).join(' / ')");
    QString prima;
    {
        auto f = Apri();
        Scegli(*f, conv);
        prima = Js(*f, misura).toString();
        KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("griglia-prima-della-riga")));
        f->close();
    }
    ASSERT_FALSE(prima.isEmpty());
    SalvaMovimento(conv, QDate(2025, 3, 12), "INF", 1);
    auto f = Apri();
    Scegli(*f, conv);
    EXPECT_EQ(Js(*f, misura).toString(), prima);
    const QString titolo =
        Js(*f, QStringLiteral("Array.from(document.querySelectorAll('.c_main_table .c_titolo_riga a'))"
                              ".map(function(a) { return a.textContent + ' | ' + a.title; })"
                              ".filter(function(t) { return t.indexOf('INFORTUNIO') >= 0; })[0]"))
            .toString()
            .replace(QChar(0xa0), u' ');
    EXPECT_EQ(titolo, QStringLiteral("GG INFORTUNIO A CARICO DEL DATORE  | Clicca qui per modificare il valore di [GG "
                                     "INFORTUNIO A CARICO DEL DATORE] di tutto il mese corrente"));
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("griglia-dopo-la-riga")));
    f->close();
}

// With the Shift key held, issuing asks how many months and issues them without questions.
TEST_P(Tform_KVTCedolinoTest, IssuingSeveralMonthsAtOnce)
{
    auto f = Apri();
    Scegli(*f, ore);
    const QString mesi = QStringLiteral("SELECT COUNT(*) FROM tb_Cedolini WHERE Contratti_Num = ?");
    for (const char* risposta : {"", "0", "-2", "abc"})
    {
        SCOPED_TRACE(risposta);
        interazione.RisposteInput = {QString::fromLatin1(risposta)};
        f->EmettiCedolini(true);
        EXPECT_EQ(NumeroSql(mesi, {ore}), 0);
    }
    interazione.Domande.clear();
    interazione.RisposteInput = {QStringLiteral("3")};
    EXPECT_TRUE(Ricaricata(*f, [&] { f->EmettiCedolini(true); }));
    // No question for each month; the one question before they are computed, naming them.
    EXPECT_EQ(interazione.Domande, QStringList{QStringLiteral("Verranno elaborati 3 cedolini non elaborati (da "
                                                              "Gennaio 2025 a Marzo 2025), continuare?")});
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("03/2025  CONSOLIDATO"), QStringLiteral("02/2025  CONSOLIDATO"),
                           QStringLiteral("01/2025  CONSOLIDATO")}));
    EXPECT_EQ(KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 1).filter(QStringLiteral("Emesso cedolino")).size(), 3);
    EXPECT_EQ(KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 1).filter(QStringLiteral(": Elaborato 0")).size(), 3);
    // Without Shift, No to the question issues nothing.
    interazione.Risposte = {false};
    f->EmettiCedolini(false);
    EXPECT_EQ(NumeroSql(mesi, {ore}), 3);
}

// Another workstation issues, computes and consolidates the next month while the question "Inserire
// un nuovo cedolino?" waits for the user: the window's issue leaves that month as the other left it
// (consolidated, with its note), says so and shows the list again.
TEST_P(Tform_KVTCedolinoTest, ANextMonthIssuedMeanwhileByAnotherWorkstationIsLeftAsItIs)
{
    auto f = Apri();
    Scegli(*f, ore);
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    const QDate febbraio(2025, 2, 1);
    const QString nota = QStringLiteral("Nota scritta dall'altra postazione");
    QStringList lasciato; // the contract's rows as the other workstation left them
    interazione.MentreSiDomanda = [&](const QString& domanda)
    {
        if (!domanda.startsWith(QStringLiteral("Inserire un nuovo cedolino?")))
            return;
        const SKVTDatiContratto revisione =
            TKVTContratti().CaricaContratto(ore, febbraio, 0, false, false, febbraio, true);
        ASSERT_TRUE(TKVTCedolino().CreaCedolino(revisione, CalcolaInfoData(febbraio)));
        ASSERT_TRUE(TKVTCedolinoComandi::ElaboraCedolino(revisione, 2, 2025));
        ASSERT_TRUE(TKVTDatabase().Query(
            QStringLiteral("UPDATE tb_Cedolini SET Comunicazioni = ? WHERE Contratti_Num = ? AND Data = ?"), 1,
            {nota, ore, febbraio}));
        lasciato = Archivio(ore);
    };
    interazione.Messaggi.clear();
    EXPECT_TRUE(Ricaricata(*f, [&] { f->EmettiCedolini(false); }));
    interazione.MentreSiDomanda = nullptr;
    EXPECT_EQ(
        interazione.Messaggi,
        QStringList{QStringLiteral("Il cedolino di Febbraio 2025 è stato appena emesso da un'altra postazione: "
                                   "non è stato emesso di nuovo.\r\n\r\nL'elenco dei cedolini viene aggiornato.")});
    const SKVTCedolino h = TKVTCedolino().CaricaCedolino(ore, febbraio);
    EXPECT_EQ(h.Stato, TKVTCedolino::StatoConsolidato);
    EXPECT_EQ(h.Comunicazioni, nota);
    ASSERT_FALSE(lasciato.isEmpty());
    EXPECT_EQ(Archivio(ore), lasciato);
    EXPECT_TRUE(KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 1)
                    .filter(QStringLiteral("Emesso cedolino di Febbraio 2025"))
                    .isEmpty());
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("02/2025  CONSOLIDATO"), QStringLiteral("01/2025  CONSOLIDATO")}));
    EXPECT_EQ(f->MeseCorrente, 2);
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("mese_emesso_altrove")));
}

// A click on "Nuovo" queued while the program is busy issuing a month (here: while the question
// is answered, before the unit of work begins), waiting when the month's unit of work shows the
// first step of its progress window. The window is shown, modal, before any window message runs,
// and the user's input to any other window is discarded while a unit of work is open: the click
// never runs inside the unit, where it would begin a second issue inside the first one's unit and
// locks (here it is discarded).
TEST_P(Tform_KVTCedolinoTest, AClickQueuedBeforeTheFirstStepDoesNotRunInsideTheUnitOfWork)
{
    // The scripted answers with the program's own progress windows.
    class ConFinestraProgresso : public TKVTInterazioneScriptata
    {
      public:
        std::unique_ptr<IKVTProgresso> NuovoProgresso() override { return TKVTInterazioneQt().NuovoProgresso(); }
    } conFinestra;
    conFinestra.RispostaPredefinita = true;
    auto f = Apri();
    Scegli(*f, ore);
    KVTImpostaInterazione(&conFinestra);
    struct Ripristino
    {
        TKVTInterazioneScriptata& i;
        ~Ripristino() { KVTImpostaInterazione(&i); }
    } ripristino{interazione};
    QPushButton* nuovo = f->button_nuovo;
    ASSERT_TRUE(nuovo->isVisible() && nuovo->isEnabled());
    int volte = 0;
    int dentro = 0;
    QObject::connect(f->aNuovo, &QAction::triggered, f.get(),
                     [&]
                     {
                         ++volte;
                         dentro += TKVTTransazione::Attiva() ? 1 : 0;
                     });
    bool accodato = false;
    conFinestra.MentreSiDomanda = [&](const QString& domanda)
    {
        if (accodato || !domanda.startsWith(QStringLiteral("Inserire un nuovo cedolino?")))
            return;
        accodato = true;
        const QPointF centro = QRectF(nuovo->rect()).center();
        for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(nuovo, new QMouseEvent(tipo, centro, nuovo->mapToGlobal(centro), Qt::LeftButton,
                                                               tipo == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                                : Qt::NoButton,
                                                               Qt::NoModifier));
    };
    // Issued, then not computed.
    conFinestra.Risposte = {true, false};
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    conFinestra.MentreSiDomanda = nullptr;
    EXPECT_TRUE(accodato);
    EXPECT_EQ(dentro, 0);
    EXPECT_EQ(volte, 1) << "the queued click ran after the unit of work";
    EXPECT_EQ(conFinestra.Domande.filter(QStringLiteral("Inserire un nuovo cedolino?")).size(), 1);
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Cedolini WHERE Contratti_Num = ?"), {ore}), 1);
    EXPECT_TRUE(conFinestra.CauseProgresso.isEmpty()); // the progress shown is the program's own
}

namespace
{
/// The page's own handling of a navigation, as the browser calls it.
class TKVTNavigazione : public TKVTPaginaWeb
{
  public:
    using TKVTPaginaWeb::acceptNavigationRequest;
};
} // namespace

// The page's "GG. cons. posto" sent just before "Nuovo": the command is on its way (queued) when the
// issue's unit of work begins, and the unit's progress window lets the window messages run. Run
// inside the issue's unit it would unlock January and give it its sick days with February's issue:
// it waits for the unit's end. By then the window is reading the new month: the command, meant for
// January's page, is not run, and the clerk is told; January stays as it was, consolidated, and the
// issue stores February alone.
TEST_P(Tform_KVTCedolinoTest, APageCommandSentBeforeNuovoDoesNotRunInsideTheIssuesUnitOfWork)
{
    // The scripted answers with the program's own progress windows.
    class ConFinestraProgresso : public TKVTInterazioneScriptata
    {
      public:
        std::unique_ptr<IKVTProgresso> NuovoProgresso() override { return TKVTInterazioneQt().NuovoProgresso(); }
    } conFinestra;
    conFinestra.RispostaPredefinita = true;
    const QDate gennaio(2025, 1, 1);
    EmettiMese(ore, gennaio);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(ore, gennaio));
    auto f = Apri();
    Scegli(*f, ore);
    ASSERT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("01/2025  CONSOLIDATO")});
    KVTImpostaInterazione(&conFinestra);
    struct Ripristino
    {
        TKVTInterazioneScriptata& i;
        ~Ripristino() { KVTImpostaInterazione(&i); }
    } ripristino{interazione};
    int consegne = 0;
    int dentro = 0;
    QObject::connect(f->wb_dettagli_cedolino->Pagina(), &TKVTPaginaWeb::Comando, f.get(),
                     [&]
                     {
                         ++consegne;
                         dentro += TKVTTransazione::Attiva() ? 1 : 0;
                     });
    // The form of the sick days sent as the browser sends it: a GET form of the page written last.
    const QUrl comando(
        QUrl::fromLocalFile(f->FilePagina()).toString() +
        QStringLiteral("?action=set_gg_cons_posto&num_contratto=%1&mese=1&anno=2025&gg_cons_posto=5").arg(ore));
    bool inviato = false;
    conFinestra.MentreSiDomanda = [&](const QString& domanda)
    {
        if (inviato || !domanda.startsWith(QStringLiteral("Inserire un nuovo cedolino?")))
            return;
        inviato = true;
        TKVTPaginaWeb* pagina = f->wb_dettagli_cedolino->Pagina();
        const auto naviga = &TKVTNavigazione::acceptNavigationRequest;
        EXPECT_FALSE((pagina->*naviga)(comando, QWebEnginePage::NavigationTypeFormSubmitted, true));
    };
    // Issued, then not computed.
    conFinestra.Risposte = {true, false};
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    conFinestra.MentreSiDomanda = nullptr;
    ASSERT_TRUE(inviato);
    EXPECT_TRUE(KVTAttendiFinche([&] { return consegne > 0; }));
    EXPECT_EQ(consegne, 1);
    EXPECT_EQ(dentro, 0) << "the page's command ran inside the issue's unit of work";
    EXPECT_EQ(conFinestra.Messaggi,
              QStringList{QStringLiteral("Il comando inviato dalla pagina non è stato eseguito: è arrivato mentre il "
                                         "programma completava un'altra operazione, che ha cambiato il cedolino "
                                         "mostrato.\r\n\r\nSe serve, ripeterlo sulla pagina ora mostrata.")});
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("02/2025  "), QStringLiteral("01/2025  CONSOLIDATO")}));
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Cedolini WHERE Contratti_Num = ? AND Data = ? AND "
                                       "Stato = 'CONSOLIDATO' AND GGMalattia = 0"),
                        {ore, gennaio}),
              1);
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Cedolini WHERE Contratti_Num = ?"), {ore}), 2);
    EXPECT_TRUE(conFinestra.CauseProgresso.isEmpty()); // the progress shown is the program's own
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("comando_pagina_dopo_nuovo")));
}

// The page's "GG. cons. posto" of January, sent from January's page while "Elabora" computes
// January and February, between the two months: outside any unit of work, inside the command. It
// waits for the command's end as it waits for a unit's: it never runs nested in "Elabora" (under
// its one wait for other workstations, reopening January between its months). By then the window
// shows February: the command, meant for January's page, is not run and the clerk is told; both
// months stay as "Elabora" left them, consolidated, January without sick days.
TEST_P(Tform_KVTCedolinoTest, APageCommandBetweenTwoMonthsOfElaboraWaitsForTheCommandsEnd)
{
    const QDate gennaio(2025, 1, 1);
    EmettiMese(ore, gennaio);
    EmettiMese(ore, QDate(2025, 2, 1));
    ASSERT_FALSE(HasFatalFailure());
    auto f = Apri();
    Scegli(*f, ore);
    EXPECT_TRUE(Ricaricata(*f, [&] { KVTScegliVoce(f->cb_lista_cedolini_emessi, QStringLiteral("01/2025  ")); }));
    int consegne = 0;
    int dentro = 0;
    QObject::connect(f->wb_dettagli_cedolino->Pagina(), &TKVTPaginaWeb::Comando, f.get(),
                     [&]
                     {
                         ++consegne;
                         dentro += TKVTAttesaComando::Attiva() || TKVTTransazione::Attiva() ? 1 : 0;
                     });
    // The form of the sick days sent as the browser sends it: a GET form of the page written last.
    const QUrl comando(
        QUrl::fromLocalFile(f->FilePagina()).toString() +
        QStringLiteral("?action=set_gg_cons_posto&num_contratto=%1&mese=1&anno=2025&gg_cons_posto=5").arg(ore));
    bool fraIMesi = false;
    interazione.MentreAvanza = [&](int passo)
    {
        if (passo != 2)
            return;
        fraIMesi = TKVTAttesaComando::Attiva() && !TKVTTransazione::Attiva();
        TKVTPaginaWeb* pagina = f->wb_dettagli_cedolino->Pagina();
        const auto naviga = &TKVTNavigazione::acceptNavigationRequest;
        EXPECT_FALSE((pagina->*naviga)(comando, QWebEnginePage::NavigationTypeFormSubmitted, true));
        // The window messages run between two months, as the progress window lets them.
        QCoreApplication::processEvents();
    };
    interazione.Messaggi.clear();
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aElabora->trigger(); }));
    interazione.MentreAvanza = nullptr;
    EXPECT_TRUE(fraIMesi);
    EXPECT_TRUE(KVTAttendiFinche([&] { return consegne > 0; }));
    EXPECT_EQ(consegne, 1);
    EXPECT_EQ(dentro, 0) << "the page's command ran inside \"Elabora\"";
    EXPECT_TRUE(interazione.Messaggi.contains(QStringLiteral(
        "Il comando inviato dalla pagina non è stato eseguito: è arrivato mentre il programma completava "
        "un'altra operazione, che ha cambiato il cedolino mostrato.\r\n\r\nSe serve, ripeterlo sulla "
        "pagina ora mostrata.")))
        << interazione.Messaggi.join(u'\n').toStdString();
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("02/2025  CONSOLIDATO"), QStringLiteral("01/2025  CONSOLIDATO")}));
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Cedolini WHERE Contratti_Num = ? AND Data = ? AND "
                                       "Stato = 'CONSOLIDATO' AND GGMalattia = 0"),
                        {ore, gennaio}),
              1);
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("comando_pagina_fra_i_mesi")));
}

// The open months of a contract computed oldest first from the window, whichever month is shown; a
// month that cannot be computed stops the run, stays open and is named.
TEST_P(Tform_KVTCedolinoTest, ComputingTheOpenMonthsStopsAtAMonthThatFails)
{
    for (int m : {1, 2, 3, 4})
        EmettiMese(ore, QDate(2025, m, 1));
    ASSERT_FALSE(HasFatalFailure());
    // From March the daily hours are 0: its pay cannot be computed.
    SKVTDatiContratto marzo = RevisioneMese(ore, QDate(2025, 1, 1));
    marzo.DataInizioVal = QDate(2025, 3, 1);
    ASSERT_TRUE(TKVTContratti().SalvaContratto(marzo, false));
    TKVTDatabase().Query(
        QStringLiteral("UPDATE tb_Contratti SET OreGiorn = 0 WHERE NumContratto = ? AND DataInizioVal = ?"), 1,
        {ore, QDate(2025, 3, 1)});
    auto f = Apri();
    Scegli(*f, ore);
    // An older month shown: the run still takes every open month.
    EXPECT_TRUE(Ricaricata(*f, [&] { KVTScegliVoce(f->cb_lista_cedolini_emessi, QStringLiteral("02/2025  ")); }));
    EXPECT_TRUE(f->aElabora->isEnabled());
    EXPECT_FALSE(f->aLicenzia->isEnabled()); // not the newest month
    EXPECT_FALSE(f->aStampa->isEnabled());   // open
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aElabora->trigger(); }));
    EXPECT_TRUE(interazione.CauseProgresso.contains(QStringLiteral("Elaborazione cedolini")));
    EXPECT_EQ(interazione.PassiProgresso.filter(QStringLiteral("Elaboro Contratto")),
              (QStringList{QStringLiteral("Elaboro Contratto: %1 - Anno: 2025 - Mese: 01").arg(ore),
                           QStringLiteral("Elaboro Contratto: %1 - Anno: 2025 - Mese: 02").arg(ore),
                           QStringLiteral("Elaboro Contratto: %1 - Anno: 2025 - Mese: 03").arg(ore)}));
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("04/2025  "), QStringLiteral("03/2025  "),
                           QStringLiteral("02/2025  CONSOLIDATO"), QStringLiteral("01/2025  CONSOLIDATO")}));
    EXPECT_EQ(f->cb_lista_cedolini_emessi->currentIndex(), 0);
    EXPECT_EQ(f->MeseCorrente, 4);
    ASSERT_FALSE(interazione.Messaggi.isEmpty());
    EXPECT_EQ(interazione.TipiMessaggi.last(), TKVTTipoMessaggio::Errore);
    EXPECT_TRUE(interazione.Messaggi.last().startsWith(
        QStringLiteral("Si sono verificati degli errori in elaborazione: \r\n\r\nCedolino di Marzo 2025: ")))
        << interazione.Messaggi.last().toStdString();
    EXPECT_TRUE(interazione.Messaggi.last().contains(QStringLiteral("Il cedolino di Marzo 2025 resta aperto")));
    EXPECT_EQ(KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 99),
              QStringList{QStringLiteral("ERRORE - CEDOLINO %1: Elaborazione 03/2025").arg(ore)});
    EXPECT_EQ(
        NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Elaborato WHERE Contratto_Num = ? AND Mese >= 3"), {ore}), 0);
    // The window is ready for the next run, which asks first.
    EXPECT_TRUE(f->aElabora->isEnabled());
}

// The dismissal typed in the input box on the newest month, then undone from the same month: the
// label and the button follow the contract, and the data are as before once the month is computed
// again.
TEST_P(Tform_KVTCedolinoTest, ADismissalThroughTheInputBoxAndItsUndo)
{
    auto f = Apri();
    Scegli(*f, conv);
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("04/2025  CONSOLIDATO"), QStringLiteral("03/2025  CONSOLIDATO")}));
    f->memo_note_cedolino->setPlainText(QStringLiteral("Rientro il 2 maggio"));
    f->memo_note_cedolinoExit();
    const QStringList prima = Archivio(conv, false);
    EXPECT_FALSE(f->label_licenziamento->isVisible());
    EXPECT_EQ(f->button_licenziamento->text(), QStringLiteral("Licenzia"));
    EXPECT_TRUE(f->aLicenzia->isEnabled());

    // Dismissed on Tuesday 15 April: April open again, the movements after the 15th gone. The box
    // that asks the day says where the day is shown and how it is corrected. Past the trial (32
    // days of work from Monday 10 March), 48 hours a week: the clerk is asked whether the end is a
    // dismissal or a resignation, and answers "Licenziamento", then whether the 15 days of notice
    // are paid in lieu, and answers "Sì".
    interazione.RisposteInput = {QStringLiteral("15/04/2025")};
    interazione.Visti.clear();
    interazione.Domande.clear();
    interazione.Scelte = {0, 0};
    EXPECT_TRUE(Ricaricata(*f, [&] { f->button_licenziamento->click(); }));
    EXPECT_EQ(
        interazione.Domande,
        (QStringList{QStringLiteral("Il rapporto di lavoro termina il 15/04/2025 per licenziamento o per "
                                    "dimissioni?\r\n\r\nLicenziamento: il datore di lavoro recede dal rapporto (nel "
                                    "cedolino \"LICENZIATO IL 15/04/2025\").\r\nDimissioni: il lavoratore recede dal "
                                    "rapporto (\"DIMISSIONI DEL 15/04/2025\").\r\nAnnulla: la cessazione non è "
                                    "registrata."),
                     QStringLiteral(
            "Il licenziamento del 15/04/2025 comporta un preavviso di 15 giorni di calendario.\r\n\r\nIl "
            "preavviso è pagato con l'indennità sostitutiva?\r\n\r\nSì: l'indennità sostitutiva del "
            "preavviso (15 giorni) è pagata nel cedolino di Aprile 2025.\r\nNo: il preavviso è stato lavorato."
            "\r\nAnnulla: il licenziamento non è registrato.")}));
    EXPECT_EQ(interazione.Visti.value(0),
              QStringLiteral("Inserire l'ultimo giorno del rapporto di lavoro del lavoratore nel formato GG/MM/AAAA "
                             "(licenziamento, dimissioni o scadenza del termine).\r\n\r\nLa data sarà mostrata nella "
                             "scheda \"Anagrafica Contratto\" della finestra dei contratti, dove non si può "
                             "modificare: per correggerla, annullare la cessazione (\"Annulla licenziamento\", "
                             "\"Annulla dimissioni\" o \"Annulla cessazione\") dal cedolino del mese in cui cade e "
                             "registrarla di nuovo con la data giusta."));
    EXPECT_EQ(f->ContrattoCorrente.DataLic, QDate(2025, 4, 15));
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti WHERE NumContratto = ? AND DataLic <> ?"),
                        {conv, QDate(2025, 4, 15)}),
              0);
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("04/2025  "), QStringLiteral("03/2025  CONSOLIDATO")}));
    EXPECT_EQ(f->memo_note_cedolino->toPlainText(),
              QStringLiteral("LICENZIATO IL 15/04/2025\n") + QStringLiteral("Rientro il 2 maggio"));
    EXPECT_TRUE(f->label_licenziamento->isVisible());
    EXPECT_EQ(f->label_licenziamento->text(), QStringLiteral("DIPENDENTE LICENZIATO IL 15/04/2025"));
    EXPECT_EQ(f->button_licenziamento->text(), QStringLiteral("Annulla licenziamento"));
    EXPECT_FALSE(f->aLicenzia->isEnabled());
    EXPECT_TRUE(f->button_licenziamento->isEnabled());
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND Data > ? AND "
                                       "Speciale = 0"),
                        {conv, QDate(2025, 4, 15)}),
              0);
    // The grid of the page: no day after the dismissal is worked.
    const QStringList lavoro = RighePagina(*f).filter(QRegularExpression(QStringLiteral("^GG LAVORO ORDINARIO\\|")));
    ASSERT_EQ(lavoro.size(), 2) << RighePagina(*f).join(u'\n').toStdString();
    EXPECT_TRUE(lavoro.at(0).endsWith(QStringLiteral("|+|08:00|08:00")))
        << lavoro.at(0).toStdString(); // Sun 13 to Tue 15
    EXPECT_FALSE(lavoro.at(1).contains(QStringLiteral("08:00"))) << lavoro.at(1).toStdString();

    // The month computed with the settlements of the dismissal, then undone from it.
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aElabora->trigger(); }));
    EXPECT_GT(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_MovimentiForzature WHERE Contratto_Num = ?"), {conv}),
              0);
    // The dismissal month's page: the holidays left settled down to a balance of 0, the TFR paid
    // shown to the cent in its field, no figure with more decimals than its kind.
    {
        const QStringList cessazione = RighePagina(*f);
        const QString testo = cessazione.join(u'\n');
        EXPECT_FALSE(testo.contains(QRegularExpression(QStringLiteral("\\d,\\d{5,}|\\dE-?\\d"))))
            << testo.toStdString();
        EXPECT_EQ(cessazione.filter(QRegularExpression(QStringLiteral("^Liquidate alla cessazione:\\|\\d"))).size(), 1)
            << testo.toStdString();
        EXPECT_TRUE(cessazione.contains(QStringLiteral("Residuo:|0"))) << testo.toStdString();
        // The notice paid in lieu, 15 days, on the payslip lines.
        EXPECT_EQ(
            cessazione.filter(QRegularExpression(QStringLiteral("^INDENNITÀ SOSTITUTIVA DEL PREAVVISO\\|\\|€ \\d")))
                .size(),
            1)
            << testo.toStdString();
        // and its 15 days in the month's summary, as the payslip prints them.
        EXPECT_EQ(cessazione.filter(QRegularExpression(QStringLiteral("^INDENNITÀ SOSTITUTIVA DEL PREAVVISO\\|15 GG")))
                      .size(),
                  1)
            << testo.toStdString();
        const QString liquida =
            Js(*f, QStringLiteral("document.querySelector('input[name=liquida_valuta]').value")).toString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+,\\d\\d$")).match(liquida).hasMatch())
            << liquida.toStdString();
        KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("cessazione")));
    }
    // The undo changes the settlement already printed: asked first, with No as the default
    // button; No leaves the dismissal and its month as they are.
    const QString domanda = QStringLiteral("Annullare il licenziamento del 15/04/2025?\r\n\r\nIl cedolino di Aprile "
                                           "2025 e i cedolini successivi tornano aperti e vanno elaborati di nuovo: le "
                                           "cifre della cessazione già stampate (TFR, ferie e tredicesima liquidati) "
                                           "cambiano.");
    const QStringList licenziato = Archivio(conv, false);
    ChiedeConNo([&] { f->button_licenziamento->click(); }, domanda);
    EXPECT_EQ(f->ContrattoCorrente.DataLic, QDate(2025, 4, 15));
    EXPECT_EQ(Archivio(conv, false), licenziato);
    EXPECT_TRUE(Ricaricata(*f, [&] { f->button_licenziamento->click(); }));
    EXPECT_EQ(interazione.Domande, (QStringList{domanda, domanda}));
    EXPECT_EQ(f->ContrattoCorrente.DataLic, DataNulla());
    EXPECT_FALSE(f->label_licenziamento->isVisible());
    EXPECT_EQ(f->button_licenziamento->text(), QStringLiteral("Licenzia"));
    EXPECT_TRUE(f->aLicenzia->isEnabled());
    EXPECT_EQ(f->memo_note_cedolino->toPlainText(), QStringLiteral("Rientro il 2 maggio"));
    EXPECT_EQ(KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 1).last(),
              QStringLiteral("CEDOLINO %1: Annulla Licenziamento").arg(conv));
    interazione.Risposte = {true};
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aElabora->trigger(); }));
    EXPECT_EQ(Archivio(conv, false), prima);
}

// An end recorded from the month before its own (March shown, the newest; the end on Tuesday 15
// April 2025) writes its line in March's note; April issued afterwards has no day after the 15th.
// The undo from April asks first naming March, the first month it reopens (March's note loses the
// line), and gives April's days after the 15th the rows issuing April gives them.
TEST_P(Tform_KVTCedolinoTest, TheUndosQuestionNamesTheFirstMonthItReopens)
{
    auto f = Apri();
    Scegli(*f, conv);
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    interazione.RisposteInput = {QStringLiteral("15/04/2025")};
    interazione.Scelte = {0, 1};
    EXPECT_TRUE(Ricaricata(*f, [&] { f->button_licenziamento->click(); }));
    EXPECT_TRUE(f->memo_note_cedolino->toPlainText().startsWith(QStringLiteral("LICENZIATO IL 15/04/2025")));
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    ASSERT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("04/2025  CONSOLIDATO"), QStringLiteral("03/2025  CONSOLIDATO")}));
    const auto dopoIl15 = [&]
    {
        return NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND Data > ? AND "
                                        "Speciale = 0 AND Nascosto = 0"),
                         {conv, QDate(2025, 4, 15)});
    };
    EXPECT_EQ(dopoIl15(), 0);

    interazione.Domande.clear();
    interazione.Risposte = {true};
    EXPECT_TRUE(Ricaricata(*f, [&] { f->button_licenziamento->click(); }));
    EXPECT_EQ(interazione.Domande,
              QStringList{QStringLiteral("Annullare il licenziamento del 15/04/2025?\r\n\r\nIl cedolino di Marzo 2025 e i "
                                         "cedolini successivi tornano aperti e vanno elaborati di nuovo: le cifre della "
                                         "cessazione già stampate (TFR, ferie e tredicesima liquidati) cambiano.")});
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("04/2025  "), QStringLiteral("03/2025  ")}));
    EXPECT_EQ(dopoIl15(), 13); // Wednesday 16 to Wednesday 30, Sundays aside
}

TEST_P(Tform_KVTCedolinoTest, ACraftedLinkOrFormOfAnotherContractOrMonthIsRefused)
{
    EmettiMese(conv, kMarzo);
    EmettiMese(ore, QDate(2025, 1, 1));
    ASSERT_FALSE(HasFatalFailure());
    auto f = Apri();
    Scegli(*f, conv);
    auto dialogo = QuandoDialogo([](Tform_ModificaDatiCedolino& d) { d.cmd_annulla->click(); });
    struct Caso
    {
        const char* nome;
        QString href;
    };
    const Caso casi[] = {
        {"another contract",
         QStringLiteral("#?action=set_totali_forzati&ced=%1&mese=1&anno=2025&NQ_FER_0_0=5").arg(ore)},
        {"another month", QStringLiteral("#?action=set_totali_forzati&ced=%1&mese=4&anno=2025&NQ_FER_0_0=5").arg(conv)},
        {"sickness days of another contract",
         QStringLiteral("#?action=set_gg_cons_posto&num_contratto=%1&mese=1&anno=2025&gg_cons_posto=5").arg(ore)},
        {"a day of another month",
         QStringLiteral("#?action=select_value&date=12%2F04%2F2025&ced=%1&mese=3&anno=2025&mode=date_click").arg(conv)},
    };
    // The page delivers its clicks when its engine gets to them: each refusal is awaited before the
    // next click (a busy machine can take more than a moment, and a page replaced meanwhile would
    // drop a click not yet delivered).
    int rifiuti = 0;
    const auto rifiutato = [&rifiuti]
    {
        ++rifiuti;
        return KVTAttendiFinche([&rifiuti] { return KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 99).size() >= rifiuti; },
                                60000);
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        Js(*f, QStringLiteral("var a = document.createElement('a'); a.id = 'falso'; a.href = '%1'; "
                              "document.body.appendChild(a); a.click(); a.remove();")
                   .arg(c.href));
        EXPECT_TRUE(rifiutato());
    }
    // A form whose contract was changed in the page.
    Js(*f, QStringLiteral("var m = document.querySelector('form[name=input_riassunto]'); "
                          "m.querySelector('input[name=ced]').value = '%1'; "
                          "m.querySelector('input[name^=NQ_]').value = '7'; "
                          "m.querySelector('input[type=submit]').click()")
               .arg(ore));
    EXPECT_TRUE(rifiutato());
    // A command of an older page of the window is not this page's.
    const QString vecchia = f->FilePagina();
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aLoadCedolinoExecute(); }));
    ASSERT_NE(f->FilePagina(), vecchia);
    f->wb_dettagli_cedolinoNavigateComplete2(QUrl::fromLocalFile(vecchia).toString() +
                                             QStringLiteral("#?action=set_totali_forzati&ced=%1&mese=3&anno=2025&"
                                                            "NQ_FER_0_0=5")
                                                 .arg(conv));
    // The page delivers its clicks when its engine gets to them: wait for the five refusals (a
    // busy machine can take more than a moment), and for whatever else the page sent before now.
    KVTAttendiFinche([] { return KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 99).size() >= 5; }, 60000);
    PaginaInPari(*f);
    EXPECT_FALSE(*dialogo);
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_MovimentiForzature")), 0);
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT SUM(GGMalattia) FROM tb_Cedolini")), 0);
    EXPECT_EQ(KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 99).size(), 5);

    // The same link of this page, untouched, works.
    EXPECT_TRUE(Ricaricata(*f,
                           [&]
                           {
                               Js(*f,
                                  QStringLiteral("var a = document.createElement('a'); a.href = "
                                                 "'#?action=set_totali_forzati&ced=%1&mese=3&anno=2025&NQ_FER_0_0=5'; "
                                                 "document.body.appendChild(a); a.click();")
                                      .arg(conv));
                           }));
    EXPECT_EQ(ForzaturaMese(conv, QStringLiteral("FER"), 3, 2025).QuantitaForzata, 5);
}

TEST_P(Tform_KVTCedolinoTest, BoxTogglesAndBoxesPerRowLiveInTheSettingsFile)
{
    EmettiMese(conv, kMarzo);
    ASSERT_FALSE(HasFatalFailure());
    TKVTIniFile ini(FileIni());
    ASSERT_TRUE(ini.Esiste());
    ini.Scrivi(QStringLiteral("BoxCedolino"), QStringLiteral("RiepilogoTotali"), QStringLiteral("0"));
    ini.Scrivi(QStringLiteral("BoxCedolino"), QStringLiteral("NumeroBoxPerRiga"), QStringLiteral("4"));
    auto f = Apri();
    Scegli(*f, conv);
    EXPECT_FALSE(f->tb_RiepilogoTotali->isChecked());
    EXPECT_TRUE(f->tb_TFR->isChecked());
    EXPECT_EQ(f->box_colonne->currentText(), QStringLiteral("4"));
    // Eight boxes, four a row.
    EXPECT_EQ(Js(*f, QStringLiteral("document.querySelectorAll('td.c_td_tip').length")).toInt(), 8);
    EXPECT_EQ(Js(*f, QStringLiteral("document.querySelector('table.c_tabled_tips tr').children.length")).toInt(), 4);

    // The TFR box off: written, and gone from the page.
    EXPECT_TRUE(Ricaricata(*f, [&] { f->tb_TFR->click(); }));
    EXPECT_EQ(ini.Leggi(QStringLiteral("BoxCedolino"), QStringLiteral("TFR")), QStringLiteral("0"));
    EXPECT_EQ(ini.Leggi(QStringLiteral("BoxCedolino"), QStringLiteral("DatiDelContratto")), QStringLiteral("1"));
    EXPECT_EQ(Js(*f, QStringLiteral("document.querySelectorAll('input[name=liquida_valuta]').length")).toInt(), 0);
    EXPECT_TRUE(Ricaricata(*f, [&] { KVTScegliVoce(f->box_colonne, QStringLiteral("2")); }));
    EXPECT_EQ(ini.Leggi(QStringLiteral("BoxCedolino"), QStringLiteral("NumeroBoxPerRiga")), QStringLiteral("2"));
    EXPECT_EQ(Js(*f, QStringLiteral("document.querySelector('table.c_tabled_tips tr').children.length")).toInt(), 2);
}

TEST_P(Tform_KVTCedolinoTest, AContractWithoutTimetableTodayLeavesTheContractShownWhole)
{
    EmettiMese(conv, kMarzo);
    ASSERT_FALSE(HasFatalFailure());
    // A contract whose first revision starts next month: no timetable in force today.
    SKVTDatiContratto futuro = ContrattoMese(1, {2, 4}, 120, QDate::currentDate().addMonths(1));
    const QString domani = SalvaContrattoMese(futuro);
    auto f = Apri();
    Scegli(*f, conv);
    f->memo_note_cedolino->setPlainText(QStringLiteral("Da ricontrollare"));
    const QString pagina = f->FilePagina();
    // Cancelling the picker changes nothing, not even the note.
    interazione.RigheScelte.clear();
    f->aSelezionaContratto->trigger();
    EXPECT_EQ(f->NumContrattoSelezionato, conv);
    EXPECT_EQ(f->memo_note_cedolino->toPlainText(), QStringLiteral("Da ricontrollare"));
    interazione.RigheScelte = {RigaContratto(domani)};
    f->aSelezionaContratto->trigger();
    EXPECT_EQ(interazione.Messaggi.last(),
              QStringLiteral("ATTENZIONE: Il contratto selezionato non ha alcun orario di lavoro assegnato. "
                             "\r\n\r\nIMPOSSIBILE ELABORARE I CEDOLINI"));
    EXPECT_EQ(f->NumContrattoSelezionato, conv);
    EXPECT_EQ(f->ContrattoCorrente.NumContratto, conv);
    EXPECT_EQ(f->FilePagina(), pagina);
    EXPECT_EQ(f->memo_note_cedolino->toPlainText(), QStringLiteral("Da ricontrollare"));
    // Closing the window stores the note of the month shown.
    f->close();
    EXPECT_EQ(TKVTCedolino().CaricaCedolino(conv, kMarzo).Comunicazioni, QStringLiteral("Da ricontrollare"));
}

TEST_P(Tform_KVTCedolinoTest, ANoteTypedAfterAnotherWorkstationConsolidatedTheMonthKeepsItConsolidated)
{
    EmettiMese(conv, kMarzo);
    ASSERT_FALSE(HasFatalFailure());
    auto f = Apri();
    Scegli(*f, conv);
    ASSERT_NE(TKVTCedolino().CaricaCedolino(conv, kMarzo).Stato, TKVTCedolino::StatoConsolidato);
    // A batch on another workstation consolidates the month the window shows.
    ASSERT_TRUE(TKVTDatabase().Query(
        QStringLiteral("UPDATE tb_Cedolini SET Stato = ? WHERE Contratti_Num = ? AND Data = ?"), 1,
        {TKVTCedolino::StatoConsolidato, conv, kMarzo}));
    f->memo_note_cedolino->setPlainText(QStringLiteral("Ferie ad agosto"));
    f->memo_note_cedolinoExit();
    const SKVTCedolino marzo = TKVTCedolino().CaricaCedolino(conv, kMarzo);
    EXPECT_EQ(marzo.Comunicazioni, QStringLiteral("Ferie ad agosto"));
    EXPECT_EQ(marzo.Stato, TKVTCedolino::StatoConsolidato);
}

// The page of March is on the screen, open, while a batch run consolidates March. A value typed
// on the page is refused: nothing is stored, the warning names who consolidated the month and how
// to unlock it, and the page is shown again as the month now stands, consolidated.
TEST_P(Tform_KVTCedolinoTest, AValueTypedOnAMonthConsolidatedMeanwhileIsRefusedAndThePageShownAsItStands)
{
    EmettiMese(ore, QDate(2025, 1, 1));
    ASSERT_FALSE(HasFatalFailure());
    auto f = Apri();
    Scegli(*f, ore);
    ASSERT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("01/2025  ")});
    // The batch run of the print window, as another workstation runs it.
    KVTAltraPostazione(
        [&]
        {
            TKVTElaborazioneMassiva lotto;
            lotto.ApriLog = false;
            ASSERT_TRUE(lotto.Elabora({ore}, 1, 2025, 1, 2025));
        });
    const QStringList prima = Archivio(ore);
    interazione.Messaggi.clear();
    interazione.TipiMessaggi.clear();
    const auto totali = [&] { return Js(*f, QStringLiteral("document.body.innerText")).toString(); };
    ASSERT_TRUE(totali().contains(QStringLiteral("Il totale sarà visibile")));
    Invia(*f, QStringLiteral("input[name=liquida_valuta]"), QStringLiteral("9"));
    // The page comes back as the month stands: computed, with its totals.
    EXPECT_TRUE(KVTAttendiFinche([&] { return totali().contains(QStringLiteral("TOTALE NETTO")); }, 30000));
    KVTAttendi(300);
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_TRUE(interazione.Messaggi.first().startsWith(
        QStringLiteral("Il cedolino di Gennaio 2025 è stato nel frattempo elaborato e consolidato dall'utente %1 il ")
            .arg(UtenteCorrente.Utente)))
        << interazione.Messaggi.first().toStdString();
    EXPECT_TRUE(interazione.Messaggi.first().endsWith(
        QStringLiteral("Per modificarlo, ripetere la modifica: il cedolino verrà sbloccato e andrà elaborato di nuovo.")));
    EXPECT_EQ(interazione.TipiMessaggi, QList<TKVTTipoMessaggio>{TKVTTipoMessaggio::Avviso});
    EXPECT_EQ(Archivio(ore), prima);
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("01/2025  CONSOLIDATO")});
    EXPECT_TRUE(f->aStampa->isEnabled()); // the consolidated month has its payslip
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("consolidato_altrove")));
}

// A consolidated month may be printed already. "Salva" of the monthly summary and of the bonuses
// box with the values as the page shows them (forced days, a forced amount with more decimals than
// shown, a forced percentage of the TFR) writes nothing, asks nothing and leaves the month
// consolidated; a value typed asks to unlock the month first, No the default button.
TEST_P(Tform_KVTCedolinoTest, SavingTheBoxesOfAConsolidatedMonthAsShownLeavesItConsolidated)
{
    EmettiMese(conv, kMarzo);
    ASSERT_FALSE(HasFatalFailure());
    SalvaMovimento(conv, QDate(2025, 3, 12), "FER", 480);
    SalvaMovimento(conv, QDate(2025, 3, 15), "_TFR", 100, -1);
    TKVTCedolino cedolino;
    ASSERT_TRUE(cedolino.ImpostaForzatura(conv, 3, 2025, QStringLiteral("FER"), 3, QString()));
    ASSERT_TRUE(cedolino.ImpostaForzatura(conv, 3, 2025, QStringLiteral("_PREMIOUT"), 150.5555, QStringLiteral("VALUTA")));
    ASSERT_TRUE(cedolino.ImpostaForzatura(conv, 3, 2025, QStringLiteral("TFR"), 50, QStringLiteral("PERCENT")));
    TKVTCedolinoComandi comandi;
    comandi.Elabora(conv, false, false);
    ASSERT_EQ(cedolino.CaricaCedolino(conv, kMarzo).Stato, TKVTCedolino::StatoConsolidato);
    auto f = Apri();
    Scegli(*f, conv);
    const QStringList prima = Archivio(conv);
    interazione.Domande.clear();
    interazione.Messaggi.clear();
    const ComandiConsegnati consegnati(*f);
    int inviati = 0;
    for (const char* modulo : {"input_riassunto", "input_valorimensili"})
    {
        SCOPED_TRACE(modulo);
        Js(*f, QStringLiteral("document.querySelector('form[name=%1] input[type=submit]').click()")
                   .arg(QString::fromLatin1(modulo)));
        EXPECT_TRUE(consegnati.Attendi(++inviati));
        EXPECT_TRUE(interazione.Domande.isEmpty()) << interazione.Domande.join(u'\n').toStdString();
        EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
        EXPECT_EQ(Archivio(conv), prima) << DifferenzeArchivio(prima, Archivio(conv)).toStdString();
        EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("03/2025  CONSOLIDATO")});
    }
    // A value typed: the unlock question, answered No (the default button), stores nothing.
    const QString domanda = QStringLiteral(
        "Il cedolino di Marzo 2025 è consolidato (\"Cedolino bloccato\"): per registrare la modifica va prima "
        "sbloccato.\r\n\r\nSbloccare il cedolino di Marzo 2025? Torna aperto e va elaborato di nuovo: le cifre già "
        "stampate o inviate possono cambiare.");
    ChiedeConNo([&] { EXPECT_TRUE(Ricaricata(*f, [&] { Invia(*f, QStringLiteral("form[name=input_riassunto] input[name^=NQ_FER_]"), "2"); })); },
                domanda);
    EXPECT_EQ(Archivio(conv), prima);
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("03/2025  CONSOLIDATO")});
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("box_consolidato")));
    // Yes: the month is unlocked and takes the value.
    interazione.Risposte = {true};
    EXPECT_TRUE(Ricaricata(*f, [&] { Invia(*f, QStringLiteral("form[name=input_riassunto] input[name^=NQ_FER_]"), "2"); }));
    EXPECT_EQ(ForzaturaMese(conv, QStringLiteral("FER"), 3, 2025).QuantitaForzata, 2);
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("03/2025  ")});
}

// An amount of the bonuses box shows whole in its field, cents included: a bonus of 1.234,56 reads
// "1234,56", and so does one of 12.345,67 ("12345,67").
TEST_P(Tform_KVTCedolinoTest, AnAmountFieldShowsAFourOrFiveDigitAmountWhole)
{
    EmettiMese(conv, kMarzo);
    ASSERT_FALSE(HasFatalFailure());
    auto f = Apri();
    Scegli(*f, conv);
    for (const double importo : {1234.56, 12345.67})
    {
        const QString scritto = QString::number(importo, 'f', 2).replace(u'.', u',');
        SCOPED_TRACE(scritto.toStdString());
        ASSERT_TRUE(TKVTCedolino().ImpostaForzatura(conv, 3, 2025, QStringLiteral("_PREMIOUT"), importo,
                                                    QStringLiteral("VALUTA")));
        EXPECT_TRUE(Ricaricata(*f, [&] { f->aLoadCedolinoExecute(); }));
        // What the field holds and whether its text runs past what it shows.
        const QString campo = QStringLiteral("document.querySelector('form[name=input_valorimensili] "
                                             "input[name^=NQ__PREMIOUT_][name$=_VALUTA]')");
        EXPECT_EQ(Js(*f, campo + QStringLiteral(".value")).toString(), scritto);
        EXPECT_TRUE(Js(*f, campo + QStringLiteral(".scrollWidth <= ") + campo + QStringLiteral(".clientWidth")).toBool())
            << Js(*f, campo + QStringLiteral(".scrollWidth")).toInt() << " > "
            << Js(*f, campo + QStringLiteral(".clientWidth")).toInt();
        KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("importo_") + scritto));
    }
}

// What a day cannot take is refused where the clerk types it, and nothing is stored: 22 hours of
// daytime overtime on Wednesday 08/01/2025, which holds 3 hours of work (25 hours), and a movement
// type the catalogue does not have, sent by a link of the page made by hand. The message boxes are
// photographed as the clerk sees them.
TEST_P(Tform_KVTCedolinoTest, ADayPastTwentyFourHoursAndAnUnknownTypeAreRefused)
{
    auto f = Apri();
    Scegli(*f, ore);
    interazione.Risposte = {true, false}; // issued, not computed
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    const auto giorno = [&](const QDate& data)
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT MovimentiTipi_Codice, Quantita FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                               "Data = ? AND Speciale = 0 ORDER BY MovimentiTipi_Codice"),
                {ore, data});
        QStringList righe;
        for (db.First(); !db.Eof(); db.Next())
            righe << db.Fields(0).AsString() + u' ' + QString::number(db.Fields(1).AsFloat());
        return righe;
    };
    TKVTInterazioneQt qt;
    QStringList mostrati;
    // Reads the message box the refusal shows, photographs it and closes it with OK.
    const auto messaggio = [&](const QString& nome)
    {
        return KVTQuandoPronto([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                               [&, nome]
                               {
                                   auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                                   mostrati << box->text();
                                   KVTSalvaSchermata(box, Schermata(GetParam(), nome));
                                   box->button(QMessageBox::Ok)->click();
                               });
    };

    std::shared_ptr<bool> visto;
    auto gestito = QuandoDialogo(
        [&](Tform_ModificaDatiCedolino& d)
        {
            interazione.RigheScelte = {RigaTipoMovimento(QStringLiteral("STR25"))};
            d.button_tipomovimento->click();
            d.dtp_qta_movimento->setTime(QTime(22, 0));
            KVTImpostaInterazione(&qt);
            visto = messaggio(QStringLiteral("25_ore-messaggio"));
            d.cmd_ok->click();
        });
    EXPECT_TRUE(Ricaricata(*f, [&] { Clic(*f, QStringLiteral("th a[title$='08/01/2025']")); }));
    KVTImpostaInterazione(&interazione);
    EXPECT_TRUE(*gestito);
    ASSERT_TRUE(visto && *visto);
    EXPECT_EQ(mostrati, QStringList{QStringLiteral(
                            "Un giorno ha al massimo 24 ore: il giorno 08/01/2025 ha già 03:00 di lavoro e di permessi "
                            "a ore e con 22:00 di STRAORDINARIO DIURNO +25% sarebbero 25:00. Indicare al massimo 21:00 "
                            "di STRAORDINARIO DIURNO +25%.")});
    EXPECT_EQ(giorno(QDate(2025, 1, 8)), QStringList{QStringLiteral("ORD 180")});

    // A link made by hand with a code that is no movement type: the dialog shows no type, and OK is
    // refused.
    mostrati.clear();
    visto.reset();
    gestito = QuandoDialogo(
        [&](Tform_ModificaDatiCedolino& d)
        {
            EXPECT_EQ(d.edit_tipo_movimento->text(), QString());
            KVTImpostaInterazione(&qt);
            visto = messaggio(QStringLiteral("codice_sconosciuto-messaggio"));
            d.dtp_qta_movimento->setTime(QTime(1, 0));
            d.cmd_ok->click();
        });
    EXPECT_TRUE(Ricaricata(*f,
                           [&]
                           {
                               Js(*f,
                                  QStringLiteral("var a = document.querySelector(\"th a[title$='10/01/2025']\"); "
                                                 "a.href = a.href.replace('mode=', 'cod_mov=XYZ&mode='); a.click()"));
                           }));
    KVTImpostaInterazione(&interazione);
    EXPECT_TRUE(*gestito);
    ASSERT_TRUE(visto && *visto);
    EXPECT_EQ(mostrati, QStringList{QStringLiteral("Il tipo di movimento \"XYZ\" non è tra i tipi di movimento: il "
                                                   "movimento non è stato registrato. Scegliere il tipo di movimento "
                                                   "dall'elenco.")});
    EXPECT_EQ(giorno(QDate(2025, 1, 10)), QStringList{QStringLiteral("ORD 180")});
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE MovimentiTipi_Codice = 'XYZ'")), 0);
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("giorno_rifiutato")));
}

// The boxes of a consolidated March take only what the month can hold: 1e308 days of holiday, -5
// days, a payout of two millions are refused naming the field before the unlock question, though
// "Sì" would be the answer; nothing is stored and the month stays consolidated. A value within the
// month asks, and "Sì" unlocks the month and stores it.
TEST_P(Tform_KVTCedolinoTest, ABoxOfAConsolidatedMonthRefusesWhatTheMonthCannotHold)
{
    EmettiMese(conv, kMarzo);
    ASSERT_FALSE(HasFatalFailure());
    SalvaMovimento(conv, QDate(2025, 3, 12), "FER", 480);
    SalvaMovimento(conv, QDate(2025, 3, 15), "_TFR", 100, -1);
    TKVTCedolinoComandi comandi;
    comandi.Elabora(conv, false, false);
    ASSERT_EQ(TKVTCedolino().CaricaCedolino(conv, kMarzo).Stato, TKVTCedolino::StatoConsolidato);
    auto f = Apri();
    Scegli(*f, conv);
    const QStringList prima = Archivio(conv);
    const QString ferie = QStringLiteral("form[name=input_riassunto] input[name^=NQ_FER_]");
    struct Caso
    {
        QString campo;
        const char* valore;
        QString motivo;
    };
    const Caso casi[] = {
        {ferie, "1e308",
         QStringLiteral("Il campo \"FERIE\" non contiene un numero: \"1e308\".\r\n\r\n") + KVTRegolaNumeroAtteso()},
        {ferie, "-5",
         QStringLiteral(
             "Il campo \"FERIE\" può valere da 0 a 31 (i giorni di Marzo 2025): il valore -5 non è ammesso.")},
        {QStringLiteral("input[name=liquida_valuta]"), "2.000.000",
         QStringLiteral("Il campo \"Liquida (€)\" può valere da 0 a 1.000.000 (euro): il valore 2.000.000 non è "
                        "ammesso.")},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.valore);
        interazione.Domande.clear();
        interazione.Messaggi.clear();
        interazione.Risposte = {true};
        EXPECT_TRUE(Ricaricata(*f, [&] { Invia(*f, c.campo, QString::fromLatin1(c.valore)); }));
        EXPECT_EQ(interazione.Messaggi,
                  QStringList{c.motivo + QStringLiteral("\r\n\r\nLa modifica non è stata registrata.")});
        EXPECT_TRUE(interazione.Domande.isEmpty()) << interazione.Domande.join(u'\n').toStdString();
        EXPECT_EQ(Archivio(conv), prima) << DifferenzeArchivio(prima, Archivio(conv)).toStdString();
        EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("03/2025  CONSOLIDATO")});
    }
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("box_valore_rifiutato")));
    // Within the month: the question, "Sì", the value stored and the month open.
    interazione.Risposte = {true};
    EXPECT_TRUE(Ricaricata(*f, [&] { Invia(*f, ferie, QStringLiteral("31")); }));
    EXPECT_EQ(interazione.Domande.size(), 1);
    EXPECT_EQ(ForzaturaMese(conv, QStringLiteral("FER"), 3, 2025).QuantitaForzata, 31);
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("03/2025  ")});
}

// The box of the month's values reads each text of the table as an amount field of the windows
// reads it, through the form the browser sends: the bonus stored as typed, or the warning that
// names the field and says why, nothing stored. A bonus is paid to the cent: "409,185" is refused,
// with the 409,19 it would pay, never rounded without a word.
TEST_P(Tform_KVTCedolinoTest, TheBonusBoxReadsEveryTextAsTheWindowsDo)
{
    auto f = Apri();
    Scegli(*f, conv);
    ASSERT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    // The month open, as while it is being prepared.
    ASSERT_TRUE(TKVTCedolino().RiapriCedolini(conv, kMarzo));
    Scegli(*f, conv);
    const QString premio = QStringLiteral("input[name^=NQ__PREMIOUT]");
    for (const SKVTTestoImporto& t : KVTTestiImporti())
    {
        SCOPED_TRACE(t.Testo);
        const QStringList prima = Archivio(conv);
        interazione.Messaggi.clear();
        EXPECT_TRUE(Ricaricata(*f, [&] { Invia(*f, premio, QString::fromUtf8(t.Testo)); }));
        const QString motivo = t.MotivoCentesimi.isEmpty() ? t.Motivo : t.MotivoCentesimi;
        if (!motivo.isEmpty())
        {
            EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Il campo \"PREMIO UNA TANTUM\" ") + motivo +
                                                        QStringLiteral("\r\n\r\nLa modifica non è stata registrata.")});
            EXPECT_EQ(Archivio(conv), prima) << DifferenzeArchivio(prima, Archivio(conv)).toStdString();
            continue;
        }
        EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
        EXPECT_DOUBLE_EQ(ForzaturaMese(conv, QStringLiteral("_PREMIOUT"), 3, 2025).QuantitaForzata, *t.Valore);
        // Emptied, the box gives the month its own bonus again.
        EXPECT_TRUE(Ricaricata(*f, [&] { Invia(*f, premio, QString()); }));
        EXPECT_EQ(Archivio(conv), prima) << DifferenzeArchivio(prima, Archivio(conv)).toStdString();
    }
}

// A contract dismissed in January has no February: "Nuovo" says that the contract ended on the
// dismissal day and how to undo the dismissal, asks nothing and issues nothing.
TEST_P(Tform_KVTCedolinoTest, NoNewMonthAfterTheDismissal)
{
    EmettiMese(ore, QDate(2025, 1, 1));
    ASSERT_FALSE(HasFatalFailure());
    SKVTDatiContratto contratto = RevisioneMese(ore, QDate(2025, 1, 1));
    ASSERT_TRUE(TKVTCedolinoComandi().RegistraLicenziamento(
        contratto, TKVTCedolino().CaricaCedolino(ore, QDate(2025, 1, 1)), QDate(2025, 1, 15)));
    auto f = Apri();
    Scegli(*f, ore);
    interazione.Domande.clear();
    interazione.DomandeSi.clear();
    interazione.Messaggi.clear();
    f->aNuovo->trigger();
    KVTAttendi(300);
    EXPECT_TRUE(interazione.Domande.isEmpty()) << interazione.Domande.join(u'\n').toStdString();
    EXPECT_TRUE(interazione.DomandeSi.isEmpty());
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Il cedolino di Febbraio 2025 non può essere emesso: il contratto è terminato "
                                         "con il licenziamento del 15/01/2025. Se il licenziamento è errato, "
                                         "annullarlo con \"Annulla licenziamento\" dal cedolino di Gennaio 2025 e "
                                         "ripetere l'operazione.")});
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("01/2025  ")});
    EXPECT_EQ(f->button_licenziamento->text(), QStringLiteral("Annulla licenziamento"));
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("licenziato_nessun_mese_dopo")));
}

// The window shows January of a contract that another workstation dismisses on 15/01/2025, before
// "Nuovo" or while its question is open: February is refused in the same words (not as a database
// error), nothing is written, and the window then shows the dismissal.
TEST_P(Tform_KVTCedolinoTest, NoNewMonthAfterADismissalRecordedMeanwhileElsewhere)
{
    EmettiMese(ore, QDate(2025, 1, 1));
    ASSERT_FALSE(HasFatalFailure());
    const QString rifiuto = QStringLiteral(
        "Il cedolino di Febbraio 2025 non può essere emesso: il contratto è terminato con il licenziamento del "
        "15/01/2025. Se il licenziamento è errato, annullarlo con \"Annulla licenziamento\" dal cedolino di "
        "Gennaio 2025 e ripetere l'operazione.");
    for (const bool durante : {false, true})
    {
        SCOPED_TRACE(durante ? "durante la domanda" : "prima di Nuovo");
        auto f = Apri();
        Scegli(*f, ore);
        ASSERT_EQ(f->button_licenziamento->text(), QStringLiteral("Licenzia"));
        QStringList lasciato; // the contract's rows once dismissed
        const auto licenzia = [&]
        {
            SKVTDatiContratto contratto = RevisioneMese(ore, QDate(2025, 1, 1));
            ASSERT_TRUE(TKVTCedolinoComandi().RegistraLicenziamento(
                contratto, TKVTCedolino().CaricaCedolino(ore, QDate(2025, 1, 1)), QDate(2025, 1, 15)));
            lasciato = Archivio(ore);
        };
        if (!durante)
            licenzia();
        interazione.MentreSiDomanda = [&](const QString& domanda)
        {
            if (domanda.startsWith(QStringLiteral("Inserire un nuovo cedolino?")))
                licenzia();
        };
        interazione.Domande.clear();
        interazione.DomandeSi.clear();
        interazione.Messaggi.clear();
        f->aNuovo->trigger();
        KVTAttendi(300);
        interazione.MentreSiDomanda = nullptr;
        EXPECT_EQ(interazione.DomandeSi.size(), durante ? 1 : 0);
        EXPECT_EQ(interazione.Messaggi, QStringList{rifiuto});
        ASSERT_FALSE(lasciato.isEmpty());
        EXPECT_EQ(Archivio(ore), lasciato);
        EXPECT_TRUE(KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 99).isEmpty());
        EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("01/2025  ")});
        EXPECT_TRUE(KVTAttendiFinche(
            [&] { return f->button_licenziamento->text() == QStringLiteral("Annulla licenziamento"); }, 10000));
        f->close();
        f.reset();
        // Undone for the next round, as the window's "Annulla licenziamento" does.
        SKVTDatiContratto contratto = RevisioneMese(ore, QDate(2025, 1, 1));
        ASSERT_TRUE(TKVTCedolinoComandi().AnnullaLicenziamento(contratto,
                                                               TKVTCedolino().CaricaCedolino(ore, QDate(2025, 1, 1))));
    }
}

// The page of a month that pays a festivity on top of its 26 days reads the increments as a whole
// number at their amount, and the festivity's share on a line in days: a live-in carer hired on
// 1 March 2021 (automatic increments of 4 % of the minimum: 39,7776 from April 2023, 40,1596 from
// April 2025), taken over on 1 December 2025, patron saint on Sunday 7 December.
TEST_P(Tform_KVTCedolinoTest, ThePageCountsTheIncrementsWholeWithTheFestivityOnItsOwnLine)
{
    SKVTDatiContratto c = ContrattoMese(0, {1, 2, 3, 4, 5, 6}, 480, QDate(2021, 3, 1));
    c.DataInizioVal = QDate(2025, 12, 1);
    c.DataIni = QDate(2025, 12, 1);
    c.DataPatrono = QDate(2000, 12, 7);
    c.ScattiAutomatici = true;
    const QString n = SalvaContrattoMese(c);
    ASSERT_TRUE(TKVTContratti().AggiornaScatti(RevisioneMese(n, QDate(2025, 12, 1)), QDate(2025, 12, 31)));
    EmettiMese(n, QDate(2025, 12, 1));
    ASSERT_FALSE(HasFatalFailure());
    auto f = Apri();
    Scegli(*f, n);
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aElabora->trigger(); }));
    QStringList scatti;
    for (const QString& r : RighePagina(*f))
        if (r.startsWith(QStringLiteral("SCATTI DI ANZIANITÀ")))
            scatti.append(r.section(u'|', 0, 0));
    EXPECT_EQ(scatti, (QStringList{QStringLiteral("SCATTI DI ANZIANITÀ (1 gg × 3,0745)"),
                                   QStringLiteral("SCATTI DI ANZIANITÀ (1 × 39,7776)"),
                                   QStringLiteral("SCATTI DI ANZIANITÀ (1 × 40,1596)")}))
        << RighePagina(*f).join(u'\n').toStdString();
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("scatti-festivita-di-domenica")));
}

// The month a fixed term's term falls in, its end not recorded, reminds the clerk on its page that
// it is the relationship's last: the hourly help on a fixed term to Friday 31 October 2025.
TEST_P(Tform_KVTCedolinoTest, TheMonthOfAFixedTermsTermRemindsThatItIsTheLast)
{
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET TipoAssunzione = 'TEMPO DETERMINATO', "
                                        "DataFineContratto = ? WHERE NumContratto = ?"),
                         1, {QDate(2025, 10, 31), ore});
    EmettiMese(ore, QDate(2025, 10, 1));
    ASSERT_FALSE(HasFatalFailure());
    auto f = Apri();
    Scegli(*f, ore);
    EXPECT_TRUE(AvvisiPagina(*f).contains(
        QStringLiteral("Il 31/10/2025 scade il termine del contratto a tempo determinato: questo è l'ultimo mese del "
                       "rapporto. Le trattenute che la retribuzione del mese non copre sono dovute a fine rapporto.")))
        << AvvisiPagina(*f).toStdString();
    EXPECT_FALSE(f->label_licenziamento->isVisible());
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("termine-nel-mese")));
}

// A month's warnings say what the month will hold once computed: in December of a dismissal, whose
// payslip pays the thirteenth month, the page does not say before "Elabora" that the statement pays
// it; after "Elabora" the thirteenth month is a line of the page. The hourly help, its thirteenth
// month otherwise paid by its statement, with 83,33 accrued in March.
TEST_P(Tform_KVTCedolinoTest, ADismissalDecemberSaysNothingOfTheStatementBeforeItIsComputed)
{
    SalvaMovimento(ore, QDate(2025, 3, 15), "_TREDICESIMA", 83.3333333, -1);
    EmettiMese(ore, QDate(2025, 12, 1));
    ASSERT_FALSE(HasFatalFailure());
    auto f = Apri();
    Scegli(*f, ore);
    EXPECT_TRUE(AvvisiPagina(*f).contains(QStringLiteral("non comprende la tredicesima")));
    // Dismissed on Friday 19 December from the window (a dismissal, the default).
    interazione.RisposteInput = {QStringLiteral("19/12/2025")};
    EXPECT_TRUE(Ricaricata(*f, [&] { f->button_licenziamento->click(); }));
    EXPECT_EQ(f->label_licenziamento->text(), QStringLiteral("DIPENDENTE LICENZIATO IL 19/12/2025"));
    EXPECT_FALSE(Js(*f, QStringLiteral("String(document.body.textContent)"))
                     .toString()
                     .contains(QStringLiteral("non comprende la tredicesima")));
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("licenziamento-dicembre-prima")));
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aElabora->trigger(); }));
    EXPECT_FALSE(Riga(*f, QStringLiteral("TREDICESIMA MENSILITÀ|")).isEmpty())
        << RighePagina(*f).join(u'\n').toStdString();
    EXPECT_FALSE(Js(*f, QStringLiteral("String(document.body.textContent)"))
                     .toString()
                     .contains(QStringLiteral("non comprende la tredicesima")));
}

// The window's words for the two persons follow their recorded sex: a woman dismissed is
// "LICENZIATA" in the label over the page as in the month's note, a woman employer "Datrice di
// lavoro" in the header; a man, or a person whose sex is not recorded, keeps the man's words.
TEST_P(Tform_KVTCedolinoTest, TheLabelsNameEachPersonInTheirSex)
{
    EmettiMese(ore, QDate(2025, 4, 1));
    ASSERT_FALSE(HasFatalFailure());
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ? WHERE NumContratto = ?"), 1,
                         {QDate(2025, 4, 15), ore});
    struct Caso
    {
        const char* nome;
        const char* dipendente;
        const char* datore;
        const char* etichetta;
        const char* intestazione;
    };
    const Caso casi[] = {
        {"two women", "F", "f", "DIPENDENTE LICENZIATA IL 15/04/2025", "Datrice di lavoro: "},
        {"two men", "M", "M", "DIPENDENTE LICENZIATO IL 15/04/2025", "Datore di lavoro: "},
        {"sex not recorded", "", "", "DIPENDENTE LICENZIATO IL 15/04/2025", "Datore di lavoro: "},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        for (const auto& [codice, sesso] : {std::pair{"DIP1", c.dipendente}, std::pair{"DAT1", c.datore}})
            TKVTDatabase().Query(QStringLiteral("UPDATE tb_Anagrafiche SET Sesso = ? WHERE Codice = ?"), 1,
                                 {QString::fromLatin1(sesso), QString::fromLatin1(codice)});
        auto f = Apri();
        Scegli(*f, ore);
        EXPECT_TRUE(f->label_licenziamento->isVisible());
        EXPECT_EQ(f->label_licenziamento->text(), QString::fromLatin1(c.etichetta));
        EXPECT_EQ(f->l_contratto_riga2->text(), QString::fromLatin1(c.intestazione) + kDatore + u' ' + kNomeDatore);
        EXPECT_EQ(f->l_contratto_riga3->text(), QStringLiteral("Dipendente: POPESCU ANA MARIA"));
        if (QLatin1String(c.dipendente) == QLatin1String("F"))
            KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("LicenziataDatrice")));
    }
}

// The caption over the page says the end by its cause, as the month's note does: "LICENZIATA"
// only for a dismissal; a resignation "DIMISSIONI DEL …"; a fixed-term contract ended on its term
// "CESSATA IL … — SCADENZA DEL TERMINE", recorded as such or not (an end recorded without its
// cause, its term told by the contract).
TEST_P(Tform_KVTCedolinoTest, TheCaptionOfAnEndSaysItsCause)
{
    EmettiMese(ore, QDate(2025, 4, 1));
    ASSERT_FALSE(HasFatalFailure());
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Anagrafiche SET Sesso = 'F' WHERE Codice = 'DIP1'"), 1);
    struct Caso
    {
        const char* nome;
        const char* tipo;
        int causa; // -1: none recorded
        const char* etichetta;
        const char* annulla; // the undo's name
        const char* schermata;
    };
    const Caso casi[] = {
        {"a dismissal", "TEMPO INDETERMINATO", 0, "DIPENDENTE LICENZIATA IL 15/04/2025", "Annulla licenziamento",
         nullptr},
        {"a resignation", "TEMPO INDETERMINATO", 1, "DIMISSIONI DEL 15/04/2025", "Annulla dimissioni", "Dimissioni"},
        {"a fixed term on its term", "TEMPO DETERMINATO", 2, "DIPENDENTE CESSATA IL 15/04/2025 — SCADENZA DEL TERMINE",
         "Annulla cessazione", "ScadenzaDelTermine"},
        {"a fixed term on its term, no cause recorded", "TEMPO DETERMINATO", -1,
         "DIPENDENTE CESSATA IL 15/04/2025 — SCADENZA DEL TERMINE", "Annulla cessazione", nullptr},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ?, DataFineContratto = ?, "
                                            "TipoAssunzione = ? WHERE NumContratto = ?"),
                             1, {QDate(2025, 4, 15), QDate(2025, 4, 15), QString::fromLatin1(c.tipo), ore});
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_CessazioniContratti"), 1);
        if (c.causa >= 0)
            TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_CessazioniContratti (Contratto_Num, DataLic, Causa) "
                                                "VALUES (?, ?, ?)"),
                                 1, {ore, QDate(2025, 4, 15), c.causa});
        auto f = Apri();
        Scegli(*f, ore);
        EXPECT_TRUE(f->label_licenziamento->isVisible());
        EXPECT_EQ(f->label_licenziamento->text(), QString::fromUtf8(c.etichetta));
        EXPECT_EQ(f->button_licenziamento->text(), QString::fromLatin1(c.annulla));
        if (c.schermata)
            KVTSalvaSchermata(f.get(), Schermata(GetParam(), QString::fromLatin1(c.schermata)));
    }
}

TEST_P(Tform_KVTCedolinoTest, AConsolidatedOlderMonthIsLockedUntilUnlockedAndADismissalIsShown)
{
    for (int m : {2, 3, 4})
        EmettiMese(ore, QDate(2025, m, 1));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(ore, QDate(2025, 2, 1)));
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(ore, QDate(2025, 3, 1)));
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ? WHERE NumContratto = ?"), 1,
                         {QDate(2025, 4, 15), ore});
    auto f = Apri();
    Scegli(*f, ore);
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("04/2025  "), QStringLiteral("03/2025  CONSOLIDATO"),
                           QStringLiteral("02/2025  CONSOLIDATO")}));
    EXPECT_FALSE(f->cb_bloccato->isVisible());
    EXPECT_TRUE(f->label_licenziamento->isVisible());
    EXPECT_EQ(f->label_licenziamento->text(), QStringLiteral("DIPENDENTE LICENZIATO IL 15/04/2025"));
    EXPECT_EQ(f->button_licenziamento->text(), QStringLiteral("Annulla licenziamento"));

    // March: consolidated and not the newest: locked, its page takes no command.
    EXPECT_TRUE(
        Ricaricata(*f, [&] { KVTScegliVoce(f->cb_lista_cedolini_emessi, QStringLiteral("03/2025  CONSOLIDATO")); }));
    EXPECT_EQ(f->IndiceCedolino, 1);
    EXPECT_TRUE(f->cb_bloccato->isVisible());
    EXPECT_TRUE(f->cb_bloccato->isChecked());
    {
        const ComandiConsegnati consegnati(*f);
        Invia(*f, QStringLiteral("input[name=liquida_valuta]"), "9");
        EXPECT_TRUE(consegnati.Attendi(1));
    }
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_MovimentiForzature")), 0);

    // Printing it opens the print window on the payslips of this contract and of March alone.
    EXPECT_FALSE(f->aLicenzia->isEnabled());
    ASSERT_TRUE(f->aStampa->isEnabled());
    f->aStampa->trigger();
    Tform_KVTStampe* stampe = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<Tform_KVTStampe*>(w); s && s->isVisible())
            stampe = s;
    ASSERT_NE(stampe, nullptr);
    EXPECT_EQ(stampe->Modalita, QStringLiteral("cedolino"));
    EXPECT_EQ(stampe->ContrattiSelezionati(), ore + u'|');
    EXPECT_EQ(stampe->combo_mese_cedolino_da->currentText(), stampe->combo_mese_cedolino_a->currentText());
    EXPECT_EQ(stampe->combo_mese_cedolino_da->currentIndex(), 2);
    EXPECT_EQ(stampe->edit_anno_cedolino_da->text(), QStringLiteral("2025"));
    EXPECT_EQ(stampe->edit_anno_cedolino_a->text(), QStringLiteral("2025"));
    // To be looked at: on paper, through the preview, never mailed unasked.
    EXPECT_EQ(stampe->combo_tipo_stampa->currentText(), QStringLiteral("Su carta"));
    KVTAttendi(300);
    KVTSalvaSchermata(stampe, Schermata(GetParam(), QStringLiteral("stampa")));
    stampe->close();

    // Unlocking changes figures that may be printed: asked first, No the default button; No
    // keeps March locked.
    const QString sblocca = QStringLiteral("Sbloccare il cedolino di Marzo 2025?\r\n\r\nIl cedolino di Marzo 2025 e "
                                           "tutti i cedolini successivi tornano aperti e vanno elaborati di nuovo: le "
                                           "cifre già stampate o inviate possono cambiare.");
    ChiedeConNo([&] { f->cb_bloccato->click(); }, sblocca);
    EXPECT_TRUE(f->cb_bloccato->isChecked());
    EXPECT_EQ(TKVTCedolino().CaricaCedolino(ore, QDate(2025, 3, 1)).Stato, TKVTCedolino::StatoConsolidato);

    // Yes: unlocking opens March and every later month and shows March again.
    EXPECT_TRUE(Ricaricata(*f, [&] { f->cb_bloccato->click(); }));
    EXPECT_EQ(interazione.Domande, (QStringList{sblocca, sblocca}));
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("04/2025  "), QStringLiteral("03/2025  "),
                           QStringLiteral("02/2025  CONSOLIDATO")}));
    EXPECT_EQ(f->cb_lista_cedolini_emessi->currentIndex(), 1);
    EXPECT_FALSE(f->cb_bloccato->isVisible());
    EXPECT_FALSE(f->aStampa->isEnabled()); // an open month has no payslip to print

    // Deleting March takes April with it.
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aCancella->trigger(); }));
    EXPECT_TRUE(interazione.Domande.last().contains(QStringLiteral("ai cedolini del mese di Marzo 2025 e successivi")));
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("02/2025  CONSOLIDATO")});
    EXPECT_EQ(f->MeseCorrente, 2);
}

// An open month whose newest later month is consolidated (another workstation consolidated it) is
// not computed: the message sends the user to the later month's "Cedolino bloccato", which the
// newest month shows too; unticking it there reopens it, and the computation then takes both.
TEST_P(Tform_KVTCedolinoTest, TheLockThatTheRefusedComputationNamesIsShownOnTheNewestMonth)
{
    const QDate gennaio(2025, 1, 1), febbraio(2025, 2, 1);
    EmettiMese(ore, gennaio);
    EmettiMese(ore, febbraio);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(ore, febbraio));
    auto f = Apri();
    Scegli(*f, ore);
    EXPECT_TRUE(
        Ricaricata(*f, [&] { KVTScegliVoce(f->cb_lista_cedolini_emessi, QStringLiteral("01/2025  ")); }));
    interazione.Messaggi.clear();
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aElabora->trigger(); }));
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_TRUE(interazione.Messaggi.first().contains(
        QStringLiteral("sbloccare il primo cedolino successivo (\"Cedolino bloccato\")")))
        << interazione.Messaggi.first().toStdString();
    EXPECT_EQ(TKVTCedolino().CaricaCedolino(ore, gennaio).Stato, QString());

    // February, the newest, shows its lock ticked.
    ASSERT_EQ(f->IndiceCedolino, 0);
    EXPECT_EQ(f->MeseCorrente, 2);
    EXPECT_TRUE(f->cb_bloccato->isVisible());
    EXPECT_TRUE(f->cb_bloccato->isChecked());
    EXPECT_TRUE(f->cb_bloccato->isEnabled());
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("ultimo-bloccato")));
    interazione.Domande.clear();
    EXPECT_TRUE(Ricaricata(*f, [&] { f->cb_bloccato->click(); }));
    EXPECT_EQ(interazione.Domande,
              QStringList{QStringLiteral("Sbloccare il cedolino di Febbraio 2025?\r\n\r\nIl cedolino di Febbraio "
                                         "2025 torna aperto e va elaborato di nuovo: le cifre già stampate o inviate "
                                         "possono cambiare.")});
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("02/2025  "), QStringLiteral("01/2025  ")}));
    EXPECT_FALSE(f->cb_bloccato->isVisible());

    EXPECT_TRUE(Ricaricata(*f, [&] { f->aElabora->trigger(); }));
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("02/2025  CONSOLIDATO"), QStringLiteral("01/2025  CONSOLIDATO")}));
}

// The contract picker lists the contracts in the order of their numbers on both databases, an
// ended contract in its place, its state in the worker's sex: a woman who resigned is "Dimessa",
// not "Licenziato", and one whose relationship goes on "Attiva".
TEST_P(Tform_KVTCedolinoTest, ThePickerListsTheContractsByNumber)
{
    const QString terzo = SalvaContrattoMese(ContrattoMese(1, {2, 4}, 120, QDate(2025, 2, 1)));
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ? WHERE NumContratto = ?"), 1,
                         {QDate(2025, 6, 30), terzo});
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Anagrafiche SET Sesso = 'F' WHERE Codice = 'DIP1'"), 1);
    TKVTDatabase().Query(
        QStringLiteral("INSERT INTO tb_CessazioniContratti (Contratto_Num, DataLic, Causa) VALUES (?, ?, 1)"), 1,
        {terzo, QDate(2025, 6, 30)});
    auto f = Apri();
    interazione.SelezioniRichieste.clear();
    Scegli(*f, ore);
    ASSERT_EQ(interazione.SelezioniRichieste.size(), 1);
    TKVTDatabase db;
    db.Apri(interazione.SelezioniRichieste.first().Testo, interazione.SelezioniRichieste.first().Parametri);
    QStringList numeri, stati;
    for (db.First(); !db.Eof(); db.Next())
    {
        numeri << db.Fields(0).AsString();
        stati << db.Fields(1).AsString();
    }
    QStringList attesi{conv, ore, terzo};
    std::sort(attesi.begin(), attesi.end(), [](const QString& a, const QString& b)
              { return a.size() != b.size() ? a.size() < b.size() : a < b; });
    EXPECT_EQ(numeri, attesi);
    EXPECT_EQ(stati.at(numeri.indexOf(terzo)), QStringLiteral("Dimessa"));
    EXPECT_EQ(stati.count(QStringLiteral("Attiva")), 2);

    // The picker itself, as the clerk sees it.
    TKVTInterazioneQt qt;
    KVTImpostaInterazione(&qt);
    QStringList mostrati;
    const std::shared_ptr<bool> visto =
        KVTQuandoPronto([] { return qobject_cast<Tform_DataPicker*>(QApplication::activeModalWidget()) != nullptr; },
                        [&]
                        {
                            auto* p = qobject_cast<Tform_DataPicker*>(QApplication::activeModalWidget());
                            for (int r = 0; r < p->sg_Dati->rowCount(); ++r)
                                mostrati << p->sg_Dati->item(r, 0)->text() + u'|' + p->sg_Dati->item(r, 1)->text();
                            KVTSalvaSchermata(p, Schermata(GetParam(), QStringLiteral("scelta-contratto")));
                            p->cmd_annulla->click();
                        });
    f->aSelezionaContratto->trigger();
    KVTImpostaInterazione(&interazione);
    ASSERT_TRUE(visto && *visto);
    EXPECT_TRUE(mostrati.contains(terzo + QStringLiteral("|Dimessa"))) << mostrati.join(u'\n').toStdString();
    EXPECT_TRUE(mostrati.contains(ore + QStringLiteral("|Attiva"))) << mostrati.join(u'\n').toStdString();
}

// The caption of an end, however long, leaves the page's nine box toggles in sight: on a window
// as wide as a screen of 1.024 pixels, "DIPENDENTE CESSATA IL 15/04/2025 — SCADENZA DEL TERMINE"
// wraps beside them and none goes into the tool bar's "»" menu.
TEST_P(Tform_KVTCedolinoTest, TheCaptionOfAnEndLeavesTheBoxTogglesInSight)
{
    EmettiMese(ore, QDate(2025, 4, 1));
    ASSERT_FALSE(HasFatalFailure());
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Anagrafiche SET Sesso = 'F' WHERE Codice = 'DIP1'"), 1);
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ?, DataFineContratto = ?, "
                                        "TipoAssunzione = 'TEMPO DETERMINATO' WHERE NumContratto = ?"),
                         1, {QDate(2025, 4, 15), QDate(2025, 4, 15), ore});
    TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_CessazioniContratti (Contratto_Num, DataLic, Causa) "
                                        "VALUES (?, ?, 2)"),
                         1, {ore, QDate(2025, 4, 15)});
    auto f = Apri(QSize(1024, 670));
    Scegli(*f, ore);
    ASSERT_EQ(f->label_licenziamento->text(), QStringLiteral("DIPENDENTE CESSATA IL 15/04/2025 — SCADENZA DEL TERMINE"));
    KVTAttendiFinche([&] { return f->label_licenziamento->isVisible(); });
    for (QToolButton* pulsante :
         {f->tb_RiepilogoTotali, f->tb_OrariDiLavoro, f->tb_RiepilogoCedolinoMensile, f->tb_PremiAnticipiLiquidazioni,
          f->tb_RiepilogoFerie, f->tb_TFR, f->tb_Tredicesima, f->tb_DatiDelContratto, f->tb_RiepilogoPermessi})
        EXPECT_TRUE(pulsante->isVisible()) << pulsante->objectName().toStdString();
    auto* oltre = f->toolbar_boc_toogles->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(!oltre || !oltre->isVisible());
    EXPECT_GE(f->label_licenziamento->height(),
              f->label_licenziamento->heightForWidth(f->label_licenziamento->width()));
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("cessata-1024")));
}

// The questions of "Nuovo" open over the payslip window, whichever window the desktop has made the
// active one: the main window, in the screen's top-left corner, is the active one as the clerk
// clicks "Nuovo", and again once the new month is issued (the desktop activates it as the progress
// windows close). "Inserire un nuovo cedolino? …" and "Verrà elaborato 1 cedolino non elaborato
// (…), continuare?" stand centred on the payslip window, not in the top-left corner.
TEST_P(Tform_KVTCedolinoTest, TheQuestionsOfNuovoOpenOverThePayslipWindow)
{
    ASSERT_TRUE(KVTCaricaTraduzioniQt(*QCoreApplication::instance()));
    QWidget principale(nullptr, Qt::Window);
    principale.setObjectName(QStringLiteral("principale"));
    principale.setGeometry(0, 0, 240, 110);
    principale.show();
    auto f = Apri(QSize(800, 670));
    f->move(0, 125);
    Scegli(*f, conv);
    TKVTInterazioneQt qt;
    KVTImpostaInterazione(&qt);
    struct Ripristino
    {
        TKVTInterazioneScriptata& i;
        ~Ripristino() { KVTImpostaInterazione(&i); }
    } ripristino{interazione};
    struct Visto
    {
        QWidget* genitore = nullptr;
        QRect riquadro;
    };
    // Notes where the question that begins so stands, photographs the screen, and answers Yes with
    // the main window made the active one again.
    const auto risposta = [&](const QString& inizio, const QString& nome, Visto& visto)
    {
        return KVTQuandoPronto(
            [inizio]
            {
                const QMessageBox* box = KVTMessaggioMostrato();
                return box && box->text().startsWith(inizio);
            },
            [&, nome]
            {
                QMessageBox* box = KVTMessaggioMostrato();
                visto.genitore = box->parentWidget();
                visto.riquadro = box->geometry();
                KVTAttendi(50);
                f->screen()->grabWindow(0).save(QStringLiteral(KVT_ARTIFACTS_DIR) + QStringLiteral("/") +
                                                Schermata(GetParam(), nome) + QStringLiteral(".png"));
                QApplication::setActiveWindow(&principale);
                box->button(QMessageBox::Yes)->click();
            });
    };
    Visto nuovo, elabora;
    const auto primo = risposta(QStringLiteral("Inserire un nuovo cedolino?"), QStringLiteral("domanda-nuovo"), nuovo);
    const auto secondo =
        risposta(QStringLiteral("Verrà elaborato 1 cedolino non elaborato"), QStringLiteral("domanda-elabora"), elabora);
    QApplication::setActiveWindow(&principale);
    ASSERT_EQ(QApplication::activeWindow(), &principale);
    EXPECT_TRUE(Ricaricata(*f, [&] { QTest::mouseClick(f->button_nuovo, Qt::LeftButton); }));
    ASSERT_TRUE(*primo && *secondo);
    for (const Visto* v : {&nuovo, &elabora})
    {
        EXPECT_EQ(v->genitore, f.get()) << (v->genitore ? v->genitore->objectName().toStdString() : std::string());
        EXPECT_TRUE(f->geometry().contains(v->riquadro.center()))
            << v->riquadro.x() << "," << v->riquadro.y() << " " << v->riquadro.width() << "x" << v->riquadro.height();
    }
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi), QStringList{QStringLiteral("03/2025  CONSOLIDATO")});
}

namespace
{
/// The days of ordinary work the page's grid shows in the month: the cells "08:00" of its rows of
/// ordinary work (a day without a row shows "+").
int GiorniLavorati(const QStringList& righe)
{
    int giorni = 0;
    for (const QString& riga : righe.filter(QRegularExpression(QStringLiteral("^GG LAVORO ORDINARIO\\|"))))
        giorni += static_cast<int>(riga.split(u'|').count(QStringLiteral("08:00")));
    return giorni;
}
} // namespace

// The page of April 2025 is on one workstation's screen, "Licenzia" offered, while another
// workstation records the end on Tuesday 15 April with the 15 days of notice paid in lieu: nothing
// tells this window. "Licenzia" is refused, the end being there already, and the window then shows
// the contract as it now is: "Annulla licenziamento", the caption of the end, April open again and
// its summary with the notice indemnity's 15 days, without "Elabora". The other workstation then
// undoes the end: "Annulla licenziamento" is refused, and the window shows "Licenzia" again, with
// no caption and no notice indemnity.
TEST_P(Tform_KVTCedolinoTest, ARefusalAfterAnEndRecordedOrUndoneElsewhereShowsTheContractAsItNowIs)
{
    const QDate aprile(2025, 4, 1), fine(2025, 4, 15);
    auto f = Apri();
    Scegli(*f, conv);
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    ASSERT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("04/2025  CONSOLIDATO"), QStringLiteral("03/2025  CONSOLIDATO")}));
    const QRegularExpression preavviso(QStringLiteral("^INDENNITÀ SOSTITUTIVA DEL PREAVVISO\\|15 GG"));
    ASSERT_TRUE(RighePagina(*f).filter(preavviso).isEmpty());

    KVTAltraPostazione(
        [&]
        {
            SKVTDatiContratto contratto = RevisioneMese(conv, aprile);
            ASSERT_TRUE(TKVTCedolinoComandi().RegistraLicenziamento(
                contratto, TKVTCedolino().CaricaCedolino(conv, aprile), fine, TKVTCausaCessazione::Licenziamento,
                TKVTEsitoPreavviso::Pagato));
        });
    ASSERT_EQ(f->button_licenziamento->text(), QStringLiteral("Licenzia"));
    interazione.RisposteInput = {QStringLiteral("15/04/2025")};
    interazione.Messaggi.clear();
    EXPECT_TRUE(Ricaricata(*f, [&] { f->button_licenziamento->click(); }));
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_TRUE(interazione.Messaggi.first().startsWith(
        QStringLiteral("ERRORE: il lavoratore risulta già licenziato il 15/04/2025: annullare prima il licenziamento")))
        << interazione.Messaggi.first().toStdString();
    EXPECT_EQ(f->ContrattoCorrente.DataLic, fine);
    EXPECT_EQ(f->button_licenziamento->text(), QStringLiteral("Annulla licenziamento"));
    EXPECT_TRUE(f->button_licenziamento->isEnabled());
    EXPECT_FALSE(f->aLicenzia->isEnabled());
    EXPECT_TRUE(f->label_licenziamento->isVisible());
    EXPECT_EQ(f->label_licenziamento->text(), QStringLiteral("DIPENDENTE LICENZIATO IL 15/04/2025"));
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("04/2025  "), QStringLiteral("03/2025  CONSOLIDATO")}));
    EXPECT_FALSE(f->cb_bloccato->isVisible());
    EXPECT_EQ(RighePagina(*f).filter(preavviso).size(), 1) << RighePagina(*f).join(u'\n').toStdString();
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("fine_registrata_altrove")));

    KVTAltraPostazione(
        [&]
        {
            SKVTDatiContratto contratto = RevisioneMese(conv, aprile);
            ASSERT_TRUE(
                TKVTCedolinoComandi().AnnullaLicenziamento(contratto, TKVTCedolino().CaricaCedolino(conv, aprile)));
        });
    ASSERT_EQ(f->button_licenziamento->text(), QStringLiteral("Annulla licenziamento"));
    interazione.Risposte = {true};
    interazione.Messaggi.clear();
    EXPECT_TRUE(Ricaricata(*f, [&] { f->button_licenziamento->click(); }));
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("ERRORE: il licenziamento non è stato annullato:\r\n\r\nla cessazione è stata "
                                         "nel frattempo modificata da un'altra postazione: nessun dato è stato "
                                         "modificato")});
    EXPECT_EQ(f->ContrattoCorrente.DataLic, DataNulla());
    EXPECT_EQ(f->button_licenziamento->text(), QStringLiteral("Licenzia"));
    EXPECT_TRUE(f->aLicenzia->isEnabled());
    EXPECT_FALSE(f->label_licenziamento->isVisible());
    EXPECT_TRUE(RighePagina(*f).filter(preavviso).isEmpty()) << RighePagina(*f).join(u'\n').toStdString();
    // The note of April as the undo left it, without the end's line.
    EXPECT_EQ(f->memo_note_cedolino->toPlainText().trimmed(), QString());
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("fine_annullata_altrove")));
}

// The payslip window shows April 2025, computed and consolidated, of a fixed-term contract whose
// term is Wednesday 16 April: its grid has the 14 working days from Tuesday 1 to the 16th (Monday
// to Saturday, Sundays 6 and 13 aside). The contracts window, open beside it, extends the term to
// 30 June and saves: the payslip window shows April open again, its grid with the 10 working days
// after the 16th too (17 to 19, 22 to 24, 26, 28 to 30; Easter Monday 21 and Liberation Day 25 are
// festivities), without the contract being chosen again.
TEST_P(Tform_KVTCedolinoTest, ATermExtendedInTheContractsWindowIsShownOnThePayslipPage)
{
    SKVTDatiContratto c = ContrattoMese(0, {1, 2, 3, 4, 5, 6}, 480, QDate(2025, 3, 10));
    c.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
    c.DataFineContratto = QDate(2025, 4, 16);
    const QString numero = SalvaContrattoMese(c);
    auto f = Apri();
    Scegli(*f, numero);
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    EXPECT_TRUE(Ricaricata(*f, [&] { f->aNuovo->trigger(); }));
    ASSERT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("04/2025  CONSOLIDATO"), QStringLiteral("03/2025  CONSOLIDATO")}));
    EXPECT_EQ(GiorniLavorati(RighePagina(*f)), 14) << RighePagina(*f).join(u'\n').toStdString();

    Tform_KVTContratti contratti;
    contratti.show();
    const QList<QTableWidgetItem*> riga = contratti.sg_contratti->findItems(numero, Qt::MatchExactly);
    ASSERT_FALSE(riga.isEmpty());
    contratti.sg_contratti->setCurrentCell(riga.first()->row(), 2);
    emit contratti.sg_contratti->cellDoubleClicked(riga.first()->row(), 2);
    ASSERT_EQ(contratti.ContrattoCorrente.NumContratto, numero);
    contratti.dtp_data_contratto->setDate(QDate(2025, 6, 30));
    // A note typed on the payslip page meanwhile is not lost.
    QTest::keyClicks(f->memo_note_cedolino, QStringLiteral("Rientro il 2 maggio"));
    interazione.Messaggi.clear();
    EXPECT_TRUE(Ricaricata(*f, [&] { contratti.cmd_salva->click(); }));
    EXPECT_EQ(f->memo_note_cedolino->toPlainText(), QStringLiteral("Rientro il 2 maggio"));
    EXPECT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_EQ(KVTVociCombo(f->cb_lista_cedolini_emessi),
              (QStringList{QStringLiteral("04/2025  "), QStringLiteral("03/2025  CONSOLIDATO")}));
    EXPECT_EQ(f->cb_lista_cedolini_emessi->currentIndex(), 0);
    EXPECT_FALSE(f->cb_bloccato->isVisible());
    EXPECT_EQ(f->ContrattoCorrente.DataFineContratto, QDate(2025, 6, 30));
    EXPECT_EQ(GiorniLavorati(RighePagina(*f)), 24) << RighePagina(*f).join(u'\n').toStdString();
    contratti.close();
    KVTSalvaSchermata(f.get(), Schermata(GetParam(), QStringLiteral("termine_prorogato")));
}

KVT_SU_ENTRAMBI(Tform_KVTCedolinoTest);
