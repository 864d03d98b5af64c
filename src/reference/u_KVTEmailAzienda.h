#pragma once

#include "U_kvtdatatypes.h"

#include <QString>

// The mails the office sends to employers (payslips, messages, the test mail of the mail
// settings): the office's own record, read through TKVTAzienda, is the sender and the reply-to
// address. The SMTP conversation itself is SpedisciEmail (u_KVTInvioEmail).

/// Sends one mail and returns its outcome text ("0:E-mail inviata correttamente" or an
/// "N:ERRORE: …" text, see u_KVTInvioEmail). A recipient that is neither "§TEST§" (the
/// office's own address) nor a list of valid addresses gives result 1 at once, before
/// anything is read. Otherwise the settings are `parametri` when `usaParametri` is true, the
/// stored ones (LeggiParametriEmail) when it is false, and the office record is loaded with
/// TKVTAzienda::Carica (which creates the office row when the table has none). Nothing is
/// logged and no message is shown here about the sending.
QString InviaEmail(const QString& destinatario, const QString& oggetto, const QString& corpo, const QString& allegato,
                   bool usaParametri, const SKVTParametriEmail& parametri);

/// InviaEmail with the stored settings.
QString InviaEmailStandard(const QString& destinatario, const QString& oggetto, const QString& corpo,
                           const QString& allegato);
