-- The TFR revaluation coefficient of June 2025, which no page published: computed with the rule
-- of art. 2120 of the civil code from an index derived from July's published change.
--
-- July 2025 = 121,8 "in aumento dello 0,4% rispetto al mese precedente" gives June = 121,3
-- (121,8 / 1,004 = 121,31; 121,4 would be +0,3%), in base 2015 = 100. With December 2024 =
-- 120,2: 1.5 x 6 / 12 + 0.75 x (121.3 / 120.2 - 1) x 100 = 0.75 + 0.686356 = 1.436356.
--
-- Stato 'calcolato' (not seen published, computed with the rule from an index), Fonte the page
-- the index was derived from. A dismissal from 15 June to 14 July 2025 takes this coefficient.
-- A coefficient the office has already entered for the month ('ufficio') stays as it is: the
-- office chose it, and its months may be consolidated; a row holding only an index gets the
-- figures.

UPDATE tb_RivalutazioneTFR
   SET IndiceFOI = 121.3, BaseFOI = 2015, Coefficiente = 1.436356, Stato = 'calcolato',
       Fonte = 'https://www.confindustria.aq.it/post/coefficiente-di-rivalutazione-del-tfr-luglio-2025'
 WHERE Anno = 2025 AND Mese = 6 AND Coefficiente IS NULL;

INSERT INTO tb_RivalutazioneTFR (Anno, Mese, IndiceFOI, BaseFOI, Coefficiente, Stato, Fonte)
SELECT 2025, 6, 121.3, 2015, 1.436356, 'calcolato',
       'https://www.confindustria.aq.it/post/coefficiente-di-rivalutazione-del-tfr-luglio-2025'
 WHERE NOT EXISTS (SELECT 1 FROM tb_RivalutazioneTFR WHERE Anno = 2025 AND Mese = 6);
