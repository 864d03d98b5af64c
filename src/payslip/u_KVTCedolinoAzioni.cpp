#include "u_KVTCedolinoAzioni.h"

#include "U_kvtcedolino.h"
#include "u_KVTDatabase.h"
#include "u_KVTImporti.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTMovimenti.h"
#include "u_KVTMovimentiTipi.h"
#include "u_KVTPermessi.h"
#include "u_KVTUtils.h"
#include "u_KVTValoriMese.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <cmath>

namespace
{
/// The source of the log lines of the page's commands: the window they come from.
const QString kSorgente = QStringLiteral("Tform_KVTCedolino");
const QString kCrLf = QStringLiteral("\r\n");
const QString kSoloConsultazione =
    QStringLiteral("ERRORE: l'utente collegato può solo consultare i dati: il cedolino non è stato modificato.");

QStringList Righe(const QString& testo)
{
    static const QRegularExpression kFineRiga(QStringLiteral("\r\n|\n|\r"));
    QStringList righe = testo.split(kFineRiga);
    righe.removeAll(QString());
    return righe;
}

QString Nome(const QString& riga)
{
    const qsizetype uguale = riga.indexOf(u'=');
    return uguale < 0 ? QString() : riga.left(uguale);
}

QString Valore(const QString& riga)
{
    const qsizetype uguale = riga.indexOf(u'=');
    return uguale < 0 ? QString() : riga.mid(uguale + 1);
}

QString Giorno(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QDate PrimoDelMese(const QDate& data)
{
    return QDate(data.year(), data.month(), 1);
}

QDate UltimoDelMese(const QDate& data)
{
    return PrimoDelMese(data).addMonths(1).addDays(-1);
}

/// The line of the movement operation's log, by operation and outcome; empty for no operation.
QString RigaLog(const SKVTWizardMovimenti& w, bool ok)
{
    const QString area = QStringLiteral("CEDOLINO ") + w.Contratto.NumContratto + QStringLiteral(": ");
    const QString errore = ok ? QString() : QStringLiteral("ERRORE - ");
    const QString giorno = QStringLiteral(" - ") + Giorno(w.Dal);
    switch (w.Operazione)
    {
    case 0:
        return errore + area + (ok ? QStringLiteral("Rimosso ") : QStringLiteral("Rimozione ")) + w.Descrizione +
               giorno;
    case 1:
        return errore + area + (ok ? QStringLiteral("Sostituito ") : QStringLiteral("Sostituzione ")) + w.Descrizione +
               QStringLiteral(" con ") + w.DescrizioneNuova + giorno;
    case 2:
        return errore + area + (ok ? QStringLiteral("Inserito ") : QStringLiteral("Inserimento ")) + w.Descrizione +
               giorno;
    default:
        return QString();
    }
}

/// The line of a movement operation the day's rules refused: "CEDOLINO <n>: Inserimento <type> -
/// dd/MM/yyyy non eseguito: <why>" (Sostituzione … con …, Rimozione …).
QString RigaRifiuto(const SKVTWizardMovimenti& w, const QString& motivo)
{
    // The failure's wording of the operation, without its "ERRORE - ".
    return RigaLog(w, false).remove(0, QStringLiteral("ERRORE - ").size()) + QStringLiteral(" non eseguito: ") + motivo;
}
} // namespace

TKVTAzioniCedolino::TKVTAzioniCedolino(const SKVTMeseMostrato& mese, DialogoMovimenti dialogo)
    : m_mese(mese), m_dialogo(std::move(dialogo))
{
}

QString TKVTAzioniCedolino::Area() const
{
    return QStringLiteral("CEDOLINO ") + m_mese.Cedolino.Contratti_Num;
}

// ---------------------------------------------------------------------------------------------
// Reading

QString TKVTAzioniCedolino::TestoDaIndirizzo(const QString& indirizzo)
{
    const QUrl url(indirizzo);
    QString query;
    if (url.hasQuery())
        // A GET form: blanks arrive as "+", a "+" typed as "%2B".
        query = url.query(QUrl::FullyEncoded).replace(u'+', QStringLiteral("%20"));
    else
    {
        const QString frammento = url.fragment(QUrl::FullyEncoded);
        if (!frammento.startsWith(u'?'))
            return QString();
        query = frammento.mid(1);
    }
    QUrlQuery parametri;
    parametri.setQuery(query);
    QString testo;
    const auto unaRiga = [](QString t) { return t.replace(u'\r', u' ').replace(u'\n', u' '); };
    for (const auto& [nome, valore] : parametri.queryItems(QUrl::FullyDecoded))
        testo += unaRiga(nome) + u'=' + unaRiga(valore) + kCrLf;
    return testo;
}

std::optional<double> TKVTAzioniCedolino::Numero(const QString& testo)
{
    const QString t = QString(testo).replace(QStringLiteral("%2C"), QStringLiteral(","), Qt::CaseInsensitive).trimmed();
    // The page writes a quantity too small or too large for plain digits with a power of ten ("1E-8").
    static const QRegularExpression potenza(QStringLiteral("^(-?[0-9]+(?:,[0-9]+)?)E([-+]?[0-9]+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = potenza.match(t); m.hasMatch())
    {
        bool ok = false;
        const double valore = QLocale::c().toDouble(m.captured(1).replace(u',', u'.') + u'e' + m.captured(2), &ok);
        return ok && std::isfinite(valore) ? std::optional<double>(valore) : std::nullopt;
    }
    return KVTLeggiNumero(t).Valore;
}

SKVTLetturaNumero TKVTAzioniCedolino::NumeroDigitato(const QString& testo, int decimaliMassimi)
{
    return KVTLeggiNumero(QString(testo).replace(QStringLiteral("%2C"), QStringLiteral(","), Qt::CaseInsensitive),
                          decimaliMassimi);
}

std::optional<double> TKVTAzioniCedolino::ComeMostrato(const std::optional<double>& digitato,
                                                       const std::optional<double>& precedente, const QString& unita)
{
    // A percentage is shown whole; every other value to two decimals (the cents of money).
    if (digitato && precedente && unita != QLatin1String("PERCENT") && *digitato == KVTArrotonda(*precedente, 2))
        return precedente;
    return digitato;
}

int TKVTAzioniCedolino::Intero(const QString& testo)
{
    bool ok = false;
    const int valore = testo.trimmed().toInt(&ok);
    return ok ? valore : 0;
}

SKVTChiaveForzatura TKVTAzioniCedolino::ChiaveForzatura(const QString& nome)
{
    SKVTChiaveForzatura chiave;
    if (!nome.startsWith(QLatin1String("NQ_")))
        return chiave;
    // A piece left empty by "__" opens the next field, which then begins with "_"; an empty
    // last piece is an empty field (no unit).
    const QStringList pezzi = nome.split(u'_');
    QStringList campi;
    bool trattino = false;
    for (qsizetype i = 0; i < pezzi.size(); ++i)
    {
        if (pezzi.at(i).isEmpty() && i + 1 < pezzi.size())
        {
            trattino = true;
            continue;
        }
        campi.append(trattino ? u'_' + pezzi.at(i) : pezzi.at(i));
        trattino = false;
    }
    if (campi.size() < 4 || campi.size() > 5 || campi.at(0) != QLatin1String("NQ") || campi.at(1).isEmpty())
        return chiave;
    chiave.Valida = true;
    chiave.Codice = campi.at(1);
    chiave.Precedente = Numero(campi.at(2));
    chiave.Forzato = campi.at(3) == QLatin1String("1");
    chiave.Unita = campi.size() == 5 ? campi.at(4) : QString();
    return chiave;
}

// ---------------------------------------------------------------------------------------------
// Dispatching

bool TKVTAzioniCedolino::DelMeseMostrato(const QString& azione, const QString& righe) const
{
    const QDate data = m_mese.Cedolino.Data;
    const QString contratto = ValoreDaLista(
        azione == QLatin1String("set_gg_cons_posto") ? QStringLiteral("num_contratto") : QStringLiteral("ced"), righe);
    const QString mese = ValoreDaLista(QStringLiteral("mese"), righe);
    const QString anno = ValoreDaLista(QStringLiteral("anno"), righe);
    bool ok = contratto == m_mese.Cedolino.Contratti_Num && mese.trimmed() == QString::number(data.month()) &&
              anno.trimmed() == QString::number(data.year());
    if (ok && azione == QLatin1String("select_value"))
    {
        // A day clicked must lie in the month shown.
        const QString modo = ValoreDaLista(QStringLiteral("mode"), righe).remove(u'#');
        if (modo == QLatin1String("date_click") || modo == QLatin1String("plus_click") ||
            modo == QLatin1String("value_click"))
        {
            const QDate giorno =
                QDate::fromString(ValoreDaLista(QStringLiteral("date"), righe), QStringLiteral("dd/MM/yyyy"));
            ok = giorno.isValid() && giorno.year() == data.year() && giorno.month() == data.month();
        }
    }
    if (!ok)
        KVTScriviLog(kSorgente,
                     QStringLiteral("ERRORE - ") + Area() + QStringLiteral(": Comando della pagina rifiutato (") +
                         azione + QStringLiteral(" per il contratto ") + contratto + QStringLiteral(", mese ") + mese +
                         QStringLiteral("/") + anno + QStringLiteral(", non mostrato)"),
                     99);
    return ok;
}

bool TKVTAzioniCedolino::EseguiAzione(const QString& testo)
{
    m_ricarica = false;
    m_riaperto = false;
    m_rifiutato = false;
    m_estraneo = false;
    if (testo.isEmpty())
        return false;
    if (!KVTLivelloConsente(TKVTAmbito::Cedolini))
    {
        // A viewer's page has no field to change; a link it follows changes nothing, and says so.
        const QStringList righe = Righe(testo);
        if (std::any_of(righe.begin(), righe.end(),
                        [](const QString& r)
                        { return Nome(r).compare(QLatin1String("action"), Qt::CaseInsensitive) == 0; }))
            KVTInterazione().Messaggio(kSoloConsultazione, TKVTTipoMessaggio::Avviso);
        return false;
    }
    QStringList righe = Righe(testo);
    const auto riga = std::find_if(righe.begin(), righe.end(),
                                   [](const QString& r)
                                   { return Nome(r).compare(QLatin1String("action"), Qt::CaseInsensitive) == 0; });
    if (riga == righe.end())
        return false;
    const QString azione = Valore(*riga);
    righe.erase(riga);
    QString resto;
    for (const QString& r : righe)
        resto += r + kCrLf;

    using Gestore = bool (TKVTAzioniCedolino::*)(const QString&);
    static const QList<QPair<QString, Gestore>> kGestori = {
        {QStringLiteral("select_value"), &TKVTAzioniCedolino::AzioneSelezionaValore},
        {QStringLiteral("set_totali_forzati"), &TKVTAzioniCedolino::AzioneTotaliForzati},
        {QStringLiteral("set_gg_cons_posto"), &TKVTAzioniCedolino::AzioneGgConsPosto},
        {QStringLiteral("liquida_valore_accantonamento"), &TKVTAzioniCedolino::AzioneLiquidaAccantonamento},
        {QStringLiteral("liquida_valore_accantonamento_anno"), &TKVTAzioniCedolino::AzioneLiquidaAccantonamentoAnno},
    };
    for (const auto& [nome, gestore] : kGestori)
    {
        if (azione != nome)
            continue;
        if (m_mese.Cedolino.Contratti_Num.isEmpty() || !DelMeseMostrato(azione, resto))
        {
            m_estraneo = true;
            return false;
        }
        return (this->*gestore)(resto);
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The rule of every change

bool TKVTAzioniCedolino::Modifica(const QDate& dal, const QDate& al, const std::function<bool()>& scrivi)
{
    // A refusal of the user's rights is written before the unit of work, so that it stays.
    if (!KVTModificaConsentita(TKVTAmbito::Cedolini, kSorgente, Area()))
        return false;
    const QString& numero = m_mese.Cedolino.Contratti_Num;
    const QDate mostrato = PrimoDelMese(m_mese.Cedolino.Data);
    const QDate da = std::min(PrimoDelMese(dal.isValid() ? dal : mostrato), mostrato);
    const QDate a = std::max(PrimoDelMese(al.isValid() ? al : mostrato), mostrato);
    // The months the change writes, read under their locks: what the window shows may be old.
    TKVTMesiBloccati mesi(numero, da, a);
    QString rifiuto;
    QString motivo;
    if (!mesi.Presente(mostrato))
    {
        rifiuto = QStringLiteral("Il cedolino di ") + TKVTCedolino::NomeMese(mostrato) +
                  QStringLiteral(" è stato nel frattempo cancellato da un'altra postazione: la modifica non è stata "
                                 "registrata.");
        motivo = QStringLiteral("cancellato");
    }
    else
    {
        // A consolidated month takes no change, but the one shown consolidated, which the change
        // reopens; a month found consolidated by another workstation is told, with how to unlock it.
        for (auto it = mesi.Stati().lowerBound(da); it != mesi.Stati().end() && it.key() <= a; ++it)
        {
            const bool vistoConsolidato =
                it.key() == mostrato && m_mese.Cedolino.Stato == TKVTCedolino::StatoConsolidato;
            if (it.value() != TKVTCedolino::StatoConsolidato || vistoConsolidato)
                continue;
            rifiuto = TestoConsolidato(it.key(), it.key() == mostrato, it.key() == mesi.Ultimo());
            motivo = QStringLiteral("consolidato");
            break;
        }
    }
    if (!rifiuto.isEmpty())
    {
        mesi.Commit(); // nothing written
        m_rifiutato = true;
        m_ricarica = true;
        KVTScriviLog(kSorgente,
                     Area() + QStringLiteral(": Modifica del cedolino ") + mostrato.toString(QStringLiteral("MM/yyyy")) +
                         QStringLiteral(" non registrata, cedolino ") + motivo,
                     1);
        KVTInterazione().Messaggio(rifiuto, TKVTTipoMessaggio::Avviso);
        return false;
    }
    // A change that did nothing, or failed, leaves everything as it was.
    if (!scrivi())
        return false;
    if (mesi.Consolidato(mostrato))
    {
        if (!TKVTCedolino().RiapriCedolini(numero, mostrato))
            return false;
        m_riaperto = true;
    }
    mesi.Commit();
    return true;
}

QString TKVTAzioniCedolino::TestoConsolidato(const QDate& mese, bool mostrato, bool ultimo) const
{
    const QString chi = TKVTCedolino::ConsolidatoDa(m_mese.Cedolino.Contratti_Num, mese);
    QString testo;
    if (mostrato)
        testo = QStringLiteral("Il cedolino di ") + TKVTCedolino::NomeMese(mese) +
                QStringLiteral(" è stato nel frattempo elaborato e consolidato ") +
                (chi.isEmpty() ? QStringLiteral("da un'altra postazione") : chi) +
                QStringLiteral(": la modifica non è stata registrata.\r\n\r\nLa pagina mostra ora il cedolino come "
                               "è stato consolidato. ");
    else
        testo = QStringLiteral("Il cedolino di ") + TKVTCedolino::NomeMese(mese) + QStringLiteral(" è consolidato") +
                (chi.isEmpty() ? QString() : QStringLiteral(" (elaborato ") + chi + u')') +
                QStringLiteral(": la modifica, che riguarda anche quel mese, non è stata registrata.\r\n\r\n");
    if (ultimo)
        return testo + QStringLiteral("Per modificarlo, ripetere la modifica: il cedolino verrà sbloccato e andrà "
                                      "elaborato di nuovo.");
    return testo + QStringLiteral("Per modificarlo, ") +
           (mostrato
                ? QString()
                : QStringLiteral("selezionare il cedolino di ") + TKVTCedolino::NomeMese(mese) + QStringLiteral(", ")) +
           QStringLiteral("sbloccarlo con la casella \"Cedolino bloccato\" (anche i cedolini successivi tornano da "
                          "elaborare) e ripetere la modifica.");
}

// ---------------------------------------------------------------------------------------------
// Handlers

bool TKVTAzioniCedolino::AzioneSelezionaValore(const QString& righe)
{
    if (!KVTModificaConsentita(TKVTAmbito::Cedolini, kSorgente, Area()))
        return false;
    const QString modo = ValoreDaLista(QStringLiteral("mode"), righe).remove(u'#');
    QDate data = QDate::fromString(ValoreDaLista(QStringLiteral("date"), righe), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        data = DataNulla();
    const QString codice = ValoreDaLista(QStringLiteral("cod_mov"), righe).trimmed().toUpper();
    const QString azzerato = ValoreDaLista(QStringLiteral("azzerato"), righe);
    const bool giorno = modo == QLatin1String("date_click") || modo == QLatin1String("plus_click") ||
                        modo == QLatin1String("value_click");
    const bool inserisci = modo != QLatin1String("value_click") &&
                           (giorno || modo == QLatin1String("title_click") || modo == QLatin1String("movtype_click"));

    SKVTWizardMovimenti w = InizializzaWizardMovimenti();
    const QDate primo = m_mese.Cedolino.Data;
    w.Dal = giorno ? data : QDate(primo.year(), primo.month(), 1);
    w.Al = giorno ? data : UltimoDelMese(primo);
    w.Contratto = m_mese.Contratto;
    w.Criterio = 0;
    w.Operazione = inserisci ? 2 : 1;
    w.MovimentiTipi_Codice = codice;
    w.Descrizione = codice.isEmpty() ? QString() : TKVTMovimentiTipi().Trova(codice).Descrizione;
    w.Quantita = Numero(ValoreDaLista(QStringLiteral("val"), righe)).value_or(0);
    w.Azzerato = azzerato.toLower() == QLatin1String("true") || azzerato == QLatin1String("1");

    if (!m_dialogo)
        return false;
    const SKVTWizardMovimenti scelto = m_dialogo(w, !giorno);
    if (scelto.Operazione == -1)
        return false;
    if (scelto.Dal.year() * 12 + scelto.Dal.month() != scelto.Al.year() * 12 + scelto.Al.month() &&
        !KVTInterazione().Domanda(
            QStringLiteral("ATTENZIONE: Si sta scegliendo di operare su più mesi.\r\n\r\nContinuare con l'operazione?"),
            TKVTTipoMessaggio::Avviso))
        return false;

    // The page is composed again whatever the outcome.
    m_ricarica = true;
    bool ok = false;
    TKVTMovimenti movimenti;
    try
    {
        // The day keeps movements that can stand together: what it holds may refuse the operation.
        ok = Modifica(scelto.Dal, scelto.Al, [&] { return movimenti.OperazioniManuali(scelto); });
    }
    catch (const EKVTDatabase&)
    {
        KVTScriviLog(kSorgente, RigaLog(scelto, false), 99);
        throw;
    }
    if (m_rifiutato)
        return false;
    if (movimenti.Annullata())
    {
        // "Annulla" in the progress window of a period: nothing was written, and the user is told
        // now that the month locks are free again.
        KVTInterazione().Messaggio(TKVTCedolino::OperazioneAnnullata, TKVTTipoMessaggio::Avviso);
        return false;
    }
    if (!ok && !movimenti.Rifiuto().isEmpty())
    {
        // Refused for what the day holds: nothing was written, and the user is told why.
        KVTInterazione().Messaggio(movimenti.Rifiuto(), TKVTTipoMessaggio::Avviso);
        KVTScriviLog(kSorgente, RigaRifiuto(scelto, movimenti.Rifiuto()), 1);
        return false;
    }
    // A replacement over a period changes only the days that hold the type: when none does,
    // nothing was done, and that is no error.
    const bool sostituzionePeriodo = scelto.Operazione == 1 && scelto.Dal != scelto.Al;
    if (const QString log = RigaLog(scelto, ok);
        !log.isEmpty() && (ok || !sostituzionePeriodo || movimenti.GiorniEseguiti() > 0))
        KVTScriviLog(kSorgente, log, ok ? 1 : 99);
    // What was replaced over a period, what the day's rules changed beside the operation, and the
    // days of a period left alone.
    QStringList righeEsito = movimenti.Avvisi();
    if (sostituzionePeriodo)
    {
        righeEsito.prepend(TestoSostituzionePeriodo(scelto, movimenti.GiorniEseguiti(), movimenti.Lasciati()));
        if (righeEsito.size() > 1)
            righeEsito.insert(1, QString());
    }
    if (!righeEsito.isEmpty())
        KVTInterazione().Messaggio(righeEsito.join(kCrLf), TKVTTipoMessaggio::Informazione);
    return ok;
}

QString TKVTAzioniCedolino::TestoSostituzionePeriodo(const SKVTWizardMovimenti& w, int sostituiti,
                                                     const QStringList& lasciati)
{
    QString testo;
    if (sostituiti == 0)
        testo = QStringLiteral("Nessun giorno sostituito: ") + KVTDataConArticolo(QStringLiteral("dal"), w.Dal) +
                u' ' + KVTDataConArticolo(QStringLiteral("al"), w.Al) + QStringLiteral(" nessun giorno ha ") +
                (w.Descrizione.isEmpty() ? w.MovimentiTipi_Codice : w.Descrizione);
    else if (sostituiti == 1)
        testo = QStringLiteral("Sostituito 1 giorno");
    else
        testo = QStringLiteral("Sostituiti %1 giorni").arg(sostituiti);
    if (!lasciati.isEmpty())
        testo += QStringLiteral("; lasciati: ") + lasciati.join(QStringLiteral(", "));
    return testo + u'.';
}

QString TKVTAzioniCedolino::ValoreNonAmmesso(const SKVTChiaveForzatura& chiave, const SKVTLetturaNumero& lettura) const
{
    const TKVTValoriMese valori(m_mese.Cedolino.Data);
    const SKVTTipoMovimento tipo = TKVTMovimentiTipi().Trova(chiave.Codice);
    const QString campo = tipo.Descrizione.isEmpty() ? chiave.Codice : tipo.Descrizione;
    if (const QString motivo = KVTNumeroRifiutato(campo, lettura); !motivo.isEmpty())
        return motivo;
    const double valore = lettura.Valore.value_or(0);
    if (chiave.Unita == QLatin1String("PERCENT"))
        return valori.Percentuale(campo, valore);
    if (chiave.Unita == QLatin1String("QTA"))
        // A night once a day; meals twice (lunch or breakfast, and dinner).
        return valori.Quantita(campo, valore, tipo.FissoDaContratto == QLatin1String("Pernott") ? 1 : 2);
    if (chiave.Unita.isEmpty())
        // The days of the monthly summary: of the month, but the days of notice a dismissal pays.
        return tipo.Categoria == QLatin1String("LIQUIDAZIONE") ? valori.GiorniLiquidati(campo, valore)
                                                               : valori.Giorni(campo, valore);
    return valori.Importo(campo, valore);
}

bool TKVTAzioniCedolino::Rifiuta(const QString& motivo)
{
    KVTInterazione().Messaggio(motivo + QStringLiteral("\r\n\r\nLa modifica non è stata registrata."),
                               TKVTTipoMessaggio::Avviso);
    m_ricarica = true;
    return false;
}

bool TKVTAzioniCedolino::AzioneTotaliForzati(const QString& righe)
{
    const QString& numero = m_mese.Cedolino.Contratti_Num;
    const int mese = m_mese.Cedolino.Data.month();
    const int anno = m_mese.Cedolino.Data.year();
    // The fields that change something: an empty forced field goes back to the quantity of the
    // month's movements (no value), a value other than the one shown is stored as typed; a field
    // sent back as it was shown, forced or not, changes nothing. A value the month cannot hold, or
    // a text that is no number, stores nothing of the form and is named.
    QList<std::pair<SKVTChiaveForzatura, std::optional<double>>> cambi;
    for (const QString& riga : Righe(righe))
    {
        const SKVTChiaveForzatura chiave = ChiaveForzatura(Nome(riga));
        if (!chiave.Valida)
            continue;
        const QString testo = Valore(riga);
        // Money is paid to the cent: an amount typed with more decimals is refused, never rounded.
        SKVTLetturaNumero lettura = NumeroDigitato(testo, chiave.Unita == QLatin1String("VALUTA") ? 2 : -1);
        if (lettura.Esito != TKVTEsitoNumero::Numero && lettura.Esito != TKVTEsitoNumero::Vuoto)
            return Rifiuta(ValoreNonAmmesso(chiave, lettura));
        // A field sent back as the page showed it (days and money to two decimals) keeps the
        // quantity before the edit whole.
        const std::optional<double> nuovo = ComeMostrato(lettura.Valore, chiave.Precedente, chiave.Unita);
        if (chiave.Forzato && testo.trimmed().isEmpty())
            cambi.append({chiave, std::nullopt});
        else if (chiave.Precedente && nuovo && nuovo != chiave.Precedente)
        {
            lettura.Valore = nuovo;
            if (const QString motivo = ValoreNonAmmesso(chiave, lettura); !motivo.isEmpty())
                return Rifiuta(motivo);
            cambi.append({chiave, nuovo});
        }
    }
    if (cambi.isEmpty())
        return false;
    const QDate primo = m_mese.Cedolino.Data;
    // A consolidated month may be printed already: its boxes change it only once the user has
    // agreed to unlock it (No the default button); otherwise the page shows it as it stands.
    if (m_mese.Cedolino.Stato == TKVTCedolino::StatoConsolidato)
    {
        const QString nome = TKVTCedolino::NomeMese(primo);
        if (!KVTInterazione().Domanda(
                QStringLiteral("Il cedolino di ") + nome +
                    QStringLiteral(" è consolidato (\"Cedolino bloccato\"): per registrare la modifica va prima "
                                   "sbloccato.\r\n\r\nSbloccare il cedolino di ") +
                    nome +
                    QStringLiteral("? Torna aperto e va elaborato di nuovo: le cifre già stampate o inviate possono "
                                   "cambiare."),
                TKVTTipoMessaggio::Avviso))
        {
            m_ricarica = true;
            return false;
        }
    }
    const bool fatto = Modifica(primo, primo,
                                [&]
                                {
                                    TKVTCedolino cedolino;
                                    int cambiati = 0;
                                    for (const auto& [chiave, valore] : cambi)
                                        if (valore ? cedolino.ImpostaForzatura(numero, mese, anno, chiave.Codice,
                                                                               *valore, chiave.Unita)
                                                   : cedolino.RimuoviForzatura(numero, mese, anno, chiave.Codice))
                                            ++cambiati;
                                    return cambiati > 0;
                                });
    m_ricarica = m_ricarica || fatto;
    return fatto;
}

bool TKVTAzioniCedolino::AzioneGgConsPosto(const QString& righe)
{
    const SKVTLetturaNumero giorni = NumeroDigitato(ValoreDaLista(QStringLiteral("gg_cons_posto"), righe));
    const SKVTCedolino& c = m_mese.Cedolino;
    // The days of the month, or none (an empty field).
    const QString campo = QStringLiteral("GG. cons. posto");
    QString motivo = KVTNumeroRifiutato(campo, giorni);
    if (motivo.isEmpty())
        motivo = TKVTValoriMese(c.Data).Giorni(campo, giorni.Valore.value_or(0));
    if (!motivo.isEmpty())
        return Rifiuta(motivo);
    return Modifica(c.Data, c.Data,
                    [&]
                    { return TKVTCedolino().SalvaGiorniMalattia(c.Contratti_Num, c.Data, giorni.Valore.value_or(0)); });
}

bool TKVTAzioniCedolino::AzioneLiquidaAccantonamento(const QString& righe)
{
    return Liquida(righe, false);
}

bool TKVTAzioniCedolino::AzioneLiquidaAccantonamentoAnno(const QString& righe)
{
    return Liquida(righe, true);
}

bool TKVTAzioniCedolino::Liquida(const QString& righe, bool soloAnno)
{
    const QString codice = ValoreDaLista(QStringLiteral("codice_voce"), righe).trimmed().toUpper();
    const QString accumulatore = ValoreDaLista(QStringLiteral("codice_accumulatore"), righe).trimmed();
    if (codice.isEmpty() || accumulatore.isEmpty())
        return false;
    // The amount and the percentage typed, as the box names them: what is no number, an amount with
    // more decimals than the cents it is paid with, below 0, above 100 % or above the largest amount
    // of a month stores nothing.
    const SKVTLetturaNumero importo = NumeroDigitato(ValoreDaLista(QStringLiteral("liquida_valuta"), righe), 2);
    const SKVTLetturaNumero quota = NumeroDigitato(ValoreDaLista(QStringLiteral("liquida_percentuale"), righe));
    const QString campoImporto = QStringLiteral("Liquida (€)");
    const QString campoQuota = QStringLiteral("Liquida (%)");
    const TKVTValoriMese valori(m_mese.Cedolino.Data);
    QString motivo = KVTNumeroRifiutato(campoImporto, importo);
    if (motivo.isEmpty())
        motivo = KVTNumeroRifiutato(campoQuota, quota);
    if (motivo.isEmpty())
        motivo = valori.Importo(campoImporto, importo.Valore.value_or(0));
    if (motivo.isEmpty())
        motivo = valori.Percentuale(campoQuota, quota.Valore.value_or(0));
    if (!motivo.isEmpty())
        return Rifiuta(motivo);
    // The payout field shows the cents of the amount stored; sent back as shown, it keeps that amount.
    const double valuta =
        ComeMostrato(importo.Valore, Numero(ValoreDaLista(QStringLiteral("liquida_valuta_precedente"), righe)),
                     QStringLiteral("VALUTA"))
            .value_or(0);
    const double percentuale = quota.Valore.value_or(0);
    const bool includiDepositi = Intero(ValoreDaLista(QStringLiteral("no_deposito"), righe)) == 0;
    const QString& numero = m_mese.Cedolino.Contratti_Num;
    const int mese = m_mese.Cedolino.Data.month();
    const int anno = m_mese.Cedolino.Data.year();

    const bool ok = Modifica(
        m_mese.Cedolino.Data, m_mese.Cedolino.Data,
        [&]
        {
            TKVTCedolino cedolino;
            if (percentuale == 0 && valuta == 0)
                return cedolino.RimuoviForzatura(numero, mese, anno, codice);
            const double valore = percentuale != 0 ? percentuale : valuta;
            const QString unita = percentuale != 0 ? QStringLiteral("PERCENT") : QStringLiteral("VALUTA");
            // The whole history counts the opening balances in any case; the year alone may leave them out.
            return soloAnno ? cedolino.ImpostaForzatura(numero, mese, anno, codice, valore, unita, includiDepositi, true)
                            : cedolino.ImpostaForzaturaValore(numero, mese, anno, codice, valore, unita, true);
        });
    m_ricarica = ok || m_rifiutato;
    return ok;
}
