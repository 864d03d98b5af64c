#include "kvt_test_support.h"
#include "u_KVTIni.h"
#include "u_KVTLetturaSeparata.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <thread>

namespace
{
QString FileAccess(const QString& nome)
{
    return QDir(QStringLiteral(KVT_DATI_ACCESS)).filePath(nome);
}

/// The real Access files the tests hold.
QStringList FileReali()
{
    QStringList file;
    QDirIterator it(QStringLiteral(KVT_DATI_ACCESS), {QStringLiteral("*.mdb")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        file.append(it.next());
    file.sort();
    return file;
}

/// What a copy holds, as plain values (usable from any thread).
struct Contenuto
{
    QStringList Tabelle;
    std::map<QString, QList<SKVTColonnaAccess>> Colonne;
    std::map<QString, QList<QVariantList>> Righe;
};

Contenuto Leggi(const TKVTCopiaAccess& copia)
{
    Contenuto c;
    c.Tabelle = copia.Tabelle();
    for (const QString& t : c.Tabelle)
    {
        c.Colonne[t] = copia.Colonne(t);
        QSqlQuery q(copia.Database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t)));
        QList<QVariantList>& righe = c.Righe[t];
        while (q.next())
        {
            QVariantList riga;
            for (int i = 0; i < q.record().count(); ++i)
                riga.append(q.value(i));
            righe.append(riga);
        }
    }
    return c;
}

/// A program folder of its own, whose helper is the one the build puts in the program folder.
class TKVTLetturaSeparataTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_cartella.isValid());
        ImpostaPercorsoEseguibile(m_cartella.filePath(QStringLiteral("gruv")));
        TKVTLetturaSeparata::ImpostaEseguibile(QStringLiteral(KVT_PROGRAM_DIR "/gruv-lettore-access"));
    }
    void TearDown() override
    {
        TKVTLetturaSeparata::ImpostaEseguibile(QString());
        ImpostaPercorsoEseguibile(QString());
    }

    /// The files the readings left in the folder Temp of the program (none, once they end).
    QStringList FileTemporanei() const
    {
        return QDir(m_cartella.filePath(QStringLiteral("Temp"))).entryList(QDir::Files);
    }

    QTemporaryDir m_cartella;
};

/// Every real file read by the helper is the copy the reader makes in the program's own process,
/// read whole; the temporary file is gone afterwards, and the progress named every table.
TEST_F(TKVTLetturaSeparataTest, RealFilesReadInTheHelperAsInTheProgram)
{
    const QStringList file = FileReali();
    ASSERT_EQ(file.size(), 7);
    for (const QString& f : file)
    {
        SCOPED_TRACE(f.toStdString());
        TKVTCopiaAccess attesa;
        TKVTLettoreAccess lettore;
        ASSERT_TRUE(lettore.Carica(f, attesa));
        QStringList avanzamento;
        TKVTLetturaSeparata lettura;
        lettura.Avanzamento = [&avanzamento](int lette, int tabelle, const QString& tabella)
        {
            const QString passo = QStringLiteral("%1 di %2 %3").arg(lette).arg(tabelle).arg(tabella);
            if (avanzamento.isEmpty() || avanzamento.last() != passo)
                avanzamento.append(passo);
            return true;
        };
        const std::unique_ptr<TKVTCopiaAccess> copia = lettura.Leggi(f);
        ASSERT_NE(copia, nullptr) << lettura.Errore().toStdString();
        EXPECT_TRUE(lettura.Errore().isEmpty());
        EXPECT_TRUE(lettura.Esito().Problemi.isEmpty()) << lettura.Esito().Problemi.join(u'\n').toStdString();
        EXPECT_EQ(lettura.Esito().Versione, lettore.Versione());
        const Contenuto letto = Leggi(*copia);
        const Contenuto atteso = Leggi(attesa);
        EXPECT_EQ(letto.Tabelle, atteso.Tabelle);
        EXPECT_EQ(letto.Colonne, atteso.Colonne);
        EXPECT_EQ(letto.Righe, atteso.Righe);
        const QString tabelle = QString::number(atteso.Tabelle.size());
        EXPECT_EQ(avanzamento.last(), tabelle + QStringLiteral(" di ") + tabelle + u' ');
        EXPECT_TRUE(FileTemporanei().isEmpty()) << FileTemporanei().join(u' ').toStdString();
    }
}

/// A helper that does not answer, grows without end, crashes, floods its output or says it wrote
/// a copy it did not write is ended, and the file is named damaged with the cause; "Annulla" ends
/// the reading; a file that is no Access database and a missing helper are reported. Stand-in
/// helpers play the faulty ones.
TEST_F(TKVTLetturaSeparataTest, LimitsCrashesAndCancelEndTheReading)
{
    const QString file = FileAccess(QStringLiteral("users-jet4.mdb"));
    const QString prefisso =
        QStringLiteral("Il file ") + file + QStringLiteral(" è danneggiato o non è un database Access leggibile: ");
    auto helper = [this](const char* nome, const char* corpo)
    {
        const QString percorso = m_cartella.filePath(QString::fromLatin1(nome));
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\n") + corpo + '\n');
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return percorso;
    };
    struct Caso
    {
        const char* nome;
        QString eseguibile;
        bool annulla;
        QString errore;
        // Time enough for the fault each case plays to be the one that ends the reading, even
        // on a busy machine; the helper that hangs gets little.
        SKVTLimitiLettura limiti = {20, 0, 100, 0};
    };
    const Caso casi[] = {
        {"hangs", helper("fermo", "echo 'TABELLA 0 3 AnaDip'; exec sleep 60"), false,
         prefisso +
             QStringLiteral("la lettura non è terminata entro 2 secondi durante la lettura della tabella AnaDip"),
         {1.5, 0, 100, 0}},
        {"eats memory",
         helper("vorace", "exec /usr/bin/python3 -c 'import time; b = bytearray(300 << 20); time.sleep(60)'"),
         false, prefisso + QStringLiteral("la lettura ha superato il limite di memoria di 100 MB")},
        {"crashes", helper("guasto", "echo 'TABELLA 1 3 Cedolini'; kill -SEGV $$"), false,
         prefisso +
             QStringLiteral("la lettura si è interrotta in modo anomalo durante la lettura della tabella Cedolini")},
        {"stops without a word", helper("muto", "exit 1"), false,
         prefisso + QStringLiteral("la lettura si è interrotta (codice di uscita 1)")},
        // It says it wrote the copy and wrote nothing: the empty file is not opened as one.
        {"says done and writes nothing", helper("bugiardo", "echo FINE; exit 0"), false,
         prefisso + QStringLiteral("il programma di lettura non ha scritto la copia del file")},
        {"floods its output", helper("fiume", "exec cat /dev/zero"), false,
         prefisso + QStringLiteral("il programma di lettura ha scritto troppi dati")},
        {"cancelled", helper("lento", "exec sleep 60"), true, QString()},
        {"no helper", m_cartella.filePath(QStringLiteral("manca")), false,
         QStringLiteral("Impossibile leggere il file ") + file + QStringLiteral(": manca il programma di lettura ") +
             m_cartella.filePath(QStringLiteral("manca"))},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTLetturaSeparata::ImpostaEseguibile(c.eseguibile);
        TKVTLetturaSeparata lettura;
        lettura.Limiti = c.limiti;
        int chiamate = 0;
        lettura.Avanzamento = [&](int, int, const QString&) { return !(c.annulla && ++chiamate > 3); };
        QElapsedTimer tempo;
        tempo.start();
        EXPECT_EQ(lettura.Leggi(file), nullptr);
        EXPECT_LT(tempo.elapsed(), 15000);
        EXPECT_EQ(lettura.Errore(), c.errore);
        EXPECT_EQ(lettura.Annullata(), c.annulla);
        EXPECT_TRUE(FileTemporanei().isEmpty());
    }

    // A file that is no Access database, read by the real helper.
    TKVTLetturaSeparata::ImpostaEseguibile(QStringLiteral(KVT_PROGRAM_DIR "/gruv-lettore-access"));
    const QString testo = m_cartella.filePath(QStringLiteral("appunti.mdb"));
    QFile f(testo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'a'));
    f.close();
    TKVTLetturaSeparata lettura;
    EXPECT_EQ(lettura.Leggi(testo), nullptr);
    EXPECT_EQ(lettura.Errore(), QStringLiteral("Il file ") + testo +
                                    QStringLiteral(" è danneggiato o non è un database Access leggibile: il file non "
                                                   "ha l'intestazione di un database Access"));
}

// ---------------------------------------------------------------------------------------------
// Damaged files

/// A damaged copy of a real file: the first `taglio` bytes, or the byte at `posizione` changed.
struct Danno
{
    QString Origine;
    qint64 Taglio = -1;
    qint64 Posizione = -1;
    quint8 Maschera = 0;

    QString Nome() const
    {
        const QString base = QFileInfo(Origine).completeBaseName();
        return Taglio >= 0 ? QStringLiteral("%1_primi_%2").arg(base).arg(Taglio)
                           : QStringLiteral("%1_byte_%2_xor_%3").arg(base).arg(Posizione).arg(Maschera);
    }
};

/// What a reading of a damaged file gave.
struct Esito
{
    Danno Caso;
    qint64 Millisecondi = 0;
    QString Errore;
    SKVTEsitoLettura Lettura;
    Contenuto Letto;
    bool Copia = false;
};

/// Truncations at spread points (page limits and within pages) and byte changes (anywhere, and
/// on bytes that are not zero, where the structures are), from fixed seeds.
QList<Danno> Danni(const QString& file, const QByteArray& dati, int tagli, int cambi)
{
    std::mt19937 caso(static_cast<unsigned>(qHash(QFileInfo(file).fileName())));
    const qint64 dimensione = dati.size();
    QList<qint64> pieni;
    for (qint64 i = 0; i < dimensione; ++i)
        if (dati.at(i) != 0)
            pieni.append(i);
    QList<Danno> danni;
    for (int k = 0; k < tagli; ++k)
    {
        qint64 taglio = dimensione * (k + 1) / (tagli + 1);
        if (k % 2 == 0)
            taglio -= taglio % 4096; // the file is then whole pages, only fewer
        else
            taglio += static_cast<qint64>(caso() % 2048);
        danni.append({file, std::clamp<qint64>(taglio, 1, dimensione - 1), -1, 0});
    }
    for (int k = 0; k < cambi; ++k)
    {
        const qint64 posizione = k % 2 == 0 ? static_cast<qint64>(caso() % static_cast<unsigned>(dimensione))
                                            : pieni.at(static_cast<qsizetype>(caso() % pieni.size()));
        danni.append({file, -1, posizione, static_cast<quint8>(1 + caso() % 255)});
    }
    return danni;
}

/// Every real file damaged at a spread of points: each reading ends within its time limit,
/// either with the message naming the file damaged and the cause, or with a copy. A copy of a
/// cut file that claims to be whole equals the whole file, value by value. Any copy has every
/// row of each table not named incomplete, and every table unless the list of tables is named
/// incomplete: nothing is lost without being said (a changed byte may change a value it holds:
/// the format keeps no checksum). No temporary file is left. The copies run four at a time.
TEST_F(TKVTLetturaSeparataTest, DamagedFilesEndWithAWholeReadOrTheMessage)
{
    const SKVTLimitiLettura limiti{3, 1, 256, 4};
    std::map<QString, Contenuto> originali;
    QList<Danno> danni;
    for (const QString& f : FileReali())
    {
        TKVTCopiaAccess copia;
        TKVTLettoreAccess lettore;
        ASSERT_TRUE(lettore.Carica(f, copia));
        originali[f] = Leggi(copia);
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        danni += Danni(f, file.readAll(), 20, 24);
    }
    ASSERT_EQ(danni.size(), 7 * 44);
    const QString cartella = m_cartella.filePath(QStringLiteral("danneggiati"));
    ASSERT_TRUE(QDir().mkpath(cartella));

    QList<Esito> esiti(danni.size());
    std::mutex guardia;
    qsizetype prossimo = 0;
    auto lavora = [&]
    {
        for (;;)
        {
            qsizetype i = 0;
            {
                const std::lock_guard<std::mutex> blocco(guardia);
                if (prossimo >= danni.size())
                    return;
                i = prossimo++;
            }
            const Danno& d = danni.at(i);
            QFile origine(d.Origine);
            origine.open(QIODevice::ReadOnly);
            QByteArray dati = origine.readAll();
            if (d.Taglio >= 0)
                dati.truncate(d.Taglio);
            else
                dati[d.Posizione] = static_cast<char>(static_cast<quint8>(dati.at(d.Posizione)) ^ d.Maschera);
            const QString percorso = cartella + u'/' + d.Nome() + QStringLiteral(".mdb");
            QFile copiaFile(percorso);
            copiaFile.open(QIODevice::WriteOnly);
            copiaFile.write(dati);
            copiaFile.close();

            Esito e;
            e.Caso = d;
            TKVTLetturaSeparata lettura;
            lettura.Limiti = limiti;
            QElapsedTimer tempo;
            tempo.start();
            const std::unique_ptr<TKVTCopiaAccess> copia = lettura.Leggi(percorso);
            e.Millisecondi = tempo.elapsed();
            e.Errore = lettura.Errore();
            e.Lettura = lettura.Esito();
            e.Copia = copia != nullptr;
            if (copia)
                e.Letto = Leggi(*copia);
            esiti[i] = e;
            QFile::remove(percorso);
        }
    };
    std::vector<std::thread> lavoratori;
    for (int t = 0; t < 4; ++t)
        lavoratori.emplace_back(lavora);
    for (std::thread& t : lavoratori)
        t.join();

    std::map<QString, int> conteggio;
    for (const Esito& e : esiti)
    {
        const Danno& d = e.Caso;
        SCOPED_TRACE(d.Nome().toStdString());
        const QFileInfo info(cartella + u'/' + d.Nome() + QStringLiteral(".mdb"));
        const qint64 dimensione = d.Taglio >= 0 ? d.Taglio : QFileInfo(d.Origine).size();
        EXPECT_LE(e.Millisecondi, limiti.Millisecondi(dimensione) + 5000);
        if (!e.Copia)
        {
            const QString prefisso = QStringLiteral("Il file ") + info.filePath() +
                                     QStringLiteral(" è danneggiato o non è un database Access leggibile: ");
            EXPECT_TRUE(e.Errore.startsWith(prefisso)) << e.Errore.toStdString();
            EXPECT_GT(e.Errore.size(), prefisso.size());
            ++conteggio[QStringLiteral("messaggio: ") +
                        e.Errore.mid(prefisso.size()).section(QStringLiteral(" durante"), 0, 0)];
            continue;
        }
        const Contenuto& originale = originali.at(d.Origine);
        const SKVTEsitoLettura& l = e.Lettura;
        ++conteggio[l.Problemi.isEmpty() ? QStringLiteral("copia intera")
                                         : QStringLiteral("copia con problemi nominati")];
        if (d.Taglio >= 0 && l.Problemi.isEmpty())
        {
            // Cut off only what the tables do not use: the whole file, value by value.
            EXPECT_EQ(e.Letto.Tabelle, originale.Tabelle);
            EXPECT_EQ(e.Letto.Colonne, originale.Colonne);
            EXPECT_EQ(e.Letto.Righe, originale.Righe);
            continue;
        }
        for (const QString& t : originale.Tabelle)
        {
            SCOPED_TRACE(t.toStdString());
            const bool nominata = l.TabelleIncomplete.contains(t, Qt::CaseInsensitive);
            if (!e.Letto.Righe.count(t))
            {
                EXPECT_TRUE(nominata || l.CatalogoIncompleto) << l.Problemi.join(u'\n').toStdString();
                continue;
            }
            if (nominata)
                continue;
            EXPECT_EQ(e.Letto.Righe.at(t).size(), originale.Righe.at(t).size()) << l.Problemi.join(u'\n').toStdString();
            EXPECT_EQ(e.Letto.Colonne.at(t).size(), originale.Colonne.at(t).size());
        }
    }
    for (const auto& [esito, numero] : conteggio)
        std::cout << numero << "\t" << esito.toStdString() << "\n";
    EXPECT_TRUE(FileTemporanei().isEmpty()) << FileTemporanei().join(u' ').toStdString();
}

/// Damaged files that could make the reading hang for ever (with growing memory: the first 42,139
/// bytes of testV1997.mdb; or one byte of it changed at 92,820) or end it with the exception of a
/// duplicate column name (a byte of test2V2000.mdb changed at 65,199, leaving two columns without
/// a name): each reads in a moment, whole and equal to the file it comes from, or naming what it
/// could not read.
TEST_F(TKVTLetturaSeparataTest, FilesThatHungOrStoppedTheReading)
{
    struct Caso
    {
        const char* file;
        const char* origine;
        QStringList problemi;
    };
    const Caso casi[] = {
        {"testV1997_primi_42139.mdb",
         "jackcess/testV1997.mdb",
         {QStringLiteral("Il file è danneggiato o incompleto: l'elenco delle tabelle non è leggibile per intero"),
          QStringLiteral("Tabella Table1: struttura illeggibile (la definizione indica la pagina 29, fuori dal file "
                         "di 20 pagine)"),
          QStringLiteral("Tabella Table2: struttura illeggibile (la definizione indica la pagina 34, fuori dal file "
                         "di 20 pagine)"),
          QStringLiteral("Tabella Table3: struttura illeggibile (la definizione indica la pagina 50, fuori dal file "
                         "di 20 pagine)"),
          QStringLiteral("Tabella Table4: struttura illeggibile (la definizione indica la pagina 54, fuori dal file "
                         "di 20 pagine)")}},
        {"testV1997_byte_92820.mdb", "jackcess/testV1997.mdb", {}},
        {"test2V2000_byte_65199.mdb",
         "jackcess/test2V2000.mdb",
         {QStringLiteral("Tabella MSP_PROJECTS: struttura illeggibile (una colonna senza nome)")}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.file);
        TKVTLetturaSeparata lettura;
        lettura.Limiti = {5, 0, 256, 0};
        QElapsedTimer tempo;
        tempo.start();
        const std::unique_ptr<TKVTCopiaAccess> copia =
            lettura.Leggi(QDir(QStringLiteral(KVT_DATI_DANNEGGIATI)).filePath(QString::fromLatin1(c.file)));
        EXPECT_LT(tempo.elapsed(), 5000);
        ASSERT_NE(copia, nullptr) << lettura.Errore().toStdString();
        EXPECT_EQ(lettura.Esito().Problemi, c.problemi);
        if (!c.problemi.isEmpty())
            continue;
        TKVTCopiaAccess originale;
        TKVTLettoreAccess lettore;
        ASSERT_TRUE(lettore.Carica(FileAccess(QString::fromLatin1(c.origine)), originale));
        const Contenuto letto = Leggi(*copia);
        const Contenuto atteso = Leggi(originale);
        EXPECT_EQ(letto.Tabelle, atteso.Tabelle);
        EXPECT_EQ(letto.Righe, atteso.Righe);
    }
}

/// What a program killed while reading left in Temp/ (the copy of an office's data) is removed by
/// the next start; a copy a reading still holds (of this program, or of another instance on the
/// same folder), a copy made a moment ago and files of other names are left alone.
TEST_F(TKVTLetturaSeparataTest, LeftoversOfAKilledReadingGoAndCopiesInUseStay)
{
    const QString temp = CartellaRiservata(QStringLiteral("Temp"));
    ASSERT_FALSE(temp.isEmpty());
    const QDateTime ora = QDateTime::currentDateTime();
    const QDateTime unOraFa = ora.addSecs(-3600);
    const auto crea = [&](const QString& nome, const QDateTime& quando)
    {
        QFile f(temp + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SQLite format 3");
        f.flush();
        ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
    };
    crea(QStringLiteral("lettura_access_Ab12Cd.sqlite"), unOraFa); // the program killed an hour ago
    crea(QStringLiteral("lettura_access_Ab12Cd.sqlite-journal"), unOraFa); // and the journal it left
    crea(QStringLiteral("lettura_access_Zz99Yy.sqlite"), unOraFa); // a long reading still running
    crea(QStringLiteral("lettura_access_Nuovo1.sqlite"), ora);     // a reading just starting
    crea(QStringLiteral("lettura_access_Ab12Cd.txt"), unOraFa);
    crea(QStringLiteral("altro.sqlite"), unOraFa);
    crea(QStringLiteral("wb_file_cedolino_3.html"), unOraFa);
    ASSERT_FALSE(HasFatalFailure());
    QFile tenuta(temp + QStringLiteral("lettura_access_Zz99Yy.sqlite"));
    ASSERT_TRUE(tenuta.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(tenuta.handle(), LOCK_SH), 0);

    EXPECT_EQ(TKVTLetturaSeparata::RimuoviAvanzi(), 1);
    EXPECT_EQ(FileTemporanei(),
              (QStringList{"altro.sqlite", "lettura_access_Ab12Cd.txt", "lettura_access_Nuovo1.sqlite",
                           "lettura_access_Zz99Yy.sqlite", "wb_file_cedolino_3.html"}));
    // The reading ends without removing its copy (its program killed): the lock goes with it.
    tenuta.close();
    EXPECT_EQ(TKVTLetturaSeparata::RimuoviAvanzi(), 1);
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("lettura_access_Zz99Yy.sqlite")));
    for (const QString& f : FileTemporanei())
        QFile::remove(temp + f);

    // A real reading keeps its copy while another start cleans the folder, even a copy that looks
    // old; the reading ends well and removes it.
    TKVTLetturaSeparata lettura;
    int rimossi = -1;
    QStringList copie;
    lettura.Avanzamento = [&](int, int, const QString&)
    {
        if (rimossi >= 0)
            return true;
        // The copy, and its journal while the helper is writing a table.
        copie = FileTemporanei().filter(QRegularExpression(QStringLiteral("\\.sqlite$")));
        for (const QString& f : FileTemporanei())
        {
            QFile c(temp + f);
            if (c.open(QIODevice::ReadWrite))
                c.setFileTime(unOraFa, QFileDevice::FileModificationTime);
        }
        rimossi = TKVTLetturaSeparata::RimuoviAvanzi();
        return true;
    };
    const std::unique_ptr<TKVTCopiaAccess> copia = lettura.Leggi(FileAccess(QStringLiteral("users-jet4.mdb")));
    ASSERT_NE(copia, nullptr) << lettura.Errore().toStdString();
    EXPECT_EQ(copie.size(), 1) << copie.join(u' ').toStdString();
    EXPECT_EQ(rimossi, 0);
    EXPECT_FALSE(copia->Tabelle().isEmpty());
    EXPECT_TRUE(FileTemporanei().isEmpty()) << FileTemporanei().join(u' ').toStdString();
}
} // namespace
