#pragma once

#include "u_KVTIstruzioneSQL.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Logic reaches the user only through this interface: message boxes, Yes/No questions,
// input boxes, the progress window, the row picker and the connection-settings dialog. The application
// installs the one built on Qt widgets; tests install a scripted one that records what was
// asked and answers as told.

enum class TKVTTipoMessaggio
{
    Informazione,
    Avviso,
    Errore,
};

/// Modal results of the dialogs that logic shows.
inline constexpr int KVT_MR_OK = 1;
inline constexpr int KVT_MR_ANNULLA = 11;

/// The progress window of a long operation: a cause, the operation in progress, a bar of
/// steps, a list of lines and a cancel button that the operation polls.
class IKVTProgresso
{
public:
    virtual ~IKVTProgresso() = default;

    /// Starts a run of `passi` steps (below 1: a compact window without bar and list).
    virtual void Avvia(const QString& causa, int passi) = 0;
    /// Shows the operation now starting, advances the bar one step, shows the window and
    /// lets pending window messages run. Returns false once the user pressed "Annulla".
    virtual bool Avanza(const QString& testo) = 0;
    /// Adds a line to the list and scrolls it into view.
    virtual void Registra(const QString& riga) = 0;
    /// Shows the run as ended: the outcome in place of the operation in progress, the bar
    /// full and no "Annulla" any more.
    virtual void Termina(const QString& esito) { (void)esito; }
    /// Offers no "Annulla" for the run begun with Avvia: an operation stored whole or not at all,
    /// which cannot stop once begun, shows no button that would not stop it.
    virtual void SenzaAnnulla() {}
};

/// The connection-settings dialog: filled by the caller, shown modally, read back after OK.
/// It speaks of the program's two databases: the SQLite file in the program folder or a
/// PostgreSQL server (host, port, user, password, database); the instance, the authentication
/// mode and the server version given to ImpostaParametri are kept as they are and read back
/// unchanged, so the settings file keeps its keys.
class IKVTDialogoConnessione
{
public:
    virtual ~IKVTDialogoConnessione() = default;

    virtual void ImpostaParametri(const QString& server, const QString& utente,
                                  const QString& password, const QString& istanza,
                                  const QString& nomeDB, const QString& modoAutenticazione,
                                  const QString& versione) = 0;
    virtual void MostraStatoConnessione(bool connesso) = 0;
    /// Shows the dialog modally: KVT_MR_OK or KVT_MR_ANNULLA.
    virtual int Esegui() = 0;

    virtual QString LeggiServer() const = 0;
    virtual QString LeggiUtente() const = 0;
    virtual QString LeggiPassword() const = 0;
    virtual QString LeggiNomeIstanza() const = 0;
    virtual QString LeggiNomeDB() const = 0;
    /// "SQLSERVER", "WINDOWS" or empty when nothing is selected.
    virtual QString LeggiModoAutenticazione() const = 0;
    /// "2000", "2003-UP" or empty when nothing is selected.
    virtual QString LeggiVersioneSQLServer() const = 0;

    /// The database in use: its driver ("QSQLITE" or "QPSQL") and the PostgreSQL port.
    virtual void ImpostaDatabase(const QString& driver, const QString& porta)
    {
        (void)driver;
        (void)porta;
    }
    /// The driver chosen ("QSQLITE" or "QPSQL"); empty when the dialog does not choose it.
    virtual QString LeggiDriver() const { return QString(); }
    /// The PostgreSQL port typed; empty when the dialog does not ask for it.
    virtual QString LeggiPorta() const { return QString(); }
    /// The test run when the user confirms: it stores what the dialog holds and returns the
    /// cause of a failed connection (never the password), or the empty text when it opened. A
    /// dialog that takes it closes with OK only after a test succeeded and otherwise shows the
    /// cause and stays open; only "Annulla" ends it without one.
    virtual void ImpostaVerifica(std::function<QString()> verifica) { (void)verifica; }
};

class IKVTInterazione
{
public:
    virtual ~IKVTInterazione() = default;

    /// A message box with the single button OK.
    virtual void Messaggio(const QString& testo,
                           TKVTTipoMessaggio tipo = TKVTTipoMessaggio::Informazione) = 0;
    /// A question with the buttons Yes and No; true for Yes.
    virtual bool Domanda(const QString& testo,
                         TKVTTipoMessaggio tipo = TKVTTipoMessaggio::Informazione) = 0;
    /// A question with the buttons Yes and No whose default button (Enter) is Yes; true for Yes.
    virtual bool DomandaPredefinitaSi(const QString& testo,
                                      TKVTTipoMessaggio tipo = TKVTTipoMessaggio::Informazione)
    {
        return Domanda(testo, tipo);
    }
    /// A question with buttons of its own: `pulsanti` their texts in order (an "&" before a key
    /// letter), the last of them "&Annulla"; `predefinito` the index of the button Enter presses.
    /// `spenti` the indexes of buttons shown but disabled: an answer the box names and refuses, why
    /// being said in the text; every button keeps its index, and a disabled one is never the default
    /// nor pressed. The index of the button pressed; closing the box (Esc, the window's ×) is
    /// "Annulla", the last index. Where no box can be shown: "Annulla".
    virtual int Scelta(const QString& testo, const QStringList& pulsanti, int predefinito,
                       TKVTTipoMessaggio tipo = TKVTTipoMessaggio::Informazione, const QList<int>& spenti = {})
    {
        (void)testo;
        (void)predefinito;
        (void)tipo;
        (void)spenti;
        return static_cast<int>(pulsanti.size()) - 1;
    }
    /// An input box; `valore` holds the proposal and receives the text. False when cancelled.
    virtual bool InputBox(const QString& titolo, const QString& richiesta, QString& valore) = 0;
    /// A box that asks for a day in the date field of the windows (typed as in every other window,
    /// or chosen from its calendar); `valore` holds the day proposed (empty: today) and receives
    /// the day chosen as "dd/MM/yyyy". False when cancelled. Where no such field can be shown, an
    /// input box whose text the caller reads.
    virtual bool InputData(const QString& titolo, const QString& richiesta, QString& valore)
    {
        return InputBox(titolo, richiesta, valore);
    }
    /// A new progress window, hidden until its first step.
    virtual std::unique_ptr<IKVTProgresso> NuovoProgresso() = 0;
    /// The row picker: runs the SELECT (its values bound), shows its rows under the captions (a
    /// comma list; a missing caption is the column's name) with the column widths (a comma list
    /// of percentages), lets the user search and sort them and choose one, and returns the
    /// template with every "#caption#" replaced by that row's cell as shown. The empty text when
    /// the user cancels or chooses no row; when the SELECT gives no row the warning "Nessun dato
    /// per la selezione" is shown instead of the rows and the text is empty. `larghezza` is the
    /// picker's width in pixels (0: its designed width). A SELECT the database refuses raises
    /// EKVTDatabase.
    virtual QString Seleziona(const SKVTIstruzioneSQL& select, const QString& modello, const QString& intestazioni,
                              const QString& larghezze, int larghezza = 0) = 0;
    /// Seleziona with the numbers of some columns shown with a fixed count of decimals:
    /// `decimali` is a comma list like `larghezze`, an item a count of decimals or blank for the
    /// column's own form (a wage reads "908,10", never "908,1"); the cells go into the template
    /// as shown.
    virtual QString SelezionaConDecimali(const SKVTIstruzioneSQL& select, const QString& modello,
                                         const QString& intestazioni, const QString& larghezze, const QString& decimali,
                                         int larghezza = 0)
    {
        (void)decimali;
        return Seleziona(select, modello, intestazioni, larghezze, larghezza);
    }
    /// A new connection-settings dialog; null where no dialog can be shown.
    virtual std::unique_ptr<IKVTDialogoConnessione> NuovoDialogoConnessione() = 0;
    /// Lets pending window messages run.
    virtual void ElaboraMessaggi() = 0;
    /// Waits, letting window messages run meanwhile.
    virtual void Pausa(int millisecondi) = 0;
};

/// The result of the row picker: the template with every "#" + caption + "#" replaced by the
/// cell of the same column (captions and cells in column order). Placeholders whose caption
/// is no column stay as they are.
QString KVTCompilaModello(const QString& modello, const QStringList& intestazioni, const QStringList& celle);

/// The warning question of a change that can alter payslips: the question, a blank line and
/// "ATTENZIONE: questa operazione può comportare variazioni in busta paga." / "Rielaborare gli
/// eventuali cedolini." (Yes / No). True for Yes.
bool KVTConfermaVariazioniBusta(const QString& domanda);

/// The installed interaction; without one, a silent stand-in that writes messages to the
/// diagnostic output and answers No to every question.
IKVTInterazione& KVTInterazione();

/// Installs an interaction (not owned); null goes back to the silent stand-in.
void KVTImpostaInterazione(IKVTInterazione* interazione);
