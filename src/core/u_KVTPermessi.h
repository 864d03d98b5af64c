#pragma once

#include <QString>

// What the level of the logged-in user lets it change. Level 0 (administrator) changes
// everything; level 10 (operator) changes the persons, the contracts and the payslip months and
// mails documents and messages, but not the system tables (minimum wages, contribution bands,
// dated parameters, the office's data, the mail settings); level 20 (read-only viewer) and a
// session without a logged-in user (-1) change nothing and send no mail (a viewer prints and saves
// PDF files). Windows disable their commands by the same rules, but the logic that stores is what
// enforces them. Before anyone logs in, the program itself may do what the start needs (the
// schema update with its backup) while a TKVTOperazioneDiSistema lives.

enum class TKVTAmbito
{
    /// Persons and contracts: levels 0 and 10.
    DatiAnagrafici,
    /// Payslip months (issue, forced quantities, consolidation, reopening, deletion): levels 0
    /// and 10.
    Cedolini,
    /// The system tables and the office's data: level 0 only.
    TabelleSistema,
    /// Mails to employers (documents, messages, the test mail of the settings): levels 0 and 10.
    InvioEmail,
    /// The backup of the database: level 0 only.
    Backup,
    /// The connection settings of this workstation (the settings file): level 0, and the start
    /// before anyone logs in, when the connection window is the only way to set up a new
    /// installation or find a moved server again (the users are in the database it cannot
    /// reach). A logged-in operator or viewer never changes them.
    Connessione,
    /// The key of a print's data rows (tb_DatiStampa): anyone logged in, since a viewer prints.
    DatiStampa,
};

/// True when the logged-in user's level lets it change data of that kind, or when nobody is
/// logged in and the program itself acts (TKVTOperazioneDiSistema); nothing is logged.
bool KVTLivelloConsente(TKVTAmbito ambito);

/// The check of the logic that stores: true when allowed; otherwise writes the refusal
/// "ERRORE - <area>: Operazione non consentita all'utente <user>" at level 99 under the source
/// and returns false. Call it before opening a unit of work, so the line is kept.
bool KVTModificaConsentita(TKVTAmbito ambito, const QString& sorgente, const QString& area);

/// While it lives, and only as long as nobody is logged in, the program itself acts with every
/// right: the schema update of the start (its backup, its scripts, the schema version). Made on
/// the stack around that work and nowhere else; a logged-in user keeps its own rights.
class TKVTOperazioneDiSistema
{
  public:
    TKVTOperazioneDiSistema();
    ~TKVTOperazioneDiSistema();
    TKVTOperazioneDiSistema(const TKVTOperazioneDiSistema&) = delete;
    TKVTOperazioneDiSistema& operator=(const TKVTOperazioneDiSistema&) = delete;

    /// True while one lives and nobody is logged in.
    static bool Attiva();
};
