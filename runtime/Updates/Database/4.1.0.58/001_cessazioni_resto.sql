-- The end of a relationship records whether its month was already issued when it was recorded:
--   RestoTolto  1 the end's month was issued: the ordinary rows of its days after the end were kept
--               aside (tb_MovimentiLicenziamento) and removed, and the undo gives them back as they
--               were; 0 the month was not issued yet: issued afterwards, it got no rows after the
--               end, and the undo gives those days the rows issuing the month gives them.
-- An end recorded before kept rows aside only when its month was issued: it is so recorded when
-- rows of its are kept aside. No stored row changes.
ALTER TABLE tb_CessazioniContratti ADD COLUMN RestoTolto SMALLINT NOT NULL DEFAULT 0;

UPDATE tb_CessazioniContratti
   SET RestoTolto = 1
 WHERE EXISTS (SELECT 1 FROM tb_MovimentiLicenziamento s
                WHERE s.Contratto_Num = tb_CessazioniContratti.Contratto_Num
                  AND s.DataLic = tb_CessazioniContratti.DataLic);
