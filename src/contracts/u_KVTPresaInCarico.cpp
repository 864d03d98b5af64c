/*
 * Works out, describes and reads back the Sunday-to-Saturday week that straddles the take-over of
 * a contract whose employment began before the program's first managed month.
 * KVTSettimanaPresaInCarico derives the week's dates from two dates alone.
 * KVTLeggiSettimanaPresaInCarico feeds it the contract's stored dates, then fills the declared
 * flag and the hours of the days before from the archive. KVTTestoSettimanaPresaInCarico turns the
 * result into the printed line. Each of them gives or takes the empty struct (Presente false) when
 * there is no such week.
 */
#include "u_KVTPresaInCarico.h"

#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTImporti.h"
#include "u_KVTUtils.h"

#include <algorithm>

namespace
{
// A single day is written as, e.g., 31/12/2024.
QString Giorno(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// A date counts only when it is valid and later than DataNulla(), so DataNulla() itself reads as
// missing.
bool DataPresente(const QDate& data)
{
    return data.isValid() && data > DataNulla();
}
} // namespace

SKVTSettimanaPresaInCarico KVTSettimanaPresaInCarico(const QDate& dataIni, const QDate& dataAss)
{
    SKVTSettimanaPresaInCarico s;
    if (!DataPresente(dataIni) || !DataPresente(dataAss))
        return s;
    // The take-over is the 1st of DataIni's month, whatever the day of DataIni: 15/01/2025 gives
    // 01/01/2025.
    const QDate presa(dataIni.year(), dataIni.month(), 1);
    // Weeks run from Sunday (weekday 7) to Saturday.
    const QDate domenica = presa.addDays(-(presa.dayOfWeek() % 7));
    // There is no week when the hiring is on or after the take-over (the contract starts with it),
    // or when the take-over is a Sunday (the week starts on it).
    if (dataAss >= presa || domenica == presa)
        return s;
    s.PresaInCarico = presa;
    s.Domenica = domenica;
    s.Sabato = domenica.addDays(6);
    // A worker hired inside that week starts the days before at the hiring. Hired on 30/12/2024,
    // PrimaDal is 30/12 rather than 29/12, while PrimaAl stays 31/12/2024.
    s.PrimaDal = std::max(domenica, dataAss);
    s.PrimaAl = presa.addDays(-1);
    return s;
}

QString KVTTestoSettimanaPresaInCarico(const SKVTSettimanaPresaInCarico& s)
{
    if (!s.Presente())
        return QString();
    const QString settimana = QStringLiteral("Settimana %1 %2").arg(KVTDataConArticolo(QStringLiteral("dal"), s.Domenica),
                                                                    KVTDataConArticolo(QStringLiteral("al"), s.Sabato));
    // PrimaDal equals PrimaAl when the take-over falls on a Monday or the hiring is the day before
    // it. The singular wording is then used.
    const bool unGiorno = s.PrimaDal == s.PrimaAl;
    const QString giorni = unGiorno ? QStringLiteral("giorno %1").arg(Giorno(s.PrimaAl))
                                    : QStringLiteral("giorni %1 %2").arg(KVTDataConArticolo(QStringLiteral("dal"), s.PrimaDal),
                                                                          KVTDataConArticolo(QStringLiteral("al"), s.PrimaAl));
    // The row of the days before decides: it is what the contributions of the week counted.
    if (s.OreRegistrate)
    {
        const QString ore = KVTNumeroItaliano(s.OrePrima, 2, true, true);
        // Hours typed in the opening balances are named as such. Timetable hours that format as
        // "0" are said to be none. Any other timetable hours are given with their count.
        const QString quali = s.OreDalloStorico ? ore + QStringLiteral(" ore indicate nello storico del contratto")
                              : ore == QLatin1String("0") ? QStringLiteral("nessuna ora nell'orario di lavoro")
                                                          : ore + QStringLiteral(" ore dall'orario di lavoro");
        return settimana +
               QStringLiteral(" contata per intero (%1 prima della presa in carico: %2)").arg(giorni, quali);
    }
    const QString dal =
        settimana + QStringLiteral(" contata %1, giorno della presa in carico ")
                        .arg(KVTDataConArticolo(QStringLiteral("dal"), s.PresaInCarico));
    // Without a stored row the week counts from the take-over day. Either those days were already
    // declared, or no hours were counted for them.
    if (s.GiaDenunciati)
        return dal + QStringLiteral("(%1 già %2 all'INPS)")
                         .arg(giorni, unGiorno ? QStringLiteral("denunciato") : QStringLiteral("denunciati"));
    return dal + QStringLiteral("(nessuna ora contata %1 %2)")
                     .arg(unGiorno ? QStringLiteral("nel") : QStringLiteral("nei"), giorni);
}

SKVTSettimanaPresaInCarico KVTLeggiSettimanaPresaInCarico(const QString& numContratto)
{
    TKVTDatabase db;
    // MIN and MAX run over every row of the contract number. A contract with several revisions
    // therefore yields its earliest DataIni and hiring day, and the declared flag is set when any
    // of its rows has it.
    if (!db.Apri(QStringLiteral("SELECT MIN(DataIni), MIN(DataAss), MAX(GiorniPresaDenunciati) FROM tb_Contratti "
                                "WHERE NumContratto = ?"),
                 {numContratto}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    db.First();
    if (db.Eof())
        return {};
    // The week is derived first; the second query runs only when there is a week at all.
    SKVTSettimanaPresaInCarico s = KVTSettimanaPresaInCarico(db.Fields(0).AsDate(), db.Fields(1).AsDate());
    if (!s.Presente())
        return s;
    s.GiaDenunciati = db.Fields(2).AsInteger() != 0;
    // The row of the days before is the opening-balance row (Deposito 1) of kind ORD dated
    // PrimaAl. It is ordered by ID_Giorni and only the first one is read.
    if (!db.Apri(QStringLiteral("SELECT Quantita, Automatico FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                                "Deposito = 1 AND MovimentiTipi_Codice = 'ORD' AND Data = ? "
                                "ORDER BY ID_Giorni"),
                 {numContratto, s.PrimaAl}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    db.First();
    if (!db.Eof())
    {
        s.OreRegistrate = true;
        // Quantita is in minutes: 510 becomes 8.5 hours.
        s.OrePrima = db.Fields(0).AsFloat() / 60.0;
        // A row not written automatically (Automatico other than 1) is one typed in the opening
        // balances.
        s.OreDalloStorico = db.Fields(1).AsInteger() != 1;
    }
    return s;
}
