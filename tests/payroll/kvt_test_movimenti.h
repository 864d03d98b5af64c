#pragma once

// Builders and readers shared by the movement tests.

#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTMovimenti.h"

#include <QDate>
#include <QList>
#include <QString>
#include <initializer_list>
#include <ostream>

/// A contract revision in memory: `minuti` minutes from 08:00 on each weekday of `giorni`
/// (1 Monday .. 7 Sunday), rest day Sunday, no patron day, hired on `assunzione`.
inline SKVTDatiContratto ContrattoProva(const QString& numero, int metodo, std::initializer_list<int> giorni,
                                        int minuti, const QDate& assunzione)
{
    SKVTDatiContratto c = InizializzaDatiContratto();
    c.NumContratto = numero;
    c.DataInizioVal = QDate(assunzione.year(), assunzione.month(), 1);
    c.DataAss = assunzione;
    c.DataIni = assunzione;
    c.MetodoRetribuzione = metodo;
    c.GiornoRip = 7;
    c.DataPatrono = DataNulla();
    c.Dipendente.Cognome = QStringLiteral("ROSSI");
    c.Dipendente.Nome = QStringLiteral("ANNA");
    for (int g : giorni)
    {
        SKVTOrariDiLavoro f = InizializzaOrariDiLavoro();
        f.Contratti_NumContratto = numero;
        f.NumGiornoSet = g;
        f.OraDa = 480;
        f.OraA = 480 + minuti;
        f.NumOre = minuti;
        c.OrariDiLavoro.append(f);
    }
    c.OrariDiLavoroCount = static_cast<int>(c.OrariDiLavoro.size());
    c.GiorniLavorativiSettimana = static_cast<int>(c.OrariDiLavoro.size());
    c.MinutiGiornalieri = metodo == 0 ? minuti * c.OrariDiLavoroCount / 6.0 : minuti;
    c.OreSett = minuti * c.OrariDiLavoroCount / 60;
    return c;
}

/// Live-in, monthly pay, Monday to Saturday 8 hours, rest day Sunday, patron saint on 07/12,
/// hired in 2020.
inline SKVTDatiContratto Convivente(const QString& numero = QStringLiteral("00001"))
{
    SKVTDatiContratto c = ContrattoProva(numero, 0, {1, 2, 3, 4, 5, 6}, 480, QDate(2020, 1, 1));
    c.DataPatrono = QDate(2000, 12, 7);
    return c;
}

/// Hourly pay, Monday, Wednesday and Friday 3 hours, rest day Sunday, patron saint on 04/12,
/// hired in 2020.
inline SKVTDatiContratto AOre(const QString& numero = QStringLiteral("00001"))
{
    SKVTDatiContratto c = ContrattoProva(numero, 1, {1, 3, 5}, 180, QDate(2020, 1, 1));
    c.DataPatrono = QDate(2000, 12, 4);
    return c;
}

/// Contract i (from 0) of the benchmarks, numbered from "00001": even ones live-in, monthly pay
/// 1100 euro, Monday to Saturday 8 hours, 52 meals and 26 nights a month; odd ones hourly pay 7.50
/// euro, Monday, Wednesday and Friday 3 hours. Rest day Sunday, hired in 2020.
inline SKVTDatiContratto ContrattoAlternato(int i)
{
    const QString numero = QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
    SKVTDatiContratto c = i % 2 == 0 ? ContrattoProva(numero, 0, {1, 2, 3, 4, 5, 6}, 480, QDate(2020, 1, 1))
                                     : ContrattoProva(numero, 1, {1, 3, 5}, 180, QDate(2020, 1, 1));
    c.Pasti = i % 2 == 0 ? 52 : 0;
    c.Pernott = i % 2 == 0 ? 26 : 0;
    c.PagaMen = 1100;
    c.PagaOra = 7.5;
    return c;
}

/// Stores the revision's row in tb_Contratti (what the views read of a contract: number, dates,
/// board).
inline void RegistraContratto(const SKVTDatiContratto& c)
{
    TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_Contratti (NumContratto, DataInizioVal, DataAss, DataIni, "
                                        "DataLic, Pasti, Pernott) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         1, {c.NumContratto, c.DataInizioVal, c.DataAss, c.DataIni, c.DataLic, c.Pasti, c.Pernott});
}

/// One stored movement as the tests compare it.
struct RigaMovimento
{
    QDate Data;
    QString Codice;
    double Quantita = 0;
    int Deposito = 0;
    int Speciale = 0;

    bool operator==(const RigaMovimento&) const = default;
};

inline void PrintTo(const RigaMovimento& r, std::ostream* os)
{
    *os << r.Data.toString(Qt::ISODate).toStdString() << ' ' << r.Codice.toStdString() << ' ' << r.Quantita << " dep "
        << r.Deposito << " spec " << r.Speciale;
}

/// The contract's rows of tb_Movimenti by day and code (optionally of one code only).
inline QList<RigaMovimento> Righe(const QString& numero, const QString& codice = QString())
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Data, MovimentiTipi_Codice, Quantita, Deposito, Speciale FROM tb_Movimenti "
                           "WHERE Contratto_Num = ? AND (? = '' OR MovimentiTipi_Codice = ?) "
                           "ORDER BY Data, MovimentiTipi_Codice, ID_Giorni"),
            {numero, codice.isNull() ? QStringLiteral("") : codice, codice.isNull() ? QStringLiteral("") : codice});
    QList<RigaMovimento> righe;
    for (db.First(); !db.Eof(); db.Next())
        righe.append({db.FieldByName(QStringLiteral("Data")).AsDate(),
                      db.FieldByName(QStringLiteral("MovimentiTipi_Codice")).AsString(),
                      db.FieldByName(QStringLiteral("Quantita")).AsFloat(),
                      db.FieldByName(QStringLiteral("Deposito")).AsInteger(),
                      db.FieldByName(QStringLiteral("Speciale")).AsInteger()});
    return righe;
}

/// A movement of the contract on a day.
inline SKVTMovimento Movimento(const QString& numero, const QDate& data, const QString& codice, double quantita,
                               int speciale = 0, int deposito = 0)
{
    SKVTMovimento m = InizializzaMovimento();
    m.Contratto_Num = numero;
    m.Data = data;
    m.MovimentiTipi_Codice = codice;
    m.Quantita = quantita;
    m.Speciale = speciale;
    m.Deposito = deposito;
    return m;
}

/// A bulk operation on the contract over a period.
inline SKVTWizardMovimenti Wizard(const SKVTDatiContratto& c, int operazione, const QString& codice, const QDate& dal,
                                  const QDate& al, double quantita = 0)
{
    SKVTWizardMovimenti w = InizializzaWizardMovimenti();
    w.Contratto = c;
    w.Operazione = operazione;
    w.MovimentiTipi_Codice = codice;
    w.Dal = dal;
    w.Al = al;
    w.Quantita = quantita;
    return w;
}

/// Forces a month's quantity of a type of the contract.
inline void Forza(const QString& numero, const QString& codice, int mese, int anno, double quantita,
                  double percentuale = 0)
{
    TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_MovimentiForzature (Contratto_Num, MovimentiTipi_Codice, Anno, "
                                        "Mese, QuantitaForzata, QuantitaForzataPercentuale) VALUES (?, ?, ?, ?, ?, ?)"),
                         1, {numero, codice, anno, mese, quantita, percentuale});
}

/// The days of a month of the benchmarks' contracts: the timetable's minutes on each working day,
/// holidays as FES, the 10th as a holiday taken (FER), an hour of daytime overtime every seventh
/// day. Returns the rows written.
inline int ScriviGiorniMese(TKVTMovimenti& mov, TKVTDate& date, const SKVTDatiContratto& c, int mese, int anno)
{
    int righe = 0;
    for (QDate d(anno, mese, 1); d.month() == mese; d = d.addDays(1))
    {
        const int minuti = mov.OreGiorno(d, c);
        if (minuti == 0)
            continue;
        QString descrizione;
        const bool festivo = date.GiornoFestivo(d, descrizione, c) != 0;
        SKVTMovimento m = Movimento(c.NumContratto, d,
                                    festivo         ? QStringLiteral("FES")
                                    : d.day() == 10 ? QStringLiteral("FER")
                                                    : QStringLiteral("ORD"),
                                    minuti);
        mov.Salva(m, true);
        ++righe;
        if (d.day() % 7 == 0)
        {
            m.MovimentiTipi_Codice = QStringLiteral("STR25");
            m.Quantita = 60;
            mov.Salva(m, true);
            ++righe;
        }
    }
    return righe;
}
