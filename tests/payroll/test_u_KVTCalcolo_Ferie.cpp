#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "U_kvtcalcolo_passo.h"
#include "u_KVTMovimentiElenco.h"

// Whether a month accrues: the 15-day rule of a month of hiring or dismissal, sickness within the
// job retention period.
// The rates, the contracts and how figures are compared: kvt_test_calcolo.h.

using namespace kvt_calcolo;

// A month of hiring or of dismissal accrues holidays, thirteenth month and TFR as a whole month
// when the employment covers 15 calendar days of it or more, and nothing otherwise, whatever days
// it counts; each accrual is the month's on its base. March 2025 has 31 days: dismissed on the
// 14th (14 days) or the 15th (15), hired on Monday 17 (15 days) or Tuesday 18 (14).
//  * Live-in (monthly pay 1003.99, board 171.60 a whole month): thirteenth month 1175.59 / 12 =
//    97.965833 (a whole month's board in its base). Dismissed on Saturday 15: 13 days not Sundays,
//    13 x 38.615 = 501.995, and the board of those 13 days: 26 meals x 2.31 + 13 nights x 1.98 =
//    85.80; TFR base 501.995 + 97.965833 + 85.80 = 685.760833, accrual x 2 / 27 = 50.797099
//    (with the whole month's board 771.560833 and 57.152654). Hired on Monday 17: the same 13
//    days. With 12 days, 24 meals and 12 nights: 79.20.
//  * Hourly (livello CB, Monday, Wednesday, Friday 4 hours): thirteenth month 6.68 x 4.33 x 12
//    / 12 = 28.9244. Dismissed on the 15th: 6 days, 24 hours, 160.32; TFR base 160.32 +
//    28.9244 = 189.2444, accrual 14.018104 (the 15 days decide, though 6 days are not more than
//    half of 13).
//    Hired on the 17th: 7 days, 28 hours, 187.04, base 215.9644, accrual 15.997363.
// The day before or after, 14 days: every accrual 0, its base still stored.
TEST_P(TKVTCalcoloTest, AMonthOfHiringOrDismissalAccruesByTheFifteenDayRule)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        QDate assunzione;
        QDate licenziamento; // null: not dismissed
        bool matura;
        double baseTredicesima;
        double baseTfr;
    };
    const QDate nessuna;
    const QDate ottobre(2024, 10, 1);
    const double mensile = 1003.99 + kVittoAlloggio2025;
    const double oraria = 6.68 * 4.33 * 12;
    const double vitto12 = 24 * 2.31 + 12 * 1.98; // 79.20
    const double vitto13 = 26 * 2.31 + 13 * 1.98; // 85.80
    const Caso casi[] = {
        {"live-in dismissed on the 14th", 0, ottobre, QDate(2025, 3, 14), false, mensile, 12 * 1003.99 / 26 + vitto12},
        {"live-in dismissed on the 15th", 0, ottobre, QDate(2025, 3, 15), true, mensile,
         13 * 1003.99 / 26 + mensile / 12 + vitto13},
        {"live-in hired on the 17th", 0, QDate(2025, 3, 17), nessuna, true, mensile,
         13 * 1003.99 / 26 + mensile / 12 + vitto13},
        {"live-in hired on the 18th", 0, QDate(2025, 3, 18), nessuna, false, mensile, 12 * 1003.99 / 26 + vitto12},
        {"hourly dismissed on the 14th", 1, ottobre, QDate(2025, 3, 14), false, oraria, 6 * 4 * 6.68},
        {"hourly dismissed on the 15th", 1, ottobre, QDate(2025, 3, 15), true, oraria, 6 * 4 * 6.68 + oraria / 12},
        {"hourly hired on the 17th", 1, QDate(2025, 3, 17), nessuna, true, oraria, 7 * 4 * 6.68 + oraria / 12},
        {"hourly hired on the 18th", 1, QDate(2025, 3, 18), nessuna, false, oraria, 6 * 4 * 6.68},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const SKVTDatiContratto base = BadanteOColf(caso.metodo);
        const SKVTDatiContratto c = Registra(NelMese(base, QDate(2025, 3, 1), caso.assunzione, caso.licenziamento));
        const QString n = c.NumContratto;
        EmettiMese(c, 3, 2025);
        Elabora(c, 3, 2025);

        const Rateo ferie = Accantonamento(n, QStringLiteral("_FER"), 3, 2025);
        EXPECT_DOUBLE_EQ(ferie.Quantita, caso.matura ? 2.17 : 0);
        const Rateo tredicesima = Accantonamento(n, QStringLiteral("_TREDICESIMA"), 3, 2025);
        EXPECT_NEAR(tredicesima.Imponibile, caso.baseTredicesima, 1e-9);
        EXPECT_NEAR(tredicesima.Quantita, caso.matura ? caso.baseTredicesima / 12 : 0, 1e-9);
        const Rateo tfr = Accantonamento(n, QStringLiteral("_TFR"), 3, 2025);
        EXPECT_NEAR(tfr.Imponibile, caso.baseTfr, 1e-9);
        EXPECT_NEAR(tfr.Quantita, caso.matura ? caso.baseTfr * 2 / 27 : 0, 1e-9);
    }
}

// Sickness, paid or not, counts toward the month's accruals while the job is kept: the retention
// period of the calendar year is 10, 45 or 180 calendar days by the service at the month's 1st
// (here 180 days for a worker hired on 2 May 2023, 10 for one hired on 1 December 2024). A month
// uses of it the days its header counts against retention or, when more, its calendar days of
// sickness (a Sunday inside the illness is one); the earlier months first. March 2025:
//  * Live-in (monthly pay): 8 days worked (1 to 10 March less the Sundays), then ill without pay
//    (MAL) for the 18 working days left. Within 180 days of retention the month counts 8 + 18 =
//    26 > 13, so it accrues 2.17 days of holidays, the thirteenth month 1175.59 / 12 = 97.965833
//    and the TFR (26 x 38.615 + 97.965833 + 171.60) x 2 / 27 = 94.337469 (its 8 days worked alone
//    would accrue nothing). With 10 days of retention they run from 11 to 20 March
//    (Sunday 16 among them): 9 sick days count, 8 + 9 = 17 > 13, and 9 are beyond. With the
//    retention used up in February (ten sick days from 3 to 13 February, 11 calendar days with
//    Sunday 9, or 10 days typed in February's header) the month counts 8 and accrues nothing; the
//    bases are still stored (the TFR's without the thirteenth month: 1175.59). The retention is
//    counted over the 365 days ending with the month's last sick day (31 March), not from
//    1 January: ten sick days from 4 to 14 November 2024 (a worker hired on 1 October 2024, 10
//    days of retention) use it up as February's do (counted from January, 9 of March's days counted
//    and the month accrued). So do the 10 days of "Malattia goduta" of a contract taken over on
//    1 March 2025 (its opening balance counts as the months the program computed do).
//  * Hourly (livello CB 6.68, Monday, Wednesday, Friday 4 hours, 13 days in March): 3 days worked
//    (12 hours), ill without pay the 10 days left. The day rows share the month's 26 days, 2
//    each: 12 / 4 + 20 = 23 > 6.5 (half of 13): thirteenth month 6.68 x 4.33 x 12 / 12 = 28.9244,
//    TFR (12 x 6.68 + 40 x 6.68 + 28.9244) x 2 / 27 = 27.872919. Beyond retention: 3, nothing.
TEST_P(TKVTCalcoloTest, SicknessAccruesWithinTheJobRetentionPeriod)
{
    enum class Prima
    {
        Niente,
        MalattiaFebbraio,
        GiorniIntestazione,
        MalattiaNovembre,
        SaldoIniziale,
    };
    struct Caso
    {
        const char* nome;
        int metodo;
        QDate assunzione;
        Prima prima;
        bool matura;
        double oltre; // sickness days of March beyond retention
    };
    const QDate anziano(2023, 5, 2);
    const QDate nuovo(2024, 12, 1);
    const QDate autunno(2024, 10, 1);
    const Caso casi[] = {
        {"monthly, 180 days of retention: the 18 days count", 0, anziano, Prima::Niente, true, 0},
        {"monthly, 10 days of retention: 9 of the 18 count", 0, nuovo, Prima::Niente, true, 9},
        {"monthly, retention used by ten sick days of February", 0, nuovo, Prima::MalattiaFebbraio, false, 18},
        {"monthly, retention used by February's header", 0, nuovo, Prima::GiorniIntestazione, false, 18},
        {"monthly, retention used by ten sick days of November 2024", 0, autunno, Prima::MalattiaNovembre, false, 18},
        {"monthly, retention used by the opening balance", 0, nuovo, Prima::SaldoIniziale, false, 18},
        {"hourly, 180 days of retention", 1, anziano, Prima::Niente, true, 0},
        {"hourly, retention used by February's header", 1, nuovo, Prima::GiorniIntestazione, false, 10},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base =
            caso.metodo == 0 ? Badante()
                             : Contratto(QStringLiteral("CB"), 1, {1, 3, 5}, 240, QDate(2025, 1, 1), caso.assunzione);
        base.DataAss = caso.assunzione;
        base.DataIni = QDate(2025, 1, 1);
        if (caso.prima == Prima::MalattiaNovembre)
            base.DataInizioVal = base.DataIni = QDate(2024, 11, 1);
        if (caso.prima == Prima::SaldoIniziale)
            base.DataInizioVal = base.DataIni = QDate(2025, 3, 1);
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        if (caso.prima == Prima::MalattiaNovembre)
        {
            EmettiMese(c, 11, 2024);
            for (int giorno : {4, 5, 6, 7, 8, 9, 11, 12, 13, 14})
                Sostituisci(c, QDate(2024, 11, giorno), QStringLiteral("MAL"));
        }
        if (caso.prima == Prima::SaldoIniziale)
        {
            TKVTDatiStorici storico = Storico(c, QDate(2025, 3, 1));
            storico.Dati.MalattiaGoduta = 10;
            ASSERT_TRUE(storico.Salva());
        }
        EmettiMese(c, 2, 2025);
        if (caso.prima == Prima::MalattiaFebbraio)
            for (int giorno : {3, 4, 5, 6, 7, 8, 10, 11, 12, 13})
                Sostituisci(c, QDate(2025, 2, giorno), QStringLiteral("MAL"));
        if (caso.prima == Prima::GiorniIntestazione)
        {
            ASSERT_TRUE(TKVTDatabase().Query(
                QStringLiteral("UPDATE tb_Cedolini SET GGMalattia = 10 WHERE Contratti_Num = ? AND Data = ?"), 1,
                {n, QDate(2025, 2, 1)}));
        }
        EmettiMese(c, 3, 2025);
        const int lavorati = caso.metodo == 0 ? 10 : 7; // worked up to Monday 10 or Friday 7
        for (QDate d(2025, 3, lavorati + 1); d.month() == 3; d = d.addDays(1))
            if (TKVTMovimenti().OreGiorno(d, c) > 0)
                Sostituisci(c, d, QStringLiteral("MAL"));
        Elabora(c, 3, 2025);

        TKVTMovimentiElenco elenco;
        elenco.Carica(c, 3, 2025);
        const TKVTCalcoloPasso::SKVTMalattiaMese malattia = TKVTCalcoloPasso::MalattiaMese(elenco);
        EXPECT_EQ(malattia.Giorni, caso.metodo == 0 ? 18 : 10);
        EXPECT_NEAR(malattia.GiorniOltre, caso.oltre, 1e-9);

        const double tredicesima = caso.metodo == 0 ? 1175.59 / 12 : 6.68 * 4.33 * 12 / 12;
        const double tfr = caso.metodo == 0 ? (1003.99 + tredicesima + kVittoAlloggio2025) * 2 / 27
                                            : (52 * 6.68 + tredicesima) * 2 / 27;
        EXPECT_EQ(Accantonamento(n, QStringLiteral("_FER"), 3, 2025).Quantita, caso.matura ? 2.17 : 0);
        const Rateo t = Accantonamento(n, QStringLiteral("_TREDICESIMA"), 3, 2025);
        EXPECT_NEAR(t.Quantita, caso.matura ? tredicesima : 0, 1e-9);
        EXPECT_NEAR(t.Imponibile, tredicesima * 12, 1e-9);
        const Rateo r = Accantonamento(n, QStringLiteral("_TFR"), 3, 2025);
        EXPECT_NEAR(r.Quantita, caso.matura ? tfr : 0, 1e-9);
        EXPECT_NEAR(r.Imponibile, caso.matura ? tfr * 27 / 2 : tfr * 27 / 2 - tredicesima, 1e-9);
        if (caso.matura)
        {
            EXPECT_NEAR(r.Quantita, caso.metodo == 0 ? 94.34 : 27.87, kCent);
        }
    }
}

KVT_SU_ENTRAMBI(TKVTCalcoloTest);
