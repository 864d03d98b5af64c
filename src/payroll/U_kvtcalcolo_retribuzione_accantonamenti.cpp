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
    const auto scrivi = [&](const QString& voce, double importo)
    {
        SKVTRigaElaborato riga;
        riga.Voce = voce;
        riga.Categoria = categoria;
        riga.Riferimento = 1;
        riga.UM = QStringLiteral("VALUTA");
        riga.ImportoBase = importo;
        riga.Importo = importo;
        ScriviRiga(elenco, riga);
    };
    bool scritta = false;
    if (tfr != 0)
    {
        scrivi(QStringLiteral("TFR"), tfr);
        scritta = true;
    }
    if (tredicesima != 0 && (c.TredicesimaCompreso || c.TredDicAuto || MeseLicenziamento(elenco)))
    {
        scrivi(QStringLiteral("TREDICESIMA"), tredicesima);
        scritta = true;
    }
    return scritta;
}
