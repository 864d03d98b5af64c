-- The notice indemnity (INDPRE) pays days of notice not worked: its rows hold no hours of work,
-- so they count neither toward the INPS hours nor toward the sickness fund. A row typed on a day
-- worked added that day's hours a second time. The stored contributions of consolidated months
-- are kept as they are.

UPDATE tb_MovimentiTipi SET OreContributive = 0 WHERE Codice = 'INDPRE';
