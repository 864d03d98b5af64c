#pragma once

#include "kvt_interazione_scriptata.h"
#include "u_KVTConnessioni.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

/// Test failures print texts as text.
inline void PrintTo(const QString& testo, std::ostream* os)
{
    *os << '"' << testo.toStdString() << '"';
}

// Test support: every test that touches the database runs on both backends, each on a fresh
// database of its own with the schema applied. PostgreSQL is reached through KVT_TEST_PG
// (a connection string without driver and database, e.g. "host=/tmp/pg;port=54329;user=postgres");
// the test command always provides it, and a missing server is a failure, never a skip.

enum class KVTBackend
{
    SQLite,
    PostgreSQL,
};

std::string KVTNomeBackend(const ::testing::TestParamInfo<KVTBackend>& info);

/// A program folder of its own ("gruv" with its gruv.ini) whose settings point at a fresh
/// database of the backend. The program behaves as if it ran from this folder while the
/// object lives.
class KVTAmbienteTest
{
public:
    /// `conSchema`: the database gets every schema script of the program; otherwise it is empty.
    explicit KVTAmbienteTest(KVTBackend backend, bool conSchema = true);
    ~KVTAmbienteTest();

    KVTBackend Backend() const { return m_backend; }
    /// The program folder, ending with "/".
    QString Cartella() const;
    QString FileIni() const;
    QString NomeDatabase() const { return m_nomeDatabase; }
    /// The connection string of the settings file (the one the program uses).
    QString StringaConnessione() const;

private:
    KVTBackend m_backend;
    QTemporaryDir m_cartella;
    QString m_nomeDatabase;
};

/// Writes the settings file of a program folder with a connection-string template.
void KVTScriviIniTest(const QString& fileIni, const QString& modello, const QString& nomeDB,
                      const QString& server = QStringLiteral("localhost"),
                      const QString& utente = QString(), const QString& password = QString());

/// The connection pairs of KVT_TEST_PG; fails the test when it is not set.
TKVTCoppieConnessione KVTServerPostgreSQL();

/// A PostgreSQL role of the test server that must give its password (the test command sets the
/// server up so), owner of the database `nomeDatabase`, so it may create the schema there. Its
/// name and password.
QPair<QString, QString> KVTUtentePostgreSQLConPassword(const QString& nomeDatabase);

/// Base of the tests that run on both backends (instantiate with KVT_SU_ENTRAMBI). Each test
/// gets a fresh database with the schema, the scripted interaction installed and the default
/// user logged out.
class KVTTestDatabase : public ::testing::TestWithParam<KVTBackend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Override to start from an empty database instead of the full schema.
    virtual bool ConSchema() const { return true; }

    std::unique_ptr<KVTAmbienteTest> ambiente;
    TKVTInterazioneScriptata interazione;
};

#define KVT_SU_ENTRAMBI(Suite)                                                                          \
    INSTANTIATE_TEST_SUITE_P(Backend, Suite,                                                            \
                             ::testing::Values(KVTBackend::SQLite, KVTBackend::PostgreSQL), KVTNomeBackend)

/// The texts of the log rows a source wrote at a level, oldest first.
QStringList KVTRigheLog(const QString& sorgente, int livello);

/// While it lives, the database refuses every row of tb_Log (the table is set aside under
/// another name), as a full disk or a broken log table would: the log writer fails wherever it
/// is called, inside a unit of work too.
class KVTLogRifiutato
{
public:
    KVTLogRifiutato();
    ~KVTLogRifiutato();
};

class QWidget;

/// True when the file or folder exists and neither its group nor anyone else may read, write
/// or enter it.
bool KVTSoloProprietario(const QString& percorso);

/// Saves a picture of a window as the user sees it into the build's "test-artifacts" folder
/// ("<nome>.png"), for a person to look at; the file's path.
QString KVTSalvaSchermata(QWidget* finestra, const QString& nome);

/// Runs pending window messages for a while (for tests of real windows).
void KVTAttendi(int millisecondi);
