#include "U_kvtcalcolo_accantonamenti_ferie.h"

#include "U_kvtmovimentiforzature.h"
#include "u_KVTLiquidazioneCessazione.h"
#include "u_KVTMemoryArray.h"
#include "u_KVTMovimentiElenco.h"

namespace
{
/// Holiday days earned by a month that reaches the threshold: 26 working days a year / 12.
constexpr double kFerieMese = 2.17;
} // namespace

bool TKVTCalcolo_accantonamenti_ferie::Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    SalvaAccantonamento(elenco, QStringLiteral("_FER"), FerieMaturate(elenco, memoria), std::nullopt);
    if (LiquidaFerie(elenco))
        elenco.Carica(elenco.Contratto, elenco.Mese(), elenco.Anno());
    return true;
}

double TKVTCalcolo_accantonamenti_ferie::FerieMaturate(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    const double giorni = MeseMaturato(elenco, GiorniContati(elenco, false)) ? kFerieMese : 0.0;
    memoria.Imposta(QStringLiteral("_FER"), giorni);
    return giorni;
}

bool TKVTCalcolo_accantonamenti_ferie::LiquidaFerie(TKVTMovimentiElenco& elenco)
{
    const SKVTDatiContratto& c = elenco.Contratto;
    if (!c.FerieCompreso)
        return false;
    const QDate giorno = GiornoLiquidazione(elenco);
    SKVTWizardMovimenti w = InizializzaWizardMovimenti();
    w.Dal = giorno;
    w.Al = giorno;
    w.Contratto = c;
    w.MovimentiTipi_Codice = TKVTLiquidazioneCessazione::RigaFerie().Codice;
    w.Quantita = c.AddebitoFERNG ? -1e-08 : 1e-08;
    w.Nascosto = 1;
    w.Azzerato = true;
    w.Automatico = 1;
    SostituisciMovimento(w);
    TKVTMovimentiForzature::Imposta(elenco.NumContratto(), elenco.Mese(), elenco.Anno(),
                                    TKVTLiquidazioneCessazione::Ferie().Codice, 100, QStringLiteral("PERCENT"), true, false);
    return true;
}
