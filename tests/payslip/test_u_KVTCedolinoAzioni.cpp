/*
 * Tests the page commands of a payslip month. The first part needs no database: it covers how an
 * address from the page becomes decoded "key=value" lines, how typed or printed numbers are read,
 * and how forced-quantity keys split into their fields. The second part uses a fixture that saves
 * two contracts and issues a month for each. It drives TKVTAzioniCedolino through Esegui, which
 * rebuilds the month from the database on every call, records each movement dialog input and
 * answers it with a function the test supplies. The tests then check the result of each command,
 * the rows written, the tb_Log lines of the page source and the message boxes collected by
 * `interazione`.
 */
#include "U_kvtcedolino.h"
#include "kvt_test_archivio.h"
#include "kvt_test_cedolino.h"
#include "kvt_test_support.h"
#include "kvt_testi_numeri.h"
#include "u_KVTCedolinoAzioni.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"

#include <optional>

namespace
{
// The month every fixture command names: the command texts carry mese=3 and anno=2025, and each
// ForzaturaMese check reads 3, 2025.
const QDate kMarzo(2025, 3, 1);

// Lines the page source left in tb_Log at one level. The tests read level 1 for user actions such
// as "Inserito ..." and level 99 for lines that begin with "ERRORE".
QStringList Log(int livello)
{
    return KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), livello);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Reading addresses, numbers and keys (no database)

TEST(TKVTAzioniCedolinoLettura, AddressesOfLinksAndFormsBecomeDecodedLines)
{
    // One case pairs an address as the page hands it over with the exact text TestoDaIndirizzo
    // must return. That text is one line per parameter, each ended by CRLF, or an empty string
    // when the address holds no command.
    struct Caso
    {
        const char* nome;
        const char* indirizzo;
        const char* atteso;
    };
    // The command may sit after "#?" in a link or after "?" in a GET form. In the form, "+" is a
    // blank and "%2B" a typed plus. In the third case the decoded CR and LF each become a blank,
    // so the "ced=99999" inside the value stays part of val and never becomes a line of its own.
    const Caso casi[] = {
        {"a link: the fragment after #?, percent-decoded",
         "file:///p/Temp/"
         "wb_file_x_1.html#?action=select_value&date=03%2F03%2F2025&ced=00001&val=0%2C5&mode=value_click",
         "action=select_value\r\ndate=03/03/2025\r\nced=00001\r\nval=0,5\r\nmode=value_click\r\n"},
        {"a GET form: blanks as +, a typed + as %2B, the comma as %2C, the trailing #",
         "file:///p/Temp/wb_file_x_1.html?action=set_totali_forzati&NQ__TFR_10_1_VALUTA=12%2C5&nota=a+b%2Bc#",
         "action=set_totali_forzati\r\nNQ__TFR_10_1_VALUTA=12,5\r\nnota=a b+c\r\n"},
        {"a line break inside a value cannot add a line",
         "file:///p/Temp/wb_file_x_1.html#?action=select_value&val=1%0D%0Aced%3D99999",
         "action=select_value\r\nval=1  ced=99999\r\n"},
        {"a page load has no command", "file:///p/Temp/wb_file_x_1.html", ""},
        {"a plain anchor has no command", "file:///p/Temp/wb_file_x_1.html#sezione", ""},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        // The address and the expected text are both decoded from UTF-8 before comparing, so the
        // comparison is between QStrings.
        EXPECT_EQ(TKVTAzioniCedolino::TestoDaIndirizzo(QString::fromUtf8(c.indirizzo)), QString::fromUtf8(c.atteso));
    }
}

TEST(TKVTAzioniCedolinoLettura, NumbersAndForcedQuantityKeys)
{
    // Numero takes "." or "," as the decimal separator, a "." between groups of three digits as a
    // thousands separator, an exponent, a leading euro sign and blanks around the number. Worked
    // example: "1.234,5" reads as 1234.5 and "1.234.567" as 1234567. "1,234,567", "1.2345,6" and
    // "1.23.4" are no number because the groups or separators do not fit that pattern. An empty
    // text is no number too.
    const std::pair<const char*, std::optional<double>> numeri[] = {
        {"12,5", 12.5},
        {"12.5", 12.5},
        {"12%2C5", 12.5},
        {" 3 ", 3.0},
        {"-2", -2.0},
        {"1E-8", 1e-8},
        {"1,5E-7", 1.5e-7},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"63.0316", 63.0316},
        // Written as the payslip prints it: "." between thousands, the euro sign (read as the amount,
        // never as no number, which would remove the payout).
        {"1.234,5", 1234.5},
        {"€ 1.234,56", 1234.56},
        {"1.234.567", 1234567.0},
        {"-1.234,56", -1234.56},
        {"1.23.4", std::nullopt},
        {"1,234,567", std::nullopt},
        {"1.2345,6", std::nullopt},
        {"1,2,3.4", std::nullopt},
    };
    for (const auto& [testo, atteso] : numeri)
    {
        SCOPED_TRACE(testo);
        // The comparison is between optionals, so it checks both whether a number was read and,
        // when one was, its value.
        EXPECT_EQ(TKVTAzioniCedolino::Numero(QString::fromUtf8(testo)), atteso);
    }
    // What a clerk types is read as it stands: a letter makes it no number, never a power of ten;
    // a second decimal separator too.
    const std::pair<const char*, std::optional<double>> digitati[] = {
        {"12,5", 12.5},          {"12%2C5", 12.5},           {"€ 1.234,56", 1234.56},
        {"1e308", std::nullopt}, {"1E-8", std::nullopt},     {"12a", std::nullopt},
        {"1.2.3", std::nullopt}, {"12,345,6", std::nullopt}, {"1.500", std::nullopt},
    };
    for (const auto& [testo, atteso] : digitati)
    {
        SCOPED_TRACE(testo);
        // NumeroDigitato is stricter than Numero on the same text. "1E-8" is a number for Numero
        // but not here, and "1.500" is refused rather than read one way. The box test further down
        // shows the message that names both readings.
        EXPECT_EQ(TKVTAzioniCedolino::NumeroDigitato(QString::fromUtf8(testo)).Valore, atteso);
    }
    // The second argument is the number of decimals allowed. "409%2C185" decodes to 409,185, which
    // has three decimals, so the result reports TroppiDecimali rather than a value.
    EXPECT_EQ(TKVTAzioniCedolino::NumeroDigitato(QStringLiteral("409%2C185"), 2).Esito,
              TKVTEsitoNumero::TroppiDecimali);

    struct Chiave
    {
        const char* nome;
        // The braces list, in order: whether the text is a key, the movement code, the quantity
        // shown, whether it is forced, and the unit. An empty {} means "not a key".
        SKVTChiaveForzatura attesa;
    };
    // Keys read NQ_<code>_<shown>_<forced>[_<unit>], and a code that starts with "_" appears after
    // a double underscore. Worked example: "NQ_MAL_21,67_0" splits into MAL, 21.67, not forced, no
    // unit. In "NQ_TFR_0_1_" the fifth field is empty, which gives no unit. A shown "x" leaves the
    // quantity empty but the key stays valid. The prefix is case-sensitive, as "nq_" and "NQX_"
    // show.
    const Chiave chiavi[] = {
        {"NQ_FER_2_0", {true, "FER", 2.0, false, ""}},
        {"NQ_MAL_21,67_0", {true, "MAL", 21.67, false, ""}},
        {"NQ__TFR_10_1_VALUTA", {true, "_TFR", 10.0, true, "VALUTA"}},
        {"NQ__PASTI_52_0_QTA", {true, "_PASTI", 52.0, false, "QTA"}},
        {"NQ_TFR_0_1_", {true, "TFR", 0.0, true, ""}},
        {"NQ_FER_x_1", {true, "FER", std::nullopt, true, ""}},
        {"NQ_FER_2", {}},         // fewer than four fields: nothing is stored
        {"NQ_FER_2_0_QTA_X", {}}, // more than five
        {"nq_FER_2_0", {}},       // not a key
        {"NQX_FER_2_0", {}},
    };
    for (const Chiave& c : chiavi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TKVTAzioniCedolino::ChiaveForzatura(QString::fromUtf8(c.nome)), c.attesa);
    }
}

// ---------------------------------------------------------------------------------------------
// Commands on a contract's month

class TKVTAzioniCedolinoTest : public KVTTestAmministratore
{
  protected:
    // Returns at once when the base setup already failed fatally, so no persons or contracts are
    // saved on a broken base.
    void SetUp() override
    {
        KVTTestAmministratore::SetUp();
        if (HasFatalFailure())
            return;
        // Two people are saved so the contracts below have someone to refer to; the boolean pairs
        // differ between the two.
        SalvaPersona(QStringLiteral("DAT1"), QStringLiteral("ROSSI"), QStringLiteral("MARIO"), true, false);
        SalvaPersona(QStringLiteral("DIP1"), QStringLiteral("POPESCU"), QStringLiteral("ANA"), false, true);
        // `numero` works six days a week for 480 minutes from 10 March 2025, and `altro` works
        // three days for 180 minutes from 1 January. The December test reads the same
        // ContrattoMese arguments as days of the week and minutes per day.
        numero = SalvaContrattoMese(ContrattoMese(0, {1, 2, 3, 4, 5, 6}, 480, QDate(2025, 3, 10)));
        altro = SalvaContrattoMese(ContrattoMese(1, {1, 3, 5}, 180, QDate(2025, 1, 1)));
        // Only March of `numero` is issued, so it is the month shown. `altro` has its January,
        // which gives a second contract for the refusal tests.
        EmettiMese(numero, kMarzo);
        EmettiMese(altro, QDate(2025, 1, 1));
    }

    /// The month shown: March 2025 of the live-in contract.
    SKVTMeseMostrato Mese() const
    {
        // The payslip is loaded anew on every call. Each command therefore sees the month as
        // earlier commands or direct calls left it, for example consolidated or reopened.
        SKVTMeseMostrato m;
        m.Cedolino = TKVTCedolino().CaricaCedolino(numero, kMarzo);
        m.Contratto = RevisioneMese(numero, kMarzo);
        return m;
    }

    /// Runs a command on the month shown; the movement dialog answers with `risposta` applied to
    /// what it was given and records its input.
    bool Esegui(
        const QString& testo,
        const std::function<void(SKVTWizardMovimenti&)>& risposta = [](SKVTWizardMovimenti& w) { w.Operazione = -1; })
    {
        // The dialog callback records what the page passed in and whether it was a period, then
        // returns a copy changed by `risposta`. The default sets Operazione to -1, which the tests
        // treat as a cancelled dialog.
        TKVTAzioniCedolino azioni(Mese(),
                                  [&](const SKVTWizardMovimenti& w, bool periodo)
                                  {
                                      dialoghi.append(w);
                                      periodi.append(periodo);
                                      SKVTWizardMovimenti r = w;
                                      risposta(r);
                                      return r;
                                  });
        // Ricarica and Riaperto are copied into fields because `azioni` is destroyed when Esegui
        // returns.
        const bool esito = azioni.EseguiAzione(testo);
        ricarica = azioni.Ricarica();
        riaperto = azioni.Riaperto();
        return esito;
    }

    // Counts the rows of `numero` with the given code over all dates, so it reflects every
    // insertion or removal made by a command.
    int Movimenti(const QString& codice) const
    {
        return static_cast<int>(NumeroSql(
            QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND MovimentiTipi_Codice = ?"),
            {numero, codice}));
    }

    QString numero, altro;
    QList<SKVTWizardMovimenti> dialoghi;
    QList<bool> periodi;
    bool ricarica = false;
    bool riaperto = false;
};

// Each case is a click on one kind of cell. Operazione 1 means replace and 2 means insert. Dal and
// Al are the days the dialog opens on, and `periodo` is the flag the dialog receives for a
// whole-month choice.
TEST_P(TKVTAzioniCedolinoTest, AClickFillsTheMovementDialogByItsMode)
{
    struct Caso
    {
        const char* nome;
        const char* testo;
        int operazione;
        QDate dal, al;
        double quantita;
        bool azzerato;
        bool periodo;
    };
    const QDate fine(2025, 3, 31);
    // A click on a value opens "replace" with that day's quantity, 480. The plus, the day heading
    // and the titles open "insert" with quantity 0. "azzerato" is read as true from "TRUE" or "1"
    // and as false from "false" or "0". The row title and the month title open 1 to 31 March
    // whatever their date says; on the row title, val is not a number, so the quantity stays 0.
    const Caso casi[] = {
        {"a cell with a value: replace on that day",
         "action=select_value\r\ndate=12/03/2025\r\nced=%1\r\nmese=3\r\nanno=2025\r\ncod_mov=ord\r\nazzerato=false\r\n"
         "val=480\r\nmode=value_click",
         1, QDate(2025, 3, 12), QDate(2025, 3, 12), 480, false, false},
        {"an empty cell: insert on that day, zeroed as TRUE in any case",
         "action=select_value\r\ndate=12/03/2025\r\nced=%1\r\nmese=3\r\nanno=2025\r\ncod_mov=FER\r\nazzerato=TRUE\r\n"
         "val=\r\nmode=plus_click#",
         2, QDate(2025, 3, 12), QDate(2025, 3, 12), 0, true, false},
        {"a day heading: insert on that day, zeroed as 1",
         "action=select_value\r\ndate=03/03/2025\r\nced=%1\r\nmese=3\r\nanno=2025\r\nazzerato=1\r\nmode=date_click", 2,
         QDate(2025, 3, 3), QDate(2025, 3, 3), 0, true, false},
        {"a row title: the whole month, its title is no number",
         "action=select_value\r\ndate=01/01/1900\r\nced=%1\r\nmese=3\r\nanno=2025\r\ncod_mov=ORD\r\nazzerato=0\r\n"
         "val=Ore LAVORO ORDINARIO\r\nmode=movtype_click",
         2, kMarzo, fine, 0, false, true},
        {"the month's title: the whole month whatever the date says",
         "action=select_value\r\ndate=15/07/2030\r\nced=%1\r\nmese=3\r\nanno=2025\r\nmode=title_click", 2, kMarzo, fine,
         0, false, true},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        dialoghi.clear();
        periodi.clear();
        // Each click returns false because the default answer cancels the dialog.
        EXPECT_FALSE(Esegui(QString::fromUtf8(c.testo).arg(numero)));
        ASSERT_EQ(dialoghi.size(), 1);
        const SKVTWizardMovimenti& w = dialoghi.first();
        EXPECT_EQ(w.Operazione, c.operazione);
        EXPECT_EQ(w.Dal, c.dal);
        EXPECT_EQ(w.Al, c.al);
        EXPECT_EQ(w.Quantita, c.quantita);
        EXPECT_EQ(w.Azzerato, c.azzerato);
        // Every case here opens the dialog with Criterio 0.
        EXPECT_EQ(w.Criterio, 0);
        EXPECT_EQ(w.Contratto.NumContratto, numero);
        EXPECT_EQ(periodi.first(), c.periodo);
        EXPECT_FALSE(ricarica); // cancelled: nothing stored, logged or reloaded
        // Only the replace case reads the cell's code from the database; the lower-case "ord"
        // typed in the link comes back as the stored "ORD" with its description.
        if (c.operazione == 1)
        {
            // The code as stored (upper case) with its description.
            EXPECT_EQ(w.MovimentiTipi_Codice, QStringLiteral("ORD"));
            EXPECT_EQ(w.Descrizione, QStringLiteral("LAVORO ORDINARIO"));
        }
    }
    // Every dialog was cancelled, so not a single user-action line was written.
    EXPECT_TRUE(Log(1).isEmpty());
}

TEST_P(TKVTAzioniCedolinoTest, TheDialogsChoiceIsCarriedOutAndLoggedAndAMultiMonthPeriodIsAskedFirst)
{
    // A row-title click on FER. The dialog keeps the insert operation it opens with, and `ferie`
    // only changes the dates, quantity and description.
    const QString clic = QStringLiteral("action=select_value\r\ndate=01/01/1900\r\nced=%1\r\nmese=3\r\nanno=2025\r\n"
                                        "cod_mov=FER\r\nmode=movtype_click")
                             .arg(numero);
    // Returns a dialog answer for one date range. The 1e-08 quantity is the same tiny value the
    // December test shows for days that hold no work.
    const auto ferie = [](const QDate& dal, const QDate& al)
    {
        return [dal, al](SKVTWizardMovimenti& w)
        {
            w.Dal = dal;
            w.Al = al;
            w.Quantita = 1e-08;
            w.Descrizione = QStringLiteral("FERIE");
        };
    };
    // Two days of holiday within the month: stored, logged, the page reloaded.
    EXPECT_TRUE(Esegui(clic, ferie(QDate(2025, 3, 12), QDate(2025, 3, 13))));
    EXPECT_TRUE(ricarica);
    // 12 and 13 March give two FER rows, one per day. The log line at 789 names only the first
    // date.
    EXPECT_EQ(Movimenti(QStringLiteral("FER")), 2);
    EXPECT_EQ(Log(1), QStringList{QStringLiteral("CEDOLINO %1: Inserito FERIE - 12/03/2025").arg(numero)});
    EXPECT_TRUE(interazione.Domande.isEmpty());

    // A period over two months asks first; also when only the year differs.
    struct Caso
    {
        QDate dal, al;
        bool domanda;
    };
    // The second case keeps the month and day and changes only the year, so a check on the month
    // number alone would not see it.
    const Caso periodi[] = {
        {QDate(2025, 3, 25), QDate(2025, 4, 5), true},
        {QDate(2025, 3, 5), QDate(2026, 3, 5), true},
        {QDate(2025, 3, 20), QDate(2025, 3, 21), false},
    };
    // Every question is answered No. A period that asks therefore stores nothing, which is what
    // the row count at 816 checks: the count grows exactly when no question was asked.
    interazione.RispostaPredefinita = false;
    for (const Caso& c : periodi)
    {
        SCOPED_TRACE(c.al.toString(Qt::ISODate).toStdString());
        interazione.Domande.clear();
        const int prima = Movimenti(QStringLiteral("FER"));
        Esegui(clic, ferie(c.dal, c.al));
        EXPECT_EQ(interazione.Domande.size(), c.domanda ? 1 : 0);
        if (c.domanda)
        {
            EXPECT_EQ(interazione.Domande.first(), QStringLiteral("ATTENZIONE: Si sta scegliendo di operare su più "
                                                                  "mesi.\r\n\r\nContinuare con l'operazione?"));
        }
        EXPECT_EQ(Movimenti(QStringLiteral("FER")) > prima, !c.domanda);
    }
}

// What the day holds may refuse what the dialog asks: the box says why, the log keeps it as a user
// action (not an error), nothing is written. What the day's rules change beside it is told.
TEST_P(TKVTAzioniCedolinoTest, AnOperationTheDayRefusesIsToldAndWhatItChangesIsSaid)
{
    // Builds a plus-click on 12 March for one movement code. The same text is reused for 13 March
    // at 876 by swapping the date.
    const auto clic = [&](const char* codice)
    {
        return QStringLiteral(
                   "action=select_value\r\ndate=12/03/2025\r\nced=%1\r\nmese=3\r\nanno=2025\r\ncod_mov=%2\r\n"
                   "mode=plus_click")
            .arg(numero, QString::fromLatin1(codice));
    };
    // Returns a dialog answer that inserts the given code, description and minutes.
    const auto inserisci = [](const char* codice, const char* descrizione, double minuti)
    {
        return [=](SKVTWizardMovimenti& w)
        {
            w.Operazione = 2;
            w.MovimentiTipi_Codice = QString::fromLatin1(codice);
            w.Descrizione = QString::fromLatin1(descrizione);
            w.Quantita = minuti;
        };
    };
    // Sickness replaces the day's work; a holiday on the same day is refused.
    EXPECT_TRUE(Esegui(clic("MAL"), inserisci("MAL", "MALATTIA NON RETRIBUITA", 0)));
    EXPECT_EQ(Movimenti(QStringLiteral("MAL")), 1);
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND Data = ? AND "
                                       "MovimentiTipi_Codice = 'ORD'"),
                        {numero, QDate(2025, 3, 12)}),
              0);
    EXPECT_TRUE(interazione.Messaggi.isEmpty());
    const QString motivo = QStringLiteral("Il giorno 12/03/2025 contiene già MALATTIA NON RETRIBUITA, un'assenza per "
                                          "l'intera giornata: non vi si può aggiungere FERIE. Per cambiare l'assenza "
                                          "del giorno fare clic sul suo valore e scegliere \"Sostituisci valori\", "
                                          "oppure eliminarla prima.");
    // The holiday on the day already holding sickness is refused, but the page is still reloaded.
    // The box type is Avviso and the level-1 log line carries the whole reason.
    EXPECT_FALSE(Esegui(clic("FER"), inserisci("FER", "FERIE", 0)));
    EXPECT_TRUE(ricarica);
    EXPECT_EQ(Movimenti(QStringLiteral("FER")), 0);
    EXPECT_EQ(interazione.Messaggi, QStringList{motivo});
    EXPECT_EQ(interazione.TipiMessaggi.value(0), TKVTTipoMessaggio::Avviso);
    EXPECT_EQ(Log(1).last(),
              QStringLiteral("CEDOLINO %1: Inserimento FERIE - 12/03/2025 non eseguito: ").arg(numero) + motivo);
    // The refusal is logged only as a user action: not a single error-level line exists.
    EXPECT_TRUE(Log(99).isEmpty());

    // Unpaid absence on a day whose work was lowered by hand: the work is brought back, and said so.
    interazione.Messaggi.clear();
    interazione.TipiMessaggi.clear();
    // Replaces 13 March's ORD of 480 minutes with 360, the hand-lowered day the absence below
    // starts from.
    const auto abbassa = [](SKVTWizardMovimenti& w)
    {
        w.Operazione = 1;
        w.MovimentiTipi_CodiceNuovo = QStringLiteral("ORD");
        w.DescrizioneNuova = QStringLiteral("LAVORO ORDINARIO");
        w.QuantitaNuova = 360;
    };
    ASSERT_TRUE(Esegui(QStringLiteral("action=select_value\r\ndate=13/03/2025\r\nced=%1\r\nmese=3\r\nanno=2025\r\n"
                                      "cod_mov=ORD\r\nval=480\r\nmode=value_click")
                           .arg(numero),
                       abbassa));
    // Inserting 120 minutes of unpaid absence brings ORD back from 06:00 to 08:00. The box is of
    // type Informazione and says why.
    EXPECT_TRUE(Esegui(clic("ASS").replace(QStringLiteral("12/03"), QStringLiteral("13/03")),
                       inserisci("ASS", "ASSENZA NON RETRIBUITA", 120)));
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Le ore di assenza si tolgono dalle ore del giorno: il LAVORO ORDINARIO del "
                                         "giorno 13/03/2025 è stato riportato da 06:00 a 08:00, così le ore di assenza "
                                         "non sono tolte due volte.")});
    EXPECT_EQ(interazione.TipiMessaggi.value(0), TKVTTipoMessaggio::Informazione);
    EXPECT_EQ(Log(1).last(), QStringLiteral("CEDOLINO %1: Inserito ASSENZA NON RETRIBUITA - 13/03/2025").arg(numero));
}

// Cases run in order on the same month. NQ_FER_2_0 carries a shown quantity of 2 and "not forced".
TEST_P(TKVTAzioniCedolinoTest, ForcedQuantitiesByTheirKeys)
{
    struct Caso
    {
        const char* riga;
        std::optional<double> forzata; // the FER forcing of March after the command
        bool esito;
    };
    // Run in order: each starts from what the one before left.
    const Caso casi[] = {
        {"NQ_FER_2_0=3", 3.0, true},           // differs from the quantity shown: stored
        {"NQ_FER_2_0=2", 3.0, false},          // same as shown and not forced: nothing
        {"NQ_FER_2_0=", 3.0, false},           // empty and not forced: nothing
        {"NQ_FER_2_1=4%2C5", 4.5, true},       // forced: stored again with the comma
        {"NQ_FER_2_1=", std::nullopt, true},   // forced and emptied: removed
        {"NQ_FER_x_0=7", std::nullopt, false}, // the quantity shown is no number
        {"NQ_FER_2=7", std::nullopt, false},   // too few fields
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.riga);
        const QString testo = QStringLiteral("action=set_totali_forzati\r\nced=%1\r\nmese=3\r\nanno=2025\r\n%2\r\n")
                                  .arg(numero, QString::fromUtf8(c.riga));
        EXPECT_EQ(Esegui(testo), c.esito);
        EXPECT_EQ(ricarica, c.esito);
        // ForzaturaMese returns an empty code when no forcing row exists; the test turns that into
        // nullopt.
        const SKVTMovimentiForzature f = ForzaturaMese(numero, QStringLiteral("FER"), 3, 2025);
        EXPECT_EQ(f.MovimentiTipi_Codice.isEmpty() ? std::nullopt : std::optional<double>(f.QuantitaForzata),
                  c.forzata);
    }
    // A key with a unit stores it; a code with a leading "_" through "__".
    EXPECT_TRUE(Esegui(QStringLiteral("action=set_totali_forzati\r\nced=%1\r\nmese=3\r\nanno=2025\r\n"
                                      "NQ__PREMIOUT_0_0_VALUTA=150.5\r\nNQ_TFR_0_0_PERCENT=50\r\n")
                           .arg(numero)));
    // Both keys of one command are stored. The VALUTA unit fills QuantitaForzata, PERCENT fills
    // QuantitaForzataPercentuale, and "150.5" is read with the point as the decimal separator.
    EXPECT_EQ(ForzaturaMese(numero, QStringLiteral("_PREMIOUT"), 3, 2025).QuantitaForzata, 150.5);
    EXPECT_EQ(ForzaturaMese(numero, QStringLiteral("TFR"), 3, 2025).QuantitaForzataPercentuale, 50);
}

TEST_P(TKVTAzioniCedolinoTest, PayoutsOfAnAccrualByAmountOrPercentage)
{
    // 400 euro of TFR accrued before March.
    TKVTMovimenti().Salva(
        [&]
        {
            // A special (-1) _TFR movement of 400 in March: the balance the percentage cases take
            // their share of.
            SKVTMovimento m = InizializzaMovimento();
            m.Contratto_Num = numero;
            m.Data = QDate(2025, 3, 15);
            m.MovimentiTipi_Codice = QStringLiteral("_TFR");
            m.Quantita = 400;
            m.Speciale = -1;
            return m;
        }(),
        true);
    struct Caso
    {
        const char* nome;
        const char* righe;
        bool esito;
        std::optional<double> forzata;
        double percentuale;
    };
    // In order: 50 % of 400 gives 200, with the percentage kept. An amount stores 300 with
    // percentage 0. "123%2C4500" decodes to 123.45. Both fields empty, or both zero as "0,0000"
    // and "0", remove the forcing.
    const Caso casi[] = {
        {"a percentage of the balance", "liquida_valuta=\r\nliquida_percentuale=50", true, 200.0, 50},
        {"an amount", "liquida_valuta=300\r\nliquida_percentuale=", true, 300.0, 0},
        {"the amount shown sent back untouched", "liquida_valuta=123%2C4500\r\nliquida_percentuale=", true, 123.45, 0},
        {"both empty: removed", "liquida_valuta=\r\nliquida_percentuale=", true, std::nullopt, 0},
        {"both 0 again: removed again", "liquida_valuta=0,0000\r\nliquida_percentuale=0", true, std::nullopt, 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const QString testo = QStringLiteral("action=liquida_valore_accantonamento\r\ncodice_voce=TFR\r\n"
                                             "codice_accumulatore=_TFR\r\nced=%1\r\nmese=3\r\nanno=2025\r\n%2\r\n")
                                  .arg(numero, QString::fromUtf8(c.righe));
        EXPECT_EQ(Esegui(testo), c.esito);
        const SKVTMovimentiForzature f = ForzaturaMese(numero, QStringLiteral("TFR"), 3, 2025);
        EXPECT_EQ(f.MovimentiTipi_Codice.isEmpty() ? std::nullopt : std::optional<double>(f.QuantitaForzata),
                  c.forzata);
        EXPECT_EQ(f.QuantitaForzataPercentuale, c.percentuale);
    }
    // Incomplete requests are refused and store nothing.
    for (const char* incompleta :
         {"codice_voce=\r\ncodice_accumulatore=_TFR", "codice_voce=TFR\r\ncodice_accumulatore="})
    {
        SCOPED_TRACE(incompleta);
        // Multi-argument QString::arg fills the lowest placeholder first whatever its position.
        // `numero` therefore goes to %1 (ced) and the incomplete lines to %2, even though %2 comes
        // first in the text.
        EXPECT_FALSE(Esegui(QStringLiteral("action=liquida_valore_accantonamento\r\n%2\r\nced=%1\r\nmese=3\r\n"
                                           "anno=2025\r\nliquida_valuta=10\r\n")
                                .arg(numero, QString::fromUtf8(incompleta))));
        EXPECT_TRUE(ForzaturaMese(numero, QStringLiteral("TFR"), 3, 2025).MovimentiTipi_Codice.isEmpty());
    }
    // The yearly form counts the year only.
    EXPECT_TRUE(Esegui(QStringLiteral("action=liquida_valore_accantonamento_anno\r\ncodice_voce=TFR\r\n"
                                      "codice_accumulatore=_TFR\r\nced=%1\r\nmese=3\r\nanno=2025\r\n"
                                      "liquida_percentuale=25\r\nno_deposito=1\r\n")
                           .arg(numero)));
    EXPECT_EQ(ForzaturaMese(numero, QStringLiteral("TFR"), 3, 2025).QuantitaForzata, 100);
}

/// The page shows a payout and forced amounts to the cent and days to two decimals; a field sent
/// back as shown keeps the value stored whole (an amount stored with more decimals than its cents),
/// a value typed is stored as typed, an amount typed with more decimals than it is paid with is
/// refused.
TEST_P(TKVTAzioniCedolinoTest, AFieldSentBackAsShownKeepsTheValueStored)
{
    SalvaMovimento(numero, QDate(2025, 3, 15), "_TFR", 400, -1);
    // A payout stored with four decimals, which the page shows to the cent as 63,03.
    ASSERT_TRUE(TKVTCedolino().ImpostaForzaturaValore(numero, 3, 2025, QStringLiteral("TFR"), 63.0316,
                                                      QStringLiteral("VALUTA"), true));
    // %1 is the contract and %2 the lines that carry the amount and, in some cases, the value
    // shown before.
    const QString liquida = QStringLiteral("action=liquida_valore_accantonamento\r\ncodice_voce=TFR\r\n"
                                           "codice_accumulatore=_TFR\r\nced=%1\r\nmese=3\r\nanno=2025\r\n%2\r\n"
                                           "liquida_percentuale=\r\n");
    struct Caso
    {
        const char* nome;
        const char* righe;
        bool esito;
        double forzata;
    };
    // In order: each starts from what the one before left.
    const Caso casi[] = {
        {"typed with four decimals: refused", "liquida_valuta=63.0316\r\nliquida_valuta_precedente=63,0316", false,
         63.0316},
        {"sent back as shown", "liquida_valuta=63,03\r\nliquida_valuta_precedente=63,0316", true, 63.0316},
        {"sent back as shown, the comma as %2C", "liquida_valuta=63%2C03\r\nliquida_valuta_precedente=63,0316", true,
         63.0316},
        {"a cent more typed", "liquida_valuta=63,04\r\nliquida_valuta_precedente=63,0316", true, 63.04},
        {"typed as printed", "liquida_valuta=1.234,56\r\nliquida_valuta_precedente=63,04", true, 1234.56},
        {"the cents typed over an amount with more decimals", "liquida_valuta=63,03", true, 63.03},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Esegui(liquida.arg(numero, QString::fromUtf8(c.righe))), c.esito);
        EXPECT_EQ(ForzaturaMese(numero, QStringLiteral("TFR"), 3, 2025).QuantitaForzata, c.forzata);
    }

    const QString forza = QStringLiteral("action=set_totali_forzati\r\nced=%1\r\nmese=3\r\nanno=2025\r\n%2\r\n");
    // A forced bonus of 150.5555 with the VALUTA unit; the page shows it as 150,56.
    ASSERT_TRUE(TKVTCedolino().ImpostaForzatura(numero, 3, 2025, QStringLiteral("_PREMIOUT"), 150.5555,
                                                QStringLiteral("VALUTA")));
    struct Forzatura
    {
        const char* riga;
        bool esito;
        std::optional<double> premio; // the _PREMIOUT forcing after the command
        std::optional<double> ferie;  // the FER forcing after the command
    };
    // Each key carries the value the page shows in its third field. For FER, 2,16666666666667 is
    // shown to two decimals as 2,17.
    const Forzatura forzature[] = {
        // Forced, sent back as shown ("150,56"): nothing is stored again (a store would count as a
        // change and reopen a consolidated month).
        {"NQ__PREMIOUT_150,5555_1_VALUTA=150,56", false, 150.5555, std::nullopt},
        // Typed with the decimals stored: refused, the amount is paid to the cent.
        {"NQ__PREMIOUT_150,5555_1_VALUTA=150,5555", false, 150.5555, std::nullopt},
        // Not forced, days shown to two decimals and sent back so: nothing.
        {"NQ_FER_2,16666666666667_0=2,17", false, 150.5555, std::nullopt},
        // Typed: stored as typed.
        {"NQ_FER_2,16666666666667_0=2,18", true, 150.5555, 2.18},
        {"NQ__PREMIOUT_150,5555_1_VALUTA=1.150,50", true, 1150.5, 2.18},
    };
    for (const Forzatura& f : forzature)
    {
        SCOPED_TRACE(f.riga);
        EXPECT_EQ(Esegui(forza.arg(numero, QString::fromUtf8(f.riga))), f.esito);
        const SKVTMovimentiForzature premio = ForzaturaMese(numero, QStringLiteral("_PREMIOUT"), 3, 2025);
        const SKVTMovimentiForzature ferie = ForzaturaMese(numero, QStringLiteral("FER"), 3, 2025);
        // std::optional(x) deduces optional<double> from the forced quantity.
        EXPECT_EQ(premio.MovimentiTipi_Codice.isEmpty() ? std::nullopt : std::optional(premio.QuantitaForzata),
                  f.premio);
        EXPECT_EQ(ferie.MovimentiTipi_Codice.isEmpty() ? std::nullopt : std::optional(ferie.QuantitaForzata), f.ferie);
    }
}

TEST_P(TKVTAzioniCedolinoTest, SicknessDaysOfTheMonthShown)
{
    const QString testo =
        QStringLiteral("action=set_gg_cons_posto\r\nmese=3\r\nanno=2025\r\nnum_contratto=%1\r\ngg_cons_posto=%2\r\n");
    // Reads GGMalattia by contract only, with no month filter.
    const QString giorni = QStringLiteral("SELECT GGMalattia FROM tb_Cedolini WHERE Contratti_Num = ?");
    EXPECT_TRUE(Esegui(testo.arg(numero, QStringLiteral("4"))));
    EXPECT_EQ(NumeroSql(giorni, {numero}), 4);
    // The page keeps the typed value, so no reload is asked for.
    EXPECT_FALSE(ricarica); // the page keeps the typed value
    EXPECT_FALSE(Esegui(testo.arg(numero, QStringLiteral("quattro"))));
    EXPECT_EQ(NumeroSql(giorni, {numero}), 4);
    // The number of the page never reaches the database: another number is refused.
    EXPECT_FALSE(Esegui(testo.arg(QStringLiteral("%1' OR '1'='1").arg(numero), QStringLiteral("9"))));
    EXPECT_FALSE(Esegui(testo.arg(altro, QStringLiteral("9"))));
    EXPECT_EQ(NumeroSql(giorni, {numero}), 4);
    EXPECT_EQ(NumeroSql(giorni, {altro}), 0);
}

TEST_P(TKVTAzioniCedolinoTest, ACommandOfAnotherContractOrMonthIsRefusedAndLogged)
{
    // %1 is the contract, %2 the month and %3 the year. The select_value line also builds its date
    // from %2 and %3.
    const char* const modelli[] = {
        "action=set_totali_forzati\r\nced=%1\r\nmese=%2\r\nanno=%3\r\nNQ_FER_0_0=5",
        "action=liquida_valore_accantonamento\r\ncodice_voce=FER\r\ncodice_accumulatore=_FER\r\nced=%1\r\nmese=%2\r\n"
        "anno=%3\r\nliquida_valuta=5",
        "action=select_value\r\ndate=12/%2/%3\r\nced=%1\r\nmese=%2\r\nanno=%3\r\ncod_mov=FER\r\nmode=plus_click",
    };
    struct Caso
    {
        const char* nome;
        QString ced, mese, anno;
    };
    const Caso casi[] = {
        {"another contract", altro, QStringLiteral("3"), QStringLiteral("2025")},
        {"another month", numero, QStringLiteral("4"), QStringLiteral("2025")},
        {"another year", numero, QStringLiteral("3"), QStringLiteral("2024")},
        {"no month", numero, QString(), QStringLiteral("2025")},
    };
    for (const char* modello : modelli)
        for (const Caso& c : casi)
        {
            SCOPED_TRACE(std::string(modello).substr(0, 30) + " / " + c.nome);
            dialoghi.clear();
            // Each mismatch is refused before any dialog opens.
            EXPECT_FALSE(Esegui(QString::fromUtf8(modello).arg(c.ced, c.mese, c.anno)));
            EXPECT_TRUE(dialoghi.isEmpty());
        }
    // A day of another month in a link of this month.
    EXPECT_FALSE(Esegui(QStringLiteral("action=select_value\r\ndate=12/04/2025\r\nced=%1\r\nmese=3\r\nanno=2025\r\n"
                                       "mode=date_click")
                            .arg(numero)));
    EXPECT_TRUE(dialoghi.isEmpty());
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_MovimentiForzature")), 0);
    // Worked example: 3 command texts × 4 mismatches give 12 error lines, and the day of April in
    // a March link gives the thirteenth.
    EXPECT_EQ(Log(99).size(), 13);
    EXPECT_TRUE(
        Log(99).first().startsWith(QStringLiteral("ERRORE - CEDOLINO %1: Comando della pagina rifiutato").arg(numero)));
    // Unknown or missing actions do nothing, silently.
    for (const QString& t : {QString(), QStringLiteral("ced=%1").arg(numero),
                             QStringLiteral("action=Select_Value\r\nced=%1\r\nmese=3\r\nanno=2025").arg(numero)})
        EXPECT_FALSE(Esegui(t));
    EXPECT_EQ(Log(99).size(), 13);
}

TEST_P(TKVTAzioniCedolinoTest, AReadOnlyUserChangesNothingThroughThePage)
{
    // The same commands run at level 20 and with no user logged in, the latter built by
    // InizializzaUtente.
    for (int livello : {20, -1})
    {
        SCOPED_TRACE(livello);
        if (livello == -1)
            UtenteCorrente = InizializzaUtente();
        else
            KVTAccedi(livello);
        dialoghi.clear();
        const QString testi[] = {
            QStringLiteral("action=set_totali_forzati\r\nced=%1\r\nmese=3\r\nanno=2025\r\nNQ_FER_0_0=5").arg(numero),
            QStringLiteral("action=liquida_valore_accantonamento\r\ncodice_voce=TFR\r\ncodice_accumulatore=_TFR\r\n"
                           "ced=%1\r\nmese=3\r\nanno=2025\r\nliquida_valuta=5")
                .arg(numero),
            QStringLiteral("action=set_gg_cons_posto\r\nnum_contratto=%1\r\nmese=3\r\nanno=2025\r\ngg_cons_posto=5")
                .arg(numero),
            QStringLiteral("action=select_value\r\ndate=12/03/2025\r\nced=%1\r\nmese=3\r\nanno=2025\r\ncod_mov=FER\r\n"
                           "mode=plus_click")
                .arg(numero),
        };
        for (const QString& t : testi)
            EXPECT_FALSE(Esegui(t, [](SKVTWizardMovimenti& w) { w.Operazione = 2; }));
        EXPECT_TRUE(dialoghi.isEmpty());
    }
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT COUNT(*) FROM tb_MovimentiForzature")), 0);
    EXPECT_EQ(NumeroSql(QStringLiteral("SELECT SUM(GGMalattia) FROM tb_Cedolini")), 0);
    EXPECT_EQ(Movimenti(QStringLiteral("FER")), 0);
    EXPECT_TRUE(Log(99).isEmpty()); // nothing to log
    // Each command refused says why, once per level.
    EXPECT_EQ(interazione.Messaggi,
              QStringList(8, QStringLiteral("ERRORE: l'utente collegato può solo consultare i dati: il cedolino non "
                                            "è stato modificato.")));
}

TEST_P(TKVTAzioniCedolinoTest, AChangeReopensTheConsolidatedMonthShown)
{
    const QString forza =
        QStringLiteral("action=set_totali_forzati\r\nced=%1\r\nmese=3\r\nanno=2025\r\nNQ_FER_0_0=%2\r\n");
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(numero, kMarzo));
    // The month may be printed already: the change asks first, and No (the default button)
    // stores nothing and leaves the month consolidated.
    const QString domanda = QStringLiteral(
        "Il cedolino di Marzo 2025 è consolidato (\"Cedolino bloccato\"): per registrare la modifica va prima "
        "sbloccato.\r\n\r\nSbloccare il cedolino di Marzo 2025? Torna aperto e va elaborato di nuovo: le cifre già "
        "stampate o inviate possono cambiare.");
    // The one queued answer is No to the unlock question.
    interazione.Risposte = {false};
    EXPECT_FALSE(Esegui(forza.arg(numero, QStringLiteral("2"))));
    EXPECT_EQ(interazione.Domande, QStringList{domanda});
    EXPECT_TRUE(interazione.DomandeSi.isEmpty());
    EXPECT_FALSE(riaperto);
    // Refused by the user, the page still reloads so it stops showing the typed value.
    EXPECT_TRUE(ricarica); // the page shows the month as it stands, without the value typed
    EXPECT_EQ(TKVTCedolino().CaricaCedolino(numero, kMarzo).Stato, TKVTCedolino::StatoConsolidato);
    EXPECT_TRUE(ForzaturaMese(numero, QStringLiteral("FER"), 3, 2025).MovimentiTipi_Codice.isEmpty());
    // Yes: stored, and the month reopened.
    interazione.Domande.clear();
    EXPECT_TRUE(Esegui(forza.arg(numero, QStringLiteral("2"))));
    EXPECT_EQ(interazione.Domande, QStringList{domanda});
    EXPECT_TRUE(riaperto);
    EXPECT_EQ(TKVTCedolino().CaricaCedolino(numero, kMarzo).Stato, QString(""));
    // An open month stays as it is.
    EXPECT_TRUE(Esegui(forza.arg(numero, QStringLiteral("3"))));
    EXPECT_FALSE(riaperto);
    // A command that changes nothing leaves a consolidated month consolidated, and asks nothing:
    // also the forced field sent back as it is shown.
    ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(numero, kMarzo));
    interazione.Domande.clear();
    // "0" on a key that shows 0 and is not forced changes nothing. The next command sends back the
    // forced 3 as it is shown. Neither asks the unlock question nor reopens the month.
    EXPECT_FALSE(Esegui(forza.arg(numero, QStringLiteral("0"))));
    EXPECT_FALSE(Esegui(QStringLiteral("action=set_totali_forzati\r\nced=%1\r\nmese=3\r\nanno=2025\r\n"
                                       "NQ_FER_3_1=3\r\n")
                            .arg(numero)));
    EXPECT_FALSE(riaperto);
    EXPECT_TRUE(interazione.Domande.isEmpty());
    EXPECT_EQ(TKVTCedolino().CaricaCedolino(numero, kMarzo).Stato, TKVTCedolino::StatoConsolidato);
    EXPECT_EQ(ForzaturaMese(numero, QStringLiteral("FER"), 3, 2025).QuantitaForzata, 3);
}

// Every box of the page takes only what March 2025 (31 days) can hold, open or consolidated: the
// value refused names its field and stores nothing of the form, before the question that unlocks a
// consolidated month (answered Yes here), which then stays consolidated. What the month can hold is
// stored: 31 days, the 45 days of notice a dismissal may pay, 62 meals, 100 %.
TEST_P(TKVTAzioniCedolinoTest, EveryBoxTakesOnlyWhatTheMonthCanHold)
{
    SalvaMovimento(numero, QDate(2025, 3, 15), "_TFR", 400, -1);
    const QString intestazione = QStringLiteral("ced=%1\r\nmese=3\r\nanno=2025\r\n").arg(numero);
    const QString forza = QStringLiteral("action=set_totali_forzati\r\n") + intestazione;
    const QString liquida = QStringLiteral("action=liquida_valore_accantonamento\r\ncodice_voce=TFR\r\n"
                                           "codice_accumulatore=_TFR\r\n") +
                            intestazione;
    const QString malattia =
        QStringLiteral("action=set_gg_cons_posto\r\nnum_contratto=%1\r\nmese=3\r\nanno=2025\r\n").arg(numero);
    const QString marzo = QStringLiteral("(i giorni di Marzo 2025): il valore ");
    // Builds the text for a field that holds no number: its name, the text as typed and the rule
    // from KVTRegolaNumeroAtteso.
    const auto nonNumero = [](const QString& campo, const QString& testo)
    {
        return QStringLiteral("Il campo \"") + campo + QStringLiteral("\" non contiene un numero: \"") + testo +
               QStringLiteral("\".\r\n\r\n") + KVTRegolaNumeroAtteso();
    };
    struct Caso
    {
        const char* caso;
        QString testo;
        QString motivo; // empty: stored
    };
    // The limits follow from March's 31 days: 0 to 31 days, 2 meals a day for 62, 1 night a day
    // for 31. Notice goes up to the 366 days of a year, amounts up to 1.000.000 euro, percentages
    // up to 100. Refused values are written with "." between thousands, as in 99.999.999.999.
    const Caso casi[] = {
        {"1e308 days of holiday: no number", forza + QStringLiteral("NQ_FER_2_0=1e308"),
         nonNumero(QStringLiteral("FERIE"), QStringLiteral("1e308"))},
        {"99999999999 days of holiday", forza + QStringLiteral("NQ_FER_2_0=99999999999"),
         QStringLiteral("Il campo \"FERIE\" può valere da 0 a 31 ") + marzo +
             QStringLiteral("99.999.999.999 non è ammesso.")},
        {"1.2.3 days of holiday", forza + QStringLiteral("NQ_FER_2_0=1.2.3"),
         nonNumero(QStringLiteral("FERIE"), QStringLiteral("1.2.3"))},
        {"12,345,6 days of holiday", forza + QStringLiteral("NQ_FER_2_0=12,345,6"),
         nonNumero(QStringLiteral("FERIE"), QStringLiteral("12,345,6"))},
        {"1.500 days of holiday: read two ways", forza + QStringLiteral("NQ_FER_2_0=1.500"),
         QStringLiteral("Il campo \"FERIE\" contiene \"1.500\", che si legge in due modi: 1,5 (il punto prima dei "
                        "decimali) oppure 1.500 (il punto tra le migliaia).\r\n\r\nScrivere 1,5 oppure 1500 (o "
                        "1.500,00).")},
        {"-5 days of holiday", forza + QStringLiteral("NQ_FER_2_0=-5"),
         QStringLiteral("Il campo \"FERIE\" può valere da 0 a 31 ") + marzo + QStringLiteral("-5 non è ammesso.")},
        {"32 days of sickness", forza + QStringLiteral("NQ_MAL100_2_0=32"),
         QStringLiteral("Il campo \"MALATTIA RETRIBUITA AL 100%\" può valere da 0 a 31 ") + marzo +
             QStringLiteral("32 non è ammesso.")},
        {"no number among numbers", forza + QStringLiteral("NQ_FER_2_0=3\r\nNQ_MAL100_2_0=tre"),
         nonNumero(QStringLiteral("MALATTIA RETRIBUITA AL 100%"), QStringLiteral("tre"))},
        {"a number too large to read", forza + QStringLiteral("NQ_FER_2_0=1e400"),
         nonNumero(QStringLiteral("FERIE"), QStringLiteral("1e400"))},
        {"367 days of notice", forza + QStringLiteral("NQ_INDPRE_0_0=367"),
         QStringLiteral("Il campo \"INDENNITÀ SOSTITUTIVA DEL PREAVVISO\" può valere da 0 a 366 (i giorni di un anno): "
                        "il valore 367 non è ammesso.")},
        {"63 meals", forza + QStringLiteral("NQ__PASTI_52_0_QTA=63"),
         QStringLiteral(
             "Il campo \"VITTO - PASTI DEL MESE\" può valere da 0 a 62 (2 al giorno per i 31 giorni di Marzo "
             "2025): il valore 63 non è ammesso.")},
        {"32 nights", forza + QStringLiteral("NQ__PERNOTT_26_0_QTA=32"),
         QStringLiteral("Il campo \"ALLOGGIO - PERNOTTAMENTI DEL MESE\" può valere da 0 a 31 (1 al giorno per i 31 "
                        "giorni di Marzo 2025): il valore 32 non è ammesso.")},
        {"a bonus of two millions", forza + QStringLiteral("NQ__PREMIOUT_0_0_VALUTA=2.000.000"),
         QStringLiteral("Il campo \"PREMIO UNA TANTUM\" può valere da 0 a 1.000.000 (euro): il valore 2.000.000 non è "
                        "ammesso.")},
        {"101 % of the TFR", forza + QStringLiteral("NQ_TFR_0_0_PERCENT=101"),
         QStringLiteral(
             "Il campo \"TRATTAMENTO DI FINE RAPPORTO\" può valere da 0 a 100 (per cento): il valore 101 non "
             "è ammesso.")},
        {"a payout of 1e308", liquida + QStringLiteral("liquida_valuta=1e308\r\nliquida_percentuale="),
         nonNumero(QStringLiteral("Liquida (€)"), QStringLiteral("1e308"))},
        {"a payout of fractions of a cent", liquida + QStringLiteral("liquida_valuta=409,185\r\nliquida_percentuale="),
         QStringLiteral("Il campo \"Liquida (€)\" è un importo pagato con 2 decimali: \"409,185\" ne ha 3 e sarebbe "
                        "pagato 409,19.\r\n\r\nScrivere l'importo con al massimo 2 decimali.")},
        {"a percentage read two ways", liquida + QStringLiteral("liquida_valuta=\r\nliquida_percentuale=12.500"),
         QStringLiteral("Il campo \"Liquida (%)\" contiene \"12.500\", che si legge in due modi: 12,5 (il punto "
                        "prima dei decimali) oppure 12.500 (il punto tra le migliaia).\r\n\r\nScrivere 12,5 oppure "
                        "12500 (o 12.500,00).")},
        {"a payout of 99999999999", liquida + QStringLiteral("liquida_valuta=99999999999\r\nliquida_percentuale="),
         QStringLiteral("Il campo \"Liquida (€)\" può valere da 0 a 1.000.000 (euro): il valore 99.999.999.999 non è "
                        "ammesso.")},
        {"a payout of -10 %", liquida + QStringLiteral("liquida_valuta=\r\nliquida_percentuale=-10"),
         QStringLiteral("Il campo \"Liquida (%)\" può valere da 0 a 100 (per cento): il valore -10 non è ammesso.")},
        {"a payout that is no number", liquida + QStringLiteral("liquida_valuta=molto\r\nliquida_percentuale="),
         nonNumero(QStringLiteral("Liquida (€)"), QStringLiteral("molto"))},
        {"40 days of job retention", malattia + QStringLiteral("gg_cons_posto=40"),
         QStringLiteral("Il campo \"GG. cons. posto\" può valere da 0 a 31 ") + marzo +
             QStringLiteral("40 non è ammesso.")},
        {"job retention that is no number", malattia + QStringLiteral("gg_cons_posto=quattro"),
         nonNumero(QStringLiteral("GG. cons. posto"), QStringLiteral("quattro"))},
        // Within the month: stored.
        {"31 days of holiday", forza + QStringLiteral("NQ_FER_2_0=31"), QString()},
        {"45 days of notice", forza + QStringLiteral("NQ_INDPRE_0_0=45"), QString()},
        {"62 meals", forza + QStringLiteral("NQ__PASTI_52_0_QTA=62"), QString()},
        {"100 % of the TFR", liquida + QStringLiteral("liquida_valuta=\r\nliquida_percentuale=100"), QString()},
        {"a payout written as the papers print it",
         liquida + QStringLiteral("liquida_valuta=€ 1.234,50\r\nliquida_percentuale="), QString()},
        {"12,5 days of holiday with the point", forza + QStringLiteral("NQ_FER_2_0=12.5"), QString()},
        {"31 days of job retention", malattia + QStringLiteral("gg_cons_posto=31"), QString()},
    };
    // Every case runs on the month open and again consolidated. Each run first reopens March,
    // deletes every forcing row and sets sickness days to 0, so no case depends on the one before.
    for (const bool consolidato : {false, true})
        for (const Caso& c : casi)
        {
            SCOPED_TRACE(std::string(consolidato ? "consolidated, " : "open, ") + c.caso);
            ASSERT_TRUE(TKVTCedolino().RiapriCedolini(numero, kMarzo));
            ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_MovimentiForzature"), 1));
            ASSERT_TRUE(TKVTCedolino().SalvaGiorniMalattia(numero, kMarzo, 0));
            if (consolidato)
            {
                ASSERT_TRUE(TKVTCedolino().ConsolidaCedolino(numero, kMarzo));
            }
            const QStringList prima = Archivio(numero);
            interazione.Messaggi.clear();
            interazione.Domande.clear();
            // Yes is queued for the unlock question. A refused value must still ask nothing, which
            // shows the range check comes before the question.
            interazione.Risposte = {true};
            const bool esito = Esegui(c.testo);
            if (c.motivo.isEmpty())
            {
                EXPECT_TRUE(esito);
                EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
                // A stored value has to change the archive, on an open and on a consolidated month
                // alike.
                EXPECT_NE(Archivio(numero), prima);
                continue;
            }
            EXPECT_FALSE(esito);
            EXPECT_EQ(interazione.Messaggi,
                      QStringList{c.motivo + QStringLiteral("\r\n\r\nLa modifica non è stata registrata.")});
            EXPECT_EQ(interazione.TipiMessaggi.value(interazione.TipiMessaggi.size() - 1), TKVTTipoMessaggio::Avviso);
            EXPECT_TRUE(interazione.Domande.isEmpty()) << "refused before the unlock question";
            EXPECT_TRUE(ricarica) << "the page shows the month as it stands";
            EXPECT_FALSE(riaperto);
            EXPECT_EQ(Archivio(numero), prima) << DifferenzeArchivio(prima, Archivio(numero)).toStdString();
        }
}

// A replacement over the month changes only the days that hold the type, and its box says what it
// did. December 2026, hourly pay on Tuesday and Wednesday 4 hours, hired on Tuesday 1: the issue
// writes ORD on the ten Tuesdays and Wednesdays (1, 2, 9, 15, 16, 22, 23, 29, 30) but Tuesday 8,
// the Immacolata, which takes FES (so do Friday 25 and Saturday 26, days without work, as 1e-08).
// "Sostituisci valori" from the row title "Ore LAVORO ORDINARIO" with 06:00: the 9 days of ORD take
// 360 minutes, 08/12 keeps its FES and is named in the box (a working day of the timetable), 25 and
// 26 keep theirs unnamed, Sunday 6, the rest day, stays empty. The same from one day that holds no ORD is refused; over the month a
// type no day holds changes nothing, logs nothing and says so.
TEST_P(TKVTAzioniCedolinoTest, AReplacementOverTheMonthChangesOnlyTheDaysThatHoldTheType)
{
    const QDate dicembre(2026, 12, 1);
    const QString n = SalvaContrattoMese(ContrattoMese(1, {2, 3}, 240, dicembre));
    EmettiMese(n, dicembre);
    ASSERT_FALSE(HasFatalFailure());
    // Lists the plain (Speciale 0) rows of one code in date order as "dd/MM quantity".
    // QString::number prints 1e-08 as "1e-08".
    const auto righe = [&](const char* codice)
    {
        QStringList r;
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Data, Quantita FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                               "MovimentiTipi_Codice = ? AND Speciale = 0 ORDER BY Data"),
                {n, QString::fromLatin1(codice)});
        for (db.First(); !db.Eof(); db.Next())
            r << db.Fields(0).AsDate().toString(QStringLiteral("dd/MM")) + u' ' +
                     QString::number(db.Fields(1).AsFloat());
        return r;
    };
    // Nine ORD days, the Tuesdays and Wednesdays of December 2026 without 8 December.
    ASSERT_EQ(righe("ORD"), (QStringList{"01/12 240", "02/12 240", "09/12 240", "15/12 240", "16/12 240", "22/12 240",
                                         "23/12 240", "29/12 240", "30/12 240"}));
    const QStringList festivita = {"08/12 240", "25/12 1e-08", "26/12 1e-08"};
    ASSERT_EQ(righe("FES"), festivita);
    SKVTMeseMostrato mese;
    mese.Cedolino = TKVTCedolino().CaricaCedolino(n, dicembre);
    mese.Contratto = RevisioneMese(n, dicembre);
    // Each dialog answer replaces with the given code, description and minutes, whatever cell the
    // command came from.
    const auto esegui = [&](const QString& comando, const char* nuovo, const char* descrizione, double minuti)
    {
        TKVTAzioniCedolino azioni(mese,
                                  [&](const SKVTWizardMovimenti& w, bool)
                                  {
                                      SKVTWizardMovimenti r = w;
                                      r.Operazione = 1;
                                      r.MovimentiTipi_CodiceNuovo = QString::fromLatin1(nuovo);
                                      r.DescrizioneNuova = QString::fromUtf8(descrizione);
                                      r.QuantitaNuova = minuti;
                                      return r;
                                  });
        return azioni.EseguiAzione(comando.arg(n));
    };
    // The row-title command of one code. Its %1 is filled back with "%1" at 1372 so that `esegui`
    // can put the contract there with comando.arg(n).
    const QString riga = QStringLiteral("action=select_value\r\ndate=01/01/1900\r\nced=%1\r\nmese=12\r\nanno=2026\r\n"
                                        "cod_mov=%2\r\nval=Ore %3\r\nmode=movtype_click");

    EXPECT_TRUE(esegui(riga.arg(QStringLiteral("%1"), QStringLiteral("ORD"), QStringLiteral("LAVORO ORDINARIO")), "ORD",
                       "LAVORO ORDINARIO", 360));
    EXPECT_EQ(righe("ORD"), (QStringList{"01/12 360", "02/12 360", "09/12 360", "15/12 360", "16/12 360", "22/12 360",
                                         "23/12 360", "29/12 360", "30/12 360"}));
    EXPECT_EQ(righe("FES"), festivita);
    // Nine days replaced. Of the three FES days only 08/12, a working day of the timetable, is
    // named in the box.
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Sostituiti 9 giorni; lasciati: 08/12 festività.")});
    EXPECT_EQ(interazione.TipiMessaggi.value(0), TKVTTipoMessaggio::Informazione);
    // The log line names the first day of the month, the start of the period.
    EXPECT_EQ(Log(1).last(),
              QStringLiteral("CEDOLINO %1: Sostituito LAVORO ORDINARIO con LAVORO ORDINARIO - 01/12/2026").arg(n));

    // One day without the type: refused, nothing written.
    interazione.Messaggi.clear();
    // 6 December holds no STR25, so the replacement from that day is refused and ORD keeps its
    // nine rows.
    EXPECT_FALSE(esegui(QStringLiteral("action=select_value\r\ndate=06/12/2026\r\nced=%1\r\nmese=12\r\nanno=2026\r\n"
                                       "cod_mov=STR25\r\nval=60\r\nmode=value_click"),
                        "ORD", "LAVORO ORDINARIO", 360));
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Il giorno 06/12/2026 non ha STRAORDINARIO DIURNO +25% da sostituire: per "
                                         "aggiungere LAVORO ORDINARIO scegliere \"Inserisci valori\".")});
    EXPECT_EQ(righe("ORD").size(), 9);

    // Over the month a type no day holds.
    interazione.Messaggi.clear();
    const qsizetype righeLog = Log(1).size();
    EXPECT_FALSE(esegui(riga.arg(QStringLiteral("%1"), QStringLiteral("FER"), QStringLiteral("FERIE")), "MAL",
                        "MALATTIA NON RETRIBUITA", 0));
    // No day holds FER: the box says so and still names the holiday left alone.
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Nessun giorno sostituito: dal 01/12/2026 al 31/12/2026 nessun giorno ha "
                                         "FERIE; lasciati: 08/12 festività.")});
    // Nothing was changed, so no user-action line is added and no error line is written.
    EXPECT_EQ(Log(1).size(), righeLog);
    EXPECT_TRUE(Log(99).isEmpty());
    EXPECT_EQ(righe("ORD").size(), 9);
}

// Instantiates the parameterized tests of this fixture through KVT_SU_ENTRAMBI.
KVT_SU_ENTRAMBI(TKVTAzioniCedolinoTest);
