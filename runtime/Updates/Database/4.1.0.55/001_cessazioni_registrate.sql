-- The end of a relationship records, beside its cause, what it wrote, so that its undo takes back
-- exactly that and the computation and the papers read how the notice went:
--   Preavviso        0 no notice owed (or not recorded), 1 worked, 2 paid in lieu by the employer,
--                    3 not worked by the worker who resigned and withheld, 4 waived by the employer;
--   GiorniPreavviso  the notice owed, in calendar days;
--   GiorniIndennita  the calendar days of the indemnity paid or withheld;
--   VoceIndennita    the code whose quantity the end forced in its month;
--   Nota             the line the end put in front of its month's note;
--   SenzaPreavviso   why no notice is owed: 0 it is owed (or not recorded), 1 the trial period,
--                    2 a fixed term at its term, 3 a dismissal for just cause, 4 a resignation in the
--                    maternity protection.
-- An end recorded before: its month's forced notice indemnity, when there is one, was the notice
-- paid in lieu for those calendar days; its note line is found by the words any end writes.
ALTER TABLE tb_CessazioniContratti ADD COLUMN Preavviso SMALLINT NOT NULL DEFAULT 0;
ALTER TABLE tb_CessazioniContratti ADD COLUMN GiorniPreavviso DOUBLE PRECISION NOT NULL DEFAULT 0;
ALTER TABLE tb_CessazioniContratti ADD COLUMN GiorniIndennita DOUBLE PRECISION NOT NULL DEFAULT 0;
ALTER TABLE tb_CessazioniContratti ADD COLUMN VoceIndennita TEXT;
ALTER TABLE tb_CessazioniContratti ADD COLUMN Nota TEXT;
ALTER TABLE tb_CessazioniContratti ADD COLUMN SenzaPreavviso SMALLINT NOT NULL DEFAULT 0;

UPDATE tb_CessazioniContratti
   SET Preavviso = 2,
       VoceIndennita = 'INDPRE',
       GiorniIndennita = (SELECT MAX(f.QuantitaForzata) FROM tb_MovimentiForzature f
                           WHERE f.Contratto_Num = tb_CessazioniContratti.Contratto_Num
                             AND f.MovimentiTipi_Codice = 'INDPRE'
                             AND f.Anno = #ANNO tb_CessazioniContratti.DataLic#
                             AND f.Mese = #MESE tb_CessazioniContratti.DataLic#)
 WHERE EXISTS (SELECT 1 FROM tb_MovimentiForzature f
                WHERE f.Contratto_Num = tb_CessazioniContratti.Contratto_Num
                  AND f.MovimentiTipi_Codice = 'INDPRE'
                  AND f.Anno = #ANNO tb_CessazioniContratti.DataLic#
                  AND f.Mese = #MESE tb_CessazioniContratti.DataLic#
                  AND f.QuantitaForzata > 0);
