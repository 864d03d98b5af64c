#pragma once

// The stored data of one contract as text, to compare what a command leaves behind with what was
// there before it.

#include "u_KVTDatabase.h"

#include <QString>
#include <QStringList>
#include <utility>

/// Every row of the contract in the tables a payslip month, an end and its undo touch, as
/// sorted text rows "table: column=value|…"; `conIdentita` false leaves the movements' identity
/// out (a computation writes its rows anew). Who consolidated a month and when are left out: they
/// tell who did the work, not what the month holds.
inline QStringList Archivio(const QString& numero, bool conIdentita = true)
{
    const std::pair<const char*, const char*> tabelle[] = {
        {"tb_Contratti", "NumContratto"},  {"tb_Cedolini", "Contratti_Num"},
        {"tb_Movimenti", "Contratto_Num"}, {"tb_MovimentiForzature", "Contratto_Num"},
        {"tb_Elaborato", "Contratto_Num"}, {"tb_MovimentiLicenziamento", "Contratto_Num"},
        {"tb_CessazioniContratti", "Contratto_Num"}, {"tb_CessazioniOre", "Contratto_Num"},
        {"tb_TFRProvvisorio", "Contratto_Num"},
    };
    QStringList righe;
    for (const auto& [tabella, colonna] : tabelle)
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(QLatin1String(tabella), QLatin1String(colonna)),
                {numero});
        for (db.First(); !db.Eof(); db.Next())
        {
            QStringList campi;
            for (int i = 0; i < db.FieldCount(); ++i)
            {
                const QString nome = db.FieldName(i).toLower();
                if ((conIdentita || nome != QLatin1String("id_giorni")) && !nome.startsWith(QLatin1String("consolidato")))
                    campi << nome + u'=' + db.Fields(i).AsString();
            }
            righe << QLatin1String(tabella) + QStringLiteral(": ") + campi.join(u'|');
        }
    }
    righe.sort();
    return righe;
}

/// The contract's archive without what tells two contracts apart (their number and the rows'
/// identities), to compare a contract with its twin.
inline QStringList ArchivioGemello(const QString& numero)
{
    QStringList righe;
    for (const QString& riga : Archivio(numero, false))
    {
        const qsizetype due = riga.indexOf(QStringLiteral(": "));
        QStringList campi;
        for (const QString& campo : riga.mid(due + 2).split(u'|'))
        {
            const QString nome = campo.section(u'=', 0, 0);
            if (nome.startsWith(QLatin1String("id_")))
                continue;
            campi << (campo.section(u'=', 1) == numero ? nome + QStringLiteral("=#") : campo);
        }
        righe << riga.left(due) + QStringLiteral(": ") + campi.join(u'|');
    }
    righe.sort();
    return righe;
}

/// What differs between two contents of Archivio: up to five rows missing and five in excess;
/// empty when they are the same.
inline QString DifferenzeArchivio(const QStringList& attese, const QStringList& trovate)
{
    QStringList mancanti, inPiu;
    for (const QString& r : attese)
        if (!trovate.contains(r) && mancanti.size() < 5)
            mancanti << r;
    for (const QString& r : trovate)
        if (!attese.contains(r) && inPiu.size() < 5)
            inPiu << r;
    if (mancanti.isEmpty() && inPiu.isEmpty() && attese.size() == trovate.size())
        return QString();
    return QStringLiteral("%1 righe attese, %2 trovate\nmancano:\n  ").arg(attese.size()).arg(trovate.size()) +
           mancanti.join(QStringLiteral("\n  ")) + QStringLiteral("\nin più:\n  ") + inPiu.join(QStringLiteral("\n  "));
}
