/*
 * Holds the shared machinery of the computation steps. EKVTCalcolo carries a cause and, once, the
 * step, contract and month it failed in. Comando, EliminaMovimento and SostituisciMovimento turn
 * database or movement failures into that error. ScriviRighe checks and rounds lines, then either
 * inserts them at once or, inside a thread's TKVTRaccoltaRighe, collects them by step and month,
 * with their amounts for Netto and the day lines for the monthly-pay rounding that Chiudi adds.
 * Scrivi stores the collected lines first and the contribution rows after them. The remaining
 * helpers value the month's pay (MeseGlobale, GiornataFerie, QuotaPagaMensile), count days and
 * sickness within the job-retention period, and store the month's accruals.
 */
#include "U_kvtcalcolo_passo.h"

#include "U_kvtcalcolo_contributi.h"
#include "u_KVTConservazionePosto.h"
#include "u_KVTDatabase.h"
#include "u_KVTFrazioneMese.h"
#include "u_KVTMalattia.h"
#include "u_KVTMovimenti.h"
#include "u_KVTMovimentiElenco.h"
#include "u_KVTPreavviso.h"
#include "u_KVTUtils.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>

namespace
{
/// The codes whose paid quantity counts toward the month's accruals.
const QStringList kCodiciContati = {
    QStringLiteral("ORD"),    QStringLiteral("PRGG"), QStringLiteral("INF"), QStringLiteral("INAIL"),
    QStringLiteral("MAT"),    QStringLiteral("FES"),  QStringLiteral("FER"), QStringLiteral("PROR"),
    QStringLiteral("VISMED"), QStringLiteral("FORM"),
};
/// The function allowance of levels D and DS.
const QString kIndennitaFunzione = QStringLiteral("INDENNITAFUNZIONE");
/// The day codes the employer pays as days of the monthly pay, at their type's Moltiplicatore.
const QStringList kCodiciPagati = {QStringLiteral("ORD"),   QStringLiteral("FES"), QStringLiteral("FER"),
                                   QStringLiteral("PRGG"),  QStringLiteral("INF"), QStringLiteral("MAL50"),
                                   QStringLiteral("MAL100")};
// A monthly pay is shared over 26 days: GiornataFerie divides by it, and QuotaPagaMensile caps
// days / 26 at 1.
constexpr double kGiorniMese = 26.0;
// Turns hourly superminimum and increments into monthly amounts: at 40 hours a week, 4.33 × 40 =
// 173.2 hours.
constexpr double kSettimaneMese = 4.33;
/// The counted codes held in hours under hourly pay.
const QStringList kCodiciOrari = {QStringLiteral("ORD"), QStringLiteral("PROR"), QStringLiteral("VISMED"),
                                  QStringLiteral("FORM")};

bool Licenziato(const SKVTDatiContratto& c)
{
    // Only a valid date later than DataNulla() counts as a dismissal.
    return c.DataLic.isValid() && c.DataLic > DataNulla();
}
} // namespace

// m_testo starts as the bare cause. ImpostaContesto later prefixes it with the step, contract and
// month.
EKVTCalcolo::EKVTCalcolo(const QString& causa, const char* file, int riga)
    : std::runtime_error(causa.toStdString()), m_causa(causa), m_file(QString::fromLocal8Bit(file)), m_riga(riga),
      m_testo(causa.toStdString())
{
}

void EKVTCalcolo::ImpostaContesto(const QString& passo, const QString& numContratto, int mese, int anno)
{
    // The first context set wins: an outer handler that rethrows the same error cannot overwrite
    // the step an inner one named.
    if (!m_passo.isEmpty())
        return;
    m_passo = passo;
    // E.g. step "contributi", contract 12, March 2026 gives "Passo "contributi", contratto 12,
    // mese 03/2026: " followed by the cause. The month is zero-padded to two digits.
    m_testo = QStringLiteral("Passo \"%1\", contratto %2, mese %3/%4: %5")
                  .arg(passo, numContratto)
                  .arg(mese, 2, 10, QLatin1Char('0'))
                  .arg(anno)
                  .arg(m_causa)
                  .toStdString();
}

void TKVTCalcoloPasso::Comando(TKVTDatabase& db, const QString& sql, const QVariantList& parametri)
{
    // A failed statement becomes EKVTCalcolo, so the step that called it gets its name in the
    // message.
    if (!db.Query(sql, 1, parametri))
        throw KVT_ERRORE_CALCOLO(QStringLiteral("database non raggiungibile"));
}

void TKVTCalcoloPasso::EliminaMovimento(SKVTWizardMovimenti richiesta)
{
    // Operazione 0 is the removal; its error text says "non eliminato".
    richiesta.Operazione = 0;
    if (!TKVTMovimenti().OperazioniAutomatiche(richiesta))
        throw KVT_ERRORE_CALCOLO(
            QStringLiteral("movimento %1 %2 non eliminato")
                .arg(richiesta.MovimentiTipi_Codice, KVTDataConArticolo(QStringLiteral("del"), richiesta.Dal)));
}

void TKVTCalcoloPasso::SostituisciMovimento(SKVTWizardMovimenti richiesta)
{
    // Removing first means a repeated computation of the month leaves one movement, not two.
    // Operazione 2 then registers the new one.
    EliminaMovimento(richiesta);
    richiesta.Operazione = 2;
    if (!TKVTMovimenti().OperazioniAutomatiche(richiesta))
        throw KVT_ERRORE_CALCOLO(
            QStringLiteral("movimento %1 %2 non registrato")
                .arg(richiesta.MovimentiTipi_Codice, KVTDataConArticolo(QStringLiteral("del"), richiesta.Dal)));
}

void TKVTCalcoloPasso::RichiediFinito(double valore, const QString& cosa)
{
    // Rejects NaN and infinities before they reach a movement, a line or memory.
    if (!std::isfinite(valore))
        throw KVT_ERRORE_CALCOLO(QStringLiteral("valore non numerico per %1").arg(cosa));
}

namespace
{
// This is the innermost collection scope of this thread, linked like t_provvisoria. Scopes must
// end in the reverse order of their opening.
thread_local TKVTRaccoltaRighe* t_raccolta = nullptr;

/// True for a day line of the month's pay: an earning in days at a day rate.
/// The days a whole monthly pay shares out over its day lines.
constexpr double kGiorniPagaIntera = 26.0;

bool RigaPagaMensile(const SKVTRigaElaborato& riga)
{
    // E.g. an earning line in "gg" (any case, spaces ignored) with a non-zero day rate qualifies,
    // unless KVTGiornoFuoriPaga excludes its code.
    return !riga.Trattenuta && riga.UM.trimmed().toUpper() == QLatin1String("GG") && riga.ImportoBase != 0 &&
           !KVTGiornoFuoriPaga(riga.Voce);
}

/// The line as it is stored and printed (TKVTCalcoloPasso::ScriviRighe).
SKVTRigaElaborato RigaArrotondata(SKVTRigaElaborato riga)
{
    // For a line with a quantity, the stored amount is recomputed from quantity and day rate by
    // KVTImportoRiga, and the rate is rounded as shown. For other lines only the amount is
    // rounded.
    if (KVTRigaConQuantita(riga.Voce, riga.UM))
    {
        riga.Importo = KVTImportoRiga(riga.Riferimento, riga.ImportoBase);
        riga.ImportoBase = KVTPrezzoMostrato(riga.ImportoBase);
    }
    else
    {
        riga.Importo = KVTImportoMostrato(riga.Importo);
        // A quantity-1 line gets its base set to the rounded amount, so base and amount print
        // equal.
        if (riga.Riferimento == 1)
            riga.ImportoBase = riga.Importo;
    }
    return riga;
}

/// Adds lines of a contract's month to one INSERT of tb_Elaborato.
void AggiungiRighe(const QString& numContratto, int mese, int anno, const QList<SKVTRigaElaborato>& righe,
                   QString& sql, QVariantList& parametri)
{
    // The header is written only on the first call with an empty sql; later calls append tuples to
    // the same statement.
    if (sql.isEmpty())
        sql = QStringLiteral("INSERT INTO tb_Elaborato (Contratto_Num, Mese, Anno, Voce, Categoria, Riferimento, "
                             "UM, ImportoBase, Competenze, Trattenute) VALUES ");
    for (const SKVTRigaElaborato& riga : righe)
    {
        // The comma relies on parametri being empty exactly when no tuple has been written yet.
        if (!parametri.isEmpty())
            sql += QStringLiteral(", ");
        sql += QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The other amount column keeps its value of 0.
        parametri << numContratto << mese << anno << riga.Voce.toUpper() << riga.Categoria << riga.Riferimento
                  << riga.UM << riga.ImportoBase << (riga.Trattenuta ? 0.0 : riga.Importo)
                  << (riga.Trattenuta ? riga.Importo : 0.0);
    }
}
} // namespace

TKVTRaccoltaRighe::TKVTRaccoltaRighe() : m_precedente(t_raccolta)
{
    t_raccolta = this;
}

TKVTRaccoltaRighe::~TKVTRaccoltaRighe()
{
    t_raccolta = m_precedente;
}

TKVTRaccoltaRighe* TKVTRaccoltaRighe::Attiva()
{
    return t_raccolta;
}

void TKVTRaccoltaRighe::ScriviRaccolte()
{
    if (t_raccolta)
        t_raccolta->Scrivi();
}

void TKVTRaccoltaRighe::AggiungiContributi(SKVTRigheContributi righe)
{
    // A later set for the same contract, year, month and code replaces the earlier one in its
    // place, so each is written once, with the last values.
    for (SKVTRigheContributi& r : m_contributi)
        if (r.NumContratto == righe.NumContratto && r.Anno == righe.Anno && r.Mese == righe.Mese && r.Voce == righe.Voce)
        {
            r = std::move(righe);
            return;
        }
    m_contributi.append(std::move(righe));
}

void TKVTRaccoltaRighe::Chiudi()
{
    // Taken out and cleared first, so the month-pay records cannot be rounded twice even if Scrivi
    // throws.
    const QList<PagaMensile> paghe = std::move(m_paghe);
    m_paghe.clear();
    for (const PagaMensile& p : paghe)
    {
        const SKVTArrotondamentoPaga arrotondamento = KVTArrotondamentoPagaMensile(p.Righe);
        // A pay whose day lines add up exactly needs no rounding line.
        if (arrotondamento.Importo == 0)
            continue;
        SKVTRigaElaborato riga = TKVTCalcoloPasso::RigaImporto(KVTVoceArrotondamentoPaga(), p.Categoria,
                                                               arrotondamento.Importo);
        // The rounding line is filed under the step that last wrote a day line of that month.
        m_gruppi.append({p.Passo, p.NumContratto, p.Mese, p.Anno, {riga}});
    }
    Scrivi();
}

double TKVTRaccoltaRighe::Netto(const QString& numContratto, int mese, int anno) const
{
    double netto = 0;
    // E.g. earnings 1500 and deductions 300 stored, plus a pending rounding of 0.01, gives
    // 1200.01, rounded as shown.
    for (const Importi& i : m_importi)
        if (i.NumContratto == numContratto && i.Mese == mese && i.Anno == anno)
            netto += i.Competenze - i.Trattenute;
    for (const PagaMensile& p : m_paghe)
        if (p.NumContratto == numContratto && p.Mese == mese && p.Anno == anno)
            netto += KVTArrotondamentoPagaMensile(p.Righe).Importo;
    return KVTImportoMostrato(netto);
}

void TKVTRaccoltaRighe::Scrivi()
{
    // Lines go first, contributions after them, as the existing comment below requires.
    ScriviGruppi();
    // The contribution rows once the lines are stored; a refusal names the step that keeps them.
    if (m_contributi.isEmpty())
        return;
    // Taken out before writing, so a later Scrivi does not write them again, whether this one
    // succeeds or throws.
    const QList<SKVTRigheContributi> contributi = std::move(m_contributi);
    m_contributi.clear();
    try
    {
        TKVTCalcoloTrattenute::ScriviContributi(contributi);
    }
    catch (EKVTCalcolo& e)
    {
        // The context names the first contribution set's contract and month. ImpostaContesto
        // leaves an error that already has a step unchanged.
        e.ImpostaContesto(QStringLiteral("contributi"), contributi.first().NumContratto, contributi.first().Mese,
                          contributi.first().Anno);
        throw;
    }
    catch (const EKVTDatabase& e)
    {
        // Database errors are wrapped so the caller handles one error type carrying the step's
        // context.
        EKVTCalcolo errore(e.Messaggio(), __FILE__, __LINE__);
        errore.ImpostaContesto(QStringLiteral("contributi"), contributi.first().NumContratto,
                               contributi.first().Mese, contributi.first().Anno);
        throw errore;
    }
}

void TKVTRaccoltaRighe::ScriviGruppi()
{
    if (m_gruppi.isEmpty())
        return;
    const QList<Gruppo> gruppi = std::move(m_gruppi);
    m_gruppi.clear();
    // A single group skips the combined attempt and goes straight to the loop below.
    if (gruppi.size() > 1)
    {
        // All of them in one statement; refused, it leaves nothing behind it.
        QString sql;
        QVariantList parametri;
        for (const Gruppo& g : gruppi)
            AggiungiRighe(g.NumContratto, g.Mese, g.Anno, g.Righe, sql, parametri);
        try
        {
            TKVTPuntoRipristino punto;
            TKVTDatabase db;
            TKVTCalcoloPasso::Comando(db, sql, parametri);
            // The point was only for a refusal: it ends with the unit of work, without a statement.
            punto.Mantieni();
            return;
        }
        catch (const EKVTDatabase&)
        {
        }
        catch (const EKVTCalcolo&)
        {
        }
    }
    // Step by step, as each step would have stored them: a refusal names its step.
    for (const Gruppo& g : gruppi)
    {
        QString sql;
        QVariantList parametri;
        AggiungiRighe(g.NumContratto, g.Mese, g.Anno, g.Righe, sql, parametri);
        try
        {
            TKVTDatabase db;
            TKVTCalcoloPasso::Comando(db, sql, parametri);
        }
        catch (EKVTCalcolo& e)
        {
            // Each group's step, contract and month become the error's context.
            e.ImpostaContesto(g.Passo, g.NumContratto, g.Mese, g.Anno);
            throw;
        }
        catch (const EKVTDatabase& e)
        {
            EKVTCalcolo errore(e.Messaggio(), __FILE__, __LINE__);
            errore.ImpostaContesto(g.Passo, g.NumContratto, g.Mese, g.Anno);
            throw errore;
        }
    }
}

void TKVTCalcoloPasso::ScriviRighe(const TKVTMovimentiElenco& elenco, const QList<SKVTRigaElaborato>& righe)
{
    // No lines: no statement, no group.
    if (righe.isEmpty())
        return;
    QList<SKVTRigaElaborato> arrotondate;
    arrotondate.reserve(righe.size());
    for (const SKVTRigaElaborato& riga : righe)
    {
        // Every line is checked before any is stored or collected, so a non-finite value refuses
        // them all, naming the line's code.
        RichiediFinito(riga.Riferimento, QStringLiteral("la quantità della voce ") + riga.Voce);
        RichiediFinito(riga.ImportoBase, QStringLiteral("l'importo base della voce ") + riga.Voce);
        RichiediFinito(riga.Importo, QStringLiteral("l'importo della voce ") + riga.Voce);
        arrotondate.append(RigaArrotondata(riga));
    }
    if (TKVTRaccoltaRighe* raccolta = TKVTRaccoltaRighe::Attiva())
    {
        QList<TKVTRaccoltaRighe::Gruppo>& gruppi = raccolta->m_gruppi;
        // Consecutive lines of the same step and month join the last group; anything else opens a
        // new one. Groups thus keep the order the lines were written in.
        if (gruppi.isEmpty() || gruppi.last().Passo != raccolta->m_passo ||
            gruppi.last().NumContratto != elenco.NumContratto() || gruppi.last().Mese != elenco.Mese() ||
            gruppi.last().Anno != elenco.Anno())
            gruppi.append({raccolta->m_passo, elenco.NumContratto(), elenco.Mese(), elenco.Anno(), {}});
        gruppi.last().Righe += arrotondate;
        // The month's amounts as stored, for its net.
        QList<TKVTRaccoltaRighe::Importi>& importi = raccolta->m_importi;
        // A linear search for the month's amounts; a month seen for the first time starts with
        // zeros.
        qsizetype m = 0;
        while (m < importi.size() && (importi[m].NumContratto != elenco.NumContratto() ||
                                      importi[m].Mese != elenco.Mese() || importi[m].Anno != elenco.Anno()))
            ++m;
        if (m == importi.size())
            importi.append({elenco.NumContratto(), elenco.Mese(), elenco.Anno()});
        for (const SKVTRigaElaborato& riga : arrotondate)
            (riga.Trattenuta ? importi[m].Trattenute : importi[m].Competenze) += riga.Importo;
        // The day lines of the month's pay, as computed, for the run's rounding line. Only a month
        // that pays the whole monthly pay (its day lines share out the 26 days of a whole month) has
        // a monthly pay to round to; the lines of a month of fewer days (hired or dismissed within
        // it) are each its days x the day rate as printed, and no more.
        const bool pagaIntera = TKVTMovimentiElenco::GiorniDelMese(elenco.Contratto, elenco.Mese(), elenco.Anno()) >=
                                kGiorniPagaIntera;
        // Tests the line as computed, but records the rounded amount at the same index:
        // arrotondate was built in the order of righe.
        for (qsizetype i = 0; pagaIntera && i < righe.size(); ++i)
        {
            const SKVTRigaElaborato& riga = righe[i];
            if (!RigaPagaMensile(riga))
                continue;
            QList<TKVTRaccoltaRighe::PagaMensile>& paghe = raccolta->m_paghe;
            qsizetype p = 0;
            while (p < paghe.size() && (paghe[p].NumContratto != elenco.NumContratto() ||
                                        paghe[p].Mese != elenco.Mese() || paghe[p].Anno != elenco.Anno()))
                ++p;
            if (p == paghe.size())
            {
                TKVTRaccoltaRighe::PagaMensile nuova;
                nuova.NumContratto = elenco.NumContratto();
                nuova.Mese = elenco.Mese();
                nuova.Anno = elenco.Anno();
                // The rounding line takes the category of the first day line recorded for the
                // month.
                nuova.Categoria = riga.Categoria;
                paghe.append(nuova);
            }
            // Updated for every day line, so Chiudi files the rounding under the last step that
            // wrote one.
            paghe[p].Passo = raccolta->m_passo;
            paghe[p].Righe.append(
                {true, riga.ImportoBase, riga.Riferimento * riga.ImportoBase, arrotondate[i].Importo});
        }
        return;
    }
    QString sql;
    QVariantList parametri;
    // With no scope open, the lines are inserted at once in one statement.
    AggiungiRighe(elenco.NumContratto(), elenco.Mese(), elenco.Anno(), arrotondate, sql, parametri);
    TKVTDatabase db;
    Comando(db, sql, parametri);
}

SKVTRigaElaborato TKVTCalcoloPasso::RigaImporto(const QString& voce, const QString& categoria, double importo)
{
    SKVTRigaElaborato riga;
    riga.Voce = voce;
    riga.Categoria = categoria;
    riga.Riferimento = 1;
    riga.UM = QStringLiteral("VALUTA");
    riga.ImportoBase = importo;
    riga.Importo = importo;
    return riga;
}

void TKVTCalcoloPasso::ScriviRiga(const TKVTMovimentiElenco& elenco, const SKVTRigaElaborato& riga)
{
    ScriviRighe(elenco, {riga});
}

const SKVTMovimentoTotale* TKVTCalcoloPasso::Totale(const TKVTMovimentiElenco& elenco, const QString& codice)
{
    // Returns the first total of the code; Quantita adds every one of them.
    for (const SKVTMovimentoTotale& t : elenco.Totali.Elementi)
        if (t.MovimentiTipi_Codice == codice)
            return &t;
    return nullptr;
}

double TKVTCalcoloPasso::Quantita(const TKVTMovimentiElenco& elenco, const QString& codice)
{
    double somma = 0;
    for (const SKVTMovimentoTotale& t : elenco.Totali.Elementi)
        if (t.MovimentiTipi_Codice == codice)
            somma += t.QuantitaUtile;
    return somma;
}

double TKVTCalcoloPasso::VittoAlloggio(const TKVTMovimentiElenco& elenco)
{
    const auto meseIntero = [&elenco](const QString& codice)
    {
        double somma = 0;
        for (const SKVTMovimentoTotale& t : elenco.Totali.Elementi)
            if (t.MovimentiTipi_Codice == codice)
                somma += t.Forzato ? t.QuantitaUtile : t.QuantitaUnita;
        return somma;
    };
    return meseIntero(QStringLiteral("_PASTI")) * elenco.ValorePasto +
           meseIntero(QStringLiteral("_PERNOTT")) * elenco.ValorePernottamento;
}

double TKVTCalcoloPasso::VittoAlloggioDelMese(const TKVTMovimentiElenco& elenco)
{
    return Quantita(elenco, QStringLiteral("_PASTI")) * elenco.ValorePasto +
           Quantita(elenco, QStringLiteral("_PERNOTT")) * elenco.ValorePernottamento;
}

double TKVTCalcoloPasso::IndennitaFunzione(const TKVTMovimentiElenco& elenco, bool giornateNormali)
{
    const double valore = Quantita(elenco, kIndennitaFunzione);
    // No allowance, or a method other than 0, returns the full monthly value. Method 0 pays the
    // share of the month's pay days.
    if (valore == 0 || elenco.Contratto.MetodoRetribuzione != 0)
        return valore;
    return valore * QuotaPagaMensile(elenco, giornateNormali);
}

double TKVTCalcoloPasso::IndennitaFunzioneIntera(const TKVTMovimentiElenco& elenco)
{
    return Quantita(elenco, kIndennitaFunzione);
}

double TKVTCalcoloPasso::QuotaPagaMensile(const TKVTMovimentiElenco& elenco, bool giornateNormali)
{
    const SKVTDatiContratto& c = elenco.Contratto;
    double giorni = 0;
    double assenze = 0;
    for (const SKVTMovimentoTotale& t : elenco.Totali.Elementi)
    {
        const QString& codice = t.MovimentiTipi_Codice;
        // With giornateNormali, sickness, maternity and INAIL days count as whole days whatever
        // their multiplier. MAL50 and MAL100 reach this branch before kCodiciPagati.
        if (giornateNormali && CodiciGiornataNormale().contains(codice))
            giorni += t.QuantitaUtile;
        else if (kCodiciPagati.contains(codice))
            giorni += t.QuantitaUtile * t.TipoMovimento.Moltiplicatore;
        else if (codice == QLatin1String("ASS"))
            assenze += t.QuantitaUtile * c.PagaOra * t.TipoMovimento.Moltiplicatore;
    }
    // E.g. 22 days gives 22/26 = 0.846; 4 absence hours at 10 with multiplier 1 is 40 of a PagaMen
    // of 1600, 0.025 less, so 0.821. The share is capped at 1 before the subtraction and floored
    // at 0.
    const double quota = std::min(giorni / kGiorniMese, 1.0) - (c.PagaMen > 0 ? assenze / c.PagaMen : 0.0);
    return std::max(quota, 0.0);
}

double TKVTCalcoloPasso::QuotaMaternita(const TKVTMovimentiElenco& elenco)
{
    const double giorni = Quantita(elenco, QStringLiteral("MAT"));
    if (giorni <= 0)
        return 0;
    // Monthly pay shares its days out of 26; hourly pay counts the days typed, out of the days of
    // the timetable the month's employment holds.
    const SKVTDatiContratto& c = elenco.Contratto;
    const double delMese =
        c.MetodoRetribuzione == 1
            ? TKVTMovimentiElenco::ContaGiorniLavorativi(c, elenco.Mese(), elenco.Anno(), true)
            : TKVTMovimentiElenco::GiorniDelMese(c, elenco.Mese(), elenco.Anno());
    // E.g. 10 MAT days of 26 gives 0.385. A month with no days of its own counts the whole.
    return delMese > 0 ? std::min(giorni / delMese, 1.0) : 1.0;
}

double TKVTCalcoloPasso::MeseGlobale(const TKVTMovimentiElenco& elenco)
{
    return MeseGlobale(elenco.Contratto, elenco.ValoreScattiMese, IndennitaFunzioneIntera(elenco),
                       VittoAlloggio(elenco));
}

double TKVTCalcoloPasso::MeseGlobale(const SKVTDatiContratto& c, double scatti, double indennita,
                                     double vittoAlloggio)
{
    double quote = c.Superminimo + scatti;
    // Under hourly pay, superminimum and increments are per hour: (2 + 1) × 4.33 × 40 = 519.6 a
    // month.
    if (c.MetodoRetribuzione == 1)
        quote *= kSettimaneMese * c.OreSett;
    return c.PagaMen + quote + indennita + vittoAlloggio;
}

double TKVTCalcoloPasso::MesePreavviso(const TKVTMovimentiElenco& elenco)
{
    // Without a revision for the notice period, the month's own pay is used.
    if (!elenco.ContrattoPreavviso)
        return MeseGlobale(elenco);
    const SKVTDatiContratto& c = *elenco.ContrattoPreavviso;
    // The function allowance of the revision's level, as the month of that revision would book it.
    const double indennita = c.IndennitaCodice.trimmed().compare(kIndennitaFunzione, Qt::CaseInsensitive) == 0
                                 ? c.IndennitaValore
                                 : 0.0;
    // The revision's meals and nights, unless the month's count was typed.
    const auto conteggio = [&elenco](const QString& codice, double delContratto)
    {
        const SKVTMovimentoTotale* t = Totale(elenco, codice);
        return t && t->Forzato ? t->QuantitaUtile : delContratto;
    };
    const double vittoAlloggio = conteggio(QStringLiteral("_PASTI"), c.Pasti) * elenco.ValorePasto +
                                 conteggio(QStringLiteral("_PERNOTT"), c.Pernott) * elenco.ValorePernottamento;
    return MeseGlobale(c, elenco.ValoreScattiPreavviso, indennita, vittoAlloggio);
}

double TKVTCalcoloPasso::GiornataFerie(const TKVTMovimentiElenco& elenco)
{
    // E.g. a global month of 1560 gives 60 per holiday day.
    return MeseGlobale(elenco) / kGiorniMese;
}

double TKVTCalcoloPasso::GiornoDiCalendario(const TKVTMovimentiElenco& elenco)
{
    // Notice is valued per calendar day, a 30th of the notice month's pay.
    return MesePreavviso(elenco) / 30.0;
}

SKVTCessazioneRegistrata TKVTCalcoloPasso::CessazioneDelMese(const TKVTMovimentiElenco& elenco)
{
    // Outside the dismissal month, an empty record, so a step sees no termination.
    return MeseLicenziamento(elenco) ? elenco.Cessazione : SKVTCessazioneRegistrata();
}

double TKVTCalcoloPasso::Dividi(double dividendo, double divisore, const QString& cosa)
{
    // Both zero and non-finite divisors refuse the month, naming the missing contract value.
    if (divisore == 0 || !std::isfinite(divisore))
        throw KVT_ERRORE_CALCOLO(QStringLiteral("%1 del contratto pari a 0: il mese non può essere calcolato; "
                                                "completare l'orario di lavoro del contratto")
                                     .arg(cosa));
    return dividendo / divisore;
}

bool TKVTCalcoloPasso::MeseLicenziamento(const TKVTMovimentiElenco& elenco)
{
    const SKVTDatiContratto& c = elenco.Contratto;
    // The dismissal date must fall in the list's year and month.
    return Licenziato(c) && c.DataLic.year() == elenco.Anno() && c.DataLic.month() == elenco.Mese();
}

bool TKVTCalcoloPasso::MeseDelTermine(const SKVTDatiContratto& contratto, int mese, int anno)
{
    // The term month counts only when the employment ends on the contract's end date.
    return KVTTermineNelMese(contratto, mese, anno) &&
           KVTUltimoGiornoRapporto(contratto) == contratto.DataFineContratto;
}

QDate TKVTCalcoloPasso::Quindici(const TKVTMovimentiElenco& elenco)
{
    return QDate(elenco.Anno(), elenco.Mese(), 15);
}

QDate TKVTCalcoloPasso::GiornoLiquidazione(const TKVTMovimentiElenco& elenco)
{
    return GiornoLiquidazione(elenco.Contratto, elenco.Mese(), elenco.Anno());
}

QDate TKVTCalcoloPasso::GiornoLiquidazione(const SKVTDatiContratto& c, int mese, int anno)
{
    // The 15th, moved to the hiring day when hired later, or to the dismissal day when dismissed
    // earlier. The dismissal date counts only when it is after the hiring date. E.g. hired on the
    // 20th gives the 20th; dismissed on the 10th gives the 10th.
    QDate giorno(anno, mese, 15);
    if (giorno < c.DataAss)
        giorno = c.DataAss;
    else if (giorno > c.DataLic && c.DataLic > c.DataAss)
        giorno = c.DataLic;
    return giorno;
}

double TKVTCalcoloPasso::GiorniContati(const TKVTMovimentiElenco& elenco, bool ferieAzzerateContano)
{
    const SKVTDatiContratto& c = elenco.Contratto;
    const bool licenziamento = MeseLicenziamento(elenco);
    double giorni = 0;
    for (const SKVTMovimentoTotale& t : elenco.Totali.Elementi)
    {
        const QString& codice = t.MovimentiTipi_Codice;
        if (!kCodiciContati.contains(codice))
            continue;
        // Holiday days never count in the dismissal month; zeroed holiday rows count only when the
        // caller asks.
        if (codice == QLatin1String("FER") && (licenziamento || (t.Azzerato && !ferieAzzerateContano)))
            continue;
        double q = t.QuantitaUtile;
        // Under hourly pay, hours become days: 16 hours at 8 a day is 2. A daily timetable of 0
        // refuses the month.
        if (c.MetodoRetribuzione == 1 && kCodiciOrari.contains(codice))
            q = Dividi(q, c.OreGiorn, QStringLiteral("ore giornaliere"));
        giorni += q;
    }
    // Sickness codes are not in kCodiciContati, so they are counted only here, through
    // MalattiaMese.
    return giorni + MalattiaMese(elenco).QuantitaContata;
}

const QStringList& TKVTCalcoloPasso::CodiciMalattia()
{
    static const QStringList codici = {QStringLiteral("MAL100"), QStringLiteral("MAL50"), QStringLiteral("MAL")};
    return codici;
}

const QStringList& TKVTCalcoloPasso::CodiciGiornataNormale()
{
    // Built once, from the sickness codes followed by MAT and INAIL.
    static const QStringList codici = CodiciMalattia() + QStringList{QStringLiteral("MAT"), QStringLiteral("INAIL")};
    return codici;
}

TKVTCalcoloPasso::SKVTMalattiaMese TKVTCalcoloPasso::MalattiaMese(const TKVTMovimentiElenco& elenco)
{
    SKVTMalattiaMese malattia;
    // The sickness rows of the month by day, and the rows of each code.
    QMap<QDate, QStringList> giorni;
    QHash<QString, int> righe;
    for (const SKVTMovimento& r : elenco.Movimenti.Elementi)
    {
        // Only ordinary rows count: not deposited, not special, and of a sickness code.
        if (r.Deposito != 0 || r.Speciale != 0 || !CodiciMalattia().contains(r.MovimentiTipi_Codice))
            continue;
        giorni[r.Data].append(r.MovimentiTipi_Codice);
        ++righe[r.MovimentiTipi_Codice];
    }
    // A code with totals but no ordinary rows counts its whole quantity, with no retention share
    // applied.
    for (const QString& codice : CodiciMalattia())
        if (!righe.contains(codice))
            malattia.QuantitaContata += Quantita(elenco, codice);
    if (giorni.isEmpty())
        return malattia;
    malattia.Giorni = static_cast<double>(giorni.size());

    // What is left of the retention when the month begins: the days used in the year of 365 days
    // ending with the month's last sickness day, before the month.
    const SKVTConservazionePosto posto =
        KVTConservazionePosto(elenco.NumContratto(), elenco.Contratto.DataAss, elenco.Mese(), elenco.Anno());
    // Floored at 0: retention used up before the month leaves none.
    const double residuo = std::max(0.0, posto.Spettanti - posto.UsatiPrima);

    // The month's calendar days of sickness in order, each using its share of the days the month
    // counts; a sick day counts whole while the period lasts, in part where it ends, then not.
    const QList<QDate>& delMese = posto.GiorniMese;
    // Spreads the month's used retention evenly over its sickness days: 6 used over 6 days is 1
    // per day.
    const double peso = delMese.isEmpty() ? 0.0 : posto.UsatiMese() / delMese.size();
    double usato = 0;
    double entro = 0;
    QMap<QDate, double> parti;
    for (const QDate& d : delMese)
    {
        // E.g. a residual of 2.5 at 1 per day gives days 1 and 2 a whole, day 3 a half, and later
        // days 0.
        parti.insert(d, peso > 0 ? std::clamp((residuo - usato) / peso, 0.0, 1.0) : 1.0);
        usato += peso;
    }
    for (auto it = giorni.cbegin(); it != giorni.cend(); ++it)
    {
        // A day the retention calendar does not list counts whole.
        const double parte = parti.value(it.key(), 1.0);
        entro += parte;
        for (const QString& codice : it.value())
            malattia.QuantitaContata += Quantita(elenco, codice) / righe.value(codice) * parte;
    }
    // The sick days lying beyond the retention period, in whole and partial days.
    malattia.GiorniOltre = malattia.Giorni - entro;
    return malattia;
}

bool TKVTCalcoloPasso::MeseMaturato(const TKVTMovimentiElenco& elenco, double giorniContati)
{
    const SKVTDatiContratto& c = elenco.Contratto;
    // Only pay methods 0 and 1 accrue.
    if (c.MetodoRetribuzione != 0 && c.MetodoRetribuzione != 1)
        return false;
    // The month of hiring or of dismissal: a fraction of 15 calendar days or more accrues as a
    // whole month, a shorter one nothing, whatever days it counts.
    const QDate fine = KVTUltimoGiornoRapporto(c);
    if (KVTMeseParziale(c.DataAss, fine, elenco.Mese(), elenco.Anno()))
        return KVTGiorniRapportoMese(c.DataAss, fine, elenco.Mese(), elenco.Anno()) >= kKVTGiorniFrazioneMese;
    // Monthly pay needs more than 13 counted days; hourly pay needs more than half the working
    // days, e.g. more than 10.5 of 21.
    return c.MetodoRetribuzione == 0 ? giorniContati > 13.0 : giorniContati > 0.5 * elenco.GiorniLavorativi;
}

void TKVTCalcoloPasso::SalvaAccantonamento(const TKVTMovimentiElenco& elenco, const QString& codice, double quantita,
                                           std::optional<double> imponibile)
{
    SalvaAccantonamenti(elenco, {{codice, quantita, imponibile}});
}

void TKVTCalcoloPasso::SalvaAccantonamenti(const TKVTMovimentiElenco& elenco, const QList<SKVTAccantonamento>& voci)
{
    for (const SKVTAccantonamento& v : voci)
    {
        RichiediFinito(v.Quantita, QStringLiteral("il rateo ") + v.Codice);
        if (v.Imponibile)
            RichiediFinito(*v.Imponibile, QStringLiteral("l'imponibile ") + v.Codice);
    }
    const auto imponibile = [](const SKVTAccantonamento& v)
    { return v.Imponibile ? QVariant(*v.Imponibile) : QVariant(QMetaType(QMetaType::Double)); };
    // Matches the accrual rows of the contract on the given day with Speciale -1 that are not
    // deposits.
    const QString riga = QStringLiteral(" AND Contratto_Num = ? AND Data = ? AND Speciale = -1 AND "
                                        "(Deposito IS NULL OR Deposito = 0)");
    const QDate giorno = Quindici(elenco);
    TKVTDatabase db;

    // The month's rows read by the list tell which rows are there: a row known to be missing is
    // added at once, one that may be there is changed first.
    QList<SKVTAccantonamento> daCambiare;
    QList<SKVTAccantonamento> daAggiungere;
    for (const SKVTAccantonamento& v : voci)
        (elenco.AccantonamentoPresente(v.Codice, giorno) == 0 ? daAggiungere : daCambiare).append(v);
    if (daCambiare.size() == 1)
    {
        const SKVTAccantonamento& v = daCambiare.first();
        Comando(db,
                QStringLiteral("UPDATE tb_Movimenti SET Quantita = ?, QuantitaOriginale = ?, Imponibile = ? WHERE "
                               "MovimentiTipi_Codice = ?") +
                    riga,
                {v.Quantita, v.Quantita, imponibile(v), v.Codice, elenco.NumContratto(), giorno});
        // An update that changed nothing means the row was not there after all, so it is added.
        if (db.RigheInteressate() == 0)
            daAggiungere.append(v);
    }
    else if (daCambiare.size() > 1)
    {
        // One statement for all: it names the codes whose rows it changed.
        QString quantita = QStringLiteral("CASE MovimentiTipi_Codice");
        QString imponibili = quantita;
        QString codici;
        QVariantList valoriQuantita, valoriImponibili, valoriCodici;
        for (const SKVTAccantonamento& v : daCambiare)
        {
            // The CAST gives each CASE branch a double type whatever the bound value.
            quantita += QStringLiteral(" WHEN ? THEN CAST(? AS DOUBLE PRECISION)");
            imponibili += QStringLiteral(" WHEN ? THEN CAST(? AS DOUBLE PRECISION)");
            codici += codici.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            valoriQuantita << v.Codice << v.Quantita;
            valoriImponibili << v.Codice << imponibile(v);
            valoriCodici << v.Codice;
        }
        quantita += QStringLiteral(" END");
        imponibili += QStringLiteral(" END");
        // Parameters follow the placeholders: the quantity pairs twice (Quantita and
        // QuantitaOriginale), then the taxable pairs, the codes, the contract and the day.
        db.Apri(QStringLiteral("UPDATE tb_Movimenti SET Quantita = ") + quantita + QStringLiteral(", QuantitaOriginale = ") +
                    quantita + QStringLiteral(", Imponibile = ") + imponibili +
                    QStringLiteral(" WHERE MovimentiTipi_Codice IN (") + codici + u')' + riga +
                    QStringLiteral(" RETURNING MovimentiTipi_Codice"),
                valoriQuantita + valoriQuantita + valoriImponibili + valoriCodici +
                    QVariantList{elenco.NumContratto(), giorno});
        QSet<QString> cambiati;
        for (db.First(); !db.Eof(); db.Next())
            cambiati.insert(db.Fields(0).AsString());
        // A code the RETURNING did not name had no row and is inserted instead.
        for (const SKVTAccantonamento& v : daCambiare)
            if (!cambiati.contains(v.Codice))
                daAggiungere.append(v);
    }
    if (daAggiungere.isEmpty())
        return;
    // The rows added keep the order of the codes given.
    QList<SKVTAccantonamento> ordinati;
    // Follows the order of voci; the break keeps only the first match of a code.
    for (const SKVTAccantonamento& v : voci)
        for (const SKVTAccantonamento& a : std::as_const(daAggiungere))
            if (a.Codice == v.Codice)
            {
                ordinati.append(a);
                break;
            }
    QString sql = QStringLiteral("INSERT INTO tb_Movimenti (Contratto_Num, Data, MovimentiTipi_Codice, Quantita, "
                                 "QuantitaOriginale, Imponibile, Speciale) VALUES ");
    QVariantList parametri;
    for (const SKVTAccantonamento& v : std::as_const(ordinati))
    {
        sql += parametri.isEmpty() ? QStringLiteral("(?, ?, ?, ?, ?, ?, -1)") : QStringLiteral(", (?, ?, ?, ?, ?, ?, -1)");
        parametri << elenco.NumContratto() << giorno << v.Codice << v.Quantita << v.Quantita << imponibile(v);
    }
    Comando(db, sql, parametri);
    // Each added row is noted in the list through NotaAccantonamento.
    for (const SKVTAccantonamento& v : std::as_const(ordinati))
        elenco.NotaAccantonamento(v.Codice, giorno);
}
