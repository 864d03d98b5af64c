#pragma once

#include "U_kvtdatatypes.h"
#include "u_PasswordEncryptDecrypt.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

// The mail settings of the office (rows of tb_ParametriSistema), the folder of the PDF files
// and the sending of one mail through the SMTP server, with an optional attachment.
//
// The settings rows, by Descrizione: PathPDF, SMTPServer, SMTPPort, SMTPUser, SMTPPassword
// (enciphered with the program's text cipher under the SMTP key of the settings file),
// SMTPAuthentication (the database's text of true or false) and SMTPAuthenticationType
// (0 no encryption, 1 "SSL" = a TLS connection from the start, 2 or any other value "TLS" =
// the plain connection must switch to TLS). The server's certificate is always verified, against
// the system's certificates or the file named by EMAIL / FileCA of the settings file.
//
// The outcome of a sending is a short text, one digit, ":" and a message, which the callers
// show and log:
//   0 sent, 1 the recipient is missing or not a valid address, 2 the SMTP conversation failed
//   or the mail could not be sent as asked, 3 the office's own address or name is missing or
//   not valid. A failed conversation names its reason between brackets after the message when
//   it is known ("2:ERRORE: Connessione SMTP non riuscita (il server ha rifiutato il nome utente
//   o la password)").

/// A stored setting that does not convert (a port that is not a whole number, a flag that is
/// neither true nor false).
class EKVTConversione : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

/// The outcomes of a sending; their texts come from TestoEsitoEmail.
enum class TKVTEsitoEmail
{
    Inviata = 0,
    DestinatarioNonValido = 1,
    ConnessioneNonRiuscita = 2,
    AziendaNonValida = 3,
};

/// "0:E-mail inviata correttamente", "1:ERRORE: l'indirizzo e-mail del datore di lavoro non è
/// presente o non è corretto", "2:ERRORE: Connessione SMTP non riuscita", "3:ERRORE:
/// l'indirizzo e-mail dell'azienda non è presente o non è corretto".
QString TestoEsitoEmail(TKVTEsitoEmail esito);

/// Code-2 outcomes for a mail refused before any connection because it could not be sent
/// safely or as asked.
QString TestoEmailCredenzialiInChiaro();
QString TestoEmailOggettoNonValido();
QString TestoEmailAllegatoNonLeggibile();
/// Code-2 outcome for a mail asked for while no SMTP server is set: "2:ERRORE: nessun server di
/// posta (SMTP) è impostato: lo imposta l'amministratore in Strumenti › E-mail".
QString TestoEmailServerNonImpostato();

/// The recipient that stands for the office's own address (the test mail of the settings).
inline constexpr char16_t KVT_DESTINATARIO_TEST[] = u"§TEST§";

/// True when the text is one plain e-mail address (name@domain, no blanks, no line breaks,
/// no display name).
bool IndirizzoEmailValido(const QString& indirizzo);

/// The addresses of a comma-separated list, trimmed, blank items left out. `valido` is false
/// when the list holds no address or any item is not a valid address.
QStringList IndirizziEmail(const QString& elenco, bool* valido);

/// Writes one row of tb_ParametriSistema (the mail settings, the schema version, ADMIN's
/// password): updates the row named `nome`, or inserts it when missing. The value is stored
/// as the given text. True when the statement ran; a statement the database
/// refuses throws EKVTDatabase. Only an administrator, or the program itself at its start
/// (TKVTOperazioneDiSistema), writes these rows: anyone else gets false and "ERRORE - PARAMETRI
/// DI SISTEMA: Operazione non consentita all'utente …" (level 99, source "TKVTInvioEmail"). A
/// name or value holding a character that is not text is refused before anything is written
/// (KVTRifiutaCaratteriNonAmmessi: the error box, the log line, false).
bool SalvaParametroSistema(const QString& nome, const QString& valore);

/// The mail settings from tb_ParametriSistema, names compared exactly; a missing row keeps the
/// default of InizializzaParametriEmail. The password comes back deciphered. Throws
/// EKVTConversione for a port or security type that is not a whole number or a flag that is
/// neither true/false nor a number, and EKVTCifratura for a damaged stored password.
SKVTParametriEmail LeggiParametriEmail();

/// Stores the seven mail settings PathPDF, SMTPServer, SMTPPort, SMTPUser, SMTPPassword
/// (enciphered), SMTPAuthentication, SMTPAuthenticationType as one unit of work: true when all
/// seven were written, otherwise none is. Any password is taken and reads back exactly
/// (enciphered with CifraTestoUnicode: a password beyond ASCII as its UTF-8 bytes after a mark;
/// one stored by an earlier release still reads, see DecifraTesto), but one holding half a
/// surrogate pair, which could not, is refused as below. A settings file without the cipher keys gets random
/// ones, written with the rows, so no password is enciphered with the historical keys. Throws
/// EKVTCifratura when the settings file cannot take the new keys and EKVTDatabase for a row the
/// database refuses; nothing is written then. Only an administrator stores them: anyone else
/// gets false and "ERRORE - PARAMETRI E-MAIL: Operazione non consentita all'utente …" (99).
/// A server, user name or PDF folder holding a character that is not text, or a password holding
/// half a surrogate pair, is refused with the field named as the settings window names it
/// (KVTRifiutaCaratteriNonAmmessi): false, nothing written.
bool ScriviParametriEmail(const SKVTParametriEmail& parametri);

/// Stores the SMTP password again in the form that reads back exactly (CifraTestoUnicode), read as
/// the release that wrote it read it (`lettura`), under the keys it was stored with: the upgrade
/// of the schema does it once, inside the unit of work of its version. A password already in
/// that form (ASCII letters, or marked), none, or one that does not decipher is left as it is.
/// True unless the row could not be read or written (SalvaParametroSistema).
bool KVTRiscriviPasswordSMTP(TKVTLetturaSenzaMarca lettura);

/// The folder for the PDF files: STAMPE / PathPDF of the settings file when it names an
/// existing folder, otherwise the stored PathPDF setting (the mail settings' "Percorso
/// salvataggio") when one is set, otherwise the folder "PDF" of the program folder. Returned as
/// written, without a separator added; it may not exist yet (KVTPreparaCartellaPDF).
QString CartellaPDF();

/// The PDF folder made ready for writing: CartellaPDF, the program's own "PDF" folder created
/// (readable by its owner only) when missing. A folder that does not exist or cannot be written
/// gives the empty text and, in `errore`, the message that names it and says where to change it
/// ("ERRORE: impossibile salvare i PDF nella cartella …").
QString KVTPreparaCartellaPDF(QString* errore = nullptr);

/// Sends one mail from the office with the given settings and returns the outcome text
/// (TestoEsitoEmail and the refusals above). `destinatari` is one address or a comma-separated
/// list, or KVT_DESTINATARIO_TEST for the office's own address; the office is the sender and the
/// reply-to address. The subject and the body are UTF-8 (the subject encoded for the mail
/// headers, the body as plain-text lines); `allegato`, when not empty, is the path of a file
/// to attach. Nothing is sent (and no connection is made) when the recipients or the office
/// are not valid, when credentials would travel over an unencrypted connection, when the
/// subject holds a line break or when the attachment cannot be read. Nothing is shown to the
/// user and nothing is logged here; the password never appears in any text.
QString SpedisciEmail(const QString& destinatari, const QString& oggetto, const QString& corpo, const QString& allegato,
                      const SKVTParametriEmail& parametri, const SKVTDatiAzienda& azienda);
