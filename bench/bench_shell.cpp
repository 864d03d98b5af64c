// Speed of the application shell on both backends: from the start to the login window, from
// the login to the main window on screen (with its 13,000 place names), and the first page of
// the log viewer on a log of 1,000,000 rows.
// Run by hand: build/bench/bench_shell (PostgreSQL through KVT_TEST_PG, as for the tests;
// QT_QPA_PLATFORM=offscreen and, as root, QTWEBENGINE_DISABLE_SANDBOX=1).
#include "kvt_principale_test.h"
#include "kvt_test_support.h"
#include "u_KVTAnteprimaHTML.h"
#include "u_KVTConnessioni.h"
#include "u_KVTControlloAvvio.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTLogSistema.h"
#include "u_KVTLog_Form.h"
#include "u_KVTLogin_Form.h"
#include "u_KVTUtenti.h"
#include "u_Principale.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <unistd.h>
#include <map>
#include <memory>

namespace
{
QElapsedTimer g_orologioProcesso;

/// A program folder as installed: the database with its schema, the upgrade scripts and the home
/// page beside the program, an administrator ROSSI with the password "Giusta1".
std::unique_ptr<KVTAmbienteTest> Installazione(KVTBackend backend)
{
    auto ambiente = std::make_unique<KVTAmbienteTest>(backend);
    KVTCopiaCartella(QStringLiteral(KVT_RUNTIME_DIR "/Updates"), ambiente->Cartella() + QStringLiteral("Updates"));
    KVTCopiaCartella(QStringLiteral(KVT_RUNTIME_DIR "/Help"), ambiente->Cartella() + QStringLiteral("Help"));
    ImpostaRossi(0, 0);
    return ambiente;
}

/// Watches the login windows: notes when one shows, then logs ROSSI in or presses Esci.
class Osservatore : public QObject
{
public:
    explicit Osservatore(bool entra)
        : m_entra(entra)
    {
        qApp->installEventFilter(this);
    }

    QElapsedTimer orologio;
    qint64 LoginMostrato = -1;
    qint64 LoginChiuso = -1;
    qint64 PrincipaleDisegnato = -1;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        auto* login = qobject_cast<Tform_KVTLogin*>(oggetto);
        if (login && evento->type() == QEvent::Show && LoginMostrato < 0)
        {
            LoginMostrato = orologio.nsecsElapsed();
            QTimer::singleShot(0, login, [this, login] {
                if (m_entra)
                {
                    login->edit_utente->setText(QStringLiteral("ROSSI"));
                    login->edit_password->setText(QStringLiteral("Giusta1"));
                    login->cmd_login->click();
                }
                else
                    login->cmd_esci->click();
            });
        }
        if (login && evento->type() == QEvent::Hide && LoginChiuso < 0)
            LoginChiuso = orologio.nsecsElapsed();
        if (qobject_cast<Tform_Principale*>(oggetto) && evento->type() == QEvent::Paint && PrincipaleDisegnato < 0)
            PrincipaleDisegnato = orologio.nsecsElapsed();
        return false;
    }

private:
    bool m_entra;
};

/// From the start (the database check, the connection check) to the login window on screen.
void AvvioFinoAlLogin(benchmark::State& stato, KVTBackend backend)
{
    const auto ambiente = Installazione(backend);
    bool prima = true;
    for (auto _ : stato)
    {
        KVTChiudiConnessioni(); // every start opens its connections anew
        TagApplicazione = 0;
        Osservatore osservatore(false);
        osservatore.orologio.start();
        KVTControllaDatabaseAvvio();
        {
            const std::unique_ptr<TKVTDatabase> db = NuovoDatabase();
        }
        Tform_Principale principale;
        stato.SetIterationTime(osservatore.LoginMostrato / 1e9);
        if (prima)
            stato.counters["prima_ms"] = osservatore.LoginMostrato / 1e6;
        prima = false;
    }
}

/// From the login accepted to the main window painted, the place names read.
void LoginFinoAllaFinestra(benchmark::State& stato, KVTBackend backend)
{
    const auto ambiente = Installazione(backend);
    bool prima = true;
    for (auto _ : stato)
    {
        TagApplicazione = 0;
        Osservatore osservatore(true);
        osservatore.orologio.start();
        auto principale = std::make_unique<Tform_Principale>();
        principale->show();
        while (osservatore.PrincipaleDisegnato < 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double secondi = (osservatore.PrincipaleDisegnato - osservatore.LoginChiuso) / 1e9;
        stato.SetIterationTime(secondi);
        if (prima) // the first one in the process starts the browser engine
            stato.counters["prima_ms"] = secondi * 1000;
        prima = false;
        stato.counters["comuni"] = static_cast<double>(ListaComuni.size() + ListaStati.size());
        principale->close();
        principale.reset();
        KVTAttendi(50);
    }
}

/// The log of 1,000,000 rows over the year 2026, one every 30 seconds: a user action most of the
/// time, 30% lines of bulk runs, one error in a thousand; four users and a rare fifth.
void RiempiLog(KVTBackend backend)
{
    TKVTDatabase db;
    db.Query(QStringLiteral("DELETE FROM tb_Log"), 1);
    if (backend == KVTBackend::PostgreSQL)
    {
        db.Query(QStringLiteral(
                     "INSERT INTO tb_Log (Data, Utente, Sorgente, Descrizione, Livello) "
                     "SELECT TIMESTAMP '2026-01-01 00:00:00' + g * INTERVAL '30 seconds', "
                     "CASE WHEN g % 5000 = 0 THEN 'NERI' ELSE (ARRAY['ADMIN','ROSSI','BIANCHI','VERDI'])[g % 4 + 1] END, "
                     "'TKVTBench', 'CEDOLINO n: ' || g, "
                     "CASE WHEN g % 1000 = 0 THEN 99 WHEN g % 10 < 3 THEN 2 ELSE 1 END "
                     "FROM generate_series(1, 1000000) AS g"),
                 1);
        db.Query(QStringLiteral("ANALYZE tb_Log"), 1);
        return;
    }
    db.Query(QStringLiteral(
                 "WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 1000000) "
                 "INSERT INTO tb_Log (Data, Utente, Sorgente, Descrizione, Livello) "
                 "SELECT datetime('2026-01-01 00:00:00', '+' || (g * 30) || ' seconds'), "
                 "CASE WHEN g % 5000 = 0 THEN 'NERI' ELSE CASE g % 4 WHEN 0 THEN 'ADMIN' WHEN 1 THEN 'ROSSI' "
                 "WHEN 2 THEN 'BIANCHI' ELSE 'VERDI' END END, "
                 "'TKVTBench', 'CEDOLINO n: ' || g, "
                 "CASE WHEN g % 1000 = 0 THEN 99 WHEN g % 10 < 3 THEN 2 ELSE 1 END FROM n"),
             1);
}

struct CasoLog
{
    const char* nome;
    QDate da;
    QDate a;
    TKVTTipologiaLog tipologia;
    const char* utente;
};

const CasoLog kCasiLog[] = {
    {"anno_qualsiasi", QDate(2026, 1, 1), QDate(2026, 12, 31), TKVTTipologiaLog::Qualsiasi, ""},
    {"ultimo_giorno", QDate(2026, 12, 12), QDate(2026, 12, 12), TKVTTipologiaLog::Qualsiasi, ""},
    {"un_giorno_di_gennaio", QDate(2026, 1, 15), QDate(2026, 1, 15), TKVTTipologiaLog::Qualsiasi, ""},
    {"anno_solo_errori", QDate(2026, 1, 1), QDate(2026, 12, 31), TKVTTipologiaLog::SoloErrori, ""},
    {"anno_utente_frequente", QDate(2026, 1, 1), QDate(2026, 12, 31), TKVTTipologiaLog::AzioniUtenti, "ros"},
    {"anno_utente_raro", QDate(2026, 1, 1), QDate(2026, 12, 31), TKVTTipologiaLog::Qualsiasi, "neri"},
};

std::map<KVTBackend, std::unique_ptr<KVTAmbienteTest>> g_ambientiLog;

/// The search of the log viewer with its first page shown in the grid.
void PrimaPaginaLog(benchmark::State& stato, KVTBackend backend, int caso)
{
    auto& ambienti = g_ambientiLog;
    if (!ambienti.count(backend))
    {
        KVTChiudiConnessioni();
        ambienti[backend] = std::make_unique<KVTAmbienteTest>(backend);
        RiempiLog(backend);
    }
    else
        ImpostaPercorsoEseguibile(ambienti[backend]->Cartella() + QStringLiteral("gruv"));
    const CasoLog& c = kCasiLog[caso];
    Tform_KVTLog finestra;
    finestra.show();
    finestra.dtp_dataDa->setDate(c.da);
    finestra.dtp_dataA->setDate(c.a);
    finestra.rb_errori->setChecked(c.tipologia == TKVTTipologiaLog::SoloErrori);
    finestra.rb_normali->setChecked(c.tipologia == TKVTTipologiaLog::AzioniUtenti);
    finestra.rb_livello_tutti->setChecked(c.tipologia == TKVTTipologiaLog::Qualsiasi);
    finestra.edit_nome_utente->setText(QString::fromLatin1(c.utente));
    for (auto _ : stato)
    {
        finestra.Cerca();
        stato.counters["righe"] = finestra.sg_log->rowCount();
        stato.PauseTiming();
        QElapsedTimer orologio;
        orologio.start();
        finestra.CaricaAltre(); // the next page, as when the list is scrolled to its end
        stato.counters["pagina2_ms"] = orologio.nsecsElapsed() / 1e6;
        stato.ResumeTiming();
    }
}

/// The start's check of the database alone (KVTDiagnosiDatabase: the whole SQLite file read,
/// every index compared with its table): the database of an office's first day (about 1 MB) and
/// the one of the log of 1,000,000 rows (about 180 MB).
void ControlloDatabase(benchmark::State& stato, bool grande)
{
    std::unique_ptr<KVTAmbienteTest> proprio;
    if (grande)
    {
        if (!g_ambientiLog.count(KVTBackend::SQLite))
        {
            KVTChiudiConnessioni();
            g_ambientiLog[KVTBackend::SQLite] = std::make_unique<KVTAmbienteTest>(KVTBackend::SQLite);
            RiempiLog(KVTBackend::SQLite);
        }
        g_ambientiLog[KVTBackend::SQLite]->Attiva();
    }
    else
        proprio = Installazione(KVTBackend::SQLite);
    KVTChiudiConnessioni();
    const KVTAmbienteTest& a = grande ? *g_ambientiLog[KVTBackend::SQLite] : *proprio;
    stato.counters["mb"] = QFileInfo(a.Cartella() + a.NomeDatabase() + QStringLiteral(".sqlite")).size() / 1e6;
    for (auto _ : stato)
    {
        const QString causa = KVTDiagnosiDatabase(TKVTDatabase::StringaConnessione());
        if (!causa.isEmpty())
            stato.SkipWithError(causa.toUtf8().constData());
    }
}

void RegistraCasiLog()
{
    for (int i = 0; i < static_cast<int>(std::size(kCasiLog)); ++i)
        for (const auto& [nome, backend] :
             {std::pair{"SQLite", KVTBackend::SQLite}, std::pair{"PostgreSQL", KVTBackend::PostgreSQL}})
            benchmark::RegisterBenchmark((std::string("PrimaPaginaLog/") + nome + "/" + kCasiLog[i].nome).c_str(),
                                         [backend = backend, i](benchmark::State& s) { PrimaPaginaLog(s, backend, i); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
}
} // namespace

BENCHMARK_CAPTURE(ControlloDatabase, SQLite_1MB, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(ControlloDatabase, SQLite_log_1000000_righe, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(AvvioFinoAlLogin, SQLite, KVTBackend::SQLite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(AvvioFinoAlLogin, PostgreSQL, KVTBackend::PostgreSQL)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(LoginFinoAllaFinestra, SQLite, KVTBackend::SQLite)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(LoginFinoAllaFinestra, PostgreSQL, KVTBackend::PostgreSQL)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

/// Milliseconds from the start of this process (as the system counts it, in ticks of 10 ms) to now:
/// loading the program and its libraries.
double DallAvvioDelProcesso()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> campi = stat.readAll().split(')').last().trimmed().split(' ');
    const double avvio = campi.value(19).toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
    const double adesso = uptime.readAll().split(' ').first().toDouble();
    return (adesso - avvio) * 1000;
}

int main(int argc, char** argv)
{
    const double caricamento = DallAvvioDelProcesso();
    g_orologioProcesso.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KVTImpostaMotoreWeb(); // as the program starts the web engine
    QApplication app(argc, argv);
    std::printf("Program loaded in %.0f ms (10 ms ticks); application object ready %.1f ms after main\n",
                caricamento, g_orologioProcesso.nsecsElapsed() / 1e6);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    RegistraCasiLog();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_ambientiLog.clear();
    KVTChiudiConnessioni();
    return 0;
}
