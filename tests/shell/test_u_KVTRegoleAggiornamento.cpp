/*
 * Checks the upgrade rules of TKVTRegoleAggiornamento against tables of cases: turning version
 * strings into padded or plain form and comparing them, refusing a database stored above the
 * program's own version, the question asked before a run, and the message shown after a failed
 * run. Every user-facing text is compared verbatim, so a change to any message must be repeated in
 * these expectations. Each table row runs under SCOPED_TRACE or a streamed label, so a failure
 * names its case.
 */
#include "u_KVTRegoleAggiornamento.h"

#include <gtest/gtest.h>

// The decisions of the upgrade at the start, as tables: the versions read (the stored schema
// version, the scripts', the program's own), the state of the database and of the last run, and
// what the user is asked and told.

namespace
{
// Closing sentence shared by every failed-run message below. It begins with two line breaks, so it
// can be appended directly after the cause or the note on the version the database was left at.
const QString kChiuso = QStringLiteral("\r\n\r\nIl programma verrà chiuso: non può lavorare su un database non "
                                       "aggiornato.\r\n");
} // namespace

TEST(TKVTRegoleAggiornamento, VersionsAreNormalisedAndComparedNumberByNumber)
{
    // With a six-zero pattern each number is left-padded to six digits: "2.1.10" gives
    // "000002.000001.000010".
    EXPECT_EQ(TKVTRegoleAggiornamento::NormalizzaVersione(QStringLiteral("2.1.10"), QStringLiteral("000000")),
              QStringLiteral("000002.000001.000010"));
    // With an empty pattern the leading zeros are stripped instead, the reverse of the padding:
    // "000002.000010" gives "2.10" and "1.07" gives "1.7".
    EXPECT_EQ(TKVTRegoleAggiornamento::NormalizzaVersione(QStringLiteral("000002.000010"), QString()), QStringLiteral("2.10"));
    EXPECT_EQ(TKVTRegoleAggiornamento::NormalizzaVersione(QStringLiteral("1.07"), QString()), QStringLiteral("1.7"));
    // Empty input, a part that is not a number ("1.a") and an empty part between two dots ("1..2")
    // each give an empty string, never a partial result.
    EXPECT_EQ(TKVTRegoleAggiornamento::NormalizzaVersione(QString(), QString()), QString());
    EXPECT_EQ(TKVTRegoleAggiornamento::NormalizzaVersione(QStringLiteral("1.a"), QString()), QString());
    EXPECT_EQ(TKVTRegoleAggiornamento::NormalizzaVersione(QStringLiteral("1..2"), QString()), QString());

    struct Caso
    {
        const char* a;
        const char* b;
        int segno;
    };
    const Caso casi[] = {{"1.9", "1.10", -1}, {"2.10.1.0", "2.10", 1}, {"2.10", "2.10", 0},
                         {"", "0.1", -1},     {"2.0", "1.10", 1},      {"4.1.0.2", "4.1.0.10", -1}};
    for (const Caso& c : casi)
    {
        const int r = TKVTRegoleAggiornamento::ConfrontaVersioni(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Only the sign of the result is checked, folded to -1, 0 or 1, so any magnitude the
        // comparison returns is accepted.
        EXPECT_EQ((r > 0) - (r < 0), c.segno) << c.a << " vs " << c.b;
    }
}

// A database upgraded by a newer release is refused; the program's version is the newest of its
// own and of its scripts.
TEST(TKVTRegoleAggiornamento, ADatabaseOfANewerReleaseIsRefused)
{
    struct Caso
    {
        const char* nome;
        const char* versioneDB;
        QStringList versioni;
        const char* programma;
        const char* propria;
        bool rifiutato;
    };
    const QStringList script = {QStringLiteral("4.1.0.1"), QStringLiteral("4.1.0.42")};
    // Worked rows: a database at 4.2.0 with a program at 4.2.1 is kept, because the own version is
    // 4.2.1. A database at 4.3 with the same program is refused. With no scripts at all, even 9.9
    // against a program at 4.1.0 is not refused.
    const Caso casi[] = {
        {"at the newest script", "4.1.0.42", script, "4.1.0", "4.1.0.42", false},
        {"behind the scripts", "4.1.0.1", script, "4.1.0", "4.1.0.42", false},
        {"no version yet", "", script, "4.1.0", "4.1.0.42", false},
        {"above the scripts and the program", "4.1.0.43", script, "4.1.0", "4.1.0.42", true},
        // Versions compare number by number: 4.1.0.100 comes after 4.1.0.42.
        {"above by number, not by text", "4.1.0.100", script, "4.1.0", "4.1.0.42", true},
        {"above the scripts, not the program", "4.2.0", script, "4.2.1", "4.2.1", false},
        {"above the program, which is above the scripts", "4.3", script, "4.2.1", "4.2.1", true},
        {"no scripts", "9.9", {}, "4.1.0", "4.1.0", false},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        // The object takes the stored database version, the versions of the scripts and the
        // program's version, in that order.
        const TKVTRegoleAggiornamento regole(QString::fromLatin1(c.versioneDB), c.versioni,
                                             QString::fromLatin1(c.programma));
        EXPECT_EQ(regole.VersionePropria(), QString::fromLatin1(c.propria));
        // An empty string means the database is accepted. A refusal embeds the database version
        // first and the own version second.
        EXPECT_EQ(regole.Rifiuto(),
                  c.rifiutato
                      ? QStringLiteral("ERRORE: il database è alla versione ") + QString::fromLatin1(c.versioneDB) +
                            QStringLiteral(", più recente di quella di questo programma (") +
                            QString::fromLatin1(c.propria) +
                            QStringLiteral(").\r\n\r\nIl database è stato aggiornato da una versione più "
                                           "recente del programma: installare quella versione su questo "
                                           "computer.\r\n\r\nIl programma verrà chiuso.")
                      : QString());
    }
}

// An empty database is prepared as a new archive, whatever the last run did; after a run that
// ended with errors the question warns and defaults to No.
TEST(TKVTRegoleAggiornamento, WhatTheUserIsAskedBeforeTheRun)
{
    // Refusal text for the pending-versions question, shared by both of its rows; only the
    // question and its default change after errors.
    const QString aggiornamentoNo =
        QStringLiteral("Il database non è aggiornato alla versione richiesta dal programma e l'aggiornamento non è "
                       "stato eseguito.\r\n\r\nIl programma verrà chiuso: al prossimo avvio sarà possibile eseguire "
                       "l'aggiornamento.");
    // Expected question for an empty database. Both rows with nuovo set use it, so an empty
    // database wins over the result of the last run.
    const TKVTRegoleAggiornamento::SKVTDomanda archivio{
        QStringLiteral("Il database è vuoto: verrà preparato un nuovo archivio (tabelle e dati di riferimento del "
                       "programma).\r\nProcedere con la preparazione del nuovo archivio?"),
        TKVTTipoMessaggio::Informazione, true,
        QStringLiteral("Il nuovo archivio non è stato preparato: il programma non può lavorare su un database "
                       "vuoto.\r\n\r\nIl programma verrà chiuso: al prossimo avvio sarà possibile preparare "
                       "l'archivio."),
        QStringLiteral("PREPARAZIONE nuovo archivio")};
    struct Caso
    {
        const char* nome;
        bool nuovo;
        bool conErrori;
        TKVTRegoleAggiornamento::SKVTDomanda domanda;
    };
    // Of the four rows, only "pending versions after a run with errors" turns the message into an
    // Avviso and makes No the default answer.
    const Caso casi[] = {
        {"a new archive", true, false, archivio},
        {"a new archive after a run with errors", true, true, archivio},
        {"pending versions",
         false,
         false,
         {QStringLiteral("Sono disponibili nuovi aggiornamenti!\r\nProcedere con l'installazione?"),
          TKVTTipoMessaggio::Informazione, true, aggiornamentoNo, QStringLiteral("AGGIORNAMENTO Database")}},
        {"pending versions after a run with errors",
         false,
         true,
         {QStringLiteral("ATTENZIONE: Sono disponibili nuovi aggiornamenti, tuttavia l'ultimo tentativo si è concluso "
                         "con errori!\r\n\r\nProcedere con l'aggiornamento?"),
          TKVTTipoMessaggio::Avviso, false, aggiornamentoNo, QStringLiteral("AGGIORNAMENTO Database")}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        // The fields are checked one at a time, so a failure points at the field that differs.
        const TKVTRegoleAggiornamento::SKVTDomanda d = TKVTRegoleAggiornamento::Domanda(c.nuovo, c.conErrori);
        EXPECT_EQ(d.Testo, c.domanda.Testo);
        EXPECT_EQ(d.Tipo, c.domanda.Tipo);
        EXPECT_EQ(d.PredefinitaSi, c.domanda.PredefinitaSi);
        EXPECT_EQ(d.Rifiutata, c.domanda.Rifiutata);
        EXPECT_EQ(d.Titolo, c.domanda.Titolo);
    }
}

// A failed run: the cause on one line, the version the database is left at, and where the run log
// is, or that it was not written.
TEST(TKVTRegoleAggiornamento, WhatTheUserIsToldOfAFailedRun)
{
    struct Caso
    {
        const char* nome;
        QString fallimento;
        const char* fileLog;
        QString messaggio;
    };
    const QString versione = QStringLiteral("ERRORE: l'aggiornamento del database alla versione 4.1.0.42 non è "
                                            "riuscito.\r\n\r\n");
    const QString nessuna = QStringLiteral("\r\n\r\nNessuna modifica della versione 4.1.0.42 è stata applicata: il "
                                           "database è rimasto alla versione 4.1.0.41.");
    const QString errore = QStringLiteral("  ERROR: column \"x\" does not exist\nLINE 1: SELECT x\r\n  ^ ");
    const QString nelFile = QStringLiteral("Il dettaglio è nel file:\r\n/programma/Log/LogAggiornamenti.txt");
    // Rows: an empty script name leaves out the "Script:" line. A backup failure keeps the first
    // line of the tool's output, and an empty log path gives the sentence that the log was not
    // written. An empty failure text gives the generic message followed only by the closing
    // sentence and the log location.
    const Caso casi[] = {
        {"a script that failed",
         TKVTRegoleAggiornamento::VersioneFallita(QStringLiteral("4.1.0.42"), QStringLiteral("02_dati.sql"), errore,
                                                  QStringLiteral("4.1.0.41")),
         "/programma/Log/LogAggiornamenti.txt",
         versione + QStringLiteral("Script: 02_dati.sql\r\nCausa: ERROR: column \"x\" does not exist") + nessuna +
             kChiuso + nelFile},
        {"the version's step after its scripts",
         TKVTRegoleAggiornamento::VersioneFallita(QStringLiteral("4.1.0.42"), QString(),
                                                  QStringLiteral("Versione dello schema non registrata"),
                                                  QStringLiteral("4.1.0.41")),
         "/programma/Log/LogAggiornamenti.txt",
         versione + QStringLiteral("Causa: Versione dello schema non registrata") + nessuna + kChiuso + nelFile},
        {"the backup",
         TKVTRegoleAggiornamento::BackupFallito(QStringLiteral("pg_dump: error: connection failed\nmore")), "",
         QStringLiteral("ERRORE: il backup del database non è riuscito, quindi l'aggiornamento non è stato "
                        "eseguito.\r\n\r\nCausa: pg_dump: error: connection failed") +
             kChiuso +
             QStringLiteral("Il registro dell'aggiornamento non è stato scritto nella cartella Log del programma.")},
        {"no cause known", QString(), "/programma/Log/LogAggiornamenti.txt",
         QStringLiteral("ERRORE: l'aggiornamento del database non è riuscito.") + kChiuso + nelFile},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        // Chiusura joins the failure text, the shared closing sentence and the note on the run log
        // into a single message.
        EXPECT_EQ(TKVTRegoleAggiornamento::Chiusura(c.fallimento, QString::fromLatin1(c.fileLog)), c.messaggio);
    }
}
