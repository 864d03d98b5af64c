/*
 * Manages the program's users, kept in tb_Utenti, and the built-in ADMIN, whose password hash is
 * the ADMIN row of tb_ParametriSistema. Login looks a name up and checks its password against a
 * libsodium password hash. Salva sends a save to Inserisci or Modifica. Both check the password
 * rule, the characters of the name and the permission of UtenteCorrente (Consentito), then hash
 * outside the unit of work and write the row and its log line inside it. Each method opens its own
 * database object through NuovoDatabase, so no query result is shared between calls.
 */
#include "u_KVTUtenti.h"

#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTInvioEmail.h"
#include "u_KVTLog.h"
#include "u_KVTUtils.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace
{
const QString kSorgente = QStringLiteral("TKVTUtenti");
const QString kAdmin = QStringLiteral("ADMIN");

/// A hash of a password nobody knows: a name that does not exist is checked against it, so
/// that a wrong name takes as long as a wrong password.
const QString& HashFittizio()
{
    // Built once, on first use, from 32 random bytes written as hex, so its password is random and
    // is never stored anywhere.
    static const QString hash = [] {
        unsigned char casuale[32];
        randombytes_buf(casuale, sizeof casuale);
        return TKVTUtenti::CifraPassword(
            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(casuale), sizeof casuale).toHex()));
    }();
    return hash;
}

SKVTUtente Amministratore(bool conPassword)
{
    SKVTUtente admin;
    admin.ID = 0;
    admin.Utente = kAdmin;
    admin.Livello = 0;
    // Without a password yet, the administrator must choose one before entering.
    admin.Stato = conPassword ? 0 : 2;
    return admin;
}
} // namespace

TKVTUtenti::TKVTUtenti()
{
    // sodium_init must succeed before any libsodium call, and a second call is harmless, so
    // CifraPassword and VerificaPassword repeat it because they are static and may run without an
    // instance.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium non inizializzata");
}

QString TKVTUtenti::CifraPassword(const QString& password)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium non inizializzata");
    const QByteArray testo = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The hash text holds its own salt and cost parameters. This lets VerificaPassword check it
    // with no other input, and two hashes of the same password differ.
    if (crypto_pwhash_str(hash, testo.constData(), static_cast<unsigned long long>(testo.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Impossibile calcolare l'impronta della password");
    // The text is ASCII and NUL-terminated within crypto_pwhash_STRBYTES, so fromLatin1 reads it
    // up to the terminator.
    return QString::fromLatin1(hash);
}

bool TKVTUtenti::VerificaPassword(const QString& hash, const QString& password)
{
    // Refusing an empty hash here means a row with no stored password never matches, whatever is
    // typed.
    if (hash.isEmpty() || sodium_init() < 0)
        return false;
    const QByteArray h = hash.toLatin1();
    const QByteArray testo = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), testo.constData(),
                                    static_cast<unsigned long long>(testo.size())) == 0;
}

SKVTUtente TKVTUtenti::Login(const QString& nome, const QString& password, bool soloNome)
{
    // The name is compared in capitals on both sides (UPPER(Utente) = ?), so "mario", "Mario" and
    // "MARIO" find the same row.
    const QString NOME = nome.toUpper();
    const std::unique_ptr<TKVTDatabase> db = NuovoDatabase();
    const bool amministratore = NOME == kAdmin;
    // ADMIN is never looked for in tb_Utenti: its only stored datum is the hash in
    // tb_ParametriSistema.
    const bool eseguita =
        amministratore
            ? db->Query(QStringLiteral("SELECT Valore FROM tb_ParametriSistema WHERE Descrizione = ?"), 0, {kAdmin})
            : db->Query(QStringLiteral("SELECT ID_Utenti, Utente, Password, Livello, Stato FROM tb_Utenti "
                                       "WHERE UPPER(Utente) = ?"),
                        0, {NOME});
    if (!eseguita)
    {
        KVTScriviLog(kSorgente, QStringLiteral("ERRORE - LOGIN: Login utente ") + nome, 99);
        return InizializzaUtente();
    }

    if (amministratore)
    {
        // A database without the row has no administrator password yet, like the empty row.
        const QString hash = db->RecordCount() > 0 ? db->FieldByName(QStringLiteral("Valore")).AsString() : QString();
        // With no hash yet, ADMIN is returned with state 2 even when soloNome is false, whatever
        // password was typed.
        if (hash.isEmpty())
            return Amministratore(false);
        if (!soloNome && !VerificaPassword(hash, password))
            return InizializzaUtente();
        return Amministratore(true);
    }

    if (db->RecordCount() == 0)
    {
        // The result is discarded: checking against HashFittizio only makes an unknown name cost
        // as much time as a wrong password.
        if (!soloNome)
            VerificaPassword(HashFittizio(), password);
        return InizializzaUtente();
    }
    // The stored hash is checked in C++ after the row is read, so the password never reaches the
    // SQL text.
    if (!soloNome && !VerificaPassword(db->FieldByName(QStringLiteral("Password")).AsString(), password))
        return InizializzaUtente();
    SKVTUtente utente;
    utente.ID = db->FieldByName(QStringLiteral("ID_Utenti")).AsInteger();
    utente.Utente = db->FieldByName(QStringLiteral("Utente")).AsString().toUpper();
    utente.Livello = db->FieldByName(QStringLiteral("Livello")).AsInteger();
    utente.Stato = db->FieldByName(QStringLiteral("Stato")).AsInteger();
    return utente;
}

bool TKVTUtenti::Consentito(const SKVTUtente& utente, const QString& nome)
{
    // Level 0 is the administrator, who may store any user.
    if (UtenteCorrente.Livello == 0)
        return true;
    bool consentito = false;
    // Anyone else may only give itself a new password, keeping its level, and so become
    // active again.
    if (UtenteCorrente.Livello != -1 && nome == UtenteCorrente.Utente.toUpper() && nome != kAdmin &&
        !utente.Password.isEmpty() && utente.Stato == 0)
    {
        const std::unique_ptr<TKVTDatabase> db = NuovoDatabase();
        if (db->Query(QStringLiteral("SELECT Livello, Stato FROM tb_Utenti WHERE UPPER(Utente) = ?"), 0, {nome}) &&
            db->RecordCount() == 1)
        {
            const int stato = db->FieldByName(QStringLiteral("Stato")).AsInteger();
            // The stored row must keep the same level, and must be active or have an expired
            // password, so a user that is disabled, blocked or deleted cannot reactivate itself.
            // Example: an operator of level 10, stored in state 2, who saves a new password with
            // level 10 and state 0 is allowed.
            consentito = db->FieldByName(QStringLiteral("Livello")).AsInteger() == utente.Livello &&
                         (stato == 0 || stato == 2);
        }
    }
    if (!consentito)
        KVTScriviLog(kSorgente,
                     QStringLiteral("ERRORE - GESTIONE UTENTI: Operazione non consentita all'utente ") +
                         UtenteCorrente.Utente,
                     99);
    return consentito;
}

bool TKVTUtenti::NomeNonAmmesso(const SKVTUtente& utente)
{
    return KVTRifiutaCaratteriNonAmmessi({{QStringLiteral("Nome utente"), utente.Utente}}, kSorgente,
                                         QStringLiteral("ERRORE - GESTIONE UTENTI: Salvataggio utente"),
                                         QStringLiteral("L'utente non è stato salvato."));
}

int TKVTUtenti::Salva(const SKVTUtente& utente)
{
    if (NomeNonAmmesso(utente))
        return 1;
    const QString NOME = utente.Utente.toUpper();
    if (NOME == kAdmin)
        return Modifica(utente);
    const std::unique_ptr<TKVTDatabase> db = NuovoDatabase();
    // The query result is not checked: if the lookup fails, RecordCount decides the branch on
    // whatever the object holds.
    db->Query(QStringLiteral("SELECT ID_Utenti FROM tb_Utenti WHERE UPPER(Utente) = ?"), 0, {NOME});
    return db->RecordCount() == 0 ? Inserisci(utente) : Modifica(utente);
}

int TKVTUtenti::Inserisci(const SKVTUtente& utente)
{
    // The password checks come first and return 2 or 3 before anything is logged or written, so
    // the window can show the password rule by itself.
    if (utente.Password.isEmpty())
        return 2;
    if (!ControllaPassword(utente.Password).isEmpty())
        return 3;
    if (NomeNonAmmesso(utente))
        return 1;
    const QString NOME = utente.Utente.toUpper();
    try
    {
        if (!Consentito(utente, NOME))
            return 1;
        // A refused name is raised, so it reaches the catch below and comes back as result 1 with
        // the error log line.
        if (!ControllaNomeUtente(NOME).isEmpty())
            throw std::runtime_error("nome utente vuoto, troppo lungo o con caratteri non ammessi");
        // The slow hash is made before the unit of work, so nothing stays locked meanwhile.
        const QString hash = CifraPassword(utente.Password);
        // The row and its log line are one unit of work.
        TKVTTransazione transazione;
        const std::unique_ptr<TKVTDatabase> db = NuovoDatabase();
        if (!db->Query(QStringLiteral("INSERT INTO tb_Utenti (Utente, Password, Livello, Stato) VALUES (?, ?, ?, ?)"),
                       1, {NOME, hash, utente.Livello, utente.Stato}))
            throw std::runtime_error("database non connesso");
        KVTScriviLog(kSorgente, QStringLiteral("GESTIONE UTENTI: Inserito nuovo utente ") + NOME, 1);
        transazione.Commit();
        return 0;
    }
    catch (...)
    {
        KVTScriviLog(kSorgente, QStringLiteral("ERRORE - GESTIONE UTENTI: Inserimento nuovo utente"), 99);
        return 1;
    }
}

int TKVTUtenti::Modifica(const SKVTUtente& utente)
{
    if (!utente.Password.isEmpty() && !ControllaPassword(utente.Password).isEmpty())
        return 3;
    if (NomeNonAmmesso(utente))
        return 1;
    const QString NOME = utente.Utente.toUpper();
    try
    {
        if (!Consentito(utente, NOME))
            return 1;
        // An empty password means the stored hash is kept, so no hash is made and the UPDATE below
        // leaves the Password column out.
        const QString hash = utente.Password.isEmpty() ? QString() : CifraPassword(utente.Password);
        // The row and its log line are one unit of work.
        TKVTTransazione transazione;
        const std::unique_ptr<TKVTDatabase> db = NuovoDatabase();
        bool eseguita = true;
        // For ADMIN with an empty password, eseguita stays true: the change is still logged and
        // committed, and 0 is returned, although nothing was written.
        if (NOME == kAdmin)
        {
            // Only the password of the administrator is ever stored; an empty one changes nothing.
            if (!hash.isEmpty())
                eseguita = SalvaParametroSistema(kAdmin, hash);
        }
        else if (hash.isEmpty())
            eseguita = db->Query(QStringLiteral("UPDATE tb_Utenti SET Livello = ?, Stato = ? WHERE UPPER(Utente) = ?"),
                                 1, {utente.Livello, utente.Stato, NOME});
        else
            eseguita = db->Query(
                QStringLiteral("UPDATE tb_Utenti SET Password = ?, Livello = ?, Stato = ? WHERE UPPER(Utente) = ?"), 1,
                {hash, utente.Livello, utente.Stato, NOME});
        if (!eseguita)
            throw std::runtime_error("database non connesso");
        KVTScriviLog(kSorgente, QStringLiteral("GESTIONE UTENTI: Modifica utente ") + NOME, 1);
        transazione.Commit();
        return 0;
    }
    catch (...)
    {
        KVTScriviLog(kSorgente, QStringLiteral("ERRORE - GESTIONE UTENTI: Modifica utente ") + NOME, 99);
        return 1;
    }
}

QString TKVTUtenti::RegolaPassword()
{
    return QStringLiteral("La nuova password deve avere almeno %1 caratteri, con almeno una lettera e una cifra")
        .arg(KVT_LUNGHEZZA_MINIMA_PASSWORD);
}

QString TKVTUtenti::RegolaNomeUtente()
{
    return QStringLiteral("Il nome utente può contenere solo lettere senza accenti, cifre e il punto, fino a %1 "
                          "caratteri (per esempio GIULIA.DAMICO)")
        .arg(KVT_LUNGHEZZA_MASSIMA_NOME_UTENTE);
}

QString TKVTUtenti::ControllaNomeUtente(const QString& nome)
{
    bool letteraOCifra = false;
    // Only the ASCII ranges are tested, so accented or other Unicode letters are refused. Example:
    // "ANNA.ROSSI" passes, "ANNÀ" is refused at À.
    for (const QChar c : nome)
    {
        const char16_t u = c.unicode();
        const bool alfanumerico = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!alfanumerico && u != u'.')
            return RegolaNomeUtente();
        letteraOCifra = letteraOCifra || alfanumerico;
    }
    // A name made only of dots, or an empty one, is refused because it has no letter or digit.
    // Past the loop every character is a single ASCII unit, so size() is the number of characters:
    // 21 is refused.
    if (!letteraOCifra || nome.size() > KVT_LUNGHEZZA_MASSIMA_NOME_UTENTE)
        return RegolaNomeUtente();
    return QString();
}

QString TKVTUtenti::ControllaPassword(const QString& password)
{
    // Unlike user names, any Unicode letter or digit counts here. Example: "abcdefg1" (8
    // characters, letters and a digit) passes; "abcdefgh" has no digit and is refused.
    const bool lettere = std::any_of(password.begin(), password.end(), [](QChar c) { return c.isLetter(); });
    const bool cifre = std::any_of(password.begin(), password.end(), [](QChar c) { return c.isDigit(); });
    if (password.size() < KVT_LUNGHEZZA_MINIMA_PASSWORD || !lettere || !cifre)
        return RegolaPassword();
    return QString();
}

bool TKVTUtenti::AmministratoreSenzaPassword()
{
    const std::unique_ptr<TKVTDatabase> db = NuovoDatabase();
    // A failed query answers false, as if a password were stored, so the first-login path is not
    // taken.
    if (!db->Query(QStringLiteral("SELECT Valore FROM tb_ParametriSistema WHERE Descrizione = ?"), 0, {kAdmin}))
        return false;
    return db->RecordCount() == 0 || db->FieldByName(QStringLiteral("Valore")).AsString().isEmpty();
}

QList<SKVTUtente> TKVTUtenti::Elenco()
{
    QList<SKVTUtente> elenco;
    // With soloNome no password is checked, and both ADMIN results of Login carry ID 0. A record
    // with any other ID comes from a failed query, and ADMIN is then listed as having a password.
    const SKVTUtente admin = Login(kAdmin, QString(), true);
    elenco.append(admin.ID == 0 ? admin : Amministratore(true));
    const std::unique_ptr<TKVTDatabase> db = NuovoDatabase();
    db->Query(QStringLiteral("SELECT ID_Utenti, Utente, Livello, Stato FROM tb_Utenti ORDER BY ID_Utenti"), 0);
    // Each row is read as a record and the Password column is not selected, so every listed user
    // has an empty password.
    for (db->First(); !db->Eof(); db->Next())
    {
        SKVTUtente utente;
        utente.ID = db->FieldByName(QStringLiteral("ID_Utenti")).AsInteger();
        utente.Utente = db->FieldByName(QStringLiteral("Utente")).AsString().toUpper();
        utente.Livello = db->FieldByName(QStringLiteral("Livello")).AsInteger();
        utente.Stato = db->FieldByName(QStringLiteral("Stato")).AsInteger();
        elenco.append(utente);
    }
    return elenco;
}
