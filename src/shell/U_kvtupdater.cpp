#include "U_kvtupdater.h"

#include "U_dll_handler.h"
#include "u_KVTConnessioni.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"
#include "u_KVTInvioEmail.h"
#include "u_KVTLog.h"
#include "u_KVTPermessi.h"
#include "u_KVTRegoleAggiornamento.h"
#include "u_KVTScriptSQL.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <optional>

namespace
{
const QString kSorgente = QStringLiteral("TKVTUpdater");
const QString kDBVersion = QStringLiteral("DBVersion");
/// The schema version the database held when the upgrade under way began: its data were written
/// by the release of that version. Empty (or missing) when no upgrade is under way.
const QString kDBVersionDati = QStringLiteral("DBVersionDati");
const QString kSezioneAggiornamenti = QStringLiteral("AGGIORNAMENTI");
const QString kChiaveErrori = QStringLiteral("ErrAggDatabase");
/// The mark of a statement whose rows are lines of the run log.
const QString kRegistro = QStringLiteral("#REGISTRO#");

/// The backend the settings file points at, read without connecting.
TKVTDialetto DialettoImpostato()
{
    return TKVTDialetto::DaDriver(KVTValoreConnessione(
        KVTAnalizzaStringaConnessione(TKVTDatabase::StringaConnessione()), QStringLiteral("driver")));
}

bool LogDisponibile()
{
    TKVTDatabase db;
    return db.ColonnaEsiste(QStringLiteral("tb_Log"), QStringLiteral("Livello"));
}

/// Empties the starting version of the upgrade (the row stays, as the start of a run wrote it),
/// inside the caller's unit of work when one is open.
void AzzeraVersioneDeiDati()
{
    TKVTDatabase db;
    if (db.TabellaEsiste(QStringLiteral("tb_ParametriSistema")))
        db.Query(QStringLiteral("UPDATE tb_ParametriSistema SET Valore = '' WHERE Descrizione = ? AND Valore <> ''"), 1,
                 {kDBVersionDati});
}
} // namespace

TKVTUpdater::TKVTUpdater(QString cartellaAggiornamenti)
    : m_cartella(cartellaAggiornamenti.isEmpty() ? CartellaApplicazione() + QStringLiteral("Updates/Database")
                                                 : std::move(cartellaAggiornamenti))
{
}

QStringList TKVTUpdater::ElencoVersioni() const
{
    QStringList versioni;
    const QDir cartella(m_cartella);
    for (const QString& nome : cartella.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        // Folders whose names are not versions are not upgrades: they are left alone.
        const QString v = TKVTRegoleAggiornamento::NormalizzaVersione(nome, QString());
        if (!v.isEmpty() && v == nome)
            versioni.append(v);
    }
    std::sort(versioni.begin(), versioni.end(),
              [](const QString& a, const QString& b) { return TKVTRegoleAggiornamento::ConfrontaVersioni(a, b) < 0; });
    return versioni;
}

QStringList TKVTUpdater::ElencoScript(const QString& versione) const
{
    const QString proprio = DialettoImpostato().SuffissoScript();
    const QString altro = proprio == QLatin1String("sqlite") ? QStringLiteral("postgresql")
                                                             : QStringLiteral("sqlite");
    QStringList script;
    const QDir cartella(m_cartella + u'/' + versione);
    // Name order as the installers write it: letters compare without regard to case, so
    // "a_tabelle.sql" runs before "B_dati.sql".
    for (const QString& nome :
         cartella.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (!nome.endsWith(u'.' + altro + QStringLiteral(".sql"), Qt::CaseInsensitive))
            script.append(nome);
    return script;
}

QStringList TKVTUpdater::AggiornamentiDisponibili(const QString& versioneDB) const
{
    QStringList pendenti;
    for (const QString& v : ElencoVersioni())
        if (TKVTRegoleAggiornamento::ConfrontaVersioni(v, versioneDB) > 0 && !ElencoScript(v).isEmpty())
            pendenti.append(v);
    return pendenti;
}

QString TKVTUpdater::LeggiVersioneDB()
{
    TKVTDatabase db;
    if (!db.TabellaEsiste(QStringLiteral("tb_ParametriSistema")))
        return QString();
    db.Apri(QStringLiteral("SELECT Valore FROM tb_ParametriSistema WHERE Descrizione = ?"), {kDBVersion});
    return db.FieldByName(QStringLiteral("Valore")).AsString();
}

QString TKVTUpdater::VersioneDeiDati()
{
    TKVTDatabase db;
    if (!db.TabellaEsiste(QStringLiteral("tb_ParametriSistema")))
        return QString();
    db.Apri(QStringLiteral("SELECT Valore FROM tb_ParametriSistema WHERE Descrizione = ?"), {kDBVersionDati});
    const QString registrata = db.Eof() ? QString() : db.FieldByName(QStringLiteral("Valore")).AsString().trimmed();
    return registrata.isEmpty() ? LeggiVersioneDB() : registrata;
}

bool TKVTUpdater::ScriviVersioneDB(const QString& versione)
{
    // The schema's own row, written by the program's own work at the start (nobody logged in,
    // TKVTOperazioneDiSistema) or by an administrator: SalvaParametroSistema refuses anyone else.
    return SalvaParametroSistema(kDBVersion, versione);
}

bool TKVTUpdater::Consentito()
{
    if (KVTModificaConsentita(TKVTAmbito::TabelleSistema, kSorgente, QStringLiteral("AGGIORNAMENTO DATABASE")))
        return true;
    m_ultimoErrore = QStringLiteral("Operazione non consentita all'utente ") + UtenteCorrente.Utente;
    return false;
}

bool TKVTUpdater::EseguiScript(const QString& file, const QString& versione)
{
    m_ultimoErrore.clear();
    if (!Consentito())
        return false;
    QFile f(m_cartella + u'/' + versione + u'/' + file);
    if (!f.open(QIODevice::ReadOnly))
    {
        m_ultimoErrore = QStringLiteral("Impossibile leggere lo script ") + file;
        return false;
    }
    const QByteArray dati = f.readAll();
    // The byte-order mark tells the encoding; without one the script is UTF-8.
    QStringDecoder decodifica(QStringConverter::encodingForData(dati).value_or(QStringConverter::Utf8));
    QString testo = decodifica(dati);
    if (testo.startsWith(QChar(0xFEFF)))
        testo.remove(0, 1);
    try
    {
        TKVTTransazione transazione;
        TKVTDatabase db;
        if (!db.Connesso())
        {
            m_ultimoErrore = QStringLiteral("Database non connesso");
            return false;
        }
        for (QString istruzione : KVTDividiScriptSQL(db.Dialetto().PreparaScript(testo)))
        {
            // A statement marked for the run log reports what the script found: the text of each
            // row it returns is a line of the run log.
            if (istruzione.contains(kRegistro))
            {
                istruzione.remove(kRegistro);
                db.Apri(istruzione);
                for (db.First(); !db.Eof(); db.Next())
                    m_registro.append(db.Fields(0).AsString());
                continue;
            }
            db.Query(istruzione, 1);
        }
        transazione.Commit();
    }
    catch (const EKVTDatabase& e)
    {
        m_ultimoErrore = e.Messaggio();
        return false;
    }
    return true;
}

QString TKVTUpdater::EseguiVersione(const QString& versione)
{
    return EseguiVersione(versione, VersioneDeiDati());
}

QString TKVTUpdater::EseguiVersione(const QString& versione, const QString& versionePartenza)
{
    // A version is one unit of work: its scripts, its program's step, its log line and the new
    // schema version are kept together, or nothing of it is, so a failed version can run again
    // from the start.
    QString scriptFallito;
    m_scriptFallito.clear();
    m_registro.clear();
    try
    {
        TKVTTransazione transazione;
        for (const QString& script : ElencoScript(versione))
        {
            if (!EseguiScript(script, versione))
            {
                scriptFallito = script;
                break;
            }
        }
        if (scriptFallito.isEmpty() && !PassoDelProgramma(versione, versionePartenza))
            scriptFallito = QStringLiteral("passo del programma: password della posta");
        if (scriptFallito.isEmpty())
        {
            if (LogDisponibile())
            {
                for (const QString& r : std::as_const(m_registro))
                    KVTScriviLog(kSorgente, QStringLiteral("AGGIORNAMENTO DATABASE ") + versione + QStringLiteral(": ") + r,
                                 1);
                KVTScriviLog(kSorgente,
                             QStringLiteral("AGGIORNAMENTO DATABASE ") + versione +
                                 QStringLiteral(": Aggiornamento eseguito correttamente"),
                             1);
            }
            if (!ScriviVersioneDB(versione))
                throw EKVTDatabase(QStringLiteral("Versione del database non registrata"));
            // The last version completes the upgrade: from its commit on the data are this
            // release's, so the starting version goes in the same unit (a run stopped right after
            // it would otherwise leave it for the next release to read the data as older ones).
            if (AggiornamentiDisponibili(versione).isEmpty())
                AzzeraVersioneDeiDati();
            transazione.Commit();
            return QString();
        }
    }
    catch (const EKVTDatabase& e)
    {
        m_ultimoErrore = e.Messaggio();
    }
    m_scriptFallito = scriptFallito;
    m_registro.clear(); // nothing of what the version found was done
    // Written once the version's work is rolled back, so the line stays.
    if (LogDisponibile())
        KVTScriviLog(kSorgente,
                     QStringLiteral("ERRORE - AGGIORNAMENTO DATABASE ") + versione +
                         QStringLiteral(": Errore nello script ") + scriptFallito,
                     99);
    return versione;
}

TKVTLetturaSenzaMarca TKVTUpdater::LetturaPasswordDellaVersione(const QString& versione)
{
    // The releases of schema 4.1.0.27 and before enciphered no character above code 255; those of
    // 4.1.0.34 and 4.1.0.35 (the first builds of 4.1.0.35 among them) enciphered such a text as its
    // UTF-8 bytes without a mark, and took the bytes for UTF-8 whenever they were UTF-8 holding
    // such a character; the later ones wrote the mark and read as DecifraTesto reads today.
    if (TKVTRegoleAggiornamento::ConfrontaVersioni(versione, QStringLiteral("4.1.0.27")) <= 0)
        return TKVTLetturaSenzaMarca::Latin1;
    if (TKVTRegoleAggiornamento::ConfrontaVersioni(versione, QStringLiteral("4.1.0.35")) <= 0)
        return TKVTLetturaSenzaMarca::Utf8SeValido;
    return TKVTLetturaSenzaMarca::Attuale;
}

bool TKVTUpdater::PassoDelProgramma(const QString& versione, const QString& versionePartenza)
{
    // The stored SMTP password, read as the release that wrote the database read it, is stored
    // again with the mark, which every later release reads back exactly.
    if (versione == QLatin1String("4.1.0.42"))
    {
        if (!KVTRiscriviPasswordSMTP(LetturaPasswordDellaVersione(versionePartenza)))
        {
            m_ultimoErrore = QStringLiteral("Password della posta non riscritta");
            return false;
        }
    }
    return true;
}

void TKVTUpdater::InizializzaVersione()
{
    if (LeggiVersioneDB() != QLatin1String("1.0"))
        return;
    QString versione;
    const QString copiaInstallata = CartellaApplicazione() + QStringLiteral("ProvGRUV.kvtbak");
    if (QFileInfo::exists(copiaInstallata))
    {
        VerInfo info;
        info.SetFileName(copiaInstallata);
        versione = KVTVersioneBreve(info.FileVersion());
    }
    if (versione.isEmpty())
        versione = KVTVersioneBreve(VerInfo().FileVersion());
    if (!versione.isEmpty())
        ScriviVersioneDB(versione);
}

bool TKVTUpdater::Aggiorna()
{
    // The start's own work, before anyone logs in (its caller makes it so), or an
    // administrator's: nobody else updates the schema.
    m_ultimoErrore.clear();
    if (!Consentito())
        return false;
    IKVTInterazione& interazione = KVTInterazione();
    InizializzaVersione();
    const QString versioneDB = LeggiVersioneDB();
    QStringList versioni = AggiornamentiDisponibili(QString());
    QString programma = KVTVersioneBreve(VerInfo().FileVersion());
    const TKVTRegoleAggiornamento regole(versioneDB, std::move(versioni), std::move(programma));
    if (const QString rifiuto = regole.Rifiuto(); !rifiuto.isEmpty())
    {
        interazione.Messaggio(rifiuto, TKVTTipoMessaggio::Errore);
        TagApplicazione = KVT_TAG_TERMINA;
        return false;
    }
    const QStringList pendenti = AggiornamentiDisponibili(versioneDB);
    if (pendenti.isEmpty())
    {
        // An upgrade completed by a release that emptied the starting version only after its
        // last version's unit (and stopped in between) left it set: the data are this release's.
        // Tried again at the next start when the database refuses it now.
        try
        {
            AzzeraVersioneDeiDati();
        }
        catch (const EKVTDatabase&)
        {
        }
        return false;
    }

    const QString ini = FileIni();
    const bool conErrori = LeggiIni(ini, kSezioneAggiornamenti, kChiaveErrori) == QLatin1String("1");
    // A database without a schema version holds no archive yet (a new SQLite file, a new server
    // database): the scripts prepare a new one, and the user is told so, not offered updates.
    const bool nuovo = versioneDB.isEmpty() && !TKVTDatabase().TabellaEsiste(QStringLiteral("tb_ParametriSistema"));
    const TKVTRegoleAggiornamento::SKVTDomanda domanda = TKVTRegoleAggiornamento::Domanda(nuovo, conErrori);
    const bool procedi = domanda.PredefinitaSi ? interazione.DomandaPredefinitaSi(domanda.Testo, domanda.Tipo)
                                               : interazione.Domanda(domanda.Testo, domanda.Tipo);
    // A termination request that closed the question ends the start-up: nothing runs.
    if (TagApplicazione == KVT_TAG_TERMINA)
        return false;
    if (!procedi)
    {
        // The program's logic needs the schema its scripts describe: without it every window
        // would meet missing tables. The user is told, and the start-up ends before the login.
        interazione.Messaggio(domanda.Rifiutata, TKVTTipoMessaggio::Avviso);
        TagApplicazione = KVT_TAG_TERMINA;
        return false;
    }

    std::unique_ptr<IKVTProgresso> progresso = interazione.NuovoProgresso();
    QStringList registro;
    progresso->Avvia(domanda.Titolo, static_cast<int>(pendenti.size()) + 1);
    registro.append(domanda.Titolo);
    // What the user is told when the run fails: the cause, before the name of the run log.
    QString fallimento;
    const bool risultato = EseguiAggiornamenti(pendenti, *progresso, registro, fallimento);

    const QString esito =
        risultato ? QStringLiteral("PROCEDURA TERMINATA CON SUCCESSO") : QStringLiteral("PROCEDURA TERMINATA CON ERRORI");
    progresso->Registra(esito);
    registro.append(esito);
    progresso->Termina(esito);
    ScriviIni(ini, kSezioneAggiornamenti, kChiaveErrori, risultato ? QStringLiteral("0") : QStringLiteral("1"));

    const QString cartellaLog = CartellaLog();
    QString fileLog;
    if (!cartellaLog.isEmpty() &&
        ScriviFileRiservato(cartellaLog + QStringLiteral("LogAggiornamenti.txt"),
                            (registro.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()))
        fileLog = cartellaLog + QStringLiteral("LogAggiornamenti.txt");

    interazione.ElaboraMessaggi();
    interazione.Pausa(2000);
    interazione.ElaboraMessaggi();
    if (!risultato)
    {
        // The program cannot work on a schema behind its own: the start ends, and the user knows
        // why and where the run's lines are.
        interazione.Messaggio(TKVTRegoleAggiornamento::Chiusura(fallimento, fileLog), TKVTTipoMessaggio::Errore);
        TagApplicazione = KVT_TAG_TERMINA;
    }
    return risultato;
}

bool TKVTUpdater::EseguiAggiornamenti(const QStringList& pendenti, IKVTProgresso& progresso, QStringList& registro,
                                      QString& fallimento)
{
    IKVTInterazione& interazione = KVTInterazione();
    auto passo = [&](const QString& testo)
    {
        progresso.Avanza(testo);
        registro.append(testo);
    };
    auto riga = [&](const QString& testo)
    {
        progresso.Registra(testo);
        registro.append(testo);
    };
    TKVTDatabase db;
    passo(QStringLiteral("Backup del database in corso ..."));
    // Taken before any login: at an office's first start nobody can log in yet.
    if (!db.BackupAggiornamento())
    {
        const QString causa = db.ErroreBackup().isEmpty() ? QStringLiteral("causa sconosciuta") : db.ErroreBackup();
        registro.append(QStringLiteral("Errore: ") + TKVTRegoleAggiornamento::UnaRiga(causa));
        riga(QStringLiteral("Backup del database NON RIUSCITO. Impossibile procedere"));
        fallimento = TKVTRegoleAggiornamento::BackupFallito(causa);
    }
    else
    {
        riga(QStringLiteral("Backup del database avvenuto con successo"));
    }
    // The release that wrote the data is the one of the schema version at the start of the
    // first run of this upgrade: a run stopped half way (a failed version, a closed program)
    // leaves the schema at a version whose release never wrote these data, so the next run
    // goes on with the version recorded by the first, until the upgrade is complete.
    const QString versioneDati = VersioneDeiDati();
    bool registrata = fallimento.isEmpty();
    if (registrata && db.TabellaEsiste(QStringLiteral("tb_ParametriSistema")))
    {
        try
        {
            registrata = SalvaParametroSistema(kDBVersionDati, versioneDati);
        }
        catch (const EKVTDatabase& e)
        {
            registrata = false;
            registro.append(QStringLiteral("Errore: ") + TKVTRegoleAggiornamento::UnaRiga(e.Messaggio()));
        }
        if (!registrata)
        {
            riga(QStringLiteral("Versione di partenza dell'aggiornamento NON REGISTRATA. Impossibile procedere"));
            fallimento = QStringLiteral("ERRORE: la versione del database da cui parte l'aggiornamento non può "
                                        "essere registrata, quindi l'aggiornamento non è stato eseguito.");
        }
    }
    if (!registrata)
        return false;
    for (const QString& v : pendenti)
    {
        passo(QStringLiteral("Aggiornamento alla versione ") + v + QStringLiteral(" in corso"));
        interazione.ElaboraMessaggi();
        bool riuscita = false;
        try
        {
            riuscita = EseguiVersione(v, versioneDati).isEmpty();
            if (riuscita && !ScriviVersioneDB(v))
            {
                m_ultimoErrore = QStringLiteral("Versione dello schema non registrata");
                riuscita = false;
            }
        }
        catch (const EKVTDatabase& e)
        {
            m_ultimoErrore = e.Messaggio();
            riuscita = false;
        }
        if (!riuscita)
        {
            // The reason goes to the run log, where whoever repairs the script looks.
            QString motivo = m_ultimoErrore;
            motivo.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
            registro.append(QStringLiteral("Errore: ") + motivo);
            riga(QStringLiteral("Aggiornamento alla versione ") + v + QStringLiteral(" non riuscito"));
            fallimento =
                TKVTRegoleAggiornamento::VersioneFallita(v, m_scriptFallito, m_ultimoErrore, LeggiVersioneDB());
            interazione.ElaboraMessaggi();
            return false;
        }
        for (const QString& r : std::as_const(m_registro))
            riga(r);
        riga(QStringLiteral("Aggiornamento alla versione ") + v + QStringLiteral(" avvenuto con successo"));
        interazione.ElaboraMessaggi();
    }
    // New tables and reference data: the server plans on what they hold from now on.
    db.AggiornaStatistiche();
    return true;
}
