-- The board and lodging values of 2026: from 1 January 2026 a meal (PASTO, "pranzo e/o colazione",
-- priced as "cena") is worth 2,33 and a night (PERNOTTAMENTO, "alloggio") 2,00, 6,66 a day
-- (CCNL lavoro domestico, Tabella F; Commissione nazionale, accordo of 11/2/2026, values from
-- 1/1/2026, read at https://www.ecnews.it/lavoro/rapporto-di-lavoro/diritto-sindacale/lavoro-domestico-pubblicati-minimi-anno-2026 ;
-- the day total also at https://cvpremium.it/retribuzione-lavoro-domestico-2026-nuovi-minimi-per-colf-e-badanti ;
-- see Data/README-fonti.md). Until now the 2025 versions (2,31 and 1,98) had no end, so every
-- month and letter of 2026 priced board with them.
--
-- A version the office has already entered from 1 January 2026 stays as it is; a version entered
-- from another day stays too, and the 2026 one runs up to it. The ends of the two chains are then
-- written again as the allowances window writes them: a version ends on the first day of the next
-- one, the newest has no end (the 2025 versions now end on 1 January 2026).

INSERT INTO tb_Parametri (NomeParametro, DataInizioVal, ValoreNum)
SELECT 'PASTO', '2026-01-01', 2.33
 WHERE NOT EXISTS (SELECT 1 FROM tb_Parametri WHERE NomeParametro = 'PASTO' AND DataInizioVal = '2026-01-01');

INSERT INTO tb_Parametri (NomeParametro, DataInizioVal, ValoreNum)
SELECT 'PERNOTTAMENTO', '2026-01-01', 2.00
 WHERE NOT EXISTS (SELECT 1 FROM tb_Parametri WHERE NomeParametro = 'PERNOTTAMENTO' AND DataInizioVal = '2026-01-01');

UPDATE tb_Parametri
   SET DataFineVal = (SELECT MIN(p.DataInizioVal) FROM tb_Parametri p
                       WHERE p.NomeParametro = tb_Parametri.NomeParametro
                         AND p.DataInizioVal > tb_Parametri.DataInizioVal)
 WHERE NomeParametro IN ('PASTO', 'PERNOTTAMENTO');
