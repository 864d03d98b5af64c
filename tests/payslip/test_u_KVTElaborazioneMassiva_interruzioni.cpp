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

// The batch run killed at a random moment: a year of 20 contracts is computed by the batch in a
// process of its own (kvt_elaborazione_figlio), which is killed (SIGKILL) at a random moment of
// its run, 100 times on SQLite and 20 on PostgreSQL, on copies of one database built once. After
// every kill each month is either issued, computed and consolidated whole or not touched at all,
// the months done are those of the contracts in order, and nothing of a month (payslip line,
// accrual or any other movement, forced quantity) exists without its consolidated header; a run
// that is not killed then completes the year with exactly the rows of a run that was never
// interrupted. The random seed is printed; KVT_SEME=<seed> repeats a run.

namespace
{
constexpr int kContratti = 20;
constexpr int kAnno = 2025;
/// Kills on one copy of the database before a run completes it.
constexpr int kUccisioniPerCiclo = 5;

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
    const QSet<QString> movimenti = Mesi(QStringLiteral("SELECT DISTINCT Contratto_Num, Data FROM tb_Movimenti"), true);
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

/// Starts the batch over the year in its own process, on the database of a program folder.
void Avvia(QProcess& figlio, const QString& cartella, const QStringList& numeri)
{
    figlio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    figlio.start(QStringLiteral(KVT_ELABORAZIONE_FIGLIO),
                 QStringList{cartella, QStringLiteral("1"), QString::number(kAnno), QStringLiteral("12"),
                             QString::number(kAnno)} +
                     numeri);
}

/// Runs the batch to its end; its exit code (-1 when it did not end normally).
int Completa(const QString& cartella, const QStringList& numeri)
{
    QProcess figlio;
    Avvia(figlio, cartella, numeri);
    if (!figlio.waitForFinished(300000) || figlio.exitStatus() != QProcess::NormalExit)
        return -1;
    return figlio.exitCode();
}
} // namespace

class ElaborazioneInterrottaTest : public KVTTestAmministratore
{
};

TEST_P(ElaborazioneInterrottaTest, AKilledRunLeavesEveryMonthWholeOrUntouched)
{
    const bool sqlite = GetParam() == KVTBackend::SQLite;
    const int tentativi = sqlite ? 100 : 20;
    const QByteArray dato = qgetenv("KVT_SEME");
    const quint32 seme = dato.isEmpty() ? QRandomGenerator::system()->generate() : dato.toUInt();
    std::cout << "[ seed     ] " << seme << " (KVT_SEME=" << seme << " repeats this run)" << std::endl;
    RecordProperty("seme", static_cast<int>(seme & 0x7fffffff));
    QRandomGenerator caso(seme);

    QStringList numeri;
    for (int i = 0; i < kContratti; ++i)
        numeri << kvt_calcolo::Registra(kvt_cedolini::ContrattoLotto(i, kAnno)).NumContratto;
    ASSERT_FALSE(HasFatalFailure());
    numeri.sort(Qt::CaseInsensitive);

    // The run never interrupted, and how long it takes from the start of its process.
    QElapsedTimer orologio;
    std::unique_ptr<KVTAmbienteTest> riferimento = ambiente->Copia();
    orologio.start();
    ASSERT_EQ(Completa(riferimento->Cartella(), numeri), 0);
    const int durata = static_cast<int>(orologio.elapsed());
    riferimento->Attiva();
    int fatti = 0;
    ASSERT_TRUE(Verifica(numeri, fatti).isEmpty());
    ASSERT_EQ(fatti, kContratti * 12);
    const QStringList attese = Righe(numeri);
    riferimento.reset();
    std::cout << "[ batch    ] " << kContratti * 12 << " months in " << durata << " ms" << std::endl;

    // Cycles on a fresh copy of the database: the batch is started and killed a few times over,
    // each run taking up what the killed one left (as an office would start it again), the kill
    // drawn within what is left of the run; then a last run completes the year.
    const int totale = kContratti * 12;
    int interrotti = 0;
    int cicli = 0;
    QMap<int, int> mesiFatti; // months done at the kill, by tenth of the year
    for (int t = 0; t < tentativi && !HasFailure();)
    {
        std::unique_ptr<KVTAmbienteTest> prova = ambiente->Copia();
        fatti = 0;
        for (int k = 0; k < kUccisioniPerCiclo && t < tentativi && fatti < totale; ++k, ++t)
        {
            const auto attesa =
                static_cast<int>(caso.bounded(static_cast<quint32>(durata * (totale - fatti) / totale + 50)));
            SCOPED_TRACE(QStringLiteral("tentativo %1, seme %2, SIGKILL dopo %3 ms, %4 mesi fatti prima")
                             .arg(t + 1)
                             .arg(seme)
                             .arg(attesa)
                             .arg(fatti)
                             .toStdString());
            QProcess figlio;
            Avvia(figlio, prova->Cartella(), numeri);
            ASSERT_TRUE(figlio.waitForStarted());
            if (!figlio.waitForFinished(attesa))
            {
                figlio.kill();
                figlio.waitForFinished();
                ++interrotti;
            }
            prova->Attiva();
            const QStringList errori = Verifica(numeri, fatti);
            EXPECT_TRUE(errori.isEmpty()) << errori.join(u'\n').toStdString();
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
    std::cout << "[ kills    ] " << interrotti << " of " << tentativi << " runs killed, in " << cicli
              << " cycles each completed and compared; months done after each kill, by tenth of the year:";
    for (auto i = mesiFatti.cbegin(); i != mesiFatti.cend(); ++i)
        std::cout << ' ' << i.key() << ':' << i.value();
    std::cout << std::endl;
    EXPECT_GT(interrotti, tentativi / 2);
}

KVT_SU_ENTRAMBI(ElaborazioneInterrottaTest);
