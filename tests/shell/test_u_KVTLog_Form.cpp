#include "kvt_stampa_test.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTLog.h"
#include "u_KVTLog_Form.h"

#include <QApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

namespace
{
/// The grid, one "date|event|user|description" text per row.
QStringList Righe(const QTableWidget* griglia)
{
    QStringList righe;
    for (int r = 0; r < griglia->rowCount(); ++r)
    {
        QStringList celle;
        for (int c = 0; c < griglia->columnCount(); ++c)
            celle.append(griglia->item(r, c) ? griglia->item(r, c)->text() : QString());
        righe.append(celle.join(u'|'));
    }
    return righe;
}

/// Types the text into the box key by key, as the user would.
void Digita(QWidget* campo, const QString& testo)
{
    for (const QChar c : testo)
    {
        QKeyEvent tasto(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(campo, &tasto);
    }
}

void ScriviCome(const QString& utente, const QString& testo, int livello)
{
    UtenteCorrente.Utente = utente;
    KVTScriviLog(QStringLiteral("Test"), testo, livello);
}
} // namespace

class LogFormTest : public KVTTestDatabase
{
protected:
    void SetUp() override
    {
        KVTTestDatabase::SetUp();
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Log"), 1);
        finestra = std::make_unique<Tform_KVTLog>();
        finestra->show();
    }
    void TearDown() override
    {
        finestra.reset();
        KVTTestDatabase::TearDown();
    }

    std::unique_ptr<Tform_KVTLog> finestra;
};

/// At opening: today in both pickers, an empty user box, the grid with its headers and one
/// empty row, no search yet; the print is there.
TEST_P(LogFormTest, OpensOnTodayWithAnEmptyGrid)
{
    const QDate oggi = QDate::currentDate();
    EXPECT_EQ(finestra->dtp_dataDa->date(), oggi);
    EXPECT_EQ(finestra->dtp_dataA->date(), oggi);
    EXPECT_EQ(finestra->dtp_dataDa->displayFormat(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_TRUE(finestra->edit_nome_utente->text().isEmpty());
    EXPECT_TRUE(finestra->rb_livello_tutti->isChecked());
    EXPECT_FALSE(finestra->FiltroImpostato);
    EXPECT_EQ(finestra->sg_log->rowCount(), 1);
    QStringList intestazioni;
    for (int c = 0; c < finestra->sg_log->columnCount(); ++c)
        intestazioni.append(finestra->sg_log->horizontalHeaderItem(c)->text());
    EXPECT_EQ(intestazioni, (QStringList{QStringLiteral("Data e Ora"), QStringLiteral("Evento"), QStringLiteral("Utente"),
                                         QStringLiteral("Descrizione")}));
    EXPECT_TRUE(finestra->Button1->isEnabled());
    EXPECT_EQ(finestra->minimumSize(), QSize(740, 562));
}

/// An end before the start moves the start back to it; a start after the end moves the end on.
TEST_P(LogFormTest, ThePeriodNeverTurnsBackwards)
{
    const QDate d(2026, 3, 10);
    finestra->dtp_dataDa->setDate(d);
    finestra->dtp_dataA->setDate(d.addDays(5));
    finestra->dtp_dataA->setDate(d.addDays(-2));
    EXPECT_EQ(finestra->dtp_dataDa->date(), d.addDays(-2));
    EXPECT_EQ(finestra->DataDa, d.addDays(-2));
    EXPECT_EQ(finestra->DataA, d.addDays(-2));
    finestra->dtp_dataDa->setDate(d.addDays(3));
    EXPECT_EQ(finestra->dtp_dataA->date(), d.addDays(3));
    EXPECT_EQ(finestra->DataA, d.addDays(3));
}

/// The search of the window: the kind of event and the user box (typed in lower case, with
/// blanks and wildcards) as the user sets them; the rows newest first with their event texts.
TEST_P(LogFormTest, SearchesWhatTheUserSetsAndShowsTheRowsNewestFirst)
{
    ScriviCome(QStringLiteral("ROSSI"), QStringLiteral("CONTRATTI: Inserito nuovo contratto 0001"), 1);
    ScriviCome(QStringLiteral("ROSSI"), QStringLiteral("ERRORE - CONTRATTI: salvataggio"), 99);
    ScriviCome(QStringLiteral("BIANCHI"), QStringLiteral("Contratto n: 0002"), 2);
    ScriviCome(QStringLiteral("R_SSI"), QStringLiteral("Errore query - riga"), 98);
    struct Caso
    {
        const char* nome;
        QRadioButton* Tform_KVTLog::*scelta;
        const char* digitato;
        QStringList eventi; // "event|user|description", newest first
    };
    const Caso casi[] = {
        {"anything",
         &Tform_KVTLog::rb_livello_tutti,
         "",
         {QStringLiteral("AZIONE UTENTE|R_SSI|Errore query - riga"), QStringLiteral("ELAB. MASSIVE|BIANCHI|Contratto n: 0002"),
          QStringLiteral("ERRORE|ROSSI|ERRORE - CONTRATTI: salvataggio"),
          QStringLiteral("AZIONE UTENTE|ROSSI|CONTRATTI: Inserito nuovo contratto 0001")}},
        {"errors only", &Tform_KVTLog::rb_errori, "", {QStringLiteral("ERRORE|ROSSI|ERRORE - CONTRATTI: salvataggio")}},
        {"user actions", &Tform_KVTLog::rb_normali, "", {QStringLiteral("AZIONE UTENTE|ROSSI|CONTRATTI: Inserito nuovo contratto 0001")}},
        {"bulk runs", &Tform_KVTLog::rb_massive, "", {QStringLiteral("ELAB. MASSIVE|BIANCHI|Contratto n: 0002")}},
        {"a user typed in lower case with blanks",
         &Tform_KVTLog::rb_livello_tutti,
         "  ro",
         {QStringLiteral("ERRORE|ROSSI|ERRORE - CONTRATTI: salvataggio"),
          QStringLiteral("AZIONE UTENTE|ROSSI|CONTRATTI: Inserito nuovo contratto 0001")}},
        {"an underscore is an underscore", &Tform_KVTLog::rb_livello_tutti, "r_", {QStringLiteral("AZIONE UTENTE|R_SSI|Errore query - riga")}},
        {"a quote finds nobody", &Tform_KVTLog::rb_livello_tutti, "x' or '1'='1", {QStringLiteral("||")}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        (finestra.get()->*c.scelta)->setChecked(true);
        finestra->edit_nome_utente->clear();
        Digita(finestra->edit_nome_utente, QString::fromLatin1(c.digitato)); // typed letters become capitals
        EXPECT_EQ(finestra->edit_nome_utente->text(), QString::fromLatin1(c.digitato).toUpper());
        finestra->cmd_Cerca->click();
        QStringList senzaOra;
        for (const QString& r : Righe(finestra->sg_log))
            senzaOra.append(r.section(u'|', 1));
        EXPECT_EQ(senzaOra, c.eventi);
    }
    // The moment is shown to the minute.
    finestra->rb_livello_tutti->setChecked(true);
    finestra->edit_nome_utente->clear();
    finestra->cmd_Cerca->click();
    const QDateTime adesso = QDateTime::currentDateTime();
    const QDateTime mostrato =
        QDateTime::fromString(finestra->sg_log->item(0, 0)->text(), QStringLiteral("dd/MM/yyyy HH:mm"));
    EXPECT_LE(qAbs(mostrato.secsTo(adesso)), 120);
    KVTSalvaSchermata(finestra.get(), QStringLiteral("log_viewer"));

    // Changing the choices after a search does not change the search the print would use.
    const SKVTFiltroLog cercato = finestra->FiltroCorrente;
    finestra->rb_errori->setChecked(true);
    finestra->edit_nome_utente->setText(QStringLiteral("ALTRO"));
    EXPECT_EQ(finestra->FiltroCorrente, cercato);
}

/// A long log comes a page at a time: scrolling to the end of the list reads the next page.
TEST_P(LogFormTest, ALongLogComesAPageAtATime)
{
    {
        TKVTTransazione t;
        TKVTDatabase db;
        const QDateTime adesso = QDateTime::currentDateTime();
        for (int i = 0; i < 1100; ++i)
            db.Query(QStringLiteral("INSERT INTO tb_Log (Data, Utente, Sorgente, Descrizione, Livello) VALUES (?, ?, ?, ?, ?)"),
                     2, {adesso, QStringLiteral("ROSSI"), QStringLiteral("Test"), QStringLiteral("riga %1").arg(i), 1});
        t.Commit();
    }
    finestra->cmd_Cerca->click();
    EXPECT_EQ(finestra->sg_log->rowCount(), 500);
    EXPECT_EQ(finestra->sg_log->item(0, 3)->text(), QStringLiteral("riga 1099"));
    EXPECT_TRUE(finestra->label_risultato->text().startsWith(QStringLiteral("500 eventi mostrati")));
    QScrollBar* barra = finestra->sg_log->verticalScrollBar();
    KVTAttendi(50); // the list lays its rows out
    barra->setValue(barra->maximum());
    EXPECT_EQ(finestra->sg_log->rowCount(), 1000);
    KVTAttendi(50);
    barra->setValue(barra->maximum());
    ASSERT_EQ(finestra->sg_log->rowCount(), 1100);
    EXPECT_EQ(finestra->sg_log->item(1099, 3)->text(), QStringLiteral("riga 0"));
    EXPECT_EQ(finestra->label_risultato->text(), QStringLiteral("1100 eventi"));
    EXPECT_FALSE(finestra->CaricaAltre());
}

/// The print previews the rows of the last search, whatever the window shows now; before any
/// search it searches with what the window shows; a search without rows prints nothing and says
/// so.
TEST_P(LogFormTest, ThePrintShowsTheLastSearch)
{
    // The log is the administrator's window; a print needs someone logged in.
    KVTAccedi(0);
    KVTInstallaModelli(ambiente->Cartella());
    TKVTStampanteTest stampante(ambiente->Cartella() + QStringLiteral("stampe"));
    KVTImpostaStampante(&stampante);
    for (int i = 0; i < 80; ++i)
        ScriviCome(QStringLiteral("ROSSI"), QStringLiteral("CONTRATTI: Modificato contratto %1").arg(i), 1);
    ScriviCome(QStringLiteral("ROSSI"), QStringLiteral("ERRORE - CEDOLINO 00001: Elaborazione marzo 2026"), 99);
    int pagine = 0;
    bool png = false;
    const auto contaPagine = [&](QWidget* anteprima)
    {
        auto* pagina = anteprima->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pagina, nullptr);
        KVTAttendiFinche([&] { return pagina->pageCount() > 0; }, 10000);
        pagine = pagina->pageCount();
        if (!png && GetParam() == KVTBackend::SQLite)
            png = !KVTSalvaSchermata(anteprima, QStringLiteral("log_anteprima_stampa")).isEmpty();
        anteprima->close();
    };

    KVTQuandoModale("QPrintPreviewDialog", contaPagine);
    finestra->Button1->click();
    EXPECT_TRUE(finestra->FiltroImpostato);
    EXPECT_EQ(finestra->sg_log->rowCount(), 81);
    EXPECT_GE(pagine, 2);

    finestra->rb_errori->setChecked(true);
    finestra->cmd_Cerca->click();
    finestra->rb_livello_tutti->setChecked(true); // chosen, not searched
    pagine = 0;
    KVTQuandoModale("QPrintPreviewDialog", contaPagine);
    finestra->Button1->click();
    EXPECT_EQ(pagine, 1);

    finestra->edit_nome_utente->setText(QStringLiteral("NESSUNO"));
    finestra->cmd_Cerca->click();
    interazione.Messaggi.clear();
    finestra->Button1->click();
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("REPORT VUOTO")});
    KVTImpostaStampante(nullptr);
}

KVT_SU_ENTRAMBI(LogFormTest);
