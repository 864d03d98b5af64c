/*
 * Loads the place-name lists used by the main window and tells whether the office's data exist.
 * The old lists are emptied first, and the new ones are built locally and moved in only after both
 * reads. A read that throws therefore leaves the lists empty rather than half filled.
 */
#include "u_KVTDatiPrincipale.h"

#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"

void CaricaListeLuoghi()
{
    LiberaListeLuoghi();
    TKVTDatabase db;
    QStringList comuni;
    QStringList stati;
    QStringList province;
    if (db.Apri(QStringLiteral("SELECT Comune, Regione FROM tb_CodiciCF")))
    {
        // Sized for every row, even though the states go to the other list.
        comuni.reserve(db.RecordCount());
        for (db.First(); !db.Eof(); db.Next())
        {
            const QString comune = db.Fields(0).AsString();
            if (db.Fields(1).AsString() == QLatin1String("STATO"))
                stati.append(comune);
            else
                comuni.append(comune);
        }
    }
    if (db.Apri(QStringLiteral("SELECT Sigla FROM tb_Provincie")))
        for (db.First(); !db.Eof(); db.Next())
            province.append(db.Fields(0).AsString());
    ListaComuni = std::move(comuni);
    ListaStati = std::move(stati);
    ListaProvince = std::move(province);
}

void LiberaListeLuoghi()
{
    ListaComuni.clear();
    ListaStati.clear();
    ListaProvince.clear();
}

bool AnagraficaAziendaPresente()
{
    TKVTDatabase db;
    // The row made on the first use of the office's data has no business name yet.
    return db.Apri(QStringLiteral("SELECT 1 FROM tb_AnagraficaAzienda WHERE RagioneSociale <> ''") +
                       TKVTDialetto::Limite(1)) &&
           db.RecordCount() > 0;
}
