-- The quarter's contribution statement names the worker and the employer by their sex, as the
-- other papers do ("quote della lavoratrice"): the two contribution views the prints read carry
-- the sex of the month's worker and employer. Everything else is as before; nothing depends on
-- these views.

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
       dip.Sesso AS Anagrafiche_Dip_Sesso,
       dat.Cognome AS Anagrafiche_Dat_Cognome, dat.Nome AS Anagrafiche_Dat_Nome,
       dat.CodFisc AS Anagrafiche_Dat_CodFisc, dat.Indirizzo AS Anagrafiche_Dat_Indirizzo,
       dat.Cap AS Anagrafiche_Dat_Cap, dat.Citta AS Anagrafiche_Dat_Citta, dat.Prov AS Anagrafiche_Dat_Prov,
       dat.Sesso AS Anagrafiche_Dat_Sesso
FROM vw_MovimentiContr v
LEFT JOIN vw_Stampa_Revisioni r
       ON r.NumContratto = v.Contratto_Num
      AND r.Dal <= v.Anno * 10000 + v.Mese * 100 + 1 AND r.Al > v.Anno * 10000 + v.Mese * 100 + 1
LEFT JOIN tb_Contratti c ON c.ID_Contratti = r.ID_Contratti
LEFT JOIN vw_Anagrafiche dip ON UPPER(dip.Codice) = UPPER(c.Anagrafiche_Dip_Codice)
LEFT JOIN vw_Anagrafiche dat ON UPPER(dat.Codice) = UPPER(c.Anagrafiche_Dat_Codice);
