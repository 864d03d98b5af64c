#pragma once

#include <QDate>

// The month of hiring or of dismissal under the 15-day rule of the national contract for
// domestic work and of the civil code: for the holiday, thirteenth-month and TFR accruals a
// fraction of a month of 15 calendar days or more counts as a whole month, a shorter one as
// nothing. A month the employment covers from its first day to its last is a whole month and is
// not a fraction.

/// Calendar days a fraction of a month needs to accrue as a whole month.
inline constexpr int kKVTGiorniFrazioneMese = 15;

/// The text the page and the payslip give for a part month that accrues nothing.
inline constexpr const char* kKVTFrazioneMeseSenzaRatei =
    "Frazione di mese inferiore a 15 giorni: nessun rateo maturato";

/// A hiring or dismissal day that is set: a valid date after the missing date 01/01/1900.
inline bool KVTDataRapportoImpostata(const QDate& d)
{
    return d.isValid() && d > QDate(1900, 1, 1);
}

/// The calendar days of a month (1..12) within the employment: from the hiring day, when it falls
/// in the month, to the dismissal day, when it falls in the month, both included; 0 for a month
/// wholly before the hiring or after the dismissal. A dismissal day before the hiring day is not
/// a dismissal.
inline int KVTGiorniRapportoMese(const QDate& assunzione, const QDate& licenziamento, int mese, int anno)
{
    const QDate primo(anno, mese, 1);
    if (!primo.isValid())
        return 0;
    QDate dal = primo;
    QDate al = primo.addMonths(1).addDays(-1);
    const bool assunto = KVTDataRapportoImpostata(assunzione);
    if (assunto && assunzione > dal)
        dal = assunzione;
    if (KVTDataRapportoImpostata(licenziamento) && (!assunto || licenziamento >= assunzione) && licenziamento < al)
        al = licenziamento;
    return dal > al ? 0 : static_cast<int>(dal.daysTo(al)) + 1;
}

/// True when the employment does not cover the whole month (1..12): it starts after the month's
/// first day or ends before its last.
inline bool KVTMeseParziale(const QDate& assunzione, const QDate& licenziamento, int mese, int anno)
{
    const QDate primo(anno, mese, 1);
    return primo.isValid() && KVTGiorniRapportoMese(assunzione, licenziamento, mese, anno) < primo.daysInMonth();
}

/// True when the month is a fraction that accrues nothing: a part month covered for fewer than
/// 15 calendar days.
inline bool KVTFrazioneMeseSenzaRatei(const QDate& assunzione, const QDate& licenziamento, int mese, int anno)
{
    return KVTMeseParziale(assunzione, licenziamento, mese, anno) &&
           KVTGiorniRapportoMese(assunzione, licenziamento, mese, anno) < kKVTGiorniFrazioneMese;
}
