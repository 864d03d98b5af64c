-- Persons: employers, workers and assisted persons in one table, told apart by three role
-- flags (a person may hold any of them). The code comes from the counter "tb_Anagrafiche".

CREATE TABLE tb_Anagrafiche (
    ID_Anagrafiche #IDENTITY#,
    Codice TEXT NOT NULL,
    TipoAnagrafica INTEGER NOT NULL DEFAULT 0,
    Nome TEXT,
    Cognome TEXT,
    CodFisc TEXT,
    PartIva TEXT,
    Sesso TEXT,
    DataNascita DATE NOT NULL DEFAULT '1900-01-01',
    LuogoNascita TEXT,
    StatoNascita TEXT,
    Indirizzo TEXT,
    Cap TEXT,
    Citta TEXT,
    Prov TEXT,
    Tel TEXT,
    Email TEXT,
    Cell TEXT,
    TipoDocId TEXT,
    NumDocId TEXT,
    LuogoDocId TEXT,
    ScadDocId DATE NOT NULL DEFAULT '1900-01-01',
    RilascioDocId DATE NOT NULL DEFAULT '1900-01-01',
    FlgDatore SMALLINT NOT NULL DEFAULT 0,
    FlgDipendente SMALLINT NOT NULL DEFAULT 0,
    FlgPersAssistita SMALLINT NOT NULL DEFAULT 0,
    PermSoggNum TEXT,
    PermSoggLuogo TEXT,
    PermSoggScad DATE NOT NULL DEFAULT '1900-01-01',
    PermSoggRilascio DATE NOT NULL DEFAULT '1900-01-01',
    CittaSportelloImm TEXT,
    IndCommissariato TEXT,
    CapCommissariato TEXT,
    ProvCommissariato TEXT,
    CittaCommissariato TEXT
);
CREATE UNIQUE INDEX ux_tb_Anagrafiche_1 ON tb_Anagrafiche (Codice);
CREATE INDEX ix_tb_Anagrafiche_1 ON tb_Anagrafiche (UPPER(CodFisc));
CREATE INDEX ix_tb_Anagrafiche_2 ON tb_Anagrafiche (Cognome, Nome);

CREATE VIEW vw_Anagrafiche AS
    SELECT ID_Anagrafiche, Codice, TipoAnagrafica, Nome, Cognome, CodFisc, PartIva, Sesso, DataNascita,
           LuogoNascita, StatoNascita, Indirizzo, Cap, Citta, Prov, Tel, Email, Cell, TipoDocId, NumDocId,
           LuogoDocId, ScadDocId, RilascioDocId, FlgDatore, FlgDipendente, FlgPersAssistita, PermSoggNum,
           PermSoggLuogo, PermSoggScad, PermSoggRilascio, CittaSportelloImm, IndCommissariato,
           CapCommissariato, ProvCommissariato, CittaCommissariato
    FROM tb_Anagrafiche;
