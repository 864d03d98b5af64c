-- Qualifications: the job profiles of the classification of the CCNL lavoro domestico of
-- 8/9/2020, art. 9 ("Classificazione dei lavoratori"), level by level, plus the night
-- presence of art. 11 (Tabella E). A contract stores the ID of its qualification; its pay
-- level is a separate choice.
--
-- Source: the profiles of art. 9 as reproduced on the public pages of gallasgroup.it
-- (normativa/inquadramento), fedimi.it (colf-badanti-inquadramenti) and colf-badanti.it
-- (domestici specializzati), which follow the contract text; wording shortened here.

CREATE TABLE tb_Qualifiche (
    ID_Qualifiche #IDENTITY#,
    Testo TEXT NOT NULL
);
CREATE UNIQUE INDEX ux_tb_Qualifiche_1 ON tb_Qualifiche (UPPER(Testo));

CREATE VIEW vw_Qualifiche AS
    SELECT ID_Qualifiche, Testo FROM tb_Qualifiche;

INSERT INTO tb_Qualifiche (ID_Qualifiche, Testo) VALUES
    (1, 'A - Collaboratore familiare con meno di 12 mesi di esperienza'),
    (2, 'A - Addetto alle pulizie'),
    (3, 'A - Addetto alla lavanderia'),
    (4, 'A - Aiuto di cucina'),
    (5, 'A - Stalliere'),
    (6, 'A - Assistente ad animali domestici'),
    (7, 'A - Addetto alla pulizia e annaffiatura delle aree verdi'),
    (8, 'A - Operaio comune'),
    (9, 'AS - Addetto alla compagnia di persone autosufficienti'),
    (10, 'AS - Baby sitter con mansioni occasionali di vigilanza'),
    (11, 'B - Collaboratore generico polifunzionale'),
    (12, 'B - Custode di abitazione privata'),
    (13, 'B - Addetto alla stireria'),
    (14, 'B - Cameriere'),
    (15, 'B - Giardiniere'),
    (16, 'B - Operaio qualificato'),
    (17, 'B - Autista'),
    (18, 'B - Addetto al riassetto camere e servizio di prima colazione'),
    (19, 'BS - Assistente a persone autosufficienti'),
    (20, 'BS - Assistente a bambini (baby sitter)'),
    (21, 'C - Cuoco'),
    (22, 'CS - Assistente a persone non autosufficienti (non formato)'),
    (23, 'D - Amministratore dei beni di famiglia'),
    (24, 'D - Maggiordomo'),
    (25, 'D - Governante'),
    (26, 'D - Capo cuoco'),
    (27, 'D - Capo giardiniere'),
    (28, 'D - Istitutore'),
    (29, 'DS - Assistente a persone non autosufficienti (formato)'),
    (30, 'DS - Direttore di casa'),
    (31, 'Livello unico - Addetto alla presenza notturna');
#RESEED tb_Qualifiche ID_Qualifiche#;
