/*
 * Checks each number to be stored in a payslip month against the range of what it counts. The
 * constructor pins the month to its first day. Each public check picks its bounds and an
 * explanation and hands them to the private Intervallo, which tests the value and writes the
 * Italian message naming the field, or returns an empty text when the value fits. Bounds for days
 * and counted things come from the month's length; the others are fixed constants.
 */
#include "u_KVTValoriMese.h"

#include "u_KVTDate.h"

#include <QLocale>
#include <cmath>

// An invalid date falls back to January 1900, so GiorniDelMese still gives a length (31).
TKVTValoriMese::TKVTValoriMese(const QDate& mese)
    : m_mese(mese.isValid() ? QDate(mese.year(), mese.month(), 1) : QDate(1900, 1, 1))
{
}

QString TKVTValoriMese::Intervallo(const QString& campo, double valore, double minimo, double massimo,
                                   const QString& spiegazione) const
{
    const QString nome = QStringLiteral("Il campo \"") + campo + u'"';
    // NaN and infinities are refused before the range test, with their own message.
    if (!std::isfinite(valore))
        return nome + QStringLiteral(" non contiene un numero.");
    // Both bounds are inclusive: 0 and the maximum are accepted.
    if (valore >= minimo && valore <= massimo)
        return QString();
    // Written the Italian way; a figure too long to read in full by its power of ten.
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const auto numero = [&](double v)
    {
        // Below 1e15 the figure is written in full with Italian grouping, so 1440 reads "1.440".
        // Beyond that it uses six significant digits, so 1e308 reads "1e+308".
        return std::abs(v) < 1e15 ? italiano.toString(v, 'f', QLocale::FloatingPointShortest)
                                  : italiano.toString(v, 'g', 6).toLower();
    };
    return nome + QStringLiteral(" può valere da ") + numero(minimo) + QStringLiteral(" a ") + numero(massimo) +
           QStringLiteral(" (") + spiegazione + QStringLiteral("): il valore ") + numero(valore) +
           QStringLiteral(" non è ammesso.");
}

QString TKVTValoriMese::Giorni(const QString& campo, double valore) const
{
    return Intervallo(campo, valore, 0, GiorniDelMese(),
                      QStringLiteral("i giorni di ") + TKVTDate().NomeMese(m_mese.month()) + u' ' +
                          QString::number(m_mese.year()));
}

// Notice days may exceed a month, so they share the yearly range of 0 to 366.
QString TKVTValoriMese::GiorniLiquidati(const QString& campo, double valore) const
{
    return GiorniAnno(campo, valore);
}

QString TKVTValoriMese::Minuti(const QString& campo, double valore) const
{
    return Intervallo(campo, valore, 0, kMinutiGiorno, QStringLiteral("i minuti di un giorno"));
}

// The day count is made double before multiplying. For example, meals at two a day in June give a
// ceiling of 60 (2 × 30).
QString TKVTValoriMese::Quantita(const QString& campo, double valore, int alGiorno) const
{
    return Intervallo(campo, valore, 0, static_cast<double>(alGiorno) * GiorniDelMese(),
                      QString::number(alGiorno) + QStringLiteral(" al giorno per i ") +
                          QString::number(GiorniDelMese()) + QStringLiteral(" giorni di ") +
                          TKVTDate().NomeMese(m_mese.month()) + u' ' + QString::number(m_mese.year()));
}

QString TKVTValoriMese::Importo(const QString& campo, double valore) const
{
    return Intervallo(campo, valore, 0, kImportoMassimo, QStringLiteral("euro"));
}

QString TKVTValoriMese::Percentuale(const QString& campo, double valore) const
{
    return Intervallo(campo, valore, 0, 100, QStringLiteral("per cento"));
}

QString TKVTValoriMese::GiorniAnno(const QString& campo, double valore) const
{
    return Intervallo(campo, valore, 0, kGiorniAnno, QStringLiteral("i giorni di un anno"));
}

// The lower bound is negative: from -26 to 366.
QString TKVTValoriMese::SaldoFerie(const QString& campo, double valore) const
{
    return Intervallo(campo, valore, -kFerieAnno, kGiorniAnno,
                      QStringLiteral("dalle ferie di un anno godute in anticipo ai giorni di un anno"));
}

QString TKVTValoriMese::OreSettimana(const QString& campo, double valore) const
{
    return Intervallo(campo, valore, 0, kOreSettimana, QStringLiteral("le ore di una settimana"));
}

QString TKVTValoriMese::OreTrimestre(const QString& campo, double valore) const
{
    return Intervallo(campo, valore, 0, kOreTrimestre, QStringLiteral("le ore di un trimestre"));
}
