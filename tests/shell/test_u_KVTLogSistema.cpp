#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTLogSistema.h"

#include <QDateTime>

namespace
{
struct RigaLog
{
    const char* data;
    const char* utente;
    int livello;
    const char* descrizione;
};

// One day (10/03/2026) between its neighbours, with two pairs of rows written in the same
// second, user names holding LIKE wildcards, an apostrophe and a backslash, and a name stored
// in lower case.
const RigaLog kRighe[] = {
    {"2026-03-09 23:59:59", "ROSSI", 1, "giorno prima"},
    {"2026-03-10 00:00:00", "ROSSI", 1, "inizio giorno"},
    {"2026-03-10 08:00:00", "Guest", 1, "prima del login"},
    {"2026-03-10 09:00:00", "O'BRIEN", 1, "apostrofo"},
    {"2026-03-10 10:00:00", "A\\B", 1, "barra"},
    {"2026-03-10 12:00:00", "VERDI", 99, "errore"},
    {"2026-03-10 12:00:00", "ROSSINI", 2, "massiva"},
    {"2026-03-10 23:59:59", "R%SSI", 1, "percento"},
    {"2026-03-10 23:59:59", "R_SSI", 98, "query fallita"},
    {"2026-03-11 00:00:00", "ROSSI", 1, "giorno dopo"},
};

QStringList Descrizioni(const QList<SKVTLog>& righe)
{
    QStringList d;
    for (const SKVTLog& r : righe)
        d.append(r.Descrizione);
    return d;
}
} // namespace

class LogSistemaTest : public KVTTestDatabase
{
protected:
    void SetUp() override
    {
        KVTTestDatabase::SetUp();
        TKVTDatabase db;
        db.Query(QStringLiteral("DELETE FROM tb_Log"), 1);
        for (const RigaLog& r : kRighe)
            db.Query(QStringLiteral("INSERT INTO tb_Log (Data, Utente, Sorgente, Descrizione, Livello) VALUES (?, ?, ?, ?, ?)"),
                     2,
                     {QDateTime::fromString(QString::fromLatin1(r.data), QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                      QString::fromLatin1(r.utente), QStringLiteral("Test"), QString::fromLatin1(r.descrizione),
                      r.livello});
    }

    static SKVTFiltroLog Giorno(TKVTTipologiaLog tipologia = TKVTTipologiaLog::Qualsiasi, const QString& utente = {})
    {
        SKVTFiltroLog f;
        f.DataDa = QDate(2026, 3, 10);
        f.DataA = QDate(2026, 3, 10);
        f.Tipologia = tipologia;
        f.Utente = utente;
        return f;
    }
};

/// Period, kind of event and user filter, every value bound: typed wildcards and quotes are
/// plain characters, and the rows come newest first.
TEST_P(LogSistemaTest, FiltersByPeriodKindAndUserWithTypedTextTakenLiterally)
{
    using T = TKVTTipologiaLog;
    struct Caso
    {
        const char* nome;
        SKVTFiltroLog filtro;
        QStringList attese;
    };
    SKVTFiltroLog treGiorni = Giorno();
    treGiorni.DataDa = QDate(2026, 3, 9);
    treGiorni.DataA = QDate(2026, 3, 11);
    SKVTFiltroLog rovesciato = Giorno();
    rovesciato.DataDa = QDate(2026, 3, 11);
    const Caso casi[] = {
        {"one whole day, newest first",
         Giorno(),
         {"query fallita", "percento", "massiva", "errore", "barra", "apostrofo", "prima del login", "inizio giorno"}},
        {"errors only: level 99, not 98", Giorno(T::SoloErrori), {"errore"}},
        {"user actions: level 1", Giorno(T::AzioniUtenti),
         {"percento", "barra", "apostrofo", "prima del login", "inizio giorno"}},
        {"bulk runs: level 2", Giorno(T::ElaborazioniMassive), {"massiva"}},
        {"user prefix, trimmed, any case", Giorno(T::Qualsiasi, QStringLiteral("  rossi ")), {"massiva", "inizio giorno"}},
        {"typed % is a percent sign", Giorno(T::Qualsiasi, QStringLiteral("R%")), {"percento"}},
        {"typed _ is an underscore", Giorno(T::Qualsiasi, QStringLiteral("R_")), {"query fallita"}},
        {"a lone % finds nobody", Giorno(T::Qualsiasi, QStringLiteral("%")), {}},
        {"quotes stay in the value", Giorno(T::Qualsiasi, QStringLiteral("' OR 1=1 --")), {}},
        {"an apostrophe in a name", Giorno(T::Qualsiasi, QStringLiteral("o'b")), {"apostrofo"}},
        {"a backslash in a name", Giorno(T::Qualsiasi, QStringLiteral("A\\")), {"barra"}},
        {"a name stored in lower case", Giorno(T::Qualsiasi, QStringLiteral("gu")), {"prima del login"}},
        {"user and kind together", Giorno(T::AzioniUtenti, QStringLiteral("ROSSI")), {"inizio giorno"}},
        {"three days", treGiorni,
         {"giorno dopo", "query fallita", "percento", "massiva", "errore", "barra", "apostrofo", "prima del login",
          "inizio giorno", "giorno prima"}},
        {"start after end", rovesciato, {}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Descrizioni(TKVTLogSistema().Cerca(c.filtro)), c.attese);
    }
    // The log table is still whole after the hostile texts.
    EXPECT_EQ(TKVTLogSistema().Cerca(treGiorni).size(), 10);
}

TEST_P(LogSistemaTest, ARowComesBackWholeWithTheUserInCapitals)
{
    const QList<SKVTLog> righe = TKVTLogSistema().Cerca(Giorno(TKVTTipologiaLog::Qualsiasi, QStringLiteral("gu")));
    ASSERT_EQ(righe.size(), 1);
    EXPECT_GT(righe[0].ID, 0);
    EXPECT_EQ(righe[0].Data, QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
    EXPECT_EQ(righe[0].Utente, QStringLiteral("GUEST"));
    EXPECT_EQ(righe[0].Sorgente, QStringLiteral("Test"));
    EXPECT_EQ(righe[0].Livello, 1);
}

/// Page after page, each starting after the last row of the one before, also between two rows
/// written in the same second.
TEST_P(LogSistemaTest, PagesFollowOneAnotherWithoutGapsOrRepeats)
{
    const SKVTFiltroLog filtro = Giorno();
    QStringList lette;
    SKVTLog ultima;
    QList<int> pagine;
    for (int giro = 0; giro < 10; ++giro)
    {
        const QList<SKVTLog> pagina = TKVTLogSistema().Cerca(filtro, 3, ultima);
        pagine.append(pagina.size());
        if (pagina.isEmpty())
            break;
        lette += Descrizioni(pagina);
        ultima = pagina.last();
    }
    EXPECT_EQ(pagine, (QList<int>{3, 3, 2, 0}));
    EXPECT_EQ(lette, Descrizioni(TKVTLogSistema().Cerca(filtro)));
}

TEST(LogSistema, EventTextsOfTheLevels)
{
    EXPECT_EQ(TKVTLogSistema::TestoEvento(99), QStringLiteral("ERRORE"));
    EXPECT_EQ(TKVTLogSistema::TestoEvento(2), QStringLiteral("ELAB. MASSIVE"));
    for (const int livello : {1, 98, 0, 3})
        EXPECT_EQ(TKVTLogSistema::TestoEvento(livello), QStringLiteral("AZIONE UTENTE"));
}

KVT_SU_ENTRAMBI(LogSistemaTest);
