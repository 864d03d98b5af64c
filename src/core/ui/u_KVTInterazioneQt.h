#pragma once

#include "u_KVTInterazione.h"

/// The interaction of the running program: Qt message boxes, input boxes and the progress
/// window. Every box, input box and picker opens over its window (KVTFinestraDelProgramma). The
/// connection-settings dialog belongs to the application shell, which supplies it by overriding
/// NuovoDialogoConnessione.
class TKVTInterazioneQt : public IKVTInterazione
{
public:
    /// Starts following which window of the program the user works in (KVTFinestraDelProgramma).
    TKVTInterazioneQt();

    void Messaggio(const QString& testo, TKVTTipoMessaggio tipo) override;
    bool Domanda(const QString& testo, TKVTTipoMessaggio tipo) override;
    bool DomandaPredefinitaSi(const QString& testo, TKVTTipoMessaggio tipo) override;
    /// A message box with the buttons given, over its window as every box; the last ("&Annulla")
    /// is its escape button, so Esc and the window's × press it.
    int Scelta(const QString& testo, const QStringList& pulsanti, int predefinito,
               TKVTTipoMessaggio tipo = TKVTTipoMessaggio::Informazione, const QList<int>& spenti = {}) override;
    bool InputBox(const QString& titolo, const QString& richiesta, QString& valore) override;
    /// The dialog "form_InputData": the prompt, the date field TKVTCampoData, OK and "Annulla".
    bool InputData(const QString& titolo, const QString& richiesta, QString& valore) override;
    /// The row picker Tform_DataPicker.
    QString Seleziona(const SKVTIstruzioneSQL& select, const QString& modello, const QString& intestazioni,
                      const QString& larghezze, int larghezza) override;
    QString SelezionaConDecimali(const SKVTIstruzioneSQL& select, const QString& modello, const QString& intestazioni,
                                 const QString& larghezze, const QString& decimali, int larghezza) override;
    /// The progress window Tform_please_wait; inside an operation whose window is open, a
    /// progress that shows nothing (the outer window offers "Annulla" between its steps).
    std::unique_ptr<IKVTProgresso> NuovoProgresso() override;
    std::unique_ptr<IKVTDialogoConnessione> NuovoDialogoConnessione() override;
    void ElaboraMessaggi() override;
    void Pausa(int millisecondi) override;
};

/// The caption of the program's message boxes.
QString KVTTitoloApplicazione();

/// The window a box of the program opens over: the modal window open; else the progress window
/// while it is the active one; else the window the user works in, the last one the user clicked or
/// typed in, or the program showed or brought back from minimised, that is still shown and not
/// minimised (not the window the desktop happens to activate when another one closes); else the
/// active window of the program; else a shown window of the program (the main window first). Null
/// when the program shows no window.
QWidget* KVTFinestraDelProgramma();
