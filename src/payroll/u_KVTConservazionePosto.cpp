#include "u_KVTConservazionePosto.h"

#include "U_kvtcalcolo_passo.h"
#include "u_KVTDatabase.h"
#include "u_KVTMalattia.h"
#include "u_KVTMovimentiTipi.h"

#include <QMap>

namespace
{
/// Days without rows an illness runs through between two sick days at most.
constexpr qint64 kGiorniPonte = 7;
/// The year of the event.
constexpr qint64 kGiorniAnno = 365;

/// A month as a number that grows with time.
int ChiaveMese(const QDate& d)
{
    return d.year() * 12 + d.month() - 1;
}
} // namespace

SKVTConservazionePosto KVTConservazionePosto(const QString& numContratto, const QDate& dataAssunzione, int mese,
                                             int anno)
{
    SKVTConservazionePosto posto;
    const QDate primo(anno, mese, 1);
    if (!primo.isValid())
        return posto;
    const QDate fine = primo.addMonths(1).addDays(-1);
    posto.Spettanti = KVTGiorniConservazionePosto(dataAssunzione.daysTo(primo));
    // The 365 days end in the month at the latest, so they begin in the month a year and one month
    // before it at the earliest: its headers and rows, and the week before it for an illness that
    // runs into it.
    const QDate daMese = primo.addMonths(-13);
    QMap<int, double> dichiarati;
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Data, GGMalattia FROM tb_Cedolini WHERE Contratti_Num = ? AND Data >= ? AND "
                               "Data <= ?"),
                {numContratto, daMese, primo});
        for (db.First(); !db.Eof(); db.Next())
            if (const QDate d = db.Fields(0).AsDate(); d.isValid())
                dichiarati[ChiaveMese(d)] += db.Fields(1).AsFloat();
    }
    // The days with visible rows, sick or not (the week after the month tells whether its last days
    // without rows lie inside an illness), and the sickness of the opening balance. A festivity is
    // a day of the illness it falls in, as a rest day is: its row (the one the month's issue writes
    // on a holiday) ends no illness, and the day counts when sick days lie on both sides of it.
    const QString festivo = TKVTMovimentiTipi::CodicePredefinito(QStringLiteral("FESTIVO"));
    QMap<QDate, bool> malato;
    QMap<QDate, double> storico;
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Data, MovimentiTipi_Codice, Deposito, Quantita FROM tb_Movimenti WHERE "
                               "Contratto_Num = ? AND Data >= ? AND Data <= ? AND (Speciale = 0 OR Speciale IS NULL) "
                               "AND ((Deposito = 0 OR Deposito IS NULL) AND (Nascosto = 0 OR Nascosto IS NULL) OR "
                               "Deposito = 1 AND MovimentiTipi_Codice = 'MAL')"),
                {numContratto, daMese.addDays(-kGiorniPonte - 1), fine.addDays(kGiorniPonte)});
        for (db.First(); !db.Eof(); db.Next())
        {
            const QDate d = db.Fields(0).AsDate();
            if (!d.isValid())
                continue;
            if (db.Fields(2).AsInteger() == 1)
            {
                storico[d] += db.Fields(3).AsFloat();
                continue;
            }
            const QString codice = db.Fields(1).AsString().trimmed().toUpper();
            if (!festivo.isEmpty() && codice == festivo)
                continue;
            bool& m = malato[d];
            m = m || TKVTCalcoloPasso::CodiciMalattia().contains(codice);
        }
    }
    // The calendar days of sickness by month.
    QMap<int, QList<QDate>> giorni;
    QDate precedente;
    for (auto it = malato.cbegin(); it != malato.cend(); ++it)
    {
        if (!it.value())
        {
            precedente = QDate();
            continue;
        }
        if (precedente.isValid() && precedente.daysTo(it.key()) <= kGiorniPonte + 1)
            for (QDate d = precedente.addDays(1); d < it.key(); d = d.addDays(1))
                if (d >= daMese && d <= fine)
                    giorni[ChiaveMese(d)].append(d);
        if (it.key() >= daMese && it.key() <= fine)
            giorni[ChiaveMese(it.key())].append(it.key());
        precedente = it.key();
    }
    for (QList<QDate>& g : giorni)
        std::sort(g.begin(), g.end());

    const int questo = ChiaveMese(primo);
    posto.GiorniMese = giorni.value(questo);
    posto.DichiaratiMese = dichiarati.value(questo);
    posto.Fine = posto.GiorniMese.isEmpty() ? fine : posto.GiorniMese.last();
    const QDate inizio = posto.Fine.addDays(1 - kGiorniAnno);

    // The earlier months: their calendar days in the 365 days, and what their header counts beyond
    // their calendar days when their last day is in them.
    for (int chiave = ChiaveMese(daMese); chiave < questo; ++chiave)
    {
        const QDate primoMese(chiave / 12, chiave % 12 + 1, 1);
        if (primoMese.addMonths(1).addDays(-1) < inizio)
            continue;
        const QList<QDate> delMese = giorni.value(chiave);
        const double entro = static_cast<double>(
            std::count_if(delMese.cbegin(), delMese.cend(), [&inizio](const QDate& d) { return d >= inizio; }));
        posto.UsatiPrima += entro + std::max(0.0, dichiarati.value(chiave) - static_cast<double>(delMese.size()));
    }
    for (auto it = storico.cbegin(); it != storico.cend(); ++it)
        if (it.key() >= inizio && it.key() < primo)
            posto.UsatiStorico += it.value();
    posto.UsatiPrima += posto.UsatiStorico;
    return posto;
}
