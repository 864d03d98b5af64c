-- The views the printed documents read. Each gives its rows with the column names the documents
-- print and filter on: "Contratti_<column>" for the contract revision (as vw_Contratti gives it,
-- pay resolved from the minimum wage), "Anagrafiche_Dip_", "Anagrafiche_Dat_" and
-- "Anagrafiche_PAss_" for the worker, the employer and the assisted person (a code that names no
-- person gives NULLs), "MinimiRetributivi_" and "Qualifiche_Testo" for the level and the duties,
-- "Elaborato_" for payslip lines. Dates are plain dates; amounts stay unrounded (the documents
-- round what they print).

-- The revision of a contract that a month belongs to: the newest revision starting on or before
-- the month's 1st; the months before the first revision (a contract hired after the 1st, the
-- opening balances of a contract taken over) belong to the first one. A day is compared as the
-- number yyyymmdd: Dal is the first day of the revision (0 for the first revision), Al the first
-- day of the next revision (99999999 for the newest); the month of year A and month M belongs to
-- the revision with Dal <= A * 10000 + M * 100 + 1 < Al.
CREATE VIEW vw_Stampa_Revisioni AS
SELECT c.ID_Contratti, c.NumContratto,
       CASE WHEN EXISTS (SELECT 1 FROM tb_Contratti p
                          WHERE p.NumContratto = c.NumContratto AND p.DataInizioVal < c.DataInizioVal)
            THEN #ANNO c.DataInizioVal# * 10000 + #MESE c.DataInizioVal# * 100 + #GIORNO c.DataInizioVal#
            ELSE 0 END AS Dal,
       COALESCE((SELECT MIN(#ANNO n.DataInizioVal# * 10000 + #MESE n.DataInizioVal# * 100 + #GIORNO n.DataInizioVal#)
                   FROM tb_Contratti n
                  WHERE n.NumContratto = c.NumContratto AND n.DataInizioVal > c.DataInizioVal), 99999999) AS Al
FROM tb_Contratti c;

-- One row per contract revision with everything the contract documents print: the revision,
-- its three persons with every column, its level (the minimum-wage row valid on the revision's
-- first day, as vw_Contratti_Minimo chooses it, with the name of its table) and duties, and the public offices a worker from
-- outside the EU deals with: the immigration desk of the worker's city, else the employer's;
-- the police station of the employer (who lodges the worker), else the worker's.
CREATE VIEW vw_Stampe AS
SELECT
       c.ID_Contratti AS Contratti_ID_Contratti, c.NumContratto AS Contratti_NumContratto,
       c.DataInizioVal AS Contratti_DataInizioVal, c.DataFineVal AS Contratti_DataFineVal,
       c.Stato AS Contratti_Stato, c.Anagrafiche_Dip_Codice AS Contratti_Anagrafiche_Dip_Codice,
       c.Anagrafiche_Dat_Codice AS Contratti_Anagrafiche_Dat_Codice,
       c.Anagrafiche_PAss_Codice AS Contratti_Anagrafiche_PAss_Codice,
       c.IndLuogoLav AS Contratti_IndLuogoLav, c.CapLuogoLav AS Contratti_CapLuogoLav,
       c.CittaLuogoLav AS Contratti_CittaLuogoLav, c.ProvLuogoLav AS Contratti_ProvLuogoLav,
       c.Qualifiche_ID AS Contratti_Qualifiche_ID, c.Livello_Cod AS Contratti_Livello_Cod,
       c.Cuaf AS Contratti_Cuaf, c.DataAss AS Contratti_DataAss,
       c.DataFineContratto AS Contratti_DataFineContratto, c.DataLic AS Contratti_DataLic,
       c.TipoAssunzione AS Contratti_TipoAssunzione, c.DataIni AS Contratti_DataIni,
       c.DataPatrono AS Contratti_DataPatrono, c.GiornoRip AS Contratti_GiornoRip,
       c.Convivenza AS Contratti_Convivenza, c.Pernott AS Contratti_Pernott, c.Pasti AS Contratti_Pasti,
       c.TredicesimaCompreso AS Contratti_TredicesimaCompreso, c.TfrCompreso AS Contratti_TfrCompreso,
       c.FerieCompreso AS Contratti_FerieCompreso, c.PagaMen AS Contratti_PagaMen,
       c.PagaOra AS Contratti_PagaOra, c.OreSett AS Contratti_OreSett, c.OreGiorn AS Contratti_OreGiorn,
       c.Superminimo AS Contratti_Superminimo, c.SedeInps AS Contratti_SedeInps,
       c.CodInps AS Contratti_CodInps, c.MetodoRetribuzione AS Contratti_MetodoRetribuzione,
       c.Note AS Contratti_Note, c.ServContratto AS Contratti_ServContratto,
       c.ServBusta AS Contratti_ServBusta, c.ServBollettino AS Contratti_ServBollettino,
       c.ServCUD AS Contratti_ServCUD, c.PagaCollegataMinimo AS Contratti_PagaCollegataMinimo,
       c.SuperminimoAutomatico AS Contratti_SuperminimoAutomatico,
       c.RetribuzioneLorda AS Contratti_RetribuzioneLorda, c.ScattiAutomatici AS Contratti_ScattiAutomatici,
       c.ValoreScatti AS Contratti_ValoreScatti, c.AddebitoFERNG AS Contratti_AddebitoFERNG,
       c.CassaMalattia AS Contratti_CassaMalattia, c.TredDicAuto AS Contratti_TredDicAuto,
       c.TipoComunicazioni AS Contratti_TipoComunicazioni, c.ContrSoloDatore AS Contratti_ContrSoloDatore,
       c.CassaSoloDatore AS Contratti_CassaSoloDatore,
       c.ModCalcoloContributi AS Contratti_ModCalcoloContributi,
       c.IndennitaCodice AS Contratti_IndennitaCodice, c.IndennitaValore AS Contratti_IndennitaValore,
       dip.Codice AS Anagrafiche_Dip_Codice, dip.TipoAnagrafica AS Anagrafiche_Dip_TipoAnagrafica,
       dip.Nome AS Anagrafiche_Dip_Nome, dip.Cognome AS Anagrafiche_Dip_Cognome,
       dip.CodFisc AS Anagrafiche_Dip_CodFisc, dip.PartIva AS Anagrafiche_Dip_PartIva,
       dip.Sesso AS Anagrafiche_Dip_Sesso, dip.DataNascita AS Anagrafiche_Dip_DataNascita,
       dip.LuogoNascita AS Anagrafiche_Dip_LuogoNascita, dip.StatoNascita AS Anagrafiche_Dip_StatoNascita,
       dip.Indirizzo AS Anagrafiche_Dip_Indirizzo, dip.Cap AS Anagrafiche_Dip_Cap,
       dip.Citta AS Anagrafiche_Dip_Citta, dip.Prov AS Anagrafiche_Dip_Prov, dip.Tel AS Anagrafiche_Dip_Tel,
       dip.Email AS Anagrafiche_Dip_Email, dip.Cell AS Anagrafiche_Dip_Cell,
       dip.TipoDocId AS Anagrafiche_Dip_TipoDocId, dip.NumDocId AS Anagrafiche_Dip_NumDocId,
       dip.LuogoDocId AS Anagrafiche_Dip_LuogoDocId, dip.ScadDocId AS Anagrafiche_Dip_ScadDocId,
       dip.RilascioDocId AS Anagrafiche_Dip_RilascioDocId, dip.FlgDatore AS Anagrafiche_Dip_FlgDatore,
       dip.FlgDipendente AS Anagrafiche_Dip_FlgDipendente,
       dip.FlgPersAssistita AS Anagrafiche_Dip_FlgPersAssistita,
       dip.PermSoggNum AS Anagrafiche_Dip_PermSoggNum, dip.PermSoggLuogo AS Anagrafiche_Dip_PermSoggLuogo,
       dip.PermSoggScad AS Anagrafiche_Dip_PermSoggScad,
       dip.PermSoggRilascio AS Anagrafiche_Dip_PermSoggRilascio,
       dip.CittaSportelloImm AS Anagrafiche_Dip_CittaSportelloImm,
       dip.IndCommissariato AS Anagrafiche_Dip_IndCommissariato,
       dip.CapCommissariato AS Anagrafiche_Dip_CapCommissariato,
       dip.ProvCommissariato AS Anagrafiche_Dip_ProvCommissariato,
       dip.CittaCommissariato AS Anagrafiche_Dip_CittaCommissariato,
       dat.Codice AS Anagrafiche_Dat_Codice, dat.TipoAnagrafica AS Anagrafiche_Dat_TipoAnagrafica,
       dat.Nome AS Anagrafiche_Dat_Nome, dat.Cognome AS Anagrafiche_Dat_Cognome,
       dat.CodFisc AS Anagrafiche_Dat_CodFisc, dat.PartIva AS Anagrafiche_Dat_PartIva,
       dat.Sesso AS Anagrafiche_Dat_Sesso, dat.DataNascita AS Anagrafiche_Dat_DataNascita,
       dat.LuogoNascita AS Anagrafiche_Dat_LuogoNascita, dat.StatoNascita AS Anagrafiche_Dat_StatoNascita,
       dat.Indirizzo AS Anagrafiche_Dat_Indirizzo, dat.Cap AS Anagrafiche_Dat_Cap,
       dat.Citta AS Anagrafiche_Dat_Citta, dat.Prov AS Anagrafiche_Dat_Prov, dat.Tel AS Anagrafiche_Dat_Tel,
       dat.Email AS Anagrafiche_Dat_Email, dat.Cell AS Anagrafiche_Dat_Cell,
       dat.TipoDocId AS Anagrafiche_Dat_TipoDocId, dat.NumDocId AS Anagrafiche_Dat_NumDocId,
       dat.LuogoDocId AS Anagrafiche_Dat_LuogoDocId, dat.ScadDocId AS Anagrafiche_Dat_ScadDocId,
       dat.RilascioDocId AS Anagrafiche_Dat_RilascioDocId, dat.FlgDatore AS Anagrafiche_Dat_FlgDatore,
       dat.FlgDipendente AS Anagrafiche_Dat_FlgDipendente,
       dat.FlgPersAssistita AS Anagrafiche_Dat_FlgPersAssistita,
       dat.PermSoggNum AS Anagrafiche_Dat_PermSoggNum, dat.PermSoggLuogo AS Anagrafiche_Dat_PermSoggLuogo,
       dat.PermSoggScad AS Anagrafiche_Dat_PermSoggScad,
       dat.PermSoggRilascio AS Anagrafiche_Dat_PermSoggRilascio,
       dat.CittaSportelloImm AS Anagrafiche_Dat_CittaSportelloImm,
       dat.IndCommissariato AS Anagrafiche_Dat_IndCommissariato,
       dat.CapCommissariato AS Anagrafiche_Dat_CapCommissariato,
       dat.ProvCommissariato AS Anagrafiche_Dat_ProvCommissariato,
       dat.CittaCommissariato AS Anagrafiche_Dat_CittaCommissariato,
       pas.Codice AS Anagrafiche_PAss_Codice, pas.TipoAnagrafica AS Anagrafiche_PAss_TipoAnagrafica,
       pas.Nome AS Anagrafiche_PAss_Nome, pas.Cognome AS Anagrafiche_PAss_Cognome,
       pas.CodFisc AS Anagrafiche_PAss_CodFisc, pas.PartIva AS Anagrafiche_PAss_PartIva,
       pas.Sesso AS Anagrafiche_PAss_Sesso, pas.DataNascita AS Anagrafiche_PAss_DataNascita,
       pas.LuogoNascita AS Anagrafiche_PAss_LuogoNascita, pas.StatoNascita AS Anagrafiche_PAss_StatoNascita,
       pas.Indirizzo AS Anagrafiche_PAss_Indirizzo, pas.Cap AS Anagrafiche_PAss_Cap,
       pas.Citta AS Anagrafiche_PAss_Citta, pas.Prov AS Anagrafiche_PAss_Prov,
       pas.Tel AS Anagrafiche_PAss_Tel, pas.Email AS Anagrafiche_PAss_Email,
       pas.Cell AS Anagrafiche_PAss_Cell, pas.TipoDocId AS Anagrafiche_PAss_TipoDocId,
       pas.NumDocId AS Anagrafiche_PAss_NumDocId, pas.LuogoDocId AS Anagrafiche_PAss_LuogoDocId,
       pas.ScadDocId AS Anagrafiche_PAss_ScadDocId, pas.RilascioDocId AS Anagrafiche_PAss_RilascioDocId,
       pas.FlgDatore AS Anagrafiche_PAss_FlgDatore, pas.FlgDipendente AS Anagrafiche_PAss_FlgDipendente,
       pas.FlgPersAssistita AS Anagrafiche_PAss_FlgPersAssistita,
       pas.PermSoggNum AS Anagrafiche_PAss_PermSoggNum, pas.PermSoggLuogo AS Anagrafiche_PAss_PermSoggLuogo,
       pas.PermSoggScad AS Anagrafiche_PAss_PermSoggScad,
       pas.PermSoggRilascio AS Anagrafiche_PAss_PermSoggRilascio,
       pas.CittaSportelloImm AS Anagrafiche_PAss_CittaSportelloImm,
       pas.IndCommissariato AS Anagrafiche_PAss_IndCommissariato,
       pas.CapCommissariato AS Anagrafiche_PAss_CapCommissariato,
       pas.ProvCommissariato AS Anagrafiche_PAss_ProvCommissariato,
       pas.CittaCommissariato AS Anagrafiche_PAss_CittaCommissariato,
       m.Livello AS MinimiRetributivi_Livello,
       COALESCE(t.Descrizione, m.Tabella) AS MinimiRetributivi_Descrizione,
       m.Tabella AS MinimiRetributivi_Tabella, m.Valore AS MinimiRetributivi_Valore,
       m.Tipologia AS MinimiRetributivi_Tipologia, m.GiorniDiProva AS MinimiRetributivi_GiorniDiProva,
       m.GiorniDiPreavviso AS MinimiRetributivi_GiorniDiPreavviso,
       q.Testo AS Qualifiche_Testo,
       COALESCE(NULLIF(TRIM(dip.CittaSportelloImm), ''), dat.CittaSportelloImm) AS SportelloImm_Citta,
       CASE WHEN COALESCE(TRIM(dat.CittaCommissariato), '') <> '' THEN dat.IndCommissariato
            ELSE dip.IndCommissariato END AS Commissariato_Indirizzo,
       CASE WHEN COALESCE(TRIM(dat.CittaCommissariato), '') <> '' THEN dat.CapCommissariato
            ELSE dip.CapCommissariato END AS Commissariato_Cap,
       CASE WHEN COALESCE(TRIM(dat.CittaCommissariato), '') <> '' THEN dat.CittaCommissariato
            ELSE dip.CittaCommissariato END AS Commissariato_Citta,
       CASE WHEN COALESCE(TRIM(dat.CittaCommissariato), '') <> '' THEN dat.ProvCommissariato
            ELSE dip.ProvCommissariato END AS Commissariato_Prov
FROM vw_Contratti c
LEFT JOIN vw_Anagrafiche dip ON UPPER(dip.Codice) = UPPER(c.Anagrafiche_Dip_Codice)
LEFT JOIN vw_Anagrafiche dat ON UPPER(dat.Codice) = UPPER(c.Anagrafiche_Dat_Codice)
LEFT JOIN vw_Anagrafiche pas ON UPPER(pas.Codice) = UPPER(c.Anagrafiche_PAss_Codice)
LEFT JOIN vw_Qualifiche q ON q.ID_Qualifiche = c.Qualifiche_ID
LEFT JOIN tb_MinimiRetributivi m
       ON UPPER(m.Codice) = UPPER(c.Livello_Cod)
      AND m.DataInizioVal = (SELECT m2.DataInizioVal FROM tb_MinimiRetributivi m2
                              WHERE UPPER(m2.Codice) = UPPER(c.Livello_Cod) AND m2.DataInizioVal <= c.DataInizioVal
                                AND (m2.DataFineVal > c.DataInizioVal OR m2.DataFineVal IS NULL)
                              ORDER BY m2.DataInizioVal DESC LIMIT 1)
LEFT JOIN tb_TabelleMinimi t ON t.Codice = m.Tabella;

-- The hiring letter: vw_Stampe with the seniority increments reached on the revision's first day
-- (the running total of the increment schedule's step valid that day) and the values of a meal
-- and of a night of board and lodging in force that day.
CREATE VIEW vw_Stampa_Contratto AS
SELECT s.*,
       (SELECT x.ValoreTotale FROM tb_Scatti x
         WHERE x.Contratto_Num = s.Contratti_NumContratto AND x.DataScatto <= s.Contratti_DataInizioVal
           AND (x.ValidoFinoAl IS NULL OR x.ValidoFinoAl > s.Contratti_DataInizioVal)
         ORDER BY x.DataScatto DESC LIMIT 1) AS Scatti_ValoreTotale,
       (SELECT p.ValoreNum FROM vw_Parametri p
         WHERE p.NomeParametro = 'PASTO' AND p.DataInizioVal <= s.Contratti_DataInizioVal
           AND (p.DataFineVal IS NULL OR p.DataFineVal > s.Contratti_DataInizioVal)
         ORDER BY p.DataInizioVal DESC LIMIT 1) AS Parametri_Pasto,
       (SELECT p.ValoreNum FROM vw_Parametri p
         WHERE p.NomeParametro = 'PERNOTTAMENTO' AND p.DataInizioVal <= s.Contratti_DataInizioVal
           AND (p.DataFineVal IS NULL OR p.DataFineVal > s.Contratti_DataInizioVal)
         ORDER BY p.DataInizioVal DESC LIMIT 1) AS Parametri_Pernottamento
FROM vw_Stampe s;

-- The weekly timetable of each revision: the slots of the newest timetable version dated on or
-- before the revision's first day (DataInizioVal is the version's date; times and NumOre in
-- minutes).
CREATE VIEW vw_Stampa_OrariLavoro AS
SELECT c.NumContratto AS Contratti_NumContratto, c.DataInizioVal AS Contratti_DataInizioVal,
       c.DataFineVal AS Contratti_DataFineVal,
       o.DataInizioVal, o.NumGiornoSet, o.OraDa, o.OraA, o.NumOre
FROM tb_Contratti c
JOIN vw_OrariLavoroDip o
  ON o.Contratti_NumContratto = c.NumContratto
 AND o.DataInizioVal = (SELECT MAX(o2.DataInizioVal) FROM tb_OrariLavoroDip o2
                         WHERE o2.Contratti_NumContratto = c.NumContratto AND o2.DataInizioVal <= c.DataInizioVal);

-- The payslip: one row per payslip line of the month (opening-balance lines are not the month's
-- pay), with the month's header, the revision of the month (vw_Stampa_Revisioni) and its persons
-- and level. Elaborato_UMStampa is the unit printed beside the quantity: "ore" for hours (and
-- for the contribution and sickness-fund lines, whose Riferimento is the hours paid), "gg" for
-- days (and for the holidays paid at the end, Riferimento being the days); Elaborato_Quantita
-- is Riferimento when there is a unit. Imponibile_TFR and Imponibile_Tredicesima: the bases of
-- the month's TFR and thirteenth-month accruals. Tredicesima_ProgressivoAnno: the thirteenth
-- month accrued in the year up to the month (opening balances included) less what the year's
-- payslips paid of it up to the month.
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
-- the revision's contract number equals the line's: said here, the asked contract reaches the
-- lines, so a server reads that contract's lines only instead of every contract's of the month
JOIN vw_Stampe s ON s.Contratti_ID_Contratti = r.ID_Contratti AND s.Contratti_NumContratto = r.NumContratto
LEFT JOIN tb_Cedolini h
       ON h.Contratti_Num = e.Contratto_Num AND #ANNO h.Data# = e.Anno AND #MESE h.Data# = e.Mese
WHERE COALESCE(e.Deposito, 0) = 0;

-- The year's pay for the yearly statement: one row per month with payslip lines, opening-balance
-- lines included (they carry the pay and contributions of the year before the take-over);
-- Deposito 1 for a month of opening balances only. Each amount is the lines' Competenze less
-- their Trattenute:
--   Lordo                every line but the contributions, the sickness fund, TFR and its
--                        revaluation and the notice indemnity;
--   Tredicesima          the thirteenth-month line; Straordinari the overtime and night and
--                        rest-day work; Premi the one-off bonus; FerieNonGodute the holidays paid
--                        at the end; IndennitaPreavviso the notice indemnity;
--   ContributiINPS, CassaColf  the worker's shares withheld (Trattenute only);
--   Netto                every line but TFR and its revaluation.
-- With the revision of the month, its worker and its employer.
CREATE VIEW vw_Stampa_CUD_Retribuzione AS
SELECT g.Contratto_Num AS Contratti_NumContratto, g.Anno AS Elaborato_Anno, g.Mese AS Elaborato_Mese,
       g.Deposito, g.Lordo, g.Tredicesima, g.Straordinari, g.Premi, g.FerieNonGodute, g.IndennitaPreavviso,
       g.ContributiINPS, g.CassaColf, g.Netto,
       c.ID_Contratti AS Contratti_ID_Contratti, c.DataInizioVal AS Contratti_DataInizioVal,
       c.DataFineVal AS Contratti_DataFineVal, c.Stato AS Contratti_Stato,
       c.Anagrafiche_Dip_Codice AS Contratti_Anagrafiche_Dip_Codice,
       c.Anagrafiche_Dat_Codice AS Contratti_Anagrafiche_Dat_Codice,
       c.Anagrafiche_PAss_Codice AS Contratti_Anagrafiche_PAss_Codice,
       c.IndLuogoLav AS Contratti_IndLuogoLav, c.CapLuogoLav AS Contratti_CapLuogoLav,
       c.CittaLuogoLav AS Contratti_CittaLuogoLav, c.ProvLuogoLav AS Contratti_ProvLuogoLav,
       c.Qualifiche_ID AS Contratti_Qualifiche_ID, c.Livello_Cod AS Contratti_Livello_Cod,
       c.Cuaf AS Contratti_Cuaf, c.DataAss AS Contratti_DataAss,
       c.DataFineContratto AS Contratti_DataFineContratto, c.DataLic AS Contratti_DataLic,
       c.TipoAssunzione AS Contratti_TipoAssunzione, c.DataIni AS Contratti_DataIni,
       c.DataPatrono AS Contratti_DataPatrono, c.GiornoRip AS Contratti_GiornoRip,
       c.Convivenza AS Contratti_Convivenza, c.Pernott AS Contratti_Pernott, c.Pasti AS Contratti_Pasti,
       c.TredicesimaCompreso AS Contratti_TredicesimaCompreso, c.TfrCompreso AS Contratti_TfrCompreso,
       c.FerieCompreso AS Contratti_FerieCompreso, c.PagaMen AS Contratti_PagaMen,
       c.PagaOra AS Contratti_PagaOra, c.OreSett AS Contratti_OreSett, c.OreGiorn AS Contratti_OreGiorn,
       c.Superminimo AS Contratti_Superminimo, c.SedeInps AS Contratti_SedeInps,
       c.CodInps AS Contratti_CodInps, c.MetodoRetribuzione AS Contratti_MetodoRetribuzione,
       c.Note AS Contratti_Note, c.ServContratto AS Contratti_ServContratto,
       c.ServBusta AS Contratti_ServBusta, c.ServBollettino AS Contratti_ServBollettino,
       c.ServCUD AS Contratti_ServCUD, c.PagaCollegataMinimo AS Contratti_PagaCollegataMinimo,
       c.SuperminimoAutomatico AS Contratti_SuperminimoAutomatico,
       c.RetribuzioneLorda AS Contratti_RetribuzioneLorda, c.ScattiAutomatici AS Contratti_ScattiAutomatici,
       c.ValoreScatti AS Contratti_ValoreScatti, c.AddebitoFERNG AS Contratti_AddebitoFERNG,
       c.CassaMalattia AS Contratti_CassaMalattia, c.TredDicAuto AS Contratti_TredDicAuto,
       c.TipoComunicazioni AS Contratti_TipoComunicazioni, c.ContrSoloDatore AS Contratti_ContrSoloDatore,
       c.CassaSoloDatore AS Contratti_CassaSoloDatore,
       c.ModCalcoloContributi AS Contratti_ModCalcoloContributi,
       c.IndennitaCodice AS Contratti_IndennitaCodice, c.IndennitaValore AS Contratti_IndennitaValore,
       dip.Codice AS Anagrafiche_Dip_Codice, dip.TipoAnagrafica AS Anagrafiche_Dip_TipoAnagrafica,
       dip.Nome AS Anagrafiche_Dip_Nome, dip.Cognome AS Anagrafiche_Dip_Cognome,
       dip.CodFisc AS Anagrafiche_Dip_CodFisc, dip.PartIva AS Anagrafiche_Dip_PartIva,
       dip.Sesso AS Anagrafiche_Dip_Sesso, dip.DataNascita AS Anagrafiche_Dip_DataNascita,
       dip.LuogoNascita AS Anagrafiche_Dip_LuogoNascita, dip.StatoNascita AS Anagrafiche_Dip_StatoNascita,
       dip.Indirizzo AS Anagrafiche_Dip_Indirizzo, dip.Cap AS Anagrafiche_Dip_Cap,
       dip.Citta AS Anagrafiche_Dip_Citta, dip.Prov AS Anagrafiche_Dip_Prov, dip.Tel AS Anagrafiche_Dip_Tel,
       dip.Email AS Anagrafiche_Dip_Email, dip.Cell AS Anagrafiche_Dip_Cell,
       dip.TipoDocId AS Anagrafiche_Dip_TipoDocId, dip.NumDocId AS Anagrafiche_Dip_NumDocId,
       dip.LuogoDocId AS Anagrafiche_Dip_LuogoDocId, dip.ScadDocId AS Anagrafiche_Dip_ScadDocId,
       dip.RilascioDocId AS Anagrafiche_Dip_RilascioDocId, dip.FlgDatore AS Anagrafiche_Dip_FlgDatore,
       dip.FlgDipendente AS Anagrafiche_Dip_FlgDipendente,
       dip.FlgPersAssistita AS Anagrafiche_Dip_FlgPersAssistita,
       dip.PermSoggNum AS Anagrafiche_Dip_PermSoggNum, dip.PermSoggLuogo AS Anagrafiche_Dip_PermSoggLuogo,
       dip.PermSoggScad AS Anagrafiche_Dip_PermSoggScad,
       dip.PermSoggRilascio AS Anagrafiche_Dip_PermSoggRilascio,
       dip.CittaSportelloImm AS Anagrafiche_Dip_CittaSportelloImm,
       dip.IndCommissariato AS Anagrafiche_Dip_IndCommissariato,
       dip.CapCommissariato AS Anagrafiche_Dip_CapCommissariato,
       dip.ProvCommissariato AS Anagrafiche_Dip_ProvCommissariato,
       dip.CittaCommissariato AS Anagrafiche_Dip_CittaCommissariato,
       dat.Codice AS Anagrafiche_Dat_Codice, dat.TipoAnagrafica AS Anagrafiche_Dat_TipoAnagrafica,
       dat.Nome AS Anagrafiche_Dat_Nome, dat.Cognome AS Anagrafiche_Dat_Cognome,
       dat.CodFisc AS Anagrafiche_Dat_CodFisc, dat.PartIva AS Anagrafiche_Dat_PartIva,
       dat.Sesso AS Anagrafiche_Dat_Sesso, dat.DataNascita AS Anagrafiche_Dat_DataNascita,
       dat.LuogoNascita AS Anagrafiche_Dat_LuogoNascita, dat.StatoNascita AS Anagrafiche_Dat_StatoNascita,
       dat.Indirizzo AS Anagrafiche_Dat_Indirizzo, dat.Cap AS Anagrafiche_Dat_Cap,
       dat.Citta AS Anagrafiche_Dat_Citta, dat.Prov AS Anagrafiche_Dat_Prov, dat.Tel AS Anagrafiche_Dat_Tel,
       dat.Email AS Anagrafiche_Dat_Email, dat.Cell AS Anagrafiche_Dat_Cell,
       dat.TipoDocId AS Anagrafiche_Dat_TipoDocId, dat.NumDocId AS Anagrafiche_Dat_NumDocId,
       dat.LuogoDocId AS Anagrafiche_Dat_LuogoDocId, dat.ScadDocId AS Anagrafiche_Dat_ScadDocId,
       dat.RilascioDocId AS Anagrafiche_Dat_RilascioDocId, dat.FlgDatore AS Anagrafiche_Dat_FlgDatore,
       dat.FlgDipendente AS Anagrafiche_Dat_FlgDipendente,
       dat.FlgPersAssistita AS Anagrafiche_Dat_FlgPersAssistita,
       dat.PermSoggNum AS Anagrafiche_Dat_PermSoggNum, dat.PermSoggLuogo AS Anagrafiche_Dat_PermSoggLuogo,
       dat.PermSoggScad AS Anagrafiche_Dat_PermSoggScad,
       dat.PermSoggRilascio AS Anagrafiche_Dat_PermSoggRilascio,
       dat.CittaSportelloImm AS Anagrafiche_Dat_CittaSportelloImm,
       dat.IndCommissariato AS Anagrafiche_Dat_IndCommissariato,
       dat.CapCommissariato AS Anagrafiche_Dat_CapCommissariato,
       dat.ProvCommissariato AS Anagrafiche_Dat_ProvCommissariato,
       dat.CittaCommissariato AS Anagrafiche_Dat_CittaCommissariato
FROM (SELECT e.Contratto_Num, e.Anno, e.Mese,
             MIN(COALESCE(e.Deposito, 0)) AS Deposito,
             SUM(CASE WHEN e.Voce IN ('_CONTRIBUTI', '_CASSAMAL', 'TFR', 'RIVTFR', 'INDPRE') THEN 0
                      ELSE COALESCE(e.Competenze, 0) - COALESCE(e.Trattenute, 0) END) AS Lordo,
             SUM(CASE WHEN e.Voce = 'TREDICESIMA' THEN COALESCE(e.Competenze, 0) - COALESCE(e.Trattenute, 0)
                      ELSE 0 END) AS Tredicesima,
             SUM(CASE WHEN e.Voce IN ('STR10', 'STR25', 'STR50', 'STR60', 'STR60GG', 'ORD20', 'ORD40')
                      THEN COALESCE(e.Competenze, 0) - COALESCE(e.Trattenute, 0) ELSE 0 END) AS Straordinari,
             SUM(CASE WHEN e.Voce = '_PREMIOUT' THEN COALESCE(e.Competenze, 0) - COALESCE(e.Trattenute, 0)
                      ELSE 0 END) AS Premi,
             SUM(CASE WHEN e.Voce = 'FERLIC' THEN COALESCE(e.Competenze, 0) - COALESCE(e.Trattenute, 0)
                      ELSE 0 END) AS FerieNonGodute,
             SUM(CASE WHEN e.Voce = 'INDPRE' THEN COALESCE(e.Competenze, 0) - COALESCE(e.Trattenute, 0)
                      ELSE 0 END) AS IndennitaPreavviso,
             SUM(CASE WHEN e.Voce = '_CONTRIBUTI' THEN COALESCE(e.Trattenute, 0) ELSE 0 END) AS ContributiINPS,
             SUM(CASE WHEN e.Voce = '_CASSAMAL' THEN COALESCE(e.Trattenute, 0) ELSE 0 END) AS CassaColf,
             SUM(CASE WHEN e.Voce IN ('TFR', 'RIVTFR') THEN 0
                      ELSE COALESCE(e.Competenze, 0) - COALESCE(e.Trattenute, 0) END) AS Netto
        FROM tb_Elaborato e
       GROUP BY e.Contratto_Num, e.Anno, e.Mese) g
JOIN vw_Stampa_Revisioni r
  ON r.NumContratto = g.Contratto_Num
 AND r.Dal <= g.Anno * 10000 + g.Mese * 100 + 1 AND r.Al > g.Anno * 10000 + g.Mese * 100 + 1
JOIN vw_Contratti c ON c.ID_Contratti = r.ID_Contratti
LEFT JOIN vw_Anagrafiche dip ON UPPER(dip.Codice) = UPPER(c.Anagrafiche_Dip_Codice)
LEFT JOIN vw_Anagrafiche dat ON UPPER(dat.Codice) = UPPER(c.Anagrafiche_Dat_Codice);

-- The severance pay paid in the year: one row per month with a TFR or revaluation line
-- (opening balances left out). TFR_Corrisposto is both lines, TFR_Rivalutazione the revaluation;
-- TipoErogazione "SALDO" in the month of the dismissal, "ANTICIPO" otherwise;
-- TFR_AnticipiAnniPrecedenti the TFR paid in earlier years (payslip lines and advances among the
-- opening balances). Hiring and dismissal from the contract's newest revision.
CREATE VIEW vw_Stampa_CUD_TFR AS
SELECT g.Contratto_Num AS Contratti_NumContratto, g.Anno AS Elaborato_Anno, g.Mese AS Elaborato_Mese,
       g.TFR_Corrisposto, g.TFR_Rivalutazione,
       CASE WHEN c.DataLic <> '1900-01-01' AND #ANNO c.DataLic# = g.Anno AND #MESE c.DataLic# = g.Mese
            THEN 'SALDO' ELSE 'ANTICIPO' END AS TipoErogazione,
       COALESCE((SELECT SUM(p.Competenze) FROM tb_Elaborato p
                  WHERE p.Contratto_Num = g.Contratto_Num AND p.Voce = 'TFR' AND COALESCE(p.Deposito, 0) = 0
                    AND p.Anno < g.Anno), 0)
     + COALESCE((SELECT SUM(m.Quantita) FROM vw_Movimenti m
                  WHERE m.Contratto_Num = g.Contratto_Num AND m.MovimentiTipi_Codice = 'TFR' AND m.Deposito = 1
                    AND m.Anno < g.Anno), 0) AS TFR_AnticipiAnniPrecedenti,
       c.DataAss AS Contratti_DataAss, c.DataLic AS Contratti_DataLic
FROM (SELECT e.Contratto_Num, e.Anno, e.Mese,
             SUM(COALESCE(e.Competenze, 0) - COALESCE(e.Trattenute, 0)) AS TFR_Corrisposto,
             SUM(CASE WHEN e.Voce = 'RIVTFR' THEN COALESCE(e.Competenze, 0) - COALESCE(e.Trattenute, 0)
                      ELSE 0 END) AS TFR_Rivalutazione
        FROM tb_Elaborato e
       WHERE e.Voce IN ('TFR', 'RIVTFR') AND COALESCE(e.Deposito, 0) = 0
       GROUP BY e.Contratto_Num, e.Anno, e.Mese) g
JOIN tb_Contratti c
  ON c.ID_Contratti = (SELECT c2.ID_Contratti FROM tb_Contratti c2 WHERE c2.NumContratto = g.Contratto_Num
                        ORDER BY c2.DataInizioVal DESC LIMIT 1);

-- The contribution views of the payroll under the names the quarterly and yearly prints read,
-- with the revision of the month's INPS code, hiring data, calculation mode and dismissal day and
-- its two persons. ContrSoloDatore: the employer pays the worker's share too.
DROP VIEW IF EXISTS vw_Stampa_Contributi_Fisso;
DROP VIEW IF EXISTS vw_Stampa_Contributi;
DROP VIEW IF EXISTS vw_Stampa_Cassa_Malattia;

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

-- The thirteenth month of a year: one row per month with an accrual (opening balances apart),
-- Rateo the month's accrual and Imponibile its base. Totale_Tredicesima_Forzata is what the year
-- owes: every accrual of the year, opening balances included (on every row);
-- Tredicesima_Deposito the opening balance of the year; QuantitaForzata the payout forced in the
-- month, NULL when none.
CREATE VIEW vw_Stampa_Tredicesima AS
SELECT m.Contratto_Num AS Contratti_NumContratto, m.Anno AS Elaborato_Anno, m.Mese AS Elaborato_Mese,
       SUM(m.QuantitaAccumulatori) AS Rateo,
       MAX(m.Imponibile) AS Imponibile,
       (SELECT SUM(t.QuantitaAccumulatori) FROM vw_Movimenti t
         WHERE t.Contratto_Num = m.Contratto_Num AND t.MovimentiTipi_Codice = '_TREDICESIMA'
           AND t.Anno = m.Anno) AS Totale_Tredicesima_Forzata,
       (SELECT SUM(t.QuantitaAccumulatori) FROM vw_Movimenti t
         WHERE t.Contratto_Num = m.Contratto_Num AND t.MovimentiTipi_Codice = '_TREDICESIMA'
           AND t.Deposito = 1 AND t.Anno = m.Anno) AS Tredicesima_Deposito,
       (SELECT f.QuantitaForzata FROM tb_MovimentiForzature f
         WHERE f.Contratto_Num = m.Contratto_Num AND f.MovimentiTipi_Codice = 'TREDICESIMA'
           AND f.Anno = m.Anno AND f.Mese = m.Mese) AS QuantitaForzata
FROM vw_Movimenti m
WHERE m.MovimentiTipi_Codice = '_TREDICESIMA' AND COALESCE(m.Deposito, 0) = 0
GROUP BY m.Contratto_Num, m.Anno, m.Mese;

-- The thirteenth month paid in a year's payslips: one row per month with a thirteenth-month line
-- (opening balances apart), Importo the month's lines; Totale_Tredicesima_Forzata the year's lines
-- (on every row).
CREATE VIEW vw_Stampa_Tredicesima_Liquidata AS
SELECT e.Contratto_Num AS Contratti_NumContratto, e.Anno AS Elaborato_Anno, e.Mese AS Elaborato_Mese,
       SUM(COALESCE(e.Competenze, 0)) AS Importo,
       (SELECT SUM(COALESCE(t.Competenze, 0)) FROM tb_Elaborato t
         WHERE t.Contratto_Num = e.Contratto_Num AND t.Voce = 'TREDICESIMA' AND COALESCE(t.Deposito, 0) = 0
           AND t.Anno = e.Anno) AS Totale_Tredicesima_Forzata
FROM tb_Elaborato e
WHERE e.Voce = 'TREDICESIMA' AND COALESCE(e.Deposito, 0) = 0
GROUP BY e.Contratto_Num, e.Anno, e.Mese;

-- One row per person with its contracts: Stato 'ATT' when the person is in the newest revision
-- of a contract not closed by dismissal, 'LIC' when every contract it is in is closed, NULL with
-- no contract; Contratti_NumContratto the lowest number of its open contracts, else of all;
-- NumContrattiAttivi the open contracts. A person is in a contract as worker, employer or
-- assisted person of the contract's newest revision.
CREATE VIEW vw_Stampa_Anagrafiche AS
SELECT
       a.ID_Anagrafiche AS Anagrafiche_ID_Anagrafiche, a.Codice AS Anagrafiche_Codice,
       a.TipoAnagrafica AS Anagrafiche_TipoAnagrafica, a.Nome AS Anagrafiche_Nome,
       a.Cognome AS Anagrafiche_Cognome, a.CodFisc AS Anagrafiche_CodFisc, a.PartIva AS Anagrafiche_PartIva,
       a.Sesso AS Anagrafiche_Sesso, a.DataNascita AS Anagrafiche_DataNascita,
       a.LuogoNascita AS Anagrafiche_LuogoNascita, a.StatoNascita AS Anagrafiche_StatoNascita,
       a.Indirizzo AS Anagrafiche_Indirizzo, a.Cap AS Anagrafiche_Cap, a.Citta AS Anagrafiche_Citta,
       a.Prov AS Anagrafiche_Prov, a.Tel AS Anagrafiche_Tel, a.Email AS Anagrafiche_Email,
       a.Cell AS Anagrafiche_Cell, a.TipoDocId AS Anagrafiche_TipoDocId, a.NumDocId AS Anagrafiche_NumDocId,
       a.LuogoDocId AS Anagrafiche_LuogoDocId, a.ScadDocId AS Anagrafiche_ScadDocId,
       a.RilascioDocId AS Anagrafiche_RilascioDocId, a.FlgDatore AS Anagrafiche_FlgDatore,
       a.FlgDipendente AS Anagrafiche_FlgDipendente, a.FlgPersAssistita AS Anagrafiche_FlgPersAssistita,
       a.PermSoggNum AS Anagrafiche_PermSoggNum, a.PermSoggLuogo AS Anagrafiche_PermSoggLuogo,
       a.PermSoggScad AS Anagrafiche_PermSoggScad, a.PermSoggRilascio AS Anagrafiche_PermSoggRilascio,
       a.CittaSportelloImm AS Anagrafiche_CittaSportelloImm,
       a.IndCommissariato AS Anagrafiche_IndCommissariato,
       a.CapCommissariato AS Anagrafiche_CapCommissariato,
       a.ProvCommissariato AS Anagrafiche_ProvCommissariato,
       a.CittaCommissariato AS Anagrafiche_CittaCommissariato,
       CASE WHEN k.Attivi > 0 THEN 'ATT' WHEN k.Tutti > 0 THEN 'LIC' END AS Stato,
       COALESCE(k.PrimoAttivo, k.Primo) AS Contratti_NumContratto,
       COALESCE(k.Attivi, 0) AS NumContrattiAttivi
FROM vw_Anagrafiche a
LEFT JOIN (SELECT x.Codice,
                  COUNT(*) AS Tutti,
                  SUM(CASE WHEN x.DataLic = '1900-01-01' THEN 1 ELSE 0 END) AS Attivi,
                  MIN(x.NumContratto) AS Primo,
                  MIN(CASE WHEN x.DataLic = '1900-01-01' THEN x.NumContratto END) AS PrimoAttivo
             FROM (SELECT c.Anagrafiche_Dip_Codice AS Codice, c.NumContratto, c.DataLic FROM tb_Contratti c
                    WHERE c.DataInizioVal = (SELECT MAX(c2.DataInizioVal) FROM tb_Contratti c2
                                              WHERE c2.NumContratto = c.NumContratto)
                   UNION
                   SELECT c.Anagrafiche_Dat_Codice, c.NumContratto, c.DataLic FROM tb_Contratti c
                    WHERE c.DataInizioVal = (SELECT MAX(c2.DataInizioVal) FROM tb_Contratti c2
                                              WHERE c2.NumContratto = c.NumContratto)
                   UNION
                   SELECT c.Anagrafiche_PAss_Codice, c.NumContratto, c.DataLic FROM tb_Contratti c
                    WHERE c.DataInizioVal = (SELECT MAX(c2.DataInizioVal) FROM tb_Contratti c2
                                              WHERE c2.NumContratto = c.NumContratto)) x
            WHERE COALESCE(x.Codice, '') <> ''
            GROUP BY x.Codice) k
       ON k.Codice = a.Codice;

-- The yearly cap on the employer's INPS contributions for domestic workers deductible from
-- income (TUIR art. 10 c. 2: 1.549,37 euro a year since 2000); a dated parameter, so a change of
-- the law is a new version.
INSERT INTO tb_Parametri (NomeParametro, DataInizioVal, DataFineVal, ValoreNum) VALUES
    ('DEDUZIONE_CONTRIBUTI_MAX', '2000-01-01', NULL, 1549.37);
