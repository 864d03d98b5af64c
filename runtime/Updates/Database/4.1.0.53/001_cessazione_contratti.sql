-- The end of each contract as the lists of contracts read it: one row per contract (its newest
-- revision, vw_Contratti_Ordinamento) with
-- * CausaCessazione: NULL while the contract has not ended (no dismissal date); otherwise the cause
--   recorded with the end on its day (tb_CessazioniContratti: 0 a dismissal, 1 a resignation, 2 a
--   fixed-term contract ending on its term; any other number a dismissal) and, for an end recorded
--   before the causes were, 2 when a fixed-term contract ended on its term (its kind of hiring
--   "TEMPO DETERMINATO", its term the end's day, on or after the hiring), else 0: the cause the
--   payslip window reads for the same end;
-- * SessoDip: the worker's sex, 'F' for a woman, in capitals without blanks ('' when not known).
CREATE VIEW vw_Contratti_Cessazione AS
    SELECT v.NumContratto,
           CASE WHEN v.Stato <> 'LIC' THEN NULL
                WHEN cc.Causa IN (0, 1, 2) THEN cc.Causa
                WHEN cc.Causa IS NOT NULL THEN 0
                WHEN UPPER(TRIM(v.TipoAssunzione)) = 'TEMPO DETERMINATO' AND v.DataFineContratto = v.DataLic
                     AND v.DataAss <> '1900-01-01' AND v.DataLic >= v.DataAss THEN 2
                ELSE 0 END AS CausaCessazione,
           UPPER(TRIM(COALESCE(dip.Sesso, ''))) AS SessoDip
    FROM vw_Contratti_Ordinamento v
    LEFT JOIN tb_CessazioniContratti cc ON cc.Contratto_Num = v.NumContratto AND cc.DataLic = v.DataLic
    LEFT JOIN tb_Anagrafiche dip ON dip.Codice = v.Anagrafiche_Dip_Codice;
