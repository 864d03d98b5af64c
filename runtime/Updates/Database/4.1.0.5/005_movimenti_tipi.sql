-- The catalogue of movement types: every event of a payslip month is a movement of one of
-- these types. The rows come with the payroll's own scripts.
--
-- Visibile tells the types the system offers by default (vw_MovimentiTipi) from those it
-- only keeps for the calculation and for older data (vw_MovimentiTipiAll has every type).
-- CodicePrincipale is NULL for a main type. PredefinitoPer names the kind of day
-- ("LAVORATO", "FESTIVO") for which a main type is the default; with several, the type added
-- last (highest ID) wins.

CREATE TABLE tb_MovimentiTipi (
    ID_MovimentiTipi #IDENTITY#,
    Codice TEXT NOT NULL,
    CodicePrincipale TEXT,
    Descrizione TEXT,
    Ordinamento INTEGER NOT NULL DEFAULT 0,
    Categoria TEXT,
    Moltiplicatore DOUBLE PRECISION,
    Comportamento INTEGER,
    CodiceAccumulatore TEXT,
    RegoleAccumulatore TEXT,
    FissoDaContratto TEXT,
    ForzaQuantita DOUBLE PRECISION NOT NULL DEFAULT 0,
    PredefinitoPer TEXT,
    Azzerabile SMALLINT NOT NULL DEFAULT 0,
    FraseAzzeramento TEXT,
    DurataAccantonato INTEGER,
    Visibile SMALLINT NOT NULL DEFAULT 1
);
CREATE UNIQUE INDEX ux_tb_MovimentiTipi_1 ON tb_MovimentiTipi (Codice);

CREATE VIEW vw_MovimentiTipiAll AS
    SELECT ID_MovimentiTipi, Codice, CodicePrincipale, Descrizione, Ordinamento, Categoria, Moltiplicatore,
           Comportamento, CodiceAccumulatore, RegoleAccumulatore, FissoDaContratto, ForzaQuantita,
           PredefinitoPer, Azzerabile, FraseAzzeramento, DurataAccantonato, Visibile
    FROM tb_MovimentiTipi;

CREATE VIEW vw_MovimentiTipi AS
    SELECT ID_MovimentiTipi, Codice, CodicePrincipale, Descrizione, Ordinamento, Categoria, Moltiplicatore,
           Comportamento, CodiceAccumulatore, RegoleAccumulatore, FissoDaContratto, ForzaQuantita,
           PredefinitoPer, Azzerabile, FraseAzzeramento, DurataAccantonato, Visibile
    FROM tb_MovimentiTipi
    WHERE Visibile = 1;
