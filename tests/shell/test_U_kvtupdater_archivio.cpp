#include "U_kvtcontratti.h"
#include "U_kvtupdater.h"
#include "kvt_test_archivio.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_pilota_finestre.h"
#include "kvt_test_support.h"
#include "u_KVTAvvio.h"
#include "u_KVTAzienda.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTInvioEmail.h"
#include "u_KVTMovimenti.h"
#include "u_KVTPermessi.h"
#include "u_KVTScriptSQL.h"
#include "u_KVTUtenti.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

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
} // namespace

class AggiornamentoArchivioTest : public KVTTestDatabase
{
  protected:
    bool ConSchema() const override { return false; }
};

TEST_P(AggiornamentoArchivioTest, AnOfficesDataSurvivesTheUpgradeToThisRelease)
{
    const QString dir = ambiente->Cartella();
    KVTCopiaCartella(QStringLiteral(KVT_RUNTIME_DIR "/Updates"), dir + QStringLiteral("Updates"));
    const QString archivio = Testo(kArchivio);
    ASSERT_FALSE(archivio.isEmpty()) << kArchivio.toStdString();
    // The settings file of the office carries the cipher keys its mail password was stored with.
    const QRegularExpressionMatch chiavi =
        QRegularExpression(QStringLiteral("TestoChiave=(\\S+) ChiaveSMTP=(\\S+)")).match(archivio);
    ASSERT_TRUE(chiavi.hasMatch());
    ScriviIni(ambiente->FileIni(), QStringLiteral("CIFRATURA"), QStringLiteral("TestoChiave"), chiavi.captured(1));
    ScriviIni(ambiente->FileIni(), QStringLiteral("CIFRATURA"), QStringLiteral("ChiaveSMTP"), chiavi.captured(2));

    // The database of the released version: its scripts, then the data its logic wrote.
    TKVTUpdater updater;
    for (const QString& v : updater.AggiornamentiDisponibili(QString()))
    {
        const TKVTOperazioneDiSistema sistema;
        if (TKVTUpdater::ConfrontaVersioni(v, kRilascio) > 0)
            break;
        ASSERT_EQ(updater.EseguiVersione(v), QString()) << updater.UltimoErrore().toStdString();
        ASSERT_TRUE(updater.ScriviVersioneDB(v));
    }
    ASSERT_EQ(updater.LeggiVersioneDB(), kRilascio);
    QStringList tabelle;
    {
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
    }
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
    // the release before had no October coefficient and took September's, 2,060940 %.
    const auto senzaRivalutazione = [](QStringList righe)
    {
        righe.removeIf([](const QString& r) { return r.contains(QLatin1String("|RIVTFR|")) ||
                                                     r.startsWith(QLatin1String("riga: RIVTFR|")); });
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
    EXPECT_NEAR(rivalutazione(QStringLiteral("00002")), 1234.56 * 1.998752 / 100, 1e-9); // 24,68 instead of 25,44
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
