-- Contracts: one row of tb_Contratti per revision, keyed by the contract number and the first
-- day of the revision. A revision ends (DataFineVal) on the first day of the contract's next
-- revision; the newest revision has no end (NULL). The number comes from the counter
-- "tb_Contratto".
--
-- Flags are 0/1. Codes of persons are '' when none is chosen; -1 in Qualifiche_ID, Cuaf,
-- Convivenza and MetodoRetribuzione means "not chosen". 01/01/1900 stands for a missing date.
-- With PagaCollegataMinimo the stored PagaMen and PagaOra are 0 (the pay follows the minimum
-- wage, see vw_Contratti); with SuperminimoAutomatico the stored Superminimo is 0 (it follows
-- from RetribuzioneLorda).

CREATE TABLE tb_Contratti (
    ID_Contratti #IDENTITY#,
    NumContratto TEXT NOT NULL,
    DataInizioVal DATE NOT NULL,
    DataFineVal DATE,
    Anagrafiche_Dip_Codice TEXT DEFAULT '',
    Anagrafiche_Dat_Codice TEXT DEFAULT '',
    Anagrafiche_PAss_Codice TEXT DEFAULT '',
    IndLuogoLav TEXT,
    CapLuogoLav TEXT,
    CittaLuogoLav TEXT,
    ProvLuogoLav TEXT,
    Qualifiche_ID INTEGER NOT NULL DEFAULT -1,
    Livello_Cod TEXT,
    Cuaf INTEGER NOT NULL DEFAULT -1,
    DataAss DATE NOT NULL,
    DataFineContratto DATE NOT NULL DEFAULT '1900-01-01',
    DataLic DATE NOT NULL DEFAULT '1900-01-01',
    TipoAssunzione TEXT,
    DataIni DATE NOT NULL,
    DataPatrono DATE NOT NULL DEFAULT '1900-01-01',
    GiornoRip INTEGER NOT NULL DEFAULT 7,
    Pernott INTEGER NOT NULL DEFAULT 0,
    Pasti INTEGER NOT NULL DEFAULT 0,
    TredicesimaCompreso SMALLINT NOT NULL DEFAULT 0,
    TfrCompreso SMALLINT NOT NULL DEFAULT 0,
    FerieCompreso SMALLINT NOT NULL DEFAULT 0,
    PagaMen DOUBLE PRECISION NOT NULL DEFAULT 0,
    PagaOra DOUBLE PRECISION NOT NULL DEFAULT 0,
    OreSett DOUBLE PRECISION NOT NULL DEFAULT 0,
    OreGiorn DOUBLE PRECISION NOT NULL DEFAULT 0,
    Superminimo DOUBLE PRECISION NOT NULL DEFAULT 0,
    SedeInps TEXT,
    CodInps TEXT,
    MetodoRetribuzione INTEGER NOT NULL DEFAULT -1,
    Note TEXT,
    ServContratto SMALLINT NOT NULL DEFAULT 0,
    ServBusta SMALLINT NOT NULL DEFAULT 0,
    ServBollettino SMALLINT NOT NULL DEFAULT 0,
    ServCUD SMALLINT NOT NULL DEFAULT 0,
    Convivenza INTEGER NOT NULL DEFAULT -1,
    PagaCollegataMinimo SMALLINT NOT NULL DEFAULT 1,
    SuperminimoAutomatico SMALLINT NOT NULL DEFAULT 0,
    RetribuzioneLorda DOUBLE PRECISION NOT NULL DEFAULT 0,
    ScattiAutomatici SMALLINT NOT NULL DEFAULT 1,
    ValoreScatti DOUBLE PRECISION NOT NULL DEFAULT 0,
    AddebitoFERNG SMALLINT NOT NULL DEFAULT 0,
    CassaMalattia SMALLINT NOT NULL DEFAULT 1,
    TredDicAuto SMALLINT NOT NULL DEFAULT 0,
    TipoComunicazioni INTEGER NOT NULL DEFAULT 0,
    ContrSoloDatore SMALLINT NOT NULL DEFAULT 0,
    CassaSoloDatore SMALLINT NOT NULL DEFAULT 0,
    ModCalcoloContributi INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX ux_tb_Contratti_1 ON tb_Contratti (NumContratto, DataInizioVal);
CREATE INDEX ix_tb_Contratti_1 ON tb_Contratti (Anagrafiche_Dip_Codice);
CREATE INDEX ix_tb_Contratti_2 ON tb_Contratti (Anagrafiche_Dat_Codice);
CREATE INDEX ix_tb_Contratti_3 ON tb_Contratti (Anagrafiche_PAss_Codice);

-- The weekly working timetable of a revision: one row per slot, times in minutes after
-- midnight (0 .. 1440, 1440 being the midnight that ends a day), NumOre the slot's length in
-- minutes. The rows of one contract number and one DataInizioVal (the revision's first day)
-- form one version; several slots may share a weekday, the overlap check is the program's.
CREATE TABLE tb_OrariLavoroDip (
    Contratti_NumContratto TEXT NOT NULL,
    DataInizioVal DATE NOT NULL,
    NumGiornoSet INTEGER NOT NULL,
    OraDa INTEGER NOT NULL,
    OraA INTEGER NOT NULL,
    NumOre INTEGER NOT NULL
);
CREATE INDEX ix_tb_OrariLavoroDip_1 ON tb_OrariLavoroDip (Contratti_NumContratto, DataInizioVal, NumGiornoSet);

CREATE VIEW vw_OrariLavoroDip AS
    SELECT Contratti_NumContratto, DataInizioVal, NumGiornoSet, OraDa, OraA, NumOre
    FROM tb_OrariLavoroDip;
