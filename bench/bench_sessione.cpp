// The memory of a real session of the program: build/bin/gruv started as the README starts it (on
// its embedded SQLite database; as root, as the machine's administrator would), with an office
// worker played by a preloaded library (kvt_pilota_sessione: the first login of ADMIN, the payslip
// window on a live-in carer's newest month with its page shown, the print preview of that month
// opened and closed). Once there, it measures each process of the program (the program, the web
// engine's page process, the layout helper) and where the program's own memory goes, mapping by
// mapping (/proc/<pid>/smaps): the heap and the other anonymous memory, the web engine's library
// and data, the graphics driver, the fonts, Qt's libraries, the program itself, the other libraries.
// Every run is a new process on a new copy of the same database.
//
// Run by hand, on an X server as on a desktop (see the README):
//   tests/support/kvt_gestore_finestre.sh build/bench/bench_sessione --benchmark_repetitions=5
// or under the offscreen platform (QT_QPA_PLATFORM=offscreen build/bench/bench_sessione).
// KVT_SESSIONE_PROGRAMMA=<folder> measures the program of another build (its gruv and helpers).
// Each run appends the program's mappings to test-artifacts/sessione_memoria.txt of the build; the
// pictures of the page and of the preview are test-artifacts/sessione_pagina.png and
// sessione_anteprima.png.
#include "U_kvtcedolino.h"
#include "U_kvtupdater.h"
#include "kvt_interazione_scriptata.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_test_support.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTConnessioni.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"
#include "u_KVTPermessi.h"
#include "u_KVTUtenti.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <tuple>

namespace
{
constexpr int kMesi = 3; // January to March 2025, computed and consolidated
constexpr int kAttesaSessione = 240000;

/// The program folder of the session, as the build makes it (the program, its helpers, the
/// settings file as shipped and the folders it reads), and its database as the session starts on
/// it: the schema of a finished first start and a live-in carer with three months issued.
struct Programma
{
    QTemporaryDir cartella;
    QTemporaryDir modello;
    QString numero;

    QString Dir() const { return cartella.path() + u'/'; }
    QString Database() const { return Dir() + QStringLiteral("KVT_GRUV.sqlite"); }
    QString DatabaseModello() const { return modello.path() + QStringLiteral("/KVT_GRUV.sqlite"); }
};

/// The program, or one of its helpers, from the build's program folder, or from the folder in
/// KVT_SESSIONE_PROGRAMMA (another build's, to compare).
void CopiaEseguibile(const QString& nome, const QString& cartella)
{
    const QString origine = qEnvironmentVariable("KVT_SESSIONE_PROGRAMMA", QStringLiteral(KVT_PROGRAM_DIR));
    const QString da = origine + u'/' + nome;
    QFile::copy(da, cartella + nome);
    QFile::setPermissions(cartella + nome, QFile::permissions(da));
}

/// Persons, the contract and its months, stored as an administrator would.
QString RiempiArchivio()
{
    TKVTInterazioneScriptata interazione;
    KVTImpostaInterazione(&interazione);
    UtenteCorrente.Livello = 0;
    kvt_cedolini::SalvaDatoreEDipendente();
    QString numero = kvt_calcolo::Registra(kvt_cedolini::Badante()).NumContratto;
    // Each month issued and computed ("Elabora"), which consolidates it.
    TKVTCedolino cedolino;
    for (int m = 1; m <= kMesi && !numero.isEmpty(); ++m)
    {
        const QDate mese(2025, m, 1);
        const SKVTDatiContratto revisione = kvt_cedolini::Revisione(numero, mese);
        if (!cedolino.CreaCedolino(revisione, CalcolaInfoData(mese)) ||
            !TKVTCedolinoComandi::ElaboraCedolino(revisione, m, 2025))
            numero.clear();
    }
    UtenteCorrente = InizializzaUtente();
    KVTImpostaInterazione(nullptr);
    return numero;
}

std::unique_ptr<Programma> PreparaProgramma()
{
    auto p = std::make_unique<Programma>();
    const QString dir = p->Dir();
    for (const char* nome : {"gruv", "gruv-impaginatore", "gruv-lettore-access"})
        CopiaEseguibile(QString::fromLatin1(nome), dir);
    QFile::copy(QStringLiteral(KVT_RUNTIME_DIR "/gruv.ini"), dir + QStringLiteral("gruv.ini"));
    for (const char* c : {"Allegati", "Data", "Help", "Icone", "Reports", "Temp", "Updates"})
        KVTCopiaCartella(QStringLiteral(KVT_RUNTIME_DIR "/") + QString::fromLatin1(c), dir + QString::fromLatin1(c));
    ImpostaPercorsoEseguibile(dir + QStringLiteral("gruv"));
    {
        // The schema as the start's own upgrade leaves it.
        const TKVTOperazioneDiSistema sistema;
        TKVTUpdater updater;
        for (const QString& v : updater.AggiornamentiDisponibili(updater.LeggiVersioneDB()))
            if (!updater.EseguiVersione(v).isEmpty() || !updater.ScriviVersioneDB(v))
                return nullptr;
    }
    p->numero = RiempiArchivio();
    KVTChiudiConnessioni();
    ImpostaPercorsoEseguibile(QString());
    QFile::copy(dir + QStringLiteral("gruv.ini"), p->modello.path() + QStringLiteral("/gruv.ini"));
    if (p->numero.isEmpty() || !QFile::copy(p->Database(), p->DatabaseModello()))
        return nullptr;
    return p;
}

Programma* ProgrammaPronto()
{
    static std::unique_ptr<Programma> programma = PreparaProgramma();
    return programma.get();
}

/// The folder as a new session finds it: the prepared database, the settings file as shipped,
/// no page, log or document of an earlier session.
void Rinnova(const Programma& p)
{
    QFile::remove(p.Database());
    QFile::copy(p.DatabaseModello(), p.Database());
    QFile::remove(p.Dir() + QStringLiteral("gruv.ini"));
    QFile::copy(p.modello.path() + QStringLiteral("/gruv.ini"), p.Dir() + QStringLiteral("gruv.ini"));
    for (const char* c : {"Temp", "Log", "PDF", "Backup"})
        QDir(p.Dir() + QString::fromLatin1(c)).removeRecursively();
    QDir(p.Dir()).mkpath(QStringLiteral("Temp"));
}

// ---- Memory, from /proc ----

/// The process and every process it started, the children of each of its threads included (the
/// web engine starts its helpers from threads of its own).
QList<qint64> Albero(qint64 radice)
{
    QList<qint64> tutti;
    QList<qint64> da = {radice};
    while (!da.isEmpty())
    {
        const qint64 pid = da.takeFirst();
        tutti.append(pid);
        const QString task = QStringLiteral("/proc/%1/task").arg(pid);
        for (const QString& t : QDir(task).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        {
            QFile figli(task + u'/' + t + QStringLiteral("/children"));
            if (figli.open(QIODevice::ReadOnly))
                for (const QByteArray& f : figli.readAll().simplified().split(' '))
                    if (!f.isEmpty())
                        da.append(f.toLongLong());
        }
    }
    return tutti;
}

/// A value in MB of a "Name: n kB" file of /proc.
double ValoreKb(const QString& file, const QByteArray& chiave)
{
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& riga : f.readAll().split('\n'))
            if (riga.startsWith(chiave))
                return riga.mid(chiave.size()).simplified().split(' ').value(0).toDouble() / 1024;
    return 0;
}

/// What a mapping of the program's process holds, by its file (or kind of anonymous memory).
QString Gruppo(const QString& percorso)
{
    const QString nome = QFileInfo(percorso).fileName();
    if (percorso == QLatin1String("[heap]"))
        return QStringLiteral("heap");
    if (percorso.isEmpty() || percorso.startsWith(u'[') || percorso.startsWith(QLatin1String("/memfd:")) ||
        percorso.startsWith(QLatin1String("/dev/shm")) || percorso.startsWith(QLatin1String("/SYSV")))
        return QStringLiteral("anonima");
    if (nome.startsWith(QLatin1String("libkvt_pilota_sessione")))
        return QStringLiteral("pilota");
    if (nome == QLatin1String("gruv"))
        return QStringLiteral("programma");
    if (nome.startsWith(QLatin1String("libQt6WebEngine")) || percorso.contains(QLatin1String("qtwebengine")) ||
        nome == QLatin1String("icudtl.dat") || nome.endsWith(QLatin1String(".pak")))
        return QStringLiteral("motore_web");
    static const QRegularExpression mesa(QStringLiteral("(^lib(GL|GLX|EGL|OpenGL|GLdispatch|glapi|gbm|drm|LLVM|z3|elf|"
                                                        "sensors|xcb-glx|xcb-dri|xshmfence)|_dri\\.so|gallium)"));
    if (mesa.match(nome).hasMatch() || percorso.contains(QLatin1String("/dri/")))
        return QStringLiteral("mesa");
    if (percorso.contains(QLatin1String("/fonts/")) || percorso.contains(QLatin1String("fontconfig")) ||
        nome.endsWith(QLatin1String(".ttf")) || nome.endsWith(QLatin1String(".otf")))
        return QStringLiteral("font");
    if (nome.startsWith(QLatin1String("libQt6")) || percorso.contains(QLatin1String("/qt6/plugins/")))
        return QStringLiteral("qt");
    if (nome.contains(QLatin1String(".so")))
        return QStringLiteral("altre_librerie");
    return QStringLiteral("altri_file");
}

struct SMappa
{
    double rss = 0;
    double pss = 0;
};

/// The process's resident memory, mapping by mapping, in MB (/proc/<pid>/smaps).
QMap<QString, SMappa> Mappe(qint64 pid)
{
    QMap<QString, SMappa> mappe;
    QFile f(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return mappe;
    static const QRegularExpression intestazione(QStringLiteral("^[0-9a-f]+-[0-9a-f]+ "));
    QString percorso;
    for (const QByteArray& riga : f.readAll().split('\n'))
    {
        const QString testo = QString::fromUtf8(riga);
        if (intestazione.match(testo).hasMatch())
        {
            // address, permissions, offset, device, inode, path (which may hold spaces)
            percorso = testo.section(u' ', 5).trimmed();
            continue;
        }
        if (riga.startsWith("Rss:"))
            mappe[percorso].rss += riga.mid(4).simplified().split(' ').value(0).toDouble() / 1024;
        else if (riga.startsWith("Pss:"))
            mappe[percorso].pss += riga.mid(4).simplified().split(' ').value(0).toDouble() / 1024;
    }
    return mappe;
}

/// The groups of a process's mappings, and its largest mappings (at most `quante`) written to `out`.
QMap<QString, double> ScriviMappe(QTextStream& out, const QString& titolo, qint64 pid, int quante)
{
    const QMap<QString, SMappa> mappe = Mappe(pid);
    QMap<QString, double> gruppi;
    QList<std::pair<double, QString>> ordinate;
    for (auto m = mappe.cbegin(); m != mappe.cend(); ++m)
    {
        gruppi[Gruppo(m.key())] += m->rss;
        ordinate.append({m->rss, m.key()});
    }
    std::sort(ordinate.begin(), ordinate.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    out << "  " << titolo << ":\n";
    for (auto g = gruppi.cbegin(); g != gruppi.cend(); ++g)
        out << "    gruppo " << g.key() << ' ' << QString::number(g.value(), 'f', 1) << " MB\n";
    for (qsizetype i = 0; i < ordinate.size() && i < quante; ++i)
        out << "    " << QString::number(ordinate[i].first, 'f', 1) << " MB  "
            << (ordinate[i].second.isEmpty() ? QStringLiteral("(anonima)") : ordinate[i].second) << '\n';
    return gruppi;
}

/// Counters of one session: each process, the whole, and the program's own memory by group. The
/// mappings of each process go to the artifacts' file, largest first.
void Misura(benchmark::State& stato, qint64 pid, int giro)
{
    double totale = 0, pss = 0, programma = 0, pagine = 0, impaginatore = 0, altri = 0;
    int processi = 0;
    QList<std::pair<QString, qint64>> aiutanti;
    for (const qint64 p : Albero(pid))
    {
        const QString cartella = QStringLiteral("/proc/%1").arg(p);
        const double rss = ValoreKb(cartella + QStringLiteral("/status"), "VmRSS:");
        const QString nome = QFileInfo(QFile::symLinkTarget(cartella + QStringLiteral("/exe"))).fileName();
        totale += rss;
        pss += ValoreKb(cartella + QStringLiteral("/smaps_rollup"), "Pss:");
        ++processi;
        if (p == pid)
            programma += rss;
        else if (nome == QLatin1String("QtWebEngineProcess"))
            pagine += rss;
        else if (nome == QLatin1String("gruv-impaginatore"))
            impaginatore += rss;
        else
            altri += rss;
        if (p != pid)
            aiutanti.append({nome, p});
    }
    stato.counters["totale_MB"] = totale;
    stato.counters["totale_pss_MB"] = pss;
    stato.counters["processi"] = processi;
    stato.counters["gruv_MB"] = programma;
    stato.counters["gruv_picco_MB"] = ValoreKb(QStringLiteral("/proc/%1/status").arg(pid), "VmHWM:");
    stato.counters["pagine_MB"] = pagine;
    stato.counters["impaginatore_MB"] = impaginatore;
    if (altri > 0)
        stato.counters["altri_MB"] = altri;

    QDir().mkpath(QStringLiteral(KVT_ARTIFACTS_DIR));
    QFile file(QStringLiteral(KVT_ARTIFACTS_DIR "/sessione_memoria.txt"));
    QString testo;
    QTextStream out(&testo);
    out << "giro " << giro << ": programma " << programma << " MB, pagine " << pagine << " MB, impaginatore "
        << impaginatore << " MB, totale " << totale << " MB (" << processi << " processi)\n";
    const QMap<QString, double> gruppi = ScriviMappe(out, QStringLiteral("gruv"), pid, 30);
    for (auto g = gruppi.cbegin(); g != gruppi.cend(); ++g)
        stato.counters[("gruv_" + g.key() + "_MB").toStdString()] = g.value();
    for (const auto& [nome, p] : aiutanti)
        ScriviMappe(out, nome, p, 12);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(testo.toUtf8());
}

/// The lines of the pilot read so far; true once `attesa` has come, within the bound.
bool AttendiRiga(QProcess& gruv, QStringList& righe, const QString& attesa, int millisecondi)
{
    QElapsedTimer orologio;
    orologio.start();
    while (orologio.elapsed() < millisecondi)
    {
        while (gruv.canReadLine())
        {
            const QString riga = QString::fromUtf8(gruv.readLine()).trimmed();
            if (riga.startsWith(QStringLiteral("PILOTA ")))
                righe.append(riga.mid(7));
            if (riga == QStringLiteral("PILOTA ") + attesa)
                return true;
        }
        if (gruv.state() != QProcess::Running)
            return false;
        gruv.waitForReadyRead(500);
    }
    return false;
}

/// One session of the real program, from its start to the state measured.
void SessioneReale(benchmark::State& stato)
{
    static int giro = 0;
    Programma* p = ProgrammaPronto();
    if (!p)
    {
        stato.SkipWithError("archivio della sessione non preparato");
        return;
    }
    for (auto _ : stato)
    {
        Rinnova(*p);
        QTemporaryDir runtime;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KVT_PILOTA_SESSIONE));
        env.insert(QStringLiteral("KVT_SESSIONE_CONTRATTO"), p->numero);
        env.insert(QStringLiteral("KVT_SESSIONE_SCHERMATE"), QStringLiteral(KVT_ARTIFACTS_DIR));
        if (!env.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        {
            QFile::setPermissions(runtime.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        }
        QDir().mkpath(QStringLiteral(KVT_ARTIFACTS_DIR));
        QProcess gruv;
        gruv.setProcessEnvironment(env);
        gruv.setStandardErrorFile(QStringLiteral(KVT_ARTIFACTS_DIR "/sessione_errori.txt"), QIODevice::Append);
        gruv.start(p->Dir() + QStringLiteral("gruv"), {});
        QStringList righe;
        const bool pronto =
            gruv.waitForStarted(10000) && AttendiRiga(gruv, righe, QStringLiteral("PRONTO"), kAttesaSessione);
        const bool pagina = righe.filter(QRegularExpression(QStringLiteral("^PAGINA .*Marzo 2025"))).size() == 1;
        const QStringList anteprima = righe.filter(QRegularExpression(QStringLiteral("^ANTEPRIMA [1-9]")));
        if (pronto && pagina && anteprima.size() == 1)
        {
            // The session as the office leaves it for a while: the helpers settle.
            KVTAttendi(3000);
            Misura(stato, gruv.processId(), ++giro);
            stato.counters["pagine_anteprima"] = anteprima.first().section(u' ', 1).toDouble();
        }
        else
            stato.SkipWithError(("sessione non conclusa: " + righe.join(QStringLiteral(" | ")).toStdString()).c_str());
        // The program ends as at a shutdown of the system, its windows closed.
        gruv.terminate();
        if (!gruv.waitForFinished(60000))
        {
            gruv.kill();
            gruv.waitForFinished(10000);
        }
    }
}
} // namespace

BENCHMARK(SessioneReale)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
