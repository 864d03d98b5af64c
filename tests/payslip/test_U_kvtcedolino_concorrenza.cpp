#include "U_kvtcedolino.h"

#include "kvt_interazione_scriptata.h"
#include "kvt_test_archivio.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_test_figlio.h"
#include "kvt_test_support.h"
#include "U_kvtcontratti.h"
#include "u_KVTCedolinoAzioni.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTElaborazioneMassiva.h"
#include "u_KVTGlobali.h"
#include "u_KVTLog.h"

#include <QDateTime>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

// Deleting months of a contract, and changing a month on its page, while the batch run of another
// workstation (a process of its own, kvt_elaborazione_figlio) works on the same contract. The
// months never have a gap, every consolidated month has its payslip lines, the rows are those of a
// single run of what is left, and neither side reports what did not happen.

namespace
{
using namespace kvt_cedolini;
constexpr int kAnno = 2025;

QString Mm(int mese)
{
    return QStringLiteral("%1/%2").arg(mese, 2, 10, QLatin1Char('0')).arg(kAnno);
}

/// What is wrong with the contract's months: a month missing after January or between two
/// months, a month left open, a consolidated month without payslip lines.
QStringList Difetti(const QString& numero)
{
    QStringList difetti;
    int n = 0;
    QDate atteso(kAnno, 1, 1);
    for (const SKVTCedolino& c : TKVTCedolino().ElencoCedolini(numero, DataNulla(), n))
    {
        if (c.Data != atteso)
            difetti << QStringLiteral("manca ") + atteso.toString(QStringLiteral("MM/yyyy"));
        atteso = c.Data.addMonths(1);
        if (c.Stato != TKVTCedolino::StatoConsolidato)
            difetti << c.Data.toString(QStringLiteral("MM/yyyy")) + QStringLiteral(" aperto");
        else if (Valore(QStringLiteral("SELECT COUNT(*) FROM tb_Elaborato WHERE Contratto_Num = ? AND Mese = ? "
                                          "AND Anno = ?"),
                           {numero, c.Data.month(), c.Data.year()}) == 0)
            difetti << c.Data.toString(QStringLiteral("MM/yyyy")) + QStringLiteral(" consolidato senza righe");
    }
    return difetti;
}

int Mesi(const QString& numero)
{
    int n = 0;
    TKVTCedolino().ElencoCedolini(numero, DataNulla(), n);
    return n;
}

/// The batch run's lines (tb_Log, level 2) from the row `da` on.
QStringList RigheLotto(int da)
{
    return KVTRigheLog(TKVTElaborazioneMassiva::Sorgente, 2).mid(da);
}
} // namespace

class CancellazioneLottoTest : public KVTTestAmministratore
{
  protected:
    /// The contract's rows once a single batch run has consolidated January to `ultimo` (0: none)
    /// from `base`, the contract with no month; read on a copy, `base` then active again.
    QStringList Riferimento(const KVTAmbienteTest& base, const QString& numero, int ultimo)
    {
        if (!m_riferimenti.contains(ultimo))
        {
            std::unique_ptr<KVTAmbienteTest> copia = base.Copia();
            if (ultimo > 0)
                KVTLottoQui(numero, ultimo);
            m_riferimenti.insert(ultimo, Archivio(numero, false));
            copia.reset();
            base.Attiva();
        }
        return m_riferimenti.value(ultimo);
    }

    QMap<int, QStringList> m_riferimenti;
};

// May deleted (with every later month) while the batch run of another workstation goes over the
// year, January to June consolidated before: the batch held before July (June done), inside July's
// unit of work (July's lock held, July being computed), and after July (July done, August not
// begun). The deletion waits for the month in progress and takes it along; the batch meets the
// month before its own gone and stops that contract, saying so. January to April are left, as a
// single run of January to April leaves them. (From inside July the deletion follows the batch
// month by month until it catches it up, or, when the batch gets every lock first, as SQLite's
// waiting allows, until the batch has ended its year: either way nothing is left after April.)
TEST_P(CancellazioneLottoTest, DeletingMayWhileABatchRunGoesOverTheYear)
{
    struct Caso
    {
        const char* nome;
        KVTFiglio::Opzioni opzioni;
        const char* attesa;   // the line the batch is held at
        int cancellatoVisto;  // the month the batch finds gone; 0: any from July on, or none
    };
    const Caso casi[] = {
        {"batch held before July", KVTFiglio::Opzioni().FermoPrima(Mm(7)), "FERMO ", 6},
        {"batch inside July's unit of work", KVTFiglio::Opzioni().TenutoNelMese(), "+ ", 0},
        {"batch held after July", KVTFiglio::Opzioni().FermoPrima(Mm(8)), "FERMO ", 7},
    };
    const QString n = kvt_calcolo::Registra(ContrattoLotto(0, kAnno)).NumContratto;
    ASSERT_FALSE(n.isEmpty());
    const QStringList atteso = Riferimento(*ambiente, n, 4);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(atteso.filter(QStringLiteral("tb_Cedolini:")).size(), 4);

    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        std::unique_ptr<KVTAmbienteTest> prova = ambiente->Copia();
        KVTLottoQui(n, 6);
        ASSERT_FALSE(HasFatalFailure());
        const int righeLog = static_cast<int>(RigheLotto(0).size());

        KVTFiglio lotto(prova->Cartella(), n, caso.opzioni);
        ASSERT_TRUE(lotto.Attendi(QString::fromLatin1(caso.attesa) + n))
            << lotto.Righe().join(u'\n').toStdString() << lotto.Messaggi().toStdString();
        // Inside July's unit the deletion waits for it to end, which it does once the deletion is
        // seen waiting; held between months, the deletion does not wait.
        const auto elimina = [&] { return TKVTCedolino().EliminaCedolino(n, QDate(kAnno, 5, 1)); };
        if (caso.opzioni.Tieni)
            EXPECT_TRUE(lotto.ViaQuandoAtteso(elimina));
        else
            EXPECT_TRUE(elimina());
        if (!caso.opzioni.Ferma.isEmpty())
            lotto.Via();
        const int uscita = lotto.Fine();

        EXPECT_EQ(Stati(n), (QStringList{"01 CONSOLIDATO", "02 CONSOLIDATO", "03 CONSOLIDATO", "04 CONSOLIDATO"}));
        EXPECT_TRUE(Difetti(n).isEmpty()) << Difetti(n).join(u' ').toStdString();
        const QStringList righe = RigheLotto(righeLog);
        const QStringList interrotto = righe.filter(QStringLiteral("cancellato nel frattempo"));
        const QString testo = QStringLiteral("Contratto %1: Cedolino %2 cancellato nel frattempo da un'altra "
                                             "postazione: elaborazione del contratto interrotta");
        if (caso.cancellatoVisto > 0)
        {
            EXPECT_EQ(uscita, 1);
            EXPECT_EQ(interrotto, QStringList{testo.arg(n, Mm(caso.cancellatoVisto))}) << righe.join(u'\n').toStdString();
        }
        else if (uscita == 0)
            EXPECT_TRUE(interrotto.isEmpty()) << righe.join(u'\n').toStdString();
        else
        {
            // Stopped at the month after the last one it consolidated.
            EXPECT_EQ(uscita, 1);
            const QStringList fatti = righe.filter(QStringLiteral("Elaborazione cedolino "));
            ASSERT_FALSE(fatti.isEmpty());
            EXPECT_EQ(interrotto, QStringList{testo.arg(n, fatti.last().right(7))}) << righe.join(u'\n').toStdString();
        }
        std::cout << "[ deletion ] " << caso.nome << ": the batch " << (uscita == 0 ? "ended its year" : "stopped")
                  << std::endl;
        EXPECT_EQ(DifferenzeArchivio(atteso, Archivio(n, false)).toStdString(), "");
        prova.reset();
        ambiente->Attiva();
    }
}

// Free rounds: the batch run from January, a month deleted as soon as the batch is seen working on
// a later one. Whatever the interleaving, the months left have no gap, all consolidated with their
// lines, and are those of a single run; a batch that did not end its year says why.
TEST_P(CancellazioneLottoTest, FreeRoundsOfADeletionAndABatchRun)
{
    const QString n = kvt_calcolo::Registra(ContrattoLotto(1, kAnno)).NumContratto;
    ASSERT_FALSE(n.isEmpty());
    QRandomGenerator caso(KVTSeme());
    for (int giro = 0; giro < 3; ++giro)
    {
        const int lavora = caso.bounded(3, 10);         // the month the batch is seen working on
        const int cancella = caso.bounded(2, lavora + 1); // the month deleted, not after it
        SCOPED_TRACE(QStringLiteral("giro %1: cancellato %2 mentre il lotto elabora %3")
                         .arg(giro)
                         .arg(Mm(cancella), Mm(lavora))
                         .toStdString());
        const QStringList atteso = Riferimento(*ambiente, n, cancella - 1);
        ASSERT_FALSE(HasFatalFailure());
        std::unique_ptr<KVTAmbienteTest> prova = ambiente->Copia();
        const int righeLog = static_cast<int>(RigheLotto(0).size());
        KVTFiglio lotto(prova->Cartella(), n, KVTFiglio::Opzioni());
        ASSERT_TRUE(lotto.Attendi(QStringLiteral("+ ") + n + u' ' + Mm(lavora)))
            << lotto.Righe().join(u'\n').toStdString();
        EXPECT_TRUE(TKVTCedolino().EliminaCedolino(n, QDate(kAnno, cancella, 1)));
        const int uscita = lotto.Fine();

        EXPECT_TRUE(Difetti(n).isEmpty()) << Difetti(n).join(u' ').toStdString();
        // The batch had passed the month deleted: nothing from it on is left, and what is left is
        // what a single run leaves.
        EXPECT_EQ(Mesi(n), cancella - 1);
        EXPECT_EQ(DifferenzeArchivio(atteso, Archivio(n, false)).toStdString(), "");
        const QStringList righe = RigheLotto(righeLog);
        if (uscita == 0)
        {
            // It had ended its year before the deletion: it computed every month.
            EXPECT_EQ(lotto.Righe().filter(QRegularExpression(QStringLiteral("^FINE \\d+ 12$"))).size(), 1)
                << lotto.Righe().join(u'\n').toStdString();
            EXPECT_TRUE(righe.filter(QStringLiteral("cancellato")).isEmpty()) << righe.join(u'\n').toStdString();
        }
        else
        {
            // It stopped at the month after the last one left, and said why.
            EXPECT_EQ(uscita, 1);
            EXPECT_EQ(righe.filter(QStringLiteral(" cancellato nel frattempo da un'altra postazione")).size(), 1)
                << righe.join(u'\n').toStdString();
        }
        std::cout << "[ round    ] " << giro << ": " << Mm(cancella).toStdString() << " deleted at "
                  << Mm(lavora).toStdString() << ", the batch " << (uscita == 0 ? "had ended its year" : "stopped")
                  << std::endl;
        prova.reset();
        ambiente->Attiva();
    }
}

namespace
{
/// The rows left in any table under the contract's number.
int RigheDelContratto(const QString& numero)
{
    const std::pair<const char*, const char*> tabelle[] = {
        {"tb_Contratti", "NumContratto"},          {"tb_OrariLavoroDip", "Contratti_NumContratto"},
        {"tb_Scatti", "Contratto_Num"},            {"tb_Cedolini", "Contratti_Num"},
        {"tb_Movimenti", "Contratto_Num"},         {"tb_Elaborato", "Contratto_Num"},
        {"tb_MovimentiForzature", "Contratto_Num"},
    };
    int righe = 0;
    for (const auto& [tabella, colonna] : tabelle)
        righe += static_cast<int>(Valore(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                             .arg(QLatin1String(tabella), QLatin1String(colonna)),
                                         {numero}));
    return righe;
}

/// Deletes the contract as the contract window does (its one revision, and with it everything).
bool EliminaContratto(const QString& numero)
{
    return TKVTContratti().EliminaContratto(Revisione(numero, QDate(kAnno, 1, 1)), false);
}
} // namespace

// The contract deleted in the contract window while the batch run of another workstation goes over
// its year, January to June consolidated before: the batch held before July, inside July's unit of
// work and after July, then free rounds deleting as soon as the batch is seen working on a month.
// The deletion waits for the month in progress and removes it too: no row of the contract is left,
// whatever the interleaving. A batch that meets the contract gone stops it and says so; one that
// ended its year first ran every month.
TEST_P(CancellazioneLottoTest, DeletingTheContractWhileABatchRunGoesOverTheYearLeavesNoRowOfIt)
{
    struct Caso
    {
        std::string nome;
        KVTFiglio::Opzioni opzioni;
        QString attesa;
        bool primaDelLotto; // January to June consolidated before the batch starts
    };
    const QString n = kvt_calcolo::Registra(ContrattoLotto(2, kAnno)).NumContratto;
    ASSERT_FALSE(n.isEmpty());
    std::vector<Caso> casi = {
        {"batch held before July", KVTFiglio::Opzioni().FermoPrima(Mm(7)), QStringLiteral("FERMO ") + n, true},
        {"batch inside July's unit of work", KVTFiglio::Opzioni().TenutoNelMese(), QStringLiteral("+ ") + n, true},
        {"batch held after July", KVTFiglio::Opzioni().FermoPrima(Mm(8)), QStringLiteral("FERMO ") + n, true},
    };
    QRandomGenerator caso(KVTSeme());
    for (int giro = 0; giro < 3; ++giro)
    {
        const int lavora = caso.bounded(1, 13); // the month the batch is seen working on
        casi.push_back({"free round " + std::to_string(giro) + ": deleted while the batch works on " +
                            Mm(lavora).toStdString(),
                        KVTFiglio::Opzioni(), QStringLiteral("+ ") + n + u' ' + Mm(lavora), false});
    }
    const QString testo = QStringLiteral("Contratto %1: Contratto cancellato nel frattempo da un'altra postazione: "
                                         "elaborazione del contratto interrotta")
                              .arg(n);
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<KVTAmbienteTest> prova = ambiente->Copia();
        if (c.primaDelLotto)
            KVTLottoQui(n, 6);
        ASSERT_FALSE(HasFatalFailure());
        const int righeLog = static_cast<int>(RigheLotto(0).size());
        ASSERT_GT(RigheDelContratto(n), 0);

        KVTFiglio lotto(prova->Cartella(), n, c.opzioni);
        ASSERT_TRUE(lotto.Attendi(c.attesa)) << lotto.Righe().join(u'\n').toStdString()
                                             << lotto.Messaggi().toStdString();
        if (c.opzioni.Tieni)
            EXPECT_TRUE(lotto.ViaQuandoAtteso([&] { return EliminaContratto(n); }));
        else
            EXPECT_TRUE(EliminaContratto(n));
        if (!c.opzioni.Ferma.isEmpty())
            lotto.Via();
        const int uscita = lotto.Fine();

        EXPECT_EQ(RigheDelContratto(n), 0);
        const QStringList righe = RigheLotto(righeLog);
        const QStringList interrotto = righe.filter(QStringLiteral("cancellato nel frattempo"));
        if (uscita == 0)
        {
            // It had ended its year before the deletion took the last month.
            EXPECT_EQ(lotto.Righe().filter(QRegularExpression(QStringLiteral("^FINE \\d+ \\d+$"))).size(), 1);
            EXPECT_TRUE(interrotto.isEmpty()) << righe.join(u'\n').toStdString();
        }
        else
        {
            EXPECT_EQ(uscita, 1);
            EXPECT_EQ(interrotto, QStringList{testo}) << righe.join(u'\n').toStdString();
        }
        if (!c.opzioni.Ferma.isEmpty())
        {
            EXPECT_EQ(uscita, 1);
        }
        std::cout << "[ contract ] " << c.nome << ": the batch " << (uscita == 0 ? "ended its year" : "stopped")
                  << std::endl;
        prova.reset();
        ambiente->Attiva();
    }
}

// Another workstation keeps July's unit of work open past the longest wait (set short here): the
// issue of July, the deletion of May and the deletion of the contract each end, once the wait is
// over, with the message that names what is busy, and write nothing; the other workstation then
// ends its work as if they had never been tried.
TEST_P(CancellazioneLottoTest, ACommandWaitingPastTheLongestWaitSaysWhatIsBusyAndWritesNothing)
{
    const QString n = kvt_calcolo::Registra(ContrattoLotto(0, kAnno)).NumContratto;
    ASSERT_FALSE(n.isEmpty());
    const QStringList atteso = Riferimento(*ambiente, n, 7);
    ASSERT_FALSE(HasFatalFailure());
    KVTLottoQui(n, 6);
    ASSERT_FALSE(HasFatalFailure());
    const QDate luglio(kAnno, 7, 1);
    const SKVTDatiContratto revisione = Revisione(n, luglio);
    const QString occupato = QStringLiteral(" è in elaborazione su un'altra postazione: riprovare tra poco.");

    TKVTBlocchi::ImpostaAttesaBlocchi(300);
    struct Ripristino
    {
        ~Ripristino() { TKVTBlocchi::ImpostaAttesaBlocchi(0); }
    } ripristino;
    // Held inside July's unit until the three commands have ended.
    KVTFiglio lotto(ambiente->Cartella(), n, KVTFiglio::Opzioni().FinoA(7).TenutoNelMese());
    ASSERT_TRUE(lotto.Attendi(QStringLiteral("+ ") + n + u' ' + Mm(7))) << lotto.Righe().join(u'\n').toStdString();

    bool presente = true;
    QString causa;
    EXPECT_FALSE(TKVTCedolino().CreaNuovoCedolino(revisione, CalcolaInfoData(luglio), &presente, &causa));
    EXPECT_FALSE(presente);
    EXPECT_EQ(causa, QStringLiteral("Il cedolino di Luglio 2025 del contratto ") + n + occupato);

    // Deleting May waits for May to July (the month after the newest it sees): on PostgreSQL the
    // months are named, on SQLite the database's write lock is the one waited for, from May on.
    try
    {
        TKVTCedolino().EliminaCedolino(n, QDate(kAnno, 5, 1));
        ADD_FAILURE() << "deleted while July was being computed";
    }
    catch (const EKVTDatabase& e)
    {
        EXPECT_TRUE(e.Occupato());
        EXPECT_TRUE(e.Messaggio() == QStringLiteral("Un cedolino del contratto ") + n +
                                         QStringLiteral(" da Maggio 2025 a Luglio 2025") + occupato ||
                    e.Messaggio() == QStringLiteral("Il cedolino di Maggio 2025 del contratto ") + n + occupato)
            << e.Messaggio().toStdString();
    }

    interazione.Messaggi.clear();
    EXPECT_FALSE(EliminaContratto(n));
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_TRUE(interazione.Messaggi.first().endsWith(occupato + QStringLiteral("\r\n\r\nIl contratto non è stato "
                                                                                "cancellato.")))
        << interazione.Messaggi.first().toStdString();

    // The other workstation was not disturbed: July consolidated, nothing else written.
    lotto.Via();
    EXPECT_EQ(lotto.Fine(), 0) << lotto.Righe().join(u'\n').toStdString() << lotto.Messaggi().toStdString();
    EXPECT_EQ(DifferenzeArchivio(atteso, Archivio(n, false)).toStdString(), "");
}

KVT_SU_ENTRAMBI(CancellazioneLottoTest);

// The page of July, open, is on the screen while the batch run of another workstation consolidates
// July. Every change typed on the page is then refused: nothing is stored that July's payslip would
// not carry, July stays consolidated, and the warning names who consolidated it and how to unlock
// it. Shown again as it stands (consolidated, the newest month), the same change goes through and
// reopens July.
class ModificaMeseConsolidatoTest : public KVTTestAmministratore
{
  protected:
    /// Runs a page command on the month as the window shows it; the movement dialog inserts two
    /// hours of overtime on the day clicked, or over the month.
    bool Esegui(const SKVTMeseMostrato& mostrato, const QString& testo, TKVTAzioniCedolino** ultime = nullptr)
    {
        m_azioni = std::make_unique<TKVTAzioniCedolino>(mostrato,
                                                        [](const SKVTWizardMovimenti& w, bool)
                                                        {
                                                            SKVTWizardMovimenti r = w;
                                                            r.Operazione = 2;
                                                            r.MovimentiTipi_Codice = QStringLiteral("STR25");
                                                            r.Quantita = 120;
                                                            return r;
                                                        });
        if (ultime)
            *ultime = m_azioni.get();
        return m_azioni->EseguiAzione(testo);
    }

    std::unique_ptr<TKVTAzioniCedolino> m_azioni;
};

TEST_P(ModificaMeseConsolidatoTest, AChangeToAMonthConsolidatedMeanwhileIsRefusedAndSaysHowToUnlockIt)
{
    const QString n = kvt_calcolo::Registra(ContrattoLotto(0, kAnno)).NumContratto;
    ASSERT_FALSE(n.isEmpty());
    KVTLottoQui(n, 6);
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    const QDate luglio(kAnno, 7, 1);
    SKVTMeseMostrato mostrato; // July as the window read it: open
    mostrato.Cedolino = TKVTCedolino().CaricaCedolino(n, luglio);
    mostrato.Contratto = Revisione(n, luglio);
    ASSERT_EQ(mostrato.Cedolino.Stato, QString(""));

    KVTFiglio lotto(ambiente->Cartella(), n, KVTFiglio::Opzioni().FinoA(7));
    ASSERT_EQ(lotto.Fine(), 0) << lotto.Righe().join(u'\n').toStdString();
    ASSERT_EQ(TKVTCedolino().CaricaCedolino(n, luglio).Stato, TKVTCedolino::StatoConsolidato);
    // Who consolidated July and when are stored with the month, never read from the wording of the
    // batch's log line, written after the commit.
    TKVTDatabase letto;
    ASSERT_TRUE(letto.Apri(QStringLiteral("SELECT ConsolidatoDa, ConsolidatoIl FROM tb_Cedolini WHERE "
                                          "Contratti_Num = ? AND Data = ?"),
                           {n, luglio}));
    letto.First();
    ASSERT_EQ(letto.Fields(0).AsString(), QStringLiteral("BATCH"));
    const QDateTime consolidato = letto.Fields(1).AsDateTime();
    ASSERT_TRUE(consolidato.isValid());
    const QString avviso =
        QStringLiteral("Il cedolino di Luglio 2025 è stato nel frattempo elaborato e consolidato dall'utente BATCH il ") +
        consolidato.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" alle ") +
        consolidato.toString(QStringLiteral("HH:mm")) +
        QStringLiteral(": la modifica non è stata registrata.\r\n\r\nLa pagina mostra ora il cedolino come è stato "
                       "consolidato. Per modificarlo, ripetere la modifica: il cedolino verrà sbloccato e andrà "
                       "elaborato di nuovo.");
    const QStringList prima = Archivio(n);

    const QString intestazione = QStringLiteral("ced=%1\r\nmese=7\r\nanno=2025\r\n").arg(n);
    const std::pair<const char*, QString> comandi[] = {
        {"overtime on a day", QStringLiteral("action=select_value\r\n") + intestazione +
                                  QStringLiteral("date=14/07/2025\r\ncod_mov=ORD\r\nval=09:00\r\nmode=plus_click\r\n")},
        {"overtime over the month",
         QStringLiteral("action=select_value\r\n") + intestazione + QStringLiteral("cod_mov=STR25\r\nmode=movtype_click\r\n")},
        {"a forced quantity", QStringLiteral("action=set_totali_forzati\r\n") + intestazione + QStringLiteral("NQ_FER_0_0=2\r\n")},
        {"sickness days", QStringLiteral("action=set_gg_cons_posto\r\nnum_contratto=%1\r\nmese=7\r\nanno=2025\r\n"
                                         "gg_cons_posto=3\r\n")
                              .arg(n)},
        {"a payout of the TFR", QStringLiteral("action=liquida_valore_accantonamento\r\n") + intestazione +
                                    QStringLiteral("codice_voce=TFR\r\ncodice_accumulatore=_TFR\r\nliquida_valuta=100\r\n")},
        {"a payout of the year's holidays",
         QStringLiteral("action=liquida_valore_accantonamento_anno\r\n") + intestazione +
             QStringLiteral("codice_voce=FER\r\ncodice_accumulatore=_FER\r\nliquida_percentuale=50\r\nno_deposito=0\r\n")},
    };
    for (const auto& [nome, testo] : comandi)
    {
        SCOPED_TRACE(nome);
        interazione.Messaggi.clear();
        interazione.TipiMessaggi.clear();
        TKVTAzioniCedolino* azioni = nullptr;
        EXPECT_FALSE(Esegui(mostrato, testo, &azioni));
        EXPECT_TRUE(azioni->Rifiutato());
        EXPECT_TRUE(azioni->Ricarica());
        EXPECT_FALSE(azioni->Riaperto());
        EXPECT_EQ(interazione.Messaggi, QStringList{avviso});
        EXPECT_EQ(interazione.TipiMessaggi, QList<TKVTTipoMessaggio>{TKVTTipoMessaggio::Avviso});
        EXPECT_EQ(DifferenzeArchivio(prima, Archivio(n)).toStdString(), "");
        EXPECT_EQ(KVTRigheLog(QStringLiteral("Tform_KVTCedolino"), 1).last(),
                  QStringLiteral("CEDOLINO %1: Modifica del cedolino 07/2025 non registrata, cedolino consolidato").arg(n));
    }

    // Shown again as it stands, the newest month consolidated: the change goes through and July is
    // open again, to be computed.
    mostrato.Cedolino = TKVTCedolino().CaricaCedolino(n, luglio);
    TKVTAzioniCedolino* azioni = nullptr;
    EXPECT_TRUE(Esegui(mostrato, comandi[2].second, &azioni));
    EXPECT_TRUE(azioni->Riaperto());
    EXPECT_FALSE(azioni->Rifiutato());
    EXPECT_EQ(TKVTCedolino().CaricaCedolino(n, luglio).Stato, QString(""));
    EXPECT_EQ(kvt_calcolo::Forzatura(n, QStringLiteral("FER"), 7, kAnno), 2.0);

    // A month that is not the newest is unlocked with its box: July computed again from this
    // workstation and August issued after it, while the page still shows July open.
    ASSERT_TRUE(TKVTCedolinoComandi().Elabora(n, false, false));
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    mostrato.Cedolino.Stato = QString(); // the page of July read before it was consolidated
    interazione.Messaggi.clear();
    EXPECT_FALSE(Esegui(mostrato, comandi[3].second));
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_TRUE(interazione.Messaggi.first().endsWith(
        QStringLiteral("La pagina mostra ora il cedolino come è stato consolidato. Per modificarlo, sbloccarlo con la "
                       "casella \"Cedolino bloccato\" (anche i cedolini successivi tornano da elaborare) e ripetere "
                       "la modifica.")))
        << interazione.Messaggi.first().toStdString();
    EXPECT_TRUE(interazione.Messaggi.first().contains(QStringLiteral("dall'utente %1 il ").arg(UtenteCorrente.Utente)));
}

KVT_SU_ENTRAMBI(ModificaMeseConsolidatoTest);
