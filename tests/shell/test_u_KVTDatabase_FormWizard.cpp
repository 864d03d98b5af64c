#include "u_KVTDatabase_FormWizard.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

TEST(Tform_KVTDatabaseParametri, FillsAndReadsBackTheSettings)
{
    Tform_KVTDatabaseParametri f;
    f.ImpostaParametri(QStringLiteral("srv"), QStringLiteral("u"), QStringLiteral("segreto"), QStringLiteral("ist"),
                       QStringLiteral("DB"), QStringLiteral("WINDOWS"), QStringLiteral("2000"));
    EXPECT_EQ(f.cb_ModoAutenticazione->currentText(), QStringLiteral("INTEGRATA DI WINDOWS"));
    EXPECT_EQ(f.cb_VersioneSQLServer->currentText(), QStringLiteral("SQL Server 2000"));
    EXPECT_EQ(f.LeggiServer(), QStringLiteral("srv"));
    EXPECT_EQ(f.LeggiUtente(), QStringLiteral("u"));
    EXPECT_EQ(f.LeggiPassword(), QStringLiteral("segreto"));
    EXPECT_EQ(f.LeggiNomeIstanza(), QStringLiteral("ist"));
    EXPECT_EQ(f.LeggiNomeDB(), QStringLiteral("DB"));
    EXPECT_EQ(f.LeggiModoAutenticazione(), QStringLiteral("WINDOWS"));
    EXPECT_EQ(f.LeggiVersioneSQLServer(), QStringLiteral("2000"));
    EXPECT_EQ(f.edit_Password->echoMode(), QLineEdit::Password);

    // Exact comparisons: small letters select nothing, and nothing reads back as empty.
    f.ImpostaParametri({}, {}, {}, {}, {}, QStringLiteral("windows"), QStringLiteral("2003"));
    EXPECT_EQ(f.LeggiModoAutenticazione(), QString());
    EXPECT_EQ(f.LeggiVersioneSQLServer(), QString());
    f.ImpostaParametri({}, {}, {}, {}, {}, QStringLiteral("SQLSERVER"), QStringLiteral("2003-UP"));
    EXPECT_EQ(f.LeggiModoAutenticazione(), QStringLiteral("SQLSERVER"));
    EXPECT_EQ(f.LeggiVersioneSQLServer(), QStringLiteral("2003-UP"));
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

TEST(Tform_KVTDatabaseParametri, ButtonsGiveTheModalResults)
{
    Tform_KVTDatabaseParametri f;
    QTimer::singleShot(0, &f, [&] { f.cmd_ok->click(); });
    EXPECT_EQ(f.Esegui(), KVT_MR_OK);
    QTimer::singleShot(0, &f, [&] { f.cmd_annulla->click(); });
    EXPECT_EQ(f.Esegui(), KVT_MR_ANNULLA);
}
