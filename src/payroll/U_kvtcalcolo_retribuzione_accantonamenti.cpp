#include "U_kvtcalcolo_retribuzione_accantonamenti.h"

#include "u_KVTMemoryArray.h"
#include "u_KVTMovimentiElenco.h"

bool TKVTCalcolo_retribuzione_accantonamenti::Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    QString categoria;
    double tfr = 0;
    double tredicesima = 0;
    for (const SKVTMovimentoTotale& t : elenco.Totali.Elementi)
    {
        if (t.MovimentiTipi_Codice == QLatin1String("TFR"))
        {
            categoria = t.TipoMovimento.Categoria;
            tfr = t.QuantitaUtile;
            memoria.Imposta(QStringLiteral("TFR"), tfr);
        }
        else if (t.MovimentiTipi_Codice == QLatin1String("TREDICESIMA"))
        {
            categoria = t.TipoMovimento.Categoria;
            tredicesima = t.QuantitaUtile;
            memoria.Imposta(QStringLiteral("TREDICESIMA"), tredicesima);
        }
    }
    const SKVTDatiContratto& c = elenco.Contratto;
    QList<SKVTRigaElaborato> righe;
    if (tfr != 0)
        righe.append(RigaImporto(QStringLiteral("TFR"), categoria, tfr));
    if (tredicesima != 0 && (c.TredicesimaCompreso || c.TredDicAuto || MeseLicenziamento(elenco)))
        righe.append(RigaImporto(QStringLiteral("TREDICESIMA"), categoria, tredicesima));
    ScriviRighe(elenco, righe);
    return !righe.isEmpty();
}
