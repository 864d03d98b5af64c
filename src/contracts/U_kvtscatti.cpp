#include "U_kvtscatti.h"

#include "u_KVTDatabase.h"
#include "u_KVTLog.h"
#include "u_KVTMesiBloccati.h"
#include "u_KVTPermessi.h"

#include <algorithm>

namespace
{
const QString kSorgente = QStringLiteral("TKVTScatti");

/// Weeks in a month when the increments turn a minimum wage from one pay unit into the other.
constexpr double kSettimaneMese = 4.3333;
/// The increment: 4% of the minimum-wage base.
constexpr double kQuotaScatto = 0.04;
/// At most seven increments after the starting entry.
constexpr int kMassimoVoci = 8;

/// The minimum-wage base of an increment, in the pay unit of the revision: the minimum itself
/// when revision and minimum share their pay method; a monthly minimum spread over the weekly
/// hours of an hourly revision (0 when the revision has no hours); an hourly minimum over the
/// weekly hours of a monthly revision; 0 for a minimum of any other method.
double BaseScatto(int metodoContratto, int metodoMinimo, double valoreMinimo, double oreSett)
{
    if (metodoContratto == metodoMinimo)
        return valoreMinimo;
    if (metodoMinimo == 0)
        return oreSett > 0 ? valoreMinimo / (oreSett * kSettimaneMese) : 0.0;
    if (metodoMinimo == 1)
        return oreSett * valoreMinimo * kSettimaneMese;
    return 0.0;
}

/// The base of an increment matured before the contract's first revision (a worker hired years
/// before the office took the contract over): the minimum wage of the first revision's level in
/// force on the increment's date, or the level's earliest row when the tables begin later, in the
/// pay unit of that revision. 0 when the contract has no later revision or its level no row.
double BasePrimaDellaGestione(const QString& numContratto, const QDate& data)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT MetodoRetribuzione, Livello_Cod, OreSett FROM vw_Contratti WHERE NumContratto = ? "
                           "AND DataInizioVal > ? ORDER BY DataInizioVal") +
                TKVTDialetto::Limite(1),
            {numContratto, data});
    if (db.RecordCount() == 0)
        return 0;
    db.First();
    const int metodo = db.Fields(0).AsInteger();
    const QString livello = db.Fields(1).AsString();
    const double oreSett = db.Fields(2).AsFloat();
    if (livello.trimmed().isEmpty())
        return 0;
    // The row in force on the day comes first; without one, the earliest row of the level.
    db.Apri(QStringLiteral("SELECT Valore, Tipologia FROM tb_MinimiRetributivi WHERE UPPER(Codice) = UPPER(?) AND "
                           "(DataFineVal > ? OR DataFineVal IS NULL) ORDER BY CASE WHEN DataInizioVal <= ? THEN 0 "
                           "ELSE 1 END, CASE WHEN DataInizioVal <= ? THEN DataInizioVal END DESC, DataInizioVal") +
                TKVTDialetto::Limite(1),
            {livello, data, data, data});
    if (db.RecordCount() == 0)
        return 0;
    db.First();
    return BaseScatto(metodo, db.Fields(1).IsNull() ? -1 : db.Fields(1).AsInteger(), db.Fields(0).AsFloat(), oreSett);
}

/// The increments are part of their contract: only a user who may change contracts stores them.
bool Consentito(const QString& numContratto)
{
    return KVTModificaConsentita(TKVTAmbito::DatiAnagrafici, kSorgente,
                                 QStringLiteral("SCATTI: Contratto NUM ") + numContratto);
}
} // namespace

QDate TKVTScatti::DataBase(const QDate& dataAssunzione)
{
    const QDate dopo = dataAssunzione.addMonths(1);
    return QDate(dopo.year(), dopo.month(), 1);
}

int TKVTScatti::NumeroScatti(const SKVTDatiContratto& contratto, const QDate& dataRiferimento) const
{
    const qint64 giorni = contratto.DataAss.daysTo(dataRiferimento);
    const qint64 bienni = giorni / 365 / 2; // both divisions truncate toward zero
    return static_cast<int>(std::min<qint64>(bienni + 1, kMassimoVoci));
}

QList<SKVTScatto> TKVTScatti::ElencoScatti(const SKVTDatiContratto& contratto, const QDate& dataRiferimento,
                                           int& conteggio)
{
    QList<SKVTScatto> scatti;
    const int numero = NumeroScatti(contratto, dataRiferimento);
    if (numero >= 1)
    {
        const QDate base = DataBase(contratto.DataAss);
        TKVTDatabase db;
        double totale = 0;
        for (int i = 0; i < numero; ++i)
        {
            SKVTScatto s;
            s.DataScatto = base.addYears(2 * i);
            s.Contratto_Num = contratto.NumContratto;
            s.Numero = i;
            // The revision in force on the step's date: on the first day of a revision only
            // the new one.
            db.Apri(QStringLiteral("SELECT MetodoRetribuzione, MetodoRetribuzioneMinimiRetr, ValoreMinimiRetr, OreSett "
                                   "FROM vw_Contratti WHERE NumContratto = ? AND DataInizioVal <= ? "
                                   "AND (DataFineVal > ? OR DataFineVal IS NULL) ORDER BY DataInizioVal DESC") +
                        TKVTDialetto::Limite(1),
                    {contratto.NumContratto, s.DataScatto, s.DataScatto});
            double base = 0;
            if (db.RecordCount() > 0)
            {
                db.First();
                base = BaseScatto(db.FieldByName(QStringLiteral("MetodoRetribuzione")).AsInteger(),
                                  db.FieldByName(QStringLiteral("MetodoRetribuzioneMinimiRetr")).AsInteger(),
                                  db.FieldByName(QStringLiteral("ValoreMinimiRetr")).AsFloat(),
                                  db.FieldByName(QStringLiteral("OreSett")).AsFloat());
            }
            else if (i > 0)
                base = BasePrimaDellaGestione(contratto.NumContratto, s.DataScatto);
            if (i > 0)
            {
                s.Valore = base * kQuotaScatto;
                totale += s.Valore;
                s.ValoreTotale = totale;
            }
            scatti.append(s);
        }
    }
    conteggio = static_cast<int>(scatti.size());
    return scatti;
}

bool TKVTScatti::Reimposta(const SKVTDatiContratto& contratto)
{
    if (!Consentito(contratto.NumContratto))
        return false;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Numero FROM tb_Scatti WHERE Contratto_Num = ? AND Numero = 0 AND DataScatto = ?"),
            {contratto.NumContratto, DataBase(contratto.DataAss)});
    if (db.RecordCount() > 0)
        return false;
    return db.Query(QStringLiteral("DELETE FROM tb_Scatti WHERE Contratto_Num = ?"), 1, {contratto.NumContratto});
}

bool TKVTScatti::SalvaScatto(const SKVTScatto& scatto)
{
    if (!Consentito(scatto.Contratto_Num))
        return false;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Numero FROM vw_Scatti WHERE Contratto_Num = ? AND DataScatto = ?"),
            {scatto.Contratto_Num, scatto.DataScatto});
    if (db.RecordCount() == 0)
    {
        if (db.Query(QStringLiteral("INSERT INTO tb_Scatti (Contratto_Num, DataScatto, Numero, Valore, ValoreTotale) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     1, {scatto.Contratto_Num, scatto.DataScatto, scatto.Numero, scatto.Valore, scatto.ValoreTotale}))
            KVTScriviLog(kSorgente, QStringLiteral("SCATTI: Inserito scatto al contratto NUM ") + scatto.Contratto_Num,
                         1);
        else
            KVTScriviLog(kSorgente,
                         QStringLiteral("ERRORE - SCATTI: Inserimento scatto al contratto NUM ") + scatto.Contratto_Num,
                         99);
        return true;
    }
    db.Query(QStringLiteral("UPDATE tb_Scatti SET Valore = ?, ValoreTotale = ? WHERE Contratto_Num = ? AND Numero = ?"),
             1, {scatto.Valore, scatto.ValoreTotale, scatto.Contratto_Num, scatto.Numero});
    return false;
}

bool TKVTScatti::AggiornaValidita(const SKVTDatiContratto& contratto)
{
    if (!Consentito(contratto.NumContratto))
        return false;
    TKVTDatabase db;
    return db.Query(TKVTDatabase::AggiornaDaSuccessivo(QStringLiteral("tb_Scatti"), QStringLiteral("DataScatto"),
                                                       QStringLiteral("ValidoFinoAl"), QStringLiteral("Contratto_Num"),
                                                       QStringLiteral("Contratto_Num = ?")),
                    1, {contratto.NumContratto});
}

bool TKVTScatti::Ricalcola(const SKVTDatiContratto& contratto, const QDate& dataRiferimento)
{
    // A record that was never stored has no number to keep increments under.
    if (contratto.NumContratto.isEmpty() || !Consentito(contratto.NumContratto))
        return false;
    TKVTTransazione transazione;
    // Two workstations bringing one contract's schedule up to date queue up: the second reads the
    // rows the first has stored and updates them, instead of inserting them again.
    TKVTMesiBloccati::BloccaContratto(contratto.NumContratto);
    int numero = 0;
    const QList<SKVTScatto> scatti = ElencoScatti(contratto, dataRiferimento, numero);
    Reimposta(contratto);
    for (const SKVTScatto& s : scatti)
        SalvaScatto(s);
    AggiornaValidita(contratto);
    transazione.Commit();
    return true;
}

double TKVTScatti::ValoreAllaData(const QString& numContratto, int mese, int anno)
{
    const QDate quindici(anno, mese, 15);
    if (!quindici.isValid())
        return 0;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT ValoreTotale FROM tb_Scatti WHERE Contratto_Num = ? AND ? >= DataScatto "
                           "AND (? < ValidoFinoAl OR ValidoFinoAl IS NULL) ORDER BY DataScatto DESC") +
                TKVTDialetto::Limite(1),
            {numContratto, quindici, quindici});
    if (db.RecordCount() == 0)
        return 0;
    db.First();
    return db.FieldByName(QStringLiteral("ValoreTotale")).AsFloat();
}

QList<double> TKVTScatti::ScattiAllaData(const QString& numContratto, int mese, int anno)
{
    QList<double> valori;
    const QDate quindici(anno, mese, 15);
    if (!quindici.isValid())
        return valori;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Valore FROM tb_Scatti WHERE Contratto_Num = ? AND DataScatto <= ? AND Numero > 0 "
                           "AND Valore <> 0 ORDER BY DataScatto"),
            {numContratto, quindici});
    for (db.First(); !db.Eof(); db.Next())
        valori.append(db.FieldByName(QStringLiteral("Valore")).AsFloat());
    return valori;
}
