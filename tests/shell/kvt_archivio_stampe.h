#pragma once

// What the upgrade test's fixture keeps of the papers a release printed (kvt_genera_archivio
// writes it, test_U_kvtupdater_archivio.cpp reads it): one line per value of the datasets of a
// paper, "<paper> <contract> <year> <quarter> | <dataset> | <row> | <column> | <value>".

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

/// A value of a printed dataset as the prints file writes it: "NULL", a number with 15 significant
/// digits, a date as ISO text, any other value as its text with its line breaks written "\n".
inline QString ValoreStampato(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("NULL");
    switch (v.typeId())
    {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    default:
        return v.toString().replace(u'\n', QStringLiteral("\\n"));
    }
}

/// The head of the lines of one paper.
inline QString TestaStampa(const QString& chiave, const QString& numero, int anno, int trimestre)
{
    return QStringLiteral("%1 %2 %3 %4").arg(chiave, numero).arg(anno).arg(trimestre);
}
