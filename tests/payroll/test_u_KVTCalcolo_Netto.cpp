#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "u_KVTCalcoloNetto.h"
#include "u_KVTDatabase.h"
#include "u_KVTImporti.h"
#include "u_KVTVociNetto.h"

#include <QList>

// A payslip never asks the worker to sign a negative net: what the month's pay cannot bear of its
// deductions is carried to the next payslip of the contract, which withholds it on a line of its
// own; in the month the relationship ends, with no payslip after it, it is what the worker owes
// the employer. The contributions stay the month's.

using namespace kvt_calcolo;

namespace
{
/// The net of a month as its payslip prints it: its lines' earnings less their deductions.
double Netto(const QString& numero, int mese, int anno)
{
    TKVTTotaleMostrato competenze, trattenute;
    for (const Riga& r : Righe(numero, mese, anno))
        if (!r.Deposito)
        {
            competenze.Aggiungi(r.Competenze);
            trattenute.Aggiungi(r.Trattenute);
        }
    return KVTImportoMostrato(competenze.Totale() - trattenute.Totale());
}

/// The amount of a month's line of an item; 0 when the month has none.
double Importo(const QString& numero, int mese, int anno, const QString& voce)
{
    double importo = 0;
    for (const Riga& r : Voci(numero, mese, anno, voce))
        importo += r.Competenze + r.Trattenute;
    return importo;
}

/// A live-in carer (monthly pay, Monday to Saturday 9 hours, 54 a week) hired on Monday 1 September
/// 2025, a woman.
SKVTDatiContratto Convivente2025()
{
    SKVTDatiContratto c =
        Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, 540, QDate(2025, 9, 1), QDate(2025, 9, 1));
    c.Convivenza = 1;
    c.Pasti = 52;
    c.Pernott = 26;
    return c;
}

/// Issues October and books every day of it as compulsory maternity.
void OttobreDiMaternita(const SKVTDatiContratto& c)
{
    EmettiMese(c, 10, 2025);
    for (QDate d(2025, 10, 1); d.month() == 10; d = d.addDays(1))
        if (d.dayOfWeek() != 7)
            Sostituisci(c, d, QStringLiteral("MAT"));
}

/// Computes September worked and October all of maternity.
void SettembreEOttobreDiMaternita(const SKVTDatiContratto& c)
{
    EmettiMese(c, 9, 2025);
    Elabora(c, 9, 2025);
    OttobreDiMaternita(c);
    Elabora(c, 10, 2025);
}
} // namespace

class TKVTCalcoloNettoTest : public KVTTestAmministratore
{
};

// The amount a month carries is what its net falls below 0,00, to the cent.
TEST(TKVTCalcoloNetto, AMonthCarriesWhatItsNetFallsBelowNothing)
{
    const struct
    {
        double netto, riporto;
    } casi[] = {{-5.94, 5.94}, {-0.004, 0}, {-0.005, 0.01}, {0, 0}, {12.5, 0}};
    for (const auto& c : casi)
    {
        SCOPED_TRACE(c.netto);
        EXPECT_DOUBLE_EQ(TKVTCalcoloNetto::DaRiportare(c.netto), c.riporto);
    }
}

// A whole October of maternity: no pay from the employer, but the week from Sunday 28 September to
// Saturday 4 October belongs to October by its Saturday, and its hours worked on Monday 29 and
// Tuesday 30 September, 18, make October's contributions: 18 x 0,31 = 5,58 and the sickness fund
// 18 x 0,02 = 0,36. October's net is 0,00, with the 5,94 on a line of its own (never -5,94);
// November withholds them on a line of its own; the contributions are October's as computed.
TEST_P(TKVTCalcoloNettoTest, AMonthOfMaternityCarriesItsDeductionsToTheNextPayslip)
{
    const SKVTDatiContratto c = Registra(Convivente2025());
    const QString n = c.NumContratto;
    SettembreEOttobreDiMaternita(c);
    ASSERT_FALSE(HasFatalFailure());

    const Riga contributi = Voce(n, 10, 2025, QStringLiteral("_CONTRIBUTI"));
    EXPECT_DOUBLE_EQ(contributi.Riferimento, 18);
    EXPECT_DOUBLE_EQ(contributi.Trattenute, 5.58);
    EXPECT_DOUBLE_EQ(Importo(n, 10, 2025, QStringLiteral("_CASSAMAL")), 0.36);
    EXPECT_DOUBLE_EQ(Importo(n, 10, 2025, KVTVoceTrattenuteNonRecuperate()), 5.94);
    EXPECT_DOUBLE_EQ(Netto(n, 10, 2025), 0);
    EXPECT_TRUE(Voci(n, 10, 2025, KVTVoceTrattenuteDovute()).isEmpty());
    EXPECT_TRUE(Voci(n, 10, 2025, KVTVoceRecuperoTrattenute()).isEmpty());

    EmettiMese(c, 11, 2025);
    Elabora(c, 11, 2025);
    ASSERT_FALSE(HasFatalFailure());
    const Riga recupero = Voce(n, 11, 2025, KVTVoceRecuperoTrattenute());
    EXPECT_DOUBLE_EQ(recupero.Trattenute, 5.94);
    EXPECT_DOUBLE_EQ(recupero.Competenze, 0);
    EXPECT_TRUE(Voci(n, 11, 2025, KVTVoceTrattenuteNonRecuperate()).isEmpty());
    EXPECT_GT(Netto(n, 11, 2025), 0);
    // Computing October again changes nothing: the same lines.
    const QStringList prima = Stato(n);
    Elabora(c, 10, 2025);
    Elabora(c, 11, 2025);
    EXPECT_EQ(Stato(n), prima);
}

// The month the relationship ends has no payslip after it: what its pay cannot bear, here what
// the payslip before it carried (2.000,00 for the test, more than the month pays with its
// settlements), is what the worker owes the employer, on the line "_DOVUTO"; the net is 0,00.
// Resignation on Wednesday 5 November. November pays, at 1.003,99 / 26 = 38,615 a day (level BS,
// 2025) and with the board of 2,31 + 2,31 + 1,98 = 6,60 a day x 26 = 171,60 a month in the
// global pay of 1.175,59 (CCNL lavoro domestico, art. 38 and the tables of 2025):
//   ORD Monday 3 to Wednesday 5, 3 x 38,615 = 115,85; FES Saturday 1, All Saints, 38,62 (a month
//   not paid whole has no rounding line);
//   the settlements of September and October, each a whole month (October of compulsory
//   maternity; November, 5 days, accrues nothing): holidays 2 x 2,17 = 4,34 days (26 a year) x
//   1.175,59 / 26 = 45,215: 196,23; thirteenth month 1.175,59 / 12 = 97,9658 for September and
//   the employer's fifth of October's (four fifths are INPS's): 97,9658 x 1,2 = 117,56; TFR
//   (1.175,59 + 97,9658) / 13,5 = 94,3375 a month, the maternity counting as pay (art. 2120 c.c.,
//   c. 3): 188,67;
//   withheld: 2.000,00 carried, and the hours of the week of Saturday 1 (9) and of the week of
//   the 3rd to the 5th (27): 36 x 0,31 = 11,16 INPS (over 24 hours a week, INPS circ. 29/2025) and
//   36 x 0,02 = 0,72 Cas.Sa.Colf.
// Owed: 2.000,00 + 11,16 + 0,72 - (115,85 + 38,62 + 196,23 + 117,56 + 188,67) = 2.011,88 - 656,93 =
// 1.354,95.
TEST_P(TKVTCalcoloNettoTest, TheMonthTheRelationshipEndsSaysWhatTheWorkerOwes)
{
    SKVTDatiContratto c = Registra(Convivente2025());
    const QString n = c.NumContratto;
    SettembreEOttobreDiMaternita(c);
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Elaborato SET Competenze = 2000 WHERE Contratto_Num = ? "
                                                    "AND Mese = 10 AND Anno = 2025 AND Voce = ?"),
                                     1, {n, KVTVoceTrattenuteNonRecuperate()}));
    // The end is the contract's (every revision's) before November is issued: its days after the
    // 5th are not worked.
    c.DataLic = QDate(2025, 11, 5);
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ? WHERE NumContratto = ?"), 1,
                                     {c.DataLic, n}));
    EmettiMese(c, 11, 2025);
    Elabora(c, 11, 2025);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_DOUBLE_EQ(Importo(n, 11, 2025, KVTVoceRecuperoTrattenute()), 2000);
    EXPECT_DOUBLE_EQ(Importo(n, 11, 2025, KVTVoceTrattenuteDovute()), 1354.95);
    EXPECT_TRUE(Voci(n, 11, 2025, KVTVoceTrattenuteNonRecuperate()).isEmpty());
    EXPECT_DOUBLE_EQ(Netto(n, 11, 2025), 0);
}

// A fixed term whose term falls in October, the end not recorded ("Licenzia" not used): October is
// the relationship's last month, so the 5,94 its pay cannot bear (18 h x 0,31 = 5,58 INPS + 18 h x
// 0,02 = 0,36 sickness fund, as above) is what the worker owes the employer, "_DOVUTO", not carried
// to a next payslip ("_NONRECUPERATE"). A term in November leaves October an ordinary month, which
// carries them. When a revision with a later term, stored once October is computed, goes on with the
// relationship (November issued), November withholds what October said was owed.
TEST_P(TKVTCalcoloNettoTest, TheMonthAFixedTermsTermFallsInIsTheLast)
{
    struct Caso
    {
        const char* nome;
        QDate termine;
        bool ultimo; // October is the relationship's last month
    };
    const Caso casi[] = {
        {"the term on Friday 31 October", QDate(2025, 10, 31), true},
        {"the term on Sunday 30 November", QDate(2025, 11, 30), false},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base = Convivente2025();
        base.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
        base.DataFineContratto = caso.termine;
        const SKVTDatiContratto c = Registra(base);
        const QString n = c.NumContratto;
        SettembreEOttobreDiMaternita(c);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_DOUBLE_EQ(Importo(n, 10, 2025, KVTVoceTrattenuteDovute()), caso.ultimo ? 5.94 : 0);
        EXPECT_DOUBLE_EQ(Importo(n, 10, 2025, KVTVoceTrattenuteNonRecuperate()), caso.ultimo ? 0 : 5.94);
        EXPECT_DOUBLE_EQ(Netto(n, 10, 2025), 0);

        // The relationship goes on past a term in October with a revision from November to a later
        // term.
        if (caso.ultimo)
        {
            SKVTDatiContratto proroga = c;
            proroga.DataInizioVal = QDate(2025, 11, 1);
            proroga.DataFineContratto = QDate(2026, 1, 31);
            ASSERT_TRUE(TKVTContratti().SalvaContratto(proroga, false));
        }
        const SKVTDatiContratto novembre =
            TKVTContratti().CaricaContratto(n, QDate(2025, 11, 1), 0, false, false, QDate(2025, 11, 1), false);
        EmettiMese(novembre, 11, 2025);
        Elabora(novembre, 11, 2025);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_DOUBLE_EQ(Importo(n, 11, 2025, KVTVoceRecuperoTrattenute()), 5.94);
    }
}

// A month stored without the line carries nothing: a month an earlier version computed without
// the lines (its net printed below 0,00) is kept as it is, and the next month computed withholds
// nothing of it.
TEST_P(TKVTCalcoloNettoTest, AMonthStoredWithoutTheLineCarriesNothing)
{
    const SKVTDatiContratto c = Registra(Convivente2025());
    const QString n = c.NumContratto;
    SettembreEOttobreDiMaternita(c);
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Elaborato WHERE Contratto_Num = ? AND Mese = 10 "
                                                    "AND Anno = 2025 AND Voce = ?"),
                                     1, {n, KVTVoceTrattenuteNonRecuperate()}));
    ASSERT_DOUBLE_EQ(Netto(n, 10, 2025), -5.94);
    EmettiMese(c, 11, 2025);
    Elabora(c, 11, 2025);
    EXPECT_TRUE(Voci(n, 11, 2025, KVTVoceRecuperoTrattenute()).isEmpty());
}

KVT_SU_ENTRAMBI(TKVTCalcoloNettoTest);
