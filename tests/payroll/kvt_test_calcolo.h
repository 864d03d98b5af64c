#pragma once

// Builders and readers shared by the calculation tests and its benchmark: contracts stored and
// read back as the payroll reads them, payslip months issued as the payslip months are, and the
// month's lines, accruals and forced quantities read back.
//
// The calculation tests (test_u_KVTCalcolo_*.cpp, one file a step of the engine) compute payslip
// months over the shipped rates: the 2025 minimum wages of the national contract for domestic
// work, the INPS contribution bands of 2025 (circular 29/2025), the sickness fund rate (0.02 an
// hour for the worker), the board values of 2025 (PASTO 2.31 a meal, PERNOTTAMENTO 1.98 a night)
// and the ISTAT revaluation coefficients of the TFR. Every expected figure is worked out by hand in
// the test from the published rule. The payslip lines are stored as printed (quantity x unit
// price to four decimals, rounded once to the cent; an amount alone to the cent); accruals and
// named values are not rounded, and are compared to the cent (kCent) unless said otherwise.

#include "U_kvtcontratti.h"
#include "kvt_test_movimenti.h"
#include "kvt_test_support.h"
#include "u_KVTCalcolo.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTMovimenti.h"

#include <QDate>
#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>

namespace kvt_calcolo
{
/// A contract revision starting on `inizio`: `minuti` minutes from 08:00 on the weekdays given
/// (1 Monday .. 7 Sunday), rest day Sunday, hired on `assunzione`, CUAF, open-ended, sickness
/// fund, no automatic seniority. The pay follows the minimum wage of `livello` unless the caller
/// sets PagaCollegataMinimo false with its own pay.
inline SKVTDatiContratto Contratto(const QString& livello, int metodo, std::initializer_list<int> giorni, int minuti,
                                   const QDate& inizio, const QDate& assunzione)
{
    SKVTDatiContratto c = ContrattoProva(QString(), metodo, giorni, minuti, assunzione);
    c.DataInizioVal = inizio;
    c.Datore.Codice = QStringLiteral("DAT1");
    c.Dipendente.Codice = QStringLiteral("DIP1");
    c.IndLuogoLav = QStringLiteral("Via Roma 1");
    c.CapLuogoLav = QStringLiteral("20100");
    c.CittaLuogoLav = QStringLiteral("MILANO");
    c.ProvLuogoLav = QStringLiteral("MI");
    c.Livello_Cod = livello;
    c.Cuaf = 1;
    c.TipoAssunzione = QStringLiteral("TEMPO INDETERMINATO");
    c.Convivenza = 0;
    c.ScattiAutomatici = false;
    return c;
}

/// Half a cent: accruals and named values compared to the cent.
constexpr double kCent = 0.005;

/// Board of a live-in worker in 2025: 52 meals x 2.31 + 26 nights x 1.98 = 120.12 + 51.48.
constexpr double kVittoAlloggio2025 = 52 * 2.31 + 26 * 1.98; // 171.60

/// Live-in carer, table A level BS (2025: 1003.99 a month), monthly pay, Monday to Saturday
/// 9 hours (54 a week), board 52 meals and 26 nights, patron saint 7 December (Milan), hired on
/// 1 October 2024.
inline SKVTDatiContratto Badante()
{
    SKVTDatiContratto c =
        Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, 540, QDate(2025, 1, 1), QDate(2024, 10, 1));
    c.DataPatrono = QDate(2000, 12, 7);
    c.Convivenza = 1;
    c.Pasti = 52;
    c.Pernott = 26;
    return c;
}

/// The live-in carer for monthly pay (0); for hourly pay (1) a help of table C level B (2025: 6.68
/// an hour), Monday, Wednesday and Friday 4 hours, hired on 1 October 2024.
inline SKVTDatiContratto BadanteOColf(int metodo)
{
    return metodo == 0 ? Badante()
                       : Contratto(QStringLiteral("CB"), 1, {1, 3, 5}, 240, QDate(2025, 1, 1), QDate(2024, 10, 1));
}

/// The opening balances of a contract taken over from the month of `inizio`, all still 0.
inline TKVTDatiStorici Storico(const SKVTDatiContratto& c, const QDate& inizio)
{
    TKVTDatiStorici storico;
    storico.Dati.Contratto = c;
    storico.Dati.DataInizioVal = c.DataInizioVal;
    storico.Dati.DataIni = inizio;
    return storico;
}

/// The contract hired on `assunzione` when that falls in the month of `primo` or later (its revision
/// then starts on `primo`), and dismissed on `licenziamento` when that is a date.
inline SKVTDatiContratto NelMese(SKVTDatiContratto c, const QDate& primo, const QDate& assunzione,
                                 const QDate& licenziamento)
{
    if (assunzione >= primo)
    {
        c.DataInizioVal = primo;
        c.DataAss = assunzione;
        c.DataIni = assunzione;
    }
    if (licenziamento.isValid())
        c.DataLic = licenziamento;
    return c;
}

/// The board of the month an hour: (meals x PASTO + nights x PERNOTTAMENTO) / (4.33 x weekly hours).
inline double VittoAlloggioOrario(const SKVTDatiContratto& c)
{
    return (c.Pasti * 2.31 + c.Pernott * 1.98) / (4.33 * c.OreSett);
}

/// Stores the revision (a new contract: the next number) and reads it back from vw_Contratti
/// as the payslip months do: pay resolved from the minimum wage, timetable and daily minutes.
inline SKVTDatiContratto Registra(const SKVTDatiContratto& c)
{
    TKVTContratti contratti;
    if (!contratti.SalvaContratto(c, false))
    {
        ADD_FAILURE() << "contratto non salvato";
        return c;
    }
    const SKVTDatiContratto salvato = contratti.ContrattoSalvato();
    return contratti.CaricaContratto(salvato.NumContratto, salvato.DataInizioVal, 0, false, false,
                                     salvato.DataInizioVal, false);
}

/// Issues a payslip month as the payslip months do: its header (open), one row of the default
/// worked type per working day of the timetable (holidays as FES) and the hidden monthly values.
inline void EmettiMese(const SKVTDatiContratto& c, int mese, int anno)
{
    const QDate primo(anno, mese, 1);
    TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_Cedolini (Data, Contratti_Num, Trimestre, Stato) "
                                        "VALUES (?, ?, ?, '')"),
                         1, {primo, c.NumContratto, (mese + 2) / 3});
    TKVTMovimenti mov;
    ASSERT_TRUE(mov.OperazioniAutomatiche(Wizard(c, 2, QStringLiteral("ORD"), primo, primo.addMonths(1).addDays(-1))));
    const SKVTIstruzioneSQL valori = mov.InserisciValoriMensili(c, mese, anno);
    ASSERT_TRUE(TKVTDatabase().Query(valori.Testo, 1, valori.Parametri));
}

/// Replaces the day's worked row with a row of another type holding the day's minutes.
inline void Sostituisci(const SKVTDatiContratto& c, const QDate& giorno, const QString& codice, bool azzerato = false)
{
    SKVTWizardMovimenti w = Wizard(c, 1, QStringLiteral("ORD"), giorno, giorno);
    w.MovimentiTipi_CodiceNuovo = codice;
    w.Azzerato = azzerato;
    ASSERT_TRUE(TKVTMovimenti().OperazioniAutomatiche(w));
}

/// Adds a row of `minuti` minutes of a type on a day.
inline void Aggiungi(const SKVTDatiContratto& c, const QDate& giorno, const QString& codice, double minuti)
{
    ASSERT_TRUE(TKVTMovimenti().OperazioniAutomatiche(Wizard(c, 2, codice, giorno, giorno, minuti)));
}

/// Computes a month through the entry point and fails the test when it does not succeed.
inline void Elabora(const SKVTDatiContratto& c, int mese, int anno)
{
    QString errore;
    ASSERT_TRUE(TKVTCalcolo::ElaboraMese(c, mese, anno, &errore)) << errore.toStdString();
}

/// One payslip line as stored.
struct Riga
{
    QString Voce;
    QString Categoria;
    double Riferimento = 0;
    QString UM;
    double ImportoBase = 0;
    double Competenze = 0;
    double Trattenute = 0;
    int Deposito = 0;

    bool operator==(const Riga&) const = default;
};

inline void PrintTo(const Riga& r, std::ostream* os)
{
    *os << r.Voce.toStdString() << " [" << r.Categoria.toStdString() << "] " << r.Riferimento << ' '
        << r.UM.toStdString() << " x " << r.ImportoBase << " = +" << r.Competenze << " -" << r.Trattenute
        << (r.Deposito ? " dep" : "");
}

/// The month's payslip lines in a fixed order (item, quantity, amounts).
inline QList<Riga> Righe(const QString& numero, int mese, int anno)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Voce, Categoria, Riferimento, UM, ImportoBase, Competenze, Trattenute, Deposito "
                           "FROM tb_Elaborato WHERE Contratto_Num = ? AND Mese = ? AND Anno = ? "
                           "ORDER BY Voce, Riferimento, ImportoBase, Competenze, Trattenute"),
            {numero, mese, anno});
    QList<Riga> righe;
    for (db.First(); !db.Eof(); db.Next())
        righe.append({db.Fields(0).AsString(), db.Fields(1).AsString(), db.Fields(2).AsFloat(), db.Fields(3).AsString(),
                      db.Fields(4).AsFloat(), db.Fields(5).AsFloat(), db.Fields(6).AsFloat(),
                      db.Fields(7).AsInteger()});
    return righe;
}

/// The month's lines of one item (several for the contribution bands).
inline QList<Riga> Voci(const QString& numero, int mese, int anno, const QString& voce)
{
    QList<Riga> r;
    for (const Riga& riga : Righe(numero, mese, anno))
        if (riga.Voce == voce)
            r.append(riga);
    return r;
}

/// The month's only line of an item; a line with an empty item (and a failure) when there is
/// not exactly one.
inline Riga Voce(const QString& numero, int mese, int anno, const QString& voce)
{
    const QList<Riga> r = Voci(numero, mese, anno, voce);
    EXPECT_EQ(r.size(), 1) << "voce " << voce.toStdString();
    return r.size() == 1 ? r.first() : Riga{};
}

/// The month's accrual of a code (the row on the 15th written by the calculation): quantity and
/// taxable base; NaN quantity when the month has none, and a failure when it has more than one.
struct Rateo
{
    double Quantita = 0;
    double Imponibile = 0;
};

inline Rateo Accantonamento(const QString& numero, const QString& codice, int mese, int anno)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Quantita, Imponibile FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                           "MovimentiTipi_Codice = ? AND Data = ? AND Speciale = -1"),
            {numero, codice, QDate(anno, mese, 15)});
    EXPECT_LE(db.RecordCount(), 1) << "ratei " << codice.toStdString();
    if (db.RecordCount() == 0)
        return {std::numeric_limits<double>::quiet_NaN(), 0};
    db.First();
    return {db.Fields(0).AsFloat(), db.Fields(1).AsFloat()};
}

/// A month's forced quantity of a code; NaN when there is none.
inline double Forzatura(const QString& numero, const QString& codice, int mese, int anno)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT QuantitaForzata FROM tb_MovimentiForzature WHERE Contratto_Num = ? AND "
                           "MovimentiTipi_Codice = ? AND Mese = ? AND Anno = ?"),
            {numero, codice, mese, anno});
    if (db.RecordCount() == 0)
        return std::numeric_limits<double>::quiet_NaN();
    db.First();
    return db.Fields(0).AsFloat();
}

/// Everything the calculation of a contract writes, as text rows in a fixed order: payslip
/// lines, movements, forced quantities. Two states compare equal when a run changed nothing.
inline QStringList Stato(const QString& numero)
{
    QStringList stato;
    const auto leggi = [&](const QString& sql)
    {
        TKVTDatabase db;
        db.Apri(sql, {numero});
        for (db.First(); !db.Eof(); db.Next())
        {
            QStringList campi;
            for (int i = 0; i < db.FieldCount(); ++i)
                campi.append(db.Fields(i).AsString());
            stato.append(campi.join(u'|'));
        }
    };
    leggi(QStringLiteral("SELECT Anno, Mese, Voce, Categoria, Riferimento, UM, ImportoBase, Competenze, Trattenute, "
                         "Deposito FROM tb_Elaborato WHERE Contratto_Num = ? "
                         "ORDER BY Anno, Mese, Voce, Riferimento, ImportoBase, Competenze, Trattenute"));
    leggi(QStringLiteral("SELECT Data, MovimentiTipi_Codice, Quantita, QuantitaOriginale, Deposito, Speciale, "
                         "Nascosto, Imponibile, Azzerato, Automatico, SettCompetenzaContr, MeseCompetenzaContr, "
                         "AnnoCompetenzaContr FROM tb_Movimenti WHERE Contratto_Num = ? "
                         "ORDER BY Data, MovimentiTipi_Codice, Speciale, Quantita"));
    leggi(QStringLiteral("SELECT Anno, Mese, MovimentiTipi_Codice, QuantitaForzata, QuantitaForzataPercentuale FROM "
                         "tb_MovimentiForzature WHERE Contratto_Num = ? ORDER BY Anno, Mese, MovimentiTipi_Codice"));
    return stato;
}
} // namespace kvt_calcolo

/// The calculation tests' fixture: an administrator logged in, on SQLite and on PostgreSQL.
class TKVTCalcoloTest : public KVTTestAmministratore
{
};
