#include "u_KVTContatori.h"

#include "u_KVTDatabase.h"
#include "u_KVTPermessi.h"

#include <memory>

namespace
{
/// A unit of work, or null when the database cannot be reached.
std::unique_ptr<TKVTTransazione> NuovaUnita()
{
    try
    {
        return std::make_unique<TKVTTransazione>();
    }
    catch (const EKVTDatabase&)
    {
        return nullptr;
    }
}
} // namespace

QString TKVTContatori::Prossimo(const QString& nome)
{
    // A person's or a contract's code goes with storing it; the key of a print's data rows
    // with printing, which a viewer does too.
    const bool stampa = nome == QLatin1String("tb_DatiStampa");
    if (!KVTModificaConsentita(stampa ? TKVTAmbito::DatiStampa : TKVTAmbito::DatiAnagrafici,
                               QStringLiteral("TKVTContatori"), QStringLiteral("CONTATORI")))
        return QString();
    // The creation of a missing counter and its first step are one unit of work.
    const std::unique_ptr<TKVTTransazione> transazione = NuovaUnita();
    if (!transazione)
        return QString();
    TKVTDatabase db;
    if (!db.Apri(QStringLiteral("SELECT Nome FROM vw_Contatori WHERE Nome = ?"), {nome}))
        return QString();
    if (db.RecordCount() == 0)
    {
        // Created only when still missing: a workstation creating it at the same moment must
        // not reset a counter another one has just advanced.
        db.Query(QStringLiteral("INSERT INTO tb_Contatori (Nome, Valore, Prefisso, Lunghezza) "
                                "VALUES (?, 0, '', 5) ON CONFLICT (Nome) DO NOTHING"),
                 1, {nome});
    }
    db.Query(QStringLiteral("UPDATE tb_Contatori SET Valore = Valore + 1 WHERE Nome = ? "
                            "RETURNING Valore, Prefisso, Lunghezza"),
             0, {nome});
    if (db.Eof())
        return QString();
    const QString codice = CodiceConZeri(db.FieldByName(QStringLiteral("Valore")).AsLargeInt(),
                                         db.FieldByName(QStringLiteral("Lunghezza")).AsInteger(),
                                         db.FieldByName(QStringLiteral("Prefisso")).AsString());
    transazione->Commit();
    return codice;
}

bool TKVTContatori::Crea(const QString& nome, int lunghezza, const QString& prefisso)
{
    // Resetting a series is the administrator's: codes handed out before would come again.
    if (!KVTModificaConsentita(TKVTAmbito::TabelleSistema, QStringLiteral("TKVTContatori"),
                               QStringLiteral("CONTATORI")))
        return false;
    // The old counter goes only together with the new one's row.
    const std::unique_ptr<TKVTTransazione> transazione = NuovaUnita();
    if (!transazione)
        return false;
    TKVTDatabase db;
    if (!db.Query(QStringLiteral("DELETE FROM tb_Contatori WHERE Nome = ?"), 1, {nome}) ||
        !db.Query(QStringLiteral("INSERT INTO tb_Contatori (Nome, Valore, Prefisso, Lunghezza) "
                                 "VALUES (?, 0, ?, ?)"),
                  1, {nome, prefisso, lunghezza}))
        return false;
    transazione->Commit();
    return true;
}

QString CodiceConZeri(qint64 numero, int lunghezza, const QString& prefisso)
{
    const QString cifre = QString::number(numero);
    return prefisso + QString(qMax<qsizetype>(0, lunghezza - cifre.size()), u'0') + cifre;
}
