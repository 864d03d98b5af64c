#include "kvt_test_movimenti.h"
#include "u_KVTOperazioneGiorno.h"

#include <gtest/gtest.h>

// The decision of one day of a bulk operation, as a table: the operation, the contract, what was
// read of the day (its holiday class, its ordinary rows, the quantity it replaces) and what the
// day does (the rows removed, the row written and whether a missing one is created, what the
// day's rules ask after it, or the refusal). March 2025: Sunday 9, Tuesday 11, Wednesday 12.

namespace
{
SKVTTipoMovimento Tipo(const char* codice, const char* descrizione, const char* categoria, int comportamento,
                       double forza = 0)
{
    SKVTTipoMovimento t = InizializzaTipoMovimento();
    t.Codice = QString::fromLatin1(codice);
    t.Descrizione = QString::fromLatin1(descrizione);
    t.Categoria = QString::fromLatin1(categoria);
    t.Comportamento = comportamento;
    t.ForzaQuantita = forza;
    return t;
}

SKVTElencoTipiMovimento Catalogo()
{
    SKVTElencoTipiMovimento tipi;
    tipi.Elementi = {
        Tipo("ORD", "ORDINARIO", "LAVORATO", 0),
        Tipo("FES", "FESTIVITA'", "NON_LAVORATO", 2),
        Tipo("FER", "FERIE", "NON_LAVORATO", 2),
        Tipo("MAL", "MALATTIA", "NON_LAVORATO", 2),
        Tipo("ASS", "ASSENZA NON RETRIBUITA", "NON_LAVORATO", 1),
        Tipo("STR25", "STRAORDINARIO 25%", "LAVORATO", 0),
        Tipo("VITTO", "VITTO", "VALORE_MENSILE", 3, 1),
    };
    tipi.NumeroElementi = static_cast<int>(tipi.Elementi.size());
    return tipi;
}

const QString kNum = QStringLiteral("00001");
const QDate kDom9(2025, 3, 9);
const QDate kMar11(2025, 3, 11);
const QDate kMer12(2025, 3, 12);
const QDate kPrimo(2025, 3, 1);
const QDate kUltimo(2025, 3, 31);

/// The contracts of the table: live-in monthly pay Monday to Saturday 8 hours, hourly pay Monday,
/// Wednesday and Friday 3 hours, both resting on Sunday.
enum class Contratto
{
    Convivente,
    ConviventeAddebito, ///< holidays on the rest day charged (AddebitoFERNG)
    AssuntoIl15,
    LicenziatoIl20,
    AOre,
};

SKVTDatiContratto Revisione(Contratto quale)
{
    switch (quale)
    {
    case Contratto::Convivente:
        return Convivente(kNum);
    case Contratto::ConviventeAddebito:
    {
        SKVTDatiContratto c = Convivente(kNum);
        c.AddebitoFERNG = true;
        c.MinutiGiornalieri = 400;
        return c;
    }
    case Contratto::AssuntoIl15:
        return ContrattoProva(kNum, 0, {1, 2, 3, 4, 5, 6}, 480, QDate(2025, 3, 15));
    case Contratto::LicenziatoIl20:
    {
        SKVTDatiContratto c = Convivente(kNum);
        c.DataLic = QDate(2025, 3, 20);
        return c;
    }
    case Contratto::AOre:
        return AOre(kNum);
    }
    return Convivente(kNum);
}

/// The fields of a row the decision sets, as one line: day, code, quantity, Deposito, Speciale,
/// Azzerato, Automatico, Nascosto; "-" for no row.
std::string Descrivi(const std::optional<SKVTMovimento>& m)
{
    if (!m)
        return "-";
    return QStringLiteral("%1 %2 %3 dep %4 spe %5 azz %6 aut %7 nasc %8")
        .arg(m->Data.toString(QStringLiteral("dd/MM")), m->MovimentiTipi_Codice, QString::number(m->Quantita, 'g', 15))
        .arg(m->Deposito)
        .arg(m->Speciale)
        .arg(m->Azzerato ? 1 : 0)
        .arg(m->Automatico)
        .arg(m->Nascosto)
        .toStdString();
}

using TKVTEsito = SKVTDecisioneGiorno::TKVTEsito;

const char* NomeEsito(TKVTEsito e)
{
    switch (e)
    {
    case TKVTEsito::Nulla:
        return "Nulla";
    case TKVTEsito::Eseguito:
        return "Eseguito";
    case TKVTEsito::Fallito:
        return "Fallito";
    case TKVTEsito::Rifiutato:
        return "Rifiutato";
    }
    return "?";
}

/// One operation on one day.
struct Caso
{
    const char* nome;
    Contratto contratto;
    int operazione;
    const char* codice;
    double quantita;
    bool periodo; // Dal 01/03 Al 31/03, otherwise the day alone
    QDate giorno;
    int classe;
    // Expected.
    TKVTEsito esito;
    std::string elimina;
    std::string scrivi;
    bool crea;
    // Variations of the operation.
    const char* codiceNuovo = "";
    double quantitaNuova = 0;
    double sostituita = 0;
    int deposito = 0;
    bool regole = false;
    QList<SKVTRigaGiorno> righe = {};
    const char* codiceFestivo = "FES";
    // Expected of the day's rules.
    QString motivo = {};
    QStringList seguitoElimina = {};
    double seguitoOrdinario = 0;
    QString avviso = {};
    QString lasciato = {};
};

void Verifica(const Caso& c)
{
    SCOPED_TRACE(c.nome);
    SKVTWizardMovimenti w = InizializzaWizardMovimenti();
    w.Contratto = Revisione(c.contratto);
    w.Operazione = c.operazione;
    w.MovimentiTipi_Codice = QString::fromLatin1(c.codice);
    w.MovimentiTipi_CodiceNuovo = QString::fromLatin1(c.codiceNuovo);
    w.Quantita = c.quantita;
    w.QuantitaNuova = c.quantitaNuova;
    w.Dal = c.periodo ? kPrimo : c.giorno;
    w.Al = c.periodo ? kUltimo : c.giorno;
    w.Deposito = c.deposito;
    const TKVTOperazioneGiorno decisione(w, Catalogo(), QStringLiteral("ORD"), QString::fromLatin1(c.codiceFestivo),
                                         c.regole);
    SKVTGiornoOperazione giorno;
    giorno.Data = c.giorno;
    giorno.Classe = c.classe;
    giorno.Righe = c.righe;
    giorno.QuantitaSostituita = c.sostituita;
    const SKVTDecisioneGiorno d = decisione.Decidi(giorno);
    EXPECT_STREQ(NomeEsito(d.Esito), NomeEsito(c.esito));
    EXPECT_EQ(d.Motivo, c.motivo);
    EXPECT_EQ(Descrivi(d.Elimina), c.elimina);
    EXPECT_EQ(Descrivi(d.Scrivi), c.scrivi);
    EXPECT_EQ(d.Crea, c.crea);
    EXPECT_EQ(d.Seguito.Elimina, c.seguitoElimina);
    EXPECT_DOUBLE_EQ(d.Seguito.Ordinario, c.seguitoOrdinario);
    EXPECT_EQ(d.Seguito.Avviso, c.avviso);
    EXPECT_EQ(d.Lasciato, c.lasciato);
}

const QString kGiaFerie = QStringLiteral(
    "Il giorno 12/03/2025 contiene già FERIE, un'assenza per l'intera giornata: non vi si può aggiungere %1. Per "
    "cambiare l'assenza del giorno fare clic sul suo valore e scegliere \"Sostituisci valori\", oppure eliminarla "
    "prima.");
} // namespace

// An insert ("Inserisci valori") over a period: the day's class and the employment decide the
// row; a quantity of 0 is the timetable's, 1e-08 a day present without time.
TEST(TKVTOperazioneGiorno, AnInsertOverAPeriodFollowsTheDaysAndTheEmployment)
{
    const Caso casi[] = {
        {"a working day takes the timetable's minutes", Contratto::Convivente, 2, "ORD", 0, true, kMer12, 0,
         TKVTEsito::Eseguito, "-", "12/03 ORD 480 dep 0 spe 0 azz 0 aut 0 nasc 0", true},
        {"a working day outside the timetable gets nothing, not created", Contratto::AOre, 2, "ORD", 0, true, kMar11, 0,
         TKVTEsito::Eseguito, "-", "11/03 ORD 0 dep 0 spe 0 azz 0 aut 0 nasc 0", false},
        {"a quantity given is kept on a working day", Contratto::Convivente, 2, "STR25", 90, true, kMer12, 0,
         TKVTEsito::Eseguito, "-", "12/03 STR25 90 dep 0 spe 0 azz 0 aut 0 nasc 0", true},
        // -1e-08 is the contract's minutes a day, whatever the timetable holds that weekday.
        {"the contract's minutes a day", Contratto::AOre, 2, "ORD", -1e-08, true, kMar11, 0, TKVTEsito::Eseguito, "-",
         "11/03 ORD 180 dep 0 spe 0 azz 0 aut 0 nasc 0", true},
        {"the rest day gets nothing", Contratto::Convivente, 2, "ORD", 0, true, kDom9, 2, TKVTEsito::Eseguito, "-",
         "09/03 ORD 0 dep 0 spe 0 azz 0 aut 0 nasc 0", false},
        {"a holiday worked is a FESTIVO row of the day's minutes", Contratto::Convivente, 2, "ORD", 0, true, kMer12, 1,
         TKVTEsito::Eseguito, "-", "12/03 FES 480 dep 0 spe 0 azz 0 aut 0 nasc 0", true},
        {"the patron saint as a holiday", Contratto::Convivente, 2, "ORD", 0, true, kMer12, 4, TKVTEsito::Eseguito, "-",
         "12/03 FES 480 dep 0 spe 0 azz 0 aut 0 nasc 0", true},
        {"a holiday outside the timetable is a day present", Contratto::AOre, 2, "ORD", 0, true, kMar11, 1,
         TKVTEsito::Eseguito, "-", "11/03 FES 1e-08 dep 0 spe 0 azz 0 aut 0 nasc 0", true},
        {"a quantity given on a holiday outside the timetable is a day present", Contratto::AOre, 2, "ORD", 120, true,
         kMar11, 1, TKVTEsito::Eseguito, "-", "11/03 FES 1e-08 dep 0 spe 0 azz 0 aut 0 nasc 0", true},
        {"a holiday on the rest day is a day present", Contratto::Convivente, 2, "ORD", 0, true, kDom9, 3,
         TKVTEsito::Eseguito, "-", "09/03 FES 1e-08 dep 0 spe 0 azz 0 aut 0 nasc 0", true},
        {"a holiday on the rest day charged is the contract's minutes a day", Contratto::ConviventeAddebito, 2, "ORD",
         0, true, kDom9, 3, TKVTEsito::Eseguito, "-", "09/03 FES 400 dep 0 spe 0 azz 0 aut 0 nasc 0", true},
        {"a holiday of another type gets nothing", Contratto::Convivente, 2, "STR25", 120, true, kMer12, 1,
         TKVTEsito::Eseguito, "-", "12/03 STR25 0 dep 0 spe 0 azz 0 aut 0 nasc 0", false},
        // A day outside the relationship is left, whatever the type forces.
        {"before the hiring", Contratto::AssuntoIl15, 2, "ORD", 0, true, kMer12, 0, TKVTEsito::Nulla, "-", "-", false},
        {"a forced quantity before the hiring", Contratto::AssuntoIl15, 2, "VITTO", 0, true, kMer12, 0,
         TKVTEsito::Nulla, "-", "-", false},
        {"the hiring day", Contratto::AssuntoIl15, 2, "ORD", 0, true, QDate(2025, 3, 15), 0, TKVTEsito::Eseguito, "-",
         "15/03 ORD 480 dep 0 spe 0 azz 0 aut 0 nasc 0", true},
        {"the dismissal day", Contratto::LicenziatoIl20, 2, "ORD", 0, true, QDate(2025, 3, 20), 0, TKVTEsito::Eseguito,
         "-", "20/03 ORD 480 dep 0 spe 0 azz 0 aut 0 nasc 0", true},
        {"after the dismissal", Contratto::LicenziatoIl20, 2, "ORD", 0, true, QDate(2025, 3, 21), 0, TKVTEsito::Nulla,
         "-", "-", false},
        {"a holiday after the dismissal", Contratto::LicenziatoIl20, 2, "ORD", 0, true, QDate(2025, 3, 21), 1,
         TKVTEsito::Nulla, "-", "-", false},
        {"a replacement after the dismissal", Contratto::LicenziatoIl20, 1, "ORD", 0, true, QDate(2025, 3, 21), 0,
         TKVTEsito::Nulla, "-", "-", false, "MAL", 0, 480},
        {"a forced quantity whatever the day", Contratto::Convivente, 2, "VITTO", 0, true, kDom9, 2,
         TKVTEsito::Eseguito, "-", "09/03 VITTO 1 dep 0 spe 0 azz 0 aut 0 nasc 0", true},
        {"an opening balance of nothing is created", Contratto::AssuntoIl15, 2, "ORD", 0, true, kMer12, 0,
         TKVTEsito::Eseguito, "-", "12/03 ORD 0 dep 1 spe 0 azz 0 aut 0 nasc 0", true, "", 0, 0, 1},
        {"an empty code fails", Contratto::Convivente, 2, "", 0, true, kMer12, 0, TKVTEsito::Fallito, "-", "-", false},
        {"codes are taken trimmed in upper case", Contratto::Convivente, 2, " ord ", 0, true, kMer12, 1,
         TKVTEsito::Eseguito, "-", "12/03 FES 480 dep 0 spe 0 azz 0 aut 0 nasc 0", true},
    };
    for (const Caso& c : casi)
        Verifica(c);

    // clang-format off
    Caso senzaFestivo{"without a FESTIVO type a holiday worked fails", Contratto::Convivente, 2, "ORD", 0, true,
                      kMer12, 1, TKVTEsito::Fallito, "-", "-", false};
    // clang-format on
    senzaFestivo.codiceFestivo = "";
    Verifica(senzaFestivo);
}

// An insert of one day writes what is asked on whatever day of the relationship: the holidays do
// not change it; a day outside the relationship is refused, naming the day and the date it falls
// outside, while an opening balance, kept apart from the days, is written.
TEST(TKVTOperazioneGiorno, AnInsertOfOneDayWritesWhatIsAsked)
{
    const Caso casi[] = {
        {"the rest day present", Contratto::Convivente, 2, "ORD", 0, false, kDom9, 2, TKVTEsito::Eseguito, "-",
         "09/03 ORD 1e-08 dep 0 spe 0 azz 0 aut 0 nasc 0", true},
        {"a holiday stays of the type asked", Contratto::Convivente, 2, "ORD", 0, false, kMer12, 1, TKVTEsito::Eseguito,
         "-", "12/03 ORD 480 dep 0 spe 0 azz 0 aut 0 nasc 0", true},
        {"a day before the hiring",
         Contratto::AssuntoIl15,
         2,
         "ORD",
         60,
         false,
         kMer12,
         0,
         TKVTEsito::Rifiutato,
         "-",
         "-",
         false,
         "",
         0,
         0,
         0,
         false,
         {},
         "FES",
         QStringLiteral("Il giorno 12/03/2025 viene prima dell'assunzione del 15/03/2025: non vi si può registrare "
                        "ORDINARIO. I giorni fuori dal rapporto di lavoro (in grigio nella pagina del cedolino) non "
                        "hanno movimenti.")},
        {"a forced quantity the day after the dismissal",
         Contratto::LicenziatoIl20,
         2,
         "VITTO",
         0,
         false,
         QDate(2025, 3, 21),
         0,
         TKVTEsito::Rifiutato,
         "-",
         "-",
         false,
         "",
         0,
         0,
         0,
         false,
         {},
         "FES",
         QStringLiteral("Il giorno 21/03/2025 viene dopo la cessazione del rapporto del 20/03/2025: non vi si può "
                        "registrare VITTO. I giorni fuori dal rapporto di lavoro (in grigio nella pagina del "
                        "cedolino) non hanno movimenti.")},
        {"a replacement the day after the dismissal",
         Contratto::LicenziatoIl20,
         1,
         "ORD",
         0,
         false,
         QDate(2025, 3, 21),
         0,
         TKVTEsito::Rifiutato,
         "-",
         "-",
         false,
         "MAL",
         0,
         480,
         0,
         false,
         {},
         "FES",
         QStringLiteral("Il giorno 21/03/2025 viene dopo la cessazione del rapporto del 20/03/2025: non vi si può "
                        "registrare MALATTIA. I giorni fuori dal rapporto di lavoro (in grigio nella pagina del "
                        "cedolino) non hanno movimenti.")},
        {"an opening balance before the hiring", Contratto::AssuntoIl15, 2, "FER", 5, false, kMer12, 0,
         TKVTEsito::Eseguito, "-", "12/03 FER 5 dep 1 spe 0 azz 0 aut 0 nasc 0", true, "", 0, 0, 1},
        {"a day outside the timetable at 0", Contratto::AOre, 2, "ORD", 0, false, kMar11, 0, TKVTEsito::Eseguito, "-",
         "11/03 ORD 0 dep 0 spe 0 azz 0 aut 0 nasc 0", false},
    };
    for (const Caso& c : casi)
        Verifica(c);
}

// The removal and the replacement of a day's rows, and the operations that do nothing.
TEST(TKVTOperazioneGiorno, RemovingAndReplacing)
{
    const Caso casi[] = {
        {"a type removed", Contratto::Convivente, 0, "FER", 0, true, kMer12, 0, TKVTEsito::Eseguito,
         "12/03 FER 0 dep 0 spe 0 azz 0 aut 0 nasc 0", "-", false},
        {"every type removed", Contratto::Convivente, 0, "", 0, true, kMer12, 0, TKVTEsito::Eseguito,
         "12/03  0 dep 0 spe 0 azz 0 aut 0 nasc 0", "-", false},
        {"opening balances removed", Contratto::Convivente, 0, "ORD", 0, false, kMer12, 0, TKVTEsito::Eseguito,
         "12/03 ORD 0 dep 1 spe 0 azz 0 aut 0 nasc 0", "-", false, "", 0, 0, 1},
        {"the quantity replaced moves to the new type", Contratto::Convivente, 1, "FER", 0, true, kMer12, 0,
         TKVTEsito::Eseguito, "12/03 FER 0 dep 0 spe 0 azz 0 aut 0 nasc 0",
         "12/03 MAL 1 dep 0 spe 0 azz 0 aut 0 nasc 0", true, "mal", 0, 1},
        {"a new quantity given", Contratto::Convivente, 1, "ORD", 0, true, kMer12, 0, TKVTEsito::Eseguito,
         "12/03 ORD 0 dep 0 spe 0 azz 0 aut 0 nasc 0", "12/03 STR25 240 dep 0 spe 0 azz 0 aut 0 nasc 0", true, "STR25",
         240, 480},
        {"the new row is ordinary, the removed ones of the operation's kind", Contratto::Convivente, 1, "ORD", 0, true,
         kMer12, 0, TKVTEsito::Eseguito, "12/03 ORD 0 dep 1 spe 0 azz 0 aut 0 nasc 0",
         "12/03 STR25 60 dep 0 spe 0 azz 0 aut 0 nasc 0", true, "STR25", 0, 60, 1},
        {"a replacement without the new type does nothing", Contratto::Convivente, 1, "FER", 0, true, kMer12, 0,
         TKVTEsito::Nulla, "-", "-", false},
        {"a replacement without the type replaced does nothing", Contratto::Convivente, 1, "", 0, true, kMer12, 0,
         TKVTEsito::Nulla, "-", "-", false, "MAL"},
        {"no operation", Contratto::Convivente, -1, "ORD", 0, true, kMer12, 0, TKVTEsito::Nulla, "-", "-", false},
        // Only a day that holds the type changes: over a period one without it keeps what it has
        // (a rest day silently, a festivity on a working day of the timetable named), one day alone
        // is refused.
        {"over a period a day without the type is left", Contratto::Convivente, 1, "ORD", 0, true, kDom9, 0,
         TKVTEsito::Nulla, "-", "-", false, "ORD", 360, 0, 0, true},
        {"over a period a festivity without the type is left and named", Contratto::Convivente, 1, "ORD", 0, true,
         kMer12, 0, TKVTEsito::Nulla, "-", "-", false, "ORD", 360, 0, 0, true, {{QStringLiteral("FES"), 480, false}},
         "FES", {}, {}, 0, {}, QStringLiteral("festivita'")},
        {"over a period a festivity on a day without work is left unnamed", Contratto::Convivente, 1, "ORD", 0, true,
         kDom9, 0, TKVTEsito::Nulla, "-", "-", false, "ORD", 360, 0, 0, true, {{QStringLiteral("FES"), 1e-08, false}}},
        // The engine's own runs know no rules of a day: the day takes what it is asked (a row of 0,
        // which the clean-up removes).
        {"without the rules a day without the type takes the row asked", Contratto::Convivente, 1, "FER", 0, true,
         kMer12, 0, TKVTEsito::Eseguito, "12/03 FER 0 dep 0 spe 0 azz 0 aut 0 nasc 0",
         "12/03 MAL 0 dep 0 spe 0 azz 0 aut 0 nasc 0", true, "MAL"},
        {"one day without the type is refused", Contratto::Convivente, 1, "ORD", 0, false, kMer12, 0,
         TKVTEsito::Rifiutato, "-", "-", false, "STR25", 120, 0, 0, true, {{QStringLiteral("FES"), 480, false}}, "FES",
         QStringLiteral("Il giorno 12/03/2025 non ha ORDINARIO da sostituire: per aggiungere STRAORDINARIO 25% "
                        "scegliere \"Inserisci valori\".")},
        {"an unknown operation", Contratto::Convivente, 3, "ORD", 0, true, kMer12, 0, TKVTEsito::Nulla, "-", "-",
         false},
    };
    for (const Caso& c : casi)
        Verifica(c);
}

// With the rules of a day (an operation asked on the month page) the row about to be written is
// checked against the day's rows; a row of 0 is not.
TEST(TKVTOperazioneGiorno, TheRulesOfADayCheckTheRowWritten)
{
    const QString regola = QStringLiteral("Le ore di assenza si tolgono dalle ore del giorno: ");
    // clang-format off
    Caso sostituzioneRifiutata{"a replacement refused", Contratto::Convivente, 1, "STR25", 0, false, kMer12, 0,
                               TKVTEsito::Rifiutato, "-", "-", false, "MAL", 0, 60};
    sostituzioneRifiutata.regole = true;
    sostituzioneRifiutata.righe = {{"FER", 1}, {"STR25", 60}};
    sostituzioneRifiutata.motivo = kGiaFerie.arg(QStringLiteral("MALATTIA"));

    Caso sostituzioneSenzaTolti{"the rows replaced do not count", Contratto::Convivente, 1, "FER", 0, false, kMer12, 0,
                                TKVTEsito::Eseguito, "12/03 FER 0 dep 0 spe 0 azz 0 aut 0 nasc 0",
                                "12/03 MAL 1 dep 0 spe 0 azz 0 aut 0 nasc 0", true, "MAL", 0, 1};
    sostituzioneSenzaTolti.regole = true;
    sostituzioneSenzaTolti.righe = {{"FER", 1}};

    Caso inserimentoRifiutato{"an insert refused", Contratto::Convivente, 2, "ORD", 0, false, kMer12, 0,
                              TKVTEsito::Rifiutato, "-", "-", false};
    inserimentoRifiutato.regole = true;
    inserimentoRifiutato.righe = {{"FER", 1}};
    inserimentoRifiutato.motivo = kGiaFerie.arg(QStringLiteral("ORDINARIO"));

    // Holidays replace the day's work: its row goes once the holidays are written.
    Caso intera{"holidays replace the day's work", Contratto::Convivente, 2, "FER", 1, false, kMer12, 0,
                TKVTEsito::Eseguito, "-", "12/03 FER 1 dep 0 spe 0 azz 0 aut 0 nasc 0", true};
    intera.regole = true;
    intera.righe = {{"ORD", 480}};
    intera.seguitoElimina = {QStringLiteral("ORD")};

    // Monthly pay: the day's work lowered to 6 h goes back to the timetable's 8 h.
    Caso assenza{"an absence brings the day's work back", Contratto::Convivente, 2, "ASS", 120, false, kMer12, 0,
                 TKVTEsito::Eseguito, "-", "12/03 ASS 120 dep 0 spe 0 azz 0 aut 0 nasc 0", true};
    assenza.regole = true;
    assenza.righe = {{"ORD", 360}};
    assenza.seguitoOrdinario = 120;
    assenza.avviso = regola + QStringLiteral("il ORDINARIO del giorno 12/03/2025 è stato riportato da 06:00 a 08:00, "
                                             "così le ore di assenza non sono tolte due volte.");

    Caso zero{"a row of 0 over a period is not checked", Contratto::Convivente, 2, "ORD", 0, true, kDom9, 2,
              TKVTEsito::Eseguito, "-", "09/03 ORD 0 dep 0 spe 0 azz 0 aut 0 nasc 0", false};
    zero.regole = true;
    zero.righe = {{"FER", 1}};

    Caso rimozione{"removing the day's work takes its absence along", Contratto::Convivente, 0, "ORD", 0, false,
                   kMer12, 0, TKVTEsito::Eseguito, "12/03 ORD 0 dep 0 spe 0 azz 0 aut 0 nasc 0", "-", false};
    rimozione.regole = true;
    rimozione.righe = {{"ORD", 480}, {"ASS", 120}};
    rimozione.seguitoElimina = {QStringLiteral("ASS")};
    rimozione.avviso = QStringLiteral("Il giorno 12/03/2025 non ha più ORDINARIO: sono state tolte anche le 02:00 di "
                                      "ASSENZA NON RETRIBUITA, che si toglievano dalle sue ore.");

    // Opening balances are not the day's ordinary rows: the rules leave them alone.
    Caso deposito{"an opening balance is not checked", Contratto::Convivente, 2, "ORD", 480, false, kMer12, 0,
                  TKVTEsito::Eseguito, "-", "12/03 ORD 480 dep 1 spe 0 azz 0 aut 0 nasc 0", true, "", 0, 0, 1};
    deposito.regole = true;
    deposito.righe = {{"FER", 1}};
    // clang-format on

    for (const Caso& c : {sostituzioneRifiutata, sostituzioneSenzaTolti, inserimentoRifiutato, intera, assenza, zero,
                          rimozione, deposito})
        Verifica(c);
}

// The flags of the operation ride on the row it inserts.
TEST(TKVTOperazioneGiorno, AnInsertCarriesTheOperationsFlags)
{
    SKVTWizardMovimenti w = Wizard(Convivente(kNum), 2, QStringLiteral("ORD"), kMer12, kMer12, 60);
    w.Speciale = 1;
    w.Azzerato = true;
    w.Automatico = 1;
    w.Nascosto = 1;
    const TKVTOperazioneGiorno decisione(w, Catalogo(), QStringLiteral("ORD"), QStringLiteral("FES"), true);
    SKVTGiornoOperazione giorno;
    giorno.Data = kMer12;
    const SKVTDecisioneGiorno d = decisione.Decidi(giorno);
    EXPECT_EQ(Descrivi(d.Scrivi), "12/03 ORD 60 dep 0 spe 1 azz 1 aut 1 nasc 1");
}

// What each day needs read: its holiday class for an insert, its rows when the rules of a day
// apply (the removal of other types than the day's work asks nothing of them), the quantity it
// replaces when no new quantity is given.
TEST(TKVTOperazioneGiorno, EachDayIsReadForWhatItsDecisionNeeds)
{
    struct Letture
    {
        const char* nome;
        int operazione;
        const char* codice;
        const char* codiceNuovo;
        double quantitaNuova;
        int deposito;
        bool regole;
        bool classe;
        bool righe;
        bool sostituita;
    };
    const Letture casi[] = {
        {"an insert", 2, "ORD", "", 0, 0, false, true, false, false},
        {"an insert with the rules", 2, "ORD", "", 0, 0, true, true, true, false},
        {"an insert of opening balances with the rules", 2, "ORD", "", 0, 1, true, true, false, false},
        {"an insert without a code", 2, "", "", 0, 0, true, false, false, false},
        {"the removal of the day's work with the rules", 0, "ORD", "", 0, 0, true, false, true, false},
        {"the removal of another type with the rules", 0, "FER", "", 0, 0, true, false, false, false},
        {"the removal of the day's work", 0, "ORD", "", 0, 0, false, false, false, false},
        {"a replacement", 1, "FER", "MAL", 0, 0, false, false, false, true},
        {"a replacement with a new quantity", 1, "FER", "MAL", 60, 0, false, false, false, false},
        {"a replacement with a new quantity and the rules", 1, "FER", "MAL", 60, 0, true, false, true, true},
        {"a replacement without the new type", 1, "FER", "", 0, 0, true, false, false, false},
        {"no operation", -1, "ORD", "", 0, 0, true, false, false, false},
    };
    for (const Letture& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTWizardMovimenti w = Wizard(Convivente(kNum), c.operazione, QString::fromLatin1(c.codice), kPrimo, kUltimo);
        w.MovimentiTipi_CodiceNuovo = QString::fromLatin1(c.codiceNuovo);
        w.QuantitaNuova = c.quantitaNuova;
        w.Deposito = c.deposito;
        const TKVTOperazioneGiorno decisione(w, Catalogo(), QStringLiteral("ORD"), QStringLiteral("FES"), c.regole);
        EXPECT_EQ(decisione.LeggeClasse(), c.classe);
        EXPECT_EQ(decisione.LeggeRighe(), c.righe);
        EXPECT_EQ(decisione.LeggeQuantitaSostituita(), c.sostituita);
    }
}

// The timetable's minutes of a weekday: the slots of that weekday added up, only the first
// OrariDiLavoroCount counted.
TEST(TKVTOperazioneGiorno, TheMinutesTheTimetableSchedules)
{
    SKVTDatiContratto c = ContrattoProva(kNum, 1, {1, 3, 1}, 120, QDate(2020, 1, 1));
    EXPECT_EQ(TKVTOperazioneGiorno::MinutiProgrammati(QDate(2025, 3, 10), c), 240); // Monday, two slots
    EXPECT_EQ(TKVTOperazioneGiorno::MinutiProgrammati(kMer12, c), 120);
    EXPECT_EQ(TKVTOperazioneGiorno::MinutiProgrammati(kMar11, c), 0);
    c.OrariDiLavoroCount = 2;
    EXPECT_EQ(TKVTOperazioneGiorno::MinutiProgrammati(QDate(2025, 3, 10), c), 120);

    // Saturday's night 20:00 to 08:00, stored as Saturday 20:00-24:00 and Sunday 00:00-08:00: its
    // morning is Saturday's work, the rest day schedules nothing.
    SKVTDatiContratto notte = ContrattoProva(kNum, 1, {6, 7}, 240, QDate(2020, 1, 1));
    notte.OrariDiLavoro[0].OraDa = 1200;
    notte.OrariDiLavoro[0].OraA = 1440;
    notte.OrariDiLavoro[1].OraDa = 0;
    notte.OrariDiLavoro[1].OraA = 480;
    notte.OrariDiLavoro[1].NumOre = 480;
    EXPECT_EQ(TKVTOperazioneGiorno::MinutiProgrammati(QDate(2025, 3, 15), notte), 720); // Saturday
    EXPECT_EQ(TKVTOperazioneGiorno::MinutiProgrammati(QDate(2025, 3, 16), notte), 0);   // Sunday
}

// What a replacement asked in the movement dialog shows before OK: the value clicked goes, the new
// type comes with the minutes chosen (or as many as the value held, when none are chosen); over a
// period the type goes from the days that hold it. Another type than the one clicked removes it.
TEST(TKVTOperazioneGiorno, WhatAReplacementTakesAwayAndPutsInItsPlace)
{
    struct Caso
    {
        const char* nome;
        int operazione;
        const char* codice;
        const char* codiceNuovo;
        double quantita, quantitaNuova;
        bool periodo;
        SKVTAnteprimaSostituzione attesa;
    };
    const QString ord = QStringLiteral("ORD"), lavoro = QStringLiteral("LAVORO ORDINARIO");
    const QString str = QStringLiteral("STR25"), straordinario = QStringLiteral("STRAORDINARIO DIURNO +25%");
    const Caso casi[] = {
        {"4 hours of ordinary work by 2 hours of overtime", 1, "ORD", "str25", 240, 120, false,
         {true, false, ord, lavoro, 240, str, straordinario, 120, true}},
        {"no time chosen: as many as the value held", 1, "ORD", "STR25", 240, 0, false,
         {true, false, ord, lavoro, 240, str, straordinario, 240, true}},
        {"the same type with another time changes the value", 1, "ORD", "ORD", 240, 360, false,
         {true, false, ord, lavoro, 240, ord, lavoro, 360, false}},
        {"over a period, on the days that hold the type", 1, "ORD", "ORD", 0, 360, true,
         {true, true, ord, lavoro, 0, ord, lavoro, 360, false}},
        {"over a period without a time: each day's own", 1, "ORD", "STR25", 0, 0, true,
         {true, true, ord, lavoro, 0, str, straordinario, 0, true}},
        {"an insert is no replacement", 2, "ORD", "", 240, 0, false, {}},
        {"a replacement without the new type", 1, "ORD", "", 240, 0, false, {}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTWizardMovimenti w = Wizard(Convivente(kNum), c.operazione, QString::fromLatin1(c.codice), kMer12,
                                       c.periodo ? kUltimo : kMer12, c.quantita);
        if (c.periodo)
            w.Dal = kPrimo;
        w.Descrizione = QString::fromLatin1(c.codice) == ord ? lavoro : QString();
        w.MovimentiTipi_CodiceNuovo = QString::fromLatin1(c.codiceNuovo);
        w.DescrizioneNuova = w.MovimentiTipi_CodiceNuovo.toUpper() == str ? straordinario
                             : w.MovimentiTipi_CodiceNuovo == ord      ? lavoro
                                                                       : QString();
        w.QuantitaNuova = c.quantitaNuova;
        EXPECT_EQ(TKVTOperazioneGiorno::Anteprima(w), c.attesa);
    }
}
