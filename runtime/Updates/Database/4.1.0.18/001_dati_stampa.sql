-- Print data: the figures of one printed document (severance pay, holidays and thirteenth month
-- at the printed month, the document's date, year and user), one row per print request under a
-- counter of its own. The request's last dataset reads the row back. Rows are only inserted.

CREATE TABLE tb_DatiStampa (
    Contatore TEXT NOT NULL,
    Data TIMESTAMP NOT NULL,
    Anno INTEGER NOT NULL DEFAULT 0,
    Utente TEXT,
    TFR_AnnoPrecedente DOUBLE PRECISION NOT NULL DEFAULT 0,
    TFR_AnnoCorrente DOUBLE PRECISION NOT NULL DEFAULT 0,
    TFR_MeseCorrente DOUBLE PRECISION NOT NULL DEFAULT 0,
    TFR_AnticipiAnnoCorrente DOUBLE PRECISION NOT NULL DEFAULT 0,
    FER_Precedenti DOUBLE PRECISION NOT NULL DEFAULT 0,
    FER_Maturate DOUBLE PRECISION NOT NULL DEFAULT 0,
    FER_Godute DOUBLE PRECISION NOT NULL DEFAULT 0,
    TREDICESIMA_MeseCorrente DOUBLE PRECISION NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX ux_tb_DatiStampa_1 ON tb_DatiStampa (Contatore);
