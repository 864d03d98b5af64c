/*
 * In the dismissal month, pays out the holidays accrued and not taken. GiorniDaLiquidare reads the
 * FER balance and replaces the hidden, automatic settlement movement on the settlement day. Esegui
 * then pays that balance as a line valued at one holiday day per day, puts the amount in memory
 * and reloads the list so that later steps see the new movement.
 */
#include "U_kvtcalcolo_liquidazione_ferie.h"

#include "U_kvtmovimentiforzature.h"
#include "u_KVTLiquidazioneCessazione.h"
#include "u_KVTMemoryArray.h"
#include "u_KVTMovimentiElenco.h"

bool TKVTCalcolo_liquidazione_Ferie::Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    if (!MeseLicenziamento(elenco))
        return false;
    // This repeats the month check, so the -1 it returns outside the dismissal month cannot reach
    // the line below.
    const double giorni = GiorniDaLiquidare(elenco);
    SKVTRigaElaborato riga;
    riga.Voce = QStringLiteral("FERLIC");
    riga.Categoria = QStringLiteral("VALORE_MENSILE");
    riga.Riferimento = giorni;
    riga.UM = QStringLiteral("VALUTA");
    riga.ImportoBase = GiornataFerie(elenco);
    // For example, 3.5 days at a day worth 1560 / 26 = 60 gives 210. A negative balance gives a
    // negative amount.
    riga.Importo = riga.ImportoBase * giorni;
    memoria.Imposta(QStringLiteral("FERLIC"), riga.Importo);
    ScriviRiga(elenco, riga);
    // The reload runs after the movement is stored, so the totals of the steps that follow include
    // it.
    elenco.Carica(elenco.Contratto, elenco.Mese(), elenco.Anno());
    return true;
}

double TKVTCalcolo_liquidazione_Ferie::GiorniDaLiquidare(TKVTMovimentiElenco& elenco)
{
    if (!MeseLicenziamento(elenco))
        return -1;
    const SKVTDatiContratto& c = elenco.Contratto;
    const double saldo = TKVTMovimentiForzature::Saldo(elenco.NumContratto(), QStringLiteral("FER"), elenco.Mese(),
                                                       elenco.Anno(), true, false, true);
    RichiediFinito(saldo, QStringLiteral("il saldo delle ferie"));
    SKVTWizardMovimenti w = InizializzaWizardMovimenti();
    w.Dal = GiornoLiquidazione(elenco);
    w.Al = w.Dal;
    w.Contratto = c;
    w.MovimentiTipi_Codice = TKVTLiquidazioneCessazione::FerieLiquidate().Codice;
    // A quantity of 0 would stand for the day's scheduled minutes: a balance of 0 books the
    // movement present without time.
    const double minuti = c.AddebitoFERNG ? saldo * c.MinutiGiornalieri : 0.0;
    w.Quantita = minuti != 0 ? minuti : 1e-08;
    w.Nascosto = 1;
    w.Automatico = 1;
    SostituisciMovimento(w);
    return saldo;
}
