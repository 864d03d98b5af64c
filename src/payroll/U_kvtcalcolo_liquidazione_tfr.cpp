/*
 * Books the revaluation of the severance fund in the dismissal month and keeps track of
 * provisional settlements. Each thread has a stack of TKVTLiquidazioneTFRProvvisoria scopes,
 * linked through t_provvisoria and m_precedente. Esegui first clears what an earlier run stored:
 * the movement and the tb_TFRProvvisorio rows. It then asks DateLiquidazioneTFR for the
 * settlement. A missing coefficient throws, after recording the awaited coefficient in the open
 * scope so the caller can ask the user (Domanda) and compute again. Otherwise the replacements are
 * stored and the movement, memory value and line are booked. Testo and Carica give the wording and
 * the stored replacements for papers and pages.
 */
#include "U_kvtcalcolo_liquidazione_tfr.h"

#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTImporti.h"
#include "u_KVTLiquidazioneCessazione.h"
#include "u_KVTMemoryArray.h"
#include "u_KVTMovimentiElenco.h"

namespace
{
// This is the innermost open scope of this thread. Each scope's constructor pushes itself here and
// its destructor restores the one it hid, so scopes must end in the reverse order of their
// opening.
thread_local TKVTLiquidazioneTFRProvvisoria* t_provvisoria = nullptr;

/// "marzo 2026"
QString MeseAnno(int mese, int anno)
{
    // The month name is lower-cased because it sits inside a sentence, e.g. "marzo 2026".
    return TKVTDate().NomeMese(mese).toLower() + u' ' + QString::number(anno);
}

QString Percento(double coefficiente)
{
    // Six decimals in the Italian number form followed by " %", e.g. "0,862716 %".
    return KVTNumeroItaliano(coefficiente, 6, true) + QStringLiteral(" %");
}

/// The coefficient taken in place of the awaited one, as the words name it.
QString Usato(const SKVTCoefficienteProvvisorio& c)
{
    // MeseUsato 0 marks a replacement by the fixed part alone, with AnnoUsato the year that has no
    // published coefficient.
    if (c.MeseUsato == 0)
        return QStringLiteral("la sola parte fissa dell'1,5 % annuo (") + Percento(c.Coefficiente) +
               QStringLiteral("), non essendo pubblicato alcun coefficiente del ") + QString::number(c.AnnoUsato);
    return QStringLiteral("il coefficiente di ") + MeseAnno(c.MeseUsato, c.AnnoUsato) + QStringLiteral(" (") +
           Percento(c.Coefficiente) + u')';
}
} // namespace

TKVTLiquidazioneTFRProvvisoria::TKVTLiquidazioneTFRProvvisoria() : m_precedente(t_provvisoria)
{
    t_provvisoria = this;
}

TKVTLiquidazioneTFRProvvisoria::~TKVTLiquidazioneTFRProvvisoria()
{
    t_provvisoria = m_precedente;
}

TKVTLiquidazioneTFRProvvisoria* TKVTLiquidazioneTFRProvvisoria::Attiva()
{
    return t_provvisoria;
}

QString TKVTLiquidazioneTFRProvvisoria::Domanda(const SKVTCoefficienteProvvisorio& attesa, const QDate& mese)
{
    const QString atteso = MeseAnno(attesa.Mese, attesa.Anno);
    // The payslip month keeps the case NomeMese gives, unlike MeseAnno, so it reads "Marzo 2026".
    const QString cedolino = TKVTDate().NomeMese(mese.month()) + u' ' + QString::number(mese.year());
    return QStringLiteral("Il coefficiente di rivalutazione del TFR di ") + atteso +
           QStringLiteral(", necessario alla liquidazione del TFR nel cedolino di ") + cedolino +
           QStringLiteral(", non è ancora pubblicato dall'ISTAT.\r\n\r\nLiquidare il TFR in via provvisoria con ") +
           (attesa.MeseUsato == 0 ? Usato(attesa)
                                  : QStringLiteral("l'ultimo coefficiente pubblicato, quello di ") +
                                        MeseAnno(attesa.MeseUsato, attesa.AnnoUsato) + QStringLiteral(" (") +
                                        Percento(attesa.Coefficiente) + u')') +
           QStringLiteral("? Il cedolino e la dichiarazione annuale lo indicheranno come provvisorio. Quando un "
                          "amministratore avrà inserito il coefficiente di ") +
           atteso +
           QStringLiteral(" (finestra \"Indennità\" delle Tabelle, scheda \"Rivalutazione TFR\"), elaborare di nuovo "
                          "il cedolino di ") +
           cedolino +
           QStringLiteral(" per la liquidazione definitiva.\r\n\r\nNo: il cedolino resta aperto in attesa del "
                          "coefficiente.");
}

QString TKVTLiquidazioneTFRProvvisoria::Testo(const QList<SKVTCoefficienteProvvisorio>& provvisori)
{
    QStringList parti;
    // One phrase per replacement, in the order of the list. Carica supplies that order sorted by
    // the awaited coefficient's year and month.
    for (const SKVTCoefficienteProvvisorio& c : provvisori)
        parti << QStringLiteral("rivalutazione calcolata con ") + Usato(c) +
                     QStringLiteral(" in attesa del coefficiente di ") + MeseAnno(c.Mese, c.Anno);
    // No replacements gives an empty string, so a final settlement prints nothing.
    if (parti.isEmpty())
        return QString();
    return QStringLiteral("TFR liquidato in via provvisoria: ") + parti.join(QStringLiteral("; ")) +
           QStringLiteral(", da rielaborare quando sarà pubblicato");
}

QList<SKVTCoefficienteProvvisorio> TKVTLiquidazioneTFRProvvisoria::Carica(const QString& numContratto, int mese,
                                                                          int anno)
{
    // The replacements count only while the month's lines hold the revaluation they were taken for.
    QList<SKVTCoefficienteProvvisorio> provvisori;
    TKVTDatabase db;
    // The EXISTS keeps only months whose stored lines include RIVTFR. The five columns fill
    // SKVTCoefficienteProvvisorio positionally, so their order must match the order of its
    // members, the same order Esegui inserts them in.
    db.Apri(QStringLiteral("SELECT p.AnnoCoefficiente, p.MeseCoefficiente, p.AnnoUsato, p.MeseUsato, "
                           "p.CoefficienteUsato FROM tb_TFRProvvisorio p WHERE p.Contratto_Num = ? AND p.Anno = ? AND "
                           "p.Mese = ? AND EXISTS (SELECT 1 FROM tb_Elaborato e WHERE e.Contratto_Num = p.Contratto_Num "
                           "AND e.Anno = p.Anno AND e.Mese = p.Mese AND e.Voce = 'RIVTFR') "
                           "ORDER BY p.AnnoCoefficiente, p.MeseCoefficiente"),
            {numContratto, anno, mese});
    for (db.First(); !db.Eof(); db.Next())
        provvisori.append({db.Fields(0).AsInteger(), db.Fields(1).AsInteger(), db.Fields(2).AsInteger(),
                           db.Fields(3).AsInteger(), db.Fields(4).AsFloat()});
    return provvisori;
}

bool TKVTCalcolo_liquidazione_TFR::Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    // Outside the dismissal month nothing is removed or booked, so the rows of the dismissal month
    // stay as they are.
    if (!MeseLicenziamento(elenco))
        return false;
    // The movement of an earlier run goes first: a revaluation no longer due leaves none.
    SKVTWizardMovimenti w = InizializzaWizardMovimenti();
    // The movement sits on the 15th of the month, and the removal below and the replacement later
    // use this same request so they address the same row.
    w.Dal = Quindici(elenco);
    w.Al = w.Dal;
    w.Contratto = elenco.Contratto;
    w.MovimentiTipi_Codice = TKVTLiquidazioneCessazione::RivalutazioneTFR().Codice;
    w.Nascosto = 1;
    w.Automatico = 1;
    w.Speciale = -1;
    EliminaMovimento(w);
    // So do the replacements of an earlier provisional settlement (TKVTLiquidazioneCessazione::
    // TFRProvvisorio, which the undo of the end takes back too).
    TKVTDatabase db;
    // The deletion precedes every return and the refusal below, so a month that no longer settles
    // the TFR here keeps no stale replacements.
    Comando(db, QStringLiteral("DELETE FROM tb_TFRProvvisorio WHERE Contratto_Num = ? AND Anno = ? AND Mese = ?"),
            {elenco.NumContratto(), elenco.Anno(), elenco.Mese()});

    TKVTLiquidazioneTFRProvvisoria* provvisoria = TKVTLiquidazioneTFRProvvisoria::Attiva();
    const SKVTLiquidazioneTFR liquidazione =
        TKVTMovimenti().DateLiquidazioneTFR(elenco.NumContratto(), provvisoria && provvisoria->Consentita());
    // The settlement belongs to another month, or there is none: this month books nothing. The
    // earlier movement and rows are already gone.
    if (!liquidazione.Liquidato || liquidazione.Anno != elenco.Anno() || liquidazione.Mese != elenco.Mese())
        return false;
    // Without its coefficient the fund would be paid without its revaluation: the month waits
    // for it, or, when ISTAT has not published it yet, for the user's word on a provisional one.
    if (liquidazione.MeseCoefficienteMancante != 0)
    {
        QString causa =
            QStringLiteral("manca il coefficiente di rivalutazione del TFR di %1, necessario alla liquidazione del "
                           "TFR: un amministratore lo aggiunge, quando l'ISTAT lo pubblica, nella finestra "
                           "\"Indennità\" (Tabelle), scheda \"Rivalutazione TFR\"; poi si elabora di nuovo il mese")
                .arg(MeseAnno(liquidazione.MeseCoefficienteMancante, liquidazione.AnnoCoefficienteMancante));
        // A missing coefficient with replacements on offer means it is only awaited. The scope
        // keeps the first one so the caller can build Domanda from it after catching the refusal.
        if (!liquidazione.Provvisori.isEmpty())
        {
            if (provvisoria)
                provvisoria->ImpostaAttesa(liquidazione.Provvisori.first());
            causa += QStringLiteral(" (elaborato dalla finestra dei cedolini, il TFR si può liquidare in via "
                                    "provvisoria con ") +
                     Usato(liquidazione.Provvisori.first()) + u')';
        }
        // The throw comes after ImpostaAttesa, so Attesa() is set when the caller handles the
        // error.
        throw KVT_ERRORE_CALCOLO(causa);
    }
    // Replacements are stored even when the revaluation below is 0. Carica reports them only for a
    // month holding a RIVTFR line.
    for (const SKVTCoefficienteProvvisorio& c : liquidazione.Provvisori)
        Comando(db,
                QStringLiteral("INSERT INTO tb_TFRProvvisorio (Contratto_Num, Anno, Mese, AnnoCoefficiente, "
                               "MeseCoefficiente, AnnoUsato, MeseUsato, CoefficienteUsato) VALUES (?, ?, ?, ?, ?, ?, ?, "
                               "?)"),
                {elenco.NumContratto(), elenco.Anno(), elenco.Mese(), c.Anno, c.Mese, c.AnnoUsato, c.MeseUsato,
                 c.Coefficiente});
    if (liquidazione.Rivalutazione == 0)
        return false;
    const double rivalutazione = liquidazione.Rivalutazione;
    RichiediFinito(rivalutazione, QStringLiteral("la rivalutazione del TFR"));
    // The movement's quantity is the amount itself.
    w.Quantita = rivalutazione;
    SostituisciMovimento(w);

    memoria.Imposta(QStringLiteral("RIVTFR"), rivalutazione);
    // RigaImporto makes a quantity-1 "VALUTA" line whose base equals the amount.
    ScriviRiga(elenco, RigaImporto(QStringLiteral("RIVTFR"), QStringLiteral("VALORE_MENSILE"), rivalutazione));
    return true;
}
