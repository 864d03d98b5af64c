/*
 * Fills version texts only for the running program itself. The constructor points a VerInfo at the
 * executable. Read then compares the file with the executable and, on a match, takes the texts
 * from the build version and the program name; any other file gets empty texts and an error code.
 * KVTVersioneBreve trims a version to its first three numbers.
 */
#include "U_dll_handler.h"

#include "kvt_versione.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"

#include <QFileInfo>
#include <QStringList>
#include <cerrno>

namespace
{
/// The build's version written with four numbers, as a file version always is.
QString VersioneFile()
{
    QStringList parti = QString::fromLatin1(KVT_VERSIONE).split(u'.');
    while (parti.size() < 4)
        parti.append(QStringLiteral("0"));
    return parti.mid(0, 4).join(u'.');
}

bool StessoFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // canonicalFilePath is empty for a file that does not exist, so two missing files would
    // compare equal; the absolute path is used then.
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}
} // namespace

VerInfo::VerInfo()
{
    SetFileName(PercorsoEseguibile());
}

void VerInfo::SetFileName(const QString& file)
{
    m_fileName = file;
    Read();
}

void VerInfo::Clear()
{
    m_valori.clear();
    m_lastError = 0;
}

void VerInfo::Read()
{
    // Clearing first means a failed read never keeps texts from the previous file.
    Clear();
    if (!StessoFile(m_fileName, PercorsoEseguibile()))
    {
        m_lastError = QFileInfo::exists(m_fileName) ? ENODATA : ENOENT;
        return;
    }
    const QString versione = VersioneFile();
    m_valori.insert(QStringLiteral("FileVersion"), versione);
    m_valori.insert(QStringLiteral("ProductVersion"), versione);
    m_valori.insert(QStringLiteral("ProductName"), KVTNomeProgramma());
    m_valori.insert(QStringLiteral("FileDescription"), KVTNomeProgramma());
    m_valori.insert(QStringLiteral("InternalName"), QStringLiteral("gruv"));
    m_valori.insert(QStringLiteral("OriginalFilename"), QStringLiteral("gruv"));
}

QString KVTVersioneBreve(const QString& fileVersion)
{
    QStringList numeri;
    for (const QString& parte : fileVersion.trimmed().split(u'.'))
    {
        bool ok = false;
        const qint64 n = parte.toLongLong(&ok);
        // Stops at the first part that is not a plain non-negative whole number, so "4.1.x.2"
        // gives "4.1". A "+" sign or inner blanks (as in "4. 1") are refused, and "01" is written
        // as "1".
        if (!ok || n < 0 || parte.trimmed() != parte || parte.startsWith(u'+'))
            break;
        numeri.append(QString::number(n));
        if (numeri.size() == 3)
            break;
    }
    return numeri.join(u'.');
}
