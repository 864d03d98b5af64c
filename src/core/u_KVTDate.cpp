/*
 * Builds the day information of dates (names, week of the year, month limits), Easter Monday, the
 * holiday class of a day for a contract, and "HH:MM" times as minutes after midnight. Each
 * SKVTInfoData result comes from InfoData, which also stores it as the last result, so the
 * week-limit, month, year and Easter Monday calls all change UltimaInfoData. GiornoFestivo joins
 * InfoData, Pasquetta and the holidays of FestivitaMese. FestivitaMese first looks in the object's
 * own map, then in the unit of work's stored values, and only then queries the view.
 */
#include "u_KVTDate.h"

#include "u_KVTDatabase.h"

namespace
{
// Indexed by Qt's weekday (1 Monday .. 7 Sunday).
const char* const NomiGiorni[] = {"Lunedì", "Martedì", "Mercoledì", "Giovedì", "Venerdì", "Sabato", "Domenica"};
const char* const NomiMesi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
const char* const AbbreviazioniIt[] = {"lun", "mar", "mer", "gio", "ven", "sab", "dom"};
const char* const AbbreviazioniEn[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};

QString Indefinito()
{
    return QStringLiteral("[Indefinito]");
}

/// Easter Sunday of a Gregorian year by Gauss's rule: the century's M and N, then the two
/// exceptions of April 26 and April 25.
QDate Pasqua(int anno)
{
    const int k = anno / 100;
    const int p = (13 + 8 * k) / 25;
    const int q = k / 4;
    // The added 30 and 7 keep m in 0..29 and n in 0..6 even when the difference is negative. For
    // 2024: k 20, p 6, q 5, m 24, n 5.
    const int m = ((15 + k - p - q) % 30 + 30) % 30;
    const int n = ((4 + k - q) % 7 + 7) % 7;
    const int a = anno % 19;
    const int b = anno % 4;
    const int c = anno % 7;
    const int d = (19 * a + m) % 30;
    const int e = (2 * b + 4 * c + 6 * d + n) % 7;
    // For 2024: a 10, b 0, c 1, d 4, e 5; d + e is 9, not above 9, so the result is 9 + 22, 31
    // March.
    if (d + e > 9)
    {
        int giorno = d + e - 9;
        if (giorno == 26)
            giorno = 19;
        else if (giorno == 25 && d == 28 && e == 6 && a > 10)
            giorno = 18;
        return QDate(anno, 4, giorno);
    }
    return QDate(anno, 3, d + e + 22);
}

/// Reads one two-digit field of a time text: -1 unless both characters are digits.
int DueCifre(const QString& testo, int da)
{
    const QChar a = testo.at(da);
    const QChar b = testo.at(da + 1);
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    return (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
}
} // namespace

TKVTDate::TKVTDate(int primoGiornoSettimana)
    : m_primoGiornoSettimana(primoGiornoSettimana), m_ultimaInfoData(InizializzaInfoData())
{
}

int TKVTDate::GiornoSettimana(const QDate& data) const
{
    // Qt counts 1 Monday .. 7 Sunday; the first weekday setting counts 1 Monday .. 7 Sunday too.
    return ((data.dayOfWeek() - m_primoGiornoSettimana) % 7 + 7) % 7 + 1;
}

SKVTInfoData TKVTDate::InfoData(const QDate& data)
{
    SKVTInfoData info = InizializzaInfoData();
    if (!data.isValid())
    {
        // A null or invalid date leaves every field as InizializzaInfoData set it, and that still
        // becomes the last result.
        m_ultimaInfoData = info;
        return info;
    }
    info.Data = data;
    info.Giorno = data.day();
    info.Mese = data.month();
    info.Anno = data.year();
    info.TestoGiorno = QString::fromUtf8(NomiGiorni[data.dayOfWeek() - 1]);
    info.TestoMese = QString::fromUtf8(NomiMesi[data.month() - 1]);
    info.GiornoSettimana = GiornoSettimana(data);
    info.GiornoSettimanaInizioAnno = GiornoSettimana(QDate(info.Anno, 1, 1));
    info.GiornoAnno = data.dayOfYear();
    // Weeks run from the first weekday to the last: the days of 1 January's week before it
    // belong to the previous year, so week 2 starts on the first weekday after 1 January.
    info.Settimana = (info.GiornoAnno + info.GiornoSettimanaInizioAnno - 2) / 7 + 1;
    info.PrimoGiornoMese = QDate(info.Anno, info.Mese, 1);
    // The first of the next month minus one day: for February 2024 that is 29 February, so
    // GiorniMese is 29.
    info.UltimoGiornoMese = info.PrimoGiornoMese.addMonths(1).addDays(-1);
    info.GiorniMese = info.UltimoGiornoMese.day();
    m_ultimaInfoData = info;
    return info;
}

QDate TKVTDate::DataMinima(const QDate& data) const
{
    if (!data.isValid() || data < DataNulla())
        return DataNulla();
    return data;
}

QDate TKVTDate::AggiungiGiorni(const QDate& data, int n) const
{
    return data.addDays(n);
}

QDateTime TKVTDate::AggiungiGiorni(const QDateTime& data, int n) const
{
    return data.addDays(n);
}

QDate TKVTDate::SottraiGiorni(const QDate& data, int n) const
{
    return data.addDays(-n);
}

QDateTime TKVTDate::SottraiGiorni(const QDateTime& data, int n) const
{
    return data.addDays(-n);
}

SKVTInfoData TKVTDate::LimiteSettimana(const QDate& data, int modo)
{
    const int w = GiornoSettimana(data);
    if (modo == 0)
        return InfoData(data.addDays(1 - w));
    if (modo == 1)
        return InfoData(data.addDays(7 - w));
    return InizializzaInfoData();
}

SKVTInfoData TKVTDate::MesePrecedente(const QDate& data)
{
    return InfoData(data.addMonths(-1));
}

SKVTInfoData TKVTDate::MeseSuccessivo(const QDate& data)
{
    return InfoData(data.addMonths(1));
}

SKVTInfoData TKVTDate::AnnoPrecedente(const QDate& data)
{
    return InfoData(data.addYears(-1));
}

SKVTInfoData TKVTDate::Pasquetta(int anno)
{
    // Easter Sunday 31 March 2024 gives 1 April.
    return InfoData(Pasqua(anno).addDays(1));
}

const QHash<int, QString>* TKVTDate::FestivitaMese(int anno, int mese)
{
    // For March 2024 the key is 202403, the same key as the unit of work's stored value.
    const int chiave = anno * 100 + mese;
    const auto trovato = m_festivita.find(chiave);
    if (trovato != m_festivita.end())
        return &trovato->second;

    // A unit of work reads a month's holidays once, whichever object asks.
    const QString ricordo = QStringLiteral("TKVTDate::Festivita:%1").arg(chiave);
    if (const std::any* letti = TKVTTransazione::Ricordo(ricordo))
        return &m_festivita.emplace(chiave, std::any_cast<const QHash<int, QString>&>(*letti)).first->second;

    TKVTDatabase db;
    // The count grows before the query opens, so a refused connection still counts. Because
    // nothing is kept in that case, the next call for the month queries and counts again.
    ++m_letture;
    // A holiday of that year only comes before one of every year on the same day.
    if (!db.Apri(QStringLiteral("SELECT Giorno, COALESCE(Descrizione, 'Giorno festivo') AS Descrizione "
                                "FROM vw_Festivita WHERE Attivo = ? AND Mese = ? AND (Anno = ? OR Anno IS NULL) "
                                "ORDER BY Giorno, CASE WHEN Anno IS NULL THEN 1 ELSE 0 END"),
                 {1, mese, anno}))
        return nullptr; // not connected: no holidays of the view, asked again next time
    QHash<int, QString> giorni;
    for (db.First(); !db.Eof(); db.Next())
    {
        const int giorno = db.FieldByName(QStringLiteral("Giorno")).AsInteger();
        // The query puts each day's row for that year before its every-year row, so keeping only
        // the first row per day lets the year's description win.
        if (!giorni.contains(giorno))
            giorni.insert(giorno, db.FieldByName(QStringLiteral("Descrizione")).AsString());
    }
    TKVTTransazione::Ricorda(ricordo, QStringLiteral("tb_Festivita"), giorni);
    return &m_festivita.emplace(chiave, std::move(giorni)).first->second;
}

int TKVTDate::GiornoFestivo(const QDate& data, QString& descrizione, const SKVTDatiContratto& contratto)
{
    int classe = 0;
    const SKVTInfoData giorno = InfoData(data);
    // Pasquetta calls InfoData as well, so after this call UltimaInfoData holds Easter Monday and
    // not the date asked.
    const SKVTInfoData pasquetta = Pasquetta(giorno.Anno);

    if (const QHash<int, QString>* festivita = FestivitaMese(giorno.Anno, giorno.Mese))
    {
        const auto trovata = festivita->constFind(giorno.Giorno);
        if (trovata != festivita->constEnd())
        {
            descrizione = trovata.value();
            classe = 1;
        }
    }
    if (giorno.GiornoSettimana == contratto.GiornoRip)
    {
        // A view holiday that falls on the rest day becomes class 3, and its description is
        // replaced by "Domenica".
        classe += 2;
        descrizione = QStringLiteral("Domenica");
    }
    const QDate& patrono = contratto.DataPatrono;
    if (patrono.isValid() && patrono != DataNulla() && patrono.day() == giorno.Giorno &&
        patrono.month() == giorno.Mese)
    {
        // The later checks overwrite the class and description instead of adding to them. The
        // patron day gives 4 whatever was found before, and Easter Monday then gives 1 even over
        // the patron day.
        classe = 4;
        descrizione = QStringLiteral("Santo Patrono");
    }
    if (pasquetta.Giorno == giorno.Giorno && pasquetta.Mese == giorno.Mese)
    {
        classe = 1;
        descrizione = QStringLiteral("Pasquetta");
    }
    return classe;
}

bool TKVTDate::OraValida(const QString& testo) const
{
    // Exactly five characters are needed, so "8:30" and "08:30 " both fail. DueCifre then rejects
    // any non-digit at positions 0, 1, 3 and 4.
    if (testo.size() != 5)
        return false;
    const QChar sep = testo.at(2);
    if (sep != u':' && sep != u',' && sep != u'.' && sep != u'-')
        return false;
    const int ore = DueCifre(testo, 0);
    const int minuti = DueCifre(testo, 3);
    return ore >= 0 && ore <= 23 && minuti >= 0 && minuti <= 59;
}

int TKVTDate::OraInMinutiFine(const QString& testo, int fine) const
{
    if (!OraValida(testo))
        return -1;
    const int minuti = DueCifre(testo, 0) * 60 + DueCifre(testo, 3);
    // "24:00" never gets this far because hours above 23 are invalid, so 1440 is reachable only as
    // "00:00" with fine 1.
    if (minuti == 0 && fine == 1)
        return 1440;
    return minuti;
}

int TKVTDate::OraInMinuti(const QString& testo) const
{
    return OraInMinutiFine(testo, 0);
}

QString TKVTDate::MinutiInOra(int minuti, const QString& separatore) const
{
    // Adding 100 keeps a leading zero: 5 gives "105" and so "05". From 100 hours on, 100 gives
    // "200" and so "00".
    const auto dueCifre = [](int valore) { return QString::number(valore + 100).right(2); };
    return dueCifre(minuti / 60) + separatore + dueCifre(minuti % 60);
}

QString TKVTDate::NomeGiornoIso(int giorno) const
{
    if (giorno < 1 || giorno > 7)
        giorno = 1;
    return QString::fromUtf8(NomiGiorni[giorno - 1]);
}

QString TKVTDate::NomeGiorno(int giorno) const
{
    if (giorno <= 0)
        giorno = 7;
    if (giorno > 7)
        return Indefinito();
    return QString::fromUtf8(NomiGiorni[giorno - 1]);
}

int TKVTDate::NumeroGiorno(const QString& testo) const
{
    // Only the lower-cased first three letters count, so "MARTEDÌ" matches "mar" and "Tuesday"
    // matches "tue". Text shorter than three letters matches nothing and gives -1.
    const QString inizio = testo.toLower().left(3);
    for (int i = 0; i < 7; ++i)
    {
        if (inizio == QLatin1String(AbbreviazioniIt[i]) || inizio == QLatin1String(AbbreviazioniEn[i]))
            return i + 1;
    }
    return -1;
}

QString TKVTDate::NomeMese(int mese) const
{
    if (mese < 1 || mese > 12)
        return Indefinito();
    return QString::fromUtf8(NomiMesi[mese - 1]);
}
