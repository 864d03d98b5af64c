#pragma once

#include <QDate>
#include <QString>

/// The numbers a payslip month can hold, by what they count. Every number a window stores into a
/// month (the boxes of the payslip page, the movement dialog) is checked here before it is
/// stored, whether the month is open or consolidated, and so is every number the primitives that
/// store a month's figures receive: a value that is no number (NaN, infinity) or that the month
/// cannot hold is refused with a message naming the field, and nothing is stored. Reads nothing.
///
/// The ranges:
///  * days of the month (worked, absent, holidays, sickness, counted working days): from 0 to
///    the days of the month (30 in June, 28 or 29 in February);
///  * days settled when the employment ends (the notice indemnity): from 0 to 366, a year, since
///    they are days of notice, not of the month;
///  * the minutes of one day's movement: from 0 to 24 hours (1.440 minutes);
///  * things counted by the day (meals, nights): from 0 to the days of the month times how many a
///    day holds (a night one, meals two: lunch or breakfast, and dinner);
///  * amounts in euro: from 0 to 1.000.000,00 (no month of domestic work comes near it: a figure
///    beyond is a typing error, and would spoil the year's totals);
///  * percentages: from 0 to 100.
///
/// The message: 'Il campo "FERIE" può valere da 0 a 30 (i giorni di Giugno 2025): il valore 1e+308
/// non è ammesso.', for what is no number 'Il campo "FERIE" non contiene un numero.'
class TKVTValoriMese
{
  public:
    /// The most an amount of a month may be, in euro.
    static constexpr double kImportoMassimo = 1000000;
    /// The most days of notice a settlement may pay.
    static constexpr double kGiorniLiquidatiMassimo = 366;
    /// The minutes of one day.
    static constexpr double kMinutiGiorno = 24 * 60;

    /// The month of `mese` (any day of it).
    explicit TKVTValoriMese(const QDate& mese);

    /// The days of the month.
    int GiorniDelMese() const { return m_mese.daysInMonth(); }

    // Each check: empty when `valore` fits, otherwise the message naming `campo`.

    /// Days of the month.
    QString Giorni(const QString& campo, double valore) const;
    /// Days settled when the employment ends.
    QString GiorniLiquidati(const QString& campo, double valore) const;
    /// The minutes of one day's movement.
    QString Minuti(const QString& campo, double valore) const;
    /// Things counted by the day, at most `alGiorno` a day.
    QString Quantita(const QString& campo, double valore, int alGiorno) const;
    /// An amount in euro.
    QString Importo(const QString& campo, double valore) const;
    /// A percentage.
    QString Percentuale(const QString& campo, double valore) const;

  private:
    QString Intervallo(const QString& campo, double valore, double massimo, const QString& spiegazione) const;

    QDate m_mese;
};
