#include "U_kvtimport.h"
#include "U_kvtimportdbaccess_form.h"
#include "kvt_import_test.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTLetturaSeparata.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
/// The window's tests: the file is read by the helper the build puts in the program folder.
class Tform_KVTImportDBAccessTest : public KVTTestFinestre
{
  protected:
    void SetUp() override
    {
        KVTTestFinestre::SetUp();
        TKVTLetturaSeparata::ImpostaEseguibile(QStringLiteral(KVT_PROGRAM_DIR "/gruv-lettore-access"));
    }
    void TearDown() override
    {
        TKVTLetturaSeparata::ImpostaEseguibile(QString());
        KVTTestFinestre::TearDown();
    }
};

int Conta(const QString& sql)
{
    TKVTDatabase db;
    db.Apri(sql);
    db.First();
    return db.Fields(0).AsInteger();
}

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
    const QString danneggiato = QStringLiteral("Il file ") + testo +
                                QStringLiteral(" è danneggiato o non è un database Access leggibile: il file non ha "
                                               "l'intestazione di un database Access");
    EXPECT_EQ(interazione.Messaggi, QStringList{danneggiato});
    EXPECT_EQ(interazione.TipiMessaggi.first(), TKVTTipoMessaggio::Errore);

    f.aSfoglia->trigger();
    EXPECT_TRUE(f.aImporta->isEnabled());
    f.aImporta->trigger();
    const QStringList righe = f.RigheLog();
    EXPECT_EQ(righe.first(), QStringLiteral("Impossibile connettersi al database ") + testo);
    EXPECT_EQ(righe.at(1), danneggiato);
    EXPECT_EQ(righe.at(2),
              QStringLiteral("Connessione al database ") + access + QStringLiteral(" avvenuta con successo"));
    EXPECT_EQ(righe.at(3), QStringLiteral("Tabella AnaAzienda mancante"));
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
    // The outcome says the run had workers not imported, and which.
    ASSERT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("IMPORTAZIONE TERMINATA CON ERRORI\r\n\r\n"
                                         "RIEPILOGO - dipendenti importati: 4 (di cui licenziati, con le sole "
                                         "anagrafiche: 1) - non importati: 3\r\n"
                                         "  NON importati (1) - data di assunzione mancante: 0003\r\n"
                                         "  NON importati (1) - datore di lavoro non presente nel database di "
                                         "origine: 0004\r\n"
                                         "  NON importati (1) - orario di lavoro non valido o sovrapposto: 0007"
                                         "\r\n\r\nFile di log salvato nella cartella ") +
                          file});
    EXPECT_EQ(interazione.TipiMessaggi.last(), TKVTTipoMessaggio::Avviso);
    EXPECT_EQ(righe.last(), QStringLiteral("IMPORTAZIONE TERMINATA CON ERRORI"));
    QFile log(file);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()), righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_TRUE(KVTSoloProprietario(file));
    // Workers refused one by one are no success in the system log either.
    EXPECT_TRUE(KVTRigheLog(QStringLiteral("Tform_KVTImportDBAccess"), 1).isEmpty());
    EXPECT_EQ(KVTRigheLog(QStringLiteral("Tform_KVTImportDBAccess"), 99),
              QStringList{QStringLiteral("ERRORE - IMPORTAZIONE DATABASE: Errore nell'importazione del DB")});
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

/// A damaged file (here cut after its first page, where the list of its tables should begin)
/// is reported with the cause in a message and in the log: nothing is imported, the office's
/// database is untouched, the cursor is back to normal.
TEST_P(Tform_KVTImportDBAccessTest, ADamagedFileIsReportedAndNothingIsImported)
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("Paghe2010.mdb"));
    {
        QFile origine(QDir(QStringLiteral(KVT_DATI_ACCESS)).filePath(QStringLiteral("users-jet4.mdb")));
        ASSERT_TRUE(origine.open(QIODevice::ReadOnly));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(origine.read(4096));
    }
    const int log = Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Log"));
    Tform_KVTImportDBAccess f;
    f.SceltaFile = [&file](QWidget*) { return file; };
    f.show();
    f.radio_modo_0->click();
    f.aSfoglia->trigger();
    const QString messaggio = QStringLiteral("Il file ") + file +
                              QStringLiteral(" è danneggiato o non è un database Access leggibile: l'elenco delle "
                                             "tabelle è illeggibile: la definizione indica la pagina 2, fuori dal "
                                             "file di una pagina");
    EXPECT_EQ(interazione.Messaggi, QStringList{messaggio});
    EXPECT_EQ(f.RigheLog(), (QStringList{QStringLiteral("Impossibile connettersi al database ") + file, messaggio}));
    EXPECT_FALSE(f.aImporta->isEnabled());
    EXPECT_TRUE(f.aSfoglia->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    f.aImporta->trigger();
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche")), 0);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 0);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Log")), log);
    EXPECT_FALSE(QFileInfo::exists(ambiente->Cartella() + QStringLiteral("Backup")));
    EXPECT_TRUE(QDir(ambiente->Cartella() + QStringLiteral("Temp")).entryList(QDir::Files).isEmpty());
}

/// While the file is read the bar counts its tables and "Annulla" ends the reading: the window
/// is free again, with nothing connected. (A stand-in helper that stays on its first table.)
TEST_P(Tform_KVTImportDBAccessTest, ReadingShowsItsProgressAndAnnullaEndsIt)
{
    QTemporaryDir cartella;
    const QString helper = cartella.filePath(QStringLiteral("lento"));
    {
        QFile h(helper);
        ASSERT_TRUE(h.open(QIODevice::WriteOnly));
        h.write("#!/bin/sh\necho 'TABELLA 2 9 AnaDip'\nexec sleep 60\n");
        h.close();
        h.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    TKVTLetturaSeparata::ImpostaEseguibile(helper);
    const QString file = QDir(QStringLiteral(KVT_DATI_ACCESS)).filePath(QStringLiteral("users-jet4.mdb"));
    Tform_KVTImportDBAccess f;
    f.resize(640, 600);
    f.SceltaFile = [&file](QWidget*) { return file; };
    f.show();
    bool annullabile = false;
    QString barra;
    // Once the bar shows the helper's first table.
    KVTQuandoPronto([&] { return f.pg_import->text() == QStringLiteral("Lettura tabelle: 2 di 9"); },
                    [&]
                    {
                        annullabile = f.aAnnullaImport->isEnabled() && !f.aSfoglia->isEnabled();
                        barra = f.pg_import->text();
                        KVTSalvaSchermata(&f, QStringLiteral("importazione_database_lettura"));
                        f.aAnnullaImport->trigger();
                    });
    QElapsedTimer tempo;
    tempo.start();
    f.aSfoglia->trigger();
    EXPECT_LT(tempo.elapsed(), 10000);
    EXPECT_TRUE(annullabile);
    EXPECT_EQ(barra, QStringLiteral("Lettura tabelle: 2 di 9"));
    EXPECT_EQ(f.RigheLog(),
              QStringList{QStringLiteral("Lettura del database ") + file + QStringLiteral(" annullata dall'utente")});
    EXPECT_TRUE(interazione.Messaggi.isEmpty());
    EXPECT_FALSE(f.aImporta->isEnabled());
    EXPECT_FALSE(f.aAnnullaImport->isEnabled());
    EXPECT_TRUE(f.aSfoglia->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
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
