/*
 * Loads one contract's month of movements and works out its totals. Carica reads the month's
 * parameters (meal and overnight values), the movement catalogue, the payslip row, the seniority
 * increments and any dismissal recorded in that month; then CaricaMovimenti reads the month's
 * rows, and only when that read succeeds does Elabora derive the totals through TKVTTotaliMese.
 * CaricaMovimenti also fills a set of the month's accrual rows, which AccantonamentoPresente and
 * NotaAccantonamento read and extend, and which ImpostaNumContratto and every new read clear.
 * Helpers that take a contract count a month's working days, prorate board and lodging by them,
 * and pick the festivities that fall inside unpaid leave; SommeAccumulatori sums accumulator codes
 * over a span of months.
 */
#include "u_KVTMovimentiElenco.h"

#include "U_kvtcontratti.h"
#include "U_kvtmovimentiforzature.h"
#include "U_kvtoraridilavoro.h"
#include "U_kvtscatti.h"
#include "u_KVTDatabase.h"
#include "u_KVTMovimentiTipi.h"
#include "u_KVTParametri.h"
#include "u_KVTPreavviso.h"
#include "u_KVTTotaliMese.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace
{
/// Working days of a month of monthly pay.
constexpr double kGiorniMese = 26.0;

/// The timetable slots the contract counts (its first OrariDiLavoroCount).
int NumeroFasce(const SKVTDatiContratto& c)
{
    // A count above the list's size or below zero is cut back, so the loops over the slots never
    // index outside OrariDiLavoro.
    return std::clamp(c.OrariDiLavoroCount, 0, static_cast<int>(c.OrariDiLavoro.size()));
}
} // namespace

// Clears the accrual set along with the contract, so AccantonamentoPresente answers -1 until
// CaricaMovimenti reads a month of the new contract.
bool TKVTMovimentiElenco::ImpostaNumContratto(const QString& numContratto)
{
    m_numContratto = numContratto;
    m_meseAccantonamenti = QDate();
    m_accantonamenti.clear();
    return true;
}

namespace
{
// The key of one accrual row, the code and the ISO day joined by '|': "FER|2025-04-30". The code
// is compared as given, with its letter case.
QString ChiaveAccantonamento(const QString& codice, const QDate& giorno)
{
    return codice + u'|' + giorno.toString(Qt::ISODate);
}
} // namespace

// Gives 1 when the code has an accrual row on that day, 0 when it has none, and -1 when nothing is
// known: no month was read, the day is invalid, or it lies outside the month read.
int TKVTMovimentiElenco::AccantonamentoPresente(const QString& codice, const QDate& giorno) const
{
    if (!m_meseAccantonamenti.isValid() || !giorno.isValid() || giorno.year() != m_meseAccantonamenti.year() ||
        giorno.month() != m_meseAccantonamenti.month())
        return -1;
    return m_accantonamenti.contains(ChiaveAccantonamento(codice, giorno)) ? 1 : 0;
}

// Records an accrual row just written, but only for a day of the month read that is not recorded
// yet. A day the set cannot answer for (-1) is left out, so the set never claims a day outside its
// month.
void TKVTMovimentiElenco::NotaAccantonamento(const QString& codice, const QDate& giorno) const
{
    if (AccantonamentoPresente(codice, giorno) == 0)
        m_accantonamenti.insert(ChiaveAccantonamento(codice, giorno));
}

void TKVTMovimentiElenco::Carica(const SKVTDatiContratto& contratto, int mese, int anno)
{
    // Parameters, the payslip and the increments are all taken as of the month's 1st.
    const QDate primo(anno, mese, 1);
    {
        const QHash<QString, double> valori =
            TKVTParametri().Valori({QStringLiteral("PASTO"), QStringLiteral("PERNOTTAMENTO")}, primo);
        ValorePasto = valori.value(QStringLiteral("PASTO"));
        ValorePernottamento = valori.value(QStringLiteral("PERNOTTAMENTO"));
    }
    TipiMovimento = TKVTMovimentiTipi::Elenco(true);
    m_numContratto = contratto.NumContratto;
    m_mese = mese;
    m_anno = anno;
    Contratto = contratto;
    // The superminimum is paid on top of the minimum wage, never taken from it: a contract stored
    // with one below zero is paid the minimum (as the warning of a gross pay below the minimum
    // says) until it is corrected; its anomaly stays.
    Contratto.Superminimo = std::max(contratto.Superminimo, 0.0);
    DatiCedolino = Cedolino();
    ValoreScattiMese =
        contratto.ScattiAutomatici ? TKVTScatti().ValoreAllaData(m_numContratto, mese, anno) : contratto.ValoreScatti;
    GiorniLavorativi = GiorniMensili();
    const QDate& fine = contratto.DataLic;
    // A dismissal is looked up only when DataLic lies in this very month; in any other month
    // Cessazione is an empty record.
    Cessazione = fine.isValid() && fine > DataNulla() && fine.month() == mese &&
                         fine.year() == anno
                     ? KVTCessazioneRegistrata(m_numContratto, fine)
                     : SKVTCessazioneRegistrata();
    // The notice's indemnity is priced on the revision its days were decided on: a revision that
    // starts after the month's 1st and is in force on the end's day.
    ContrattoPreavviso.reset();
    ValoreScattiPreavviso = 0;
    // A notice revision is sought only when the indemnity has days and the notice is paid or
    // withheld; in every other case ContrattoPreavviso stays empty and ValoreScattiPreavviso stays
    // 0.
    if (Cessazione.Presente && Cessazione.GiorniIndennita > 0 &&
        (Cessazione.Preavviso == TKVTEsitoPreavviso::Pagato || Cessazione.Preavviso == TKVTEsitoPreavviso::Trattenuto))
    {
        TKVTContratti contratti;
        const SKVTDatiContratto inVigore =
            contratti.CaricaContratto(m_numContratto, fine, 0, false, false, fine, false);
        // The revision in force on the end day is used only when it starts after the revision the
        // month was loaded with. An empty NumContratto means none was found.
        if (!inVigore.NumContratto.isEmpty() && inVigore.DataInizioVal > contratto.DataInizioVal)
        {
            ContrattoPreavviso = contratti.PagaAllaData(inVigore, primo);
            ContrattoPreavviso->DataLic = fine;
            ContrattoPreavviso->Superminimo = std::max(ContrattoPreavviso->Superminimo, 0.0);
            // Its seniority: the contract's increments of the month when it has them automatic,
            // else the amount the revision states.
            if (!inVigore.ScattiAutomatici)
                ValoreScattiPreavviso = inVigore.ValoreScatti;
            else if (contratto.ScattiAutomatici)
                ValoreScattiPreavviso = ValoreScattiMese;
            else
                ValoreScattiPreavviso = TKVTScatti().ValoreAllaData(m_numContratto, mese, anno);
        }
    }
    // When the rows cannot be read, Movimenti and Totali keep what they held before; only the
    // accrual set has been cleared.
    if (CaricaMovimenti())
        Elabora();
}

bool TKVTMovimentiElenco::CaricaMovimenti()
{
    const QDate primo(m_anno, m_mese, 1);
    // The set is cleared before the query, so a failed read leaves AccantonamentoPresente
    // answering -1, never with another month's rows.
    m_meseAccantonamenti = QDate();
    m_accantonamenti.clear();
    TKVTDatabase db;
    // The columns read, in the order of the SELECT.
    enum Colonna
    {
        Contratto_Num,
        Data,
        Mese,
        Anno,
        MovimentiTipi_Codice,
        Quantita,
        QuantitaNonAzzerata,
        QuantitaOriginale,
        QuantitaAccumulatori,
        Deposito,
        SettCompetenzaContr,
        MeseCompetenzaContr,
        AnnoCompetenzaContr,
        QuantitaForzata,
        QuantitaForzataPercentuale,
        EffettoRivalutazione,
        Comportamento,
        Nascosto,
        Imponibile,
        ForzaQuantita,
        Azzerabile,
        FraseAzzeramento,
        Azzerato,
        Automatico,
        SpecialeNotNULL,
        NumeroColonne
    };
    // ID_Giorni last: rows of one kind, day and order come in the order they were written, on
    // both databases.
    if (!db.Apri(
            QStringLiteral("SELECT Contratto_Num, Data, Mese, Anno, MovimentiTipi_Codice, Quantita, "
                           "QuantitaNonAzzerata, QuantitaOriginale, QuantitaAccumulatori, Deposito, "
                           "SettCompetenzaContr, MeseCompetenzaContr, AnnoCompetenzaContr, QuantitaForzata, "
                           "QuantitaForzataPercentuale, EffettoRivalutazione, Comportamento, Nascosto, Imponibile, "
                           "ForzaQuantita, Azzerabile, FraseAzzeramento, Azzerato, Automatico, "
                           "COALESCE(Speciale, -2) AS SpecialeNotNULL FROM vw_Movimenti WHERE Contratto_Num = ? "
                           "AND Data >= ? AND Data <= ? ORDER BY SpecialeNotNULL DESC, Data, Ordinamento, "
                           "ID_Giorni"),
            {m_numContratto, primo, primo.addMonths(1).addDays(-1)}))
        return false;
    // The enum indexes the fields by position. A view that returns another number of columns would
    // shift every field, so the read stops here.
    if (db.FieldCount() != NumeroColonne)
        throw EKVTDatabase(QStringLiteral("Colonne inattese da vw_Movimenti"));
    SKVTElencoMovimenti righe;
    righe.Elementi.reserve(db.RecordCount());
    const auto campo = [&db](Colonna c) { return db.Fields(c); };
    for (db.First(); !db.Eof(); db.Next())
    {
        SKVTMovimento m = InizializzaMovimento();
        m.Contratto_Num = campo(Contratto_Num).AsString();
        m.Data = campo(Data).AsDate();
        m.Mese = campo(Mese).AsInteger();
        m.Anno = campo(Anno).AsInteger();
        m.MovimentiTipi_Codice = campo(MovimentiTipi_Codice).AsString();
        m.Quantita = campo(Quantita).AsFloat();
        m.QuantitaNonAzzerata = campo(QuantitaNonAzzerata).AsFloat();
        m.QuantitaOriginale = campo(QuantitaOriginale).AsFloat();
        m.QuantitaAccumulatori = campo(QuantitaAccumulatori).AsFloat();
        // Deposito is read as a number and truncated to an int; 1 marks an opening balance.
        m.Deposito = static_cast<int>(campo(Deposito).AsFloat());
        m.SettCompetenzaContr = campo(SettCompetenzaContr).AsInteger();
        m.MeseCompetenzaContr = campo(MeseCompetenzaContr).AsInteger();
        m.AnnoCompetenzaContr = campo(AnnoCompetenzaContr).AsInteger();
        // A NULL Speciale reads as -2. The descending order puts hidden monthly values (1) first,
        // then ordinary rows (0), accruals (-1), and rows without Speciale last.
        m.Speciale = campo(SpecialeNotNULL).AsInteger();
        m.QuantitaForzata = campo(QuantitaForzata).AsFloat();
        m.QuantitaForzataPercentuale = campo(QuantitaForzataPercentuale).AsFloat();
        m.EffettoRivalutazione = campo(EffettoRivalutazione).AsFloat();
        m.Comportamento = campo(Comportamento).AsInteger();
        m.Nascosto = campo(Nascosto).AsInteger();
        m.Imponibile = campo(Imponibile).AsFloat();
        m.ForzaQuantita = campo(ForzaQuantita).AsFloat();
        m.Azzerabile = campo(Azzerabile).AsBoolean();
        m.FraseAzzeramento = campo(FraseAzzeramento).AsString();
        m.Azzerato = campo(Azzerato).AsBoolean();
        m.Automatico = campo(Automatico).AsInteger();
        righe.Elementi.append(m);
    }
    righe.NumeroElementi = static_cast<int>(righe.Elementi.size());
    // The accrual rows of the calculation, as they are now: a step that writes one knows whether
    // to change it or to add it.
    m_accantonamenti.clear();
    // Only the calculation's accruals (Speciale -1) that are not opening balances enter the set.
    for (const SKVTMovimento& m : std::as_const(righe.Elementi))
        if (m.Speciale == -1 && m.Deposito == 0)
            m_accantonamenti.insert(ChiaveAccantonamento(m.MovimentiTipi_Codice, m.Data));
    // Set last, so the set answers only once it is complete.
    m_meseAccantonamenti = primo;
    Movimenti = std::move(righe);
    return true;
}

int TKVTMovimentiElenco::GiorniMensili() const
{
    QSet<int> giorni;
    const int fasce = NumeroFasce(Contratto);
    for (int i = 0; i < fasce; ++i)
        giorni.insert(TKVTOrariDiLavoro::GiornoDelLavoro(Contratto.OrariDiLavoro, fasce, i));
    // The timetable's distinct weekdays times the weeks of an average month, rounded: 5 weekdays
    // give 21.67, so 22; 6 give 26.
    return static_cast<int>(std::nearbyint(giorni.size() * 4.33333333));
}

int TKVTMovimentiElenco::GiorniNonDiRiposo(const SKVTDatiContratto& contratto, int mese, int anno)
{
    int giorni = 0;
    // A GiornoRip outside 1..7 matches no day, so every day counts. April 2025 with Sunday rest:
    // 30 days less 4 Sundays gives 26.
    for (QDate d(anno, mese, 1); d.month() == mese; d = d.addDays(1))
        if (d.dayOfWeek() != contratto.GiornoRip)
            ++giorni;
    return giorni;
}

int TKVTMovimentiElenco::ContaGiorniLavorativi(const SKVTDatiContratto& contratto, int mese, int anno, bool perOrario)
{
    QSet<int> giorniOrario;
    const int fasce = NumeroFasce(contratto);
    for (int i = 0; i < fasce; ++i)
        giorniOrario.insert(TKVTOrariDiLavoro::GiornoDelLavoro(contratto.OrariDiLavoro, fasce, i));
    const QDate fine = KVTUltimoGiornoRapporto(contratto);
    const bool licenziato = fine.isValid() && fine != DataNulla();
    const QDate primo(anno, mese, 1);
    int giorni = 0;
    for (QDate d = primo; d.month() == mese; d = d.addDays(1))
    {
        // Stops after the relationship's last day and skips the days before hiring, so only days
        // of the employment are counted.
        if (licenziato && d > fine)
            break;
        if (d < contratto.DataAss)
            continue;
        // perOrario counts the timetable's weekdays; otherwise every day but the rest day counts.
        if (perOrario ? giorniOrario.contains(d.dayOfWeek()) : d.dayOfWeek() != contratto.GiornoRip)
            ++giorni;
    }
    return giorni;
}

int TKVTMovimentiElenco::GiorniContatiMese(const SKVTDatiContratto& contratto, int mese, int anno)
{
    const QDate primo(anno, mese, 1);
    const QDate fine = KVTUltimoGiornoRapporto(contratto);
    const bool licenziato = fine.isValid() && fine != DataNulla();
    // Days are counted only in the hiring month (or earlier) and in the end month (or later); any
    // month in between gives -1, which means a whole month.
    const bool contati = primo <= QDate(contratto.DataAss.year(), contratto.DataAss.month(), 1) ||
                         (licenziato && primo >= QDate(fine.year(), fine.month(), 1));
    return contati ? ContaGiorniLavorativi(contratto, mese, anno, false) : -1;
}

double TKVTMovimentiElenco::GiorniDelMese(const SKVTDatiContratto& contratto, int mese, int anno)
{
    // Example with monthly pay and Sunday rest, hired 16/04/2025: 13 days counted, fewer than the
    // month's 26, so 13. A whole month of 27 non-rest days gives 26. Hourly pay
    // (MetodoRetribuzione not 0) takes the counted days as they are.
    const int giorniContati = GiorniContatiMese(contratto, mese, anno);
    if (giorniContati < 0)
        return kGiorniMese;
    if (contratto.MetodoRetribuzione != 0)
        return giorniContati;
    if (giorniContati < GiorniNonDiRiposo(contratto, mese, anno))
        return std::min<double>(giorniContati, kGiorniMese);
    return kGiorniMese;
}

double TKVTMovimentiElenco::VittoAlloggioDeiGiorni(double conteggio, int giorni)
{
    // -1 leaves the count whole. Otherwise it is scaled by days out of 26 and rounded: 26 meals
    // over 13 days give 13.
    if (giorni < 0)
        return conteggio;
    return std::round(conteggio * std::min<double>(giorni, kGiorniMese) / kGiorniMese);
}

double TKVTMovimentiElenco::VittoAlloggioDelMese(double conteggio, const SKVTDatiContratto& contratto, int mese,
                                                 int anno)
{
    const int giorni = GiorniContatiMese(contratto, mese, anno);
    // Days are passed only when the month is partial, that is when fewer days are counted than the
    // month's non-rest days; otherwise the count stays whole.
    return VittoAlloggioDeiGiorni(conteggio,
                                  giorni >= 0 && giorni < GiorniNonDiRiposo(contratto, mese, anno) ? giorni : -1);
}

QList<QDate> TKVTMovimentiElenco::FestivitaInPermesso(const SKVTDatiContratto& c, int mese, int anno,
                                                     const QSet<QDate>& festivita, const QSet<QDate>& permessi)
{
    QList<QDate> nonPagate;
    // Without a festivity or without unpaid leave, no festivity can be unpaid.
    if (festivita.isEmpty() || permessi.isEmpty())
        return nonPagate;
    const int fasce = NumeroFasce(c);
    const QDate fine = KVTUltimoGiornoRapporto(c);
    const bool licenziato = fine.isValid() && fine != DataNulla();
    // A working day of the timetable within the employment that is not itself a festivity.
    const auto lavorativo = [&](const QDate& d)
    {
        // Without timetable slots, a working day is any day but the rest day.
        return d >= c.DataAss && (!licenziato || d <= fine) && !festivita.contains(d) &&
               (fasce > 0 ? TKVTOrariDiLavoro::GiornoLavorato(c.OrariDiLavoro, fasce, d) : d.dayOfWeek() != c.GiornoRip);
    };
    // The nearest such day within a week, one way or the other; null when none.
    const auto vicino = [&](const QDate& giorno, int verso)
    {
        for (int i = 1; i <= 7; ++i)
            if (const QDate d = giorno.addDays(i * verso); lavorativo(d))
                return d;
        return QDate();
    };
    const QDate primo(anno, mese, 1);
    bool meseInPermesso = false;
    // The whole month counts as leave only when every working day in it is leave. A month with no
    // working day at all leaves the flag false.
    for (QDate d = primo; d.month() == mese; d = d.addDays(1))
        if (lavorativo(d))
        {
            meseInPermesso = permessi.contains(d);
            if (!meseInPermesso)
                break;
        }
    QList<QDate> giorni(festivita.cbegin(), festivita.cend());
    std::sort(giorni.begin(), giorni.end());
    // Festivities outside the month are read only as neighbours. One is unpaid when the month is
    // all leave, or when the nearest working days on both sides, each within 7 days, are both
    // leave. With a Monday-to-Friday timetable, FES on Friday 25/04/2025 with PNR on 24/04 and
    // 28/04 is unpaid. The result is in date order.
    for (const QDate& f : std::as_const(giorni))
    {
        if (f.year() != anno || f.month() != mese)
            continue;
        const QDate prima = vicino(f, -1);
        const QDate dopo = vicino(f, 1);
        if (meseInPermesso || (prima.isValid() && dopo.isValid() && permessi.contains(prima) && permessi.contains(dopo)))
            nonPagate.append(f);
    }
    return nonPagate;
}

QList<QDate> TKVTMovimentiElenco::LeggiFestivitaNonPagate() const
{
    QSet<QDate> festivita;
    QSet<QDate> permessi;
    for (const SKVTMovimento& r : Movimenti.Elementi)
    {
        // Only ordinary rows count; opening balances and special rows are ignored.
        if (r.Speciale != 0 || r.Deposito != 0)
            continue;
        if (r.MovimentiTipi_Codice.compare(QLatin1String("FES"), Qt::CaseInsensitive) == 0)
            festivita.insert(r.Data);
        else if (r.MovimentiTipi_Codice.compare(QLatin1String("PNR"), Qt::CaseInsensitive) == 0)
            permessi.insert(r.Data);
    }
    // The week before and after the month is read only when both kinds occur in the month. If that
    // query fails, the month's own rows decide alone.
    if (festivita.isEmpty() || permessi.isEmpty())
        return {};
    // The week on either side: the nearest working days of a festivity near the month's ends.
    const QDate primo(m_anno, m_mese, 1);
    const QDate ultimo = primo.addMonths(1).addDays(-1);
    TKVTDatabase db;
    if (db.Apri(QStringLiteral("SELECT Data, MovimentiTipi_Codice FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                               "((Data >= ? AND Data < ?) OR (Data > ? AND Data <= ?)) AND "
                               "MovimentiTipi_Codice IN ('FES', 'PNR') AND Speciale = 0 AND "
                               "(Deposito = 0 OR Deposito IS NULL)"),
                {m_numContratto, primo.addDays(-7), primo, ultimo, ultimo.addDays(7)}))
        for (db.First(); !db.Eof(); db.Next())
            (db.Fields(1).AsString() == QLatin1String("FES") ? festivita : permessi).insert(db.Fields(0).AsDate());
    return FestivitaInPermesso(Contratto, m_mese, m_anno, festivita, permessi);
}

void TKVTMovimentiElenco::Elabora()
{
    // The month's reads around its decision (TKVTTotaliMese): the festivities inside unpaid leave,
    // the forced quantities and the balances of the accumulator codes, in one query.
    const TKVTTotaliMese mese(Contratto, m_mese, m_anno, TipiMovimento, ValoreScattiMese);
    // Reads Movimenti and Contratto as CaricaMovimenti and Carica left them, so it must run after
    // both.
    FestivitaNonPagate = LeggiFestivitaNonPagate();
    const QList<SKVTMovimentiForzature> forzature = TKVTMovimentiForzature().Carica(m_numContratto, m_mese, m_anno);
    const QHash<QString, double> accumulatori =
        SommeAccumulatori(mese.CodiciAccumulatore(Movimenti.Elementi), 1, 1900, m_mese, m_anno, 1);
    Totali = mese.Totali(Movimenti.Elementi, FestivitaNonPagate, forzature, accumulatori, Cessazione);
}

SKVTCedolino TKVTMovimentiElenco::Cedolino()
{
    SKVTCedolino cedolino = InizializzaCedolino();
    TKVTDatabase db;
    // With no payslip row for the month, or a failed query, the initialized payslip is returned as
    // it is.
    if (!db.Apri(QStringLiteral("SELECT Data, Contratti_Num, Trimestre, Stato, GGLavMese, Comunicazioni, GGLavContr, "
                                "GGMalattia FROM tb_Cedolini WHERE Contratti_Num = ? AND Data = ?"),
                 {m_numContratto, QDate(m_anno, m_mese, 1)}) ||
        db.RecordCount() == 0)
        return cedolino;
    db.First();
    cedolino.Data = db.FieldByName(QStringLiteral("Data")).AsDate();
    cedolino.Contratti_Num = db.FieldByName(QStringLiteral("Contratti_Num")).AsString();
    cedolino.Trimestre = db.FieldByName(QStringLiteral("Trimestre")).AsInteger();
    cedolino.Stato = db.FieldByName(QStringLiteral("Stato")).AsString();
    cedolino.GGLavMese = db.FieldByName(QStringLiteral("GGLavMese")).AsFloat();
    cedolino.Comunicazioni = db.FieldByName(QStringLiteral("Comunicazioni")).AsString();
    cedolino.GGLavContr = db.FieldByName(QStringLiteral("GGLavContr")).AsFloat();
    cedolino.GGMalattia = db.FieldByName(QStringLiteral("GGMalattia")).AsFloat();
    return cedolino;
}

double TKVTMovimentiElenco::QuantitaAccumulatori(const QString& codice, int primoMese, int primoAnno, int ultimoMese,
                                                 int ultimoAnno, int soloOrdinari)
{
    const QString tipo = codice.toUpper();
    // The code is upper-cased as stored. A code with no rows, or a failed query, gives 0, because
    // SommeAccumulatori seeds every code with 0.
    return SommeAccumulatori({tipo}, primoMese, primoAnno, ultimoMese, ultimoAnno, soloOrdinari).value(tipo);
}

QHash<QString, double> TKVTMovimentiElenco::SommeAccumulatori(const QStringList& codici, int primoMese, int primoAnno,
                                                              int ultimoMese, int ultimoAnno, int soloOrdinari)
{
    QHash<QString, double> somme;
    if (codici.isEmpty())
        return somme;
    const QDate dal(primoAnno, primoMese, 1);
    const QDate al = QDate(ultimoAnno, ultimoMese, 1).addMonths(1).addDays(-1);
    // A balance from the first month (1900) bounds the days from above only, leaving the first day
    // to the loop below: a server plans the statement once for any days, and with both bounds it
    // would take them for a narrow span and read the contract's every row.
    const bool dalPrincipio = dal <= QDate(1900, 1, 1);
    QString sql = QStringLiteral("SELECT MovimentiTipi_Codice, Mese, Anno, QuantitaAccumulatori, QuantitaForzata, Data "
                                 "FROM vw_Movimenti WHERE Contratto_Num = ?") +
                  (dalPrincipio ? QString() : QStringLiteral(" AND Data >= ?")) +
                  QStringLiteral(" AND Data <= ? AND MovimentiTipi_Codice IN (");
    QVariantList parametri{m_numContratto};
    if (!dalPrincipio)
        parametri << dal;
    parametri << al;
    const qsizetype primoCodice = parametri.size();
    for (const QString& c : codici)
    {
        // One placeholder per code. Each code is seeded with 0 so that it appears in the result
        // even without rows.
        sql += parametri.size() == primoCodice ? QStringLiteral("?") : QStringLiteral(", ?");
        parametri << c;
        somme.insert(c, 0);
    }
    sql += u')';
    // soloOrdinari 1 leaves opening balances out; any other value keeps them.
    if (soloOrdinari == 1)
        sql += QStringLiteral(" AND (Deposito = 0 OR Deposito IS NULL)");
    sql += QStringLiteral(" ORDER BY MovimentiTipi_Codice, Anno, Mese");
    TKVTDatabase db;
    if (!db.Apri(sql, parametri))
        return somme;
    // Every row of a month with a forced quantity carries it: the month counts it once.
    QString codiceForzato;
    int meseForzato = 0;
    int annoForzato = 0;
    for (db.First(); !db.Eof(); db.Next())
    {
        // The lower bound left out of the query is applied here instead.
        if (dalPrincipio && db.Fields(5).AsDate() < dal)
            continue;
        const QString codice = db.Fields(0).AsString();
        const double quantita = db.Fields(3).AsFloat();
        if (db.Fields(4).IsNull())
        {
            somme[codice] += quantita;
            continue;
        }
        const int mese = db.Fields(1).AsInteger();
        const int anno = db.Fields(2).AsInteger();
        // Ordering by code, year and month keeps a month's rows together, so only its first forced
        // row adds to the sum: three rows forced to 10 add 10, not 30.
        if (codice != codiceForzato || mese != meseForzato || anno != annoForzato)
        {
            somme[codice] += quantita;
            codiceForzato = codice;
            meseForzato = mese;
            annoForzato = anno;
        }
    }
    return somme;
}
