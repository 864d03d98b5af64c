#pragma once

// What the main window reads from the database when it is shown.

/// Fills ListaComuni and ListaStati from tb_CodiciCF (a row whose Regione is exactly "STATO" is
/// a foreign state, any other a municipality) and ListaProvince from the codes of tb_Provincie,
/// replacing what they held; one read of each table, rows in the order the database returns
/// them. A refused statement throws EKVTDatabase and leaves the lists empty.
void CaricaListeLuoghi();
/// Empties the three place-name lists.
void LiberaListeLuoghi();

/// True when the office's own data have been stored (tb_AnagraficaAzienda has a row with a
/// business name). Reads only: it never adds the default row.
bool AnagraficaAziendaPresente();
