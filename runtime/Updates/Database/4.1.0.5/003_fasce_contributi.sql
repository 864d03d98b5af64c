-- INPS hourly contributions of domestic work, 2024 to 2026.
--
-- A contract falls into a weekly-hours band (tb_FasceOreSettContributi) by its weekly hours
-- and, within the band of up to 24 hours, into a pay band by its effective hourly pay (the
-- agreed hourly pay plus the thirteenth-month share and, for live-in workers, the value of
-- board and lodging). Over 24 hours a week (25 hours or more with the same employer) one
-- fixed amount applies whatever the pay.
--
-- Bounds, for hours and pay alike: a band applies from RetOraDa (Ore_Da) excluded to RetOraA
-- (Ore_A) included; the first band starts at 0 and 0 as upper bound means no upper bound.
-- So 9,48 an hour in 2025 falls into the band 0 - 9,48, and 9,49 into 9,48 - 11,54.
--
-- Amounts are euro per hour of work paid. ContrDip is the worker's share (the figure in
-- brackets in the INPS tables, withheld from the pay); ContrDat is the employer's share, the
-- published total less the worker's share. With CUAF (the family-allowance fund) is the
-- normal case; without CUAF applies where that contribution is not due (spouses, relatives
-- within the third degree living together). The fixed-term rows (TEMPO DETERMINATO) include
-- the additional contribution of 1,40 % of the conventional pay charged to the employer
-- (L. 92/2012 art. 2 c. 28); a fixed-term worker hired to replace an absent one is paid with
-- the open-ended rows.
--
-- Sources: INPS circolare n. 23 of 29/01/2024, n. 29 of 30/01/2025 and n. 9 of 03/02/2026,
-- each in force from 1 January to 31 December of its year, read on the public pages named in
-- Data/README-fonti.md. Published as they stand: the 2025 fixed-term amount over 24 hours is
-- 1,31 both with and without CUAF; for 2026 open-ended band 3 without CUAF one page gives
-- 2,34, two give 2,35 (kept, 11,70 x 20,0875 %).

-- The weekly-hours bands. This system reads them and never writes them. They start on
-- 1 January 2000 so that earlier contribution tables can be entered too: the INPS tables
-- have split the hours at 24 a week throughout.
CREATE TABLE tb_FasceOreSettContributi (
    ID_FasceOreSettContributi #IDENTITY#,
    DataInizioVal DATE NOT NULL,
    DataFineVal DATE,
    Descrizione TEXT,
    Ore_Da DOUBLE PRECISION NOT NULL DEFAULT 0,
    Ore_A DOUBLE PRECISION NOT NULL DEFAULT 0,
    FasceMultiple SMALLINT NOT NULL DEFAULT 0
);

INSERT INTO tb_FasceOreSettContributi (ID_FasceOreSettContributi, DataInizioVal, DataFineVal, Descrizione, Ore_Da, Ore_A, FasceMultiple) VALUES
    (1, '2000-01-01', NULL, 'FINO A 24 ORE SETTIMANALI', 0, 24, 1),
    (2, '2000-01-01', NULL, 'OLTRE 24 ORE SETTIMANALI', 24, 0, 0);
#RESEED tb_FasceOreSettContributi ID_FasceOreSettContributi#;

CREATE VIEW vw_FasceOreSettContributi AS
    SELECT ID_FasceOreSettContributi, DataInizioVal, DataFineVal, Descrizione, Ore_Da, Ore_A, FasceMultiple
    FROM tb_FasceOreSettContributi;

CREATE TABLE tb_FasceContributi (
    ID_FasceContributi #IDENTITY#,
    DataInizioVal DATE NOT NULL,
    DataFineVal DATE,
    CUAF SMALLINT NOT NULL DEFAULT 0,
    TipoAssunzione TEXT NOT NULL,
    ContrDip DOUBLE PRECISION,
    ContrDat DOUBLE PRECISION,
    RetOraDa DOUBLE PRECISION NOT NULL DEFAULT 0,
    RetOraA DOUBLE PRECISION NOT NULL DEFAULT 0,
    FasceOreSettContributi_ID INTEGER NOT NULL
);
CREATE UNIQUE INDEX ux_tb_FasceContributi_1
    ON tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, FasceOreSettContributi_ID, RetOraDa);
CREATE INDEX ix_tb_FasceContributi_1 ON tb_FasceContributi (CUAF, TipoAssunzione, DataInizioVal);

CREATE VIEW vw_FasceContributi AS
    SELECT ID_FasceContributi, DataInizioVal, DataFineVal, CUAF, TipoAssunzione, ContrDip, ContrDat,
           RetOraDa, RetOraA, FasceOreSettContributi_ID
    FROM tb_FasceContributi;

CREATE VIEW vw_FasceContributiEsploso AS
    SELECT f.ID_FasceContributi, f.FasceOreSettContributi_ID,
           f.DataInizioVal AS DataInizioVal_FasceContributi, f.DataFineVal AS DataFineVal_FasceContributi,
           f.CUAF, f.ContrDip, f.ContrDat, f.RetOraDa, f.RetOraA, o.Descrizione, f.TipoAssunzione,
           o.Ore_Da, o.Ore_A
    FROM tb_FasceContributi f
    JOIN tb_FasceOreSettContributi o ON o.ID_FasceOreSettContributi = f.FasceOreSettContributi_ID;

-- Bands: hours band 1 (up to 24 hours) holds the pay bands 1 to 3, hours band 2 (over
-- 24 hours) the single band 4. The comment after each row gives the band of the INPS table
-- and the published total per hour.

-- 2024 (INPS circolare n. 23 del 29/01/2024).
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2024-01-01', 1, 'TEMPO INDETERMINATO', 0.42, 1.24, 0.00, 9.40, 1); -- band 1, total 1.66
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2024-01-01', 0, 'TEMPO INDETERMINATO', 0.42, 1.25, 0.00, 9.40, 1); -- band 1, total 1.67
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2024-01-01', 1, 'TEMPO INDETERMINATO', 0.47, 1.41, 9.40, 11.45, 1); -- band 2, total 1.88
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2024-01-01', 0, 'TEMPO INDETERMINATO', 0.47, 1.42, 9.40, 11.45, 1); -- band 2, total 1.89
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2024-01-01', 1, 'TEMPO INDETERMINATO', 0.57, 1.72, 11.45, 0.00, 1); -- band 3, total 2.29
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2024-01-01', 0, 'TEMPO INDETERMINATO', 0.57, 1.73, 11.45, 0.00, 1); -- band 3, total 2.30
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2024-01-01', 1, 'TEMPO INDETERMINATO', 0.30, 0.91, 0.00, 0.00, 2); -- band 4, total 1.21
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2024-01-01', 0, 'TEMPO INDETERMINATO', 0.30, 0.92, 0.00, 0.00, 2); -- band 4, total 1.22
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2024-01-01', 1, 'TEMPO DETERMINATO', 0.42, 1.36, 0.00, 9.40, 1); -- band 1, total 1.78
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2024-01-01', 0, 'TEMPO DETERMINATO', 0.42, 1.37, 0.00, 9.40, 1); -- band 1, total 1.79
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2024-01-01', 1, 'TEMPO DETERMINATO', 0.47, 1.54, 9.40, 11.45, 1); -- band 2, total 2.01
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2024-01-01', 0, 'TEMPO DETERMINATO', 0.47, 1.55, 9.40, 11.45, 1); -- band 2, total 2.02
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2024-01-01', 1, 'TEMPO DETERMINATO', 0.57, 1.88, 11.45, 0.00, 1); -- band 3, total 2.45
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2024-01-01', 0, 'TEMPO DETERMINATO', 0.57, 1.89, 11.45, 0.00, 1); -- band 3, total 2.46
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2024-01-01', 1, 'TEMPO DETERMINATO', 0.30, 0.99, 0.00, 0.00, 2); -- band 4, total 1.29
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2024-01-01', 0, 'TEMPO DETERMINATO', 0.30, 1.00, 0.00, 0.00, 2); -- band 4, total 1.30

-- 2025 (INPS circolare n. 29 del 30/01/2025).
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2025-01-01', 1, 'TEMPO INDETERMINATO', 0.42, 1.26, 0.00, 9.48, 1); -- band 1, total 1.68
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2025-01-01', 0, 'TEMPO INDETERMINATO', 0.42, 1.27, 0.00, 9.48, 1); -- band 1, total 1.69
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2025-01-01', 1, 'TEMPO INDETERMINATO', 0.48, 1.41, 9.48, 11.54, 1); -- band 2, total 1.89
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2025-01-01', 0, 'TEMPO INDETERMINATO', 0.48, 1.42, 9.48, 11.54, 1); -- band 2, total 1.90
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2025-01-01', 1, 'TEMPO INDETERMINATO', 0.58, 1.72, 11.54, 0.00, 1); -- band 3, total 2.30
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2025-01-01', 0, 'TEMPO INDETERMINATO', 0.58, 1.74, 11.54, 0.00, 1); -- band 3, total 2.32
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2025-01-01', 1, 'TEMPO INDETERMINATO', 0.31, 0.91, 0.00, 0.00, 2); -- band 4, total 1.22
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2025-01-01', 0, 'TEMPO INDETERMINATO', 0.31, 0.92, 0.00, 0.00, 2); -- band 4, total 1.23
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2025-01-01', 1, 'TEMPO DETERMINATO', 0.42, 1.37, 0.00, 9.48, 1); -- band 1, total 1.79
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2025-01-01', 0, 'TEMPO DETERMINATO', 0.42, 1.38, 0.00, 9.48, 1); -- band 1, total 1.80
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2025-01-01', 1, 'TEMPO DETERMINATO', 0.48, 1.55, 9.48, 11.54, 1); -- band 2, total 2.03
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2025-01-01', 0, 'TEMPO DETERMINATO', 0.48, 1.56, 9.48, 11.54, 1); -- band 2, total 2.04
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2025-01-01', 1, 'TEMPO DETERMINATO', 0.58, 1.89, 11.54, 0.00, 1); -- band 3, total 2.47
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2025-01-01', 0, 'TEMPO DETERMINATO', 0.58, 1.90, 11.54, 0.00, 1); -- band 3, total 2.48
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2025-01-01', 1, 'TEMPO DETERMINATO', 0.31, 1.00, 0.00, 0.00, 2); -- band 4, total 1.31
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2025-01-01', 0, 'TEMPO DETERMINATO', 0.31, 1.00, 0.00, 0.00, 2); -- band 4, total 1.31

-- 2026 (INPS circolare n. 9 del 03/02/2026).
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2026-01-01', 1, 'TEMPO INDETERMINATO', 0.43, 1.27, 0.00, 9.61, 1); -- band 1, total 1.70
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2026-01-01', 0, 'TEMPO INDETERMINATO', 0.43, 1.28, 0.00, 9.61, 1); -- band 1, total 1.71
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2026-01-01', 1, 'TEMPO INDETERMINATO', 0.48, 1.44, 9.61, 11.70, 1); -- band 2, total 1.92
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2026-01-01', 0, 'TEMPO INDETERMINATO', 0.48, 1.45, 9.61, 11.70, 1); -- band 2, total 1.93
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2026-01-01', 1, 'TEMPO INDETERMINATO', 0.59, 1.75, 11.70, 0.00, 1); -- band 3, total 2.34
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2026-01-01', 0, 'TEMPO INDETERMINATO', 0.59, 1.76, 11.70, 0.00, 1); -- band 3, total 2.35
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2026-01-01', 1, 'TEMPO INDETERMINATO', 0.31, 0.93, 0.00, 0.00, 2); -- band 4, total 1.24
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2026-01-01', 0, 'TEMPO INDETERMINATO', 0.31, 0.94, 0.00, 0.00, 2); -- band 4, total 1.25
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2026-01-01', 1, 'TEMPO DETERMINATO', 0.43, 1.39, 0.00, 9.61, 1); -- band 1, total 1.82
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2026-01-01', 0, 'TEMPO DETERMINATO', 0.43, 1.40, 0.00, 9.61, 1); -- band 1, total 1.83
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2026-01-01', 1, 'TEMPO DETERMINATO', 0.48, 1.57, 9.61, 11.70, 1); -- band 2, total 2.05
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2026-01-01', 0, 'TEMPO DETERMINATO', 0.48, 1.58, 9.61, 11.70, 1); -- band 2, total 2.06
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2026-01-01', 1, 'TEMPO DETERMINATO', 0.59, 1.91, 11.70, 0.00, 1); -- band 3, total 2.50
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2026-01-01', 0, 'TEMPO DETERMINATO', 0.59, 1.92, 11.70, 0.00, 1); -- band 3, total 2.51
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2026-01-01', 1, 'TEMPO DETERMINATO', 0.31, 1.01, 0.00, 0.00, 2); -- band 4, total 1.32
INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) VALUES ('2026-01-01', 0, 'TEMPO DETERMINATO', 0.31, 1.02, 0.00, 0.00, 2); -- band 4, total 1.33

-- The end of each revision: the first day of the next revision of the same CUAF and hiring type.
UPDATE tb_FasceContributi SET DataFineVal = (
    SELECT MIN(s.DataInizioVal) FROM tb_FasceContributi s
    WHERE s.CUAF = tb_FasceContributi.CUAF AND s.TipoAssunzione = tb_FasceContributi.TipoAssunzione
      AND s.DataInizioVal > tb_FasceContributi.DataInizioVal);
