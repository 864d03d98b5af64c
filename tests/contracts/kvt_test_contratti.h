#pragma once

// Builders shared by the contract tests.

#include "U_kvtdatatypes.h"

#include <QDate>
#include <QList>
#include <initializer_list>

/// A person with its roles (not stored).
inline SKVTDatiAnagrafica Persona(const char* codice, const char* cognome, const char* nome, bool datore,
                                  bool dipendente, bool assistita = false)
{
    SKVTDatiAnagrafica a = InizializzaDatiAnagrafica();
    a.Codice = QString::fromLatin1(codice);
    a.Cognome = QString::fromLatin1(cognome);
    a.Nome = QString::fromLatin1(nome);
    a.FlgDatore = datore;
    a.FlgDipendente = dipendente;
    a.FlgPersAssistita = assistita;
    return a;
}

/// One slot of a timetable: weekday (1 Monday .. 7 Sunday), start and end in minutes.
inline SKVTOrariDiLavoro Fascia(int giorno, int da, int a)
{
    SKVTOrariDiLavoro f = InizializzaOrariDiLavoro();
    f.NumGiornoSet = giorno;
    f.OraDa = da;
    f.OraA = a;
    f.NumOre = a - da;
    return f;
}

inline void ImpostaOrario(SKVTDatiContratto& c, const QList<SKVTOrariDiLavoro>& fasce)
{
    c.OrariDiLavoro = fasce;
    c.OrariDiLavoroCount = static_cast<int>(fasce.size());
}

/// Slots of `minuti` minutes from 08:00 on the weekdays given.
inline QList<SKVTOrariDiLavoro> Orario(std::initializer_list<int> giorni, int minuti)
{
    QList<SKVTOrariDiLavoro> fasce;
    for (int g : giorni)
        fasce.append(Fascia(g, 480, 480 + minuti));
    return fasce;
}

/// A complete monthly-pay revision of table A level BS (live-in), 20 hours a week, with the
/// persons DAT1 (employer) and DIP1 (worker).
inline SKVTDatiContratto Contratto(const QDate& inizio = QDate(2025, 1, 1))
{
    SKVTDatiContratto c = InizializzaDatiContratto();
    c.DataInizioVal = inizio;
    c.Datore.Codice = QStringLiteral("DAT1");
    c.Dipendente.Codice = QStringLiteral("DIP1");
    c.IndLuogoLav = QStringLiteral("Via Roma 1");
    c.CapLuogoLav = QStringLiteral("20100");
    c.CittaLuogoLav = QStringLiteral("MILANO");
    c.ProvLuogoLav = QStringLiteral("MI");
    c.Qualifiche_ID = 19;
    c.Livello_Cod = QStringLiteral("ABS");
    c.Cuaf = 0;
    c.DataAss = QDate(2025, 1, 10);
    c.DataIni = QDate(2025, 1, 10);
    c.TipoAssunzione = QStringLiteral("TEMPO INDETERMINATO");
    c.DataPatrono = QDate(2000, 12, 7);
    c.GiornoRip = 7;
    c.MetodoRetribuzione = 0;
    c.Convivenza = 1;
    c.SedeInps = QStringLiteral("MILANO");
    c.CodInps = QStringLiteral("123");
    ImpostaOrario(c, Orario({1, 2, 3, 4, 5}, 240));
    return c;
}
