-- The contribution views the papers read (the quarter's statement, the employer's tax statement,
-- the yearly statement's sickness fund) take a consolidated month's rows as its computation stored
-- them (tb_ContributiCedolino, see 001) and work out only the months still open, as before.
-- Their columns are as before.

DROP VIEW IF EXISTS vw_Stampa_Cassa_Malattia;
DROP VIEW IF EXISTS vw_Stampa_Contributi;
DROP VIEW IF EXISTS vw_Stampa_Contributi_Fisso;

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
