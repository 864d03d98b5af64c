#pragma once

#include "u_KVTInterazione.h"

#include <QString>
#include <QStringList>

/// The decisions of the upgrade at the start (TKVTUpdater::Aggiorna) and its words: whether the
/// database may be upgraded, what the user is asked before the run, and what the user is told
/// when the run fails. It reads nothing and writes nothing: the caller gives the stored schema
/// version, the versions of the scripts, the program's own version, whether the database holds no
/// archive yet and whether the last run ended with errors.
///
///  * The version the program works with is its own (its first three numbers), or the newest
///    version of the scripts when that is newer. A database whose schema version is above it was
///    upgraded by a newer release, whose tables this program's logic does not know: it is refused
///    before any question, and the program closes. Without scripts nothing is refused.
///  * An empty database (no schema version and none of the program's tables) is prepared as a new
///    archive: the question "Il database è vuoto: verrà preparato un nuovo archivio …", Yes the
///    default; the progress window "PREPARAZIONE nuovo archivio".
///  * After a run that ended with errors: "ATTENZIONE: Sono disponibili nuovi aggiornamenti,
///    tuttavia l'ultimo tentativo si è concluso con errori! …", a warning, No the default.
///  * Otherwise "Sono disponibili nuovi aggiornamenti! …", Yes the default; the progress window
///    "AGGIORNAMENTO Database".
///  * Answered No, nothing runs: the program cannot work on a schema behind its own, so the user
///    is told that the archive was not prepared, or that the upgrade did not run, and the program
///    closes.
///  * A failed run closes the program too: the user is told the cause (the backup's, or the
///    version, its script and the database's message, on one line), that the program closes, and
///    the file of the run log, or that it was not written.
class TKVTRegoleAggiornamento
{
  public:
    /// What the user is asked before the run, and told when the answer is No.
    struct SKVTDomanda
    {
        QString Testo;
        TKVTTipoMessaggio Tipo = TKVTTipoMessaggio::Informazione;
        /// Yes is the default button; otherwise No is.
        bool PredefinitaSi = true;
        /// The words of the answer No.
        QString Rifiutata;
        /// The progress window's title, also the run log's first line.
        QString Titolo;

        bool operator==(const SKVTDomanda&) const = default;
    };

    /// `versioneDB` the stored schema version (empty when none), `versioni` the versions of the
    /// scripts in ascending order, `programma` the program's own version.
    TKVTRegoleAggiornamento(QString versioneDB, QStringList versioni, QString programma);

    /// The version with every part re-written by the mask: "000000" gives the padded form
    /// (000002.000010), the empty mask the plain form (2.10). Empty when a part is not a
    /// whole number.
    static QString NormalizzaVersione(const QString& versione, const QString& maschera);
    /// Compares two versions number by number (a version comes before its own extensions):
    /// negative, 0 or positive. An empty version comes before every other.
    static int ConfrontaVersioni(const QString& a, const QString& b);

    /// The version the program works with.
    QString VersionePropria() const;
    /// The refusal of a database upgraded by a newer release; empty for any other.
    QString Rifiuto() const;

    /// The question before the run: `nuovo` for a database that holds no archive yet,
    /// `conErrori` when the last run ended with errors.
    static SKVTDomanda Domanda(bool nuovo, bool conErrori);

    /// The first line of a message, trimmed.
    static QString UnaRiga(const QString& testo);
    /// The cause of a run whose backup failed, `causa` the backup's error.
    static QString BackupFallito(const QString& causa);
    /// The cause of a run that stopped at a failed version: `script` the script that failed (empty
    /// when the failure came after the scripts), `errore` the database's message, `rimasta` the
    /// schema version the database is left at.
    static QString VersioneFallita(const QString& versione, const QString& script, const QString& errore,
                                   const QString& rimasta);
    /// The error message of a failed run: `fallimento` its cause (empty when unknown), `fileLog` the
    /// run log written (empty when it could not be).
    static QString Chiusura(const QString& fallimento, const QString& fileLog);

  private:
    QString m_versioneDB;
    QStringList m_versioni;
    QString m_programma;
};
