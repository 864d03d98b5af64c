#include "kvt_interazione_scriptata.h"

#include "u_KVTDatabase.h"
#include "u_KVTUtilsQt.h"

#include <gtest/gtest.h>

namespace
{
// A progress window that writes its cause, steps, lines and outcome into the owning interaction
// and answers each step from AnnullaAlPasso and CausaDaAnnullare.
class ProgressoScriptato final : public IKVTProgresso
{
public:
    explicit ProgressoScriptato(TKVTInterazioneScriptata& i)
        : m_i(i)
    {
    }
    void Avvia(const QString& causa, int) override
    {
        m_i.CauseProgresso.append(causa);
        m_causa = causa;
    }
    // The step count is kept per window, from 1. With AnnullaAlPasso = 3, steps 1 and 2 return
    // true, and step 3 and every later step return false. MentreAvanza runs before the answer is
    // chosen.
    bool Avanza(const QString& testo) override
    {
        m_i.PassiProgresso.append(testo);
        ++m_passi;
        if (m_i.MentreAvanza)
            m_i.MentreAvanza(m_passi);
        // A window whose cause differs from a non-empty CausaDaAnnullare is never cancelled,
        // whatever AnnullaAlPasso says.
        if (!m_i.CausaDaAnnullare.isEmpty() && m_causa != m_i.CausaDaAnnullare)
            return true;
        return m_i.AnnullaAlPasso < 0 || m_passi < m_i.AnnullaAlPasso;
    }
    void Registra(const QString& riga) override { m_i.RigheProgresso.append(riga); }
    void Termina(const QString& esito) override { m_i.EsitiProgresso.append(esito); }
    void SenzaAnnulla() override { m_i.ProgressiSenzaAnnulla.append(m_causa); }

private:
    TKVTInterazioneScriptata& m_i;
    int m_passi = 0;
    QString m_causa;
};

// A connection dialog that records the values it was filled with and returns the script's outcome
// and typed values. A failed test can swap in the next script from the owner's Dialoghi.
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
        m_mostrato.Server = server;
        m_mostrato.Utente = utente;
        m_mostrato.Password = password;
        m_mostrato.Istanza = istanza;
        m_mostrato.NomeDB = nomeDB;
        m_mostrato.Modo = modo;
        m_mostrato.Versione = versione;
    }
    void ImpostaDatabase(const QString& driver, const QString& porta) override
    {
        m_mostrato.Driver = driver;
        m_mostrato.Porta = porta;
    }
    void MostraStatoConnessione(bool connesso) override { m_mostrato.Connesso = connesso; }
    void ImpostaVerifica(std::function<QString()> verifica) override { m_verifica = std::move(verifica); }
    // DialoghiMostrati gets one entry per Esegui, however many corrections follow. The loop only
    // runs while the current script presses OK and a test was given. Each failed cause consumes
    // one more Dialogo, and an exhausted list ends with Annulla.
    int Esegui() override
    {
        m_i.DialoghiMostrati.append(m_mostrato);
        while (m_copione.Esito == KVT_MR_OK && m_verifica)
        {
            const QString causa = m_verifica();
            if (causa.isEmpty())
                break;
            // The dialog stays open with the cause; the user corrects the values or gives up.
            m_i.ErroriConnessione.append(causa);
            if (m_i.Dialoghi.isEmpty())
                return KVT_MR_ANNULLA;
            m_copione = m_i.Dialoghi.takeFirst();
        }
        return m_copione.Esito;
    }
    // An unset typed field falls back to the value the dialog was filled with, not to a value
    // typed by an earlier script.
    QString LeggiServer() const override { return m_copione.Server.value_or(m_mostrato.Server); }
    QString LeggiUtente() const override { return m_copione.Utente.value_or(m_mostrato.Utente); }
    QString LeggiPassword() const override { return m_copione.Password.value_or(m_mostrato.Password); }
    QString LeggiNomeIstanza() const override { return m_copione.Istanza.value_or(m_mostrato.Istanza); }
    QString LeggiNomeDB() const override { return m_copione.NomeDB.value_or(m_mostrato.NomeDB); }
    QString LeggiModoAutenticazione() const override { return m_copione.Modo.value_or(m_mostrato.Modo); }
    QString LeggiVersioneSQLServer() const override { return m_copione.Versione.value_or(m_mostrato.Versione); }
    QString LeggiDriver() const override { return m_copione.Driver.value_or(m_mostrato.Driver); }
    QString LeggiPorta() const override { return m_copione.Porta.value_or(m_mostrato.Porta); }

private:
    TKVTInterazioneScriptata& m_i;
    TKVTInterazioneScriptata::Dialogo m_copione;
    TKVTInterazioneScriptata::DialogoMostrato m_mostrato;
    std::function<QString()> m_verifica;
};
} // namespace

void TKVTInterazioneScriptata::Messaggio(const QString& testo, TKVTTipoMessaggio tipo)
{
    Messaggi.append(testo);
    TipiMessaggi.append(tipo);
    Visti.append(testo);
}

bool TKVTInterazioneScriptata::Domanda(const QString& testo, TKVTTipoMessaggio tipo)
{
    Domande.append(testo);
    TipiDomande.append(tipo);
    Visti.append(testo);
    if (MentreSiDomanda)
        MentreSiDomanda(testo);
    // Each question consumes one queued answer, and only an empty queue returns
    // RispostaPredefinita.
    return Risposte.isEmpty() ? RispostaPredefinita : Risposte.takeFirst();
}

// The question is also recorded in Domande, TipiDomande and Visti through Domanda, and consumes a
// Risposte entry like any other question.
bool TKVTInterazioneScriptata::DomandaPredefinitaSi(const QString& testo, TKVTTipoMessaggio tipo)
{
    DomandeSi.append(testo);
    return Domanda(testo, tipo);
}

int TKVTInterazioneScriptata::Scelta(const QString& testo, const QStringList& pulsanti, int predefinito,
                                     TKVTTipoMessaggio tipo, const QList<int>& spenti)
{
    Domande.append(testo);
    TipiDomande.append(tipo);
    PulsantiScelte.append(pulsanti);
    SceltePredefinite.append(predefinito);
    PulsantiSpenti.append(spenti);
    Visti.append(testo);
    if (MentreSiDomanda)
        MentreSiDomanda(testo);
    // For example, with buttons {Sì, No, Annulla}, a queued -1 or 5 returns 2. A queued 1 with
    // spenti {1} fails the test and also returns 2. With no buttons, -1 is returned.
    const int scelta = Scelte.isEmpty() ? predefinito : Scelte.takeFirst();
    if (spenti.contains(scelta))
    {
        ADD_FAILURE() << "pulsante spento premuto: " << pulsanti.value(scelta).toStdString();
        return static_cast<int>(pulsanti.size()) - 1;
    }
    // Closing the box is its last button, "Annulla".
    return scelta >= 0 && scelta < pulsanti.size() ? scelta : static_cast<int>(pulsanti.size()) - 1;
}

// The prompt is recorded in Visti, and valore is left untouched when the queue is empty.
bool TKVTInterazioneScriptata::InputBox(const QString&, const QString& richiesta, QString& valore)
{
    Visti.append(richiesta);
    if (RisposteInput.isEmpty())
        return false;
    valore = RisposteInput.takeFirst();
    return true;
}

QString TKVTInterazioneScriptata::Seleziona(const SKVTIstruzioneSQL& select, const QString& modello,
                                            const QString& intestazioni, const QString& larghezze, int larghezza)
{
    // An empty decimali string is passed on for the column decimals.
    return SelezionaConDecimali(select, modello, intestazioni, larghezze, QString(), larghezza);
}

QString TKVTInterazioneScriptata::SelezionaConDecimali(const SKVTIstruzioneSQL& select, const QString& modello,
                                                       const QString& intestazioni, const QString&,
                                                       const QString& decimali, int)
{
    SelezioniRichieste.append(select);
    TKVTDatabase db;
    db.Apri(select.Testo, select.Parametri);
    // An empty result shows a warning and returns an empty string without consuming a RigheScelte
    // entry.
    if (db.RecordCount() == 0)
    {
        Messaggio(QStringLiteral("Nessun dato per la selezione"), TKVTTipoMessaggio::Avviso);
        return QString();
    }
    // An out-of-range row cancels just as -1 does, and the queued entry is still consumed.
    const int scelta = RigheScelte.isEmpty() ? -1 : RigheScelte.takeFirst();
    if (scelta < 0 || scelta >= db.RecordCount())
        return QString();
    // The captions and cells the picker's grid would show.
    QStringList celle;
    db.First();
    // Moves forward from the first record to the chosen 0-based row.
    for (int r = 0; r < scelta; ++r)
        db.Next();
    for (int i = 0; i < db.FieldCount(); ++i)
        celle.append(TestoCampoGriglia(db.Fields(i), DecimaliColonne(decimali).value(i, -1)));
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
    // With no scripted dialog left, a default Dialogo is used, whose Esito is Annulla and whose
    // fields are all unset. When DialogoDisponibile is false, the function returns nullptr and
    // leaves Dialoghi untouched.
    return std::make_unique<DialogoScriptato>(*this, Dialoghi.isEmpty() ? Dialogo{} : Dialoghi.takeFirst());
}
