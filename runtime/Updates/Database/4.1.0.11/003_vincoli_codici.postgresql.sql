-- Movement codes in upper case: the database refuses any other.
ALTER TABLE tb_MovimentiTipi ADD CONSTRAINT ck_tb_MovimentiTipi_1 CHECK (Codice = UPPER(Codice));
ALTER TABLE tb_MovimentiTipi ADD CONSTRAINT ck_tb_MovimentiTipi_2 CHECK (CodicePrincipale = UPPER(CodicePrincipale));
ALTER TABLE tb_MovimentiTipi ADD CONSTRAINT ck_tb_MovimentiTipi_3 CHECK (CodiceAccumulatore = UPPER(CodiceAccumulatore));
ALTER TABLE tb_Movimenti ADD CONSTRAINT ck_tb_Movimenti_1 CHECK (MovimentiTipi_Codice = UPPER(MovimentiTipi_Codice));
ALTER TABLE tb_MovimentiForzature ADD CONSTRAINT ck_tb_MovimentiForzature_1 CHECK (MovimentiTipi_Codice = UPPER(MovimentiTipi_Codice));
ALTER TABLE tb_Elaborato ADD CONSTRAINT ck_tb_Elaborato_1 CHECK (Voce = UPPER(Voce));
ALTER TABLE tb_MinimiRetributivi ADD CONSTRAINT ck_tb_MinimiRetributivi_1 CHECK (IndennitaCodice = UPPER(IndennitaCodice));
