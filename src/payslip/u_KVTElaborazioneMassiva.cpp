#include "u_KVTElaborazioneMassiva.h"

#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "u_KVTCalcolo.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTDatabase.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTPermessi.h"
#include "u_KVTUtils.h"

#include <QDateTime>
#include <QDesktopServices>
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

bool TKVTElaborazioneMassiva::Elabora(const QStringList& contratti, int meseDa, int annoDa, int meseA, int annoA)
{
    m_righe.clear();
    m_problemi.clear();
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
        m_esito = QStringLiteral("ELABORAZIONE TERMINATA CON ERRORI");
    }
    else
        m_esito = m_annullato ? QStringLiteral("ELABORAZIONE ANNULLATA DALL'UTENTE")
                              : QStringLiteral("ELABORAZIONE TERMINATA CON SUCCESSO");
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

        // The month's state is read inside its unit of work, under the lock of the contract month
        // that its computation takes: another run of the same months (another workstation) is
        // waited for, and what it committed is seen. Issue, computation and consolidation are in
        // that same unit, all or nothing.
        enum class Esito
        {
            Elaborato,
            Presente,
            PrecedenteAperto,
            Terminato, // after the month of the dismissal
            Eliminato, // the contract deleted by another workstation
            Fallito,
        };
        Esito esito = Esito::Fallito;
        QString causa;
        bool emesso = false;
        bool occupato = false; // the month's lock not obtained in time: nothing is tried again
        try
        {
            TKVTMesiBloccati mesi(numero, primo, primo);
            // A month needs the month before computed, but the first month the program pays.
            const QDate precedente = primo.addMonths(-1);
            emesso = mesi.Presente(primo);
            // A month consolidated before the dismissal was recorded stays as it is.
            causa = emesso && mesi.Consolidato(primo) ? QString() : mesi.DopoLicenziamento(primo, !emesso);
            if (!mesi.ContrattoPresente())
                esito = Esito::Eliminato;
            else if (!causa.isEmpty())
                esito = Esito::Terminato;
            else if (primo != inizio && !mesi.Consolidato(precedente))
                esito = Esito::PrecedenteAperto;
            else if (emesso && mesi.Consolidato(primo))
                esito = Esito::Presente;
            else
            {
                Riga(contratto + QStringLiteral("Elaborazione cedolino ") + mese);
                // The revision in force on the month's 1st, as the payslip window computes it (read
                // again only when the month leaves the one read before); the computation reads no
                // more of the persons than their codes and names.
                if (!InVigore(revisione, primo))
                    revisione = TKVTContratti().CaricaContratto(numero, primo, 0, false, false, primo, false);
                if (revisione.NumContratto.isEmpty())
                {
                    // Which months lack a revision and how to give them one.
                    if (TKVTCedolino().RevisioneMancante(numero, primo, &causa).isEmpty())
                        causa = QStringLiteral("nessuna revisione del contratto in vigore il ") +
                                primo.toString(QStringLiteral("dd/MM/yyyy"));
                }
                // An open month is not issued again, so its note and its movements stay as the user
                // left them.
                else if (!emesso && !TKVTCedolino().CreaNuovoCedolino(revisione, CalcolaInfoData(primo), nullptr, &causa))
                    causa = QStringLiteral("il cedolino non è stato emesso: ") + causa;
                else
                {
                    // The revision with the pay of the month (the minimum wage in force on its 1st).
                    revisione = TKVTCalcolo::ContrattoDelMese(revisione, primo.year(), primo.month());
                    if (TKVTCedolinoComandi::ElaboraCedolino(revisione, primo.month(), primo.year(), &causa))
                        esito = Esito::Elaborato;
                }
            }
            // A month left as it was has nothing to keep but the lock, which the commit frees; a
            // failed month is rolled back.
            if (esito != Esito::Fallito)
                mesi.Commit();
        }
        catch (const EKVTDatabase& e)
        {
            esito = Esito::Fallito;
            causa = e.Messaggio();
            occupato = e.Occupato();
        }

        switch (esito)
        {
        case Esito::Elaborato:
            consolidati.insert(primo);
            // Written once the month is stored, outside its unit of work: a row of its own, with
            // no savepoint to guard the month's work from it.
            KVTScriviLog(Sorgente, area + QStringLiteral("Elaborazione cedolino ") + mese, 2);
            AvvisaMinimo(revisione, primo, contratto, area, mese);
            ++m_elaborati;
            interazione.ElaboraMessaggi();
            continue;
        case Esito::Presente:
            consolidati.insert(primo);
            Riga(contratto + QStringLiteral("Cedolino ") + mese + QStringLiteral(" presente ed elaborato"));
            KVTScriviLog(Sorgente, area + QStringLiteral("Cedolino ") + mese + QStringLiteral(" presente ed elaborato"), 2);
            interazione.ElaboraMessaggi();
            continue;
        case Esito::PrecedenteAperto:
        {
            // A month this run consolidated and that is gone now was deleted by another
            // workstation meanwhile: the contract stops, and the run does not end in success.
            const QString precedente = MeseAnno(primo.addMonths(-1));
            const QString testo = consolidati.contains(primo.addMonths(-1))
                                      ? QStringLiteral("Cedolino ") + precedente +
                                            QStringLiteral(" cancellato nel frattempo da un'altra postazione: "
                                                           "elaborazione del contratto interrotta")
                                      : QStringLiteral("Cedolino ") + precedente + QStringLiteral(" non CONSOLIDATO");
            Problema(numero, testo);
            KVTScriviLog(Sorgente, area + testo, 2);
            interazione.ElaboraMessaggi();
            return true;
        }
        case Esito::Eliminato:
        {
            // Its months went with it: nothing of the contract is left to compute.
            const QString testo = QStringLiteral("Contratto cancellato nel frattempo da un'altra postazione: "
                                                 "elaborazione del contratto interrotta");
            Problema(numero, testo);
            KVTScriviLog(Sorgente, area + testo, 2);
            interazione.ElaboraMessaggi();
            return true;
        }
        case Esito::Terminato:
            // The contract ended with the dismissal: its months are all done, nothing failed.
            Riga(contratto + causa);
            KVTScriviLog(Sorgente, area + causa, 2);
            interazione.ElaboraMessaggi();
            return true;
        case Esito::Fallito:
            break;
        }

        // The month stays as it was; a month that had no header is issued alone, open, for the
        // user to correct in the payslip window (an issue that fails writes nothing, and a month
        // another run has issued or consolidated meanwhile is left as that run left it).
        if (!emesso && !occupato && !revisione.NumContratto.isEmpty())
            TKVTCedolino().CreaNuovoCedolino(revisione, CalcolaInfoData(primo));
        if (causa.isEmpty())
            causa = QStringLiteral("errore sconosciuto");
        Problema(numero, QStringLiteral("ERRORE: cedolino ") + mese + QStringLiteral(" non elaborato: ") + causa);
        KVTScriviLog(Sorgente,
                     QStringLiteral("ERRORE - ") + area + QStringLiteral("Elaborazione cedolino ") + mese +
                         QStringLiteral(" - ") + causa,
                     2);
        interazione.ElaboraMessaggi();
        return true;
    }
    return true;
}
