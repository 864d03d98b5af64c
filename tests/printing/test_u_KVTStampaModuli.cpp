#include "kvt_moduli_test.h"
#include "kvt_stampa_test.h"
#include "U_kvtcontratti.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTDatabase.h"
#include "u_KVTIni.h"
#include "u_KVTInvioEmail.h"
#include "u_KVTStampaModuli.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QUrl>

namespace
{
SKVTOpzioniStampaModuli Opzioni(TKVTTipoStampa tipo, int meseDa, int annoDa, int meseA, int annoA)
{
    SKVTOpzioniStampaModuli o;
    o.Periodo = true;
    o.MeseDa = meseDa;
    o.AnnoDa = QString::number(annoDa);
    o.MeseA = meseA;
    o.AnnoA = QString::number(annoA);
    o.DataStampa = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    o.AnnoCud = QStringLiteral("2025");
    o.DataValidita = QDate(2026, 3, 10);
    o.Trimestre = 2;
    o.AnnoContributi = QStringLiteral("2026");
    o.AnnoTredicesima = QStringLiteral("2024");
    o.TipoStampa = tipo;
    return o;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The job of each module: file name, e-mail words and the values of its request.

TEST(TKVTStampaModuliParametri, EachModuleGetsItsFileSubjectWordsAndRequestValues)
{
    const TKVTStampaModuli run(Opzioni(TKVTTipoStampa::FilePdf, 3, 2026, 3, 2026));
    struct Caso
    {
        const char* modulo;
        const char* file;
        const char* oggetto;
        const char* tipo;
        int anno;
        int annoCud;
    };
    const Caso casi[] = {
        {"cedolino", "cedolino_2026_3", "Contratto: §DATDIP§ - Cedolino: 3/2026", "il cedolino di Marzo 2026", 2026,
         2025},
        {"cud", "cud_2025", "Contratto: §DATDIP§ - CUD: 2025", "il CUD dell'anno 2025", 2026, 2025},
        {"agevolazioni", "agevolazioni_2025", "Contratto: §DATDIP§ - Modulo Agevolazioni Fiscali: 2025",
         "il Modulo Agevolazioni Fiscali dell'anno 2025", 2026, 2025},
        // A paper without a period carries the day it is printed with (20/03/2026), the hiring
        // letter its day of validity (10/03/2026), the contributions their year and quarter.
        {"privacy", "§CODICE§_privacy_2026-03-20", "", "", 2026, 2025},
        {"contributi", "contributi_2026_T2", "Contratto: §DATDIP§ - Contributi Trim: 2/2026",
         "i contributi del 2° trimestre del 2026", 2026, 2025},
        {"tredicesima", "tredicesima_2024", "Contratto: §DATDIP§ - Tredicesima: 2024", "la tredicesima dell'anno 2024",
         2024, 2024},
        {"anticipazione_tfr", "anticipazione_tfr_2026-03-20", "Contratto: §DATDIP§ - Richiesta anticipazione TFR",
         "il documento Anticipazione TFR", 2026, 2025},
        {"assunzione_incarico", "assunzione_incarico_2026-03-20", "Contratto: §DATDIP§ - Assunzione di incarico",
         "il documento Assunzione di incarico", 2026, 2025},
        {"inps", "inps_2026-03-20", "Contratto: §DATDIP§ - Modulo I.N.P.S.", "il documento Modulo I.N.P.S.", 2026, 2025},
        {"sportello_immigrazione", "sportello_immigrazione_2026-03-20", "Contratto: §DATDIP§ - Sportello d'Immigrazione",
         "il documento Sportello d'Immigrazione", 2026, 2025},
        {"cessazione", "cessazione_2026-03-20", "Contratto: §DATDIP§ - Cessazione Rapporto", "il documento Cessazione Rapporto",
         2026, 2025},
        // A document name never left empty in the mail.
        {"contratto", "contratto_2026-03-10", "Contratto: §DATDIP§ - Contratto di lavoro", "il documento Contratto di lavoro",
         2026, 2025},
        {"autocertificazione", "autocertificazione_2026-03-20", "Contratto: §DATDIP§ - Autocertificazione",
         "il documento Autocertificazione", 2026, 2025},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.modulo);
        const SKVTLavoroStampa l = run.ParametriStampa(QString::fromUtf8(c.modulo), KVT_MODO_PDF, 3, 2026);
        EXPECT_EQ(l.Richiesta.Stampa, QString::fromUtf8(c.modulo));
        EXPECT_EQ(l.Richiesta.Modo, KVT_MODO_PDF);
        EXPECT_EQ(l.Richiesta.FilePdf, QString::fromUtf8(c.file));
        EXPECT_EQ(l.Oggetto, QString::fromUtf8(c.oggetto));
        EXPECT_EQ(l.TipoDocumento, QString::fromUtf8(c.tipo));
        EXPECT_EQ(l.Richiesta.Mese, 3);
        EXPECT_EQ(l.Richiesta.Anno, c.anno);
        EXPECT_EQ(l.Richiesta.AnnoCud, c.annoCud);
        EXPECT_EQ(l.Richiesta.Trimestre, 2);
        EXPECT_EQ(l.Richiesta.DataValidita, QDate(2026, 3, 10));
    }
}

TEST(TKVTStampaModuliParametri, OutputModeFollowsTheChoiceTheContractAndThePlaceOfTheJob)
{
    using T = TKVTTipoStampa;
    struct Caso
    {
        const char* nome;
        T tipo;
        int comunicazioni;
        bool privacy, anteprima, primo;
        QString modo;
        bool email;
    };
    const Caso casi[] = {
        {"paper, one key one month first module", T::SuCarta, 1, false, true, true, KVT_MODO_ANTEPRIMA, false},
        {"paper, first job of many", T::SuCarta, 1, false, false, true, KVT_MODO_STAMPA_DIALOGO, false},
        {"paper, a later job", T::SuCarta, 1, false, false, false, KVT_MODO_STAMPA_SENZA_DIALOGO, false},
        {"PDF, one job", T::FilePdf, 0, false, true, true, KVT_MODO_PDF_APRI, false},
        {"PDF, many jobs", T::FilePdf, 0, false, false, true, KVT_MODO_PDF, false},
        {"PDF and e-mail", T::FilePdfEmail, 1, false, true, true, KVT_MODO_PDF, true},
        {"by contract: e-mail", T::InBaseAlContratto, 0, false, true, true, KVT_MODO_PDF, true},
        {"by contract: paper", T::InBaseAlContratto, 1, false, false, false, KVT_MODO_STAMPA_SENZA_DIALOGO, false},
        {"by contract: privacy is a PDF, never mailed", T::InBaseAlContratto, 0, true, false, false, KVT_MODO_PDF,
         false},
        {"nothing chosen", T::Nessuna, 0, false, true, true, QString(), false},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        bool email = !c.email;
        EXPECT_EQ(TKVTStampaModuli::ModoUscita(c.tipo, c.comunicazioni, c.privacy, c.anteprima, c.primo, email),
                  c.modo);
        EXPECT_EQ(email, c.email);
    }
}

TEST(TKVTStampaModuliParametri, TheMailBodyNamesThePersonsTheDocumentTheOfficeAndTheReader)
{
    SKVTDatiContratto c = InizializzaDatiContratto();
    c.Datore.Cognome = QStringLiteral("Rossi");
    c.Datore.Nome = QStringLiteral("Mario");
    // A value that holds a placeholder keeps it as written.
    c.Dipendente.Cognome = QStringLiteral("§AZIENDA§");
    c.Dipendente.Nome = QStringLiteral("Anna");
    const QString atteso = QStringLiteral("\r\nAlla cortese attenzione del/la Sig./Sig.ra Rossi Mario\r\n\r\n"
                                          "In allegato il cedolino di Marzo 2026 per il dipendente §AZIENDA§ Anna."
                                          "\r\n\r\nRicordiamo la scadenza del 10.\r\n\r\nCordiali saluti.\r\n\r\n"
                                          "Studio Paghe Prova\r\n\r\n") +
                           QString(61, u'_') +
                           QStringLiteral("\r\nPer visualizzare e stampare il file allegato in formato PDF è "
                                          "necessario disporre del programma \"Okular\", liberamente scaricabile dal "
                                          "sito https://okular.kde.org/download/\r\n\r\n");
    EXPECT_EQ(TKVTStampaModuli::CorpoEmail(c, QStringLiteral("il cedolino di Marzo 2026"),
                                           QStringLiteral("Ricordiamo la scadenza del 10."),
                                           QStringLiteral("Studio Paghe Prova")),
              atteso);
    // Without an additional text no blank paragraph is left.
    EXPECT_TRUE(TKVTStampaModuli::CorpoEmail(c, QStringLiteral("x"), QString(), QStringLiteral("S"))
                    .contains(QStringLiteral("Anna.\r\n\r\nCordiali saluti.")));
}

// ---------------------------------------------------------------------------------------------
// Runs on both databases.

using StampaModuliTest = KVTTestModuli;

/// A period across the year: one job per month, dated the month's last day (29 February in a
/// leap year), the PDF files in the contract's folder of the PDF folder (whose name holds a
/// comma); the run ends with success and its log.
TEST_P(StampaModuliTest, APeriodAcrossTheYearGivesOneJobPerMonthOnItsLastDay)
{
    const KVTContrattoProva k =
        NuovoContratto(QStringLiteral("Rossi"), QStringLiteral("Mario"), Indirizzo(QStringLiteral("rossi")),
                       QStringLiteral("Bianchi"), QStringLiteral("Anna"));
    QList<QDate> riferimenti;
    KVTImpostaFonteAccumulatori(
        [&](const QString& chiave, const QString& codice, const QDate& data)
        {
            if (codice == QLatin1String("TFR"))
            {
                EXPECT_EQ(chiave, k.Numero);
                riferimenti.append(data);
            }
            return InizializzaDettaglioAccumulatore();
        });
    // A PDF folder with a comma in its name is taken whole.
    cartellaPdf += QStringLiteral(", studio");
    ASSERT_TRUE(QDir().mkpath(cartellaPdf));
    SKVTParametriEmail p = LeggiParametriEmail();
    p.PathPDF = cartellaPdf;
    ASSERT_TRUE(ScriviParametriEmail(p));
    TKVTStampaModuli run(Opzioni(TKVTTipoStampa::FilePdf, 12, 2027, 2, 2028));
    ASSERT_TRUE(run.Esegui({QStringLiteral("cedolino")}, {k.Numero}));

    EXPECT_EQ(riferimenti, (QList<QDate>{QDate(2027, 12, 31), QDate(2028, 1, 31), QDate(2028, 2, 29)}));
    EXPECT_EQ(KVTContaRighe(QStringLiteral("tb_DatiStampa")), 3);
    const QString cartella = cartellaPdf + u'/' + k.Numero + u'/';
    for (const char* file : {"cedolino_2027_12.pdf", "cedolino_2028_1.pdf", "cedolino_2028_2.pdf"})
        EXPECT_TRUE(QFileInfo::exists(cartella + QString::fromLatin1(file))) << file;
    EXPECT_TRUE(
        KVTTestoPdf(cartella + QStringLiteral("cedolino_2028_2.pdf")).contains(QStringLiteral("Periodo: 2/2028")));
    // Several jobs: no PDF opened; the end message names the folder and offers it (Yes).
    EXPECT_EQ(interazione.Domande,
              QStringList{QStringLiteral("Operazione TERMINATA CON SUCCESSO.\r\n\r\nI 3 file PDF sono stati salvati "
                                         "nella cartella:\r\n") +
                          QDir::toNativeSeparators(cartellaPdf + u'/' + k.Numero) +
                          QStringLiteral("\r\n\r\nAprire la cartella?")});
    EXPECT_EQ(desktop->Aperti, QList<QUrl>{QUrl::fromLocalFile(cartellaPdf + u'/' + k.Numero)});
    EXPECT_EQ(interazione.CauseProgresso, QStringList{QStringLiteral("GESTIONE STAMPE")});
    EXPECT_EQ(interazione.PassiProgresso, QStringList{QStringLiteral("Codice: ") + k.Numero +
                                                      QStringLiteral(" - Avviata la generazione dei report")});
    EXPECT_EQ(run.Righe().last(), QStringLiteral("Operazione TERMINATA CON SUCCESSO"));
    ASSERT_FALSE(run.FileLog().isEmpty());
    EXPECT_TRUE(QFileInfo(run.FileLog()).fileName().startsWith(QStringLiteral("LogStampa_")));
    EXPECT_EQ(KVTLeggiTesto(run.FileLog()), run.Righe().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_TRUE(KVTSoloProprietario(run.FileLog()));
}

/// On paper the printer dialog is asked once, for the run's first job; every later job of every
/// module goes to the printer chosen there.
TEST_P(StampaModuliTest, OnPaperOnlyTheFirstJobOfTheRunAsksForThePrinter)
{
    const KVTContrattoProva a = NuovoContratto(QStringLiteral("Rossi"), QStringLiteral("Mario"), QString(),
                                               QStringLiteral("Bianchi"), QStringLiteral("Anna"));
    const KVTContrattoProva b = NuovoContratto(QStringLiteral("Verdi"), QStringLiteral("Luca"), QString(),
                                               QStringLiteral("Neri"), QStringLiteral("Sara"));
    TKVTStampanteTest stampante(ambiente->Cartella() + QStringLiteral("stampe"));
    stampante.RisposteDialogo = {true};
    KVTImpostaStampante(&stampante);
    SKVTOpzioniStampaModuli o = Opzioni(TKVTTipoStampa::SuCarta, 3, 2026, 3, 2026);
    o.Periodo = false;
    ASSERT_TRUE(
        TKVTStampaModuli(o).Esegui({QStringLiteral("cedolino"), QStringLiteral("contratto")}, {a.Numero, b.Numero}));
    EXPECT_EQ(stampante.DialoghiMostrati.size(), 1);
    EXPECT_EQ(stampante.FilePdf.size(), 4);
    // The printers of the run are those of the window: a key on paper whatever its contract says.
    EXPECT_TRUE(KVTTestoPdf(stampante.FilePdf.last()).contains(QStringLiteral("Stampa: contratto")));
    EXPECT_TRUE(KVTTestoPdf(stampante.FilePdf.last()).contains(QStringLiteral("Codice: ") + b.Numero));
}

/// Months of the period without a payslip are told as information, not as failures: the run goes
/// on with the key's later months and with the next key, and ends well, the months listed in its
/// end message.
TEST_P(StampaModuliTest, MonthsWithoutAPayslipAreToldAndTheRunGoesOn)
{
    const KVTContrattoProva k = NuovoContratto(QStringLiteral("Rossi"), QStringLiteral("Mario"), QString(),
                                               QStringLiteral("Bianchi"), QStringLiteral("Anna"));
    interazione.Risposte = {false};
    TKVTStampaModuli run(Opzioni(TKVTTipoStampa::FilePdf, 11, 2024, 2, 2025));
    EXPECT_TRUE(run.Esegui({QStringLiteral("cedolino")}, {QStringLiteral("NESSUNO"), k.Numero}));

    // NESSUNO has no payslip at all; the contract none before January 2025 (no revision is in
    // force in November and December 2024), then January and February.
    EXPECT_EQ(QDir(cartellaPdf + u'/' + k.Numero).entryList(QDir::Files),
              (QStringList{QStringLiteral("cedolino_2025_1.pdf"), QStringLiteral("cedolino_2025_2.pdf")}));
    EXPECT_TRUE(run.Problemi().isEmpty());
    EXPECT_EQ(run.Righe().filter(QStringLiteral("Nessun cedolino per ")).size(), 6);
    EXPECT_TRUE(run.Righe().contains(QStringLiteral("Nessun cedolino per Novembre 2024")));
    EXPECT_EQ(run.Righe().last(), QStringLiteral("Operazione TERMINATA CON SUCCESSO"));
    ASSERT_EQ(interazione.Domande.size(), 1);
    EXPECT_TRUE(interazione.DomandeSi == interazione.Domande);
    EXPECT_EQ(interazione.TipiDomande.value(0), TKVTTipoMessaggio::Informazione);
    const QString domanda = interazione.Domande.value(0);
    EXPECT_TRUE(domanda.startsWith(QStringLiteral("Operazione TERMINATA CON SUCCESSO.\r\n\r\nNessun cedolino per:\r\n"
                                                  "Contratto NESSUNO: Novembre 2024, Dicembre 2024, Gennaio 2025, "
                                                  "Febbraio 2025\r\nContratto ") +
                                   k.Numero))
        << domanda.toStdString();
    EXPECT_TRUE(domanda.contains(QStringLiteral("): Novembre 2024, Dicembre 2024\r\n\r\nI 2 file PDF")))
        << domanda.toStdString();
    EXPECT_TRUE(desktop->Aperti.isEmpty()); // the folder not opened: No

    // A run of months without any payslip says so in an information box.
    interazione.Domande.clear();
    interazione.Messaggi.clear();
    TKVTStampaModuli vuota(Opzioni(TKVTTipoStampa::FilePdf, 11, 2024, 12, 2024));
    EXPECT_TRUE(vuota.Esegui({QStringLiteral("cedolino")}, {k.Numero}));
    EXPECT_TRUE(interazione.Domande.isEmpty());
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_EQ(interazione.TipiMessaggi.value(0), TKVTTipoMessaggio::Informazione);
    EXPECT_TRUE(interazione.Messaggi.first().startsWith(
        QStringLiteral("Operazione TERMINATA CON SUCCESSO.\r\n\r\nNessun cedolino per:\r\nContratto ") + k.Numero))
        << interazione.Messaggi.first().toStdString();
}

/// A paper printed again under a name already in the folder: the run asks once, No (the default)
/// keeps the earlier file and saves the new one beside it with a number, Yes replaces it.
TEST_P(StampaModuliTest, APrintNeverReplacesAnEarlierPaperWithoutAsking)
{
    const KVTContrattoProva k = NuovoContratto(QStringLiteral("Rossi"), QStringLiteral("Mario"), QString(),
                                               QStringLiteral("Bianchi"), QStringLiteral("Anna"));
    SKVTOpzioniStampaModuli o = Opzioni(TKVTTipoStampa::FilePdf, 2, 2026, 3, 2026);
    const QString cartella = cartellaPdf + u'/' + k.Numero + u'/';
    const QString marzo = cartella + QStringLiteral("cedolino_2026_3.pdf");
    interazione.Risposte = {false};
    ASSERT_TRUE(TKVTStampaModuli(o).Esegui({QStringLiteral("cedolino")}, {k.Numero}));
    ASSERT_TRUE(QFileInfo::exists(marzo));
    QFile::setPermissions(marzo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        QFile f(marzo);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("segno");
    }
    const auto leggi = [](const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray prima = leggi(marzo);

    // No: both months kept, the new ones beside them; asked once for the run.
    interazione.Domande.clear();
    interazione.DomandeSi.clear();
    interazione.Risposte = {false, false};
    TKVTStampaModuli no(o);
    ASSERT_TRUE(no.Esegui({QStringLiteral("cedolino")}, {k.Numero}));
    ASSERT_EQ(interazione.Domande.size(), 2); // the question, then the folder
    EXPECT_TRUE(interazione.Domande.first().startsWith(QStringLiteral("Il file PDF ") +
                                                       QDir::toNativeSeparators(cartella) +
                                                       QStringLiteral("cedolino_2026_2.pdf esiste già")))
        << interazione.Domande.first().toStdString();
    EXPECT_FALSE(interazione.DomandeSi.contains(interazione.Domande.first())); // No is the default
    EXPECT_EQ(leggi(marzo), prima);
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("cedolino_2026_2.pdf"), QStringLiteral("cedolino_2026_2_2.pdf"),
                           QStringLiteral("cedolino_2026_3.pdf"), QStringLiteral("cedolino_2026_3_2.pdf")}));
    EXPECT_TRUE(no.Righe().contains(QStringLiteral("Un file PDF con lo stesso nome è già presente: il documento è "
                                                   "salvato come ") +
                                    QDir::toNativeSeparators(cartella + QStringLiteral("cedolino_2026_3_2.pdf"))));

    // Yes: the earlier files replaced, no new name.
    interazione.Domande.clear();
    interazione.Risposte = {true, false};
    ASSERT_TRUE(TKVTStampaModuli(o).Esegui({QStringLiteral("cedolino")}, {k.Numero}));
    EXPECT_EQ(interazione.Domande.size(), 2);
    EXPECT_NE(leggi(marzo), prima);
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files).size(), 4);
}

/// The hiring letter at the hiring day: the request's day of validity and the file's name are the
/// contract's hiring day (10/01/2025, after its revision's first day 01/01/2025); without the
/// choice, the day of validity given.
TEST_P(StampaModuliTest, TheHiringLetterSpeaksOfTheHiringDay)
{
    const KVTContrattoProva k = NuovoContratto(QStringLiteral("Rossi"), QStringLiteral("Mario"), QString(),
                                               QStringLiteral("Bianchi"), QStringLiteral("Anna"));
    interazione.RispostaPredefinita = false;
    SKVTOpzioniStampaModuli o = Opzioni(TKVTTipoStampa::FilePdf, 3, 2026, 3, 2026);
    o.Periodo = false;
    o.ContrattoAllaDataAssunzione = true;
    ASSERT_TRUE(TKVTStampaModuli(o).Esegui({QStringLiteral("contratto")}, {k.Numero}));
    const QString cartella = cartellaPdf + u'/' + k.Numero + u'/';
    EXPECT_TRUE(QFileInfo::exists(cartella + QStringLiteral("contratto_2025-01-10.pdf")));
    o.ContrattoAllaDataAssunzione = false;
    ASSERT_TRUE(TKVTStampaModuli(o).Esegui({QStringLiteral("contratto")}, {k.Numero}));
    EXPECT_TRUE(QFileInfo::exists(cartella + QStringLiteral("contratto_2026-03-10.pdf")));
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files).size(), 2);
}

/// A new installation, no PDF folder set anywhere: the payslip goes to the folder "PDF" of the
/// program folder, made readable by its owner only, and the end message says where it is and
/// opens it when asked.
TEST_P(StampaModuliTest, ANewInstallationPrintsToThePdfFolderOfTheProgram)
{
    const KVTContrattoProva k = NuovoContratto(QStringLiteral("Rossi"), QStringLiteral("Mario"), QString(),
                                               QStringLiteral("Bianchi"), QStringLiteral("Anna"));
    SKVTParametriEmail p = LeggiParametriEmail();
    p.PathPDF.clear();
    ASSERT_TRUE(ScriviParametriEmail(p));
    const QString programma = QDir(CartellaApplicazione()).filePath(QStringLiteral("PDF"));
    ASSERT_TRUE(QDir(programma).removeRecursively());
    EXPECT_EQ(CartellaPDF(), programma);

    TKVTStampaModuli run(Opzioni(TKVTTipoStampa::FilePdf, 3, 2026, 3, 2026));
    ASSERT_TRUE(run.Esegui({QStringLiteral("cedolino")}, {k.Numero}));
    const QString cartella = programma + u'/' + k.Numero;
    EXPECT_TRUE(QFileInfo::exists(cartella + QStringLiteral("/cedolino_2026_3.pdf")));
    EXPECT_TRUE(KVTSoloProprietario(programma));
    EXPECT_EQ(run.PdfScritti(), 1);
    EXPECT_EQ(interazione.Domande,
              QStringList{QStringLiteral("Operazione TERMINATA CON SUCCESSO.\r\n\r\nIl file PDF è stato salvato nella "
                                         "cartella:\r\n") +
                          QDir::toNativeSeparators(cartella) + QStringLiteral("\r\n\r\nAprire la cartella?")});
    // One key, one month: the file opens (pdf_open) and, asked, the folder.
    EXPECT_EQ(desktop->Aperti, (QList<QUrl>{QUrl::fromLocalFile(cartella + QStringLiteral("/cedolino_2026_3.pdf")),
                                            QUrl::fromLocalFile(cartella)}));
    EXPECT_TRUE(run.Righe().contains(QStringLiteral("File PDF salvati: 1, nella cartella ") +
                                     QDir::toNativeSeparators(cartella)));
}

/// A contract that takes its papers by e-mail, "In base al contratto", on an install where no mail
/// server is set: the summary says so and where to set it, and where the PDF file was saved (the
/// paper is not lost). A system that cannot open a folder or a file says so with the path, which
/// the clerk can copy.
TEST_P(StampaModuliTest, NoMailServerSaysWhereToSetItAndWhereThePdfIs)
{
    const KVTContrattoProva k =
        NuovoContratto(QStringLiteral("Rossi"), QStringLiteral("Mario"), Indirizzo(QStringLiteral("rossi")),
                       QStringLiteral("Bianchi"), QStringLiteral("Anna"), 0);
    SKVTParametriEmail p = LeggiParametriEmail();
    p.SMTPServer.clear();
    p.SMTPAuthentication = false;
    ASSERT_TRUE(ScriviParametriEmail(p));
    // This desktop has no program that opens folders or files.
    delete desktop;
    desktop = nullptr;
    interazione.Risposte = {true, true}; // the log, then the folder
    TKVTStampaModuli run(Opzioni(TKVTTipoStampa::InBaseAlContratto, 3, 2026, 3, 2026));
    EXPECT_FALSE(run.Esegui({QStringLiteral("contratto")}, {k.Numero}));

    const QStringList scritti = QDir(cartellaPdf + u'/' + k.Numero).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(scritti.size(), 1);
    const QString pdf = QDir::toNativeSeparators(cartellaPdf + u'/' + k.Numero + u'/' + scritti.first());
    ASSERT_EQ(run.Problemi().size(), 1);
    EXPECT_TRUE(run.Problemi().first().endsWith(
        QStringLiteral(" non inviato: ERRORE: nessun server di posta (SMTP) è impostato: lo imposta l'amministratore "
                       "in Strumenti › E-mail. Il file PDF è stato salvato: ") +
        pdf))
        << run.Problemi().first().toStdString();
    // Both questions go on with Enter; each Yes the system cannot follow is told with the path.
    ASSERT_EQ(interazione.Domande.size(), 2);
    EXPECT_EQ(interazione.DomandeSi, interazione.Domande);
    EXPECT_EQ(interazione.TipiDomande,
              (QList<TKVTTipoMessaggio>{TKVTTipoMessaggio::Errore, TKVTTipoMessaggio::Informazione}));
    EXPECT_EQ(interazione.Messaggi,
              (QStringList{QStringLiteral("Impossibile aprire il file: il sistema non ha un programma per mostrarlo. "
                                          "Il file è:\r\n") +
                               QDir::toNativeSeparators(run.FileLog()),
                           QStringLiteral("Impossibile aprire la cartella: il sistema non ha un programma per "
                                          "mostrarla. La cartella è:\r\n") +
                               QDir::toNativeSeparators(cartellaPdf + u'/' + k.Numero)}));
}

/// A mail not sent in one month of a key stays a warning whatever the later months of the key do:
/// a contract that takes its papers by e-mail, whose employer has no address up to March 2026 and
/// is another, with an address, from its revision of 1 April. The payslips of March and April: the
/// March one is not mailed, the April one is; the run ends with warnings and its summary names the
/// March file.
TEST_P(StampaModuliTest, AMailNotSentInOneMonthIsAWarningWhateverTheNextMonthSends)
{
    const KVTContrattoProva k = NuovoContratto(QStringLiteral("Rossi"), QStringLiteral("Mario"), QString(),
                                               QStringLiteral("Bianchi"), QStringLiteral("Anna"), 0);
    SKVTDatiAnagrafica verdi = InizializzaDatiAnagrafica();
    verdi.Cognome = QStringLiteral("Verdi");
    verdi.Nome = QStringLiteral("Luca");
    verdi.Email = Indirizzo(QStringLiteral("verdi"));
    verdi.FlgDatore = true;
    TKVTAnagrafiche anagrafiche;
    ASSERT_TRUE(anagrafiche.Salva(verdi));
    SKVTDatiContratto aprile = TKVTContratti().CaricaCompleto(k.Numero, QDate(2026, 4, 1), -1, false);
    aprile.DataInizioVal = QDate(2026, 4, 1);
    aprile.Datore.Codice = anagrafiche.CodiceSalvato();
    ASSERT_TRUE(TKVTContratti().SalvaContratto(aprile, false));

    interazione.Risposte = {false, false}; // the log, then the folder: neither opened
    TKVTStampaModuli run(Opzioni(TKVTTipoStampa::InBaseAlContratto, 3, 2026, 4, 2026));
    EXPECT_FALSE(run.Esegui({QStringLiteral("cedolino")}, {k.Numero}));
    EXPECT_TRUE(KVTAttendiMessaggio(verdi.Email).Trovato);
    ASSERT_EQ(run.Problemi().size(), 1) << run.Problemi().join(u'\n').toStdString();
    EXPECT_TRUE(run.Problemi().first().contains(QStringLiteral(" - cedolino_2026_3 non inviato: ")))
        << run.Problemi().first().toStdString();
    EXPECT_TRUE(run.Righe().contains(QStringLiteral("Operazione TERMINATA CON AVVISI")));
    ASSERT_EQ(interazione.Domande.size(), 2) << interazione.Domande.join(u'|').toStdString();
    EXPECT_TRUE(interazione.Domande.first().contains(QStringLiteral("cedolino_2026_3 non inviato")))
        << interazione.Domande.first().toStdString();
    EXPECT_TRUE(interazione.Domande.last().startsWith(QStringLiteral("Aprire la cartella dei file PDF salvati?")))
        << interazione.Domande.last().toStdString();
}

/// A PDF folder set in the mail settings that does not exist: every key names it and says where
/// to change it; nothing is produced and the folder is not made; the run ends with warnings.
TEST_P(StampaModuliTest, WithoutAPdfFolderEveryKeySaysSo)
{
    const KVTContrattoProva a = NuovoContratto(QStringLiteral("Rossi"), QStringLiteral("Mario"), QString(),
                                               QStringLiteral("Bianchi"), QStringLiteral("Anna"));
    SKVTParametriEmail p = LeggiParametriEmail();
    p.PathPDF = cartellaPdf + QStringLiteral("/mancante");
    ASSERT_TRUE(ScriviParametriEmail(p));
    interazione.Risposte = {false};
    TKVTStampaModuli run(Opzioni(TKVTTipoStampa::FilePdf, 3, 2026, 3, 2026));
    EXPECT_FALSE(run.Esegui({QStringLiteral("cedolino")}, {a.Numero, QStringLiteral("ALTRO")}));
    const QString errore = QStringLiteral("ERRORE: impossibile salvare i PDF nella cartella \"") +
                           QDir::toNativeSeparators(cartellaPdf + QStringLiteral("/mancante")) +
                           QStringLiteral("\": la cartella non esiste o non è scrivibile. La cartella si imposta in "
                                          "Strumenti, E-mail, campo \"Percorso salvataggio\".");
    EXPECT_EQ(run.Righe().count(errore), 2);
    EXPECT_EQ(run.Problemi(), (QStringList{QStringLiteral("Codice: ") + a.Numero + QStringLiteral(" - ") + errore,
                                           QStringLiteral("Codice: ALTRO - ") + errore}));
    EXPECT_TRUE(QDir(cartellaPdf).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(desktop->Aperti.isEmpty()); // the question answered No
}

/// "Annulla" in the progress window stops the run before the next key; the log says where and
/// what was left, and is saved; the run does not call itself a success.
TEST_P(StampaModuliTest, CancelStopsBeforeTheNextKeyAndTheLogSaysWhere)
{
    const KVTContrattoProva a = NuovoContratto(QStringLiteral("Rossi"), QStringLiteral("Mario"), QString(),
                                               QStringLiteral("Bianchi"), QStringLiteral("Anna"));
    interazione.AnnullaAlPasso = 2;
    TKVTStampaModuli run(Opzioni(TKVTTipoStampa::FilePdf, 3, 2026, 3, 2026));
    EXPECT_FALSE(run.Esegui({QStringLiteral("cedolino"), QStringLiteral("contratto")},
                            {a.Numero, QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(KVTContaRighe(QStringLiteral("tb_DatiStampa")), 1);
    const QStringList coda = run.Righe().mid(run.Righe().size() - 6);
    EXPECT_EQ(coda, (QStringList{QStringLiteral("OPERAZIONE ANNULLATA DALL'UTENTE prima del codice B"),
                                 QStringLiteral("Codici non elaborati:"), QStringLiteral("  cedolino: B, C"),
                                 QStringLiteral("  contratto: ") + a.Numero + QStringLiteral(", B, C"),
                                 QStringLiteral("File PDF salvati: 1, nella cartella ") +
                                     QDir::toNativeSeparators(cartellaPdf + u'/' + a.Numero),
                                 QStringLiteral("Operazione ANNULLATA DALL'UTENTE")}));
    EXPECT_EQ(interazione.EsitiProgresso, QStringList{QStringLiteral("Operazione ANNULLATA DALL'UTENTE")});
    EXPECT_EQ(KVTLeggiTesto(run.FileLog()), run.Righe().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // The PDF written before the cancel: its folder is offered.
    ASSERT_EQ(interazione.Domande.size(), 1);
    EXPECT_TRUE(interazione.Domande[0].startsWith(QStringLiteral("Operazione ANNULLATA DALL'UTENTE.\r\n\r\nIl file PDF")));
}

/// "Su carta" on a machine with no printer (this one: no CUPS, Qt's printers list is empty, and so is
/// the program's) is told before the run starts, and the PDF is offered instead: No ends there,
/// nothing stored, produced or logged; Yes saves the documents as PDF files, the run's first line
/// says why, and nothing is called an error half-way.
TEST_P(StampaModuliTest, OnPaperWithNoPrinterTheRunSaysSoBeforeItStartsAndOffersThePdf)
{
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty())
        << "la macchina di prova non deve avere stampanti installate";
    KVTAttivaStampanteQt();
    ASSERT_TRUE(KVTStampante().Stampanti().isEmpty());
    const KVTContrattoProva k = NuovoContratto(QStringLiteral("Rossi"), QStringLiteral("Mario"), QString(),
                                               QStringLiteral("Bianchi"), QStringLiteral("Anna"), 1);
    const QString domanda = QStringLiteral("Nessuna stampante installata: i documenti non possono essere stampati su "
                                           "carta.\r\n\r\nSalvarli invece come file PDF?\r\n\r\nSì: i documenti sono "
                                           "salvati come file PDF.\r\nNo: la stampa termina senza stampare nulla.");
    const QString cartella = cartellaPdf + u'/' + k.Numero;
    for (const bool pdf : {false, true})
    {
        SCOPED_TRACE(pdf ? "Yes: PDF files" : "No: nothing");
        interazione.Domande.clear();
        interazione.DomandeSi.clear();
        interazione.Messaggi.clear();
        interazione.CauseProgresso.clear();
        interazione.Risposte = {pdf, false};
        TKVTStampaModuli run(Opzioni(TKVTTipoStampa::SuCarta, 3, 2026, 3, 2026));
        EXPECT_EQ(run.Esegui({QStringLiteral("contratto"), QStringLiteral("cedolino")}, {k.Numero}), pdf);
        ASSERT_FALSE(interazione.Domande.isEmpty());
        EXPECT_EQ(interazione.Domande.first(), domanda);
        EXPECT_EQ(interazione.DomandeSi.value(0), domanda);
        EXPECT_EQ(interazione.TipiDomande.value(0), TKVTTipoMessaggio::Avviso);
        EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
        EXPECT_TRUE(run.Righe().filter(QStringLiteral("ERRORE")).isEmpty()) << run.Righe().join(u'\n').toStdString();
        if (!pdf)
        {
            EXPECT_EQ(interazione.Domande.size(), 1);
            EXPECT_TRUE(interazione.CauseProgresso.isEmpty());
            EXPECT_EQ(KVTContaRighe(QStringLiteral("tb_DatiStampa")), 0);
            EXPECT_TRUE(run.Righe().isEmpty());
            EXPECT_TRUE(run.FileLog().isEmpty());
            EXPECT_FALSE(QFileInfo::exists(cartella));
            continue;
        }
        EXPECT_EQ(run.Righe().value(0),
                  QStringLiteral("Nessuna stampante installata: i documenti sono salvati come file PDF"));
        EXPECT_EQ(QDir(cartella).entryList(QDir::Files),
                  (QStringList{QStringLiteral("cedolino_2026_3.pdf"), QStringLiteral("contratto_2026-03-10.pdf")}));
        EXPECT_EQ(run.Righe().filter(QStringLiteral("Stampa del report effettuata")).size(), 2);
        EXPECT_EQ(run.Righe().last(), QStringLiteral("Operazione TERMINATA CON SUCCESSO"));
        EXPECT_EQ(KVTLeggiTesto(run.FileLog()), run.Righe().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
}

/// On paper, one contract and one month: the first module is shown in the print preview. Closed
/// with Esc it printed nothing, and the run's log says so ("Modulo non stampato: anteprima chiusa
/// senza stampare"), never "Stampa del report effettuata"; printed from the preview's own print
/// command it is "Stampa del report effettuata". Either way the next module is printed and the run
/// ends well.
TEST_P(StampaModuliTest, APreviewClosedWithoutPrintingIsLoggedAsNotPrinted)
{
    const KVTContrattoProva k = NuovoContratto(QStringLiteral("Rossi"), QStringLiteral("Mario"), QString(),
                                               QStringLiteral("Bianchi"), QStringLiteral("Anna"), 1);
    struct Caso
    {
        const char* nome;
        bool stampa; // the preview's print command, else Esc
        QStringList righe;
    };
    const QString effettuata = QStringLiteral("Stampa del report effettuata");
    const QString nonStampato = QStringLiteral("Modulo non stampato: anteprima chiusa senza stampare");
    const Caso casi[] = {
        {"closed with Esc", false, {nonStampato, effettuata}},
        {"printed from the preview", true, {effettuata, effettuata}},
    };
    int caso = 0;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTStampanteTest stampante(ambiente->Cartella() + QStringLiteral("stampe_%1").arg(caso++));
        // The printer dialog of the preview's print command, then the one of the next module.
        stampante.RisposteDialogo = {true};
        KVTImpostaStampante(&stampante);
        bool mostrata = false;
        KVTQuandoModale("QPrintPreviewDialog",
                        [&](QWidget* anteprima)
                        {
                            mostrata = true;
                            if (GetParam() == KVTBackend::SQLite && !c.stampa)
                                KVTSalvaSchermata(anteprima, QStringLiteral("anteprima_modulo_prima_di_esc"));
                            if (!c.stampa)
                            {
                                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                                QApplication::sendEvent(anteprima, &esc);
                                return;
                            }
                            // Its print command asks for the printer (Qt's dialog over the preview).
                            KVTQuandoModale("QPrintDialog",
                                            [](QWidget* dialogo) { static_cast<QDialog*>(dialogo)->accept(); });
                            const QString stampa = QCoreApplication::translate("QPrintPreviewDialog", "Print");
                            for (QAction* a : anteprima->findChildren<QAction*>())
                                if (a->text() == stampa)
                                {
                                    a->trigger();
                                    return;
                                }
                            ADD_FAILURE() << "comando di stampa dell'anteprima non trovato";
                            static_cast<QDialog*>(anteprima)->reject();
                        });
        TKVTStampaModuli run(Opzioni(TKVTTipoStampa::SuCarta, 3, 2026, 3, 2026));
        EXPECT_TRUE(run.Esegui({QStringLiteral("contratto"), QStringLiteral("cedolino")}, {k.Numero}));
        EXPECT_TRUE(mostrata);
        QStringList righe;
        for (const QString& r : run.Righe())
            if (r == effettuata || r == nonStampato)
                righe.append(r);
        EXPECT_EQ(righe, c.righe) << run.Righe().join(u'\n').toStdString();
        EXPECT_TRUE(run.Problemi().isEmpty());
        EXPECT_EQ(run.Righe().last(), QStringLiteral("Operazione TERMINATA CON SUCCESSO"));
        // The pages went to the printer only when printed: the preview's, then the next module's.
        ASSERT_EQ(stampante.FilePdf.size(), 2);
        EXPECT_EQ(QFileInfo::exists(stampante.FilePdf.at(0)), c.stampa);
        if (c.stampa)
        {
            EXPECT_TRUE(KVTTestoPdf(stampante.FilePdf.at(0)).contains(QStringLiteral("Stampa: contratto")));
        }
        ASSERT_TRUE(QFileInfo::exists(stampante.FilePdf.at(1)));
        EXPECT_TRUE(KVTTestoPdf(stampante.FilePdf.at(1)).contains(QStringLiteral("Stampa: cedolino")));
        KVTImpostaStampante(nullptr);
    }
}

/// No output chosen (Privacy removed the e-mail output while chosen): a message, nothing done.
TEST_P(StampaModuliTest, NoOutputChosenIsToldAndNothingRuns)
{
    SKVTOpzioniStampaModuli o = Opzioni(TKVTTipoStampa::Nessuna, 3, 2026, 3, 2026);
    EXPECT_FALSE(TKVTStampaModuli(o).Esegui({QStringLiteral("privacy")}, {QStringLiteral("A0001")}));
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Selezionare la tipologia di comunicazione (su carta, "
                                                               "file PDF o invio e-mail) per effettuare la stampa")});
    EXPECT_EQ(KVTContaRighe(QStringLiteral("tb_DatiStampa")), 0);
    EXPECT_TRUE(interazione.CauseProgresso.isEmpty());
}

KVT_SU_ENTRAMBI(StampaModuliTest);
