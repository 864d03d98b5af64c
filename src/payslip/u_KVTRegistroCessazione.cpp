#include "u_KVTRegistroCessazione.h"

#include "U_kvtcalcolo_passo.h"
#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTMovimenti.h"
#include "u_KVTUtils.h"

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
    SKVTFineLetta letta;
    letta.Contratto = contratto;
    TKVTContratti contratti;
    if (const SKVTDatiContratto inVigore =
            contratti.CaricaContratto(contratto.NumContratto, data, 0, false, false, data, false);
        !inVigore.NumContratto.isEmpty())
    {
        letta.Contratto.OrariDiLavoro = inVigore.OrariDiLavoro;
        letta.Contratto.OrariDiLavoroCount = inVigore.OrariDiLavoroCount;
    }
    letta.Contratto.DataLic = data;
    letta.Data = data;
    letta.MeseMostrato = PrimoDelMese(meseMostrato);
    letta.GiorniProva = KVTGiorniProva(letta.Contratto);
    letta.GiorniPreavvisoLivello = KVTGiorniPreavvisoLivello(letta.Contratto);
    letta.Donna = Lavoratrice(contratto);
    TKVTDatabase db;
    const auto maternita = [&](const QString& sql)
    {
        if (!db.Apri(QStringLiteral("SELECT ") + sql +
                         QStringLiteral(" FROM tb_Movimenti WHERE Contratto_Num = ? AND MovimentiTipi_Codice = 'MAT' "
                                        "AND Speciale = 0 AND (Deposito = 0 OR Deposito IS NULL) AND Data ") +
                         (sql.startsWith(QLatin1String("MAX")) ? QStringLiteral("< ?") : QStringLiteral(">= ?")),
                     {contratto.NumContratto, data}))
            throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
        return db.Eof() || db.Fields(0).IsNull() ? QDate() : db.Fields(0).AsDate();
    };
    letta.UltimaMaternita = maternita(QStringLiteral("MAX(Data)"));
    letta.MaternitaInCorso = maternita(QStringLiteral("MIN(Data)"));
    if (!db.Apri(QStringLiteral("SELECT DISTINCT DataInizioVal FROM tb_Contratti WHERE NumContratto = ? AND "
                                "DataInizioVal > ? ORDER BY DataInizioVal"),
                 {contratto.NumContratto, data}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    for (db.First(); !db.Eof(); db.Next())
    {
        const QDate inizio = db.Fields(0).AsDate();
        letta.RevisioniSuccessive.append(
            contratti.CaricaContratto(contratto.NumContratto, inizio, 0, false, false, inizio, false));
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
    // The notice paid in lieu: a row of the indemnity on the end's day, its days forced in the
    // month.
    if (!fine.VoceIndennita.isEmpty())
    {
        SKVTWizardMovimenti w = InizializzaWizardMovimenti();
        w.Dal = data;
        w.Al = data;
        w.Contratto = licenziato;
        w.Operazione = 2;
        w.MovimentiTipi_Codice = fine.VoceIndennita;
        if (!TKVTMovimenti().OperazioniAutomatiche(w) ||
            !TKVTCedolino().ImpostaForzatura(n, data.month(), data.year(), fine.VoceIndennita, fine.GiorniIndennita,
                                             QStringLiteral("QTA")))
            throw EKVTDatabase(QStringLiteral("l'indennità sostitutiva del preavviso non è stata registrata"));
    }

    // The end as it was decided, which its undo reads back: the hours of a notice paid in lieu,
    // the end itself, and its line in front of the month's note.
    Esegui(QStringLiteral("DELETE FROM tb_CessazioniOre WHERE Contratto_Num = ?"), {n});
    for (const SKVTOrePreavviso& o : fine.Ore)
        Esegui(QStringLiteral("INSERT INTO tb_CessazioniOre (Contratto_Num, Data, Minuti, Anno, Mese, Settimana) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {n, o.Data, o.Minuti, o.Anno, o.Mese, o.Settimana});
    Esegui(QStringLiteral("DELETE FROM tb_CessazioniContratti WHERE Contratto_Num = ?"), {n});
    Esegui(QStringLiteral("INSERT INTO tb_CessazioniContratti (Contratto_Num, DataLic, Causa, Preavviso, "
                          "GiorniPreavviso, GiorniIndennita, VoceIndennita, Nota, SenzaPreavviso) VALUES (?, ?, ?, ?, "
                          "?, ?, ?, ?, ?)"),
           {n, data, static_cast<int>(fine.Causa), static_cast<int>(fine.Preavviso), fine.GiorniPreavviso,
            fine.GiorniIndennita, fine.VoceIndennita.isEmpty() ? QVariant() : QVariant(fine.VoceIndennita),
            fine.Nota, static_cast<int>(fine.SenzaPreavviso)});
    SKVTCedolino h = Intestazione(n, meseMostrato);
    h.Comunicazioni = fine.Nota + QStringLiteral("\r\n") + h.Comunicazioni;
    SalvaIntestazione(licenziato, h);
    if (!TKVTCedolino().RiapriCedolini(n, fine.MeseRiaperto))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
}

void TKVTRegistroCessazione::Annulla(const SKVTDatiContratto& contratto, const SKVTDatiContratto& riassunto,
                                     const SKVTCessazioneRegistrata& fine, const QDate& mese)
{
    const QString n = contratto.NumContratto;
    const QDate precedente = contratto.DataLic;
    const int m = mese.month();
    const int a = mese.year();
    TKVTCedolino cedolini;
    ScriviDataLicenziamento(n, DataNulla());
    Esegui(QStringLiteral("DELETE FROM tb_CessazioniOre WHERE Contratto_Num = ?"), {n});
    Esegui(QStringLiteral("DELETE FROM tb_CessazioniContratti WHERE Contratto_Num = ?"), {n});
    // The end's line; an end recorded without it wrote one of the lines any end writes.
    SKVTCedolino h = Intestazione(n, mese);
    h.Comunicazioni =
        SenzaRighe(h.Comunicazioni, fine.Nota.isEmpty() ? KVTNoteCessazione(precedente) : QStringList{fine.Nota});
    // The month's working days are those of a contract that goes on.
    SalvaIntestazione(riassunto, h);

    // The indemnity the end forced, with its row on the end's day.
    if (!fine.VoceIndennita.isEmpty())
    {
        cedolini.RimuoviForzatura(n, m, a, fine.VoceIndennita);
        Esegui(QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Data = ? AND "
                              "MovimentiTipi_Codice = ? AND Speciale = 0 AND (Deposito = 0 OR Deposito IS NULL)"),
               {n, precedente, fine.VoceIndennita});
    }
    // The payouts and settlement movements the computation of the end's month wrote.
    for (const QString& codice : {QStringLiteral("TFR"), QStringLiteral("TREDICESIMA"), QStringLiteral("FER")})
        cedolini.RimuoviForzatura(n, m, a, codice);
    const QDate liquidazione = TKVTCalcoloPasso::GiornoLiquidazione(contratto, m, a);
    QVariantList codici{QStringLiteral("FERLIC")};
    // Settled on the end's day, the month's hidden holiday and allowance rows lie there instead of
    // on their usual day, where the next computation books them again.
    if (liquidazione != TKVTCalcoloPasso::GiornoLiquidazione(riassunto, m, a))
        codici << QStringLiteral("FER") << contratto.IndennitaCodice.trimmed().toUpper();
    Esegui(QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Data = ? AND Speciale = 0 AND "
                          "Nascosto = 1 AND (Deposito = 0 OR Deposito IS NULL) AND MovimentiTipi_Codice IN (") +
               QStringList(codici.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')',
           QVariantList{n, liquidazione} + codici);
    Esegui(QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Data = ? AND Speciale = -1 AND "
                          "(Deposito = 0 OR Deposito IS NULL) AND MovimentiTipi_Codice = 'RIVTFR'"),
           {n, QDate(a, m, 15)});

    // The movements the end removed, as they were; a day that has meanwhile got a row of the same
    // type keeps it.
    Esegui(QStringLiteral("INSERT INTO tb_Movimenti (ID_Giorni, ") + kColonneMovimento +
               QStringLiteral(") SELECT s.ID_Giorni, s.") +
               QString(kColonneMovimento).replace(QStringLiteral(", "), QStringLiteral(", s.")) +
               QStringLiteral(" FROM tb_MovimentiLicenziamento s WHERE s.Contratto_Num = ? AND s.DataLic = ? "
                              "AND NOT EXISTS (SELECT 1 FROM tb_Movimenti m WHERE m.ID_Giorni = s.ID_Giorni OR "
                              "(m.Contratto_Num = s.Contratto_Num AND m.Data = s.Data AND "
                              "m.MovimentiTipi_Codice = s.MovimentiTipi_Codice AND m.Speciale = s.Speciale AND "
                              "COALESCE(m.Deposito, 0) = COALESCE(s.Deposito, 0)))"),
           {n, precedente});
    Esegui(QStringLiteral("DELETE FROM tb_MovimentiLicenziamento WHERE Contratto_Num = ?"), {n});
    AssegnaCompetenza(riassunto, DomenicaDellaSettimana(precedente), precedente);

    if (!cedolini.RiapriCedolini(n, mese))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
}
