#pragma once

#include "u_KVTDatabase.h"
#include "u_KVTPreavviso.h"

#include <QDate>
#include <QMap>
#include <QString>

#include <optional>

/// The one rule of every command that writes months of a contract: the issue of a month, its
/// computation and consolidation, reopening, deletion, the dismissal and its undo, the changes
/// typed on the month page and the note, in the payslip window as in the batch run, the opening
/// balances of a contract taken over and the deletion of a contract. The command's work is one
/// unit of work (inside the caller's, when one is open) that first waits for and takes the locks
/// of the contract months it writes (BloccaMese, the locks the computation of a month takes),
/// oldest first, and then reads under them what it decides on: the contract's months and its
/// dismissal date. Whatever another workstation is doing in those months is waited for, and what
/// it committed is seen; while the unit lasts nobody else issues, computes, consolidates, reopens
/// or deletes them. Since every command takes its locks oldest first, two of them never wait for
/// each other in a circle.
///
/// A command that writes a month and every later one (deletion, reopening, consolidation, the
/// dismissal and its undo) locks up to the month after the contract's newest month, reading the
/// newest again once the locks are held, until no month can appear beyond them: a month another
/// workstation is issuing or computing meanwhile is waited for and then taken along, and no month
/// is issued after them until the unit ends. A batch run or an issue coming afterwards finds the
/// month before its own gone and stops: the months of a contract never have a gap.
///
/// On SQLite the unit holds the database's write lock from its start, which does the same.
///
/// A lock is waited for at most TKVTBlocchi::AttesaBlocchi (on SQLite the database's busy
/// timeout): past it the unit is given up, nothing written, and EKVTDatabase::Occupato() names
/// what is busy (TestoOccupato). Other database errors travel as EKVTDatabase. The locks are taken in one statement and
/// the months read in one more; what the unit has read under locks it already held is not read
/// again until it writes a header or a contract revision.
///
/// A command of the user that writes a contract's months runs as a Comando: however many units
/// and locks it goes through, its waits share one bound, and it ends with the busy message once
/// one of them runs out.
class TKVTMesiBloccati
{
  public:
    /// One command of the user that writes the months of a contract from the month of `dal` (to
    /// that of `al`): the issue of the next month, "Elabora", the deletion of a month, the
    /// dismissal and its undo, the deletion of the contract, the contracts window's "Salva" with
    /// the opening balances. While it lasts on this thread (TKVTAttesaComando) its waits for other
    /// workstations share the longest wait, each one getting what the earlier ones left of it;
    /// a wait that runs past it, whichever unit of work began first and whatever it waited for
    /// (its months' locks, the contract's own lock of the seniority increments, SQLite's write
    /// lock), ends with EKVTDatabase::Occupato() and the busy message: TestoOccupatoDelContratto
    /// of the contract and of `dal`..`al`, or of the months a TKVTMesiBloccati inside it was
    /// taking. From then on nothing of the command waits again: whatever another
    /// workstation holds is given up at once, and the refusal's log row is kept until the
    /// database is free (KVTScriviLog). Reads wait for nothing and go on as before.
    class Comando
    {
      public:
        Comando(const QString& numContratto, const QDate& dal, const QDate& al = QDate());

        /// True once a wait of the command has run past the bound: the command was refused.
        static bool Occupato() { return TKVTAttesaComando::Scaduta(); }

      private:
        TKVTAttesaComando m_attesa;
    };

    /// Opens the unit of work and takes the locks of the contract's months from the month of
    /// `dal` to that of `al`; with a null `al`, to the month after the contract's newest month.
    TKVTMesiBloccati(const QString& numContratto, const QDate& dal, const QDate& al = QDate());

    /// For a command whose one statement writes the month of `dal` and every later one and tells
    /// which months it wrote (the consolidation, which reopens the later months): the unit of work
    /// and the locks from the month of `dal` to the month after the newest as known before the wait,
    /// nothing read under them (Stati() and the rest stay empty). Once the statement has run,
    /// Copre() with the newest month it wrote tells whether the locks reach the month after it.
    struct SoloBlocchi
    {
    };
    TKVTMesiBloccati(const QString& numContratto, const QDate& dal, SoloBlocchi);
    /// True when the locks held reach the month after `ultimo`, the newest month the command's
    /// statement wrote: no month can be issued beyond them. Otherwise (a month was issued while the
    /// locks were waited for) takes the missing locks and gives false: the statement is run again,
    /// under them. Always true on SQLite, whose unit holds the database.
    bool Copre(const QDate& ultimo);
    TKVTMesiBloccati(const TKVTMesiBloccati&) = delete;
    TKVTMesiBloccati& operator=(const TKVTMesiBloccati&) = delete;

    /// The states of the contract's months from the month before `dal` on, read under the locks:
    /// the month's 1st → its Stato ("CONSOLIDATO", or empty while open); a month without header
    /// is absent.
    const QMap<QDate, QString>& Stati() const { return m_stati; }
    bool Presente(const QDate& mese) const;
    bool Consolidato(const QDate& mese) const;
    /// The 1st of the contract's newest month; a null date when it has none.
    QDate Ultimo() const { return m_ultimo; }
    /// The contract's dismissal date (one after the hiring date), read under the locks; a null
    /// date when the contract is not dismissed.
    QDate Licenziamento() const { return m_licenziamento; }
    /// The cause recorded for that end (a dismissal when none is recorded); read when asked.
    TKVTCausaCessazione CausaLicenziamento() const;
    /// True when the contract has a revision, read under the locks: false once another
    /// workstation has deleted it.
    bool ContrattoPresente() const { return m_contrattoPresente; }
    /// For a month after the month of the dismissal, the refusal that says so
    /// (TestoDopoLicenziamento; `emissione`: the month was to be issued, otherwise computed);
    /// empty for any other month.
    QString DopoLicenziamento(const QDate& mese, bool emissione = true) const;

    /// Ends the unit of work as TKVTTransazione::Commit does (also when nothing was written: the
    /// caller's unit may then still commit).
    void Commit() { m_transazione->Commit(); }

    /// Waits for and takes, for the unit of work open on this thread and until it ends, the
    /// contract's own lock: the one its seniority increments are brought up to date under, so that
    /// two workstations do it one after the other. It comes before the locks of the contract's
    /// months: a unit that takes both takes it first, so that two units never wait for each other in
    /// a circle. Past the longest wait EKVTDatabase::Occupato(), with the busy message of the command
    /// at work (Comando).
    static void BloccaContratto(const QString& numContratto);

    /// Waits for and takes the lock of one contract month for the unit of work open on this
    /// thread, until that unit ends (the key: the contract number and TKVTBlocchi::NumeroMese).
    /// True when it was taken now, false when the unit already held it. Throws
    /// EKVTDatabase::Occupato() with TestoOccupatoDelContratto of the month past the longest wait,
    /// EKVTDatabase when the database cannot be reached.
    static bool BloccaMese(const QString& numContratto, const QDate& mese);

    /// "Il cedolino di Luglio 2025 del contratto 00012 è in elaborazione su un'altra postazione:
    /// riprovare tra poco."; for several months "Un cedolino del contratto 00012 da Maggio 2025 a
    /// Agosto 2025 è in elaborazione …". Without a contract number (a contract not saved yet),
    /// TKVTAttesaComando::TestoOccupatoGenerico().
    static QString TestoOccupato(const QString& numContratto, const QDate& dal, const QDate& al);
    /// The busy message of the months from `dal` to `al` that the contract has payslips for, or
    /// that is to be issued, read when it is worded (with a connection of its own: the unit of work
    /// that waited may no longer read): its months run from its first payslip to the month after
    /// its newest (the month to be issued, which another workstation may be issuing); a contract
    /// without payslips has the month of its hiring, its first to be issued. The month of its
    /// opening balances has no payslip and is never named. A range past the month to be issued names
    /// its first month; a range before the contract's first month gets
    /// TKVTAttesaComando::TestoOccupatoGenerico(). A read that fails leaves the range as it is.
    /// "Un cedolino del contratto 00012 da Dicembre 2024 a Gennaio 2025 …" for a contract whose first
    /// payslip is January 2025 is "Il cedolino di Gennaio 2025 del contratto 00012 …"; with `al`
    /// FinoAlMeseDaEmettere, "Un cedolino del contratto 00012 da Gennaio 2025 a Agosto 2025 …" for a
    /// contract whose newest payslip is July 2025.
    static QString TestoOccupatoDelContratto(const QString& numContratto, const QDate& dal, const QDate& al);
    /// As `al` of a Comando: every month from `dal` to the month after the contract's newest payslip
    /// (the month to be issued), for a command that writes them all (the deletion of the contract,
    /// the opening balances, which count in every month).
    static QDate FinoAlMeseDaEmettere();
    /// The refusal of a month after the month of the contract's dismissal on `licenziamento`
    /// (`emissione`: the month was to be issued, otherwise computed), one paragraph: "Il cedolino
    /// di Febbraio 2026 non può essere emesso: il contratto è terminato con il licenziamento del
    /// 15/01/2026. Se il licenziamento è errato, annullarlo con "Annulla licenziamento" dal
    /// cedolino di Gennaio 2026 e ripetere l'operazione."
    /// The end is named by its cause, with the button that undoes it: "… con le dimissioni del
    /// 15/01/2026. Se le dimissioni sono errate, annullarle con "Annulla dimissioni" …", "… con la
    /// cessazione del 15/01/2026 (scadenza del termine). Se la cessazione è errata, annullarla con
    /// "Annulla cessazione" …".
    static QString TestoDopoLicenziamento(const QDate& mese, const QDate& licenziamento, bool emissione = true,
                                          TKVTCausaCessazione causa = TKVTCausaCessazione::Licenziamento);
    /// The month of `mese` in words with its year: "Febbraio 2026".
    static QString NomeMese(const QDate& mese);
    /// The `Stato` of a computed and locked month.
    static QString StatoConsolidato();

  private:
    /// Takes the locks of the months from `da` to `a`; true when any was taken now.
    bool Blocca(const QDate& da, const QDate& a);
    /// Reads under the locks the states from `da` on, the newest month, the dismissal and whether
    /// the contract is still there, in one statement.
    void Leggi(const QDate& da);

    /// Opens the unit of work; SQLite's write lock not obtained is the busy month of `dal`..`al`.
    void Apri(const QDate& dal, const QDate& al);

    QString m_numContratto;
    std::optional<TKVTTransazione> m_transazione;
    QDate m_primo;
    QDate m_fine; // the newest month locked
    QMap<QDate, QString> m_stati;
    QDate m_ultimo;
    QDate m_licenziamento;
    bool m_contrattoPresente = true;
};
