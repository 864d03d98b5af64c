-- Codes that the program looks up without regard to letter case are unique without regard to
-- it too: a person's code, a user's name and a minimum-wage level could otherwise be stored
-- twice as "x9" and "X9", and a lookup would find either one.
DROP INDEX ux_tb_Anagrafiche_1;
CREATE UNIQUE INDEX ux_tb_Anagrafiche_1 ON tb_Anagrafiche (UPPER(Codice));

DROP INDEX ux_tb_Utenti_1;
CREATE UNIQUE INDEX ux_tb_Utenti_1 ON tb_Utenti (UPPER(Utente));

DROP INDEX ux_tb_MinimiRetributivi_1;
CREATE UNIQUE INDEX ux_tb_MinimiRetributivi_1 ON tb_MinimiRetributivi (UPPER(Codice), DataInizioVal);
