// Builds the data of an office at a released schema version and writes it as a data script, the
// fixture of the upgrade test (test_U_kvtupdater_archivio.cpp): what an office has in its
// database when it installs the next release over it.
//
//   kvt_genera_archivio <output file> [<schema version>]
//
// The tool makes an SQLite database in a temporary program folder, applies the program's schema
// scripts up to the version given (4.1.0.26 when omitted), then fills it through the program's
// logic as an office would, logged in as the administrator: users, office data, mail settings,
// five persons, a live-in contract paid by the month and an hourly contract, each with two
// revisions and their timetables, the hourly one taken over from another payroll with its opening
// balances, a year of 2025 issued, computed and consolidated (the batch run for some months, the
// payslip window's way with holidays, sickness and overtime typed in for others), and the hourly
// worker dismissed on 15 October 2025. From schema 4.1.0.37 on the office also has a house helper
// of 10 h 30 a week paid by the month, hired on 1 April 2025, whose second quarter is issued,
// computed and consolidated by the batch (the releases up to 4.1.0.37 kept her weekly hours as
// 10). It then writes every table whose rows differ from a fresh database of the same version,
// whole: "DELETE FROM t;" and one INSERT with column names per row, values as SQL literals (texts
// quoted, numbers with 17 significant digits, dates as ISO text), and "#RESEED t col#" for each
// identity column, so that the script loads on SQLite and on PostgreSQL with the program's script
// runner.
//
// Beside it, in the file of the same name ending ".stampe.txt" instead of ".sql", it writes what
// that release prints on the contribution papers of every contract: the quarter statement of each
// quarter of 2025 with a consolidated month ("contributi") and the employer's tax statement of
// 2025 and 2026 ("agevolazioni"), one line per value of their datasets (ValoreStampato), so that the
// upgrade test can print them again after the upgrade and find the same figures.
//
// The settings file of the tool carries the cipher keys written at the top of the output (the
// SMTP password of the fixture is enciphered with them): the test writes the same keys.
//
// The data must come from the logic of the release whose schema they stand for. To rebuild the
// fixture of 4.1.0.26, build this tool in a checkout of that release (commit b852e89, this file
// and its CMake lines copied in) and run it there:
//
//   git worktree add /tmp/rilascio b852e89
//   cp tests/shell/kvt_genera_archivio.cpp tests/shell/kvt_archivio_stampe.h /tmp/rilascio/tests/shell/
//   (add the CMake lines of kvt_genera_archivio from tests/shell/CMakeLists.txt, build the target)
//   /tmp/rilascio/build/tests/shell/kvt_genera_archivio tests/data/aggiornamento/archivio_4.1.0.26.sql
//
// The fixture of 4.1.0.37 (archivio_4.1.0.37.sql and .stampe.txt) the same way, from commit
// da80843 (kvt_archivio_stampe.h copied in too), with the version given:
//
//   .../kvt_genera_archivio tests/data/aggiornamento/archivio_4.1.0.37.sql 4.1.0.37
#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "U_kvtreporter.h"
#include "U_kvtupdater.h"
#include "u_KVTRegoleAggiornamento.h"
#include "kvt_archivio_stampe.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTAzienda.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTConnessioni.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTElaborazioneMassiva.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTInvioEmail.h"
#include "u_KVTMovimenti.h"
#include "u_KVTPermessi.h"
#include "u_KVTStampe.h"
#include "u_KVTUtenti.h"
#include "u_KVTUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace
{
/// The cipher keys of the tool's settings file (the test's settings file has the same).
const QString kTestoChiave = QStringLiteral("Xq7LmR2vTc9WbN4kPz6HsJ1dGf8YaE3u");
const QString kChiaveSMTP = QStringLiteral("Mv5Kc8Tn2Qw6Rb9L");

void Fallisci(const QString& testo)
{
    throw std::runtime_error(testo.toStdString());
}

void Richiedi(bool condizione, const QString& testo)
{
    if (!condizione)
        Fallisci(testo);
}

// Schema --------------------------------------------------------------------------------------

void ApplicaSchemaFinoA(const QString& versione)
{
    // As the start's own upgrade does it.
    const TKVTOperazioneDiSistema sistema;
    TKVTUpdater updater(QStringLiteral(KVT_RUNTIME_DIR "/Updates/Database"));
    for (const QString& v : updater.AggiornamentiDisponibili(updater.LeggiVersioneDB()))
    {
        if (TKVTRegoleAggiornamento::ConfrontaVersioni(v, versione) > 0)
            break;
        Richiedi(updater.EseguiVersione(v).isEmpty(), QStringLiteral("versione %1: %2").arg(v, updater.UltimoErrore()));
        Richiedi(updater.ScriviVersioneDB(v), QStringLiteral("versione %1 non registrata").arg(v));
    }
    Richiedi(updater.LeggiVersioneDB() == versione, QStringLiteral("lo schema non arriva alla versione ") + versione);
}

// Reading the tables ---------------------------------------------------------------------------

/// A value of a row as an SQL literal both databases read alike.
QString Letterale(const QString& tipo, const QVariant& valore)
{
    if (tipo == QLatin1String("null"))
        return QStringLiteral("NULL");
    if (tipo == QLatin1String("integer"))
        return QString::number(valore.toLongLong());
    if (tipo == QLatin1String("real"))
        return QString::number(valore.toDouble(), 'g', 17);
    if (tipo == QLatin1String("text"))
    {
        QString t = valore.toString();
        t.replace(u'\'', QStringLiteral("''"));
        return u'\'' + t + u'\'';
    }
    Fallisci(QStringLiteral("valore di tipo %1 non rappresentabile").arg(tipo));
    return QString();
}

struct Tabella
{
    QString Nome;
    QStringList Colonne;
    QString Identita;     // the identity column, empty when none
    QStringList Righe;    // each row: its literals joined by ", ", in column order
};

/// Every table of the database (not the views), with its rows as literals in a fixed order.
QList<Tabella> LeggiTabelle(const QString& file)
{
    QList<Tabella> tabelle;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kvt_lettura"));
        db.setDatabaseName(file);
        Richiedi(db.open(), QStringLiteral("database non aperto: ") + file);
        QSqlQuery nomi(db);
        nomi.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                 "ORDER BY name"));
        QList<QPair<QString, QString>> elenco;
        while (nomi.next())
            elenco.append({nomi.value(0).toString(), nomi.value(1).toString()});
        for (const auto& [nome, sql] : elenco)
        {
            Tabella t;
            t.Nome = nome;
            QSqlQuery colonne(db);
            colonne.exec(QStringLiteral("PRAGMA table_info(") + nome + u')');
            while (colonne.next())
            {
                t.Colonne.append(colonne.value(1).toString());
                if (colonne.value(5).toInt() == 1 && sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive))
                    t.Identita = colonne.value(1).toString();
            }
            QStringList tipi;
            for (const QString& c : t.Colonne)
                tipi << QStringLiteral("typeof(") + c + QStringLiteral("), ") + c;
            QSqlQuery righe(db);
            Richiedi(righe.exec(QStringLiteral("SELECT ") + tipi.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                                nome),
                     QStringLiteral("tabella non letta: ") + nome);
            while (righe.next())
            {
                QStringList valori;
                for (int i = 0; i < t.Colonne.size(); ++i)
                    valori << Letterale(righe.value(2 * i).toString(), righe.value(2 * i + 1));
                t.Righe << valori.join(QStringLiteral(", "));
            }
            t.Righe.sort();
            tabelle.append(t);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kvt_lettura"));
    return tabelle;
}

// The office's data, through the logic ----------------------------------------------------------

SKVTDatiAnagrafica Persona(const QString& cognome, const QString& nome, const QString& sesso, const QDate& nascita,
                           const QString& codFisc, bool datore, bool dipendente, bool assistita)
{
    SKVTDatiAnagrafica p = InizializzaDatiAnagrafica();
    p.Cognome = cognome;
    p.Nome = nome;
    p.Sesso = sesso;
    p.DataNascita = nascita;
    p.LuogoNascita = QStringLiteral("MILANO");
    p.StatoNascita = QStringLiteral("ITALIA");
    p.CodFisc = codFisc;
    p.Indirizzo = QStringLiteral("Via dei Mille 12");
    p.Cap = QStringLiteral("20129");
    p.Citta = QStringLiteral("MILANO");
    p.Prov = QStringLiteral("MI");
    p.Tel = QStringLiteral("02 5550123");
    p.Email = cognome.toLower() + QStringLiteral("@esempio.it");
    p.TipoDocId = QStringLiteral("CARTA D'IDENTITA'");
    p.NumDocId = QStringLiteral("CA") + codFisc.left(5);
    p.LuogoDocId = QStringLiteral("MILANO");
    p.RilascioDocId = QDate(2021, 3, 1);
    p.ScadDocId = QDate(2031, 3, 1);
    p.FlgDatore = datore;
    p.FlgDipendente = dipendente;
    p.FlgPersAssistita = assistita;
    return p;
}

QString SalvaPersona(const SKVTDatiAnagrafica& p)
{
    TKVTAnagrafiche anagrafiche;
    Richiedi(anagrafiche.Salva(p), QStringLiteral("persona non salvata: ") + p.Cognome);
    return anagrafiche.CodiceSalvato();
}

void Orario(SKVTDatiContratto& c, std::initializer_list<int> giorni, int dalle, int minuti)
{
    c.OrariDiLavoro.clear();
    for (int g : giorni)
    {
        SKVTOrariDiLavoro f = InizializzaOrariDiLavoro();
        f.NumGiornoSet = g;
        f.OraDa = dalle;
        f.OraA = dalle + minuti;
        f.NumOre = minuti;
        c.OrariDiLavoro.append(f);
    }
    c.OrariDiLavoroCount = static_cast<int>(c.OrariDiLavoro.size());
}

SKVTDatiContratto SalvaRevisione(const SKVTDatiContratto& c)
{
    TKVTContratti contratti;
    Richiedi(contratti.SalvaContratto(c, false), QStringLiteral("contratto non salvato"));
    return contratti.ContrattoSalvato();
}

SKVTDatiContratto Revisione(const QString& numero, const QDate& giorno)
{
    return TKVTContratti().CaricaContratto(numero, giorno, 0, false, false, giorno, true);
}

/// The month issued as the payslip window issues it.
void Emetti(const QString& numero, const QDate& mese)
{
    Richiedi(TKVTCedolino().ProssimoMese(Revisione(numero, DataNulla())) == mese,
             QStringLiteral("mese non successivo: ") + mese.toString(Qt::ISODate));
    Richiedi(TKVTCedolino().CreaCedolino(Revisione(numero, mese), CalcolaInfoData(mese)),
             QStringLiteral("cedolino non emesso: ") + mese.toString(Qt::ISODate));
}

/// The day's row of ordinary work replaced with a row of another type (a holiday, sickness).
void Sostituisci(const QString& numero, const QDate& giorno, const QString& codice)
{
    SKVTWizardMovimenti w = InizializzaWizardMovimenti();
    w.Contratto = Revisione(numero, giorno);
    w.Criterio = 0;
    w.Operazione = 1;
    w.MovimentiTipi_Codice = QStringLiteral("ORD");
    w.MovimentiTipi_CodiceNuovo = codice;
    w.Dal = giorno;
    w.Al = giorno;
    Richiedi(TKVTMovimenti().OperazioniAutomatiche(w), QStringLiteral("movimento non sostituito: ") + codice);
}

/// A row of `minuti` minutes of a type added on a day (overtime).
void Aggiungi(const QString& numero, const QDate& giorno, const QString& codice, double minuti)
{
    SKVTWizardMovimenti w = InizializzaWizardMovimenti();
    w.Contratto = Revisione(numero, giorno);
    w.Criterio = 0;
    w.Operazione = 2;
    w.MovimentiTipi_Codice = codice;
    w.Quantita = minuti;
    w.Dal = giorno;
    w.Al = giorno;
    Richiedi(TKVTMovimenti().OperazioniAutomatiche(w), QStringLiteral("movimento non aggiunto: ") + codice);
}

/// The open months computed and consolidated as the payslip window's "Elabora" does.
void Elabora(const QString& numero)
{
    TKVTCedolinoComandi comandi;
    Richiedi(comandi.Elabora(numero, false, true), QStringLiteral("elaborazione non riuscita: ") + comandi.Errore());
}

void Lotto(const QStringList& numeri, int meseDa, int meseA)
{
    TKVTElaborazioneMassiva lotto;
    lotto.ApriLog = false;
    Richiedi(lotto.Elabora(numeri, meseDa, 2025, meseA, 2025),
             QStringLiteral("elaborazione massiva non riuscita: ") + lotto.Problemi().join(QStringLiteral("; ")));
}

void RiempiArchivio(const QString& versione)
{
    UtenteCorrente = InizializzaUtente();
    UtenteCorrente.Utente = QStringLiteral("ADMIN");
    UtenteCorrente.Livello = 0;
    UtenteCorrente.Stato = 0;

    // Users: the administrator's password, an operator and a read-only viewer.
    TKVTUtenti utenti;
    SKVTUtente admin = InizializzaUtente();
    admin.Utente = QStringLiteral("ADMIN");
    admin.Password = QStringLiteral("Studio2025");
    admin.Livello = 0;
    admin.Stato = 0;
    Richiedi(utenti.Salva(admin) == 0, QStringLiteral("password di ADMIN non salvata"));
    for (const auto& [nome, livello] : {std::pair{QStringLiteral("MROSSI"), 10}, std::pair{QStringLiteral("LBIANCHI"), 20}})
    {
        SKVTUtente u = InizializzaUtente();
        u.Utente = nome;
        u.Password = QStringLiteral("Accesso2025");
        u.Livello = livello;
        u.Stato = 0;
        Richiedi(utenti.Inserisci(u) == 0, QStringLiteral("utente non inserito: ") + nome);
    }

    // The office and its mail settings.
    SKVTDatiAzienda azienda = InizializzaDatiAzienda();
    azienda.RagioneSociale = QStringLiteral("Studio Paghe Esempio S.r.l.");
    azienda.Convenzionata = QStringLiteral("Associazione Datori Domestici");
    azienda.Indirizzo = QStringLiteral("Corso Buenos Aires 40");
    azienda.Cap = QStringLiteral("20124");
    azienda.Citta = QStringLiteral("MILANO");
    azienda.Prov = QStringLiteral("MI");
    azienda.Email = QStringLiteral("paghe@studio-esempio.it");
    azienda.Tel = QStringLiteral("02 5550100");
    Richiedi(TKVTAzienda().Salva(azienda), QStringLiteral("dati azienda non salvati"));
    SKVTParametriEmail posta = InizializzaParametriEmail();
    posta.PathPDF = QStringLiteral("/srv/paghe/pdf");
    posta.SMTPServer = QStringLiteral("smtp.studio-esempio.it");
    posta.SMTPPort = 587;
    posta.SMTPUser = QStringLiteral("paghe@studio-esempio.it");
    posta.SMTPPassword = QStringLiteral("Posta2025x");
    posta.SMTPAuthentication = true;
    posta.SMTPAuthenticationType = 2;
    Richiedi(ScriviParametriEmail(posta), QStringLiteral("impostazioni e-mail non salvate"));

    // Persons.
    const QString datore1 = SalvaPersona(Persona(QStringLiteral("FERRARI"), QStringLiteral("GIULIA"), QStringLiteral("F"),
                                                 QDate(1958, 4, 12), QStringLiteral("FRRGLI58D52F205X"), true, false, false));
    const QString assistito = SalvaPersona(Persona(QStringLiteral("FERRARI"), QStringLiteral("ALDO"), QStringLiteral("M"),
                                                   QDate(1931, 9, 3), QStringLiteral("FRRLDA31P03F205Y"), false, false, true));
    const QString badante = SalvaPersona(Persona(QStringLiteral("POPESCU"), QStringLiteral("IOANA"), QStringLiteral("F"),
                                                 QDate(1975, 1, 22), QStringLiteral("PPSNIO75A62Z129K"), false, true, false));
    const QString datore2 = SalvaPersona(Persona(QStringLiteral("CONTI"), QStringLiteral("MARCO"), QStringLiteral("M"),
                                                 QDate(1970, 11, 30), QStringLiteral("CNTMRC70S30F205Z"), true, false, false));
    const QString colf = SalvaPersona(Persona(QStringLiteral("SANTOS"), QStringLiteral("MARIA"), QStringLiteral("F"),
                                              QDate(1982, 6, 5), QStringLiteral("SNTMRA82H45Z216W"), false, true, false));

    // The live-in carer: monthly pay, Monday to Saturday; from July a new revision with a
    // superminimum and a shorter Saturday.
    SKVTDatiContratto c = InizializzaDatiContratto();
    c.DataInizioVal = QDate(2025, 1, 1);
    c.Datore.Codice = datore1;
    c.Dipendente.Codice = badante;
    c.PersonaAssistita.Codice = assistito;
    c.IndLuogoLav = QStringLiteral("Via dei Mille 12");
    c.CapLuogoLav = QStringLiteral("20129");
    c.CittaLuogoLav = QStringLiteral("MILANO");
    c.ProvLuogoLav = QStringLiteral("MI");
    c.Livello_Cod = QStringLiteral("ABS");
    c.Cuaf = 1;
    c.DataAss = QDate(2024, 10, 1);
    c.DataIni = QDate(2025, 1, 1);
    c.TipoAssunzione = QStringLiteral("TEMPO INDETERMINATO");
    c.DataPatrono = QDate(2000, 12, 7);
    c.GiornoRip = 7;
    c.Convivenza = 1;
    c.Pasti = 52;
    c.Pernott = 26;
    c.MetodoRetribuzione = 0;
    c.TredDicAuto = true;
    c.ScattiAutomatici = false;
    c.SedeInps = QStringLiteral("MILANO");
    Orario(c, {1, 2, 3, 4, 5, 6}, 480, 540);
    c = SalvaRevisione(c);
    const QString convivente = c.NumContratto;
    SKVTDatiContratto luglio = Revisione(convivente, QDate(2025, 1, 1));
    luglio.DataInizioVal = QDate(2025, 7, 1);
    luglio.Superminimo = 45;
    Orario(luglio, {1, 2, 3, 4, 5}, 480, 540);
    luglio.OrariDiLavoro.append(luglio.OrariDiLavoro.first());
    luglio.OrariDiLavoro.last().NumGiornoSet = 6;
    luglio.OrariDiLavoro.last().OraA = 480 + 300;
    luglio.OrariDiLavoro.last().NumOre = 300;
    luglio.OrariDiLavoroCount = static_cast<int>(luglio.OrariDiLavoro.size());
    SalvaRevisione(luglio);

    // The house helper: hourly pay, hired in 2023 and taken over in January 2025 with the
    // balances of the earlier payroll; from May one more day a week.
    SKVTDatiContratto o = InizializzaDatiContratto();
    o.DataInizioVal = QDate(2025, 1, 1);
    o.Datore.Codice = datore2;
    o.Dipendente.Codice = colf;
    o.IndLuogoLav = QStringLiteral("Viale Monza 101");
    o.CapLuogoLav = QStringLiteral("20127");
    o.CittaLuogoLav = QStringLiteral("MILANO");
    o.ProvLuogoLav = QStringLiteral("MI");
    o.Livello_Cod = QStringLiteral("CB");
    o.Cuaf = 1;
    o.DataAss = QDate(2023, 3, 1);
    o.DataIni = QDate(2025, 1, 1);
    o.TipoAssunzione = QStringLiteral("TEMPO INDETERMINATO");
    o.DataPatrono = QDate(2000, 12, 7);
    o.GiornoRip = 7;
    o.Convivenza = 0;
    o.MetodoRetribuzione = 1;
    o.ScattiAutomatici = false;
    Orario(o, {1, 3, 5}, 540, 240);
    o = SalvaRevisione(o);
    const QString oraria = o.NumContratto;
    SKVTDatiContratto maggio = Revisione(oraria, QDate(2025, 1, 1));
    maggio.DataInizioVal = QDate(2025, 5, 1);
    Orario(maggio, {1, 2, 3, 5}, 540, 240);
    SalvaRevisione(maggio);

    TKVTDatiStorici storici;
    storici.Dati.Contratto = Revisione(oraria, QDate(2025, 1, 1));
    storici.Dati.DataInizioVal = QDate(2025, 1, 1);
    storici.Dati.DataIni = QDate(2025, 1, 1);
    storici.Dati.TFRMaturatoAnnoPrecedente = 1234.56;
    storici.Dati.TredicesimaMaturata = 0;
    storici.Dati.FerieAccantonate = 6.5;
    storici.Dati.LavoratoTrimestre = 156;
    storici.Dati.LavoratoUltimaSett = 12;
    Richiedi(storici.Salva(), QStringLiteral("dati storici non salvati"));

    // January to April: the batch run.
    Lotto({convivente, oraria}, 1, 4);

    // May and June one at a time in the payslip window: a sick day and overtime, a holiday week.
    Emetti(oraria, QDate(2025, 5, 1));
    Sostituisci(oraria, QDate(2025, 5, 14), QStringLiteral("MAL100"));
    Aggiungi(oraria, QDate(2025, 5, 20), QStringLiteral("STR25"), 60);
    Elabora(oraria);
    Emetti(convivente, QDate(2025, 5, 1));
    Elabora(convivente);
    for (const QString& n : {convivente, oraria})
        Emetti(n, QDate(2025, 6, 1));
    for (int g = 9; g <= 14; ++g)
        Sostituisci(convivente, QDate(2025, 6, g), QStringLiteral("FER"));
    Elabora(convivente);
    Elabora(oraria);

    // July to September: the batch run again.
    Lotto({convivente, oraria}, 7, 9);

    // October: the house helper is dismissed on the 15th.
    Emetti(oraria, QDate(2025, 10, 1));
    SKVTDatiContratto ottobre = Revisione(oraria, QDate(2025, 10, 1));
    const SKVTCedolino cedolino = TKVTCedolino().CaricaCedolino(oraria, QDate(2025, 10, 1));
    Richiedi(TKVTCedolinoComandi().RegistraLicenziamento(ottobre, cedolino, QDate(2025, 10, 15)),
             QStringLiteral("licenziamento non registrato"));
    Elabora(oraria);

    // The carer's last quarter, with the holidays of August's end typed in November.
    Lotto({convivente}, 10, 10);
    Emetti(convivente, QDate(2025, 11, 1));
    Sostituisci(convivente, QDate(2025, 11, 3), QStringLiteral("FER"));
    Aggiungi(convivente, QDate(2025, 11, 8), QStringLiteral("STR25"), 120);
    Elabora(convivente);
    Lotto({convivente}, 12, 12);

    if (TKVTRegoleAggiornamento::ConfrontaVersioni(versione, QStringLiteral("4.1.0.37")) < 0)
        return;
    // A house helper of 10 h 30 a week (Monday, Wednesday and Friday 08:00-11:30) paid 800,00 a
    // month, hired on 1 April 2025: April to June run by the batch.
    const QString datore3 =
        SalvaPersona(Persona(QStringLiteral("RICCI"), QStringLiteral("LUCA"), QStringLiteral("M"), QDate(1965, 2, 14),
                             QStringLiteral("RCCLCU65B14F205K"), true, false, false));
    const QString aiuto =
        SalvaPersona(Persona(QStringLiteral("REYES"), QStringLiteral("ANA"), QStringLiteral("F"), QDate(1988, 8, 9),
                             QStringLiteral("RYSNAA88M49Z216P"), false, true, false));
    SKVTDatiContratto p = InizializzaDatiContratto();
    p.DataInizioVal = QDate(2025, 4, 1);
    p.Datore.Codice = datore3;
    p.Dipendente.Codice = aiuto;
    p.IndLuogoLav = QStringLiteral("Via Paolo Sarpi 8");
    p.CapLuogoLav = QStringLiteral("20154");
    p.CittaLuogoLav = QStringLiteral("MILANO");
    p.ProvLuogoLav = QStringLiteral("MI");
    p.Livello_Cod = QStringLiteral("CB");
    p.Cuaf = 1;
    p.DataAss = QDate(2025, 4, 1);
    p.DataIni = QDate(2025, 4, 1);
    p.TipoAssunzione = QStringLiteral("TEMPO INDETERMINATO");
    p.DataPatrono = QDate(2000, 12, 7);
    p.GiornoRip = 7;
    p.Convivenza = 0;
    p.MetodoRetribuzione = 0;
    p.PagaCollegataMinimo = false;
    p.PagaMen = 800;
    p.ScattiAutomatici = false;
    Orario(p, {1, 3, 5}, 480, 210);
    p = SalvaRevisione(p);
    Lotto({p.NumContratto}, 4, 6);
}

/// Prints a paper with no output, as the print window would, and returns its lines: its outcome
/// ("<head> | esito | 0 | codice | <the runner's result code>"), then, when printed, "<head> |
/// <dataset> | <row> | <column> | <value>" (the head: TestaStampa).
QStringList Stampa(const QString& chiave, const QString& numero, int anno, int trimestre)
{
    SKVTRichiestaStampa r;
    r.Stampa = chiave;
    r.Modo = QStringLiteral("nessuna uscita");
    r.NumContratto = numero;
    r.ModContr = Revisione(numero, QDate(anno, 12, 31)).ModCalcoloContributi;
    r.Anno = anno;
    r.AnnoCud = anno;
    r.Trimestre = trimestre;
    TKVTStampe stampe;
    const QString contatore =
        stampe.CalcolaDatiStampa(QDateTime(QDate(2026, 2, 2), QTime(9, 0)), anno, QDate(1899, 12, 30), numero);
    TKVTReporter reporter;
    const int esito = reporter.Stampa(TKVTStampe::ComponiRichiesta(contatore, r));
    const QString testa = TestaStampa(chiave, numero, anno, trimestre);
    // A paper with nothing to print (a year without contributions due) says so, and has no data.
    QStringList righe{testa + QStringLiteral(" | esito | 0 | codice | ") + QString::number(esito)};
    if (esito != KVT_STAMPA_ESEGUITA)
        return righe;
    for (const TKVTDataset& ds : reporter.Dati().Elenco())
    {
        if (ds.Nome() == QLatin1String("Dati_Stampa") || ds.Nome() == QLatin1String("Azienda"))
            continue;
        for (int riga = 0; riga < ds.NumeroRighe(); ++riga)
            for (int colonna = 0; colonna < ds.Colonne().size(); ++colonna)
                righe << QStringLiteral("%1 | %2 | %3 | %4 | %5")
                             .arg(testa, ds.Nome())
                             .arg(riga)
                             .arg(ds.Colonne().at(colonna), ValoreStampato(ds.Valore(riga, colonna)));
    }
    return righe;
}

/// The contribution papers of every contract with consolidated months in 2025.
void ScriviStampe(const QString& file)
{
    QStringList righe;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Contratti_Num, Data FROM tb_Cedolini WHERE Stato = 'CONSOLIDATO' ORDER BY "
                           "Contratti_Num, Data"));
    QMap<QString, QSet<int>> trimestri;
    for (db.First(); !db.Eof(); db.Next())
    {
        const QDate mese = db.Fields(1).AsDate();
        if (mese.year() == 2025)
            trimestri[db.Fields(0).AsString()].insert((mese.month() + 2) / 3);
    }
    for (auto it = trimestri.cbegin(); it != trimestri.cend(); ++it)
    {
        QList<int> elenco(it.value().cbegin(), it.value().cend());
        std::sort(elenco.begin(), elenco.end());
        for (int t : elenco)
            righe << Stampa(QStringLiteral("contributi"), it.key(), 2025, t);
        for (int anno : {2025, 2026})
            righe << Stampa(QStringLiteral("agevolazioni"), it.key(), anno, 0);
    }
    QFile f(file);
    Richiedi(f.open(QIODevice::WriteOnly | QIODevice::Truncate), QStringLiteral("file non scritto: ") + file);
    f.write((righe.join(u'\n') + u'\n').toUtf8());
}

void ScriviFile(const QString& file, const QString& versione, const QList<Tabella>& prima, const QList<Tabella>& dopo)
{
    QMap<QString, const Tabella*> iniziali;
    for (const Tabella& t : prima)
        iniziali.insert(t.Nome, &t);
    QStringList righe;
    righe << QStringLiteral("-- The data of an office at schema version %1, written by kvt_genera_archivio (see its "
                            "first lines): every table whose rows differ from a fresh database of that version, whole.")
                 .arg(versione)
          << QStringLiteral("-- Cipher keys of the settings file: TestoChiave=%1 ChiaveSMTP=%2").arg(kTestoChiave, kChiaveSMTP)
          << QString();
    for (const Tabella& t : dopo)
    {
        const Tabella* iniziale = iniziali.value(t.Nome);
        if (iniziale && iniziale->Righe == t.Righe)
            continue;
        righe << QStringLiteral("DELETE FROM ") + t.Nome + u';';
        const QString inserisci =
            QStringLiteral("INSERT INTO ") + t.Nome + QStringLiteral(" (") + t.Colonne.join(QStringLiteral(", ")) +
            QStringLiteral(") VALUES (");
        for (const QString& r : t.Righe)
            righe << inserisci + r + QStringLiteral(");");
        if (!t.Identita.isEmpty())
            righe << QStringLiteral("#RESEED ") + t.Nome + u' ' + t.Identita + QStringLiteral("#;");
        righe << QString();
    }
    QFile f(file);
    Richiedi(f.open(QIODevice::WriteOnly | QIODevice::Truncate), QStringLiteral("file non scritto: ") + file);
    f.write(righe.join(u'\n').toUtf8());
}
} // namespace

int main(int argc, char** argv)
{
    // The papers are laid out as the program lays them out, without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() < 2)
    {
        std::fprintf(stderr, "uso: kvt_genera_archivio <file di uscita> [<versione dello schema>]\n");
        return 2;
    }
    const QString uscita = argomenti.at(1);
    const QString versione = argomenti.size() > 2 ? argomenti.at(2) : QStringLiteral("4.1.0.26");
    try
    {
        QTemporaryDir cartella;
        const QString dir = cartella.path() + u'/';
        {
            QFile ini(dir + QStringLiteral("gruv.ini"));
            Richiedi(ini.open(QIODevice::WriteOnly), QStringLiteral("gruv.ini non scritto"));
            ini.write("[DATABASE]\nModoAut=SQLSERVER\nDDBName=KVT_GRUV\n"
                      "ConnectionString_AutSqlServer=driver=QSQLITE;database=#DBNAME#.sqlite\n"
                      "[CIFRATURA]\nTestoChiave=" + kTestoChiave.toLatin1() + "\nChiaveSMTP=" + kChiaveSMTP.toLatin1() +
                      "\n");
        }
        ImpostaPercorsoEseguibile(dir + QStringLiteral("gruv"));
        ApplicaSchemaFinoA(versione);
        KVTChiudiConnessioni();
        const QString database = dir + QStringLiteral("KVT_GRUV.sqlite");
        const QList<Tabella> prima = LeggiTabelle(database);
        RiempiArchivio(versione);
        KVTChiudiConnessioni();
        ScriviFile(uscita, versione, prima, LeggiTabelle(database));
        // The templates of the release, in its program folder.
        QDir().mkpath(dir + QStringLiteral("Reports"));
        for (QDirIterator it(QStringLiteral(KVT_RUNTIME_DIR "/Reports"), QDir::Files); it.hasNext();)
        {
            it.next();
            QFile::copy(it.filePath(), dir + QStringLiteral("Reports/") + it.fileName());
        }
        QString stampe = uscita;
        if (stampe.endsWith(QLatin1String(".sql")))
            stampe.chop(4);
        ScriviStampe(stampe + QStringLiteral(".stampe.txt"));
        KVTChiudiConnessioni();
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "kvt_genera_archivio: %s\n", e.what());
        return 1;
    }
    return 0;
}
