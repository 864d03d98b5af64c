#include "u_KVTElaborazioneMassiva.h"

#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_test_support.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTDatabase.h"
#include "u_KVTImporti.h"
#include "u_KVTIni.h"
#include "u_KVTUtils.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QUrl>

// The batch payslip run on real contracts over the shipped 2025 rates: months issued, computed and
// consolidated as the payslip window does them, contracts stopped at an open previous month or at a
// month that cannot be computed, open months kept as the user left them, "Annulla" between months,
// the run log and the rights of the user.

namespace
{
using namespace kvt_cedolini;

/// Records the files handed to the desktop instead of opening them.
class Desktop : public QObject
{
    Q_OBJECT

  public:
    Desktop() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Apri"); }
    ~Desktop() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> Aperti;

  public Q_SLOTS:
    void Apri(const QUrl& url) { Aperti.append(url); }
};

/// The run's lines without the time in front of the first and the last one.
QStringList SenzaOra(QStringList righe)
{
    for (QString* r : {&righe.first(), &righe.last()})
        if (r->size() > 22 && r->at(19) == u' ' && r->at(20) == u'-')
            *r = r->mid(22);
    return righe;
}

QStringList Log(int livello)
{
    return KVTRigheLog(TKVTElaborazioneMassiva::Sorgente, livello);
}

/// The list line of a month computed.
QStringList Elaborazione(const QString& n, const QString& mese)
{
    return {QStringLiteral("Contratto: %1 - Elaborazione cedolino %2").arg(n, mese)};
}

QString Testo(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

double Numero(const QString& sql, const QVariantList& parametri)
{
    TKVTDatabase db;
    db.Apri(sql, parametri);
    db.First();
    return db.Fields(0).AsFloat();
}
} // namespace

class TKVTElaborazioneMassivaTest : public KVTTestAmministratore
{
  protected:
    QString Registra(const SKVTDatiContratto& c) { return kvt_calcolo::Registra(c).NumContratto; }
    Desktop desktop;
};

// ---------------------------------------------------------------------------------------------

/// Two contracts over January to April: every month issued, computed and consolidated, the
/// allowance booked on the hiring day and forced, with exactly the lines the payslip window gives
/// a twin contract; a contract paid from March starts there without a previous month. The list,
/// the level-2 log lines and the run log say so, and the log is opened. A second run finds every
/// month consolidated and changes nothing.
TEST_P(TKVTElaborazioneMassivaTest, MonthsAreComputedAsThePayslipWindowComputesThem)
{
    SKVTDatiContratto funzione = Badante();
    funzione.Livello_Cod = QStringLiteral("AD"); // with its function allowance
    funzione.DataAss = QDate(2025, 1, 20);
    const QString lotto = Registra(funzione);
    const QString finestra = Registra(funzione);
    SKVTDatiContratto marzo = Colf();
    marzo.DataIni = QDate(2025, 3, 12);
    const QString oraria = Registra(marzo);
    Emetti(finestra, 4);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TKVTCedolinoComandi().Elabora(finestra, false, true));
    interazione.CauseProgresso.clear();
    interazione.RigheProgresso.clear();

    TKVTElaborazioneMassiva e;
    EXPECT_TRUE(e.Elabora({oraria, QString(), lotto}, 1, 2025, 4, 2025));
    EXPECT_EQ(e.Elaborati(), 6);
    EXPECT_TRUE(e.Problemi().isEmpty());
    EXPECT_EQ(e.Esito(), QStringLiteral("ELABORAZIONE TERMINATA CON SUCCESSO"));
    const QStringList mesiLotto = {"01 CONSOLIDATO", "02 CONSOLIDATO", "03 CONSOLIDATO", "04 CONSOLIDATO"};
    EXPECT_EQ(Stati(lotto), mesiLotto);
    EXPECT_EQ(Stati(oraria), (QStringList{"03 CONSOLIDATO", "04 CONSOLIDATO"}));
    for (int m = 1; m <= 4; ++m)
    {
        SCOPED_TRACE(m);
        EXPECT_EQ(kvt_calcolo::Righe(lotto, m, 2025), kvt_calcolo::Righe(finestra, m, 2025));
        EXPECT_EQ(kvt_calcolo::Forzatura(lotto, QStringLiteral("INDENNITAFUNZIONE"), m, 2025), 197.95);
    }
    // Hired on Monday 20 January: the allowance of the 11 days of employment that are not Sundays,
    // 197.95 x 11 / 26 = 83.748077, paid to the cent: 83.75.
    EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(lotto, 1, 2025, QStringLiteral("INDENNITAFUNZIONE")).Competenze, 83.75);
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                                    "MovimentiTipi_Codice = 'INDENNITAFUNZIONE' AND Data = ?"),
                     {lotto, QDate(2025, 1, 20)}),
              1);
    EXPECT_FALSE(kvt_calcolo::Voci(oraria, 3, 2025, QStringLiteral("ORD")).isEmpty());

    QStringList attese = {QStringLiteral("INIZIO ELABORAZIONE"),
                          QStringLiteral("Contratto: %1 - Avviata l'elaborazione dei cedolini").arg(lotto)};
    QStringList log;
    for (const char* mese : {"01/2025", "02/2025", "03/2025", "04/2025"})
    {
        attese << Elaborazione(lotto, QLatin1String(mese));
        log << QStringLiteral("Contratto %1: Elaborazione cedolino %2").arg(lotto, QLatin1String(mese));
    }
    attese << QStringLiteral("Contratto: %1 - Elaborazione terminata").arg(lotto)
           << QStringLiteral("Contratto: %1 - Avviata l'elaborazione dei cedolini").arg(oraria);
    for (const char* mese : {"03/2025", "04/2025"})
    {
        attese << Elaborazione(oraria, QLatin1String(mese));
        log << QStringLiteral("Contratto %1: Elaborazione cedolino %2").arg(oraria, QLatin1String(mese));
    }
    attese << QStringLiteral("Contratto: %1 - Elaborazione terminata").arg(oraria)
           << QStringLiteral("ELABORAZIONE TERMINATA CON SUCCESSO");
    EXPECT_EQ(SenzaOra(e.Righe()), attese);
    // Besides those of the issues' own progress windows (the day rows).
    QStringList progresso = interazione.RigheProgresso;
    progresso.removeIf([](const QString& r) { return r.startsWith(QStringLiteral("Elaborazione Contratto n°")); });
    EXPECT_EQ(progresso, e.Righe());
    EXPECT_EQ(interazione.CauseProgresso.first(), QStringLiteral("Elaborazione cedolini"));
    EXPECT_EQ(interazione.EsitiProgresso.last(), QStringLiteral("ELABORAZIONE TERMINATA CON SUCCESSO"));
    EXPECT_EQ(Log(2), log);
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();

    const QString file = CartellaLog() + QStringLiteral("LogElaborato_1-2025_4-2025.txt");
    EXPECT_EQ(e.FileLog(), file);
    EXPECT_EQ(Testo(file), e.Righe().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    ASSERT_EQ(desktop.Aperti.size(), 1);
    EXPECT_EQ(QFileInfo(desktop.Aperti.first().toLocalFile()), QFileInfo(file));

    // Again: everything is consolidated, nothing is written; the log file of the period is
    // replaced.
    const QStringList prima = Archivio(lotto) + Archivio(oraria);
    EXPECT_TRUE(e.Elabora({lotto, oraria}, 1, 2025, 4, 2025));
    EXPECT_EQ(e.Elaborati(), 0);
    EXPECT_EQ(Archivio(lotto) + Archivio(oraria), prima);
    EXPECT_EQ(e.Righe().mid(2, 4),
              (QStringList{QStringLiteral("Contratto: %1 - Cedolino 01/2025 presente ed elaborato").arg(lotto),
                           QStringLiteral("Contratto: %1 - Cedolino 02/2025 presente ed elaborato").arg(lotto),
                           QStringLiteral("Contratto: %1 - Cedolino 03/2025 presente ed elaborato").arg(lotto),
                           QStringLiteral("Contratto: %1 - Cedolino 04/2025 presente ed elaborato").arg(lotto)}));
    EXPECT_EQ(Log(2).last(), QStringLiteral("Contratto %1: Cedolino 04/2025 presente ed elaborato").arg(oraria));
    EXPECT_EQ(Testo(file), e.Righe().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

/// A gross pay below the minimum wage in force in a month: the run computes the month and warns,
/// in its list and in the log, with the two figures. A live-in carer (table A level BS) with an
/// automatic superminimum on a gross pay of 1020.00 a month: 1020 - 1003.99 = 16.01 in December
/// 2025; in January 2026 the minimum is 1053.39, so the month pays the minimum (a day 1053.39 /
/// 26 = 40.515). An hourly help (table C level B) paid 6.90 an hour as typed by the office: above
/// 6.68 in 2025, below 7.01 in 2026, and paid 6.90 all the same.
TEST_P(TKVTElaborazioneMassivaTest, AGrossPayBelowTheMinimumOfTheMonthIsWarned)
{
    SKVTDatiContratto badante = Badante();
    badante.DataIni = QDate(2025, 12, 1);
    badante.SuperminimoAutomatico = true;
    badante.RetribuzioneLorda = 1020;
    const QString convivente = Registra(badante);
    SKVTDatiContratto colf = Colf();
    colf.DataIni = QDate(2025, 12, 1);
    colf.PagaCollegataMinimo = false;
    colf.PagaOra = 6.90;
    const QString oraria = Registra(colf);

    TKVTElaborazioneMassiva e;
    e.ApriLog = false;
    EXPECT_TRUE(e.Elabora({convivente, oraria}, 12, 2025, 1, 2026));
    EXPECT_EQ(e.Elaborati(), 4);
    const QString avviso = QStringLiteral("Retribuzione lorda inferiore al minimo retributivo in vigore: ");
    const QString primo = QStringLiteral("Cedolino 01/2026: ") + avviso +
                          QStringLiteral("€ 1.020,00 contro € 1.053,39 al mese; si paga il minimo");
    const QString secondo = QStringLiteral("Cedolino 01/2026: ") + avviso +
                            QStringLiteral("€ 6,90 contro € 7,01 all'ora; si paga la retribuzione indicata nel "
                                           "contratto");
    const QStringList avvisi = e.Righe().filter(avviso);
    EXPECT_EQ(avvisi, (QStringList{QStringLiteral("Contratto: %1 - ").arg(convivente) + primo,
                                   QStringLiteral("Contratto: %1 - ").arg(oraria) + secondo}));
    EXPECT_EQ(Log(2).filter(avviso), (QStringList{QStringLiteral("Contratto %1: ").arg(convivente) + primo,
                                                  QStringLiteral("Contratto %1: ").arg(oraria) + secondo}));
    EXPECT_EQ(e.Esito(), QStringLiteral("ELABORAZIONE TERMINATA CON SUCCESSO"));

    // December pays 1003.99 a month and a superminimum of 16.01, both by the day (a 26th) for its
    // 27 days paid (the patron saint on Sunday 7 December on top): 16.01 / 26 x 27 = 16.625769,
    // paid 16,63; January the minimum, 1053.39 (40.515 a day), and no superminimum.
    EXPECT_NEAR(kvt_calcolo::Voce(convivente, 12, 2025, QStringLiteral("ORD")).ImportoBase, 1003.99 / 26, 1e-9);
    EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(convivente, 12, 2025, QStringLiteral("_SUPERMINIMO")).Competenze, 16.63);
    EXPECT_NEAR(kvt_calcolo::Voce(convivente, 1, 2026, QStringLiteral("ORD")).ImportoBase, 1053.39 / 26, 1e-9);
    EXPECT_NEAR(kvt_calcolo::Voce(convivente, 1, 2026, QStringLiteral("_SUPERMINIMO")).Competenze, 0, 1e-9);
    // The hourly pay typed is paid as typed.
    EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(oraria, 1, 2026, QStringLiteral("ORD")).ImportoBase, 6.90);
}

/// A month whose minimum wage comes from a row of an earlier year (the tables hold none of the
/// month's year for the level) is computed as the tables stand and warned, in the list and in the
/// log. Night assistance, Monday to Saturday 9 hours, monthly pay linked to the minimum, from
/// December 2026 to January 2027: December pays 2026's minimum (table D: BS 1.211,38, CS 1.372,91,
/// DS 1.695,99) without a word; January pays the same, the minimum in force since 01/01/2026, and
/// says so.
TEST_P(TKVTElaborazioneMassivaTest, AMinimumOfAnEarlierYearIsWarned)
{
    struct Caso
    {
        const char* livello;
        const char* nome; // the level as the minimum-wage window names it
        double minimo;
    };
    const Caso casi[] = {{"DBS", "BS", 1211.38}, {"DCS", "CS", 1372.91}, {"DDS", "DS", 1695.99}};
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.livello);
        SKVTDatiContratto notte = kvt_calcolo::Contratto(QString::fromLatin1(caso.livello), 0, {1, 2, 3, 4, 5, 6}, 540,
                                                         QDate(2026, 12, 1), QDate(2024, 10, 1));
        notte.DataIni = QDate(2026, 12, 1);
        const QString n = Registra(notte);
        TKVTElaborazioneMassiva e;
        e.ApriLog = false;
        EXPECT_TRUE(e.Elabora({n}, 12, 2026, 1, 2027));
        EXPECT_EQ(e.Elaborati(), 2);
        const QString avviso =
            QStringLiteral("Cedolino 01/2027: Il minimo retributivo del livello %1 (tabella D) per il 2027 non è "
                           "nella tabella dei minimi: il cedolino usa quello in vigore dal 01/01/2026. Aggiornare "
                           "la tabella in \"Minimi Retributivi\".")
                .arg(QString::fromLatin1(caso.nome));
        EXPECT_EQ(e.Righe().filter(QStringLiteral("Il minimo retributivo")),
                  QStringList{QStringLiteral("Contratto: %1 - ").arg(n) + avviso});
        EXPECT_EQ(
            Log(2).filter(QStringLiteral("Contratto %1: ").arg(n)).filter(QStringLiteral("Il minimo retributivo")),
            QStringList{QStringLiteral("Contratto %1: ").arg(n) + avviso});
        EXPECT_EQ(e.Esito(), QStringLiteral("ELABORAZIONE TERMINATA CON SUCCESSO"));
        // Both months are paid on 2026's minimum, a 26th a day (its rate to four decimals).
        for (int mese : {12, 1})
        {
            SCOPED_TRACE(mese);
            EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, mese, mese == 12 ? 2026 : 2027, QStringLiteral("ORD")).ImportoBase,
                             KVTPrezzoMostrato(caso.minimo / 26));
        }
    }
}

/// The run of March for a contract paid from January whose February was never issued: the month
/// before is named missing, with what fills the gap, not "non CONSOLIDATO" as if it existed. March
/// is not issued. Run again from February, both months are issued and computed.
TEST_P(TKVTElaborazioneMassivaTest, AMonthNeverIssuedIsNamedMissingWithWhatToDo)
{
    const QString n = Registra(Colf());
    ASSERT_FALSE(HasFatalFailure());
    TKVTElaborazioneMassiva gennaio;
    ASSERT_TRUE(gennaio.Elabora({n}, 1, 2025, 1, 2025));
    ASSERT_EQ(Stati(n), (QStringList{"01 CONSOLIDATO"}));

    TKVTElaborazioneMassiva e;
    EXPECT_FALSE(e.Elabora({n}, 3, 2025, 3, 2025));
    const QString causa = QStringLiteral(
        "Cedolino 02/2025 non emesso: i cedolini di un contratto si elaborano uno dopo l'altro, senza mesi mancanti. "
        "Elaborare i cedolini a partire da 02/2025, oppure emettere ed elaborare il cedolino di Febbraio 2025 nella "
        "finestra dei cedolini");
    EXPECT_EQ(e.Problemi(), (QStringList{QStringLiteral("Contratto: %1 - ").arg(n) + causa}));
    EXPECT_TRUE(Log(2).contains(QStringLiteral("Contratto %1: ").arg(n) + causa));
    EXPECT_TRUE(e.Righe().filter(QStringLiteral("non CONSOLIDATO")).isEmpty());
    EXPECT_EQ(Stati(n), (QStringList{"01 CONSOLIDATO"}));

    TKVTElaborazioneMassiva daFebbraio;
    EXPECT_TRUE(daFebbraio.Elabora({n}, 2, 2025, 3, 2025));
    EXPECT_EQ(Stati(n), (QStringList{"01 CONSOLIDATO", "02 CONSOLIDATO", "03 CONSOLIDATO"}));
}

/// A contract whose month before the period is open stops there; a month that cannot be computed
/// stays open (issued, without lines), its contract stops there and the next contract is computed
/// all the same. The summary, the closing line and the level-2 log lines name the months and why;
/// nothing ends "CON SUCCESSO".
TEST_P(TKVTElaborazioneMassivaTest, StoppedContractsAndFailedMonthsAreToldAndTheRunGoesOn)
{
    SKVTDatiContratto dicembre = kvt_calcolo::Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, 540,
                                                        QDate(2024, 10, 1), QDate(2024, 10, 1));
    dicembre.DataIni = QDate(2024, 12, 1);
    const QString aperto = Registra(dicembre);
    Emetti(aperto, 1);
    const QString guasto = Registra(Colf());
    SKVTDatiContratto marzo = Revisione(guasto, QDate(2025, 1, 1));
    marzo.DataInizioVal = QDate(2025, 3, 1);
    ASSERT_TRUE(TKVTContratti().SalvaContratto(marzo, false));
    OreGiornaliere(guasto, QDate(2025, 3, 1), 0);
    const QString sano = Registra(Colf());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_LT(aperto, guasto);
    ASSERT_LT(guasto, sano);
    const QStringList primaAperto = Archivio(aperto);

    TKVTElaborazioneMassiva e;
    EXPECT_FALSE(e.Elabora({sano, guasto, aperto}, 1, 2025, 4, 2025));
    EXPECT_FALSE(e.Annullato());
    EXPECT_EQ(e.Esito(), QStringLiteral("ELABORAZIONE TERMINATA CON ERRORI"));
    EXPECT_EQ(e.Elaborati(), 6);
    // December 2024, the month before the period, is open: nothing of that contract is touched.
    EXPECT_EQ(Archivio(aperto), primaAperto);
    // March cannot be computed: it stays open, issued with its day rows but without lines; April
    // is not reached. The next contract is computed whole.
    EXPECT_EQ(Stati(guasto), (QStringList{"01 CONSOLIDATO", "02 CONSOLIDATO", "03 "}));
    EXPECT_TRUE(kvt_calcolo::Righe(guasto, 3, 2025).isEmpty());
    EXPECT_GT(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                                    "MovimentiTipi_Codice = 'ORD' AND Data >= ?"),
                     {guasto, QDate(2025, 3, 1)}),
              0);
    EXPECT_EQ(Stati(sano), (QStringList{"01 CONSOLIDATO", "02 CONSOLIDATO", "03 CONSOLIDATO", "04 CONSOLIDATO"}));

    ASSERT_EQ(e.Problemi().size(), 2);
    EXPECT_EQ(e.Problemi().first(), QStringLiteral("Contratto: %1 - Cedolino 12/2024 non CONSOLIDATO").arg(aperto));
    const QString guastoMarzo = QStringLiteral("Contratto: %1 - ERRORE: cedolino 03/2025 non elaborato: ").arg(guasto);
    EXPECT_TRUE(e.Problemi().last().startsWith(guastoMarzo)) << e.Problemi().last().toStdString();
    const QString causa = e.Problemi().last().mid(guastoMarzo.size());
    EXPECT_TRUE(causa.contains(QLatin1String("ore giornaliere"))) << causa.toStdString();

    const QStringList righe = SenzaOra(e.Righe());
    const QStringList coda = {QStringLiteral("Contratto: %1 - Avviata l'elaborazione dei cedolini").arg(aperto),
                              e.Problemi().first(),
                              QStringLiteral("Contratto: %1 - Elaborazione terminata").arg(aperto),
                              QStringLiteral("Contratto: %1 - Avviata l'elaborazione dei cedolini").arg(guasto),
                              Elaborazione(guasto, QStringLiteral("01/2025")).first(),
                              Elaborazione(guasto, QStringLiteral("02/2025")).first(),
                              Elaborazione(guasto, QStringLiteral("03/2025")).first(),
                              e.Problemi().last(),
                              QStringLiteral("Contratto: %1 - Elaborazione terminata").arg(guasto)};
    EXPECT_EQ(righe.mid(1, coda.size()), coda);
    EXPECT_EQ(righe.mid(righe.size() - 4),
              (QStringList{QStringLiteral("RIEPILOGO - contratti con cedolini non elaborati: 2"),
                           QStringLiteral("  ") + e.Problemi().first(), QStringLiteral("  ") + e.Problemi().last(),
                           QStringLiteral("ELABORAZIONE TERMINATA CON ERRORI")}));
    EXPECT_TRUE(e.Righe().filter(QStringLiteral("CON SUCCESSO")).isEmpty());
    // The closing box counts them as the log does.
    EXPECT_EQ(e.Riepilogo(), QStringLiteral("ELABORAZIONE TERMINATA CON ERRORI\r\n\r\nCedolini elaborati: 6\r\n\r\n"
                                            "Contratti con cedolini non elaborati: 2\r\n") +
                                 e.Problemi().join(QStringLiteral("\r\n")) +
                                 QStringLiteral("\r\n\r\nIl dettaglio è nel file ") +
                                 QDir::toNativeSeparators(e.FileLog()));

    const QStringList log = Log(2);
    EXPECT_EQ(log.first(), QStringLiteral("Contratto %1: Cedolino 12/2024 non CONSOLIDATO").arg(aperto));
    EXPECT_TRUE(log.contains(QStringLiteral("ERRORE - Contratto %1: Elaborazione cedolino 03/2025 - ").arg(guasto) +
                             causa));
    EXPECT_FALSE(log.contains(QStringLiteral("Contratto %1: Elaborazione cedolino 03/2025").arg(guasto)));
    EXPECT_EQ(log.filter(QStringLiteral("Contratto %1: Elaborazione cedolino").arg(sano)).size(), 4);
}

/// A contract paid by the program from November 2024 whose first revision begins in January 2025:
/// the run does not try November, and its line says which months lack a revision and how to give
/// them one. Nothing of the contract is written.
TEST_P(TKVTElaborazioneMassivaTest, AMonthBeforeTheFirstRevisionIsNotTriedAndIsToldWhy)
{
    SKVTDatiContratto c = Colf();
    c.DataAss = c.DataIni = QDate(2024, 11, 4);
    const QString n = Registra(c);
    ASSERT_FALSE(HasFatalFailure());
    TKVTElaborazioneMassiva e;
    EXPECT_FALSE(e.Elabora({n}, 11, 2024, 2, 2025));
    EXPECT_EQ(
        e.Problemi(),
        QStringList{QStringLiteral("Contratto: %1 - ERRORE: cedolino 11/2024 non elaborato: nessuna revisione del "
                                   "contratto in vigore da 11/2024 a 12/2024 (la prima vale dal 01/01/2025): "
                                   "impostare \"Versione attuale\" a 11/2024 nel contratto e salvare la nuova "
                                   "revisione")
                        .arg(n)});
    EXPECT_TRUE(Stati(n).isEmpty());
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ?"), {n}), 0);
}

/// A month left open keeps what the user wrote in it: it is computed without being issued again,
/// so its note (a dismissal line included) and its movements stay. With January open and February
/// consolidated, January is computed, February is opened again by it and computed in its turn;
/// April, after the period, is left open.
TEST_P(TKVTElaborazioneMassivaTest, AnOpenMonthIsComputedWithoutBeingIssuedAgain)
{
    const QString n = Registra(Badante());
    Emetti(n, 4);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TKVTCedolinoComandi().Elabora(n, false, true));
    const QString nota = QStringLiteral("LICENZIATO IL 31/01/2025\r\nConcordato con la famiglia");
    ASSERT_TRUE(TKVTDatabase().Query(
        QStringLiteral("UPDATE tb_Cedolini SET Stato = '', Comunicazioni = ? WHERE Contratti_Num = ? AND Data = ?"), 1,
        {nota, n, QDate(2025, 1, 1)}));
    kvt_calcolo::Aggiungi(Revisione(n, QDate(2025, 1, 15)), QDate(2025, 1, 15), QStringLiteral("STR25"), 60);
    const auto ordinarie = [&]
    {
        return Numero(QStringLiteral("SELECT SUM(Quantita) FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                                     "MovimentiTipi_Codice = 'ORD' AND Data < ?"),
                      {n, QDate(2025, 2, 1)});
    };
    const double ore = ordinarie();
    ASSERT_GT(ore, 0);

    TKVTElaborazioneMassiva e;
    EXPECT_TRUE(e.Elabora({n}, 1, 2025, 3, 2025));
    EXPECT_EQ(e.Elaborati(), 3);
    EXPECT_EQ(Stati(n), (QStringList{"01 CONSOLIDATO", "02 CONSOLIDATO", "03 CONSOLIDATO", "04 "}));
    EXPECT_EQ(TKVTCedolino().CaricaCedolino(n, QDate(2025, 1, 1)).Comunicazioni, nota);
    EXPECT_EQ(ordinarie(), ore);
    EXPECT_EQ(kvt_calcolo::Voci(n, 1, 2025, QStringLiteral("STR25")).size(), 1);
}

/// "Annulla" is honoured between months: the months computed stay, the month announced and the
/// contracts after it are not touched, and the run says so. A read-only viewer runs nothing, and
/// a period that is no period is refused, and so is a run without a contract, saying what it lacks.
TEST_P(TKVTElaborazioneMassivaTest, CancelBetweenMonthsAndWhatIsRefused)
{
    const QString a = Registra(Badante());
    const QString b = Registra(Colf());
    ASSERT_FALSE(HasFatalFailure());
    // Steps: contract a, its January, its February, its March (cancelled there). The day rows of
    // each issue have progress windows of their own, which go on.
    interazione.CausaDaAnnullare = QStringLiteral("Elaborazione cedolini");
    interazione.AnnullaAlPasso = 4;
    TKVTElaborazioneMassiva e;
    EXPECT_FALSE(e.Elabora({a, b}, 1, 2025, 6, 2025));
    EXPECT_TRUE(e.Annullato());
    EXPECT_EQ(e.Elaborati(), 2);
    EXPECT_EQ(Stati(a), (QStringList{"01 CONSOLIDATO", "02 CONSOLIDATO"}));
    EXPECT_TRUE(Stati(b).isEmpty());
    const QStringList righe = SenzaOra(e.Righe());
    EXPECT_EQ(righe.mid(righe.size() - 3),
              (QStringList{QStringLiteral("ELABORAZIONE ANNULLATA DALL'UTENTE: contratto %1 interrotto prima del "
                                          "cedolino 03/2025")
                               .arg(a),
                           QStringLiteral("ELABORAZIONE ANNULLATA DALL'UTENTE: cedolini non elaborati dei contratti ") + b,
                           QStringLiteral("ELABORAZIONE ANNULLATA DALL'UTENTE")}));
    EXPECT_EQ(e.Esito(), QStringLiteral("ELABORAZIONE ANNULLATA DALL'UTENTE"));
    EXPECT_TRUE(QFileInfo::exists(CartellaLog() + QStringLiteral("LogElaborato_1-2025_6-2025.txt")));
    interazione.AnnullaAlPasso = -1;

    const QStringList prima = Archivio(a) + Archivio(b);
    const qsizetype progressi = interazione.CauseProgresso.size();
    KVTAccedi(20);
    EXPECT_FALSE(e.Elabora({a, b}, 1, 2025, 6, 2025));
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("ERRORE: l'utente collegato può solo consultare i dati: i cedolini non sono "
                                         "stati elaborati.")});
    EXPECT_EQ(Log(99), QStringList{QStringLiteral("ERRORE - ELABORAZIONE CEDOLINI: Operazione non consentita "
                                                  "all'utente TEST20")});
    EXPECT_TRUE(e.Righe().isEmpty());
    EXPECT_TRUE(e.Esito().isEmpty());

    KVTAccedi(0);
    interazione.Messaggi.clear();
    EXPECT_FALSE(e.Elabora({a, b}, 13, 2025, 6, 2025));
    EXPECT_FALSE(e.Elabora({a, b}, 1, 0, 6, 2025));
    EXPECT_EQ(interazione.Messaggi,
              QStringList(2, QStringLiteral("Compilare i campi correttamente per effettuare l'elaborazione")));
    interazione.Messaggi.clear();
    EXPECT_FALSE(e.Elabora({QString()}, 1, 2025, 6, 2025));
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Nessun contratto selezionato: selezionare nell'elenco i contratti di cui "
                                         "elaborare i cedolini, con un clic sulla riga (X nella colonna SEL.) o con "
                                         "\"Seleziona Attivi\".")});
    EXPECT_TRUE(e.Righe().isEmpty());
    EXPECT_TRUE(e.Esito().isEmpty());
    EXPECT_EQ(interazione.CauseProgresso.size(), progressi);
    EXPECT_EQ(Archivio(a) + Archivio(b), prima);
}

/// A run that computes the month a fixed term ends the relationship, with no end recorded, computes
/// and consolidates it with its days up to the term, and ends with warnings: the settlement (TFR,
/// holidays, thirteenth month) waits for the end to be recorded, and the contract is named once in
/// the list, in the summary and in the log. Hourly help, Monday to Friday 6 hours, from Monday
/// 01/06/2026 to Wednesday 15/07/2026, June and July computed. With the end recorded on the term,
/// or a later revision that goes on with the relationship, nothing waits: the run succeeds.
TEST_P(TKVTElaborazioneMassivaTest, ARunThatComputesAFixedTermsMonthNamesTheSettlementThatWaits)
{
    enum class Dopo
    {
        Nulla,
        Cessazione,
        Proroga,
    };
    const struct
    {
        const char* nome;
        Dopo dopo;
        bool avviso;
    } casi[] = {
        {"no end recorded", Dopo::Nulla, true},
        {"the end recorded on the term", Dopo::Cessazione, false},
        {"a revision with a later term from 01/08/2026", Dopo::Proroga, false},
    };
    const QDate termine(2026, 7, 15);
    for (const auto& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        SKVTDatiContratto base =
            kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5}, 360, QDate(2026, 6, 1), QDate(2026, 6, 1));
        base.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
        base.DataFineContratto = termine;
        const QString n = Registra(base);
        if (caso.dopo == Dopo::Proroga)
        {
            SKVTDatiContratto proroga = base;
            proroga.NumContratto = n;
            proroga.DataInizioVal = QDate(2026, 8, 1);
            proroga.DataFineContratto = QDate(2026, 12, 31);
            ASSERT_TRUE(TKVTContratti().SalvaContratto(proroga, false));
        }
        if (caso.dopo == Dopo::Cessazione)
        {
            ASSERT_TRUE(TKVTDatabase().Query(
                QStringLiteral("UPDATE tb_Contratti SET DataLic = ? WHERE NumContratto = ?"), 1, {termine, n}));
        }
        TKVTElaborazioneMassiva e;
        e.ApriLog = false;
        EXPECT_TRUE(e.Elabora({n}, 6, 2026, 7, 2026));
        EXPECT_EQ(e.Elaborati(), 2);
        EXPECT_TRUE(e.Problemi().isEmpty());
        EXPECT_EQ(Stati(n), (QStringList{"06 CONSOLIDATO", "07 CONSOLIDATO"}));
        // July pays the days up to the term, 66 hours, or 138 when the relationship goes on.
        EXPECT_DOUBLE_EQ(kvt_calcolo::Voce(n, 7, 2026, QStringLiteral("ORD")).Riferimento,
                         caso.dopo == Dopo::Proroga ? 138 : 66);
        const QString avviso = QStringLiteral("Cedolino 07/2026: il contratto a tempo determinato termina il "
                                              "15/07/2026: registrare la cessazione per la liquidazione di TFR, ferie "
                                              "e tredicesima");
        const QString riga = QStringLiteral("Contratto: %1 - ").arg(n) + avviso;
        const QStringList righe = SenzaOra(e.Righe());
        if (caso.avviso)
        {
            EXPECT_EQ(e.Avvisi(), QStringList{riga});
            EXPECT_EQ(righe.filter(avviso), (QStringList{riga, QStringLiteral("  ") + riga}));
            EXPECT_EQ(righe.mid(righe.size() - 3),
                      (QStringList{QStringLiteral("RIEPILOGO - contratti con la cessazione da registrare: 1"),
                                   QStringLiteral("  ") + riga, QStringLiteral("ELABORAZIONE TERMINATA CON AVVISI")}));
            EXPECT_EQ(Log(2).filter(QStringLiteral("Contratto %1: ").arg(n)).filter(avviso),
                      QStringList{QStringLiteral("Contratto %1: ").arg(n) + avviso});
            EXPECT_EQ(e.Esito(), QStringLiteral("ELABORAZIONE TERMINATA CON AVVISI"));
            EXPECT_EQ(interazione.EsitiProgresso.last(), QStringLiteral("ELABORAZIONE TERMINATA CON AVVISI"));
            // The closing box names what waits, as the log does.
            EXPECT_EQ(e.Riepilogo(), QStringLiteral("ELABORAZIONE TERMINATA CON AVVISI\r\n\r\nCedolini elaborati: 2\r\n\r\n"
                                                    "Contratti con la cessazione da registrare: 1\r\n") +
                                         riga + QStringLiteral("\r\n\r\nIl dettaglio è nel file ") +
                                         QDir::toNativeSeparators(e.FileLog()));
        }
        else
        {
            EXPECT_TRUE(e.Avvisi().isEmpty());
            EXPECT_TRUE(righe.filter(QStringLiteral("cessazione")).isEmpty());
            EXPECT_EQ(e.Esito(), QStringLiteral("ELABORAZIONE TERMINATA CON SUCCESSO"));
        }
    }
}

/// The closing box names the contracts whose settlement waits for its end: all of them up to ten,
/// then the first ten and how many more the log lists.
TEST(TKVTElaborazioneMassiva, TheClosingBoxNamesTheFirstTenSettlementsThatWait)
{
    QStringList avvisi;
    for (int i = 1; i <= 12; ++i)
        avvisi << QStringLiteral("Contratto: %1 - Cedolino 07/2026: il contratto a tempo determinato termina il "
                                 "15/07/2026: registrare la cessazione per la liquidazione di TFR, ferie e tredicesima")
                      .arg(i, 5, 10, QLatin1Char('0'));
    EXPECT_EQ(TKVTElaborazioneMassiva::TestoAvvisi({}), QString());
    EXPECT_EQ(TKVTElaborazioneMassiva::TestoAvvisi(avvisi.mid(0, 10)),
              QStringLiteral("Contratti con la cessazione da registrare: 10\r\n") +
                  avvisi.mid(0, 10).join(QStringLiteral("\r\n")));
    EXPECT_EQ(TKVTElaborazioneMassiva::TestoAvvisi(avvisi),
              QStringLiteral("Contratti con la cessazione da registrare: 12\r\n") +
                  avvisi.mid(0, 10).join(QStringLiteral("\r\n")) +
                  QStringLiteral("\r\n… e altri 2: l'elenco completo è nel file di LOG"));
}

/// The closing box lists at most ten months not computed, as it does for the settlements that wait:
/// every one up to ten, then the first ten and how many more the log lists.
TEST(TKVTElaborazioneMassiva, TheClosingBoxNamesTheFirstTenMonthsNotComputed)
{
    QStringList problemi;
    for (int i = 1; i <= 12; ++i)
        problemi << QStringLiteral("Contratto: %1 - Cedolino 12/2024 non CONSOLIDATO").arg(i, 5, 10, QLatin1Char('0'));
    struct Caso
    {
        int quanti;
        QString atteso;
    };
    const QString titolo = QStringLiteral("Contratti con cedolini non elaborati: ");
    const Caso casi[] = {
        {0, QString()},
        {1, titolo + QStringLiteral("1\r\n") + problemi.first()},
        {10, titolo + QStringLiteral("10\r\n") + problemi.mid(0, 10).join(QStringLiteral("\r\n"))},
        {11, titolo + QStringLiteral("11\r\n") + problemi.mid(0, 10).join(QStringLiteral("\r\n")) +
                 QStringLiteral("\r\n… e altri 1: l'elenco completo è nel file di LOG")},
        {12, titolo + QStringLiteral("12\r\n") + problemi.mid(0, 10).join(QStringLiteral("\r\n")) +
                 QStringLiteral("\r\n… e altri 2: l'elenco completo è nel file di LOG")},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.quanti);
        EXPECT_EQ(TKVTElaborazioneMassiva::TestoProblemi(problemi.mid(0, c.quanti)), c.atteso);
    }
}

/// Months an earlier release issued past a fixed term's term, the office paying on without a
/// revision, are refused (July 2026 has days after the term of Wednesday 15 July, August and
/// September are after it): the run stops the contract at July and its summary names the months
/// once, with the way out. A run the user cancels ends "ANNULLATA DALL'UTENTE", never "TERMINATA
/// CON AVVISI", though a settlement waits for its end.
TEST_P(TKVTElaborazioneMassivaTest, MonthsIssuedPastATermAreNamedOnceWithTheWayOut)
{
    const QDate termine(2026, 7, 15);
    SKVTDatiContratto base =
        kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5}, 360, QDate(2026, 6, 1), QDate(2026, 6, 1));
    const QString n = Registra(base);
    Emetti(n, 4);
    ASSERT_FALSE(HasFatalFailure());
    // As an earlier release let the office do: the term set with July to September issued whole.
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET TipoAssunzione = 'TEMPO DETERMINATO', "
                                                    "DataFineContratto = ? WHERE NumContratto = ?"),
                                     1, {termine, n}));
    TKVTElaborazioneMassiva e;
    e.ApriLog = false;
    EXPECT_FALSE(e.Elabora({n}, 6, 2026, 9, 2026));
    EXPECT_EQ(e.Elaborati(), 1);
    EXPECT_EQ(e.Problemi().size(), 1);
    const QString termini = QStringLiteral(
        "Contratto: %1 - cedolini da Luglio 2026 a Settembre 2026 emessi con giorni dopo la scadenza del termine del "
        "15/07/2026, che non si possono elaborare: per proseguire il rapporto, creare una revisione del contratto con "
        "un termine successivo; altrimenti cancellare i cedolini da Agosto 2026 in poi e registrare la cessazione alla "
        "scadenza del termine (\"Licenzia\" dal cedolino di Luglio 2026, il 15/07/2026).")
                                .arg(n);
    const QStringList righe = SenzaOra(e.Righe());
    const qsizetype riepilogo =
        righe.indexOf(QStringLiteral("RIEPILOGO - contratti con cedolini emessi dopo la scadenza del termine: 1"));
    ASSERT_GE(riepilogo, 0) << righe.join(u'\n').toStdString();
    EXPECT_EQ(righe.at(riepilogo + 1), QStringLiteral("  ") + termini);
    EXPECT_EQ(e.Esito(), QStringLiteral("ELABORAZIONE TERMINATA CON ERRORI"));

    // The August and September months deleted, July alone has days after the term.
    ASSERT_TRUE(TKVTCedolino().EliminaCedolino(n, QDate(2026, 8, 1)));
    EXPECT_FALSE(e.Elabora({n}, 7, 2026, 7, 2026));
    EXPECT_TRUE(SenzaOra(e.Righe())
                    .contains(QStringLiteral("  Contratto: %1 - cedolino di Luglio 2026 emesso con giorni dopo la "
                                             "scadenza del termine del 15/07/2026, che non si possono elaborare: per "
                                             "proseguire il rapporto, creare una revisione del contratto con un "
                                             "termine successivo; altrimenti registrare la cessazione alla scadenza "
                                             "del termine (\"Licenzia\" dal cedolino di Luglio 2026, il 15/07/2026).")
                                  .arg(n)))
        << SenzaOra(e.Righe()).join(u'\n').toStdString();
}

/// A run cancelled after a month whose settlement waits for its end: the run's outcome is the
/// cancel, its summary still names the contract.
TEST_P(TKVTElaborazioneMassivaTest, ACancelledRunEndsCancelledWhateverWaits)
{
    SKVTDatiContratto base =
        kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5}, 360, QDate(2026, 6, 1), QDate(2026, 6, 1));
    base.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
    base.DataFineContratto = QDate(2026, 6, 30);
    const QString a = Registra(base);
    const QString b = Registra(Colf());
    // Steps: contract a, its June, contract b (cancelled there).
    interazione.CausaDaAnnullare = QStringLiteral("Elaborazione cedolini");
    interazione.AnnullaAlPasso = 3;
    TKVTElaborazioneMassiva e;
    e.ApriLog = false;
    EXPECT_FALSE(e.Elabora({a, b}, 6, 2026, 6, 2026));
    interazione.AnnullaAlPasso = -1;
    EXPECT_TRUE(e.Annullato());
    EXPECT_EQ(e.Avvisi().size(), 1);
    EXPECT_EQ(e.Esito(), QStringLiteral("ELABORAZIONE ANNULLATA DALL'UTENTE"));
    EXPECT_EQ(interazione.EsitiProgresso.last(), QStringLiteral("ELABORAZIONE ANNULLATA DALL'UTENTE"));
    EXPECT_TRUE(SenzaOra(e.Righe()).contains(QStringLiteral("RIEPILOGO - contratti con la cessazione da registrare: 1")));
}

KVT_SU_ENTRAMBI(TKVTElaborazioneMassivaTest);

#include "test_u_KVTElaborazioneMassiva.moc"
