#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "u_KVTConservazionePosto.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"

// The job retention over the year "of 365 days from the event": the days of sickness in the 365
// days ending with the month's last sickness day (with none, the month's last day), typed header
// days counted when more than the calendar days, the opening balance of a contract taken over
// counted on its day. A live-in worker, Monday to Saturday, hired on 2 May 2023: more than two
// years of service, 180 days of retention.

using namespace kvt_calcolo;

namespace
{
class TKVTConservazionePostoTest : public KVTTestAmministratore
{
};

/// Sick (MAL) on every timetable day from `dal` to `al`: the Sundays between are days of the
/// illness too.
void Malato(const SKVTDatiContratto& c, const QDate& dal, const QDate& al)
{
    for (QDate d = dal; d <= al; d = d.addDays(1))
        if (d.dayOfWeek() != 7)
            Sostituisci(c, d, QStringLiteral("MAL"));
}

void Intestazione(const QString& numero, const QDate& primo, double giorni)
{
    ASSERT_TRUE(TKVTDatabase().Query(
        QStringLiteral("UPDATE tb_Cedolini SET GGMalattia = ? WHERE Contratti_Num = ? AND Data = ?"), 1,
        {giorni, numero, primo}));
}
} // namespace

TEST_P(TKVTConservazionePostoTest, TheYearOf365DaysFromTheEvent)
{
    struct Malattia
    {
        QDate dal, al;
    };
    struct Caso
    {
        const char* nome;
        QList<Malattia> malattie;    // each in a month issued for it
        double intestazioneNovembre; // GGMalattia typed in November 2025's header; 0 none
        double storico;              // "Malattia goduta" of a take-over on 1 October 2025 (15/09/2025)
        int mese, anno;
        QDate fine;
        double prima, delMese;
    };
    const Malattia novembre{QDate(2025, 11, 3), QDate(2025, 11, 22)}; // Monday to Saturday: 20 days
    const Caso casi[] = {
        // 20 days in November 2025, then 10 in January 2026 (Monday 12 to Wednesday 21, Sunday 18
        // among them): used 20 + 10 = 30, left 180 - 30 = 150 (counted from 1 January: 10 and 170).
        {"November and January",
         {novembre, {QDate(2026, 1, 12), QDate(2026, 1, 21)}},
         0,
         0,
         1,
         2026,
         QDate(2026, 1, 21),
         20,
         10},
        // November's header counts 25 days, more than its 20 calendar days: 25 + 10 = 35, left 145.
        {"November's header typed",
         {novembre, {QDate(2026, 1, 12), QDate(2026, 1, 21)}},
         25,
         0,
         1,
         2026,
         QDate(2026, 1, 21),
         25,
         10},
        // A month without sickness: the 365 days end on its last day (1/3/2025 to 28/2/2026): 20.
        {"February without sickness", {novembre}, 0, 0, 2, 2026, QDate(2026, 2, 28), 20, 0},
        // Ill from Monday 16 to Saturday 21 November 2026: the 365 days run from 22/11/2025, the
        // last day of the 2025 illness: 1 + 6 = 7, left 173.
        {"a year later, one day still in",
         {novembre, {QDate(2026, 11, 16), QDate(2026, 11, 21)}},
         0,
         0,
         11,
         2026,
         QDate(2026, 11, 21),
         1,
         6},
        // Ill from Monday 23 to Saturday 28 November 2026: from 29/11/2025, none of 2025: 6.
        {"a year later, all out",
         {novembre, {QDate(2026, 11, 23), QDate(2026, 11, 28)}},
         0,
         0,
         11,
         2026,
         QDate(2026, 11, 28),
         0,
         6},
        // The opening balance's 12 days (dated 15/09/2025) and 20 in November: 32 + 10 = 42.
        {"opening balance",
         {novembre, {QDate(2026, 1, 12), QDate(2026, 1, 21)}},
         0,
         12,
         1,
         2026,
         QDate(2026, 1, 21),
         32,
         10},
        // The 365 days ending on Saturday 19/9/2026 begin on 20/9/2025: the opening balance of
        // 15/09/2025 is out.
        {"opening balance a year later",
         {{QDate(2026, 9, 14), QDate(2026, 9, 19)}},
         0,
         12,
         9,
         2026,
         QDate(2026, 9, 19),
         0,
         6},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base =
            Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, 540, QDate(2025, 10, 1), QDate(2023, 5, 2));
        base.Convivenza = 1;
        base.DataIni = QDate(2025, 10, 1);
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        if (caso.storico > 0)
        {
            TKVTDatiStorici storico;
            storico.Dati.Contratto = c;
            storico.Dati.DataInizioVal = c.DataInizioVal;
            storico.Dati.DataIni = QDate(2025, 10, 1);
            storico.Dati.MalattiaGoduta = caso.storico;
            ASSERT_TRUE(storico.Salva());
        }
        for (const Malattia& m : caso.malattie)
        {
            EmettiMese(c, m.dal.month(), m.dal.year());
            Malato(c, m.dal, m.al);
        }
        if (caso.intestazioneNovembre > 0)
            Intestazione(n, QDate(2025, 11, 1), caso.intestazioneNovembre);
        ASSERT_FALSE(HasFatalFailure());

        const SKVTConservazionePosto posto = KVTConservazionePosto(n, c.DataAss, caso.mese, caso.anno);
        EXPECT_EQ(posto.Spettanti, 180);
        EXPECT_EQ(posto.Fine, caso.fine);
        EXPECT_EQ(posto.UsatiPrima, caso.prima);
        EXPECT_EQ(posto.UsatiMese(), caso.delMese);
        EXPECT_EQ(posto.Usati(), caso.prima + caso.delMese);
        EXPECT_EQ(posto.Residui(), 180 - caso.prima - caso.delMese);
    }
}

KVT_SU_ENTRAMBI(TKVTConservazionePostoTest);

// An illness's retention days are its calendar days (national contract art. 26): the festivities
// inside it (whose rows the month's issue writes) and the rest days count, and a festivity does not
// end it. A live-in worker of level CS, Monday to Saturday. Sick from Monday 29/12/2025 to Saturday
// 3/1/2026 (1 January a festivity): 6 days, not 5. Sick from Wednesday 23 to Tuesday 29/12/2026
// (25 and 26 festivities, 27 a Sunday): 7, not 4. Hired on 1/10/2025, so 10 days of retention, sick
// for 10 days from Wednesday 24/12/2025 to Friday 2/1/2026: all 10 used, none left (not 7 with 3
// left, the festivities left out).
TEST_P(TKVTConservazionePostoTest, AFestivityInsideAnIllnessDoesNotEndIt)
{
    struct Caso
    {
        const char* nome;
        QDate assunzione;
        QDate dal, al;
        int mese, anno; // the month asked
        double spettanti, prima, delMese;
        QList<QDate> giorniMese;
    };
    const auto giorni = [](const QDate& dal, const QDate& al)
    {
        QList<QDate> g;
        for (QDate d = dal; d <= al; d = d.addDays(1))
            g.append(d);
        return g;
    };
    const Caso casi[] = {
        {"New Year's Day inside", QDate(2023, 5, 2), QDate(2025, 12, 29), QDate(2026, 1, 3), 1, 2026, 180, 3, 3,
         giorni(QDate(2026, 1, 1), QDate(2026, 1, 3))},
        {"Christmas, St Stephen and a Sunday inside", QDate(2023, 5, 2), QDate(2026, 12, 23), QDate(2026, 12, 29), 12,
         2026, 180, 0, 7, giorni(QDate(2026, 12, 23), QDate(2026, 12, 29))},
        {"ten days over Christmas use the whole retention", QDate(2025, 10, 1), QDate(2025, 12, 24), QDate(2026, 1, 2),
         1, 2026, 10, 8, 2, giorni(QDate(2026, 1, 1), QDate(2026, 1, 2))},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base =
            Contratto(QStringLiteral("ACS"), 0, {1, 2, 3, 4, 5, 6}, 540, QDate(2025, 10, 1), caso.assunzione);
        base.Convivenza = 1;
        base.DataIni = QDate(2025, 10, 1);
        const SKVTDatiContratto c = Registra(base);
        for (QDate mese(caso.dal.year(), caso.dal.month(), 1); mese <= caso.al; mese = mese.addMonths(1))
            EmettiMese(c, mese.month(), mese.year());
        Malato(c, caso.dal, caso.al);
        ASSERT_FALSE(HasFatalFailure());
        // The festivities keep their own rows: the illness runs through them.
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND MovimentiTipi_Codice = "
                               "'FES' AND Data >= ? AND Data <= ?"),
                {c.NumContratto, caso.dal, caso.al});
        db.First();
        EXPECT_GE(db.Fields(0).AsInteger(), 1);

        const SKVTConservazionePosto posto = KVTConservazionePosto(c.NumContratto, c.DataAss, caso.mese, caso.anno);
        EXPECT_EQ(posto.Spettanti, caso.spettanti);
        EXPECT_EQ(posto.Fine, caso.al);
        EXPECT_EQ(posto.GiorniMese, caso.giorniMese);
        EXPECT_EQ(posto.UsatiPrima, caso.prima);
        EXPECT_EQ(posto.UsatiMese(), caso.delMese);
        EXPECT_EQ(posto.Usati(), static_cast<double>(caso.dal.daysTo(caso.al) + 1));
        EXPECT_EQ(posto.Residui(), caso.spettanti - caso.prima - caso.delMese);
    }
}
