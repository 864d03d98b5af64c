#include "u_KVTInterazioneGruv.h"

#include "u_KVTDatabase_FormWizard.h"

std::unique_ptr<IKVTDialogoConnessione> TKVTInterazioneGruv::NuovoDialogoConnessione()
{
    return std::make_unique<Tform_KVTDatabaseParametri>();
}
