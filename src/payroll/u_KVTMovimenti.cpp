#include "u_KVTMovimenti.h"

#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTImporti.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTMovimentiTipi.h"
#include "u_KVTPermessi.h"
#include "u_KVTPreavviso.h"
#include "u_KVTUtils.h"
#include "u_KVTValoriMese.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace
{
const QString kSorgente = QStringLiteral("TKVTMovimenti");
const QString kOrd = QStringLiteral("ORD");
/// Movements belong to the payslip months: only a user who may change them writes any. The
/// refusal is logged under "CEDOLINO <number>".
bool Consentito(const QString& numContratto)
{
    return KVTModificaConsentita(TKVTAmbito::Cedolini, kSorgente, QStringLiteral("CEDOLINO ") + numContratto);
}

/// A day not after 01/01/1900 is no day.
bool DataVuota(const QDate& data)
{
    return !data.isValid() || data <= DataNulla();
}

/// The Sunday-to-Saturday week of a date: weekdays numbered 1 Sunday .. 7 Saturday.
TKVTDate SettimanaDaDomenica()
{
    return TKVTDate(7);
}

/// The competence of a row by the rule of the closing Saturday: week of the year, month, year.
struct Competenza
{
    int Settimana = 0;
    int Mese = 0;
    int Anno = 0;
};

Competenza CompetenzaDelSabato(const QDate& data)
{
    TKVTDate d = SettimanaDaDomenica();
    const SKVTInfoData sabato = d.LimiteSettimana(data, 1);
    return {sabato.Settimana, sabato.Mese, sabato.Anno};
}

/// The condition that addresses an opening balance of a type: by day for "ORD", by the
/// calendar year of the day for any other type.
void CondizioneDeposito(const QString& codice, const QDate& data, QString& sql, QVariantList& parametri)
{
    if (codice == kOrd)
    {
        sql += QStringLiteral(" AND Data = ?");
        parametri << data;
    }
    else
    {
        sql += QStringLiteral(" AND Data >= ? AND Data <= ?");
        parametri << QDate(data.year(), 1, 1) << QDate(data.year(), 12, 31);
    }
}

bool Esegui(const SKVTIstruzioneSQL& istruzione)
{
    TKVTDatabase db;
    return db.Query(istruzione.Testo, 1, istruzione.Parametri);
}

/// The insert of one row with its competence week, month and year.
SKVTIstruzioneSQL InserisciConCompetenza(const SKVTMovimento& m, const Competenza& c)
{
    return {
        QStringLiteral("INSERT INTO tb_Movimenti (Contratto_Num, Data, MovimentiTipi_Codice, Quantita, "
                       "QuantitaOriginale, Deposito, SettCompetenzaContr, MeseCompetenzaContr, AnnoCompetenzaContr, "
                       "Speciale, Nascosto, Azzerato, Automatico) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {m.Contratto_Num, m.Data, m.MovimentiTipi_Codice.toUpper(), m.Quantita, m.Quantita, m.Deposito, c.Settimana,
         c.Mese, c.Anno, m.Speciale, m.Nascosto, m.Azzerato, m.Automatico}};
}

/// The competence month of a row by the rule of AssegnaCompetenza: the month of the Saturday that
/// closes its Sunday-to-Saturday week, or of that week's Sunday when the week holds the
/// relationship's last day (KVTUltimoGiornoRapporto) and that day falls in the Sunday's month.
/// `domenicaLicenziamento` is the Sunday of the last day's week.
QDate RiferimentoCompetenza(TKVTDate& date, const SKVTDatiContratto& contratto, const QDate& domenicaLicenziamento,
                            const QDate& data)
{
    const QDate domenica = date.LimiteSettimana(data, 0).Data;
    const QDate fineMese = QDate(domenica.year(), domenica.month(), 1).addMonths(1).addDays(-1);
    if (domenica == domenicaLicenziamento && KVTUltimoGiornoRapporto(contratto) <= fineMese)
        return domenica;
    return date.LimiteSettimana(data, 1).Data;
}

/// The insert of several rows in one statement: the columns and values of Inserisci, one group
/// of values per row; `riferimenti`, when given, the competence month of each row (its month and
/// year replace those of the closing Saturday).
SKVTIstruzioneSQL InserisciRighe(const QList<SKVTMovimento>& righe, const QList<QDate>& riferimenti = {})
{
    SKVTIstruzioneSQL tutte;
    for (qsizetype r = 0; r < righe.size(); ++r)
    {
        const SKVTMovimento& m = righe.at(r);
        Competenza c = CompetenzaDelSabato(m.Data);
        if (r < riferimenti.size())
        {
            c.Mese = riferimenti.at(r).month();
            c.Anno = riferimenti.at(r).year();
        }
        const SKVTIstruzioneSQL una = InserisciConCompetenza(m, c);
        const qsizetype valori = una.Testo.indexOf(QLatin1String(" VALUES "));
        if (tutte.Testo.isEmpty())
            tutte.Testo = una.Testo;
        else
            tutte.Testo += u',' + una.Testo.mid(valori + 7);
        tutte.Parametri += una.Parametri;
    }
    return tutte;
}

/// The ordinary rows (Speciale 0, not opening balances) of a contract's day.
QList<SKVTRigaGiorno> RigheGiorno(const QString& numero, const QDate& giorno)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT MovimentiTipi_Codice, Quantita, Azzerato FROM tb_Movimenti WHERE Contratto_Num = ? "
                           "AND Data = ? AND Speciale = 0 AND (Deposito = 0 OR Deposito IS NULL)"),
            {numero, giorno});
    QList<SKVTRigaGiorno> righe;
    for (db.First(); !db.Eof(); db.Next())
        righe.append({db.Fields(0).AsString(), db.Fields(1).AsFloat(), db.Fields(2).AsBoolean()});
    return righe;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Statements

SKVTIstruzioneSQL TKVTMovimenti::Inserisci(const SKVTMovimento& m) const
{
    return InserisciConCompetenza(m, CompetenzaDelSabato(m.Data));
}

SKVTIstruzioneSQL TKVTMovimenti::AggiornaSpeciale(const SKVTMovimento& m) const
{
    const QString codice = m.MovimentiTipi_Codice.toUpper();
    if (codice.isEmpty() || DataVuota(m.Data))
        return {};
    SKVTIstruzioneSQL s;
    if (m.Deposito != 0)
    {
        s.Testo = QStringLiteral("UPDATE tb_Movimenti SET Automatico = ?, Azzerato = ?, Quantita = ?, "
                                 "QuantitaOriginale = ?, Data = ? WHERE Speciale = ? AND Contratto_Num = ? AND "
                                 "MovimentiTipi_Codice = ? AND Deposito = 1");
        s.Parametri = {m.Automatico, m.Azzerato, m.Quantita, m.Quantita, m.Data, m.Speciale, m.Contratto_Num, codice};
        CondizioneDeposito(codice, m.Data, s.Testo, s.Parametri);
    }
    else
    {
        s.Testo = QStringLiteral("UPDATE tb_Movimenti SET Automatico = ?, Azzerato = ?, Quantita = Quantita + ?, "
                                 "QuantitaOriginale = QuantitaOriginale + ? WHERE Speciale = ? AND Contratto_Num = ? "
                                 "AND MovimentiTipi_Codice = ? AND (Deposito = 0 OR Deposito IS NULL) AND Data = ?");
        s.Parametri = {m.Automatico, m.Azzerato, m.Quantita, m.Quantita, m.Speciale, m.Contratto_Num, codice, m.Data};
    }
    return s;
}

SKVTIstruzioneSQL TKVTMovimenti::EliminaSpeciali(const SKVTMovimento& m, bool soloVuoti) const
{
    const QString codice = m.MovimentiTipi_Codice.toUpper();
    SKVTIstruzioneSQL s{QStringLiteral("DELETE FROM tb_Movimenti WHERE Speciale = ? AND Contratto_Num = ?"),
                        {m.Speciale, m.Contratto_Num}};
    if (m.Deposito != 0)
    {
        s.Testo += QStringLiteral(" AND Deposito = 1");
        if (codice == kOrd && !DataVuota(m.Data))
        {
            s.Testo += QStringLiteral(" AND Data = ?");
            s.Parametri << m.Data;
        }
    }
    else
    {
        // An ordinary movement never removes an opening balance.
        s.Testo += QStringLiteral(" AND (Deposito = 0 OR Deposito IS NULL)");
        if (!DataVuota(m.Data))
        {
            s.Testo += QStringLiteral(" AND Data = ?");
            s.Parametri << m.Data;
        }
    }
    if (!codice.isEmpty())
    {
        s.Testo += QStringLiteral(" AND MovimentiTipi_Codice = ?");
        s.Parametri << codice;
    }
    if (soloVuoti)
        s.Testo += QStringLiteral(" AND Quantita = 0");
    return s;
}

SKVTIstruzioneSQL TKVTMovimenti::TestoSommaQuantita(const QString& numContratto, const QString& codice,
                                                    const QDate& dal, const QDate& al, bool deposito,
                                                    std::optional<int> speciale) const
{
    const QString tipo = codice.toUpper();
    SKVTIstruzioneSQL s{QStringLiteral("SELECT SUM(Quantita) AS Quantita, COUNT(Quantita) AS NumeroVoci FROM "
                                       "tb_Movimenti WHERE 1 = 1"),
                        {}};
    if (!tipo.isEmpty())
    {
        s.Testo += QStringLiteral(" AND MovimentiTipi_Codice = ?");
        s.Parametri << tipo;
    }
    if (!numContratto.isEmpty())
    {
        s.Testo += QStringLiteral(" AND Contratto_Num = ?");
        s.Parametri << numContratto;
    }
    if (deposito)
    {
        s.Testo += QStringLiteral(" AND Deposito = 1");
        CondizioneDeposito(tipo, dal, s.Testo, s.Parametri);
    }
    else
    {
        if (!DataVuota(dal))
        {
            s.Testo += QStringLiteral(" AND Data >= ?");
            s.Parametri << dal;
        }
        if (!DataVuota(al))
        {
            s.Testo += QStringLiteral(" AND Data <= ?");
            s.Parametri << al;
        }
        s.Testo += QStringLiteral(" AND (Deposito = 0 OR Deposito IS NULL)");
    }
    if (speciale)
    {
        s.Testo += QStringLiteral(" AND Speciale = ?");
        s.Parametri << *speciale;
    }
    return s;
}

SKVTIstruzioneSQL TKVTMovimenti::InserisciValoriMensili(const SKVTDatiContratto& contratto, int mese, int anno) const
{
    const QDate quindici(anno, mese, 15);
    QDate data = quindici;
    if (quindici < contratto.DataAss)
        data = contratto.DataAss;
    else if (quindici > contratto.DataLic && contratto.DataLic > contratto.DataAss)
        data = contratto.DataLic;
    return {
        QStringLiteral("INSERT INTO tb_Movimenti (Contratto_Num, Data, MovimentiTipi_Codice, Quantita, "
                       "QuantitaOriginale, EffettoRivalutazione, Deposito, SettCompetenzaContr, MeseCompetenzaContr, "
                       "AnnoCompetenzaContr, Speciale, Nascosto, Imponibile, Azzerato, Automatico) "
                       "SELECT ?, ?, Codice, 0, 0, 0, NULL, NULL, NULL, NULL, 1, 1, NULL, 0, 0 FROM tb_MovimentiTipi "
                       "WHERE Categoria = 'VALORE_MENSILE_AUTOMATICO' OR Categoria = 'VALORE_MENSILE'"),
        {contratto.NumContratto, data}};
}

// ---------------------------------------------------------------------------------------------
// Writing

bool TKVTMovimenti::Salva(const SKVTMovimento& movimento, bool inserisci)
{
    if (!Consentito(movimento.Contratto_Num))
        return false;
    if (!inserisci)
        return Aggiorna(movimento);
    TKVTDatabase db;
    const SKVTIstruzioneSQL i = Inserisci(movimento);
    return db.Query(i.Testo, 1, i.Parametri) && db.RigheInteressate() > 0;
}

bool TKVTMovimenti::Aggiorna(const SKVTMovimento& movimento)
{
    if (!Consentito(movimento.Contratto_Num))
        return false;
    return Scrivi(movimento, true);
}

bool TKVTMovimenti::Scrivi(const SKVTMovimento& movimento, bool creaSeAssente)
{
    const SKVTIstruzioneSQL aggiorna = AggiornaSpeciale(movimento);
    if (aggiorna.Testo.isEmpty())
        return false;
    TKVTTransazione transazione;
    TKVTDatabase db;
    if (!db.Query(aggiorna.Testo, 1, aggiorna.Parametri))
        return false;
    if (db.RigheInteressate() == 0 && creaSeAssente)
    {
        // The row is missing: it is created with the movement's quantity and flags, as an empty
        // row followed by the update would leave it (one statement instead of three).
        const SKVTIstruzioneSQL inserisci = Inserisci(movimento);
        if (!db.Query(inserisci.Testo, 1, inserisci.Parametri) || db.RigheInteressate() == 0)
            return false;
    }
    transazione.Commit();
    return true;
}

void TKVTMovimenti::CreaSeAssente(const SKVTMovimento& movimento)
{
    if (!Consentito(movimento.Contratto_Num))
        return;
    // The same row the update addresses: same kind (Speciale), same deposit rule.
    const bool deposito = movimento.Deposito != 0;
    if (SommaQuantita(movimento.Contratto_Num, movimento.MovimentiTipi_Codice, movimento.Data, movimento.Data, deposito,
                      true, movimento.Speciale) > 0)
        return;
    SKVTMovimento vuoto = movimento;
    vuoto.Quantita = 0;
    Salva(vuoto, true);
}

double TKVTMovimenti::SommaQuantita(const QString& numContratto, const QString& codice, const QDate& dal,
                                    const QDate& al, bool deposito, bool conta, std::optional<int> speciale)
{
    const SKVTIstruzioneSQL s = TestoSommaQuantita(numContratto, codice, dal, al, deposito, speciale);
    TKVTDatabase db;
    if (!db.Apri(s.Testo, s.Parametri))
        return 0;
    db.First();
    return db.FieldByName(conta ? QStringLiteral("NumeroVoci") : QStringLiteral("Quantita")).AsFloat();
}

bool TKVTMovimenti::Elimina(const SKVTMovimento& movimento)
{
    if (!Consentito(movimento.Contratto_Num))
        return false;
    return Esegui(EliminaSpeciali(movimento, false));
}

bool TKVTMovimenti::EliminaVuoti(const SKVTMovimento& movimento)
{
    if (!Consentito(movimento.Contratto_Num))
        return false;
    SKVTMovimento ogniGiorno = movimento;
    ogniGiorno.Data = DataNulla();
    return Esegui(EliminaSpeciali(ogniGiorno, true));
}

bool TKVTMovimenti::AssegnaCompetenza(const SKVTDatiContratto& contratto, const QString& codice, const QDate& dal,
                                      const QDate& al)
{
    if (!Consentito(contratto.NumContratto))
        return false;
    TKVTDate date = SettimanaDaDomenica();
    const QDate domenicaLicenziamento = date.LimiteSettimana(KVTUltimoGiornoRapporto(contratto), 0).Data;

    // The stored rows themselves (the movement view would compute every column of each row);
    // the type's unit decides only when every type counted in time or days is asked.
    QString sql = QStringLiteral("SELECT m.ID_Giorni, m.Data, m.MeseCompetenzaContr, m.AnnoCompetenzaContr FROM "
                                 "tb_Movimenti m");
    QVariantList parametri{contratto.NumContratto};
    if (codice.isEmpty())
        sql += QStringLiteral(" LEFT JOIN tb_MovimentiTipi t ON t.Codice = m.MovimentiTipi_Codice WHERE "
                              "m.Contratto_Num = ? AND COALESCE(t.Comportamento, -1) <= 2");
    else
    {
        sql += QStringLiteral(" WHERE m.Contratto_Num = ? AND m.MovimentiTipi_Codice = ?");
        parametri << codice.toUpper();
    }
    sql += QStringLiteral(" AND m.Data >= ? AND m.Data <= ?");
    parametri << dal << al;

    TKVTTransazione transazione;
    TKVTDatabase lettura;
    if (!lettura.Apri(sql, parametri))
        return false;
    TKVTDatabase scrittura;
    for (lettura.First(); !lettura.Eof(); lettura.Next())
    {
        const QDate data = lettura.FieldByName(QStringLiteral("Data")).AsDate();
        const QDate riferimento = RiferimentoCompetenza(date, contratto, domenicaLicenziamento, data);
        // Rows already right are left alone.
        if (lettura.FieldByName(QStringLiteral("MeseCompetenzaContr")).AsInteger() == riferimento.month() &&
            lettura.FieldByName(QStringLiteral("AnnoCompetenzaContr")).AsInteger() == riferimento.year())
            continue;
        if (!scrittura.Query(QStringLiteral("UPDATE tb_Movimenti SET MeseCompetenzaContr = ?, AnnoCompetenzaContr = ? "
                                            "WHERE ID_Giorni = ?"),
                             1,
                             {riferimento.month(), riferimento.year(),
                              lettura.FieldByName(QStringLiteral("ID_Giorni")).AsLargeInt()}))
            return false;
    }
    transazione.Commit();
    return true;
}

int TKVTMovimenti::OreGiorno(const QDate& data, const SKVTDatiContratto& contratto) const
{
    return TKVTOperazioneGiorno::MinutiProgrammati(data, contratto);
}

QString TKVTMovimenti::DescrizioneCriterio(const SKVTWizardMovimenti& wizard)
{
    TKVTDatabase db;
    if (!db.Apri(QStringLiteral("SELECT Descrizione FROM vw_SelezioneCriterioContrattiWizard WHERE UPPER(Codice) = "
                                "UPPER(?) AND Tipo = ? ORDER BY Descrizione") +
                     TKVTDialetto::Limite(1),
                 {wizard.Contratto.NumContratto, wizard.Criterio}) ||
        db.RecordCount() == 0)
        return QString();
    return db.FieldByName(QStringLiteral("Descrizione")).AsString();
}

// ---------------------------------------------------------------------------------------------
// Severance fund

QList<SKVTMovimentiRivalutazione> TKVTMovimenti::ElencoTFR(const QString& numContratto, int& conteggio)
{
    QList<SKVTMovimentiRivalutazione> elenco;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Contratto_Num, Anno, NumeroMesi, TFRMaturato, TFRLiquidato, CoefficienteMensile, "
                           "CoefficienteAnnuale, MeseCoefficiente FROM vw_MovimentiTFR WHERE Contratto_Num = ? "
                           "ORDER BY Anno"),
            {numContratto});
    for (db.First(); !db.Eof(); db.Next())
    {
        SKVTMovimentiRivalutazione r = InizializzaMovimentiRivalutazione();
        r.Contratto_Num = db.FieldByName(QStringLiteral("Contratto_Num")).AsString();
        r.Anno = db.FieldByName(QStringLiteral("Anno")).AsInteger();
        r.NumeroMesi = db.FieldByName(QStringLiteral("NumeroMesi")).AsInteger();
        r.TFRMaturato = db.FieldByName(QStringLiteral("TFRMaturato")).AsFloat();
        r.TFRLiquidato = db.FieldByName(QStringLiteral("TFRLiquidato")).AsFloat();
        r.CoefficienteMensile = db.FieldByName(QStringLiteral("CoefficienteMensile")).AsFloat();
        r.CoefficienteAnnuale = db.FieldByName(QStringLiteral("CoefficienteAnnuale")).AsFloat();
        r.MeseCoefficiente = db.FieldByName(QStringLiteral("MeseCoefficiente")).AsInteger();
        r.CoefficienteMancante =
            r.MeseCoefficiente != 0 && db.FieldByName(QStringLiteral("CoefficienteMensile")).IsNull();
        elenco.append(r);
    }
    conteggio = static_cast<int>(elenco.size());
    return elenco;
}

std::optional<SKVTCoefficienteProvvisorio> TKVTMovimenti::CoefficienteAtteso(int anno, int mese)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Anno, Mese, Coefficiente FROM tb_RivalutazioneTFR WHERE Coefficiente IS NOT NULL "
                           "AND (Anno > ? OR (Anno = ? AND Mese >= ?)) ") +
                TKVTDialetto::Limite(1),
            {anno, anno, mese});
    if (db.RecordCount() > 0)
        return std::nullopt;
    SKVTCoefficienteProvvisorio atteso{anno, mese, anno, 0, 1.5 * mese / 12};
    db.Apri(QStringLiteral("SELECT Mese, Coefficiente FROM tb_RivalutazioneTFR WHERE Anno = ? AND Mese < ? AND "
                           "Coefficiente IS NOT NULL ORDER BY Mese DESC ") +
                TKVTDialetto::Limite(1),
            {anno, mese});
    if (db.RecordCount() > 0)
    {
        db.First();
        atteso.MeseUsato = db.Fields(0).AsInteger();
        atteso.Coefficiente = db.Fields(1).AsFloat();
    }
    return atteso;
}

SKVTLiquidazioneTFR TKVTMovimenti::DateLiquidazioneTFR(const QString& numContratto, bool provvisoria)
{
    SKVTLiquidazioneTFR esito;
    QDate licenziamento;
    QDate ultimo;
    {
        TKVTDatabase db;
        if (!db.Apri(QStringLiteral("SELECT MAX(DataLic) AS DataLic, MAX(Data) AS Data FROM vw_MovimentiRivalutazioni "
                                    "WHERE Contratto_Num = ? AND (MovimentiTipi_Codice = 'TFR' OR "
                                    "MovimentiTipi_Codice = '_TFR')"),
                     {numContratto}))
            return esito;
        db.First();
        licenziamento = db.FieldByName(QStringLiteral("DataLic")).AsDate();
        ultimo = db.FieldByName(QStringLiteral("Data")).AsDate();
    }
    // Without TFR rows both maxima are missing: nothing was settled.
    if (!licenziamento.isValid() || !ultimo.isValid() || licenziamento <= DataNulla() ||
        licenziamento.year() != ultimo.year() || licenziamento.month() != ultimo.month())
        return esito;

    esito.Liquidato = true;
    esito.Anno = ultimo.year();
    esito.Mese = ultimo.month();
    int conteggio = 0;
    const QList<SKVTMovimentiRivalutazione> storia = ElencoTFR(numContratto, conteggio);
    if (conteggio < 2)
        return esito;
    const QMap<int, QMap<int, double>> pagati =
        PagatiTFR(numContratto, storia.constFirst().Anno + 1, storia.constLast().Anno);
    QHash<int, std::optional<double>> coefficienti;
    if (!pagati.isEmpty())
    {
        TKVTDatabase db;
        db.Apri(
            QStringLiteral("SELECT Anno, Mese, Coefficiente FROM tb_RivalutazioneTFR WHERE Anno >= ? AND Anno <= ?"),
            {pagati.firstKey(), pagati.lastKey()});
        for (db.First(); !db.Eof(); db.Next())
            if (!db.Fields(2).IsNull())
                coefficienti.insert(db.Fields(0).AsInteger() * 100 + db.Fields(1).AsInteger(), db.Fields(2).AsFloat());
    }
    // A coefficient the table lacks: taken from the newest published one when ISTAT has not
    // published it yet and the settlement may be provisional; otherwise the settlement stops,
    // naming it (and, when it is awaited, what a provisional settlement would take).
    const auto sostituisci = [&](int anno, int mese, std::optional<double>& coefficiente)
    {
        const std::optional<SKVTCoefficienteProvvisorio> atteso = CoefficienteAtteso(anno, mese);
        if (provvisoria && atteso)
        {
            if (!esito.Provvisori.contains(*atteso))
                esito.Provvisori.append(*atteso);
            coefficiente = atteso->Coefficiente;
            return true;
        }
        esito.AnnoCoefficienteMancante = anno;
        esito.MeseCoefficienteMancante = mese;
        esito.Provvisori.clear();
        if (atteso)
            esito.Provvisori.append(*atteso);
        return false;
    };
    double capitale = 0;
    double rivalutazione = 0;
    double totale = 0;
    for (int i = 0; i + 1 < conteggio; ++i)
    {
        capitale = capitale + rivalutazione + storia[i].TFRMaturato - storia[i].TFRLiquidato;
        const SKVTMovimentiRivalutazione& anno = storia[i + 1];
        // The fund carried into the year is revalued up to the month of each amount paid out of it
        // (an advance, a partial payout) and, after it, only what is left of it, up to the month of
        // the year's coefficient (December, or the month of termination): the coefficients are
        // the increase from the December before, so each stretch takes the difference of its
        // two. What is paid beyond the fund comes out of the year's own accrual, not revalued.
        double residuo = capitale;
        double coefficiente = 0;
        rivalutazione = 0;
        if (capitale > 0)
            for (auto [mese, pagato] : pagati.value(anno.Anno).asKeyValueRange())
            {
                if (mese >= anno.MeseCoefficiente || residuo <= 0)
                    break;
                std::optional<double> delMese = coefficienti.value(anno.Anno * 100 + mese);
                if (!delMese && !sostituisci(anno.Anno, mese, delMese))
                    return esito;
                rivalutazione += residuo * (*delMese - coefficiente) * 0.01;
                coefficiente = *delMese;
                residuo = std::clamp(residuo - pagato, 0.0, capitale);
            }
        // A coefficient not in the table is not a revaluation of 0: the fund paid would be short.
        std::optional<double> delAnno = anno.CoefficienteMensile;
        if (anno.CoefficienteMancante && residuo != 0 && !sostituisci(anno.Anno, anno.MeseCoefficiente, delAnno))
            return esito;
        rivalutazione += residuo * (*delAnno - coefficiente) * 0.01;
        totale += rivalutazione;
    }
    esito.TFRRivalutato = capitale + rivalutazione;
    esito.Rivalutazione = totale;
    return esito;
}

QMap<int, QMap<int, double>> TKVTMovimenti::PagatiTFR(const QString& numContratto, int dalAnno, int alAnno)
{
    QMap<int, QMap<int, double>> pagati;
    if (dalAnno > alAnno)
        return pagati;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Anno, Mese, Liquidato FROM vw_MovimentiTFRMese WHERE Contratto_Num = ? AND "
                           "Anno >= ? AND Anno <= ? AND Liquidato <> 0"),
            {numContratto, dalAnno, alAnno});
    for (db.First(); !db.Eof(); db.Next())
        pagati[db.Fields(0).AsInteger()][db.Fields(1).AsInteger()] += db.Fields(2).AsFloat();
    return pagati;
}

// ---------------------------------------------------------------------------------------------
// Automatic operations

namespace
{
/// The operation with its contract's end and term as the archive holds them now, read by the
/// contract's number under the caller's locks: day rows never follow the contract a window read
/// before another workstation ended the relationship (or extended it). Rows the program keeps apart
/// (hidden, the calculation's, opening balances) are written for the contract as given.
SKVTWizardMovimenti ConRapportoAttuale(SKVTWizardMovimenti w)
{
    if (w.Speciale != 0 || w.Nascosto != 0 || w.Deposito != 0 || w.Contratto.NumContratto.isEmpty())
        return w;
    const SKVTLimitiRapporto limiti = KVTLeggiLimitiRapporto(w.Contratto.NumContratto);
    if (limiti.Letti)
    {
        w.Contratto.DataLic = limiti.DataLic;
        w.Contratto.Rapporto = limiti;
    }
    return w;
}
} // namespace

bool TKVTMovimenti::OperazioniManuali(const SKVTWizardMovimenti& richiesta)
{
    m_rifiuto.clear();
    m_avvisi.clear();
    const SKVTWizardMovimenti wizard = ConRapportoAttuale(richiesta);
    // A day's row holds the minutes of one day at most, whatever reached here.
    const TKVTValoriMese valori(wizard.Dal);
    const QString campo = wizard.Descrizione.isEmpty() ? wizard.MovimentiTipi_Codice : wizard.Descrizione;
    for (const double minuti : {wizard.Quantita, wizard.QuantitaNuova})
        if (const QString motivo = valori.Minuti(campo, minuti); !motivo.isEmpty())
        {
            m_rifiuto = motivo;
            return false;
        }
    // Only a type of the catalogue is written: the type inserted, the type that replaces another
    // (a type that is not there may still be removed, or replaced by one that is).
    const QString scritto = (wizard.Operazione == 2   ? wizard.MovimentiTipi_Codice
                             : wizard.Operazione == 1 ? wizard.MovimentiTipi_CodiceNuovo
                                                      : QString())
                                .trimmed();
    if (!scritto.isEmpty() &&
        TKVTMovimentiTipi::TrovaInElenco(TKVTMovimentiTipi::Elenco(true), scritto.toUpper()).Codice.isEmpty())
    {
        m_rifiuto = QStringLiteral("Il tipo di movimento \"") + scritto +
                    QStringLiteral("\" non è tra i tipi di movimento: il movimento non è stato registrato. Scegliere "
                                   "il tipo di movimento dall'elenco.");
        return false;
    }
    // The notice indemnity of a relationship whose end owes no notice (the trial period, a fixed
    // term at its term) is not paid: it is not typed either.
    if (scritto.compare(QLatin1String("INDPRE"), Qt::CaseInsensitive) == 0)
    {
        const SKVTDatiContratto& c = wizard.Contratto;
        if (c.DataLic.isValid() && c.DataLic != DataNulla() && c.DataLic >= c.DataAss)
            if (const QString perche = KVTTestoSenzaPreavviso(KVTSenzaPreavviso(c, c.DataLic, KVTGiorniProva(c)));
                !perche.isEmpty())
            {
                m_rifiuto = QStringLiteral("L'indennità sostitutiva del preavviso non è dovuta: ") + perche +
                            QStringLiteral(". Il movimento non è stato registrato.");
                return false;
            }
        // Nor is it typed beside the indemnity an end recorded paid in lieu: a notice is paid once.
        if (const SKVTCessazioneRegistrata fine = KVTCessazioneRegistrata(c.NumContratto, c.DataLic);
            fine.Presente && fine.Preavviso == TKVTEsitoPreavviso::Pagato)
        {
            m_rifiuto = QStringLiteral("L'indennità sostitutiva del preavviso è già pagata con la cessazione ") +
                        KVTDataConArticolo(QStringLiteral("del"), c.DataLic) + QStringLiteral(" (") +
                        KVTNumeroItaliano(fine.GiorniIndennita, 2, true, true) +
                        QStringLiteral(" giorni di calendario): il preavviso non si inserisce anche nei giorni del "
                                       "cedolino. Il movimento non è stato registrato.");
            return false;
        }
    }
    m_regoleGiorno = true;
    struct Ripristino
    {
        bool& regole;
        ~Ripristino() { regole = false; }
    } ripristino{m_regoleGiorno};
    return OperazioniAutomatiche(wizard);
}

/// What a bulk operation gathers while its days run.
struct TKVTMovimenti::SKVTCorsa
{
    /// An insert over several days writes the rows its days lack in one statement at the end: the
    /// period's ordinary rows of the operation's kind are read once, and a day with a row adds to
    /// it.
    bool Raccogli = false;
    QSet<QString> Esistenti; ///< day (ISO) and code of the rows already there
    QList<SKVTMovimento> Nuove;
    /// A row of the period as it was before the run, for the competence of the types written.
    struct RigaPeriodo
    {
        qint64 ID = 0;
        QDate Data;
        QString Codice;
        int Mese = 0;
        int Anno = 0;
    };
    QList<RigaPeriodo> Periodo;
    /// The types whose rows were written, and those of which a row already there was written.
    QSet<QString> Codici;
    QSet<QString> Aggiornati;
};

bool TKVTMovimenti::OperazioniAutomatiche(const SKVTWizardMovimenti& operazione)
{
    const SKVTWizardMovimenti richiesta = ConRapportoAttuale(operazione);
    m_annullata = false;
    m_giorniEseguiti = 0;
    m_lasciati.clear();
    if (!Consentito(richiesta.Contratto.NumContratto))
        return false;
    // A quantity that is no number is never stored.
    if (!std::isfinite(richiesta.Quantita) || !std::isfinite(richiesta.QuantitaNuova))
    {
        KVTScriviLog(kSorgente,
                     QStringLiteral("ERRORE - CEDOLINO ") + richiesta.Contratto.NumContratto +
                         QStringLiteral(": Movimento ") + richiesta.MovimentiTipi_Codice +
                         QStringLiteral(" non registrato - la quantità non è un numero"),
                     99);
        return false;
    }
    // Inside the caller's unit of work (an issue, a dismissal) the days are part of a larger
    // operation, which holds its month locks: a cancel cancels all of it, and no window message
    // but the progress window's own runs until that unit ends.
    const bool interna = TKVTTransazione::Attiva();
    const QString codiceLavorato = TKVTMovimentiTipi::CodicePredefinito(QStringLiteral("LAVORATO"));
    const QString codiceFestivo = TKVTMovimentiTipi::CodicePredefinito(QStringLiteral("FESTIVO"));
    const TKVTOperazioneGiorno decisione(richiesta, TKVTMovimentiTipi::Elenco(true), codiceLavorato, codiceFestivo,
                                         m_regoleGiorno);
    const SKVTWizardMovimenti& w = decisione.Operazione();
    const SKVTDatiContratto& contratto = w.Contratto;
    const QString numero = contratto.NumContratto;
    TKVTDate date(1);

    IKVTInterazione& interazione = KVTInterazione();
    const bool unGiorno = decisione.UnGiorno();
    const std::unique_ptr<IKVTProgresso> progresso = interazione.NuovoProgresso();
    progresso->Avvia(QStringLiteral("Esecuzione operazioni automatiche sui cedolini"),
                     unGiorno || w.Dal > w.Al ? 0 : static_cast<int>(w.Dal.daysTo(w.Al)) + 1);
    if (!interna)
        interazione.ElaboraMessaggi();
    if (!unGiorno)
        progresso->Registra(QStringLiteral("Elaborazione Contratto n° ") + numero + QStringLiteral(" (Dip: ") +
                            contratto.Dipendente.Cognome + u' ' + contratto.Dipendente.Nome + u')');

    SKVTCorsa corsa;
    corsa.Raccogli = w.Operazione == 2 && w.Deposito == 0 && !unGiorno && w.Dal <= w.Al;
    TKVTTransazione transazione;
    if (corsa.Raccogli && !LeggiPeriodo(w, corsa))
        return false;
    bool fatto = false;
    bool annullato = false;
    QDate ultimo;
    for (QDate giorno = w.Dal; giorno <= w.Al; giorno = giorno.addDays(1))
    {
        if (!unGiorno && !progresso->Avanza(QStringLiteral("Contratto n° ") + numero + QStringLiteral(" - Giorno ") +
                                            giorno.toString(QStringLiteral("dd/MM/yyyy"))))
        {
            annullato = true;
            break;
        }
        if (!interna)
            interazione.ElaboraMessaggi();
        const SKVTDecisioneGiorno::TKVTEsito esito = Giornata(decisione, giorno, date, corsa);
        if (esito == SKVTDecisioneGiorno::TKVTEsito::Fallito)
            return false; // the unit of work is rolled back: the period stays as it was
        fatto = fatto || esito == SKVTDecisioneGiorno::TKVTEsito::Eseguito;
        ultimo = giorno;
    }

    if (annullato && interna)
    {
        // Left without Commit, the unit spoils the caller's, which cannot keep anything; the
        // caller says so once its unit has ended.
        m_annullata = true;
        return false;
    }
    if (!ScriviPeriodo(w, ultimo, corsa))
        return false;

    SKVTMovimento pulizia = InizializzaMovimento();
    pulizia.Contratto_Num = numero;
    const bool pulito = EliminaVuoti(pulizia);
    transazione.Commit();

    if (annullato)
        interazione.Messaggio(
            ultimo.isValid()
                ? QStringLiteral("Operazione annullata: sono stati elaborati i giorni %1 %2; i giorni successivi "
                                 "non sono stati modificati.")
                      .arg(KVTDataConArticolo(QStringLiteral("dal"), w.Dal),
                           KVTDataConArticolo(QStringLiteral("al"), ultimo))
                : QStringLiteral("Operazione annullata: nessun giorno è stato modificato."),
            TKVTTipoMessaggio::Avviso);
    return fatto && pulito && !annullato;
}

bool TKVTMovimenti::LeggiPeriodo(const SKVTWizardMovimenti& w, SKVTCorsa& corsa)
{
    TKVTDatabase db;
    if (!db.Apri(QStringLiteral("SELECT ID_Giorni, Data, MovimentiTipi_Codice, Speciale, Deposito, "
                                "MeseCompetenzaContr, AnnoCompetenzaContr FROM tb_Movimenti WHERE Contratto_Num = ? "
                                "AND Data >= ? AND Data <= ?"),
                 {w.Contratto.NumContratto, w.Dal, w.Al}))
        return false;
    for (db.First(); !db.Eof(); db.Next())
    {
        const SKVTCorsa::RigaPeriodo r{db.Fields(0).AsLargeInt(), db.Fields(1).AsDate(), db.Fields(2).AsString(),
                                       db.Fields(5).AsInteger(), db.Fields(6).AsInteger()};
        corsa.Periodo.append(r);
        // The ordinary rows of the operation's kind are the ones a day adds to.
        if (!db.Fields(3).IsNull() && db.Fields(3).AsInteger() == w.Speciale && db.Fields(4).AsInteger() == 0)
            corsa.Esistenti.insert(r.Data.toString(Qt::ISODate) + r.Codice);
    }
    return true;
}

SKVTDecisioneGiorno::TKVTEsito TKVTMovimenti::Giornata(const TKVTOperazioneGiorno& decisione, const QDate& giorno,
                                                       TKVTDate& date, SKVTCorsa& corsa)
{
    using TKVTEsito = SKVTDecisioneGiorno::TKVTEsito;
    const SKVTWizardMovimenti& w = decisione.Operazione();
    const QString& numero = w.Contratto.NumContratto;
    SKVTGiornoOperazione letto;
    letto.Data = giorno;
    if (decisione.LeggeClasse())
    {
        QString descrizione;
        letto.Classe = date.GiornoFestivo(giorno, descrizione, w.Contratto);
    }
    if (decisione.LeggeQuantitaSostituita())
        letto.QuantitaSostituita =
            SommaQuantita(numero, w.MovimentiTipi_Codice, giorno, giorno, w.Deposito != 0, false, w.Speciale);
    if (decisione.LeggeRighe())
        letto.Righe = RigheGiorno(numero, giorno);

    const SKVTDecisioneGiorno d = decisione.Decidi(letto);
    if (d.Esito == TKVTEsito::Rifiutato)
    {
        // A day the rules refuse: the operation of one day fails, a longer one leaves the day alone.
        if (decisione.UnGiorno())
        {
            m_rifiuto = d.Motivo;
            return TKVTEsito::Fallito;
        }
        m_avvisi.append(d.Motivo);
        m_lasciati.append(giorno.toString(QStringLiteral("dd/MM")));
        return TKVTEsito::Nulla;
    }
    if (!d.Lasciato.isEmpty())
        m_lasciati.append(giorno.toString(QStringLiteral("dd/MM")) + u' ' + d.Lasciato);
    if (d.Esito != TKVTEsito::Eseguito)
        return d.Esito;
    if (d.Elimina && !Elimina(*d.Elimina))
        return TKVTEsito::Fallito;
    if (d.Scrivi)
    {
        const SKVTMovimento& m = *d.Scrivi;
        if (corsa.Raccogli &&
            !corsa.Esistenti.contains(giorno.toString(Qt::ISODate) + m.MovimentiTipi_Codice.toUpper()))
        {
            if (d.Crea)
                corsa.Nuove.append(m);
        }
        else
        {
            if (!Scrivi(m, d.Crea))
                return TKVTEsito::Fallito;
            corsa.Aggiornati.insert(m.MovimentiTipi_Codice);
        }
        corsa.Codici.insert(m.MovimentiTipi_Codice);
    }
    if (!Segui(decisione, giorno, d.Seguito, corsa))
        return TKVTEsito::Fallito;
    ++m_giorniEseguiti;
    return TKVTEsito::Eseguito;
}

bool TKVTMovimenti::Segui(const TKVTOperazioneGiorno& decisione, const QDate& giorno, const SKVTSeguitoGiorno& seguito,
                          SKVTCorsa& corsa)
{
    SKVTMovimento r = InizializzaMovimento();
    r.Contratto_Num = decisione.Operazione().Contratto.NumContratto;
    r.Data = giorno;
    for (const QString& codice : seguito.Elimina)
    {
        r.MovimentiTipi_Codice = codice;
        if (!Elimina(r))
            return false;
    }
    if (seguito.Ordinario > 0)
    {
        r.MovimentiTipi_Codice = decisione.CodiceLavorato();
        r.Quantita = seguito.Ordinario;
        if (!Scrivi(r, true))
            return false;
        corsa.Codici.insert(r.MovimentiTipi_Codice);
        corsa.Aggiornati.insert(r.MovimentiTipi_Codice);
    }
    if (!seguito.Avviso.isEmpty())
        m_avvisi.append(seguito.Avviso);
    return true;
}

bool TKVTMovimenti::ScriviPeriodo(const SKVTWizardMovimenti& w, const QDate& ultimo, SKVTCorsa& corsa)
{
    const SKVTDatiContratto& contratto = w.Contratto;
    // The rows the days lacked (those of the days done, also when the run was cancelled), with
    // the competence AssegnaCompetenza gives.
    TKVTDate settimane = SettimanaDaDomenica();
    const QDate domenicaLicenziamento = settimane.LimiteSettimana(KVTUltimoGiornoRapporto(contratto), 0).Data;
    QList<QDate> riferimenti;
    riferimenti.reserve(corsa.Nuove.size());
    for (const SKVTMovimento& m : std::as_const(corsa.Nuove))
        riferimenti.append(RiferimentoCompetenza(settimane, contratto, domenicaLicenziamento, m.Data));
    constexpr qsizetype kRighePerIstruzione = 50;
    for (qsizetype i = 0; i < corsa.Nuove.size(); i += kRighePerIstruzione)
        if (!Esegui(InserisciRighe(corsa.Nuove.mid(i, kRighePerIstruzione), riferimenti.mid(i, kRighePerIstruzione))))
            return false;

    // The competence of the rows written, type by type over the days done. A type of which only
    // new rows were written needs it only for the other rows of the period read before the run.
    if (!ultimo.isValid())
        return true;
    for (const QString& codice : std::as_const(corsa.Codici))
    {
        if (!corsa.Raccogli || corsa.Aggiornati.contains(codice))
        {
            if (!AssegnaCompetenza(contratto, codice, w.Dal, ultimo))
                return false;
            continue;
        }
        for (const SKVTCorsa::RigaPeriodo& r : std::as_const(corsa.Periodo))
        {
            if (r.Codice != codice || r.Data < w.Dal || r.Data > ultimo)
                continue;
            const QDate riferimento = RiferimentoCompetenza(settimane, contratto, domenicaLicenziamento, r.Data);
            if (r.Mese == riferimento.month() && r.Anno == riferimento.year())
                continue;
            if (!Esegui({QStringLiteral("UPDATE tb_Movimenti SET MeseCompetenzaContr = ?, AnnoCompetenzaContr = ? "
                                        "WHERE ID_Giorni = ?"),
                         {riferimento.month(), riferimento.year(), r.ID}}))
                return false;
        }
    }
    return true;
}
