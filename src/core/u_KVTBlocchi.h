#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

/// The busy message of a wait that ran out, worded only then: it may read what it names (the months
/// a contract has) with a connection of its own (TKVTDatabase::FuoriDallUnita), since the unit of
/// work the wait belonged to can no longer read.
using TKVTTestoOccupato = std::function<QString()>;

/// The locks of the units of work and the waits for what another workstation holds.
///
/// A lock is named by a text and a number: a contract's number and one of its months
/// (NumeroMese: year x 100 + month), or the number Proprio (0, which no month uses) for the
/// contract's own lock. Two workstations asking for the same lock queue up, the second one going
/// on once the first one's unit of work has ended, and then seeing what it committed.
/// PostgreSQL: a transaction-level advisory lock; SQLite: nothing, since a unit of work holds the
/// database's write lock from its start. A lock the unit already holds is not asked for again (a
/// savepoint undone makes the unit forget it, and it is asked for again).
///
/// Every wait for another workstation (a lock asked for on PostgreSQL, a unit of work begun on
/// SQLite, any statement that gives up waiting) lasts at most AttesaBlocchi and then fails with
/// EKVTDatabase::Occupato(), nothing of the unit kept; its text is the busy message the caller
/// gives or, when it gives none, the one of the command at work (TKVTAttesaComando), never the
/// driver's.
class TKVTBlocchi
{
  public:
    /// The number of a contract's own lock: no month has it.
    static constexpr int Proprio = 0;
    /// The number of the lock of the month of `mese`: year x 100 + month (202507).
    static int NumeroMese(const QDate& mese);
    /// The 1st of the month whose lock has the number `numero`.
    static QDate MeseDelNumero(int numero);
    /// The SQL expression (PostgreSQL) of the number of the lock of the month of the timestamp
    /// expression `data`, as NumeroMese gives it.
    static QString SqlNumeroMese(const QString& data);

    /// Waits for and takes, for the open unit of work of this thread and until it ends, the locks
    /// of several numbers of one name, asked for in the order given, all in one statement (those
    /// the unit already holds are not asked for again). Throws EKVTDatabase (Occupato() when the
    /// wait went past AttesaBlocchi, with `testoOccupato` as its text when given); `preso` becomes
    /// true when any lock was taken now.
    static void Blocca(const QString& nome, const QList<int>& numeri, bool* preso = nullptr,
                       const TKVTTestoOccupato& testoOccupato = {});
    /// The locks of the numbers a query gives (`numeri`: a SELECT of one integer column, in the
    /// order the locks are taken, its values bound from `parametri`), read and locked in one
    /// statement: numbers the unit already holds are taken again, which waits for nothing. The
    /// numbers locked, in order; none on SQLite, where the query does not run. Throws as Blocca.
    static QList<int> BloccaElenco(const QString& nome, const QString& numeri, const QVariantList& parametri,
                                   const TKVTTestoOccupato& testoOccupato = {});

    /// The longest wait, in milliseconds, for a lock another workstation holds: PostgreSQL's
    /// lock_timeout (30 seconds), SQLite's busy timeout when a unit of work begins (15 seconds).
    /// A statement that waits longer fails with EKVTDatabase::Occupato(). On PostgreSQL it bounds
    /// every statement, the locks asked for and the rows another workstation's unit of work is
    /// writing alike: a connection waits so long outside a unit of work, and each unit begins with
    /// what is left of it to the command at work on this thread (TKVTAttesaComando).
    static int AttesaBlocchi();
    /// PostgreSQL's lock_timeout of every connection when it opens, in milliseconds.
    static constexpr int AttesaPostgreSQL = 30000;
    /// Sets that wait for both databases (0 or less: the defaults again), for the units of work
    /// begun from now on.
    static void ImpostaAttesaBlocchi(int millisecondi);
};

/// The waits of one command of the user on this thread (a command that writes a contract's
/// months, TKVTMesiBloccati::Comando): the command waits for other workstations within one bound,
/// whichever of its waits runs out first, and no driver's text reaches the user. While an object
/// lives on this thread (objects nest; the outermost one ends the command):
///  - its waits (a unit of work begun on SQLite, a lock asked for on PostgreSQL) share one bound,
///    TKVTBlocchi::AttesaBlocchi: each one gets what the earlier ones have left of it, however they
///    ended (a lock obtained after 20 of 30 seconds leaves 10 to the next); on PostgreSQL every
///    statement of a unit begun meanwhile waits at most what is left (a row another workstation is
///    writing included), and after the unit's locks what their wait left;
///  - page commands that come while the command runs wait for its end (AlTermine);
///  - a wait that runs past what it got (or any statement that gives up waiting) fails with
///    EKVTDatabase::Occupato() and the busy message of the innermost object as its text;
///  - from then on, until the outermost object ends, nothing on this thread waits for another
///    workstation: a unit of work begun, or a lock asked for, that another workstation holds gives
///    up at once (Occupato(), the same message); a log row is written only when the database
///    takes it at once, otherwise it is kept and written once the database is free (KVTScriviLog).
/// Outside any command a statement that gives up waiting fails with TestoOccupatoGenerico().
class TKVTAttesaComando
{
  public:
    explicit TKVTAttesaComando(const QString& testoOccupato);
    /// A command whose busy message is worded when a wait runs out.
    explicit TKVTAttesaComando(TKVTTestoOccupato testoOccupato);
    ~TKVTAttesaComando();
    TKVTAttesaComando(const TKVTAttesaComando&) = delete;
    TKVTAttesaComando& operator=(const TKVTAttesaComando&) = delete;

    /// True while a command is open on this thread and one of its waits has run past the bound.
    static bool Scaduta();
    /// True while a command is open on this thread.
    static bool Attiva();
    /// Runs `azione` once the outermost command of this thread has ended; at once when none is
    /// open. Work that must not run inside another command (a command of a page that came while
    /// this one let the window messages run) goes here.
    static void AlTermine(std::function<void()> azione);
    /// "I dati richiesti sono in uso su un'altra postazione: l'operazione non è stata eseguita,
    /// riprovare tra poco."
    static QString TestoOccupatoGenerico();

  private:
    TKVTTestoOccupato m_testoPrecedente;
};
