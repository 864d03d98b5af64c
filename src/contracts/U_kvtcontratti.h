#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTIstruzioneSQL.h"
#include "u_KVTPreavviso.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

class TKVTDatabase;

/// The contracts: a contract is a number with one or more revisions, each stored as one row of
/// tb_Contratti keyed by the number and its first day (DataInizioVal) and valid up to the
/// first day of the next revision. A revision carries its three persons (worker, employer,
/// assisted person) by code, its weekly timetable (tb_OrariLavoroDip, see TKVTOrariDiLavoro),
/// its pay terms and its seniority increments (tb_Scatti, see TKVTScatti). Every reader loads
/// revisions through vw_Contratti, which also gives the pay when it follows the minimum wage.
///
/// A caller creates one for an operation or a short sequence of them and frees it; every
/// operation works on its own database object. The object keeps only the revision it saved
/// last (ContrattoSalvato). Log lines go to tb_Log with the source "TKVTContratti".
class TKVTContratti
{
  public:
    /// The most characters of each text a revision stores, the same on both databases (the
    /// windows take no more): the notes, the number, the workplace's address, postcode, town
    /// and province, the level's code, the kind of contract, the INPS office and code.
    static constexpr int KVT_LUNGHEZZA_NOTE = 8000;
    static constexpr int KVT_LUNGHEZZA_NUMERO = 20;
    static constexpr int KVT_LUNGHEZZA_INDIRIZZO = 200;
    static constexpr int KVT_LUNGHEZZA_CAP = 10;
    static constexpr int KVT_LUNGHEZZA_CITTA = 100;
    static constexpr int KVT_LUNGHEZZA_PROVINCIA = 10;
    static constexpr int KVT_LUNGHEZZA_LIVELLO = 20;
    static constexpr int KVT_LUNGHEZZA_TIPO = 100;
    static constexpr int KVT_LUNGHEZZA_SEDE_INPS = 100;
    static constexpr int KVT_LUNGHEZZA_CODICE_INPS = 50;

    /// Weeks in a month, for the hourly pay of a monthly wage and the reverse.
    static constexpr double KVT_SETTIMANE_MESE = 4.33;

    // Stored row ------------------------------------------------------------------------------

    /// The insert of the revision's 50 stored columns (DataFineVal is left to the revision
    /// chain). A date member that is not a valid date is written as the missing date
    /// 01/01/1900.
    SKVTIstruzioneSQL TestoInserimento(const SKVTDatiContratto& contratto) const;
    /// The update of the 47 columns but number, first day and the end (DataLic, written only by the
    /// end's own store when an end is recorded or undone), of the revision whose number and first day
    /// the record carries.
    SKVTIstruzioneSQL TestoAggiornamento(const SKVTDatiContratto& contratto) const;

    // Derived figures and checks --------------------------------------------------------------

    /// The record with its derived pay figures: weekly hours OreSett = the timetable's minutes
    /// / 60, a part hour included (10 h 30 gives 10.5); for monthly pay (MetodoRetribuzione 0)
    /// daily hours OreGiorn = OreSett / 6 and hourly pay PagaOra = PagaMen / (4.33 x OreSett); for hourly pay (1)
    /// OreGiorn = OreSett / working weekdays and PagaMen = PagaOra x 4.33 x OreSett; with the
    /// pay linked to the minimum wage PagaMen and PagaOra become 0; with an automatic
    /// superminimum Superminimo becomes 0, otherwise RetribuzioneLorda does; PagaMen, PagaOra and
    /// RetribuzioneLorda are cut to 4 decimals. A figure that would need a division by zero
    /// hours or days keeps its value (pay) or becomes 0 (daily hours).
    SKVTDatiContratto CalcolaDerivati(SKVTDatiContratto contratto) const;

    /// The record with a minimum wage (`valore` per month for `tipologia` 0, per hour for 1) put
    /// into the pay of the record's own method: PagaMen for monthly pay, PagaOra for hourly pay,
    /// converted with 4.33 weeks a month and the weekly hours OreSett when the minimum is in the
    /// other unit (an hourly pay of 0 without weekly hours). Without a pay method, into the pay
    /// of the minimum's own unit. The other pay figure is left as it is.
    SKVTDatiContratto ApplicaMinimo(SKVTDatiContratto contratto, double valore, int tipologia) const;

    /// The record with the pay of the minimum wage of its level in force on `data` (on the
    /// revision's first day when the revision begins later): the minimum's row valid that day
    /// (started on or before it, not ended on or before it), the same row vw_Contratti pairs with
    /// the revision's first day. ValoreMinimiRetr, MetodoRetribuzioneMinimiRetr and the level's
    /// allowance (IndennitaCodice, IndennitaValore) become that row's (without a level or a row in
    /// force that day the record is returned as it is); with the pay linked to the minimum PagaMen and PagaOra become the
    /// minimum, the other unit converted with 4.33 weeks a month and OreSett as vw_Contratti_Paga
    /// converts it; with an automatic superminimum Superminimo becomes the gross pay less the base
    /// pay of the pay method, so that a new minimum is absorbed by it, and never below 0 when the
    /// pay is linked: a gross pay below the minimum is paid the minimum (AvvisoMinimo tells it).
    /// Every other figure of the revision stays as stored. Reads one row of the minimum wages,
    /// and remembers over which days it is in force (MinimoCodice, MinimoDal, MinimoAl): a day
    /// among them for the same level reads nothing again.
    SKVTDatiContratto PagaAllaData(SKVTDatiContratto contratto, const QDate& data) const;

    /// The warning of a gross pay below the minimum wage of the record (its ValoreMinimiRetr, put
    /// into the unit of the pay method): "Retribuzione lorda inferiore al minimo retributivo in
    /// vigore: € <gross> contro € <minimum> al mese" ("all'ora" for hourly pay), followed by
    /// "; si paga il minimo" when the pay is linked to the minimum (automatic superminimum: the
    /// month pays the minimum) and by "; si paga la retribuzione indicata nel contratto" when it
    /// is not (paid as typed). The gross pay is RetribuzioneLorda with an automatic superminimum,
    /// otherwise the base pay plus Superminimo; amounts compared to the cent. Empty when the pay
    /// reaches the minimum, and without a minimum or a pay method.
    static QString AvvisoMinimo(const SKVTDatiContratto& contratto);

    /// The warning of a month of `anno` paid on a minimum wage of an earlier year, because the
    /// tables hold none newer for the level (the record as PagaAllaData leaves it: MinimoCodice,
    /// MinimoDal): "Il minimo retributivo del livello CS (tabella D) per il 2027 non è nella
    /// tabella dei minimi: il cedolino usa quello in vigore dal 01/01/2026. Aggiornare la tabella
    /// in "Minimi Retributivi"." Empty when the minimum is of the year or no minimum was read.
    /// Reads the level and its table.
    static QString AvvisoMinimoNonAggiornato(const SKVTDatiContratto& contratto, int anno);

    /// The record with its anomaly check brought up to date: Anomalie set and one line
    /// ("- …" followed by CR LF) appended to TestoAnomalie for each finding (negative
    /// superminimum, no timetable, missing persons, workplace, level, CUAF, pay method or
    /// live-in choice, gross pay below the base pay, a pay not linked to the minimum wage below
    /// the minimum of the record: "- " and AvvisoMinimo). A flag and text already set stay.
    SKVTDatiContratto Verifica(SKVTDatiContratto contratto) const;

    /// Recomputes and stores the contract's seniority increments as of the date (TKVTScatti) on a
    /// derived copy of the record; the record itself is not changed. True when they were
    /// stored; false, storing nothing, for a record without number and for a user who may not
    /// change contracts (the refusal logged by TKVTScatti).
    bool AggiornaScatti(const SKVTDatiContratto& contratto, const QDate& dataRiferimento);

    /// The missing-field text of the revision (u_KVTCampiMancanti.h): mandatory "Datore",
    /// "Dipendente", the four workplace fields, "Livello", "Contributi CUAF", "Orari di
    /// lavoro", "Metodo retribuzione", "Convivenza", and the gross pay below the base pay;
    /// optional "Qualifica" (none chosen: 0 or -1), "Giorno di riposo" (not 1 .. 7), "Tipo
    /// contratto", "Data patrono" (the missing date), "Sede INPS", "Codice INPS".
    QString CampiMancanti(const SKVTDatiContratto& contratto) const;

    /// The reason the revision's superminimum cannot be stored: the superminimum is what is paid
    /// on top of the minimum wage, never below zero: 'Il campo "Valore superminimo" non può essere
    /// negativo: il valore -5 non è ammesso (0 se non c'è superminimo).', the value written the
    /// Italian way with the decimals it has (up to four). Empty for 0 or more, and with an
    /// automatic superminimum (stored as 0, worked out from the gross pay). Reads nothing.
    static QString SuperminimoNonAmmesso(const SKVTDatiContratto& contratto);

    /// The reason a text of the revision cannot be stored because it holds NUL or another
    /// control character (KVTCaratteriNonAmmessi, naming the field; tabs and line breaks are
    /// allowed in the notes only); empty when every text is clean.
    QString CaratteriNonAmmessi(const SKVTDatiContratto& contratto) const;

    // Saving ----------------------------------------------------------------------------------

    /// SalvaContratto with the user's confirmation asked.
    bool SalvaContratto(const SKVTDatiContratto& contratto);

    /// Stores the revision with its derived figures and its timetable (each slot's length taken
    /// as its end less its start). A record without number
    /// (or with "0") not stored yet is a new contract: its number is the next of the counter
    /// "tb_Contratto". A stored number with a first day it has no revision for is a new
    /// revision, a stored number and first day a change; with `conferma` each asks its Yes/No
    /// question with the ATTENZIONE lines first, and any answer but Yes stores nothing and gives
    /// false. The row, the revision's timetable (replaced whole), the end dates of every
    /// revision of the number and the log line ("CONTRATTI: Inserito nuovo contratto NUM …",
    /// "… Inserita nuova revisione al contratto NUM … con Data Inizio Validità dd/MM/yyyy",
    /// "… Modifica contratto NUM …" at level 1; the "ERRORE - " form at 99 when the statement
    /// could not run) are one unit of work. A timetable with a slot that is not valid or that
    /// overlaps another slot of its weekday is refused before anything is written, with a
    /// message, and gives false; so is a text holding a control character (CaratteriNonAmmessi:
    /// 'ERRORE: Il campo "…" contiene un carattere non ammesso …') or longer than its limit
    /// (the message 'ERRORE: Il campo "…" può contenere al massimo N caratteri …'), and so is a
    /// superminimum below zero (SuperminimoNonAmmesso: 'ERRORE: Il campo "Valore superminimo"
    /// non può essere negativo …'), each with "Il contratto non è stato salvato." after it and
    /// the line "ERRORE - CONTRATTI: Salvataggio contratto NUM …" and the reason at level 99. The
    /// end (DataLic) is the end's own store's: a change never writes it, a new revision of a stored
    /// number carries the end recorded. A save of a stored number goes through the relationship's
    /// last day (TKVTUltimoGiorno): under the contract's own lock it reads the last day before
    /// writing and, when the save moves it, brings the months already issued in line in the same
    /// unit of work, then tells the user what changed in them (SKVTMesiAllineati::Testo). A revision
    /// read with ImpostaLettura and changed elsewhere since is refused as ImpostaLettura says. A
    /// statement the database refuses writes the
    /// "ERRORE - " line once the unit of work is rolled back and is raised to the caller. True
    /// when the revision was stored; ContrattoSalvato() then holds it as stored, with the number
    /// given to a new contract. Only operators and administrators change contracts: for a
    /// read-only viewer (level 20) or without a logged-in user nothing is asked or written, the
    /// error box 'ERRORE: l'utente collegato può solo consultare i dati: il contratto non è stato
    /// salvato.' is shown, "ERRORE - CONTRATTI: Operazione non consentita all'utente …" is logged
    /// (99) and the result is false.
    bool SalvaContratto(const SKVTDatiContratto& contratto, bool conferma);

    /// SalvaContratto with the user's confirmation asked, and with work that belongs with the
    /// revision in its unit of work (the contracts window's opening balances): the unit, once
    /// every check and question is behind it, first takes the locks of the contract's months from
    /// the month of `mesiDal` to the month after the newest (TKVTMesiBloccati: a month another
    /// workstation is computing is waited for), then writes the revision, then runs `insieme` with
    /// the revision as stored, then commits: both or neither. An error `insieme` throws, like a
    /// refused statement, leaves nothing of either (the ERRORE line is written) and goes on to the
    /// caller. The whole save is a TKVTMesiBloccati::Comando of the contract from `mesiDal`: past
    /// the longest wait it ends with EKVTDatabase::Occupato() and the busy message.
    bool SalvaContratto(const SKVTDatiContratto& contratto, const QDate& mesiDal,
                        const std::function<void(const SKVTDatiContratto&)>& insieme);

    /// A revision's stored columns but its end (DataLic, which only the end's own store writes) and its
    /// timetable, as the archive holds them: what a window read when it showed the revision, to tell at
    /// its save whether another window or workstation changed it since. Presente false when the number
    /// has no revision starting on that day.
    struct SKVTLettura
    {
        QString NumContratto;
        QDate DataInizioVal;
        bool Presente = false;
        QVariantList Valori;
        QStringList Orario;

        bool operator==(const SKVTLettura&) const = default;
    };
    /// The revision of the number starting on `dataInizioVal` as the archive holds it now: two
    /// statements (none for a contract not stored yet). Database errors travel as EKVTDatabase.
    SKVTLettura Leggi(const QString& numContratto, const QDate& dataInizioVal) const;
    /// The revision as the caller read it when it showed it (Leggi), for the next save of this object:
    /// under the contract's own lock, before anything is written, the save reads that revision again
    /// and, when another window or workstation has changed it since (a field, its timetable, or the
    /// revision deleted), writes nothing, logs "ERRORE - CONTRATTI: Salvataggio contratto NUM … -
    /// modificato da un'altra finestra o postazione dopo la lettura: …" (99), shows 'ERRORE: il
    /// contratto 00012 è stato modificato in un'altra finestra o da un'altra postazione dopo che questa
    /// finestra lo ha letto: è cambiato il campo "Sede INPS". …' and gives false. An end recorded or
    /// undone meanwhile is no conflict: the save never writes the end, and keeps it. Forgotten by the
    /// save that used it.
    void ImpostaLettura(const SKVTLettura& letta) { m_letta = letta; }

    /// The revision stored by the last successful SalvaContratto of this object: derived
    /// figures applied, the number filled in and the timetable slots stamped with number and
    /// first day (its ID and DataFineVal are not read back). The default record before.
    const SKVTDatiContratto& ContrattoSalvato() const { return m_contratto; }

    // Loading ---------------------------------------------------------------------------------

    /// One revision of a contract with its timetable: the one with ID `id` when it is 1 or
    /// more; otherwise the one in force on `data` (on the first day of a revision that one, not
    /// the revision ending that day), with the pay of the minimum wage in force on `data`
    /// (PagaAllaData); with `data` on or before 01/01/1900 the first revision.
    /// `tabella` selects the row in tb_Contratti (then Stato stays empty) rather than in
    /// vw_Contratti; every other column comes from vw_Contratti. `persone` loads the three
    /// persons whole (otherwise only their codes and names). The timetable is the revision's
    /// own, MinutiGiornalieri its minutes per working day (total / 6 for monthly pay, total /
    /// working weekdays otherwise) and GiorniLavorativiSettimana its weekdays with work
    /// (TKVTOrariDiLavoro::GiorniLavorativi: a night's morning is the night's day); the anomaly
    /// check is applied. The default record (InizializzaDatiContratto) when none matches. A
    /// load writes nothing: `ricalcola` and `dataScatti` are kept for the callers and store
    /// nothing; the seniority increments are brought up to date by the operations that store
    /// (AggiornaScatti) for a user who may change data.
    SKVTDatiContratto CaricaContratto(const QString& numContratto, const QDate& data, int id, bool ricalcola,
                                      bool tabella, const QDate& dataScatti, bool persone);
    /// CaricaContratto from tb_Contratti with the persons.
    SKVTDatiContratto CaricaCompleto(const QString& numContratto, const QDate& data, int id, bool ricalcola);
    /// CaricaContratto from tb_Contratti with the persons.
    SKVTDatiContratto CaricaCompletoAllaData(const QString& numContratto, const QDate& data, int id, bool ricalcola,
                                             const QDate& dataScatti);
    /// The record with the columns of the current row of a vw_Contratti result copied in (the
    /// persons' codes and, when the row has them, their names; VittoAlloggio into Convivenza).
    /// ID, Stato, DataInizioVal and DataFineVal are not read. A missing column throws
    /// EKVTDatabase.
    SKVTDatiContratto LeggiCampi(SKVTDatiContratto contratto, const TKVTDatabase& db) const;

    // Lists, lookups, deletion ----------------------------------------------------------------

    /// The contracts (their newest revision, from vw_Contratti_Ordinamento), each read as the
    /// loader reads a row, with Stato and the anomaly check (no ID, no timetable rows), and
    /// their number in `conteggio`. Without `includiLicenziati` only contracts without a
    /// dismissal date. A search text keeps the contracts whose number, employer's "surname
    /// name" or worker's "surname name" begins with it, letter case ignored; a text beginning
    /// with "%" is looked for anywhere in them ("%MARIO"), and every other character is taken
    /// literally. Sort columns are names of the view (optionally followed by
    /// ASC or DESC) from the first `numeroColonne`; "superminimo" and unknown names are left
    /// out, and without any the order is by number. The date is not used.
    QList<SKVTDatiContratto> ElencoContratti(const QDate& data, const QStringList& colonneOrdine, int numeroColonne,
                                             bool includiLicenziati, const QString& ricerca, int& conteggio);
    /// ElencoContratti without a search text.
    QList<SKVTDatiContratto> ElencoSenzaRicerca(const QDate& data, const QStringList& colonneOrdine, int numeroColonne,
                                                bool includiLicenziati, int& conteggio);
    /// The statement that ElencoContratti runs.
    static SKVTIstruzioneSQL TestoElenco(const QStringList& colonneOrdine, int numeroColonne, bool includiLicenziati,
                                         const QString& ricerca);
    /// The state of every contract as the lists show it (KVTStatoContratto), by number: one
    /// statement. Database errors travel as EKVTDatabase.
    QHash<QString, QString> StatiContratti();
    /// The contract picker's statement: one row per contract with its number, its state as the
    /// lists show it (KVTStatoContratto), the employer and the worker as surname and name and the
    /// first day of its first revision, in the order of the numbers (numbers of fewer digits
    /// first), the same on every database.
    static SKVTIstruzioneSQL TestoSelezione();

    /// The first days of the contract's revisions, oldest first, each as dd/MM/yyyy followed by
    /// CR LF; empty when the number has none.
    QString Revisioni(const QString& numContratto);
    /// The first day of the contract's oldest revision: the first day any revision of the number
    /// is in force (the later ones follow on without gaps). An invalid date when the number has
    /// none. Reads one row.
    QDate InizioPrimaRevisione(const QString& numContratto);

    /// Deletes the revision of the record's number and first day, or every revision of the
    /// number with `tutteLeRevisioni`, together with the timetable of what is deleted; when no
    /// revision of the number remains, the contract's increments, movements, payslip lines,
    /// payslip months, forced quantities and stored contribution rows go too. The end dates of the remaining revisions
    /// are rewritten. A revision deleted that moves the relationship's last day (a shortening one, or
    /// an extending one) brings the months already issued in line in the same unit of work
    /// (TKVTUltimoGiorno), and the user is told what changed in them once it has committed. One unit of
    /// work; logs "CONTRATTI: Cancellato contratto NUM " + number +
    /// " " + first day (level 1), or the "ERRORE - " form at level 99 when nothing was deleted.
    /// True when a revision was deleted. Refused as SalvaContratto is ("… il contratto non è
    /// stato cancellato.").
    bool EliminaContratto(const SKVTDatiContratto& contratto, bool tutteLeRevisioni);

    /// The text of a qualification, "- Non definita -" when there is none with that ID.
    QString DescrizioneQualifica(int id);
    /// The description of a pay level (minimum-wage code), "- Non definito -" when there is none.
    QString DescrizioneLivello(const QString& codice);
    /// The number of revisions (of any contract) in which the person is worker, employer or
    /// assisted person; 0 when none.
    int ContrattiDiAnagrafica(const QString& codice);

  private:
    /// The change of the revision read (ImpostaLettura) since it was read, in words ("è cambiato il
    /// campo "Sede INPS"", "la revisione dal 01/11/2025 è stata cancellata"); empty when none, or when
    /// nothing was read.
    QString CambiatoDaAllora() const;
    /// The refusal of a save over a revision changed since it was read: the log line and the message.
    void RifiutaLetturaSuperata(const QString& numContratto, const QString& cambiato);

    /// SalvaContratto, and with `insieme` the work saved with it under the locks of the months from
    /// `mesiDal`.
    bool Salva(const SKVTDatiContratto& contratto, bool conferma, const QDate& mesiDal,
               const std::function<void(const SKVTDatiContratto&)>& insieme);

    SKVTDatiContratto m_contratto{};
    std::optional<SKVTLettura> m_letta;
};

/// The state of a contract as every list of contracts shows it, in the worker's sex: "Attiva" or
/// "Attivo" while it has not ended (no dismissal date), otherwise its end by the cause recorded
/// with it (KVTStatoCessazione: "Licenziato", "Licenziata", "Dimesso", "Dimessa", "Cessato",
/// "Cessata").
/// The cause is read as vw_Contratti_Cessazione reads it (the cause recorded on the end's day;
/// for an end recorded without one, the term when a fixed-term contract ended on it, else a
/// dismissal). `donna` is the worker's sex. Reads nothing.
QString KVTStatoContratto(std::optional<TKVTCausaCessazione> causa, bool donna);
/// The state of a contract that has not ended: "Attiva" for a woman, else "Attivo".
QString KVTStatoContrattoAttivo(bool donna);
/// True for the state of a contract that has not ended, in either sex ("Attivo", "Attiva").
bool KVTStatoInCorso(const QString& stato);
/// Every state KVTStatoContratto gives, "Attivo" and "Attiva" first.
QStringList KVTStatiContratto();
