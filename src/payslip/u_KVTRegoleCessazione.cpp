/*
 * Decides how a contract's relationship ends, working only from the SKVTFineLetta snapshot that
 * the constructor stores and every method reads. Decidi is the main path. It first asks Rifiuto
 * for a refusal that applies whatever the cause, then checks the maternity protection. Next it
 * derives the cause, the reason no notice is owed, the notice days and the notice outcome, and
 * refuses a paid indemnity when notice days are already typed. Last it fills the note month, the
 * rest of the end's month and the competence start. GiorniPreavviso builds on SenzaPreavviso, and
 * the message builders reuse the same rules, so the words match the decision.
 */
#include "u_KVTRegoleCessazione.h"

#include "U_kvtoraridilavoro.h"
#include "u_KVTDate.h"
#include "u_KVTUtils.h"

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

// A date counts as set only when it is valid and after what DataNulla returns, so both a null
// QDate and that value read as none.
bool Data(const QDate& data)
{
    return data.isValid() && data > DataNulla();
}
} // namespace

TKVTRegoleCessazione::TKVTRegoleCessazione(SKVTFineLetta letta) : m_letta(std::move(letta)) {}

bool TKVTRegoleCessazione::ChiedeCausa() const
{
    // Probes with Licenziamento as the declared cause: a result of Termine, which that cause did
    // not ask for, can only mean the contract itself fixes the cause.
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
    // The end is excluded when the protection is still running, and must fall strictly after the
    // last maternity day and at most 30 days later: with UltimaMaternita 01/03, ends 02/03 through
    // 31/03 double, while 01/03 and 01/04 do not.
    return !TutelaMaternita() && Data(m_letta.UltimaMaternita) && m_letta.UltimaMaternita < m_letta.Data &&
           m_letta.Data <= m_letta.UltimaMaternita.addDays(30);
}

TKVTSenzaPreavviso TKVTRegoleCessazione::SenzaPreavviso(TKVTCausaCessazione causa, bool giustaCausa) const
{
    // Works on a copy with DataLic set to the end's day, so KVTSenzaPreavviso judges the contract
    // as ended then while m_letta stays untouched.
    SKVTDatiContratto licenziato = m_letta.Contratto;
    licenziato.DataLic = m_letta.Data;
    const TKVTSenzaPreavviso regola = KVTSenzaPreavviso(licenziato, m_letta.Data, m_letta.GiorniProva);
    // A reason KVTSenzaPreavviso finds wins; the cause-based reasons below are consulted only when
    // it says notice is owed.
    if (regola != TKVTSenzaPreavviso::Dovuto)
        return regola;
    // Switches on the effective cause, so a declared dismissal that the term overrides lands on
    // Termine and keeps Dovuto.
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
    // KVTPreavviso derives both figures from the weekly hours, the hiring day, the end's day and
    // the level's notice; only the one for the effective cause is used.
    const SKVTPreavviso p = KVTPreavviso(c.OreSett, c.DataAss, m_letta.Data, m_letta.GiorniPreavvisoLivello);
    if (Causa(causa) == TKVTCausaCessazione::Dimissioni)
        return p.Dimissioni;
    // Any non-resignation cause reaching here takes the dismissal figure: 15 days become 30 when
    // PreavvisoRaddoppiato holds.
    return PreavvisoRaddoppiato() ? 2 * p.Licenziamento : p.Licenziamento;
}

QList<SKVTOrePreavviso> TKVTRegoleCessazione::OrePreavviso(double giorni) const
{
    const QDate& data = m_letta.Data;
    QList<SKVTOrePreavviso> ore;
    // Rounds a fractional notice up; the 1e-9 stops a value a hair above an integer from gaining a
    // day. For example, 15 gives the 15 days after the end, 15.5 gives 16, and 0 gives an empty
    // loop.
    const QDate ultimo = data.addDays(static_cast<qint64>(std::ceil(giorni - 1e-9)));
    TKVTDate settimane(7);
    for (QDate giorno = data.addDays(1); giorno <= ultimo; giorno = giorno.addDays(1))
    {
        // The last revision starting on or before the day wins, which relies on
        // RevisioniSuccessive being oldest first; before the first revision Contratto's timetable
        // applies.
        const SKVTDatiContratto* orario = &m_letta.Contratto;
        for (const SKVTDatiContratto& r : m_letta.RevisioniSuccessive)
            if (r.DataInizioVal <= giorno)
                orario = &r;
        const int minuti =
            TKVTOrariDiLavoro::MinutiDelGiorno(orario->OrariDiLavoro, orario->OrariDiLavoroCount, giorno.dayOfWeek());
        // Days with no minutes in the timetable are dropped, so the list can be shorter than the
        // notice.
        if (minuti > 0)
            ore.append({giorno, static_cast<double>(minuti), data.year(), data.month(),
                        settimane.LimiteSettimana(giorno, 1).Settimana});
    }
    return ore;
}

QString TKVTRegoleCessazione::Giorni(const QList<QDate>& giorni)
{
    QStringList parti;
    // Grows a run while each next date is the day after the previous one. Input must be in order
    // for runs to form, and a repeated date starts a new entry. For example, 12/12, 14/12, 15/12,
    // 16/12 gives "12/12, 14/12–16/12"; an empty list gives an empty string.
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

QList<QDate> TKVTRegoleCessazione::GiorniPreavvisoInseriti(TKVTCausaCessazione causa) const
{
    // The notice's calendar days up to the end: a notice given runs to the end's day. Where none is
    // owed, any typed within the longest notice.
    const double giorni = GiorniPreavviso(causa);
    // With notice owed, the window is the notice's days ending on the end: 10 days ending 20/11
    // start on 11/11 (20 + 1 − 10). Otherwise Data − 59 through Data spans 60 calendar days.
    const QDate dal = giorni > 0 ? m_letta.Data.addDays(1 - static_cast<qint64>(std::ceil(giorni - 1e-9)))
                                 : m_letta.Data.addDays(-59);
    QList<QDate> dentro;
    // Keeps the order of PreavvisoInserito, so Giorni can join consecutive days.
    for (const QDate& g : m_letta.PreavvisoInserito)
        if (g >= dal && g <= m_letta.Data)
            dentro.append(g);
    return dentro;
}

QString TKVTRegoleCessazione::PreavvisoInserito(TKVTCausaCessazione causa) const
{
    const QList<QDate> giorni = GiorniPreavvisoInseriti(causa);
    if (giorni.isEmpty())
        return QString();
    QStringList mesi;
    // Month names are kept once each, in first-seen order, which follows the calendar when the
    // dates are in order.
    for (const QDate& g : giorni)
        if (const QString mese = NomeMese(g); !mesi.contains(mese))
            mesi.append(mese);
    // A single month gives "nel cedolino di"; several join all but the last with commas and put
    // "e" before the last.
    const QString dove = mesi.size() == 1
                             ? QStringLiteral("nel cedolino di ") + mesi.first()
                             : QStringLiteral("nei cedolini di ") + mesi.mid(0, mesi.size() - 1).join(QStringLiteral(", ")) +
                                   QStringLiteral(" e ") + mesi.last();
    return dove + u' ' +
           (giorni.size() == 1 ? QStringLiteral("è già inserito 1 giorno")
                               : QStringLiteral("sono già inseriti %1 giorni").arg(giorni.size())) +
           QStringLiteral(" di preavviso (INDPRE: ") + Giorni(giorni) + u')';
}

QDate TKVTRegoleCessazione::TermineSuperato() const
{
    const QDate& ultimo = m_letta.UltimoGiorno;
    // A passed term needs a set term, an end after it, and no end yet recorded; a recorded end is
    // refused earlier in Rifiuto with its own words.
    return Data(ultimo) && m_letta.Data > ultimo && !Data(m_letta.GiaLicenziato) ? ultimo : QDate();
}

QString TKVTRegoleCessazione::DopoIlTermine() const
{
    return KVTDataConArticolo(QStringLiteral("il"), m_letta.Data) + QStringLiteral(" viene dopo ") +
           KVTDataConArticolo(QStringLiteral("il"), m_letta.UltimoGiorno) +
           QStringLiteral(", giorno in cui il rapporto è cessato alla scadenza del termine del contratto a tempo "
                          "determinato: dopo quel giorno non c'è un rapporto da far cessare, né un preavviso o "
                          "un'indennità da pagare.");
}

QString TKVTRegoleCessazione::DomandaTermineSuperato() const
{
    QString testo = DopoIlTermine();
    // DopoIlTermine is worded to sit mid-sentence inside Rifiuto; here it opens the question, so
    // its first letter is raised.
    testo[0] = testo[0].toUpper();
    return testo + QStringLiteral("\r\n\r\nRegistrare la cessazione alla scadenza del termine, ") +
           KVTDataConArticolo(QStringLiteral("il"), m_letta.UltimoGiorno) +
           QStringLiteral("?\r\n\r\nNo: la cessazione non è registrata (se il rapporto è proseguito dopo il termine, "
                          "creare prima una revisione del contratto con un termine successivo).");
}

QString TKVTRegoleCessazione::TestoTutelaMaternita() const
{
    // Maternity days are a woman's, whatever the person's record says of the sex.
    const SKVTFineLetta& l = m_letta;
    // The trial-period clause is added only when, for a dismissal, the reason for no notice is the
    // trial period.
    const bool prova = SenzaPreavviso(TKVTCausaCessazione::Licenziamento) == TKVTSenzaPreavviso::PeriodoDiProva;
    return QStringLiteral("La lavoratrice ha giorni di maternità ") +
           KVTDataConArticolo(QStringLiteral("dal"), l.MaternitaInCorso) +
           QStringLiteral(": dall'inizio della gravidanza alla fine del congedo di maternità non può essere "
                          "licenziata, salvo che per giusta causa (CCNL lavoro domestico, art. 25)") +
           (prova ? QStringLiteral(", anche durante il periodo di prova.") : QStringLiteral("."));
}

QString TKVTRegoleCessazione::Rifiuto() const
{
    // While the cause is still to be asked it is unknown, so the refusal speaks of the end
    // generically; when the term fixes it, Termine is named.
    return Rifiuto(ChiedeCausa() ? std::nullopt : std::optional(TKVTCausaCessazione::Termine));
}

QString TKVTRegoleCessazione::Rifiuto(std::optional<TKVTCausaCessazione> causa) const
{
    const SKVTFineLetta& l = m_letta;
    const QDate& data = l.Data;
    // Checks run in order and the first that holds is returned: recorded end, day not after
    // hiring, term passed, later months issued.
    if (Data(l.GiaLicenziato))
    {
        // The end recorded, by its cause and the worker's sex, and the button that undoes it from
        // its month (or from the newest month while its own is not issued).
        const TKVTCausaCessazione registrata = l.CausaRegistrata;
        const QDate meseFine = PrimoDelMese(l.GiaLicenziato);
        // The undo is offered from the end's month unless the newest issued month is earlier. For
        // example, an end recorded 15/03 with newest issued month 01/02 points at February.
        const QDate annullo = l.UltimoMese.isValid() && l.UltimoMese < meseFine ? l.UltimoMese : meseFine;
        return QStringLiteral("ERRORE: ") + (l.Donna ? QStringLiteral("la lavoratrice") : QStringLiteral("il lavoratore")) +
               QStringLiteral(" risulta già ") + KVTStatoCessazione(registrata, l.Donna).toLower() +
               u' ' + KVTDataConArticolo(QStringLiteral("il"), l.GiaLicenziato) +
               (registrata == TKVTCausaCessazione::Termine ? QStringLiteral(" per scadenza del termine") : QString()) +
               QStringLiteral(": annullare prima ") + KVTNomeCessazione(registrata) + QStringLiteral(" (\"") +
               KVTNomeAnnullaCessazione(registrata) + QStringLiteral("\" dal cedolino di ") + NomeMese(annullo) +
               QStringLiteral("), poi registrare la nuova cessazione.");
    }
    // An end on the hiring day itself is refused as well.
    if (data <= l.Contratto.DataAss)
        return QStringLiteral("ERRORE: la data di licenziamento ") + Giorno(data) +
               QStringLiteral(" deve essere successiva alla data di assunzione ") + Giorno(l.Contratto.DataAss) +
               QStringLiteral(": il licenziamento non è stato registrato.");
    if (const QDate termine = TermineSuperato(); termine.isValid())
        return QStringLiteral("ERRORE: ") + DopoIlTermine() +
               QStringLiteral(" La cessazione non è stata registrata.\r\n\r\nRegistrare la cessazione alla scadenza "
                              "del termine, ") +
               KVTDataConArticolo(QStringLiteral("il"), termine) +
               QStringLiteral(", oppure, se il rapporto è proseguito dopo il termine, creare prima una revisione del "
                              "contratto con un termine successivo.");
    // Only issued months strictly after the end's month block the end. For example, an end on
    // 10/05 with newest issued month 01/06 is refused and points at June.
    if (l.UltimoMese.isValid() && l.UltimoMese > PrimoDelMese(data))
    {
        // After the end the contract has no month: those already issued would be left after it.
        const QDate dopo = PrimoDelMese(data).addMonths(1);
        // value_or only gives the grammar helpers a cause to inflect; with no cause known, generic
        // phrases replace the name.
        const TKVTCausaCessazione nome = causa.value_or(TKVTCausaCessazione::Termine);
        const QString fine = causa ? KVTNomeCessazione(nome) : QStringLiteral("la cessazione del rapporto");
        return QStringLiteral("ERRORE: ") + fine + u' ' + KVTDataConArticolo(QStringLiteral("del"), data) + u' ' +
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
    // Rifiuto receives the effective cause so its words name the end as it would be recorded.
    d.Rifiuto = Rifiuto(Causa(dichiarata));
    if (!d.Rifiuto.isEmpty())
        return d;
    // A just-cause dismissal under the protection goes on, and SenzaPreavviso then gives it
    // GiustaCausa with no notice owed.
    if (Causa(dichiarata) == TKVTCausaCessazione::Licenziamento && TutelaMaternita() && !giustaCausa)
    {
        QString tutela = TestoTutelaMaternita();
        // Lowered because the text follows "ERRORE: " here.
        tutela[0] = tutela[0].toLower();
        d.Rifiuto = QStringLiteral("ERRORE: ") + tutela + QStringLiteral(" Il licenziamento non è stato registrato.");
        return d;
    }
    d.Causa = Causa(dichiarata);
    d.SenzaPreavviso = SenzaPreavviso(d.Causa, giustaCausa);
    d.GiorniPreavviso = GiorniPreavviso(d.Causa, giustaCausa);
    // With no notice owed, Preavviso stays NonDovuto whatever the caller passed, and
    // GiorniIndennita stays 0.
    if (d.GiorniPreavviso > 0)
    {
        // A notice not worked is owed by the party that withdraws.
        const bool dimissioni = d.Causa == TKVTCausaCessazione::Dimissioni;
        switch (preavviso)
        {
        case TKVTEsitoPreavviso::Pagato:
        case TKVTEsitoPreavviso::Trattenuto:
            // Pagato and Trattenuto are handled alike, because the cause picks the side: in this
            // branch a resignation becomes Trattenuto, any other cause Pagato, each for the full
            // notice days.
            d.Preavviso = dimissioni ? TKVTEsitoPreavviso::Trattenuto : TKVTEsitoPreavviso::Pagato;
            d.GiorniIndennita = d.GiorniPreavviso;
            break;
        case TKVTEsitoPreavviso::Rinunciato:
            d.Preavviso = preavviso;
            break;
        // NonDovuto passed while notice is owed is recorded as a notice worked.
        case TKVTEsitoPreavviso::NonDovuto:
        case TKVTEsitoPreavviso::Lavorato:
            d.Preavviso = TKVTEsitoPreavviso::Lavorato;
            break;
        }
    }
    if (d.Preavviso == TKVTEsitoPreavviso::Pagato && !GiorniPreavvisoInseriti(d.Causa).isEmpty())
    {
        // A notice already given in its own days is paid with them: never twice.
        const QString inseriti = PreavvisoInserito(d.Causa);
        // Resets d so the refusal carries none of the partial decision.
        d = SKVTCessazione();
        d.Rifiuto = QStringLiteral("ERRORE: il preavviso non può essere pagato con l'indennità sostitutiva: ") +
                    inseriti +
                    QStringLiteral(", pagati con il mese, e il preavviso sarebbe pagato due volte.\r\n\r\nTogliere "
                                   "prima quei giorni dal cedolino, oppure registrare il licenziamento con il preavviso "
                                   "dato in quei giorni (\"No\"). Il licenziamento non è stato registrato.");
        return d;
    }
    if (d.Preavviso == TKVTEsitoPreavviso::Pagato)
        d.VoceIndennita = QStringLiteral("INDPRE");
    d.Nota = KVTNotaCessazione(d.Causa, l.Donna, data);
    // The line goes to the end's month, or while it is not issued to the newest month: the months
    // the end changes, and only they, open again.
    const QDate meseFine = PrimoDelMese(data);
    // The end's month counts as issued when the newest issued month is that month or later.
    d.RestoTolto = l.UltimoMese.isValid() && l.UltimoMese >= meseFine;
    // For example, an end in May with April the newest issued month puts the note in April; with
    // nothing issued, the shown month's 1st is used, else the end's month.
    d.MeseNota = d.RestoTolto               ? meseFine
                 : l.UltimoMese.isValid()   ? l.UltimoMese
                 : Data(l.MeseMostrato)     ? PrimoDelMese(l.MeseMostrato)
                                            : meseFine;
    if (d.Preavviso == TKVTEsitoPreavviso::Pagato)
        d.Ore = OrePreavviso(d.GiorniIndennita);

    const QDate fineMese = meseFine.addMonths(1).addDays(-1);
    // For example, an end on 10/05 sets the rest to 11/05–31/05; an end on the month's last day
    // leaves RestoDal null.
    if (data < fineMese)
    {
        d.RestoDal = data.addDays(1);
        d.RestoAl = fineMese;
    }
    d.CompetenzaDal = TKVTDate(7).LimiteSettimana(data, 0).Data;
    d.MeseRiaperto = d.MeseNota;
    return d;
}
