-- The TFR of a dismissal month settled provisionally: the revaluation of a termination takes the
-- coefficient of its month, which ISTAT publishes in the month after; settled before then, with
-- the user's consent, it takes the newest published coefficient in its place. One row for each
-- coefficient so replaced: the contract month of the settlement, the awaited coefficient's year
-- and month, the one taken (MeseUsato 0: the fixed part of 1,5 % a year alone) and its value in
-- percent. The computation of the month writes them and removes those of an earlier run; a
-- settlement computed with the coefficient published has none.
CREATE TABLE tb_TFRProvvisorio (
    Contratto_Num TEXT NOT NULL,
    Anno INTEGER NOT NULL,
    Mese INTEGER NOT NULL,
    AnnoCoefficiente INTEGER NOT NULL,
    MeseCoefficiente INTEGER NOT NULL,
    AnnoUsato INTEGER NOT NULL,
    MeseUsato INTEGER NOT NULL,
    CoefficienteUsato DOUBLE PRECISION NOT NULL
);
CREATE UNIQUE INDEX ux_tb_TFRProvvisorio_1 ON tb_TFRProvvisorio (Contratto_Num, Anno, Mese, AnnoCoefficiente,
                                                                 MeseCoefficiente);
