-- The payslip months as the payslip logic reads them: each header of tb_Cedolini with the month
-- and year of its Data and, from the contract revision in force on the month's 1st (the newest
-- revision whose first day is not after it), the pay method, the monthly allowance and the
-- hiring and dismissal dates the month computation needs. A header whose contract has no
-- revision by then is still listed, with those columns NULL.
CREATE VIEW vw_Cedolini AS
SELECT h.Data, h.Contratti_Num, h.Trimestre, h.Stato, h.GGLavMese, h.Comunicazioni, h.GGLavContr, h.GGMalattia,
       #MESE h.Data# AS Mese,
       #ANNO h.Data# AS Anno,
       k.ID_Contratti, k.MetodoRetribuzione, k.IndennitaValore, k.IndennitaCodice, k.DataAss, k.DataLic
FROM tb_Cedolini h
LEFT JOIN vw_Contratti k
       ON k.ID_Contratti = (SELECT c2.ID_Contratti FROM tb_Contratti c2
                             WHERE c2.NumContratto = h.Contratti_Num AND c2.DataInizioVal <= h.Data
                             ORDER BY c2.DataInizioVal DESC LIMIT 1);
