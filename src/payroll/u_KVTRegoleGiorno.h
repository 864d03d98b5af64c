#pragma once

#include "U_kvtdatatypes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

/// An ordinary row of a day (Speciale 0, not an opening balance), as the rules of a day read it.
struct SKVTRigaGiorno
{
    QString Codice;
    double Quantita = 0; ///< minutes
    bool Azzerato = false;
};

/// What the rules of a day do once the movement asked for is written: the types whose rows of the
/// day go, the minutes added to the day's ordinary work, and what to tell the user.
struct SKVTSeguitoGiorno
{
    QStringList Elimina;
    double Ordinario = 0;
    QString Avviso;
};

/// The rules of one day of the month page's operations (TKVTMovimenti::OperazioniManuali): what a
/// movement type is to the day, and whether a movement may be written on a day that holds given
/// rows, with what must follow it. It reads nothing: the caller gives the movement catalogue, the
/// day's rows and the timetable's minutes of the weekday.
///
///  * A whole-day absence (a type counted in days that is not work, Categoria "NON_LAVORATO",
///    Comportamento 2, not zeroed) replaces the day's ordinary work (the default worked type) and
///    its hours of leave or absence; it is refused on a day that holds one already, and so are the
///    ordinary work and the hour absences.
///  * Unpaid absence ("ASS") is taken off the day's ordinary work, which keeps the day's time: with
///    monthly pay it is brought back to the timetable's minutes when it holds less; with hourly pay
///    an ordinary work lowered below the timetable is taken to hold the absence already and is
///    raised by it, up to the timetable. The day's absence may not exceed its ordinary work, nor
///    may ordinary work be written below the day's absence.
///  * A day holds 24 hours at most: the hours of its ordinary work, of its overtime and other work
///    paid by the whole hour (Categoria "LAVORATO", Moltiplicatore 1 or more: a type paid at a
///    fraction of the hour, such as the night supplement ORD20, is an increase on hours another row
///    holds), and of its leave and absences counted in hours (Categoria "NON_LAVORATO", counted in
///    hours) but unpaid absence, whose hours are taken off the ordinary work. A movement that would
///    bring them past 24 hours is refused, naming the day, the hours it holds and the most it may
///    take; a day stored with more cannot be paid (OltreIlGiorno).
///  * A day typed for a movement lies within the relationship: not before the hiring (DataAss),
///    not after its last day (KVTUltimoGiornoRapporto, when after the hiring: the recorded end,
///    DataLic, or with none recorded the term of a fixed-term contract that ends on it, which a
///    revision of the contract with a later term extends). Only what a clerk or an import types for
///    a day is bound so (RigaDelGiorno); the program's own rows that stand for a month or a balance
///    are not: the hidden monthly values and the accruals (Speciale 1, -1), the opening balances
///    and the row of the take-over week (Deposito 1), the hidden rows a settlement books (Nascosto).
class TKVTRegoleGiorno
{
  public:
    /// What a day holds: the day's ordinary work, an absence of the whole day, an absence or leave
    /// counted in hours, anything else.
    enum class TKVTGenere
    {
        Altro,
        Lavoro,
        Intera,
        Oraria,
    };

    /// `tipi` the movement catalogue, `codiceLavorato` the default worked type, `pagaOraria` the
    /// contract's pay by the hour (MetodoRetribuzione 1).
    TKVTRegoleGiorno(SKVTElencoTipiMovimento tipi, QString codiceLavorato, bool pagaOraria);

    /// The code of unpaid absence.
    static const QString& CodiceAssenza();

    TKVTGenere Genere(const QString& codice, bool azzerato) const;
    /// The type's description, or its code when it has none.
    QString Nome(const QString& codice) const;

    /// The rules for `quantita` minutes of `codice` (zeroed or not) about to be written on `giorno`,
    /// which holds `righe` (without the rows a replacement takes away) and whose weekday has
    /// `orario` minutes in the timetable: the reason it cannot be written, or empty with what must
    /// follow in `seguito`.
    QString Verifica(const QDate& giorno, const QList<SKVTRigaGiorno>& righe, double orario, const QString& codice,
                     double quantita, bool azzerato, SKVTSeguitoGiorno& seguito) const;
    /// Removing the day's ordinary work (`codice`) from a day that holds `righe`: its unpaid
    /// absence goes too, and the user is told.
    SKVTSeguitoGiorno Rimozione(const QDate& giorno, const QList<SKVTRigaGiorno>& righe, const QString& codice) const;

    /// True when the minutes of a row of `codice` (zeroed or not) are hours the day holds.
    bool OreDelGiorno(const QString& codice, bool azzerato) const;
    /// The minutes of `righe` that are hours of the day.
    double MinutiDelGiorno(const QList<SKVTRigaGiorno>& righe) const;
    /// True for a row typed for its day: an ordinary row (Speciale 0, not an opening balance) that
    /// is not hidden.
    static bool RigaDelGiorno(const SKVTMovimento& riga);
    /// How `giorno` lies outside the relationship of `contratto`, in words that name the day and the
    /// date it falls outside ("il giorno 04/10/2026 viene prima dell'assunzione del 05/10/2026", "il
    /// giorno 25/11/2025 viene dopo la cessazione del rapporto del 21/11/2025", "il giorno 16/07/2026
    /// viene dopo il 15/07/2026, giorno in cui il rapporto cessa alla scadenza del termine del
    /// contratto a tempo determinato"); empty within it.
    static QString FuoriDalRapporto(const QDate& giorno, const SKVTDatiContratto& contratto);
    /// Why a day typed outside the relationship cannot take a movement of `codice` ("Il giorno
    /// 04/10/2026 viene prima dell'assunzione del 05/10/2026: non vi si può registrare …"); after a
    /// fixed term with no end recorded it closes with how the relationship goes on ("Per prorogare
    /// il rapporto, creare una revisione del contratto con un termine successivo."); empty within it.
    QString RifiutoFuoriDalRapporto(const QDate& giorno, const SKVTDatiContratto& contratto,
                                    const QString& codice) const;
    /// Why a month holding `riga` cannot be paid: the row typed for a day outside the relationship
    /// ("il giorno 04/10/2026 viene prima dell'assunzione del 05/10/2026 e ha un movimento di …";
    /// after a fixed term with no end recorded "… eliminarlo nella pagina del cedolino o prorogare il
    /// rapporto con una revisione del contratto con un termine successivo."); empty for a row within
    /// it or for one the rule leaves alone (RigaDelGiorno).
    QString MeseConGiornoFuori(const SKVTMovimento& riga, const SKVTDatiContratto& contratto) const;

    /// Why a day stored with `righe` cannot be paid: "il giorno 10/07/2025 ha 50:00 …" when they
    /// hold more than 24 hours; empty when they fit.
    QString OltreIlGiorno(const QDate& giorno, const QList<SKVTRigaGiorno>& righe) const;

  private:
    QString Ore(double minuti) const;
    /// Verifica without the bound of 24 hours.
    QString Compatibile(const QDate& giorno, const QList<SKVTRigaGiorno>& righe, double orario, const QString& codice,
                        double quantita, bool azzerato, SKVTSeguitoGiorno& seguito) const;
    /// The bound of 24 hours for `quantita` minutes of `codice` written on a day that holds `righe`,
    /// with what `seguito` asks.
    QString Entro24Ore(const QDate& giorno, const QList<SKVTRigaGiorno>& righe, const QString& codice, double quantita,
                       bool azzerato, const SKVTSeguitoGiorno& seguito) const;

    SKVTElencoTipiMovimento m_tipi;
    QString m_codiceLavorato;
    bool m_pagaOraria = false;
};
