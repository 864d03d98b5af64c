#include "u_KVTTotaliMese.h"

#include "U_kvtmovimentiforzature.h"
#include "U_kvtoraridilavoro.h"
#include "u_KVTMovimentiElenco.h"
#include "u_KVTMovimentiTipi.h"
#include "u_KVTPreavviso.h"
#include "u_KVTRigheConQuantita.h"

#include <algorithm>

TKVTTotaliMese::TKVTTotaliMese(const SKVTDatiContratto& contratto, int mese, int anno,
                               const SKVTElencoTipiMovimento& tipi, double valoreScattiMese)
    : m_contratto(contratto), m_mese(mese), m_anno(anno), m_tipi(tipi), m_valoreScattiMese(valoreScattiMese)
{
}

const SKVTTipoMovimento& TKVTTotaliMese::Tipo(const QString& codice) const
{
    auto tipo = m_catalogo.constFind(codice);
    if (tipo == m_catalogo.constEnd())
        tipo = m_catalogo.insert(codice, TKVTMovimentiTipi::TrovaInElenco(m_tipi, codice));
    return *tipo;
}

QStringList TKVTTotaliMese::CodiciAccumulatore(const QList<SKVTMovimento>& righe) const
{
    QStringList codici;
    for (const SKVTMovimento& r : righe)
    {
        const QString& accumulatore = Tipo(r.MovimentiTipi_Codice).CodiceAccumulatore;
        if (!accumulatore.isEmpty() && !codici.contains(accumulatore))
            codici.append(accumulatore);
    }
    return codici;
}

SKVTElencoMovimentiTotali TKVTTotaliMese::Totali(const QList<SKVTMovimento>& righe,
                                                 const QList<QDate>& festivitaNonPagate,
                                                 const QList<SKVTMovimentiForzature>& forzature,
                                                 const QHash<QString, double>& accumulatori,
                                                 const SKVTCessazioneRegistrata& fine) const
{
    const SKVTDatiContratto& c = m_contratto;
    const int metodo = c.MetodoRetribuzione;

    // The month's working days: 26, counted in the months where the employment starts or ends
    // (and outside it). With monthly pay a month in which the worker is employed on every day
    // that is not the rest day is a whole month, whatever its length: 26 as every other month.
    // A part month pays its counted days, never more than 26; a holiday on one of them is among
    // them, one on the rest day (or outside the employment) on top. The board of a part month
    // (under either pay method) follows its days of employment.
    const int giorniContati = TKVTMovimentiElenco::GiorniContatiMese(c, m_mese, m_anno);
    const bool parziale =
        giorniContati >= 0 && giorniContati < TKVTMovimentiElenco::GiorniNonDiRiposo(c, m_mese, m_anno);
    SGiorni giorni;
    giorni.MeseParziale = metodo == 0 && parziale;
    giorni.Vitto = parziale ? giorniContati : -1;
    giorni.Mese = TKVTMovimentiElenco::GiorniDelMese(c, m_mese, m_anno);
    for (const SKVTMovimento& r : righe)
        if (r.Speciale == 0 && r.Deposito == 0 && r.MovimentiTipi_Codice.compare(QLatin1String("ORD"),
                                                                                  Qt::CaseInsensitive) == 0)
            giorni.Lavorati.insert(r.Data);
    // The notice paid in lieu by the end recorded in the month: its calendar days, from the record.
    const QString indennita = fine.Presente && fine.Preavviso == TKVTEsitoPreavviso::Pagato && fine.GiorniIndennita > 0
                                  ? fine.VoceIndennita.toUpper()
                                  : QString();
    giorni.IndennitaForzata =
        indennita == QLatin1String("INDPRE") ||
        !TKVTMovimentiForzature::Trova(forzature, QStringLiteral("INDPRE")).MovimentiTipi_Codice.isEmpty();

    const double baseMensile = metodo == 1 ? (c.PagaOra + c.Superminimo + m_valoreScattiMese) * 4.33 * c.OreSett
                                           : c.PagaMen + c.Superminimo + m_valoreScattiMese;

    SKVTElencoMovimentiTotali totali;
    QHash<QString, int> indici; // code in upper case -> total
    for (const SKVTMovimento& r : righe)
    {
        const QString chiave = r.MovimentiTipi_Codice.toUpper();
        auto indice = indici.constFind(chiave);
        if (indice == indici.constEnd())
        {
            indice = indici.insert(chiave, static_cast<int>(totali.Elementi.size()));
            totali.Elementi.append(InizializzaMovimentoTotale());
        }
        SKVTMovimentoTotale& t = totali.Elementi[*indice];
        const SKVTTipoMovimento& k = Tipo(r.MovimentiTipi_Codice);
        t.MovimentiTipi_Codice = r.MovimentiTipi_Codice;
        t.TipoMovimento = k;
        t.Speciale = r.Speciale;
        t.NumeroMovimenti += 1;
        t.Quantita += r.Quantita;
        Conta(r, k, festivitaNonPagate, giorni, t);
        t.QuantitaForzataPercentuale = 0;
        t.Forzato = 0;
        t.QuantitaAccumulatori = k.CodiceAccumulatore.isEmpty() ? 0 : accumulatori.value(k.CodiceAccumulatore);
        Unita(r.Comportamento, metodo, t);
        t.BaseMensile = baseMensile;
        t.Azzerato = r.Azzerato;
    }

    if (!indennita.isEmpty() && !indici.contains(indennita))
    {
        indici.insert(indennita, static_cast<int>(totali.Elementi.size()));
        // Days of the month as its rows' are (no special row): the page's summary lists them.
        SKVTMovimentoTotale t = InizializzaMovimentoTotale();
        t.MovimentiTipi_Codice = indennita;
        t.TipoMovimento = Tipo(indennita);
        t.Speciale = 0;
        Unita(t.TipoMovimento.Comportamento, metodo, t);
        t.BaseMensile = baseMensile;
        totali.Elementi.append(t);
    }

    // The days shared out: never fewer than none (a hiring month can count fewer days than its
    // holidays).
    giorni.Riparto.Ordina();
    giorni.Riparto.Riproporziona(static_cast<int>(std::max(giorni.Mese, 0.0)));
    for (SKVTMovimentoTotale& t : totali.Elementi)
    {
        const QString chiave = t.MovimentiTipi_Codice.toUpper();
        if (giorni.Riparto.Indice(chiave) >= 0)
        {
            if (t.CodiceUnitaMisura == 1)
                t.QuantitaUtile = t.QuantitaCalcolata;
            else
                t.QuantitaCalcolata = t.QuantitaUtile = giorni.Riparto.Valore(chiave, true);
        }
        if (!indennita.isEmpty() && chiave == indennita)
            t.QuantitaUnita = t.QuantitaCalcolata = t.QuantitaUtile = fine.GiorniIndennita;
        const SKVTMovimentiForzature forzata = TKVTMovimentiForzature::Trova(forzature, t.MovimentiTipi_Codice);
        if (!forzata.MovimentiTipi_Codice.isEmpty())
        {
            t.QuantitaUtile = forzata.QuantitaForzata;
            t.QuantitaForzataPercentuale = forzata.QuantitaForzataPercentuale;
            t.Forzato = 1;
        }
    }
    totali.NumeroElementi = static_cast<int>(totali.Elementi.size());
    return totali;
}

void TKVTTotaliMese::Conta(const SKVTMovimento& r, const SKVTTipoMovimento& k, const QList<QDate>& festivitaNonPagate,
                           SGiorni& giorni, SKVTMovimentoTotale& t) const
{
    const SKVTDatiContratto& c = m_contratto;
    const int metodo = c.MetodoRetribuzione;
    const QString chiave = r.MovimentiTipi_Codice.toUpper();
    const int comportamento = k.Comportamento;
    const double q = r.Quantita;
    const bool ore = comportamento == 1 || (comportamento == 0 && metodo == 1);
    const bool perGiorni = comportamento == 2 || (comportamento == 0 && metodo == 0);

    if (k.FissoDaContratto == QLatin1String("Pasti") || k.FissoDaContratto == QLatin1String("Pernott"))
    {
        const double fisso = k.FissoDaContratto == QLatin1String("Pasti") ? c.Pasti : c.Pernott;
        t.QuantitaUnita = fisso;
        t.QuantitaCalcolata = TKVTMovimentiElenco::VittoAlloggioDeiGiorni(fisso, giorni.Vitto);
        t.QuantitaUtile = t.QuantitaCalcolata;
        return;
    }
    if (!k.FissoDaContratto.isEmpty())
        return;
    t.QuantitaUnita += ore ? q / 60 : perGiorni ? 1 : q;
    if (chiave == QLatin1String("PNR") || chiave == QLatin1String("FES"))
    {
        // A holiday is paid one day outside the apportioning; on a timetable day it takes that day
        // from the days shared out. A festivity inside unpaid leave is not paid.
        if (chiave == QLatin1String("PNR") || r.Speciale != 0 || r.Deposito != 0 ||
            !festivitaNonPagate.contains(r.Data))
        {
            t.QuantitaCalcolata += 1;
            t.QuantitaUtile += 1;
        }
        // A day of the part month counted among its working days.
        const QDate fine = KVTUltimoGiornoRapporto(c);
        const bool licenziato = fine.isValid() && fine != DataNulla();
        const bool contato =
            r.Data >= c.DataAss && (!licenziato || r.Data <= fine) && r.Data.dayOfWeek() != c.GiornoRip;
        const int fasce = std::clamp(c.OrariDiLavoroCount, 0, static_cast<int>(c.OrariDiLavoro.size()));
        if (giorni.MeseParziale ? contato : TKVTOrariDiLavoro::GiornoLavorato(c.OrariDiLavoro, fasce, r.Data))
            giorni.Mese -= 1;
    }
    else if (chiave != QLatin1String("FERLIC") && ore)
    {
        t.QuantitaCalcolata += q / 60;
        t.QuantitaUtile += q / 60;
    }
    else if (perGiorni)
    {
        if ((chiave != QLatin1String("FER") || !c.FerieCompreso) && !r.Azzerato)
        {
            t.QuantitaCalcolata += 1;
            // Under hourly pay there is no monthly pay to share out: a day counts as typed. So does
            // a day paid apart from the month's pay (KVTGiornoFuoriPaga: a whole day worked on the
            // rest day or a festivity, a notice indemnity beside the day's work), on top of the
            // month's days. A notice indemnity in place of the day's work is a day of notice, one
            // of the month's days, unless the month forces the indemnity's days.
            const bool giornoDiPreavviso = chiave == QLatin1String("INDPRE") && !giorni.Lavorati.contains(r.Data) &&
                                           !giorni.IndennitaForzata;
            if (metodo == 1 || (KVTGiornoFuoriPaga(chiave) && !giornoDiPreavviso))
                t.QuantitaUtile += 1;
            else
                giorni.Riparto.Aggiungi(chiave, 1);
        }
        else if (!c.FerieCompreso)
        {
            // A zeroed holiday day is paid as it stands, outside the apportioning.
            t.QuantitaCalcolata += 1;
            t.QuantitaUtile += 1;
        }
    }
    else
    {
        t.QuantitaCalcolata += q / 60;
        t.QuantitaUtile += q / 60;
    }
}

void TKVTTotaliMese::Unita(int comportamento, int metodo, SKVTMovimentoTotale& t)
{
    switch (comportamento)
    {
    case 1:
        t.CodiceUnitaMisura = 1;
        t.UnitaMisura = QStringLiteral("ORE");
        break;
    case 2:
        t.CodiceUnitaMisura = 2;
        t.UnitaMisura = QStringLiteral("GG");
        break;
    case 0:
        t.CodiceUnitaMisura = metodo == 0 ? 2 : metodo == 1 ? 1 : 0;
        t.UnitaMisura = metodo == 0 ? QStringLiteral("GG") : metodo == 1 ? QStringLiteral("ORE") : QString();
        break;
    default:
        t.CodiceUnitaMisura = comportamento;
        t.UnitaMisura.clear();
        break;
    }
}
