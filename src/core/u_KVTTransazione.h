#pragma once

#include "u_KVTBlocchi.h"

#include <QString>
#include <any>
#include <functional>

/// One unit of work on this thread: it begins a transaction, and every TKVTDatabase created
/// while it is open works inside it. Commit() makes the work permanent; a guard destroyed
/// without Commit() rolls everything back. Guards nest: only the outermost one commits, and
/// an inner guard left without Commit() makes the whole unit roll back.
///
/// A statement the database refuses inside the unit spoils it, also when the caller catches
/// the error and goes on (PostgreSQL aborts the whole transaction; SQLite is held to the same
/// rule): Commit() then rolls everything back and throws, so a save can never report success
/// for work that was not stored. Code that catches a database error inside a unit of work and
/// means to go on works under a TKVTPuntoRipristino.
///
/// On SQLite the outermost unit takes the database's write lock when it begins, waiting for
/// another workstation's as the locks of u_KVTBlocchi wait (TKVTBlocchi::AttesaBlocchi).
class TKVTTransazione
{
  public:
    /// Throws EKVTDatabase when the database cannot be reached, and EKVTDatabase::Occupato() when
    /// SQLite's write lock was not obtained within the longest wait: its text is `testoOccupato`'s
    /// or, without it, the busy message of the command at work (TKVTAttesaComando).
    TKVTTransazione();
    explicit TKVTTransazione(const TKVTTestoOccupato& testoOccupato);
    ~TKVTTransazione();
    TKVTTransazione(const TKVTTransazione&) = delete;
    TKVTTransazione& operator=(const TKVTTransazione&) = delete;

    /// Throws EKVTDatabase when the commit fails, or when a statement of the unit failed
    /// (then everything is rolled back).
    void Commit();

    /// True while a unit of work is open on this thread.
    static bool Attiva();
    /// True when the open unit of work of this thread can no longer commit, because one of its
    /// statements failed outside a savepoint that undid it.
    static bool Fallita();
    /// True when the open unit of work of this thread can no longer commit, for a failed
    /// statement (Fallita) or an inner unit left without Commit(): it will be rolled back.
    static bool Compromessa();
    /// Runs `azione` once the outermost unit of work of this thread has ended (committed or
    /// rolled back) and its connection is free; at once when no unit is open. Work that must
    /// outlive a rollback (the log line of the failure that spoiled the unit) goes here.
    static void AlTermine(std::function<void()> azione);
    /// Runs `azione` once the outermost unit of work of this thread has committed, before what
    /// waits for its end (AlTermine); forgotten when it is rolled back. At once when no unit is
    /// open. What belongs to the unit's work but cannot live in the database (the log row the
    /// database refused) goes here.
    static void AlCommit(std::function<void()> azione);

    /// What the open unit of work of this thread has read and keeps until it ends, by key:
    /// reference data a unit would otherwise read again and again (the movement catalogue, the
    /// holidays of a month), and the locks it holds (TKVTBlocchi). Nullptr outside a unit of work
    /// or when the key holds nothing.
    static const std::any* Ricordo(const QString& chiave);
    /// Keeps `valore` under `chiave` until the unit ends (nothing outside a unit). A statement of
    /// the unit that names `tabella` and reads nothing (a write), or a savepoint undone, forgets it.
    static void Ricorda(const QString& chiave, const QString& tabella, std::any valore);

  private:
    void Inizia(const TKVTTestoOccupato& testoOccupato);

    bool m_conclusa = false;
};

/// A savepoint in the open unit of work of this thread, for work that may fail without
/// spoiling the unit (the log writer's row, a command whose failure the caller handles).
/// Rilascia() keeps the work done under it; a point destroyed without Rilascia() undoes that
/// work, and a statement that failed under it no longer counts against the unit. Outside a
/// unit of work it does nothing (each statement is its own transaction there).
class TKVTPuntoRipristino
{
  public:
    /// Throws EKVTDatabase when the savepoint cannot be taken (the unit has already failed).
    TKVTPuntoRipristino();
    ~TKVTPuntoRipristino();
    TKVTPuntoRipristino(const TKVTPuntoRipristino&) = delete;
    TKVTPuntoRipristino& operator=(const TKVTPuntoRipristino&) = delete;

    /// Keeps the work done under the point.
    void Rilascia();
    /// Keeps the work done under the point without a statement of its own: the point stays
    /// taken and ends with the unit of work (its commit keeps the work, its rollback undoes it).
    void Mantieni();

  private:
    QString m_nome;
    QString m_connessione;
    bool m_fallitaPrima = false;
    bool m_concluso = false;
};
