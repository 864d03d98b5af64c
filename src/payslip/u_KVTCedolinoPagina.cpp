#include "u_KVTCedolinoPagina.h"

#include "U_kvtcalcolo_liquidazione_tfr.h"
#include "U_kvtcalcolo_passo.h"
#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "U_kvtmovimentiforzature.h"
#include "u_KVTDatabase.h"
#include "u_KVTFrazioneMese.h"
#include "u_KVTImporti.h"
#include "u_KVTMalattia.h"
#include "u_KVTMovimentiTipi.h"
#include "u_KVTPaginaHTML.h"
#include "u_KVTPermessi.h"
#include "u_KVTPreavviso.h"
#include "u_KVTPresaInCarico.h"
#include "u_KVTRigheConQuantita.h"
#include "u_KVTRivalutazioneTFR.h"
#include "u_KVTUtils.h"

#include <QUrl>
#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
const QString kNbsp = QStringLiteral("&nbsp;");
const QString kCategoriaValori = QStringLiteral("VALORE_MENSILE_AUTOMATICO");

const char* const kChiaviBox[KVT_NUMERO_BOX_CEDOLINO] = {
    "RiepilogoTotali",
    "RiepilogoCedolinoMensile",
    "PremiAnticipiLiquidazioni",
    "TFR",
    "RiepilogoFerie",
    "RiepilogoPermessi",
    "Tredicesima",
    "OrariDiLavoro",
    "DatiDelContratto",
};

/// A text of the database as page text.
QString Testo(const QString& testo)
{
    return EscapeHTML(testo);
}

/// A text of the database as page text whose blanks never break the line (the titles of the day
/// grid's rows; inside the boxes descriptions may wrap, so that a box stays as wide as its column).
QString TestoUnito(const QString& testo)
{
    return EscapeHTML(testo).replace(u' ', kNbsp);
}

QString Giorno(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

/// The picture of a box title: nothing without a file.
QString Icona(const QString& file)
{
    if (file.isEmpty())
        return QString();
    return QStringLiteral("<img src=\"../Icone/") + EscapeHTML(file) + QStringLiteral("\" alt=\"\"/> ");
}

/// The title of a box: "<h2>", the picture, the title, "</h2>".
QString TitoloBox(const QString& icona, const QString& titolo)
{
    return QStringLiteral("<h2>") + Icona(icona) + Testo(titolo) + QStringLiteral("</h2>");
}

QString Nascosto(const QString& nome, const QString& valore)
{
    return QStringLiteral("<input type=\"hidden\" name=\"") + EscapeHTML(nome) + QStringLiteral("\" value=\"") +
           EscapeHTML(valore) + QStringLiteral("\"/>");
}

/// The balance shown of a value accrued month by month (TFR, thirteenth month): the stored running
/// total to the cent, the figure the payout pays.
double Saldo(double totale)
{
    return KVTImportoMostrato(totale);
}

QString ClasseRiga(int n)
{
    return QStringLiteral("c_tr_") + QString::number(((n % 2) + 2) % 2);
}

/// A value row of a summary table: label, then the value in bold, black or red.
QString RigaValore(int classe, const QString& etichetta, const QString& valore, bool rosso)
{
    return QStringLiteral("<tr class=\"") + ClasseRiga(classe) + QStringLiteral("\"><td>") + etichetta +
           QStringLiteral("</td><td><b><font style=\"color: ") +
           (rosso ? QStringLiteral("red") : QStringLiteral("black")) + QStringLiteral(";\">") + valore +
           QStringLiteral("</font></b></td></tr>");
}

QString InizioTabellaValori()
{
    return QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">");
}

/// The symbol of a unit word of a movement type's rules: the euro sign, "%", nothing, or the
/// word itself.
QString SimboloUnita(const QString& unita)
{
    if (unita == QLatin1String("VALUTA"))
        return QStringLiteral("€");
    if (unita == QLatin1String("PERCENT"))
        return QStringLiteral("%");
    if (unita == QLatin1String("QTA"))
        return QString();
    return Testo(unita);
}

/// One payslip line as the totals box shows it.
struct SRigaElaborato
{
    QString Descrizione;
    double Trattenute = 0;
    double Competenze = 0;
};

/// The payslip lines of a contract's month in the order of their items. The description and the
/// order come from the catalogue, the description in the worker's sex (`donna`, KVTDescrizioneVoce);
/// a line whose item the catalogue lacks keeps its code as description and comes last.
QList<SRigaElaborato> RigheElaborato(const QString& numContratto, int mese, int anno, bool donna)
{
    QList<SRigaElaborato> righe;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COALESCE(t.Descrizione, e.Voce) AS Descrizione, e.Trattenute, e.Competenze, "
                           "e.UM, e.ImportoBase, e.Voce, e.Riferimento "
                           "FROM tb_Elaborato e LEFT JOIN tb_MovimentiTipi t ON t.Codice = e.Voce "
                           "WHERE e.Contratto_Num = ? AND e.Mese = ? AND e.Anno = ? "
                           "ORDER BY COALESCE(t.Ordinamento, 999999), e.Voce, e.ImportoBase"),
            {numContratto, mese, anno});
    // Each line as the payslip prints it, its amount rounded once; the cents the day lines of a
    // monthly pay (ORD and FES days at one day rate; not the days paid apart, KVTGiornoFuoriPaga)
    // need to add up to the month's pay stand in the rounding line, after them (stored by the computation, or worked
    // out from a month stored without it).
    QList<SKVTRigaGiorni> importi;
    for (db.First(); !db.Eof(); db.Next())
    {
        const double competenze = db.FieldByName(QStringLiteral("Competenze")).AsFloat();
        const QString voce = db.FieldByName(QStringLiteral("Voce")).AsString().trimmed().toUpper();
        const QString um = db.FieldByName(QStringLiteral("UM")).AsString().trimmed().toUpper();
        const double base = db.FieldByName(QStringLiteral("ImportoBase")).AsFloat();
        if (voce == KVTVoceArrotondamentoPaga())
        {
            importi.append({false, 0, competenze, std::nullopt, true});
            continue;
        }
        importi.append({!db.FieldByName(QStringLiteral("Competenze")).IsNull() && um == QLatin1String("GG") &&
                            !KVTGiornoFuoriPaga(voce),
                        base, competenze, std::nullopt, false});
        QString descrizione = db.FieldByName(QStringLiteral("Descrizione")).AsString();
        // The seniority increments say how many at what amount each (the hours at what amount an
        // hour, the days at what amount a day), and the INPS contributions and the sickness fund the
        // hours they are charged on at what amount an hour, as the payslip prints them.
        const TKVTUnitaRiga unita = KVTUnitaRiga(voce, um);
        const double quantita = db.FieldByName(QStringLiteral("Riferimento")).AsFloat();
        const bool conOre =
            (voce == QLatin1String("_CONTRIBUTI") || voce == QLatin1String("_CASSAMAL")) && quantita != 0;
        if ((voce == QLatin1String("_SCATTI") || conOre) && unita != TKVTUnitaRiga::Nessuna)
            descrizione +=
                QStringLiteral(" (%1%2 × %3)")
                    .arg(KVTNumeroItaliano(KVTQuantitaMostrata(quantita), 4, true, true),
                         unita == TKVTUnitaRiga::Ore      ? QStringLiteral(" ore")
                         : unita == TKVTUnitaRiga::Giorni ? QStringLiteral(" gg")
                                                          : QString(),
                         KVTTestoTariffa(base));
        righe.append({KVTDescrizioneVoce(voce, descrizione, donna),
                      db.FieldByName(QStringLiteral("Trattenute")).AsFloat(), competenze});
    }
    // The index of each line among those shown (the stored rounding is not one of them).
    QList<qsizetype> mostrate;
    for (qsizetype i = 0, r = 0; i < importi.size(); ++i)
        mostrate.append(importi[i].Arrotondamento ? r - 1 : r++);
    const SKVTArrotondamentoPaga arrotondamento = KVTArrotondamentoPagaMensile(importi);
    if (arrotondamento.Importo != 0)
        righe.insert(mostrate.value(arrotondamento.Dopo, righe.size() - 1) + 1,
                     {KVTDescrizioneArrotondamentoPaga(), 0, arrotondamento.Importo});
    return righe;
}

/// In the month of a dismissal: a TFR settled provisionally says so and, once a coefficient it
/// awaited is entered, that the month is to be computed again for the final settlement.
QStringList AvvisiTFRProvvisorio(const QString& numContratto, const QDate& primo)
{
    const QList<SKVTCoefficienteProvvisorio> provvisori =
        TKVTLiquidazioneTFRProvvisoria::Carica(numContratto, primo.month(), primo.year());
    if (provvisori.isEmpty())
        return {};
    QStringList righe{QStringLiteral("<b>") + TKVTLiquidazioneTFRProvvisoria::Testo(provvisori).toHtmlEscaped() +
                      QStringLiteral(".</b>")};
    for (const SKVTCoefficienteProvvisorio& p : provvisori)
        if (const std::optional<SKVTCoefficienteTFR> r = TKVTRivalutazioneTFR().Trova(p.Anno, p.Mese);
            r && r->Coefficiente)
        {
            righe << QStringLiteral("Il coefficiente di rivalutazione del TFR di %1 %2 è ora inserito: elaborare di "
                                    "nuovo il cedolino per la liquidazione definitiva del TFR.")
                         .arg(TKVTDate().NomeMese(p.Mese).toLower())
                         .arg(p.Anno);
            break;
        }
    return righe;
}

/// The taxable bases the month's accruals carry, in the types' order.
QList<QPair<QString, double>> Imponibili(const QString& numContratto, const QDate& primo)
{
    QList<QPair<QString, double>> righe;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Descrizione, Imponibile FROM vw_Movimenti WHERE Contratto_Num = ? AND Data >= ? "
                           "AND Data <= ? AND Imponibile IS NOT NULL ORDER BY Ordinamento, Data"),
            {numContratto, primo, primo.addMonths(1).addDays(-1)});
    for (db.First(); !db.Eof(); db.Next())
        righe.append({db.FieldByName(QStringLiteral("Descrizione")).AsString(),
                      db.FieldByName(QStringLiteral("Imponibile")).AsFloat()});
    return righe;
}

/// The holiday days settled at the dismissal in a month, as the payslip counts them (its FERLIC
/// lines, each to two decimals); none in a month without that settlement.
std::optional<double> FerieLiquidate(const QString& numContratto, int mese, int anno)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Riferimento FROM tb_Elaborato WHERE Contratto_Num = ? AND Mese = ? AND Anno = ? "
                           "AND Voce = 'FERLIC'"),
            {numContratto, mese, anno});
    std::optional<double> giorni;
    for (db.First(); !db.Eof(); db.Next())
        giorni = KVTArrotonda(
            giorni.value_or(0) + KVTArrotonda(db.FieldByName(QStringLiteral("Riferimento")).AsFloat(), 2), 2);
    return giorni;
}

/// True when the expired document of a person gives a warning: a number is written and the
/// expiry, a real date, is not after the last day of the month shown.
bool DocumentoScaduto(const QString& numero, const QDate& scadenza, const QDate& ultimo)
{
    return !numero.trimmed().isEmpty() && scadenza.isValid() && scadenza > DataNulla() && scadenza <= ultimo;
}
} // namespace

QString KVTChiaveBoxCedolino(TKVTBoxCedolino box)
{
    return QString::fromLatin1(kChiaviBox[static_cast<int>(box)]);
}

TKVTPaginaCedolino::TKVTPaginaCedolino(const SKVTStatoPagina& stato)
    : m_stato(stato), m_solaLettura(!KVTLivelloConsente(TKVTAmbito::Cedolini))
{
}

QString TKVTPaginaCedolino::Campo(const QString& nome, const QString& valore, int dimensione) const
{
    return QStringLiteral("<input type=\"text\" size=\"%1\" name=\"").arg(dimensione) + EscapeHTML(nome) +
           QStringLiteral("\" value=\"") + EscapeHTML(valore) +
           (m_solaLettura ? QStringLiteral("\" readonly=\"readonly\"/>") : QStringLiteral("\"/>"));
}

QString TKVTPaginaCedolino::Invio() const
{
    if (m_solaLettura)
        return QStringLiteral("<input type=\"submit\" value=\"Salva\" disabled=\"disabled\" "
                              "title=\"L'utente collegato può solo consultare i dati\"/>");
    return QStringLiteral("<input type=\"submit\" value=\"Salva\"/>");
}

// ---------------------------------------------------------------------------------------------
// Formats

QString TKVTPaginaCedolino::Quantita(double valore)
{
    if (valore == 0 || !std::isfinite(valore))
        return QStringLiteral("0");
    QString testo = QString::number(valore, 'g', 15);
    const qsizetype e = testo.indexOf(u'e');
    if (e >= 0)
        testo = testo.left(e) + u'E' + QString::number(testo.mid(e + 1).toInt());
    return testo.replace(u'.', u',');
}

QString TKVTPaginaCedolino::Euro(double importo)
{
    return QStringLiteral("€&nbsp;") + KVTTestoImporto(importo);
}

QString TKVTPaginaCedolino::Tariffa(double valore)
{
    return QStringLiteral("€&nbsp;") + KVTTestoTariffa(valore);
}

QString TKVTPaginaCedolino::Giorni(double valore)
{
    return KVTNumeroItaliano(std::isfinite(valore) ? valore : 0, 2, false, true);
}

QString TKVTPaginaCedolino::ValoreCampo(double valore, const QString& unita)
{
    if (unita == QLatin1String("VALUTA"))
        return KVTNumeroItaliano(std::isfinite(valore) ? valore : 0, 2, false);
    if (unita == QLatin1String("PERCENT"))
        return Quantita(valore);
    return Giorni(valore);
}

QString TKVTPaginaCedolino::Importo(double valore, int decimali)
{
    const double scala = std::pow(10.0, decimali);
    double arrotondato = std::round(valore * scala) / scala;
    if (arrotondato == 0)
        arrotondato = 0; // no "-0,0000"
    return QString::number(arrotondato, 'f', decimali).replace(u'.', u',');
}

QString TKVTPaginaCedolino::Collegamento(const QList<QPair<QString, QString>>& parametri)
{
    QString indirizzo = QStringLiteral("#?");
    for (qsizetype i = 0; i < parametri.size(); ++i)
    {
        if (i > 0)
            indirizzo += u'&';
        indirizzo +=
            parametri.at(i).first + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(parametri.at(i).second));
    }
    return EscapeHTML(indirizzo);
}

// ---------------------------------------------------------------------------------------------
// Shared

const SKVTCedolino* TKVTPaginaCedolino::Cedolino(int indice) const
{
    if (indice < 0 || indice >= m_stato.Cedolini.size())
        return nullptr;
    return &m_stato.Cedolini.at(indice);
}

bool TKVTPaginaCedolino::Consolidato(int indice) const
{
    const SKVTCedolino* cedolino = Cedolino(indice);
    return cedolino && cedolino->Stato == TKVTCedolino::StatoConsolidato;
}

bool TKVTPaginaCedolino::SaldoPrecedenteValido(int indice) const
{
    // The headers are newest first: the one after is the month before.
    return Consolidato(indice) || !Cedolino(indice + 1) || Consolidato(indice + 1);
}

const SKVTElencoTipiMovimento& TKVTPaginaCedolino::Catalogo()
{
    if (!m_catalogo)
        m_catalogo = TKVTMovimentiTipi::Elenco(true);
    return *m_catalogo;
}

QList<QPair<QString, QString>> TKVTPaginaCedolino::ParametriMese(const SKVTCedolino& cedolino) const
{
    return {{QStringLiteral("ced"), cedolino.Contratti_Num},
            {QStringLiteral("mese"), QString::number(cedolino.Data.month())},
            {QStringLiteral("anno"), QString::number(cedolino.Data.year())}};
}

QString TKVTPaginaCedolino::CampiNascostiMese(const QString& azione, const SKVTCedolino& cedolino) const
{
    QString campi = Nascosto(QStringLiteral("action"), azione);
    for (const auto& [nome, valore] : ParametriMese(cedolino))
        campi += Nascosto(nome, valore);
    return campi;
}

// ---------------------------------------------------------------------------------------------
// The page

QString TKVTPaginaCedolino::ComponiPagina(int indice)
{
    const SKVTCedolino* cedolino = Cedolino(indice);
    if (!cedolino)
        return QStringLiteral("<h1>Nessun cedolino selezionato</h1>");
    const SKVTInfoData info = m_date.InfoData(cedolino->Data);
    const int giorni = info.GiorniMese > 0 ? info.GiorniMese : 31;
    const int meta = (giorni + 1) / 2;

    QString corpo;
    if (m_solaLettura)
        corpo += QStringLiteral("<div class=\"c_sola_lettura\">L'utente collegato può solo consultare i dati: la "
                                "pagina non si può modificare.</div>");
    corpo += HtmlAvvisi();
    corpo += HtmlGrigliaMese(indice, 1, meta, true);
    corpo += HtmlGrigliaMese(indice, meta + 1, giorni, false);

    const int perRiga = std::max(1, m_stato.BoxPerRiga);
    corpo += QStringLiteral("<table cellspacing=\"8\" class=\"c_tabled_tips\"><tr>");
    int contatore = 0;
    for (int b = 0; b < KVT_NUMERO_BOX_CEDOLINO; ++b)
    {
        if (!m_stato.Box.at(b))
            continue;
        QString box;
        switch (static_cast<TKVTBoxCedolino>(b))
        {
        case TKVTBoxCedolino::RiepilogoTotali:
            box = HtmlRiepilogoTotali(indice, QStringLiteral("RiepilogoTotali.png"));
            break;
        case TKVTBoxCedolino::RiepilogoCedolinoMensile:
            box = HtmlRiepilogoMensile(indice, QStringLiteral("RiepilogoMensile.png"));
            break;
        case TKVTBoxCedolino::PremiAnticipiLiquidazioni:
            box = HtmlPremiAnticipi(indice, QStringLiteral("PremiLiquidazioni.png"));
            break;
        case TKVTBoxCedolino::TFR:
            box = HtmlAccumulatore(indice, QStringLiteral("TFR"), QStringLiteral("TFR"),
                                   m_stato.Contratto.TfrCompreso ? 3 : 1, true, true, false, QStringLiteral("TFR.png"));
            break;
        case TKVTBoxCedolino::RiepilogoFerie:
            box = HtmlAccumulatore(indice, QStringLiteral("FER"), QStringLiteral("Contatori (in giorni)"), 3, false,
                                   true, false, QStringLiteral("Ferie.png"));
            break;
        case TKVTBoxCedolino::RiepilogoPermessi:
            box = QStringLiteral("<h2>") + Icona(QStringLiteral("Permessi.png")).trimmed() +
                  QStringLiteral("&nbsp;Permessi (in ore)</h2>") +
                  HtmlPermesso(m_stato.PermessoVisiteMediche, QString(), QStringLiteral("Visite Mediche")) +
                  HtmlPermesso(m_stato.PermessoFormazione, QString(), QStringLiteral("Formazione Professionale"));
            break;
        case TKVTBoxCedolino::Tredicesima:
            box = HtmlAccumulatore(indice, QStringLiteral("TREDICESIMA"), QStringLiteral("Tredicesima"),
                                   m_stato.Contratto.TredicesimaCompreso ? 3 : 1, false, true, true,
                                   QStringLiteral("Tredicesima.png"));
            break;
        case TKVTBoxCedolino::OrariDiLavoro:
            box = HtmlOrarioLavoro(QStringLiteral("OrarioDiLavoro.png"));
            break;
        case TKVTBoxCedolino::DatiDelContratto:
            box = HtmlDatiContratto(QStringLiteral("DatiDelContratto.png"));
            break;
        }
        ++contatore;
        corpo += QStringLiteral("<td class=\"c_td_tip\">") + box + QStringLiteral("&nbsp;</td>");
        if (contatore % perRiga == 0)
            corpo += QStringLiteral("</tr><tr>");
    }
    corpo += QStringLiteral("</tr></table>");
    m_indice = indice;
    return corpo;
}

QString TKVTPaginaCedolino::HtmlAvvisi()
{
    const SKVTInfoData info = m_date.InfoData(QDate(m_stato.Anno, std::clamp(m_stato.Mese, 1, 12), 1));
    const QDate primo = info.PrimoGiornoMese;
    const QDate ultimo = info.UltimoGiornoMese;
    const SKVTDatiContratto& c = m_stato.Contratto;
    const QString& livello = c.Livello_Cod;
    const auto livelloTra = [&livello](std::initializer_list<const char*> livelli)
    {
        return std::any_of(livelli.begin(), livelli.end(),
                           [&livello](const char* l) { return livello == QLatin1String(l); });
    };

    // The worker and the employer named in their sex.
    const bool lavoratrice = KVTDonna(c.Dipendente);
    const auto dip = [lavoratrice](const char* uomo, const char* donna)
    { return QString::fromUtf8(lavoratrice ? donna : uomo); };

    QStringList righe;
    if (m_stato.PermessoMalattia.QuantitaResidua < 0)
        righe << QStringLiteral("Sono stati liquidati più giorni di malattia rispetto a quelli disponibili.");
    if (const double oltre = m_stato.GiorniMalattiaOltreConservazione; KVTArrotonda(oltre, 2) > 0)
        righe << QString::fromUtf8(kKVTMalattiaOltreConservazione).arg(Giorni(oltre));
    for (const QDate& festivita : m_stato.FestivitaNonPagate)
        righe << QStringLiteral("La festività %1 cade in un periodo di permesso non retribuito: non è retribuita e "
                                "non conta ore per i contributi.")
                     .arg(KVTDataConArticolo(QStringLiteral("del"), festivita));
    if (!m_stato.SenzaPreavviso.isEmpty())
        righe << QStringLiteral("L'indennità sostitutiva del preavviso non è dovuta: %1.")
                     .arg(m_stato.SenzaPreavviso.toHtmlEscaped());
    // A fixed term's term in the month with no end recorded: the month is the relationship's last.
    if (TKVTCalcoloPasso::MeseDelTermine(c, primo.month(), primo.year()))
        righe << QStringLiteral("<b>%1 scade il termine del contratto a tempo determinato: questo è l'ultimo mese "
                                "del rapporto.</b> Le trattenute che la retribuzione del mese non copre sono dovute a "
                                "fine rapporto. Registrare la cessazione (\"Licenzia\") per liquidare il TFR, le "
                                "ferie non godute e la tredicesima.")
                     .arg(KVTDataConArticolo(QStringLiteral("Il"), c.DataFineContratto));
    if (m_stato.PermessoVisiteMediche.QuantitaResidua < 0)
        righe << QStringLiteral("Sono state liquidate più ore di permesso per visita medica di quelle disponibili.");
    if (m_stato.PermessoFormazione.QuantitaResidua < 0)
        righe << QStringLiteral(
            "Sono state liquidate più ore di permesso per formazione professionale di quelle disponibili.");
    if (KVTFrazioneMeseSenzaRatei(c.DataAss, KVTUltimoGiornoRapporto(c), primo.month(), primo.year()))
        righe << QString::fromUtf8(kKVTFrazioneMeseSenzaRatei);
    if (c.DataAss.isValid() && c.DataAss.daysTo(primo) > 365 && livelloTra({"AA", "CA"}))
        righe << QStringLiteral("Al compimento dei dodici mesi di anzianità, %1 deve essere %2 nel livello B. Creare "
                                "una nuova revisione di contratto.")
                     .arg(dip("il dipendente", "la dipendente"), dip("inquadrato", "inquadrata"));
    // The pay of the month against the minimum wage in force on its 1st, and a minimum of an
    // earlier year when the tables hold none of the month's.
    const SKVTDatiContratto delMese = TKVTContratti().PagaAllaData(c, primo);
    for (const QString& minimo :
         {TKVTContratti::AvvisoMinimo(delMese), TKVTContratti::AvvisoMinimoNonAggiornato(delMese, primo.year())})
        if (!minimo.isEmpty())
            righe << minimo.toHtmlEscaped();

    struct Documento
    {
        const SKVTDatiAnagrafica& persona;
        const char* chi;
    };
    const Documento persone[] = {{c.Datore, KVTDonna(c.Datore) ? "della datrice" : "del datore"},
                                 {c.Dipendente, lavoratrice ? "della dipendente" : "del dipendente"},
                                 {c.PersonaAssistita, "della persona assistita"}};
    for (const Documento& d : persone)
    {
        if (DocumentoScaduto(d.persona.NumDocId, d.persona.ScadDocId, ultimo))
            righe << QStringLiteral("Il documento d'identità %1 risulta scaduto %2.")
                         .arg(QString::fromUtf8(d.chi), KVTDataConArticolo(QStringLiteral("il"), d.persona.ScadDocId));
        if (DocumentoScaduto(d.persona.PermSoggNum, d.persona.PermSoggScad, ultimo))
            righe << QStringLiteral("Il permesso di soggiorno %1 risulta scaduto %2.")
                         .arg(QString::fromUtf8(d.chi), KVTDataConArticolo(QStringLiteral("il"), d.persona.PermSoggScad));
    }

    if (livelloTra({"ABS", "BBS", "CBS", "DBS"}))
    {
        const QDate nascita = c.PersonaAssistita.DataNascita;
        // The child assisted, in her or his sex.
        const QString bambino = KVTDonna(c.PersonaAssistita) ? QStringLiteral("la bambina assistita")
                                                             : QStringLiteral("il bambino assistito");
        if (!nascita.isValid() || nascita == DataNulla())
            righe << QStringLiteral("%1 nel livello BS. Inserendo la data di nascita della persona assistita, il "
                                    "software potrà controllare la clausola del contratto all'articolo 34 comma 3 del "
                                    "CCNL.")
                         .arg(dip("Il dipendente è inquadrato", "La dipendente è inquadrata"));
        else if (nascita.daysTo(primo) / 365 < 6)
            righe << QStringLiteral("<b>%1 nel livello BS e considerato che %2 ha meno di 6 anni, spetta "
                                    "un'indennità del valore definito nell'articolo 34 comma 3 del CCNL, assorbibile "
                                    "nel superminimo.</b>")
                         .arg(dip("Al dipendente, essendo inquadrato", "Alla dipendente, essendo inquadrata"), bambino);
        else
            righe << QStringLiteral("<b>%1 nel livello BS e considerato che %2 ha più di 6 anni, non spetta più "
                                    "l'indennità come da articolo 34 comma 3 del CCNL.</b>")
                         .arg(dip("Al dipendente, essendo inquadrato", "Alla dipendente, essendo inquadrata"), bambino);
    }
    if (livelloTra({"GCS", "GDS"}))
        righe << QStringLiteral("Nel caso %1 assista più di una persona non autosufficiente, %2 spetta un'indennità "
                                "del valore definito nell'articolo 34 comma 4 del CCNL, assorbibile nel superminimo.")
                     .arg(dip("il dipendente", "la dipendente"), dip("gli", "le"));
    if (livelloTra({"AB", "ABS", "ACS", "ADS", "CB", "CBS", "CCS", "CDS", "BBS", "DBS", "DCS", "DDS", "GCS", "GDS"}))
        righe << QStringLiteral("Nel caso %1 sia in possesso della certificazione di qualità di cui alla norma "
                                "tecnica UNI 11766:2019 in corso di validità, %2 spetta un'indennità del valore "
                                "definito nell'articolo 34 comma 7 del CCNL, assorbibile nel superminimo.")
                     .arg(dip("il dipendente", "la dipendente"), dip("gli", "le"));
    // The thirteenth month of the days of compulsory maternity is four fifths INPS's: said in a
    // month that holds such days (the days the computation reduced the accrual by), and only there.
    for (const SKVTMovimentoTotale& t : m_stato.TotaliMovimenti)
        if (t.MovimentiTipi_Codice == QLatin1String("MAT") && KVTArrotonda(t.QuantitaUtile, 2) > 0)
        {
            righe << QStringLiteral("Si ricorda che <u>in caso di maternità</u> solo il 20% della 13ma mensilità è a "
                                    "carico %1.")
                         .arg(KVTDonna(c.Datore) ? QStringLiteral("della datrice di lavoro")
                                                 : QStringLiteral("del datore di lavoro"));
            break;
        }
    if (const QString nota = HtmlNotaTredicesima(); !nota.isEmpty())
        righe << nota;
    // The week across the take-over of a contract taken over, in the month of its Saturday: which
    // of its days the contributions counted.
    const auto nelMese = [&](const SKVTSettimanaPresaInCarico& s)
    { return s.Presente() && s.Sabato.month() == primo.month() && s.Sabato.year() == primo.year(); };
    if (!c.NumContratto.isEmpty() && nelMese(KVTSettimanaPresaInCarico(c.DataIni, c.DataAss)))
        if (const SKVTSettimanaPresaInCarico s = KVTLeggiSettimanaPresaInCarico(c.NumContratto); nelMese(s))
            righe << KVTTestoSettimanaPresaInCarico(s).toHtmlEscaped() + u'.';

    if (!c.NumContratto.isEmpty() && KVTDataRapportoImpostata(c.DataLic) && c.DataLic >= primo && c.DataLic <= ultimo)
        righe << AvvisiTFRProvvisorio(c.NumContratto, primo);

    if (righe.isEmpty())
        return QString();
    QString blocco =
        QStringLiteral("<div class=\"c_warning\"><table><tr><td><img src=\"../Icone/warning.png\" alt=\"\"/></td><td>");
    for (const QString& r : righe)
        blocco += QStringLiteral("- ") + r + QStringLiteral("<br/>");
    return blocco + QStringLiteral("</td></tr></table></div>");
}

QString TKVTPaginaCedolino::HtmlNotaTredicesima()
{
    const SKVTDatiContratto& c = m_stato.Contratto;
    // The thirteenth month is paid with December's pay only when the contract asks for it (or
    // when its monthly pay already includes it); otherwise its own statement pays it. The month of
    // the dismissal pays it whatever the contract says, once computed: its page says nothing of a
    // statement, before the computation as after it.
    const bool meseCessazione = c.DataLic.isValid() && c.DataLic > c.DataAss && c.DataLic.month() == m_stato.Mese &&
                                c.DataLic.year() == m_stato.Anno;
    if (m_stato.Mese != 12 || c.TredDicAuto || c.TredicesimaCompreso || c.NumContratto.isEmpty() || meseCessazione)
        return QString();
    const SKVTDettaglioAccumulatore d = TKVTCedolino().DettaglioAccumulatore(
        c.NumContratto, QStringLiteral("TREDICESIMA"), QDate(m_stato.Anno, 12, 31));
    // A payout booked in December (a forcing, a dismissal) puts it into this payslip after all.
    if (KVTImportoMostrato(d.QuantitaMese) != 0)
        return QString();
    double anno = 0;
    for (const SKVTMovimento& r : d.Elementi)
        if (r.MovimentiTipi_Codice != d.Codice && r.Anno == m_stato.Anno)
            anno += r.Quantita;
    if (Saldo(anno) <= 0)
        return QString();
    return QStringLiteral("<b>Il cedolino di Dicembre non comprende la tredicesima</b> (nel contratto non è "
                          "selezionata \"Tredicesima automatica nella busta di Dicembre\"): la tredicesima maturata "
                          "nel %1, ")
               .arg(m_stato.Anno) +
           Euro(Saldo(anno)) +
           QStringLiteral(", si corrisponde con il prospetto \"Tredicesima\" di \"Stampa Modulistica\".");
}

// ---------------------------------------------------------------------------------------------
// The day grid

QString TKVTPaginaCedolino::CollegamentoGiorno(const SKVTCedolino& cedolino, const QString& data, const QString& modo,
                                               const QList<QPair<QString, QString>>& altri) const
{
    QList<QPair<QString, QString>> p{{QStringLiteral("action"), QStringLiteral("select_value")},
                                     {QStringLiteral("date"), data}};
    p += ParametriMese(cedolino);
    p += altri;
    p.append({QStringLiteral("mode"), modo});
    return Collegamento(p);
}

QString TKVTPaginaCedolino::HtmlGrigliaMese(int indice, int primo, int ultimo, bool titolo)
{
    m_indice = indice;
    const SKVTCedolino* cedolino = Cedolino(indice);
    if (!cedolino)
        return QString();
    const SKVTDatiContratto& contratto = m_stato.Contratto;
    const SKVTInfoData info = m_date.InfoData(cedolino->Data);
    SKVTGiorniGriglia giorni;
    giorni.Primo = primo;
    giorni.Fine = std::min(ultimo, info.GiorniMese);

    QString html;
    if (titolo)
        html += QStringLiteral("<h1>Cedolino del mese di ") + info.TestoMese + u' ' + QString::number(info.Anno) +
                QStringLiteral(" <small>[<a href=\"") +
                CollegamentoGiorno(*cedolino, Giorno(DataNulla()), QStringLiteral("title_click")) +
                QStringLiteral("\">azioni sul mese</a>]</small></h1>");

    // The class of each day column, worked out once: a holiday (or rest day, or patron saint's day)
    // and a day outside the employment. The date service reads the month's holidays once.
    giorni.Classi.resize(static_cast<size_t>(info.GiorniMese) + 1);
    giorni.Date.resize(static_cast<size_t>(info.GiorniMese) + 1);
    const QDate fine = KVTUltimoGiornoRapporto(contratto);
    const bool licenziato = fine.isValid() && fine > contratto.DataAss;
    for (int c = std::max(primo, 1); c <= giorni.Fine; ++c)
    {
        const QDate giorno(info.Anno, info.Mese, c);
        giorni.Date[c] = giorno;
        QString descrizione;
        QStringList k;
        if (m_date.GiornoFestivo(giorno, descrizione, contratto) > 0)
            k << QStringLiteral("c_festivo");
        if (giorno < contratto.DataAss || (licenziato && giorno > fine))
            k << QStringLiteral("c_fuori_contratto");
        giorni.Classi[c] = k.join(u' ');
    }

    html += QStringLiteral("<div class=\"c_main_table\"><table><tr><th class=\"c_titolo_riga\"></th>");
    for (int c = primo; c <= giorni.Fine; ++c)
    {
        const QString giorno = Giorno(giorni.Date[c]);
        html += QStringLiteral("<th class=\"") + giorni.Classi[c] +
                QStringLiteral("\"><a title=\"Cliccare qui per modificare tutti i dati relativi al giorno ") + giorno +
                QStringLiteral("\" href=\"") + CollegamentoGiorno(*cedolino, giorno, QStringLiteral("date_click")) +
                QStringLiteral("\">") + m_date.NomeGiornoIso(giorni.Date[c].dayOfWeek()).left(2) + kNbsp +
                QString::number(c) + QStringLiteral("</a></th>");
    }
    html += QStringLiteral("</tr>");

    const SKVTElencoMovimentiCedolino mese =
        TKVTCedolino().RiassuntoMovimenti(cedolino->Contratti_Num, cedolino->Data, true);
    for (const QString& codice : mese.Codici)
        html += HtmlRigaGriglia(*cedolino, mese, codice, giorni);
    html += QStringLiteral("</table></div>");
    return html;
}

QString TKVTPaginaCedolino::HtmlRigaGriglia(const SKVTCedolino& cedolino, const SKVTElencoMovimentiCedolino& mese,
                                            const QString& codice, const SKVTGiorniGriglia& giorni)
{
    const SKVTDatiContratto& contratto = m_stato.Contratto;
    const QString dataNulla = Giorno(DataNulla());
    const size_t colonne = giorni.Date.size();
    std::vector<QString> testi(colonne);
    std::vector<double> valori(colonne, 0.0);
    std::vector<bool> azzerati(colonne, false);
    for (const SKVTMovimento& m : mese.Elementi)
    {
        if (m.MovimentiTipi_Codice != codice || !m.Data.isValid())
            continue;
        const int d = m.Data.day();
        testi[d] = Quantita(m.QuantitaNonAzzerata);
        valori[d] = m.QuantitaNonAzzerata;
        azzerati[d] = m.Azzerato;
    }
    const SKVTTipoMovimento tipo = TKVTMovimentiTipi::TrovaInElenco(Catalogo(), codice);
    const int comportamento = tipo.Comportamento;
    // The unit of the row: hours, days, a number or an amount; a type counted in days for monthly
    // pay is counted in hours for hourly pay.
    QString unita;
    if (comportamento == 1 || (comportamento == 0 && contratto.MetodoRetribuzione == 1))
        unita = QStringLiteral("Ore");
    else if (comportamento == 2 || comportamento == 0)
        unita = QStringLiteral("GG");
    else if (comportamento == 3)
        unita = QStringLiteral("NUM");
    else if (comportamento == 4)
        unita = QStringLiteral("EUR");
    const QString descrizione = tipo.Codice.isEmpty() ? codice : tipo.Descrizione;
    const QString titoloRiga = unita.isEmpty() ? descrizione : unita + u' ' + descrizione;
    QString etichetta = TestoUnito(titoloRiga);

    const auto cella =
        [&](const QString& classe, const QString& suggerimento, const QString& href, const QString& testo)
    {
        return QStringLiteral("<td class=\"") + classe + QStringLiteral("\"><a title=\"") + suggerimento +
               QStringLiteral("\" href=\"") + href + QStringLiteral("\">") + testo + QStringLiteral("</a></td>");
    };
    const auto altri = [&](bool azzerato, const QString& valore) -> QList<QPair<QString, QString>>
    {
        return {{QStringLiteral("cod_mov"), codice},
                {QStringLiteral("azzerato"), TKVTDatabase::BoolStr(azzerato)},
                {QStringLiteral("val"), valore}};
    };

    QString html = QStringLiteral("<tr>");
    // The row title: the month's values of the type. Its column has one width whatever the titles
    // (c_titolo_riga): a long title wraps within it, so that no day cell moves when a row is added.
    html += cella(QStringLiteral("c_titolo_riga"),
                  QStringLiteral("Clicca qui per modificare il valore di [") + etichetta +
                      QStringLiteral("] di tutto il mese corrente"),
                  CollegamentoGiorno(cedolino, dataNulla, QStringLiteral("movtype_click"), altri(false, titoloRiga)),
                  QStringLiteral("<b>") + EscapeHTML(titoloRiga) + QStringLiteral("&nbsp;</b>"));
    for (int c = giorni.Primo; c <= giorni.Fine; ++c)
    {
        const QString giorno = Giorno(giorni.Date[c]);
        const QString& classe = giorni.Classi[c];
        const QString& v = testi[c];
        if (v.isEmpty() || v == QLatin1String("0"))
        {
            html += cella((classe + QStringLiteral(" c_only_hover_visible")).trimmed(),
                          QStringLiteral("Clicca qui per inserire [") + etichetta + QStringLiteral("] nel giorno ") +
                              giorno,
                          CollegamentoGiorno(cedolino, giorno, QStringLiteral("plus_click"), altri(azzerati[c], v)),
                          QStringLiteral("&nbsp;&nbsp;&nbsp;<b>+</b>&nbsp;&nbsp;&nbsp;"));
            continue;
        }
        const double numero = valori[c];
        if (numero > -1)
        {
            QString testo;
            if (comportamento == 0 || comportamento == 1)
                testo = m_date.MinutiInOra(static_cast<int>(std::lround(numero)));
            else if (comportamento == 2)
                testo = azzerati[c] ? QStringLiteral("<strong>O</strong>") : QStringLiteral("<strong>X</strong>");
            else if (comportamento == 4)
                testo = KVTTestoImporto(numero);
            else
                testo = Giorni(numero);
            html += cella(classe,
                          QStringLiteral("Clicca qui per modificare il valore di [") + etichetta +
                              QStringLiteral("] nel giorno ") + giorno,
                          CollegamentoGiorno(cedolino, giorno, QStringLiteral("value_click"), altri(azzerati[c], v)),
                          testo);
        }
        else
        {
            // A value of -1 or less stands for the type's values of the month, as the title.
            etichetta = v;
            html += cella(classe,
                          QStringLiteral("Clicca qui per modificare il valore di [") + v +
                              QStringLiteral("] di tutto il mese corrente"),
                          CollegamentoGiorno(cedolino, giorno, QStringLiteral("movtype_click"), altri(azzerati[c], v)),
                          QStringLiteral("<b>") + v + QStringLiteral("&nbsp;</b>"));
        }
    }
    return html + QStringLiteral("</tr>");
}

// ---------------------------------------------------------------------------------------------
// Summary boxes

QString TKVTPaginaCedolino::HtmlRiepilogoTotali(int indice, const QString& icona)
{
    const SKVTCedolino* cedolino = Cedolino(indice);
    if (!cedolino)
        return QString();
    if (cedolino->Stato != TKVTCedolino::StatoConsolidato)
        return QStringLiteral("<h2>") + Icona(icona) +
               QStringLiteral("Riepilogo totali</h2><br/><br/><strong>Il totale sarà visibile solo <br/>dopo "
                              "l'elaborazione</strong>");
    m_indice = indice;
    const int mese = cedolino->Data.month();
    const int anno = cedolino->Data.year();
    const QList<SRigaElaborato> righe =
        RigheElaborato(cedolino->Contratti_Num, mese, anno, KVTDonna(m_stato.Contratto.Dipendente));
    if (righe.isEmpty())
        return QString();

    // Each amount as the printed payslip shows it, to the cent; the totals are the sums of the
    // amounts shown, so the page and the paper agree to the cent.
    const auto importo = [](double mostrato) { return mostrato != 0 ? Euro(mostrato) : QString(); };
    QString html = TitoloBox(icona, QStringLiteral("Riepilogo totali")) +
                   QStringLiteral("<table><tr><th>Movimento</th><th>Trattenute</th><th>Competenze</th></tr>");
    TKVTTotaleMostrato competenze;
    TKVTTotaleMostrato trattenute;
    int r = 0;
    for (const SRigaElaborato& riga : righe)
    {
        ++r;
        html += QStringLiteral("<tr class=\"") + ClasseRiga(r) +
                QStringLiteral("\"><td><font style=\"font-weight: normal; \">") + Testo(riga.Descrizione) +
                QStringLiteral("</font></td><td><font style=\"font-weight: bold; \">") +
                importo(trattenute.Aggiungi(riga.Trattenute)) +
                QStringLiteral("</font></td><td><font style=\"font-weight: bold; \">") +
                importo(competenze.Aggiungi(riga.Competenze)) + QStringLiteral("</font></td></tr>");
    }
    const double lordo = competenze.Totale();
    const double netto = KVTImportoMostrato(competenze.Totale() - trattenute.Totale());
    html += QStringLiteral("<tr><td colspan=\"3\"><hr/></td></tr>");
    html += QStringLiteral("<tr><td colspan=\"2\">TOTALE LORDO:&nbsp;</td><td><font style=\"font-weight: bold; "
                           "\">&nbsp;") +
            Euro(lordo) + QStringLiteral("</font></td></tr>");
    html +=
        QStringLiteral("<tr><td colspan=\"2\"><b><font style=\"font-size: 14px; \">TOTALE NETTO:&nbsp;</font></b>"
                       "</td><td><font style=\"font-weight: bold; font-size: 14px; color: green; \">&nbsp;") +
        Euro(netto) + QStringLiteral("</font></td></tr>");
    html += QStringLiteral("<tr><td colspan=\"3\"><hr/></td></tr>");
    r = 0;
    for (const auto& [descrizione, imponibile] : Imponibili(cedolino->Contratti_Num, QDate(anno, mese, 1)))
    {
        ++r;
        html += QStringLiteral("<tr class=\"") + ClasseRiga(r) +
                QStringLiteral("\"><td colspan=\"2\"><font style=\"font-weight: normal; \">IMPONIBILE DI ") +
                Testo(descrizione) + QStringLiteral("</font></td><td><font style=\"font-weight: bold; \">") +
                (imponibile > 0 ? Euro(imponibile) : QString()) + QStringLiteral("</font></td></tr>");
    }
    return html + QStringLiteral("</table>");
}

QString TKVTPaginaCedolino::HtmlRiepilogoMensile(int indice, const QString& icona)
{
    m_indice = indice;
    const SKVTCedolino* cedolino = Cedolino(indice);
    if (!cedolino)
        return QString();
    const SKVTDatiContratto& contratto = m_stato.Contratto;
    QString righe;
    for (qsizetype i = 0; i < m_stato.TotaliMovimenti.size(); ++i)
    {
        const SKVTMovimentoTotale& t = m_stato.TotaliMovimenti.at(i);
        if ((contratto.FerieCompreso && t.MovimentiTipi_Codice == QLatin1String("FER")) ||
            (!contratto.IndennitaCodice.isEmpty() && t.MovimentiTipi_Codice == contratto.IndennitaCodice) ||
            t.Speciale != 0)
            continue;
        // The page shows the useful quantity of the month; the field holds the quantity paid (the
        // forced one when there is one). The holidays settled at the dismissal are the days the
        // payslip pays out, as it shows them (its movement only marks the settlement); the notice
        // indemnity the days the month pays, the forced ones when forced (an end paid in lieu gives
        // its days from its record).
        const bool ferieLiquidate = t.MovimentiTipi_Codice == QLatin1String("FERLIC");
        const double quantita =
            ferieLiquidate
                ? FerieLiquidate(cedolino->Contratti_Num, cedolino->Data.month(), cedolino->Data.year()).value_or(0)
            : t.MovimentiTipi_Codice == QLatin1String("INDPRE") ? t.QuantitaUtile
                                                                : t.QuantitaCalcolata;
        righe += QStringLiteral("<tr class=\"") + ClasseRiga(static_cast<int>(i)) + QStringLiteral("\"><td>") +
                 Testo(t.TipoMovimento.Descrizione.isEmpty() ? t.MovimentiTipi_Codice : t.TipoMovimento.Descrizione) +
                 QStringLiteral("</td><td><b>") + Giorni(quantita) + QStringLiteral("</b>&nbsp;") +
                 Testo(ferieLiquidate ? QStringLiteral("GG") : t.UnitaMisura) + QStringLiteral("</td>");
        // The key carries the quantity before the edit as it is stored (the forced one when the
        // field shows a forcing), the field the days as shown: a field sent back as shown keeps it.
        if (t.UnitaMisura == QLatin1String("GG"))
            righe += QStringLiteral("<td class=\"c_campo\">") +
                     Campo(QStringLiteral("NQ_") + t.MovimentiTipi_Codice + u'_' +
                               Quantita(t.Forzato == 1 ? t.QuantitaUtile : t.QuantitaCalcolata) + u'_' +
                               QString::number(t.Forzato),
                           ValoreCampo(t.QuantitaUtile, QString()), 12) +
                     (t.Forzato == 1 ? QStringLiteral("&nbsp;*") : QString()) + QStringLiteral("</td></tr>");
        else
            righe += QStringLiteral("<td colspan=\"2\"><i></i></td></tr>");
    }
    if (righe.isEmpty())
        return QString();
    return QStringLiteral("<form name=\"input_riassunto\" action=\"#\" method=\"get\">") +
           CampiNascostiMese(QStringLiteral("set_totali_forzati"), *cedolino) +
           TitoloBox(icona, QStringLiteral("Riepilogo cedolino mensile")) +
           QStringLiteral("<table width=\"100%\"><tr><th>Movimento</th><th>Qta utile</th><th></th></tr>") + righe +
           QStringLiteral("<tr><td colspan=\"2\"></td><td colspan=\"2\">") + Invio() +
           QStringLiteral("</td></tr><tr><td colspan=\"4\"></td></tr></table>") +
           QStringLiteral("<p class=\"c_note\">NB: La Qta utile corrisponde all'incidenza effettiva della voce nel "
                          "mese e può NON corrispondere al numero effettivo di giorni visibile nel prospetto mensile. "
                          "Tale valore può essere modificato utilizzando il campo a destra. <br/><br/>Per riportare "
                          "la Qta utile al valore originale, lasciare vuoto il campo e premere \"Salva\"</p>") +
           QStringLiteral("</form>");
}

// ---------------------------------------------------------------------------------------------
// Allowances and advances

QString TKVTPaginaCedolino::HtmlPremiAnticipi(int indice, const QString& icona)
{
    m_indice = indice;
    const SKVTCedolino* cedolino = Cedolino(indice);
    if (!cedolino)
        return QString();
    const int mese = cedolino->Data.month();
    const int anno = cedolino->Data.year();
    TKVTCedolino logica;
    const SKVTElencoRiassuntoMovimenti valori =
        logica.MovimentiMese(cedolino->Contratti_Num, mese, anno, -1, kCategoriaValori);
    if (valori.Elementi.isEmpty())
        return QString();
    const SKVTElencoTipiMovimento& catalogo = Catalogo();
    const QList<SKVTMovimentiForzature> forzature =
        TKVTMovimentiForzature().Carica(cedolino->Contratti_Num, mese, anno);

    QString righe;
    for (qsizetype i = 0; i < valori.Elementi.size(); ++i)
    {
        const SKVTRiassuntoMovimento& r = valori.Elementi.at(i);
        const SKVTTipoMovimento tipo = TKVTMovimentiTipi::TrovaInElenco(catalogo, r.MovimentiTipi_Codice);
        const QString unitaVista =
            ValoreParametro(QStringLiteral("UM_VIEW"), tipo.RegoleAccumulatore, QStringLiteral(","));
        const QString unitaModifica =
            ValoreParametro(QStringLiteral("UM_EDIT"), tipo.RegoleAccumulatore, QStringLiteral(","));
        const bool sola = ValoreParametro(QStringLiteral("READ_ONLY"), tipo.RegoleAccumulatore, QStringLiteral(",")) ==
                          QLatin1String("1");
        const bool percentuale = unitaModifica == QLatin1String("PERCENT");
        // A percentage field shows the percentage of the month's forcing. A payout forced as an
        // amount (from the accrual box) has none to show: its field is empty and not marked as
        // forced, so that saving the other rows of the box leaves that payout alone.
        const SKVTMovimentiForzature forzatura = TKVTMovimentiForzature::Trova(forzature, r.MovimentiTipi_Codice);
        const bool percentualeForzata = r.Forzato == 1 && forzatura.QuantitaForzataPercentuale != 0;
        const int forzato = percentuale ? (percentualeForzata ? 1 : 0) : r.Forzato;
        // The key carries the quantity before the edit as stored: the forced one of a forced amount
        // or quantity, which its field shows (to the cent, for money), and the percentage of a
        // forced percentage, so that a field sent back as shown changes nothing.
        const double precedente = percentuale ? (percentualeForzata ? forzatura.QuantitaForzataPercentuale
                                                                    : r.QuantitaUtile)
                                  : r.Forzato == 1 ? r.QuantitaForzataNotNull
                                                   : r.QuantitaUtile;
        const QString nome = QStringLiteral("NQ_") + r.MovimentiTipi_Codice + u'_' + Quantita(precedente) + u'_' +
                             QString::number(forzato) + u'_' + unitaModifica;

        righe += QStringLiteral("<tr class=\"") + ClasseRiga(static_cast<int>(i)) + QStringLiteral("\"><td>") +
                 Testo(r.Descrizione) + QStringLiteral("</td><td><b>");
        if (percentuale)
        {
            // What the accrual holds before the month's payout: the balance at the end of the month
            // before and what accrued in the month. An open month has accrued nothing yet: the
            // balance before it, while that stands (SaldoPrecedenteValido).
            const SKVTDettaglioAccumulatore d = logica.DettaglioAccumulatore(
                cedolino->Contratti_Num, r.MovimentiTipi_Codice, QDate(anno, mese, 1).addMonths(1).addDays(-1));
            // The label is one word that never breaks, whatever the width of the box.
            righe += QStringLiteral("<span class=\"c_campo\">Accantonato:</span> ") +
                     (Consolidato(indice)             ? Euro(Saldo(d.SaldoIniziale + d.MaturatoMese))
                      : SaldoPrecedenteValido(indice) ? Euro(Saldo(d.SaldoIniziale))
                                                      : QStringLiteral("dopo l'elaborazione")) +
                     QStringLiteral("</b></td>");
        }
        else
        {
            // What the month pays: the forced value when there is one, the month's own otherwise.
            const double pagato = r.Forzato == 1 ? r.QuantitaForzataNotNull : r.QuantitaUtile;
            if (unitaVista == QLatin1String("VALUTA"))
                righe += Euro(pagato) + QStringLiteral("</b></td>");
            else
                righe += Giorni(pagato) + QStringLiteral("</b>&nbsp;") + SimboloUnita(unitaVista) +
                         QStringLiteral("</td>");
        }

        if (sola)
            righe += QStringLiteral("<td><i></i></td>");
        else if (percentuale)
        {
            const QString valore = percentualeForzata ? Quantita(forzatura.QuantitaForzataPercentuale) : QString();
            righe += QStringLiteral("<td><span class=\"c_campo\">") + Campo(nome, valore, 12) +
                     QStringLiteral("%</span> (= ") + Euro(r.QuantitaForzataNotNull) + QStringLiteral(")</td>");
        }
        else if (r.Forzato == 1)
            righe += QStringLiteral("<td class=\"c_campo\">") +
                     Campo(nome, ValoreCampo(r.QuantitaForzataNotNull, unitaModifica), 12) + QStringLiteral("&nbsp;*") +
                     SimboloUnita(unitaModifica) + QStringLiteral("</td>");
        else
            righe += QStringLiteral("<td class=\"c_campo\">") +
                     Campo(nome, ValoreCampo(r.QuantitaUtile, unitaModifica), 12) + kNbsp +
                     SimboloUnita(unitaModifica) + QStringLiteral("</td>");
        righe += QStringLiteral("</tr>");
    }
    return QStringLiteral("<form name=\"input_valorimensili\" action=\"#\" method=\"get\">") +
           CampiNascostiMese(QStringLiteral("set_totali_forzati"), *cedolino) +
           TitoloBox(icona, QStringLiteral("Premi, anticipi e altri valori ")) +
           QStringLiteral("<table><tr><th>Movimento</th><th>Tot</th><th></th></tr>") + righe +
           QStringLiteral("<tr><td colspan=\"2\"><br/><i></i></td><td>") + Invio() +
           QStringLiteral("</td></tr></table></form>");
}

// ---------------------------------------------------------------------------------------------
// Accrual and leave boxes

QString TKVTPaginaCedolino::RiepilogoMeseAperto(int indice, const QString& codice, const SKVTDettaglioAccumulatore& d,
                                                std::optional<double> maturatoAnno) const
{
    const bool euro = codice != QLatin1String("FER");
    QString html = codice == QLatin1String("FER") ? QStringLiteral("<h2>Ferie</h2>") : QString();
    html += InizioTabellaValori();
    if (SaldoPrecedenteValido(indice))
    {
        if (maturatoAnno)
        {
            // The year's accruals up to the month before, without what a former computation of this
            // month accrued.
            const double prima = *maturatoAnno - d.MaturatoMese;
            html += RigaValore(
                0, QStringLiteral("Accumulato nel %1 fino al mese precedente").arg(Cedolino(indice)->Data.year()),
                euro ? Euro(Saldo(prima)) : Giorni(prima), d.SaldoIniziale < 0);
        }
        else
        {
            const double precedente = euro ? Saldo(d.SaldoIniziale) : KVTArrotonda(d.SaldoIniziale, 2);
            html += RigaValore(0, QStringLiteral("Precedente:&nbsp;&nbsp;"),
                               euro ? Euro(precedente) : Giorni(precedente), precedente < 0);
        }
    }
    return html;
}

QString TKVTPaginaCedolino::HtmlAccumulatore(int indice, const QString& codice, const QString& titolo, int modo,
                                             bool liquidazione, bool quattroRighe, bool annuale, const QString& icona)
{
    m_indice = indice;
    const SKVTCedolino* cedolino = Cedolino(indice);
    if (!cedolino)
        return QString();
    const int mese = cedolino->Data.month();
    const int anno = cedolino->Data.year();
    const SKVTDettaglioAccumulatore d = TKVTCedolino().DettaglioAccumulatore(
        cedolino->Contratti_Num, codice, QDate(anno, mese, 1).addMonths(1).addDays(-1));

    // Holidays are days, with at most two decimals as the payslip counts them; TFR and thirteenth
    // month are money to the cent, by cumulative rounding.
    const bool euro = codice != QLatin1String("FER");
    const auto valore = [euro](double v) { return euro ? Euro(v) : Giorni(v); };
    double maturato = 0;
    int elencati = 0;
    std::optional<SKVTMovimento> corrente;
    QString storico;
    for (const SKVTMovimento& r : d.Elementi)
    {
        if (r.MovimentiTipi_Codice != codice && (!annuale || r.Anno == anno))
            maturato += r.Quantita;
        if (modo == 1 && r.MovimentiTipi_Codice == codice && r.Quantita > 0)
        {
            storico += QStringLiteral("<tr class=\"") + ClasseRiga(elencati) + QStringLiteral("\"><td>") +
                       m_date.NomeMese(r.Mese) + kNbsp + QString::number(r.Anno) + QStringLiteral("</td><td><b>") +
                       Testo(r.Descrizione) + QStringLiteral("</b></td><td>") + valore(r.Quantita) +
                       QStringLiteral("</td></tr>");
            ++elencati;
            if (r.Mese == mese && r.Anno == anno)
                corrente = r;
        }
    }
    if (!storico.isEmpty())
        storico = QStringLiteral("<h3>Storico movimenti</h3><table><tr><th>Data</th><th>Descrizione</th><th>Qta</th>"
                                 "</tr>") +
                  storico + QStringLiteral("</table>");

    QString campi = Nascosto(QStringLiteral("action"), QStringLiteral("liquida_valore_accantonamento")) +
                    Nascosto(QStringLiteral("codice_voce"), d.Codice) +
                    Nascosto(QStringLiteral("codice_accumulatore"), d.CodiceAccumulatore);
    for (const auto& [nome, valore] : ParametriMese(*cedolino))
        campi += Nascosto(nome, valore);
    // The payout field shows the cents; the amount stored goes along, so that the field sent back
    // as shown keeps it whole.
    if (liquidazione && corrente)
        campi += Nascosto(QStringLiteral("liquida_valuta_precedente"), Quantita(corrente->Quantita));

    QString riepilogo = QStringLiteral("<div>");
    if (!Consolidato(indice))
        riepilogo += RiepilogoMeseAperto(indice, codice, d, annuale ? std::optional<double>(maturato) : std::nullopt);
    else if (annuale)
    {
        // The year's total to the cent, and the month's share of it: that total less the one
        // before the month, so the shares of the year's pages add up to it.
        const double quotaMese =
            euro ? KVTQuotaCumulata(maturato - d.MaturatoMese, maturato) : KVTArrotonda(d.MaturatoMese, 2);
        riepilogo +=
            InizioTabellaValori() +
            RigaValore(0, QStringLiteral("Accumulato nel %1, mese corrente compreso").arg(anno),
                       maturato == 0 && !euro ? QStringLiteral("0") : valore(euro ? Saldo(maturato) : maturato),
                       d.SaldoIniziale < 0) +
            RigaValore(1, QStringLiteral("Maturato nel mese corrente:"), valore(quotaMese), false);
    }
    else if (quattroRighe)
    {
        double precedente = 0, maturatoMese = 0, usato = 0, residuo = 0;
        std::optional<double> liquidate;
        if (euro)
        {
            // The balances are the stored ones to the cent; what was paid, to the cent as paid; the
            // month's accrual is what makes the rows add up (the accrued total's cumulative share).
            precedente = Saldo(d.SaldoIniziale);
            residuo = Saldo(d.SaldoFinale);
            usato = KVTImportoMostrato(d.QuantitaMese);
            maturatoMese = KVTImportoMostrato(residuo - precedente + usato);
        }
        else
        {
            // Days as the payslip counts them, each to two decimals; in the month of the dismissal
            // the days settled, and what is left after them.
            precedente = KVTArrotonda(d.SaldoIniziale, 2);
            maturatoMese = KVTArrotonda(d.MaturatoMese, 2);
            usato = KVTArrotonda(d.QuantitaMese, 2);
            liquidate = FerieLiquidate(cedolino->Contratti_Num, mese, anno);
            residuo = KVTArrotonda(precedente + maturatoMese - usato - liquidate.value_or(0), 2);
        }
        if (codice == QLatin1String("FER"))
            riepilogo += QStringLiteral("<h2>Ferie</h2>");
        riepilogo += InizioTabellaValori() +
                     RigaValore(0, QStringLiteral("Precedente:&nbsp;&nbsp;"), valore(precedente), precedente < 0) +
                     RigaValore(1, QStringLiteral("Maturato:&nbsp;&nbsp;"), valore(maturatoMese), false) +
                     RigaValore(0, QStringLiteral("Goduto&nbsp;/&nbsp;Liquidato:&nbsp;&nbsp;"), valore(usato), false);
        int classe = 1;
        if (liquidate)
            riepilogo += RigaValore(classe++, QStringLiteral("Liquidate alla cessazione:&nbsp;&nbsp;"),
                                    valore(*liquidate), false);
        riepilogo += RigaValore(classe, QStringLiteral("Residuo:&nbsp;&nbsp;"), valore(residuo), residuo < 0);
    }
    else
        riepilogo += InizioTabellaValori();
    riepilogo += QStringLiteral("</table>");
    if (!Consolidato(indice))
        riepilogo += QStringLiteral("<strong>I valori del mese saranno visibili solo dopo l'elaborazione</strong>");
    riepilogo += QStringLiteral("</div><hr/>");

    QString liquida;
    if (liquidazione)
    {
        // The percentage of the month's forcing, when it was forced as one.
        QString percentuale;
        if (corrente)
        {
            const SKVTMovimentiForzature f = TKVTMovimentiForzature::Trova(
                TKVTMovimentiForzature().Carica(cedolino->Contratti_Num, mese, anno), d.Codice);
            if (f.QuantitaForzataPercentuale != 0)
                percentuale = Quantita(f.QuantitaForzataPercentuale);
        }
        liquida = QStringLiteral("<div><b>Liquida</b><br/>€&nbsp;") +
                  Campo(QStringLiteral("liquida_valuta"),
                        corrente ? ValoreCampo(corrente->Quantita, QStringLiteral("VALUTA")) : QString(), 40) +
                  QStringLiteral("&nbsp;&nbsp;%&nbsp;") +
                  Campo(QStringLiteral("liquida_percentuale"), percentuale, 40) + kNbsp + Invio() +
                  QStringLiteral("</div><hr/>");
    }

    const QString malattia = codice == QLatin1String("FER")
                                 ? HtmlPermesso(m_stato.PermessoMalattia, QString(), QStringLiteral("Malattia"))
                                 : QString();
    m_indice = indice;
    return TitoloBox(icona, titolo) + QStringLiteral("<form name=\"input_accumulatore\" action=\"#\" method=\"get\">") +
           campi + riepilogo + liquida + QStringLiteral("</form>") + malattia + storico;
}

QString TKVTPaginaCedolino::HtmlPermesso(const SKVTDatiPermesso& permesso, const QString& icona, const QString& titolo)
{
    QString html =
        TitoloBox(icona, titolo) + InizioTabellaValori() +
        RigaValore(0, QStringLiteral("Valore Annuo:&nbsp;&nbsp;&nbsp;&nbsp;"), Giorni(permesso.QuantitaSpettante),
                   false) +
        RigaValore(1, QStringLiteral("Goduto:&nbsp;&nbsp;&nbsp;&nbsp;"), Giorni(permesso.QuantitaGoduta), false) +
        RigaValore(0, QStringLiteral("Residuo:&nbsp;&nbsp;&nbsp;&nbsp;"), Giorni(permesso.QuantitaResidua),
                   KVTArrotonda(permesso.QuantitaResidua, 2) < 0) +
        QStringLiteral("</table><hr/>");
    if (titolo != QLatin1String("Malattia"))
        return html;
    const SKVTCedolino* cedolino = Cedolino(m_indice);
    const SKVTCedolino intestazione = cedolino ? *cedolino : InizializzaCedolino();
    html += QStringLiteral("<form name=\"input_gg_cons_posto\" action=\"#\" method=\"get\">") +
            Nascosto(QStringLiteral("action"), QStringLiteral("set_gg_cons_posto")) +
            Nascosto(QStringLiteral("mese"), QString::number(m_stato.Mese)) +
            Nascosto(QStringLiteral("anno"), QString::number(m_stato.Anno)) +
            Nascosto(QStringLiteral("num_contratto"), intestazione.Contratti_Num) +
            QStringLiteral("<div>GG. cons. posto") + kNbsp.repeated(10) +
            Campo(QStringLiteral("gg_cons_posto"), Giorni(intestazione.GGMalattia), 40) + kNbsp + Invio() +
            QStringLiteral("</div></form>");
    html += InizioTabellaValori() +
            RigaValore(0, QStringLiteral("Goduti mant. posto:&nbsp;&nbsp;&nbsp;&nbsp;"),
                       Giorni(permesso.ConsPostoGoduta), false);
    // The sickness of the opening balances the retention counts, beside the days it takes.
    int riga = 1;
    if (KVTArrotonda(permesso.ConsPostoStorico, 2) != 0)
        html += RigaValore(riga++ % 2,
                           QStringLiteral("di cui dallo storico (malattia goduta nell'anno):&nbsp;&nbsp;&nbsp;&nbsp;"),
                           Giorni(permesso.ConsPostoStorico), false);
    html += RigaValore(riga % 2, QStringLiteral("Residui mant. posto:&nbsp;&nbsp;&nbsp;&nbsp;"),
                       Giorni(permesso.ConsPostoResidua), KVTArrotonda(permesso.ConsPostoResidua, 2) < 0) +
            QStringLiteral("</table><hr/>");
    return html;
}

// ---------------------------------------------------------------------------------------------
// Contract boxes

QString TKVTPaginaCedolino::HtmlOrarioLavoro(const QString& icona)
{
    const SKVTDatiContratto& c = m_stato.Contratto;
    QString html = TitoloBox(icona, QStringLiteral("Orario di lavoro")) +
                   QStringLiteral("<table><tr><th>Giorno</th><th>Dalle</th><th>Alle</th><th>Totale</th></tr>");
    const int righe = std::min(c.OrariDiLavoroCount, static_cast<int>(c.OrariDiLavoro.size()));
    for (int i = 0; i < righe; ++i)
    {
        const SKVTOrariDiLavoro& o = c.OrariDiLavoro.at(i);
        html += QStringLiteral("<tr class=\"") + ClasseRiga(i) + QStringLiteral("\"><td>") +
                m_date.NomeGiorno(o.NumGiornoSet) + QStringLiteral("</td><td>") + m_date.MinutiInOra(o.OraDa) +
                QStringLiteral("</td><td>") + m_date.MinutiInOra(o.OraA) + QStringLiteral("</td><td><b>") +
                m_date.MinutiInOra(o.NumOre) + QStringLiteral("</b></td></tr>");
    }
    return html + QStringLiteral("</table>");
}

QString TKVTPaginaCedolino::HtmlDatiContratto(const QString& icona)
{
    const SKVTDatiContratto& c = m_stato.Contratto;
    const auto nome = [](const SKVTDatiAnagrafica& p) { return Testo(p.Cognome + u' ' + p.Nome); };
    // The patron day of this year; none entered (the missing date) shows nothing.
    const bool conPatrono = c.DataPatrono.isValid() && c.DataPatrono != DataNullaContratto();
    const QDate patrono =
        conPatrono ? QDate(DataOggi().year(), c.DataPatrono.month(), c.DataPatrono.day()) : QDate();
    const QPair<QString, QString> righe[] = {
        {QStringLiteral("Contratto n°"), QStringLiteral("<b>") + Testo(c.NumContratto) + QStringLiteral("</b>")},
        {QStringLiteral("Data assunzione"), QStringLiteral("<b>") + Giorno(c.DataAss) + QStringLiteral("</b>")},
        {QStringLiteral("Nome dipendente"), QStringLiteral("<i>") + nome(c.Dipendente) + QStringLiteral("</i>")},
        {KVTDonna(c.Datore) ? QStringLiteral("Datrice di lavoro") : QStringLiteral("Datore di lavoro"),
         QStringLiteral("<i>") + nome(c.Datore) + QStringLiteral("</i>")},
        {QStringLiteral("Persona assistita"),
         QStringLiteral("<i>") + nome(c.PersonaAssistita) + QStringLiteral("</i>")},
        {QStringLiteral("Metodo di retribuzione"),
         QStringLiteral("<b>") +
             (c.MetodoRetribuzione == 0 ? QStringLiteral("Paga mensile") : QStringLiteral("Paga oraria")) +
             QStringLiteral("</b>")},
        {QStringLiteral("Ore settimanali"), QStringLiteral("<b>") + Giorni(c.OreSett) + QStringLiteral("</b>")},
        {QStringLiteral("Paga oraria"), QStringLiteral("<b>") + Tariffa(c.PagaOra) + QStringLiteral("</b>")},
        {QStringLiteral("Paga mensile"), QStringLiteral("<b>") + Euro(c.PagaMen) + QStringLiteral("</b>")},
        {QStringLiteral("Data del patrono"),
         QStringLiteral("<b>") + (patrono.isValid() ? Giorno(patrono) : QString()) + QStringLiteral("</b>")},
        {QStringLiteral("Giorno di riposo"),
         QStringLiteral("<b>") + m_date.NomeGiorno(c.GiornoRip) + QStringLiteral("</b>")},
    };
    QString html = TitoloBox(icona, QStringLiteral("Dati del contratto")) + QStringLiteral("<table>");
    int k = 0;
    for (const auto& [etichetta, valore] : righe)
        html += QStringLiteral("<tr class=\"") + ClasseRiga(++k) + QStringLiteral("\"><td>") + etichetta +
                QStringLiteral("</td><td>") + valore + QStringLiteral("</td></tr>");
    return html + QStringLiteral("</table>");
}
