#pragma once

#include <QString>
#include <QStringList>

/// The mass e-mail of the print window: one typed message, without attachment, to the employer
/// of each marked contract (the revision in force today), contracts in ascending order of their
/// number. Progress window "Invio comunicazioni" with one step per contract; its "Annulla" is
/// looked at before each contract. Each contract gets the line "Contratto: n - <outcome>"; an
/// employer without a valid address is reported and the run goes on; when the SMTP conversation
/// fails or the office has no valid address (codes 2 and 3) the run stops, since every later mail
/// would fail alike, and the log names the contracts left. The run opens with "<dd/MM/yyyy
/// HH:mm:ss> - INIZIO INVIO" and closes with " - INVIO TERMINATO CON SUCCESSO" only when every
/// message was sent; otherwise a summary of the messages not sent and to whom, and " - INVIO
/// TERMINATO CON ERRORI", or " - INVIO ANNULLATO DALL'UTENTE" for a cancel with no failure. The
/// lines are saved as Log/LogInvio_<yyyyMMdd-HHmmss>.txt of the program folder and the file is
/// opened. Nothing is written to the database but the log rows. Database errors are not caught.
class TKVTInvioComunicazioni
{
  public:
    /// Sends the message. Refused, with a message, nothing sent and the line "ERRORE - INVIO
    /// COMUNICAZIONI: Operazione non consentita all'utente …" logged (99), for a read-only
    /// viewer and for nobody logged in. True when every message was sent.
    bool Invia(const QStringList& contratti, const QString& oggetto, const QString& testo);

    /// Of the last run: its lines, the messages not sent and to whom, the log file written.
    const QStringList& Righe() const { return m_righe; }
    const QStringList& Problemi() const { return m_problemi; }
    const QString& FileLog() const { return m_fileLog; }

  private:
    QStringList m_righe;
    QStringList m_problemi;
    QString m_fileLog;
};
