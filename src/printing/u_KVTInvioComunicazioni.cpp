/*
 * Sends one typed e-mail to the employer of each listed contract, one contract at a time, and
 * records every step both in the progress window and in the run's lines. The outcome of each send
 * decides whether the run goes on, skips or stops. The lines are then saved as a log file and
 * opened. Righe, Problemi and FileLog hold only the last run's results.
 */
#include "u_KVTInvioComunicazioni.h"

#include "U_kvtcontratti.h"
#include "u_KVTEmailAzienda.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"
#include "u_KVTPermessi.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QUrl>

namespace
{
const QString kSorgente = QStringLiteral("TKVTInvioComunicazioni");

QString Ora()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}
} // namespace

bool TKVTInvioComunicazioni::Invia(const QStringList& contratti, const QString& oggetto, const QString& testo)
{
    // All three results are cleared before the permission check, so a refused call leaves them
    // empty rather than holding the previous run's.
    m_righe.clear();
    m_problemi.clear();
    m_fileLog.clear();
    if (!KVTModificaConsentita(TKVTAmbito::InvioEmail, kSorgente, QStringLiteral("INVIO COMUNICAZIONI")))
    {
        KVTInterazione().Messaggio(QStringLiteral("ERRORE: l'utente collegato non è abilitato all'invio di e-mail: "
                                                  "nessuna comunicazione è stata inviata."),
                                   TKVTTipoMessaggio::Errore);
        return false;
    }

    // Empty numbers are dropped and the rest sorted case-insensitively; duplicates stay, so a
    // repeated contract is sent twice.
    QStringList elenco = contratti;
    elenco.removeAll(QString());
    elenco.sort(Qt::CaseInsensitive);
    const std::unique_ptr<IKVTProgresso> progresso = KVTInterazione().NuovoProgresso();
    // Every line is both kept for the log and shown in the progress window.
    auto riga = [&](const QString& t)
    {
        m_righe.append(t);
        progresso->Registra(t);
    };
    const QDateTime inizio = QDateTime::currentDateTime();
    progresso->Avvia(QStringLiteral("Invio comunicazioni"), static_cast<int>(elenco.size()));
    riga(Ora() + QStringLiteral(" - INIZIO INVIO"));

    bool annullato = false;
    for (qsizetype i = 0; i < elenco.size(); ++i)
    {
        const QString& numero = elenco.at(i);
        KVTInterazione().ElaboraMessaggi();
        const QString inCorso =
            QStringLiteral("Contratto: ") + numero + QStringLiteral(" - Invio della comunicazione in corso...");
        // A false answer is the user's cancel: the current contract and all later ones are named
        // as not sent (mid(i), not mid(i + 1)), but they are not added to m_problemi.
        if (!progresso->Avanza(inCorso))
        {
            annullato = true;
            riga(QStringLiteral("INVIO ANNULLATO DALL'UTENTE: comunicazione non inviata ai contratti ") +
                 elenco.mid(i).join(QStringLiteral(", ")));
            break;
        }
        riga(inCorso);
        KVTInterazione().ElaboraMessaggi();
        const SKVTDatiContratto contratto = TKVTContratti().CaricaCompleto(numero, QDate::currentDate(), -1, false);
        const QString esito = InviaEmailStandard(contratto.Datore.Email, oggetto, testo, QString());
        // The code is the first character of the outcome: "1…" gives 1, and an empty or non-digit
        // outcome gives 2, which stops the run. mid(2) drops the first two characters from the
        // shown text.
        const int codice = !esito.isEmpty() && esito.at(0).isDigit() ? esito.at(0).digitValue() : 2;
        KVTInterazione().ElaboraMessaggi();
        riga(QStringLiteral("Contratto: ") + numero + QStringLiteral(" - ") + esito.mid(2));
        if (codice == 0)
            continue;
        const QString datore = (contratto.Datore.Cognome + u' ' + contratto.Datore.Nome).trimmed();
        m_problemi.append(QStringLiteral("Contratto: ") + numero + QStringLiteral(" (") +
                          (datore.isEmpty() ? QStringLiteral("datore non trovato") : datore) +
                          (contratto.Datore.Email.trimmed().isEmpty()
                               ? QString()
                               : QStringLiteral(" <") + contratto.Datore.Email.trimmed() + u'>') +
                          QStringLiteral(") - ") + esito.mid(2));
        // Codes 2 and above stop the run. Each contract left is added to m_problemi on its own, so
        // the summary count includes them.
        if (codice >= 2)
        {
            if (i + 1 < elenco.size())
            {
                riga(QStringLiteral("INVIO INTERROTTO: comunicazione non inviata ai contratti ") +
                     elenco.mid(i + 1).join(QStringLiteral(", ")));
                for (const QString& lasciato : elenco.mid(i + 1))
                    m_problemi.append(QStringLiteral("Contratto: ") + lasciato + QStringLiteral(" - non inviata"));
            }
            break;
        }
    }

    QString chiusura;
    // Any problem outweighs a cancel: a cancelled run with failures still closes as "CON ERRORI".
    if (!m_problemi.isEmpty())
    {
        riga(QStringLiteral("RIEPILOGO - comunicazioni non inviate: ") + QString::number(m_problemi.size()));
        for (const QString& p : m_problemi)
            riga(QStringLiteral("  ") + p);
        chiusura = QStringLiteral("INVIO TERMINATO CON ERRORI");
    }
    else
    {
        chiusura =
            annullato ? QStringLiteral("INVIO ANNULLATO DALL'UTENTE") : QStringLiteral("INVIO TERMINATO CON SUCCESSO");
    }
    riga(Ora() + QStringLiteral(" - ") + chiusura);
    progresso->Termina(chiusura);
    KVTInterazione().ElaboraMessaggi();
    // An empty name means the log was not saved; the closing text is then shown in an error
    // message instead of opening the file.
    m_fileLog = KVTSalvaLogEsecuzione(QStringLiteral("LogInvio_"), inizio, m_righe);
    if (m_fileLog.isEmpty())
        KVTInterazione().Messaggio(chiusura + QStringLiteral("\r\n\r\nERRORE: il file di LOG non è stato salvato nella "
                                                             "cartella Log del programma"),
                                   TKVTTipoMessaggio::Errore);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_fileLog));
    return m_problemi.isEmpty() && !annullato;
}
