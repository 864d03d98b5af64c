#include "U_kvtcedolino.h"

#include "U_kvtcontratti.h"
#include "U_kvtmovimentiforzature.h"
#include "u_KVTAvvisiModifiche.h"
#include "u_KVTCalcolo.h"
#include "u_KVTConservazionePosto.h"
#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTFrazioneMese.h"
#include "u_KVTGlobali.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTMalattia.h"
#include "u_KVTMovimenti.h"
#include "u_KVTMovimentiElenco.h"
#include "u_KVTMovimentiTipi.h"
#include "u_KVTPermessi.h"
#include "u_KVTPreavviso.h"
#include "u_KVTRegistroCessazione.h"
#include "u_KVTUtils.h"
#include "u_KVTValoriMese.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
const QString kSorgente = QStringLiteral("TKVTCedolino");
/// The sickness days of a month counted against job retention, as the page names them.
const QString kCampoGiorniMalattia = QStringLiteral("GG. cons. posto");
/// The header's own columns. They are read from tb_Cedolini itself: vw_Cedolini has one row per
/// header too, and its contract columns, which these reads do not need, would have a server work
/// out the revision and its minimum wage for every month of the contract.
const QString kColonneCedolino =
    QStringLiteral("Data, Contratti_Num, Trimestre, Stato, GGLavMese, Comunicazioni, GGLavContr, GGMalattia");

QDate PrimoDelMese(const QDate& data)
{
    return QDate(data.year(), data.month(), 1);
}

QDate UltimoDelMese(const QDate& data)
{
    return PrimoDelMese(data).addMonths(1).addDays(-1);
}

QString Giorno(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

/// "CEDOLINO <number>", the area of every log line of a contract's months.
QString Area(const QString& numContratto)
{
    return QStringLiteral("CEDOLINO ") + numContratto;
}

/// The header of the current row of a SELECT of kColonneCedolino.
SKVTCedolino LeggiCedolino(const TKVTDatabase& db)
{
    SKVTCedolino c = InizializzaCedolino();
    c.Data = db.FieldByName(QStringLiteral("Data")).AsDate();
    c.Contratti_Num = db.FieldByName(QStringLiteral("Contratti_Num")).AsString();
    c.Trimestre = db.FieldByName(QStringLiteral("Trimestre")).AsInteger();
    c.Stato = db.FieldByName(QStringLiteral("Stato")).AsString();
    c.GGLavMese = db.FieldByName(QStringLiteral("GGLavMese")).AsFloat();
    c.Comunicazioni = db.FieldByName(QStringLiteral("Comunicazioni")).AsString();
    c.GGLavContr = db.FieldByName(QStringLiteral("GGLavContr")).AsFloat();
    c.GGMalattia = db.FieldByName(QStringLiteral("GGMalattia")).AsFloat();
    return c;
}

/// The deletion of the months from `primo` on, for a contract dismissed on `licenziamento` before
/// them: the hidden monthly-value rows of a month after the dismissal's month were dated on the
/// dismissal day (TKVTMovimenti::InserisciValoriMensili), in the dismissal's month, before `primo`.
/// Each code keeps there as many rows, the oldest, as the months left own: one for the dismissal's
/// month, one for each later month before `primo`. Nothing for a contract not dismissed, or
/// dismissed in or after the month of `primo`.
void EliminaValoriDopoLicenziamento(const QString& numContratto, const QDate& primo, const QDate& licenziamento)
{
    const QDate meseLicenziamento = licenziamento.isValid() ? PrimoDelMese(licenziamento) : QDate();
    if (!meseLicenziamento.isValid() || meseLicenziamento >= primo)
        return;
    const QDate fineMese = meseLicenziamento.addMonths(1).addDays(-1);
    TKVTDatabase db;
    if (!db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_Cedolini WHERE Contratti_Num = ? AND Data >= ? AND Data < ?"),
                 {numContratto, meseLicenziamento, primo}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    db.First();
    const int restano = db.Eof() ? 0 : db.Fields(0).AsInteger();
    if (!db.Query(QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Data >= ? AND Data <= ? AND "
                                 "Speciale = 1 AND Nascosto = 1 AND MovimentiTipi_Codice IN (SELECT Codice FROM "
                                 "tb_MovimentiTipi WHERE Categoria IN ('VALORE_MENSILE_AUTOMATICO', 'VALORE_MENSILE')) "
                                 "AND (SELECT COUNT(*) FROM tb_Movimenti p WHERE p.Contratto_Num = "
                                 "tb_Movimenti.Contratto_Num AND p.MovimentiTipi_Codice = "
                                 "tb_Movimenti.MovimentiTipi_Codice AND p.Data >= ? AND p.Data <= ? AND p.Speciale = 1 "
                                 "AND p.Nascosto = 1 AND p.ID_Giorni < tb_Movimenti.ID_Giorni) >= ?"),
                  1, {numContratto, meseLicenziamento, fineMese, meseLicenziamento, fineMese, restano}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
}

/// The first number a SELECT returns (0 for NULL or no row).
double Somma(const QString& sql, const QVariantList& parametri)
{
    TKVTDatabase db;
    if (!db.Apri(sql, parametri) || db.RecordCount() == 0)
        return 0;
    db.First();
    return db.Fields(0).AsFloat();
}

} // namespace

const QString TKVTCedolino::StatoConsolidato = QStringLiteral("CONSOLIDATO");
const QString TKVTCedolino::OperazioneAnnullata =
    QStringLiteral("Operazione annullata: l'intera operazione è stata annullata e nessun dato è stato modificato.");

bool TKVTCedolino::Consentito(const QString& numContratto)
{
    return KVTModificaConsentita(TKVTAmbito::Cedolini, kSorgente, Area(numContratto));
}

// ---------------------------------------------------------------------------------------------
// Header store

SKVTIstruzioneSQL TKVTCedolino::TestoInserimento(const SKVTCedolino& cedolino) const
{
    return {QStringLiteral("INSERT INTO tb_Cedolini (Data, Contratti_Num, Trimestre, Stato, GGLavMese, Comunicazioni, "
                           "GGLavContr) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            KVTTestiVuoti({PrimoDelMese(cedolino.Data), cedolino.Contratti_Num, cedolino.Trimestre, cedolino.Stato,
                           cedolino.GGLavMese, cedolino.Comunicazioni, cedolino.GGLavContr})};
}

SKVTIstruzioneSQL TKVTCedolino::TestoAggiornamento(const SKVTCedolino& cedolino) const
{
    return {QStringLiteral("UPDATE tb_Cedolini SET Trimestre = ?, Stato = ?, GGLavMese = ?, Comunicazioni = ?, "
                           "GGLavContr = ? WHERE Contratti_Num = ? AND Data = ?"),
            KVTTestiVuoti({cedolino.Trimestre, cedolino.Stato, cedolino.GGLavMese, cedolino.Comunicazioni,
                           cedolino.GGLavContr, cedolino.Contratti_Num, PrimoDelMese(cedolino.Data)})};
}

QString TKVTCedolino::ValoriNonAmmessi(const SKVTCedolino& cedolino, bool ricalcola)
{
    if (cedolino.Stato != QLatin1String("") && cedolino.Stato != StatoConsolidato)
        return QStringLiteral("Il campo \"Stato\" vale \"") + cedolino.Stato +
               QStringLiteral("\": un cedolino è aperto (stato vuoto) o \"") + StatoConsolidato + QStringLiteral("\".");
    if (cedolino.Trimestre < -1 || cedolino.Trimestre > 4)
        return QStringLiteral("Il campo \"Trimestre\" può valere da -1 a 4: il valore ") +
               QString::number(cedolino.Trimestre) + QStringLiteral(" non è ammesso.");
    // The working days are counted again from the revision when asked.
    if (ricalcola)
        return QString();
    const TKVTValoriMese valori(cedolino.Data);
    QString motivo = valori.Giorni(QStringLiteral("Giorni lavorativi del mese"), cedolino.GGLavMese);
    if (motivo.isEmpty())
        motivo = valori.Giorni(QStringLiteral("Giorni lavorativi del contratto"), cedolino.GGLavContr);
    return motivo;
}

bool TKVTCedolino::SalvaCedolino(const SKVTDatiContratto& contratto, const SKVTCedolino& cedolino, bool ricalcola)
{
    if (!Consentito(cedolino.Contratti_Num))
        return false;
    const QString rigaErrore = QStringLiteral("ERRORE - ") + Area(cedolino.Contratti_Num) +
                               QStringLiteral(": Salvataggio cedolino ") + Giorno(cedolino.Data);
    const QString esito = QStringLiteral("Il cedolino non è stato salvato.");
    // The month's note is typed in the window: a character that is not text is named, not
    // stored (the two databases would not treat it alike).
    if (KVTRifiutaCaratteriNonAmmessi(
            KVTTestiStampati({{QStringLiteral("Comunicazioni"), cedolino.Comunicazioni, 0, true}}), kSorgente,
            rigaErrore, esito))
        return false;
    const auto rifiuta = [&](const QString& motivo)
    {
        KVTScriviLog(kSorgente, rigaErrore + QStringLiteral(" - ") + motivo, 99);
        KVTInterazione().Messaggio(QStringLiteral("ERRORE: ") + motivo + QStringLiteral("\r\n\r\n") + esito,
                                   TKVTTipoMessaggio::Errore);
        return false;
    };
    // Only numbers the month can hold, and only its two states.
    if (const QString motivo = ValoriNonAmmessi(cedolino, ricalcola); !motivo.isEmpty())
        return rifiuta(motivo);
    int stato = 0;
    if (Salva(contratto, cedolino, ricalcola, stato))
        return true;
    // A month is consolidated by its computation and unlocked with every later month: a save of
    // its header changes neither.
    if (stato == 6)
        return rifiuta(QStringLiteral("Il cedolino di ") + NomeMese(cedolino.Data) +
                       (cedolino.Stato.isEmpty()
                            ? QStringLiteral(" è consolidato: si sblocca con la casella \"Cedolino bloccato\", "
                                             "insieme ai cedolini successivi, non salvandone l'intestazione.")
                            : QStringLiteral(" non è consolidato: lo diventa solo con l'elaborazione.")));
    return false;
}

bool TKVTCedolino::SalvaNotaCedolino(const SKVTDatiContratto& contratto, SKVTCedolino& cedolino, const QString& nota)
{
    // The rights and the characters are checked, and said, before the month is locked.
    if (!Consentito(cedolino.Contratti_Num))
        return false;
    // The note the user wrote is bounded as every printed text is; the header's own save checks
    // only its characters, so that the dismissal's line may go in front of a note at its bound.
    if (KVTRifiutaTestiNonValidi(KVTTestiStampati({{QStringLiteral("Comunicazioni"), nota, KVT_LUNGHEZZA_NOTA, true}}),
                                 kSorgente,
                                 QStringLiteral("ERRORE - ") + Area(cedolino.Contratti_Num) +
                                     QStringLiteral(": Salvataggio cedolino ") + Giorno(cedolino.Data),
                                 QStringLiteral("Il cedolino non è stato salvato.")))
        return false;
    SKVTCedolino attuale;
    {
        TKVTMesiBloccati mesi(cedolino.Contratti_Num, cedolino.Data, cedolino.Data);
        attuale = CaricaCedolino(cedolino.Contratti_Num, cedolino.Data);
        attuale.Comunicazioni = nota;
        const bool salvato = !attuale.Contratti_Num.isEmpty() && SalvaCedolino(contratto, attuale, false);
        mesi.Commit(); // also when nothing was written
        if (salvato)
        {
            cedolino = attuale;
            return true;
        }
    }
    // Said once the month's lock is free again.
    KVTScriviLog(kSorgente,
                 QStringLiteral("ERRORE - ") + Area(cedolino.Contratti_Num) +
                     QStringLiteral(": Nota del cedolino non salvata ") + Giorno(cedolino.Data),
                 99);
    KVTInterazione().Messaggio(
        QStringLiteral("La nota del cedolino di ") + NomeMese(cedolino.Data) +
            QStringLiteral(" non è stata salvata: il cedolino è stato nel frattempo cancellato da un'altra "
                           "postazione."),
        TKVTTipoMessaggio::Avviso);
    return false;
}

bool TKVTCedolino::Salva(const SKVTDatiContratto& contratto, SKVTCedolino cedolino, bool ricalcola, int& stato)
{
    stato = -1;
    if (cedolino.Contratti_Num.isEmpty())
        return false;
    cedolino.Data = PrimoDelMese(cedolino.Data);
    if (ricalcola)
        cedolino = CalcolaGiorniLavorativi(cedolino, contratto);

    // The month's state, the one before it and the dismissal read under the month's lock. A new
    // month that would leave a gap (2), or that comes after the month of the dismissal (4), is
    // not written.
    TKVTMesiBloccati mesi(cedolino.Contratti_Num, cedolino.Data, cedolino.Data);
    if (mesi.Presente(cedolino.Data))
        stato = 3;
    else if (!mesi.Ultimo().isValid())
        stato = 0;
    else
        stato = mesi.Presente(cedolino.Data.addMonths(-1)) ? 1 : 2;
    if (stato != 3 && !mesi.DopoLicenziamento(cedolino.Data).isEmpty())
        stato = 4;
    // A contract another workstation has deleted gets no month.
    if (!mesi.ContrattoPresente())
        stato = 5;
    // The state of a month changes with its computation (ConsolidaCedolino) and its unlocking
    // (RiapriCedolini), never with a save of its header: a new month opens (6).
    const bool cambiaStato =
        stato == 3 ? mesi.Stati().value(cedolino.Data) != cedolino.Stato : !cedolino.Stato.isEmpty();
    if (cambiaStato && (stato == 0 || stato == 1 || stato == 3))
        stato = 6;
    if (stato == 2 || stato >= 4)
    {
        // Nothing written: the caller's unit of work, if any, may still commit.
        mesi.Commit();
        return false;
    }
    TKVTDatabase db;
    if (stato == 3)
    {
        const SKVTIstruzioneSQL aggiorna = TestoAggiornamento(cedolino);
        if (!db.Query(aggiorna.Testo, 1, aggiorna.Parametri))
            return false;
    }
    else
    {
        const SKVTIstruzioneSQL inserisci = TestoInserimento(cedolino);
        if (!db.Query(inserisci.Testo, 1, inserisci.Parametri))
            return false;
        // The month's hidden monthly values belong to the header's contract.
        SKVTDatiContratto c = contratto;
        c.NumContratto = cedolino.Contratti_Num;
        const SKVTIstruzioneSQL valori =
            TKVTMovimenti().InserisciValoriMensili(c, cedolino.Data.month(), cedolino.Data.year());
        if (!db.Query(valori.Testo, 1, valori.Parametri))
            return false;
    }
    mesi.Commit();
    return true;
}

SKVTCedolino TKVTCedolino::CaricaCedolino(const QString& numContratto, const QDate& data)
{
    TKVTDatabase db;
    if (!db.Apri(QStringLiteral("SELECT ") + kColonneCedolino +
                     QStringLiteral(" FROM tb_Cedolini WHERE Contratti_Num = ? AND Data = ?"),
                 {numContratto, PrimoDelMese(data)}) ||
        db.RecordCount() == 0)
        return InizializzaCedolino();
    db.First();
    return LeggiCedolino(db);
}

QList<SKVTCedolino> TKVTCedolino::ElencoCedolini(const QString& numContratto, const QDate& data, int& conteggio)
{
    QString sql = QStringLiteral("SELECT ") + kColonneCedolino + QStringLiteral(" FROM tb_Cedolini WHERE 1 = 1");
    QVariantList parametri;
    if (numContratto != QLatin1String("0"))
    {
        sql += QStringLiteral(" AND Contratti_Num = ?");
        parametri << numContratto;
    }
    const QDate primo = PrimoDelMese(data);
    if (primo.isValid() && primo != DataNulla())
    {
        sql += QStringLiteral(" AND Data = ?");
        parametri << primo;
    }
    sql += QStringLiteral(" ORDER BY Data, Contratti_Num");
    QList<SKVTCedolino> cedolini;
    TKVTDatabase db;
    if (db.Apri(sql, parametri))
        for (db.First(); !db.Eof(); db.Next())
            cedolini.append(LeggiCedolino(db));
    conteggio = static_cast<int>(cedolini.size());
    return cedolini;
}

bool TKVTCedolino::EliminaCedolino(const QString& numContratto, const QDate& data)
{
    if (!Consentito(numContratto))
        return false;
    const QDate primo = PrimoDelMese(data);
    const int mese = primo.month();
    const int anno = primo.year();
    // Past the longest wait the deletion ends with the busy message, its log row not waiting.
    const TKVTMesiBloccati::Comando comando(numContratto, primo);
    try
    {
        // The month, every later one and the one another workstation is issuing or computing
        // meanwhile (waited for, then deleted too): no month is left after a gap.
        TKVTMesiBloccati mesi(numContratto, primo);
        TKVTDatabase db;
        const bool eseguito =
            db.Query(QStringLiteral("DELETE FROM tb_Cedolini WHERE Contratti_Num = ? AND Data >= ?"), 1,
                     {numContratto, primo}) &&
            db.Query(QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Data >= ?"), 1,
                     {numContratto, primo}) &&
            // The row of the days before the take-over, dated before the month
            // whose computation wrote it (TKVTDatiStorici::ContaSettimanaPresaInCarico).
            db.Query(QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Deposito = 1 "
                                    "AND Automatico = 1 AND MovimentiTipi_Codice = 'ORD' AND "
                                    "(AnnoCompetenzaContr > ? OR (AnnoCompetenzaContr = ? AND "
                                    "MeseCompetenzaContr >= ?))"),
                     1, {numContratto, anno, anno, mese}) &&
            db.Query(QStringLiteral("DELETE FROM tb_MovimentiForzature WHERE Contratto_Num = ? AND "
                                    "((Mese >= ? AND Anno = ?) OR Anno > ?)"),
                     1, {numContratto, mese, anno, anno}) &&
            db.Query(QStringLiteral("DELETE FROM tb_Elaborato WHERE Contratto_Num = ? AND "
                                    "((Mese >= ? AND Anno = ?) OR Anno > ?)"),
                     1, {numContratto, mese, anno, anno}) &&
            // The contribution rows the months' computations kept, and a provisional TFR settlement's.
            db.Query(QStringLiteral("DELETE FROM tb_ContributiCedolino WHERE Contratto_Num = ? AND "
                                    "((Mese >= ? AND Anno = ?) OR Anno > ?)"),
                     1, {numContratto, mese, anno, anno}) &&
            db.Query(QStringLiteral("DELETE FROM tb_TFRProvvisorio WHERE Contratto_Num = ? AND "
                                    "((Mese >= ? AND Anno = ?) OR Anno > ?)"),
                     1, {numContratto, mese, anno, anno}) &&
            // What an end kept aside from those months goes with them, and the end no longer counts its
            // month as issued: issued again, the month gets its rows up to the end, and an undo of the
            // end then gives it the days after as issuing does.
            db.Query(QStringLiteral("DELETE FROM tb_MovimentiLicenziamento WHERE Contratto_Num = ? AND Data >= ?"), 1,
                     {numContratto, primo}) &&
            db.Query(QStringLiteral("UPDATE tb_CessazioniContratti SET RestoTolto = 0 WHERE Contratto_Num = ? AND "
                                    "DataLic >= ?"),
                     1, {numContratto, primo});
        if (!eseguito)
            throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
        EliminaValoriDopoLicenziamento(numContratto, primo, mesi.Licenziamento());
        KVTScriviLog(kSorgente, Area(numContratto) + QStringLiteral(": Rimosso cedolino ") + Giorno(primo), 1);
        mesi.Commit();
        KVTAvvisaContrattoModificato(numContratto);
        return true;
    }
    catch (const EKVTDatabase&)
    {
        KVTScriviLog(kSorgente,
                     QStringLiteral("ERRORE - ") + Area(numContratto) + QStringLiteral(": Rimozione cedolino ") +
                         Giorno(primo),
                     99);
        throw;
    }
}

QDate TKVTCedolino::ProssimoMese(const SKVTDatiContratto& contratto)
{
    TKVTDatabase db;
    if (db.Apri(QStringLiteral("SELECT MAX(Data) AS Ultimo FROM tb_Cedolini WHERE Contratti_Num = ?"),
                {contratto.NumContratto}) &&
        db.RecordCount() == 1)
    {
        db.First();
        const QDate ultimo = db.FieldByName(QStringLiteral("Ultimo")).AsDate();
        if (ultimo.isValid())
            return PrimoDelMese(ultimo).addMonths(1);
    }
    return PrimoDelMese(contratto.DataIni);
}

// ---------------------------------------------------------------------------------------------
// States

bool TKVTCedolino::ConsolidaCedolino(const QString& numContratto, const QDate& data)
{
    if (!Consentito(numContratto))
        return false;
    const QDate primo = PrimoDelMese(data);
    // The month and every later one, which it opens again: a month another workstation is
    // issuing or computing after it is waited for and opened too. One statement writes them, only
    // when the month exists, and tells the newest it met; a month issued while the locks were
    // waited for is locked in turn and the statement run again.
    TKVTMesiBloccati mesi(numContratto, primo, TKVTMesiBloccati::SoloBlocchi{});
    TKVTDatabase db;
    for (;;)
    {
        // Who consolidated it and when are stored with the month; the later months are open again.
        if (!db.Query(QStringLiteral("UPDATE tb_Cedolini SET Stato = CASE WHEN Data = ? THEN ? ELSE '' END, "
                                     "ConsolidatoDa = CASE WHEN Data = ? THEN ? ELSE ConsolidatoDa END, "
                                     "ConsolidatoIl = CASE WHEN Data = ? THEN ? ELSE ConsolidatoIl END "
                                     "WHERE Contratti_Num = ? AND Data >= ? AND EXISTS (SELECT 1 FROM tb_Cedolini m "
                                     "WHERE m.Contratti_Num = ? AND m.Data = ?) RETURNING Data"),
                      1,
                      {primo, StatoConsolidato, primo, UtenteCorrente.Utente, primo, QDateTime::currentDateTime(),
                       numContratto, primo, numContratto, primo}))
            return false;
        if (db.RecordCount() == 0)
        {
            mesi.Commit(); // nothing written: the month is not there
            return false;
        }
        QDate ultimo;
        for (db.First(); !db.Eof(); db.Next())
            ultimo = std::max(ultimo, db.Fields(0).AsDate());
        if (mesi.Copre(ultimo))
            break;
    }
    mesi.Commit();
    return true;
}

bool TKVTCedolino::RiapriCedolini(const QString& numContratto, const QDate& data)
{
    if (!Consentito(numContratto))
        return false;
    // Every later month with it, the one another workstation is consolidating meanwhile included:
    // no consolidated month is left after an open one.
    TKVTMesiBloccati mesi(numContratto, data);
    if (!TKVTDatabase().Query(QStringLiteral("UPDATE tb_Cedolini SET Stato = '' WHERE Contratti_Num = ? AND Data >= ?"),
                              1, {numContratto, PrimoDelMese(data)}))
        return false;
    mesi.Commit();
    KVTAvvisaContrattoModificato(numContratto);
    return true;
}

bool TKVTCedolino::SalvaGiorniMalattia(const QString& numContratto, const QDate& data, double giorni)
{
    if (!Consentito(numContratto))
        return false;
    if (const QString motivo = TKVTValoriMese(data).Giorni(kCampoGiorniMalattia, giorni); !motivo.isEmpty())
    {
        KVTScriviLog(kSorgente,
                     QStringLiteral("ERRORE - ") + Area(numContratto) +
                         QStringLiteral(": Giorni di malattia del cedolino ") + Giorno(PrimoDelMese(data)) +
                         QStringLiteral(" non salvati - ") + motivo,
                     99);
        return false;
    }
    TKVTDatabase db;
    return db.Query(QStringLiteral("UPDATE tb_Cedolini SET GGMalattia = ? WHERE Contratti_Num = ? AND Data = ?"), 1,
                    {giorni, numContratto, PrimoDelMese(data)}) &&
           db.RigheInteressate() > 0;
}

// ---------------------------------------------------------------------------------------------
// Issue

QString TKVTCedolino::RevisioneMancante(const QString& numContratto, const QDate& data, QString* causa)
{
    const QDate primo = PrimoDelMese(data);
    const QDate prima = TKVTContratti().InizioPrimaRevisione(numContratto);
    if (prima.isValid() && prima <= primo)
        return QString();
    const QString mm = primo.toString(QStringLiteral("MM/yyyy"));
    const QString rimedio = QStringLiteral("impostare \"Versione attuale\" a ") + mm;
    if (!prima.isValid())
    {
        if (causa)
            *causa = QStringLiteral("il contratto non ha nessuna revisione");
        return QStringLiteral("Il cedolino di ") + NomeMese(primo) +
               QStringLiteral(" non può essere emesso: il contratto ") + numContratto +
               QStringLiteral(" non ha nessuna revisione.");
    }
    // The months before the first revision: up to the one that holds the day before it.
    const QDate ultimo = PrimoDelMese(prima.addDays(-1));
    const QString mesi =
        ultimo == primo ? QStringLiteral("nel mese di ") + NomeMese(primo)
                        : QStringLiteral("nei mesi da ") + NomeMese(primo) + QStringLiteral(" a ") + NomeMese(ultimo);
    if (causa)
        *causa = QStringLiteral("nessuna revisione del contratto in vigore ") +
                 (ultimo == primo ? QStringLiteral("nel mese ") + mm
                                  : QStringLiteral("da ") + mm + QStringLiteral(" a ") +
                                        ultimo.toString(QStringLiteral("MM/yyyy"))) +
                 QStringLiteral(" (la prima vale ") + KVTDataConArticolo(QStringLiteral("dal"), prima) +
                 QStringLiteral("): ") + rimedio +
                 QStringLiteral(" nel contratto e salvare la nuova revisione");
    return QStringLiteral("Il cedolino di ") + NomeMese(primo) +
           QStringLiteral(" non può essere emesso: il contratto ") + numContratto +
           QStringLiteral(" non ha una revisione in vigore ") + mesi + QStringLiteral(" (la prima revisione vale da ") +
           NomeMese(prima) + QStringLiteral(").\r\n\r\nPer dare una revisione ") +
           (ultimo == primo ? QStringLiteral("a questo mese") : QStringLiteral("a questi mesi")) +
           QStringLiteral(" aprire il contratto in \"Contratti\", ") + rimedio +
           QStringLiteral(" e salvare, confermando l'inserimento della nuova revisione; poi emettere di nuovo "
                          "il cedolino.");
}

QString TKVTCedolino::NotaLiquidazione(const SKVTDatiContratto& contratto)
{
    QStringList voci;
    if (contratto.TredicesimaCompreso)
        voci << QStringLiteral("rateo tredicesima mensilità");
    if (contratto.TfrCompreso)
        voci << QStringLiteral("rateo TFR");
    if (contratto.FerieCompreso)
        voci << QStringLiteral("rateo ferie");
    return voci.isEmpty() ? QString()
                          : QStringLiteral("Gli importi liquidati includono ") + voci.join(QStringLiteral(", "));
}

QString TKVTCedolino::NomeMese(const QDate& mese)
{
    return TKVTMesiBloccati::NomeMese(mese);
}

QString TKVTCedolino::TestoDopoLicenziamento(const QDate& mese, const QDate& licenziamento, bool emissione,
                                             TKVTCausaCessazione causa)
{
    return TKVTMesiBloccati::TestoDopoLicenziamento(mese, licenziamento, emissione, causa);
}

QString TKVTCedolino::MeseDopoLicenziamento(const SKVTDatiContratto& contratto, const QDate& mese, bool emissione)
{
    const QDate l = contratto.DataLic;
    if (!l.isValid() || l <= DataNulla() || l <= contratto.DataAss || PrimoDelMese(mese) <= PrimoDelMese(l))
        return QString();
    return TestoDopoLicenziamento(mese, l, emissione, KVTCausaCessazioneRegistrata(contratto));
}

QString TKVTCedolino::MeseDopoIlTermine(const SKVTDatiContratto& contratto, const QDate& mese)
{
    const QDate fine = KVTUltimoGiornoRapporto(contratto);
    if (KVTDataRapportoImpostata(contratto.DataLic) || !KVTDataRapportoImpostata(fine) ||
        PrimoDelMese(mese) <= PrimoDelMese(fine))
        return QString();
    return QStringLiteral("il contratto a tempo determinato è terminato ") + KVTDataConArticolo(QStringLiteral("il"), fine) +
           QStringLiteral(", alla scadenza del termine: registrare la cessazione (\"Licenzia\") dal cedolino di ") +
           NomeMese(fine) +
           QStringLiteral(" per la liquidazione di TFR, ferie e tredicesima, oppure, per proseguire il rapporto, creare "
                          "una revisione del contratto con un termine successivo");
}

QString TKVTCedolino::ConsolidatoDa(const QString& numContratto, const QDate& mese)
{
    QString utente;
    QDateTime quando;
    TKVTDatabase db;
    if (db.Apri(QStringLiteral("SELECT ConsolidatoDa, ConsolidatoIl FROM tb_Cedolini WHERE Contratti_Num = ? AND "
                               "Data = ?"),
                {numContratto, PrimoDelMese(mese)}) &&
        !db.Eof())
    {
        db.First();
        utente = db.Fields(0).AsString();
        quando = db.Fields(1).AsDateTime();
    }
    if (utente.isEmpty())
    {
        // A month consolidated before who and when were stored with it: the lines of the two
        // commands that consolidated months, the payslip window's computation and the batch run.
        const QString mm = PrimoDelMese(mese).toString(QStringLiteral("MM/yyyy"));
        const std::optional<SKVTLog> riga = KVTUltimaRigaLog(
            {Area(numContratto) + QStringLiteral(": Elaborato ") + mm,
             QStringLiteral("Contratto ") + numContratto + QStringLiteral(": Elaborazione cedolino ") + mm});
        if (!riga || riga->Utente.isEmpty())
            return QString();
        utente = riga->Utente;
        quando = riga->Data;
    }
    return QStringLiteral("dall'utente ") + utente + u' ' + KVTDataConArticolo(QStringLiteral("il"), quando.date()) +
           QStringLiteral(" alle ") +
           quando.toString(QStringLiteral("HH:mm"));
}

bool TKVTCedolino::CreaCedolino(const SKVTDatiContratto& contratto, const SKVTInfoData& info, QString* causa)
{
    return Emetti(contratto, info, false, nullptr, causa);
}

bool TKVTCedolino::CreaNuovoCedolino(const SKVTDatiContratto& contratto, const SKVTInfoData& info, bool* presente,
                                     QString* causa)
{
    return Emetti(contratto, info, true, presente, causa);
}

bool TKVTCedolino::Emetti(const SKVTDatiContratto& contratto, const SKVTInfoData& info, bool soloNuovo, bool* presente,
                          QString* causa)
{
    if (presente)
        *presente = false;
    QString motivo;
    const auto rifiutato = [&](const QString& perche)
    {
        if (causa)
            *causa = perche;
        return false;
    };
    // A record without number is no revision (none is in force in the month): nothing to issue.
    if (contratto.NumContratto.isEmpty())
        return rifiutato(QStringLiteral("nessuna revisione del contratto in vigore nel mese"));
    if (!Consentito(contratto.NumContratto))
        return rifiutato(QStringLiteral("Operazione non consentita all'utente ") + UtenteCorrente.Utente);
    try
    {
        // The state is read under the lock of the contract month, after what another workstation
        // has committed: a month it has just consolidated (or, for a new month, issued) is left
        // as it is. The relationship's end and term are read once, under it too.
        const QDate primo = PrimoDelMese(info.Data);
        TKVTMesiBloccati mesi(contratto.NumContratto, primo, primo);
        if (const QString termine = MeseDopoIlTermine(contratto, info.Data); !termine.isEmpty())
        {
            mesi.Commit(); // nothing written
            return rifiutato(termine);
        }
        if (mesi.Presente(primo) && (soloNuovo || mesi.Consolidato(primo)))
        {
            if (presente)
                *presente = true;
            mesi.Commit(); // nothing written
            return rifiutato(mesi.Consolidato(primo) ? QStringLiteral("il cedolino è già elaborato e consolidato")
                                                     : QStringLiteral("il cedolino è già stato emesso"));
        }
        SKVTCedolino cedolino = InizializzaCedolino();
        cedolino.Data = info.Data;
        cedolino.Contratti_Num = contratto.NumContratto;
        cedolino.Stato = QStringLiteral("");
        cedolino.Comunicazioni = TKVTRegistroCessazione::NotaDelMese(contratto, primo, NotaLiquidazione(contratto));
        int stato = 0;
        if (!Salva(contratto, cedolino, true, stato))
        {
            if (stato == 2 || stato >= 4)
                mesi.Commit(); // refused before anything was written
            if (stato == 2)
                motivo = QStringLiteral("manca il cedolino del mese precedente: i cedolini di un contratto si "
                                        "emettono un mese dopo l'altro");
            else if (stato == 4)
                motivo = mesi.DopoLicenziamento(primo);
            else if (stato == 5)
                motivo = QStringLiteral("il contratto è stato nel frattempo cancellato da un'altra postazione");
            else
                motivo = QStringLiteral("l'intestazione del cedolino non è stata salvata");
            return rifiutato(motivo);
        }
        // A month issued before keeps its movements: writing the day rows again would add the
        // day's time to the rows the user has already corrected.
        if (stato != 3)
            if (const QString errore = ScriviGiorni(contratto, PrimoDelMese(info.Data), UltimoDelMese(info.Data));
                !errore.isEmpty())
                return rifiutato(errore);
        mesi.Commit();
        KVTAvvisaContrattoModificato(contratto.NumContratto);
        return true;
    }
    catch (const std::exception& e)
    {
        // The unit of work is rolled back; what went wrong goes to the caller's log line and message.
        motivo = QString::fromUtf8(e.what());
    }
    return rifiutato(motivo);
}

QString TKVTCedolino::ScriviGiorni(const SKVTDatiContratto& contratto, const QDate& dal, const QDate& al)
{
    SKVTWizardMovimenti w = InizializzaWizardMovimenti();
    w.Dal = dal;
    w.Al = al;
    w.Contratto = contratto;
    w.Criterio = 0;
    w.Operazione = 2;
    w.MovimentiTipi_Codice = QStringLiteral("ORD");
    w.Quantita = 0;
    w.Nascosto = 0;
    w.Periodo = true;
    TKVTMovimenti movimenti;
    if (movimenti.OperazioniAutomatiche(w))
        return QString();
    return movimenti.Annullata() ? OperazioneAnnullata
                                 : QStringLiteral("le righe dei giorni del mese non sono state scritte");
}

// ---------------------------------------------------------------------------------------------
// Working days

double TKVTCedolino::ContaGiorniLavorativi(const SKVTDatiContratto& contratto, int mese, int anno, bool perOrario) const
{
    return TKVTMovimentiElenco::ContaGiorniLavorativi(contratto, mese, anno, perOrario);
}

SKVTCedolino TKVTCedolino::CalcolaGiorniLavorativi(SKVTCedolino cedolino, const SKVTDatiContratto& contratto) const
{
    const int mese = cedolino.Data.month();
    const int anno = cedolino.Data.year();
    cedolino.GGLavContr = ContaGiorniLavorativi(contratto, mese, anno, true);
    cedolino.GGLavMese = ContaGiorniLavorativi(contratto, mese, anno, false);
    return cedolino;
}

// ---------------------------------------------------------------------------------------------
// Accruals and summaries

SKVTDettaglioAccumulatore TKVTCedolino::DettaglioAccumulatore(const QString& numContratto, const QString& codice,
                                                              const QDate& data)
{
    SKVTDettaglioAccumulatore d = InizializzaDettaglioAccumulatore();
    const QString voce = codice.trimmed().toUpper();
    const QDate primo = PrimoDelMese(data);
    const QDate precedente = primo.addMonths(-1);
    const int m = primo.month(), y = primo.year();
    const int pm = precedente.month(), py = precedente.year();
    const SKVTTipoMovimento tipo = TKVTMovimentiTipi().Trova(voce);
    d.Codice = voce;
    d.Descrizione = tipo.Descrizione;
    d.CodiceAccumulatore = tipo.CodiceAccumulatore;

    // Used or paid as the payouts count it; accrued on the accumulator code.
    const bool ferie = voce == QLatin1String("FER");
    d.QuantitaPrecedente = TKVTMovimentiForzature::Pagato(numContratto, voce, 1, 1900, pm, py, true);
    d.QuantitaMese = TKVTMovimentiForzature::Pagato(numContratto, voce, m, y, m, y, true);
    TKVTMovimentiElenco elenco;
    elenco.ImpostaNumContratto(numContratto);
    if (!d.CodiceAccumulatore.isEmpty())
    {
        d.MaturatoPrecedente = elenco.QuantitaAccumulatori(d.CodiceAccumulatore, 1, 1900, pm, py, 0);
        d.MaturatoMese = elenco.QuantitaAccumulatori(d.CodiceAccumulatore, m, y, m, y, 0);
        d.SaldoIniziale = d.MaturatoPrecedente - d.QuantitaPrecedente;
        d.SaldoFinale = d.SaldoIniziale + d.MaturatoMese - d.QuantitaMese;
    }

    // The history up to and including the month, newest month first.
    TKVTDatabase db;
    if (ferie)
        db.Apri(QStringLiteral("SELECT Voce AS Codice, Mese, Anno, ImportoBase AS Quantita FROM tb_Elaborato "
                               "WHERE Voce = 'FER' AND Contratto_Num = ? AND (Anno < ? OR (Anno = ? AND Mese <= ?)) "
                               "ORDER BY Anno DESC, Mese DESC"),
                {numContratto, y, y, m});
    else
        db.Apri(
            QStringLiteral("SELECT MovimentiTipi_Codice AS Codice, Descrizione, Mese, Anno, "
                           "COALESCE(QuantitaForzata, Quantita) AS Quantita FROM vw_Movimenti "
                           "WHERE MovimentiTipi_Codice IN (?, ?) AND Contratto_Num = ? AND Data <= ? "
                           "ORDER BY Anno DESC, Mese DESC, Data DESC, ID_Giorni DESC"),
            {voce, d.CodiceAccumulatore.isEmpty() ? voce : d.CodiceAccumulatore, numContratto, UltimoDelMese(primo)});
    for (db.First(); !db.Eof(); db.Next())
    {
        SKVTMovimento r = InizializzaMovimento();
        r.Contratto_Num = numContratto;
        r.MovimentiTipi_Codice = db.FieldByName(QStringLiteral("Codice")).AsString();
        r.Descrizione = ferie ? (tipo.Descrizione.isEmpty() ? voce : tipo.Descrizione)
                              : db.FieldByName(QStringLiteral("Descrizione")).AsString();
        r.Mese = db.FieldByName(QStringLiteral("Mese")).AsInteger();
        r.Anno = db.FieldByName(QStringLiteral("Anno")).AsInteger();
        r.Quantita = db.FieldByName(QStringLiteral("Quantita")).AsFloat();
        d.Elementi.append(r);
    }
    d.NumeroElementi = static_cast<int>(d.Elementi.size());
    return d;
}

SKVTElencoMovimentiCedolino TKVTCedolino::RiassuntoMovimenti(const QString& numContratto, const QDate& data,
                                                             bool soloVisibili)
{
    SKVTElencoMovimentiCedolino elenco;
    const QVariantList periodo{numContratto, PrimoDelMese(data), UltimoDelMese(data)};
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT MovimentiTipi_Codice, Ordinamento FROM vw_Movimenti WHERE Speciale = 0") +
                (soloVisibili ? QStringLiteral(" AND (Nascosto <> 1 OR Nascosto IS NULL)") : QString()) +
                QStringLiteral(" AND Contratto_Num = ? AND Data >= ? AND Data <= ? "
                               "GROUP BY MovimentiTipi_Codice, Ordinamento ORDER BY Ordinamento, MovimentiTipi_Codice"),
            periodo);
    for (db.First(); !db.Eof(); db.Next())
        elenco.Codici.append(db.FieldByName(QStringLiteral("MovimentiTipi_Codice")).AsString());
    elenco.NumeroCodici = static_cast<int>(elenco.Codici.size());

    db.Apri(QStringLiteral("SELECT Data, Contratto_Num, MovimentiTipi_Codice, Quantita, QuantitaNonAzzerata, Deposito, "
                           "SettCompetenzaContr, MeseCompetenzaContr, AnnoCompetenzaContr, Speciale, Azzerato "
                           "FROM vw_Movimenti WHERE Speciale = 0 AND Contratto_Num = ? AND Data >= ? AND Data <= ? "
                           "ORDER BY Data, Ordinamento, ID_Giorni"),
            periodo);
    for (db.First(); !db.Eof(); db.Next())
    {
        SKVTMovimento m = InizializzaMovimento();
        m.Data = db.FieldByName(QStringLiteral("Data")).AsDate();
        m.Contratto_Num = db.FieldByName(QStringLiteral("Contratto_Num")).AsString();
        m.MovimentiTipi_Codice = db.FieldByName(QStringLiteral("MovimentiTipi_Codice")).AsString();
        m.Quantita = db.FieldByName(QStringLiteral("Quantita")).AsFloat();
        m.QuantitaNonAzzerata = db.FieldByName(QStringLiteral("QuantitaNonAzzerata")).AsFloat();
        m.Deposito = db.FieldByName(QStringLiteral("Deposito")).AsInteger();
        m.SettCompetenzaContr = db.FieldByName(QStringLiteral("SettCompetenzaContr")).AsInteger();
        m.MeseCompetenzaContr = db.FieldByName(QStringLiteral("MeseCompetenzaContr")).AsInteger();
        m.AnnoCompetenzaContr = db.FieldByName(QStringLiteral("AnnoCompetenzaContr")).AsInteger();
        m.Speciale = db.FieldByName(QStringLiteral("Speciale")).AsInteger();
        m.Azzerato = db.FieldByName(QStringLiteral("Azzerato")).AsBoolean();
        elenco.Elementi.append(m);
    }
    elenco.NumeroElementi = static_cast<int>(elenco.Elementi.size());
    return elenco;
}

namespace
{
/// What the board of a month needs of the contract's revision in force on `giorno`: its hiring,
/// its last day (the dismissal, or the term of a fixed term: KVTUltimoGiornoRapporto) and rest day
/// (TKVTMovimentiElenco::VittoAlloggioDelMese); none without a revision.
std::optional<SKVTDatiContratto> PeriodoDelContratto(const QString& numContratto, const QDate& giorno)
{
    TKVTDatabase db;
    if (!db.Apri(QStringLiteral("SELECT DataAss, DataLic, GiornoRip, DataFineContratto, TipoAssunzione, "
                                "DataInizioVal, DataFineVal FROM tb_Contratti WHERE NumContratto = ? AND "
                                "DataInizioVal <= ? ORDER BY DataInizioVal DESC") +
                     TKVTDialetto::Limite(1),
                 {numContratto, giorno}) ||
        db.Eof())
        return std::nullopt;
    SKVTDatiContratto c = InizializzaDatiContratto();
    c.DataAss = db.Fields(0).AsDate();
    c.DataLic = db.Fields(1).AsDate();
    c.GiornoRip = db.Fields(2).AsInteger();
    c.DataFineContratto = db.Fields(3).AsDate();
    c.TipoAssunzione = db.Fields(4).AsString();
    c.DataInizioVal = db.Fields(5).AsDate();
    c.DataFineVal = db.Fields(6).AsDate();
    c.NumContratto = numContratto;
    c.Rapporto = KVTLeggiLimitiRapporto(numContratto);
    return c;
}
} // namespace

SKVTElencoRiassuntoMovimenti TKVTCedolino::MovimentiMese(const QString& numContratto, int mese, int anno, int speciale,
                                                         const QString& categoria)
{
    const QDate primo(anno, mese, 1);
    QString sql = QStringLiteral(
        "SELECT MovimentiTipi_Codice, Descrizione, "
        "CASE FissoDaContratto WHEN 'Pasti' THEN Pasti WHEN 'Pernott' THEN Pernott ELSE Quantita END AS QuantitaUtile, "
        "QuantitaForzata, FissoDaContratto, Data FROM vw_Movimenti "
        "WHERE Contratto_Num = ? AND Data >= ? AND Data <= ?");
    QVariantList parametri{numContratto, primo, UltimoDelMese(primo)};
    if (!categoria.isEmpty())
    {
        sql += QStringLiteral(" AND Categoria = ?");
        parametri << categoria;
    }
    if (speciale != -1)
    {
        sql += QStringLiteral(" AND Speciale = ?");
        parametri << speciale;
    }
    sql += QStringLiteral(" ORDER BY Ordinamento, Data, ID_Giorni");
    SKVTElencoRiassuntoMovimenti elenco;
    QDate giornoPeriodo;
    std::optional<SKVTDatiContratto> periodo;
    TKVTDatabase db;
    db.Apri(sql, parametri);
    for (db.First(); !db.Eof(); db.Next())
    {
        SKVTRiassuntoMovimento r;
        r.Mese = mese;
        r.Anno = anno;
        r.Contratto_Num = numContratto;
        r.MovimentiTipi_Codice = db.FieldByName(QStringLiteral("MovimentiTipi_Codice")).AsString();
        r.Descrizione = db.FieldByName(QStringLiteral("Descrizione")).AsString();
        r.QuantitaUtile = db.FieldByName(QStringLiteral("QuantitaUtile")).AsFloat();
        const QString fisso = db.FieldByName(QStringLiteral("FissoDaContratto")).AsString();
        if (fisso == QLatin1String("Pasti") || fisso == QLatin1String("Pernott"))
        {
            // The meals and nights of the revision in force on the row's day, in a part month those
            // of its days of employment; the monthly values of a month share their day.
            const QDate giorno = db.FieldByName(QStringLiteral("Data")).AsDate();
            if (giorno != giornoPeriodo)
            {
                giornoPeriodo = giorno;
                periodo = PeriodoDelContratto(numContratto, giorno);
            }
            if (periodo)
                r.QuantitaUtile = TKVTMovimentiElenco::VittoAlloggioDelMese(r.QuantitaUtile, *periodo, mese, anno);
        }
        const TKVTCampo forzata = db.FieldByName(QStringLiteral("QuantitaForzata"));
        r.QuantitaForzataNotNull = forzata.AsFloat();
        r.Forzato = forzata.IsNull() ? 0 : 1;
        elenco.Elementi.append(r);
    }
    elenco.NumeroElementi = static_cast<int>(elenco.Elementi.size());
    return elenco;
}

// ---------------------------------------------------------------------------------------------
// Forced quantities

bool TKVTCedolino::ImpostaForzatura(const QString& numContratto, int mese, int anno, const QString& codice,
                                    double quantita, const QString& unita, bool includiDepositi, bool soloAnno)
{
    if (!Consentito(numContratto))
        return false;
    // What no month holds: not a number, below 0, a percentage above 100, anything above the
    // largest amount of a month. The boxes of the page check each field more closely first.
    const TKVTValoriMese valori(QDate(anno, mese, 1));
    const QString voce = codice.trimmed().toUpper();
    const QString motivo =
        unita == QLatin1String("PERCENT") ? valori.Percentuale(voce, quantita) : valori.Importo(voce, quantita);
    if (!motivo.isEmpty())
    {
        KVTScriviLog(kSorgente,
                     QStringLiteral("ERRORE - ") + Area(numContratto) + QStringLiteral(": Inserimento forzatura ") +
                         voce + QStringLiteral(" %1/%2 non eseguito - ").arg(mese).arg(anno) + motivo,
                     99);
        return false;
    }
    TKVTTransazione transazione;
    TKVTMovimentiForzature::Imposta(numContratto, mese, anno, codice, quantita, unita, includiDepositi, soloAnno,
                                    kSorgente);
    transazione.Commit();
    return true;
}

bool TKVTCedolino::ImpostaForzaturaValore(const QString& numContratto, int mese, int anno, const QString& codice,
                                          double quantita, const QString& unita, bool includiDepositi)
{
    return ImpostaForzatura(numContratto, mese, anno, codice, quantita, unita, includiDepositi, false);
}

bool TKVTCedolino::RimuoviForzatura(const QString& numContratto, int mese, int anno, const QString& codice)
{
    if (!Consentito(numContratto))
        return false;
    const QString voce = codice.trimmed().toUpper();
    const QString periodo =
        QStringLiteral(" %1 %2/%3").arg(TKVTMovimentiTipi().Trova(voce).Descrizione, QString::number(mese),
                                        QString::number(anno));
    try
    {
        TKVTTransazione transazione;
        if (!TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_MovimentiForzature WHERE Contratto_Num = ? AND "
                                                 "MovimentiTipi_Codice = ? AND Mese = ? AND Anno = ?"),
                                  1, {numContratto, voce, mese, anno}))
            throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
        KVTScriviLog(kSorgente, Area(numContratto) + QStringLiteral(": Rimossa forzatura") + periodo, 1);
        transazione.Commit();
        return true;
    }
    catch (const EKVTDatabase&)
    {
        KVTScriviLog(
            kSorgente,
            QStringLiteral("ERRORE - ") + Area(numContratto) + QStringLiteral(": Rimozione forzatura") + periodo, 99);
        throw;
    }
}

// ---------------------------------------------------------------------------------------------
// Leave

SKVTDatiPermesso TKVTCedolino::DatiPermesso(const SKVTDatiContratto& contratto, const QString& codice, int mese,
                                            int anno)
{
    SKVTDatiPermesso p = InizializzaDatiPermesso();
    p.Codice = codice;
    const QDate primo(anno, mese, 1);
    const qint64 servizio = contratto.DataAss.daysTo(primo);
    const QVariantList periodo{contratto.NumContratto, QDate(anno, 1, 1), UltimoDelMese(primo)};
    const QString filtro = QStringLiteral(" AND Contratto_Num = ? AND Data >= ? AND Data <= ?");

    if (codice == QLatin1String("MAL"))
    {
        // The paid days of the calendar year: a movement of paid sickness counts one, and the
        // sickness days of the opening balance of a contract taken over count as used.
        p.QuantitaSpettante = KVTGiorniMalattiaPagati(servizio);
        p.QuantitaGoduta = Somma(
            QStringLiteral("SELECT COUNT(*) FROM vw_Movimenti WHERE MovimentiTipi_Codice IN ('MAL50', 'MAL100')") +
                filtro,
            periodo);
        p.QuantitaGoduta +=
            Somma(QStringLiteral("SELECT SUM(Quantita) FROM tb_Movimenti WHERE MovimentiTipi_Codice = 'MAL' AND "
                                 "Deposito = 1") +
                      filtro,
                  periodo);
        // The job retention as the accruals count it: the year of 365 days ending with the month's
        // last sickness day.
        const SKVTConservazionePosto posto =
            KVTConservazionePosto(contratto.NumContratto, contratto.DataAss, mese, anno);
        p.ConsPostoGoduta = posto.Usati();
        p.ConsPostoResidua = posto.Residui();
        p.ConsPostoStorico = posto.UsatiStorico;
    }
    else
    {
        if (codice == QLatin1String("FORM"))
            p.QuantitaSpettante = servizio > 365 ? 40 : 0;
        else if (codice == QLatin1String("VISMED"))
        {
            static const QStringList kLivelliRidotti = {QStringLiteral("BB"), QStringLiteral("BBS"),
                                                        QStringLiteral("BC")};
            if (contratto.Convivenza == 1)
                p.QuantitaSpettante = kLivelliRidotti.contains(contratto.Livello_Cod.trimmed().toUpper()) ? 12 : 16;
            else
                p.QuantitaSpettante = contratto.OreSett >= 30 ? 12 : std::floor(contratto.OreSett * 12 / 30);
        }
        p.QuantitaGoduta = Somma(
            QStringLiteral("SELECT SUM(Quantita / 60.0) FROM vw_Movimenti WHERE MovimentiTipi_Codice = ?") + filtro,
            QVariantList{codice.trimmed().toUpper()} + periodo);
    }
    p.QuantitaResidua = p.QuantitaSpettante - p.QuantitaGoduta;
    return p;
}
