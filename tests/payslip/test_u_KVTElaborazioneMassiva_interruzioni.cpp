#include "u_KVTElaborazioneMassiva.h"

#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <iostream>
#include <sstream>

// The batch run killed at a random moment: a year of 20 contracts is computed by the batch in a
// process of its own (kvt_elaborazione_figlio), which is killed (SIGKILL) at a random moment of
// its run, on copies of one database built once. A kill counts only when it lands mid-run: after
// the child has said on its pipe that its first month's unit of work ended (committed) and before
// the run ends; 100 such kills on SQLite and 20 on PostgreSQL. After every kill each month is
// either issued, computed and consolidated whole or not touched at all, the months done are those
// of the contracts in order, and nothing of a month (payslip line, accrual or any other movement,
// forced quantity) exists without its consolidated header; a run that is not killed then completes
// the year with exactly the rows of a run that was never interrupted. The test prints how many
// kills landed inside a month's unit of work (the child had started the month's work and the month
// is not in the database after the kill), during or right after its commit, or between months. The random
// seed is printed; KVT_SEME=<seed> repeats a run. The kills of one database have a time of their
// own (kTempoUccisioniMs), from the test's start: once it is spent no more kills are drawn, the
// cycle under way is completed, and the test fails with its counters, so that a machine too slow
// for the rounds is told as such within ctest's bound. The time is what ctest's bound leaves after
// the bound of that one completing run (kCorsaMs) and a margin for what comes before and after.

namespace
{
constexpr int kContratti = 20;
constexpr int kAnno = 2025;
/// Kills on one copy of the database before a run completes it.
constexpr int kUccisioniPerCiclo = 5;
/// The longest one run of the batch may take here: the run that times the year, each killed run
/// until its first month is done, and the run that completes a cycle. A year takes seconds, on a
/// busy machine tens of seconds; a run past this bound fails the test.
constexpr int kCorsaMs = 120000;
/// ctest's bound of each database's test (KVT_TEST_TIMEOUT of tests/CMakeLists.txt).
constexpr qint64 kLimiteCtestMs = qint64{KVT_LIMITE_CTEST_S} * 1000;
/// What the test does besides the kills and the completing run: its database built, the copies,
/// the checks and the comparison after the last run.
constexpr qint64 kMargineMs = 60000;
/// The time, from the test's start, the kills of one database may take, drawn, checked and their
/// cycles completed, every wait of a killed run within it; past it no more kills are drawn, the
/// cycle under way is completed and compared (within kCorsaMs) and the test fails.
constexpr qint64 kTempoUccisioniMs = kLimiteCtestMs - kCorsaMs - kMargineMs;
static_assert(kTempoUccisioniMs > kCorsaMs, "ctest's bound leaves no time for the kills");

/// "<contract> <yyyy-MM>".
QString Chiave(const QString& numero, const QDate& mese)
{
    return numero + u' ' + mese.toString(QStringLiteral("yyyy-MM"));
}

QString Chiave(const QString& numero, int anno, int mese)
{
    return Chiave(numero, QDate(anno, mese, 1));
}

/// The months of each kind of row, as "<contract> <yyyy-MM>".
QSet<QString> Mesi(const QString& sql, bool perData)
{
    QSet<QString> mesi;
    TKVTDatabase db;
    db.Apri(sql);
    for (db.First(); !db.Eof(); db.Next())
        mesi.insert(perData ? Chiave(db.Fields(0).AsString(), db.Fields(1).AsDate())
                            : Chiave(db.Fields(0).AsString(), db.Fields(1).AsInteger(), db.Fields(2).AsInteger()));
    return mesi;
}

/// What is wrong with the months of the database after a kill (empty when nothing is); `fatti`
/// receives the months done.
QStringList Verifica(const QStringList& numeri, int& fatti)
{
    QStringList errori;
    const QSet<QString> intestazioni = Mesi(QStringLiteral("SELECT Contratti_Num, Data FROM tb_Cedolini"), true);
    const QSet<QString> consolidati =
        Mesi(QStringLiteral("SELECT Contratti_Num, Data FROM tb_Cedolini WHERE Stato = 'CONSOLIDATO'"), true);
    const QSet<QString> righe =
        Mesi(QStringLiteral("SELECT DISTINCT Contratto_Num, Anno, Mese FROM tb_Elaborato"), false);
    const QSet<QString> forzature =
        Mesi(QStringLiteral("SELECT DISTINCT Contratto_Num, Anno, Mese FROM tb_MovimentiForzature"), false);
    // The contracts are taken over on Wednesday 1 January: January's computation writes the row of
    // the days before the take-over, dated 31 December and counted in January, its month.
    const QSet<QString> movimenti =
        Mesi(QStringLiteral("SELECT DISTINCT Contratto_Num, Data FROM tb_Movimenti WHERE NOT (Deposito = 1 AND "
                            "Automatico = 1)"),
             true) +
        Mesi(QStringLiteral("SELECT DISTINCT Contratto_Num, AnnoCompetenzaContr, MeseCompetenzaContr FROM "
                            "tb_Movimenti WHERE Deposito = 1 AND Automatico = 1"),
             false);
    const QSet<QString> accantonamenti =
        Mesi(QStringLiteral("SELECT DISTINCT Contratto_Num, Data FROM tb_Movimenti WHERE Speciale = -1"), true);
    const QSet<QString> ordinari =
        Mesi(QStringLiteral("SELECT DISTINCT Contratto_Num, Data FROM tb_Movimenti WHERE MovimentiTipi_Codice = 'ORD'"),
             true);

    const auto senza = [&](const QSet<QString>& mesi, const QString& cosa)
    {
        for (const QString& m : mesi)
            if (!consolidati.contains(m))
                errori << cosa + QStringLiteral(" senza cedolino consolidato: ") + m;
    };
    for (const QString& m : intestazioni)
        if (!consolidati.contains(m))
            errori << QStringLiteral("cedolino emesso e non consolidato: ") + m;
    senza(righe, QStringLiteral("righe del cedolino"));
    senza(forzature, QStringLiteral("forzature"));
    senza(movimenti, QStringLiteral("movimenti"));
    for (const QString& m : consolidati)
    {
        if (!righe.contains(m))
            errori << QStringLiteral("cedolino consolidato senza righe: ") + m;
        if (!ordinari.contains(m))
            errori << QStringLiteral("cedolino consolidato senza giorni lavorati: ") + m;
        if (!accantonamenti.contains(m))
            errori << QStringLiteral("cedolino consolidato senza accantonamenti: ") + m;
    }

    // Contracts in order, months in order: every contract before the one interrupted has its
    // year, that one its first months, the ones after it nothing.
    QList<int> perContratto;
    for (const QString& n : numeri)
    {
        int k = 0;
        while (k < 12 && consolidati.contains(Chiave(n, kAnno, k + 1)))
            ++k;
        perContratto << k;
    }
    fatti = static_cast<int>(consolidati.size());
    int somma = 0;
    for (int k : perContratto)
        somma += k;
    if (somma != fatti)
        errori << QStringLiteral("mesi consolidati fuori ordine");
    for (qsizetype i = 1; i < perContratto.size(); ++i)
        if (perContratto[i] > 0 && perContratto[i - 1] < 12)
            errori << QStringLiteral("contratto %1 iniziato prima che il precedente finisse").arg(numeri[i]);
    return errori;
}

/// Every row of the contracts' months, without the movements' identity.
QStringList Righe(const QStringList& numeri)
{
    QStringList righe;
    for (const QString& n : numeri)
        righe << Archivio(n, false);
    return righe;
}

/// The batch over the year in a process of its own, on the database of a program folder, and the
/// lines it wrote on its pipe.
class Figlio
{
  public:
    Figlio(const QString& cartella, const QStringList& numeri)
    {
        m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_processo.start(QStringLiteral(KVT_ELABORAZIONE_FIGLIO),
                         QStringList{cartella, QStringLiteral("1"), QString::number(kAnno), QStringLiteral("12"),
                                     QString::number(kAnno)} +
                             numeri);
    }

    QProcess& Processo() { return m_processo; }

    /// Waits until the child writes a line beginning with `inizio`; false when it ended first or
    /// the time ran out.
    bool AttendiRiga(const QString& inizio, int millisecondi)
    {
        QElapsedTimer orologio;
        orologio.start();
        for (;;)
        {
            Leggi();
            for (const QString& r : std::as_const(m_righe))
                if (r.startsWith(inizio))
                    return true;
            if (m_processo.state() == QProcess::NotRunning || orologio.elapsed() > millisecondi)
                return false;
            m_processo.waitForReadyRead(100);
        }
    }

    /// Every line written so far.
    const QStringList& Righe()
    {
        Leggi();
        return m_righe;
    }

    /// The run's own time (from its INIZIO line to its FINE line); -1 when it did not end.
    qint64 Durata()
    {
        qint64 inizio = -1;
        qint64 fine = -1;
        for (const QString& r : Righe())
        {
            if (r.startsWith(QLatin1String("INIZIO ")))
                inizio = r.section(u' ', 1, 1).toLongLong();
            if (r.startsWith(QLatin1String("FINE ")))
                fine = r.section(u' ', 1, 1).toLongLong();
        }
        return inizio < 0 || fine < 0 ? -1 : fine - inizio;
    }

    /// The month whose work had started and whose unit of work had not ended when the child
    /// stopped, as "<contract> <yyyy-MM>"; empty when it stopped between months.
    QString MeseInCorso()
    {
        QString mese;
        for (const QString& r : Righe())
        {
            if (r.startsWith(QLatin1String("+ ")))
            {
                const QDate primo = QDate::fromString(QStringLiteral("01/") + r.section(u' ', 2, 2),
                                                      QStringLiteral("dd/MM/yyyy"));
                mese = Chiave(r.section(u' ', 1, 1), primo);
            }
            else if (r.startsWith(QLatin1String("- ")))
                mese.clear();
        }
        return mese;
    }

  private:
    void Leggi()
    {
        m_resto += m_processo.readAllStandardOutput();
        qsizetype fine = 0;
        while ((fine = m_resto.indexOf('\n')) >= 0)
        {
            m_righe.append(QString::fromUtf8(m_resto.left(fine)));
            m_resto.remove(0, fine + 1);
        }
    }

    QProcess m_processo;
    QStringList m_righe;
    QByteArray m_resto;
};

/// Runs the batch to its end; its exit code (-1 when it did not end normally, or not within
/// kCorsaMs) and its run time.
int Completa(const QString& cartella, const QStringList& numeri, qint64* durata = nullptr)
{
    Figlio figlio(cartella, numeri);
    if (!figlio.Processo().waitForFinished(kCorsaMs) || figlio.Processo().exitStatus() != QProcess::NormalExit)
        return -1;
    if (durata)
        *durata = figlio.Durata();
    return figlio.Processo().exitCode();
}
} // namespace

class ElaborazioneInterrottaTest : public KVTTestAmministratore
{
};

TEST_P(ElaborazioneInterrottaTest, AKilledRunLeavesEveryMonthWholeOrUntouched)
{
    const bool sqlite = GetParam() == KVTBackend::SQLite;
    const int uccisioniAttese = sqlite ? 100 : 20;
    const quint32 seme = KVTSeme();
    QRandomGenerator caso(seme);
    QElapsedTimer tempo;
    tempo.start();
    const auto residuo = [&tempo] { return kTempoUccisioniMs - tempo.elapsed(); };
    const auto inTempo = [&residuo] { return residuo() > 0; };

    QStringList numeri;
    for (int i = 0; i < kContratti; ++i)
        numeri << kvt_calcolo::Registra(kvt_cedolini::ContrattoLotto(i, kAnno)).NumContratto;
    ASSERT_FALSE(HasFatalFailure());
    numeri.sort(Qt::CaseInsensitive);

    // The run never interrupted, and how long its months take.
    std::unique_ptr<KVTAmbienteTest> riferimento = ambiente->Copia();
    qint64 durata = -1;
    ASSERT_EQ(Completa(riferimento->Cartella(), numeri, &durata), 0);
    ASSERT_GT(durata, 0);
    riferimento->Attiva();
    int fatti = 0;
    ASSERT_TRUE(Verifica(numeri, fatti).isEmpty());
    const int totale = kContratti * 12;
    ASSERT_EQ(fatti, totale);
    const QStringList attese = Righe(numeri);
    riferimento.reset();
    std::cout << "[ batch    ] " << totale << " months in " << durata << " ms" << std::endl;

    // Cycles on a fresh copy of the database: the batch is started and killed a few times over,
    // each run taking up what the killed one left (as an office would start it again), the kill
    // drawn after the run's first month was committed, within what is left of the run; then a
    // last run completes the year.
    int uccisioni = 0;
    int dentro = 0;       // inside a month's unit of work
    int dopoCommit = 0;   // the month's work had started and its commit went through
    int traMesi = 0;      // between months
    int concluse = 0;     // runs that ended before their kill: not counted
    int cicli = 0;
    QMap<int, int> mesiFatti; // months done at the kill, by tenth of the year
    for (int prove = 0; uccisioni < uccisioniAttese && prove < 3 * uccisioniAttese && !HasFailure() && inTempo();)
    {
        std::unique_ptr<KVTAmbienteTest> prova = ambiente->Copia();
        fatti = 0;
        // A run killed must have a month to commit and at least one more to be killed in.
        for (int k = 0; k < kUccisioniPerCiclo && uccisioni < uccisioniAttese && totale - fatti >= 3 &&
                        prove < 3 * uccisioniAttese && inTempo();)
        {
            ++prove;
            Figlio figlio(prova->Cartella(), numeri);
            ASSERT_TRUE(figlio.Processo().waitForStarted());
            // Every wait of a killed run ends within the kills' time: the first month within the
            // bound of a run, the kill within what is left of the run.
            const qint64 primoMese = std::min<qint64>(kCorsaMs, std::max<qint64>(1, residuo()));
            if (!figlio.AttendiRiga(QStringLiteral("- "), static_cast<int>(primoMese)))
            {
                ASSERT_TRUE(primoMese < kCorsaMs && figlio.Processo().state() == QProcess::Running)
                    << "il primo mese non è stato completato: " << figlio.Righe().join(u'\n').toStdString();
                // The kills' time ran out before the first month: no kill, the cycle is completed.
                figlio.Processo().kill();
                figlio.Processo().waitForFinished();
                break;
            }
            const qint64 resto = std::max<qint64>(1, durata * (totale - fatti - 1) / totale);
            const auto attesa = static_cast<int>(std::min<qint64>(caso.bounded(static_cast<quint32>(resto)),
                                                                  std::max<qint64>(0, residuo())));
            SCOPED_TRACE(QStringLiteral("uccisione %1, seme %2, SIGKILL %3 ms dopo il primo mese, %4 mesi fatti prima")
                             .arg(uccisioni + 1)
                             .arg(seme)
                             .arg(attesa)
                             .arg(fatti)
                             .toStdString());
            if (figlio.Processo().waitForFinished(attesa))
            {
                // The run ended before its kill: it proves nothing here, and the year is done.
                // The machine has grown faster than when the months were timed (a busy machine
                // slows down and speeds up as other work comes and goes): the next kills are
                // drawn within this run's own pace, or most of them would come too late.
                ++concluse;
                const qint64 propria = figlio.Durata();
                if (propria > 0)
                    durata = std::max<qint64>(1, propria * totale / (totale - fatti));
                prova->Attiva();
                Verifica(numeri, fatti);
                break;
            }
            figlio.Processo().kill();
            figlio.Processo().waitForFinished();
            ++uccisioni;
            ++k;
            const QString inCorso = figlio.MeseInCorso();
            prova->Attiva();
            const QStringList errori = Verifica(numeri, fatti);
            EXPECT_TRUE(errori.isEmpty()) << errori.join(u'\n').toStdString();
            if (inCorso.isEmpty())
                ++traMesi;
            else if (Mesi(QStringLiteral("SELECT Contratti_Num, Data FROM tb_Cedolini WHERE Stato = 'CONSOLIDATO'"), true)
                         .contains(inCorso))
                ++dopoCommit;
            else
                ++dentro;
            ++mesiFatti[fatti * 10 / totale];
        }

        // The last run completes the year as if nothing had happened.
        SCOPED_TRACE(QStringLiteral("ciclo %1, seme %2").arg(cicli + 1).arg(seme).toStdString());
        ASSERT_EQ(Completa(prova->Cartella(), numeri), 0);
        prova->Attiva();
        const QStringList dopo = Righe(numeri);
        EXPECT_EQ(dopo.size(), attese.size());
        for (qsizetype i = 0, diverse = 0; i < std::min(dopo.size(), attese.size()) && diverse < 5; ++i)
            if (dopo[i] != attese[i])
            {
                ADD_FAILURE() << "atteso " << attese[i].toStdString() << "\ntrovato " << dopo[i].toStdString();
                ++diverse;
            }
        ++cicli;
    }
    std::ostringstream contatori;
    contatori << uccisioni << " kills mid-run, each after the run's first month was committed: " << dentro
              << " inside a month's unit of work, " << dopoCommit << " during or right after a month's commit, "
              << traMesi << " between months; " << concluse << " runs ended before their kill (not counted); " << cicli
              << " cycles each completed and compared; months done after each kill, by tenth of the year:";
    for (auto i = mesiFatti.cbegin(); i != mesiFatti.cend(); ++i)
        contatori << ' ' << i.key() << ':' << i.value();
    std::cout << "[ kills    ] " << contatori.str() << " (" << tempo.elapsed() / 1000 << " s)" << std::endl;
    if (uccisioni < uccisioniAttese && !inTempo())
        ADD_FAILURE() << "the " << kTempoUccisioniMs / 1000 << " s of the kills were spent after " << uccisioni
                      << " of " << uccisioniAttese
                      << " kills (the machine too slow for the rounds, or a run that hangs; "
                      << "batch timed at " << durata << " ms): " << contatori.str();
    EXPECT_EQ(uccisioni, uccisioniAttese);
    // Most of a run is spent inside the months' units of work: the kills must prove something.
    EXPECT_GE(dentro, uccisioniAttese / 4);
}

KVT_SU_ENTRAMBI(ElaborazioneInterrottaTest);
