-- The log viewer looks for the rows of the users whose name begins with a text, newest first.
-- With the ID and the user name beside the moment, the index gives the rows in the viewer's
-- order and lets each name be checked without reading the row itself, so a user with few rows
-- in a long log is found quickly. It takes the place of the index on the moment alone, which it
-- contains.
DROP INDEX ix_tb_Log_1;
CREATE INDEX ix_tb_Log_3 ON tb_Log (Data, ID_Log, Utente);
