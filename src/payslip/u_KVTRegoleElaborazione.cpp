/*
 * Decides, from one month's snapshot, whether the two month-computing commands compute the month,
 * leave it, or stop. The constructor moves the month to its 1st, and Presente and Consolidato look
 * months up in Stati by their 1st, so any day of a month may be passed. Elabora and
 * ElaborazioneMassiva each apply their rules in a fixed order and return the first that holds.
 * TestoPrecedente supplies the words when the previous month is missing or open.
 */
#include "u_KVTRegoleElaborazione.h"

#include "u_KVTDate.h"
#include "u_KVTMesiBloccati.h"

#include <utility>

namespace
{
QDate PrimoDelMese(const QDate& data)
{
    return QDate(data.year(), data.month(), 1);
}
} // namespace

TKVTRegoleElaborazione::TKVTRegoleElaborazione(SKVTMeseElaborazione mese) : m_mese(std::move(mese))
{
    // Stati is keyed by 1sts, so the lookups against m_mese.Mese depend on this.
    m_mese.Mese = PrimoDelMese(m_mese.Mese);
}

bool TKVTRegoleElaborazione::Presente(const QDate& mese) const
{
    return m_mese.Stati.contains(PrimoDelMese(mese));
}

bool TKVTRegoleElaborazione::Consolidato(const QDate& mese) const
{
    return m_mese.Stati.value(PrimoDelMese(mese)) == TKVTMesiBloccati::StatoConsolidato();
}

TKVTRegoleElaborazione::SKVTDecisione TKVTRegoleElaborazione::Elabora(bool ricalcolo) const
{
    const QDate& primo = m_mese.Mese;
    bool successivi = false;
    // upperBound skips the month itself, so only strictly later consolidated months count.
    for (auto it = m_mese.Stati.upperBound(primo); it != m_mese.Stati.end(); ++it)
        successivi = successivi || it.value() == TKVTMesiBloccati::StatoConsolidato();
    if (!Presente(primo))
        return {TKVTScelta::Assente, false, {}};
    // ricalcolo lets a consolidated month through, but a later consolidated month still holds it
    // back below.
    if (Consolidato(primo) && !ricalcolo)
        return {TKVTScelta::Consolidato, false, {}};
    if (successivi)
        return {TKVTScelta::Successivi, false, {}};
    return {TKVTScelta::Elabora, false, {}};
}

TKVTRegoleElaborazione::SKVTDecisione TKVTRegoleElaborazione::ElaborazioneMassiva(const QDate& inizio) const
{
    const QDate& primo = m_mese.Mese;
    const bool emesso = Presente(primo);
    if (!m_mese.ContrattoPresente)
        return {TKVTScelta::ContrattoEliminato, false, {}};
    // A month consolidated before the dismissal was recorded stays as it is.
    const QDate& licenziamento = m_mese.Licenziamento;
    // An issued, consolidated month is kept even after the dismissal. A month missing, or issued
    // but open, in a later month than the dismissal's is Terminato, and !emesso picks the wording.
    if (!(emesso && Consolidato(primo)) && licenziamento.isValid() && primo > PrimoDelMese(licenziamento))
        return {TKVTScelta::Terminato, false, TKVTMesiBloccati::TestoDopoLicenziamento(primo, licenziamento, !emesso, m_mese.Causa)};
    // A month needs the month before computed, but the first month the program pays.
    if (primo != PrimoDelMese(inizio) && !Consolidato(primo.addMonths(-1)))
        return {TKVTScelta::PrecedenteAperto, false, TestoPrecedente(primo, Presente(primo.addMonths(-1)))};
    if (emesso && Consolidato(primo))
        return {TKVTScelta::Consolidato, false, {}};
    // Emetti is true exactly when the month has no header.
    return {TKVTScelta::Elabora, !emesso, {}};
}

QString TKVTRegoleElaborazione::TestoPrecedente(const QDate& mese, bool emesso)
{
    // Moved to the 1st because callers may pass any day; for example, 15/12/2026 names 11/2026.
    const QDate precedente = PrimoDelMese(mese).addMonths(-1);
    const QString mm = precedente.toString(QStringLiteral("MM/yyyy"));
    if (emesso)
        return QStringLiteral("Cedolino ") + mm + QStringLiteral(" non CONSOLIDATO");
    return QStringLiteral("Cedolino ") + mm + QStringLiteral(" non emesso: i cedolini di un contratto si elaborano "
                                                             "uno dopo l'altro, senza mesi mancanti. Elaborare i "
                                                             "cedolini a partire da ") +
           mm + QStringLiteral(", oppure emettere ed elaborare il cedolino di ") +
           TKVTDate().NomeMese(precedente.month()) + u' ' + QString::number(precedente.year()) +
           QStringLiteral(" nella finestra dei cedolini");
}
