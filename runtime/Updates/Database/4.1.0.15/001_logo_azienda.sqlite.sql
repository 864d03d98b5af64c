-- The office's logo picture is stored with its row (PNG, at most 550 x 100 pixels), so that
-- the windows and the printed forms show it on every workstation, whatever becomes of the
-- file it was taken from. Logo keeps that file's path.
ALTER TABLE tb_AnagraficaAzienda ADD COLUMN LogoImmagine BLOB;
