#pragma once

#include <QString>
#include <QVariantList>

/// One SQL statement as the logic classes compose it: the text, with a "?" for every value,
/// and the values bound to those marks in order. Nothing the user typed ever becomes SQL text.
struct SKVTIstruzioneSQL
{
    QString Testo;
    QVariantList Parametri;

    bool operator==(const SKVTIstruzioneSQL&) const = default;
};
