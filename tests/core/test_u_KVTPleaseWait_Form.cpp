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

// A run stored whole or not at all (the save of a contract with its opening balances) shows no
// "Annulla" that would not stop it: the button is gone and its action does nothing; the next run
// offers it again.
TEST(Tform_please_wait, ARunThatCannotBeCancelledOffersNoAnnulla)
{
    Tform_please_wait w;
    w.Avvia(QStringLiteral("Esecuzione operazioni in corso. Attendere"), 0);
    w.SenzaAnnulla();
    EXPECT_TRUE(w.Avanza(QStringLiteral("Salvataggio dei dati del contratto in corso...")));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.Button1->isVisible());
    EXPECT_FALSE(w.aAnnulla->isEnabled());
    EXPECT_GE(w.height(), w.label_wait_current_operation->geometry().bottom() + 8);
    EXPECT_LT(w.height(), 110);
    KVTSalvaSchermata(&w, QStringLiteral("Tform_please_wait-senza_annulla"));
    w.aAnnulla->trigger();
    EXPECT_TRUE(w.Avanza(QStringLiteral("passo")));
    EXPECT_TRUE(w.isVisible());

    w.Avvia(QStringLiteral("Altro"), 0);
    w.Avanza(QStringLiteral("passo"));
    EXPECT_TRUE(w.Button1->isVisible());
    EXPECT_TRUE(w.aAnnulla->isEnabled());
    EXPECT_EQ(w.height(), 110);
}
