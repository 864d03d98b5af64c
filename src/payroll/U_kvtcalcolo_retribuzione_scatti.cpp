#include "U_kvtcalcolo_retribuzione_scatti.h"

#include "u_KVTMemoryArray.h"
#include "u_KVTMovimentiElenco.h"
#include "U_kvtscatti.h"

#include <algorithm>
#include <cmath>

namespace
{
const QStringList kGiorniMensile = {QStringLiteral("FER"),   QStringLiteral("ORD"),    QStringLiteral("FES"),
                                    QStringLiteral("MAL50"), QStringLiteral("MAL100"), QStringLiteral("PRGG"),
                                    QStringLiteral("INF")};
const QStringList kStraordinari = {QStringLiteral("STR60"), QStringLiteral("STR25"), QStringLiteral("STR50"),
                                   QStringLiteral("STR10"), QStringLiteral("ORD20"), QStringLiteral("ORD40")};
const QStringList kGiorniOrario = {QStringLiteral("FES"),  QStringLiteral("MAL50"), QStringLiteral("MAL100"),
                                   QStringLiteral("PRGG"), QStringLiteral("FER"),   QStringLiteral("INF")};
const QStringList kOreOrario = {QStringLiteral("ORD"),   QStringLiteral("PROR"),  QStringLiteral("STR60"),
                                QStringLiteral("STR25"), QStringLiteral("STR10"), QStringLiteral("STR50"),
                                QStringLiteral("ORD20"), QStringLiteral("ORD40"), QStringLiteral("VISMED"),
                                QStringLiteral("FORM")};

constexpr double kGiorniMese = 26.0;
constexpr double kSettimaneMese = 4.33;
} // namespace

TKVTCalcoloQuote::SKVTQuote TKVTCalcoloQuote::CalcolaQuote(TKVTMovimentiElenco& elenco, const QString& prefisso,
                                                           double base, TKVTMemoryArray& memoria)
{
    const SKVTDatiContratto& c = elenco.Contratto;
    SKVTQuote quote;
    for (const SKVTMovimentoTotale& t : elenco.Totali.Elementi)
    {
        if (quote.Categoria.isEmpty())
            quote.Categoria = t.TipoMovimento.Categoria;
        const QString& codice = t.MovimentiTipi_Codice;
        const double quantita = t.QuantitaUtile * t.TipoMovimento.Moltiplicatore;
        double quota = 0;
        double parte = 0;
        if (c.MetodoRetribuzione == 0 && kGiorniMensile.contains(codice))
        {
            quota = base / kGiorniMese * quantita;
            parte = quantita / kGiorniMese;
        }
        else if (c.MetodoRetribuzione == 0 && kStraordinari.contains(codice))
        {
            const double ore = c.OreSett * kSettimaneMese;
            quota = Dividi(base, ore, QStringLiteral("ore settimanali")) * quantita;
            parte = quantita / ore;
        }
        else if (c.MetodoRetribuzione == 1 && kGiorniOrario.contains(codice))
        {
            quota = base * c.OreSett * kSettimaneMese / kGiorniMese * quantita;
            parte = c.OreSett * kSettimaneMese / kGiorniMese * quantita;
        }
        else if (c.MetodoRetribuzione == 1 && kOreOrario.contains(codice))
        {
            quota = base * quantita;
            parte = quantita;
        }
        else
            continue;
        memoria.Imposta(prefisso + codice, quota);
        quote.Somma += quota;
        quote.Parte += parte;
        const bool giorni = (c.MetodoRetribuzione == 0 ? kGiorniMensile : kGiorniOrario).contains(codice);
        quote.Voci.append({codice, t.QuantitaUtile, t.TipoMovimento.Moltiplicatore, giorni});
    }
    return quote;
}

bool TKVTCalcoloQuote::CalcolaVoce(TKVTMovimentiElenco& elenco, const QString& voce, const QString& prefisso,
                                   double base, TKVTMemoryArray& memoria)
{
    const SKVTQuote quote = CalcolaQuote(elenco, prefisso, base, memoria);
    ScriviRiga(elenco, RigaImporto(voce, quote.Categoria, quote.Somma));
    return true;
}

QList<SKVTRigaElaborato> TKVTCalcolo_retribuzione_scatti::RigheScatti(const QString& categoria, int metodo,
                                                                      const QList<double>& scatti,
                                                                      const QList<SKVTQuotaVoce>& voci,
                                                                      double oreSettimanali)
{
    // The increments of one amount together, in the order they matured; all of them together.
    QList<QPair<double, int>> gruppi;
    double totale = 0;
    for (double valore : scatti)
    {
        totale += valore;
        auto g = std::find_if(gruppi.begin(), gruppi.end(), [&](const QPair<double, int>& p)
                              { return KVTPrezzoMostrato(p.first) == KVTPrezzoMostrato(valore); });
        if (g == gruppi.end())
            gruppi.append({valore, 1});
        else
            ++g->second;
    }
    const auto riga = [&](const QString& um, double quantita, double prezzo)
    {
        SKVTRigaElaborato r;
        r.Voce = QStringLiteral("_SCATTI");
        r.Categoria = categoria;
        r.UM = um;
        r.Riferimento = quantita;
        r.ImportoBase = prezzo;
        r.Importo = quantita * prezzo;
        return r;
    };
    const double oreMese = oreSettimanali * kSettimaneMese;
    // The month's ordinary pay: with monthly pay a whole month when its days pay it whole (the days
    // on top of it are festivities on the rest day), with hourly pay the hours paid at the ordinary
    // rate.
    double ordinaria = 0;
    QList<SKVTRigaElaborato> altre;
    if (metodo == 0)
    {
        double giorni = 0;
        QList<QPair<double, double>> perQuota; // K, days
        for (const SKVTQuotaVoce& v : voci)
            if (v.Giorni)
            {
                giorni += v.Quantita * v.Moltiplicatore;
                auto g = std::find_if(perQuota.begin(), perQuota.end(),
                                      [&](const QPair<double, double>& p) { return p.first == v.Moltiplicatore; });
                if (g == perQuota.end())
                    perQuota.append({v.Moltiplicatore, v.Quantita});
                else
                    g->second += v.Quantita;
            }
        if (giorni < kGiorniMese - 1e-9)
        {
            // A month its days do not pay whole: the increments are paid on the days its pay lines
            // pay, a line for each share of the day (sickness at half its own), so that no count
            // of increments is a fraction of one.
            for (const auto& [k, quanti] : perQuota)
                if (k != 0)
                    altre.append(riga(QStringLiteral("GG"), quanti, totale / kGiorniMese * k));
        }
        else
        {
            ordinaria = 1;
            if (const double giorniInPiu = giorni - kGiorniMese; giorniInPiu > 1e-9)
                altre.append(riga(QStringLiteral("GG"), giorniInPiu, totale / kGiorniMese));
        }
        for (const SKVTQuotaVoce& v : voci)
            if (!v.Giorni)
                altre.append(riga(QStringLiteral("ORE"), v.Quantita,
                                  Dividi(totale, oreMese, QStringLiteral("ore settimanali")) * v.Moltiplicatore));
    }
    else
    {
        // The day codes by K, and each hour code of another K than the ordinary hours'.
        QList<QPair<double, double>> giorni; // K, days
        for (const SKVTQuotaVoce& v : voci)
        {
            if (v.Giorni)
            {
                auto g = std::find_if(giorni.begin(), giorni.end(),
                                      [&](const QPair<double, double>& p) { return p.first == v.Moltiplicatore; });
                if (g == giorni.end())
                    giorni.append({v.Moltiplicatore, v.Quantita});
                else
                    g->second += v.Quantita;
            }
            else if (v.Moltiplicatore == 1)
                ordinaria += v.Quantita;
            else
                altre.append(riga(QStringLiteral("ORE"), v.Quantita, totale * v.Moltiplicatore));
        }
        for (const auto& [k, quanti] : giorni)
            altre.append(riga(QStringLiteral("GG"), quanti, totale * oreMese / kGiorniMese * k));
    }
    QList<SKVTRigaElaborato> righe;
    for (const auto& [valore, numero] : gruppi)
        righe.append(metodo == 1 ? riga(QStringLiteral("ORE"), ordinaria, valore * numero)
                                 : riga(QStringLiteral("SC"), ordinaria * numero, valore));
    // A line of no quantity says nothing, unless no line would be written.
    QList<SKVTRigaElaborato> scritte;
    for (const SKVTRigaElaborato& r : righe + altre)
        if (r.Riferimento != 0)
            scritte.append(r);
    return scritte.isEmpty() ? righe : scritte;
}

bool TKVTCalcolo_retribuzione_scatti::Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    const QString voce = QStringLiteral("_SCATTI");
    const double valore = elenco.ValoreScattiMese;
    const SKVTQuote quote = CalcolaQuote(elenco, QStringLiteral("_SCATTI-"), valore, memoria);
    const SKVTDatiContratto& c = elenco.Contratto;
    QList<double> scatti;
    if (c.ScattiAutomatici && valore != 0 && quote.Parte != 0)
        scatti = TKVTScatti().ScattiAllaData(elenco.NumContratto(), elenco.Mese(), elenco.Anno());
    double somma = 0;
    for (double s : scatti)
        somma += s;
    // The increments as a count at an amount each; an amount typed in the contract, or a schedule
    // that does not add up to the month's amount, stays one amount.
    if (scatti.isEmpty() || std::fabs(somma - valore) > 1e-6)
        ScriviRiga(elenco, RigaImporto(voce, quote.Categoria, quote.Somma));
    else
        ScriviRighe(elenco, RigheScatti(quote.Categoria, c.MetodoRetribuzione, scatti, quote.Voci, c.OreSett));
    return true;
}
