-- The 2026 revision of the minimum wages (Commissione nazionale, verbale of 11/2/2026) as the
-- sources read give it, each figure with the pages it was read on (Fonte) and, where it needs
-- checking against the official table, a mark (Nota):
--  * "FONTE UNICA": read on one page only (table C levels AS, C, CS, D; table B; table E; the
--    function allowance of table A levels D and DS, 207,69);
--  * "FONTI DISCORDANTI": the pages differ (table C level A: 6,51 and 6,50, loaded 6,51; table C
--    level BS: 7,45 on three pages, 7,46 in a press summary of a December 2025 estimate);
--  * "DUBBIO": table B level C is printed 814,16, while the rule every level but A and AS follows
--    (2025 x 1,049196) gives 814,60, probably a misprint: loaded as read, to be checked;
--  * "RIPORTATO": no 2026 figure found, the last known one stays in force (table D, 2024 rows;
--    table G level DS, 2025 figure).
-- Until now a 2026 figure was loaded only when two sources gave it alike and every other level
-- carried its last known minimum: table C A 5,35, AS 6,30, C 7,49, CS 7,91, D 9,12, the D/DS
-- allowance 197,95 and table B at its 2025 revision were 2025 figures paid in 2026.
--
-- Only rows still as they were loaded are changed: a figure entered meanwhile in the
-- minimum-wage window is kept. A figure entered there later drops the mark (see
-- TKVTMinimiRetributivi::Salva). Sources: Data/README-fonti.md.
ALTER TABLE tb_MinimiRetributivi ADD COLUMN Fonte TEXT;
ALTER TABLE tb_MinimiRetributivi ADD COLUMN Nota TEXT;

DROP VIEW vw_MinimiRetributivi;
-- Descrizione: the level with the name of its table, as the contract window shows it.
CREATE VIEW vw_MinimiRetributivi AS
    SELECT m.Codice, m.DataInizioVal, m.DataFineVal, m.Tabella, m.Livello, m.Valore, m.Tipologia,
           m.Convivenza, m.GiorniDiProva, m.GiorniDiPreavviso, m.IndennitaValore, m.IndennitaCodice,
           COALESCE(m.Livello, '') || ' - ' || COALESCE(t.Descrizione, m.Tabella) AS Descrizione,
           m.Fonte, m.Nota
    FROM tb_MinimiRetributivi m
    LEFT JOIN tb_TabelleMinimi t ON t.Codice = m.Tabella;

-- Table A, live-in workers: every level read on two or more pages.
UPDATE tb_MinimiRetributivi
SET Fonte = 'https://www.ratioquotidiano.it/lavoro-domestico-pubblicate-le-tabelle-retributive-2026 ; https://assodigitale.it/badanti-scatta-laumento-minimo-in-busta-paga-cosa-cambia-davvero'
WHERE Tabella = 'A' AND DataInizioVal = '2026-01-01' AND Fonte IS NULL AND
      ((Codice = 'AA' AND Valore = 908.10) OR (Codice = 'AAS' AND Valore = 958.55) OR
       (Codice = 'AB' AND Valore = 983.16) OR (Codice = 'ABS' AND Valore = 1053.39) OR
       (Codice = 'AC' AND Valore = 1123.63) OR (Codice = 'ACS' AND Valore = 1193.84) OR
       (Codice = 'AD' AND Valore = 1404.51) OR (Codice = 'ADS' AND Valore = 1474.73));
UPDATE tb_MinimiRetributivi
SET Fonte = Fonte || ' ; https://www.dailymotion.com/video/xa05oga'
WHERE Tabella = 'A' AND DataInizioVal = '2026-01-01' AND Codice IN ('AA', 'ADS') AND Fonte IS NOT NULL;
UPDATE tb_MinimiRetributivi
SET Fonte = Fonte || ' ; https://www.blogsicilia.it/oltrelostretto/lavoro-domestico-aumenti-2026-colf-badanti/1226391/'
WHERE Tabella = 'A' AND DataInizioVal = '2026-01-01' AND Codice = 'ACS' AND Fonte IS NOT NULL;

-- The function allowance of levels D and DS: 207,69 (1.404,51 "più 207,69 euro di indennità di
-- funzione"), one page; = 197,95 x 1,049196, scaled like the minimums.
UPDATE tb_MinimiRetributivi
SET IndennitaValore = 207.69,
    Fonte = COALESCE(Fonte || ' ; ', '') || 'indennità: https://assodigitale.it/badanti-scatta-laumento-minimo-in-busta-paga-cosa-cambia-davvero',
    Nota = 'FONTE UNICA per l''indennità di funzione 207,69 (letta in una sola pagina): verificare sulla tabella ufficiale'
WHERE Tabella = 'A' AND DataInizioVal = '2026-01-01' AND Codice IN ('AD', 'ADS')
  AND IndennitaCodice = 'INDENNITAFUNZIONE' AND IndennitaValore = 197.95;

-- Table B, live-in workers part-time (art. 14 c. 2): a 2026 revision of its three levels, read on
-- one page; the rest of each row as in 2025.
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza,
                                  GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice, Fonte, Nota)
SELECT v.Codice, '2026-01-01', v.Tabella, v.Livello,
       CASE v.Codice WHEN 'BB' THEN 702.25 WHEN 'BBS' THEN 737.39 ELSE 814.16 END,
       v.Tipologia, v.Convivenza, v.GiorniDiProva, v.GiorniDiPreavviso, v.IndennitaValore, v.IndennitaCodice,
       'https://assodigitale.it/badanti-scatta-laumento-minimo-in-busta-paga-cosa-cambia-davvero',
       CASE v.Codice
         WHEN 'BC' THEN 'FONTE UNICA, DUBBIO: 814,16 come letto; la regola seguita dagli altri livelli (2025 x 1,049196) dà 814,60, probabile refuso: verificare sulla tabella ufficiale'
         ELSE 'FONTE UNICA: letto in una sola pagina; verificare sulla tabella ufficiale' END
FROM tb_MinimiRetributivi v
WHERE v.Codice IN ('BB', 'BBS', 'BC') AND v.Tabella = 'B' AND v.DataInizioVal = '2025-01-01'
  AND NOT EXISTS (SELECT 1 FROM tb_MinimiRetributivi e
                  WHERE e.Tabella = 'B' AND e.DataInizioVal >= '2026-01-01');

-- Table C, hourly workers. Level A: 6,51 on one page, 6,50 in a video: 6,51, marked. Levels AS,
-- C, CS, D: one page each (C, CS and D are the 2025 figure x 1,049196 to the cent; A and AS were
-- raised by the renewal like the live-in levels A and AS).
UPDATE tb_MinimiRetributivi
SET Valore = 6.51,
    Fonte = 'https://www.archepsicologia.it/consigli-e-trucchi-per-la-casa/2026/02/18/stai-pagando-troppo-o-troppo-poco-la-tua-colf-ecco-la-paga-oraria-giusta-aggiornata-per-legge ; https://www.dailymotion.com/video/xa05oga',
    Nota = 'FONTI DISCORDANTI: 6,51 (archepsicologia.it) e 6,50 (dailymotion.com); caricato 6,51: verificare sulla tabella ufficiale'
WHERE Codice = 'CA' AND Tabella = 'C' AND DataInizioVal = '2026-01-01' AND Valore = 5.35;
UPDATE tb_MinimiRetributivi
SET Valore = CASE Codice WHEN 'CAS' THEN 6.76 WHEN 'CC' THEN 7.86 WHEN 'CCS' THEN 8.30 ELSE 9.57 END,
    Fonte = 'https://www.archepsicologia.it/consigli-e-trucchi-per-la-casa/2026/02/18/stai-pagando-troppo-o-troppo-poco-la-tua-colf-ecco-la-paga-oraria-giusta-aggiornata-per-legge',
    Nota = 'FONTE UNICA: letto in una sola pagina; verificare sulla tabella ufficiale'
WHERE Tabella = 'C' AND DataInizioVal = '2026-01-01' AND
      ((Codice = 'CAS' AND Valore = 6.30) OR (Codice = 'CC' AND Valore = 7.49) OR
       (Codice = 'CCS' AND Valore = 7.91) OR (Codice = 'CD' AND Valore = 9.12));
UPDATE tb_MinimiRetributivi
SET Fonte = 'https://www.archepsicologia.it/consigli-e-trucchi-per-la-casa/2026/02/18/stai-pagando-troppo-o-troppo-poco-la-tua-colf-ecco-la-paga-oraria-giusta-aggiornata-per-legge ; https://www.blogsicilia.it/oltrelostretto/lavoro-domestico-aumenti-2026-colf-badanti/1226391/ ; https://www.professione-lavoro.it/nuovi-minimi-retributivi-lavoro-domestico-2026-cosa-cambia-per-datori-e-lavoratori/amp'
WHERE Codice = 'CB' AND Tabella = 'C' AND DataInizioVal = '2026-01-01' AND Valore = 7.01 AND Fonte IS NULL;
UPDATE tb_MinimiRetributivi
SET Fonte = 'https://www.archepsicologia.it/consigli-e-trucchi-per-la-casa/2026/02/18/stai-pagando-troppo-o-troppo-poco-la-tua-colf-ecco-la-paga-oraria-giusta-aggiornata-per-legge ; https://www.blogsicilia.it/oltrelostretto/lavoro-domestico-aumenti-2026-colf-badanti/1226391/ ; https://www.professione-lavoro.it/nuovi-minimi-retributivi-lavoro-domestico-2026-cosa-cambia-per-datori-e-lavoratori/amp ; https://www.zazoom.it/2026-02-26/salgono-gli-stipendi-di-colf-e-badanti-ecco-cosa-cambia-per-le-famiglie-degli-assistiti/18729620/',
    Nota = 'FONTI DISCORDANTI: 7,45 in tre pagine, 7,46 in una sintesi giornalistica (stima di dicembre 2025); caricato 7,45'
WHERE Codice = 'CBS' AND Tabella = 'C' AND DataInizioVal = '2026-01-01' AND Valore = 7.45 AND Fonte IS NULL;
UPDATE tb_MinimiRetributivi
SET Fonte = 'https://www.archepsicologia.it/consigli-e-trucchi-per-la-casa/2026/02/18/stai-pagando-troppo-o-troppo-poco-la-tua-colf-ecco-la-paga-oraria-giusta-aggiornata-per-legge ; https://www.dailymotion.com/video/xa05oga'
WHERE Codice = 'CDS' AND Tabella = 'C' AND DataInizioVal = '2026-01-01' AND Valore = 9.97 AND Fonte IS NULL;

-- Table E, night presence: 811,09, one source (= 773,06 x 1,049196).
UPDATE tb_MinimiRetributivi
SET Fonte = 'https://www.dailymotion.com/video/xa05oga',
    Nota = 'FONTE UNICA: letto in una sola fonte; verificare sulla tabella ufficiale'
WHERE Codice = 'EUNICO' AND Tabella = 'E' AND DataInizioVal = '2026-01-01' AND Valore = 811.09 AND Fonte IS NULL;

-- Table G, cover of the rest days: level CS 8,91 on two pages; level DS not found, its 2025
-- figure carried over.
UPDATE tb_MinimiRetributivi
SET Fonte = 'https://www.blogsicilia.it/oltrelostretto/lavoro-domestico-aumenti-2026-colf-badanti/1226391/ ; https://www.professione-lavoro.it/nuovi-minimi-retributivi-lavoro-domestico-2026-cosa-cambia-per-datori-e-lavoratori/amp'
WHERE Codice = 'GCS' AND Tabella = 'G' AND DataInizioVal = '2026-01-01' AND Valore = 8.91 AND Fonte IS NULL;
UPDATE tb_MinimiRetributivi
SET Nota = 'RIPORTATO: importo 2026 NON TROVATO nelle fonti lette; resta l''importo 2025 (10,25)'
WHERE Codice = 'GDS' AND Tabella = 'G' AND DataInizioVal = '2026-01-01' AND Valore = 10.25 AND Nota IS NULL;

-- Table D, night assistance: neither the 2025 nor the 2026 figures were found; the 2024 revision
-- stays in force.
UPDATE tb_MinimiRetributivi
SET Nota = 'RIPORTATO: importi 2025 e 2026 NON TROVATI nelle fonti lette; resta in vigore l''importo 2024'
WHERE Tabella = 'D' AND DataInizioVal = '2024-01-01' AND DataFineVal IS NULL AND Nota IS NULL;

-- The new revision of table B ends the 2025 one.
UPDATE tb_MinimiRetributivi SET DataFineVal = (
    SELECT MIN(s.DataInizioVal) FROM tb_MinimiRetributivi s
    WHERE s.Tabella = tb_MinimiRetributivi.Tabella AND s.DataInizioVal > tb_MinimiRetributivi.DataInizioVal)
WHERE Tabella = 'B';
