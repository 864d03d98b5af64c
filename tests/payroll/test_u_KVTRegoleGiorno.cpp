#include "u_KVTRegoleGiorno.h"

#include <gtest/gtest.h>

// The rules of one day of the month page, as a table: the day's rows, the timetable's minutes of
// the weekday, the movement written, and what the rules answer (the refusal, or the rows that go,
// the minutes of work put back and what the user is told). Wednesday 12/03/2025.

namespace
{
SKVTTipoMovimento Tipo(const char* codice, const char* descrizione, const char* categoria, int comportamento,
                       double moltiplicatore = 1)
{
    SKVTTipoMovimento t = InizializzaTipoMovimento();
    t.Codice = QString::fromLatin1(codice);
    t.Descrizione = QString::fromLatin1(descrizione);
    t.Categoria = QString::fromLatin1(categoria);
    t.Comportamento = comportamento;
    t.Moltiplicatore = moltiplicatore;
    return t;
}

SKVTElencoTipiMovimento Catalogo()
{
    SKVTElencoTipiMovimento tipi;
    tipi.Elementi = {
        Tipo("ORD", "ORDINARIO", "LAVORATO", 0),
        Tipo("FER", "FERIE", "NON_LAVORATO", 2),
        Tipo("MAL", "MALATTIA", "NON_LAVORATO", 2),
        Tipo("ASS", "ASSENZA NON RETRIBUITA", "NON_LAVORATO", 1),
        Tipo("PROR", "PERMESSO RETRIBUITO", "NON_LAVORATO", 1),
        Tipo("STR25", "STRAORDINARIO 25%", "LAVORATO", 1, 1.25),
        Tipo("STR50", "STRAORDINARIO 50%", "LAVORATO", 1, 1.5),
        Tipo("STR60", "STRAORDINARIO 60%", "LAVORATO", 1, 1.6),
        Tipo("ORD40", "RIPOSO 40%", "LAVORATO", 1, 1.4),
        Tipo("ORD20", "NOTTURNO 20%", "LAVORATO", 1, 0.2),
        Tipo("STR60GG", "FESTIVO A GIORNATA", "LAVORATO", 2, 1.6),
        Tipo("INDPRE", "PREAVVISO", "LIQUIDAZIONE", 2),
    };
    tipi.NumeroElementi = static_cast<int>(tipi.Elementi.size());
    return tipi;
}

const QDate kGiorno(2025, 3, 12);
const QString kRegola = QStringLiteral("Le ore di assenza si tolgono dalle ore del giorno: ");
} // namespace

TEST(TKVTRegoleGiorno, WhatADayTakesAndWhatFollows)
{
    struct Caso
    {
        const char* nome;
        bool pagaOraria;
        QList<SKVTRigaGiorno> righe;
        double orario; // the timetable's minutes of the weekday
        const char* codice;
        double quantita;
        bool azzerato;
        QString rifiuto;
        QStringList elimina;
        double ordinario; // minutes of work put back
        QString avviso;
    };
    const Caso casi[] = {
        {"holidays on a worked day replace its work and its hour leave", false, {{"ORD", 540}, {"PROR", 60}}, 540,
         "FER", 1, false, {}, {"ORD", "PROR"}, 0, {}},
        {"a second whole-day absence", false, {{"FER", 1}}, 540, "MAL", 1, false,
         "Il giorno 12/03/2025 contiene già FERIE, un'assenza per l'intera giornata: non vi si può aggiungere "
         "MALATTIA. Per cambiare l'assenza del giorno fare clic sul suo valore e scegliere \"Sostituisci valori\", "
         "oppure eliminarla prima.",
         {}, 0, {}},
        {"work on a day of holidays", false, {{"FER", 1}}, 540, "ORD", 540, false,
         "Il giorno 12/03/2025 contiene già FERIE, un'assenza per l'intera giornata: non vi si può aggiungere "
         "ORDINARIO. Per cambiare l'assenza del giorno fare clic sul suo valore e scegliere \"Sostituisci valori\", "
         "oppure eliminarla prima.",
         {}, 0, {}},
        {"holidays zeroed (paid, not taken) stand beside the work", false, {{"ORD", 540}}, 540, "FER", 1, true, {},
         {}, 0, {}},
        {"overtime on a day of holidays", false, {{"FER", 1}}, 540, "STR25", 120, false, {}, {}, 0, {}},
        // Monthly pay: the day's work is brought back to the timetable, 7 h → 9 h.
        {"absence, monthly pay, work lowered to 7 h", false, {{"ORD", 420}}, 540, "ASS", 120, false, {}, {}, 120,
         kRegola + "il ORDINARIO del giorno 12/03/2025 è stato riportato da 07:00 a 09:00, così le ore di assenza "
                   "non sono tolte due volte."},
        // Hourly pay: 2 h of 4 h written is taken to hold the absence: 2 + 2 = 4 h, at most the timetable.
        {"absence, hourly pay, work lowered to 2 h of 4", true, {{"ORD", 120}}, 240, "ASS", 120, false, {}, {}, 120,
         kRegola + "il ORDINARIO del giorno 12/03/2025 è stato riportato da 02:00 a 04:00, così le ore di assenza "
                   "non sono tolte due volte."},
        {"absence, hourly pay, the whole day's work there", true, {{"ORD", 240}}, 240, "ASS", 120, false, {}, {}, 0,
         {}},
        // 10 h of absence on a 9 h day.
        {"absence beyond the day's work", false, {{"ORD", 540}}, 540, "ASS", 600, false,
         kRegola + "il giorno 12/03/2025 ha 09:00 di ORDINARIO e le ore di ASSENZA NON RETRIBUITA sarebbero 10:00. "
                   "Indicare al massimo 09:00 di assenza.",
         {}, 0, {}},
        // 1 h already absent, 9 h more asked: 10 h against 9.
        {"absence added to an absence beyond the day's work", false, {{"ORD", 540}, {"ASS", 60}}, 540, "ASS", 540,
         false,
         kRegola + "il giorno 12/03/2025 ha 09:00 di ORDINARIO e le ore di ASSENZA NON RETRIBUITA sarebbero 10:00. "
                   "Indicare al massimo 08:00 di assenza.",
         {}, 0, {}},
        {"absence, hourly pay, a day outside the timetable", true, {}, 0, "ASS", 120, false,
         kRegola + "il giorno 12/03/2025 non ha ore di ORDINARIO da cui togliere le ore di ASSENZA NON RETRIBUITA.",
         {}, 0, {}},
        {"absence, monthly pay, the day's work removed before", false, {}, 540, "ASS", 120, false, {}, {}, 540,
         kRegola + "al giorno 12/03/2025 è stato rimesso il ORDINARIO di 09:00, così le ore di assenza non sono "
                   "tolte due volte."},
        // 3 h absent: the work may not go down to 2 h.
        {"work written below the day's absence", false, {{"ASS", 180}}, 540, "ORD", 120, false,
         "Il giorno 12/03/2025 ha 03:00 di ASSENZA NON RETRIBUITA, che si tolgono dalle ore del giorno: il "
         "ORDINARIO non può scendere a 02:00. Ridurre prima l'assenza.",
         {}, 0, {}},
        {"work written above the day's absence", false, {{"ASS", 180}}, 540, "ORD", 540, false, {}, {}, 0, {}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const TKVTRegoleGiorno regole(Catalogo(), QStringLiteral("ORD"), c.pagaOraria);
        SKVTSeguitoGiorno seguito;
        EXPECT_EQ(regole.Verifica(kGiorno, c.righe, c.orario, QString::fromLatin1(c.codice), c.quantita, c.azzerato,
                                  seguito),
                  c.rifiuto);
        EXPECT_EQ(seguito.Elimina, c.elimina);
        EXPECT_DOUBLE_EQ(seguito.Ordinario, c.ordinario);
        EXPECT_EQ(seguito.Avviso, c.avviso);
    }
}

// Removing the day's work takes its unpaid absence with it (there are no hours left to take it
// off), and says so; removing anything else, or a day without absence, asks nothing more.
TEST(TKVTRegoleGiorno, RemovingTheDaysWorkTakesItsAbsenceAlong)
{
    const TKVTRegoleGiorno regole(Catalogo(), QStringLiteral("ORD"), false);
    const SKVTSeguitoGiorno seguito = regole.Rimozione(kGiorno, {{"ORD", 540}, {"ASS", 120}}, QStringLiteral("ORD"));
    EXPECT_EQ(seguito.Elimina, QStringList{QStringLiteral("ASS")});
    EXPECT_EQ(seguito.Avviso, QStringLiteral("Il giorno 12/03/2025 non ha più ORDINARIO: sono state tolte anche le "
                                             "02:00 di ASSENZA NON RETRIBUITA, che si toglievano dalle sue ore."));
    EXPECT_TRUE(regole.Rimozione(kGiorno, {{"ORD", 540}}, QStringLiteral("ORD")).Elimina.isEmpty());
    EXPECT_TRUE(regole.Rimozione(kGiorno, {{"PROR", 60}, {"ASS", 120}}, QStringLiteral("PROR")).Elimina.isEmpty());
}

// A day holds 24 hours at most: its ordinary work, its overtime and work on the rest day, its
// leave counted in hours. The night supplement (paid at a fraction of the hour) is an increase on
// hours already there and unpaid absence is taken off the ordinary work: neither adds hours; nor
// do whole-day absences and the days of notice. Hourly pay, Thursday 10/07/2025 (never a day of
// rows ORD, STR25, STR50, STR60 and ORD40 of 10 hours each, 50 hours paid).
TEST(TKVTRegoleGiorno, ADayHoldsTwentyFourHoursAtMost)
{
    const QDate giovedi(2025, 7, 10);
    const QString limite = QStringLiteral("Un giorno ha al massimo 24 ore: il giorno 10/07/2025 ha già ");
    struct Caso
    {
        const char* nome;
        QList<SKVTRigaGiorno> righe;
        const char* codice;
        double quantita;
        QString rifiuto;
    };
    const Caso casi[] = {
        {"work and overtime of 10 h each, the second", {{"ORD", 600}}, "STR25", 600, {}},
        {"the third: 30 h",
         {{"ORD", 600}, {"STR25", 600}},
         "STR50",
         600,
         limite + "20:00 di lavoro e di permessi a ore e con 10:00 di STRAORDINARIO 50% sarebbero 30:00. Indicare al "
                  "massimo 04:00 di STRAORDINARIO 50%."},
        {"exactly 24 h", {{"ORD", 600}, {"STR25", 600}}, "STR50", 240, {}},
        {"a minute past a full day",
         {{"ORD", 600}, {"STR25", 600}, {"STR50", 240}},
         "ORD40",
         1,
         limite + "24:00 di lavoro e di permessi a ore: non vi si possono aggiungere ore di RIPOSO 40%."},
        {"hour leave counts",
         {{"ORD", 1200}, {"PROR", 180}},
         "STR60",
         120,
         limite + "23:00 di lavoro e di permessi a ore e con 02:00 di STRAORDINARIO 60% sarebbero 25:00. Indicare al "
                  "massimo 01:00 di STRAORDINARIO 60%."},
        {"work written on a day of hour leave",
         {{"PROR", 600}},
         "ORD",
         900,
         limite + "10:00 di lavoro e di permessi a ore e con 15:00 di ORDINARIO sarebbero 25:00. Indicare al massimo "
                  "14:00 di ORDINARIO."},
        {"a whole day's work on the rest day counts",
         {{"ORD", 1200}},
         "STR60GG",
         300,
         limite + "20:00 di lavoro e di permessi a ore e con 05:00 di FESTIVO A GIORNATA sarebbero 25:00. Indicare al "
                  "massimo 04:00 di FESTIVO A GIORNATA."},
        {"the night supplement adds no hours", {{"ORD", 1440}}, "ORD20", 480, {}},
        {"unpaid absence adds no hours", {{"ORD", 1440}}, "ASS", 120, {}},
        {"days of notice add no hours", {{"ORD", 1440}}, "INDPRE", 480, {}},
        {"a whole-day absence on a full day", {{"ORD", 900}, {"STR25", 540}}, "FER", 1, {}},
        {"an absence raising the work past the day",
         {{"ORD", 120}, {"STR25", 1260}},
         "ASS",
         120,
         limite + "23:00 di lavoro e di permessi a ore e con 02:00 di ASSENZA NON RETRIBUITA sarebbero 25:00. Indicare "
                  "al massimo 01:00 di ASSENZA NON RETRIBUITA."},
    };
    const TKVTRegoleGiorno regole(Catalogo(), QStringLiteral("ORD"), true);
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTSeguitoGiorno seguito;
        EXPECT_EQ(regole.Verifica(giovedi, c.righe, 240, QString::fromLatin1(c.codice), c.quantita, false, seguito),
                  c.rifiuto);
        if (!c.rifiuto.isEmpty())
        {
            EXPECT_TRUE(seguito.Elimina.isEmpty());
            EXPECT_EQ(seguito.Ordinario, 0);
        }
    }

    // A day stored with more (by an earlier version, an import) cannot be paid.
    EXPECT_EQ(
        regole.OltreIlGiorno(
            giovedi, {{"ORD", 600}, {"STR25", 600}, {"STR50", 600}, {"STR60", 600}, {"ORD40", 600}, {"ORD20", 600}}),
        QStringLiteral("il giorno 10/07/2025 ha 50:00 di lavoro e di permessi a ore, più delle 24 ore di un "
                       "giorno: correggere i movimenti del giorno nella pagina del cedolino."));
    EXPECT_EQ(regole.OltreIlGiorno(giovedi, {{"ORD", 1440}, {"ORD20", 480}, {"ASS", 60}, {"FER", 1}}), QString());
}

// A day typed for a movement lies within the relationship: hired on Monday 05/10/2026, dismissed
// on Wednesday 28/10/2026. A row the clerk or an import typed for a day outside it stops the
// month; the program's own rows that stand for the month or a balance (the hidden monthly values
// and accruals, Speciale 1 and -1; the opening balances, Deposito 1; the hidden rows a settlement
// books) may lie outside the days and do not.
TEST(TKVTRegoleGiorno, ADayOutsideTheRelationshipTakesNoMovement)
{
    const TKVTRegoleGiorno regole(Catalogo(), QString(), false);
    SKVTDatiContratto c = InizializzaDatiContratto();
    c.DataAss = QDate(2026, 10, 5);
    c.DataLic = QDate(2026, 10, 28);
    const QString prima = QStringLiteral("il giorno 04/10/2026 viene prima dell'assunzione del 05/10/2026");
    const QString dopo = QStringLiteral("il giorno 29/10/2026 viene dopo la cessazione del rapporto del 28/10/2026");
    struct Caso
    {
        const char* nome;
        QDate giorno;
        int speciale, deposito, nascosto;
        QString fuori; // FuoriDalRapporto
        bool mese;     // MeseConGiornoFuori refuses the month
    };
    const Caso casi[] = {
        {"the Sunday before the hiring", {2026, 10, 4}, 0, 0, 0, prima, true},
        {"the hiring day", {2026, 10, 5}, 0, 0, 0, {}, false},
        {"the dismissal day", {2026, 10, 28}, 0, 0, 0, {}, false},
        {"the day after the dismissal", {2026, 10, 29}, 0, 0, 0, dopo, true},
        {"a hidden monthly value before the hiring", {2026, 10, 4}, 1, 0, 1, prima, false},
        {"an accrual after the dismissal", {2026, 10, 29}, -1, 0, 0, dopo, false},
        {"an opening balance before the hiring", {2026, 10, 4}, 0, 1, 0, prima, false},
        {"a hidden settlement row after the dismissal", {2026, 10, 29}, 0, 0, 1, dopo, false},
    };
    for (const Caso& k : casi)
    {
        SCOPED_TRACE(k.nome);
        EXPECT_EQ(TKVTRegoleGiorno::FuoriDalRapporto(k.giorno, c), k.fuori);
        SKVTMovimento r = InizializzaMovimento();
        r.Data = k.giorno;
        r.MovimentiTipi_Codice = QStringLiteral("MAL");
        r.Speciale = k.speciale;
        r.Deposito = k.deposito;
        r.Nascosto = k.nascosto;
        EXPECT_EQ(regole.MeseConGiornoFuori(r, c),
                  k.mese ? k.fuori + QStringLiteral(" e ha un movimento di MALATTIA, che non si paga: eliminarlo nella "
                                                    "pagina del cedolino.")
                         : QString());
        EXPECT_EQ(regole.RifiutoFuoriDalRapporto(k.giorno, c, QStringLiteral("MAL")).isEmpty(), k.fuori.isEmpty());
    }
    // A contract not dismissed (no date, or the no-date) has no end.
    for (const QDate& fine : {QDate(), DataNulla()})
    {
        c.DataLic = fine;
        EXPECT_EQ(TKVTRegoleGiorno::FuoriDalRapporto(QDate(2030, 1, 1), c), QString());
    }
}

// A fixed term ends the relationship on its term when no end is recorded: a carer hired on Monday
// 01/06/2026 to Wednesday 15/07/2026. The day after the term takes no movement, in words that say
// the term ends the relationship that day and how a revision of the contract with a later term
// extends it; the term day takes it. A later revision goes on with the relationship, and an end
// recorded on the term is said as any recorded end. A later revision that brings the term forward
// (June's to 31/07/2026, July's to 15/07/2026) ends it on the newer term, and the words name that
// term, "viene dopo il 15/07/2026", not June's "il 31/07/2026".
TEST(TKVTRegoleGiorno, ADayAfterAFixedTermTakesNoMovementWithNoEndRecorded)
{
    const TKVTRegoleGiorno regole(Catalogo(), QString(), false);
    SKVTDatiContratto determinato = InizializzaDatiContratto();
    determinato.DataInizioVal = QDate(2026, 6, 1);
    determinato.DataAss = QDate(2026, 6, 1);
    determinato.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
    determinato.DataFineContratto = QDate(2026, 7, 15);
    SKVTDatiContratto prorogato = determinato;
    prorogato.DataFineVal = QDate(2026, 8, 1);
    SKVTDatiContratto cessato = determinato;
    cessato.DataLic = QDate(2026, 7, 15);
    // June's revision with the term on 31 July, a revision from 1 July bringing it to 15 July: the
    // relationship's last day is the newest revision's term, whatever revision the month shows.
    SKVTDatiContratto accorciato = determinato;
    accorciato.DataFineContratto = QDate(2026, 7, 31);
    accorciato.DataFineVal = QDate(2026, 7, 1);
    accorciato.Rapporto.Letti = true;
    accorciato.Rapporto.DataAss = determinato.DataAss;
    accorciato.Rapporto.TipoAssunzione = determinato.TipoAssunzione;
    accorciato.Rapporto.Termine = QDate(2026, 7, 15);
    accorciato.Rapporto.InizioRevisione = QDate(2026, 7, 1);
    // The refusal of a day typed, and the month's refusal of a row of MAL stored on it.
    const auto rifiuto = [](const QString& fuori)
    {
        return u'I' + fuori.mid(1) +
               QStringLiteral(": non vi si può registrare MALATTIA. I giorni fuori dal rapporto di lavoro (in grigio "
                              "nella pagina del cedolino) non hanno movimenti.");
    };
    const auto mese = [](const QString& fuori)
    {
        return fuori +
               QStringLiteral(" e ha un movimento di MALATTIA, che non si paga: eliminarlo nella pagina del cedolino");
    };
    const QString termine = QStringLiteral("il giorno 16/07/2026 viene dopo il 15/07/2026, giorno in cui il rapporto "
                                           "cessa alla scadenza del termine del contratto a tempo determinato");
    const QString cessazione =
        QStringLiteral("il giorno 16/07/2026 viene dopo la cessazione del rapporto del 15/07/2026");
    const QString prima = QStringLiteral("il giorno 31/05/2026 viene prima dell'assunzione del 01/06/2026");
    const struct
    {
        const char* nome;
        const SKVTDatiContratto& contratto;
        QDate giorno;
        QString fuori;   // FuoriDalRapporto
        QString rifiuto; // RifiutoFuoriDalRapporto of MAL
        QString mese;    // MeseConGiornoFuori of a row of MAL
    } casi[] = {
        {"the term day", determinato, {2026, 7, 15}, {}, {}, {}},
        {"the day after the term", determinato, {2026, 7, 16}, termine,
         rifiuto(termine) +
             QStringLiteral(" Per prorogare il rapporto, creare una revisione del contratto con un termine "
                            "successivo."),
         mese(termine) +
             QStringLiteral(" o prorogare il rapporto con una revisione del contratto con un termine successivo.")},
        {"the day before the hiring", determinato, {2026, 5, 31}, prima, rifiuto(prima), mese(prima) + u'.'},
        {"the term brought to 15/07/2026 by a later revision", accorciato, {2026, 7, 16}, termine,
         rifiuto(termine) +
             QStringLiteral(" Per prorogare il rapporto, creare una revisione del contratto con un termine "
                            "successivo."),
         mese(termine) +
             QStringLiteral(" o prorogare il rapporto con una revisione del contratto con un termine successivo.")},
        {"a later revision from 01/08/2026", prorogato, {2026, 7, 16}, {}, {}, {}},
        {"the end recorded on the term", cessato, {2026, 7, 16}, cessazione, rifiuto(cessazione),
         mese(cessazione) + u'.'},
    };
    for (const auto& k : casi)
    {
        SCOPED_TRACE(k.nome);
        EXPECT_EQ(TKVTRegoleGiorno::FuoriDalRapporto(k.giorno, k.contratto), k.fuori);
        EXPECT_EQ(regole.RifiutoFuoriDalRapporto(k.giorno, k.contratto, QStringLiteral("MAL")), k.rifiuto);
        SKVTMovimento r = InizializzaMovimento();
        r.Data = k.giorno;
        r.MovimentiTipi_Codice = QStringLiteral("MAL");
        EXPECT_EQ(regole.MeseConGiornoFuori(r, k.contratto), k.mese);
    }
}
