-- The hidden monthly values a payslip month issued after the month of the contract's dismissal
-- left behind once it was deleted. Such a month dated its monthly values (meals, nights, one-off
-- bonus, TFR and thirteenth month) on the dismissal day, in the dismissal's month, and deleting it
-- removed only what lay in its own month: the dismissal month's page then listed them twice, and
-- its payslip paid out the TFR and the thirteenth month twice.
--
-- In the dismissal's month each code keeps as many rows, the oldest, as the months still issued
-- own: one for the dismissal's month and one for each month after it. Consolidated months are not
-- computed again; the run log says how many rows were found.

CREATE TEMPORARY TABLE tmp_ValoriDopoLicenziamento AS
SELECT m.ID_Giorni, m.Contratto_Num
  FROM tb_Movimenti m
  JOIN (SELECT NumContratto, MAX(DataLic) AS DataLic FROM tb_Contratti
         WHERE DataLic > DataAss GROUP BY NumContratto) l ON l.NumContratto = m.Contratto_Num
 WHERE m.Speciale = 1 AND m.Nascosto = 1
   AND m.MovimentiTipi_Codice IN (SELECT Codice FROM tb_MovimentiTipi
                                   WHERE Categoria IN ('VALORE_MENSILE_AUTOMATICO', 'VALORE_MENSILE'))
   AND #ANNO m.Data# = #ANNO l.DataLic# AND #MESE m.Data# = #MESE l.DataLic#
   AND (SELECT COUNT(*) FROM tb_Movimenti p
         WHERE p.Contratto_Num = m.Contratto_Num AND p.MovimentiTipi_Codice = m.MovimentiTipi_Codice
           AND p.Speciale = 1 AND p.Nascosto = 1 AND p.ID_Giorni < m.ID_Giorni
           AND #ANNO p.Data# = #ANNO m.Data# AND #MESE p.Data# = #MESE m.Data#)
       >= (SELECT COUNT(*) FROM tb_Cedolini h
            WHERE h.Contratti_Num = m.Contratto_Num
              AND #ANNO h.Data# * 12 + #MESE h.Data# >= #ANNO l.DataLic# * 12 + #MESE l.DataLic#);

#REGISTRO# SELECT 'Valori mensili nascosti rimasti da cedolini cancellati dopo il licenziamento: ' ||
       COUNT(*) || ' rimossi (contratti interessati: ' || COUNT(DISTINCT Contratto_Num) || ')'
  FROM tmp_ValoriDopoLicenziamento;

DELETE FROM tb_Movimenti WHERE ID_Giorni IN (SELECT ID_Giorni FROM tmp_ValoriDopoLicenziamento);

DROP TABLE tmp_ValoriDopoLicenziamento;
