#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTIstruzioneSQL.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

/// A part of a slot as the timetable stores it: the slot itself, or the evening or the morning of a
/// night (a slot that ends before it starts).
struct SKVTParteFascia
{
    SKVTOrariDiLavoro Fascia;
    /// The morning of a night, from 00:00 on the weekday after the one the night began on (Monday
    /// for Sunday's night): it continues the night begun the day before.
    bool SeguitoNotte = false;

    bool operator==(const SKVTParteFascia&) const = default;
};

/// How a slot meets a slot of the timetable on its weekday.
enum class TKVTUrtoFascia
{
    Tocca,       ///< one ends where the other starts
    Sovrapposta, ///< they share some time, or one lies within the other
};

/// A slot that cannot join the timetable: the slot, the first slot of the timetable it meets, and
/// how.
struct SKVTConflittoFascia
{
    SKVTOrariDiLavoro Fascia;
    SKVTOrariDiLavoro Altra;
    TKVTUrtoFascia Urto = TKVTUrtoFascia::Sovrapposta;

    bool operator==(const SKVTConflittoFascia&) const = default;
};

/// A slot typed in the contracts window for one weekday, checked against the timetable in memory
/// (TKVTOrariDiLavoro::Inserimento).
struct SKVTInserimentoFascia
{
    /// The slot as it is stored (DividiNotte).
    QList<SKVTParteFascia> Parti;
    /// Why a part is not valid (MotivoNonValida of the first that is not); nothing goes in.
    QString MotivoNonValida;
    /// The parts that meet a slot of the timetable, each with the first it meets; nothing goes in,
    /// since a night goes in whole or not at all.
    QList<SKVTConflittoFascia> Conflitti;
    /// The timetable with the parts added and sorted, and its count, when they went in; the
    /// timetable given otherwise.
    QList<SKVTOrariDiLavoro> Fasce;
    int Conteggio = 0;

    bool Inserita() const { return MotivoNonValida.isEmpty() && Conflitti.isEmpty(); }
};

/// A slot typed in the contracts window for several weekdays, joined to the timetable in memory
/// one weekday after the other (TKVTOrariDiLavoro::InserimentoNeiGiorni).
struct SKVTInserimentoGiorni
{
    /// The timetable with the slot on every weekday it went in, and its count.
    QList<SKVTOrariDiLavoro> Fasce;
    int Conteggio = 0;
    /// Why the slot is not valid on a weekday (as Inserimento says it); the weekdays after it
    /// are not tried.
    QString MotivoNonValida;
    /// The conflicts of every weekday tried, in the order of the weekdays; those weekdays keep
    /// their timetable.
    QList<SKVTConflittoFascia> Conflitti;
};

/// The weekly working timetable of a contract revision: slots of one weekday (1 Monday ..
/// 7 Sunday) with a start and an end in minutes after midnight (0 .. 1440, 1440 being the
/// midnight that ends a day). The slots of one contract number stored under one date (the
/// first day of the revision they belong to) form a version of the timetable in
/// tb_OrariLavoroDip; a version is never changed in place: a save deletes it and inserts the
/// slots again.
///
/// The class holds nothing: a caller creates one, asks it and frees it. The database
/// operations work on their own database object; the others work on an array of slots in
/// memory (the timetable of the revision being edited or computed) and return new arrays,
/// with their count, which the caller keeps in place of the old ones.
class TKVTOrariDiLavoro
{
  public:
    /// A copy of the slot whose version date is a plain day (the dates carry no time of day,
    /// so the copy equals the slot).
    SKVTOrariDiLavoro NormalizzaFascia(const SKVTOrariDiLavoro& fascia) const;

    /// True when the slot's bounds and weekday are acceptable: start and end within 0 .. 1440,
    /// end not before start (a slot of length 0 is valid, one crossing midnight is not) and
    /// weekday within 0 .. 7.
    bool FasciaValida(const SKVTOrariDiLavoro& fascia) const;

    /// Why the slot is not valid, as the window tells it ("l'inizio 25:00 non è un'ora del giorno"),
    /// or an empty text when FasciaValida accepts it.
    QString MotivoNonValida(const SKVTOrariDiLavoro& fascia) const;

    /// True when the slot ends before it starts: a night that crosses midnight (20:00 to 08:00).
    static bool Notturna(const SKVTOrariDiLavoro& fascia);

    /// The slots a night is stored as: the evening on its own weekday up to the midnight that
    /// ends it (1440) and the morning from 00:00 on the next weekday, Sunday's on Monday (20:00 to
    /// 08:00 of a Monday gives Monday 1200-1440 and Tuesday 0-480, the morning marked as the
    /// night's continuation). A slot that is no night comes back alone, unchanged; a night ending
    /// at 00:00 keeps no empty morning. Each part's NumOre is its length.
    QList<SKVTParteFascia> DividiNotte(const SKVTOrariDiLavoro& fascia) const;

    /// The slot typed for one weekday (its NumGiornoSet) joined to the first `conteggio` slots of
    /// the timetable in memory: split as DividiNotte splits it; refused whole when a part is not
    /// valid, or when any part overlaps or touches a slot of the timetable on its weekday (the test
    /// of FasciaInConflitto, each conflict with the slot it meets and whether they only touch);
    /// otherwise the timetable with its parts (AggiungiFascia).
    SKVTInserimentoFascia Inserimento(const SKVTOrariDiLavoro& fascia, const QList<SKVTOrariDiLavoro>& fasce,
                                      int conteggio) const;

    /// The slot typed in the contracts window for a revision (contract number, first day), not yet
    /// on a weekday (NumGiornoSet -1): from `inizio` to `fine` in minutes after midnight, an end at
    /// 00:00 being the midnight that ends the day (1440), and NumOre its length, end - start
    /// (negative for a night, which DividiNotte splits).
    static SKVTOrariDiLavoro FasciaDigitata(const QString& numContratto, const QDate& dataInizioVal,
                                            const QTime& inizio, const QTime& fine);

    /// The weekdays a slot typed goes on: `giorno` alone (1 Monday .. 7 Sunday), or with `tutti`
    /// every weekday but the contract's rest day `riposo` (all seven when it has none). The rest
    /// day chosen alone is the caller's to confirm.
    static QList<int> GiorniInserimento(int giorno, bool tutti, int riposo);

    /// The slot on each of `giorni` in turn (its NumGiornoSet that weekday), joined to the
    /// timetable in memory as Inserimento joins it: a weekday whose slot meets one of the timetable
    /// keeps its timetable and its conflicts are listed; a slot not valid stops at that weekday,
    /// those before it keeping the slot. No weekday gives the timetable as it is.
    SKVTInserimentoGiorni InserimentoNeiGiorni(SKVTOrariDiLavoro fascia, const QList<int>& giorni,
                                               const QList<SKVTOrariDiLavoro>& fasce, int conteggio) const;

    /// "- lunedì dalle 08:00 alle 12:00: tocca l'orario lunedì dalle 12:00 alle 14:00" ("si
    /// sovrappone all'orario" when they share time): a conflict as the window lists it.
    static QString TestoConflitto(const SKVTConflittoFascia& conflitto);

    /// The insert of one slot into tb_OrariLavoroDip (contract number, version date, weekday,
    /// start, end and the length end - start in minutes; the slot's own NumOre is not used).
    SKVTIstruzioneSQL TestoInserimento(const SKVTOrariDiLavoro& fascia) const;

    /// Stores one slot in its version. False, and nothing written, when the slot is not valid
    /// or when a slot already stored for the same contract, version and weekday contains its
    /// start or its end (bounds included, so slots that only touch are refused too). Writes no
    /// log line and shows nothing; a user who may not change contracts gets false, with the
    /// refusal "ERRORE - CONTRATTI: Orario di lavoro del contratto NUM <number>: Operazione non
    /// consentita all'utente …" logged (99), as for EliminaOrario.
    bool InserisciFascia(const SKVTOrariDiLavoro& fascia);

    /// The slots of the contract's timetable in force at a date, ordered by weekday and start,
    /// and their number in `conteggio` (0 and an empty array when there is none). The version
    /// in force is the newest one dated on or before the date; a revision of the contract that
    /// starts on or before the date and after that version has a timetable of its own, so when
    /// its version holds no slot the timetable is empty (it does not fall back on the slots of
    /// an earlier revision).
    QList<SKVTOrariDiLavoro> CaricaOrario(const QDate& data, const QString& numContratto, int& conteggio);

    /// Deletes every slot of the version dated `data` of the contract; other versions stay.
    /// True when the statement ran; false, deleting nothing, for a user who may not change
    /// contracts.
    bool EliminaOrario(const QDate& data, const QString& numContratto);

    /// True when the slot may join the timetable in memory: valid, and on its weekday no slot of
    /// the array contains its start or its end and none lies within it (bounds included: a slot
    /// ending at 12:00 and one starting at 12:00 conflict). Only the first `conteggio` slots of
    /// the array are looked at.
    bool FasciaCompatibile(const SKVTOrariDiLavoro& fascia, const QList<SKVTOrariDiLavoro>& fasce, int conteggio) const;

    /// The position of the first of the `conteggio` slots of the array that the slot overlaps or
    /// touches on its weekday (the test of FasciaCompatibile, bounds included), -1 when none does.
    /// Its validity is not looked at.
    int FasciaInConflitto(const SKVTOrariDiLavoro& fascia, const QList<SKVTOrariDiLavoro>& fasce, int conteggio) const;

    /// "lunedì dalle 08:00 alle 12:00": a slot as the window's messages name it.
    static QString Descrizione(const SKVTOrariDiLavoro& fascia);

    /// The slots sorted by weekday, then start, ascending.
    QList<SKVTOrariDiLavoro> OrdinaFasce(const QList<SKVTOrariDiLavoro>& fasce, int conteggio) const;

    /// The slots with the new one added, sorted; `conteggio` grows by one.
    QList<SKVTOrariDiLavoro> AggiungiFascia(const SKVTOrariDiLavoro& fascia, const QList<SKVTOrariDiLavoro>& fasce,
                                            int& conteggio) const;

    /// The slots without those of the weekday that start at `oraDa` (minutes), in their order;
    /// `conteggio` becomes the number kept.
    QList<SKVTOrariDiLavoro> EliminaFascia(int giorno, int oraDa, const QList<SKVTOrariDiLavoro>& fasce,
                                           int& conteggio) const;

    /// True when the slot at `indice` (of the first `conteggio`) continues a night begun the day
    /// before: it runs from 00:00 to before 24:00 on weekday 1 .. 7, and the weekday before it
    /// (Sunday for Monday) has a slot that ends at 24:00 and starts after this one ends, so that the
    /// two make one night of less than 24 hours: the morning DividiNotte stores, or the same slots
    /// typed by hand (Tuesday 00:00-08:00 after Monday 20:00-24:00).
    static bool SeguitoNotte(const QList<SKVTOrariDiLavoro>& fasce, int conteggio, qsizetype indice);
    /// The weekday whose work the slot at `indice` is: the morning of a night is that night's work,
    /// so it belongs to the weekday before (SeguitoNotte); any other slot to its own weekday.
    static int GiornoDelLavoro(const QList<SKVTOrariDiLavoro>& fasce, int conteggio, qsizetype indice);
    /// The minutes of the work of weekday `giorno` (1 Monday .. 7 Sunday): its slots, but the
    /// morning that ends the night of the day before, and the morning that ends its own night on
    /// the next weekday. Monday to Saturday 20:00 to 08:00 gives 720 each day and 0 on Sunday, whose
    /// morning is Saturday's night.
    static int MinutiDelGiorno(const QList<SKVTOrariDiLavoro>& fasce, int conteggio, int giorno);

    /// The number of weekdays 1 .. 7 with work (GiornoDelLavoro of some slot): 0 .. 7. The morning
    /// of a night makes no working day of its own.
    int GiorniLavorativi(const QList<SKVTOrariDiLavoro>& fasce, int conteggio) const;
    /// The total length of the slots in minutes.
    int MinutiSettimanali(const QList<SKVTOrariDiLavoro>& fasce, int conteggio) const;
    /// The weekly hours: the total minutes / 60, fractions included (450 minutes give 7.5).
    double OreSettimanali(const QList<SKVTOrariDiLavoro>& fasce, int conteggio) const;

    /// The collective contract's limit the timetable passes, in the words the contract window asks
    /// about before a save; empty when it keeps within it. The limit depends on the kind of work:
    ///  * night assistance (`tabella` "D", the minimum-wage table of art. 10 of the CCNL: discontinuous
    ///    night care, paid by the month) is work placed wholly between 20:00 and 08:00, whatever its
    ///    weekly hours: a slot outside that band is named ("L'orario di lavoro comprende martedì dalle
    ///    18:00 alle 24:00, fuori dalla fascia notturna: …"); a night from 20:00 to 08:00 is two slots,
    ///    20:00-24:00 and 00:00-08:00 of the next day, both within it;
    ///  * any other work keeps the weekly maximum of art. 14: 54 hours for a live-in worker
    ///    (`convivenza` 1), 40 otherwise ("L'orario di lavoro conta 41 ore settimanali: il CCNL ne
    ///    prevede al massimo 40 per un lavoratore non convivente.").
    /// Only the first `conteggio` slots are read.
    static QString AvvisoLimiteContrattuale(const QList<SKVTOrariDiLavoro>& fasce, int conteggio, int convivenza,
                                            const QString& tabella);

    /// True when the date's weekday (1 Monday .. 7 Sunday) has work (GiornoDelLavoro of some slot):
    /// a weekday holding only the morning of the night before is no working day.
    static bool GiornoLavorato(const QList<SKVTOrariDiLavoro>& fasce, int conteggio, const QDate& data);
};
