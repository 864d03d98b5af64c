#include "U_kvtimport.h"
#include "U_kvtimportdbaccess_form.h"
#include "kvt_import_test.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
using Tform_KVTImportDBAccessTest = KVTTestFinestre;

int Contratti()
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti"));
    db.First();
    return db.Fields(0).AsInteger();
}

/// Choosing files: one that is no Access database is refused with a message; a real Access
/// file without the earlier program's tables connects, but the import refuses to start and
/// names what is missing.
TEST_P(Tform_KVTImportDBAccessTest, FilesThatCannotBeImported)
{
    QTemporaryDir cartella;
    const QString testo = cartella.filePath(QStringLiteral("appunti.mdb"));
    {
        QFile f(testo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'a'));
    }
    const QString access = QDir(QStringLiteral(KVT_DATI_ACCESS)).filePath(QStringLiteral("users-jet4.mdb"));
    QStringList scelte = {testo, access};
    Tform_KVTImportDBAccess f;
    f.SceltaFile = [&scelte](QWidget*) { return scelte.isEmpty() ? QString() : scelte.takeFirst(); };
    f.show();
    EXPECT_EQ(f.dtp_data_inizio_elaborazione->date(),
              QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    EXPECT_FALSE(f.aImporta->isEnabled());

    f.aSfoglia->trigger();
    EXPECT_EQ(f.edit_path_db->text(), testo);
    EXPECT_FALSE(f.aImporta->isEnabled());
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_EQ(interazione.TipiMessaggi.first(), TKVTTipoMessaggio::Errore);

    f.aSfoglia->trigger();
    EXPECT_TRUE(f.aImporta->isEnabled());
    f.aImporta->trigger();
    const QStringList righe = f.RigheLog();
    EXPECT_EQ(righe.first(), QStringLiteral("Impossibile connettersi al database ") + testo);
    EXPECT_EQ(righe.at(1),
              QStringLiteral("Connessione al database ") + access + QStringLiteral(" avvenuta con successo"));
    EXPECT_EQ(righe.at(2), QStringLiteral("Tabella AnaAzienda mancante"));
    EXPECT_EQ(righe.last(), QStringLiteral("Database NON corretto - La procedura non può essere avviata"));
    EXPECT_EQ(f.Import(), nullptr);
    EXPECT_FALSE(f.aImporta->isEnabled());
    // Cancelling the dialog changes nothing.
    f.aSfoglia->trigger();
    EXPECT_EQ(f.edit_path_db->text(), access);
}

/// A whole import from the window: without a mode it does not start; with one it runs, the
/// counter ends "TERMINATA", the log file holds the window's lines, the system log the outcome.
TEST_P(Tform_KVTImportDBAccessTest, ImportFromTheWindow)
{
    Tform_KVTImportDBAccess f;
    f.resize(640, 600);
    f.show();
    auto connessa = []
    {
        auto import = std::make_unique<TKVTImport>();
        import->ConnettiCopia(Copia(DatiDiProva(), kTipiBase));
        return import;
    };
    f.ImpostaImport(connessa());
    f.aImporta->trigger();
    EXPECT_EQ(f.RigheLog(), (QStringList{QStringLiteral("Database corretto - La procedura può essere avviata"),
                                         QStringLiteral("Selezionare la modalità di importazione")}));
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Selezionare la modalità di importazione")});
    EXPECT_EQ(Contratti(), 0);

    interazione.Messaggi.clear();
    f.ImpostaImport(connessa());
    f.radio_modo_1->click();
    f.dtp_data_inizio_elaborazione->setDate(QDate(2011, 3, 15));
    f.dtp_data_inizio_elaborazioneExit();
    EXPECT_EQ(f.dtp_data_inizio_elaborazione->date(), QDate(2011, 3, 1));
    f.aImporta->trigger();
    EXPECT_EQ(Contratti(), 3);
    EXPECT_EQ(f.label_num_anagrafiche->text(), QStringLiteral("TERMINATA"));
    EXPECT_EQ(f.pg_import->value(), 7);
    EXPECT_EQ(f.pg_import->maximum(), 7);
    EXPECT_FALSE(f.aImporta->isEnabled());
    EXPECT_FALSE(f.aAnnullaImport->isEnabled());
    const QStringList righe = f.RigheLog();
    EXPECT_TRUE(righe.contains(QStringLiteral("COD.DIP: 0002 - COD.DAT: D1 - importato con successo")));
    const QString file = ambiente->Cartella() + QStringLiteral("Log/LogImport.txt");
    ASSERT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("IMPORTAZIONE TERMINATA.\r\n\r\nFile di log salvato nella cartella ") + file});
    QFile log(file);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()), righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_TRUE(KVTSoloProprietario(file));
    EXPECT_EQ(KVTRigheLog(QStringLiteral("Tform_KVTImportDBAccess"), 1),
              QStringList{QStringLiteral("IMPORTAZIONE DATABASE: Importazione DB eseguita con successo")});
    // The worker without an open payslip month starts with the month chosen in the window.
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT DataIni FROM tb_Contratti WHERE DataInizioVal = ?"), {QDate(2009, 9, 1)});
        db.First();
        EXPECT_EQ(db.Fields(0).AsDate(), QDate(2011, 3, 1));
    }
    f.edit_path_db->setText(QStringLiteral("/home/studio/archivio/Paghe2010.mdb"));
    KVTSalvaSchermata(&f, QStringLiteral("importazione_database"));
}

/// Anyone but the administrator is refused by the import itself.
TEST_P(Tform_KVTImportDBAccessTest, OnlyTheAdministratorImports)
{
    KVTAccedi(10);
    Tform_KVTImportDBAccess f;
    f.show();
    auto import = std::make_unique<TKVTImport>();
    import->ConnettiCopia(Copia(DatiDiProva(), kTipiBase));
    f.ImpostaImport(std::move(import));
    f.radio_modo_0->click();
    f.aImporta->trigger();
    EXPECT_EQ(Contratti(), 0);
    EXPECT_TRUE(interazione.Messaggi.contains(QStringLiteral("Operazione riservata all'amministratore di sistema")));
    EXPECT_TRUE(f.RigheLog().contains(QStringLiteral("Operazione riservata all'amministratore di sistema")));
    EXPECT_EQ(KVTRigheLog(QStringLiteral("Tform_KVTImportDBAccess"), 99),
              QStringList{QStringLiteral("ERRORE - IMPORTAZIONE DATABASE: Errore nell'importazione del DB")});
}

KVT_SU_ENTRAMBI(Tform_KVTImportDBAccessTest);
} // namespace
