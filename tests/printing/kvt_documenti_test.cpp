/*
 * Fills the test database with an office, six persons and two contracts whose months are issued
 * and computed, then puts the contract numbers and person codes that the document tests expect in
 * place of those used while computing. Persona writes one registry row, Rinumera moves a contract
 * to a new number in every table listed, and Elabora runs the months of a contract in order, with
 * an optional step between issuing and computing a month. PreparaArchivio needs this order:
 * persons, contract A, contract B with its history and revaluation coefficient, consolidation of
 * all payslips, then renumbering. AggiungiRiga adds one monthly-value row to an already computed
 * month.
 */
#include "kvt_documenti_test.h"

#include "U_kvtmovimentiforzature.h"
#include "kvt_test_calcolo.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"

#include <gtest/gtest.h>

namespace kvt_documenti
{
namespace
{
/// A person: code, surname, name, roles (employer, worker, assisted) and the other columns given.
void Persona(const QString& codice, const QString& cognome, const QString& nome, int datore, int dipendente,
             int assistita, const QList<QPair<QString, QVariant>>& altre = {})
{
    // The six fixed columns always come first, and valori lists their values in the same order;
    // each extra pair is appended to both lists, so a column and its value share an index.
    QStringList colonne = {QStringLiteral("Codice"),     QStringLiteral("Cognome"),       QStringLiteral("Nome"),
                           QStringLiteral("FlgDatore"),  QStringLiteral("FlgDipendente"), QStringLiteral("FlgPersAssistita")};
    QVariantList valori = {codice, cognome, nome, datore, dipendente, assistita};
    for (const auto& a : altre)
    {
        colonne.append(a.first);
        valori.append(a.second);
    }
    // One placeholder per column, bound by position: with the two extra columns of a pair list,
    // eight columns give eight "?" joined by ", ".
    const QString segni = QStringList(QList<QString>(colonne.size(), QStringLiteral("?"))).join(QStringLiteral(", "));
    // In gtest a fatal assertion inside a helper returns from the helper only; the calling test
    // keeps running.
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_Anagrafiche (%1) VALUES (%2)")
                                         .arg(colonne.join(QStringLiteral(", ")), segni),
                                     1, valori));
}

/// Gives a contract, everywhere it is written, another number.
void Rinumera(const QString& vecchio, const QString& nuovo)
{
    // Each pair is a table and the column that holds the contract number there. Tables not in this
    // list keep the old number.
    const QList<QPair<const char*, const char*>> tabelle = {
        {"tb_Contratti", "NumContratto"},           {"tb_OrariLavoroDip", "Contratti_NumContratto"},
        {"tb_Movimenti", "Contratto_Num"},          {"tb_Elaborato", "Contratto_Num"},
        {"tb_Cedolini", "Contratti_Num"},           {"tb_MovimentiForzature", "Contratto_Num"},
        {"tb_Scatti", "Contratto_Num"},
    };
    for (const auto& t : tabelle)
    {
        // %2 is both the column set and the column matched. The values bind in order: the new
        // number, then the old one.
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                                             .arg(QLatin1String(t.first), QLatin1String(t.second)),
                                         1, {nuovo, vecchio}));
    }
}

/// Issues and computes the months of a contract from `da` to `a` (1sts of months).
void Elabora(const SKVTDatiContratto& c, QDate da, const QDate& a, const std::function<void(const QDate&)>& prima = {})
{
    // `da` is a copy, so the caller's date is untouched. Both ends are included: from 1 September
    // 2025 to 1 March 2026 is seven months. Nothing runs when `da` is after `a`.
    for (; da <= a; da = da.addMonths(1))
    {
        kvt_calcolo::EmettiMese(c, da.month(), da.year());
        // The hook runs after the month is issued and before it is computed, so it can change that
        // month's data before the computation.
        if (prima)
            prima(da);
        kvt_calcolo::Elabora(c, da.month(), da.year());
    }
}
} // namespace

// Writes a single office row, with the eight columns bound in order.
void PreparaAzienda()
{
    ASSERT_TRUE(TKVTDatabase().Query(
        QStringLiteral("INSERT INTO tb_AnagraficaAzienda (RagioneSociale, Convenzionata, Indirizzo, Cap, Citta, Prov, "
                       "Email, Tel) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        1,
        {QStringLiteral("Studio Paghe Bianchi & Figli"), QStringLiteral("ACLI Colf"), QStringLiteral("Via Roma 12"),
         QStringLiteral("20121"), QStringLiteral("Milano"), QStringLiteral("MI"), QStringLiteral("paghe@studiobianchi.it"),
         QStringLiteral("02 1234567")}));
}

// The office comes first, then the persons, so the contracts below can refer to them.
void PreparaArchivio()
{
    PreparaAzienda();
    // Wraps a date as a QVariant so it can stand among Persona's extra values.
    const auto d = [](int a, int m, int g) { return QVariant(QDate(a, m, g)); };
    // Roles 1, 0, 0: employer only.
    Persona(kDatoreA, QStringLiteral("D'Amico"), QStringLiteral("Giulia"), 1, 0, 0,
            {{QStringLiteral("CodFisc"), QStringLiteral("DMCGLI60A41F205X")},
             {QStringLiteral("Sesso"), QStringLiteral("F")},
             {QStringLiteral("DataNascita"), d(1960, 1, 1)},
             {QStringLiteral("LuogoNascita"), QStringLiteral("Milano")},
             {QStringLiteral("Indirizzo"), QStringLiteral("Corso Como 5")},
             {QStringLiteral("Cap"), QStringLiteral("20154")},
             {QStringLiteral("Citta"), QStringLiteral("Milano")},
             {QStringLiteral("Prov"), QStringLiteral("MI")},
             {QStringLiteral("Tel"), QStringLiteral("02 555 1234")},
             {QStringLiteral("Email"), QStringLiteral("giulia.damico@example.it")},
             {QStringLiteral("TipoDocId"), QStringLiteral("Carta d'identità")},
             {QStringLiteral("NumDocId"), QStringLiteral("CA12345AB")},
             {QStringLiteral("LuogoDocId"), QStringLiteral("Comune di Milano")},
             {QStringLiteral("RilascioDocId"), d(2019, 6, 1)},
             {QStringLiteral("ScadDocId"), d(2999, 6, 1)},
             {QStringLiteral("IndCommissariato"), QStringLiteral("Via Fatebenefratelli 11")},
             {QStringLiteral("CapCommissariato"), QStringLiteral("20121")},
             {QStringLiteral("CittaCommissariato"), QStringLiteral("Milano")},
             {QStringLiteral("ProvCommissariato"), QStringLiteral("MI")}});
    // Roles 0, 1, 0: worker. The residence permit ends on 30 June 2020.
    Persona(QStringLiteral("L'1%_"), QStringLiteral("Popescu"), QStringLiteral("Elena"), 0, 1, 0,
            {{QStringLiteral("CodFisc"), QStringLiteral("PPSLNE80E50Z129K")},
             {QStringLiteral("Sesso"), QStringLiteral("F")},
             {QStringLiteral("DataNascita"), d(1980, 5, 10)},
             {QStringLiteral("LuogoNascita"), QStringLiteral("Chișinău")},
             {QStringLiteral("StatoNascita"), QStringLiteral("Moldavia")},
             {QStringLiteral("Indirizzo"), QStringLiteral("Corso Como 5")},
             {QStringLiteral("Cap"), QStringLiteral("20154")},
             {QStringLiteral("Citta"), QStringLiteral("Milano")},
             {QStringLiteral("Prov"), QStringLiteral("MI")},
             {QStringLiteral("Cell"), QStringLiteral("333 1234567")},
             {QStringLiteral("TipoDocId"), QStringLiteral("Passaporto")},
             {QStringLiteral("NumDocId"), QStringLiteral("MD0012345")},
             {QStringLiteral("LuogoDocId"), QStringLiteral("Repubblica di Moldavia")},
             {QStringLiteral("ScadDocId"), d(2997, 5, 1)},
             {QStringLiteral("PermSoggNum"), QStringLiteral("I0987654")},
             {QStringLiteral("PermSoggLuogo"), QStringLiteral("Milano")},
             {QStringLiteral("PermSoggRilascio"), d(2018, 6, 30)},
             {QStringLiteral("PermSoggScad"), d(2020, 6, 30)},
             {QStringLiteral("CittaSportelloImm"), QStringLiteral("Milano")}});
    // Roles 0, 0, 1: assisted person only, with no extra columns.
    Persona(QStringLiteral("P'1%_"), QStringLiteral("D'Amico"), QStringLiteral("Carlo"), 0, 0, 1);
    Persona(kDatoreB, QStringLiteral("Bianchi"), QStringLiteral("Marco"), 1, 0, 0,
            {{QStringLiteral("CodFisc"), QStringLiteral("BNCMRC55C12H501Z")},
             {QStringLiteral("Indirizzo"), QStringLiteral("Via Po 3")},
             {QStringLiteral("Cap"), QStringLiteral("10123")},
             {QStringLiteral("Citta"), QStringLiteral("Torino")},
             {QStringLiteral("Prov"), QStringLiteral("TO")}});
    // Worker whose identity document expires on 31 January 2021.
    Persona(kLavoratoreB, kCognomeOstile, QStringLiteral("Anna"), 0, 1, 0,
            {{QStringLiteral("TipoDocId"), QStringLiteral("Carta d'identità")},
             {QStringLiteral("NumDocId"), QStringLiteral("AB998877")},
             {QStringLiteral("ScadDocId"), d(2021, 1, 31)}});
    // This code is not among those given to the contracts below, so the worker stays without a
    // contract.
    Persona(QStringLiteral("N'1"), QStringLiteral("Neri"), QStringLiteral("Nadia"), 0, 1, 0,
            {{QStringLiteral("TipoDocId"), QStringLiteral("Carta d'identità")},
             {QStringLiteral("NumDocId"), QStringLiteral("ZZ000001")},
             {QStringLiteral("ScadDocId"), d(2021, 1, 31)}});

    // A: live-in carer, computed from September 2025 to March 2026.
    SKVTDatiContratto a = kvt_calcolo::Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, 540, QDate(2025, 9, 1),
                                                 QDate(2025, 9, 1));
    // Temporary codes, used while the months are computed and replaced by the final ones in the
    // loop at the end.
    a.Datore.Codice = QStringLiteral("DATA");
    a.Dipendente.Codice = QStringLiteral("DIPA");
    a.PersonaAssistita.Codice = QStringLiteral("PASA");
    a.DataIni = QDate(2025, 9, 1);
    a.DataPatrono = QDate(2000, 12, 7);
    a.Convivenza = 1;
    a.Pasti = 52;
    a.Pernott = 26;
    a.Qualifiche_ID = 19;
    a.SedeInps = QStringLiteral("Milano Nord");
    a.CodInps = QStringLiteral("1234567890");
    a.Note = QStringLiteral("Vitto & alloggio <b>compresi</b> {{x}}");
    a.ServContratto = true;
    a.ServBusta = true;
    a.TipoComunicazioni = 0;
    // Registra's result replaces `a`, so the number that Rinumera later changes comes from it.
    a = kvt_calcolo::Registra(a);
    Elabora(a, QDate(2025, 9, 1), QDate(2026, 3, 1),
            [&](const QDate& mese)
            {
                // As in the payslip window: the month computed, the advance typed as a share of the
                // fund it shows (the month's accrual included), the month computed again.
                if (mese == QDate(2026, 2, 1))
                {
                    // February 2026 is computed here, before the advance is set, and computed
                    // again by Elabora right after the hook returns. The advance is 50 PERCENT on
                    // the TFR item.
                    kvt_calcolo::Elabora(a, 2, 2026);
                    TKVTMovimentiForzature::Imposta(a.NumContratto, 2, 2026, QStringLiteral("TFR"), 50,
                                                    QStringLiteral("PERCENT"), true, false);
                }
            });

    // B: hourly help taken over in February 2026 and dismissed on 20 March.
    SKVTDatiContratto b = kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 3, 5}, 240, QDate(2026, 2, 1),
                                                 QDate(2023, 5, 2));
    b.Datore.Codice = QStringLiteral("DATB");
    b.Dipendente.Codice = QStringLiteral("DIPB");
    b.DataIni = QDate(2026, 2, 1);
    // The dismissal falls inside March 2026, the last month computed for B.
    b.DataLic = QDate(2026, 3, 20);
    b.TredDicAuto = true;
    b.CassaMalattia = false;
    b.ModCalcoloContributi = 1;
    b.CodInps = QStringLiteral("2233445566");
    b.Qualifiche_ID = 11;
    b.TipoComunicazioni = 1;
    b = kvt_calcolo::Registra(b);
    // Starting balances of B at 1 February 2026, saved before its months are computed so the
    // computation can find them.
    TKVTDatiStorici storico;
    storico.Dati.Contratto = b;
    storico.Dati.DataInizioVal = b.DataInizioVal;
    storico.Dati.DataIni = QDate(2026, 2, 1);
    storico.Dati.TFRMaturatoAnnoPrecedente = 1500;
    storico.Dati.TFRMaturatoAnnoCorrente = 60;
    storico.Dati.TredicesimaMaturata = 55.5;
    storico.Dati.FerieAccantonate = 6.5;
    storico.Dati.TotRetribNetta = 560;
    storico.Dati.TotContributiVersati = 40;
    storico.Dati.TotRetribLorda = 600;
    storico.Dati.LavoratoTrimestre = 52;
    storico.Dati.LavoratoUltimaSett = 12;
    ASSERT_TRUE(storico.Salva());
    // Its dismissal revalues the 2025 fund by the coefficient of March 2026, entered by the office
    // once ISTAT publishes it (a figure for the test).
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_RivalutazioneTFR WHERE Anno = 2026 AND Mese = 3"),
                                     1));
    // The row is deleted first, so after this insert March 2026 has exactly one coefficient row,
    // 1.05, whatever the database held before.
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_RivalutazioneTFR (Anno, Mese, Coefficiente, Stato, "
                                                    "Fonte) VALUES (2026, 3, 1.05, 'ufficio', 'prova')"),
                                     1));
    // B is computed for February and March 2026 only after its history and the coefficient exist.
    Elabora(b, QDate(2026, 2, 1), QDate(2026, 3, 1));

    // The months are computed and locked, as the payslip window leaves them.
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Cedolini SET Stato = 'CONSOLIDATO', GGLavMese = 26"), 1));

    // The persons and numbers the documents are printed with.
    Rinumera(a.NumContratto, kContrattoA);
    // Both contracts are renumbered only after every month is computed and consolidated.
    Rinumera(b.NumContratto, kContrattoB);
    // Each pair maps a temporary code to the final one.
    const QList<QPair<QString, QString>> codici = {{QStringLiteral("DATA"), kDatoreA},
                                                   {QStringLiteral("DIPA"), QStringLiteral("L'1%_")},
                                                   {QStringLiteral("PASA"), QStringLiteral("P'1%_")},
                                                   {QStringLiteral("DATB"), kDatoreB},
                                                   {QStringLiteral("DIPB"), kLavoratoreB}};
    for (const auto& c : codici)
    {
        // Every pair is tried in all three role columns; a column that does not hold the code
        // matches no row.
        for (const char* colonna : {"Anagrafiche_Dat_Codice", "Anagrafiche_Dip_Codice", "Anagrafiche_PAss_Codice"})
            ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET %1 = ? WHERE %1 = ?")
                                                 .arg(QLatin1String(colonna)),
                                             1, {c.second, c.first}));
    }
}

// Adds one row with the same amount as ImportoBase and as Competenze, and zero as Trattenute and
// Deposito.
void AggiungiRiga(const QString& contratto, int mese, int anno, const QString& voce, double competenze)
{
    ASSERT_TRUE(TKVTDatabase().Query(
        QStringLiteral("INSERT INTO tb_Elaborato (Contratto_Num, Mese, Anno, Voce, Categoria, Riferimento, UM, "
                       "ImportoBase, Competenze, Trattenute, Deposito) VALUES (?, ?, ?, ?, 'VALORE_MENSILE', 1, "
                       "'VALUTA', ?, ?, 0, 0)"),
        1, {contratto, mese, anno, voce, competenze, competenze}));
}
} // namespace kvt_documenti
