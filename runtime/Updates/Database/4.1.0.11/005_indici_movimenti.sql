-- The movements of a contract grouped by competence year, month and week, with the columns the
-- contribution hours read, so that a month's contribution rows come from the index alone. The
-- month list and the store use the shipped indexes by contract and day and by contract, type
-- and day.
CREATE INDEX ix_tb_Movimenti_3 ON tb_Movimenti
    (Contratto_Num, AnnoCompetenzaContr, MeseCompetenzaContr, SettCompetenzaContr, MovimentiTipi_Codice, Quantita, Azzerato);
