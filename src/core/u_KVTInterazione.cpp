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
    QString Seleziona(const SKVTIstruzioneSQL&, const QString&, const QString&, const QString&, int) override
    {
        return QString();
    }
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

QString KVTCompilaModello(const QString& modello, const QStringList& intestazioni, const QStringList& celle)
{
    // One pass over the template: a cell that itself holds "#…#" is never replaced again.
    QString risultato;
    qsizetype i = 0;
    while (i < modello.size())
    {
        const qsizetype fine = modello.at(i) == u'#' ? modello.indexOf(u'#', i + 1) : -1;
        const qsizetype colonna = fine < 0 ? -1 : intestazioni.indexOf(modello.mid(i + 1, fine - i - 1));
        if (colonna >= 0 && colonna < celle.size())
        {
            risultato += celle.at(colonna);
            i = fine + 1;
        }
        else
            risultato += modello.at(i++);
    }
    return risultato;
}

bool KVTConfermaVariazioniBusta(const QString& domanda)
{
    return KVTInterazione().Domanda(domanda + QStringLiteral("\r\n\r\nATTENZIONE: questa operazione può comportare "
                                                             "variazioni in busta paga.\r\nRielaborare gli "
                                                             "eventuali cedolini."),
                                    TKVTTipoMessaggio::Avviso);
}

IKVTInterazione& KVTInterazione()
{
    return g_interazione ? *g_interazione : g_silenziosa;
}

void KVTImpostaInterazione(IKVTInterazione* interazione)
{
    g_interazione = interazione;
}
