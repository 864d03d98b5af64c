#pragma once

#include "kvt_pilota_finestre.h"
#include "kvt_test_support.h"
#include "u_KVTGlobali.h"
#include "u_KVTUtenti.h"
#include "u_Principale.h"

#include <QApplication>
#include <QWebEngineView>

#include <memory>

/// The user ROSSI stored as an administrator would, with the password "Giusta11".
inline void ImpostaRossi(int livello, int stato)
{
    UtenteCorrente.Livello = 0;
    SKVTUtente rossi;
    rossi.Utente = QStringLiteral("ROSSI");
    rossi.Password = QStringLiteral("Giusta11");
    rossi.Livello = livello;
    rossi.Stato = stato;
    ASSERT_EQ(TKVTUtenti().Salva(rossi), 0);
    UtenteCorrente = InizializzaUtente();
}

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

    /// ROSSI, stored at the level, logs in: the main window after its creation.
    std::unique_ptr<Tform_Principale> Entra(int livello)
    {
        ImpostaRossi(livello, 0);
        KVTPilotaFinestre pilota;
        pilota.Login = {{QStringLiteral("rossi"), QStringLiteral("Giusta11")}};
        pilota.ChiudiPrincipale = false;
        auto principale = std::make_unique<Tform_Principale>();
        EXPECT_NE(TagApplicazione, KVT_TAG_TERMINA);
        return principale;
    }

    /// The home page in the program folder, as the build installs it.
    void InstallaHomePage()
    {
        KVTCopiaCartella(QStringLiteral(KVT_RUNTIME_DIR "/Help"), ambiente->Cartella() + QStringLiteral("Help"));
    }

    /// Shows the window and waits for its home page.
    void MostraEAttendi(Tform_Principale& principale)
    {
        principale.show();
        ASSERT_TRUE(KVTAttendiFinche([&] {
            return principale.wb_index && principale.wb_index->title() == QStringLiteral("Mirtane & GRUV 4");
        }));
        EXPECT_TRUE(KVTAttendiDisegno(principale.wb_index)); // the page painted
    }
};
