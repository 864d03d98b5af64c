#include "u_KVTRegoleCessazione.h"

#include "U_kvtoraridilavoro.h"
#include "u_KVTDate.h"

#include <algorithm>
#include <QStringList>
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

QString TKVTRegoleCessazione::Giorni(const QList<QDate>& giorni)
{
    QStringList parti;
    for (qsizetype i = 0; i < giorni.size();)
    {
        qsizetype j = i;
        while (j + 1 < giorni.size() && giorni[j + 1] == giorni[j].addDays(1))
            ++j;
        const QString primo = giorni[i].toString(QStringLiteral("dd/MM"));
        parti << (j == i ? primo : primo + QStringLiteral("–") + giorni[j].toString(QStringLiteral("dd/MM")));
        i = j + 1;
    }
    return parti.join(QStringLiteral(", "));
}

QString TKVTRegoleCessazione::PreavvisoInserito() const
{
    const QList<QDate>& giorni = m_letta.PreavvisoNelMese;
    if (giorni.isEmpty())
        return QString();
    return QStringLiteral("nel cedolino di ") + NomeMese(m_letta.Data) + u' ' +
           (giorni.size() == 1 ? QStringLiteral("è già inserito 1 giorno")
                               : QStringLiteral("sono già inseriti %1 giorni").arg(giorni.size())) +
           QStringLiteral(" di preavviso (INDPRE: ") + Giorni(giorni) + u')';
}

QString TKVTRegoleCessazione::TestoTutelaMaternita() const
{
    const SKVTFineLetta& l = m_letta;
    const bool prova = SenzaPreavviso(TKVTCausaCessazione::Licenziamento) == TKVTSenzaPreavviso::PeriodoDiProva;
    return (l.Donna ? QStringLiteral("La lavoratrice") : QStringLiteral("Il lavoratore")) +
           QStringLiteral(" ha giorni di maternità dal ") + Giorno(l.MaternitaInCorso) +
           QStringLiteral(": dall'inizio della gravidanza alla fine del congedo di maternità non può essere ") +
           (l.Donna ? QStringLiteral("licenziata") : QStringLiteral("licenziato")) +
           QStringLiteral(", salvo che per giusta causa (CCNL lavoro domestico, art. 25)") +
           (prova ? QStringLiteral(", anche durante il periodo di prova.") : QStringLiteral("."));
}

QString TKVTRegoleCessazione::Rifiuto() const
{
    return Rifiuto(ChiedeCausa() ? std::nullopt : std::optional(TKVTCausaCessazione::Termine));
}

QString TKVTRegoleCessazione::Rifiuto(std::optional<TKVTCausaCessazione> causa) const
{
    const SKVTFineLetta& l = m_letta;
    const QDate& data = l.Data;
    if (Data(l.GiaLicenziato))
    {
        // The end recorded, by its cause and the worker's sex, and the button that undoes it from
        // its month (or from the newest month while its own is not issued).
        const TKVTCausaCessazione registrata = l.CausaRegistrata;
        const QDate meseFine = PrimoDelMese(l.GiaLicenziato);
        const QDate annullo = l.UltimoMese.isValid() && l.UltimoMese < meseFine ? l.UltimoMese : meseFine;
        return QStringLiteral("ERRORE: ") + (l.Donna ? QStringLiteral("la lavoratrice") : QStringLiteral("il lavoratore")) +
               QStringLiteral(" risulta già ") + KVTStatoCessazione(registrata, l.Donna).toLower() +
               QStringLiteral(" il ") + Giorno(l.GiaLicenziato) +
               (registrata == TKVTCausaCessazione::Termine ? QStringLiteral(" per scadenza del termine") : QString()) +
               QStringLiteral(": annullare prima ") + KVTNomeCessazione(registrata) + QStringLiteral(" (\"") +
               KVTNomeAnnullaCessazione(registrata) + QStringLiteral("\" dal cedolino di ") + NomeMese(annullo) +
               QStringLiteral("), poi registrare la nuova cessazione.");
    }
    if (data <= l.Contratto.DataAss)
        return QStringLiteral("ERRORE: la data di licenziamento ") + Giorno(data) +
               QStringLiteral(" deve essere successiva alla data di assunzione ") + Giorno(l.Contratto.DataAss) +
               QStringLiteral(": il licenziamento non è stato registrato.");
    if (l.UltimoMese.isValid() && l.UltimoMese > PrimoDelMese(data))
    {
        // After the end the contract has no month: those already issued would be left after it.
        const QDate dopo = PrimoDelMese(data).addMonths(1);
        const TKVTCausaCessazione nome = causa.value_or(TKVTCausaCessazione::Termine);
        const QString fine = causa ? KVTNomeCessazione(nome) : QStringLiteral("la cessazione del rapporto");
        return QStringLiteral("ERRORE: ") + fine + QStringLiteral(" del ") + Giorno(data) + u' ' +
               KVTCessazioneNon(nome, QStringLiteral("registrat")) +
               QStringLiteral(": esistono già i cedolini successivi al mese ") + KVTDellaCessazione(nome) +
               QStringLiteral(" (da ") +
               NomeMese(dopo) +
               QStringLiteral(" in poi), che un contratto terminato non può avere.\r\n\r\nCancellare prima quei "
                              "cedolini (\"Cancella\" dal cedolino di ") +
               NomeMese(dopo) + QStringLiteral("), poi registrare ") + (causa ? KVTNomeCessazione(nome) : QStringLiteral("la cessazione")) +
               u'.';
    }
    return QString();
}

SKVTCessazione TKVTRegoleCessazione::Decidi(TKVTCausaCessazione dichiarata, TKVTEsitoPreavviso preavviso,
                                            bool giustaCausa) const
{
    const SKVTFineLetta& l = m_letta;
    const QDate& data = l.Data;
    SKVTCessazione d;
    d.Rifiuto = Rifiuto(Causa(dichiarata));
    if (!d.Rifiuto.isEmpty())
        return d;
    if (Causa(dichiarata) == TKVTCausaCessazione::Licenziamento && TutelaMaternita() && !giustaCausa)
    {
        QString tutela = TestoTutelaMaternita();
        tutela[0] = tutela[0].toLower();
        d.Rifiuto = QStringLiteral("ERRORE: ") + tutela + QStringLiteral(" Il licenziamento non è stato registrato.");
        return d;
    }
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
    if (d.Preavviso == TKVTEsitoPreavviso::Pagato && !l.PreavvisoNelMese.isEmpty())
    {
        // A notice already given in the month's own days is paid with them: never twice.
        d = SKVTCessazione();
        d.Rifiuto = QStringLiteral("ERRORE: il preavviso non può essere pagato con l'indennità sostitutiva: ") +
                    PreavvisoInserito() +
                    QStringLiteral(", pagati con il mese, e il preavviso sarebbe pagato due volte.\r\n\r\nTogliere "
                                   "prima quei giorni dal cedolino, oppure registrare il licenziamento con il preavviso "
                                   "dato in quei giorni (\"No\"). Il licenziamento non è stato registrato.");
        return d;
    }
    if (d.Preavviso == TKVTEsitoPreavviso::Pagato)
        d.VoceIndennita = QStringLiteral("INDPRE");
    d.Nota = KVTNotaCessazione(d.Causa, l.Donna, data);
    d.MeseNota = Data(l.MeseMostrato) ? PrimoDelMese(l.MeseMostrato) : PrimoDelMese(data);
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
