#include "kvt_test_movimenti.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTMovimenti.h"

#include <algorithm>

namespace
{
const QString kNum = QStringLiteral("00001");

/// The competence week, month and year stored on the contract's row of a day and code.
struct CompetenzaRiga
{
    int settimana = 0, mese = 0, anno = 0;
    bool operator==(const CompetenzaRiga&) const = default;
};

CompetenzaRiga Competenza(const QDate& data, const QString& codice = QStringLiteral("ORD"))
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT SettCompetenzaContr, MeseCompetenzaContr, AnnoCompetenzaContr FROM tb_Movimenti "
                           "WHERE Contratto_Num = ? AND Data = ? AND MovimentiTipi_Codice = ?"),
            {kNum, data, codice});
    db.First();
    return {db.FieldByName(QStringLiteral("SettCompetenzaContr")).AsInteger(),
            db.FieldByName(QStringLiteral("MeseCompetenzaContr")).AsInteger(),
            db.FieldByName(QStringLiteral("AnnoCompetenzaContr")).AsInteger()};
}

RigaMovimento R(const QDate& data, const char* codice, double quantita, int deposito = 0, int speciale = 0)
{
    return {data, QString::fromLatin1(codice), quantita, deposito, speciale};
}
} // namespace

class TKVTMovimentiTest : public KVTTestAmministratore
{
};

// ---------------------------------------------------------------------------------------------
// The store

TEST_P(TKVTMovimentiTest, SaveAddsToTheDaysRowAndOverwritesOpeningBalances)
{
    TKVTMovimenti mov;
    const QDate mer(2025, 4, 30);

    // An ordinary movement creates the day's row, a second one adds to it: one row.
    ASSERT_TRUE(mov.Salva(Movimento(kNum, mer, QStringLiteral("ORD"), 240), false));
    ASSERT_TRUE(mov.Salva(Movimento(kNum, mer, QStringLiteral("ORD"), 60), false));
    EXPECT_EQ(Righe(kNum), (QList<RigaMovimento>{R(mer, "ORD", 300)}));
    EXPECT_DOUBLE_EQ(mov.SommaQuantita(kNum, QStringLiteral("ORD"), mer, mer, false, false), 300);
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT QuantitaOriginale FROM tb_Movimenti WHERE Contratto_Num = ?"), {kNum});
        db.First();
        EXPECT_DOUBLE_EQ(db.FieldByName(QStringLiteral("QuantitaOriginale")).AsFloat(), 300);
    }

    // A row of another kind on that day is not the ordinary row: the save gets a row of its own
    // instead of reporting success while storing nothing.
    ASSERT_TRUE(mov.Salva(Movimento(kNum, mer, QStringLiteral("TFR"), 0, 1), true));
    ASSERT_TRUE(mov.Salva(Movimento(kNum, mer, QStringLiteral("TFR"), 50), false));
    EXPECT_EQ(Righe(kNum, QStringLiteral("TFR")), (QList<RigaMovimento>{R(mer, "TFR", 0, 0, 1), R(mer, "TFR", 50)}));

    // Opening balances: "ORD" one per day, any other type one per calendar year, overwritten
    // (the day moves). A deposit on 31/12/2025, whose week ends in 2026, is still the 2025 one.
    const QDate d1(2025, 3, 15), d2(2025, 3, 31), fine(2025, 12, 31), luglio(2025, 7, 15);
    ASSERT_TRUE(mov.Salva(Movimento(kNum, d1, QStringLiteral("ORD"), 600, 0, 1), false));
    ASSERT_TRUE(mov.Salva(Movimento(kNum, d2, QStringLiteral("ORD"), 120, 0, 1), false));
    ASSERT_TRUE(mov.Salva(Movimento(kNum, d1, QStringLiteral("ORD"), 660, 0, 1), false));
    ASSERT_TRUE(mov.Salva(Movimento(kNum, fine, QStringLiteral("_FER"), 3, 0, 1), false));
    ASSERT_TRUE(mov.Salva(Movimento(kNum, luglio, QStringLiteral("_FER"), -2.5, 0, 1), false));
    ASSERT_TRUE(mov.Salva(Movimento(kNum, QDate(2024, 12, 15), QStringLiteral("_FER"), 4, 0, 1), false));
    EXPECT_EQ(Righe(kNum, QStringLiteral("ORD")),
              (QList<RigaMovimento>{R(d1, "ORD", 660, 1), R(d2, "ORD", 120, 1), R(mer, "ORD", 300)}));
    EXPECT_EQ(Righe(kNum, QStringLiteral("_FER")),
              (QList<RigaMovimento>{R(QDate(2024, 12, 15), "_FER", 4, 1), R(luglio, "_FER", -2.5, 1)}));

    // Opening balances are summed by day for "ORD" and by year for the others.
    EXPECT_DOUBLE_EQ(mov.SommaQuantita(kNum, QStringLiteral("ORD"), d2, d2, true, false), 120);
    EXPECT_DOUBLE_EQ(mov.SommaQuantita(kNum, QStringLiteral("_FER"), QDate(2025, 1, 2), QDate(), true, false), -2.5);
    EXPECT_DOUBLE_EQ(mov.SommaQuantita(kNum, QStringLiteral("_FER"), fine, fine, true, true), 1);
    EXPECT_DOUBLE_EQ(mov.SommaQuantita(kNum, QStringLiteral("ORD"), d1, fine, false, false), 300); // ordinary only
    EXPECT_DOUBLE_EQ(mov.SommaQuantita(kNum, QStringLiteral("MAL"), d1, fine, false, false), 0);
    EXPECT_DOUBLE_EQ(mov.SommaQuantita(kNum, QStringLiteral("MAL"), d1, fine, false, true), 0);

    // The explicit creation of a missing row: an empty row with the movement's flags.
    mov.CreaSeAssente(Movimento(kNum, mer, QStringLiteral("ORD"), 99));
    mov.CreaSeAssente(Movimento(kNum, mer, QStringLiteral("PROR"), 99));
    EXPECT_EQ(Righe(kNum, QStringLiteral("PROR")), (QList<RigaMovimento>{R(mer, "PROR", 0)}));
    ASSERT_TRUE(mov.Elimina(Movimento(kNum, mer, QStringLiteral("PROR"), 0)));

    // Nothing is written without a code or a day.
    EXPECT_FALSE(mov.Salva(Movimento(kNum, mer, QString(), 10), false));
    EXPECT_FALSE(mov.Salva(Movimento(kNum, DataNulla(), QStringLiteral("ORD"), 10), false));
    EXPECT_EQ(Righe(kNum).size(), 7);
}

TEST_P(TKVTMovimentiTest, CompetenceFollowsTheClosingSaturdayAndTheDismissalWeek)
{
    TKVTMovimenti mov;
    // Weeks run from Sunday to Saturday; the row belongs to the month of its Saturday.
    struct Caso
    {
        const char* nome;
        QDate data;
        CompetenzaRiga attesa;
    };
    const Caso casi[] = {
        {"Wednesday of a week ending in May", QDate(2025, 4, 30), {18, 5, 2025}},
        {"that Saturday", QDate(2025, 5, 3), {18, 5, 2025}},
        {"a Sunday opens the next week", QDate(2025, 6, 1), {23, 6, 2025}},
        {"31/12/2025 belongs to January 2026", QDate(2025, 12, 31), {1, 1, 2026}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(mov.Salva(Movimento(kNum, c.data, QStringLiteral("ORD"), 60), true));
        EXPECT_EQ(Competenza(c.data), c.attesa);
    }

    // In the week of the dismissal the rows take the month of the week's Sunday, as long as the
    // dismissal is not after that month: dismissed on Tuesday 29/04 the whole week is April's,
    // dismissed on Friday 02/05 it stays May's. Across the year's end, dismissed on Tuesday
    // 30/12/2025, the days of January 2026 in that week belong to December 2025.
    struct Attesa
    {
        QDate giorno;
        int mese, anno;
    };
    struct Licenziamento
    {
        const char* nome;
        QDate dataLic;
        QList<Attesa> attese;
    };
    const Licenziamento licenziamenti[] = {
        {"dismissed 29/04",
         QDate(2025, 4, 29),
         {{QDate(2025, 4, 26), 4, 2025},
          {QDate(2025, 4, 27), 4, 2025},
          {QDate(2025, 5, 2), 4, 2025},
          {QDate(2025, 5, 3), 4, 2025},
          {QDate(2025, 5, 4), 5, 2025}}},
        {"dismissed 02/05", QDate(2025, 5, 2), {{QDate(2025, 4, 28), 5, 2025}, {QDate(2025, 5, 2), 5, 2025}}},
        {"dismissed 30/12/2025",
         QDate(2025, 12, 30),
         {{QDate(2025, 12, 28), 12, 2025}, {QDate(2026, 1, 2), 12, 2025}, {QDate(2026, 1, 4), 1, 2026}}},
        {"not dismissed", DataNulla(), {{QDate(2025, 12, 29), 1, 2026}, {QDate(2026, 1, 2), 1, 2026}}},
    };
    for (const Licenziamento& l : licenziamenti)
    {
        SCOPED_TRACE(l.nome);
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Movimenti"), 1);
        SKVTDatiContratto c = ContrattoProva(kNum, 0, {1, 2, 3, 4, 5, 6}, 480, QDate(2020, 1, 1));
        c.DataLic = l.dataLic;
        QList<int> settimane;
        for (const Attesa& a : l.attese)
        {
            mov.Salva(Movimento(kNum, a.giorno, QStringLiteral("ORD"), 480), true);
            settimane.append(Competenza(a.giorno).settimana);
        }
        // A hidden monthly value (a number, not time or days) is left alone by the empty code.
        const QDate primo = l.attese.first().giorno;
        mov.Salva(Movimento(kNum, primo, QStringLiteral("_PASTI"), 0, 1), true);
        const CompetenzaRiga pasti = Competenza(primo, QStringLiteral("_PASTI"));
        ASSERT_TRUE(mov.AssegnaCompetenza(c, QString(), QDate(2025, 4, 1), QDate(2026, 1, 31)));
        for (int i = 0; i < l.attese.size(); ++i)
        {
            const Attesa& a = l.attese[i];
            SCOPED_TRACE(a.giorno.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(Competenza(a.giorno), (CompetenzaRiga{settimane[i], a.mese, a.anno})); // the week stays
        }
        EXPECT_EQ(Competenza(primo, QStringLiteral("_PASTI")), pasti);
    }
    EXPECT_TRUE(
        mov.AssegnaCompetenza(ContrattoProva(kNum, 0, {}, 0, QDate(2020, 1, 1)), QString(), DataNulla(), DataNulla()));
}

// An insert over a period gives the rows it adds the competence AssegnaCompetenza would give them,
// the dismissal week included, and sets it right on the other rows of the written types there
// (an opening balance of the type, a row already there that the day adds to): running
// AssegnaCompetenza afterwards changes nothing.
TEST_P(TKVTMovimentiTest, AnInsertOverAPeriodGivesItsRowsTheirCompetence)
{
    struct Caso
    {
        const char* nome;
        QDate dataLic;
        QDate giorno; // a day of the period and the competence month expected for it
        int mese;
        bool rigaEsistente; // an ordinary row of the type already there
    };
    const Caso casi[] = {
        {"dismissed Tuesday 29/04: the week from Sunday 27/04 is April's", QDate(2025, 4, 29), QDate(2025, 4, 28), 4,
         false},
        {"the same with a row already there", QDate(2025, 4, 29), QDate(2025, 4, 28), 4, true},
        {"not dismissed: that week is May's", DataNulla(), QDate(2025, 4, 28), 5, false},
        {"the same with a row already there", DataNulla(), QDate(2025, 4, 28), 5, true},
    };
    TKVTMovimenti mov;
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Movimenti"), 1);
        SKVTDatiContratto c = ContrattoProva(kNum, 0, {1, 2, 3, 4, 5, 6}, 480, QDate(2020, 1, 1));
        c.DataLic = caso.dataLic;
        // An opening balance of the type with a wrong competence, and an ordinary row the insert
        // adds to.
        TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_Movimenti (Contratto_Num, Data, MovimentiTipi_Codice, "
                                            "Quantita, Deposito, Speciale, SettCompetenzaContr, MeseCompetenzaContr, "
                                            "AnnoCompetenzaContr) VALUES (?, ?, 'ORD', 60, 1, 0, 18, 7, 2024)"),
                             1, {kNum, QDate(2025, 4, 29)});
        if (caso.rigaEsistente)
        {
            ASSERT_TRUE(mov.Salva(Movimento(kNum, QDate(2025, 4, 22), QStringLiteral("ORD"), 30), true));
        }
        ASSERT_TRUE(mov.OperazioniAutomatiche(Wizard(c, 2, QStringLiteral("ORD"), QDate(2025, 4, 20), QDate(2025, 5, 10))));

        const auto competenze = []
        {
            TKVTDatabase db;
            db.Apri(QStringLiteral("SELECT Data, Deposito, SettCompetenzaContr, MeseCompetenzaContr, "
                                   "AnnoCompetenzaContr FROM tb_Movimenti WHERE Contratto_Num = ? ORDER BY Data, "
                                   "Deposito"),
                    {kNum});
            QStringList righe;
            for (db.First(); !db.Eof(); db.Next())
                righe << QStringLiteral("%1 %2: %3 %4/%5")
                             .arg(db.Fields(0).AsDate().toString(Qt::ISODate))
                             .arg(db.Fields(1).AsInteger())
                             .arg(db.Fields(2).AsInteger())
                             .arg(db.Fields(3).AsInteger())
                             .arg(db.Fields(4).AsInteger());
            return righe;
        };
        const QStringList dopo = competenze();
        ASSERT_GE(dopo.size(), 9);
        EXPECT_EQ(Competenza(caso.giorno).mese, caso.mese);
        EXPECT_EQ(Competenza(caso.giorno).settimana, 18); // the week stays the Saturday's
        EXPECT_TRUE(dopo.contains(QStringLiteral("2025-04-29 1: 18 %1/2025").arg(caso.mese))) << dopo.join(u'\n').toStdString();
        ASSERT_TRUE(mov.AssegnaCompetenza(c, QStringLiteral("ORD"), QDate(2025, 4, 20), QDate(2025, 5, 10)));
        EXPECT_EQ(competenze(), dopo);
    }
}

TEST_P(TKVTMovimentiTest, DeletingZeroRowsKeepsOpeningBalancesAndPresentDays)
{
    TKVTMovimenti mov;
    const QDate a(2025, 3, 3), b(2025, 6, 4);
    mov.Salva(Movimento(kNum, a, QStringLiteral("ORD"), 0), true);
    mov.Salva(Movimento(kNum, b, QStringLiteral("FES"), 0), true);
    mov.Salva(Movimento(kNum, b, QStringLiteral("ORD"), 1e-08), true);   // a day present with no time
    mov.Salva(Movimento(kNum, a, QStringLiteral("ORD"), 0, 0, 1), true); // an opening balance of 0
    mov.Salva(Movimento(kNum, a, QStringLiteral("TFR"), 0, 1), true);    // a hidden monthly value
    mov.Salva(Movimento(QStringLiteral("00002"), a, QStringLiteral("ORD"), 0), true);

    ASSERT_TRUE(mov.EliminaVuoti(Movimento(kNum, b, QString(), 0)));
    EXPECT_EQ(Righe(kNum), (QList<RigaMovimento>{R(a, "ORD", 0, 1), R(a, "TFR", 0, 0, 1), R(b, "ORD", 1e-08)}));
    EXPECT_EQ(Righe(QStringLiteral("00002")).size(), 1);

    // A deposit movement clears the zero opening balances; Elimina removes a day's rows.
    ASSERT_TRUE(mov.EliminaVuoti(Movimento(kNum, b, QStringLiteral("ORD"), 0, 0, 1)));
    ASSERT_TRUE(mov.Elimina(Movimento(kNum, b, QStringLiteral("ORD"), 0)));
    EXPECT_EQ(Righe(kNum), (QList<RigaMovimento>{R(a, "TFR", 0, 0, 1)}));
}

TEST_P(TKVTMovimentiTest, MonthlyValueRowsAreDatedWithinTheEmployment)
{
    TKVTMovimenti mov;
    struct Caso
    {
        const char* nome;
        QDate assunzione, licenziamento, attesa;
    };
    const Caso casi[] = {
        {"a month of service", QDate(2020, 1, 1), DataNulla(), QDate(2025, 3, 15)},
        {"hired on the 20th", QDate(2025, 3, 20), DataNulla(), QDate(2025, 3, 20)},
        {"dismissed on the 10th", QDate(2020, 1, 1), QDate(2025, 3, 10), QDate(2025, 3, 10)},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTDatabase db;
        db.Query(QStringLiteral("DELETE FROM tb_Movimenti"), 1);
        SKVTDatiContratto contratto = ContrattoProva(kNum, 0, {1}, 60, c.assunzione);
        contratto.DataLic = c.licenziamento;
        const SKVTIstruzioneSQL s = mov.InserisciValoriMensili(contratto, 3, 2025);
        ASSERT_TRUE(db.Query(s.Testo, 1, s.Parametri));
        EXPECT_EQ(Righe(kNum), (QList<RigaMovimento>{R(c.attesa, "TFR", 0, 0, 1), R(c.attesa, "TREDICESIMA", 0, 0, 1),
                                                     R(c.attesa, "_PASTI", 0, 0, 1), R(c.attesa, "_PERNOTT", 0, 0, 1),
                                                     R(c.attesa, "_PREMIOUT", 0, 0, 1)}));
    }
}

TEST_P(TKVTMovimentiTest, MovementCodesAreStoredInUpperCase)
{
    // The store upper-cases what it is given.
    TKVTMovimenti mov;
    ASSERT_TRUE(mov.Salva(Movimento(kNum, QDate(2025, 3, 3), QStringLiteral("ord"), 60), false));
    ASSERT_TRUE(mov.Salva(Movimento(kNum, QDate(2025, 3, 3), QStringLiteral("Ord"), 60), false));
    EXPECT_EQ(Righe(kNum), (QList<RigaMovimento>{R(QDate(2025, 3, 3), "ORD", 120)}));

    // The database refuses a code in lower case wherever a movement code is stored.
    const char* rifiutati[] = {
        "INSERT INTO tb_Movimenti (Contratto_Num, Data, MovimentiTipi_Codice, Quantita) VALUES ('1', '2025-01-01', "
        "'ord', 1)",
        "UPDATE tb_Movimenti SET MovimentiTipi_Codice = 'ord'",
        "INSERT INTO tb_MovimentiForzature (Contratto_Num, MovimentiTipi_Codice, Anno, Mese) VALUES ('1', 'fer', "
        "2025, 1)",
        "INSERT INTO tb_Elaborato (Contratto_Num, Mese, Anno, Voce) VALUES ('1', 1, 2025, '_Contributi')",
        "INSERT INTO tb_MovimentiTipi (Codice) VALUES ('nuovo')",
        "UPDATE tb_MovimentiTipi SET CodiceAccumulatore = '_fer' WHERE Codice = 'FER'",
        "UPDATE tb_MinimiRetributivi SET IndennitaCodice = 'indennitafunzione'",
    };
    for (const char* sql : rifiutati)
    {
        SCOPED_TRACE(sql);
        EXPECT_THROW(TKVTDatabase().Query(QString::fromLatin1(sql), 1), EKVTDatabase);
    }
    EXPECT_EQ(Righe(kNum), (QList<RigaMovimento>{R(QDate(2025, 3, 3), "ORD", 120)}));
}

TEST_P(TKVTMovimentiTest, ScheduledMinutesAndSelectionDescription)
{
    TKVTMovimenti mov;
    SKVTDatiContratto c = ContrattoProva(kNum, 1, {1, 3}, 180, QDate(2024, 1, 8));
    c.OrariDiLavoro.append(c.OrariDiLavoro.first()); // a second slot on Monday
    c.OrariDiLavoro.last().OraDa = 900;
    c.OrariDiLavoroCount = 3;
    EXPECT_EQ(mov.OreGiorno(QDate(2025, 3, 3), c), 360); // Monday
    EXPECT_EQ(mov.OreGiorno(QDate(2025, 3, 5), c), 180); // Wednesday
    EXPECT_EQ(mov.OreGiorno(QDate(2025, 3, 4), c), 0);

    RegistraContratto(c);
    TKVTDatabase db;
    db.Query(QStringLiteral("INSERT INTO tb_Anagrafiche (Codice, Cognome, Nome, FlgDipendente) VALUES ('DIP1', "
                            "'ROSSI', 'ANNA', 1)"),
             1);
    db.Query(QStringLiteral("INSERT INTO tb_Anagrafiche (Codice, Cognome, Nome, FlgDatore) VALUES ('DAT1', "
                            "'BIANCHI', 'LUCA', 1)"),
             1);
    db.Query(QStringLiteral("UPDATE tb_Contratti SET Anagrafiche_Dip_Codice = 'DIP1', Anagrafiche_Dat_Codice = 'DAT1'"),
             1);
    // The key of the selection travels in the contract number.
    struct Caso
    {
        const char* chiave;
        int criterio;
        const char* descrizione;
    };
    const Caso casi[] = {
        {"00001", 0, "Contratto 00001: ROSSI ANNA (dipendente), BIANCHI LUCA (datore)"},
        {"dat1", 1, "BIANCHI LUCA (datore)"},
        {"DIP1", 2, "ROSSI ANNA (dipendente)"},
        {"DAT1", 2, ""},
        {"00001", -1, ""},
    };
    for (const Caso& k : casi)
    {
        SCOPED_TRACE(k.chiave);
        SKVTWizardMovimenti w = InizializzaWizardMovimenti();
        w.Contratto.NumContratto = QString::fromLatin1(k.chiave);
        w.Criterio = k.criterio;
        EXPECT_EQ(mov.DescrizioneCriterio(w), QString::fromLatin1(k.descrizione));
    }
}

// ---------------------------------------------------------------------------------------------
// Severance fund

TEST_P(TKVTMovimentiTest, TfrHistoryAndSettlement)
{
    TKVTMovimenti mov;
    SKVTDatiContratto c = ContrattoProva(kNum, 0, {1}, 60, QDate(2022, 1, 10));
    c.DataLic = QDate(2024, 6, 20);
    RegistraContratto(c);
    // Accruals of 2022 and 2023 (100 and 120), of June 2024 (50), and the payout of June 2024: a
    // forced quantity of 270 over the month's hidden TFR row.
    mov.Salva(Movimento(kNum, QDate(2022, 12, 15), QStringLiteral("_TFR"), 100, -1), true);
    mov.Salva(Movimento(kNum, QDate(2023, 12, 15), QStringLiteral("_TFR"), 120, -1), true);
    mov.Salva(Movimento(kNum, QDate(2024, 6, 15), QStringLiteral("_TFR"), 50, -1), true);
    mov.Salva(Movimento(kNum, QDate(2024, 6, 15), QStringLiteral("TFR"), 0, 1), true);
    mov.Salva(Movimento(kNum, QDate(2024, 6, 20), QStringLiteral("TFR"), 0, 1), true);
    TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_MovimentiForzature (Contratto_Num, MovimentiTipi_Codice, Anno, "
                                        "Mese, QuantitaForzata) VALUES (?, 'TFR', 2024, 6, 270)"),
                         1, {kNum});

    int n = -1;
    const QList<SKVTMovimentiRivalutazione> storia = mov.ElencoTFR(kNum, n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(storia[0].Anno, 2022);
    EXPECT_DOUBLE_EQ(storia[0].TFRMaturato, 100);
    EXPECT_DOUBLE_EQ(storia[1].TFRMaturato, 120);
    EXPECT_DOUBLE_EQ(storia[2].TFRMaturato, 50);
    EXPECT_DOUBLE_EQ(storia[2].TFRLiquidato, 270); // the month's forcing counts once
    EXPECT_EQ(storia[2].NumeroMesi, 1);
    EXPECT_DOUBLE_EQ(storia[0].CoefficienteMensile, 9.974576); // December 2022
    EXPECT_DOUBLE_EQ(storia[1].CoefficienteAnnuale, 1.944162); // December 2023, derived

    // The coefficient of the dismissal year is that of the month of termination (from its 15th).
    struct Caso
    {
        const char* nome;
        QDate dataLic;
        double coefficiente;
    };
    const Caso casi[] = {
        {"dismissed 20/06/2024: June", QDate(2024, 6, 20), 1.128469},
        {"dismissed 10/06/2024: May", QDate(2024, 6, 10), 1.003469},
        {"dismissed 10/01/2024: no whole month", QDate(2024, 1, 10), 0},
        {"not dismissed: December", DataNulla(), 2.320017},
    };
    for (const Caso& k : casi)
    {
        SCOPED_TRACE(k.nome);
        TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ?"), 1, {k.dataLic});
        EXPECT_DOUBLE_EQ(mov.ElencoTFR(kNum, n)[2].CoefficienteMensile, k.coefficiente);
    }

    // Settled in June 2024: 2022's 100 revalued by December 2023's coefficient, then the capital
    // with 2023's 120 revalued by June 2024's.
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ?"), 1, {QDate(2024, 6, 20)});
    SKVTLiquidazioneTFR l = mov.DateLiquidazioneTFR(kNum);
    EXPECT_TRUE(l.Liquidato);
    EXPECT_EQ(l.Anno, 2024);
    EXPECT_EQ(l.Mese, 6);
    const double r1 = 100 * 1.944162 * 0.01;
    const double capitale = 100 + r1 + 120;
    const double r2 = capitale * 1.128469 * 0.01;
    EXPECT_NEAR(l.TFRRivalutato, capitale + r2, 1e-9);
    EXPECT_NEAR(l.Rivalutazione, r1 + r2, 1e-9);
    EXPECT_EQ(l.MeseCoefficienteMancante, 0);

    // Without the coefficient of June 2024 the revaluation is not computed: the month and year
    // missing are given, never a revaluation of 0 for that year.
    TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_RivalutazioneTFR WHERE Anno = 2024 AND Mese = 6"), 1);
    EXPECT_EQ(mov.ElencoTFR(kNum, n)[2].MeseCoefficiente, 6);
    EXPECT_TRUE(mov.ElencoTFR(kNum, n)[2].CoefficienteMancante);
    EXPECT_FALSE(mov.ElencoTFR(kNum, n)[1].CoefficienteMancante);
    l = mov.DateLiquidazioneTFR(kNum);
    EXPECT_TRUE(l.Liquidato);
    EXPECT_EQ(l.AnnoCoefficienteMancante, 2024);
    EXPECT_EQ(l.MeseCoefficienteMancante, 6);
    EXPECT_EQ(l.Rivalutazione, 0);
    // A dismissal from 1 to 14 January needs none.
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ?"), 1, {QDate(2024, 1, 10)});
    EXPECT_EQ(mov.ElencoTFR(kNum, n)[2].MeseCoefficiente, 0);
    EXPECT_FALSE(mov.ElencoTFR(kNum, n)[2].CoefficienteMancante);

    // Dismissed in July with the last TFR row in June: not settled. Without TFR rows: not settled
    // (not "settled in December 1899").
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataLic = ?"), 1, {QDate(2024, 7, 20)});
    EXPECT_EQ(mov.DateLiquidazioneTFR(kNum), SKVTLiquidazioneTFR());
    EXPECT_EQ(mov.DateLiquidazioneTFR(QStringLiteral("00099")), SKVTLiquidazioneTFR());
    EXPECT_TRUE(mov.ElencoTFR(QStringLiteral("00099"), n).isEmpty());
    EXPECT_EQ(n, 0);
}

// ---------------------------------------------------------------------------------------------
// Automatic operations, December 2024: Sunday 8 (a holiday on the rest day), Wednesday 25 and
// Thursday 26 are holidays; Sundays are the rest day.

namespace
{
const QDate kDic1(2024, 12, 1), kDic31(2024, 12, 31);

int Conta(const QList<RigaMovimento>& righe, const char* codice, double quantita)
{
    return static_cast<int>(std::count_if(righe.begin(), righe.end(),
                                          [&](const RigaMovimento& r)
                                          { return r.Codice == QLatin1String(codice) && r.Quantita == quantita; }));
}
} // namespace

TEST_P(TKVTMovimentiTest, InsertFillsAMonthFromTheTimetableWithItsHolidays)
{
    struct Caso
    {
        const char* nome;
        SKVTDatiContratto contratto;
        int righeOrd;
        double minutiOrd;
        QList<RigaMovimento> festivi;
    };
    SKVTDatiContratto addebito = Convivente();
    addebito.AddebitoFERNG = true;
    const Caso casi[] = {
        {"monthly, Monday to Saturday",
         Convivente(),
         23,
         480,
         {R(QDate(2024, 12, 7), "FES", 480), R(QDate(2024, 12, 8), "FES", 1e-08), R(QDate(2024, 12, 25), "FES", 480),
          R(QDate(2024, 12, 26), "FES", 480)}},
        {"holiday on the rest day charged",
         addebito,
         23,
         480,
         {R(QDate(2024, 12, 7), "FES", 480), R(QDate(2024, 12, 8), "FES", 480), R(QDate(2024, 12, 25), "FES", 480),
          R(QDate(2024, 12, 26), "FES", 480)}},
        {"hourly, three days a week",
         AOre(),
         11,
         180,
         {R(QDate(2024, 12, 4), "FES", 180), R(QDate(2024, 12, 8), "FES", 1e-08), R(QDate(2024, 12, 25), "FES", 180),
          R(QDate(2024, 12, 26), "FES", 1e-08)}},
    };
    TKVTMovimenti mov;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Movimenti"), 1);
        interazione.PassiProgresso.clear();
        EXPECT_TRUE(mov.OperazioniAutomatiche(Wizard(c.contratto, 2, QStringLiteral("ORD"), kDic1, kDic31)));
        const QList<RigaMovimento> righe = Righe(kNum);
        EXPECT_EQ(Conta(righe, "ORD", c.minutiOrd), c.righeOrd);
        EXPECT_EQ(Righe(kNum, QStringLiteral("FES")), c.festivi);
        EXPECT_EQ(righe.size(), c.righeOrd + c.festivi.size()); // the zero rows of the other days are gone
        EXPECT_EQ(interazione.PassiProgresso.size(), 31);
        EXPECT_EQ(interazione.PassiProgresso.last(), QStringLiteral("Contratto n° 00001 - Giorno 31/12/2024"));
        // The rows of the last week (29/12-04/01) belong to January.
        EXPECT_EQ(Competenza(QDate(2024, 12, 30)).mese, 1);
    }
    EXPECT_EQ(interazione.CauseProgresso.last(), QStringLiteral("Esecuzione operazioni automatiche sui cedolini"));
    EXPECT_EQ(interazione.RigheProgresso.last(), QStringLiteral("Elaborazione Contratto n° 00001 (Dip: ROSSI ANNA)"));
}

// What is paid out of the fund during a year (advances, partial payouts; forced or opening
// balances) is revalued up to its month only. Accrued 1000 in 2023; in 2024 300 advanced in
// March (a forced quantity) and 200 in May (an opening-balance row); settled in June 2024:
// 1000 x 0.690391 % (March) + 700 x (1.003469 - 0.690391) % (March to May) + 500 x (1.128469 -
// 1.003469) % (May to June) = 6.90391 + 2.191546 + 0.625 = 9.720456 (1000 x 1.128469 % =
// 11.28469 if nothing were taken off). A payout in the month of the coefficient or after it
// changes nothing; without the coefficient of a payout's month the revaluation waits for it.
TEST_P(TKVTMovimentiTest, PayoutsDuringAYearAreRevaluedUpToTheirMonth)
{
    TKVTMovimenti mov;
    SKVTDatiContratto c = ContrattoProva(kNum, 0, {1}, 60, QDate(2022, 1, 10));
    c.DataLic = QDate(2024, 6, 20);
    RegistraContratto(c);
    mov.Salva(Movimento(kNum, QDate(2023, 12, 15), QStringLiteral("_TFR"), 1000, -1), true);
    mov.Salva(Movimento(kNum, QDate(2024, 3, 15), QStringLiteral("TFR"), 0, 1), true);
    TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_MovimentiForzature (Contratto_Num, MovimentiTipi_Codice, Anno, "
                                        "Mese, QuantitaForzata) VALUES (?, 'TFR', 2024, 3, 300)"),
                         1, {kNum});
    mov.Salva(Movimento(kNum, QDate(2024, 5, 15), QStringLiteral("TFR"), 200, 0, 1), true);
    // The payout of the dismissal month, after the coefficient's month began.
    mov.Salva(Movimento(kNum, QDate(2024, 6, 15), QStringLiteral("_TFR"), 40, -1), true);
    mov.Salva(Movimento(kNum, QDate(2024, 6, 15), QStringLiteral("TFR"), 540, 1), true);

    const double atteso = 1000 * 0.690391 / 100 + 700 * (1.003469 - 0.690391) / 100 + 500 * (1.128469 - 1.003469) / 100;
    SKVTLiquidazioneTFR l = mov.DateLiquidazioneTFR(kNum);
    EXPECT_TRUE(l.Liquidato);
    EXPECT_NEAR(l.Rivalutazione, atteso, 1e-9);
    EXPECT_NEAR(l.Rivalutazione, 9.720456, 1e-6);
    EXPECT_NEAR(l.TFRRivalutato, 1000 + atteso, 1e-9);

    TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_RivalutazioneTFR WHERE Anno = 2024 AND Mese = 5"), 1);
    l = mov.DateLiquidazioneTFR(kNum);
    EXPECT_EQ(l.AnnoCoefficienteMancante, 2024);
    EXPECT_EQ(l.MeseCoefficienteMancante, 5);
    EXPECT_EQ(l.Rivalutazione, 0);
}

TEST_P(TKVTMovimentiTest, ReplaceAndDeleteOverAMonth)
{
    TKVTMovimenti mov;
    const SKVTDatiContratto c = Convivente();
    ASSERT_TRUE(mov.OperazioniAutomatiche(Wizard(c, 2, QStringLiteral("ORD"), kDic1, kDic31)));

    // Holidays instead of worked days on 2 and 3 December: the day's time moves onto FER.
    SKVTWizardMovimenti sostituisci = Wizard(c, 1, QStringLiteral("ORD"), QDate(2024, 12, 2), QDate(2024, 12, 3));
    sostituisci.MovimentiTipi_CodiceNuovo = QStringLiteral("fer");
    ASSERT_TRUE(mov.OperazioniAutomatiche(sostituisci));
    // Half a day on the 4th: the replacement's own quantity.
    sostituisci.Dal = sostituisci.Al = QDate(2024, 12, 4);
    sostituisci.QuantitaNuova = 240;
    ASSERT_TRUE(mov.OperazioniAutomatiche(sostituisci));
    EXPECT_EQ(Righe(kNum, QStringLiteral("FER")),
              (QList<RigaMovimento>{R(QDate(2024, 12, 2), "FER", 480), R(QDate(2024, 12, 3), "FER", 480),
                                    R(QDate(2024, 12, 4), "FER", 240)}));
    EXPECT_EQ(Righe(kNum, QStringLiteral("ORD")).size(), 20);

    // Without a replacement code nothing happens.
    sostituisci.MovimentiTipi_CodiceNuovo.clear();
    EXPECT_FALSE(mov.OperazioniAutomatiche(sostituisci));
    EXPECT_EQ(Righe(kNum, QStringLiteral("FER")).size(), 3);

    // Deleting the month's FES rows leaves every other row.
    ASSERT_TRUE(mov.OperazioniAutomatiche(Wizard(c, 0, QStringLiteral("FES"), kDic1, kDic31)));
    EXPECT_TRUE(Righe(kNum, QStringLiteral("FES")).isEmpty());
    EXPECT_EQ(Righe(kNum).size(), 23);
}

// What the user types for a day on the month page keeps the day to movements that stand together
// (OperazioniManuali): the day's rows before, the operation, the rows after, and the refusal or the
// note the user reads. Wednesday 11 December 2024; live-in 8 hours a day paid by the month, hourly
// 3 hours on Monday, Wednesday and Friday. A refused day is left exactly as it was.
TEST_P(TKVTMovimentiTest, ADayKeepsMovementsThatStandTogether)
{
    const QDate mer(2024, 12, 11);
    const QDate mar(2024, 12, 10);
    const QString giaFerie =
        QStringLiteral("Il giorno 11/12/2024 contiene già FERIE, un'assenza per l'intera giornata: non vi si può "
                       "aggiungere %1. Per cambiare l'assenza del giorno fare clic sul suo valore e scegliere "
                       "\"Sostituisci valori\", oppure eliminarla prima.");
    const QString regola = QStringLiteral("Le ore di assenza si tolgono dalle ore del giorno: ");
    struct Riga
    {
        const char* codice;
        double minuti;
        bool azzerato = false;
    };
    struct Caso
    {
        const char* nome;
        SKVTDatiContratto contratto;
        QList<Riga> prima;
        int operazione;
        const char* codice;
        double minuti;     // the quantity typed (of the replacement for a replace)
        const char* nuovo; // the type a replace writes
        QList<RigaMovimento> dopo;
        QString rifiuto;
        QStringList avvisi;
        QDate giorno = QDate(2024, 12, 11);
    };
    const Caso casi[] = {
        {"a holiday replaces the day's work",
         Convivente(),
         {{"ORD", 480}},
         2,
         "FER",
         0,
         "",
         {R(mer, "FER", 480)},
         QString(),
         {}},
        {"sickness replaces the work and its hours of leave and absence",
         Convivente(),
         {{"ORD", 480}, {"ASS", 60}, {"PROR", 60}},
         2,
         "MAL100",
         0,
         "",
         {R(mer, "MAL100", 480)},
         QString(),
         {}},
        {"a replace into a whole-day absence takes the day's other hours too",
         AOre(),
         {{"ORD", 180}, {"ASS", 60}},
         1,
         "ORD",
         0,
         "PNR",
         {R(mer, "PNR", 180)},
         QString(),
         {}},
        {"two whole-day absences",
         Convivente(),
         {{"FER", 480}},
         2,
         "MAL",
         0,
         "",
         {R(mer, "FER", 480)},
         giaFerie.arg(QStringLiteral("MALATTIA NON RETRIBUITA")),
         {}},
        {"the same holiday twice",
         Convivente(),
         {{"FER", 480}},
         2,
         "FER",
         0,
         "",
         {R(mer, "FER", 480)},
         giaFerie.arg(QStringLiteral("FERIE")),
         {}},
        {"work on a day of holiday",
         Convivente(),
         {{"FER", 480}},
         2,
         "ORD",
         0,
         "",
         {R(mer, "FER", 480)},
         giaFerie.arg(QStringLiteral("LAVORO ORDINARIO")),
         {}},
        {"absence on a day of holiday",
         AOre(),
         {{"FER", 480}},
         2,
         "ASS",
         60,
         "",
         {R(mer, "FER", 480)},
         giaFerie.arg(QStringLiteral("ASSENZA NON RETRIBUITA")),
         {}},
        {"holidays paid and not taken stand beside the work",
         Convivente(),
         {{"FER", 480, true}},
         2,
         "ORD",
         0,
         "",
         {R(mer, "FER", 480), R(mer, "ORD", 480)},
         QString(),
         {}},
        {"absence beside the day's work",
         AOre(),
         {{"ORD", 180}},
         2,
         "ASS",
         60,
         "",
         {R(mer, "ASS", 60), R(mer, "ORD", 180)},
         QString(),
         {}},
        {"hourly work lowered by hand: the lowering is the absence",
         AOre(),
         {{"ORD", 60}},
         2,
         "ASS",
         60,
         "",
         {R(mer, "ASS", 60), R(mer, "ORD", 120)},
         QString(),
         {regola + QStringLiteral("il LAVORO ORDINARIO del giorno 11/12/2024 è stato riportato da 01:00 a 02:00, così "
                                  "le ore di assenza non sono tolte due volte.")}},
        {"monthly work lowered by hand: back to the timetable",
         Convivente(),
         {{"ORD", 360}},
         2,
         "ASS",
         60,
         "",
         {R(mer, "ASS", 60), R(mer, "ORD", 480)},
         QString(),
         {regola + QStringLiteral("il LAVORO ORDINARIO del giorno 11/12/2024 è stato riportato da 06:00 a 08:00, così "
                                  "le ore di assenza non sono tolte due volte.")}},
        {"the day's work replaced by a whole day of absence",
         Convivente(),
         {{"ORD", 480}},
         1,
         "ORD",
         0,
         "ASS",
         {R(mer, "ASS", 480), R(mer, "ORD", 480)},
         QString(),
         {regola + QStringLiteral("al giorno 11/12/2024 è stato rimesso il LAVORO ORDINARIO di 08:00, così le ore di "
                                  "assenza non sono tolte due volte.")}},
        {"more absence than the day's hours",
         AOre(),
         {{"ORD", 180}},
         2,
         "ASS",
         240,
         "",
         {R(mer, "ORD", 180)},
         regola + QStringLiteral("il giorno 11/12/2024 ha 03:00 di LAVORO ORDINARIO e le ore di ASSENZA NON RETRIBUITA "
                                 "sarebbero 04:00. Indicare al massimo 03:00 di assenza."),
         {}},
        {"absence on a day without work",
         AOre(),
         {},
         2,
         "ASS",
         60,
         "",
         {},
         regola + QStringLiteral("il giorno 10/12/2024 non ha ore di LAVORO ORDINARIO da cui togliere le ore di "
                                 "ASSENZA NON RETRIBUITA."),
         {},
         mar},
        {"work lowered below the day's absence",
         AOre(),
         {{"ORD", 180}, {"ASS", 60}},
         1,
         "ORD",
         30,
         "ORD",
         {R(mer, "ASS", 60), R(mer, "ORD", 180)},
         QStringLiteral(
             "Il giorno 11/12/2024 ha 01:00 di ASSENZA NON RETRIBUITA, che si tolgono dalle ore del giorno: il "
             "LAVORO ORDINARIO non può scendere a 00:30. Ridurre prima l'assenza."),
         {}},
        {"the day's work removed takes its absence",
         AOre(),
         {{"ORD", 180}, {"ASS", 60}},
         0,
         "ORD",
         0,
         "",
         {},
         QString(),
         {QStringLiteral("Il giorno 11/12/2024 non ha più LAVORO ORDINARIO: sono state tolte anche le 01:00 di ASSENZA "
                         "NON RETRIBUITA, che si toglievano dalle sue ore.")}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Movimenti"), 1);
        interazione.Messaggi.clear();
        for (const Riga& r : c.prima)
        {
            SKVTMovimento m = Movimento(kNum, c.giorno, QString::fromLatin1(r.codice), r.minuti);
            m.Azzerato = r.azzerato;
            ASSERT_TRUE(TKVTMovimenti().Salva(m, true));
        }
        SKVTWizardMovimenti w = Wizard(c.contratto, c.operazione, QString::fromLatin1(c.codice), c.giorno, c.giorno,
                                       c.operazione == 1 ? 0 : c.minuti);
        w.MovimentiTipi_CodiceNuovo = QString::fromLatin1(c.nuovo);
        w.QuantitaNuova = c.operazione == 1 ? c.minuti : 0;
        TKVTMovimenti mov;
        EXPECT_EQ(mov.OperazioniManuali(w), c.rifiuto.isEmpty());
        EXPECT_EQ(mov.Rifiuto(), c.rifiuto);
        EXPECT_EQ(mov.Avvisi(), c.avvisi);
        EXPECT_EQ(Righe(kNum), c.dopo);
        EXPECT_TRUE(interazione.Messaggi.isEmpty()); // the caller shows them
    }
}

// Over a period a day the rules refuse is left as it was and told; the others are done. The
// engine's own operations (the issue of a month) know no such rules.
TEST_P(TKVTMovimentiTest, APeriodLeavesAloneTheDaysItsRulesRefuse)
{
    const SKVTDatiContratto c = Convivente();
    TKVTMovimenti mov;
    ASSERT_TRUE(mov.Salva(Movimento(kNum, QDate(2024, 12, 11), QStringLiteral("FER"), 480), true));
    ASSERT_TRUE(mov.Salva(Movimento(kNum, QDate(2024, 12, 12), QStringLiteral("MAL100"), 480), true));
    // The timetable's work from Monday 9 to Friday 13: Wednesday and Thursday keep their absence.
    EXPECT_TRUE(mov.OperazioniManuali(Wizard(c, 2, QStringLiteral("ORD"), QDate(2024, 12, 9), QDate(2024, 12, 13))));
    EXPECT_EQ(Righe(kNum),
              (QList<RigaMovimento>{R(QDate(2024, 12, 9), "ORD", 480), R(QDate(2024, 12, 10), "ORD", 480),
                                    R(QDate(2024, 12, 11), "FER", 480), R(QDate(2024, 12, 12), "MAL100", 480),
                                    R(QDate(2024, 12, 13), "ORD", 480)}));
    EXPECT_EQ(mov.Rifiuto(), QString());
    ASSERT_EQ(mov.Avvisi().size(), 2);
    EXPECT_TRUE(mov.Avvisi()[0].startsWith(QStringLiteral("Il giorno 11/12/2024 contiene già FERIE")));
    EXPECT_TRUE(mov.Avvisi()[1].startsWith(QStringLiteral("Il giorno 12/12/2024 contiene già MALATTIA RETRIBUITA AL "
                                                          "100%")));
    // A week of holidays replaces the work, not the sickness.
    EXPECT_TRUE(mov.OperazioniManuali(Wizard(c, 2, QStringLiteral("FER"), QDate(2024, 12, 9), QDate(2024, 12, 13))));
    EXPECT_EQ(Righe(kNum),
              (QList<RigaMovimento>{R(QDate(2024, 12, 9), "FER", 480), R(QDate(2024, 12, 10), "FER", 480),
                                    R(QDate(2024, 12, 11), "FER", 480), R(QDate(2024, 12, 12), "MAL100", 480),
                                    R(QDate(2024, 12, 13), "FER", 480)}));
    EXPECT_EQ(mov.Avvisi().size(), 2);

    // The automatic operations write what they are asked to.
    ASSERT_TRUE(
        mov.OperazioniAutomatiche(Wizard(c, 2, QStringLiteral("ORD"), QDate(2024, 12, 11), QDate(2024, 12, 11))));
    EXPECT_EQ(Righe(kNum, QStringLiteral("ORD")), (QList<RigaMovimento>{R(QDate(2024, 12, 11), "ORD", 480)}));
}

TEST_P(TKVTMovimentiTest, ACancelledRunKeepsTheDaysBeforeTheCancelAndSaysSo)
{
    TKVTMovimenti mov;
    const SKVTDatiContratto c = Convivente();
    mov.Salva(Movimento(kNum, QDate(2024, 12, 20), QStringLiteral("MAL100"), 480), false);
    interazione.AnnullaAlPasso = 11; // the user presses "Annulla" while the 11th is shown
    EXPECT_FALSE(mov.OperazioniAutomatiche(Wizard(c, 2, QStringLiteral("ORD"), kDic1, kDic31)));

    QList<RigaMovimento> attese;
    for (int g : {2, 3, 4, 5, 6})
        attese.append(R(QDate(2024, 12, g), "ORD", 480));
    attese << R(QDate(2024, 12, 7), "FES", 480) << R(QDate(2024, 12, 8), "FES", 1e-08)
           << R(QDate(2024, 12, 9), "ORD", 480) << R(QDate(2024, 12, 10), "ORD", 480)
           << R(QDate(2024, 12, 20), "MAL100", 480);
    EXPECT_EQ(Righe(kNum), attese);
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_EQ(interazione.Messaggi.first(), QStringLiteral("Operazione annullata: sono stati elaborati i giorni dal "
                                                           "01/12/2024 al 10/12/2024; i giorni successivi non sono "
                                                           "stati modificati."));
}

TEST_P(TKVTMovimentiTest, AFailedDayLeavesThePeriodAsItWas)
{
    TKVTMovimenti mov;
    const SKVTDatiContratto c = Convivente();
    mov.Salva(Movimento(kNum, QDate(2024, 12, 2), QStringLiteral("ORD"), 60), false);
    mov.Salva(Movimento(kNum, QDate(2024, 11, 29), QStringLiteral("ORD"), 0), true);
    const QList<RigaMovimento> prima = Righe(kNum);

    // Without a holiday type a worked holiday cannot be written: the whole run fails.
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_MovimentiTipi SET PredefinitoPer = NULL WHERE Codice = 'FES'"), 1);
    EXPECT_FALSE(mov.OperazioniAutomatiche(Wizard(c, 2, QStringLiteral("ORD"), kDic1, kDic31)));
    EXPECT_EQ(Righe(kNum), prima);
    EXPECT_FALSE(mov.OperazioniAutomatiche(Wizard(c, 2, QString(), kDic1, kDic31)));
    EXPECT_EQ(Righe(kNum), prima);

    // An operation that does nothing still clears the zero rows.
    EXPECT_FALSE(mov.OperazioniAutomatiche(Wizard(c, -1, QStringLiteral("ORD"), kDic1, kDic31)));
    EXPECT_EQ(Righe(kNum), (QList<RigaMovimento>{R(QDate(2024, 12, 2), "ORD", 60)}));
}

TEST_P(TKVTMovimentiTest, QuantityConventionsOfTheInsert)
{
    TKVTMovimenti mov;
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_MovimentiTipi SET ForzaQuantita = 30 WHERE Codice = 'PRGG'"), 1);
    SKVTDatiContratto assuntoIl16 = Convivente();
    assuntoIl16.DataAss = QDate(2024, 12, 16);
    const QDate lun(2024, 12, 9), dom(2024, 12, 15);

    struct Caso
    {
        const char* nome;
        SKVTWizardMovimenti wizard;
        int volte;
        QList<RigaMovimento> attese;
        bool riuscita = true;
    };
    SKVTWizardMovimenti deposito = Wizard(Convivente(), 2, QStringLiteral("_FER"), lun, QDate(2024, 12, 11), 2);
    deposito.Deposito = 1;
    SKVTWizardMovimenti depositoOrd = Wizard(Convivente(), 2, QStringLiteral("ORD"), lun, QDate(2024, 12, 10), 90);
    depositoOrd.Deposito = 1;
    const Caso casi[] = {
        {"a single day before the hiring is refused",
         Wizard(assuntoIl16, 2, QStringLiteral("ORD"), QDate(2024, 12, 2), QDate(2024, 12, 2)),
         1,
         {},
         false},
        {"a single holiday stays a worked day",
         Wizard(Convivente(), 2, QStringLiteral("ORD"), QDate(2024, 12, 25), QDate(2024, 12, 25)),
         1,
         {R(QDate(2024, 12, 25), "ORD", 480)}},
        {"days before the hiring get nothing",
         Wizard(assuntoIl16, 2, QStringLiteral("ORD"), QDate(2024, 12, 13), QDate(2024, 12, 17)),
         1,
         {R(QDate(2024, 12, 16), "ORD", 480), R(QDate(2024, 12, 17), "ORD", 480)}},
        {"-1e-08: the daily minutes on every working day",
         Wizard(AOre(), 2, QStringLiteral("ORD"), lun, dom, -1e-08),
         1,
         {R(lun, "ORD", 180), R(lun.addDays(1), "ORD", 180), R(lun.addDays(2), "ORD", 180),
          R(lun.addDays(3), "ORD", 180), R(lun.addDays(4), "ORD", 180), R(lun.addDays(5), "ORD", 180)}},
        {"another type adds nothing on the rest day",
         Wizard(Convivente(), 2, QStringLiteral("STR25"), QDate(2024, 12, 14), dom, 60),
         1,
         {R(QDate(2024, 12, 14), "STR25", 60)}},
        {"a type's forced quantity, whatever the day of the relationship",
         Wizard(assuntoIl16, 2, QStringLiteral("PRGG"), dom, QDate(2024, 12, 16)),
         1,
         {R(QDate(2024, 12, 16), "PRGG", 30)}},
        {"run twice, the quantities add",
         Wizard(Convivente(), 2, QStringLiteral("ORD"), lun, lun.addDays(1)),
         2,
         {R(lun, "ORD", 960), R(lun.addDays(1), "ORD", 960)}},
        {"an opening balance of the year is overwritten day after day",
         deposito,
         1,
         {R(QDate(2024, 12, 11), "_FER", 2, 1)}},
        {"an opening balance of ORD is one per day",
         depositoOrd,
         1,
         {R(lun, "ORD", 90, 1), R(lun.addDays(1), "ORD", 90, 1)}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Movimenti"), 1);
        interazione.PassiProgresso.clear();
        for (int i = 0; i < c.volte; ++i)
            EXPECT_EQ(mov.OperazioniAutomatiche(c.wizard), c.riuscita);
        EXPECT_EQ(Righe(kNum), c.attese);
        if (c.wizard.Dal == c.wizard.Al)
        {
            EXPECT_TRUE(interazione.PassiProgresso.isEmpty()); // a single day shows no progress
        }
    }
}

KVT_SU_ENTRAMBI(TKVTMovimentiTest);
