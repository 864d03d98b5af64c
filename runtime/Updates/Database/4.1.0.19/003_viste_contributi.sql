-- INPS contributions and sickness fund of a payslip month.
--
-- Hours. Contributions and the sickness fund are due per hour paid: a movement counts when its
-- type is flagged OreContributive (hours worked, overtime, paid holidays and leave, sickness and
-- injury paid by the employer, notice indemnity) and it holds at least 0.01 minutes (a row of
-- 1e-08 is a day present without time). Its hours are its minutes / 60. A zeroed row (holidays
-- paid but not taken) counts only when the contract charges contributions on them
-- (AddebitoFERNG). Opening-balance rows count.
--
-- Weeks and months. The contribution week runs Sunday to Saturday and belongs to the month of
-- its Saturday (a dismissal week to the dismissal month): every movement carries that
-- competence week, month and year, and a month's hours are those of the movements whose
-- competence month is the month. Rows without competence (accruals, hidden monthly values) are
-- left out.
--
-- The month is a payslip header (tb_Cedolini, Data the 1st): its first day picks the contract
-- revision (the newest starting on or before it) and the rates in force. A competence month
-- without a header gives no row.
--
-- Effective hourly pay: hourly pay and board per hour plus one twelfth of both, from the
-- thirteenth-month base the calculation stores on the month's _TREDICESIMA accrual (Imponibile
-- = monthly pay + superminimum + seniority + board, or hourly pay of the same x 4.33 x weekly
-- hours + board): RetribuzioneOraria = Imponibile x 13 / 12 / (weekly hours x 4.33), rounded to
-- the cent. NULL until the month is computed (then only a band open on pay can match).
--
-- Bands: the weekly-hours band by the hours, then within it the pay band of the contract's CUAF
-- flag and hiring type by the effective hourly pay; a lower bound is excluded, an upper bound
-- included, 0 an open bound; of two matching bands the lowest ID. "FISSO"
-- (ModCalcoloContributi 0) takes the contract's weekly hours, "VARIABILE" (1) the hours paid in
-- each competence week, so a month may hold rows of two bands. CUAF is left out only when the
-- contract says so (0); an empty hiring type is open-ended.
--
-- Amounts stay unrounded (hours x rate); they are rounded to the cent where printed.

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
       END AS RetribuzioneOraria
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

-- One row per counted movement of a payslip month, with the band each way of counting picks.
-- The week's hours of VARIABILE come from a correlated subquery per row: a nested GROUP BY
-- would keep SQLite from narrowing the view to one contract and month.
CREATE VIEW vw_ContributiRighe AS
SELECT m.ID_Giorni,
       b.Contratto_Num, b.Anno, b.Mese,
       m.SettCompetenzaContr AS Settimana,
       m.Data,
       m.MovimentiTipi_Codice,
       m.Deposito,
       m.Quantita / 60.0 AS Ore,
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
          FROM (SELECT SUM(m2.Quantita) / 60.0 AS H
                  FROM tb_Movimenti m2
                 WHERE m2.Contratto_Num = m.Contratto_Num
                   AND m2.AnnoCompetenzaContr = m.AnnoCompetenzaContr
                   AND m2.MeseCompetenzaContr = m.MeseCompetenzaContr
                   AND m2.SettCompetenzaContr = m.SettCompetenzaContr
                   AND m2.MovimentiTipi_Codice IN (SELECT t2.Codice FROM tb_MovimentiTipi t2
                                                    WHERE t2.OreContributive = 1)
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
  ON t.Codice = m.MovimentiTipi_Codice AND t.OreContributive = 1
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

-- The same figures under the column names the quarterly prints filter on (Contributi_Anno and
-- Elaborato_Anno are the competence year: the fourth quarter is paid in January).
CREATE VIEW vw_Stampa_Contributi_Fisso AS
SELECT v.Contratto_Num AS Contratti_NumContratto, v.Anno AS Contributi_Anno, v.Trimestre AS Contributi_Trimestre,
       v.Anno AS Elaborato_Anno, v.Mese AS Elaborato_Mese,
       v.ID_FasceContributi, v.FasceOreSettContributi_ID, v.DescrizioneFascia, v.RetribuzioneOraria,
       v.NumeroSettimane, v.Quantita, v.ContrDip, v.TotContrDip, v.ContrDat, v.TotContrDat, v.TotContr
FROM vw_MovimentiContrFisso v;

CREATE VIEW vw_Stampa_Contributi AS
SELECT v.Contratto_Num AS Contratti_NumContratto, v.Anno AS Contributi_Anno, v.Trimestre AS Contributi_Trimestre,
       v.Anno AS Elaborato_Anno, v.Mese AS Elaborato_Mese,
       v.ID_FasceContributi, v.FasceOreSettContributi_ID, v.DescrizioneFascia, v.RetribuzioneOraria,
       v.NumeroSettimane, v.Quantita, v.ContrDip, v.TotContrDip, v.ContrDat, v.TotContrDat, v.TotContr
FROM vw_MovimentiContr v;

CREATE VIEW vw_Stampa_Cassa_Malattia AS
SELECT v.Contratto_Num AS Contratti_NumContratto, v.Anno AS Contributi_Anno, v.Trimestre AS Contributi_Trimestre,
       v.Anno AS Elaborato_Anno, v.Mese AS Elaborato_Mese, v.CassaMalattia, v.CassaSoloDatore,
       v.NumeroSettimane, v.Quantita, v.ContrDip, v.TotContrDip, v.ContrDat, v.TotContrDat, v.TotContr
FROM vw_MovimentiCassaMalattia v;
