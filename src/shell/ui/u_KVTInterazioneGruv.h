#pragma once

#include "u_KVTInterazioneQt.h"

/// The interaction of the program: the Qt one, with the connection-settings window.
class TKVTInterazioneGruv : public TKVTInterazioneQt
{
public:
    std::unique_ptr<IKVTDialogoConnessione> NuovoDialogoConnessione() override;
};
