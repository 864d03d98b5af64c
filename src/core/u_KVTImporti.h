#pragma once

#include <QList>
#include <QString>

// Amounts as the user sees them, in one place for the month page of the payslip window, the
// printed documents and the run summaries. Stored amounts stay unrounded doubles; what is shown
// is rounded to the cent, halves away from zero, and a total shown under a column of amounts is
// the sum of the amounts as shown, so a column always adds up on screen and on paper.

/// The value rounded to `decimali` decimals, halves away from zero, on the decimal value the
/// number stands for (1.005 gives 1.01 although its binary form lies just below).
double KVTArrotonda(double valore, int decimali);

/// The number written the Italian way: "." between thousands when `migliaia`, "," before
/// `decimali` decimals (rounded as KVTArrotonda); trailing zeros of the decimals dropped when
/// `togliZeri`. Never "-0".
QString KVTNumeroItaliano(double valore, int decimali, bool migliaia, bool togliZeri = false);

/// An amount in euro as shown: rounded to the cent (1147.915 gives 1147.92, -0.005 gives -0.01).
double KVTImportoMostrato(double importo);

/// The total shown under a column of amounts: the sum of the amounts as shown (each rounded to
/// the cent), itself to the cent.
double KVTTotaleMostrato(const QList<double>& importi);

/// A running total of amounts shown one under the other: Aggiungi gives the amount as shown
/// and adds it; Totale is the sum of the amounts shown so far.
class TKVTTotaleMostrato
{
  public:
    /// The amount as shown (KVTImportoMostrato), added to the total.
    double Aggiungi(double importo);
    /// The sum of the amounts shown, to the cent.
    double Totale() const;

  private:
    double m_totale = 0;
};

/// An amount in euro as text: two decimals, "." between thousands ("1.147,92", "-0,31", "0,00"),
/// without the currency sign.
QString KVTTestoImporto(double importo);

/// A rate or unit amount (hourly pay, day rate, contribution per hour) as text: up to four
/// decimals with the trailing zeros dropped, but at least two, as euro are written ("5,1058",
/// "0,31", "7,00", "1.234,50"), "." between thousands.
QString KVTTestoTariffa(double valore);
