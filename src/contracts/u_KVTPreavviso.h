#pragma once

#include "U_kvtdatatypes.h"

#include <QDate>
#include <QString>

/// Whether the end of a relationship carries notice. The notice (and the indemnity paid in its
/// place) follows the weekly hours and the seniority, but none is due when:
///  * the relationship ends within the trial period, in which either party may end it at any
///    moment: the level's days of actual work from the hiring day (GiorniDiProva of the minimum
///    wage, 30 or 8), counted on the days of the contract's timetable (the days that are not the
///    rest day when it has none), the last day of the relationship included;
///  * a fixed-term contract ("TEMPO DETERMINATO") ends on its term (DataFineContratto).
/// An open-ended contract past its trial keeps its notice.
enum class TKVTSenzaPreavviso
{
    Dovuto,              ///< the notice is due
    PeriodoDiProva,      ///< ended within the trial period
    Termine,             ///< a fixed-term contract ended on its term
    GiustaCausa,         ///< a dismissal for just cause, said by the clerk (TKVTRegoleCessazione)
    DimissioniMaternita, ///< a resignation in the maternity protection, which owes no notice
};

/// The rule for a contract ending on `fine` with `giorniProva` days of trial (0: none). Reads
/// nothing.
TKVTSenzaPreavviso KVTSenzaPreavviso(const SKVTDatiContratto& contratto, const QDate& fine, int giorniProva);

/// The term of a contract: its DataFineContratto when the contract is fixed-term ("TEMPO
/// DETERMINATO", letter case and blanks aside) and the date is a day (not the missing date); an
/// invalid date otherwise. An open-ended contract has no term, whatever date an earlier release
/// stored with it: no rule reads it and no paper prints it. Reads nothing.
QDate KVTTermineContratto(const SKVTDatiContratto& contratto);

/// Why no notice is due, in the papers' words ("il rapporto cessa durante il periodo di prova",
/// "il contratto a tempo determinato cessa alla scadenza del termine", "il licenziamento è per
/// giusta causa", "le dimissioni cadono nel periodo di tutela della maternità, …"); empty when it
/// is due.
QString KVTTestoSenzaPreavviso(TKVTSenzaPreavviso motivo);

/// The days of trial of the contract's level: GiorniDiProva of its minimum-wage row in force on
/// the hiring day; 0 when the level has none. Database errors travel as EKVTDatabase.
int KVTGiorniProva(const SKVTDatiContratto& contratto);

/// Why a relationship ended, as the dismissal command records it with the end's day
/// (tb_CessazioniContratti): a dismissal by the employer, a resignation by the worker, or a
/// fixed-term contract that ends on its term. Stored as its number.
enum class TKVTCausaCessazione
{
    Licenziamento = 0,
    Dimissioni = 1,
    Termine = 2,
};

/// The cause of an end on `fine` that the user says is `dichiarata` (a dismissal or a
/// resignation): a fixed-term contract ending on its term ends at the term whatever is said.
/// Reads nothing.
TKVTCausaCessazione KVTCausaCessazione(const SKVTDatiContratto& contratto, const QDate& fine,
                                       TKVTCausaCessazione dichiarata);

/// The end by its cause, as a sentence names it: "il licenziamento", "le dimissioni", "la
/// cessazione" (a fixed term at its term).
QString KVTNomeCessazione(TKVTCausaCessazione causa);

/// What befell the end of `causa`, the participle `radice` ("registrat") agreeing with its name:
/// "non è stato registrato" (il licenziamento), "non sono state registrate" (le dimissioni), "non è
/// stata registrata" (la cessazione).
QString KVTCessazioneNon(TKVTCausaCessazione causa, const QString& radice);

/// "del licenziamento", "delle dimissioni", "della cessazione".
QString KVTDellaCessazione(TKVTCausaCessazione causa);

/// The name of the undo of an end by its cause: "Annulla licenziamento", "Annulla dimissioni",
/// "Annulla cessazione".
QString KVTNomeAnnullaCessazione(TKVTCausaCessazione causa);

/// The line an end writes in front of its month's note, in the worker's sex (`donna`): "LICENZIATO
/// IL 15/03/2025" ("LICENZIATA IL …"), "DIMISSIONI DEL 15/03/2025", "CESSATO IL 30/06/2025 —
/// scadenza del termine" ("CESSATA IL …"). Only a dismissal reads "LICENZIATO". The article is
/// elided before the 8th and the 11th (KVTDataConArticolo): "LICENZIATO L'11/12/2026",
/// "DIMISSIONI DELL'08/12/2026".
QString KVTNotaCessazione(TKVTCausaCessazione causa, bool donna, const QDate& fine);

/// Every line an end on `fine` may have written in its month's note (each cause, each sex, and
/// with the article whole before the 8th and the 11th, as earlier releases wrote it: "LICENZIATO IL
/// 11/12/2026"), so that undoing the end finds it whatever was written.
QStringList KVTNoteCessazione(const QDate& fine);

/// The state of a relationship ended by `causa`, as the lists of contracts show it, in the worker's
/// sex (`donna`): "Licenziato" ("Licenziata") after a dismissal, "Dimesso" ("Dimessa") after a
/// resignation, "Cessato" ("Cessata") at a fixed term's term. Only a dismissal reads "Licenziato".
QString KVTStatoCessazione(TKVTCausaCessazione causa, bool donna);

/// True when the month `mese` of `anno` holds the term (DataFineContratto) of a fixed-term
/// contract that ends on it (KVTSenzaPreavviso: the term) and no end is recorded (DataLic is the
/// missing date): the relationship's last month, though nobody recorded its end. Reads nothing.
bool KVTTermineNelMese(const SKVTDatiContratto& contratto, int mese, int anno);

/// What the relationship of the contract `numContratto` ends on, as the archive holds it now: the
/// one reader of the hiring, the end recorded and the newest revision's kind of hiring, term and
/// first day (SKVTLimitiRapporto). Letti false when the contract has no revision (or the number is
/// empty); database errors travel as EKVTDatabase. One statement, once a unit of work: read again
/// only after the unit has written the contract's rows (tb_Contratti).
SKVTLimitiRapporto KVTLeggiLimitiRapporto(const QString& numContratto);

/// The relationship's last day, which bounds the days of its months (the day rows issued, the days
/// counted, the day that takes a movement): the recorded end (DataLic) when there is one;
/// otherwise the term (Termine) of the contract's newest revision when it is a fixed-term contract
/// that ends on it (KVTSenzaPreavviso: the term) and it starts on the term or before: a later
/// revision, with a later term or none, goes on with the relationship. The missing date when the
/// relationship has no end. The settlement (TFR, holidays, thirteenth month) still waits for the
/// recorded end. Reads nothing.
QDate KVTUltimoGiornoRapporto(const SKVTLimitiRapporto& limiti);

/// The same for the contract `contratto` with the end it carries (its DataLic, which a caller may
/// set or clear to ask about the relationship with an end or without one) and the term its loader
/// read (Rapporto). A record built in memory without them (Rapporto not read) has them read now by
/// its number (KVTLeggiLimitiRapporto), so that it never means "no term" because it was loaded
/// without one; a contract not saved yet (no number, or none in the archive) is taken as its own
/// newest revision, its DataFineVal telling whether a later one follows.
QDate KVTUltimoGiornoRapporto(const SKVTDatiContratto& contratto);

/// The payslip window's caption of an ended relationship, in the worker's sex: "DIPENDENTE
/// LICENZIATO IL 15/03/2025" ("LICENZIATA"), "DIMISSIONI DEL 15/03/2025", "DIPENDENTE CESSATO IL
/// 30/06/2025 — SCADENZA DEL TERMINE" ("CESSATA").
QString KVTEtichettaCessazione(TKVTCausaCessazione causa, bool donna, const QDate& fine);

/// The cause recorded for the end of `contratto` on its DataLic (tb_CessazioniContratti); for an
/// end recorded without one (before the causes were recorded), the term when a fixed-term contract
/// ended on it, else a dismissal. Database errors travel as EKVTDatabase.
TKVTCausaCessazione KVTCausaCessazioneRegistrata(const SKVTDatiContratto& contratto);

/// How the notice of an end went, as the end records it with its day (tb_CessazioniContratti,
/// stored as its number).
enum class TKVTEsitoPreavviso
{
    NonDovuto = 0,  ///< no notice is owed (the trial period, a fixed term at its term), or the end
                    ///< was recorded before the notice was
    Lavorato = 1,   ///< the notice was worked
    Pagato = 2,     ///< the employer pays the indemnity in lieu of the notice (VoceIndennita)
    Trattenuto = 3, ///< the worker who resigned did not work the notice: the indemnity is withheld
    Rinunciato = 4, ///< the employer waived the resigning worker's notice: nothing is owed
};

/// The end of a relationship as the dismissal command recorded it (tb_CessazioniContratti): what
/// its undo takes back and what the computation and the papers read of it.
struct SKVTCessazioneRegistrata
{
    bool Presente = false; ///< a row is recorded for the contract's end
    QDate Data;            ///< the last day of the relationship (DataLic)
    TKVTCausaCessazione Causa = TKVTCausaCessazione::Licenziamento;
    TKVTEsitoPreavviso Preavviso = TKVTEsitoPreavviso::NonDovuto;
    double GiorniPreavviso = 0; ///< the notice owed, calendar days
    double GiorniIndennita = 0; ///< the calendar days of the indemnity paid or withheld
    QString VoceIndennita;      ///< the code whose quantity the end forced in its month ("INDPRE")
    QString Nota;               ///< the line the end put in front of its month's note; empty when
                                ///< recorded before the lines were
    /// Why the end owes no notice, as it was decided (Dovuto when it owes one or was recorded
    /// before the reasons were).
    TKVTSenzaPreavviso SenzaPreavviso = TKVTSenzaPreavviso::Dovuto;
    /// The 1st of the month whose note got the end's line; a null date for an end recorded before
    /// the month was.
    QDate MeseNota;
    /// The day of the indemnity row an end recorded by an earlier release wrote in the grid, its
    /// days forced in the end's month; a null date for an end that wrote neither (an end paid in
    /// lieu is paid from its record: VoceIndennita and GiorniIndennita).
    QDate RigaIndennita;
    /// The end's month was issued when the end was recorded: the rows of its days after the end
    /// were kept aside (tb_MovimentiLicenziamento) and removed. False: the month was issued after
    /// the end, with no rows after it, or is not issued.
    bool RestoTolto = false;
};

/// The deduction line of the final payslip that withholds the indemnity of the notice a resigning
/// worker did not work (recorded Trattenuto): "_PREAVVISO", "INDENNITÀ DI MANCATO PREAVVISO A
/// CARICO DEL LAVORATORE". It is no pay: the gross, the contributions and the accruals do not see
/// it; the net does.
QString KVTVocePreavvisoTrattenuto();

/// The description of a payslip line `voce` as the page and the payslip print it, in the worker's
/// sex (`donna`): the notice withheld (KVTVocePreavvisoTrattenuto), "INDENNITÀ DI MANCATO PREAVVISO
/// A CARICO DEL LAVORATORE" in the catalogue, reads "… A CARICO DELLA LAVORATRICE" for a woman;
/// every other line, and every line of a man, keeps `descrizione` as it is.
QString KVTDescrizioneVoce(const QString& voce, const QString& descrizione, bool donna);

/// How the notice of a recorded end went, in the papers' words: "Il preavviso di 15 giorni di
/// calendario è stato lavorato.", "… non è stato lavorato: è pagato con l'indennità sostitutiva
/// nell'ultimo prospetto paga.", "… non è stato lavorato: l'indennità di mancato preavviso è
/// dovuta dal lavoratore (dalla lavoratrice) ed è trattenuta dalle competenze di fine rapporto.",
/// "Il datore di lavoro rinuncia al preavviso di 7,5 giorni di calendario: non è dovuta alcuna
/// indennità."; empty for an end that owes none or was recorded before the notice was. `donna`:
/// the worker is a woman.
QString KVTTestoEsitoPreavviso(const SKVTCessazioneRegistrata& fine, bool donna = false);

/// The last day of the contribution obligation of a recorded end: the last calendar day of a
/// notice paid in lieu (its hours are charged to INPS, INPS message 2330/2021), the end's own day
/// for any other end.
QDate KVTFineObbligoContributivo(const SKVTCessazioneRegistrata& fine);

/// The end recorded for the contract `numContratto` on `data`; Presente false when none is.
/// Database errors travel as EKVTDatabase.
SKVTCessazioneRegistrata KVTCessazioneRegistrata(const QString& numContratto, const QDate& data);

/// The notice of a dismissal and of a resignation, in calendar days, for a worker hired on
/// `assunzione` at `oreSettimanali` hours a week whose relationship ends on `fine`: from 25 hours
/// a week 15 days up to 5 years of service and 30 beyond; below 25 hours 8 days up to 2 years
/// and 15 beyond ("beyond" once the end is past the anniversary). The notice of the worker's
/// level (`giorniLivello`, when above 0) replaces the dismissal figure. A resignation gives half
/// of the dismissal figure.
struct SKVTPreavviso
{
    double Licenziamento = 0;
    double Dimissioni = 0;
    int AnniAnzianita = 0; ///< whole years of service at `fine`
};
SKVTPreavviso KVTPreavviso(double oreSettimanali, const QDate& assunzione, const QDate& fine, int giorniLivello);

/// The notice of the level (GiorniDiPreavviso of its minimum-wage row in force on the revision's
/// first day, as the papers read it); 0 when the level has none. Database errors travel as
/// EKVTDatabase.
int KVTGiorniPreavvisoLivello(const SKVTDatiContratto& contratto);
