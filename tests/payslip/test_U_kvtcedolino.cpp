#include "U_kvtcedolino.h"

#include "U_kvtcontratti.h"
#include "U_kvtmovimentiforzature.h"
#include "kvt_test_archivio.h"
#include "kvt_test_cedolino.h"
#include "kvt_test_support.h"
#include "u_KVTContatoriDatabase.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTGlobali.h"
#include "u_KVTMovimenti.h"
#include "u_KVTUtils.h"

#include <QDateTime>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>

namespace
{
const QString kTFR = QStringLiteral("TRATTAMENTO DI FINE RAPPORTO");

/// A contract revision as the contract window stores it: `minuti` minutes from 08:00 on each
/// weekday of `giorni`, rest day Sunday.
SKVTDatiContratto NuovoContratto(int metodo, std::initializer_list<int> giorni, int minuti, const QDate& assunzione,
                                 const QDate& inizio)
{
    SKVTDatiContratto c = InizializzaDatiContratto();
    c.DataInizioVal = QDate(assunzione.year(), assunzione.month(), 1);
    c.Datore.Codice = QStringLiteral("DAT1");
    c.Dipendente.Codice = QStringLiteral("DIP1");
    c.IndLuogoLav = QStringLiteral("Via Roma 1");
    c.CittaLuogoLav = QStringLiteral("TORINO");
    c.Livello_Cod = metodo == 0 ? QStringLiteral("ABS") : QStringLiteral("CBS");
    c.Cuaf = 0;
    c.DataAss = assunzione;
    c.DataIni = inizio;
    c.DataPatrono = DataNulla();
    c.GiornoRip = 7;
    c.MetodoRetribuzione = metodo;
    c.Convivenza = metodo == 0 ? 1 : 0;
    for (int g : giorni)
    {
        SKVTOrariDiLavoro f = InizializzaOrariDiLavoro();
        f.NumGiornoSet = g;
        f.OraDa = 480;
        f.OraA = 480 + minuti;
        c.OrariDiLavoro.append(f);
    }
    c.OrariDiLavoroCount = static_cast<int>(c.OrariDiLavoro.size());
    return c;
}

/// Saves a new contract and returns its number.
QString Registra(const SKVTDatiContratto& c)
{
    TKVTContratti contratti;
    EXPECT_TRUE(contratti.SalvaContratto(c, false));
    return contratti.ContrattoSalvato().NumContratto;
}

/// The revision of the contract in force on a day, as the payslip window loads it.
SKVTDatiContratto Revisione(const QString& numero, const QDate& giorno)
{
    return TKVTContratti().CaricaContratto(numero, giorno, 0, false, false, giorno, false);
}

/// Issues the contract's next `mesi` months, one after the other, as the issue command does.
void Emetti(const QString& numero, int mesi)
{
    TKVTCedolino cedolino;
    for (int i = 0; i < mesi; ++i)
    {
        const QDate mese = cedolino.ProssimoMese(Revisione(numero, DataNulla()));
        SCOPED_TRACE(mese.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(cedolino.CreaCedolino(Revisione(numero, mese), CalcolaInfoData(mese)));
    }
}

double Numero(const QString& sql, const QVariantList& parametri = {})
{
    TKVTDatabase db;
    db.Apri(sql, parametri);
    db.First();
    return db.Fields(0).AsFloat();
}

int Conta(const QString& tabella, const QString& colonna, const QString& numero)
{
    return static_cast<int>(Numero(
        QStringLiteral("SELECT COUNT(*) FROM ") + tabella + QStringLiteral(" WHERE ") + colonna + " = ?", {numero}));
}

/// The rows of a contract's month by kind: ordinary "ORD" and "FES" rows, hidden monthly values.
struct RigheMese
{
    int ord = 0, fes = 0, nascosti = 0;
    bool operator==(const RigheMese&) const = default;
};

void PrintTo(const RigheMese& r, std::ostream* os)
{
    *os << "ORD " << r.ord << " FES " << r.fes << " nascosti " << r.nascosti;
}

RigheMese Righe(const QString& numero, const QDate& primo)
{
    const QVariantList p{numero, primo, primo.addMonths(1).addDays(-1)};
    const QString da = QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND Data >= ? AND "
                                      "Data <= ? AND ");
    return {static_cast<int>(Numero(da + QStringLiteral("MovimentiTipi_Codice = 'ORD' AND Speciale = 0"), p)),
            static_cast<int>(Numero(da + QStringLiteral("MovimentiTipi_Codice = 'FES' AND Speciale = 0"), p)),
            static_cast<int>(Numero(da + QStringLiteral("Speciale = 1 AND Nascosto = 1"), p))};
}

/// A payslip line of a month (the calculation writes them).
void Riga(const QString& numero, int anno, int mese, const char* voce, double riferimento, double importoBase = 0)
{
    TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_Elaborato (Contratto_Num, Mese, Anno, Voce, Riferimento, "
                                        "ImportoBase) VALUES (?, ?, ?, ?, ?, ?)"),
                         1, {numero, mese, anno, QString::fromLatin1(voce), riferimento, importoBase});
}

SKVTMovimentiForzature Forzatura(const QString& numero, const char* codice, int mese, int anno)
{
    const QList<SKVTMovimentiForzature> f = TKVTMovimentiForzature().Carica(numero, mese, anno);
    return TKVTMovimentiForzature::Trova(f, QString::fromLatin1(codice));
}

QStringList Stati(const QString& numero)
{
    int n = 0;
    QStringList stati;
    for (const SKVTCedolino& c : TKVTCedolino().ElencoCedolini(numero, DataNulla(), n))
        stati << c.Data.toString(QStringLiteral("MM/yyyy")) + u' ' + c.Stato;
    return stati;
}

QStringList Log(int livello)
{
    return KVTRigheLog(QStringLiteral("TKVTCedolino"), livello);
}
} // namespace

class TKVTCedolinoTest : public KVTTestAmministratore
{
  protected:
    void SetUp() override
    {
        KVTTestAmministratore::SetUp();
        if (HasFatalFailure())
            return;
        // Hourly pay, Monday, Wednesday and Friday 3 hours, hired 01/09/2024, paid by the program
        // from January 2025, thirteenth month and holidays paid in the month's pay.
        SKVTDatiContratto orario = NuovoContratto(1, {1, 3, 5}, 180, QDate(2024, 9, 1), QDate(2025, 1, 1));
        orario.TfrCompreso = true;
        orario.FerieCompreso = true;
        ore = Registra(orario);
        // Live-in, monthly pay, Monday to Saturday 8 hours, hired on Monday 17/03/2025, patron
        // saint on 24 June; 52 meals and 26 nights a month.
        SKVTDatiContratto convivente =
            NuovoContratto(0, {1, 2, 3, 4, 5, 6}, 480, QDate(2025, 3, 17), QDate(2025, 3, 17));
        convivente.DataPatrono = QDate(2000, 6, 24);
        convivente.Pasti = 52;
        convivente.Pernott = 26;
        conv = Registra(convivente);
    }

    QString ore, conv;
};

// ---------------------------------------------------------------------------------------------
// Issuing months

TEST_P(TKVTCedolinoTest, AYearOfMonthsIssuedInOrder)
{
    Emetti(ore, 12);
    Emetti(conv, 12);
    ASSERT_FALSE(HasFatalFailure());

    TKVTCedolino cedolino;
    int n = 0;
    const QList<SKVTCedolino> mesiOre = cedolino.ElencoCedolini(ore, DataNulla(), n);
    ASSERT_EQ(n, 12);
    for (int i = 0; i < n; ++i)
    {
        EXPECT_EQ(mesiOre[i].Data, QDate(2025, 1, 1).addMonths(i));
        EXPECT_EQ(mesiOre[i].Stato, QString(""));
        EXPECT_EQ(mesiOre[i].Trimestre, -1);
        EXPECT_EQ(mesiOre[i].Comunicazioni, QStringLiteral("Gli importi liquidati includono rateo TFR, rateo ferie"));
    }
    EXPECT_EQ(cedolino.ElencoCedolini(conv, DataNulla(), n).first().Data, QDate(2025, 3, 1));
    EXPECT_EQ(cedolino.ElencoCedolini(conv, DataNulla(), n).last().Data, QDate(2026, 2, 1));
    EXPECT_EQ(cedolino.CaricaCedolino(conv, QDate(2025, 3, 20)).Comunicazioni, QString());
    EXPECT_EQ(cedolino.ElencoCedolini(QStringLiteral("0"), DataNulla(), n).size(), 24);
    EXPECT_EQ(cedolino.ElencoCedolini(QStringLiteral("0"), QDate(2025, 6, 30), n).size(), 2);
    EXPECT_EQ(cedolino.ProssimoMese(Revisione(ore, DataNulla())), QDate(2026, 1, 1));

    // Working days by rest day and by timetable, and the day rows: one "ORD" per timetable day,
    // holidays as "FES" (also on a day without schedule), nothing before the hiring day; the
    // month's five hidden monthly values.
    struct Caso
    {
        const char* nome;
        bool convivente;
        QDate mese;
        double ggMese, ggContratto;
        RigheMese righe;
    };
    const Caso casi[] = {
        {"hourly January: 1 and 6 January", false, QDate(2025, 1, 1), 27, 14, {12, 2, 5}},
        {"hourly April: Easter Monday and 25 April", false, QDate(2025, 4, 1), 26, 13, {11, 2, 5}},
        {"hourly December: Christmas on a Thursday", false, QDate(2025, 12, 1), 27, 14, {12, 3, 5}},
        {"live-in March: hired on the 17th", true, QDate(2025, 3, 1), 13, 13, {13, 0, 5}},
        {"live-in June: 2 June and the patron saint", true, QDate(2025, 6, 1), 25, 25, {23, 2, 5}},
        {"live-in December", true, QDate(2025, 12, 1), 27, 27, {24, 3, 5}},
        {"live-in February of the next year", true, QDate(2026, 2, 1), 24, 24, {24, 0, 5}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const QString numero = c.convivente ? conv : ore;
        const SKVTCedolino h = cedolino.CaricaCedolino(numero, c.mese);
        EXPECT_EQ(h.Contratti_Num, numero);
        EXPECT_EQ(h.GGLavMese, c.ggMese);
        EXPECT_EQ(h.GGLavContr, c.ggContratto);
        EXPECT_EQ(Righe(numero, c.mese), c.righe);
    }
    // The hidden values of the hiring month lie on the hiring day, the others on the 15th.
    const QString nascosti =
        QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND Speciale = 1 AND Data = ?");
    EXPECT_EQ(Numero(nascosti, {conv, QDate(2025, 3, 17)}), 5);
    EXPECT_EQ(Numero(nascosti, {conv, QDate(2025, 3, 15)}), 0);
    EXPECT_EQ(Numero(nascosti, {conv, QDate(2026, 2, 15)}), 5);
}

// The month a fixed term ends the relationship is issued as the hiring month is, its day rows and
// working days bounded by the relationship: hourly, Monday to Friday 6 hours, from Monday 01/06/2026
// to Wednesday 15/07/2026. July's days to the term: 1-15 July less Sundays 5 and 12, 13 by rest day,
// 11 of the timetable (1-3, 6-10, 13-15), 11 ORD rows; the same once the end is recorded on the
// term. A revision with a later term goes on with the relationship, in force on the old term (from
// 01/07/2026) or starting after it (from 01/08/2026): July is whole, 27 days by rest day, 23 of the
// timetable, and August is issued.
// With no end recorded and no later revision August has no day of the relationship: it is not
// issued, and the cause says how to record the end or extend the relationship (an end recorded
// refuses it as any month after a dismissal).
TEST_P(TKVTCedolinoTest, TheMonthOfAFixedTermsTermIsIssuedUpToTheTerm)
{
    const QString dopoIlTermine = QStringLiteral(
        "il contratto a tempo determinato è terminato il 15/07/2026, alla scadenza del termine: registrare la "
        "cessazione (\"Licenzia\") dal cedolino di Luglio 2026 per la liquidazione di TFR, ferie e tredicesima, "
        "oppure, per proseguire il rapporto, creare una revisione del contratto con un termine successivo");
    const struct
    {
        const char* nome;
        QDate fine;    // DataLic
        QDate proroga; // the start of a revision to 31/12/2026
        double ggMese, ggContratto;
        RigheMese righe;
        bool agosto;  // August is issued
        QString dopo; // why not, after the term with no end recorded
    } casi[] = {
        {"no end recorded", DataNulla(), {}, 13, 11, {11, 0, 5}, false, dopoIlTermine},
        {"the end recorded on the term", QDate(2026, 7, 15), {}, 13, 11, {11, 0, 5}, false, {}},
        {"a revision with a later term from 01/07/2026", DataNulla(), QDate(2026, 7, 1), 27, 23, {23, 0, 5}, true, {}},
        {"a revision with a later term from 01/08/2026", DataNulla(), QDate(2026, 8, 1), 27, 23, {23, 0, 5}, true, {}},
    };
    for (const auto& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTDatiContratto determinato = NuovoContratto(1, {1, 2, 3, 4, 5}, 360, QDate(2026, 6, 1), QDate(2026, 6, 1));
        determinato.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
        determinato.DataFineContratto = QDate(2026, 7, 15);
        determinato.DataLic = c.fine;
        const QString numero = Registra(determinato);
        if (c.proroga.isValid())
        {
            SKVTDatiContratto proroga = determinato;
            proroga.NumContratto = numero;
            proroga.DataInizioVal = c.proroga;
            proroga.DataFineContratto = QDate(2026, 12, 31);
            ASSERT_TRUE(TKVTContratti().SalvaContratto(proroga, false));
        }
        Emetti(numero, 2);
        ASSERT_FALSE(HasFatalFailure());
        const SKVTCedolino h = TKVTCedolino().CaricaCedolino(numero, QDate(2026, 7, 1));
        EXPECT_EQ(h.GGLavMese, c.ggMese);
        EXPECT_EQ(h.GGLavContr, c.ggContratto);
        EXPECT_EQ(Righe(numero, QDate(2026, 7, 1)), c.righe);

        // August: 21 days of the timetable, the festivity on Saturday 15 present without time.
        const QDate agosto(2026, 8, 1);
        QString causa;
        EXPECT_EQ(TKVTCedolino().CreaCedolino(Revisione(numero, agosto), CalcolaInfoData(agosto), &causa), c.agosto);
        EXPECT_EQ(causa.isEmpty(), c.agosto);
        if (!c.dopo.isEmpty())
        {
            EXPECT_EQ(causa, c.dopo);
        }
        EXPECT_EQ(Righe(numero, agosto), (c.agosto ? RigheMese{21, 1, 5} : RigheMese{}));
    }
}

TEST_P(TKVTCedolinoTest, AMonthThatWouldLeaveAGapIsRefusedAndWritesNothing)
{
    Emetti(ore, 3);
    ASSERT_FALSE(HasFatalFailure());
    TKVTCedolino cedolino;
    const int movimenti = Conta(QStringLiteral("tb_Movimenti"), QStringLiteral("Contratto_Num"), ore);
    const QDate salto(2025, 5, 1); // April is next
    for (const QDate& mese : {salto, QDate(2024, 11, 1)})
    {
        SCOPED_TRACE(mese.toString(Qt::ISODate).toStdString());
        SKVTCedolino h = InizializzaCedolino();
        h.Data = mese;
        h.Contratti_Num = ore;
        EXPECT_FALSE(cedolino.CreaCedolino(Revisione(ore, mese), CalcolaInfoData(mese)));
        EXPECT_FALSE(cedolino.SalvaCedolino(Revisione(ore, mese), h, true));
    }
    EXPECT_EQ(Stati(ore), (QStringList{"01/2025 ", "02/2025 ", "03/2025 "}));
    EXPECT_EQ(cedolino.CaricaCedolino(ore, salto).Contratti_Num, QString());
    EXPECT_EQ(Conta(QStringLiteral("tb_Movimenti"), QStringLiteral("Contratto_Num"), ore), movimenti);
    EXPECT_EQ(Log(99), QStringList());

    // A contract without months may start with any month.
    EXPECT_EQ(cedolino.ProssimoMese(Revisione(conv, DataNulla())), QDate(2025, 3, 1));
}

// Issuing a month that has a header: an open one gets the automatic note and working days again
// and keeps its movements; a consolidated one is left exactly as it is (another workstation's
// batch run may just have consolidated it), and the issue of a new month leaves alone a month
// that has a header by then.
TEST_P(TKVTCedolinoTest, IssuingAMonthAgainNeverTouchesAConsolidatedOne)
{
    Emetti(ore, 2);
    ASSERT_FALSE(HasFatalFailure());
    TKVTCedolino cedolino;
    const QDate gennaio(2025, 1, 1);
    const QDate febbraio(2025, 2, 1);
    for (const QDate& mese : {gennaio, febbraio})
    {
        SKVTCedolino h = cedolino.CaricaCedolino(ore, mese);
        h.Comunicazioni = QStringLiteral("Nota dell'ufficio");
        ASSERT_TRUE(cedolino.SalvaCedolino(Revisione(ore, mese), h, false));
    }
    ASSERT_TRUE(cedolino.ConsolidaCedolino(ore, gennaio));
    const QStringList prima = Archivio(ore);

    struct Caso
    {
        const char* nome;
        QDate mese;
        bool nuovo;
    };
    const Caso casi[] = {
        {"consolidated month issued again", gennaio, false},
        {"consolidated month issued as new", gennaio, true},
        {"open month issued as new", febbraio, true},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        bool presente = false;
        EXPECT_FALSE(c.nuovo ? cedolino.CreaNuovoCedolino(Revisione(ore, c.mese), CalcolaInfoData(c.mese), &presente)
                             : cedolino.CreaCedolino(Revisione(ore, c.mese), CalcolaInfoData(c.mese)));
        EXPECT_EQ(presente, c.nuovo);
        EXPECT_EQ(Archivio(ore), prima);
    }

    // The open month issued again: the automatic note and working days, its movements as they were.
    const RigheMese righe = Righe(ore, febbraio);
    const double minuti =
        Numero(QStringLiteral("SELECT SUM(Quantita) FROM tb_Movimenti WHERE Contratto_Num = ?"), {ore});
    ASSERT_TRUE(cedolino.CreaCedolino(Revisione(ore, febbraio), CalcolaInfoData(febbraio)));
    const SKVTCedolino h = cedolino.CaricaCedolino(ore, febbraio);
    EXPECT_EQ(h.Stato, QString(""));
    EXPECT_EQ(h.Comunicazioni, TKVTCedolino::NotaLiquidazione(Revisione(ore, febbraio)));
    EXPECT_EQ(Righe(ore, febbraio), righe);
    EXPECT_EQ(Numero(QStringLiteral("SELECT SUM(Quantita) FROM tb_Movimenti WHERE Contratto_Num = ?"), {ore}), minuti);
    EXPECT_EQ(cedolino.CaricaCedolino(ore, gennaio).Stato, TKVTCedolino::StatoConsolidato);
    EXPECT_EQ(cedolino.CaricaCedolino(ore, gennaio).Comunicazioni, QStringLiteral("Nota dell'ufficio"));
}

TEST_P(TKVTCedolinoTest, AFailedIssueLeavesNothingBehind)
{
    TKVTCedolino cedolino;
    const QDate gennaio(2025, 1, 1);
    const auto sql = [](const char* testo) { TKVTDatabase().Query(QString::fromLatin1(testo), 1); };
    struct Caso
    {
        const char* nome;
        const char* guasto;
        const char* riparazione;
        const char* causa; // part of the cause given
    };
    const Caso casi[] = {
        // The day rows fail on 1 January, after the header and the hidden values were written.
        {"no holiday type for a worked holiday",
         "UPDATE tb_MovimentiTipi SET PredefinitoPer = NULL WHERE Codice = 'FES'",
         "UPDATE tb_MovimentiTipi SET PredefinitoPer = 'FESTIVO' WHERE Codice = 'FES'",
         "le righe dei giorni del mese non sono state scritte"},
        // The hidden values cannot be written after the header: the database's own words.
        {"no movement table", "ALTER TABLE tb_Movimenti RENAME TO tb_Movimenti_sospesa",
         "ALTER TABLE tb_Movimenti_sospesa RENAME TO tb_Movimenti", "tb_Movimenti"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        sql(c.guasto);
        QString causa;
        const bool emesso = cedolino.CreaCedolino(Revisione(ore, gennaio), CalcolaInfoData(gennaio), &causa);
        sql(c.riparazione);
        EXPECT_FALSE(emesso);
        // What went wrong is told, not only that the month was not issued.
        EXPECT_EQ(causa.contains(QLatin1String(c.causa)), true) << causa.toStdString();
        EXPECT_EQ(Stati(ore), QStringList());
        EXPECT_EQ(Conta(QStringLiteral("tb_Movimenti"), QStringLiteral("Contratto_Num"), ore), 0);
    }
    // The same month issues once the database takes it.
    EXPECT_TRUE(cedolino.CreaCedolino(Revisione(ore, gennaio), CalcolaInfoData(gennaio)));
    EXPECT_EQ(Righe(ore, gennaio), (RigheMese{12, 2, 5}));
}

// "Annulla" in the progress window of the day rows cancels the whole issue, and the cause says
// so (nothing of the month is kept, not even the days before the cancel). The issue shows
// nothing while the month's lock is held: its caller shows the cause once the unit has ended,
// never inside it.
TEST_P(TKVTCedolinoTest, CancellingTheDayRowsCancelsTheWholeIssue)
{
    TKVTCedolino cedolino;
    const QDate gennaio(2025, 1, 1);
    interazione.AnnullaAlPasso = 11;
    QString causa;
    EXPECT_FALSE(cedolino.CreaCedolino(Revisione(ore, gennaio), CalcolaInfoData(gennaio), &causa));
    EXPECT_EQ(Stati(ore), QStringList());
    EXPECT_EQ(Conta(QStringLiteral("tb_Movimenti"), QStringLiteral("Contratto_Num"), ore), 0);
    EXPECT_EQ(causa, QStringLiteral("Operazione annullata: l'intera operazione è stata annullata e nessun dato è "
                                    "stato modificato."));
    EXPECT_EQ(interazione.Messaggi, QStringList());
    interazione.AnnullaAlPasso = -1;
    EXPECT_TRUE(cedolino.CreaCedolino(Revisione(ore, gennaio), CalcolaInfoData(gennaio)));
}

TEST_P(TKVTCedolinoTest, TheMonthViewCarriesTheRevisionInForceOnTheFirst)
{
    // From July the contract is paid by the month.
    SKVTDatiContratto luglio = Revisione(ore, QDate(2025, 1, 1));
    luglio.DataInizioVal = QDate(2025, 7, 1);
    luglio.MetodoRetribuzione = 0;
    ASSERT_TRUE(TKVTContratti().SalvaContratto(luglio, false));
    Emetti(ore, 7);
    ASSERT_FALSE(HasFatalFailure());
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Mese, Anno, MetodoRetribuzione, DataAss, DataLic FROM vw_Cedolini WHERE "
                           "Contratti_Num = ? AND Data >= ? ORDER BY Data"),
            {ore, QDate(2025, 6, 1)});
    QStringList righe;
    for (db.First(); !db.Eof(); db.Next())
        righe << QStringLiteral("%1/%2 %3 %4 %5")
                     .arg(db.FieldByName(QStringLiteral("Mese")).AsInteger())
                     .arg(db.FieldByName(QStringLiteral("Anno")).AsInteger())
                     .arg(db.FieldByName(QStringLiteral("MetodoRetribuzione")).AsInteger())
                     .arg(db.FieldByName(QStringLiteral("DataAss")).AsDate().toString(Qt::ISODate),
                          db.FieldByName(QStringLiteral("DataLic")).AsDate().toString(Qt::ISODate));
    EXPECT_EQ(righe, (QStringList{"6/2025 1 2024-09-01 1900-01-01", "7/2025 0 2024-09-01 1900-01-01"}));
}

TEST(TKVTCedolinoNota, LiquidationNoteOfTheContractsFlags)
{
    struct Caso
    {
        bool tredicesima, tfr, ferie;
        const char* nota;
    };
    const Caso casi[] = {
        {false, false, false, ""},
        {true, true, true, "Gli importi liquidati includono rateo tredicesima mensilità, rateo TFR, rateo ferie"},
        {false, true, true, "Gli importi liquidati includono rateo TFR, rateo ferie"},
        {true, false, false, "Gli importi liquidati includono rateo tredicesima mensilità"},
    };
    for (const Caso& c : casi)
    {
        SKVTDatiContratto k = InizializzaDatiContratto();
        k.TredicesimaCompreso = c.tredicesima;
        k.TfrCompreso = c.tfr;
        k.FerieCompreso = c.ferie;
        EXPECT_EQ(TKVTCedolino::NotaLiquidazione(k), QString::fromUtf8(c.nota));
    }
}

// ---------------------------------------------------------------------------------------------
// Deleting and states

TEST_P(TKVTCedolinoTest, DeletingAMiddleMonthTakesEveryLaterMonth)
{
    Emetti(ore, 12);
    Emetti(conv, 4);
    ASSERT_FALSE(HasFatalFailure());
    TKVTCedolino cedolino;
    for (const QString& numero : {ore, conv})
        for (const QDate& mese : {QDate(2025, 5, 1), QDate(2025, 6, 1), QDate(2026, 1, 1)})
        {
            Riga(numero, mese.year(), mese.month(), "ORD", 20);
            ASSERT_TRUE(cedolino.ImpostaForzaturaValore(numero, mese.month(), mese.year(), QStringLiteral("TFR"), 10,
                                                        QStringLiteral("VALUTA")));
            // The contribution rows its computation kept.
            ASSERT_TRUE(TKVTDatabase().Query(
                QStringLiteral("INSERT INTO tb_ContributiCedolino (Contratto_Num, Anno, Mese, Voce, Quantita) VALUES "
                               "(?, ?, ?, '_CONTRIBUTI', 52), (?, ?, ?, '_CASSAMAL', 52)"),
                1, {numero, mese.year(), mese.month(), numero, mese.year(), mese.month()}));
            // And a provisional TFR settlement's replacement.
            ASSERT_TRUE(TKVTDatabase().Query(
                QStringLiteral("INSERT INTO tb_TFRProvvisorio (Contratto_Num, Anno, Mese, AnnoCoefficiente, "
                               "MeseCoefficiente, AnnoUsato, MeseUsato, CoefficienteUsato) VALUES (?, ?, ?, ?, ?, ?, 0, "
                               "0.125)"),
                1, {numero, mese.year(), mese.month(), mese.year(), mese.month(), mese.year()}));
        }
    const int movimentiConv = Conta(QStringLiteral("tb_Movimenti"), QStringLiteral("Contratto_Num"), conv);
    const RigheMese maggio = Righe(ore, QDate(2025, 5, 1));

    ASSERT_TRUE(cedolino.EliminaCedolino(ore, QDate(2025, 6, 17)));
    EXPECT_EQ(Stati(ore), (QStringList{"01/2025 ", "02/2025 ", "03/2025 ", "04/2025 ", "05/2025 "}));
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND Data >= ?"),
                     {ore, QDate(2025, 6, 1)}),
              0);
    EXPECT_EQ(Righe(ore, QDate(2025, 5, 1)), maggio);
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_MovimentiForzature WHERE Contratto_Num = ?"), {ore}), 1);
    EXPECT_EQ(Forzatura(ore, "TFR", 5, 2025).QuantitaForzata, 10);
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Elaborato WHERE Contratto_Num = ? AND Mese = 5"), {ore}),
              1);
    EXPECT_EQ(Conta(QStringLiteral("tb_Elaborato"), QStringLiteral("Contratto_Num"), ore), 1);
    // The contribution rows and the provisional TFR replacements of June and January 2026 went with
    // their months, May's stayed.
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_ContributiCedolino WHERE Contratto_Num = ? AND Mese = 5 "
                                    "AND Anno = 2025"),
                     {ore}),
              2);
    EXPECT_EQ(Conta(QStringLiteral("tb_ContributiCedolino"), QStringLiteral("Contratto_Num"), ore), 2);
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_TFRProvvisorio WHERE Contratto_Num = ? AND Mese = 5 AND "
                                    "Anno = 2025"),
                     {ore}),
              1);
    EXPECT_EQ(Conta(QStringLiteral("tb_TFRProvvisorio"), QStringLiteral("Contratto_Num"), ore), 1);
    EXPECT_EQ(Log(1).last(), QStringLiteral("CEDOLINO ") + ore + QStringLiteral(": Rimosso cedolino 01/06/2025"));
    EXPECT_EQ(cedolino.ProssimoMese(Revisione(ore, DataNulla())), QDate(2025, 6, 1));
    // The other contract keeps everything.
    EXPECT_EQ(Stati(conv).size(), 4);
    EXPECT_EQ(Conta(QStringLiteral("tb_Movimenti"), QStringLiteral("Contratto_Num"), conv), movimentiConv);
    EXPECT_EQ(Conta(QStringLiteral("tb_MovimentiForzature"), QStringLiteral("Contratto_Num"), conv), 3);
    EXPECT_EQ(Conta(QStringLiteral("tb_Elaborato"), QStringLiteral("Contratto_Num"), conv), 3);
    EXPECT_EQ(Conta(QStringLiteral("tb_ContributiCedolino"), QStringLiteral("Contratto_Num"), conv), 6);
    EXPECT_EQ(Conta(QStringLiteral("tb_TFRProvvisorio"), QStringLiteral("Contratto_Num"), conv), 3);
}

TEST_P(TKVTCedolinoTest, ConsolidatingAMonthReopensTheLaterOnes)
{
    Emetti(ore, 4);
    ASSERT_FALSE(HasFatalFailure());
    TKVTCedolino cedolino;
    for (int mese = 1; mese <= 3; ++mese)
        ASSERT_TRUE(cedolino.ConsolidaCedolino(ore, QDate(2025, mese, 1)));
    EXPECT_EQ(Stati(ore),
              (QStringList{"01/2025 CONSOLIDATO", "02/2025 CONSOLIDATO", "03/2025 CONSOLIDATO", "04/2025 "}));
    // Computing February again leaves no consolidated month after an open one.
    ASSERT_TRUE(cedolino.ConsolidaCedolino(ore, QDate(2025, 2, 20)));
    EXPECT_EQ(Stati(ore), (QStringList{"01/2025 CONSOLIDATO", "02/2025 CONSOLIDATO", "03/2025 ", "04/2025 "}));
    // A month without a header is not consolidated and nothing changes, also when later months
    // exist.
    EXPECT_FALSE(cedolino.ConsolidaCedolino(ore, QDate(2025, 5, 1)));
    EXPECT_FALSE(cedolino.ConsolidaCedolino(ore, QDate(2024, 12, 1)));
    EXPECT_EQ(Stati(ore), (QStringList{"01/2025 CONSOLIDATO", "02/2025 CONSOLIDATO", "03/2025 ", "04/2025 "}));
    // Reopening a month reopens it and every later one.
    ASSERT_TRUE(cedolino.RiapriCedolini(ore, QDate(2025, 2, 1)));
    EXPECT_EQ(Stati(ore), (QStringList{"01/2025 CONSOLIDATO", "02/2025 ", "03/2025 ", "04/2025 "}));
}

TEST_P(TKVTCedolinoTest, AUserWhoMayNotChangePayslipsIsRefusedEverywhere)
{
    Emetti(ore, 2);
    ASSERT_FALSE(HasFatalFailure());
    TKVTCedolino cedolino;
    const QDate gennaio(2025, 1, 1), marzo(2025, 3, 1);
    ASSERT_TRUE(cedolino.ImpostaForzaturaValore(ore, 1, 2025, QStringLiteral("TFR"), 5, QStringLiteral("VALUTA")));
    ASSERT_TRUE(cedolino.ConsolidaCedolino(ore, gennaio));
    const SKVTDatiContratto revisione = Revisione(ore, marzo);

    const auto stato = [&]
    {
        int n = 0;
        QStringList s = Stati(ore);
        for (const SKVTCedolino& c : cedolino.ElencoCedolini(ore, DataNulla(), n))
            s << c.Comunicazioni << QString::number(c.GGMalattia);
        s << QString::number(Conta(QStringLiteral("tb_Movimenti"), QStringLiteral("Contratto_Num"), ore))
          << QString::number(Forzatura(ore, "TFR", 1, 2025).QuantitaForzata)
          << QString::number(Conta(QStringLiteral("tb_MovimentiForzature"), QStringLiteral("Contratto_Num"), ore));
        return s;
    };
    const QStringList prima = stato();

    const std::pair<const char*, std::function<bool()>> operazioni[] = {
        {"issue", [&] { return cedolino.CreaCedolino(revisione, CalcolaInfoData(marzo)); }},
        {"save the note",
         [&]
         {
             SKVTCedolino h = cedolino.CaricaCedolino(ore, gennaio);
             h.Comunicazioni = QStringLiteral("x");
             return cedolino.SalvaCedolino(revisione, h, false);
         }},
        {"delete", [&] { return cedolino.EliminaCedolino(ore, gennaio); }},
        {"consolidate", [&] { return cedolino.ConsolidaCedolino(ore, QDate(2025, 2, 1)); }},
        {"reopen", [&] { return cedolino.RiapriCedolini(ore, gennaio); }},
        {"force", [&] { return cedolino.ImpostaForzatura(ore, 1, 2025, "TFR", 100, "PERCENT", true, true); }},
        {"force a value", [&] { return cedolino.ImpostaForzaturaValore(ore, 2, 2025, "TFR", 7, "VALUTA"); }},
        {"remove a forcing", [&] { return cedolino.RimuoviForzatura(ore, 1, 2025, QStringLiteral("TFR")); }},
        {"sickness days", [&] { return cedolino.SalvaGiorniMalattia(ore, gennaio, 3); }},
    };
    struct Utente
    {
        const char* nome;
        std::function<void()> accedi;
        const char* utente;
    };
    const Utente utenti[] = {
        {"read-only viewer", [] { KVTAccedi(20); }, "TEST20"},
        {"nobody logged in", [] { UtenteCorrente = InizializzaUtente(); }, "Guest"},
    };
    for (const Utente& u : utenti)
    {
        SCOPED_TRACE(u.nome);
        u.accedi();
        for (const auto& [nome, operazione] : operazioni)
        {
            SCOPED_TRACE(nome);
            const int righe = static_cast<int>(Log(99).size());
            EXPECT_FALSE(operazione());
            EXPECT_EQ(Log(99).mid(righe), QStringList{QStringLiteral("ERRORE - CEDOLINO ") + ore +
                                                      QStringLiteral(": Operazione non consentita all'utente ") +
                                                      QString::fromLatin1(u.utente)});
        }
        EXPECT_EQ(stato(), prima);
    }
    // An operator may.
    KVTAccedi(10);
    EXPECT_TRUE(cedolino.SalvaGiorniMalattia(ore, gennaio, 3));
}

// ---------------------------------------------------------------------------------------------
// Forced quantities

TEST_P(TKVTCedolinoTest, ForcingsByValueAndByPercentageOfTheBalance)
{
    const QString n = QStringLiteral("00077");
    TKVTCedolino cedolino;
    // TFR: accrued in 2024 (150) and in 2025 (90 up to March, 999 in April), an opening balance
    // of 1000 in January 2025; paid: December 2024 forced at 60 over two rows (counted once),
    // 10 in February, an advance of 200 taken over in January, 500 in March itself.
    SalvaMovimento(n, QDate(2024, 6, 15), "_TFR", 100, -1);
    SalvaMovimento(n, QDate(2024, 12, 15), "_TFR", 50, -1);
    SalvaMovimento(n, QDate(2025, 1, 15), "_TFR", 40, -1);
    SalvaMovimento(n, QDate(2025, 2, 15), "_TFR", 30, -1);
    SalvaMovimento(n, QDate(2025, 3, 15), "_TFR", 20, -1);
    SalvaMovimento(n, QDate(2025, 4, 15), "_TFR", 999, -1);
    SalvaMovimento(n, QDate(2025, 1, 31), "_TFR", 1000, 0, 1);
    SalvaMovimento(n, QDate(2024, 12, 15), "TFR", 0, 1, 0, 1);
    SalvaMovimento(n, QDate(2024, 12, 20), "TFR", 7);
    SalvaMovimento(n, QDate(2025, 2, 15), "TFR", 10, 1, 0, 1);
    SalvaMovimento(n, QDate(2025, 1, 20), "TFR", 200, 0, 1);
    SalvaMovimento(n, QDate(2025, 3, 15), "TFR", 500, 1, 0, 1);
    // Holidays: 2.17 days a month from January 2025 and 10.85 taken over; days paid by the
    // payslip lines: 4 in December 2024, 3 in January, 2 in February, 5 in March 2025.
    for (int mese = 1; mese <= 3; ++mese)
        SalvaMovimento(n, QDate(2025, mese, 15), "_FER", 2.17, -1);
    SalvaMovimento(n, QDate(2025, 1, 31), "_FER", 10.85, 0, 1);
    Riga(n, 2024, 12, "FER", 4);
    Riga(n, 2025, 1, "FER", 3);
    Riga(n, 2025, 2, "FER", 2);
    Riga(n, 2025, 3, "FER", 5);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(cedolino.ImpostaForzaturaValore(n, 12, 2024, QStringLiteral("tfr"), 60, QStringLiteral("VALUTA")));

    struct Caso
    {
        const char* nome;
        const char* codice;
        int mese;
        double quantita;
        const char* unita;
        bool depositi, soloAnno;
        double forzata, percentuale;
    };
    const Caso casi[] = {
        {"TFR whole history with deposits", "TFR", 3, 100, "PERCENT", true, false, 1240 - 270, 100},
        {"TFR whole history without deposits", "TFR", 3, 100, "PERCENT", false, false, 240 - 70, 100},
        {"TFR year only with deposits", "TFR", 3, 100, "PERCENT", true, true, 1090 - 210, 100},
        {"TFR year only without deposits", "TFR", 3, 100, "PERCENT", false, true, 90 - 10, 100},
        {"half of it", "TFR", 3, 50, "PERCENT", false, true, 40, 50},
        {"a value", "TFR", 3, 150.5, "VALUTA", true, false, 150.5, 0},
        {"the unit of a page total", "TFR", 3, 12.25, "QTA", true, false, 12.25, 0},
        {"percent is written exactly", "TFR", 3, 100, "percent", true, false, 100, 0},
        {"FER whole history with deposits", "FER", 3, 100, "PERCENT", true, false, 17.36 - 9, 100},
        {"FER without deposits: more used than accrued", "FER", 3, 100, "PERCENT", false, false, 0, 100},
        {"FER year only with deposits", "FER", 3, 100, "PERCENT", true, true, 17.36 - 5, 100},
        {"FER year only without deposits", "FER", 3, 100, "PERCENT", false, true, 6.51 - 5, 100},
        {"FER year only in January", "FER", 1, 100, "PERCENT", true, true, 13.02, 100},
        {"a code without accumulator", "STR25", 3, 100, "PERCENT", true, false, 0, 100},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(cedolino.ImpostaForzatura(n, c.mese, 2025, QString::fromLatin1(c.codice), c.quantita,
                                              QString::fromLatin1(c.unita), c.depositi, c.soloAnno));
        const SKVTMovimentiForzature f = Forzatura(n, c.codice, c.mese, 2025);
        EXPECT_NEAR(f.QuantitaForzata, c.forzata, 1e-9);
        EXPECT_EQ(f.QuantitaForzataPercentuale, c.percentuale);
    }
    // One row per contract, code and month, however often it was set.
    EXPECT_EQ(Conta(QStringLiteral("tb_MovimentiForzature"), QStringLiteral("Contratto_Num"), n), 5);
    EXPECT_EQ(Log(1).first(),
              QStringLiteral("CEDOLINO 00077: Inserita forzatura ") + kTFR + QStringLiteral(" 12/2024"));

    // Removing: the row goes; a key without a row is still logged as removed.
    ASSERT_TRUE(cedolino.RimuoviForzatura(n, 3, 2025, QStringLiteral("TFR")));
    ASSERT_TRUE(cedolino.RimuoviForzatura(n, 3, 2025, QStringLiteral("TFR")));
    EXPECT_EQ(Forzatura(n, "TFR", 3, 2025).MovimentiTipi_Codice, QString());
    EXPECT_EQ(Log(1).mid(Log(1).size() - 2),
              QStringList(2, QStringLiteral("CEDOLINO 00077: Rimossa forzatura ") + kTFR + QStringLiteral(" 3/2025")));
    EXPECT_EQ(Log(99), QStringList());
}

// A movement description holding "%2" is written into the removal's log line as it is, never
// rewritten with the month ("TFR %2 quota", not "TFR 3 quota").
TEST_P(TKVTCedolinoTest, TheRemovalOfAForcingLogsTheDescriptionAsItIs)
{
    ASSERT_TRUE(TKVTDatabase().Query(
        QStringLiteral("UPDATE tb_MovimentiTipi SET Descrizione = 'TFR %2 quota %1' WHERE Codice = 'TFR'"), 1));
    ASSERT_TRUE(TKVTCedolino().RimuoviForzatura(ore, 3, 2025, QStringLiteral("TFR")));
    EXPECT_EQ(Log(1).last(), QStringLiteral("CEDOLINO ") + ore + QStringLiteral(": Rimossa forzatura TFR %2 quota %1 3/2025"));
}

// The note of the newest month, consolidated: saved over the consolidated header, which stays
// consolidated. The month consolidated keeps who consolidated it and when, whatever the log says.
TEST_P(TKVTCedolinoTest, TheNoteOfAConsolidatedNewestMonthIsSavedAndTheMonthKeepsWhoConsolidatedIt)
{
    Emetti(ore, 2);
    ASSERT_FALSE(HasFatalFailure());
    TKVTCedolino cedolino;
    const QDate febbraio(2025, 2, 1);
    const QDateTime prima = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(cedolino.ConsolidaCedolino(ore, QDate(2025, 1, 1)));
    ASSERT_TRUE(cedolino.ConsolidaCedolino(ore, febbraio));
    SKVTCedolino mostrato = cedolino.CaricaCedolino(ore, febbraio);
    ASSERT_EQ(mostrato.Stato, TKVTCedolino::StatoConsolidato);
    EXPECT_TRUE(cedolino.SalvaNotaCedolino(Revisione(ore, febbraio), mostrato, QStringLiteral("Pagato in contanti")));
    const SKVTCedolino salvato = cedolino.CaricaCedolino(ore, febbraio);
    EXPECT_EQ(salvato.Comunicazioni, QStringLiteral("Pagato in contanti"));
    EXPECT_EQ(salvato.Stato, TKVTCedolino::StatoConsolidato);
    EXPECT_EQ(interazione.Messaggi, QStringList());

    // Stored with the month: the log lines reworded or gone change nothing.
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Log"), 1));
    const QString chi = TKVTCedolino::ConsolidatoDa(ore, febbraio);
    const QString utente = QStringLiteral("dall'utente ") + UtenteCorrente.Utente + QStringLiteral(" il ");
    ASSERT_TRUE(chi.startsWith(utente)) << chi.toStdString();
    const QDateTime quando =
        QDateTime::fromString(chi.mid(utente.size()), QStringLiteral("dd/MM/yyyy 'alle' HH:mm"));
    EXPECT_GE(quando, QDateTime(prima.date(), QTime(prima.time().hour(), prima.time().minute())));
    EXPECT_LE(quando, QDateTime::currentDateTime());
    // A month not consolidated since the columns exist, and without a log line: nobody is named.
    ASSERT_TRUE(TKVTDatabase().Query(
        QStringLiteral("UPDATE tb_Cedolini SET ConsolidatoDa = NULL, ConsolidatoIl = NULL WHERE Contratti_Num = ?"), 1,
        {ore}));
    EXPECT_EQ(TKVTCedolino::ConsolidatoDa(ore, febbraio), QString());

    // A month deleted meanwhile: said, nothing written.
    SKVTCedolino marzo = mostrato;
    marzo.Data = QDate(2025, 3, 1);
    EXPECT_FALSE(cedolino.SalvaNotaCedolino(Revisione(ore, febbraio), marzo, QStringLiteral("Nota")));
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("La nota del cedolino di Marzo 2025 non è stata salvata: il cedolino è stato "
                                         "nel frattempo cancellato da un'altra postazione.")});
    EXPECT_EQ(Stati(ore), (QStringList{"01/2025 CONSOLIDATO", "02/2025 CONSOLIDATO"}));
}

// The note the user writes is bounded as every printed text is, with the field named: a word of
// 1.048.576 letters (the paper would print its first 10.000 with "…"), a note past 8.000
// characters, a word past 100 letters are refused, nothing stored and the header given back as it
// was; a note at the bounds, and a line separator in it, are stored.
TEST_P(TKVTCedolinoTest, TheNoteIsBoundedAtItsSaveNamingTheField)
{
    Emetti(ore, 1);
    ASSERT_FALSE(HasFatalFailure());
    const QDate gennaio(2025, 1, 1);
    const QString parola100 = QString(100, u'a');
    struct Caso
    {
        const char* caso;
        QString nota;
        QString motivo; // empty: stored
    };
    const Caso casi[] = {
        {"a word of 1.048.576 letters", QString(1048576, u'a'),
         QStringLiteral("Il campo \"Comunicazioni\" può contenere al massimo 8000 caratteri (ne contiene 1048576).")},
        {"8.001 characters", (parola100 + u' ').repeated(79) + QString(22, u'b'),
         QStringLiteral("Il campo \"Comunicazioni\" può contenere al massimo 8000 caratteri (ne contiene 8001).")},
        {"a word of 101 letters", QStringLiteral("Pagato in contanti: ") + QString(101, u'x'),
         QStringLiteral("Il campo \"Comunicazioni\" contiene una parola di 101 caratteri senza spazi: una parola "
                        "può averne al massimo 100.")},
        {"8.000 characters, words of 100", (parola100 + u' ').repeated(79) + QString(21, u'b'), QString()},
        {"two lines", QStringLiteral("Pagato in contanti.\r\nFerie") + QChar(0x2028) + QStringLiteral("a agosto"),
         QString()},
    };
    TKVTCedolino cedolino;
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.caso);
        interazione.Messaggi.clear();
        const SKVTCedolino prima = cedolino.CaricaCedolino(ore, gennaio);
        SKVTCedolino mostrato = prima;
        const bool salvata = cedolino.SalvaNotaCedolino(Revisione(ore, gennaio), mostrato, c.nota);
        EXPECT_EQ(salvata, c.motivo.isEmpty());
        if (c.motivo.isEmpty())
        {
            EXPECT_EQ(interazione.Messaggi, QStringList());
            EXPECT_EQ(cedolino.CaricaCedolino(ore, gennaio).Comunicazioni, c.nota);
            continue;
        }
        EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("ERRORE: ") + c.motivo +
                                                    QStringLiteral("\r\n\r\nIl cedolino non è stato salvato.")});
        EXPECT_EQ(mostrato, prima);
        EXPECT_EQ(cedolino.CaricaCedolino(ore, gennaio), prima);
        EXPECT_EQ(Log(99).last(),
                  QStringLiteral("ERRORE - CEDOLINO %1: Salvataggio cedolino 01/01/2025 - ").arg(ore) + c.motivo);
    }
}

// ---------------------------------------------------------------------------------------------
// Accrual details and summaries

TEST_P(TKVTCedolinoTest, AccrualDetailAgainstHandComputedBalances)
{
    TKVTCedolino cedolino;
    // Holidays: 10.85 days accrued up to February (6.51 taken over, 2.17 in January and in
    // February), 2.17 in March; used 2 + 3 days before March and 3 in March, 4 in April.
    const QString n = QStringLiteral("00066");
    SalvaMovimento(n, QDate(2024, 12, 31), "_FER", 6.51, 0, 1);
    for (int mese = 1; mese <= 4; ++mese)
        SalvaMovimento(n, QDate(2025, mese, 15), "_FER", 2.17, -1);
    Riga(n, 2025, 1, "FER", 2, 150.25);
    Riga(n, 2025, 2, "FER", 3, 225.5);
    Riga(n, 2025, 3, "FER", 3, 230);
    Riga(n, 2025, 4, "FER", 4, 300);
    ASSERT_FALSE(HasFatalFailure());

    const SKVTDettaglioAccumulatore fer = cedolino.DettaglioAccumulatore(n, QStringLiteral("FER"), QDate(2025, 3, 20));
    EXPECT_EQ(fer.Codice, QStringLiteral("FER"));
    EXPECT_EQ(fer.CodiceAccumulatore, QStringLiteral("_FER"));
    EXPECT_EQ(fer.Descrizione, QStringLiteral("FERIE"));
    EXPECT_EQ(fer.QuantitaPrecedente, 5);
    EXPECT_EQ(fer.QuantitaMese, 3);
    EXPECT_NEAR(fer.MaturatoPrecedente, 10.85, 1e-12);
    EXPECT_NEAR(fer.MaturatoMese, 2.17, 1e-12);
    EXPECT_NEAR(fer.SaldoIniziale, 5.85, 1e-12);
    EXPECT_NEAR(fer.SaldoFinale, 5.02, 1e-12);
    ASSERT_EQ(fer.NumeroElementi, 3);
    EXPECT_EQ(fer.Elementi[0].Mese, 3);
    EXPECT_EQ(fer.Elementi[0].Quantita, 230);
    EXPECT_EQ(fer.Elementi[2].Mese, 1);
    EXPECT_EQ(fer.Elementi[2].Quantita, 150.25);
    EXPECT_EQ(fer.Elementi[2].MovimentiTipi_Codice, QStringLiteral("FER"));
    EXPECT_EQ(fer.Elementi[2].Descrizione, QStringLiteral("FERIE"));
    EXPECT_EQ(fer.Elementi[2].Contratto_Num, n);

    // TFR in January: the month before is December of the year before, whose payment is forced
    // at 120 over two rows (counted once, and shown forced in the history).
    const QString t = QStringLiteral("00088");
    SalvaMovimento(t, QDate(2025, 11, 15), "_TFR", 80, -1);
    SalvaMovimento(t, QDate(2025, 12, 15), "_TFR", 90, -1);
    SalvaMovimento(t, QDate(2025, 12, 15), "TFR", 0, 1, 0, 1);
    SalvaMovimento(t, QDate(2025, 12, 20), "TFR", 5);
    SalvaMovimento(t, QDate(2026, 1, 15), "_TFR", 100, -1);
    SalvaMovimento(t, QDate(2026, 1, 15), "TFR", 0, 1, 0, 1);
    SalvaMovimento(t, QDate(2026, 1, 20), "STR25", 60);
    SalvaMovimento(t, QDate(2026, 2, 15), "_TFR", 110, -1);
    ASSERT_TRUE(cedolino.ImpostaForzaturaValore(t, 12, 2025, QStringLiteral("TFR"), 120, QStringLiteral("VALUTA")));
    ASSERT_FALSE(HasFatalFailure());
    const SKVTDettaglioAccumulatore tfr = cedolino.DettaglioAccumulatore(t, QStringLiteral("TFR"), QDate(2026, 1, 1));
    EXPECT_EQ(tfr.QuantitaPrecedente, 120);
    EXPECT_EQ(tfr.QuantitaMese, 0);
    EXPECT_EQ(tfr.MaturatoPrecedente, 170);
    EXPECT_EQ(tfr.MaturatoMese, 100);
    EXPECT_EQ(tfr.SaldoIniziale, 50);
    EXPECT_EQ(tfr.SaldoFinale, 150);
    QStringList storia;
    for (const SKVTMovimento& m : tfr.Elementi)
        storia << QStringLiteral("%1/%2 %3 %4").arg(m.Mese).arg(m.Anno).arg(m.MovimentiTipi_Codice).arg(m.Quantita);
    EXPECT_EQ(storia, (QStringList{"1/2026 TFR 0", "1/2026 _TFR 100", "12/2025 TFR 120", "12/2025 TFR 120",
                                   "12/2025 _TFR 90", "11/2025 _TFR 80"}));

    // A code without accumulator: its own quantities and rows only.
    const SKVTDettaglioAccumulatore str = cedolino.DettaglioAccumulatore(t, QStringLiteral("STR25"), QDate(2026, 1, 1));
    EXPECT_EQ(str.CodiceAccumulatore, QString());
    EXPECT_EQ(str.QuantitaMese, 60);
    EXPECT_EQ(str.MaturatoMese, 0);
    EXPECT_EQ(str.SaldoFinale, 0);
    EXPECT_EQ(str.NumeroElementi, 1);
}

TEST_P(TKVTCedolinoTest, MonthSummaries)
{
    Emetti(conv, 1);
    ASSERT_FALSE(HasFatalFailure());
    TKVTCedolino cedolino;
    const QDate marzo(2025, 3, 1);
    // A hidden ordinary movement and a forced quantity of 0.
    SalvaMovimento(conv, QDate(2025, 3, 18), "STR25", 60, 0, 0, 1);
    ASSERT_TRUE(cedolino.ImpostaForzaturaValore(conv, 3, 2025, QStringLiteral("TFR"), 0, QStringLiteral("VALUTA")));
    ASSERT_FALSE(HasFatalFailure());

    const SKVTElencoMovimentiCedolino tutti = cedolino.RiassuntoMovimenti(conv, marzo, false);
    const SKVTElencoMovimentiCedolino visibili = cedolino.RiassuntoMovimenti(conv, QDate(2025, 3, 31), true);
    EXPECT_EQ(tutti.Codici, (QStringList{"ORD", "STR25"}));
    EXPECT_EQ(visibili.Codici, QStringList{"ORD"});
    EXPECT_EQ(tutti.NumeroElementi, 14); // 13 days and the overtime; no hidden monthly value
    EXPECT_EQ(visibili.NumeroElementi, 14);
    EXPECT_EQ(tutti.Elementi.first().Data, QDate(2025, 3, 17));
    EXPECT_EQ(tutti.Elementi.first().Quantita, 480);

    const SKVTElencoRiassuntoMovimenti valori =
        cedolino.MovimentiMese(conv, 3, 2025, -1, QStringLiteral("VALORE_MENSILE_AUTOMATICO"));
    QStringList righe;
    for (const SKVTRiassuntoMovimento& r : valori.Elementi)
        righe << QStringLiteral("%1 %2 %3 %4")
                     .arg(r.MovimentiTipi_Codice)
                     .arg(r.QuantitaUtile)
                     .arg(r.Forzato)
                     .arg(r.QuantitaForzataNotNull);
    // Hired on Monday 17 March: the meals and nights of the month's 13 days of employment (17-31
    // March less Sundays 23 and 30), 13 x 2 = 26 and 13, not the whole month's 52 and 26.
    EXPECT_EQ(righe, (QStringList{"_PASTI 26 0 0", "_PERNOTT 13 0 0", "_PREMIOUT 0 0 0", "TFR 0 1 0"}));
    EXPECT_EQ(cedolino.MovimentiMese(conv, 3, 2025, 1, QString()).NumeroElementi, 5);
    EXPECT_EQ(cedolino.MovimentiMese(conv, 3, 2025, -1, QString()).NumeroElementi, 5 + 14);
}

// ---------------------------------------------------------------------------------------------
// Leave entitlements

TEST_P(TKVTCedolinoTest, LeaveEntitlementsByServiceDaysAndHours)
{
    TKVTCedolino cedolino;
    const QDate giugno(2025, 6, 1);
    struct Caso
    {
        const char* nome;
        const char* codice;
        int giorniServizio;
        int convivenza;
        const char* livello;
        double oreSett;
        double spettante, conservazione;
    };
    const Caso casi[] = {
        {"training after exactly a year", "FORM", 365, 0, "CBS", 25, 0, 0},
        {"training after a year and a day", "FORM", 366, 0, "CBS", 25, 40, 0},
        {"sickness up to 180 days", "MAL", 180, 0, "CBS", 25, 8, 10},
        {"sickness from 181 days", "MAL", 181, 0, "CBS", 25, 10, 45},
        {"sickness up to 730 days", "MAL", 730, 0, "CBS", 25, 10, 45},
        {"sickness over 730 days", "MAL", 731, 0, "CBS", 25, 15, 180},
        {"medical visits, 25 hours", "VISMED", 10, 0, "CBS", 25, 10, 0},
        {"medical visits, 24.5 hours", "VISMED", 10, 0, "CBS", 24.5, 9, 0},
        {"medical visits, 30 hours", "VISMED", 10, 0, "CBS", 30, 12, 0},
        {"medical visits, 40 hours", "VISMED", 10, 0, "CBS", 40, 12, 0},
        {"medical visits, live-in", "VISMED", 10, 1, "ABS", 54, 16, 0},
        {"medical visits, live-in part time", "VISMED", 10, 1, "BBS", 30, 12, 0},
        {"any other code", "PROR", 1000, 0, "CBS", 25, 0, 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTDatiContratto k = InizializzaDatiContratto();
        k.NumContratto = QStringLiteral("00055");
        k.DataAss = giugno.addDays(-c.giorniServizio);
        k.Convivenza = c.convivenza;
        k.Livello_Cod = QString::fromLatin1(c.livello);
        k.OreSett = c.oreSett;
        const SKVTDatiPermesso p = cedolino.DatiPermesso(k, QString::fromLatin1(c.codice), 6, 2025);
        EXPECT_EQ(p.Codice, QString::fromLatin1(c.codice));
        EXPECT_EQ(p.QuantitaSpettante, c.spettante);
        EXPECT_EQ(p.QuantitaGoduta, 0);
        EXPECT_EQ(p.QuantitaResidua, c.spettante);
        EXPECT_EQ(p.ConsPostoGoduta, 0);
        EXPECT_EQ(p.ConsPostoResidua, c.conservazione);
    }

    // Use from January to the month: hours of the code's movements, sickness movements counted
    // one each, job-retention days of the year's headers.
    Emetti(ore, 7);
    SalvaMovimento(ore, QDate(2024, 12, 2), "VISMED", 600);
    SalvaMovimento(ore, QDate(2025, 2, 10), "VISMED", 120);
    SalvaMovimento(ore, QDate(2025, 6, 4), "VISMED", 90);
    SalvaMovimento(ore, QDate(2025, 7, 2), "VISMED", 60);
    SalvaMovimento(ore, QDate(2025, 1, 13), "FORM", 2700);
    for (const QDate& d : {QDate(2025, 2, 3), QDate(2025, 2, 5), QDate(2025, 5, 5)})
        SalvaMovimento(ore, d, "MAL100", 180);
    SalvaMovimento(ore, QDate(2025, 2, 7), "MAL50", 180);
    SalvaMovimento(ore, QDate(2025, 7, 7), "MAL50", 180);
    ASSERT_TRUE(cedolino.SalvaGiorniMalattia(ore, QDate(2025, 2, 1), 3));
    ASSERT_TRUE(cedolino.SalvaGiorniMalattia(ore, QDate(2025, 5, 1), 2));
    ASSERT_TRUE(cedolino.SalvaGiorniMalattia(ore, QDate(2025, 7, 1), 7));
    ASSERT_FALSE(HasFatalFailure());
    const SKVTDatiContratto k = Revisione(ore, giugno); // 9 weekly hours, 273 days of service
    const SKVTDatiPermesso visite = cedolino.DatiPermesso(k, QStringLiteral("VISMED"), 6, 2025);
    EXPECT_EQ(visite.QuantitaSpettante, 3);
    EXPECT_EQ(visite.QuantitaGoduta, 3.5);
    EXPECT_EQ(visite.QuantitaResidua, -0.5);
    const SKVTDatiPermesso malattia = cedolino.DatiPermesso(k, QStringLiteral("MAL"), 6, 2025);
    EXPECT_EQ(malattia.QuantitaSpettante, 10);
    EXPECT_EQ(malattia.QuantitaGoduta, 4);
    EXPECT_EQ(malattia.QuantitaResidua, 6);
    // Job retention as the accruals count it, not the headers' days alone (which would give
    // 3 + 2 = 5, 40 left): February 5 calendar days of sickness (Monday 3 to Friday 7, the days without rows
    // between included), more than its header's 3, and May its header's 2, more than its one day:
    // 5 + 2 = 7, 45 - 7 = 38 left.
    EXPECT_EQ(malattia.ConsPostoGoduta, 7);
    EXPECT_EQ(malattia.ConsPostoResidua, 38);
    const SKVTDatiPermesso formazione = cedolino.DatiPermesso(k, QStringLiteral("FORM"), 6, 2025);
    EXPECT_EQ(formazione.QuantitaSpettante, 0);
    EXPECT_EQ(formazione.QuantitaGoduta, 45);
    EXPECT_EQ(formazione.QuantitaResidua, -45);
}

// The sickness box: the paid sickness days of the calendar year and the job retention of the 365
// days ending with the month's last sickness day, both with the sickness of the opening balance
// of a contract taken over ("Malattia goduta", dated on the 15th of the month before the
// take-over). Hourly help, Monday, Wednesday and Friday 3 hours, hired on 1 September 2024: from
// 181 days of service 10 paid days and 45 days of retention.
TEST_P(TKVTCedolinoTest, TheSicknessBoxCountsTheOpeningBalanceAndTheYearFromTheEvent)
{
    struct Malattia
    {
        QDate giorno;
        const char* codice;
    };
    struct Caso
    {
        const char* nome;
        QDate presaInCarico;
        double malattiaGoduta;
        int mesi; // issued from the take-over
        QList<Malattia> malattie;
        int mese, anno;
        double pagatiGoduti, postoGoduti; // the paid sickness days and the retention days used
    };
    const Caso casi[] = {
        // 4 days of the opening balance (15/02/2025) and one paid day on Monday 10 March: paid
        // 4 + 1 = 5, 10 - 5 = 5 left; retention 4 + 1 = 5, 45 - 5 = 40 left.
        {"taken over in March", QDate(2025, 3, 1), 4, 1, {{QDate(2025, 3, 10), "MAL100"}}, 3, 2025, 5, 5},
        // Taken over in January: the opening balance is dated 15/12/2024, a day of the year before:
        // the paid days of 2025 are 1; the retention of the 365 days ending on 10 March counts it: 5.
        {"taken over in January", QDate(2025, 1, 1), 4, 3, {{QDate(2025, 3, 10), "MAL100"}}, 3, 2025, 1, 5},
        // Ill from Monday 3 to Friday 7 November 2025 (5 calendar days) and on Monday 12 and
        // Wednesday 14 January 2026 (3): January's paid days are its own 2 (8 left); the retention
        // 5 + 3 = 8, 37 left, though no header has sickness days typed.
        {"November and January",
         QDate(2025, 11, 1),
         0,
         3,
         {{QDate(2025, 11, 3), "MAL50"},
          {QDate(2025, 11, 5), "MAL50"},
          {QDate(2025, 11, 7), "MAL100"},
          {QDate(2026, 1, 12), "MAL50"},
          {QDate(2026, 1, 14), "MAL50"}},
         1,
         2026,
         2,
         8},
    };
    TKVTCedolino cedolino;
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const QString n = Registra(NuovoContratto(1, {1, 3, 5}, 180, QDate(2024, 9, 1), caso.presaInCarico));
        if (caso.malattiaGoduta > 0)
        {
            TKVTDatiStorici storico;
            storico.Dati.Contratto = Revisione(n, caso.presaInCarico);
            storico.Dati.DataInizioVal = storico.Dati.Contratto.DataInizioVal;
            storico.Dati.DataIni = caso.presaInCarico;
            storico.Dati.MalattiaGoduta = caso.malattiaGoduta;
            ASSERT_TRUE(storico.Salva());
        }
        Emetti(n, caso.mesi);
        for (const Malattia& m : caso.malattie)
            SalvaMovimento(n, m.giorno, m.codice, 180);
        ASSERT_FALSE(HasFatalFailure());
        const SKVTDatiPermesso p = cedolino.DatiPermesso(Revisione(n, QDate(caso.anno, caso.mese, 1)),
                                                         QStringLiteral("MAL"), caso.mese, caso.anno);
        EXPECT_EQ(p.QuantitaSpettante, 10);
        EXPECT_EQ(p.QuantitaGoduta, caso.pagatiGoduti);
        EXPECT_EQ(p.QuantitaResidua, 10 - caso.pagatiGoduti);
        EXPECT_EQ(p.ConsPostoGoduta, caso.postoGoduti);
        EXPECT_EQ(p.ConsPostoResidua, 45 - caso.postoGoduti);
        // Of the retention used, the opening balance's days, which the page shows beside it: all
        // of them, since 15 February and 15 December 2024 are within the 365 days.
        EXPECT_EQ(p.ConsPostoStorico, caso.malattiaGoduta);
    }
}

// The primitives that store a month's figures refuse what the month cannot hold, whoever calls them.
// A header: working days that are no number (NaN, infinity), 1e300 days, days below 0 or beyond its
// month, a quarter that is none, a state that is neither open nor "CONSOLIDATO", and a save that
// would change the state stored (a consolidated January unlocked without its later months, an open
// February consolidated without its computation): the error box names the field, the log line
// tells it, nothing is written. The sickness days of job retention and the forced quantities
// likewise, with the log line only (the page has told the user already).
TEST_P(TKVTCedolinoTest, ThePrimitivesStoreOnlyWhatTheMonthCanHold)
{
    Emetti(ore, 3);
    ASSERT_FALSE(HasFatalFailure());
    TKVTCedolino cedolino;
    const QDate gennaio(2025, 1, 1), febbraio(2025, 2, 1);
    ASSERT_TRUE(cedolino.ConsolidaCedolino(ore, gennaio));
    const QStringList prima = Archivio(ore);
    const double nan = std::nan("");
    const double infinito = std::numeric_limits<double>::infinity();
    struct Caso
    {
        const char* caso;
        QDate mese;
        std::function<void(SKVTCedolino&)> cambia;
        QString motivo;
    };
    const QString giorniFebbraio = QStringLiteral("può valere da 0 a 28 (i giorni di Febbraio 2025): il valore ");
    const Caso casi[] = {
        {"NaN working days", febbraio, [&](SKVTCedolino& h) { h.GGLavMese = nan; },
         QStringLiteral("Il campo \"Giorni lavorativi del mese\" non contiene un numero.")},
        {"infinite working days of the contract", febbraio, [&](SKVTCedolino& h) { h.GGLavContr = infinito; },
         QStringLiteral("Il campo \"Giorni lavorativi del contratto\" non contiene un numero.")},
        {"1e300 working days", febbraio, [](SKVTCedolino& h) { h.GGLavMese = 1e300; },
         QStringLiteral("Il campo \"Giorni lavorativi del mese\" ") + giorniFebbraio +
             QStringLiteral("1e+300 non è ammesso.")},
        {"-1 working days of the contract", febbraio, [](SKVTCedolino& h) { h.GGLavContr = -1; },
         QStringLiteral("Il campo \"Giorni lavorativi del contratto\" ") + giorniFebbraio +
             QStringLiteral("-1 non è ammesso.")},
        {"29 days in February", febbraio, [](SKVTCedolino& h) { h.GGLavMese = 29; },
         QStringLiteral("Il campo \"Giorni lavorativi del mese\" ") + giorniFebbraio +
             QStringLiteral("29 non è ammesso.")},
        {"a quarter of 9", febbraio, [](SKVTCedolino& h) { h.Trimestre = 9; },
         QStringLiteral("Il campo \"Trimestre\" può valere da -1 a 4: il valore 9 non è ammesso.")},
        {"a state of no month", febbraio, [](SKVTCedolino& h) { h.Stato = QStringLiteral("CHIUSO"); },
         QStringLiteral("Il campo \"Stato\" vale \"CHIUSO\": un cedolino è aperto (stato vuoto) o \"CONSOLIDATO\".")},
        {"a consolidated month unlocked by a save", gennaio, [](SKVTCedolino& h) { h.Stato = QStringLiteral(""); },
         QStringLiteral("Il cedolino di Gennaio 2025 è consolidato: si sblocca con la casella \"Cedolino bloccato\", "
                        "insieme ai cedolini successivi, non salvandone l'intestazione.")},
        {"an open month consolidated by a save", febbraio,
         [](SKVTCedolino& h) { h.Stato = TKVTCedolino::StatoConsolidato; },
         QStringLiteral("Il cedolino di Febbraio 2025 non è consolidato: lo diventa solo con l'elaborazione.")},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.caso);
        interazione.Messaggi.clear();
        SKVTCedolino h = cedolino.CaricaCedolino(ore, c.mese);
        ASSERT_EQ(h.Contratti_Num, ore);
        c.cambia(h);
        EXPECT_FALSE(cedolino.SalvaCedolino(Revisione(ore, c.mese), h, false));
        EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("ERRORE: ") + c.motivo +
                                                    QStringLiteral("\r\n\r\nIl cedolino non è stato salvato.")});
        EXPECT_EQ(Log(99).value(Log(99).size() - 1), QStringLiteral("ERRORE - CEDOLINO %1: Salvataggio cedolino %2 - ")
                                                             .arg(ore, c.mese.toString(QStringLiteral("dd/MM/yyyy"))) +
                                                         c.motivo);
        EXPECT_EQ(Archivio(ore), prima) << DifferenzeArchivio(prima, Archivio(ore)).toStdString();
    }
    // The same headers within their month are stored; a consolidated month keeps its state.
    SKVTCedolino h = cedolino.CaricaCedolino(ore, febbraio);
    h.GGLavMese = 28;
    h.GGLavContr = 0.5;
    EXPECT_TRUE(cedolino.SalvaCedolino(Revisione(ore, febbraio), h, false));
    SKVTCedolino g = cedolino.CaricaCedolino(ore, gennaio);
    g.Comunicazioni = QStringLiteral("Nota");
    EXPECT_TRUE(cedolino.SalvaCedolino(Revisione(ore, gennaio), g, false));
    EXPECT_EQ(cedolino.CaricaCedolino(ore, gennaio).Stato, TKVTCedolino::StatoConsolidato);

    // Sickness days and forced quantities: refused with the log line, nothing shown or stored.
    interazione.Messaggi.clear();
    const int errori = Log(99).size();
    for (const double giorni : {nan, infinito, -1.0, 29.0, 1e300})
        EXPECT_FALSE(cedolino.SalvaGiorniMalattia(ore, febbraio, giorni)) << giorni;
    EXPECT_TRUE(cedolino.SalvaGiorniMalattia(ore, febbraio, 28));
    struct Valore
    {
        double quantita;
        const char* unita;
        bool esito;
    };
    for (const Valore& f : {Valore{nan, "VALUTA", false}, Valore{infinito, "", false}, Valore{-1, "QTA", false},
                            Valore{1e300, "VALUTA", false}, Valore{101, "PERCENT", false}, Valore{100, "PERCENT", true},
                            Valore{1000000, "VALUTA", true}})
    {
        SCOPED_TRACE(std::to_string(f.quantita) + f.unita);
        EXPECT_EQ(
            cedolino.ImpostaForzatura(ore, 2, 2025, QStringLiteral("TFR"), f.quantita, QString::fromLatin1(f.unita)),
            f.esito);
    }
    EXPECT_EQ(Log(99).size(), errori + 10);
    EXPECT_EQ(Log(99).last(), QStringLiteral("ERRORE - CEDOLINO %1: Inserimento forzatura TFR 2/2025 non eseguito - Il "
                                             "campo \"TFR\" può valere da 0 a 100 (per cento): il valore 101 non è "
                                             "ammesso.")
                                  .arg(ore));
    EXPECT_TRUE(interazione.Messaggi.isEmpty());
    EXPECT_EQ(cedolino.CaricaCedolino(ore, febbraio).GGMalattia, 28);
    EXPECT_EQ(Forzatura(ore, "TFR", 2, 2025).QuantitaForzata, 1000000);
}

KVT_SU_ENTRAMBI(TKVTCedolinoTest);
