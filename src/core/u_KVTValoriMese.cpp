#include "u_KVTValoriMese.h"

#include "u_KVTDate.h"

#include <QLocale>
#include <cmath>

TKVTValoriMese::TKVTValoriMese(const QDate& mese)
    : m_mese(mese.isValid() ? QDate(mese.year(), mese.month(), 1) : QDate(1900, 1, 1))
{
}

QString TKVTValoriMese::Intervallo(const QString& campo, double valore, double massimo,
                                   const QString& spiegazione) const
{
    const QString nome = QStringLiteral("Il campo \"") + campo + u'"';
    if (!std::isfinite(valore))
        return nome + QStringLiteral(" non contiene un numero.");
    if (valore >= 0 && valore <= massimo)
        return QString();
    // Written the Italian way; a figure too long to read in full by its power of ten.
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const auto numero = [&](double v)
    {
        return std::abs(v) < 1e15 ? italiano.toString(v, 'f', QLocale::FloatingPointShortest)
                                  : italiano.toString(v, 'g', 6).toLower();
    };
    return nome + QStringLiteral(" può valere da 0 a ") + numero(massimo) + QStringLiteral(" (") + spiegazione +
           QStringLiteral("): il valore ") + numero(valore) + QStringLiteral(" non è ammesso.");
}

QString TKVTValoriMese::Giorni(const QString& campo, double valore) const
{
    return Intervallo(campo, valore, GiorniDelMese(),
                      QStringLiteral("i giorni di ") + TKVTDate().NomeMese(m_mese.month()) + u' ' +
                          QString::number(m_mese.year()));
}

QString TKVTValoriMese::GiorniLiquidati(const QString& campo, double valore) const
{
    return Intervallo(campo, valore, kGiorniLiquidatiMassimo, QStringLiteral("i giorni di un anno"));
}

QString TKVTValoriMese::Minuti(const QString& campo, double valore) const
{
    return Intervallo(campo, valore, kMinutiGiorno, QStringLiteral("i minuti di un giorno"));
}

QString TKVTValoriMese::Quantita(const QString& campo, double valore, int alGiorno) const
{
    return Intervallo(campo, valore, static_cast<double>(alGiorno) * GiorniDelMese(),
                      QString::number(alGiorno) + QStringLiteral(" al giorno per i ") +
                          QString::number(GiorniDelMese()) + QStringLiteral(" giorni di ") +
                          TKVTDate().NomeMese(m_mese.month()) + u' ' + QString::number(m_mese.year()));
}

QString TKVTValoriMese::Importo(const QString& campo, double valore) const
{
    return Intervallo(campo, valore, kImportoMassimo, QStringLiteral("euro"));
}

QString TKVTValoriMese::Percentuale(const QString& campo, double valore) const
{
    return Intervallo(campo, valore, 100, QStringLiteral("per cento"));
}
