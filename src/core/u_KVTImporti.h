#pragma once

#include <QList>
#include <QString>

#include <optional>

// Amounts as the user sees them, in one place for the month page of the payslip window, the
// printed documents and the run summaries, and as the user types them in every window and box.
// Stored amounts stay unrounded doubles; what is shown is rounded to the cent, halves away from
// zero, and a total shown under a column of amounts is the sum of the amounts as shown, so a
// column always adds up on screen and on paper.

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

/// One month of a figure that accrues month by month (thirteenth month, TFR, holidays in money),
/// as shown: the balance is the stored running total rounded to the cent, the share is that
/// balance less the previous balance shown.
struct TKVTCumulato
{
    double saldo = 0;  ///< balance after the month, to the cent
    double quota = 0;  ///< the month's share: saldo less the previous saldo
};

/// Cumulative rounding of an accrual, so that the shares shown add up to the balance shown and
/// the balance is what the payout pays (the rounded stored total), on every paper and on the page:
///
///     QList<TKVTCumulato> KVTImportiCumulati(const QList<double>& progressivi,
///                                            double progressivoIniziale = 0);
///
/// `progressivi` are the stored unrounded running totals after each month, in order;
/// `progressivoIniziale` the stored running total before the first of them (what was accrued in
/// the months before). Result i: saldo = KVTImportoMostrato(progressivi[i]), quota = saldo less
/// the previous saldo (the first less KVTImportoMostrato(progressivoIniziale)). Each quota is
/// within a cent of the stored month's share. Running totals 28.9225, 57.845, 86.7675 give
/// balances 28,92 57,85 86,77 and shares 28,92 28,93 28,92.
QList<TKVTCumulato> KVTImportiCumulati(const QList<double>& progressivi, double progressivoIniziale = 0);

/// The same from the stored monthly shares (unrounded) in order, added up from
/// `progressivoIniziale`: KVTImportiCumulati of their running sums.
QList<TKVTCumulato> KVTImportiCumulatiDaQuote(const QList<double>& quote, double progressivoIniziale = 0);

/// One step of the same rule: the share shown of a month whose stored running total goes from
/// `progressivoPrima` to `progressivoDopo`: KVTImportoMostrato(dopo) - KVTImportoMostrato(prima).
double KVTQuotaCumulata(double progressivoPrima, double progressivoDopo);

/// The lines that share one whole amount (the day lines of a monthly pay: ORD and FES days at the
/// same day rate), split so that they add up to the whole rounded: each line rounded to the cent
/// but the last, which takes the rest (25 x 38.615 and 1 x 38.615 give 965,38 and 38,61:
/// 1.003,99, a month's pay, not 1.004,00). The payslip shows that rest apart from the line
/// (KVTArrotondamentoPagaMensile).
QList<double> KVTImportiRipartiti(const QList<double>& parti);

/// A unit price (a day rate, an hourly pay, a contribution an hour) as every paper and the page
/// print it: to four decimals (1405.58 / 26 = 54.060769… gives 54.0608).
double KVTPrezzoMostrato(double prezzo);

/// A quantity of a payslip line (days, hours) as the payslip prints it: to four decimals, so that
/// hours from minutes print what the pay counts (86 h 40 min = 86.666667 gives 86.6667).
double KVTQuantitaMostrata(double quantita);

/// The amount of a payslip line that prints its quantity and unit price: the quantity as printed
/// times the unit price as printed, rounded once to the cent. 19 days at 1405.58 / 26: 19 x
/// 54.0608 = 1027.1552, 1.027,16 (the unrounded day rate would give 1027.1546, 1.027,15, a cent a
/// clerk who multiplies finds missing).
double KVTImportoRiga(double quantita, double prezzo);

/// One earning line of a month's payslip, for KVTArrotondamentoPagaMensile: whether it is a day
/// line of the month's pay (unit "GG"), its day rate, its amount (the stored one, or the unrounded
/// quantity x rate while the month is computed) and, when known, the amount it shows
/// (KVTImportoRiga); without it the line shows its amount rounded to the cent. A rounding line
/// already stored (Arrotondamento) counts with its amount.
struct SKVTRigaGiorni
{
    bool Giorni = false;
    double Tariffa = 0;
    double Importo = 0;
    std::optional<double> Mostrato;
    bool Arrotondamento = false;
};

/// The rounding of a month's pay, shown as a line of its own.
struct SKVTArrotondamentoPaga
{
    /// To the cent; 0 when the day lines shown add up to what they pay together.
    double Importo = 0;
    /// The line after which it is shown (the last day line of the month's pay that needs it, or
    /// the last day line when the rounding was stored); -1 when there is no rounding.
    qsizetype Dopo = -1;
};

/// The code and the description of the rounding line: "ARR", "ARROTONDAMENTO PAGA MENSILE".
QString KVTVoceArrotondamentoPaga();
QString KVTDescrizioneArrotondamentoPaga();

/// Every line of a payslip is shown as its amount: quantity x unit price as printed, rounded once
/// to the cent (KVTImportoRiga). The day lines at one day rate (to the sixth decimal: ORD and FES
/// days of a monthly pay) together pay the month's pay, which is their whole (quantity x the
/// unrounded rate, added up) rounded once; the cents between the lines shown and that whole are
/// the rounding line. 19 + 1 days at 1405.58 / 26: 1.027,16 + 54,06 = 1.081,22 = 1405.58 x 20 /
/// 26 rounded, no rounding; 22 + 3 days at 1137.86 / 26 = 43.7638: 962,80 + 131,29 = 1.094,09
/// against 1.094,10, a rounding of 0,01. The computation stores that line (code "ARR"); months
/// stored before it show it from their unrounded lines the same way. The payslip, the page and
/// the yearly statement show the same cents from it.
SKVTArrotondamentoPaga KVTArrotondamentoPagaMensile(const QList<SKVTRigaGiorni>& righe);

/// An amount in euro as text: two decimals, "." between thousands ("1.147,92", "-0,31", "0,00"),
/// without the currency sign.
QString KVTTestoImporto(double importo);

/// A rate or unit amount (hourly pay, day rate, contribution per hour) as text: up to four
/// decimals with the trailing zeros dropped, but at least two, as euro are written ("5,1058",
/// "0,31", "7,00", "1.234,50"), "." between thousands.
QString KVTTestoTariffa(double valore);

/// What a text typed in a number field is (KVTLeggiNumero).
enum class TKVTEsitoNumero
{
    Vuoto,          ///< nothing but blanks
    Numero,         ///< a number
    NonNumero,      ///< no number as the program reads them
    DueLetture,     ///< "1.500": one and a half, or fifteen hundred
    TroppeCifre,    ///< more digits than a stored number keeps
    TroppiDecimali, ///< more decimals than the amount is paid with
};

/// A text typed in a number field as it was read.
struct SKVTLetturaNumero
{
    TKVTEsitoNumero Esito = TKVTEsitoNumero::Vuoto;
    /// The text as typed.
    QString Testo;
    /// The number, for Numero only.
    std::optional<double> Valore;
    /// The number in digits, for Numero and TroppiDecimali: the minus sign, the whole digits, "."
    /// and the decimals as typed, without the thousands' dots ("1.234,50" gives "1234.50").
    QString Cifre;
    /// The decimals that count, the zeros at the end left out ("1234,50" has 1).
    int Decimali = 0;
    /// The digits that count, from the first that is not 0 to the last that is not 0 ("0,0120" has 2).
    int CifreSignificative = 0;
    /// The two readings of DueLetture: the point before the decimals (1.5) and between thousands (1500).
    double ConDecimali = 0;
    double ConMigliaia = 0;
    /// The most decimals the field takes (TroppiDecimali); -1 for any.
    int DecimaliAmmessi = -1;

    bool operator==(const SKVTLetturaNumero&) const = default;
};

/// The most digits that count in a number typed: a double keeps 15, and a number of 15 digits comes
/// back as typed.
inline constexpr int kKVTCifreNumero = 15;

/// The one reading of a number typed by the user, in every amount, hour and day field of the windows
/// and in every box of the payslip page, written the Italian way as the program prints it:
///  * digits, a minus sign in front, blanks around; the euro sign before or after ("€ 1.234,56",
///    "1.234,56 €"), as the papers print an amount;
///  * "," before the decimals ("1234,56", "1,500" is one and a half: the comma is never between
///    thousands); a single "." with one, two or four and more digits after it, or after four and
///    more digits, is before the decimals too ("1234.56", "12.5", "1234.567");
///  * "." between thousands: the first group one to three digits and not beginning with 0, every
///    other group three digits ("1.234.567", "1.234,56", "-1.234.567,89", "1.500,00");
///  * a single "." after one to three digits and before three digits ("1.500", "-12.345") can be
///    read either way: DueLetture, with both readings, never taken;
///  * more than kKVTCifreNumero digits that count ("1234567890123456") are TroppeCifre: the number
///    would be kept rounded;
///  * with `decimaliMassimi` of 0 or more (an amount paid to the cent: 2), more decimals that count
///    than that ("409,185") are TroppiDecimali;
///  * anything else is NonNumero: a letter or a power of ten ("1e308"), a blank inside ("12 5"), a
///    "+" sign, a second "," ("12,345,6"), a "," before a "." ("1,234.56"), groups of other sizes
///    ("1.2.3", "1.2345,6"), a separator alone.
/// Empty or blank is Vuoto. Reads nothing, logs nothing.
SKVTLetturaNumero KVTLeggiNumero(const QString& testo, int decimaliMassimi = -1);

/// How a number is written, as a refusal says it: "scrivere solo cifre, con la virgola (o il punto)
/// per i decimali e, se si vuole, i punti delle migliaia (per esempio 1.234,56 o 1234,56)".
QString KVTRegolaNumero();

/// Why a text typed in the field named `campo` is refused, in two paragraphs (what the text is;
/// how to write it), with the field's own `regola` for what is no number; empty for Vuoto and
/// Numero:
///  * 'Il campo "X" non contiene un numero: "12h".' + the rule;
///  * 'Il campo "X" contiene "1.500", che si legge in due modi: 1,5 oppure 1.500.' + "Scrivere 1,5
///    oppure 1500 (o 1.500,00).";
///  * 'Il campo "X" contiene "1234567890123456": 16 cifre, più delle 15 che il programma conserva.'
///    + how many to write;
///  * 'Il campo "X" è un importo pagato con 2 decimali: "409,185" ne ha 3 e sarebbe pagato 409,19.'
///    + "Scrivere l'importo con al massimo 2 decimali.".
/// Paragraphs are separated by CR LF CR LF, the last ends with ".".
QString KVTNumeroRifiutato(const QString& campo, const SKVTLetturaNumero& lettura,
                           const QString& regola = KVTRegolaNumero());
