#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "U_kvtemail.h"
#include "U_kvtimport.h"
#include "U_kvtmovimentiforzature.h"
#include "U_kvtoraridilavoro.h"
#include "U_kvtscatti.h"
#include "U_kvtupdater.h"
#include "kvt_import_test.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_test_contratti.h"
#include "kvt_test_support.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTAzienda.h"
#include "u_KVTCalcolo.h"
#include "u_KVTCedolinoAzioni.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTContatori.h"
#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTDialetto.h"
#include "u_KVTLettoreAccess.h"
#include "u_KVTElaborazioneMassiva.h"
#include "u_KVTFasceContributi.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTInvioEmail.h"
#include "u_KVTMinimiRetributivi.h"
#include "u_KVTMovimenti.h"
#include "u_KVTParametri.h"
#include "u_KVTPermessi.h"
#include "u_KVTUtenti.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>

// Every entry point of the logic that changes data, run by a read-only viewer (level 20) and with
// nobody logged in, on both databases: each refuses (its failure result and, where it logs one,
// the refusal line) and the database, the settings file and the backup folder stay exactly as
// they were. The program's own work at its start (TKVTOperazioneDiSistema) and an administrator
// keep their rights.

namespace
{
using namespace kvt_cedolini;

const QDate kGennaio(2025, 1, 1);
const QDate kFebbraio(2025, 2, 1);
const QDate kMarzo(2025, 3, 1);

/// Every row of every table but tb_Log (where the refusals go), as sorted text; the settings
/// file; the files of the backup folder.
QStringList Fotografia()
{
    QStringList tabelle;
    {
        TKVTDatabase db;
        if (db.Dialetto().Tipo() == TKVTTipoDatabase::SQLite)
            db.Apri(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        else
            db.Apri(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                   "current_schema() AND table_type = 'BASE TABLE'"));
        for (db.First(); !db.Eof(); db.Next())
            tabelle.append(db.Fields(0).AsString().toLower());
    }
    tabelle.removeAll(QStringLiteral("tb_log"));
    tabelle.sort();
    QStringList stato;
    for (const QString& tabella : tabelle)
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT * FROM ") + tabella);
        QStringList righe;
        for (db.First(); !db.Eof(); db.Next())
        {
            QStringList campi;
            for (int i = 0; i < db.FieldCount(); ++i)
                campi.append(db.Fields(i).IsNull() ? QStringLiteral("<NULL>") : db.Fields(i).AsString());
            righe.append(campi.join(u'|'));
        }
        righe.sort();
        stato.append(tabella + QStringLiteral(": ") + QString::number(righe.size()));
        stato.append(righe);
    }
    QFile ini(FileIni());
    if (ini.open(QIODevice::ReadOnly))
        stato.append(QString::fromUtf8(ini.readAll()));
    stato.append(QDir(CartellaApplicazione() + QStringLiteral("Backup")).entryList(QDir::Files));
    return stato;
}

/// A schema version above any shipped one, with one script that adds a table and a row.
const QString kVersioneProva = QStringLiteral("999.0.0.1");

/// The update folder of the test's program folder, holding kVersioneProva.
QString CartellaAggiornamenti()
{
    const QString cartella = CartellaApplicazione() + QStringLiteral("AggiornamentiProva");
    const QString script = cartella + u'/' + kVersioneProva + QStringLiteral("/1_prova.sql");
    if (!QFileInfo::exists(script))
    {
        QDir().mkpath(QFileInfo(script).path());
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write("CREATE TABLE tb_Prova (Valore INTEGER);\nINSERT INTO tb_Prova (Valore) VALUES (1);\n");
    }
    return cartella;
}

/// The refusal lines written so far.
int Rifiuti()
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_Log WHERE Descrizione LIKE '%Operazione non consentita%'"));
    db.First();
    return db.Fields(0).AsInteger();
}

/// One entry point: what it is called, the call (true when its result is the refusal), and
/// whether it logs its refusal (a load, a page command and the office's placeholder row do not:
/// they just write nothing).
struct Caso
{
    const char* nome;
    std::function<bool()> chiamata;
    bool rigaDiRifiuto = true;
};
} // namespace

class KVTPermessiTest : public KVTTestAmministratore
{
  protected:
    void SetUp() override
    {
        KVTTestAmministratore::SetUp();
        if (HasFatalFailure())
            return;
        // The data an administrator has entered: a person, a contract with January computed and
        // consolidated and February issued with a forced quantity, its increments, the mail
        // settings, a text for mails, a user.
        ASSERT_TRUE(TKVTAnagrafiche().Salva(Persona("P1", "ROSSI", "ANNA", true, false)));
        numero = kvt_calcolo::Registra(Badante()).NumContratto;
        ASSERT_FALSE(numero.isEmpty());
        Emetti(numero, 2);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(TKVTCedolinoComandi::ElaboraCedolino(Revisione(numero, kGennaio), 1, 2025));
        ASSERT_TRUE(TKVTCedolino().ImpostaForzatura(numero, 2, 2025, QStringLiteral("TFR"), 100,
                                                    QStringLiteral("VALUTA"), true, false));
        revisione = Revisione(numero, kFebbraio);
        ASSERT_TRUE(TKVTContratti().AggiornaScatti(revisione, kFebbraio));
        // Rows that the clean-ups would put right: an empty movement, a movement of the wrong
        // competence month, an increment valid up to a wrong day.
        TKVTDatabase db;
        ASSERT_TRUE(TKVTMovimenti().Salva(Movimento(numero, QDate(2025, 2, 5), QStringLiteral("STR"), 0), true));
        ASSERT_TRUE(db.Query(QStringLiteral("UPDATE tb_Movimenti SET MeseCompetenzaContr = 7 WHERE Contratto_Num = ? "
                                            "AND Data = ? AND MovimentiTipi_Codice = 'ORD'"),
                             1, {numero, QDate(2025, 2, 4)}));
        ASSERT_TRUE(db.Query(QStringLiteral("UPDATE tb_Scatti SET ValidoFinoAl = ? WHERE Contratto_Num = ?"), 1,
                             {QDate(2030, 1, 1), numero}));
        SKVTParametriEmail email = InizializzaParametriEmail();
        email.SMTPServer = QStringLiteral("smtp.example.it");
        email.SMTPPassword = QStringLiteral("segreta");
        ASSERT_TRUE(ScriviParametriEmail(email));
        ASSERT_GT(TKVTEmail().NuovaComunicazione(QStringLiteral("Avviso")), 0);
        SKVTUtente utente;
        utente.Utente = QStringLiteral("MARIO");
        utente.Password = QStringLiteral("password123");
        utente.Livello = 10;
        utente.Stato = 0;
        ASSERT_EQ(TKVTUtenti().Salva(utente), 0);
        ASSERT_TRUE(db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_AnagraficaAzienda")));
        db.First();
        ASSERT_EQ(db.Fields(0).AsInteger(), 0) << "the office's row must be missing for its case";
    }

    /// Every data-changing entry point, each with arguments that an administrator's call would
    /// turn into a change.
    QList<Caso> Casi()
    {
        const QDate giorno(2025, 2, 4);
        const SKVTDatiContratto rev = revisione;
        const QString n = numero;
        const SKVTCedolino febbraio = TKVTCedolino().CaricaCedolino(n, kFebbraio);
        SKVTScatto scatto;
        scatto.Contratto_Num = n;
        scatto.DataScatto = QDate(2026, 11, 1);
        scatto.Numero = 1;
        scatto.Valore = 10;
        scatto.ValoreTotale = 10;
        SKVTFasceContributi fascia = InizializzaFasceContributi();
        {
            TKVTDatabase db;
            db.Apri(QStringLiteral("SELECT DataInizioVal, CUAF, TipoAssunzione, RetOraDa, FasceOreSettContributi_ID "
                                   "FROM tb_FasceContributi ORDER BY ID_FasceContributi") +
                    TKVTDialetto::Limite(1));
            db.First();
            fascia.DataInizioVal = db.Fields(0).AsDate();
            fascia.CUAF = db.Fields(1).AsBoolean();
            fascia.TipoAssunzione = db.Fields(2).AsString();
            fascia.RetOraDa = db.Fields(3).AsFloat();
            fascia.FasceOreSettContributi_ID = db.Fields(4).AsInteger();
        }
        SKVTMinimoRetributivo minimo = TKVTMinimiRetributivi().Trova(QStringLiteral("ABS"), kGennaio);
        minimo.Valore += 100;
        SKVTParametriEmail email = InizializzaParametriEmail();
        email.SMTPServer = QStringLiteral("altro.example.it");
        SKVTUtente utente;
        utente.Utente = QStringLiteral("NUOVO");
        utente.Password = QStringLiteral("password456");
        utente.Livello = 0;
        utente.Stato = 0;
        SKVTMeseMostrato mostrato;
        mostrato.Cedolino = febbraio;
        mostrato.Contratto = rev;
        SKVTDatiContratto licenziabile = rev;

        return {
            // Movements, forced quantities
            {"TKVTMovimenti::Salva", [=] { return !TKVTMovimenti().Salva(Movimento(n, giorno, "STR", 60), true); }},
            {"TKVTMovimenti::Aggiorna", [=] { return !TKVTMovimenti().Aggiorna(Movimento(n, giorno, "ORD", 60)); }},
            {"TKVTMovimenti::CreaSeAssente",
             [=]
             {
                 TKVTMovimenti().CreaSeAssente(Movimento(n, giorno, "STR", 60));
                 return true;
             }},
            {"TKVTMovimenti::Elimina", [=] { return !TKVTMovimenti().Elimina(Movimento(n, giorno, "ORD", 0)); }},
            {"TKVTMovimenti::EliminaVuoti", [=] { return !TKVTMovimenti().EliminaVuoti(Movimento(n, giorno, "", 0)); }},
            {"TKVTMovimenti::AssegnaCompetenza",
             [=] { return !TKVTMovimenti().AssegnaCompetenza(rev, QString(), kGennaio, QDate(2025, 2, 28)); }},
            {"TKVTMovimenti::OperazioniAutomatiche",
             [=] { return !TKVTMovimenti().OperazioniAutomatiche(Wizard(rev, 2, "STR", giorno, giorno, 60)); }},
            {"TKVTMovimentiForzature::Imposta",
             [=]
             {
                 return TKVTMovimentiForzature::Imposta(n, 2, 2025, QStringLiteral("TREDICESIMA"), 10,
                                                        QStringLiteral("QTA"), true, false) == 0;
             }},
            // Contracts, timetables, increments
            {"TKVTContratti::SalvaContratto", [=] { return !TKVTContratti().SalvaContratto(rev, false); }},
            {"TKVTContratti::EliminaContratto", [=] { return !TKVTContratti().EliminaContratto(rev, true); }},
            {"TKVTOrariDiLavoro::InserisciFascia",
             [=]
             {
                 SKVTOrariDiLavoro f = Fascia(7, 480, 540);
                 f.Contratti_NumContratto = n;
                 f.DataInizioVal = rev.DataInizioVal;
                 return !TKVTOrariDiLavoro().InserisciFascia(f);
             }},
            {"TKVTOrariDiLavoro::EliminaOrario",
             [=] { return !TKVTOrariDiLavoro().EliminaOrario(rev.DataInizioVal, n); }},
            {"TKVTContratti::AggiornaScatti", [=] { return !TKVTContratti().AggiornaScatti(rev, QDate(2031, 1, 1)); }},
            {"TKVTScatti::Ricalcola", [=] { return !TKVTScatti().Ricalcola(rev, QDate(2031, 1, 1)); }},
            {"TKVTScatti::Reimposta",
             [=]
             {
                 SKVTDatiContratto spostato = rev;
                 spostato.DataAss = QDate(2024, 6, 1);
                 return !TKVTScatti().Reimposta(spostato);
             }},
            {"TKVTScatti::SalvaScatto", [=] { return !TKVTScatti().SalvaScatto(scatto); }},
            {"TKVTScatti::AggiornaValidita", [=] { return !TKVTScatti().AggiornaValidita(rev); }},
            {"TKVTContratti::CaricaContratto (ricalcola)",
             [=] {
                 return TKVTContratti()
                            .CaricaContratto(n, kFebbraio, 0, true, false, QDate(2031, 1, 1), true)
                            .NumContratto == n;
             },
             false},
            {"TKVTContratti::CaricaCompletoAllaData (ricalcola)",
             [=] {
                 return TKVTContratti().CaricaCompletoAllaData(n, kFebbraio, 0, true, QDate(2031, 1, 1)).NumContratto ==
                        n;
             },
             false},
            // Persons
            {"TKVTAnagrafiche::Salva",
             [=] { return !TKVTAnagrafiche().Salva(Persona("P2", "BIANCHI", "LUCA", false, true)); }},
            {"TKVTAnagrafiche::Elimina", [=] { return !TKVTAnagrafiche().Elimina(QStringLiteral("P1")); }},
            // Payslip months and their commands
            {"TKVTCedolino::CreaCedolino",
             [=] { return !TKVTCedolino().CreaCedolino(Revisione(n, kMarzo), CalcolaInfoData(kMarzo)); }},
            {"TKVTCedolino::SalvaCedolino",
             [=]
             {
                 SKVTCedolino h = febbraio;
                 h.Comunicazioni = QStringLiteral("nota");
                 return !TKVTCedolino().SalvaCedolino(rev, h, false);
             }},
            {"TKVTCedolino::EliminaCedolino", [=] { return !TKVTCedolino().EliminaCedolino(n, kFebbraio); }},
            {"TKVTCedolino::ConsolidaCedolino", [=] { return !TKVTCedolino().ConsolidaCedolino(n, kFebbraio); }},
            {"TKVTCedolino::RiapriCedolini", [=] { return !TKVTCedolino().RiapriCedolini(n, kGennaio); }},
            {"TKVTCedolino::SalvaGiorniMalattia", [=] { return !TKVTCedolino().SalvaGiorniMalattia(n, kFebbraio, 3); }},
            {"TKVTCedolino::ImpostaForzatura",
             [=]
             {
                 return !TKVTCedolino().ImpostaForzatura(n, 2, 2025, QStringLiteral("TREDICESIMA"), 10,
                                                         QStringLiteral("QTA"), true, false);
             }},
            {"TKVTCedolino::RimuoviForzatura",
             [=] { return !TKVTCedolino().RimuoviForzatura(n, 2, 2025, QStringLiteral("TFR")); }},
            {"TKVTCalcolo::ElaboraMese", [=] { return !TKVTCalcolo::ElaboraMese(rev, 2, 2025); }},
            {"TKVTCedolinoComandi::ElaboraCedolino",
             [=] { return !TKVTCedolinoComandi::ElaboraCedolino(rev, 2, 2025); }},
            {"TKVTCedolinoComandi::Elabora", [=] { return !TKVTCedolinoComandi().Elabora(n, false, true); }},
            {"TKVTCedolinoComandi::RegistraLicenziamento", [=]() mutable
             { return !TKVTCedolinoComandi().RegistraLicenziamento(licenziabile, febbraio, QDate(2025, 2, 20)); }},
            {"TKVTCedolinoComandi::AnnullaLicenziamento",
             [=]() mutable { return !TKVTCedolinoComandi().AnnullaLicenziamento(licenziabile, febbraio); }},
            {"TKVTElaborazioneMassiva::Elabora",
             [=] { return !TKVTElaborazioneMassiva().Elabora({n}, 1, 2025, 3, 2025); }},
            {"TKVTAzioniCedolino::EseguiAzione",
             [=]
             {
                 TKVTAzioniCedolino azioni(mostrato, [](const SKVTWizardMovimenti& w, bool) { return w; });
                 return !azioni.EseguiAzione(
                     QStringLiteral("action=set_gg_cons_posto\r\nnum_contratto=%1\r\nmese=2\r\nanno=2025\r\n"
                                    "gg_cons_posto=5")
                         .arg(n));
             },
             false},
            {"TKVTAzioniCedolino::AzioneGgConsPosto",
             [=]
             {
                 TKVTAzioniCedolino azioni(mostrato, [](const SKVTWizardMovimenti& w, bool) { return w; });
                 return !azioni.AzioneGgConsPosto(
                     QStringLiteral("num_contratto=%1\r\nmese=2\r\nanno=2025\r\ngg_cons_posto=5").arg(n));
             }},
            {"TKVTAzioniCedolino::AzioneTotaliForzati",
             [=]
             {
                 TKVTAzioniCedolino azioni(mostrato, [](const SKVTWizardMovimenti& w, bool) { return w; });
                 return !azioni.AzioneTotaliForzati(
                     QStringLiteral("ced=%1\r\nmese=2\r\nanno=2025\r\nNQ_FER_0_0=5").arg(n));
             }},
            {"TKVTDatiStorici::Salva",
             [=]
             {
                 TKVTDatiStorici storici;
                 storici.Dati.Contratto = rev;
                 storici.Dati.DataInizioVal = rev.DataInizioVal;
                 storici.Dati.DataIni = rev.DataIni;
                 storici.Dati.TFRMaturatoAnnoPrecedente = 500;
                 return !storici.Salva();
             }},
            // Reference tables and the office
            {"TKVTMinimiRetributivi::Salva", [=] { return !TKVTMinimiRetributivi().Salva(minimo); }},
            {"TKVTMinimiRetributivi::Elimina",
             [=]
             {
                 return TKVTMinimiRetributivi().Elimina(minimo.Codice, minimo.Tabella, minimo.Livello,
                                                        minimo.DataInizioVal, false) == 1;
             }},
            {"TKVTFasceContributi::InserisciFascia",
             [=]
             {
                 SKVTFasceContributi nuova = fascia;
                 nuova.DataInizioVal = QDate(2030, 1, 1);
                 return !TKVTFasceContributi().InserisciFascia(nuova);
             }},
            {"TKVTFasceContributi::RimuoviFascia", [=] { return TKVTFasceContributi().RimuoviFascia(fascia) == 1; }},
            {"TKVTParametri::ImpostaValore",
             [=] { return !TKVTParametri().ImpostaValore(QStringLiteral("PROVA"), 1, kGennaio); }},
            {"TKVTParametri::RimuoviValore",
             [=]
             {
                 TKVTDatabase db;
                 db.Apri(QStringLiteral("SELECT NomeParametro, DataInizioVal FROM tb_Parametri") +
                         TKVTDialetto::Limite(1));
                 db.First();
                 return !TKVTParametri().RimuoviValore(db.Fields(0).AsString(), db.Fields(1).AsDate());
             }},
            {"TKVTAzienda (the placeholder row)",
             []
             {
                 TKVTAzienda azienda;
                 return true;
             },
             false},
            {"TKVTAzienda::Salva",
             []
             {
                 SKVTDatiAzienda ufficio = InizializzaDatiAzienda();
                 ufficio.RagioneSociale = QStringLiteral("Studio");
                 return !TKVTAzienda().Salva(ufficio);
             }},
            // The system's own rows, counters, backup, mail settings and texts, users, import
            {"TKVTContatori::Crea",
             [] { return !TKVTContatori().Crea(QStringLiteral("tb_Contratto"), 3, QStringLiteral("X")); }},
            {"TKVTDatabase::Backup", [] { return !TKVTDatabase().Backup(); }},
            {"SalvaParametroSistema",
             [] { return !SalvaParametroSistema(QStringLiteral("ADMIN"), QStringLiteral("impronta")); }},
            {"ScriviParametriEmail", [=] { return !ScriviParametriEmail(email); }},
            {"TKVTEmail::SalvaParametri", [=] { return !TKVTEmail().SalvaParametri(email); }},
            {"TKVTEmail::NuovaComunicazione",
             [] { return TKVTEmail().NuovaComunicazione(QStringLiteral("Nuova")) == KVT_EMAIL_NON_CONSENTITO; }},
            {"TKVTEmail::ModificaTesto",
             [] { return !TKVTEmail().ModificaTesto(QStringLiteral("Avviso"), QStringLiteral("testo")); }},
            {"TKVTEmail::RimuoviComunicazione",
             [] { return !TKVTEmail().RimuoviComunicazione(QStringLiteral("Avviso")); }},
            {"TKVTUtenti::Salva", [=] { return TKVTUtenti().Salva(utente) == 1; }},
            {"TKVTImport::ImportaArchivio",
             [this]
             {
                 const std::unique_ptr<IKVTProgresso> progresso = interazione.NuovoProgresso();
                 return !TKVTImport().ImportaArchivio(QString(), *progresso, 1, 0);
             }},
            // One worker of the earlier database into the existing persons: its contract, its
            // opening balances and a qualification new to the table.
            {"TKVTImport::ImportaContratto",
             []
             {
                 Dati dati = DatiDiProva();
                 dati[QStringLiteral("AnaDip")][0][QStringLiteral("Qualifica")] = QStringLiteral("Qualifica nuova");
                 TKVTImport importazione;
                 importazione.ConnettiCopia(Copia(dati, kTipiBase));
                 if (!importazione.PosizionaDipendente(QStringLiteral("0001")))
                     return false;
                 QString motivo;
                 const QString numero = importazione.ImportaContratto(QStringLiteral("0001"), QStringLiteral("P1"),
                                                                      QStringLiteral("P1"), QString(), motivo);
                 return numero.isEmpty() && !motivo.isEmpty();
             }},
            // The steps of a month's computation, one at a time: the first deletes the month's lines.
            {"TKVTCalcolo::EseguiPasso",
             [=]
             {
                 TKVTCalcolo calcolo;
                 calcolo.ImpostaContratto(Revisione(n, kGennaio), 2025, 1);
                 return !calcolo.EseguiPasso(QStringLiteral("cancella_elaborato")) && !calcolo.Errore().isEmpty();
             }},
            // Codes of persons and contracts (the print data's key is a viewer's too: below).
            {"TKVTContatori::Prossimo", [] { return TKVTContatori().Prossimo(QStringLiteral("tb_Anagrafiche")).isEmpty(); }},
            // The schema update and what it writes.
            {"TKVTDatabase::BackupAggiornamento", [] { return !TKVTDatabase().BackupAggiornamento(); }},
            {"TKVTUpdater::EseguiScript",
             [] { return !TKVTUpdater(CartellaAggiornamenti()).EseguiScript(QStringLiteral("1_prova.sql"), kVersioneProva); }},
            {"TKVTUpdater::Aggiorna", [] { return !TKVTUpdater(CartellaAggiornamenti()).Aggiorna(); }},
            {"TKVTUpdater::ScriviVersioneDB",
             [] { return !TKVTUpdater(CartellaAggiornamenti()).ScriviVersioneDB(kVersioneProva); }},
        };
    }

    /// Runs every case as the user now logged in.
    void NessunCambiamento()
    {
        const QStringList prima = Fotografia();
        for (const Caso& caso : Casi())
        {
            SCOPED_TRACE(caso.nome);
            const int rifiutiPrima = Rifiuti();
            bool rifiutato = false;
            try
            {
                rifiutato = caso.chiamata();
            }
            catch (const std::exception& e)
            {
                ADD_FAILURE() << "eccezione: " << e.what();
            }
            EXPECT_TRUE(rifiutato);
            if (caso.rigaDiRifiuto)
            {
                EXPECT_GT(Rifiuti(), rifiutiPrima) << "no refusal line";
            }
            const QStringList dopo = Fotografia();
            EXPECT_EQ(dopo, prima);
            if (dopo != prima)
            {
                // Report only what differs, and go on from the changed state.
                for (const QString& riga : dopo)
                    if (!prima.contains(riga))
                        ADD_FAILURE() << "new or changed: " << riga.toStdString();
                for (const QString& riga : prima)
                    if (!dopo.contains(riga))
                        ADD_FAILURE() << "lost or changed: " << riga.toStdString();
                return;
            }
        }
    }

    QString numero;
    SKVTDatiContratto revisione;
};

TEST_P(KVTPermessiTest, AViewerChangesNothing)
{
    KVTAccedi(20);
    NessunCambiamento();
}

TEST_P(KVTPermessiTest, NobodyLoggedInChangesNothing)
{
    UtenteCorrente = InizializzaUtente();
    NessunCambiamento();
}

// The program's own work at its start, with nobody logged in: the backup before an update, the
// schema version, and (only then, or for an administrator) the office's placeholder row.
TEST_P(KVTPermessiTest, TheStartsOwnWorkAndTheAdministratorKeepTheirRights)
{
    UtenteCorrente = InizializzaUtente();
    {
        const TKVTOperazioneDiSistema sistema;
        TKVTDatabase db;
        EXPECT_TRUE(db.Backup());
        EXPECT_TRUE(QFileInfo::exists(db.FileBackup()));
        EXPECT_TRUE(SalvaParametroSistema(QStringLiteral("DBVersion"), QStringLiteral("9.9.9.9")));
    }
    // The update of the start: its backup, its scripts, its version.
    {
        const TKVTOperazioneDiSistema sistema;
        TKVTDatabase db;
        EXPECT_TRUE(db.BackupAggiornamento());
        TKVTUpdater aggiornamento(CartellaAggiornamenti());
        EXPECT_TRUE(aggiornamento.EseguiScript(QStringLiteral("1_prova.sql"), kVersioneProva))
            << aggiornamento.UltimoErrore().toStdString();
        EXPECT_TRUE(aggiornamento.ScriviVersioneDB(kVersioneProva));
        EXPECT_EQ(aggiornamento.LeggiVersioneDB(), kVersioneProva);
    }
    // Outside it, nobody is nobody again; and the system's rights never lend themselves to a
    // logged-in viewer.
    EXPECT_FALSE(TKVTDatabase().Backup());
    KVTAccedi(20);
    {
        const TKVTOperazioneDiSistema sistema;
        EXPECT_FALSE(TKVTDatabase().Backup());
        TKVTAzienda azienda;
    }
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_AnagraficaAzienda"));
    db.First();
    EXPECT_EQ(db.Fields(0).AsInteger(), 0);

    KVTAccedi(0);
    // The administrator's object inserts the placeholder row, its business name left empty.
    EXPECT_EQ(TKVTAzienda().Carica().RagioneSociale, QString());
    db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_AnagraficaAzienda"));
    db.First();
    EXPECT_EQ(db.Fields(0).AsInteger(), 1);
    EXPECT_TRUE(TKVTDatabase().Backup());
}

// Loading a contract stores nothing, not even for an administrator; the compute command of the
// payslip window brings the increments up to date as of the newest month it computes.
TEST_P(KVTPermessiTest, ALoadStoresNoIncrementsTheComputeCommandDoes)
{
    TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Scatti WHERE Contratto_Num = ?"), 1, {numero});
    auto scatti = [this]
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_Scatti WHERE Contratto_Num = ?"), {numero});
        db.First();
        return db.Fields(0).AsInteger();
    };
    TKVTContratti().CaricaContratto(numero, kFebbraio, 0, true, false, QDate(2031, 1, 1), true);
    TKVTContratti().CaricaCompleto(numero, kFebbraio, 0, true);
    EXPECT_EQ(scatti(), 0);

    ASSERT_TRUE(TKVTCedolinoComandi().Elabora(numero, false, true));
    // Hired in October 2024, February 2025: the starting entry of November 2024 only.
    EXPECT_EQ(scatti(), 1);
}

// The texts typed into the other records are checked as those of persons and contracts: NUL, a
// control character or half a surrogate pair is refused with the field named, in an error box and
// a log line, and nothing is written, on both databases (PostgreSQL refuses NUL with a raw error,
// SQLite would store it).
TEST_P(KVTPermessiTest, TextsThatAreNotTextAreRefusedWithTheFieldNamed)
{
    const QString nul(QChar(0));
    const QString esc(QChar(0x1B));
    const QString meta(QChar(0xD83D));
    {
        // The office's row, as the data window makes it before the first save.
        TKVTAzienda azienda;
    }
    const SKVTCedolino febbraio = TKVTCedolino().CaricaCedolino(numero, kFebbraio);
    struct Caso
    {
        const char* campo;
        const char* sorgente;
        std::function<bool()> rifiutato;
    };
    const Caso casi[] = {
        {"Comunicazioni", "TKVTCedolino",
         [&]
         {
             SKVTCedolino h = febbraio;
             h.Comunicazioni = QStringLiteral("Ferie dal 3") + nul;
             return !TKVTCedolino().SalvaCedolino(revisione, h, false);
         }},
        {"Comunicazioni", "TKVTCedolino",
         [&]
         {
             SKVTCedolino h = febbraio;
             h.Comunicazioni = QStringLiteral("Nota ") + meta;
             return !TKVTCedolino().SalvaCedolino(revisione, h, false);
         }},
        {"Ragione sociale", "TKVTAzienda",
         [&]
         {
             SKVTDatiAzienda ufficio = InizializzaDatiAzienda();
             ufficio.RagioneSociale = QStringLiteral("Studio") + nul;
             return !TKVTAzienda().Salva(ufficio);
         }},
        {"Nome della comunicazione", "TKVTEmail",
         [&] { return TKVTEmail().NuovaComunicazione(QStringLiteral("Avviso") + esc) == KVT_EMAIL_NOME_NON_AMMESSO; }},
        {"Testo della comunicazione", "TKVTEmail",
         [&] { return !TKVTEmail().ModificaTesto(QStringLiteral("Avviso"), QStringLiteral("Gentile") + nul); }},
        {"Server", "TKVTInvioEmail",
         [&]
         {
             SKVTParametriEmail e = LeggiParametriEmail();
             e.SMTPServer = QStringLiteral("smtp") + nul + QStringLiteral(".example.it");
             return !ScriviParametriEmail(e);
         }},
        {"Username", "TKVTInvioEmail",
         [&]
         {
             SKVTParametriEmail e = LeggiParametriEmail();
             e.SMTPUser = QStringLiteral("ufficio") + esc;
             return !ScriviParametriEmail(e);
         }},
        {"Nome utente", "TKVTUtenti",
         [&]
         {
             SKVTUtente u;
             u.Utente = QStringLiteral("GIULIA") + nul;
             u.Password = QStringLiteral("password456");
             u.Livello = 10;
             u.Stato = 0;
             return TKVTUtenti().Salva(u) == 1;
         }},
        {"Nome del parametro", "TKVTParametri",
         [&] { return !TKVTParametri().ImpostaValore(QStringLiteral("PROVA") + nul, 1, kGennaio); }},
    };
    const QStringList prima = Fotografia();
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.campo);
        interazione.Messaggi.clear();
        const qsizetype righe = KVTRigheLog(QString::fromLatin1(c.sorgente), 99).size();
        bool rifiutato = false;
        try
        {
            rifiutato = c.rifiutato();
        }
        catch (const std::exception& e)
        {
            ADD_FAILURE() << "eccezione: " << e.what();
        }
        EXPECT_TRUE(rifiutato);
        ASSERT_FALSE(interazione.Messaggi.isEmpty());
        EXPECT_TRUE(interazione.Messaggi[0].startsWith(QStringLiteral("ERRORE: Il campo \"") +
                                                       QString::fromUtf8(c.campo) +
                                                       QStringLiteral("\" contiene un carattere non ammesso")))
            << interazione.Messaggi[0].toStdString();
        EXPECT_GT(KVTRigheLog(QString::fromLatin1(c.sorgente), 99).size(), righe);
        EXPECT_EQ(Fotografia(), prima);
    }
}

// A print's data rows have their key from a counter: a viewer prints, so it gets one; nobody
// logged in gets none, and the counter stays where it was.
TEST_P(KVTPermessiTest, AViewerGetsThePrintKeyNobodyLoggedInDoesNot)
{
    auto valore = []
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Valore FROM tb_Contatori WHERE Nome = 'tb_DatiStampa'"));
        return db.RecordCount() == 0 ? 0 : db.Fields(0).AsInteger();
    };
    const int prima = valore();
    UtenteCorrente = InizializzaUtente();
    EXPECT_TRUE(TKVTContatori().Prossimo(QStringLiteral("tb_DatiStampa")).isEmpty());
    EXPECT_EQ(valore(), prima);
    KVTAccedi(20);
    EXPECT_FALSE(TKVTContatori().Prossimo(QStringLiteral("tb_DatiStampa")).isEmpty());
    EXPECT_EQ(valore(), prima + 1);
    // Its other codes are not a viewer's.
    EXPECT_TRUE(TKVTContatori().Prossimo(QStringLiteral("tb_Contratto")).isEmpty());
}

KVT_SU_ENTRAMBI(KVTPermessiTest);
