/*
 * Reads the version of a dated parameter that is valid at a date, and writes or deletes versions
 * while keeping each name's chain of ends in step. Reads reuse the object's m_db, so each read
 * replaces the previous result set. Writes open their own TKVTDatabase inside a TKVTTransazione,
 * write one row, log it, rewrite the chain with AggiornaCatena on that same database, and only
 * then commit. The failure line is logged after the unit of work's block has closed.
 */
#include "u_KVTParametri.h"

#include "u_KVTDatabase.h"
#include "u_KVTLog.h"
#include "u_KVTPermessi.h"
#include "u_KVTUtils.h"

#include <QSet>

namespace
{
const QString kSorgente = QStringLiteral("TKVTParametri");

// Shared tail of the single-name reads, bound as name, date, date. A version matches when it
// started on or before the date and ends on or after it, or has no end. The newest start comes
// first, so the first row is the valid one. With versions from 01/01/2023 (ending 01/01/2024) and
// from 01/01/2024, the date 01/01/2024 matches both, and the 2024 version comes first.
const QString kVersioneValida = QStringLiteral(" FROM vw_Parametri WHERE NomeParametro = ? AND DataInizioVal <= ? "
                                               "AND (DataFineVal >= ? OR (DataFineVal IS NULL)) "
                                               "ORDER BY DataInizioVal DESC");

// The log tail, e.g. "PASTO Data Inizio Validità 01/01/2024".
QString Coda(const QString& nome, const QDate& inizio)
{
    return nome + QStringLiteral(" Data Inizio Validità ") + inizio.toString(QStringLiteral("dd/MM/yyyy"));
}

// Runs on the caller's database before its Commit, so rewriting the ends belongs to the same unit
// of work as the write. The statement is limited by NomeParametro = ? bound to the name.
void AggiornaCatena(TKVTDatabase& db, const QString& nome)
{
    db.Query(TKVTDatabase::AggiornaDaSuccessivo(QStringLiteral("tb_Parametri"), QStringLiteral("DataInizioVal"),
                                                QStringLiteral("DataFineVal"), QStringLiteral("NomeParametro"),
                                                QStringLiteral("NomeParametro = ?")),
             1, {nome});
}
} // namespace

TKVTParametri::TKVTParametri() : m_db(NuovoDatabase()) {}

TKVTParametri::~TKVTParametri() = default;

QDate TKVTParametri::DataValidita(const QString& nome, const QDate& data)
{
    // Only the first row, the newest start, is needed. A failed query and an empty result both
    // give DataZero.
    if (!m_db->Apri(QStringLiteral("SELECT DataInizioVal") + kVersioneValida + TKVTDialetto::Limite(1),
                    {nome, data, data}) ||
        m_db->Eof())
        return DataZero();
    return m_db->FieldByName(QStringLiteral("DataInizioVal")).AsDate();
}

double TKVTParametri::Valore(const QString& nome, const QDate& data)
{
    // As in DataValidita, a missing version and a stored 0 give the same result.
    if (!m_db->Apri(QStringLiteral("SELECT ValoreNum") + kVersioneValida + TKVTDialetto::Limite(1),
                    {nome, data, data}) ||
        m_db->Eof())
        return 0;
    return m_db->FieldByName(QStringLiteral("ValoreNum")).AsFloat();
}

QHash<QString, double> TKVTParametri::Valori(const QStringList& nomi, const QDate& data)
{
    QHash<QString, double> valori;
    // No names would make an empty IN list, so the empty hash is returned at once.
    if (nomi.isEmpty())
        return valori;
    QString sql = QStringLiteral("SELECT NomeParametro, ValoreNum FROM vw_Parametri WHERE NomeParametro IN (");
    QVariantList parametri;
    for (const QString& nome : nomi)
    {
        // One placeholder per name: two names give "IN (?, ?)" bound to the names, followed by the
        // date twice. Each name is preset to 0, so it stays in the hash when it has no valid
        // version or when the query fails.
        sql += parametri.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        parametri << nome;
        valori.insert(nome, 0);
    }
    sql += QStringLiteral(") AND DataInizioVal <= ? AND (DataFineVal >= ? OR (DataFineVal IS NULL)) "
                          "ORDER BY NomeParametro, DataInizioVal DESC");
    parametri << data << data;
    if (!m_db->Apri(sql, parametri))
        return valori;
    // The newest version of each name comes first.
    QSet<QString> letti;
    for (m_db->First(); !m_db->Eof(); m_db->Next())
    {
        const QString nome = m_db->Fields(0).AsString();
        // The set keeps only the first row of each name. Older versions that also match, as on a
        // revision's first day, are skipped.
        if (!letti.contains(nome))
        {
            letti.insert(nome);
            valori.insert(nome, m_db->Fields(1).AsFloat());
        }
    }
    return valori;
}

bool TKVTParametri::ImpostaValore(const QString& nome, double valore, const QDate& inizio)
{
    // A blank name or an invalid date gives false before any other check, and nothing is logged.
    if (nome.trimmed().isEmpty() || !inizio.isValid())
        return false;
    if (!KVTModificaConsentita(TKVTAmbito::TabelleSistema, kSorgente, QStringLiteral("PARAMETRI")))
        return false;
    if (KVTRifiutaCaratteriNonAmmessi({{QStringLiteral("Nome del parametro"), nome}}, kSorgente,
                                      QStringLiteral("ERRORE - PARAMETRI: Salvataggio parametro"),
                                      QStringLiteral("Il parametro non è stato salvato.")))
        return false;
    bool scritta = false;
    // Chooses both the statement and the log text, and stays set after the block for the error
    // line.
    bool esiste = false;
    {
        TKVTTransazione transazione;
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT ID_Parametri FROM vw_Parametri WHERE NomeParametro = ? AND DataInizioVal = ?"),
                {nome, inizio});
        esiste = db.RecordCount() > 0;
        if (esiste)
            scritta = db.Query(QStringLiteral("UPDATE tb_Parametri SET ValoreNum = ? WHERE NomeParametro = ? "
                                              "AND DataInizioVal = ?"),
                               1, {valore, nome, inizio});
        else
            scritta = db.Query(QStringLiteral("INSERT INTO tb_Parametri (DataInizioVal, NomeParametro, ValoreNum) "
                                              "VALUES (?, ?, ?)"),
                               1, {inizio, nome, valore});
        if (scritta)
        {
            KVTScriviLog(kSorgente,
                         (esiste ? QStringLiteral("PARAMETRI: Modifica parametro ")
                                 : QStringLiteral("PARAMETRI: Inserito nuovo parametro ")) +
                             Coda(nome, inizio),
                         1);
            AggiornaCatena(db, nome);
            transazione.Commit();
        }
    }
    // Reached only when the permission and character checks passed but the write failed. `esiste`
    // tells whether the update or the insert failed.
    if (!scritta)
        KVTScriviLog(kSorgente,
                     (esiste ? QStringLiteral("ERRORE - PARAMETRI: Modifica parametro ")
                             : QStringLiteral("ERRORE - PARAMETRI: Inserimento nuovo parametro ")) +
                         Coda(nome, inizio),
                     99);
    return scritta;
}

bool TKVTParametri::RimuoviValore(const QString& nome, const QDate& inizio)
{
    if (!KVTModificaConsentita(TKVTAmbito::TabelleSistema, kSorgente, QStringLiteral("PARAMETRI")))
        return false;
    bool rimossa = false;
    {
        TKVTTransazione transazione;
        TKVTDatabase db;
        // A DELETE that matches no row succeeds but counts as a failure here, so removing a start
        // date that is not stored logs the level 99 line and gives false.
        rimossa = db.Query(QStringLiteral("DELETE FROM tb_Parametri WHERE NomeParametro = ? AND DataInizioVal = ?"), 1,
                           {nome, inizio}) &&
                  db.RigheInteressate() > 0;
        if (rimossa)
        {
            KVTScriviLog(kSorgente, QStringLiteral("PARAMETRI: Rimosso parametro ") + Coda(nome, inizio), 1);
            AggiornaCatena(db, nome);
            transazione.Commit();
        }
    }
    if (!rimossa)
        KVTScriviLog(kSorgente, QStringLiteral("PARAMETRI: Rimozione parametro ") + Coda(nome, inizio), 99);
    return rimossa;
}

QString TKVTParametri::Revisioni(const QString& nome)
{
    QString testo;
    // A failed query gives the empty text, as does a name with no versions.
    if (!m_db->Apri(QStringLiteral("SELECT DataInizioVal FROM vw_Parametri WHERE NomeParametro = ? "
                                   "ORDER BY DataInizioVal"),
                    {nome}))
        return testo;
    for (m_db->First(); !m_db->Eof(); m_db->Next())
        testo += m_db->FieldByName(QStringLiteral("DataInizioVal")).AsDate().toString(QStringLiteral("dd/MM/yyyy")) +
                 QStringLiteral("\r\n");
    return testo;
}
