#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "kvt_test_archivio.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_test_support.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTDatabase.h"
#include "u_KVTElaborazioneMassiva.h"
#include "u_KVTGiorniRapporto.h"
#include "u_KVTUltimoGiorno.h"

#include <functional>

// The relationship's last day moves through one door (TKVTUltimoGiorno): a revision saved or deleted,
// an end recorded or undone, the end's month deleted, a contracts window that read the contract before
// an end. Whatever the door, the months already issued (computed and consolidated, or only issued)
// follow in the change's own unit of work, and end as the months of a twin contract that always had
// the resulting last day, issued and computed alike.

namespace
{
using namespace kvt_cedolini;
using Causa = TKVTCausaCessazione;
using Esito = TKVTEsitoPreavviso;

const QDate kSettembre(2025, 9, 1), kOttobre(2025, 10, 1), kNovembre(2025, 11, 1);

/// Hourly 6,68 (table C level B), Monday to Friday 6 hours from 08:00, hired on 1 October 2024 and
/// taken over by the program in October 2025; a fixed term to `termine`, open-ended without one.
SKVTDatiContratto Orario(const QDate& termine, const QDate& inizio = kOttobre)
{
    SKVTDatiContratto c =
        kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5}, 360, kOttobre, QDate(2024, 10, 1));
    c.DataIni = kOttobre;
    c.DataInizioVal = inizio;
    c.TipoAssunzione = termine.isValid() ? QStringLiteral("TEMPO DETERMINATO") : QStringLiteral("TEMPO INDETERMINATO");
    c.DataFineContratto = termine.isValid() ? termine : DataNulla();
    return c;
}

/// The same contract's revision from `inizio` with the term `termine` (open-ended without one).
SKVTDatiContratto Revisione(const SKVTDatiContratto& base, const QDate& inizio, const QDate& termine)
{
    SKVTDatiContratto r = Orario(termine, inizio);
    r.NumContratto = base.NumContratto;
    return r;
}

SKVTCedolino Mese(const QString& numero, const QDate& giorno)
{
    return TKVTCedolino().CaricaCedolino(numero, QDate(giorno.year(), giorno.month(), 1));
}

void ElaboraAperti(const QString& numero)
{
    TKVTCedolinoComandi comandi;
    ASSERT_TRUE(comandi.Elabora(numero, false, true)) << comandi.Errore().toStdString();
}

void Salva(const SKVTDatiContratto& revisione)
{
    ASSERT_TRUE(TKVTContratti().SalvaContratto(revisione, false));
}

void Elimina(const QString& numero, const QDate& inizio)
{
    SKVTDatiContratto r = InizializzaDatiContratto();
    r.NumContratto = numero;
    r.DataInizioVal = inizio;
    ASSERT_TRUE(TKVTContratti().EliminaContratto(r, false));
}

void Registra(const QString& numero, const QDate& mostrato, const QDate& fine, Causa causa = Causa::Licenziamento,
              Esito preavviso = Esito::Lavorato)
{
    SKVTDatiContratto c = kvt_cedolini::Revisione(numero, mostrato);
    ASSERT_TRUE(TKVTCedolinoComandi().RegistraLicenziamento(c, Mese(numero, mostrato), fine, causa, preavviso));
}

void Annulla(const QString& numero, const QDate& mostrato)
{
    SKVTDatiContratto c = kvt_cedolini::Revisione(numero, mostrato);
    ASSERT_TRUE(TKVTCedolinoComandi().AnnullaLicenziamento(c, Mese(numero, mostrato)));
}

/// The hours a month charges to INPS, as its lines carry them.
double OreInps(const QString& numero, const QDate& mese)
{
    return kvt_calcolo::Voce(numero, mese.month(), mese.year(), QStringLiteral("_CONTRIBUTI")).Riferimento;
}

/// A figure the case's month must show once computed again: ORD hours and amount, INPS hours (-1:
/// not checked).
struct SCifre
{
    QDate Mese;
    double Ore = -1, Importo = -1, Inps = -1;
};
} // namespace

class TKVTGiorniRapportoTest : public KVTTestAmministratore
{
};

// Every door, over months issued and left open or computed and consolidated. A case builds the
// contract (`prima`), issues its months, moves the last day through its door (`porta`) and, when the
// day moved earlier, takes the way out the words give (`uscita`); the twin is built with the revisions
// and the end the contract has in the end (`gemello`), issues the same months and computes them. Later
// moves compare the whole archive; earlier ones, whose months keep the rows the change found, compare
// the payslip lines of every month. Figures by hand, hourly 6,68 Monday to Friday 6 hours, the weeks
// by their Saturday:
//  * term 15/10/2025 extended to 21/11, or made open-ended: October 23 days, 138 hours, 921,84, INPS
//    120 (the weeks to Saturday 4, 11, 18 and 25 October, 30 each; Monday 27 - Friday 31 October are
//    November's week) where the month cut at the term pays 66 hours and INPS 78;
//  * a revision shortening the term from 31/12 to 14/11 deleted after November: November 20 days, 120
//    hours, 801,60, INPS 150 (the weeks to Saturday 8, 15, 22 and 29 November, 30 each, and Monday 27
//    - Friday 31 October), not 60 hours, 400,80, INPS 90;
//  * a revision from 01/10 with the term 15/10 over an open-ended contract, deleted after October:
//    October 138 hours and INPS 120, not 66 and 78;
//  * the end at the term 15/10 recorded from October, the term extended to 21/11 (or made open-ended),
//    the end undone: October 138 hours, INPS 120;
//  * the term shortened from 31/12 to 14/11 over November: November opens again, named with the way
//    out; the end at the term recorded from it, November pays 10 days, 60 hours, 400,80, INPS 90;
//  * a revision extending the term 15/10 to 21/11 deleted after November: October and November open
//    again, named with the way out; November deleted and the end at the term recorded, October pays 66
//    hours, INPS 78;
//  * hourly Monday, Wednesday and Friday 4 hours (6,68), the end on Friday 21/11/2025 recorded from the
//    issued November, November deleted, the end undone from October, November issued again: 12 days,
//    48 hours, 320,64, INPS 60, not 15 days (the three days the end kept aside written beside the new
//    issue's: 60 hours, 400,80, INPS 72);
//  * the live-in carer, a contracts window that read the November revision before the end on Friday
//    21/11/2025 paid in lieu saves a new "Sede INPS": the end stays, November pays the notice (15 days
//    of 1.309,46 / 30 = 654,73) and INPS 324 hours (the weeks to Saturday 1, 8, 15 and 22 November, 54
//    each, the notice from Saturday 22 among them, and the notice's weeks to Saturday 29 November and 6
//    December, 54 each), as its twin, which had the new office from the start.
TEST_P(TKVTGiorniRapportoTest, WhereverTheLastDayMovesTheIssuedMonthsEqualATwinThatAlwaysHadIt)
{
    struct Caso
    {
        const char* nome;
        std::function<QString()> prima;              // the contract as it stands before the change
        int mesi;                                     // months issued before the change
        std::function<void(const QString&)> porta;    // the change
        std::function<void(const QString&)> uscita;   // the way out, after an earlier last day
        std::function<QString()> gemello;             // the twin, before its months are issued
        std::function<void(const QString&)> fineGemello; // the twin's end, once its months are issued
        QString parole;                               // the start of the door's words (empty: none)
        QList<SCifre> cifre;
    };
    const auto nuovo = [](const SKVTDatiContratto& c) { return kvt_calcolo::Registra(c).NumContratto; };
    const auto conRevisione = [nuovo](const SKVTDatiContratto& base, const QDate& inizio, const QDate& termine)
    {
        const QString n = nuovo(base);
        SKVTDatiContratto b = base;
        b.NumContratto = n;
        Salva(Revisione(b, inizio, termine));
        return n;
    };
    const QDate t15(2025, 10, 15), t21(2025, 11, 21), t14(2025, 11, 14), t31(2025, 12, 31);
    const QString prosegue = QStringLiteral("Il rapporto di lavoro prosegue ora dopo ");
    const QString termina = QStringLiteral("Il rapporto di lavoro termina ora ");
    const auto nuovaRevisione = [](const QDate& inizio, const QDate& termine)
    {
        return [inizio, termine](const QString& n)
        {
            SKVTDatiContratto b = InizializzaDatiContratto();
            b.NumContratto = n;
            Salva(Revisione(b, inizio, termine));
        };
    };
    const auto alTermine = [](const QDate& mostrato, const QDate& termine)
    { return [mostrato, termine](const QString& n) { Registra(n, mostrato, termine, Causa::Termine); }; };

    const Caso casi[] = {
        {"a revision extends the term", [&] { return nuovo(Orario(t15)); }, 1, nuovaRevisione(kNovembre, t21), {},
         [&] { return conRevisione(Orario(t15), kNovembre, t21); }, {}, prosegue, {{kOttobre, 138, 921.84, 120}}},
        {"a revision makes it open-ended", [&] { return nuovo(Orario(t15)); }, 1, nuovaRevisione(kNovembre, QDate()),
         {}, [&] { return conRevisione(Orario(t15), kNovembre, QDate()); }, {}, prosegue,
         {{kOttobre, 138, 921.84, 120}}},
        {"a shortening revision deleted", [&] { return conRevisione(Orario(t31), kNovembre, t14); }, 2,
         [](const QString& n) { Elimina(n, kNovembre); }, {}, [&] { return nuovo(Orario(t31)); }, {}, prosegue,
         {{kNovembre, 120, 801.60, 150}}},
        {"a revision with a term over an open-ended contract deleted",
         [&] { return conRevisione(Orario(QDate(), kSettembre), kOttobre, t15); }, 1,
         [](const QString& n) { Elimina(n, kOttobre); }, {}, [&] { return nuovo(Orario(QDate(), kSettembre)); }, {},
         prosegue, {{kOttobre, 138, 921.84, 120}}},
        {"an end at the term undone after the term was extended",
         [&]
         {
             const QString n = nuovo(Orario(t15));
             Emetti(n, 1);
             Registra(n, kOttobre, t15, Causa::Termine);
             nuovaRevisione(kNovembre, t21)(n);
             return n;
         },
         0, [](const QString& n) { Annulla(n, kOttobre); }, {},
         [&] { return conRevisione(Orario(t15), kNovembre, t21); }, {}, QString(), {{kOttobre, 138, 921.84, 120}}},
        {"an end at the term undone after the contract was made open-ended",
         [&]
         {
             const QString n = nuovo(Orario(t15));
             Emetti(n, 1);
             Registra(n, kOttobre, t15, Causa::Termine);
             nuovaRevisione(kNovembre, QDate())(n);
             return n;
         },
         0, [](const QString& n) { Annulla(n, kOttobre); }, {},
         [&] { return conRevisione(Orario(t15), kNovembre, QDate()); }, {}, QString(), {{kOttobre, 138, 921.84, 120}}},
        {"a revision shortens the term", [&] { return nuovo(Orario(t31)); }, 2, nuovaRevisione(kNovembre, t14),
         alTermine(kNovembre, t14), [&] { return conRevisione(Orario(t31), kNovembre, t14); },
         alTermine(kNovembre, t14), termina, {{kNovembre, 60, 400.80, 90}}},
        {"an extending revision deleted", [&] { return conRevisione(Orario(t15), kNovembre, t21); }, 2,
         [](const QString& n) { Elimina(n, kNovembre); },
         [&](const QString& n)
         {
             ASSERT_TRUE(TKVTCedolino().EliminaCedolino(n, kNovembre));
             alTermine(kOttobre, t15)(n);
         },
         [&] { return nuovo(Orario(t15)); }, alTermine(kOttobre, t15), termina, {{kOttobre, 66, 440.88, 78}}},
        {"the end's month deleted, then the end undone",
         [&]
         {
             SKVTDatiContratto c = Colf();
             c.DataIni = kOttobre;
             c.DataInizioVal = kOttobre;
             return nuovo(c);
         },
         2,
         [&](const QString& n)
         {
             Registra(n, kNovembre, t21);
             ASSERT_TRUE(TKVTCedolino().EliminaCedolino(n, kNovembre));
             Annulla(n, kOttobre);
             Emetti(n, 1);
         },
         {},
         [&]
         {
             SKVTDatiContratto c = Colf();
             c.DataIni = kOttobre;
             c.DataInizioVal = kOttobre;
             return nuovo(c);
         },
         {}, QString(), {{kNovembre, 48, 320.64, 60}}},
        {"a contracts window that read the contract before the end", [&] { return nuovo(Convivente(kOttobre)); }, 2,
         [&](const QString& n)
         {
             // The window reads the November revision, then the end is recorded elsewhere.
             TKVTContratti finestra;
             SKVTDatiContratto letto = finestra.CaricaContratto(n, kNovembre, 0, false, true, kNovembre, false);
             finestra.ImpostaLettura(finestra.Leggi(n, letto.DataInizioVal));
             Registra(n, kNovembre, t21, Causa::Licenziamento, Esito::Pagato);
             letto.SedeInps = QStringLiteral("ROMA EUR");
             ASSERT_TRUE(finestra.SalvaContratto(letto, false));
         },
         {},
         [&]
         {
             SKVTDatiContratto c = Convivente(kOttobre);
             c.SedeInps = QStringLiteral("ROMA EUR");
             return nuovo(c);
         },
         [&](const QString& n) { Registra(n, kNovembre, t21, Causa::Licenziamento, Esito::Pagato); }, QString(),
         {{kNovembre, -1, -1, 324}}},
    };
    for (const bool calcolati : {false, true})
        for (const Caso& caso : casi)
        {
            SCOPED_TRACE(std::string(caso.nome) + (calcolati ? ", months computed" : ", months only issued"));
            const QString n = caso.prima();
            ASSERT_FALSE(HasFatalFailure());
            Emetti(n, caso.mesi);
            ASSERT_FALSE(HasFatalFailure());
            if (calcolati)
                ElaboraAperti(n);
            ASSERT_FALSE(HasFatalFailure());
            interazione.Messaggi.clear();
            caso.porta(n);
            ASSERT_FALSE(HasFatalFailure());
            if (caso.parole.isEmpty())
            {
                EXPECT_EQ(interazione.Messaggi, QStringList());
            }
            else
            {
                EXPECT_EQ(interazione.Messaggi.size(), 1);
                EXPECT_TRUE(interazione.Messaggi.value(0).startsWith(caso.parole))
                    << interazione.Messaggi.value(0).toStdString();
            }
            // No month is left consolidated beside a last day it was computed without: the first month
            // the case looks at is open again.
            if (!caso.cifre.isEmpty())
            {
                EXPECT_EQ(TKVTCedolino().CaricaCedolino(n, caso.cifre.first().Mese).Stato, QString());
            }
            // The door's own unit gave the months their days: none is left for the computation to find.
            EXPECT_EQ(TKVTGiorniRapporto::MesiCorti(n).size(), 0);
            if (caso.uscita)
                caso.uscita(n);
            ASSERT_FALSE(HasFatalFailure());
            interazione.Messaggi.clear();
            ElaboraAperti(n);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(interazione.Messaggi, QStringList());

            const QString gemello = caso.gemello();
            const int mesi = static_cast<int>(Stati(n).size());
            Emetti(gemello, mesi);
            ASSERT_FALSE(HasFatalFailure());
            if (caso.fineGemello)
                caso.fineGemello(gemello);
            ASSERT_FALSE(HasFatalFailure());
            ElaboraAperti(gemello);
            ASSERT_FALSE(HasFatalFailure());
            if (caso.uscita)
            {
                for (QDate m = kOttobre; m < kOttobre.addMonths(mesi); m = m.addMonths(1))
                {
                    EXPECT_EQ(kvt_calcolo::Righe(n, m.month(), m.year()),
                              kvt_calcolo::Righe(gemello, m.month(), m.year()))
                        << m.toString(Qt::ISODate).toStdString();
                }
            }
            else
            {
                EXPECT_EQ(DifferenzeArchivio(ArchivioGemello(gemello), ArchivioGemello(n)), QString());
            }
            for (const SCifre& c : caso.cifre)
            {
                const kvt_calcolo::Riga ord = kvt_calcolo::Voce(n, c.Mese.month(), c.Mese.year(), QStringLiteral("ORD"));
                if (c.Ore >= 0)
                {
                    EXPECT_DOUBLE_EQ(ord.Riferimento, c.Ore);
                }
                if (c.Importo >= 0)
                {
                    EXPECT_DOUBLE_EQ(ord.Competenze, c.Importo);
                }
                if (c.Inps >= 0)
                {
                    EXPECT_DOUBLE_EQ(OreInps(n, c.Mese), c.Inps);
                }
            }
        }
}

// A month out of line with its relationship, as an earlier release or a change cut short by a crash
// left it, is found and given its days as issuing writes them, whichever way it is computed, never
// computed as if the relationship had ended. Hourly 6,68 Monday to Friday 6 hours, term 15/10/2025,
// October issued and computed (66 hours, INPS 78); the term then moved to 21/11 with no day written
// after the old one. "Elabora" and the batch each write October's days from Thursday 16 and compute it
// again: 23 days, 138 hours, 921,84, INPS 120, and say so. November 2025 ends on a Sunday: a month of
// Monday to Friday rows stopping on Friday 28 is not short.
TEST_P(TKVTGiorniRapportoTest, AMonthCutShortIsFoundAndGivenItsDaysWheneverItIsComputed)
{
    const QString parole = QStringLiteral("Il cedolino di Ottobre 2025 aveva le righe dei giorni solo fino al "
                                          "15/10/2025, mentre il rapporto di lavoro prosegue: sono state scritte le "
                                          "righe dei giorni successivi, come all'emissione del mese; il cedolino e i "
                                          "successivi vanno elaborati di nuovo.");
    for (const bool massiva : {false, true})
    {
        SCOPED_TRACE(massiva ? "the batch" : "Elabora");
        const QString n = kvt_calcolo::Registra(Orario(QDate(2025, 10, 15))).NumContratto;
        Emetti(n, 1);
        ASSERT_FALSE(HasFatalFailure());
        ElaboraAperti(n);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET DataFineContratto = ? WHERE "
                                                        "NumContratto = ?"),
                                         1, {QDate(2025, 11, 21), n}));
        const QList<TKVTGiorniRapporto::SKVTMeseCorto> corti = TKVTGiorniRapporto::MesiCorti(n);
        ASSERT_EQ(corti.size(), 1);
        EXPECT_EQ(corti.first().Mese, kOttobre);
        EXPECT_EQ(corti.first().UltimaRiga, QDate(2025, 10, 15));
        interazione.Messaggi.clear();
        if (massiva)
        {
            TKVTElaborazioneMassiva e;
            e.ApriLog = false;
            EXPECT_TRUE(e.Elabora({n}, 10, 2025, 10, 2025));
            const qsizetype riepilogo = e.Righe().indexOf(
                QStringLiteral("RIEPILOGO - cedolini emessi senza tutti i giorni del rapporto, completati: 1"));
            ASSERT_GE(riepilogo, 0) << e.Righe().join(u'\n').toStdString();
            EXPECT_EQ(e.Righe().at(riepilogo + 1), QStringLiteral("  Contratto: ") + n + QStringLiteral(" - ") + parole);
            EXPECT_EQ(e.Esito(), QStringLiteral("ELABORAZIONE TERMINATA CON AVVISI"));
            EXPECT_TRUE(e.Riepilogo().contains(QStringLiteral("Cedolini emessi senza tutti i giorni del rapporto, "
                                                              "completati: 1\r\nContratto: ") +
                                               n + QStringLiteral(" - ") + parole))
                << e.Riepilogo().toStdString();
        }
        else
        {
            ElaboraAperti(n);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(interazione.Messaggi, QStringList{parole});
        }
        const kvt_calcolo::Riga ord = kvt_calcolo::Voce(n, 10, 2025, QStringLiteral("ORD"));
        EXPECT_DOUBLE_EQ(ord.Riferimento, 138);
        EXPECT_DOUBLE_EQ(ord.Competenze, 921.84);
        EXPECT_DOUBLE_EQ(OreInps(n, kOttobre), 120);
        EXPECT_EQ(TKVTGiorniRapporto::MesiCorti(n).size(), 0);
    }
    const QString intero = kvt_calcolo::Registra(Orario(QDate())).NumContratto;
    Emetti(intero, 2);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(TKVTGiorniRapporto::MesiCorti(intero).size(), 0);
}

// A month cut short whose missing days the database refuses to take: the batch computes no month of
// the contract (it would compute October as if the relationship had ended on the 15th, 66 hours for
// 138) and names it among the contracts with months not computed, once. The same hourly contract,
// October issued and not computed, the term moved to 21/11 with no day written after the old one.
TEST_P(TKVTGiorniRapportoTest, AMonthCutShortWhoseDaysCannotBeWrittenIsNotComputedByTheBatch)
{
    const QString n = kvt_calcolo::Registra(Orario(QDate(2025, 10, 15))).NumContratto;
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    TKVTDatabase db;
    ASSERT_TRUE(db.Query(QStringLiteral("UPDATE tb_Contratti SET DataFineContratto = ? WHERE NumContratto = ?"), 1,
                         {QDate(2025, 11, 21), n}));
    ASSERT_EQ(TKVTGiorniRapporto::MesiCorti(n).size(), 1);
    const bool pg = GetParam() == KVTBackend::PostgreSQL;
    ASSERT_TRUE(db.EseguiComando(
        pg ? QStringLiteral("CREATE FUNCTION kvt_rifiuta() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'riga "
                            "rifiutata'; END $$ LANGUAGE plpgsql; CREATE TRIGGER kvt_rifiuto BEFORE INSERT ON "
                            "tb_Movimenti FOR EACH ROW EXECUTE FUNCTION kvt_rifiuta()")
           : QStringLiteral("CREATE TRIGGER kvt_rifiuto BEFORE INSERT ON tb_Movimenti BEGIN SELECT RAISE(ABORT, "
                            "'riga rifiutata'); END")));
    const QStringList prima = Archivio(n);
    TKVTElaborazioneMassiva e;
    e.ApriLog = false;
    EXPECT_FALSE(e.Elabora({n}, 10, 2025, 10, 2025));
    ASSERT_TRUE(db.EseguiComando(pg ? QStringLiteral("DROP TRIGGER kvt_rifiuto ON tb_Movimenti")
                                    : QStringLiteral("DROP TRIGGER kvt_rifiuto")));
    ASSERT_EQ(e.Problemi().size(), 1) << e.Problemi().join(u'\n').toStdString();
    EXPECT_TRUE(e.Problemi().first().startsWith(QStringLiteral("Contratto: ") + n +
                                                QStringLiteral(" - ERRORE: righe dei giorni mancanti non scritte, "
                                                               "nessun cedolino elaborato: ")))
        << e.Problemi().first().toStdString();
    EXPECT_EQ(e.Elaborati(), 0);
    EXPECT_EQ(e.Esito(), QStringLiteral("ELABORAZIONE TERMINATA CON ERRORI"));
    EXPECT_EQ(DifferenzeArchivio(prima, Archivio(n)), QString());
    EXPECT_EQ(TKVTGiorniRapporto::MesiCorti(n).size(), 1);
}

KVT_SU_ENTRAMBI(TKVTGiorniRapportoTest);
