/*
 * Implements the rules of one day: each movement type is classed against the day (ordinary work,
 * whole-day absence, hourly leave, anything else), the day's hours are summed, and a movement
 * about to be written is checked. Verifica runs Compatibile first, which may fill the caller's
 * seguito with codes to remove and ordinary minutes to restore. Entro24Ore then reads that seguito
 * to judge the day as it will stand. A refusal from either empties seguito. FuoriDalRapporto and
 * its two wrappers compare a date with the hiring, the recorded end and a fixed-term end, and
 * build the Italian messages the user reads.
 */
#include "u_KVTRegoleGiorno.h"

#include "u_KVTDate.h"
#include "u_KVTMovimentiTipi.h"
#include "u_KVTPreavviso.h"
#include "u_KVTUtils.h"
#include "u_KVTValoriMese.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
/// Minutes compared with this margin (quantities are doubles).
constexpr double kMargine = 1e-6;

// Every message names the day in this day/month/year form, e.g. 10/07/2025.
QString TestoGiorno(const QDate& giorno)
{
    return giorno.toString(QStringLiteral("dd/MM/yyyy"));
}

/// The term of a fixed-term contract that ends the relationship with no end recorded
/// (KVTUltimoGiornoRapporto gives it: the relationship's last day, whichever revision sets it)
/// when `giorno` comes after it; a null date otherwise.
QDate TermineSuperato(const QDate& giorno, const SKVTDatiContratto& c)
{
    // Gives back the last day only when it differs from DataLic, lies after the hiring and
    // `giorno` is past it. A last day equal to the recorded end gives a null date, so that case is
    // left to the DataLic check of FuoriDalRapporto.
    const QDate fine = KVTUltimoGiornoRapporto(c);
    return fine != c.DataLic && fine > c.DataAss && giorno > fine ? fine : QDate();
}

bool DopoIlTermine(const QDate& giorno, const SKVTDatiContratto& c)
{
    // Decides whether a message closes with the hint to extend the relationship through a contract
    // revision.
    return TermineSuperato(giorno, c).isValid();
}
} // namespace

TKVTRegoleGiorno::TKVTRegoleGiorno(SKVTElencoTipiMovimento tipi, QString codiceLavorato, bool pagaOraria)
    : m_tipi(std::move(tipi)), m_codiceLavorato(std::move(codiceLavorato)), m_pagaOraria(pagaOraria)
{
}

const QString& TKVTRegoleGiorno::CodiceAssenza()
{
    // A function-local static, so the reference returned stays valid for the program's whole run.
    static const QString codice = QStringLiteral("ASS");
    return codice;
}

TKVTRegoleGiorno::TKVTGenere TKVTRegoleGiorno::Genere(const QString& codice, bool azzerato) const
{
    // The default worked code is ordinary work whatever its catalogue entry says; the emptiness
    // check keeps an empty code from matching when no default exists.
    if (!m_codiceLavorato.isEmpty() && codice == m_codiceLavorato)
        return TKVTGenere::Lavoro;
    const SKVTTipoMovimento t = TKVTMovimentiTipi::TrovaInElenco(m_tipi, codice);
    // Only "NON_LAVORATO" types can be absences; every other category is Altro here.
    if (t.Categoria != QLatin1String("NON_LAVORATO"))
        return TKVTGenere::Altro;
    // Comportamento 2 is a whole-day absence unless the row is zeroed, then Altro; Comportamento 1
    // is hourly leave; any other value is Altro.
    if (t.Comportamento == 2)
        return azzerato ? TKVTGenere::Altro : TKVTGenere::Intera;
    return t.Comportamento == 1 ? TKVTGenere::Oraria : TKVTGenere::Altro;
}

QString TKVTRegoleGiorno::Nome(const QString& codice) const
{
    const QString d = TKVTMovimentiTipi::TrovaInElenco(m_tipi, codice).Descrizione;
    return d.isEmpty() ? codice : d;
}

QString TKVTRegoleGiorno::Ore(double minuti) const
{
    // Rounds to the nearest minute before formatting, so 89.6 minutes shows as the text for 90.
    return TKVTDate(1).MinutiInOra(static_cast<int>(std::lround(minuti)));
}

bool TKVTRegoleGiorno::OreDelGiorno(const QString& codice, bool azzerato) const
{
    switch (Genere(codice, azzerato))
    {
    case TKVTGenere::Lavoro:
        return true;
    case TKVTGenere::Oraria:
        // Unpaid absence is not counted, because its hours are taken off the ordinary work that is
        // already counted.
        return codice != CodiceAssenza();
    case TKVTGenere::Intera:
        return false;
    case TKVTGenere::Altro:
        break;
    }
    const SKVTTipoMovimento t = TKVTMovimentiTipi::TrovaInElenco(m_tipi, codice);
    // Work paid by the whole hour counts. A "LAVORATO" type with a multiplier below 1 is an
    // increase on hours another row holds, so counting it would count those hours twice.
    return t.Categoria == QLatin1String("LAVORATO") && t.Comportamento >= 0 && t.Comportamento <= 2 &&
           t.Moltiplicatore >= 1;
}

double TKVTRegoleGiorno::MinutiDelGiorno(const QList<SKVTRigaGiorno>& righe) const
{
    double minuti = 0;
    for (const SKVTRigaGiorno& r : righe)
        if (OreDelGiorno(r.Codice, r.Azzerato))
            minuti += r.Quantita;
    return minuti;
}

QString TKVTRegoleGiorno::OltreIlGiorno(const QDate& giorno, const QList<SKVTRigaGiorno>& righe) const
{
    const double minuti = MinutiDelGiorno(righe);
    // A day of exactly 24 hours passes; the margin absorbs rounding of double quantities.
    if (minuti <= TKVTValoriMese::kMinutiGiorno + kMargine)
        return QString();
    return QStringLiteral("il giorno ") + TestoGiorno(giorno) + QStringLiteral(" ha ") + Ore(minuti) +
           QStringLiteral(" di lavoro e di permessi a ore, più delle 24 ore di un giorno: correggere i movimenti del "
                          "giorno nella pagina del cedolino.");
}

bool TKVTRegoleGiorno::RigaDelGiorno(const SKVTMovimento& r)
{
    return r.Speciale == 0 && r.Deposito == 0 && r.Nascosto == 0;
}

QString TKVTRegoleGiorno::FuoriDalRapporto(const QDate& giorno, const SKVTDatiContratto& c)
{
    if (!giorno.isValid())
        return QString();
    // A hiring date at or before DataNulla counts as no hiring, so no day is ever before it.
    if (c.DataAss.isValid() && c.DataAss > DataNulla() && giorno < c.DataAss)
        return QStringLiteral("il giorno ") + TestoGiorno(giorno) +
               QStringLiteral(" viene prima dell'assunzione ") + KVTDataConArticolo(QStringLiteral("del"), c.DataAss);
    // A recorded end not after the hiring is ignored, and so is the check after it.
    if (c.DataLic.isValid() && c.DataLic > DataNulla() && c.DataLic > c.DataAss && giorno > c.DataLic)
        return QStringLiteral("il giorno ") + TestoGiorno(giorno) +
               QStringLiteral(" viene dopo la cessazione del rapporto ") + KVTDataConArticolo(QStringLiteral("del"), c.DataLic);
    // Reached only when the day is neither before the hiring nor after a recorded end.
    if (const QDate termine = TermineSuperato(giorno, c); termine.isValid())
        return QStringLiteral("il giorno ") + TestoGiorno(giorno) + QStringLiteral(" viene dopo ") +
               KVTDataConArticolo(QStringLiteral("il"), termine) +
               QStringLiteral(", giorno in cui il rapporto cessa alla scadenza del termine del contratto a tempo "
                              "determinato");
    return QString();
}

QString TKVTRegoleGiorno::RifiutoFuoriDalRapporto(const QDate& giorno, const SKVTDatiContratto& contratto,
                                                  const QString& codice) const
{
    const QString fuori = FuoriDalRapporto(giorno, contratto);
    if (fuori.isEmpty())
        return QString();
    // Swaps the leading small "i" of "il giorno" for a capital, so the message opens a sentence.
    return u'I' + fuori.mid(1) + QStringLiteral(": non vi si può registrare ") + Nome(codice) +
           QStringLiteral(". I giorni fuori dal rapporto di lavoro (in grigio nella pagina del cedolino) non hanno "
                          "movimenti.") +
           (DopoIlTermine(giorno, contratto) ? QStringLiteral(" Per prorogare il rapporto, creare una revisione del "
                                                              "contratto con un termine successivo.")
                                             : QString());
}

QString TKVTRegoleGiorno::MeseConGiornoFuori(const SKVTMovimento& riga, const SKVTDatiContratto& contratto) const
{
    // Opening balances, hidden rows and Speciale rows never make a month unpayable here.
    if (!RigaDelGiorno(riga))
        return QString();
    const QString fuori = FuoriDalRapporto(riga.Data, contratto);
    if (fuori.isEmpty())
        return QString();
    return fuori + QStringLiteral(" e ha un movimento di ") + Nome(riga.MovimentiTipi_Codice) +
           QStringLiteral(", che non si paga: eliminarlo nella pagina del cedolino") +
           (DopoIlTermine(riga.Data, contratto) ? QStringLiteral(" o prorogare il rapporto con una revisione del "
                                                                 "contratto con un termine successivo.")
                                                : QStringLiteral("."));
}

QString TKVTRegoleGiorno::Verifica(const QDate& giorno, const QList<SKVTRigaGiorno>& righe, double orario,
                                   const QString& codice, double quantita, bool azzerato,
                                   SKVTSeguitoGiorno& seguito) const
{
    // The order matters: Compatibile may add codes to remove and ordinary minutes to restore, and
    // Entro24Ore judges the day with them applied.
    QString motivo = Compatibile(giorno, righe, orario, codice, quantita, azzerato, seguito);
    if (motivo.isEmpty())
        motivo = Entro24Ore(giorno, righe, codice, quantita, azzerato, seguito);
    // Clears the follow-up so a caller never acts on what a refused row would have asked.
    if (!motivo.isEmpty())
        seguito = SKVTSeguitoGiorno();
    return motivo;
}

QString TKVTRegoleGiorno::Entro24Ore(const QDate& giorno, const QList<SKVTRigaGiorno>& righe, const QString& codice,
                                     double quantita, bool azzerato, const SKVTSeguitoGiorno& seguito) const
{
    // The day as it stands once the rows that go are gone and the ordinary work put back is there.
    QList<SKVTRigaGiorno> restano = righe;
    // Rows whose codes the follow-up removes no longer weigh on the day; e.g. a whole-day absence
    // drops the day's work and hourly leave.
    restano.removeIf([&](const SKVTRigaGiorno& r) { return seguito.Elimina.contains(r.Codice); });
    const double gia = MinutiDelGiorno(restano);
    // The hours the movement brings: its own, and the ordinary work it puts back.
    const double nuovo = (OreDelGiorno(codice, azzerato) ? quantita : 0) + std::max(0.0, seguito.Ordinario);
    // Example: the day keeps 20 hours and the row brings 5, so 25 is over 24 and the row is
    // refused. resto is 4 hours, and the message asks for at most 4:00.
    if (nuovo <= kMargine || gia + nuovo <= TKVTValoriMese::kMinutiGiorno + kMargine)
        return QString();
    const QString regola = QStringLiteral("Un giorno ha al massimo 24 ore: il giorno ") + TestoGiorno(giorno) +
                           QStringLiteral(" ha già ") + Ore(gia) + QStringLiteral(" di lavoro e di permessi a ore");
    const double resto = TKVTValoriMese::kMinutiGiorno - gia;
    // Less than half a minute left rounds to 0, giving the shorter message that nothing more fits.
    if (std::lround(resto) <= 0)
        return regola + QStringLiteral(": non vi si possono aggiungere ore di ") + Nome(codice) + u'.';
    return regola + QStringLiteral(" e con ") + Ore(nuovo) + QStringLiteral(" di ") + Nome(codice) +
           QStringLiteral(" sarebbero ") + Ore(gia + nuovo) + QStringLiteral(". Indicare al massimo ") + Ore(resto) +
           QStringLiteral(" di ") + Nome(codice) + u'.';
}

QString TKVTRegoleGiorno::Compatibile(const QDate& giorno, const QList<SKVTRigaGiorno>& righe, double orario,
                                      const QString& codice, double quantita, bool azzerato,
                                      SKVTSeguitoGiorno& seguito) const
{
    const QString& kAssenza = CodiceAssenza();
    const TKVTGenere g = Genere(codice, azzerato);
    QString intera;
    // One pass collects a whole-day absence already present, the ordinary work minutes and the
    // unpaid absence minutes.
    double ordinario = 0;
    double assenza = 0;
    for (const SKVTRigaGiorno& r : righe)
    {
        const TKVTGenere gr = Genere(r.Codice, r.Azzerato);
        if (gr == TKVTGenere::Intera)
            intera = r.Codice;
        else if (gr == TKVTGenere::Lavoro)
            ordinario += r.Quantita;
        if (r.Codice == kAssenza)
            assenza += r.Quantita;
    }
    // With a whole-day absence on the day, only rows classed Altro may still be written.
    if (g != TKVTGenere::Altro && !intera.isEmpty())
        return QStringLiteral("Il giorno ") + TestoGiorno(giorno) + QStringLiteral(" contiene già ") + Nome(intera) +
               QStringLiteral(", un'assenza per l'intera giornata: non vi si può aggiungere ") + Nome(codice) +
               QStringLiteral(". Per cambiare l'assenza del giorno fare clic sul suo valore e scegliere "
                              "\"Sostituisci valori\", oppure eliminarla prima.");
    if (g == TKVTGenere::Intera)
    {
        // The absence takes the place of the day's work and of its hours of leave or absence.
        for (const SKVTRigaGiorno& r : righe)
        {
            const TKVTGenere gr = Genere(r.Codice, r.Azzerato);
            // Each code of ordinary work or hourly leave on the day is listed once for removal.
            if ((gr == TKVTGenere::Lavoro || gr == TKVTGenere::Oraria) && !seguito.Elimina.contains(r.Codice))
                seguito.Elimina.append(r.Codice);
        }
        return QString();
    }
    if (codice == kAssenza)
    {
        // The absence is taken off the day's ordinary work, which keeps the day's time: by the
        // timetable with monthly pay; with hourly pay what was lowered by hand is the absence.
        const double nuovo = m_pagaOraria ? std::max(ordinario, std::min(orario, ordinario + quantita))
                                          : std::max(ordinario, orario);
        const QString regola = QStringLiteral("Le ore di assenza si tolgono dalle ore del giorno: ");
        // Example: 60 minutes of absence held, 480 added, nuovo 480: 540 exceeds 480, so the row
        // is refused and the message allows at most 7:00. With nuovo 0 the message says there is
        // no work to take it from.
        if (assenza + quantita > nuovo + kMargine)
            return nuovo < kMargine
                       ? regola + QStringLiteral("il giorno ") + TestoGiorno(giorno) +
                             QStringLiteral(" non ha ore di ") + Nome(m_codiceLavorato) +
                             QStringLiteral(" da cui togliere le ore di ") + Nome(codice) + u'.'
                       : regola + QStringLiteral("il giorno ") + TestoGiorno(giorno) + QStringLiteral(" ha ") +
                             Ore(nuovo) + QStringLiteral(" di ") + Nome(m_codiceLavorato) +
                             QStringLiteral(" e le ore di ") + Nome(codice) + QStringLiteral(" sarebbero ") +
                             Ore(assenza + quantita) + QStringLiteral(". Indicare al massimo ") +
                             Ore(nuovo - assenza) + QStringLiteral(" di assenza.");
        // The shortfall becomes the minutes the caller adds to the ordinary work row. The warning
        // says "put back" when there was none and "brought from … to …" otherwise.
        if (nuovo > ordinario + kMargine)
        {
            seguito.Ordinario = nuovo - ordinario;
            seguito.Avviso =
                regola +
                (ordinario < kMargine
                     ? QStringLiteral("al giorno ") + TestoGiorno(giorno) + QStringLiteral(" è stato rimesso il ") +
                           Nome(m_codiceLavorato) + QStringLiteral(" di ") + Ore(nuovo)
                     : QStringLiteral("il ") + Nome(m_codiceLavorato) + QStringLiteral(" del giorno ") +
                           TestoGiorno(giorno) + QStringLiteral(" è stato riportato da ") + Ore(ordinario) +
                           QStringLiteral(" a ") + Ore(nuovo)) +
                QStringLiteral(", così le ore di assenza non sono tolte due volte.");
        }
        return QString();
    }
    // The written quantity is added to the existing work. Example: 240 minutes of work and 480 of
    // absence, adding 120 gives 360, so the row is refused.
    if (g == TKVTGenere::Lavoro && assenza > ordinario + quantita + kMargine)
        return QStringLiteral("Il giorno ") + TestoGiorno(giorno) + QStringLiteral(" ha ") + Ore(assenza) +
               QStringLiteral(" di ") + Nome(kAssenza) + QStringLiteral(", che si tolgono dalle ore del giorno: il ") +
               Nome(m_codiceLavorato) + QStringLiteral(" non può scendere a ") + Ore(ordinario + quantita) +
               QStringLiteral(". Ridurre prima l'assenza.");
    return QString();
}

SKVTSeguitoGiorno TKVTRegoleGiorno::Rimozione(const QDate& giorno, const QList<SKVTRigaGiorno>& righe,
                                              const QString& codice) const
{
    // A day without its ordinary work has no hours to take an absence off.
    SKVTSeguitoGiorno seguito;
    // Only removing the default worked code has a follow-up; an empty code (removal of every type)
    // gets none.
    if (codice.isEmpty() || codice != m_codiceLavorato)
        return seguito;
    for (const SKVTRigaGiorno& r : righe)
        if (r.Codice == CodiceAssenza())
        {
            // Each unpaid absence row of the day is scheduled for removal with the work it was
            // taken off.
            seguito.Elimina = {CodiceAssenza()};
            seguito.Avviso = QStringLiteral("Il giorno ") + TestoGiorno(giorno) + QStringLiteral(" non ha più ") +
                             Nome(m_codiceLavorato) + QStringLiteral(": sono state tolte anche le ") + Ore(r.Quantita) +
                             QStringLiteral(" di ") + Nome(CodiceAssenza()) +
                             QStringLiteral(", che si toglievano dalle sue ore.");
        }
    return seguito;
}
