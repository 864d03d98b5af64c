/*
 * Tests the template designer window that the log print opens in designer mode. The fixture seeds
 * one day of log rows, the office's data and a test printer. ApriDesigner registers a callback for
 * the modal designer and then starts the log print, so each test's actions run while the window is
 * open. The tests cover an administrator who edits the template, sees errors placed at their line
 * and saves a copy. They also cover a read-only user who is refused, and restoring the original,
 * which deletes the copy. Every test runs on both backends.
 */
#include "kvt_stampa_test.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTDesigner_Form.h"
#include "u_KVTGlobali.h"
#include "u_KVTModelli.h"
#include "u_KVTStampe.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTreeWidget>

namespace
{
// Covers only 10 March 2026, the day of every log row that SetUp writes.
const SKVTFiltroLog kFiltro{QDate(2026, 3, 10), QDate(2026, 3, 10), TKVTTipologiaLog::Qualsiasi, QString()};

// Returns the top-level names in tree order, so the test checks their order as well as their
// presence.
QStringList Dataset(const QTreeWidget* albero)
{
    QStringList nomi;
    for (int i = 0; i < albero->topLevelItemCount(); ++i)
        nomi.append(albero->topLevelItem(i)->text(0));
    return nomi;
}

// Searches every top-level item whose text matches exactly and returns its first child with that
// name, or nullptr, which callers assert against before use.
QTreeWidgetItem* Colonna(QTreeWidget* albero, const QString& dataset, const QString& colonna)
{
    for (QTreeWidgetItem* ds : albero->findItems(dataset, Qt::MatchExactly))
    {
        for (int i = 0; i < ds->childCount(); ++i)
        {
            if (ds->child(i)->text(0) == colonna)
                return ds->child(i);
        }
    }
    return nullptr;
}

/// Opens the designer on the log print and runs `azione` on it; the window closes afterwards.
void ApriDesigner(const std::function<void(Tform_KVTDesigner&)>& azione)
{
    // Proves the callback ran, so a print that returned the expected code without opening the
    // designer still fails.
    bool aperto = false;
    // The callback is registered before the print starts, so it is in place when the print shows
    // the designer.
    KVTQuandoModale("Tform_KVTDesigner",
                    [&](QWidget* finestra)
                    {
                        aperto = true;
                        auto& designer = *static_cast<Tform_KVTDesigner*>(finestra);
                        designer.resize(1280, 800);
                        KVTAttendi(100);
                        azione(designer);
                        // Tests that close the window themselves, through cmd_chiudi or
                        // aChiudiExecute, have already hidden it, so reject runs only when the
                        // window is still shown.
                        if (designer.isVisible())
                            designer.reject();
                    });
    EXPECT_EQ(KVTStampaLog(kFiltro, KVT_MODO_DESIGNER), KVT_STAMPA_ESEGUITA);
    EXPECT_TRUE(aperto);
}
} // namespace

/// The log of one day, the office's data and the shipped templates.
class Tform_KVTDesignerTest : public KVTTestStampa
{
  protected:
    void SetUp() override
    {
        KVTTestStampa::SetUp();
        // When the base setup failed fatally, stops before touching the database or the printer.
        if (HasFatalFailure())
            return;
        TKVTDatabase db;
        db.Query(QStringLiteral("INSERT INTO tb_AnagraficaAzienda (RagioneSociale, Citta) VALUES (?, ?)"), 1,
                 {QStringLiteral("Studio Paghe Bianchi"), QStringLiteral("Milano")});
        // Writes forty rows at 08:00 to 08:39, the one with i == 5 at level 99; that is enough
        // rows for the two preview pages checked later.
        for (int i = 0; i < 40; ++i)
            KVTScriviRigaLog(QDateTime(QDate(2026, 3, 10), QTime(8, i)), QStringLiteral("ROSSI"),
                             QStringLiteral("CONTRATTI: Inserito nuovo contratto NUM %1").arg(i), i == 5 ? 99 : 1,
                             QStringLiteral("TKVTContratti"));
        // Livello is left to each test: 0 for the administrator, 20 for the read-only user.
        UtenteCorrente.Utente = QStringLiteral("ADMIN");
        // The fixture owns the printer for its lifetime; KVTImpostaStampante receives only the raw
        // pointer.
        m_stampante = std::make_unique<TKVTStampanteTest>(ambiente->Cartella() + QStringLiteral("stampe"));
        KVTImpostaStampante(m_stampante.get());
        // The installation copy of the log template, which save writes and restore deletes.
        m_copia = ambiente->Cartella() + QStringLiteral("ReportsPersonalizzati/rep_log.html");
    }

    QString m_copia;
    std::unique_ptr<TKVTStampanteTest> m_stampante;
};

TEST_P(Tform_KVTDesignerTest, TheAdministratorEditsSeesTheErrorLineAndSaves)
{
    UtenteCorrente.Livello = 0;
    ApriDesigner(
        [&](Tform_KVTDesigner& f)
        {
            EXPECT_EQ(Dataset(f.tv_dataset),
                      (QStringList{QStringLiteral("Log"), QStringLiteral("Dati_Stampa"), QStringLiteral("Azienda"),
                                   QStringLiteral("Rapporto"), QStringLiteral("Calcoli")}));
            EXPECT_TRUE(f.ErroreCorrente().Messaggio.isEmpty());
            // The forty log rows fill two preview pages.
            EXPECT_EQ(f.PagineAnteprima(), 2);
            EXPECT_EQ(f.label_stato->text(), QStringLiteral("Modello originale"));
            EXPECT_TRUE(f.cmd_salva->isEnabled());

            // A double click writes the field's tag at the cursor.
            QTextCursor cursore(f.memo_modello->document()->findBlockByNumber(1));
            // Block 1 is the template's second line, where the double click inserts the tag.
            f.memo_modello->setTextCursor(cursore);
            QTreeWidgetItem* righe = Colonna(f.tv_dataset, QStringLiteral("Calcoli"), QStringLiteral("Righe"));
            ASSERT_NE(righe, nullptr);
            emit f.tv_dataset->itemDoubleClicked(righe, 0);
            EXPECT_TRUE(f.memo_modello->document()->findBlockByNumber(1).text().startsWith(
                QStringLiteral("{{Calcoli.Righe}}")));

            // A mistake on line 3 is shown at its line once typing stops; the preview keeps its pages.
            QTextCursor riga3(f.memo_modello->document()->findBlockByNumber(2));
            riga3.insertText(QStringLiteral("  {{Calcoli.Pippo}}"));
            // The check runs once typing pauses, so this polls for up to 10000 ms rather than
            // reading the error at once.
            EXPECT_TRUE(KVTAttendiFinche([&] { return f.ErroreCorrente().Riga == 3; }, 10000));
            EXPECT_EQ(f.ErroreCorrente().Riga, 3);
            EXPECT_EQ(f.ErroreCorrente().Colonna, 3);
            EXPECT_EQ(f.label_stato->text(),
                      QStringLiteral("rep_log.html, riga 3, colonna 3: colonna sconosciuta \"Pippo\" "
                                     "nel dataset \"Calcoli\""));
            // A single extra selection marks the faulty line, and that line is block 2.
            ASSERT_EQ(f.memo_modello->extraSelections().size(), 1);
            EXPECT_EQ(f.memo_modello->extraSelections()[0].cursor.blockNumber(), 2);
            // The error leaves the preview at its last good pages.
            EXPECT_EQ(f.PagineAnteprima(), 2);
            if (GetParam() == KVTBackend::SQLite)
                f.grab().save(KVTCartellaArtefatti() + QStringLiteral("designer_errore.png"));

            // Mended, saved as the installation copy.
            QString testo = f.memo_modello->toPlainText().replace(
                QStringLiteral("{{Calcoli.Pippo}}"), QStringLiteral("<p>Righe: {{Calcoli.Righe|intero}}</p>"));
            f.memo_modello->setPlainText(testo);
            // Runs the check at once instead of waiting for the typing pause, so the checks that
            // follow see the mended text.
            f.Aggiorna();
            EXPECT_TRUE(f.ErroreCorrente().Messaggio.isEmpty());
            EXPECT_TRUE(f.memo_modello->extraSelections().isEmpty());
            f.cmd_salva->click();
            QFile copia(m_copia);
            ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
            // The saved copy must equal the editor's text exactly, byte for byte after UTF-8
            // decoding.
            EXPECT_EQ(QString::fromUtf8(copia.readAll()), testo);
            EXPECT_TRUE(f.label_stato->text().startsWith(QStringLiteral("Salvato in ")));
            if (GetParam() == KVTBackend::SQLite)
                f.grab().save(KVTCartellaArtefatti() + QStringLiteral("designer_log.png"));
            f.cmd_chiudi->click();
            EXPECT_FALSE(f.isVisible());
        });
    // Fails if any unexpected dialog was shown, listing each one.
    EXPECT_TRUE(interazione.Visti.isEmpty()) << interazione.Visti.join(u'\n').toStdString();
    // A save writes exactly one log line of class TKVTModelli.
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTModelli"), 1),
              QStringList{QStringLiteral("STAMPE: Salvato modello personalizzato rep_log.html")});
}

TEST_P(Tform_KVTDesignerTest, AReadOnlyUserCannotSaveOrRestore)
{
    // The "versione 0" marker makes the designer report the copy as older than the original.
    KVTScriviFile(m_copia, QStringLiteral("{{! versione 0 }}\n<p>Copia dello studio: {{Calcoli.Righe}} righe</p>"));
    UtenteCorrente.Livello = 20;
    ApriDesigner(
        [&](Tform_KVTDesigner& f)
        {
            EXPECT_TRUE(
                f.label_stato->text().startsWith(QStringLiteral("Il modello personalizzato rep_log.html (versione 0) "
                                                                "è più vecchio")));
            EXPECT_FALSE(f.cmd_salva->isEnabled());
            EXPECT_FALSE(f.cmd_ripristina->isEnabled());
            f.memo_modello->appendPlainText(QStringLiteral("<p>aggiunta</p>"));
            // Calling the actions directly bypasses the disabled buttons. Each call must still
            // refuse, which is why two messages are expected.
            f.aSalvaExecute();
            f.aRipristinaExecute();
            if (GetParam() == KVTBackend::SQLite)
                f.grab().save(KVTCartellaArtefatti() + QStringLiteral("designer_sola_lettura.png"));
            f.aChiudiExecute();
        });
    EXPECT_EQ(interazione.Messaggi,
              QStringList(2, QStringLiteral("Solo un amministratore può modificare i modelli di stampa")));
    EXPECT_TRUE(interazione.Domande.isEmpty());
    QFile copia(m_copia);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    // The text appended in the editor never reached the file.
    EXPECT_FALSE(copia.readAll().contains("aggiunta"));
}

TEST_P(Tform_KVTDesignerTest, RestoringTheOriginalDeletesTheCopy)
{
    // A current copy, "versione 1", which the designer loads instead of the original.
    KVTScriviFile(m_copia, QStringLiteral("{{! versione 1 }}\n<p>Copia dello studio</p>"));
    UtenteCorrente.Livello = 0;
    ApriDesigner(
        [&](Tform_KVTDesigner& f)
        {
            EXPECT_TRUE(f.memo_modello->toPlainText().contains(QStringLiteral("Copia dello studio")));
            f.cmd_ripristina->click();
            EXPECT_EQ(f.memo_modello->toPlainText(), TKVTModelli::LeggiOriginale(QStringLiteral("rep_log.html")));
            EXPECT_EQ(f.label_stato->text(), QStringLiteral("Modello originale"));
        });
    // Restoring asks exactly one question; the file check below shows the confirmation was
    // accepted.
    EXPECT_EQ(interazione.Domande,
              QStringList{QStringLiteral("Eliminare il modello personalizzato rep_log.html e tornare "
                                         "a quello originale?")});
    EXPECT_FALSE(QFile::exists(m_copia));
}

KVT_SU_ENTRAMBI(Tform_KVTDesignerTest);
