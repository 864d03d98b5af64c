-- A deleted payslip month, or a deleted contract, takes its stored contribution rows with it.
-- The releases before left them behind: rows of months that have no header any more, never
-- printed (the papers read the stored rows of consolidated months only), but waiting under the
-- contract number and month for a month issued again there. They go here; the rows of every month
-- that has a header are left as they are.

DELETE FROM tb_ContributiCedolino
 WHERE NOT EXISTS (SELECT 1 FROM tb_Cedolini h
                    WHERE h.Contratti_Num = tb_ContributiCedolino.Contratto_Num
                      AND #ANNO h.Data# = tb_ContributiCedolino.Anno
                      AND #MESE h.Data# = tb_ContributiCedolino.Mese);
