-- Who consolidated a payslip month, and when, stored with the month as it is consolidated: the
-- warning of a change typed into a month consolidated by another workstation names them. Months
-- consolidated before keep their rows as they are; for them the warning still reads the log.

ALTER TABLE tb_Cedolini ADD COLUMN ConsolidatoDa TEXT;
ALTER TABLE tb_Cedolini ADD COLUMN ConsolidatoIl TIMESTAMP;
