#pragma once

// The payroll the benchmarks of the calculation, the month run and the prints measure on:
// contracts of two kinds and, for an archive, a year of payslip months issued and computed for each.

#include "kvt_bench_archivio.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_test_movimenti.h"
#include "u_KVTCalcolo.h"
#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTMovimenti.h"

/// Fills the archive: `contratti` contracts (kvt_cedolini::ContrattoLotto), their twelve payslip
/// months of the year issued (timetable days, holidays as FES, an hour of overtime every seventh
/// day, a holiday on the 10th, the hidden monthly values) and each month computed once.
inline void KVTRiempiPaghe(KVTArchivioBench& a, int contratti, int anno)
{
    KVTAccedi(0);
    TKVTMovimenti mov;
    TKVTDate date(1);
    {
        TKVTTransazione t;
        TKVTDatabase db;
        for (int i = 0; i < contratti; ++i)
        {
            const SKVTDatiContratto c = kvt_calcolo::Registra(kvt_cedolini::ContrattoLotto(i, anno));
            a.contratti.push_back(c);
            for (int mese = 1; mese <= 12; ++mese)
            {
                const QDate primo(anno, mese, 1);
                db.Query(QStringLiteral("INSERT INTO tb_Cedolini (Data, Contratti_Num, Trimestre) VALUES (?, ?, ?)"), 1,
                         {primo, c.NumContratto, (mese + 2) / 3});
                const SKVTIstruzioneSQL valori = mov.InserisciValoriMensili(c, mese, anno);
                db.Query(valori.Testo, 1, valori.Parametri);
                a.righe += 5;
                a.righe += ScriviGiorniMese(mov, date, c, mese, anno);
            }
        }
        t.Commit();
    }
    for (const SKVTDatiContratto& c : a.contratti)
        for (int mese = 1; mese <= 12; ++mese)
            TKVTCalcolo::ElaboraMese(c, mese, anno);
    TKVTDatabase().Query(QStringLiteral("ANALYZE"), 1);
}
