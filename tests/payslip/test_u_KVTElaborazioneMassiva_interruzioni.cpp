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

#include <iostream>

// The batch run killed at a random moment: a year of 20 contracts is computed by the batch in a
// process of its own (kvt_elaborazione_figlio), which is killed (SIGKILL) at a random moment of
// its run, many times over, each time on a fresh copy of the same database. After every kill each
// month is either issued, computed and consolidated whole or not touched at all, and nothing of a
// month (payslip line, accrual or any other movement, forced quantity) exists without its
// consolidated header; a second run then completes the year with exactly the rows of a run that
// was never interrupted. The random seed is printed; KVT_SEME=<seed> repeats a run.

namespace
{
constexpr int kContratti = 20;
constexpr int kAnno = 2025;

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
        righe << kvt_cedolini::Archivio(n, false);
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

    int interrotti = 0;
    QMap<int, int> mesiFatti; // months done at the kill, by tenth of the year
    for (int t = 1; t <= tentativi; ++t)
    {
        const int attesa = static_cast<int>(caso.bounded(static_cast<quint32>(durata)));
        SCOPED_TRACE(QStringLiteral("tentativo %1, seme %2, SIGKILL dopo %3 ms").arg(t).arg(seme).arg(attesa).toStdString());
        std::unique_ptr<KVTAmbienteTest> prova = ambiente->Copia();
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
        ++mesiFatti[fatti * 10 / (kContratti * 12)];

        // The second run completes the year as if nothing had happened.
        ASSERT_EQ(Completa(prova->Cartella(), numeri), 0);
        prova->Attiva();
        const QStringList dopo = Righe(numeri);
        EXPECT_EQ(dopo, attese);
        if (HasFailure())
            break;
    }
    std::cout << "[ kills    ] " << interrotti << " of " << tentativi << " runs killed; months done at the kill, "
              << "by tenth of the year:";
    for (auto i = mesiFatti.cbegin(); i != mesiFatti.cend(); ++i)
        std::cout << ' ' << i.key() << ':' << i.value();
    std::cout << std::endl;
    EXPECT_GT(interrotti, tentativi / 2);
}

KVT_SU_ENTRAMBI(ElaborazioneInterrottaTest);
