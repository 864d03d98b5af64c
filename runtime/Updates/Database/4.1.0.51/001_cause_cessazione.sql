-- The cause of the end of a relationship, recorded by the dismissal command with the end's day:
-- 0 a dismissal by the employer, 1 a resignation by the worker, 2 a fixed-term contract ending on
-- its term. One end per contract: a new end replaces the row of an earlier one, and undoing the
-- end removes it. An end recorded before the causes were (a row missing) reads as the term when a
-- fixed-term contract ended on it, otherwise as a dismissal; the notes those ends wrote stay.
CREATE TABLE tb_CessazioniContratti (
    Contratto_Num TEXT NOT NULL,
    DataLic DATE NOT NULL,
    Causa SMALLINT NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX ux_tb_CessazioniContratti_1 ON tb_CessazioniContratti (Contratto_Num);
