-- The additional communication texts: named texts an office adds to the body of the e-mails that
-- carry its documents. A name is unique without regard to letter case; the text is written after
-- the name, by its own command.

CREATE TABLE tb_Email (
    ID_Email #IDENTITY#,
    Nome TEXT NOT NULL,
    Testo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX ux_tb_Email_1 ON tb_Email (UPPER(Nome));
