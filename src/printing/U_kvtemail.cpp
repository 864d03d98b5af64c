/*
 * Stores, lists and deletes the named e-mail texts in tb_Email, and saves and tries the mail
 * settings. Every change first passes Consentito, which checks the logged-in user against the
 * system tables and shows an error box on refusal. Text that reaches the database is screened by
 * KVTRifiutaCaratteriNonAmmessi. Each operation opens its own TKVTDatabase. Each change writes one
 * log line through Log, whether it succeeds or fails. Names are matched by comparing UPPER on both
 * sides, so letter case never tells two texts apart.
 */
#include "U_kvtemail.h"

#include "u_KVTDatabase.h"
#include "u_KVTEmailAzienda.h"
#include "u_KVTGlobali.h"
#include "u_KVTInterazione.h"
#include "u_KVTInvioEmail.h"
#include "u_KVTLog.h"
#include "u_KVTPermessi.h"
#include "u_KVTUtils.h"

namespace
{
// Serves both as the log source and as the source passed to the permission check.
const QString kSorgente = QStringLiteral("TKVTEmail");
const QString kArea = QStringLiteral("COMUNICAZIONI AGGIUNTIVE: ");

void Log(const QString& testo, bool riuscito)
{
    // A success is logged at level 1 with the area prefix; a failure is logged at level 99 with
    // "ERRORE - " before it.
    KVTScriviLog(kSorgente, riuscito ? kArea + testo : QStringLiteral("ERRORE - ") + kArea + testo, riuscito ? 1 : 99);
}

/// Texts and settings are the administrator's: anyone else gets the refusal logged and shown.
bool Consentito(const QString& area)
{
    if (KVTModificaConsentita(TKVTAmbito::TabelleSistema, kSorgente, area))
        return true;
    KVTInterazione().Messaggio(QStringLiteral("ERRORE: le impostazioni delle e-mail e le comunicazioni aggiuntive "
                                              "possono essere modificate solo dall'amministratore."),
                               TKVTTipoMessaggio::Errore);
    return false;
}
} // namespace

int TKVTEmail::NuovaComunicazione(const QString& nome)
{
    if (!Consentito(QStringLiteral("COMUNICAZIONI AGGIUNTIVE")))
        return KVT_EMAIL_NON_CONSENTITO;
    if (KVTRifiutaCaratteriNonAmmessi({{QStringLiteral("Nome della comunicazione"), nome}}, kSorgente,
                                      QStringLiteral("ERRORE - ") + kArea + QStringLiteral("Nuova comunicazione"),
                                      QStringLiteral("La comunicazione non è stata inserita.")))
        return KVT_EMAIL_NOME_NON_AMMESSO;
    {
        // The duplicate check gets its own scope so that its database object is closed before the
        // insert opens another. If Apri fails, the check is passed over and the insert is still
        // tried.
        TKVTDatabase db;
        // With "Busta" already stored, a request for "BUSTA" finds that row, and the method
        // returns -1 without logging.
        if (db.Apri(QStringLiteral("SELECT ID_Email FROM tb_Email WHERE UPPER(Nome) = UPPER(?)"), {nome}) &&
            db.RecordCount() > 0)
            return -1;
    }
    TKVTDatabase db;
    const bool eseguito =
        db.Query(QStringLiteral("INSERT INTO tb_Email (Nome, Testo) VALUES (?, '') RETURNING ID_Email"), 1, {nome});
    Log(QStringLiteral("Nuova comunicazione ") + nome, eseguito);
    if (!eseguito)
        return 0;
    // Moves to the single returned row before reading its ID_Email.
    db.First();
    return db.FieldByName(QStringLiteral("ID_Email")).AsInteger();
}

bool TKVTEmail::ModificaTesto(const QString& nome, const QString& testo)
{
    if (!Consentito(QStringLiteral("COMUNICAZIONI AGGIUNTIVE")))
        return false;
    // The text may hold lines and tabs, not other control characters.
    if (KVTRifiutaCaratteriNonAmmessi({{QStringLiteral("Testo della comunicazione"), testo, 0, true}}, kSorgente,
                                      QStringLiteral("ERRORE - ") + kArea +
                                          QStringLiteral("Modifica testo comunicazione ") + nome,
                                      QStringLiteral("Il testo non è stato salvato.")))
        return false;
    TKVTDatabase db;
    const bool eseguito =
        db.Query(QStringLiteral("UPDATE tb_Email SET Testo = ? WHERE UPPER(Nome) = UPPER(?)"), 1, {testo, nome});
    Log(eseguito ? QStringLiteral("Modificato testo comunicazione ") + nome
                 : QStringLiteral("Modifica testo comunicazione ") + nome,
        eseguito);
    return eseguito;
}

bool TKVTEmail::RimuoviComunicazione(const QString& nome)
{
    if (!Consentito(QStringLiteral("COMUNICAZIONI AGGIUNTIVE")))
        return false;
    TKVTDatabase db;
    const bool eseguito = db.Query(QStringLiteral("DELETE FROM tb_Email WHERE UPPER(Nome) = UPPER(?)"), 1, {nome});
    Log(eseguito ? QStringLiteral("Rimossa comunicazione ") + nome : QStringLiteral("Rimozione comunicazione ") + nome,
        eseguito);
    return eseguito;
}

QString TKVTEmail::Testo(const QString& nome)
{
    TKVTDatabase db;
    // A failed open and a missing name both give an empty string, and so does a text that is
    // stored empty.
    if (!db.Apri(QStringLiteral("SELECT Testo FROM tb_Email WHERE UPPER(Nome) = UPPER(?)"), {nome}) ||
        db.RecordCount() == 0)
        return QString();
    db.First();
    return db.FieldByName(QStringLiteral("Testo")).AsString();
}

QString TKVTEmail::ElencoComunicazioni()
{
    // Once the names are joined, a name that holds "," cannot be told apart from two names.
    return Elenco().join(u',');
}

QStringList TKVTEmail::Elenco()
{
    QStringList nomi;
    TKVTDatabase db;
    // The list is sorted by UPPER first, ignoring case; names equal in upper case are then ordered
    // by their exact spelling.
    if (!db.Apri(QStringLiteral("SELECT Nome FROM tb_Email ORDER BY UPPER(Nome), Nome")))
        return nomi;
    for (db.First(); !db.Eof(); db.Next())
        nomi.append(db.FieldByName(QStringLiteral("Nome")).AsString());
    return nomi;
}

bool TKVTEmail::SalvaParametri(const SKVTParametriEmail& parametri)
{
    if (!Consentito(QStringLiteral("PARAMETRI E-MAIL")))
        return false;
    bool scritti = false;
    QString causa;
    // Catching here lets a database or standard exception end as a log line and an error box
    // instead of leaving the method. The cause is appended after a blank line.
    try
    {
        scritti = ScriviParametriEmail(parametri);
    }
    catch (const EKVTDatabase& e)
    {
        causa = e.Messaggio();
    }
    catch (const std::exception& e)
    {
        causa = QString::fromUtf8(e.what());
    }
    KVTScriviLog(kSorgente,
                 scritti ? QStringLiteral("PARAMETRI E-MAIL: Modificati parametri di invio")
                         : QStringLiteral("ERRORE - PARAMETRI E-MAIL: Modifica parametri di invio"),
                 scritti ? 1 : 99);
    if (!scritti)
        KVTInterazione().Messaggio(QStringLiteral("ERRORE: i parametri delle e-mail non sono stati salvati") +
                                       (causa.isEmpty() ? QString() : QStringLiteral(":\r\n\r\n") + causa),
                                   TKVTTipoMessaggio::Errore);
    return scritti;
}

QString TKVTEmail::InviaEmailProva(const SKVTParametriEmail& parametri)
{
    // This uses the InvioEmail scope instead of Consentito, so sending rights are enough; the
    // right to change system tables is not needed.
    if (!KVTModificaConsentita(TKVTAmbito::InvioEmail, kSorgente, QStringLiteral("PARAMETRI E-MAIL")))
        return QStringLiteral("2:ERRORE: l'utente collegato non è abilitato all'invio di e-mail");
    // The settings are passed as they are, so values the user has not saved yet can be tried.
    // QString() means no attachment.
    return InviaEmail(QString::fromUtf16(KVT_DESTINATARIO_TEST), QStringLiteral("Test invio e-mail Mirtane"),
                      QStringLiteral("Questo è un messaggio di prova per effettuare la corretta configurazione dei "
                                     "parametri SMTP"),
                      QString(), true, parametri);
}
