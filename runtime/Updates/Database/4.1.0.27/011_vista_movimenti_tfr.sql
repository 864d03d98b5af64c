-- The contract's TFR history by year, with the coefficient each year needs and no other.
--
-- One row per contract and year, as before: months with an accrual, TFR accrued and paid out in
-- the year, and the coefficients (percent):
--  * MeseCoefficiente: the month whose coefficient revalues the fund carried into the year: for
--    the year of the contract's dismissal the month of termination (the month of DataLic from its
--    15th, else the month before; 0, no revaluation, for a dismissal from 1 to 14 January); for
--    any other year December.
--  * CoefficienteMensile: the coefficient of that month; 0 when the month is 0; NULL when the
--    month has no coefficient in tb_RivalutazioneTFR. A missing month is no longer replaced by an
--    earlier one of the year: a dismissal that needs it is refused until it is entered.
--  * CoefficienteAnnuale: the December coefficient of the year (NULL until published).
DROP VIEW vw_MovimentiTFR;

CREATE VIEW vw_MovimentiTFR AS
SELECT z.Contratto_Num, z.Anno, z.NumeroMesi, z.TFRMaturato, z.TFRLiquidato,
       CASE WHEN z.MeseCoefficiente = 0 THEN 0
            ELSE (SELECT r.Coefficiente FROM tb_RivalutazioneTFR r
                   WHERE r.Anno = z.Anno AND r.Mese = z.MeseCoefficiente) END AS CoefficienteMensile,
       (SELECT r.Coefficiente FROM tb_RivalutazioneTFR r WHERE r.Anno = z.Anno AND r.Mese = 12)
         AS CoefficienteAnnuale,
       z.MeseCoefficiente
FROM (
  SELECT y.Contratto_Num, y.Anno, y.NumeroMesi, y.TFRMaturato, y.TFRLiquidato,
         CASE WHEN y.DataLic > y.DataAss AND #ANNO y.DataLic# = y.Anno
              THEN CASE WHEN #GIORNO y.DataLic# >= 15 THEN #MESE y.DataLic# ELSE #MESE y.DataLic# - 1 END
              ELSE 12 END AS MeseCoefficiente
  FROM (
    SELECT t.Contratto_Num, t.Anno,
           SUM(t.MeseMaturato) AS NumeroMesi,
           SUM(t.Maturato) AS TFRMaturato,
           SUM(t.Liquidato) AS TFRLiquidato,
           (SELECT MAX(c.DataLic) FROM tb_Contratti c WHERE c.NumContratto = t.Contratto_Num) AS DataLic,
           (SELECT MAX(c.DataAss) FROM tb_Contratti c WHERE c.NumContratto = t.Contratto_Num) AS DataAss
    FROM vw_MovimentiTFRMese t
    GROUP BY t.Contratto_Num, t.Anno
  ) y
) z;
