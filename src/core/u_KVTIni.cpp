#include "u_KVTIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace
{
QString g_percorsoEseguibile;

bool IntestazioneSezione(const QString& riga, QString* nome)
{
    const QString t = riga.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return false;
    *nome = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool RigaChiave(const QString& riga, QString* chiave, QString* valore)
{
    const QString t = riga.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
        return false;
    const qsizetype uguale = t.indexOf(u'=');
    if (uguale <= 0)
        return false;
    *chiave = t.left(uguale).trimmed();
    if (valore)
        *valore = t.mid(uguale + 1).trimmed();
    return true;
}
} // namespace

TKVTIniFile::TKVTIniFile(QString percorso)
    : m_percorso(std::move(percorso))
{
}

bool TKVTIniFile::Esiste() const
{
    return !m_percorso.isEmpty() && QFileInfo(m_percorso).isFile();
}

QStringList TKVTIniFile::LeggiRighe(QString* fineRiga) const
{
    QFile f(m_percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray dati = f.readAll();
    if (fineRiga)
        *fineRiga = dati.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString testo = QString::fromUtf8(dati);
    if (testo.startsWith(QChar(0xFEFF)))
        testo.remove(0, 1);
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList righe = testo.split(u'\n');
    if (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    return righe;
}

QString TKVTIniFile::Leggi(const QString& sezione, const QString& chiave,
                           const QString& predefinito) const
{
    if (!Esiste())
        return predefinito;
    bool nellaSezione = false;
    for (const QString& riga : LeggiRighe(nullptr))
    {
        QString nome;
        if (IntestazioneSezione(riga, &nome))
        {
            nellaSezione = nome.compare(sezione, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString k, v;
        if (nellaSezione && RigaChiave(riga, &k, &v) && k.compare(chiave, Qt::CaseInsensitive) == 0)
            return v;
    }
    return predefinito;
}

QHash<QString, QString> TKVTIniFile::LeggiSezione(const QString& sezione) const
{
    QHash<QString, QString> valori;
    if (!Esiste())
        return valori;
    bool nellaSezione = false;
    for (const QString& riga : LeggiRighe(nullptr))
    {
        QString nome;
        if (IntestazioneSezione(riga, &nome))
        {
            nellaSezione = nome.compare(sezione, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString k, v;
        if (nellaSezione && RigaChiave(riga, &k, &v) && !valori.contains(k.toLower()))
            valori.insert(k.toLower(), v);
    }
    return valori;
}

bool TKVTIniFile::Scrivi(const QString& sezione, const QString& chiave, const QString& valore)
{
    if (!Esiste())
        return false;
    QString fineRiga;
    QStringList righe = LeggiRighe(&fineRiga);
    // A value is one line: line breaks would start keys of their own.
    QString v = valore;
    v.replace(u'\r', u' ').replace(u'\n', u' ');

    qsizetype inizioSezione = -1;
    qsizetype ultimaRigaSezione = -1;
    bool scritto = false;
    bool nellaSezione = false;
    for (qsizetype i = 0; i < righe.size() && !scritto; ++i)
    {
        QString nome;
        if (IntestazioneSezione(righe[i], &nome))
        {
            if (nellaSezione)
                break;
            nellaSezione = nome.compare(sezione, Qt::CaseInsensitive) == 0;
            if (nellaSezione)
                inizioSezione = ultimaRigaSezione = i;
            continue;
        }
        if (!nellaSezione)
            continue;
        if (!righe[i].trimmed().isEmpty())
            ultimaRigaSezione = i;
        QString k;
        if (RigaChiave(righe[i], &k, nullptr) && k.compare(chiave, Qt::CaseInsensitive) == 0)
        {
            righe[i] = k + u'=' + v;
            scritto = true;
        }
    }
    if (!scritto)
    {
        if (inizioSezione >= 0)
            righe.insert(ultimaRigaSezione + 1, chiave + u'=' + v);
        else
        {
            if (!righe.isEmpty() && !righe.last().trimmed().isEmpty())
                righe.append(QString());
            righe.append(u'[' + sezione + u']');
            righe.append(chiave + u'=' + v);
        }
    }

    QSaveFile f(m_percorso);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write((righe.join(fineRiga) + fineRiga).toUtf8());
    if (!f.commit())
        return false;
    QFile::setPermissions(m_percorso, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QString PercorsoEseguibile()
{
    return g_percorsoEseguibile.isEmpty() ? QCoreApplication::applicationFilePath() : g_percorsoEseguibile;
}

QString CartellaApplicazione()
{
    QString cartella = QFileInfo(PercorsoEseguibile()).absolutePath();
    if (!cartella.endsWith(u'/'))
        cartella += u'/';
    return cartella;
}

QString FileIni()
{
    return CartellaApplicazione() + QFileInfo(PercorsoEseguibile()).completeBaseName() + QStringLiteral(".ini");
}

QString LeggiIni(const QString& file, const QString& sezione, const QString& chiave,
                 const QString& predefinito)
{
    return TKVTIniFile(file).Leggi(sezione, chiave, predefinito);
}

QString ScriviIni(const QString& file, const QString& sezione, const QString& chiave,
                  const QString& valore)
{
    TKVTIniFile(file).Scrivi(sezione, chiave, valore);
    return valore;
}

QString CartellaRiservata(const QString& nome)
{
    const QString cartella = CartellaApplicazione() + nome;
    if (!QFileInfo(cartella).isDir())
    {
        if (!QDir().mkpath(cartella))
            return QString();
        QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return cartella + u'/';
}

QString CartellaLog()
{
    return CartellaRiservata(QStringLiteral("Log"));
}

bool ScriviFileRiservato(const QString& percorso, const QByteArray& dati)
{
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(dati);
    if (!file.commit())
        return false;
    return QFile::setPermissions(percorso, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString KVTSalvaLogEsecuzione(const QString& prefisso, const QDateTime& quando, const QStringList& righe)
{
    const QString cartella = CartellaLog();
    if (cartella.isEmpty())
        return QString();
    const QString base = cartella + prefisso + quando.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString file = base + QStringLiteral(".txt");
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = base + u'_' + QString::number(n) + QStringLiteral(".txt");
    QByteArray dati;
    for (const QString& riga : righe)
        dati += riga.toUtf8() + "\r\n";
    return ScriviFileRiservato(file, dati) ? file : QString();
}

void ImpostaPercorsoEseguibile(const QString& percorso)
{
    g_percorsoEseguibile = percorso;
}
