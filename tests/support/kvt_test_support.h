#pragma once

#include "kvt_interazione_scriptata.h"
#include "u_KVTConnessioni.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QWidget;

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

class QComboBox;
class QTableWidget;
class QWidget;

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

    /// A new program folder whose database is a copy of this one's as it stands (the file on
    /// SQLite; on PostgreSQL a new database with this one as its template, so the program's
    /// connections are closed first). The program then runs from the copy.
    std::unique_ptr<KVTAmbienteTest> Copia() const;
    /// The program runs from this folder again (its connections closed first).
    void Attiva() const;

private:
    struct SenzaDatabase
    {
    };
    KVTAmbienteTest(KVTBackend backend, SenzaDatabase);
    /// The settings file and a database filled from `origine` (the file to copy on SQLite, the
    /// template on PostgreSQL; empty: an empty database), and the program running from here.
    void Prepara(const QString& origine);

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

/// Logs a user of that level in (name "TEST<level>", state 0) for the rights of the logic.
void KVTAccedi(int livello);

/// KVTTestDatabase with an administrator logged in: the base of the tests of logic that stores
/// data only a logged-in user of the right level may change.
class KVTTestAmministratore : public KVTTestDatabase
{
protected:
    void SetUp() override;
};

/// KVTTestAmministratore for the tests of windows: the regional settings are Italian (the
/// decimal comma, dates day first), as the program sets them at its start.
class KVTTestFinestre : public KVTTestAmministratore
{
protected:
    void SetUp() override;
    void TearDown() override;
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

/// Makes tb_Log refuse for itself, by a trigger that raises, the rows `condizione` selects (an SQL
/// condition on NEW, the same on both databases; every row when empty): the database's own
/// refusal, never a busy one. True once the trigger is in place.
bool KVTTriggerRifiutaLog(const QString& condizione = QString());

class QWidget;

/// True when the file or folder exists and neither its group nor anyone else may read, write
/// or enter it.
bool KVTSoloProprietario(const QString& percorso);

/// True once the process has ended: gone, or a zombie waiting for its parent to collect it.
bool KVTProcessoFinito(qint64 pid);

/// The seed of a test's rounds drawn at random: the number in KVT_SEME when it is set (to repeat a
/// run), otherwise a new one; printed either way with the line that repeats the run, and kept as
/// the test's property "seme" in the test's report.
quint32 KVTSeme();

/// Runs `modifica` as another workstation would, outside any command of the program's windows: what
/// it changes is not told to the windows of this program (TKVTAvvisiModifiche), as no change made
/// on another workstation is.
void KVTAltraPostazione(const std::function<void()>& modifica);

/// The machine's load over its processors: the processes that want a processor (the load average
/// of the last minute, or those runnable now when more, read from /proc/loadavg) over the
/// processors the test may use; at least 1 (a machine no busier than its processors), at most 5,
/// so that a wait stretched by it stays well within ctest's bound of a test.
double KVTCaricoMacchina();

/// The bound of a wait, stretched by the machine's load: `millisecondi` is what the wait may take
/// on a machine no busier than its processors, and on a busier one as many times more as the
/// machine's load over its processors (KVTCaricoMacchina, the most seen since the wait began, read
/// again at most twice a second). A window manager, an X server, a page process, a child process get their
/// share of the processors as the machine's other work lets them: a wait for them ends by its bound
/// on a busy machine as late, in their time, as on a quiet one.
class KVTLimiteAttesa
{
public:
    explicit KVTLimiteAttesa(int millisecondi);

    /// True once the wait has taken its bound.
    bool Scaduto();

private:
    qint64 m_millisecondi;
    double m_carico = 1;
    qint64 m_letturaCarico = 0;
    QElapsedTimer m_orologio;
};

/// Runs pending window messages for a while (for tests of real windows).
void KVTAttendi(int millisecondi);
/// Runs pending window messages until the condition holds or the bound is reached (`millisecondi`
/// on a quiet machine, stretched by the machine's load: KVTLimiteAttesa): true as soon as it is
/// seen holding once, false when it never held. A passing state (a process seen sleeping in its
/// wait for a lock, between two tries) counts once seen.
bool KVTAttendiFinche(const std::function<bool()>& condizione, int millisecondi = 20000);

class QMessageBox;

/// The message box on screen, or nullptr while none shows.
QMessageBox* KVTMessaggioMostrato();

/// Acts on a window that a modal loop shows (a dialog's exec, a message box, a picker) once it
/// is in the state the test needs: `pronto` is asked every 10 ms from the event loop and, the
/// first time it holds, `azione` runs once. The wait is bounded: past `millisecondi` (on a quiet
/// machine, stretched by the machine's load: KVTLimiteAttesa) the test fails and the active modal
/// window, if any, is rejected, so that the call that opened it returns instead of waiting for
/// ever. The flag becomes true once the action has run.
/// A wait still open when its test ends is closed then, failing that test: its action never runs
/// in a later test (on the windows and variables of a test that has ended). Its timer, a child of
/// the application, is named "kvt_quando_pronto".
std::shared_ptr<bool> KVTQuandoPronto(const std::function<bool()>& pronto, const std::function<void()>& azione,
                                      int millisecondi = 20000);
/// Closes the waits of KVTQuandoPronto still open, failing the running test for each whose action
/// has not run. The test programs' main calls it at the end of every test.
void KVTChiudiAtteseDelTest();

/// The visible top-level window of that object name (a dialog of the program), or null.
QWidget* KVTFinestraVisibile(const QString& nomeOggetto);

/// True when the window is the active one and the field has its keyboard focus: the state in
/// which what a clerk types reaches the field (on an X server the window manager activates a
/// window some time after it is shown).
bool KVTPronto(QWidget* campo);

/// Runs pending window messages until the widget shows something drawn (its picture holds more
/// than one colour: a page view that has painted its page), at most `millisecondi`; true once it
/// does.
bool KVTAttendiDisegno(QWidget* vista, int millisecondi = 20000);

/// True once the window stands as the desktop leaves it when it opens: on screen (exposed), framed
/// by the window manager on an X server, and each of its page views has made its drawing surface
/// (the view's drawing widget, its focus proxy, shows), which may make the window's native window
/// again.
bool KVTFinestraSistemata(QWidget* finestra);

/// Copies every file below the folder `da` to the same place below `a` (a program folder's
/// runtime files, for instance).
void KVTCopiaCartella(const QString& da, const QString& a);

/// Saves a picture of the window as "<nome>.png" in the folder "test-artifacts" of the build, to
/// be looked at by eye; returns the file, empty when it could not be written.
QString KVTSalvaSchermata(QWidget* finestra, const QString& nome);

/// Chooses the item of a combo box with that text as a user does (selected, then "activated");
/// fails the test when there is no such item.
void KVTScegliVoce(QComboBox* combo, const QString& testo);

/// The row (0-based) of a value in the first column of a SELECT, as a row picker over that SELECT
/// shows it: what a test chooses a picker row by. Fails the test when no row has it.
int KVTRigaSelezione(const QString& sql, const QVariantList& parametri, const QString& valore);

/// Presses and releases a key on a control as a user does: the control takes it first, and what it
/// leaves goes on to its window (Enter to the default button of a dialog, Esc to the window).
void KVTPremiTasto(QWidget* controllo, int tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier);
/// How a clerk reaches a field: a mouse click on it, or Tab from the field before it.
enum class KVTIngresso
{
    Clic,
    Tab,
};
/// Types into a field as a clerk does, with real input events: the window made active, the field
/// reached by a click in its middle (or by Tab from the field before it), the keys typed one by
/// one, then, with `esci`, Tab to leave it. Fails the test when the field does not get the focus.
void KVTDigitaCampo(QWidget* campo, const QString& tasti, KVTIngresso ingresso = KVTIngresso::Clic,
                    bool esci = true);

/// The items of a combo box, in order.
QStringList KVTVociCombo(const QComboBox* combo);
/// The texts of a grid row, column by column (empty for a cell without item).
QStringList KVTRigaGriglia(const QTableWidget* griglia, int riga);

/// Collects the warnings and errors Qt reports while the object lives (a window that
/// complains about its layout, a connection to a missing slot); they still reach the output.
class KVTAvvisiQt
{
public:
    KVTAvvisiQt();
    ~KVTAvvisiQt();
    KVTAvvisiQt(const KVTAvvisiQt&) = delete;
    KVTAvvisiQt& operator=(const KVTAvvisiQt&) = delete;

    QStringList Avvisi;
};
