#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTLog.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>
#include <unistd.h>

using KVTScriviLogTest = KVTTestDatabase;

namespace
{
int RigheLog()
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_Log WHERE Sorgente = 'X'"));
    return db.FieldByName(QStringLiteral("N")).AsInteger();
}
/// tb_Log refusing the rows of the source "X" for themselves, as a trigger that raises does.
void RifiutaRigheX()
{
    ASSERT_TRUE(KVTTriggerRifiutaLog(QStringLiteral("NEW.Sorgente = 'X'")));
}

/// The texts of the rows of the source "X" in the file log.
QStringList NelFileLog()
{
    QFile f(KVTFileLogSistema());
    QStringList righe;
    if (!f.open(QIODevice::ReadOnly))
        return righe;
    for (const QString& r : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (r.section(u'\t', 2, 2) == QLatin1String("X"))
            righe << r.section(u'\t', 4);
    return righe;
}
} // namespace

TEST_P(KVTScriviLogTest, LevelZeroOrLessWritesNothing)
{
    EXPECT_FALSE(KVTScriviLog(QStringLiteral("X"), QStringLiteral("nothing"), 0));
    EXPECT_FALSE(KVTScriviLog(QStringLiteral("X"), QStringLiteral("nothing"), -3));
    EXPECT_EQ(RigheLog(), 0);
}

TEST_P(KVTScriviLogTest, RowCarriesTheLoggedInUserAndTheTextUnchanged)
{
    const QDateTime prima = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_TRUE(KVTScriviLog(QStringLiteral("TKVTDatabase"), QStringLiteral("BACKUP DATABASE: l'archivio"), 1));
    UtenteCorrente.Utente = QStringLiteral("ROSSI");
    EXPECT_TRUE(KVTScriviLog(QStringLiteral("Tform_X"), QStringLiteral("ERRORE - X: 'quoted'; --"), 99));

    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT * FROM tb_Log WHERE Sorgente IN ('TKVTDatabase', 'Tform_X') ORDER BY ID_Log DESC"));
    ASSERT_EQ(db.RecordCount(), 2);
    EXPECT_EQ(db.FieldByName(QStringLiteral("Utente")).AsString(), QStringLiteral("ROSSI"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("Sorgente")).AsString(), QStringLiteral("Tform_X"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("Descrizione")).AsString(), QStringLiteral("ERRORE - X: 'quoted'; --"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("Livello")).AsInteger(), 99);
    db.Next();
    EXPECT_EQ(db.FieldByName(QStringLiteral("Utente")).AsString(), QStringLiteral("Guest"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("Descrizione")).AsString(), QStringLiteral("BACKUP DATABASE: l'archivio"));
    const QDateTime data = db.FieldByName(QStringLiteral("Data")).AsDateTime();
    EXPECT_GE(data, prima);
    EXPECT_LE(data, QDateTime::currentDateTime().addSecs(1));
}

// The line of a failure that spoiled a unit of work outlives the unit's rollback, with the moment
// and user of the call; a line of a healthy unit is rolled back with it.
TEST_P(KVTScriviLogTest, ALineWrittenWhileTheUnitIsSpoiledOutlivesItsRollback)
{
    struct Caso
    {
        const char* nome;
        std::function<void()> guasto;
        int righe;
    };
    const Caso casi[] = {
        {"an inner unit left without Commit", [] { TKVTTransazione interna; }, 1},
        {"a statement the database refused",
         [] { EXPECT_THROW(TKVTDatabase().Query(QStringLiteral("SELECT * FROM tabella_inesistente"), 0), EKVTDatabase); },
         1},
        {"a healthy unit rolled back", [] {}, 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Log WHERE Sorgente = 'X'"), 1);
        UtenteCorrente.Utente = QStringLiteral("ROSSI");
        {
            TKVTTransazione esterna;
            c.guasto();
            EXPECT_TRUE(KVTScriviLog(QStringLiteral("X"), QStringLiteral("ERRORE - X: guasto"), 99));
            UtenteCorrente.Utente = QStringLiteral("BIANCHI");
        }
        EXPECT_FALSE(TKVTTransazione::Attiva());
        ASSERT_EQ(RigheLog(), c.righe);
        if (c.righe == 0)
            continue;
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Utente, Descrizione, Livello FROM tb_Log WHERE Sorgente = 'X'"));
        EXPECT_EQ(db.FieldByName(QStringLiteral("Utente")).AsString(), QStringLiteral("ROSSI"));
        EXPECT_EQ(db.FieldByName(QStringLiteral("Descrizione")).AsString(), QStringLiteral("ERRORE - X: guasto"));
        EXPECT_EQ(db.FieldByName(QStringLiteral("Livello")).AsInteger(), 99);
    }
}

// A row the database refuses for itself (a trigger stands in for any refusal) is not written and not
// lost: it goes to the file log "Log/LogSistema.txt", outside a unit of work at once, inside one with
// the work it belongs to, once the unit has committed; a unit rolled back takes it with it, as it
// takes a row the database wrote. The work of the unit is committed all the same.
TEST_P(KVTScriviLogTest, ARowTheDatabaseRefusesGoesToTheFileLogWithItsWork)
{
    RifiutaRigheX();
    ASSERT_FALSE(HasFatalFailure());
    QFile::remove(KVTFileLogSistema());
    EXPECT_FALSE(KVTScriviLog(QStringLiteral("X"), QStringLiteral("fuori"), 1));
    EXPECT_EQ(NelFileLog(), QStringList{QStringLiteral("fuori")});
    {
        TKVTTransazione unita;
        EXPECT_FALSE(KVTScriviLog(QStringLiteral("X"), QStringLiteral("confermata"), 1));
        EXPECT_TRUE(KVTScriviLog(QStringLiteral("Y"), QStringLiteral("il lavoro dell'unità"), 1));
        EXPECT_EQ(NelFileLog(), QStringList{QStringLiteral("fuori")});
        unita.Commit();
    }
    EXPECT_EQ(NelFileLog(), (QStringList{QStringLiteral("fuori"), QStringLiteral("confermata")}));
    EXPECT_EQ(KVTRigheLog(QStringLiteral("Y"), 1), QStringList{QStringLiteral("il lavoro dell'unità")});
    {
        TKVTTransazione annullata;
        EXPECT_FALSE(KVTScriviLog(QStringLiteral("X"), QStringLiteral("annullata"), 1));
    }
    EXPECT_EQ(NelFileLog(), (QStringList{QStringLiteral("fuori"), QStringLiteral("confermata")}));
    EXPECT_EQ(RigheLog(), 0);
    EXPECT_TRUE(KVTScriviLogInSospeso());
}

// At the end of the program, rows that neither the database (refusing them) nor the file log take
// are told, how many and why, and written to the standard error, one line each as the file log has
// them; nothing is kept afterwards. The file log cannot take them in three ways: the disk is full
// (the file stands on /dev/full), the log folder cannot be written (read-only to its owner; for the
// system administrator, who may write anyway, also marked unchangeable), or "Log" is a file.
TEST_P(KVTScriviLogTest, RowsNeitherTheDatabaseNorTheFileTakeAreToldAtTheClose)
{
    RifiutaRigheX();
    ASSERT_FALSE(HasFatalFailure());
    const QString cartella = CartellaApplicazione() + QStringLiteral("Log");
    const QString file = cartella + QStringLiteral("/LogSistema.txt");
    // Each way undone at the end of its case, so that the folder can be removed.
    struct Caso
    {
        const char* nome;
        std::function<void()> guasta;
        std::function<void()> ripara;
        QString motivo;
    };
    const auto chattr = [&cartella](const char* opzione)
    {
        if (::geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QString::fromLatin1(opzione), cartella});
    };
    const Caso casi[] = {
        {"the disk is full",
         [&] { ASSERT_TRUE(QDir().mkpath(cartella) && QFile::link(QStringLiteral("/dev/full"), file)); },
         [&] { QFile::remove(file); }, QStringLiteral("il disco è pieno")},
        {"the log folder cannot be written",
         [&]
         {
             ASSERT_TRUE(QDir().mkpath(cartella));
             QFile::remove(file);
             ASSERT_TRUE(QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
             chattr("+i");
         },
         [&]
         {
             chattr("-i");
             QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
         },
         QStringLiteral("la scrittura non è permessa")},
        {"Log is a file",
         [&]
         {
             QDir(cartella).removeRecursively();
             QFile f(cartella);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         [&] { QFile::remove(cartella); }, QDir::toNativeSeparators(cartella) + QStringLiteral(" non è una cartella")},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        c.guasta();
        if (HasFatalFailure())
            return;
        for (int i = 1; i <= 4; ++i)
            KVTScriviLog(QStringLiteral("X"), QStringLiteral("riga %1\r\nseconda linea").arg(i), 99);
        testing::internal::CaptureStderr();
        const SKVTLogNonScritto esito = KVTChiudiLog();
        const QString errori = QString::fromStdString(testing::internal::GetCapturedStderr());
        c.ripara();
        EXPECT_EQ(esito.Righe, 4);
        EXPECT_EQ(esito.Motivo, c.motivo);
        EXPECT_EQ(
            esito.Messaggio(),
            QStringLiteral("ATTENZIONE: 4 righe del registro delle operazioni non sono state scritte: il database "
                           "non le ha accettate e il file ") +
                QDir::toNativeSeparators(file) + QStringLiteral(" non può essere scritto (") + c.motivo +
                QStringLiteral(").\r\n\r\nLe righe sono riportate sull'uscita degli errori del programma "
                               "(standard error)."));
        const QStringList linee = errori.split(QStringLiteral("\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(linee.size(), 5) << errori.toStdString();
        EXPECT_TRUE(linee.first().startsWith(QStringLiteral("gruv: ATTENZIONE: 4 righe"))) << errori.toStdString();
        for (int i = 1; i <= 4; ++i)
        {
            const QStringList campi = linee.at(i).trimmed().split(u'\t');
            ASSERT_EQ(campi.size(), 5) << linee.at(i).toStdString();
            EXPECT_EQ(campi.at(2), QStringLiteral("X"));
            EXPECT_EQ(campi.at(3), QStringLiteral("99"));
            EXPECT_EQ(campi.at(4), QStringLiteral("riga %1 seconda linea").arg(i));
        }
        // Nothing is kept: the next close has nothing to tell.
        EXPECT_EQ(KVTChiudiLog().Righe, 0);
        EXPECT_TRUE(KVTScriviLogInSospeso());
    }
    // One row: told in the singular.
    SKVTLogNonScritto una;
    una.Righe = 1;
    una.File = file;
    una.Motivo = QStringLiteral("il disco è pieno");
    EXPECT_EQ(una.Messaggio(),
              QStringLiteral("ATTENZIONE: 1 riga del registro delle operazioni non è stata scritta: il "
                             "database non l'ha accettata e il file ") +
                  QDir::toNativeSeparators(file) +
                  QStringLiteral(" non può essere scritto (il disco è pieno).\r\n\r\nLa riga è "
                                 "riportata sull'uscita degli errori del programma (standard error)."));
}

KVT_SU_ENTRAMBI(KVTScriviLogTest);
