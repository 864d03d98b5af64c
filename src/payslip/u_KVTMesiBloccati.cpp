#include "u_KVTMesiBloccati.h"

#include "U_kvtcedolino.h"
#include "u_KVTCalcolo.h"
#include "u_KVTUtils.h"

#include <algorithm>
#include <any>

namespace
{
QDate PrimoDelMese(const QDate& data)
{
    return QDate(data.year(), data.month(), 1);
}

/// What a unit of work has read of a contract's months under their locks (TKVTMesiBloccati),
/// kept until the unit writes a header: the states from `Dal` on and the newest month.
struct SMesiLetti
{
    QDate Dal;
    QMap<QDate, QString> Stati;
    QDate Ultimo;
};

/// The 1st of the contract's newest month; a null date when it has none.
QDate UltimoMese(const QString& numContratto)
{
    TKVTDatabase db;
    if (!db.Apri(QStringLiteral("SELECT MAX(Data) AS Ultimo FROM tb_Cedolini WHERE Contratti_Num = ?"), {numContratto}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    if (db.RecordCount() == 0)
        return QDate();
    db.First();
    const QDate ultimo = db.FieldByName(QStringLiteral("Ultimo")).AsDate();
    return ultimo.isValid() && ultimo > DataNulla() ? PrimoDelMese(ultimo) : QDate();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The rule of the commands that write a contract's months

TKVTMesiBloccati::TKVTMesiBloccati(const QString& numContratto, const QDate& dal, const QDate& al)
{
    const QDate primo = PrimoDelMese(dal);
    QDate fine = al.isValid() ? std::max(primo, PrimoDelMese(al)) : primo;
    bool nuovi = false;
    const auto blocca = [&](QDate da, const QDate& a)
    {
        for (; da <= a; da = da.addMonths(1))
            nuovi = TKVTCalcolo::PrendiBloccoMese(numContratto, da.month(), da.year()) || nuovi;
    };
    blocca(primo, fine);
    QDate ultimo;
    if (!al.isValid())
    {
        // Up to the month after the newest, read again once its lock is held: a month issued
        // meanwhile moves the end on, and no month can be issued beyond a month locked here.
        for (;;)
        {
            ultimo = UltimoMese(numContratto);
            const QDate obiettivo = ultimo.isValid() ? std::max(primo, ultimo.addMonths(1)) : primo;
            if (obiettivo <= fine)
                break;
            blocca(fine.addMonths(1), obiettivo);
            fine = obiettivo;
        }
    }

    // What this unit has read under locks it already held stays true until the unit writes a
    // header; after a new lock the months are read again.
    const QDate da = primo.addMonths(-1);
    const QString chiave = QStringLiteral("mesi bloccati ") + numContratto;
    const std::any* ricordo = nuovi ? nullptr : TKVTTransazione::Ricordo(chiave);
    if (ricordo && std::any_cast<const SMesiLetti&>(*ricordo).Dal <= da)
    {
        const SMesiLetti& letti = std::any_cast<const SMesiLetti&>(*ricordo);
        for (auto it = letti.Stati.lowerBound(da); it != letti.Stati.end(); ++it)
            m_stati.insert(it.key(), it.value());
        m_ultimo = letti.Ultimo;
    }
    else
    {
        TKVTDatabase db;
        if (!db.Apri(QStringLiteral("SELECT Data, Stato FROM tb_Cedolini WHERE Contratti_Num = ? AND Data >= ?"),
                     {numContratto, da}))
            throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
        for (db.First(); !db.Eof(); db.Next())
            m_stati.insert(PrimoDelMese(db.Fields(0).AsDate()), db.Fields(1).AsString());
        // Without `al` the newest month was read last once every lock was held.
        m_ultimo = al.isValid() ? UltimoMese(numContratto) : ultimo;
        TKVTTransazione::Ricorda(chiave, QStringLiteral("tb_Cedolini"), SMesiLetti{da, m_stati, m_ultimo});
    }

    // The dismissal: a month after its month is neither issued nor computed.
    const QString chiaveLicenziamento = QStringLiteral("licenziamento ") + numContratto;
    const std::any* licenziamento = nuovi ? nullptr : TKVTTransazione::Ricordo(chiaveLicenziamento);
    if (licenziamento)
        m_licenziamento = std::any_cast<QDate>(*licenziamento);
    else
    {
        TKVTDatabase db;
        if (!db.Apri(QStringLiteral("SELECT MAX(DataLic) AS DataLic, MIN(DataAss) AS DataAss FROM tb_Contratti "
                                    "WHERE NumContratto = ?"),
                     {numContratto}))
            throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
        if (db.RecordCount() > 0)
        {
            db.First();
            const QDate lic = db.FieldByName(QStringLiteral("DataLic")).AsDate();
            const QDate ass = db.FieldByName(QStringLiteral("DataAss")).AsDate();
            if (lic.isValid() && lic > DataNulla() && lic > ass)
                m_licenziamento = lic;
        }
        TKVTTransazione::Ricorda(chiaveLicenziamento, QStringLiteral("tb_Contratti"), m_licenziamento);
    }
}

bool TKVTMesiBloccati::Presente(const QDate& mese) const
{
    return m_stati.contains(PrimoDelMese(mese));
}

bool TKVTMesiBloccati::Consolidato(const QDate& mese) const
{
    return m_stati.value(PrimoDelMese(mese)) == TKVTCedolino::StatoConsolidato;
}

QString TKVTMesiBloccati::DopoLicenziamento(const QDate& mese, bool emissione) const
{
    if (!m_licenziamento.isValid() || PrimoDelMese(mese) <= PrimoDelMese(m_licenziamento))
        return QString();
    return TKVTCedolino::TestoDopoLicenziamento(mese, m_licenziamento, emissione);
}
