#pragma once

// The database of the earlier program as the import reads it, built for the tests: the nine
// tables with their columns, each declared by a Jet type, and the rows of a set of workers of
// every kind, stored through the reader's own conversions.

#include "u_KVTLettoreAccess.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>

/// The Jet types a copy declares: the whole-number columns, the number columns and the worker's
/// code.
struct TipiJet
{
    const char* nome;
    TKVTTipoJet intero;
    TKVTTipoJet numero;
    TKVTTipoJet codice;
};

using Riga = QMap<QString, QVariant>;
using Dati = QMap<QString, QList<Riga>>;

/// The copy of the earlier database with these rows; `senza` leaves a column out
/// ("Tabella.Colonna"). A whole-number column whose values the type cannot hold is a Long.
std::unique_ptr<TKVTCopiaAccess> Copia(const Dati& dati, const TipiJet& tipi, const QString& senza = QString());

/// Workers of every kind: complete data with a payslip history (0001), a second worker of the
/// same employer paid by the hour with an empty patron day (0002), a missing hiring date (0003),
/// a missing employer (0004), a dismissed worker (0005), an employer without tax code and a
/// patron day that is no date (0006), a timetable with a day that is no day (0007).
Dati DatiDiProva();

/// Long whole numbers, Double numbers, codes as Text.
extern const TipiJet kTipiBase;
