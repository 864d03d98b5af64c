-- System parameters, audit log and named counters.

CREATE TABLE tb_ParametriSistema (
    Descrizione TEXT NOT NULL,
    Valore TEXT
);
CREATE UNIQUE INDEX ux_tb_ParametriSistema_1 ON tb_ParametriSistema (Descrizione);

CREATE TABLE tb_Log (
    ID_Log #IDENTITY#,
    Data TIMESTAMP NOT NULL,
    Utente TEXT,
    Sorgente TEXT,
    Descrizione TEXT,
    Livello INTEGER NOT NULL
);
CREATE INDEX ix_tb_Log_1 ON tb_Log (Data);

CREATE TABLE tb_Contatori (
    Nome TEXT NOT NULL PRIMARY KEY,
    Valore INTEGER NOT NULL DEFAULT 0,
    Prefisso TEXT DEFAULT '',
    Lunghezza INTEGER NOT NULL
);

CREATE VIEW vw_Contatori AS
    SELECT Nome, Valore, Prefisso, Lunghezza FROM tb_Contatori;
