#include "u_KVTElaborazioneMassiva.h"

#include "U_kvtcalcolo_passo.h"
#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "u_KVTCalcolo.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTDatabase.h"
#include "u_KVTGiorniRapporto.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTPermessi.h"
#include "u_KVTUtils.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QMap>
#include <QSet>
#include <QUrl>

#include <memory>

namespace
{
QString Ora()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

/// "mm/yyyy" of a month.
QString MeseAnno(const QDate& mese)
{
    return mese.toString(QStringLiteral("MM/yyyy"));
}

/// The month as a number that grows by one a month.
int Indice(int mese, int anno)
{
    return anno * 12 + mese - 1;
}

QDate Mese(int indice)
{
    return QDate(indice / 12, indice % 12 + 1, 1);
}

/// True when `revisione` is the contract's revision in force on `giorno`: it started on or before
/// it and it ends after it (on the day a revision ends, the next one is in force).
bool InVigore(const SKVTDatiContratto& revisione, const QDate& giorno)
{
    if (revisione.NumContratto.isEmpty() || !revisione.DataInizioVal.isValid() || revisione.DataInizioVal > giorno)
        return false;
    return !revisione.DataFineVal.isValid() || revisione.DataFineVal <= DataNulla() || revisione.DataFineVal > giorno;
}
} // namespace

const QString TKVTElaborazioneMassiva::Sorgente = QStringLiteral("Tform_KVTStampe");

QString TKVTElaborazioneMassiva::NomeFileLog(int meseDa, int annoDa, int meseA, int annoA)
{
    return QStringLiteral("LogElaborato_%1-%2_%3-%4.txt").arg(meseDa).arg(annoDa).arg(meseA).arg(annoA);
}

void TKVTElaborazioneMassiva::Riga(const QString& testo)
{
    m_righe.append(testo);
    if (m_progresso)
        m_progresso->Registra(testo);
}

void TKVTElaborazioneMassiva::Problema(const QString& numero, const QString& testo)
{
    Riga(QStringLiteral("Contratto: ") + numero + QStringLiteral(" - ") + testo);
    m_problemi.append(QStringLiteral("Contratto: ") + numero + QStringLiteral(" - ") + testo);
}

QString TKVTElaborazioneMassiva::NessunContratto()
{
    return QStringLiteral("Nessun contratto selezionato: selezionare nell'elenco i contratti di cui elaborare i "
                          "cedolini, con un clic sulla riga (X nella colonna SEL.) o con \"Seleziona Attivi\".");
}

void TKVTElaborazioneMassiva::AvvisaTermine(const SKVTDatiContratto& revisione, const QDate& primo,
                                            const QString& contratto, const QString& area, const QString& mese)
{
    if (!TKVTCalcoloPasso::MeseDelTermine(revisione, primo.month(), primo.year()))
        return;
    const QString avviso = QStringLiteral("Cedolino ") + mese +
                           QStringLiteral(": il contratto a tempo determinato termina ") +
                           KVTDataConArticolo(QStringLiteral("il"), revisione.DataFineContratto) +
                           QStringLiteral(": registrare la cessazione per la liquidazione di TFR, ferie e tredicesima");
    Riga(contratto + avviso);
    m_avvisi.append(contratto + avviso);
    KVTScriviLog(Sorgente, area + avviso, 2);
}

bool TKVTElaborazioneMassiva::Elabora(const QStringList& contratti, int meseDa, int annoDa, int meseA, int annoA)
{
    m_righe.clear();
    m_problemi.clear();
    m_avvisi.clear();
    m_termini.clear();
    m_completati.clear();
    m_elaborati = 0;
    m_annullato = false;
    m_fileLog.clear();
    m_esito.clear();
    IKVTInterazione& interazione = KVTInterazione();
    if (!KVTModificaConsentita(TKVTAmbito::Cedolini, Sorgente, QStringLiteral("ELABORAZIONE CEDOLINI")))
    {
        interazione.Messaggio(QStringLiteral("ERRORE: l'utente collegato può solo consultare i dati: i cedolini non "
                                             "sono stati elaborati."),
                              TKVTTipoMessaggio::Errore);
        return false;
    }
    const auto annoValido = [](int anno) { return anno > 1900 && anno <= 9999; };
    if (meseDa < 1 || meseDa > 12 || meseA < 1 || meseA > 12 || !annoValido(annoDa) || !annoValido(annoA))
    {
        interazione.Messaggio(QStringLiteral("Compilare i campi correttamente per effettuare l'elaborazione"));
        return false;
    }

    QStringList elenco = contratti;
    elenco.removeAll(QString());
    if (elenco.isEmpty())
    {
        interazione.Messaggio(NessunContratto());
        return false;
    }
    elenco.sort(Qt::CaseInsensitive);
    const int mesiPeriodo = std::max(0, Indice(meseA, annoA) - Indice(meseDa, annoDa) + 1);
    const std::unique_ptr<IKVTProgresso> progresso = interazione.NuovoProgresso();
    m_progresso = progresso.get();
    // A step for each contract and each month of the period: the bar fills at the end when
    // contracts start later or stop early.
    progresso->Avvia(QStringLiteral("Elaborazione cedolini"), static_cast<int>(elenco.size()) * (1 + mesiPeriodo));
    Riga(Ora() + QStringLiteral(" - INIZIO ELABORAZIONE"));

    for (qsizetype i = 0; i < elenco.size() && !m_annullato; ++i)
    {
        const QString& numero = elenco.at(i);
        interazione.ElaboraMessaggi();
        const QString avvio = QStringLiteral("Contratto: ") + numero + QStringLiteral(" - Avviata l'elaborazione dei cedolini");
        if (!progresso->Avanza(avvio))
        {
            m_annullato = true;
            Riga(QStringLiteral("ELABORAZIONE ANNULLATA DALL'UTENTE: cedolini non elaborati dei contratti ") +
                 elenco.mid(i).join(QStringLiteral(", ")));
            break;
        }
        Riga(avvio);
        if (!ElaboraContratto(numero, meseDa, annoDa, meseA, annoA))
        {
            m_annullato = true;
            if (i + 1 < elenco.size())
                Riga(QStringLiteral("ELABORAZIONE ANNULLATA DALL'UTENTE: cedolini non elaborati dei contratti ") +
                     elenco.mid(i + 1).join(QStringLiteral(", ")));
            break;
        }
        Riga(QStringLiteral("Contratto: ") + numero + QStringLiteral(" - Elaborazione terminata"));
        TKVTCalcolo::AggiornaStatistiche();
    }

    if (!m_problemi.isEmpty())
    {
        Riga(QStringLiteral("RIEPILOGO - contratti con cedolini non elaborati: ") + QString::number(m_problemi.size()));
        for (const QString& p : m_problemi)
            Riga(QStringLiteral("  ") + p);
    }
    if (!m_termini.isEmpty())
    {
        Riga(QStringLiteral("RIEPILOGO - contratti con cedolini emessi dopo la scadenza del termine: ") +
             QString::number(m_termini.size()));
        for (const QString& t : m_termini)
            Riga(QStringLiteral("  ") + t);
    }
    if (!m_completati.isEmpty())
    {
        Riga(QStringLiteral("RIEPILOGO - cedolini emessi senza tutti i giorni del rapporto, completati: ") +
             QString::number(m_completati.size()));
        for (const QString& c : m_completati)
            Riga(QStringLiteral("  ") + c);
    }
    if (!m_avvisi.isEmpty())
    {
        Riga(QStringLiteral("RIEPILOGO - contratti con la cessazione da registrare: ") +
             QString::number(m_avvisi.size()));
        for (const QString& a : m_avvisi)
            Riga(QStringLiteral("  ") + a);
    }
    // A run the user cancelled did not end: its warnings are in the summary, not in its outcome.
    if (!m_problemi.isEmpty())
        m_esito = QStringLiteral("ELABORAZIONE TERMINATA CON ERRORI");
    else if (m_annullato)
        m_esito = QStringLiteral("ELABORAZIONE ANNULLATA DALL'UTENTE");
    else if (!m_avvisi.isEmpty() || !m_completati.isEmpty())
        m_esito = QStringLiteral("ELABORAZIONE TERMINATA CON AVVISI");
    else
        m_esito = QStringLiteral("ELABORAZIONE TERMINATA CON SUCCESSO");
    Riga(Ora() + QStringLiteral(" - ") + m_esito);
    progresso->Termina(m_esito);
    interazione.ElaboraMessaggi();
    m_progresso = nullptr;

    m_fileLog = KVTSalvaLogNominato(NomeFileLog(meseDa, annoDa, meseA, annoA), m_righe);
    if (m_fileLog.isEmpty())
        interazione.Messaggio(m_esito + QStringLiteral("\r\n\r\nERRORE: il file di LOG non è stato salvato nella "
                                                       "cartella Log del programma"),
                              TKVTTipoMessaggio::Errore);
    else if (ApriLog)
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_fileLog));
    return m_problemi.isEmpty() && !m_annullato;
}

namespace
{
/// A list of the closing box under its heading: "<heading>: <count>", the first
/// TKVTElaborazioneMassiva::AvvisiNelRiepilogo lines as the log has them, then, past those, "… e altri
/// <k>: l'elenco completo è nel file di LOG"; empty for an empty list.
QString ElencoNelRiepilogo(const QString& titolo, const QStringList& righe)
{
    if (righe.isEmpty())
        return QString();
    constexpr int mostrate = TKVTElaborazioneMassiva::AvvisiNelRiepilogo;
    QString testo = titolo + QStringLiteral(": ") + QString::number(righe.size()) + QStringLiteral("\r\n") +
                    righe.mid(0, mostrate).join(QStringLiteral("\r\n"));
    if (righe.size() > mostrate)
        testo += QStringLiteral("\r\n… e altri ") + QString::number(righe.size() - mostrate) +
                 QStringLiteral(": l'elenco completo è nel file di LOG");
    return testo;
}
} // namespace

QString TKVTElaborazioneMassiva::TestoAvvisi(const QStringList& avvisi)
{
    return ElencoNelRiepilogo(QStringLiteral("Contratti con la cessazione da registrare"), avvisi);
}

QString TKVTElaborazioneMassiva::TestoProblemi(const QStringList& problemi)
{
    return ElencoNelRiepilogo(QStringLiteral("Contratti con cedolini non elaborati"), problemi);
}

QString TKVTElaborazioneMassiva::Riepilogo() const
{
    if (m_esito.isEmpty())
        return QString();
    QString testo = m_esito + QStringLiteral("\r\n\r\nCedolini elaborati: ") + QString::number(m_elaborati);
    if (!m_problemi.isEmpty())
        testo += QStringLiteral("\r\n\r\n") + TestoProblemi(m_problemi);
    if (!m_completati.isEmpty())
        testo += QStringLiteral("\r\n\r\n") +
                 ElencoNelRiepilogo(QStringLiteral("Cedolini emessi senza tutti i giorni del rapporto, completati"),
                                    m_completati);
    if (!m_avvisi.isEmpty())
        testo += QStringLiteral("\r\n\r\n") + TestoAvvisi(m_avvisi);
    if (!m_fileLog.isEmpty())
        testo += QStringLiteral("\r\n\r\nIl dettaglio è nel file ") + QDir::toNativeSeparators(m_fileLog);
    return testo;
}

void TKVTElaborazioneMassiva::AvvisaMinimo(const SKVTDatiContratto& revisione, const QDate& primo,
                                           const QString& contratto, const QString& area, const QString& mese)
{
    QStringList avvisi;
    try
    {
        // The revision carries the month's minimum already: nothing is read again.
        const SKVTDatiContratto delMese = TKVTCalcolo::ContrattoDelMese(revisione, primo.year(), primo.month());
        avvisi << TKVTContratti::AvvisoMinimo(delMese)
               << TKVTContratti::AvvisoMinimoNonAggiornato(delMese, primo.year());
    }
    catch (const EKVTDatabase&)
    {
        // The month is computed; only the warning could not be worked out.
        return;
    }
    for (const QString& avviso : std::as_const(avvisi))
    {
        if (avviso.isEmpty())
            continue;
        Riga(contratto + QStringLiteral("Cedolino ") + mese + QStringLiteral(": ") + avviso);
        KVTScriviLog(Sorgente, area + QStringLiteral("Cedolino ") + mese + QStringLiteral(": ") + avviso, 2);
    }
}

TKVTElaborazioneMassiva::SEsitoMese TKVTElaborazioneMassiva::ElaboraMese(const QString& numero, const QDate& primo,
                                                                         const QDate& inizio,
                                                                         SKVTDatiContratto& revisione)
{
    SEsitoMese esito;
    try
    {
        TKVTMesiBloccati mesi(numero, primo, primo);
        esito.Emesso = mesi.Presente(primo);
        const TKVTRegoleElaborazione::SKVTDecisione decisione =
            TKVTRegoleElaborazione({primo, mesi.Stati(), mesi.ContrattoPresente(), mesi.Licenziamento(),
                                     mesi.CausaLicenziamento()})
                .ElaborazioneMassiva(inizio);
        if (decisione.Scelta == TKVTRegoleElaborazione::TKVTScelta::Elabora)
        {
            const QString mese = MeseAnno(primo);
            Riga(QStringLiteral("Contratto: ") + numero + QStringLiteral(" - Elaborazione cedolino ") + mese);
            // The revision in force on the month's 1st, as the payslip window computes it (read
            // again only when the month leaves the one read before); the computation reads no
            // more of the persons than their codes and names.
            if (!InVigore(revisione, primo))
                revisione = TKVTContratti().CaricaContratto(numero, primo, 0, false, false, primo, false);
            if (revisione.NumContratto.isEmpty())
            {
                // Which months lack a revision and how to give them one.
                if (TKVTCedolino().RevisioneMancante(numero, primo, &esito.Causa).isEmpty())
                    esito.Causa = QStringLiteral("nessuna revisione del contratto in vigore ") +
                                  KVTDataConArticolo(QStringLiteral("il"), primo);
                return esito;
            }
            // An open month is not issued again, so its note and its movements stay as the user
            // left them.
            if (decisione.Emetti &&
                !TKVTCedolino().CreaNuovoCedolino(revisione, CalcolaInfoData(primo), nullptr, &esito.Causa))
            {
                esito.Causa = QStringLiteral("il cedolino non è stato emesso: ") + esito.Causa;
                return esito;
            }
            // The revision with the pay of the month (the minimum wage in force on its 1st).
            revisione = TKVTCalcolo::ContrattoDelMese(revisione, primo.year(), primo.month());
            if (!TKVTCedolinoComandi::ElaboraCedolino(revisione, primo.month(), primo.year(), &esito.Causa))
                return esito;
        }
        // A month left as it was has nothing to keep but the lock, which the commit frees; a
        // failed month is rolled back.
        mesi.Commit();
        esito.Decisione = decisione;
    }
    catch (const EKVTDatabase& e)
    {
        esito.Decisione.reset();
        esito.Causa = e.Messaggio();
        esito.Occupato = e.Occupato();
    }
    return esito;
}

bool TKVTElaborazioneMassiva::ElaboraContratto(const QString& numero, int meseDa, int annoDa, int meseA, int annoA)
{
    IKVTInterazione& interazione = KVTInterazione();
    const QString contratto = QStringLiteral("Contratto: ") + numero + QStringLiteral(" - ");
    const QString area = QStringLiteral("Contratto ") + numero + QStringLiteral(": ");

    // The month the program starts paying the contract from: of the revision in force today, or
    // of its first one when none is yet.
    QDate inizio;
    try
    {
        TKVTContratti contratti;
        SKVTDatiContratto oggi = contratti.CaricaContratto(numero, DataOggi(), 0, false, false, DataOggi(), false);
        if (oggi.NumContratto.isEmpty())
            oggi = contratti.CaricaContratto(numero, DataNulla(), 0, false, false, DataOggi(), false);
        if (oggi.NumContratto.isEmpty())
        {
            Problema(numero, QStringLiteral("ERRORE: contratto non trovato, nessun cedolino elaborato"));
            KVTScriviLog(Sorgente, QStringLiteral("ERRORE - ") + area + QStringLiteral("contratto non trovato"), 2);
            return true;
        }
        inizio = QDate(oggi.DataIni.year(), oggi.DataIni.month(), 1);
    }
    catch (const EKVTDatabase& e)
    {
        Problema(numero, QStringLiteral("ERRORE: contratto non letto, nessun cedolino elaborato: ") + e.Messaggio());
        KVTScriviLog(Sorgente, QStringLiteral("ERRORE - ") + area + QStringLiteral("lettura contratto - ") + e.Messaggio(),
                     2);
        return true;
    }

    // A month issued without all the days of its relationship (an earlier release's, a change cut
    // short) gets them first, as issuing writes them, and opens again: the summary names it. When
    // they cannot be written, no month of the contract is computed: it would be computed short.
    try
    {
        if (const QString riallineati = TKVTGiorniRapporto::Riallinea(numero); !riallineati.isEmpty())
            for (const QString& r : riallineati.split(QStringLiteral("\r\n")))
            {
                m_completati.append(contratto + r);
                KVTScriviLog(Sorgente, area + r, 2);
            }
    }
    catch (const EKVTDatabase& e)
    {
        Problema(numero, QStringLiteral("ERRORE: righe dei giorni mancanti non scritte, nessun cedolino elaborato: ") +
                             e.Messaggio());
        KVTScriviLog(Sorgente, QStringLiteral("ERRORE - ") + area + QStringLiteral("righe dei giorni mancanti - ") +
                                   e.Messaggio(),
                     2);
        return true;
    }

    SKVTDatiContratto revisione = InizializzaDatiContratto();
    revisione.NumContratto.clear();
    // The months this run found or left consolidated.
    QSet<QDate> consolidati;
    const int ultimo = Indice(meseA, annoA);
    for (int indice = std::max(Indice(meseDa, annoDa), Indice(inizio.month(), inizio.year())); indice <= ultimo;
         ++indice)
    {
        const QDate primo = Mese(indice);
        const QString mese = MeseAnno(primo);
        interazione.ElaboraMessaggi();
        if (!m_progresso->Avanza(contratto + QStringLiteral("Cedolino ") + mese))
        {
            Riga(QStringLiteral("ELABORAZIONE ANNULLATA DALL'UTENTE: contratto ") + numero +
                 QStringLiteral(" interrotto prima del cedolino ") + mese);
            return false;
        }

        const SEsitoMese esito = ElaboraMese(numero, primo, inizio, revisione);
        if (esito.Decisione)
        {
            switch (esito.Decisione->Scelta)
            {
            case TKVTRegoleElaborazione::TKVTScelta::Elabora:
                consolidati.insert(primo);
                // Written once the month is stored, outside its unit of work: a row of its own, with
                // no savepoint to guard the month's work from it.
                KVTScriviLog(Sorgente, area + QStringLiteral("Elaborazione cedolino ") + mese, 2);
                AvvisaMinimo(revisione, primo, contratto, area, mese);
                AvvisaTermine(revisione, primo, contratto, area, mese);
                ++m_elaborati;
                interazione.ElaboraMessaggi();
                continue;
            case TKVTRegoleElaborazione::TKVTScelta::Consolidato:
                consolidati.insert(primo);
                Riga(contratto + QStringLiteral("Cedolino ") + mese + QStringLiteral(" presente ed elaborato"));
                KVTScriviLog(Sorgente,
                             area + QStringLiteral("Cedolino ") + mese + QStringLiteral(" presente ed elaborato"), 2);
                interazione.ElaboraMessaggi();
                continue;
            case TKVTRegoleElaborazione::TKVTScelta::PrecedenteAperto:
            {
                // A month this run consolidated and that is gone now was deleted by another
                // workstation meanwhile: the contract stops, and the run does not end in success.
                const QString precedente = MeseAnno(primo.addMonths(-1));
                const QString testo =
                    consolidati.contains(primo.addMonths(-1))
                        ? QStringLiteral("Cedolino ") + precedente +
                              QStringLiteral(" cancellato nel frattempo da un'altra postazione: "
                                             "elaborazione del contratto interrotta")
                        : esito.Decisione->Causa;
                Problema(numero, testo);
                KVTScriviLog(Sorgente, area + testo, 2);
                interazione.ElaboraMessaggi();
                return true;
            }
            case TKVTRegoleElaborazione::TKVTScelta::ContrattoEliminato:
            {
                // Its months went with it: nothing of the contract is left to compute.
                const QString testo = QStringLiteral("Contratto cancellato nel frattempo da un'altra postazione: "
                                                     "elaborazione del contratto interrotta");
                Problema(numero, testo);
                KVTScriviLog(Sorgente, area + testo, 2);
                interazione.ElaboraMessaggi();
                return true;
            }
            case TKVTRegoleElaborazione::TKVTScelta::Terminato:
                // The contract ended with the dismissal: its months are all done, nothing failed.
                Riga(contratto + esito.Decisione->Causa);
                KVTScriviLog(Sorgente, area + esito.Decisione->Causa, 2);
                interazione.ElaboraMessaggi();
                return true;
            case TKVTRegoleElaborazione::TKVTScelta::Assente:
            case TKVTRegoleElaborazione::TKVTScelta::Successivi:
                // The batch decides no month so.
                break;
            }
        }

        // The month stays as it was; a month that had no header is issued alone, open, for the
        // user to correct in the payslip window (an issue that fails writes nothing, and a month
        // another run has issued or consolidated meanwhile is left as that run left it).
        if (!esito.Emesso && !esito.Occupato && !revisione.NumContratto.isEmpty())
            TKVTCedolino().CreaNuovoCedolino(revisione, CalcolaInfoData(primo));
        const QString causa = esito.Causa.isEmpty() ? QStringLiteral("errore sconosciuto") : esito.Causa;
        Problema(numero, QStringLiteral("ERRORE: cedolino ") + mese + QStringLiteral(" non elaborato: ") + causa);
        // Months an earlier release issued past the term are refused one after the other: the
        // summary names them all once, with the way out.
        try
        {
            if (const auto oltre = TKVTGiorniRapporto::MesiDopoIlTermine(numero))
                m_termini.append(QStringLiteral("Contratto: ") + numero + QStringLiteral(" - ") +
                                 TKVTGiorniRapporto::TestoMesiDopoIlTermine(*oltre));
        }
        catch (const EKVTDatabase&)
        {
            // Only the summary's line is lost; the failure is listed.
        }
        KVTScriviLog(Sorgente,
                     QStringLiteral("ERRORE - ") + area + QStringLiteral("Elaborazione cedolino ") + mese +
                         QStringLiteral(" - ") + causa,
                     2);
        interazione.ElaboraMessaggi();
        return true;
    }
    return true;
}
