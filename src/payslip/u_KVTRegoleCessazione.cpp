#include "u_KVTRegoleCessazione.h"

#include "U_kvtcedolino.h"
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

TKVTSenzaPreavviso TKVTRegoleCessazione::SenzaPreavviso(TKVTCausaCessazione) const
{
    SKVTDatiContratto licenziato = m_letta.Contratto;
    licenziato.DataLic = m_letta.Data;
    return KVTSenzaPreavviso(licenziato, m_letta.Data, m_letta.GiorniProva);
}

double TKVTRegoleCessazione::GiorniPreavviso(TKVTCausaCessazione causa) const
{
    if (SenzaPreavviso(causa) != TKVTSenzaPreavviso::Dovuto)
        return 0;
    const SKVTDatiContratto& c = m_letta.Contratto;
    const SKVTPreavviso p = KVTPreavviso(c.OreSett, c.DataAss, m_letta.Data, m_letta.GiorniPreavvisoLivello);
    return Causa(causa) == TKVTCausaCessazione::Dimissioni ? p.Dimissioni : p.Licenziamento;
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

SKVTCessazione TKVTRegoleCessazione::Decidi(TKVTCausaCessazione dichiarata, TKVTEsitoPreavviso preavviso) const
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
                    TKVTCedolino::NomeMese(dopo) +
                    QStringLiteral(" in poi), che un contratto terminato non può avere.\r\n\r\nCancellare prima "
                                   "quei cedolini (\"Cancella\" dal cedolino di ") +
                    TKVTCedolino::NomeMese(dopo) + QStringLiteral("), poi registrare il licenziamento.");
    }
    if (!d.Rifiuto.isEmpty())
        return d;

    d.Causa = Causa(dichiarata);
    d.GiorniPreavviso = GiorniPreavviso(d.Causa);
    if (d.GiorniPreavviso > 0)
        d.Preavviso = preavviso == TKVTEsitoPreavviso::NonDovuto ? TKVTEsitoPreavviso::Lavorato : preavviso;
    if (d.Preavviso == TKVTEsitoPreavviso::Pagato)
    {
        d.VoceIndennita = QStringLiteral("INDPRE");
        d.GiorniIndennita = d.GiorniPreavviso;
    }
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
