-- Sickness fund of domestic work (the health fund of the national collective contract, paid per
-- hour paid together with the quarterly INPS contributions under organisation code F2): the rate
-- per hour of the worker (ContrDip, withheld from the pay) and of the employer (ContrDat), one
-- version per start date, DataFineVal being the start of the next version (NULL while open). A
-- month takes the version in force on its first day.
--
-- Rates (sources in Data/README-fonti.md):
-- * from 1 January 2021, 0.06 an hour: 0.02 worker and 0.04 employer (CCNL lavoro domestico
--   8/9/2020, art. 53, contributi di assistenza contrattuale, from the first quarter 2021);
--   unchanged in 2026;
-- * before, 0.03 an hour: 0.01 worker and 0.02 employer (the fund's regulation, art. 5, under
--   the previous contract); its start date was not read, so it starts at the missing date.
CREATE TABLE tb_CassaMalattia (
    ID_CassaMalattia #IDENTITY#,
    DataInizioVal DATE NOT NULL,
    DataFineVal DATE,
    ContrDip DOUBLE PRECISION NOT NULL,
    ContrDat DOUBLE PRECISION NOT NULL,
    CodiceVersamento TEXT,
    Fonte TEXT
);
CREATE UNIQUE INDEX ux_tb_CassaMalattia_1 ON tb_CassaMalattia (DataInizioVal);

INSERT INTO tb_CassaMalattia (DataInizioVal, DataFineVal, ContrDip, ContrDat, CodiceVersamento, Fonte) VALUES
    ('1900-01-01', '2021-01-01', 0.01, 0.02, 'F2', 'Cas.Sa.Colf, regolamento art. 5 (contratto precedente); data di inizio non nota'),
    ('2021-01-01', NULL, 0.02, 0.04, 'F2', 'CCNL lavoro domestico 8/9/2020, art. 53, dal primo trimestre 2021; invariato nel 2026');
