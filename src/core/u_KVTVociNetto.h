#pragma once

#include <QString>

// The payslip lines of deductions a month's pay cannot bear. A payslip never asks the worker to
// sign a negative net: the part of the deductions beyond the month's pay is carried to the next
// payslip of the contract, or, with none after it (the month the relationship ends), owed by the
// worker to the employer. None of these lines is pay: the gross, the contributions and the
// accruals do not see them; the net does.

/// The line that brings a month's net to 0,00, in its earnings: the deductions left over, to be
/// withheld by the next payslip ("TRATTENUTE NON RECUPERATE NEL MESE, DA RECUPERARE NEL CEDOLINO
/// SUCCESSIVO").
inline QString KVTVoceTrattenuteNonRecuperate()
{
    return QStringLiteral("_NONRECUPERATE");
}

/// The line of the next payslip that withholds them ("RECUPERO TRATTENUTE NON RECUPERATE NEL
/// CEDOLINO PRECEDENTE").
inline QString KVTVoceRecuperoTrattenute()
{
    return QStringLiteral("_RECUPERO");
}

/// The line of the relationship's last month (its end's, or the month a fixed term's term falls
/// in), in its earnings: the deductions left over that the worker owes the employer ("TRATTENUTE
/// NON RECUPERATE A FINE RAPPORTO").
inline QString KVTVoceTrattenuteDovute()
{
    return QStringLiteral("_DOVUTO");
}

/// True for the three items above.
inline bool KVTVoceNetto(const QString& voce)
{
    return voce == KVTVoceTrattenuteNonRecuperate() || voce == KVTVoceRecuperoTrattenute() ||
           voce == KVTVoceTrattenuteDovute();
}
