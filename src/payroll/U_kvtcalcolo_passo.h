#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTImporti.h"
#include "u_KVTPreavviso.h"
#include "u_KVTRigheConQuantita.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <stdexcept>
#include <string>

class TKVTDatabase;
class TKVTMemoryArray;
class TKVTMovimentiElenco;

/// The failure of a calculation step: the cause in the user's words, where it was raised, and,
/// once the run has added them, the step, the contract and the month. A step never returns a
/// failure quietly: it throws this, and the run that catches it undoes the whole month.
class EKVTCalcolo : public std::runtime_error
{
  public:
    EKVTCalcolo(const QString& causa, const char* file, int riga);

    /// The cause alone ("ore settimanali del contratto pari a 0 …").
    QString Causa() const { return m_causa; }
    /// The source file (its name) and line that raised it.
    QString File() const { return m_file; }
    int Riga() const { return m_riga; }
    QString Passo() const { return m_passo; }

    /// Names the step, the contract and the month; the text becomes
    /// `Passo "retribuzione", contratto 00001, mese 03/2025: <cause>`. A context already set
    /// stays.
    void ImpostaContesto(const QString& passo, const QString& numContratto, int mese, int anno);
    /// The text shown and logged.
    QString Testo() const { return QString::fromStdString(m_testo); }
    const char* what() const noexcept override { return m_testo.c_str(); }

  private:
    QString m_causa;
    QString m_file;
    int m_riga = 0;
    QString m_passo;
    std::string m_testo;
};

/// Raises EKVTCalcolo with the cause and the place it was raised from.
#define KVT_ERRORE_CALCOLO(causa) EKVTCalcolo((causa), __FILE__, __LINE__)

/// One payslip line (a row of tb_Elaborato) as a step writes it: exactly one of the two amount
/// columns, Competenze (earnings) or Trattenute (deductions); the other keeps its default.
struct SKVTRigaElaborato
{
    QString Voce;            ///< movement code ("ORD", "FER") or computed item ("_SCATTI", "_CONTRIBUTI")
    QString Categoria;       ///< the item type's category, a fixed one, or empty
    double Riferimento = 0;  ///< quantity in the unit: hours, days, 1 for an amount, a band's hours
    QString UM;              ///< "ORE", "GG", "VALUTA" or empty
    double ImportoBase = 0;  ///< unit price or rate, euro
    double Importo = 0;      ///< the amount, euro
    bool Trattenuta = false; ///< the amount is withheld (Trattenute) rather than earned (Competenze)
};

/// The contribution rows (INPS or the sickness fund) a computed month used, under their item word
/// ("_CONTRIBUTI", "_CASSAMAL"): each row's values in the order of
/// TKVTCalcoloTrattenute::ColonneContributi().
struct SKVTRigheContributi
{
    QString NumContratto;
    int Anno = 0;
    int Mese = 0;
    QString Voce;
    QList<QVariantList> Righe;
};

/// The payslip lines of a calculation run, kept while it lasts and stored together at its end:
/// one statement instead of one per step. While one lives on this thread, ScriviRighe keeps the
/// lines of each step (checked as they come) with the step's name; Scrivi() stores them all, and
/// a read of the month's lines during the run (the holidays paid) stores them first
/// (ScriviRaccolte). When the database refuses the statement, the lines are stored again step by
/// step, so that the failure names the step whose line was refused, as a write of its own would.
/// The month's contribution rows are kept the same way and stored after the lines, replacing those
/// of an earlier computation: one statement to delete, one to insert, whatever the steps.
/// It also keeps the day lines of each month's pay, whatever step wrote them, so that Chiudi
/// writes the month's rounding line once every day line is known.
class TKVTRaccoltaRighe
{
  public:
    TKVTRaccoltaRighe();
    /// Lines not stored are dropped: the run has failed and its unit of work is undone.
    ~TKVTRaccoltaRighe();
    TKVTRaccoltaRighe(const TKVTRaccoltaRighe&) = delete;
    TKVTRaccoltaRighe& operator=(const TKVTRaccoltaRighe&) = delete;

    /// The step whose lines come next.
    void ImpostaPasso(const QString& passo) { m_passo = passo; }
    /// Keeps the contribution rows of a contract month under their item word, in place of any
    /// kept before under the same month and word.
    void AggiungiContributi(SKVTRigheContributi righe);
    /// Stores the lines kept; throws EKVTCalcolo (with its step) or EKVTDatabase.
    void Scrivi();
    /// The end of the run: adds the rounding line of each month's pay the run wrote (code "ARR",
    /// KVTArrotondamentoPagaMensile over its day lines: the cents between the whole the days pay
    /// at the unrounded day rate and the lines as they are stored; none when they agree), under
    /// the step of the month's last day line, then stores every line (Scrivi). Only a month that
    /// pays the whole monthly pay has one (its day lines share out the 26 days of a whole month,
    /// TKVTMovimentiElenco::GiorniDelMese); a month of fewer days, hired or dismissed within it,
    /// pays its day lines as they are printed, days x the printed day rate, without a rounding line.
    void Chiudi();
    /// The net of a contract month as its payslip will print it: the earnings less the deductions
    /// of the lines this run wrote for it (each as stored), with the rounding line Chiudi will add.
    double Netto(const QString& numContratto, int mese, int anno) const;

    /// The collection of this thread, nullptr when none is open.
    static TKVTRaccoltaRighe* Attiva();
    /// Stores what the open collection of this thread keeps, if any.
    static void ScriviRaccolte();

  private:
    friend class TKVTCalcoloPasso;
    /// Stores the payslip lines kept.
    void ScriviGruppi();

    struct Gruppo
    {
        QString Passo;
        QString NumContratto;
        int Mese = 0;
        int Anno = 0;
        QList<SKVTRigaElaborato> Righe;
    };
    /// The day lines of one month's pay, unrounded, as KVTArrotondamentoPagaMensile reads them.
    struct PagaMensile
    {
        QString Passo;
        QString NumContratto;
        int Mese = 0;
        int Anno = 0;
        QString Categoria;
        QList<SKVTRigaGiorni> Righe;
    };
    /// The amounts of the lines of one contract month, as stored.
    struct Importi
    {
        QString NumContratto;
        int Mese = 0;
        int Anno = 0;
        double Competenze = 0;
        double Trattenute = 0;
    };
    QList<Gruppo> m_gruppi;
    QList<SKVTRigheContributi> m_contributi;
    QList<PagaMensile> m_paghe;
    QList<Importi> m_importi;
    QString m_passo;
    TKVTRaccoltaRighe* m_precedente = nullptr;
};

/// Base of the twelve steps of a calculation run (TKVTCalcolo). A step reads the month's
/// movement list and the run's named values, writes payslip lines into tb_Elaborato and accrual
/// movements into tb_Movimenti, and leaves named values for the steps after it. Amounts are
/// euro in double precision and a step never rounds them: the payslip lines are rounded where
/// they are written (ScriviRighe), the named values and accruals stay unrounded; hours are hours
/// (stored minutes / 60), days are days.
///
/// Esegui returns true when the step did its work or had nothing to do in the month, false only
/// where the rules give a step's result as false (nothing due in the month); a step that cannot
/// do its work throws EKVTCalcolo (a database error reaches the run as EKVTDatabase). The
/// helpers below are the pieces the steps share.
class TKVTCalcoloPasso
{
  public:
    virtual ~TKVTCalcoloPasso() = default;

    virtual bool Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria) = 0;

    /// The named values the step reads from the run's memory; each must have been written by an
    /// earlier step of the run (when the month holds the codes behind it). Empty for the steps
    /// that read only the movement list.
    virtual QStringList NomiLetti() const { return {}; }

    // Shared pieces -------------------------------------------------------------------------------

    /// Writes payslip lines of the list's contract and month, all in one statement (nothing for
    /// an empty list). Refuses (EKVTCalcolo), writing none of them, a figure that is not a finite
    /// number, so no infinite or NaN amount is ever stored. Every line is stored as the papers
    /// print it, whatever step computed it: a line that prints its quantity and unit price
    /// (KVTRigaConQuantita) gets the unit price to four decimals and the amount quantity x that
    /// price rounded once to the cent (KVTImportoRiga); any other line its amount rounded to the
    /// cent (and, with a quantity of 1, the same unit price). The quantity stays as computed. The
    /// day lines of the month's pay (earnings in days, the notice indemnity and the overtime days
    /// apart) are kept, unrounded, for the rounding line of the run (TKVTRaccoltaRighe::Chiudi).
    static void ScriviRighe(const TKVTMovimentiElenco& elenco, const QList<SKVTRigaElaborato>& righe);
    /// A line of an amount: quantity 1, "VALUTA", unit price and amount the amount.
    static SKVTRigaElaborato RigaImporto(const QString& voce, const QString& categoria, double importo);
    /// ScriviRighe of one line.
    static void ScriviRiga(const TKVTMovimentiElenco& elenco, const SKVTRigaElaborato& riga);

    /// The month's total of the code, nullptr when the month has no row of it.
    static const SKVTMovimentoTotale* Totale(const TKVTMovimentiElenco& elenco, const QString& codice);
    /// The paid quantity (the total's QuantitaUtile, a forced quantity included) of every total
    /// of the code, summed; 0 without one.
    static double Quantita(const TKVTMovimentiElenco& elenco, const QString& codice);
    /// The board and lodging of a whole month in euro, the rate the day, hour and thirteenth-month
    /// figures are worked out from: meals ("_PASTI") x PASTO + nights ("_PERNOTT") x
    /// PERNOTTAMENTO, each count the contract's (the total's QuantitaUnita) or the month's typed
    /// one. A part month of hiring or dismissal counts the whole month's here.
    static double VittoAlloggio(const TKVTMovimentiElenco& elenco);
    /// The board and lodging the month gives in euro: the meals and nights of its totals
    /// (QuantitaUtile: a part month's follow its days of employment, a typed count wins) at PASTO
    /// and PERNOTTAMENTO. Equal to VittoAlloggio in a whole month.
    static double VittoAlloggioDelMese(const TKVTMovimentiElenco& elenco);

    /// The function allowance of levels D and DS for the month; 0 in a month without it. The
    /// contract makes it part of the minimum pay of those levels, so with monthly pay it follows
    /// the monthly pay: the month's value (the quantity of "INDENNITAFUNZIONE", forced to the
    /// level's allowance) times QuotaPagaMensile. `giornateNormali` false gives the amount its line
    /// pays; true the amount the thirteenth-month and TFR bases take, where the days of sickness,
    /// maternity and injury count as normal days (those bases value them at the pay the worker
    /// would have had). With hourly pay the month's value whole.
    static double IndennitaFunzione(const TKVTMovimentiElenco& elenco, bool giornateNormali);
    /// The function allowance of a whole month (the quantity of "INDENNITAFUNZIONE", forced to the
    /// level's allowance), whatever days the month pays: the figure a day's rate and the
    /// thirteenth-month base take. 0 in a month without it.
    static double IndennitaFunzioneIntera(const TKVTMovimentiElenco& elenco);
    /// The share of a whole month's pay that the month pays under monthly pay, from 0 to 1: its
    /// days paid by the employer over 26 (a part month of hiring or dismissal pays its days of
    /// employment), each at its type's Moltiplicatore (ORD, FES, FER, PRGG, INF whole, MAL100
    /// whole, MAL50 half), never more than a whole month, less the share the unpaid hours (ASS)
    /// take off the monthly pay (hours x PagaOra x Moltiplicatore / PagaMen). `giornateNormali`
    /// counts the days of sickness (MAL, MAL50, MAL100), maternity (MAT) and injury (INAIL) whole.
    static double QuotaPagaMensile(const TKVTMovimentiElenco& elenco, bool giornateNormali);
    /// The share of the month spent on compulsory maternity (MAT), at most 1: under monthly pay its
    /// days over the days the month shares out (TKVTMovimentiElenco::GiorniDelMese: 26, a part
    /// month's days of employment); under hourly pay the days typed over the timetable's days of
    /// the month's employment (TKVTMovimentiElenco::ContaGiorniLavorativi by timetable).
    static double QuotaMaternita(const TKVTMovimentiElenco& elenco);
    /// The pay of a whole month as the monthly pay shares it out, in euro: the monthly pay,
    /// superminimum, seniority increments, the month's function allowance and the board of a whole
    /// month. With hourly pay the monthly pay is PagaMen (the hourly pay x 4.33 x the weekly hours)
    /// and the superminimum and increments an hour count for 4.33 x the weekly hours.
    static double MeseGlobale(const TKVTMovimentiElenco& elenco);
    /// The pay of a whole month of the revision `contratto` in euro: its monthly pay, superminimum
    /// and seniority increments `scatti` (for hourly pay PagaMen, and superminimum and increments an
    /// hour counting 4.33 x its weekly hours), plus a whole month's function allowance `indennita`
    /// and board `vittoAlloggio`. Reads nothing.
    static double MeseGlobale(const SKVTDatiContratto& contratto, double scatti, double indennita,
                              double vittoAlloggio);
    /// The pay of a whole month of the revision the end's notice was decided on, in euro: MeseGlobale
    /// of TKVTMovimentiElenco::ContrattoPreavviso with every figure its own (pay, superminimum,
    /// weekly hours, its seniority ValoreScattiPreavviso, its level's function allowance, its meals
    /// and nights at the month's PASTO and PERNOTTAMENTO, a count typed for the month winning, as in
    /// VittoAlloggio); MeseGlobale of the month when the month's revision decided it.
    static double MesePreavviso(const TKVTMovimentiElenco& elenco);
    /// What one holiday day is worth, as a day taken in the month is paid: a 26th of MeseGlobale (a
    /// day paid carries a 26th of the function allowance, in a part month too). The notice
    /// indemnity of notice days marked on the working days of the notice is paid at it too.
    static double GiornataFerie(const TKVTMovimentiElenco& elenco);
    /// What one calendar day of the pay the end's notice was decided on is worth: a 30th of
    /// MesePreavviso, the whole month of the revision in force on the end's day. The notice is
    /// counted in calendar days: its indemnity for the days of a notice paid in lieu, and the
    /// indemnity of the notice a resigning worker did not work, are paid at it.
    static double GiornoDiCalendario(const TKVTMovimentiElenco& elenco);
    /// The end of the relationship recorded for the list's contract (KVTCessazioneRegistrata) when
    /// the list's month is the month of its dismissal; Presente false in any other month, which
    /// reads nothing.
    static SKVTCessazioneRegistrata CessazioneDelMese(const TKVTMovimentiElenco& elenco);

    /// `dividendo` / `divisore`; a divisor of 0 (or not a number) refuses the month with a cause
    /// naming `divisore` as `cosa` ("ore settimanali", "ore giornaliere").
    static double Dividi(double dividendo, double divisore, const QString& cosa);

    /// True when the contract has a dismissal date and it lies in the list's month.
    static bool MeseLicenziamento(const TKVTMovimentiElenco& elenco);
    /// True for the month (1..12) of `anno` that holds the term of a fixed-term contract ending the
    /// relationship with no end recorded (KVTTermineNelMese, the term being the relationship's last
    /// day, KVTUltimoGiornoRapporto: no later revision goes on with it): the relationship's last
    /// month, whose settlement waits for the end to be recorded. Reads nothing.
    static bool MeseDelTermine(const SKVTDatiContratto& contratto, int mese, int anno);
    /// The 15th of the list's month, where the month's accruals are stored.
    static QDate Quindici(const TKVTMovimentiElenco& elenco);
    /// The 15th of the list's month, or the hiring day when that is later, or the dismissal day
    /// when that is earlier (and after the hiring): the day of a settlement movement.
    static QDate GiornoLiquidazione(const TKVTMovimentiElenco& elenco);
    /// GiornoLiquidazione of a contract and month.
    static QDate GiornoLiquidazione(const SKVTDatiContratto& contratto, int mese, int anno);

    /// The days the month counts for its accruals (holidays, thirteenth month, TFR): the paid
    /// quantities of ORD, PRGG, INF, INAIL, MAT, FES, PROR, VISMED, FORM and FER, FER left out in
    /// the dismissal month and, unless `ferieAzzerateContano`, when its total is zeroed; with
    /// hourly pay (MetodoRetribuzione 1) the hours of ORD, PROR, VISMED and FORM are turned into
    /// days by the contract's daily hours (0 daily hours with such hours refuses the month). The
    /// sickness days, paid (MAL100, MAL50) or not (MAL), count while the job is kept
    /// (MalattiaMese).
    static double GiorniContati(const TKVTMovimentiElenco& elenco, bool ferieAzzerateContano);

    /// The sickness codes, paid in full (MAL100), at half (MAL50) or not at all (MAL).
    static const QStringList& CodiciMalattia();
    /// The codes of the days the thirteenth-month and TFR bases value at the pay of a normal day
    /// whatever the employer pays for them (civil code art. 2120, third paragraph): sickness
    /// (CodiciMalattia), compulsory maternity (MAT) and injury paid by INAIL (INAIL).
    static const QStringList& CodiciGiornataNormale();

    /// The month's sickness against the job-retention period of the year of 365 days ending with
    /// the month's last sickness day.
    struct SKVTMalattiaMese
    {
        double Giorni = 0;          ///< sickness days recorded in the month (rows of MAL, MAL50, MAL100)
        double GiorniOltre = 0;     ///< of them, the days beyond the retention period
        double QuantitaContata = 0; ///< the paid quantity of those codes that counts for the accruals
    };
    /// The sickness days of the month (MAL, MAL50, MAL100), and how many fall within the
    /// retention period (u_KVTMalattia.h: 10, 45 or 180 calendar days by the service at the
    /// month's 1st). The days a month uses of it are the days its header counts against job
    /// retention (GGMalattia, typed in the page) or, when more, its calendar days of sickness: the
    /// days with a sickness row and the days between two of them without rows or with only a
    /// festivity (rest days, days off the timetable, holidays). The sickness of the 365 days
    /// ending with the month's last sickness day before the month (earlier months, the opening
    /// balance of a contract taken over) uses it first (u_KVTConservazionePosto.h), and in the
    /// month the first days come first. The quantity counted is the share of each code's paid
    /// quantity (QuantitaUtile, a forced quantity included) that its days within the period carry;
    /// a code with a quantity and no day counts whole. Reads the database only in a month with
    /// sickness days.
    static SKVTMalattiaMese MalattiaMese(const TKVTMovimentiElenco& elenco);
    /// True when the month earns its accruals. A month of hiring or of the relationship's last day
    /// (KVTUltimoGiornoRapporto) that the employment does not cover whole earns them when it covers
    /// 15 calendar days of it or more (u_KVTFrazioneMese.h); any other month when the counted days
    /// are more than 13 with monthly pay, more than half the month's working days with hourly pay.
    /// False under any other pay method.
    static bool MeseMaturato(const TKVTMovimentiElenco& elenco, double giorniContati);

    /// Stores the month's accrual row of the code (one per contract and month, on the 15th,
    /// Speciale -1): updates it in place, or inserts it; Quantita and QuantitaOriginale =
    /// `quantita`, Imponibile when given. Opening balances dated the same day are not touched.
    static void SalvaAccantonamento(const TKVTMovimentiElenco& elenco, const QString& codice, double quantita,
                                    std::optional<double> imponibile);
    /// One accrual of SalvaAccantonamenti.
    struct SKVTAccantonamento
    {
        QString Codice;
        double Quantita = 0;
        std::optional<double> Imponibile;
    };
    /// SalvaAccantonamento of several codes, in order, with as few statements as the rows allow:
    /// the rows that may be there changed in one statement, the missing ones added in one.
    static void SalvaAccantonamenti(const TKVTMovimentiElenco& elenco, const QList<SKVTAccantonamento>& voci);

    /// Replaces the movement of the request's code, kind and day (its Speciale, no opening
    /// balance) by the request's one: the automatic operations "Elimina valori" and then
    /// "Inserisci valori" on that one day. A movement not written refuses the month.
    static void SostituisciMovimento(SKVTWizardMovimenti richiesta);
    /// Removes the movement of the request's code, kind and day (no opening balance): the
    /// automatic operation "Elimina valori" on that one day.
    static void EliminaMovimento(SKVTWizardMovimenti richiesta);

    /// Runs a command on the database object; a database that cannot be reached refuses the
    /// month (a refused statement throws EKVTDatabase).
    static void Comando(TKVTDatabase& db, const QString& sql, const QVariantList& parametri);

    /// Refuses the month when a value about to be stored is not a finite number.
    static void RichiediFinito(double valore, const QString& cosa);
};
