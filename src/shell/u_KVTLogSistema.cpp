#include "u_KVTLogSistema.h"

#include "u_KVTDatabase.h"

#include <QTime>

SKVTIstruzioneSQL TKVTLogSistema::TestoRicerca(const SKVTFiltroLog& filtro, int limite, const SKVTLog& dopo,
                                               const TKVTDialetto& dialetto)
{
    SKVTIstruzioneSQL i;
    // The period covers whole days: from the first at 00:00:00 up to the start of the day after
    // the last, so every moment of the last day is in, fractions of a second included.
    i.Testo = QStringLiteral("SELECT ID_Log, Data, Utente, Sorgente, Descrizione, Livello FROM tb_Log "
                             "WHERE Data >= ? AND Data < ?");
    i.Parametri = {QDateTime(filtro.DataDa, QTime(0, 0)), QDateTime(filtro.DataA.addDays(1), QTime(0, 0))};
    const int livello = KVTLivelloTipologiaLog(filtro.Tipologia);
    if (livello >= 0)
    {
        i.Testo += QStringLiteral(" AND Livello = ?");
        i.Parametri.append(livello);
    }
    const QString utente = filtro.Utente.trimmed();
    if (!utente.isEmpty())
    {
        // Any letter case. SQLite's LIKE already ignores it (for the letters its UPPER knows) and
        // can then check the name in the index beside the moment; the pattern goes through "|| ''"
        // so that SQLite turns the bound text into its own encoding once, not at every row.
        // PostgreSQL compares capitals, which its index on the capitals serves.
        if (dialetto.Tipo() == TKVTTipoDatabase::SQLite)
            i.Testo += QStringLiteral(" AND Utente LIKE (? || '') ESCAPE '\\'");
        else
            i.Testo += QStringLiteral(" AND UPPER(Utente) LIKE ? ESCAPE '\\'");
        i.Parametri.append(TKVTDialetto::EscapeLike(utente.toUpper()) + u'%');
    }
    if (dopo.ID >= 0)
    {
        // The rows after the last one shown, in the same order.
        i.Testo += QStringLiteral(" AND (Data, ID_Log) < (?, ?)");
        i.Parametri += {dopo.Data, dopo.ID};
    }
    // Newest first. Rows are written in time order, so this is also the order of their IDs;
    // ordering by the moment lets the index on it serve any period at once.
    i.Testo += QStringLiteral(" ORDER BY Data DESC, ID_Log DESC") + TKVTDialetto::Limite(limite);
    return i;
}

QList<SKVTLog> TKVTLogSistema::Cerca(const SKVTFiltroLog& filtro, int limite, const SKVTLog& dopo)
{
    TKVTDatabase db;
    const SKVTIstruzioneSQL i = TestoRicerca(filtro, limite, dopo, db.Dialetto());
    QList<SKVTLog> righe;
    if (!db.Apri(i.Testo, i.Parametri))
        return righe;
    righe.reserve(db.RecordCount());
    for (db.First(); !db.Eof(); db.Next())
    {
        SKVTLog r = KVTRigaLog(db);
        r.Utente = r.Utente.toUpper();
        righe.append(r);
    }
    return righe;
}

QString TKVTLogSistema::TestoEvento(int livello)
{
    switch (livello)
    {
    case 99:
        return QStringLiteral("ERRORE");
    case 2:
        return QStringLiteral("ELAB. MASSIVE");
    default:
        return QStringLiteral("AZIONE UTENTE");
    }
}
