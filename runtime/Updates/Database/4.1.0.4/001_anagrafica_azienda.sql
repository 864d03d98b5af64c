-- The office's own data: one row in use, the newest by ID_AnagraficaAzienda. The default row
-- names only the business name, so every other column defaults to the empty text.

CREATE TABLE tb_AnagraficaAzienda (
    ID_AnagraficaAzienda #IDENTITY#,
    RagioneSociale TEXT NOT NULL DEFAULT '',
    Convenzionata TEXT DEFAULT '',
    Logo TEXT DEFAULT '',
    Indirizzo TEXT DEFAULT '',
    Cap TEXT DEFAULT '',
    Citta TEXT DEFAULT '',
    Prov TEXT DEFAULT '',
    Email TEXT DEFAULT '',
    Tel TEXT DEFAULT ''
);

CREATE VIEW vw_AnagraficaAzienda AS
    SELECT ID_AnagraficaAzienda, RagioneSociale, Convenzionata, Logo, Indirizzo, Cap, Citta, Prov, Email, Tel
    FROM tb_AnagraficaAzienda;
