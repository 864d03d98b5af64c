-- The views through which the program reads contracts: one row per revision (vw_Contratti),
-- one row per contract for the lists (vw_Contratti_Ordinamento) and the short list of the
-- contract picker (vw_Contratti_Riassunto). Every payslip reads its contract here, so the
-- pay the payroll uses is worked out here from the stored revision and the minimum wage.

-- The minimum wage that goes with a revision: the row of tb_MinimiRetributivi whose Codice is
-- the revision's Livello_Cod (compared without regard to letter case) and which is valid on
-- the revision's first day (started on or before it, not ended on or before it: on the first
-- day of a new revision of the minimum-wage table the new row counts). A revision whose level
-- has no row valid on that day gets no minimum: value 0, pay method -1, no allowance.
--   ValoreMinimiRetr              the minimum's Valore (per month or per hour)
--   MetodoRetribuzioneMinimiRetr  the minimum's Tipologia: 0 monthly, 1 hourly
--   IndennitaCodice, IndennitaValore  the allowance that goes with the level (its movement
--                                 code and monthly amount), '' and 0 when none
CREATE VIEW vw_Contratti_Minimo AS
    SELECT c.ID_Contratti,
           COALESCE(m.Valore, 0) AS ValoreMinimiRetr,
           COALESCE(m.Tipologia, -1) AS MetodoRetribuzioneMinimiRetr,
           COALESCE(m.IndennitaCodice, '') AS IndennitaCodice,
           COALESCE(m.IndennitaValore, 0) AS IndennitaValore
    FROM tb_Contratti c
    LEFT JOIN tb_MinimiRetributivi m
        ON m.Codice = (SELECT m2.Codice FROM tb_MinimiRetributivi m2
                       WHERE UPPER(m2.Codice) = UPPER(c.Livello_Cod) AND m2.DataInizioVal <= c.DataInizioVal
                         AND (m2.DataFineVal > c.DataInizioVal OR m2.DataFineVal IS NULL)
                       ORDER BY m2.DataInizioVal DESC, m2.Codice LIMIT 1)
       AND m.DataInizioVal = (SELECT m3.DataInizioVal FROM tb_MinimiRetributivi m3
                              WHERE UPPER(m3.Codice) = UPPER(c.Livello_Cod) AND m3.DataInizioVal <= c.DataInizioVal
                                AND (m3.DataFineVal > c.DataInizioVal OR m3.DataFineVal IS NULL)
                              ORDER BY m3.DataInizioVal DESC, m3.Codice LIMIT 1);

-- The pay of a revision, monthly (PagaMen) and hourly (PagaOra):
-- * pay not linked to the minimum (PagaCollegataMinimo 0): the stored figures, as typed and
--   derived when the revision was saved;
-- * pay linked to the minimum (PagaCollegataMinimo 1, the stored figures being 0): the
--   minimum valid on the revision's first day. The figure in the minimum's own unit is the
--   minimum itself; the other one is converted with 4.33 weeks a month and the revision's
--   weekly hours OreSett, as the contract's own derived figures do:
--     monthly minimum (Tipologia 0): PagaMen = minimum, PagaOra = minimum / (4.33 x OreSett),
--                                    0 when OreSett is 0;
--     hourly minimum (Tipologia 1):  PagaOra = minimum, PagaMen = minimum x 4.33 x OreSett;
--     no minimum:                    both 0.
--   The contract's MetodoRetribuzione then chooses which of the two the payroll pays by
--   (0 PagaMen, 1 PagaOra). The figures are not cut to four decimals.
CREATE VIEW vw_Contratti_Paga AS
    SELECT c.ID_Contratti,
           CASE WHEN c.PagaCollegataMinimo = 1 THEN
                CASE x.MetodoRetribuzioneMinimiRetr
                    WHEN 0 THEN x.ValoreMinimiRetr
                    WHEN 1 THEN x.ValoreMinimiRetr * 4.33 * c.OreSett
                    ELSE 0 END
                ELSE c.PagaMen END AS PagaMen,
           CASE WHEN c.PagaCollegataMinimo = 1 THEN
                CASE x.MetodoRetribuzioneMinimiRetr
                    WHEN 0 THEN CASE WHEN c.OreSett > 0 THEN x.ValoreMinimiRetr / (4.33 * c.OreSett) ELSE 0 END
                    WHEN 1 THEN x.ValoreMinimiRetr
                    ELSE 0 END
                ELSE c.PagaOra END AS PagaOra,
           x.ValoreMinimiRetr, x.MetodoRetribuzioneMinimiRetr, x.IndennitaCodice, x.IndennitaValore
    FROM tb_Contratti c
    JOIN vw_Contratti_Minimo x ON x.ID_Contratti = c.ID_Contratti;

-- One row per revision, with every stored column of tb_Contratti and:
-- * PagaMen, PagaOra: the pay of vw_Contratti_Paga (the minimum when the pay is linked to it);
-- * Superminimo: with SuperminimoAutomatico the gross pay RetribuzioneLorda less the base pay
--   in the unit of the pay method (PagaMen for monthly pay, PagaOra for hourly pay; 0 while
--   the method is not chosen); otherwise the stored amount. A gross pay below the base gives
--   a negative amount, which the contract check reports;
-- * VittoAlloggio: the stored Convivenza (live-in: 0 no, 1 yes, -1 not chosen);
-- * Stato: 'LIC' when the contract was closed by dismissal (DataLic is not the missing date
--   01/01/1900), a single blank otherwise;
-- * CognomeDip/NomeDip, CognomeDat/NomeDat, CognomePAss/NomePAss: the names of the worker, the
--   employer and the assisted person ('' when the code names no person);
-- * OrariDiLavoroCount: the slots of the revision's own timetable (the rows stored under its
--   number and first day);
-- * IndennitaCodice, IndennitaValore, ValoreMinimiRetr, MetodoRetribuzioneMinimiRetr: of the
--   minimum that goes with the revision (vw_Contratti_Minimo);
-- * DataInizioVal_Contratto: the revision's first day.
CREATE VIEW vw_Contratti AS
    SELECT c.ID_Contratti, c.NumContratto, c.DataInizioVal, c.DataFineVal,
           c.Anagrafiche_Dip_Codice, c.Anagrafiche_Dat_Codice, c.Anagrafiche_PAss_Codice,
           c.IndLuogoLav, c.CapLuogoLav, c.CittaLuogoLav, c.ProvLuogoLav,
           c.Qualifiche_ID, c.Livello_Cod, c.Cuaf, c.DataAss, c.DataFineContratto, c.DataLic,
           c.TipoAssunzione, c.DataIni, c.DataPatrono, c.GiornoRip, c.Pernott, c.Pasti,
           c.TredicesimaCompreso, c.TfrCompreso, c.FerieCompreso,
           p.PagaMen, p.PagaOra, c.OreSett, c.OreGiorn,
           CASE WHEN c.SuperminimoAutomatico = 1 THEN
                CASE c.MetodoRetribuzione
                    WHEN 0 THEN c.RetribuzioneLorda - p.PagaMen
                    WHEN 1 THEN c.RetribuzioneLorda - p.PagaOra
                    ELSE 0 END
                ELSE c.Superminimo END AS Superminimo,
           c.SedeInps, c.CodInps, c.MetodoRetribuzione, c.Note,
           c.ServContratto, c.ServBusta, c.ServBollettino, c.ServCUD,
           c.Convivenza, c.Convivenza AS VittoAlloggio,
           c.PagaCollegataMinimo, c.SuperminimoAutomatico, c.RetribuzioneLorda,
           c.ScattiAutomatici, c.ValoreScatti, c.AddebitoFERNG, c.CassaMalattia, c.TredDicAuto,
           c.TipoComunicazioni, c.ContrSoloDatore, c.CassaSoloDatore, c.ModCalcoloContributi,
           CASE WHEN c.DataLic <> '1900-01-01' THEN 'LIC' ELSE ' ' END AS Stato,
           COALESCE(dip.Cognome, '') AS CognomeDip, COALESCE(dip.Nome, '') AS NomeDip,
           COALESCE(dat.Cognome, '') AS CognomeDat, COALESCE(dat.Nome, '') AS NomeDat,
           COALESCE(pas.Cognome, '') AS CognomePAss, COALESCE(pas.Nome, '') AS NomePAss,
           (SELECT COUNT(*) FROM tb_OrariLavoroDip o
            WHERE o.Contratti_NumContratto = c.NumContratto AND o.DataInizioVal = c.DataInizioVal) AS OrariDiLavoroCount,
           p.IndennitaCodice, p.IndennitaValore,
           c.DataInizioVal AS DataInizioVal_Contratto,
           p.MetodoRetribuzioneMinimiRetr, p.ValoreMinimiRetr
    FROM tb_Contratti c
    JOIN vw_Contratti_Paga p ON p.ID_Contratti = c.ID_Contratti
    LEFT JOIN tb_Anagrafiche dip ON dip.Codice = c.Anagrafiche_Dip_Codice
    LEFT JOIN tb_Anagrafiche dat ON dat.Codice = c.Anagrafiche_Dat_Codice
    LEFT JOIN tb_Anagrafiche pas ON pas.Codice = c.Anagrafiche_PAss_Codice;

-- The contract lists: one row per contract, its newest revision (the one whose first day is
-- the latest), with the columns of vw_Contratti; searched by number and by the persons'
-- names, sorted by number, state, names or dismissal date.
CREATE VIEW vw_Contratti_Ordinamento AS
    SELECT v.*
    FROM vw_Contratti v
    WHERE v.DataInizioVal = (SELECT MAX(c2.DataInizioVal) FROM tb_Contratti c2 WHERE c2.NumContratto = v.NumContratto);

-- The contract picker: one row per contract with its state, the employer and the worker as
-- surname and name, and the first day of its first revision.
CREATE VIEW vw_Contratti_Riassunto AS
    SELECT v.NumContratto, v.Stato,
           v.CognomeDat || ' ' || v.NomeDat AS Datore,
           v.CognomeDip || ' ' || v.NomeDip AS Dipendente,
           (SELECT MIN(c2.DataInizioVal) FROM tb_Contratti c2 WHERE c2.NumContratto = v.NumContratto) AS DataInizioPrimaVersione
    FROM vw_Contratti_Ordinamento v;
