#include "u_KVTCedolinoComandi.h"

#include "U_kvtcalcolo_liquidazione_tfr.h"
#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "u_KVTAvvisiModifiche.h"
#include "u_KVTCalcolo.h"
#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTGiorniRapporto.h"
#include "u_KVTGlobali.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTPermessi.h"
#include "u_KVTPreavviso.h"
#include "u_KVTRegoleCessazione.h"
#include "u_KVTRegoleElaborazione.h"
#include "u_KVTRegistroCessazione.h"
#include "u_KVTTransazione.h"
#include "u_KVTUltimoGiorno.h"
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
            if (causa.isEmpty())
                TKVTRegistroCessazione::CompletaOre(contratto, mese, anno);
            if (causa.isEmpty() && TKVTCalcolo::ElaboraMese(contratto, mese, anno, &causa))
            {
                if (TKVTCedolino().ConsolidaCedolino(contratto.NumContratto, primo))
                {
                    mesi.Commit();
                    KVTAvvisaContrattoModificato(contratto.NumContratto);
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
            TKVTRegoleElaborazione({primo, mesi.Stati(), mesi.ContrattoPresente(), mesi.Licenziamento(),
                                     mesi.CausaLicenziamento()})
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
    QString riallineati;
    try
    {
        // A month issued without all the days of its relationship gets them first, as issuing writes
        // them, and opens again: it is never computed as if the relationship had ended.
        riallineati = TKVTGiorniRapporto::Riallinea(numContratto);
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
    if (!riallineati.isEmpty())
        interazione.Messaggio(riallineati, TKVTTipoMessaggio::Informazione);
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

namespace
{
/// "Il licenziamento", "Le dimissioni", "La cessazione" of a sentence's start.
QString NomeFine(TKVTCausaCessazione causa)
{
    QString nome = KVTNomeCessazione(causa);
    nome[0] = nome[0].toUpper();
    return nome;
}

/// The end by its cause with a participle agreeing with it, `radice` the participle without its
/// ending ("registrat"): "il licenziamento non è stato registrato", "le dimissioni non sono state
/// registrate", "la cessazione non è stata registrata".
QString FineNon(TKVTCausaCessazione causa, const QString& radice)
{
    return KVTNomeCessazione(causa) + u' ' + KVTCessazioneNon(causa, radice);
}

/// "comporta" or "comportano", as the end's name asks.
QString Comporta(TKVTCausaCessazione causa)
{
    return causa == TKVTCausaCessazione::Dimissioni ? QStringLiteral("comportano") : QStringLiteral("comporta");
}

/// What the clerk said of an end.
struct SRisposteFine
{
    TKVTCausaCessazione Causa = TKVTCausaCessazione::Licenziamento;
    TKVTEsitoPreavviso Preavviso = TKVTEsitoPreavviso::Lavorato;
    bool GiustaCausa = false;
};

/// The questions of an end, asked before any lock: its cause (unless a fixed term ends on its
/// term, which is said), the dismissal of a worker in the maternity protection, and how the notice
/// went where one is owed (where none is, why). None when the clerk chose "Annulla" or closed a box.
std::optional<SRisposteFine> ChiediFine(const TKVTRegoleCessazione& regole, const SKVTFineLetta& letta)
{
    IKVTInterazione& interazione = KVTInterazione();
    const QDate& data = letta.Data;
    SRisposteFine r;
    if (regole.ChiedeCausa())
    {
        const int causa = interazione.Scelta(
            QStringLiteral("Il rapporto di lavoro termina %1 per licenziamento o per dimissioni?\r\n\r\nLicenziamento: "
                           "il datore di lavoro recede dal rapporto (nel cedolino \"%2\").\r\nDimissioni: %3 recede dal "
                           "rapporto (\"%4\").\r\nAnnulla: la cessazione non è registrata.")
                .arg(KVTDataConArticolo(QStringLiteral("il"), data),
                     KVTNotaCessazione(TKVTCausaCessazione::Licenziamento, letta.Donna, data),
                     letta.Donna ? QStringLiteral("la lavoratrice") : QStringLiteral("il lavoratore"),
                     KVTNotaCessazione(TKVTCausaCessazione::Dimissioni, letta.Donna, data)),
            {QStringLiteral("&Licenziamento"), QStringLiteral("&Dimissioni"), QStringLiteral("&Annulla")}, 0,
            TKVTTipoMessaggio::Informazione);
        if (causa == 2)
            return std::nullopt;
        r.Causa = causa == 1 ? TKVTCausaCessazione::Dimissioni : TKVTCausaCessazione::Licenziamento;
    }
    r.Causa = regole.Causa(r.Causa);
    // The protection holds in the trial period too.
    if (r.Causa == TKVTCausaCessazione::Licenziamento && regole.TutelaMaternita())
    {
        if (interazione.Scelta(regole.TestoTutelaMaternita() +
                                   QStringLiteral("\r\n\r\nGiusta causa: il licenziamento %1 è registrato per giusta "
                                                  "causa, senza preavviso né indennità sostitutiva.\r\nAnnulla: il "
                                                  "licenziamento non è registrato.")
                                       .arg(KVTDataConArticolo(QStringLiteral("del"), data)),
                               {QStringLiteral("&Giusta causa"), QStringLiteral("&Annulla")}, 1,
                               TKVTTipoMessaggio::Avviso) != 0)
            return std::nullopt;
        r.GiustaCausa = true;
    }
    const QString fine = NomeFine(r.Causa) + u' ' + KVTDataConArticolo(QStringLiteral("del"), data);
    if (const QString senza = KVTTestoSenzaPreavviso(regole.SenzaPreavviso(r.Causa, r.GiustaCausa)); !senza.isEmpty())
    {
        interazione.Messaggio(fine + u' ' + QStringLiteral("non ") + Comporta(r.Causa) +
                                  QStringLiteral(" preavviso né indennità sostitutiva: ") + senza + u'.',
                              TKVTTipoMessaggio::Informazione);
        return r;
    }
    const double giorni = regole.GiorniPreavviso(r.Causa);
    const QString quanti = KVTNumeroItaliano(giorni, 2, true, true);
    const QString mese = TKVTCedolino::NomeMese(data);
    QString domanda = fine + u' ' + Comporta(r.Causa) + QStringLiteral(" un preavviso di ") + quanti +
                      QStringLiteral(" giorni di calendario");
    if (r.Causa == TKVTCausaCessazione::Dimissioni)
    {
        domanda += QStringLiteral(".\r\n\r\nLavorato: il preavviso è stato lavorato.\r\nTrattenuto: il preavviso non è "
                                  "stato lavorato e l'indennità di mancato preavviso (%1 giorni) è trattenuta nel "
                                  "cedolino di %2.\r\nRinunciato: il datore di lavoro rinuncia al preavviso e non è "
                                  "dovuta alcuna indennità.\r\nAnnulla: le dimissioni non sono registrate.")
                       .arg(quanti, mese);
        const int scelta = interazione.Scelta(domanda,
                                              {QStringLiteral("&Lavorato"), QStringLiteral("&Trattenuto"),
                                               QStringLiteral("&Rinunciato"), QStringLiteral("&Annulla")},
                                              0, TKVTTipoMessaggio::Avviso);
        if (scelta == 3)
            return std::nullopt;
        r.Preavviso = scelta == 1   ? TKVTEsitoPreavviso::Trattenuto
                      : scelta == 2 ? TKVTEsitoPreavviso::Rinunciato
                                    : TKVTEsitoPreavviso::Lavorato;
        return r;
    }
    if (regole.PreavvisoRaddoppiato())
        domanda += QStringLiteral(", il doppio di %1: il licenziamento cade entro 30 giorni dalla fine del congedo di "
                                  "maternità (CCNL lavoro domestico, art. 40)")
                       .arg(KVTNumeroItaliano(giorni / 2, 2, true, true));
    domanda += QStringLiteral(".\r\n\r\nIl preavviso è pagato con l'indennità sostitutiva?\r\n\r\nSì: l'indennità "
                              "sostitutiva del preavviso (%1 giorni) è pagata nel cedolino di %2.\r\nNo: il preavviso è "
                              "stato lavorato.\r\nAnnulla: il licenziamento non è registrato.")
                   .arg(quanti, mese);
    // A notice already given in the month's days, typed as notice indemnity in the grid, is paid
    // with them: the indemnity in lieu is refused until they are removed, and "Sì" is shown disabled.
    QList<int> spenti;
    if (const QString inseriti = regole.PreavvisoInserito(r.Causa); !inseriti.isEmpty())
    {
        domanda += QStringLiteral("\r\n\r\nAttenzione: ") + inseriti +
                   QStringLiteral(", pagati con il mese: l'indennità sostitutiva (\"Sì\") non si può scegliere finché "
                                  "non sono tolti, perché il preavviso sarebbe pagato due volte.");
        spenti = {0};
    }
    const int scelta = interazione.Scelta(
        domanda, {QStringLiteral("&Sì"), QStringLiteral("&No"), QStringLiteral("&Annulla")}, 1,
        TKVTTipoMessaggio::Avviso, spenti);
    if (scelta == 2)
        return std::nullopt;
    r.Preavviso = scelta == 0 ? TKVTEsitoPreavviso::Pagato : TKVTEsitoPreavviso::Lavorato;
    return r;
}

} // namespace

bool TKVTCedolinoComandi::Licenzia(SKVTDatiContratto& contratto, const SKVTCedolino& cedolino)
{
    const bool donna = TKVTRegistroCessazione::Lavoratrice(contratto);
    QString risposta;
    if (!KVTInterazione().InputBox(
            QStringLiteral("Cessazione del rapporto di lavoro"),
            QStringLiteral("Inserire l'ultimo giorno del rapporto di lavoro %1 nel formato GG/MM/AAAA (licenziamento, "
                           "dimissioni o scadenza del termine).\r\n\r\nLa data sarà mostrata nella scheda \"Anagrafica "
                           "Contratto\" della finestra dei contratti, dove non si può modificare: per correggerla, "
                           "annullare la cessazione (\"Annulla licenziamento\", \"Annulla dimissioni\" o \"Annulla "
                           "cessazione\") dal cedolino del mese in cui cade e registrarla di nuovo con la data "
                           "giusta.")
                .arg(donna ? QStringLiteral("della lavoratrice") : QStringLiteral("del lavoratore")),
            risposta) ||
        risposta.trimmed().isEmpty())
        return false;
    QDate data = KVTDataDaTesto(risposta);
    if (!data.isValid() || data <= DataNulla())
    {
        // Never another date than the one typed: the end is not recorded, and the user is told.
        KVTInterazione().Messaggio(KVTMessaggioDataOraNonValida(risposta, TKVTFormaDataOra::Giorno) +
                                       QStringLiteral("\r\n\r\nLa cessazione non è stata registrata."),
                                   TKVTTipoMessaggio::Avviso);
        return false;
    }
    if (!Consentito(contratto.NumContratto, QStringLiteral("il licenziamento non è stato registrato.")))
        return false;
    if (contratto.NumContratto.isEmpty() || cedolino.Contratti_Num != contratto.NumContratto)
    {
        KVTInterazione().Messaggio(QStringLiteral("Nessun cedolino selezionato"), TKVTTipoMessaggio::Avviso);
        return false;
    }
    // An end refused whatever is answered is refused before anything is asked. The cause and the
    // notice are asked before any lock is taken; "Annulla" in any of them ends the command, nothing
    // written. RegistraLicenziamento decides again on what it reads under the locks.
    SRisposteFine risposte;
    try
    {
        SKVTFineLetta letta = TKVTRegistroCessazione::Leggi(contratto, cedolino.Data, data);
        // A day after the term that ended the relationship: the end is recorded on the term, if so
        // answered, or not at all.
        if (const QDate termine = TKVTRegoleCessazione(letta).TermineSuperato(); termine.isValid())
        {
            if (!KVTInterazione().Domanda(TKVTRegoleCessazione(letta).DomandaTermineSuperato(),
                                          TKVTTipoMessaggio::Avviso))
                return false;
            data = termine;
            letta = TKVTRegistroCessazione::Leggi(contratto, cedolino.Data, data);
        }
        const TKVTRegoleCessazione regole(letta);
        if (const QString rifiuto = regole.Rifiuto(); !rifiuto.isEmpty())
        {
            KVTInterazione().Messaggio(rifiuto, TKVTTipoMessaggio::Errore);
            return false;
        }
        const std::optional<SRisposteFine> dette = ChiediFine(regole, letta);
        if (!dette)
            return false;
        risposte = *dette;
    }
    catch (const EKVTDatabase& e)
    {
        KVTInterazione().Messaggio(QStringLiteral("ERRORE: la cessazione non è stata registrata:\r\n\r\n") +
                                       e.Messaggio(),
                                   TKVTTipoMessaggio::Errore);
        return false;
    }
    return RegistraLicenziamento(contratto, cedolino, data, risposte.Causa, risposte.Preavviso,
                                 risposte.GiustaCausa);
}

bool TKVTCedolinoComandi::RegistraLicenziamento(SKVTDatiContratto& contratto, const SKVTCedolino& cedolino,
                                                const QDate& data, TKVTCausaCessazione causa,
                                                TKVTEsitoPreavviso preavviso, bool giustaCausa)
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
    SKVTDatiContratto licenziato = contratto;
    licenziato.DataLic = data;
    const QDate primo = std::min(PrimoDelMese(data), PrimoDelMese(cedolino.Data));
    const TKVTMesiBloccati::Comando comando(n, primo);
    // The end by the cause it is recorded with, as the messages name it.
    TKVTCausaCessazione decisa = causa;
    SKVTMesiAllineati allineati;
    try
    {
        // The months from the shown one (or the end's, when earlier) on, with every later one:
        // nobody issues or computes a month of the contract meanwhile; the end is decided on what
        // is read under their locks (the revision in force on the end's day, the end recorded,
        // the newest month, the maternity days, the notice typed in the month).
        TKVTTransazione unita;
        TKVTUltimoGiorno ultimoGiorno(n);
        TKVTMesiBloccati mesi(n, primo);
        const SKVTFineLetta letta = TKVTRegistroCessazione::Leggi(contratto, cedolino.Data, data);
        const SKVTCessazione fine = TKVTRegoleCessazione(letta).Decidi(causa, preavviso, giustaCausa);
        if (!fine.Rifiuto.isEmpty())
        {
            mesi.Commit(); // nothing written
            unita.Commit();
            interazione.Messaggio(fine.Rifiuto, TKVTTipoMessaggio::Errore);
            return false;
        }
        decisa = fine.Causa;
        TKVTRegistroCessazione::Registra(licenziato, fine, PrimoDelMese(cedolino.Data));
        allineati = ultimoGiorno.Segui();
        // The end by its cause and the worker's sex: "Licenziato il …", "Dimessa il …", "Cessato il …".
        KVTScriviLog(Sorgente,
                     Area(n) + QStringLiteral(": ") + KVTStatoCessazione(fine.Causa, letta.Donna) + u' ' +
                         KVTDataConArticolo(QStringLiteral("il"), data),
                     1);
        mesi.Commit();
        unita.Commit();
        KVTAvvisaContrattoModificato(n);
    }
    catch (const TKVTRegistroCessazione::Annullato&)
    {
        interazione.Messaggio(QStringLiteral("Operazione annullata: ") + FineNon(decisa, QStringLiteral("registrat")) +
                                  QStringLiteral(" e nessun dato è stato modificato."),
                              TKVTTipoMessaggio::Avviso);
        return false;
    }
    catch (const EKVTDatabase& e)
    {
        KVTScriviLog(Sorgente, QStringLiteral("ERRORE - ") + Area(n) + QStringLiteral(": Licenziamento ") + Giorno(data),
                     99);
        interazione.Messaggio(QStringLiteral("ERRORE: ") + FineNon(decisa, QStringLiteral("registrat")) +
                                  QStringLiteral(":\r\n\r\n") + e.Messaggio(),
                              TKVTTipoMessaggio::Errore);
        return false;
    }
    contratto.DataLic = data;
    if (allineati.Avviso)
        interazione.Messaggio(allineati.Testo, TKVTTipoMessaggio::Avviso);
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
    // The end by its recorded cause, as the messages name it.
    TKVTCausaCessazione causa = TKVTCausaCessazione::Licenziamento;
    try
    {
        causa = KVTCausaCessazioneRegistrata(contratto);
    }
    catch (const EKVTDatabase& e)
    {
        interazione.Messaggio(QStringLiteral("ERRORE: il licenziamento non è stato annullato:\r\n\r\n") +
                                  e.Messaggio(),
                              TKVTTipoMessaggio::Errore);
        return false;
    }
    // The undo is made from the end's month or, while that month is not issued, from the newest
    // month, where the end was recorded.
    const QDate meseFine = PrimoDelMese(precedente);
    const QString rifiutoMese =
        QStringLiteral("ERRORE: ") + KVTNomeCessazione(causa) + u' ' + KVTDataConArticolo(QStringLiteral("del"), precedente) +
        (causa == TKVTCausaCessazione::Dimissioni ? QStringLiteral(" si annullano") : QStringLiteral(" si annulla")) +
        QStringLiteral(" dal cedolino di %1, %2: selezionare quel cedolino e ripetere l'operazione. Nessun dato è "
                       "stato modificato.");

    SKVTDatiContratto riassunto = contratto;
    riassunto.DataLic = DataNulla();
    const QDate primo = std::min(mese, meseFine);
    const TKVTMesiBloccati::Comando comando(n, primo);
    try
    {
        // The months from the undo's (or the end's, when earlier) on, the end read again under
        // their locks.
        TKVTTransazione unita;
        TKVTUltimoGiorno ultimoGiorno(n);
        TKVTMesiBloccati mesi(n, primo);
        if (mesi.Licenziamento() != precedente)
            throw EKVTDatabase(QStringLiteral("la cessazione è stata nel frattempo modificata da un'altra "
                                              "postazione: nessun dato è stato modificato"));
        const bool meseFineEmesso = mesi.Ultimo().isValid() && mesi.Ultimo() >= meseFine;
        const QDate annullo = meseFineEmesso || !mesi.Ultimo().isValid() ? meseFine : mesi.Ultimo();
        if (mese != annullo)
        {
            mesi.Commit(); // nothing written
            unita.Commit();
            interazione.Messaggio(rifiutoMese.arg(TKVTCedolino::NomeMese(annullo),
                                                  annullo == meseFine ? QStringLiteral("il mese ") + KVTDellaCessazione(causa)
                                                                      : QStringLiteral("l'ultimo cedolino emesso")),
                                  TKVTTipoMessaggio::Errore);
            return false;
        }
        TKVTRegistroCessazione::Annulla(contratto, riassunto, KVTCessazioneRegistrata(n, precedente), mese);
        // The days after the former end that hold no row, the rows it kept aside given back, get those
        // of the issue as the last day moves later.
        ultimoGiorno.Segui();
        KVTScriviLog(Sorgente, Area(n) + QStringLiteral(": Annulla Licenziamento"), 1);
        mesi.Commit();
        unita.Commit();
        KVTAvvisaContrattoModificato(n);
    }
    catch (const EKVTDatabase& e)
    {
        KVTScriviLog(Sorgente, QStringLiteral("ERRORE - ") + Area(n) + QStringLiteral(": Annulla Licenziamento"), 99);
        interazione.Messaggio(QStringLiteral("ERRORE: ") + FineNon(causa, QStringLiteral("annullat")) +
                                  QStringLiteral(":\r\n\r\n") + e.Messaggio(),
                              TKVTTipoMessaggio::Errore);
        return false;
    }
    contratto.DataLic = DataNulla();
    return true;
}
