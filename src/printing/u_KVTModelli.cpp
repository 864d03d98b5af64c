/*
 * Resolves template file names to an installation copy or a shipped file, reads them as UTF-8, and
 * compiles them through TKVTModello::Compila, with the same copy-first lookup used for parts via
 * LettoreParti. Compila keeps compiled templates in a process-wide cache keyed by the resolved
 * path, guarded by a mutex. An entry is reused only while the size and modification time of each
 * file it used still match, and while no part is now found at a different path. SalvaCopia
 * compiles a text before writing it, so a text past a limit is never stored. SalvaCopia and
 * RipristinaOriginale act only for a level-0 user.
 */
#include "u_KVTModelli.h"

#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>

namespace
{
const QString kSorgente = QStringLiteral("TKVTModelli");

// A file that cannot be opened reads as an empty string, the same as an empty file.
QString LeggiFile(const QString& percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

/// What identifies the contents of a file without reading it.
QString Impronta(const QString& percorso)
{
    const QFileInfo info(percorso);
    if (!info.exists())
        return QString();
    // Modification time in milliseconds, "/" and size, such as "12345/678"; a file missing both
    // when compiled and when checked gives an empty string both times and still matches.
    return QString::number(info.lastModified().toMSecsSinceEpoch()) + u'/' + QString::number(info.size());
}

// Impronte is filled right after compiling, index for index with Modello->Percorsi().
struct SKVTCompilato
{
    std::shared_ptr<const TKVTModello> Modello;
    QStringList Impronte; // of Modello->Percorsi(), in order
};

// Function-local static, so one cache serves every caller; in this file it is used only inside
// Compila, under its mutex.
QHash<QString, SKVTCompilato>& Cache()
{
    static QHash<QString, SKVTCompilato> cache;
    return cache;
}

// Callback for TKVTModello::Compila: part "stile" becomes "_stile.html", looked up copy first. It
// returns false, leaving Testo unset, when Trova finds nothing, which includes names NomeValido
// rejects.
bool LettoreParti(const QString& parte, SKVTFileModello& file)
{
    file.Nome = u'_' + parte + QStringLiteral(".html");
    file.Percorso = TKVTModelli::Trova(file.Nome);
    if (file.Percorso.isEmpty())
        return false;
    file.Testo = LeggiFile(file.Percorso);
    return true;
}

bool Autorizzato()
{
    // Any other level gets a warning box and false.
    if (UtenteCorrente.Livello == 0)
        return true;
    KVTInterazione().Messaggio(QStringLiteral("Solo un amministratore può modificare i modelli di stampa"),
                               TKVTTipoMessaggio::Avviso);
    return false;
}
} // namespace

QString TKVTModelli::CartellaPersonalizzati()
{
    // The setting is trimmed, so a value of only blanks falls back to the default folder.
    QString cartella = LeggiIni(FileIni(), QStringLiteral("STAMPE"), QStringLiteral("CartellaModelli")).trimmed();
    if (cartella.isEmpty())
        cartella = QStringLiteral("ReportsPersonalizzati");
    if (QDir::isRelativePath(cartella))
        cartella = CartellaApplicazione() + cartella;
    // cleanPath drops a trailing slash, so one is added back: a setting of "Modelli/" becomes the
    // application folder plus "Modelli/".
    cartella = QDir::cleanPath(cartella);
    return cartella.endsWith(u'/') ? cartella : cartella + u'/';
}

QString TKVTModelli::CartellaOriginali()
{
    return CartellaApplicazione() + QStringLiteral("Reports/");
}

bool TKVTModelli::NomeValido(const QString& file)
{
    // Anchored at both ends: "Rep_Log.html", "a.b.html" or any name with "/" never matches.
    static const QRegularExpression re(QStringLiteral("^[a-z0-9_]+\\.html$"));
    return re.match(file).hasMatch();
}

QString TKVTModelli::Trova(const QString& file)
{
    if (!NomeValido(file))
        return QString();
    if (EsisteCopia(file))
        return CartellaPersonalizzati() + file;
    if (EsisteOriginale(file))
        return CartellaOriginali() + file;
    return QString();
}

bool TKVTModelli::EsisteCopia(const QString& file)
{
    return NomeValido(file) && QFileInfo(CartellaPersonalizzati() + file).isFile();
}

bool TKVTModelli::EsisteOriginale(const QString& file)
{
    return NomeValido(file) && QFileInfo(CartellaOriginali() + file).isFile();
}

QString TKVTModelli::Leggi(const QString& file)
{
    const QString percorso = Trova(file);
    return percorso.isEmpty() ? QString() : LeggiFile(percorso);
}

QString TKVTModelli::LeggiOriginale(const QString& file)
{
    return EsisteOriginale(file) ? LeggiFile(CartellaOriginali() + file) : QString();
}

std::shared_ptr<const TKVTModello> TKVTModelli::Compila(const QString& file)
{
    const QString percorso = Trova(file);
    // A missing template throws before the lock is taken and before the cache is read.
    if (percorso.isEmpty())
    {
        SKVTErroreModello e;
        e.File = file;
        e.Messaggio = QStringLiteral("modello non trovato");
        throw EKVTModello(e);
    }
    // The lock stays held through recompilation as well, so two threads never compile into the
    // cache at once.
    static QMutex blocco;
    QMutexLocker guardia(&blocco);
    auto it = Cache().find(percorso);
    if (it != Cache().end())
    {
        // A different number of paths already makes the entry stale.
        bool valido = it->Modello->Percorsi().size() == it->Impronte.size();
        for (qsizetype i = 0; valido && i < it->Impronte.size(); ++i)
            valido = Impronta(it->Modello->Percorsi().at(i)) == it->Impronte.at(i);
        // A part that appeared among the copies since is found by a new compilation.
        for (qsizetype i = 1; valido && i < it->Modello->Percorsi().size(); ++i)
        {
            const QString parte = QFileInfo(it->Modello->Percorsi().at(i)).fileName();
            // Trova on the bare file name gives the path the lookup would pick now; a change, such
            // as a copy shadowing a shipped part, invalidates the entry.
            valido = Trova(parte) == it->Modello->Percorsi().at(i);
        }
        if (valido)
            return it->Modello;
    }
    SKVTFileModello principale{file, percorso, LeggiFile(percorso)};
    SKVTCompilato compilato;
    // If this throws EKVTModello, the cache is left as it was and the guard releases the lock.
    compilato.Modello = TKVTModello::Compila(principale, LettoreParti);
    for (const QString& p : compilato.Modello->Percorsi())
        compilato.Impronte.append(Impronta(p));
    // Replaces any stale entry under the same key.
    Cache().insert(percorso, compilato);
    return compilato.Modello;
}

std::shared_ptr<const TKVTModello> TKVTModelli::CompilaTesto(const QString& testo, const QString& file)
{
    // Not cached: the main text has an empty path and is not fingerprinted.
    return TKVTModello::Compila(SKVTFileModello{file, QString(), testo}, LettoreParti);
}

int TKVTModelli::Versione(const QString& testo)
{
    // "^" anchors at the start of the text, so only a header before any other text counts;
    // "{{!VERSIONE 3}}" gives 3. toInt gives 0 for a number too large for an int.
    static const QRegularExpression re(QStringLiteral("^\\s*\\{\\{\\s*!\\s*versione\\s+(\\d+)\\s*\\}\\}"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(testo);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString TKVTModelli::AvvisoVersione(const QString& file)
{
    if (!EsisteCopia(file) || !EsisteOriginale(file))
        return QString();
    const int copia = Versione(LeggiFile(CartellaPersonalizzati() + file));
    const int originale = Versione(LeggiOriginale(file));
    // A copy without a header is version 0, so it warns against any original with a version.
    if (copia >= originale)
        return QString();
    return QStringLiteral("Il modello personalizzato %1 (versione %2) è più vecchio di quello fornito (versione %3): "
                          "confrontarlo con l'originale nel designer")
        .arg(file)
        .arg(copia)
        .arg(originale);
}

bool TKVTModelli::SalvaCopia(const QString& file, const QString& testo)
{
    // The authorization check runs first, so an unauthorized user is told even when the name is
    // invalid.
    if (!Autorizzato() || !NomeValido(file))
        return false;
    // A template past a limit could never print: it is not stored. One still being written (a
    // name not known yet, a section left open) is.
    try
    {
        // Compiled only to check limits: every other template error is ignored and the text is
        // stored.
        CompilaTesto(testo, file);
    }
    catch (const EKVTModello& e)
    {
        if (e.Errore().Limite)
        {
            KVTScriviLog(kSorgente,
                         QStringLiteral("ERRORE - STAMPE: Modello personalizzato non salvato, oltre i limiti: ") +
                             e.Errore().Testo(),
                         99);
            KVTInterazione().Messaggio(QStringLiteral("ERRORE: il modello %1 non è stato salvato perché supera un "
                                                      "limite dei modelli di stampa:\n")
                                               .arg(file) +
                                           e.Errore().Testo(),
                                       TKVTTipoMessaggio::Errore);
            return false;
        }
    }
    const QString cartella = CartellaPersonalizzati();
    QSaveFile f(cartella + file);
    // Each step runs only if the one before succeeded. QSaveFile replaces the target only at
    // commit, so a failed write leaves any previous copy in place.
    const bool scritto =
        QDir().mkpath(cartella) && f.open(QIODevice::WriteOnly) && f.write(testo.toUtf8()) >= 0 && f.commit();
    if (!scritto)
    {
        const QString errore = QStringLiteral("Impossibile salvare il modello personalizzato ") + file;
        KVTScriviLog(kSorgente, QStringLiteral("ERRORE - STAMPE: ") + errore, 99);
        KVTInterazione().Messaggio(QStringLiteral("ERRORE: ") + errore + QStringLiteral(" in ") + cartella,
                                   TKVTTipoMessaggio::Errore);
        return false;
    }
    KVTScriviLog(kSorgente, QStringLiteral("STAMPE: Salvato modello personalizzato ") + file, 1);
    return true;
}

bool TKVTModelli::RipristinaOriginale(const QString& file)
{
    if (!Autorizzato() || !NomeValido(file))
        return false;
    // Without a copy nothing is removed, and the result is still true and logged.
    if (EsisteCopia(file) && !QFile::remove(CartellaPersonalizzati() + file))
    {
        const QString errore = QStringLiteral("Impossibile eliminare il modello personalizzato ") + file;
        KVTScriviLog(kSorgente, QStringLiteral("ERRORE - STAMPE: ") + errore, 99);
        KVTInterazione().Messaggio(QStringLiteral("ERRORE: ") + errore, TKVTTipoMessaggio::Errore);
        return false;
    }
    KVTScriviLog(kSorgente, QStringLiteral("STAMPE: Ripristinato modello originale ") + file, 1);
    return true;
}
