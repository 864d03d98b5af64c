#pragma once

// Builders and readers shared by the tests of the payslip months, the batch run and their
// benchmarks: real contracts over the shipped 2025 rates, months issued as the issue command does,
// and a contract's rows read back.

#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "u_KVTAnagrafiche.h"
#include "kvt_test_archivio.h"
#include "kvt_test_calcolo.h"
#include "u_KVTDatabase.h"
#include "u_KVTUtils.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <tuple>
#include <utility>

namespace kvt_cedolini
{
/// Live-in carer, table A level BS, monthly pay, Monday to Saturday 9 hours, hired on 1 October
/// 2024, paid by the program from January 2025, thirteenth month paid in December.
inline SKVTDatiContratto Badante()
{
    SKVTDatiContratto c = kvt_calcolo::Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, 540, QDate(2025, 1, 1),
                                                 QDate(2024, 10, 1));
    c.DataIni = QDate(2025, 1, 1);
    c.DataPatrono = QDate(2000, 12, 7);
    c.Convivenza = 1;
    c.Pasti = 52;
    c.Pernott = 26;
    c.TredDicAuto = true;
    return c;
}

/// The live-in carer of table A level CS, Monday to Saturday 9 hours, board 52 meals and 26 nights,
/// hired on 1 October 2024, the program's first month `primo`.
inline SKVTDatiContratto Convivente(const QDate& primo)
{
    SKVTDatiContratto c = Badante();
    c.Livello_Cod = QStringLiteral("ACS");
    c.DataIni = primo;
    c.DataInizioVal = primo;
    return c;
}

/// Table C level B, hourly pay, Monday, Wednesday and Friday 4 hours, same dates.
inline SKVTDatiContratto Colf()
{
    SKVTDatiContratto c =
        kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 3, 5}, 240, QDate(2025, 1, 1), QDate(2024, 10, 1));
    c.DataIni = QDate(2025, 1, 1);
    return c;
}

/// The employer DAT1 (ROSSI ANA) and the worker DIP1 (POPESCU ANA), stored; false when either
/// is not.
inline bool SalvaDatoreEDipendente()
{
    bool salvate = true;
    for (const auto& [codice, cognome, datore] :
         {std::tuple{"DAT1", "ROSSI", true}, std::tuple{"DIP1", "POPESCU", false}})
    {
        SKVTDatiAnagrafica a = InizializzaDatiAnagrafica();
        a.Codice = QString::fromLatin1(codice);
        a.Cognome = QString::fromLatin1(cognome);
        a.Nome = QStringLiteral("ANA");
        a.FlgDatore = datore;
        a.FlgDipendente = !datore;
        a.DataNascita = QDate(1970, 4, 2);
        salvate = TKVTAnagrafiche().Salva(a) && salvate;
    }
    return salvate;
}

/// The revision of the contract in force on a day, as the payslip window loads it.
inline SKVTDatiContratto Revisione(const QString& numero, const QDate& giorno)
{
    return TKVTContratti().CaricaContratto(numero, giorno, 0, false, false, giorno, true);
}

/// Issues the contract's next `mesi` months as the issue command does.
inline void Emetti(const QString& numero, int mesi)
{
    TKVTCedolino cedolino;
    for (int i = 0; i < mesi; ++i)
    {
        const QDate mese = cedolino.ProssimoMese(Revisione(numero, DataNulla()));
        SCOPED_TRACE(mese.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(cedolino.CreaCedolino(Revisione(numero, mese), CalcolaInfoData(mese)));
    }
}

/// Contract i (from 0) of the batch runs and their benchmark: even ones a live-in carer, table A
/// level BS, monthly pay, Monday to Saturday 9 hours, board 52 meals and 26 nights, thirteenth
/// month paid in December; odd ones table C level B, hourly pay, Monday, Wednesday and Friday 4
/// hours. Hired in October 2024, paid by the program from January of `anno`.
inline SKVTDatiContratto ContrattoLotto(int i, int anno = 2025)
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

/// The first number a SELECT returns (0 without rows).
inline double Valore(const QString& sql, const QVariantList& parametri = {})
{
    TKVTDatabase db;
    db.Apri(sql, parametri);
    db.First();
    return db.Eof() ? 0 : db.Fields(0).AsFloat();
}

inline QStringList Stati(const QString& numero)
{
    int n = 0;
    QStringList stati;
    for (const SKVTCedolino& c : TKVTCedolino().ElencoCedolini(numero, DataNulla(), n))
        stati << c.Data.toString(QStringLiteral("MM")) + u' ' + c.Stato;
    return stati;
}

/// Sets OreGiorn of the revision starting on `inizio`: 0 makes an hourly month impossible to
/// compute ("ore giornaliere" is a divisor).
inline void OreGiornaliere(const QString& numero, const QDate& inizio, double ore)
{
    ASSERT_TRUE(TKVTDatabase().Query(
        QStringLiteral("UPDATE tb_Contratti SET OreGiorn = ? WHERE NumContratto = ? AND DataInizioVal = ?"), 1,
        {ore, numero, inizio}));
}
} // namespace kvt_cedolini
