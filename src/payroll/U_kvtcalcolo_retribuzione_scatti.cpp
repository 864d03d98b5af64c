#include "U_kvtcalcolo_retribuzione_scatti.h"

#include "u_KVTMemoryArray.h"
#include "u_KVTMovimentiElenco.h"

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

bool TKVTCalcoloQuote::CalcolaVoce(TKVTMovimentiElenco& elenco, const QString& voce, const QString& prefisso,
                                   double base, TKVTMemoryArray& memoria)
{
    const SKVTDatiContratto& c = elenco.Contratto;
    QString categoria;
    double somma = 0;
    for (const SKVTMovimentoTotale& t : elenco.Totali.Elementi)
    {
        if (categoria.isEmpty())
            categoria = t.TipoMovimento.Categoria;
        const QString& codice = t.MovimentiTipi_Codice;
        const double quantita = t.QuantitaUtile * t.TipoMovimento.Moltiplicatore;
        double quota = 0;
        if (c.MetodoRetribuzione == 0 && kGiorniMensile.contains(codice))
            quota = base / kGiorniMese * quantita;
        else if (c.MetodoRetribuzione == 0 && kStraordinari.contains(codice))
            quota = Dividi(base, c.OreSett * kSettimaneMese, QStringLiteral("ore settimanali")) * quantita;
        else if (c.MetodoRetribuzione == 1 && kGiorniOrario.contains(codice))
            quota = base * c.OreSett * kSettimaneMese / kGiorniMese * quantita;
        else if (c.MetodoRetribuzione == 1 && kOreOrario.contains(codice))
            quota = base * quantita;
        else
            continue;
        memoria.Imposta(prefisso + codice, quota);
        somma += quota;
    }
    ScriviRiga(elenco, RigaImporto(voce, categoria, somma));
    return true;
}

bool TKVTCalcolo_retribuzione_scatti::Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    return CalcolaVoce(elenco, QStringLiteral("_SCATTI"), QStringLiteral("_SCATTI-"), elenco.ValoreScattiMese, memoria);
}
