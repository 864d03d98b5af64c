/*
 * Builds the missing-field text label by label, with the mandatory and optional lists joined by
 * one "§", and reads it back before a save: missing mandatory labels block the save with a
 * message, while missing optional ones ask the user.
 */
#include "u_KVTCampiMancanti.h"

#include "u_KVTInterazione.h"

namespace
{
const QChar kSeparatoreListe = QChar(0x00A7); // "§"
} // namespace

void TKVTCampiMancanti::Obbligatorio(const QString& etichetta)
{
    // Each label gets a trailing "|", so "Nome" then "Via" gives "Nome|Via|".
    m_obbligatori += etichetta + u'|';
}

void TKVTCampiMancanti::Facoltativo(const QString& etichetta)
{
    m_facoltativi += etichetta + u'|';
}

QString TKVTCampiMancanti::Testo() const
{
    return m_obbligatori + kSeparatoreListe + m_facoltativi;
}

bool KVTConfermaCampiMancanti(const QString& testo)
{
    if (testo == QString(kSeparatoreListe))
        return true;
    const qsizetype posizione = testo.indexOf(kSeparatoreListe);
    // A text with no "§" is read as all mandatory.
    QString obbligatori = posizione < 0 ? testo : testo.left(posizione);
    QString facoltativi = posizione < 0 ? QString() : testo.mid(posizione + 1);
    if (!obbligatori.isEmpty())
    {
        // The trailing "|" also becomes a line break, so the list ends with an empty line.
        obbligatori.replace(u'|', QStringLiteral("\r\n"));
        KVTInterazione().Messaggio(QStringLiteral("I seguenti campi obbligatori non sono stati compilati:\r\n\r\n") +
                                       obbligatori,
                                   TKVTTipoMessaggio::Informazione);
        // Optional fields are not asked about while mandatory ones are missing.
        return false;
    }
    if (facoltativi.isEmpty())
        return true;
    facoltativi.replace(u'|', QStringLiteral("\r\n"));
    // Enter saves: the fields are optional.
    return KVTInterazione().DomandaPredefinitaSi(
        QStringLiteral("I seguenti campi facoltativi non sono stati compilati:\r\n\r\n") + facoltativi +
            QStringLiteral("\r\nLa mancata compilazione potrebbe inibire alcune funzionalità del software. "
                           "Continuare il salvataggio?"),
        TKVTTipoMessaggio::Informazione);
}
