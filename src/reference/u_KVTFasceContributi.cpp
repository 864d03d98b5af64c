#include "u_KVTFasceContributi.h"

#include "u_KVTDatabase.h"
#include "u_KVTLog.h"
#include "u_KVTPermessi.h"

#include <cmath>

namespace
{
const QString kSorgente = QStringLiteral("TKVTFasceContributi");

/// An amount of a log line: two decimals with the Italian comma (7,88).
QString Euro(double valore)
{
    return QString::number(valore, 'f', 2).replace(u'.', u',');
}

QString Data(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

bool Uguali(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}
} // namespace

TKVTFasceContributi::TKVTFasceContributi() : m_db(NuovoDatabase()) {}

TKVTFasceContributi::~TKVTFasceContributi() = default;

QList<SKVTFasceOreSett> TKVTFasceContributi::FasceOreSett(const QDate& data, int& conteggio)
{
    QList<SKVTFasceOreSett> elenco;
    m_db->Apri(QStringLiteral("SELECT * FROM vw_FasceOreSettContributi WHERE DataInizioVal <= ? "
                              "AND ((DataFineVal > ?) OR (DataFineVal IS NULL)) ORDER BY Ore_Da"),
               {data, data});
    for (m_db->First(); !m_db->Eof(); m_db->Next())
    {
        SKVTFasceOreSett f = InizializzaFasceOreSett();
        f.ID_FasceOreSettContributi = m_db->FieldByName(QStringLiteral("ID_FasceOreSettContributi")).AsInteger();
        f.DataInizioVal = m_db->FieldByName(QStringLiteral("DataInizioVal")).AsDate();
        f.DataFineVal = m_db->FieldByName(QStringLiteral("DataFineVal")).AsDate();
        f.Descrizione = m_db->FieldByName(QStringLiteral("Descrizione")).AsString();
        f.Ore_Da = m_db->FieldByName(QStringLiteral("Ore_Da")).AsFloat();
        f.Ore_A = m_db->FieldByName(QStringLiteral("Ore_A")).AsFloat();
        f.FasceMultiple = m_db->FieldByName(QStringLiteral("FasceMultiple")).AsBoolean();
        elenco.append(f);
    }
    conteggio = static_cast<int>(elenco.size());
    return elenco;
}

QList<SKVTFasceContributi> TKVTFasceContributi::FasceEsplose(bool cuaf, const QDate& data,
                                                             const QString& tipoAssunzione, int& conteggio)
{
    QList<SKVTFasceContributi> elenco;
    m_db->Apri(QStringLiteral("SELECT * FROM vw_FasceContributiEsploso WHERE Cuaf = ? AND TipoAssunzione = ? "
                              "AND DataInizioVal_FasceContributi <= ? AND ((DataFineVal_FasceContributi > ?) "
                              "OR (DataFineVal_FasceContributi IS NULL)) ORDER BY Ore_Da, RetOraDa"),
               {cuaf, tipoAssunzione, data, data});
    for (m_db->First(); !m_db->Eof(); m_db->Next())
    {
        SKVTFasceContributi f = InizializzaFasceContributi();
        f.ID_FasceContributi = m_db->FieldByName(QStringLiteral("ID_FasceContributi")).AsInteger();
        f.FasceOreSettContributi_ID = m_db->FieldByName(QStringLiteral("FasceOreSettContributi_ID")).AsInteger();
        f.DataInizioVal = m_db->FieldByName(QStringLiteral("DataInizioVal_FasceContributi")).AsDate();
        f.DataFineVal = m_db->FieldByName(QStringLiteral("DataFineVal_FasceContributi")).AsDate();
        f.CUAF = m_db->FieldByName(QStringLiteral("CUAF")).AsBoolean();
        f.ContrDip = m_db->FieldByName(QStringLiteral("ContrDip")).AsFloat();
        f.ContrDat = m_db->FieldByName(QStringLiteral("ContrDat")).AsFloat();
        f.RetOraDa = m_db->FieldByName(QStringLiteral("RetOraDa")).AsFloat();
        f.RetOraA = m_db->FieldByName(QStringLiteral("RetOraA")).AsFloat();
        f.Descrizione = m_db->FieldByName(QStringLiteral("Descrizione")).AsString();
        f.TipoAssunzione = m_db->FieldByName(QStringLiteral("TipoAssunzione")).AsString();
        f.Ore_Da = m_db->FieldByName(QStringLiteral("Ore_Da")).AsInteger();
        f.Ore_A = m_db->FieldByName(QStringLiteral("Ore_A")).AsInteger();
        elenco.append(f);
    }
    conteggio = static_cast<int>(elenco.size());
    return elenco;
}

QString TKVTFasceContributi::DateValidita(bool cuaf, const QString& tipoAssunzione)
{
    const QString valori = m_db->ElencoValori(QStringLiteral("DataInizioVal"), QStringLiteral("vw_FasceContributi"),
                                              QStringLiteral("Cuaf = ? AND TipoAssunzione = ?"),
                                              QStringLiteral("DataInizioVal"), {cuaf, tipoAssunzione});
    QStringList date;
    for (const QString& riga : valori.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        date.append(Data(TKVTCampo(riga).AsDate()));
    return date.join(QStringLiteral("\r\n"));
}

bool TKVTFasceContributi::Fasce(const QDate& data, bool cuaf, const QString& tipoAssunzione, int idFasciaOre,
                                double& prossimoInizio)
{
    m_db->Apri(QStringLiteral("SELECT * FROM vw_FasceContributi WHERE Cuaf = ? AND TipoAssunzione = ? "
                              "AND FasceOreSettContributi_ID = ? AND DataInizioVal = ? ORDER BY RetOraDa"),
               {cuaf, tipoAssunzione, idFasciaOre, data});
    prossimoInizio = 0;
    if (m_db->RecordCount() == 0)
        return false;
    bool interrotta = false;
    bool aperta = false; // a band without upper bound was met: nothing may follow it
    for (m_db->First(); !m_db->Eof(); m_db->Next())
    {
        const double da = m_db->FieldByName(QStringLiteral("RetOraDa")).AsFloat();
        if (aperta || !Uguali(da, prossimoInizio))
        {
            interrotta = true;
            break;
        }
        prossimoInizio = m_db->FieldByName(QStringLiteral("RetOraA")).AsFloat();
        aperta = Uguali(prossimoInizio, 0);
    }
    return !interrotta && aperta;
}

bool TKVTFasceContributi::TabellaCompleta(const QDate& data, bool cuaf, const QString& tipoAssunzione)
{
    int conteggio = 0;
    const QList<SKVTFasceOreSett> fasceOre = FasceOreSett(data, conteggio);
    for (const SKVTFasceOreSett& f : fasceOre)
    {
        double prossimo = 0;
        if (!Fasce(data, cuaf, tipoAssunzione, f.ID_FasceOreSettContributi, prossimo))
            return false;
    }
    return true;
}

void TKVTFasceContributi::AggiornaCatena(TKVTDatabase& db, bool cuaf, const QString& tipoAssunzione)
{
    // Each criterion (CUAF and hiring type) has its own sequence of revisions.
    db.Query(TKVTDatabase::AggiornaDaSuccessivo(QStringLiteral("tb_FasceContributi"), QStringLiteral("DataInizioVal"),
                                                QStringLiteral("DataFineVal"), QStringLiteral("CUAF,TipoAssunzione"),
                                                QStringLiteral("CUAF = ?,TipoAssunzione = ?")),
             1, {cuaf, tipoAssunzione});
}

bool TKVTFasceContributi::InserisciFascia(const SKVTFasceContributi& f)
{
    if (!KVTModificaConsentita(TKVTAmbito::TabelleSistema, kSorgente, QStringLiteral("FASCE CONTRIBUTI")))
        return false;
    bool scritta = false;
    {
        TKVTTransazione transazione;
        TKVTDatabase db;
        scritta = db.Query(QStringLiteral("INSERT INTO tb_FasceContributi (DataInizioVal, CUAF, TipoAssunzione, "
                                          "ContrDip, ContrDat, RetOraDa, RetOraA, FasceOreSettContributi_ID) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                           1,
                           {f.DataInizioVal, f.CUAF, f.TipoAssunzione, f.ContrDip, f.ContrDat, f.RetOraDa, f.RetOraA,
                            f.FasceOreSettContributi_ID}) &&
                  db.RigheInteressate() == 1;
        if (scritta)
        {
            AggiornaCatena(db, f.CUAF, f.TipoAssunzione);
            KVTScriviLog(kSorgente,
                         QStringLiteral("FASCE CONTRIBUTI: Nuova fascia - Data: ") + Data(f.DataInizioVal) +
                             QStringLiteral(" Da euro ") + Euro(f.RetOraDa) + QStringLiteral(" a euro ") +
                             Euro(f.RetOraA) + QStringLiteral(" CUAF ") +
                             (f.CUAF ? QStringLiteral("Sì") : QStringLiteral("No")) + u' ' + f.TipoAssunzione,
                         1);
            transazione.Commit();
        }
    }
    if (!scritta)
        KVTScriviLog(kSorgente, QStringLiteral("ERRORE - FASCE CONTRIBUTI: Inserimento nuova fascia fallito"), 99);
    return scritta;
}

int TKVTFasceContributi::RimuoviFascia(const SKVTFasceContributi& f)
{
    if (!KVTModificaConsentita(TKVTAmbito::TabelleSistema, kSorgente, QStringLiteral("FASCE CONTRIBUTI")))
        return 1;
    const QString riga = QStringLiteral("FASCE CONTRIBUTI: Rimozione fascia - Data: ") + Data(f.DataInizioVal) +
                         QStringLiteral(" Da euro ") + Euro(f.RetOraDa) + QStringLiteral(" a euro ") + Euro(f.RetOraA) +
                         QStringLiteral(" CUAF ") + (f.CUAF ? QStringLiteral("Sì") : QStringLiteral("No"));
    bool rimossa = false;
    {
        TKVTTransazione transazione;
        TKVTDatabase db;
        rimossa =
            db.Query(QStringLiteral("DELETE FROM tb_FasceContributi WHERE DataInizioVal = ? AND CUAF = ? "
                                    "AND TipoAssunzione = ? AND RetOraDa >= ? AND FasceOreSettContributi_ID = ?"),
                     1, {f.DataInizioVal, f.CUAF, f.TipoAssunzione, f.RetOraDa - 1e-9, f.FasceOreSettContributi_ID}) &&
            db.RigheInteressate() > 0;
        if (rimossa)
        {
            AggiornaCatena(db, f.CUAF, f.TipoAssunzione);
            KVTScriviLog(kSorgente, riga, 1);
            transazione.Commit();
        }
    }
    if (!rimossa)
        KVTScriviLog(kSorgente, riga, 99);
    return rimossa ? 0 : 1;
}
