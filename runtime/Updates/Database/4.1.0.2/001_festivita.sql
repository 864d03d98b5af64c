-- Holidays of the national collective contract for domestic work.
--
-- tb_Festivita holds one row per holiday: day and month, the year when the holiday falls in
-- that year only (NULL: every year), and the Attivo flag (0 leaves the row out without
-- deleting it). Easter Monday and the patron saint of the place of work are not rows: the
-- date service computes Easter Monday, and the patron's day is a date of each contract.
--
-- Source of the data: CCNL lavoro domestico of 8/9/2020, art. 16 (the list of holidays, the
-- same as art. 17 of the earlier CCNL): 1/1, 6/1, Easter Monday, 25/4, 1/5, 2/6, 15/8, 1/11,
-- 8/12, 25/12, 26/12 and the patron saint of the place of work. 4 October (San Francesco
-- d'Assisi, patron of Italy) is a national holiday from 2026 under L. 27 maggio 1949 n. 260
-- art. 2 as amended by the law approved by the Senate on 1/10/2025; the CCNL counts "le
-- giornate riconosciute tali dalla legislazione vigente". Read at colfebadantionline.it,
-- acliromaservizi.it, webcolf.com (CCNL list) and iqnotizie.it, quotidiano.net,
-- anteprima24.it (4 October).

CREATE TABLE tb_Festivita (
    Descrizione TEXT,
    Attivo SMALLINT NOT NULL DEFAULT 0,
    Giorno INTEGER NOT NULL,
    Mese INTEGER NOT NULL,
    Anno INTEGER
);
CREATE INDEX ix_tb_Festivita_1 ON tb_Festivita (Mese, Giorno);

CREATE VIEW vw_Festivita AS
    SELECT Descrizione, Attivo, Giorno, Mese, Anno FROM tb_Festivita;

INSERT INTO tb_Festivita (Descrizione, Attivo, Giorno, Mese, Anno) VALUES ('Capodanno', 1, 1, 1, NULL);
INSERT INTO tb_Festivita (Descrizione, Attivo, Giorno, Mese, Anno) VALUES ('Epifania', 1, 6, 1, NULL);
INSERT INTO tb_Festivita (Descrizione, Attivo, Giorno, Mese, Anno) VALUES ('Festa della Liberazione', 1, 25, 4, NULL);
INSERT INTO tb_Festivita (Descrizione, Attivo, Giorno, Mese, Anno) VALUES ('Festa del Lavoro', 1, 1, 5, NULL);
INSERT INTO tb_Festivita (Descrizione, Attivo, Giorno, Mese, Anno) VALUES ('Festa della Repubblica', 1, 2, 6, NULL);
INSERT INTO tb_Festivita (Descrizione, Attivo, Giorno, Mese, Anno) VALUES ('Assunzione (Ferragosto)', 1, 15, 8, NULL);
INSERT INTO tb_Festivita (Descrizione, Attivo, Giorno, Mese, Anno) VALUES ('Ognissanti', 1, 1, 11, NULL);
INSERT INTO tb_Festivita (Descrizione, Attivo, Giorno, Mese, Anno) VALUES ('Immacolata Concezione', 1, 8, 12, NULL);
INSERT INTO tb_Festivita (Descrizione, Attivo, Giorno, Mese, Anno) VALUES ('Natale', 1, 25, 12, NULL);
INSERT INTO tb_Festivita (Descrizione, Attivo, Giorno, Mese, Anno) VALUES ('Santo Stefano', 1, 26, 12, NULL);

-- 4 October holds from 2026 on: a row for each year, since a row either names its year or
-- recurs in every year.
INSERT INTO tb_Festivita (Descrizione, Attivo, Giorno, Mese, Anno)
    WITH RECURSIVE anni (Anno) AS (
        SELECT 2026
        UNION ALL
        SELECT Anno + 1 FROM anni WHERE Anno < 2199
    )
    SELECT 'San Francesco d''Assisi, patrono d''Italia', 1, 4, 10, Anno FROM anni;
