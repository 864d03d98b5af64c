#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "kvt_test_archivio.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_test_support.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTUltimoGiorno.h"
#include "u_KVTImporti.h"
#include "u_KVTLiquidazioneCessazione.h"
#include "u_KVTMovimenti.h"
#include "u_KVTPreavviso.h"
#include "u_KVTRegistroCessazione.h"

#include <QSet>

#include <cmath>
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

// A notice given in the month's own days, typed as notice indemnity (INDPRE) in place of the day's
// work, is paid with those days and bears their hours: "Licenzia" names them in its question, whose
// "Sì" (the indemnity in lieu) is shown disabled, "No" the default; recorded all the same, the
// indemnity in lieu is refused until they are removed, nothing written; the notice given in them
// ("No") is recorded. The end writes nothing into the clerk's rows, and its undo leaves them
// as typed. Live-in CS, Monday to Saturday 9 hours, notice typed on Tuesday 11 - Saturday 15 and
// Monday 17 - Friday 21 November 2025 (10 days), the end on Friday 21: November's hours are 207
// once (weeks to Saturday 1, 8 and 15, 54 each, and Monday 17 - Friday 21, 45), the typed days' 90
// among them, none of a notice after the end. Once an end paid in lieu is recorded, a notice
// indemnity typed in the grid is refused: the notice would be paid twice.
TEST_P(TKVTRegistroCessazioneTest, ANoticeTypedInTheGridIsPaidOnceAndKeptAsTyped)
{
    const QDate fine(2025, 11, 21);
    const QString n = kvt_calcolo::Registra(Convivente(QDate(2025, 10, 1))).NumContratto;
    Emetti(n, 2);
    ASSERT_FALSE(HasFatalFailure());
    for (QDate g(2025, 11, 11); g <= fine; g = g.addDays(1))
        if (g.dayOfWeek() != Qt::Sunday)
            kvt_calcolo::Sostituisci(Revisione(n, g), g, QStringLiteral("INDPRE"));
    ASSERT_FALSE(HasFatalFailure());
    Elabora(n, fine);
    ASSERT_FALSE(HasFatalFailure());
    const QStringList senzaFine = Archivio(n, false);
    const auto giorniPreavviso = [&]
    {
        return Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                                     "MovimentiTipi_Codice = 'INDPRE' AND Quantita = 540"),
                      {n});
    };
    ASSERT_EQ(giorniPreavviso(), 10);

    SKVTDatiContratto contratto = Revisione(n, fine);
    TKVTCedolinoComandi comandi;
    interazione.RisposteInput = {QStringLiteral("21/11/2025")};
    interazione.Scelte = {0, 2};
    EXPECT_FALSE(comandi.Licenzia(contratto, Mese(n, fine)));
    ASSERT_EQ(interazione.Domande.size(), 2);
    EXPECT_TRUE(interazione.Domande[1].endsWith(
        QStringLiteral("Attenzione: nel cedolino di Novembre 2025 sono già inseriti 10 giorni di preavviso (INDPRE: "
                       "11/11–15/11, 17/11–21/11), pagati con il mese: l'indennità sostitutiva (\"Sì\") non si può "
                       "scegliere finché non sono tolti, perché il preavviso sarebbe pagato due volte.")))
        << interazione.Domande[1].toStdString();
    EXPECT_EQ(interazione.PulsantiScelte.value(1),
              (QStringList{QStringLiteral("&Sì"), QStringLiteral("&No"), QStringLiteral("&Annulla")}));
    EXPECT_EQ(interazione.PulsantiSpenti.value(1), QList<int>{0});
    EXPECT_EQ(interazione.SceltePredefinite.value(1), 1);
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    EXPECT_FALSE(comandi.RegistraLicenziamento(contratto, Mese(n, fine), fine, Causa::Licenziamento, Esito::Pagato));
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_TRUE(interazione.Messaggi[0].startsWith(
        QStringLiteral("ERRORE: il preavviso non può essere pagato con l'indennità sostitutiva: nel cedolino di "
                       "Novembre 2025 sono già inseriti 10 giorni di preavviso (INDPRE: 11/11–15/11, 17/11–21/11)")));
    EXPECT_EQ(DifferenzeArchivio(senzaFine, Archivio(n, false)), QString());

    // The notice given in the typed days.
    interazione.RisposteInput = {QStringLiteral("21/11/2025")};
    interazione.Scelte = {0, 1};
    ASSERT_TRUE(comandi.Licenzia(contratto, Mese(n, fine)));
    EXPECT_EQ(KVTCessazioneRegistrata(n, fine).Preavviso, Esito::Lavorato);
    EXPECT_EQ(giorniPreavviso(), 10);
    Elabora(n, fine);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, 11, 2025, QStringLiteral("INDPRE")).Riferimento, 10);
    EXPECT_EQ(Ore(n, fine), std::make_pair(207.0, 207.0));
    ASSERT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, fine)));
    EXPECT_EQ(giorniPreavviso(), 10);
    Elabora(n, fine);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(DifferenzeArchivio(senzaFine, Archivio(n, false)), QString());

    // Paid in lieu, the notice is not typed in the grid as well.
    for (QDate g(2025, 11, 11); g <= fine; g = g.addDays(1))
        if (g.dayOfWeek() != Qt::Sunday)
        {
            SKVTWizardMovimenti w = Wizard(Revisione(n, g), 1, QStringLiteral("INDPRE"), g, g);
            w.MovimentiTipi_CodiceNuovo = QStringLiteral("ORD");
            ASSERT_TRUE(TKVTMovimenti().OperazioniAutomatiche(w));
        }
    ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, fine), fine, Causa::Licenziamento, Esito::Pagato));
    TKVTMovimenti movimenti;
    EXPECT_FALSE(movimenti.OperazioniManuali(
        Wizard(Revisione(n, fine), 2, QStringLiteral("INDPRE"), QDate(2025, 11, 20), QDate(2025, 11, 20))));
    EXPECT_EQ(movimenti.Rifiuto(),
              QStringLiteral("L'indennità sostitutiva del preavviso è già pagata con la cessazione del 21/11/2025 (15 "
                             "giorni di calendario): il preavviso non si inserisce anche nei giorni del cedolino. Il "
                             "movimento non è stato registrato."));
    EXPECT_EQ(giorniPreavviso(), 0);
}

// The undo takes back exactly what the end wrote, where it wrote it. An end recorded while the
// month before it is shown (the end's month not issued yet) writes its line into that month's note
// and opens that month again; undone from that month, the newest, every month's note and the whole
// archive are as before once the month is computed again, whatever the notice: worked, paid in
// lieu, withheld, waived. Once the end's month is issued the end is undone from it, not from the
// month before, and the line leaves the month it was written in. Hourly, Monday to Friday 4 hours,
// hired 1 October 2022, October 2025 computed, the end on Friday 21 November.
TEST_P(TKVTRegistroCessazioneTest, TheUndoTakesBackExactlyWhatTheEndWroteWhereItWroteIt)
{
    const QDate ottobre(2025, 10, 1);
    const QDate fine(2025, 11, 21);
    struct Caso
    {
        const char* nome;
        Causa causa;
        Esito esito;
        const char* nota;
    };
    const Caso casi[] = {
        {"a dismissal, the notice worked", Causa::Licenziamento, Esito::Lavorato, "LICENZIATO IL 21/11/2025"},
        {"a dismissal, the notice paid in lieu", Causa::Licenziamento, Esito::Pagato, "LICENZIATO IL 21/11/2025"},
        {"a resignation, the notice withheld", Causa::Dimissioni, Esito::Trattenuto, "DIMISSIONI DEL 21/11/2025"},
        {"a resignation, the notice waived", Causa::Dimissioni, Esito::Rinunciato, "DIMISSIONI DEL 21/11/2025"},
    };
    // A contract with October issued and computed.
    const auto ottobreCalcolato = [&]
    {
        const QString n =
            kvt_calcolo::Registra(AOre(QDate(2022, 10, 1), ottobre, {{1, 240}, {2, 240}, {3, 240}, {4, 240}, {5, 240}}))
                .NumContratto;
        Emetti(n, 1);
        if (!HasFatalFailure())
            Elabora(n, ottobre);
        return n;
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const QString n = ottobreCalcolato();
        ASSERT_FALSE(HasFatalFailure());
        const QStringList prima = Archivio(n, false);

        SKVTDatiContratto contratto = Revisione(n, ottobre);
        TKVTCedolinoComandi comandi;
        ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, ottobre), fine, caso.causa, caso.esito));
        EXPECT_TRUE(Mese(n, ottobre).Comunicazioni.startsWith(QString::fromLatin1(caso.nota)));
        EXPECT_EQ(KVTCessazioneRegistrata(n, fine).MeseNota, ottobre);
        EXPECT_EQ(Stati(n), QStringList{QStringLiteral("10 ")});
        ASSERT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, ottobre)));
        EXPECT_FALSE(Mese(n, ottobre).Comunicazioni.contains(QString::fromLatin1(caso.nota)));
        Elabora(n, ottobre);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(DifferenzeArchivio(prima, Archivio(n, false)), QString());
    }

    // Undone from the end's month once it is issued and computed.
    const QString n = ottobreCalcolato();
    ASSERT_FALSE(HasFatalFailure());
    const QString notaOttobre = Mese(n, ottobre).Comunicazioni;
    SKVTDatiContratto contratto = Revisione(n, ottobre);
    TKVTCedolinoComandi comandi;
    ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, ottobre), fine, Causa::Licenziamento, Esito::Pagato));
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    Elabora(n, ottobre);
    Elabora(n, fine);
    ASSERT_FALSE(HasFatalFailure());
    interazione.Messaggi.clear();
    EXPECT_FALSE(comandi.AnnullaLicenziamento(contratto, Mese(n, ottobre)));
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_EQ(interazione.Messaggi[0],
              QStringLiteral("ERRORE: il licenziamento del 21/11/2025 si annulla dal cedolino di Novembre 2025, il mese "
                             "del licenziamento: selezionare quel cedolino e ripetere l'operazione. Nessun dato è stato "
                             "modificato."));
    ASSERT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, fine)));
    EXPECT_EQ(Mese(n, ottobre).Comunicazioni, notaOttobre);
    EXPECT_FALSE(Mese(n, fine).Comunicazioni.contains(QStringLiteral("LICENZIATO")));
    EXPECT_EQ(Stati(n), (QStringList{QStringLiteral("10 "), QStringLiteral("11 ")}));
}

// An end recorded by an earlier release wrote its notice indemnity as a row on its day, its days
// forced in the month, and, recorded before the notice's hours were, no hours. Its month reopened
// and computed again pays and charges as a new end's: the indemnity of its record, the notice's
// hours decided now as for a new end, the row's hours not counted again beside the day's own; its
// undo takes back the row and the forced days. Live-in CS, Monday to Saturday 9 hours, Friday 21
// November 2025, 15 days: 654,73 and 207 + 117 = 324 hours, on a worked day and on a day of
// holidays (where the row would count the day a second time, 333).
TEST_P(TKVTRegistroCessazioneTest, AnEndRecordedByAnEarlierReleaseBearsItsNoticeAsANewOne)
{
    const QDate fine(2025, 11, 21);
    for (const bool ferie : {false, true})
    {
        SCOPED_TRACE(ferie ? "a day of holidays" : "a worked day");
        const QString n = kvt_calcolo::Registra(Convivente(QDate(2025, 10, 1))).NumContratto;
        Emetti(n, 2);
        ASSERT_FALSE(HasFatalFailure());
        if (ferie)
            kvt_calcolo::Sostituisci(Revisione(n, fine), fine, QStringLiteral("FER"));
        Elabora(n, fine);
        ASSERT_FALSE(HasFatalFailure());
        const QStringList prima = Archivio(n, false);

        SKVTDatiContratto contratto = Revisione(n, fine);
        TKVTCedolinoComandi comandi;
        ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, fine), fine, Causa::Licenziamento, Esito::Pagato));
        // As the earlier release left it.
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_CessazioniOre WHERE Contratto_Num = ?"), 1, {n}));
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_CessazioniContratti SET MeseNota = NULL, "
                                                        "RigaIndennita = DataLic WHERE Contratto_Num = ?"),
                                         1, {n}));
        kvt_calcolo::Aggiungi(Revisione(n, fine), fine, "INDPRE", 540);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(TKVTCedolino().ImpostaForzatura(n, 11, 2025, QStringLiteral("INDPRE"), 15, QStringLiteral("QTA")));

        Elabora(n, fine);
        ASSERT_FALSE(HasFatalFailure());
        const kvt_calcolo::Riga indpre = kvt_calcolo::Voce(n, 11, 2025, QStringLiteral("INDPRE"));
        EXPECT_DOUBLE_EQ(indpre.Riferimento, 15);
        EXPECT_DOUBLE_EQ(indpre.Competenze, 654.73);
        EXPECT_EQ(Ore(n, fine), std::make_pair(324.0, 324.0));
        EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_CessazioniOre WHERE Contratto_Num = ?"), {n}), 13);

        ASSERT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, fine)));
        EXPECT_TRUE(std::isnan(kvt_calcolo::Forzatura(n, QStringLiteral("INDPRE"), 11, 2025)));
        Elabora(n, fine);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(DifferenzeArchivio(prima, Archivio(n, false)), QString());
    }
}

// An end on a day read with a vowel writes its line with the article elided: "LICENZIATO
// L'11/12/2026", "DIMISSIONI DELL'08/12/2026". An end an earlier release recorded on such a day wrote
// it whole ("LICENZIATO IL 11/12/2026") and stored no line: its undo finds that line too and takes it
// out of the note, the clerk's words staying. Live-in CS from October 2026, the end's month December.
TEST_P(TKVTRegistroCessazioneTest, AnEndOnTheEleventhIsUndoneWhateverReleaseWroteItsLine)
{
    struct Caso
    {
        const char* nome;
        QDate fine;
        Causa causa;
        const char* riga;      // as written now
        const char* precedente; // as an earlier release wrote it
    };
    const Caso casi[] = {
        {"a dismissal on the 11th", QDate(2026, 12, 11), Causa::Licenziamento, "LICENZIATO L'11/12/2026",
         "LICENZIATO IL 11/12/2026"},
        {"a resignation on the 8th", QDate(2026, 12, 8), Causa::Dimissioni, "DIMISSIONI DELL'08/12/2026",
         "DIMISSIONI DEL 08/12/2026"},
    };
    for (const Caso& caso : casi)
        for (const bool precedente : {false, true})
        {
            SCOPED_TRACE(std::string(caso.nome) + (precedente ? ", recorded by an earlier release" : ""));
            const QString n = kvt_calcolo::Registra(Convivente(QDate(2026, 10, 1))).NumContratto;
            Emetti(n, 3);
            ASSERT_FALSE(HasFatalFailure());
            SKVTCedolino dicembre = Mese(n, caso.fine);
            dicembre.Comunicazioni = QStringLiteral("Rientro il 2 gennaio");
            ASSERT_TRUE(TKVTCedolino().SalvaCedolino(Revisione(n, caso.fine), dicembre, false));
            const QStringList prima = Archivio(n, false);

            SKVTDatiContratto contratto = Revisione(n, caso.fine);
            TKVTCedolinoComandi comandi;
            ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, caso.fine), caso.fine, caso.causa,
                                                      Esito::Lavorato));
            EXPECT_EQ(Mese(n, caso.fine).Comunicazioni,
                      QString::fromUtf8(caso.riga) + QStringLiteral("\r\nRientro il 2 gennaio"));
            if (precedente)
            {
                // As the earlier release left it: the line whole, none stored with the end.
                SKVTCedolino scritto = Mese(n, caso.fine);
                scritto.Comunicazioni.replace(QString::fromUtf8(caso.riga), QString::fromUtf8(caso.precedente));
                ASSERT_TRUE(TKVTCedolino().SalvaCedolino(Revisione(n, caso.fine), scritto, false));
                ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_CessazioniContratti SET Nota = NULL, "
                                                                "MeseNota = NULL WHERE Contratto_Num = ?"),
                                                 1, {n}));
            }
            ASSERT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, caso.fine)));
            EXPECT_EQ(Mese(n, caso.fine).Comunicazioni, QStringLiteral("Rientro il 2 gennaio"));
            EXPECT_EQ(DifferenzeArchivio(prima, Archivio(n, false)), QString());
        }
}

namespace
{
/// The rows of the contract that the settlement of an end may book, each by what it is (its table,
/// code and day or month) without its figures, which every computation of a month writes anew.
QSet<QString> ChiaviLiquidazione(const QString& numero)
{
    QSet<QString> chiavi;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT MovimentiTipi_Codice, Data, Speciale, Nascosto, COALESCE(Deposito, 0) FROM "
                           "tb_Movimenti WHERE Contratto_Num = ?"),
            {numero});
    for (db.First(); !db.Eof(); db.Next())
        chiavi.insert(QStringLiteral("tb_Movimenti %1 %2 %3 %4 %5")
                          .arg(db.Fields(0).AsString(), db.Fields(1).AsDate().toString(Qt::ISODate),
                               db.Fields(2).AsString(), db.Fields(3).AsString(), db.Fields(4).AsString()));
    db.Apri(QStringLiteral("SELECT MovimentiTipi_Codice, Mese, Anno FROM tb_MovimentiForzature WHERE Contratto_Num = ?"),
            {numero});
    for (db.First(); !db.Eof(); db.Next())
        chiavi.insert(QStringLiteral("tb_MovimentiForzature %1 %2/%3")
                          .arg(db.Fields(0).AsString(), db.Fields(1).AsString(), db.Fields(2).AsString()));
    db.Apri(QStringLiteral("SELECT Mese, Anno FROM tb_TFRProvvisorio WHERE Contratto_Num = ?"), {numero});
    for (db.First(); !db.Eof(); db.Next())
        chiavi.insert(QStringLiteral("tb_TFRProvvisorio %1/%2").arg(db.Fields(0).AsString(), db.Fields(1).AsString()));
    return chiavi;
}
} // namespace

// Whatever the computation of an end's month books for the settlement is taken back by the end's
// undo: every item of the list the steps book with is there once the month is computed (a live-in
// of level AD with its allowance, holidays paid with the month, an opening TFR of 1.500,00 revalued
// in April 2026 provisionally, March's coefficient not published yet, dismissed on Friday 10 April,
// before the 15th: the month's holiday and allowance rows move to the end's day), and once the end
// is undone no row is left that the month computed without the end does not have; computed again,
// the month is that month.
TEST_P(TKVTRegistroCessazioneTest, EveryItemTheComputationBooksForAnEndIsTakenBackByItsUndo)
{
    const QDate fine(2026, 4, 10);
    SKVTDatiContratto base = kvt_calcolo::Badante();
    base.Livello_Cod = QStringLiteral("AD");
    base.DataAss = QDate(2023, 5, 2);
    base.DataIni = QDate(2026, 4, 1);
    base.DataInizioVal = QDate(2026, 4, 1);
    base.FerieCompreso = true;
    const SKVTDatiContratto c = kvt_calcolo::Registra(base);
    const QString n = c.NumContratto;
    ASSERT_FALSE(c.IndennitaCodice.isEmpty());
    TKVTDatiStorici storico = kvt_calcolo::Storico(c, QDate(2026, 4, 1));
    storico.Dati.TFRMaturatoAnnoPrecedente = 1500;
    ASSERT_TRUE(storico.Salva());
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    TKVTCedolinoComandi comandi;
    ASSERT_TRUE(comandi.Elabora(n, false, true));
    const QStringList senzaFine = Archivio(n, false);
    const QSet<QString> chiaviSenzaFine = ChiaviLiquidazione(n);

    SKVTDatiContratto contratto = Revisione(n, fine);
    ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, fine), fine));
    // Its TFR revaluation settled with the newest coefficient published.
    interazione.Risposte = {true};
    ASSERT_TRUE(comandi.Elabora(n, false, true));
    const QSet<QString> conFine = ChiaviLiquidazione(n);
    for (const SKVTVoceLiquidazione& voce : TKVTLiquidazioneCessazione::Voci())
    {
        const QString codice = TKVTLiquidazioneCessazione::Codice(voce, contratto);
        SCOPED_TRACE(codice.toStdString());
        QString chiave;
        switch (voce.Dove)
        {
        case TKVTDoveLiquidazione::Forzatura:
            chiave = QStringLiteral("tb_MovimentiForzature %1 4/2026").arg(codice);
            break;
        case TKVTDoveLiquidazione::GiornoLiquidazione:
        case TKVTDoveLiquidazione::GiornoSpostato:
            chiave = QStringLiteral("tb_Movimenti %1 2026-04-10 0 1 0").arg(codice);
            break;
        case TKVTDoveLiquidazione::Quindici:
            chiave = QStringLiteral("tb_Movimenti %1 2026-04-15 -1 1 0").arg(codice);
            break;
        case TKVTDoveLiquidazione::CoefficientiProvvisori:
            chiave = QStringLiteral("tb_TFRProvvisorio 4/2026");
            break;
        }
        EXPECT_TRUE(conFine.contains(chiave)) << chiave.toStdString();
    }

    ASSERT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, fine)));
    QStringList rimaste;
    for (const QString& chiave : ChiaviLiquidazione(n))
        if (!chiaviSenzaFine.contains(chiave))
            rimaste << chiave;
    rimaste.sort();
    EXPECT_EQ(rimaste, QStringList());
    interazione.Risposte.clear();
    ASSERT_TRUE(comandi.Elabora(n, false, true));
    EXPECT_EQ(DifferenzeArchivio(senzaFine, Archivio(n, false)), QString());
}

namespace
{
/// Hourly pay of table C level B (2025: 6,68 an hour), Monday, Wednesday and Friday 4 hours, hired
/// on 1 October 2024, paid by the program from `primo`.
SKVTDatiContratto Colf(const QDate& primo)
{
    SKVTDatiContratto c = kvt_cedolini::Colf();
    c.DataIni = primo;
    c.DataInizioVal = primo;
    return c;
}

/// Computes every open month of the contract as "Elabora" does; fails the test when it does not.
void ElaboraAperti(const QString& numero)
{
    TKVTCedolinoComandi comandi;
    ASSERT_TRUE(comandi.Elabora(numero, false, true)) << comandi.Errore().toStdString();
}
} // namespace

// An end undone leaves the months as those of a relationship that never ended, whatever month it
// was recorded from and whether its own month was issued meanwhile: the days after the former end
// that the month was issued without get the rows issuing the month gives them, in the undo's unit of
// work, and its monthly values their usual day. Each case beside a twin contract never ended, issued
// and computed alike, whose archive it equals once its months are computed again:
//  * live-in CS, Monday to Saturday 9 hours, Friday 21 November 2025 recorded from October, November
//    issued and computed, undone from November: INPS 270 hours (the weeks to Saturday 1, 8, 15, 22
//    and 29 November, 54 each), not 207;
//  * hourly 6,68, Monday, Wednesday and Friday 4 hours, Friday 14 November 2025 from October, the
//    same steps: ORD 48 hours (12 days), 320,64, INPS 60 (Monday 27 - Friday 31 October in the week
//    to Saturday 1 November and 4 weeks, 12 each), not 24 hours, 160,32 and 36;
//  * hourly 10,00, Monday to Friday 5 hours, Saturday 12 December 2026 from November, December
//    issued and undone: 105 hours (21 working days) and 3 festivities (8, 25, 26), not 40 and 1;
//  * the live-in's end recorded from October and undone from it, November not issued;
//  * the live-in's end recorded from November, its own month issued: its rows after the end given
//    back as they were.
// The end's month issued after the end carries the end's line ("LICENZIATO IL 21/11/2025") in its
// note as the month it was recorded from does; undone, neither note has it.
TEST_P(TKVTRegistroCessazioneTest, AnEndUndoneLeavesTheMonthsOfARelationshipThatNeverEnded)
{
    const QDate ottobre(2025, 10, 1), novembre(2025, 11, 1);
    const auto feriali5 = [](const QDate& primo)
    { return AOre(QDate(2022, 9, 1), primo, {{1, 300}, {2, 300}, {3, 300}, {4, 300}, {5, 300}}); };
    struct Caso
    {
        const char* nome;
        SKVTDatiContratto contratto;
        QDate fine;
        QDate registrata; // the month shown when the end is recorded
        bool emesso;      // the end's month issued and computed before the undo
        double ord, importo, inps;
        int festivita;
    };
    const Caso casi[] = {
        {"live-in, from October, November issued", Convivente(ottobre), QDate(2025, 11, 21), ottobre, true, -1, -1,
         270, -1},
        {"hourly, from October, November issued", Colf(ottobre), QDate(2025, 11, 14), ottobre, true, 48, 320.64, 60,
         -1},
        {"Monday to Friday, from November, December issued", feriali5(QDate(2026, 11, 1)), QDate(2026, 12, 12),
         QDate(2026, 11, 1), true, 105, 1050.00, -1, 3},
        {"live-in, from October, November not issued", Convivente(ottobre), QDate(2025, 11, 21), ottobre, false, -1,
         -1, -1, -1},
        {"live-in, from November, its own month", Convivente(ottobre), QDate(2025, 11, 21), novembre, true, -1, -1,
         270, -1},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const QString n = kvt_calcolo::Registra(caso.contratto).NumContratto;
        const QString gemello = kvt_calcolo::Registra(caso.contratto).NumContratto;
        const int mesiPrima = MesiFinoA(caso.contratto, caso.registrata);
        const int mesi = caso.emesso ? MesiFinoA(caso.contratto, caso.fine) : mesiPrima;
        Emetti(n, mesiPrima);
        Emetti(gemello, mesi);
        ASSERT_FALSE(HasFatalFailure());
        ElaboraAperti(n);
        ElaboraAperti(gemello);
        ASSERT_FALSE(HasFatalFailure());

        SKVTDatiContratto contratto = Revisione(n, caso.registrata);
        TKVTCedolinoComandi comandi;
        ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, caso.registrata), caso.fine));
        const QString riga = KVTCessazioneRegistrata(n, caso.fine).Nota;
        ASSERT_TRUE(riga.startsWith(QStringLiteral("LICENZIATO "))) << riga.toStdString();
        QDate annullo = caso.registrata;
        if (caso.emesso)
        {
            Emetti(n, mesi - mesiPrima);
            ASSERT_FALSE(HasFatalFailure());
            ElaboraAperti(n);
            ASSERT_FALSE(HasFatalFailure());
            annullo = caso.fine;
            // The month that carries the settlement says the end, once, as the month it was
            // recorded from does.
            EXPECT_EQ(Mese(n, caso.fine).Comunicazioni.count(riga), 1) << Mese(n, caso.fine).Comunicazioni.toStdString();
            EXPECT_TRUE(Mese(n, caso.registrata).Comunicazioni.startsWith(riga));
        }
        ASSERT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, annullo)));
        for (const QDate& mese : {caso.registrata, caso.fine})
            EXPECT_FALSE(Mese(n, mese).Comunicazioni.contains(riga)) << mese.toString().toStdString();
        ElaboraAperti(n);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(DifferenzeArchivio(ArchivioGemello(gemello), ArchivioGemello(n)), QString());

        const QDate& f = caso.fine;
        if (caso.ord >= 0)
        {
            const kvt_calcolo::Riga ord = kvt_calcolo::Voce(n, f.month(), f.year(), QStringLiteral("ORD"));
            EXPECT_DOUBLE_EQ(ord.Riferimento, caso.ord);
            EXPECT_DOUBLE_EQ(ord.Competenze, caso.importo);
        }
        if (caso.inps >= 0)
        {
            EXPECT_DOUBLE_EQ(Ore(n, f).first, caso.inps);
        }
        if (caso.festivita >= 0)
        {
            EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, f.month(), f.year(), QStringLiteral("FES")).Riferimento,
                             caso.festivita);
        }
    }
}

// The end's day corrected the way the input box teaches: undone, and recorded again on a later day.
// Hourly 6,68, Monday, Wednesday and Friday 4 hours, Friday 14 November 2025 recorded from October,
// November issued, the end undone and recorded again on Monday 24 November: November pays its days
// to the 24th, 10 days of 4 hours, 40 hours, 267,20, not the 6 days to the 14th (160,32: the days
// 17 - 24, 106,88, lost).
TEST_P(TKVTRegistroCessazioneTest, AnEndsDayCorrectedKeepsTheDaysBetween)
{
    const QDate ottobre(2025, 10, 1);
    const QString n = kvt_calcolo::Registra(Colf(ottobre)).NumContratto;
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    ElaboraAperti(n);
    ASSERT_FALSE(HasFatalFailure());
    SKVTDatiContratto contratto = Revisione(n, ottobre);
    TKVTCedolinoComandi comandi;
    ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, ottobre), QDate(2025, 11, 14)));
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    const QDate novembre(2025, 11, 1);
    ASSERT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, novembre)));
    ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, novembre), QDate(2025, 11, 24)));
    ElaboraAperti(n);
    ASSERT_FALSE(HasFatalFailure());
    const kvt_calcolo::Riga ord = kvt_calcolo::Voce(n, 11, 2025, QStringLiteral("ORD"));
    EXPECT_DOUBLE_EQ(ord.Riferimento, 40);
    EXPECT_DOUBLE_EQ(ord.Competenze, 267.20);
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                                    "MovimentiTipi_Codice = 'ORD' AND Data > ?"),
                     {n, QDate(2025, 11, 24)}),
              0);
}

// A fixed term extended after its term's month was issued: the term's month gets the days after the
// old term as issuing it gives them, opens again, and the revision's save says so. Hourly 6,68,
// Monday to Friday 6 hours, taken over in October 2025, fixed term to Wednesday 15 October: October
// issued and computed pays 66 hours (11 days), INPS 78 (the week to Saturday 4 October with the 12
// hours taken over for Monday 29 and Tuesday 30 September, 30; the week to the 11th, 30; the 13th
// to the 15th, 18); a revision from 1 November with the term on 21 November: October computed again
// pays the whole month, 138 hours (23 days), 921,84, INPS 120 (the weeks to Saturday 4, 11, 18 and
// 25 October, 30 each; Monday 27 - Friday 31 October are in the week to Saturday 1 November,
// November's), the lines of a twin whose term was the later one from the start.
TEST_P(TKVTRegistroCessazioneTest, AFixedTermExtendedAfterItsMonthGivesThatMonthItsDays)
{
    const QDate ottobre(2025, 10, 1);
    SKVTDatiContratto base =
        kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5}, 360, ottobre, QDate(2024, 10, 1));
    base.DataIni = ottobre;
    base.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
    base.DataFineContratto = QDate(2025, 10, 15);
    const SKVTDatiContratto c = kvt_calcolo::Registra(base);
    const QString n = c.NumContratto;
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    ElaboraAperti(n);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, 10, 2025, QStringLiteral("ORD")).Riferimento, 66);
    EXPECT_DOUBLE_EQ(Ore(n, ottobre).first, 78);

    EXPECT_EQ(TKVTUltimoGiorno::Leggi(n), QDate(2025, 10, 15));
    SKVTDatiContratto proroga = c;
    proroga.DataInizioVal = QDate(2025, 11, 1);
    proroga.DataFineContratto = QDate(2025, 11, 21);
    ASSERT_TRUE(TKVTContratti().SalvaContratto(proroga, false));
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Il rapporto di lavoro prosegue ora dopo il 15/10/2025: nel cedolino di Ottobre "
                                         "2025, già emesso, sono state scritte le righe dei giorni successivi, come "
                                         "all'emissione del mese; il cedolino e i successivi vanno elaborati di nuovo.")});
    EXPECT_EQ(Stati(n), QStringList{QStringLiteral("10 ")});
    // A second save finds nothing to write.
    interazione.Messaggi.clear();
    ASSERT_TRUE(TKVTContratti().SalvaContratto(proroga, false));
    EXPECT_EQ(interazione.Messaggi, QStringList());
    ElaboraAperti(n);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, 10, 2025, QStringLiteral("ORD")).Riferimento, 138);
    EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, 10, 2025, QStringLiteral("ORD")).Competenze, 921.84);
    EXPECT_DOUBLE_EQ(Ore(n, ottobre).first, 120);
    // As the month of a relationship whose term was the later one from the start.
    SKVTDatiContratto lungo = base;
    lungo.DataFineContratto = QDate(2025, 11, 21);
    const QString gemello = kvt_calcolo::Registra(lungo).NumContratto;
    Emetti(gemello, 1);
    ASSERT_FALSE(HasFatalFailure());
    ElaboraAperti(gemello);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(kvt_calcolo::Righe(n, 10, 2025), kvt_calcolo::Righe(gemello, 10, 2025));
}

// A payslip window that read the contract before another workstation recorded an end paid in lieu
// types no day row beside it: the rows are decided on the end and the last day read again by the
// contract's number under the month's locks. Hourly 10,00, Monday to Friday 4 hours, the end on
// Friday 21 November 2025 paid in lieu: the notice typed in place of Monday 17's work is refused
// (November would pay 56 hours, 374,08 at 6,68, where the end's month pays 60: the day neither
// work nor notice), and so is work after the end, on Monday 24; nothing is written.
TEST_P(TKVTRegistroCessazioneTest, AWindowThatReadTheContractBeforeTheEndWritesNothingBesideIt)
{
    const QDate novembre(2025, 11, 1);
    const QDate fine(2025, 11, 21);
    const QString n =
        kvt_calcolo::Registra(AOre(QDate(2022, 9, 1), novembre, {{1, 240}, {2, 240}, {3, 240}, {4, 240}, {5, 240}}))
            .NumContratto;
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    const SKVTDatiContratto finestra = Revisione(n, novembre); // read before the end
    SKVTDatiContratto altrove = Revisione(n, novembre);
    ASSERT_TRUE(TKVTCedolinoComandi().RegistraLicenziamento(altrove, Mese(n, fine), fine, Causa::Licenziamento,
                                                            Esito::Pagato));
    const QStringList prima = Archivio(n);

    const QDate lunedi17(2025, 11, 17), lunedi24(2025, 11, 24);
    SKVTWizardMovimenti preavviso = Wizard(finestra, 1, QStringLiteral("ORD"), lunedi17, lunedi17);
    preavviso.MovimentiTipi_CodiceNuovo = QStringLiteral("INDPRE");
    TKVTMovimenti movimenti;
    EXPECT_FALSE(movimenti.OperazioniManuali(preavviso));
    EXPECT_EQ(movimenti.Rifiuto(),
              QStringLiteral("L'indennità sostitutiva del preavviso è già pagata con la cessazione del 21/11/2025 (15 "
                             "giorni di calendario): il preavviso non si inserisce anche nei giorni del cedolino. Il "
                             "movimento non è stato registrato."));
    EXPECT_FALSE(movimenti.OperazioniManuali(Wizard(finestra, 2, QStringLiteral("ORD"), lunedi24, lunedi24, 240)));
    EXPECT_TRUE(movimenti.Rifiuto().startsWith(QStringLiteral("Il giorno 24/11/2025"))) << movimenti.Rifiuto().toStdString();
    EXPECT_EQ(DifferenzeArchivio(prima, Archivio(n)), QString());
}

// The end's line goes to the end's month, or while that month is not issued to the newest month,
// whatever month the window shows, and only the months the end changes open again: September
// shown, October the newest and consolidated, the end on Friday 21 November 2025: October's note
// gets "LICENZIATO IL 21/11/2025" and October opens again; September keeps its note and stays
// consolidated.
TEST_P(TKVTRegistroCessazioneTest, TheEndsLineGoesToTheEndsMonthOrTheNewest)
{
    const QDate settembre(2025, 9, 1), ottobre(2025, 10, 1);
    const QString n = kvt_calcolo::Registra(Convivente(settembre)).NumContratto;
    Emetti(n, 2);
    ASSERT_FALSE(HasFatalFailure());
    ElaboraAperti(n);
    ASSERT_FALSE(HasFatalFailure());
    const QString notaSettembre = Mese(n, settembre).Comunicazioni;
    SKVTDatiContratto contratto = Revisione(n, settembre);
    TKVTCedolinoComandi comandi;
    ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, settembre), QDate(2025, 11, 21)));
    EXPECT_EQ(Mese(n, settembre).Comunicazioni, notaSettembre);
    EXPECT_TRUE(Mese(n, ottobre).Comunicazioni.startsWith(QStringLiteral("LICENZIATO IL 21/11/2025")));
    EXPECT_EQ(KVTCessazioneRegistrata(n, QDate(2025, 11, 21)).MeseNota, ottobre);
    EXPECT_EQ(Stati(n), (QStringList{QStringLiteral("09 CONSOLIDATO"), QStringLiteral("10 ")}));
}

// Months an earlier release issued past a fixed term's term are refused; the end recorded on the
// term takes their rows after it aside, and its undo never gives back a row after the relationship's
// last day, which the month would only be refused for again. Hourly, Monday to Friday 4 hours, term
// Tuesday 15 July 2025, July issued with its rows to the 31st: the end on the term and its undo
// leave July with its rows to the 15th, computed.
TEST_P(TKVTRegistroCessazioneTest, TheUndoGivesBackNoRowAfterTheRelationshipsLastDay)
{
    const QDate luglio(2025, 7, 1);
    const QDate termine(2025, 7, 15);
    const QString n =
        kvt_calcolo::Registra(AOre(QDate(2024, 10, 1), luglio, {{1, 240}, {2, 240}, {3, 240}, {4, 240}, {5, 240}}))
            .NumContratto;
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    // As an earlier release left it: the term set once July was issued whole.
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET TipoAssunzione = 'TEMPO DETERMINATO', "
                                                    "DataFineContratto = ? WHERE NumContratto = ?"),
                                     1, {termine, n}));
    const auto dopoIlTermine = [&]
    {
        return Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND Data > ? AND "
                                     "Speciale = 0 AND Nascosto = 0"),
                      {n, termine});
    };
    ASSERT_EQ(dopoIlTermine(), 12);
    QString errore;
    EXPECT_FALSE(TKVTCedolinoComandi::ElaboraCedolino(Revisione(n, luglio), 7, 2025, &errore));
    EXPECT_TRUE(errore.contains(QStringLiteral("16/07/2025"))) << errore.toStdString();

    SKVTDatiContratto contratto = Revisione(n, luglio);
    TKVTCedolinoComandi comandi;
    ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, Mese(n, luglio), termine));
    EXPECT_EQ(dopoIlTermine(), 0);
    ASSERT_TRUE(comandi.AnnullaLicenziamento(contratto, Mese(n, luglio)));
    EXPECT_EQ(dopoIlTermine(), 0);
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_MovimentiLicenziamento WHERE Contratto_Num = ?"), {n}), 0);
    Elabora(n, luglio);
    EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, 7, 2025, QStringLiteral("ORD")).Riferimento, 44);
}

KVT_SU_ENTRAMBI(TKVTRegistroCessazioneTest);
