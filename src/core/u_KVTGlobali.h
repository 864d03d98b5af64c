#pragma once

#include "U_kvtdatatypes.h"

#include <QString>
#include <QStringList>

// Process-wide state shared by the whole program.

/// The logged-in user; the default user ("Guest", level -1) while nobody is logged in.
/// The log writer reads its name, every window and logic check reads its level.
extern SKVTUtente UtenteCorrente;

/// SQL forms of true and false read from the settings file (section DATABASE, keys
/// BoolStrTrue and BoolStrFalse); empty until read.
extern QString TestoSQLVero;
extern QString TestoSQLFalso;

/// The place names the persons and contract windows offer, filled once when the main window is
/// shown and emptied when it closes (empty before): Italian municipalities, foreign states and
/// province codes, in the order the database returns them, duplicates kept.
extern QStringList ListaComuni;
extern QStringList ListaStati;
extern QStringList ListaProvince;

/// The application's tag: 0 at start; 2 means that the start-up must end at once.
extern int TagApplicazione;

/// Tag value that ends the start-up.
inline constexpr int KVT_TAG_TERMINA = 2;

/// The program's name, the one every title and every PDF file it writes shows.
inline QString KVTNomeProgramma()
{
    return QStringLiteral("Mirtane & GRUV");
}
