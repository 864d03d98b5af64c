#pragma once

#include "U_kvtdatatypes.h"

#include <QString>

/// The catalogue of movement types: every event of a payslip month (hours worked, overtime,
/// holidays, sickness, allowances, accruals) is a movement of one of these types. The system
/// only reads it: vw_MovimentiTipi holds the types offered by default, vw_MovimentiTipiAll
/// every type.
class TKVTMovimentiTipi
{
  public:
    /// The catalogue in display order (Ordinamento, then Descrizione): every type with
    /// `tutti`, else the types offered by default. The element IDs are not read.
    static SKVTElencoTipiMovimento Elenco(bool tutti);
    /// Elenco(false).
    static SKVTElencoTipiMovimento ElencoDefault();
    /// A copy of the first element whose code equals `codice` (letter case counts); the
    /// default type (empty code, Comportamento -1) when none does.
    static SKVTTipoMovimento TrovaInElenco(const SKVTElencoTipiMovimento& elenco, const QString& codice);
    /// The default main type for a kind of day ("LAVORATO", "FESTIVO"; blanks only or empty
    /// count as "LAVORATO"): of the main types marked for it, the one added last. Empty when
    /// there is none.
    static QString CodicePredefinito(const QString& tipoGiorno);

    /// The type with that code among all types; the default type when there is none.
    SKVTTipoMovimento Trova(const QString& codice);

    /// "code=value" lines (CR LF between them, none at the end) of one column of the default
    /// types, for a name=value list: Azzerabile as "True"/"False". Only the catalogue's own
    /// columns are answered; any other name gives the empty text.
    QString ListaValori(const QString& colonna);
    QString ListaAzzerabile() { return ListaValori(QStringLiteral("Azzerabile")); }
    QString ListaFraseAzzeramento() { return ListaValori(QStringLiteral("FraseAzzeramento")); }
    QString ListaDescrizione() { return ListaValori(QStringLiteral("Descrizione")); }
};
