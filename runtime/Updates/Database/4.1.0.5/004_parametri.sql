-- Dated parameters: amounts that change from a date on and stay available for earlier
-- months. Each name has a chain of versions; a version ends (DataFineVal) on the first day
-- of the next version of the same name, the newest has no end.
--
-- PASTO and PERNOTTAMENTO price board and lodging given in kind, by the conventional values
-- of Tabella F of the CCNL lavoro domestico (revalued each year by the Commissione nazionale,
-- art. 38):
-- * PASTO, the value of one meal: "pranzo e/o colazione", which the table prices the same as
--   "cena" (a live-in worker's day counts two meals);
-- * PERNOTTAMENTO, the value of one night: "alloggio".
-- 2024 (verbale 8/1/2024): 2,28 a meal and 1,96 a night (day total 6,52); 2025 (verbale
-- 29/1/2025): 2,31 and 1,98 (day total 6,60). For 2026 only the day total 6,66 was published
-- in the sources read (verbale 11/2/2026), not its parts: no 2026 version is loaded, so the
-- 2025 values stay in force until the 2026 ones are entered in the allowances window.
-- Sources in Data/README-fonti.md.

CREATE TABLE tb_Parametri (
    ID_Parametri #IDENTITY#,
    NomeParametro TEXT NOT NULL,
    DataInizioVal DATE NOT NULL,
    DataFineVal DATE,
    ValoreNum DOUBLE PRECISION
);
CREATE UNIQUE INDEX ux_tb_Parametri_1 ON tb_Parametri (NomeParametro, DataInizioVal);

CREATE VIEW vw_Parametri AS
    SELECT ID_Parametri, NomeParametro, DataInizioVal, DataFineVal, ValoreNum FROM tb_Parametri;

INSERT INTO tb_Parametri (NomeParametro, DataInizioVal, DataFineVal, ValoreNum) VALUES
    ('PASTO', '2024-01-01', '2025-01-01', 2.28),
    ('PASTO', '2025-01-01', NULL, 2.31),
    ('PERNOTTAMENTO', '2024-01-01', '2025-01-01', 1.96),
    ('PERNOTTAMENTO', '2025-01-01', NULL, 1.98);
