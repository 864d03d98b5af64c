#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTDate.h"

#include <string>

namespace
{
std::string Testo(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy")).toStdString();
}

/// Easter Sunday by the anonymous Gregorian algorithm, to check the service against.
QDate PasquaDiRiferimento(int y)
{
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    return QDate(y, (h + l - 7 * m + 114) / 31, (h + l - 7 * m + 114) % 31 + 1);
}
} // namespace

TEST(TKVTDateInfo, DayInformation)
{
    TKVTDate d(1);
    const SKVTInfoData i = d.InfoData(QDate(2024, 2, 29));
    EXPECT_EQ(i.ID, -1);
    EXPECT_EQ(i.Data, QDate(2024, 2, 29));
    EXPECT_EQ(i.Giorno, 29);
    EXPECT_EQ(i.Mese, 2);
    EXPECT_EQ(i.Anno, 2024);
    EXPECT_EQ(i.GiorniMese, 29);
    EXPECT_EQ(i.PrimoGiornoMese, QDate(2024, 2, 1));
    EXPECT_EQ(i.UltimoGiornoMese, QDate(2024, 2, 29));
    EXPECT_EQ(i.GiornoAnno, 60);
    EXPECT_EQ(i.TestoGiorno, QStringLiteral("Giovedì"));
    EXPECT_EQ(i.TestoMese, QStringLiteral("Febbraio"));
    EXPECT_EQ(i.GiornoSettimana, 4);
    EXPECT_EQ(i.GiornoSettimanaInizioAnno, 1);
    EXPECT_EQ(d.UltimaInfoData(), i);
    EXPECT_EQ(d.InfoData(QDate(2023, 12, 31)).UltimoGiornoMese, QDate(2023, 12, 31));
    EXPECT_EQ(d.InfoData(QDate(2023, 12, 31)).TestoGiorno, QStringLiteral("Domenica"));
    EXPECT_EQ(d.InfoData(QDate(2023, 12, 31)).GiornoSettimana, 7);
}

TEST(TKVTDateInfo, WeekNumberExamples)
{
    struct Caso
    {
        QDate data;
        int settimana;
    };
    const Caso casi[] = {
        {QDate(2024, 1, 1), 1},   // a Monday
        {QDate(2024, 1, 2), 1},   // same Monday-to-Sunday week
        {QDate(2024, 1, 7), 1},   // its Sunday
        {QDate(2024, 1, 8), 2},   // next Monday
        {QDate(2024, 12, 31), 53},
        {QDate(2026, 1, 4), 1},   // 1 January 2026 is a Thursday
        {QDate(2026, 1, 5), 2},
        {QDate(2023, 1, 1), 1},   // a Sunday: one-day first week
        {QDate(2023, 1, 2), 2},
    };
    TKVTDate d(1);
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(Testo(c.data));
        EXPECT_EQ(d.InfoData(c.data).Settimana, c.settimana);
    }
}

// In years starting on each weekday, every day of a Monday-to-Sunday week has one week number,
// each Monday starts the next week, and 1 January is in week 1.
TEST(TKVTDateInfo, WeekNumberAgreesWithWeekLimitsInEveryYear)
{
    TKVTDate d(1);
    for (int anno : {2024, 2019, 2025, 2026, 2021, 2022, 2023, 2000, 2100})
    {
        SCOPED_TRACE(anno);
        const int primo = QDate(anno, 1, 1).dayOfWeek();
        EXPECT_EQ(d.InfoData(QDate(anno, 1, 1)).Settimana, 1);
        EXPECT_EQ(d.InfoData(QDate(anno, 1, 1)).GiornoSettimanaInizioAnno, primo);
        int settimanaPrecedente = 1;
        for (QDate g(anno, 1, 1); g.year() == anno; g = g.addDays(1))
        {
            const SKVTInfoData i = d.InfoData(g);
            const SKVTInfoData lunedi = d.LimiteSettimana(g, 0);
            const SKVTInfoData domenica = d.LimiteSettimana(g, 1);
            ASSERT_EQ(lunedi.GiornoSettimana, 1) << Testo(g);
            ASSERT_EQ(domenica.GiornoSettimana, 7) << Testo(g);
            ASSERT_LE(lunedi.Data, g);
            ASSERT_GE(domenica.Data, g);
            if (lunedi.Anno == anno)
            {
                ASSERT_EQ(i.Settimana, lunedi.Settimana) << Testo(g);
            }
            if (domenica.Anno == anno)
            {
                ASSERT_EQ(i.Settimana, domenica.Settimana) << Testo(g);
            }
            const int attesa = (g.dayOfWeek() == 1 && g.dayOfYear() > 1) ? settimanaPrecedente + 1 : settimanaPrecedente;
            ASSERT_EQ(i.Settimana, attesa) << Testo(g);
            settimanaPrecedente = i.Settimana;
        }
    }
}

TEST(TKVTDateInfo, WeekLimitsAcrossTheYearEnd)
{
    struct Caso
    {
        QDate data;
        QDate lunedi;
        QDate domenica;
    };
    const Caso casi[] = {
        {QDate(2024, 3, 6), QDate(2024, 3, 4), QDate(2024, 3, 10)},
        {QDate(2025, 1, 1), QDate(2024, 12, 30), QDate(2025, 1, 5)},
        {QDate(2022, 12, 31), QDate(2022, 12, 26), QDate(2023, 1, 1)},
        {QDate(2024, 3, 4), QDate(2024, 3, 4), QDate(2024, 3, 10)},
        {QDate(2024, 3, 10), QDate(2024, 3, 4), QDate(2024, 3, 10)},
    };
    TKVTDate d(1);
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(Testo(c.data));
        EXPECT_EQ(d.LimiteSettimana(c.data, 0).Data, c.lunedi);
        EXPECT_EQ(d.LimiteSettimana(c.data, 1).Data, c.domenica);
    }
    EXPECT_EQ(d.LimiteSettimana(QDate(2024, 3, 6), 2), InizializzaInfoData());
}

TEST(TKVTDateInfo, DaysMonthsAndYearsAway)
{
    TKVTDate d(1);
    struct Caso
    {
        QDate data;
        QDate precedente;
        QDate successivo;
        QDate annoPrima;
    };
    const Caso casi[] = {
        {QDate(2023, 3, 31), QDate(2023, 2, 28), QDate(2023, 4, 30), QDate(2022, 3, 31)},
        {QDate(2024, 1, 31), QDate(2023, 12, 31), QDate(2024, 2, 29), QDate(2023, 1, 31)},
        {QDate(2024, 2, 29), QDate(2024, 1, 29), QDate(2024, 3, 29), QDate(2023, 2, 28)},
        {QDate(2024, 3, 31), QDate(2024, 2, 29), QDate(2024, 4, 30), QDate(2023, 3, 31)},
        {QDate(2024, 12, 31), QDate(2024, 11, 30), QDate(2025, 1, 31), QDate(2023, 12, 31)},
        {QDate(2024, 5, 15), QDate(2024, 4, 15), QDate(2024, 6, 15), QDate(2023, 5, 15)},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(Testo(c.data));
        EXPECT_EQ(d.MesePrecedente(c.data).Data, c.precedente);
        EXPECT_EQ(d.MeseSuccessivo(c.data).Data, c.successivo);
        EXPECT_EQ(d.AnnoPrecedente(c.data).Data, c.annoPrima);
    }
    EXPECT_EQ(d.AggiungiGiorni(QDate(2024, 2, 28), 2), QDate(2024, 3, 1));
    EXPECT_EQ(d.SottraiGiorni(QDate(2024, 3, 1), 1), QDate(2024, 2, 29));
    const QDateTime ora(QDate(2024, 12, 31), QTime(10, 30));
    EXPECT_EQ(d.AggiungiGiorni(ora, 1), QDateTime(QDate(2025, 1, 1), QTime(10, 30)));
    EXPECT_EQ(d.SottraiGiorni(ora, 31), QDateTime(QDate(2024, 11, 30), QTime(10, 30)));
    EXPECT_EQ(d.DataMinima(QDate(1899, 12, 30)), QDate(1900, 1, 1));
    EXPECT_EQ(d.DataMinima(QDate()), QDate(1900, 1, 1));
    EXPECT_EQ(d.DataMinima(QDate(1900, 1, 1)), QDate(1900, 1, 1));
    EXPECT_EQ(d.DataMinima(QDate(2024, 5, 1)), QDate(2024, 5, 1));
}

TEST(TKVTDateInfo, EasterMonday)
{
    struct Caso
    {
        int anno;
        QDate pasquetta;
    };
    const Caso casi[] = {
        {2024, QDate(2024, 4, 1)},  {2025, QDate(2025, 4, 21)}, {1981, QDate(1981, 4, 20)}, // day-26 rule
        {1954, QDate(1954, 4, 19)}, // day-25 rule
        {2019, QDate(2019, 4, 22)}, {2038, QDate(2038, 4, 26)}, {2008, QDate(2008, 3, 24)}, {1818, QDate(1818, 3, 23)},
        {2285, QDate(2285, 3, 23)}, {1500, QDate(1500, 4, 2)},
    };
    TKVTDate d(1);
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.anno);
        const SKVTInfoData p = d.Pasquetta(c.anno);
        EXPECT_EQ(p.Data, c.pasquetta);
        EXPECT_EQ(p.GiornoSettimana, 1);
    }
    for (int anno = 1583; anno <= 4099; ++anno)
        ASSERT_EQ(d.Pasquetta(anno).Data, PasquaDiRiferimento(anno).addDays(1)) << anno;
}

TEST(TKVTDateInfo, TimesAsMinutes)
{
    struct Caso
    {
        const char* testo;
        bool valida;
        int minuti;
        int minutiFine;
    };
    const Caso casi[] = {
        {"00:00", true, 0, 1440}, {"08.30", true, 510, 510}, {"08-30", true, 510, 510}, {"08,30", true, 510, 510},
        {"23:59", true, 1439, 1439}, {"24:00", false, -1, -1}, {"9:30", false, -1, -1}, {"12;30", false, -1, -1},
        {"12:60", false, -1, -1},  {"ab:cd", false, -1, -1}, {"", false, -1, -1},  {"012:30", false, -1, -1},
    };
    TKVTDate d(1);
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.testo);
        const QString t = QString::fromUtf8(c.testo);
        EXPECT_EQ(d.OraValida(t), c.valida);
        EXPECT_EQ(d.OraInMinuti(t), c.minuti);
        EXPECT_EQ(d.OraInMinutiFine(t, 0), c.minuti);
        EXPECT_EQ(d.OraInMinutiFine(t, 1), c.minutiFine);
    }
    EXPECT_EQ(d.MinutiInOra(0), QStringLiteral("00:00"));
    EXPECT_EQ(d.MinutiInOra(90), QStringLiteral("01:30"));
    EXPECT_EQ(d.MinutiInOra(1440), QStringLiteral("24:00"));
    EXPECT_EQ(d.MinutiInOra(545, QStringLiteral(".")), QStringLiteral("09.05"));
    EXPECT_EQ(d.MinutiInOra(6030), QStringLiteral("00:30"));
}

TEST(TKVTDateInfo, DayAndMonthNames)
{
    TKVTDate d(1);
    EXPECT_EQ(d.NomeGiornoIso(1), QStringLiteral("Lunedì"));
    EXPECT_EQ(d.NomeGiornoIso(7), QStringLiteral("Domenica"));
    EXPECT_EQ(d.NomeGiornoIso(0), QStringLiteral("Lunedì"));
    EXPECT_EQ(d.NomeGiornoIso(9), QStringLiteral("Lunedì"));
    EXPECT_EQ(d.NomeGiorno(3), QStringLiteral("Mercoledì"));
    EXPECT_EQ(d.NomeGiorno(0), QStringLiteral("Domenica"));
    EXPECT_EQ(d.NomeGiorno(-4), QStringLiteral("Domenica"));
    EXPECT_EQ(d.NomeGiorno(8), QStringLiteral("[Indefinito]"));
    EXPECT_EQ(d.NomeMese(1), QStringLiteral("Gennaio"));
    EXPECT_EQ(d.NomeMese(12), QStringLiteral("Dicembre"));
    EXPECT_EQ(d.NomeMese(13), QStringLiteral("[Indefinito]"));
    EXPECT_EQ(d.NomeMese(0), QStringLiteral("[Indefinito]"));
    struct Caso
    {
        const char* testo;
        int numero;
    };
    const Caso casi[] = {{"Martedì", 2}, {"SUNDAY", 7}, {"xyz", -1}, {"lun", 1}, {"Thursday", 4},
                         {"sabato", 6},  {"Dom", 7},    {"", -1},    {"me", -1}};
    for (const Caso& c : casi)
        EXPECT_EQ(d.NumeroGiorno(QString::fromUtf8(c.testo)), c.numero) << c.testo;
}

TEST(TKVTDateInfo, OtherFirstWeekday)
{
    TKVTDate d(7); // weeks from Sunday to Saturday
    EXPECT_EQ(d.InfoData(QDate(2024, 3, 10)).GiornoSettimana, 1); // a Sunday
    EXPECT_EQ(d.InfoData(QDate(2024, 3, 9)).GiornoSettimana, 7);  // a Saturday
    EXPECT_EQ(d.LimiteSettimana(QDate(2024, 3, 6), 0).Data, QDate(2024, 3, 3));
    EXPECT_EQ(d.InfoData(QDate(2023, 1, 1)).Settimana, 1);
    EXPECT_EQ(d.InfoData(QDate(2023, 1, 7)).Settimana, 1);
    EXPECT_EQ(d.InfoData(QDate(2023, 1, 8)).Settimana, 2);
}

using TKVTDateFestivi = KVTTestDatabase;

TEST_P(TKVTDateFestivi, HolidayClassOfADay)
{
    const QDate senzaPatrono = QDate(1900, 1, 1);
    struct Caso
    {
        QDate data;
        int giornoRip;
        QDate patrono;
        int classe;
        const char* descrizione;
    };
    const Caso casi[] = {
        {QDate(2024, 12, 25), 7, QDate(2024, 6, 29), 1, "Natale"},
        {QDate(2024, 8, 15), 7, QDate(2024, 6, 29), 1, "Assunzione (Ferragosto)"},
        {QDate(2024, 1, 1), 7, QDate(2024, 6, 29), 1, "Capodanno"},
        {QDate(2024, 4, 1), 7, QDate(2024, 6, 29), 1, "Pasquetta"},   // Easter Monday
        {QDate(2024, 4, 1), 7, QDate(2000, 4, 1), 1, "Pasquetta"},    // also the patron's day
        {QDate(2024, 4, 1), 1, QDate(2024, 6, 29), 1, "Pasquetta"},   // also the rest day
        {QDate(2024, 4, 7), 7, QDate(2024, 6, 29), 2, "Domenica"},    // plain Sunday
        {QDate(2024, 4, 3), 3, QDate(2024, 6, 29), 2, "Domenica"},    // rest day on Wednesday
        {QDate(2024, 6, 2), 7, QDate(2024, 6, 29), 3, "Domenica"},    // holiday on a Sunday
        {QDate(2025, 1, 6), 1, QDate(2024, 6, 29), 3, "Domenica"},    // holiday on a Monday rest day
        {QDate(2024, 6, 29), 7, QDate(1990, 6, 29), 4, "Santo Patrono"},
        {QDate(2025, 6, 29), 7, QDate(1990, 6, 29), 4, "Santo Patrono"}, // patron on the rest day
        {QDate(2023, 1, 1), 7, senzaPatrono, 3, "Domenica"},          // no patron day set
        {QDate(2024, 1, 1), 7, senzaPatrono, 1, "Capodanno"},
        {QDate(2026, 10, 4), 7, QDate(2024, 6, 29), 3, "Domenica"},   // 4 October from 2026, a Sunday
        {QDate(2027, 10, 4), 7, QDate(2024, 6, 29), 1, "San Francesco d'Assisi, patrono d'Italia"},
        {QDate(2025, 10, 4), 7, QDate(2024, 6, 29), 0, "invariata"},  // not yet a holiday
        {QDate(2024, 3, 5), 7, QDate(2024, 6, 29), 0, "invariata"},   // ordinary Tuesday
        {QDate(2024, 3, 5), 0, senzaPatrono, 0, "invariata"},         // no rest day
    };
    TKVTDate d(1);
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(Testo(c.data) + " rest day " + std::to_string(c.giornoRip));
        SKVTDatiContratto contratto = InizializzaDatiContratto();
        contratto.GiornoRip = c.giornoRip;
        contratto.DataPatrono = c.patrono;
        QString descrizione = QStringLiteral("invariata");
        EXPECT_EQ(d.GiornoFestivo(c.data, descrizione, contratto), c.classe);
        EXPECT_EQ(descrizione, QString::fromUtf8(c.descrizione));
    }
}

TEST_P(TKVTDateFestivi, InactiveAndYearOnlyHolidays)
{
    TKVTDatabase db;
    db.Query(QStringLiteral("UPDATE tb_Festivita SET Attivo = 0 WHERE Giorno = 8 AND Mese = 12"), 1);
    db.Query(QStringLiteral("INSERT INTO tb_Festivita (Descrizione, Attivo, Giorno, Mese, Anno) VALUES (?, 1, 9, 12, 2025)"), 1,
             {QStringLiteral("Ponte")});
    db.Query(QStringLiteral("INSERT INTO tb_Festivita (Descrizione, Attivo, Giorno, Mese, Anno) VALUES (NULL, 1, 10, 12, NULL)"), 1);
    const SKVTDatiContratto contratto = InizializzaDatiContratto();
    struct Caso
    {
        QDate data;
        int classe;
        const char* descrizione;
    };
    const Caso casi[] = {
        {QDate(2025, 12, 8), 0, "-"},
        {QDate(2025, 12, 9), 1, "Ponte"},
        {QDate(2024, 12, 9), 0, "-"},
        {QDate(2025, 12, 10), 1, "Giorno festivo"},
    };
    TKVTDate d(1);
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(Testo(c.data));
        QString descrizione = QStringLiteral("-");
        EXPECT_EQ(d.GiornoFestivo(c.data, descrizione, contratto), c.classe);
        EXPECT_EQ(descrizione, QString::fromUtf8(c.descrizione));
    }
}

// Walking the days of a month reads the month's holidays once.
TEST_P(TKVTDateFestivi, HolidaysOfAMonthAreReadOnce)
{
    TKVTDate d(1);
    const SKVTDatiContratto contratto = InizializzaDatiContratto();
    int festivi = 0;
    for (QDate g(2024, 12, 1); g.month() == 12; g = g.addDays(1))
    {
        QString descrizione;
        const int classe = d.GiornoFestivo(g, descrizione, contratto);
        festivi += (classe == 1 || classe == 3) ? 1 : 0;
    }
    EXPECT_EQ(festivi, 3); // 8, 25 and 26 December (8 December 2024 is a Sunday)
    EXPECT_EQ(d.LettureFestivita(), 1);
    QString descrizione;
    d.GiornoFestivo(QDate(2025, 1, 6), descrizione, contratto);
    d.GiornoFestivo(QDate(2024, 12, 25), descrizione, contratto);
    EXPECT_EQ(d.LettureFestivita(), 2);
}

KVT_SU_ENTRAMBI(TKVTDateFestivi);
