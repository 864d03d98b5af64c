#include "u_KVTRigheConQuantita.h"

#include "u_KVTImporti.h"
#include "u_KVTPreavviso.h"

namespace
{
/// One row of the table: a line's unit (`perUnita`) or code, and what it prints.
struct SRiga
{
    const char* Chiave;
    bool PerUnita;
    TKVTUnitaRiga Unita;
};

constexpr SRiga kTabella[] = {
    {"ORE", true, TKVTUnitaRiga::Ore},          // hours
    {"GG", true, TKVTUnitaRiga::Giorni},        // days
    {"SC", true, TKVTUnitaRiga::Scatti},        // seniority increments by number
    {"_CONTRIBUTI", false, TKVTUnitaRiga::Ore}, // INPS contributions: the hours paid
    {"_CASSAMAL", false, TKVTUnitaRiga::Ore},   // sickness fund: the hours paid
    {"FERLIC", false, TKVTUnitaRiga::Giorni},   // holidays settled at the dismissal: the days
};
} // namespace

TKVTUnitaRiga KVTUnitaRiga(const QString& voce, const QString& um)
{
    const QString unita = um.trimmed().toUpper();
    const QString codice = voce.trimmed().toUpper();
    for (const bool perUnita : {true, false})
        for (const SRiga& r : kTabella)
            if (r.PerUnita == perUnita && (perUnita ? unita : codice) == QLatin1String(r.Chiave))
                return r.Unita;
    return TKVTUnitaRiga::Nessuna;
}

bool KVTRigaConQuantita(const QString& voce, const QString& um)
{
    return KVTUnitaRiga(voce, um) != TKVTUnitaRiga::Nessuna;
}

QString KVTTestoUnitaRiga(TKVTUnitaRiga unita, double quantita)
{
    switch (unita)
    {
    case TKVTUnitaRiga::Ore:
        return QStringLiteral("ore");
    case TKVTUnitaRiga::Giorni:
        return QStringLiteral("gg");
    case TKVTUnitaRiga::Scatti:
        return KVTQuantitaMostrata(quantita) == 1 ? QStringLiteral("scatto") : QStringLiteral("scatti");
    case TKVTUnitaRiga::Nessuna:
        break;
    }
    return QString();
}

bool KVTGiornoFuoriPaga(const QString& voce)
{
    const QString v = voce.trimmed();
    return v.compare(QLatin1String("INDPRE"), Qt::CaseInsensitive) == 0 ||
           v.compare(QLatin1String("STR60GG"), Qt::CaseInsensitive) == 0 ||
           v.compare(QLatin1String("_SCATTI"), Qt::CaseInsensitive) == 0 ||
           v.compare(KVTVocePreavvisoTrattenuto(), Qt::CaseInsensitive) == 0;
}
