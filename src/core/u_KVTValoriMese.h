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
///  * days counted over a year (the sickness of the year brought in by a contract taken over):
///    from 0 to 366;
///  * a holiday balance brought in: from -26, the holidays of a year (national contract art. 18)
///    taken ahead of their accrual, to 366;
///  * hours brought in for a week or a quarter: from 0 to the hours of its days (168 a week, 2.208
///    the 92 days of the longest quarter);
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
    /// The minutes of one day.
    static constexpr double kMinutiGiorno = 24 * 60;
    /// The days of the longest year, also the most days of notice a settlement may pay.
    static constexpr double kGiorniAnno = 366;
    /// The holidays a year earns, in days.
    static constexpr double kFerieAnno = 26;
    /// The hours of a week and of the longest quarter (92 days).
    static constexpr double kOreSettimana = 7 * 24;
    static constexpr double kOreTrimestre = 92 * 24;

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
    /// Days counted over a year.
    QString GiorniAnno(const QString& campo, double valore) const;
    /// A holiday balance in days, negative for holidays taken ahead of their accrual.
    QString SaldoFerie(const QString& campo, double valore) const;
    /// Hours of a week.
    QString OreSettimana(const QString& campo, double valore) const;
    /// Hours of a quarter.
    QString OreTrimestre(const QString& campo, double valore) const;

  private:
    QString Intervallo(const QString& campo, double valore, double minimo, double massimo,
                       const QString& spiegazione) const;

    QDate m_mese;
};
