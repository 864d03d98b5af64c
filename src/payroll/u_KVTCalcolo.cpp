#include "u_KVTCalcolo.h"

#include "U_kvtcalcolo_accantonamenti.h"
#include "U_kvtcalcolo_accantonamenti_ferie.h"
#include "U_kvtcalcolo_cancella_elaborato.h"
#include "U_kvtcalcolo_cassa_malattia.h"
#include "U_kvtcalcolo_contributi.h"
#include "U_kvtcalcolo_liquidazione_ferie.h"
#include "U_kvtcalcolo_liquidazione_tfr.h"
#include "U_kvtcalcolo_retribuzione.h"
#include "U_kvtcalcolo_retribuzione_accantonamenti.h"
#include "U_kvtcalcolo_retribuzione_accantonamenti_ferie.h"
#include "U_kvtcalcolo_retribuzione_scatti.h"
#include "U_kvtcalcolo_retribuzione_superminimo.h"
#include "U_kvtcontratti.h"
#include "U_kvtmovimentiforzature.h"
#include "u_KVTCalcoloNetto.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTGlobali.h"
#include "u_KVTLiquidazioneCessazione.h"
#include "u_KVTLog.h"
#include "u_KVTMesiBloccati.h"
#include "u_KVTPermessi.h"

#include <QDateTime>
#include <QTime>

namespace
{
const QString kSorgente = QStringLiteral("TKVTCalcolo");
const QString kTutti = QStringLiteral("all");
const QString kMensile = QStringLiteral("elaborazione_paga_mensile");
const QString kOraria = QStringLiteral("elaborazione_paga_oraria");

/// The lock of a contract month for the unit of work of this thread, the one every writer of the
/// contract's months takes (TKVTMesiBloccati).
void Blocca(const QString& numContratto, int mese, int anno)
{
    TKVTMesiBloccati::BloccaMese(numContratto, QDate(anno, mese, 1));
}

/// Months computed by this process since it last looked at the payroll tables' statistics.
thread_local int t_mesiDaStatistiche = 0;
constexpr int kMesiFraStatistiche = 64;

int ModoDi(const QString& procedura)
{
    if (procedura == kMensile)
        return 0;
    if (procedura == kOraria)
        return 1;
    return -1;
}
} // namespace

const QStringList& TKVTCalcolo::Passi()
{
    static const QStringList passi = {
        QStringLiteral("cancella_elaborato"),   QStringLiteral("retribuzione"),
        QStringLiteral("retribuzione_scatti"),  QStringLiteral("retribuzione_superminimo"),
        QStringLiteral("accantonamenti_ferie"), QStringLiteral("retribuzione_accantonamenti_ferie"),
        QStringLiteral("accantonamenti"),       QStringLiteral("retribuzione_accantonamenti"),
        QStringLiteral("liquidazione_TFR"),     QStringLiteral("liquidazione_Ferie"),
        QStringLiteral("contributi"),           QStringLiteral("cassa_malattia"),
    };
    return passi;
}

std::unique_ptr<TKVTCalcoloPasso> TKVTCalcolo::CreaPasso(const QString& nome)
{
    switch (Passi().indexOf(nome))
    {
    case 0:
        return std::make_unique<TKVTCalcolo_cancella_elaborato>();
    case 1:
        return std::make_unique<TKVTCalcolo_retribuzione>();
    case 2:
        return std::make_unique<TKVTCalcolo_retribuzione_scatti>();
    case 3:
        return std::make_unique<TKVTCalcolo_retribuzione_superminimo>();
    case 4:
        return std::make_unique<TKVTCalcolo_accantonamenti_ferie>();
    case 5:
        return std::make_unique<TKVTCalcolo_retribuzione_accantonamenti_ferie>();
    case 6:
        return std::make_unique<TKVTCalcolo_accantonamenti>();
    case 7:
        return std::make_unique<TKVTCalcolo_retribuzione_accantonamenti>();
    case 8:
        return std::make_unique<TKVTCalcolo_liquidazione_TFR>();
    case 9:
        return std::make_unique<TKVTCalcolo_liquidazione_Ferie>();
    case 10:
        return std::make_unique<TKVTCalcolo_contributi>();
    case 11:
        return std::make_unique<TKVTCalcolo_cassa_malattia>();
    default:
        return nullptr;
    }
}

QString TKVTCalcolo::Procedura(const SKVTDatiContratto& contratto)
{
    return contratto.MetodoRetribuzione == 1 ? kOraria : kMensile;
}

bool TKVTCalcolo::ElaboraMese(const SKVTDatiContratto& contratto, int mese, int anno, QString* errore)
{
    TKVTCalcolo calcolo;
    calcolo.m_numContratto = contratto.NumContratto;
    calcolo.m_mese = mese;
    calcolo.m_anno = anno;
    const QString procedura = Procedura(contratto);
    calcolo.ModoPaga = ModoDi(procedura);
    const bool riuscito = calcolo.Protetto(
        [&]
        {
            calcolo.BloccaMese();
            const SKVTDatiContratto delMese = ContrattoDelMese(contratto, anno, mese);
            // The week across the take-over of a contract taken over counts whole in its month.
            calcolo.NelPasso(QStringLiteral("presa_in_carico"),
                             [&]
                             {
                                 TKVTDatiStorici::ContaSettimanaPresaInCarico(delMese, mese, anno);
                                 return true;
                             });
            if (delMese.IndennitaValore > 0)
                calcolo.NelPasso(QStringLiteral("indennita"),
                                 [&]
                                 {
                                     PrenotaIndennita(delMese, mese, anno);
                                     return true;
                                 });
            calcolo.ImpostaMese(delMese, anno, mese);
            return calcolo.EseguiPassi(kTutti);
        });
    calcolo.Traccia.append(RigaTraccia(riuscito, procedura, kTutti));
    if (errore)
        *errore = calcolo.Errore();
    // Months issued and computed one at a time on a new database fill its payroll tables from
    // nothing, and the server would keep running the month's statements as it planned them on
    // the first, nearly empty tables: every so many months the statistics of the tables that
    // have grown to twice their size are renewed, once the unit of work has ended (once, however
    // many months the unit computes).
    if (riuscito && ++t_mesiDaStatistiche == kMesiFraStatistiche)
        TKVTTransazione::AlTermine([] { AggiornaStatistiche(); });
    return riuscito;
}

void TKVTCalcolo::PrenotaIndennita(const SKVTDatiContratto& contratto, int mese, int anno)
{
    const QString codice = TKVTLiquidazioneCessazione::Codice(TKVTLiquidazioneCessazione::Indennita(), contratto);
    if (codice.isEmpty())
        throw KVT_ERRORE_CALCOLO(
            QStringLiteral("indennità di %1 senza codice del movimento").arg(contratto.IndennitaValore, 0, 'f', 2));
    SKVTWizardMovimenti w = InizializzaWizardMovimenti();
    w.Dal = TKVTCalcoloPasso::GiornoLiquidazione(contratto, mese, anno);
    w.Al = w.Dal;
    w.Contratto = contratto;
    w.Criterio = 0;
    w.MovimentiTipi_Codice = codice;
    w.Quantita = 1.0;
    w.Nascosto = 1;
    // The row of an earlier run goes first: the day keeps one allowance row of 1 whatever the
    // number of runs.
    TKVTCalcoloPasso::SostituisciMovimento(w);
    TKVTMovimentiForzature::Imposta(contratto.NumContratto, mese, anno, codice, contratto.IndennitaValore,
                                    QStringLiteral("QTA"), true, false);
}

SKVTDatiContratto TKVTCalcolo::ContrattoDelMese(const SKVTDatiContratto& contratto, int anno, int mese)
{
    // A pay linked to the minimum wage follows the minimum in force on the month's 1st (on the
    // revision's first day when it begins later in the month), whatever day the revision was read
    // for.
    const QDate primo(anno, mese, 1);
    return TKVTContratti().PagaAllaData(contratto, primo.isValid() ? primo : QDate());
}

void TKVTCalcolo::ImpostaContratto(const SKVTDatiContratto& contratto, int anno, int mese)
{
    ImpostaMese(ContrattoDelMese(contratto, anno, mese), anno, mese);
}

void TKVTCalcolo::ImpostaMese(const SKVTDatiContratto& contratto, int anno, int mese)
{
    Traccia.clear();
    Contratto = contratto;
    m_numContratto = contratto.NumContratto;
    m_anno = anno;
    m_mese = mese;
    MovimentiElenco.Carica(contratto, mese, anno);
    m_elencoSottoBlocco = m_bloccato;
}

bool TKVTCalcolo::Esegui(const QString& procedura, const QString& passo)
{
    ModoPaga = ModoDi(procedura);
    const bool riuscito = Protetto([&] { return EseguiPassi(passo); });
    Traccia.append(RigaTraccia(riuscito, procedura, passo));
    return riuscito;
}

QString TKVTCalcolo::RigaTraccia(bool riuscito, const QString& procedura, const QString& passo)
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + u';' +
           QString::number(QDateTime::currentMSecsSinceEpoch()) +
           (riuscito ? QStringLiteral(";OK;") : QStringLiteral(";ERROR;")) + procedura + QStringLiteral("::") + passo;
}

bool TKVTCalcolo::EseguiPassi(const QString& passo)
{
    if (m_numContratto.isEmpty() || m_mese < 1 || m_mese > 12 || m_anno <= 1900)
        throw KVT_ERRORE_CALCOLO(QStringLiteral("contratto o mese non indicati"));
    if (passo != kTutti)
    {
        // Deleting the lines belongs to a whole run only.
        if (passo == Passi().constFirst() || !Passi().contains(passo))
            return false;
        return EseguiPasso(passo);
    }
    BloccaMese();
    // A list read before the lock may miss what another workstation has just stored.
    if (!m_elencoSottoBlocco)
    {
        MovimentiElenco.Carica(Contratto, m_mese, m_anno);
        m_elencoSottoBlocco = true;
    }
    for (const QString& nome : Passi())
    {
        EseguiPasso(nome);
        // Holidays paid with the monthly pay are settled before the pay steps too, so that the
        // superminimum and seniority shares see the settled days in the first run as in any
        // later one.
        if (nome == Passi().constFirst() && MovimentiElenco.Contratto.FerieCompreso)
            EseguiPasso(QStringLiteral("accantonamenti_ferie"));
    }
    // The payslip never asks the worker to sign a negative net.
    NelPasso(QStringLiteral("netto"),
             [&]
             {
                 TKVTCalcoloNetto::Esegui(MovimentiElenco);
                 return true;
             });
    return true;
}

bool TKVTCalcolo::EseguiPasso(const QString& nome)
{
    // A step writes the month's lines: the same rights as a whole run (inside Esegui the
    // check has already passed and writes nothing).
    if (!KVTModificaConsentita(TKVTAmbito::DatiAnagrafici, kSorgente, QStringLiteral("CEDOLINO ") + m_numContratto))
    {
        m_errore = QStringLiteral("Operazione non consentita all'utente ") + UtenteCorrente.Utente;
        return false;
    }
    const SKVTDatiContratto& c = MovimentiElenco.Contratto;
    // Nothing withheld when the employer bears the whole contribution, but the month's papers
    // list it with the figures it was computed with.
    if (nome == QLatin1String("contributi") && c.ContrSoloDatore)
        return NelPasso(nome, [&] {
            TKVTCalcoloTrattenute::RegistraContributi(MovimentiElenco, TKVTCalcolo_contributi::Vista(c),
                                                      QStringLiteral("_CONTRIBUTI"));
            return true;
        });
    if (nome == QLatin1String("cassa_malattia") && c.CassaSoloDatore)
        return NelPasso(nome, [&] {
            TKVTCalcoloTrattenute::RegistraContributi(MovimentiElenco, TKVTCalcolo_cassa_malattia::kVista,
                                                      TKVTCalcolo_cassa_malattia::kVoce);
            return true;
        });
    std::unique_ptr<TKVTCalcoloPasso> passo = CreaPasso(nome);
    if (!passo)
        return false;
    return NelPasso(nome, [&] { return passo->Esegui(MovimentiElenco, Memoria); });
}

bool TKVTCalcolo::NelPasso(const QString& nome, const std::function<bool()>& lavoro)
{
    if (TKVTRaccoltaRighe* righe = TKVTRaccoltaRighe::Attiva())
        righe->ImpostaPasso(nome);
    try
    {
        return lavoro();
    }
    catch (EKVTCalcolo& e)
    {
        e.ImpostaContesto(nome, m_numContratto, m_mese, m_anno);
        throw;
    }
    catch (const EKVTDatabase& e)
    {
        EKVTCalcolo errore(e.Messaggio(), __FILE__, __LINE__);
        errore.ImpostaContesto(nome, m_numContratto, m_mese, m_anno);
        throw errore;
    }
}

bool TKVTCalcolo::Protetto(const std::function<bool()>& lavoro)
{
    m_errore.clear();
    const QString area = QStringLiteral("CEDOLINO ") + m_numContratto;
    if (!KVTModificaConsentita(TKVTAmbito::DatiAnagrafici, kSorgente, area))
    {
        m_errore = QStringLiteral("Operazione non consentita all'utente ") + UtenteCorrente.Utente;
        return false;
    }
    QString dove;
    try
    {
        TKVTTransazione transazione;
        // The payslip lines of the steps are stored together at the end, with the rounding line
        // of the month's pay.
        TKVTRaccoltaRighe righe;
        const bool risultato = lavoro();
        righe.Chiudi();
        transazione.Commit();
        m_bloccato = false;
        m_elencoSottoBlocco = false;
        return risultato;
    }
    catch (const EKVTCalcolo& e)
    {
        m_errore = e.Testo();
        dove = QStringLiteral(" [%1:%2]").arg(e.File()).arg(e.Riga());
    }
    catch (const EKVTDatabase& e)
    {
        m_errore = e.Messaggio();
    }
    catch (const std::exception& e)
    {
        m_errore = QString::fromLocal8Bit(e.what());
    }
    // The unit of work is rolled back: the month is as it was, and the line stays.
    m_bloccato = false;
    m_elencoSottoBlocco = false;
    KVTScriviLog(kSorgente,
                 QStringLiteral("ERRORE - ") + area +
                     QStringLiteral(": Elaborazione %1/%2 - ").arg(m_mese, 2, 10, QLatin1Char('0')).arg(m_anno) +
                     m_errore + dove,
                 99);
    return false;
}

void TKVTCalcolo::BloccaMese()
{
    if (m_bloccato)
        return;
    Blocca(m_numContratto, m_mese, m_anno);
    m_bloccato = true;
}

void TKVTCalcolo::AggiornaStatistiche()
{
    t_mesiDaStatistiche = 0;
    try
    {
        TKVTDatabase().AggiornaStatistiche({QStringLiteral("tb_Cedolini"), QStringLiteral("tb_Movimenti"),
                                            QStringLiteral("tb_Elaborato"), QStringLiteral("tb_MovimentiForzature"),
                                            QStringLiteral("tb_Contratti"), QStringLiteral("tb_ContributiCedolino")},
                                           true);
    }
    catch (const EKVTDatabase&)
    {
        // Only the speed depends on it.
    }
}
