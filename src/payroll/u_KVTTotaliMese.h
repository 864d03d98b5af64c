#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTPreavviso.h"
#include "u_KVTRiproporzionamento.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>

/// What a payslip month is computed from (TKVTMovimentiElenco::Elabora): one total per movement
/// type of the month's rows, with the quantities the payslip pays. It reads nothing: the caller
/// gives the contract's revision, the month, the catalogue, the month's rows (hidden monthly
/// values, accruals, ordinary rows, in their order), the festivities inside unpaid leave, the
/// month's forced quantities and the accrual balances of the accumulator codes the rows name
/// (CodiciAccumulatore).
///
///  * W, the working days the day types share, is 26; in the month of hiring, in the month of
///    dismissal and in months outside the employment it is the days from hiring to dismissal
///    that are not the rest day (TKVTMovimentiElenco::GiorniDelMese). With monthly pay such a
///    month is a whole month (W 26) when those days are all the days of the month that are not
///    the rest day; otherwise a part month, whose W is the counted days, never more than 26.
///  * A "PNR" or "FES" row counts one day outside the sharing and lowers W by one when it falls
///    on a timetable day, or, in a part month of monthly pay, on one of its counted days (a
///    holiday on the rest day is paid on top); a festivity inside unpaid leave lowers W as the
///    others but counts no day: it is not paid.
///  * The meals and nights (types of FissoDaContratto "Pasti", "Pernott") are the contract's
///    counts, a part month's VittoAlloggioDelMese; in QuantitaUnita the whole month's count. A
///    type fixed by the contract otherwise counts nothing.
///  * A type counted in hours (Comportamento 1, or 0 with hourly pay), "FERLIC" apart, counts its
///    hours (minutes / 60). A type counted in days (Comportamento 2, or 0 with monthly pay) counts
///    one day a row, not a holiday day when holiday pay is included (FerieCompreso) nor a zeroed
///    row: with monthly pay the days share W in whole days (TKVTRiproporzionamento), with hourly
///    pay a day counts as typed, and so does a day paid apart from the month's pay under either
///    pay method (KVTGiornoFuoriPaga: a whole day worked on the rest day or a festivity "STR60GG",
///    a notice indemnity "INDPRE" row beside the day's worked row "ORD"); a zeroed day counts as
///    it stands, outside the sharing, unless holiday pay is included. A notice indemnity row on a
///    day without its worked row took that row's place: the day is a day of notice, one of the
///    days W shares out, unless the month forces the indemnity's quantity (the calendar days of a
///    notice paid in lieu at the end). Any other type counts its quantity / 60.
///  * Each total carries the type, its rows' number and stored quantity, the accrual balance of
///    its CodiceAccumulatore, the unit ("ORE"/1 for rows of Comportamento 1, "GG"/2 for 2, the pay
///    method's for 0, the Comportamento and no word above), the contract's monthly pay basis
///    (BaseMensile: hourly pay, superminimum and seniority amount x 4.33 x weekly hours, or the
///    monthly pay, superminimum and seniority amount), and the Speciale and Azzerato of its last
///    row.
///  * The notice paid in lieu by the end of the relationship recorded in the month (the caller
///    gives its record) is paid from the record, whatever the days hold: its code (VoceIndennita)
///    has a total of the record's calendar days (GiorniIndennita) even without a row (a total of
///    the month's days, Speciale 0, as its rows' would be), and rows of
///    the code the month holds (an end recorded by an earlier release wrote one on its day) are
///    days of that indemnity, not days of notice.
///  * Last, a forced quantity of the month replaces a total's QuantitaUtile (Forzato 1, with its
///    percentage).
/// W never falls below 0.
class TKVTTotaliMese
{
  public:
    /// `contratto` the revision of the month (1..12) of `anno`, `tipi` the whole catalogue,
    /// `valoreScattiMese` the month's seniority amount (euro a month, or an hour with hourly pay).
    TKVTTotaliMese(const SKVTDatiContratto& contratto, int mese, int anno, const SKVTElencoTipiMovimento& tipi,
                   double valoreScattiMese);

    /// The accumulator codes of the rows' types (CodiceAccumulatore), each once, in the order of
    /// the first row that names it.
    QStringList CodiciAccumulatore(const QList<SKVTMovimento>& righe) const;

    /// The totals of the month's `righe`, one per code in the order of the code's first row.
    /// `festivitaNonPagate` the festivities inside unpaid leave, `forzature` the month's forced
    /// quantities, `accumulatori` the balance of each code of CodiciAccumulatore (0 when absent),
    /// `fine` the end of the relationship recorded in the month (Presente false in any other).
    SKVTElencoMovimentiTotali Totali(const QList<SKVTMovimento>& righe, const QList<QDate>& festivitaNonPagate,
                                     const QList<SKVTMovimentiForzature>& forzature,
                                     const QHash<QString, double>& accumulatori,
                                     const SKVTCessazioneRegistrata& fine = {}) const;

  private:
    /// The days of the month as its rows are counted.
    struct SGiorni
    {
        bool MeseParziale = false;      ///< a part month of monthly pay: its holidays take its counted days
        QSet<QDate> Lavorati;           ///< the days that have their worked row (ORD)
        bool IndennitaForzata = false;  ///< the notice indemnity's quantity is forced in the month, or
                                        ///< paid from the end's record
        int Vitto = -1;                 ///< the days of employment the board follows (-1: a whole month)
        double Mese = 0;                ///< W, lowered by the holidays
        TKVTRiproporzionamento Riparto; ///< the day types' days to share out
    };

    /// The type of a code, found once in the catalogue.
    const SKVTTipoMovimento& Tipo(const QString& codice) const;
    /// Counts the row `r` of type `k` in its total `t` (QuantitaUnita, QuantitaCalcolata,
    /// QuantitaUtile), a day to share out in `giorni.Riparto` and a holiday's day off `giorni.Mese`.
    void Conta(const SKVTMovimento& r, const SKVTTipoMovimento& k, const QList<QDate>& festivitaNonPagate,
               SGiorni& giorni, SKVTMovimentoTotale& t) const;
    /// The unit of a total from its row's Comportamento and the pay method.
    static void Unita(int comportamento, int metodo, SKVTMovimentoTotale& t);

    SKVTDatiContratto m_contratto;
    int m_mese = 0;
    int m_anno = 0;
    SKVTElencoTipiMovimento m_tipi;
    double m_valoreScattiMese = 0;
    mutable QHash<QString, SKVTTipoMovimento> m_catalogo;
};
