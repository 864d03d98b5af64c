-- Levels of the hourly tables C and G whose 2026 minimum was not found in the sources read.
--
-- A table is revised as a whole, so a level missing from the 2026 revision of its table had no
-- minimum valid in 2026: a contract at that level linked to the minimum was paid 0, and the
-- level could not be chosen for a contract starting in 2026. As for the other 2026 figures not
-- yet found (tables B and D, the function allowance, board and lodging), the last known amount
-- stays in force until the official one is entered: each of these levels enters the 2026
-- revision with its 2025 minimum (CARRIED OVER, not a 2026 figure: check it against the
-- official table and correct it in the minimum-wage window).
--
-- A row already present for the level in 2026 (entered meanwhile) is kept.
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza,
                                  GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice)
SELECT v.Codice, v.DataFineVal, v.Tabella, v.Livello, v.Valore, v.Tipologia, v.Convivenza,
       v.GiorniDiProva, v.GiorniDiPreavviso, v.IndennitaValore, v.IndennitaCodice
FROM tb_MinimiRetributivi v
WHERE v.Codice IN ('CAS', 'CC', 'CCS', 'CD', 'GDS')
  AND v.DataInizioVal = '2025-01-01' AND v.DataFineVal = '2026-01-01'
  AND NOT EXISTS (SELECT 1 FROM tb_MinimiRetributivi e
                  WHERE e.Codice = v.Codice AND e.DataInizioVal = v.DataFineVal);

-- The new rows are the newest of their tables: open-ended, like the rest of the 2026 revision.
UPDATE tb_MinimiRetributivi SET DataFineVal = (
    SELECT MIN(s.DataInizioVal) FROM tb_MinimiRetributivi s
    WHERE s.Tabella = tb_MinimiRetributivi.Tabella AND s.DataInizioVal > tb_MinimiRetributivi.DataInizioVal)
WHERE Tabella IN ('C', 'G');
