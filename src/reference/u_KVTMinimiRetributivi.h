#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTIstruzioneSQL.h"

#include <QDate>
#include <QList>
#include <QString>

class TKVTDatabase;

/// The minimum-wage tables of the national collective contract: for each table (live-in,
/// hourly, night assistance …) a minimum pay per level, revised as a whole from a first day
/// of validity. A revision ends on the day the table's next revision begins (DataFineVal =
/// that start, NULL for the newest); every save and delete rewrites those ends.
///
/// Created for one operation and freed at once; each operation works on its own database
/// object. Log lines go to tb_Log with the source "TKVTMinimiRetributivi".
class TKVTMinimiRetributivi
{
  public:
    /// The UPDATE of the row (code, start date) with the record's nine other values. The
    /// allowance code is a movement code: it is stored in upper case. When the minimum or the
    /// allowance changes, the row's Fonte and Nota (the source and mark of a loaded figure) are
    /// emptied: the figure is then the office's.
    SKVTIstruzioneSQL TestoAggiornamento(const SKVTMinimoRetributivo& minimo) const;
    /// The INSERT of the record's eleven values (DataFineVal is left to the revision chain),
    /// the allowance code in upper case.
    SKVTIstruzioneSQL TestoInserimento(const SKVTMinimoRetributivo& minimo) const;

    /// Inserts the row (a code and start date not stored yet) or updates it, then rewrites
    /// the ends of the table's revisions, all in one unit of work. Logs "MINIMI RETRIBUTIVI:
    /// Inserito nuovo minimo retributivo cod. …" / "… Modificato minimo retributivo cod. …"
    /// (level 1) or the "ERRORE - …" line (level 99). A code that is empty or "0" writes and
    /// logs nothing and gives false (the chain still runs). True when the row was written.
    /// Only an administrator changes the tables: for anyone else nothing is written, the result
    /// is false and "ERRORE - MINIMI RETRIBUTIVI: Operazione non consentita all'utente …" is
    /// logged (99).
    bool Salva(const SKVTMinimoRetributivo& minimo);

    /// The rows of a table valid at a date, ordered by level: revision started on or before
    /// the date and not ended on or before it (on a revision's first day only that revision).
    QList<SKVTMinimoRetributivo> Elenco(const QString& tabella, const QDate& data, int& conteggio);

    /// The row of a level (its code) valid at a date: on the first day of a revision the new
    /// one. The default record (empty code) when the level has no row at that date.
    SKVTMinimoRetributivo Trova(const QString& codice, const QDate& data);

    /// Deletes the level's row of the revision starting at `dataInizio`, or every revision of
    /// the level with `tutteLeRevisioni`, then rewrites the ends of the table's revisions.
    /// 0 deleted; 1 the delete failed; 2 refused because the level (its code) has no other
    /// revision, so deleting would remove its last row (nothing deleted, nothing logged).
    /// Logs "MINIMI RETRIBUTIVI: Rimozione minimo retributivo cod. …" (1) or its "ERRORE - "
    /// form (99). Anyone but an administrator gets 1 and the refusal line of Salva.
    int Elimina(const QString& codice, const QString& tabella, const QString& livello, const QDate& dataInizio,
                bool tutteLeRevisioni);

    /// The first days of the table's revisions, oldest first, each as dd/MM/yyyy followed by
    /// CR LF; empty when the table has no row.
    QString Revisioni(const QString& tabella);

    /// The minimum-wage tables (vw_TabelleMinimi): their codes and, at the same positions,
    /// their descriptions, by code.
    void Tabelle(QStringList& codici, QStringList& descrizioni);
    /// The levels of every table and revision, each once, in alphabetical order.
    QStringList Livelli();

  private:
    static void AggiornaCatena(TKVTDatabase& db, const QString& tabella);
};
