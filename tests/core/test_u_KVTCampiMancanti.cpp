/*
 * Tests how missing fields are reported before a save. TKVTCampiMancanti builds a text in which
 * each mandatory name is followed by "|", then comes "§", then each optional name is followed by
 * "|". KVTConfermaCampiMancanti reads that text through an interaction installed with
 * KVTImpostaInterazione. The scripted interaction records every message and question and answers
 * questions from a preset list.
 */
#include "kvt_interazione_scriptata.h"
#include "kvt_test_support.h"
#include "u_KVTCampiMancanti.h"

TEST(TKVTCampiMancanti, TwoListsSeparatedBySection)
{
    // An empty collector still gives the separator alone, so the reader can always split the text
    // on "§".
    EXPECT_EQ(TKVTCampiMancanti().Testo(), QStringLiteral("§"));
    TKVTCampiMancanti m;
    m.Obbligatorio(QStringLiteral("Nome"));
    m.Facoltativo(QStringLiteral("CAP"));
    m.Obbligatorio(QStringLiteral("Cognome"));
    // Each list keeps its names in call order even when the calls alternate, so Cognome follows
    // Nome and CAP stays after the separator.
    EXPECT_EQ(m.Testo(), QStringLiteral("Nome|Cognome|§CAP|"));
}

TEST(KVTConfermaCampiMancanti, ReadsTheTextAsEveryWindowDoes)
{
    struct Caso
    {
        const char* testo;
        QList<bool> risposte;
        bool salva;
        const char* messaggio; // empty: no message
        const char* domanda;   // empty: no question
    };
    // Nothing missing saves without any dialog. A missing mandatory field shows one message and
    // blocks the save, whatever the answer. Missing optional fields only ask a question, and the
    // answer decides the save.
    const Caso casi[] = {
        {"§", {}, true, "", ""},
        {"Nome|Cognome|§CAP|",
         {true},
         false,
         "I seguenti campi obbligatori non sono stati compilati:\r\n\r\nNome\r\nCognome\r\n",
         ""},
        {"§CAP|Telefono|",
         {true},
         true,
         "",
         "I seguenti campi facoltativi non sono stati compilati:\r\n\r\nCAP\r\nTelefono\r\n\r\nLa mancata compilazione "
         "potrebbe inibire alcune funzionalità del software. Continuare il salvataggio?"},
        {"§CAP|", {false}, false, "", "I seguenti"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.testo);
        TKVTInterazioneScriptata interazione;
        interazione.Risposte = c.risposte;
        // The scripted interaction is installed for this one call and removed at once, so no later
        // case or test answers through it.
        KVTImpostaInterazione(&interazione);
        EXPECT_EQ(KVTConfermaCampiMancanti(QString::fromUtf8(c.testo)), c.salva);
        KVTImpostaInterazione(nullptr);
        if (*c.messaggio)
        {
            ASSERT_EQ(interazione.Messaggi.size(), 1);
            EXPECT_EQ(interazione.Messaggi[0], QString::fromUtf8(c.messaggio));
        }
        else
            EXPECT_TRUE(interazione.Messaggi.isEmpty());
        if (*c.domanda)
        {
            ASSERT_EQ(interazione.Domande.size(), 1);
            // Only the opening of each question is compared, so the last case need not repeat the
            // whole sentence.
            EXPECT_TRUE(interazione.Domande[0].startsWith(QString::fromUtf8(c.domanda)));
            // Enter saves: Yes is the default answer.
            EXPECT_EQ(interazione.DomandeSi, interazione.Domande);
        }
        else
            EXPECT_TRUE(interazione.Domande.isEmpty());
    }
}
