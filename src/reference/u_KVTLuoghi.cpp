#include "u_KVTLuoghi.h"

#include "u_KVTDatabase.h"

namespace
{
const QString kItalia = QStringLiteral("ITALIA");
}

QStringList TKVTLuoghi::Valori(const QString& sql, const QString& colonna)
{
    TKVTDatabase db;
    db.Apri(sql);
    QStringList valori;
    for (db.First(); !db.Eof(); db.Next())
        valori.append(db.FieldByName(colonna).AsString());
    // One order on both databases, whatever their collation.
    valori.sort();
    valori.removeDuplicates();
    return valori;
}

QStringList TKVTLuoghi::Comuni()
{
    return Valori(QStringLiteral("SELECT DISTINCT Comune FROM tb_CodiciCF WHERE Regione <> 'STATO'"),
                  QStringLiteral("Comune"));
}

QStringList TKVTLuoghi::Stati()
{
    QStringList stati = Valori(QStringLiteral("SELECT DISTINCT Comune FROM tb_CodiciCF WHERE Regione = 'STATO'"),
                               QStringLiteral("Comune"));
    // Italy is no foreign state, yet a person born there chooses it: the tax code then takes the
    // municipality.
    if (!stati.contains(kItalia))
    {
        stati.append(kItalia);
        stati.sort();
    }
    return stati;
}

QStringList TKVTLuoghi::Province()
{
    return Valori(QStringLiteral("SELECT Sigla FROM tb_Provincie"), QStringLiteral("Sigla"));
}
