#include "U_kvtcalcolo_accantonamenti.h"

#include "U_kvtmovimentiforzature.h"
#include "u_KVTLiquidazioneCessazione.h"
#include "u_KVTMemoryArray.h"
#include "u_KVTMovimentiElenco.h"

#include <algorithm>

namespace
{
/// How a named value of the memory enters the TFR base.
enum class TKVTParteTFR
{
    Superminimo,
    Scatti,
    Paga,
    PagaSottratta,
    Tredicesima,
};

struct SKVTNomeTFR
{
    const char* Nome;
    TKVTParteTFR Parte;
    bool SoloFerieNonAzzerate;
};

constexpr SKVTNomeTFR kNomiTFR[] = {
    {"_SUPERMINIMO-ORD", TKVTParteTFR::Superminimo, false},
    {"_SUPERMINIMO-FES", TKVTParteTFR::Superminimo, false},
    {"_SUPERMINIMO-PRGG", TKVTParteTFR::Superminimo, false},
    {"_SUPERMINIMO-PROR", TKVTParteTFR::Superminimo, false},
    {"_SUPERMINIMO-VISMED", TKVTParteTFR::Superminimo, false},
    {"_SUPERMINIMO-FORM", TKVTParteTFR::Superminimo, false},
    {"_SUPERMINIMO-INF", TKVTParteTFR::Superminimo, false},
    {"_SCATTI-ORD", TKVTParteTFR::Scatti, false},
    {"_SCATTI-FES", TKVTParteTFR::Scatti, false},
    {"_SCATTI-PRGG", TKVTParteTFR::Scatti, false},
    {"_SCATTI-PROR", TKVTParteTFR::Scatti, false},
    {"_SCATTI-VISMED", TKVTParteTFR::Scatti, false},
    {"_SCATTI-FORM", TKVTParteTFR::Scatti, false},
    {"_SCATTI-INF", TKVTParteTFR::Scatti, false},
    {"ORD", TKVTParteTFR::Paga, false},
    {"PRGG", TKVTParteTFR::Paga, false},
    {"PROR", TKVTParteTFR::Paga, false},
    {"INF", TKVTParteTFR::Paga, false},
    {"FES", TKVTParteTFR::Paga, false},
    {"VISMED", TKVTParteTFR::Paga, false},
    {"FORM", TKVTParteTFR::Paga, false},
    {"ASS", TKVTParteTFR::PagaSottratta, false},
    {"_TREDICESIMA-NORMALE", TKVTParteTFR::Tredicesima, false},
    {"_SUPERMINIMO-FER", TKVTParteTFR::Superminimo, true},
    {"_SCATTI-FER", TKVTParteTFR::Scatti, true},
    {"FER", TKVTParteTFR::Paga, true},
};

constexpr double kSettimaneMese = 4.33;

/// The days of sickness, maternity and injury paid by INAIL (TKVTCalcoloPasso::CodiciGiornataNormale:
/// MAL50, MAL100, the unpaid MAL, MAT, INAIL) at the pay the worker would have had (civil code art.
/// 2120, third paragraph), whatever the payslip pays for them. Monthly pay: the days the month pays
/// (forced quantities included) at a 26th of pay, superminimum and seniority. Hourly pay: the
/// hours of those days (the day's scheduled time the row holds, the contract's daily hours for
/// a row without time) at the hourly pay, superminimum and seniority. Opening balances are not
/// days of the month. The function allowance of those days is in IndennitaFunzione.
double MalattiaAGiornataNormale(const TKVTMovimentiElenco& elenco)
{
    const SKVTDatiContratto& c = elenco.Contratto;
    const double paga = c.MetodoRetribuzione == 1 ? c.PagaOra : c.PagaMen;
    const double giornata = paga + c.Superminimo + elenco.ValoreScattiMese;
    if (c.MetodoRetribuzione == 0)
    {
        double giorni = 0;
        for (const QString& codice : TKVTCalcoloPasso::CodiciGiornataNormale())
            giorni += TKVTCalcoloPasso::Quantita(elenco, codice);
        return giorni * giornata / 26.0;
    }
    if (c.MetodoRetribuzione != 1)
        return 0;
    double ore = 0;
    for (const SKVTMovimento& r : elenco.Movimenti.Elementi)
    {
        if (r.Deposito == 0 && r.Speciale == 0 &&
            TKVTCalcoloPasso::CodiciGiornataNormale().contains(r.MovimentiTipi_Codice, Qt::CaseInsensitive))
            ore += r.Quantita >= 0.01 ? r.Quantita / 60.0 : c.OreGiorn;
    }
    return ore * giornata;
}
} // namespace

QStringList TKVTCalcolo_accantonamenti::NomiLetti() const
{
    // The thirteenth-month accrual is the step's own.
    QStringList nomi;
    for (const SKVTNomeTFR& n : kNomiTFR)
        if (n.Parte != TKVTParteTFR::Tredicesima)
            nomi.append(QString::fromLatin1(n.Nome));
    return nomi;
}

bool TKVTCalcolo_accantonamenti::Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    const double tredicesima = ImponibileTredicesima(elenco, memoria);
    const double tfr = ImponibileTFR(elenco, memoria);
    SalvaAccantonamenti(elenco,
                        {{QStringLiteral("_TFR"), tfr, memoria.Valore(QStringLiteral("_TFR-IMPONIBILE")).toDouble()},
                         {QStringLiteral("_TREDICESIMA"), tredicesima,
                          memoria.Valore(QStringLiteral("_TREDICESIMA-IMPONIBILE")).toDouble()}});
    const bool tredicesimaLiquidata = LiquidaTredicesima(elenco);
    const bool tfrLiquidato = LiquidaTFR(elenco);
    if (tredicesimaLiquidata || tfrLiquidato)
        elenco.Carica(elenco.Contratto, elenco.Mese(), elenco.Anno());
    return true;
}

double TKVTCalcolo_accantonamenti::ImponibileTredicesima(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    const SKVTDatiContratto& c = elenco.Contratto;
    double base = 0;
    if (c.MetodoRetribuzione == 0)
        base = c.PagaMen + c.Superminimo + elenco.ValoreScattiMese;
    else if (c.MetodoRetribuzione == 1)
        base = (c.PagaOra + c.Superminimo + elenco.ValoreScattiMese) * kSettimaneMese * c.OreSett;
    // The base is a whole month's pay: the allowance of levels D and DS enters whole, as the
    // monthly pay and the board do, whatever days a part month pays.
    base += IndennitaFunzioneIntera(elenco) + VittoAlloggio(elenco);
    const double normale = MeseMaturato(elenco, GiorniContati(elenco, true)) ? base / 12.0 : 0.0;
    // The employer bears a fifth of the thirteenth month of the days of compulsory maternity:
    // INPS's allowance carries the other four fifths.
    const double rateo = normale * (1.0 - 0.8 * QuotaMaternita(elenco));
    memoria.Imposta(QStringLiteral("_TREDICESIMA"), rateo);
    // The TFR takes the share a normal month accrues (civil code art. 2120, third paragraph).
    memoria.Imposta(QStringLiteral("_TREDICESIMA-NORMALE"), normale);
    memoria.Imposta(QStringLiteral("_TREDICESIMA-IMPONIBILE"), base);
    return rateo;
}

double TKVTCalcolo_accantonamenti::ImponibileTFR(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    const SKVTMovimentoTotale* ferie = Totale(elenco, QStringLiteral("FER"));
    const bool ferieAzzerate = ferie && ferie->Azzerato;
    double superminimo = 0;
    double scatti = 0;
    double paga = 0;
    double tredicesima = 0;
    for (int i = 0; i < memoria.Conta(); ++i)
    {
        const QString nome = memoria.Nome(i);
        const double valore = memoria.ValoreIndice(i).toDouble();
        for (const SKVTNomeTFR& n : kNomiTFR)
        {
            if (nome != QLatin1String(n.Nome))
                continue;
            if (n.SoloFerieNonAzzerate && ferieAzzerate)
                break;
            switch (n.Parte)
            {
            case TKVTParteTFR::Superminimo:
                superminimo += valore;
                break;
            case TKVTParteTFR::Scatti:
                scatti += valore;
                break;
            case TKVTParteTFR::Paga:
                paga += valore;
                break;
            case TKVTParteTFR::PagaSottratta:
                paga -= valore;
                break;
            case TKVTParteTFR::Tredicesima:
                tredicesima += valore;
                break;
            }
            break;
        }
    }
    // Board enters for the days it was given in kind: the holiday days paid it in cash, in their
    // amount (a 26th of the month's board a day), so their share of the month's board comes off.
    double vitto = VittoAlloggioDelMese(elenco);
    if (ferie && !ferieAzzerate)
        vitto = std::max(0.0, vitto - ferie->QuantitaUtile * ferie->TipoMovimento.Moltiplicatore *
                                          VittoAlloggio(elenco) / 26.0);
    const double base = superminimo + scatti + paga + IndennitaFunzione(elenco, true) +
                        MalattiaAGiornataNormale(elenco) + tredicesima + vitto;
    const double rateo = MeseMaturato(elenco, GiorniContati(elenco, false)) ? base * 2.0 / 27.0 : 0.0;
    memoria.Imposta(QStringLiteral("_TFR"), rateo);
    memoria.Imposta(QStringLiteral("_TFR-IMPONIBILE"), base);
    return rateo;
}

bool TKVTCalcolo_accantonamenti::LiquidaTredicesima(TKVTMovimentiElenco& elenco)
{
    const SKVTDatiContratto& c = elenco.Contratto;
    bool conDepositi = true;
    if (c.TredicesimaCompreso)
        conDepositi = false;
    else if (!MeseLicenziamento(elenco) && !(elenco.Mese() == 12 && c.TredDicAuto))
        return false;
    TKVTMovimentiForzature::Imposta(elenco.NumContratto(), elenco.Mese(), elenco.Anno(),
                                    TKVTLiquidazioneCessazione::Tredicesima().Codice, 100, QStringLiteral("PERCENT"),
                                    conDepositi, true);
    return true;
}

bool TKVTCalcolo_accantonamenti::LiquidaTFR(TKVTMovimentiElenco& elenco)
{
    if (!MeseLicenziamento(elenco) && !elenco.Contratto.TfrCompreso)
        return false;
    TKVTMovimentiForzature::Imposta(elenco.NumContratto(), elenco.Mese(), elenco.Anno(),
                                    TKVTLiquidazioneCessazione::TFR().Codice, 100, QStringLiteral("PERCENT"), true, false);
    return true;
}
