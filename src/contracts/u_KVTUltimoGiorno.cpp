/*
 * Guards every change of the last day of a contract's employment relationship, so that payslip
 * months already issued follow it. A change builds a TKVTUltimoGiorno inside an open transaction;
 * the constructor locks the contract and records the last day before the change. After writing,
 * the change calls Segui, which reads the day again. When the day has moved over issued months,
 * Segui hands them to the alignment function that Installa stored in a single process-wide slot.
 */
#include "u_KVTUltimoGiorno.h"

#include "u_KVTDatabase.h"
#include "u_KVTFrazioneMese.h"
#include "u_KVTMesiBloccati.h"
#include "u_KVTPreavviso.h"
#include "u_KVTTransazione.h"

#include <algorithm>

namespace
{
TKVTUltimoGiorno::TKVTAllineamento& Allineamento()
{
    // A function-local static is built on first use, so Installa and Segui reach the same object
    // whenever they run. It is shared by every instance.
    static TKVTUltimoGiorno::TKVTAllineamento allineamento;
    return allineamento;
}

} // namespace

void TKVTUltimoGiorno::Installa(TKVTAllineamento allineamento)
{
    Allineamento() = std::move(allineamento);
}

QDate TKVTUltimoGiorno::Leggi(const QString& numContratto)
{
    const QDate ultimo = KVTUltimoGiornoRapporto(KVTLeggiLimitiRapporto(numContratto));
    // Only a date that KVTDataRapportoImpostata accepts is returned. Anything else reads as null,
    // meaning the relationship is still going on.
    return KVTDataRapportoImpostata(ultimo) ? ultimo : QDate();
}

TKVTUltimoGiorno::TKVTUltimoGiorno(const QString& numContratto) : m_numContratto(numContratto)
{
    if (!TKVTTransazione::Attiva())
        throw EKVTDatabase(QStringLiteral("il giorno di fine del rapporto di lavoro si cambia solo dentro "
                                          "un'unità di lavoro"));
    // The lock is taken before the read, so the day read is the one that any earlier change of the
    // same contract committed.
    TKVTMesiBloccati::BloccaContratto(numContratto);
    m_prima = Leggi(numContratto);
}

SKVTMesiAllineati TKVTUltimoGiorno::Segui()
{
    SKVTMesiAllineati esito;
    esito.Prima = m_prima;
    esito.Dopo = Leggi(m_numContratto);
    if (esito.Prima == esito.Dopo)
        return esito;
    // The months from the day after the earlier of the two last days, to the month after the newest.
    const QDate prima = esito.Prima.isValid() ? esito.Prima : esito.Dopo;
    const QDate dopo = esito.Dopo.isValid() ? esito.Dopo : esito.Prima;
    const QDate dal = std::min(prima, dopo).addDays(1);
    TKVTMesiBloccati mesi(m_numContratto, dal);
    // Months are aligned only when mesi reports a valid Ultimo on or after the 1st of dal's month.
    // Without an installed function the whole change is refused.
    if (mesi.Ultimo().isValid() && mesi.Ultimo() >= QDate(dal.year(), dal.month(), 1))
    {
        if (!Allineamento())
            throw EKVTDatabase(QStringLiteral("i cedolini già emessi non possono essere allineati al nuovo giorno "
                                              "di fine del rapporto di lavoro"));
        const SKVTMesiAllineati allineati = Allineamento()(m_numContratto, esito.Prima, esito.Dopo);
        esito.Riaperto = allineati.Riaperto;
        esito.Testo = allineati.Testo;
        esito.Avviso = allineati.Avviso;
    }
    // The months' locks are committed only after any alignment has run.
    mesi.Commit();
    return esito;
}
