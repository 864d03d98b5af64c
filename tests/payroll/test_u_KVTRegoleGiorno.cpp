#include "u_KVTRegoleGiorno.h"

#include <gtest/gtest.h>

// The rules of one day of the month page, as a table: the day's rows, the timetable's minutes of
// the weekday, the movement written, and what the rules answer (the refusal, or the rows that go,
// the minutes of work put back and what the user is told). Wednesday 12/03/2025.

namespace
{
SKVTTipoMovimento Tipo(const char* codice, const char* descrizione, const char* categoria, int comportamento)
{
    SKVTTipoMovimento t = InizializzaTipoMovimento();
    t.Codice = QString::fromLatin1(codice);
    t.Descrizione = QString::fromLatin1(descrizione);
    t.Categoria = QString::fromLatin1(categoria);
    t.Comportamento = comportamento;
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
        Tipo("STR25", "STRAORDINARIO 25%", "LAVORATO", 0),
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
