#include "u_KVTGlobali.h"
#include "u_KVTPreavviso.h"

#include <gtest/gtest.h>

namespace
{
/// A contract hired on `assunzione` working the weekdays given (1 Monday .. 7 Sunday), rest day
/// Sunday, open-ended unless a term is given.
SKVTDatiContratto Contratto(const QDate& assunzione, std::initializer_list<int> giorni, const QDate& termine = QDate())
{
    SKVTDatiContratto c = InizializzaDatiContratto();
    c.DataAss = assunzione;
    c.GiornoRip = 7;
    c.TipoAssunzione = QStringLiteral("TEMPO INDETERMINATO");
    for (int g : giorni)
    {
        SKVTOrariDiLavoro f = InizializzaOrariDiLavoro();
        f.NumGiornoSet = g;
        f.OraDa = 480;
        f.OraA = 720;
        c.OrariDiLavoro.append(f);
    }
    c.OrariDiLavoroCount = static_cast<int>(c.OrariDiLavoro.size());
    if (termine.isValid())
    {
        c.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
        c.DataFineContratto = termine;
    }
    return c;
}
} // namespace

// Either party may end the relationship at any moment in the trial period (the level's days of
// actual work, the days of the timetable counted from the hiring day, the last one included), and a
// fixed-term contract ends at its term: no notice then. Past the trial an open-ended contract keeps
// its notice; so does a fixed-term one ended before or after its term.
TEST(TKVTPreavviso, NoNoticeInTheTrialPeriodNorAtAFixedTerm)
{
    const QDate settembre(2025, 9, 1); // a Monday
    const auto livein = {1, 2, 3, 4, 5, 6};
    const auto treGiorni = {1, 3, 5};
    struct Caso
    {
        const char* nome;
        SKVTDatiContratto contratto;
        QDate fine;
        int prova;
        TKVTSenzaPreavviso atteso;
    };
    const Caso casi[] = {
        // Monday 1 to Friday 5 September: 5 days of work of 30.
        {"live-in dismissed on the fifth day", Contratto(settembre, livein), QDate(2025, 9, 5), 30,
         TKVTSenzaPreavviso::PeriodoDiProva},
        // Monday to Saturday: 26 days in September, the 30th falls on Saturday 4 October (26 + 4).
        {"the thirtieth day of work", Contratto(settembre, livein), QDate(2025, 10, 4), 30,
         TKVTSenzaPreavviso::PeriodoDiProva},
        {"the thirty-first day of work", Contratto(settembre, livein), QDate(2025, 10, 6), 30,
         TKVTSenzaPreavviso::Dovuto},
        // Eight days of trial: Monday 1 to Tuesday 9 September (Sunday 7 is not a day of work).
        {"level of eight days, the eighth day", Contratto(settembre, livein), QDate(2025, 9, 9), 8,
         TKVTSenzaPreavviso::PeriodoDiProva},
        {"level of eight days, the ninth day", Contratto(settembre, livein), QDate(2025, 9, 10), 8,
         TKVTSenzaPreavviso::Dovuto},
        // Monday, Wednesday, Friday: 1, 3, 5, 8, 10, 12, 15, 17 September, the eighth day of work
        // is Wednesday 17, the ninth Friday 19.
        {"three days a week, the eighth day", Contratto(settembre, treGiorni), QDate(2025, 9, 17), 8,
         TKVTSenzaPreavviso::PeriodoDiProva},
        {"three days a week, the ninth day", Contratto(settembre, treGiorni), QDate(2025, 9, 19), 8,
         TKVTSenzaPreavviso::Dovuto},
        {"a level without trial days", Contratto(settembre, livein), QDate(2025, 9, 5), 0,
         TKVTSenzaPreavviso::Dovuto},
        {"fixed term ended on its term", Contratto(QDate(2025, 1, 1), livein, QDate(2025, 6, 30)),
         QDate(2025, 6, 30), 30, TKVTSenzaPreavviso::Termine},
        {"fixed term ended before its term", Contratto(QDate(2025, 1, 1), livein, QDate(2025, 6, 30)),
         QDate(2025, 5, 30), 30, TKVTSenzaPreavviso::Dovuto},
        {"fixed term ended on its term within the trial", Contratto(settembre, livein, QDate(2025, 9, 12)),
         QDate(2025, 9, 12), 30, TKVTSenzaPreavviso::Termine},
        {"open-ended past its trial", Contratto(QDate(2020, 3, 2), livein), QDate(2025, 9, 5), 30,
         TKVTSenzaPreavviso::Dovuto},
        {"no end", Contratto(settembre, livein), DataNulla(), 30, TKVTSenzaPreavviso::Dovuto},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(KVTSenzaPreavviso(c.contratto, c.fine, c.prova), c.atteso);
    }
    // Without a timetable the days that are not the rest day are the days of work.
    SKVTDatiContratto senzaOrario = Contratto(settembre, {});
    EXPECT_EQ(KVTSenzaPreavviso(senzaOrario, QDate(2025, 9, 9), 8), TKVTSenzaPreavviso::PeriodoDiProva);
    EXPECT_EQ(KVTSenzaPreavviso(senzaOrario, QDate(2025, 9, 10), 8), TKVTSenzaPreavviso::Dovuto);

    EXPECT_EQ(KVTTestoSenzaPreavviso(TKVTSenzaPreavviso::PeriodoDiProva),
              QStringLiteral("il rapporto cessa durante il periodo di prova"));
    EXPECT_EQ(KVTTestoSenzaPreavviso(TKVTSenzaPreavviso::Termine),
              QStringLiteral("il contratto a tempo determinato cessa alla scadenza del termine"));
    EXPECT_EQ(KVTTestoSenzaPreavviso(TKVTSenzaPreavviso::Dovuto), QString());
}

// The end of a relationship in the words of its cause and of the worker's sex: "LICENZIATO" only
// for a dismissal; a fixed-term contract ending on its term ends at the term whatever the user
// says, a resignation is said as such.
TEST(TKVTPreavviso, TheEndIsSaidByItsCauseInTheWorkersSex)
{
    const QDate termine(2025, 6, 30);
    const SKVTDatiContratto determinato = Contratto(QDate(2025, 1, 1), {1, 2, 3, 4, 5, 6}, termine);
    const SKVTDatiContratto indeterminato = Contratto(QDate(2025, 1, 1), {1, 2, 3, 4, 5, 6});
    const SKVTDatiContratto determinatoUndici = Contratto(QDate(2026, 1, 1), {1, 2, 3, 4, 5, 6}, QDate(2026, 12, 11));
    struct Caso
    {
        const char* nome;
        const SKVTDatiContratto& contratto;
        QDate fine;
        TKVTCausaCessazione detta;
        bool donna;
        TKVTCausaCessazione causa;
        const char* nota;
        const char* etichetta;
        const char* stato; // in the lists of contracts
    };
    using C = TKVTCausaCessazione;
    const Caso casi[] = {
        {"a dismissal, a man", indeterminato, QDate(2025, 4, 15), C::Licenziamento, false, C::Licenziamento,
         "LICENZIATO IL 15/04/2025", "DIPENDENTE LICENZIATO IL 15/04/2025", "Licenziato"},
        {"a dismissal, a woman", indeterminato, QDate(2025, 4, 15), C::Licenziamento, true, C::Licenziamento,
         "LICENZIATA IL 15/04/2025", "DIPENDENTE LICENZIATA IL 15/04/2025", "Licenziata"},
        {"a resignation", indeterminato, QDate(2025, 4, 15), C::Dimissioni, true, C::Dimissioni,
         "DIMISSIONI DEL 15/04/2025", "DIMISSIONI DEL 15/04/2025", "Dimessa"},
        {"a resignation, a man", indeterminato, QDate(2025, 4, 15), C::Dimissioni, false, C::Dimissioni,
         "DIMISSIONI DEL 15/04/2025", "DIMISSIONI DEL 15/04/2025", "Dimesso"},
        {"a fixed term on its term, said a dismissal", determinato, termine, C::Licenziamento, true, C::Termine,
         "CESSATA IL 30/06/2025 — scadenza del termine", "DIPENDENTE CESSATA IL 30/06/2025 — SCADENZA DEL TERMINE",
         "Cessata"},
        {"a fixed term on its term, a man", determinato, termine, C::Dimissioni, false, C::Termine,
         "CESSATO IL 30/06/2025 — scadenza del termine", "DIPENDENTE CESSATO IL 30/06/2025 — SCADENZA DEL TERMINE",
         "Cessato"},
        {"a fixed term before its term", determinato, QDate(2025, 5, 30), C::Licenziamento, false, C::Licenziamento,
         "LICENZIATO IL 30/05/2025", "DIPENDENTE LICENZIATO IL 30/05/2025", "Licenziato"},
        // The article elided before a day read with a vowel.
        {"a dismissal on the 11th", indeterminato, QDate(2026, 12, 11), C::Licenziamento, true, C::Licenziamento,
         "LICENZIATA L'11/12/2026", "DIPENDENTE LICENZIATA L'11/12/2026", "Licenziata"},
        {"a resignation on the 8th", indeterminato, QDate(2026, 12, 8), C::Dimissioni, false, C::Dimissioni,
         "DIMISSIONI DELL'08/12/2026", "DIMISSIONI DELL'08/12/2026", "Dimesso"},
        {"a fixed term on its term of the 11th", determinatoUndici, QDate(2026, 12, 11), C::Dimissioni, false,
         C::Termine, "CESSATO L'11/12/2026 — scadenza del termine",
         "DIPENDENTE CESSATO L'11/12/2026 — SCADENZA DEL TERMINE", "Cessato"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const TKVTCausaCessazione causa = KVTCausaCessazione(c.contratto, c.fine, c.detta);
        EXPECT_EQ(causa, c.causa);
        EXPECT_EQ(KVTNotaCessazione(causa, c.donna, c.fine), QString::fromUtf8(c.nota));
        EXPECT_EQ(KVTEtichettaCessazione(causa, c.donna, c.fine), QString::fromUtf8(c.etichetta));
        EXPECT_EQ(KVTStatoCessazione(causa, c.donna), QString::fromUtf8(c.stato));
        EXPECT_EQ(KVTStatoCessazione(causa, c.donna).startsWith(QLatin1String("Licenziat")), causa == C::Licenziamento);
        // Undoing the end finds its line whatever was written.
        EXPECT_TRUE(KVTNoteCessazione(c.fine).contains(QString::fromUtf8(c.nota)));
        EXPECT_EQ(KVTNotaCessazione(causa, c.donna, c.fine).contains(QLatin1String("LICENZIAT")),
                  causa == C::Licenziamento);
    }
    EXPECT_EQ(KVTNoteCessazione(termine).size(), 5); // the resignation reads the same for both
    // An end on the 11th recorded by an earlier release wrote its line with the article whole: its
    // undo finds that line too.
    const QStringList undici = KVTNoteCessazione(QDate(2026, 12, 11));
    EXPECT_EQ(undici.size(), 10);
    for (const char* nota : {"LICENZIATO IL 11/12/2026", "LICENZIATA IL 11/12/2026", "DIMISSIONI DEL 11/12/2026",
                             "CESSATA IL 11/12/2026 — scadenza del termine", "LICENZIATO L'11/12/2026",
                             "DIMISSIONI DELL'11/12/2026", "CESSATA L'11/12/2026 — scadenza del termine"})
        EXPECT_TRUE(undici.contains(QString::fromUtf8(nota))) << nota;
}

// The line of the notice withheld names the worker as every other word of her papers does: "A
// CARICO DELLA LAVORATRICE" for a woman; a man's, and every other line, keep the catalogue's words.
TEST(TKVTPreavviso, TheNoticeWithheldNamesTheWorkerInHerSex)
{
    const QString catalogo = QStringLiteral("INDENNITÀ DI MANCATO PREAVVISO A CARICO DEL LAVORATORE");
    struct Caso
    {
        const char* nome;
        QString voce;
        QString descrizione;
        bool donna;
        const char* attesa;
    };
    const Caso casi[] = {
        {"a woman", QStringLiteral("_PREAVVISO"), catalogo, true,
         "INDENNITÀ DI MANCATO PREAVVISO A CARICO DELLA LAVORATRICE"},
        {"a man", QStringLiteral("_PREAVVISO"), catalogo, false,
         "INDENNITÀ DI MANCATO PREAVVISO A CARICO DEL LAVORATORE"},
        {"the item as stored, blanks around", QStringLiteral(" _preavviso "), catalogo, true,
         "INDENNITÀ DI MANCATO PREAVVISO A CARICO DELLA LAVORATRICE"},
        {"another item keeps its words", QStringLiteral("_CONTRIBUTI"),
         QStringLiteral("CONTRIBUTI INPS (QUOTA LAVORATORE)"), true, "CONTRIBUTI INPS (QUOTA LAVORATORE)"},
        {"words written otherwise stay", QStringLiteral("_PREAVVISO"), QStringLiteral("PREAVVISO NON DATO"), true,
         "PREAVVISO NON DATO"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(KVTDescrizioneVoce(c.voce, c.descrizione, c.donna), QString::fromUtf8(c.attesa));
    }
}

// The month a fixed term's term falls in is the relationship's last while no end is recorded;
// another month, an open-ended contract or an end already recorded (its own month is the last) are
// not.
TEST(TKVTPreavviso, TheMonthOfAFixedTermsTermIsTheLastWithNoEndRecorded)
{
    const QDate termine(2025, 6, 30);
    const SKVTDatiContratto determinato = Contratto(QDate(2025, 1, 1), {1, 2, 3, 4, 5, 6}, termine);
    SKVTDatiContratto cessato = determinato;
    cessato.DataLic = QDate(2025, 5, 15);
    SKVTDatiContratto indeterminato = Contratto(QDate(2025, 1, 1), {1, 2, 3, 4, 5, 6});
    indeterminato.DataFineContratto = termine;
    const struct
    {
        const char* nome;
        const SKVTDatiContratto& contratto;
        int mese, anno;
        bool ultimo;
    } casi[] = {
        {"June 2025, the term's month", determinato, 6, 2025, true},
        {"May 2025", determinato, 5, 2025, false},
        {"June 2024", determinato, 6, 2024, false},
        {"an end recorded in May", cessato, 6, 2025, false},
        {"an open-ended contract", indeterminato, 6, 2025, false},
    };
    for (const auto& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(KVTTermineNelMese(c.contratto, c.mese, c.anno), c.ultimo);
    }
}

// The relationship's last day bounds its months' days: the end recorded, or with none the term of
// a fixed-term contract (here Wednesday 15/07/2026, hired Monday 01/06/2026) while the revision in
// force on it is the contract's newest. A later revision goes on with the relationship: one in force
// on the term with a later term ends it there, one that starts after the term (the next day, or a
// month later) leaves no last day in sight. An open-ended contract, a fixed term without a term
// date or with one before the hiring have none either (the missing date, as DataLic holds it).
TEST(TKVTPreavviso, TheRelationshipsLastDayIsTheEndRecordedOrTheTermOfTheNewestRevision)
{
    const QDate termine(2026, 7, 15);
    const QDate nessuno = DataNulla();
    SKVTDatiContratto determinato = Contratto(QDate(2026, 6, 1), {1, 2, 3, 4, 5}, termine);
    determinato.DataInizioVal = QDate(2026, 6, 1);
    const auto con = [&](auto modifica)
    {
        SKVTDatiContratto c = determinato;
        modifica(c);
        return c;
    };
    const struct
    {
        const char* nome;
        SKVTDatiContratto contratto;
        QDate ultimo;
    } casi[] = {
        {"the newest revision, no end recorded", determinato, termine},
        {"an end recorded before the term", con([](SKVTDatiContratto& c) { c.DataLic = QDate(2026, 7, 10); }),
         QDate(2026, 7, 10)},
        {"an end recorded on the term", con([&](SKVTDatiContratto& c) { c.DataLic = termine; }), termine},
        {"an open-ended contract with a date in the term's field",
         con([](SKVTDatiContratto& c) { c.TipoAssunzione = QStringLiteral("TEMPO INDETERMINATO"); }), nessuno},
        {"a revision with a later term in force on the old one",
         con([](SKVTDatiContratto& c) { c.DataFineContratto = QDate(2026, 12, 31); }), QDate(2026, 12, 31)},
        {"a later revision from the day after the term",
         con([](SKVTDatiContratto& c) { c.DataFineVal = QDate(2026, 7, 16); }), nessuno},
        {"a later revision from 01/08/2026", con([](SKVTDatiContratto& c) { c.DataFineVal = QDate(2026, 8, 1); }),
         nessuno},
        {"the newest revision starting after its term",
         con([](SKVTDatiContratto& c) { c.DataInizioVal = QDate(2026, 8, 1); }), nessuno},
        {"a fixed term without its date", con([](SKVTDatiContratto& c) { c.DataFineContratto = DataNulla(); }),
         nessuno},
        {"a term before the hiring", con([](SKVTDatiContratto& c) { c.DataFineContratto = QDate(2026, 5, 29); }),
         nessuno},
    };
    for (const auto& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(KVTUltimoGiornoRapporto(c.contratto), c.ultimo);
    }
}

TEST(KVTPreavviso, DependsOnWeeklyHoursAndServicePastTheAnniversary)
{
    struct Caso
    {
        double ore;
        QDate assunzione, fine;
        int livello;
        double licenziamento, dimissioni;
        int anni;
    };
    const Caso casi[] = {
        {25, {2020, 3, 1}, {2025, 3, 1}, 0, 15, 7.5, 5}, // five years exactly: not beyond
        {25, {2020, 3, 1}, {2025, 3, 2}, 0, 30, 15, 5},  // a day beyond
        {54, {2025, 9, 1}, {2026, 3, 20}, 0, 15, 7.5, 0},
        {24.5, {2020, 3, 1}, {2022, 3, 1}, 0, 8, 4, 2},    // below 25 hours: two years exactly
        {24.5, {2020, 3, 1}, {2022, 3, 2}, 0, 15, 7.5, 2}, // and beyond
        {12, {2020, 2, 29}, {2022, 2, 28}, 0, 8, 4, 2},    // hired on 29 February
        {12, {2020, 2, 29}, {2022, 3, 1}, 0, 15, 7.5, 2},
        {40, {2010, 1, 1}, {2026, 1, 1}, 20, 20, 10, 16}, // the level's own notice
        {40, {2026, 5, 1}, {2026, 4, 1}, 0, 15, 7.5, 0},  // an end before the hiring
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(QStringLiteral("%1 h, %2 - %3")
                         .arg(c.ore)
                         .arg(c.assunzione.toString(Qt::ISODate), c.fine.toString(Qt::ISODate))
                         .toStdString());
        const SKVTPreavviso p = KVTPreavviso(c.ore, c.assunzione, c.fine, c.livello);
        EXPECT_EQ(p.Licenziamento, c.licenziamento);
        EXPECT_EQ(p.Dimissioni, c.dimissioni);
        EXPECT_EQ(p.AnniAnzianita, c.anni);
    }
}
