#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

// The settings file beside the executable ("gruv.ini" for "gruv") and the program folder.
// The program never creates the settings file: it is installed with the program, and every
// reader and writer acts only when it exists.

/// A Windows-style INI file read and written line by line, so that comments, blank lines,
/// the order of sections and keys and the line ends of the file are kept as they are.
/// Section and key names compare without regard to letter case.
class TKVTIniFile
{
public:
    explicit TKVTIniFile(QString percorso);

    /// True when the file exists.
    bool Esiste() const;

    /// The value of a key; `predefinito` when the file or the key is missing.
    QString Leggi(const QString& sezione, const QString& chiave,
                  const QString& predefinito = QString()) const;

    /// Every key of a section at once (one read of the file), keys in lower case.
    QHash<QString, QString> LeggiSezione(const QString& sezione) const;

    /// Writes the value under the section and key, adding them when missing. Does nothing
    /// when the file does not exist. Returns true when the file was written. A file written
    /// here is left readable and writable by its owner only, since it may hold a password.
    bool Scrivi(const QString& sezione, const QString& chiave, const QString& valore);

private:
    QStringList LeggiRighe(QString* fineRiga) const;

    QString m_percorso;
};

/// The folder of the running executable, ending with "/".
QString CartellaApplicazione();

/// The full path of the running executable (or the one set by ImpostaPercorsoEseguibile).
QString PercorsoEseguibile();

/// The settings file: the executable's path with the extension ".ini".
QString FileIni();

/// The value of a key of an INI file; the empty text (or `predefinito`) when the file does
/// not exist or the key is missing.
QString LeggiIni(const QString& file, const QString& sezione, const QString& chiave,
                 const QString& predefinito = QString());

/// Writes a key only when the file exists; returns the value in every case.
QString ScriviIni(const QString& file, const QString& sezione, const QString& chiave,
                  const QString& valore);

/// A folder of the program folder for files of the program's own ("Backup", "Log"), ending
/// with "/". Created readable by its owner only when missing; empty when it cannot be made.
QString CartellaRiservata(const QString& nome);

/// The folder "Log" of the program folder (CartellaRiservata): the run logs of the upgrades and
/// of the batch runs.
QString CartellaLog();

/// Writes a file of the program's own (a run log) whole, replacing it, readable by its owner
/// only. True when written.
bool ScriviFileRiservato(const QString& percorso, const QByteArray& dati);

/// Saves the lines of a run into the folder "Log" (CartellaLog) as <prefix><yyyyMMdd-HHmmss of
/// `quando`>.txt, one line each, CR LF after every line, UTF-8; a run that ends in the same
/// second as an earlier one gets "_2", "_3" … after the time instead of replacing its file.
/// Returns the file written, empty when it could not be written.
QString KVTSalvaLogEsecuzione(const QString& prefisso, const QDateTime& quando, const QStringList& righe);

/// Makes the program behave as if its executable were at `percorso` (an installation that
/// runs from a launcher, or a test that needs its own program folder). An empty text goes
/// back to the running executable.
void ImpostaPercorsoEseguibile(const QString& percorso);
