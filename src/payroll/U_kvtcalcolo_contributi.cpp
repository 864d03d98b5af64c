#include "U_kvtcalcolo_contributi.h"

#include "u_KVTDatabase.h"
#include "u_KVTMemoryArray.h"
#include "u_KVTMovimentiElenco.h"

#include <QLocale>

bool TKVTCalcoloTrattenute::ScriviTrattenute(TKVTMovimentiElenco& elenco, const QString& vista, const QString& voce,
                                             TKVTMemoryArray& memoria)
{
    TKVTDatabase db;
    // `vista` is one of the fixed view names of the steps.
    if (!db.Apri(QStringLiteral("SELECT Quantita, ContrDip, TotContrDip FROM ") + vista +
                     QStringLiteral(" WHERE Contratto_Num = ? AND Anno = ? AND Mese = ? ORDER BY ContrDip, Quantita"),
                 {elenco.NumContratto(), elenco.Anno(), elenco.Mese()}))
        throw KVT_ERRORE_CALCOLO(QStringLiteral("database non raggiungibile"));
    const QString prefisso = voce + u'-';
    QList<SKVTRigaElaborato> righe;
    for (db.First(); !db.Eof(); db.Next())
    {
        SKVTRigaElaborato riga;
        riga.Voce = voce;
        riga.Riferimento = db.FieldByName(QStringLiteral("Quantita")).AsFloat();
        riga.UM = QStringLiteral("VALUTA");
        riga.ImportoBase = db.FieldByName(QStringLiteral("ContrDip")).AsFloat();
        riga.Importo = db.FieldByName(QStringLiteral("TotContrDip")).AsFloat();
        riga.Trattenuta = true;
        const QString aliquota = QLocale().toString(riga.ImportoBase, 'g', 15);
        memoria.Imposta(prefisso + QStringLiteral("QTA-") + aliquota, riga.Riferimento);
        memoria.Imposta(prefisso + aliquota, riga.Importo);
        righe.append(riga);
    }
    ScriviRighe(elenco, righe);
    return true;
}

bool TKVTCalcolo_contributi::Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    return ScriviTrattenute(elenco,
                            elenco.Contratto.ModCalcoloContributi == 0 ? QStringLiteral("vw_MovimentiContrFisso")
                                                                       : QStringLiteral("vw_MovimentiContr"),
                            QStringLiteral("_CONTRIBUTI"), memoria);
}
