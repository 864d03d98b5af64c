#include "u_KVTFormati.h"
#include "u_KVTImporti.h"
#include "U_kvtdatatypes.h"
#include "u_KVTPreparatori.h"
#include "kvt_test_support.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

// The figures the documents print, computed by their preparers from datasets built here: sums of
// the printed amounts, days of notice, quarters and their deadlines, periods of the year.

namespace
{
/// A dataset from its columns and rows.
TKVTDataset Dataset(const QString& nome, const QStringList& colonne, const QList<QVariantList>& righe = {})
{
    TKVTDataset ds(nome, colonne);
    for (const QVariantList& r : righe)
        ds.AggiungiRiga(r);
    return ds;
}

QVariant Calcolo(const TKVTInsiemeDati& dati, const char* nome)
{
    return dati.Trova(QStringLiteral("Calcoli"))->Primo(QString::fromLatin1(nome));
}

/// The columns of a payslip's lines with the month, the year and the contract's dismissal day.
QStringList ColonneRigheConCessazione()
{
    return {QStringLiteral("Elaborato_Voce"),       QStringLiteral("Elaborato_UM"),
            QStringLiteral("Elaborato_Riferimento"), QStringLiteral("Elaborato_Competenze"),
            QStringLiteral("Elaborato_Trattenute"), QStringLiteral("Elaborato_Mese"),
            QStringLiteral("Elaborato_Anno"),       QStringLiteral("Contratti_DataLic")};
}

double Numero(const TKVTInsiemeDati& dati, const char* nome)
{
    return KVTComeNumero(Calcolo(dati, nome)).value_or(-999999);
}

/// The quarters of the employer's tax statement as "quarter/year deadline", with `altro` appended
/// to each when given (the row and the dataset "Trimestri").
QStringList Trimestri(const TKVTInsiemeDati& dati, const std::function<QString(const TKVTDataset&, int)>& altro = {},
                      const QString& nome = QStringLiteral("Trimestri"))
{
    QStringList elenco;
    const TKVTDataset* trimestri = dati.Trova(nome);
    for (int i = 0; trimestri && i < trimestri->NumeroRighe(); ++i)
        elenco.append(QStringLiteral("%1/%2 %3")
                          .arg(trimestri->Valore(i, QStringLiteral("Trimestre")).toInt())
                          .arg(trimestri->Valore(i, QStringLiteral("Anno")).toInt())
                          .arg(trimestri->Valore(i, QStringLiteral("Scadenza")).toDate().toString(QStringLiteral("dd/MM/yyyy"))) +
                      (altro ? altro(*trimestri, i) : QString()));
    return elenco;
}
} // namespace

/// The end-of-employment letter, its contract's timetable read from the database.
class KVTPreparaCessazioneTest : public KVTTestDatabase
{
};

/// No notice in the trial period nor at a fixed term: the letter gives 0 days for a dismissal and
/// for a resignation, and says why; an open-ended contract past its trial keeps its notice (54
/// hours a week, under 5 years: 15 days, 7,5 for a resignation). Live-in, rest day Sunday, 30 days
/// of trial (a contract without a stored timetable counts the days that are not the rest day).
TEST_P(KVTPreparaCessazioneTest, NoNoticeInTheTrialPeriodNorAtAFixedTerm)
{
    struct Caso
    {
        const char* nome;
        QDate assunzione, licenziamento;
        QVariant termine;
        const char* tipo;
        double licenziamentoGiorni, dimissioniGiorni;
        const char* motivo;
        double indennita = 0;             // the INDPRE days of the month of the end
        const char* giorniIndennita = ""; // as the paper prints them; empty: a blank to fill by hand
    };
    const Caso casi[] = {
        {"hired Monday 1 September, dismissed Friday 5",
         {2025, 9, 1},
         {2025, 9, 5},
         QVariant(),
         "TEMPO INDETERMINATO",
         0,
         0,
         "il rapporto cessa durante il periodo di prova"},
        {"past the trial", {2024, 10, 1}, {2025, 9, 5}, QVariant(), "TEMPO INDETERMINATO", 15, 7.5, ""},
        {"past the trial, the notice paid in lieu",
         {2024, 10, 1},
         {2025, 9, 5},
         QVariant(),
         "TEMPO INDETERMINATO",
         15,
         7.5,
         "",
         15,
         "15"},
        {"fixed term on its term",
         {2024, 10, 1},
         {2025, 9, 30},
         QDate(2025, 9, 30),
         "TEMPO DETERMINATO",
         0,
         0,
         "il contratto a tempo determinato cessa alla scadenza del termine"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTInsiemeDati dati;
        dati.Aggiungi(Dataset(QStringLiteral("Rapporto"),
                              {QStringLiteral("Contratti_NumContratto"), QStringLiteral("Contratti_OreSett"),
                               QStringLiteral("Contratti_DataAss"), QStringLiteral("Contratti_DataLic"),
                               QStringLiteral("Contratti_DataFineContratto"), QStringLiteral("Contratti_TipoAssunzione"),
                               QStringLiteral("Contratti_GiornoRip"), QStringLiteral("MinimiRetributivi_GiorniDiProva"),
                               QStringLiteral("MinimiRetributivi_GiorniDiPreavviso")},
                              {{QStringLiteral("00099"), 54, c.assunzione, c.licenziamento, c.termine,
                                QString::fromLatin1(c.tipo), 7, 30, 0}}));
        // The INDPRE lines of the contract: the month of the end's, and one of an earlier month.
        QList<QVariantList> indennita = {{8, 2025, 3}};
        if (c.indennita > 0)
            indennita.append({c.licenziamento.month(), c.licenziamento.year(), c.indennita});
        dati.Aggiungi(Dataset(QStringLiteral("Indennita_Preavviso"),
                              {QStringLiteral("Elaborato_Mese"), QStringLiteral("Elaborato_Anno"),
                               QStringLiteral("Elaborato_Riferimento")},
                              indennita));
        KVTPreparaCessazione(dati, SKVTRichiestaStampa());
        EXPECT_EQ(Calcolo(dati, "GiorniIndennitaPreavviso").toString(), QString::fromLatin1(c.giorniIndennita));
        EXPECT_DOUBLE_EQ(Numero(dati, "PreavvisoLicenziamento"), c.licenziamentoGiorni);
        EXPECT_DOUBLE_EQ(Numero(dati, "PreavvisoDimissioni"), c.dimissioniGiorni);
        EXPECT_EQ(Calcolo(dati, "SenzaPreavviso").toString(), QString::fromUtf8(c.motivo));
    }
}

KVT_SU_ENTRAMBI(KVTPreparaCessazioneTest);

/// The deadlines of the INPS contributions, the program's holidays read from its database.
class KVTScadenzaContributiTest : public KVTTestDatabase
{
};

/// One rule for every paper: the 10th of the month after the quarter, or ten days after a
/// dismissal inside the quarter when that comes first; a deadline on a Sunday or a public holiday
/// moves to the next day that is neither, a Saturday stays.
TEST_P(KVTScadenzaContributiTest, TenthOfTheMonthAfterTheQuarterOrTenDaysAfterTheEndNeverOnAHoliday)
{
    struct Caso
    {
        int anno, trimestre;
        QDate cessazione;
        QDate scadenza;
    };
    const Caso casi[] = {
        {2026, 1, {}, {2026, 4, 10}},
        {2026, 2, {}, {2026, 7, 10}},
        {2026, 3, {}, {2026, 10, 10}}, // a Saturday stays
        {2025, 4, {}, {2026, 1, 10}},  // paid in January of the next year (a Saturday)
        {2022, 1, {}, {2022, 4, 11}},  // 10 April 2022, a Sunday
        {2020, 4, {}, {2021, 1, 11}},  // 10 January 2021, a Sunday
        // A dismissal in each quarter.
        {2025, 1, {2025, 3, 6}, {2025, 3, 17}},   // 16 March, a Sunday
        {2025, 2, {2025, 4, 15}, {2025, 4, 26}},  // 25 April, a holiday; the 26th a Saturday
        {2025, 2, {2025, 5, 22}, {2025, 6, 3}},   // 1 June a Sunday, 2 June a holiday
        {2025, 3, {2025, 9, 17}, {2025, 9, 27}},  // a Saturday stays
        {2025, 4, {2025, 10, 15}, {2025, 10, 25}}, // due in October, not in January
        {2025, 4, {2025, 12, 15}, {2025, 12, 27}}, // Christmas and St Stephen's day
        {2025, 1, {2025, 4, 10}, {2025, 4, 10}},  // a dismissal after the quarter
        {2026, 1, {2026, 3, 31}, {2026, 4, 10}},  // ten days after is the same day
        {2026, 1, {1900, 1, 1}, {2026, 4, 10}},   // the no-date
        {2026, 4, {2026, 12, 28}, {2027, 1, 7}},  // across the year end
        {2026, 4, {2026, 10, 1}, {2026, 10, 12}}, // 11 October 2026, a Sunday
        {2026, 4, {2026, 9, 24}, {2027, 1, 11}},  // 10 January 2027, a Sunday
        {2026, 5, {}, {}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(QStringLiteral("%1/%2 %3").arg(c.trimestre).arg(c.anno).arg(c.cessazione.toString(Qt::ISODate)).toStdString());
        EXPECT_EQ(KVTScadenzaContributi(c.anno, c.trimestre, c.cessazione), c.scadenza);
    }
}

KVT_SU_ENTRAMBI(KVTScadenzaContributiTest);

/// The printed total is the sum of the printed lines, each rounded to the cent, not the rounded
/// sum of the unrounded lines; lines with nothing to show are dropped.
TEST(KVTPreparaCedolino, TotalsAreSumsOfThePrintedLines)
{
    const QStringList colonne = {QStringLiteral("Elaborato_Voce"),        QStringLiteral("Elaborato_UM"),
                                 QStringLiteral("Elaborato_Riferimento"), QStringLiteral("Elaborato_Competenze"),
                                 QStringLiteral("Elaborato_Trattenute"),  QStringLiteral("Cedolini_Stato")};
    TKVTInsiemeDati dati;
    dati.Aggiungi(Dataset(QStringLiteral("Cedolino"), colonne,
                          {{QStringLiteral("ORD"), QStringLiteral("GG"), 26, 100.005, 0, QStringLiteral("CONSOLIDATO")},
                           {QStringLiteral("STR25"), QStringLiteral("ORE"), 2.5, 200.004, 0, QString()},
                           {QStringLiteral("_SCATTI"), QStringLiteral("VALUTA"), 1, 0.335, 0, QString()},
                           {QStringLiteral("_PREMIOUT"), QStringLiteral("VALUTA"), 1, 0.004, 0, QString()},
                           {QStringLiteral("FER"), QStringLiteral("GG"), 0, 0, 0, QString()},
                           {QStringLiteral("MAL"), QStringLiteral("GG"), 3, 0, 0, QString()},
                           {QStringLiteral("_CONTRIBUTI"), QStringLiteral("VALUTA"), 100.5, 0, 31.155, QString()},
                           {QStringLiteral("_CONTRIBUTI"), QStringLiteral("VALUTA"), 20, 0, 6.205, QString()},
                           {QStringLiteral("_CASSAMAL"), QStringLiteral("VALUTA"), 120.5, 0, 2.41, QString()}}));
    dati.Aggiungi(Dataset(QStringLiteral("Dati_Stampa"),
                          {QStringLiteral("FER_Precedenti"), QStringLiteral("FER_Maturate"), QStringLiteral("FER_Godute"),
                           QStringLiteral("TFR_AnnoPrecedente"), QStringLiteral("TFR_AnnoCorrente"),
                           QStringLiteral("TFR_MeseCorrente"), QStringLiteral("TFR_AnticipiAnnoCorrente")},
                          {{10.5, 2.17, 3, 1000.004, 200.006, 80.005, 300}}));
    TKVTDataset rapporto(QStringLiteral("Rapporto"), {QStringLiteral("Contratti_MetodoRetribuzione"),
                                                      QStringLiteral("Contratti_Convivenza"),
                                                      QStringLiteral("Contratti_DataLic")});
    rapporto.AggiungiRiga({0, 1, QStringLiteral("1900-01-01")});
    dati.Aggiungi(rapporto);
    KVTPreparaCedolino(dati, SKVTRichiestaStampa());

    const TKVTDataset* righe = dati.Trova(QStringLiteral("Cedolino"));
    QStringList codici;
    for (int r = 0; r < righe->NumeroRighe(); ++r)
        codici.append(righe->Valore(r, QStringLiteral("Elaborato_Codice")).toString());
    EXPECT_EQ(codici, (QStringList{QStringLiteral("ORD"), QStringLiteral("STR25"), QStringLiteral("SCATTI"),
                                   QStringLiteral("MAL"), QStringLiteral("CONTRIBUTI"), QStringLiteral("CONTRIBUTI"),
                                   QStringLiteral("CASSAMAL")}));
    EXPECT_DOUBLE_EQ(Numero(dati, "TotaleCompetenze"), 300.35); // 100.01 + 200.00 + 0.34
    EXPECT_DOUBLE_EQ(Numero(dati, "TotaleTrattenute"), 39.78); // 31.16 + 6.21 + 2.41 (unrounded: 39.77)
    EXPECT_DOUBLE_EQ(Numero(dati, "Netto"), 260.57);
    EXPECT_DOUBLE_EQ(Numero(dati, "ContributiINPS"), 37.37);
    EXPECT_DOUBLE_EQ(Numero(dati, "OreContributiINPS"), 120.5);
    EXPECT_DOUBLE_EQ(Numero(dati, "CassaColf"), 2.41);
    EXPECT_DOUBLE_EQ(Numero(dati, "OreCassaColf"), 120.5);
    EXPECT_DOUBLE_EQ(Numero(dati, "FerieResiduo"), 9.67);
    EXPECT_DOUBLE_EQ(Numero(dati, "FondoTFR"), 980.02); // 1000.00 + 200.01 + 80.01 - 300
    EXPECT_EQ(Numero(dati, "Provvisorio"), 0);
    EXPECT_EQ(Numero(dati, "PagaMensile"), 1);
    EXPECT_EQ(Numero(dati, "Convivente"), 1);
    EXPECT_EQ(Numero(dati, "Licenziato"), 0);

    EXPECT_EQ(Numero(dati, "MeseCessazione"), 0);
    EXPECT_DOUBLE_EQ(Numero(dati, "AnticipiTFR"), 300);
    EXPECT_DOUBLE_EQ(Numero(dati, "TFRLiquidato"), 0);

    dati.Trova(QStringLiteral("Cedolino"))->Imposta(0, QStringLiteral("Cedolini_Stato"), QString());
    KVTPreparaCedolino(dati, SKVTRichiestaStampa());
    EXPECT_EQ(Numero(dati, "Provvisorio"), 1);
}

/// In the month of the dismissal the payslip settles the holidays not taken and the TFR fund: the
/// boxes show them as settled, not as holidays left or as an advance, and what is left after them.
TEST(KVTPreparaCedolino, TheDismissalMonthShowsWhatItSettles)
{
    const QStringList colonne = ColonneRigheConCessazione();
    struct Caso
    {
        const char* nome;
        QDate cessazione;
        int meseCessazione;
        double ferieLiquidate, ferieResiduo, anticipi, liquidato, fondo;
    };
    const Caso casi[] = {
        // 4.5 + 2.17 - 0 days: all 6.67 paid as FERLIC; the fund 1000 + 200.01 + 80.01 less the
        // February advance of 300 is the 980.02 paid out.
        {"dismissed in the month", QDate(2026, 3, 20), 1, 6.67, 0, 300, 980.02, 0},
        // The same lines in a month that is not the dismissal's: nothing settled, an advance.
        {"dismissed the month after", QDate(2026, 4, 10), 0, 0, 6.67, 1280.02, 0, 0},
        {"not dismissed", QDate(1900, 1, 1), 0, 0, 6.67, 1280.02, 0, 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTInsiemeDati dati;
        dati.Aggiungi(Dataset(QStringLiteral("Cedolino"), colonne,
                              {{QStringLiteral("ORD"), QStringLiteral("ORE"), 40, 300, 0, 3, 2026, c.cessazione},
                               {QStringLiteral("FERLIC"), QStringLiteral("GG"), 6.6700001, 310.5, 0, 3, 2026, c.cessazione},
                               {QStringLiteral("TFR"), QStringLiteral("VALUTA"), 1, 980.024, 0, 3, 2026, c.cessazione},
                               {QStringLiteral("RIVTFR"), QStringLiteral("VALUTA"), 1, 3.5, 0, 3, 2026, c.cessazione}}));
        dati.Aggiungi(Dataset(QStringLiteral("Dati_Stampa"),
                              {QStringLiteral("FER_Precedenti"), QStringLiteral("FER_Maturate"),
                               QStringLiteral("FER_Godute"), QStringLiteral("TFR_AnnoPrecedente"),
                               QStringLiteral("TFR_AnnoCorrente"), QStringLiteral("TFR_MeseCorrente"),
                               QStringLiteral("TFR_AnticipiAnnoCorrente")},
                              // The print data count the settlement as a payout of the year.
                              {{4.5, 2.17, 0, 1000.004, 200.006, 80.005, 1280.024}}));
        KVTPreparaCedolino(dati, SKVTRichiestaStampa());
        EXPECT_EQ(Numero(dati, "MeseCessazione"), c.meseCessazione);
        EXPECT_DOUBLE_EQ(Numero(dati, "FerieLiquidate"), c.ferieLiquidate);
        EXPECT_DOUBLE_EQ(Numero(dati, "FerieResiduo"), c.ferieResiduo);
        EXPECT_DOUBLE_EQ(Numero(dati, "AnticipiTFR"), c.anticipi);
        EXPECT_DOUBLE_EQ(Numero(dati, "TFRLiquidato"), c.liquidato);
        EXPECT_DOUBLE_EQ(Numero(dati, "FondoTFR"), c.fondo);
    }
}

// "Maturata e non corrisposta": the thirteenth month accrued in the year up to the payslip's month
// as the papers print it (the running total to the cent, from what was brought in before a
// take-over) less what the payslips paid of it up to that month. Twelve rates of 69.29125 make
// 831.495, printed 831,50 and paid 831,50 in December: 0,00 (not the accruals added unrounded less
// the line paid, -0,005, printed -0,01). A month is what was accrued up to it; a payment of a later
// month does not count; an opening balance of 100.004 counts.
TEST(KVTPreparaCedolino, TheThirteenthMonthNotPaidIsWhatThePapersShowAccruedLessWhatWasPaid)
{
    struct Caso
    {
        const char* nome;
        int mese;
        double deposito;
        QList<QPair<int, double>> pagati; // month, amount of the thirteenth-month line
        double atteso;
    };
    const Caso casi[] = {
        {"paid whole in December", 12, 0, {{12, 831.50}}, 0},
        {"not paid yet", 12, 0, {}, 831.50},
        {"June, paid in December", 6, 0, {{12, 831.50}}, 415.75},           // 6 x 69.29125 = 415.7475
        {"September, paid in full at a dismissal", 9, 0, {{9, 623.62}}, 0}, // 9 x 69.29125 = 623.62125
        {"with an opening balance", 3, 100.004, {}, 307.88},                // 100.004 + 207.87375 = 307.87775
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTInsiemeDati dati;
        dati.Aggiungi(Dataset(QStringLiteral("Cedolino"), ColonneRigheConCessazione(),
                              {{QStringLiteral("ORD"), QStringLiteral("GG"), 26, 1000, 0, c.mese, 2025, QVariant()}}));
        QList<QVariantList> ratei;
        for (int m = 1; m <= 12; ++m)
            ratei.append({m, 69.29125, c.deposito});
        dati.Aggiungi(
            Dataset(QStringLiteral("Tredicesima_Ratei"),
                    {QStringLiteral("Elaborato_Mese"), QStringLiteral("Rateo"), QStringLiteral("Tredicesima_Deposito")},
                    ratei));
        QList<QVariantList> pagati;
        for (const auto& [mese, importo] : c.pagati)
            pagati.append({mese, importo});
        dati.Aggiungi(Dataset(QStringLiteral("Tredicesima_Liquidata"),
                              {QStringLiteral("Elaborato_Mese"), QStringLiteral("Importo")}, pagati));
        KVTPreparaCedolino(dati, SKVTRichiestaStampa());
        EXPECT_EQ(KVTTestoImporto(Numero(dati, "TredicesimaNonCorrisposta")), KVTTestoImporto(c.atteso));
    }
}

// A month of hiring or dismissal that the employment covers for fewer than 15 of its days accrues
// nothing, and the payslip says so (March 2026 has 31 days).
TEST(KVTPreparaCedolino, APartMonthOfFewerThanFifteenDaysSaysItAccruesNothing)
{
    const QStringList colonne = {QStringLiteral("Elaborato_Voce"),       QStringLiteral("Elaborato_UM"),
                                 QStringLiteral("Elaborato_Riferimento"), QStringLiteral("Elaborato_Competenze"),
                                 QStringLiteral("Elaborato_Trattenute"), QStringLiteral("Elaborato_Mese"),
                                 QStringLiteral("Elaborato_Anno"),       QStringLiteral("Contratti_DataAss"),
                                 QStringLiteral("Contratti_DataLic")};
    struct Caso
    {
        const char* nome;
        QDate assunzione;
        QDate cessazione;
        int frazione;
    };
    const QDate nessuna(1900, 1, 1);
    const Caso casi[] = {
        {"hired on the 18th: 14 days", QDate(2026, 3, 18), nessuna, 1},
        {"hired on the 17th: 15 days", QDate(2026, 3, 17), nessuna, 0},
        {"dismissed on the 14th: 14 days", QDate(2020, 1, 1), QDate(2026, 3, 14), 1},
        {"dismissed on the 15th: 15 days", QDate(2020, 1, 1), QDate(2026, 3, 15), 0},
        {"hired on the 1st", QDate(2026, 3, 1), nessuna, 0},
        {"hired on the 10th and dismissed on the 20th: 11 days", QDate(2026, 3, 10), QDate(2026, 3, 20), 1},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTInsiemeDati dati;
        dati.Aggiungi(Dataset(QStringLiteral("Cedolino"), colonne,
                              {{QStringLiteral("ORD"), QStringLiteral("ORE"), 40, 300, 0, 3, 2026, c.assunzione,
                                c.cessazione}}));
        KVTPreparaCedolino(dati, SKVTRichiestaStampa());
        EXPECT_EQ(Numero(dati, "FrazioneMeseSenzaRatei"), c.frazione);
    }
}

// The reminder that INPS bears four fifths of the thirteenth month of the days of compulsory
// maternity is printed in a month that holds such days (a MAT line with its days), and in no
// other: not in a dismissal month without them, not for a MAT line of no day.
TEST(KVTPreparaCedolino, TheMaternityReminderOnlyInAMonthWithMaternityDays)
{
    const QStringList colonne = ColonneRigheConCessazione();
    struct Caso
    {
        const char* nome;
        const char* voce;
        double giorni;
        QDate cessazione;
        int maternita;
    };
    const Caso casi[] = {
        {"12 days of maternity", "MAT", 12, QDate(1900, 1, 1), 1},
        {"a maternity line of no day", "MAT", 0, QDate(1900, 1, 1), 0},
        {"a dismissal month with its thirteenth", "TREDICESIMA", 1, QDate(2026, 3, 20), 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTInsiemeDati dati;
        dati.Aggiungi(Dataset(QStringLiteral("Cedolino"), colonne,
                              {{QStringLiteral("ORD"), QStringLiteral("ORE"), 40, 300, 0, 3, 2026, c.cessazione},
                               {QString::fromLatin1(c.voce), QStringLiteral("GG"), c.giorni, 0, 0, 3, 2026,
                                c.cessazione}}));
        KVTPreparaCedolino(dati, SKVTRichiestaStampa());
        EXPECT_EQ(Numero(dati, "Maternita"), c.maternita);
    }
}

/// A statement of the year still running covers the months paid so far and says how many; a
/// line brought in from before the take-over is no month; an earlier year, or a worker dismissed
/// this year, has its whole period and no such words.
TEST(KVTPreparaCud, TheYearStillRunningSaysHowManyMonthsItCovers)
{
    const int oggi = DataOggi().year();
    struct Caso
    {
        const char* nome;
        int anno;
        QDate cessazione;
        QList<QVariantList> righe; // month, lines brought in (Deposito)
        QDate al;
        QString mesi;
    };
    const QString anno = QString::number(oggi);
    const Caso casi[] = {
        {"this year, three months and a line brought in", oggi, QDate(1900, 1, 1),
         {{1, 1}, {1, 0}, {2, 0}, {3, 0}}, QDate(oggi, 3, 31), QStringLiteral("3 mesi, da Gennaio a Marzo ") + anno},
        {"this year, a line brought in without amounts", oggi, QDate(1900, 1, 1), {{1, 1, 0.0}, {1, 0}},
         QDate(oggi, 1, 31), QStringLiteral("1 mese, Gennaio ") + anno},
        {"this year, one month", oggi, QDate(1900, 1, 1), {{5, 0}}, QDate(oggi, 5, 31),
         QStringLiteral("1 mese, Maggio ") + anno},
        {"this year, dismissed", oggi, QDate(oggi, 3, 20), {{1, 0}, {2, 0}, {3, 0}}, QDate(oggi, 3, 20), QString()},
        {"last year", oggi - 1, QDate(1900, 1, 1), {{1, 0}, {2, 0}}, QDate(oggi - 1, 12, 31), QString()},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTInsiemeDati dati;
        QList<QVariantList> righe;
        for (const QVariantList& r : c.righe)
            righe.append({r.at(0), r.at(1), r.value(2, 100.0)});
        dati.Aggiungi(Dataset(QStringLiteral("CUD_Retribuzione"),
                              {QStringLiteral("Elaborato_Mese"), QStringLiteral("Deposito"), QStringLiteral("Lordo")},
                              righe));
        dati.Aggiungi(Dataset(QStringLiteral("Rapporto"), {QStringLiteral("Contratti_DataAss"), QStringLiteral("Contratti_DataLic")},
                              {{QDate(2020, 1, 1), c.cessazione}}));
        SKVTRichiestaStampa r;
        r.AnnoCud = c.anno;
        KVTPreparaCud(dati, r);
        EXPECT_EQ(Calcolo(dati, "PeriodoDal").toDate(), QDate(c.anno, 1, 1));
        EXPECT_EQ(Calcolo(dati, "PeriodoAl").toDate(), c.al);
        EXPECT_EQ(Calcolo(dati, "MesiAnnoInCorso").toString(), c.mesi);
        // The lines printed: an opening line of no amount is not among them.
        int stampate = 0;
        for (const QVariantList& r : c.righe)
            stampate += r.value(2, 100.0).toDouble() != 0 ? 1 : 0;
        EXPECT_EQ(dati.Trova(QStringLiteral("CUD_Retribuzione"))->NumeroRighe(), stampate);
    }
}

/// The period of the yearly statement is the year cut by hiring and dismissal, and its days
/// count both ends.
TEST(KVTPreparaCud, PeriodOfTheYearAndItsTotals)
{
    struct Caso
    {
        QDate assunzione, cessazione;
        int anno;
        QDate dal, al;
        int giorni;
    };
    const Caso casi[] = {
        {{2025, 9, 1}, {1900, 1, 1}, 2025, {2025, 9, 1}, {2025, 12, 31}, 122},
        {{2023, 5, 2}, {2026, 3, 20}, 2026, {2026, 1, 1}, {2026, 3, 20}, 79},
        {{2026, 2, 10}, {2026, 2, 20}, 2026, {2026, 2, 10}, {2026, 2, 20}, 11},
        {{2020, 1, 1}, {1900, 1, 1}, 2024, {2024, 1, 1}, {2024, 12, 31}, 366},
        {{2020, 1, 1}, {2023, 6, 30}, 2024, {2024, 1, 1}, {2023, 6, 30}, 0}, // dismissed in an earlier year
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.assunzione.toString(Qt::ISODate).toStdString());
        TKVTInsiemeDati dati;
        dati.Aggiungi(Dataset(QStringLiteral("CUD_Retribuzione"),
                              {QStringLiteral("Elaborato_Mese"), QStringLiteral("Lordo"), QStringLiteral("Tredicesima"),
                               QStringLiteral("Straordinari"), QStringLiteral("Premi"), QStringLiteral("ContributiINPS"),
                               QStringLiteral("CassaColf"), QStringLiteral("Netto")},
                              {{1, 1000.005, 0, 50.004, 0, 80.125, 2.005, 917.875},
                               {2, 1000.005, 500.004, 0, 100.005, 80.125, 2.005, 917.875}}));
        dati.Aggiungi(Dataset(QStringLiteral("CUD_TFR"), {QStringLiteral("TFR_Corrisposto"), QStringLiteral("TFR_Rivalutazione")},
                              {{1608.105, 12.175}}));
        dati.Aggiungi(Dataset(QStringLiteral("Rapporto"), {QStringLiteral("Contratti_DataAss"), QStringLiteral("Contratti_DataLic")},
                              {{c.assunzione, c.cessazione}}));
        SKVTRichiestaStampa r;
        r.AnnoCud = c.anno;
        KVTPreparaCud(dati, r);
        EXPECT_EQ(Calcolo(dati, "PeriodoDal").toDate(), c.dal);
        EXPECT_EQ(Calcolo(dati, "PeriodoAl").toDate(), c.al);
        EXPECT_EQ(Numero(dati, "GiorniLavoroAnno"), c.giorni);
        EXPECT_EQ(Numero(dati, "Anno"), c.anno);
        EXPECT_DOUBLE_EQ(Numero(dati, "TotLordo"), 2000.02);
        EXPECT_DOUBLE_EQ(Numero(dati, "TotStraordinariPremi"), 150.01);
        EXPECT_DOUBLE_EQ(Numero(dati, "TotContributiINPS"), 160.26);
        EXPECT_DOUBLE_EQ(Numero(dati, "LordoNettoINPS"), 1839.76);
        EXPECT_DOUBLE_EQ(Numero(dati, "TotTFR"), 1608.11);
        EXPECT_DOUBLE_EQ(Numero(dati, "TotRivalutazione"), 12.18);
    }
}

/// A resignation with the notice withheld: the yearly statement names what is withheld, so that its
/// printed lines add up to the net paid. November's lines: 26 days at 1050,00 / 26 (1050,00), the
/// worker's INPS 58,25 and sickness fund 2,56, and the notice of 7,5 days withheld at a thirtieth of
/// a month's 388,52: 7,5 x 12,950667 = 97,13. Net of contributions 1050,00 - 58,25 = 991,75;
/// 991,75 - 2,56 - 97,13 = 892,06, the net paid. The withheld indemnity is no pay: the gross is
/// 1050,00 whatever is withheld. A year without it prints nothing of it (0).
TEST(KVTPreparaCud, TheNoticeWithheldIsNamedSoThePrintedLinesAddUpToTheNetPaid)
{
    const QStringList colonne = {QStringLiteral("Elaborato_Voce"),        QStringLiteral("Elaborato_UM"),
                                 QStringLiteral("Elaborato_Riferimento"), QStringLiteral("Elaborato_ImportoBase"),
                                 QStringLiteral("Elaborato_Competenze"),  QStringLiteral("Elaborato_Trattenute"),
                                 QStringLiteral("Elaborato_Mese"),        QStringLiteral("Deposito")};
    for (const bool trattenuto : {true, false})
    {
        SCOPED_TRACE(trattenuto ? "notice withheld" : "notice worked");
        QList<QVariantList> righe = {
            {QStringLiteral("ORD"), QStringLiteral("GG"), 26, 1050.0 / 26, 1050.0, QVariant(), 11, 0},
            {QStringLiteral("_CONTRIBUTI"), QStringLiteral("VALUTA"), 175, 0.3328571, QVariant(), 58.25, 11, 0},
            {QStringLiteral("_CASSAMAL"), QStringLiteral("VALUTA"), 128, 0.02, QVariant(), 2.56, 11, 0},
        };
        if (trattenuto)
            righe.append({QStringLiteral("_PREAVVISO"), QStringLiteral("GG"), 7.5, 388.52 / 30, QVariant(),
                          7.5 * 388.52 / 30, 11, 0});
        TKVTInsiemeDati cud;
        cud.Aggiungi(Dataset(QStringLiteral("CUD_Retribuzione"),
                             {QStringLiteral("Elaborato_Mese"), QStringLiteral("Lordo"), QStringLiteral("Netto")},
                             {{11, 0, 0}}));
        cud.Aggiungi(Dataset(QStringLiteral("Righe_Anno"), colonne, righe));
        SKVTRichiestaStampa r;
        r.AnnoCud = 2025;
        KVTPreparaCud(cud, r);
        const double preavviso = trattenuto ? 97.13 : 0;
        EXPECT_DOUBLE_EQ(Numero(cud, "TotLordo"), 1050.00);
        EXPECT_DOUBLE_EQ(Numero(cud, "LordoNettoINPS"), 991.75);
        EXPECT_DOUBLE_EQ(Numero(cud, "TotCassaColf"), 2.56);
        EXPECT_DOUBLE_EQ(Numero(cud, "TotPreavvisoTrattenuto"), preavviso);
        EXPECT_DOUBLE_EQ(Numero(cud, "TotNetto"), trattenuto ? 892.06 : 989.19);
        EXPECT_DOUBLE_EQ(
            cud.Trova(QStringLiteral("CUD_Retribuzione"))->Valore(0, QStringLiteral("PreavvisoTrattenuto")).toDouble(),
            preavviso);
        // The printed lines add up to the net paid.
        EXPECT_DOUBLE_EQ(KVTArrotonda(Numero(cud, "LordoNettoINPS") - Numero(cud, "TotCassaColf") -
                                          Numero(cud, "TotPreavvisoTrattenuto"),
                                      2),
                         Numero(cud, "TotNetto"));
    }
}

/// The line of the notice withheld on the payslip names the worker in her sex ("A CARICO DELLA
/// LAVORATRICE"), as every other word of the paper does; a man's, or a worker whose sex is not
/// recorded, keep the catalogue's words.
TEST(KVTPreparaCedolino, TheNoticeWithheldNamesTheWorkerInHerSex)
{
    struct Caso
    {
        const char* sesso;
        const char* descrizione;
    };
    const Caso casi[] = {
        {"F", "INDENNITÀ DI MANCATO PREAVVISO A CARICO DELLA LAVORATRICE"},
        {"M", "INDENNITÀ DI MANCATO PREAVVISO A CARICO DEL LAVORATORE"},
        {"", "INDENNITÀ DI MANCATO PREAVVISO A CARICO DEL LAVORATORE"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.sesso);
        TKVTInsiemeDati dati;
        dati.Aggiungi(Dataset(
            QStringLiteral("Cedolino"),
            {QStringLiteral("Elaborato_Voce"), QStringLiteral("MovimentiTipi_Descrizione"),
             QStringLiteral("Elaborato_UM"), QStringLiteral("Elaborato_Riferimento"),
             QStringLiteral("Elaborato_Competenze"), QStringLiteral("Elaborato_Trattenute")},
            {{QStringLiteral("ORD"), QStringLiteral("ORDINARIO"), QStringLiteral("GG"), 20, 800, 0},
             {QStringLiteral("_PREAVVISO"), QStringLiteral("INDENNITÀ DI MANCATO PREAVVISO A CARICO DEL LAVORATORE"),
              QStringLiteral("GG"), 7.5, 0, 97.13}}));
        dati.Aggiungi(Dataset(QStringLiteral("Rapporto"), {QStringLiteral("Anagrafiche_Dip_Sesso")},
                              {{QString::fromLatin1(c.sesso)}}));
        KVTPreparaCedolino(dati, SKVTRichiestaStampa());
        const TKVTDataset* righe = dati.Trova(QStringLiteral("Cedolino"));
        ASSERT_EQ(righe->NumeroRighe(), 2);
        EXPECT_EQ(righe->Valore(0, QStringLiteral("MovimentiTipi_Descrizione")).toString(),
                  QStringLiteral("ORDINARIO"));
        EXPECT_EQ(righe->Valore(1, QStringLiteral("Elaborato_Codice")).toString(), QStringLiteral("PREAVVISO"));
        EXPECT_EQ(righe->Valore(1, QStringLiteral("MovimentiTipi_Descrizione")).toString(),
                  QString::fromUtf8(c.descrizione));
    }
}

/// The payslip prints the month's gross the yearly statement gives it: the earnings less an unpaid
/// absence, without the items taxed apart, and says why it is lower than the earnings.
TEST(KVTPreparaCedolino, TheMonthsGrossAfterAnUnpaidAbsence)
{
    struct Caso
    {
        const char* nome;
        QList<QVariantList> righe; // item, earnings, deductions
        double lordo, assenze;
        const char* spiegazione;
    };
    const QVariantList ordinario = {QStringLiteral("ORD"), 1003.99, 0};
    const QVariantList inps = {QStringLiteral("_CONTRIBUTI"), 0, 36.27};
    const Caso casi[] = {
        {"a whole month", {ordinario, inps}, 1003.99, 0, ""},
        // 1003.99 - 12.875 printed 12.88 = 991.11
        {"three hours of unpaid absence", {ordinario, {QStringLiteral("ASS"), 0, 12.875}, inps}, 991.11, 12.88,
         "totale competenze € 1.003,99 meno assenze non retribuite € 12,88"},
        // 1003.99 + 260.42 + 10 of the revaluation: 1274.41 earnings, 1003.99 gross
        {"the TFR paid at the dismissal",
         {ordinario, {QStringLiteral("TFR"), 260.42, 0}, {QStringLiteral("RIVTFR"), 10, 0}, inps}, 1003.99, 0,
         "totale competenze € 1.274,41 meno TFR, a tassazione separata, € 270,42"},
        {"both",
         {ordinario, {QStringLiteral("ASS"), 0, 12.875}, {QStringLiteral("INDPRE"), 500, 0}, inps}, 991.11, 12.88,
         "totale competenze € 1.503,99 meno assenze non retribuite € 12,88 e indennità sostitutiva del preavviso, a "
         "tassazione separata, € 500,00"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        QList<QVariantList> righe;
        for (const QVariantList& r : c.righe)
            righe.append({r[0], QStringLiteral("VALUTA"), 1, r[1], r[2]});
        TKVTInsiemeDati dati;
        dati.Aggiungi(Dataset(QStringLiteral("Cedolino"),
                              {QStringLiteral("Elaborato_Voce"), QStringLiteral("Elaborato_UM"), QStringLiteral("Elaborato_Riferimento"),
                               QStringLiteral("Elaborato_Competenze"), QStringLiteral("Elaborato_Trattenute")},
                              righe));
        KVTPreparaCedolino(dati, SKVTRichiestaStampa());
        EXPECT_DOUBLE_EQ(Numero(dati, "RetribuzioneLorda"), c.lordo);
        EXPECT_DOUBLE_EQ(Numero(dati, "AssenzeNonRetribuite"), c.assenze);
        EXPECT_EQ(Calcolo(dati, "SpiegazioneLordo").toString(), QString::fromUtf8(c.spiegazione));
    }
}

/// The thirteenth month paid by its own statement is income of the year: a row after the month it
/// falls due in (December, or the dismissal's month), in gross, thirteenth month and net, of what
/// the statement leaves to pay; nothing when December's payslip pays it or the month is not there.
TEST(KVTPreparaCud, TheThirteenthMonthPaidByItsStatement)
{
    struct Caso
    {
        const char* nome;
        QList<int> mesi;   // months of payslips
        int automatica;    // Contratti_TredDicAuto of the months
        QDate cessazione;
        double pagata;     // paid by payslip lines
        int riga;          // the row of the statement, -1 none
        int meseRiga;
    };
    const Caso casi[] = {
        // 3 x 102.0825 = 306.2475, due as 306.25 (the statement's running total to the cent).
        {"paid by its statement in December", {11, 12}, 0, QDate(1900, 1, 1), 0, 2, 12},
        {"part paid by a payslip", {11, 12}, 0, QDate(1900, 1, 1), 100, 2, 12},
        {"paid with December's payslip", {11, 12}, 1, QDate(1900, 1, 1), 0, -1, 0},
        {"December not issued yet", {10, 11}, 0, QDate(1900, 1, 1), 0, -1, 0},
        {"dismissed in October", {9, 10}, 0, QDate(2025, 10, 15), 0, 2, 10},
        {"the dismissal's payslip paid it", {9, 10}, 0, QDate(2025, 10, 15), 306.25, -1, 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTInsiemeDati dati;
        QList<QVariantList> righe;
        for (int m : c.mesi)
            righe.append({m, 0, 1000.004, 0, 80.125, 919.875, c.automatica});
        dati.Aggiungi(Dataset(QStringLiteral("CUD_Retribuzione"),
                              {QStringLiteral("Elaborato_Mese"), QStringLiteral("Deposito"), QStringLiteral("Lordo"),
                               QStringLiteral("Tredicesima"), QStringLiteral("ContributiINPS"), QStringLiteral("Netto"),
                               QStringLiteral("Contratti_TredDicAuto")},
                              righe));
        dati.Aggiungi(Dataset(QStringLiteral("Tredicesima_Ratei"), {QStringLiteral("Elaborato_Mese"), QStringLiteral("Rateo")},
                              {{1, 102.0825}, {2, 102.0825}, {3, 102.0825}}));
        dati.Aggiungi(Dataset(QStringLiteral("Tredicesima_Liquidata"), {QStringLiteral("Importo")},
                              c.pagata > 0 ? QList<QVariantList>{{c.pagata}} : QList<QVariantList>{}));
        dati.Aggiungi(Dataset(QStringLiteral("Rapporto"), {QStringLiteral("Contratti_DataAss"), QStringLiteral("Contratti_DataLic")},
                              {{QDate(2025, 1, 1), c.cessazione}}));
        SKVTRichiestaStampa r;
        r.AnnoCud = 2025;
        KVTPreparaCud(dati, r);
        const TKVTDataset* mesi = dati.Trova(QStringLiteral("CUD_Retribuzione"));
        const double prospetto = c.riga < 0 ? 0 : KVTArrotonda(306.25 - c.pagata, 2);
        ASSERT_EQ(mesi->NumeroRighe(), c.mesi.size() + (c.riga < 0 ? 0 : 1));
        for (int i = 0; i < mesi->NumeroRighe(); ++i)
            EXPECT_EQ(KVTValoreVero(mesi->Valore(i, QStringLiteral("ProspettoTredicesima"))), i == c.riga) << i;
        if (c.riga >= 0)
        {
            EXPECT_EQ(mesi->Valore(c.riga, QStringLiteral("Elaborato_Mese")).toInt(), c.meseRiga);
            for (const char* colonna : {"Lordo", "Tredicesima", "Netto"})
                EXPECT_DOUBLE_EQ(mesi->Valore(c.riga, QString::fromLatin1(colonna)).toDouble(), prospetto) << colonna;
            EXPECT_DOUBLE_EQ(mesi->Valore(c.riga, QStringLiteral("ContributiINPS")).toDouble(), 0);
        }
        EXPECT_DOUBLE_EQ(Numero(dati, "TotLordo"), KVTArrotonda(2000.0 + prospetto, 2));
        EXPECT_DOUBLE_EQ(Numero(dati, "TotTredicesima"), prospetto);
        EXPECT_DOUBLE_EQ(Numero(dati, "TotNetto"), KVTArrotonda(2 * 919.88 + prospetto, 2));
        EXPECT_DOUBLE_EQ(Numero(dati, "TotContributiINPS"), 160.26);
    }
}

/// A quarter counts in the year its payment falls due: the fourth, due in January, in the next
/// year, unless the relationship ended in it and its contributions fell due ten days later.
TEST(KVTPreparaAgevolazioni, AQuarterCountsInTheYearItsPaymentFallsDue)
{
    struct Caso
    {
        const char* nome;
        QDate cessazione;
        int anno;
        QStringList trimestri; // "quarter/year deadline"
    };
    const Caso casi[] = {
        {"no dismissal", QDate(1900, 1, 1), 2025,
         {QStringLiteral("4/2024 10/01/2025"), QStringLiteral("1/2025 10/04/2025"), QStringLiteral("2/2025 10/07/2025"),
          QStringLiteral("3/2025 10/10/2025")}},
        {"no dismissal, the next year", QDate(1900, 1, 1), 2026, {QStringLiteral("4/2025 10/01/2026")}},
        {"dismissed in October", QDate(2025, 10, 15), 2025,
         {QStringLiteral("4/2024 10/01/2025"), QStringLiteral("1/2025 10/04/2025"), QStringLiteral("2/2025 10/07/2025"),
          QStringLiteral("3/2025 10/10/2025"), QStringLiteral("4/2025 25/10/2025")}},
        {"dismissed in October, the next year", QDate(2025, 10, 15), 2026, {}},
        {"dismissed at the end of December", QDate(2025, 12, 29), 2026, {QStringLiteral("4/2025 08/01/2026")}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTInsiemeDati dati;
        // The employer's share is the total less the worker's: 10 - 3 = 7 a quarter.
        const QStringList colonne = {QStringLiteral("Contributi_Anno"), QStringLiteral("Contributi_Trimestre"),
                                     QStringLiteral("TotContr"), QStringLiteral("TotContrDip")};
        dati.Aggiungi(Dataset(QStringLiteral("Cassa_Malattia"), colonne.mid(0, 3),
                              {{2024, 4, 1}, {2025, 1, 1}, {2025, 2, 1}, {2025, 3, 1}, {2025, 4, 1}}));
        dati.Aggiungi(Dataset(QStringLiteral("Contributi_Datore"), colonne,
                              {{2024, 4, 10, 3}, {2025, 1, 10, 3}, {2025, 2, 10, 3}, {2025, 3, 10, 3}, {2025, 4, 10, 3}}));
        dati.Aggiungi(Dataset(QStringLiteral("Rapporto"), {QStringLiteral("Contratti_DataLic")}, {{c.cessazione}}));
        // Printed once every quarter of the year has fallen due.
        dati.Aggiungi(Dataset(QStringLiteral("Dati_Stampa"), {QStringLiteral("Data")}, {{QDate(c.anno + 1, 2, 1)}}));
        EXPECT_EQ(KVTTrimestriVersatiNellAnno(dati, c.anno).size(), c.trimestri.size());
        SKVTRichiestaStampa r;
        r.AnnoCud = c.anno;
        KVTPreparaAgevolazioni(dati, r);
        ASSERT_NE(dati.Trova(QStringLiteral("Trimestri")), nullptr);
        EXPECT_EQ(Trimestri(dati), c.trimestri);
        EXPECT_DOUBLE_EQ(Numero(dati, "TotaleDatore"), 7.0 * c.trimestri.size());
        EXPECT_DOUBLE_EQ(Numero(dati, "TotCassaColf"), 1.0 * c.trimestri.size());
    }
}

/// The contributions paid in a year come from two years: the quarters in payment order, each
/// with its deadline, and the deduction up to the yearly cap.
TEST(KVTPreparaAgevolazioni, QuartersAcrossTheYearEndAndTheCap)
{
    struct Caso
    {
        const char* nome;
        double datore; // employer's share of each INPS row
        QVariant limite; // the cap's parameter; NULL: none
        QVariant deducibile;
        int mancante;
    };
    const Caso casi[] = {
        {"below the cap", 100.004, 1549.37, 600.0, 0},
        {"above the cap", 400.004, 1549.37, 1549.37, 0},
        {"no cap stored", 100.004, QVariant(), QVariant(), 1},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTInsiemeDati dati;
        const QStringList inps = {QStringLiteral("Contributi_Anno"), QStringLiteral("Contributi_Trimestre"),
                                  QStringLiteral("Quantita"),        QStringLiteral("TotContr"),
                                  QStringLiteral("TotContrDip"),     QStringLiteral("TotContrDat"),
                                  QStringLiteral("ContrSoloDatore")};
        // Rows as the view gives them: by year and month, fourth quarter of the year before first;
        // each total the worker's 30 and the employer's share. Printed once the year's quarters
        // have all fallen due.
        dati.Aggiungi(Dataset(QStringLiteral("Dati_Stampa"), {QStringLiteral("Data")}, {{QDate(2027, 2, 1)}}));
        dati.Aggiungi(Dataset(QStringLiteral("Cassa_Malattia"),
                              {QStringLiteral("Contributi_Anno"), QStringLiteral("Contributi_Trimestre"), QStringLiteral("TotContr")},
                              {{2025, 4, 4.005}, {2025, 4, 4.005}, {2026, 1, 3.2}}));
        dati.Aggiungi(Dataset(QStringLiteral("Contributi_Datore"), inps,
                              {{2026, 2, 10, 30 + c.datore, 30, c.datore, 0},
                               {2025, 4, 100.25, 30 + c.datore, 30, c.datore, 0},
                               {2026, 1, 50, 30 + c.datore, 30, c.datore, 1},
                               {2025, 4, 100, 30 + c.datore, 30, c.datore, 0},
                               {2026, 1, 50, 30 + c.datore, 30, c.datore, 0},
                               {2026, 3, 10, 30 + c.datore, 30, c.datore, 0}}));
        dati.Aggiungi(Dataset(QStringLiteral("Deduzione"), {QStringLiteral("ValoreNum")},
                              c.limite.isNull() ? QList<QVariantList>{} : QList<QVariantList>{{c.limite}}));
        SKVTRichiestaStampa r;
        r.AnnoCud = 2026;
        KVTPreparaAgevolazioni(dati, r);

        ASSERT_NE(dati.Trova(QStringLiteral("Trimestri")), nullptr);
        const QStringList ordine = Trimestri(dati,
                                             [](const TKVTDataset& t, int i)
                                             {
                                                 return QStringLiteral(" ore %1 cassa %2")
                                                     .arg(KVTNumeroItaliano(t.Valore(i, QStringLiteral("Ore")).toDouble(), 2, false, true))
                                                     .arg(KVTNumeroItaliano(t.Valore(i, QStringLiteral("CassaColf")).toDouble(), 2, false));
                                             });
        EXPECT_EQ(ordine, (QStringList{QStringLiteral("4/2025 10/01/2026 ore 200,25 cassa 8,02"),
                                       QStringLiteral("1/2026 10/04/2026 ore 100 cassa 3,20"),
                                       QStringLiteral("2/2026 10/07/2026 ore 10 cassa 0,00"),
                                       QStringLiteral("3/2026 10/10/2026 ore 10 cassa 0,00")}));
        const double datore = 6 * KVTArrotonda(c.datore, 2);
        EXPECT_DOUBLE_EQ(Numero(dati, "TotaleDatore"), datore);
        EXPECT_DOUBLE_EQ(Numero(dati, "TotContr"), 6 * KVTArrotonda(30 + c.datore, 2)); // 780 or 2.580
        EXPECT_DOUBLE_EQ(Numero(dati, "TotCassaColf"), 11.22);
        EXPECT_EQ(Calcolo(dati, "ImportoDeducibile").isNull(), c.deducibile.isNull());
        if (!c.deducibile.isNull())
        {
            EXPECT_DOUBLE_EQ(Numero(dati, "ImportoDeducibile"), c.deducibile.toDouble());
        }
        EXPECT_EQ(Numero(dati, "LimiteMancante"), c.mancante);
        EXPECT_EQ(Numero(dati, "QuotaLavoratoreDalDatore"), 1);
    }
}

/// The employer's tax statement printed while the year runs: a quarter whose payment falls due
/// after the day of the print is listed apart and counts neither among the contributions paid nor
/// in the deductible amount. Each quarter: 100 in all, 25 the worker's, 75 the employer's.
TEST(KVTPreparaAgevolazioni, AQuarterNotYetDueOnThePrintDayIsListedApart)
{
    struct Caso
    {
        QDate stampa;
        QStringList dovuti, nonScaduti;
        double datore;
    };
    const Caso casi[] = {
        // In January, before the fourth quarter of the year before falls due on the 10th.
        {QDate(2026, 1, 5),
         {},
         {QStringLiteral("4/2025 10/01/2026"), QStringLiteral("1/2026 10/04/2026"), QStringLiteral("2/2026 10/07/2026"),
          QStringLiteral("3/2026 10/10/2026")},
         0},
        // On the deadline of the second quarter: it is due.
        {QDate(2026, 7, 10),
         {QStringLiteral("4/2025 10/01/2026"), QStringLiteral("1/2026 10/04/2026"), QStringLiteral("2/2026 10/07/2026")},
         {QStringLiteral("3/2026 10/10/2026")},
         225},
        {QDate(2026, 12, 31),
         {QStringLiteral("4/2025 10/01/2026"), QStringLiteral("1/2026 10/04/2026"), QStringLiteral("2/2026 10/07/2026"),
          QStringLiteral("3/2026 10/10/2026")},
         {},
         300},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.stampa.toString(Qt::ISODate).toStdString());
        TKVTInsiemeDati dati;
        dati.Aggiungi(Dataset(QStringLiteral("Dati_Stampa"), {QStringLiteral("Data")}, {{QDateTime(c.stampa, QTime(9, 0))}}));
        dati.Aggiungi(Dataset(QStringLiteral("Contributi_Datore"),
                              {QStringLiteral("Contributi_Anno"), QStringLiteral("Contributi_Trimestre"),
                               QStringLiteral("Quantita"), QStringLiteral("TotContr"), QStringLiteral("TotContrDip")},
                              {{2025, 4, 80, 100, 25}, {2026, 1, 80, 100, 25}, {2026, 2, 80, 100, 25}, {2026, 3, 80, 100, 25}}));
        dati.Aggiungi(Dataset(QStringLiteral("Deduzione"), {QStringLiteral("ValoreNum")}, {{1549.37}}));
        SKVTRichiestaStampa r;
        r.AnnoCud = 2026;
        KVTPreparaAgevolazioni(dati, r);
        EXPECT_EQ(Trimestri(dati), c.dovuti);
        EXPECT_EQ(Trimestri(dati, {}, QStringLiteral("Trimestri_Non_Scaduti")), c.nonScaduti);
        EXPECT_EQ(Numero(dati, "NonScaduti"), c.nonScaduti.isEmpty() ? 0 : 1);
        EXPECT_DOUBLE_EQ(Numero(dati, "TotContr"), 100.0 * c.dovuti.size());
        EXPECT_DOUBLE_EQ(Numero(dati, "TotOre"), 80.0 * c.dovuti.size());
        EXPECT_DOUBLE_EQ(Numero(dati, "TotaleDatore"), c.datore);
        EXPECT_DOUBLE_EQ(Numero(dati, "ImportoDeducibile"), c.datore);
    }
}

/// Every row of the quarter's statement and of the tax statement: the total and the worker's
/// share each rounded once, the employer's the difference, so the columns add up to the cent.
/// January of a half-hour week, 93,5 hours at 0,31 + 0,91: 114,07 in all, 28,985 -> 28,99 the
/// worker's, 85,08 the employer's (85,085 rounded on its own would be 85,09: 114,08).
TEST(KVTPreparaContributi, TheEmployersShareIsTheTotalLessTheWorkersInEveryRowAndTotal)
{
    const QStringList colonne = {QStringLiteral("Contributi_Anno"), QStringLiteral("Contributi_Trimestre"),
                                 QStringLiteral("Quantita"), QStringLiteral("ContrDip"), QStringLiteral("ContrDat"),
                                 QStringLiteral("TotContr"), QStringLiteral("TotContrDip"), QStringLiteral("TotContrDat")};
    // Hours of January, February and March, as the views multiply them.
    const double ore[] = {93.5, 85, 93.5};
    QList<QVariantList> righe;
    for (const double h : ore)
        righe.append({2026, 1, h, 0.31, 0.91, h * (0.31 + 0.91), h * 0.31, h * 0.91});
    struct Caso
    {
        const char* preparatore;
        const char* dataset;
    };
    for (const Caso& c : {Caso{"contributi", "Contributi"}, Caso{"agevolazioni", "Contributi_Datore"}})
    {
        SCOPED_TRACE(c.preparatore);
        TKVTInsiemeDati dati;
        dati.Aggiungi(Dataset(QString::fromLatin1(c.dataset), colonne, righe));
        dati.Aggiungi(Dataset(QStringLiteral("Dati_Stampa"), {QStringLiteral("Data")}, {{QDate(2026, 5, 1)}}));
        dati.Aggiungi(Dataset(QStringLiteral("Deduzione"), {QStringLiteral("ValoreNum")}, {{1549.37}}));
        SKVTRichiestaStampa r;
        r.Trimestre = 1;
        r.Anno = 2026;
        r.AnnoCud = 2026;
        if (QLatin1String(c.preparatore) == QLatin1String("contributi"))
            KVTPreparaContributi(dati, r);
        else
            KVTPreparaAgevolazioni(dati, r);
        const TKVTDataset* ds = dati.Trova(QString::fromLatin1(c.dataset));
        const auto riga = [ds](int i, const char* colonna)
        { return ds->Valore(i, QString::fromLatin1(colonna)).toDouble(); };
        EXPECT_DOUBLE_EQ(riga(0, "TotContr"), 114.07);
        EXPECT_DOUBLE_EQ(riga(0, "TotContrDip"), 28.99);
        EXPECT_DOUBLE_EQ(riga(0, "TotContrDat"), 85.08);
        EXPECT_DOUBLE_EQ(riga(1, "TotContrDat"), 77.35); // 103,70 - 26,35
        // The quarter: 114,07 + 103,70 + 114,07 = 331,84 in all, 28,99 + 26,35 + 28,99 = 84,33 the
        // worker's, 85,08 + 77,35 + 85,08 = 247,51 the employer's (the three rounded alone: 247,53).
        if (QLatin1String(c.preparatore) == QLatin1String("contributi"))
        {
            EXPECT_DOUBLE_EQ(Numero(dati, "TotINPS"), 331.84);
            EXPECT_DOUBLE_EQ(Numero(dati, "TotINPSDip"), 84.33);
            EXPECT_DOUBLE_EQ(Numero(dati, "TotINPSDat"), 247.51);
            EXPECT_DOUBLE_EQ(Numero(dati, "TotQuotaDatore"), 247.51);
        }
        else
        {
            EXPECT_DOUBLE_EQ(dati.Trova(QStringLiteral("Trimestri"))->Valore(0, QStringLiteral("TotContrDat")).toDouble(),
                             247.51);
            EXPECT_DOUBLE_EQ(Numero(dati, "TotaleDatore"), 247.51);
            EXPECT_DOUBLE_EQ(Numero(dati, "ImportoDeducibile"), 247.51);
        }
    }
}

// Taken over on Wednesday 1 January 2025: the week from Sunday 29 December to Saturday 4 January
// is January's, and the papers that list January's hours say which of its days were counted: the
// payslip of January, the quarter statement of the first quarter of 2025 and the tax statement of
// 2025, which lists that quarter. The opening-balance rows are those of the quarter's hours (15
// December) and of the days before the take-over (31 December: 8,5 hours from the timetable).
TEST(KVTPreparaContributi, ThePapersOfTheWeekAcrossTheTakeOverSayWhichDaysWereCounted)
{
    const QString intero = QStringLiteral(
        "Settimana dal 29/12/2024 al 04/01/2025 contata per intero (giorni dal 29/12/2024 al 31/12/2024 prima della "
        "presa in carico: 8,5 ore dall'orario di lavoro)");
    const QString denunciati = QStringLiteral(
        "Settimana dal 29/12/2024 al 04/01/2025 contata dal 01/01/2025, giorno della presa in carico (giorni dal "
        "29/12/2024 al 31/12/2024 già denunciati all'INPS)");
    struct Caso
    {
        const char* nome;
        int anno, trimestre, mese; // of the paper
        bool giaDenunciati;
        QString atteso;
    };
    const Caso casi[] = {
        {"January's payslip", 2025, 1, 1, false, intero},
        {"February's payslip", 2025, 1, 2, false, QString()},
        {"the first quarter", 2025, 1, 0, false, intero},
        {"the second quarter", 2025, 2, 0, false, QString()},
        {"the tax statement of 2025", 2025, 0, 0, false, intero},
        {"the tax statement of 2026", 2026, 0, 0, false, QString()},
        {"declared elsewhere, the first quarter", 2025, 1, 0, true, denunciati},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTInsiemeDati dati;
        dati.Aggiungi(
            Dataset(QStringLiteral("Presa_In_Carico"),
                    {QStringLiteral("DataIni"), QStringLiteral("DataAss"), QStringLiteral("GiorniPresaDenunciati")},
                    {{QDate(2025, 1, 1), QDate(2018, 6, 1), c.giaDenunciati ? 1 : 0}}));
        QList<QVariantList> ore = {{QDate(2024, 12, 15), 6000, 0}};
        if (!c.giaDenunciati)
            ore.append({QDate(2024, 12, 31), 510, 1});
        dati.Aggiungi(Dataset(QStringLiteral("Presa_Ore"),
                              {QStringLiteral("Data"), QStringLiteral("Quantita"), QStringLiteral("Automatico")}, ore));
        const QStringList colonne = {QStringLiteral("Contributi_Anno"), QStringLiteral("Contributi_Trimestre"),
                                     QStringLiteral("Quantita"), QStringLiteral("TotContr"),
                                     QStringLiteral("TotContrDip")};
        dati.Aggiungi(Dataset(QStringLiteral("Contributi_Datore"), colonne,
                              {{2024, 4, 300, 366, 93}, {2025, 1, 102, 124.44, 31.62}, {2025, 4, 300, 366, 93}}));
        dati.Aggiungi(Dataset(QStringLiteral("Dati_Stampa"), {QStringLiteral("Data")}, {{QDate(2027, 2, 1)}}));
        SKVTRichiestaStampa r;
        r.Anno = c.anno;
        r.AnnoCud = c.anno;
        r.Trimestre = c.trimestre;
        r.Mese = c.mese;
        if (c.mese > 0)
            KVTPreparaCedolino(dati, r);
        else if (c.trimestre > 0)
            KVTPreparaContributi(dati, r);
        else
            KVTPreparaAgevolazioni(dati, r);
        EXPECT_EQ(Calcolo(dati, "SettimanaPresaInCarico").toString(), c.atteso);
    }
}

TEST(KVTPreparaAnticipoTfr, SeventyPercentLimitAndFinalPayout)
{
    struct Caso
    {
        const char* nome;
        QList<QVariantList> ultimo; // Mese, QuantitaForzata, QuantitaForzataPercentuale
        int oltre, finale;
    };
    const Caso casi[] = {
        {"seventy per cent", {{2, 500, 70}}, 0, 0},
        {"above seventy", {{2, 520, 70.5}}, 1, 0},
        {"paid in the dismissal month", {{3, 1608.11, 100}}, 1, 1},
        {"no payout forced", {}, 0, 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTInsiemeDati dati;
        dati.Aggiungi(Dataset(QStringLiteral("Ultimo_TFR"),
                              {QStringLiteral("Mese"), QStringLiteral("QuantitaForzata"),
                               QStringLiteral("QuantitaForzataPercentuale")},
                              c.ultimo));
        dati.Aggiungi(Dataset(QStringLiteral("Dati_Stampa"),
                              {QStringLiteral("TFR_AnnoPrecedente"), QStringLiteral("TFR_AnnoCorrente"),
                               QStringLiteral("TFR_MeseCorrente"), QStringLiteral("TFR_AnticipiAnnoCorrente")},
                              {{1000, 150.004, 50.004, 100}}));
        dati.Aggiungi(Dataset(QStringLiteral("Rapporto"), {QStringLiteral("Contratti_DataLic")}, {{QDate(2026, 3, 20)}}));
        SKVTRichiestaStampa r;
        r.AnnoCud = 2026;
        KVTPreparaAnticipoTfr(dati, r);
        EXPECT_DOUBLE_EQ(Numero(dati, "TFRMaturatoAnno"), 200);
        EXPECT_DOUBLE_EQ(Numero(dati, "TFRDisponibile"), 1100);
        EXPECT_DOUBLE_EQ(Numero(dati, "LimiteAnticipo"), 770);
        EXPECT_EQ(Numero(dati, "OltreLimite"), c.oltre);
        EXPECT_EQ(Numero(dati, "LiquidazioneFinale"), c.finale);
    }
}

/// The request shows the fund as it stood before the advance it asks for: the accruals up to the
/// advance's month, the payouts of the year before it; the advance itself and what came later are
/// left out, so the advance is its percentage of the fund printed.
TEST(KVTPreparaAnticipoTfr, FiguresBeforeTheAdvanceAskedFor)
{
    TKVTInsiemeDati dati;
    dati.Aggiungi(Dataset(QStringLiteral("Ultimo_TFR"),
                          {QStringLiteral("Mese"), QStringLiteral("QuantitaForzata"),
                           QStringLiteral("QuantitaForzataPercentuale")},
                          {{4, 700.01, 50}}));
    dati.Aggiungi(Dataset(QStringLiteral("Movimenti_TFR"),
                          {QStringLiteral("MovimentiTipi_Codice"), QStringLiteral("Mese"), QStringLiteral("Anno"),
                           QStringLiteral("Quantita"), QStringLiteral("QuantitaForzata")},
                          {{QStringLiteral("_TFR"), 12, 2025, 1200.004, QVariant()},   // earlier years
                           {QStringLiteral("TFR"), 6, 2025, 0, 100.0},                 // an advance of 2025
                           {QStringLiteral("_TFR"), 1, 2026, 100.003, QVariant()},
                           {QStringLiteral("TFR"), 2, 2026, 0, 50.0},                  // an advance before
                           {QStringLiteral("_TFR"), 3, 2026, 100.003, QVariant()},
                           {QStringLiteral("_TFR"), 4, 2026, 100.003, QVariant()},     // the month asked
                           {QStringLiteral("TFR"), 4, 2026, 0, 700.01},                // the advance asked
                           {QStringLiteral("_TFR"), 5, 2026, 100.003, QVariant()}}));  // after it
    dati.Aggiungi(Dataset(QStringLiteral("Dati_Stampa"),
                          {QStringLiteral("TFR_AnnoPrecedente"), QStringLiteral("TFR_AnnoCorrente"),
                           QStringLiteral("TFR_MeseCorrente"), QStringLiteral("TFR_AnticipiAnnoCorrente")},
                          {{1100, 300.009, 100.003, 750.01}}));
    SKVTRichiestaStampa r;
    r.AnnoCud = 2026;
    KVTPreparaAnticipoTfr(dati, r);
    EXPECT_DOUBLE_EQ(Numero(dati, "TFRAnnoPrecedente"), 1100);
    EXPECT_DOUBLE_EQ(Numero(dati, "TFRMaturatoAnno"), 300.01); // January, March, April
    EXPECT_DOUBLE_EQ(Numero(dati, "AnticipiAnno"), 50);        // February only
    EXPECT_DOUBLE_EQ(Numero(dati, "TFRDisponibile"), 1350.01);
    EXPECT_DOUBLE_EQ(Numero(dati, "LimiteAnticipo"), 945.01);
    EXPECT_EQ(Numero(dati, "OltreLimite"), 0);
}

TEST(KVTPreparaContributi, TotalsRatesAndTheDeadlineOfADismissal)
{
    TKVTInsiemeDati dati;
    const QStringList colonne = {QStringLiteral("Contributi_Anno"), QStringLiteral("Contributi_Trimestre"),
                                 QStringLiteral("Quantita"),        QStringLiteral("NumeroSettimane"),
                                 QStringLiteral("ContrDip"),        QStringLiteral("ContrDat"),
                                 QStringLiteral("TotContr"),        QStringLiteral("TotContrDip"),
                                 QStringLiteral("TotContrDat"),     QStringLiteral("Contratti_DataLic")};
    dati.Aggiungi(Dataset(QStringLiteral("Contributi"), colonne,
                          {{2026, 1, 52.004, 4, 0.31, 0.93, 64.485, 16.121, 48.364, QDate(2026, 2, 20)},
                           {2026, 1, 10.5, 1, 0.31, 0.93, 13.02, 3.255, 9.765, QDate(2026, 2, 20)}}));
    dati.Aggiungi(Dataset(QStringLiteral("Cassa_Malattia"),
                          {QStringLiteral("CassaMalattia"), QStringLiteral("ContrDip"), QStringLiteral("ContrDat"),
                           QStringLiteral("TotContr"), QStringLiteral("TotContrDip"), QStringLiteral("TotContrDat")},
                          {{1, 0.02, 0.04, 3.755, 1.245, 2.51}, {1, 0.02, 0.04, 0.63, 0.21, 0.42}}));
    SKVTRichiestaStampa r;
    r.Trimestre = 1;
    r.Anno = 2026;
    r.ModContr = 1;
    KVTPreparaContributi(dati, r);
    EXPECT_DOUBLE_EQ(dati.Trova(QStringLiteral("Contributi"))->Valore(0, QStringLiteral("ContrOrario")).toDouble(), 1.24);
    EXPECT_DOUBLE_EQ(dati.Trova(QStringLiteral("Cassa_Malattia"))->Valore(1, QStringLiteral("ContrOrario")).toDouble(), 0.06);
    EXPECT_DOUBLE_EQ(Numero(dati, "TotOre"), 62.5);
    EXPECT_DOUBLE_EQ(Numero(dati, "TotSettimane"), 5);
    EXPECT_DOUBLE_EQ(Numero(dati, "TotINPS"), 77.51); // 64.49 + 13.02
    EXPECT_DOUBLE_EQ(Numero(dati, "TotCassa"), 4.39);  // 3.76 + 0.63
    EXPECT_DOUBLE_EQ(Numero(dati, "TotaleDaVersare"), 81.9);
    EXPECT_DOUBLE_EQ(Numero(dati, "TotQuotaLavoratore"), 20.84); // 16.12 + 3.26 + 1.25 + 0.21
    EXPECT_DOUBLE_EQ(Numero(dati, "TotQuotaDatore"), 61.06);     // the rest of the total
    EXPECT_EQ(Numero(dati, "CalcoloFisso"), 0);
    EXPECT_EQ(Numero(dati, "CassaGestita"), 1);
    EXPECT_EQ(Calcolo(dati, "Scadenza").toDate(), QDate(2026, 3, 2)); // dismissed on 20 February
}

/// What is due is the year's running total to the cent, the amount before the take-over and the
/// rates shown by cumulative rounding so the column adds up to it; what was paid, the printed
/// payments.
TEST(KVTPreparaTredicesima, WhatIsLeftToPay)
{
    struct Caso
    {
        const char* nome;
        double deposito, rateo;
        int mesi;
        QList<double> ratei; // as printed
        double spettante, totRatei;
    };
    const Caso casi[] = {
        // 55.5 + 97.965 x 3 = 349.395: running totals 153.465, 251.43, 349.395 to the cent
        // 153,47 251,43 349,40, so the rates 97,97 97,96 97,97 (each rounded alone, 97,97 x 3 would
        // make 349,41, a cent above what the year accrued).
        {"taken over", 55.5, 97.965, 3, {97.97, 97.96, 97.97}, 349.40, 293.90},
        // The hourly worker's statement: twelve rates of 347.09 / 12 = 28.924166. The rates step
        // 28,92 28,93 28,92 28,93 … and add up to the December payslip's 347,09 (twelve of 28,92
        // would make "Tredicesima spettante € 347,04").
        {"twelve months", 0, 347.09 / 12, 12, {28.92, 28.93, 28.92, 28.93, 28.92, 28.93, 28.92, 28.92, 28.93, 28.92, 28.93, 28.92}, 347.09, 347.09},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTInsiemeDati dati;
        QList<QVariantList> righe;
        for (int m = 0; m < c.mesi; ++m)
            righe.append({c.rateo, c.deposito + c.rateo * c.mesi, c.deposito});
        dati.Aggiungi(Dataset(QStringLiteral("Tredicesima"),
                              {QStringLiteral("Rateo"), QStringLiteral("Totale_Tredicesima_Forzata"),
                               QStringLiteral("Tredicesima_Deposito")},
                              righe));
        dati.Aggiungi(Dataset(QStringLiteral("Tredicesima_Liquidata"),
                              {QStringLiteral("Importo"), QStringLiteral("Totale_Tredicesima_Forzata")},
                              {{50.004, 100.008}, {50.004, 100.008}}));
        SKVTRichiestaStampa r;
        r.Anno = 2026;
        KVTPreparaTredicesima(dati, r);
        const TKVTDataset* ratei = dati.Trova(QStringLiteral("Tredicesima"));
        TKVTTotaleMostrato colonna;
        colonna.Aggiungi(Numero(dati, "Deposito"));
        for (int m = 0; m < c.mesi; ++m)
        {
            SCOPED_TRACE(m + 1);
            EXPECT_DOUBLE_EQ(ratei->Valore(m, QStringLiteral("Rateo")).toDouble(), c.ratei[m]);
            colonna.Aggiungi(ratei->Valore(m, QStringLiteral("Rateo")).toDouble());
        }
        EXPECT_DOUBLE_EQ(Numero(dati, "Spettante"), c.spettante);
        EXPECT_DOUBLE_EQ(colonna.Totale(), c.spettante);
        EXPECT_DOUBLE_EQ(Numero(dati, "GiaCorrisposta"), 100);
        EXPECT_DOUBLE_EQ(Numero(dati, "DaCorrispondere"), KVTImportoMostrato(c.spettante - 100));
        EXPECT_DOUBLE_EQ(Numero(dati, "TotRatei"), c.totRatei);
        EXPECT_DOUBLE_EQ(Numero(dati, "Deposito"), c.deposito);
    }
}

/// The June payslip of a monthly pay of 1.003,99 (38.615 a day): 25 ordinary days and a holiday.
/// Every line is its quantity x its price rounded once (965,38 and 38,62: never a holiday line
/// that takes the rounding, "1 gg 38,615 38,61" against its own price) and the cent of difference
/// stands in a line of its own after the day lines, "ARR ARROTONDAMENTO PAGA MENSILE -0,01":
/// totals 1.003,99 and 932,71 (not "Totale competenze € 1.004,00 … NETTO € 932,72" beside a
/// yearly statement's "1.003,99 … 932,71"), the statement's month the payslip's own figures.
TEST(KVTPreparaCedolino, TheDayLinesOfAMonthlyPayAddUpToTheMonthOnThePayslipAndTheYearlyStatement)
{
    const double giorno = 1003.99 / 26;
    const QStringList colonne = {QStringLiteral("Elaborato_Voce"),        QStringLiteral("Elaborato_UM"),
                                 QStringLiteral("Elaborato_Riferimento"), QStringLiteral("Elaborato_ImportoBase"),
                                 QStringLiteral("Elaborato_Competenze"),  QStringLiteral("Elaborato_Trattenute"),
                                 QStringLiteral("Elaborato_Mese"),        QStringLiteral("Deposito")};
    const QList<QVariantList> righe = {
        {QStringLiteral("ORD"), QStringLiteral("GG"), 25, giorno, 25 * giorno, QVariant(), 6, 0},
        {QStringLiteral("FES"), QStringLiteral("GG"), 1, giorno, giorno, QVariant(), 6, 0},
        {QStringLiteral("_CONTRIBUTI"), QStringLiteral("VALUTA"), 156, 0, 0, 71.28, 6, 0},
    };
    TKVTInsiemeDati cedolino;
    cedolino.Aggiungi(Dataset(QStringLiteral("Cedolino"), colonne, righe));
    KVTPreparaCedolino(cedolino, SKVTRichiestaStampa());
    const TKVTDataset* stampate = cedolino.Trova(QStringLiteral("Cedolino"));
    ASSERT_EQ(stampate->NumeroRighe(), 4);
    EXPECT_DOUBLE_EQ(stampate->Valore(0, QStringLiteral("Elaborato_Competenze")).toDouble(), 965.38);
    EXPECT_DOUBLE_EQ(stampate->Valore(1, QStringLiteral("Elaborato_Competenze")).toDouble(), 38.62); // 1 x 38.615
    EXPECT_EQ(stampate->Valore(1, QStringLiteral("Elaborato_ImportoUnitario")).toString(), QStringLiteral("38,615"));
    // The rounding line: its code, its words and its amount alone, neither quantity nor price.
    EXPECT_EQ(stampate->Valore(2, QStringLiteral("Elaborato_Codice")).toString(), QStringLiteral("ARR"));
    EXPECT_EQ(stampate->Valore(2, QStringLiteral("MovimentiTipi_Descrizione")).toString(),
              QStringLiteral("ARROTONDAMENTO PAGA MENSILE"));
    EXPECT_DOUBLE_EQ(stampate->Valore(2, QStringLiteral("Elaborato_Competenze")).toDouble(), -0.01);
    EXPECT_TRUE(stampate->Valore(2, QStringLiteral("Elaborato_ImportoUnitario")).isNull());
    EXPECT_TRUE(stampate->Valore(2, QStringLiteral("Elaborato_UMStampa")).toString().isEmpty());
    EXPECT_EQ(stampate->Valore(3, QStringLiteral("Elaborato_Codice")).toString(), QStringLiteral("CONTRIBUTI"));
    EXPECT_DOUBLE_EQ(Numero(cedolino, "TotaleCompetenze"), 1003.99); // 965,38 + 38,62 - 0,01
    EXPECT_DOUBLE_EQ(Numero(cedolino, "Netto"), 932.71);
    EXPECT_DOUBLE_EQ(Numero(cedolino, "RetribuzioneLorda"), 1003.99);

    TKVTInsiemeDati cud;
    cud.Aggiungi(Dataset(QStringLiteral("CUD_Retribuzione"),
                         {QStringLiteral("Elaborato_Mese"), QStringLiteral("Lordo"), QStringLiteral("ContributiINPS"),
                          QStringLiteral("Netto")},
                         {{6, 25 * giorno + giorno, 71.28, 26 * giorno - 71.28}}));
    cud.Aggiungi(Dataset(QStringLiteral("Righe_Anno"), colonne, righe));
    SKVTRichiestaStampa r;
    r.AnnoCud = 2025;
    KVTPreparaCud(cud, r);
    const TKVTDataset* mesi = cud.Trova(QStringLiteral("CUD_Retribuzione"));
    EXPECT_DOUBLE_EQ(mesi->Valore(0, QStringLiteral("Lordo")).toDouble(), Numero(cedolino, "TotaleCompetenze"));
    EXPECT_DOUBLE_EQ(mesi->Valore(0, QStringLiteral("Netto")).toDouble(), Numero(cedolino, "Netto"));
    EXPECT_DOUBLE_EQ(Numero(cud, "TotNetto"), 932.71);
}

/// The dismissal payslip's TFR box shows the revaluation paid on the same payslip ("RIVTFR 56,28")
/// on its own line and the settlement 3.711,30 + 56,28 = 3.767,58, the yearly statement's "SALDO
/// 3.767,58, di cui rivalutazione 56,28", never "Liquidato alla cessazione € 3.711,30" alone.
TEST(KVTPreparaCedolino, TheDismissalSettlementIncludesTheRevaluationAsTheYearlyStatement)
{
    const QStringList colonne = {QStringLiteral("Elaborato_Voce"),       QStringLiteral("Elaborato_UM"),
                                 QStringLiteral("Elaborato_Riferimento"), QStringLiteral("Elaborato_Competenze"),
                                 QStringLiteral("Elaborato_Trattenute"), QStringLiteral("Elaborato_Mese"),
                                 QStringLiteral("Elaborato_Anno"),       QStringLiteral("Contratti_DataLic"),
                                 QStringLiteral("Deposito")};
    const QList<QVariantList> righe = {
        {QStringLiteral("TFR"), QStringLiteral("VALUTA"), 1, 3711.2987, 0, 3, 2026, QDate(2026, 3, 20), 0},
        {QStringLiteral("RIVTFR"), QStringLiteral("VALUTA"), 1, 56.2812, 0, 3, 2026, QDate(2026, 3, 20), 0}};
    TKVTInsiemeDati cedolino;
    cedolino.Aggiungi(Dataset(QStringLiteral("Cedolino"), colonne, righe));
    KVTPreparaCedolino(cedolino, SKVTRichiestaStampa());
    EXPECT_DOUBLE_EQ(Numero(cedolino, "TFRLiquidato"), 3711.30);
    EXPECT_DOUBLE_EQ(Numero(cedolino, "RivalutazioneTFR"), 56.28);
    EXPECT_DOUBLE_EQ(Numero(cedolino, "TFRLiquidatoTotale"), 3767.58);

    TKVTInsiemeDati cud;
    cud.Aggiungi(Dataset(QStringLiteral("CUD_TFR"),
                         {QStringLiteral("Elaborato_Mese"), QStringLiteral("TFR_Corrisposto"),
                          QStringLiteral("TFR_Rivalutazione")},
                         {{3, 3711.2987 + 56.2812, 56.2812}}));
    cud.Aggiungi(Dataset(QStringLiteral("Righe_Anno"), colonne, righe));
    KVTPreparaCud(cud, SKVTRichiestaStampa());
    EXPECT_DOUBLE_EQ(Numero(cud, "TotTFR"), Numero(cedolino, "TFRLiquidatoTotale"));
    EXPECT_DOUBLE_EQ(Numero(cud, "TotRivalutazione"), 56.28);
}

TEST(KVTPreparaDocumentiScaduti, RolesExpiryAndOtherContracts)
{
    const QStringList colonne = {QStringLiteral("Anagrafiche_FlgDatore"), QStringLiteral("Anagrafiche_FlgDipendente"),
                                 QStringLiteral("Anagrafiche_FlgPersAssistita"), QStringLiteral("Anagrafiche_ScadDocId"),
                                 QStringLiteral("Anagrafiche_PermSoggScad"), QStringLiteral("NumContrattiAttivi"),
                                 QStringLiteral("Anagrafiche_Sesso")};
    TKVTInsiemeDati dati;
    dati.Aggiungi(Dataset(QStringLiteral("Documenti_Identita"), colonne,
                          {{1, 0, 0, QDate(2000, 1, 1), QDate(1900, 1, 1), 1, QStringLiteral("M")},
                           {1, 1, 1, QDate(2999, 1, 1), QDate(1900, 1, 1), 2, QString()},
                           {1, 1, 0, QDate(2999, 1, 1), QDate(1900, 1, 1), 1, QStringLiteral("f ")}}));
    dati.Aggiungi(Dataset(QStringLiteral("Permessi_Soggiorno"), colonne));
    KVTPreparaDocumentiScaduti(dati, SKVTRichiestaStampa());
    const TKVTDataset* d = dati.Trova(QStringLiteral("Documenti_Identita"));
    EXPECT_EQ(d->Valore(0, QStringLiteral("Ruolo")).toString(), QStringLiteral("Datore"));
    EXPECT_EQ(d->Valore(1, QStringLiteral("Ruolo")).toString(), QStringLiteral("Datore / Lavoratore / Assistito"));
    // A woman's roles in her sex.
    EXPECT_EQ(d->Valore(2, QStringLiteral("Ruolo")).toString(), QStringLiteral("Datrice / Lavoratrice"));
    EXPECT_EQ(d->Valore(0, QStringLiteral("Scaduto")).toInt(), 1);
    EXPECT_EQ(d->Valore(1, QStringLiteral("Scaduto")).toInt(), 0);
    EXPECT_EQ(d->Valore(0, QStringLiteral("AltriContratti")).toInt(), 0);
    EXPECT_EQ(d->Valore(1, QStringLiteral("AltriContratti")).toInt(), 1);
    EXPECT_EQ(Numero(dati, "NumDocumenti"), 3);
    EXPECT_EQ(Numero(dati, "NumPermessi"), 0);
}

// The payslip prints the quantity and unit of the lines the payroll's table names (days, hours,
// seniority increments counted by number, the hours of the contribution lines, the days of the
// holidays settled at the dismissal) and the amount alone of every other; the thirteenth-month
// statement's lines carry the same columns.
TEST(KVTPreparaCedolino, TheLinesPrintTheQuantityAndUnitThePayrollsTableNames)
{
    const QStringList colonne = {QStringLiteral("Elaborato_Voce"),        QStringLiteral("Elaborato_UM"),
                                 QStringLiteral("Elaborato_Riferimento"), QStringLiteral("Elaborato_ImportoBase"),
                                 QStringLiteral("Elaborato_Competenze"),  QStringLiteral("Elaborato_Trattenute"),
                                 QStringLiteral("Elaborato_Mese"),        QStringLiteral("Deposito")};
    struct Riga
    {
        const char* voce;
        const char* um;
        double quantita;
        const char* unita;    // Elaborato_UMStampa
        const char* stampata; // Elaborato_QuantitaStampata; "" for none
    };
    const Riga righe[] = {
        {"ORD", "GG", 19, "gg", "19"},
        {"STR25", "ORE", 86 + 40 / 60.0, "ore", "86,6667"},
        {"_SCATTI", "SC", 2, "scatti", "2"},
        {"_SCATTI", "SC", 1, "scatto", "1"},
        {"FERLIC", "VALUTA", 28.2, "gg", "28,2"},
        {"_CONTRIBUTI", "VALUTA", 156, "ore", "156"},
        {"_CASSAMAL", "VALUTA", 156, "ore", "156"},
        {"TREDICESIMA", "VALUTA", 1, "", ""},
    };
    QList<QVariantList> valori;
    for (const Riga& r : righe)
    {
        const bool trattenuta = QByteArray(r.voce).startsWith("_C");
        valori.append({QString::fromLatin1(r.voce), QString::fromLatin1(r.um), r.quantita, 10.0,
                       trattenuta ? QVariant() : QVariant(100.0), trattenuta ? QVariant(10.0) : QVariant(), 6, 0});
    }
    TKVTInsiemeDati cedolino;
    cedolino.Aggiungi(Dataset(QStringLiteral("Cedolino"), colonne, valori));
    KVTPreparaCedolino(cedolino, SKVTRichiestaStampa());
    TKVTInsiemeDati tredicesima;
    tredicesima.Aggiungi(Dataset(QStringLiteral("Cedolino"), colonne, valori));
    KVTPreparaTredicesima(tredicesima, SKVTRichiestaStampa());
    const TKVTDataset* stampate = cedolino.Trova(QStringLiteral("Cedolino"));
    const TKVTDataset* anno = tredicesima.Trova(QStringLiteral("Cedolino"));
    ASSERT_EQ(stampate->NumeroRighe(), static_cast<int>(std::size(righe)));
    for (int i = 0; i < stampate->NumeroRighe(); ++i)
    {
        const Riga& r = righe[i];
        SCOPED_TRACE(std::string(r.voce) + " " + r.um);
        EXPECT_EQ(stampate->Valore(i, QStringLiteral("Elaborato_Voce")).toString(), QString::fromLatin1(r.voce));
        EXPECT_EQ(stampate->Valore(i, QStringLiteral("Elaborato_UMStampa")).toString(), QString::fromLatin1(r.unita));
        EXPECT_EQ(stampate->Valore(i, QStringLiteral("Elaborato_QuantitaStampata")).toString(),
                  QString::fromLatin1(r.stampata));
        const QVariant quantita = stampate->Valore(i, QStringLiteral("Elaborato_Quantita"));
        if (*r.unita)
            EXPECT_DOUBLE_EQ(quantita.toDouble(), r.quantita);
        else
            EXPECT_TRUE(quantita.isNull());
        EXPECT_EQ(anno->Valore(i, QStringLiteral("Elaborato_UMStampa")).toString(), QString::fromLatin1(r.unita));
        EXPECT_EQ(anno->Valore(i, QStringLiteral("Elaborato_Quantita")), quantita);
    }
}
