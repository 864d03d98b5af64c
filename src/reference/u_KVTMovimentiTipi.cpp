#include "u_KVTMovimentiTipi.h"

#include "u_KVTDatabase.h"

#include <QStringList>

SKVTElencoTipiMovimento TKVTMovimentiTipi::Elenco(bool tutti)
{
    SKVTElencoTipiMovimento elenco;
    TKVTDatabase db;
    // The month list reads the catalogue at every load: the fields are taken by position.
    db.Apri(
        QStringLiteral("SELECT Codice, CodicePrincipale, Descrizione, Ordinamento, Categoria, Moltiplicatore, "
                       "Comportamento, CodiceAccumulatore, RegoleAccumulatore, FissoDaContratto, ForzaQuantita FROM ") +
        (tutti ? QStringLiteral("vw_MovimentiTipiAll") : QStringLiteral("vw_MovimentiTipi")) +
        QStringLiteral(" ORDER BY Ordinamento, Descrizione"));
    elenco.Elementi.reserve(db.RecordCount());
    for (db.First(); !db.Eof(); db.Next())
    {
        SKVTTipoMovimento t = InizializzaTipoMovimento();
        t.Codice = db.Fields(0).AsString();
        t.CodicePrincipale = db.Fields(1).AsString();
        t.Descrizione = db.Fields(2).AsString();
        t.Ordinamento = db.Fields(3).AsInteger();
        t.Categoria = db.Fields(4).AsString();
        t.Moltiplicatore = db.Fields(5).AsFloat();
        t.Comportamento = db.Fields(6).AsInteger();
        t.CodiceAccumulatore = db.Fields(7).AsString();
        t.RegoleAccumulatore = db.Fields(8).AsString();
        t.FissoDaContratto = db.Fields(9).AsString();
        t.ForzaQuantita = db.Fields(10).AsFloat();
        elenco.Elementi.append(t);
    }
    elenco.NumeroElementi = static_cast<int>(elenco.Elementi.size());
    return elenco;
}

SKVTElencoTipiMovimento TKVTMovimentiTipi::ElencoDefault()
{
    return Elenco(false);
}

SKVTTipoMovimento TKVTMovimentiTipi::TrovaInElenco(const SKVTElencoTipiMovimento& elenco, const QString& codice)
{
    for (const SKVTTipoMovimento& t : elenco.Elementi)
        if (t.Codice == codice)
            return t;
    return InizializzaTipoMovimento();
}

QString TKVTMovimentiTipi::CodicePredefinito(const QString& tipoGiorno)
{
    QString chiave = tipoGiorno.trimmed();
    if (chiave.isEmpty())
        chiave = QStringLiteral("LAVORATO");
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Codice FROM vw_MovimentiTipi WHERE PredefinitoPer = ? AND CodicePrincipale IS NULL "
                           "ORDER BY ID_MovimentiTipi DESC") +
                TKVTDialetto::Limite(1),
            {chiave});
    if (db.RecordCount() == 0)
        return QString();
    return db.FieldByName(QStringLiteral("Codice")).AsString();
}

SKVTTipoMovimento TKVTMovimentiTipi::Trova(const QString& codice)
{
    return TrovaInElenco(Elenco(true), codice);
}

QString TKVTMovimentiTipi::ListaValori(const QString& colonna)
{
    // The catalogue's columns; only these names ever reach the statement.
    static const QStringList kColonne = {
        QStringLiteral("Codice"),           QStringLiteral("CodicePrincipale"),   QStringLiteral("Descrizione"),
        QStringLiteral("Ordinamento"),      QStringLiteral("Categoria"),          QStringLiteral("Moltiplicatore"),
        QStringLiteral("Comportamento"),    QStringLiteral("CodiceAccumulatore"), QStringLiteral("RegoleAccumulatore"),
        QStringLiteral("FissoDaContratto"), QStringLiteral("ForzaQuantita"),      QStringLiteral("PredefinitoPer"),
        QStringLiteral("Azzerabile"),       QStringLiteral("FraseAzzeramento"),
    };
    QString nome;
    for (const QString& c : kColonne)
        if (c.compare(colonna.trimmed(), Qt::CaseInsensitive) == 0)
            nome = c;
    if (nome.isEmpty())
        return QString();
    const bool flag = nome == QLatin1String("Azzerabile");
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Codice, ") + nome +
            QStringLiteral(" AS Valore FROM vw_MovimentiTipi ORDER BY Ordinamento, ") + nome);
    QStringList righe;
    for (db.First(); !db.Eof(); db.Next())
    {
        const TKVTCampo valore = db.FieldByName(QStringLiteral("Valore"));
        righe.append(
            db.FieldByName(QStringLiteral("Codice")).AsString() + u'=' +
            (flag ? (valore.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False")) : valore.AsString()));
    }
    return righe.join(QStringLiteral("\r\n"));
}
