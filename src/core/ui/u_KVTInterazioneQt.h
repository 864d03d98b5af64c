#pragma once

#include "u_KVTInterazione.h"

/// The interaction of the running program: Qt message boxes, input boxes and the progress
/// window. The connection-settings dialog belongs to the application shell, which supplies
/// it by overriding NuovoDialogoConnessione.
class TKVTInterazioneQt : public IKVTInterazione
{
public:
    void Messaggio(const QString& testo, TKVTTipoMessaggio tipo) override;
    bool Domanda(const QString& testo, TKVTTipoMessaggio tipo) override;
    bool DomandaPredefinitaSi(const QString& testo, TKVTTipoMessaggio tipo) override;
    /// A message box with the buttons given; the last ("&Annulla") is its escape button, so Esc and
    /// the window's × press it.
    int Scelta(const QString& testo, const QStringList& pulsanti, int predefinito, TKVTTipoMessaggio tipo) override;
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
