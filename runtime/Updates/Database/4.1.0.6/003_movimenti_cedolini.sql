-- The tables the monthly payroll fills for a contract: its movements, its payslip lines, its
-- payslip months and the forced quantities of a month. They carry the contract number, so a
-- contract that is deleted takes its rows with it. Their views and logic come with the
-- payroll.

-- Movements. Quantita is in minutes for time types, days or amounts otherwise; 1e-08 stands
-- for a movement present with a null quantity. Deposito 1 marks an opening balance of a
-- contract taken over; Speciale 0 ordinary, 1 hidden monthly value, -1 accrual of the
-- calculation (NULL is read as a kind of its own, so neither column has a default).
-- Imponibile is written only on the TFR and thirteenth-month accruals.
CREATE TABLE tb_Movimenti (
    ID_Giorni #IDENTITY#,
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
CREATE INDEX ix_tb_Movimenti_1 ON tb_Movimenti (Contratto_Num, Data);
CREATE INDEX ix_tb_Movimenti_2 ON tb_Movimenti (Contratto_Num, MovimentiTipi_Codice, Data);

-- Payslip lines of a month. Several lines of one item may exist (one per contribution band).
-- Deposito 1 marks the opening-balance lines of a contract taken over.
CREATE TABLE tb_Elaborato (
    Contratto_Num TEXT NOT NULL,
    Mese INTEGER NOT NULL,
    Anno INTEGER NOT NULL,
    Voce TEXT NOT NULL,
    Categoria TEXT,
    Riferimento DOUBLE PRECISION,
    UM TEXT,
    ImportoBase DOUBLE PRECISION,
    Competenze DOUBLE PRECISION DEFAULT 0,
    Trattenute DOUBLE PRECISION DEFAULT 0,
    Deposito INTEGER
);
CREATE INDEX ix_tb_Elaborato_1 ON tb_Elaborato (Contratto_Num, Anno, Mese);

-- Payslip months of a contract, Data being the month's 1st. Stato is '' while the month is
-- open and 'CONSOLIDATO' once computed and locked.
CREATE TABLE tb_Cedolini (
    Data DATE NOT NULL,
    Contratti_Num TEXT NOT NULL,
    Trimestre INTEGER NOT NULL DEFAULT -1,
    Stato TEXT NOT NULL DEFAULT '',
    GGLavMese DOUBLE PRECISION,
    Comunicazioni TEXT,
    GGLavContr DOUBLE PRECISION,
    GGMalattia DOUBLE PRECISION NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX ux_tb_Cedolini_1 ON tb_Cedolini (Contratti_Num, Data);

-- Forced quantities: one per contract, month and movement type.
CREATE TABLE tb_MovimentiForzature (
    Contratto_Num TEXT NOT NULL,
    MovimentiTipi_Codice TEXT NOT NULL,
    Anno INTEGER NOT NULL,
    Mese INTEGER NOT NULL,
    QuantitaForzata DOUBLE PRECISION NOT NULL DEFAULT 0,
    QuantitaForzataPercentuale DOUBLE PRECISION NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX ux_tb_MovimentiForzature_1 ON tb_MovimentiForzature (Contratto_Num, Anno, Mese, MovimentiTipi_Codice);
