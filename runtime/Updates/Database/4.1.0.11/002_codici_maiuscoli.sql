-- Movement codes are stored in upper case: the catalogue's codes, the movements, the forced
-- quantities, the payslip lines and the allowance code of the minimum wages. Every writer
-- upper-cases a code before storing it, and the views join codes with a plain "=", which keeps
-- the indexes usable. Rows already stored are brought to upper case first; a NULL code passes.

UPDATE tb_MovimentiTipi SET Codice = UPPER(Codice) WHERE Codice <> UPPER(Codice);
UPDATE tb_MovimentiTipi SET CodicePrincipale = UPPER(CodicePrincipale) WHERE CodicePrincipale <> UPPER(CodicePrincipale);
UPDATE tb_MovimentiTipi SET CodiceAccumulatore = UPPER(CodiceAccumulatore) WHERE CodiceAccumulatore <> UPPER(CodiceAccumulatore);
UPDATE tb_Movimenti SET MovimentiTipi_Codice = UPPER(MovimentiTipi_Codice) WHERE MovimentiTipi_Codice <> UPPER(MovimentiTipi_Codice);
UPDATE tb_MovimentiForzature SET MovimentiTipi_Codice = UPPER(MovimentiTipi_Codice) WHERE MovimentiTipi_Codice <> UPPER(MovimentiTipi_Codice);
UPDATE tb_Elaborato SET Voce = UPPER(Voce) WHERE Voce <> UPPER(Voce);
UPDATE tb_MinimiRetributivi SET IndennitaCodice = UPPER(IndennitaCodice) WHERE IndennitaCodice <> UPPER(IndennitaCodice);
