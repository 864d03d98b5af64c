#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTRegoleGiorno.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

/// What the caller read of one day of a bulk operation, as TKVTOperazioneGiorno asks for it.
struct SKVTGiornoOperazione
{
    QDate Data;
    /// The day's holiday class for the contract (TKVTDate::GiornoFestivo: 0 working day, 1
    /// holiday, 2 rest day, 3 holiday on the rest day, 4 patron saint); read when LeggeClasse().
    int Classe = 0;
    /// The day's ordinary rows (Speciale 0, not opening balances); read when LeggeRighe().
    QList<SKVTRigaGiorno> Righe;
    /// The quantity of the replaced type's rows of the day, of the operation's Speciale and
    /// deposit kind (0 when the day holds none); read when LeggeQuantitaSostituita().
    double QuantitaSostituita = 0;
};

/// What one day of a bulk operation does, in the order it is done: the rows of `Elimina` are
/// removed, the row `Scrivi` is written (added to the day's row, or overwriting an opening
/// balance), then what the day's rules ask follows (`Seguito`).
struct SKVTDecisioneGiorno
{
    enum class TKVTEsito
    {
        Nulla,     ///< nothing to do (operation -1, a replacement without codes)
        Eseguito,  ///< the day's work is below
        Fallito,   ///< the day cannot be done: the run fails
        Rifiutato, ///< the day's rules refuse it: `Motivo` says why
    };

    TKVTEsito Esito = TKVTEsito::Nulla;
    QString Motivo;
    /// The rows removed: those of its contract, day, code (every code when empty), Speciale and
    /// deposit kind (TKVTMovimenti::Elimina).
    std::optional<SKVTMovimento> Elimina;
    /// The row written (TKVTMovimenti::Aggiorna).
    std::optional<SKVTMovimento> Scrivi;
    /// Whether a missing row of `Scrivi` is created: a zero ordinary row is not, the clean-up
    /// would only remove it; an existing one takes the flags all the same.
    bool Crea = false;
    SKVTSeguitoGiorno Seguito;
    /// A working day of the timetable in a period that a replacement leaves as it is because it
    /// holds, in place of the type replaced, an absence of the whole day: that absence's name in
    /// small letters ("festività"), for the user to read at the end. Empty for the other days left
    /// (the rest day, a festivity on a day without work).
    QString Lasciato;
};

/// What a replacement asked on the month page takes away and puts in its place, as the movement
/// dialog shows it before OK. Over one day the value clicked goes: its type and minutes; over a
/// period the type goes from each day that holds it, and only those days change.
struct SKVTAnteprimaSostituzione
{
    /// A replacement with both types: the rest below is filled.
    bool Valida = false;
    /// Over several days.
    bool Periodo = false;
    QString CodiceTolto;
    QString DescrizioneTolta;
    /// Minutes of the value clicked (one day).
    double QuantitaTolta = 0;
    QString CodiceMesso;
    QString DescrizioneMessa;
    /// Minutes of the type put in its place; over a period 0 stands for the minutes each day held.
    double QuantitaMessa = 0;
    /// The type changes: the value clicked is removed, not changed, and "Inserisci valori" would
    /// keep it beside the new one.
    bool TipoCambiato = false;

    bool operator==(const SKVTAnteprimaSostituzione&) const = default;
};

/// The decision of each day of a bulk movement operation (TKVTMovimenti::OperazioniAutomatiche):
/// what the day holds once the operation has passed over it. It reads nothing and writes
/// nothing: the caller gives the operation, the movement catalogue and the default codes, and
/// for each day what LeggeClasse(), LeggeRighe() and LeggeQuantitaSostituita() ask it to read.
///
///  * 0 "Elimina valori": the day's rows of the operation's code (every type when empty), with
///    the operation's Speciale and deposit kind, are removed.
///  * 1 "Sostituisci valori": nothing when either code is empty; otherwise the day's rows of the
///    code are removed and their quantity (or `QuantitaNuova` when not 0) is added to an
///    ordinary row of the new code, with the operation's Azzerato; a day outside the relationship
///    is refused on its own and left over a period, as an insert's. With the rules of a day (what
///    the user asks on the month page) only a day that holds the code changes: one that holds none
///    is refused on its own (there is nothing to replace: an insert adds) and left over a period,
///    named (Lasciato) when the timetable schedules work on it and it holds an absence of the whole
///    day instead (a festivity on a working day).
///  * 2 "Inserisci valori": `Quantita` is added to the day's row of the code (an opening balance
///    is overwritten when `Deposito` is set), with the operation's Deposito, Speciale, Azzerato,
///    Automatico and Nascosto; an empty code fails. A row typed for its day (TKVTRegoleGiorno::
///    RigaDelGiorno: Speciale 0, no opening balance, not hidden) on a day outside the relationship
///    (before DataAss, after its last day KVTUltimoGiornoRapporto) is refused on its own
///    (Rifiutato, naming the day and the date it falls outside) and left, whatever its type
///    forces, over a period. `Quantita` 0 stands for the minutes the
///    timetable schedules on the weekday (MinutiProgrammati), or 1e-08 (a day present with no
///    time) on a holiday, a rest day or a patron saint without schedule; -1e-08 stands for the
///    contract's MinutiGiornalieri. Over more than one day:
///     - a day before the hiring (DataAss) or after the relationship's last day (the recorded
///       end DataLic, or with none the term of a fixed-term contract that ends on it:
///       KVTUltimoGiornoRapporto; when after the hiring) gets nothing;
///     - a working day keeps the quantity;
///     - with the default "LAVORATO" type, a holiday on the rest day becomes a row of the default
///       "FESTIVO" type of 1e-08, or of MinutiGiornalieri when the contract charges it
///       (AddebitoFERNG); a holiday or the patron saint becomes a "FESTIVO" row of the quantity,
///       or 1e-08 when the timetable schedules nothing that day; without a "FESTIVO" type in the
///       catalogue the day fails;
///     - the rest day, and the holidays of any other type, get 0.
///    A type's ForzaQuantita, when not 0, replaces the quantity of a day within the relationship
///    (of any day for the rows the program keeps apart: opening balances, hidden rows). A row of 0 is
///    not created where missing (an opening balance is).
///  * any other operation does nothing.
/// In the rules' words the operation's MovimentiTipi_Codice is CodiceMovimento,
/// MovimentiTipi_CodiceNuovo CodiceSostitutivo, QuantitaNuova QuantitaSostitutiva (minutes), and
/// the contract's MinutiGiornalieri MinutiGiorn.
/// With the rules of a day (an operation the user asks for on the month page, on ordinary rows
/// of Speciale 0) a row about to be written is checked by TKVTRegoleGiorno against the day's rows
/// (for a replacement, without the rows it removes) and the timetable's minutes of the weekday:
/// a day it refuses is Rifiutato, and what it asks follows the row; removing the day's ordinary
/// work takes its unpaid absence with it. A row of 0 changes nothing and is not checked.
class TKVTOperazioneGiorno
{
  public:
    /// `operazione` the bulk operation (its codes are taken trimmed and in upper case), `tipi`
    /// the movement catalogue, `codiceLavorato` and `codiceFestivo` the default types of
    /// categories "LAVORATO" and "FESTIVO" (empty when none), `regoleGiorno` true for an
    /// operation the user asks for on the month page (TKVTMovimenti::OperazioniManuali).
    TKVTOperazioneGiorno(const SKVTWizardMovimenti& operazione, SKVTElencoTipiMovimento tipi, QString codiceLavorato,
                         QString codiceFestivo, bool regoleGiorno);

    /// The operation, its codes trimmed and in upper case.
    const SKVTWizardMovimenti& Operazione() const { return m_operazione; }
    /// True when the operation covers one day only (Dal is Al).
    bool UnGiorno() const { return m_unGiorno; }
    /// The default type of category "LAVORATO", the day's ordinary work.
    const QString& CodiceLavorato() const { return m_codiceLavorato; }

    /// Whether each day needs its holiday class (an insert with a code).
    bool LeggeClasse() const;
    /// Whether each day needs its ordinary rows (the rules of a day apply to the operation).
    bool LeggeRighe() const;
    /// Whether each day needs the quantity of the rows it replaces (a replacement with both codes
    /// and no QuantitaNuova; with the rules of a day, every replacement with both codes: whether
    /// the day holds the code at all).
    bool LeggeQuantitaSostituita() const;

    /// What the operation does on the day `giorno` (read as the Legge… functions ask).
    SKVTDecisioneGiorno Decidi(const SKVTGiornoOperazione& giorno) const;

    /// What the replacement `operazione` takes away and puts in its place (Valida false for any
    /// other operation, or a replacement without both codes). The value clicked is `Quantita`
    /// minutes of `MovimentiTipi_Codice`; `QuantitaNuova` minutes of `MovimentiTipi_CodiceNuovo`
    /// take its place, or, when 0, as many as it held.
    static SKVTAnteprimaSostituzione Anteprima(const SKVTWizardMovimenti& operazione);

    /// The minutes the contract's timetable schedules for the work of the date's weekday (its first
    /// OrariDiLavoroCount slots, TKVTOrariDiLavoro::MinutiDelGiorno): a night's morning on the next
    /// day is the night's work; 0 when none.
    static int MinutiProgrammati(const QDate& data, const SKVTDatiContratto& contratto);

  private:
    /// A row of the operation's contract and day with its Deposito and Speciale.
    SKVTMovimento Riga(const QDate& giorno) const;
    SKVTDecisioneGiorno Elimina(const SKVTGiornoOperazione& giorno) const;
    SKVTDecisioneGiorno Sostituisci(const SKVTGiornoOperazione& giorno) const;
    SKVTDecisioneGiorno Inserisci(const SKVTGiornoOperazione& giorno) const;
    /// The quantity of an insert on the day: `q` for a working day; 0, or the code and quantity
    /// of the default "FESTIVO" type, outside the employment and on the days that are not.
    double QuantitaDelPeriodo(const SKVTGiornoOperazione& giorno, double q, int programmati, QString& codice) const;

    SKVTWizardMovimenti m_operazione;
    SKVTElencoTipiMovimento m_tipi;
    QString m_codiceLavorato;
    QString m_codiceFestivo;
    bool m_unGiorno = false;
    bool m_regole = false;
    TKVTRegoleGiorno m_regoleGiorno;
};
