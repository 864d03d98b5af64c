#include "kvt_test_support.h"

#include "U_kvtupdater.h"
#include "u_KVTAvvisiModifiche.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTPermessi.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLocale>
#include <QLockFile>
#include <QMessageBox>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWebEngineView>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <iostream>
#include <vector>

namespace
{
const QString kAdmin = QStringLiteral("kvt_test_admin");

QString CartellaScript()
{
    return QStringLiteral(KVT_RUNTIME_DIR "/Updates/Database");
}

/// A digest of every schema script: a template database is rebuilt whenever a script changes.
QString ImprontaSchema()
{
    static const QString impronta = [] {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QStringList file;
        QDirIterator it(CartellaScript(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            file.append(it.next());
        file.sort();
        for (const QString& f : file)
        {
            QFile dati(f);
            dati.open(QIODevice::ReadOnly);
            hash.addData(f.toUtf8());
            hash.addData(dati.readAll());
        }
        return QString::fromLatin1(hash.result().toHex().left(12));
    }();
    return impronta;
}

QString ModelloPostgreSQL()
{
    const TKVTCoppieConnessione server = KVTServerPostgreSQL();
    TKVTCoppieConnessione coppie = {{QStringLiteral("driver"), QStringLiteral("QPSQL")}};
    for (const auto& c : server)
        coppie.append(c);
    coppie.append({QStringLiteral("database"), QStringLiteral("#DBNAME#")});
    return KVTComponiStringaConnessione(coppie);
}

QSqlDatabase ConnessioneAmministrazione()
{
    if (QSqlDatabase::contains(kAdmin))
        return QSqlDatabase::database(kAdmin);
    const TKVTCoppieConnessione server = KVTServerPostgreSQL();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kAdmin);
    db.setHostName(KVTValoreConnessione(server, QStringLiteral("host")));
    const QString porta = KVTValoreConnessione(server, QStringLiteral("port"));
    if (!porta.isEmpty())
        db.setPort(porta.toInt());
    db.setUserName(KVTValoreConnessione(server, QStringLiteral("user")));
    db.setPassword(KVTValoreConnessione(server, QStringLiteral("password")));
    db.setDatabaseName(QStringLiteral("postgres"));
    if (!db.open())
        throw std::runtime_error("PostgreSQL di test non raggiungibile: " + db.lastError().text().toStdString());
    QSqlQuery(db).exec(QStringLiteral("SET client_min_messages TO WARNING"));
    return db;
}

void EseguiAmministrazione(const QString& sql)
{
    QSqlQuery q(ConnessioneAmministrazione());
    // A database being cloned by another test process is briefly busy: retry.
    for (int tentativo = 0; tentativo < 300; ++tentativo)
    {
        if (q.exec(sql))
            return;
        if (!q.lastError().text().contains(QLatin1String("is being accessed by other users")))
            break;
        QThread::msleep(100);
    }
    throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
}

/// Applies every schema script to the database the current settings file points at.
void ApplicaSchema()
{
    // As at the program's first start: nobody logged in, the program's own work.
    const SKVTUtente utente = UtenteCorrente;
    UtenteCorrente = InizializzaUtente();
    const TKVTOperazioneDiSistema sistema;
    const auto ripristina = qScopeGuard([&utente] { UtenteCorrente = utente; });
    TKVTUpdater updater(CartellaScript());
    const QStringList versioni = updater.AggiornamentiDisponibili(updater.LeggiVersioneDB());
    for (const QString& v : versioni)
    {
        if (!updater.EseguiVersione(v).isEmpty())
            throw std::runtime_error(("Schema non applicato, versione " + v + ": " + updater.UltimoErrore())
                                         .toStdString());
        updater.ScriviVersioneDB(v);
    }
    // As the program's upgrade does.
    TKVTDatabase().AggiornaStatistiche();
}

/// Builds a template once for every test process with the same scripts, then hands out copies.
QString ModelloSQLite()
{
    const QString cartella = QStringLiteral(KVT_TEMPLATE_DIR);
    QDir().mkpath(cartella);
    const QString file = cartella + QStringLiteral("/schema_") + ImprontaSchema() + QStringLiteral(".sqlite");
    QLockFile blocco(file + QStringLiteral(".lock"));
    blocco.setStaleLockTime(0);
    blocco.lock();
    if (!QFile::exists(file))
    {
        QTemporaryDir tmp;
        ImpostaPercorsoEseguibile(tmp.path() + QStringLiteral("/gruv"));
        KVTScriviIniTest(tmp.path() + QStringLiteral("/gruv.ini"),
                         QStringLiteral("driver=QSQLITE;database=#DBNAME#.sqlite"), QStringLiteral("schema"));
        ApplicaSchema();
        KVTChiudiConnessioni();
        ImpostaPercorsoEseguibile(QString());
        // One self-contained file: fold the write-ahead log into it before copying.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kvt_modello"));
            db.setDatabaseName(tmp.path() + QStringLiteral("/schema.sqlite"));
            db.open();
            QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("kvt_modello"));
        QFile::copy(tmp.path() + QStringLiteral("/schema.sqlite"), file + QStringLiteral(".tmp"));
        QFile::rename(file + QStringLiteral(".tmp"), file);
    }
    return file;
}

QString ModelloPostgreSQLCreato()
{
    const QString nome = QStringLiteral("kvt_tpl_") + ImprontaSchema();
    QSqlQuery q(ConnessioneAmministrazione());
    q.exec(QStringLiteral("SELECT pg_advisory_lock(74231)"));
    q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    q.addBindValue(nome);
    q.exec();
    if (!q.next())
    {
        const QString provvisorio = nome + QStringLiteral("_new");
        EseguiAmministrazione(QStringLiteral("DROP DATABASE IF EXISTS ") + provvisorio + QStringLiteral(" WITH (FORCE)"));
        EseguiAmministrazione(QStringLiteral("CREATE DATABASE ") + provvisorio + QStringLiteral(" TEMPLATE template0"));
        QTemporaryDir tmp;
        ImpostaPercorsoEseguibile(tmp.path() + QStringLiteral("/gruv"));
        KVTScriviIniTest(tmp.path() + QStringLiteral("/gruv.ini"), ModelloPostgreSQL(), provvisorio);
        try
        {
            ApplicaSchema();
        }
        catch (...)
        {
            KVTChiudiConnessioni();
            ImpostaPercorsoEseguibile(QString());
            QSqlQuery(ConnessioneAmministrazione()).exec(QStringLiteral("SELECT pg_advisory_unlock(74231)"));
            throw;
        }
        KVTChiudiConnessioni();
        ImpostaPercorsoEseguibile(QString());
        EseguiAmministrazione(QStringLiteral("ALTER DATABASE ") + provvisorio + QStringLiteral(" RENAME TO ") + nome);
    }
    q.exec(QStringLiteral("SELECT pg_advisory_unlock(74231)"));
    return nome;
}

int g_contatore = 0;
} // namespace

std::string KVTNomeBackend(const ::testing::TestParamInfo<KVTBackend>& info)
{
    return info.param == KVTBackend::SQLite ? "SQLite" : "PostgreSQL";
}

TKVTCoppieConnessione KVTServerPostgreSQL()
{
    const QString testo = qEnvironmentVariable("KVT_TEST_PG");
    if (testo.isEmpty())
        throw std::runtime_error("KVT_TEST_PG non impostata: il comando dei test avvia il server PostgreSQL");
    return KVTAnalizzaStringaConnessione(testo);
}

QPair<QString, QString> KVTUtentePostgreSQLConPassword(const QString& nomeDatabase)
{
    const QString nome = QStringLiteral("kvt_password");
    const QString password = QStringLiteral("Corretta2026");
    // Test processes running at once may create it together: the one that comes second finds it.
    EseguiAmministrazione(QStringLiteral("DO $$ BEGIN CREATE ROLE ") + nome + QStringLiteral(" LOGIN PASSWORD '") + password +
                          QStringLiteral("'; EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$"));
    EseguiAmministrazione(QStringLiteral("ALTER DATABASE ") + nomeDatabase + QStringLiteral(" OWNER TO ") + nome);
    return {nome, password};
}

void KVTScriviIniTest(const QString& fileIni, const QString& modello, const QString& nomeDB,
                      const QString& server, const QString& utente, const QString& password)
{
    QFile f(fileIni);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Written through the program's own INI class so values are stored exactly as given.
    f.write("[DATABASE]\n");
    f.close();
    TKVTIniFile ini(fileIni);
    ini.Scrivi(QStringLiteral("DATABASE"), QStringLiteral("IPSql"), server);
    ini.Scrivi(QStringLiteral("DATABASE"), QStringLiteral("User"), utente);
    ini.Scrivi(QStringLiteral("DATABASE"), QStringLiteral("Password"), password);
    ini.Scrivi(QStringLiteral("DATABASE"), QStringLiteral("InstanceName"), QString());
    ini.Scrivi(QStringLiteral("DATABASE"), QStringLiteral("DDBName"), nomeDB);
    ini.Scrivi(QStringLiteral("DATABASE"), QStringLiteral("ModoAut"), QStringLiteral("SQLSERVER"));
    ini.Scrivi(QStringLiteral("DATABASE"), QStringLiteral("SQLVersion"), QStringLiteral("2003-UP"));
    ini.Scrivi(QStringLiteral("DATABASE"), QStringLiteral("ConnectionString_AutSqlServer"), modello);
    ini.Scrivi(QStringLiteral("DATABASE"), QStringLiteral("ConnectionString_AutWindows"), modello);
    ini.Scrivi(QStringLiteral("AGGIORNAMENTI"), QStringLiteral("ErrAggDatabase"), QStringLiteral("0"));
}

KVTAmbienteTest::KVTAmbienteTest(KVTBackend backend, bool conSchema)
    : m_backend(backend)
{
    if (!conSchema)
        Prepara(QString());
    else
        Prepara(backend == KVTBackend::SQLite ? ModelloSQLite() : ModelloPostgreSQLCreato());
}

KVTAmbienteTest::KVTAmbienteTest(KVTBackend backend, SenzaDatabase)
    : m_backend(backend)
{
}

std::unique_ptr<KVTAmbienteTest> KVTAmbienteTest::Copia() const
{
    // The file is copied, or the database is the template of the copy: no connection may be open.
    KVTChiudiConnessioni();
    std::unique_ptr<KVTAmbienteTest> copia(new KVTAmbienteTest(m_backend, SenzaDatabase{}));
    copia->Prepara(m_backend == KVTBackend::SQLite ? Cartella() + m_nomeDatabase + QStringLiteral(".sqlite")
                                                   : m_nomeDatabase);
    return copia;
}

void KVTAmbienteTest::Attiva() const
{
    KVTChiudiConnessioni();
    ImpostaPercorsoEseguibile(Cartella() + QStringLiteral("gruv"));
}

void KVTAmbienteTest::Prepara(const QString& origine)
{
    if (!m_cartella.isValid())
        throw std::runtime_error("cartella temporanea non creata");
    KVTChiudiConnessioni();
    if (m_backend == KVTBackend::SQLite)
    {
        m_nomeDatabase = QStringLiteral("KVT_GRUV");
        if (!origine.isEmpty() && !QFile::copy(origine, Cartella() + m_nomeDatabase + QStringLiteral(".sqlite")))
            throw std::runtime_error("database SQLite non copiato");
        KVTScriviIniTest(FileIni(), QStringLiteral("driver=QSQLITE;database=#DBNAME#.sqlite"), m_nomeDatabase);
    }
    else
    {
        m_nomeDatabase = QStringLiteral("kvt_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_contatore);
        const QString modello = origine.isEmpty() ? QStringLiteral("template0") : origine;
        EseguiAmministrazione(QStringLiteral("DROP DATABASE IF EXISTS ") + m_nomeDatabase + QStringLiteral(" WITH (FORCE)"));
        EseguiAmministrazione(QStringLiteral("CREATE DATABASE ") + m_nomeDatabase + QStringLiteral(" TEMPLATE ") + modello);
        KVTScriviIniTest(FileIni(), ModelloPostgreSQL(), m_nomeDatabase);
    }
    QFile::setPermissions(FileIni(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ImpostaPercorsoEseguibile(Cartella() + QStringLiteral("gruv"));
}

KVTAmbienteTest::~KVTAmbienteTest()
{
    KVTChiudiConnessioni();
    ImpostaPercorsoEseguibile(QString());
    if (m_backend == KVTBackend::PostgreSQL)
    {
        try
        {
            EseguiAmministrazione(QStringLiteral("DROP DATABASE IF EXISTS ") + m_nomeDatabase + QStringLiteral(" WITH (FORCE)"));
        }
        catch (...)
        {
        }
    }
}

QString KVTAmbienteTest::Cartella() const
{
    return m_cartella.path() + u'/';
}

QString KVTAmbienteTest::FileIni() const
{
    return Cartella() + QStringLiteral("gruv.ini");
}

QString KVTAmbienteTest::StringaConnessione() const
{
    return TKVTDatabase::StringaConnessione();
}

void KVTTestDatabase::SetUp()
{
    try
    {
        ambiente = std::make_unique<KVTAmbienteTest>(GetParam(), ConSchema());
    }
    catch (const std::exception& e)
    {
        GTEST_FAIL() << e.what();
    }
    KVTImpostaInterazione(&interazione);
    UtenteCorrente = InizializzaUtente();
    TestoSQLVero.clear();
    TestoSQLFalso.clear();
    TagApplicazione = 0;
}

void KVTAccedi(int livello)
{
    UtenteCorrente = InizializzaUtente();
    UtenteCorrente.Utente = QStringLiteral("TEST%1").arg(livello);
    UtenteCorrente.Livello = livello;
    UtenteCorrente.Stato = 0;
}

void KVTTestAmministratore::SetUp()
{
    KVTTestDatabase::SetUp();
    KVTAccedi(0);
}

void KVTTestFinestre::SetUp()
{
    KVTTestAmministratore::SetUp();
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

void KVTTestFinestre::TearDown()
{
    QLocale::setDefault(QLocale::c());
    KVTTestAmministratore::TearDown();
}

void KVTTestDatabase::TearDown()
{
    KVTImpostaInterazione(nullptr);
    ambiente.reset();
}

QStringList KVTRigheLog(const QString& sorgente, int livello)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Descrizione FROM tb_Log WHERE Sorgente = ? AND Livello = ? ORDER BY ID_Log"),
            {sorgente, livello});
    QStringList righe;
    for (; !db.Eof(); db.Next())
        righe.append(db.FieldByName(QStringLiteral("Descrizione")).AsString());
    return righe;
}

KVTLogRifiutato::KVTLogRifiutato()
{
    TKVTDatabase().Query(QStringLiteral("ALTER TABLE tb_Log RENAME TO tb_Log_sospeso"), 1);
}

KVTLogRifiutato::~KVTLogRifiutato()
{
    TKVTDatabase().Query(QStringLiteral("ALTER TABLE tb_Log_sospeso RENAME TO tb_Log"), 1);
}

bool KVTTriggerRifiutaLog(const QString& condizione)
{
    TKVTDatabase db;
    if (db.Dialetto().Tipo() == TKVTTipoDatabase::PostgreSQL)
        return db.EseguiComando(
            QStringLiteral("CREATE FUNCTION kvt_rifiuta_log() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'riga "
                           "rifiutata'; END $$ LANGUAGE plpgsql; CREATE TRIGGER kvt_rifiuto_log BEFORE INSERT ON "
                           "tb_Log FOR EACH ROW ") +
            (condizione.isEmpty() ? QString() : QStringLiteral("WHEN (") + condizione + QStringLiteral(") ")) +
            QStringLiteral("EXECUTE FUNCTION kvt_rifiuta_log()"));
    return db.EseguiComando(
        QStringLiteral("CREATE TRIGGER kvt_rifiuto_log BEFORE INSERT ON tb_Log ") +
        (condizione.isEmpty() ? QString() : QStringLiteral("WHEN ") + condizione + u' ') +
        QStringLiteral("BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END"));
}

bool KVTSoloProprietario(const QString& percorso)
{
    const QFileDevice::Permissions altri = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFileInfo::exists(percorso) && (QFile::permissions(percorso) & altri) == 0;
}

bool KVTProcessoFinito(qint64 pid)
{
    QFile stato(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stato.open(QIODevice::ReadOnly))
        return true;
    const QByteArray riga = stato.readAll();
    const qsizetype parentesi = riga.lastIndexOf(')');
    return parentesi < 0 || riga.mid(parentesi + 2, 1) == "Z";
}

quint32 KVTSeme()
{
    const QByteArray dato = qgetenv("KVT_SEME");
    bool ok = false;
    const quint32 letto = dato.trimmed().toUInt(&ok);
    if (!dato.isEmpty() && !ok)
        ADD_FAILURE() << "KVT_SEME is not a number: \"" << dato.toStdString() << '"';
    const quint32 seme = ok ? letto : QRandomGenerator::system()->generate();
    std::cout << "[ seed     ] " << seme << " (KVT_SEME=" << seme << " repeats these rounds)" << std::endl;
    ::testing::Test::RecordProperty("seme", static_cast<int>(seme & 0x7fffffff));
    return seme;
}

void KVTAltraPostazione(const std::function<void()>& modifica)
{
    TKVTAvvisiModifiche& avvisi = TKVTAvvisiModifiche::Istanza();
    const QSignalBlocker muti(&avvisi);
    modifica();
    // The notices of what it committed are delivered now, to nobody.
    QCoreApplication::sendPostedEvents(&avvisi, QEvent::MetaCall);
}

double KVTCaricoMacchina()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    // "0.52 0.58 0.59 3/1234 56789": the averages of 1, 5 and 15 minutes, then the runnable
    // processes (this one among them) over all.
    const QList<QByteArray> campi = file.readAll().simplified().split(' ');
    if (campi.size() < 4)
        return 1;
    const double media = campi.at(0).toDouble();
    const double ora = campi.at(3).split('/').value(0).toDouble() - 1;
    const int processori = std::max(1, QThread::idealThreadCount());
    return std::clamp(std::max(media, ora) / processori, 1.0, 5.0);
}

KVTLimiteAttesa::KVTLimiteAttesa(int millisecondi) : m_millisecondi(millisecondi)
{
    m_orologio.start();
    m_carico = KVTCaricoMacchina();
}

bool KVTLimiteAttesa::Scaduto()
{
    const qint64 trascorso = m_orologio.elapsed();
    if (trascorso - m_letturaCarico >= 500)
    {
        m_letturaCarico = trascorso;
        m_carico = std::max(m_carico, KVTCaricoMacchina());
    }
    return trascorso >= qint64(double(m_millisecondi) * m_carico);
}

void KVTAttendi(int millisecondi)
{
    const QDeadlineTimer scadenza(millisecondi);
    while (!scadenza.hasExpired())
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

namespace
{
/// A wait of KVTQuandoPronto still open: its timer and whether its action has run.
struct SKVTAttesaAperta
{
    QPointer<QTimer> Timer;
    std::shared_ptr<bool> Fatto;
};

std::vector<SKVTAttesaAperta>& AtteseAperte()
{
    static std::vector<SKVTAttesaAperta> attese;
    return attese;
}
} // namespace

std::shared_ptr<bool> KVTQuandoPronto(const std::function<bool()>& pronto, const std::function<void()>& azione,
                                      int millisecondi)
{
    auto fatto = std::make_shared<bool>(false);
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setObjectName(QStringLiteral("kvt_quando_pronto"));
    timer->setInterval(10);
    auto limite = std::make_shared<KVTLimiteAttesa>(millisecondi);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, pronto, azione, fatto, limite]
                     {
                         if (pronto())
                         {
                             timer->stop();
                             timer->deleteLater();
                             *fatto = true;
                             azione();
                             return;
                         }
                         if (!limite->Scaduto())
                             return;
                         timer->stop();
                         timer->deleteLater();
                         ADD_FAILURE() << "the window the test waits for was not ready within the time allowed";
                         if (auto* modale = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                             modale->reject();
                         else if (QWidget* finestra = QApplication::activeModalWidget())
                             finestra->close();
                     });
    timer->start();
    auto& attese = AtteseAperte();
    attese.erase(std::remove_if(attese.begin(), attese.end(), [](const SKVTAttesaAperta& a) { return !a.Timer; }),
                 attese.end());
    attese.push_back({timer, fatto});
    return fatto;
}

void KVTChiudiAtteseDelTest()
{
    std::vector<SKVTAttesaAperta> attese;
    attese.swap(AtteseAperte());
    for (const SKVTAttesaAperta& a : attese)
    {
        if (!a.Timer || !a.Timer->isActive())
            continue;
        // Its action would run in the next test, on what this one has freed.
        delete a.Timer.data();
        if (!*a.Fatto)
            ADD_FAILURE() << "the window the test waited for was not ready before the test ended";
    }
}

bool KVTAttendiDisegno(QWidget* vista, int millisecondi)
{
    const auto disegnata = [vista]
    {
        if (!vista || !vista->isVisible())
            return false;
        const QImage immagine = vista->grab().toImage();
        if (immagine.isNull())
            return false;
        const QRgb primo = immagine.pixel(0, 0);
        // Every fourth pixel of every fourth row is enough to find a second colour.
        for (int y = 0; y < immagine.height(); y += 4)
            for (int x = 0; x < immagine.width(); x += 4)
                if (immagine.pixel(x, y) != primo)
                    return true;
        return false;
    };
    return KVTAttendiFinche(disegnata, millisecondi);
}

bool KVTFinestraSistemata(QWidget* finestra)
{
    const QWindow* nativa = finestra ? finestra->windowHandle() : nullptr;
    if (!finestra || !finestra->isVisible() || !nativa || !nativa->isExposed())
        return false;
    // On an X server the window manager frames the window.
    if (QGuiApplication::platformName() == QLatin1String("xcb") &&
        !(finestra->windowFlags() & Qt::FramelessWindowHint) && nativa->frameMargins().isNull())
        return false;
    const QList<QWebEngineView*> viste = finestra->findChildren<QWebEngineView*>();
    return std::all_of(viste.cbegin(), viste.cend(),
                       [](const QWebEngineView* vista)
                       { return !vista->isVisible() || (vista->focusProxy() && vista->focusProxy()->isVisible()); });
}

QWidget* KVTFinestraVisibile(const QString& nomeOggetto)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == nomeOggetto)
            return w;
    return nullptr;
}

bool KVTPronto(QWidget* campo)
{
    return campo && campo->isVisible() && campo->window()->isActiveWindow() && campo->hasFocus();
}

void KVTCopiaCartella(const QString& da, const QString& a)
{
    QDirIterator it(da, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString file = it.next();
        const QString destinazione = a + file.mid(da.size());
        QDir().mkpath(QFileInfo(destinazione).absolutePath());
        QFile::copy(file, destinazione);
    }
}

bool KVTAttendiFinche(const std::function<bool()>& condizione, int millisecondi)
{
    KVTLimiteAttesa limite(millisecondi);
    for (;;)
    {
        if (condizione())
            return true;
        if (limite.Scaduto())
            return false;
        KVTAttendi(20);
    }
}

int KVTRigaSelezione(const QString& sql, const QVariantList& parametri, const QString& valore)
{
    TKVTDatabase db;
    db.Apri(sql, parametri);
    int r = 0;
    for (db.First(); !db.Eof(); db.Next(), ++r)
        if (db.Fields(0).AsString() == valore)
            return r;
    ADD_FAILURE() << "no row " << valore.toStdString();
    return -1;
}

QString KVTSalvaSchermata(QWidget* finestra, const QString& nome)
{
    const QString cartella = QStringLiteral(KVT_ARTIFACTS_DIR);
    QDir().mkpath(cartella);
    const QString file = cartella + u'/' + nome + QStringLiteral(".png");
    KVTAttendi(50);
    return finestra->grab().save(file) ? file : QString();
}

namespace
{
KVTAvvisiQt* g_avvisi = nullptr;
QtMessageHandler g_gestorePrecedente = nullptr;

void RaccogliAvviso(QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo)
{
    if (g_avvisi && (tipo == QtWarningMsg || tipo == QtCriticalMsg))
        g_avvisi->Avvisi.append(testo);
    if (g_gestorePrecedente)
        g_gestorePrecedente(tipo, contesto, testo);
}
} // namespace

KVTAvvisiQt::KVTAvvisiQt()
{
    g_avvisi = this;
    g_gestorePrecedente = qInstallMessageHandler(RaccogliAvviso);
}

KVTAvvisiQt::~KVTAvvisiQt()
{
    qInstallMessageHandler(g_gestorePrecedente);
    g_avvisi = nullptr;
}

void KVTScegliVoce(QComboBox* combo, const QString& testo)
{
    const int indice = combo->findText(testo, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    ASSERT_GE(indice, 0) << combo->objectName().toStdString() << ": " << testo.toStdString();
    combo->setCurrentIndex(indice);
    emit combo->activated(indice);
}

void KVTPremiTasto(QWidget* controllo, int tasto, Qt::KeyboardModifiers modificatori)
{
    QPointer<QWidget> destinatario(controllo);
    QKeyEvent premuto(QEvent::KeyPress, tasto, modificatori);
    QApplication::sendEvent(destinatario, &premuto);
    // The key may have closed the control's window.
    if (destinatario)
    {
        QKeyEvent rilasciato(QEvent::KeyRelease, tasto, modificatori);
        QApplication::sendEvent(destinatario, &rilasciato);
    }
}

void KVTDigitaCampo(QWidget* campo, const QString& tasti, KVTIngresso ingresso, bool esci)
{
    QWidget* finestra = campo->window();
    if (!finestra->isActiveWindow())
    {
        finestra->activateWindow();
        QApplication::setActiveWindow(finestra);
        ASSERT_TRUE(KVTAttendiFinche([finestra] { return finestra->isActiveWindow() && KVTFinestraSistemata(finestra); },
                                     5000))
            << campo->objectName().toStdString();
    }
    if (ingresso == KVTIngresso::Clic)
    {
        // The click reaches the widget under the pointer, as the mouse's does: the text part of
        // a date or combo field, not the field's frame.
        const QPoint centro = campo->rect().center();
        QWidget* sotto = campo->childAt(centro);
        QWidget* bersaglio = sotto ? sotto : campo;
        QTest::mouseClick(bersaglio, Qt::LeftButton, Qt::NoModifier, bersaglio->mapFrom(campo, centro));
    }
    else
    {
        // The field before it in the order of Tab.
        QWidget* prima = campo->previousInFocusChain();
        while (prima != campo && !((prima->focusPolicy() & Qt::TabFocus) && prima->isVisible() && prima->isEnabled() &&
                                   !prima->focusProxy()))
            prima = prima->previousInFocusChain();
        prima->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(prima, Qt::Key_Tab);
    }
    QCoreApplication::processEvents();
    ASSERT_TRUE(campo->hasFocus()) << campo->objectName().toStdString() << " has not the focus";
    // A character beyond Latin-1 ("€") has no key of its own: it comes as the text of its key press.
    for (const QChar c : tasti)
        if (c.unicode() > 0xFF)
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
        else
            QTest::keyClicks(campo, QString(c));
    if (esci)
        QTest::keyClick(campo, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

QStringList KVTVociCombo(const QComboBox* combo)
{
    QStringList voci;
    for (int i = 0; i < combo->count(); ++i)
        voci.append(combo->itemText(i));
    return voci;
}

QStringList KVTRigaGriglia(const QTableWidget* griglia, int riga)
{
    QStringList celle;
    for (int c = 0; c < griglia->columnCount(); ++c)
        celle.append(griglia->item(riga, c) ? griglia->item(riga, c)->text() : QString());
    return celle;
}

QMessageBox* KVTMessaggioMostrato()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
            return b;
    return nullptr;
}
