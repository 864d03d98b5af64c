#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "kvt_test_archivio.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_test_support.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTDatabase.h"
#include "u_KVTImporti.h"
#include "u_KVTMovimenti.h"
#include "u_KVTPreavviso.h"
#include "u_KVTRegistroCessazione.h"

#include <initializer_list>
#include <utility>

// The record of the end of a relationship over real contracts and the shipped rates: what an end
// writes, what the computation of its month makes of it, and what its undo takes back, on every
// kind of end day. The end is recorded as the payslip window's "Licenzia" records it once its
// questions are answered (TKVTCedolinoComandi::RegistraLicenziamento), the months computed as
// "Elabora" computes them.

namespace
{
using namespace kvt_cedolini;
using Causa = TKVTCausaCessazione;
using Esito = TKVTEsitoPreavviso;

SKVTCedolino Mese(const QString& numero, const QDate& giorno)
{
    return TKVTCedolino().CaricaCedolino(numero, QDate(giorno.year(), giorno.month(), 1));
}

/// Computes the month of `giorno` as "Elabora" does; fails the test when it does not succeed.
void Elabora(const QString& numero, const QDate& giorno)
{
    QString errore;
    const QDate primo(giorno.year(), giorno.month(), 1);
    ASSERT_TRUE(TKVTCedolinoComandi::ElaboraCedolino(Revisione(numero, primo), primo.month(), primo.year(), &errore))
        << errore.toStdString();
}

/// Hourly pay at 10,00 an hour (table C level B, the pay not linked to the minimum), hired on
/// `assunzione`, the program's first month `primo`: `minuti` from 08:00 on each weekday given.
SKVTDatiContratto AOre(const QDate& assunzione, const QDate& primo,
                       std::initializer_list<std::pair<int, int>> orario)
{
    QList<int> giorni;
    for (const auto& [giorno, minuti] : orario)
        giorni << giorno;
    SKVTDatiContratto c = kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1}, 60, primo, assunzione);
    c.OrariDiLavoro.clear();
    double settimana = 0;
    for (const auto& [giorno, minuti] : orario)
    {
        SKVTOrariDiLavoro o = InizializzaOrariDiLavoro();
        o.NumGiornoSet = giorno;
        o.OraDa = 480;
        o.OraA = 480 + minuti;
        o.NumOre = minuti;
        c.OrariDiLavoro.append(o);
        settimana += minuti / 60.0;
    }
    c.OrariDiLavoroCount = static_cast<int>(c.OrariDiLavoro.size());
    c.OreSett = settimana;
    c.DataIni = primo;
    c.PagaCollegataMinimo = false;
    c.PagaOra = 10;
    return c;
}

/// The live-in carer of table A level CS, Monday to Saturday 9 hours, hired on 1 October 2024,
/// the program's first month `primo`.
SKVTDatiContratto Convivente(const QDate& primo)
{
    SKVTDatiContratto c = Badante();
    c.Livello_Cod = QStringLiteral("ACS");
    c.DataIni = primo;
    c.DataInizioVal = primo;
    return c;
}

/// The months from the program's first to the end's.
int MesiFinoA(const SKVTDatiContratto& c, const QDate& fine)
{
    return (fine.year() - c.DataIni.year()) * 12 + fine.month() - c.DataIni.month() + 1;
}

double Numero(const QString& sql, const QVariantList& parametri)
{
    return Valore(sql, parametri);
}

/// The hours a month charges to INPS and to the sickness fund, as its lines carry them.
std::pair<double, double> Ore(const QString& numero, const QDate& giorno)
{
    return {kvt_calcolo::Voce(numero, giorno.month(), giorno.year(), QStringLiteral("_CONTRIBUTI")).Riferimento,
            kvt_calcolo::Voce(numero, giorno.month(), giorno.year(), QStringLiteral("_CASSAMAL")).Riferimento};
}
} // namespace

class TKVTRegistroCessazioneTest : public KVTTestAmministratore
{
};

// The notice paid in lieu is paid from the end's record, whatever day the end falls on, and the
// end's day bears the hours it holds, once (CCNL lavoro domestico art. 40: the indemnity "pari alla
// retribuzione corrispondente al periodo di preavviso non concesso", in calendar days; INPS message
// 2330/2021: its hours are charged with the last period, credited to the weeks of the notice). The
// end writes no row in the grid. Every figure by hand, the weeks by their Saturday:
//  * hourly 10,00, Monday to Friday 4 hours (10 x 20 x 4,33 = 866,00 a month), hired 1 September
//    2022: 15 days (past two years below 25 hours), 866,00 / 30 = 28,8667 x 15 = 433,00. January
//    2026: weeks to Saturday 3 (Monday 29 December - Friday 2 January, New Year's Day among them),
//    10 (Epiphany among them), 17, 24 and 31, 20 hours each:
//    - Friday 30, a worked day: 100; notice Saturday 31 - Saturday 14 February, 10 days x 4 = 40;
//    - Saturday 31, no work on the timetable: 100 + 40 (Monday 2 - Friday 13 February);
//    - Sunday 25, the rest day: 80; notice Monday 26 January - Monday 9 February, 11 days: 44;
//    - Tuesday 6, Epiphany: 20 + Monday 5 and the festivity 8 = 28; notice Wednesday 7 - Wednesday
//      21, 11 days: 44;
//    - Thursday 29 on holidays: 80 + 12 worked + 4 of holidays = 96; notice Friday 30 - Friday 13
//      February, 11 days: 44;
//    - Wednesday 28 of unpaid sickness (no hours): 80 + 8 = 88; notice Thursday 29 - Thursday 12
//      February, 11 days: 44;
//  * hourly 10,00, Monday 8, Wednesday 4, Friday 2 hours (14 a week, 606,20 a month), hired 1 March
//    2023, dismissed Tuesday 10 March 2026, not on the timetable: 15 days, 606,20 / 30 = 20,2067 x
//    15 = 303,10; weeks to Saturday 7 (14) and 14 (Monday 9: 8); notice Wednesday 11 - Wednesday
//    25: 4 + 2 + 8 + 4 + 2 + 8 + 4 = 32; 54 hours;
//  * hourly, Monday to Friday 4 hours, Friday 15 August 2025, Ferragosto: weeks to Saturday 2, 9
//    and 16, 20 each (the festivity among them): 60; notice Saturday 16 - Saturday 30, 10 days: 40;
//  * hourly, Monday to Friday 4 hours, on holidays Thursday 26 and Friday 27 March 2026, ending on
//    the 27th: weeks to Saturday 7, 14, 21 and 28, 20 each: 80; notice Saturday 28 March - Saturday
//    11 April, 10 days (Easter Monday 6 April as the timetable has it): 40;
//  * live-in CS 2025, 1.137,86 + board 171,60 = 1.309,46 a month, Monday to Saturday 9 hours,
//    hired 1 October 2024: 15 days, 1.309,46 / 30 = 43,6487 x 15 = 654,73:
//    - Saturday 1 November 2025, All Saints: the week to Saturday 1 (Monday 27 October - Saturday
//      1 November) 54; notice Sunday 2 - Sunday 16 November, 12 days x 9 = 108;
//    - Friday 21 November 2025 on holidays: weeks to Saturday 1, 8 and 15 (54 each) and Monday 17 -
//      Friday 21 (45): 207; notice Saturday 22 - Saturday 6 December, 13 days x 9 = 117;
//    - the same day of unpaid sickness: 198 + 117.
// Undone, once the month is computed again, the contract's data are those of the month computed
// without the end.
TEST_P(TKVTRegistroCessazioneTest, TheIndemnityIsPaidWhateverDayTheEndFallsOnAndTheDayBearsItsHoursOnce)
{
    const QDate dicembre(2025, 12, 1);
    struct Caso
    {
        const char* nome;
        SKVTDatiContratto contratto;
        QDate fine;
        QList<std::pair<QDate, const char*>> giorni; // the day's work replaced before the end
        double giorniIndennita;
        double indennita;
        double ore;
    };
    const auto ore20 = [](const QDate& primo)
    { return AOre(QDate(2022, 9, 1), primo, {{1, 240}, {2, 240}, {3, 240}, {4, 240}, {5, 240}}); };
    const Caso casi[] = {
        {"a worked day", ore20(dicembre), QDate(2026, 1, 30), {}, 15, 433.00, 100 + 40},
        {"a weekday the timetable does not work", ore20(dicembre), QDate(2026, 1, 31), {}, 15, 433.00, 100 + 40},
        {"the rest day", ore20(dicembre), QDate(2026, 1, 25), {}, 15, 433.00, 80 + 44},
        {"a festivity", ore20(dicembre), QDate(2026, 1, 6), {}, 15, 433.00, 28 + 44},
        {"a day of holidays", ore20(dicembre), QDate(2026, 1, 29), {{QDate(2026, 1, 29), "FER"}}, 15, 433.00, 96 + 44},
        {"a day of unpaid sickness", ore20(dicembre), QDate(2026, 1, 28), {{QDate(2026, 1, 28), "MAL"}}, 15, 433.00,
         88 + 44},
        {"14 hours, a weekday the timetable does not work",
         AOre(QDate(2023, 3, 1), QDate(2026, 3, 1), {{1, 480}, {3, 240}, {5, 120}}), QDate(2026, 3, 10), {}, 15, 303.10,
         22 + 32},
        {"Ferragosto", ore20(QDate(2025, 7, 1)), QDate(2025, 8, 15), {}, 15, 433.00, 60 + 40},
        {"on holidays to the end", ore20(QDate(2026, 3, 1)), QDate(2026, 3, 27),
         {{QDate(2026, 3, 26), "FER"}, {QDate(2026, 3, 27), "FER"}}, 15, 433.00, 80 + 40},
        {"live-in, All Saints", Convivente(QDate(2025, 10, 1)), QDate(2025, 11, 1), {}, 15, 654.73, 54 + 108},
        {"live-in, a day of holidays", Convivente(QDate(2025, 10, 1)), QDate(2025, 11, 21),
         {{QDate(2025, 11, 21), "FER"}}, 15, 654.73, 207 + 117},
        {"live-in, a day of unpaid sickness", Convivente(QDate(2025, 10, 1)), QDate(2025, 11, 21),
         {{QDate(2025, 11, 21), "MAL"}}, 15, 654.73, 198 + 117},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const QString n = kvt_calcolo::Registra(caso.contratto).NumContratto;
        Emetti(n, MesiFinoA(caso.contratto, caso.fine));
        ASSERT_FALSE(HasFatalFailure());
        for (const auto& [giorno, codice] : caso.giorni)
            kvt_calcolo::Sostituisci(Revisione(n, giorno), giorno, QString::fromLatin1(codice));
        ASSERT_FALSE(HasFatalFailure());
        Elabora(n, caso.fine);
        ASSERT_FALSE(HasFatalFailure());
        const QStringList senzaFine = Archivio(n, false);

        SKVTDatiContratto contratto = Revisione(n, caso.fine);
        TKVTCedolinoComandi comandi;
        ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, caso.fine), caso.fine, Causa::Licenziamento,
                                                  Esito::Pagato));
        // Nothing of the notice in the grid.
        EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                                        "MovimentiTipi_Codice = 'INDPRE'"),
                         {n}),
                  0);
        Elabora(n, caso.fine);
        ASSERT_FALSE(HasFatalFailure());
        const kvt_calcolo::Riga indpre =
            kvt_calcolo::Voce(n, caso.fine.month(), caso.fine.year(), QStringLiteral("INDPRE"));
        EXPECT_EQ(indpre.UM, QStringLiteral("GG"));
        EXPECT_DOUBLE_EQ(indpre.Riferimento, caso.giorniIndennita);
        EXPECT_DOUBLE_EQ(indpre.Competenze, caso.indennita);
        const auto [inps, cassa] = Ore(n, caso.fine);
        EXPECT_DOUBLE_EQ(inps, caso.ore);
        EXPECT_DOUBLE_EQ(cassa, caso.ore);

        ASSERT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, caso.fine)));
        Elabora(n, caso.fine);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(DifferenzeArchivio(senzaFine, Archivio(n, false)), QString());
    }
}

KVT_SU_ENTRAMBI(TKVTRegistroCessazioneTest);
