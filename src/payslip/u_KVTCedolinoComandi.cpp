#include "u_KVTCedolinoComandi.h"

#include "U_kvtcalcolo_liquidazione_tfr.h"
#include "U_kvtcalcolo_passo.h"
#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "u_KVTCalcolo.h"
#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTGlobali.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTMovimenti.h"
#include "u_KVTPermessi.h"
#include "u_KVTPreavviso.h"
#include "u_KVTRegoleElaborazione.h"
#include "u_KVTUtils.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace
{

QString Area(const QString& numContratto)
{
    return QStringLiteral("CEDOLINO ") + numContratto;
}

QString Giorno(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

/// "mm/yyyy" of a month.
QString MeseAnno(const QDate& data)
{
    return data.toString(QStringLiteral("MM/yyyy"));
}

QDate PrimoDelMese(const QDate& data)
{
    return QDate(data.year(), data.month(), 1);
}

QDate UltimoDelMese(const QDate& data)
{
    return PrimoDelMese(data).addMonths(1).addDays(-1);
}

/// The cancel of the day rows of a command, told once its unit of work has ended.
struct Annullato
{
};

/// Whether the contract's worker is a woman: the worker's record's sex, read from the archive when
/// the contract was loaded without its persons.
bool Lavoratrice(const SKVTDatiContratto& c)
{
    QString sesso = c.Dipendente.Sesso.trimmed();
    if (sesso.isEmpty() && !c.Dipendente.Codice.trimmed().isEmpty())
    {
        TKVTDatabase db;
        if (db.Apri(QStringLiteral("SELECT Sesso FROM tb_Anagrafiche WHERE Codice = ?"), {c.Dipendente.Codice}) &&
            !db.Eof())
            sesso = db.Fields(0).AsString().trimmed();
    }
    return sesso.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0;
}

bool Licenziato(const SKVTDatiContratto& c)
{
    return c.DataLic.isValid() && c.DataLic > DataNulla() && c.DataLic > c.DataAss;
}

/// The rights check of every command: false, with the refusal line and the message ending
/// with `esito`, for a user who may not change payslips.
bool Consentito(const QString& numContratto, const QString& esito)
{
    if (KVTModificaConsentita(TKVTAmbito::Cedolini, TKVTCedolinoComandi::Sorgente, Area(numContratto)))
        return true;
    KVTInterazione().Messaggio(QStringLiteral("ERRORE: l'utente collegato può solo consultare i dati: ") + esito,
                               TKVTTipoMessaggio::Errore);
    return false;
}

/// Runs one statement of the commands; a database that cannot be reached is an error too.
void Esegui(const QString& sql, const QVariantList& parametri)
{
    if (!TKVTDatabase().Query(sql, 1, parametri))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
}

/// DataLic of every revision of the contract.
void ScriviDataLicenziamento(const QString& numContratto, const QDate& data)
{
    Esegui(QStringLiteral("UPDATE tb_Contratti SET DataLic = ? WHERE NumContratto = ?"), {data, numContratto});
}

/// The Sunday that starts the Sunday-to-Saturday week of the date.
QDate DomenicaDellaSettimana(const QDate& data)
{
    return TKVTDate(7).LimiteSettimana(data, 0).Data;
}

void AssegnaCompetenza(const SKVTDatiContratto& contratto, const QDate& dal, const QDate& al)
{
    if (!TKVTMovimenti().AssegnaCompetenza(contratto, QString(), dal, al))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
}

const QString kColonneMovimento =
    QStringLiteral("Contratto_Num, Data, MovimentiTipi_Codice, Quantita, QuantitaOriginale, EffettoRivalutazione, "
                   "Deposito, SettCompetenzaContr, MeseCompetenzaContr, AnnoCompetenzaContr, Speciale, Nascosto, "
                   "Imponibile, Azzerato, Automatico");

/// The header of the contract's month as stored; throws when the month has none.
SKVTCedolino Intestazione(const QString& numContratto, const QDate& mese)
{
    const SKVTCedolino h = TKVTCedolino().CaricaCedolino(numContratto, mese);
    if (h.Contratti_Num.isEmpty())
        throw EKVTDatabase(QStringLiteral("il cedolino di ") + TKVTCedolino::NomeMese(mese) +
                           QStringLiteral(" non esiste"));
    return h;
}

void SalvaIntestazione(const SKVTDatiContratto& contratto, const SKVTCedolino& h)
{
    if (!TKVTCedolino().SalvaCedolino(contratto, h, true))
        throw EKVTDatabase(QStringLiteral("il cedolino di ") + TKVTCedolino::NomeMese(h.Data) +
                           QStringLiteral(" non è stato salvato"));
}
} // namespace

const QString TKVTCedolinoComandi::Sorgente = QStringLiteral("Tform_KVTCedolino");

// ---------------------------------------------------------------------------------------------
// Issue

TKVTCedolinoComandi::TKVTEmissione TKVTCedolinoComandi::EmettiProssimo(const QString& numContratto,
                                                                       const SKVTDatiContratto& mostrato, bool chiedi)
{
    m_meseEmesso = QDate();
    m_revisioneEmessa = InizializzaDatiContratto();
    m_licenziamentoNoto = false;
    IKVTInterazione& interazione = KVTInterazione();
    const QDate mese = TKVTCedolino().ProssimoMese(mostrato);
    const SKVTInfoData info = TKVTDate(1).InfoData(mese);
    const QString nomeMese = info.TestoMese + u' ' + QString::number(info.Anno);
    const QDate primo(info.Anno, info.Mese, 1);
    // The whole issue waits in vain for another workstation once at most.
    const TKVTMesiBloccati::Comando comando(numContratto, primo);
    // The revision in force on the month's 1st as the database holds it now: another
    // workstation may have dismissed the worker since the window read the contract.
    TKVTContratti contratti;
    const auto revisioneAttuale = [&]
    { return contratti.CaricaCompletoAllaData(numContratto, primo, 0, false, primo); };
    const SKVTDatiContratto revisione = revisioneAttuale();
    // A dismissed contract has no month after the dismissal's: said before anything is asked.
    if (const QString fine = TKVTCedolino::MeseDopoLicenziamento(revisione, mese); !fine.isEmpty())
    {
        interazione.Messaggio(fine, TKVTTipoMessaggio::Avviso);
        m_licenziamentoNoto = !TKVTCedolino::MeseDopoLicenziamento(mostrato, mese).isEmpty();
        return TKVTEmissione::DopoLicenziamento;
    }
    // A month without a revision of the contract in force is not attempted: the user is told
    // which months lack one and how to give them one.
    QString causa;
    const QString mancante = TKVTCedolino().RevisioneMancante(numContratto, mese, &causa);
    if (!mancante.isEmpty())
    {
        interazione.Messaggio(mancante, TKVTTipoMessaggio::Avviso);
        KVTScriviLog(Sorgente,
                     QStringLiteral("ERRORE - CEDOLINO ") + numContratto +
                         QStringLiteral(": Impossibile creare il cedolino di ") + nomeMese + QStringLiteral(" - ") +
                         causa,
                     99);
        return TKVTEmissione::Rifiutato;
    }
    // Issuing the next month is the routine step of the month's work: Enter goes on.
    if (chiedi && !interazione.DomandaPredefinitaSi(
                      QStringLiteral("Inserire un nuovo cedolino?\r\n\r\nIl cedolino sarà valido per il mese di ") +
                          nomeMese,
                      TKVTTipoMessaggio::Informazione))
        return TKVTEmissione::NonConfermato;
    // What went wrong, in the message and the log line; a month or contract busy on another
    // workstation past the longest wait is said as such, and nothing was written.
    const auto fallito = [&](const QString& motivo)
    {
        KVTScriviLog(Sorgente,
                     QStringLiteral("ERRORE - CEDOLINO ") + numContratto +
                         QStringLiteral(": Impossibile creare il cedolino di ") + nomeMese + QStringLiteral(" - ") +
                         motivo,
                     99);
        if (TKVTMesiBloccati::Comando::Occupato())
        {
            interazione.Messaggio(motivo + QStringLiteral("\r\n\r\nIl cedolino di ") + nomeMese +
                                      QStringLiteral(" non è stato emesso."),
                                  TKVTTipoMessaggio::Avviso);
            return TKVTEmissione::Occupato;
        }
        interazione.Messaggio(QStringLiteral("ERRORE: il cedolino di ") + nomeMese +
                                  QStringLiteral(" non è stato emesso.\r\n\r\nCausa: ") + motivo,
                              TKVTTipoMessaggio::Errore);
        return TKVTEmissione::Fallito;
    };
    // The new month is computed with the seniority increments as of its 1st, brought up to date in
    // the month's unit of work under the contract's own lock (taken before the month's): a month
    // that is not issued leaves them as they were. The month is issued only when it is still new:
    // another workstation may have issued it (or even computed it) since the month was chosen, and
    // that month is left as it is. What happened is said once the month's unit of work has ended.
    bool presente = false;
    bool emesso = false;
    try
    {
        TKVTTransazione unita;
        TKVTMesiBloccati::BloccaContratto(numContratto);
        contratti.AggiornaScatti(revisione, primo);
        m_meseEmesso = primo;
        m_revisioneEmessa = revisione;
        emesso = TKVTCedolino().CreaNuovoCedolino(revisione, info, &presente, &causa);
        if (emesso)
            unita.Commit();
    }
    catch (const EKVTDatabase& e)
    {
        emesso = false;
        causa = e.Messaggio();
    }
    if (!m_meseEmesso.isValid())
        return fallito(causa);
    if (emesso)
    {
        KVTScriviLog(Sorgente,
                     QStringLiteral("CEDOLINO ") + numContratto + QStringLiteral(": Emesso cedolino di ") + nomeMese, 1);
        return TKVTEmissione::Emesso;
    }
    if (presente)
    {
        interazione.Messaggio(QStringLiteral("Il cedolino di ") + nomeMese +
                                  QStringLiteral(" è stato appena emesso da un'altra postazione: non è stato "
                                                 "emesso di nuovo.\r\n\r\nL'elenco dei cedolini viene "
                                                 "aggiornato."),
                              TKVTTipoMessaggio::Avviso);
        return TKVTEmissione::Presente;
    }
    if (const QString fine = TKVTCedolino::MeseDopoLicenziamento(revisioneAttuale(), mese); !fine.isEmpty())
    {
        // Dismissed by another workstation while the question was open: nothing was written.
        interazione.Messaggio(fine, TKVTTipoMessaggio::Avviso);
        return TKVTEmissione::DopoLicenziamento;
    }
    if (causa == TKVTCedolino::OperazioneAnnullata)
    {
        // "Annulla" in the progress window of the day rows.
        interazione.Messaggio(causa, TKVTTipoMessaggio::Avviso);
        return TKVTEmissione::Annullato;
    }
    return fallito(causa);
}

// ---------------------------------------------------------------------------------------------
// Computation

bool TKVTCedolinoComandi::ElaboraCedolino(const SKVTDatiContratto& contratto, int mese, int anno, QString* errore)
{
    QString causa;
    bool riuscito = false;
    if (!KVTModificaConsentita(TKVTAmbito::Cedolini, Sorgente, Area(contratto.NumContratto)))
        causa = QStringLiteral("Operazione non consentita all'utente ") + UtenteCorrente.Utente;
    else
    {
        try
        {
            // Left without Commit after a failure, the unit keeps nothing of the month (nor of
            // the caller's unit it belongs to). A month after the month of the dismissal is not
            // computed: the contract had ended. The locks go to the month after the newest, as
            // the consolidation that follows reopens the later months.
            const QDate primo(anno, mese, 1);
            TKVTMesiBloccati mesi(contratto.NumContratto, primo);
            causa = mesi.DopoLicenziamento(primo, false);
            if (causa.isEmpty() && TKVTCalcolo::ElaboraMese(contratto, mese, anno, &causa))
            {
                if (TKVTCedolino().ConsolidaCedolino(contratto.NumContratto, primo))
                {
                    mesi.Commit();
                    riuscito = true;
                }
                else
                    causa = QStringLiteral("il cedolino del mese non esiste");
            }
        }
        catch (const EKVTDatabase& e)
        {
            causa = e.Messaggio();
        }
    }
    if (errore)
        *errore = riuscito ? QString() : causa;
    return riuscito;
}

namespace
{
/// The months "Elabora" plans, oldest first: every open month or, when none is open and the newest
/// month is shown, the newest month computed again.
struct SPianoElabora
{
    QList<QDate> Mesi;
    /// The newest month, consolidated, is computed again.
    bool Ricalcolo = false;
    /// The contract has months.
    bool Emessi = false;
};

SPianoElabora Pianifica(const QList<SKVTCedolino>& cedolini, bool ultimoMostrato)
{
    SPianoElabora piano;
    piano.Emessi = !cedolini.isEmpty();
    for (const SKVTCedolino& c : cedolini)
        if (c.Stato != TKVTCedolino::StatoConsolidato)
            piano.Mesi.append(PrimoDelMese(c.Data));
    if (piano.Mesi.isEmpty() && ultimoMostrato && !cedolini.isEmpty())
    {
        piano.Mesi.append(PrimoDelMese(cedolini.last().Data));
        piano.Ricalcolo = true;
    }
    return piano;
}

/// The question before the planned months are computed, naming them.
QString DomandaElabora(const SPianoElabora& piano)
{
    const auto nome = [](const QDate& mese)
    { return TKVTDate().NomeMese(mese.month()) + u' ' + QString::number(mese.year()); };
    const QList<QDate>& mesi = piano.Mesi;
    if (piano.Ricalcolo)
        return QStringLiteral("Il cedolino di ") + nome(mesi.first()) +
               QStringLiteral(" è già elaborato e consolidato: verrà elaborato di nuovo, continuare?");
    if (mesi.size() == 1)
        return QStringLiteral("Verrà elaborato 1 cedolino non elaborato (") + nome(mesi.first()) +
               QStringLiteral("), continuare?");
    return QStringLiteral("Verranno elaborati %1 cedolini non elaborati (da %2 a %3), continuare?")
        .arg(mesi.size())
        .arg(nome(mesi.first()), nome(mesi.last()));
}

/// One month of "Elabora", in one unit of work: the month's state is read under the lock of the
/// contract month that the batch run and the computation take, and under the lock of the month
/// after it, whose batch computation reads this month's state: what another workstation committed
/// is seen, and it waits for this month. Reading, computing and consolidating the month are one
/// unit. With a valid `scatti` the seniority increments are brought up to date as of that month
/// first, in the same unit, under the contract's own lock and the month's locks, so that a month
/// busy on another workstation leaves them as they were too. The decision carried out; none when
/// the month failed (rolled back), with the cause in `causa`.
std::optional<TKVTRegoleElaborazione::TKVTScelta> ElaboraMese(const QString& numContratto, const QDate& primo,
                                                              bool ricalcolo, const QDate& scatti, QString& causa)
{
    try
    {
        std::optional<TKVTTransazione> conScatti;
        if (scatti.isValid())
        {
            conScatti.emplace();
            TKVTMesiBloccati::BloccaContratto(numContratto);
        }
        TKVTMesiBloccati mesi(numContratto, primo, primo.addMonths(1));
        if (scatti.isValid())
        {
            TKVTContratti contratti;
            contratti.AggiornaScatti(contratti.CaricaContratto(numContratto, scatti, 0, false, false, scatti, false),
                                     scatti);
        }
        const TKVTRegoleElaborazione::TKVTScelta scelta =
            TKVTRegoleElaborazione({primo, mesi.Stati(), mesi.ContrattoPresente(), mesi.Licenziamento()})
                .Elabora(ricalcolo)
                .Scelta;
        if (scelta == TKVTRegoleElaborazione::TKVTScelta::Elabora)
        {
            const SKVTDatiContratto revisione =
                TKVTContratti().CaricaContratto(numContratto, primo, 0, false, false, primo, true);
            if (!TKVTCedolinoComandi::ElaboraCedolino(revisione, primo.month(), primo.year(), &causa))
                return std::nullopt;
        }
        // A month left as it was has nothing to keep but the locks (and the increments), which
        // the commit frees; a failed month is rolled back.
        mesi.Commit();
        if (conScatti)
            conScatti->Commit();
        return scelta;
    }
    catch (const EKVTDatabase& e)
    {
        causa = e.Messaggio();
        return std::nullopt;
    }
}

/// A month refused because its TFR revaluation awaits a coefficient ISTAT has not published yet
/// (kept in `provvisoria`): once the month's unit of work has ended, the user is asked whether to
/// settle it provisionally with the newest published one; Yes computes the month again so, and logs
/// it. The decision carried out; none when the month stays refused (asked No, or refused for
/// another cause), with the cause in `causa`.
std::optional<TKVTRegoleElaborazione::TKVTScelta> ElaboraConTFRProvvisorio(TKVTLiquidazioneTFRProvvisoria& provvisoria,
                                                                        const QString& numContratto,
                                                                        const QDate& primo, bool ricalcolo,
                                                                        const QDate& scatti, QString& causa)
{
    if (!provvisoria.Attesa() || provvisoria.Consentita() ||
        !KVTInterazione().Domanda(TKVTLiquidazioneTFRProvvisoria::Domanda(*provvisoria.Attesa(), primo),
                                  TKVTTipoMessaggio::Avviso))
        return std::nullopt;
    provvisoria.Consenti();
    causa.clear();
    const std::optional<TKVTRegoleElaborazione::TKVTScelta> scelta =
        ElaboraMese(numContratto, primo, ricalcolo, scatti, causa);
    if (scelta == TKVTRegoleElaborazione::TKVTScelta::Elabora)
        KVTScriviLog(TKVTCedolinoComandi::Sorgente,
                     Area(numContratto) + QStringLiteral(": Cedolino ") + MeseAnno(primo) + QStringLiteral(": ") +
                         TKVTLiquidazioneTFRProvvisoria::Testo(
                             TKVTLiquidazioneTFRProvvisoria::Carica(numContratto, primo.month(), primo.year())),
                     1);
    return scelta;
}

/// The error box of a month that failed, with its cause; `seguono`: planned months after it were
/// not computed.
QString TestoFallimento(const QDate& mese, const QString& causa, bool seguono)
{
    return QStringLiteral("Si sono verificati degli errori in elaborazione: \r\n\r\nCedolino di ") +
           TKVTCedolino::NomeMese(mese) + QStringLiteral(": ") + causa + QStringLiteral("\r\n\r\nIl cedolino di ") +
           TKVTCedolino::NomeMese(mese) + QStringLiteral(" resta aperto") +
           (seguono ? QStringLiteral(" e i cedolini successivi non sono stati elaborati") : QString()) + u'.';
}

/// What "Elabora" found done by another workstation meanwhile, told once after the run: the months
/// consolidated, those left since a later month is consolidated, those deleted (each "Febbraio
/// 2025"); empty when none.
QString AvvisoSaltati(const QStringList& giaConsolidati, const QStringList& nonRicalcolati,
                      const QStringList& eliminati)
{
    QStringList avvisi;
    if (!giaConsolidati.isEmpty())
        avvisi << (giaConsolidati.size() == 1
                       ? QStringLiteral("Il cedolino di ") + giaConsolidati.first() +
                             QStringLiteral(" è stato nel frattempo elaborato e consolidato da un'altra postazione: "
                                            "non è stato elaborato di nuovo.")
                       : QStringLiteral("I cedolini di ") + giaConsolidati.join(QStringLiteral(", ")) +
                             QStringLiteral(" sono stati nel frattempo elaborati e consolidati da un'altra "
                                            "postazione: non sono stati elaborati di nuovo."));
    if (!nonRicalcolati.isEmpty())
        avvisi << QStringLiteral("Il cedolino di ") + nonRicalcolati.join(QStringLiteral(", ")) +
                      QStringLiteral(" non è stato elaborato: i cedolini successivi sono già consolidati e "
                                     "verrebbero riaperti. Per elaborarlo di nuovo, sbloccare il primo cedolino "
                                     "successivo (\"Cedolino bloccato\") e ripetere l'elaborazione.");
    if (!eliminati.isEmpty())
        avvisi << QStringLiteral("Il cedolino di ") + eliminati.join(QStringLiteral(", ")) +
                      QStringLiteral(" è stato nel frattempo cancellato da un'altra postazione: non è stato "
                                     "elaborato.");
    return avvisi.join(QStringLiteral("\r\n\r\n"));
}
} // namespace

bool TKVTCedolinoComandi::Elabora(const QString& numContratto, bool chiedi, bool ultimoMostrato)
{
    m_esito = TKVTEsito::NonAvviato;
    m_elaborati = 0;
    m_meseFallito = QDate();
    m_errore.clear();
    m_saltati.clear();
    IKVTInterazione& interazione = KVTInterazione();
    if (!Consentito(numContratto, QStringLiteral("i cedolini non sono stati elaborati.")))
        return false;
    if (numContratto.isEmpty())
    {
        interazione.Messaggio(QStringLiteral("Nessun cedolino selezionato"), TKVTTipoMessaggio::Avviso);
        return false;
    }
    interazione.ElaboraMessaggi();

    // The list is only the plan: each month is read again and decided under its lock below, since
    // a batch run of another workstation may consolidate it meanwhile.
    SPianoElabora piano;
    try
    {
        int conteggio = 0;
        piano = Pianifica(TKVTCedolino().ElencoCedolini(numContratto, DataNulla(), conteggio), ultimoMostrato);
    }
    catch (const EKVTDatabase& e)
    {
        m_esito = TKVTEsito::Fallito;
        m_errore = e.Messaggio();
        interazione.Messaggio(QStringLiteral("Si sono verificati degli errori in elaborazione: \r\n\r\n") + m_errore,
                              TKVTTipoMessaggio::Errore);
        KVTScriviLog(Sorgente, QStringLiteral("ERRORE - ") + Area(numContratto) + QStringLiteral(": Elaborazione"), 99);
        return false;
    }
    const QList<QDate>& mesi = piano.Mesi;
    // Whatever is computed is asked about first, naming the months. Nothing to do asks nothing.
    // Computing the months is the routine step of the month's work: Enter goes on.
    if (chiedi && !mesi.isEmpty() &&
        !interazione.DomandaPredefinitaSi(DomandaElabora(piano), TKVTTipoMessaggio::Informazione))
        return false;
    if (mesi.isEmpty() && piano.Emessi)
    {
        // Every month is already computed and consolidated (by another workstation, when the
        // window still showed one open): nothing runs, and the user is told.
        interazione.Messaggio(QStringLiteral("Non ci sono cedolini da elaborare: tutti i cedolini del contratto sono "
                                             "già elaborati e consolidati."),
                              TKVTTipoMessaggio::Informazione);
        m_esito = TKVTEsito::Completato;
        return true;
    }
    // From here the run waits in vain for another workstation once at most: a month, or the
    // contract's increments, busy past the longest wait ends it with the busy message.
    std::optional<TKVTMesiBloccati::Comando> comando;
    if (!mesi.isEmpty())
        comando.emplace(numContratto, mesi.first(), mesi.last());
    // The seniority increments are brought up to date, as of the newest month to compute, in the
    // unit of work of the first month, before the months read them (loading a contract stores
    // nothing).
    QDate scatti = mesi.isEmpty() ? QDate() : mesi.last();

    const std::unique_ptr<IKVTProgresso> progresso = interazione.NuovoProgresso();
    progresso->Avvia(QStringLiteral("Elaborazione cedolini"), piano.Ricalcolo ? 0 : static_cast<int>(mesi.size()));
    m_esito = TKVTEsito::Completato;
    // A dismissal month whose TFR revaluation waits for a coefficient ISTAT has not published yet
    // is refused first; the user is then asked whether to settle it provisionally.
    TKVTLiquidazioneTFRProvvisoria provvisoria;
    QStringList giaConsolidati, nonRicalcolati, eliminati;
    // A month left as it is: kept in the list of the months skipped, and the reason logged.
    const auto salta = [&](QStringList& elenco, const QDate& mese, const QString& motivo)
    {
        elenco << TKVTCedolino::NomeMese(mese);
        m_saltati.append(mese);
        KVTScriviLog(Sorgente, Area(numContratto) + QStringLiteral(": Cedolino ") + MeseAnno(mese) + motivo, 1);
    };
    for (qsizetype i = 0; i < mesi.size(); ++i)
    {
        const QDate primo = mesi[i];
        interazione.ElaboraMessaggi();
        if (!progresso->Avanza(QStringLiteral("Elaboro Contratto: ") + numContratto + QStringLiteral(" - Anno: ") +
                               primo.toString(QStringLiteral("yyyy")) + QStringLiteral(" - Mese: ") +
                               primo.toString(QStringLiteral("MM"))))
        {
            m_esito = TKVTEsito::Annullato;
            break;
        }

        QString causa;
        std::optional<TKVTRegoleElaborazione::TKVTScelta> scelta =
            ElaboraMese(numContratto, primo, piano.Ricalcolo, scatti, causa);
        if (!scelta)
            scelta = ElaboraConTFRProvvisorio(provvisoria, numContratto, primo, piano.Ricalcolo, scatti, causa);
        scatti = QDate();
        if (scelta == TKVTRegoleElaborazione::TKVTScelta::Elabora)
        {
            ++m_elaborati;
            KVTScriviLog(Sorgente, Area(numContratto) + QStringLiteral(": Elaborato ") + MeseAnno(primo), 1);
            continue;
        }
        if (scelta == TKVTRegoleElaborazione::TKVTScelta::Consolidato)
        {
            salta(giaConsolidati, primo, QStringLiteral(" presente ed elaborato"));
            continue;
        }
        if (scelta == TKVTRegoleElaborazione::TKVTScelta::Successivi)
        {
            salta(nonRicalcolati, primo, QStringLiteral(" non elaborato, cedolini successivi consolidati"));
            continue;
        }
        if (scelta == TKVTRegoleElaborazione::TKVTScelta::Assente)
        {
            salta(eliminati, primo, QStringLiteral(" non più presente"));
            continue;
        }

        // The month failed: it stays open and the run stops there.
        if (causa.isEmpty())
            causa = QStringLiteral("errore sconosciuto");
        m_esito = TKVTEsito::Fallito;
        m_meseFallito = primo;
        m_errore = causa;
        KVTScriviLog(Sorgente,
                     QStringLiteral("ERRORE - ") + Area(numContratto) + QStringLiteral(": Elaborazione ") +
                         MeseAnno(primo),
                     99);
        progresso->Termina(QStringLiteral("Elaborazione interrotta"));
        interazione.Messaggio(TestoFallimento(primo, causa, i + 1 < mesi.size()), TKVTTipoMessaggio::Errore);
        break;
    }
    interazione.ElaboraMessaggi();

    // What was found done by another workstation meanwhile is told, once, after the run.
    if (const QString avviso = AvvisoSaltati(giaConsolidati, nonRicalcolati, eliminati); !avviso.isEmpty())
        interazione.Messaggio(avviso, TKVTTipoMessaggio::Informazione);
    return m_esito == TKVTEsito::Completato;
}

// ---------------------------------------------------------------------------------------------
// Dismissal

bool TKVTCedolinoComandi::Licenzia(SKVTDatiContratto& contratto, const SKVTCedolino& cedolino)
{
    QString risposta;
    if (!KVTInterazione().InputBox(
            QStringLiteral("Licenziamento dipendente"),
            QStringLiteral("Inserire la data di licenziamento del dipendente nel formato GG/MM/AAAA.\r\n\r\nLa data "
                           "sarà mostrata nella scheda \"Anagrafica Contratto\" della finestra dei contratti, dove "
                           "non si può modificare: per correggerla, annullare il licenziamento con \"Annulla "
                           "licenziamento\" dal cedolino del mese del licenziamento e licenziare di nuovo con la "
                           "data giusta."),
            risposta) ||
        risposta.trimmed().isEmpty())
        return false;
    const QDate data = KVTDataDaTesto(risposta);
    if (!data.isValid() || data <= DataNulla())
    {
        // Never another date than the one typed: the dismissal is not recorded, and the user is told.
        KVTInterazione().Messaggio(KVTMessaggioDataOraNonValida(risposta, TKVTFormaDataOra::Giorno) +
                                       QStringLiteral("\r\n\r\nIl licenziamento non è stato registrato."),
                                   TKVTTipoMessaggio::Avviso);
        return false;
    }
    // The notice, asked before any lock is taken. A fixed-term contract ending on its term ends at
    // the term; any other end is a dismissal, as the command says, or the worker's resignation when
    // the user answers No. An end that owes no notice says so; otherwise the clerk says whether the
    // notice was worked or is paid in lieu, in the end's month (a resignation's notice is half a
    // dismissal's).
    TKVTCausaCessazione causa = TKVTCausaCessazione::Licenziamento;
    double giorniIndennita = 0;
    if (!Consentito(contratto.NumContratto, QStringLiteral("il licenziamento non è stato registrato.")))
        return false;
    if (!contratto.NumContratto.isEmpty() && cedolino.Contratti_Num == contratto.NumContratto &&
        !Licenziato(contratto) && data > contratto.DataAss)
    {
        SKVTDatiContratto licenziato = contratto;
        licenziato.DataLic = data;
        try
        {
            const bool donna = Lavoratrice(contratto);
            if (KVTCausaCessazione(contratto, data, causa) != TKVTCausaCessazione::Termine &&
                !KVTInterazione().DomandaPredefinitaSi(
                    QStringLiteral("Il rapporto di lavoro termina il %1 per licenziamento?\r\n\r\nSì: licenziamento "
                                   "(nel cedolino \"%2\").\r\nNo: dimissioni %3 (\"%4\").")
                        .arg(Giorno(data), KVTNotaCessazione(TKVTCausaCessazione::Licenziamento, donna, data),
                             donna ? QStringLiteral("della lavoratrice") : QStringLiteral("del lavoratore"),
                             KVTNotaCessazione(TKVTCausaCessazione::Dimissioni, donna, data)),
                    TKVTTipoMessaggio::Informazione))
                causa = TKVTCausaCessazione::Dimissioni;
            const bool dimissioni = causa == TKVTCausaCessazione::Dimissioni;
            const QString fine = (dimissioni ? QStringLiteral("Le dimissioni del ") : QStringLiteral("Il licenziamento del ")) +
                                 Giorno(data);
            const QString senza =
                KVTTestoSenzaPreavviso(KVTSenzaPreavviso(licenziato, data, KVTGiorniProva(licenziato)));
            if (!senza.isEmpty())
                KVTInterazione().Messaggio(fine +
                                               (dimissioni ? QStringLiteral(" non comportano")
                                                           : QStringLiteral(" non comporta")) +
                                               QStringLiteral(" preavviso né indennità sostitutiva: ") + senza + u'.',
                                           TKVTTipoMessaggio::Informazione);
            else
            {
                const SKVTPreavviso preavviso =
                    KVTPreavviso(contratto.OreSett, contratto.DataAss, data, KVTGiorniPreavvisoLivello(licenziato));
                const double giorni = dimissioni ? preavviso.Dimissioni : preavviso.Licenziamento;
                if (KVTInterazione().Domanda(
                        fine +
                            (dimissioni ? QStringLiteral(" comportano") : QStringLiteral(" comporta")) +
                            QStringLiteral(" un preavviso di %1 giorni di calendario.\r\n\r\nIl preavviso è "
                                           "pagato con l'indennità sostitutiva?\r\n\r\nSì: l'indennità sostitutiva "
                                           "del preavviso (%1 giorni) è pagata nel cedolino di ")
                                .arg(KVTNumeroItaliano(giorni, 2, true, true)) +
                            TKVTCedolino::NomeMese(data) + QStringLiteral(".\r\nNo: il preavviso è stato lavorato."),
                        TKVTTipoMessaggio::Avviso))
                    giorniIndennita = giorni;
            }
        }
        catch (const EKVTDatabase& e)
        {
            KVTInterazione().Messaggio(QStringLiteral("ERRORE: il licenziamento non è stato registrato:\r\n\r\n") +
                                           e.Messaggio(),
                                       TKVTTipoMessaggio::Errore);
            return false;
        }
    }
    return RegistraLicenziamento(contratto, cedolino, data, causa, giorniIndennita);
}

bool TKVTCedolinoComandi::RegistraLicenziamento(SKVTDatiContratto& contratto, const SKVTCedolino& cedolino,
                                                const QDate& data, TKVTCausaCessazione causa, double giorniIndennita)
{
    const QString n = contratto.NumContratto;
    IKVTInterazione& interazione = KVTInterazione();
    if (!Consentito(n, QStringLiteral("il licenziamento non è stato registrato.")))
        return false;
    if (n.isEmpty() || cedolino.Contratti_Num != n)
    {
        interazione.Messaggio(QStringLiteral("Nessun cedolino selezionato"), TKVTTipoMessaggio::Avviso);
        return false;
    }
    if (!data.isValid() || data <= DataNulla())
        return false;
    if (Licenziato(contratto))
    {
        interazione.Messaggio(QStringLiteral("ERRORE: il dipendente risulta già licenziato il ") +
                                  Giorno(contratto.DataLic) +
                                  QStringLiteral(": annullare prima quel licenziamento."),
                              TKVTTipoMessaggio::Errore);
        return false;
    }
    if (data <= contratto.DataAss)
    {
        interazione.Messaggio(QStringLiteral("ERRORE: la data di licenziamento ") + Giorno(data) +
                                  QStringLiteral(" deve essere successiva alla data di assunzione ") +
                                  Giorno(contratto.DataAss) +
                                  QStringLiteral(": il licenziamento non è stato registrato."),
                              TKVTTipoMessaggio::Errore);
        return false;
    }

    SKVTDatiContratto licenziato = contratto;
    licenziato.DataLic = data;
    const QDate fineMese = UltimoDelMese(data);
    const TKVTMesiBloccati::Comando comando(n, std::min(PrimoDelMese(data), PrimoDelMese(cedolino.Data)));
    try
    {
        // The months from the shown one (or the dismissal's, when earlier) on, with every later
        // one: nobody issues or computes a month of the contract meanwhile.
        TKVTMesiBloccati mesi(n, std::min(PrimoDelMese(data), PrimoDelMese(cedolino.Data)));
        QString rifiuto;
        if (mesi.Licenziamento().isValid())
            rifiuto = QStringLiteral("ERRORE: il dipendente risulta già licenziato il ") + Giorno(mesi.Licenziamento()) +
                      QStringLiteral(": annullare prima quel licenziamento.");
        else if (mesi.Ultimo() > PrimoDelMese(data))
        {
            // After the dismissal the contract has no month: those already issued would be left
            // after the end of the employment.
            const QDate dopo = PrimoDelMese(data).addMonths(1);
            rifiuto = QStringLiteral("ERRORE: il licenziamento del ") + Giorno(data) +
                      QStringLiteral(" non è stato registrato: esistono già i cedolini successivi al mese del "
                                     "licenziamento (da ") +
                      TKVTCedolino::NomeMese(dopo) +
                      QStringLiteral(" in poi), che un contratto terminato non può avere.\r\n\r\nCancellare prima "
                                     "quei cedolini (\"Cancella\" dal cedolino di ") +
                      TKVTCedolino::NomeMese(dopo) + QStringLiteral("), poi registrare il licenziamento.");
        }
        if (!rifiuto.isEmpty())
        {
            mesi.Commit(); // nothing written
            interazione.Messaggio(rifiuto, TKVTTipoMessaggio::Errore);
            return false;
        }
        ScriviDataLicenziamento(n, data);
        AssegnaCompetenza(licenziato, DomenicaDellaSettimana(data), data);

        // The rest of the month: its ordinary movements are kept aside for the undo, then
        // removed; what the removal leaves (opening balances, accruals, monthly values) is not
        // kept aside.
        const QVariantList resto{n, data, fineMese};
        Esegui(QStringLiteral("DELETE FROM tb_MovimentiLicenziamento WHERE Contratto_Num = ?"), {n});
        Esegui(QStringLiteral("INSERT INTO tb_MovimentiLicenziamento (ID_Giorni, DataLic, ") + kColonneMovimento +
                   QStringLiteral(") SELECT ID_Giorni, ?, ") + kColonneMovimento +
                   QStringLiteral(" FROM tb_Movimenti WHERE Contratto_Num = ? AND Data > ? AND Data <= ?"),
               QVariantList{data} + resto);
        if (data < fineMese)
        {
            SKVTWizardMovimenti w = InizializzaWizardMovimenti();
            w.Dal = data.addDays(1);
            w.Al = fineMese;
            w.Contratto = licenziato;
            w.Criterio = 0;
            w.Operazione = 0;
            TKVTMovimenti movimenti;
            if (!movimenti.OperazioniAutomatiche(w))
            {
                if (movimenti.Annullata())
                    throw Annullato{}; // said once the unit has ended
                throw EKVTDatabase(QStringLiteral("le righe del resto del mese non sono state tolte"));
            }
        }
        Esegui(QStringLiteral("DELETE FROM tb_MovimentiLicenziamento WHERE Contratto_Num = ? AND ID_Giorni IN "
                              "(SELECT ID_Giorni FROM tb_Movimenti WHERE Contratto_Num = ? AND Data > ? AND "
                              "Data <= ?)"),
               QVariantList{n} + resto);
        // The notice paid in lieu: a row of the indemnity on the dismissal day, its days forced in
        // the month, paid on top of the days worked.
        if (giorniIndennita > 0)
        {
            SKVTWizardMovimenti w = InizializzaWizardMovimenti();
            w.Dal = data;
            w.Al = data;
            w.Contratto = licenziato;
            w.Operazione = 2;
            w.MovimentiTipi_Codice = QStringLiteral("INDPRE");
            if (!TKVTMovimenti().OperazioniAutomatiche(w) ||
                !TKVTCedolino().ImpostaForzatura(n, data.month(), data.year(), QStringLiteral("INDPRE"),
                                                 giorniIndennita, QStringLiteral("QTA")))
                throw EKVTDatabase(QStringLiteral("l'indennità sostitutiva del preavviso non è stata registrata"));
        }

        // The end's cause, and its line in front of the month's note: "LICENZIATO" only for a
        // dismissal.
        const TKVTCausaCessazione effettiva = KVTCausaCessazione(licenziato, data, causa);
        Esegui(QStringLiteral("DELETE FROM tb_CessazioniContratti WHERE Contratto_Num = ?"), {n});
        Esegui(QStringLiteral("INSERT INTO tb_CessazioniContratti (Contratto_Num, DataLic, Causa) VALUES (?, ?, ?)"),
               {n, data, static_cast<int>(effettiva)});
        SKVTCedolino h = Intestazione(n, cedolino.Data);
        h.Comunicazioni =
            KVTNotaCessazione(effettiva, Lavoratrice(contratto), data) + QStringLiteral("\r\n") + h.Comunicazioni;
        SalvaIntestazione(licenziato, h);
        // The shown month and every later one (from the dismissal's month when that is earlier)
        // are computed again.
        if (!TKVTCedolino().RiapriCedolini(n, std::min(PrimoDelMese(data), PrimoDelMese(h.Data))))
            throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
        KVTScriviLog(Sorgente, Area(n) + QStringLiteral(": Licenziato il ") + Giorno(data), 1);
        mesi.Commit();
    }
    catch (const Annullato&)
    {
        interazione.Messaggio(QStringLiteral("Operazione annullata: il licenziamento non è stato registrato e nessun "
                                             "dato è stato modificato."),
                              TKVTTipoMessaggio::Avviso);
        return false;
    }
    catch (const EKVTDatabase& e)
    {
        KVTScriviLog(Sorgente, QStringLiteral("ERRORE - ") + Area(n) + QStringLiteral(": Licenziamento ") + Giorno(data),
                     99);
        interazione.Messaggio(QStringLiteral("ERRORE: il licenziamento non è stato registrato:\r\n\r\n") +
                                  e.Messaggio(),
                              TKVTTipoMessaggio::Errore);
        return false;
    }
    contratto.DataLic = data;
    return true;
}

bool TKVTCedolinoComandi::AnnullaLicenziamento(SKVTDatiContratto& contratto, const SKVTCedolino& cedolino)
{
    const QString n = contratto.NumContratto;
    IKVTInterazione& interazione = KVTInterazione();
    if (!Consentito(n, QStringLiteral("il licenziamento non è stato annullato.")))
        return false;
    if (n.isEmpty() || cedolino.Contratti_Num != n)
    {
        interazione.Messaggio(QStringLiteral("Nessun cedolino selezionato"), TKVTTipoMessaggio::Avviso);
        return false;
    }
    if (!Licenziato(contratto))
    {
        interazione.Messaggio(QStringLiteral("ERRORE: il dipendente non risulta licenziato: non c'è nessun "
                                             "licenziamento da annullare."),
                              TKVTTipoMessaggio::Errore);
        return false;
    }
    const QDate precedente = contratto.DataLic;
    const QDate mese = PrimoDelMese(cedolino.Data);
    if (PrimoDelMese(precedente) != mese)
    {
        interazione.Messaggio(QStringLiteral("ERRORE: il licenziamento del ") + Giorno(precedente) +
                                  QStringLiteral(" si annulla dal cedolino di ") + TKVTCedolino::NomeMese(precedente) +
                                  QStringLiteral(", il mese del licenziamento: selezionare quel cedolino e ripetere "
                                                 "l'operazione. Nessun dato è stato modificato."),
                              TKVTTipoMessaggio::Errore);
        return false;
    }

    SKVTDatiContratto riassunto = contratto;
    riassunto.DataLic = DataNulla();
    const int m = mese.month();
    const int a = mese.year();
    const TKVTMesiBloccati::Comando comando(n, mese);
    try
    {
        // The dismissal's month and every later one, the dismissal read again under their locks.
        TKVTMesiBloccati mesi(n, mese);
        if (mesi.Licenziamento() != precedente)
            throw EKVTDatabase(QStringLiteral("il licenziamento è stato nel frattempo modificato da un'altra "
                                              "postazione: nessun dato è stato modificato"));
        TKVTCedolino cedolini;
        ScriviDataLicenziamento(n, DataNulla());

        Esegui(QStringLiteral("DELETE FROM tb_CessazioniContratti WHERE Contratto_Num = ?"), {n});
        SKVTCedolino h = Intestazione(n, mese);
        // The end's line, whatever its cause and the worker's sex.
        for (const QString& nota : KVTNoteCessazione(precedente))
        {
            const qsizetype riga = h.Comunicazioni.indexOf(nota);
            if (riga >= 0)
                h.Comunicazioni.remove(riga, nota.size());
        }
        static const QString kSpazi = QStringLiteral(" \t\r\n");
        qsizetype inizio = 0, fine = h.Comunicazioni.size();
        while (inizio < fine && kSpazi.contains(h.Comunicazioni[inizio]))
            ++inizio;
        while (fine > inizio && kSpazi.contains(h.Comunicazioni[fine - 1]))
            --fine;
        h.Comunicazioni = h.Comunicazioni.mid(inizio, fine - inizio);
        // The month's working days are those of a contract that goes on.
        SalvaIntestazione(riassunto, h);

        // The payouts and settlement movements the computation of the dismissal month wrote.
        for (const QString& codice :
             {QStringLiteral("TFR"), QStringLiteral("TREDICESIMA"), QStringLiteral("FER"), QStringLiteral("INDPRE")})
            cedolini.RimuoviForzatura(n, m, a, codice);
        // The notice indemnity belongs to the dismissal: it goes with it.
        Esegui(QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Data >= ? AND Data <= ? AND "
                              "MovimentiTipi_Codice = 'INDPRE' AND Speciale = 0 AND (Deposito = 0 OR Deposito IS "
                              "NULL)"),
               {n, mese, UltimoDelMese(mese)});
        const QDate liquidazione = TKVTCalcoloPasso::GiornoLiquidazione(contratto, m, a);
        QVariantList codici{QStringLiteral("FERLIC")};
        // Settled on the dismissal day, the month's hidden holiday and allowance rows lie there
        // instead of on their usual day, where the next computation books them again.
        if (liquidazione != TKVTCalcoloPasso::GiornoLiquidazione(riassunto, m, a))
            codici << QStringLiteral("FER") << contratto.IndennitaCodice.trimmed().toUpper();
        Esegui(QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Data = ? AND Speciale = 0 AND "
                              "Nascosto = 1 AND (Deposito = 0 OR Deposito IS NULL) AND MovimentiTipi_Codice IN (") +
                   QStringList(codici.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')',
               QVariantList{n, liquidazione} + codici);
        Esegui(QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Data = ? AND Speciale = -1 AND "
                              "(Deposito = 0 OR Deposito IS NULL) AND MovimentiTipi_Codice = 'RIVTFR'"),
               {n, QDate(a, m, 15)});

        // The movements the dismissal removed, as they were; a day that has meanwhile got a row
        // of the same type keeps it.
        Esegui(QStringLiteral("INSERT INTO tb_Movimenti (ID_Giorni, ") + kColonneMovimento +
                   QStringLiteral(") SELECT s.ID_Giorni, s.") +
                   QString(kColonneMovimento).replace(QStringLiteral(", "), QStringLiteral(", s.")) +
                   QStringLiteral(" FROM tb_MovimentiLicenziamento s WHERE s.Contratto_Num = ? AND s.DataLic = ? "
                                  "AND NOT EXISTS (SELECT 1 FROM tb_Movimenti m WHERE m.ID_Giorni = s.ID_Giorni OR "
                                  "(m.Contratto_Num = s.Contratto_Num AND m.Data = s.Data AND "
                                  "m.MovimentiTipi_Codice = s.MovimentiTipi_Codice AND m.Speciale = s.Speciale AND "
                                  "COALESCE(m.Deposito, 0) = COALESCE(s.Deposito, 0)))"),
               {n, precedente});
        Esegui(QStringLiteral("DELETE FROM tb_MovimentiLicenziamento WHERE Contratto_Num = ?"), {n});
        AssegnaCompetenza(riassunto, DomenicaDellaSettimana(precedente), precedente);

        if (!cedolini.RiapriCedolini(n, mese))
            throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
        KVTScriviLog(Sorgente, Area(n) + QStringLiteral(": Annulla Licenziamento"), 1);
        mesi.Commit();
    }
    catch (const EKVTDatabase& e)
    {
        KVTScriviLog(Sorgente, QStringLiteral("ERRORE - ") + Area(n) + QStringLiteral(": Annulla Licenziamento"), 99);
        interazione.Messaggio(QStringLiteral("ERRORE: il licenziamento non è stato annullato:\r\n\r\n") +
                                  e.Messaggio(),
                              TKVTTipoMessaggio::Errore);
        return false;
    }
    contratto.DataLic = DataNulla();
    return true;
}
