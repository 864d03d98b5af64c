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
                                                                      const QList<double>& scatti, double parte)
{
    // The increments of one amount together, in the order they matured.
    QList<QPair<double, int>> gruppi;
    for (double valore : scatti)
    {
        auto g = std::find_if(gruppi.begin(), gruppi.end(), [&](const QPair<double, int>& p)
                              { return KVTPrezzoMostrato(p.first) == KVTPrezzoMostrato(valore); });
        if (g == gruppi.end())
            gruppi.append({valore, 1});
        else
            ++g->second;
    }
    QList<SKVTRigaElaborato> righe;
    for (const auto& [valore, numero] : gruppi)
    {
        SKVTRigaElaborato riga;
        riga.Voce = QStringLiteral("_SCATTI");
        riga.Categoria = categoria;
        if (metodo == 1)
        {
            riga.UM = QStringLiteral("ORE");
            riga.Riferimento = parte;
            riga.ImportoBase = valore * numero;
        }
        else
        {
            riga.UM = QStringLiteral("SC");
            riga.Riferimento = parte * numero;
            riga.ImportoBase = valore;
        }
        riga.Importo = riga.Riferimento * riga.ImportoBase;
        righe.append(riga);
    }
    return righe;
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
        ScriviRighe(elenco, RigheScatti(quote.Categoria, c.MetodoRetribuzione, scatti, quote.Parte));
    return true;
}
