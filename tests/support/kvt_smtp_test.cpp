#include "kvt_smtp_test.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <QUuid>
#include <stdexcept>

namespace
{
QString Variabile(const char* nome)
{
    const QString valore = qEnvironmentVariable(nome);
    if (valore.isEmpty())
        throw std::runtime_error(std::string(nome) +
                                 " non impostata: il comando dei test (scripts/test.sh) avvia i server SMTP "
                                 "(scripts/smtp.sh start)");
    return valore;
}

QStringList FileConSegno(const QString& segno)
{
    QStringList trovati;
    const QString cartella = KVTServerSMTP().Maildir + QStringLiteral("/new");
    for (const QString& nome : QDir(cartella).entryList(QDir::Files))
    {
        QFile f(cartella + u'/' + nome);
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(segno.toUtf8()))
            trovati.append(f.fileName());
    }
    return trovati;
}

// The independent reader: Python's email package with the modern policy decodes headers,
// transfer encodings and attachments as a mail client would.
const char* kLettore = R"PY(
import base64, json, sys
from email import policy
from email.parser import BytesParser
with open(sys.argv[1], "rb") as f:
    m = BytesParser(policy=policy.default).parse(f)
out = {"headers": {k.lower(): str(v) for k, v in m.items()}, "text": "", "attachments": []}
for part in m.walk():
    if part.is_multipart():
        continue
    if part.get_content_disposition() == "attachment":
        out["attachments"].append({"name": part.get_filename() or "", "type": part.get_content_type(),
                                   "data": base64.b64encode(part.get_payload(decode=True)).decode()})
    elif part.get_content_type() == "text/plain":
        out["text"] += part.get_content()
print(json.dumps(out))
)PY";
} // namespace

KVTServerSMTPTest KVTServerSMTP()
{
    KVTServerSMTPTest s;
    s.Host = Variabile("KVT_TEST_SMTP_HOST");
    s.Porta = Variabile("KVT_TEST_SMTP_PORT").toInt();
    s.PortaStartTLS = Variabile("KVT_TEST_SMTP_STARTTLS_PORT").toInt();
    s.PortaSMTPS = Variabile("KVT_TEST_SMTPS_PORT").toInt();
    s.FileCA = Variabile("KVT_TEST_SMTP_CA");
    s.Maildir = Variabile("KVT_TEST_SMTP_MAILDIR");
    s.Utente = Variabile("KVT_TEST_SMTP_USER");
    s.Password = Variabile("KVT_TEST_SMTP_PASSWORD");
    return s;
}

int KVTContaMessaggi(const QString& segno)
{
    return static_cast<int>(FileConSegno(segno).size());
}

KVTMessaggioRicevuto KVTAttendiMessaggio(const QString& segno, int millisecondi)
{
    KVTMessaggioRicevuto messaggio;
    QStringList file;
    const QDeadlineTimer scadenza(millisecondi);
    while ((file = FileConSegno(segno)).isEmpty() && !scadenza.hasExpired())
        QThread::msleep(20);
    if (file.isEmpty())
        return messaggio;
    QProcess lettore;
    lettore.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"), QString::fromLatin1(kLettore), file.first()});
    if (!lettore.waitForFinished(30000) || lettore.exitCode() != 0)
        throw std::runtime_error("lettura del messaggio non riuscita: " + lettore.readAllStandardError().toStdString());
    const QJsonObject dati = QJsonDocument::fromJson(lettore.readAllStandardOutput()).object();
    const QJsonObject intestazioni = dati.value(QStringLiteral("headers")).toObject();
    for (auto it = intestazioni.begin(); it != intestazioni.end(); ++it)
        messaggio.Intestazioni.insert(it.key(), it.value().toString());
    messaggio.Testo = dati.value(QStringLiteral("text")).toString();
    for (const QJsonValue& a : dati.value(QStringLiteral("attachments")).toArray())
    {
        const QJsonObject o = a.toObject();
        messaggio.Allegati.append({o.value(QStringLiteral("name")).toString(),
                                   o.value(QStringLiteral("type")).toString(),
                                   QByteArray::fromBase64(o.value(QStringLiteral("data")).toString().toLatin1())});
    }
    messaggio.Trovato = true;
    return messaggio;
}

QString KVTSegnoUnico()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(16);
}
