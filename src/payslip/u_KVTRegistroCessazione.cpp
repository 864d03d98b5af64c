#include "u_KVTRegistroCessazione.h"

#include "U_kvtcalcolo_passo.h"
#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTFrazioneMese.h"
#include "u_KVTUltimoGiorno.h"
#include "u_KVTLiquidazioneCessazione.h"
#include "u_KVTMovimenti.h"
#include "u_KVTUtils.h"

#include <algorithm>

namespace
{
QDate PrimoDelMese(const QDate& data)
{
    return QDate(data.year(), data.month(), 1);
}

/// Runs one statement of the commands; a database that cannot be reached is an error too.
void Esegui(const QString& sql, const QVariantList& parametri)
{
    if (!TKVTDatabase().Query(sql, 1, parametri))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
}

/// DataLic of every revision of the contract.
void ScriviDataLicenziamento(const QString& numContratto, const QDate& data)
{
    Esegui(QStringLiteral("UPDATE tb_Contratti SET DataLic = ? WHERE NumContratto = ?"), {data, numContratto});
}

/// The Sunday that starts the Sunday-to-Saturday week of the date.
QDate DomenicaDellaSettimana(const QDate& data)
{
    return TKVTDate(7).LimiteSettimana(data, 0).Data;
}

void AssegnaCompetenza(const SKVTDatiContratto& contratto, const QDate& dal, const QDate& al)
{
    if (!TKVTMovimenti().AssegnaCompetenza(contratto, QString(), dal, al))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
}

const QString kColonneMovimento =
    QStringLiteral("Contratto_Num, Data, MovimentiTipi_Codice, Quantita, QuantitaOriginale, EffettoRivalutazione, "
                   "Deposito, SettCompetenzaContr, MeseCompetenzaContr, AnnoCompetenzaContr, Speciale, Nascosto, "
                   "Imponibile, Azzerato, Automatico");

/// The header of the contract's month as stored; throws when the month has none.
SKVTCedolino Intestazione(const QString& numContratto, const QDate& mese)
{
    const SKVTCedolino h = TKVTCedolino().CaricaCedolino(numContratto, mese);
    if (h.Contratti_Num.isEmpty())
        throw EKVTDatabase(QStringLiteral("il cedolino di ") + TKVTCedolino::NomeMese(mese) +
                           QStringLiteral(" non esiste"));
    return h;
}

void SalvaIntestazione(const SKVTDatiContratto& contratto, const SKVTCedolino& h)
{
    if (!TKVTCedolino().SalvaCedolino(contratto, h, true))
        throw EKVTDatabase(QStringLiteral("il cedolino di ") + TKVTCedolino::NomeMese(h.Data) +
                           QStringLiteral(" non è stato salvato"));
}

/// The note `testo` with the end's line `riga` in front of it.
QString ConRiga(const QString& riga, const QString& testo)
{
    return riga + QStringLiteral("\r\n") + testo;
}

/// The note `testo` without the first occurrence of each line of `righe`, trimmed of blanks and
/// line breaks at both ends.
QString SenzaRighe(QString testo, const QStringList& righe)
{
    for (const QString& riga : righe)
        if (const qsizetype i = testo.indexOf(riga); i >= 0)
            testo.remove(i, riga.size());
    static const QString kSpazi = QStringLiteral(" \t\r\n");
    qsizetype inizio = 0, fine = testo.size();
    while (inizio < fine && kSpazi.contains(testo[inizio]))
        ++inizio;
    while (fine > inizio && kSpazi.contains(testo[fine - 1]))
        --fine;
    return testo.mid(inizio, fine - inizio);
}

/// The hidden monthly-value rows of the month of `fine`, which a month issued after the end put on
/// the end's day when it came before the 15th, back on the 15th, where issuing the month of a
/// relationship that goes on puts them.
void SpostaValoriMensili(const QString& numContratto, const QDate& fine)
{
    const QDate quindici(fine.year(), fine.month(), 15);
    if (fine >= quindici)
        return;
    Esegui(QStringLiteral("UPDATE tb_Movimenti SET Data = ? WHERE Contratto_Num = ? AND Data = ? AND Speciale = 1 AND "
                          "Nascosto = 1 AND MovimentiTipi_Codice IN (SELECT Codice FROM tb_MovimentiTipi WHERE "
                          "Categoria = 'VALORE_MENSILE_AUTOMATICO' OR Categoria = 'VALORE_MENSILE') AND NOT EXISTS "
                          "(SELECT 1 FROM tb_Movimenti q WHERE q.Contratto_Num = tb_Movimenti.Contratto_Num AND "
                          "q.Data = ? AND q.MovimentiTipi_Codice = tb_Movimenti.MovimentiTipi_Codice AND "
                          "q.Speciale = 1)"),
           {quindici, numContratto, fine, quindici});
}

/// The last day of the contract's newest month issued; null when it has none.
QDate FineDelMeseEmesso(const QString& numContratto)
{
    TKVTDatabase db;
    if (!db.Apri(QStringLiteral("SELECT MAX(Data) FROM tb_Cedolini WHERE Contratti_Num = ?"), {numContratto}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    if (db.Eof() || db.Fields(0).IsNull())
        return QDate();
    return PrimoDelMese(db.Fields(0).AsDate()).addMonths(1).addDays(-1);
}

/// The hours of a notice paid in lieu, day by day.
void ScriviOre(const QString& numContratto, const QList<SKVTOrePreavviso>& ore)
{
    for (const SKVTOrePreavviso& o : ore)
        Esegui(QStringLiteral("INSERT INTO tb_CessazioniOre (Contratto_Num, Data, Minuti, Anno, Mese, Settimana) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {numContratto, o.Data, o.Minuti, o.Anno, o.Mese, o.Settimana});
}
} // namespace

bool TKVTRegistroCessazione::Lavoratrice(const SKVTDatiContratto& c)
{
    QString sesso = c.Dipendente.Sesso.trimmed();
    if (sesso.isEmpty() && !c.Dipendente.Codice.trimmed().isEmpty())
    {
        TKVTDatabase db;
        if (db.Apri(QStringLiteral("SELECT Sesso FROM tb_Anagrafiche WHERE Codice = ?"), {c.Dipendente.Codice}) &&
            !db.Eof())
            sesso = db.Fields(0).AsString().trimmed();
    }
    return sesso.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0;
}


SKVTFineLetta TKVTRegistroCessazione::Leggi(const SKVTDatiContratto& contratto, const QDate& meseMostrato,
                                            const QDate& data)
{
    const QString& n = contratto.NumContratto;
    SKVTFineLetta letta;
    TKVTContratti contratti;
    const SKVTDatiContratto inVigore = contratti.CaricaContratto(n, data, 0, false, false, data, false);
    letta.Contratto = inVigore.NumContratto.isEmpty() ? contratto : inVigore;
    letta.Contratto.DataLic = data;
    letta.Data = data;
    letta.MeseMostrato = PrimoDelMese(meseMostrato);
    letta.GiorniProva = KVTGiorniProva(letta.Contratto);
    letta.GiorniPreavvisoLivello = KVTGiorniPreavvisoLivello(letta.Contratto);
    letta.Donna = Lavoratrice(contratto);

    TKVTDatabase db;
    const auto data0 = [&](const QString& sql, const QVariantList& parametri)
    {
        if (!db.Apri(sql, parametri))
            throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
        return db.Eof() || db.Fields(0).IsNull() ? QDate() : db.Fields(0).AsDate();
    };
    // The end already recorded, with its cause; the newest month issued.
    if (const QDate gia = data0(QStringLiteral("SELECT MAX(DataLic) FROM tb_Contratti WHERE NumContratto = ? AND "
                                               "DataLic > DataAss"),
                                {n});
        gia.isValid() && gia > DataNulla())
    {
        SKVTDatiContratto finito = letta.Contratto;
        finito.DataLic = gia;
        letta.GiaLicenziato = gia;
        letta.CausaRegistrata = KVTCausaCessazioneRegistrata(finito);
    }
    letta.UltimoMese = data0(QStringLiteral("SELECT MAX(Data) FROM tb_Cedolini WHERE Contratti_Num = ?"), {n});
    if (letta.UltimoMese.isValid())
        letta.UltimoMese = PrimoDelMese(letta.UltimoMese);

    // Compulsory maternity: the last day before the end, and the leave that reaches the end's day
    // or comes after it, from its first day (the first after the last day of work before it).
    const QString mat = QStringLiteral(" FROM tb_Movimenti WHERE Contratto_Num = ? AND MovimentiTipi_Codice = 'MAT' "
                                       "AND Speciale = 0 AND (Deposito = 0 OR Deposito IS NULL) AND Data ");
    letta.UltimaMaternita = data0(QStringLiteral("SELECT MAX(Data)") + mat + QStringLiteral("< ?"), {n, data});
    if (const QDate dopo = data0(QStringLiteral("SELECT MIN(Data)") + mat + QStringLiteral(">= ?"), {n, data});
        dopo.isValid())
    {
        const QDate lavoro =
            data0(QStringLiteral("SELECT MAX(Data) FROM tb_Movimenti WHERE Contratto_Num = ? AND MovimentiTipi_Codice "
                                 "= 'ORD' AND Speciale = 0 AND (Deposito = 0 OR Deposito IS NULL) AND Data < ?"),
                  {n, dopo});
        letta.MaternitaInCorso =
            data0(QStringLiteral("SELECT MIN(Data)") + mat + QStringLiteral("> ?"), {n, lavoro.isValid() ? lavoro : DataNulla()});
    }

    // The notice typed in the grid up to the end, within the longest notice (twice 30 days),
    // whatever month holds it; the decision keeps the days within the notice of the cause said.
    if (!db.Apri(QStringLiteral("SELECT DISTINCT Data FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                                "MovimentiTipi_Codice = 'INDPRE' AND Speciale = 0 AND (Deposito = 0 OR Deposito IS "
                                "NULL) AND Data >= ? AND Data <= ? ORDER BY Data"),
                 {n, data.addDays(-59), data}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    for (db.First(); !db.Eof(); db.Next())
        letta.PreavvisoInserito.append(db.Fields(0).AsDate());

    // The relationship's last day as it stands without this end: a fixed term's term.
    SKVTDatiContratto senzaFine = letta.Contratto;
    senzaFine.DataLic = DataNulla();
    if (const QDate ultimo = KVTUltimoGiornoRapporto(senzaFine); ultimo.isValid() && ultimo > DataNulla())
        letta.UltimoGiorno = ultimo;

    // The revisions after the end, whose timetables the notice's days take.
    if (!db.Apri(QStringLiteral("SELECT DISTINCT DataInizioVal FROM tb_Contratti WHERE NumContratto = ? AND "
                                "DataInizioVal > ? ORDER BY DataInizioVal"),
                 {n, data}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    for (db.First(); !db.Eof(); db.Next())
    {
        const QDate inizio = db.Fields(0).AsDate();
        letta.RevisioniSuccessive.append(contratti.CaricaContratto(n, inizio, 0, false, false, inizio, false));
    }
    return letta;
}

void TKVTRegistroCessazione::Registra(const SKVTDatiContratto& licenziato, const SKVTCessazione& fine,
                                      const QDate& meseMostrato)
{
    const QString n = licenziato.NumContratto;
    const QDate data = licenziato.DataLic;
    ScriviDataLicenziamento(n, data);
    AssegnaCompetenza(licenziato, fine.CompetenzaDal, data);

    // The rest of the month: its ordinary movements are kept aside for the undo, then removed;
    // what the removal leaves (opening balances, accruals, monthly values) is not kept aside.
    Esegui(QStringLiteral("DELETE FROM tb_MovimentiLicenziamento WHERE Contratto_Num = ?"), {n});
    if (fine.RestoDal.isValid())
    {
        const QVariantList resto{n, fine.RestoDal, fine.RestoAl};
        Esegui(QStringLiteral("INSERT INTO tb_MovimentiLicenziamento (ID_Giorni, DataLic, ") + kColonneMovimento +
                   QStringLiteral(") SELECT ID_Giorni, ?, ") + kColonneMovimento +
                   QStringLiteral(" FROM tb_Movimenti WHERE Contratto_Num = ? AND Data >= ? AND Data <= ?"),
               QVariantList{data} + resto);
        SKVTWizardMovimenti w = InizializzaWizardMovimenti();
        w.Dal = fine.RestoDal;
        w.Al = fine.RestoAl;
        w.Contratto = licenziato;
        w.Criterio = 0;
        w.Operazione = 0;
        TKVTMovimenti movimenti;
        if (!movimenti.OperazioniAutomatiche(w))
        {
            if (movimenti.Annullata())
                throw Annullato{}; // said once the unit has ended
            throw EKVTDatabase(QStringLiteral("le righe del resto del mese non sono state tolte"));
        }
        Esegui(QStringLiteral("DELETE FROM tb_MovimentiLicenziamento WHERE Contratto_Num = ? AND ID_Giorni IN "
                              "(SELECT ID_Giorni FROM tb_Movimenti WHERE Contratto_Num = ? AND Data >= ? AND "
                              "Data <= ?)"),
               QVariantList{n} + resto);
    }
    // The notice paid in lieu writes nothing in the grid: the computation of the end's month pays
    // it from the record, whatever the end's day holds.

    // The end as it was decided, which its undo reads back: the hours of a notice paid in lieu,
    // the end itself with the month whose note gets its line, and that line.
    Esegui(QStringLiteral("DELETE FROM tb_CessazioniOre WHERE Contratto_Num = ?"), {n});
    ScriviOre(n, fine.Ore);
    Esegui(QStringLiteral("DELETE FROM tb_CessazioniContratti WHERE Contratto_Num = ?"), {n});
    const QDate meseNota = fine.MeseNota.isValid() ? fine.MeseNota : PrimoDelMese(meseMostrato);
    Esegui(QStringLiteral("INSERT INTO tb_CessazioniContratti (Contratto_Num, DataLic, Causa, Preavviso, "
                          "GiorniPreavviso, GiorniIndennita, VoceIndennita, Nota, SenzaPreavviso, MeseNota, RestoTolto) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {n, data, static_cast<int>(fine.Causa), static_cast<int>(fine.Preavviso), fine.GiorniPreavviso,
            fine.GiorniIndennita, fine.VoceIndennita.isEmpty() ? QVariant() : QVariant(fine.VoceIndennita),
            fine.Nota, static_cast<int>(fine.SenzaPreavviso), meseNota, fine.RestoTolto ? 1 : 0});
    SKVTCedolino h = Intestazione(n, meseNota);
    h.Comunicazioni = ConRiga(fine.Nota, h.Comunicazioni);
    SalvaIntestazione(licenziato, h);
    if (!TKVTCedolino().RiapriCedolini(n, fine.MeseRiaperto))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
}

QString TKVTRegistroCessazione::NotaDelMese(const SKVTDatiContratto& contratto, const QDate& mese,
                                           const QString& nota)
{
    const QDate& data = contratto.DataLic;
    if (!KVTDataRapportoImpostata(data) || data <= contratto.DataAss || PrimoDelMese(data) != PrimoDelMese(mese))
        return nota;
    const SKVTCessazioneRegistrata fine = KVTCessazioneRegistrata(contratto.NumContratto, data);
    return fine.Presente && !fine.Nota.isEmpty() ? ConRiga(fine.Nota, nota) : nota;
}

QDate TKVTRegistroCessazione::MeseRiaperto(const QString& numContratto, const SKVTCessazioneRegistrata& fine,
                                           const QDate& mese)
{
    const QDate meseFine = PrimoDelMese(fine.Data);
    const QDate meseNota = NotaDellaCessazione(numContratto, fine).Data;
    QDate riaperto = std::min(PrimoDelMese(mese), meseFine);
    if (meseNota.isValid())
        riaperto = std::min(riaperto, PrimoDelMese(meseNota));
    return riaperto;
}

SKVTCedolino TKVTRegistroCessazione::NotaDellaCessazione(const QString& n, const SKVTCessazioneRegistrata& fine)
{
    // An end recorded before that month was recorded wrote its line in its own month or, recorded
    // from an earlier month, in that one: the newest month up to the end's that holds it. An end
    // recorded without its line wrote one of the lines any end writes.
    const QDate meseFine = PrimoDelMese(fine.Data);
    const QStringList righe = fine.Nota.isEmpty() ? KVTNoteCessazione(fine.Data) : QStringList{fine.Nota};
    QList<QDate> mesiNota{fine.MeseNota};
    if (!fine.MeseNota.isValid())
    {
        mesiNota.clear();
        TKVTDatabase db;
        if (!db.Apri(QStringLiteral("SELECT Data FROM tb_Cedolini WHERE Contratti_Num = ? AND Data <= ? ORDER BY "
                                    "Data DESC"),
                     {n, meseFine}))
            throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
        for (db.First(); !db.Eof(); db.Next())
            mesiNota.append(PrimoDelMese(db.Fields(0).AsDate()));
    }
    // The end's own month gets the line also when it is issued after the end: a month before it
    // holding the line is the one the end was recorded from.
    SKVTCedolino piuRecente, delMeseFine;
    for (const QDate& candidato : std::as_const(mesiNota))
    {
        SKVTCedolino letto = TKVTCedolino().CaricaCedolino(n, candidato);
        if (letto.Contratti_Num.isEmpty())
            continue;
        letto.Data = PrimoDelMese(candidato);
        if (piuRecente.Contratti_Num.isEmpty())
            piuRecente = letto;
        const bool riga = std::any_of(righe.cbegin(), righe.cend(),
                                      [&](const QString& r) { return letto.Comunicazioni.contains(r); });
        if (riga && (letto.Data != meseFine || !fine.MeseNota.isNull()))
            return letto;
        if (riga)
            delMeseFine = letto;
    }
    SKVTCedolino trovato = !delMeseFine.Contratti_Num.isEmpty() ? delMeseFine : piuRecente;
    if (trovato.Contratti_Num.isEmpty())
        trovato.Data = QDate();
    return trovato;
}

void TKVTRegistroCessazione::Annulla(const SKVTDatiContratto& contratto, const SKVTDatiContratto& riassunto,
                                     const SKVTCessazioneRegistrata& fine, const QDate& mese)
{
    const QString n = contratto.NumContratto;
    const QDate precedente = contratto.DataLic;
    // What the computation of the end's month booked lies in that month, whichever month the undo
    // is made from.
    const QDate meseFine = PrimoDelMese(precedente);
    const int m = meseFine.month();
    const int a = meseFine.year();
    TKVTCedolino cedolini;
    // The month whose note got the end's line, found before the record goes.
    SKVTCessazioneRegistrata registrata = fine;
    registrata.Data = precedente;
    SKVTCedolino h = NotaDellaCessazione(n, registrata);
    const QDate meseNota = h.Data;
    ScriviDataLicenziamento(n, DataNulla());
    Esegui(QStringLiteral("DELETE FROM tb_CessazioniOre WHERE Contratto_Num = ?"), {n});
    Esegui(QStringLiteral("DELETE FROM tb_CessazioniContratti WHERE Contratto_Num = ?"), {n});

    // The end's line out of that month's note. Where the line is not found only the trimming
    // happens. The end's month counts its working days as a contract that goes on; a month before
    // it keeps its count, which the end did not change.
    const QStringList righe = fine.Nota.isEmpty() ? KVTNoteCessazione(precedente) : QStringList{fine.Nota};
    if (meseNota.isValid())
    {
        h.Comunicazioni = SenzaRighe(h.Comunicazioni, righe);
        if (!cedolini.SalvaCedolino(riassunto, h, meseNota == meseFine))
            throw EKVTDatabase(QStringLiteral("il cedolino di ") + TKVTCedolino::NomeMese(meseNota) +
                               QStringLiteral(" non è stato salvato"));
    }
    if (meseNota != meseFine)
        if (SKVTCedolino delMese = cedolini.CaricaCedolino(n, meseFine); !delMese.Contratti_Num.isEmpty())
        {
            // Issued after the end, the end's month got the line too (NotaDelMese).
            delMese.Comunicazioni = SenzaRighe(delMese.Comunicazioni, righe);
            if (!cedolini.SalvaCedolino(riassunto, delMese, true))
                throw EKVTDatabase(QStringLiteral("il cedolino di ") + TKVTCedolino::NomeMese(meseFine) +
                                   QStringLiteral(" non è stato salvato"));
        }

    // The indemnity an end recorded by an earlier release forced, with its row on its day.
    if (fine.RigaIndennita.isValid() && !fine.VoceIndennita.isEmpty())
    {
        cedolini.RimuoviForzatura(n, m, a, fine.VoceIndennita);
        Esegui(QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Data = ? AND "
                              "MovimentiTipi_Codice = ? AND Speciale = 0 AND (Deposito = 0 OR Deposito IS NULL)"),
               {n, fine.RigaIndennita, fine.VoceIndennita});
    }
    // What the computation of the end's month booked for the settlement, item by item of its list.
    // Settled on the end's day, the month's hidden holiday and allowance rows lie there instead of
    // on their usual day, where the next computation books them again.
    const QDate liquidazione = TKVTCalcoloPasso::GiornoLiquidazione(contratto, m, a);
    const bool spostato = liquidazione != TKVTCalcoloPasso::GiornoLiquidazione(riassunto, m, a);
    QVariantList codici; // the hidden rows of the settlement day
    for (const SKVTVoceLiquidazione& voce : TKVTLiquidazioneCessazione::Voci())
    {
        const QString codice = TKVTLiquidazioneCessazione::Codice(voce, contratto);
        switch (voce.Dove)
        {
        case TKVTDoveLiquidazione::Forzatura:
            cedolini.RimuoviForzatura(n, m, a, codice);
            break;
        case TKVTDoveLiquidazione::GiornoLiquidazione:
            codici << codice;
            break;
        case TKVTDoveLiquidazione::GiornoSpostato:
            if (spostato)
                codici << codice;
            break;
        case TKVTDoveLiquidazione::Quindici:
            Esegui(QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Data = ? AND Speciale = -1 AND "
                                  "(Deposito = 0 OR Deposito IS NULL) AND MovimentiTipi_Codice = ?"),
                   {n, QDate(a, m, 15), codice});
            break;
        case TKVTDoveLiquidazione::CoefficientiProvvisori:
            Esegui(QStringLiteral("DELETE FROM tb_TFRProvvisorio WHERE Contratto_Num = ? AND Anno = ? AND Mese = ?"),
                   {n, a, m});
            break;
        }
    }
    Esegui(QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Data = ? AND Speciale = 0 AND "
                          "Nascosto = 1 AND (Deposito = 0 OR Deposito IS NULL) AND MovimentiTipi_Codice IN (") +
               QStringList(codici.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')',
           QVariantList{n, liquidazione} + codici);

    // The movements the end removed, as they were, up to the relationship's last day as it now
    // stands (a fixed term's term: a row after it would only be refused) and only into a month still
    // issued (a month deleted since has none of its rows until it is issued again); a day that has
    // meanwhile got a row of the same type keeps it.
    const QDate ultimo = TKVTUltimoGiorno::Leggi(n);
    const QDate emessi = FineDelMeseEmesso(n);
    QVariantList parametri{n, precedente, emessi.isValid() ? emessi : DataNulla()};
    QString entro;
    if (ultimo.isValid())
    {
        entro = QStringLiteral("AND s.Data <= ? ");
        parametri << ultimo;
    }
    Esegui(QStringLiteral("INSERT INTO tb_Movimenti (ID_Giorni, ") + kColonneMovimento +
               QStringLiteral(") SELECT s.ID_Giorni, s.") +
               QString(kColonneMovimento).replace(QStringLiteral(", "), QStringLiteral(", s.")) +
               QStringLiteral(" FROM tb_MovimentiLicenziamento s WHERE s.Contratto_Num = ? AND s.DataLic = ? "
                              "AND s.Data <= ? ") +
               entro +
               QStringLiteral("AND NOT EXISTS (SELECT 1 FROM tb_Movimenti m WHERE m.ID_Giorni = s.ID_Giorni OR "
                              "(m.Contratto_Num = s.Contratto_Num AND m.Data = s.Data AND "
                              "m.MovimentiTipi_Codice = s.MovimentiTipi_Codice AND m.Speciale = s.Speciale AND "
                              "COALESCE(m.Deposito, 0) = COALESCE(s.Deposito, 0)))"),
           parametri);
    Esegui(QStringLiteral("DELETE FROM tb_MovimentiLicenziamento WHERE Contratto_Num = ?"), {n});

    // A month issued after the end got no rows after it, and its monthly values on the end's day: they
    // go back to their usual day. Its days after the former end get the rows issuing the month gives
    // them as the relationship's last day moves (TKVTUltimoGiorno, the undo's command).
    QDate riaperto = std::min(mese, meseFine);
    if (!fine.RestoTolto)
        SpostaValoriMensili(n, precedente);
    AssegnaCompetenza(riassunto, DomenicaDellaSettimana(precedente), precedente);

    // Every month the undo changed, and every later one, open again.
    if (meseNota.isValid())
        riaperto = std::min(riaperto, meseNota);
    if (!cedolini.RiapriCedolini(n, riaperto))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
}


void TKVTRegistroCessazione::CompletaOre(const SKVTDatiContratto& contratto, int mese, int anno)
{
    const QDate& data = contratto.DataLic;
    if (!data.isValid() || data <= contratto.DataAss || data.month() != mese || data.year() != anno)
        return;
    const SKVTCessazioneRegistrata fine = KVTCessazioneRegistrata(contratto.NumContratto, data);
    if (!fine.Presente || fine.Preavviso != TKVTEsitoPreavviso::Pagato || fine.GiorniIndennita <= 0)
        return;
    TKVTDatabase db;
    if (!db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_CessazioniOre WHERE Contratto_Num = ?"),
                 {contratto.NumContratto}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    if (!db.Eof() && db.Fields(0).AsInteger() > 0)
        return;
    const SKVTFineLetta letta = Leggi(contratto, QDate(anno, mese, 1), data);
    ScriviOre(contratto.NumContratto, TKVTRegoleCessazione(letta).OrePreavviso(fine.GiorniIndennita));
}
