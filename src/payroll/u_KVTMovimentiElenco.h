#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTPreavviso.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

/// One contract's payslip month gathered in memory: the board values of the month, the contract
/// revision, the payslip header, the seniority amount, the working days, every movement row of
/// the month (vw_Movimenti, deposits included) and one total per movement type with the
/// quantities the payslip is computed from. It is the input of every calculation step and of the
/// payslip page.
///
/// Units. Movement rows keep the stored quantity (minutes for time types). In the totals
/// (SKVTMovimentoTotale):
///  * `Quantita`: the rows' stored quantities summed (minutes for time types);
///  * `QuantitaUnita`: in the type's unit: hours (minutes / 60), days (one per row) or the sum;
///  * `QuantitaCalcolata`: the useful quantity of the month, after the holiday days and the
///    apportioning of the month's working days over the day types (the page shows it as
///    "Qta utile"); hours for hour types, whole days for day types;
///  * `QuantitaUtile`: the quantity every calculation step pays: `QuantitaCalcolata`, or the
///    month's forced quantity (then `Forzato` is 1 and `QuantitaForzataPercentuale` its
///    percentage);
///  * `QuantitaAccumulatori`: the accrual balance fed by the type's accumulator code up to the end
///    of the month (deposits left out);
///  * `UnitaMisura` / `CodiceUnitaMisura`: "ORE"/1 hours, "GG"/2 days, ""/the type's own
///    Comportamento otherwise; `BaseMensile`: the contract's monthly pay basis in euro;
///    `Speciale` and `Azzerato` of the type's last row.
/// The payroll rules call these QuantitaUM (QuantitaUnita), QuantitaUtile (the useful quantity,
/// here QuantitaCalcolata), QuantitaEffettiva (the paid quantity, here QuantitaUtile), UM,
/// CodiceUM and ValoreMensile (UnitaMisura, CodiceUnitaMisura, BaseMensile): a step that pays
/// "QuantitaEffettiva" reads QuantitaUtile.
///
/// A caller creates one list per contract month, calls Carica, reads the public members and
/// frees it; it may call Carica again to see forced quantities written meanwhile. The list holds
/// no database connection between operations and writes nothing. The rows and totals are plain
/// members: a caller may move them out. Database errors travel as EKVTDatabase.
class TKVTMovimentiElenco
{
  public:
    // Read by the calculation steps --------------------------------------------------------------

    double ValorePasto = 0;         ///< value of one meal (parameter "PASTO") on the 1st, euro
    double ValorePernottamento = 0; ///< value of one night (parameter "PERNOTTAMENTO") on the 1st, euro
    double GiorniLavorativi = 0;    ///< working days of the month by the timetable (GiorniMensili)
    /// The revision given to Carica as the month pays it: its superminimum never below zero (one
    /// stored below zero by an earlier release, an anomaly of the contract, is paid as none).
    SKVTDatiContratto Contratto = InizializzaDatiContratto();
    SKVTCedolino DatiCedolino = InizializzaCedolino();        ///< the payslip header of the month
    double ValoreScattiMese = 0;           ///< seniority amount of the month (euro per month or per hour)
    SKVTElencoMovimenti Movimenti;         ///< the month's rows: monthly values, accruals, ordinary rows
    SKVTElencoMovimentiTotali Totali;      ///< one total per code, in the order of the code's first row
    SKVTElencoTipiMovimento TipiMovimento; ///< the whole catalogue, hidden types included
    /// The month's festivities ("FES" rows) that fall inside unpaid leave and are not paid
    /// (FestivitaInPermesso), in order of day.
    QList<QDate> FestivitaNonPagate;
    /// The end of the relationship recorded for the contract when the month is the month it ends
    /// (KVTCessazioneRegistrata); Presente false in any other month, which reads nothing.
    SKVTCessazioneRegistrata Cessazione;
    /// The revision the notice of that end was decided on when it is not the revision given to
    /// Carica: the one in force on the end's day, starting after the month's 1st (its pay that of
    /// the month's minimum, as the month's: TKVTContratti::PagaAllaData of the month's 1st, with its
    /// level's allowance), which prices the indemnity of a notice paid in lieu or withheld. None in
    /// any other month.
    std::optional<SKVTDatiContratto> ContrattoPreavviso;
    /// The seniority amount of ContrattoPreavviso (euro per month or per hour): the increments
    /// valid on the 15th when it has them automatic, else its own ValoreScatti; 0 without it.
    double ValoreScattiPreavviso = 0;

    // Operations ------------------------------------------------------------------------------

    /// Sets only the contract number (for QuantitaAccumulatori on a list that is not loaded).
    /// Always true.
    bool ImpostaNumContratto(const QString& numContratto);

    /// Loads the whole list of the contract's month (month 1..12): board values and catalogue,
    /// the revision (Contratto), the header, the seniority amount (the increments valid on the
    /// 15th when they are automatic, else the contract's ValoreScatti), the working days, the end
    /// recorded in the month, the rows and the totals. When the row query cannot run, the rows and totals keep
    /// what they held.
    void Carica(const SKVTDatiContratto& contratto, int mese, int anno);

    /// Replaces the rows with the month's rows of the contract, in the order hidden monthly
    /// values, accruals, ordinary rows (Speciale descending, NULL last), then by day and the
    /// type's order. False, rows unchanged, when the query could not run.
    bool CaricaMovimenti();

    /// The working days of the month from the timetable: the distinct weekdays with work
    /// (TKVTOrariDiLavoro::GiornoDelLavoro: a night's morning is the night's day) x 4.33333333,
    /// rounded (1 to 7 weekdays give 4, 9, 13, 17, 22, 26, 30).
    int GiorniMensili() const;

    /// Rebuilds the totals from the rows (TKVTTotaliMese, with the month's reads). W, the working
    /// days shared over the day types, is 26;
    /// in the month of hiring, in the month of dismissal and in months outside the employment
    /// it is the days from hiring to dismissal that are not the rest day (ContaGiorniLavorativi).
    /// With monthly pay such a month is a whole month (W 26) when those days are all the days of
    /// the month that are not the rest day (hired on the 1st or on the first such day, dismissed
    /// on the last such day); otherwise a part month, whose W is the counted days, never more
    /// than 26. Each "PNR" or "FES" row counts one day and lowers W by one when it falls on a
    /// timetable day, or, in a part month of monthly pay, on one of its counted days (a holiday
    /// on the rest day is paid on top); W never falls below 0. A festivity inside unpaid leave
    /// (FestivitaNonPagate) lowers W as the others but counts no day: it is not paid. The meals and nights ("Pasti",
    /// "Pernott" types) are the contract's counts, a part month's VittoAlloggioDelMese (in
    /// QuantitaUnita the whole month's count stays). With monthly pay the day rows weigh 1 and
    /// share W in whole days; with hourly pay, which has no monthly pay to share out, a day row
    /// counts one day as typed, and so does a row of a whole day worked on the rest day or a
    /// festivity ("STR60GG", paid on top of the month's days) under either pay method;
    /// finally the month's forced quantities replace QuantitaUtile. The accrual balances of the
    /// month's accumulator codes are read in one query.
    void Elabora();

    /// The payslip header of the list's contract and month (tb_Cedolini, Data the 1st); the
    /// default header when the month has none.
    SKVTCedolino Cedolino();

    /// The accrual balance of `codice` for the list's contract from the first day of the first
    /// month to the last day of the last month: the sum of the rows' QuantitaAccumulatori, a
    /// month with a forced quantity counting that quantity once. `soloOrdinari` 1 leaves the
    /// opening balances out. 0 without rows.
    double QuantitaAccumulatori(const QString& codice, int primoMese, int primoAnno, int ultimoMese, int ultimoAnno,
                                int soloOrdinari);

    /// Whether the calculation's accrual row of a code on a day of the list's month (Speciale -1,
    /// no opening balance) is stored, as the rows read by CaricaMovimenti and the accruals
    /// written since (NotaAccantonamento) tell: 1 it is, 0 it is not, -1 not known (the rows were
    /// not read, or the day is not of their month).
    int AccantonamentoPresente(const QString& codice, const QDate& giorno) const;
    /// Notes that the accrual row of a code on a day of the list's month has been written.
    void NotaAccantonamento(const QString& codice, const QDate& giorno) const;

    QString NumContratto() const { return m_numContratto; }
    int Mese() const { return m_mese; }
    int Anno() const { return m_anno; }

    /// The days of a month (1..12) from the contract's hiring day on and, when the relationship has
    /// a last day (KVTUltimoGiornoRapporto: the recorded end, or with none the term of a fixed-term
    /// contract that ends on it), up to that day, whose weekday has work in the timetable (`perOrario`,
    /// TKVTOrariDiLavoro::GiornoDelLavoro) or is not the
    /// rest day GiornoRip (otherwise). Holidays are not set apart. The payslip months count
    /// their working days with it.
    static int ContaGiorniLavorativi(const SKVTDatiContratto& contratto, int mese, int anno, bool perOrario);
    /// The days of a month (1..12) whose weekday is not the contract's rest day GiornoRip,
    /// employed or not.
    static int GiorniNonDiRiposo(const SKVTDatiContratto& contratto, int mese, int anno);
    /// The meals or nights of a month (1..12) for a whole month's `conteggio` (the contract's
    /// Pasti or Pernott, 52 and 26 for a live-in worker): the count itself, except in a part month
    /// of hiring or dismissal, whose days of employment that are not the rest day
    /// (ContaGiorniLavorativi) leave out some of the month's: there a 26th of the count for each of
    /// them, at most 26, to the nearest whole one (dismissed after 13 such days: 26 meals and 13
    /// nights).
    static double VittoAlloggioDelMese(double conteggio, const SKVTDatiContratto& contratto, int mese, int anno);

    /// The festivities of a month (1..12) that fall inside unpaid leave, so that no pay is due for
    /// them: the relationship is suspended. A festivity is inside unpaid leave when the nearest
    /// working day of the timetable before it and the nearest after it (within a week, within the
    /// employment, other festivities passed over) both hold unpaid leave, or when every working day
    /// of the timetable the month's employment holds (festivities aside) does. `festivita` are the
    /// days of the festivity rows, `permessi` the days of unpaid leave, each of the month and of
    /// the week on either side of it. Reads nothing.
    static QList<QDate> FestivitaInPermesso(const SKVTDatiContratto& contratto, int mese, int anno,
                                            const QSet<QDate>& festivita, const QSet<QDate>& permessi);

    /// W before the holidays take their days (see Elabora): the working days a month (1..12)
    /// shares out over the day types, 26, or in a month of hiring or dismissal (and outside the
    /// employment) its days from hiring to dismissal that are not the rest day (with monthly pay
    /// only in a part month, and never more than 26).
    static double GiorniDelMese(const SKVTDatiContratto& contratto, int mese, int anno);

    /// In a month where the employment starts or ends (its last day, KVTUltimoGiornoRapporto), and
    /// outside it: the days ContaGiorniLavorativi counts by rest day; -1 in every other month.
    static int GiorniContatiMese(const SKVTDatiContratto& contratto, int mese, int anno);
    /// `conteggio` of a whole month for a part month of `giorni` days of employment (-1: a whole
    /// month).
    static double VittoAlloggioDeiGiorni(double conteggio, int giorni);

  private:
    /// The days of the month's festivities inside unpaid leave (FestivitaInPermesso) from the
    /// rows read; the week on either side of the month is read only when the month holds both.
    QList<QDate> LeggiFestivitaNonPagate() const;

    /// QuantitaAccumulatori of several codes (upper case) in one query; each code is in the
    /// result, 0 without rows.
    QHash<QString, double> SommeAccumulatori(const QStringList& codici, int primoMese, int primoAnno, int ultimoMese,
                                             int ultimoAnno, int soloOrdinari);

    QString m_numContratto;
    int m_mese = 0;
    int m_anno = 0;
    /// The month whose accrual rows are known (the 1st; null when none is) and those rows, as
    /// "code|yyyy-MM-dd".
    QDate m_meseAccantonamenti;
    mutable QSet<QString> m_accantonamenti;
};
