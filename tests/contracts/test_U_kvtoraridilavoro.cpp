#include "U_kvtoraridilavoro.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"

namespace
{
SKVTOrariDiLavoro Fascia(int giorno, int da, int a, const QString& numero = QString(), const QDate& versione = QDate())
{
    SKVTOrariDiLavoro f = InizializzaOrariDiLavoro();
    f.NumGiornoSet = giorno;
    f.OraDa = da;
    f.OraA = a;
    f.NumOre = a - da;
    f.Contratti_NumContratto = numero;
    if (versione.isValid())
        f.DataInizioVal = versione;
    return f;
}

QString Testo(const QList<SKVTOrariDiLavoro>& fasce)
{
    QStringList t;
    for (const SKVTOrariDiLavoro& f : fasce)
        t.append(QStringLiteral("%1:%2-%3").arg(f.NumGiornoSet).arg(f.OraDa).arg(f.OraA));
    return t.join(u' ');
}

/// The parts of a slot as stored, "+" in front of the morning that continues a night.
QString Testo(const QList<SKVTParteFascia>& parti)
{
    QStringList t;
    for (const SKVTParteFascia& p : parti)
        t.append((p.SeguitoNotte ? QStringLiteral("+") : QString()) + Testo({p.Fascia}));
    return t.join(u' ');
}

const QString kNum = QStringLiteral("00042");
const QDate kMarzo(2030, 3, 1);
const QDate kAprile(2030, 4, 1);
} // namespace

// Bounds of a slot and the overlap check of the timetable in memory: slots that only touch
// conflict, a slot that contains another conflicts, the midnight that ends a day is 1440.
TEST(TKVTOrariDiLavoroMemoria, ValidityAndOverlapInMemory)
{
    TKVTOrariDiLavoro o;
    struct Caso
    {
        const char* nome;
        SKVTOrariDiLavoro fascia;
        bool valida;
        bool compatibile; // with Monday 08:00-12:00 and Monday 14:00-18:00
        int conflitto;    // the first of the two it overlaps or touches, -1 none
        const char* motivo;
    };
    const Caso casi[] = {
        {"touches both", Fascia(1, 720, 840), true, false, 0, ""},
        {"between them", Fascia(1, 721, 839), true, true, -1, ""},
        {"contains the morning", Fascia(1, 420, 780), true, false, 0, ""},
        {"inside the afternoon", Fascia(1, 900, 960), true, false, 1, ""},
        {"same hours on Tuesday", Fascia(2, 480, 720), true, true, -1, ""},
        {"evening to midnight", Fascia(1, 1200, 1440), true, true, -1, ""},
        {"whole day on Sunday", Fascia(7, 0, 1440), true, true, -1, ""},
        {"zero length", Fascia(3, 540, 540), true, true, -1, ""},
        {"across midnight", Fascia(3, 1320, 360), false, false, -1,
         "la fine 06:00 viene prima dell'inizio 22:00: un orario finisce nel giorno in cui comincia (alle 24:00 al "
         "più tardi)"},
        {"past midnight", Fascia(3, 1320, 1441), false, false, -1,
         "la fine 1441 minuti non è un'ora del giorno (dalle 00:00 alle 24:00)"},
        {"negative start", Fascia(3, -1, 60), false, false, -1,
         "l'inizio -1 minuti non è un'ora del giorno (dalle 00:00 alle 24:00)"},
        {"weekday 0", Fascia(0, 480, 720), true, true, -1, ""},
        {"weekday 8", Fascia(8, 480, 720), false, false, -1,
         "il giorno della settimana 8 non esiste (da 1, lunedì, a 7, domenica)"},
        // An invalid slot that lies on a stored one: both are told apart.
        {"backwards on Monday", Fascia(1, 600, 540), false, false, 0,
         "la fine 09:00 viene prima dell'inizio 10:00: un orario finisce nel giorno in cui comincia (alle 24:00 al "
         "più tardi)"},
    };
    const QList<SKVTOrariDiLavoro> lunedi = {Fascia(1, 480, 720), Fascia(1, 840, 1080)};
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(o.FasciaValida(c.fascia), c.valida);
        EXPECT_EQ(o.MotivoNonValida(c.fascia), QString::fromUtf8(c.motivo));
        EXPECT_EQ(o.FasciaCompatibile(c.fascia, lunedi, 2), c.compatibile);
        EXPECT_EQ(o.FasciaInConflitto(c.fascia, lunedi, 2), c.conflitto);
    }
    EXPECT_EQ(TKVTOrariDiLavoro::Descrizione(lunedi[1]), QStringLiteral("lunedì dalle 14:00 alle 18:00"));
    EXPECT_EQ(TKVTOrariDiLavoro::Descrizione(Fascia(7, 1200, 1440)), QStringLiteral("domenica dalle 20:00 alle 24:00"));
    // Only the first `conteggio` slots count.
    EXPECT_TRUE(o.FasciaCompatibile(Fascia(1, 900, 960), lunedi, 1));
}

// A night, a slot that ends before it starts, is stored as the evening up to the midnight that
// ends its day and the morning from 00:00 on the next day, which continues the night ("+");
// Sunday's morning is Monday's.
TEST(TKVTOrariDiLavoroMemoria, ANightIsTheEveningAndTheNextMorning)
{
    TKVTOrariDiLavoro o;
    struct Caso
    {
        const char* nome;
        SKVTOrariDiLavoro fascia;
        bool notturna;
        const char* parti;
        QList<int> minuti;
    };
    const Caso casi[] = {
        // 20:00-24:00 is 240 minutes, 00:00-08:00 480: 12 hours in all.
        {"Monday 20:00 to 08:00", Fascia(1, 1200, 480), true, "1:1200-1440 +2:0-480", {240, 480}},
        {"Saturday 21:00 to 07:00", Fascia(6, 1260, 420), true, "6:1260-1440 +7:0-420", {180, 420}},
        {"Sunday 22:00 to 06:00", Fascia(7, 1320, 360), true, "7:1320-1440 +1:0-360", {120, 360}},
        {"one minute past midnight", Fascia(3, 1439, 1), true, "3:1439-1440 +4:0-1", {1, 1}},
        {"an end of 0 minutes", Fascia(3, 1200, 0), true, "3:1200-1440", {240}},
        {"evening to midnight", Fascia(3, 1200, 1440), false, "3:1200-1440", {240}},
        {"a morning", Fascia(3, 480, 720), false, "3:480-720", {240}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TKVTOrariDiLavoro::Notturna(c.fascia), c.notturna);
        const QList<SKVTParteFascia> parti = o.DividiNotte(c.fascia);
        EXPECT_EQ(Testo(parti), QString::fromUtf8(c.parti));
        QList<int> minuti;
        for (const SKVTParteFascia& p : parti)
        {
            minuti.append(p.Fascia.NumOre);
            EXPECT_TRUE(o.FasciaValida(p.Fascia));
        }
        EXPECT_EQ(minuti, c.minuti);
    }
}

// A slot typed for one weekday joins the timetable whole or not at all: a part that is not valid,
// or that meets a slot of the timetable on its weekday, keeps every part out; each conflict names
// the part, the slot it meets first and whether they only touch.
TEST(TKVTOrariDiLavoroMemoria, ATypedSlotJoinsTheTimetableWholeOrNotAtAll)
{
    TKVTOrariDiLavoro o;
    // Monday 08:00-12:00, Tuesday's morning 00:00-06:00 and evening 22:00-24:00.
    const QList<SKVTOrariDiLavoro> orario = {Fascia(1, 480, 720), Fascia(2, 0, 360), Fascia(2, 1320, 1440)};
    struct Caso
    {
        const char* nome;
        SKVTOrariDiLavoro fascia;
        const char* parti;
        const char* motivo;
        QList<SKVTConflittoFascia> conflitti;
        const char* dopo; // the timetable afterwards
    };
    const char* invariato = "1:480-720 2:0-360 2:1320-1440";
    const Caso casi[] = {
        {"an afternoon", Fascia(1, 840, 1080), "1:840-1080", "", {}, "1:480-720 1:840-1080 2:0-360 2:1320-1440"},
        {"touches the morning",
         Fascia(1, 720, 840),
         "1:720-840",
         "",
         {{Fascia(1, 720, 840), Fascia(1, 480, 720), TKVTUrtoFascia::Tocca}},
         invariato},
        {"ends where the morning starts",
         Fascia(1, 360, 480),
         "1:360-480",
         "",
         {{Fascia(1, 360, 480), Fascia(1, 480, 720), TKVTUrtoFascia::Tocca}},
         invariato},
        {"contains the morning",
         Fascia(1, 420, 780),
         "1:420-780",
         "",
         {{Fascia(1, 420, 780), Fascia(1, 480, 720), TKVTUrtoFascia::Sovrapposta}},
         invariato},
        {"a night into Wednesday",
         Fascia(3, 1260, 420),
         "3:1260-1440 +4:0-420",
         "",
         {},
         "1:480-720 2:0-360 2:1320-1440 3:1260-1440 4:0-420"},
        {"Sunday's night ends on Monday",
         Fascia(7, 1320, 360),
         "7:1320-1440 +1:0-360",
         "",
         {},
         "1:0-360 1:480-720 2:0-360 2:1320-1440 7:1320-1440"},
        // The evening is free, the morning lies on Tuesday's: neither goes in.
        {"a night whose morning meets",
         Fascia(1, 1200, 300),
         "1:1200-1440 +2:0-300",
         "",
         {{Fascia(2, 0, 300), Fascia(2, 0, 360), TKVTUrtoFascia::Sovrapposta}},
         invariato},
        {"a night whose evening meets",
         Fascia(2, 1380, 30),
         "2:1380-1440 +3:0-30",
         "",
         {{Fascia(2, 1380, 1440), Fascia(2, 1320, 1440), TKVTUrtoFascia::Sovrapposta}},
         invariato},
        {"a night ending at 00:00",
         Fascia(5, 1200, 0),
         "5:1200-1440",
         "",
         {},
         "1:480-720 2:0-360 2:1320-1440 5:1200-1440"},
        {"a start past the day",
         Fascia(4, 1500, 1560),
         "4:1500-1560",
         "l'inizio 1500 minuti non è un'ora del giorno (dalle 00:00 alle 24:00)",
         {},
         invariato},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const SKVTInserimentoFascia esito = o.Inserimento(c.fascia, orario, 3);
        EXPECT_EQ(Testo(esito.Parti), QString::fromLatin1(c.parti));
        EXPECT_EQ(esito.MotivoNonValida, QString::fromUtf8(c.motivo));
        EXPECT_EQ(esito.Conflitti, c.conflitti);
        EXPECT_EQ(esito.Inserita(), esito.MotivoNonValida.isEmpty() && c.conflitti.isEmpty());
        EXPECT_EQ(Testo(esito.Fasce), QString::fromLatin1(c.dopo));
        EXPECT_EQ(esito.Conteggio, esito.Fasce.size());
    }
    // Only the first `conteggio` slots of the timetable are looked at.
    EXPECT_TRUE(o.Inserimento(Fascia(2, 60, 120), orario, 1).Inserita());
}

namespace
{
/// The nights from `da` to `a` (minutes) on the weekdays given, stored as the window proposes them
/// (each night split by DividiNotte).
QList<SKVTOrariDiLavoro> Notti(std::initializer_list<int> giorni, int da, int a)
{
    TKVTOrariDiLavoro o;
    QList<SKVTOrariDiLavoro> fasce;
    int n = 0;
    for (int g : giorni)
        for (const SKVTParteFascia& p : o.DividiNotte(Fascia(g, da, a)))
            fasce = o.AggiungiFascia(p.Fascia, fasce, n);
    return fasce;
}
} // namespace

// The slot the contracts window reads from its two times: minutes after midnight, an end at 00:00
// the midnight that ends the day, its length end - start.
TEST(TKVTOrariDiLavoroMemoria, TheSlotTypedIsItsTwoTimesInMinutes)
{
    struct Caso
    {
        const char* nome;
        QTime inizio;
        QTime fine;
        int da;
        int a;
        int ore;
    };
    const Caso casi[] = {
        {"a morning", QTime(8, 0), QTime(12, 0), 480, 720, 240},      // 8 x 60, 12 x 60, 720 - 480
        {"up to midnight", QTime(20, 0), QTime(0, 0), 1200, 1440, 240}, // 00:00 ends the day: 24 x 60
        {"a night", QTime(21, 0), QTime(7, 0), 1260, 420, -840},         // 420 - 1260
        {"from midnight", QTime(0, 0), QTime(6, 30), 0, 390, 390},       // 6 x 60 + 30
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const SKVTOrariDiLavoro f = TKVTOrariDiLavoro::FasciaDigitata(kNum, kMarzo, c.inizio, c.fine);
        EXPECT_EQ(f.Contratti_NumContratto, kNum);
        EXPECT_EQ(f.DataInizioVal, kMarzo);
        EXPECT_EQ(f.NumGiornoSet, -1);
        EXPECT_EQ(f.OraDa, c.da);
        EXPECT_EQ(f.OraA, c.a);
        EXPECT_EQ(f.NumOre, c.ore);
    }
}

// "Inserisci" with one weekday or with "Tutti i giorni": every weekday but the rest day, each
// joined to the timetable as one weekday's slot is; a weekday that meets a slot keeps its
// timetable and is listed, a weekday not valid stops the rest.
TEST(TKVTOrariDiLavoroMemoria, ASlotTypedForSeveralWeekdaysJoinsEachOnItsOwn)
{
    EXPECT_EQ(TKVTOrariDiLavoro::GiorniInserimento(3, false, 3), QList<int>({3}));
    EXPECT_EQ(TKVTOrariDiLavoro::GiorniInserimento(1, true, 7), QList<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(TKVTOrariDiLavoro::GiorniInserimento(1, true, 0), QList<int>({1, 2, 3, 4, 5, 6, 7}));

    TKVTOrariDiLavoro o;
    // Wednesday 10:00-14:00.
    const QList<SKVTOrariDiLavoro> orario = {Fascia(3, 600, 840)};
    struct Caso
    {
        const char* nome;
        SKVTOrariDiLavoro fascia;
        QList<int> giorni;
        const char* dopo;
        int conteggio;
        bool nonValida;
        QStringList conflitti;
    };
    const Caso casi[] = {
        {"no weekday", Fascia(-1, 480, 720), {}, "3:600-840", 1, false, {}},
        {"Monday", Fascia(-1, 480, 720), {1}, "1:480-720 3:600-840", 2, false, {}},
        {"Monday to Saturday, Wednesday taken",
         Fascia(-1, 480, 720),
         {1, 2, 3, 4, 5, 6},
         "1:480-720 2:480-720 3:600-840 4:480-720 5:480-720 6:480-720",
         6,
         false,
         {QStringLiteral("- mercoledì dalle 08:00 alle 12:00: si sovrappone all'orario mercoledì dalle 10:00 alle "
                         "14:00")}},
        {"an afternoon that starts where Wednesday's ends",
         Fascia(-1, 840, 1020),
         {2, 3},
         "2:840-1020 3:600-840",
         2,
         false,
         {QStringLiteral("- mercoledì dalle 14:00 alle 17:00: tocca l'orario mercoledì dalle 10:00 alle 14:00")}},
        // Each night: the evening on its weekday and the morning of the next.
        {"nights of Monday and Tuesday",
         Fascia(-1, 1260, 420),
         {1, 2},
         "1:1260-1440 2:0-420 2:1260-1440 3:0-420 3:600-840",
         5,
         false,
         {}},
        {"a weekday that is none stops the rest",
         Fascia(-1, 480, 720),
         {1, 8, 2},
         "1:480-720 3:600-840",
         2,
         true,
         {}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const SKVTInserimentoGiorni esito = o.InserimentoNeiGiorni(c.fascia, c.giorni, orario, 1);
        EXPECT_EQ(Testo(esito.Fasce), QString::fromLatin1(c.dopo));
        EXPECT_EQ(esito.Conteggio, c.conteggio);
        EXPECT_EQ(!esito.MotivoNonValida.isEmpty(), c.nonValida) << esito.MotivoNonValida.toStdString();
        QStringList conflitti;
        for (const SKVTConflittoFascia& k : esito.Conflitti)
            conflitti.append(TKVTOrariDiLavoro::TestoConflitto(k));
        EXPECT_EQ(conflitti, c.conflitti);
    }
}

// The morning of a night is that night's work: the weekday a slot's minutes belong to, the minutes
// of each weekday, the weekdays with work and whether a date is one, for the split the window
// proposes and for the same slots typed by hand, and for slots that are no night's morning.
TEST(TKVTOrariDiLavoroMemoria, TheMorningOfANightIsThatNightsWork)
{
    TKVTOrariDiLavoro o;
    const QList<SKVTOrariDiLavoro> aMano = {Fascia(1, 1200, 1440), Fascia(2, 0, 480),     Fascia(2, 1200, 1440),
                                            Fascia(3, 0, 480),     Fascia(3, 1200, 1440), Fascia(4, 0, 480),
                                            Fascia(4, 1200, 1440), Fascia(5, 0, 480),     Fascia(5, 1200, 1440),
                                            Fascia(6, 0, 480),     Fascia(6, 1200, 1440), Fascia(7, 0, 480)};
    struct Caso
    {
        const char* nome;
        QList<SKVTOrariDiLavoro> fasce;
        const char* giorniDelLavoro; // the weekday of each slot's work, in the slots' order
        QList<int> minuti;           // Monday .. Sunday
        int giorni;                  // weekdays with work
        int oreSett;
    };
    const Caso casi[] = {
        {"Monday to Saturday 20:00 to 08:00, split by the window",
         Notti({1, 2, 3, 4, 5, 6}, 1200, 480),
         "1 1 2 2 3 3 4 4 5 5 6 6",
         {720, 720, 720, 720, 720, 720, 0},
         6,
         72},
        {"the same slots typed by hand", aMano, "1 1 2 2 3 3 4 4 5 5 6 6", {720, 720, 720, 720, 720, 720, 0}, 6, 72},
        {"Monday to Saturday 22:00 to 08:00",
         Notti({1, 2, 3, 4, 5, 6}, 1320, 480),
         "1 1 2 2 3 3 4 4 5 5 6 6",
         {600, 600, 600, 600, 600, 600, 0},
         6,
         60},
        // Sunday's night ends on Monday: Monday's morning is Sunday's work.
        {"Sunday's night",
         {Fascia(1, 0, 360), Fascia(1, 480, 720), Fascia(7, 1320, 1440)},
         "7 1 7",
         {240, 0, 0, 0, 0, 0, 480},
         2,
         12},
        // A morning without an evening the day before is a morning of its own day.
        {"a morning alone", {Fascia(2, 0, 480)}, "2", {0, 480, 0, 0, 0, 0, 0}, 1, 8},
        // Whole days follow one another; none is the morning of the day before.
        {"whole days", {Fascia(1, 0, 1440), Fascia(2, 0, 1440)}, "1 2", {1440, 1440, 0, 0, 0, 0, 0}, 2, 48},
        // An evening that starts before the morning ends makes more than a day: no night.
        {"a day from 06:00 and the next morning to 08:00",
         {Fascia(1, 360, 1440), Fascia(2, 0, 480)},
         "1 2",
         {1080, 480, 0, 0, 0, 0, 0},
         2,
         26},
        // The evening and the morning on the same day are no night.
        {"a morning and an evening of one day",
         {Fascia(3, 0, 240), Fascia(3, 1200, 1440)},
         "3 3",
         {0, 0, 480, 0, 0, 0, 0},
         1,
         8},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const int n = static_cast<int>(c.fasce.size());
        QStringList giorniDelLavoro;
        for (qsizetype i = 0; i < c.fasce.size(); ++i)
            giorniDelLavoro.append(QString::number(TKVTOrariDiLavoro::GiornoDelLavoro(c.fasce, n, i)));
        EXPECT_EQ(giorniDelLavoro.join(u' '), QString::fromLatin1(c.giorniDelLavoro));
        QList<int> minuti;
        for (int g = 1; g <= 7; ++g)
            minuti.append(TKVTOrariDiLavoro::MinutiDelGiorno(c.fasce, n, g));
        EXPECT_EQ(minuti, c.minuti);
        EXPECT_EQ(o.GiorniLavorativi(c.fasce, n), c.giorni);
        // The week's hours are the timetable's, whatever day they fall on.
        EXPECT_EQ(o.OreSettimanali(c.fasce, n), c.oreSett);
        // A date is a working day when its weekday has work: 4 to 10 March 2030 run Monday to Sunday.
        for (int g = 1; g <= 7; ++g)
            EXPECT_EQ(TKVTOrariDiLavoro::GiornoLavorato(c.fasce, n, QDate(2030, 3, 3).addDays(g)), c.minuti[g - 1] > 0)
                << "weekday " << g;
    }
    // Only the first `conteggio` slots are looked at: without Monday's evening Tuesday's morning is
    // Tuesday's.
    const QList<SKVTOrariDiLavoro> notte = {Fascia(2, 0, 480), Fascia(1, 1200, 1440)};
    EXPECT_EQ(TKVTOrariDiLavoro::GiornoDelLavoro(notte, 2, 0), 1);
    EXPECT_EQ(TKVTOrariDiLavoro::GiornoDelLavoro(notte, 1, 0), 2);
}

TEST(TKVTOrariDiLavoroMemoria, SortAddRemoveAndCounts)
{
    TKVTOrariDiLavoro o;
    int n = 0;
    QList<SKVTOrariDiLavoro> fasce;
    for (const SKVTOrariDiLavoro& f :
         {Fascia(3, 840, 900), Fascia(1, 840, 1080), Fascia(3, 480, 570), Fascia(1, 480, 720), Fascia(0, 60, 90)})
        fasce = o.AggiungiFascia(f, fasce, n);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(Testo(fasce), QStringLiteral("0:60-90 1:480-720 1:840-1080 3:480-570 3:840-900"));
    EXPECT_EQ(o.GiorniLavorativi(fasce, n), 2); // weekday 0 is no working day
    EXPECT_EQ(o.MinutiSettimanali(fasce, n), 30 + 240 + 240 + 90 + 60);

    fasce = o.EliminaFascia(1, 480, fasce, n);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(Testo(fasce), QStringLiteral("0:60-90 1:840-1080 3:480-570 3:840-900"));
    fasce = o.EliminaFascia(5, 480, fasce, n);
    EXPECT_EQ(n, 4);

    // Five slots of 08:00-09:30: 450 minutes are 7.5 hours, the half hour kept (not 7). Four of
    // them are 360 minutes, 6 whole hours.
    QList<SKVTOrariDiLavoro> mattine;
    for (int g = 1; g <= 5; ++g)
        mattine.append(Fascia(g, 480, 570));
    EXPECT_EQ(o.MinutiSettimanali(mattine, 5), 450);
    EXPECT_DOUBLE_EQ(o.OreSettimanali(mattine, 5), 7.5);
    EXPECT_DOUBLE_EQ(o.OreSettimanali(mattine, 4), 6.0);
    EXPECT_FALSE(TKVTOrariDiLavoro::GiornoLavorato(mattine, 5, QDate(2030, 3, 3))); // a Sunday
    EXPECT_TRUE(TKVTOrariDiLavoro::GiornoLavorato(mattine, 5, QDate(2030, 3, 4)));  // a Monday
    mattine.append(Fascia(7, 600, 660));
    EXPECT_TRUE(TKVTOrariDiLavoro::GiornoLavorato(mattine, 6, QDate(2030, 3, 3)));
    EXPECT_FALSE(TKVTOrariDiLavoro::GiornoLavorato(mattine, 5, QDate(2030, 3, 3)));
}

// The collective contract's limit a timetable passes, by the kind of work of its level. Night
// assistance (table D, CCNL art. 10) lies wholly between 20:00 and 08:00, whatever its weekly hours:
// six nights of 20:00-08:00 are 72 hours and no limit passed. Any other work keeps the weekly
// maximum of art. 14: 54 hours live-in, 40 otherwise (six days of 9 h = 54; of 9 h 05 = 54,5).
TEST(TKVTOrariDiLavoroMemoria, TheLimitOfTheCollectiveContractByTheKindOfWork)
{
    TKVTOrariDiLavoro o;
    // Six nights of 20:00-08:00 from Monday, each stored as its evening and the next morning.
    QList<SKVTOrariDiLavoro> notti;
    for (int g = 1; g <= 6; ++g)
        for (const SKVTParteFascia& p : o.DividiNotte(Fascia(g, 1200, 480)))
            notti.append(p.Fascia);
    QList<SKVTOrariDiLavoro> seraPresto = notti;
    seraPresto[2] = Fascia(2, 1080, 1440); // Tuesday from 18:00
    QList<SKVTOrariDiLavoro> mattinaTardi = notti;
    mattinaTardi[1] = Fascia(2, 0, 540); // Monday's night until 09:00
    const auto giorni = [](int minuti)
    {
        QList<SKVTOrariDiLavoro> f;
        for (int g = 1; g <= 6; ++g)
            f.append(Fascia(g, 480, 480 + minuti));
        return f;
    };
    const QString fuoriNotte = QStringLiteral(", fuori dalla fascia notturna: il CCNL (art. 10) prevede per "
                                              "l'assistenza notturna una prestazione interamente compresa tra le "
                                              "20:00 e le 08:00.");
    struct Caso
    {
        const char* nome;
        QList<SKVTOrariDiLavoro> fasce;
        int convivenza;
        const char* tabella;
        QString avviso;
    };
    const Caso casi[] = {
        {"night assistance, six nights 20:00-08:00 (72 hours)", notti, 0, "D", QString()},
        {"night assistance, live-in", notti, 1, "D", QString()},
        {"night assistance, the table in lower case", notti, 0, "d", QString()},
        {"night assistance from 18:00 on Tuesday", seraPresto, 0, "D",
         QStringLiteral("L'orario di lavoro comprende martedì dalle 18:00 alle 24:00") + fuoriNotte},
        {"night assistance until 09:00", mattinaTardi, 0, "D",
         QStringLiteral("L'orario di lavoro comprende martedì dalle 00:00 alle 09:00") + fuoriNotte},
        {"night assistance by day", giorni(240), 0, "D",
         QStringLiteral("L'orario di lavoro comprende lunedì dalle 08:00 alle 12:00") + fuoriNotte},
        {"the same nights on another table, not live-in", notti, 0, "C",
         QStringLiteral("L'orario di lavoro conta 72 ore settimanali: il CCNL ne prevede al massimo 40 per un "
                        "lavoratore non convivente.")},
        {"the same nights, no table known, live-in", notti, 1, "",
         QStringLiteral("L'orario di lavoro conta 72 ore settimanali: il CCNL ne prevede al massimo 54 per un "
                        "lavoratore convivente.")},
        {"live-in, 54 hours", giorni(540), 1, "A", QString()},
        {"live-in, 54 and a half", giorni(545), 1, "A",
         QStringLiteral("L'orario di lavoro conta 54,5 ore settimanali: il CCNL ne prevede al massimo 54 per un "
                        "lavoratore convivente.")},
        {"not live-in, 40 hours", giorni(400), 0, "C", QString()},
        {"not live-in, 40 hours and 20 minutes", giorni(403) + QList<SKVTOrariDiLavoro>{Fascia(7, 480, 482)}, 0, "C",
         QStringLiteral("L'orario di lavoro conta 40,33 ore settimanali: il CCNL ne prevede al massimo 40 per un "
                        "lavoratore non convivente.")},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TKVTOrariDiLavoro::AvvisoLimiteContrattuale(c.fasce, static_cast<int>(c.fasce.size()), c.convivenza,
                                                              QString::fromLatin1(c.tabella)),
                  c.avviso);
    }
    // Only the first `conteggio` slots are read: the Tuesday evening from 18:00 is the third.
    EXPECT_EQ(TKVTOrariDiLavoro::AvvisoLimiteContrattuale(seraPresto, 2, 0, QStringLiteral("D")), QString());
}

class TKVTOrariDiLavoroTest : public KVTTestAmministratore
{
};

// The stored-row check looks at the two ends of the new slot within one version only.
TEST_P(TKVTOrariDiLavoroTest, InsertChecksStoredSlotsOfTheSameVersion)
{
    TKVTOrariDiLavoro o;
    ASSERT_TRUE(o.InserisciFascia(Fascia(1, 480, 720, kNum, kMarzo)));
    struct Caso
    {
        const char* nome;
        SKVTOrariDiLavoro fascia;
        bool inserita;
    };
    const Caso casi[] = {
        {"start on the stored end", Fascia(1, 720, 840, kNum, kMarzo), false},
        {"one minute later", Fascia(1, 721, 840, kNum, kMarzo), true},
        {"contains a stored slot", Fascia(1, 400, 1000, kNum, kMarzo), true},
        {"same slot, next version", Fascia(1, 480, 720, kNum, kAprile), true},
        {"same slot, other contract", Fascia(1, 480, 720, QStringLiteral("00043"), kMarzo), true},
        {"invalid", Fascia(2, 1320, 360, kNum, kMarzo), false},
        {"evening to midnight", Fascia(2, 1200, 1440, kNum, kMarzo), true},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(o.InserisciFascia(c.fascia), c.inserita);
    }
    int n = 0;
    const QList<SKVTOrariDiLavoro> marzo = o.CaricaOrario(kMarzo, kNum, n);
    EXPECT_EQ(Testo(marzo), QStringLiteral("1:400-1000 1:480-720 1:721-840 2:1200-1440"));
    ASSERT_EQ(n, 4);
    EXPECT_EQ(marzo[3].NumOre, 240); // the length comes from the bounds
    EXPECT_EQ(marzo[3].DataInizioVal, kMarzo);
    EXPECT_EQ(marzo[3].Contratti_NumContratto, kNum);
}

// Without contract revisions, the version in force is the newest one dated on or before the date.
TEST_P(TKVTOrariDiLavoroTest, VersionInForceAtADate)
{
    TKVTOrariDiLavoro o;
    const QDate gennaio(2030, 1, 1), giugno(2030, 6, 1);
    ASSERT_TRUE(o.InserisciFascia(Fascia(5, 480, 720, kNum, gennaio)));
    ASSERT_TRUE(o.InserisciFascia(Fascia(2, 0, 1440, kNum, gennaio)));
    ASSERT_TRUE(o.InserisciFascia(Fascia(3, 540, 600, kNum, giugno)));
    struct Caso
    {
        QDate data;
        const char* orario;
    };
    const Caso casi[] = {
        {QDate(2029, 12, 31), ""}, {gennaio, "2:0-1440 5:480-720"},   {QDate(2030, 3, 15), "2:0-1440 5:480-720"},
        {giugno, "3:540-600"},     {QDate(2030, 9, 20), "3:540-600"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        int n = -1;
        const QList<SKVTOrariDiLavoro> fasce = o.CaricaOrario(c.data, kNum, n);
        EXPECT_EQ(Testo(fasce), QString::fromUtf8(c.orario));
        EXPECT_EQ(n, fasce.size());
    }

    // Deleting one version leaves the other; the earlier one is then in force again.
    EXPECT_TRUE(o.EliminaOrario(giugno, kNum));
    int n = 0;
    EXPECT_EQ(Testo(o.CaricaOrario(QDate(2030, 9, 20), kNum, n)), QStringLiteral("2:0-1440 5:480-720"));
    EXPECT_EQ(o.CaricaOrario(giugno, QStringLiteral("99999"), n).size(), 0);
    EXPECT_EQ(n, 0);
}

KVT_SU_ENTRAMBI(TKVTOrariDiLavoroTest);
