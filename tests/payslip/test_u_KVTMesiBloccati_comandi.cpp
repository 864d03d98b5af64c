#include "u_KVTMesiBloccati.h"

#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "kvt_blocco_altrove.h"
#include "kvt_interazione_scriptata.h"
#include "kvt_test_archivio.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_cedolini.h"
#include "kvt_test_figlio.h"
#include "kvt_test_support.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTContatoriDatabase.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTLog.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

// Every window command that writes a contract's months, while another workstation (a process of
// its own, kvt_blocco_figlio) holds what the command needs past the longest wait: on SQLite the
// database's write lock, on PostgreSQL the locks of the contract's months or the contract's own
// lock of the seniority increments. Whatever unit of work the command begins first, it waits in
// vain once, ends with the busy message naming the contract and the month (never the driver's
// text), logs its refusal without waiting for the lock that caused it, and writes nothing else.

namespace
{
using namespace kvt_cedolini;
constexpr int kAnno = 2025;

/// Every row of tb_Log, as "source|level|text".
QStringList RigheLog()
{
    QStringList righe;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Sorgente, Livello, Descrizione FROM tb_Log ORDER BY ID_Log"));
    for (db.First(); !db.Eof(); db.Next())
        righe << db.Fields(0).AsString() + u'|' + db.Fields(1).AsString() + u'|' + db.Fields(2).AsString();
    return righe;
}

/// The seniority increments of the contract, which "Elabora" and the issue store before their months.
QStringList Scatti(const QString& numero)
{
    QStringList righe;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT DataScatto, Numero, Valore, ValoreTotale, ValidoFinoAl FROM tb_Scatti WHERE "
                           "Contratto_Num = ? ORDER BY DataScatto"),
            {numero});
    for (db.First(); !db.Eof(); db.Next())
        righe << db.Fields(0).AsString() + u'|' + db.Fields(1).AsString() + u'|' + db.Fields(3).AsString() + u'|' +
                     db.Fields(4).AsString();
    return righe;
}

/// The opening balances of the contract as the window reads them.
SKVTDatiStorici Saldi(const SKVTDatiContratto& contratto)
{
    TKVTDatiStorici storici;
    storici.Dati.Contratto = contratto;
    storici.Dati.DataInizioVal = contratto.DataInizioVal;
    storici.Dati.DataIni = contratto.DataIni;
    storici.Carica();
    return storici.Dati;
}

} // namespace

class ComandiOccupatiTest : public KVTTestAmministratore
{
  protected:
    /// A contract of the batch, January to June consolidated and July issued and open; empty when
    /// it could not be made (the failure reported).
    QString LuglioAperto()
    {
        const QString n = kvt_calcolo::Registra(ContrattoLotto(0, kAnno)).NumContratto;
        if (n.isEmpty())
        {
            ADD_FAILURE() << "contract not registered";
            return n;
        }
        KVTLottoQui(n, 6);
        Emetti(n, 1);
        return HasFatalFailure() ? QString() : n;
    }
};

// January to June consolidated, July issued and open. Another workstation holds, past the longest
// wait, the database's write lock (SQLite) or the locks of the contract's months from December
// 2024 (the opening balances' month) to August, the month after the newest (PostgreSQL); for the
// two commands that first bring the seniority increments up to date and for the contract's
// deletion, also the contract's own lock alone (PostgreSQL: the months free). Each command:
//  - shows one message, the busy message naming the contract and a month of the command, and
//    nothing of the driver's ("database is locked", "canceling statement due to lock timeout");
//  - waits in vain once, whatever unit of work it began first (the counter of waits that ran out
//    goes up by 1: on SQLite neither its next unit, nor its later write, nor its log row waits again);
//  - logs its refusal (one ERRORE row) without waiting for the other workstation: written at once
//    where the database takes it (PostgreSQL), otherwise once the other workstation lets go;
//  - writes nothing else: the contract's rows, its increments and its balances are as before.
TEST_P(ComandiOccupatiTest, EveryCommandPastTheLongestWaitEndsWithTheBusyMessageAndWritesNothing)
{
    const QString n = LuglioAperto();
    ASSERT_FALSE(n.isEmpty());
    const QDate luglio(kAnno, 7, 1);

    struct Caso
    {
        const char* nome;
        bool contratto;       // PostgreSQL: the contract's own lock held instead of its months
        const char* mese;     // the month the message names
        QString coda;         // a part of the message beside the busy message
        std::function<bool(TKVTInterazioneScriptata&)> comando; // false: refused
    };
    const Caso casi[] = {
        {"Elabora", false, "Luglio 2025", QStringLiteral("Si sono verificati degli errori in elaborazione"),
         [&](TKVTInterazioneScriptata&) { return TKVTCedolinoComandi().Elabora(n, false, false); }},
        {"Elabora, the increments' lock held", true, "Luglio 2025",
         QStringLiteral("Si sono verificati degli errori in elaborazione"),
         [&](TKVTInterazioneScriptata&) { return TKVTCedolinoComandi().Elabora(n, false, false); }},
        {"the issue of the next month", false, "Agosto 2025",
         QStringLiteral("\r\n\r\nIl cedolino di Agosto 2025 non è stato emesso."),
         [&](TKVTInterazioneScriptata&)
         {
             TKVTCedolinoComandi comandi;
             const auto esito = comandi.EmettiProssimo(n, Revisione(n, luglio), false);
             EXPECT_EQ(esito, TKVTCedolinoComandi::TKVTEmissione::Occupato);
             return esito == TKVTCedolinoComandi::TKVTEmissione::Emesso;
         }},
        {"the issue, the increments' lock held", true, "Agosto 2025",
         QStringLiteral("\r\n\r\nIl cedolino di Agosto 2025 non è stato emesso."),
         [&](TKVTInterazioneScriptata&)
         {
             return TKVTCedolinoComandi().EmettiProssimo(n, Revisione(n, luglio), false) ==
                    TKVTCedolinoComandi::TKVTEmissione::Emesso;
         }},
        {"the deletion of May", false, "Maggio 2025", kKVTOccupato,
         [&](TKVTInterazioneScriptata& i)
         {
             // The window's handler shows what the command throws (KVTProtetto).
             try
             {
                 return TKVTCedolino().EliminaCedolino(n, QDate(kAnno, 5, 1));
             }
             catch (const EKVTDatabase& e)
             {
                 EXPECT_TRUE(e.Occupato());
                 i.Messaggio(e.Messaggio(), TKVTTipoMessaggio::Avviso);
                 return false;
             }
         }},
        {"the dismissal", false, "Luglio 2025", kKVTOccupato,
         [&](TKVTInterazioneScriptata&)
         {
             SKVTDatiContratto contratto = Revisione(n, luglio);
             return TKVTCedolinoComandi().RegistraLicenziamento(contratto, TKVTCedolino().CaricaCedolino(n, luglio),
                                                                QDate(kAnno, 7, 15));
         }},
        {"the deletion of the contract", false, "Gennaio 2025",
         QStringLiteral("\r\n\r\nIl contratto non è stato cancellato."),
         [&](TKVTInterazioneScriptata&) { return TKVTContratti().EliminaContratto(Revisione(n, luglio), false); }},
        {"the deletion of the contract, the increments' lock held", true, "Gennaio 2025",
         QStringLiteral("\r\n\r\nIl contratto non è stato cancellato."),
         [&](TKVTInterazioneScriptata&) { return TKVTContratti().EliminaContratto(Revisione(n, luglio), false); }},
        {"the contracts window's Salva with the opening balances", false, "Gennaio 2025", kKVTOccupato,
         [&](TKVTInterazioneScriptata& i)
         {
             SKVTDatiContratto c = Revisione(n, luglio);
             c.Note = QStringLiteral("Nota cambiata");
             TKVTDatiStorici storici;
             storici.Dati = Saldi(c);
             storici.Dati.TFRMaturatoAnnoPrecedente = 321.5;
             TKVTContratti contratti;
             try
             {
                 return storici.SalvaConContratto(contratti, c);
             }
             catch (const EKVTDatabase& e)
             {
                 EXPECT_TRUE(e.Occupato());
                 i.Messaggio(e.Messaggio(), TKVTTipoMessaggio::Avviso);
                 return false;
             }
         }},
    };

    const KVTAttesaBreve attesa;
    for (const Caso& caso : casi)
    {
        if (caso.contratto && GetParam() == KVTBackend::SQLite)
            continue; // one write lock for the whole database: the cases above
        SCOPED_TRACE(caso.nome);
        std::unique_ptr<KVTAmbienteTest> prova = ambiente->Copia();
        const QStringList prima = Archivio(n);
        const QStringList scattiPrima = Scatti(n);
        const SKVTDatiStorici saldiPrima = Saldi(Revisione(n, luglio));
        const QStringList logPrima = RigheLog();

        KVTBloccoAltrove altrove(prova->Cartella(), n, QDate(kAnno - 1, 12, 1), QDate(kAnno, 8, 1), caso.contratto);
        ASSERT_TRUE(altrove.Tiene()) << altrove.Errori().toStdString();
        interazione.Messaggi.clear();
        const qint64 scadute = KVTContatoriDatabase().AtteseScadute;
        EXPECT_FALSE(caso.comando(interazione));

        // Waited in vain once, and said so.
        EXPECT_EQ(KVTContatoriDatabase().AtteseScadute - scadute, 1);
        ASSERT_EQ(interazione.Messaggi.size(), 1) << interazione.Messaggi.join(u'\n').toStdString();
        const QString messaggio = interazione.Messaggi.first();
        EXPECT_TRUE(messaggio.contains(QStringLiteral("contratto ") + n)) << messaggio.toStdString();
        EXPECT_TRUE(messaggio.contains(QString::fromUtf8(caso.mese))) << messaggio.toStdString();
        // The opening balances' month has no payslip: never named.
        EXPECT_FALSE(messaggio.contains(QStringLiteral("Dicembre 2024"))) << messaggio.toStdString();
        EXPECT_TRUE(messaggio.contains(kKVTOccupato)) << messaggio.toStdString();
        EXPECT_TRUE(messaggio.contains(caso.coda)) << messaggio.toStdString();
        for (const char* driver : kKVTTestiDriver)
            EXPECT_FALSE(messaggio.contains(QLatin1String(driver))) << messaggio.toStdString();

        // The refusal's row: at once where the database takes it, in any case once the other
        // workstation has let go; nothing else.
        const auto rifiuti = [&]
        {
            const QStringList dopo = RigheLog();
            return dopo.mid(std::min(logPrima.size(), dopo.size()));
        };
        if (GetParam() == KVTBackend::PostgreSQL)
        {
            EXPECT_EQ(rifiuti().size(), 1) << rifiuti().join(u'\n').toStdString();
        }
        ASSERT_TRUE(altrove.Lascia());
        EXPECT_TRUE(KVTAttendiFinche([&] { return !rifiuti().isEmpty(); }, 30000));
        const QStringList nuove = rifiuti();
        ASSERT_EQ(nuove.size(), 1) << nuove.join(u'\n').toStdString();
        EXPECT_TRUE(nuove.first().contains(QStringLiteral("|99|ERRORE - "))) << nuove.first().toStdString();
        EXPECT_EQ(DifferenzeArchivio(prima, Archivio(n)).toStdString(), "");
        EXPECT_EQ(Scatti(n), scattiPrima);
        const SKVTDatiStorici saldi = Saldi(Revisione(n, luglio));
        EXPECT_EQ(saldi.TFRMaturatoAnnoPrecedente, saldiPrima.TFRMaturatoAnnoPrecedente);
        std::cout << "[ busy     ] " << caso.nome << ": " << messaggio.toStdString() << std::endl;
        prova.reset();
        ambiente->Attiva();
    }
}

// A command's waits for other workstations share one bound, whichever of them runs out first: a
// wait that ends after half the bound leaves the other half to the next one, which runs out there,
// and the command ends with the busy message after the bound, never after twice it. Another
// workstation (a process of its own) holds what the command's first wait needs for half the bound,
// and what its next wait needs for four fifths of it or more: long enough that a next wait given
// the whole bound again would outlast it and succeed.
//  - "Elabora" of July and August (both databases): July's unit waits for the database's write lock
//    (SQLite) or for July's lock (PostgreSQL), held for half the bound; once July is computed and
//    before August's unit begins (the run's progress reaching August), another workstation takes
//    the write lock or August's and September's locks for four fifths of the bound;
//  - the issue of August (PostgreSQL): the contract's own lock of the seniority increments held for
//    half the bound, the months' locks for five fourths of it.
// Each command waits in vain once, ends with the busy message naming the month it could not take,
// and leaves that month as it was.
TEST_P(ComandiOccupatiTest, ACommandsWaitsShareOneBound)
{
    constexpr int kLimite = 5000;
    const QString n = kvt_calcolo::Registra(ContrattoLotto(0, kAnno)).NumContratto;
    ASSERT_FALSE(n.isEmpty());
    KVTLottoQui(n, 6);
    const QDate luglio(kAnno, 7, 1);
    const QDate agosto(kAnno, 8, 1);
    const QDate settembre(kAnno, 9, 1);
    const auto righeDi = [&n](const QDate& mese)
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_Elaborato WHERE Contratto_Num = ? AND Mese = ? AND Anno = ?"),
                {n, mese.month(), mese.year()});
        db.First();
        return db.Fields(0).AsInteger();
    };
    const auto emesso = [&n](const QDate& mese)
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_Cedolini WHERE Contratti_Num = ? AND Data = ?"), {n, mese});
        db.First();
        return db.Fields(0).AsInteger() > 0;
    };

    const KVTAttesaBreve attesa(kLimite);
    const bool pg = GetParam() == KVTBackend::PostgreSQL;
    for (const bool elabora : {true, false})
    {
        if (!elabora && !pg)
            continue; // SQLite: the issue is one unit of work, its one wait the write lock's
        SCOPED_TRACE(elabora ? "Elabora of July and August" : "the issue of August");
        std::unique_ptr<KVTAmbienteTest> prova = ambiente->Copia();
        Emetti(n, elabora ? 2 : 1);
        ASSERT_FALSE(HasFatalFailure());
        interazione.Messaggi.clear();

        std::vector<std::unique_ptr<KVTBloccoAltrove>> altrove;
        const auto tieni = [&](const QDate& dal, const QDate& al, bool contratto, int per)
        {
            altrove.push_back(std::make_unique<KVTBloccoAltrove>(prova->Cartella(), n, dal, al, contratto, per));
            EXPECT_TRUE(altrove.back()->Tiene()) << altrove.back()->Errori().toStdString();
        };
        bool esito = false;
        const qint64 scadute = KVTContatoriDatabase().AtteseScadute;
        if (elabora)
        {
            tieni(luglio, luglio, false, kLimite / 2);
            interazione.MentreAvanza = [&](int)
            {
                if (altrove.size() == 1 && interazione.PassiProgresso.last().contains(QStringLiteral("Mese: 08")))
                    tieni(agosto, settembre, false, kLimite * 4 / 5);
            };
            esito = TKVTCedolinoComandi().Elabora(n, false, false);
            interazione.MentreAvanza = nullptr;
            ASSERT_EQ(altrove.size(), 2u);
        }
        else
        {
            tieni(luglio, luglio, true, kLimite / 2);
            tieni(QDate(kAnno - 1, 12, 1), settembre, false, kLimite * 5 / 4);
            esito = TKVTCedolinoComandi().EmettiProssimo(n, Revisione(n, luglio), false) ==
                    TKVTCedolinoComandi::TKVTEmissione::Emesso;
        }
        EXPECT_FALSE(esito);
        EXPECT_EQ(KVTContatoriDatabase().AtteseScadute - scadute, 1);
        ASSERT_EQ(interazione.Messaggi.size(), 1) << interazione.Messaggi.join(u'\n').toStdString();
        const QString messaggio = interazione.Messaggi.first();
        EXPECT_TRUE(messaggio.contains(QStringLiteral("Agosto 2025"))) << messaggio.toStdString();
        EXPECT_TRUE(messaggio.contains(kKVTOccupato)) << messaggio.toStdString();
        if (elabora)
        {
            EXPECT_GT(righeDi(luglio), 0);
            EXPECT_EQ(righeDi(agosto), 0);
        }
        else
            EXPECT_FALSE(emesso(agosto));
        for (const auto& a : altrove)
            EXPECT_TRUE(a->Lascia());
        altrove.clear();
        prova.reset();
        ambiente->Attiva();
    }
}

// The busy message names the months the contract has, of those the command was waiting for: from
// its first (its first payslip, its opening balances, or its hiring) to the month after its newest
// payslip (the month to be issued). A contract hired in January 2025 without opening balances,
// January to March issued, its months held by another workstation past the longest wait:
//  - its deletion waits from December 2024 (where a contract taken over keeps its opening balances)
//    to January: "Il cedolino di Gennaio 2025 …", not "Un cedolino … da Dicembre 2024 a Gennaio
//    2025 …";
//  - "Elabora" of March (January and February consolidated) waits for March and April, the month
//    to be issued: "… da Marzo 2025 a Aprile 2025 …" (on SQLite for the write lock in March's own
//    unit of work first: "Il cedolino di Marzo 2025 …");
//  - the deletion of February waits to the month after the newest: "… da Febbraio 2025 a Aprile
//    2025 …" (on SQLite "Il cedolino di Febbraio 2025 …", as above).
// On SQLite, where the whole database is held and no month can be told, the deletion of the
// contract names every month it writes: "Un cedolino … da Gennaio 2025 a Aprile 2025 …".
TEST_P(ComandiOccupatiTest, TheBusyMessageNamesTheMonthsTheContractHas)
{
    const QString n = kvt_calcolo::Registra(Badante()).NumContratto;
    ASSERT_FALSE(n.isEmpty());
    Emetti(n, 3);
    ASSERT_FALSE(HasFatalFailure());
    const QDate marzo(kAnno, 3, 1);
    struct Caso
    {
        const char* nome;
        bool consolida; // January and February consolidated before the other workstation takes its locks
        std::function<bool(TKVTInterazioneScriptata&)> comando;
        QString mesi;       // the busy message less its end
        QString mesiSQLite; // on SQLite, when it differs
    };
    const Caso casi[] = {
        {"the deletion of the contract", false,
         [&](TKVTInterazioneScriptata&) { return TKVTContratti().EliminaContratto(Revisione(n, marzo), false); },
         QStringLiteral("Il cedolino di Gennaio 2025 del contratto ") + n,
         QStringLiteral("Un cedolino del contratto ") + n + QStringLiteral(" da Gennaio 2025 a Aprile 2025")},
        {"Elabora of March", true,
         [&](TKVTInterazioneScriptata&) { return TKVTCedolinoComandi().Elabora(n, false, false); },
         QStringLiteral("Un cedolino del contratto ") + n + QStringLiteral(" da Marzo 2025 a Aprile 2025"),
         QStringLiteral("Il cedolino di Marzo 2025 del contratto ") + n},
        {"the deletion of February", false,
         [&](TKVTInterazioneScriptata& i)
         {
             try
             {
                 return TKVTCedolino().EliminaCedolino(n, QDate(kAnno, 2, 1));
             }
             catch (const EKVTDatabase& e)
             {
                 EXPECT_TRUE(e.Occupato());
                 i.Messaggio(e.Messaggio(), TKVTTipoMessaggio::Avviso);
                 return false;
             }
         },
         QStringLiteral("Un cedolino del contratto ") + n + QStringLiteral(" da Febbraio 2025 a Aprile 2025"),
         QStringLiteral("Il cedolino di Febbraio 2025 del contratto ") + n},
    };

    const KVTAttesaBreve attesa;
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        std::unique_ptr<KVTAmbienteTest> prova = ambiente->Copia();
        if (caso.consolida)
        {
            ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Cedolini SET Stato = 'CONSOLIDATO' WHERE "
                                                            "Contratti_Num = ? AND Data < ?"),
                                             1, {n, marzo}));
        }
        KVTBloccoAltrove altrove(prova->Cartella(), n, QDate(kAnno - 1, 12, 1), QDate(kAnno, 5, 1));
        ASSERT_TRUE(altrove.Tiene()) << altrove.Errori().toStdString();
        interazione.Messaggi.clear();
        EXPECT_FALSE(caso.comando(interazione));
        ASSERT_EQ(interazione.Messaggi.size(), 1) << interazione.Messaggi.join(u'\n').toStdString();
        const QString mesi =
            GetParam() == KVTBackend::SQLite && !caso.mesiSQLite.isEmpty() ? caso.mesiSQLite : caso.mesi;
        EXPECT_TRUE(interazione.Messaggi.first().contains(mesi + kKVTOccupato))
            << interazione.Messaggi.first().toStdString();
        ASSERT_TRUE(altrove.Lascia());
        prova.reset();
        ambiente->Attiva();
    }
}

// A contract taken over with opening balances (December 2024, a month without payslip), January to
// June consolidated and July issued; another workstation holds July past the longest wait (on
// SQLite the database's write lock). The deletion of the contract and the contracts window's
// "Salva" with the opening balances write every month of the contract: their busy message names the
// months it has payslips for, to the month to be issued, July among them, "Un cedolino del
// contratto … da Gennaio 2025 a Agosto 2025 …", never the balances' December 2024.
TEST_P(ComandiOccupatiTest, ATakenOverContractsBusyMessageNamesItsPayslipsMonthsNotItsBalances)
{
    const QString n = LuglioAperto();
    ASSERT_FALSE(n.isEmpty());
    const QDate luglio(kAnno, 7, 1);
    struct Caso
    {
        const char* nome;
        std::function<bool()> comando;
    };
    // The window's handlers show what the commands throw (KVTProtetto).
    const auto mostrato = [this](const std::function<bool()>& comando)
    {
        try
        {
            return comando();
        }
        catch (const EKVTDatabase& e)
        {
            EXPECT_TRUE(e.Occupato());
            interazione.Messaggio(e.Messaggio(), TKVTTipoMessaggio::Avviso);
            return false;
        }
    };
    const Caso casi[] = {
        {"the deletion of the contract",
         [&] { return mostrato([&] { return TKVTContratti().EliminaContratto(Revisione(n, luglio), false); }); }},
        {"the contracts window's Salva with the opening balances",
         [&]
         {
             return mostrato(
                 [&]
                 {
                     SKVTDatiContratto c = Revisione(n, luglio);
                     c.Note = QStringLiteral("Nota cambiata");
                     TKVTDatiStorici storici;
                     storici.Dati = Saldi(c);
                     storici.Dati.TFRMaturatoAnnoPrecedente = 321.5;
                     TKVTContratti contratti;
                     return storici.SalvaConContratto(contratti, c);
                 });
         }},
    };
    const KVTAttesaBreve attesa;
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        std::unique_ptr<KVTAmbienteTest> prova = ambiente->Copia();
        KVTBloccoAltrove altrove(prova->Cartella(), n, luglio, luglio);
        ASSERT_TRUE(altrove.Tiene()) << altrove.Errori().toStdString();
        interazione.Messaggi.clear();
        EXPECT_FALSE(caso.comando());
        ASSERT_EQ(interazione.Messaggi.size(), 1) << interazione.Messaggi.join(u'\n').toStdString();
        EXPECT_TRUE(interazione.Messaggi.first().contains(QStringLiteral("Un cedolino del contratto ") + n +
                                                          QStringLiteral(" da Gennaio 2025 a Agosto 2025") +
                                                          kKVTOccupato))
            << interazione.Messaggi.first().toStdString();
        ASSERT_TRUE(altrove.Lascia());
        prova.reset();
        ambiente->Attiva();
    }
}

// A refusal's log row that cannot reach the database is never lost, and never counted as written.
// A contract's deletion refused past the longest wait (another workstation holds its months) logs
// its refusal, an "ERRORE - " row:
//  - at the close, the other workstation still holding the database: the close waits for nothing
//    (no wait runs out) and keeps nothing; on SQLite, whose write lock is held, the row goes to the
//    program's file log "Log/LogSistema.txt" and never reaches tb_Log afterwards; on PostgreSQL it
//    was written at once;
//  - the database refusing the row for itself (a trigger on tb_Log stands in for any refusal): it is
//    not in tb_Log, it is in the file log, and nothing is kept (on SQLite once the other workstation
//    has let go and the kept row was tried again).
TEST_P(ComandiOccupatiTest, ARefusalsLogRowThatCannotReachTheDatabaseGoesToTheFileLog)
{
    const QString n = kvt_calcolo::Registra(Badante()).NumContratto;
    ASSERT_FALSE(n.isEmpty());
    Emetti(n, 2);
    ASSERT_FALSE(HasFatalFailure());
    const bool pg = GetParam() == KVTBackend::PostgreSQL;
    const QString riga = QStringLiteral("ERRORE - CONTRATTI: Cancellato contratto NUM ") + n;
    struct Caso
    {
        const char* nome;
        bool rifiuta;  // tb_Log refuses the refusal's row
        bool chiusura; // the program closes while the other workstation holds the database
    };
    const Caso casi[] = {
        {"the close while the database is held", false, true},
        {"the row refused by the database", true, false},
    };

    const KVTAttesaBreve attesa;
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        std::unique_ptr<KVTAmbienteTest> prova = ambiente->Copia();
        const QString fileLog = KVTFileLogSistema();
        ASSERT_FALSE(fileLog.isEmpty());
        QFile::remove(fileLog);
        const auto nelFile = [&]
        {
            QFile f(fileLog);
            if (!f.open(QIODevice::ReadOnly))
                return QStringList();
            QStringList righe;
            for (const QString& r : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                if (r.contains(riga))
                    righe << r;
            return righe;
        };
        const auto inTbLog = [&]
        {
            QStringList righe;
            for (const QString& r : RigheLog())
                if (r.contains(riga))
                    righe << r;
            return righe;
        };
        if (caso.rifiuta)
        {
            ASSERT_TRUE(KVTTriggerRifiutaLog(QStringLiteral("NEW.Descrizione LIKE 'ERRORE - %'")));
        }
        KVTBloccoAltrove altrove(prova->Cartella(), n, QDate(kAnno - 1, 12, 1), QDate(kAnno, 3, 1));
        ASSERT_TRUE(altrove.Tiene()) << altrove.Errori().toStdString();
        interazione.Messaggi.clear();
        EXPECT_FALSE(TKVTContratti().EliminaContratto(Revisione(n, QDate(kAnno, 2, 1)), false));
        ASSERT_EQ(interazione.Messaggi.size(), 1) << interazione.Messaggi.join(u'\n').toStdString();
        EXPECT_TRUE(interazione.Messaggi.first().contains(kKVTOccupato)) << interazione.Messaggi.first().toStdString();

        if (caso.chiusura)
        {
            const qint64 scadute = KVTContatoriDatabase().AtteseScadute;
            EXPECT_TRUE(KVTScriviLogInSospeso(true));
            EXPECT_EQ(KVTContatoriDatabase().AtteseScadute, scadute);
            ASSERT_TRUE(altrove.Lascia());
            EXPECT_TRUE(KVTScriviLogInSospeso());
            EXPECT_EQ(inTbLog().size(), pg ? 1 : 0) << inTbLog().join(u'\n').toStdString();
            EXPECT_EQ(nelFile().size(), pg ? 0 : 1) << nelFile().join(u'\n').toStdString();
        }
        else
        {
            ASSERT_TRUE(altrove.Lascia());
            EXPECT_TRUE(KVTAttendiFinche([] { return KVTScriviLogInSospeso(); }, 30000));
            EXPECT_EQ(inTbLog(), QStringList());
            EXPECT_EQ(nelFile().size(), 1) << nelFile().join(u'\n').toStdString();
        }
        if (!nelFile().isEmpty())
        {
            const QStringList campi = nelFile().first().split(u'\t');
            ASSERT_EQ(campi.size(), 5) << nelFile().first().toStdString();
            EXPECT_EQ(campi.at(2), QStringLiteral("TKVTContratti"));
            EXPECT_EQ(campi.at(3), QStringLiteral("99"));
            EXPECT_TRUE(campi.at(4).startsWith(riga)) << campi.at(4).toStdString();
            EXPECT_FALSE(campi.at(4).contains(u'\r') || campi.at(4).contains(u'\n'));
        }
        prova.reset();
        ambiente->Attiva();
    }
}

// The contracts window's "Salva" of a contract with opening balances keeps both or neither: the
// database refusing a balance row (a trigger stands in for any refusal) leaves the revision as it
// was too: the revision is never stored without its balances.
TEST_P(ComandiOccupatiTest, TheRevisionAndItsOpeningBalancesAreSavedTogetherOrNeither)
{
    const QString n = kvt_calcolo::Registra(ContrattoLotto(0, kAnno)).NumContratto;
    ASSERT_FALSE(n.isEmpty());
    const SKVTDatiContratto c = Revisione(n, QDate(kAnno, 1, 1));
    const QStringList prima = Archivio(n);

    SKVTDatiContratto cambiato = c;
    cambiato.Note = QStringLiteral("Nota cambiata");
    TKVTDatiStorici storici;
    storici.Dati = Saldi(c);
    storici.Dati.TFRMaturatoAnnoPrecedente = 321.5;
    storici.Dati.TotRetribNetta = 900;
    storici.Dati.TotContributiVersati = 100;
    storici.Dati.TotRetribLorda = 1000;

    // The balances' payslip line refused by the database.
    const bool pg = GetParam() == KVTBackend::PostgreSQL;
    TKVTDatabase db;
    ASSERT_TRUE(db.EseguiComando(
        pg ? QStringLiteral("CREATE FUNCTION kvt_rifiuta() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'riga "
                            "rifiutata'; END $$ LANGUAGE plpgsql; CREATE TRIGGER kvt_rifiuto BEFORE INSERT ON "
                            "tb_Elaborato FOR EACH ROW WHEN (NEW.Deposito = 1) EXECUTE FUNCTION kvt_rifiuta()")
           : QStringLiteral("CREATE TRIGGER kvt_rifiuto BEFORE INSERT ON tb_Elaborato WHEN NEW.Deposito = 1 BEGIN "
                            "SELECT RAISE(ABORT, 'riga rifiutata'); END")));
    TKVTContratti contratti;
    EXPECT_THROW(storici.SalvaConContratto(contratti, cambiato), EKVTDatabase);
    // Neither: the revision keeps its note, no balance row was written.
    EXPECT_EQ(DifferenzeArchivio(prima, Archivio(n)).toStdString(), "");
    EXPECT_EQ(Revisione(n, QDate(kAnno, 1, 1)).Note, c.Note);
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTContratti"), 99).size(), 1);

    // Both, once the database takes them.
    ASSERT_TRUE(db.EseguiComando(pg ? QStringLiteral("DROP TRIGGER kvt_rifiuto ON tb_Elaborato")
                                    : QStringLiteral("DROP TRIGGER kvt_rifiuto")));
    ASSERT_TRUE(storici.SalvaConContratto(contratti, cambiato));
    EXPECT_EQ(Revisione(n, QDate(kAnno, 1, 1)).Note, QStringLiteral("Nota cambiata"));
    const SKVTDatiStorici saldi = Saldi(c);
    EXPECT_EQ(saldi.TFRMaturatoAnnoPrecedente, 321.5);
    EXPECT_EQ(saldi.TotRetribLorda, 1000);
}

// A fixed term extended while another workstation holds the term's month: the save writes the days
// after the old term in that month in its own unit of work, under the month's lock; past the longest
// wait it gives up whole, the revision not stored and the month as it was, with the busy message as
// the sentence it is, its one full stop ("… riprovare tra poco.", never "riprovare tra poco.."). Hourly
// 6,68, Monday to Friday 6 hours, fixed term to Wednesday 15 October 2025, October issued; a revision
// from 1 November with the term on 21 November.
TEST_P(ComandiOccupatiTest, ALaterTermSavedWhileItsMonthIsBusyElsewhereKeepsNothing)
{
    const QDate ottobre(kAnno, 10, 1);
    SKVTDatiContratto base =
        kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5}, 360, ottobre, QDate(kAnno - 1, 10, 1));
    base.DataIni = ottobre;
    base.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
    base.DataFineContratto = QDate(kAnno, 10, 15);
    const SKVTDatiContratto c = kvt_calcolo::Registra(base);
    const QString n = c.NumContratto;
    ASSERT_FALSE(n.isEmpty());
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    SKVTDatiContratto proroga = c;
    proroga.DataInizioVal = QDate(kAnno, 11, 1);
    proroga.DataFineContratto = QDate(kAnno, 11, 21);
    const QStringList prima = Archivio(n);

    const KVTAttesaBreve attesa;
    KVTBloccoAltrove altrove(ambiente->Cartella(), n, ottobre, ottobre);
    ASSERT_TRUE(altrove.Tiene()) << altrove.Errori().toStdString();
    QString messaggio;
    bool occupato = false;
    try
    {
        TKVTContratti().SalvaContratto(proroga, false);
    }
    catch (const EKVTDatabase& e)
    {
        messaggio = e.Messaggio();
        occupato = e.Occupato();
    }
    ASSERT_TRUE(altrove.Lascia());
    EXPECT_TRUE(occupato) << messaggio.toStdString();
    EXPECT_TRUE(messaggio.endsWith(QStringLiteral("riprovare tra poco."))) << messaggio.toStdString();
    EXPECT_FALSE(messaggio.contains(QStringLiteral(".."))) << messaggio.toStdString();
    EXPECT_EQ(DifferenzeArchivio(prima, Archivio(n)).toStdString(), "");
}

KVT_SU_ENTRAMBI(ComandiOccupatiTest);

/// The waits for the rows another workstation's unit of work is writing: PostgreSQL only, where a
/// row waited for is a wait of its own (on SQLite a unit holds the whole database from its start).
class AttesaRigheTest : public KVTTestAmministratore
{
};

// On PostgreSQL every statement of a command waits for another workstation within the command's
// one bound, also a row another workstation's unit of work is writing, in a unit that takes no
// lock of a month: the wait runs out at what is left of the bound (the counter of waits that ran
// out goes up by 1) and ends with the command's busy message. A lock obtained after two thirds of
// the bound leaves the rest of its unit, and the units begun after it, what is left, as the server
// holds it (lock_timeout), not the whole bound again. Outside any command a statement waits at most
// the whole bound (30 seconds).
TEST_P(AttesaRigheTest, ARowWaitedForEndsWithinTheCommandsRemainder)
{
    constexpr int kLimite = 3000;
    const QString n = kvt_calcolo::Registra(Badante()).NumContratto;
    ASSERT_FALSE(n.isEmpty());
    Emetti(n, 1);
    ASSERT_FALSE(HasFatalFailure());
    const QDate gennaio(kAnno, 1, 1);
    const QString testo = QStringLiteral("Contratto in uso su un'altra postazione.");
    // What the statements of the open unit (or of the connection) may wait, as the server holds it,
    // in milliseconds.
    const auto attesaServer = []
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT CAST(EXTRACT(EPOCH FROM CAST(current_setting('lock_timeout') AS INTERVAL)) * "
                               "1000 AS INTEGER)"));
        db.First();
        return db.Fields(0).AsInteger();
    };
    const auto scrivi = [&n]
    {
        TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET NumContratto = NumContratto WHERE "
                                            "NumContratto = ?"),
                             1, {n});
    };
    EXPECT_EQ(attesaServer(), TKVTBlocchi::AttesaPostgreSQL);

    const KVTAttesaBreve attesa(kLimite);
    KVTBloccoAltrove righe(ambiente->Cartella(), n, gennaio, gennaio, KVTTenutoAltrove::Righe, 60000);
    ASSERT_TRUE(righe.Tiene()) << righe.Errori().toStdString();
    {
        SCOPED_TRACE("a unit that takes no lock");
        const qint64 scadute = KVTContatoriDatabase().AtteseScadute;
        const TKVTAttesaComando comando(testo);
        TKVTTransazione unita;
        EXPECT_EQ(attesaServer(), kLimite);
        try
        {
            scrivi();
            ADD_FAILURE() << "the row was written while another workstation held it";
        }
        catch (const EKVTDatabase& e)
        {
            EXPECT_TRUE(e.Occupato());
            EXPECT_EQ(e.Messaggio(), testo);
        }
        EXPECT_EQ(KVTContatoriDatabase().AtteseScadute - scadute, 1);
    }
    {
        SCOPED_TRACE("after a lock obtained late");
        const qint64 scadute = KVTContatoriDatabase().AtteseScadute;
        KVTBloccoAltrove mese(ambiente->Cartella(), n, gennaio, gennaio, false, kLimite * 2 / 3);
        ASSERT_TRUE(mese.Tiene()) << mese.Errori().toStdString();
        const TKVTAttesaComando comando(testo);
        {
            TKVTTransazione unita;
            EXPECT_TRUE(TKVTMesiBloccati::BloccaMese(n, gennaio));
            EXPECT_LT(attesaServer(), kLimite - 500);
            unita.Commit();
        }
        TKVTTransazione unita;
        EXPECT_LT(attesaServer(), kLimite - 500);
        EXPECT_THROW(scrivi(), EKVTDatabase);
        EXPECT_EQ(KVTContatoriDatabase().AtteseScadute - scadute, 1);
    }
    EXPECT_TRUE(righe.Lascia());
    EXPECT_EQ(attesaServer(), TKVTBlocchi::AttesaPostgreSQL);
}

INSTANTIATE_TEST_SUITE_P(Backend, AttesaRigheTest, ::testing::Values(KVTBackend::PostgreSQL), KVTNomeBackend);
