#include "U_kvtupdater.h"

#include "u_KVTDatabase.h"
#include "u_KVTIni.h"
#include "u_KVTLog.h"
#include "u_KVTScriptSQL.h"
#include "u_KVTConnessioni.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <optional>

namespace
{
const QString kSorgente = QStringLiteral("TKVTUpdater");
const QString kDBVersion = QStringLiteral("DBVersion");

std::optional<QList<qint64>> Numeri(const QString& versione)
{
    const QString v = versione.trimmed();
    if (v.isEmpty())
        return QList<qint64>{};
    QList<qint64> numeri;
    for (const QString& parte : v.split(u'.'))
    {
        bool ok = false;
        const qint64 n = parte.toLongLong(&ok);
        if (!ok || n < 0 || parte.trimmed() != parte || parte.startsWith(u'+'))
            return std::nullopt;
        numeri.append(n);
    }
    return numeri;
}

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
} // namespace

TKVTUpdater::TKVTUpdater(QString cartellaAggiornamenti)
    : m_cartella(cartellaAggiornamenti.isEmpty() ? CartellaApplicazione() + QStringLiteral("Updates/Database")
                                                 : std::move(cartellaAggiornamenti))
{
}

QString TKVTUpdater::NormalizzaVersione(const QString& versione, const QString& maschera)
{
    const auto numeri = Numeri(versione);
    if (!numeri || numeri->isEmpty())
        return QString();
    QStringList parti;
    for (const qint64 n : *numeri)
        parti.append(QString::number(n).rightJustified(maschera.size(), u'0'));
    return parti.join(u'.');
}

int TKVTUpdater::ConfrontaVersioni(const QString& a, const QString& b)
{
    const QList<qint64> na = Numeri(a).value_or(QList<qint64>{});
    const QList<qint64> nb = Numeri(b).value_or(QList<qint64>{});
    for (qsizetype i = 0; i < qMin(na.size(), nb.size()); ++i)
        if (na[i] != nb[i])
            return na[i] < nb[i] ? -1 : 1;
    return na.size() == nb.size() ? 0 : (na.size() < nb.size() ? -1 : 1);
}

QStringList TKVTUpdater::ElencoVersioni() const
{
    QStringList versioni;
    const QDir cartella(m_cartella);
    for (const QString& nome : cartella.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        // Folders whose names are not versions are not upgrades: they are left alone.
        const QString v = NormalizzaVersione(nome, QString());
        if (!v.isEmpty() && v == nome)
            versioni.append(v);
    }
    std::sort(versioni.begin(), versioni.end(),
              [](const QString& a, const QString& b) { return ConfrontaVersioni(a, b) < 0; });
    return versioni;
}

QStringList TKVTUpdater::ElencoScript(const QString& versione) const
{
    const QString proprio = DialettoImpostato().SuffissoScript();
    const QString altro = proprio == QLatin1String("sqlite") ? QStringLiteral("postgresql")
                                                             : QStringLiteral("sqlite");
    QStringList script;
    const QDir cartella(m_cartella + u'/' + versione);
    for (const QString& nome : cartella.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        if (!nome.endsWith(u'.' + altro + QStringLiteral(".sql"), Qt::CaseInsensitive))
            script.append(nome);
    return script;
}

QStringList TKVTUpdater::AggiornamentiDisponibili(const QString& versioneDB) const
{
    QStringList pendenti;
    for (const QString& v : ElencoVersioni())
        if (ConfrontaVersioni(v, versioneDB) > 0 && !ElencoScript(v).isEmpty())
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

bool TKVTUpdater::ScriviVersioneDB(const QString& versione)
{
    TKVTDatabase db;
    if (!db.Query(QStringLiteral("UPDATE tb_ParametriSistema SET Valore = ? WHERE Descrizione = ?"), 1,
                  {versione, kDBVersion}))
        return false;
    if (db.RigheInteressate() > 0)
        return true;
    return db.Query(QStringLiteral("INSERT INTO tb_ParametriSistema (Descrizione, Valore) VALUES (?, ?)"), 1,
                    {kDBVersion, versione});
}

bool TKVTUpdater::EseguiScript(const QString& file, const QString& versione)
{
    m_ultimoErrore.clear();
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
        for (const QString& istruzione : KVTDividiScriptSQL(db.Dialetto().PreparaScript(testo)))
            db.Query(istruzione, 1);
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
    for (const QString& script : ElencoScript(versione))
    {
        if (!EseguiScript(script, versione))
        {
            if (LogDisponibile())
                KVTScriviLog(kSorgente,
                             QStringLiteral("ERRORE - AGGIORNAMENTO DATABASE ") + versione +
                                 QStringLiteral(": Errore nello script ") + script,
                             99);
            return versione;
        }
    }
    if (LogDisponibile())
        KVTScriviLog(kSorgente,
                     QStringLiteral("AGGIORNAMENTO DATABASE ") + versione +
                         QStringLiteral(": Aggiornamento eseguito correttamente"),
                     1);
    return QString();
}

bool TKVTUpdater::Aggiorna()
{
    const QStringList pendenti = AggiornamentiDisponibili(LeggiVersioneDB());
    if (pendenti.isEmpty())
        return false;
    for (const QString& v : pendenti)
    {
        if (!EseguiVersione(v).isEmpty())
            return false;
        ScriviVersioneDB(v);
    }
    return true;
}
