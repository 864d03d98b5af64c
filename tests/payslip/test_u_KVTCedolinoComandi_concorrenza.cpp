#include "u_KVTCedolinoComandi.h"

#include "U_kvtcedolino.h"
#include "kvt_interazione_scriptata.h"
#include "kvt_test_archivio.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_test_figlio.h"
#include "kvt_test_support.h"
#include "U_kvtcontratti.h"
#include "u_KVTElaborazioneMassiva.h"
#include "u_KVTInterazione.h"

#include <QMap>
#include <QProcess>
#include <atomic>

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
        KVTLottoQui(n, 6);
        if (caso.intreccio != Intreccio::UltimoRicalcolato)
            Emetti(n, 6); // July to December issued, open
        ASSERT_FALSE(HasFatalFailure());
        const int righeLog = static_cast<int>(KVTRigheLog(TKVTElaborazioneMassiva::Sorgente, 2).size());

        // A single batch run from here: the rows both at once must leave.
        QStringList attese;
        {
            std::unique_ptr<KVTAmbienteTest> singola = prova->Copia();
            KVTLottoQui(n, 12);
            ASSERT_FALSE(HasFatalFailure());
            attese = Archivio(n, false);
        }
        prova->Attiva();
        ASSERT_EQ(attese.filter(QStringLiteral("tb_Cedolini:")).size(), 12);

        TKVTCedolinoComandi comandi;
        const bool ultimo = caso.intreccio == Intreccio::UltimoRicalcolato;
        std::unique_ptr<KVTFiglio> lotto;
        QStringList passi;
        bool luglioInCorso = false;
        std::atomic<bool> primoPasso{false};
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
                lotto = std::make_unique<KVTFiglio>(prova->Cartella(), n, KVTFiglio::Opzioni());
                EXPECT_TRUE(lotto->Processo().waitForFinished(300000));
            };
            break;
        case Intreccio::LottoNelMese:
            // The batch waits inside July's unit; the window plans while it is there, and the
            // batch goes on once the window has planned (its first step) or waits for a lock.
            lotto = std::make_unique<KVTFiglio>(prova->Cartella(), n, KVTFiglio::Opzioni().TenutoNelMese());
            ASSERT_TRUE(lotto->Attendi(QStringLiteral("+ ") + n + u' ' + Mm(7)));
            luglioInCorso = !lotto->Righe().contains(QStringLiteral("- ") + n + u' ' + Mm(7));
            conPasso.AlPasso = [&](const QString& testo)
            {
                passi << testo;
                primoPasso = true;
            };
            break;
        case Intreccio::Insieme:
            lotto = std::make_unique<KVTFiglio>(prova->Cartella(), n, KVTFiglio::Opzioni().InAttesa());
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
        // asks first, naming the month.
        const auto elabora = [&] { return comandi.Elabora(n, ultimo, ultimo); };
        const bool riuscito = caso.intreccio == Intreccio::LottoNelMese
                                  ? lotto->ViaQuandoAtteso(elabora, [&] { return primoPasso.load(); })
                                  : elabora();
        conPasso.AlPasso = nullptr;
        ASSERT_TRUE(lotto);
        ASSERT_TRUE(lotto->Processo().state() == QProcess::NotRunning || lotto->Processo().waitForFinished(300000));
        EXPECT_EQ(lotto->Processo().exitCode(), 0) << lotto->Righe().join(u'\n').toStdString();

        // Both sides report success; the window asks only before computing the newest month again.
        EXPECT_TRUE(riuscito) << comandi.Errore().toStdString();
        EXPECT_EQ(comandi.Esito(), TKVTCedolinoComandi::TKVTEsito::Completato);
        if (ultimo)
        {
            ASSERT_EQ(conPasso.Domande.size(), 1);
            EXPECT_TRUE(conPasso.Domande.first().contains(
                QStringLiteral(" è già elaborato e consolidato: verrà elaborato di nuovo, continuare?")))
                << conPasso.Domande.first().toStdString();
        }
        else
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

// Two workstations press "Elabora" on one contract at once, the other one a process of its own
// running the window's command. Both bring the seniority increments up to date first, which
// queue up on the contract's lock: the second finds the rows of the first instead of inserting them
// again. Forced: this workstation holds the increments' unit of work (rows inserted, not committed)
// while the other one starts and waits for it; then both go on freely. Free: both released at
// once. Every month is computed once, by one of the two, with the rows and the increments of a
// single press; neither reports an error. A workstation that planned a month and found it done by
// the other meanwhile says so in words; one that read its plan when the other had already
// consolidated some months plans the rest only, and has nothing to tell of those (as for months
// computed the day before); one that found nothing left says there is nothing to compute.
TEST_P(ComandiLottoConcorrenzaTest, TwoWorkstationsPressElaboraOnOneContractAtOnce)
{
    const QString n = kvt_calcolo::Registra(ContrattoLotto(0, kAnno)).NumContratto;
    ASSERT_FALSE(n.isEmpty());
    Emetti(n, 6);
    ASSERT_FALSE(HasFatalFailure());
    const auto scatti = [&n]
    {
        QStringList righe;
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT DataScatto, Numero, Valore, ValoreTotale, ValidoFinoAl FROM tb_Scatti WHERE "
                               "Contratto_Num = ? ORDER BY DataScatto"),
                {n});
        for (db.First(); !db.Eof(); db.Next())
            righe << db.Fields(0).AsString() + u'|' + db.Fields(1).AsString() + u'|' + db.Fields(2).AsString() +
                         u'|' + db.Fields(3).AsString() + u'|' + db.Fields(4).AsString();
        return righe;
    };
    ASSERT_TRUE(scatti().isEmpty()); // never stored: both presses insert them
    QStringList attese, scattiAttesi;
    {
        std::unique_ptr<KVTAmbienteTest> singola = ambiente->Copia();
        ASSERT_TRUE(TKVTCedolinoComandi().Elabora(n, false, false));
        attese = Archivio(n, false);
        scattiAttesi = scatti();
    }
    ambiente->Attiva();
    ASSERT_FALSE(scattiAttesi.isEmpty());
    const QString giaFatto = QStringLiteral("da un'altra postazione");
    const QString nienteDaFare = QStringLiteral("Non ci sono cedolini da elaborare");

    for (const bool forzato : {true, false, false})
    {
        SCOPED_TRACE(forzato ? "increments held by this workstation" : "both released at once");
        std::unique_ptr<KVTAmbienteTest> prova = ambiente->Copia();
        KVTFiglio altra(prova->Cartella(), n, KVTFiglio::Opzioni().InAttesa().DellaFinestra());
        ASSERT_TRUE(altra.Attendi(QStringLiteral("PRONTO")));
        if (forzato)
        {
            TKVTTransazione transazione;
            const QDate giugno(kAnno, 6, 1);
            ASSERT_TRUE(TKVTContratti().AggiornaScatti(Revisione(n, giugno), giugno));
            altra.Via();
            // The other workstation reaches the increments and waits: on PostgreSQL for a lock this
            // unit holds, on SQLite for the database's write lock (its wait seen in the process).
            EXPECT_TRUE(KVTAttendiFinche([&] { return altra.AttendeUnBlocco(); }, 30000));
            transazione.Commit();
        }
        else
            altra.Via();
        conPasso.Messaggi.clear();
        conPasso.PassiAnnunciati = -1;
        TKVTCedolinoComandi comandi;
        EXPECT_TRUE(comandi.Elabora(n, false, false)) << comandi.Errore().toStdString();
        EXPECT_EQ(altra.Fine(), 0) << altra.Messaggi().toStdString();
        const QStringList fine = altra.Righe().filter(QStringLiteral("FINE "));
        ASSERT_EQ(fine.size(), 1);
        const int suoi = fine.first().section(u' ', 2).toInt();
        const QStringList pianoAltra = altra.Righe().filter(QStringLiteral("PIANO "));
        ASSERT_LE(pianoAltra.size(), 1);
        const int pianificatiAltra = pianoAltra.isEmpty() ? 0 : pianoAltra.first().section(u' ', 1).toInt();
        const int pianificatiQui = std::max(conPasso.PassiAnnunciati, 0);
        std::cout << "[ presses  ] here " << comandi.Elaborati() << " of " << pianificatiQui << ", there " << suoi
                  << " of " << pianificatiAltra << std::endl;

        EXPECT_EQ(comandi.Elaborati() + suoi, 6);
        const QStringList elaborati = KVTRigheLog(TKVTCedolinoComandi::Sorgente, 1);
        for (int m = 1; m <= 6; ++m)
            EXPECT_EQ(elaborati.filter(QStringLiteral("CEDOLINO %1: Elaborato %2").arg(n, Mm(m))).size(), 1) << m;
        for (const char* sorgente : {"Tform_KVTCedolino", "TKVTCalcolo", "TKVTScatti"})
            EXPECT_TRUE(KVTRigheLog(QString::fromLatin1(sorgente), 99).isEmpty()) << sorgente;
        EXPECT_EQ(DifferenzeArchivio(attese, Archivio(n, false)).toStdString(), "");
        EXPECT_EQ(scatti(), scattiAttesi);
        // Each workstation's words against its own plan: months planned and not computed were
        // found done by the other and are told; an empty plan is told as nothing to compute; a
        // plan carried out whole tells nothing.
        const auto verifica = [&](const char* chi, int pianificati, int fatti, const QString& messaggi)
        {
            SCOPED_TRACE(chi);
            EXPECT_LE(fatti, pianificati);
            EXPECT_EQ(messaggi.contains(giaFatto), fatti < pianificati) << messaggi.toStdString();
            EXPECT_EQ(messaggi.contains(nienteDaFare), pianificati == 0) << messaggi.toStdString();
        };
        verifica("here", pianificatiQui, comandi.Elaborati(), conPasso.Messaggi.join(u'\n'));
        verifica("there", pianificatiAltra, suoi, altra.Messaggi());
        // The months one did not plan were consolidated by the other before it read its plan.
        EXPECT_GE(pianificatiQui + pianificatiAltra, 6);
        prova.reset();
        ambiente->Attiva();
    }
}

KVT_SU_ENTRAMBI(ComandiLottoConcorrenzaTest);
