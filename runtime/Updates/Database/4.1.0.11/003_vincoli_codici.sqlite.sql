-- Movement codes in upper case: the database refuses any other. SQLite cannot add a
-- constraint to a table that exists: triggers refuse the same rows.

CREATE TRIGGER ck_tb_MovimentiTipi_1_ins BEFORE INSERT ON tb_MovimentiTipi
WHEN NEW.Codice <> UPPER(NEW.Codice)
BEGIN
    SELECT RAISE(ABORT, 'CHECK constraint failed: Codice = UPPER(Codice)');
END;

CREATE TRIGGER ck_tb_MovimentiTipi_1_upd BEFORE UPDATE OF Codice ON tb_MovimentiTipi
WHEN NEW.Codice <> UPPER(NEW.Codice)
BEGIN
    SELECT RAISE(ABORT, 'CHECK constraint failed: Codice = UPPER(Codice)');
END;

CREATE TRIGGER ck_tb_MovimentiTipi_2_ins BEFORE INSERT ON tb_MovimentiTipi
WHEN NEW.CodicePrincipale <> UPPER(NEW.CodicePrincipale)
BEGIN
    SELECT RAISE(ABORT, 'CHECK constraint failed: CodicePrincipale = UPPER(CodicePrincipale)');
END;

CREATE TRIGGER ck_tb_MovimentiTipi_2_upd BEFORE UPDATE OF CodicePrincipale ON tb_MovimentiTipi
WHEN NEW.CodicePrincipale <> UPPER(NEW.CodicePrincipale)
BEGIN
    SELECT RAISE(ABORT, 'CHECK constraint failed: CodicePrincipale = UPPER(CodicePrincipale)');
END;

CREATE TRIGGER ck_tb_MovimentiTipi_3_ins BEFORE INSERT ON tb_MovimentiTipi
WHEN NEW.CodiceAccumulatore <> UPPER(NEW.CodiceAccumulatore)
BEGIN
    SELECT RAISE(ABORT, 'CHECK constraint failed: CodiceAccumulatore = UPPER(CodiceAccumulatore)');
END;

CREATE TRIGGER ck_tb_MovimentiTipi_3_upd BEFORE UPDATE OF CodiceAccumulatore ON tb_MovimentiTipi
WHEN NEW.CodiceAccumulatore <> UPPER(NEW.CodiceAccumulatore)
BEGIN
    SELECT RAISE(ABORT, 'CHECK constraint failed: CodiceAccumulatore = UPPER(CodiceAccumulatore)');
END;

CREATE TRIGGER ck_tb_Movimenti_1_ins BEFORE INSERT ON tb_Movimenti
WHEN NEW.MovimentiTipi_Codice <> UPPER(NEW.MovimentiTipi_Codice)
BEGIN
    SELECT RAISE(ABORT, 'CHECK constraint failed: MovimentiTipi_Codice = UPPER(MovimentiTipi_Codice)');
END;

CREATE TRIGGER ck_tb_Movimenti_1_upd BEFORE UPDATE OF MovimentiTipi_Codice ON tb_Movimenti
WHEN NEW.MovimentiTipi_Codice <> UPPER(NEW.MovimentiTipi_Codice)
BEGIN
    SELECT RAISE(ABORT, 'CHECK constraint failed: MovimentiTipi_Codice = UPPER(MovimentiTipi_Codice)');
END;

CREATE TRIGGER ck_tb_MovimentiForzature_1_ins BEFORE INSERT ON tb_MovimentiForzature
WHEN NEW.MovimentiTipi_Codice <> UPPER(NEW.MovimentiTipi_Codice)
BEGIN
    SELECT RAISE(ABORT, 'CHECK constraint failed: MovimentiTipi_Codice = UPPER(MovimentiTipi_Codice)');
END;

CREATE TRIGGER ck_tb_MovimentiForzature_1_upd BEFORE UPDATE OF MovimentiTipi_Codice ON tb_MovimentiForzature
WHEN NEW.MovimentiTipi_Codice <> UPPER(NEW.MovimentiTipi_Codice)
BEGIN
    SELECT RAISE(ABORT, 'CHECK constraint failed: MovimentiTipi_Codice = UPPER(MovimentiTipi_Codice)');
END;

CREATE TRIGGER ck_tb_Elaborato_1_ins BEFORE INSERT ON tb_Elaborato
WHEN NEW.Voce <> UPPER(NEW.Voce)
BEGIN
    SELECT RAISE(ABORT, 'CHECK constraint failed: Voce = UPPER(Voce)');
END;

CREATE TRIGGER ck_tb_Elaborato_1_upd BEFORE UPDATE OF Voce ON tb_Elaborato
WHEN NEW.Voce <> UPPER(NEW.Voce)
BEGIN
    SELECT RAISE(ABORT, 'CHECK constraint failed: Voce = UPPER(Voce)');
END;

CREATE TRIGGER ck_tb_MinimiRetributivi_1_ins BEFORE INSERT ON tb_MinimiRetributivi
WHEN NEW.IndennitaCodice <> UPPER(NEW.IndennitaCodice)
BEGIN
    SELECT RAISE(ABORT, 'CHECK constraint failed: IndennitaCodice = UPPER(IndennitaCodice)');
END;

CREATE TRIGGER ck_tb_MinimiRetributivi_1_upd BEFORE UPDATE OF IndennitaCodice ON tb_MinimiRetributivi
WHEN NEW.IndennitaCodice <> UPPER(NEW.IndennitaCodice)
BEGIN
    SELECT RAISE(ABORT, 'CHECK constraint failed: IndennitaCodice = UPPER(IndennitaCodice)');
END;
