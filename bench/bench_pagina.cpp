// Speed of the payslip month page on both backends, on a database of 100 contracts with a year of
// months each and one live-in contract with fifteen months of history (accruals of TFR, holidays
// and thirteenth month every month, ten payslip lines a month, holidays, night supplements and
// forced quantities):
//  * composing the page of its newest month with every box on (TKVTPaginaCedolino::ComponiPagina
//    over the state the window holds);
//  * the whole month load of the window before the page is written: the month's movement list,
//    the three leave records and the composition;
//  * from an in-page command (a forced total sent by the monthly summary's form) to the new page
//    loaded in the window's browser, offscreen;
//  * the memory of the program as an office has it open (MemoriaProgramma).
// Run by hand: build/bench/bench_pagina (PostgreSQL through KVT_TEST_PG, as for the tests;
// QT_QPA_PLATFORM=offscreen, or on a desktop's X server for the memory, see the README).
#include "kvt_bench_archivio.h"
#include "kvt_pilota_finestre.h"
#include "kvt_stampa_test.h"
#include "kvt_test_cedolino.h"
#include "kvt_test_movimenti.h"
#include "kvt_test_support.h"
#include "u_KVTAnteprimaHTML.h"
#include "u_KVTCedolinoPagina.h"
#include "u_KVTCedolino_Form.h"
#include "u_KVTContatoriDatabase.h"
#include "u_KVTContratti_Form.h"
#include "u_KVTFonteAccumulatori.h"
#include "u_KVTGlobali.h"
#include "u_KVTMovimentiElenco.h"
#include "u_KVTStampaModuli.h"
#include "u_KVTStampe.h"
#include "U_kvtstampe_form.h"
#include "u_KVTApplicazione.h"
#include "u_KVTLimiteSchermo.h"
#include "u_KVTStampanteQt.h"
#include "u_KVTUtenti.h"
#include "u_Principale.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QUrl>
#include <QWebEngineView>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace
{
constexpr int kAltriContratti = 100;
const QDate kPrimoMese(2024, 1, 1);
constexpr int kMesi = 15; // January 2024 to March 2025

/// A database of the backend with the contracts and the months, and the number of the measured one.
struct Archivio
{
    std::unique_ptr<KVTAmbienteTest> ambiente;
    QString numero;

    explicit Archivio(KVTBackend backend) : ambiente(std::make_unique<KVTAmbienteTest>(backend))
    {
        KVTAccedi(0);
        for (const char* cartella : {"Data", "Icone"})
            KVTCopiaCartella(QStringLiteral(KVT_RUNTIME_DIR) + u'/' + QString::fromLatin1(cartella),
                             ambiente->Cartella() + QString::fromLatin1(cartella));
        QDir(ambiente->Cartella()).mkpath(QStringLiteral("Temp"));
        {
            TKVTTransazione t;
            for (int i = 0; i < kAltriContratti; ++i)
            {
                SKVTDatiContratto c = ContrattoAlternato(i + 1000);
                c.DataIni = QDate(2025, 1, 1);
                RegistraContratto(c);
                for (int m = 0; m < 12; ++m)
                    TKVTCedolino().CreaCedolino(c, CalcolaInfoData(QDate(2025, m + 1, 1)));
            }
            t.Commit();
        }
        SalvaPersona(QStringLiteral("DAT1"), QStringLiteral("ROSSI"), QStringLiteral("MARIO"), true, false);
        SalvaPersona(QStringLiteral("DIP1"), QStringLiteral("POPESCU"), QStringLiteral("ANA MARIA"), false, true);
        numero = SalvaContrattoMese(ContrattoMese(0, {1, 2, 3, 4, 5, 6}, 480, kPrimoMese));
        TKVTTransazione t;
        for (int m = 0; m < kMesi; ++m)
        {
            const QDate mese = kPrimoMese.addMonths(m);
            TKVTCedolino().CreaCedolino(RevisioneMese(numero, mese), CalcolaInfoData(mese));
            const QDate quindici = mese.addDays(14);
            SalvaMovimento(numero, quindici, "_TFR", 90, -1);
            SalvaMovimento(numero, quindici, "_FER", 2.17, -1);
            SalvaMovimento(numero, quindici, "_TREDICESIMA", 100, -1);
            SalvaMovimento(numero, mese.addDays(2), "FER", 480, 0);
            SalvaMovimento(numero, mese.addDays(3), "ORD20", 120, 0);
            for (const char* voce : {"ORD", "FES", "FER", "_SCATTI", "_SUPERMINIMO", "_PASTI", "_PERNOTT", "_TFR",
                                     "_CONTRIBUTI", "_CASSAMAL"})
                RigaElaborato(numero, mese.month(), mese.year(), QString::fromLatin1(voce), 5, 100);
            TKVTCedolino().ImpostaForzatura(numero, mese.month(), mese.year(), QStringLiteral("FER"), 2, QString());
            if (m + 1 < kMesi)
                TKVTCedolino().ConsolidaCedolino(numero, mese);
        }
        t.Commit();
    }
};

std::map<KVTBackend, std::unique_ptr<Archivio>> g_archivi;

Archivio& ArchivioDi(KVTBackend backend)
{
    auto& a = g_archivi[backend];
    if (!a)
    {
        g_archivi.clear(); // one database at a time: the program folder is the archive's
        g_archivi[backend] = std::make_unique<Archivio>(backend);
        return *g_archivi[backend];
    }
    KVTAccedi(0);
    return *a;
}

/// The state the window holds for the newest month, every box on, three a row.
SKVTStatoPagina Stato(const QString& numero)
{
    const QDate mese = kPrimoMese.addMonths(kMesi - 1);
    SKVTStatoPagina s;
    int n = 0;
    const QList<SKVTCedolino> cedolini = TKVTCedolino().ElencoCedolini(numero, DataNulla(), n);
    for (auto c = cedolini.crbegin(); c != cedolini.crend(); ++c)
        s.Cedolini.append(*c);
    s.Mese = mese.month();
    s.Anno = mese.year();
    s.Contratto = RevisioneMese(numero, mese);
    TKVTMovimentiElenco elenco;
    elenco.Carica(s.Contratto, s.Mese, s.Anno);
    s.TotaliMovimenti = elenco.Totali.Elementi;
    TKVTCedolino c;
    s.PermessoMalattia = c.DatiPermesso(s.Contratto, QStringLiteral("MAL"), s.Mese, s.Anno);
    s.PermessoVisiteMediche = c.DatiPermesso(s.Contratto, QStringLiteral("VISMED"), s.Mese, s.Anno);
    s.PermessoFormazione = c.DatiPermesso(s.Contratto, QStringLiteral("FORM"), s.Mese, s.Anno);
    s.BoxPerRiga = 3;
    return s;
}

void ComposizionePagina(benchmark::State& stato, KVTBackend backend)
{
    Archivio& a = ArchivioDi(backend);
    const SKVTStatoPagina s = Stato(a.numero);
    qsizetype lunghezza = 0;
    for (auto _ : stato)
    {
        TKVTPaginaCedolino pagina(s);
        lunghezza = pagina.ComponiPagina(0).size();
    }
    stato.counters["caratteri"] = static_cast<double>(lunghezza);
}

void CaricamentoMese(benchmark::State& stato, KVTBackend backend)
{
    Archivio& a = ArchivioDi(backend);
    qint64 caricamenti = 0;
    KVTAzzeraStatisticheServer();
    const SKVTContatoriDatabase prima = KVTContatoriDatabase();
    for (auto _ : stato)
    {
        const SKVTStatoPagina s = Stato(a.numero);
        TKVTPaginaCedolino pagina(s);
        benchmark::DoNotOptimize(pagina.ComponiPagina(0));
        ++caricamenti;
    }
    const SKVTContatoriDatabase dopo = KVTContatoriDatabase();
    if (caricamenti > 0)
    {
        stato.counters["istruzioni"] = static_cast<double>(dopo.Istruzioni - prima.Istruzioni) / caricamenti;
        stato.counters["viaggi"] = static_cast<double>(dopo.Viaggi() - prima.Viaggi()) / caricamenti;
    }
}

/// Shows the contract's newest month in the window and waits for its page; `caricata` is set by
/// every page the window's view loads from now on.
void MostraUltimoMese(Tform_KVTCedolino& f, const QString& numero, bool& caricata)
{
    QObject::connect(f.wb_dettagli_cedolino, &QWebEngineView::loadFinished, [&caricata](bool ok) { caricata = ok; });
    f.NumContrattoSelezionato = numero;
    f.CaricaElencoCedolini(0);
    KVTAttendiFinche([&] { return caricata; });
}

/// One command of the monthly summary's form (its URL, as the browser sends it) to the new page
/// loaded; the forced quantity alternates with `giro` so that every command changes the month.
/// False when the page did not load.
bool Comando(Tform_KVTCedolino& f, const QString& numero, int giro, bool& caricata)
{
    caricata = false;
    const QString indirizzo = QUrl::fromLocalFile(f.FilePagina()).toString() +
                              QStringLiteral("?action=set_totali_forzati&ced=%1&mese=3&anno=2025&NQ_FER_1_1=%2#")
                                  .arg(numero)
                                  .arg(3 + giro % 2);
    f.wb_dettagli_cedolinoNavigateComplete2(indirizzo);
    return KVTAttendiFinche([&] { return caricata; });
}

/// What the program's processes hold, as counters: the program's own process and every helper it
/// started (see the README).
void ContaMemoria(benchmark::State& stato)
{
    const auto [rss, picco] = KVTMemoriaProcesso();
    stato.counters["rss_MB"] = rss;
    stato.counters["picco_MB"] = picco;
    const SKVTMemoriaProgramma programma = KVTMemoriaProgramma();
    stato.counters["programma_rss_MB"] = programma.rss;
    stato.counters["programma_pss_MB"] = programma.pss;
    stato.counters["processi"] = programma.processi;
}

/// From the command of the monthly summary's form to the new page loaded.
void ComandoFinoAllaPagina(benchmark::State& stato, KVTBackend backend)
{
    Archivio& a = ArchivioDi(backend);
    Tform_KVTCedolino f;
    f.resize(1400, 900);
    f.show();
    bool caricata = false;
    MostraUltimoMese(f, a.numero, caricata);
    int giro = 0;
    for (auto _ : stato)
    {
        QElapsedTimer orologio;
        orologio.start();
        if (!Comando(f, a.numero, giro++, caricata))
        {
            stato.SkipWithError("pagina non caricata");
            break;
        }
        stato.SetIterationTime(orologio.nsecsElapsed() / 1e9);
    }
    // The process with the window open and its page shown, then with the web engine's helper
    // processes that draw the page.
    ContaMemoria(stato);
    f.close();
}

/// The memory of the program as the office has it open: the main window after the login with its
/// home page, the contract window, the payslip window with the newest month's page after 30
/// commands of the page, and that month's payslip printed to PDF, first as "Stampa" prints it and
/// then from the payslip window's "Stampa" through the print window as "File PDF" (the window left
/// open), all at the sizes they open with. The figures are counters of a single iteration (see the
/// README).
void MemoriaProgramma(benchmark::State& stato, KVTBackend backend)
{
    Archivio& a = ArchivioDi(backend);
    const QString cartella = a.ambiente->Cartella();
    KVTCopiaCartella(QStringLiteral(KVT_RUNTIME_DIR "/Help"), cartella + QStringLiteral("Help"));
    KVTInstallaModelli(cartella);
    // ROSSI, an administrator, logs in.
    SKVTUtente rossi;
    rossi.Utente = QStringLiteral("ROSSI");
    rossi.Password = QStringLiteral("Giusta11");
    rossi.Livello = 0;
    rossi.Stato = 0;
    TKVTUtenti().Salva(rossi);
    UtenteCorrente = InizializzaUtente();
    auto pilota = std::make_unique<KVTPilotaFinestre>();
    pilota->Login = {{QStringLiteral("ROSSI"), QStringLiteral("Giusta11")}};
    pilota->ChiudiPrincipale = false;
    Tform_Principale principale;
    pilota.reset();
    principale.show();
    KVTAttendiFinche([&] { return principale.wb_index && principale.wb_index->title() == QStringLiteral("Mirtane & GRUV 4"); });
    Tform_KVTContratti contratti;
    contratti.show();
    contratti.MostraContratto(RevisioneMese(a.numero, kPrimoMese.addMonths(kMesi - 1)));
    Tform_KVTCedolino f;
    f.show();
    bool caricata = false;
    MostraUltimoMese(f, a.numero, caricata);
    for (int giro = 0; giro < 30; ++giro)
        if (!Comando(f, a.numero, giro, caricata))
        {
            stato.SkipWithError("pagina non caricata");
            return;
        }
    // The month's payslip, as "Stampa" prints it: its print data, then the paper to PDF.
    TKVTStampe stampe(KVTFonteAccumulatori());
    const QDate mese = kPrimoMese.addMonths(kMesi - 1);
    SKVTRichiestaStampa r;
    r.Stampa = QStringLiteral("cedolino");
    r.Modo = KVT_MODO_PDF;
    r.Percorso = cartella + QStringLiteral("PDF");
    QDir(cartella).mkpath(QStringLiteral("PDF"));
    r.FilePdf = QStringLiteral("cedolino");
    r.NumContratto = a.numero;
    r.Mese = mese.month();
    r.Anno = mese.year();
    TKVTCedolino().ConsolidaCedolino(a.numero, mese);
    if (stampe.EseguiStampa(stampe.CalcolaDatiStampa(QDateTime::currentDateTime(), 0, mese.addMonths(1).addDays(-1),
                                                     a.numero),
                            r) != KVT_STAMPA_ESEGUITA)
    {
        stato.SkipWithError(("cedolino non stampato: " + stampe.UltimoErrore().toStdString()).c_str());
        return;
    }
    // The same month from the payslip window's "Stampa" (which opens the print window on the month
    // shown), in the print window, as "File PDF".
    auto* finestraStampe = new Tform_KVTStampe(&principale);
    finestraStampe->ApriModalita(QStringLiteral("cedolino"));
    finestraStampe->PreselezionaContratto(a.numero, mese.month(), mese.year());
    finestraStampe->show();
    KVTScegliVoce(finestraStampe->combo_tipo_stampa, QStringLiteral("File PDF"));
    finestraStampe->aStampa->trigger();
    if (!KVTAttendiFinche([&] { return !finestraStampe->InEsecuzione(); }, 60000))
    {
        stato.SkipWithError("stampa della finestra non conclusa");
        return;
    }
    // The PDF files written in the session (the first one and those of the print window).
    int pdf = 0;
    for (QDirIterator it(cartella, {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++pdf;
    stato.counters["pdf"] = pdf;
    for (auto _ : stato)
        KVTAttendi(2000); // the helpers settle
    ContaMemoria(stato);
    finestraStampe->close(); // it frees itself
    f.close();
    contratti.close();
    principale.close();
}
} // namespace

BENCHMARK_CAPTURE(MemoriaProgramma, SQLite, KVTBackend::SQLite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ComposizionePagina, SQLite, KVTBackend::SQLite)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(CaricamentoMese, SQLite, KVTBackend::SQLite)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(ComandoFinoAllaPagina, SQLite, KVTBackend::SQLite)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);
BENCHMARK_CAPTURE(ComposizionePagina, PostgreSQL, KVTBackend::PostgreSQL)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(CaricamentoMese, PostgreSQL, KVTBackend::PostgreSQL)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(ComandoFinoAllaPagina, PostgreSQL, KVTBackend::PostgreSQL)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KVTImpostaMotoreWeb(); // as the program starts the web engine
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // As the program starts: Qt's own translations, the screen limit of its windows, the printer.
    KVTCaricaTraduzioniQt(app);
    KVTInstallaLimiteSchermo(app);
    KVTAttivaStampanteQt();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_archivi.clear();
    KVTChiudiConnessioni();
    return 0;
}
