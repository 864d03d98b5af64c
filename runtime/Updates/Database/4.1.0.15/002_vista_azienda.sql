-- The office's view offers the stored logo picture too.
DROP VIEW vw_AnagraficaAzienda;

CREATE VIEW vw_AnagraficaAzienda AS
    SELECT ID_AnagraficaAzienda, RagioneSociale, Convenzionata, Logo, Indirizzo, Cap, Citta, Prov, Email, Tel,
           LogoImmagine
    FROM tb_AnagraficaAzienda;
