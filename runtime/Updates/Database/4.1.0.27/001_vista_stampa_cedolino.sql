-- The payslip lines of a contract month for the print: the contract number the print asks for
-- now reaches the payslip lines too (the revision's number equals the line's), so a server reads
-- the lines of that contract only instead of every contract's lines of the month.
DROP VIEW IF EXISTS vw_Stampa_Cedolino;
CREATE VIEW vw_Stampa_Cedolino AS
SELECT s.*,
       e.Mese AS Elaborato_Mese, e.Anno AS Elaborato_Anno, e.Voce AS Elaborato_Voce,
       e.Categoria AS Elaborato_Categoria, e.Riferimento AS Elaborato_Riferimento, e.UM AS Elaborato_UM,
       e.ImportoBase AS Elaborato_ImportoBase, e.Competenze AS Elaborato_Competenze,
       e.Trattenute AS Elaborato_Trattenute,
       e.Descrizione AS MovimentiTipi_Descrizione, e.Ordinamento AS MovimentiTipi_Ordinamento,
       CASE WHEN e.UM = 'ORE' OR e.Voce IN ('_CONTRIBUTI', '_CASSAMAL') THEN 'ore'
            WHEN e.UM = 'GG' OR e.Voce = 'FERLIC' THEN 'gg'
            ELSE '' END AS Elaborato_UMStampa,
       CASE WHEN e.UM IN ('ORE', 'GG') OR e.Voce IN ('_CONTRIBUTI', '_CASSAMAL', 'FERLIC') THEN e.Riferimento
            END AS Elaborato_Quantita,
       h.Data AS Cedolini_Data, h.Stato AS Cedolini_Stato, h.GGLavMese AS Cedolini_GGLavMese,
       h.GGLavContr AS Cedolini_GGLavContr, h.GGMalattia AS Cedolini_GGMalattia,
       h.Comunicazioni AS Cedolini_Comunicazioni,
       (SELECT MAX(a.Imponibile) FROM vw_Movimenti a
         WHERE a.Contratto_Num = e.Contratto_Num AND a.MovimentiTipi_Codice = '_TFR' AND a.Speciale = -1
           AND COALESCE(a.Deposito, 0) = 0 AND a.Anno = e.Anno AND a.Mese = e.Mese) AS Imponibile_TFR,
       (SELECT MAX(a.Imponibile) FROM vw_Movimenti a
         WHERE a.Contratto_Num = e.Contratto_Num AND a.MovimentiTipi_Codice = '_TREDICESIMA' AND a.Speciale = -1
           AND COALESCE(a.Deposito, 0) = 0 AND a.Anno = e.Anno AND a.Mese = e.Mese) AS Imponibile_Tredicesima,
       COALESCE((SELECT SUM(a.QuantitaAccumulatori) FROM vw_Movimenti a
                  WHERE a.Contratto_Num = e.Contratto_Num AND a.MovimentiTipi_Codice = '_TREDICESIMA'
                    AND a.Anno = e.Anno AND a.Mese <= e.Mese), 0)
     - COALESCE((SELECT SUM(p.Competenze) FROM tb_Elaborato p
                  WHERE p.Contratto_Num = e.Contratto_Num AND p.Voce = 'TREDICESIMA' AND COALESCE(p.Deposito, 0) = 0
                    AND p.Anno = e.Anno AND p.Mese <= e.Mese), 0) AS Tredicesima_ProgressivoAnno
FROM vw_Elaborato e
JOIN vw_Stampa_Revisioni r
  ON r.NumContratto = e.Contratto_Num
 AND r.Dal <= e.Anno * 10000 + e.Mese * 100 + 1 AND r.Al > e.Anno * 10000 + e.Mese * 100 + 1
JOIN vw_Stampe s ON s.Contratti_ID_Contratti = r.ID_Contratti AND s.Contratti_NumContratto = r.NumContratto
LEFT JOIN tb_Cedolini h
       ON h.Contratti_Num = e.Contratto_Num AND #ANNO h.Data# = e.Anno AND #MESE h.Data# = e.Mese
WHERE COALESCE(e.Deposito, 0) = 0;
