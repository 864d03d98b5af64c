/*
 * Keeps a contract's already issued payslip months in step when the relationship's last day
 * changes, and repairs months left short. When the last day moves later, Completa writes the
 * issue's day rows on the empty days after the former last day and recounts each changed month's
 * header. When it moves earlier to a fixed term's term, MesiDopoIlTermine finds the months issued
 * past it. In both cases Allinea reopens the months from the first affected one and builds the
 * user's text. MesiCorti finds months whose ordinary rows stop before a timetable weekday, and
 * Riallinea completes them under the months' locks. Every query goes through Apri, so any database
 * failure surfaces as EKVTDatabase.
 */
#include "u_KVTGiorniRapporto.h"

#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "u_KVTDatabase.h"
#include "u_KVTFrazioneMese.h"
#include "u_KVTMesiBloccati.h"
#include "u_KVTPreavviso.h"
#include "u_KVTUtils.h"

#include <QList>
#include <QSet>
#include <algorithm>

namespace
{
QDate PrimoDelMese(const QDate& data)
{
    return QDate(data.year(), data.month(), 1);
}

QDate FineDelMese(const QDate& data)
{
    // Example: 14/02/2025 gives 01/02/2025, then 01/03/2025, then one day back to 28/02/2025, so
    // leap years and month lengths come from QDate.
    return PrimoDelMese(data).addMonths(1).addDays(-1);
}

void Apri(TKVTDatabase& db, const QString& sql, const QVariantList& parametri)
{
    // Turns a failed open into an exception, so the callers read results without checking for
    // failure.
    if (!db.Apri(sql, parametri))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
}

} // namespace

void TKVTGiorniRapporto::Installa()
{
    // Must run once at start, before any change of the last day reaches the months; otherwise
    // TKVTUltimoGiorno has no months' part to call.
    TKVTUltimoGiorno::Installa(&TKVTGiorniRapporto::Allinea);
}

SKVTMesiAllineati TKVTGiorniRapporto::Allinea(const QString& numContratto, const QDate& prima, const QDate& dopo)
{
    SKVTMesiAllineati esito;
    esito.Prima = prima;
    esito.Dopo = dopo;
    // Later means a known former last day and either no new one (the relationship now goes on) or
    // a later one. Example: prima 15/10/2025 and dopo null give later. A null prima, or a new day
    // before the old, takes the earlier branch.
    const bool piuTardi = prima.isValid() && (!dopo.isValid() || dopo > prima);
    QDate riaperto;
    if (piuTardi)
    {
        riaperto = Completa(numContratto, prima, dopo);
        // A null date means Completa wrote no row, so the result keeps no text and no reopened
        // month.
        if (!riaperto.isValid())
            return esito;
        esito.Testo = QStringLiteral("Il rapporto di lavoro prosegue ora dopo ") +
                      KVTDataConArticolo(QStringLiteral("il"), prima) + QStringLiteral(": nel cedolino di ") +
                      TKVTCedolino::NomeMese(riaperto) +
                      QStringLiteral(", già emesso, sono state scritte le righe dei giorni successivi, come "
                                     "all'emissione del mese; il cedolino e i successivi vanno elaborati di nuovo.");
    }
    else
    {
        // Earlier: the months issued past a term open again, their rows kept, and are named with the
        // way out. An end recorded leaves no month after it (its command refuses one), and takes the
        // rest of its own month aside itself.
        const std::optional<SKVTMesiDopoIlTermine> oltre = MesiDopoIlTermine(numContratto);
        if (!oltre)
            return esito;
        riaperto = oltre->Dal;
        esito.Avviso = true;
        QString mesi = TestoMesiDopoIlTermine(*oltre);
        // The month text always starts with a lowercase "cedolino" or "cedolini", so its first
        // character exists and is raised to start the paragraph.
        mesi[0] = mesi.at(0).toUpper();
        esito.Testo = QStringLiteral("Il rapporto di lavoro termina ora ") +
                      KVTDataConArticolo(QStringLiteral("il"), oltre->Termine) +
                      QStringLiteral(", alla scadenza del termine: il cedolino di ") + TKVTCedolino::NomeMese(riaperto) +
                      QStringLiteral(" e i successivi tornano aperti.\r\n\r\n") + mesi;
    }
    // Reopens from the first changed month, or from the first month past the term, and the later
    // months with it. A failure aborts the whole change.
    if (!TKVTCedolino().RiapriCedolini(numContratto, riaperto))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    esito.Riaperto = riaperto;
    return esito;
}

QDate TKVTGiorniRapporto::Completa(const QString& numContratto, const QDate& dopoIl, const QDate& ultimo)
{
    if (numContratto.isEmpty() || !KVTDataRapportoImpostata(dopoIl))
        return QDate();
    // Rows belong only to the days after the former last day. Example: dopoIl 15/10 and ultimo
    // 15/10 give dopo 16/10 after ultimo, so there is nothing to write.
    const QDate dopo = dopoIl.addDays(1);
    if (ultimo.isValid() && ultimo < dopo)
        return QDate();

    // The months issued from the one of the first day on, and the days that hold rows of their own.
    TKVTDatabase db;
    QList<QDate> mesi;
    // Ordered by date, so the list runs oldest first and its last entry is the newest issued
    // month.
    Apri(db, QStringLiteral("SELECT Data FROM tb_Cedolini WHERE Contratti_Num = ? AND Data >= ? ORDER BY Data"),
         {numContratto, PrimoDelMese(dopo)});
    for (db.First(); !db.Eof(); db.Next())
        mesi.append(PrimoDelMese(db.Fields(0).AsDate()));
    if (mesi.isEmpty())
        return QDate();
    // Example: with no new last day and November 2025 the newest month, the range ends on
    // 30/11/2025. A new last day of 20/10/2025 would end it there.
    const QDate fino = ultimo.isValid() ? std::min(ultimo, FineDelMese(mesi.last())) : FineDelMese(mesi.last());
    QSet<QDate> pieni;
    // Days that already hold an ordinary, visible, non-opening row are never rewritten; the loop
    // below skips them.
    Apri(db,
         QStringLiteral("SELECT DISTINCT Data FROM tb_Movimenti WHERE Contratto_Num = ? AND Data >= ? AND Data <= ? AND "
                        "Speciale = 0 AND (Deposito = 0 OR Deposito IS NULL) AND (Nascosto = 0 OR Nascosto IS NULL)"),
         {numContratto, dopo, fino});
    for (db.First(); !db.Eof(); db.Next())
        pieni.insert(db.Fields(0).AsDate());

    QDate primoCambiato;
    TKVTContratti contratti;
    for (const QDate& mese : std::as_const(mesi))
    {
        // Clips the range to this month. Example: October 2025 with dopo 16/10 gives 16/10 to
        // 31/10. A month wholly after fino gets dal after al and is skipped.
        const QDate dal = std::max(dopo, mese);
        const QDate al = std::min(FineDelMese(mese), fino);
        if (dal > al)
            continue;
        // The revision the month is issued for, with the relationship as it stands.
        const SKVTDatiContratto revisione = contratti.CaricaContratto(numContratto, mese, 0, false, false, mese, false);
        // An empty number means no revision is in force on that 1st, so nothing is written for the
        // month.
        if (revisione.NumContratto.isEmpty())
            continue;
        // The days the issue writes nothing on (a rest day, a day without work) stay empty: only
        // rows written change the month.
        const auto righe = [&]
        {
            // The count includes hidden rows, since it only compares the month before and after
            // writing.
            Apri(db,
                 QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND Data >= ? AND Data <= ? "
                                "AND Speciale = 0 AND (Deposito = 0 OR Deposito IS NULL)"),
                 {numContratto, dal, al});
            return db.Eof() ? 0 : db.Fields(0).AsInteger();
        };
        const int prima = righe();
        bool scritto = false;
        // Consecutive empty days are grouped into runs, one ScriviGiorni call each. Example: 16/10
        // to 31/10 with only 20/10 full gives 16/10–19/10 and 21/10–31/10.
        for (QDate giorno = dal; giorno <= al;)
        {
            if (pieni.contains(giorno))
            {
                giorno = giorno.addDays(1);
                continue;
            }
            QDate fine = giorno;
            while (fine < al && !pieni.contains(fine.addDays(1)))
                fine = fine.addDays(1);
            // A non-empty message, a cancel included, becomes an exception and leaves the caller's
            // unit of work uncommitted.
            if (const QString errore = TKVTCedolino::ScriviGiorni(revisione, giorno, fine); !errore.isEmpty())
                throw EKVTDatabase(errore);
            scritto = true;
            giorno = fine.addDays(1);
        }
        // ScriviGiorni may write nothing on rest days; a month whose row count did not grow is not
        // counted as changed.
        if (!scritto || righe() == prima)
            continue;
        // The month's working days as the relationship now runs.
        TKVTCedolino cedolini;
        const SKVTCedolino intestazione = cedolini.CaricaCedolino(numContratto, mese);
        // A month whose header cannot be loaded is not saved, yet it still counts as changed
        // below.
        if (!intestazione.Contratti_Num.isEmpty() && !cedolini.SalvaCedolino(revisione, intestazione, true))
            throw EKVTDatabase(QStringLiteral("il cedolino di ") + TKVTCedolino::NomeMese(mese) +
                               QStringLiteral(" non è stato salvato"));
        // Months are visited oldest first, so the first one recorded is the earliest changed
        // month.
        if (!primoCambiato.isValid())
            primoCambiato = mese;
    }
    return primoCambiato;
}

QList<TKVTGiorniRapporto::SKVTMeseCorto> TKVTGiorniRapporto::MesiCorti(const QString& numContratto)
{
    QList<SKVTMeseCorto> corti;
    if (numContratto.isEmpty())
        return corti;
    // The relationship's last day, or a null date while it goes on; it caps each month's end
    // below.
    const QDate ultimo = TKVTUltimoGiorno::Leggi(numContratto);
    // Each month issued with the last day its ordinary rows reach, in one statement.
    TKVTDatabase db;
    // For each issued month, the latest ordinary visible row from its date up to the next issued
    // month. The newest month has no successor, so 31/12/9999 closes its range.
    Apri(db,
         QStringLiteral("SELECT c.Data, (SELECT MAX(m.Data) FROM tb_Movimenti m WHERE m.Contratto_Num = c.Contratti_Num "
                        "AND m.Data >= c.Data AND m.Data < COALESCE((SELECT MIN(d.Data) FROM tb_Cedolini d WHERE "
                        "d.Contratti_Num = c.Contratti_Num AND d.Data > c.Data), ?) AND m.Speciale = 0 AND "
                        "(m.Deposito = 0 OR m.Deposito IS NULL) AND (m.Nascosto = 0 OR m.Nascosto IS NULL)) "
                        "FROM tb_Cedolini c WHERE c.Contratti_Num = ? ORDER BY c.Data"),
         {QDate(9999, 12, 31), numContratto});
    QList<SKVTMeseCorto> candidati;
    for (db.First(); !db.Eof(); db.Next())
    {
        // A month with no ordinary rows has a null maximum and is never treated as short.
        if (db.Fields(1).IsNull())
            continue;
        SKVTMeseCorto m{PrimoDelMese(db.Fields(0).AsDate()), db.Fields(1).AsDate(), QDate()};
        // Example: October 2025 with last day 20/10/2025 gives Fino 20/10. Only a month whose rows
        // stop before Fino stays a candidate.
        m.Fino = ultimo.isValid() ? std::min(FineDelMese(m.Mese), ultimo) : FineDelMese(m.Mese);
        if (m.UltimaRiga < m.Fino)
            candidati.append(m);
    }
    // Only a weekday of the timetable after the last row makes a month short: a rest day, or a day
    // off the timetable, has no row of its own.
    TKVTContratti contratti;
    for (const SKVTMeseCorto& m : std::as_const(candidati))
    {
        const QDate dopo = m.UltimaRiga.addDays(1);
        // The timetable comes from the revision in force on the day after the last row. Its day
        // numbers are compared directly with QDate::dayOfWeek (Monday 1 to Sunday 7).
        const SKVTDatiContratto revisione = contratti.CaricaContratto(numContratto, dopo, 0, false, false, dopo, false);
        QSet<int> giorni;
        for (const SKVTOrariDiLavoro& o : revisione.OrariDiLavoro)
            giorni.insert(o.NumGiornoSet);
        // Example: rows up to Friday 17/10/2025, Fino 19/10, a Monday-to-Friday timetable:
        // Saturday and Sunday match nothing, so the month is not short.
        for (QDate g = dopo; g <= m.Fino; g = g.addDays(1))
            if (giorni.contains(g.dayOfWeek()))
            {
                corti.append(m);
                break;
            }
    }
    return corti;
}

QString TKVTGiorniRapporto::Riallinea(const QString& numContratto)
{
    // A first search without locks; when nothing is short, no lock is taken and the text is empty.
    const QList<SKVTMeseCorto> trovati = MesiCorti(numContratto);
    if (trovati.isEmpty())
        return QString();
    QStringList righe;
    QDate riaperto;
    {
        const QDate primo = trovati.first().Mese;
        const TKVTMesiBloccati::Comando comando(numContratto, primo);
        // Locks from the oldest short month up to the month after the newest. The search is
        // repeated under these locks.
        TKVTMesiBloccati mesi(numContratto, primo);
        // Found again under the locks: another workstation may have completed them meanwhile.
        for (const SKVTMeseCorto& m : MesiCorti(numContratto))
        {
            // A month before the locked range may have appeared meanwhile; it is left alone
            // because it is not locked.
            if (m.Mese < primo)
                continue;
            const QDate cambiato = Completa(numContratto, m.UltimaRiga, m.Fino);
            if (!cambiato.isValid())
                continue;
            if (!riaperto.isValid())
                riaperto = cambiato;
            righe << QStringLiteral("Il cedolino di ") + TKVTCedolino::NomeMese(m.Mese) +
                         QStringLiteral(" aveva le righe dei giorni solo fino ") +
                         KVTDataConArticolo(QStringLiteral("al"), m.UltimaRiga) +
                         QStringLiteral(", mentre il rapporto di lavoro prosegue: sono state scritte le righe dei giorni "
                                        "successivi, come all'emissione del mese; il cedolino e i successivi vanno "
                                        "elaborati di nuovo.");
        }
        // Reopens from the earliest month that actually changed.
        if (riaperto.isValid() && !TKVTCedolino().RiapriCedolini(numContratto, riaperto))
            throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
        // An exception before this line leaves the unit uncommitted, so nothing from this call is
        // written. The inner block ends the unit before the text is joined.
        mesi.Commit();
    }
    return righe.join(QStringLiteral("\r\n"));
}

std::optional<TKVTGiorniRapporto::SKVTMesiDopoIlTermine> TKVTGiorniRapporto::MesiDopoIlTermine(
    const QString& numContratto)
{
    const SKVTLimitiRapporto limiti = KVTLeggiLimitiRapporto(numContratto);
    // A contract with a dismissal date set, or whose limits cannot be read, never has months past
    // a term.
    if (!limiti.Letti || KVTDataRapportoImpostata(limiti.DataLic))
        return std::nullopt;
    const QDate termine = KVTUltimoGiornoRapporto(limiti);
    if (!KVTDataRapportoImpostata(termine))
        return std::nullopt;
    TKVTDatabase db;
    Apri(db, QStringLiteral("SELECT MAX(Data) FROM tb_Cedolini WHERE Contratti_Num = ?"), {numContratto});
    const QDate ultimo = db.Eof() || db.Fields(0).IsNull() ? QDate() : PrimoDelMese(db.Fields(0).AsDate());
    // No issued month, or a newest month before the term's month, means nothing was issued past
    // the term.
    if (!ultimo.isValid() || ultimo < PrimoDelMese(termine))
        return std::nullopt;
    Apri(db,
         QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND Data > ? AND Data <= ? AND "
                        "Speciale = 0 AND (Deposito = 0 OR Deposito IS NULL) AND (Nascosto = 0 OR Nascosto IS NULL)"),
         {numContratto, termine, FineDelMese(termine)});
    const bool giorniDopo = !db.Eof() && db.Fields(0).AsInteger() > 0;
    // Example: term 19/07/2026, no rows after it in July, newest month September 2026: Dal is
    // August 2026 and Al is September 2026.
    const QDate dal = giorniDopo ? PrimoDelMese(termine) : PrimoDelMese(termine).addMonths(1);
    if (dal > ultimo)
        return std::nullopt;
    return SKVTMesiDopoIlTermine{termine, dal, ultimo};
}

QString TKVTGiorniRapporto::TestoMesiDopoIlTermine(const SKVTMesiDopoIlTermine& mesi)
{
    const QString meseTermine = TKVTCedolino::NomeMese(mesi.Termine);
    // One month gets singular wording; a range gets "da … a …" and a plural.
    const QString quali = mesi.Dal == mesi.Al ? QStringLiteral("cedolino di ") + TKVTCedolino::NomeMese(mesi.Dal) +
                                                    QStringLiteral(" emesso")
                                              : QStringLiteral("cedolini da ") + TKVTCedolino::NomeMese(mesi.Dal) +
                                                    QStringLiteral(" a ") + TKVTCedolino::NomeMese(mesi.Al) +
                                                    QStringLiteral(" emessi");
    QString uscita = QStringLiteral("registrare la cessazione alla scadenza del termine (\"Licenzia\" dal cedolino "
                                    "di ") +
                     meseTermine + QStringLiteral(", ") + KVTDataConArticolo(QStringLiteral("il"), mesi.Termine) + u')';
    // When issued months reach past the term's month, the way out first deletes those from the
    // month after the term's onward. The dismissal is then recorded from the term's own month.
    if (mesi.Al > PrimoDelMese(mesi.Termine))
        uscita = QStringLiteral("cancellare i cedolini da ") +
                 TKVTCedolino::NomeMese(PrimoDelMese(mesi.Termine).addMonths(1)) + QStringLiteral(" in poi e ") +
                 uscita;
    return quali + QStringLiteral(" con giorni dopo la scadenza del termine ") +
           KVTDataConArticolo(QStringLiteral("del"), mesi.Termine) +
           QStringLiteral(", che non si possono elaborare: per proseguire il rapporto, creare una revisione del "
                          "contratto con un termine successivo; altrimenti ") +
           uscita + u'.';
}
