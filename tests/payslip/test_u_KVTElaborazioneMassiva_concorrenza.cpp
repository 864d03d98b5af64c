#include "kvt_test_archivio.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_test_figlio.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTElaborazioneMassiva.h"

#include <QMap>
#include <algorithm>
#include <iostream>
#include <limits>
#include <memory>
#include <vector>

// Two and three batch runs at once over the same contracts and year, each in a process of its own
// (kvt_elaborazione_figlio), as two or three workstations of an office would start them: every
// month ends consolidated, computed by exactly one of the runs (the others find it "presente ed
// elaborato"), with the rows of a single run, and no run reports a failure. The runs are released
// together once all are connected, and the test proves from their own clocks that they were all
// inside their runs at the same moment.

namespace
{
constexpr int kContratti = 6;
constexpr int kAnno = 2025;

/// One batch run of the whole year over the contracts, in its own process, held until released.
std::unique_ptr<KVTFiglio> Lotto(const QString& cartella, const QStringList& numeri)
{
    KVTFiglio::Opzioni anno;
    anno.Anno = kAnno;
    return std::make_unique<KVTFiglio>(cartella, numeri, anno.InAttesa());
}

/// The millisecond of the run's line beginning with `parola` ("INIZIO", "FINE"); -1 when missing.
qint64 Istante(KVTFiglio& f, const QString& parola)
{
    for (const QString& r : f.Righe())
        if (r.startsWith(parola + u' '))
            return r.section(u' ', 1, 1).toLongLong();
    return -1;
}

/// The months the run computed ("+" lines).
int Calcolati(KVTFiglio& f)
{
    const QStringList righe = f.Righe();
    return static_cast<int>(
        std::count_if(righe.begin(), righe.end(), [](const QString& r) { return r.startsWith(QLatin1String("+ ")); }));
}

QStringList Righe(const QStringList& numeri)
{
    QStringList righe;
    for (const QString& n : numeri)
        righe << Archivio(n, false);
    return righe;
}
} // namespace

class ElaborazioneConcorrenteTest : public KVTTestAmministratore
{
};

TEST_P(ElaborazioneConcorrenteTest, RunsAtOnceComputeEveryMonthOnceAsASingleRunDoes)
{
    QStringList numeri;
    for (int i = 0; i < kContratti; ++i)
        numeri << kvt_calcolo::Registra(kvt_cedolini::ContrattoLotto(i, kAnno)).NumContratto;
    ASSERT_FALSE(HasFatalFailure());
    numeri.sort(Qt::CaseInsensitive);

    // A single run: the rows every run at once must leave.
    std::unique_ptr<KVTAmbienteTest> singola = ambiente->Copia();
    {
        const std::unique_ptr<KVTFiglio> sola = Lotto(singola->Cartella(), numeri);
        ASSERT_TRUE(sola->Attendi(QStringLiteral("PRONTO")));
        sola->Via();
        ASSERT_EQ(sola->Fine(), 0) << sola->Messaggi().toStdString();
    }
    singola->Attiva();
    const QStringList attese = Righe(numeri);
    ASSERT_EQ(attese.filter(QStringLiteral("tb_Cedolini:")).size(), kContratti * 12);
    singola.reset();

    for (const int quanti : {2, 3})
    {
        SCOPED_TRACE(QStringLiteral("%1 elaborazioni insieme").arg(quanti).toStdString());
        std::unique_ptr<KVTAmbienteTest> prova = ambiente->Copia();
        std::vector<std::unique_ptr<KVTFiglio>> figli;
        for (int i = 0; i < quanti; ++i)
            figli.push_back(Lotto(prova->Cartella(), numeri));
        for (auto& f : figli)
            ASSERT_TRUE(f->Attendi(QStringLiteral("PRONTO")));
        for (auto& f : figli)
            f->Via();
        for (auto& f : figli)
            EXPECT_EQ(f->Fine(), 0) << f->Righe().join(u'\n').toStdString() << f->Messaggi().toStdString();

        // They overlapped: the last of them started before the first of them ended.
        qint64 ultimoInizio = 0;
        qint64 primaFine = std::numeric_limits<qint64>::max();
        int calcolati = 0;
        std::cout << "[ runs     ] " << quanti << " at once, months computed by each:";
        for (auto& f : figli)
        {
            ASSERT_GT(Istante(*f, QStringLiteral("INIZIO")), 0);
            ASSERT_GT(Istante(*f, QStringLiteral("FINE")), 0);
            ultimoInizio = std::max(ultimoInizio, Istante(*f, QStringLiteral("INIZIO")));
            primaFine = std::min(primaFine, Istante(*f, QStringLiteral("FINE")));
            calcolati += Calcolati(*f);
            std::cout << ' ' << Calcolati(*f);
        }
        std::cout << "; all inside their runs for " << primaFine - ultimoInizio << " ms" << std::endl;
        EXPECT_LT(ultimoInizio, primaFine);
        EXPECT_EQ(calcolati, kContratti * 12);

        // Every month consolidated, computed once, with the rows of a single run; no failure told.
        prova->Attiva();
        for (const QString& n : numeri)
            EXPECT_EQ(kvt_cedolini::Stati(n),
                      (QStringList{"01 CONSOLIDATO", "02 CONSOLIDATO", "03 CONSOLIDATO", "04 CONSOLIDATO",
                                   "05 CONSOLIDATO", "06 CONSOLIDATO", "07 CONSOLIDATO", "08 CONSOLIDATO",
                                   "09 CONSOLIDATO", "10 CONSOLIDATO", "11 CONSOLIDATO", "12 CONSOLIDATO"}))
                << n.toStdString();
        const QStringList log = KVTRigheLog(TKVTElaborazioneMassiva::Sorgente, 2);
        QMap<QString, int> volte;
        for (const QString& r : log)
            if (r.contains(QLatin1String(": Elaborazione cedolino ")))
                ++volte[r];
        EXPECT_EQ(volte.size(), kContratti * 12);
        for (auto i = volte.cbegin(); i != volte.cend(); ++i)
            EXPECT_EQ(i.value(), 1) << i.key().toStdString();
        EXPECT_TRUE(log.filter(QStringLiteral("ERRORE")).isEmpty()) << log.filter(QStringLiteral("ERRORE")).join(u'\n').toStdString();
        EXPECT_TRUE(log.filter(QStringLiteral("non CONSOLIDATO")).isEmpty());
        EXPECT_TRUE(KVTRigheLog(QStringLiteral("TKVTCalcolo"), 99).isEmpty());
        const QStringList dopo = Righe(numeri);
        EXPECT_EQ(dopo.size(), attese.size());
        for (qsizetype i = 0, diverse = 0; i < std::min(dopo.size(), attese.size()) && diverse < 5; ++i)
            if (dopo[i] != attese[i])
            {
                ADD_FAILURE() << "atteso " << attese[i].toStdString() << "\ntrovato " << dopo[i].toStdString();
                ++diverse;
            }
        figli.clear();
        prova.reset();
        ambiente->Attiva();
    }
}

KVT_SU_ENTRAMBI(ElaborazioneConcorrenteTest);
