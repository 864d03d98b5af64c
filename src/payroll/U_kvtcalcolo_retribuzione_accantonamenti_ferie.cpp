#include "U_kvtcalcolo_retribuzione_accantonamenti_ferie.h"

#include "u_KVTMemoryArray.h"
#include "u_KVTMovimentiElenco.h"

bool TKVTCalcolo_retribuzione_accantonamenti_ferie::Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    SKVTRigaElaborato riga;
    riga.Voce = QStringLiteral("FER");
    riga.UM = QStringLiteral("GG");
    if (const SKVTMovimentoTotale* ferie = Totale(elenco, QStringLiteral("FER")))
    {
        riga.Categoria = ferie->TipoMovimento.Categoria;
        riga.Riferimento = ferie->QuantitaUtile;
        riga.ImportoBase =
            (VittoAlloggio(elenco) + elenco.Contratto.PagaMen) / 26.0 * ferie->TipoMovimento.Moltiplicatore;
    }
    riga.Importo = riga.Riferimento * riga.ImportoBase;
    memoria.Imposta(QStringLiteral("FER-QTA"), riga.Riferimento);
    memoria.Imposta(QStringLiteral("FER"), riga.Importo);
    ScriviRiga(elenco, riga);
    return true;
}
