#pragma once

#include <QHash>
#include <QString>

/// The version information of a program file: the file version and the other texts a program
/// carries about itself (product name, description, ...).
///
/// Programs on this platform carry no version resource. The running program knows its own
/// version from the build (the project version, written as four numbers like a Windows file
/// version: 4.1.0 is "4.1.0.0"); any other file has no version information, so its texts are
/// empty and LastError() tells why (ENOENT for a missing file, ENODATA otherwise).
class VerInfo
{
public:
    /// Describes the running program.
    VerInfo();

    /// The file whose version information was read.
    QString FileName() const { return m_fileName; }
    /// Sets the file and reads its version information (replacing whatever was read before).
    void SetFileName(const QString& file);

    /// The file version ("4.1.0.0"); empty when the file has no version information.
    QString FileVersion() const { return Valore(QStringLiteral("FileVersion")); }
    /// One of the named texts (CompanyName, FileDescription, FileVersion, InternalName,
    /// LegalCopyright, LegalTrademarks, OriginalFilename, ProductName, ProductVersion,
    /// Comments, PrivateBuild, SpecialBuild); empty when absent.
    QString Valore(const QString& nome) const { return m_valori.value(nome); }
    /// 0 after a successful read, otherwise the reason the file has no version information.
    int LastError() const { return m_lastError; }

    /// Empties every text and sets the last error to 0.
    void Clear();
    /// Reads the version information of FileName().
    void Read();

private:
    QString m_fileName;
    QHash<QString, QString> m_valori;
    int m_lastError = 0;
};

/// The program version in the form the main window's caption and the schema seeding use: the
/// first three numbers of a file version ("4.1.2.345" gives "4.1.2"). Empty when the text
/// does not start with whole numbers.
QString KVTVersioneBreve(const QString& fileVersion);
