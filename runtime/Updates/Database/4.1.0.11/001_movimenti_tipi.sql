-- The catalogue of movement types the payroll works with.
--
-- OreContributive marks the types whose rows hold minutes of paid time that count as hours for
-- the INPS contributions and the sickness fund (an increase on timetable hours, such as the night
-- supplement ORD20, is not counted twice).
--
-- Columns of the rows: Comportamento is the unit of the quantities (0 days for monthly pay and
-- hours for hourly pay, 1 hours stored as minutes, 2 days, 3 a number, 4 an amount);
-- Moltiplicatore the share of the pay rate the type is paid at (national contract for domestic
-- work, art. 14-15 for overtime, art. 26 for sickness; INPS and INAIL pay their own parts);
-- CodiceAccumulatore the accrual a payout draws on; RegoleAccumulatore the units shown and typed
-- in the month's values box (VALUTA euro, PERCENT percent, QTA a plain number); FissoDaContratto
-- takes the month's quantity from the contract's meals or nights; PredefinitoPer gives the types
-- the automatic operations write on a worked day (ORD) and on a holiday (FES). Types the user
-- enters are listed (Visibile 1); types the calculation writes and monthly values are hidden.
-- Codes are upper case, without an inner "_" (the month page splits its keys on it).
ALTER TABLE tb_MovimentiTipi ADD COLUMN OreContributive SMALLINT NOT NULL DEFAULT 0;

INSERT INTO tb_MovimentiTipi (Codice, CodicePrincipale, Descrizione, Ordinamento, Categoria, Moltiplicatore,
                              Comportamento, CodiceAccumulatore, RegoleAccumulatore, FissoDaContratto, ForzaQuantita,
                              PredefinitoPer, Azzerabile, FraseAzzeramento, DurataAccantonato, Visibile,
                              OreContributive) VALUES
    ('ORD', NULL, 'LAVORO ORDINARIO', 10, 'LAVORATO', 1, 0, NULL, NULL, NULL, 0, 'LAVORATO', 0, NULL, NULL, 1, 1),
    ('_SCATTI', NULL, 'SCATTI DI ANZIANITÀ', 20, NULL, 1, 4, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 0, 0),
    ('_SUPERMINIMO', NULL, 'SUPERMINIMO', 30, NULL, 1, 4, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 0, 0),
    ('INDENNITAFUNZIONE', NULL, 'INDENNITÀ DI FUNZIONE', 40, 'VALORE_MENSILE_INDENNITA', 1, 4, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 0, 0),
    ('STR25', NULL, 'STRAORDINARIO DIURNO +25%', 100, 'LAVORATO', 1.25, 1, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 1),
    ('STR50', NULL, 'STRAORDINARIO NOTTURNO +50%', 110, 'LAVORATO', 1.5, 1, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 1),
    ('STR60', NULL, 'STRAORDINARIO DOMENICALE/FESTIVO +60%', 120, 'LAVORATO', 1.6, 1, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 1),
    ('STR10', NULL, 'ORE ECCEDENTI LE 40 SETTIMANALI +10%', 130, 'LAVORATO', 1.1, 1, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 1),
    ('STR60GG', NULL, 'LAVORO DOMENICALE/FESTIVO A GIORNATA +60%', 140, 'LAVORATO', 1.6, 2, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 0, 1),
    ('ORD20', NULL, 'MAGGIORAZIONE LAVORO NOTTURNO 20%', 150, 'LAVORATO', 0.2, 1, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 0),
    ('ORD40', NULL, 'LAVORO NEL RIPOSO NON DOMENICALE +40%', 160, 'LAVORATO', 1.4, 1, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 1),
    ('FES', NULL, 'FESTIVITÀ', 200, 'NON_LAVORATO', 1, 2, NULL, NULL, NULL, 0, 'FESTIVO', 0, NULL, NULL, 1, 1),
    ('FER', NULL, 'FERIE', 210, 'NON_LAVORATO', 1, 2, '_FER', NULL, NULL, 0, NULL, 1, 'Ferie non godute (pagate senza assenza)', NULL, 1, 1),
    ('PRGG', NULL, 'PERMESSO RETRIBUITO A GIORNI', 220, 'NON_LAVORATO', 1, 2, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 1),
    ('PROR', NULL, 'PERMESSO RETRIBUITO A ORE', 230, 'NON_LAVORATO', 1, 1, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 1),
    ('VISMED', NULL, 'PERMESSO PER VISITE MEDICHE', 240, 'NON_LAVORATO', 1, 1, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 1),
    ('FORM', NULL, 'PERMESSO PER FORMAZIONE PROFESSIONALE', 250, 'NON_LAVORATO', 1, 1, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 1),
    ('MAL50', NULL, 'MALATTIA RETRIBUITA AL 50%', 300, 'NON_LAVORATO', 0.5, 2, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 1),
    ('MAL100', NULL, 'MALATTIA RETRIBUITA AL 100%', 310, 'NON_LAVORATO', 1, 2, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 1),
    ('MAL', NULL, 'MALATTIA NON RETRIBUITA', 320, 'NON_LAVORATO', 0, 2, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 0),
    ('INF', NULL, 'INFORTUNIO A CARICO DEL DATORE', 330, 'NON_LAVORATO', 1, 2, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 1),
    ('INAIL', NULL, 'INFORTUNIO A CARICO INAIL', 340, 'NON_LAVORATO', 0, 2, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 0),
    ('MAT', NULL, 'MATERNITÀ A CARICO INPS', 350, 'NON_LAVORATO', 0, 2, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 0),
    ('PNR', NULL, 'PERMESSO NON RETRIBUITO', 400, 'NON_LAVORATO', 0, 2, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 0),
    ('ASS', NULL, 'ASSENZA NON RETRIBUITA', 410, 'NON_LAVORATO', 1, 1, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 0),
    ('_PASTI', NULL, 'VITTO - PASTI DEL MESE', 500, 'VALORE_MENSILE_AUTOMATICO', 1, 3, NULL, 'UM_VIEW=QTA,UM_EDIT=QTA', 'Pasti', 0, NULL, 0, NULL, NULL, 0, 0),
    ('_PERNOTT', NULL, 'ALLOGGIO - PERNOTTAMENTI DEL MESE', 510, 'VALORE_MENSILE_AUTOMATICO', 1, 3, NULL, 'UM_VIEW=QTA,UM_EDIT=QTA', 'Pernott', 0, NULL, 0, NULL, NULL, 0, 0),
    ('_PREMIOUT', NULL, 'PREMIO UNA TANTUM', 520, 'VALORE_MENSILE_AUTOMATICO', 1, 4, NULL, 'UM_VIEW=VALUTA,UM_EDIT=VALUTA', NULL, 0, NULL, 0, NULL, NULL, 0, 0),
    ('TFR', NULL, 'TRATTAMENTO DI FINE RAPPORTO', 600, 'VALORE_MENSILE_AUTOMATICO', 1, 4, '_TFR', 'UM_VIEW=VALUTA,UM_EDIT=PERCENT', NULL, 0, NULL, 0, NULL, NULL, 0, 0),
    ('TREDICESIMA', NULL, 'TREDICESIMA MENSILITÀ', 610, 'VALORE_MENSILE', 1, 4, '_TREDICESIMA', NULL, NULL, 0, NULL, 0, NULL, NULL, 0, 0),
    ('RIVTFR', NULL, 'RIVALUTAZIONE TFR', 620, 'LIQUIDAZIONE', 1, 4, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 0, 0),
    ('FERLIC', NULL, 'INDENNITÀ FERIE NON GODUTE', 630, 'LIQUIDAZIONE', 1, 1, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 0, 1),
    ('INDPRE', NULL, 'INDENNITÀ SOSTITUTIVA DEL PREAVVISO', 640, 'LIQUIDAZIONE', 1, 2, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 1, 1),
    ('_FER', NULL, 'RATEO FERIE', 700, 'ACCANTONAMENTO', 1, 3, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 0, 0),
    ('_TREDICESIMA', NULL, 'RATEO TREDICESIMA', 710, 'ACCANTONAMENTO', 1, 4, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 0, 0),
    ('_TFR', NULL, 'RATEO TFR', 720, 'ACCANTONAMENTO', 1, 4, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 0, 0),
    ('_CONTRIBUTI', NULL, 'CONTRIBUTI INPS (QUOTA LAVORATORE)', 800, NULL, 1, 4, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 0, 0),
    ('_CASSAMAL', NULL, 'CASSA MALATTIA (QUOTA LAVORATORE)', 810, NULL, 1, 4, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, 0, 0);
