#include "U_kvtmovimentiforzature.h"

#include "U_kvtcalcolo_passo.h"
#include "u_KVTDatabase.h"
#include "u_KVTImporti.h"
#include "u_KVTLog.h"
#include "u_KVTMovimentiElenco.h"
#include "u_KVTPermessi.h"

#include <QMap>
#include <QSet>

#include <algorithm>

namespace
{
/// The accumulator code behind a payout code (TFR: _TFR), upper-cased; empty for none.
QString CodiceAccumulatore(const QString& tipo)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT CodiceAccumulatore FROM tb_MovimentiTipi WHERE Codice = ?"), {tipo});
    return db.RecordCount() > 0 ? db.FieldByName(QStringLiteral("CodiceAccumulatore")).AsString().trimmed().toUpper()
                                : QString();
}

/// What accrued on an accumulator up to the end of the month, since the contract began or, for a
/// year-only balance, since January.
double Maturato(const QString& numContratto, const QString& accumulatore, int mese, int anno, bool includiDepositi,
                bool soloAnno)
{
    TKVTMovimentiElenco elenco;
    elenco.ImpostaNumContratto(numContratto);
    return elenco.QuantitaAccumulatori(accumulatore, 1, soloAnno ? anno : 1900, mese, anno, includiDepositi ? 0 : 1);
}

/// The TFR fund as the payslips, the advance and settlement papers and the yearly statement show
/// it, before the month's payout: what accrued up to the end of the month to the cent (the
/// running total, cumulatively rounded) less what was paid in each month before, each month's
/// payout to the cent as its payslip line paid it. A payout worked out on this balance pays the
/// cents the papers show: 630,56 accrued less an advance paid as 288,53 settles 342,03, where
/// the unrounded balance (630,556358 - 288,531975 = 342,024383) would pay 342,02 and leave a
/// cent in the fund.
double SaldoMostratoTFR(const QString& numContratto, int mese, int anno, bool includiDepositi, bool soloAnno)
{
    const QString accumulatore = CodiceAccumulatore(QStringLiteral("TFR"));
    if (accumulatore.isEmpty())
        return 0;
    const double maturato = Maturato(numContratto, accumulatore, mese, anno, includiDepositi, soloAnno);

    // The payouts month by month: a month with a forced quantity carries it on each of its rows
    // and counts it once, as the balance counts it.
    const QDate fine = QDate(anno, mese, 1).addDays(-1);
    QString sql = QStringLiteral("SELECT Anno, Mese, QuantitaAccumulatori, QuantitaForzata FROM vw_Movimenti WHERE "
                                 "Contratto_Num = ? AND MovimentiTipi_Codice = ? AND Data <= ?");
    QVariantList parametri{numContratto, QStringLiteral("TFR"), fine};
    if (soloAnno)
    {
        sql += QStringLiteral(" AND Data >= ?");
        parametri << QDate(anno, 1, 1);
    }
    if (!includiDepositi)
        sql += QStringLiteral(" AND (Deposito = 0 OR Deposito IS NULL)");
    sql += QStringLiteral(" ORDER BY Anno, Mese");
    TKVTDatabase db;
    db.Apri(sql, parametri);
    QMap<int, double> pagati;
    QSet<int> forzati;
    for (db.First(); !db.Eof(); db.Next())
    {
        const int chiave = db.Fields(0).AsInteger() * 100 + db.Fields(1).AsInteger();
        if (!db.Fields(3).IsNull())
        {
            if (forzati.contains(chiave))
                continue;
            forzati.insert(chiave);
        }
        pagati[chiave] += db.Fields(2).AsFloat();
    }
    TKVTTotaleMostrato pagato;
    for (double p : std::as_const(pagati))
        pagato.Aggiungi(p);
    return KVTImportoMostrato(KVTImportoMostrato(maturato) - pagato.Totale());
}
} // namespace

QList<SKVTMovimentiForzature> TKVTMovimentiForzature::Carica(const QString& numContratto, int mese, int anno)
{
    QList<SKVTMovimentiForzature> forzature;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT MovimentiTipi_Codice, QuantitaForzata, QuantitaForzataPercentuale FROM "
                           "tb_MovimentiForzature WHERE Contratto_Num = ? AND Mese = ? AND Anno = ? "
                           "ORDER BY MovimentiTipi_Codice"),
            {numContratto, mese, anno});
    for (db.First(); !db.Eof(); db.Next())
    {
        SKVTMovimentiForzature f = InizializzaMovimentiForzature();
        f.Contratto_Num = numContratto;
        f.Mese = mese;
        f.Anno = anno;
        f.MovimentiTipi_Codice = db.FieldByName(QStringLiteral("MovimentiTipi_Codice")).AsString();
        f.QuantitaForzata = db.FieldByName(QStringLiteral("QuantitaForzata")).AsFloat();
        f.QuantitaForzataPercentuale = db.FieldByName(QStringLiteral("QuantitaForzataPercentuale")).AsFloat();
        forzature.append(f);
    }
    return forzature;
}

SKVTMovimentiForzature TKVTMovimentiForzature::Trova(const QList<SKVTMovimentiForzature>& forzature,
                                                     const QString& codice)
{
    SKVTMovimentiForzature trovata = InizializzaMovimentiForzature();
    for (const SKVTMovimentiForzature& f : forzature)
    {
        if (f.MovimentiTipi_Codice == codice)
        {
            trovata.MovimentiTipi_Codice = f.MovimentiTipi_Codice;
            trovata.QuantitaForzata = f.QuantitaForzata;
            trovata.QuantitaForzataPercentuale = f.QuantitaForzataPercentuale;
            break;
        }
    }
    return trovata;
}

double TKVTMovimentiForzature::Saldo(const QString& numContratto, const QString& codice, int mese, int anno,
                                     bool includiDepositi, bool soloAnno, bool pagatoNelMese)
{
    const QString tipo = codice.trimmed().toUpper();
    const QString accumulatore = CodiceAccumulatore(tipo);
    if (accumulatore.isEmpty())
        return 0;

    const int primoAnno = soloAnno ? anno : 1900;
    const double maturato = Maturato(numContratto, accumulatore, mese, anno, includiDepositi, soloAnno);

    // The paid span ends with the month, or with the month before (nothing in January of a
    // year-only balance).
    const QDate fine = pagatoNelMese ? QDate(anno, mese, 1) : QDate(anno, mese, 1).addMonths(-1);
    const double pagato =
        fine.year() >= primoAnno ? Pagato(numContratto, tipo, 1, primoAnno, fine.month(), fine.year(), includiDepositi)
                                 : 0.0;
    return maturato - pagato;
}

double TKVTMovimentiForzature::Pagato(const QString& numContratto, const QString& codice, int daMese, int daAnno,
                                      int aMese, int aAnno, bool includiDepositi)
{
    const QString tipo = codice.trimmed().toUpper();
    if (tipo == QLatin1String("FER"))
    {
        // The lines a calculation run keeps are among those read.
        TKVTRaccoltaRighe::ScriviRaccolte();
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT SUM(Riferimento) AS Quantita FROM vw_Elaborato WHERE Contratto_Num = ? AND "
                               "Voce = 'FER' AND Anno * 100 + Mese BETWEEN ? AND ?") +
                    (includiDepositi ? QString() : QStringLiteral(" AND (Deposito IS NULL OR Deposito <> 1)")),
                {numContratto, daAnno * 100 + daMese, aAnno * 100 + aMese});
        return db.FieldByName(QStringLiteral("Quantita")).AsFloat();
    }
    TKVTMovimentiElenco elenco;
    elenco.ImpostaNumContratto(numContratto);
    return elenco.QuantitaAccumulatori(tipo, daMese, daAnno, aMese, aAnno, includiDepositi ? 0 : 1);
}

double TKVTMovimentiForzature::Imposta(const QString& numContratto, int mese, int anno, const QString& codice,
                                       double quantita, const QString& unita, bool includiDepositi, bool soloAnno,
                                       const QString& sorgente)
{
    if (!KVTModificaConsentita(TKVTAmbito::Cedolini, sorgente, QStringLiteral("CEDOLINO ") + numContratto))
        return 0;
    const QString tipo = codice.trimmed().toUpper();
    double forzata = quantita;
    double percentuale = 0;
    if (unita == QLatin1String("PERCENT"))
    {
        percentuale = quantita;
        // The TFR is money paid to the cent: a share of the fund as shown, itself to the cent.
        if (tipo == QLatin1String("TFR"))
            forzata = std::max(
                0.0, KVTImportoMostrato(quantita * SaldoMostratoTFR(numContratto, mese, anno, includiDepositi, soloAnno) *
                                        0.01));
        else
            forzata = std::max(0.0, quantita * Saldo(numContratto, tipo, mese, anno, includiDepositi, soloAnno) * 0.01);
    }
    QString descrizione;
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Descrizione FROM tb_MovimentiTipi WHERE Codice = ?"), {tipo});
        descrizione = db.FieldByName(QStringLiteral("Descrizione")).AsString();
    }
    const QString quale = (descrizione.isEmpty() ? tipo : descrizione) + QStringLiteral(" %1/%2").arg(mese).arg(anno);
    try
    {
        // One row per contract, code and month, whoever writes it at the same moment.
        TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_MovimentiForzature (Contratto_Num, MovimentiTipi_Codice, "
                                            "Anno, Mese, QuantitaForzata, QuantitaForzataPercentuale) VALUES "
                                            "(?, ?, ?, ?, ?, ?) ON CONFLICT (Contratto_Num, Anno, Mese, "
                                            "MovimentiTipi_Codice) DO UPDATE SET QuantitaForzata = "
                                            "excluded.QuantitaForzata, QuantitaForzataPercentuale = "
                                            "excluded.QuantitaForzataPercentuale"),
                             1, {numContratto, tipo, anno, mese, forzata, percentuale});
    }
    catch (const EKVTDatabase&)
    {
        KVTScriviLog(sorgente,
                     QStringLiteral("ERRORE - CEDOLINO ") + numContratto + QStringLiteral(": Inserimento forzatura ") +
                         quale,
                     99);
        throw;
    }
    KVTScriviLog(sorgente, QStringLiteral("CEDOLINO ") + numContratto + QStringLiteral(": Inserita forzatura ") + quale,
                 1);
    return forzata;
}
