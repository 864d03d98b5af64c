-- The movements left without quantity, which every automatic operation on a contract's days
-- removes at its end: few or none at any moment, so the removal finds them in this small index
-- instead of reading the contract's rows, and a server keeps one plan for it.
CREATE INDEX ix_tb_Movimenti_4 ON tb_Movimenti (Contratto_Num) WHERE Quantita = 0;
