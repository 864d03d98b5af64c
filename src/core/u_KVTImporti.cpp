#include "u_KVTImporti.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <limits>

double KVTArrotonda(double valore, int decimali)
{
    if (!std::isfinite(valore))
        return valore;
    const double scala = std::pow(10.0, decimali);
    const double scalato = valore * scala;
    const double intero = std::trunc(scalato);
    const double resto = std::fabs(scalato - intero);
    // A scaled value that misses an exact half only in its last binary digits (1.005 x 100 =
    // 100.49999999999999) stands for that half: the amount was 1.005, not something below it. The
    // margin stays far below the half: a value so large that its last binary digits are worth a
    // good part of a unit (99999999999 at four decimals) is whole, and stays as it is.
    const double tolleranza =
        std::fmin(64 * std::numeric_limits<double>::epsilon() * std::fmax(1.0, std::fabs(scalato)), 1e-3);
    double arrotondato;
    if (std::fabs(resto - 0.5) <= tolleranza)
        arrotondato = intero + (scalato < 0 ? -1.0 : 1.0);
    else
        arrotondato = std::round(scalato);
    return arrotondato / scala;
}

QString KVTNumeroItaliano(double valore, int decimali, bool migliaia, bool togliZeri)
{
    const double arrotondato = KVTArrotonda(valore, decimali);
    QString cifre = QString::number(std::fabs(arrotondato), 'f', decimali);
    QString intera = cifre;
    QString frazione;
    const qsizetype punto = cifre.indexOf(u'.');
    if (punto >= 0)
    {
        intera = cifre.left(punto);
        frazione = cifre.mid(punto + 1);
    }
    if (togliZeri)
    {
        while (frazione.endsWith(u'0'))
            frazione.chop(1);
    }
    if (migliaia)
    {
        for (qsizetype i = intera.size() - 3; i > 0; i -= 3)
            intera.insert(i, u'.');
    }
    QString testo = intera;
    if (!frazione.isEmpty())
        testo += u',' + frazione;
    const bool zero = arrotondato == 0.0;
    return (arrotondato < 0 && !zero ? QStringLiteral("-") : QString()) + testo;
}

double KVTImportoMostrato(double importo)
{
    return KVTArrotonda(importo, 2);
}

double KVTTotaleMostrato(const QList<double>& importi)
{
    TKVTTotaleMostrato totale;
    for (double i : importi)
        totale.Aggiungi(i);
    return totale.Totale();
}

double TKVTTotaleMostrato::Aggiungi(double importo)
{
    const double mostrato = KVTImportoMostrato(importo);
    m_totale += mostrato;
    return mostrato;
}

double TKVTTotaleMostrato::Totale() const
{
    // Sums of cents carry binary noise (0.1 + 0.2): the total is a whole number of cents.
    return KVTImportoMostrato(m_totale);
}

double KVTQuotaCumulata(double progressivoPrima, double progressivoDopo)
{
    // Both balances are whole cents: the difference is one too, without binary noise.
    return KVTImportoMostrato(KVTImportoMostrato(progressivoDopo) - KVTImportoMostrato(progressivoPrima));
}

QList<TKVTCumulato> KVTImportiCumulati(const QList<double>& progressivi, double progressivoIniziale)
{
    QList<TKVTCumulato> mesi;
    mesi.reserve(progressivi.size());
    double prima = progressivoIniziale;
    for (double dopo : progressivi)
    {
        mesi.append({KVTImportoMostrato(dopo), KVTQuotaCumulata(prima, dopo)});
        prima = dopo;
    }
    return mesi;
}

QList<TKVTCumulato> KVTImportiCumulatiDaQuote(const QList<double>& quote, double progressivoIniziale)
{
    QList<double> progressivi;
    progressivi.reserve(quote.size());
    double progressivo = progressivoIniziale;
    for (double q : quote)
    {
        progressivo += q;
        progressivi.append(progressivo);
    }
    return KVTImportiCumulati(progressivi, progressivoIniziale);
}

QString KVTVoceArrotondamentoPaga()
{
    return QStringLiteral("ARR");
}

QString KVTDescrizioneArrotondamentoPaga()
{
    return QStringLiteral("ARROTONDAMENTO PAGA MENSILE");
}

double KVTPrezzoMostrato(double prezzo)
{
    return KVTArrotonda(prezzo, 4);
}

double KVTQuantitaMostrata(double quantita)
{
    return KVTArrotonda(quantita, 4);
}

double KVTImportoRiga(double quantita, double prezzo)
{
    return KVTImportoMostrato(KVTQuantitaMostrata(quantita) * KVTPrezzoMostrato(prezzo));
}

SKVTArrotondamentoPaga KVTArrotondamentoPagaMensile(const QList<SKVTRigaGiorni>& righe)
{
    QMap<double, QList<qsizetype>> gruppi;
    qsizetype ultimaGiorni = -1;
    TKVTTotaleMostrato totale;
    for (qsizetype i = 0; i < righe.size(); ++i)
    {
        if (righe[i].Arrotondamento)
            totale.Aggiungi(righe[i].Importo);
        else if (righe[i].Giorni && righe[i].Tariffa != 0)
        {
            gruppi[KVTArrotonda(righe[i].Tariffa, 6)].append(i);
            ultimaGiorni = i;
        }
    }
    SKVTArrotondamentoPaga arrotondamento;
    const bool registrato = totale.Totale() != 0;
    for (const QList<qsizetype>& gruppo : gruppi)
    {
        double intero = 0;
        TKVTTotaleMostrato mostrati;
        for (qsizetype i : gruppo)
        {
            intero += righe[i].Importo;
            mostrati.Aggiungi(righe[i].Mostrato.value_or(righe[i].Importo));
        }
        // The whole the lines pay together, less what they show one by one.
        const double differenza = totale.Aggiungi(KVTImportoMostrato(intero) - mostrati.Totale());
        if (differenza != 0)
            arrotondamento.Dopo = std::max(arrotondamento.Dopo, gruppo.last());
    }
    arrotondamento.Importo = totale.Totale();
    if (arrotondamento.Importo == 0)
        arrotondamento.Dopo = -1;
    else if (registrato && arrotondamento.Dopo < 0)
        arrotondamento.Dopo = ultimaGiorni >= 0 ? ultimaGiorni : righe.size() - 1;
    return arrotondamento;
}

QList<double> KVTImportiRipartiti(const QList<double>& parti)
{
    QList<double> mostrati;
    mostrati.reserve(parti.size());
    double intero = 0;
    TKVTTotaleMostrato primi;
    for (qsizetype i = 0; i < parti.size(); ++i)
    {
        intero += parti[i];
        if (i + 1 < parti.size())
            mostrati.append(primi.Aggiungi(parti[i]));
        else
            mostrati.append(KVTImportoMostrato(KVTImportoMostrato(intero) - primi.Totale()));
    }
    return mostrati;
}

QString KVTTestoImporto(double importo)
{
    return KVTNumeroItaliano(importo, 2, true);
}

QString KVTTestoTariffa(double valore)
{
    QString testo = KVTNumeroItaliano(valore, 4, true, true);
    const qsizetype virgola = testo.indexOf(u',');
    const qsizetype decimali = virgola < 0 ? 0 : testo.size() - virgola - 1;
    if (virgola < 0)
        testo += QStringLiteral(",00");
    else if (decimali < 2)
        testo += QString(2 - decimali, u'0');
    return testo;
}
