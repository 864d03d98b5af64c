#include "U_kvtcalcolo_liquidazione_tfr.h"

#include "u_KVTDate.h"
#include "u_KVTMemoryArray.h"
#include "u_KVTMovimenti.h"
#include "u_KVTMovimentiElenco.h"

bool TKVTCalcolo_liquidazione_TFR::Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    if (!MeseLicenziamento(elenco))
        return false;
    // The movement of an earlier run goes first: a revaluation no longer due leaves none.
    SKVTWizardMovimenti w = InizializzaWizardMovimenti();
    w.Dal = Quindici(elenco);
    w.Al = w.Dal;
    w.Contratto = elenco.Contratto;
    w.MovimentiTipi_Codice = QStringLiteral("RIVTFR");
    w.Nascosto = 1;
    w.Automatico = 1;
    w.Speciale = -1;
    EliminaMovimento(w);

    const SKVTLiquidazioneTFR liquidazione = TKVTMovimenti().DateLiquidazioneTFR(elenco.NumContratto());
    if (!liquidazione.Liquidato || liquidazione.Anno != elenco.Anno() || liquidazione.Mese != elenco.Mese())
        return false;
    // Without its coefficient the fund would be paid without its revaluation: the month waits
    // for it.
    if (liquidazione.MeseCoefficienteMancante != 0)
        throw KVT_ERRORE_CALCOLO(
            QStringLiteral("manca il coefficiente di rivalutazione del TFR di %1 %2, necessario alla liquidazione del "
                           "TFR: un amministratore lo aggiunge, quando l'ISTAT lo pubblica, nella finestra "
                           "\"Indennità\" (Tabelle), scheda \"Rivalutazione TFR\"; poi si elabora di nuovo il mese")
                .arg(TKVTDate().NomeMese(liquidazione.MeseCoefficienteMancante).toLower())
                .arg(liquidazione.AnnoCoefficienteMancante));
    if (liquidazione.Rivalutazione == 0)
        return false;
    const double rivalutazione = liquidazione.Rivalutazione;
    RichiediFinito(rivalutazione, QStringLiteral("la rivalutazione del TFR"));
    w.Quantita = rivalutazione;
    SostituisciMovimento(w);

    memoria.Imposta(QStringLiteral("RIVTFR"), rivalutazione);
    ScriviRiga(elenco, RigaImporto(QStringLiteral("RIVTFR"), QStringLiteral("VALORE_MENSILE"), rivalutazione));
    return true;
}
