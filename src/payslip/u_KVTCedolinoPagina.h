#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTDate.h"

#include <QList>
#include <QPair>
#include <QString>
#include <array>
#include <optional>
#include <vector>

/// The nine boxes of the month page, in the order the page places them. Each has its toggle in
/// the payslip window and its key in the section BoxCedolino of the settings file.
enum class TKVTBoxCedolino
{
    RiepilogoTotali,
    RiepilogoCedolinoMensile,
    PremiAnticipiLiquidazioni,
    TFR,
    RiepilogoFerie,
    RiepilogoPermessi,
    Tredicesima,
    OrariDiLavoro,
    DatiDelContratto,
};
inline constexpr int KVT_NUMERO_BOX_CEDOLINO = 9;

/// The key of a box in the section BoxCedolino ("RiepilogoTotali" ...).
QString KVTChiaveBoxCedolino(TKVTBoxCedolino box);

/// What the payslip window shows of a contract's month, as the page reads it: the contract's
/// payslip headers (newest first, entry k = item k of the month list), the month and year shown,
/// the contract revision in force on the month's 1st with its three persons and timetable, the
/// month's three leave records, the month's per-type totals and the page settings.
struct SKVTStatoPagina
{
    QList<SKVTCedolino> Cedolini;
    int Mese = 0;
    int Anno = 0;
    SKVTDatiContratto Contratto = InizializzaDatiContratto();
    SKVTDatiPermesso PermessoMalattia = InizializzaDatiPermesso();
    SKVTDatiPermesso PermessoVisiteMediche = InizializzaDatiPermesso();
    SKVTDatiPermesso PermessoFormazione = InizializzaDatiPermesso();
    QList<SKVTMovimentoTotale> TotaliMovimenti;
    /// The month's sickness days beyond the job-retention period, which accrue nothing
    /// (TKVTCalcoloPasso::MalattiaMese); a warning says so.
    double GiorniMalattiaOltreConservazione = 0;
    /// The month's festivities inside unpaid leave, not paid (TKVTMovimentiElenco::FestivitaNonPagate);
    /// a warning says so.
    QList<QDate> FestivitaNonPagate;
    /// Why the notice indemnity of the month is not due (KVTTestoSenzaPreavviso), empty when it is
    /// or the month has none; a warning says so.
    QString SenzaPreavviso;
    /// Which boxes the page shows, in page order (TKVTBoxCedolino).
    std::array<bool, KVT_NUMERO_BOX_CEDOLINO> Box{true, true, true, true, true, true, true, true, true};
    /// Boxes per row of the box table, 2 to 6; 1 (a row break after every box) when none is chosen.
    int BoxPerRiga = 2;
};

/// The month page of the payslip window: the body of the HTML page (without html, head and body
/// elements) that the window puts into the template "Data/ModelloHTML.html". From top to bottom:
/// the warnings about the contract, the day grid of the month in two halves, and the table of the
/// boxes the user chose (totals, monthly summary with its forced quantities, bonuses and advances,
/// TFR, holiday counters with sickness, hourly leave, thirteenth month, timetable, contract data).
///
/// Every cell, day heading, row title and the month's title are links of the in-page protocol
/// ("#?action=select_value&…"), and the boxes hold GET forms to "#" (TKVTAzioniCedolino reads
/// both). Every link carries the contract, month and year of the page ("ced", "mese", "anno"),
/// so that the window can refuse a command that does not belong to the month it shows. Link
/// values are percent-encoded; every text that comes from the database is HTML-escaped. The
/// markup is well-formed (void elements closed, attributes quoted) so it can be read back as XML
/// once "&nbsp;" is given a meaning.
///
/// Numbers are written with the decimal comma. Money is written as the printed documents write it
/// (Euro: "€ 1.147,92", each amount rounded to the cent, every total the sum of the amounts shown
/// above it, u_KVTImporti); an accrual (TFR, thirteenth month) by cumulative rounding: its balance
/// is the stored running total to the cent and the month's share that balance less the one before,
/// so the rows of a box add up month after month and the payout is the balance shown. Rates and
/// unit amounts with up to four decimals (Tariffa: "€ 5,1058"); days, hours and items with at most
/// two decimals (Giorni: "2,17"), hours stored as minutes as "HH:MM" (rounded to the nearest
/// minute). The editable fields show the same figures (ValoreCampo) and read back what is typed.
/// Icons are the files of the folder "Icone" beside "Temp", reached as "../Icone/<file>".
///
/// The builder only reads: the payslip lines (tb_Elaborato), the month's movements and forced
/// quantities, the movement-type catalogue (read once per builder) and the holidays (one query per
/// month, through one date service); in the month of a dismissal, the replacements of a provisional
/// TFR settlement (tb_TFRProvvisorio) and the coefficients they await. A caller creates one per page; database errors travel as
/// EKVTDatabase.
class TKVTPaginaCedolino
{
  public:
    explicit TKVTPaginaCedolino(const SKVTStatoPagina& stato);

    /// The page body of the header at `indice` of the state's headers: warnings, the grid of
    /// days 1..H with the month's title line, the grid of days H+1..N (H = (N + 1) div 2 for a
    /// month of N days), then the box table, P boxes per row (a row break after every P-th box
    /// shown). "<h1>Nessun cedolino selezionato</h1>" for an index outside the list.
    QString ComponiPagina(int indice);

    /// The block of warnings about the contract (leave used beyond the entitlement, sickness
    /// beyond the job-retention period, the level after
    /// twelve months, a gross pay below the minimum wage in force on the month's 1st
    /// (TKVTContratti::AvvisoMinimo), expired identity documents and residence permits, the
    /// allowances of the BS and care levels, the maternity note of a forced thirteenth month, in
    /// the month of the week across the take-over of a contract taken over the days of that week
    /// the contributions counted, KVTTestoSettimanaPresaInCarico, the term of a fixed-term contract
    /// in the month with no end recorded, TKVTCalcoloPasso::MeseDelTermine: the month is the
    /// relationship's last;
    /// in the month of the dismissal, a TFR settled provisionally,
    /// TKVTLiquidazioneTFRProvvisoria::Testo, and, once the coefficient it awaited is entered, that
    /// the month is to be computed again);
    /// empty without warnings.
    QString HtmlAvvisi();
    /// The grid of days `primo` to `ultimo` (at most the month's last day) of the header at
    /// `indice`: a heading row of days, then one row per type of the month's ordinary, not hidden
    /// movements, in the types' order. With `titolo` the month's title line comes first.
    QString HtmlGrigliaMese(int indice, int primo, int ultimo, bool titolo);
    /// "Riepilogo totali": the month's payslip lines with the gross and net totals and the taxable
    /// bases of the month's accruals; a notice for a month not computed; empty for a computed month
    /// without lines. The gross total is the sum of the amounts shown, the net one that less the
    /// deductions shown: the figures of the printed payslip. The seniority increments say how many
    /// at what amount each, the INPS contributions and the sickness fund the hours they are charged
    /// on at what amount an hour ("CONTRIBUTI INPS (QUOTA LAVORATORE) (156 ore × 0,31)"), as the
    /// payslip prints them beside the amount.
    QString HtmlRiepilogoTotali(int indice, const QString& icona);
    /// "Riepilogo cedolino mensile": the month's types with their useful quantity, and a field for
    /// forcing the types counted in days (form "input_riassunto"); empty when no type is listed.
    /// The holidays settled at the dismissal (FERLIC) show the days the payslip pays out ("GG"); the
    /// notice indemnity (INDPRE) the days the month pays, its forced days when forced.
    QString HtmlRiepilogoMensile(int indice, const QString& icona);
    /// "Premi, anticipi e altri valori": the month's values of the category
    /// "VALORE_MENSILE_AUTOMATICO" with a field each (form "input_valorimensili"); empty without
    /// rows. A value forced as a percentage of its accrual shows what the accrual holds
    /// ("Accantonato"): in an open month the balance before it (the month has accrued nothing yet),
    /// while that stands.
    QString HtmlPremiAnticipi(int indice, const QString& icona);
    /// The accrual box of a movement code ("TFR", "FER", "TREDICESIMA") at the end of the month:
    /// the balance (four rows, or the year's layout), the liquidation fields when asked, the
    /// sickness box for "FER" and, in mode 1, the history of the code's payments. A month not
    /// consolidated shows no figure of its own (RiepilogoMeseAperto): a month reopened keeps the
    /// accruals of its former computation stored until it is computed again, and they no longer
    /// stand; the payout forced in the month (the liquidation field) is the clerk's and shows.
    QString HtmlAccumulatore(int indice, const QString& codice, const QString& titolo, int modo, bool liquidazione,
                             bool quattroRighe, bool annuale, const QString& icona);
    /// A leave box: entitlement, used, remaining; for the title "Malattia" also the form of the
    /// month's sickness days counted against job retention and the two job-retention rows.
    QString HtmlPermesso(const SKVTDatiPermesso& permesso, const QString& icona, const QString& titolo);
    /// "Orario di lavoro": the revision's weekly timetable.
    QString HtmlOrarioLavoro(const QString& icona);
    /// "Dati del contratto": number, hiring date, persons, pay method, hours, pay, patron saint's
    /// day and rest day of the revision.
    QString HtmlDatiContratto(const QString& icona);

    /// The note of a December whose payslip does not pay the thirteenth month (the contract pays
    /// it by its own statement): the amount accrued in the year and the paper that pays it; empty
    /// for another month, a contract whose pay includes it, or one that pays it in December.
    QString HtmlNotaTredicesima();

    /// The page is only read: the logged-in user may not change payslips. Its fields are read-only
    /// and its "Salva" buttons disabled, and a line at the top says why.
    bool SolaLettura() const { return m_solaLettura; }

    /// The index of the header the last builder worked on (the window's IndiceCedolino); -1 before.
    int IndiceCedolino() const { return m_indice; }
    /// Holiday queries run by this builder (one per month shown).
    int LettureFestivita() const { return m_date.LettureFestivita(); }

    // Formats shared with the window and the protocol ------------------------------------------

    /// A quantity in its shortest form: up to 15 significant digits, no trailing zeros, no
    /// thousands separator, the decimal comma, the exponent form for very small or large values
    /// (1e-08 gives "1E-8").
    static QString Quantita(double valore);
    /// A quantity with `decimali` decimals and the decimal comma ("0.0000" gives "12,5000").
    static QString Importo(double valore, int decimali);
    /// Days, hours or a number of items as the page shows them: at most two decimals, trailing
    /// zeros dropped, no thousands separator ("2,17", "1", "22,2"; 1.6666e-10 gives "0").
    static QString Giorni(double valore);
    /// What a field of the page shows of a value before it is edited, by the unit of its forcing:
    /// money ("VALUTA") to the cent with two decimals and no thousands separator, so that the text
    /// reads back as typed ("63,03", "3711,30"); a percentage ("PERCENT") whole, as typed
    /// (Quantita); days, hours and items as Giorni. The field's key or companion carries the
    /// value itself, so a field sent back as shown keeps it (TKVTAzioniCedolino).
    static QString ValoreCampo(double valore, const QString& unita);
    /// An amount of money: "€&nbsp;" and the amount to the cent with "." between thousands
    /// ("€&nbsp;1.147,92"; KVTTestoImporto).
    static QString Euro(double importo);
    /// A rate or unit amount (hourly pay): "€&nbsp;" and up to four decimals, at least two
    /// ("€&nbsp;5,1058", "€&nbsp;0,31", "€&nbsp;7,00"; KVTTestoTariffa).
    static QString Tariffa(double valore);
    /// The href of an in-page command: "#?" and the pairs name=value joined by "&", each value
    /// percent-encoded, the whole escaped for an HTML attribute.
    static QString Collegamento(const QList<QPair<QString, QString>>& parametri);

  private:
    /// The day columns of the grid: the days shown (`Primo` to `Fine`) and, by day of the month,
    /// each day's date and the classes of its cells (a holiday, a day outside the employment: before
    /// the hiring or after the relationship's last day, KVTUltimoGiornoRapporto).
    struct SKVTGiorniGriglia
    {
        int Primo = 1;
        int Fine = 0;
        std::vector<QDate> Date;
        std::vector<QString> Classi;
    };

    const SKVTCedolino* Cedolino(int indice) const;
    /// The month of the header at `indice` is computed and locked ("CONSOLIDATO"): the accruals,
    /// uses and balances of the month stand. An open month's are those its computation will give
    /// it; what the former computation of a month reopened left stored no longer stands.
    bool Consolidato(int indice) const;
    /// The balance at the end of the month before the header at `indice` stands: this month is
    /// consolidated, or the month before is (or has no header in the list).
    bool SaldoPrecedenteValido(int indice) const;
    /// The summary of an accrual box in an open month: no figure of the month (its accrual, what
    /// it takes or pays, what is left after it), only what stood before it when that stands —
    /// "Precedente" (four rows), or for the year's layout (`maturatoAnno`, the year's accruals read
    /// up to the month) "Accumulato nel <year> fino al mese precedente"; the box closes the table
    /// and says under it "I valori del mese saranno visibili solo dopo l'elaborazione".
    QString RiepilogoMeseAperto(int indice, const QString& codice, const SKVTDettaglioAccumulatore& d,
                                std::optional<double> maturatoAnno) const;
    const SKVTElencoTipiMovimento& Catalogo();
    QList<QPair<QString, QString>> ParametriMese(const SKVTCedolino& cedolino) const;
    /// The href of a command of the day grid on the day `data` (dd/MM/yyyy) of the month: the
    /// action "select_value", the month's pairs, `altri` and the mode.
    QString CollegamentoGiorno(const SKVTCedolino& cedolino, const QString& data, const QString& modo,
                               const QList<QPair<QString, QString>>& altri = {}) const;
    /// The grid's row of the movement type `codice`: its title, then a cell for each day shown.
    QString HtmlRigaGriglia(const SKVTCedolino& cedolino, const SKVTElencoMovimentiCedolino& mese,
                            const QString& codice, const SKVTGiorniGriglia& giorni);
    QString CampiNascostiMese(const QString& azione, const SKVTCedolino& cedolino) const;

    QString Campo(const QString& nome, const QString& valore, int dimensione) const;
    QString Invio() const;

    const SKVTStatoPagina& m_stato;
    bool m_solaLettura = false;
    TKVTDate m_date{1};
    std::optional<SKVTElencoTipiMovimento> m_catalogo;
    int m_indice = -1;
};
