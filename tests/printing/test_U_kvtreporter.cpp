/*
 * Tests of `TKVTReporter`, which fills an HTML template from the program folder's Reports/ with
 * named datasets and sends the result to an output mode, and of the page layout that
 * `KVTScriviPdf` performs. The anonymous helpers build a `TKVTInsiemeDati` of one-column datasets,
 * and an `SKVTRichiestaReport` naming the template, the mode and the check on the data. `Esegui`
 * returns a `KVT_STAMPA_` code, shows any error through `interazione` and keeps it in
 * `UltimoErrore`. The fixture writes three small templates next to the shipped ones and installs,
 * on first use only, a test printer that writes PDF files. The output is checked with the poppler
 * tools. The three last tests call `KVTScriviPdf` directly, with neither fixture nor database.
 */
#include "U_kvtreporter.h"
#include "kvt_stampa_test.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTPreparatori.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace
{
// One dataset of a test: its name, its single column, and one row per value. An empty `valori`
// gives a dataset with no rows, which is what the checks for empty data look at.
struct SKVTDatasetProva
{
    const char* nome;
    const char* colonna;
    QVariantList valori; // one row each
};

// Builds the datasets in the order given, then always appends an empty "Dati_Stampa" dataset with
// the single column "Utente" and no rows.
TKVTInsiemeDati Insieme(const QList<SKVTDatasetProva>& elenco)
{
    TKVTInsiemeDati dati;
    for (const SKVTDatasetProva& d : elenco)
    {
        TKVTDataset ds(QString::fromLatin1(d.nome), {QString::fromLatin1(d.colonna)});
        for (const QVariant& v : d.valori)
            ds.AggiungiRiga({v});
        dati.Aggiungi(ds);
    }
    dati.Aggiungi(TKVTDataset(QStringLiteral("Dati_Stampa"), {QStringLiteral("Utente")}));
    return dati;
}

// Gives each dataset the query "SELECT 1" with no parameters. The rows themselves reach the
// reporter as the separate second argument of `Esegui`.
SKVTRichiestaReport Richiesta(const TKVTInsiemeDati& dati, const QString& modello, const QString& modo,
                              TKVTVerificaStampa verifica)
{
    SKVTRichiestaReport r;
    r.Modello = modello;
    r.Richiesta.Modo = modo;
    r.Verifica = verifica;
    for (const TKVTDataset& ds : dati.Elenco())
        r.Dataset.append({ds.Nome(), {QStringLiteral("SELECT 1"), {}}});
    return r;
}
} // namespace

/// The program folder with the shipped templates and three of the tests.
class TKVTReporterTest : public KVTTestStampa
{
  protected:
    // After the base `SetUp`, a fatal failure stops here, so no template is written into a program
    // folder that may not exist.
    void SetUp() override
    {
        KVTTestStampa::SetUp();
        if (HasFatalFailure())
            return;
        const QString reports = ambiente->Cartella() + QStringLiteral("Reports/");
        KVTScriviFile(reports + QStringLiteral("rep_prova.html"),
                      QStringLiteral("{{! versione 1 }}\n<html><body>{{> intestazione}}<h1>PROVA</h1>"
                                     "<p>{{#Azienda.Logo}}[logo]{{/Azienda.Logo}} {{Rapporto.Valore}} "
                                     "{{Calcoli.Somma|euro}}</p></body></html>"));
        // "rep_semplice.html" has no tags at all, so any case using it succeeds or fails on the
        // checks of the data alone.
        KVTScriviFile(reports + QStringLiteral("rep_semplice.html"), QStringLiteral("<p>prova</p>"));
        KVTScriviFile(reports + QStringLiteral("rep_errato.html"), QStringLiteral("<p>\n    {{Pippo}}</p>"));
    }

    // Builds the test printer on first call only and installs it, so that tests which never print
    // keep the printer `SetUp` left. Its PDF jobs go to "stampe" in the program folder.
    TKVTStampanteTest* Stampante()
    {
        if (!m_stampante)
        {
            m_stampante = std::make_unique<TKVTStampanteTest>(ambiente->Cartella() + QStringLiteral("stampe"));
            KVTImpostaStampante(m_stampante.get());
        }
        return m_stampante.get();
    }

    // Owns the installed printer, which stays alive until the fixture is destroyed.
    std::unique_ptr<TKVTStampanteTest> m_stampante;
};

TEST_P(TKVTReporterTest, ResultCodesOfTheChecksAndTheTemplate)
{
    using V = TKVTVerificaStampa;
    const QString tot = QStringLiteral("Totale_Tredicesima_Forzata");
    const QString aut = QStringLiteral("Contratti_TredDicAuto");
    // One row of the table: the check, the datasets, the template, the mode, the expected code and
    // message, and whether the designer window must open.
    struct Caso
    {
        const char* nome;
        V verifica;
        QList<SKVTDatasetProva> dataset;
        const char* modello;
        QString modo;
        int esito;
        QString messaggio;
        bool designer = false;
    };
    // A mode name used by most cases. The "unknown mode" case shows that it ends as
    // `KVT_STAMPA_ESEGUITA` with nothing sent out, so those cases are decided by the checks and
    // the template alone.
    const QString nessuna = QStringLiteral("nessuna uscita");
    // Some worked outcomes of the thirteenth-month check. With 100 due and 40 paid, a December
    // flag of 1 gives `KVT_STAMPA_TREDICESIMA_INCLUSA`. With the flag at 0: paying 100 or 120
    // leaves nothing due; paying 99.996 leaves 0.004, under a cent, so nothing is due either; an
    // empty paid dataset means everything is still due. With no rows to pay at all, the result is
    // empty. The first case shows that an empty first dataset ends the run before the missing
    // template is ever looked for.
    const Caso casi[] = {
        {"empty first dataset, template never looked for",
         V::PrimoDataset,
         {{"Uno", "Valore", {}}, {"Due", "Valore", {1}}},
         "rep_manca.html",
         nessuna,
         KVT_STAMPA_VUOTA,
         {}},
        {"missing template",
         V::PrimoDataset,
         {{"Uno", "Valore", {1}}},
         "rep_manca.html",
         nessuna,
         KVT_STAMPA_ERRORE,
         QStringLiteral("Impossibile trovare il report Reports/rep_manca.html")},
        {"template error",
         V::PrimoDataset,
         {{"Uno", "Valore", {1}}},
         "rep_errato.html",
         nessuna,
         KVT_STAMPA_ERRORE,
         QStringLiteral(
             "ERRORE nel modello di stampa\nrep_errato.html, riga 2, colonna 5: nome sconosciuto \"Pippo\"")},
        {"unknown mode",
         V::PrimoDataset,
         {{"Uno", "Valore", {1}}},
         "rep_semplice.html",
         nessuna,
         KVT_STAMPA_ESEGUITA,
         {}},
        {"second list only",
         V::TuttiIDataset,
         {{"Uno", "Valore", {}}, {"Due", "Valore", {1}}},
         "rep_semplice.html",
         nessuna,
         KVT_STAMPA_ESEGUITA,
         {}},
        {"both lists empty",
         V::TuttiIDataset,
         {{"Uno", "Valore", {}}, {"Due", "Valore", {}}},
         "rep_semplice.html",
         nessuna,
         KVT_STAMPA_VUOTA,
         {}},
        {"paid in December",
         V::Tredicesima,
         {{"Tredicesima", "Totale_Tredicesima_Forzata", {100}},
          {"Tredicesima_Liquidata", "Totale_Tredicesima_Forzata", {40}},
          {"Cedolino", "Contratti_TredDicAuto", {1}}},
         "rep_semplice.html",
         nessuna,
         KVT_STAMPA_TREDICESIMA_INCLUSA,
         {}},
        {"equal totals",
         V::Tredicesima,
         {{"Tredicesima", "Totale_Tredicesima_Forzata", {100}},
          {"Tredicesima_Liquidata", "Totale_Tredicesima_Forzata", {100}},
          {"Cedolino", "Contratti_TredDicAuto", {0}}},
         "rep_semplice.html",
         nessuna,
         KVT_STAMPA_VUOTA,
         {}},
        {"paid more",
         V::Tredicesima,
         {{"Tredicesima", "Totale_Tredicesima_Forzata", {100}},
          {"Tredicesima_Liquidata", "Totale_Tredicesima_Forzata", {120}},
          {"Cedolino", "Contratti_TredDicAuto", {0}}},
         "rep_semplice.html",
         nessuna,
         KVT_STAMPA_VUOTA,
         {}},
        {"less than a cent left",
         V::Tredicesima,
         {{"Tredicesima", "Totale_Tredicesima_Forzata", {100}},
          {"Tredicesima_Liquidata", "Totale_Tredicesima_Forzata", {99.996}},
          {"Cedolino", "Contratti_TredDicAuto", {0}}},
         "rep_semplice.html",
         nessuna,
         KVT_STAMPA_VUOTA,
         {}},
        // What is due as the document prints it: the running total to the cent, the rates its
        // steps. 3 x 102.0825 run to 102.0825, 204.165 and 306.2475: the rates print 102.08,
        // 102.09 and 102.08, and 306.25 is due (not 3 x 102.08 = 306.24, which would leave a
        // statement of "0,01" to pay printed as nothing to pay, or "0,00" printed to sign).
        {"the printed total paid",
         V::Tredicesima,
         {{"Tredicesima", "Rateo", {102.0825, 102.0825, 102.0825}},
          {"Tredicesima_Liquidata", "Importo", {306.25}},
          {"Cedolino", "Contratti_TredDicAuto", {0}}},
         "rep_semplice.html",
         nessuna,
         KVT_STAMPA_VUOTA,
         {}},
        {"a cent of the printed total left",
         V::Tredicesima,
         {{"Tredicesima", "Rateo", {102.0825, 102.0825, 102.0825}},
          {"Tredicesima_Liquidata", "Importo", {306.24}},
          {"Cedolino", "Contratti_TredDicAuto", {0}}},
         "rep_semplice.html",
         nessuna,
         KVT_STAMPA_ESEGUITA,
         {}},
        {"nothing paid yet",
         V::Tredicesima,
         {{"Tredicesima", "Totale_Tredicesima_Forzata", {100}},
          {"Tredicesima_Liquidata", "Totale_Tredicesima_Forzata", {}},
          {"Cedolino", "Contratti_TredDicAuto", {}}},
         "rep_semplice.html",
         nessuna,
         KVT_STAMPA_ESEGUITA,
         {}},
        {"no thirteenth month",
         V::Tredicesima,
         {{"Tredicesima", "Totale_Tredicesima_Forzata", {}},
          {"Tredicesima_Liquidata", "Totale_Tredicesima_Forzata", {}},
          {"Cedolino", "Contratti_TredDicAuto", {1}}},
         "rep_semplice.html",
         nessuna,
         KVT_STAMPA_VUOTA,
         {}},
        {"designer without template",
         V::PrimoDataset,
         {{"Uno", "Valore", {1}}},
         "rep_manca.html",
         KVT_MODO_DESIGNER,
         KVT_STAMPA_ESEGUITA,
         {},
         true},
        {"designer on an empty report",
         V::PrimoDataset,
         {{"Uno", "Valore", {}}},
         "rep_manca.html",
         KVT_MODO_DESIGNER,
         KVT_STAMPA_VUOTA,
         {}},
    };
    KVTAttivaStampanteQt();
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        // Clears the messages of the previous case, so each case is compared with its own messages
        // only.
        interazione.Messaggi.clear();
        bool designer = false;
        // Only the case that opens the designer registers the answer. It rejects the designer
        // window once it is modal, because `Esegui` waits inside that window's loop.
        if (c.designer)
        {
            KVTQuandoModale("Tform_KVTDesigner",
                            [&](QWidget* finestra)
                            {
                                designer = true;
                                static_cast<QDialog*>(finestra)->reject();
                            });
        }
        const TKVTInsiemeDati dati = Insieme(c.dataset);
        TKVTReporter reporter;
        // A new reporter for each case, so `UltimoErrore` holds only this case's error.
        EXPECT_EQ(reporter.Esegui(Richiesta(dati, QString::fromLatin1(c.modello), c.modo, c.verifica), dati), c.esito);
        EXPECT_EQ(interazione.Messaggi, c.messaggio.isEmpty() ? QStringList() : QStringList{c.messaggio});
        // The kept error is the same text the user was shown, and stays empty in every case that
        // shows nothing.
        EXPECT_EQ(reporter.UltimoErrore(), c.messaggio);
        if (c.designer)
            KVTAttendi(50);
        // The designer opens for a missing template only when there is data. On an empty first
        // dataset the run stops as empty before it, as the last case shows.
        EXPECT_EQ(designer, c.designer);
    }
    // Uninstalls the printer set before the loop.
    KVTImpostaStampante(nullptr);
}

TEST_P(TKVTReporterTest, TheTemplateSeesTheOfficeTheContractAndTheFigures)
{
    // The office row names the logo by its bare file name "logo.png", which is found in the
    // program folder where the picture is saved.
    const QString logo = ambiente->Cartella() + QStringLiteral("logo.png");
    QImage immagine(200, 60, QImage::Format_RGB32);
    immagine.fill(Qt::darkBlue);
    ASSERT_TRUE(immagine.save(logo));
    TKVTDatabase db;
    db.Query(QStringLiteral("INSERT INTO tb_AnagraficaAzienda (RagioneSociale, Logo, Citta) VALUES (?, ?, ?)"), 1,
             {QStringLiteral("Studio Vecchio"), QString(), QStringLiteral("Pavia")});
    // The newer of two office rows is the one printed. Its name contains characters that must be
    // escaped in HTML.
    db.Query(QStringLiteral("INSERT INTO tb_AnagraficaAzienda (RagioneSociale, Logo, Citta) VALUES (?, ?, ?)"), 1,
             {QStringLiteral("Studio <Nuovo> & C."), QStringLiteral("logo.png"), QStringLiteral("Milano")});

    // The sum rounds each row to the cent before adding: 0.01 + 0.01 + 1.00 = 1.02. Adding first
    // would give 1.014, which prints as 1,01. The first row, 0.005, is printed unrounded as
    // "0,005".
    TKVTInsiemeDati dati = Insieme({{"Uno", "Valore", {0.005, 0.005, 1.004}}});
    SKVTRichiestaReport r = Richiesta(dati, QStringLiteral("rep_prova.html"), QStringLiteral("nessuna uscita"),
                                      TKVTVerificaStampa::PrimoDataset);
    // The "Rapporto" dataset takes its values from the first row of "Uno", which becomes
    // "{{Rapporto.Valore}}" in the template.
    r.DatasetRapporto = QStringLiteral("Uno");
    // The preparer runs on the reporter's copy of the data and puts "Somma" into row 0 of
    // "Calcoli", which the template prints through the euro format.
    r.Preparatore = [](TKVTInsiemeDati& d, const SKVTRichiestaStampa&)
    {
        KVTCalcoli(d).Imposta(0, QStringLiteral("Somma"),
                              KVTSommaCentesimi(*d.Trova(QStringLiteral("Uno")), QStringLiteral("Valore")));
    };
    TKVTReporter reporter;
    ASSERT_EQ(reporter.Esegui(r, dati), KVT_STAMPA_ESEGUITA);
    QStringList nomi;
    for (const TKVTDataset& ds : reporter.Dati().Elenco())
        nomi.append(ds.Nome());
    // After `Esegui`, the given datasets come first, followed by the office, contract and
    // calculation datasets that the reporter adds.
    EXPECT_EQ(nomi, (QStringList{QStringLiteral("Uno"), QStringLiteral("Dati_Stampa"), QStringLiteral("Azienda"),
                                 QStringLiteral("Rapporto"), QStringLiteral("Calcoli")}));
    EXPECT_FALSE(reporter.Documento().Logo.isNull());
    // The newest office row, escaped; the contract's first row; each line rounded before adding.
    EXPECT_TRUE(reporter.Documento().Html.contains(QStringLiteral("Studio &lt;Nuovo&gt; &amp; C.")));
    EXPECT_TRUE(reporter.Documento().Html.contains(QStringLiteral("<p>[logo] 0,005 1,02</p>")))
        << reporter.Documento().Html.toStdString();

    // A logo that cannot be read is blanked, so the template hides it.
    db.Query(QStringLiteral("UPDATE tb_AnagraficaAzienda SET Logo = ?"), 1, {QStringLiteral("/etc/passwd")});
    // The same request runs again after the logo field was changed to a path that is no picture.
    // The logo then stays null, the field becomes an empty string, and the template's logo section
    // prints nothing.
    ASSERT_EQ(reporter.Esegui(r, dati), KVT_STAMPA_ESEGUITA);
    EXPECT_TRUE(reporter.Documento().Logo.isNull());
    EXPECT_EQ(reporter.Dati().Trova(QStringLiteral("Azienda"))->Primo(QStringLiteral("Logo")), QVariant(QString()));
    EXPECT_TRUE(reporter.Documento().Html.contains(QStringLiteral("<p> 0,005 1,02</p>")));
}

// The template asks for another picture in six ways: a stylesheet link, a plain path, a file URL,
// a relative name, a network URL and a CSS background. Only "kvt:logo", the office logo, may reach
// the PDF.
TEST_P(TKVTReporterTest, OnlyTheOfficeLogoIsShown)
{
    QImage immagine(120, 40, QImage::Format_RGB32);
    immagine.fill(Qt::red);
    const QString altra = ambiente->Cartella() + QStringLiteral("altra.png");
    ASSERT_TRUE(immagine.save(altra));
    // The office logo is the same red picture, so only the count tells the cases apart, not the
    // colours.
    ASSERT_TRUE(immagine.save(ambiente->Cartella() + QStringLiteral("logo.png")));
    TKVTDatabase db;
    db.Query(QStringLiteral("INSERT INTO tb_AnagraficaAzienda (RagioneSociale, Logo) VALUES (?, ?)"), 1,
             {QStringLiteral("Studio"), QStringLiteral("logo.png")});
    KVTScriviFile(ambiente->Cartella() + QStringLiteral("Reports/rep_immagini.html"),
                  QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\"></head><body>"
                                 "<p><img src=\"kvt:logo\"></p><p><img src=\"%1\"></p><p><img src=\"file://%1\"></p>"
                                 "<p><img src=\"altra.png\"></p><p><img src=\"http://127.0.0.1:9/x.png\"></p>"
                                 "<p style=\"background-image: url(%1)\">fine</p></body></html>")
                      .arg(altra));
    const QString cartella = ambiente->Cartella() + QStringLiteral("PDF");
    QDir().mkpath(cartella);
    const TKVTInsiemeDati dati = Insieme({{"Uno", "Valore", {1}}});
    SKVTRichiestaReport r =
        Richiesta(dati, QStringLiteral("rep_immagini.html"), KVT_MODO_PDF, TKVTVerificaStampa::PrimoDataset);
    r.Richiesta.Percorso = cartella;
    TKVTReporter reporter;
    ASSERT_EQ(reporter.Esegui(r, dati), KVT_STAMPA_ESEGUITA);
    // "pdfimages -list" prints two header lines before one line per drawn image. Skipping them
    // leaves exactly one line per image.
    const QStringList immagini = KVTPoppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), reporter.FilePdf()})
                                     .split(u'\n', Qt::SkipEmptyParts)
                                     .mid(2);
    EXPECT_EQ(immagini.size(), 1) << immagini.join(u'\n').toStdString();
}

// A document longer than the pages Qt can lay out is not written: the user reads that the
// document is too large (its data, not the template), and no part of the file is left in the
// folder.
TEST_P(TKVTReporterTest, ADocumentTooLongLeavesNoFile)
{
    // Each row is a paragraph followed by a page break. The 2001 rows need 2001 pages, one more
    // than the limit of 2000 named in the message.
    KVTScriviFile(ambiente->Cartella() + QStringLiteral("Reports/rep_lungo.html"),
                  QStringLiteral("{{#Uno}}<p style=\"page-break-after: always\">{{Valore}}</p>{{/Uno}}"));
    QVariantList righe;
    for (int i = 0; i < 2001; ++i)
        righe.append(i);
    const QString cartella = ambiente->Cartella() + QStringLiteral("PDF");
    QDir().mkpath(cartella);
    const TKVTInsiemeDati dati = Insieme({{"Uno", "Valore", righe}});
    SKVTRichiestaReport r = Richiesta(dati, QStringLiteral("rep_lungo.html"), KVT_MODO_PDF, TKVTVerificaStampa::PrimoDataset);
    r.Richiesta.Percorso = cartella;
    interazione.Messaggi.clear();
    TKVTReporter reporter;
    // The error blames the amount of data, and the message advises printing a shorter period.
    EXPECT_EQ(reporter.Esegui(r, dati), KVT_STAMPA_ERRORE);
    const QString messaggio =
        QStringLiteral("ERRORE: il documento è troppo grande per essere impaginato (oltre 2000 pagine).\nStampare "
                       "meno dati alla volta, per esempio un periodo più breve.");
    EXPECT_EQ(reporter.UltimoErrore(), messaggio);
    EXPECT_EQ(interazione.Messaggi, QStringList{messaggio});
    // Nothing at all is left in the folder, not even part of a file.
    EXPECT_TRUE(QDir(cartella).entryList(QDir::Files).isEmpty());
}

// A document within every limit of the templates whose layout takes more processor time than
// its bound (a small one here, 30 s in the program) is stopped by the helper that lays it out:
// the user reads that the document is too large to lay out, the template not blamed, and nothing
// is printed, previewed or left in the folder.
TEST_P(TKVTReporterTest, ALayoutPastItsTimeIsStoppedAsADocumentTooLarge)
{
    // Installs the test printer, so that the rapid-print mode can be seen to send no job.
    TKVTStampanteTest* stampante = Stampante();
    // Three tables, the innermost of 3,000 rows of two cells: 18,003 cells, within the limits.
    KVTScriviFile(ambiente->Cartella() + QStringLiteral("Reports/rep_lento.html"),
                  QStringLiteral("<table><tr><td><table><tr><td><table>{{#Uno}}<tr><td>{{Valore}}</td><td>riga "
                                 "{{Valore}}</td></tr>{{/Uno}}</table></td></tr></table></td></tr></table>"));
    QVariantList righe;
    for (int i = 0; i < 3000; ++i)
        righe.append(i);
    const QString cartella = ambiente->Cartella() + QStringLiteral("PDF");
    QDir().mkpath(cartella);
    const TKVTInsiemeDati dati = Insieme({{"Uno", "Valore", righe}});
    // Keeps the default bounds. Only the first one is lowered to 100, while the memory and
    // wall-clock bounds stay as they were.
    const SKVTLimitiImpaginazione predefiniti = KVTLimitiImpaginazione();
    KVTImpostaLimitiImpaginazione({100, predefiniti.MemoriaMB, predefiniti.MillisecondiOrologio});
    const QString messaggio = QStringLiteral("ERRORE: il documento è troppo grande per essere impaginato (oltre un "
                                             "secondo di calcolo).\nStampare meno dati alla volta, per esempio un "
                                             "periodo più breve.");
    // Each output mode must fail in the same way: the same message, and no PDF file name.
    for (const QString& modo : {KVT_MODO_PDF, KVT_MODO_ANTEPRIMA, KVT_MODO_STAMPA_RAPIDA})
    {
        SCOPED_TRACE(modo.toStdString());
        interazione.Messaggi.clear();
        SKVTRichiestaReport r = Richiesta(dati, QStringLiteral("rep_lento.html"), modo, TKVTVerificaStampa::PrimoDataset);
        r.Richiesta.Percorso = cartella;
        TKVTReporter reporter;
        EXPECT_EQ(reporter.Esegui(r, dati), KVT_STAMPA_ERRORE);
        EXPECT_EQ(interazione.Messaggi, QStringList{messaggio});
        EXPECT_TRUE(reporter.FilePdf().isEmpty());
    }
    // The defaults come back after the loop and before the checks that follow. Those checks are
    // `EXPECT`, so this line is always reached.
    KVTImpostaLimitiImpaginazione(predefiniti);
    // Hidden files count too, so a hidden temporary file left over from the stopped layout would
    // still fail the test.
    EXPECT_TRUE(QDir(cartella).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(stampante->Lavori.isEmpty());
    EXPECT_TRUE(stampante->FilePdf.isEmpty());
    // The log names the document and the template it was filled from, for whoever looks into it.
    const QString riga = QStringLiteral("ERRORE - STAMPE: documento \"rep_lento\" (modello rep_lento.html): ") +
                         QString(messaggio).replace(u'\n', u' ');
    // One log row per mode, each with the message's line break turned into a blank.
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTReporter"), 99), QStringList({riga, riga, riga}));
}

// An amount never starts a line apart from its euro sign: a paragraph of amounts that wraps over
// many lines breaks between them, never between a sign and its amount (no line ends with "€").
TEST_P(TKVTReporterTest, AnAmountNeverStartsALineApartFromItsEuroSign)
{
    // Every amount in the paragraph follows its own euro sign and a blank, so each line break can
    // fall either between two amounts or between a sign and its amount.
    KVTScriviFile(ambiente->Cartella() + QStringLiteral("Reports/rep_importi.html"),
                  QStringLiteral("<p>{{#Uno}}€ {{Valore|euro}} {{/Uno}}</p>"));
    QVariantList righe;
    for (int i = 0; i < 120; ++i)
        righe.append(1234.5 + i * 101.01);
    const QString cartella = ambiente->Cartella() + QStringLiteral("PDF");
    QDir().mkpath(cartella);
    const TKVTInsiemeDati dati = Insieme({{"Uno", "Valore", righe}});
    SKVTRichiestaReport r = Richiesta(dati, QStringLiteral("rep_importi.html"), KVT_MODO_PDF, TKVTVerificaStampa::PrimoDataset);
    r.Richiesta.Percorso = cartella;
    TKVTReporter reporter;
    ASSERT_EQ(reporter.Esegui(r, dati), KVT_STAMPA_ESEGUITA);
    const QStringList linee = KVTTestoPdf(reporter.FilePdf()).split(u'\n', Qt::SkipEmptyParts);
    int importi = 0;
    for (const QString& linea : linee)
    {
        // The lines of amounts (the foot of the page has none): each starts with a sign and ends
        // with an amount.
        const QString testo = QString(linea).replace(QChar(0x00A0), u' ').trimmed();
        // Lines with no euro sign, such as the page foot, are skipped.
        if (!testo.contains(QStringLiteral("€")))
            continue;
        EXPECT_FALSE(testo.endsWith(QStringLiteral("€"))) << testo.toStdString();
        EXPECT_TRUE(testo.startsWith(QStringLiteral("€"))) << testo.toStdString();
        // Counting the signs over every line must reach all 120 amounts, so none was lost or
        // merged.
        importi += static_cast<int>(testo.count(QStringLiteral("€")));
    }
    // More than eight lines means the paragraph really wrapped, so the rule about signs was
    // actually tested.
    EXPECT_GT(linee.size(), 8);
    EXPECT_EQ(importi, 120);
}

TEST_P(TKVTReporterTest, TheSharedPartsPrintAContract)
{
    const QString reports = ambiente->Cartella() + QStringLiteral("Reports/");
    // The template is built from the shipped partials (style, heading, employer, worker, contract,
    // place and date, foot) to check that together they print a whole document.
    KVTScriviFile(reports + QStringLiteral("rep_parti.html"),
                  QStringLiteral("{{! versione 1 }}\n<html><head>{{> stile}}</head><body>{{> intestazione}}"
                                 "<h1>DOCUMENTO DI PROVA</h1>{{> datore}}{{> lavoratore}}{{> rapporto}}{{> luogo_data}}"
                                 "<table class=\"firme\" width=\"100%\"><tr><td width=\"50%\">Il datore di lavoro<br>"
                                 "____________________</td><td>Il lavoratore<br>____________________</td></tr></table>"
                                 "{{> piede}}</body></html>"));
    QImage logo(440, 100, QImage::Format_RGB32);
    logo.fill(QColor(31, 58, 95));
    ASSERT_TRUE(logo.save(ambiente->Cartella() + QStringLiteral("logo.png")));
    TKVTDatabase db;
    db.Query(QStringLiteral("INSERT INTO tb_AnagraficaAzienda (RagioneSociale, Indirizzo, Cap, Citta, Prov, Logo) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             1,
             {QStringLiteral("Studio Paghe Bianchi"), QStringLiteral("Via Roma 12"), QStringLiteral("20121"),
              QStringLiteral("Milano"), QStringLiteral("MI"), QStringLiteral("logo.png")});

    // One contract row. Paying by the month (method 0) and living in (1) give the flags checked
    // below. With the dismissal date empty and the end-date value as given, neither "fino al" nor
    // "CESSAZIONE" is printed.
    const QList<QPair<QString, QVariant>> colonne = {
        {QStringLiteral("Contratti_NumContratto"), QStringLiteral("00042")},
        {QStringLiteral("Contratti_CodInps"), QStringLiteral("1234567890")},
        {QStringLiteral("Contratti_SedeInps"), QStringLiteral("Milano Nord")},
        {QStringLiteral("MinimiRetributivi_Livello"), QStringLiteral("BS")},
        {QStringLiteral("MinimiRetributivi_Descrizione"), QStringLiteral("Assistente a persone autosufficienti")},
        {QStringLiteral("Qualifiche_Testo"), QStringLiteral("Badante convivente")},
        {QStringLiteral("Contratti_DataAss"), QStringLiteral("2025-02-03")},
        {QStringLiteral("Contratti_TipoAssunzione"), QStringLiteral("Tempo indeterminato")},
        {QStringLiteral("Contratti_DataFineContratto"), QStringLiteral("1900-01-01")},
        {QStringLiteral("Contratti_Convivenza"), 1},
        {QStringLiteral("Contratti_OreSett"), 54.0},
        {QStringLiteral("Contratti_MetodoRetribuzione"), 0},
        {QStringLiteral("Contratti_PagaMen"), 1234.5},
        {QStringLiteral("Contratti_PagaOra"), 7.125},
        {QStringLiteral("Contratti_DataLic"), QVariant()},
        {QStringLiteral("Anagrafiche_Dat_Cognome"), QStringLiteral("D'Amico")},
        {QStringLiteral("Anagrafiche_Dat_Nome"), QStringLiteral("Giulia")},
        {QStringLiteral("Anagrafiche_Dat_CodFisc"), QStringLiteral("DMCGLI60A41F205X")},
        {QStringLiteral("Anagrafiche_Dat_Indirizzo"), QStringLiteral("Corso Como 5")},
        {QStringLiteral("Anagrafiche_Dat_Cap"), QStringLiteral("20154")},
        {QStringLiteral("Anagrafiche_Dat_Citta"), QStringLiteral("Milano")},
        {QStringLiteral("Anagrafiche_Dat_Prov"), QStringLiteral("MI")},
        {QStringLiteral("Anagrafiche_Dip_Cognome"), QStringLiteral("Popescu")},
        {QStringLiteral("Anagrafiche_Dip_Nome"), QStringLiteral("Elena")},
        {QStringLiteral("Anagrafiche_Dip_CodFisc"), QStringLiteral("PPSLNE80E50Z129K")},
        {QStringLiteral("Anagrafiche_Dip_Indirizzo"), QStringLiteral("Corso Como 5")},
        {QStringLiteral("Anagrafiche_Dip_Cap"), QStringLiteral("20154")},
        {QStringLiteral("Anagrafiche_Dip_Citta"), QStringLiteral("Milano")},
        {QStringLiteral("Anagrafiche_Dip_Prov"), QStringLiteral("MI")},
    };
    TKVTInsiemeDati dati;
    TKVTDataset contratto(QStringLiteral("Contratto"));
    QVariantList riga;
    for (const auto& c : colonne)
    {
        contratto.AggiungiColonna(c.first);
        riga.append(c.second);
    }
    contratto.AggiungiRiga(riga);
    dati.Aggiungi(contratto);
    // Gives the foot its user. The time stored here must not reach the printed text; the foot
    // prints the current date instead.
    TKVTDataset stampa(QStringLiteral("Dati_Stampa"), {QStringLiteral("Utente"), QStringLiteral("Data")});
    stampa.AggiungiRiga({QStringLiteral("ROSSI"), QStringLiteral("2026-04-02 09:15:00")});
    dati.Aggiungi(stampa);

    const QString cartella = ambiente->Cartella() + QStringLiteral("PDF");
    QDir().mkpath(cartella);
    SKVTRichiestaReport r =
        Richiesta(dati, QStringLiteral("rep_parti.html"), KVT_MODO_PDF, TKVTVerificaStampa::PrimoDataset);
    r.DatasetRapporto = QStringLiteral("Contratto");
    // `KVTCalcoliRapporto` fills "Calcoli" from the contract row, the same way a real print of a
    // contract would.
    r.Preparatore = [](TKVTInsiemeDati& d, const SKVTRichiestaStampa&) { KVTCalcoliRapporto(d); };
    r.Richiesta.Percorso = cartella;
    r.Richiesta.FilePdf = QStringLiteral("parti");
    TKVTReporter reporter;
    ASSERT_EQ(reporter.Esegui(r, dati), KVT_STAMPA_ESEGUITA) << reporter.UltimoErrore().toStdString();
    const TKVTDataset* calcoli = reporter.Dati().Trova(QStringLiteral("Calcoli"));
    // Monthly pay and living in are set to 1. Hourly pay, living out and dismissal are set to 0.
    for (const char* flag : {"PagaMensile", "Convivente"})
        EXPECT_EQ(calcoli->Primo(QString::fromLatin1(flag)), QVariant(1)) << flag;
    for (const char* flag : {"PagaOraria", "NonConvivente", "Licenziato"})
        EXPECT_EQ(calcoli->Primo(QString::fromLatin1(flag)), QVariant(0)) << flag;

    const QString testo = KVTTestoPdf(reporter.FilePdf());
    const QStringList attesi = {
        QStringLiteral("Studio Paghe Bianchi"),
        QStringLiteral("Via Roma 12 – 20121 Milano (MI)"),
        QStringLiteral("DOCUMENTO DI PROVA"),
        QStringLiteral("DATORE DI LAVORO"),
        QStringLiteral("D'Amico Giulia"),
        QStringLiteral("C.F. DMCGLI60A41F205X"),
        QStringLiteral("Corso Como 5, 20154 Milano (MI)"),
        QStringLiteral("LAVORATORE"),
        QStringLiteral("Popescu Elena"),
        QStringLiteral("C.F. PPSLNE80E50Z129K"),
        QStringLiteral("00042"),
        QStringLiteral("1234567890 (Milano"),
        QStringLiteral("BS – Assistente a persone"),
        QStringLiteral("Badante convivente"),
        QStringLiteral("03/02/2025 Tempo"),
        QStringLiteral("Sì"),
        QStringLiteral("54"),
        QStringLiteral("€ 1.234,50 al mese"),
        QStringLiteral("Milano, 02/04/2026"),
        QStringLiteral("Il datore di lavoro"),
        QStringLiteral("Il lavoratore"),
        // The moment of printing, not the print data's date.
        QStringLiteral("Stampato da ROSSI il ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
        QStringLiteral("Pagina 1 di 1"),
    };
    // An empty result means every expected text was found, each one after the previous, so the
    // parts print in the template's order. The last entry shows the document fits on one page.
    EXPECT_EQ(KVTMancantiInOrdine(testo, attesi), QStringList()) << testo.toStdString();
    EXPECT_FALSE(testo.contains(QStringLiteral("02/04/2026 09:15")));
    EXPECT_FALSE(testo.contains(QStringLiteral("fino al"))); // no end date
    EXPECT_FALSE(testo.contains(QStringLiteral("CESSAZIONE")));
    EXPECT_FALSE(testo.contains(QStringLiteral("all'ora")));
    // The picture is written only in the SQLite run, so the two backends do not write the same
    // artifact file.
    if (GetParam() == KVTBackend::SQLite)
    {
        EXPECT_TRUE(
            KVTPrimaPaginaPng(reporter.FilePdf(), KVTCartellaArtefatti() + QStringLiteral("parti_condivise.png")));
    }
}

TEST_P(TKVTReporterTest, PrintModesRememberThePrinterChosen)
{
    TKVTStampanteTest* stampante = Stampante();
    const TKVTInsiemeDati dati = Insieme({{"Uno", "Valore", {1}}});
    // Each print gets its own request and reporter. The test printer and the ini file carry state
    // from one step to the next.
    auto stampa = [&](const QString& modo, const QString& cartella = QString(), const QString& file = QString())
    {
        SKVTRichiestaReport r =
            Richiesta(dati, QStringLiteral("rep_semplice.html"), modo, TKVTVerificaStampa::PrimoDataset);
        r.Richiesta.Percorso = cartella;
        r.Richiesta.FilePdf = file;
        TKVTReporter reporter;
        return reporter.Esegui(r, dati);
    };
    // The printer and number of copies that were chosen are kept under "STAMPE" in this file.
    TKVTIniFile ini(ambiente->FileIni());

    // Nothing stored: print_no_dialog asks, and a cancelled dialog prints nothing.
    EXPECT_EQ(stampa(KVT_MODO_STAMPA_SENZA_DIALOGO), KVT_STAMPA_ANNULLATA);
    // With nothing stored and no answers given, the dialog is cancelled. The run ends as
    // `KVT_STAMPA_ANNULLATA`, with no job.
    EXPECT_EQ(stampante->DialoghiMostrati.size(), 1);
    EXPECT_TRUE(stampante->Lavori.isEmpty());

    // print_dialog prints the copies chosen and remembers printer and copies.
    stampante->RisposteDialogo = {true};
    stampante->CopieScelte = 2;
    EXPECT_EQ(stampa(KVT_MODO_STAMPA_DIALOGO), KVT_STAMPA_ESEGUITA);
    ASSERT_EQ(stampante->FilePdf.size(), 1);
    // Two copies of the one-page template give a PDF of two pages.
    EXPECT_EQ(KVTPaginePdf(stampante->FilePdf.last()), 2);
    EXPECT_EQ(ini.Leggi(QStringLiteral("STAMPE"), QStringLiteral("Printer")), QStringLiteral("PDF di prova"));
    EXPECT_EQ(ini.Leggi(QStringLiteral("STAMPE"), QStringLiteral("Copies")), QStringLiteral("2"));

    // Then print_no_dialog and fast_print use them without asking.
    EXPECT_EQ(stampa(KVT_MODO_STAMPA_SENZA_DIALOGO), KVT_STAMPA_ESEGUITA);
    EXPECT_EQ(stampa(KVT_MODO_STAMPA_RAPIDA), KVT_STAMPA_ESEGUITA);
    // Only two dialogs were ever shown: the cancelled one and the one answered OK. The later modes
    // print without asking.
    EXPECT_EQ(stampante->DialoghiMostrati,
              (QStringList{QStringLiteral("PDF di prova"), QStringLiteral("PDF di prova")}));
    // Skips the job of the dialog print; the two modes that followed reused the stored printer and
    // copies.
    EXPECT_EQ(stampante->Lavori.mid(1),
              (QStringList{QStringLiteral("PDF di prova|2"), QStringLiteral("PDF di prova|2")}));

    // A stored printer no longer installed: the default one.
    ini.Scrivi(QStringLiteral("STAMPE"), QStringLiteral("Printer"), QStringLiteral("Stampante dismessa"));
    // A stored printer that is no longer installed falls back to the default printer. No dialog
    // and no message appear, and the stored number of copies is still used.
    EXPECT_EQ(stampa(KVT_MODO_STAMPA_RAPIDA), KVT_STAMPA_ESEGUITA);
    EXPECT_EQ(stampante->Lavori.last(), QStringLiteral("PDF di prova|2"));
    EXPECT_EQ(stampante->DialoghiMostrati.size(), 2);
    EXPECT_TRUE(interazione.Messaggi.isEmpty());

    // No printer at all.
    stampante->ConStampante = false;
    // With no printer listed, rapid print fails, and the message advises saving as PDF instead.
    EXPECT_EQ(stampa(KVT_MODO_STAMPA_RAPIDA), KVT_STAMPA_ERRORE);
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Nessuna stampante installata: impossibile stampare.\n"
                                         "Installare una stampante oppure salvare il documento in PDF.")});

    // PDF: into an existing folder only, under a plain file name.
    interazione.Messaggi.clear();
    const QString manca = ambiente->Cartella() + QStringLiteral("manca");
    // A missing PDF folder is an error, with the folder named in the message.
    EXPECT_EQ(stampa(KVT_MODO_PDF, manca, QStringLiteral("x")), KVT_STAMPA_ERRORE);
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("ERRORE: la cartella dei PDF \"%1\" non esiste").arg(manca)});
    const QString cartella = ambiente->Cartella() + QStringLiteral("PDF");
    QDir().mkpath(cartella);
    // Each "/" of the name becomes "_", so "../fuori/x" is written as ".._fuori_x.pdf" inside the
    // chosen folder.
    EXPECT_EQ(stampa(KVT_MODO_PDF, cartella, QStringLiteral("../fuori/x")), KVT_STAMPA_ESEGUITA);
    EXPECT_TRUE(QFile::exists(cartella + QStringLiteral("/.._fuori_x.pdf")));
    // Readable by its owner only, also when it replaces a file that everyone could read.
    const QString pdf = cartella + QStringLiteral("/.._fuori_x.pdf");
    EXPECT_TRUE(KVTSoloProprietario(pdf));
    // Makes the file readable by everyone before printing over it, to check that the replacement
    // is again readable by its owner only.
    ASSERT_TRUE(QFile::setPermissions(pdf, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                               QFileDevice::ReadOther));
    EXPECT_EQ(stampa(KVT_MODO_PDF, cartella, QStringLiteral("../fuori/x")), KVT_STAMPA_ESEGUITA);
    EXPECT_TRUE(KVTSoloProprietario(pdf));
    // The replaced file has real content, more than 1000 bytes.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

// Uses the real `TKVTStampanteQt`. Rejecting its modal print dialog makes `ScegliStampante` return
// false.
TEST_P(TKVTReporterTest, ThePrinterDialogCanBeCancelled)
{
    TKVTStampanteQt stampante;
    KVTQuandoModale("QPrintDialog", [](QWidget* dialogo) { static_cast<QDialog*>(dialogo)->reject(); });
    QString nome;
    int copie = 1;
    EXPECT_FALSE(stampante.ScegliStampante(nome, copie));
}

KVT_SU_ENTRAMBI(TKVTReporterTest);

/// A paragraph that a page break would cut moves whole to the next page: its lines are drawn
/// on one page only, so the text of the PDF holds each of them once.
TEST(TKVTImpaginatore, EveryLineIsInThePdfTextOnce)
{
    // There are 70 justified paragraphs of at least two lines each. Every paragraph carries a
    // start mark and an end mark with a two-digit number, and both must appear exactly once in the
    // text.
    QString html = QStringLiteral("<html><body>");
    for (int i = 0; i < 70; ++i)
        html += QStringLiteral("<p style=\"text-align: justify\">Paragrafo %1: un testo abbastanza lungo da andare a capo "
                               "su due righe, per vedere che cosa succede quando cade a cavallo di due pagine del "
                               "documento stampato, fine-%1.</p>")
                    .arg(i, 2, 10, QLatin1Char('0'));
    html += QStringLiteral("</body></html>");
    SKVTDocumentoStampa documento;
    documento.Html = html;
    // The process id in the temporary name keeps runs apart. The file is removed right after its
    // text is read.
    const QString pdf = QDir::temp().filePath(QStringLiteral("kvt_paragrafi_%1.pdf").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(KVTScriviPdf(documento, pdf, QStringLiteral("paragrafi")));
    const QString testo = KVTTestoPdf(pdf);
    QFile::remove(pdf);
    // At least two page footers means the paragraphs span more than one page, so some page break
    // did fall near a paragraph.
    EXPECT_GE(testo.count(QStringLiteral("Pagina ")), 2);
    for (int i = 0; i < 70; ++i)
    {
        // A paragraph cut by a page break and also drawn whole on the next page would count 2
        // here.
        EXPECT_EQ(testo.count(QStringLiteral("Paragrafo %1:").arg(i, 2, 10, QLatin1Char('0'))), 1) << i;
        EXPECT_EQ(testo.count(QStringLiteral("fine-%1.").arg(i, 2, 10, QLatin1Char('0'))), 1) << i;
    }
}

/// A section title never ends a page: when what it heads (a paragraph of several lines, which is
/// never cut, or a table) starts on the next page, the title goes with it.
TEST(TKVTImpaginatore, ATitleStaysOnThePageOfWhatItHeads)
{
    // There are 150 sections. An even section is a paragraph of (i % 11) × 7 + 20 words, from 20
    // to 90. An odd section is a table of 1 + i % 5 rows. Together these give a break point in a
    // different place in each section.
    constexpr int kSezioni = 150;
    QString html = QStringLiteral("<html><body>");
    for (int i = 0; i < kSezioni; ++i)
    {
        html += QStringLiteral("<h2>Titolo %1</h2>").arg(i, 3, 10, QLatin1Char('0'));
        if (i % 2 == 0)
            html += QStringLiteral("<p>Testo %1 %2</p>").arg(i, 3, 10, QLatin1Char('0')).arg(QStringLiteral("parola ").repeated(i % 11 * 7 + 20));
        else
        {
            html += QStringLiteral("<table border=\"1\"><tr><td>Testo %1</td></tr>").arg(i, 3, 10, QLatin1Char('0'));
            for (int riga = 0; riga < i % 5; ++riga)
                html += QStringLiteral("<tr><td>riga</td></tr>");
            html += QStringLiteral("</table>");
        }
    }
    html += QStringLiteral("</body></html>");
    SKVTDocumentoStampa documento;
    documento.Html = html;
    const QString pdf = QDir::temp().filePath(QStringLiteral("kvt_titoli_%1.pdf").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(KVTScriviPdf(documento, pdf, QStringLiteral("titoli")));
    // The pages of the `pdftotext` output are separated by form feeds.
    const QStringList pagine = KVTTestoPdf(pdf).split(u'\f');
    QFile::remove(pdf);
    ASSERT_GE(pagine.size(), 10);
    for (int i = 0; i < kSezioni; ++i)
    {
        const QString numero = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        int titolo = -1;
        int testo = -1;
        // Records the page where each mark is found. The title and its first text must end up on
        // the same page.
        for (int p = 0; p < pagine.size(); ++p)
        {
            if (pagine.at(p).contains(QStringLiteral("Titolo ") + numero))
                titolo = p;
            if (pagine.at(p).contains(QStringLiteral("Testo ") + numero))
                testo = p;
        }
        EXPECT_NE(titolo, -1) << i;
        EXPECT_EQ(titolo, testo) << i;
    }
}

/// The figures signed for go to the signatures' page with the notes between them wherever the
/// page ends. A payslip as filled (tests/data/stampa) whose page, under its heading line of two
/// lines, ends in the bottom margin of the totals, on the first line of the note after them: the
/// totals go whole to page 2 with the note and the signatures, and no page is left empty (the
/// note's own break must not turn a page more, leaving the totals on page 1, nothing on page 2
/// and the signatures on page 3).
TEST(TKVTImpaginatore, TheFiguresSignedForMoveWithTheSignaturesLeavingNoPageEmpty)
{
    // A payslip already filled, read from the test data folder.
    QFile modello(QStringLiteral(KVT_DATI_STAMPA "/cedolino_totali_a_fine_pagina.html"));
    ASSERT_TRUE(modello.open(QIODevice::ReadOnly));
    SKVTDocumentoStampa documento;
    documento.Html = QString::fromUtf8(modello.readAll());
    // The page settings and the heading are read from the HTML itself, the same way a template
    // print gets them.
    documento.Pagina = KVTLeggiImpostazioniPagina(documento.Html, modello.fileName());
    documento.Testata = KVTLeggiTestata(documento.Html);
    ASSERT_FALSE(documento.Testata.isEmpty());
    const QString pdf = QDir::temp().filePath(QStringLiteral("kvt_cifre_%1.pdf").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(KVTScriviPdf(documento, pdf, QStringLiteral("cifre")));
    const QString testo = KVTTestoPdf(pdf);
    // Writes one picture per page, at 80 dots per inch, into the artifacts folder for someone to
    // look at.
    KVTPoppler(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdf,
                                            KVTCartellaArtefatti() + QStringLiteral("impaginatore_totali_a_fine_pagina")});
    QFile::remove(pdf);
    // Dropping empty parts keeps the final form feed from counting as an extra page.
    const QStringList pagine = testo.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pagine.size(), 2) << testo.toStdString();
    // The first page keeps the text above the totals. Each figure signed for appears only on the
    // second page, together with the signatures.
    EXPECT_TRUE(pagine.first().contains(QStringLiteral("LICENZIATO IL 20/03/2026")));
    for (const char* cifra : {"Totale competenze", "NETTO DA CORRISPONDERE", "Le trattenute comprendono", "per ricevuta"})
    {
        EXPECT_TRUE(pagine.last().simplified().contains(QLatin1String(cifra))) << cifra << "\n" << pagine.last().toStdString();
        EXPECT_FALSE(pagine.first().contains(QLatin1String(cifra))) << cifra;
    }
}
