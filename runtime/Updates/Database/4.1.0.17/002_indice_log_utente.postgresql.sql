-- The log viewer looks for the rows of the users whose name begins with a text (in any letter
-- case), newest first. This index finds the rows of a user with few rows in a long log at once;
-- for a frequent user the index on the moment serves better, and the statistics gathered here
-- let the server choose.
CREATE INDEX ix_tb_Log_3 ON tb_Log (UPPER(Utente) text_pattern_ops);
ANALYZE tb_Log;
