-- The indemnity of the notice a resigning worker did not work is owed by her (CCNL art. 40: "In
-- caso di mancato o insufficiente preavviso, è dovuta dalla parte recedente un'indennità pari alla
-- retribuzione corrispondente al periodo di preavviso non concesso"): unless the employer waives the
-- notice, the final payslip withholds it on a deduction line of its own, its calendar days at a
-- thirtieth of the month's pay. The calculation writes it; it is no movement a user enters
-- (Visibile 0), and no pay: the gross, the contributions and the accruals do not see it. What the
-- month's pay cannot bear is owed at the end of the relationship, as any deduction.
INSERT INTO tb_MovimentiTipi (Codice, CodicePrincipale, Descrizione, Ordinamento, Categoria, Moltiplicatore,
                              Comportamento, CodiceAccumulatore, RegoleAccumulatore, FissoDaContratto, ForzaQuantita,
                              PredefinitoPer, Azzerabile, FraseAzzeramento, DurataAccantonato, Visibile,
                              OreContributive) VALUES
    ('_PREAVVISO', NULL, 'INDENNITÀ DI MANCATO PREAVVISO A CARICO DEL LAVORATORE', 645, 'LIQUIDAZIONE', 1, 2, NULL, NULL,
     NULL, 0, NULL, 0, NULL, NULL, 0, 0);
