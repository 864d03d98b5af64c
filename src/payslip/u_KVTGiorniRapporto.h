#pragma once

#include <QDate>
#include <QString>
#include <optional>

/// The day rows of the months already issued when the relationship's last day moves later: an end
/// undone, a fixed term extended by a revision. A month issued while the relationship ended earlier
/// got its day rows only up to that day (TKVTCedolino::ScriviGiorni writes nothing after the last
/// day); once the last day moves, its days after the former last day get the rows that issuing the
/// month gives them now, so that the month is the month of the relationship as it stands.
class TKVTGiorniRapporto
{
  public:
    /// Inside the caller's unit of work, which holds the locks of the contract's months from the
    /// month of the day after `ultimoPrima`: each month of the contract already issued gets, on the
    /// days after `ultimoPrima` up to the relationship's last day as the archive now holds it
    /// (KVTLeggiLimitiRapporto; the month's end when the relationship goes on), the rows of the
    /// issue (TKVTCedolino::ScriviGiorni with the revision in force on the month's 1st), on each
    /// day that holds no row of its own (an ordinary row, not hidden, not an opening balance); its
    /// header's working days are counted again. The 1st of the first month that changed; a null date
    /// when none did. Database errors, and a cancel of the day rows (TKVTCedolino::
    /// OperazioneAnnullata), travel as EKVTDatabase.
    static QDate Completa(const QString& numContratto, const QDate& ultimoPrima);

    /// After a save of the contract's revisions: when the relationship's last day, `ultimoPrima`
    /// before the save, now comes later (a revision extended the term, or made the contract
    /// open-ended), the months already issued get their days after it (Completa), in a unit of work
    /// of its own that holds the locks of the months from that day's on, and those months and every
    /// later one open again. What the user is told: "Il rapporto di lavoro prosegue ora dopo il
    /// 15/10/2025: nel cedolino di Ottobre 2025, già emesso, sono state scritte le righe dei giorni
    /// successivi, come all'emissione del mese; il cedolino e i successivi vanno elaborati di nuovo.";
    /// when the rows could not be written (Riuscita false), which month to delete and issue again and
    /// why; Testo empty when no month changed.
    struct SKVTProroga
    {
        QString Testo;
        bool Riuscita = true;
    };
    static SKVTProroga Proroga(const QString& numContratto, const QDate& ultimoPrima);

    /// Months issued past the term of a fixed-term contract that ended the relationship on it (no
    /// end recorded, no revision extending it), as an earlier release let an office issue them: the
    /// term, the first month with days after it (the term's own when it holds rows after the term)
    /// and the newest month.
    struct SKVTMesiDopoIlTermine
    {
        QDate Termine;
        QDate Dal;
        QDate Al;
    };
    /// Those months of the contract; none when it has none. Database errors travel as
    /// EKVTDatabase.
    static std::optional<SKVTMesiDopoIlTermine> MesiDopoIlTermine(const QString& numContratto);
    /// The months in words with the way out, one line: "cedolini da Agosto 2026 a Settembre 2026
    /// emessi dopo la scadenza del termine del 19/07/2026: …".
    static QString TestoMesiDopoIlTermine(const SKVTMesiDopoIlTermine& mesi);

    /// The relationship's last day of the contract as the archive holds it now (the recorded end, a
    /// fixed term's term, or a null date when the relationship goes on). Database errors travel as
    /// EKVTDatabase.
    static QDate UltimoGiorno(const QString& numContratto);
};
