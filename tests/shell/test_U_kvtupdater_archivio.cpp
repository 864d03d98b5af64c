#include "U_kvtcontratti.h"
#include "U_kvtreporter.h"
#include "U_kvtupdater.h"
#include "u_KVTRegoleAggiornamento.h"
#include "kvt_archivio_stampe.h"
#include "kvt_test_archivio.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_pilota_finestre.h"
#include "kvt_stampa_test.h"
#include "kvt_test_support.h"
#include "u_KVTAvvio.h"
#include "u_KVTAzienda.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiReport.h"
#include "u_KVTFormati.h"
#include "u_KVTGlobali.h"
#include "u_KVTImporti.h"
#include "u_KVTIni.h"
#include "u_KVTInvioEmail.h"
#include "u_KVTMovimenti.h"
#include "u_KVTPermessi.h"
#include "u_KVTRigheConQuantita.h"
#include "u_KVTScriptSQL.h"
#include "u_KVTStampe.h"
#include "u_KVTUtenti.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

// An office's data survives the upgrade to this release. The office's database is built with the
// schema scripts of the last released version only and filled with the data that release's logic
// wrote (tests/data/aggiornamento, made by kvt_genera_archivio: persons, a live-in and an hourly
// contract with revisions and timetables, opening balances, a year of months issued, computed and
// consolidated, a dismissal, users, mail settings). The program of this release then starts on it
// as an office's workstation would: the upgrade is offered and runs with its backup, ADMIN logs in
// with the password of the old release, every row is still there, and computing again the newest
// month of each contract gives the same payslip lines and accruals.

namespace
{
/// The last released schema version and the data its logic wrote.
const QString kRilascio = QStringLiteral("4.1.0.26");
const QString kArchivio = QStringLiteral(KVT_DATI_AGGIORNAMENTO "/archivio_4.1.0.26.sql");

QString Testo(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

/// The rows of a table as sorted texts "column=value|…" over the columns given (all of them when
/// empty, which fills `colonne`).
QStringList Righe(const QString& tabella, QStringList& colonne)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT * FROM ") + tabella);
    if (colonne.isEmpty())
        for (int i = 0; i < db.FieldCount(); ++i)
            colonne << db.FieldName(i).toLower();
    QStringList righe;
    for (db.First(); !db.Eof(); db.Next())
    {
        QStringList campi;
        for (const QString& c : std::as_const(colonne))
        {
            campi << c + u'=' + db.FieldByName(c).AsString();
        }
        righe << campi.join(u'|');
    }
    righe.sort();
    return righe;
}

/// A month's payslip lines and accruals, as the computation writes them.
QStringList Mese(const QString& numero, const QDate& primo)
{
    QStringList righe;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Voce, Categoria, Riferimento, UM, ImportoBase, Competenze, Trattenute, Deposito "
                           "FROM tb_Elaborato WHERE Contratto_Num = ? AND Mese = ? AND Anno = ?"),
            {numero, primo.month(), primo.year()});
    for (db.First(); !db.Eof(); db.Next())
    {
        QStringList campi;
        for (int i = 0; i < db.FieldCount(); ++i)
            campi << db.Fields(i).AsString();
        righe << QStringLiteral("riga: ") + campi.join(u'|');
    }
    db.Apri(QStringLiteral("SELECT Data, MovimentiTipi_Codice, Quantita, Speciale, Nascosto FROM tb_Movimenti "
                           "WHERE Contratto_Num = ? AND Data >= ? AND Data < ? AND Speciale <> 0"),
            {numero, primo, primo.addMonths(1)});
    for (db.First(); !db.Eof(); db.Next())
    {
        QStringList campi;
        for (int i = 0; i < db.FieldCount(); ++i)
            campi << db.Fields(i).AsString();
        righe << QStringLiteral("accantonamento: ") + campi.join(u'|');
    }
    righe.sort();
    return righe;
}

/// A monthly contract of 2025 as the release of 4.1.0.37 left it: its revision (pay by the month,
/// the weekly hours it stored, CUAF, band by the contract's hours), its timetable of `minuti` on the
/// weekdays `giorni`, and its second quarter issued, computed and consolidated: every working day of
/// the weeks ending on a Saturday of April, May and June, in the month of their Saturday; each
/// month's thirteenth-month base (the monthly pay); each month's INPS lines as the views of that
/// release gave them.
void TrimestreConsolidato(const QString& n, double pagaMen, double oreSett, const QList<int>& giorni, int minuti)
{
    TKVTDatabase db;
    const auto esegui = [&db](const QString& sql, const QVariantList& parametri = {})
    { ASSERT_TRUE(db.Query(sql, 1, parametri)) << sql.toStdString(); };
    esegui(
        QStringLiteral("INSERT INTO tb_Contratti (NumContratto, DataInizioVal, DataAss, DataIni, MetodoRetribuzione, "
                       "Livello_Cod, PagaCollegataMinimo, PagaMen, PagaOra, OreSett, OreGiorn, Cuaf, TipoAssunzione, "
                       "ModCalcoloContributi) VALUES (?, ?, ?, ?, 0, '', 0, ?, ?, ?, ?, 1, 'TEMPO INDETERMINATO', 0)"),
        {n, QDate(2025, 1, 1), QDate(2025, 1, 1), QDate(2025, 1, 1), pagaMen, pagaMen / (4.33 * oreSett), oreSett,
         oreSett / 6});
    for (const int g : giorni)
        esegui(QStringLiteral("INSERT INTO tb_OrariLavoroDip (Contratti_NumContratto, DataInizioVal, NumGiornoSet, "
                              "OraDa, OraA, NumOre) VALUES (?, ?, ?, 480, ?, ?)"),
               {n, QDate(2025, 1, 1), g, 480 + minuti, minuti});
    for (int mese = 4; mese <= 6; ++mese)
    {
        const QDate primo(2025, mese, 1);
        for (QDate sabato = primo.addDays((6 - primo.dayOfWeek() + 7) % 7); sabato.month() == mese;
             sabato = sabato.addDays(7))
            for (const int g : giorni)
                esegui(QStringLiteral("INSERT INTO tb_Movimenti (Contratto_Num, Data, MovimentiTipi_Codice, Quantita, "
                                      "SettCompetenzaContr, MeseCompetenzaContr, AnnoCompetenzaContr, Speciale) VALUES "
                                      "(?, ?, 'ORD', ?, ?, ?, 2025, 0)"),
                       {n, sabato.addDays(g - 6), minuti, sabato.dayOfYear(), mese});
        esegui(
            QStringLiteral("INSERT INTO tb_Movimenti (Contratto_Num, Data, MovimentiTipi_Codice, Quantita, Speciale, "
                           "Imponibile, Deposito) VALUES (?, ?, '_TREDICESIMA', ?, -1, ?, 0)"),
            {n, primo.addMonths(1).addDays(-1), pagaMen / 12, pagaMen});
        esegui(QStringLiteral("INSERT INTO tb_Cedolini (Data, Contratti_Num, Trimestre, Stato) VALUES (?, ?, 2, "
                              "'CONSOLIDATO')"),
               {primo, n});
        TKVTDatabase vista;
        vista.Apri(QStringLiteral("SELECT Quantita, ContrDip, TotContrDip FROM vw_MovimentiContrFisso WHERE "
                                  "Contratto_Num = ? AND Anno = 2025 AND Mese = ?"),
                   {n, mese});
        ASSERT_FALSE(vista.Eof());
        for (; !vista.Eof(); vista.Next())
            esegui(
                QStringLiteral("INSERT INTO tb_Elaborato (Contratto_Num, Mese, Anno, Voce, Categoria, Riferimento, UM, "
                               "ImportoBase, Competenze, Trattenute) VALUES (?, ?, 2025, '_CONTRIBUTI', '', ?, "
                               "'VALUTA', ?, 0, ?)"),
                {n, mese, vista.Fields(0).AsFloat(), vista.Fields(1).AsFloat(), vista.Fields(2).AsFloat()});
    }
}

/// The rows of the contract's quarter 2 of 2025 that the quarter's statement prints, each as
/// "month|band|hourly pay|weeks|hours|worker's rate|employer's rate|amounts…" (numbers to six
/// decimals).
QStringList RigheTrimestre(const QString& n)
{
    TKVTDatabase db;
    db.Apri(
        QStringLiteral("SELECT Elaborato_Mese, DescrizioneFascia, RetribuzioneOraria, NumeroSettimane, Quantita, "
                       "ContrDip, ContrDat, TotContrDip, TotContrDat, TotContr FROM vw_Stampa_Contributi_Fisso WHERE "
                       "Contratti_NumContratto = ? AND Contributi_Anno = 2025 AND Contributi_Trimestre = 2 ORDER BY "
                       "Elaborato_Mese"),
        {n});
    QStringList r;
    for (db.First(); !db.Eof(); db.Next())
    {
        QStringList campi;
        for (int i = 0; i < db.FieldCount(); ++i)
            campi << (db.Fields(i).IsNull() ? QStringLiteral("NULL")
                      : i == 1              ? db.Fields(i).AsString()
                                            : QString::number(KVTArrotonda(db.Fields(i).AsFloat(), 6)));
        r << campi.join(u'|');
    }
    return r;
}
} // namespace

class AggiornamentoArchivioTest : public KVTTestDatabase
{
  protected:
    bool ConSchema() const override { return false; }

    /// The database of a released version: the shipped scripts, copied into the program folder,
    /// run up to that version.
    void SchemaFinoA(const QString& versione)
    {
        KVTCopiaCartella(QStringLiteral(KVT_RUNTIME_DIR "/Updates"), ambiente->Cartella() + QStringLiteral("Updates"));
        TKVTUpdater updater;
        for (const QString& v : updater.AggiornamentiDisponibili(QString()))
        {
            const TKVTOperazioneDiSistema sistema;
            if (TKVTRegoleAggiornamento::ConfrontaVersioni(v, versione) > 0)
                break;
            ASSERT_EQ(updater.EseguiVersione(v), QString()) << updater.UltimoErrore().toStdString();
            ASSERT_TRUE(updater.ScriviVersioneDB(v));
        }
        ASSERT_EQ(updater.LeggiVersioneDB(), versione);
    }

    /// The data of an office, a script of kvt_genera_archivio, loaded over the schema of its release
    /// in one unit of work; the names of the tables it fills.
    static QStringList CaricaArchivio(const QString& archivio)
    {
        QStringList tabelle;
        TKVTTransazione transazione;
        TKVTDatabase db;
        for (const QString& istruzione : KVTDividiScriptSQL(db.Dialetto().PreparaScript(archivio)))
        {
            db.Query(istruzione, 1);
            static const QRegularExpression cancella(QStringLiteral("^\\s*DELETE FROM (\\w+)"));
            const QRegularExpressionMatch m = cancella.match(istruzione);
            if (m.hasMatch())
                tabelle << m.captured(1);
        }
        transazione.Commit();
        return tabelle;
    }
};

TEST_P(AggiornamentoArchivioTest, AnOfficesDataSurvivesTheUpgradeToThisRelease)
{
    const QString dir = ambiente->Cartella();
    const QString archivio = Testo(kArchivio);
    ASSERT_FALSE(archivio.isEmpty()) << kArchivio.toStdString();
    // The settings file of the office carries the cipher keys its mail password was stored with.
    const QRegularExpressionMatch chiavi =
        QRegularExpression(QStringLiteral("TestoChiave=(\\S+) ChiaveSMTP=(\\S+)")).match(archivio);
    ASSERT_TRUE(chiavi.hasMatch());
    ScriviIni(ambiente->FileIni(), QStringLiteral("CIFRATURA"), QStringLiteral("TestoChiave"), chiavi.captured(1));
    ScriviIni(ambiente->FileIni(), QStringLiteral("CIFRATURA"), QStringLiteral("ChiaveSMTP"), chiavi.captured(2));

    // The database of the released version: its scripts, then the data its logic wrote.
    ASSERT_NO_FATAL_FAILURE(SchemaFinoA(kRilascio));
    TKVTUpdater updater;
    const QStringList tabelle = CaricaArchivio(archivio);
    ASSERT_TRUE(tabelle.contains(QStringLiteral("tb_Cedolini")));

    // What the office has before the upgrade.
    QMap<QString, QStringList> colonne;
    QMap<QString, QStringList> prima;
    for (const QString& t : std::as_const(tabelle))
        prima[t] = Righe(t, colonne[t]);
    // The newest month of each contract, computed and consolidated by the old release.
    QMap<QString, QDate> ultimi;
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Contratti_Num, MAX(Data) FROM tb_Cedolini WHERE Stato = 'CONSOLIDATO' "
                               "GROUP BY Contratti_Num"));
        for (db.First(); !db.Eof(); db.Next())
            ultimi.insert(db.Fields(0).AsString(), db.Fields(1).AsDate());
    }
    ASSERT_EQ(ultimi.size(), 2);
    QMap<QString, QStringList> mesi;
    for (auto i = ultimi.cbegin(); i != ultimi.cend(); ++i)
    {
        mesi[i.key()] = Mese(i.key(), i.value());
        ASSERT_FALSE(mesi[i.key()].isEmpty());
    }
    const QStringList pendenti = updater.AggiornamentiDisponibili(kRilascio);
    const QStringList versioni = updater.ElencoVersioni();
    KVTChiudiConnessioni();

    // This release starts on it: the upgrade is offered and runs, ADMIN logs in with the password
    // the office gave it under the old release.
    {
        KVTPilotaFinestre pilota;
        pilota.Login = {{QStringLiteral("ADMIN"), QStringLiteral("Studio2025")}};
        EXPECT_EQ(KVTEseguiAvvio(), 0);
        EXPECT_NE(TagApplicazione, KVT_TAG_TERMINA);
        EXPECT_EQ(pilota.LoginMostrati, 1);
        EXPECT_EQ(pilota.CambiMostrati, 0);
        EXPECT_EQ(pilota.PrincipaliMostrati, 1);
    }
    EXPECT_EQ(updater.LeggiVersioneDB(), versioni.last());
    const QStringList backup = QDir(dir + QStringLiteral("Backup")).entryList(QDir::Files);
    if (pendenti.isEmpty())
    {
        // This release adds no schema version: nothing to offer, nothing to back up.
        EXPECT_TRUE(interazione.Domande.isEmpty()) << interazione.Domande.join(u'\n').toStdString();
        EXPECT_TRUE(backup.isEmpty());
    }
    else
    {
        EXPECT_EQ(interazione.Domande.value(0),
                  QStringLiteral("Sono disponibili nuovi aggiornamenti!\r\nProcedere con l'installazione?"));
        EXPECT_EQ(interazione.EsitiProgresso, QStringList{QStringLiteral("PROCEDURA TERMINATA CON SUCCESSO")});
        EXPECT_EQ(backup.size(), 1);
    }
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();

    // Every row of the office is still there (the upgrade may add columns, rows of its own to the
    // log, and its version).
    for (const QString& t : std::as_const(tabelle))
    {
        SCOPED_TRACE(t.toStdString());
        const QStringList dopo = Righe(t, colonne[t]);
        const QSet<QString> presenti(dopo.cbegin(), dopo.cend());
        int mancanti = 0;
        for (const QString& r : std::as_const(prima[t]))
        {
            if (!presenti.contains(r) && !r.contains(QLatin1String("descrizione=DBVersion|")) && ++mancanti <= 3)
                ADD_FAILURE() << "riga scomparsa o cambiata: " << r.toStdString();
        }
        EXPECT_EQ(mancanti, 0);
        if (t != QLatin1String("tb_Log") && t != QLatin1String("tb_ParametriSistema"))
        {
            EXPECT_EQ(dopo.size(), prima[t].size());
        }
    }
    // The office's settings read back as the old release stored them.
    EXPECT_EQ(TKVTAzienda().Carica().RagioneSociale, QStringLiteral("Studio Paghe Esempio S.r.l."));
    const SKVTParametriEmail posta = LeggiParametriEmail();
    EXPECT_EQ(posta.SMTPServer, QStringLiteral("smtp.studio-esempio.it"));
    EXPECT_EQ(posta.SMTPPassword, QStringLiteral("Posta2025x"));
    EXPECT_EQ(TKVTUtenti().Login(QStringLiteral("mrossi"), QStringLiteral("Accesso2025"), false).Livello, 10);

    // The newest month of each contract computed again by this release: the same lines and
    // accruals, and the month consolidated. One figure is meant to change: the TFR revaluation of
    // the dismissal on 15/10/2025. Its fund, the 1.234,56 carried over at the end of 2024, is
    // revalued with October 2025's published coefficient, 1,998752 %, which the table now holds;
    // the release before had no October coefficient and took September's, 2,060940 %. And every
    // line is now stored as the payslip printed it: its unit price to four decimals (an amount
    // alone to the cent) and its amount to the cent, the fund it settles paid to the cent of the
    // fund shown (1.549,894063 then, 1.549,89 now), the holidays settled 28,2 x 17,7996 = 501,95
    // (stored 501,949588 and printed 501,95 before): the lines compare as printed.
    const auto senzaRivalutazione = [](QStringList righe)
    {
        righe.removeIf([](const QString& r) { return r.contains(QLatin1String("|RIVTFR|")) ||
                                                     r.startsWith(QLatin1String("riga: RIVTFR|")); });
        for (QString& r : righe)
        {
            if (!r.startsWith(QLatin1String("riga: ")))
                continue;
            // Voce, Categoria, Riferimento, UM, ImportoBase, Competenze, Trattenute, Deposito.
            QStringList campi = r.split(u'|');
            const QString voce = campi[0].mid(6);
            const double base = campi[4].toDouble();
            const double prezzo = KVTRigaConQuantita(voce, campi[3]) ? KVTPrezzoMostrato(base)
                                  : campi[2].toDouble() == 1      ? KVTImportoMostrato(base)
                                                                  : base;
            campi[4] = QString::number(prezzo, 'f', 4);
            for (int i : {5, 6})
                campi[i] = QString::number(KVTImportoMostrato(campi[i].toDouble()), 'f', 2);
            r = campi.join(u'|');
        }
        return righe;
    };
    const auto rivalutazione = [](const QString& numero)
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Competenze FROM tb_Elaborato WHERE Contratto_Num = ? AND Mese = 10 AND "
                               "Anno = 2025 AND Voce = 'RIVTFR'"),
                {numero});
        db.First();
        return db.Eof() ? -1.0 : db.Fields(0).AsFloat();
    };
    ASSERT_EQ(ultimi.value(QStringLiteral("00002")), QDate(2025, 10, 1));
    EXPECT_NEAR(rivalutazione(QStringLiteral("00002")), 1234.56 * 2.060940 / 100, 1e-9); // as the old release paid it
    KVTAccedi(0);
    for (auto i = ultimi.cbegin(); i != ultimi.cend(); ++i)
    {
        SCOPED_TRACE((i.key() + u' ' + i.value().toString(Qt::ISODate)).toStdString());
        const SKVTDatiContratto revisione =
            TKVTContratti().CaricaContratto(i.key(), i.value(), 0, false, false, i.value(), true);
        QString errore;
        ASSERT_TRUE(TKVTCedolinoComandi::ElaboraCedolino(revisione, i.value().month(), i.value().year(), &errore))
            << errore.toStdString();
        const QStringList dopo = Mese(i.key(), i.value());
        EXPECT_EQ(senzaRivalutazione(dopo), senzaRivalutazione(mesi[i.key()]));
        EXPECT_EQ(dopo.size(), mesi[i.key()].size());
    }
    // 24,68 instead of 25,44 (24.675793, paid to the cent).
    EXPECT_DOUBLE_EQ(rivalutazione(QStringLiteral("00002")), KVTImportoMostrato(1234.56 * 1.998752 / 100));
}

// An office's consolidated quarters print after the upgrade what the release of 4.1.0.37 printed.
// The fixture holds, beside that release's data, what it printed on the quarter statement of each
// quarter of 2025 with a consolidated month and on the employer's tax statements of 2025 and 2026,
// for each contract; among them a house helper of 10 h 30 a week at 800,00 a month, whose quarter
// that release computed with the whole hours: 800 x 13 / 12 / (10 x 4,33) = 20,02 an hour, 133
// hours at 0,58 (the band above 11,54), 77,14 withheld. This release upgrades the data as a start
// does and prints every paper again:
//  * each quarter statement: the same contribution rows (band, hourly pay, weeks, hours, rates,
//    amounts) and sickness-fund rows, and the same totals;
//  * the tax statements: every quarter with the same hours and amounts, and every month's row as
//    printed. Which year's statement counts a quarter follows today's rule of its deadline: the
//    quarter of the dismissal of 15/10/2025 falls due ten days after it, in 2025, where the
//    release of 4.1.0.37 counted it in 2026 (44 hours, 73,92); so the two years are compared
//    together, quarter by quarter.
// The words of the papers (how a worker is named) follow the release and are not compared.
TEST_P(AggiornamentoArchivioTest, TheConsolidatedQuartersPrintAfterTheUpgradeWhatTheyPrintedBefore)
{
    const QString archivio = Testo(QStringLiteral(KVT_DATI_AGGIORNAMENTO "/archivio_4.1.0.37.sql"));
    const QStringList stampate =
        Testo(QStringLiteral(KVT_DATI_AGGIORNAMENTO "/archivio_4.1.0.37.stampe.txt")).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(archivio.isEmpty());
    ASSERT_GT(stampate.size(), 1000);
    const QRegularExpressionMatch chiavi =
        QRegularExpression(QStringLiteral("TestoChiave=(\\S+) ChiaveSMTP=(\\S+)")).match(archivio);
    ASSERT_TRUE(chiavi.hasMatch());
    ScriviIni(ambiente->FileIni(), QStringLiteral("CIFRATURA"), QStringLiteral("TestoChiave"), chiavi.captured(1));
    ScriviIni(ambiente->FileIni(), QStringLiteral("CIFRATURA"), QStringLiteral("ChiaveSMTP"), chiavi.captured(2));
    ASSERT_NO_FATAL_FAILURE(SchemaFinoA(QStringLiteral("4.1.0.37")));
    ASSERT_TRUE(CaricaArchivio(archivio).contains(QStringLiteral("tb_Cedolini")));
    KVTChiudiConnessioni();
    {
        KVTPilotaFinestre pilota;
        pilota.Login = {{QStringLiteral("ADMIN"), QStringLiteral("Studio2025")}};
        EXPECT_EQ(KVTEseguiAvvio(), 0);
        EXPECT_EQ(interazione.EsitiProgresso, QStringList{QStringLiteral("PROCEDURA TERMINATA CON SUCCESSO")});
    }
    KVTInstallaModelli(ambiente->Cartella());
    KVTAccedi(0);

    // Each paper as printed then ("<head> | <dataset> | <row> | <column> | <value>") and now:
    // "dataset|row|column" -> value, the column in lower case (as PostgreSQL names it).
    QMap<QString, QMap<QString, QString>> prima, dopo;
    QStringList teste;
    for (const QString& riga : stampate)
    {
        const QStringList parti = riga.split(QStringLiteral(" | "));
        ASSERT_EQ(parti.size(), 5) << riga.toStdString();
        if (!prima.contains(parti[0]))
            teste << parti[0];
        prima[parti[0]][parti[1] + u'|' + parti[2] + u'|' + parti[3].toLower()] = parti[4];
    }
    ASSERT_EQ(teste.size(), 15);
    for (const QString& testa : std::as_const(teste))
    {
        SCOPED_TRACE(testa.toStdString());
        const QStringList parti = testa.split(u' ');
        SKVTRichiestaStampa r;
        r.Stampa = parti[0];
        r.Modo = QStringLiteral("nessuna uscita");
        r.NumContratto = parti[1];
        r.Anno = parti[2].toInt();
        r.AnnoCud = r.Anno;
        r.Trimestre = parti[3].toInt();
        TKVTStampe stampe;
        const QString contatore = stampe.CalcolaDatiStampa(QDateTime(QDate(2026, 2, 2), QTime(9, 0)), r.Anno,
                                                           QDate(1899, 12, 30), r.NumContratto);
        TKVTReporter reporter;
        const int esito = reporter.Stampa(TKVTStampe::ComponiRichiesta(contatore, r));
        dopo[testa][QStringLiteral("esito|0|codice")] = QString::number(esito);
        for (const TKVTDataset& ds : reporter.Dati().Elenco())
            for (int riga = 0; riga < ds.NumeroRighe(); ++riga)
                for (int colonna = 0; colonna < ds.Colonne().size(); ++colonna)
                    dopo[testa][ds.Nome() + u'|' + QString::number(riga) + u'|' + ds.Colonne().at(colonna).toLower()] =
                        ValoreStampato(ds.Valore(riga, colonna));
    }

    // The rows of a dataset of some papers, each as its columns' values, keyed by the values of
    // `chiave`; the columns of `senza` left out.
    using Righe = QMap<QString, QMap<QString, QString>>;
    const auto righe = [](const QList<const QMap<QString, QString>*>& carte, const QString& dataset,
                          const QStringList& chiave, const QStringList& senza = {})
    {
        Righe perChiave;
        for (const QMap<QString, QString>* carta : carte)
        {
            QMap<QString, QMap<QString, QString>> perRiga;
            for (auto v = carta->cbegin(); v != carta->cend(); ++v)
                if (v.key().section(u'|', 0, 0) == dataset &&
                    !senza.contains(v.key().section(u'|', 2, 2), Qt::CaseInsensitive))
                    perRiga[v.key().section(u'|', 1, 1)][v.key().section(u'|', 2, 2)] = v.value();
            for (const auto& colonne : std::as_const(perRiga))
            {
                QStringList k;
                for (const QString& c : chiave)
                    k << colonne.value(c.toLower());
                perChiave[k.join(u'/')] = colonne;
            }
        }
        return perChiave;
    };
    // Every row printed before, printed again with the same values.
    const auto stesse = [](const Righe& vecchie, const Righe& nuove, const char* cosa)
    {
        SCOPED_TRACE(cosa);
        int diverse = 0;
        for (auto v = vecchie.cbegin(); v != vecchie.cend(); ++v)
            for (auto c = v.value().cbegin(); c != v.value().cend(); ++c)
            {
                const QString ora = nuove.value(v.key()).value(c.key(), QStringLiteral("(assente)"));
                if (ora != c.value() && ++diverse <= 5)
                    ADD_FAILURE() << v.key().toStdString() << " " << c.key().toStdString() << ": "
                                  << c.value().toStdString() << " -> " << ora.toStdString();
            }
        EXPECT_EQ(diverse, 0);
        return static_cast<int>(vecchie.size());
    };
    const QStringList totaliTrimestre = {QStringLiteral("Trimestre"),       QStringLiteral("Anno"),
                                         QStringLiteral("TotOre"),          QStringLiteral("TotSettimane"),
                                         QStringLiteral("TotINPS"),         QStringLiteral("TotINPSDip"),
                                         QStringLiteral("TotINPSDat"),      QStringLiteral("TotCassa"),
                                         QStringLiteral("TotCassaDip"),     QStringLiteral("TotCassaDat"),
                                         QStringLiteral("TotaleDaVersare"), QStringLiteral("TotQuotaLavoratore"),
                                         QStringLiteral("TotQuotaDatore"),  QStringLiteral("CalcoloFisso"),
                                         QStringLiteral("CassaGestita"),    QStringLiteral("Scadenza")};
    int confrontate = 0;
    QMap<QString, QList<const QMap<QString, QString>*>> dichiarazioniPrima, dichiarazioniDopo; // by contract
    for (const QString& testa : std::as_const(teste))
    {
        SCOPED_TRACE(testa.toStdString());
        const QMap<QString, QString>& allora = prima[testa];
        const QMap<QString, QString>& ora = dopo[testa];
        if (testa.startsWith(QLatin1String("agevolazioni")))
        {
            dichiarazioniPrima[testa.section(u' ', 1, 1)] << &allora;
            dichiarazioniDopo[testa.section(u' ', 1, 1)] << &ora;
            continue;
        }
        EXPECT_EQ(ora.value(QStringLiteral("esito|0|codice")), allora.value(QStringLiteral("esito|0|codice")));
        const QStringList mese = {QStringLiteral("Elaborato_Anno"), QStringLiteral("Elaborato_Mese")};
        confrontate += stesse(
            righe({&allora}, QStringLiteral("Contributi"), mese + QStringList{QStringLiteral("ID_FasceContributi")}),
            righe({&ora}, QStringLiteral("Contributi"), mese + QStringList{QStringLiteral("ID_FasceContributi")}),
            "contribuzioni INPS");
        EXPECT_EQ(
            righe({&ora}, QStringLiteral("Contributi"), mese + QStringList{QStringLiteral("ID_FasceContributi")})
                .size(),
            righe({&allora}, QStringLiteral("Contributi"), mese + QStringList{QStringLiteral("ID_FasceContributi")})
                .size());
        confrontate += stesse(righe({&allora}, QStringLiteral("Cassa_Malattia"), mese),
                              righe({&ora}, QStringLiteral("Cassa_Malattia"), mese), "cassa malattia");
        Righe totaliPrima = righe({&allora}, QStringLiteral("Calcoli"), {});
        Righe totaliDopo = righe({&ora}, QStringLiteral("Calcoli"), {});
        for (QMap<QString, QString>& t : totaliPrima)
            for (const QString& c : t.keys())
                if (!totaliTrimestre.contains(c, Qt::CaseInsensitive))
                    t.remove(c);
        confrontate += stesse(totaliPrima, totaliDopo, "totali");
    }
    // The tax statements of 2025 and 2026 together: the same quarters with the same figures (the
    // year of each by its deadline, Scadenza), and every month's row printed before.
    for (auto c = dichiarazioniPrima.cbegin(); c != dichiarazioniPrima.cend(); ++c)
    {
        SCOPED_TRACE(c.key().toStdString());
        const QList<const QMap<QString, QString>*>& allora = c.value();
        const QList<const QMap<QString, QString>*>& ora = dichiarazioniDopo[c.key()];
        const QStringList trimestre = {QStringLiteral("Anno"), QStringLiteral("Trimestre")};
        const Righe trimestriPrima =
            righe(allora, QStringLiteral("Trimestri"), trimestre, {QStringLiteral("Scadenza")});
        const Righe trimestriDopo = righe(ora, QStringLiteral("Trimestri"), trimestre, {QStringLiteral("Scadenza")});
        confrontate += stesse(trimestriPrima, trimestriDopo, "trimestri");
        EXPECT_EQ(trimestriDopo.keys(), trimestriPrima.keys());
        confrontate += stesse(righe(allora, QStringLiteral("Contributi_Datore"),
                                    {QStringLiteral("Contributi_Anno"), QStringLiteral("Elaborato_Mese"),
                                     QStringLiteral("ID_FasceContributi")}),
                              righe(ora, QStringLiteral("Contributi_Datore"),
                                    {QStringLiteral("Contributi_Anno"), QStringLiteral("Elaborato_Mese"),
                                     QStringLiteral("ID_FasceContributi")}),
                              "contribuzioni INPS dell'anno");
        confrontate += stesse(righe(allora, QStringLiteral("Cassa_Malattia"),
                                    {QStringLiteral("Elaborato_Anno"), QStringLiteral("Elaborato_Mese")}),
                              righe(ora, QStringLiteral("Cassa_Malattia"),
                                    {QStringLiteral("Elaborato_Anno"), QStringLiteral("Elaborato_Mese")}),
                              "cassa malattia dell'anno");
    }
    EXPECT_GT(confrontate, 100);
    // The house helper's quarter, as printed before and now.
    const QMap<QString, QString>& aiuto = dopo[QStringLiteral("contributi 00003 2025 2")];
    for (int mese = 0; mese < 3; ++mese)
        EXPECT_EQ(aiuto.value(QStringLiteral("Contributi|%1|retribuzioneoraria").arg(mese)), QStringLiteral("20.02"));
    EXPECT_EQ(aiuto.value(QStringLiteral("Calcoli|0|totore")), QStringLiteral("133"));
    EXPECT_EQ(aiuto.value(QStringLiteral("Calcoli|0|totinpsdip")), QStringLiteral("77.14"));
    EXPECT_EQ(
        TKVTContratti()
            .CaricaContratto(QStringLiteral("00003"), QDate(2025, 6, 1), 0, false, false, QDate(2025, 6, 1), false)
            .OreSett,
        10.5);
}

// Schema 4.1.0.38 on the data of 4.1.0.37. Weekly hours: the revisions stored with the whole hours
// of a timetable holding a part hour get the figures a save derives now, from their own timetable
// (the version in force on their first day); everything else stays as stored:
//  * "00001" hourly at 9.00, Monday, Wednesday, Friday 08:00-11:30 (630 minutes), stored 10 hours,
//    PagaMen 9 x 4.33 x 10 = 389.70: now 10.5, 3.5 a day, 9 x 4.33 x 10.5 = 409.185; its revision
//    of 1 July at 10.00 an hour has no timetable of its own and takes that one: 433.00 -> 454.65;
//  * "00002" monthly 1000.00, Monday to Friday 08:00-12:54 (1470 minutes), stored 24 hours, PagaOra
//    1000 / (4.33 x 24) = 9.6227 cut to 4 decimals: now 24.5, 24.5 / 6 a day, 1000 / (4.33 x 24.5) =
//    9.42646... cut to 9.4264;
//  * "00003" hourly linked to the minimum (pay stored as 0), the same 1470 minutes: 24.5, 4.9 a
//    day, the pay still 0 (vw_Contratti_Paga converts the minimum with the new hours);
//  * "00004" 54 whole hours, and "00005" whose 11 hours are not the whole hours of its 630 minutes
//    (10): unchanged, as is the consolidated month of "00001".
// Board: the office had entered PASTO 2,40 from 1 January 2026 and PERNOTTAMENTO 2,05 from 1 March
// 2026: both stay; PERNOTTAMENTO 2,00 from 1 January 2026 is added up to 1 March, and the 2025
// versions end on 1 January 2026.
TEST_P(AggiornamentoArchivioTest, TheStoredWeeklyHoursKeepTheirPartHourAndBoardGetsIts2026Values)
{
    ASSERT_NO_FATAL_FAILURE(SchemaFinoA(QStringLiteral("4.1.0.37")));
    {
        TKVTDatabase db;
        const auto esegui = [&db](const QString& sql, const QVariantList& parametri = {})
        { ASSERT_TRUE(db.Query(sql, 1, parametri)) << sql.toStdString(); };
        struct Revisione
        {
            const char* numero;
            QDate inizio;
            int metodo;
            const char* livello; // the minimum a linked pay follows
            double pagaMen, pagaOra, oreSett, oreGiorn;
        };
        const Revisione revisioni[] = {
            {"00001", QDate(2025, 1, 1), 1, "", 389.7, 9, 10, 10.0 / 3},
            {"00001", QDate(2025, 7, 1), 1, "", 433, 10, 10, 10.0 / 3},
            {"00002", QDate(2025, 1, 1), 0, "", 1000, 9.6227, 24, 4},
            {"00003", QDate(2025, 1, 1), 1, "CB", 0, 0, 24, 24.0 / 5},
            {"00004", QDate(2025, 1, 1), 0, "", 1100, 1100 / (4.33 * 54), 54, 54 * (1.0 / 6.0)},
            {"00005", QDate(2025, 1, 1), 1, "", 9 * 4.33 * 11, 9, 11, 11.0 / 3},
        };
        for (const Revisione& r : revisioni)
            esegui(QStringLiteral("INSERT INTO tb_Contratti (NumContratto, DataInizioVal, DataAss, DataIni, "
                                  "MetodoRetribuzione, Livello_Cod, PagaCollegataMinimo, PagaMen, PagaOra, OreSett, "
                                  "OreGiorn) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {QString::fromLatin1(r.numero), r.inizio, QDate(2024, 10, 1), QDate(2024, 10, 1), r.metodo,
                    QString::fromLatin1(r.livello), *r.livello ? 1 : 0, r.pagaMen, r.pagaOra, r.oreSett, r.oreGiorn});
        struct Orario
        {
            const char* numero;
            QList<int> giorni;
            int minuti;
        };
        for (const Orario& o : {Orario{"00001", {1, 3, 5}, 210}, Orario{"00002", {1, 2, 3, 4, 5}, 294},
                                Orario{"00003", {1, 2, 3, 4, 5}, 294}, Orario{"00004", {1, 2, 3, 4, 5, 6}, 540},
                                Orario{"00005", {1, 3, 5}, 210}})
            for (const int g : o.giorni)
                esegui(QStringLiteral("INSERT INTO tb_OrariLavoroDip (Contratti_NumContratto, DataInizioVal, "
                                      "NumGiornoSet, OraDa, OraA, NumOre) VALUES (?, ?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(o.numero), QDate(2025, 1, 1), g, 480, 480 + o.minuti, o.minuti});
        esegui(QStringLiteral("INSERT INTO tb_Cedolini (Data, Contratti_Num, Trimestre, Stato) VALUES (?, ?, 2, "
                              "'CONSOLIDATO')"),
               {QDate(2025, 6, 1), QStringLiteral("00001")});
        esegui(QStringLiteral("INSERT INTO tb_Elaborato (Contratto_Num, Mese, Anno, Voce, Categoria, Riferimento, "
                              "UM, ImportoBase, Competenze, Trattenute, Deposito) VALUES (?, 6, 2025, 'FES', "
                              "'LAVORATO', 1, 'GG', ?, ?, 0, 0)"),
               {QStringLiteral("00001"), 389.7 / 26, 389.7 / 26});
        // The values the office entered in the allowances window, with the ends it writes.
        esegui(QStringLiteral("INSERT INTO tb_Parametri (NomeParametro, DataInizioVal, ValoreNum) VALUES "
                              "('PASTO', ?, 2.40), ('PERNOTTAMENTO', ?, 2.05)"),
               {QDate(2026, 1, 1), QDate(2026, 3, 1)});
        esegui(QStringLiteral("UPDATE tb_Parametri SET DataFineVal = ? WHERE DataInizioVal = ? AND NomeParametro = "
                              "'PASTO'"),
               {QDate(2026, 1, 1), QDate(2025, 1, 1)});
        esegui(QStringLiteral("UPDATE tb_Parametri SET DataFineVal = ? WHERE DataInizioVal = ? AND NomeParametro = "
                              "'PERNOTTAMENTO'"),
               {QDate(2026, 3, 1), QDate(2025, 1, 1)});
    }
    QStringList colonneContratti;
    const QStringList contrattiPrima = Righe(QStringLiteral("tb_Contratti"), colonneContratti);
    QStringList colonneElaborato;
    const QStringList elaboratoPrima = Righe(QStringLiteral("tb_Elaborato"), colonneElaborato);

    {
        const TKVTOperazioneDiSistema sistema;
        TKVTUpdater updater;
        ASSERT_EQ(updater.AggiornamentiDisponibili(QStringLiteral("4.1.0.37")).value(0), QStringLiteral("4.1.0.38"));
        ASSERT_EQ(updater.EseguiVersione(QStringLiteral("4.1.0.38")), QString())
            << updater.UltimoErrore().toStdString();
    }

    struct Atteso
    {
        const char* numero;
        QDate inizio;
        double oreSett, oreGiorn, pagaMen, pagaOra;
    };
    const Atteso attesi[] = {
        {"00001", QDate(2025, 1, 1), 10.5, 3.5, 409.185, 9},
        {"00001", QDate(2025, 7, 1), 10.5, 3.5, 454.65, 10},
        {"00002", QDate(2025, 1, 1), 24.5, 24.5 * (1.0 / 6.0), 1000, 9.4264},
        {"00003", QDate(2025, 1, 1), 24.5, 4.9, 0, 0},
        {"00004", QDate(2025, 1, 1), 54, 54 * (1.0 / 6.0), 1100, 1100 / (4.33 * 54)},
        {"00005", QDate(2025, 1, 1), 11, 11.0 / 3, 9 * 4.33 * 11, 9},
    };
    for (const Atteso& a : attesi)
    {
        SCOPED_TRACE(std::string(a.numero) + ' ' + a.inizio.toString(Qt::ISODate).toStdString());
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT OreSett, OreGiorn, PagaMen, PagaOra FROM tb_Contratti WHERE NumContratto = ? "
                               "AND DataInizioVal = ?"),
                {QString::fromLatin1(a.numero), a.inizio});
        ASSERT_EQ(db.RecordCount(), 1);
        db.First();
        EXPECT_DOUBLE_EQ(db.Fields(0).AsFloat(), a.oreSett);
        EXPECT_NEAR(db.Fields(1).AsFloat(), a.oreGiorn, 1e-12);
        EXPECT_DOUBLE_EQ(db.Fields(2).AsFloat(), a.pagaMen);
        EXPECT_DOUBLE_EQ(db.Fields(3).AsFloat(), a.pagaOra);
    }
    // A real column in both databases: the part hour is stored, not cut.
    {
        TKVTDatabase db;
        db.Apri(GetParam() == KVTBackend::PostgreSQL
                    ? QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_schema = "
                                     "current_schema() AND table_name = 'tb_contratti' AND column_name = 'oresett'")
                    : QStringLiteral("SELECT type FROM pragma_table_info('tb_Contratti') WHERE name = 'OreSett'"));
        ASSERT_EQ(db.RecordCount(), 1);
        db.First();
        EXPECT_EQ(db.Fields(0).AsString().toLower(), QStringLiteral("double precision"));
    }
    // The rows of the whole-hour revisions are exactly as stored; so are the month's lines.
    QStringList contrattiDopo = Righe(QStringLiteral("tb_Contratti"), colonneContratti);
    int invariate = 0;
    for (const QString& r : contrattiPrima)
        invariate += contrattiDopo.contains(r) ? 1 : 0;
    EXPECT_EQ(invariate, 2);
    EXPECT_EQ(contrattiDopo.size(), contrattiPrima.size());
    EXPECT_EQ(Righe(QStringLiteral("tb_Elaborato"), colonneElaborato), elaboratoPrima);
    // The contract as the payroll reads it: the linked pay converted with the part hour.
    const SKVTDatiContratto collegato = TKVTContratti().CaricaContratto(QStringLiteral("00003"), QDate(2025, 3, 1), 0,
                                                                        false, false, QDate(2025, 3, 1), false);
    EXPECT_DOUBLE_EQ(collegato.OreSett, 24.5);
    EXPECT_DOUBLE_EQ(collegato.ValoreMinimiRetr, 6.68);
    EXPECT_NEAR(collegato.PagaMen, 6.68 * 4.33 * 24.5, 1e-9); // 708.6478

    // Board: each version with its start, end and value.
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT NomeParametro, DataInizioVal, DataFineVal, ValoreNum FROM tb_Parametri WHERE "
                           "NomeParametro IN ('PASTO', 'PERNOTTAMENTO') ORDER BY NomeParametro, DataInizioVal"));
    QStringList versioni;
    for (db.First(); !db.Eof(); db.Next())
        versioni << db.Fields(0).AsString() + u' ' + db.Fields(1).AsDate().toString(Qt::ISODate) + u'-' +
                        (db.Fields(2).IsNull() ? QString() : db.Fields(2).AsDate().toString(Qt::ISODate)) + u' ' +
                        QString::number(db.Fields(3).AsFloat());
    EXPECT_EQ(versioni,
              (QStringList{QStringLiteral("PASTO 2024-01-01-2025-01-01 2.28"),
                           QStringLiteral("PASTO 2025-01-01-2026-01-01 2.31"), QStringLiteral("PASTO 2026-01-01- 2.4"),
                           QStringLiteral("PERNOTTAMENTO 2024-01-01-2025-01-01 1.96"),
                           QStringLiteral("PERNOTTAMENTO 2025-01-01-2026-01-01 1.98"),
                           QStringLiteral("PERNOTTAMENTO 2026-01-01-2026-03-01 2"),
                           QStringLiteral("PERNOTTAMENTO 2026-03-01- 2.05")}));
}

// The papers of months consolidated before the upgrade keep their figures. A monthly contract of
// 24 h 30 a week (Monday to Friday 08:00-12:54, 1470 minutes), stored by the release of 4.1.0.37
// with the whole hours, 24, and its second quarter of 2025 consolidated: 13 weeks ending on a
// Saturday of April, May and June, 318,5 hours, in the band up to 24 hours (CUAF, hourly pay
// 800 x 13 / 12 / (24 x 4,33) = 8,34 up to 9,48): 318,5 x 0,42 = 133,77 withheld, 318,5 x 1,68 =
// 535,08 in all. 4.1.0.38 stores 24,5, which today's views put in the band of more than 24 hours
// (318,5 x 0,31 = 98,735): the statements printed after the upgrade still show what was paid.
TEST_P(AggiornamentoArchivioTest, TheContributionPapersOfConsolidatedMonthsAreTheSameAfterTheUpgrade)
{
    ASSERT_NO_FATAL_FAILURE(SchemaFinoA(QStringLiteral("4.1.0.37")));
    KVTInstallaModelli(ambiente->Cartella());
    const QString n = QStringLiteral("00024");
    ASSERT_NO_FATAL_FAILURE(TrimestreConsolidato(n, 800, 24, {1, 2, 3, 4, 5}, 294));
    // The quarter's rows as the views of 4.1.0.37 give them.
    const auto righe = [&n] { return RigheTrimestre(n); };
    const QStringList prima = righe();
    ASSERT_EQ(prima.size(), 3);
    EXPECT_TRUE(prima[0].startsWith(QStringLiteral("4|FINO A 24 ORE SETTIMANALI|8.34|4|98|0.42|"))) << prima[0].toStdString();

    // The whole upgrade, as a start runs it.
    {
        const TKVTOperazioneDiSistema sistema;
        TKVTUpdater updater;
        for (const QString& v : updater.AggiornamentiDisponibili(QStringLiteral("4.1.0.37")))
        {
            ASSERT_EQ(updater.EseguiVersione(v), QString()) << v.toStdString() << updater.UltimoErrore().toStdString();
            ASSERT_TRUE(updater.ScriviVersioneDB(v));
        }
    }
    EXPECT_EQ(TKVTContratti().CaricaContratto(n, QDate(2025, 4, 1), 0, false, false, QDate(2025, 4, 1), false).OreSett,
              24.5);
    EXPECT_EQ(righe(), prima);

    // The papers print what was paid: the quarter, and the quarter in the year of its payment.
    KVTAccedi(0);
    const auto stampa = [&n](const char* chiave)
    {
        SKVTRichiestaStampa r;
        r.Stampa = QString::fromLatin1(chiave);
        r.Modo = QStringLiteral("nessuna uscita");
        r.NumContratto = n;
        r.Anno = 2025;
        r.AnnoCud = 2025;
        r.Trimestre = 2;
        TKVTStampe stampe;
        const QString contatore =
            stampe.CalcolaDatiStampa(QDateTime(QDate(2026, 2, 2), QTime(9, 0)), 2025, QDate(1899, 12, 30), n);
        TKVTReporter reporter;
        EXPECT_EQ(reporter.Stampa(TKVTStampe::ComponiRichiesta(contatore, r)), KVT_STAMPA_ESEGUITA)
            << reporter.UltimoErrore().toStdString();
        return reporter.Dati();
    };
    const auto numero = [](const TKVTDataset* ds, const char* colonna, int riga = 0)
    { return ds ? KVTComeNumero(ds->Valore(riga, QString::fromLatin1(colonna))).value_or(-1) : -1; };
    const TKVTInsiemeDati trimestre = stampa("contributi");
    const TKVTDataset* calcoli = trimestre.Trova(QStringLiteral("Calcoli"));
    EXPECT_DOUBLE_EQ(numero(calcoli, "TotOre"), 318.5);
    EXPECT_DOUBLE_EQ(numero(calcoli, "TotINPS"), 535.08);    // 98 x 1,68 = 164,64 + 122,5 x 1,68 = 205,80 + 164,64
    EXPECT_DOUBLE_EQ(numero(calcoli, "TotINPSDip"), 133.77); // 41,16 + 51,45 + 41,16
    EXPECT_DOUBLE_EQ(numero(calcoli, "TotINPSDat"), 401.31);
    const TKVTInsiemeDati anno = stampa("agevolazioni");
    const TKVTDataset* trimestri = anno.Trova(QStringLiteral("Trimestri"));
    ASSERT_NE(trimestri, nullptr);
    ASSERT_EQ(trimestri->NumeroRighe(), 1);
    EXPECT_DOUBLE_EQ(numero(trimestri, "Trimestre"), 2);
    EXPECT_DOUBLE_EQ(numero(trimestri, "TotContr"), 535.08);
    EXPECT_DOUBLE_EQ(numero(trimestri, "TotContrDip"), 133.77);
    EXPECT_DOUBLE_EQ(numero(trimestri, "TotContrDat"), 401.31);
    EXPECT_DOUBLE_EQ(numero(anno.Trova(QStringLiteral("Calcoli")), "TotaleDatore"), 401.31);

    // A later edit of the revision (CUAF off, weekly hours) does not reach the consolidated months.
    {
        TKVTDatabase db;
        ASSERT_TRUE(db.Query(QStringLiteral("UPDATE tb_Contratti SET Cuaf = 0, OreSett = 30 WHERE NumContratto = ?"), 1,
                             {n}));
    }
    EXPECT_EQ(righe(), prima);
}

// Every column of a consolidated month's contribution rows is what the month was computed with.
// Two monthly contracts at 800,00 a month of 10 h 30 a week (Monday, Wednesday and Friday
// 08:00-11:30), their second quarter of 2025 consolidated by the release of 4.1.0.37:
//  * stored with the whole hours, 10, as the release's save stored them: the months were computed
//    with 800 x 13 / 12 / (10 x 4,33) = 20,02 an hour; 4.1.0.38 stores 10,5, which gives 19,06 in
//    the same band (above 11,54 an hour: 0,58 withheld an hour), and the rows keep 20,02;
//  * stored with 10,5, as an import could (4.1.0.38 leaves it): computed with 19,06, kept.
// Every column is as before the upgrade; the revisions hold their part hour after it, and the
// upgrade leaves no table of its own behind.
TEST_P(AggiornamentoArchivioTest, AConsolidatedMonthKeepsTheHourlyPayItWasComputedWith)
{
    ASSERT_NO_FATAL_FAILURE(SchemaFinoA(QStringLiteral("4.1.0.37")));
    struct Caso
    {
        const char* caso;
        const char* numero;
        double oreSett;
        double oraria;
    };
    const Caso casi[] = {
        {"10 h 30 stored as 10", "00101", 10, 20.02},
        {"10 h 30 stored as 10,5", "00102", 10.5, 19.06},
    };
    QMap<QString, QStringList> prima;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.caso);
        const QString n = QString::fromLatin1(c.numero);
        ASSERT_NO_FATAL_FAILURE(TrimestreConsolidato(n, 800, c.oreSett, {1, 3, 5}, 210));
        prima[n] = RigheTrimestre(n);
        ASSERT_EQ(prima[n].size(), 3);
        for (const QString& riga : prima[n])
            EXPECT_EQ(riga.section(u'|', 2, 2), QString::number(c.oraria)) << riga.toStdString();
        // April: 4 weeks of 10,5 hours, 42 hours at 0,58.
        EXPECT_TRUE(prima[n][0].startsWith(
            QStringLiteral("4|FINO A 24 ORE SETTIMANALI|%1|4|42|0.58|1.72|24.36|").arg(c.oraria)))
            << prima[n][0].toStdString();
    }
    {
        const TKVTOperazioneDiSistema sistema;
        TKVTUpdater updater;
        for (const QString& v : updater.AggiornamentiDisponibili(QStringLiteral("4.1.0.37")))
        {
            ASSERT_EQ(updater.EseguiVersione(v), QString()) << v.toStdString() << updater.UltimoErrore().toStdString();
            ASSERT_TRUE(updater.ScriviVersioneDB(v));
        }
    }
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.caso);
        const QString n = QString::fromLatin1(c.numero);
        EXPECT_EQ(RigheTrimestre(n), prima[n]);
        EXPECT_EQ(
            TKVTContratti().CaricaContratto(n, QDate(2025, 4, 1), 0, false, false, QDate(2025, 4, 1), false).OreSett,
            10.5);
    }
    EXPECT_FALSE(TKVTDatabase().TabellaEsiste(QStringLiteral("tb_OreSettimanaliPrecedenti")));
}

// A deleted month or contract took its stored contribution rows with it only from this release on:
// the upgrade removes the rows of months that have no header any more, and keeps every other.
TEST_P(AggiornamentoArchivioTest, TheContributionRowsOfDeletedMonthsGo)
{
    ASSERT_NO_FATAL_FAILURE(SchemaFinoA(QStringLiteral("4.1.0.46")));
    {
        TKVTDatabase db;
        ASSERT_TRUE(db.Query(QStringLiteral("INSERT INTO tb_Cedolini (Data, Contratti_Num, Trimestre, Stato) VALUES "
                                            "(?, '00001', -1, 'CONSOLIDATO'), (?, '00001', -1, '')"),
                             1, {QDate(2025, 3, 1), QDate(2025, 4, 1)}));
        // March and April of 00001 have their months; May of 00001 and every month of 00002 were
        // deleted.
        for (const auto& [numero, mese] :
             {std::pair{"00001", 3}, std::pair{"00001", 4}, std::pair{"00001", 5}, std::pair{"00002", 3}})
            ASSERT_TRUE(db.Query(QStringLiteral("INSERT INTO tb_ContributiCedolino (Contratto_Num, Anno, Mese, Voce, "
                                                "Quantita) VALUES (?, 2025, ?, '_CONTRIBUTI', 52), (?, 2025, ?, "
                                                "'_CASSAMAL', 52)"),
                                 1, {QString::fromLatin1(numero), mese, QString::fromLatin1(numero), mese}));
    }
    {
        const TKVTOperazioneDiSistema sistema;
        TKVTUpdater updater;
        for (const QString& v : updater.AggiornamentiDisponibili(QStringLiteral("4.1.0.46")))
        {
            ASSERT_EQ(updater.EseguiVersione(v), QString()) << v.toStdString() << updater.UltimoErrore().toStdString();
            ASSERT_TRUE(updater.ScriviVersioneDB(v));
        }
    }
    QStringList colonne{QStringLiteral("contratto_num"), QStringLiteral("mese"), QStringLiteral("voce")};
    EXPECT_EQ(Righe(QStringLiteral("tb_ContributiCedolino"), colonne),
              (QStringList{QStringLiteral("contratto_num=00001|mese=3|voce=_CASSAMAL"),
                           QStringLiteral("contratto_num=00001|mese=3|voce=_CONTRIBUTI"),
                           QStringLiteral("contratto_num=00001|mese=4|voce=_CASSAMAL"),
                           QStringLiteral("contratto_num=00001|mese=4|voce=_CONTRIBUTI")}));
}

// Schema 4.1.0.43 on the data of 4.1.0.42: night assistance (table D) gets its 2025 revision, read
// (2024 x 1,0096: 1.143,60 -> 1.154,58, 1.601,09 -> 1.616,46), and its 2026 one, derived by the
// rule of every 2026 level (2025 x (1 + 40 / 1.003,99) x 1,009 = x 1,0491996, to the cent:
// 1.211,38, 1.372,91, 1.695,99); the carried-over marks of 2024 go. What the office entered stays:
// its own 2025 row of level CS (1.310,00) and its table G level DS figure of 2026 (10,80, entered
// in the window, without the mark; as loaded it becomes 10,75). Each revision of table D ends where
// the next begins.
TEST_P(AggiornamentoArchivioTest, NightAssistanceGetsIts2025And2026Minimums)
{
    ASSERT_NO_FATAL_FAILURE(SchemaFinoA(QStringLiteral("4.1.0.42")));
    const QDate d2024(2024, 1, 1), d2025(2025, 1, 1), d2026(2026, 1, 1), aperta;
    {
        // As the minimum-wage window stores them: a figure of its own drops source and mark.
        TKVTDatabase db;
        ASSERT_TRUE(db.Query(QStringLiteral("INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, "
                                            "Livello, Valore, Tipologia, Convivenza, GiorniDiProva, "
                                            "GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('DCS', ?, "
                                            "'D', 'CS', 1310, 0, 0, 8, 0, 0, '')"),
                             1, {d2025}));
        ASSERT_TRUE(db.Query(QStringLiteral("UPDATE tb_MinimiRetributivi SET Valore = 10.80, Nota = NULL, Fonte = "
                                            "NULL WHERE Codice = 'GDS' AND DataInizioVal = ?"),
                             1, {d2026}));
    }
    {
        const TKVTOperazioneDiSistema sistema;
        TKVTUpdater updater;
        ASSERT_EQ(updater.AggiornamentiDisponibili(QStringLiteral("4.1.0.42")).value(0), QStringLiteral("4.1.0.43"));
        ASSERT_EQ(updater.EseguiVersione(QStringLiteral("4.1.0.43")), QString())
            << updater.UltimoErrore().toStdString();
    }
    struct Atteso
    {
        const char* codice;
        QDate inizio;
        QDate fine; // null: open
        double valore;
        const char* nota; // the mark's first words; "" none
    };
    const Atteso attesi[] = {
        {"DBS", d2024, d2025, 1143.60, ""},
        {"DBS", d2025, d2026, 1154.58, "FONTE UNICA"},
        {"DBS", d2026, aperta, 1211.38, "DERIVATO"},
        {"DCS", d2024, d2025, 1296.09, ""},
        {"DCS", d2025, d2026, 1310.00, ""},
        {"DCS", d2026, aperta, 1372.91, "DERIVATO"},
        {"DDS", d2025, d2026, 1616.46, "FONTE UNICA"},
        {"DDS", d2026, aperta, 1695.99, "DERIVATO"},
        {"GDS", d2026, aperta, 10.80, ""},
    };
    for (const Atteso& a : attesi)
    {
        SCOPED_TRACE(std::string(a.codice) + ' ' + a.inizio.toString(Qt::ISODate).toStdString());
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT DataFineVal, Valore, Nota FROM tb_MinimiRetributivi WHERE Codice = ? AND "
                               "DataInizioVal = ?"),
                {QString::fromLatin1(a.codice), a.inizio});
        ASSERT_EQ(db.RecordCount(), 1);
        db.First();
        EXPECT_EQ(db.Fields(0).IsNull() ? QDate() : db.Fields(0).AsDate(), a.fine);
        EXPECT_DOUBLE_EQ(db.Fields(1).AsFloat(), a.valore);
        const QString nota = db.Fields(2).IsNull() ? QString() : db.Fields(2).AsString();
        if (*a.nota)
            EXPECT_TRUE(nota.startsWith(QString::fromLatin1(a.nota))) << nota.toStdString();
        else
            EXPECT_TRUE(nota.isEmpty()) << nota.toStdString();
    }
    // The figures loaded, to the cent.
    const double regola = (1 + 40 / 1003.99) * 1.009;
    EXPECT_NEAR(regola, 1.0491996, 1e-7);
    EXPECT_DOUBLE_EQ(std::round(1143.60 * 1.0096 * 100) / 100, 1154.58);
    EXPECT_DOUBLE_EQ(std::round(1601.09 * 1.0096 * 100) / 100, 1616.46);
    EXPECT_DOUBLE_EQ(std::round(1154.58 * regola * 100) / 100, 1211.38);
    EXPECT_DOUBLE_EQ(std::round(1308.53 * regola * 100) / 100, 1372.91);
    EXPECT_DOUBLE_EQ(std::round(1616.46 * regola * 100) / 100, 1695.99);
}

KVT_SU_ENTRAMBI(AggiornamentoArchivioTest);

// The months an earlier release issued after the month of a dismissal dated their hidden monthly
// values (meals, nights, one-off bonus, TFR, thirteenth month) on the dismissal day, and its
// deletion of such a month left them there: the dismissal month then listed them twice and paid
// the TFR twice. The upgrade removes those left by a deleted month, keeps those of a month still
// issued, and says in the run how many it found. Three contracts dismissed in January with
// January computed: on the 15th, February issued and deleted by the earlier release (its rows on
// the 15th, beside January's); on the 15th, February issued and still there; on the 20th,
// February issued and deleted (January's rows on the 15th, its rows on the 20th).
class ValoriDopoLicenziamentoTest : public KVTTestAmministratore
{
};

TEST_P(ValoriDopoLicenziamentoTest, TheUpgradeRemovesTheMonthlyValuesLeftByMonthsDeletedAfterADismissal)
{
    const QDate gennaio(2025, 1, 1), febbraio(2025, 2, 1);
    struct Caso
    {
        const char* nome;
        QDate licenziamento;
        bool febbraioCancellato;
    };
    const Caso casi[] = {
        {"dismissed on the 15th, February deleted", QDate(2025, 1, 15), true},
        {"dismissed on the 15th, February still issued", QDate(2025, 1, 15), false},
        {"dismissed on the 20th, February deleted", QDate(2025, 1, 20), true},
    };
    QMap<QString, QStringList> attesi;
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const QString n = kvt_calcolo::Registra(kvt_cedolini::Badante()).NumContratto;
        kvt_cedolini::Emetti(n, 1);
        ASSERT_FALSE(HasFatalFailure());
        TKVTCedolinoComandi comandi;
        ASSERT_TRUE(comandi.Elabora(n, false, true));
        SKVTDatiContratto contratto = kvt_cedolini::Revisione(n, gennaio);
        ASSERT_TRUE(comandi.RegistraLicenziamento(contratto, TKVTCedolino().CaricaCedolino(n, gennaio),
                                                  caso.licenziamento));
        ASSERT_TRUE(comandi.Elabora(n, false, true));
        const QStringList dopoGennaio = Archivio(n);
        // February as the earlier release issued it, and deleted it.
        TKVTDatabase db;
        ASSERT_TRUE(db.Query(QStringLiteral("INSERT INTO tb_Cedolini (Data, Contratti_Num, Trimestre, Stato) VALUES "
                                            "(?, ?, -1, '')"),
                             1, {febbraio, n}));
        const SKVTIstruzioneSQL valori =
            TKVTMovimenti().InserisciValoriMensili(kvt_cedolini::Revisione(n, febbraio), 2, 2025);
        ASSERT_TRUE(db.Query(valori.Testo, 1, valori.Parametri));
        if (caso.febbraioCancellato)
        {
            ASSERT_TRUE(db.Query(QStringLiteral("DELETE FROM tb_Cedolini WHERE Contratti_Num = ? AND Data >= ?"), 1,
                                 {n, febbraio}));
            ASSERT_TRUE(db.Query(QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Data >= ?"), 1,
                                 {n, febbraio}));
            attesi.insert(n, dopoGennaio);
        }
        else
            attesi.insert(n, Archivio(n));
        ASSERT_EQ(Archivio(n).size(), dopoGennaio.size() + (caso.febbraioCancellato ? 5 : 6));
    }

    TKVTUpdater updater(QStringLiteral(KVT_RUNTIME_DIR "/Updates/Database"));
    ASSERT_EQ(updater.EseguiVersione(QStringLiteral("4.1.0.41")), QString()) << updater.UltimoErrore().toStdString();
    EXPECT_EQ(updater.Registro(), QStringList{QStringLiteral("Valori mensili nascosti rimasti da cedolini cancellati "
                                                             "dopo il licenziamento: 10 rimossi (contratti "
                                                             "interessati: 2)")});
    for (auto i = attesi.cbegin(); i != attesi.cend(); ++i)
    {
        SCOPED_TRACE(i.key().toStdString());
        EXPECT_EQ(Archivio(i.key()), i.value());
    }
    // Run again, it finds nothing.
    ASSERT_EQ(updater.EseguiVersione(QStringLiteral("4.1.0.41")), QString());
    EXPECT_EQ(updater.Registro(), QStringList{QStringLiteral("Valori mensili nascosti rimasti da cedolini cancellati "
                                                             "dopo il licenziamento: 0 rimossi (contratti "
                                                             "interessati: 0)")});
}

KVT_SU_ENTRAMBI(ValoriDopoLicenziamentoTest);
