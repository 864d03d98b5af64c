#pragma once

#include "U_kvtdatatypes.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <map>

/// The date service: the day information of a date, days added and subtracted, the limits of
/// its week, the same day one month or one year away, Easter Monday, the holiday class of a day
/// for a contract, Italian day and month names, and "HH:MM" times as minutes after midnight.
///
/// A caller creates one for an operation (first weekday 1: weekdays numbered 1 Monday ..
/// 7 Sunday), asks it and frees it. The holidays of vw_Festivita are read once per month asked
/// and kept for the object's life, so walking the days of a month costs one query.
class TKVTDate
{
public:
    /// `primoGiornoSettimana`: the weekday that counts as 1 (1 Monday .. 7 Sunday); every
    /// caller passes 1.
    explicit TKVTDate(int primoGiornoSettimana = 1);

    int PrimoGiornoSettimana() const { return m_primoGiornoSettimana; }
    /// The day information of the last InfoData call (InizializzaInfoData until then).
    const SKVTInfoData& UltimaInfoData() const { return m_ultimaInfoData; }

    /// The day information of a date. `Settimana` is the week of the year whose weeks run from
    /// the first weekday to the last, the week of 1 January being week 1.
    SKVTInfoData InfoData(const QDate& data);
    /// The date, or 01/01/1900 when it is earlier (or null).
    QDate DataMinima(const QDate& data) const;
    /// The date n days later / earlier (the time of day stays in the date-time forms).
    QDate AggiungiGiorni(const QDate& data, int n) const;
    QDateTime AggiungiGiorni(const QDateTime& data, int n) const;
    QDate SottraiGiorni(const QDate& data, int n) const;
    QDateTime SottraiGiorni(const QDateTime& data, int n) const;
    /// The day information of the first (mode 0) or last (mode 1) day of the date's week;
    /// InizializzaInfoData for any other mode.
    SKVTInfoData LimiteSettimana(const QDate& data, int modo);
    /// The same day one month earlier / later, or the last day of that month when it is shorter.
    SKVTInfoData MesePrecedente(const QDate& data);
    SKVTInfoData MeseSuccessivo(const QDate& data);
    /// The same day one year earlier; 29 February becomes 28 February.
    SKVTInfoData AnnoPrecedente(const QDate& data);
    /// Easter Monday of the year (Gregorian calendar).
    SKVTInfoData Pasquetta(int anno);
    /// The holiday class of a day for a contract: 0 working day, 1 holiday of vw_Festivita or
    /// Easter Monday ("Pasquetta"), 2 the contract's rest day ("Domenica"), 3 a holiday on the
    /// rest day ("Domenica"), 4 the patron saint's day of the place of work ("Santo Patrono").
    /// `descrizione` receives the description of the class found and is left alone for a
    /// working day. A contract without a patron day (01/01/1900) has none. Reads the holidays
    /// of the month from the database on the first day asked of that month; a refused query
    /// throws EKVTDatabase, a database that cannot be reached counts as no holiday of the view.
    int GiornoFestivo(const QDate& data, QString& descrizione, const SKVTDatiContratto& contratto);

    /// True when the text is a time "HH:MM" (separator ":", ",", "." or "-"), hours 0 .. 23 and
    /// minutes 0 .. 59.
    bool OraValida(const QString& testo) const;
    /// The time as minutes after midnight, -1 when the text is not a valid time. With
    /// `fine` 1, "00:00" is the midnight that ends a day: 1440.
    int OraInMinutiFine(const QString& testo, int fine) const;
    /// OraInMinutiFine with end flag 0.
    int OraInMinuti(const QString& testo) const;
    /// Minutes after midnight as two-digit hours, the separator and two-digit minutes (90 gives
    /// "01:30", 1440 gives "24:00"); from 6000 minutes on only the last two digits of the hours.
    QString MinutiInOra(int minuti, const QString& separatore = QStringLiteral(":")) const;
    /// Weekday names: 1 "Lunedì" .. 7 "Domenica"; any other number gives "Lunedì".
    QString NomeGiornoIso(int giorno) const;
    /// Weekday names: 1 "Lunedì" .. 7 "Domenica"; 0 and below "Domenica", 8 and above
    /// "[Indefinito]".
    QString NomeGiorno(int giorno) const;
    /// The weekday number 1 Monday .. 7 Sunday of an Italian or English name (its first three
    /// letters count, in any case); -1 when none matches.
    int NumeroGiorno(const QString& testo) const;
    /// Month names: 1 "Gennaio" .. 12 "Dicembre"; any other number gives "[Indefinito]".
    QString NomeMese(int mese) const;

    /// Number of holiday queries run by this object (one per month asked).
    int LettureFestivita() const { return m_letture; }

private:
    int GiornoSettimana(const QDate& data) const;
    const QHash<int, QString>* FestivitaMese(int anno, int mese);

    int m_primoGiornoSettimana;
    SKVTInfoData m_ultimaInfoData;
    std::map<int, QHash<int, QString>> m_festivita; // year * 100 + month -> day -> description
    int m_letture = 0;
};
