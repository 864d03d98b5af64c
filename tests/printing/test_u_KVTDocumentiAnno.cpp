#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "U_kvtmovimentiforzature.h"
#include "U_kvtreporter.h"
#include "kvt_documenti_test.h"
#include "kvt_stampa_test.h"
#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTCedolinoPagina.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTFonteAccumulatori.h"
#include "u_KVTFormati.h"
#include "u_KVTFrazioneMese.h"
#include "u_KVTGlobali.h"
#include "u_KVTImporti.h"
#include "u_KVTMovimentiElenco.h"
#include "u_KVTPreavviso.h"
#include "u_KVTStampaModuli.h"
#include "u_KVTStampe.h"
#include "u_KVTVociNetto.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <cmath>
#include <tuple>

// A year of eleven contracts computed by the payroll and every document of it prepared as it is
// printed: the payslips of every month, the yearly statement, the thirteenth-month statement, the
// quarters' contribution statements, the employer's tax statements of the year and of the next,
// the TFR advance, and the totals and monthly summary of the payslip window's page. The same money
// shows the same cents wherever it appears, every total is the sum of the parts shown, every
// balance is the balance before plus the month's share shown less what was paid, a deadline is the
// same on every paper, and the signatures share their page with the figures signed for. The year
// is built once per backend and every relation below is checked on it; the signed papers are
// written as PDF files.
//
//  A  live-in carer, monthly pay, sickness in March, holidays in August, the thirteenth month paid
//     in the December payslip;
//  B  hourly help whose hours change in April and October, the thirteenth month paid by its
//     statement;
//  C  hourly help taken over with the TFR of the years before and its seniority increments
//     (hours x the increments' amount an hour), dismissed on Wednesday 17 September (contributions
//     due on Saturday the 27th): TFR, its revaluation and the holidays left paid out;
//  D  monthly help taken over with its seniority increments (how many at what amount each) and a
//     TFR advance of half the fund in May;
//  E  hourly help with an unpaid absence in March, the thirteenth month by its statement,
//     dismissed on 15 October in the payslip window (contributions due on the 25th, in the year);
//  F  monthly help with an unpaid absence in February, the thirteenth month by its statement,
//     dismissed on Thursday 22 May (ten days after is Sunday 1 June, then the 2 June holiday:
//     due on the 3rd);
//  G  hourly help dismissed on Thursday 6 March (ten days after is a Sunday: due on the 17th);
//  H  live-in carer, a woman, employed by a woman, on a fixed term that ends on Monday 30 June:
//     no notice, the relationship ceases at its term;
//  I  live-in carer, a woman, employed by a woman, on compulsory maternity all October: October's
//     deductions (the week across September by its Saturday) pass its pay and go to November's
//     payslip;
//  J  hourly help who resigns on Friday 19 December, the thirteenth month otherwise paid by its
//     statement: December's payslip pays it;
//  K  live-in carer hired on Thursday 2 January, dismissed within the trial on Friday 10 January:
//     no notice.
// D has its patron saint on Sunday 7 December and 1 November falls on its free Saturday: two months
// that pay a festivity on top of their 26 days.

namespace
{
const int kAnno = 2025;

/// The relations checked, by name, with what each says.
const char* const kRelazioni[][2] = {
    {"cedolino: totali", "Totale competenze, trattenute e netto di un cedolino sono le somme delle righe stampate"},
    {"dichiarazione annuale: mese = cedolino",
     "Lordo, contributi e netto di un mese della dichiarazione sono quelli stampati sul cedolino del mese, il netto "
     "senza le somme a tassazione separata (TFR e indennità sostitutiva del preavviso)"},
    {"cedolino: lordo = dichiarazione",
     "La retribuzione lorda del mese stampata sul cedolino (dopo le assenze non retribuite) è il lordo del mese "
     "nella dichiarazione annuale"},
    {"dichiarazione annuale: totali",
     "I totali dell'anno sono le somme dei mesi stampati e di quanto paga il prospetto della tredicesima"},
    {"dichiarazione annuale: tredicesima del prospetto",
     "La tredicesima pagata con il suo prospetto è nella dichiarazione annuale: nel lordo, nella 13ª e nel netto"},
    {"TFR: mesi precedenti", "Maturato nei mesi precedenti = quello del mese prima + la quota del mese prima"},
    {"TFR: fondo", "Fondo = fondo del mese prima + quota del mese - anticipi e liquidazione del mese"},
    {"TFR: liquidazione", "Liquidato alla cessazione = il fondo mostrato; nulla resta"},
    {"TFR: saldo = dichiarazione", "TFR e rivalutazione liquidati in busta = TFR corrisposto della dichiarazione"},
    {"TFR: anticipo = busta", "Il prospetto di anticipo mostra il fondo delle buste del mese"},
    {"tredicesima: rateo = prospetto", "Il rateo del mese in busta è quello del prospetto della tredicesima"},
    {"tredicesima: spettante = busta", "Spettante del prospetto = ratei mostrati = maturata in busta di dicembre"},
    {"tredicesima: pagata = ratei", "La tredicesima pagata a dicembre = i ratei mostrati nelle buste"},
    {"tredicesima: già corrisposta = buste", "Già corrisposta del prospetto = la tredicesima pagata nelle buste"},
    {"tredicesima: il rifiuto nomina il cedolino",
     "Il prospetto della tredicesima rifiutato perché già pagata nomina il cedolino che l'ha pagata"},
    {"tredicesima: nulla da pagare, nessun prospetto",
     "Un prospetto della tredicesima si stampa soltanto con qualcosa da corrispondere: ratei mostrati meno "
     "tredicesima pagata nelle buste"},
    {"scadenza: prospetto contributi = dichiarazione del datore",
     "Ogni trimestre sta nella dichiarazione del datore dell'anno della sua scadenza, con la scadenza e la quota "
     "del datore del prospetto contributi, e in nessun'altra"},
    {"firme: sulla pagina delle cifre", "Le firme stanno sulla pagina delle cifre per cui si firma"},
    {"cessazione: dal suo mese",
     "Un cedolino stampa la cessazione soltanto dal mese in cui avviene: la ristampa di un mese precedente è il "
     "cedolino come fu emesso"},
    {"pagina = cedolino", "Totale lordo e netto della pagina = quelli del cedolino stampato"},
    {"pagina = cedolino: ferie liquidate",
     "I giorni di ferie liquidati alla cessazione nella pagina = quelli del cedolino"},
    {"tariffa: un formato",
     "Una tariffa si scrive con i suoi decimali, almeno due, in ogni riga e in ogni mese, come la paga oraria"},
    {"riga: quantità × importo unitario",
     "L'importo di ogni riga stampata con quantità e importo unitario è la quantità stampata per l'importo unitario "
     "stampato, arrotondato una volta al centesimo"},
    {"cedolino = righe registrate",
     "Totale competenze e trattenute del cedolino = le righe registrate del mese, l'arrotondamento della paga "
     "mensile compreso"},
    {"tredicesima: maturata e non corrisposta",
     "«Maturata e non corrisposta» = i ratei mostrati fino al mese (con il maturato prima della presa in carico) "
     "meno la tredicesima pagata nelle buste fino al mese: 0,00 quando è pagata per intero"},
    {"netto: mai negativo",
     "Nessun cedolino stampa un netto negativo: le trattenute che il mese non sopporta stanno in una riga loro e il "
     "cedolino successivo le trattiene in una riga sua; la dichiarazione annuale ha gli stessi netti"},
    {"scatti: numero intero",
     "In un mese pagato per intero il numero degli scatti è un numero intero; la festività oltre i 26 giorni ha la "
     "sua riga in giorni"},
    {"cessazione: nessun preavviso non dovuto",
     "Dove il preavviso non è dovuto la lettera di cessazione lo dice una volta e non parla d'altro preavviso né "
     "della sua indennità (chi convive lascia l'alloggio al termine del rapporto); dove è dovuto ne dà i giorni, e "
     "dice che il preavviso non dato è pagato con un'indennità soltanto dove la cessazione non ne registra l'esito"},
    {"cessazione: la sua causa",
     "La scadenza del termine o le dimissioni non sono mai «LICENZIATO»: la nota del mese dice la causa"},
    {"cessazione: la causa spuntata",
     "La lettera di cessazione spunta la causa registrata e nessun'altra; conferma le dimissioni soltanto di una "
     "dimissione"},
    {"parole della persona",
     "Ogni frase dei documenti e della pagina che nomina la datrice o la lavoratrice usa le loro parole"},
    {"tredicesima: avviso della pagina",
     "La pagina del mese dice ciò che il mese conterrà una volta elaborato: nel mese della cessazione non dice "
     "che la tredicesima si paga con il prospetto, e il cedolino la paga"},
};

/// The prepared datasets of one printed document, and its PDF when it was written.
struct SKVTDocumento
{
    int Esito = 0;
    TKVTInsiemeDati Dati;
    QString Pdf;
    QString Motivo;

    double Calcolo(const char* nome) const
    {
        const TKVTDataset* c = Dati.Trova(QStringLiteral("Calcoli"));
        return c ? KVTComeNumero(c->Primo(QString::fromLatin1(nome))).value_or(0) : 0;
    }
    QDate DataCalcolo(const char* nome) const
    {
        const TKVTDataset* c = Dati.Trova(QStringLiteral("Calcoli"));
        const auto d = c ? KVTComeDataOra(c->Primo(QString::fromLatin1(nome))) : std::nullopt;
        return d ? d->date() : QDate();
    }
    double Stampa(const char* nome) const
    {
        const TKVTDataset* c = Dati.Trova(QStringLiteral("Dati_Stampa"));
        return c ? KVTComeNumero(c->Primo(QString::fromLatin1(nome))).value_or(0) : 0;
    }
    /// The printed amount of a column over the rows whose item is in `voci` (or not in it).
    double Righe(const char* colonna, const QStringList& voci, bool escluse = false) const
    {
        const TKVTDataset* righe = Dati.Trova(QStringLiteral("Cedolino"));
        TKVTTotaleMostrato totale;
        for (int r = 0; righe && r < righe->NumeroRighe(); ++r)
        {
            const QString voce = righe->Valore(r, QStringLiteral("Elaborato_Voce")).toString().trimmed().toUpper();
            if (voci.contains(voce) != escluse)
                totale.Aggiungi(KVTComeNumero(righe->Valore(r, QString::fromLatin1(colonna))).value_or(0));
        }
        return totale.Totale();
    }
    /// The value of a column in the row of a month of a dataset (a payslip's month, not the
    /// thirteenth month paid by its statement); 0 when none.
    double Mese(const char* dataset, int mese, const char* colonna) const
    {
        const TKVTDataset* ds = Dati.Trova(QString::fromLatin1(dataset));
        for (int r = 0; ds && r < ds->NumeroRighe(); ++r)
            if (ds->Valore(r, QStringLiteral("Elaborato_Mese")).toInt() == mese &&
                !KVTValoreVero(ds->Valore(r, QStringLiteral("ProspettoTredicesima"))))
                return KVTComeNumero(ds->Valore(r, QString::fromLatin1(colonna))).value_or(0);
        return 0;
    }
    /// The value of a column in the rows of a dataset whose columns `chiavi` hold `valori`.
    std::optional<QVariant> Cerca(const char* dataset, const QList<QPair<const char*, QVariant>>& chiavi,
                                  const char* colonna) const
    {
        const TKVTDataset* ds = Dati.Trova(QString::fromLatin1(dataset));
        for (int r = 0; ds && r < ds->NumeroRighe(); ++r)
        {
            bool uguale = true;
            for (const auto& [c, v] : chiavi)
                uguale = uguale && ds->Valore(r, QString::fromLatin1(c)).toString() == v.toString();
            if (uguale)
                return ds->Valore(r, QString::fromLatin1(colonna));
        }
        return std::nullopt;
    }
};

/// The folder of the year's PDF files of a backend.
QString CartellaAnno(KVTBackend backend)
{
    const QString cartella = KVTCartellaArtefatti() + QStringLiteral("anno_") +
                             (backend == KVTBackend::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql"));
    QDir().mkpath(cartella);
    return cartella;
}

/// Stores the print data of the month of `r` (the last month of the year for the yearly
/// documents) as the callers do and prepares the document: into the PDF file `pdf` of `cartella`
/// when a name is given, without output otherwise.
SKVTDocumento Prepara(const QString& chiave, const SKVTDatiContratto& contratto, int mese, const QString& cartella = {},
                      const QString& pdf = {}, const std::function<void(SKVTRichiestaStampa&)>& cambia = {})
{
    SKVTRichiestaStampa r;
    r.Stampa = chiave;
    r.Modo = pdf.isEmpty() ? QStringLiteral("nessuna uscita") : KVT_MODO_PDF;
    r.Percorso = cartella;
    r.FilePdf = pdf;
    r.NumContratto = contratto.NumContratto;
    r.ModContr = contratto.ModCalcoloContributi;
    r.Mese = mese;
    r.Anno = kAnno;
    r.AnnoCud = kAnno;
    r.Trimestre = (mese + 2) / 3;
    r.DataValidita = QDate(kAnno, mese, 1);
    if (cambia)
        cambia(r);
    TKVTStampe stampe(KVTFonteAccumulatori());
    const bool annuale = chiave == QLatin1String("cud") || chiave == QLatin1String("agevolazioni");
    const QString contatore = stampe.CalcolaDatiStampa(QDateTime(QDate(2026, 1, 15), QTime(9, 0)), annuale ? r.AnnoCud : 0,
                                                       QDate(kAnno, mese, 1).addMonths(1).addDays(-1),
                                                       contratto.NumContratto);
    TKVTReporter reporter;
    SKVTDocumento d;
    d.Esito = reporter.Stampa(TKVTStampe::ComponiRichiesta(contatore, r));
    d.Dati = reporter.Dati();
    d.Pdf = reporter.FilePdf();
    d.Motivo = reporter.Motivo();
    return d;
}

/// A figure of the page's totals ("TOTALE LORDO", "TOTALE NETTO") read back.
double TotalePagina(const QString& pagina, const char* etichetta)
{
    QString testo = QRegularExpression(QLatin1String(etichetta) + QStringLiteral(":.*?€&nbsp;([-\\d.,]+)"))
                        .match(pagina)
                        .captured(1);
    testo.remove(u'.').replace(u',', u'.');
    return testo.toDouble();
}

/// Stores a contract taken over on 1 January with its TFR of the years before and its holidays,
/// dismissed on `licenziamento`, with the thirteenth month in December's payslip; read back.
SKVTDatiContratto RilevatoConFondo(SKVTDatiContratto c, const QDate& licenziamento, double tfr, double ferie)
{
    c.DataIni = QDate(kAnno, 1, 1);
    c.DataLic = licenziamento;
    c.TredDicAuto = true;
    c = kvt_calcolo::Registra(c);
    TKVTDatiStorici storico;
    storico.Dati.Contratto = c;
    storico.Dati.DataInizioVal = c.DataInizioVal;
    storico.Dati.DataIni = QDate(kAnno, 1, 1);
    storico.Dati.TFRMaturatoAnnoPrecedente = tfr;
    storico.Dati.FerieAccantonate = ferie;
    EXPECT_TRUE(storico.Salva());
    return c;
}

/// The quantity of a row of the page's monthly summary ("INDENNITÀ FERIE NON GODUTE") read back,
/// with its unit ("22,2 GG"); empty when the row is not there.
QString QuantitaRiepilogo(const QString& pagina, const QString& descrizione)
{
    return QRegularExpression(QRegularExpression::escape(descrizione) + QStringLiteral("</td><td><b>([^<]*)</b>&nbsp;([^<]*)<"))
        .match(pagina)
        .capturedTexts()
        .mid(1)
        .join(u' ')
        .trimmed();
}

/// One contract of the year: its number, the months it has and their documents.
struct SKVTContrattoAnno
{
    QString Nome;
    SKVTDatiContratto Contratto;
    int PrimoMese = 1;
    int UltimoMese = 12;
    QMap<int, SKVTDocumento> Cedolini;
    QMap<int, QString> Avvisi; // the page's warnings
    QMap<int, QString> Pagine;
    QMap<int, QString> Riepiloghi;
    QMap<int, SKVTDocumento> Trimestri;     // the quarters' contribution statements
    QMap<int, SKVTDocumento> Agevolazioni; // the employer's tax statements, by year
    SKVTDocumento Cud;
    SKVTDocumento Tredicesima;
    SKVTDocumento Cessazione; // the end-of-employment letter of an ended relationship
};

/// Issues and computes the months of a contract up to `ultimo`, `prima` run on each month before
/// it is computed.
void Elabora(SKVTDatiContratto& c, int ultimo, const std::function<void(int)>& prima = {})
{
    for (int m = 1; m <= ultimo; ++m)
    {
        kvt_calcolo::EmettiMese(c, m, kAnno);
        if (prima)
            prima(m);
        kvt_calcolo::Elabora(c, m, kAnno);
    }
}

/// A help hired on 1 January whose thirteenth month is paid by its statement, with three hours of
/// unpaid absence on `assenza` (when valid), dismissed on `licenziamento` as the payslip window
/// records it (in its month, once issued, with the cause `causa`); its months computed up to the
/// dismissal's, `prima` run on each month before it is computed.
SKVTDatiContratto Licenziato(const QString& livello, int metodo, std::initializer_list<int> giorni, int minuti,
                             const QDate& assenza, const QDate& licenziamento,
                             TKVTCausaCessazione causa = TKVTCausaCessazione::Licenziamento,
                             const std::function<void(const SKVTDatiContratto&, int)>& prima = {})
{
    SKVTDatiContratto c = kvt_calcolo::Contratto(livello, metodo, giorni, minuti, QDate(kAnno, 1, 1), QDate(kAnno, 1, 1));
    c.TredDicAuto = false;
    c = kvt_calcolo::Registra(c);
    Elabora(c, licenziamento.month(),
            [&](int m)
            {
                if (assenza.isValid() && m == assenza.month())
                    kvt_calcolo::Aggiungi(c, assenza, QStringLiteral("ASS"), 180);
                if (m == licenziamento.month())
                {
                    const SKVTCedolino cedolino = TKVTCedolino().CaricaCedolino(c.NumContratto, QDate(kAnno, m, 1));
                    ASSERT_TRUE(TKVTCedolinoComandi().RegistraLicenziamento(c, cedolino, licenziamento, causa));
                }
                if (prima)
                    prima(c, m);
            });
    return c;
}

/// A woman of the archive, employer or worker, with her code.
void Donna(const QString& codice, const QString& cognome, const QString& nome, bool datrice)
{
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_Anagrafiche (Codice, Cognome, Nome, FlgDatore, "
                                                    "FlgDipendente, FlgPersAssistita, Sesso) VALUES (?, ?, ?, ?, ?, 0, "
                                                    "'F')"),
                                     1, {codice, cognome, nome, datrice ? 1 : 0, datrice ? 0 : 1}));
}

/// A live-in carer (ABS, Monday to Saturday `minuti` minutes a day, hired on 1 January) of the
/// employer DATF, the worker DIPF (women the caller stores); not stored.
SKVTDatiContratto ConviventeDiDonne(int minuti)
{
    SKVTDatiContratto c = kvt_calcolo::Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, minuti,
                                                 QDate(kAnno, 1, 1), QDate(kAnno, 1, 1));
    c.Datore.Codice = QStringLiteral("DATF");
    c.Dipendente.Codice = QStringLiteral("DIPF");
    c.Convivenza = 1;
    c.Pasti = 52;
    c.Pernott = 26;
    return c;
}

/// A live-in carer of the employer DATF, the worker DIPF (stored by the caller), on a fixed term
/// that ends on Monday 30 June: her months computed up to June, the end recorded on its term as the
/// payslip window records it.
SKVTDatiContratto ConviventeATermine()
{
    SKVTDatiContratto c = ConviventeDiDonne(480);
    c.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
    c.DataFineContratto = QDate(kAnno, 6, 30);
    c = kvt_calcolo::Registra(c);
    Elabora(c, 6,
            [&](int m)
            {
                if (m == 6)
                {
                    ASSERT_TRUE(TKVTCedolinoComandi().RegistraLicenziamento(
                        c, TKVTCedolino().CaricaCedolino(c.NumContratto, QDate(kAnno, 6, 1)), QDate(kAnno, 6, 30)));
                }
            });
    return c;
}

/// A live-in carer hired on Thursday 2 January and dismissed within the trial on Friday 10
/// January, as the payslip window records it; January computed.
SKVTDatiContratto LicenziatoInProva()
{
    SKVTDatiContratto c = kvt_calcolo::Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, 540, QDate(kAnno, 1, 1),
                                                 QDate(kAnno, 1, 2));
    c.Convivenza = 1;
    c.Pasti = 52;
    c.Pernott = 26;
    c = kvt_calcolo::Registra(c);
    Elabora(c, 1,
            [&](int)
            {
                ASSERT_TRUE(TKVTCedolinoComandi().RegistraLicenziamento(
                    c, TKVTCedolino().CaricaCedolino(c.NumContratto, QDate(kAnno, 1, 1)), QDate(kAnno, 1, 10)));
            });
    return c;
}

/// The page's warnings of a contract's month, as the payslip window shows them.
QString AvvisiPagina(const QString& numero, int mese)
{
    SKVTStatoPagina stato;
    stato.Cedolini = {TKVTCedolino().CaricaCedolino(numero, QDate(kAnno, mese, 1))};
    stato.Mese = mese;
    stato.Anno = kAnno;
    stato.Contratto = TKVTContratti().CaricaCompleto(numero, QDate(kAnno, mese, 1), -1, false);
    TKVTMovimentiElenco movimenti;
    movimenti.Carica(stato.Contratto, mese, kAnno);
    stato.TotaliMovimenti = movimenti.Totali.Elementi;
    return TKVTPaginaCedolino(stato).HtmlAvvisi();
}

/// The man's words a sentence of a paper for a woman must not hold.
const QStringList kParoleUomo = {QStringLiteral("Il lavoratore"), QStringLiteral("il lavoratore"),
                                 QStringLiteral("al lavoratore"), QStringLiteral("del lavoratore"),
                                 QStringLiteral("Il datore"),     QStringLiteral("il datore"),
                                 QStringLiteral("al datore"),     QStringLiteral("del datore"),
                                 QStringLiteral("dal datore"),    QStringLiteral("LICENZIATO")};
} // namespace

class TKVTDocumentiAnnoTest : public KVTTestStampa
{
  protected:
    void SetUp() override
    {
        KVTTestStampa::SetUp();
        if (HasFatalFailure())
            return;
        KVTAccedi(0);
        kvt_documenti::PreparaAzienda();
        UtenteCorrente.Utente = QStringLiteral("ROSSI");
        KVTImpostaFonteAccumulatori(KVTDettaglioAccumulatoreCedolini);
    }

    void TearDown() override
    {
        KVTImpostaFonteAccumulatori({});
        KVTTestStampa::TearDown();
    }

    /// Checks one relation at one place: the two figures show the same cents.
    void Uguale(const char* relazione, const QString& dove, double sinistra, double destra)
    {
        ++m_controlli[QString::fromLatin1(relazione)];
        EXPECT_EQ(KVTTestoImporto(sinistra), KVTTestoImporto(destra)) << relazione << " – " << dove.toStdString();
    }
    /// Checks one relation at one place: the two texts are the same.
    void Uguale(const char* relazione, const QString& dove, const QString& sinistra, const QString& destra)
    {
        ++m_controlli[QString::fromLatin1(relazione)];
        EXPECT_EQ(sinistra, destra) << relazione << " – " << dove.toStdString();
    }
    /// Checks one relation at one place: the condition holds.
    void Vero(const char* relazione, const QString& dove, bool condizione)
    {
        ++m_controlli[QString::fromLatin1(relazione)];
        EXPECT_TRUE(condizione) << relazione << " – " << dove.toStdString();
    }

    /// The signatures of a printed paper share a page with the figure they sign for: the pages
    /// holding `firma` hold `cifra` too (its words and figures as on the page, spaces aside).
    void FirmeConLeCifre(const SKVTDocumento& d, const QString& dove, const QString& firma, const QString& cifra)
    {
        ASSERT_FALSE(d.Pdf.isEmpty()) << dove.toStdString();
        int firme = 0;
        for (int pagina = 1; pagina <= KVTPaginePdf(d.Pdf); ++pagina)
        {
            const QString testo = KVTTestoPaginaPdf(d.Pdf, pagina);
            if (!testo.contains(firma))
                continue;
            ++firme;
            Vero("firme: sulla pagina delle cifre", dove + QStringLiteral(" pagina ") + QString::number(pagina),
                 testo.simplified().contains(cifra));
        }
        EXPECT_EQ(firme, 1) << dove.toStdString();
    }

    QMap<QString, int> m_controlli;
};

TEST_P(TKVTDocumentiAnnoTest, TheSameMoneyShowsTheSameCentsOnEveryDocumentOfTheYear)
{
    // A: live-in carer.
    SKVTDatiContratto a = kvt_calcolo::Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5, 6}, 540, QDate(kAnno, 1, 1),
                                                 QDate(kAnno, 1, 1));
    a.Convivenza = 1;
    a.Pasti = 52;
    a.Pernott = 26;
    a.TredDicAuto = true;
    a = kvt_calcolo::Registra(a);
    Elabora(a, 12,
            [&](int m)
            {
                if (m == 3)
                    for (int g : {12, 13, 14})
                        kvt_calcolo::Sostituisci(a, QDate(kAnno, 3, g), QStringLiteral("MAL100"));
                if (m == 8)
                    for (int g : {4, 5, 6, 7, 8})
                        kvt_calcolo::Sostituisci(a, QDate(kAnno, 8, g), QStringLiteral("FER"));
            });

    // B: hourly help, more hours in April and October.
    SKVTDatiContratto b = kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 3, 5}, 240, QDate(kAnno, 1, 1),
                                                 QDate(kAnno, 1, 1));
    b.TredDicAuto = false;
    b.CassaMalattia = false;
    b.ModCalcoloContributi = 1;
    b = kvt_calcolo::Registra(b);
    Elabora(b, 12,
            [&](int m)
            {
                if (m == 4 || m == 10)
                    for (int g : {7, 9, 11})
                        kvt_calcolo::Aggiungi(b, QDate(kAnno, m, g), QStringLiteral("ORD"), 95);
            });

    // C: hourly help taken over with its fund and its seniority increments, dismissed on 17
    // September.
    SKVTDatiContratto c = kvt_calcolo::Contratto(QStringLiteral("CB"), 1, {1, 2, 4}, 300, QDate(kAnno, 1, 1),
                                                 QDate(2021, 3, 1));
    c.ScattiAutomatici = true;
    c = RilevatoConFondo(c, QDate(kAnno, 9, 17), 2873.4567, 6.5);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(TKVTContratti().AggiornaScatti(c, QDate(kAnno, 12, 31)));
    ASSERT_TRUE(TKVTDatabase().Query(
        QStringLiteral("DELETE FROM tb_RivalutazioneTFR WHERE Anno = ? AND Mese IN (9, 10)"), 1, {kAnno}));
    for (int mese : {9, 10})
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_RivalutazioneTFR (Anno, Mese, Coefficiente, "
                                                        "Stato, Fonte) VALUES (?, ?, 1.0196, 'ufficio', 'prova')"),
                                         1, {kAnno, mese}));
    Elabora(c, 9);

    // D: monthly help hired in 2021 and taken over with its seniority increments, half the fund
    // advanced in May.
    SKVTDatiContratto d = kvt_calcolo::Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5}, 420, QDate(kAnno, 1, 1),
                                                 QDate(2021, 3, 1));
    d.DataIni = QDate(kAnno, 1, 1);
    d.ScattiAutomatici = true;
    d.TredDicAuto = true;
    d.DataPatrono = QDate(2000, 12, 7);
    d = kvt_calcolo::Registra(d);
    ASSERT_TRUE(TKVTContratti().AggiornaScatti(d, QDate(kAnno, 12, 31)));
    Elabora(d, 12,
            [&](int m)
            {
                if (m == 5)
                {
                    kvt_calcolo::Elabora(d, 5, kAnno);
                    TKVTMovimentiForzature::Imposta(d.NumContratto, 5, kAnno, QStringLiteral("TFR"), 50,
                                                    QStringLiteral("PERCENT"), true, false);
                }
            });

    // E: hourly help, three hours of unpaid absence on Wednesday 12 March, dismissed on 15 October.
    SKVTDatiContratto e = Licenziato(QStringLiteral("CB"), 1, {1, 3, 5}, 240, QDate(kAnno, 3, 12), QDate(kAnno, 10, 15));
    // F: monthly help, three hours of unpaid absence on Tuesday 11 February, dismissed on 22 May.
    SKVTDatiContratto f =
        Licenziato(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5}, 360, QDate(kAnno, 2, 11), QDate(kAnno, 5, 22));
    // G: hourly help on Tuesdays and Thursdays, dismissed on 6 March.
    SKVTDatiContratto g = Licenziato(QStringLiteral("CB"), 1, {2, 4}, 180, QDate(), QDate(kAnno, 3, 6));

    // H: a live-in carer and her employer, women, on a fixed term to Monday 30 June: the end is
    // recorded as the payslip window records a dismissal, and it is the term.
    Donna(QStringLiteral("DATF"), QStringLiteral("Conti"), QStringLiteral("Laura"), true);
    Donna(QStringLiteral("DIPF"), QStringLiteral("Moraru"), QStringLiteral("Ana"), false);
    const SKVTDatiContratto hh = ConviventeATermine();

    // I: a live-in carer and her employer, women, on compulsory maternity every day of October.
    SKVTDatiContratto ii = ConviventeDiDonne(540);
    ii.TredDicAuto = true;
    ii = kvt_calcolo::Registra(ii);
    Elabora(ii, 12,
            [&](int m)
            {
                if (m == 10)
                    for (QDate giorno(kAnno, 10, 1); giorno.month() == 10; giorno = giorno.addDays(1))
                        if (giorno.dayOfWeek() != 7)
                            kvt_calcolo::Sostituisci(ii, giorno, QStringLiteral("MAT"));
            });

    // J: hourly help who resigns on Friday 19 December; the thirteenth month otherwise paid by its
    // statement. December's page, before its computation, says nothing of the statement.
    QString avvisiDicembreJ;
    SKVTDatiContratto jj = Licenziato(QStringLiteral("CB"), 1, {1, 3, 5}, 240, QDate(), QDate(kAnno, 12, 19),
                                      TKVTCausaCessazione::Dimissioni,
                                      [&](const SKVTDatiContratto& c, int m)
                                      {
                                          if (m == 12)
                                              avvisiDicembreJ = AvvisiPagina(c.NumContratto, 12);
                                      });

    // K: a live-in carer hired on Thursday 2 January, dismissed within the trial on Friday 10
    // January.
    const SKVTDatiContratto kk = LicenziatoInProva();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Cedolini SET Stato = 'CONSOLIDATO'"), 1));

    const QString cartella = CartellaAnno(GetParam());
    QList<SKVTContrattoAnno> contratti;
    const std::tuple<const char*, SKVTDatiContratto, int> elenco[] = {
        {"A", a, 12}, {"B", b, 12}, {"C", c, 9},   {"D", d, 12},  {"E", e, 10}, {"F", f, 5},
        {"G", g, 3},  {"H", hh, 6}, {"I", ii, 12}, {"J", jj, 12}, {"K", kk, 1}};
    for (const auto& [nome, contratto, ultimo] : elenco)
    {
        SKVTContrattoAnno k;
        k.Nome = QString::fromLatin1(nome);
        k.Contratto = contratto;
        k.UltimoMese = ultimo;
        contratti.append(k);
    }
    for (SKVTContrattoAnno& k : contratti)
    {
        const SKVTDatiContratto& n = k.Contratto;
        for (int m = 1; m <= k.UltimoMese; ++m)
        {
            k.Cedolini[m] = Prepara(QStringLiteral("cedolino"), n, m, cartella,
                                    QStringLiteral("cedolino_%1_%2").arg(k.Nome).arg(m, 2, 10, QLatin1Char('0')));
            SKVTStatoPagina stato;
            stato.Cedolini = {TKVTCedolino().CaricaCedolino(n.NumContratto, QDate(kAnno, m, 1))};
            stato.Mese = m;
            stato.Anno = kAnno;
            stato.Contratto = TKVTContratti().CaricaCompleto(n.NumContratto, QDate(kAnno, m, 1), -1, false);
            TKVTMovimentiElenco movimenti;
            movimenti.Carica(stato.Contratto, m, kAnno);
            stato.TotaliMovimenti = movimenti.Totali.Elementi;
            TKVTPaginaCedolino pagina(stato);
            k.Pagine[m] = pagina.HtmlRiepilogoTotali(0, QString());
            k.Avvisi[m] = pagina.HtmlAvvisi();
            k.Riepiloghi[m] = pagina.HtmlRiepilogoMensile(0, QString());
            if (m % 3 == 0 || m == k.UltimoMese)
                k.Trimestri[(m + 2) / 3] = Prepara(QStringLiteral("contributi"), n, m);
        }
        if (n.DataLic.isValid() && n.DataLic > DataNulla())
            k.Cessazione = Prepara(QStringLiteral("cessazione"), n, n.DataLic.month(), cartella,
                                   QStringLiteral("cessazione_") + k.Nome);
        k.Cud = Prepara(QStringLiteral("cud"), n, 12, cartella, QStringLiteral("cud_") + k.Nome);
        ASSERT_EQ(k.Cud.Esito, KVT_STAMPA_ESEGUITA) << k.Nome.toStdString();
        k.Tredicesima = Prepara(QStringLiteral("tredicesima"), n, 12, cartella, QStringLiteral("tredicesima_") + k.Nome);
        for (int anno : {kAnno, kAnno + 1})
            k.Agevolazioni[anno] = Prepara(QStringLiteral("agevolazioni"), n, 12, cartella,
                                           QStringLiteral("agevolazioni_%1_%2").arg(k.Nome).arg(anno),
                                           [anno](SKVTRichiestaStampa& r) { r.AnnoCud = anno; });
    }
    // The items taxed apart, beside the month's net.
    const QStringList separata = {QStringLiteral("TFR"), QStringLiteral("RIVTFR"), QStringLiteral("INDPRE")};
    // The gross leaves out the worker's shares, what is taxed apart and the deductions a month could
    // not bear (no pay: carried to the next payslip, withheld from the previous one's).
    const QStringList fuoriLordo = {QStringLiteral("_CONTRIBUTI"), QStringLiteral("_CASSAMAL"),
                                    QStringLiteral("TFR"),         QStringLiteral("RIVTFR"),
                                    QStringLiteral("INDPRE"),      KVTVoceTrattenuteNonRecuperate(),
                                    KVTVoceRecuperoTrattenute(),   KVTVoceTrattenuteDovute()};

    for (const SKVTContrattoAnno& k : contratti)
    {
        TKVTTotaleMostrato lordoAnno, nettoAnno, contributiAnno, tredicesimaAnno, rateiAnno;
        double fondoPrima = 0;
        QString tariffaPaga;
        for (int m = 1; m <= k.UltimoMese; ++m)
        {
            const QString dove = k.Nome + QStringLiteral(" ") + KVTNomeMese(m);
            const SKVTDocumento& p = k.Cedolini[m];
            ASSERT_EQ(p.Esito, KVT_STAMPA_ESEGUITA) << dove.toStdString();

            Uguale("cedolino: totali", dove, p.Calcolo("TotaleCompetenze"), p.Righe("Elaborato_Competenze", {}, true));
            Uguale("cedolino: totali", dove, p.Calcolo("TotaleTrattenute"), p.Righe("Elaborato_Trattenute", {}, true));
            Uguale("cedolino: totali", dove, p.Calcolo("Netto"),
                   p.Calcolo("TotaleCompetenze") - p.Calcolo("TotaleTrattenute"));

            // The yearly statement's month: the payslip's lines as printed, and the gross the
            // payslip prints (after an unpaid absence, before the TFR taxed apart).
            const double lordo = p.Righe("Elaborato_Competenze", fuoriLordo, true) -
                                 p.Righe("Elaborato_Trattenute", fuoriLordo, true);
            const double netto = p.Calcolo("Netto") - p.Righe("Elaborato_Competenze", separata);
            Uguale("dichiarazione annuale: mese = cedolino", dove, k.Cud.Mese("CUD_Retribuzione", m, "Lordo"), lordo);
            Uguale("dichiarazione annuale: mese = cedolino", dove, k.Cud.Mese("CUD_Retribuzione", m, "Netto"), netto);
            Uguale("dichiarazione annuale: mese = cedolino", dove, k.Cud.Mese("CUD_Retribuzione", m, "ContributiINPS"),
                   p.Calcolo("ContributiINPS"));
            Uguale("cedolino: lordo = dichiarazione", dove, p.Calcolo("RetribuzioneLorda"),
                   k.Cud.Mese("CUD_Retribuzione", m, "Lordo"));
            lordoAnno.Aggiungi(lordo);
            nettoAnno.Aggiungi(netto);
            contributiAnno.Aggiungi(p.Calcolo("ContributiINPS"));
            tredicesimaAnno.Aggiungi(p.Righe("Elaborato_Competenze", {QStringLiteral("TREDICESIMA")}));
            rateiAnno.Aggiungi(p.Stampa("TREDICESIMA_MeseCorrente"));

            // TFR, month by month.
            if (m == 1)
                fondoPrima = p.Stampa("TFR_AnnoPrecedente");
            else
            {
                const SKVTDocumento& prima = k.Cedolini[m - 1];
                Uguale("TFR: mesi precedenti", dove, p.Stampa("TFR_AnnoCorrente"),
                       prima.Stampa("TFR_AnnoCorrente") + prima.Stampa("TFR_MeseCorrente"));
            }
            const double pagatoMese = p.Stampa("TFR_AnticipiAnnoCorrente") -
                                      (m == 1 ? 0 : k.Cedolini[m - 1].Stampa("TFR_AnticipiAnnoCorrente"));
            const double fondo = p.Calcolo("FondoTFR");
            Uguale("TFR: fondo", dove, fondo, fondoPrima + p.Stampa("TFR_MeseCorrente") - pagatoMese);
            fondoPrima = fondo;

            // The page's totals are the printed payslip's, the months whose day lines share the
            // month's pay included; the holidays settled at the dismissal, the payslip's days.
            Uguale("pagina = cedolino", dove, TotalePagina(k.Pagine[m], "TOTALE LORDO"), p.Calcolo("TotaleCompetenze"));
            Uguale("pagina = cedolino", dove, TotalePagina(k.Pagine[m], "TOTALE NETTO"), p.Calcolo("Netto"));
            if (p.Calcolo("MeseCessazione") == 1)
                Uguale("pagina = cedolino: ferie liquidate", dove,
                       QuantitaRiepilogo(k.Riepiloghi[m], QStringLiteral("INDENNITÀ FERIE NON GODUTE")),
                       KVTNumeroItaliano(p.Calcolo("FerieLiquidate"), 2, false, true) + QStringLiteral(" GG"));

            // The lines as they are stored add up to the payslip's totals: each amount as printed,
            // and the rounding of the month's pay a stored line too.
            {
                TKVTDatabase db;
                db.Apri(QStringLiteral("SELECT SUM(Competenze), SUM(Trattenute) FROM tb_Elaborato WHERE "
                                       "Contratto_Num = ? AND Anno = ? AND Mese = ? AND COALESCE(Deposito, 0) = 0"),
                        {k.Contratto.NumContratto, kAnno, m});
                db.First();
                Uguale("cedolino = righe registrate", dove, db.Fields(0).AsFloat(), p.Calcolo("TotaleCompetenze"));
                Uguale("cedolino = righe registrate", dove, db.Fields(1).AsFloat(), p.Calcolo("TotaleTrattenute"));
            }

            // Each line's rate with its own decimals; an hourly pay the same on the ordinary line
            // in every month.
            const TKVTDataset* righe = p.Dati.Trova(QStringLiteral("Cedolino"));
            for (int r = 0; righe && r < righe->NumeroRighe(); ++r)
            {
                const auto base = KVTComeNumero(righe->Valore(r, QStringLiteral("Elaborato_ImportoBase")));
                if (!base || righe->Valore(r, QStringLiteral("Elaborato_UMStampa")).toString().isEmpty())
                    continue;
                const QString testo = righe->Valore(r, QStringLiteral("Elaborato_ImportoUnitario")).toString();
                // What a clerk multiplies: the quantity and the unit amount as printed.
                const auto numero = [](QString t) { return t.remove(u'.').replace(u',', u'.').toDouble(); };
                const double quantita = numero(righe->Valore(r, QStringLiteral("Elaborato_QuantitaStampata")).toString());
                const double importo =
                    KVTComeNumero(righe->Valore(r, QStringLiteral("Elaborato_Competenze"))).value_or(0) +
                    KVTComeNumero(righe->Valore(r, QStringLiteral("Elaborato_Trattenute"))).value_or(0);
                Uguale("riga: quantità × importo unitario",
                       dove + u' ' + righe->Valore(r, QStringLiteral("Elaborato_Voce")).toString(), importo,
                       KVTImportoMostrato(quantita * numero(testo)));
                Uguale("tariffa: un formato", dove, testo, KVTTestoTariffa(*base));
                if (k.Contratto.MetodoRetribuzione == 1 &&
                    righe->Valore(r, QStringLiteral("Elaborato_Voce")).toString() == QLatin1String("ORD"))
                {
                    QString paga;
                    ASSERT_TRUE(KVTFormattaValore(p.Dati.Trova(QStringLiteral("Rapporto"))->Primo(QStringLiteral("Contratti_PagaOra")),
                                                  QStringLiteral("tariffa"), paga));
                    Uguale("tariffa: un formato", dove, testo, paga);
                    if (tariffaPaga.isEmpty())
                        tariffaPaga = testo;
                    Uguale("tariffa: un formato", dove, testo, tariffaPaga);
                }
            }

            // The worker signs for receipt on the page of the net pay.
            FirmeConLeCifre(p, QStringLiteral("cedolino ") + dove, QStringLiteral("per ricevuta"),
                            QStringLiteral("NETTO DA CORRISPONDERE"));
            // The dismissal is printed from its own month on: a month before it reads as issued.
            const QDate cessazione = k.Contratto.DataLic;
            const bool licenziato = cessazione.isValid() && cessazione > DataNulla();
            static const QRegularExpression stampata(QStringLiteral("CESSAZIONE \\d\\d/\\d\\d/\\d{4}"));
            const QString cedolino = KVTTestoPdf(p.Pdf).simplified();
            Vero("cessazione: dal suo mese", dove,
                 cedolino.contains(stampata) == (licenziato && m >= cessazione.month()) &&
                     (!licenziato || m < cessazione.month() ||
                      cedolino.contains(QStringLiteral("CESSAZIONE ") + cessazione.toString(QStringLiteral("dd/MM/yyyy")))));

            // The thirteenth month accrued and not paid: the rates shown up to the month less what
            // the payslips paid, as printed; 0,00 once paid whole.
            const double nonCorrisposta = KVTImportoMostrato(rateiAnno.Totale() - tredicesimaAnno.Totale());
            Uguale("tredicesima: maturata e non corrisposta", dove, p.Calcolo("TredicesimaNonCorrisposta"),
                   nonCorrisposta);
            Vero("tredicesima: maturata e non corrisposta", dove + QStringLiteral(" stampata"),
                 cedolino.contains(QStringLiteral("Maturata e non corrisposta € ") + KVTTestoImporto(nonCorrisposta)));

            // No negative net: what the month cannot bear stands on a line of its own, said in words,
            // and the next payslip withholds it.
            Vero("netto: mai negativo", dove,
                 p.Calcolo("Netto") >= 0 && !cedolino.contains(QStringLiteral("CORRISPONDERE € -")));
            const double riportato = p.Calcolo("TrattenuteNonRecuperate");
            if (riportato > 0)
            {
                Vero("netto: mai negativo", dove + QStringLiteral(" in parole"),
                     cedolino.contains(QStringLiteral("Trattenute non recuperate nel mese, da recuperare nel cedolino "
                                                      "successivo: € ") +
                                       KVTTestoImporto(riportato)));
                Uguale("netto: mai negativo", dove + QStringLiteral(" netto"), p.Calcolo("Netto"), 0);
            }
            if (m > 1)
                Uguale("netto: mai negativo", dove + QStringLiteral(" trattenute dal cedolino precedente"),
                       p.Calcolo("RecuperoTrattenute"), k.Cedolini[m - 1].Calcolo("TrattenuteNonRecuperate"));

            // The increments counted by number: a whole number in a month paid whole, the
            // festivities on top in days.
            if (const TKVTDataset* righe = p.Dati.Trova(QStringLiteral("Cedolino"));
                righe && !KVTFrazioneMeseSenzaRatei(k.Contratto.DataAss, k.Contratto.DataLic, m, kAnno) &&
                !(licenziato && cessazione.month() == m) && k.Contratto.DataAss < QDate(kAnno, m, 1))
                for (int r = 0; r < righe->NumeroRighe(); ++r)
                    if (righe->Valore(r, QStringLiteral("Elaborato_Voce")).toString() == QLatin1String("_SCATTI") &&
                        righe->Valore(r, QStringLiteral("Elaborato_UM")).toString() == QLatin1String("SC"))
                    {
                        const double n =
                            KVTComeNumero(righe->Valore(r, QStringLiteral("Elaborato_Riferimento"))).value_or(0);
                        Vero("scatti: numero intero", dove, n == std::round(n));
                    }

            // The words of a woman employer and a woman worker, on the payslip and on the page.
            if (k.Nome == QLatin1String("H") || k.Nome == QLatin1String("I"))
                for (const QString& parola : kParoleUomo)
                {
                    Vero("parole della persona", dove + QStringLiteral(" cedolino: ") + parola,
                         !cedolino.contains(parola));
                    Vero("parole della persona", dove + QStringLiteral(" pagina: ") + parola,
                         !k.Avvisi[m].contains(parola));
                }
        }

        // The thirteenth month paid by its statement: printed only with something to pay, what
        // the payslips showed accruing less what they paid, and then income of the year.
        double prospetto = 0;
        if (!k.Contratto.TredDicAuto)
        {
            const double resto = KVTImportoMostrato(rateiAnno.Totale() - tredicesimaAnno.Totale());
            Vero("tredicesima: nulla da pagare, nessun prospetto", k.Nome,
                 (k.Tredicesima.Esito == KVT_STAMPA_ESEGUITA) == (resto > 0));
            if (k.Tredicesima.Esito == KVT_STAMPA_ESEGUITA)
            {
                prospetto = k.Tredicesima.Calcolo("DaCorrispondere");
                Uguale("tredicesima: nulla da pagare, nessun prospetto", k.Nome, prospetto, resto);
                Uguale("tredicesima: già corrisposta = buste", k.Nome, k.Tredicesima.Calcolo("GiaCorrisposta"),
                       tredicesimaAnno.Totale());
                Uguale("dichiarazione annuale: tredicesima del prospetto", k.Nome,
                       k.Cud.Cerca("CUD_Retribuzione", {{"ProspettoTredicesima", 1}}, "Tredicesima").value_or(QVariant()).toDouble(),
                       prospetto);
                FirmeConLeCifre(k.Tredicesima, QStringLiteral("tredicesima ") + k.Nome, QStringLiteral("per quietanza"),
                                QStringLiteral("DA CORRISPONDERE"));
            }
            else
            {
                // Refused, naming the payslips that paid it when some did: the dismissal payslip
                // of a worker dismissed in the year.
                EXPECT_EQ(k.Tredicesima.Esito, tredicesimaAnno.Totale() != 0 ? KVT_STAMPA_TREDICESIMA_INCLUSA
                                                                             : KVT_STAMPA_VUOTA)
                    << k.Nome.toStdString();
                const QDate cessazione = k.Contratto.DataLic;
                if (cessazione.isValid() && cessazione.year() == kAnno && tredicesimaAnno.Totale() != 0)
                    Uguale("tredicesima: il rifiuto nomina il cedolino", k.Nome, k.Tredicesima.Motivo,
                           QStringLiteral("TREDICESIMA GIÀ INCLUSA nel cedolino di %1 %2, mese della cessazione")
                               .arg(KVTNomeMese(cessazione.month()))
                               .arg(kAnno));
            }
        }
        else
            EXPECT_EQ(k.Tredicesima.Esito, KVT_STAMPA_TREDICESIMA_INCLUSA) << k.Nome.toStdString();
        Uguale("dichiarazione annuale: tredicesima del prospetto", k.Nome, k.Cud.Calcolo("TotTredicesima"),
               tredicesimaAnno.Totale() + prospetto);
        Uguale("dichiarazione annuale: totali", k.Nome, k.Cud.Calcolo("TotLordo"), lordoAnno.Totale() + prospetto);
        Uguale("dichiarazione annuale: totali", k.Nome, k.Cud.Calcolo("TotNetto"), nettoAnno.Totale() + prospetto);
        Uguale("dichiarazione annuale: totali", k.Nome, k.Cud.Calcolo("TotContributiINPS"), contributiAnno.Totale());
        FirmeConLeCifre(k.Cud, QStringLiteral("dichiarazione annuale ") + k.Nome, QStringLiteral("_______"),
                        QStringLiteral("Retribuzione lorda corrisposta (compresa la tredicesima) € ") +
                            KVTTestoImporto(k.Cud.Calcolo("TotLordo")));
        // As printed: the year's gross, and the thirteenth month paid by its statement in its own row.
        const QString testoCud = KVTTestoPdf(k.Cud.Pdf).simplified();
        Vero("dichiarazione annuale: totali", k.Nome + QStringLiteral(" stampata"),
             testoCud.contains(QStringLiteral("Retribuzione lorda corrisposta (compresa la tredicesima) € ") +
                               KVTTestoImporto(lordoAnno.Totale() + prospetto)));
        if (prospetto > 0)
            Vero("dichiarazione annuale: tredicesima del prospetto", k.Nome + QStringLiteral(" stampata"),
                 testoCud.contains(QRegularExpression(QStringLiteral("Dicembre – (tredicesima \\(prospetto\\) )?") +
                                                      QRegularExpression::escape(KVTTestoImporto(prospetto) + u' ' +
                                                                                 KVTTestoImporto(prospetto)))) &&
                     testoCud.contains(QStringLiteral("tredicesima (prospetto)")));

        // The end of the relationship: the letter speaks of a notice only where one is owed, and the
        // month's note says the cause.
        if (const QDate fine = k.Contratto.DataLic; fine.isValid() && fine > DataNulla())
        {
            const QString dove = k.Nome + QStringLiteral(" cessazione");
            ASSERT_EQ(k.Cessazione.Esito, KVT_STAMPA_ESEGUITA) << dove.toStdString();
            const QString lettera = KVTTestoPdf(k.Cessazione.Pdf).simplified();
            const TKVTSenzaPreavviso senza = KVTSenzaPreavviso(k.Contratto, fine, KVTGiorniProva(k.Contratto));
            if (senza != TKVTSenzaPreavviso::Dovuto)
            {
                Uguale("cessazione: nessun preavviso non dovuto", dove,
                       QString::number(lettera.count(QStringLiteral("Non è dovuto alcun preavviso né l'indennità "
                                                                    "sostitutiva: ") +
                                                     KVTTestoSenzaPreavviso(senza)) +
                                       lettera.count(QStringLiteral("preavviso"))),
                       QStringLiteral("2"));
                for (const char* parola : {"Il preavviso non dato", "del preavviso", "giorni di calendario"})
                    Vero("cessazione: nessun preavviso non dovuto", dove + u' ' + QLatin1String(parola),
                         !lettera.contains(QLatin1String(parola)));
                if (k.Contratto.Convivenza == 1)
                    Vero("cessazione: nessun preavviso non dovuto", dove + QStringLiteral(" alloggio"),
                         lettera.contains(QStringLiteral("lascia l'alloggio al termine del rapporto")));
            }
            else
            {
                // The ends of the year recorded with their notice worked (C's came with its opening
                // balances, its notice not recorded).
                const SKVTCessazioneRegistrata registrata = KVTCessazioneRegistrata(k.Contratto.NumContratto, fine);
                Vero("cessazione: nessun preavviso non dovuto", dove + QStringLiteral(" dovuto"),
                     lettera.contains(QStringLiteral("giorni di calendario")) &&
                         lettera.contains(QStringLiteral("Il preavviso non dato")) ==
                             (registrata.Preavviso == TKVTEsitoPreavviso::NonDovuto));
            }
            // The note of the end's month, by its cause: "LICENZIATO" only for a dismissal (an end
            // recorded by the payslip window's command, which writes the note; C's end came with
            // its opening balances).
            const TKVTCausaCessazione causa = KVTCausaCessazioneRegistrata(k.Contratto);
            TKVTDatabase registrata;
            registrata.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_CessazioniContratti WHERE Contratto_Num = ?"),
                            {k.Contratto.NumContratto});
            const QString nota =
                KVTNotaCessazione(causa, k.Nome == QLatin1String("H") || k.Nome == QLatin1String("I"), fine);
            const QString cedolino = KVTTestoPdf(k.Cedolini[fine.month()].Pdf).simplified();
            // The letter ticks the cause recorded, and confirms only a resignation.
            const char* const cause[] = {"Licenziamento", "Dimissioni", "Scadenza del termine"};
            Vero("cessazione: la causa spuntata", dove,
                 lettera.count(QStringLiteral("☒")) == 1 &&
                     lettera.contains(QStringLiteral("☒ ") + QString::fromUtf8(cause[static_cast<int>(causa)])));
            Vero("cessazione: la causa spuntata", dove + QStringLiteral(" dimissioni"),
                 lettera.contains(QStringLiteral("Le dimissioni sono confermate")) ==
                     (causa == TKVTCausaCessazione::Dimissioni));
            if (registrata.Fields(0).AsInteger() == 1)
            {
                Vero("cessazione: la sua causa", dove + QStringLiteral(" nota"), cedolino.contains(nota));
                Vero("cessazione: la sua causa", dove + QStringLiteral(" LICENZIATO"),
                     cedolino.contains(QLatin1String("LICENZIAT")) == (causa == TKVTCausaCessazione::Licenziamento));
            }
            if (k.Nome == QLatin1String("H") || k.Nome == QLatin1String("I"))
                for (const QString& parola : kParoleUomo)
                    Vero("parole della persona", dove + QStringLiteral(": ") + parola, !lettera.contains(parola));
        }

        for (auto ag = k.Agevolazioni.cbegin(); ag != k.Agevolazioni.cend(); ++ag)
            if (ag->Esito == KVT_STAMPA_ESEGUITA)
                FirmeConLeCifre(*ag, QStringLiteral("dichiarazione del datore %1 %2").arg(k.Nome).arg(ag.key()),
                                QStringLiteral("_______"), QStringLiteral("IMPORTO DEDUCIBILE"));

        // Each quarter's deadline is the one of the quarter's statement, and the quarter counts in
        // the employer's tax statement of its deadline's year only.
        for (auto t = k.Trimestri.cbegin(); t != k.Trimestri.cend(); ++t)
        {
            const QString dove = QStringLiteral("%1 trimestre %2").arg(k.Nome).arg(t.key());
            ASSERT_EQ(t->Esito, KVT_STAMPA_ESEGUITA) << dove.toStdString();
            const QDate scadenza = t->DataCalcolo("Scadenza");
            ASSERT_TRUE(scadenza.isValid()) << dove.toStdString();
            for (auto ag = k.Agevolazioni.cbegin(); ag != k.Agevolazioni.cend(); ++ag)
            {
                const QList<QPair<const char*, QVariant>> chiave = {{"Anno", kAnno}, {"Trimestre", t.key()}};
                const auto riga = ag->Cerca("Trimestri", chiave, "Scadenza");
                Vero("scadenza: prospetto contributi = dichiarazione del datore", dove + QString::number(ag.key()),
                     riga.has_value() == (ag.key() == scadenza.year()));
                if (!riga)
                    continue;
                Uguale("scadenza: prospetto contributi = dichiarazione del datore", dove,
                       KVTComeDataOra(*riga)->date().toString(QStringLiteral("dd/MM/yyyy")),
                       scadenza.toString(QStringLiteral("dd/MM/yyyy")));
                Uguale("scadenza: prospetto contributi = dichiarazione del datore", dove,
                       ag->Cerca("Trimestri", chiave, "TotContrDat").value_or(QVariant()).toDouble(), t->Calcolo("TotINPSDat"));
            }
        }
    }

    const SKVTContrattoAnno& ka = contratti[0];
    const SKVTContrattoAnno& kb = contratti[1];
    const SKVTContrattoAnno& kc = contratti[2];
    const SKVTContrattoAnno& kd = contratti[3];
    const SKVTContrattoAnno& ke = contratti[4];
    const SKVTContrattoAnno& kf = contratti[5];
    const SKVTContrattoAnno& kg = contratti[6];

    // The deadlines of the year, a Saturday staying, a Sunday and a holiday moving on.
    const auto scadenza = [](const SKVTContrattoAnno& k, int trimestre)
    { return k.Trimestri.value(trimestre).DataCalcolo("Scadenza"); };
    EXPECT_EQ(scadenza(ka, 4), QDate(2026, 1, 10));
    EXPECT_EQ(scadenza(kc, 3), QDate(2025, 9, 27));
    EXPECT_EQ(scadenza(ke, 4), QDate(2025, 10, 25));
    EXPECT_EQ(scadenza(kf, 2), QDate(2025, 6, 3));
    EXPECT_EQ(scadenza(kg, 1), QDate(2025, 3, 17));
    for (const SKVTContrattoAnno* k : {&kc, &ke, &kf, &kg})
        EXPECT_EQ(k->Agevolazioni.value(kAnno + 1).Esito, KVT_STAMPA_VUOTA) << k->Nome.toStdString();

    // The unpaid absences: the payslip's gross is lower than its earnings by the absence.
    for (const auto& [k, mese] : {std::pair{&ke, 3}, std::pair{&kf, 2}})
    {
        const SKVTDocumento& p = k->Cedolini[mese];
        const double assenza = p.Righe("Elaborato_Trattenute", {QStringLiteral("ASS")});
        EXPECT_GT(assenza, 0) << k->Nome.toStdString();
        EXPECT_EQ(KVTTestoImporto(p.Calcolo("RetribuzioneLorda")), KVTTestoImporto(p.Calcolo("TotaleCompetenze") - assenza));
        EXPECT_EQ(KVTTestoImporto(p.Calcolo("AssenzeNonRetribuite")), KVTTestoImporto(assenza));
    }

    // A: the thirteenth month paid in December is the rates its payslips showed.
    TKVTTotaleMostrato rateiA;
    for (int m = 1; m <= 12; ++m)
        rateiA.Aggiungi(ka.Cedolini[m].Stampa("TREDICESIMA_MeseCorrente"));
    Uguale("tredicesima: pagata = ratei", QStringLiteral("A dicembre"),
           ka.Cedolini[12].Righe("Elaborato_Competenze", {QStringLiteral("TREDICESIMA")}), rateiA.Totale());
    Uguale("tredicesima: pagata = ratei", QStringLiteral("A dichiarazione"), ka.Cud.Calcolo("TotTredicesima"),
           rateiA.Totale());

    // B: the thirteenth-month statement against the payslips.
    const SKVTDocumento& tredicesima = kb.Tredicesima;
    ASSERT_EQ(tredicesima.Esito, KVT_STAMPA_ESEGUITA);
    TKVTTotaleMostrato rateiB;
    for (int m = 1; m <= 12; ++m)
    {
        const double busta = kb.Cedolini[m].Stampa("TREDICESIMA_MeseCorrente");
        Uguale("tredicesima: rateo = prospetto", QStringLiteral("B ") + KVTNomeMese(m),
               tredicesima.Mese("Tredicesima", m, "Rateo"), busta);
        rateiB.Aggiungi(busta);
    }
    // The December payslip's "Maturata e non corrisposta": B's payslips pay none of it.
    const double maturataDicembre = kb.Cedolini[12].Calcolo("TredicesimaNonCorrisposta");
    Uguale("tredicesima: spettante = busta", QStringLiteral("B ratei"), tredicesima.Calcolo("Spettante"), rateiB.Totale());
    Uguale("tredicesima: spettante = busta", QStringLiteral("B dicembre"), tredicesima.Calcolo("Spettante"),
           maturataDicembre);
    Uguale("tredicesima: spettante = busta", QStringLiteral("B da corrispondere"), tredicesima.Calcolo("DaCorrispondere"),
           maturataDicembre);
    EXPECT_GT(kb.Cud.Calcolo("TotTredicesima"), 300);

    // C: the dismissal settles the fund shown, and its payslip and the yearly statement agree.
    const SKVTDocumento& cessazione = kc.Cedolini[9];
    EXPECT_EQ(cessazione.Calcolo("MeseCessazione"), 1);
    Uguale("TFR: liquidazione", QStringLiteral("C settembre"), cessazione.Calcolo("FondoTFR"), 0);
    Uguale("TFR: liquidazione", QStringLiteral("C settembre"), cessazione.Calcolo("TFRLiquidato"),
           cessazione.Stampa("TFR_AnnoPrecedente") + cessazione.Stampa("TFR_AnnoCorrente") +
               cessazione.Stampa("TFR_MeseCorrente") - cessazione.Calcolo("AnticipiTFR"));
    EXPECT_GT(cessazione.Calcolo("RivalutazioneTFR"), 0);
    Uguale("TFR: saldo = dichiarazione", QStringLiteral("C TFR e rivalutazione"), cessazione.Calcolo("TFRLiquidatoTotale"),
           kc.Cud.Mese("CUD_TFR", 9, "TFR_Corrisposto"));
    Uguale("TFR: saldo = dichiarazione", QStringLiteral("C rivalutazione"), cessazione.Calcolo("RivalutazioneTFR"),
           kc.Cud.Mese("CUD_TFR", 9, "TFR_Rivalutazione"));
    Uguale("TFR: saldo = dichiarazione", QStringLiteral("C totale"), cessazione.Calcolo("TFRLiquidatoTotale"),
           kc.Cud.Calcolo("TotTFR"));

    // D: the advance's statement shows the fund of the May payslip, and the advance paid is the
    // yearly statement's.
    const SKVTDocumento anticipo = Prepara(QStringLiteral("anticipazione_tfr"), kd.Contratto, 5, cartella,
                                           QStringLiteral("anticipo_D"));
    ASSERT_EQ(anticipo.Esito, KVT_STAMPA_ESEGUITA);
    const SKVTDocumento& maggio = kd.Cedolini[5];
    Uguale("TFR: anticipo = busta", QStringLiteral("D maturato"), anticipo.Calcolo("TFRMaturatoAnno"),
           maggio.Stampa("TFR_AnnoCorrente") + maggio.Stampa("TFR_MeseCorrente"));
    Uguale("TFR: anticipo = busta", QStringLiteral("D anni precedenti"), anticipo.Calcolo("TFRAnnoPrecedente"),
           maggio.Stampa("TFR_AnnoPrecedente"));
    Uguale("TFR: anticipo = busta", QStringLiteral("D anticipi prima"), anticipo.Calcolo("AnticipiAnno"),
           kd.Cedolini[4].Stampa("TFR_AnticipiAnnoCorrente"));
    const double anticipato = maggio.Righe("Elaborato_Competenze", {QStringLiteral("TFR")});
    EXPECT_GT(anticipato, 0);
    Uguale("TFR: anticipo = busta", QStringLiteral("D anticipo in busta"), maggio.Calcolo("AnticipiTFR"), anticipato);
    Uguale("TFR: saldo = dichiarazione", QStringLiteral("D anticipo"), kd.Cud.Mese("CUD_TFR", 5, "TFR_Corrisposto"),
           anticipato);
    FirmeConLeCifre(anticipo, QStringLiteral("anticipo D"), QStringLiteral("per quietanza"), QStringLiteral("€ "));

    const SKVTContrattoAnno& kh = contratti[7];
    const SKVTContrattoAnno& ki = contratti[8];
    const SKVTContrattoAnno& kj = contratti[9];
    const SKVTContrattoAnno& kprova = contratti[10];
    // H ends at its term, J resigns, K is dismissed within the trial.
    EXPECT_EQ(KVTCausaCessazioneRegistrata(kh.Contratto), TKVTCausaCessazione::Termine);
    EXPECT_EQ(KVTCausaCessazioneRegistrata(kj.Contratto), TKVTCausaCessazione::Dimissioni);
    EXPECT_EQ(KVTSenzaPreavviso(kprova.Contratto, kprova.Contratto.DataLic, KVTGiorniProva(kprova.Contratto)),
              TKVTSenzaPreavviso::PeriodoDiProva);
    EXPECT_EQ(KVTSenzaPreavviso(kh.Contratto, kh.Contratto.DataLic, KVTGiorniProva(kh.Contratto)),
              TKVTSenzaPreavviso::Termine);

    // I: October's maternity carries its deductions to November, which withholds them; the yearly
    // statement's months are the payslips'. The page reminds of the employer's fifth of the
    // thirteenth month in her words.
    const double riportato = ki.Cedolini[10].Calcolo("TrattenuteNonRecuperate");
    EXPECT_GT(riportato, 0);
    EXPECT_EQ(KVTTestoImporto(ki.Cedolini[11].Calcolo("RecuperoTrattenute")), KVTTestoImporto(riportato));
    EXPECT_EQ(KVTTestoImporto(ki.Cud.Mese("CUD_Retribuzione", 10, "Netto")), QStringLiteral("0,00"));
    Vero("parole della persona", QStringLiteral("I ottobre pagina"),
         ki.Avvisi[10].contains(QStringLiteral("è a carico della datrice di lavoro")));

    // J: before December was computed its page said nothing of the thirteenth-month statement, and
    // December's payslip pays the thirteenth month.
    Vero("tredicesima: avviso della pagina", QStringLiteral("J dicembre prima di Elabora"),
         !avvisiDicembreJ.contains(QStringLiteral("non comprende la tredicesima")));
    Vero("tredicesima: avviso della pagina", QStringLiteral("J dicembre"),
         kj.Cedolini[12].Righe("Elaborato_Competenze", {QStringLiteral("TREDICESIMA")}) > 0 &&
             !kj.Avvisi[12].contains(QStringLiteral("non comprende la tredicesima")));

    // D: November (1 November on its free Saturday) and December (the patron saint on Sunday 7)
    // pay a festivity on top of their 26 days: its increments on a line in days.
    for (int m : {11, 12})
    {
        const TKVTDataset* righe = kd.Cedolini[m].Dati.Trova(QStringLiteral("Cedolino"));
        ASSERT_NE(righe, nullptr);
        int giorni = 0;
        for (int r = 0; r < righe->NumeroRighe(); ++r)
            if (righe->Valore(r, QStringLiteral("Elaborato_Voce")).toString() == QLatin1String("_SCATTI") &&
                righe->Valore(r, QStringLiteral("Elaborato_UM")).toString() == QLatin1String("GG"))
                ++giorni;
        Vero("scatti: numero intero", QStringLiteral("D %1 festività").arg(m), giorni == 1);
    }

    // Every relation of the table was checked.
    for (const auto& r : kRelazioni)
    {
        SCOPED_TRACE(r[1]);
        EXPECT_GT(m_controlli.value(QString::fromLatin1(r[0])), 0) << r[0];
    }
}

// An advance taken in the year of the dismissal is revalued only up to its month, and the
// dismissal payslip's TFR box and the yearly statement show that revaluation. Taken over on
// 1 January 2025 with 2000.00 of TFR accrued up to 2024, 500.00 advanced in April, dismissed on
// Friday 20 June: 2000 x 1.186356 % (April) + 1500 x (1.436356 - 1.186356) % (April to June) =
// 23.72712 + 3.75 = 27.47712, printed 27,48 (not 28,73, as if the advance were still in the
// fund).
TEST_P(TKVTDocumentiAnnoTest, TheRevaluationAfterAnAdvanceIsTheOneThePapersShow)
{
    SKVTDatiContratto c =
        kvt_calcolo::Contratto(QStringLiteral("ABS"), 0, {1, 2, 3, 4, 5}, 480, QDate(kAnno, 1, 1), QDate(2020, 6, 1));
    c.PagaCollegataMinimo = false;
    c.PagaMen = 1300;
    c = RilevatoConFondo(c, QDate(kAnno, 6, 20), 2000, 0);
    ASSERT_FALSE(HasFailure());
    Elabora(c, 6,
            [&](int m)
            {
                if (m == 4)
                    TKVTMovimentiForzature::Imposta(c.NumContratto, 4, kAnno, QStringLiteral("TFR"), 500,
                                                    QStringLiteral("VALUTA"), true, false);
            });
    ASSERT_FALSE(HasFatalFailure());

    const double rivalutazione = 2000 * 1.186356 / 100 + 1500 * (1.436356 - 1.186356) / 100;
    const SKVTDocumento giugno = Prepara(QStringLiteral("cedolino"), c, 6);
    ASSERT_EQ(giugno.Esito, KVT_STAMPA_ESEGUITA);
    EXPECT_EQ(giugno.Calcolo("MeseCessazione"), 1);
    EXPECT_EQ(KVTTestoImporto(giugno.Calcolo("RivalutazioneTFR")), KVTTestoImporto(rivalutazione));
    EXPECT_EQ(KVTTestoImporto(giugno.Calcolo("RivalutazioneTFR")), QStringLiteral("27,48"));
    const SKVTDocumento cud = Prepara(QStringLiteral("cud"), c, 12);
    ASSERT_EQ(cud.Esito, KVT_STAMPA_ESEGUITA);
    EXPECT_EQ(KVTTestoImporto(cud.Mese("CUD_TFR", 6, "TFR_Rivalutazione")), QStringLiteral("27,48"));
    EXPECT_EQ(KVTTestoImporto(cud.Calcolo("TotRivalutazione")), QStringLiteral("27,48"));
    EXPECT_EQ(KVTTestoImporto(cud.Mese("CUD_TFR", 4, "TFR_Corrisposto")), QStringLiteral("500,00"));
}

// The papers of two ends with notice, printed as the office prints them once the end's month is
// consolidated, into test-artifacts/cessazioni_<backend> (PDF, and the first page of each as PNG):
// the payslip of November, the end-of-employment letter, the yearly statement, the INPS data and
// the fourth quarter's contributions. Live-in CS 2025 (1137.86 + board 171.60 = 1309.46 a month),
// Monday to Saturday 9 hours, hired on 1 January 2025, the relationship ending on Friday 21
// November 2025:
//  * a dismissal with its 15 days of notice paid in lieu: INDPRE 15 x 1309.46 / 30 = 15 x 43.6487 =
//    654.7305 -> 654,73, taxed apart, outside the gross; November's INPS hours 207 worked + 117 of
//    the notice (13 timetable days x 9, Saturday 22 November - Saturday 6 December) = 324, on the
//    payslip and on the quarter's statement; the contribution obligation ends on 06/12/2025;
//  * a resignation whose 7,5 days of notice were not worked: 7.5 x 43.6487 = 327.36525 -> 327,37
//    withheld, a deduction that no gross sees; the notice bears no hours.
// Each paper agrees with the others to the cent: the payslip's line is the letter's days and the
// statement's notice indemnity; the payslip's gross and net (the TFR, paid apart, aside) are the
// statement's month.
TEST_P(TKVTDocumentiAnnoTest, ThePapersOfAnEndWithNoticeAgreeToTheCent)
{
    const QString cartella = KVTCartellaArtefatti() + QStringLiteral("cessazioni_") +
                             (GetParam() == KVTBackend::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql"));
    QDir().mkpath(cartella);
    const QDate fine(kAnno, 11, 21);
    // The two persons of the contracts, named on every paper.
    for (const auto& [codice, cognome, nome, datore] :
         {std::tuple{"DAT1", "Bianchi", "Marco", 1}, std::tuple{"DIP1", "Rossi", "Mario", 0}})
        ASSERT_TRUE(TKVTDatabase().Query(
            QStringLiteral("INSERT INTO tb_Anagrafiche (Codice, Cognome, Nome, FlgDatore, FlgDipendente, "
                           "FlgPersAssistita, Sesso, CodFisc, Indirizzo, Cap, Citta, Prov) VALUES (?, ?, ?, ?, ?, 0, "
                           "'M', ?, 'Via Roma 1', '20100', 'MILANO', 'MI')"),
            1,
            {QString::fromLatin1(codice), QString::fromLatin1(cognome), QString::fromLatin1(nome), datore, 1 - datore,
             datore ? QStringLiteral("BNCMRC60A01F205X") : QStringLiteral("RSSMRA80A01F205Y")}));
    struct Caso
    {
        const char* nome;
        TKVTCausaCessazione causa;
        TKVTEsitoPreavviso preavviso;
        const char* voce;
        double importo;
        double ore;
        const char* esito;
        const char* fineObbligo;
    };
    const Caso casi[] = {
        {"licenziamento_preavviso_pagato", TKVTCausaCessazione::Licenziamento, TKVTEsitoPreavviso::Pagato, "INDPRE",
         654.73, 324,
         "Il preavviso di 15 giorni di calendario non è stato lavorato: è pagato con l'indennità sostitutiva "
         "nell'ultimo prospetto paga.",
         "06/12/2025"},
        {"dimissioni_preavviso_trattenuto", TKVTCausaCessazione::Dimissioni, TKVTEsitoPreavviso::Trattenuto,
         "_PREAVVISO", 327.37, 207,
         "Il preavviso di 7,5 giorni di calendario non è stato lavorato: l'indennità di mancato preavviso è dovuta "
         "dal lavoratore ed è trattenuta dalle competenze di fine rapporto.",
         ""},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const QString nome = QString::fromLatin1(caso.nome);
        SKVTDatiContratto c = kvt_calcolo::Contratto(QStringLiteral("ACS"), 0, {1, 2, 3, 4, 5, 6}, 540,
                                                     QDate(kAnno, 1, 1), QDate(kAnno, 1, 1));
        c.Convivenza = 1;
        c.Pasti = 52;
        c.Pernott = 26;
        c.TredDicAuto = true;
        c = kvt_calcolo::Registra(c);
        Elabora(c, 11,
                [&](int m)
                {
                    if (m == 11)
                    {
                        ASSERT_TRUE(TKVTCedolinoComandi().RegistraLicenziamento(
                            c, TKVTCedolino().CaricaCedolino(c.NumContratto, QDate(kAnno, m, 1)), fine, caso.causa,
                            caso.preavviso));
                    }
                });
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(TKVTDatabase().Query(
            QStringLiteral("UPDATE tb_Cedolini SET Stato = 'CONSOLIDATO' WHERE Contratti_Num = ?"), 1, {c.NumContratto}));

        const SKVTDocumento cedolino = Prepara(QStringLiteral("cedolino"), c, 11, cartella, QStringLiteral("cedolino_") + nome);
        const SKVTDocumento lettera = Prepara(QStringLiteral("cessazione"), c, 11, cartella, QStringLiteral("cessazione_") + nome);
        const SKVTDocumento cud = Prepara(QStringLiteral("cud"), c, 12, cartella, QStringLiteral("cud_") + nome);
        const SKVTDocumento inps = Prepara(QStringLiteral("inps"), c, 11, cartella, QStringLiteral("inps_") + nome);
        const SKVTDocumento trimestre =
            Prepara(QStringLiteral("contributi"), c, 12, cartella, QStringLiteral("contributi_") + nome);
        for (const SKVTDocumento* d : {&cedolino, &lettera, &cud, &inps, &trimestre})
        {
            ASSERT_EQ(d->Esito, KVT_STAMPA_ESEGUITA) << d->Motivo.toStdString();
            ASSERT_FALSE(d->Pdf.isEmpty());
            EXPECT_TRUE(KVTPrimaPaginaPng(d->Pdf, QString(d->Pdf).replace(QStringLiteral(".pdf"), QStringLiteral(".png"))));
        }

        // The payslip of the end's eight lines keeps its totals and signatures on its one page.
        EXPECT_EQ(KVTPaginePdf(cedolino.Pdf), 1);
        // The payslip: the line of the indemnity, paid or withheld, with its days.
        const QString voce = QString::fromLatin1(caso.voce);
        const bool pagata = caso.preavviso == TKVTEsitoPreavviso::Pagato;
        const double riga = cedolino.Righe(pagata ? "Elaborato_Competenze" : "Elaborato_Trattenute", {voce});
        Uguale("cessazione: indennità del preavviso", nome, riga, caso.importo);
        const QString testoCedolino = KVTTestoPdf(cedolino.Pdf).simplified();
        EXPECT_TRUE(testoCedolino.contains(KVTTestoImporto(caso.importo))) << testoCedolino.toStdString();
        // The gross leaves the indemnity out, paid (taxed apart) or withheld (no pay).
        const double lordo = cedolino.Calcolo("RetribuzioneLorda");
        const QStringList fuoriLordo = {QStringLiteral("_CONTRIBUTI"), QStringLiteral("_CASSAMAL"),
                                        QStringLiteral("TFR"), QStringLiteral("RIVTFR"), QStringLiteral("INDPRE"),
                                        KVTVocePreavvisoTrattenuto()};
        Uguale("cessazione: lordo senza il preavviso", nome, lordo,
               cedolino.Righe("Elaborato_Competenze", fuoriLordo, true) -
                   cedolino.Righe("Elaborato_Trattenute", fuoriLordo, true));
        Uguale("cessazione: netto", nome, cedolino.Calcolo("Netto"),
               cedolino.Calcolo("TotaleCompetenze") - cedolino.Calcolo("TotaleTrattenute"));
        // The INPS hours of the month, the notice's with them when paid: the payslip and the quarter.
        Uguale("cessazione: ore INPS", nome, cedolino.Calcolo("OreContributiINPS"), caso.ore);
        Uguale("cessazione: ore INPS del trimestre", nome,
               cedolino.Calcolo("OreContributiINPS"),
               KVTComeNumero(trimestre.Cerca("Contributi", {{"Elaborato_Mese", 11}}, "Quantita").value_or(QVariant()))
                   .value_or(0));

        // The yearly statement: November's gross and net as the payslip's, the notice indemnity
        // paid as its line.
        Uguale("cessazione: lordo = dichiarazione", nome, cud.Mese("CUD_Retribuzione", 11, "Lordo"), lordo);
        // The statement's net is the month's pay after its deductions: the TFR and the notice
        // indemnity, taxed apart, are beside it with figures of their own. No net is above its gross,
        // in the month or in the year.
        const double netto = cedolino.Calcolo("Netto") -
                             cedolino.Righe("Elaborato_Competenze", {QStringLiteral("TFR"), QStringLiteral("RIVTFR"),
                                                                     QStringLiteral("INDPRE")});
        Uguale("cessazione: netto = dichiarazione", nome, cud.Mese("CUD_Retribuzione", 11, "Netto"), netto);
        EXPECT_LT(netto, lordo);
        EXPECT_LT(cud.Calcolo("TotNetto"), cud.Calcolo("TotLordo"));
        Uguale("cessazione: indennità = dichiarazione", nome, cud.Mese("CUD_Retribuzione", 11, "IndennitaPreavviso"),
               pagata ? caso.importo : 0);
        const QString testoCud = KVTTestoPdf(cud.Pdf).simplified();
        for (const char* riga : {"Retribuzione lorda corrisposta (compresa la tredicesima) € ", "Netto corrisposto € ",
                                 "Indennità sostitutiva del preavviso lorda € ",
                                 "Indennità sostitutiva del preavviso netta corrisposta € "})
        {
            const bool indennita = QString::fromUtf8(riga).startsWith(QStringLiteral("Indennità"));
            const double importo = indennita ? (pagata ? caso.importo : 0)
                                   : QString::fromUtf8(riga).startsWith(QStringLiteral("Netto"))
                                       ? cud.Calcolo("TotNetto")
                                       : cud.Calcolo("TotLordo");
            EXPECT_TRUE(testoCud.contains(QString::fromUtf8(riga) + KVTTestoImporto(importo))) << riga << "\n"
                                                                                                 << testoCud.toStdString();
        }
        EXPECT_EQ(testoCud.contains(QStringLiteral("L'indennità sostitutiva del preavviso non è compresa nella retribuzione "
                                                   "lorda né nel netto corrisposto del riepilogo")),
                  pagata);
        // The notice withheld is named in the summary with its amount, so that the printed lines add
        // up to the net paid: net of contributions - sickness fund - notice withheld = net paid.
        const double trattenuto = pagata ? 0 : caso.importo;
        Uguale("cessazione: preavviso trattenuto = dichiarazione", nome, cud.Calcolo("TotPreavvisoTrattenuto"),
               trattenuto);
        Uguale("cessazione: le righe del riepilogo danno il netto", nome,
               cud.Calcolo("LordoNettoINPS") - cud.Calcolo("TotCassaColf") - cud.Calcolo("TotPreavvisoTrattenuto"),
               cud.Calcolo("TotNetto"));
        for (const auto& [riga, importo] :
             {std::pair{"Retribuzione al netto dei contributi INPS a carico del lavoratore € ",
                        cud.Calcolo("LordoNettoINPS")},
              std::pair{"Cassa Colf trattenuta al lavoratore € ", cud.Calcolo("TotCassaColf")},
              std::pair{"Netto corrisposto € ", cud.Calcolo("TotNetto")}})
            EXPECT_TRUE(testoCud.contains(QString::fromUtf8(riga) + KVTTestoImporto(importo))) << riga;
        EXPECT_EQ(testoCud.contains(QStringLiteral("Indennità di mancato preavviso trattenuta al lavoratore € ") +
                                    KVTTestoImporto(caso.importo)),
                  !pagata)
            << testoCud.toStdString();
        EXPECT_EQ(testoCud.contains(QStringLiteral("mancato preavviso")), !pagata);
        // The payslip's line of the notice withheld names the worker, a man (its description wraps in
        // its column after "A").
        EXPECT_EQ(testoCedolino.contains(QStringLiteral("CARICO DEL LAVORATORE")), !pagata);

        // The letter: how the notice went, and the days paid.
        const TKVTDataset* calcoli = lettera.Dati.Trova(QStringLiteral("Calcoli"));
        ASSERT_NE(calcoli, nullptr);
        EXPECT_EQ(calcoli->Primo(QStringLiteral("EsitoPreavviso")).toString(), QString::fromUtf8(caso.esito));
        EXPECT_EQ(calcoli->Primo(QStringLiteral("GiorniIndennitaPreavviso")).toString(),
                  pagata ? QStringLiteral("15") : QString());
        const QString testoLettera = KVTTestoPdf(lettera.Pdf).simplified();
        EXPECT_TRUE(testoLettera.contains(QString::fromUtf8(caso.esito).simplified())) << testoLettera.toStdString();

        // The INPS data: the end of the contribution obligation beside the end of the relationship.
        const TKVTDataset* datiInps = inps.Dati.Trova(QStringLiteral("Calcoli"));
        ASSERT_NE(datiInps, nullptr);
        EXPECT_EQ(datiInps->Primo(QStringLiteral("FineObbligoContributivo")).toString(),
                  QString::fromLatin1(caso.fineObbligo));
        const QString testoInps = KVTTestoPdf(inps.Pdf).simplified();
        EXPECT_EQ(testoInps.contains(QStringLiteral("Fine dell'obbligo contributivo")), pagata) << testoInps.toStdString();
    }
}

// The letter and the INPS data of each end the payslip window records, read back from the PDF
// files (test-artifacts/lettere_<backend>). A live-in carer, a woman (level CS, Monday to Saturday
// 9 hours: 54 a week), employed by a man since 1 October 2024, the relationship ending on Friday 21
// November 2025 after one year of service. The notice (CCNL lavoro domestico, art. 40, c. 1): from
// 25 hours a week and up to 5 years of service 15 calendar days, halved for a resignation: 7,5. It
// is doubled (art. 40, c. 2) for a dismissal before the 31st day after the end of the maternity
// leave: her compulsory maternity from Monday 3 to Friday 14 November, 21 November within 30 days
// of it, 2 x 15 = 30. The party that withdraws without notice owes an indemnity equal to the pay of
// the notice not given (art. 40, c. 4): the employer pays it for a dismissal (INDPRE of 15 or 30
// days), the resigning worker has it withheld, or the employer waives it. No notice is owed within
// the trial (hired on Monday 3 November, 17 working days to Friday 21 November, of the 30 of a
// live-in worker), nor at a fixed term's term. For each end:
//  - the letter's notice table gives the days the end owes for its cause, the days of the
//    indemnity paid, and a doubled notice says why;
//  - the sentence of the indemnity of a notice not given is there only where the employer pays it,
//    and so is the indemnity among what the last payslip settles;
//  - the live-in worker leaves the lodging at the end of the relationship, on its last day;
//  - the INPS data tick the end's box and give its day and recorded cause.
TEST_P(TKVTDocumentiAnnoTest, TheLetterAndTheInpsDataOfEachEndSayWhatTheEndRecorded)
{
    const QString cartella = KVTCartellaArtefatti() + QStringLiteral("lettere_") +
                             (GetParam() == KVTBackend::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql"));
    QDir().mkpath(cartella);
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_Anagrafiche (Codice, Cognome, Nome, FlgDatore, "
                                                    "FlgDipendente, FlgPersAssistita, Sesso) VALUES ('DAT1', 'Bianchi', "
                                                    "'Marco', 1, 0, 0, 'M')"),
                                     1));
    Donna(QStringLiteral("DIP1"), QStringLiteral("Rossi"), QStringLiteral("Anna"), false);
    ASSERT_FALSE(HasFatalFailure());
    const QDate fine(kAnno, 11, 21);
    const QString pagata = QStringLiteral("Il preavviso non dato è pagato con un'indennità pari alla retribuzione dei "
                                          "giorni mancanti.");
    const QString conIndennita = QStringLiteral("le ferie non godute, i ratei della tredicesima mensilità e l'indennità "
                                                "sostitutiva del preavviso.");
    const QString senzaIndennita = QStringLiteral("le ferie non godute e i ratei della tredicesima mensilità.");
    struct Caso
    {
        const char* nome;
        QDate assunzione;
        bool termine; // a fixed term ending on the end's day
        bool maternita; // compulsory maternity from 3 to 14 November
        TKVTCausaCessazione causa;
        TKVTEsitoPreavviso preavviso;
        const char* spuntata;    // the cause ticked on the letter
        const char* preavvisi;   // the notice table's days, dismissal and resignation; empty: no notice
        const char* indennita;   // the days of the indemnity paid, as printed
        const char* perche;      // the sentence of the notice: how it went, or why none is owed
        bool indennitaPagata;    // the letter speaks of the indemnity paid
        const char* inps;        // the cause of the INPS data
    };
    const Caso casi[] = {
        {"licenziamento_lavorato", {2024, 10, 1}, false, false, TKVTCausaCessazione::Licenziamento,
         TKVTEsitoPreavviso::Lavorato, "Licenziamento", "15|7,5", "______",
         "Il preavviso di 15 giorni di calendario è stato lavorato.", false, "Licenziamento"},
        {"licenziamento_pagato", {2024, 10, 1}, false, false, TKVTCausaCessazione::Licenziamento,
         TKVTEsitoPreavviso::Pagato, "Licenziamento", "15|7,5", "15",
         "Il preavviso di 15 giorni di calendario non è stato lavorato: è pagato con l'indennità sostitutiva "
         "nell'ultimo prospetto paga.",
         true, "Licenziamento"},
        {"licenziamento_raddoppiato", {2024, 10, 1}, false, true, TKVTCausaCessazione::Licenziamento,
         TKVTEsitoPreavviso::Pagato, "Licenziamento", "30|7,5", "30",
         "Il preavviso di 30 giorni di calendario non è stato lavorato: è pagato con l'indennità sostitutiva "
         "nell'ultimo prospetto paga.",
         true, "Licenziamento"},
        {"dimissioni_lavorate", {2024, 10, 1}, false, false, TKVTCausaCessazione::Dimissioni,
         TKVTEsitoPreavviso::Lavorato, "Dimissioni", "15|7,5", "______",
         "Il preavviso di 7,5 giorni di calendario è stato lavorato.", false, "Dimissioni"},
        {"dimissioni_trattenuto", {2024, 10, 1}, false, false, TKVTCausaCessazione::Dimissioni,
         TKVTEsitoPreavviso::Trattenuto, "Dimissioni", "15|7,5", "______",
         "Il preavviso di 7,5 giorni di calendario non è stato lavorato: l'indennità di mancato preavviso è dovuta "
         "dalla lavoratrice ed è trattenuta dalle competenze di fine rapporto.",
         false, "Dimissioni"},
        {"dimissioni_rinunciato", {2024, 10, 1}, false, false, TKVTCausaCessazione::Dimissioni,
         TKVTEsitoPreavviso::Rinunciato, "Dimissioni", "15|7,5", "______",
         "Il datore di lavoro rinuncia al preavviso di 7,5 giorni di calendario: non è dovuta alcuna indennità.", false,
         "Dimissioni"},
        {"prova", {2025, 11, 3}, false, false, TKVTCausaCessazione::Licenziamento, TKVTEsitoPreavviso::Lavorato,
         "Licenziamento", "", "",
         "Non è dovuto alcun preavviso né l'indennità sostitutiva: il rapporto cessa durante il periodo di prova.",
         false, "Licenziamento durante il periodo di prova"},
        {"termine", {2024, 10, 1}, true, false, TKVTCausaCessazione::Licenziamento, TKVTEsitoPreavviso::Lavorato,
         "Scadenza del termine", "", "",
         "Non è dovuto alcun preavviso né l'indennità sostitutiva: il contratto a tempo determinato cessa alla "
         "scadenza del termine.",
         false, "Scadenza del termine (contratto a tempo determinato)"},
    };
    const QString raddoppiato = QStringLiteral("Il preavviso di licenziamento è di 30 giorni di calendario, il doppio di "
                                               "15: il licenziamento cade entro 30 giorni dalla fine del congedo di "
                                               "maternità, il 14/11/2025 (CCNL lavoro domestico, art. 40).");
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        const QString nome = QString::fromLatin1(caso.nome);
        SKVTDatiContratto c = kvt_calcolo::Contratto(
            QStringLiteral("ACS"), 0, {1, 2, 3, 4, 5, 6}, 540,
            std::max(QDate(kAnno, 1, 1), QDate(caso.assunzione.year(), caso.assunzione.month(), 1)), caso.assunzione);
        c.Convivenza = 1;
        c.Pasti = 52;
        c.Pernott = 26;
        if (caso.termine)
        {
            c.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
            c.DataFineContratto = fine;
        }
        c = kvt_calcolo::Registra(c);
        kvt_calcolo::EmettiMese(c, 11, kAnno);
        if (caso.maternita)
            for (QDate giorno(kAnno, 11, 3); giorno <= QDate(kAnno, 11, 14); giorno = giorno.addDays(1))
                if (giorno.dayOfWeek() != Qt::Sunday)
                    kvt_calcolo::Sostituisci(c, giorno, QStringLiteral("MAT"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(TKVTCedolinoComandi().RegistraLicenziamento(
            c, TKVTCedolino().CaricaCedolino(c.NumContratto, QDate(kAnno, 11, 1)), fine, caso.causa, caso.preavviso));
        kvt_calcolo::Elabora(c, 11, kAnno);
        ASSERT_FALSE(HasFatalFailure());

        const SKVTDocumento lettera =
            Prepara(QStringLiteral("cessazione"), c, 11, cartella, QStringLiteral("cessazione_") + nome);
        const SKVTDocumento inps = Prepara(QStringLiteral("inps"), c, 11, cartella, QStringLiteral("inps_") + nome);
        for (const SKVTDocumento* d : {&lettera, &inps})
        {
            ASSERT_EQ(d->Esito, KVT_STAMPA_ESEGUITA) << d->Motivo.toStdString();
            EXPECT_TRUE(KVTPrimaPaginaPng(d->Pdf, QString(d->Pdf).replace(QStringLiteral(".pdf"), QStringLiteral(".png"))));
        }
        // The payslip that withholds her notice names her as a woman on its line.
        if (caso.preavviso == TKVTEsitoPreavviso::Trattenuto)
        {
            const SKVTDocumento cedolino =
                Prepara(QStringLiteral("cedolino"), c, 11, cartella, QStringLiteral("cedolino_") + nome);
            ASSERT_EQ(cedolino.Esito, KVT_STAMPA_ESEGUITA) << cedolino.Motivo.toStdString();
            EXPECT_TRUE(KVTPrimaPaginaPng(
                cedolino.Pdf, QString(cedolino.Pdf).replace(QStringLiteral(".pdf"), QStringLiteral(".png"))));
            // The description wraps in its column after "A".
            const QString righe = KVTTestoPdf(cedolino.Pdf).simplified();
            EXPECT_TRUE(righe.contains(QStringLiteral("INDENNITÀ DI MANCATO PREAVVISO A")));
            EXPECT_TRUE(righe.contains(QStringLiteral("CARICO DELLA LAVORATRICE"))) << righe.toStdString();
            EXPECT_FALSE(righe.contains(QStringLiteral("DEL LAVORATORE")));
        }
        const QString testo = KVTTestoPdf(lettera.Pdf).simplified();
        const auto ha = [&](const QString& frase, bool atteso = true)
        { EXPECT_EQ(testo.contains(frase), atteso) << frase.toStdString() << "\n" << testo.toStdString(); };

        // The cause, ticked alone.
        EXPECT_EQ(testo.count(QStringLiteral("☒")), 1);
        ha(QStringLiteral("☒ ") + QString::fromUtf8(caso.spuntata));
        // The notice: its days for a dismissal and a resignation, the indemnity's days, how it went or
        // why none is owed, and why it is doubled.
        const QStringList preavvisi = QString::fromLatin1(caso.preavvisi).split(u'|', Qt::SkipEmptyParts);
        if (preavvisi.isEmpty())
            ha(QStringLiteral("giorni di calendario"), false);
        else
        {
            ha(QStringLiteral("Preavviso in caso di licenziamento giorni di calendario ") + preavvisi[0]);
            ha(QStringLiteral("Preavviso in caso di dimissioni giorni di calendario ") + preavvisi[1]);
            ha(QStringLiteral("oppure indennità sostitutiva per giorni ") + QString::fromLatin1(caso.indennita));
        }
        ha(QString::fromUtf8(caso.perche));
        ha(raddoppiato, caso.maternita);
        // The indemnity of a notice not given: only where the employer pays it.
        ha(pagata, caso.indennitaPagata);
        ha(QStringLiteral("Con l'ultimo prospetto paga sono liquidati il trattamento di fine rapporto, ") +
           (caso.indennitaPagata ? conIndennita : senzaIndennita));
        ha(QStringLiteral("se dovuta"), false);
        // The lodging is left on the relationship's last day.
        ha(QStringLiteral("La lavoratrice convivente lascia l'alloggio al termine del rapporto, il 21/11/2025."));
        ha(QStringLiteral("al termine del preavviso"), false);
        // The service in whole years, in the singular for one.
        ha(caso.assunzione.year() == 2024 ? QStringLiteral("anzianità di servizio: 1 anno compiuto.")
                                          : QStringLiteral("anzianità di servizio: 0 anni compiuti."));

        // The INPS data: the end's box ticked, its day and cause.
        const QString datiInps = KVTTestoPdf(inps.Pdf).simplified();
        EXPECT_TRUE(datiInps.contains(QStringLiteral("☐ Assunzione")));
        EXPECT_TRUE(datiInps.contains(QStringLiteral("☒ Cessazione"))) << datiInps.toStdString();
        EXPECT_TRUE(datiInps.contains(QStringLiteral("Data di cessazione e causa 21/11/2025 – ") +
                                      QString::fromUtf8(caso.inps)))
            << datiInps.toStdString();
    }
}

// The papers of two ends that owe no notice, as a clerk prints them: a live-in carer hired on
// Thursday 2 January 2025 and dismissed within her trial on Friday 10 January, and a live-in carer
// (a woman, employed by a woman) on a fixed term that ends on Monday 30 June 2025, the end recorded
// on its term. For each, the payslip of the end's month, the cessation letter and the yearly
// statement are written as PDF files and PNG pages (test-artifacts/fine_<backend>_…) and agree:
//  - the day of the end is the same on the three papers (the payslip's and the letter's
//    "CESSAZIONE 10/01/2025", the statement's period "dal 02/01/2025 al 10/01/2025"), and the
//    letter's last day of work is it;
//  - the letter ticks the cause recorded (the trial's dismissal "Licenziamento", the term "Scadenza
//    del termine") and no other, says once that no notice is owed and why, and carries no
//    resignation's confirmation; the payslip pays no notice indemnity, nor does the statement;
//  - the statement's month is the payslip's to the cent (gross, INPS contributions, net less the
//    TFR), and the TFR it says paid is the payslip's settlement (TFR and revaluation), which is
//    the whole fund shown: nothing is left.
// The trial's payslip pays its 7 working days (Thursday 2 to Friday 10 January but Sunday 5 and the
// Epiphany, Monday 6, paid as a festivity) at a 26th of the month's 1003,99 (ABS, 2025): ORD
// 7 x 1003,99 / 26 = 7 x 38,6150 = 270,305, printed 270,31.
TEST_P(TKVTDocumentiAnnoTest, TheEndOfATrialAndOfATermPrintPapersThatAgree)
{
    // The persons of the trial's contract: a man employed by a man.
    for (const auto& [codice, cognome, nome, datore] :
         {std::tuple{"DAT1", "Galli", "Paolo", 1}, std::tuple{"DIP1", "Rusu", "Ion", 0}})
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_Anagrafiche (Codice, Cognome, Nome, FlgDatore, "
                                                        "FlgDipendente, FlgPersAssistita, Sesso) VALUES (?, ?, ?, ?, "
                                                        "?, 0, 'M')"),
                                         1,
                                         {QString::fromLatin1(codice), QString::fromLatin1(cognome),
                                          QString::fromLatin1(nome), datore, 1 - datore}));
    const SKVTDatiContratto prova = LicenziatoInProva();
    Donna(QStringLiteral("DATF"), QStringLiteral("Conti"), QStringLiteral("Laura"), true);
    Donna(QStringLiteral("DIPF"), QStringLiteral("Moraru"), QStringLiteral("Ana"), false);
    const SKVTDatiContratto termine = ConviventeATermine();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Cedolini SET Stato = 'CONSOLIDATO'"), 1));

    const QString backend = GetParam() == KVTBackend::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
    const QString cartella = CartellaAnno(GetParam());
    struct Fine
    {
        const char* nome;
        const SKVTDatiContratto& contratto;
        TKVTCausaCessazione causa;
        const char* spuntata;
        TKVTSenzaPreavviso senza;
    };
    const Fine fini[] = {
        {"prova", prova, TKVTCausaCessazione::Licenziamento, "Licenziamento", TKVTSenzaPreavviso::PeriodoDiProva},
        {"termine", termine, TKVTCausaCessazione::Termine, "Scadenza del termine", TKVTSenzaPreavviso::Termine},
    };
    for (const Fine& f : fini)
    {
        const QString nome = QString::fromLatin1(f.nome);
        SCOPED_TRACE(f.nome);
        const QDate fine = f.contratto.DataLic;
        const int mese = fine.month();
        ASSERT_EQ(KVTCausaCessazioneRegistrata(f.contratto), f.causa);
        ASSERT_EQ(KVTSenzaPreavviso(f.contratto, fine, KVTGiorniProva(f.contratto)), f.senza);
        const SKVTDocumento cedolino = Prepara(QStringLiteral("cedolino"), f.contratto, mese, cartella,
                                               QStringLiteral("fine_") + nome + "_cedolino");
        const SKVTDocumento lettera = Prepara(QStringLiteral("cessazione"), f.contratto, mese, cartella,
                                              QStringLiteral("fine_") + nome + "_cessazione");
        const SKVTDocumento cud =
            Prepara(QStringLiteral("cud"), f.contratto, 12, cartella, QStringLiteral("fine_") + nome + "_cud");
        for (const SKVTDocumento* d : {&cedolino, &lettera, &cud})
        {
            ASSERT_EQ(d->Esito, KVT_STAMPA_ESEGUITA) << d->Motivo.toStdString();
            // The pages to look at.
            KVTPoppler(
                QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), d->Pdf,
                 KVTCartellaArtefatti() + QStringLiteral("fine_%1_%2_%3")
                                              .arg(backend, nome, QFileInfo(d->Pdf).baseName().section(u'_', 2))});
        }
        const QString testoCedolino = KVTTestoPdf(cedolino.Pdf).simplified();
        const QString testoLettera = KVTTestoPdf(lettera.Pdf).simplified();
        const QString testoCud = KVTTestoPdf(cud.Pdf).simplified();

        // The day of the end.
        const QString giorno = fine.toString(QStringLiteral("dd/MM/yyyy"));
        for (const QString* t : {&testoCedolino, &testoLettera})
            EXPECT_TRUE(t->contains(QStringLiteral("CESSAZIONE ") + giorno)) << t->toStdString();
        EXPECT_TRUE(testoLettera.contains(QStringLiteral("Data di cessazione del rapporto: ") + giorno));
        EXPECT_TRUE(testoCud.contains(QStringLiteral(" al ") + giorno)) << testoCud.toStdString();

        // The cause, ticked alone; no notice, said once; no resignation.
        EXPECT_EQ(testoLettera.count(QStringLiteral("☒")), 1) << testoLettera.toStdString();
        EXPECT_TRUE(testoLettera.contains(QStringLiteral("☒ ") + QString::fromUtf8(f.spuntata)))
            << testoLettera.toStdString();
        EXPECT_EQ(testoLettera.count(QStringLiteral("Non è dovuto alcun preavviso né l'indennità sostitutiva: ") +
                                     KVTTestoSenzaPreavviso(f.senza)),
                  1);
        EXPECT_FALSE(testoLettera.contains(QStringLiteral("Le dimissioni sono confermate")));
        EXPECT_EQ(cedolino.Righe("Elaborato_Competenze", {QStringLiteral("INDPRE")}), 0);
        EXPECT_EQ(KVTTestoImporto(cud.Calcolo("TotIndennitaPreavviso")), QStringLiteral("0,00"));

        // The statement's month is the payslip's, to the cent.
        EXPECT_EQ(cedolino.Calcolo("MeseCessazione"), 1);
        const QStringList tfr = {QStringLiteral("TFR"), QStringLiteral("RIVTFR")};
        EXPECT_EQ(KVTTestoImporto(cud.Mese("CUD_Retribuzione", mese, "Lordo")),
                  KVTTestoImporto(cedolino.Calcolo("RetribuzioneLorda")));
        EXPECT_EQ(KVTTestoImporto(cud.Mese("CUD_Retribuzione", mese, "ContributiINPS")),
                  KVTTestoImporto(cedolino.Calcolo("ContributiINPS")));
        EXPECT_EQ(KVTTestoImporto(cud.Mese("CUD_Retribuzione", mese, "Netto")),
                  KVTTestoImporto(cedolino.Calcolo("Netto") - cedolino.Righe("Elaborato_Competenze", tfr)));
        // The TFR settled is the fund shown, and the statement's TFR paid.
        EXPECT_EQ(KVTTestoImporto(cedolino.Calcolo("FondoTFR")), QStringLiteral("0,00"));
        EXPECT_EQ(KVTTestoImporto(cedolino.Calcolo("TFRLiquidatoTotale")),
                  KVTTestoImporto(cedolino.Righe("Elaborato_Competenze", tfr)));
        EXPECT_EQ(KVTTestoImporto(cud.Mese("CUD_TFR", mese, "TFR_Corrisposto")),
                  KVTTestoImporto(cedolino.Calcolo("TFRLiquidatoTotale")));
        EXPECT_EQ(KVTTestoImporto(cud.Calcolo("TotTFR")), KVTTestoImporto(cedolino.Calcolo("TFRLiquidatoTotale")));
        EXPECT_TRUE(testoCud.contains(QStringLiteral("Retribuzione lorda corrisposta (compresa la tredicesima) € ") +
                                      KVTTestoImporto(cud.Calcolo("TotLordo"))));
        // The woman's words on the term's papers.
        if (f.causa == TKVTCausaCessazione::Termine)
        {
            for (const QString& parola : kParoleUomo)
                for (const QString* t : {&testoCedolino, &testoLettera})
                    EXPECT_FALSE(t->contains(parola)) << parola.toStdString();
        }
    }
    // The trial's days, worked by hand above.
    const SKVTDocumento gennaio = Prepara(QStringLiteral("cedolino"), prova, 1);
    EXPECT_EQ(KVTTestoImporto(gennaio.Righe("Elaborato_Competenze", {QStringLiteral("ORD")})),
              QStringLiteral("270,31"));
}

KVT_SU_ENTRAMBI(TKVTDocumentiAnnoTest);
