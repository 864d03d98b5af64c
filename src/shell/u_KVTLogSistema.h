#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTDialetto.h"
#include "u_KVTIstruzioneSQL.h"
#include "u_KVTLog.h"

#include <QDate>
#include <QList>
#include <QString>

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
