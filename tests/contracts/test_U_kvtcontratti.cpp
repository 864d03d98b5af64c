#include "U_kvtcontratti.h"
#include "U_kvtoraridilavoro.h"
#include "kvt_test_contratti.h"
#include "kvt_test_support.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTDatabase.h"
#include "u_KVTPreavviso.h"

#include <QHash>
#include <algorithm>
#include <functional>

namespace
{
const QString kAttenzione = QStringLiteral("\r\n\r\nATTENZIONE: questa operazione può comportare variazioni in busta "
                                           "paga.\r\nRielaborare gli eventuali cedolini.");

QStringList Log(int livello)
{
    return KVTRigheLog(QStringLiteral("TKVTContratti"), livello);
}

int Righe(const QString& tabella, const QString& colonna, const QString& numero)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM ") + tabella + QStringLiteral(" WHERE ") + colonna +
                QStringLiteral(" = ?"),
            {numero});
    db.First();
    return db.FieldByName(QStringLiteral("N")).AsInteger();
}

/// The end of validity of a stored revision (a null date while open).
QDate Fine(const QString& numero, const QDate& inizio)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT DataFineVal FROM tb_Contratti WHERE NumContratto = ? AND DataInizioVal = ?"),
            {numero, inizio});
    db.First();
    return db.FieldByName(QStringLiteral("DataFineVal")).AsDate();
}

QString Orari(const SKVTDatiContratto& c)
{
    QStringList t;
    for (const SKVTOrariDiLavoro& f : c.OrariDiLavoro)
        t.append(QStringLiteral("%1:%2-%3").arg(f.NumGiornoSet).arg(f.OraDa).arg(f.OraA));
    return t.join(u' ');
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Derived figures and checks (no database)

TEST(TKVTContrattiDerivati, PayFiguresFromTheTimetable)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        QList<SKVTOrariDiLavoro> orario;
        double pagaMen, pagaOra, oreGiorn;
        bool collegata, superminimoAuto;
        double superminimo, lorda;
        // expected
        double oreSett, attOreGiorn, attPagaMen, attPagaOra, attSuperminimo, attLorda;
    };
    const Caso casi[] = {
        {"monthly, 1500 minutes", 0, Orario({1, 2, 3, 4, 5}, 300), 1000, 0, 0, false, false, 0, 0, 25, 25.0 / 6.0, 1000,
         9.2378, 0, 0},
        {"hourly, 1500 minutes on 5 days", 1, Orario({1, 2, 3, 4, 5}, 300), 0, 8, 0, false, false, 0, 0, 25, 5, 866, 8,
         0, 0},
        // A part hour stays in the week: 1530 minutes are 25.5 hours (not 25), 10 x 4.33 x 25.5 = 1104.15
        // (not 1082.50).
        {"1530 minutes are 25.5 hours", 1, Orario({1, 2, 3}, 510), 0, 10, 0, false, false, 0, 0, 25.5, 8.5, 1104.15, 10,
         0, 0},
        // 10 h 30 a week at 9.00 an hour: 9 x 4.33 x 10.5 = 409.185 a month (not 9 x 4.33 x 10 = 389.70).
        {"hourly, 10 h 30 on 3 days", 1, Orario({1, 3, 5}, 210), 0, 9, 0, false, false, 0, 0, 10.5, 3.5, 409.185, 9, 0,
         0},
        // 24 h 30 a week at 1000.00 a month: 1000 / (4.33 x 24.5) = 9.42646... cut to 9.4264.
        {"monthly, 24 h 30 on 5 days", 0, Orario({1, 2, 3, 4, 5}, 294), 1000, 0, 0, false, false, 0, 0, 24.5,
         24.5 / 6.0, 1000, 9.4264, 0, 0},
        // 59 minutes are 59 / 60 of an hour: 1000 / (4.33 x 59 / 60) = 234.8612, 8 x 4.33 x 59 / 60 =
        // 34.0626 (cut to 4 decimals).
        {"monthly, 59 minutes", 0, Orario({1}, 59), 1000, 7.5, 3, false, false, 0, 0, 59.0 / 60.0, 59.0 / 360.0, 1000,
         234.8612, 0, 0},
        {"hourly, 59 minutes", 1, Orario({1}, 59), 500, 8, 3, false, false, 0, 0, 59.0 / 60.0, 59.0 / 60.0, 34.0626, 8,
         0, 0},
        {"no slot", 0, {}, 1000, 7.5, 3, false, false, 0, 0, 0, 0, 1000, 7.5, 0, 0},
        {"hourly, slots on weekday 0 only",
         1,
         {Fascia(0, 480, 840)},
         0,
         8,
         3,
         false,
         false,
         0,
         0,
         6,
         0,
         207.84,
         8,
         0,
         0},
        {"method not chosen", -1, Orario({1}, 120), 10.12345, 6.1, 3, false, false, 0, 0, 2, 3, 10.1234, 6.1, 0, 0},
        {"linked to the minimum", 0, Orario({1, 2, 3, 4, 5}, 300), 1000, 0, 0, true, false, 0, 0, 25, 25.0 / 6.0, 0, 0,
         0, 0},
        {"fixed superminimum drops the gross pay", 0, Orario({1}, 600), 1000, 0, 0, false, false, 52, 1200, 10,
         10.0 / 6.0, 1000, 23.0946, 52, 0},
        {"automatic superminimum drops the amount", 0, Orario({1}, 600), 1000, 0, 0, false, true, 52, 1200.55555, 10,
         10.0 / 6.0, 1000, 23.0946, 0, 1200.5555},
    };
    TKVTContratti contratti;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTDatiContratto k = InizializzaDatiContratto();
        k.MetodoRetribuzione = c.metodo;
        ImpostaOrario(k, c.orario);
        k.PagaMen = c.pagaMen;
        k.PagaOra = c.pagaOra;
        k.OreGiorn = c.oreGiorn;
        k.PagaCollegataMinimo = c.collegata;
        k.SuperminimoAutomatico = c.superminimoAuto;
        k.Superminimo = c.superminimo;
        k.RetribuzioneLorda = c.lorda;
        const SKVTDatiContratto d = contratti.CalcolaDerivati(k);
        EXPECT_DOUBLE_EQ(d.OreSett, c.oreSett);
        EXPECT_DOUBLE_EQ(d.OreGiorn, c.attOreGiorn);
        EXPECT_DOUBLE_EQ(d.PagaMen, c.attPagaMen);
        EXPECT_DOUBLE_EQ(d.PagaOra, c.attPagaOra);
        EXPECT_DOUBLE_EQ(d.Superminimo, c.attSuperminimo);
        EXPECT_DOUBLE_EQ(d.RetribuzioneLorda, c.attLorda);
        EXPECT_EQ(d.OrariDiLavoro, k.OrariDiLavoro);
    }
}

// A minimum wage goes into the pay of the contract's method, converted when its unit differs.
TEST(TKVTContrattiDerivati, MinimumWageIntoThePayOfTheMethod)
{
    struct Caso
    {
        const char* nome;
        int metodo;
        double oreSett;
        double valore;
        int tipologia;
        double attPagaMen, attPagaOra;
    };
    const Caso casi[] = {
        {"monthly minimum, monthly pay", 0, 54, 1000, 0, 1000, 7},
        {"hourly minimum, hourly pay", 1, 25, 8.5, 1, 1, 8.5},
        {"hourly minimum, monthly pay", 0, 25, 8, 1, 8 * 4.33 * 25, 7},
        {"monthly minimum, hourly pay", 1, 25, 1082.5, 0, 1, 10},
        {"monthly minimum, hourly pay, no hours yet", 1, 0, 1082.5, 0, 1, 0},
        {"no method: the minimum's own unit", -1, 25, 8, 1, 1, 8},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTDatiContratto k = InizializzaDatiContratto();
        k.MetodoRetribuzione = c.metodo;
        k.OreSett = c.oreSett;
        k.PagaMen = 1;
        k.PagaOra = 7;
        const SKVTDatiContratto d = TKVTContratti().ApplicaMinimo(k, c.valore, c.tipologia);
        EXPECT_DOUBLE_EQ(d.PagaMen, c.attPagaMen);
        EXPECT_DOUBLE_EQ(d.PagaOra, c.attPagaOra);
    }
}

TEST(TKVTContrattiDerivati, AnomaliesAndMissingFields)
{
    TKVTContratti contratti;
    const SKVTDatiContratto vuoto = InizializzaDatiContratto();
    const SKVTDatiContratto v = contratti.Verifica(vuoto);
    EXPECT_TRUE(v.Anomalie);
    EXPECT_EQ(v.TestoAnomalie,
              QStringLiteral("- Orario di lavoro non definito\r\n- Datore di lavoro non definito\r\n"
                             "- Dipendente non definito\r\n"
                             "- Indirizzo del luogo di lavoro non definito\r\n"
                             "- CAP del luogo di lavoro non definito\r\n"
                             "- Città del luogo di lavoro non definita\r\n"
                             "- Provincia del luogo di lavoro non definita\r\n"
                             "- Livello non definito\r\n- CUAF non definito\r\n"
                             "- Metodo di retribuzione non definito\r\n- Convivenza non definita\r\n"));
    // A new record misses a qualification (-1) and a patron day (the missing date) as well.
    EXPECT_EQ(contratti.CampiMancanti(vuoto),
              QStringLiteral("Datore|Dipendente|Indirizzo luogo di lavoro|CAP luogo di lavoro|Città luogo di lavoro|"
                             "Provincia luogo di lavoro|Livello|Contributi CUAF|Orari di lavoro|Metodo retribuzione|"
                             "Convivenza|§Qualifica|Tipo contratto|Data patrono|Sede INPS|Codice INPS|"));

    SKVTDatiContratto completo = Contratto();
    EXPECT_EQ(contratti.CampiMancanti(completo), QStringLiteral("§"));
    EXPECT_FALSE(contratti.Verifica(completo).Anomalie);

    // Gross pay against the base pay: strict comparison, only with the automatic superminimum.
    struct Caso
    {
        const char* nome;
        bool automatico;
        int metodo;
        double lorda;
        bool anomalo;
    };
    const Caso casi[] = {
        {"equal to the monthly pay", true, 0, 1000, false}, {"a cent below the monthly pay", true, 0, 999.99, true},
        {"below the hourly pay", true, 1, 7.99, true},      {"above the hourly pay", true, 1, 8.5, false},
        {"no automatic superminimum", false, 0, 10, false},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTDatiContratto k = completo;
        k.PagaMen = 1000;
        k.PagaOra = 8;
        k.SuperminimoAutomatico = c.automatico;
        k.MetodoRetribuzione = c.metodo;
        k.RetribuzioneLorda = c.lorda;
        const SKVTDatiContratto r = contratti.Verifica(k);
        EXPECT_EQ(r.Anomalie, c.anomalo);
        EXPECT_EQ(r.TestoAnomalie.contains(QStringLiteral("- Retribuzione lorda minore della paga base\r\n")),
                  c.anomalo);
        EXPECT_EQ(contratti.CampiMancanti(k).startsWith(QStringLiteral("Retribuzione lorda minore della paga base|")),
                  c.anomalo);
    }

    // A finding already carried stays; a negative superminimum is one.
    SKVTDatiContratto segnato = completo;
    segnato.Anomalie = true;
    segnato.TestoAnomalie = QStringLiteral("- precedente\r\n");
    segnato.Superminimo = -1;
    EXPECT_EQ(contratti.Verifica(segnato).TestoAnomalie, QStringLiteral("- precedente\r\n- Superminimo negativo\r\n"));

    // Optional fields: no rest day (0 from the window, -1), no qualification (0), no patron day;
    // a patron day that falls today is a day entered.
    struct Facoltativo
    {
        const char* nome;
        int giornoRip, qualifica;
        QDate patrono;
        const char* testo;
    };
    const Facoltativo facoltativi[] = {
        {"rest day 0", 0, 19, QDate(2000, 12, 7), "§Giorno di riposo|"},
        {"rest day -1", -1, 19, QDate(2000, 12, 7), "§Giorno di riposo|"},
        {"qualification 0", 7, 0, QDate(2000, 12, 7), "§Qualifica|"},
        {"no patron day", 7, 19, DataNulla(), "§Data patrono|"},
        {"patron day today", 7, 19, DataOggi(), "§"},
    };
    for (const Facoltativo& f : facoltativi)
    {
        SCOPED_TRACE(f.nome);
        SKVTDatiContratto k = completo;
        k.GiornoRip = f.giornoRip;
        k.Qualifiche_ID = f.qualifica;
        k.DataPatrono = f.patrono;
        EXPECT_EQ(contratti.CampiMancanti(k), QString::fromUtf8(f.testo));
    }
}

// ---------------------------------------------------------------------------------------------
// Database

class TKVTContrattiTest : public KVTTestAmministratore
{
  protected:
    void SetUp() override
    {
        KVTTestAmministratore::SetUp();
        if (HasFatalFailure())
            return;
        TKVTAnagrafiche anagrafiche;
        struct P
        {
            const char *codice, *cognome, *nome;
            bool datore;
        };
        const P persone[] = {
            {"DAT1", "ROSSI", "MARIO", true},    {"DIP1", "POPESCU", "ANA", false}, {"DAT2", "BIANCHI", "ANNA", true},
            {"DIP2", "VERDIAX", "LUCIA", false}, {"DAT3", "VERDI_X", "PIA", true},  {"DIP3", "ROSSINI", "EVA", false},
        };
        for (const P& p : persone)
        {
            SKVTDatiAnagrafica a = Persona(p.codice, p.cognome, p.nome, p.datore, !p.datore);
            a.CodFisc = a.Codice + QStringLiteral("CF");
            ASSERT_TRUE(anagrafiche.Salva(a));
        }
    }

    /// Saves without questions and returns the number given.
    QString Salva(const SKVTDatiContratto& c)
    {
        TKVTContratti contratti;
        EXPECT_TRUE(contratti.SalvaContratto(c, false));
        return contratti.ContrattoSalvato().NumContratto;
    }
};

TEST_P(TKVTContrattiTest, SaveNewRevisionAndChangeKeepTheChain)
{
    TKVTContratti contratti;
    const QDate gen(2025, 1, 1), lug(2025, 7, 1), ott(2024, 10, 1);

    // A new contract: no question, the next number of the counter, given back to the caller.
    ASSERT_TRUE(contratti.SalvaContratto(Contratto(gen)));
    EXPECT_TRUE(interazione.Domande.isEmpty());
    const QString num = contratti.ContrattoSalvato().NumContratto;
    EXPECT_EQ(num, QStringLiteral("00001"));
    EXPECT_DOUBLE_EQ(contratti.ContrattoSalvato().OreSett, 20);
    EXPECT_EQ(contratti.ContrattoSalvato().OrariDiLavoro.first().Contratti_NumContratto, num);
    EXPECT_FALSE(Fine(num, gen).isValid());
    EXPECT_EQ(Righe(QStringLiteral("tb_OrariLavoroDip"), QStringLiteral("Contratti_NumContratto"), num), 5);

    // A new revision: answered No, nothing is stored; answered Yes, the chain closes the first.
    SKVTDatiContratto revisione = Contratto(lug);
    revisione.NumContratto = num;
    ImpostaOrario(revisione, Orario({1, 3}, 300));
    interazione.Risposte = {false, true};
    EXPECT_FALSE(contratti.SalvaContratto(revisione));
    EXPECT_EQ(contratti.Revisioni(num), QStringLiteral("01/01/2025\r\n"));
    ASSERT_TRUE(contratti.SalvaContratto(revisione));
    ASSERT_EQ(interazione.Domande.size(), 2);
    EXPECT_EQ(interazione.Domande[0],
              QStringLiteral("Procedere con la creazione di una nuova revisione al contratto selezionato?") +
                  kAttenzione);
    EXPECT_EQ(Fine(num, gen), lug);
    EXPECT_FALSE(Fine(num, lug).isValid());

    // A revision before every other one ends where the first one begins.
    SKVTDatiContratto prima = Contratto(ott);
    prima.NumContratto = num;
    Salva(prima);
    EXPECT_EQ(Fine(num, ott), gen);
    EXPECT_EQ(contratti.Revisioni(num), QStringLiteral("01/10/2024\r\n01/01/2025\r\n01/07/2025\r\n"));

    // A change of a stored revision: No keeps it, Yes updates that row and its timetable only.
    SKVTDatiContratto modifica = revisione;
    modifica.IndLuogoLav = QStringLiteral("Via dell'Orto 3");
    ImpostaOrario(modifica, Orario({2, 4, 6}, 180));
    interazione.Risposte = {false, true};
    EXPECT_FALSE(contratti.SalvaContratto(modifica));
    EXPECT_EQ(contratti.CaricaCompleto(num, lug, 0, false).IndLuogoLav, QStringLiteral("Via Roma 1"));
    ASSERT_TRUE(contratti.SalvaContratto(modifica));
    EXPECT_EQ(interazione.Domande.last(),
              QStringLiteral("Procedere con il salvataggio delle modifiche sul contratto selezionato?") + kAttenzione);
    const SKVTDatiContratto letta = contratti.CaricaCompleto(num, lug, 0, false);
    EXPECT_EQ(letta.IndLuogoLav, QStringLiteral("Via dell'Orto 3"));
    EXPECT_EQ(Orari(letta), QStringLiteral("2:480-660 4:480-660 6:480-660"));
    EXPECT_EQ(contratti.CaricaCompleto(num, gen, 0, false).IndLuogoLav, QStringLiteral("Via Roma 1"));
    EXPECT_EQ(Fine(num, ott), gen);
    EXPECT_EQ(Fine(num, gen), lug);
    EXPECT_FALSE(Fine(num, lug).isValid());

    // "0" is a contract not stored yet, too.
    SKVTDatiContratto zero = Contratto(gen);
    zero.NumContratto = QStringLiteral("0");
    EXPECT_EQ(Salva(zero), QStringLiteral("00002"));

    const QStringList log = Log(1);
    EXPECT_EQ(log, (QStringList{QStringLiteral("CONTRATTI: Inserito nuovo contratto NUM 00001"),
                                QStringLiteral("CONTRATTI: Inserita nuova revisione al contratto NUM 00001 con Data "
                                               "Inizio Validità 01/07/2025"),
                                QStringLiteral("CONTRATTI: Inserita nuova revisione al contratto NUM 00001 con Data "
                                               "Inizio Validità 01/10/2024"),
                                QStringLiteral("CONTRATTI: Modifica contratto NUM 00001"),
                                QStringLiteral("CONTRATTI: Inserito nuovo contratto NUM 00002")}));
    EXPECT_TRUE(Log(99).isEmpty());
}

// A refused log line inside the unit of work neither loses the contract nor makes a save
// that stored nothing look like a success.
TEST_P(TKVTContrattiTest, RefusedLogRowNeitherLosesNorFakesTheSave)
{
    TKVTContratti contratti;
    QString num;
    {
        KVTLogRifiutato logRifiutato;
        ASSERT_TRUE(contratti.SalvaContratto(Contratto(), false));
        num = contratti.ContrattoSalvato().NumContratto;
        SKVTDatiContratto revisione = Contratto(QDate(2025, 7, 1));
        revisione.NumContratto = num;
        ASSERT_TRUE(contratti.SalvaContratto(revisione, false));
    }
    EXPECT_EQ(contratti.Revisioni(num), QStringLiteral("01/01/2025\r\n01/07/2025\r\n"));
    EXPECT_EQ(Righe(QStringLiteral("tb_OrariLavoroDip"), QStringLiteral("Contratti_NumContratto"), num), 10);
    EXPECT_EQ(Fine(num, QDate(2025, 1, 1)), QDate(2025, 7, 1));
    EXPECT_TRUE(Log(1).isEmpty());

    // The timetable is refused: the revision goes with it and the caller is told.
    TKVTDatabase().Query(QStringLiteral("ALTER TABLE tb_OrariLavoroDip RENAME TO tb_OrariLavoroDip_sospesa"), 1);
    SKVTDatiContratto terza = Contratto(QDate(2025, 10, 1));
    terza.NumContratto = num;
    EXPECT_THROW(contratti.SalvaContratto(terza, false), EKVTDatabase);
    TKVTDatabase().Query(QStringLiteral("ALTER TABLE tb_OrariLavoroDip_sospesa RENAME TO tb_OrariLavoroDip"), 1);
    EXPECT_EQ(contratti.Revisioni(num), QStringLiteral("01/01/2025\r\n01/07/2025\r\n"));
    EXPECT_EQ(Log(99), QStringList{QStringLiteral("ERRORE - CONTRATTI: Inserimento nuova revisione al contratto NUM ") +
                                   num + QStringLiteral(" con Data Inizio Validità 01/10/2025")});
}

// Texts past their limit are refused before anything is written, alike on both databases.
TEST_P(TKVTContrattiTest, TextsLongerThanTheirLimitAreRefusedAlike)
{
    TKVTContratti contratti;
    SKVTDatiContratto note = Contratto();
    note.Note = QString(8001, u'n');
    EXPECT_FALSE(contratti.SalvaContratto(note, false));
    SKVTDatiContratto indirizzo = Contratto();
    indirizzo.IndLuogoLav = QString(3000, u'v');
    EXPECT_FALSE(contratti.SalvaContratto(indirizzo, false));
    EXPECT_EQ(interazione.Messaggi,
              (QStringList{QStringLiteral("ERRORE: Il campo \"Note\" può contenere al massimo 8000 caratteri (ne "
                                          "contiene 8001).\r\n\r\nIl contratto non è stato salvato."),
                           QStringLiteral("ERRORE: Il campo \"Indirizzo luogo di lavoro\" può contenere al massimo "
                                          "200 caratteri (ne contiene 3000).\r\n\r\nIl contratto non è stato "
                                          "salvato.")}));
    EXPECT_EQ(Log(99).size(), 2);
    EXPECT_EQ(contratti.Revisioni(QStringLiteral("00001")), QString());

    // Notes at their limit, in words of nine letters (one word of 8,000 letters is refused).
    note.Note = QStringLiteral("nnnnnnnnn ").repeated(799) + QString(10, u'n');
    ASSERT_TRUE(contratti.SalvaContratto(note, false));
    EXPECT_EQ(contratti.CaricaCompleto(contratti.ContrattoSalvato().NumContratto, QDate(), 0, false).Note,
              note.Note);
}

// Control characters are refused alike on both databases, naming the field; the notes, a text
// of several lines, keep their tabs and line breaks but not NUL.
TEST_P(TKVTContrattiTest, ControlCharactersAreRefusedExceptLineBreaksInTheNotes)
{
    struct Caso
    {
        const char* caso;
        std::function<void(SKVTDatiContratto&)> imposta;
        const char* messaggio; // empty: stored
    };
    const Caso casi[] = {
        {"NUL in the notes", [](SKVTDatiContratto& c) { c.Note = QStringLiteral("riga") + QChar(0); },
         "ERRORE: Il campo \"Note\" contiene un carattere non ammesso (carattere di controllo con codice 0)."},
        {"control character in the contract number",
         [](SKVTDatiContratto& c) { c.NumContratto = QStringLiteral("R0\x03") + u'X'; },
         "ERRORE: Il campo \"Numero contratto\" contiene un carattere non ammesso (carattere di controllo con "
         "codice 3)."},
        {"line break in the workplace address",
         [](SKVTDatiContratto& c) { c.IndLuogoLav = QStringLiteral("Via\r\nRoma"); },
         "ERRORE: Il campo \"Indirizzo luogo di lavoro\" contiene un carattere non ammesso (carattere di controllo "
         "con codice 13)."},
        {"tab in the INPS office", [](SKVTDatiContratto& c) { c.SedeInps = QStringLiteral("MI\t1"); },
         "ERRORE: Il campo \"Sede INPS\" contiene un carattere non ammesso (carattere di controllo con codice 9)."},
        {"notes of several lines with a tab",
         [](SKVTDatiContratto& c) { c.Note = QStringLiteral("prima riga\r\n\tseconda riga\nterza"); }, ""},
        // Printed as "ROSSIexe.jpg" if stored: a mark that turns the text's direction is refused
        // like a control character, in a note of several lines too.
        {"right-to-left override in the notes",
         [](SKVTDatiContratto& c) { c.Note = QStringLiteral("ROSSI") + QChar(0x202E) + QStringLiteral("gpj.exe"); },
         "ERRORE: Il campo \"Note\" contiene un carattere non ammesso (carattere di controllo con codice 8238)."},
    };
    TKVTContratti contratti;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.caso);
        interazione.Messaggi.clear();
        SKVTDatiContratto k = Contratto();
        c.imposta(k);
        const bool atteso = *c.messaggio == 0;
        EXPECT_EQ(contratti.CaratteriNonAmmessi(k).isEmpty(), atteso);
        EXPECT_EQ(contratti.SalvaContratto(k, false), atteso);
        if (atteso)
            EXPECT_EQ(contratti.CaricaCompleto(contratti.ContrattoSalvato().NumContratto, QDate(), 0, false).Note,
                      k.Note);
        else
            EXPECT_EQ(interazione.Messaggi, QStringList{QString::fromUtf8(c.messaggio) +
                                                        QStringLiteral("\r\n\r\nIl contratto non è stato salvato.")});
    }
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti"));
    db.First();
    EXPECT_EQ(db.Fields(0).AsInteger(), 1);
    EXPECT_EQ(Log(99).size(), 5);
}

// A superminimum is never below zero: a new contract, a change and a new revision typed with one
// are refused alike on both databases, naming the field, before any question and with nothing
// written; 0 and more are stored. An automatic superminimum is worked out from the gross pay and
// stored as 0, whatever the window showed for it.
TEST_P(TKVTContrattiTest, ANegativeSuperminimumIsRefusedNamingTheField)
{
    const QString numero = Salva(Contratto());
    const QString rigaErrore = QStringLiteral("ERRORE - CONTRATTI: Salvataggio contratto NUM ");
    struct Caso
    {
        const char* caso;
        QString numero; // empty: a new contract
        QDate inizio;   // the revision's first day
        double superminimo;
        bool automatico;
        const char* valore; // as the message writes it; empty: stored
    };
    const Caso casi[] = {
        {"a new contract at -5", QString(), QDate(2025, 1, 1), -5, false, "-5"},
        {"a change at -0.01", numero, QDate(2025, 1, 1), -0.01, false, "-0,01"},
        {"a new revision at -1,234.5", numero, QDate(2025, 6, 1), -1234.5, false, "-1.234,5"},
        {"a change at 0", numero, QDate(2025, 1, 1), 0, false, ""},
        {"a change at 5.19", numero, QDate(2025, 1, 1), 5.19, false, ""},
        {"an automatic superminimum below the base pay", numero, QDate(2025, 1, 1), -5, true, ""},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.caso);
        interazione.Messaggi.clear();
        interazione.Domande.clear();
        SKVTDatiContratto c = Contratto(caso.inizio);
        c.NumContratto = caso.numero;
        c.Superminimo = caso.superminimo;
        c.SuperminimoAutomatico = caso.automatico;
        c.RetribuzioneLorda = caso.automatico ? 1000 : 0;
        TKVTDatabase conta;
        conta.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti"));
        conta.First();
        const int righe = conta.Fields(0).AsInteger();
        const QStringList errori = Log(99);
        TKVTContratti contratti;
        const bool rifiutato = *caso.valore != 0;
        const QString motivo = QStringLiteral("Il campo \"Valore superminimo\" non può essere negativo: il valore ") +
                               QString::fromUtf8(caso.valore) +
                               QStringLiteral(" non è ammesso (0 se non c'è superminimo).");
        EXPECT_EQ(TKVTContratti::SuperminimoNonAmmesso(c), rifiutato ? motivo : QString());
        EXPECT_EQ(contratti.SalvaContratto(c, true), !rifiutato);
        if (rifiutato)
        {
            EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("ERRORE: ") + motivo +
                                                        QStringLiteral("\r\n\r\nIl contratto non è stato salvato.")});
            EXPECT_TRUE(interazione.Domande.isEmpty()) << interazione.Domande.join(u'\n').toStdString();
            EXPECT_EQ(Log(99), errori + QStringList{rigaErrore + caso.numero + QStringLiteral(" - ") + motivo});
            conta.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti"));
            conta.First();
            EXPECT_EQ(conta.Fields(0).AsInteger(), righe);
        }
        else
        {
            EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
            EXPECT_DOUBLE_EQ(contratti.CaricaCompleto(numero, caso.inizio, 0, false).Superminimo,
                             caso.automatico ? 0 : caso.superminimo);
        }
    }
    // The new revision at -1.234,5 was not stored.
    EXPECT_EQ(TKVTContratti().Revisioni(numero), QStringLiteral("01/01/2025\r\n"));
}

// Every stored member comes back as it was saved (Convivenza through VittoAlloggio).
TEST_P(TKVTContrattiTest, SavedRevisionLoadsBackUnchanged)
{
    SKVTDatiContratto k = Contratto(QDate(2025, 3, 1));
    k.PersonaAssistita.Codice = QStringLiteral("DAT2");
    k.IndLuogoLav = QStringLiteral("Via dell'Orto 3");
    k.Qualifiche_ID = 21;
    k.Cuaf = 1;
    k.DataFineContratto = QDate(2026, 2, 28);
    k.DataLic = QDate(2025, 12, 31);
    k.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
    k.GiornoRip = 3;
    k.Convivenza = 0;
    k.Pernott = 26;
    k.Pasti = 52;
    k.TredicesimaCompreso = k.TfrCompreso = k.FerieCompreso = true;
    k.MetodoRetribuzione = 1;
    k.PagaCollegataMinimo = false;
    k.PagaOra = 9.75;
    k.Superminimo = 0.5;
    k.Note = QStringLiteral("Prima riga\r\nSeconda riga");
    k.ServContratto = k.ServBusta = k.ServBollettino = k.ServCUD = true;
    k.ScattiAutomatici = false;
    k.ValoreScatti = 12.5;
    k.AddebitoFERNG = true;
    k.CassaMalattia = false;
    k.TredDicAuto = true;
    k.TipoComunicazioni = 1;
    k.ContrSoloDatore = k.CassaSoloDatore = true;
    k.ModCalcoloContributi = 1;
    ImpostaOrario(k, {Fascia(1, 480, 720), Fascia(1, 840, 1020), Fascia(6, 1200, 1440)});

    TKVTContratti contratti;
    ASSERT_TRUE(contratti.SalvaContratto(k, false));
    const SKVTDatiContratto salvato = contratti.ContrattoSalvato();
    SKVTDatiContratto letto =
        contratti.CaricaContratto(salvato.NumContratto, QDate(2025, 3, 1), 0, false, false, DataOggi(), false);
    EXPECT_EQ(letto.Stato, QStringLiteral("LIC"));
    EXPECT_DOUBLE_EQ(letto.PagaMen, 9.75 * 4.33 * 11);
    EXPECT_EQ(letto.GiorniLavorativiSettimana, 2);
    EXPECT_DOUBLE_EQ(letto.MinutiGiornalieri, 660.0 / 2);
    // What is not stored in the row: the row's ID and end, the state, the persons beyond code
    // and names, the loader's and the check's own figures, the minimum wage the pay was worked
    // out with.
    letto.ValoreMinimiRetr = salvato.ValoreMinimiRetr;
    letto.MetodoRetribuzioneMinimiRetr = salvato.MetodoRetribuzioneMinimiRetr;
    letto.MinimoCodice = salvato.MinimoCodice;
    letto.MinimoDal = salvato.MinimoDal;
    letto.MinimoAl = salvato.MinimoAl;
    letto.ID = salvato.ID;
    letto.Stato = salvato.Stato;
    letto.DataFineVal = salvato.DataFineVal;
    letto.Dipendente = salvato.Dipendente;
    letto.Datore = salvato.Datore;
    letto.PersonaAssistita = salvato.PersonaAssistita;
    letto.MinutiGiornalieri = salvato.MinutiGiornalieri;
    letto.GiorniLavorativiSettimana = salvato.GiorniLavorativiSettimana;
    letto.Anomalie = salvato.Anomalie;
    letto.TestoAnomalie = salvato.TestoAnomalie;
    letto.Rapporto = salvato.Rapporto;
    EXPECT_EQ(letto, salvato);
}

// The relationship's last day is decided on what the archive holds of the whole contract, read by
// one reader with every load: a fixed term to Wednesday 15/07/2026 ends the relationship that day
// for the revision loaded, and for a record that holds no more than the contract's number (a window
// or a paper that read the contract without its term); a revision from 01/07/2026 with the term
// moved to 31/12/2026 moves it for every revision and record; an end recorded comes first.
TEST_P(TKVTContrattiTest, TheRelationshipsLastDayIsReadWithTheContractWhateverLoadedIt)
{
    SKVTDatiContratto k = Contratto(QDate(2026, 6, 1));
    k.DataAss = QDate(2026, 6, 1);
    k.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
    k.DataFineContratto = QDate(2026, 7, 15);
    const QString n = Salva(k);
    TKVTContratti contratti;
    SKVTDatiContratto soloNumero = InizializzaDatiContratto();
    soloNumero.NumContratto = n;
    const auto ultimo = [&](const QDate& giorno)
    { return KVTUltimoGiornoRapporto(contratti.CaricaContratto(n, giorno, 0, false, false, giorno, false)); };

    const SKVTDatiContratto giugno = contratti.CaricaContratto(n, QDate(2026, 6, 1), 0, false, false, DataOggi(), false);
    EXPECT_TRUE(giugno.Rapporto.Letti);
    EXPECT_EQ(giugno.Rapporto.Termine, QDate(2026, 7, 15));
    EXPECT_EQ(ultimo(QDate(2026, 6, 1)), QDate(2026, 7, 15));
    EXPECT_EQ(KVTUltimoGiornoRapporto(soloNumero), QDate(2026, 7, 15));
    EXPECT_EQ(KVTUltimoGiornoRapporto(KVTLeggiLimitiRapporto(n)), QDate(2026, 7, 15));

    SKVTDatiContratto proroga = k;
    proroga.NumContratto = n;
    proroga.DataInizioVal = QDate(2026, 7, 1);
    proroga.DataFineContratto = QDate(2026, 12, 31);
    Salva(proroga);
    EXPECT_EQ(ultimo(QDate(2026, 6, 1)), QDate(2026, 12, 31));
    EXPECT_EQ(ultimo(QDate(2026, 7, 1)), QDate(2026, 12, 31));
    EXPECT_EQ(KVTUltimoGiornoRapporto(soloNumero), QDate(2026, 12, 31));

    SKVTDatiContratto finito = contratti.CaricaContratto(n, QDate(2026, 7, 1), 0, false, false, DataOggi(), false);
    finito.DataLic = QDate(2026, 9, 30);
    EXPECT_EQ(KVTUltimoGiornoRapporto(finito), QDate(2026, 9, 30));
}

// A timetable whose slots could not all be stored is refused before anything is written; an
// empty timetable stays empty instead of showing the previous revision's slots.
// Texts left empty (no assisted person, no notes) are stored as '', never NULL, in the insert
// and in the update alike.
TEST_P(TKVTContrattiTest, EmptyTextsAreStoredAsEmptyTexts)
{
    TKVTContratti contratti;
    ASSERT_TRUE(contratti.SalvaContratto(Contratto(), false));
    SKVTDatiContratto salvato = Contratto();
    salvato.NumContratto = contratti.ContrattoSalvato().NumContratto;
    ASSERT_TRUE(contratti.SalvaContratto(salvato, false)); // the same revision again: the update
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_Contratti WHERE Anagrafiche_PAss_Codice = '' AND Note = ''"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("N")).AsInteger(), 1);
}

TEST_P(TKVTContrattiTest, TimetableIsStoredWholeOrNotAtAll)
{
    TKVTContratti contratti;
    struct Caso
    {
        const char* nome;
        QList<SKVTOrariDiLavoro> orario;
    };
    const Caso casi[] = {
        {"overlapping", {Fascia(1, 480, 720), Fascia(1, 600, 800)}},
        {"touching", {Fascia(1, 480, 720), Fascia(1, 720, 800)}},
        {"across midnight", {Fascia(2, 1320, 360)}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTDatiContratto k = Contratto();
        ImpostaOrario(k, c.orario);
        interazione.Messaggi.clear();
        EXPECT_FALSE(contratti.SalvaContratto(k, false));
        ASSERT_EQ(interazione.Messaggi.size(), 1);
        EXPECT_TRUE(interazione.Messaggi[0].startsWith(QStringLiteral("ERRORE: orari di lavoro non validi")));
    }
    EXPECT_TRUE(contratti.Revisioni(QStringLiteral("00001")).isEmpty());

    // The number drawn for the first stored contract is still the first one.
    SKVTDatiContratto k = Contratto();
    ImpostaOrario(k, {Fascia(1, 480, 720), Fascia(1, 721, 800), Fascia(5, 1200, 1440), Fascia(7, 0, 1440)});
    const QString num = Salva(k);
    EXPECT_EQ(num, QStringLiteral("00001"));
    const SKVTDatiContratto letto = contratti.CaricaCompleto(num, QDate(2025, 1, 1), 0, false);
    EXPECT_EQ(Orari(letto), QStringLiteral("1:480-720 1:721-800 5:1200-1440 7:0-1440"));
    EXPECT_EQ(letto.OrariDiLavoro[2].NumOre, 240);
    EXPECT_EQ(letto.OrariDiLavoro[3].NumOre, 1440);

    SKVTDatiContratto vuota = Contratto(QDate(2025, 6, 1));
    vuota.NumContratto = num;
    ImpostaOrario(vuota, {});
    Salva(vuota);
    const SKVTDatiContratto giugno = contratti.CaricaCompleto(num, QDate(2025, 6, 1), 0, false);
    EXPECT_EQ(giugno.OrariDiLavoroCount, 0);
    EXPECT_TRUE(giugno.OrariDiLavoro.isEmpty());
    EXPECT_TRUE(giugno.TestoAnomalie.contains(QStringLiteral("- Orario di lavoro non definito")));
    EXPECT_EQ(contratti.CaricaCompleto(num, QDate(2025, 5, 31), 0, false).OrariDiLavoroCount, 4);
    int n = -1;
    EXPECT_TRUE(TKVTOrariDiLavoro().CaricaOrario(QDate(2025, 9, 1), num, n).isEmpty());
}

TEST_P(TKVTContrattiTest, LoadAtDatesAroundRevisionBoundaries)
{
    TKVTContratti contratti;
    SKVTDatiContratto a = Contratto(QDate(2025, 1, 1));
    ImpostaOrario(a, Orario({1, 3, 5}, 240));
    const QString num = Salva(a);
    SKVTDatiContratto b = Contratto(QDate(2025, 7, 1));
    b.NumContratto = num;
    b.IndLuogoLav = QStringLiteral("Via Nuova 2");
    b.MetodoRetribuzione = 1;
    b.Livello_Cod = QStringLiteral("CBS");
    ImpostaOrario(b, Orario({1, 3, 5}, 240));
    Salva(b);

    struct Caso
    {
        QDate data;
        const char* indirizzo; // "" for no revision
    };
    const Caso casi[] = {
        {QDate(2024, 12, 31), ""},
        {QDate(2025, 1, 1), "Via Roma 1"},
        {QDate(2025, 6, 30), "Via Roma 1"},
        {QDate(2025, 7, 1), "Via Nuova 2"}, // the day one ends and the next begins: the later one
        {QDate(2026, 3, 1), "Via Nuova 2"},
        {DataNulla(), "Via Roma 1"}, // the first revision
        {QDate(), "Via Roma 1"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        for (bool tabella : {true, false})
        {
            const SKVTDatiContratto r = contratti.CaricaContratto(num, c.data, 0, false, tabella, DataOggi(), true);
            EXPECT_EQ(r.IndLuogoLav, QString::fromUtf8(c.indirizzo));
            if (r.IndLuogoLav.isEmpty())
            {
                EXPECT_EQ(r.ID, -1);
                EXPECT_TRUE(r.NumContratto.isEmpty());
                continue;
            }
            EXPECT_EQ(r.NumContratto, num);
            EXPECT_EQ(r.Stato, tabella ? QString() : QStringLiteral(" "));
        }
    }

    const SKVTDatiContratto primo = contratti.CaricaCompleto(num, QDate(2025, 3, 1), 0, false);
    EXPECT_EQ(primo.DataInizioVal, QDate(2025, 1, 1));
    EXPECT_EQ(primo.DataFineVal, QDate(2025, 7, 1));
    EXPECT_EQ(primo.Dipendente.Cognome, QStringLiteral("POPESCU"));
    EXPECT_EQ(primo.Dipendente.CodFisc, QStringLiteral("DIP1CF")); // the whole person
    EXPECT_EQ(primo.Datore.Nome, QStringLiteral("MARIO"));
    EXPECT_TRUE(primo.PersonaAssistita.Codice.isEmpty());
    EXPECT_EQ(primo.Convivenza, 1);
    EXPECT_EQ(primo.GiorniLavorativiSettimana, 3);
    EXPECT_DOUBLE_EQ(primo.MinutiGiornalieri, 120); // monthly pay: 720 minutes / 6
    EXPECT_FALSE(primo.Anomalie);

    const SKVTDatiContratto secondo =
        contratti.CaricaContratto(num, QDate(2025, 8, 1), 0, false, false, DataOggi(), false);
    EXPECT_FALSE(secondo.DataFineVal.isValid());
    EXPECT_DOUBLE_EQ(secondo.MinutiGiornalieri, 240);                 // hourly pay: 720 minutes / 3 days
    EXPECT_EQ(secondo.Dipendente.Cognome, QStringLiteral("POPESCU")); // names from the view
    EXPECT_TRUE(secondo.Dipendente.CodFisc.isEmpty());

    // By ID the revision with that ID, whatever the number and date.
    const SKVTDatiContratto perId = contratti.CaricaCompleto(QStringLiteral("XXX"), QDate(2026, 1, 1), primo.ID, false);
    EXPECT_EQ(perId.DataInizioVal, QDate(2025, 1, 1));
    EXPECT_EQ(perId.NumContratto, num);
}

// The pay the payroll reads from vw_Contratti, against the minimum-wage table loaded with the
// database (table A level BS: 1003.99 a month in 2025, 1053.39 in 2026; table C level BS: 7.10
// an hour in 2025, 7.45 in 2026; table A level D: function allowance 197.95 in 2025).
TEST_P(TKVTContrattiTest, ViewGivesThePayOfLinkedFixedAndAutomaticContracts)
{
    TKVTContratti contratti;
    struct Caso
    {
        const char* nome;
        const char* livello;
        QDate inizio;
        int metodo;
        bool collegata, automatico;
        double pagaMen, pagaOra, lorda; // typed
        double attPagaMen, attPagaOra, attSuperminimo;
        const char* indennita;
        double indennitaValore;
    };
    const double ore = 20 * 4.33; // 20 weekly hours
    const Caso casi[] = {
        {"linked, monthly, 2025", "ABS", QDate(2025, 1, 1), 0, true, false, 900, 0, 0, 1003.99, 1003.99 / ore, 0, "",
         0},
        {"linked, monthly, first day of the 2026 table", "ABS", QDate(2026, 1, 1), 0, true, false, 0, 0, 0, 1053.39,
         1053.39 / ore, 0, "", 0},
        {"linked, hourly, 2025", "CBS", QDate(2025, 3, 1), 1, true, false, 0, 0, 0, 7.10 * ore, 7.10, 0, "", 0},
        {"linked, hourly, 2026", "CBS", QDate(2026, 2, 1), 1, true, false, 0, 0, 0, 7.45 * ore, 7.45, 0, "", 0},
        {"fixed monthly pay", "ABS", QDate(2025, 1, 1), 0, false, false, 1200, 0, 0, 1200, 13.8568, 0, "", 0},
        {"fixed hourly pay", "CBS", QDate(2025, 1, 1), 1, false, false, 0, 9, 0, 779.4, 9, 0, "", 0},
        {"automatic superminimum, monthly", "ABS", QDate(2025, 1, 1), 0, true, true, 0, 0, 1100, 1003.99, 1003.99 / ore,
         1100 - 1003.99, "", 0},
        {"automatic superminimum, hourly", "CBS", QDate(2025, 1, 1), 1, true, true, 0, 0, 8, 7.10 * ore, 7.10, 8 - 7.10,
         "", 0},
        {"automatic superminimum over a fixed pay", "CBS", QDate(2025, 1, 1), 1, false, true, 0, 9, 10, 779.4, 9, 1, "",
         0},
        {"level with an allowance", "AD", QDate(2025, 1, 1), 0, true, false, 0, 0, 0, 1338.65, 1338.65 / ore, 0,
         "INDENNITAFUNZIONE", 197.95},
        {"level with an allowance, 2026", "AD", QDate(2026, 3, 1), 0, true, false, 0, 0, 0, 1404.51, 1404.51 / ore, 0,
         "INDENNITAFUNZIONE", 207.69},
        {"level without a minimum", "ZZ", QDate(2025, 1, 1), 0, true, false, 0, 0, 0, 0, 0, 0, "", 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTDatiContratto k = Contratto(c.inizio);
        k.Livello_Cod = QString::fromLatin1(c.livello);
        k.MetodoRetribuzione = c.metodo;
        k.PagaCollegataMinimo = c.collegata;
        k.SuperminimoAutomatico = c.automatico;
        k.PagaMen = c.pagaMen;
        k.PagaOra = c.pagaOra;
        k.Superminimo = 30; // dropped with the automatic superminimum
        k.RetribuzioneLorda = c.lorda;
        const QString num = Salva(k);
        const SKVTDatiContratto r = contratti.CaricaCompleto(num, c.inizio, 0, false);
        EXPECT_NEAR(r.PagaMen, c.attPagaMen, 1e-9);
        EXPECT_NEAR(r.PagaOra, c.attPagaOra, 1e-9);
        EXPECT_NEAR(r.Superminimo, c.automatico ? c.attSuperminimo : 30, 1e-9);
        EXPECT_EQ(r.IndennitaCodice, QString::fromLatin1(c.indennita));
        EXPECT_DOUBLE_EQ(r.IndennitaValore, c.indennitaValore);

        // Stored: 0 pay when linked, 0 superminimum when automatic.
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT PagaMen, PagaOra, Superminimo FROM tb_Contratti WHERE NumContratto = ?"), {num});
        db.First();
        EXPECT_EQ(db.FieldByName(QStringLiteral("PagaMen")).AsFloat() == 0, c.collegata);
        EXPECT_EQ(db.FieldByName(QStringLiteral("Superminimo")).AsFloat() == 0, c.automatico);
    }
}

TEST_P(TKVTContrattiTest, ListSearchSortAndState)
{
    TKVTContratti contratti;
    SKVTDatiContratto a = Contratto();
    const QString n1 = Salva(a); // ROSSI MARIO / POPESCU ANA
    SKVTDatiContratto a2 = Contratto(QDate(2025, 7, 1));
    a2.NumContratto = n1;
    Salva(a2); // two revisions, one list row
    SKVTDatiContratto b = Contratto();
    b.Datore.Codice = QStringLiteral("DAT2");
    b.Dipendente.Codice = QStringLiteral("DIP2");
    b.DataLic = QDate(2025, 5, 31);
    const QString n2 = Salva(b); // BIANCHI ANNA / VERDIAX LUCIA, dismissed
    SKVTDatiContratto c = Contratto();
    c.Datore.Codice = QStringLiteral("DAT3");
    c.Dipendente.Codice = QStringLiteral("DIP3");
    c.CapLuogoLav.clear();
    ImpostaOrario(c, {});
    const QString n3 = Salva(c); // VERDI_X PIA / ROSSINI EVA, with anomalies

    struct Caso
    {
        const char* nome;
        QStringList ordine;
        bool licenziati;
        const char* ricerca;
        QStringList numeri;
    };
    const QStringList perDatore = {QStringLiteral("CognomeDat"),   QStringLiteral("NomeDat"),
                                   QStringLiteral("CognomeDip"),   QStringLiteral("NomeDip"),
                                   QStringLiteral("NumContratto"), QStringLiteral("Stato")};
    const Caso casi[] = {
        {"every contract by employer", perDatore, true, "", {n2, n1, n3}},
        {"without the dismissed", perDatore, false, "", {n1, n3}},
        {"no order: by number", {}, true, "", {n1, n2, n3}},
        {"superminimo is left out",
         {QStringLiteral(" SuperMinimo "), QStringLiteral("NumContratto DESC")},
         true,
         "",
         {n3, n2, n1}},
        {"unknown sort text is left out",
         {QStringLiteral("NumContratto; DROP TABLE tb_Contratti")},
         true,
         "",
         {n1, n2, n3}},
        {"by state", {QStringLiteral("Stato"), QStringLiteral("NumContratto")}, true, "", {n1, n3, n2}},
        {"number prefix", perDatore, true, "00", {n2, n1, n3}},
        {"employer's or worker's surname, any case", perDatore, true, "rossi", {n1, n3}},
        {"worker surname and name", perDatore, true, "ROSSINI E", {n3}},
        {"employer surname and name", perDatore, true, "Bianchi Anna", {n2}},
        {"an underscore is no wildcard", perDatore, true, "VERDI_", {n3}},
        {"a leading percent sign looks anywhere", perDatore, true, "%ROSSI", {n1, n3}},
        {"anywhere across surname and name", perDatore, true, "%SSI M", {n1}},
        {"a percent sign inside is no wildcard", perDatore, true, "RO%SI", {}},
        {"a quote", perDatore, true, "O'", {}},
    };
    for (const Caso& k : casi)
    {
        SCOPED_TRACE(k.nome);
        int n = -1;
        const QList<SKVTDatiContratto> elenco = contratti.ElencoContratti(
            DataOggi(), k.ordine, static_cast<int>(k.ordine.size()), k.licenziati, QString::fromUtf8(k.ricerca), n);
        QStringList numeri;
        for (const SKVTDatiContratto& e : elenco)
            numeri.append(e.NumContratto);
        EXPECT_EQ(numeri, k.numeri);
        EXPECT_EQ(n, elenco.size());
    }
    EXPECT_TRUE(TKVTDatabase().TabellaEsiste(QStringLiteral("tb_Contratti")));

    int n = 0;
    const QList<SKVTDatiContratto> elenco = contratti.ElencoSenzaRicerca(DataOggi(), {}, 0, true, n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(elenco[0].ID, -1);
    EXPECT_TRUE(elenco[0].OrariDiLavoro.isEmpty());
    EXPECT_EQ(elenco[0].OrariDiLavoroCount, 5);
    EXPECT_EQ(elenco[0].DataInizioVal, InizializzaDatiContratto().DataInizioVal);
    EXPECT_EQ(elenco[0].Datore.Cognome, QStringLiteral("ROSSI"));
    EXPECT_EQ(elenco[0].Dipendente.Nome, QStringLiteral("ANA"));
    EXPECT_EQ(elenco[0].Stato, QStringLiteral(" "));
    EXPECT_FALSE(elenco[0].Anomalie);
    EXPECT_EQ(elenco[1].Stato, QStringLiteral("LIC"));
    EXPECT_TRUE(elenco[2].Anomalie);
    EXPECT_EQ(elenco[2].TestoAnomalie, QStringLiteral("- Orario di lavoro non definito\r\n"
                                                      "- CAP del luogo di lavoro non definito\r\n"));

    // The contract picker's summary.
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT NumContratto, Stato, Datore, Dipendente, DataInizioPrimaVersione FROM "
                           "vw_Contratti_Riassunto ORDER BY Datore"));
    ASSERT_EQ(db.RecordCount(), 3);
    db.First();
    EXPECT_EQ(db.FieldByName(QStringLiteral("Datore")).AsString(), QStringLiteral("BIANCHI ANNA"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("Stato")).AsString(), QStringLiteral("LIC"));
    db.Next();
    EXPECT_EQ(db.FieldByName(QStringLiteral("Dipendente")).AsString(), QStringLiteral("POPESCU ANA"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("DataInizioPrimaVersione")).AsDate(), QDate(2025, 1, 1));
}

// Every list of contracts says the state in the worker's sex, "Attiva" for a woman whose
// relationship goes on, and the end by its cause: the grids' states (StatiContratti) and the
// contract picker's read the cause recorded with the end, and an
// end recorded without one (or with one of another day) reads as the payslip window reads it
// (KVTCausaCessazioneRegistrata): the term when a fixed-term contract ended on it, else a dismissal.
// Only a dismissal reads "Licenziato".
TEST_P(TKVTContrattiTest, TheListsSayTheEndByItsCauseInTheWorkersSex)
{
    const QDate termine(2025, 6, 30);
    struct Caso
    {
        const char* nome;
        bool determinato;
        QDate fine; // DataLic; invalid: not ended
        int causa;  // recorded on `registrata`; -1: none
        QDate registrata;
        const char* sesso;
        const char* stato;
    };
    const QDate maggio(2025, 5, 15);
    const Caso casi[] = {
        {"not ended, a woman", true, QDate(), -1, QDate(), "F", "Attiva"},
        {"not ended, a man", false, QDate(), -1, QDate(), "M", "Attivo"},
        {"not ended, sex not known", false, QDate(), -1, QDate(), "", "Attivo"},
        {"a dismissal, a man", false, maggio, 0, maggio, "M", "Licenziato"},
        {"a dismissal, a woman", false, maggio, 0, maggio, "F", "Licenziata"},
        {"a resignation, a woman", false, maggio, 1, maggio, "f ", "Dimessa"},
        {"a resignation, sex not known", false, maggio, 1, maggio, "", "Dimesso"},
        {"a term, a woman", true, termine, 2, termine, "F", "Cessata"},
        {"a term, a man", true, termine, 2, termine, "M", "Cessato"},
        {"no cause recorded: a fixed term on its term", true, termine, -1, QDate(), "F", "Cessata"},
        {"no cause recorded: a fixed term before its term", true, maggio, -1, QDate(), "M", "Licenziato"},
        {"no cause recorded: open-ended", false, termine, -1, QDate(), "F", "Licenziata"},
        {"a cause recorded for another day", true, termine, 1, maggio, "F", "Cessata"},
        {"a cause of no known number", false, maggio, 7, maggio, "F", "Licenziata"},
    };
    TKVTAnagrafiche anagrafiche;
    QHash<QString, QString> attesi;
    int i = 0;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTDatiAnagrafica persona =
            Persona(QStringLiteral("W%1").arg(++i).toLatin1().constData(), "NERI", c.nome, false, true);
        persona.CodFisc = persona.Codice + QStringLiteral("CF");
        persona.Sesso = QString::fromLatin1(c.sesso);
        ASSERT_TRUE(anagrafiche.Salva(persona));
        SKVTDatiContratto k = Contratto();
        k.Dipendente.Codice = persona.Codice;
        if (c.determinato)
        {
            k.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
            k.DataFineContratto = termine;
        }
        if (c.fine.isValid())
            k.DataLic = c.fine;
        k.NumContratto = Salva(k);
        if (c.causa >= 0)
        {
            ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_CessazioniContratti (Contratto_Num, "
                                                            "DataLic, Causa) VALUES (?, ?, ?)"),
                                             1, {k.NumContratto, c.registrata, c.causa}));
        }
        attesi.insert(k.NumContratto, QString::fromLatin1(c.stato));
        // The payslip window's reading of the same end.
        const SKVTDatiContratto letto = TKVTContratti().CaricaCompleto(k.NumContratto, QDate(2025, 2, 1), -1, false);
        EXPECT_EQ(KVTStatoContratto(c.fine.isValid() ? std::optional(KVTCausaCessazioneRegistrata(letto))
                                                     : std::nullopt,
                                    KVTDonna(persona)),
                  QString::fromLatin1(c.stato));
    }

    // The grids' states.
    const QHash<QString, QString> stati = TKVTContratti().StatiContratti();
    EXPECT_EQ(stati, attesi);

    // The contract picker's rows: every contract in the order of its number, its state in words.
    const SKVTIstruzioneSQL selezione = TKVTContratti::TestoSelezione();
    TKVTDatabase db;
    ASSERT_TRUE(db.Apri(selezione.Testo, selezione.Parametri));
    QHash<QString, QString> scelti;
    QStringList numeri;
    for (db.First(); !db.Eof(); db.Next())
    {
        numeri << db.Fields(0).AsString();
        scelti.insert(db.Fields(0).AsString(), db.Fields(1).AsString());
    }
    EXPECT_EQ(scelti, attesi);
    QStringList ordinati = attesi.keys();
    std::sort(ordinati.begin(), ordinati.end(),
              [](const QString& a, const QString& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; });
    EXPECT_EQ(numeri, ordinati);
    // Every state a list shows is one of the words the lists are laid out for; the filters of the
    // contracts going on take both words.
    for (const QString& stato : attesi)
    {
        EXPECT_TRUE(KVTStatiContratto().contains(stato)) << stato.toStdString();
        EXPECT_EQ(KVTStatoInCorso(stato), stato.startsWith(QStringLiteral("Attiv"))) << stato.toStdString();
    }
}

TEST_P(TKVTContrattiTest, DeleteTakesEveryRowOfTheContract)
{
    TKVTContratti contratti;
    const QDate d1(2025, 1, 1), d2(2025, 4, 1), d3(2025, 9, 1);
    const QString num = Salva(Contratto(d1));
    for (const QDate& d : {d2, d3})
    {
        SKVTDatiContratto r = Contratto(d);
        r.NumContratto = num;
        Salva(r);
    }
    SKVTDatiContratto altro = Contratto();
    altro.Datore.Codice = QStringLiteral("DAT2");
    const QString altroNum = Salva(altro);

    // The payroll's rows of both contracts.
    {
        TKVTDatabase db;
        for (const QString& n : {num, altroNum})
        {
            db.Query(QStringLiteral("INSERT INTO tb_Scatti (Contratto_Num, DataScatto, Numero) VALUES (?, ?, 0)"), 1,
                     {n, QDate(2025, 2, 1)});
            db.Query(QStringLiteral("INSERT INTO tb_Movimenti (Contratto_Num, Data, MovimentiTipi_Codice, Quantita) "
                                    "VALUES (?, ?, 'ORD', 240)"),
                     1, {n, QDate(2025, 2, 3)});
            db.Query(QStringLiteral("INSERT INTO tb_Elaborato (Contratto_Num, Mese, Anno, Voce) VALUES (?, 2, 2025, "
                                    "'ORD')"),
                     1, {n});
            db.Query(QStringLiteral("INSERT INTO tb_Cedolini (Data, Contratti_Num) VALUES (?, ?)"), 1,
                     {QDate(2025, 2, 1), n});
            db.Query(QStringLiteral("INSERT INTO tb_MovimentiForzature (Contratto_Num, MovimentiTipi_Codice, Anno, "
                                    "Mese) VALUES (?, 'FER', 2025, 2)"),
                     1, {n});
            db.Query(QStringLiteral("INSERT INTO tb_ContributiCedolino (Contratto_Num, Anno, Mese, Voce, Quantita) "
                                    "VALUES (?, 2025, 2, '_CONTRIBUTI', 52)"),
                     1, {n});
            db.Query(QStringLiteral("INSERT INTO tb_TFRProvvisorio (Contratto_Num, Anno, Mese, AnnoCoefficiente, "
                                    "MeseCoefficiente, AnnoUsato, MeseUsato, CoefficienteUsato) VALUES (?, 2025, 2, "
                                    "2025, 2, 2025, 1, 0.5)"),
                     1, {n});
        }
    }
    struct Tabella
    {
        const char* nome;
        const char* colonna;
    };
    const Tabella dipendenti[] = {
        {"tb_Scatti", "Contratto_Num"},
        {"tb_Movimenti", "Contratto_Num"},
        {"tb_Elaborato", "Contratto_Num"},
        {"tb_Cedolini", "Contratti_Num"},
        {"tb_MovimentiForzature", "Contratto_Num"},
        {"tb_ContributiCedolino", "Contratto_Num"},
        {"tb_TFRProvvisorio", "Contratto_Num"},
    };
    auto righe = [&](const QString& n)
    {
        QList<int> r;
        for (const Tabella& t : dipendenti)
            r.append(Righe(QString::fromLatin1(t.nome), QString::fromLatin1(t.colonna), n));
        return r;
    };

    // The middle revision: its row and timetable go, the chain closes over it, the payroll's
    // rows of the contract stay.
    SKVTDatiContratto centrale = Contratto(d2);
    centrale.NumContratto = num;
    EXPECT_TRUE(contratti.EliminaContratto(centrale, false));
    EXPECT_EQ(contratti.Revisioni(num), QStringLiteral("01/01/2025\r\n01/09/2025\r\n"));
    EXPECT_EQ(Fine(num, d1), d3);
    EXPECT_EQ(Righe(QStringLiteral("tb_OrariLavoroDip"), QStringLiteral("Contratti_NumContratto"), num), 10);
    EXPECT_EQ(righe(num), (QList<int>{1, 1, 1, 1, 1, 1, 1}));

    // A revision that does not exist: nothing deleted, reported as such.
    EXPECT_FALSE(contratti.EliminaContratto(centrale, false));
    EXPECT_EQ(Log(99), QStringList{QStringLiteral("ERRORE - CONTRATTI: Cancellato contratto NUM 00001 01/04/2025")});

    // Every revision: nothing of the contract is left; the other contract keeps everything.
    EXPECT_TRUE(contratti.EliminaContratto(centrale, true));
    EXPECT_TRUE(contratti.Revisioni(num).isEmpty());
    EXPECT_EQ(Righe(QStringLiteral("tb_OrariLavoroDip"), QStringLiteral("Contratti_NumContratto"), num), 0);
    EXPECT_EQ(righe(num), (QList<int>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(righe(altroNum), (QList<int>{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(Righe(QStringLiteral("tb_OrariLavoroDip"), QStringLiteral("Contratti_NumContratto"), altroNum), 5);

    // Deleting the last revision left also clears the contract.
    SKVTDatiContratto unico = altro;
    unico.NumContratto = altroNum;
    EXPECT_TRUE(contratti.EliminaContratto(unico, false));
    EXPECT_EQ(righe(altroNum), (QList<int>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Log(1).filter(QStringLiteral("Cancellato")),
              (QStringList{QStringLiteral("CONTRATTI: Cancellato contratto NUM 00001 01/04/2025"),
                           QStringLiteral("CONTRATTI: Cancellato contratto NUM 00001 01/04/2025"),
                           QStringLiteral("CONTRATTI: Cancellato contratto NUM 00002 01/01/2025")}));
}

// Only operators and administrators change contracts: a viewer or a session without a user
// gets the message and the refusal's log line before any question, and nothing changes.
TEST_P(TKVTContrattiTest, OnlyOperatorsAndAdministratorsChangeContracts)
{
    const QString num = Salva(Contratto());
    SKVTDatiContratto revisione = Contratto(QDate(2025, 7, 1));
    revisione.NumContratto = num;
    struct Caso
    {
        int livello;
        bool consentito;
    };
    const Caso casi[] = {{-1, false}, {20, false}, {10, true}};
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.livello);
        KVTAccedi(c.livello);
        interazione.Messaggi.clear();
        interazione.Domande.clear();
        TKVTContratti contratti;
        EXPECT_EQ(contratti.SalvaContratto(revisione), c.consentito);
        EXPECT_EQ(contratti.Revisioni(num),
                  c.consentito ? QStringLiteral("01/01/2025\r\n01/07/2025\r\n") : QStringLiteral("01/01/2025\r\n"));
        EXPECT_EQ(contratti.EliminaContratto(revisione, false), c.consentito);
        EXPECT_EQ(contratti.Revisioni(num), QStringLiteral("01/01/2025\r\n"));
        if (c.consentito)
        {
            EXPECT_EQ(interazione.Domande.size(), 1);
            EXPECT_TRUE(interazione.Messaggi.isEmpty());
            continue;
        }
        EXPECT_TRUE(interazione.Domande.isEmpty());
        EXPECT_EQ(interazione.Messaggi,
                  (QStringList{QStringLiteral("ERRORE: l'utente collegato può solo consultare i dati: il contratto "
                                              "non è stato salvato."),
                               QStringLiteral("ERRORE: l'utente collegato può solo consultare i dati: il contratto "
                                              "non è stato cancellato.")}));
    }
    EXPECT_EQ(Log(99),
              (QStringList{QStringLiteral("ERRORE - CONTRATTI: Operazione non consentita all'utente TEST-1"),
                           QStringLiteral("ERRORE - CONTRATTI: Operazione non consentita all'utente TEST-1"),
                           QStringLiteral("ERRORE - CONTRATTI: Operazione non consentita all'utente TEST20"),
                           QStringLiteral("ERRORE - CONTRATTI: Operazione non consentita all'utente TEST20")}));
}

TEST_P(TKVTContrattiTest, LookupsAndPersonsInUse)
{
    TKVTContratti contratti;
    SKVTDatiContratto a = Contratto();
    a.PersonaAssistita.Codice = QStringLiteral("DAT1"); // employer and assisted person
    const QString num = Salva(a);
    SKVTDatiContratto r = Contratto(QDate(2025, 7, 1));
    r.NumContratto = num;
    Salva(r);

    EXPECT_EQ(contratti.ContrattiDiAnagrafica(QStringLiteral("DAT1")), 2); // one per revision
    EXPECT_EQ(contratti.ContrattiDiAnagrafica(QStringLiteral("dip1")), 2);
    EXPECT_EQ(contratti.ContrattiDiAnagrafica(QStringLiteral("DAT2")), 0);

    EXPECT_EQ(contratti.DescrizioneQualifica(19), QStringLiteral("BS - Assistente a persone autosufficienti"));
    EXPECT_EQ(contratti.DescrizioneQualifica(-1), QStringLiteral("- Non definita -"));
    EXPECT_FALSE(contratti.DescrizioneLivello(QStringLiteral("abs")).startsWith(u'-'));
    EXPECT_EQ(contratti.DescrizioneLivello(QString()), QStringLiteral("- Non definito -"));
    EXPECT_EQ(contratti.DescrizioneLivello(QStringLiteral("ZZ")), QStringLiteral("- Non definito -"));
}

KVT_SU_ENTRAMBI(TKVTContrattiTest);
