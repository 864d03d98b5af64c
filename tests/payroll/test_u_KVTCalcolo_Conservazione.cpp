#include "U_kvtcalcolo_passo.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "u_KVTConservazionePosto.h"
#include "u_KVTMovimentiElenco.h"

// The months past the job retention: the sickness days beyond it earn no holidays, thirteenth
// month or TFR. A live-in worker of level CS, Monday to Saturday 9 hours, hired on 1 October 2025:
// 10 days of retention. Sick from Wednesday 24 December 2025 to Tuesday 20 January 2026, with
// Christmas, St Stephen, New Year's Day and Epiphany (festivities, whose rows the issue writes) and
// the Sundays inside, then back at work from Wednesday 21 January.
//
// December uses 8 calendar days (24 to 31), 2 are left for January: 1 January and the 2nd. Of the
// 15 sick days of January only the 2nd is within the retention, so January counts 12 days of work
// and festivities and 14/15 of a day of sickness (its share of the month's sickness days): 12,93,
// not more than 13, and accrues nothing. Festivities that ended the illness would make December
// count 6 days (24, 27 to 31) and January 4 more (2, 3, 4 and 5, its sick days 2, 3 and 5 within):
// 14,80 days, January accruing 2,17 days of holidays, 113,92 of thirteenth month and 109,70 of TFR.

using namespace kvt_calcolo;

namespace
{
class TKVTCalcoloConservazioneTest : public KVTTestAmministratore
{
};

/// Sick (MAL) on every timetable day from `dal` to `al`.
void Malato(const SKVTDatiContratto& c, const QDate& dal, const QDate& al)
{
    for (QDate d = dal; d <= al; d = d.addDays(1))
        if (d.dayOfWeek() != 7)
            Sostituisci(c, d, QStringLiteral("MAL"));
}
} // namespace

TEST_P(TKVTCalcoloConservazioneTest, SicknessPastTheRetentionEarnsNoAccruals)
{
    SKVTDatiContratto base =
        Contratto(QStringLiteral("ACS"), 0, {1, 2, 3, 4, 5, 6}, 540, QDate(2025, 10, 1), QDate(2025, 10, 1));
    base.Convivenza = 1;
    base.Pasti = 52;
    base.Pernott = 26;
    const SKVTDatiContratto c = Registra(base);
    const QString n = c.NumContratto;
    EmettiMese(c, 12, 2025);
    EmettiMese(c, 1, 2026);
    Malato(c, QDate(2025, 12, 24), QDate(2026, 1, 20));
    ASSERT_FALSE(HasFatalFailure());
    Elabora(c, 12, 2025);
    Elabora(c, 1, 2026);

    struct Mese
    {
        int mese, anno;
        double usatiPrima, usatiMese, giorniMalattia, giorniOltre;
        bool maturato;
    };
    const Mese mesi[] = {
        {12, 2025, 0, 8, 5, 0, true},
        {1, 2026, 8, 20, 15, 14, false},
    };
    for (const Mese& m : mesi)
    {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(m.mese).arg(m.anno).toStdString());
        const SKVTConservazionePosto posto = KVTConservazionePosto(n, c.DataAss, m.mese, m.anno);
        EXPECT_EQ(posto.Spettanti, 10);
        EXPECT_EQ(posto.UsatiPrima, m.usatiPrima);
        EXPECT_EQ(posto.UsatiMese(), m.usatiMese);

        TKVTMovimentiElenco elenco;
        elenco.Carica(c, m.mese, m.anno);
        const TKVTCalcoloPasso::SKVTMalattiaMese malattia = TKVTCalcoloPasso::MalattiaMese(elenco);
        EXPECT_EQ(malattia.Giorni, m.giorniMalattia);
        EXPECT_EQ(malattia.GiorniOltre, m.giorniOltre);
        const double contati = TKVTCalcoloPasso::GiorniContati(elenco, false);
        EXPECT_EQ(contati > 13, m.maturato) << contati;
        if (m.maturato)
        {
            EXPECT_NEAR(Accantonamento(n, QStringLiteral("_FER"), m.mese, m.anno).Quantita, 2.17, 1e-9);
            EXPECT_GT(Accantonamento(n, QStringLiteral("_TREDICESIMA"), m.mese, m.anno).Quantita, 0);
            EXPECT_GT(Accantonamento(n, QStringLiteral("_TFR"), m.mese, m.anno).Quantita, 0);
        }
        else
        {
            EXPECT_NEAR(contati, 12 + 14.0 / 15, 1e-9);
            for (const char* codice : {"_FER", "_TREDICESIMA", "_TFR"})
                EXPECT_EQ(Accantonamento(n, QString::fromLatin1(codice), m.mese, m.anno).Quantita, 0) << codice;
        }
    }
}

KVT_SU_ENTRAMBI(TKVTCalcoloConservazioneTest);
