#pragma once

#include <QString>

class TKVTDatabase;

/// A full backup of the program's database into the folder "Backup" of the program folder
/// (created when missing, readable by its owner only) as "YYYY_MM_DD-HH_NN_SS-<database>.bak",
/// <database> being the setting DDBName (KVT_GRUV when missing, as for the connection); a second
/// backup within the same second gets "-2", "-3"... before ".bak". SQLite: a consistent copy of the
/// database file (VACUUM INTO), which opens as a database; PostgreSQL: a pg_dump archive in custom
/// format (restored with pg_restore), the password handed over in the environment only. The copy
/// is written as "<name>.bak.parziale" and takes its name only once complete, so a backup cut short
/// (the program killed, the disk full) leaves no file with a backup's name; the next backup removes
/// what it left. Backups into one folder run one at a time (the lock file ".backup.lock" of the
/// folder, taken over from a program that died holding it): a backup that finds another one
/// running for 30 seconds fails ("un altro backup è in corso nella cartella …: riprovare al suo
/// termine"). When tb_Log has the column Livello it logs "BACKUP DATABASE: Backup eseguito
/// correttamente" (level 1) or "ERRORE - BACKUP DATABASE: Errore nell'operazione di backup" (level
/// 99). Nothing is shown to the user.
///
/// Who may take a backup is TKVTDatabase::Backup's to check: this class only writes it.
class TKVTBackup
{
  public:
    /// Writes the backup of the database `db` is connected to; true when the file was written.
    bool Esegui(TKVTDatabase& db);
    /// The file written; empty after a failure.
    QString File() const { return m_file; }
    /// Why the backup failed, in Italian (the folder that could not be made, the program pg_dump
    /// not found, what SQLite or pg_dump said); empty after a successful one.
    QString Errore() const { return m_errore; }

  private:
    bool CopiaSQLite(const QString& file);
    bool CopiaPostgreSQL(const QString& file);

    QString m_file;
    QString m_errore;
};
