#pragma once

#include "u_KVTDatiReport.h"
#include "u_KVTRichiestaStampa.h"

// The preparers of the printed documents and what they share. A preparer is a plain function
// of the datasets read: it appends derived columns and fills the one-row dataset "Calcoli"
// with every total, count, flag and final text the template prints, so that templates hold
// no logic. Money totals are sums of the amounts each rounded to the cent, so the printed
// column adds up.

/// The dataset "Calcoli" with its one row, created when missing.
TKVTDataset& KVTCalcoli(TKVTInsiemeDati& dati);

/// The sum of a column over every row, each value rounded to the cent first (half away from
/// zero); 0 for a missing column.
double KVTSommaCentesimi(const TKVTDataset& dataset, const QString& colonna);

/// The flags every contract document prints from "Rapporto": PagaMensile
/// (Contratti_MetodoRetribuzione 0), PagaOraria (1), Convivente (Contratti_Convivenza 1),
/// NonConvivente (0), Licenziato (Contratti_DataLic set); each 0 or 1, 0 when the column is
/// missing or NULL.
void KVTCalcoliRapporto(TKVTInsiemeDati& dati);

/// The log print: the derived columns Evento ("ERRORE" for level 99, "ELAB. MASSIVE" for 2,
/// "AZIONE UTENTE" otherwise) and Errore (1 for level 99) of "Log", whose user names are shown
/// in capitals as in the viewer; in "Calcoli" the earliest and latest moments Dal and Al, the
/// counts Righe and Errori, and the search: RicercaDal, RicercaAl, RicercaTipologia ("Qualsiasi",
/// "Solo Errori", "Azioni Utenti", "Elaborazioni massive") and RicercaUtente.
void KVTPreparaLog(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta);
