#include "u_KVTMesiBloccati.h"

#include "U_kvtdatatypes.h"
#include "u_KVTDate.h"
#include "u_KVTUtils.h"

#include <QList>
#include <algorithm>
#include <any>

namespace
{
QDate PrimoDelMese(const QDate& data)
{
    return QDate(data.year(), data.month(), 1);
}

/// A read date, or a null date for a missing one (NULL, or the 01/01/1900 of a missing date).
QDate Letta(const TKVTCampo& campo)
{
    const QDate data = campo.AsDate();
    return data.isValid() && data > DataNulla() ? data : QDate();
}

/// The busy message of the contract's months from `dal` to `al`, worded when a wait runs out.
TKVTTestoOccupato RifiutoOccupato(const QString& numContratto, const QDate& dal, const QDate& al)
{
    return [numContratto, dal, al] { return TKVTMesiBloccati::TestoOccupatoDelContratto(numContratto, dal, al); };
}

/// What a unit of work has read of a contract's months under their locks, kept until the unit
/// writes a header: the states from `Dal` on and the newest month.
struct SMesiLetti
{
    QDate Dal;
    QMap<QDate, QString> Stati;
    QDate Ultimo;
};

/// What it has read of the contract itself, kept until the unit writes a revision.
struct SContrattoLetto
{
    QDate Licenziamento;
    bool Presente = true;
};

QString ChiaveMesi(const QString& numContratto)
{
    return QStringLiteral("mesi bloccati ") + numContratto;
}

QString ChiaveContratto(const QString& numContratto)
{
    return QStringLiteral("licenziamento ") + numContratto;
}

/// The 1st of the contract's newest month; a null date when it has none.
QDate UltimoMese(const QString& numContratto)
{
    TKVTDatabase db;
    if (!db.Apri(QStringLiteral("SELECT MAX(Data) AS Ultimo FROM tb_Cedolini WHERE Contratti_Num = ?"), {numContratto}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    if (db.RecordCount() == 0)
        return QDate();
    db.First();
    const QDate ultimo = Letta(db.FieldByName(QStringLiteral("Ultimo")));
    return ultimo.isValid() ? PrimoDelMese(ultimo) : QDate();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The rule of the commands that write a contract's months

void TKVTMesiBloccati::Apri(const QDate& dal, const QDate& al)
{
    // SQLite: another workstation's unit of work may hold the database past the busy timeout.
    m_transazione.emplace(RifiutoOccupato(m_numContratto, dal, al));
}

TKVTMesiBloccati::TKVTMesiBloccati(const QString& numContratto, const QDate& dal, SoloBlocchi)
    : m_numContratto(numContratto), m_primo(PrimoDelMese(dal)), m_fine(m_primo)
{
    Apri(m_primo, m_primo);
    if (TKVTDatabase().Dialetto().Tipo() == TKVTTipoDatabase::SQLite)
        return;
    // Up to the month after the newest as known before waiting: as this unit has read it under
    // its locks, when it has; otherwise as the statement that takes the locks finds it, the months
    // counted on the server (PostgreSQL) as yyyymm.
    const std::any* mesi = TKVTTransazione::Ricordo(ChiaveMesi(numContratto));
    if (const SMesiLetti* letti = mesi ? std::any_cast<SMesiLetti>(mesi) : nullptr)
    {
        m_fine = letti->Ultimo.isValid() ? std::max(m_primo, letti->Ultimo.addMonths(1)) : m_primo;
        Blocca(m_primo, m_fine);
        return;
    }
    const QList<int> presi = TKVTBlocchi::BloccaElenco(
        numContratto,
        QStringLiteral("SELECT ") + TKVTBlocchi::SqlNumeroMese(QStringLiteral("m")) +
            QStringLiteral(" FROM generate_series(CAST(? AS TIMESTAMP), GREATEST(CAST(? AS TIMESTAMP), (SELECT "
                           "MAX(Data) FROM tb_Cedolini WHERE Contratti_Num = ?) + INTERVAL '1 month'), INTERVAL "
                           "'1 month') AS m"),
        {m_primo, m_primo, numContratto}, RifiutoOccupato(numContratto, m_primo, m_primo));
    if (!presi.isEmpty())
        m_fine = TKVTBlocchi::MeseDelNumero(presi.last());
}

bool TKVTMesiBloccati::Copre(const QDate& ultimo)
{
    if (!ultimo.isValid() || TKVTDatabase().Dialetto().Tipo() == TKVTTipoDatabase::SQLite)
        return true;
    const QDate obiettivo = std::max(m_primo, PrimoDelMese(ultimo).addMonths(1));
    if (obiettivo <= m_fine)
        return true;
    Blocca(m_fine.addMonths(1), obiettivo);
    m_fine = obiettivo;
    return false;
}

TKVTMesiBloccati::TKVTMesiBloccati(const QString& numContratto, const QDate& dal, const QDate& al)
    : m_numContratto(numContratto)
{
    const QDate primo = PrimoDelMese(dal);
    QDate fine = al.isValid() ? std::max(primo, PrimoDelMese(al)) : primo;
    m_primo = primo;
    Apri(primo, fine);

    const QDate da = primo.addMonths(-1);
    const std::any* mesi = TKVTTransazione::Ricordo(ChiaveMesi(numContratto));
    const SMesiLetti* letti = mesi ? std::any_cast<SMesiLetti>(mesi) : nullptr;
    if (!al.isValid() && (letti || TKVTDatabase().Dialetto().Tipo() == TKVTTipoDatabase::PostgreSQL))
    {
        // Up to the month after the newest as known before waiting, all in one statement; read
        // again once the locks are held below, a month issued meanwhile moves the end on. (SQLite
        // takes no lock of a month: the months are read once, below.)
        const QDate ultimo = letti ? letti->Ultimo : UltimoMese(numContratto);
        fine = ultimo.isValid() ? std::max(primo, ultimo.addMonths(1)) : primo;
    }
    // What this unit has read under locks it already held stays true until the unit writes a
    // header or a revision; after a new lock the months are read again.
    const bool nuovi = Blocca(primo, fine);
    const std::any* contratto = nuovi ? nullptr : TKVTTransazione::Ricordo(ChiaveContratto(numContratto));
    if (!nuovi && letti && contratto && letti->Dal <= da)
    {
        for (auto it = letti->Stati.lowerBound(da); it != letti->Stati.end(); ++it)
            m_stati.insert(it.key(), it.value());
        m_ultimo = letti->Ultimo;
        const SContrattoLetto& c = std::any_cast<const SContrattoLetto&>(*contratto);
        m_licenziamento = c.Licenziamento;
        m_contrattoPresente = c.Presente;
    }
    else
        Leggi(da);
    while (!al.isValid())
    {
        const QDate obiettivo = m_ultimo.isValid() ? std::max(primo, m_ultimo.addMonths(1)) : primo;
        if (obiettivo <= fine)
            break;
        const bool altri = Blocca(fine.addMonths(1), obiettivo);
        fine = obiettivo;
        if (altri)
            Leggi(da);
    }
    m_fine = fine;
}

bool TKVTMesiBloccati::Blocca(const QDate& da, const QDate& a)
{
    QList<int> mesi;
    for (QDate mese = da; mese <= a; mese = mese.addMonths(1))
        mesi.append(TKVTBlocchi::NumeroMese(mese));
    bool preso = false;
    TKVTBlocchi::Blocca(m_numContratto, mesi, &preso, RifiutoOccupato(m_numContratto, da, a));
    return preso;
}

void TKVTMesiBloccati::Leggi(const QDate& da)
{
    // The states, the newest month, the dismissal (with the hiring date it must follow) and the
    // revisions left, in one round trip.
    TKVTDatabase db;
    if (!db.Apri(QStringLiteral("SELECT 0 AS Tipo, Data, Stato, 0 AS Numero FROM tb_Cedolini WHERE Contratti_Num = ? "
                                "AND Data >= ? "
                                "UNION ALL SELECT 1, MAX(Data), NULL, 0 FROM tb_Cedolini WHERE Contratti_Num = ? "
                                "UNION ALL SELECT 2, MAX(DataLic), NULL, COUNT(*) FROM tb_Contratti WHERE "
                                "NumContratto = ? "
                                "UNION ALL SELECT 3, MIN(DataAss), NULL, 0 FROM tb_Contratti WHERE NumContratto = ?"),
                 {m_numContratto, da, m_numContratto, m_numContratto, m_numContratto}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    m_stati.clear();
    m_ultimo = QDate();
    QDate licenziamento, assunzione;
    int revisioni = 0;
    for (db.First(); !db.Eof(); db.Next())
    {
        const QDate data = Letta(db.Fields(1));
        switch (db.Fields(0).AsInteger())
        {
        case 0:
            m_stati.insert(PrimoDelMese(data), db.Fields(2).AsString());
            break;
        case 1:
            m_ultimo = data.isValid() ? PrimoDelMese(data) : QDate();
            break;
        case 2:
            licenziamento = data;
            revisioni = db.Fields(3).AsInteger();
            break;
        default:
            assunzione = data;
            break;
        }
    }
    // The dismissal: a month after its month is neither issued nor computed.
    m_licenziamento = licenziamento.isValid() && (!assunzione.isValid() || licenziamento > assunzione)
                          ? licenziamento
                          : QDate();
    m_contrattoPresente = revisioni > 0;
    TKVTTransazione::Ricorda(ChiaveMesi(m_numContratto), QStringLiteral("tb_Cedolini"),
                             SMesiLetti{da, m_stati, m_ultimo});
    TKVTTransazione::Ricorda(ChiaveContratto(m_numContratto), QStringLiteral("tb_Contratti"),
                             SContrattoLetto{m_licenziamento, m_contrattoPresente});
}

bool TKVTMesiBloccati::Presente(const QDate& mese) const
{
    return m_stati.contains(PrimoDelMese(mese));
}

bool TKVTMesiBloccati::Consolidato(const QDate& mese) const
{
    return m_stati.value(PrimoDelMese(mese)) == StatoConsolidato();
}

QString TKVTMesiBloccati::DopoLicenziamento(const QDate& mese, bool emissione) const
{
    if (!m_licenziamento.isValid() || PrimoDelMese(mese) <= PrimoDelMese(m_licenziamento))
        return QString();
    return TestoDopoLicenziamento(mese, m_licenziamento, emissione, CausaLicenziamento());
}

TKVTCausaCessazione TKVTMesiBloccati::CausaLicenziamento() const
{
    if (!m_licenziamento.isValid())
        return TKVTCausaCessazione::Licenziamento;
    const SKVTCessazioneRegistrata fine = KVTCessazioneRegistrata(m_numContratto, m_licenziamento);
    return fine.Presente ? fine.Causa : TKVTCausaCessazione::Licenziamento;
}

void TKVTMesiBloccati::BloccaContratto(const QString& numContratto)
{
    TKVTBlocchi::Blocca(numContratto, QList<int>{TKVTBlocchi::Proprio});
}

bool TKVTMesiBloccati::BloccaMese(const QString& numContratto, const QDate& mese)
{
    bool preso = false;
    TKVTBlocchi::Blocca(numContratto, QList<int>{TKVTBlocchi::NumeroMese(mese)}, &preso,
                        RifiutoOccupato(numContratto, mese, mese));
    return preso;
}

TKVTMesiBloccati::Comando::Comando(const QString& numContratto, const QDate& dal, const QDate& al)
    : m_attesa(RifiutoOccupato(numContratto, dal, al))
{
}

QString TKVTMesiBloccati::TestoOccupato(const QString& numContratto, const QDate& dal, const QDate& al)
{
    if (numContratto.isEmpty() || !dal.isValid())
        return TKVTAttesaComando::TestoOccupatoGenerico();
    const QDate primo = PrimoDelMese(dal);
    const QDate ultimo = al.isValid() ? std::max(primo, PrimoDelMese(al)) : primo;
    const QString altrove = QStringLiteral(" è in elaborazione su un'altra postazione: riprovare tra poco.");
    if (ultimo == primo)
        return QStringLiteral("Il cedolino di ") + NomeMese(primo) + QStringLiteral(" del contratto ") + numContratto +
               altrove;
    return QStringLiteral("Un cedolino del contratto ") + numContratto + QStringLiteral(" da ") + NomeMese(primo) +
           QStringLiteral(" a ") + NomeMese(ultimo) + altrove;
}

QDate TKVTMesiBloccati::FinoAlMeseDaEmettere()
{
    return QDate(9999, 12, 1);
}

QString TKVTMesiBloccati::TestoOccupatoDelContratto(const QString& numContratto, const QDate& dal, const QDate& al)
{
    if (numContratto.isEmpty() || !dal.isValid())
        return TKVTAttesaComando::TestoOccupatoGenerico();
    const QDate primo = PrimoDelMese(dal);
    const QDate ultimo = al.isValid() ? std::max(primo, PrimoDelMese(al)) : primo;
    // Without the contract's months, the range as the command gave it (to the month to be issued:
    // its first month alone).
    const auto comeDato = [&]
    { return TestoOccupato(numContratto, primo, ultimo == FinoAlMeseDaEmettere() ? primo : ultimo); };
    // The contract's first payslip and the month after its newest (the month to be issued); without
    // payslips, the month of its hiring, its first to be issued.
    QDate primoCedolino, ultimoCedolino, assunzione;
    try
    {
        TKVTDatabase db(TKVTDatabase::FuoriDallUnita{});
        if (!db.Apri(QStringLiteral("SELECT 0, MIN(Data), MAX(Data) FROM tb_Cedolini WHERE Contratti_Num = ? "
                                    "UNION ALL SELECT 1, MIN(DataIni), NULL FROM tb_Contratti WHERE NumContratto = ?"),
                     {numContratto, numContratto}))
            return comeDato();
        for (db.First(); !db.Eof(); db.Next())
        {
            if (db.Fields(0).AsInteger() == 0)
            {
                primoCedolino = Letta(db.Fields(1));
                ultimoCedolino = Letta(db.Fields(2));
            }
            else
                assunzione = Letta(db.Fields(1));
        }
    }
    catch (const EKVTDatabase&)
    {
        return comeDato();
    }
    const QDate inizio = primoCedolino.isValid() ? PrimoDelMese(primoCedolino)
                         : assunzione.isValid()  ? PrimoDelMese(assunzione)
                                                 : QDate();
    if (!inizio.isValid())
        return TKVTAttesaComando::TestoOccupatoGenerico();
    const QDate fine = ultimoCedolino.isValid() ? PrimoDelMese(ultimoCedolino).addMonths(1) : inizio;
    const QDate da = std::max(primo, inizio);
    const QDate a = std::min(ultimo, std::max(fine, da));
    if (a < da)
        return TKVTAttesaComando::TestoOccupatoGenerico();
    return TestoOccupato(numContratto, da, a);
}

QString TKVTMesiBloccati::TestoDopoLicenziamento(const QDate& mese, const QDate& licenziamento, bool emissione,
                                                 TKVTCausaCessazione causa)
{
    const QString nome = KVTNomeCessazione(causa);
    QString errato = QStringLiteral(" è errato, annullarlo");
    if (causa == TKVTCausaCessazione::Dimissioni)
        errato = QStringLiteral(" sono errate, annullarle");
    else if (causa == TKVTCausaCessazione::Termine)
        errato = QStringLiteral(" è errata, annullarla");
    return QStringLiteral("Il cedolino di ") + NomeMese(mese) +
           (emissione ? QStringLiteral(" non può essere emesso") : QStringLiteral(" non può essere elaborato")) +
           QStringLiteral(": il contratto è terminato con ") + nome + u' ' +
           KVTDataConArticolo(QStringLiteral("del"), licenziamento) +
           (causa == TKVTCausaCessazione::Termine ? QStringLiteral(" (scadenza del termine)") : QString()) +
           QStringLiteral(". Se ") + nome + errato + QStringLiteral(" con \"") + KVTNomeAnnullaCessazione(causa) +
           QStringLiteral("\" dal cedolino di ") + NomeMese(licenziamento) + QStringLiteral(" e ripetere l'operazione.");
}

QString TKVTMesiBloccati::NomeMese(const QDate& mese)
{
    return TKVTDate().NomeMese(mese.month()) + u' ' + QString::number(mese.year());
}

QString TKVTMesiBloccati::StatoConsolidato()
{
    return QStringLiteral("CONSOLIDATO");
}
