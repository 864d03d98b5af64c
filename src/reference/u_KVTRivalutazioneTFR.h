#pragma once

#include <QList>
#include <QString>
#include <optional>

/// One month's TFR revaluation coefficient, a row of tb_RivalutazioneTFR.
struct SKVTCoefficienteTFR
{
    int Anno = 0;
    int Mese = 0; ///< 1..12; 12 is the yearly revaluation on 31 December
    /// The ISTAT FOI index (families of workers and employees, without tobacco) of the month,
    /// in base BaseFOI = 100; none when it was not read.
    std::optional<double> IndiceFOI;
    int BaseFOI = 0; ///< 2015 or 2025; 0 without an index
    /// The coefficient in percent (6 decimals); none for a row that only gives an index.
    std::optional<double> Coefficiente;
    /// "letto" read as published, "calcolato" computed by the rule from indices read,
    /// "ufficio" entered by an administrator of the office.
    QString Stato;
    QString Fonte; ///< the pages it was read on, separated by " ; ", or who entered it and when

    bool operator==(const SKVTCoefficienteTFR&) const = default;
};

/// The TFR revaluation coefficients (art. 2120 of the civil code): for month m of year Y the
/// fund accrued up to the previous 31 December is revalued by 1.5 x m / 12 percent plus 75 % of
/// the rise of the ISTAT FOI index over December of Y - 1 (never less than the fixed part);
/// December gives the yearly revaluation. The table is loaded by the upgrade scripts with the
/// published figures; an administrator adds a month's coefficient as ISTAT publishes it, which
/// is the only change the program makes to the table.
///
/// From January 2026 ISTAT publishes the FOI in base 2025 = 100 (before, base 2015 = 100): an
/// index of base 2025 compared with a December of base 2015 is carried into base 2015 with the
/// linkage coefficient 1.214.
///
/// Created for one operation and freed at once. Log lines go to tb_Log with the source
/// "TKVTRivalutazioneTFR".
class TKVTRivalutazioneTFR
{
  public:
    /// ISTAT's linkage coefficient from base 2025 = 100 to base 2015 = 100 of the FOI index.
    static constexpr double kRaccordo2025Su2015 = 1.214;

    /// The base (2015 or 2025) in which ISTAT publishes the FOI indices of a year.
    static int BaseIndice(int anno);

    /// The coefficient of month `mese` (1..12) by the rule, in percent, rounded to 6 decimals:
    /// 1.5 x mese / 12 + 0.75 x (indice / dicembre - 1) x 100, the second part never below 0;
    /// `indice` in base `base`, the index of the previous December `dicembre` in base
    /// `baseDicembre` (an index of base 2025 against a December of base 2015 is multiplied by
    /// kRaccordo2025Su2015 first).
    static double CoefficienteDaIndice(int mese, double indice, int base, double dicembre, int baseDicembre);

    /// Every row, newest month first.
    QList<SKVTCoefficienteTFR> Elenco();
    /// The row of a month; none when the table has no row for it.
    std::optional<SKVTCoefficienteTFR> Trova(int anno, int mese);

    /// Adds the coefficient of a month as ISTAT publishes it, with its FOI index when given
    /// (in the base ISTAT uses for that year, BaseIndice), marked as entered by the office
    /// (Stato "ufficio", Fonte naming the user and the day). Refused, with the reason in
    /// `errore` and nothing written:
    ///  * for anyone but an administrator ("ERRORE - RIVALUTAZIONE TFR: Operazione non
    ///    consentita all'utente …", level 99);
    ///  * a month outside 1..12 or a year outside 1982..2099;
    ///  * a coefficient below the fixed part of its month (1.5 x mese / 12) or above 100;
    ///  * an index not above 0, or one that does not give the coefficient by the rule, or one
    ///    that cannot be checked because the previous December has no index;
    ///  * a month that already has a coefficient from the published figures (Stato other than
    ///    "ufficio"); a coefficient the office entered earlier is replaced.
    /// A row holding only an index gets its coefficient. Logs "RIVALUTAZIONE TFR: Inserito
    /// coefficiente mm/yyyy …" (level 1). True when the row was written. A statement the
    /// database refuses is not raised: nothing is written, `errore` says "Impossibile salvare il
    /// coefficiente di mm/yyyy: " and the database's cause, and the log gets "ERRORE -
    /// RIVALUTAZIONE TFR: Inserimento coefficiente mm/yyyy - " and the cause (99); false.
    bool Aggiungi(int anno, int mese, double coefficiente, std::optional<double> indice, QString* errore = nullptr);
};
