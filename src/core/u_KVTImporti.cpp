#include "u_KVTImporti.h"

#include <QLocale>
#include <QMap>
#include <QStringList>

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

namespace
{
bool SoloCifre(const QString& testo)
{
    return std::all_of(testo.begin(), testo.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

/// The first group of digits of a number written with the thousands' dots: one to three digits,
/// the first not 0.
bool PrimoGruppo(const QString& gruppo)
{
    return !gruppo.isEmpty() && gruppo.size() <= 3 && gruppo.at(0) != u'0' && SoloCifre(gruppo);
}

/// The whole digits of a number written with the thousands' dots ("1.234.567"), without them;
/// none when the groups are not so.
std::optional<QString> SenzaMigliaia(const QString& intera)
{
    const QStringList gruppi = intera.split(u'.');
    if (!PrimoGruppo(gruppi.first()))
        return std::nullopt;
    for (qsizetype i = 1; i < gruppi.size(); ++i)
        if (gruppi.at(i).size() != 3 || !SoloCifre(gruppi.at(i)))
            return std::nullopt;
    return gruppi.join(QString());
}

std::optional<double> NumeroC(const QString& cifre)
{
    bool ok = false;
    const double valore = QLocale::c().toDouble(cifre, &ok);
    if (!ok || !std::isfinite(valore))
        return std::nullopt;
    return valore;
}
} // namespace

SKVTLetturaNumero KVTLeggiNumero(const QString& testo, int decimaliMassimi)
{
    SKVTLetturaNumero lettura;
    lettura.Testo = testo;
    lettura.DecimaliAmmessi = decimaliMassimi;
    QString t = testo.trimmed();
    if (t.isEmpty())
        return lettura;
    lettura.Esito = TKVTEsitoNumero::NonNumero;
    // The euro sign before or after the amount, as the papers print it.
    if (t.startsWith(u'€'))
        t = t.mid(1).trimmed();
    else if (t.endsWith(u'€'))
        t = t.chopped(1).trimmed();
    const bool negativo = t.startsWith(u'-');
    const QString corpo = negativo ? t.mid(1) : t;
    if (corpo.count(u',') > 1)
        return lettura;
    QString intera = corpo.section(u',', 0, 0);
    QString frazione = corpo.contains(u',') ? corpo.section(u',', 1) : QString();
    if (frazione.contains(u'.'))
        return lettura;
    if (corpo.contains(u','))
    {
        if (intera.contains(u'.'))
        {
            const std::optional<QString> cifre = SenzaMigliaia(intera);
            if (!cifre)
                return lettura;
            intera = *cifre;
        }
    }
    else if (intera.count(u'.') == 1)
    {
        const QString prima = intera.section(u'.', 0, 0);
        const QString dopo = intera.section(u'.', 1);
        if (PrimoGruppo(prima) && dopo.size() == 3 && SoloCifre(dopo))
        {
            // "1.500": one and a half, or fifteen hundred.
            const QString segno = negativo ? QStringLiteral("-") : QString();
            lettura.Esito = TKVTEsitoNumero::DueLetture;
            lettura.ConDecimali = NumeroC(segno + prima + u'.' + dopo).value_or(0);
            lettura.ConMigliaia = NumeroC(segno + prima + dopo).value_or(0);
            return lettura;
        }
        intera = prima;
        frazione = dopo;
    }
    else if (intera.contains(u'.'))
    {
        const std::optional<QString> cifre = SenzaMigliaia(intera);
        if (!cifre)
            return lettura;
        intera = *cifre;
    }
    if ((intera.isEmpty() && frazione.isEmpty()) || !SoloCifre(intera) || !SoloCifre(frazione))
        return lettura;

    QString decimali = frazione;
    while (decimali.endsWith(u'0'))
        decimali.chop(1);
    QString significative = intera + decimali;
    while (significative.startsWith(u'0'))
        significative.remove(0, 1);
    while (significative.endsWith(u'0'))
        significative.chop(1);
    lettura.Decimali = static_cast<int>(decimali.size());
    lettura.CifreSignificative = static_cast<int>(significative.size());
    lettura.Cifre = (negativo ? QStringLiteral("-") : QString()) + (intera.isEmpty() ? QStringLiteral("0") : intera) +
                    (frazione.isEmpty() ? QString() : u'.' + frazione);
    if (lettura.CifreSignificative > kKVTCifreNumero)
    {
        lettura.Esito = TKVTEsitoNumero::TroppeCifre;
        return lettura;
    }
    const std::optional<double> valore = NumeroC(lettura.Cifre);
    if (!valore)
        return lettura;
    if (decimaliMassimi >= 0 && lettura.Decimali > decimaliMassimi)
    {
        lettura.Esito = TKVTEsitoNumero::TroppiDecimali;
        return lettura;
    }
    lettura.Esito = TKVTEsitoNumero::Numero;
    lettura.Valore = valore;
    return lettura;
}

QString KVTRegolaNumero()
{
    return QStringLiteral("scrivere solo cifre, con la virgola (o il punto) per i decimali e, se si vuole, i punti "
                          "delle migliaia (per esempio 1.234,56 o 1234,56)");
}

QString KVTNumeroRifiutato(const QString& campo, const SKVTLetturaNumero& lettura, const QString& regola)
{
    const QString nome = QStringLiteral("Il campo \"") + campo + QStringLiteral("\" ");
    const QString testo = u'"' + lettura.Testo.trimmed() + u'"';
    const QString paragrafo = QStringLiteral(".\r\n\r\n");
    switch (lettura.Esito)
    {
    case TKVTEsitoNumero::Vuoto:
    case TKVTEsitoNumero::Numero:
        break;
    case TKVTEsitoNumero::NonNumero:
    {
        QString come = regola;
        if (!come.isEmpty())
            come[0] = come.at(0).toUpper();
        return nome + QStringLiteral("non contiene un numero: ") + testo + paragrafo + come + u'.';
    }
    case TKVTEsitoNumero::DueLetture:
    {
        const QString decimali = KVTNumeroItaliano(lettura.ConDecimali, 3, true, true);
        return nome + QStringLiteral("contiene ") + testo + QStringLiteral(", che si legge in due modi: ") + decimali +
               QStringLiteral(" (il punto prima dei decimali) oppure ") +
               KVTNumeroItaliano(lettura.ConMigliaia, 0, true) + QStringLiteral(" (il punto tra le migliaia)") +
               paragrafo + QStringLiteral("Scrivere ") + decimali + QStringLiteral(" oppure ") +
               KVTNumeroItaliano(lettura.ConMigliaia, 0, false) + QStringLiteral(" (o ") +
               KVTNumeroItaliano(lettura.ConMigliaia, 2, true) + QStringLiteral(").");
    }
    case TKVTEsitoNumero::TroppeCifre:
        return nome + QStringLiteral("contiene ") + testo +
               QStringLiteral(": %1 cifre, più delle %2 che il programma conserva")
                   .arg(lettura.CifreSignificative)
                   .arg(kKVTCifreNumero) +
               paragrafo +
               QStringLiteral("Scrivere al massimo %1 cifre (gli zeri all'inizio e quelli in fondo ai decimali non "
                              "contano).")
                   .arg(kKVTCifreNumero);
    case TKVTEsitoNumero::TroppiDecimali:
    {
        const int ammessi = std::max(lettura.DecimaliAmmessi, 0);
        const double pagato = KVTArrotonda(QLocale::c().toDouble(lettura.Cifre), ammessi);
        return nome + QStringLiteral("è un importo pagato con %1 decimali: ").arg(ammessi) + testo +
               QStringLiteral(" ne ha %1 e sarebbe pagato ").arg(lettura.Decimali) +
               KVTNumeroItaliano(pagato, ammessi, true) + paragrafo +
               QStringLiteral("Scrivere l'importo con al massimo %1 decimali.").arg(ammessi);
    }
    }
    return QString();
}
