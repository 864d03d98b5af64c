#pragma once

#include "u_KVTInterazione.h"

#include <QList>
#include <functional>
#include <optional>
#include <QStringList>

/// The interaction of the tests: records every message, question, progress line and dialog,
/// and answers as the test says.
class TKVTInterazioneScriptata : public IKVTInterazione
{
public:
    /// A connection-settings dialog as the test wants it to behave. When the dialog is given a
    /// test and the "user" presses OK, a failed test leaves the dialog open: the next Dialogo of
    /// the list is then what the user types into the same dialog (Annulla once none is left).
    struct Dialogo
    {
        int Esito = KVT_MR_ANNULLA;
        // Values typed by the "user"; a field left unset reads back as it was filled.
        std::optional<QString> Server, Utente, Password, Istanza, NomeDB, Modo, Versione, Driver, Porta;
    };
    /// What a shown dialog was filled with.
    struct DialogoMostrato
    {
        QString Server, Utente, Password, Istanza, NomeDB, Modo, Versione;
        bool Connesso = false;
        QString Driver, Porta;
    };

    // Recorded.
    QStringList Messaggi;
    QList<TKVTTipoMessaggio> TipiMessaggi;
    QStringList Domande;
    /// The icon of every question (Informazione: the question mark), in the order of Domande.
    QList<TKVTTipoMessaggio> TipiDomande;
    QStringList CauseProgresso;
    QStringList PassiProgresso;
    QStringList RigheProgresso;
    QStringList EsitiProgresso;
    /// The causes of the progress windows started without "Annulla".
    QStringList ProgressiSenzaAnnulla;
    /// The questions asked with Yes as the default button (also listed in Domande).
    QStringList DomandeSi;
    QList<DialogoMostrato> DialoghiMostrati;
    QList<SKVTIstruzioneSQL> SelezioniRichieste; // the SELECT of every row picker shown
    /// The causes of failed tests that connection dialogs showed, in order.
    QStringList ErroriConnessione;
    int PausaTotale = 0;

    /// The buttons of every question asked with buttons of its own (Scelta, also listed in Domande)
    /// and the index of its default button, in order.
    QList<QStringList> PulsantiScelte;
    QList<int> SceltePredefinite;
    /// The indexes of the buttons each of those questions showed disabled, in order.
    QList<QList<int>> PulsantiSpenti;

    // Answers: the next questions take Risposte in order, then RispostaPredefinita.
    QList<bool> Risposte;
    /// The questions with buttons of their own take Scelte in order (the index of the button
    /// pressed; -1 closes the box, as Esc does), then their default button. A disabled button
    /// cannot be pressed: a script that presses one fails its test, and the box is closed.
    QList<int> Scelte;
    /// Runs when a question is asked, before it is answered (what happens elsewhere while the
    /// user reads it).
    std::function<void(const QString&)> MentreSiDomanda;
    bool RispostaPredefinita = true;
    QStringList RisposteInput; // an empty list cancels the input box
    QList<Dialogo> Dialoghi;   // in order; once used up every dialog is cancelled
    bool DialogoDisponibile = true;
    int AnnullaAlPasso = -1;   // the progress returns false from this step on (1-based)
    /// Runs at each step of a progress window, before the step is answered (what happens
    /// elsewhere meanwhile): the step's number in its window, from 1.
    std::function<void(int)> MentreAvanza;
    // When set, only the progress windows started with this cause are cancelled (a run whose
    // steps open progress windows of their own).
    QString CausaDaAnnullare;
    // The row pickers run their SELECT and choose these rows (0-based, in the SELECT's order);
    // -1, or an empty list, cancels.
    QList<int> RigheScelte;

    void Messaggio(const QString& testo, TKVTTipoMessaggio tipo) override;
    bool Domanda(const QString& testo, TKVTTipoMessaggio tipo) override;
    bool DomandaPredefinitaSi(const QString& testo, TKVTTipoMessaggio tipo) override;
    int Scelta(const QString& testo, const QStringList& pulsanti, int predefinito, TKVTTipoMessaggio tipo,
               const QList<int>& spenti) override;
    bool InputBox(const QString& titolo, const QString& richiesta, QString& valore) override;
    QString Seleziona(const SKVTIstruzioneSQL& select, const QString& modello, const QString& intestazioni,
                      const QString& larghezze, int larghezza) override;
    QString SelezionaConDecimali(const SKVTIstruzioneSQL& select, const QString& modello, const QString& intestazioni,
                                 const QString& larghezze, const QString& decimali, int larghezza) override;
    std::unique_ptr<IKVTProgresso> NuovoProgresso() override;
    std::unique_ptr<IKVTDialogoConnessione> NuovoDialogoConnessione() override;
    void ElaboraMessaggi() override {}
    void Pausa(int millisecondi) override { PausaTotale += millisecondi; }

    /// Everything the user saw, messages and questions in order.
    QStringList Visti;
};
