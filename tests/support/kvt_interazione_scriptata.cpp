#include "kvt_interazione_scriptata.h"

#include "u_KVTDatabase.h"
#include "u_KVTUtilsQt.h"

namespace
{
class ProgressoScriptato final : public IKVTProgresso
{
public:
    explicit ProgressoScriptato(TKVTInterazioneScriptata& i)
        : m_i(i)
    {
    }
    void Avvia(const QString& causa, int) override { m_i.CauseProgresso.append(causa); }
    bool Avanza(const QString& testo) override
    {
        m_i.PassiProgresso.append(testo);
        ++m_passi;
        return m_i.AnnullaAlPasso < 0 || m_passi < m_i.AnnullaAlPasso;
    }
    void Registra(const QString& riga) override { m_i.RigheProgresso.append(riga); }

private:
    TKVTInterazioneScriptata& m_i;
    int m_passi = 0;
};

class DialogoScriptato final : public IKVTDialogoConnessione
{
public:
    DialogoScriptato(TKVTInterazioneScriptata& i, TKVTInterazioneScriptata::Dialogo copione)
        : m_i(i)
        , m_copione(std::move(copione))
    {
    }
    void ImpostaParametri(const QString& server, const QString& utente, const QString& password,
                          const QString& istanza, const QString& nomeDB, const QString& modo,
                          const QString& versione) override
    {
        m_mostrato = {server, utente, password, istanza, nomeDB, modo, versione, false};
    }
    void MostraStatoConnessione(bool connesso) override { m_mostrato.Connesso = connesso; }
    int Esegui() override
    {
        m_i.DialoghiMostrati.append(m_mostrato);
        return m_copione.Esito;
    }
    QString LeggiServer() const override { return m_copione.Server.value_or(m_mostrato.Server); }
    QString LeggiUtente() const override { return m_copione.Utente.value_or(m_mostrato.Utente); }
    QString LeggiPassword() const override { return m_copione.Password.value_or(m_mostrato.Password); }
    QString LeggiNomeIstanza() const override { return m_copione.Istanza.value_or(m_mostrato.Istanza); }
    QString LeggiNomeDB() const override { return m_copione.NomeDB.value_or(m_mostrato.NomeDB); }
    QString LeggiModoAutenticazione() const override { return m_copione.Modo.value_or(m_mostrato.Modo); }
    QString LeggiVersioneSQLServer() const override { return m_copione.Versione.value_or(m_mostrato.Versione); }

private:
    TKVTInterazioneScriptata& m_i;
    TKVTInterazioneScriptata::Dialogo m_copione;
    TKVTInterazioneScriptata::DialogoMostrato m_mostrato;
};
} // namespace

void TKVTInterazioneScriptata::Messaggio(const QString& testo, TKVTTipoMessaggio tipo)
{
    Messaggi.append(testo);
    TipiMessaggi.append(tipo);
    Visti.append(testo);
}

bool TKVTInterazioneScriptata::Domanda(const QString& testo, TKVTTipoMessaggio)
{
    Domande.append(testo);
    Visti.append(testo);
    return Risposte.isEmpty() ? RispostaPredefinita : Risposte.takeFirst();
}

bool TKVTInterazioneScriptata::InputBox(const QString&, const QString& richiesta, QString& valore)
{
    Visti.append(richiesta);
    if (RisposteInput.isEmpty())
        return false;
    valore = RisposteInput.takeFirst();
    return true;
}

QString TKVTInterazioneScriptata::Seleziona(const SKVTIstruzioneSQL& select, const QString& modello,
                                           const QString& intestazioni, const QString&, int)
{
    SelezioniRichieste.append(select);
    TKVTDatabase db;
    db.Apri(select.Testo, select.Parametri);
    if (db.RecordCount() == 0)
    {
        Messaggio(QStringLiteral("Nessun dato per la selezione"), TKVTTipoMessaggio::Avviso);
        return QString();
    }
    const int scelta = RigheScelte.isEmpty() ? -1 : RigheScelte.takeFirst();
    if (scelta < 0 || scelta >= db.RecordCount())
        return QString();
    // The captions and cells the picker's grid would show.
    QStringList celle;
    db.First();
    for (int r = 0; r < scelta; ++r)
        db.Next();
    for (int i = 0; i < db.FieldCount(); ++i)
        celle.append(TestoCampoGriglia(db.Fields(i)));
    return KVTCompilaModello(modello, IntestazioniGriglia(db, intestazioni), celle);
}

std::unique_ptr<IKVTProgresso> TKVTInterazioneScriptata::NuovoProgresso()
{
    return std::make_unique<ProgressoScriptato>(*this);
}

std::unique_ptr<IKVTDialogoConnessione> TKVTInterazioneScriptata::NuovoDialogoConnessione()
{
    if (!DialogoDisponibile)
        return nullptr;
    return std::make_unique<DialogoScriptato>(*this, Dialoghi.isEmpty() ? Dialogo{} : Dialoghi.takeFirst());
}
