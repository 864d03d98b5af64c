/*
 * Decides whether the end of an employment relationship owes notice, works out the relationship's
 * last day and the notice's length, and reads and words the recorded end. KVTSenzaPreavviso is the
 * core rule, and the cause, last-day and term-in-month checks call it with zero trial days so that
 * only the fixed-term test can fire. The relationship limits come from the newest tb_Contratti
 * revision, cached per unit of work through TKVTTransazione. The recorded end is read from
 * tb_CessazioniContratti. The remaining functions turn causes and outcomes into Italian phrases
 * agreeing with the worker's sex.
 */
#include "u_KVTPreavviso.h"

#include "U_kvtoraridilavoro.h"
#include "u_KVTDatabase.h"
#include "u_KVTDialetto.h"
#include "u_KVTImporti.h"
#include "u_KVTMinimiRetributivi.h"
#include "u_KVTTransazione.h"
#include "u_KVTUtils.h"

#include <algorithm>
#include <cmath>

namespace
{
// Rejects both an invalid QDate and the DataNulla() value, which this code treats as the missing
// date, so a caller need not test the two separately.
bool DataValida(const QDate& d)
{
    return d.isValid() && d != DataNulla();
}
} // namespace

TKVTSenzaPreavviso KVTSenzaPreavviso(const SKVTDatiContratto& c, const QDate& fine, int giorniProva)
{
    // A missing or inverted span cannot be judged against a term or trial, so notice stays due.
    if (!DataValida(fine) || !DataValida(c.DataAss) || fine < c.DataAss)
        return TKVTSenzaPreavviso::Dovuto;
    // The term is checked before the trial, so a fixed-term contract ending exactly on its term
    // reports Termine even when that day also falls within the trial.
    if (const QDate termine = KVTTermineContratto(c); termine.isValid() && fine == termine)
        return TKVTSenzaPreavviso::Termine;
    if (giorniProva <= 0)
        return TKVTSenzaPreavviso::Dovuto;
    // The days of actual work from the hiring day to the end, up to the trial's length.
    const int fasce = std::clamp(c.OrariDiLavoroCount, 0, static_cast<int>(c.OrariDiLavoro.size()));
    int lavorati = 0;
    // Counting stops once lavorati exceeds giorniProva, so the loop is bounded by the trial's
    // length. Example: with 8 trial days and an end on the 10th working day, the loop halts at 9
    // and returns Dovuto.
    for (QDate d = c.DataAss; d <= fine && lavorati <= giorniProva; d = d.addDays(1))
        if (fasce > 0 ? TKVTOrariDiLavoro::GiornoLavorato(c.OrariDiLavoro, fasce, d) : d.dayOfWeek() != c.GiornoRip)
            ++lavorati;
    return lavorati <= giorniProva ? TKVTSenzaPreavviso::PeriodoDiProva : TKVTSenzaPreavviso::Dovuto;
}

QDate KVTTermineContratto(const SKVTDatiContratto& c)
{
    // The kind of hiring is matched after trimming and ignoring letter case. Any other kind, or a
    // missing end date, yields an invalid QDate, which KVTSenzaPreavviso reads as no term.
    if (c.TipoAssunzione.trimmed().compare(QLatin1String("TEMPO DETERMINATO"), Qt::CaseInsensitive) != 0 ||
        !DataValida(c.DataFineContratto))
        return QDate();
    return c.DataFineContratto;
}

QString KVTTestoSenzaPreavviso(TKVTSenzaPreavviso motivo)
{
    switch (motivo)
    {
    case TKVTSenzaPreavviso::PeriodoDiProva:
        return QStringLiteral("il rapporto cessa durante il periodo di prova");
    case TKVTSenzaPreavviso::Termine:
        return QStringLiteral("il contratto a tempo determinato cessa alla scadenza del termine");
    case TKVTSenzaPreavviso::GiustaCausa:
        return QStringLiteral("il licenziamento è per giusta causa");
    case TKVTSenzaPreavviso::DimissioniMaternita:
        return QStringLiteral("le dimissioni cadono nel periodo di tutela della maternità (dall'inizio della "
                              "gravidanza alla fine del congedo di maternità), nel quale la lavoratrice non è tenuta "
                              "al preavviso");
    case TKVTSenzaPreavviso::Dovuto:
        break;
    }
    // Dovuto and any value not listed fall through to an empty string, which callers can read as
    // notice due.
    return {};
}

int KVTGiorniProva(const SKVTDatiContratto& c)
{
    const QString livello = c.Livello_Cod.trimmed();
    if (livello.isEmpty() || !DataValida(c.DataAss))
        return 0;
    // Negative trial days from the minimum-wage row are clamped to 0, which KVTSenzaPreavviso
    // treats as no trial.
    return std::max(0, TKVTMinimiRetributivi().Trova(livello, c.DataAss).GiorniDiProva);
}

TKVTCausaCessazione KVTCausaCessazione(const SKVTDatiContratto& contratto, const QDate& fine,
                                       TKVTCausaCessazione dichiarata)
{
    // Passing 0 trial days skips the day count, so only a fixed-term end on its term can override
    // the declared cause. Anything not declared a resignation becomes a dismissal.
    if (KVTSenzaPreavviso(contratto, fine, 0) == TKVTSenzaPreavviso::Termine)
        return TKVTCausaCessazione::Termine;
    return dichiarata == TKVTCausaCessazione::Dimissioni ? TKVTCausaCessazione::Dimissioni
                                                         : TKVTCausaCessazione::Licenziamento;
}

QString KVTNomeCessazione(TKVTCausaCessazione causa)
{
    switch (causa)
    {
    case TKVTCausaCessazione::Dimissioni:
        return QStringLiteral("le dimissioni");
    case TKVTCausaCessazione::Termine:
        return QStringLiteral("la cessazione");
    case TKVTCausaCessazione::Licenziamento:
        break;
    }
    return QStringLiteral("il licenziamento");
}

QString KVTCessazioneNon(TKVTCausaCessazione causa, const QString& radice)
{
    switch (causa)
    {
    case TKVTCausaCessazione::Dimissioni:
        // The suffix makes the participle agree with the noun: radice "registrat" gives "non sono
        // state registrate" (plural feminine), "non è stata registrata" and "non è stato
        // registrato".
        return QStringLiteral("non sono state ") + radice + u'e';
    case TKVTCausaCessazione::Termine:
        return QStringLiteral("non è stata ") + radice + u'a';
    case TKVTCausaCessazione::Licenziamento:
        break;
    }
    return QStringLiteral("non è stato ") + radice + u'o';
}

QString KVTDellaCessazione(TKVTCausaCessazione causa)
{
    return causa == TKVTCausaCessazione::Dimissioni ? QStringLiteral("delle dimissioni")
           : causa == TKVTCausaCessazione::Termine  ? QStringLiteral("della cessazione")
                                                    : QStringLiteral("del licenziamento");
}

QString KVTNomeAnnullaCessazione(TKVTCausaCessazione causa)
{
    switch (causa)
    {
    case TKVTCausaCessazione::Dimissioni:
        return QStringLiteral("Annulla dimissioni");
    case TKVTCausaCessazione::Termine:
        return QStringLiteral("Annulla cessazione");
    case TKVTCausaCessazione::Licenziamento:
        break;
    }
    return QStringLiteral("Annulla licenziamento");
}

QString KVTStatoCessazione(TKVTCausaCessazione causa, bool donna)
{
    switch (causa)
    {
    case TKVTCausaCessazione::Dimissioni:
        return donna ? QStringLiteral("Dimessa") : QStringLiteral("Dimesso");
    case TKVTCausaCessazione::Termine:
        return donna ? QStringLiteral("Cessata") : QStringLiteral("Cessato");
    case TKVTCausaCessazione::Licenziamento:
        break;
    }
    return donna ? QStringLiteral("Licenziata") : QStringLiteral("Licenziato");
}

bool KVTTermineNelMese(const SKVTDatiContratto& contratto, int mese, int anno)
{
    const QDate& termine = contratto.DataFineContratto;
    // Holds only while no end is recorded; once DataLic is a day, the recorded end governs, not
    // the term.
    return !DataValida(contratto.DataLic) && DataValida(termine) && termine.month() == mese && termine.year() == anno &&
           KVTSenzaPreavviso(contratto, termine, 0) == TKVTSenzaPreavviso::Termine;
}

SKVTLimitiRapporto KVTLeggiLimitiRapporto(const QString& numContratto)
{
    SKVTLimitiRapporto l;
    if (numContratto.isEmpty())
        return l;
    // Read once a unit of work: the end and the term change only with a write of the contract's rows,
    // which forgets what the unit read.
    const QString chiave = QStringLiteral("limiti-rapporto:") + numContratto;
    // A cached value is returned as is. std::any_cast throws if the stored type differs, which
    // holds only while this function alone stores under this key.
    if (const std::any* letti = TKVTTransazione::Ricordo(chiave))
        return std::any_cast<SKVTLimitiRapporto>(*letti);
    TKVTDatabase db;
    // Newest revision first, with the dialect's single-row limit, so only the current kind of
    // hiring and term are read. A failed open is raised as EKVTDatabase rather than treated as no
    // contract.
    if (!db.Apri(QStringLiteral("SELECT DataAss, DataLic, TipoAssunzione, DataFineContratto, DataInizioVal FROM "
                                "tb_Contratti WHERE NumContratto = ? ORDER BY DataInizioVal DESC") +
                     TKVTDialetto::Limite(1),
                 {numContratto}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    // With no revision, Letti stays false and nothing is cached, so a later call in the same unit
    // queries again.
    if (db.Eof())
        return l;
    // Null columns become DataNulla(), so DataValida treats them as missing, the same as an
    // invalid date.
    const auto data = [&db](int i) { return db.Fields(i).IsNull() ? DataNulla() : db.Fields(i).AsDate(); };
    l.Letti = true;
    l.DataAss = data(0);
    l.DataLic = data(1);
    l.TipoAssunzione = db.Fields(2).AsString();
    l.Termine = data(3);
    l.InizioRevisione = data(4);
    // Cached under the contract's key, tied to tb_Contratti, so a write to that table within the
    // unit drops it.
    TKVTTransazione::Ricorda(chiave, QStringLiteral("tb_Contratti"), l);
    return l;
}

QDate KVTUltimoGiornoRapporto(const SKVTLimitiRapporto& l)
{
    if (DataValida(l.DataLic))
        return l.DataLic;
    const QDate& termine = l.Termine;
    // A newest revision starting after the term means the relationship went on past that term.
    // That term is therefore not the last day.
    if (!DataValida(termine) || (DataValida(l.InizioRevisione) && l.InizioRevisione > termine))
        return DataNulla();
    // A minimal contract is built so that KVTSenzaPreavviso applies the same fixed-term test that
    // the full record would get.
    SKVTDatiContratto revisione = InizializzaDatiContratto();
    revisione.DataAss = l.DataAss;
    revisione.TipoAssunzione = l.TipoAssunzione;
    revisione.DataFineContratto = termine;
    return KVTSenzaPreavviso(revisione, termine, 0) == TKVTSenzaPreavviso::Termine ? termine : DataNulla();
}

QDate KVTUltimoGiornoRapporto(const SKVTDatiContratto& contratto)
{
    if (DataValida(contratto.DataLic))
        return contratto.DataLic;
    SKVTLimitiRapporto limiti = contratto.Rapporto;
    // Only records not loaded with their limits trigger a read. A database error is swallowed and
    // the record's own fields are used.
    if (!limiti.Letti && !contratto.NumContratto.isEmpty())
    {
        try
        {
            limiti = KVTLeggiLimitiRapporto(contratto.NumContratto);
        }
        catch (const EKVTDatabase&)
        {
            // No archive to read: the record is all there is.
        }
    }
    if (!limiti.Letti)
    {
        // Not in the archive yet: the record is the contract's newest revision unless it says that a
        // later one follows.
        if (contratto.DataFineVal.isValid() && contratto.DataFineVal > DataNulla())
            return contratto.DataLic;
        limiti.DataAss = contratto.DataAss;
        limiti.TipoAssunzione = contratto.TipoAssunzione;
        limiti.Termine = contratto.DataFineContratto;
        limiti.InizioRevisione = contratto.DataInizioVal;
    }
    // The caller's DataLic replaces the archived one, so setting or clearing it on the record
    // changes the answer, as the header describes.
    limiti.DataLic = contratto.DataLic;
    const QDate fine = KVTUltimoGiornoRapporto(limiti);
    // When no last day is found, the record's DataLic is returned; at this point it is not a day.
    return DataValida(fine) ? fine : contratto.DataLic;
}

namespace
{
/// The note line of an end, its day after the article as the sentence writes it (`elisa`: elided
/// before the 8th and the 11th, as written now) or with the article whole, as earlier releases wrote
/// it on every day ("LICENZIATO IL 11/12/2026").
QString NotaCessazione(TKVTCausaCessazione causa, bool donna, const QDate& fine, bool elisa)
{
    const QString giorno = fine.toString(QStringLiteral("dd/MM/yyyy"));
    const auto conArticolo = [&](const QString& articolo)
    { return elisa ? KVTDataConArticolo(articolo, fine) : articolo + u' ' + giorno; };
    if (causa == TKVTCausaCessazione::Dimissioni)
        return QStringLiteral("DIMISSIONI ") + conArticolo(QStringLiteral("DEL"));
    const QString nota = KVTStatoCessazione(causa, donna).toUpper() + u' ' + conArticolo(QStringLiteral("IL"));
    // Only the fixed-term end gets the trailing reason; resignation and dismissal lines end at the
    // date.
    return causa == TKVTCausaCessazione::Termine ? nota + QStringLiteral(" — scadenza del termine") : nota;
}
} // namespace

QString KVTNotaCessazione(TKVTCausaCessazione causa, bool donna, const QDate& fine)
{
    return NotaCessazione(causa, donna, fine, true);
}

QStringList KVTNoteCessazione(const QDate& fine)
{
    QStringList note;
    // Walks 2 forms × 3 causes × 2 sexes. The contains check keeps each distinct line once in
    // first-seen order, so the list holds at most 12 lines, elided forms first.
    for (bool elisa : {true, false})
        for (TKVTCausaCessazione causa :
             {TKVTCausaCessazione::Licenziamento, TKVTCausaCessazione::Dimissioni, TKVTCausaCessazione::Termine})
            for (bool donna : {false, true})
                if (const QString nota = NotaCessazione(causa, donna, fine, elisa); !note.contains(nota))
                    note.append(nota);
    return note;
}

QString KVTEtichettaCessazione(TKVTCausaCessazione causa, bool donna, const QDate& fine)
{
    if (causa == TKVTCausaCessazione::Dimissioni)
        return KVTNotaCessazione(causa, donna, fine);
    // Dismissal and term captions are uppercased whole, so " — scadenza del termine" prints as "—
    // SCADENZA DEL TERMINE". A resignation's note is used unchanged.
    return QStringLiteral("DIPENDENTE ") + KVTNotaCessazione(causa, donna, fine).toUpper();
}

TKVTCausaCessazione KVTCausaCessazioneRegistrata(const SKVTDatiContratto& contratto)
{
    // The rule-based cause is the fallback when no number, no end or no recorded row exists. A
    // recorded row's cause always wins.
    const TKVTCausaCessazione regola =
        KVTCausaCessazione(contratto, contratto.DataLic, TKVTCausaCessazione::Licenziamento);
    if (contratto.NumContratto.isEmpty() || !DataValida(contratto.DataLic))
        return regola;
    const SKVTCessazioneRegistrata fine = KVTCessazioneRegistrata(contratto.NumContratto, contratto.DataLic);
    return fine.Presente ? fine.Causa : regola;
}

SKVTCessazioneRegistrata KVTCessazioneRegistrata(const QString& numContratto, const QDate& data)
{
    SKVTCessazioneRegistrata fine;
    if (numContratto.isEmpty() || !DataValida(data))
        return fine;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Causa, Preavviso, GiorniPreavviso, GiorniIndennita, VoceIndennita, Nota, "
                           "SenzaPreavviso, MeseNota, RigaIndennita, RestoTolto FROM tb_CessazioniContratti WHERE Contratto_Num = ? AND "
                           "DataLic = ?"),
            {numContratto, data});
    if (db.Eof())
        return fine;
    fine.Presente = true;
    fine.Data = data;
    // Any stored cause number other than 1 or 2, including unknown ones, reads as a dismissal.
    switch (db.Fields(0).AsInteger())
    {
    case static_cast<int>(TKVTCausaCessazione::Dimissioni):
        fine.Causa = TKVTCausaCessazione::Dimissioni;
        break;
    case static_cast<int>(TKVTCausaCessazione::Termine):
        fine.Causa = TKVTCausaCessazione::Termine;
        break;
    default:
        fine.Causa = TKVTCausaCessazione::Licenziamento;
        break;
    }
    const int preavviso = db.Fields(1).AsInteger();
    // Numbers outside 0..Rinunciato become NonDovuto, so a corrupt or future value never yields an
    // undeclared enum.
    fine.Preavviso = preavviso >= 0 && preavviso <= static_cast<int>(TKVTEsitoPreavviso::Rinunciato)
                         ? static_cast<TKVTEsitoPreavviso>(preavviso)
                         : TKVTEsitoPreavviso::NonDovuto;
    fine.GiorniPreavviso = db.Fields(2).AsFloat();
    fine.GiorniIndennita = db.Fields(3).AsFloat();
    fine.VoceIndennita = db.Fields(4).AsString().trimmed().toUpper();
    fine.Nota = db.Fields(5).AsString();
    const int senza = db.Fields(6).AsInteger();
    // Likewise, out-of-range reasons become Dovuto.
    fine.SenzaPreavviso = senza >= 0 && senza <= static_cast<int>(TKVTSenzaPreavviso::DimissioniMaternita)
                              ? static_cast<TKVTSenzaPreavviso>(senza)
                              : TKVTSenzaPreavviso::Dovuto;
    // A null column leaves the default null QDate, meaning the end predates that field.
    if (!db.Fields(7).IsNull())
        fine.MeseNota = db.Fields(7).AsDate();
    if (!db.Fields(8).IsNull())
        fine.RigaIndennita = db.Fields(8).AsDate();
    fine.RestoTolto = db.Fields(9).AsInteger() != 0;
    return fine;
}

SKVTPreavviso KVTPreavviso(double oreSettimanali, const QDate& assunzione, const QDate& fine, int giorniLivello)
{
    SKVTPreavviso p;
    if (assunzione.isValid() && fine.isValid() && fine >= assunzione)
    {
        // Whole years are counted down when the anniversary is still ahead. Example: hired
        // 15/03/2020, end 14/03/2025: 5 − 1 = 4 years.
        int anni = fine.year() - assunzione.year();
        if (fine < AggiungiAnni(assunzione, anni))
            --anni;
        p.AnniAnzianita = anni;
    }
    // "Beyond" is strictly after the anniversary. For hiring on 15/03/2020, an end on 15/03/2025
    // still gets 15 days at 25+ hours, and 16/03/2025 gets 30.
    const auto oltre = [&](int anni)
    { return assunzione.isValid() && fine.isValid() && fine > AggiungiAnni(assunzione, anni); };
    if (oreSettimanali >= 25)
        p.Licenziamento = oltre(5) ? 30 : 15;
    else
        p.Licenziamento = oltre(2) ? 15 : 8;
    // A level figure replaces the hours-and-seniority rule for dismissal only. The resignation is
    // always derived from whichever dismissal figure stands.
    if (giorniLivello > 0)
        p.Licenziamento = giorniLivello;
    // Floating division, so 15 gives 7.5 days, not 7.
    p.Dimissioni = p.Licenziamento / 2;
    return p;
}

int KVTGiorniPreavvisoLivello(const SKVTDatiContratto& c)
{
    const QString livello = c.Livello_Cod.trimmed();
    // The revision's first day picks the minimum-wage row in force, falling back to the hiring day
    // when the revision has none.
    const QDate giorno = DataValida(c.DataInizioVal) ? c.DataInizioVal : c.DataAss;
    if (livello.isEmpty() || !DataValida(giorno))
        return 0;
    return std::max(0, TKVTMinimiRetributivi().Trova(livello, giorno).GiorniDiPreavviso);
}

QDate KVTFineObbligoContributivo(const SKVTCessazioneRegistrata& fine)
{
    if (fine.Preavviso != TKVTEsitoPreavviso::Pagato || !DataValida(fine.Data))
        return fine.Data;
    // Only a notice paid in lieu moves the end. The epsilon stops floating noise from rounding up
    // a whole count: 15.0 adds 15 days, 7.5 adds 8.
    return fine.Data.addDays(static_cast<qint64>(std::ceil(fine.GiorniIndennita - 1e-9)));
}

QString KVTVocePreavvisoTrattenuto()
{
    return QStringLiteral("_PREAVVISO");
}

QString KVTDescrizioneVoce(const QString& voce, const QString& descrizione, bool donna)
{
    // Matching is trimmed and ignores letter case. Both upper and lower forms are replaced,
    // because the description may come in either case.
    if (!donna || voce.trimmed().compare(KVTVocePreavvisoTrattenuto(), Qt::CaseInsensitive) != 0)
        return descrizione;
    QString lei = descrizione;
    lei.replace(QStringLiteral("DEL LAVORATORE"), QStringLiteral("DELLA LAVORATRICE"));
    lei.replace(QStringLiteral("del lavoratore"), QStringLiteral("della lavoratrice"));
    return lei;
}

QString KVTTestoEsitoPreavviso(const SKVTCessazioneRegistrata& fine, bool donna)
{
    const QString giorni = QStringLiteral("%1 giorni di calendario").arg(KVTNumeroItaliano(fine.GiorniPreavviso, 2, true, true));
    switch (fine.Preavviso)
    {
    case TKVTEsitoPreavviso::Lavorato:
        return QStringLiteral("Il preavviso di ") + giorni + QStringLiteral(" è stato lavorato.");
    case TKVTEsitoPreavviso::Pagato:
        return QStringLiteral("Il preavviso di ") + giorni +
               QStringLiteral(" non è stato lavorato: è pagato con l'indennità sostitutiva nell'ultimo prospetto paga.");
    case TKVTEsitoPreavviso::Trattenuto:
        return QStringLiteral("Il preavviso di ") + giorni +
               QStringLiteral(" non è stato lavorato: l'indennità di mancato preavviso è dovuta ") +
               (donna ? QStringLiteral("dalla lavoratrice") : QStringLiteral("dal lavoratore")) +
               QStringLiteral(" ed è trattenuta dalle competenze di fine rapporto.");
    case TKVTEsitoPreavviso::Rinunciato:
        return QStringLiteral("Il datore di lavoro rinuncia al preavviso di ") + giorni +
               QStringLiteral(": non è dovuta alcuna indennità.");
    case TKVTEsitoPreavviso::NonDovuto:
        break;
    }
    // NonDovuto, and any unlisted value, gives an empty string, which the papers read as no notice
    // line.
    return QString();
}
