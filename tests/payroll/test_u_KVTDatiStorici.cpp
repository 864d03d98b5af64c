#include "kvt_test_movimenti.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTGlobali.h"
#include "u_KVTPresaInCarico.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
const QString kNum = QStringLiteral("00001");

SKVTDatiStorici Storico(const QDate& dataIni, double valore, double netto, double contributi)
{
    SKVTDatiStorici d = InizializzaDatiStorici();
    d.Contratto = Convivente();
    d.DataInizioVal = QDate(dataIni.year(), dataIni.month(), 1);
    d.DataIni = dataIni;
    d.TFRMaturatoAnnoPrecedente = d.TFRMaturatoAnnoCorrente = d.TFRAnticipato = d.TredicesimaMaturata = valore;
    d.FerieAccantonate = d.MalattiaGoduta = valore;
    // Hours of 0 are hours given as 0: a value of 0 leaves them not given.
    if (valore != 0)
        d.LavoratoTrimestre = d.LavoratoUltimaSett = valore;
    d.TotRetribNetta = netto;
    d.TotContributiVersati = contributi;
    d.TotRetribLorda = netto + contributi;
    return d;
}

/// The contract's opening-balance rows, by day and code.
QList<RigaMovimento> Depositi(const QString& numero = kNum)
{
    QList<RigaMovimento> righe = Righe(numero);
    righe.erase(std::remove_if(righe.begin(), righe.end(), [](const RigaMovimento& r) { return r.Deposito != 1; }),
                righe.end());
    std::stable_sort(righe.begin(), righe.end(),
                     [](const RigaMovimento& a, const RigaMovimento& b)
                     { return a.Data != b.Data ? a.Data < b.Data : a.Codice < b.Codice; });
    return righe;
}

RigaMovimento D(const QDate& data, const char* codice, double quantita)
{
    return {data, QString::fromLatin1(codice), quantita, 1, 0};
}

/// The opening-balance payslip lines: "Voce mese/anno competenze trattenute".
QStringList Linee(const QString& numero = kNum)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Voce, Categoria, Mese, Anno, Competenze, Trattenute, Riferimento, UM, ImportoBase "
                           "FROM tb_Elaborato WHERE Contratto_Num = ? AND Deposito = 1 ORDER BY Voce"),
            {numero});
    QStringList righe;
    for (db.First(); !db.Eof(); db.Next())
    {
        const auto t = [&db](const char* c) { return db.FieldByName(QLatin1String(c)).AsString(); };
        righe.append(QStringLiteral("%1 [%2] %3/%4 %5 %6 %7 %8 %9")
                         .arg(t("Voce"), t("Categoria"), t("Mese"), t("Anno"), t("Competenze"), t("Trattenute"),
                              t("Riferimento"), t("UM"), t("ImportoBase")));
    }
    return righe;
}
} // namespace

class TKVTDatiStoriciTest : public KVTTestAmministratore
{
};

TEST_P(TKVTDatiStoriciTest, OpeningBalancesSavedAndLoadedBack)
{
    struct Caso
    {
        const char* nome;
        SKVTDatiStorici dati;
        QList<RigaMovimento> movimenti;
        QStringList righe;
        SKVTDatiStorici caricati;
    };
    // Taken over in March 2024, every value 10, net pay 1000 and contributions 100.
    const SKVTDatiStorici marzo = Storico(QDate(2024, 3, 20), 10, 1000, 100);
    // Taken over in January: the current year has no TFR of its own, everything is December's.
    const SKVTDatiStorici gennaio = Storico(QDate(2024, 1, 15), 10, 900, 80);
    SKVTDatiStorici gennaioCaricato = gennaio;
    gennaioCaricato.TFRMaturatoAnnoCorrente = gennaioCaricato.TFRAnticipato = 0;
    // A negative holiday balance is kept (a negative advance is refused: NumbersOutOfRangeAreRefused).
    SKVTDatiStorici negativi = Storico(QDate(2024, 3, 20), 0, 0, 0);
    negativi.TFRMaturatoAnnoPrecedente = 1000;
    negativi.FerieAccantonate = -2.5;
    negativi.LavoratoTrimestre = 37.5;
    const SKVTDatiStorici negativiCaricati = negativi;

    const QDate dic15(2023, 12, 15), feb15(2024, 2, 15);
    const Caso casi[] = {
        {"March",
         marzo,
         {D(dic15, "_TFR", 10), D(feb15, "MAL", 10), D(feb15, "ORD", 600), D(feb15, "TFR", 10), D(feb15, "_FER", 10),
          D(feb15, "_TFR", 10), D(feb15, "_TREDICESIMA", 10), D(QDate(2024, 2, 29), "ORD", 600)},
         {"ORD [LAVORATO] 2/2024 1100 0 1 VALUTA 1", "_CONTRIBUTI [] 2/2024 0 100 1 VALUTA 1"},
         marzo},
        {"January",
         gennaio,
         {D(dic15, "MAL", 10), D(dic15, "ORD", 600), D(dic15, "_FER", 10), D(dic15, "_TFR", 10),
          D(dic15, "_TREDICESIMA", 10), D(QDate(2023, 12, 31), "ORD", 600)},
         {"ORD [LAVORATO] 12/2023 980 0 1 VALUTA 1", "_CONTRIBUTI [] 12/2023 0 80 1 VALUTA 1"},
         gennaioCaricato},
        {"negative values",
         negativi,
         {D(dic15, "_TFR", 1000), D(feb15, "ORD", 2250), D(feb15, "_FER", -2.5)},
         // No pay brought in (gross 0, net 0): no opening line of 0,00.
         {},
         negativiCaricati},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTDatabase db;
        db.Query(QStringLiteral("DELETE FROM tb_Movimenti"), 1);
        db.Query(QStringLiteral("DELETE FROM tb_Elaborato"), 1);
        TKVTDatiStorici s;
        s.Dati = c.dati;
        ASSERT_TRUE(s.Salva());
        EXPECT_EQ(s.Dati, c.dati);
        EXPECT_EQ(Depositi(), c.movimenti);
        EXPECT_EQ(Linee(), c.righe);
        db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_Movimenti WHERE Deposito = 1 AND Nascosto = 1 AND "
                               "Speciale = 0 AND Azzerato = 0 AND Automatico = 0"));
        EXPECT_EQ(db.FieldByName(QStringLiteral("N")).AsInteger(), c.movimenti.size());

        TKVTDatiStorici letto;
        letto.Dati.Contratto = c.dati.Contratto;
        letto.Dati.DataInizioVal = c.dati.DataInizioVal;
        letto.Dati.DataIni = c.dati.DataIni;
        ASSERT_TRUE(letto.Carica());
        EXPECT_EQ(letto.Dati, c.caricati);
    }
}

TEST_P(TKVTDatiStoriciTest, SavingAgainReplacesTheBalancesOfThatContractOnly)
{
    TKVTMovimenti mov;
    mov.Salva(Movimento(kNum, QDate(2024, 3, 4), QStringLiteral("ORD"), 480), false); // ordinary
    mov.Salva(Movimento(QStringLiteral("00002"), QDate(2024, 2, 15), QStringLiteral("_FER"), 3, 0, 1),
              false); // another contract
    const SKVTDatiStorici marzo = Storico(QDate(2024, 3, 20), 10, 1000, 100);
    TKVTDatiStorici s;
    s.Dati = marzo;
    ASSERT_TRUE(s.Salva());
    const QList<RigaMovimento> primi = Depositi();
    const QStringList righe = Linee();
    ASSERT_TRUE(s.Salva());
    EXPECT_EQ(Depositi(), primi);
    EXPECT_EQ(Linee(), righe);

    // Fewer balances: the others are gone; a gross pay of 0 removes the lines already stored.
    SKVTDatiStorici meno = Storico(QDate(2024, 3, 20), 0, 0, 0);
    meno.FerieAccantonate = 4;
    s.Dati = meno;
    ASSERT_TRUE(s.Salva());
    EXPECT_EQ(Depositi(), (QList<RigaMovimento>{D(QDate(2024, 2, 15), "_FER", 4)}));
    EXPECT_TRUE(Linee().isEmpty());
    TKVTDatiStorici letto;
    letto.Dati = marzo;
    ASSERT_TRUE(letto.Carica());
    EXPECT_EQ(letto.Dati, meno);

    EXPECT_EQ(Righe(kNum, QStringLiteral("ORD")).size(), 1);
    EXPECT_EQ(Depositi(QStringLiteral("00002")).size(), 1);
}

// A contract saved without anything brought in (not taken over) writes no opening line: the
// yearly statement has nothing "before" to print; amounts typed later write theirs.
TEST_P(TKVTDatiStoriciTest, NothingBroughtInWritesNoOpeningLine)
{
    TKVTDatiStorici s;
    s.Dati = Storico(QDate(2024, 3, 20), 0, 0, 0);
    ASSERT_TRUE(s.Salva());
    EXPECT_TRUE(Linee().isEmpty());
    EXPECT_TRUE(Depositi().isEmpty());
    ASSERT_TRUE(s.Salva());
    EXPECT_TRUE(Linee().isEmpty());
    s.Dati = Storico(QDate(2024, 3, 20), 0, 1000, 100);
    ASSERT_TRUE(s.Salva());
    EXPECT_EQ(Linee(), (QStringList{"ORD [LAVORATO] 2/2024 1100 0 1 VALUTA 1", "_CONTRIBUTI [] 2/2024 0 100 1 VALUTA 1"}));
}

TEST_P(TKVTDatiStoriciTest, ASaveThatFailsLeavesTheEarlierBalances)
{
    TKVTDatiStorici s;
    s.Dati = Storico(QDate(2024, 3, 20), 10, 1000, 100);
    ASSERT_TRUE(s.Salva());
    const QList<RigaMovimento> primi = Depositi();
    const QStringList righe = Linee();

    // The database refuses to change the payslip lines: the save stops half-way.
    TKVTDatabase db;
    if (GetParam() == KVTBackend::SQLite)
        db.Query(QStringLiteral("CREATE TRIGGER t_rifiuta BEFORE UPDATE ON tb_Elaborato BEGIN SELECT RAISE(ABORT, "
                                "'rifiutato'); END"),
                 1);
    else
    {
        db.Query(QStringLiteral("CREATE FUNCTION f_rifiuta() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
                                "EXCEPTION 'rifiutato'; END $$"),
                 1);
        db.Query(QStringLiteral("CREATE TRIGGER t_rifiuta BEFORE UPDATE ON tb_Elaborato FOR EACH ROW EXECUTE FUNCTION "
                                "f_rifiuta()"),
                 1);
    }
    s.Dati = Storico(QDate(2024, 3, 20), 20, 2000, 200);
    EXPECT_THROW(s.Salva(), EKVTDatabase);
    EXPECT_EQ(Depositi(), primi);
    EXPECT_EQ(Linee(), righe);
}

// Every number of the opening balances is checked as the month's boxes check theirs, before
// anything is written: what is no number, an amount beyond the most a month holds or below 0, a
// holiday balance beyond a year's holidays taken ahead, a year's sickness beyond its days, hours
// beyond a quarter's or a week's. The message names the field as the contracts window does; the
// balances stored before stay as they were. At their bounds they are stored.
TEST_P(TKVTDatiStoriciTest, NumbersOutOfRangeAreRefused)
{
    const double nan = std::nan("");
    const double infinito = std::numeric_limits<double>::infinity();
    using Campo = TKVTCampoStorico;
    struct Caso
    {
        const char* nome;
        std::function<void(SKVTDatiStorici&)> imposta;
        Campo campo;
        QString motivo;
    };
    const QString euro = QStringLiteral(" può valere da 0 a 1.000.000 (euro): il valore ");
    const Caso casi[] = {
        {"a TFR of 1e308", [](SKVTDatiStorici& d) { d.TFRMaturatoAnnoPrecedente = 1e308; },
         Campo::TFRMaturatoAnnoPrecedente,
         "Il campo \"TFR maturato fino all'anno preced.\"" + euro + "1e+308 non è ammesso."},
        {"a cent past the most", [](SKVTDatiStorici& d) { d.TFRMaturatoAnnoCorrente = 1000000.01; },
         Campo::TFRMaturatoAnnoCorrente,
         "Il campo \"TFR maturato anno corrente\"" + euro + "1.000.000,01 non è ammesso."},
        {"a negative advance", [](SKVTDatiStorici& d) { d.TFRAnticipato = -5; }, Campo::TFRAnticipato,
         "Il campo \"TFR anticipato anno corrente\"" + euro + "-5 non è ammesso."},
        {"a thirteenth month that is no number", [&](SKVTDatiStorici& d) { d.TredicesimaMaturata = nan; },
         Campo::TredicesimaMaturata, "Il campo \"Importo tredicesima maturato\" non contiene un numero."},
        {"-40 days of holidays", [](SKVTDatiStorici& d) { d.FerieAccantonate = -40; }, Campo::FerieAccantonate,
         "Il campo \"Ferie accantonate\" può valere da -26 a 366 (dalle ferie di un anno godute in anticipo ai "
         "giorni di un anno): il valore -40 non è ammesso."},
        {"an infinite net pay", [&](SKVTDatiStorici& d) { d.TotRetribNetta = d.TotRetribLorda = infinito; },
         Campo::TotRetribNetta, "Il campo \"Totale retrib. ricevuta netta\" non contiene un numero."},
        {"negative contributions",
         [](SKVTDatiStorici& d)
         {
             d.TotContributiVersati = -1;
             d.TotRetribLorda = d.TotRetribNetta - 1;
         },
         Campo::TotContributiVersati, "Il campo \"Totale contributi versati\"" + euro + "-1 non è ammesso."},
        {"more hours than a quarter", [](SKVTDatiStorici& d) { d.LavoratoTrimestre = 2209; }, Campo::LavoratoTrimestre,
         "Il campo \"Totale lavorato nel trimestre\" può valere da 0 a 2.208 (le ore di un trimestre): il valore "
         "2.209 non è ammesso."},
        {"more hours than a week", [](SKVTDatiStorici& d) { d.LavoratoUltimaSett = 169; }, Campo::LavoratoUltimaSett,
         "Il campo \"Lavorato nell'ultima settimana\" può valere da 0 a 168 (le ore di una settimana): il valore 169 "
         "non è ammesso."},
        {"400 days of sickness", [](SKVTDatiStorici& d) { d.MalattiaGoduta = 400; }, Campo::MalattiaGoduta,
         "Il campo \"Malattia goduta nell'anno\" può valere da 0 a 366 (i giorni di un anno): il valore 400 non è "
         "ammesso."},
        {"a gross pay beyond the most",
         [](SKVTDatiStorici& d)
         {
             d.TotRetribNetta = d.TotContributiVersati = 600000;
             d.TotRetribLorda = 1200000;
         },
         Campo::TotRetribLorda,
         "Il campo \"Totale retribuzione lorda (netta più contributi versati)\"" + euro + "1.200.000 non è ammesso."},
    };
    // Balances stored before, which a refused save leaves as they are.
    TKVTDatiStorici prima;
    prima.Dati = Storico(QDate(2024, 3, 20), 10, 1000, 100);
    ASSERT_TRUE(prima.Salva());
    const QList<RigaMovimento> depositi = Depositi();
    const QStringList linee = Linee();
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        interazione.Messaggi.clear();
        TKVTDatiStorici s;
        s.Dati = Storico(QDate(2024, 3, 20), 20, 2000, 200);
        c.imposta(s.Dati);
        const std::optional<SKVTStoricoNonAmmesso> errato = TKVTDatiStorici::ValoreNonAmmesso(s.Dati);
        ASSERT_TRUE(errato.has_value());
        EXPECT_EQ(errato->Campo, c.campo);
        EXPECT_EQ(errato->Motivo, c.motivo);
        EXPECT_FALSE(s.Salva());
        EXPECT_EQ(interazione.Messaggi,
                  QStringList{c.motivo + "\r\n\r\nI movimenti storici del dipendente non sono stati salvati."});
        EXPECT_EQ(Depositi(), depositi);
        EXPECT_EQ(Linee(), linee);
    }

    // At their bounds.
    TKVTDatiStorici limiti;
    limiti.Dati = Storico(QDate(2024, 3, 20), 0, 0, 0);
    limiti.Dati.TFRMaturatoAnnoPrecedente = 1000000;
    limiti.Dati.FerieAccantonate = -26;
    limiti.Dati.MalattiaGoduta = 366;
    limiti.Dati.LavoratoTrimestre = 2208;
    limiti.Dati.LavoratoUltimaSett = 168;
    EXPECT_FALSE(TKVTDatiStorici::ValoreNonAmmesso(limiti.Dati).has_value());
    EXPECT_TRUE(limiti.Salva());
    const QDate feb15(2024, 2, 15);
    EXPECT_EQ(Depositi(), (QList<RigaMovimento>{D(QDate(2023, 12, 15), "_TFR", 1000000), D(feb15, "MAL", 366),
                                                D(feb15, "ORD", 2208 * 60), D(feb15, "_FER", -26),
                                                D(QDate(2024, 2, 29), "ORD", 168 * 60)}));
}

TEST_P(TKVTDatiStoriciTest, RefusedWithoutContractOrStartAndForAReadOnlyUser)
{
    struct Caso
    {
        const char* nome;
        QString numero;
        QDate inizio;
        int livello;
    };
    const Caso casi[] = {
        {"no contract number", QString(), QDate(2024, 3, 1), 0},
        {"no start of the revision", kNum, DataNulla(), 0},
        {"read-only user", kNum, QDate(2024, 3, 1), 20},
        {"nobody logged in", kNum, QDate(2024, 3, 1), -1},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        UtenteCorrente.Livello = c.livello;
        TKVTDatiStorici s;
        s.Dati = Storico(QDate(2024, 3, 20), 10, 1000, 100);
        s.Dati.Contratto.NumContratto = c.numero;
        s.Dati.DataInizioVal = c.inizio;
        EXPECT_FALSE(s.Salva());
        EXPECT_TRUE(Depositi().isEmpty());
        EXPECT_TRUE(Linee().isEmpty());
        if (c.livello == 0)
        {
            EXPECT_FALSE(s.Carica());
            EXPECT_EQ(s.Dati.TFRAnticipato, 10); // untouched
        }
    }
    UtenteCorrente = InizializzaUtente();
    ASSERT_EQ(interazione.Messaggi.size(), 2);
    EXPECT_TRUE(interazione.Messaggi.first().startsWith(QStringLiteral("ERRORE: ")));
}

// Taken over on Wednesday 1 January 2025, Monday to Saturday 8 hours: the days of the week before
// the take-over are 29 December (Sunday, no hours), 30 and 31 December, 2 x 480 minutes. The
// computation of January writes them as an automatic opening-balance row on 31 December; hours
// typed as "Lavorato nell'ultima settimana" take their place; the flag "already declared" (kept on
// every revision) leaves neither. Saving the balances keeps the automatic row: it is what January
// counted until January is computed again.
TEST_P(TKVTDatiStoriciTest, DaysBeforeTheTakeOverDeclaredElsewhereOrFromTheTimetable)
{
    SKVTDatiContratto c = Convivente();
    c.DataIni = QDate(2025, 1, 1);
    c.DataInizioVal = QDate(2025, 1, 1);
    RegistraContratto(c);
    SKVTDatiContratto giugno = c;
    giugno.DataInizioVal = QDate(2025, 6, 1);
    RegistraContratto(giugno);
    const QDate d3(2024, 12, 31);
    const auto depositi = [&]
    {
        QList<RigaMovimento> r = Depositi();
        r.removeIf([&](const RigaMovimento& m) { return m.Data != d3; });
        return r;
    };
    const auto automatico = [&]
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Automatico FROM tb_Movimenti WHERE Deposito = 1 AND Data = ?"), {d3});
        db.First();
        return db.Eof() ? -1 : db.Fields(0).AsInteger();
    };
    const auto salva = [&](bool denunciati, std::optional<double> ore)
    {
        TKVTDatiStorici s;
        s.Dati.Contratto = c;
        s.Dati.DataInizioVal = c.DataInizioVal;
        s.Dati.DataIni = c.DataIni;
        s.Dati.LavoratoUltimaSett = ore;
        s.Dati.GiorniPresaDenunciati = denunciati;
        ASSERT_TRUE(s.Salva());
    };
    const auto carica = [&]
    {
        TKVTDatiStorici s;
        s.Dati.Contratto = c;
        s.Dati.DataInizioVal = c.DataInizioVal;
        s.Dati.DataIni = c.DataIni;
        EXPECT_TRUE(s.Carica());
        return s.Dati;
    };
    const QList<RigaMovimento> orario = {D(d3, "ORD", 2 * 480)};
    const QList<RigaMovimento> digitate = {D(d3, "ORD", 12 * 60)};

    // February is not the week's month: nothing; January writes the row once.
    TKVTDatiStorici::ContaSettimanaPresaInCarico(c, 2, 2025);
    EXPECT_TRUE(depositi().isEmpty());
    TKVTDatiStorici::ContaSettimanaPresaInCarico(c, 1, 2025);
    TKVTDatiStorici::ContaSettimanaPresaInCarico(c, 1, 2025);
    EXPECT_EQ(depositi(), orario);
    EXPECT_EQ(automatico(), 1);
    EXPECT_FALSE(carica().LavoratoUltimaSett.has_value()); // not typed: none, not 0

    // Declared elsewhere: the typed hours are not stored, the flag is on both revisions, the row
    // of the last computation stays until January is computed again.
    salva(true, 12);
    EXPECT_EQ(depositi(), orario);
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti WHERE NumContratto = ? AND GiorniPresaDenunciati = 1"),
            {kNum});
    db.First();
    EXPECT_EQ(db.Fields(0).AsInteger(), 2);
    SKVTDatiStorici letti = carica();
    EXPECT_TRUE(letti.GiorniPresaDenunciati);
    EXPECT_FALSE(letti.LavoratoUltimaSett.has_value()); // not stored: none, not 0
    TKVTDatiStorici::ContaSettimanaPresaInCarico(c, 1, 2025);
    EXPECT_TRUE(depositi().isEmpty());

    // Typed hours count instead of the timetable.
    salva(false, 12);
    TKVTDatiStorici::ContaSettimanaPresaInCarico(c, 1, 2025);
    EXPECT_EQ(depositi(), digitate);
    EXPECT_EQ(automatico(), 0);
    letti = carica();
    EXPECT_FALSE(letti.GiorniPresaDenunciati);
    EXPECT_EQ(letti.LavoratoUltimaSett, 12);

    // Hours typed over the automatic row replace it.
    salva(false, std::nullopt);
    TKVTDatiStorici::ContaSettimanaPresaInCarico(c, 1, 2025);
    EXPECT_EQ(depositi(), orario);
    salva(false, 12);
    EXPECT_EQ(depositi(), digitate);
    EXPECT_EQ(automatico(), 0);

    // Hours given as 0 are no hours, not the timetable's (a 0 is not nothing typed): a row
    // of no time, which the computation of January keeps, read back as 0.
    salva(false, 0);
    TKVTDatiStorici::ContaSettimanaPresaInCarico(c, 1, 2025);
    ASSERT_EQ(depositi().size(), 1);
    EXPECT_LT(depositi().first().Quantita, 1e-6);
    EXPECT_EQ(automatico(), 0);
    letti = carica();
    ASSERT_TRUE(letti.LavoratoUltimaSett.has_value());
    EXPECT_EQ(*letti.LavoratoUltimaSett, 0);
    const SKVTSettimanaPresaInCarico settimana = KVTLeggiSettimanaPresaInCarico(kNum);
    EXPECT_TRUE(settimana.OreRegistrate);
    EXPECT_TRUE(KVTTestoSettimanaPresaInCarico(settimana).contains(QStringLiteral("0 ore indicate nello storico del contratto")))
        << KVTTestoSettimanaPresaInCarico(settimana).toStdString();
}

KVT_SU_ENTRAMBI(TKVTDatiStoriciTest);
