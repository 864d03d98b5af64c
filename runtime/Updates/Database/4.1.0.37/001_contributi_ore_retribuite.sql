-- INPS contributions and the sickness fund on the hours paid: an unpaid absence (ASS) is not
-- paid time, so its hours come off the contribution hours of the week it falls in, for both ways
-- of counting and for the sickness fund, on the payslip and in the quarterly statements.
--
-- How much comes off. With hourly pay the hours paid are the hours recorded less the absence
-- withheld, so an ASS row takes off all its hours. With monthly pay the days are paid by the
-- month whatever rows they hold, and an absence is recorded either beside the day's worked row
-- or in its place: it takes off its hours, but never more than the paid hours recorded on its
-- day (an absence that replaced the day's row has already taken the day's hours away).
-- VARIABILE picks each week's band by the week's hours so reduced.
--
-- Everything else is as before. The views are dropped and created again, dependants first.

DROP VIEW IF EXISTS vw_Stampa_Cassa_Malattia;
DROP VIEW IF EXISTS vw_Stampa_Contributi;
DROP VIEW IF EXISTS vw_Stampa_Contributi_Fisso;
DROP VIEW IF EXISTS vw_MovimentiCassaMalattia;
DROP VIEW IF EXISTS vw_MovimentiContr;
DROP VIEW IF EXISTS vw_MovimentiContrFisso;
DROP VIEW IF EXISTS vw_ContributiRighe;
DROP VIEW IF EXISTS vw_ContributiMese;

CREATE VIEW vw_ContributiMese AS
SELECT h.Contratti_Num AS Contratto_Num,
       #ANNO h.Data# AS Anno,
       #MESE h.Data# AS Mese,
       h.Data AS DataRif,
       c.ID_Contratti,
       c.OreSett,
       CASE WHEN c.Cuaf = 0 THEN 0 ELSE 1 END AS CUAF,
       CASE WHEN TRIM(COALESCE(c.TipoAssunzione, '')) = '' THEN 'TEMPO INDETERMINATO'
            ELSE UPPER(TRIM(c.TipoAssunzione)) END AS TipoAssunzione,
       COALESCE(c.AddebitoFERNG, 0) AS AddebitoFERNG,
       COALESCE(c.CassaMalattia, 0) AS CassaMalattia,
       COALESCE(c.CassaSoloDatore, 0) AS CassaSoloDatore,
       COALESCE(c.ContrSoloDatore, 0) AS ContrSoloDatore,
       COALESCE(c.ModCalcoloContributi, 0) AS ModCalcoloContributi,
       a.Imponibile AS ImponibileTredicesima,
       CASE WHEN c.OreSett > 0 AND a.Imponibile IS NOT NULL
            THEN CAST(ROUND(CAST(a.Imponibile * 13.0 / 12.0 / (c.OreSett * 4.33) AS NUMERIC), 2)
                      AS DOUBLE PRECISION)
       END AS RetribuzioneOraria,
       c.MetodoRetribuzione
FROM tb_Cedolini h
LEFT JOIN tb_Contratti c
       ON c.ID_Contratti = (SELECT c2.ID_Contratti FROM tb_Contratti c2
                             WHERE c2.NumContratto = h.Contratti_Num AND c2.DataInizioVal <= h.Data
                             ORDER BY c2.DataInizioVal DESC LIMIT 1)
LEFT JOIN tb_Movimenti a
       ON a.ID_Giorni = (SELECT a2.ID_Giorni FROM tb_Movimenti a2
                          WHERE a2.Contratto_Num = h.Contratti_Num
                            AND a2.MovimentiTipi_Codice = '_TREDICESIMA'
                            AND a2.Speciale = -1
                            AND COALESCE(a2.Deposito, 0) = 0
                            AND a2.Data >= h.Data
                            AND #ANNO a2.Data# = #ANNO h.Data#
                            AND #MESE a2.Data# = #MESE h.Data#
                          ORDER BY a2.Data LIMIT 1);

-- One row per counted movement of a payslip month, with the band each way of counting picks:
-- the paid rows with their hours, the unpaid absences with their hours taken off (negative).
-- The week's hours of VARIABILE come from a correlated subquery per row: a nested GROUP BY
-- would keep SQLite from narrowing the view to one contract and month. The paid minutes of an
-- absence's day are read only for the absences of monthly pay, through the absence's row ID, so
-- that the views still read the movements from their covering index (a reference to the row's
-- day would send every row to the table).
CREATE VIEW vw_ContributiRighe AS
SELECT m.ID_Giorni,
       b.Contratto_Num, b.Anno, b.Mese,
       m.SettCompetenzaContr AS Settimana,
       m.Data,
       m.MovimentiTipi_Codice,
       m.Deposito,
       CASE WHEN m.MovimentiTipi_Codice <> 'ASS' THEN m.Quantita / 60.0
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
          FROM (SELECT SUM(CASE WHEN m2.MovimentiTipi_Codice <> 'ASS' THEN m2.Quantita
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
                           END) / 60.0 AS H
                  FROM tb_Movimenti m2
                 WHERE m2.Contratto_Num = m.Contratto_Num
                   AND m2.AnnoCompetenzaContr = m.AnnoCompetenzaContr
                   AND m2.MeseCompetenzaContr = m.MeseCompetenzaContr
                   AND m2.SettCompetenzaContr = m.SettCompetenzaContr
                   AND m2.MovimentiTipi_Codice IN (SELECT t2.Codice FROM tb_MovimentiTipi t2
                                                    WHERE t2.OreContributive = 1 OR t2.Codice = 'ASS')
                   AND m2.Quantita >= 0.01
                   AND (m2.Azzerato IS NULL OR m2.Azzerato <> 1 OR b.AddebitoFERNG = 1)) wk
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
JOIN tb_Movimenti m
  ON m.Contratto_Num = b.Contratto_Num
 AND m.AnnoCompetenzaContr = b.Anno
 AND m.MeseCompetenzaContr = b.Mese
JOIN tb_MovimentiTipi t
  ON t.Codice = m.MovimentiTipi_Codice AND (t.OreContributive = 1 OR t.Codice = 'ASS')
WHERE m.Quantita >= 0.01
  AND m.SettCompetenzaContr IS NOT NULL
  AND (m.Azzerato IS NULL OR m.Azzerato <> 1 OR b.AddebitoFERNG = 1);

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

-- The contribution views under the names the quarterly and yearly prints read, as before, with
-- the revision of the month's INPS code, hiring data, calculation mode and dismissal day and its
-- two persons.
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
       dat.Cognome AS Anagrafiche_Dat_Cognome, dat.Nome AS Anagrafiche_Dat_Nome,
       dat.CodFisc AS Anagrafiche_Dat_CodFisc, dat.Indirizzo AS Anagrafiche_Dat_Indirizzo,
       dat.Cap AS Anagrafiche_Dat_Cap, dat.Citta AS Anagrafiche_Dat_Citta, dat.Prov AS Anagrafiche_Dat_Prov
FROM vw_MovimentiContrFisso v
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
       dat.Cognome AS Anagrafiche_Dat_Cognome, dat.Nome AS Anagrafiche_Dat_Nome,
       dat.CodFisc AS Anagrafiche_Dat_CodFisc, dat.Indirizzo AS Anagrafiche_Dat_Indirizzo,
       dat.Cap AS Anagrafiche_Dat_Cap, dat.Citta AS Anagrafiche_Dat_Citta, dat.Prov AS Anagrafiche_Dat_Prov
FROM vw_MovimentiContr v
LEFT JOIN vw_Stampa_Revisioni r
       ON r.NumContratto = v.Contratto_Num
      AND r.Dal <= v.Anno * 10000 + v.Mese * 100 + 1 AND r.Al > v.Anno * 10000 + v.Mese * 100 + 1
LEFT JOIN tb_Contratti c ON c.ID_Contratti = r.ID_Contratti
LEFT JOIN vw_Anagrafiche dip ON UPPER(dip.Codice) = UPPER(c.Anagrafiche_Dip_Codice)
LEFT JOIN vw_Anagrafiche dat ON UPPER(dat.Codice) = UPPER(c.Anagrafiche_Dat_Codice);

-- The sickness fund under the same names. A month stays listed for a contract without the fund
-- (CassaMalattia not 1), with its amounts 0, so a yearly form still prints its contributions.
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
FROM vw_MovimentiCassaMalattia v
LEFT JOIN vw_Stampa_Revisioni r
       ON r.NumContratto = v.Contratto_Num
      AND r.Dal <= v.Anno * 10000 + v.Mese * 100 + 1 AND r.Al > v.Anno * 10000 + v.Mese * 100 + 1
LEFT JOIN tb_Contratti c ON c.ID_Contratti = r.ID_Contratti;

