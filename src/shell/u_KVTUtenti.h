#pragma once

#include "U_kvtdatatypes.h"

#include <QList>
#include <QString>

/// The users of the program: stores, lists and finds them and checks a name and password.
///
/// Users are rows of tb_Utenti, their names always in capitals; besides them there is the
/// built-in administrator ADMIN (level 0), whose password is the row 'ADMIN' of
/// tb_ParametriSistema and whose name, level and state cannot be changed. Passwords are kept as
/// Argon2id hashes (a salted, slow hash: two users with the same password get different
/// texts) and checked here, never inside SQL. ADMIN comes without a password: until one is
/// stored, any password logs ADMIN in with state 2 ("Password scaduta"), so the change-password
/// window asks for it at once.
///
/// Levels: 0 "Amministratore", 10 "Operatore", 20 "Visualizzatore". States: 0 "Attivo",
/// 1 "Disattivato", 2 "Password scaduta", 3 "Bloccato", 4 "Eliminato" (users are never
/// deleted). Only a logged-in administrator (UtenteCorrente of level 0) may store users; any
/// other logged-in user may only store a new password for itself, which makes it active
/// again. A stored row and its log line are one unit of work. Log lines carry the source
/// "TKVTUtenti".
class TKVTUtenti
{
public:
    /// The fewest characters of a new password.
    static constexpr int KVT_LUNGHEZZA_MINIMA_PASSWORD = 8;
    /// The most characters of a user name (the user windows take no more).
    static constexpr int KVT_LUNGHEZZA_MASSIMA_NOME_UTENTE = 20;

    TKVTUtenti();

    /// The user of a name (compared without regard to case) and a password (compared
    /// exactly); with `soloNome` the password is not checked. Returns the user with its ID,
    /// name in capitals, level and state, the password left empty; the default record
    /// (level -1) when the name is unknown or the password wrong, alike in every respect.
    /// Without a database connection it logs "ERRORE - LOGIN: Login utente <name>" (99) and
    /// returns the default record. Database errors are raised.
    SKVTUtente Login(const QString& nome, const QString& password, bool soloNome);

    /// Stores a user: ADMIN is changed, an existing name (in any capitals) is changed, any
    /// other is inserted. The result of Inserisci or Modifica. Database errors while looking
    /// the name up are raised. A name holding a character that is not text (NUL, a control
    /// character, half a surrogate pair) is refused here and by Inserisci and Modifica before
    /// anything is looked up or written: the error box naming "Nome utente", "ERRORE - GESTIONE
    /// UTENTI: Salvataggio utente - " and the reason (99), result 1.
    int Salva(const SKVTUtente& utente);
    /// Inserts a new user: 0 stored ("GESTIONE UTENTI: Inserito nuovo utente NAME", level 1),
    /// 1 failed, not allowed or a name ControllaNomeUtente refuses ("ERRORE -
    /// GESTIONE UTENTI: ...", level 99), 2 no password given, 3 a password the rule of
    /// ControllaPassword refuses (nothing written for 2 and 3).
    int Inserisci(const SKVTUtente& utente);
    /// Changes a user: its password (kept when empty), level and state; for ADMIN only the
    /// password. 0 stored ("GESTIONE UTENTI: Modifica utente NAME", level 1), 1 failed or not
    /// allowed ("ERRORE - GESTIONE UTENTI: ...", level 99), 3 a new password the rule of
    /// ControllaPassword refuses (nothing written).
    int Modifica(const SKVTUtente& utente);

    /// The rule of a new password, as the windows say it: "La nuova password deve avere almeno 8
    /// caratteri, con almeno una lettera e una cifra".
    static QString RegolaPassword();
    /// The rule of a user name, as the windows say it: letters without accents, digits and the
    /// dot, at most KVT_LUNGHEZZA_MASSIMA_NOME_UTENTE characters ("GIULIA.DAMICO").
    static QString RegolaNomeUtente();
    /// The message that refuses a user name against RegolaNomeUtente (blank, too long, another
    /// character, or no letter or digit at all); empty when the name may be stored. A name is
    /// stored as typed, in capitals: never changed in any other way.
    static QString ControllaNomeUtente(const QString& nome);
    /// The message that refuses a new password shorter than KVT_LUNGHEZZA_MINIMA_PASSWORD or
    /// without a letter or without a digit (RegolaPassword); empty when the password may be stored.
    static QString ControllaPassword(const QString& password);
    /// True when ADMIN has no password yet (the first login): the login then takes ADMIN with
    /// an empty password field straight to the change-password window. Database errors are
    /// raised.
    bool AmministratoreSenzaPassword();

    /// Every user, ADMIN first, then the rows of tb_Utenti in the order they were added;
    /// passwords are not read. Database errors are raised.
    QList<SKVTUtente> Elenco();

    /// The stored form of a password: an Argon2id hash text. Throws std::runtime_error when
    /// the hash cannot be made (out of memory).
    static QString CifraPassword(const QString& password);
    /// True when the password matches the stored hash; false for an empty or invalid hash.
    static bool VerificaPassword(const QString& hash, const QString& password);

private:
    /// True when UtenteCorrente may store this user (an administrator, or the user itself
    /// storing a new password with its own level and state 0); otherwise logs the refusal.
    bool Consentito(const SKVTUtente& utente, const QString& nome);
    /// The check of the name typed (KVTRifiutaCaratteriNonAmmessi): true, told and logged, when
    /// it holds a character that is not text.
    static bool NomeNonAmmesso(const SKVTUtente& utente);
};
