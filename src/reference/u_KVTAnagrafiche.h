#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTIstruzioneSQL.h"

#include <QList>
#include <QString>
#include <QStringList>

/// The persons: employers, workers and the persons they assist live in one table,
/// tb_Anagrafiche, told apart by three role flags (a person may hold any of them). A person
/// is keyed by its code, handed out by the named counter "tb_Anagrafiche" at the first save
/// and never changed afterwards.
///
/// Created for one operation and freed at once; each operation works on its own database
/// object. Log lines go to tb_Log with the source "TKVTAnagrafiche".
class TKVTAnagrafiche
{
  public:
    /// The most characters of a person's code, and of its name and of its surname (each text
    /// has a limit of its own, the same on both databases; the windows take no more).
    static constexpr int KVT_LUNGHEZZA_CODICE = 20;
    static constexpr int KVT_LUNGHEZZA_NOME = 100;

    /// The UPDATE of every column but the code, for the person's code.
    SKVTIstruzioneSQL TestoAggiornamento(const SKVTDatiAnagrafica& persona) const;
    /// The INSERT of the 34 columns.
    SKVTIstruzioneSQL TestoInserimento(const SKVTDatiAnagrafica& persona) const;

    /// The missing-field text of the person (see u_KVTCampiMancanti.h): mandatory "Nome",
    /// "Cognome", "Tipologia anagrafica" (no role flag); optional "Data di nascita", "Sesso",
    /// "Stato di nascita", "Luogo di nascita", "Codice fiscale", "Indirizzo", "Città", "CAP",
    /// "Telefono", "Provincia". A text counts as missing only when empty. The place of birth is
    /// not asked of a person born abroad (a state of birth other than ITALIA).
    QString CampiMancanti(const SKVTDatiAnagrafica& persona) const;

    /// The reason a text of the person cannot be stored because it holds NUL or another control
    /// character (KVTCaratteriNonAmmessi, naming the field); empty when every text is clean.
    QString CaratteriNonAmmessi(const SKVTDatiAnagrafica& persona) const;

    /// Stores the person. A text holding a control character (CaratteriNonAmmessi) or longer
    /// than its limit (name and surname 100 characters, the address 200, the others as their
    /// kind needs) is refused before anything is written: the message 'ERRORE: Il campo "…"
    /// contiene un carattere non ammesso …' or '… può contenere al massimo N caratteri …', the
    /// line "ERRORE - ANAGRAFICHE PERSONE: Salvataggio anagrafica - " + code + the reason (99),
    /// and false.
    /// Codes are compared without regard to letter case, as Carica does. A
    /// person without a stored code is inserted (an empty code takes the next code of the
    /// counter "tb_Anagrafiche"; a given code is kept); a stored one is updated after the user
    /// confirms "Procedere con il salvataggio delle modifiche sull'anagrafica selezionata?" (Yes
    /// the default answer; any answer but Yes stores nothing and gives true).
    /// The row, its code and its log line ("ANAGRAFICHE PERSONE: Inserita nuova anagrafica - "
    /// / "… Modificata anagrafica - " + code at level 1, the "ERRORE - " form at 99) are one
    /// unit of work. False when the statement could not run; a statement the database refuses
    /// writes the "ERRORE - " line once the unit is rolled back and is raised to the caller. A
    /// read-only viewer (level 20), or a session without a logged-in user, stores nothing: false
    /// and "ERRORE - ANAGRAFICHE PERSONE: Operazione non consentita all'utente …" (99), before any
    /// question.
    bool Salva(const SKVTDatiAnagrafica& persona);
    /// Salva for a save the user has already confirmed (`confermato`: the window's question on
    /// the optional fields left empty was answered Yes): a stored person is then updated without
    /// asking a second time.
    bool Salva(const SKVTDatiAnagrafica& persona, bool confermato);
    /// The code of the person stored by the last successful Salva of this object (for a new
    /// person, the code the counter gave it); empty before.
    const QString& CodiceSalvato() const { return m_codiceSalvato; }

    /// The person with that code (compared without regard to letter case), or the default
    /// person (empty code) when there is none.
    SKVTDatiAnagrafica Carica(const QString& codice);

    /// The persons whose code, surname or name begins with the search text, or contains the
    /// rest of it when the text begins with "%" ("%MARIO"); letter case is ignored and every
    /// other character of the text, "%" and "_" included, is taken literally. Surname and name
    /// are compared without accents and apostrophes (TKVTDialetto::TestoSenzaAccenti): "%NICOLO"
    /// finds NICOLÒ and NICOLO'. In the order of
    /// the given columns; only Codice, Nome and Cognome are filled. Order columns
    /// are column names of the persons table, each optionally followed by ASC or DESC; blank
    /// or unknown names are left out, and without any the order is the database's.
    QList<SKVTDatiAnagrafica> ElencoFiltrato(int& conteggio, const QStringList& colonneOrdine, int numeroColonne,
                                             const QString& ricerca);
    /// ElencoFiltrato with an empty search text.
    QList<SKVTDatiAnagrafica> Elenco(int& conteggio, const QStringList& colonneOrdine, int numeroColonne);

    /// Deletes the person's row (code compared without regard to letter case). True when a row
    /// was deleted; logs "ANAGRAFICHE PERSONE: Rimossa anagrafica - " + code (1) or "ERRORE -
    /// ANAGRAFICHE PERSONE: Rimozione anagrafica - " + code (99) in the same unit of work.
    /// Refused as Salva is.
    bool Elimina(const QString& codice);

    /// The select and order clauses that ElencoFiltrato runs, for the checks of the windows.
    static SKVTIstruzioneSQL TestoElenco(const QStringList& colonneOrdine, int numeroColonne, const QString& ricerca);

  private:
    QString m_codiceSalvato;
};
