#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <algorithm>

/// The job retention (conservazione del posto) a month of sickness uses. The contract counts the
/// retention period (10, 45 or 180 days by the service at the month's 1st, u_KVTMalattia.h) over
/// the year "of 365 days from the event": the days counted are those of sickness in the 365 days
/// ending with the month's last sickness day (with none, the month's last day), so an illness of
/// December that goes on in January does not start again from zero.
///
/// A month counts the days its header counts against job retention (GGMalattia, typed in the page)
/// or, when more, its calendar days of sickness (national contract art. 26): the days with a
/// sickness row (MAL100, MAL50, MAL) and the days between two of them, up to a week, that hold no
/// row or only a festivity (rest days, days off the timetable, the holidays inside the illness):
/// a festivity does not end an illness. An earlier month counts its calendar days that fall in
/// the 365 days, and the days its header counts beyond its calendar days when its last day falls in
/// them. The sickness of the opening balances of a contract taken over ("Malattia goduta", dated on
/// the 15th of the month before the take-over) counts when that day falls in the 365 days.
struct SKVTConservazionePosto
{
    /// The retention days due by the service at the month's 1st.
    double Spettanti = 0;
    /// The last of the 365 days: the month's last sickness day, or its last day.
    QDate Fine;
    /// The month's calendar days of sickness, in order.
    QList<QDate> GiorniMese;
    /// The days the month's header counts against job retention.
    double DichiaratiMese = 0;
    /// The days used in the 365 days before the month: earlier months and opening balance.
    double UsatiPrima = 0;
    /// Of UsatiPrima, the days of the opening balance ("Malattia goduta nell'anno").
    double UsatiStorico = 0;

    /// The days the month uses: its header's, or its calendar days when more.
    double UsatiMese() const { return std::max(DichiaratiMese, static_cast<double>(GiorniMese.size())); }
    /// The days used in the 365 days ending on Fine.
    double Usati() const { return UsatiPrima + UsatiMese(); }
    /// The retention days left (negative beyond the period).
    double Residui() const { return Spettanti - Usati(); }
};

/// The job retention of a contract's month (reads the headers and the sickness rows of the 13
/// months up to it, the week after it and the opening balance). A database error travels as
/// EKVTDatabase.
SKVTConservazionePosto KVTConservazionePosto(const QString& numContratto, const QDate& dataAssunzione, int mese,
                                             int anno);
