#pragma once

#include <QtGlobal>

// Sickness under the national contract for domestic work. Within a calendar year the worker is
// paid a number of sickness days and keeps the job for a longer period (conservazione del posto),
// both by the service at the start of the month: up to 180 days of service 8 paid days and 10
// days of retention, up to 730 days 10 and 45, beyond 15 and 180. Sickness days within the
// retention period are days of service for the holiday, thirteenth-month and TFR accruals; days
// beyond it are not.

/// The service band: 0 up to 180 days of service, 1 up to 730, 2 beyond.
inline int KVTFasciaMalattia(qint64 giorniServizio)
{
    return giorniServizio <= 180 ? 0 : giorniServizio <= 730 ? 1 : 2;
}

/// The sickness days paid in a calendar year.
inline double KVTGiorniMalattiaPagati(qint64 giorniServizio)
{
    static constexpr double kPagati[] = {8, 10, 15};
    return kPagati[KVTFasciaMalattia(giorniServizio)];
}

/// The days of job retention in a calendar year.
inline double KVTGiorniConservazionePosto(qint64 giorniServizio)
{
    static constexpr double kConservazione[] = {10, 45, 180};
    return kConservazione[KVTFasciaMalattia(giorniServizio)];
}

/// The text the page gives for a month whose sickness goes beyond the retention period; %1 the
/// sickness days of the month beyond it.
inline constexpr const char* kKVTMalattiaOltreConservazione =
    "Malattia oltre il periodo di conservazione del posto: i giorni di malattia del mese oltre il periodo (%1) non "
    "maturano ferie, tredicesima e TFR.";
