#include "u_KVTRegoleAggiornamento.h"

#include "U_kvtupdater.h"

#include <QDir>
#include <utility>

TKVTRegoleAggiornamento::TKVTRegoleAggiornamento(QString versioneDB, QStringList versioni, QString programma)
    : m_versioneDB(std::move(versioneDB)), m_versioni(std::move(versioni)), m_programma(std::move(programma))
{
}

QString TKVTRegoleAggiornamento::VersionePropria() const
{
    // The program's own version seeds a version never set, so it is never newer than the program.
    if (!m_versioni.isEmpty() && TKVTUpdater::ConfrontaVersioni(m_versioni.last(), m_programma) > 0)
        return m_versioni.last();
    return m_programma;
}

QString TKVTRegoleAggiornamento::Rifiuto() const
{
    const QString propria = VersionePropria();
    if (m_versioni.isEmpty() || TKVTUpdater::ConfrontaVersioni(m_versioneDB, propria) <= 0)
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
    if (nuovo)
        return {QStringLiteral("Il database è vuoto: verrà preparato un nuovo archivio (tabelle e dati di riferimento "
                               "del programma).\r\nProcedere con la preparazione del nuovo archivio?"),
                TKVTTipoMessaggio::Informazione, true,
                QStringLiteral("Il nuovo archivio non è stato preparato: il programma non può lavorare su un database "
                               "vuoto.\r\n\r\nIl programma verrà chiuso: al prossimo avvio sarà possibile preparare "
                               "l'archivio."),
                QStringLiteral("PREPARAZIONE nuovo archivio")};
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
    if (!script.isEmpty())
        testo += QStringLiteral("Script: ") + script + QStringLiteral("\r\n");
    return testo + QStringLiteral("Causa: ") + UnaRiga(errore) +
           QStringLiteral("\r\n\r\nNessuna modifica della versione ") + versione +
           QStringLiteral(" è stata applicata: il database è rimasto alla versione ") + rimasta + u'.';
}

QString TKVTRegoleAggiornamento::Chiusura(const QString& fallimento, const QString& fileLog)
{
    return (fallimento.isEmpty() ? QStringLiteral("ERRORE: l'aggiornamento del database non è riuscito.")
                                 : fallimento) +
           QStringLiteral("\r\n\r\nIl programma verrà chiuso: non può lavorare su un database non aggiornato.\r\n") +
           (fileLog.isEmpty()
                ? QStringLiteral("Il registro dell'aggiornamento non è stato scritto nella cartella Log del programma.")
                : QStringLiteral("Il dettaglio è nel file:\r\n") + QDir::toNativeSeparators(fileLog));
}
