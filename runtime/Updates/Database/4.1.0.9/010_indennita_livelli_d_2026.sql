-- The function allowance of levels D and DS of table A (live-in workers) in the 2026 revision
-- of the minimum wages.
--
-- The 2026 rows of these two levels were loaded with no allowance (code '' and amount 0),
-- although the allowance still goes with the levels: only its 2026 amount was not found in
-- the sources read. A contract revision at these levels starting in 2026 therefore lost the
-- allowance altogether, and its payslips with it. As for the other 2026 figures not yet
-- published where read (tables B and D, board and lodging), the last known amount stays in
-- force until the official one is entered in the minimum-wage window: the 2025 amount,
-- 197,95 a month (Commissione nazionale, verbale of 29/1/2025; see Data/README-fonti.md).
--
-- Only rows still as they were loaded are changed: an allowance entered meanwhile is kept.
UPDATE tb_MinimiRetributivi
SET IndennitaCodice = 'INDENNITAFUNZIONE', IndennitaValore = 197.95
WHERE Codice IN ('AD', 'ADS') AND Tabella = 'A' AND DataInizioVal = '2026-01-01'
  AND COALESCE(IndennitaCodice, '') = '' AND COALESCE(IndennitaValore, 0) = 0;
