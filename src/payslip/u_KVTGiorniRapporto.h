#pragma once

#include "u_KVTUltimoGiorno.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

/// The payslip months' part of the relationship's last day moving (TKVTUltimoGiorno, the one door
/// every change of the last day goes through). A month issued while the relationship ended earlier got
/// its day rows only up to that day (TKVTCedolino::ScriviGiorni writes nothing after the last day);
/// once the last day moves later, its days after the former last day get the rows that issuing the
/// month gives them now, so that the month is the month of the relationship as it stands. A month
/// issued with days after a last day that has since moved earlier is opened again and named with the
/// way out; its rows are kept.
class TKVTGiorniRapporto
{
  public:
    /// Installs Allinea as the months' part of TKVTUltimoGiorno: once at start, by the program and by
    /// the tests.
    static void Installa();

    /// Inside the change's unit of work, which holds the locks of the contract's months from the day
    /// after the earlier of `prima` and `dopo` (the last day before and after the change, different; a
    /// null date while the relationship goes on):
    /// - later: Completa from `prima` to `dopo` (the rows an end kept aside, which its undo gives back,
    ///   are there by then); the months it changed and every later one open again, and the words say so: "Il rapporto di lavoro prosegue ora dopo il 15/10/2025: nel
    ///   cedolino di Ottobre 2025, già emesso, sono state scritte le righe dei giorni successivi, come
    ///   all'emissione del mese; il cedolino e i successivi vanno elaborati di nuovo.";
    /// - earlier, to a fixed term's term: the months issued past it (MesiDopoIlTermine) open again and
    ///   the words name them with the way out (Avviso): "Il rapporto di lavoro termina ora il
    ///   14/11/2025, alla scadenza del termine: il cedolino di Novembre 2025 e i successivi tornano
    ///   aperti.\r\n\r\n" and TestoMesiDopoIlTermine.
    /// Nothing to say when no month changed. Database errors, and a cancel of the day rows, travel as
    /// EKVTDatabase.
    static SKVTMesiAllineati Allinea(const QString& numContratto, const QDate& prima, const QDate& dopo);

    /// Each month of the contract already issued gets, on the days after `dopoIl` up to `fino` (the
    /// month's end when null), the rows of the issue (TKVTCedolino::ScriviGiorni with the revision in
    /// force on the month's 1st), on each day that holds no row of its own (an ordinary row, not
    /// hidden, not an opening balance); its header's working days are counted again. The 1st of the
    /// first month that changed; a null date when none did. Inside the caller's unit of work, under
    /// the locks of those months. Database errors, and a cancel of the day rows
    /// (TKVTCedolino::OperazioneAnnullata), travel as EKVTDatabase.
    static QDate Completa(const QString& numContratto, const QDate& dopoIl, const QDate& fino);

    /// A month issued without all the days of its relationship, as an earlier release or a change cut
    /// short left it: its ordinary day rows stop on `UltimaRiga`, before the month's end (or the
    /// relationship's last day in it), and a weekday of the timetable of the revision then in force
    /// comes after it, where issuing the month writes a row.
    struct SKVTMeseCorto
    {
        QDate Mese; ///< the month's 1st
        QDate UltimaRiga;
        QDate Fino; ///< the month's end, or the relationship's last day in it
    };
    /// Those months of the contract, oldest first; none when it has none. Two statements when none is
    /// short. Database errors travel as EKVTDatabase.
    static QList<SKVTMeseCorto> MesiCorti(const QString& numContratto);
    /// Writes the missing days of those months as issuing writes them (Completa), in a unit of work of
    /// its own under the locks of the months from the first of them, found again under the locks; those
    /// months and every later one open again. What the user is told: "Il cedolino di Ottobre 2025 aveva
    /// le righe dei giorni solo fino al 15/10/2025, mentre il rapporto di lavoro prosegue: sono state
    /// scritte le righe dei giorni successivi, come all'emissione del mese; il cedolino e i successivi
    /// vanno elaborati di nuovo." (one such sentence a month); empty when no month is short. Database
    /// errors, a lock waited for in vain and a cancel of the day rows travel as EKVTDatabase: nothing
    /// written.
    static QString Riallinea(const QString& numContratto);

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

};
