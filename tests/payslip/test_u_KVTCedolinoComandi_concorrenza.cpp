#include "u_KVTCedolinoComandi.h"

#include "U_kvtcedolino.h"
#include "kvt_interazione_scriptata.h"
#include "kvt_test_archivio.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_test_support.h"
#include "u_KVTElaborazioneMassiva.h"
#include "u_KVTInterazione.h"

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>

// The payslip window's compute command and a batch run of another workstation (a process of its
// own, kvt_elaborazione_figlio) over the same contract at once. Whichever of them reaches a month
// first computes it; the other finds it consolidated and leaves it. Every month ends consolidated,
// computed once, with the rows of a single run; neither side reports a failure, and the window
// never turns a month the batch consolidated back to open.

namespace
{
using namespace kvt_cedolini;
constexpr int kAnno = 2025;

/// The batch run in its own process over January to December.
class Lotto
{
  public:
    Lotto(const QString& cartella, const QString& numero, bool attendi, int sosta = 0)
    {
        QStringList argomenti;
        if (attendi)
            argomenti << QStringLiteral("--attendi");
        if (sosta > 0)
            argomenti << QStringLiteral("--sosta") << QString::number(sosta);
        argomenti << cartella << QStringLiteral("1") << QString::number(kAnno) << QStringLiteral("12")
                  << QString::number(kAnno) << numero;
        m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_processo.start(QStringLiteral(KVT_ELABORAZIONE_FIGLIO), argomenti);
    }

    QProcess& Processo() { return m_processo; }

    /// Waits for an output line beginning with `inizio`; false after a minute or when the process
    /// has ended without it.
    bool Attendi(const QString& inizio)
    {
        QElapsedTimer orologio;
        orologio.start();
        const auto trovata = [&]
        {
            const QStringList righe = Righe();
            return std::any_of(righe.begin(), righe.end(), [&](const QString& r) { return r.startsWith(inizio); });
        };
        while (!trovata())
        {
            if (orologio.elapsed() > 60000)
                return false;
            if (!m_processo.waitForReadyRead(200) && m_processo.state() == QProcess::NotRunning)
                return trovata();
        }
        return true;
    }

    void Via()
    {
        m_processo.write("VIA\n");
        m_processo.waitForBytesWritten(5000);
    }

    QStringList Righe()
    {
        m_uscita += m_processo.readAllStandardOutput();
        return QString::fromUtf8(m_uscita).split(u'\n', Qt::SkipEmptyParts);
    }

  private:
    QProcess m_processo;
    QByteArray m_uscita;
};

/// The scripted interaction whose progress windows run a hook at each step of the window's run,
/// before the month's unit of work opens: what another workstation does while the user watches
/// the progress.
class InterazioneConPasso : public TKVTInterazioneScriptata
{
  public:
    std::function<void(const QString&)> AlPasso;
    /// The steps announced by the window's run ("Elaborazione cedolini").
    int PassiAnnunciati = -1;

    std::unique_ptr<IKVTProgresso> NuovoProgresso() override
    {
        class Progresso : public IKVTProgresso
        {
          public:
            Progresso(InterazioneConPasso& i, std::unique_ptr<IKVTProgresso> base) : m_i(i), m_base(std::move(base)) {}
            void Avvia(const QString& causa, int passi) override
            {
                m_finestra = causa == QLatin1String("Elaborazione cedolini");
                if (m_finestra)
                    m_i.PassiAnnunciati = passi;
                m_base->Avvia(causa, passi);
            }
            bool Avanza(const QString& testo) override
            {
                if (m_finestra && m_i.AlPasso)
                    m_i.AlPasso(testo);
                return m_base->Avanza(testo);
            }
            void Registra(const QString& riga) override { m_base->Registra(riga); }
            void Termina(const QString& esito) override { m_base->Termina(esito); }

          private:
            InterazioneConPasso& m_i;
            std::unique_ptr<IKVTProgresso> m_base;
            bool m_finestra = false;
        };
        return std::make_unique<Progresso>(*this, TKVTInterazioneScriptata::NuovoProgresso());
    }
};

QString Mm(int mese)
{
    return QStringLiteral("%1/%2").arg(mese, 2, 10, QLatin1Char('0')).arg(kAnno);
}

/// The batch run of January to December in this process: the rows a single run leaves.
void LottoQui(const QString& numero, int finoA)
{
    TKVTElaborazioneMassiva e;
    e.ApriLog = false;
    ASSERT_TRUE(e.Elabora({numero}, 1, kAnno, finoA, kAnno));
}
} // namespace

class ComandiLottoConcorrenzaTest : public KVTTestAmministratore
{
  protected:
    void SetUp() override
    {
        KVTTestAmministratore::SetUp();
        KVTImpostaInterazione(&conPasso);
    }
    void TearDown() override
    {
        KVTImpostaInterazione(&interazione);
        KVTTestAmministratore::TearDown();
    }
    InterazioneConPasso conPasso;
};

// The cases, each from January to June computed by the batch and consolidated:
//  - the open months July to December planned by the window (an older month shown), the batch run
//    of the other workstation consolidating them all before the window's first month;
//  - June, the newest month, shown and computed again, the batch run issuing and consolidating
//    July to December before the window's month (the window would consolidate June and reopen
//    every month after it);
//  - the batch inside the unit of work of July, holding its lock, when the window plans its months
//    and reaches July; from August on the two race freely;
//  - the batch released at the window's first month (July), racing it from there.
TEST_P(ComandiLottoConcorrenzaTest, TheWindowAndABatchRunOverTheSameContract)
{
    enum class Intreccio
    {
        LottoPrimaDelMese,
        UltimoRicalcolato,
        LottoNelMese,
        Insieme,
    };
    struct Caso
    {
        const char* nome;
        Intreccio intreccio;
    };
    const Caso casi[] = {
        {"batch between the window's plan and its months", Intreccio::LottoPrimaDelMese},
        {"newest month again, batch issues the months after it", Intreccio::UltimoRicalcolato},
        {"batch inside July's unit when the window reaches July", Intreccio::LottoNelMese},
        {"batch released at the window's first month", Intreccio::Insieme},
    };
    const QString n = kvt_calcolo::Registra(ContrattoLotto(0, kAnno)).NumContratto;
    ASSERT_FALSE(n.isEmpty());

    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        std::unique_ptr<KVTAmbienteTest> prova = ambiente->Copia();
        LottoQui(n, 6);
        if (caso.intreccio != Intreccio::UltimoRicalcolato)
            Emetti(n, 6); // July to December issued, open
        ASSERT_FALSE(HasFatalFailure());
        const int righeLog = static_cast<int>(KVTRigheLog(TKVTElaborazioneMassiva::Sorgente, 2).size());

        // A single batch run from here: the rows both at once must leave.
        QStringList attese;
        {
            std::unique_ptr<KVTAmbienteTest> singola = prova->Copia();
            LottoQui(n, 12);
            ASSERT_FALSE(HasFatalFailure());
            attese = Archivio(n, false);
        }
        prova->Attiva();
        ASSERT_EQ(attese.filter(QStringLiteral("tb_Cedolini:")).size(), 12);

        TKVTCedolinoComandi comandi;
        const bool ultimo = caso.intreccio == Intreccio::UltimoRicalcolato;
        std::unique_ptr<Lotto> lotto;
        QStringList passi;
        bool luglioInCorso = false;
        switch (caso.intreccio)
        {
        case Intreccio::LottoPrimaDelMese:
        case Intreccio::UltimoRicalcolato:
            // The whole batch run, from start to end, while the window shows its first step.
            conPasso.AlPasso = [&](const QString& testo)
            {
                passi << testo;
                if (lotto)
                    return;
                lotto = std::make_unique<Lotto>(prova->Cartella(), n, false);
                EXPECT_TRUE(lotto->Processo().waitForFinished(300000));
            };
            break;
        case Intreccio::LottoNelMese:
            // The batch waits inside July's unit; the window plans while it is there.
            lotto = std::make_unique<Lotto>(prova->Cartella(), n, false, 1500);
            ASSERT_TRUE(lotto->Attendi(QStringLiteral("+ ") + n + u' ' + Mm(7)));
            luglioInCorso = !lotto->Righe().contains(QStringLiteral("- ") + n + u' ' + Mm(7));
            conPasso.AlPasso = [&](const QString& testo) { passi << testo; };
            break;
        case Intreccio::Insieme:
            lotto = std::make_unique<Lotto>(prova->Cartella(), n, true);
            ASSERT_TRUE(lotto->Attendi(QStringLiteral("PRONTO")));
            conPasso.AlPasso = [&](const QString& testo)
            {
                if (passi.isEmpty())
                {
                    lotto->Via();
                    EXPECT_TRUE(lotto->Attendi(QStringLiteral("INIZIO ")));
                }
                passi << testo;
            };
            break;
        }
        conPasso.Messaggi.clear();
        conPasso.TipiMessaggi.clear();
        conPasso.Domande.clear();
        // The first press after the window opened asks nothing; the newest month computed again
        // asks nothing either.
        const bool riuscito = comandi.Elabora(n, ultimo, ultimo);
        conPasso.AlPasso = nullptr;
        ASSERT_TRUE(lotto);
        ASSERT_TRUE(lotto->Processo().state() == QProcess::NotRunning || lotto->Processo().waitForFinished(300000));
        EXPECT_EQ(lotto->Processo().exitCode(), 0) << lotto->Righe().join(u'\n').toStdString();

        // Both sides report success; the window asks nothing (it is the first press, or the newest
        // month computed again).
        EXPECT_TRUE(riuscito) << comandi.Errore().toStdString();
        EXPECT_EQ(comandi.Esito(), TKVTCedolinoComandi::TKVTEsito::Completato);
        EXPECT_TRUE(conPasso.Domande.isEmpty());
        EXPECT_TRUE(conPasso.TipiMessaggi.indexOf(TKVTTipoMessaggio::Errore) < 0) << conPasso.Messaggi.join(u'\n').toStdString();

        // How the two met, as forced.
        QList<QDate> luglioInPoi;
        for (int m = 7; m <= 12; ++m)
            luglioInPoi << QDate(kAnno, m, 1);
        switch (caso.intreccio)
        {
        case Intreccio::LottoPrimaDelMese:
            // Planned July to December while they were open; each found consolidated under its lock.
            EXPECT_EQ(conPasso.PassiAnnunciati, 6);
            EXPECT_EQ(passi.size(), 6);
            EXPECT_EQ(comandi.Elaborati(), 0);
            EXPECT_EQ(comandi.Saltati(), luglioInPoi);
            ASSERT_FALSE(conPasso.Messaggi.isEmpty());
            EXPECT_EQ(conPasso.Messaggi.last(),
                      QStringLiteral("I cedolini di Luglio 2025, Agosto 2025, Settembre 2025, Ottobre 2025, Novembre "
                                     "2025, Dicembre 2025 sono stati nel frattempo elaborati e consolidati da un'altra "
                                     "postazione: non sono stati elaborati di nuovo."));
            break;
        case Intreccio::UltimoRicalcolato:
            // June was the newest month when planned; July to December consolidated after it, June
            // is left as it is.
            EXPECT_EQ(passi, QStringList{QStringLiteral("Elaboro Contratto: ") + n + " - Anno: 2025 - Mese: 06"});
            EXPECT_EQ(comandi.Elaborati(), 0);
            EXPECT_EQ(comandi.Saltati(), QList<QDate>{QDate(kAnno, 6, 1)});
            ASSERT_FALSE(conPasso.Messaggi.isEmpty());
            EXPECT_TRUE(conPasso.Messaggi.last().startsWith(
                QStringLiteral("Il cedolino di Giugno 2025 non è stato elaborato: i cedolini successivi sono già "
                               "consolidati")))
                << conPasso.Messaggi.last().toStdString();
            break;
        case Intreccio::LottoNelMese:
            // The window planned July open while the batch was inside July's unit, and found it
            // consolidated once it had July's lock.
            EXPECT_TRUE(luglioInCorso);
            EXPECT_EQ(conPasso.PassiAnnunciati, 6);
            ASSERT_FALSE(comandi.Saltati().isEmpty());
            EXPECT_EQ(comandi.Saltati().first(), QDate(kAnno, 7, 1));
            EXPECT_EQ(comandi.Elaborati() + comandi.Saltati().size(), 6);
            break;
        case Intreccio::Insieme:
            EXPECT_EQ(conPasso.PassiAnnunciati, 6);
            EXPECT_EQ(comandi.Elaborati() + comandi.Saltati().size(), 6);
            break;
        }
        std::cout << "[ window   ] " << caso.nome << ": computed " << comandi.Elaborati() << ", left "
                  << comandi.Saltati().size() << std::endl;

        // Every month consolidated, computed once by one of the two, with the rows of a single run.
        EXPECT_EQ(Stati(n), (QStringList{"01 CONSOLIDATO", "02 CONSOLIDATO", "03 CONSOLIDATO", "04 CONSOLIDATO",
                                         "05 CONSOLIDATO", "06 CONSOLIDATO", "07 CONSOLIDATO", "08 CONSOLIDATO",
                                         "09 CONSOLIDATO", "10 CONSOLIDATO", "11 CONSOLIDATO", "12 CONSOLIDATO"}));
        const QStringList lotti = KVTRigheLog(TKVTElaborazioneMassiva::Sorgente, 2).mid(righeLog);
        const QStringList finestra = KVTRigheLog(TKVTCedolinoComandi::Sorgente, 1);
        for (int m = 7; m <= 12; ++m)
        {
            const int volte =
                static_cast<int>(lotti.filter(QStringLiteral("Contratto %1: Elaborazione cedolino %2").arg(n, Mm(m))).size() +
                                 finestra.filter(QStringLiteral("CEDOLINO %1: Elaborato %2").arg(n, Mm(m))).size());
            EXPECT_EQ(volte, 1) << m;
        }
        EXPECT_TRUE(finestra.filter(QStringLiteral("Elaborato 06/")).isEmpty());
        EXPECT_TRUE(lotti.filter(QStringLiteral("ERRORE")).isEmpty()) << lotti.join(u'\n').toStdString();
        EXPECT_TRUE(lotti.filter(QStringLiteral("non CONSOLIDATO")).isEmpty()) << lotti.join(u'\n').toStdString();
        EXPECT_TRUE(KVTRigheLog(TKVTCedolinoComandi::Sorgente, 99).isEmpty());
        EXPECT_TRUE(KVTRigheLog(QStringLiteral("TKVTCalcolo"), 99).isEmpty());
        const QStringList dopo = Archivio(n, false);
        EXPECT_EQ(dopo.size(), attese.size());
        for (qsizetype i = 0, diverse = 0; i < std::min(dopo.size(), attese.size()) && diverse < 5; ++i)
            if (dopo[i] != attese[i])
            {
                ADD_FAILURE() << "atteso " << attese[i].toStdString() << "\ntrovato " << dopo[i].toStdString();
                ++diverse;
            }
        lotto.reset();
        prova.reset();
        ambiente->Attiva();
    }
}

TEST_P(ComandiLottoConcorrenzaTest, AMonthDeletedByAnotherWorkstationMeanwhileIsToldAndLeft)
{
    const QString n = kvt_calcolo::Registra(ContrattoLotto(0, kAnno)).NumContratto;
    ASSERT_FALSE(n.isEmpty());
    Emetti(n, 3); // January to March issued, open
    ASSERT_FALSE(HasFatalFailure());
    // While the window computes January, another workstation deletes March.
    bool cancellato = false;
    conPasso.AlPasso = [&](const QString&)
    {
        if (cancellato)
            return;
        cancellato = true;
        EXPECT_TRUE(TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Cedolini WHERE Contratti_Num = ? AND Data = ?"),
                                         1, {n, QDate(kAnno, 3, 1)}));
    };
    conPasso.Messaggi.clear();
    TKVTCedolinoComandi comandi;
    EXPECT_TRUE(comandi.Elabora(n, false, false));
    conPasso.AlPasso = nullptr;
    EXPECT_EQ(comandi.Elaborati(), 2);
    EXPECT_EQ(comandi.Saltati(), QList<QDate>{QDate(kAnno, 3, 1)});
    ASSERT_FALSE(conPasso.Messaggi.isEmpty());
    EXPECT_EQ(conPasso.Messaggi.last(), QStringLiteral("Il cedolino di Marzo 2025 è stato nel frattempo cancellato da "
                                                       "un'altra postazione: non è stato elaborato."));
    EXPECT_EQ(KVTRigheLog(TKVTCedolinoComandi::Sorgente, 1).filter(QStringLiteral("non più presente")).size(), 1);
}

KVT_SU_ENTRAMBI(ComandiLottoConcorrenzaTest);
