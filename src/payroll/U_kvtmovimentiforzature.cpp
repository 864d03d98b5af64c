#include "U_kvtmovimentiforzature.h"

#include "U_kvtcalcolo_passo.h"
#include "u_KVTDatabase.h"
#include "u_KVTLog.h"
#include "u_KVTMovimentiElenco.h"
#include "u_KVTPermessi.h"

#include <algorithm>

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
    QString accumulatore;
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT CodiceAccumulatore FROM tb_MovimentiTipi WHERE Codice = ?"), {tipo});
        if (db.RecordCount() > 0)
            accumulatore = db.FieldByName(QStringLiteral("CodiceAccumulatore")).AsString().trimmed().toUpper();
    }
    if (accumulatore.isEmpty())
        return 0;

    const int primoAnno = soloAnno ? anno : 1900;
    const int soloOrdinari = includiDepositi ? 0 : 1;
    TKVTMovimentiElenco elenco;
    elenco.ImpostaNumContratto(numContratto);
    const double maturato = elenco.QuantitaAccumulatori(accumulatore, 1, primoAnno, mese, anno, soloOrdinari);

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
