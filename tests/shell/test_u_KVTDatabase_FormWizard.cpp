#include "kvt_interazione_scriptata.h"
#include "kvt_server_finto.h"
#include "kvt_test_support.h"
#include "u_KVTConnessioni.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatabase_FormWizard.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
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
    // The password given is never shown: the field is empty and reads back empty, which keeps
    // the stored one.
    EXPECT_EQ(f.edit_Password->text(), QString());
    EXPECT_EQ(f.LeggiPassword(), QString());
    EXPECT_FALSE(f.edit_Password->placeholderText().isEmpty());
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
        // The password given is not shown: the user types one.
        f.edit_Password->setText(QStringLiteral("sbagliata"));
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
    EXPECT_TRUE(errore.startsWith(QStringLiteral("Prova di connessione con i dati inseriti non riuscita")));
    EXPECT_TRUE(errore.contains(QStringLiteral("Causa: Il server ha rifiutato il nome utente o la password")));
    EXPECT_TRUE(errore.contains(QStringLiteral("password authentication failed")));
    EXPECT_FALSE(errore.contains(QStringLiteral("sbagliata")));
    // The state above is the program's own connection, which the caller gave: a failed test of
    // the values typed does not change it.
    EXPECT_EQ(f.label_state_db->text(), QStringLiteral("CONNESSO"));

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

// Opened from the menu while the program works on its database: the state says CONNESSO in green
// before and after a failed test of other values, and the test's result is told apart, below the
// fields, saying the program stays connected.
TEST(Tform_KVTDatabaseParametri, AFailedTestLeavesTheProgramsOwnStateShown)
{
    for (const bool connesso : {true, false})
    {
        SCOPED_TRACE(connesso);
        Tform_KVTDatabaseParametri f;
        f.ImpostaParametri(QStringLiteral("db.studio.it"), QStringLiteral("gruv"), QString(), QString(),
                           QStringLiteral("kvt_gruv"), QStringLiteral("SQLSERVER"), QStringLiteral("2003-UP"));
        f.ImpostaDatabase(QStringLiteral("QPSQL"), QStringLiteral("5432"));
        f.MostraStatoConnessione(connesso);
        f.ImpostaVerifica([] { return QStringLiteral("Il server non risponde all'indirizzo indicato."); });
        QString errore;
        QTimer::singleShot(0, &f, [&] {
            f.edit_Server->setText(QStringLiteral("altro.studio.it"));
            f.cmd_ok->click();
            errore = f.label_errore->text();
            if (connesso)
                KVTSalvaSchermata(&f, QStringLiteral("connessione_prova_fallita_programma_connesso"));
            f.cmd_annulla->click();
        });
        EXPECT_EQ(f.Esegui(), KVT_MR_ANNULLA);
        EXPECT_EQ(f.label_state_db->text(), connesso ? QStringLiteral("CONNESSO") : QStringLiteral("DISCONNESSO"));
        EXPECT_EQ(f.label_state_db->palette().color(QPalette::WindowText),
                  connesso ? QColor(0, 128, 0) : QColor(Qt::red));
        EXPECT_TRUE(errore.startsWith(QStringLiteral("Prova di connessione con i dati inseriti non riuscita")));
        EXPECT_EQ(errore.contains(QStringLiteral("Il programma resta connesso al database in uso.")), connesso);
        EXPECT_TRUE(errore.contains(QStringLiteral("Causa: Il server non risponde")));
    }
}

// Each kind of database keeps its own name: the program's SQLite file is KVT_GRUV, a server's
// database is not proposed (the field is empty, with an example in small letters) and what the
// user types for it comes back when the kind is chosen again.
TEST(Tform_KVTDatabaseParametri, EachKindKeepsItsOwnDatabaseName)
{
    Tform_KVTDatabaseParametri f;
    f.ImpostaParametri(QStringLiteral("localhost"), QStringLiteral("sa"), QString(), QStringLiteral("SQLEXPRESS"),
                       QStringLiteral("KVT_GRUV"), QStringLiteral("SQLSERVER"), QStringLiteral("2003-UP"));
    f.ImpostaDatabase(QStringLiteral("QSQLITE"), QStringLiteral("5432"));
    f.MostraStatoConnessione(true);
    f.show();
    EXPECT_EQ(f.LeggiNomeDB(), QStringLiteral("KVT_GRUV"));

    f.cb_TipoDatabase->setCurrentIndex(1);
    EXPECT_EQ(f.LeggiDriver(), QStringLiteral("QPSQL"));
    EXPECT_EQ(f.LeggiNomeDB(), QString());
    EXPECT_TRUE(f.edit_DBName->placeholderText().contains(QStringLiteral("kvt_gruv")));
    EXPECT_TRUE(f.label_nota->text().contains(QStringLiteral("maiuscole e minuscole")));
    KVTSalvaSchermata(&f, QStringLiteral("connessione_postgresql_nome_vuoto"));
    f.edit_DBName->setText(QStringLiteral("paghe_studio"));

    f.cb_TipoDatabase->setCurrentIndex(0);
    EXPECT_EQ(f.LeggiNomeDB(), QStringLiteral("KVT_GRUV"));
    f.cb_TipoDatabase->setCurrentIndex(1);
    EXPECT_EQ(f.LeggiNomeDB(), QStringLiteral("paghe_studio"));

    // A server in use shows its own name, as stored.
    Tform_KVTDatabaseParametri server;
    server.ImpostaParametri(QStringLiteral("db"), QStringLiteral("gruv"), QString(), QString(),
                            QStringLiteral("Paghe"), QStringLiteral("SQLSERVER"), QStringLiteral("2003-UP"));
    server.ImpostaDatabase(QStringLiteral("QPSQL"), QStringLiteral("5432"));
    EXPECT_EQ(server.LeggiNomeDB(), QStringLiteral("Paghe"));
    server.cb_TipoDatabase->setCurrentIndex(0);
    EXPECT_EQ(server.LeggiNomeDB(), QStringLiteral("KVT_GRUV"));
}

namespace
{
/// The scripted interaction, with the program's own connection window.
class InterazioneConFinestra : public TKVTInterazioneScriptata
{
  public:
    std::unique_ptr<IKVTDialogoConnessione> NuovoDialogoConnessione() override
    {
        return std::make_unique<Tform_KVTDatabaseParametri>();
    }
};
} // namespace

// The program's window over the stored settings of a server: a stand-in server typed into "Server"
// with the password field left empty is sent nothing, and the window says the password must be
// typed (its hint says so as soon as the server is changed); typed, the password reaches it. The
// stand-in records whatever reaches it.
TEST(Tform_KVTDatabaseParametri, AServerTypedInNeverGetsTheStoredPassword)
{
    QTemporaryDir dir;
    ImpostaPercorsoEseguibile(dir.filePath(QStringLiteral("gruv")));
    InterazioneConFinestra interazione;
    KVTImpostaInterazione(&interazione);
    KVTServerFinto finto;
    ASSERT_GT(finto.Porta(), 0);
    // The office's server: nothing answers at its address.
    KVTScriviIniTest(dir.filePath(QStringLiteral("gruv.ini")),
                     QStringLiteral("driver=QPSQL;host=#IPSQL#;port=%1;database=#DBNAME#;user=#USER#;password=#PASSWORD#")
                         .arg(finto.Porta()),
                     QStringLiteral("studio"), QStringLiteral("127.0.0.2"), QStringLiteral("gruv"),
                     QStringLiteral("Segreta99"));
    QString suggerimentoPrima;
    QString suggerimentoDopo;
    QString vuota;
    QString digitata;
    bool mostrata = false;
    auto* attesa = new QTimer();
    QObject::connect(attesa, &QTimer::timeout,
                     [&]
                     {
                         auto* f = qobject_cast<Tform_KVTDatabaseParametri*>(QApplication::activeModalWidget());
                         if (!f || !f->isVisible())
                             return;
                         attesa->stop();
                         mostrata = true;
                         suggerimentoPrima = f->edit_Password->placeholderText();
                         f->edit_Server->setText(QStringLiteral("127.0.0.1"));
                         suggerimentoDopo = f->edit_Password->placeholderText();
                         f->cmd_ok->click();
                         vuota = f->label_errore->text();
                         KVTSalvaSchermata(f, QStringLiteral("connessione_password_da_scrivere"));
                         f->edit_Password->setText(QStringLiteral("Digitata1"));
                         f->cmd_ok->click();
                         digitata = f->label_errore->text();
                         f->cmd_annulla->click();
                     });
    attesa->start(20);
    EXPECT_EQ(TKVTDatabase::ParametriConnessione(false), -1);
    delete attesa;
    ASSERT_TRUE(mostrata);
    EXPECT_EQ(suggerimentoPrima, QStringLiteral("invariata se lasciata vuota"));
    EXPECT_EQ(suggerimentoDopo, QStringLiteral("da scrivere: i dati del server sono cambiati"));
    EXPECT_TRUE(vuota.contains(QStringLiteral("Causa: Server, porta, database o utente sono diversi da quelli per cui "
                                              "è stata salvata la password")))
        << vuota.toStdString();
    EXPECT_TRUE(digitata.contains(QStringLiteral("Causa: Il server ha rifiutato il nome utente o la password")))
        << digitata.toStdString();
    const QList<KVTServerFinto::Accesso> accessi = finto.Accessi();
    ASSERT_EQ(accessi.size(), 1);
    EXPECT_EQ(accessi[0].Password, QStringLiteral("Digitata1"));
    EXPECT_EQ(accessi[0].Utente, QStringLiteral("gruv"));
    EXPECT_FALSE(finto.Ricevuto().contains("Segreta99"));
    EXPECT_EQ(LeggiIni(dir.filePath(QStringLiteral("gruv.ini")), QStringLiteral("DATABASE"), QStringLiteral("IPSql")),
              QStringLiteral("127.0.0.2"));
    KVTImpostaInterazione(nullptr);
    KVTChiudiConnessioni();
    ImpostaPercorsoEseguibile(QString());
}
