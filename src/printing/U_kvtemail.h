#pragma once

#include "U_kvtdatatypes.h"

#include <QString>
#include <QStringList>

/// Result of TKVTEmail::NuovaComunicazione when the logged-in user may not change the texts.
inline constexpr int KVT_EMAIL_NON_CONSENTITO = -2;
/// Result of TKVTEmail::NuovaComunicazione for a name holding a character that is not text
/// (already told in an error box and logged).
inline constexpr int KVT_EMAIL_NOME_NON_AMMESSO = -3;

/// The additional communication texts (tb_Email): named texts an office appends to the body of
/// the e-mails that carry its documents (the placeholder §TESTOAGGIUNTIVO§ of the print window),
/// and the mail settings as the settings window stores and tries them. Names are unique without
/// regard to letter case and stored as typed. Every operation uses its own database object and
/// writes its log lines under the source "TKVTEmail". Texts and settings are the administrator's:
/// anyone else is refused (log line "ERRORE - COMUNICAZIONI AGGIUNTIVE: Operazione non consentita
/// all'utente …" or "ERRORE - PARAMETRI E-MAIL: …", level 99, and an error box); the test mail is
/// refused to a read-only viewer and to nobody logged in, who send no mail. Statements the
/// database refuses are raised (EKVTDatabase).
class TKVTEmail
{
  public:
    /// Adds a text with an empty body under the name: its ID_Email; -1 when the name exists
    /// (letter case ignored; nothing logged); 0 when the insert did not run;
    /// KVT_EMAIL_NON_CONSENTITO when refused; KVT_EMAIL_NOME_NON_AMMESSO for a name holding a
    /// character that is not text (KVTRifiutaCaratteriNonAmmessi, field "Nome della
    /// comunicazione"), nothing written. Logs "COMUNICAZIONI AGGIUNTIVE: Nuova comunicazione
    /// <name>" (1) or its "ERRORE - " form (99).
    int NuovaComunicazione(const QString& nome);
    /// Replaces the text of the name. True when the update ran; logs "COMUNICAZIONI AGGIUNTIVE:
    /// Modificato testo comunicazione <name>" (1) or "ERRORE - … Modifica testo comunicazione
    /// <name>" (99). A text holding a control character other than tabs and line breaks (or half
    /// a surrogate pair) is refused with the field "Testo della comunicazione" named, as
    /// KVTRifiutaCaratteriNonAmmessi does: false, nothing written.
    bool ModificaTesto(const QString& nome, const QString& testo);
    /// Deletes the name. True when the delete ran; logs "COMUNICAZIONI AGGIUNTIVE: Rimossa
    /// comunicazione <name>" (1) or "ERRORE - … Rimozione comunicazione <name>" (99).
    bool RimuoviComunicazione(const QString& nome);
    /// The text of the name (letter case ignored); empty when there is none.
    QString Testo(const QString& nome);
    /// Every name ordered by name, joined by ",".
    QString ElencoComunicazioni();
    /// Every name ordered by name: a name holding "," stays one name.
    QStringList Elenco();

    /// Stores the mail settings (ScriviParametriEmail) for an administrator: true when written;
    /// logs "PARAMETRI E-MAIL: Modificati parametri di invio" (1). False when refused or not
    /// written, told in an error box.
    bool SalvaParametri(const SKVTParametriEmail& parametri);
    /// Sends the test mail with the settings given (not the stored ones) to the office's own
    /// address: subject "Test invio e-mail Mirtane", no attachment. The outcome text of the
    /// sending ("0:E-mail inviata correttamente" or "N:ERRORE: …"); for a user who may not send,
    /// "2:ERRORE: l'utente collegato non è abilitato all'invio di e-mail" with the refusal logged
    /// and nothing sent.
    QString InviaEmailProva(const SKVTParametriEmail& parametri);
};
