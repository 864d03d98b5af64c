/*
 * Tests a tracker of unsaved changes bound to a dialog, given either the widgets to watch or a
 * callback that says whether the window is changed. Each Finestra builds a fresh, shown dialog
 * with one control of each kind inside the watched frame and a search box outside it. The fixture
 * installs a scripted interaction, so questions are recorded and answered from a list instead of
 * being shown. Changes count only between Segna, which takes the present values as the baseline,
 * and Termina; closing with changes asks kDomanda before the dialog may go.
 */
#include "kvt_interazione_scriptata.h"
#include "kvt_test_support.h"
#include "u_KVTModificheFinestra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace
{
// The exact question expected when a window with changes is closed; the recorded questions are
// compared against it, so its wording must match the tracker's word for word.
const QString kDomanda =
    QStringLiteral("Le modifiche non sono state salvate e andranno perse.\r\n\r\nChiudere comunque la finestra?");

/// A working window: a search box outside the editor and an editor with one control of each kind.
struct Finestra
{
    // A QPointer because the dialog deletes itself on close (WA_DeleteOnClose): the tests read
    // isNull() to tell whether it was freed, and the destructor's delete then gets a null pointer
    // and does nothing.
    QPointer<QDialog> dialogo = new QDialog;
    QLineEdit* ricerca = new QLineEdit(dialogo);
    // Only this frame is handed to the tracker, so its children are watched while the search box,
    // a direct child of the dialog, is not.
    QFrame* editore = new QFrame(dialogo);
    QLineEdit* testo = new QLineEdit(editore);
    QComboBox* lista = new QComboBox(editore);
    QComboBox* modificabile = new QComboBox(editore);
    QCheckBox* casella = new QCheckBox(editore);
    QDateEdit* data = new QDateEdit(editore);
    QPlainTextEdit* memo = new QPlainTextEdit(editore);
    QTableWidget* griglia = new QTableWidget(2, 2, editore);
    TKVTModificheFinestra* modifiche = nullptr;

    Finestra()
    {
        dialogo->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(dialogo);
        layout->addWidget(ricerca);
        layout->addWidget(editore);
        auto* campi = new QVBoxLayout(editore);
        for (QWidget* w : std::initializer_list<QWidget*>{testo, lista, modificabile, casella, data, memo, griglia})
            campi->addWidget(w);
        lista->addItems({QStringLiteral("Sì"), QStringLiteral("No")});
        modificabile->setEditable(true);
        modificabile->addItems({QStringLiteral("ROMA"), QStringLiteral("MILANO")});
        data->setDate(QDate(2025, 3, 12));
        griglia->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Lunedì")));
        modifiche = new TKVTModificheFinestra(dialogo, {editore});
        dialogo->show();
    }
    ~Finestra() { delete dialogo; }
};
} // namespace

class TKVTModificheFinestraTest : public ::testing::Test
{
  protected:
    void SetUp() override { KVTImpostaInterazione(&interazione); }
    void TearDown() override { KVTImpostaInterazione(nullptr); }
    TKVTInterazioneScriptata interazione;
};

// Every kind of control of the editor counts once changed after Segna; the search box outside the
// editor, and anything before Segna or after Termina, does not.
TEST_F(TKVTModificheFinestraTest, WhatCountsAsAnUnsavedChange)
{
    struct Caso
    {
        const char* nome;
        std::function<void(Finestra&)> cambia;
        bool presenti;
    };
    const Caso casi[] = {
        {"nothing", [](Finestra&) {}, false},
        {"text", [](Finestra& f) { f.testo->setText(QStringLiteral("ROSSI")); }, true},
        {"list", [](Finestra& f) { f.lista->setCurrentIndex(1); }, true},
        {"editable list", [](Finestra& f) { f.modificabile->setEditText(QStringLiteral("TORINO")); }, true},
        {"check box", [](Finestra& f) { f.casella->setChecked(true); }, true},
        {"date", [](Finestra& f) { f.data->setDate(QDate(2025, 3, 13)); }, true},
        {"memo", [](Finestra& f) { f.memo->setPlainText(QStringLiteral("nota")); }, true},
        {"grid cell", [](Finestra& f) { f.griglia->setItem(1, 1, new QTableWidgetItem(QStringLiteral("08:00"))); },
         true},
        {"grid row", [](Finestra& f) { f.griglia->setRowCount(1); }, true},
        {"changed and back", [](Finestra& f) { f.testo->setText(QStringLiteral("X")); f.testo->clear(); }, false},
        {"search box", [](Finestra& f) { f.ricerca->setText(QStringLiteral("%MARIO")); }, false},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        Finestra f;
        // A change made before Segna must not count; Segna then takes the changed values as the
        // baseline, so repeating the same change leaves nothing different.
        c.cambia(f);
        EXPECT_FALSE(f.modifiche->Presenti()) << "nothing is being edited before Segna";
        f.modifiche->Segna();
        c.cambia(f);
        EXPECT_FALSE(f.modifiche->Presenti()) << "the same values again";
        // A second window starts from the original values, so the change made after its Segna is
        // the one judged against c.presenti; "changed and back" sets the text and clears it again,
        // ending equal to the baseline, so it expects false.
        Finestra g;
        g.modifiche->Segna();
        c.cambia(g);
        EXPECT_EQ(g.modifiche->Presenti(), c.presenti);
        // After Termina nothing counts although g still differs from its baseline; a new Segna
        // takes the current values as the baseline, as after a save.
        g.modifiche->Termina();
        EXPECT_FALSE(g.modifiche->Presenti());
        g.modifiche->Segna();
        EXPECT_FALSE(g.modifiche->Presenti()) << "saved: changes count from here";
    }
}

// Esc closes and frees the window as its close button does; with changes not saved, Esc or the
// close button asks first (No as the default answer): No keeps the window and what was typed.
TEST_F(TKVTModificheFinestraTest, EscClosesAndUnsavedChangesAskFirst)
{
    struct Caso
    {
        const char* nome;
        bool cambia;
        bool esc; // otherwise the close button
        // The scripted answers to the questions, in order; empty where no question is expected.
        QList<bool> risposte;
        bool chiusa;
    };
    const Caso casi[] = {
        {"untouched, Esc", false, true, {}, true},
        {"changed, Esc, No", true, true, {false}, false},
        {"changed, Esc, Yes", true, true, {true}, true},
        {"changed, close button, No", true, false, {false}, false},
        {"changed, close button, Yes", true, false, {true}, true},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        interazione.Domande.clear();
        interazione.DomandeSi.clear();
        interazione.Risposte = c.risposte;
        Finestra f;
        f.modifiche->Segna();
        if (c.cambia)
            f.testo->setText(QStringLiteral("ROSSI"));
        if (c.esc)
            KVTPremiTasto(f.testo, Qt::Key_Escape);
        else
            f.dialogo->close();
        // Waits, then delivers the deferred deletions, so that a dialog closed with
        // WA_DeleteOnClose is actually destroyed before isNull() is read.
        KVTAttendi(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // QStringList(n, kDomanda) holds the question once when the text was changed and not at
        // all otherwise.
        EXPECT_EQ(interazione.Domande, QStringList(c.cambia ? 1 : 0, kDomanda));
        EXPECT_TRUE(interazione.DomandeSi.isEmpty()) << "No is the default answer";
        EXPECT_EQ(f.dialogo.isNull(), c.chiusa);
        // Answering No leaves the dialog alive and visible, with the typed text still in place.
        if (!c.chiusa)
        {
            EXPECT_TRUE(f.dialogo->isVisible());
            EXPECT_EQ(f.testo->text(), QStringLiteral("ROSSI"));
        }
    }
}

// A window that knows its own changes: its test is asked only between Segna and Termina.
TEST_F(TKVTModificheFinestraTest, AWindowThatTellsItsOwnChanges)
{
    bool modificata = true;
    QPointer<QDialog> dialogo = new QDialog;
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // The callback reads modificata by reference, so flipping it changes what Presenti() reports,
    // but only between Segna and Termina; before Segna and after Termina it reports false even
    // while the callback answers true.
    auto* modifiche = new TKVTModificheFinestra(dialogo, [&] { return modificata; });
    dialogo->show();
    EXPECT_FALSE(modifiche->Presenti());
    modifiche->Segna();
    EXPECT_TRUE(modifiche->Presenti());
    modificata = false;
    EXPECT_FALSE(modifiche->Presenti());
    modificata = true;
    modifiche->Termina();
    EXPECT_FALSE(modifiche->Presenti());
    // With Termina done, the close goes through with no question, as the empty Domande confirms.
    dialogo->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogo.isNull());
    EXPECT_TRUE(interazione.Domande.isEmpty());
}
