#include "u_KVTInterazione.h"

#include <QDebug>

namespace
{
class TKVTInterazioneSilenziosa final : public IKVTInterazione
{
public:
    void Messaggio(const QString& testo, TKVTTipoMessaggio) override
    {
        qWarning().noquote() << testo;
    }
    bool Domanda(const QString& testo, TKVTTipoMessaggio) override
    {
        qWarning().noquote() << testo << "-> No";
        return false;
    }
    bool InputBox(const QString&, const QString&, QString&) override { return false; }
    std::unique_ptr<IKVTProgresso> NuovoProgresso() override
    {
        class Muto final : public IKVTProgresso
        {
        public:
            void Avvia(const QString&, int) override {}
            bool Avanza(const QString&) override { return true; }
            void Registra(const QString&) override {}
        };
        return std::make_unique<Muto>();
    }
    std::unique_ptr<IKVTDialogoConnessione> NuovoDialogoConnessione() override { return nullptr; }
    void ElaboraMessaggi() override {}
    void Pausa(int) override {}
};

TKVTInterazioneSilenziosa g_silenziosa;
IKVTInterazione* g_interazione = nullptr;
} // namespace

IKVTInterazione& KVTInterazione()
{
    return g_interazione ? *g_interazione : g_silenziosa;
}

void KVTImpostaInterazione(IKVTInterazione* interazione)
{
    g_interazione = interazione;
}
