#pragma once

#include "U_kvtdatatypes.h"
#include "U_kvtreporter.h"
#include "u_KVTIstruzioneSQL.h"
#include "u_KVTRichiestaStampa.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

// The printed documents and their data. Each print key has one entry in a fixed table of the
// code: its template file, its datasets in order — each a fixed SELECT on a view or table with
// a fixed filter whose values are bound from the request — the dataset of its contract, its
// emptiness rule and its preparer. Adding a document is adding one entry, one template in
// Reports/ and one preparer. No SQL text ever comes from a caller.

/// One condition of a dataset's filter: SQL text of the code with a "?" for each value, the
/// values taken from the request, and when it applies (always when `Attiva` is empty).
struct SKVTCondizione
{
    QString Testo;
    std::function<QVariantList(const SKVTRichiestaStampa&)> Valori;
    std::function<bool(const SKVTRichiestaStampa&)> Attiva;
};

/// One dataset of a document: the name templates use ("Orari_Lavoro"), the view or table it
/// reads (`SorgenteFisso` instead when the request's ModContr is 0 and it is not empty), the
/// columns ("*", or a fixed list), the conditions joined by AND, the order and a row limit
/// (0 none).
struct SKVTDefinizioneDataset
{
    QString Nome;
    QString Sorgente;
    QString SorgenteFisso;
    QString Colonne = QStringLiteral("*");
    QList<SKVTCondizione> Condizioni;
    QString Ordine;
    int Limite = 0;
};

/// One printed document: its print key, its template file in Reports/, its datasets in order,
/// the dataset whose first row becomes "Rapporto", the emptiness rule and the preparer.
struct SKVTVoceStampa
{
    QString Chiave;
    QString Modello;
    QList<SKVTDefinizioneDataset> Dataset;
    QString DatasetRapporto;
    TKVTVerificaStampa Verifica = TKVTVerificaStampa::PrimoDataset;
    TKVTPreparatore Preparatore;
};

/// The table of documents, in the order print keys are compared. Its views, columns and
/// orders are checked once to be plain names (a mistake there throws std::logic_error).
const QList<SKVTVoceStampa>& KVTVociStampa();
/// The document of a print key, compared exactly (letter case counts); null for none.
const SKVTVoceStampa* KVTTrovaVoceStampa(const QString& chiave);

/// For the tests of the callers of print requests only: a document that takes the place of the
/// table's entry with the same key (or stands beside the table) until KVTRimuoviVociStampaProva.
/// It is checked as the table's entries are (a mistake throws std::logic_error).
void KVTImpostaVoceStampaProva(const SKVTVoceStampa& voce);
/// Removes the documents of KVTImpostaVoceStampaProva.
void KVTRimuoviVociStampaProva();

/// The statement of one dataset for a request: "SELECT <columns> FROM <source> WHERE (<c1>)
/// AND (<c2>) … ORDER BY … LIMIT n" with the values of the conditions that apply, in order.
SKVTIstruzioneSQL KVTIstruzioneDataset(const SKVTDefinizioneDataset& dataset, const SKVTRichiestaStampa& richiesta);

/// The accrual detail of a contract at a month, as the payslip months give it: key (contract
/// number), movement code ("TFR", "FER", "TREDICESIMA") and a day of the month.
using TKVTFonteAccumulatori =
    std::function<SKVTDettaglioAccumulatore(const QString& chiave, const QString& codice, const QDate& data)>;

/// Fills the figures of a print-data row from the three accrual details at the month of
/// `riferimento`, the money as every paper shows it: accruals by cumulative rounding
/// (KVTImportiCumulati), payouts each month's to the cent. TFR: A0 the accrual of the years
/// before, A1 of the year's months before, A2 of the month (rows not coded "TFR"), P0 and P1 the
/// payouts (code "TFR") of the years before and of the year up to the month, each month's to the
/// cent: TFR_AnnoPrecedente = cent(A0) - P0, TFR_AnnoCorrente = cent(A0 + A1) - cent(A0),
/// TFR_MeseCorrente = cent(A0 + A1 + A2) - cent(A0 + A1), TFR_AnticipiAnnoCorrente = P1.
/// Holidays, in days: FER_Precedenti the balance before the month, FER_Maturate accrued in the
/// month, FER_Godute taken in it. TREDICESIMA_MeseCorrente: the step of the year's running total
/// of the thirteenth month (rows of its accumulator code) over the month.
void KVTCifreDatiStampa(SKVTDatiStampa& dati, const SKVTDettaglioAccumulatore& tfr,
                        const SKVTDettaglioAccumulatore& ferie, const SKVTDettaglioAccumulatore& tredicesima,
                        const QDate& riferimento);

/// Print requests and print data. A caller stores the print data of a document
/// (CalcolaDatiStampa, which returns its counter), then runs the request (EseguiStampa) with
/// that counter, and reads the runner's result code.
class TKVTStampe
{
  public:
    /// `fonte` gives the accrual details of a contract; it is needed only for print data of a
    /// real month (see CalcolaDatiStampa).
    explicit TKVTStampe(TKVTFonteAccumulatori fonte = {});

    /// Runs the request: the print key's datasets in order, then "Dati_Stampa" (the print-data
    /// row of the counter), through a new TKVTReporter. An unknown key reaches the runner with
    /// no template and the print data only. Returns the runner's result code.
    int EseguiStampa(const QString& contatore, const SKVTRichiestaStampa& richiesta);
    /// The request EseguiStampa hands to the runner.
    static SKVTRichiestaReport ComponiRichiesta(const QString& contatore, const SKVTRichiestaStampa& richiesta);

    /// Computes and stores one print-data row under a new counter of "tb_DatiStampa" and
    /// returns the counter: `data` the document's date, `anno` its year (0 none), `chiave` the
    /// contract number (or a person code, or empty), `riferimento` a day of the printed month.
    /// For a reference date up to 31/01/1900 (the log, the expired documents) every figure is
    /// 0; for a later one the figures come from the accrual details of the source given at
    /// construction, and without a source the call throws std::logic_error. The user is
    /// UtenteCorrente. Empty when no counter could be drawn (nothing stored). Database errors
    /// are raised (EKVTDatabase).
    QString CalcolaDatiStampa(const QDateTime& data, int anno, const QDate& riferimento, const QString& chiave);
    /// The INSERT of a print-data row, values bound.
    static SKVTIstruzioneSQL InsertDatiStampa(const SKVTDatiStampa& dati);

    /// Of the last EseguiStampa: the PDF written, the error told to the user, the warnings.
    const QString& FilePdf() const { return m_filePdf; }
    const QString& UltimoErrore() const { return m_errore; }
    const QStringList& Avvisi() const { return m_avvisi; }
    /// Of the last EseguiStampa: why nothing was printed, when the runner told (TKVTReporter::Motivo).
    const QString& Motivo() const { return m_motivo; }

  private:
    TKVTFonteAccumulatori m_fonte;
    QString m_filePdf;
    QString m_errore;
    QStringList m_avvisi;
    QString m_motivo;
};

/// Prints the log rows the filter selects (the log viewer's print): stores the print data
/// (now, year 0, no month, no key) and runs the request "log" in the mode given, newest row
/// first. For the PDF modes `percorso` is the folder and `filePdf` the file name without
/// extension. Returns the runner's result code (1 when no row matches).
int KVTStampaLog(const SKVTFiltroLog& filtro, const QString& modo = KVT_MODO_ANTEPRIMA,
                 const QString& percorso = QString(), const QString& filePdf = QString());
