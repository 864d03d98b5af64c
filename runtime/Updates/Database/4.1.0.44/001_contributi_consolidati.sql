-- A consolidated month keeps its contributions on every paper. The quarter's statement and the
-- employer's tax statement worked the contributions out when printed, from the revision in force
-- (its weekly hours, CUAF, kind of hiring, way of counting) and the rate tables: a later change of
-- a revision, or an upgrade that stored its weekly hours again (4.1.0.38: 24 h 30 stored as 24,
-- then as 24,5, moving into the band of more than 24 hours), changed the figures of months the
-- family had already paid.
--
-- The computation of a month now stores the contribution rows it used (INPS and the sickness
-- fund: band, hourly pay, weeks, hours, rates and amounts) beside its payslip lines. The print
-- views read them for every consolidated month and work out only the months still open.
--
-- The months consolidated before this version get their rows here, from what the month was
-- consolidated with. The views work them out with the weekly hours the month was computed with:
-- a revision whose part hour schema 4.1.0.38 restored in this same upgrade (its table
-- tb_OreSettimanaliPrecedenti) consolidated its months with the whole hours, so it takes them back
-- while the rows are copied, and its part hour again afterwards (10 h 30 a week at 800,00 a
-- month: 800 x 13 / 12 / (10 x 4,33) = 20,02 an hour, as the papers printed it, not 19,06).
-- A month's INPS rows are those of the views when these give the hours and the worker's rates of
-- the month's payslip lines (the INPS lines "_CONTRIBUTI"); otherwise (the revision was changed
-- after the month was consolidated) they are rebuilt from those lines (hours, the worker's rate
-- and amount), the band being the one of the month's CUAF and kind of hiring in force with that
-- worker's rate, and the hourly pay worked out with the whole weekly hours the month was computed
-- with when the revision now holds a part hour. The sickness fund's rows are those of the view.
-- Payslip lines and revisions are left as they were.

CREATE TABLE tb_ContributiCedolino (
    Contratto_Num TEXT NOT NULL,
    Anno INTEGER NOT NULL,
    Mese INTEGER NOT NULL,
    Voce TEXT NOT NULL,
    ID_Fascia INTEGER,
    FasceOreSettContributi_ID INTEGER,
    DescrizioneFascia TEXT,
    RetOraDa DOUBLE PRECISION,
    RetOraA DOUBLE PRECISION,
    RetribuzioneOraria DOUBLE PRECISION,
    CassaMalattia INTEGER,
    CassaSoloDatore INTEGER,
    NumeroSettimane INTEGER,
    Quantita DOUBLE PRECISION,
    ContrDip DOUBLE PRECISION,
    TotContrDip DOUBLE PRECISION,
    ContrDat DOUBLE PRECISION,
    TotContrDat DOUBLE PRECISION,
    TotContr DOUBLE PRECISION
);
CREATE INDEX ix_tb_ContributiCedolino_1 ON tb_ContributiCedolino (Contratto_Num, Anno, Mese);

-- The stored rows of the consolidated months: the figures the papers print for them.
CREATE VIEW vw_ContributiConsolidati AS
SELECT s.Contratto_Num, s.Anno, s.Mese, (s.Mese + 2) / 3 AS Trimestre, s.Voce,
       s.ID_Fascia, s.FasceOreSettContributi_ID, s.DescrizioneFascia, s.RetOraDa, s.RetOraA,
       s.RetribuzioneOraria, s.CassaMalattia, s.CassaSoloDatore, s.NumeroSettimane, s.Quantita,
       s.ContrDip, s.TotContrDip, s.ContrDat, s.TotContrDat, s.TotContr
FROM tb_ContributiCedolino s
WHERE EXISTS (SELECT 1 FROM tb_Cedolini h
               WHERE h.Contratti_Num = s.Contratto_Num AND h.Stato = 'CONSOLIDATO'
                 AND #ANNO h.Data# = s.Anno AND #MESE h.Data# = s.Mese);

-- The weekly hours the months were computed with. The table is there when 4.1.0.38 ran in this
-- upgrade; a database upgraded past 4.1.0.38 before computed its later months with the hours its
-- revisions hold, which its papers printed until now.
CREATE TABLE IF NOT EXISTS tb_OreSettimanaliPrecedenti (
    ID_Contratti INTEGER NOT NULL PRIMARY KEY,
    OreSett DOUBLE PRECISION,
    OreSettNuove DOUBLE PRECISION NOT NULL
);
UPDATE tb_Contratti
   SET OreSett = (SELECT p.OreSett FROM tb_OreSettimanaliPrecedenti p WHERE p.ID_Contratti = tb_Contratti.ID_Contratti)
 WHERE ID_Contratti IN (SELECT p.ID_Contratti FROM tb_OreSettimanaliPrecedenti p);

-- The consolidated months that have no rows yet.
CREATE TEMPORARY TABLE tmp_MesiConsolidati AS
SELECT h.Contratti_Num AS Contratto_Num, #ANNO h.Data# AS Anno, #MESE h.Data# AS Mese
  FROM tb_Cedolini h
 WHERE h.Stato = 'CONSOLIDATO'
   AND NOT EXISTS (SELECT 1 FROM tb_ContributiCedolino s
                    WHERE s.Contratto_Num = h.Contratti_Num AND s.Anno = #ANNO h.Data# AND s.Mese = #MESE h.Data#);

-- Today's INPS rows of those months, in the month's way of counting.
CREATE TEMPORARY TABLE tmp_ContributiOggi AS
SELECT v.Contratto_Num, v.Anno, v.Mese, v.ID_FasceContributi, v.FasceOreSettContributi_ID, v.DescrizioneFascia,
       v.RetOraDa, v.RetOraA, v.RetribuzioneOraria, v.NumeroSettimane, v.Quantita, v.ContrDip, v.TotContrDip,
       v.ContrDat, v.TotContrDat, v.TotContr
  FROM tmp_MesiConsolidati t
  JOIN vw_ContributiMese b ON b.Contratto_Num = t.Contratto_Num AND b.Anno = t.Anno AND b.Mese = t.Mese
  JOIN vw_MovimentiContrFisso v ON v.Contratto_Num = t.Contratto_Num AND v.Anno = t.Anno AND v.Mese = t.Mese
 WHERE b.ModCalcoloContributi = 0
UNION ALL
SELECT v.Contratto_Num, v.Anno, v.Mese, v.ID_FasceContributi, v.FasceOreSettContributi_ID, v.DescrizioneFascia,
       v.RetOraDa, v.RetOraA, v.RetribuzioneOraria, v.NumeroSettimane, v.Quantita, v.ContrDip, v.TotContrDip,
       v.ContrDat, v.TotContrDat, v.TotContr
  FROM tmp_MesiConsolidati t
  JOIN vw_ContributiMese b ON b.Contratto_Num = t.Contratto_Num AND b.Anno = t.Anno AND b.Mese = t.Mese
  JOIN vw_MovimentiContr v ON v.Contratto_Num = t.Contratto_Num AND v.Anno = t.Anno AND v.Mese = t.Mese
 WHERE b.ModCalcoloContributi <> 0;

-- The month's INPS payslip lines.
CREATE TEMPORARY TABLE tmp_RigheINPS AS
SELECT e.Contratto_Num, e.Anno, e.Mese, e.Riferimento, e.ImportoBase, e.Trattenute
  FROM tb_Elaborato e
  JOIN tmp_MesiConsolidati t ON t.Contratto_Num = e.Contratto_Num AND t.Anno = e.Anno AND t.Mese = e.Mese
 WHERE e.Voce = '_CONTRIBUTI' AND (e.Deposito IS NULL OR e.Deposito <> 1);

-- The months whose lines today's views do not give: a line without a row of the same hours and
-- worker's rate, or a row without such a line.
CREATE TEMPORARY TABLE tmp_MesiRicostruiti AS
SELECT t.Contratto_Num, t.Anno, t.Mese
  FROM tmp_MesiConsolidati t
 WHERE EXISTS (SELECT 1 FROM tmp_RigheINPS e
                WHERE e.Contratto_Num = t.Contratto_Num AND e.Anno = t.Anno AND e.Mese = t.Mese)
   AND (EXISTS (SELECT 1 FROM tmp_RigheINPS e
                 WHERE e.Contratto_Num = t.Contratto_Num AND e.Anno = t.Anno AND e.Mese = t.Mese
                   AND NOT EXISTS (SELECT 1 FROM tmp_ContributiOggi v
                                    WHERE v.Contratto_Num = e.Contratto_Num AND v.Anno = e.Anno AND v.Mese = e.Mese
                                      AND ABS(v.ContrDip - e.ImportoBase) < 0.000001
                                      AND ABS(v.Quantita - e.Riferimento) < 0.000001))
        OR EXISTS (SELECT 1 FROM tmp_ContributiOggi v
                    WHERE v.Contratto_Num = t.Contratto_Num AND v.Anno = t.Anno AND v.Mese = t.Mese
                      AND NOT EXISTS (SELECT 1 FROM tmp_RigheINPS e
                                       WHERE e.Contratto_Num = v.Contratto_Num AND e.Anno = v.Anno
                                         AND e.Mese = v.Mese AND ABS(v.ContrDip - e.ImportoBase) < 0.000001
                                         AND ABS(v.Quantita - e.Riferimento) < 0.000001)));

INSERT INTO tb_ContributiCedolino (Contratto_Num, Anno, Mese, Voce, ID_Fascia, FasceOreSettContributi_ID,
                                   DescrizioneFascia, RetOraDa, RetOraA, RetribuzioneOraria, NumeroSettimane,
                                   Quantita, ContrDip, TotContrDip, ContrDat, TotContrDat, TotContr)
SELECT v.Contratto_Num, v.Anno, v.Mese, '_CONTRIBUTI', v.ID_FasceContributi, v.FasceOreSettContributi_ID,
       v.DescrizioneFascia, v.RetOraDa, v.RetOraA, v.RetribuzioneOraria, v.NumeroSettimane,
       v.Quantita, v.ContrDip, v.TotContrDip, v.ContrDat, v.TotContrDat, v.TotContr
  FROM tmp_ContributiOggi v
 WHERE NOT EXISTS (SELECT 1 FROM tmp_MesiRicostruiti r
                    WHERE r.Contratto_Num = v.Contratto_Num AND r.Anno = v.Anno AND r.Mese = v.Mese);

-- The rebuilt months: one row for each line, with the band of its worker's rate.
INSERT INTO tb_ContributiCedolino (Contratto_Num, Anno, Mese, Voce, ID_Fascia, FasceOreSettContributi_ID,
                                   DescrizioneFascia, RetOraDa, RetOraA, RetribuzioneOraria, NumeroSettimane,
                                   Quantita, ContrDip, TotContrDip, ContrDat, TotContrDat, TotContr)
SELECT e.Contratto_Num, e.Anno, e.Mese, '_CONTRIBUTI', f.ID_FasceContributi, o.ID_FasceOreSettContributi,
       o.Descrizione, f.RetOraDa, f.RetOraA,
       CASE WHEN b.OreSett > 1 AND b.ImponibileTredicesima IS NOT NULL
                 AND ROUND(CAST(b.OreSett - 0.4999999 AS NUMERIC), 0) <> b.OreSett
            THEN CAST(ROUND(CAST(b.ImponibileTredicesima * 13.0 / 12.0
                                 / (ROUND(CAST(b.OreSett - 0.4999999 AS NUMERIC), 0) * 4.33) AS NUMERIC), 2)
                      AS DOUBLE PRECISION)
            ELSE b.RetribuzioneOraria END,
       COALESCE((SELECT MAX(v.NumeroSettimane) FROM tmp_ContributiOggi v
                  WHERE v.Contratto_Num = e.Contratto_Num AND v.Anno = e.Anno AND v.Mese = e.Mese
                    AND ABS(v.ContrDip - e.ImportoBase) < 0.000001),
                (SELECT COUNT(DISTINCT w.Settimana) FROM vw_ContributiRighe w
                  WHERE w.Contratto_Num = e.Contratto_Num AND w.Anno = e.Anno AND w.Mese = e.Mese)),
       e.Riferimento, e.ImportoBase, e.Trattenute, f.ContrDat, e.Riferimento * f.ContrDat,
       e.Riferimento * (e.ImportoBase + COALESCE(f.ContrDat, 0))
  FROM tmp_RigheINPS e
  JOIN tmp_MesiRicostruiti r ON r.Contratto_Num = e.Contratto_Num AND r.Anno = e.Anno AND r.Mese = e.Mese
  JOIN vw_ContributiMese b ON b.Contratto_Num = e.Contratto_Num AND b.Anno = e.Anno AND b.Mese = e.Mese
  LEFT JOIN tb_FasceContributi f
         ON f.ID_FasceContributi = (SELECT MIN(f2.ID_FasceContributi) FROM tb_FasceContributi f2
                                     WHERE f2.CUAF = b.CUAF AND UPPER(f2.TipoAssunzione) = b.TipoAssunzione
                                       AND f2.DataInizioVal <= b.DataRif
                                       AND (f2.DataFineVal IS NULL OR f2.DataFineVal > b.DataRif)
                                       AND ABS(f2.ContrDip - e.ImportoBase) < 0.000001)
  LEFT JOIN tb_FasceOreSettContributi o ON o.ID_FasceOreSettContributi = f.FasceOreSettContributi_ID;

-- The sickness fund as today's view gives it.
INSERT INTO tb_ContributiCedolino (Contratto_Num, Anno, Mese, Voce, ID_Fascia, CassaMalattia, CassaSoloDatore,
                                   NumeroSettimane, Quantita, ContrDip, TotContrDip, ContrDat, TotContrDat, TotContr)
SELECT v.Contratto_Num, v.Anno, v.Mese, '_CASSAMAL', v.ID_CassaMalattia, v.CassaMalattia, v.CassaSoloDatore,
       v.NumeroSettimane, v.Quantita, v.ContrDip, v.TotContrDip, v.ContrDat, v.TotContrDat, v.TotContr
  FROM tmp_MesiConsolidati t
  JOIN vw_MovimentiCassaMalattia v ON v.Contratto_Num = t.Contratto_Num AND v.Anno = t.Anno AND v.Mese = t.Mese;

#REGISTRO# SELECT 'Contributi dei cedolini consolidati registrati: ' || COUNT(*) || ' mesi (ricostruiti dalle righe del cedolino: ' ||
       (SELECT COUNT(*) FROM tmp_MesiRicostruiti) || ')'
  FROM tmp_MesiConsolidati;

DROP TABLE tmp_MesiRicostruiti;
DROP TABLE tmp_RigheINPS;
DROP TABLE tmp_ContributiOggi;
DROP TABLE tmp_MesiConsolidati;

-- The revisions hold their part hour again, as 4.1.0.38 stored it.
UPDATE tb_Contratti
   SET OreSett = (SELECT p.OreSettNuove FROM tb_OreSettimanaliPrecedenti p
                   WHERE p.ID_Contratti = tb_Contratti.ID_Contratti)
 WHERE ID_Contratti IN (SELECT p.ID_Contratti FROM tb_OreSettimanaliPrecedenti p);
DROP TABLE tb_OreSettimanaliPrecedenti;
