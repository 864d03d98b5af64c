-- The severance fund (TFR) of a contract.
--
-- vw_MovimentiRivalutazioni: the TFR rows of a contract (accruals _TFR, payouts and advances TFR,
-- revaluations RIVTFR) with the contract's dismissal date, the latest of its revisions
-- (01/01/1900 when not dismissed).
CREATE VIEW vw_MovimentiRivalutazioni AS
SELECT m.ID_Giorni, m.Contratto_Num, m.MovimentiTipi_Codice, m.Data,
       #ANNO m.Data# AS Anno, #MESE m.Data# AS Mese,
       m.Quantita, m.EffettoRivalutazione, m.Deposito, m.Speciale,
       (SELECT MAX(c.DataLic) FROM tb_Contratti c WHERE c.NumContratto = m.Contratto_Num) AS DataLic
FROM tb_Movimenti m
WHERE m.MovimentiTipi_Codice IN ('TFR', '_TFR', 'RIVTFR');

-- One row per contract and month: the TFR accrued (Maturato) and paid out (Liquidato) in the
-- month, each being the month's forced quantity when there is one (counted once) and otherwise the
-- sum of its rows, opening balances included; MeseMaturato is 1 when the month has an ordinary
-- accrual above 0.
CREATE VIEW vw_MovimentiTFRMese AS
SELECT v.Contratto_Num, v.Anno, v.Mese,
       CASE WHEN MAX(CASE WHEN v.MovimentiTipi_Codice = '_TFR' THEN v.QuantitaForzata END) IS NOT NULL
            THEN MAX(CASE WHEN v.MovimentiTipi_Codice = '_TFR' THEN v.QuantitaForzata END)
            ELSE SUM(CASE WHEN v.MovimentiTipi_Codice = '_TFR' THEN v.Quantita ELSE 0 END) END AS Maturato,
       MAX(CASE WHEN v.MovimentiTipi_Codice = '_TFR' AND COALESCE(v.Deposito, 0) = 0 AND v.Quantita > 0
                THEN 1 ELSE 0 END) AS MeseMaturato,
       CASE WHEN MAX(CASE WHEN v.MovimentiTipi_Codice = 'TFR' THEN v.QuantitaForzata END) IS NOT NULL
            THEN MAX(CASE WHEN v.MovimentiTipi_Codice = 'TFR' THEN v.QuantitaForzata END)
            ELSE SUM(CASE WHEN v.MovimentiTipi_Codice = 'TFR' THEN v.Quantita ELSE 0 END) END AS Liquidato
FROM vw_Movimenti v
WHERE v.MovimentiTipi_Codice IN ('_TFR', 'TFR')
GROUP BY v.Contratto_Num, v.Anno, v.Mese;

-- One row per contract and year: months with an accrual, TFR accrued and paid out in the year
-- (the revaluations are not accrual, so a recomputed dismissal month never revalues its own
-- revaluation), and the revaluation coefficients (percent) of the year.
--  * CoefficienteAnnuale: the December coefficient of the year (NULL until published).
--  * CoefficienteMensile: the coefficient that revalues the fund carried into the year: for the
--    year of the contract's dismissal, the coefficient of the month of termination (the month of
--    DataLic from its 15th, else the month before; 0 for a dismissal from 1 to 14 January), or,
--    when that month is missing, the latest earlier one of the year; for any other year the
--    December coefficient.
CREATE VIEW vw_MovimentiTFR AS
SELECT y.Contratto_Num, y.Anno, y.NumeroMesi, y.TFRMaturato, y.TFRLiquidato,
       CASE
         WHEN y.DataLic > y.DataAss AND #ANNO y.DataLic# = y.Anno THEN
           CASE WHEN (CASE WHEN #GIORNO y.DataLic# >= 15 THEN #MESE y.DataLic#
                           ELSE #MESE y.DataLic# - 1 END) = 0 THEN 0
                ELSE (SELECT r.Coefficiente FROM tb_RivalutazioneTFR r
                       WHERE r.Anno = y.Anno AND r.Coefficiente IS NOT NULL
                         AND r.Mese <= (CASE WHEN #GIORNO y.DataLic# >= 15 THEN #MESE y.DataLic#
                                             ELSE #MESE y.DataLic# - 1 END)
                       ORDER BY r.Mese DESC LIMIT 1)
           END
         ELSE (SELECT r.Coefficiente FROM tb_RivalutazioneTFR r WHERE r.Anno = y.Anno AND r.Mese = 12)
       END AS CoefficienteMensile,
       (SELECT r.Coefficiente FROM tb_RivalutazioneTFR r WHERE r.Anno = y.Anno AND r.Mese = 12)
         AS CoefficienteAnnuale
FROM (
  SELECT t.Contratto_Num, t.Anno,
         SUM(t.MeseMaturato) AS NumeroMesi,
         SUM(t.Maturato) AS TFRMaturato,
         SUM(t.Liquidato) AS TFRLiquidato,
         (SELECT MAX(c.DataLic) FROM tb_Contratti c WHERE c.NumContratto = t.Contratto_Num) AS DataLic,
         (SELECT MAX(c.DataAss) FROM tb_Contratti c WHERE c.NumContratto = t.Contratto_Num) AS DataAss
  FROM vw_MovimentiTFRMese t
  GROUP BY t.Contratto_Num, t.Anno
) y;
