-- The movements as the payroll reads them.
--
-- vw_Movimenti: one row per movement with the month and year of its day (not its competence),
-- the facts of its type and the month's forced quantity of its type.
--  * Quantita is 0 on a zeroed row; QuantitaNonAzzerata keeps the stored quantity (the day grid
--    shows it with the zeroed mark).
--  * QuantitaForzata and QuantitaForzataPercentuale: the forced quantity of the row's code in the
--    month of its day, NULL when none.
--  * QuantitaAccumulatori: what the row adds to an accrual balance: the month's forced quantity
--    when there is one (a month with a forcing counts it once), else the quantity.
--  * A code missing from the catalogue keeps its row, with Comportamento -1, the order after
--    every known type and the code as its description.
--  * Pasti and Pernott: the meals and nights a month of the contract revision in force on the
--    row's day (the newest revision starting on or before it).
CREATE VIEW vw_Movimenti AS
SELECT
    m.ID_Giorni,
    m.Contratto_Num,
    m.Data,
    m.MovimentiTipi_Codice,
    CASE WHEN m.Azzerato = 1 THEN 0.0 ELSE m.Quantita END AS Quantita,
    m.QuantitaOriginale,
    m.EffettoRivalutazione,
    m.Deposito,
    m.SettCompetenzaContr,
    m.MeseCompetenzaContr,
    m.AnnoCompetenzaContr,
    m.Speciale,
    m.Nascosto,
    m.Imponibile,
    m.Azzerato,
    m.Automatico,
    #MESE m.Data# AS Mese,
    #ANNO m.Data# AS Anno,
    COALESCE(t.Descrizione, m.MovimentiTipi_Codice) AS Descrizione,
    t.Categoria,
    COALESCE(t.Comportamento, -1) AS Comportamento,
    COALESCE(t.Ordinamento, 999999) AS Ordinamento,
    t.ForzaQuantita,
    t.Azzerabile,
    t.FraseAzzeramento,
    t.FissoDaContratto,
    t.CodiceAccumulatore,
    t.Moltiplicatore,
    m.Quantita AS QuantitaNonAzzerata,
    f.QuantitaForzata,
    f.QuantitaForzataPercentuale,
    COALESCE(f.QuantitaForzata,
             CASE WHEN m.Azzerato = 1 THEN 0.0 ELSE m.Quantita END) AS QuantitaAccumulatori,
    (SELECT c.Pasti FROM tb_Contratti c
      WHERE c.NumContratto = m.Contratto_Num AND c.DataInizioVal <= m.Data
      ORDER BY c.DataInizioVal DESC LIMIT 1) AS Pasti,
    (SELECT c.Pernott FROM tb_Contratti c
      WHERE c.NumContratto = m.Contratto_Num AND c.DataInizioVal <= m.Data
      ORDER BY c.DataInizioVal DESC LIMIT 1) AS Pernott
FROM tb_Movimenti m
LEFT JOIN tb_MovimentiTipi t
       ON t.Codice = m.MovimentiTipi_Codice
LEFT JOIN tb_MovimentiForzature f
       ON f.Contratto_Num = m.Contratto_Num
      AND f.MovimentiTipi_Codice = m.MovimentiTipi_Codice
      AND f.Anno = #ANNO m.Data#
      AND f.Mese = #MESE m.Data#;

-- The forced quantities of a month with the description, accrual and order of their type.
CREATE VIEW vw_MovimentiForzature AS
SELECT f.Contratto_Num, f.MovimentiTipi_Codice, f.Anno, f.Mese,
       f.QuantitaForzata, f.QuantitaForzataPercentuale,
       t.Descrizione, t.CodiceAccumulatore, COALESCE(t.Ordinamento, 999999) AS Ordinamento
FROM tb_MovimentiForzature f
LEFT JOIN tb_MovimentiTipi t ON t.Codice = f.MovimentiTipi_Codice;

-- What a bulk movement operation was asked for, by the key of its selection (Codice) and the
-- criterion (Tipo): 0 one contract (its newest revision), 1 the contracts of an employer, 2 of a
-- worker, 3 of an assisted person.
CREATE VIEW vw_SelezioneCriterioContrattiWizard AS
SELECT c.NumContratto AS Codice, 0 AS Tipo,
       'Contratto ' || c.NumContratto || ': '
         || TRIM(COALESCE(d.Cognome, '') || ' ' || COALESCE(d.Nome, '')) || ' (dipendente), '
         || TRIM(COALESCE(e.Cognome, '') || ' ' || COALESCE(e.Nome, '')) || ' (datore)' AS Descrizione
FROM tb_Contratti c
LEFT JOIN tb_Anagrafiche d ON d.Codice = c.Anagrafiche_Dip_Codice
LEFT JOIN tb_Anagrafiche e ON e.Codice = c.Anagrafiche_Dat_Codice
WHERE c.DataFineVal IS NULL
UNION ALL
SELECT a.Codice, 1, TRIM(COALESCE(a.Cognome, '') || ' ' || COALESCE(a.Nome, '')) || ' (datore)'
FROM tb_Anagrafiche a WHERE a.FlgDatore = 1
UNION ALL
SELECT a.Codice, 2, TRIM(COALESCE(a.Cognome, '') || ' ' || COALESCE(a.Nome, '')) || ' (dipendente)'
FROM tb_Anagrafiche a WHERE a.FlgDipendente = 1
UNION ALL
SELECT a.Codice, 3, TRIM(COALESCE(a.Cognome, '') || ' ' || COALESCE(a.Nome, '')) || ' (persona assistita)'
FROM tb_Anagrafiche a WHERE a.FlgPersAssistita = 1;
