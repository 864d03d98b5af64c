#include "u_KVTStampe.h"

#include "u_KVTContatori.h"
#include "u_KVTDatabase.h"
#include "u_KVTDialetto.h"
#include "u_KVTGlobali.h"
#include "u_KVTModelli.h"
#include "u_KVTPreparatori.h"

#include <QRegularExpression>
#include <list>
#include <stdexcept>

namespace
{
const QString kDatiStampa = QStringLiteral("Dati_Stampa");

// ---------------------------------------------------------------------------------------------
// The printed documents. To add one: an entry below (key, template file, datasets in the order
// the document reads them, contract dataset, emptiness rule, preparer), its template
// Reports/rep_<name>.html and its preparer in u_KVTPreparatori.
// ---------------------------------------------------------------------------------------------

/// The log viewer's selection: whole days from and to, the kind of event when chosen, the
/// user-name prefix when typed (its "%" and "_" taken literally).
SKVTDefinizioneDataset DatasetLog()
{
    SKVTDefinizioneDataset d;
    d.Nome = QStringLiteral("Log");
    d.Sorgente = QStringLiteral("tb_Log");
    d.Condizioni = {
        {QStringLiteral("Data >= ?"),
         [](const SKVTRichiestaStampa& r) { return QVariantList{QDateTime(r.FiltroLog.Dal, QTime(0, 0, 0))}; },
         {}},
        {QStringLiteral("Data <= ?"),
         [](const SKVTRichiestaStampa& r) { return QVariantList{QDateTime(r.FiltroLog.Al, QTime(23, 59, 59))}; },
         {}},
        {QStringLiteral("Livello = ?"), [](const SKVTRichiestaStampa& r) { return QVariantList{r.FiltroLog.Livello}; },
         [](const SKVTRichiestaStampa& r) { return r.FiltroLog.Livello >= 0; }},
        {QStringLiteral("UPPER(Utente) LIKE UPPER(?) ESCAPE '\\'"),
         [](const SKVTRichiestaStampa& r)
         { return QVariantList{TKVTDialetto::EscapeLike(r.FiltroLog.Utente.trimmed()) + u'%'}; },
         [](const SKVTRichiestaStampa& r) { return !r.FiltroLog.Utente.trimmed().isEmpty(); }},
    };
    d.Ordine = QStringLiteral("ID_Log DESC");
    return d;
}

QList<SKVTVoceStampa> Documenti()
{
    return {
        {QStringLiteral("log"),
         QStringLiteral("rep_log.html"),
         {DatasetLog()},
         QString(),
         TKVTVerificaStampa::PrimoDataset,
         KVTPreparaLog},
    };
}

/// Views, columns and orders are names of the code, never data: this keeps them so.
void VerificaVoce(const SKVTVoceStampa& voce)
{
    static const QRegularExpression sorgente(QStringLiteral("^(vw|tb)_[A-Za-z0-9_]+$"));
    static const QRegularExpression colonne(QStringLiteral(
        "^(\\*|[A-Za-z0-9_]+(\\([A-Za-z0-9_]+\\))?( AS [A-Za-z0-9_]+)?(, [A-Za-z0-9_]+(\\([A-Za-z0-9_]+\\))?"
        "( AS [A-Za-z0-9_]+)?)*)$"));
    static const QRegularExpression ordine(
        QStringLiteral("^([A-Za-z0-9_]+( (ASC|DESC))?(, [A-Za-z0-9_]+( (ASC|DESC))?)*)?$"));
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    auto controlla = [&](bool ok, const QString& cosa)
    {
        if (!ok)
            throw std::logic_error(("Stampa " + voce.Chiave + ": " + cosa).toStdString());
    };
    controlla(TKVTModelli::NomeValido(voce.Modello), QStringLiteral("modello ") + voce.Modello);
    for (const SKVTDefinizioneDataset& d : voce.Dataset)
    {
        controlla(nome.match(d.Nome).hasMatch(), QStringLiteral("dataset ") + d.Nome);
        controlla(sorgente.match(d.Sorgente).hasMatch(), QStringLiteral("sorgente ") + d.Sorgente);
        controlla(d.SorgenteFisso.isEmpty() || sorgente.match(d.SorgenteFisso).hasMatch(),
                  QStringLiteral("sorgente ") + d.SorgenteFisso);
        controlla(colonne.match(d.Colonne).hasMatch(), QStringLiteral("colonne ") + d.Colonne);
        controlla(ordine.match(d.Ordine).hasMatch(), QStringLiteral("ordine ") + d.Ordine);
    }
}

/// The documents the tests put in place of the table's entries.
std::list<SKVTVoceStampa>& VociProva()
{
    static std::list<SKVTVoceStampa> voci;
    return voci;
}
} // namespace

const QList<SKVTVoceStampa>& KVTVociStampa()
{
    static const QList<SKVTVoceStampa> voci = []
    {
        const QList<SKVTVoceStampa> elenco = Documenti();
        for (const SKVTVoceStampa& v : elenco)
            VerificaVoce(v);
        return elenco;
    }();
    return voci;
}

const SKVTVoceStampa* KVTTrovaVoceStampa(const QString& chiave)
{
    for (const SKVTVoceStampa& v : VociProva())
    {
        if (v.Chiave == chiave)
            return &v;
    }
    for (const SKVTVoceStampa& v : KVTVociStampa())
    {
        if (v.Chiave == chiave)
            return &v;
    }
    return nullptr;
}

void KVTImpostaVoceStampaProva(const SKVTVoceStampa& voce)
{
    VerificaVoce(voce);
    VociProva().remove_if([&](const SKVTVoceStampa& v) { return v.Chiave == voce.Chiave; });
    VociProva().push_back(voce);
}

void KVTRimuoviVociStampaProva()
{
    VociProva().clear();
}

SKVTIstruzioneSQL KVTIstruzioneDataset(const SKVTDefinizioneDataset& dataset, const SKVTRichiestaStampa& richiesta)
{
    SKVTIstruzioneSQL istruzione;
    const QString sorgente =
        richiesta.ModContr == 0 && !dataset.SorgenteFisso.isEmpty() ? dataset.SorgenteFisso : dataset.Sorgente;
    istruzione.Testo = QStringLiteral("SELECT ") + dataset.Colonne + QStringLiteral(" FROM ") + sorgente;
    QStringList condizioni;
    for (const SKVTCondizione& c : dataset.Condizioni)
    {
        if (c.Attiva && !c.Attiva(richiesta))
            continue;
        const QVariantList valori = c.Valori ? c.Valori(richiesta) : QVariantList();
        if (c.Testo.count(u'?') != valori.size())
            throw std::logic_error(("Condizione con valori mancanti: " + c.Testo).toStdString());
        condizioni.append(u'(' + c.Testo + u')');
        istruzione.Parametri.append(valori);
    }
    if (!condizioni.isEmpty())
        istruzione.Testo += QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" AND "));
    if (!dataset.Ordine.isEmpty())
        istruzione.Testo += QStringLiteral(" ORDER BY ") + dataset.Ordine;
    if (dataset.Limite > 0)
        istruzione.Testo += TKVTDialetto::Limite(dataset.Limite);
    return istruzione;
}

void KVTCifreDatiStampa(SKVTDatiStampa& dati, const SKVTDettaglioAccumulatore& tfr,
                        const SKVTDettaglioAccumulatore& ferie, const SKVTDettaglioAccumulatore& tredicesima,
                        const QDate& riferimento)
{
    for (const SKVTMovimento& m : tfr.Elementi)
    {
        const bool pagamento = m.MovimentiTipi_Codice.compare(QLatin1String("TFR"), Qt::CaseInsensitive) == 0;
        if (m.Anno < riferimento.year())
            dati.TFR_AnnoPrecedente += pagamento ? -m.Quantita : m.Quantita;
        else if (pagamento)
            dati.TFR_AnticipiAnnoCorrente += m.Quantita;
        else if (m.Mese == riferimento.month())
            dati.TFR_MeseCorrente += m.Quantita;
        else
            dati.TFR_AnnoCorrente += m.Quantita;
    }
    dati.FER_Precedenti = ferie.SaldoIniziale;
    dati.FER_Maturate = ferie.MaturatoMese;
    dati.FER_Godute = ferie.QuantitaMese;
    dati.TREDICESIMA_MeseCorrente = tredicesima.MaturatoMese;
}

TKVTStampe::TKVTStampe(TKVTFonteAccumulatori fonte) : m_fonte(std::move(fonte)) {}

SKVTRichiestaReport TKVTStampe::ComponiRichiesta(const QString& contatore, const SKVTRichiestaStampa& richiesta)
{
    SKVTRichiestaReport report;
    report.Richiesta = richiesta;
    if (const SKVTVoceStampa* voce = KVTTrovaVoceStampa(richiesta.Stampa))
    {
        report.Modello = voce->Modello;
        report.DatasetRapporto = voce->DatasetRapporto;
        report.Verifica = voce->Verifica;
        report.Preparatore = voce->Preparatore;
        for (const SKVTDefinizioneDataset& d : voce->Dataset)
            report.Dataset.append({d.Nome, KVTIstruzioneDataset(d, richiesta)});
    }
    report.Dataset.append(
        {kDatiStampa, {QStringLiteral("SELECT * FROM tb_DatiStampa WHERE Contatore = ?"), {contatore}}});
    return report;
}

int TKVTStampe::EseguiStampa(const QString& contatore, const SKVTRichiestaStampa& richiesta)
{
    TKVTReporter reporter;
    const int esito = reporter.Stampa(ComponiRichiesta(contatore, richiesta));
    m_filePdf = reporter.FilePdf();
    m_errore = reporter.UltimoErrore();
    m_avvisi = reporter.Avvisi();
    return esito;
}

QString TKVTStampe::CalcolaDatiStampa(const QDateTime& data, int anno, const QDate& riferimento, const QString& chiave)
{
    SKVTDatiStampa dati = InizializzaDatiStampa();
    if (riferimento.isValid() && riferimento > QDate(1900, 1, 31))
    {
        if (!m_fonte)
            throw std::logic_error("Dati di stampa di un mese senza il dettaglio degli accantonamenti");
        KVTCifreDatiStampa(dati, m_fonte(chiave, QStringLiteral("TFR"), riferimento),
                           m_fonte(chiave, QStringLiteral("FER"), riferimento),
                           m_fonte(chiave, QStringLiteral("TREDICESIMA"), riferimento), riferimento);
    }
    dati.Contatore = TKVTContatori().Prossimo(QStringLiteral("tb_DatiStampa"));
    if (dati.Contatore.isEmpty())
        return QString();
    dati.Data = data;
    dati.Anno = anno;
    dati.Utente = UtenteCorrente.Utente;
    const SKVTIstruzioneSQL insert = InsertDatiStampa(dati);
    TKVTDatabase db;
    db.Query(insert.Testo, 1, insert.Parametri);
    return dati.Contatore;
}

SKVTIstruzioneSQL TKVTStampe::InsertDatiStampa(const SKVTDatiStampa& dati)
{
    return {
        QStringLiteral("INSERT INTO tb_DatiStampa (Contatore, Data, Anno, Utente, TFR_AnnoPrecedente, "
                       "TFR_AnnoCorrente, TFR_MeseCorrente, TFR_AnticipiAnnoCorrente, FER_Precedenti, FER_Maturate, "
                       "FER_Godute, TREDICESIMA_MeseCorrente) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {dati.Contatore, dati.Data, dati.Anno, dati.Utente, dati.TFR_AnnoPrecedente, dati.TFR_AnnoCorrente,
         dati.TFR_MeseCorrente, dati.TFR_AnticipiAnnoCorrente, dati.FER_Precedenti, dati.FER_Maturate, dati.FER_Godute,
         dati.TREDICESIMA_MeseCorrente}};
}

int KVTStampaLog(const SKVTFiltroLog& filtro, const QString& modo, const QString& percorso, const QString& filePdf)
{
    TKVTStampe stampe;
    const QString contatore = stampe.CalcolaDatiStampa(QDateTime::currentDateTime(), 0, QDate(1900, 1, 1), QString());
    SKVTRichiestaStampa richiesta;
    richiesta.Modo = modo;
    richiesta.Percorso = percorso;
    richiesta.FilePdf = filePdf;
    richiesta.Stampa = QStringLiteral("log");
    richiesta.FiltroLog = filtro;
    return stampe.EseguiStampa(contatore, richiesta);
}
