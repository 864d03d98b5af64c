#pragma once

// The payroll the benchmarks of the calculation, the month run and the prints measure on:
// contracts of two kinds and, for an archive, a year of payslip months issued and computed for each.

#include "kvt_bench_archivio.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_movimenti.h"
#include "u_KVTCalcolo.h"
#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTMovimenti.h"

/// Contract i of the archive. Even contracts: live-in carer, table A level BS, monthly pay,
/// Monday to Saturday 9 hours, board 52 meals and 26 nights, thirteenth month paid in December.
/// Odd ones: table C level B, hourly pay, Monday, Wednesday and Friday 4 hours. Hired in October
/// of the year before, paid by the program from January of the year, rest day Sunday.
inline SKVTDatiContratto KVTContrattoPaghe(int i, int anno)
{
    const bool convivente = i % 2 == 0;
    SKVTDatiContratto c = convivente ? kvt_calcolo::Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, 540,
                                                              QDate(anno, 1, 1), QDate(anno - 1, 10, 1))
                                     : kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 3, 5}, 240,
                                                              QDate(anno, 1, 1), QDate(anno - 1, 10, 1));
    c.DataIni = QDate(anno, 1, 1);
    c.Convivenza = convivente ? 1 : 0;
    c.Pasti = convivente ? 52 : 0;
    c.Pernott = convivente ? 26 : 0;
    c.TredDicAuto = convivente;
    return c;
}

/// Fills the archive: `contratti` contracts, their twelve payslip months of the year issued
/// (timetable days, holidays as FES, an hour of overtime every seventh day, a holiday on the 10th,
/// the hidden monthly values) and each month computed once.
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
            const SKVTDatiContratto c = kvt_calcolo::Registra(KVTContrattoPaghe(i, anno));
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
