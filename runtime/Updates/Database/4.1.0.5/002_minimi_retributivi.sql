-- Minimum wages of the national collective contract for domestic work (CCNL lavoro
-- domestico of 8/9/2020, renewed 28/10/2025), tables A to G, for 2024, 2025 and 2026.
--
-- A table is revised as a whole: the rows of one revision share DataInizioVal, and the
-- revision ends (DataFineVal) on the first day of the table's next revision. The code of a
-- level is the table's code followed by the level (table C level BS: 'CBS').
--
-- Sources: the yearly tables of the Commissione nazionale at the Ministry of Labour
-- (verbali of 8/1/2024, 29/1/2025 and 11/2/2026), read on the public pages named in
-- Data/README-fonti.md. Rows that were not read verbatim carry a DERIVED or UNCERTAIN note
-- below: check them against the official table.
--
-- Not loaded because no source gave them (no figure is made up):
-- * 2025: table D (night assistance); its 2024 rows stay in force.
-- * 2026: table B, table D, table C levels AS, C, CS, D, table G level DS, and the function
--   allowance of levels D and DS. Table B and D keep their last revision; the listed levels
--   of tables C and G have no row valid in 2026 until the official figures are entered.
--
-- Columns besides the pay:
-- * Tipologia: 0 monthly amount (tables A, B, D, E), 1 hourly amount (tables C, G).
-- * Convivenza: 1 for the live-in tables A and B; 0 for the hourly tables and for night
--   assistance and night presence (D, E), where board and lodging are set on the contract.
-- * GiorniDiProva (art. 12 of the CCNL 2020): 30 days of actual work for live-in workers and
--   for levels D and DS, 8 days for the other levels.
-- * GiorniDiPreavviso is 0: the notice (art. 40) depends on seniority and weekly hours, not
--   on the level.
-- * The function allowance of levels D and DS of table A is the monthly allowance
--   'INDENNITAFUNZIONE', a movement type of the payroll catalogue.

CREATE TABLE tb_TabelleMinimi (
    Codice TEXT NOT NULL,
    Descrizione TEXT
);
CREATE UNIQUE INDEX ux_tb_TabelleMinimi_1 ON tb_TabelleMinimi (Codice);

CREATE VIEW vw_TabelleMinimi AS
    SELECT Codice, Descrizione FROM tb_TabelleMinimi;

INSERT INTO tb_TabelleMinimi (Codice, Descrizione) VALUES
    ('A', 'Tabella A - Lavoratori conviventi (valori mensili)'),
    ('B', 'Tabella B - Lavoratori conviventi a orario ridotto, art. 14 c. 2 (valori mensili)'),
    ('C', 'Tabella C - Lavoratori non conviventi (valori orari)'),
    ('D', 'Tabella D - Assistenza notturna (valori mensili)'),
    ('E', 'Tabella E - Presenza notturna (valori mensili)'),
    ('G', 'Tabella G - Assistenza a non autosufficienti nei giorni di riposo del titolare (valori orari)');

CREATE TABLE tb_MinimiRetributivi (
    Codice TEXT NOT NULL,
    DataInizioVal DATE NOT NULL,
    DataFineVal DATE,
    Tabella TEXT NOT NULL,
    Livello TEXT,
    Valore DOUBLE PRECISION,
    Tipologia INTEGER,
    Convivenza INTEGER,
    GiorniDiProva INTEGER,
    GiorniDiPreavviso INTEGER,
    IndennitaValore DOUBLE PRECISION,
    IndennitaCodice TEXT
);
CREATE UNIQUE INDEX ux_tb_MinimiRetributivi_1 ON tb_MinimiRetributivi (Codice, DataInizioVal);
CREATE INDEX ix_tb_MinimiRetributivi_1 ON tb_MinimiRetributivi (Tabella, DataInizioVal);

-- Descrizione: the level with the name of its table, as the contract window shows it.
CREATE VIEW vw_MinimiRetributivi AS
    SELECT m.Codice, m.DataInizioVal, m.DataFineVal, m.Tabella, m.Livello, m.Valore, m.Tipologia,
           m.Convivenza, m.GiorniDiProva, m.GiorniDiPreavviso, m.IndennitaValore, m.IndennitaCodice,
           COALESCE(m.Livello, '') || ' - ' || COALESCE(t.Descrizione, m.Tabella) AS Descrizione
    FROM tb_MinimiRetributivi m
    LEFT JOIN tb_TabelleMinimi t ON t.Codice = m.Tabella;

-- Revision of 2024-01-01.
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('AA', '2024-01-01', 'A', 'A', 729.25, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('AAS', '2024-01-01', 'A', 'AS', 861.86, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('AB', '2024-01-01', 'A', 'B', 928.15, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('ABS', '2024-01-01', 'A', 'BS', 994.44, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('AC', '2024-01-01', 'A', 'C', 1060.76, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('ACS', '2024-01-01', 'A', 'CS', 1127.04, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('AD', '2024-01-01', 'A', 'D', 1325.92, 0, 1, 30, 0, 196.07, 'INDENNITAFUNZIONE');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('ADS', '2024-01-01', 'A', 'DS', 1392.21, 0, 1, 30, 0, 196.07, 'INDENNITAFUNZIONE');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('BB', '2024-01-01', 'B', 'B', 662.96, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('BBS', '2024-01-01', 'B', 'BS', 696.13, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('BC', '2024-01-01', 'B', 'C', 769.02, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CA', '2024-01-01', 'C', 'A', 5.30, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CAS', '2024-01-01', 'C', 'AS', 6.24, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CB', '2024-01-01', 'C', 'B', 6.62, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CBS', '2024-01-01', 'C', 'BS', 7.03, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CC', '2024-01-01', 'C', 'C', 7.42, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CCS', '2024-01-01', 'C', 'CS', 7.83, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CDS', '2024-01-01', 'C', 'DS', 9.41, 1, 0, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CD', '2024-01-01', 'C', 'D', 9.03, 1, 0, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('DBS', '2024-01-01', 'D', 'BS', 1143.60, 0, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('DCS', '2024-01-01', 'D', 'CS', 1296.09, 0, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('DDS', '2024-01-01', 'D', 'DS', 1601.09, 0, 0, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('EUNICO', '2024-01-01', 'E', 'UNICO', 765.71, 0, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('GCS', '2024-01-01', 'G', 'CS', 8.41, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('GDS', '2024-01-01', 'G', 'DS', 10.15, 1, 0, 30, 0, 0, '');

-- Revision of 2025-01-01.
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('AA', '2025-01-01', 'A', 'A', 736.25, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('AAS', '2025-01-01', 'A', 'AS', 870.13, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('AB', '2025-01-01', 'A', 'B', 937.06, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('ABS', '2025-01-01', 'A', 'BS', 1003.99, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('AC', '2025-01-01', 'A', 'C', 1070.94, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('ACS', '2025-01-01', 'A', 'CS', 1137.86, 0, 1, 30, 0, 0, '');
-- DERIVED: A D: circuitolavoro.it prints 1.138,65 (typo); potentiareview.it prints D = 1.536,60 including the 197,95 allowance, i.e. 1.338,65; also = 1.325,92 x 1,0096
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('AD', '2025-01-01', 'A', 'D', 1338.65, 0, 1, 30, 0, 197.95, 'INDENNITAFUNZIONE');
-- DERIVED: A DS: NOT read verbatim: circuitolavoro.it prints 1.405,88 and potentiareview.it prints 1.602,95 incl. allowance (=1.405,00); both inconsistent. 1.405,58 = 1.392,21 x 1,0096 (rule every other 2025 figure follows) and the only value consistent with 2026 DS 1.474,73. Verify against the official table
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('ADS', '2025-01-01', 'A', 'DS', 1405.58, 0, 1, 30, 0, 197.95, 'INDENNITAFUNZIONE');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('BB', '2025-01-01', 'B', 'B', 669.32, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('BBS', '2025-01-01', 'B', 'BS', 702.81, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('BC', '2025-01-01', 'B', 'C', 776.40, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CA', '2025-01-01', 'C', 'A', 5.35, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CAS', '2025-01-01', 'C', 'AS', 6.30, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CB', '2025-01-01', 'C', 'B', 6.68, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CBS', '2025-01-01', 'C', 'BS', 7.10, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CC', '2025-01-01', 'C', 'C', 7.49, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CCS', '2025-01-01', 'C', 'CS', 7.91, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CD', '2025-01-01', 'C', 'D', 9.12, 1, 0, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CDS', '2025-01-01', 'C', 'DS', 9.50, 1, 0, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('EUNICO', '2025-01-01', 'E', 'UNICO', 773.06, 0, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('GCS', '2025-01-01', 'G', 'CS', 8.49, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('GDS', '2025-01-01', 'G', 'DS', 10.25, 1, 0, 30, 0, 0, '');

-- Revision of 2026-01-01.
-- UNCERTAIN: A A: large jump from 2025 (736,25); A and AS do not follow the +3,98% x 1,009 rule the other levels follow - the renewal may have re-proportioned them; verify against the official 2026 table
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('AA', '2026-01-01', 'A', 'A', 908.10, 0, 1, 30, 0, 0, '');
-- UNCERTAIN: A AS: see level A note
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('AAS', '2026-01-01', 'A', 'AS', 958.55, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('AB', '2026-01-01', 'A', 'B', 983.16, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('ABS', '2026-01-01', 'A', 'BS', 1053.39, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('AC', '2026-01-01', 'A', 'C', 1123.63, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('ACS', '2026-01-01', 'A', 'CS', 1193.84, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('AD', '2026-01-01', 'A', 'D', 1404.51, 0, 1, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('ADS', '2026-01-01', 'A', 'DS', 1474.73, 0, 1, 30, 0, 0, '');
-- UNCERTAIN: C A: large jump from 2025 (5,35); see conviventi level A note
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CA', '2026-01-01', 'C', 'A', 6.50, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CB', '2026-01-01', 'C', 'B', 7.01, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CBS', '2026-01-01', 'C', 'BS', 7.45, 1, 0, 8, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('CDS', '2026-01-01', 'C', 'DS', 9.97, 1, 0, 30, 0, 0, '');
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('EUNICO', '2026-01-01', 'E', 'UNICO', 811.09, 0, 0, 8, 0, 0, '');
-- UNCERTAIN: G CS: sources call it the hourly pay "livello CS (assistenza non autosufficienti)" rising from 8,49 - 8,49 is the 2025 Tabella G figure, so this is taken as Tabella G
INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, IndennitaCodice) VALUES ('GCS', '2026-01-01', 'G', 'CS', 8.91, 1, 0, 8, 0, 0, '');

-- The end of each revision: the first day of the table's next revision.
UPDATE tb_MinimiRetributivi SET DataFineVal = (
    SELECT MIN(s.DataInizioVal) FROM tb_MinimiRetributivi s
    WHERE s.Tabella = tb_MinimiRetributivi.Tabella AND s.DataInizioVal > tb_MinimiRetributivi.DataInizioVal);
