-- The office's business name was stored as the text 'Ragione sociale' until the office entered
-- its own: the name stays empty until then, and the office window shows "Ragione sociale" as the
-- hint of its empty box.
UPDATE tb_AnagraficaAzienda SET RagioneSociale = '' WHERE RagioneSociale = 'Ragione sociale';
