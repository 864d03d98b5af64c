#include "u_KVTContatori.h"

#include "u_KVTDatabase.h"

QString TKVTContatori::Prossimo(const QString& nome)
{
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
    return CodiceConZeri(db.FieldByName(QStringLiteral("Valore")).AsLargeInt(),
                         db.FieldByName(QStringLiteral("Lunghezza")).AsInteger(),
                         db.FieldByName(QStringLiteral("Prefisso")).AsString());
}

bool TKVTContatori::Crea(const QString& nome, int lunghezza, const QString& prefisso)
{
    TKVTDatabase db;
    if (!db.Query(QStringLiteral("DELETE FROM tb_Contatori WHERE Nome = ?"), 1, {nome}))
        return false;
    return db.Query(QStringLiteral("INSERT INTO tb_Contatori (Nome, Valore, Prefisso, Lunghezza) "
                                   "VALUES (?, 0, ?, ?)"),
                    1, {nome, prefisso, lunghezza});
}

QString CodiceConZeri(qint64 numero, int lunghezza, const QString& prefisso)
{
    const QString cifre = QString::number(numero);
    return prefisso + QString(qMax<qsizetype>(0, lunghezza - cifre.size()), u'0') + cifre;
}
