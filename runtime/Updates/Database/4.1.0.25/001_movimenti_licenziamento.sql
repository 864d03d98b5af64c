-- The ordinary movements a dismissal removed from the rest of its month (the days after the
-- dismissal day), kept with their identity so that undoing the dismissal puts them back exactly
-- as they were. One dismissal per contract: a new dismissal replaces the rows of an earlier one,
-- and the undo empties them.
CREATE TABLE tb_MovimentiLicenziamento (
    ID_Giorni INTEGER NOT NULL,
    DataLic DATE NOT NULL,
    Contratto_Num TEXT NOT NULL,
    Data DATE NOT NULL,
    MovimentiTipi_Codice TEXT NOT NULL,
    Quantita DOUBLE PRECISION NOT NULL,
    QuantitaOriginale DOUBLE PRECISION NOT NULL DEFAULT 0,
    EffettoRivalutazione DOUBLE PRECISION,
    Deposito INTEGER,
    SettCompetenzaContr INTEGER,
    MeseCompetenzaContr INTEGER,
    AnnoCompetenzaContr INTEGER,
    Speciale INTEGER,
    Nascosto INTEGER NOT NULL DEFAULT 0,
    Imponibile DOUBLE PRECISION,
    Azzerato SMALLINT NOT NULL DEFAULT 0,
    Automatico INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_tb_MovimentiLicenziamento_1 ON tb_MovimentiLicenziamento (Contratto_Num, DataLic);
