/*
 * Exercises the print layer against a prepared program folder: log filters turned into bound SQL,
 * log prints to PDF and to preview, lookup and version warnings of customized templates,
 * administrator-only template saves, layout limits, and the print-data counter with its accrual
 * figures. Fixture tests write rows with KVTScriviRigaLog, then print either through ProvaLog,
 * which runs a request with no output and reads back the reporter's datasets, HTML and warnings,
 * or through KVTStampaLog, which writes a PDF or opens a preview. SetUp inserts the company record
 * and sets the current user, whose name and level several checks rely on. The last test calls the
 * rounding function directly on hand-built accrual details.
 */
#include "kvt_stampa_test.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTModelli.h"
#include "u_KVTStampe.h"

#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>

namespace
{
// Builds a timestamp in one fixed month from day and time, minute and second defaulting to 0, so
// rows and filter days of every test fall in the same month.
QDateTime Il(int giorno, int ora, int minuto = 0, int secondo = 0)
{
    return QDateTime(QDate(2026, 3, giorno), QTime(ora, minuto, secondo));
}

/// The log print of a filter run to the end without output: the datasets the template saw.
struct SKVTProvaLog
{
    // Return code of the reporter's Stampa, compared with KVT_STAMPA_VUOTA, KVT_STAMPA_ESEGUITA or
    // KVT_STAMPA_ERRORE.
    int Esito = 0;
    // Descrizione of each row of the "Log" dataset in the order the query returned them; empty
    // when the reporter has no such dataset.
    QStringList Descrizioni;
    // The laid-out HTML; stays empty when a template is refused, as the layout-limit test checks.
    QString Html;
    // Warnings the reporter collected, such as a customized template older than the shipped one.
    QStringList Avvisi;
};

// Runs a log print with the "nessuna uscita" mode, so nothing is printed or shown, and gathers
// what the template saw. A print-data counter is stored first, with year 0 and no contract key,
// because the composed request binds that counter as the only parameter of its Dati_Stampa
// dataset; each call therefore adds one row to tb_DatiStampa.
SKVTProvaLog ProvaLog(const SKVTFiltroLog& filtro)
{
    SKVTRichiestaStampa richiesta;
    richiesta.Stampa = QStringLiteral("log");
    richiesta.Modo = QStringLiteral("nessuna uscita");
    richiesta.FiltroLog = filtro;
    TKVTStampe stampe;
    const QString contatore = stampe.CalcolaDatiStampa(QDateTime::currentDateTime(), 0, QDate(1900, 1, 1), QString());
    TKVTReporter reporter;
    SKVTProvaLog prova;
    prova.Esito = reporter.Stampa(TKVTStampe::ComponiRichiesta(contatore, richiesta));
    // Trova can return null, so a missing Log dataset leaves Descrizioni empty instead of failing
    // here.
    if (const TKVTDataset* log = reporter.Dati().Trova(QStringLiteral("Log")))
    {
        for (int r = 0; r < log->NumeroRighe(); ++r)
            prova.Descrizioni.append(log->Valore(r, QStringLiteral("Descrizione")).toString());
    }
    prova.Html = reporter.Documento().Html;
    prova.Avvisi = reporter.Avvisi();
    return prova;
}
} // namespace

/// A program folder with the shipped templates, the office's data and a logged-in operator.
class TKVTStampeTest : public KVTTestStampa
{
  protected:
    void SetUp() override
    {
        KVTTestStampa::SetUp();
        // Returning on a fatal failure of the base setup keeps the insert below from running on an
        // environment that is not ready.
        if (HasFatalFailure())
            return;
        // This company row feeds the header of the log print: its name and its convenzionata value
        // are the first strings the PDF test expects.
        TKVTDatabase db;
        db.Query(
            QStringLiteral("INSERT INTO tb_AnagraficaAzienda (RagioneSociale, Convenzionata, Indirizzo, Cap, Citta, "
                           "Prov, Email, Tel) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            1,
            {QStringLiteral("Studio Paghe Bianchi & Figli"), QStringLiteral("ACLI Colf"), QStringLiteral("Via Roma 12"),
             QStringLiteral("20121"), QStringLiteral("Milano"), QStringLiteral("MI"),
             QStringLiteral("paghe@studiobianchi.it"), QStringLiteral("02 1234567")});
        // The user name is what the shipped footer prints after "Stampato da"; level 10 is refused
        // by template saves and restores, which only level 0 passes.
        UtenteCorrente.Utente = QStringLiteral("ROSSI");
        UtenteCorrente.Livello = 10;
    }

    QString Backend() const
    {
        // SQLite maps to "sqlite", any other parameter to "postgresql".
        return GetParam() == KVTBackend::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
    }
};

TEST_P(TKVTStampeTest, TheLogFilterSelectsOnlyItsRowsWhateverIsTyped)
{
    // Rows a to f get increasing IDs in the order written. a, b and c sit at the first instant,
    // noon and last second of day 10, d at the first instant of day 11, e and f just outside on
    // either side; levels 1, 2 and 99 feed the kind filters, and the user names probe quote,
    // percent and underscore.
    KVTScriviRigaLog(Il(10, 0), QStringLiteral("O'BRIEN%_X"), QStringLiteral("a"), 1);
    KVTScriviRigaLog(Il(10, 12), QStringLiteral("O'BRIEN"), QStringLiteral("b"), 1);
    KVTScriviRigaLog(Il(10, 23, 59, 59), QStringLiteral("OXBRIENYZ"), QStringLiteral("c"), 99);
    KVTScriviRigaLog(Il(11, 0), QStringLiteral("o'brienab"), QStringLiteral("d"), 2);
    KVTScriviRigaLog(Il(9, 23, 59, 59), QStringLiteral("ROSSI"), QStringLiteral("e"), 99);
    KVTScriviRigaLog(Il(12, 8), QStringLiteral("ROSSI"), QStringLiteral("f"), 99);

    struct Caso
    {
        int dal, al;
        // SoloErrori keeps level 99, ElaborazioniMassive level 2 and AzioniUtenti level 1, as the
        // expected rows show: AzioniUtenti with the same name drops d, which is level 2.
        TKVTTipologiaLog tipologia;
        const char* utente;
        // Expected Descrizione values in ID_Log descending order, that is write order reversed.
        QStringList righe; // newest first
    };
    using T = TKVTTipologiaLog;
    // Day 10 alone gives c, b, a: a at midnight of day 10 is in and d at midnight of day 11 is
    // out. Typed text is trimmed, compared without case and matched as a prefix with % and _
    // literal: "o'brien%_" finds only a, "o'brien" finds a, b and d, and c never matches, its
    // second letter being X. Errors come as f, e, c although e's timestamp is older than c's,
    // since rows order by ID. A lone _ or %, or SQL text, matches nobody.
    const Caso casi[] = {
        {10, 10, T::Qualsiasi, "", {"c", "b", "a"}},
        {10, 11, T::Qualsiasi, "o'brien%_", {"a"}},
        {10, 11, T::Qualsiasi, "  o'brien ", {"d", "b", "a"}},
        {9, 12, T::SoloErrori, "", {"f", "e", "c"}}, // by row, newest first
        {9, 12, T::ElaborazioniMassive, "", {"d"}},
        {9, 12, T::AzioniUtenti, "O'BRIEN", {"b", "a"}},
        {9, 12, T::Qualsiasi, "_", {}},
        {9, 12, T::Qualsiasi, "%", {}},
        {10, 10, T::SoloErrori, "'; DROP TABLE tb_Log; --", {}},
        {13, 31, T::Qualsiasi, "", {}},
    };
    for (const Caso& c : casi)
    {
        // Labels each failure with the day range, the level the kind maps to and the typed text in
        // brackets, so leading and trailing spaces stay visible.
        SCOPED_TRACE(QStringLiteral("%1-%2 livello %3 utente [%4]")
                         .arg(c.dal)
                         .arg(c.al)
                         .arg(KVTLivelloTipologiaLog(c.tipologia))
                         .arg(c.utente)
                         .toStdString());
        const SKVTFiltroLog filtro{QDate(2026, 3, c.dal), QDate(2026, 3, c.al), c.tipologia, QString::fromUtf8(c.utente)};
        const SKVTProvaLog prova = ProvaLog(filtro);
        // An empty expected list means the reporter must answer KVT_STAMPA_VUOTA; the last case,
        // days 13 to 31 with no rows, relies on it.
        EXPECT_EQ(prova.Esito, c.righe.isEmpty() ? KVT_STAMPA_VUOTA : KVT_STAMPA_ESEGUITA);
        EXPECT_EQ(prova.Descrizioni, c.righe);
    }

    // What was typed reaches the database only as a bound value.
    SKVTRichiestaStampa richiesta;
    richiesta.Stampa = QStringLiteral("log");
    richiesta.FiltroLog = {QDate(2026, 3, 10), QDate(2026, 3, 11), TKVTTipologiaLog::SoloErrori,
                           QStringLiteral(" o'brien%_ ")};
    // Composed without running, with the counter given as "00007", so no print-data row is stored
    // here.
    const SKVTRichiestaReport report = TKVTStampe::ComponiRichiesta(QStringLiteral("00007"), richiesta);
    // Two datasets, Log first and Dati_Stampa second.
    ASSERT_EQ(report.Dataset.size(), 2);
    EXPECT_EQ(report.Dataset[0].Nome, QStringLiteral("Log"));
    // Four placeholders: start day, end bound, level and user pattern; the backslash declared by
    // ESCAPE is what keeps the escaped % and _ literal.
    EXPECT_EQ(report.Dataset[0].Istruzione.Testo,
              QStringLiteral("SELECT * FROM tb_Log WHERE (Data >= ?) AND (Data < ?) AND (Livello = ?) AND "
                             "(UPPER(Utente) LIKE UPPER(?) ESCAPE '\\') ORDER BY ID_Log DESC"));
    // " o'brien%_ " is trimmed, % and _ each get a backslash and one % is appended for the prefix
    // match; the quote stays as typed because the value is bound, not spliced into the text.
    EXPECT_EQ(report.Dataset[0].Istruzione.Parametri.value(3), QVariant(QStringLiteral("o'brien\\%\\_%")));
    EXPECT_EQ(report.Dataset[1].Nome, QStringLiteral("Dati_Stampa"));
    EXPECT_EQ(report.Dataset[1].Istruzione.Parametri, QVariantList{QStringLiteral("00007")});
    // The three level-99 rows written above (c, e, f) still read back, so the table outlived the
    // case that typed SQL text.
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTProva"), 99).size(), 3); // the table is still there
}

TEST_P(TKVTStampeTest, TheLogPdfReadsBackInOrderWithPageNumbers)
{
    // The oldest row carries markup and template braces; it must reach the end of the print as
    // literal text, not be interpreted.
    KVTScriviRigaLog(Il(10, 7, 30), QStringLiteral("ROSSI"), QStringLiteral("<script>alert('x')</script> {{x}} & co"),
                     1);
    // 120 rows one minute apart after 8:00, the last at 10:00; every tenth is level 99 (12
    // errors), other multiples of 3 level 2, the rest level 1. With the row above this gives the
    // "121, di cui errori 12" and the 07:30 to 10:00 span the PDF must show.
    for (int i = 1; i <= 120; ++i)
    {
        KVTScriviRigaLog(Il(10, 8).addSecs(i * 60), QStringLiteral("ROSSI"),
                         QStringLiteral("Ufficio: fine elaborazione file %1").arg(i, 3, 10, QLatin1Char('0')),
                         i % 10 == 0 ? 99 : (i % 3 == 0 ? 2 : 1), QStringLiteral("TKVTCedolino"));
    }
    // The target folder must exist before printing; the PDF takes the last argument as its name
    // with .pdf added.
    const QString cartella = ambiente->Cartella() + QStringLiteral("PDF");
    QDir().mkpath(cartella);
    const SKVTFiltroLog filtro{QDate(2026, 3, 10), QDate(2026, 3, 10), TKVTTipologiaLog::Qualsiasi, QString()};
    ASSERT_EQ(KVTStampaLog(filtro, KVT_MODO_PDF, cartella, QStringLiteral("log_marzo")), KVT_STAMPA_ESEGUITA);
    // A successful PDF print must not show the user any message.
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    const QString pdf = cartella + QStringLiteral("/log_marzo.pdf");
    ASSERT_TRUE(QFile::exists(pdf));

    // The page count read here fills the expected "Pagina N di N" labels below.
    const int pagine = KVTPaginePdf(pdf);
    EXPECT_GE(pagine, 3);
    const QString info = KVTPoppler(QStringLiteral("pdfinfo"), {pdf});
    // pdfinfo reports the document title, which equals the file name without extension.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+log_marzo")))) << info.toStdString();
    // The program that wrote the file, by the one name of every title.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Mirtane & GRUV\\n"))))
        << info.toStdString();
    // 842 x 595 points is A4 with the long side across, that is landscape.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts \\(A4\\)"))))
        << info.toStdString();
    // With -meta pdfinfo prints the XML metadata, which carries the program's longer name.
    EXPECT_TRUE(KVTPoppler(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf})
                    .contains(QStringLiteral("Mirtane e GRUV 4 PRO")));
    // The first two lines of pdffonts are the column heading and its rule; every font left must be
    // DejaVu, Identity-H encoded and embedded.
    const QStringList font = KVTPoppler(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(font.isEmpty());
    for (const QString& riga : font)
    {
        EXPECT_TRUE(riga.contains(QStringLiteral("DejaVu"))) << riga.toStdString();
        EXPECT_TRUE(riga.contains(QRegularExpression(QStringLiteral("Identity-H\\s+yes\\s"))))
            << "non incorporato: " << riga.toStdString();
    }

    const QString testo = KVTTestoPdf(pdf);
    // In order: header from the company row and filter, totals and time span, column heading, rows
    // newest first from 120 down, the first page label, the heading again, row 001, the markup row
    // as plain text, the footer with the user, the last page label.
    QStringList attesi = {
        QStringLiteral("Studio Paghe Bianchi & Figli"),
        QStringLiteral("Convenzionata con ACLI Colf"),
        QStringLiteral("LOG DI SISTEMA"),
        QStringLiteral("dal 10/03/2026 al 10/03/2026"),
        QStringLiteral("Qualsiasi"),
        QStringLiteral("121, di cui errori 12"),
        QStringLiteral("dal 10/03/2026 07:30 al 10/03/2026 10:00"),
        QStringLiteral("Data e ora"),
        QStringLiteral("Evento"),
        QStringLiteral("Sorgente"),
        QStringLiteral("10/03/2026 10:00"),
        QStringLiteral("ERRORE"),
        QStringLiteral("Ufficio: fine elaborazione file 120"),
        QStringLiteral("Ufficio: fine elaborazione file 119"),
        QStringLiteral("Pagina 1 di %1").arg(pagine),
        QStringLiteral("Data e ora"), // the heading again on the next page
        QStringLiteral("Ufficio: fine elaborazione file 001"),
        QStringLiteral("<script>alert('x')</script> {{x}} & co"),
        QStringLiteral("Stampato da ROSSI il "),
        QStringLiteral("Pagina %1 di %1").arg(pagine),
    };
    // KVTMancantiInOrdine lists what it could not find in sequence, so an empty list means every
    // string appeared in the order given.
    EXPECT_EQ(KVTMancantiInOrdine(testo, attesi), QStringList()) << testo.toStdString();
    // U+FB00 to U+FB06 are Latin ligatures such as fi and fl; finding one would mean the text
    // layer no longer reads back letter by letter.
    EXPECT_FALSE(testo.contains(QRegularExpression(QStringLiteral("[\\x{FB00}-\\x{FB06}]"))))
        << "legature nel testo del PDF";

    // The first-page picture is written only in the SQLite run, so the two backends do not write
    // the same artifact.
    if (GetParam() == KVTBackend::SQLite)
    {
        EXPECT_TRUE(KVTPrimaPaginaPng(pdf, KVTCartellaArtefatti() + QStringLiteral("stampa_log_pagina1.png")));
    }
}

// The log of a busy office's year, 2,200 rows, prints whole within the limits of a template: some
// 55 pages, the first row and the last on them.
TEST_P(TKVTStampeTest, AYearOfLogPrintsWithinTheLimitsOfATemplate)
{
    {
        // All 2200 writes go through one transaction committed at the end of this block, before
        // the print reads them.
        TKVTTransazione unita;
        // Seven rows a day, so i/7 spans days 0 to 314, all inside the year; the time is 8:00 plus
        // i*97 mod 36000 seconds, at latest 17:59:59. Every 50th row is an error, and the padded
        // row number lets the first and last rows be found.
        for (int i = 0; i < 2200; ++i)
            KVTScriviRigaLog(QDateTime(QDate(2026, 1, 1).addDays(i / 7), QTime(8, 0)).addSecs(i * 97 % 36000),
                             QStringLiteral("ROSSI"),
                             QStringLiteral("CEDOLINO %1: Elaborato riga %2").arg(1000 + i % 40).arg(i, 4, 10, QLatin1Char('0')),
                             i % 50 == 0 ? 99 : 1, QStringLiteral("Tform_KVTCedolino"));
        unita.Commit();
    }
    const QString cartella = ambiente->Cartella() + QStringLiteral("PDF");
    QDir().mkpath(cartella);
    const SKVTFiltroLog anno{QDate(2026, 1, 1), QDate(2026, 12, 31), TKVTTipologiaLog::Qualsiasi, QString()};
    ASSERT_EQ(KVTStampaLog(anno, KVT_MODO_PDF, cartella, QStringLiteral("log_anno")), KVT_STAMPA_ESEGUITA)
        << interazione.Messaggi.join(u'\n').toStdString();
    const QString pdf = cartella + QStringLiteral("/log_anno.pdf");
    // At least 55 pages with both row 0000 and row 2199 in the text means the print was not cut
    // short at a template limit.
    EXPECT_GE(KVTPaginePdf(pdf), 55);
    const QString testo = KVTTestoPdf(pdf);
    EXPECT_TRUE(testo.contains(QStringLiteral("Elaborato riga 0000")));
    EXPECT_TRUE(testo.contains(QStringLiteral("Elaborato riga 2199")));
}

TEST_P(TKVTStampeTest, TheLogPreviewShowsThePages)
{
    // 60 rows one minute apart, which the preview must lay out on exactly two pages.
    for (int i = 0; i < 60; ++i)
        KVTScriviRigaLog(Il(10, 8).addSecs(i * 60), QStringLiteral("ROSSI"), QStringLiteral("Riga %1").arg(i), 1);
    // A test printer working under the program folder; the files its FilePdf lists must not exist
    // after a preview closed without printing.
    TKVTStampanteTest stampante(ambiente->Cartella() + QStringLiteral("stampe"));
    KVTImpostaStampante(&stampante);
    int pagine = 0;
    // Runs on the QPrintPreviewDialog the print below opens modally: it reads the page count,
    // checks the title ends with the template name and closes the dialog.
    KVTQuandoModale("QPrintPreviewDialog",
                    [&](QWidget* finestra)
                    {
                        auto* anteprima = finestra->findChild<QPrintPreviewWidget*>();
                        ASSERT_NE(anteprima, nullptr);
                        // Pages are generated after the dialog appears, so the count is polled up
                        // to the 10000 limit before being read.
                        KVTAttendiFinche([&] { return anteprima->pageCount() > 0; }, 10000);
                        pagine = anteprima->pageCount();
                        EXPECT_TRUE(finestra->windowTitle().endsWith(QStringLiteral("rep_log")));
                        if (GetParam() == KVTBackend::SQLite)
                            finestra->grab().save(KVTCartellaArtefatti() + QStringLiteral("anteprima_log.png"));
                        // Closing without the print command is what makes KVTStampaLog answer
                        // KVT_STAMPA_NON_STAMPATA.
                        finestra->close();
                    });
    // Closed without its print command: shown, not printed.
    EXPECT_EQ(KVTStampaLog({QDate(2026, 3, 10), QDate(2026, 3, 10), TKVTTipologiaLog::Qualsiasi, QString()}),
              KVT_STAMPA_NON_STAMPATA);
    // Unset before the local printer goes out of scope, so no later print points at a destroyed
    // object.
    KVTImpostaStampante(nullptr);
    EXPECT_EQ(pagine, 2);
    for (const QString& file : stampante.FilePdf)
        EXPECT_FALSE(QFile::exists(file)) << "stampato senza comando";
}

TEST_P(TKVTStampeTest, InstallationCopiesAreLookedUpFirst)
{
    KVTScriviRigaLog(Il(10, 8), QStringLiteral("ROSSI"), QStringLiteral("riga"), 1);
    const SKVTFiltroLog filtro{QDate(2026, 3, 10), QDate(2026, 3, 10), TKVTTipologiaLog::Qualsiasi, QString()};
    // Default folder of customized copies, looked up before the shipped templates.
    const QString copie = ambiente->Cartella() + QStringLiteral("ReportsPersonalizzati/");

    // With no copies the shipped template and its shipped footer are used.
    SKVTProvaLog prova = ProvaLog(filtro);
    EXPECT_TRUE(prova.Html.contains(QStringLiteral("LOG DI SISTEMA")));
    EXPECT_TRUE(prova.Html.contains(QStringLiteral("Stampato da ROSSI")));

    // A copy of the footer partial alone: the shipped main template stays, its footer is replaced,
    // and no warning is raised.
    KVTScriviFile(copie + QStringLiteral("_piede.html"), QStringLiteral("{{! versione 1 }}<p>PIEDE DELLO STUDIO</p>"));
    prova = ProvaLog(filtro);
    EXPECT_TRUE(prova.Html.contains(QStringLiteral("LOG DI SISTEMA")));
    EXPECT_TRUE(prova.Html.contains(QStringLiteral("PIEDE DELLO STUDIO")));
    EXPECT_FALSE(prova.Html.contains(QStringLiteral("Stampato da")));
    EXPECT_TRUE(prova.Avvisi.isEmpty());

    // Version 0 in the comment tag is below the shipped version 2 of rep_log.html, so the copy is
    // used with one warning; Calcoli.Righe counts the single row written above.
    KVTScriviFile(copie + QStringLiteral("rep_log.html"),
                  QStringLiteral("{{! versione 0 }}\n<p>COPIA: {{Calcoli.Righe}} righe</p>"));
    prova = ProvaLog(filtro);
    EXPECT_TRUE(prova.Html.contains(QStringLiteral("COPIA: 1 righe")));
    ASSERT_EQ(prova.Avvisi.size(), 1);
    EXPECT_TRUE(prova.Avvisi[0].startsWith(QStringLiteral("Il modello personalizzato rep_log.html (versione 0) è più "
                                                          "vecchio di quello fornito (versione 2)")));
    // The same warning is logged at level 1 under TKVTReporter with a "STAMPE: " prefix.
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTReporter"), 1),
              QStringList{QStringLiteral("STAMPE: ") + prova.Avvisi[0]});

    // A shared folder named in the settings file replaces ReportsPersonalizzati.
    TKVTIniFile(ambiente->FileIni())
        .Scrivi(QStringLiteral("STAMPE"), QStringLiteral("CartellaModelli"), QStringLiteral("Condivisi"));
    // Once CartellaModelli names Condivisi, relative to the program folder, ReportsPersonalizzati
    // is no longer read: the piede partial resolves to the shipped footer again, and version 2
    // matches the shipped one, so no warning.
    KVTScriviFile(ambiente->Cartella() + QStringLiteral("Condivisi/rep_log.html"),
                  QStringLiteral("{{! versione 2 }}<p>CONDIVISO</p>{{> piede}}"));
    prova = ProvaLog(filtro);
    EXPECT_TRUE(prova.Html.contains(QStringLiteral("CONDIVISO")));
    EXPECT_TRUE(prova.Html.contains(QStringLiteral("Stampato da ROSSI")));
    EXPECT_TRUE(prova.Avvisi.isEmpty());
}

TEST_P(TKVTStampeTest, OnlyTheAdministratorSavesOrRestoresATemplate)
{
    const QString copia = ambiente->Cartella() + QStringLiteral("ReportsPersonalizzati/rep_log.html");
    // Levels 20 and 10 are both refused with the same message and no file written; only level 0
    // passes below.
    for (int livello : {20, 10})
    {
        SCOPED_TRACE(livello);
        UtenteCorrente.Livello = livello;
        interazione.Messaggi.clear();
        EXPECT_FALSE(TKVTModelli::SalvaCopia(QStringLiteral("rep_log.html"), QStringLiteral("<p>mio</p>")));
        EXPECT_EQ(interazione.Messaggi,
                  QStringList{QStringLiteral("Solo un amministratore può modificare i modelli di stampa")});
        EXPECT_FALSE(QFile::exists(copia));
    }
    UtenteCorrente.Livello = 0;
    ASSERT_TRUE(TKVTModelli::SalvaCopia(QStringLiteral("rep_log.html"), QStringLiteral("<p>mio</p>")));
    EXPECT_EQ(TKVTModelli::Leggi(QStringLiteral("rep_log.html")), QStringLiteral("<p>mio</p>"));
    // A name leading out of the templates folder is refused even for the administrator.
    EXPECT_FALSE(TKVTModelli::SalvaCopia(QStringLiteral("../gruv.ini"), QStringLiteral("x")));

    UtenteCorrente.Livello = 20;
    // Restoring is refused below level 0 too, and the copy stays.
    EXPECT_FALSE(TKVTModelli::RipristinaOriginale(QStringLiteral("rep_log.html")));
    EXPECT_TRUE(QFile::exists(copia));
    UtenteCorrente.Livello = 0;
    // Restoring deletes the copy, so Leggi falls back to the shipped template with its version 2
    // tag.
    EXPECT_TRUE(TKVTModelli::RipristinaOriginale(QStringLiteral("rep_log.html")));
    EXPECT_FALSE(QFile::exists(copia));
    EXPECT_TRUE(TKVTModelli::Leggi(QStringLiteral("rep_log.html")).startsWith(QStringLiteral("{{! versione 2 }}")));
    // Only the two successful actions appear at level 1, in the order they were done.
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTModelli"), 1),
              (QStringList{QStringLiteral("STAMPE: Salvato modello personalizzato rep_log.html"),
                           QStringLiteral("STAMPE: Ripristinato modello originale rep_log.html")}));
}

// A template past a limit of the layout is refused when the administrator saves it and when a
// print loads it (a copy written into the folder by hand), with the limit, line and column named;
// nothing is laid out.
TEST_P(TKVTStampeTest, ATemplatePastALayoutLimitIsNeitherSavedNorPrinted)
{
    const QString copia = ambiente->Cartella() + QStringLiteral("ReportsPersonalizzati/rep_log.html");
    // Four tables one inside another: after three "<table><tr><td>" of 15 characters each, the
    // fourth opens at line 2, column 46.
    const QString testo = QStringLiteral("{{! versione 1 }}\n<table><tr><td><table><tr><td><table><tr><td>"
                                         "<table><tr><td>{{Calcoli.Righe}}</td></tr></table></td></tr></table>"
                                         "</td></tr></table></td></tr></table>");
    // The same text, naming file, line, column and limit, ends the save message, the log row and
    // the print message.
    const QString limite = QStringLiteral("rep_log.html, riga 2, colonna 46: tabelle annidate oltre 3 livelli (una "
                                          "dentro l'altra)");
    // Level 0, so the refusal comes from the limit and not from the user's level.
    UtenteCorrente.Livello = 0;
    EXPECT_FALSE(TKVTModelli::SalvaCopia(QStringLiteral("rep_log.html"), testo));
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("ERRORE: il modello rep_log.html non è stato salvato "
                                                               "perché supera un limite dei modelli di stampa:\n") +
                                                limite});
    EXPECT_FALSE(QFile::exists(copia));
    // The refused save is logged at level 99, with an "ERRORE - " prefix.
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTModelli"), 99),
              QStringList{QStringLiteral("ERRORE - STAMPE: Modello personalizzato non salvato, oltre i limiti: ") +
                          limite});

    // Written into the folder by hand, it is refused by the print that loads it.
    KVTScriviFile(copia, testo);
    interazione.Messaggi.clear();
    UtenteCorrente.Livello = 10;
    const SKVTFiltroLog filtro{QDate(2026, 3, 1), QDate(2026, 3, 31), TKVTTipologiaLog::Qualsiasi, QString()};
    // One row inside the filter's month, so the result comes from the template check and not from
    // an empty log.
    KVTScriviRigaLog(Il(2, 9), QStringLiteral("ROSSI"), QStringLiteral("riga"), 1, QStringLiteral("TKVTContratti"));
    const SKVTProvaLog prova = ProvaLog(filtro);
    // The print stops with KVT_STAMPA_ERRORE before layout: Html stays empty and the only message
    // is the limit.
    EXPECT_EQ(prova.Esito, KVT_STAMPA_ERRORE);
    EXPECT_TRUE(prova.Html.isEmpty());
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("ERRORE nel modello di stampa\n") + limite});
}

TEST_P(TKVTStampeTest, PrintDataAreStoredUnderANewCounterEachTime)
{
    // The accrual details of contract 00012 at March 2026.
    auto fonte = [](const QString& chiave, const QString& codice, const QDate& data)
    {
        // The source receives the contract key and the reference date passed to CalcolaDatiStampa.
        EXPECT_EQ(chiave, QStringLiteral("00012"));
        EXPECT_EQ(data, QDate(2026, 3, 31));
        SKVTDettaglioAccumulatore d = InizializzaDettaglioAccumulatore();
        auto riga = [](int anno, int mese, const char* codice, double quantita)
        {
            SKVTMovimento m = InizializzaMovimento();
            m.Anno = anno;
            m.Mese = mese;
            m.MovimentiTipi_Codice = QString::fromLatin1(codice);
            m.Quantita = quantita;
            return m;
        };
        // Rows coded _TFR and TFR over three years drive the TFR columns; FER sets its three
        // balances directly; any other code, here the thirteenth month, only a month's maturato.
        if (codice == QLatin1String("TFR"))
            d.Elementi = {riga(2026, 3, "_TFR", 12.5), riga(2026, 2, "TFR", 40),     riga(2026, 1, "_TFR", 11.25),
                          riga(2025, 9, "TFR", 30),    riga(2025, 6, "_TFR", 800.4), riga(2024, 12, "_TFR", 99.6)};
        else if (codice == QLatin1String("FER"))
        {
            d.SaldoIniziale = 10.5;
            d.MaturatoMese = 2.17;
            d.QuantitaMese = 1;
        }
        else
            d.MaturatoMese = 150.25;
        return d;
    };
    // Built with this source, which CalcolaDatiStampa calls when a contract key is given.
    TKVTStampe stampe(fonte);
    const QDateTime data(QDate(2026, 4, 2), QTime(9, 15));
    // Counters are five digits, zero padded, one more per stored row: 00001 for the contract, then
    // 00002 with no contract.
    const QString primo = stampe.CalcolaDatiStampa(data, 2026, QDate(2026, 3, 31), QStringLiteral("00012"));
    const QString secondo = stampe.CalcolaDatiStampa(data, 0, QDate(1900, 1, 1), QString());
    EXPECT_EQ(primo, QStringLiteral("00001"));
    EXPECT_EQ(secondo, QStringLiteral("00002"));
    // With no source a contract key cannot be served and std::logic_error is thrown; the table
    // still holds two rows, so this call stored nothing.
    EXPECT_THROW(TKVTStampe().CalcolaDatiStampa(data, 0, QDate(2026, 3, 31), QStringLiteral("00012")),
                 std::logic_error);

    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT * FROM tb_DatiStampa ORDER BY Contatore"));
    ASSERT_EQ(db.RecordCount(), 2);
    struct Atteso
    {
        const char* colonna;
        double primo, secondo;
    };
    // TFR_AnnoPrecedente is the earlier years' _TFR less their TFR, 99.6 + 800.4 - 30 = 870;
    // TFR_AnnoCorrente is this year's _TFR before the month, 11.25; the month's _TFR is 12.5; this
    // year's TFR row, 40, is the advance. The call without contract stores zeros.
    const Atteso attesi[] = {
        {"Anno", 2026, 0},
        {"TFR_AnnoPrecedente", 99.6 + 800.4 - 30, 0},
        {"TFR_AnnoCorrente", 11.25, 0},
        {"TFR_MeseCorrente", 12.5, 0},
        {"TFR_AnticipiAnnoCorrente", 40, 0},
        {"FER_Precedenti", 10.5, 0},
        {"FER_Maturate", 2.17, 0},
        {"FER_Godute", 1, 0},
        {"TREDICESIMA_MeseCorrente", 150.25, 0},
    };
    for (const Atteso& a : attesi)
    {
        SCOPED_TRACE(a.colonna);
        db.First();
        EXPECT_DOUBLE_EQ(db.FieldByName(QString::fromLatin1(a.colonna)).AsFloat(), a.primo);
        db.Next();
        EXPECT_DOUBLE_EQ(db.FieldByName(QString::fromLatin1(a.colonna)).AsFloat(), a.secondo);
    }
    db.First();
    // User and time of the row come from the logged-in user and the time passed in.
    EXPECT_EQ(db.FieldByName(QStringLiteral("Utente")).AsString(), QStringLiteral("ROSSI"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("Data")).AsDateTime(), data);
}

// Instantiates the fixture's tests for the backends GetParam distinguishes.
KVT_SU_ENTRAMBI(TKVTStampeTest);

/// The accruals of the print data are the figures the papers show, by cumulative rounding: what
/// the months before showed plus the month's share is the balance to the cent, on every payslip,
/// and the TFR advance's "maturato" is the May payslip's two figures added.
TEST(KVTCifreDatiStampa, AccrualsAreShownByCumulativeRounding)
{
    const auto riga = [](int anno, int mese, const char* codice, double quantita)
    {
        SKVTMovimento m = InizializzaMovimento();
        m.Anno = anno;
        m.Mese = mese;
        m.MovimentiTipi_Codice = QString::fromLatin1(codice);
        m.Quantita = quantita;
        return m;
    };
    // TFR of 94.335 a month from January 2026, an advance of 100 in December 2025 against 500.004
    // accrued in 2025; the thirteenth month 28.924167 a month.
    const double quota = 94.335;
    // 347.09 a year is 28.924166 a month; shown cumulatively the shares are 28,92, 28,93 and 28,92
    // in months 1 to 3, and in May 144,62 - 115,70 = 28,92.
    const double rateo = 347.09 / 12;
    struct Caso
    {
        int mese;
        double annoCorrente, meseCorrente, tredicesima;
    };
    const Caso casi[] = {
        // The balance of 2025 500.004 shows 500,00. January: 594.339 shows 594,34, a share of 94,34.
        {1, 0, 94.34, 28.92},
        // February: the share is the balance shown less the one before, 188,67 - 94,34 = 94,33, so
        // that "Maturato nei mesi precedenti 94,34 + Quota del mese 94,33" is March's 188,67 (a share
        // of 94,34 would make 188,68).
        {2, 94.34, 94.33, 28.93},
        {3, 188.67, 94.34, 28.92},
        // May: the balance 500.004 + 4 x 94.335 = 877.344 shows 877,34, so 377,34 of the year;
        // 971.679 after the month shows 971,68: the share 94,34.
        {5, 377.34, 94.34, 28.92},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.mese);
        SKVTDettaglioAccumulatore tfr = InizializzaDettaglioAccumulatore();
        // Rebuilt each case: the earlier year's accrual and advance, then one _TFR row per month
        // up to and including the case's month.
        tfr.Elementi = {riga(2025, 6, "_TFR", 500.004), riga(2025, 12, "TFR", 100)};
        SKVTDettaglioAccumulatore tredicesima = InizializzaDettaglioAccumulatore();
        tredicesima.CodiceAccumulatore = QStringLiteral("_TREDICESIMA");
        // The earlier year's thirteenth month is accrued and paid the same 300.004, so the
        // expected shares hold only this year's rateo.
        tredicesima.Elementi = {riga(2025, 12, "_TREDICESIMA", 300.004), riga(2025, 12, "TREDICESIMA", 300.004)};
        for (int m = 1; m <= c.mese; ++m)
        {
            tfr.Elementi.append(riga(2026, m, "_TFR", quota));
            tredicesima.Elementi.append(riga(2026, m, "_TREDICESIMA", rateo));
        }
        tredicesima.MaturatoMese = rateo;
        SKVTDatiStampa dati = InizializzaDatiStampa();
        // The date is the first of the case's month; the middle detail is left empty.
        KVTCifreDatiStampa(dati, tfr, InizializzaDettaglioAccumulatore(), tredicesima, QDate(2026, c.mese, 1));
        EXPECT_DOUBLE_EQ(dati.TFR_AnnoPrecedente, 400); // 500,00 - 100
        // March: 688.674 before the month shows 688,67, less 500,00 gives 188,67; 783.009 after it
        // shows 783,01, a share of 94,34.
        EXPECT_DOUBLE_EQ(dati.TFR_AnnoCorrente, c.annoCorrente);
        EXPECT_DOUBLE_EQ(dati.TFR_MeseCorrente, c.meseCorrente);
        EXPECT_DOUBLE_EQ(dati.TFR_AnticipiAnnoCorrente, 0);
        EXPECT_DOUBLE_EQ(dati.TREDICESIMA_MeseCorrente, c.tredicesima);
    }
}
