#include "u_KVTBackup.h"

#include "u_KVTConnessioni.h"
#include "u_KVTDatabase.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTPermessi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <algorithm>

namespace
{
const QString kSezione = QStringLiteral("DATABASE");
const QString kSorgenteDatabase = QStringLiteral("TKVTDatabase");
/// A backup is written under its name followed by this until it is complete: a copy cut short (a
/// closed program, a full disk) never carries a backup's name.
const QString kSuffissoParziale = QStringLiteral(".parziale");
/// The file SQLite keeps beside a copy while it writes it; left behind when the copy is cut short.
const QString kSuffissoJournal = QStringLiteral("-journal");
/// How long a backup waits for another one writing into the same folder to end (milliseconds).
constexpr int kAttesaBackup = 30000;

/// The database name in a form that is safe as part of a file name: letters, digits, "_",
/// "-" and "." are kept, anything else (a path separator above all) becomes "_".
QString NomeFileSicuro(const QString& nome)
{
    QString r;
    for (const QChar c : nome)
        r += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' || c == u'-' || c == u'.' ? c : u'_';
    if (r.isEmpty() || r.startsWith(u'.'))
        r.prepend(u'_');
    return r;
}

/// The next backup file: "YYYY_MM_DD-HH_NN_SS-<database>.bak" in the folder "Backup" of the
/// program folder, which is created (owner only) when missing. Empty when the folder cannot
/// be made.
QString NuovoFileBackup()
{
    const QString cartella = CartellaRiservata(QStringLiteral("Backup"));
    if (cartella.isEmpty())
        return QString();
    QString nomeDB = LeggiIni(FileIni(), kSezione, QStringLiteral("DDBName"));
    if (nomeDB.trimmed().isEmpty())
        nomeDB = QStringLiteral("KVT_GRUV");
    const QString base = cartella + QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd-HH_mm_ss")) +
                         u'-' + NomeFileSicuro(nomeDB);
    QString file = base + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(file) || QFileInfo::exists(file + kSuffissoParziale); ++n)
        file = base + u'-' + QString::number(n) + QStringLiteral(".bak");
    return file;
}

/// A libpq connection value, quoted so that blanks and quotes stay inside it.
QString ValoreConninfo(const QString& valore)
{
    QString v = valore;
    v.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    v.replace(QStringLiteral("'"), QStringLiteral("\\'"));
    return u'\'' + v + u'\'';
}

/// pg_dump on the search path, else the newest one of the PostgreSQL installation.
QString ProgrammaPgDump()
{
    QString programma = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (!programma.isEmpty())
        return programma;
    QDir radice(QStringLiteral("/usr/lib/postgresql"));
    QStringList versioni = radice.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versioni.begin(), versioni.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versioni)
    {
        const QString candidato = radice.filePath(v + QStringLiteral("/bin/pg_dump"));
        if (QFileInfo(candidato).isExecutable())
            return candidato;
    }
    return QString();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Who may back the database up

bool TKVTDatabase::Backup()
{
    // An administrator's work; the backup before an update at the start is BackupAggiornamento.
    if (!KVTModificaConsentita(TKVTAmbito::Backup, kSorgenteDatabase, QStringLiteral("BACKUP DATABASE")))
    {
        m_fileBackup.clear();
        m_erroreBackup = QStringLiteral("operazione non consentita all'utente");
        return false;
    }
    TKVTBackup backup;
    const bool riuscito = backup.Esegui(*this);
    m_fileBackup = backup.File();
    m_erroreBackup = backup.Errore();
    return riuscito;
}

bool TKVTDatabase::BackupAggiornamento()
{
    // The start's own work (TKVTOperazioneDiSistema) or an administrator's, as Backup.
    return Backup();
}

// ---------------------------------------------------------------------------------------------
// The backup

bool TKVTBackup::Esegui(TKVTDatabase& db)
{
    m_file.clear();
    m_errore.clear();
    bool riuscito = false;
    if (!db.Connesso())
        m_errore = QStringLiteral("database non connesso");
    else
    {
        // One backup at a time in the folder: the one that holds its lock removes what a backup cut
        // short left there (".parziale" files and their "-journal"), which no other backup can be
        // writing meanwhile. A lock left by a program that was killed is taken over at once.
        const QString cartella = CartellaRiservata(QStringLiteral("Backup"));
        QLockFile blocco(cartella + QStringLiteral(".backup.lock"));
        blocco.setStaleLockTime(0);
        QString file;
        if (cartella.isEmpty() || !QFileInfo(cartella).isDir())
            m_errore = QStringLiteral("la cartella Backup del programma non può essere creata: ") +
                       CartellaApplicazione() + QStringLiteral("Backup");
        else if (!blocco.tryLock(kAttesaBackup))
            m_errore = QStringLiteral("un altro backup è in corso nella cartella ") + cartella +
                       QStringLiteral(": riprovare al suo termine");
        else
        {
            for (const QString& resto :
                 QDir(cartella).entryList({u'*' + kSuffissoParziale, u'*' + kSuffissoParziale + kSuffissoJournal},
                                          QDir::Files | QDir::Hidden))
                QFile::remove(cartella + resto);
            file = NuovoFileBackup();
        }
        if (!file.isEmpty())
        {
            const QString parziale = file + kSuffissoParziale;
            try
            {
                riuscito = db.Dialetto().Tipo() == TKVTTipoDatabase::SQLite ? CopiaSQLite(parziale)
                                                                            : CopiaPostgreSQL(parziale);
            }
            catch (...)
            {
                riuscito = false;
            }
            if (riuscito && QFileInfo(parziale).size() > 0)
            {
                QFile::setPermissions(parziale, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                riuscito = QFile::rename(parziale, file);
                if (riuscito)
                    m_file = file;
                else
                    m_errore = QStringLiteral("il file di backup non può essere rinominato: ") + file;
            }
            else
                riuscito = false;
            if (!riuscito)
            {
                // A partial file is no backup: it would only mislead whoever restores it.
                QFile::remove(parziale);
                QFile::remove(parziale + kSuffissoJournal);
                if (m_errore.isEmpty())
                    m_errore = QStringLiteral("il file di backup non è stato scritto: ") + file;
            }
        }
    }
    if (db.ColonnaEsiste(QStringLiteral("tb_Log"), QStringLiteral("Livello")))
    {
        if (riuscito)
            KVTScriviLog(kSorgenteDatabase, QStringLiteral("BACKUP DATABASE: Backup eseguito correttamente"), 1);
        else
            KVTScriviLog(kSorgenteDatabase,
                         QStringLiteral("ERRORE - BACKUP DATABASE: Errore nell'operazione di backup"), 99);
    }
    return riuscito;
}

bool TKVTBackup::CopiaSQLite(const QString& file)
{
    // A connection of its own: VACUUM cannot run inside the unit of work this object may
    // belong to, and it copies the last committed state, which is what a backup must hold.
    QString errore;
    const QString nome = KVTPrendiConnessione(TKVTDatabase::StringaConnessione(), &errore);
    if (nome.isEmpty())
    {
        m_errore = QStringLiteral("il database non può essere aperto: ") + errore;
        return false;
    }
    bool ok = false;
    {
        QSqlQuery q(QSqlDatabase::database(nome, false));
        ok = q.prepare(QStringLiteral("VACUUM INTO ?"));
        if (ok)
        {
            q.addBindValue(file);
            ok = q.exec();
        }
        if (!ok)
            m_errore = QStringLiteral("la copia del database non è riuscita: ") + q.lastError().text().trimmed();
    }
    KVTRestituisciConnessione(nome);
    return ok;
}

bool TKVTBackup::CopiaPostgreSQL(const QString& file)
{
    const QString programma = ProgrammaPgDump();
    if (programma.isEmpty())
    {
        m_errore = QStringLiteral("il programma pg_dump di PostgreSQL non è installato su questo computer");
        return false;
    }
    const TKVTCoppieConnessione coppie = KVTAnalizzaStringaConnessione(TKVTDatabase::StringaConnessione());
    // The connection goes to pg_dump as one libpq connection text with every value quoted;
    // the password never appears among the arguments.
    QStringList conninfo;
    const QList<QPair<QString, QString>> chiavi = {{QStringLiteral("host"), QStringLiteral("host")},
                                                   {QStringLiteral("port"), QStringLiteral("port")},
                                                   {QStringLiteral("user"), QStringLiteral("user")},
                                                   {QStringLiteral("database"), QStringLiteral("dbname")}};
    for (const auto& [nostra, libpq] : chiavi)
    {
        const QString valore = KVTValoreConnessione(coppie, nostra);
        if (!valore.isEmpty())
            conninfo.append(libpq + u'=' + ValoreConninfo(valore));
    }
    bool timeout = false;
    const QStringList opzioni = KVTValoreConnessione(coppie, QStringLiteral("options")).split(u';', Qt::SkipEmptyParts);
    for (const QString& opzione : opzioni)
    {
        const qsizetype uguale = opzione.indexOf(u'=');
        if (uguale <= 0)
            continue;
        const QString chiave = opzione.left(uguale).trimmed();
        static const QRegularExpression reChiave(QStringLiteral("^[a-z_]+$"));
        if (!reChiave.match(chiave).hasMatch())
            continue;
        timeout = timeout || chiave == QLatin1String("connect_timeout");
        conninfo.append(chiave + u'=' + ValoreConninfo(opzione.mid(uguale + 1).trimmed()));
    }
    if (!timeout)
        conninfo.append(QStringLiteral("connect_timeout=10"));

    QProcess pgDump;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    const QString password = KVTValoreConnessione(coppie, QStringLiteral("password"));
    if (password.isEmpty())
        ambiente.remove(QStringLiteral("PGPASSWORD"));
    else
        ambiente.insert(QStringLiteral("PGPASSWORD"), password);
    pgDump.setProcessEnvironment(ambiente);
    pgDump.setProcessChannelMode(QProcess::SeparateChannels);
    pgDump.setStandardInputFile(QProcess::nullDevice());
    pgDump.start(programma, {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                             QStringLiteral("--file=") + file, QStringLiteral("--dbname=") + conninfo.join(u' ')});
    if (!pgDump.waitForStarted(30000))
    {
        m_errore = QStringLiteral("il programma pg_dump non si è avviato: ") + programma;
        return false;
    }
    // The window stays alive while the server writes the dump.
    while (!pgDump.waitForFinished(100))
    {
        if (pgDump.state() == QProcess::NotRunning)
            break;
        KVTInterazione().ElaboraMessaggi();
    }
    if (pgDump.exitStatus() == QProcess::NormalExit && pgDump.exitCode() == 0)
        return true;
    // What pg_dump said (it never repeats the password, which it had in its environment only).
    QString detto = QString::fromLocal8Bit(pgDump.readAllStandardError()).trimmed();
    detto.replace(u'\n', u' ');
    m_errore = QStringLiteral("pg_dump non è riuscito") +
               (detto.isEmpty() ? QString() : QStringLiteral(": ") + detto.left(500));
    return false;
}
