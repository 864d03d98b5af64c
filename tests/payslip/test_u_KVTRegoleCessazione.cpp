#include "u_KVTRegoleCessazione.h"

#include <gtest/gtest.h>
#include <ostream>

void PrintTo(const SKVTCessazione& d, std::ostream* os)
{
    *os << "{\"" << d.Rifiuto.toStdString() << "\", causa " << static_cast<int>(d.Causa) << ", preavviso "
        << static_cast<int>(d.Preavviso) << ", giorni " << d.GiorniPreavviso << ", " << d.VoceIndennita.toStdString()
        << " " << d.GiorniIndennita << ", \"" << d.Nota.toStdString() << "\", resto "
        << d.RestoDal.toString(QStringLiteral("dd/MM/yyyy")).toStdString() << "-"
        << d.RestoAl.toString(QStringLiteral("dd/MM/yyyy")).toStdString() << ", competenza "
        << d.CompetenzaDal.toString(QStringLiteral("dd/MM/yyyy")).toStdString() << ", riaperto "
        << d.MeseRiaperto.toString(QStringLiteral("MM/yyyy")).toStdString() << ", nota in "
        << d.MeseNota.toString(QStringLiteral("MM/yyyy")).toStdString() << (d.RestoTolto ? ", resto tolto" : "")
        << "}";
}

// The decision of the end of a relationship, as a table: what the dismissal command read (the
// contract's hiring, weekly hours, kind of hiring and term, the level's trial and notice, the
// worker's sex, the end's day and the shown month) and what the cause said and the notice answer
// make the end write. Every contract has Sunday as its rest day and no timetable rows: its working
// days are the days that are not Sunday.

namespace
{
using Causa = TKVTCausaCessazione;
using Esito = TKVTEsitoPreavviso;

/// A contract hired on `assunzione` at `ore` weekly hours; a fixed term ending on `termine` when
/// that is a date.
SKVTDatiContratto Contratto(const QDate& assunzione, double ore, const QDate& termine = QDate())
{
    SKVTDatiContratto c = InizializzaDatiContratto();
    c.NumContratto = QStringLiteral("00001");
    c.DataAss = assunzione;
    c.OreSett = ore;
    c.GiornoRip = 7;
    c.OrariDiLavoroCount = 0;
    if (termine.isValid())
    {
        c.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
        c.DataFineContratto = termine;
    }
    else
        c.TipoAssunzione = QStringLiteral("TEMPO INDETERMINATO");
    return c;
}

const QDate kNovembre(2025, 11, 1);
const QDate kVenerdi21(2025, 11, 21);
} // namespace

// What each end writes. Friday 21 November 2025, November shown: the rest of November (22 - 30)
// removed, the competence of the week from Sunday 16 November rewritten, November reopened.
// Notice (civil code art. 2118, CCNL art. 40): from 25 hours a week 15 calendar days up to five
// years of service, 30 beyond; below 25 hours 8 days up to two years, 15 beyond; a resignation half
// of it; none in the trial period (30 days of actual work for a live-in worker here) nor at a fixed
// term's term. The level's own notice replaces the dismissal's.
TEST(TKVTRegoleCessazione, WhatAnEndWrites)
{
    struct Caso
    {
        const char* nome;
        SKVTDatiContratto contratto;
        int prova;   // days of trial of the level
        int livello; // the level's notice
        bool donna;
        Causa detta;
        Esito risposta;
        // decided
        Causa causa;
        Esito preavviso;
        double giorni;
        const char* voce;
        double indennita;
        const char* nota;
    };
    const Caso casi[] = {
        {"54 hours, one year of service, dismissed, notice paid", Contratto(QDate(2024, 10, 1), 54), 30, 0, false,
         Causa::Licenziamento, Esito::Pagato, Causa::Licenziamento, Esito::Pagato, 15, "INDPRE", 15,
         "LICENZIATO IL 21/11/2025"},
        {"54 hours, one year of service, dismissed, notice worked", Contratto(QDate(2024, 10, 1), 54), 30, 0, true,
         Causa::Licenziamento, Esito::Lavorato, Causa::Licenziamento, Esito::Lavorato, 15, "", 0,
         "LICENZIATA IL 21/11/2025"},
        {"54 hours, exactly five years of service: 15 days", Contratto(QDate(2020, 11, 21), 54), 30, 0, false,
         Causa::Licenziamento, Esito::Pagato, Causa::Licenziamento, Esito::Pagato, 15, "INDPRE", 15,
         "LICENZIATO IL 21/11/2025"},
        {"54 hours, past five years of service: 30 days", Contratto(QDate(2020, 11, 20), 54), 30, 0, false,
         Causa::Licenziamento, Esito::Pagato, Causa::Licenziamento, Esito::Pagato, 30, "INDPRE", 30,
         "LICENZIATO IL 21/11/2025"},
        {"25 hours, one year: 15 days", Contratto(QDate(2024, 10, 1), 25), 8, 0, false, Causa::Licenziamento,
         Esito::Pagato, Causa::Licenziamento, Esito::Pagato, 15, "INDPRE", 15, "LICENZIATO IL 21/11/2025"},
        {"20 hours, one year: 8 days", Contratto(QDate(2024, 10, 1), 20), 8, 0, false, Causa::Licenziamento,
         Esito::Pagato, Causa::Licenziamento, Esito::Pagato, 8, "INDPRE", 8, "LICENZIATO IL 21/11/2025"},
        {"20 hours, past two years: 15 days", Contratto(QDate(2023, 10, 1), 20), 8, 0, false, Causa::Licenziamento,
         Esito::Pagato, Causa::Licenziamento, Esito::Pagato, 15, "INDPRE", 15, "LICENZIATO IL 21/11/2025"},
        {"the level's own notice of 10 days", Contratto(QDate(2024, 10, 1), 54), 30, 10, false, Causa::Licenziamento,
         Esito::Pagato, Causa::Licenziamento, Esito::Pagato, 10, "INDPRE", 10, "LICENZIATO IL 21/11/2025"},
        {"a resignation, 54 hours, one year: 7,5 days worked", Contratto(QDate(2024, 10, 1), 54), 30, 0, true,
         Causa::Dimissioni, Esito::Lavorato, Causa::Dimissioni, Esito::Lavorato, 7.5, "", 0,
         "DIMISSIONI DEL 21/11/2025"},
        // The indemnity of a notice not worked is owed by the party that withdraws.
        {"a resignation, 20 hours, one year: 4 days not worked, withheld", Contratto(QDate(2024, 10, 1), 20), 8, 0,
         false, Causa::Dimissioni, Esito::Trattenuto, Causa::Dimissioni, Esito::Trattenuto, 4, "", 4,
         "DIMISSIONI DEL 21/11/2025"},
        {"a resignation said paid in lieu: withheld", Contratto(QDate(2024, 10, 1), 54), 30, 0, true,
         Causa::Dimissioni, Esito::Pagato, Causa::Dimissioni, Esito::Trattenuto, 7.5, "", 7.5,
         "DIMISSIONI DEL 21/11/2025"},
        {"a resignation whose notice the employer waives", Contratto(QDate(2024, 10, 1), 54), 30, 0, true,
         Causa::Dimissioni, Esito::Rinunciato, Causa::Dimissioni, Esito::Rinunciato, 7.5, "", 0,
         "DIMISSIONI DEL 21/11/2025"},
        {"a dismissal said withheld: paid", Contratto(QDate(2024, 10, 1), 54), 30, 0, false, Causa::Licenziamento,
         Esito::Trattenuto, Causa::Licenziamento, Esito::Pagato, 15, "INDPRE", 15, "LICENZIATO IL 21/11/2025"},
        // Hired Monday 3 November: 17 days of actual work up to Friday 21, inside the 30 of trial.
        {"in the trial period: no notice, whatever is said", Contratto(QDate(2025, 11, 3), 54), 30, 0, false,
         Causa::Licenziamento, Esito::Pagato, Causa::Licenziamento, Esito::NonDovuto, 0, "", 0,
         "LICENZIATO IL 21/11/2025"},
        // Hired Monday 3 November, 8 days of trial: past them on Thursday 13.
        {"past a trial of 8 days", Contratto(QDate(2025, 11, 3), 20), 8, 0, false, Causa::Licenziamento, Esito::Pagato,
         Causa::Licenziamento, Esito::Pagato, 8, "INDPRE", 8, "LICENZIATO IL 21/11/2025"},
        {"a fixed term on its term: the term, no notice", Contratto(QDate(2024, 10, 1), 54, kVenerdi21), 30, 0, true,
         Causa::Dimissioni, Esito::Pagato, Causa::Termine, Esito::NonDovuto, 0, "", 0,
         "CESSATA IL 21/11/2025 — scadenza del termine"},
        {"a fixed term ended before its term: the notice", Contratto(QDate(2024, 10, 1), 54, QDate(2025, 12, 31)), 30,
         0, false, Causa::Licenziamento, Esito::Pagato, Causa::Licenziamento, Esito::Pagato, 15, "INDPRE", 15,
         "LICENZIATO IL 21/11/2025"},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTFineLetta letta;
        letta.Contratto = caso.contratto;
        letta.Data = kVenerdi21;
        letta.MeseMostrato = kNovembre;
        letta.GiorniProva = caso.prova;
        letta.GiorniPreavvisoLivello = caso.livello;
        letta.Donna = caso.donna;
        letta.UltimoMese = kNovembre;
        const TKVTRegoleCessazione regole(letta);
        EXPECT_EQ(regole.ChiedeCausa(), caso.causa != Causa::Termine);
        EXPECT_EQ(regole.GiorniPreavviso(caso.detta), caso.giorni);

        SKVTCessazione atteso;
        atteso.Causa = caso.causa;
        atteso.Preavviso = caso.preavviso;
        atteso.GiorniPreavviso = caso.giorni;
        atteso.VoceIndennita = QString::fromLatin1(caso.voce);
        atteso.GiorniIndennita = caso.indennita;
        atteso.SenzaPreavviso = caso.preavviso == Esito::NonDovuto
                                    ? (caso.causa == Causa::Termine ? TKVTSenzaPreavviso::Termine
                                                                    : TKVTSenzaPreavviso::PeriodoDiProva)
                                    : TKVTSenzaPreavviso::Dovuto;
        atteso.Nota = QString::fromUtf8(caso.nota);
        atteso.RestoDal = QDate(2025, 11, 22);
        atteso.RestoAl = QDate(2025, 11, 30);
        atteso.CompetenzaDal = QDate(2025, 11, 16);
        atteso.MeseRiaperto = kNovembre;
        atteso.MeseNota = kNovembre;
        atteso.RestoTolto = true;
        EXPECT_EQ(regole.Decidi(caso.detta, caso.risposta), atteso);
    }
}

// The days an end removes and the months it changes: nothing after the month's last day; the
// competence from the Sunday that starts the end's week, in the month before when the week began
// there; the end's line in the end's month, or while that month is not issued in the newest month,
// whatever month is shown; those months, and only they, reopened. The rest of an issued end's month
// is kept aside for the undo; a month issued after the end has none.
TEST(TKVTRegoleCessazione, TheRestOfTheMonthAndTheMonthsReopened)
{
    const QDate settembre(2025, 9, 1), ottobre(2025, 10, 1), dicembre(2025, 12, 1);
    struct Caso
    {
        const char* nome;
        QDate data;
        QDate mostrato;
        QDate ultimo; // the newest month issued
        QDate restoDal, restoAl, competenza, nota;
        bool restoTolto;
    };
    const Caso casi[] = {
        {"the month's last day", QDate(2025, 11, 30), kNovembre, kNovembre, {}, {}, QDate(2025, 11, 30), kNovembre,
         true},
        {"Tuesday 2 December, its week begun in November", QDate(2025, 12, 2), dicembre, dicembre, QDate(2025, 12, 3),
         QDate(2025, 12, 31), QDate(2025, 11, 30), dicembre, true},
        {"October shown and the newest, the end in November", QDate(2025, 11, 21), ottobre, ottobre,
         QDate(2025, 11, 22), QDate(2025, 11, 30), QDate(2025, 11, 16), ottobre, false},
        {"September shown, October the newest, the end in November", kVenerdi21, settembre, ottobre,
         QDate(2025, 11, 22), QDate(2025, 11, 30), QDate(2025, 11, 16), ottobre, false},
        {"October shown, November issued", kVenerdi21, ottobre, kNovembre, QDate(2025, 11, 22), QDate(2025, 11, 30),
         QDate(2025, 11, 16), kNovembre, true},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTFineLetta letta;
        letta.Contratto = Contratto(QDate(2024, 10, 1), 54);
        letta.Data = caso.data;
        letta.MeseMostrato = caso.mostrato;
        letta.UltimoMese = caso.ultimo;
        const SKVTCessazione d = TKVTRegoleCessazione(letta).Decidi(Causa::Licenziamento, Esito::Lavorato);
        EXPECT_TRUE(d.Rifiuto.isEmpty());
        EXPECT_EQ(d.RestoDal, caso.restoDal);
        EXPECT_EQ(d.RestoAl, caso.restoAl);
        EXPECT_EQ(d.CompetenzaDal, caso.competenza);
        EXPECT_EQ(d.MeseNota, caso.nota);
        EXPECT_EQ(d.MeseRiaperto, caso.nota);
        EXPECT_EQ(d.RestoTolto, caso.restoTolto);
    }
}

// An end is refused, and writes nothing, when the contract has already ended (the refusal names
// that end by its cause and the worker's sex, and the button that undoes it: from the end's month,
// or from the newest month while the end's is not issued), when the day is not after the hiring
// day, or when months after the end's month are issued. Before anything is asked (Rifiuto) the end
// is named by the cause known then: a fixed term on its term is its cessation, any other end the
// relationship's cessation; once said (Decidi), by its cause.
TEST(TKVTRegoleCessazione, EndsThatAreRefused)
{
    struct Caso
    {
        const char* nome;
        QDate data;
        QDate giaLicenziato;
        Causa registrata;
        bool donna;
        QDate ultimo;
        Causa detta;
        const char* prima;  // before the questions
        const char* rifiuto; // once the cause is said
    };
    const char* dicembre = "ERRORE: %1 del 21/11/2025 %2: esistono già i cedolini successivi al mese %3 (da Dicembre "
                           "2025 in poi), che un contratto terminato non può avere.\r\n\r\nCancellare prima quei "
                           "cedolini (\"Cancella\" dal cedolino di Dicembre 2025), poi registrare %4.";
    const QString cessazione = QString::fromUtf8(dicembre).arg(QStringLiteral("la cessazione del rapporto"),
                                                               QStringLiteral("non è stata registrata"),
                                                               QStringLiteral("della cessazione"),
                                                               QStringLiteral("la cessazione"));
    const QString licenziamento = QString::fromUtf8(dicembre).arg(QStringLiteral("il licenziamento"),
                                                                  QStringLiteral("non è stato registrato"),
                                                                  QStringLiteral("del licenziamento"),
                                                                  QStringLiteral("il licenziamento"));
    const QString dimissioni = QString::fromUtf8(dicembre).arg(QStringLiteral("le dimissioni"),
                                                               QStringLiteral("non sono state registrate"),
                                                               QStringLiteral("delle dimissioni"),
                                                               QStringLiteral("le dimissioni"));
    const Caso casi[] = {
        {"already dismissed", kVenerdi21, QDate(2025, 11, 14), Causa::Licenziamento, false, kNovembre,
         Causa::Licenziamento,
         "ERRORE: il lavoratore risulta già licenziato il 14/11/2025: annullare prima il licenziamento (\"Annulla "
         "licenziamento\" dal cedolino di Novembre 2025), poi registrare la nuova cessazione.",
         nullptr},
        {"already resigned, a woman", kVenerdi21, QDate(2025, 11, 14), Causa::Dimissioni, true, kNovembre,
         Causa::Licenziamento,
         "ERRORE: la lavoratrice risulta già dimessa il 14/11/2025: annullare prima le dimissioni (\"Annulla "
         "dimissioni\" dal cedolino di Novembre 2025), poi registrare la nuova cessazione.",
         nullptr},
        {"already ended at a term in December not issued yet", kVenerdi21, QDate(2025, 12, 19), Causa::Termine, true,
         kNovembre, Causa::Dimissioni,
         "ERRORE: la lavoratrice risulta già cessata il 19/12/2025 per scadenza del termine: annullare prima la "
         "cessazione (\"Annulla cessazione\" dal cedolino di Novembre 2025), poi registrare la nuova cessazione.",
         nullptr},
        {"on the hiring day", QDate(2024, 10, 1), {}, Causa::Licenziamento, false, kNovembre, Causa::Licenziamento,
         "ERRORE: la data di licenziamento 01/10/2024 deve essere successiva alla data di assunzione 01/10/2024: il "
         "licenziamento non è stato registrato.",
         nullptr},
        {"December issued, a dismissal", kVenerdi21, {}, Causa::Licenziamento, false, QDate(2025, 12, 1),
         Causa::Licenziamento, nullptr, nullptr},
        {"December issued, a resignation", kVenerdi21, {}, Causa::Licenziamento, false, QDate(2025, 12, 1),
         Causa::Dimissioni, nullptr, nullptr},
        {"November the newest month", kVenerdi21, {}, Causa::Licenziamento, false, kNovembre, Causa::Licenziamento, "",
         ""},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTFineLetta letta;
        letta.Contratto = Contratto(QDate(2024, 10, 1), 54);
        letta.Data = caso.data;
        letta.MeseMostrato = kNovembre;
        letta.GiaLicenziato = caso.giaLicenziato;
        letta.CausaRegistrata = caso.registrata;
        letta.Donna = caso.donna;
        letta.UltimoMese = caso.ultimo;
        const QString prima = caso.prima ? QString::fromUtf8(caso.prima) : cessazione;
        const QString rifiuto = caso.rifiuto   ? QString::fromUtf8(caso.rifiuto)
                                : caso.prima   ? prima
                                : caso.detta == Causa::Dimissioni ? dimissioni
                                                                  : licenziamento;
        const TKVTRegoleCessazione regole(letta);
        EXPECT_EQ(regole.Rifiuto(), prima);
        const SKVTCessazione d = regole.Decidi(caso.detta, Esito::Pagato);
        EXPECT_EQ(d.Rifiuto, rifiuto);
        if (!d.Rifiuto.isEmpty())
        {
            EXPECT_TRUE(d.Nota.isEmpty());
            EXPECT_TRUE(d.VoceIndennita.isEmpty());
        }
    }
}

// A notice already given in the end's month, its days typed as notice indemnity in the grid, is
// paid with those days: paid in lieu as well it would be paid twice, so the decision refuses the
// indemnity in lieu, naming the days, until they are removed; the notice given in them
// ("No": worked) is recorded. Live-in, 54 hours, one year: 15 days; notice typed on Thursday 11 -
// Saturday 15 and Monday 17 - Friday 21 November 2025.
TEST(TKVTRegoleCessazione, ANoticeTypedInTheMonthIsNotPaidInLieuAsWell)
{
    SKVTFineLetta letta;
    letta.Contratto = Contratto(QDate(2024, 10, 1), 54);
    letta.Data = kVenerdi21;
    letta.MeseMostrato = kNovembre;
    letta.GiorniProva = 30;
    letta.UltimoMese = kNovembre;
    for (QDate g(2025, 11, 11); g <= kVenerdi21; g = g.addDays(1))
        if (g.dayOfWeek() != Qt::Sunday)
            letta.PreavvisoInserito.append(g);
    const TKVTRegoleCessazione regole(letta);
    EXPECT_TRUE(regole.Rifiuto().isEmpty());
    const SKVTCessazione pagato = regole.Decidi(Causa::Licenziamento, Esito::Pagato);
    EXPECT_EQ(pagato.Rifiuto,
              QStringLiteral("ERRORE: il preavviso non può essere pagato con l'indennità sostitutiva: nel cedolino di "
                             "Novembre 2025 sono già inseriti 10 giorni di preavviso (INDPRE: 11/11–15/11, 17/11–21/11), "
                             "pagati con il mese, e il preavviso sarebbe pagato due volte.\r\n\r\nTogliere prima quei "
                             "giorni dal cedolino, oppure registrare il licenziamento con il preavviso dato in quei "
                             "giorni (\"No\"). Il licenziamento non è stato registrato."));
    EXPECT_TRUE(pagato.Nota.isEmpty());
    EXPECT_TRUE(pagato.Ore.isEmpty());
    const SKVTCessazione lavorato = regole.Decidi(Causa::Licenziamento, Esito::Lavorato);
    EXPECT_TRUE(lavorato.Rifiuto.isEmpty());
    EXPECT_EQ(lavorato.Preavviso, Esito::Lavorato);
    EXPECT_TRUE(lavorato.VoceIndennita.isEmpty());
    // A resignation's notice withheld from the worker is not paid to her: the days typed do not
    // stand in its way.
    EXPECT_EQ(regole.Decidi(Causa::Dimissioni, Esito::Trattenuto).Preavviso, Esito::Trattenuto);
    EXPECT_EQ(TKVTRegoleCessazione::Giorni({QDate(2026, 12, 12), QDate(2026, 12, 14), QDate(2026, 12, 15)}),
              QStringLiteral("12/12, 14/12–15/12"));
}

// The notice typed in the grid is counted over the notice's own calendar days up to the end,
// whatever month holds them: a dismissal on Monday 3 November 2025 owes 15 days (Monday 20 October -
// Monday 3 November), so notice typed on Monday 27 - Friday 31 October is paid with October (226,08
// for a live-in) and would be paid again in lieu (587,79 in November): refused, naming October's
// days; days typed in both months are named with both; a day typed before the notice's days is not
// notice of this end.
TEST(TKVTRegoleCessazione, ANoticeTypedInAnotherMonthWithinItsDaysIsCountedToo)
{
    const QDate lunedi3(2025, 11, 3);
    const struct
    {
        const char* nome;
        QList<QDate> giorni;
        const char* inseriti; // nullptr: the indemnity in lieu is recorded
    } casi[] = {
        {"Monday 27 - Friday 31 October",
         {QDate(2025, 10, 27), QDate(2025, 10, 28), QDate(2025, 10, 29), QDate(2025, 10, 30), QDate(2025, 10, 31)},
         "nel cedolino di Ottobre 2025 sono già inseriti 5 giorni di preavviso (INDPRE: 27/10–31/10)"},
        {"Thursday 30 October - Monday 3 November",
         {QDate(2025, 10, 30), QDate(2025, 10, 31), lunedi3},
         "nei cedolini di Ottobre 2025 e Novembre 2025 sono già inseriti 3 giorni di preavviso (INDPRE: 30/10–31/10, "
         "03/11)"},
        {"Friday 10 October, before the notice's days", {QDate(2025, 10, 10)}, nullptr},
    };
    for (const auto& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTFineLetta letta;
        letta.Contratto = Contratto(QDate(2024, 10, 1), 54);
        letta.Data = lunedi3;
        letta.MeseMostrato = QDate(2025, 10, 1);
        letta.GiorniProva = 30;
        letta.UltimoMese = QDate(2025, 10, 1);
        letta.PreavvisoInserito = caso.giorni;
        const TKVTRegoleCessazione regole(letta);
        const SKVTCessazione pagato = regole.Decidi(Causa::Licenziamento, Esito::Pagato);
        if (!caso.inseriti)
        {
            EXPECT_TRUE(pagato.Rifiuto.isEmpty()) << pagato.Rifiuto.toStdString();
            EXPECT_EQ(pagato.Preavviso, Esito::Pagato);
            EXPECT_TRUE(regole.PreavvisoInserito(Causa::Licenziamento).isEmpty());
            continue;
        }
        const QString inseriti = QString::fromUtf8(caso.inseriti);
        EXPECT_EQ(regole.PreavvisoInserito(Causa::Licenziamento), inseriti);
        EXPECT_TRUE(pagato.Rifiuto.startsWith(
            QStringLiteral("ERRORE: il preavviso non può essere pagato con l'indennità sostitutiva: ") + inseriti))
            << pagato.Rifiuto.toStdString();
        EXPECT_EQ(regole.Decidi(Causa::Licenziamento, Esito::Lavorato).Preavviso, Esito::Lavorato);
    }
}

namespace
{
/// `minuti` minutes from 08:00 on each weekday given (1 Monday .. 7 Sunday), from `inizio`.
SKVTDatiContratto ConOrario(SKVTDatiContratto c, std::initializer_list<int> giorni, int minuti, const QDate& inizio)
{
    c.DataInizioVal = inizio;
    c.OrariDiLavoro.clear();
    for (int g : giorni)
    {
        SKVTOrariDiLavoro o = InizializzaOrariDiLavoro();
        o.NumGiornoSet = g;
        o.OraDa = 480;
        o.OraA = 480 + minuti;
        o.NumOre = minuti;
        c.OrariDiLavoro.append(o);
    }
    c.OrariDiLavoroCount = static_cast<int>(c.OrariDiLavoro.size());
    return c;
}
} // namespace

// The hours a notice paid in lieu bears for INPS and the sickness fund (INPS message 2330/2021: the
// indemnity is added to the last period's pay for the contributions and credited to the period it
// stands for): each calendar day of the notice after the end, the minutes of the timetable in force
// that day, a festivity as the timetable has it; paid with the end's month, each in the week of its
// Saturday. A notice worked bears none here: its days were worked.
//  * Monday to Saturday 9 hours, Friday 21 November 2025, 15 days: Saturday 22, Monday 24 -
//    Saturday 29, Monday 1 - Saturday 6 December: 13 x 9 = 117 hours, weeks 47 - 49;
//  * 30 days, to Sunday 21 December: 25 days (Monday 8 December included) x 9 = 225, weeks 47 - 51;
//  * a revision from Monday 1 December, Monday to Friday 4 hours: 7 x 9 + 5 x 4 = 83, Saturday 6
//    December without work;
//  * Tuesday 23 December 2025, 15 days, to Wednesday 7 January 2026: 13 days (Christmas, St
//    Stephen's, New Year's Day and Epiphany on working days among them) x 9 = 117, paid with
//    December 2025, weeks 52 of 2025 and 1 and 2 of 2026.
TEST(TKVTRegoleCessazione, TheHoursOfANoticePaidInLieu)
{
    struct Caso
    {
        const char* nome;
        QDate fine;
        QDate assunzione;
        bool revisione;
        Esito risposta;
        int giorni;
        double ore;
        QList<int> settimane;
        QDate ultimo;
    };
    const Caso casi[] = {
        {"15 days", kVenerdi21, QDate(2024, 10, 1), false, Esito::Pagato, 13, 117, {47, 48, 49}, QDate(2025, 12, 6)},
        {"30 days", kVenerdi21, QDate(2019, 10, 1), false, Esito::Pagato, 25, 225, {47, 48, 49, 50, 51},
         QDate(2025, 12, 20)},
        {"a new timetable from December", kVenerdi21, QDate(2024, 10, 1), true, Esito::Pagato, 12, 83, {47, 48, 49},
         QDate(2025, 12, 5)},
        {"across the year's end", QDate(2025, 12, 23), QDate(2024, 10, 1), false, Esito::Pagato, 13, 117, {52, 1, 2},
         QDate(2026, 1, 7)},
        {"the notice worked", kVenerdi21, QDate(2024, 10, 1), false, Esito::Lavorato, 0, 0, {}, QDate()},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTFineLetta letta;
        letta.Contratto = ConOrario(Contratto(caso.assunzione, 54), {1, 2, 3, 4, 5, 6}, 540, QDate(2025, 1, 1));
        if (caso.revisione)
            letta.RevisioniSuccessive = {ConOrario(Contratto(caso.assunzione, 20), {1, 2, 3, 4, 5}, 240,
                                                   QDate(2025, 12, 1))};
        letta.Data = caso.fine;
        letta.MeseMostrato = QDate(caso.fine.year(), caso.fine.month(), 1);
        letta.GiorniProva = 30;
        const SKVTCessazione d = TKVTRegoleCessazione(letta).Decidi(Causa::Licenziamento, caso.risposta);
        ASSERT_EQ(d.Ore.size(), caso.giorni);
        double minuti = 0;
        QList<int> settimane;
        for (const SKVTOrePreavviso& o : d.Ore)
        {
            EXPECT_GT(o.Data, caso.fine);
            EXPECT_EQ(o.Anno, caso.fine.year());
            EXPECT_EQ(o.Mese, caso.fine.month());
            minuti += o.Minuti;
            if (!settimane.contains(o.Settimana))
                settimane.append(o.Settimana);
        }
        EXPECT_DOUBLE_EQ(minuti / 60, caso.ore);
        EXPECT_EQ(settimane, caso.settimane);
        if (!d.Ore.isEmpty())
        {
            EXPECT_EQ(d.Ore.last().Data, caso.ultimo);
        }
    }
}

// A worker with a day of compulsory maternity on the end's day or after it is in the maternity
// protection (CCNL art. 25, c. 3: from the start of pregnancy to the end of the maternity leave she
// "non può essere licenziata, salvo che per giusta causa"; c. 4: her resignation in that period owes
// no notice): a dismissal, for just cause, owes no notice, nor does a resignation. A dismissal before
// the 31st day after the leave's last day gets double notice (CCNL art. 40: "i termini di preavviso
// sono raddoppiati"); the resignation's half is of the notice as it stands. 54 hours a week, one year
// of service: 15 days.
TEST(TKVTRegoleCessazione, TheMaternityProtectionAndTheNoticeDoubledAfterTheLeave)
{
    struct Caso
    {
        const char* nome;
        QDate ultima;   // last maternity day before the end
        QDate inCorso;  // first on or after it
        Causa causa;
        bool giustaCausa;
        bool tutela;
        bool raddoppiato;
        TKVTSenzaPreavviso senza;
        double giorni;
    };
    const Caso casi[] = {
        {"a dismissal for just cause on maternity leave", QDate(2025, 11, 20), QDate(2025, 11, 22),
         Causa::Licenziamento, true, true, false, TKVTSenzaPreavviso::GiustaCausa, 0},
        {"a resignation on maternity leave", QDate(2025, 11, 20), QDate(2025, 11, 21), Causa::Dimissioni, false, true,
         false, TKVTSenzaPreavviso::DimissioniMaternita, 0},
        {"pregnant, the leave to come", {}, QDate(2026, 1, 5), Causa::Dimissioni, false, true, false,
         TKVTSenzaPreavviso::DimissioniMaternita, 0},
        {"dismissed 30 days after the leave: doubled", QDate(2025, 10, 22), {}, Causa::Licenziamento, false, false,
         true, TKVTSenzaPreavviso::Dovuto, 30},
        {"dismissed on the 31st day after it: as it stands", QDate(2025, 10, 21), {}, Causa::Licenziamento, false,
         false, false, TKVTSenzaPreavviso::Dovuto, 15},
        {"a resignation 30 days after the leave: half of 15", QDate(2025, 10, 22), {}, Causa::Dimissioni, false,
         false, true, TKVTSenzaPreavviso::Dovuto, 7.5},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTFineLetta letta;
        letta.Contratto = Contratto(QDate(2024, 10, 1), 54);
        letta.Data = kVenerdi21;
        letta.MeseMostrato = kNovembre;
        letta.GiorniProva = 30;
        letta.Donna = true;
        letta.UltimaMaternita = caso.ultima;
        letta.MaternitaInCorso = caso.inCorso;
        const TKVTRegoleCessazione regole(letta);
        EXPECT_EQ(regole.TutelaMaternita(), caso.tutela);
        EXPECT_EQ(regole.PreavvisoRaddoppiato(), caso.raddoppiato);
        EXPECT_EQ(regole.SenzaPreavviso(caso.causa, caso.giustaCausa), caso.senza);
        EXPECT_EQ(regole.GiorniPreavviso(caso.causa, caso.giustaCausa), caso.giorni);
        const SKVTCessazione d = regole.Decidi(caso.causa, Esito::Pagato, caso.giustaCausa);
        EXPECT_EQ(d.SenzaPreavviso, caso.senza);
        EXPECT_EQ(d.GiorniPreavviso, caso.giorni);
        EXPECT_EQ(d.Preavviso, caso.giorni == 0                  ? Esito::NonDovuto
                               : caso.causa == Causa::Dimissioni ? Esito::Trattenuto
                                                                 : Esito::Pagato);
        EXPECT_EQ(d.GiorniIndennita, caso.giorni);
    }
}

// The maternity protection is a rule of the decision, not only of the question: a dismissal of a
// worker in the protection not for just cause is refused, whatever was asked before, in the trial
// period too (CCNL art. 25 c. 3 admits just cause only; the law's exception for a failed trial,
// D.Lgs. 151/2001 art. 54 c. 3 lett. d, does not reach domestic work, art. 62). The words name the
// leave's first day, Monday 16 November 2026 for an end on Friday 20 November.
TEST(TKVTRegoleCessazione, TheMaternityProtectionIsARuleOfTheDecisionInTheTrialToo)
{
    struct Caso
    {
        const char* nome;
        QDate assunzione;
        bool giustaCausa;
        const char* rifiuto;
        bool donna = true; // the person's record says the sex
    };
    const char* tutela = "ERRORE: la lavoratrice ha giorni di maternità dal 16/11/2026: dall'inizio della gravidanza "
                         "alla fine del congedo di maternità non può essere licenziata, salvo che per giusta causa (CCNL "
                         "lavoro domestico, art. 25)%1 Il licenziamento non è stato registrato.";
    const QString fuoriProva = QString::fromUtf8(tutela).arg(QStringLiteral("."));
    const QString inProva = QString::fromUtf8(tutela).arg(QStringLiteral(", anche durante il periodo di prova."));
    const Caso casi[] = {
        {"past the trial", QDate(2025, 10, 1), false, nullptr},
        {"in the trial period", QDate(2026, 11, 2), false, nullptr},
        {"for just cause", QDate(2025, 10, 1), true, ""},
        {"for just cause in the trial period", QDate(2026, 11, 2), true, ""},
        // Maternity days are a woman's whatever the person's record says.
        {"the person's record without the sex", QDate(2025, 10, 1), false, nullptr, false},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTFineLetta letta;
        letta.Contratto = Contratto(caso.assunzione, 54);
        letta.Data = QDate(2026, 11, 20);
        letta.MeseMostrato = QDate(2026, 11, 1);
        letta.GiorniProva = 30;
        letta.Donna = caso.donna;
        letta.UltimaMaternita = QDate(2026, 11, 19);
        letta.MaternitaInCorso = QDate(2026, 11, 16);
        const bool prova = caso.assunzione.year() == 2026;
        const QString atteso = caso.rifiuto ? QString::fromUtf8(caso.rifiuto) : prova ? inProva : fuoriProva;
        const SKVTCessazione d = TKVTRegoleCessazione(letta).Decidi(Causa::Licenziamento, Esito::Pagato, caso.giustaCausa);
        EXPECT_EQ(d.Rifiuto, atteso);
        if (caso.giustaCausa)
        {
            EXPECT_EQ(d.Preavviso, Esito::NonDovuto);
            EXPECT_EQ(d.SenzaPreavviso, prova ? TKVTSenzaPreavviso::PeriodoDiProva : TKVTSenzaPreavviso::GiustaCausa);
        }
    }
}
