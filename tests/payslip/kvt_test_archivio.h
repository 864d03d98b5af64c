#pragma once

// The stored data of one contract as text, to compare what a command leaves behind with what was
// there before it.

#include "u_KVTDatabase.h"

#include <QString>
#include <QStringList>
#include <utility>

/// Every row of the contract in the tables a payslip month, a dismissal and its undo touch, as
/// sorted text rows "table: column=value|…"; `conIdentita` false leaves the movements' identity
/// out (a computation writes its rows anew).
inline QStringList Archivio(const QString& numero, bool conIdentita = true)
{
    const std::pair<const char*, const char*> tabelle[] = {
        {"tb_Contratti", "NumContratto"},  {"tb_Cedolini", "Contratti_Num"},
        {"tb_Movimenti", "Contratto_Num"}, {"tb_MovimentiForzature", "Contratto_Num"},
        {"tb_Elaborato", "Contratto_Num"}, {"tb_MovimentiLicenziamento", "Contratto_Num"},
    };
    QStringList righe;
    for (const auto& [tabella, colonna] : tabelle)
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(QLatin1String(tabella), QLatin1String(colonna)),
                {numero});
        for (db.First(); !db.Eof(); db.Next())
        {
            QStringList campi;
            for (int i = 0; i < db.FieldCount(); ++i)
                if (conIdentita || db.FieldName(i).compare(QLatin1String("ID_Giorni"), Qt::CaseInsensitive) != 0)
                    campi << db.FieldName(i).toLower() + u'=' + db.Fields(i).AsString();
            righe << QLatin1String(tabella) + QStringLiteral(": ") + campi.join(u'|');
        }
    }
    righe.sort();
    return righe;
}
