#include "kvt_test_support.h"
#include "u_KVTPleaseWait_Form.h"

#include <QAction>

#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QLabel>

#include <gtest/gtest.h>

TEST(Tform_please_wait, CompactWindowWithoutSteps)
{
    Tform_please_wait w;
    w.Avvia(QStringLiteral("Causa"), 0);
    EXPECT_EQ(w.height(), 110);
    EXPECT_TRUE(w.Avanza(QStringLiteral("passo")));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.pb_avanzamento->isVisible());
    EXPECT_FALSE(w.lb_log->isVisible());
    EXPECT_EQ(w.label_wait_cause->text(), QStringLiteral("Causa"));
}

TEST(Tform_please_wait, StepsFillTheBarAndCancelStopsTheOperation)
{
    Tform_please_wait w;
    w.Avvia(QStringLiteral("Aggiornamento"), 10);
    EXPECT_FALSE(w.isVisible());
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(w.Avanza(QStringLiteral("passo %1").arg(i)));
    EXPECT_EQ(w.pb_avanzamento->value(), 10);
    EXPECT_EQ(w.label_wait_current_operation->text(), QStringLiteral("passo 11"));

    w.Registra(QStringLiteral("uno"));
    w.Registra(QStringLiteral("due"));
    EXPECT_EQ(w.lb_log->count(), 2);
    EXPECT_EQ(w.lb_log->currentRow(), 1);

    w.Button1->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Avanza(QStringLiteral("dopo")));
    EXPECT_TRUE(w.isVisible());
}

// The window of a run that has ended says so: the outcome where the step in progress was, the
// bar full, nothing left to cancel.
TEST(Tform_please_wait, EndedRunShowsItsOutcomeWithoutAnnulla)
{
    Tform_please_wait w;
    w.Avvia(QStringLiteral("AGGIORNAMENTO Database"), 4);
    w.Avanza(QStringLiteral("Backup del database in corso ..."));
    w.Registra(QStringLiteral("Backup del database avvenuto con successo"));
    w.Avanza(QStringLiteral("Aggiornamento alla versione 4.1.0.10 in corso"));
    w.Registra(QStringLiteral("Aggiornamento alla versione 4.1.0.10 avvenuto con successo"));
    w.Registra(QStringLiteral("PROCEDURA TERMINATA CON SUCCESSO"));
    w.Termina(QStringLiteral("PROCEDURA TERMINATA CON SUCCESSO"));
    KVTSalvaSchermata(&w, QStringLiteral("aggiornamento_terminato"));
    EXPECT_EQ(w.label_wait_current_operation->text(), QStringLiteral("PROCEDURA TERMINATA CON SUCCESSO"));
    EXPECT_EQ(w.label_title->text(), QStringLiteral("Operazioni terminate"));
    EXPECT_EQ(w.pb_avanzamento->value(), w.pb_avanzamento->maximum());
    EXPECT_FALSE(w.Button1->isVisible());
    EXPECT_FALSE(w.aAnnulla->isEnabled());

    // A new run offers Annulla again.
    w.Avvia(QStringLiteral("Altro"), 2);
    w.Avanza(QStringLiteral("passo"));
    EXPECT_TRUE(w.Button1->isVisible());
}
