#include "u_KVTMinimiRetributivi.h"

#include "u_KVTDatabase.h"
#include "u_KVTLog.h"
#include "u_KVTPermessi.h"

namespace
{
const QString kSorgente = QStringLiteral("TKVTMinimiRetributivi");

SKVTMinimoRetributivo LeggiRiga(const TKVTDatabase& db)
{
    SKVTMinimoRetributivo m = InizializzaMinimoRetributivo();
    m.Codice = db.FieldByName(QStringLiteral("Codice")).AsString();
    m.Tabella = db.FieldByName(QStringLiteral("Tabella")).AsString();
    m.Livello = db.FieldByName(QStringLiteral("Livello")).AsString();
    m.IndennitaCodice = db.FieldByName(QStringLiteral("IndennitaCodice")).AsString();
    m.DataInizioVal = db.FieldByName(QStringLiteral("DataInizioVal")).AsDate();
    m.DataFineVal = db.FieldByName(QStringLiteral("DataFineVal")).AsDate();
    m.Valore = db.FieldByName(QStringLiteral("Valore")).AsFloat();
    m.IndennitaValore = db.FieldByName(QStringLiteral("IndennitaValore")).AsFloat();
    m.Tipologia = db.FieldByName(QStringLiteral("Tipologia")).AsInteger();
    m.Convivenza = db.FieldByName(QStringLiteral("Convivenza")).AsInteger();
    m.GiorniDiProva = db.FieldByName(QStringLiteral("GiorniDiProva")).AsInteger();
    m.GiorniDiPreavviso = db.FieldByName(QStringLiteral("GiorniDiPreavviso")).AsInteger();
    m.Fonte = db.FieldByName(QStringLiteral("Fonte")).AsString();
    m.Nota = db.FieldByName(QStringLiteral("Nota")).AsString();
    return m;
}
} // namespace

SKVTIstruzioneSQL TKVTMinimiRetributivi::TestoAggiornamento(const SKVTMinimoRetributivo& m) const
{
    // An amount entered here is the office's: the source and mark of the loaded figure go (the
    // SET expressions read the row as it was).
    const QString cambiato = QStringLiteral("(Valore <> ? OR COALESCE(IndennitaValore, 0) <> ?)");
    return {QStringLiteral("UPDATE tb_MinimiRetributivi SET Fonte = CASE WHEN %1 THEN NULL ELSE Fonte END, "
                           "Nota = CASE WHEN %1 THEN NULL ELSE Nota END, Tabella = ?, Livello = ?, Valore = ?, "
                           "Tipologia = ?, Convivenza = ?, GiorniDiProva = ?, GiorniDiPreavviso = ?, "
                           "IndennitaValore = ?, IndennitaCodice = ? WHERE UPPER(Codice) = UPPER(?) AND "
                           "DataInizioVal = ?")
                .arg(cambiato),
            {m.Valore, m.IndennitaValore, m.Valore, m.IndennitaValore, m.Tabella, m.Livello, m.Valore, m.Tipologia,
             m.Convivenza, m.GiorniDiProva, m.GiorniDiPreavviso, m.IndennitaValore, m.IndennitaCodice.toUpper(),
             m.Codice, m.DataInizioVal}};
}

SKVTIstruzioneSQL TKVTMinimiRetributivi::TestoInserimento(const SKVTMinimoRetributivo& m) const
{
    return {QStringLiteral("INSERT INTO tb_MinimiRetributivi (Codice, DataInizioVal, Tabella, Livello, Valore, "
                           "Tipologia, Convivenza, GiorniDiProva, GiorniDiPreavviso, IndennitaValore, "
                           "IndennitaCodice) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {m.Codice, m.DataInizioVal, m.Tabella, m.Livello, m.Valore, m.Tipologia, m.Convivenza, m.GiorniDiProva,
             m.GiorniDiPreavviso, m.IndennitaValore, m.IndennitaCodice.toUpper()}};
}

void TKVTMinimiRetributivi::AggiornaCatena(TKVTDatabase& db, const QString& tabella)
{
    db.Query(TKVTDatabase::AggiornaDaSuccessivo(QStringLiteral("tb_MinimiRetributivi"), QStringLiteral("DataInizioVal"),
                                                QStringLiteral("DataFineVal"), QStringLiteral("Tabella"),
                                                QStringLiteral("Tabella = ?")),
             1, {tabella});
}

bool TKVTMinimiRetributivi::Salva(const SKVTMinimoRetributivo& minimo)
{
    if (!KVTModificaConsentita(TKVTAmbito::TabelleSistema, kSorgente, QStringLiteral("MINIMI RETRIBUTIVI")))
        return false;
    TKVTTransazione transazione;
    TKVTDatabase db;
    bool nuovo = true;
    if (!minimo.Codice.isEmpty())
    {
        db.Apri(QStringLiteral("SELECT Codice FROM tb_MinimiRetributivi WHERE UPPER(Codice) = UPPER(?) "
                               "AND DataInizioVal = ?") +
                    TKVTDialetto::Limite(1),
                {minimo.Codice, minimo.DataInizioVal});
        nuovo = db.RecordCount() == 0;
    }
    bool risultato = false;
    if (nuovo)
    {
        if (!minimo.Codice.isEmpty() && minimo.Codice != QLatin1String("0"))
        {
            const SKVTIstruzioneSQL i = TestoInserimento(minimo);
            risultato = db.Query(i.Testo, 1, i.Parametri);
            if (risultato)
                KVTScriviLog(
                    kSorgente,
                    QStringLiteral("MINIMI RETRIBUTIVI: Inserito nuovo minimo retributivo cod. ") + minimo.Codice, 1);
            else
                KVTScriviLog(kSorgente,
                             QStringLiteral("ERRORE - MINIMI RETRIBUTIVI: Inserimento nuovo minimo retributivo cod. ") +
                                 minimo.Codice,
                             99);
        }
    }
    else
    {
        const SKVTIstruzioneSQL i = TestoAggiornamento(minimo);
        risultato = db.Query(i.Testo, 1, i.Parametri);
        if (risultato)
            KVTScriviLog(kSorgente,
                         QStringLiteral("MINIMI RETRIBUTIVI: Modificato minimo retributivo cod. ") + minimo.Codice, 1);
        else
            KVTScriviLog(
                kSorgente,
                QStringLiteral("ERRORE - MINIMI RETRIBUTIVI: Modifica minimo retributivo cod. ") + minimo.Codice, 99);
    }
    AggiornaCatena(db, minimo.Tabella);
    transazione.Commit();
    return risultato;
}

QList<SKVTMinimoRetributivo> TKVTMinimiRetributivi::Elenco(const QString& tabella, const QDate& data, int& conteggio)
{
    QStringList codici;
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Codice FROM vw_MinimiRetributivi WHERE Tabella = ? AND DataInizioVal <= ? "
                               "AND ((DataFineVal > ?) OR (DataFineVal IS NULL)) ORDER BY Livello"),
                {tabella, data, data});
        for (db.First(); !db.Eof(); db.Next())
            codici.append(db.FieldByName(QStringLiteral("Codice")).AsString());
    }
    QList<SKVTMinimoRetributivo> elenco;
    for (const QString& codice : codici)
        elenco.append(Trova(codice, data));
    conteggio = static_cast<int>(elenco.size());
    return elenco;
}

SKVTMinimoRetributivo TKVTMinimiRetributivi::Trova(const QString& codice, const QDate& data)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT * FROM vw_MinimiRetributivi WHERE UPPER(Codice) = UPPER(?) AND DataInizioVal <= ? "
                           "AND (DataFineVal >= ? OR (DataFineVal IS NULL)) ORDER BY DataInizioVal DESC") +
                TKVTDialetto::Limite(1),
            {codice, data, data});
    if (db.Eof())
        return InizializzaMinimoRetributivo();
    return LeggiRiga(db);
}

int TKVTMinimiRetributivi::Elimina(const QString& codice, const QString& tabella, const QString& livello,
                                   const QDate& dataInizio, bool tutteLeRevisioni)
{
    Q_UNUSED(livello);
    if (!KVTModificaConsentita(TKVTAmbito::TabelleSistema, kSorgente, QStringLiteral("MINIMI RETRIBUTIVI")))
        return 1;
    TKVTTransazione transazione;
    TKVTDatabase db;
    // The last row of a level is never deleted: its other revisions are counted (the same
    // code, that is the same level of the same table).
    db.Apri(QStringLiteral("SELECT Codice FROM tb_MinimiRetributivi WHERE UPPER(Codice) = UPPER(?)"), {codice});
    if (db.RecordCount() <= 1)
        return 2;
    int risultato = 1;
    QString sql = QStringLiteral("DELETE FROM tb_MinimiRetributivi WHERE UPPER(Codice) = UPPER(?)");
    QVariantList parametri = {codice};
    if (!tutteLeRevisioni)
    {
        sql += QStringLiteral(" AND DataInizioVal = ?");
        parametri.append(dataInizio);
    }
    if (db.Query(sql, 1, parametri))
    {
        risultato = 0;
        KVTScriviLog(kSorgente, QStringLiteral("MINIMI RETRIBUTIVI: Rimozione minimo retributivo cod. ") + codice, 1);
    }
    else
        KVTScriviLog(kSorgente,
                     QStringLiteral("ERRORE - MINIMI RETRIBUTIVI: Rimozione minimo retributivo cod. ") + codice, 99);
    AggiornaCatena(db, tabella);
    transazione.Commit();
    return risultato;
}

QString TKVTMinimiRetributivi::Revisioni(const QString& tabella)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Tabella, DataInizioVal FROM vw_MinimiRetributivi WHERE Tabella = ? "
                           "GROUP BY Tabella, DataInizioVal ORDER BY DataInizioVal"),
            {tabella});
    QString testo;
    for (db.First(); !db.Eof(); db.Next())
        testo += db.FieldByName(QStringLiteral("DataInizioVal")).AsDate().toString(QStringLiteral("dd/MM/yyyy")) +
                 QStringLiteral("\r\n");
    return testo;
}

void TKVTMinimiRetributivi::Tabelle(QStringList& codici, QStringList& descrizioni)
{
    codici.clear();
    descrizioni.clear();
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Codice, Descrizione FROM vw_TabelleMinimi ORDER BY Codice"));
    for (db.First(); !db.Eof(); db.Next())
    {
        codici.append(db.FieldByName(QStringLiteral("Codice")).AsString());
        descrizioni.append(db.FieldByName(QStringLiteral("Descrizione")).AsString());
    }
}

QStringList TKVTMinimiRetributivi::Livelli()
{
    TKVTDatabase db;
    return db.ElencoValori(QStringLiteral("Livello"), QStringLiteral("vw_MinimiRetributivi"), QString(),
                           QStringLiteral("Livello"))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}
