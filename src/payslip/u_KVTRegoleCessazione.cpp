#include "u_KVTRegoleCessazione.h"

#include "U_kvtoraridilavoro.h"
#include "u_KVTDate.h"

#include <algorithm>
#include <cmath>

namespace
{
QString Giorno(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QDate PrimoDelMese(const QDate& data)
{
    return QDate(data.year(), data.month(), 1);
}

/// "Novembre 2025".
QString NomeMese(const QDate& data)
{
    return TKVTDate().NomeMese(data.month()) + u' ' + QString::number(data.year());
}

bool Data(const QDate& data)
{
    return data.isValid() && data > DataNulla();
}
} // namespace

TKVTRegoleCessazione::TKVTRegoleCessazione(SKVTFineLetta letta) : m_letta(std::move(letta)) {}

bool TKVTRegoleCessazione::ChiedeCausa() const
{
    return KVTCausaCessazione(m_letta.Contratto, m_letta.Data, TKVTCausaCessazione::Licenziamento) !=
           TKVTCausaCessazione::Termine;
}

TKVTCausaCessazione TKVTRegoleCessazione::Causa(TKVTCausaCessazione dichiarata) const
{
    return KVTCausaCessazione(m_letta.Contratto, m_letta.Data, dichiarata);
}

bool TKVTRegoleCessazione::TutelaMaternita() const
{
    return Data(m_letta.MaternitaInCorso);
}

bool TKVTRegoleCessazione::PreavvisoRaddoppiato() const
{
    return !TutelaMaternita() && Data(m_letta.UltimaMaternita) && m_letta.UltimaMaternita < m_letta.Data &&
           m_letta.Data <= m_letta.UltimaMaternita.addDays(30);
}

TKVTSenzaPreavviso TKVTRegoleCessazione::SenzaPreavviso(TKVTCausaCessazione causa, bool giustaCausa) const
{
    SKVTDatiContratto licenziato = m_letta.Contratto;
    licenziato.DataLic = m_letta.Data;
    const TKVTSenzaPreavviso regola = KVTSenzaPreavviso(licenziato, m_letta.Data, m_letta.GiorniProva);
    if (regola != TKVTSenzaPreavviso::Dovuto)
        return regola;
    switch (Causa(causa))
    {
    case TKVTCausaCessazione::Licenziamento:
        return giustaCausa ? TKVTSenzaPreavviso::GiustaCausa : regola;
    case TKVTCausaCessazione::Dimissioni:
        return TutelaMaternita() ? TKVTSenzaPreavviso::DimissioniMaternita : regola;
    case TKVTCausaCessazione::Termine:
        break;
    }
    return regola;
}

double TKVTRegoleCessazione::GiorniPreavviso(TKVTCausaCessazione causa, bool giustaCausa) const
{
    if (SenzaPreavviso(causa, giustaCausa) != TKVTSenzaPreavviso::Dovuto)
        return 0;
    const SKVTDatiContratto& c = m_letta.Contratto;
    const SKVTPreavviso p = KVTPreavviso(c.OreSett, c.DataAss, m_letta.Data, m_letta.GiorniPreavvisoLivello);
    if (Causa(causa) == TKVTCausaCessazione::Dimissioni)
        return p.Dimissioni;
    return PreavvisoRaddoppiato() ? 2 * p.Licenziamento : p.Licenziamento;
}

QList<SKVTOrePreavviso> TKVTRegoleCessazione::OrePreavviso(double giorni) const
{
    const QDate& data = m_letta.Data;
    QList<SKVTOrePreavviso> ore;
    const QDate ultimo = data.addDays(static_cast<qint64>(std::ceil(giorni - 1e-9)));
    TKVTDate settimane(7);
    for (QDate giorno = data.addDays(1); giorno <= ultimo; giorno = giorno.addDays(1))
    {
        const SKVTDatiContratto* orario = &m_letta.Contratto;
        for (const SKVTDatiContratto& r : m_letta.RevisioniSuccessive)
            if (r.DataInizioVal <= giorno)
                orario = &r;
        const int minuti =
            TKVTOrariDiLavoro::MinutiDelGiorno(orario->OrariDiLavoro, orario->OrariDiLavoroCount, giorno.dayOfWeek());
        if (minuti > 0)
            ore.append({giorno, static_cast<double>(minuti), data.year(), data.month(),
                        settimane.LimiteSettimana(giorno, 1).Settimana});
    }
    return ore;
}

SKVTCessazione TKVTRegoleCessazione::Decidi(TKVTCausaCessazione dichiarata, TKVTEsitoPreavviso preavviso,
                                            bool giustaCausa) const
{
    const SKVTFineLetta& l = m_letta;
    const QDate& data = l.Data;
    SKVTCessazione d;
    if (Data(l.GiaLicenziato))
        d.Rifiuto = QStringLiteral("ERRORE: il dipendente risulta già licenziato il ") + Giorno(l.GiaLicenziato) +
                    QStringLiteral(": annullare prima quel licenziamento.");
    else if (data <= l.Contratto.DataAss)
        d.Rifiuto = QStringLiteral("ERRORE: la data di licenziamento ") + Giorno(data) +
                    QStringLiteral(" deve essere successiva alla data di assunzione ") + Giorno(l.Contratto.DataAss) +
                    QStringLiteral(": il licenziamento non è stato registrato.");
    else if (l.UltimoMese.isValid() && l.UltimoMese > PrimoDelMese(data))
    {
        // After the end the contract has no month: those already issued would be left after it.
        const QDate dopo = PrimoDelMese(data).addMonths(1);
        d.Rifiuto = QStringLiteral("ERRORE: il licenziamento del ") + Giorno(data) +
                    QStringLiteral(" non è stato registrato: esistono già i cedolini successivi al mese del "
                                   "licenziamento (da ") +
                    NomeMese(dopo) +
                    QStringLiteral(" in poi), che un contratto terminato non può avere.\r\n\r\nCancellare prima "
                                   "quei cedolini (\"Cancella\" dal cedolino di ") +
                    NomeMese(dopo) + QStringLiteral("), poi registrare il licenziamento.");
    }
    if (!d.Rifiuto.isEmpty())
        return d;

    d.Causa = Causa(dichiarata);
    d.SenzaPreavviso = SenzaPreavviso(d.Causa, giustaCausa);
    d.GiorniPreavviso = GiorniPreavviso(d.Causa, giustaCausa);
    if (d.GiorniPreavviso > 0)
    {
        // A notice not worked is owed by the party that withdraws.
        const bool dimissioni = d.Causa == TKVTCausaCessazione::Dimissioni;
        switch (preavviso)
        {
        case TKVTEsitoPreavviso::Pagato:
        case TKVTEsitoPreavviso::Trattenuto:
            d.Preavviso = dimissioni ? TKVTEsitoPreavviso::Trattenuto : TKVTEsitoPreavviso::Pagato;
            d.GiorniIndennita = d.GiorniPreavviso;
            break;
        case TKVTEsitoPreavviso::Rinunciato:
            d.Preavviso = preavviso;
            break;
        case TKVTEsitoPreavviso::NonDovuto:
        case TKVTEsitoPreavviso::Lavorato:
            d.Preavviso = TKVTEsitoPreavviso::Lavorato;
            break;
        }
    }
    if (d.Preavviso == TKVTEsitoPreavviso::Pagato)
        d.VoceIndennita = QStringLiteral("INDPRE");
    d.Nota = KVTNotaCessazione(d.Causa, l.Donna, data);
    if (d.Preavviso == TKVTEsitoPreavviso::Pagato)
        d.Ore = OrePreavviso(d.GiorniIndennita);

    const QDate fineMese = PrimoDelMese(data).addMonths(1).addDays(-1);
    if (data < fineMese)
    {
        d.RestoDal = data.addDays(1);
        d.RestoAl = fineMese;
    }
    d.CompetenzaDal = TKVTDate(7).LimiteSettimana(data, 0).Data;
    d.MeseRiaperto = Data(l.MeseMostrato) ? std::min(PrimoDelMese(data), PrimoDelMese(l.MeseMostrato))
                                          : PrimoDelMese(data);
    return d;
}
