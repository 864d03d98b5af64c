#include "kvt_test_support.h"
#include "u_KVTConnessioni.h"
#include "u_KVTDatabase_FormWizard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

TEST(Tform_KVTDatabaseParametri, SpeaksOfTheTwoDatabasesAndKeepsTheOtherSettings)
{
    Tform_KVTDatabaseParametri f;
    f.ImpostaParametri(QStringLiteral("db.studio.it"), QStringLiteral("gruv"), QStringLiteral("segreto"),
                       QStringLiteral("SQLEXPRESS"), QStringLiteral("KVT_GRUV"), QStringLiteral("WINDOWS"),
                       QStringLiteral("2000"));
    f.ImpostaDatabase(QStringLiteral("QPSQL"), QStringLiteral("5433"));
    f.MostraStatoConnessione(false);
    f.show();
    KVTSalvaSchermata(&f, QStringLiteral("connessione_postgresql"));
    EXPECT_EQ(f.cb_TipoDatabase->currentText(), QStringLiteral("Server PostgreSQL"));
    EXPECT_TRUE(f.edit_Server->isVisible());
    EXPECT_TRUE(f.edit_Porta->isVisible());
    EXPECT_EQ(f.edit_Password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.LeggiDriver(), QStringLiteral("QPSQL"));
    EXPECT_EQ(f.LeggiServer(), QStringLiteral("db.studio.it"));
    EXPECT_EQ(f.LeggiPorta(), QStringLiteral("5433"));
    EXPECT_EQ(f.LeggiUtente(), QStringLiteral("gruv"));
    EXPECT_EQ(f.LeggiPassword(), QStringLiteral("segreto"));
    EXPECT_EQ(f.LeggiNomeDB(), QStringLiteral("KVT_GRUV"));
    // Nothing of SQL Server is shown; its settings come back as they were.
    for (const QLabel* etichetta : f.findChildren<QLabel*>())
        for (const char* parola : {"Istanza", "autenticazione", "SQL Server", "Windows"})
            EXPECT_FALSE(etichetta->text().contains(QString::fromLatin1(parola), Qt::CaseInsensitive))
                << etichetta->text().toStdString();
    EXPECT_EQ(f.LeggiNomeIstanza(), QStringLiteral("SQLEXPRESS"));
    EXPECT_EQ(f.LeggiModoAutenticazione(), QStringLiteral("WINDOWS"));
    EXPECT_EQ(f.LeggiVersioneSQLServer(), QStringLiteral("2000"));

    // The SQLite file needs only its name: the server's fields go away.
    f.cb_TipoDatabase->setCurrentIndex(0);
    KVTSalvaSchermata(&f, QStringLiteral("connessione_sqlite"));
    EXPECT_EQ(f.LeggiDriver(), QStringLiteral("QSQLITE"));
    EXPECT_FALSE(f.edit_Server->isVisible());
    EXPECT_FALSE(f.edit_Porta->isVisible());
    EXPECT_FALSE(f.edit_Password->isVisible());
    EXPECT_TRUE(f.edit_DBName->isVisible());
    const QList<QFormLayout*> moduli = f.findChildren<QFormLayout*>();
    ASSERT_EQ(moduli.size(), 1);
    auto* etichetta = qobject_cast<QLabel*>(moduli.first()->labelForField(f.edit_DBName));
    ASSERT_NE(etichetta, nullptr);
    EXPECT_EQ(etichetta->text(), QStringLiteral("Nome del file"));

    // Choosing the server again proposes its usual port.
    f.edit_Porta->clear();
    f.cb_TipoDatabase->setCurrentIndex(1);
    EXPECT_EQ(f.LeggiPorta(), QStringLiteral("5432"));
}

TEST(Tform_KVTDatabaseParametri, ShowsTheConnectionState)
{
    Tform_KVTDatabaseParametri f;
    f.MostraStatoConnessione(true);
    EXPECT_EQ(f.label_state_db->text(), QStringLiteral("CONNESSO"));
    EXPECT_EQ(f.label_state_db->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_FALSE(f.image_state_db->pixmap().isNull());
    f.MostraStatoConnessione(false);
    EXPECT_EQ(f.label_state_db->text(), QStringLiteral("DISCONNESSO"));
    EXPECT_EQ(f.label_state_db->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// A failed test shows its cause and leaves the window open for a correction; only a
// successful test closes it with OK, only Annulla closes it without one.
TEST(Tform_KVTDatabaseParametri, FailedTestShowsItsCauseAndTheWindowStaysOpen)
{
    Tform_KVTDatabaseParametri f;
    f.ImpostaParametri(QStringLiteral("localhost"), QStringLiteral("gruv"), QStringLiteral("sbagliata"), QString(),
                       QStringLiteral("KVT_GRUV"), QStringLiteral("SQLSERVER"), QStringLiteral("2003-UP"));
    f.ImpostaDatabase(QStringLiteral("QPSQL"), QStringLiteral("5432"));
    QStringList provate;
    f.ImpostaVerifica([&]() -> QString {
        provate.append(f.LeggiPassword());
        // The cause as the connection dialog words it: Italian first, the driver's text after.
        return f.LeggiPassword() == QLatin1String("giusta")
                   ? QString()
                   : KVTCausaConnessione(QStringLiteral("connection to server at \"localhost\" (127.0.0.1), port "
                                                        "5432 failed: FATAL:  password authentication failed for "
                                                        "user \"gruv\""));
    });
    bool apertaDopoErrore = false;
    QString errore;
    QTimer::singleShot(0, &f, [&] {
        f.cmd_ok->click();
        apertaDopoErrore = f.isVisible();
        errore = f.label_errore->text();
        KVTSalvaSchermata(&f, QStringLiteral("connessione_errore"));
        f.edit_Password->setText(QStringLiteral("giusta"));
        f.cmd_ok->click();
    });
    EXPECT_EQ(f.Esegui(), KVT_MR_OK);
    EXPECT_TRUE(apertaDopoErrore);
    EXPECT_EQ(provate, (QStringList{QStringLiteral("sbagliata"), QStringLiteral("giusta")}));
    EXPECT_TRUE(errore.startsWith(QStringLiteral("Connessione al database non riuscita")));
    EXPECT_TRUE(errore.contains(QStringLiteral("Causa: Il server ha rifiutato il nome utente o la password")));
    EXPECT_TRUE(errore.contains(QStringLiteral("password authentication failed")));
    EXPECT_FALSE(errore.contains(QStringLiteral("sbagliata")));
    EXPECT_EQ(f.label_state_db->text(), QStringLiteral("DISCONNESSO"));

    // Annulla ends the window after a failure too, without a further test.
    QTimer::singleShot(0, &f, [&] {
        f.edit_Password->setText(QStringLiteral("ancora sbagliata"));
        f.cmd_ok->click();
        f.cmd_annulla->click();
    });
    EXPECT_EQ(f.Esegui(), KVT_MR_ANNULLA);
    EXPECT_EQ(provate.size(), 3);
}

TEST(Tform_KVTDatabaseParametri, WithoutATestTheButtonsGiveTheModalResults)
{
    Tform_KVTDatabaseParametri f;
    QTimer::singleShot(0, &f, [&] { f.cmd_ok->click(); });
    EXPECT_EQ(f.Esegui(), KVT_MR_OK);
    QTimer::singleShot(0, &f, [&] { f.cmd_annulla->click(); });
    EXPECT_EQ(f.Esegui(), KVT_MR_ANNULLA);
}
