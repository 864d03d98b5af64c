/*
 * Handles the weekly timetable of a contract revision: slots with a weekday in NumGiornoSet, a
 * start OraDa and end OraA in minutes from midnight, and a length NumOre in minutes. Edits work on
 * an in-memory list paired with a count that Limite clamps to the list. A typed slot is split at
 * midnight by DividiNotte, and each part is checked and added to the list sorted by day and start.
 * The list is then stored, loaded or deleted in tb_OrariLavoroDip. Totals and checks read the
 * list, counting a morning part that continues the previous evening under the previous day.
 */
#include "U_kvtoraridilavoro.h"

#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTImporti.h"
#include "u_KVTPermessi.h"

#include <QSet>
#include <algorithm>

namespace
{
/// The midnight that ends a day, in minutes.
constexpr int kMezzanotte = 1440;

// Clamps the caller's count to the list: a negative count gives 0 slots, and a count above the
// size gives the whole list, so no loop indexes past the end.
qsizetype Limite(const QList<SKVTOrariDiLavoro>& fasce, int conteggio)
{
    return std::clamp<qsizetype>(conteggio, 0, fasce.size());
}

// Both bounds are inclusive, so every range test in this file counts a slot that only touches
// another's end as inside it.
bool Dentro(int valore, int da, int a)
{
    return da <= valore && valore <= a;
}

/// A timetable is part of its contract: only a user who may change contracts writes one.
bool Consentito(const QString& numContratto)
{
    // Every write of a timetable (InserisciFascia, EliminaOrario) asks this first and does nothing
    // when it is refused.
    return KVTModificaConsentita(TKVTAmbito::DatiAnagrafici, QStringLiteral("TKVTOrariDiLavoro"),
                                 QStringLiteral("CONTRATTI: Orario di lavoro del contratto NUM ") + numContratto);
}
} // namespace

SKVTOrariDiLavoro TKVTOrariDiLavoro::NormalizzaFascia(const SKVTOrariDiLavoro& fascia) const
{
    // Returns the slot unchanged; InserisciFascia stores whatever this gives.
    return fascia;
}

bool TKVTOrariDiLavoro::FasciaValida(const SKVTOrariDiLavoro& f) const
{
    // Midnight at the end of the day is 1440 and allowed; an end before the start fails here, so a
    // night slot must be split by DividiNotte before it can pass.
    return Dentro(f.OraDa, 0, 1440) && Dentro(f.OraA, 0, 1440) && f.OraA >= f.OraDa && Dentro(f.NumGiornoSet, 0, 7);
}

QString TKVTOrariDiLavoro::MotivoNonValida(const SKVTOrariDiLavoro& f) const
{
    const TKVTDate date;
    // Minutes inside the day are shown as a time; any other value is shown as a raw count of
    // minutes, so the message still names what was typed.
    const auto ora = [&date](int minuti)
    { return Dentro(minuti, 0, 1440) ? date.MinutiInOra(minuti) : QString::number(minuti) + QStringLiteral(" minuti"); };
    // The checks run in the same order as FasciaValida's tests, and the first one that fails gives
    // the reason, so an empty result matches a valid slot.
    if (!Dentro(f.NumGiornoSet, 0, 7))
        return QStringLiteral("il giorno della settimana %1 non esiste (da 1, lunedì, a 7, domenica)")
            .arg(f.NumGiornoSet);
    if (!Dentro(f.OraDa, 0, 1440))
        return QStringLiteral("l'inizio %1 non è un'ora del giorno (dalle 00:00 alle 24:00)").arg(ora(f.OraDa));
    if (!Dentro(f.OraA, 0, 1440))
        return QStringLiteral("la fine %1 non è un'ora del giorno (dalle 00:00 alle 24:00)").arg(ora(f.OraA));
    if (f.OraA < f.OraDa)
        return QStringLiteral("la fine %1 viene prima dell'inizio %2: un orario finisce nel giorno in cui comincia "
                              "(alle 24:00 al più tardi)")
            .arg(ora(f.OraA), ora(f.OraDa));
    return QString();
}

bool TKVTOrariDiLavoro::Notturna(const SKVTOrariDiLavoro& f)
{
    // An end earlier than the start means the slot runs past midnight into the next day.
    return f.OraA < f.OraDa;
}

// Example: Monday 22:00–06:00 (OraDa 1320, OraA 360) gives Monday 1320–1440 (120 minutes) and
// Tuesday 0–360 (360 minutes), the second part appended with true. A slot ending exactly at 00:00
// gives only the evening part, because a 0-minute morning would be empty.
QList<SKVTParteFascia> TKVTOrariDiLavoro::DividiNotte(const SKVTOrariDiLavoro& f) const
{
    if (!Notturna(f))
        return {{f}};
    SKVTOrariDiLavoro sera = f;
    sera.OraA = kMezzanotte;
    sera.NumOre = sera.OraA - sera.OraDa;
    QList<SKVTParteFascia> parti{{sera}};
    if (f.OraA > 0)
    {
        SKVTOrariDiLavoro mattina = f;
        // Days wrap from 7 to 1: 7 % 7 + 1 = 1.
        mattina.NumGiornoSet = f.NumGiornoSet % 7 + 1; // Sunday's night ends on Monday
        mattina.OraDa = 0;
        mattina.NumOre = mattina.OraA;
        parti.append({mattina, true});
    }
    return parti;
}

SKVTInserimentoFascia TKVTOrariDiLavoro::Inserimento(const SKVTOrariDiLavoro& fascia,
                                                     const QList<SKVTOrariDiLavoro>& fasce, int conteggio) const
{
    // Three passes in order: every part is validated before any is checked, every part is checked
    // before any is added, so the list is changed only when all parts are valid and free of
    // conflicts.
    SKVTInserimentoFascia esito;
    esito.Parti = DividiNotte(fascia);
    esito.Fasce = fasce;
    esito.Conteggio = conteggio;
    for (const SKVTParteFascia& parte : std::as_const(esito.Parti))
    {
        esito.MotivoNonValida = MotivoNonValida(parte.Fascia);
        if (!esito.MotivoNonValida.isEmpty())
            return esito;
    }
    for (const SKVTParteFascia& parte : std::as_const(esito.Parti))
    {
        // Parts are tested against the caller's list, not against each other, because the two
        // parts of one night always fall on different days.
        const int altra = FasciaInConflitto(parte.Fascia, fasce, conteggio);
        if (altra < 0)
            continue;
        const SKVTOrariDiLavoro& esistente = fasce.at(altra);
        // Shared endpoints count as a conflict too. Example: a new 12:00–14:00 against an existing
        // 08:00–12:00 has OraDa 720 equal to the existing OraA, so it is reported as touching, not
        // overlapping.
        const bool tocca = parte.Fascia.OraA == esistente.OraDa || parte.Fascia.OraDa == esistente.OraA;
        esito.Conflitti.append({parte.Fascia, esistente, tocca ? TKVTUrtoFascia::Tocca : TKVTUrtoFascia::Sovrapposta});
    }
    if (!esito.Conflitti.isEmpty())
        return esito;
    for (const SKVTParteFascia& parte : std::as_const(esito.Parti))
        esito.Fasce = AggiungiFascia(parte.Fascia, esito.Fasce, esito.Conteggio);
    return esito;
}

// NumGiornoSet is set to -1 because the day is filled in later by InserimentoNeiGiorni. NumOre is
// the plain difference, which is negative for a night slot until DividiNotte recomputes each part.
SKVTOrariDiLavoro TKVTOrariDiLavoro::FasciaDigitata(const QString& numContratto, const QDate& dataInizioVal,
                                                    const QTime& inizio, const QTime& fine)
{
    const TKVTDate date;
    SKVTOrariDiLavoro fascia = InizializzaOrariDiLavoro();
    fascia.Contratti_NumContratto = numContratto;
    fascia.DataInizioVal = dataInizioVal;
    fascia.NumGiornoSet = -1;
    fascia.OraDa = date.OraInMinutiFine(inizio.toString(QStringLiteral("HH:mm")), 0);
    fascia.OraA = date.OraInMinutiFine(fine.toString(QStringLiteral("HH:mm")), 1);
    fascia.NumOre = fascia.OraA - fascia.OraDa;
    return fascia;
}

// With every day chosen, the rest day is skipped; a rest day outside 1..7 leaves all seven days.
QList<int> TKVTOrariDiLavoro::GiorniInserimento(int giorno, bool tutti, int riposo)
{
    if (!tutti)
        return {giorno};
    QList<int> giorni;
    for (int g = 1; g <= 7; ++g)
        if (g != riposo)
            giorni.append(g);
    return giorni;
}

// Days are handled one by one against the list as it has grown so far. An invalid slot stops at
// once, and the days already added stay in Fasce. A day with conflicts is skipped and its
// conflicts are collected, while the remaining days are still tried.
SKVTInserimentoGiorni TKVTOrariDiLavoro::InserimentoNeiGiorni(SKVTOrariDiLavoro fascia, const QList<int>& giorni,
                                                              const QList<SKVTOrariDiLavoro>& fasce,
                                                              int conteggio) const
{
    SKVTInserimentoGiorni esito;
    esito.Fasce = fasce;
    esito.Conteggio = conteggio;
    for (const int giorno : giorni)
    {
        fascia.NumGiornoSet = giorno;
        const SKVTInserimentoFascia inserimento = Inserimento(fascia, esito.Fasce, esito.Conteggio);
        if (!inserimento.MotivoNonValida.isEmpty())
        {
            esito.MotivoNonValida = inserimento.MotivoNonValida;
            return esito;
        }
        esito.Conflitti.append(inserimento.Conflitti);
        if (inserimento.Inserita())
        {
            esito.Fasce = inserimento.Fasce;
            esito.Conteggio = inserimento.Conteggio;
        }
    }
    return esito;
}

QString TKVTOrariDiLavoro::TestoConflitto(const SKVTConflittoFascia& c)
{
    return QStringLiteral("- ") + Descrizione(c.Fascia) +
           (c.Urto == TKVTUrtoFascia::Tocca ? QStringLiteral(": tocca l'orario ")
                                            : QStringLiteral(": si sovrappone all'orario ")) +
           Descrizione(c.Altra);
}

// The stored length is recomputed as OraA - OraDa, whatever the record's NumOre holds.
SKVTIstruzioneSQL TKVTOrariDiLavoro::TestoInserimento(const SKVTOrariDiLavoro& f) const
{
    return {QStringLiteral("INSERT INTO tb_OrariLavoroDip (Contratti_NumContratto, DataInizioVal, NumGiornoSet, "
                           "OraDa, OraA, NumOre) VALUES (?, ?, ?, ?, ?, ?)"),
            {f.Contratti_NumContratto, f.DataInizioVal, f.NumGiornoSet, f.OraDa, f.OraA, f.OraA - f.OraDa}};
}

bool TKVTOrariDiLavoro::InserisciFascia(const SKVTOrariDiLavoro& fascia)
{
    if (!Consentito(fascia.Contratti_NumContratto))
        return false;
    if (!FasciaValida(fascia))
        return false;
    const SKVTOrariDiLavoro n = NormalizzaFascia(fascia);
    TKVTDatabase db;
    // Refuses a slot when a stored slot of the same contract, first day and weekday contains
    // either end of the new one. A failed query also gives false and writes nothing.
    if (!db.Apri(QStringLiteral("SELECT Contratti_NumContratto FROM vw_OrariLavoroDip WHERE "
                                "((? >= OraDa AND ? <= OraA) OR (? >= OraDa AND ? <= OraA)) AND "
                                "Contratti_NumContratto = ? AND DataInizioVal = ? AND NumGiornoSet = ?") +
                     TKVTDialetto::Limite(1),
                 {n.OraDa, n.OraDa, n.OraA, n.OraA, n.Contratti_NumContratto, n.DataInizioVal, n.NumGiornoSet}))
        return false;
    if (db.RecordCount() > 0)
        return false;
    const SKVTIstruzioneSQL i = TestoInserimento(n);
    return db.Query(i.Testo, 1, i.Parametri);
}

QList<SKVTOrariDiLavoro> TKVTOrariDiLavoro::CaricaOrario(const QDate& data, const QString& numContratto, int& conteggio)
{
    // The version date: the newest of the contract's timetable dates and revision starts on or
    // before the date. A revision saved with an empty timetable thus has an empty timetable.
    TKVTDatabase db;
    db.Apri(QStringLiteral(
                "SELECT * FROM tb_OrariLavoroDip WHERE Contratti_NumContratto = ? AND DataInizioVal = "
                "(SELECT MAX(v.Data) FROM (SELECT DataInizioVal AS Data FROM tb_OrariLavoroDip "
                "WHERE Contratti_NumContratto = ? AND DataInizioVal <= ? UNION ALL "
                "SELECT DataInizioVal AS Data FROM tb_Contratti WHERE NumContratto = ? AND DataInizioVal <= ?) v) "
                "ORDER BY NumGiornoSet, OraDa"),
            {numContratto, numContratto, data, numContratto, data});
    QList<SKVTOrariDiLavoro> fasce;
    // Rows come ordered by day and start, which is the same order OrdinaFasce keeps for lists in
    // memory.
    for (db.First(); !db.Eof(); db.Next())
    {
        SKVTOrariDiLavoro f = InizializzaOrariDiLavoro();
        f.Contratti_NumContratto = db.FieldByName(QStringLiteral("Contratti_NumContratto")).AsString();
        f.DataInizioVal = db.FieldByName(QStringLiteral("DataInizioVal")).AsDate();
        f.NumGiornoSet = db.FieldByName(QStringLiteral("NumGiornoSet")).AsInteger();
        f.OraDa = db.FieldByName(QStringLiteral("OraDa")).AsInteger();
        f.OraA = db.FieldByName(QStringLiteral("OraA")).AsInteger();
        f.NumOre = db.FieldByName(QStringLiteral("NumOre")).AsInteger();
        fasce.append(f);
    }
    conteggio = static_cast<int>(fasce.size());
    return fasce;
}

bool TKVTOrariDiLavoro::EliminaOrario(const QDate& data, const QString& numContratto)
{
    if (!Consentito(numContratto))
        return false;
    TKVTDatabase db;
    // Removes every slot of the revision starting on that date, which is the whole timetable of
    // that version.
    return db.Query(
        QStringLiteral("DELETE FROM tb_OrariLavoroDip WHERE Contratti_NumContratto = ? AND DataInizioVal = ?"), 1,
        {numContratto, data});
}

bool TKVTOrariDiLavoro::FasciaCompatibile(const SKVTOrariDiLavoro& nuova, const QList<SKVTOrariDiLavoro>& fasce,
                                          int conteggio) const
{
    return FasciaInConflitto(nuova, fasce, conteggio) < 0 && FasciaValida(nuova);
}

int TKVTOrariDiLavoro::FasciaInConflitto(const SKVTOrariDiLavoro& nuova, const QList<SKVTOrariDiLavoro>& fasce,
                                         int conteggio) const
{
    // Finds the first slot of the same day where the new start or end lies inside it (ends
    // included) or the new slot encloses it; -1 when there is none.
    for (qsizetype i = 0; i < Limite(fasce, conteggio); ++i)
    {
        const SKVTOrariDiLavoro& x = fasce.at(i);
        if (x.NumGiornoSet != nuova.NumGiornoSet)
            continue;
        if (Dentro(nuova.OraDa, x.OraDa, x.OraA) || Dentro(nuova.OraA, x.OraDa, x.OraA) ||
            (nuova.OraDa <= x.OraDa && x.OraA <= nuova.OraA))
            return static_cast<int>(i);
    }
    return -1;
}

QString TKVTOrariDiLavoro::Descrizione(const SKVTOrariDiLavoro& f)
{
    const TKVTDate date;
    return date.NomeGiorno(f.NumGiornoSet).toLower() + QStringLiteral(" dalle ") + date.MinutiInOra(f.OraDa) +
           QStringLiteral(" alle ") + date.MinutiInOra(f.OraA);
}

QList<SKVTOrariDiLavoro> TKVTOrariDiLavoro::OrdinaFasce(const QList<SKVTOrariDiLavoro>& fasce, int conteggio) const
{
    // Only the first `conteggio` slots are kept. The sort is stable, so slots with the same day
    // and start keep their order.
    QList<SKVTOrariDiLavoro> ordinate = fasce.mid(0, Limite(fasce, conteggio));
    std::stable_sort(ordinate.begin(), ordinate.end(),
                     [](const SKVTOrariDiLavoro& a, const SKVTOrariDiLavoro& b) {
                         return a.NumGiornoSet != b.NumGiornoSet ? a.NumGiornoSet < b.NumGiornoSet : a.OraDa < b.OraDa;
                     });
    return ordinate;
}

QList<SKVTOrariDiLavoro> TKVTOrariDiLavoro::AggiungiFascia(const SKVTOrariDiLavoro& fascia,
                                                           const QList<SKVTOrariDiLavoro>& fasce, int& conteggio) const
{
    // Slots past the count are dropped before the append, and the count is reset to the new size,
    // so the list and the count agree afterwards.
    QList<SKVTOrariDiLavoro> nuove = fasce.mid(0, Limite(fasce, conteggio));
    nuove.append(fascia);
    conteggio = static_cast<int>(nuove.size());
    return OrdinaFasce(nuove, conteggio);
}

QList<SKVTOrariDiLavoro> TKVTOrariDiLavoro::EliminaFascia(int giorno, int oraDa, const QList<SKVTOrariDiLavoro>& fasce,
                                                          int& conteggio) const
{
    QList<SKVTOrariDiLavoro> rimaste;
    // Removes every slot with that day and start, including duplicates. The count becomes the
    // number of slots left.
    for (qsizetype i = 0; i < Limite(fasce, conteggio); ++i)
        if (fasce.at(i).NumGiornoSet != giorno || fasce.at(i).OraDa != oraDa)
            rimaste.append(fasce.at(i));
    conteggio = static_cast<int>(rimaste.size());
    return rimaste;
}

bool TKVTOrariDiLavoro::SeguitoNotte(const QList<SKVTOrariDiLavoro>& fasce, int conteggio, qsizetype indice)
{
    if (indice < 0 || indice >= Limite(fasce, conteggio))
        return false;
    const SKVTOrariDiLavoro& mattina = fasce.at(indice);
    // Only a slot from 00:00 to a time before midnight on a real weekday can be the morning half
    // of a night.
    if (mattina.OraDa != 0 || mattina.OraA <= 0 || mattina.OraA >= kMezzanotte || !Dentro(mattina.NumGiornoSet, 1, 7))
        return false;
    // The previous weekday: for Monday (1), (1 + 5) % 7 + 1 = 7; for Wednesday (3), 8 % 7 + 1 = 2.
    const int vigilia = (mattina.NumGiornoSet + 5) % 7 + 1; // Sunday before Monday
    for (qsizetype i = 0; i < Limite(fasce, conteggio); ++i)
    {
        const SKVTOrariDiLavoro& sera = fasce.at(i);
        // The evening must end at midnight and start after the morning ends. Monday 22:00–24:00
        // with Tuesday 00:00–06:00 qualifies because 1320 > 360. Monday 04:00–24:00 with that same
        // morning does not, because 240 is not greater than 360.
        if (sera.NumGiornoSet == vigilia && sera.OraA == kMezzanotte && sera.OraDa > mattina.OraA)
            return true;
    }
    return false;
}

int TKVTOrariDiLavoro::GiornoDelLavoro(const QList<SKVTOrariDiLavoro>& fasce, int conteggio, qsizetype indice)
{
    const int giorno = fasce.at(indice).NumGiornoSet;
    // A morning part is counted under the previous day, so one night shift makes a single working
    // day.
    return SeguitoNotte(fasce, conteggio, indice) ? (giorno + 5) % 7 + 1 : giorno;
}

int TKVTOrariDiLavoro::MinutiDelGiorno(const QList<SKVTOrariDiLavoro>& fasce, int conteggio, int giorno)
{
    int minuti = 0;
    for (qsizetype i = 0; i < Limite(fasce, conteggio); ++i)
        if (GiornoDelLavoro(fasce, conteggio, i) == giorno)
            minuti += fasce.at(i).NumOre;
    return minuti;
}

// Counts distinct working days: a timetable holding only Monday 22:00–24:00 and Tuesday
// 00:00–06:00 gives 1, not 2.
int TKVTOrariDiLavoro::GiorniLavorativi(const QList<SKVTOrariDiLavoro>& fasce, int conteggio) const
{
    QSet<int> giorni;
    for (qsizetype i = 0; i < Limite(fasce, conteggio); ++i)
        if (const int g = GiornoDelLavoro(fasce, conteggio, i); Dentro(g, 1, 7))
            giorni.insert(g);
    return static_cast<int>(giorni.size());
}

int TKVTOrariDiLavoro::MinutiSettimanali(const QList<SKVTOrariDiLavoro>& fasce, int conteggio) const
{
    int minuti = 0;
    // Sums the stored lengths NumOre, not OraA - OraDa.
    for (qsizetype i = 0; i < Limite(fasce, conteggio); ++i)
        minuti += fasce.at(i).NumOre;
    return minuti;
}

double TKVTOrariDiLavoro::OreSettimanali(const QList<SKVTOrariDiLavoro>& fasce, int conteggio) const
{
    // Minutes that make no whole hour are part of the week: 10 h 30 is 10.5, not 10.
    return MinutiSettimanali(fasce, conteggio) / 60.0;
}

QString TKVTOrariDiLavoro::AvvisoLimiteContrattuale(const QList<SKVTOrariDiLavoro>& fasce, int conteggio,
                                                    int convivenza, const QString& tabella)
{
    // For table D (trimmed, letter case ignored), every slot must start at 20:00 or later, or end
    // by 08:00. The first slot that does neither is named in the warning.
    if (tabella.trimmed().compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
    {
        // Night assistance: the whole service between 20:00 and 08:00 of the next morning.
        constexpr int kInizioNotte = 20 * 60;
        constexpr int kFineNotte = 8 * 60;
        for (qsizetype i = 0; i < Limite(fasce, conteggio); ++i)
        {
            const SKVTOrariDiLavoro& f = fasce.at(i);
            if ((f.OraDa >= kInizioNotte && f.OraA <= kMezzanotte) || f.OraA <= kFineNotte)
                continue;
            return QStringLiteral("L'orario di lavoro comprende ") + Descrizione(f) +
                   QStringLiteral(", fuori dalla fascia notturna: il CCNL (art. 10) prevede per l'assistenza "
                                  "notturna una prestazione interamente compresa tra le 20:00 e le 08:00.");
        }
        return QString();
    }
    // The weekly maximum: 54 hours for a live-in worker, 40 otherwise.
    const bool convivente = convivenza == 1;
    const int massimo = convivente ? 54 : 40;
    int minuti = 0;
    for (qsizetype i = 0; i < Limite(fasce, conteggio); ++i)
        minuti += fasce.at(i).NumOre;
    if (minuti <= massimo * 60)
        return QString();
    return QStringLiteral("L'orario di lavoro conta ") + KVTNumeroItaliano(minuti / 60.0, 2, false, true) +
           QStringLiteral(" ore settimanali: il CCNL ne prevede al massimo ") + QString::number(massimo) +
           QStringLiteral(" per un lavoratore ") +
           (convivente ? QStringLiteral("convivente") : QStringLiteral("non convivente")) + u'.';
}

bool TKVTOrariDiLavoro::GiornoLavorato(const QList<SKVTOrariDiLavoro>& fasce, int conteggio, const QDate& data)
{
    // The date's weekday, as InfoData gives it, is compared with each slot's working day. A
    // Tuesday that has only the morning part of Monday's night therefore counts Monday as worked,
    // not Tuesday.
    const int giorno = TKVTDate(1).InfoData(data).GiornoSettimana;
    for (qsizetype i = 0; i < Limite(fasce, conteggio); ++i)
        if (GiornoDelLavoro(fasce, conteggio, i) == giorno)
            return true;
    return false;
}
