#include "u_KVTStampe.h"

#include "u_KVTContatori.h"
#include "u_KVTDatabase.h"
#include "u_KVTDialetto.h"
#include "u_KVTGlobali.h"
#include "u_KVTImporti.h"
#include "u_KVTModelli.h"
#include "u_KVTPreparatori.h"

#include <QMap>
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

/// A condition on one value of the request.
SKVTCondizione Condizione(const QString& testo, std::function<QVariant(const SKVTRichiestaStampa&)> valore)
{
    return {testo, [valore](const SKVTRichiestaStampa& r) { return QVariantList{valore(r)}; }, {}};
}

/// The rows of the request's contract number (exactly as typed: a number is never a pattern).
SKVTCondizione DelContratto(const QString& colonna = QStringLiteral("Contratti_NumContratto"))
{
    return Condizione(colonna + QStringLiteral(" = ?"), [](const SKVTRichiestaStampa& r) { return r.NumContratto; });
}

/// The revision of the request's contract in force on its validity date.
QList<SKVTCondizione> InVigore()
{
    const auto v = [](const SKVTRichiestaStampa& r) { return QVariant(r.DataValidita); };
    return {DelContratto(), Condizione(QStringLiteral("Contratti_DataInizioVal <= ?"), v),
            Condizione(QStringLiteral("Contratti_DataFineVal > ? OR Contratti_DataFineVal IS NULL"), v)};
}

SKVTDefinizioneDataset Dataset(const QString& nome, const QString& sorgente, QList<SKVTCondizione> condizioni,
                               const QString& ordine = QString())
{
    SKVTDefinizioneDataset d;
    d.Nome = nome;
    d.Sorgente = sorgente;
    d.Condizioni = std::move(condizioni);
    d.Ordine = ordine;
    return d;
}

/// The contract revision in force on the validity date, with its persons and level.
SKVTDefinizioneDataset Contratto()
{
    return Dataset(QStringLiteral("Contratto"), QStringLiteral("vw_Stampe"), InVigore());
}

/// The payslip lines of the request's contract in a month (of the year, for the thirteenth month).
SKVTDefinizioneDataset Cedolino(bool soloAnno)
{
    QList<SKVTCondizione> c = {DelContratto()};
    if (!soloAnno)
        c.append(Condizione(QStringLiteral("Elaborato_Mese = ?"), [](const SKVTRichiestaStampa& r) { return r.Mese; }));
    c.append(Condizione(QStringLiteral("Elaborato_Anno = ?"), [](const SKVTRichiestaStampa& r) { return r.Anno; }));
    return Dataset(QStringLiteral("Cedolino"), QStringLiteral("vw_Stampa_Cedolino"), c,
                   soloAnno ? QStringLiteral("Elaborato_Mese DESC, MovimentiTipi_Ordinamento, Elaborato_Voce")
                            : QStringLiteral("MovimentiTipi_Ordinamento, Elaborato_Voce, Elaborato_ImportoBase"));
}

/// Rows of the request's contract in one year (`anno`: the field of the request holding it).
QList<SKVTCondizione> NellAnno(int SKVTRichiestaStampa::*anno)
{
    return {DelContratto(),
            Condizione(QStringLiteral("Elaborato_Anno = ?"), [anno](const SKVTRichiestaStampa& r) { return r.*anno; })};
}

/// The INPS contributions of a quarter, or of the quarters paid in a year, from the view of the
/// contract's calculation mode.
SKVTDefinizioneDataset Contributi(const QString& nome, QList<SKVTCondizione> condizioni, const QString& ordine)
{
    SKVTDefinizioneDataset d = Dataset(nome, QStringLiteral("vw_Stampa_Contributi"), std::move(condizioni), ordine);
    d.SorgenteFisso = QStringLiteral("vw_Stampa_Contributi_Fisso");
    return d;
}

/// The take-over of the request's contract: its earliest first managed month and hiring day, and
/// whether the days before the take-over were declared elsewhere.
SKVTDefinizioneDataset PresaInCarico()
{
    SKVTDefinizioneDataset d = Dataset(QStringLiteral("Presa_In_Carico"), QStringLiteral("tb_Contratti"),
                                       {DelContratto(QStringLiteral("NumContratto"))});
    d.Colonne = QStringLiteral(
        "MIN(DataIni) AS DataIni, MIN(DataAss) AS DataAss, MAX(GiorniPresaDenunciati) AS GiorniPresaDenunciati");
    return d;
}

/// The opening-balance "ORD" rows of the request's contract, among them the hours of the days
/// before the take-over.
SKVTDefinizioneDataset OrePresaInCarico()
{
    SKVTDefinizioneDataset d = Dataset(QStringLiteral("Presa_Ore"), QStringLiteral("tb_Movimenti"),
                                       {DelContratto(QStringLiteral("Contratto_Num")),
                                        {QStringLiteral("Deposito = 1"), {}, {}},
                                        {QStringLiteral("MovimentiTipi_Codice = 'ORD'"), {}, {}}},
                                       QStringLiteral("Data, ID_Giorni"));
    d.Colonne = QStringLiteral("Data, Quantita, Automatico");
    return d;
}

/// The revaluation coefficients a provisional TFR settlement of the request's contract took in
/// place of coefficients ISTAT had not published (tb_TFRProvvisorio): in the request's month, or
/// in the whole year (`anno` the field of the request holding it).
SKVTDefinizioneDataset TFRProvvisorio(int SKVTRichiestaStampa::*anno, bool delMese)
{
    QList<SKVTCondizione> c = {DelContratto(QStringLiteral("Contratto_Num")),
                               Condizione(QStringLiteral("Anno = ?"), [anno](const SKVTRichiestaStampa& r) { return r.*anno; })};
    if (delMese)
        c.append(Condizione(QStringLiteral("Mese = ?"), [](const SKVTRichiestaStampa& r) { return r.Mese; }));
    SKVTDefinizioneDataset d = Dataset(QStringLiteral("TFR_Provvisorio"), QStringLiteral("tb_TFRProvvisorio"), c,
                                       QStringLiteral("Mese, AnnoCoefficiente, MeseCoefficiente"));
    d.Colonne = QStringLiteral("Mese, AnnoCoefficiente, MeseCoefficiente, AnnoUsato, MeseUsato, CoefficienteUsato");
    return d;
}

/// The documents of the persons of open contracts expiring on the request's day or before:
/// `scadenza` and `numero` are the expiry and number columns of the document.
SKVTDefinizioneDataset Scadenze(const QString& nome, const QString& scadenza, const QString& numero)
{
    return Dataset(nome, QStringLiteral("vw_Stampa_Anagrafiche"),
                   {{QStringLiteral("Stato <> 'LIC'"), {}, {}},
                    Condizione(scadenza + QStringLiteral(" <= ?"),
                               [](const SKVTRichiestaStampa& r) { return QVariant(r.DataScadenza); }),
                    Condizione(scadenza + QStringLiteral(" > ?"),
                               [](const SKVTRichiestaStampa&) { return QVariant(DataNulla()); }),
                    {numero + QStringLiteral(" <> ''"), {}, {}}},
                   scadenza + QStringLiteral(", Anagrafiche_Cognome, Anagrafiche_Nome"));
}

/// The log viewer's selection: whole days from and to, the kind of event when chosen, the
/// user-name prefix when typed (its "%" and "_" taken literally).
SKVTDefinizioneDataset DatasetLog()
{
    SKVTDefinizioneDataset d;
    d.Nome = QStringLiteral("Log");
    d.Sorgente = QStringLiteral("tb_Log");
    d.Condizioni = {
        {QStringLiteral("Data >= ?"),
         [](const SKVTRichiestaStampa& r) { return QVariantList{QDateTime(r.FiltroLog.DataDa, QTime(0, 0, 0))}; },
         {}},
        // Up to the start of the day after the last one: every moment of the last day is in.
        {QStringLiteral("Data < ?"),
         [](const SKVTRichiestaStampa& r) { return QVariantList{QDateTime(r.FiltroLog.DataA.addDays(1), QTime(0, 0))}; },
         {}},
        {QStringLiteral("Livello = ?"),
         [](const SKVTRichiestaStampa& r) { return QVariantList{KVTLivelloTipologiaLog(r.FiltroLog.Tipologia)}; },
         [](const SKVTRichiestaStampa& r) { return KVTLivelloTipologiaLog(r.FiltroLog.Tipologia) >= 0; }},
        {QStringLiteral("UPPER(Utente) LIKE UPPER(?) ESCAPE '\\'"),
         [](const SKVTRichiestaStampa& r)
         { return QVariantList{TKVTDialetto::EscapeLike(r.FiltroLog.Utente.trimmed()) + u'%'}; },
         [](const SKVTRichiestaStampa& r) { return !r.FiltroLog.Utente.trimmed().isEmpty(); }},
    };
    d.Ordine = QStringLiteral("ID_Log DESC");
    return d;
}

/// The request's year of calculation (C).
int AnnoCud(const SKVTRichiestaStampa& r)
{
    return r.AnnoCud;
}

/// The yearly statement's sickness fund: the worker's and the employer's shares of the year (the
/// statement reads its months, its TFR, the contract and this).
SKVTDefinizioneDataset CassaAnno()
{
    SKVTDefinizioneDataset d = Dataset(QStringLiteral("Cassa_Malattia"), QStringLiteral("vw_Stampa_Cassa_Malattia"),
                                       NellAnno(&SKVTRichiestaStampa::AnnoCud));
    d.Colonne = QStringLiteral("SUM(TotContrDip) AS ContrDipCassaMal, SUM(TotContrDat) AS ContrDatCassaMal");
    return d;
}

/// The year's payslip lines, whose amounts as printed make the yearly statement's months.
SKVTDefinizioneDataset RigheAnno()
{
    SKVTDefinizioneDataset d =
        Dataset(QStringLiteral("Righe_Anno"), QStringLiteral("vw_Elaborato"),
                {DelContratto(QStringLiteral("Contratto_Num")), Condizione(QStringLiteral("Anno = ?"), AnnoCud)},
                QStringLiteral("Mese, Ordinamento, Voce, ImportoBase"));
    d.Colonne = QStringLiteral(
        "Contratto_Num AS Contratti_NumContratto, Mese AS Elaborato_Mese, Voce AS Elaborato_Voce, UM AS Elaborato_UM, ImportoBase AS Elaborato_ImportoBase, "
        "Competenze AS Elaborato_Competenze, Trattenute AS Elaborato_Trattenute, Deposito");
    return d;
}

/// The contributions that may fall due in the calculation year: those of its quarters and of the
/// last quarter of the year before, due in January (the employer's tax statement keeps those whose
/// deadline is in the year). `cassa`: the sickness fund's rows, else INPS's.
SKVTCondizione PagatiNellAnno(bool cassa)
{
    return {cassa ? QStringLiteral("Elaborato_Anno = ? OR (Elaborato_Anno = ? AND Contributi_Trimestre > 3)")
                  : QStringLiteral("Contributi_Anno = ? OR (Contributi_Trimestre = 4 AND Contributi_Anno = ?)"),
            [](const SKVTRichiestaStampa& r) { return QVariantList{r.AnnoCud, r.AnnoCud - 1}; },
            {}};
}

/// The deduction's cap in force at the end of the calculation year.
SKVTDefinizioneDataset Deduzione()
{
    SKVTDefinizioneDataset d =
        Dataset(QStringLiteral("Deduzione"), QStringLiteral("vw_Parametri"),
                {{QStringLiteral("NomeParametro = 'DEDUZIONE_CONTRIBUTI_MAX'"), {}, {}},
                 Condizione(QStringLiteral("DataInizioVal <= ?"),
                            [](const SKVTRichiestaStampa& r) { return QVariant(QDate(r.AnnoCud, 12, 31)); })},
                QStringLiteral("DataInizioVal DESC"));
    d.Colonne = QStringLiteral("ValoreNum");
    d.Limite = 1;
    return d;
}

/// The latest TFR payout forced in the year, up to the month asked for when it is of that year:
/// the receipt of a month's advance is that month's, whatever was paid out after it (the
/// settlement of a later dismissal included).
SKVTDefinizioneDataset UltimoTfr()
{
    SKVTDefinizioneDataset d =
        Dataset(QStringLiteral("Ultimo_TFR"), QStringLiteral("vw_MovimentiForzature"),
                {DelContratto(QStringLiteral("Contratto_Num")), Condizione(QStringLiteral("Anno = ?"), AnnoCud),
                 {QStringLiteral("MovimentiTipi_Codice = 'TFR'"), {}, {}},
                 {QStringLiteral("Mese <= ?"), [](const SKVTRichiestaStampa& r) { return QVariantList{r.Mese}; },
                  [](const SKVTRichiestaStampa& r) { return r.Anno == r.AnnoCud && r.Mese >= 1 && r.Mese <= 12; }}},
                QStringLiteral("Mese DESC"));
    d.Colonne = QStringLiteral("Mese, QuantitaForzata, QuantitaForzataPercentuale");
    d.Limite = 1;
    return d;
}

/// The TFR accrued (_TFR) and paid out (TFR) up to the year asked, the amounts as the print data
/// count them: the request shows the fund as it stood before the advance it asks for.
SKVTDefinizioneDataset MovimentiTfr()
{
    SKVTDefinizioneDataset d = Dataset(QStringLiteral("Movimenti_TFR"), QStringLiteral("vw_Movimenti"),
                                       {DelContratto(QStringLiteral("Contratto_Num")),
                                        {QStringLiteral("MovimentiTipi_Codice IN ('TFR', '_TFR')"), {}, {}},
                                        Condizione(QStringLiteral("Anno <= ?"), AnnoCud)},
                                       QStringLiteral("Anno, Mese"));
    d.Colonne = QStringLiteral("MovimentiTipi_Codice, Mese, Anno, Quantita, QuantitaForzata");
    return d;
}

/// The payslip's thirteenth-month box, read once for the payslip: the accruals of its year up to
/// its month ("Tredicesima_Ratei") and the thirteenth month the year's payslips paid up to it
/// ("Tredicesima_Liquidata"), figured as the thirteenth-month statement figures them.
SKVTDefinizioneDataset TredicesimaCedolino(bool pagata)
{
    QList<SKVTCondizione> finoAlMese = NellAnno(&SKVTRichiestaStampa::Anno);
    finoAlMese.append(
        Condizione(QStringLiteral("Elaborato_Mese <= ?"), [](const SKVTRichiestaStampa& r) { return r.Mese; }));
    SKVTDefinizioneDataset d =
        pagata ? Dataset(QStringLiteral("Tredicesima_Liquidata"), QStringLiteral("vw_Stampa_Tredicesima_Liquidata"),
                         finoAlMese, QStringLiteral("Elaborato_Mese"))
               : Dataset(QStringLiteral("Tredicesima_Ratei"), QStringLiteral("vw_Stampa_Tredicesima"), finoAlMese,
                         QStringLiteral("Elaborato_Mese"));
    d.Colonne = pagata ? QStringLiteral("Contratti_NumContratto, Elaborato_Mese, Importo")
                       : QStringLiteral("Contratti_NumContratto, Elaborato_Mese, Rateo, Tredicesima_Deposito");
    return d;
}

QList<SKVTVoceStampa> Documenti()
{
    using V = TKVTVerificaStampa;
    const QString contratto = QStringLiteral("Contratto");
    const auto trimestre = [](const SKVTRichiestaStampa& r) { return r.Trimestre; };
    const auto anno = [](const SKVTRichiestaStampa& r) { return r.Anno; };
    SKVTDefinizioneDataset revisioni =
        Dataset(contratto, QStringLiteral("vw_Stampe"), {DelContratto()}, QStringLiteral("Contratti_DataInizioVal DESC"));
    // The papers that list the hours of the week across a take-over say which of its days were
    // counted.
    const SKVTDefinizioneDataset presaInCarico = PresaInCarico();
    const SKVTDefinizioneDataset orePresa = OrePresaInCarico();

    return {
        {QStringLiteral("contratto"),
         QStringLiteral("rep_contratto.html"),
         {Dataset(contratto, QStringLiteral("vw_Stampa_Contratto"), InVigore()),
          Dataset(QStringLiteral("Orari_Lavoro"), QStringLiteral("vw_Stampa_OrariLavoro"), InVigore(),
                  QStringLiteral("NumGiornoSet, OraDa"))},
         contratto,
         V::PrimoDataset,
         KVTPreparaContratto},
        {QStringLiteral("cedolino"),
         QStringLiteral("rep_cedolino.html"),
         {Cedolino(false), presaInCarico, orePresa, TredicesimaCedolino(false), TredicesimaCedolino(true),
          TFRProvvisorio(&SKVTRichiestaStampa::Anno, true)},
         QStringLiteral("Cedolino"),
         V::PrimoDataset,
         KVTPreparaCedolino},
        {QStringLiteral("cud"),
         QStringLiteral("rep_cud.html"),
         {Dataset(QStringLiteral("CUD_Retribuzione"), QStringLiteral("vw_Stampa_CUD_Retribuzione"),
                  NellAnno(&SKVTRichiestaStampa::AnnoCud), QStringLiteral("Elaborato_Mese")),
          Dataset(QStringLiteral("CUD_TFR"), QStringLiteral("vw_Stampa_CUD_TFR"),
                  NellAnno(&SKVTRichiestaStampa::AnnoCud), QStringLiteral("Elaborato_Mese")),
          Contratto(), CassaAnno(), RigheAnno(),
          // The thirteenth month of the year (a name that is not a column of the months).
          Dataset(QStringLiteral("Tredicesima_Ratei"), QStringLiteral("vw_Stampa_Tredicesima"),
                  NellAnno(&SKVTRichiestaStampa::AnnoCud), QStringLiteral("Elaborato_Mese")),
          Dataset(QStringLiteral("Tredicesima_Liquidata"), QStringLiteral("vw_Stampa_Tredicesima_Liquidata"),
                  NellAnno(&SKVTRichiestaStampa::AnnoCud), QStringLiteral("Elaborato_Mese")),
          TFRProvvisorio(&SKVTRichiestaStampa::AnnoCud, false)},
         contratto,
         V::PrimoDataset,
         KVTPreparaCud},
        {QStringLiteral("agevolazioni"),
         QStringLiteral("rep_agevolazioni_fiscali.html"),
         {Dataset(QStringLiteral("Cassa_Malattia"), QStringLiteral("vw_Stampa_Cassa_Malattia"),
                  {DelContratto(), PagatiNellAnno(true)}, QStringLiteral("Elaborato_Anno, Elaborato_Mese")),
          Contributi(QStringLiteral("Contributi_Datore"), {DelContratto(), PagatiNellAnno(false)},
                     QStringLiteral("Contributi_Anno, Elaborato_Mese, ID_FasceContributi")),
          revisioni, Deduzione(), presaInCarico, orePresa},
         contratto,
         V::ContributiVersati,
         KVTPreparaAgevolazioni},
        {QStringLiteral("assunzione_incarico"),
         QStringLiteral("rep_assunzione_incarico.html"),
         {Contratto()},
         contratto,
         V::PrimoDataset,
         KVTPreparaAssunzioneIncarico},
        {QStringLiteral("autocertificazione"),
         QStringLiteral("rep_autocertificazione.html"),
         {Contratto()},
         contratto,
         V::PrimoDataset,
         KVTPreparaRapporto},
        {QStringLiteral("anticipazione_tfr"),
         QStringLiteral("rep_ant_tfr.html"),
         {Contratto(), UltimoTfr(), MovimentiTfr()},
         contratto,
         V::AnticipoTfr,
         KVTPreparaAnticipoTfr},
        {QStringLiteral("inps"),
         QStringLiteral("rep_inps.html"),
         {Contratto()},
         contratto,
         V::PrimoDataset,
         KVTPreparaInps},
        {QStringLiteral("privacy"),
         QStringLiteral("rep_privacy.html"),
         {Dataset(QStringLiteral("Anagrafica"), QStringLiteral("vw_Stampa_Anagrafiche"),
                  {Condizione(QStringLiteral("UPPER(Anagrafiche_Codice) = UPPER(?)"),
                              [](const SKVTRichiestaStampa& r) { return r.CodiceAnagrafica; })})},
         QString(),
         V::PrimoDataset,
         KVTPreparaPrivacy},
        {QStringLiteral("sportello_immigrazione"),
         QStringLiteral("rep_sportello_immigrazione.html"),
         {Contratto()},
         contratto,
         V::PrimoDataset,
         KVTPreparaRapporto},
        {QStringLiteral("contributi"),
         QStringLiteral("rep_contributi.html"),
         {Contributi(QStringLiteral("Contributi"),
                     {DelContratto(), Condizione(QStringLiteral("Contributi_Trimestre = ?"), trimestre),
                      Condizione(QStringLiteral("Contributi_Anno = ?"), anno)},
                     QStringLiteral("Elaborato_Mese, ID_FasceContributi")),
          Dataset(QStringLiteral("Cassa_Malattia"), QStringLiteral("vw_Stampa_Cassa_Malattia"),
                  {DelContratto(), Condizione(QStringLiteral("Elaborato_Anno = ?"), anno),
                   Condizione(QStringLiteral("Contributi_Trimestre = ?"), trimestre)},
                  QStringLiteral("Elaborato_Mese")),
          presaInCarico, orePresa},
         QStringLiteral("Contributi"),
         V::PrimoDataset,
         KVTPreparaContributi},
        {QStringLiteral("tredicesima"),
         QStringLiteral("rep_tredicesima.html"),
         {Dataset(QStringLiteral("Tredicesima"), QStringLiteral("vw_Stampa_Tredicesima"),
                  NellAnno(&SKVTRichiestaStampa::Anno), QStringLiteral("Elaborato_Mese")),
          Dataset(QStringLiteral("Tredicesima_Liquidata"), QStringLiteral("vw_Stampa_Tredicesima_Liquidata"),
                  NellAnno(&SKVTRichiestaStampa::Anno), QStringLiteral("Elaborato_Mese")),
          Cedolino(true)},
         QStringLiteral("Cedolino"),
         V::Tredicesima,
         KVTPreparaTredicesima},
        {QStringLiteral("cessazione"),
         QStringLiteral("rep_cessazione.html"),
         // With the lines of the notice indemnity paid, whose days the paper prints.
         {Contratto(), Dataset(QStringLiteral("Indennita_Preavviso"), QStringLiteral("vw_Stampa_Cedolino"),
                               {DelContratto(), {QStringLiteral("Elaborato_Voce = 'INDPRE'"), {}, {}}},
                               QStringLiteral("Elaborato_Anno, Elaborato_Mese"))},
         contratto,
         V::PrimoDataset,
         KVTPreparaCessazione},
        {QStringLiteral("documenti_scaduti"),
         QStringLiteral("rep_documenti_scaduti.html"),
         {Scadenze(QStringLiteral("Documenti_Identita"), QStringLiteral("Anagrafiche_ScadDocId"),
                   QStringLiteral("Anagrafiche_NumDocId")),
          Scadenze(QStringLiteral("Permessi_Soggiorno"), QStringLiteral("Anagrafiche_PermSoggScad"),
                   QStringLiteral("Anagrafiche_PermSoggNum"))},
         QString(),
         V::TuttiIDataset,
         KVTPreparaDocumentiScaduti},
        {QStringLiteral("log"),
         QStringLiteral("rep_log.html"),
         {DatasetLog()},
         QString(),
         V::PrimoDataset,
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
    // The fund accrues month by month and is shown by cumulative rounding: the balance after a
    // month is the stored running total to the cent and each share the step between balances,
    // so the shares on every payslip add up to the balance and to what the dismissal pays. The
    // payouts are shown each to the cent, one per month as the payslip lines pay them.
    const int anno = riferimento.year();
    const int mese = riferimento.month();
    double maturatoPrima = 0;    // accrued in the years before
    double maturatoMesi = 0;     // accrued in the year before the month
    double maturatoMese = 0;     // accrued in the month
    QMap<int, double> pagatiPrima, pagatiAnno; // payouts by month (year * 100 + month)
    for (const SKVTMovimento& m : tfr.Elementi)
    {
        const bool pagamento = m.MovimentiTipi_Codice.compare(QLatin1String("TFR"), Qt::CaseInsensitive) == 0;
        const int chiave = m.Anno * 100 + m.Mese;
        if (pagamento)
            (m.Anno < anno ? pagatiPrima : pagatiAnno)[chiave] += m.Quantita;
        else if (m.Anno < anno)
            maturatoPrima += m.Quantita;
        else if (m.Mese == mese)
            maturatoMese += m.Quantita;
        else
            maturatoMesi += m.Quantita;
    }
    const auto mostrati = [](const QMap<int, double>& pagati)
    {
        TKVTTotaleMostrato totale;
        for (double p : pagati)
            totale.Aggiungi(p);
        return totale.Totale();
    };
    dati.TFR_AnnoPrecedente = KVTImportoMostrato(KVTImportoMostrato(maturatoPrima) - mostrati(pagatiPrima));
    dati.TFR_AnnoCorrente = KVTQuotaCumulata(maturatoPrima, maturatoPrima + maturatoMesi);
    dati.TFR_MeseCorrente = KVTQuotaCumulata(maturatoPrima + maturatoMesi, maturatoPrima + maturatoMesi + maturatoMese);
    dati.TFR_AnticipiAnnoCorrente = mostrati(pagatiAnno);
    dati.FER_Precedenti = ferie.SaldoIniziale;
    dati.FER_Maturate = ferie.MaturatoMese;
    dati.FER_Godute = ferie.QuantitaMese;
    // The thirteenth month accrues within the year: the month's share is the step of the year's
    // running total, as the thirteenth-month statement lists it.
    double tredicesimaMesi = 0;
    double tredicesimaMese = 0;
    bool conStoria = false;
    for (const SKVTMovimento& m : tredicesima.Elementi)
    {
        if (tredicesima.CodiceAccumulatore.isEmpty() ||
            m.MovimentiTipi_Codice.compare(tredicesima.CodiceAccumulatore, Qt::CaseInsensitive) != 0 || m.Anno != anno)
            continue;
        conStoria = true;
        (m.Mese < mese ? tredicesimaMesi : tredicesimaMese) += m.Quantita;
    }
    dati.TREDICESIMA_MeseCorrente = conStoria ? KVTQuotaCumulata(tredicesimaMesi, tredicesimaMesi + tredicesimaMese)
                                              : KVTImportoMostrato(tredicesima.MaturatoMese);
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
    m_motivo = reporter.Motivo();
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
