#pragma once

#include "kvt_pilota_finestre.h"
#include "kvt_test_support.h"
#include "u_KVTGlobali.h"
#include "u_KVTUtenti.h"
#include "u_Principale.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWebEngineView>

#include <memory>

/// Tests of the main window after the login: ROSSI logs in at a level and the window is there.
class KVTTestPrincipale : public KVTTestDatabase
{
protected:
    void TearDown() override
    {
        QApplication::closeAllWindows();
        KVTAttendi(20);
        KVTTestDatabase::TearDown();
    }

    /// ROSSI (password "Giusta1"), stored at the level, logs in: the main window after its creation.
    std::unique_ptr<Tform_Principale> Entra(int livello)
    {
        UtenteCorrente.Livello = 0;
        SKVTUtente rossi;
        rossi.Utente = QStringLiteral("ROSSI");
        rossi.Password = QStringLiteral("Giusta1");
        rossi.Livello = livello;
        rossi.Stato = 0;
        EXPECT_EQ(TKVTUtenti().Salva(rossi), 0);
        UtenteCorrente = InizializzaUtente();
        KVTPilotaFinestre pilota;
        pilota.Login = {{QStringLiteral("rossi"), QStringLiteral("Giusta1")}};
        pilota.ChiudiPrincipale = false;
        auto principale = std::make_unique<Tform_Principale>();
        EXPECT_NE(TagApplicazione, KVT_TAG_TERMINA);
        return principale;
    }

    /// The home page in the program folder, as the build installs it.
    void InstallaHomePage()
    {
        QDir().mkpath(ambiente->Cartella() + QStringLiteral("Help/HomeHtml"));
        QFile::copy(QStringLiteral(KVT_RUNTIME_DIR "/Help/HomeHtml/index.htm"),
                    ambiente->Cartella() + QStringLiteral("Help/HomeHtml/index.htm"));
    }

    /// Shows the window and waits for its home page.
    void MostraEAttendi(Tform_Principale& principale)
    {
        principale.show();
        ASSERT_TRUE(KVTAttendiFinche([&] {
            return principale.wb_index && principale.wb_index->title() == QStringLiteral("Mirtane & GRUV 4");
        }));
        KVTAttendi(400); // let the page paint
    }
};
