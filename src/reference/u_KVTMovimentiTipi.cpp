#include "u_KVTMovimentiTipi.h"

#include "u_KVTDatabase.h"

#include <QStringList>

namespace
{
const QString kTabella = QStringLiteral("tb_MovimentiTipi");
const QString kRicordo = QStringLiteral("TKVTMovimentiTipi::Catalogo");

/// Every type as the catalogue reads it, with what picks the default type of a kind of day.
struct SCatalogo
{
    SKVTElencoTipiMovimento Tutti;
    struct Predefinito
    {
        qint64 ID = 0;
        QString PredefinitoPer;
        bool Principale = false; ///< no CodicePrincipale
        bool Visibile = false;
    };
    QList<Predefinito> Predefiniti; ///< one per element of Tutti, in the same order
};

/// The type of the current row of a SELECT whose first eleven columns are Codice, CodicePrincipale,
/// Descrizione, Ordinamento, Categoria, Moltiplicatore, Comportamento, CodiceAccumulatore,
/// RegoleAccumulatore, FissoDaContratto, ForzaQuantita.
SKVTTipoMovimento TipoCorrente(const TKVTDatabase& db)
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
    return t;
}

/// The whole catalogue in display order, read once in a unit of work (the month's issue and
/// computation ask for it several times) and at every call outside one.
SCatalogo LeggiCatalogo()
{
    if (const std::any* ricordo = TKVTTransazione::Ricordo(kRicordo))
        return std::any_cast<const SCatalogo&>(*ricordo);
    SCatalogo catalogo;
    TKVTDatabase db;
    // The fields are taken by position.
    db.Apri(QStringLiteral("SELECT Codice, CodicePrincipale, Descrizione, Ordinamento, Categoria, Moltiplicatore, "
                           "Comportamento, CodiceAccumulatore, RegoleAccumulatore, FissoDaContratto, ForzaQuantita, "
                           "ID_MovimentiTipi, PredefinitoPer, Visibile FROM vw_MovimentiTipiAll "
                           "ORDER BY Ordinamento, Descrizione"));
    catalogo.Tutti.Elementi.reserve(db.RecordCount());
    catalogo.Predefiniti.reserve(db.RecordCount());
    for (db.First(); !db.Eof(); db.Next())
    {
        catalogo.Tutti.Elementi.append(TipoCorrente(db));
        catalogo.Predefiniti.append({db.Fields(11).AsLargeInt(), db.Fields(12).AsString(), db.Fields(1).IsNull(),
                                     db.Fields(13).AsInteger() == 1});
    }
    catalogo.Tutti.NumeroElementi = static_cast<int>(catalogo.Tutti.Elementi.size());
    TKVTTransazione::Ricorda(kRicordo, kTabella, catalogo);
    return catalogo;
}
} // namespace

SKVTElencoTipiMovimento TKVTMovimentiTipi::Elenco(bool tutti)
{
    if (tutti)
        return LeggiCatalogo().Tutti;
    SKVTElencoTipiMovimento elenco;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Codice, CodicePrincipale, Descrizione, Ordinamento, Categoria, Moltiplicatore, "
                           "Comportamento, CodiceAccumulatore, RegoleAccumulatore, FissoDaContratto, ForzaQuantita FROM "
                           "vw_MovimentiTipi ORDER BY Ordinamento, Descrizione"));
    elenco.Elementi.reserve(db.RecordCount());
    for (db.First(); !db.Eof(); db.Next())
        elenco.Elementi.append(TipoCorrente(db));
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
    // Of the main types offered by default and marked for the kind of day, the one added last.
    const SCatalogo catalogo = LeggiCatalogo();
    QString codice;
    qint64 ultimo = 0;
    bool trovato = false;
    for (qsizetype i = 0; i < catalogo.Predefiniti.size(); ++i)
    {
        const SCatalogo::Predefinito& p = catalogo.Predefiniti.at(i);
        if (p.Visibile && p.Principale && p.PredefinitoPer == chiave && (!trovato || p.ID > ultimo))
        {
            codice = catalogo.Tutti.Elementi.at(i).Codice;
            ultimo = p.ID;
            trovato = true;
        }
    }
    return codice;
}

SKVTTipoMovimento TKVTMovimentiTipi::Trova(const QString& codice)
{
    if (TKVTTransazione::Attiva())
        return TrovaInElenco(LeggiCatalogo().Tutti, codice);
    // Outside a unit of work only the type asked for is read: the code is unique.
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Codice, CodicePrincipale, Descrizione, Ordinamento, Categoria, Moltiplicatore, "
                           "Comportamento, CodiceAccumulatore, RegoleAccumulatore, FissoDaContratto, ForzaQuantita FROM "
                           "vw_MovimentiTipiAll WHERE Codice = ?"),
            {codice});
    return db.RecordCount() == 0 ? InizializzaTipoMovimento() : TipoCorrente(db);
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
