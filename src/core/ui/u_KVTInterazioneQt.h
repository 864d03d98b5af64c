#pragma once

#include "u_KVTInterazione.h"

/// The interaction of the running program: Qt message boxes, input boxes and the progress
/// window. The connection-settings dialog belongs to the application shell, which supplies
/// it by overriding NuovoDialogoConnessione.
class TKVTInterazioneQt : public IKVTInterazione
{
public:
    /// Starts following which window of the program the user works in (KVTFinestraDelProgramma).
    TKVTInterazioneQt();

    void Messaggio(const QString& testo, TKVTTipoMessaggio tipo) override;
    bool Domanda(const QString& testo, TKVTTipoMessaggio tipo) override;
    bool DomandaPredefinitaSi(const QString& testo, TKVTTipoMessaggio tipo) override;
    bool InputBox(const QString& titolo, const QString& richiesta, QString& valore) override;
    /// The dialog "form_InputData": the prompt, the date field TKVTCampoData, OK and "Annulla".
    bool InputData(const QString& titolo, const QString& richiesta, QString& valore) override;
    /// The row picker Tform_DataPicker, over the active window.
    QString Seleziona(const SKVTIstruzioneSQL& select, const QString& modello, const QString& intestazioni,
                      const QString& larghezze, int larghezza) override;
    /// The progress window Tform_please_wait; inside an operation whose window is open, a
    /// progress that shows nothing (the outer window offers "Annulla" between its steps).
    QString SelezionaConDecimali(const SKVTIstruzioneSQL& select, const QString& modello, const QString& intestazioni,
                                 const QString& larghezze, const QString& decimali, int larghezza) override;
    std::unique_ptr<IKVTProgresso> NuovoProgresso() override;
    std::unique_ptr<IKVTDialogoConnessione> NuovoDialogoConnessione() override;
    void ElaboraMessaggi() override;
    void Pausa(int millisecondi) override;
};

/// The caption of the program's message boxes.
QString KVTTitoloApplicazione();

/// The window a box of the program opens over: the modal window open, else the active window of
/// the program, else, when none is active at that moment (a print preview just closed, the desktop
/// still giving the focus back), the window the user worked in last that is still shown and not
/// minimised, else a shown window of the program (the main window first). A progress window is
/// taken only while it is the active one. Null when the program shows no window.
QWidget* KVTFinestraDelProgramma();
