#include "U_kvtmovimentiforzature.h"

#include "u_KVTDatabase.h"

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
