#pragma once

// The fingerprint of what the payroll stored: every row of the payslip headers, movements,
// payslip lines and forced quantities, without their identities (which follow the order of the
// writes), each value in one form on both backends, rows sorted. Two runs that stored the same
// months give the same fingerprint, whatever the order and the number of their statements.

#include "u_KVTDatabase.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariant>

/// One value as text: NULL, numbers to 17 significant digits (an integer column of SQLite and a
/// double of PostgreSQL agree), dates in ISO form, texts as they are.
inline QString KVTValoreImpronta(const TKVTCampo& campo)
{
    const QVariant v = campo.Valore();
    if (v.isNull())
        return QStringLiteral("<NULL>");
    switch (v.typeId())
    {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(Qt::ISODate);
    default:
        return v.toString();
    }
}

/// The rows of one table of one contract as sorted texts, every column but the identities (ID_...).
inline QStringList KVTRigheImpronta(const QString& tabella, const QString& colonnaContratto, const QString& numero)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" WHERE ") + colonnaContratto +
                QStringLiteral(" = ?"),
            {numero});
    QList<int> colonne;
    // Identities, and who consolidated a month and when, are not the payroll's figures.
    for (int i = 0; i < db.FieldCount(); ++i)
        if (!db.FieldName(i).startsWith(QLatin1String("id_"), Qt::CaseInsensitive) &&
            !db.FieldName(i).startsWith(QLatin1String("consolidato"), Qt::CaseInsensitive))
            colonne.append(i);
    QStringList righe;
    righe.reserve(db.RecordCount());
    for (db.First(); !db.Eof(); db.Next())
    {
        QStringList valori;
        for (const int i : colonne)
            valori.append(KVTValoreImpronta(db.Fields(i)));
        righe.append(tabella + u'|' + valori.join(u'|'));
    }
    righe.sort();
    return righe;
}

/// The fingerprint (SHA-256, hexadecimal) of the payroll's rows, contract by contract; `righe`
/// receives their number.
inline QString KVTImprontaPaghe(int* righe = nullptr)
{
    QStringList numeri;
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT DISTINCT Contratti_Num FROM tb_Cedolini ORDER BY Contratti_Num"));
        for (db.First(); !db.Eof(); db.Next())
            numeri.append(db.Fields(0).AsString());
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    int n = 0;
    const QList<QPair<QString, QString>> tabelle = {{QStringLiteral("tb_Cedolini"), QStringLiteral("Contratti_Num")},
                                                    {QStringLiteral("tb_Movimenti"), QStringLiteral("Contratto_Num")},
                                                    {QStringLiteral("tb_Elaborato"), QStringLiteral("Contratto_Num")},
                                                    {QStringLiteral("tb_MovimentiForzature"),
                                                     QStringLiteral("Contratto_Num")}};
    for (const QString& numero : numeri)
        for (const auto& [tabella, colonna] : tabelle)
            for (const QString& riga : KVTRigheImpronta(tabella, colonna, numero))
            {
                hash.addData(riga.toUtf8());
                hash.addData("\n");
                ++n;
            }
    if (righe)
        *righe = n;
    return QString::fromLatin1(hash.result().toHex());
}
