#include "u_KVTDatiStorici.h"

#include "U_kvtcontratti.h"
#include "u_KVTPermessi.h"

#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTInterazione.h"
#include "u_KVTMesiBloccati.h"
#include "u_KVTMovimenti.h"
#include "u_KVTPresaInCarico.h"
#include "u_KVTValoriMese.h"

#include <cmath>
#include <memory>

namespace
{
/// The dates of the opening balances, from the contract's first managed day.
struct DateStorico
{
    QDate D1; ///< 15 December of the year before
    QDate D2; ///< the 15th of the month before
    QDate D3; ///< the last day of the month before
};

DateStorico Date(const QDate& dataIni)
{
    const QDate mesePrima = dataIni.addMonths(-1);
    return {QDate(dataIni.year() - 1, 12, 15), QDate(mesePrima.year(), mesePrima.month(), 15),
            QDate(mesePrima.year(), mesePrima.month(), 1).addMonths(1).addDays(-1)};
}

bool Rifiutato(const SKVTDatiStorici& dati)
{
    return dati.Contratto.NumContratto.isEmpty() || !dati.DataInizioVal.isValid() || dati.DataInizioVal <= DataNulla();
}

/// The minutes of a row of hours given as 0 (a row of 0 minutes would be read as the timetable's).
constexpr double kNessunMinuto = 1e-08;

const QString kCondizioneRiga =
    QStringLiteral(" WHERE Deposito = 1 AND Voce = ? AND Contratto_Num = ? AND Mese = ? AND Anno = ?");
} // namespace

std::optional<SKVTStoricoNonAmmesso> TKVTDatiStorici::ValoreNonAmmesso(const SKVTDatiStorici& d)
{
    using Campo = TKVTCampoStorico;
    const TKVTValoriMese valori(d.DataIni);
    using Verifica = QString (TKVTValoriMese::*)(const QString&, double) const;
    struct Numero
    {
        Campo campo;
        const char* nome; // as the contracts window names it
        std::optional<double> valore;
        Verifica verifica;
    };
    const Numero numeri[] = {
        {Campo::TFRMaturatoAnnoPrecedente, "TFR maturato fino all'anno preced.", d.TFRMaturatoAnnoPrecedente,
         &TKVTValoriMese::Importo},
        {Campo::TFRMaturatoAnnoCorrente, "TFR maturato anno corrente", d.TFRMaturatoAnnoCorrente,
         &TKVTValoriMese::Importo},
        {Campo::TFRAnticipato, "TFR anticipato anno corrente", d.TFRAnticipato, &TKVTValoriMese::Importo},
        {Campo::TredicesimaMaturata, "Importo tredicesima maturato", d.TredicesimaMaturata, &TKVTValoriMese::Importo},
        {Campo::FerieAccantonate, "Ferie accantonate", d.FerieAccantonate, &TKVTValoriMese::SaldoFerie},
        {Campo::TotRetribNetta, "Totale retrib. ricevuta netta", d.TotRetribNetta, &TKVTValoriMese::Importo},
        {Campo::TotContributiVersati, "Totale contributi versati", d.TotContributiVersati, &TKVTValoriMese::Importo},
        {Campo::LavoratoTrimestre, "Totale lavorato nel trimestre", d.LavoratoTrimestre, &TKVTValoriMese::OreTrimestre},
        {Campo::LavoratoUltimaSett, "Lavorato nell'ultima settimana", d.LavoratoUltimaSett,
         &TKVTValoriMese::OreSettimana},
        {Campo::MalattiaGoduta, "Malattia goduta nell'anno", d.MalattiaGoduta, &TKVTValoriMese::GiorniAnno},
        {Campo::TotRetribLorda, "Totale retribuzione lorda (netta più contributi versati)", d.TotRetribLorda,
         &TKVTValoriMese::Importo},
    };
    for (const Numero& n : numeri)
        if (n.valore)
            if (QString motivo = (valori.*n.verifica)(QString::fromUtf8(n.nome), *n.valore); !motivo.isEmpty())
                return SKVTStoricoNonAmmesso{n.campo, std::move(motivo)};
    return std::nullopt;
}

QString TKVTDatiStorici::RifiutoConContratto(const SKVTStoricoNonAmmesso& errato)
{
    return errato.Motivo + QStringLiteral("\r\n\r\nIl contratto e i suoi movimenti storici non sono stati salvati.");
}

SKVTIstruzioneSQL TKVTDatiStorici::EsisteElaborato(const QString& voce, const QString& numContratto, int mese,
                                                   int anno) const
{
    return {QStringLiteral("SELECT * FROM tb_Elaborato") + kCondizioneRiga, {voce.toUpper(), numContratto, mese, anno}};
}

SKVTIstruzioneSQL TKVTDatiStorici::InserisciElaborato(const QString& voce, const QString& categoria,
                                                      const QString& numContratto, int mese, int anno,
                                                      double importo) const
{
    return {
        QStringLiteral("INSERT INTO tb_Elaborato (Contratto_Num, Voce, Categoria, Mese, Anno, Riferimento, UM, "
                       "ImportoBase, Trattenute, Competenze, Deposito) VALUES (?, ?, ?, ?, ?, 1, 'VALUTA', 1, ?, ?, "
                       "1)"),
        {numContratto, voce.toUpper(), categoria.isNull() ? QStringLiteral("") : categoria, mese, anno,
         importo < 0 ? -importo : 0.0, importo < 0 ? 0.0 : importo}};
}

SKVTIstruzioneSQL TKVTDatiStorici::AggiornaElaborato(const QString& voce, const QString&, const QString& numContratto,
                                                     int mese, int anno, double importo) const
{
    const QVariantList riga{voce.toUpper(), numContratto, mese, anno};
    if (importo > 0)
        return {QStringLiteral("UPDATE tb_Elaborato SET Trattenute = 0, Competenze = ?") + kCondizioneRiga,
                QVariantList{importo} + riga};
    if (importo < 0)
        return {QStringLiteral("UPDATE tb_Elaborato SET Trattenute = ?, Competenze = 0") + kCondizioneRiga,
                QVariantList{-importo} + riga};
    return {QStringLiteral("DELETE FROM tb_Elaborato") + kCondizioneRiga, riga};
}

bool TKVTDatiStorici::Salva()
{
    if (Rifiutato(Dati))
        return false;
    if (!KVTLivelloConsente(TKVTAmbito::DatiAnagrafici))
    {
        KVTModificaConsentita(TKVTAmbito::DatiAnagrafici, QStringLiteral("TKVTDatiStorici"),
                              QStringLiteral("CONTRATTI"));
        KVTInterazione().Messaggio(QStringLiteral("ERRORE: l'utente collegato può solo consultare i dati: i movimenti "
                                                  "storici del dipendente non sono stati salvati."),
                                   TKVTTipoMessaggio::Errore);
        return false;
    }
    if (const std::optional<SKVTStoricoNonAmmesso> errato = ValoreNonAmmesso(Dati))
    {
        KVTInterazione().Messaggio(errato->Motivo + QStringLiteral("\r\n\r\nI movimenti storici del dipendente non "
                                                                   "sono stati salvati."),
                                   TKVTTipoMessaggio::Avviso);
        return false;
    }
    const SKVTDatiStorici& d = Dati;
    const QString numero = d.Contratto.NumContratto;
    const DateStorico date = Date(d.DataIni);

    // The balances count in every month of the contract: they are written under the locks of the
    // months from theirs to the month after the newest (TKVTMesiBloccati), so a month another
    // workstation is computing, or a deletion of the contract, is waited for, and no month is
    // computed while they change.
    TKVTMesiBloccati mesi(numero, date.D1);
    TKVTMovimenti movimenti;
    SKVTWizardMovimenti wizard = InizializzaWizardMovimenti();
    wizard.Contratto = d.Contratto;
    wizard.Criterio = 0;
    wizard.Operazione = 2;
    wizard.Deposito = 1;
    wizard.Nascosto = 1;
    // Hours given as 0 are stored as a row of no time: a quantity of 0 would stand for the day's
    // scheduled minutes.
    const auto minuti = [](double ore) { return ore != 0 ? ore * 60 : kNessunMinuto; };
    const auto scrivi = [&](const QString& codice, const QDate& data, double quantita)
    {
        wizard.Dal = data;
        wizard.Al = data;
        wizard.MovimentiTipi_Codice = codice;
        wizard.Quantita = quantita;
        return movimenti.OperazioniAutomatiche(wizard);
    };
    const auto riga = [&](const QString& voce, const QString& categoria, double importo)
    {
        TKVTDatabase db;
        const SKVTIstruzioneSQL esiste = EsisteElaborato(voce, numero, date.D2.month(), date.D2.year());
        db.Apri(esiste.Testo, esiste.Parametri);
        // Nothing brought in writes no line: a contract not taken over has no "before" on its
        // yearly statement.
        if (db.RecordCount() == 0 && importo == 0)
            return true;
        const SKVTIstruzioneSQL scrittura =
            db.RecordCount() > 0
                ? AggiornaElaborato(voce, categoria, numero, date.D2.month(), date.D2.year(), importo)
                : InserisciElaborato(voce, categoria, numero, date.D2.month(), date.D2.year(), importo);
        return db.Query(scrittura.Testo, 1, scrittura.Parametri);
    };

    {
        // The row of the days before the take-over that the computation of the take-over month
        // wrote from the timetable stays: it is what that month counted, until it is computed
        // again (hours typed here for those days replace it).
        TKVTDatabase db;
        if (!db.Query(QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Deposito = 1 AND "
                                     "(COALESCE(Automatico, 0) <> 1 OR MovimentiTipi_Codice <> 'ORD')"),
                      1, {numero}) ||
            !db.Query(QStringLiteral("UPDATE tb_Contratti SET GiorniPresaDenunciati = ? WHERE NumContratto = ?"), 1,
                      {d.GiorniPresaDenunciati ? 1 : 0, numero}))
            return false;
    }
    // With a January take-over the current year has no TFR of its own (D2 is D1).
    const bool annoCorrente = date.D2 > date.D1;
    const bool ok =
        (d.TFRMaturatoAnnoPrecedente <= 0 || scrivi(QStringLiteral("_TFR"), date.D1, d.TFRMaturatoAnnoPrecedente)) &&
        (!annoCorrente || d.TFRMaturatoAnnoCorrente <= 0 ||
         scrivi(QStringLiteral("_TFR"), date.D2, d.TFRMaturatoAnnoCorrente)) &&
        (!annoCorrente || d.TFRAnticipato <= 0 || scrivi(QStringLiteral("TFR"), date.D2, d.TFRAnticipato)) &&
        (d.FerieAccantonate == 0 || scrivi(QStringLiteral("_FER"), date.D2, d.FerieAccantonate)) &&
        (d.TredicesimaMaturata <= 0 || scrivi(QStringLiteral("_TREDICESIMA"), date.D2, d.TredicesimaMaturata)) &&
        (!d.LavoratoTrimestre || *d.LavoratoTrimestre < 0 ||
         scrivi(QStringLiteral("ORD"), date.D2, minuti(*d.LavoratoTrimestre))) &&
        (d.MalattiaGoduta <= 0 || scrivi(QStringLiteral("MAL"), date.D2, d.MalattiaGoduta)) &&
        riga(QStringLiteral("ORD"), QStringLiteral("LAVORATO"), d.TotRetribLorda) &&
        riga(QStringLiteral("_CONTRIBUTI"), QStringLiteral(""), d.TotRetribNetta - d.TotRetribLorda) &&
        // Days already declared elsewhere bring no hours into the week across the take-over.
        (!d.LavoratoUltimaSett || *d.LavoratoUltimaSett < 0 || d.GiorniPresaDenunciati ||
         scrivi(QStringLiteral("ORD"), date.D3, minuti(*d.LavoratoUltimaSett)));
    if (!ok)
        return false;
    mesi.Commit();
    return true;
}

bool TKVTDatiStorici::SalvaConContratto(TKVTContratti& contratti, const SKVTDatiContratto& contratto)
{
    // A number out of range stops the save before the contract's checks and questions.
    if (const std::optional<SKVTStoricoNonAmmesso> errato = ValoreNonAmmesso(Dati))
    {
        KVTInterazione().Messaggio(RifiutoConContratto(*errato), TKVTTipoMessaggio::Avviso);
        return false;
    }
    std::unique_ptr<IKVTProgresso> progresso;
    const bool salvato = contratti.SalvaContratto(
        contratto, Dati.DataIni.isValid() ? Date(Dati.DataIni).D1 : contratto.DataInizioVal,
        [&](const SKVTDatiContratto& salvato)
        {
            progresso = KVTInterazione().NuovoProgresso();
            progresso->Avvia(QStringLiteral("Esecuzione operazioni in corso. Attendere"), 0);
            // The unit commits whole or not at all: nothing to stop on the way.
            progresso->SenzaAnnulla();
            progresso->Avanza(QStringLiteral("Salvataggio dei dati del contratto in corso..."));
            Dati.Contratto = salvato;
            if (!Salva())
                throw EKVTDatabase(QStringLiteral("i movimenti storici del dipendente non sono stati scritti"));
        });
    if (salvato)
        Dati.Contratto = contratti.ContrattoSalvato();
    return salvato;
}

bool TKVTDatiStorici::Carica()
{
    if (Rifiutato(Dati))
        return false;
    const QString numero = Dati.Contratto.NumContratto;
    const DateStorico date = Date(Dati.DataIni);
    TKVTDatabase db;
    // The row stored for a balance, none when none was stored.
    const auto indicato = [&](const char* codice, const QDate& data) -> std::optional<double>
    {
        db.Apri(QStringLiteral("SELECT Quantita FROM tb_Movimenti WHERE Deposito = 1 AND MovimentiTipi_Codice = ? AND "
                               "Contratto_Num = ? AND Data = ? AND COALESCE(Automatico, 0) <> 1 ORDER BY ID_Giorni"),
                {QString::fromLatin1(codice), numero, data});
        if (db.RecordCount() == 0)
            return std::nullopt;
        db.First();
        return db.FieldByName(QStringLiteral("Quantita")).AsFloat();
    };
    const auto movimento = [&](const char* codice, const QDate& data) { return indicato(codice, data).value_or(0); };
    const auto ore = [&](const char* codice, const QDate& data) -> std::optional<double>
    {
        if (const std::optional<double> minuti = indicato(codice, data))
            return std::fabs(*minuti) <= kNessunMinuto ? 0.0 : *minuti / 60;
        return std::nullopt;
    };
    const auto riga = [&](const char* voce, const char* colonna)
    {
        const SKVTIstruzioneSQL s = EsisteElaborato(QString::fromLatin1(voce), numero, date.D2.month(), date.D2.year());
        db.Apri(s.Testo, s.Parametri);
        db.First();
        return db.FieldByName(QString::fromLatin1(colonna)).AsFloat();
    };

    SKVTDatiStorici& d = Dati;
    d.TFRMaturatoAnnoPrecedente = movimento("_TFR", date.D1);
    d.TFRAnticipato = movimento("TFR", date.D2);
    d.TFRMaturatoAnnoCorrente = date.D1 != date.D2 ? movimento("_TFR", date.D2) : 0;
    d.FerieAccantonate = movimento("_FER", date.D2);
    d.TredicesimaMaturata = movimento("_TREDICESIMA", date.D2);
    d.LavoratoTrimestre = ore("ORD", date.D2);
    d.LavoratoUltimaSett = ore("ORD", date.D3);
    d.MalattiaGoduta = movimento("MAL", date.D2);
    d.TotRetribLorda = riga("ORD", "Competenze");
    d.TotContributiVersati = riga("_CONTRIBUTI", "Trattenute");
    d.TotRetribNetta = d.TotRetribLorda - d.TotContributiVersati;
    db.Apri(QStringLiteral("SELECT MAX(GiorniPresaDenunciati) FROM tb_Contratti WHERE NumContratto = ?"), {numero});
    db.First();
    d.GiorniPresaDenunciati = !db.Eof() && db.Fields(0).AsInteger() != 0;
    return true;
}

void TKVTDatiStorici::ContaSettimanaPresaInCarico(const SKVTDatiContratto& contratto, int mese, int anno)
{
    const auto delMese = [&](const SKVTSettimanaPresaInCarico& s)
    { return s.Presente() && s.Sabato.month() == mese && s.Sabato.year() == anno; };
    // Any other month of any other contract is told by the revision alone, without a query.
    if (!delMese(KVTSettimanaPresaInCarico(contratto.DataIni, contratto.DataAss)))
        return;
    const QString numero = contratto.NumContratto;
    const SKVTSettimanaPresaInCarico s = KVTLeggiSettimanaPresaInCarico(numero);
    if (!delMese(s))
        return;
    const auto esegui = [](TKVTDatabase& db, const QString& sql, const QVariantList& parametri)
    {
        if (!db.Query(sql, 1, parametri))
            throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    };
    // The row of an earlier computation goes first: the flag, the hours typed in the opening
    // balances or the timetable may have changed since.
    TKVTDatabase db;
    esegui(db,
           QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Deposito = 1 AND Automatico = 1 AND "
                          "MovimentiTipi_Codice = 'ORD' AND Data = ?"),
           {numero, s.PrimaAl});
    if (s.GiaDenunciati || (s.OreRegistrate && s.OreDalloStorico))
        return;
    // The days before the take-over as the contract's timetable has them: the hours the worker
    // was due to work and was paid for by the earlier payroll.
    TKVTMovimenti movimenti;
    int minuti = 0;
    for (QDate giorno = s.PrimaDal; giorno <= s.PrimaAl; giorno = giorno.addDays(1))
        minuti += movimenti.OreGiorno(giorno, contratto);
    // Days without hours in the timetable are stored too (a row of 0, which no contribution
    // counts): the papers then say the week was counted whole.
    SKVTMovimento m = InizializzaMovimento();
    m.Contratto_Num = numero;
    m.Data = s.PrimaAl;
    m.MovimentiTipi_Codice = QStringLiteral("ORD");
    m.Quantita = minuti;
    m.Deposito = 1;
    m.Nascosto = 1;
    m.Automatico = 1;
    const SKVTIstruzioneSQL inserisci = movimenti.Inserisci(m);
    esegui(db, inserisci.Testo, inserisci.Parametri);
}
