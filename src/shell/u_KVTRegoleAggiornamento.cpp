/*
 * Holds the rules and messages of the database update at start-up. Numeri parses a dotted version
 * into numbers, and NormalizzaVersione and ConfrontaVersioni build on it. VersionePropria and
 * Rifiuto combine the database version, the list of versions and the program's version given to
 * the constructor, refusing a database newer than this program. The static builders compose the
 * update question and the failure texts, and UnaRiga keeps each cause to its first line.
 */
#include "u_KVTRegoleAggiornamento.h"

#include <QDir>
#include <optional>
#include <utility>

namespace
{
/// The numbers of a version ("4.1.0.26"): an empty list for an empty version, no value when a part
/// is not a whole number standing alone.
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
} // namespace

TKVTRegoleAggiornamento::TKVTRegoleAggiornamento(QString versioneDB, QStringList versioni, QString programma)
    : m_versioneDB(std::move(versioneDB)), m_versioni(std::move(versioni)), m_programma(std::move(programma))
{
}

QString TKVTRegoleAggiornamento::NormalizzaVersione(const QString& versione, const QString& maschera)
{
    const auto numeri = Numeri(versione);
    if (!numeri || numeri->isEmpty())
        return QString();
    QStringList parti;
    for (const qint64 n : *numeri)
        parti.append(QString::number(n).rightJustified(maschera.size(), u'0'));
    return parti.join(u'.');
}

int TKVTRegoleAggiornamento::ConfrontaVersioni(const QString& a, const QString& b)
{
    // An invalid version compares as empty, below any valid one. With an equal prefix the shorter
    // is smaller: "4.1" < "4.1.0", while "" and "x" are equal.
    const QList<qint64> na = Numeri(a).value_or(QList<qint64>{});
    const QList<qint64> nb = Numeri(b).value_or(QList<qint64>{});
    for (qsizetype i = 0; i < qMin(na.size(), nb.size()); ++i)
        if (na[i] != nb[i])
            return na[i] < nb[i] ? -1 : 1;
    return na.size() == nb.size() ? 0 : (na.size() < nb.size() ? -1 : 1);
}

QString TKVTRegoleAggiornamento::VersionePropria() const
{
    // The program's own version seeds a version never set, so it is never newer than the program.
    if (!m_versioni.isEmpty() && ConfrontaVersioni(m_versioni.last(), m_programma) > 0)
        return m_versioni.last();
    return m_programma;
}

QString TKVTRegoleAggiornamento::Rifiuto() const
{
    const QString propria = VersionePropria();
    // With no versions listed nothing is refused; otherwise only a database strictly newer than
    // VersionePropria is refused.
    if (m_versioni.isEmpty() || ConfrontaVersioni(m_versioneDB, propria) <= 0)
        return QString();
    return QStringLiteral("ERRORE: il database è alla versione ") + m_versioneDB +
           QStringLiteral(", più recente di quella di questo programma (") + propria +
           QStringLiteral(").\r\n\r\nIl database è stato aggiornato da una versione più recente del programma: "
                          "installare quella versione su questo computer.\r\n\r\nIl programma verrà chiuso.");
}

TKVTRegoleAggiornamento::SKVTDomanda TKVTRegoleAggiornamento::Domanda(bool nuovo, bool conErrori)
{
    const QString titolo = QStringLiteral("AGGIORNAMENTO Database");
    const QString rifiutata =
        QStringLiteral("Il database non è aggiornato alla versione richiesta dal programma e l'aggiornamento non è "
                       "stato eseguito.\r\n\r\nIl programma verrà chiuso: al prossimo avvio sarà possibile "
                       "eseguire l'aggiornamento.");
    // A new database takes precedence over an earlier failed attempt.
    if (nuovo)
        return {QStringLiteral("Il database è vuoto: verrà preparato un nuovo archivio (tabelle e dati di riferimento "
                               "del programma).\r\nProcedere con la preparazione del nuovo archivio?"),
                TKVTTipoMessaggio::Informazione, true,
                QStringLiteral("Il nuovo archivio non è stato preparato: il programma non può lavorare su un database "
                               "vuoto.\r\n\r\nIl programma verrà chiuso: al prossimo avvio sarà possibile preparare "
                               "l'archivio."),
                QStringLiteral("PREPARAZIONE nuovo archivio")};
    // After errors the question is a warning and its flag is false, unlike the other two cases.
    if (conErrori)
        return {QStringLiteral("ATTENZIONE: Sono disponibili nuovi aggiornamenti, tuttavia l'ultimo tentativo si è "
                               "concluso con errori!\r\n\r\nProcedere con l'aggiornamento?"),
                TKVTTipoMessaggio::Avviso, false, rifiutata, titolo};
    return {QStringLiteral("Sono disponibili nuovi aggiornamenti!\r\nProcedere con l'installazione?"),
            TKVTTipoMessaggio::Informazione, true, rifiutata, titolo};
}

QString TKVTRegoleAggiornamento::UnaRiga(const QString& testo)
{
    const QString t = testo.trimmed();
    const qsizetype aCapo = t.indexOf(u'\n');
    // "  disco pieno\r\nriga 2" gives "disco pieno"; the final trimmed drops the \r left before
    // the break.
    return (aCapo < 0 ? t : t.left(aCapo)).trimmed();
}

QString TKVTRegoleAggiornamento::BackupFallito(const QString& causa)
{
    return QStringLiteral("ERRORE: il backup del database non è riuscito, quindi l'aggiornamento non è stato "
                          "eseguito.\r\n\r\nCausa: ") +
           UnaRiga(causa);
}

QString TKVTRegoleAggiornamento::VersioneFallita(const QString& versione, const QString& script, const QString& errore,
                                                 const QString& rimasta)
{
    QString testo = QStringLiteral("ERRORE: l'aggiornamento del database alla versione ") + versione +
                    QStringLiteral(" non è riuscito.\r\n\r\n");
    // The script line appears only when a script is named.
    if (!script.isEmpty())
        testo += QStringLiteral("Script: ") + script + QStringLiteral("\r\n");
    return testo + QStringLiteral("Causa: ") + UnaRiga(errore) +
           QStringLiteral("\r\n\r\nNessuna modifica della versione ") + versione +
           QStringLiteral(" è stata applicata: il database è rimasto alla versione ") + rimasta + u'.';
}

QString TKVTRegoleAggiornamento::Chiusura(const QString& fallimento, const QString& fileLog)
{
    // An empty failure text becomes the generic one; the log path uses native separators, or a
    // note says no log was written.
    return (fallimento.isEmpty() ? QStringLiteral("ERRORE: l'aggiornamento del database non è riuscito.")
                                 : fallimento) +
           QStringLiteral("\r\n\r\nIl programma verrà chiuso: non può lavorare su un database non aggiornato.\r\n") +
           (fileLog.isEmpty()
                ? QStringLiteral("Il registro dell'aggiornamento non è stato scritto nella cartella Log del programma.")
                : QStringLiteral("Il dettaglio è nel file:\r\n") + QDir::toNativeSeparators(fileLog));
}
