#pragma once

#include "U_kvtdatatypes.h"

/// The office's own data: one row of tb_AnagraficaAzienda (business name, affiliation, logo,
/// address and contacts), read from vw_AnagraficaAzienda. Only the newest row is read; an
/// update rewrites every row. Creating the object as an administrator makes sure the row
/// exists: a caller creates
/// a TKVTAzienda, calls one operation and frees it. Every operation uses its own database
/// object.
class TKVTAzienda
{
  public:
    /// For an administrator (or the program itself at its start, TKVTOperazioneDiSistema),
    /// inserts the default row (every text empty, the business name included: the window shows
    /// "Ragione sociale" as the hint of its box) when the table has none; when that insertion
    /// cannot run, shows "Impossibile inizializzare la tabella AnagraficaAzienda". For anyone
    /// else it writes nothing. The object is usable either way.
    TKVTAzienda();

    /// Rewrites every row with the nine texts and the logo picture of the record. True when the
    /// update ran. Logs "ANAGRAFICA AZIENDA: Modificati dati azienda" (level 1) or "ERRORE -
    /// ANAGRAFICA AZIENDA: Modifica dati azienda" (level 99) under the source "TKVTAzienda"; a
    /// statement the database refuses is logged and then raised (EKVTDatabase). Only an
    /// administrator changes the office's data: anyone else gets false and "ERRORE - ANAGRAFICA
    /// AZIENDA: Operazione non consentita all'utente …" (99). A text holding a character that is
    /// not text (KVTRifiutaCaratteriNonAmmessi) is refused with the field named: the error box,
    /// "ERRORE - ANAGRAFICA AZIENDA: Modifica dati azienda - " and the reason (99), false.
    bool Salva(const SKVTDatiAzienda& azienda);

    /// The office record (texts and logo picture) from the row with the highest
    /// ID_AnagraficaAzienda (ID stays -1). With
    /// no row, shows "Errore: L'anagrafica dell'azienda NON è presente nel database" and
    /// returns the record with empty texts.
    SKVTDatiAzienda Carica();
};
