/*
 * Builds the program's HTML page files and reads links back from them. Data text is escaped before
 * it goes into the template. Each page is written to a file whose name rotates over sixty numbers
 * per page name, with owner-only permissions on the file and its folder. A generated page is
 * recognised again from its address, and link queries are split into pairs, one per line.
 */
#include "u_KVTPaginaHTML.h"

#include "u_KVTIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <chrono>
#include <cstdint>
#include <stdexcept>

QString EscapeHTML(const QString& testo)
{
    QString risultato = testo.toHtmlEscaped();
    // toHtmlEscaped leaves the apostrophe as it is, so it becomes &#39; here and a value quoted
    // with ' cannot close its attribute.
    risultato.replace(u'\'', QStringLiteral("&#39;"));
    return risultato;
}

QString ComponiPaginaHTML(const QString& corpo)
{
    QString modello = QStringLiteral("#BODY#");
    QFile file(CartellaApplicazione() + QStringLiteral("Data/ModelloHTML.html"));
    if (file.open(QIODevice::ReadOnly))
        modello = QString::fromUtf8(file.readAll());
    // When the template is missing, modello is still "#BODY#", so the result is the body alone.
    return modello.replace(QStringLiteral("#BODY#"), corpo);
}

QString CartellaPagineHTML()
{
    return CartellaApplicazione() + QStringLiteral("Temp/");
}

QString FilePaginaHTML(const QString& nome)
{
    const auto millisecondi =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    // The count is cut to 32 bits and read as signed, so it can be negative, and then % 60 gives
    // -59 to 0 (for example -125 gives -5, and the file is "_-5").
    const auto conteggio = static_cast<std::int32_t>(static_cast<std::uint32_t>(millisecondi));
    int resto = conteggio % 60;
    // A window takes commands only from the page it wrote last: two successive pages of one name
    // written within the same remainder would share a file, and the older page's links would
    // pass for the newer's. The next name of the rotation is taken instead.
    static QMutex guardia;
    static QHash<QString, int> ultimi;
    const QMutexLocker blocco(&guardia);
    const auto ultimo = ultimi.constFind(nome);
    if (ultimo != ultimi.constEnd() && *ultimo == resto)
        resto = (resto + 1) % 60;
    ultimi.insert(nome, resto);
    return CartellaPagineHTML() + QStringLiteral("wb_file_") + nome + u'_' + QString::number(resto) +
           QStringLiteral(".html");
}

QString ScriviPaginaHTML(const QString& pagina, const QString& nome)
{
    const QString percorso = FilePaginaHTML(nome);
    // Nobody else may enter the folder, so a page is never readable by others, not even while
    // it is being written.
    const QFileDevice::Permissions soloProprietario = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QString cartella = CartellaPagineHTML();
    const QFileDevice::Permissions altri = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (QFileInfo(cartella).isDir() && (QFile::permissions(cartella) & altri))
        QFile::setPermissions(cartella, soloProprietario | QFileDevice::ExeOwner);
    QSaveFile file(percorso);
    // QSaveFile writes a temporary file and swaps it in on commit, so an existing page is replaced
    // whole or left as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(pagina.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error(QStringLiteral("Impossibile scrivere la pagina %1: %2")
                                     .arg(QDir::toNativeSeparators(percorso), file.errorString())
                                     .toStdString());
    QFile::setPermissions(percorso, soloProprietario);
    return percorso;
}

bool PaginaGenerata(const QUrl& indirizzo)
{
    if (!indirizzo.isLocalFile())
        return false;
    const QFileInfo file(indirizzo.toLocalFile());
    // When the folder is missing, its canonical path is empty and no address counts as generated.
    // Comparing canonical paths keeps "..", or a link that leads outside the folder, from passing.
    const QString cartella = QFileInfo(CartellaPagineHTML()).canonicalFilePath();
    return !cartella.isEmpty() && file.absoluteDir().canonicalPath() == cartella &&
           file.fileName().startsWith(QLatin1String("wb_file_")) && file.fileName().endsWith(QLatin1String(".html"));
}

QString ParametriURL(const QString& indirizzo)
{
    // Only the piece between the first and second "?" is used: "p?x=1&y=2?z" gives
    // "x=1\r\ny=2\r\n".
    const QStringList pezzi = indirizzo.split(u'?');
    if (pezzi.size() < 2)
        return QString();
    QStringList coppie = pezzi.at(1).split(u'&');
    // A trailing "&" leaves an empty last piece, which is dropped; empty pairs in the middle stay
    // as empty lines.
    if (!coppie.isEmpty() && coppie.last().isEmpty())
        coppie.removeLast();
    QString risultato;
    for (const QString& coppia : coppie)
        risultato += coppia + QStringLiteral("\r\n");
    return risultato;
}
