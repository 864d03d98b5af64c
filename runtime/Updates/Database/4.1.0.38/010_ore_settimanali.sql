-- Weekly hours keep their part hour. A revision's OreSett was derived from its timetable as whole
-- hours, the minutes beyond the last whole hour dropped (10 h 30 stored as 10, 24 h 30 as 24):
-- the hourly pay of a monthly contract, the monthly pay of an hourly one and the daily hours
-- followed that figure. The contract's save now derives OreSett as the week's minutes / 60.
--
-- Every stored revision whose timetable holds a part hour and whose OreSett is still the whole
-- hours of that timetable gets its figures derived again from its own timetable (the version in
-- force on the revision's first day, as the contract is loaded with), as a save of the revision
-- would derive them:
--   OreSett  = minutes / 60;
--   OreGiorn = OreSett / 6 with monthly pay, OreSett / the weekdays 1 to 7 with a slot with
--              hourly pay (0 without weekly hours or days);
--   PagaOra  = PagaMen / (4.33 x OreSett) with monthly pay typed by the office (PagaMen > 0),
--   PagaMen  = PagaOra x 4.33 x OreSett with hourly pay typed by the office (PagaOra > 0),
--              cut to 4 decimals (the floor of the figure x 10000, / 10000); a pay linked to the
--              minimum wage is stored as 0 and follows the weekly hours in vw_Contratti_Paga.
-- Revisions of whole hours, revisions without a timetable and the OreSett of any other origin
-- are left as they are. Payslip months already computed are not computed again: their lines
-- stay as they were until the office computes the month again.
--
-- OreSett is a real column in both databases (DOUBLE PRECISION since 4.1.0.6), and no view casts
-- it: the views that read it (vw_Contratti_Paga, vw_ContributiMese and its band test
-- OreSett > Ore_Da, the print views) see the part hour as they are.

CREATE TEMPORARY TABLE tmp_OreSettimanali AS
SELECT c.ID_Contratti,
       (SELECT SUM(o.NumOre) FROM tb_OrariLavoroDip o
         WHERE o.Contratti_NumContratto = c.NumContratto
           AND o.DataInizioVal = (SELECT MAX(o2.DataInizioVal) FROM tb_OrariLavoroDip o2
                                   WHERE o2.Contratti_NumContratto = c.NumContratto
                                     AND o2.DataInizioVal <= c.DataInizioVal)) AS Minuti,
       (SELECT COUNT(DISTINCT o.NumGiornoSet) FROM tb_OrariLavoroDip o
         WHERE o.Contratti_NumContratto = c.NumContratto
           AND o.NumGiornoSet >= 1 AND o.NumGiornoSet <= 7
           AND o.DataInizioVal = (SELECT MAX(o2.DataInizioVal) FROM tb_OrariLavoroDip o2
                                   WHERE o2.Contratti_NumContratto = c.NumContratto
                                     AND o2.DataInizioVal <= c.DataInizioVal)) AS Giorni,
       CAST(0 AS DOUBLE PRECISION) AS Ore
FROM tb_Contratti c;

DELETE FROM tmp_OreSettimanali
 WHERE Minuti IS NULL OR Minuti % 60 = 0
    OR (SELECT c.OreSett FROM tb_Contratti c WHERE c.ID_Contratti = tmp_OreSettimanali.ID_Contratti) <> Minuti / 60;

UPDATE tmp_OreSettimanali SET Ore = CAST(Minuti AS DOUBLE PRECISION) / 60;

-- The months these revisions consolidated were computed with the whole hours: their contribution
-- figures (the band and hourly pay of the weekly hours) are kept by schema 4.1.0.44, which reads
-- here the hours each revision had before and after this version, and then drops the table.
CREATE TABLE tb_OreSettimanaliPrecedenti (
    ID_Contratti INTEGER NOT NULL PRIMARY KEY,
    OreSett DOUBLE PRECISION,
    OreSettNuove DOUBLE PRECISION NOT NULL
);
INSERT INTO tb_OreSettimanaliPrecedenti (ID_Contratti, OreSett, OreSettNuove)
SELECT t.ID_Contratti, c.OreSett, t.Ore
  FROM tmp_OreSettimanali t
  JOIN tb_Contratti c ON c.ID_Contratti = t.ID_Contratti;

-- The pay figures first, from the stored pay and the new hours; then the hours.
UPDATE tb_Contratti
   SET PagaOra = (SELECT CAST(ROUND(CAST(tb_Contratti.PagaMen / (4.33 * t.Ore) * 10000 - 0.4999999 AS NUMERIC), 0)
                              / 10000 AS DOUBLE PRECISION)
                    FROM tmp_OreSettimanali t WHERE t.ID_Contratti = tb_Contratti.ID_Contratti)
 WHERE MetodoRetribuzione = 0 AND PagaCollegataMinimo = 0 AND PagaMen > 0
   AND ID_Contratti IN (SELECT t.ID_Contratti FROM tmp_OreSettimanali t WHERE t.Ore > 0);

UPDATE tb_Contratti
   SET PagaMen = (SELECT CAST(ROUND(CAST(tb_Contratti.PagaOra * 4.33 * t.Ore * 10000 - 0.4999999 AS NUMERIC), 0)
                              / 10000 AS DOUBLE PRECISION)
                    FROM tmp_OreSettimanali t WHERE t.ID_Contratti = tb_Contratti.ID_Contratti)
 WHERE MetodoRetribuzione = 1 AND PagaCollegataMinimo = 0 AND PagaOra > 0
   AND ID_Contratti IN (SELECT t.ID_Contratti FROM tmp_OreSettimanali t);

UPDATE tb_Contratti
   SET OreGiorn = (SELECT CASE WHEN t.Ore > 0 THEN t.Ore * (1.0 / 6.0) ELSE 0 END
                     FROM tmp_OreSettimanali t WHERE t.ID_Contratti = tb_Contratti.ID_Contratti)
 WHERE MetodoRetribuzione = 0
   AND ID_Contratti IN (SELECT t.ID_Contratti FROM tmp_OreSettimanali t);

UPDATE tb_Contratti
   SET OreGiorn = (SELECT CASE WHEN t.Ore > 0 AND t.Giorni > 0 THEN t.Ore / t.Giorni ELSE 0 END
                     FROM tmp_OreSettimanali t WHERE t.ID_Contratti = tb_Contratti.ID_Contratti)
 WHERE MetodoRetribuzione = 1
   AND ID_Contratti IN (SELECT t.ID_Contratti FROM tmp_OreSettimanali t);

UPDATE tb_Contratti
   SET OreSett = (SELECT t.Ore FROM tmp_OreSettimanali t WHERE t.ID_Contratti = tb_Contratti.ID_Contratti)
 WHERE ID_Contratti IN (SELECT t.ID_Contratti FROM tmp_OreSettimanali t);

DROP TABLE tmp_OreSettimanali;
