-- The end of a relationship records where each thing it wrote went, so that its undo takes each
-- back there:
--   MeseNota       the 1st of the month whose note got the end's line (the month the payslip window
--                  showed when the end was recorded); NULL for an end recorded before, whose line is
--                  looked for in the end's month and then in the months before it;
--   RigaIndennita  the day of the notice indemnity row an end recorded by an earlier release wrote
--                  in the grid, its calendar days forced in the end's month; NULL for an end that
--                  wrote neither. An end paid in lieu is paid from its record (its days and its code):
--                  it writes no row, so a day the timetable does not work pays it as any other.
-- Consolidated months keep what they were computed with (tb_ContributiCedolino): only months still
-- open, or opened again, count anew. The contribution views are dropped and created again,
-- dependants first.

ALTER TABLE tb_CessazioniContratti ADD COLUMN MeseNota DATE;
ALTER TABLE tb_CessazioniContratti ADD COLUMN RigaIndennita DATE;

UPDATE tb_CessazioniContratti SET RigaIndennita = DataLic
 WHERE Preavviso = 2 AND VoceIndennita IS NOT NULL;

DROP VIEW IF EXISTS vw_Stampa_Cassa_Malattia;
DROP VIEW IF EXISTS vw_Stampa_Contributi;
DROP VIEW IF EXISTS vw_Stampa_Contributi_Fisso;
DROP VIEW IF EXISTS vw_MovimentiCassaMalattia;
DROP VIEW IF EXISTS vw_MovimentiContr;
DROP VIEW IF EXISTS vw_MovimentiContrFisso;
DROP VIEW IF EXISTS vw_ContributiRighe;

-- One row per counted hour source of a payslip month, with the band each way of counting picks:
-- the paid rows of the month's movements with their hours, the unpaid absences with their hours
-- taken off (negative), and the days of a notice paid in lieu with their timetable hours (Fonte 1
-- of the two-row join: the one select keeps the view a join that SQLite narrows to one contract
-- and month inside the views that sum it). The week's hours of VARIABILE come from a correlated
-- subquery per row: a nested GROUP BY would keep SQLite from narrowing the view to one contract
-- and month. The paid minutes of an absence's day are read only for the absences of monthly pay,
-- through the absence's row ID, so that the views still read the movements from their covering
-- index (a reference to the row's day would send every row to the table). A notice indemnity row
-- on a day that has its worked row counts no hours: the day's hours are the work's; nor does the row an
-- end recorded by an earlier release wrote on its own day (RigaIndennita): the notice's hours are the
-- record's, the end day's hours are what the day holds.
CREATE VIEW vw_ContributiRighe AS
SELECT m.ID_Giorni,
       b.Contratto_Num, b.Anno, b.Mese,
       CASE WHEN k.Fonte = 0 THEN m.SettCompetenzaContr ELSE p.Settimana END AS Settimana,
       CASE WHEN k.Fonte = 0 THEN m.Data ELSE p.Data END AS Data,
       CASE WHEN k.Fonte = 0 THEN m.MovimentiTipi_Codice ELSE 'INDPRE' END AS MovimentiTipi_Codice,
       CASE WHEN k.Fonte = 0 THEN m.Deposito ELSE 0 END AS Deposito,
       CASE WHEN k.Fonte = 1 THEN p.Minuti / 60.0
            WHEN m.MovimentiTipi_Codice <> 'ASS' THEN m.Quantita / 60.0
            WHEN b.MetodoRetribuzione = 1 THEN -m.Quantita / 60.0
            ELSE -(SELECT CASE WHEN m.Quantita < COALESCE(SUM(d.Quantita), 0) THEN m.Quantita
                               ELSE COALESCE(SUM(d.Quantita), 0) END
                     FROM tb_Movimenti a
                     JOIN tb_Movimenti d ON d.Contratto_Num = a.Contratto_Num AND d.Data = a.Data
                     JOIN tb_MovimentiTipi td ON td.Codice = d.MovimentiTipi_Codice AND td.OreContributive = 1
                    WHERE a.ID_Giorni = m.ID_Giorni
                      AND d.Quantita >= 0.01
                      AND d.SettCompetenzaContr IS NOT NULL
                      AND (d.Azzerato IS NULL OR d.Azzerato <> 1 OR b.AddebitoFERNG = 1)) / 60.0
       END AS Ore,
       b.DataRif, b.ID_Contratti, b.OreSett, b.CUAF, b.TipoAssunzione, b.RetribuzioneOraria,
       b.CassaMalattia, b.CassaSoloDatore, b.ContrSoloDatore, b.ModCalcoloContributi,
       (SELECT MIN(f.ID_FasceContributi)
          FROM tb_FasceContributi f
          JOIN tb_FasceOreSettContributi o ON o.ID_FasceOreSettContributi = f.FasceOreSettContributi_ID
         WHERE f.CUAF = b.CUAF
           AND UPPER(f.TipoAssunzione) = b.TipoAssunzione
           AND f.DataInizioVal <= b.DataRif AND (f.DataFineVal IS NULL OR f.DataFineVal > b.DataRif)
           AND o.DataInizioVal <= b.DataRif AND (o.DataFineVal IS NULL OR o.DataFineVal > b.DataRif)
           AND (f.RetOraDa = 0 OR b.RetribuzioneOraria > f.RetOraDa)
           AND (f.RetOraA = 0 OR b.RetribuzioneOraria <= f.RetOraA)
           AND (o.Ore_Da = 0 OR b.OreSett > o.Ore_Da)
           AND (o.Ore_A = 0 OR b.OreSett <= o.Ore_A)) AS ID_FasciaFissa,
       (SELECT MIN(f.ID_FasceContributi)
          FROM (SELECT (COALESCE(SUM(CASE WHEN m2.MovimentiTipi_Codice <> 'ASS' THEN m2.Quantita
                                          WHEN b.MetodoRetribuzione = 1 THEN -m2.Quantita
                                          ELSE -(SELECT CASE WHEN m2.Quantita < COALESCE(SUM(d.Quantita), 0) THEN m2.Quantita
                                                             ELSE COALESCE(SUM(d.Quantita), 0) END
                                                   FROM tb_Movimenti a
                                                   JOIN tb_Movimenti d ON d.Contratto_Num = a.Contratto_Num AND d.Data = a.Data
                                                   JOIN tb_MovimentiTipi td
                                                     ON td.Codice = d.MovimentiTipi_Codice AND td.OreContributive = 1
                                                  WHERE a.ID_Giorni = m2.ID_Giorni
                                                    AND d.Quantita >= 0.01
                                                    AND d.SettCompetenzaContr IS NOT NULL
                                                    AND (d.Azzerato IS NULL OR d.Azzerato <> 1 OR b.AddebitoFERNG = 1))
                                     END), 0)
                        + (SELECT COALESCE(SUM(p2.Minuti), 0) FROM tb_CessazioniOre p2
                            WHERE p2.Contratto_Num = b.Contratto_Num AND p2.Anno = b.Anno AND p2.Mese = b.Mese
                              AND p2.Settimana = CASE WHEN k.Fonte = 0 THEN m.SettCompetenzaContr ELSE p.Settimana END)) / 60.0 AS H
                  FROM tb_Movimenti m2
                 WHERE m2.Contratto_Num = b.Contratto_Num
                   AND m2.AnnoCompetenzaContr = b.Anno
                   AND m2.MeseCompetenzaContr = b.Mese
                   AND m2.SettCompetenzaContr = CASE WHEN k.Fonte = 0 THEN m.SettCompetenzaContr ELSE p.Settimana END
                   AND m2.MovimentiTipi_Codice IN (SELECT t2.Codice FROM tb_MovimentiTipi t2
                                                    WHERE t2.OreContributive = 1 OR t2.Codice = 'ASS')
                   AND m2.Quantita >= 0.01
                   AND (m2.Azzerato IS NULL OR m2.Azzerato <> 1 OR b.AddebitoFERNG = 1)
                   AND NOT (m2.MovimentiTipi_Codice = 'INDPRE'
                            AND (EXISTS (SELECT 1 FROM tb_Movimenti o
                                          WHERE o.Contratto_Num = m2.Contratto_Num AND o.Data = m2.Data
                                            AND o.MovimentiTipi_Codice = 'ORD' AND o.Speciale = 0)
                                 OR EXISTS (SELECT 1 FROM tb_CessazioniContratti x
                                             WHERE x.Contratto_Num = m2.Contratto_Num
                                               AND x.RigaIndennita = m2.Data)))) wk
          JOIN tb_FasceOreSettContributi o
            ON (o.Ore_Da = 0 OR wk.H > o.Ore_Da) AND (o.Ore_A = 0 OR wk.H <= o.Ore_A)
          JOIN tb_FasceContributi f ON f.FasceOreSettContributi_ID = o.ID_FasceOreSettContributi
         WHERE f.CUAF = b.CUAF
           AND UPPER(f.TipoAssunzione) = b.TipoAssunzione
           AND f.DataInizioVal <= b.DataRif AND (f.DataFineVal IS NULL OR f.DataFineVal > b.DataRif)
           AND o.DataInizioVal <= b.DataRif AND (o.DataFineVal IS NULL OR o.DataFineVal > b.DataRif)
           AND (f.RetOraDa = 0 OR b.RetribuzioneOraria > f.RetOraDa)
           AND (f.RetOraA = 0 OR b.RetribuzioneOraria <= f.RetOraA)) AS ID_FasciaVariabile
FROM vw_ContributiMese b
JOIN (SELECT 0 AS Fonte UNION ALL SELECT 1 AS Fonte) k ON 1 = 1
LEFT JOIN tb_Movimenti m
  ON k.Fonte = 0
 AND m.Contratto_Num = b.Contratto_Num
 AND m.AnnoCompetenzaContr = b.Anno
 AND m.MeseCompetenzaContr = b.Mese
 AND m.SettCompetenzaContr IS NOT NULL
 AND m.Quantita >= 0.01
LEFT JOIN tb_MovimentiTipi t
  ON t.Codice = m.MovimentiTipi_Codice
LEFT JOIN tb_CessazioniOre p
  ON k.Fonte = 1
 AND p.Contratto_Num = b.Contratto_Num
 AND p.Anno = b.Anno
 AND p.Mese = b.Mese
 AND p.Minuti > 0
WHERE (k.Fonte = 0
       AND m.ID_Giorni IS NOT NULL
       AND (t.OreContributive = 1 OR t.Codice = 'ASS')
       AND (m.Azzerato IS NULL OR m.Azzerato <> 1 OR b.AddebitoFERNG = 1)
       AND NOT (m.MovimentiTipi_Codice = 'INDPRE'
                AND (EXISTS (SELECT 1 FROM tb_Movimenti o
                              WHERE o.Contratto_Num = m.Contratto_Num AND o.Data = m.Data
                                AND o.MovimentiTipi_Codice = 'ORD' AND o.Speciale = 0)
                     OR EXISTS (SELECT 1 FROM tb_CessazioniContratti x
                                 WHERE x.Contratto_Num = m.Contratto_Num AND x.RigaIndennita = m.Data))))
   OR (k.Fonte = 1 AND p.Contratto_Num IS NOT NULL);

-- Contributions with the band fixed by the contract's weekly hours ("FISSO").
CREATE VIEW vw_MovimentiContrFisso AS
SELECT r.Contratto_Num, r.Anno, r.Mese, (r.Mese + 2) / 3 AS Trimestre,
       f.ID_FasceContributi, o.ID_FasceOreSettContributi AS FasceOreSettContributi_ID,
       o.Descrizione AS DescrizioneFascia, f.RetOraDa, f.RetOraA, r.RetribuzioneOraria,
       COUNT(DISTINCT r.Settimana) AS NumeroSettimane,
       SUM(r.Ore) AS Quantita,
       f.ContrDip,
       SUM(r.Ore) * f.ContrDip AS TotContrDip,
       f.ContrDat,
       SUM(r.Ore) * f.ContrDat AS TotContrDat,
       SUM(r.Ore) * (f.ContrDip + f.ContrDat) AS TotContr
FROM vw_ContributiRighe r
JOIN tb_FasceContributi f ON f.ID_FasceContributi = r.ID_FasciaFissa
JOIN tb_FasceOreSettContributi o ON o.ID_FasceOreSettContributi = f.FasceOreSettContributi_ID
GROUP BY r.Contratto_Num, r.Anno, r.Mese, f.ID_FasceContributi, o.ID_FasceOreSettContributi,
         o.Descrizione, f.RetOraDa, f.RetOraA, r.RetribuzioneOraria, f.ContrDip, f.ContrDat;

-- Contributions with the band of each week's hours ("VARIABILE").
CREATE VIEW vw_MovimentiContr AS
SELECT r.Contratto_Num, r.Anno, r.Mese, (r.Mese + 2) / 3 AS Trimestre,
       f.ID_FasceContributi, o.ID_FasceOreSettContributi AS FasceOreSettContributi_ID,
       o.Descrizione AS DescrizioneFascia, f.RetOraDa, f.RetOraA, r.RetribuzioneOraria,
       COUNT(DISTINCT r.Settimana) AS NumeroSettimane,
       SUM(r.Ore) AS Quantita,
       f.ContrDip,
       SUM(r.Ore) * f.ContrDip AS TotContrDip,
       f.ContrDat,
       SUM(r.Ore) * f.ContrDat AS TotContrDat,
       SUM(r.Ore) * (f.ContrDip + f.ContrDat) AS TotContr
FROM vw_ContributiRighe r
JOIN tb_FasceContributi f ON f.ID_FasceContributi = r.ID_FasciaVariabile
JOIN tb_FasceOreSettContributi o ON o.ID_FasceOreSettContributi = f.FasceOreSettContributi_ID
GROUP BY r.Contratto_Num, r.Anno, r.Mese, f.ID_FasceContributi, o.ID_FasceOreSettContributi,
         o.Descrizione, f.RetOraDa, f.RetOraA, r.RetribuzioneOraria, f.ContrDip, f.ContrDat;

-- Sickness fund: the same hours at the rate in force on the month's first day, one row a month.
-- The contract's CassaMalattia and CassaSoloDatore are carried for the calculation and the prints.
CREATE VIEW vw_MovimentiCassaMalattia AS
SELECT r.Contratto_Num, r.Anno, r.Mese, (r.Mese + 2) / 3 AS Trimestre,
       k.ID_CassaMalattia, r.CassaMalattia, r.CassaSoloDatore,
       COUNT(DISTINCT r.Settimana) AS NumeroSettimane,
       SUM(r.Ore) AS Quantita,
       k.ContrDip,
       SUM(r.Ore) * k.ContrDip AS TotContrDip,
       k.ContrDat,
       SUM(r.Ore) * k.ContrDat AS TotContrDat,
       SUM(r.Ore) * (k.ContrDip + k.ContrDat) AS TotContr
FROM vw_ContributiRighe r
JOIN tb_CassaMalattia k
  ON k.DataInizioVal <= r.DataRif AND (k.DataFineVal IS NULL OR k.DataFineVal > r.DataRif)
GROUP BY r.Contratto_Num, r.Anno, r.Mese, k.ID_CassaMalattia, r.CassaMalattia, r.CassaSoloDatore,
         k.ContrDip, k.ContrDat;

-- The contribution views the papers read, as before: a consolidated month's rows as its
-- computation stored them, the months still open worked out.
CREATE VIEW vw_Stampa_Contributi_Fisso AS
SELECT v.Contratto_Num AS Contratti_NumContratto, v.Anno AS Contributi_Anno, v.Trimestre AS Contributi_Trimestre,
       v.Anno AS Elaborato_Anno, v.Mese AS Elaborato_Mese,
       v.ID_FasceContributi, v.FasceOreSettContributi_ID, v.DescrizioneFascia, v.RetribuzioneOraria,
       v.NumeroSettimane, v.Quantita, v.ContrDip, v.TotContrDip, v.ContrDat, v.TotContrDat, v.TotContr,
       c.ContrSoloDatore, c.CodInps AS Contratti_CodInps, c.Cuaf AS Contratti_Cuaf,
       c.TipoAssunzione AS Contratti_TipoAssunzione,
       c.ModCalcoloContributi AS Contratti_ModCalcoloContributi, c.DataLic AS Contratti_DataLic,
       dip.Cognome AS Anagrafiche_Dip_Cognome, dip.Nome AS Anagrafiche_Dip_Nome,
       dip.CodFisc AS Anagrafiche_Dip_CodFisc, dip.Indirizzo AS Anagrafiche_Dip_Indirizzo,
       dip.Cap AS Anagrafiche_Dip_Cap, dip.Citta AS Anagrafiche_Dip_Citta, dip.Prov AS Anagrafiche_Dip_Prov,
       dip.Sesso AS Anagrafiche_Dip_Sesso,
       dat.Cognome AS Anagrafiche_Dat_Cognome, dat.Nome AS Anagrafiche_Dat_Nome,
       dat.CodFisc AS Anagrafiche_Dat_CodFisc, dat.Indirizzo AS Anagrafiche_Dat_Indirizzo,
       dat.Cap AS Anagrafiche_Dat_Cap, dat.Citta AS Anagrafiche_Dat_Citta, dat.Prov AS Anagrafiche_Dat_Prov,
       dat.Sesso AS Anagrafiche_Dat_Sesso
FROM (SELECT s.Contratto_Num, s.Anno, s.Mese, s.Trimestre, s.ID_Fascia AS ID_FasceContributi,
             s.FasceOreSettContributi_ID, s.DescrizioneFascia, s.RetribuzioneOraria, s.NumeroSettimane,
             s.Quantita, s.ContrDip, s.TotContrDip, s.ContrDat, s.TotContrDat, s.TotContr
        FROM vw_ContributiConsolidati s
       WHERE s.Voce = '_CONTRIBUTI'
      UNION ALL
      SELECT m.Contratto_Num, m.Anno, m.Mese, m.Trimestre, m.ID_FasceContributi, m.FasceOreSettContributi_ID,
             m.DescrizioneFascia, m.RetribuzioneOraria, m.NumeroSettimane, m.Quantita, m.ContrDip, m.TotContrDip,
             m.ContrDat, m.TotContrDat, m.TotContr
        FROM vw_MovimentiContrFisso m
       WHERE NOT EXISTS (SELECT 1 FROM vw_ContributiConsolidati s
                          WHERE s.Contratto_Num = m.Contratto_Num AND s.Anno = m.Anno AND s.Mese = m.Mese
                            AND s.Voce = '_CONTRIBUTI')) v
LEFT JOIN vw_Stampa_Revisioni r
       ON r.NumContratto = v.Contratto_Num
      AND r.Dal <= v.Anno * 10000 + v.Mese * 100 + 1 AND r.Al > v.Anno * 10000 + v.Mese * 100 + 1
LEFT JOIN tb_Contratti c ON c.ID_Contratti = r.ID_Contratti
LEFT JOIN vw_Anagrafiche dip ON UPPER(dip.Codice) = UPPER(c.Anagrafiche_Dip_Codice)
LEFT JOIN vw_Anagrafiche dat ON UPPER(dat.Codice) = UPPER(c.Anagrafiche_Dat_Codice);

CREATE VIEW vw_Stampa_Contributi AS
SELECT v.Contratto_Num AS Contratti_NumContratto, v.Anno AS Contributi_Anno, v.Trimestre AS Contributi_Trimestre,
       v.Anno AS Elaborato_Anno, v.Mese AS Elaborato_Mese,
       v.ID_FasceContributi, v.FasceOreSettContributi_ID, v.DescrizioneFascia, v.RetribuzioneOraria,
       v.NumeroSettimane, v.Quantita, v.ContrDip, v.TotContrDip, v.ContrDat, v.TotContrDat, v.TotContr,
       c.ContrSoloDatore, c.CodInps AS Contratti_CodInps, c.Cuaf AS Contratti_Cuaf,
       c.TipoAssunzione AS Contratti_TipoAssunzione,
       c.ModCalcoloContributi AS Contratti_ModCalcoloContributi, c.DataLic AS Contratti_DataLic,
       dip.Cognome AS Anagrafiche_Dip_Cognome, dip.Nome AS Anagrafiche_Dip_Nome,
       dip.CodFisc AS Anagrafiche_Dip_CodFisc, dip.Indirizzo AS Anagrafiche_Dip_Indirizzo,
       dip.Cap AS Anagrafiche_Dip_Cap, dip.Citta AS Anagrafiche_Dip_Citta, dip.Prov AS Anagrafiche_Dip_Prov,
       dip.Sesso AS Anagrafiche_Dip_Sesso,
       dat.Cognome AS Anagrafiche_Dat_Cognome, dat.Nome AS Anagrafiche_Dat_Nome,
       dat.CodFisc AS Anagrafiche_Dat_CodFisc, dat.Indirizzo AS Anagrafiche_Dat_Indirizzo,
       dat.Cap AS Anagrafiche_Dat_Cap, dat.Citta AS Anagrafiche_Dat_Citta, dat.Prov AS Anagrafiche_Dat_Prov,
       dat.Sesso AS Anagrafiche_Dat_Sesso
FROM (SELECT s.Contratto_Num, s.Anno, s.Mese, s.Trimestre, s.ID_Fascia AS ID_FasceContributi,
             s.FasceOreSettContributi_ID, s.DescrizioneFascia, s.RetribuzioneOraria, s.NumeroSettimane,
             s.Quantita, s.ContrDip, s.TotContrDip, s.ContrDat, s.TotContrDat, s.TotContr
        FROM vw_ContributiConsolidati s
       WHERE s.Voce = '_CONTRIBUTI'
      UNION ALL
      SELECT m.Contratto_Num, m.Anno, m.Mese, m.Trimestre, m.ID_FasceContributi, m.FasceOreSettContributi_ID,
             m.DescrizioneFascia, m.RetribuzioneOraria, m.NumeroSettimane, m.Quantita, m.ContrDip, m.TotContrDip,
             m.ContrDat, m.TotContrDat, m.TotContr
        FROM vw_MovimentiContr m
       WHERE NOT EXISTS (SELECT 1 FROM vw_ContributiConsolidati s
                          WHERE s.Contratto_Num = m.Contratto_Num AND s.Anno = m.Anno AND s.Mese = m.Mese
                            AND s.Voce = '_CONTRIBUTI')) v
LEFT JOIN vw_Stampa_Revisioni r
       ON r.NumContratto = v.Contratto_Num
      AND r.Dal <= v.Anno * 10000 + v.Mese * 100 + 1 AND r.Al > v.Anno * 10000 + v.Mese * 100 + 1
LEFT JOIN tb_Contratti c ON c.ID_Contratti = r.ID_Contratti
LEFT JOIN vw_Anagrafiche dip ON UPPER(dip.Codice) = UPPER(c.Anagrafiche_Dip_Codice)
LEFT JOIN vw_Anagrafiche dat ON UPPER(dat.Codice) = UPPER(c.Anagrafiche_Dat_Codice);

CREATE VIEW vw_Stampa_Cassa_Malattia AS
SELECT v.Contratto_Num AS Contratti_NumContratto, v.Anno AS Contributi_Anno, v.Trimestre AS Contributi_Trimestre,
       v.Anno AS Elaborato_Anno, v.Mese AS Elaborato_Mese, v.CassaMalattia, v.CassaSoloDatore,
       v.NumeroSettimane, v.Quantita,
       CASE WHEN v.CassaMalattia = 1 THEN v.ContrDip ELSE 0 END AS ContrDip,
       CASE WHEN v.CassaMalattia = 1 THEN v.TotContrDip ELSE 0 END AS TotContrDip,
       CASE WHEN v.CassaMalattia = 1 THEN v.ContrDat ELSE 0 END AS ContrDat,
       CASE WHEN v.CassaMalattia = 1 THEN v.TotContrDat ELSE 0 END AS TotContrDat,
       CASE WHEN v.CassaMalattia = 1 THEN v.TotContr ELSE 0 END AS TotContr,
       c.CodInps AS Contratti_CodInps
FROM (SELECT s.Contratto_Num, s.Anno, s.Mese, s.Trimestre, s.CassaMalattia, s.CassaSoloDatore,
             s.NumeroSettimane, s.Quantita, s.ContrDip, s.TotContrDip, s.ContrDat, s.TotContrDat, s.TotContr
        FROM vw_ContributiConsolidati s
       WHERE s.Voce = '_CASSAMAL'
      UNION ALL
      SELECT m.Contratto_Num, m.Anno, m.Mese, m.Trimestre, m.CassaMalattia, m.CassaSoloDatore,
             m.NumeroSettimane, m.Quantita, m.ContrDip, m.TotContrDip, m.ContrDat, m.TotContrDat, m.TotContr
        FROM vw_MovimentiCassaMalattia m
       WHERE NOT EXISTS (SELECT 1 FROM vw_ContributiConsolidati s
                          WHERE s.Contratto_Num = m.Contratto_Num AND s.Anno = m.Anno AND s.Mese = m.Mese
                            AND s.Voce = '_CASSAMAL')) v
LEFT JOIN vw_Stampa_Revisioni r
       ON r.NumContratto = v.Contratto_Num
      AND r.Dal <= v.Anno * 10000 + v.Mese * 100 + 1 AND r.Al > v.Anno * 10000 + v.Mese * 100 + 1
LEFT JOIN tb_Contratti c ON c.ID_Contratti = r.ID_Contratti;
