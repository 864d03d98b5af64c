#pragma once

#include "U_kvtdatatypes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

class TKVTDatabase;

/// The INPS contribution bands of domestic work. A contract falls into a weekly-hours band
/// by its weekly hours and, within it, into a band by its hourly pay; the amounts (euro per
/// hour, worker's and employer's share) differ with or without the family-allowance fund
/// (CUAF) and for open-ended or fixed-term hiring. A criterion is the pair CUAF flag and
/// hiring type; a revision is the set of bands of one criterion sharing one first day.
///
/// The bands of one revision, criterion and weekly-hours band form a chain by pay: the first
/// starts at 0, each next one at the previous one's upper bound, the last has upper bound 0
/// (none). A revision ends on the first day of the next revision of the same criterion.
///
/// One object serves one action and holds one database object for all its operations. Log
/// lines go to tb_Log with the source "TKVTFasceContributi".
class TKVTFasceContributi
{
  public:
    TKVTFasceContributi();
    ~TKVTFasceContributi();

    /// The weekly-hours bands valid at a date, by their lower bound.
    QList<SKVTFasceOreSett> FasceOreSett(const QDate& data, int& conteggio);

    /// The bands of a criterion valid at a date, with their weekly-hours band, ordered by the
    /// weekly hours and then by the pay.
    QList<SKVTFasceContributi> FasceEsplose(bool cuaf, const QDate& data, const QString& tipoAssunzione,
                                            int& conteggio);

    /// The first days of the criterion's revisions, oldest first, as dd/MM/yyyy, one per line
    /// (CR LF between lines).
    QString DateValidita(bool cuaf, const QString& tipoAssunzione);

    /// Walks the chain of one weekly-hours band in the revision starting exactly at `data`.
    /// True when the chain is closed: it starts at 0, each band starts where the previous one
    /// ends and the last has no upper bound. `prossimoInizio` receives where the next band
    /// must start: 0 with no band (or when the first band does not start at 0), the upper
    /// bound reached when the chain is open, the bound where a gap or overlap was found.
    bool Fasce(const QDate& data, bool cuaf, const QString& tipoAssunzione, int idFasciaOre, double& prossimoInizio);

    /// True when the chain of every weekly-hours band valid at the date is closed in the
    /// revision starting exactly at the date (also when no weekly-hours band is valid).
    bool TabellaCompleta(const QDate& data, bool cuaf, const QString& tipoAssunzione);

    /// Inserts a band and rewrites the ends of the criterion's revisions, in one unit of work.
    /// Logs "FASCE CONTRIBUTI: Nuova fascia - Data: dd/mm/yyyy Da euro x,xx a euro y,yy CUAF
    /// Sì|No tipo" (1). False, with "ERRORE - FASCE CONTRIBUTI: Inserimento nuova fascia
    /// fallito" (99), when no row was written. Only an administrator changes the bands: anyone
    /// else gets false and "ERRORE - FASCE CONTRIBUTI: Operazione non consentita all'utente …"
    /// (99).
    bool InserisciFascia(const SKVTFasceContributi& fascia);

    /// Removes the band and every band above it in its chain, and rewrites the ends of the
    /// criterion's revisions, in one unit of work. 0 when bands were removed, logged
    /// "FASCE CONTRIBUTI: Rimozione fascia - Data: … Da euro … a euro … CUAF Sì|No" (1);
    /// 1 when nothing was removed, the same line at level 99. Anyone but an administrator gets 1
    /// and the refusal line of InserisciFascia.
    int RimuoviFascia(const SKVTFasceContributi& fascia);

  private:
    void AggiornaCatena(TKVTDatabase& db, bool cuaf, const QString& tipoAssunzione);

    std::unique_ptr<TKVTDatabase> m_db;
};
