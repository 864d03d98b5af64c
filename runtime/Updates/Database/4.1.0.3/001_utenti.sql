-- Users of the program and the built-in administrator.
--
-- Passwords are stored as Argon2id hashes (libsodium's crypto_pwhash_str strings), never in a
-- form that can be read back. The administrator ADMIN is not a row of tb_Utenti: its hash is
-- the row 'ADMIN' of tb_ParametriSistema, which ships empty, so that the administrator chooses
-- the password at the first login.

CREATE TABLE tb_Utenti (
    ID_Utenti #IDENTITY#,
    Utente TEXT NOT NULL,
    Password TEXT NOT NULL DEFAULT '',
    Livello INTEGER NOT NULL,
    Stato INTEGER NOT NULL
);
CREATE UNIQUE INDEX ux_tb_Utenti_1 ON tb_Utenti (Utente);

INSERT INTO tb_ParametriSistema (Descrizione, Valore)
    SELECT 'ADMIN', '' WHERE NOT EXISTS (SELECT 1 FROM tb_ParametriSistema WHERE Descrizione = 'ADMIN');
