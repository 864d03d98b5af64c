-- The payslip lines of deductions a month's pay cannot bear: a payslip never asks the worker to
-- sign a negative net. The part of the deductions beyond the month's pay stands on an earnings line
-- that brings the net to 0,00 and is withheld by the next payslip on a deduction line of its own; in
-- the month the relationship ends, which has no next payslip, it is what the worker owes the
-- employer. The calculation writes them; they are no movement a user enters (Visibile 0), and no
-- pay: the gross, the contributions and the accruals do not see them. Months consolidated before
-- are kept as they were computed: the first month that carries an amount is the next one computed.
INSERT INTO tb_MovimentiTipi (Codice, CodicePrincipale, Descrizione, Ordinamento, Categoria, Moltiplicatore,
                              Comportamento, CodiceAccumulatore, RegoleAccumulatore, FissoDaContratto, ForzaQuantita,
                              PredefinitoPer, Azzerabile, FraseAzzeramento, DurataAccantonato, Visibile,
                              OreContributive) VALUES
    ('_RECUPERO', NULL, 'RECUPERO TRATTENUTE NON RECUPERATE NEL CEDOLINO PRECEDENTE', 820, NULL, 1, 4, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 0, 0),
    ('_NONRECUPERATE', NULL, 'TRATTENUTE NON RECUPERATE NEL MESE, DA RECUPERARE NEL CEDOLINO SUCCESSIVO', 830, NULL, 1, 4, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 0, 0),
    ('_DOVUTO', NULL, 'TRATTENUTE NON RECUPERATE A FINE RAPPORTO', 840, NULL, 1, 4, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 0, 0);
