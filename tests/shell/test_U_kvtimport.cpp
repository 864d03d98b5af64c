#include "U_kvtimport.h"
#include "kvt_import_test.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTLettoreAccess.h"
#include "u_KVTMinimiRetributivi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace
{
const QString kInizio = QStringLiteral("2011-01-01");

// ---------------------------------------------------------------------------------------------
// Reading the result

int Conta(const QString& sql, const QVariantList& parametri = {})
{
    TKVTDatabase db;
    db.Apri(sql, parametri);
    db.First();
    return db.Fields(0).AsInteger();
}

QString CodicePersona(const QString& cognome)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Codice FROM tb_Anagrafiche WHERE Cognome = ?"), {cognome});
    EXPECT_EQ(db.RecordCount(), 1) << cognome.toStdString();
    db.First();
    return db.FieldByName(QStringLiteral("Codice")).AsString();
}

/// The contract of a worker (by surname): its row.
struct Contratto
{
    QString numero;
    QVariantMap campi;
};

Contratto ContrattoDi(const QString& cognome)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT * FROM tb_Contratti WHERE Anagrafiche_Dip_Codice = ?"), {CodicePersona(cognome)});
    EXPECT_EQ(db.RecordCount(), 1) << cognome.toStdString();
    Contratto c;
    if (db.RecordCount() == 0)
        return c;
    db.First();
    for (int i = 0; i < db.FieldCount(); ++i)
        c.campi.insert(db.FieldName(i).toLower(), db.Fields(i).Valore());
    c.numero = c.campi.value(QStringLiteral("numcontratto")).toString();
    return c;
}

QDate DataCampo(const Contratto& c, const char* colonna)
{
    return TKVTCampo(c.campi.value(QString::fromLatin1(colonna).toLower())).AsDate();
}

double NumeroCampo(const Contratto& c, const char* colonna)
{
    return c.campi.value(QString::fromLatin1(colonna).toLower()).toDouble();
}

/// A minimum wage of a level, valid from 2000 on (monthly: tipologia 0; hourly: 1).
bool Minimo(const QString& codice, const QString& tabella, double valore, int tipologia)
{
    SKVTMinimoRetributivo m = InizializzaMinimoRetributivo();
    m.Codice = codice;
    m.DataInizioVal = QDate(2000, 1, 1);
    m.Tabella = tabella;
    m.Livello = codice;
    m.Valore = valore;
    m.Tipologia = tipologia;
    m.Convivenza = tipologia == 0 ? 1 : 0;
    return TKVTMinimiRetributivi().Salva(m);
}

class TKVTImportTest : public KVTTestAmministratore
{
  protected:
    void SetUp() override
    {
        KVTTestAmministratore::SetUp();
        // The minimum of level "ZM", valid today: 850 euro a month (a table of its own, which no
        // later revision ends).
        ASSERT_TRUE(Minimo(QStringLiteral("ZM"), QStringLiteral("Z"), 850, 0));
    }

    /// A run over the copy, as the window starts it; its progress lines in `righe`.
    bool Importa(std::unique_ptr<TKVTCopiaAccess> copia, int modalita = 0, const QString& primo = QString())
    {
        TKVTImport import;
        import.ConnettiCopia(std::move(copia));
        EXPECT_TRUE(import.VerificaTabelle()) << import.ProblemiTabelle().join(u'\n').toStdString();
        import.DataInizioElaborazione = QDate::fromString(kInizio, Qt::ISODate);
        const int totale = import.ContaDipendenti(primo);
        interazione.RigheProgresso.clear();
        interazione.PassiProgresso.clear();
        const std::unique_ptr<IKVTProgresso> progresso = interazione.NuovoProgresso();
        const bool esito = import.ImportaArchivio(primo, *progresso, totale, modalita);
        righe = interazione.RigheProgresso;
        return esito;
    }

    QStringList righe;
};

const QStringList kRighePrimaImportazione = {
    QStringLiteral("Backup del database avvenuto con successo"),
    QStringLiteral("COD.DIP: 0001 - COD.DAT: D1 - Paga maggiore del minimo retributivo. Attivata opzione Superminimo "
                   "automatico"),
    QStringLiteral("COD.DIP: 0001 - COD.DAT: D1 - importato con successo"),
    QStringLiteral("COD.DIP: 0002 - COD.DAT: D1 - Giorno del patrono mancante: data del patrono non impostata"),
    QStringLiteral("COD.DIP: 0002 - COD.DAT: D1 - Paga inferiore al minimo retributivo. Adeguata ai minimi di legge"),
    QStringLiteral("COD.DIP: 0002 - COD.DAT: D1 - importato con successo"),
    QStringLiteral("COD.DIP: 0003 - COD.DAT: D1 - NON importato: data di assunzione mancante"),
    QStringLiteral(
        "COD.DIP: 0004 - COD.DAT: D9 - NON importato: datore di lavoro non presente nel database di origine"),
    QStringLiteral("COD.DIP: 0005 - COD.DAT: D2 - dipendente licenziato: importate le sole anagrafiche"),
    QStringLiteral("COD.DIP: 0005 - COD.DAT: D2 - importato con successo"),
    QStringLiteral(
        "COD.DIP: 0006 - COD.DAT: D2 - Giorno del patrono \"ab\" non valido: data del patrono non impostata"),
    QStringLiteral("COD.DIP: 0006 - COD.DAT: D2 - importato con successo"),
    QStringLiteral("COD.DIP: 0007 - COD.DAT: D2 - NON importato: orario di lavoro non valido o sovrapposto (giorno non "
                   "riconosciuto, dalle 09:00 alle 13:00)"),
    QStringLiteral("RIEPILOGO - dipendenti importati: 4 (di cui licenziati, con le sole anagrafiche: 1) - non "
                   "importati: 3"),
    QStringLiteral("  NON importati (1) - data di assunzione mancante: 0003"),
    QStringLiteral("  NON importati (1) - datore di lavoro non presente nel database di origine: 0004"),
    QStringLiteral("  NON importati (1) - orario di lavoro non valido o sovrapposto: 0007"),
    QStringLiteral("IMPORTAZIONE TERMINATA CON ERRORI"),
};

/// The whole run: persons found or inserted, their roles, the contracts linked to the persons and
/// to the qualification by the keys their inserts returned, the opening balances, and a line for
/// every worker saying what was imported or why not.
TEST_P(TKVTImportTest, ImportOfWorkersOfEveryKind)
{
    // A qualification with a higher key than any the import inserts: "the newest row" would be it.
    {
        TKVTDatabase db;
        db.Query(QStringLiteral("INSERT INTO tb_Qualifiche (ID_Qualifiche, Testo) VALUES (9999, 'Altro')"), 1);
    }
    ASSERT_TRUE(Importa(Copia(DatiDiProva(), kTipiBase)));
    EXPECT_EQ(righe, kRighePrimaImportazione);
    EXPECT_EQ(interazione.PassiProgresso,
              (QStringList{QStringLiteral("1 di 7"), QStringLiteral("2 di 7"), QStringLiteral("3 di 7"),
                           QStringLiteral("4 di 7"), QStringLiteral("5 di 7"), QStringLiteral("6 di 7"),
                           QStringLiteral("7 di 7")}));
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();

    // Persons: workers 0001, 0002, 0005, 0006; the employers once each (D2 without tax code
    // found again by name); the assisted person. Nothing of 0003, 0004, 0007.
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche")), 7);
    for (const char* assente : {"Senzadata", "Senzadatore", "Orario"})
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche WHERE Cognome = ?"),
                        {QString::fromLatin1(assente)}),
                  0)
            << assente;
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche WHERE FlgDatore = 1")), 2);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche WHERE FlgDipendente = 1")), 4);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche WHERE FlgPersAssistita = 1")), 1);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche WHERE CodFisc = 'RSSMRA60A01H501U'")), 1);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche WHERE PermSoggScad = ?"), {DataNulla()}), 4);

    // Contracts: one each for 0001, 0002, 0006; none for the dismissed worker.
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 3);
    const Contratto c1 = ContrattoDi(QStringLiteral("Kowalska"));
    EXPECT_EQ(c1.campi.value(QStringLiteral("anagrafiche_dat_codice")).toString(),
              CodicePersona(QStringLiteral("Rossi")));
    EXPECT_EQ(c1.campi.value(QStringLiteral("anagrafiche_pass_codice")).toString(),
              CodicePersona(QStringLiteral("Bianchi")));
    EXPECT_EQ(DataCampo(c1, "DataIni"), QDate(2010, 6, 1));
    EXPECT_EQ(DataCampo(c1, "DataInizioVal"), QDate(2005, 3, 1));
    EXPECT_EQ(DataCampo(c1, "DataAss"), QDate(2005, 3, 17));
    EXPECT_EQ(DataCampo(c1, "DataFineContratto"), DataNulla());
    EXPECT_EQ(DataCampo(c1, "DataPatrono"), QDate(1900, 6, 29));
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT ID_Qualifiche FROM tb_Qualifiche WHERE Testo = 'Badante convivente'"));
        ASSERT_EQ(db.RecordCount(), 1);
        db.First();
        EXPECT_EQ(c1.campi.value(QStringLiteral("qualifiche_id")).toInt(), db.Fields(0).AsInteger());
        EXPECT_NE(c1.campi.value(QStringLiteral("qualifiche_id")).toInt(), 9999);
    }
    struct Campo
    {
        const char* nome;
        double atteso;
    };
    for (const Campo& f : {Campo{"Cuaf", 1},
                           {"GiornoRip", 7},
                           {"Convivenza", 1},
                           {"Pernott", 30},
                           {"Pasti", 60},
                           {"TredicesimaCompreso", 1},
                           {"MetodoRetribuzione", 0},
                           {"PagaCollegataMinimo", 1},
                           {"SuperminimoAutomatico", 1},
                           {"RetribuzioneLorda", 900},
                           {"Superminimo", 0},
                           {"ValoreScatti", 12.5},
                           {"ServContratto", 1},
                           {"ServBusta", 0},
                           {"ServBollettino", 1},
                           {"ScattiAutomatici", 1}})
        EXPECT_DOUBLE_EQ(NumeroCampo(c1, f.nome), f.atteso) << f.nome;
    EXPECT_EQ(c1.campi.value(QStringLiteral("note")).toString(), QStringLiteral("Prima riga\r\nSeconda riga\r\n"));
    EXPECT_EQ(c1.campi.value(QStringLiteral("livello_cod")).toString(), QStringLiteral("ZM"));
    {
        TKVTDatabase db;
        db.Apri(
            QStringLiteral("SELECT NumGiornoSet, OraDa, OraA FROM tb_OrariLavoroDip WHERE Contratti_NumContratto = ? "
                           "ORDER BY NumGiornoSet"),
            {c1.numero});
        QStringList fasce;
        for (db.First(); !db.Eof(); db.Next())
            fasce.append(QStringLiteral("%1 %2-%3")
                             .arg(db.Fields(0).AsInteger())
                             .arg(db.Fields(1).AsInteger())
                             .arg(db.Fields(2).AsInteger()));
        EXPECT_EQ(fasce, (QStringList{QStringLiteral("1 480-720"), QStringLiteral("2 840-990"),
                                      QStringLiteral("3 1200-1440")}));
    }

    // The opening balances of 0001, take-over June 2010.
    TKVTDatiStorici storici;
    storici.Dati.Contratto.NumContratto = c1.numero;
    storici.Dati.DataInizioVal = QDate(2005, 3, 1);
    storici.Dati.DataIni = QDate(2010, 6, 1);
    ASSERT_TRUE(storici.Carica());
    EXPECT_DOUBLE_EQ(storici.Dati.TFRMaturatoAnnoPrecedente, 500 - 100 + 200 - 50);
    EXPECT_DOUBLE_EQ(storici.Dati.TFRMaturatoAnnoCorrente, 4 * 70);
    EXPECT_DOUBLE_EQ(storici.Dati.TFRAnticipato, 30);
    EXPECT_DOUBLE_EQ(storici.Dati.TredicesimaMaturata, 4 * 60);
    EXPECT_DOUBLE_EQ(storici.Dati.FerieAccantonate, (18 + 18 - 9) / 9.0);
    EXPECT_DOUBLE_EQ(storici.Dati.TotRetribNetta, 4 * 800);
    EXPECT_DOUBLE_EQ(storici.Dati.TotRetribLorda, 4 * 820);
    EXPECT_DOUBLE_EQ(storici.Dati.MalattiaGoduta, 1);
    EXPECT_DOUBLE_EQ(storici.Dati.LavoratoUltimaSett.value_or(0), 20 - 2 + 1 * 9);

    const Contratto c2 = ContrattoDi(QStringLiteral("Popescu"));
    EXPECT_EQ(c2.campi.value(QStringLiteral("anagrafiche_dat_codice")).toString(),
              CodicePersona(QStringLiteral("Rossi")));
    EXPECT_EQ(c2.campi.value(QStringLiteral("qualifiche_id")), c1.campi.value(QStringLiteral("qualifiche_id")));
    EXPECT_EQ(DataCampo(c2, "DataIni"), QDate(2011, 1, 1));
    EXPECT_EQ(DataCampo(c2, "DataPatrono"), DataNulla());
    EXPECT_DOUBLE_EQ(NumeroCampo(c2, "SuperminimoAutomatico"), 0);
    const Contratto c6 = ContrattoDi(QStringLiteral("Garcia"));
    EXPECT_EQ(c6.campi.value(QStringLiteral("anagrafiche_dat_codice")).toString(),
              CodicePersona(QStringLiteral("Verdi")));
    EXPECT_EQ(c6.campi.value(QStringLiteral("anagrafiche_pass_codice")).toString(), QString());
    EXPECT_EQ(DataCampo(c6, "DataIni"), QDate(2013, 1, 1));
    EXPECT_EQ(DataCampo(c6, "DataPatrono"), DataNulla());
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Qualifiche WHERE Testo IN ('Badante convivente', 'Colf')")),
              2);

    // A second import of the same file finds everything and writes nothing new.
    ASSERT_TRUE(Importa(Copia(DatiDiProva(), kTipiBase)));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche")), 7);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 3);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Qualifiche WHERE Testo IN ('Badante convivente', 'Colf')")),
              2);
    EXPECT_TRUE(righe.contains(QStringLiteral("COD.DIP: 0001 - COD.DAT: D1 - già importato: contratto NUM ") +
                               c1.numero + QStringLiteral(" presente, non importato di nuovo")))
        << righe.join(u'\n').toStdString();
    EXPECT_TRUE(righe.contains(QStringLiteral("COD.DIP: 0006 - COD.DAT: D2 - già importato: contratto NUM ") +
                               c6.numero + QStringLiteral(" presente, non importato di nuovo")));
    EXPECT_EQ(righe.mid(righe.size() - 5, 1),
              QStringList{QStringLiteral("RIEPILOGO - dipendenti importati: 1 (di cui licenziati, con le sole "
                                         "anagrafiche: 1) - già importati in precedenza: 3 - non importati: 3")});
    EXPECT_EQ(righe.last(), QStringLiteral("IMPORTAZIONE TERMINATA CON ERRORI"));
}

/// The end of a run says what happened: how many workers imported, those not imported by reason
/// with their codes, whether the run stopped early and why, and last the outcome, success only
/// when every worker imported.
TEST_P(TKVTImportTest, TheEndOfARunSaysWhatHappened)
{
    // Only the workers that import.
    Dati buoni = DatiDiProva();
    QList<Riga>& dipendenti = buoni[QStringLiteral("AnaDip")];
    dipendenti.erase(std::remove_if(dipendenti.begin(), dipendenti.end(),
                                    [](const Riga& r)
                                    {
                                        const QString codice = r.value(QStringLiteral("CodDip")).toString();
                                        return codice == QLatin1String("0003") || codice == QLatin1String("0004") ||
                                               codice == QLatin1String("0007");
                                    }),
                     dipendenti.end());
    {
        TKVTImport import;
        import.ConnettiCopia(Copia(buoni, kTipiBase));
        const std::unique_ptr<IKVTProgresso> progresso = interazione.NuovoProgresso();
        ASSERT_TRUE(import.ImportaArchivio(QString(), *progresso, 4, 0));
        EXPECT_EQ(import.Esito(), TKVTEsitoImportazione::Successo);
        EXPECT_EQ(interazione.RigheProgresso.mid(interazione.RigheProgresso.size() - 2),
                  (QStringList{QStringLiteral("RIEPILOGO - dipendenti importati: 4 (di cui licenziati, con le sole "
                                              "anagrafiche: 1) - non importati: 0"),
                               QStringLiteral("IMPORTAZIONE TERMINATA CON SUCCESSO")}));
    }

    // The whole file again, cancelled after four workers: two found imported by the run above,
    // two not imported; a run with errors, and the rest not processed.
    interazione.RigheProgresso.clear();
    interazione.AnnullaAlPasso = 4;
    TKVTImport import;
    import.ConnettiCopia(Copia(DatiDiProva(), kTipiBase));
    const std::unique_ptr<IKVTProgresso> progresso = interazione.NuovoProgresso();
    ASSERT_TRUE(import.ImportaArchivio(QString(), *progresso, 7, 0));
    EXPECT_EQ(import.Esito(), TKVTEsitoImportazione::Errori);
    const QStringList fine = {
        QStringLiteral("RIEPILOGO - dipendenti importati: 0 - già importati in precedenza: 2 - non importati: 2 - "
                       "non elaborati: 3"),
        QStringLiteral("  NON importati (1) - data di assunzione mancante: 0003"),
        QStringLiteral("  NON importati (1) - datore di lavoro non presente nel database di origine: 0004"),
        QStringLiteral("  Importazione annullata dall'utente"),
        QStringLiteral("  Dipendenti non elaborati (3): 0005, 0006, 0007"),
        QStringLiteral("IMPORTAZIONE TERMINATA CON ERRORI"),
    };
    EXPECT_EQ(interazione.RigheProgresso.mid(interazione.RigheProgresso.size() - fine.size()), fine);
    // The message's summary gives a few codes only.
    const QStringList breve = import.Riepilogo(2);
    EXPECT_EQ(breve.at(4), QStringLiteral("  Dipendenti non elaborati (3): 0005, 0006, … (altri 1)"));
}

/// The integer and number columns of the earlier database may be of any Jet type that holds
/// their values, and the worker's code a text or a number: the import reads the same data.
TEST_P(TKVTImportTest, ColumnTypesOfTheEarlierDatabase)
{
    const TipiJet varianti[] = {
        {"Byte, Single", TKVTTipoJet::Byte, TKVTTipoJet::Singolo, TKVTTipoJet::Testo},
        {"Integer, Currency", TKVTTipoJet::Intero, TKVTTipoJet::Valuta, TKVTTipoJet::Testo},
        {"Boolean, Numeric, code as Long", TKVTTipoJet::Booleano, TKVTTipoJet::Numerico, TKVTTipoJet::Lungo},
    };
    for (const TipiJet& tipi : varianti)
    {
        SCOPED_TRACE(tipi.nome);
        // A fresh database for each kind of copy.
        TearDown();
        SetUp();
        ASSERT_TRUE(Importa(Copia(DatiDiProva(), tipi)));
        EXPECT_EQ(righe.size(), kRighePrimaImportazione.size()) << righe.join(u'\n').toStdString();
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche")), 7);
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 3);
        const Contratto c1 = ContrattoDi(QStringLiteral("Kowalska"));
        EXPECT_EQ(DataCampo(c1, "DataIni"), QDate(2010, 6, 1));
        EXPECT_DOUBLE_EQ(NumeroCampo(c1, "RetribuzioneLorda"), 900);
        EXPECT_DOUBLE_EQ(NumeroCampo(c1, "ValoreScatti"), 12.5);
        EXPECT_DOUBLE_EQ(NumeroCampo(c1, "Cuaf"), 1);
        EXPECT_DOUBLE_EQ(NumeroCampo(c1, "TredicesimaCompreso"), 1);
        TKVTDatiStorici storici;
        storici.Dati.Contratto.NumContratto = c1.numero;
        storici.Dati.DataInizioVal = QDate(2005, 3, 1);
        storici.Dati.DataIni = QDate(2010, 6, 1);
        ASSERT_TRUE(storici.Carica());
        EXPECT_DOUBLE_EQ(storici.Dati.TFRMaturatoAnnoPrecedente, 550);
        EXPECT_DOUBLE_EQ(storici.Dati.FerieAccantonate, 3);
        EXPECT_DOUBLE_EQ(storici.Dati.LavoratoUltimaSett.value_or(0), 27);
        const Contratto c2 = ContrattoDi(QStringLiteral("Popescu"));
        EXPECT_EQ(c2.campi.value(QStringLiteral("metodoretribuzione")).toInt(), 1);
    }
}

/// The first worker code: blanks mean every worker; "0005" the workers from that code on; a code
/// that is no number against numeric codes is an error, not an empty run.
TEST_P(TKVTImportTest, FirstWorkerCode)
{
    TKVTImport testo;
    testo.ConnettiCopia(Copia(DatiDiProva(), kTipiBase));
    EXPECT_EQ(testo.ContaDipendenti(QStringLiteral("   ")), 7);
    EXPECT_EQ(testo.ContaDipendenti(QStringLiteral("0005")), 3);
    EXPECT_EQ(testo.ContaDipendenti(QStringLiteral("abc")), 0);
    TKVTImport numeri;
    numeri.ConnettiCopia(Copia(DatiDiProva(), {"", TKVTTipoJet::Lungo, TKVTTipoJet::Doppio, TKVTTipoJet::Lungo}));
    EXPECT_EQ(numeri.ContaDipendenti(QStringLiteral("0005")), 3);
    EXPECT_EQ(numeri.ContaDipendenti(QString()), 7);
    EXPECT_THROW(numeri.ContaDipendenti(QStringLiteral("abc")), EKVTDatabase);

    ASSERT_TRUE(Importa(Copia(DatiDiProva(), kTipiBase), 0, QStringLiteral("0005")));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 1);
    EXPECT_EQ(righe.first(), QStringLiteral("Backup del database avvenuto con successo"));
    EXPECT_TRUE(righe.at(1).startsWith(QStringLiteral("COD.DIP: 0005 ")));
}

/// A worker whose contract or opening balances cannot be stored is reported and nothing of him
/// is written; the run goes on with the next worker.
TEST_P(TKVTImportTest, AWorkerWhoseContractOrBalancesFailLeavesNothing)
{
    Dati d = DatiDiProva();
    d[QStringLiteral("AnaDip")][1].insert(QStringLiteral("TipoAssunzione"), QString(101, u'X')); // too long
    ASSERT_TRUE(Importa(Copia(d, kTipiBase, QStringLiteral("StoricoDip.FerieMat"))));
    EXPECT_TRUE(righe.contains(QStringLiteral("COD.DIP: 0001 - COD.DAT: D1 - NON importato: importazione dei dati "
                                              "storici non riuscita")))
        << righe.join(u'\n').toStdString();
    EXPECT_TRUE(righe.contains(
        QStringLiteral("COD.DIP: 0002 - COD.DAT: D1 - NON importato: salvataggio del contratto non riuscito")));
    EXPECT_TRUE(righe.contains(QStringLiteral("COD.DIP: 0006 - COD.DAT: D2 - importato con successo")));
    for (const char* assente : {"Kowalska", "Popescu", "Rossi", "Bianchi"})
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche WHERE Cognome = ?"),
                        {QString::fromLatin1(assente)}),
                  0)
            << assente;
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 1);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Deposito = 1")), 0);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Qualifiche WHERE Testo = 'Badante convivente'")), 0);
}

/// A text of the earlier database holding NUL or another control character refuses its worker
/// before anything of it is written, naming the person or the contract and the field; the other
/// workers are imported as ever, alike on both databases.
TEST_P(TKVTImportTest, AWorkerWithControlCharactersInItsTextsIsNotImported)
{
    Dati d = DatiDiProva();
    d[QStringLiteral("AnaDip")][1].insert(QStringLiteral("Cognome"),
                                          QStringLiteral("Pope") + QChar(0) + QStringLiteral("scu"));
    d[QStringLiteral("AnaDip")][5].insert(QStringLiteral("Qualifica"), QStringLiteral("Colf\x01"));
    d[QStringLiteral("AnaDip")][0].insert(QStringLiteral("SedeInps"), QStringLiteral("Roma\nNord"));
    ASSERT_TRUE(Importa(Copia(d, kTipiBase)));
    for (const char* riga :
         {"COD.DIP: 0001 - COD.DAT: D1 - NON importato: contratto: Il campo \"Sede INPS\" contiene un carattere non "
          "ammesso (carattere di controllo con codice 10).",
          "COD.DIP: 0002 - COD.DAT: D1 - NON importato: anagrafica del dipendente: Il campo \"Cognome\" contiene un "
          "carattere non ammesso (carattere di controllo con codice 0).",
          "COD.DIP: 0005 - COD.DAT: D2 - importato con successo",
          "COD.DIP: 0006 - COD.DAT: D2 - NON importato: contratto: Il campo \"Qualifica\" contiene un carattere non "
          "ammesso (carattere di controllo con codice 1)."})
        EXPECT_TRUE(righe.contains(QString::fromUtf8(riga))) << riga << "\n" << righe.join(u'\n').toStdString();
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    for (const char* assente : {"Kowalska", "Popescu", "Garcia", "Rossi"})
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche WHERE Cognome LIKE ?"),
                        {QString::fromLatin1(assente).left(4) + u'%'}),
                  0)
            << assente;
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 0);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Qualifiche WHERE Testo LIKE 'Colf%'")), 0);
}

/// A superminimum below zero in the earlier database refuses its worker before anything of it is
/// written, naming the field as the contracts refuse it, when the contract would store it: 0002's
/// hourly pay below the minimum is raised to it and keeps its superminimum of -2,5. 0001's pay above
/// the minimum becomes an automatic superminimum, and its -5 is not stored: it is imported.
TEST_P(TKVTImportTest, AWorkerWithANegativeSuperminimumIsNotImported)
{
    Dati d = DatiDiProva();
    d[QStringLiteral("AnaDip")][0].insert(QStringLiteral("Superminimo"), -5);
    d[QStringLiteral("AnaDip")][1].insert(QStringLiteral("Superminimo"), -2.5);
    ASSERT_TRUE(Importa(Copia(d, kTipiBase)));
    for (const char* riga :
         {"COD.DIP: 0001 - COD.DAT: D1 - importato con successo",
          "COD.DIP: 0002 - COD.DAT: D1 - NON importato: contratto: Il campo \"Valore superminimo\" non può essere "
          "negativo: il valore -2,5 non è ammesso (0 se non c'è superminimo)."})
        EXPECT_TRUE(righe.contains(QString::fromUtf8(riga))) << riga << "\n" << righe.join(u'\n').toStdString();
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche WHERE Cognome = 'Popescu'")), 0);
    EXPECT_DOUBLE_EQ(NumeroCampo(ContrattoDi(QStringLiteral("Kowalska")), "Superminimo"), 0);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti WHERE Superminimo < 0")), 0);
}

/// Mode 1 keeps the old pay as fixed values, with no notice.
TEST_P(TKVTImportTest, FixedPayValues)
{
    ASSERT_TRUE(Importa(Copia(DatiDiProva(), kTipiBase), 1, QStringLiteral("0001")));
    EXPECT_FALSE(righe.join(u'\n').contains(QStringLiteral("minimo retributivo")));
    const Contratto c1 = ContrattoDi(QStringLiteral("Kowalska"));
    EXPECT_DOUBLE_EQ(NumeroCampo(c1, "PagaCollegataMinimo"), 0);
    EXPECT_DOUBLE_EQ(NumeroCampo(c1, "PagaMen"), 900);
    EXPECT_DOUBLE_EQ(NumeroCampo(c1, "Superminimo"), 25);
    EXPECT_DOUBLE_EQ(NumeroCampo(c1, "SuperminimoAutomatico"), 0);
}

/// The pay check against the minimum valid today, monthly and hourly.
TEST_P(TKVTImportTest, PayAgainstTheMinimumWage)
{
    ASSERT_TRUE(Minimo(QStringLiteral("ZO"), QStringLiteral("Y"), 7, 1));
    TKVTImport import;
    struct Caso
    {
        const char* livello;
        int tipo;
        double ore;
        double mensile, oraria, atteso;
    };
    // A week of 30 h 30 keeps its half hour: 8.00 x 30.5 x 4.3333333 = 1057.33 is above 850.00 (with
    // 30 whole hours 1040.00); 320.00 a month over 10.5 hours is 7.03 an hour, above the minimum of
    // 7.00 (over 10 whole hours 7.38).
    const Caso casi[] = {
        {"ZM", 0, 40, 900, 0, 50},
        {"ZM", 0, 40, 800, 0, -1},
        {"ZM", 0, 40, 850, 0, 0},
        {"ZM", 1, 25, 0, 8, 25 * 8 * 4.3333333 - 850},
        {"ZO", 1, 25, 0, 7.5, 0.5},
        {"ZO", 0, 20, 650, 0, 650 / (20 * 4.3333333) - 7},
        {"ZO", 0, 0, 650, 0, 0},
        {"NESSUNO", 0, 40, 900, 0, 0},
        {"ZM", 1, 30.5, 0, 8, 30.5 * 8 * 4.3333333 - 850},
        {"ZO", 0, 10.5, 320, 0, 320 / (10.5 * 4.3333333) - 7},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(std::string(c.livello) + " " + std::to_string(c.tipo) + " " + std::to_string(c.mensile));
        EXPECT_NEAR(import.VerificaMinimo(QString::fromLatin1(c.livello), c.tipo, c.ore, c.mensile, c.oraria), c.atteso,
                    1e-9);
    }
    // A count of whole hours gives what the same hours as a number give.
    EXPECT_NEAR(import.VerificaMinimo(QStringLiteral("ZM"), 1, 25, 0, 8), 25 * 8 * 4.3333333 - 850, 1e-9);
}

/// Cancel, a failed backup answered No, and a user who is not the administrator.
TEST_P(TKVTImportTest, CancelBackupAndRights)
{
    interazione.AnnullaAlPasso = 2;
    ASSERT_TRUE(Importa(Copia(DatiDiProva(), kTipiBase)));
    EXPECT_EQ(righe.mid(righe.size() - 4),
              (QStringList{QStringLiteral("RIEPILOGO - dipendenti importati: 2 - non importati: 0 - non elaborati: 5"),
                           QStringLiteral("  Importazione annullata dall'utente"),
                           QStringLiteral("  Dipendenti non elaborati (5): 0003, 0004, 0005, 0006, 0007"),
                           QStringLiteral("IMPORTAZIONE ANNULLATA DALL'UTENTE")}));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 2);
    interazione.AnnullaAlPasso = -1;

    // The backup folder cannot be made: the question, and No imports nothing.
    KVTAccedi(0);
    QFile ostacolo(ambiente->Cartella() + QStringLiteral("Backup"));
    if (QFile::exists(ostacolo.fileName()))
        QDir(ostacolo.fileName()).removeRecursively();
    ASSERT_TRUE(ostacolo.open(QIODevice::WriteOnly));
    ostacolo.close();
    interazione.Risposte = {false};
    ASSERT_TRUE(Importa(Copia(DatiDiProva(), kTipiBase)));
    EXPECT_EQ(righe, (QStringList{QStringLiteral("Backup del database NON RIUSCITO"),
                                  QStringLiteral("RIEPILOGO - dipendenti importati: 0 - non importati: 0 - non "
                                                 "elaborati: 7"),
                                  QStringLiteral("  Importazione non avviata: backup del database non riuscito"),
                                  QStringLiteral("  Dipendenti non elaborati (7): 0001, 0002, 0003, 0004, 0005, "
                                                 "0006, 0007"),
                                  QStringLiteral("IMPORTAZIONE ANNULLATA DALL'UTENTE")}));
    EXPECT_EQ(
        interazione.Domande.last(),
        QStringLiteral("ATTENZIONE: Backup del database NON RIUSCITO!\r\n\r\nProcedere comunque con l'importazione?"));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 2);

    KVTAccedi(10);
    interazione.Messaggi.clear();
    EXPECT_FALSE(Importa(Copia(DatiDiProva(), kTipiBase)));
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Operazione riservata all'amministratore di sistema")});
    EXPECT_EQ(
        KVTRigheLog(QStringLiteral("TKVTImport"), 99),
        QStringList{QStringLiteral("ERRORE - IMPORTAZIONE DATABASE: Operazione non consentita all'utente TEST10")});
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 2);
}

/// A table missing from the file, and a column missing from a table the run reads: the table
/// check refuses the first; the second ends the run with the worker's code and the cause, and
/// what earlier workers imported stays whole.
TEST_P(TKVTImportTest, MissingTableOrColumn)
{
    {
        Dati d = DatiDiProva();
        auto copia = std::make_unique<TKVTCopiaAccess>();
        copia->CreaTabella(QStringLiteral("AnaDip"), {{QStringLiteral("CodDip"), 10}});
        TKVTImport import;
        import.ConnettiCopia(std::move(copia));
        EXPECT_FALSE(import.VerificaTabelle());
        EXPECT_EQ(import.ProblemiTabelle().size(), 8);
        EXPECT_EQ(import.ProblemiTabelle().first(), QStringLiteral("Tabella AnaAzienda mancante"));
    }
    Dati d = DatiDiProva();
    TKVTImport import;
    import.ConnettiCopia(Copia(d, kTipiBase, QStringLiteral("AnaDip.Pasti")));
    ASSERT_TRUE(import.VerificaTabelle());
    const std::unique_ptr<IKVTProgresso> progresso = interazione.NuovoProgresso();
    EXPECT_FALSE(import.ImportaArchivio(QString(), *progresso, 7, 0));
    EXPECT_EQ(interazione.RigheProgresso.mid(1),
              (QStringList{QStringLiteral("ERRORE importazione codice dipendente 0001"),
                           QStringLiteral("Colonna Pasti mancante nel database di origine"),
                           QStringLiteral("RIEPILOGO - dipendenti importati: 0 - non importati: 0 - non elaborati: 7"),
                           QStringLiteral("  Importazione interrotta dall'errore al dipendente 0001: Colonna Pasti "
                                          "mancante nel database di origine"),
                           QStringLiteral("  Dipendenti non elaborati (7): 0001, 0002, 0003, 0004, 0005, 0006, 0007"),
                           QStringLiteral("IMPORTAZIONE TERMINATA CON ERRORI")}));
    EXPECT_EQ(import.Esito(), TKVTEsitoImportazione::Errori);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche")), 0);
}

KVT_SU_ENTRAMBI(TKVTImportTest);
} // namespace
