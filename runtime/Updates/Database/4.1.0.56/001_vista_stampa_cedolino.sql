-- The payslip: one row per payslip line of the month (opening-balance lines are not the month's
-- pay), with the month's header, the revision of the month (vw_Stampa_Revisioni) and its persons
-- and level. Which lines print their quantity and unit, and the unit printed, is the payroll's
-- table, which the papers' preparers apply to these rows. Imponibile_TFR and
-- Imponibile_Tredicesima: the bases of the month's TFR and thirteenth-month accruals. The
-- thirteenth month accrued and not paid is no column of the lines: the payslip reads it once, from
-- the year's accruals and payments up to its month. Nothing depends on this view.

DROP VIEW IF EXISTS vw_Stampa_Cedolino;

CREATE VIEW vw_Stampa_Cedolino AS
SELECT s.*,
       e.Mese AS Elaborato_Mese, e.Anno AS Elaborato_Anno, e.Voce AS Elaborato_Voce,
       e.Categoria AS Elaborato_Categoria, e.Riferimento AS Elaborato_Riferimento, e.UM AS Elaborato_UM,
       e.ImportoBase AS Elaborato_ImportoBase, e.Competenze AS Elaborato_Competenze,
       e.Trattenute AS Elaborato_Trattenute,
       e.Descrizione AS MovimentiTipi_Descrizione, e.Ordinamento AS MovimentiTipi_Ordinamento,
       h.Data AS Cedolini_Data, h.Stato AS Cedolini_Stato, h.GGLavMese AS Cedolini_GGLavMese,
       h.GGLavContr AS Cedolini_GGLavContr, h.GGMalattia AS Cedolini_GGMalattia,
       h.Comunicazioni AS Cedolini_Comunicazioni,
       (SELECT MAX(a.Imponibile) FROM vw_Movimenti a
         WHERE a.Contratto_Num = e.Contratto_Num AND a.MovimentiTipi_Codice = '_TFR' AND a.Speciale = -1
           AND COALESCE(a.Deposito, 0) = 0 AND a.Anno = e.Anno AND a.Mese = e.Mese) AS Imponibile_TFR,
       (SELECT MAX(a.Imponibile) FROM vw_Movimenti a
         WHERE a.Contratto_Num = e.Contratto_Num AND a.MovimentiTipi_Codice = '_TREDICESIMA' AND a.Speciale = -1
           AND COALESCE(a.Deposito, 0) = 0 AND a.Anno = e.Anno AND a.Mese = e.Mese) AS Imponibile_Tredicesima
FROM vw_Elaborato e
JOIN vw_Stampa_Revisioni r
  ON r.NumContratto = e.Contratto_Num
 AND r.Dal <= e.Anno * 10000 + e.Mese * 100 + 1 AND r.Al > e.Anno * 10000 + e.Mese * 100 + 1
-- the revision's contract number equals the line's: said here, the asked contract reaches the
-- lines, so a server reads that contract's lines only instead of every contract's of the month
JOIN vw_Stampe s ON s.Contratti_ID_Contratti = r.ID_Contratti AND s.Contratti_NumContratto = r.NumContratto
LEFT JOIN tb_Cedolini h
       ON h.Contratti_Num = e.Contratto_Num AND #ANNO h.Data# = e.Anno AND #MESE h.Data# = e.Mese
WHERE COALESCE(e.Deposito, 0) = 0;
