/*
 * Checks at start-up that the database named in the settings can be read, and loops until it can
 * or the start ends. Each failed diagnosis is logged, shown together with the log file's name, and
 * followed by a choice between opening the connection window and ending the start. The log's file
 * name and lines are file-scope state owned by one call of KVTControllaDatabaseAvvio, which clears
 * them first; KVTFileLogAvvio reads the name afterwards. The first finding creates the file
 * through KVTSalvaLogEsecuzione, and later findings rewrite it whole.
 */
#include "u_KVTControlloAvvio.h"

#include "u_KVTConnessioni.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"

#include <QDateTime>
#include <QStringList>

namespace
{
// Stays empty until the first Registra manages to create the file; after that every finding
// rewrites this same file.
QString g_fileLog;
QStringList g_righe;

QString Ora()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

/// Adds the finding to this start's log; the file named at the first finding is rewritten with
/// every line of the start. True when written.
bool Registra(const QString& testo)
{
    QString riga = testo;
    // Flattens the text so each finding stays on one log line: "a\r\nb" becomes "a b". The pair is
    // replaced before the lone newline so that it gives one space and not two.
    riga.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
    g_righe.append(Ora() + QStringLiteral(" - ") + riga);
    if (g_fileLog.isEmpty())
    {
        g_fileLog = KVTSalvaLogEsecuzione(QStringLiteral("LogAvvio_"), QDateTime::currentDateTime(), g_righe);
        return !g_fileLog.isEmpty();
    }
    QByteArray dati;
    // Writes every line of this start, each ending in CRLF, so the file always holds the whole
    // log.
    for (const QString& r : std::as_const(g_righe))
        dati += r.toUtf8() + "\r\n";
    return ScriviFileRiservato(g_fileLog, dati);
}
} // namespace

bool KVTControllaDatabaseAvvio()
{
    g_fileLog.clear();
    g_righe.clear();
    IKVTInterazione& interazione = KVTInterazione();
    for (;;)
    {
        const QString causa = KVTDiagnosiDatabase(TKVTDatabase::StringaConnessione());
        if (causa.isEmpty())
            return true;
        const bool registrato = Registra(causa);
        QString testo = causa;
        if (registrato)
            testo += QStringLiteral("\r\n\r\nIl problema è stato registrato nel file:\r\n") + g_fileLog;
        testo += QStringLiteral("\r\n\r\nAprire le impostazioni di connessione al database?\r\n"
                                "Rispondendo No il programma verrà chiuso.");
        const bool apri = interazione.Domanda(testo, TKVTTipoMessaggio::Errore);
        // If the system asked to end while the question was open, the start ends at once, with no
        // log line and no notice.
        if (TagApplicazione == KVT_TAG_TERMINA)
            return false;
        if (!apri)
        {
            Registra(QStringLiteral("Avvio terminato dall'utente"));
            TagApplicazione = KVT_TAG_TERMINA;
            return false;
        }
        if (!TKVTDatabase::VerificaConnessione(false))
        {
            // Noted before the tag is set, so the closing notice is shown only when the user, not
            // the system, ended the start.
            const bool sistema = TagApplicazione == KVT_TAG_TERMINA;
            Registra(QStringLiteral("Impostazioni di connessione non corrette: avvio terminato"));
            TagApplicazione = KVT_TAG_TERMINA;
            if (!sistema)
                KVTAvvisaFineSenzaConnessione();
            return false;
        }
        // The loop then runs the diagnosis again with the new settings.
        Registra(QStringLiteral("Impostazioni di connessione modificate: nuovo controllo del database"));
    }
}

void KVTAvvisaFineSenzaConnessione()
{
    KVTInterazione().Messaggio(
        QStringLiteral("Il programma verrà chiuso: non c'è una connessione al database che funzioni.\r\n\r\n"
                       "La finestra delle impostazioni di connessione è stata chiusa senza confermare impostazioni "
                       "con cui il database si apre, e il programma non può lavorare senza il suo database.\r\n\r\n"
                       "Per riprovare, avviare di nuovo il programma."),
        TKVTTipoMessaggio::Avviso);
}

QString KVTFileLogAvvio()
{
    return g_fileLog;
}
