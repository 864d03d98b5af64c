-- The payslip lines with the description and the order of their item. A line whose item has no
-- catalogue row is still listed (and summed), under its own code and after every known item.
CREATE VIEW vw_Elaborato AS
SELECT e.Contratto_Num, e.Mese, e.Anno, e.Voce, e.Categoria, e.Riferimento, e.UM,
       e.ImportoBase, e.Competenze, e.Trattenute, e.Deposito,
       COALESCE(t.Descrizione, e.Voce) AS Descrizione,
       COALESCE(t.Ordinamento, 999999) AS Ordinamento
FROM tb_Elaborato e
LEFT JOIN tb_MovimentiTipi t ON t.Codice = e.Voce;
