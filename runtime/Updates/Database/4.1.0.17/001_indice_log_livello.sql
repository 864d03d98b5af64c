-- The log viewer looks for one kind of event (errors, user actions, bulk runs) in a period and
-- shows the newest first: with this index it reads only the rows of that kind, in order, however
-- long the log and however rare the kind.
CREATE INDEX ix_tb_Log_2 ON tb_Log (Livello, Data, ID_Log);
