#pragma once

#include <QDate>
#include <QString>

#include <functional>

/// What bringing the months of a contract in line with its relationship's moved last day did: the
/// last day before and after the change (a null date while the relationship goes on), the first
/// month opened again and the words the user is told once the change's unit of work has committed.
struct SKVTMesiAllineati
{
    QDate Prima;
    QDate Dopo;
    /// The 1st of the first month opened again (with every later one); null when none was.
    QDate Riaperto;
    /// Empty when no month issued had to change.
    QString Testo;
    /// True when the words warn (months left with days after the last day) rather than inform.
    bool Avviso = false;

    bool operator==(const SKVTMesiAllineati&) const = default;
};

/// The one door of every change that can move the relationship's last day (the end recorded, or a
/// fixed term's term; none while the relationship goes on, KVTUltimoGiornoRapporto on what the
/// archive holds): a revision saved or deleted, an end recorded or undone. The change opens the door
/// inside its own unit of work before it writes, and follows it (Segui) after it has written, before
/// the commit: the months already issued are then brought in line with the last day as it now stands
/// in that same unit, or nothing of the change is kept.
///
/// - The last day moves later (a longer term, an open-ended contract, a shortening revision deleted,
///   an end undone): the issued months get, on the days after the former last day, the rows that
///   issuing the month gives them, and open again.
/// - It moves earlier (a shorter term, an extending revision deleted): the issued months holding
///   days after the new last day open again (never left consolidated paying after it), and the words
///   name them with the way out; their rows are kept.
///
/// The months' part is the payslip months' (they write the day rows and reopen months): they install
/// it once at start (Installa); until then a move over issued months is refused with an error, never
/// passed over. Every change of the last day takes the contract's own lock first
/// (TKVTMesiBloccati::BloccaContratto), so that two changes of one contract follow each other and each
/// reads the day the other left; the months' locks come after it, from the month of the day after
/// the earlier of the two last days.
class TKVTUltimoGiorno
{
  public:
    /// The months' part: for the contract, the last day before and after the change (different), under
    /// the locks of the months from the day after the earlier of the two, in the change's unit of work.
    /// Database errors travel as EKVTDatabase.
    using TKVTAllineamento =
        std::function<SKVTMesiAllineati(const QString& numContratto, const QDate& prima, const QDate& dopo)>;
    static void Installa(TKVTAllineamento allineamento);

    /// Inside the change's unit of work (TKVTTransazione open on this thread): takes the contract's own
    /// lock and reads the last day before the change (one statement each). Database errors travel as
    /// EKVTDatabase, a lock waited for past the longest wait as EKVTDatabase::Occupato().
    explicit TKVTUltimoGiorno(const QString& numContratto);

    /// The last day before the change; null while the relationship went on.
    const QDate& Prima() const { return m_prima; }

    /// After the change, in the same unit of work: reads the last day again (one statement) and, when
    /// it moved, takes the locks of the months from the day after the earlier of the two and brings
    /// the issued months in line. Database errors travel as EKVTDatabase: the caller's unit is then
    /// rolled back whole.
    SKVTMesiAllineati Segui();

    /// The relationship's last day as the archive holds it now; null while it goes on. One statement.
    static QDate Leggi(const QString& numContratto);

  private:
    QString m_numContratto;
    QDate m_prima;
};
