#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTDialetto.h"
#include "u_KVTIstruzioneSQL.h"

#include <QDate>
#include <QList>
#include <QString>

/// The kind of event searched in the system log.
enum class TKVTTipologiaLog
{
    Qualsiasi,           ///< every level
    SoloErrori,          ///< level 99
    AzioniUtenti,        ///< level 1
    ElaborazioniMassive, ///< level 2
};

/// What the log viewer searches: a period of whole days, a kind of event and the beginning of
/// a user name. It travels as values: the print of a search gets this record, never SQL text.
struct SKVTFiltroLog
{
    QDate DataDa;
    QDate DataA;
    TKVTTipologiaLog Tipologia = TKVTTipologiaLog::Qualsiasi;
    /// The beginning of the user name, as typed (blanks around it are ignored; letter case
    /// does not matter; "%" and "_" are plain characters).
    QString Utente;

    bool operator==(const SKVTFiltroLog&) const = default;
};

/// Reads the system log tb_Log for the log viewer, newest rows first. Reads only; the rows are
/// written by KVTScriviLog.
class TKVTLogSistema
{
public:
    /// Rows read at most by one call of Cerca in the log viewer.
    static constexpr int kRighePagina = 500;

    /// The rows of the filter from the first day at 00:00:00 to the end of the last day,
    /// newest first (by moment, then by ID), at most `limite` of them. `dopo`: the last row of
    /// the previous page, to read the next one (a record with ID -1 for the first page). The
    /// user name comes back in capitals. A refused statement throws EKVTDatabase.
    QList<SKVTLog> Cerca(const SKVTFiltroLog& filtro, int limite = kRighePagina,
                         const SKVTLog& dopo = SKVTLog());

    /// The statement Cerca runs on a database of that kind: every value of the filter is bound.
    static SKVTIstruzioneSQL TestoRicerca(const SKVTFiltroLog& filtro, int limite, const SKVTLog& dopo,
                                          const TKVTDialetto& dialetto);

    /// The event text of a level: 99 "ERRORE", 2 "ELAB. MASSIVE", any other "AZIONE UTENTE".
    static QString TestoEvento(int livello);
};
