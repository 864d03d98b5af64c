#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTImporti.h"

#include <QString>
#include <functional>
#include <optional>

/// The payslip month the window shows, as the in-page commands check and use it: its header
/// (contract number, month's 1st, state) and the contract revision in force on the month's 1st.
struct SKVTMeseMostrato
{
    SKVTCedolino Cedolino = InizializzaCedolino();
    SKVTDatiContratto Contratto = InizializzaDatiContratto();
};

/// One key of a forced quantity of the month page: "NQ_" + code + "_" + the quantity shown before
/// the edit + "_" + the forced flag, optionally + "_" + the unit word ("VALUTA", "PERCENT", "QTA").
/// Fields are separated by "_"; a doubled "__" is a separator followed by a field that begins with
/// "_" (the code "_TFR" gives "NQ__TFR_…").
struct SKVTChiaveForzatura
{
    /// False for a name that is no key: not beginning with "NQ_", or with fewer than four or more
    /// than five fields. Nothing is stored for it.
    bool Valida = false;
    QString Codice;
    /// The quantity before the edit; none when its text is no number.
    std::optional<double> Precedente;
    /// The quantity shown was a forcing.
    bool Forzato = false;
    /// The unit word, empty when the key has four fields.
    QString Unita;

    bool operator==(const SKVTChiaveForzatura&) const = default;
};

/// The in-page commands of the payslip month page. A command is a text of lines "name=value"
/// (line breaks between them; names compared without regard to letter case, the first line of a
/// name counting) with a line "action=" naming one of five actions:
///  * "select_value" (a click in the day grid: "date", "cod_mov", "val", "azzerato" and the mode
///    "title_click", "date_click", "movtype_click", "plus_click" or "value_click"): the movement
///    dialog opens on one day or on the whole month, to insert (2) or, from a cell with a value,
///    replace (1) the movements of a type; the operation chosen runs over the contract's movements
///    (TKVTMovimenti::OperazioniManuali, which keeps each day to movements that stand together);
///  * "set_totali_forzati" (the forms of the monthly summary and of the bonuses and advances): one
///    line per field "NQ_…" (SKVTChiaveForzatura) stores the value typed as the month's forced
///    quantity of the type, or removes the forcing when a forced field is left empty; on a month
///    shown consolidated only after the unlock question (AzioneTotaliForzati);
///  * "set_gg_cons_posto": the month's sickness days counted against job retention;
///  * "liquida_valore_accantonamento" and "liquida_valore_accantonamento_anno": the month's payout
///    of an accrual, as an amount ("VALUTA") or a percentage ("PERCENT") of what accrued and was
///    not used (over the whole history, or the year only); both empty or 0 remove it.
///
/// Every command must belong to the month shown: its contract ("ced", or "num_contratto" for the
/// sickness days), month ("mese") and year ("anno") must be those of the window, and a day clicked
/// must lie in the month. A command that names another contract or month is refused and logged;
/// the handlers then work on the window's contract, month and year, never on the texts received.
/// A user who may not change payslips (level 20, nobody logged in) changes nothing: the commands
/// are refused, with the message that the user may only read the data. Database errors travel as
/// EKVTDatabase.
///
/// Every change follows the rule of the commands that write a contract's months (TKVTMesiBloccati):
/// it is one unit of work that takes the locks of the months it writes (the month shown, and for a
/// movement over a period every month of the period) and reads their states under them, since
/// another workstation may have consolidated or deleted one since the page was composed. A month
/// found consolidated takes no change (nothing is stored that its payslip would not carry), but
/// the month shown when the window showed it consolidated: the change then reopens it and every
/// later month (Riaperto). A refused change stores nothing and says why in a warning: "Il cedolino
/// di <Mese yyyy> è stato nel frattempo elaborato e consolidato dall'utente <user> il dd/MM/yyyy
/// alle HH:mm: la modifica non è stata registrata." (or "… da un'altra postazione" when the log
/// does not tell who), with how to unlock the month (repeat the change for the newest month, whose
/// page then shows it consolidated; otherwise the box "Cedolino bloccato"); for a month deleted
/// meanwhile "Il cedolino di <Mese yyyy> è stato nel frattempo cancellato da un'altra postazione:
/// la modifica non è stata registrata."; the log line "CEDOLINO <n>: Modifica del cedolino
/// <mm/yyyy> non registrata, cedolino consolidato|cancellato" (level 1). Rifiutato() then tells
/// the window to read the month list again, so that the page shows the month as it stands.
///
/// The object lives for one command. The movement dialog is the window's: the object calls it with
/// the movement parameters and whether the period may be chosen, and receives them back as the user
/// left them (operation -1 when cancelled).
class TKVTAzioniCedolino
{
  public:
    using DialogoMovimenti = std::function<SKVTWizardMovimenti(const SKVTWizardMovimenti& wizard, bool periodo)>;

    TKVTAzioniCedolino(const SKVTMeseMostrato& mese, DialogoMovimenti dialogo);

    /// Runs a command text. True when its handler ran and changed data. Refused, with false and
    /// nothing done: an empty text, a user who may not change payslips, no action line, an unknown
    /// action, no month shown, a command of another contract or month (this one is logged).
    bool EseguiAzione(const QString& testo);
    /// The page must be composed again: a handler ran that changes the month's data (also when the
    /// movement operation failed).
    bool Ricarica() const { return m_ricarica; }
    /// The consolidated month shown and every later month were reopened after the change.
    bool Riaperto() const { return m_riaperto; }
    /// The change was refused because a month it writes was consolidated or deleted by another
    /// workstation: the window reads its month list again and shows the page as it stands.
    bool Rifiutato() const { return m_rifiutato; }
    /// The command was refused as one of a contract or month other than the month shown.
    bool Estraneo() const { return m_estraneo; }

    // Handlers, given the lines of the command without its action -------------------------------

    /// "select_value". True when the movement operation ran and succeeded. The operation keeps
    /// each day to movements that can stand together (TKVTMovimenti::OperazioniManuali): a day it
    /// refuses writes nothing, shows why (a warning box) and logs "CEDOLINO <n>: Inserimento …
    /// non eseguito: <why>" (level 1); what the day's rules changed beside it, or the days of a
    /// period they left alone, is shown in an information box. A replacement over a period
    /// changes only the days that hold the type, and its box says first what it did
    /// (TestoSostituzionePeriodo); with no such day nothing is logged. Logs "CEDOLINO <n>:
    /// Inserito|Sostituito|Rimosso …" (level 1) or "ERRORE - CEDOLINO <n>: …" (level 99).
    bool AzioneSelezionaValore(const QString& righe);
    /// "set_totali_forzati". True when at least one forced quantity was stored or removed. Fields
    /// sent back as shown change nothing, and a form that changes nothing does nothing (a
    /// consolidated month stays consolidated). A change to a month shown consolidated first asks
    /// "Il cedolino di <Mese yyyy> è consolidato ("Cedolino bloccato"): per registrare la modifica
    /// va prima sbloccato. Sbloccare il cedolino di <Mese yyyy>? …" (No the default button): No
    /// stores nothing and the page is composed again as it stands; Yes stores it and reopens the
    /// month (Riaperto). A field holding a text that is no number, or is read two ways ("1.500"),
    /// an amount in euro ("VALUTA") with more decimals than the cents it is paid with ("409,185"),
    /// or a value the month cannot hold (ValoreNonAmmesso), stores nothing of the form, open month
    /// or consolidated, before any question: the warning names the field, 'Il campo "FERIE" può
    /// valere da 0 a 30 (i giorni di Giugno 2025): il valore 99.999 non è ammesso.' + "La modifica
    /// non è stata registrata.".
    bool AzioneTotaliForzati(const QString& righe);
    /// "set_gg_cons_posto". True when the days were stored; a text refused as NumeroDigitato
    /// refuses it, or days outside 0 to the days of the month, store nothing and are told (field
    /// "GG. cons. posto").
    bool AzioneGgConsPosto(const QString& righe);
    /// "liquida_valore_accantonamento". True when the payout was stored or removed; an incomplete
    /// request (no code or accumulator code) does nothing; an amount ("Liquida (€)") or a
    /// percentage ("Liquida (%)") refused as NumeroDigitato refuses it (the amount to the cent) or
    /// outside its range (TKVTValoriMese) stores nothing and is told.
    bool AzioneLiquidaAccantonamento(const QString& righe);
    /// "liquida_valore_accantonamento_anno": the same over the year of the month only, the opening
    /// balances left out with "no_deposito" not 0.
    bool AzioneLiquidaAccantonamentoAnno(const QString& righe);

    // Reading ---------------------------------------------------------------------------------

    /// The command of an address the page navigated to: the parameters of its query (a GET form:
    /// "page.html?a=1&b=2#", where "+" stands for a blank) or of its fragment after "#?" (a link),
    /// split at "&" and "=" and then percent-decoded, one line "name=value" each, every line ended
    /// by CR LF. Line breaks inside a name or value become blanks. Empty without parameters.
    static QString TestoDaIndirizzo(const QString& indirizzo);
    /// A number the page wrote (the quantity before the edit in a key, a day's value): read as a
    /// number typed (NumeroDigitato), or the page's own form of a quantity with a power of ten
    /// ("1E-8", "1,5E-7"). None for an empty text or a text that is no number.
    static std::optional<double> Numero(const QString& testo);
    /// A number a clerk typed in a box of the page ("%2C" counts as ","), read as every number
    /// field of the program reads it (KVTLeggiNumero): "1.234,56", "1234,56", "1234.56" and
    /// "€ 1.234,56" alike; "1.500" is read two ways and taken as neither, "1e308" and "12a" are no
    /// number. `decimaliMassimi` 2 for an amount paid to the cent: "409,185" is refused.
    static SKVTLetturaNumero NumeroDigitato(const QString& testo, int decimaliMassimi = -1);
    /// What a replacement over a period did, as its end box says it: "Sostituiti 10 giorni;
    /// lasciati: 08/12 festività." (`sostituiti` days that held the type and took the new one,
    /// `lasciati` the days left, TKVTMovimenti::Lasciati), "Sostituito 1 giorno.", or "Nessun giorno
    /// sostituito: dal 01/12/2026 al 31/12/2026 nessun giorno ha LAVORO ORDINARIO.".
    static QString TestoSostituzionePeriodo(const SKVTWizardMovimenti& w, int sostituiti, const QStringList& lasciati);
    /// The value a field stands for: what was typed, or, when the text typed is the value before
    /// the edit as the page showed it (to two decimals; a percentage whole), that value itself, so
    /// that a field sent back untouched changes nothing.
    static std::optional<double> ComeMostrato(const std::optional<double>& digitato,
                                              const std::optional<double>& precedente, const QString& unita);
    /// A whole number; 0 when the text is none.
    static int Intero(const QString& testo);
    /// The fields of a forced-quantity key.
    static SKVTChiaveForzatura ChiaveForzatura(const QString& nome);

  private:
    bool DelMeseMostrato(const QString& azione, const QString& righe) const;
    /// Why the text of a forced-quantity field, as read, cannot be stored in the month shown, naming
    /// the field by its movement type: a text refused as no number it can take (KVTNumeroRifiutato),
    /// or a value out of its range (TKVTValoriMese): the days of the monthly summary within the
    /// month (the days of notice settled at a dismissal within a year), meals and nights by the
    /// day, amounts, percentages; empty when it can.
    QString ValoreNonAmmesso(const SKVTChiaveForzatura& chiave, const SKVTLetturaNumero& lettura) const;
    /// A value refused: the warning with why and that nothing was stored; the page is composed
    /// again as it stands. False.
    bool Rifiuta(const QString& motivo);
    /// The rule of every change: `scrivi` runs in one unit of work under the locks of the months
    /// from `dal` to `al` (the month shown with them) once their states, read under the locks,
    /// allow it; a consolidated month shown consolidated is reopened after a change. False, and
    /// nothing kept, when refused (Rifiutato), when the user may not change payslips, or when
    /// `scrivi` changed nothing or failed.
    bool Modifica(const QDate& dal, const QDate& al, const std::function<bool()>& scrivi);
    /// The warning of a change refused for a consolidated month: who consolidated it and how to
    /// unlock it.
    QString TestoConsolidato(const QDate& mese, bool mostrato, bool ultimo) const;
    bool Liquida(const QString& righe, bool soloAnno);
    QString Area() const;

    SKVTMeseMostrato m_mese;
    DialogoMovimenti m_dialogo;
    bool m_ricarica = false;
    bool m_riaperto = false;
    bool m_rifiutato = false;
    bool m_estraneo = false;
};
