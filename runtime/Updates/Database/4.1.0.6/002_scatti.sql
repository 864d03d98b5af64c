-- Seniority increments of a contract: one row per step of the schedule, Numero 0 being the
-- starting entry (dated the 1st of the month after hiring) and 1 .. 7 the increments, one
-- every two years. Valore is the step's increment, ValoreTotale the running total, both in
-- the pay unit of the revision in force on DataScatto (per month or per hour). ValidoFinoAl
-- is the DataScatto of the contract's next row (NULL on the last one), so every date from
-- the first step on falls in exactly one row.
CREATE TABLE tb_Scatti (
    Contratto_Num TEXT NOT NULL,
    DataScatto DATE NOT NULL,
    Numero INTEGER NOT NULL,
    Valore DOUBLE PRECISION NOT NULL DEFAULT 0,
    ValoreTotale DOUBLE PRECISION NOT NULL DEFAULT 0,
    ValidoFinoAl DATE
);
CREATE UNIQUE INDEX ux_tb_Scatti_1 ON tb_Scatti (Contratto_Num, DataScatto);
CREATE UNIQUE INDEX ux_tb_Scatti_2 ON tb_Scatti (Contratto_Num, Numero);

CREATE VIEW vw_Scatti AS
    SELECT Contratto_Num, DataScatto, Numero, Valore, ValoreTotale, ValidoFinoAl
    FROM tb_Scatti;
