-- Night assistance (table D, levels BS, CS, DS) for 2025 and 2026, and table G level DS for 2026.
-- Until now table D held its 2024 figures in 2025 and 2026 and table G level DS its 2025 figure
-- in 2026, marked "RIPORTATO": a night carer was paid the 2024 minimum without a word.
--  * Table D 2025: 1.154,58 (BS), 1.308,53 (CS), 1.616,46 (DS), read in one source (zetanews.it);
--    each is the 2024 figure x 1,0096, the rule every other 2025 figure follows. Marked
--    "FONTE UNICA".
--  * Table D 2026: 1.211,38, 1.372,91, 1.695,99, and table G level DS 2026: 10,75. Not read in
--    any source: derived from the 2025 figure by the rule every 2026 level from B to DS follows,
--    x (1 + 40 / 1.003,99) x 1,009 = x 1,0491996 (+40 euro on level BS live-in spread over the
--    levels, and 90 % of the ISTAT variation of 1,0 %), to the cent. Marked "DERIVATO".
-- Sources and how each figure was found: Data/README-fonti.md.
--
-- A row the office entered is kept: a level that already has a row on the revision's day gets no
-- new one, and the table G figure changes only while it is still the one carried over (a figure
-- entered in the minimum-wage window drops the mark). No payslip is recomputed: consolidated
-- months keep their lines; a month computed from now on reads the minimum in force on its 1st.

INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza,
                                  GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice, Fonte, Nota)
SELECT v.Codice, '2025-01-01', v.Tabella, v.Livello,
       CASE v.Codice WHEN 'DBS' THEN 1154.58 WHEN 'DCS' THEN 1308.53 ELSE 1616.46 END,
       v.Tipologia, v.Convivenza, v.GiorniDiProva, v.GiorniDiPreavviso, v.IndennitaValore, v.IndennitaCodice,
       'zetanews.it',
       'FONTE UNICA: letto in una sola fonte (zetanews.it); è l''importo 2024 x 1,0096, la regola di ogni altro livello 2025: verificare sulla tabella ufficiale'
FROM tb_MinimiRetributivi v
WHERE v.Codice IN ('DBS', 'DCS', 'DDS') AND v.Tabella = 'D' AND v.DataInizioVal = '2024-01-01'
  AND NOT EXISTS (SELECT 1 FROM tb_MinimiRetributivi e
                  WHERE e.Codice = v.Codice AND e.DataInizioVal = '2025-01-01');

INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza,
                                  GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice, Fonte, Nota)
SELECT v.Codice, '2026-01-01', v.Tabella, v.Livello,
       CASE v.Codice WHEN 'DBS' THEN 1211.38 WHEN 'DCS' THEN 1372.91 ELSE 1695.99 END,
       v.Tipologia, v.Convivenza, v.GiorniDiProva, v.GiorniDiPreavviso, v.IndennitaValore, v.IndennitaCodice,
       NULL,
       'DERIVATO: importo 2026 non letto in alcuna fonte; calcolato come importo 2025 x 1,0491996, la regola seguita da ogni livello 2026 da B a DS: verificare sulla tabella ufficiale'
FROM tb_MinimiRetributivi v
WHERE v.Codice IN ('DBS', 'DCS', 'DDS') AND v.Tabella = 'D' AND v.DataInizioVal = '2024-01-01'
  AND NOT EXISTS (SELECT 1 FROM tb_MinimiRetributivi e
                  WHERE e.Codice = v.Codice AND e.DataInizioVal = '2026-01-01');

-- The 2024 figures are no longer carried over: their mark goes while it is the one loaded.
UPDATE tb_MinimiRetributivi
SET Nota = NULL
WHERE Tabella = 'D' AND DataInizioVal = '2024-01-01'
  AND Nota = 'RIPORTATO: importi 2025 e 2026 NON TROVATI nelle fonti lette; resta in vigore l''importo 2024';

-- Table G level DS 2026: the figure carried over from 2025 (10,25) becomes the derived one.
UPDATE tb_MinimiRetributivi
SET Valore = 10.75,
    Nota = 'DERIVATO: importo 2026 non letto in alcuna fonte; calcolato come importo 2025 (10,25) x 1,0491996, la regola seguita da ogni livello 2026 da B a DS: verificare sulla tabella ufficiale'
WHERE Codice = 'GDS' AND Tabella = 'G' AND DataInizioVal = '2026-01-01' AND Valore = 10.25
  AND Nota = 'RIPORTATO: importo 2026 NON TROVATO nelle fonti lette; resta l''importo 2025 (10,25)';

-- The new revisions of table D end the 2024 one, and the 2025 one ends at 2026's.
UPDATE tb_MinimiRetributivi SET DataFineVal = (
    SELECT MIN(s.DataInizioVal) FROM tb_MinimiRetributivi s
    WHERE s.Tabella = tb_MinimiRetributivi.Tabella AND s.DataInizioVal > tb_MinimiRetributivi.DataInizioVal)
WHERE Tabella = 'D';
