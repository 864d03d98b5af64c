#pragma once

#include "U_kvtcalcolo_passo.h"
#include "u_KVTMovimenti.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

/// Step 9 "liquidazione_TFR": the revaluation of the severance fund when it is settled at the
/// end of the employment. In the dismissal month, when the contract's latest TFR row lies in it
/// (TKVTMovimenti::DateLiquidazioneTFR), the fund of the earlier years is revalued year by year
/// and the total revaluation is booked once: a hidden, automatic RIVTFR accrual movement on the
/// 15th of that month (replacing the one of an earlier run), the payslip line "RIVTFR" (category
/// "VALORE_MENSILE", quantity 1, "VALUTA") and the memory "RIVTFR". Movement and line both belong
/// to the dismissal month: computing any other month books nothing.
///
/// The revaluation of a termination in month m takes the coefficient of m (art. 2120 c.c., c. 5),
/// which ISTAT publishes in the month after it: a settlement computed before then finds it
/// missing. Within a TKVTLiquidazioneTFRProvvisoria that allows it, such a coefficient is
/// replaced by the newest published one (SKVTCoefficienteProvvisorio) and the settlement is
/// provisional: each replacement is stored in tb_TFRProvvisorio under the month (contract, year,
/// month, the awaited coefficient's year and month, the one taken and its value), for the payslip,
/// the page and the yearly statement to say so; a later computation of the month with the
/// coefficient published stores none, and the settlement is final.
class TKVTCalcolo_liquidazione_TFR : public TKVTCalcoloPasso
{
  public:
    /// True when it booked a revaluation; false when none was due in the month (no dismissal in
    /// it, fewer than two years of TFR, or a revaluation of 0). A revaluation that needs a
    /// coefficient the table lacks refuses the month (EKVTCalcolo naming the month of the
    /// coefficient and where an administrator enters it) unless the coefficient is awaited and the
    /// month runs within a TKVTLiquidazioneTFRProvvisoria that allows a provisional settlement;
    /// refused for an awaited coefficient, the refusal says a provisional settlement is possible
    /// from the payslip window and the open TKVTLiquidazioneTFRProvvisoria keeps what it waits for.
    bool Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria) override;
};

/// The scope, on this thread, of the computations that may settle the TFR of a dismissal month
/// provisionally while a revaluation coefficient is not published yet. The command that computes
/// months for a user opens one around them: a month refused for an awaited coefficient leaves it in
/// Attesa(); the command, once the month's unit of work has ended, asks the user (Domanda) and, on
/// Yes, allows it (Consenti) and computes the month again. Without an open scope (the batch run) the
/// month is refused.
class TKVTLiquidazioneTFRProvvisoria
{
  public:
    TKVTLiquidazioneTFRProvvisoria();
    ~TKVTLiquidazioneTFRProvvisoria();
    TKVTLiquidazioneTFRProvvisoria(const TKVTLiquidazioneTFRProvvisoria&) = delete;
    TKVTLiquidazioneTFRProvvisoria& operator=(const TKVTLiquidazioneTFRProvvisoria&) = delete;

    /// The scope open on this thread, nullptr when none is.
    static TKVTLiquidazioneTFRProvvisoria* Attiva();

    /// From now on the settlement may be provisional.
    void Consenti() { m_consentita = true; }
    bool Consentita() const { return m_consentita; }
    /// The coefficient the last refused settlement waited for, and the one it would take.
    const std::optional<SKVTCoefficienteProvvisorio>& Attesa() const { return m_attesa; }
    void ImpostaAttesa(const SKVTCoefficienteProvvisorio& attesa) { m_attesa = attesa; }

    /// The question before the TFR of the month `mese` (its 1st) is settled provisionally:
    /// "Il coefficiente di rivalutazione del TFR di marzo 2026, necessario alla liquidazione del TFR
    /// nel cedolino di Marzo 2026, non è ancora pubblicato dall'ISTAT. Liquidare il TFR in via
    /// provvisoria con l'ultimo coefficiente pubblicato, quello di febbraio 2026 (0,862716 %)? …"
    static QString Domanda(const SKVTCoefficienteProvvisorio& attesa, const QDate& mese);
    /// What the papers and the page say of a provisional settlement: "TFR liquidato in via
    /// provvisoria: rivalutazione calcolata con il coefficiente di febbraio 2026 (0,862716 %) in
    /// attesa di quello di marzo 2026, da rielaborare quando sarà pubblicato"; the fixed part alone
    /// "… con la sola parte fissa dell'1,5 % annuo (0,125000 %) in attesa del coefficiente di gennaio
    /// 2026 …"; several replacements joined with "; ". Empty for none.
    static QString Testo(const QList<SKVTCoefficienteProvvisorio>& provvisori);
    /// The replacements stored for a contract month; empty when its settlement is final or it has
    /// none.
    static QList<SKVTCoefficienteProvvisorio> Carica(const QString& numContratto, int mese, int anno);

  private:
    bool m_consentita = false;
    std::optional<SKVTCoefficienteProvvisorio> m_attesa;
    TKVTLiquidazioneTFRProvvisoria* m_precedente = nullptr;
};
