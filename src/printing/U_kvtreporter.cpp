#include "U_kvtreporter.h"

#include "U_kvtcontratti.h"
#include "u_KVTDatabase.h"
#include "u_KVTFormati.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTModelli.h"
#include "u_KVTModello.h"
#include "u_KVTParametri.h"
#include "u_KVTPreparatori.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <optional>

namespace
{
const QString kSorgente = QStringLiteral("TKVTReporter");
const QString kDatiStampa = QStringLiteral("Dati_Stampa");

/// Without the windows layer: no printer, no preview, no designer.
class TKVTStampanteAssente : public IKVTStampante
{
  public:
    QStringList Stampanti() override { return {}; }
    QString StampantePredefinita() override { return {}; }
    bool ScegliStampante(QString&, int&) override { return false; }
    bool Stampa(const SKVTDocumentoStampa&, const SKVTPagineStampa&, const QString&, int) override { return false; }
    TKVTEsitoAnteprima Anteprima(const SKVTDocumentoStampa&, const SKVTPagineStampa&, const QString&, int) override
    {
        KVTInterazione().Messaggio(QStringLiteral("Anteprima di stampa non disponibile"), TKVTTipoMessaggio::Errore);
        return TKVTEsitoAnteprima::NonMostrata;
    }
    bool Designer(const SKVTContestoDesigner&) override
    {
        KVTInterazione().Messaggio(QStringLiteral("Designer dei modelli non disponibile"), TKVTTipoMessaggio::Errore);
        return false;
    }
};

TKVTStampanteAssente g_assente;
IKVTStampante* g_stampante = nullptr;

/// The rows the emptiness rule and the thirteenth-month check look at: the request's own
/// datasets, the print data left out.
QList<const TKVTDataset*> DatasetDocumento(const SKVTRichiestaReport& richiesta, const TKVTInsiemeDati& dati)
{
    QList<const TKVTDataset*> elenco;
    for (const SKVTDatasetRichiesto& d : richiesta.Dataset)
    {
        if (d.Nome.compare(kDatiStampa, Qt::CaseInsensitive) == 0)
            continue;
        if (const TKVTDataset* ds = dati.Trova(d.Nome))
            elenco.append(ds);
    }
    return elenco;
}

double NumeroPrimaRiga(const TKVTDataset* ds, const QString& colonna)
{
    if (!ds)
        return 0;
    return KVTComeNumero(ds->Primo(colonna)).value_or(0);
}

/// The months of a year as a paper names them: "Marzo 2026", "Giugno 2026 e Dicembre 2026", "da
/// Gennaio 2026 a Dicembre 2026" for three months or more in a row.
QString NomiMesi(QList<int> mesi, int anno)
{
    std::sort(mesi.begin(), mesi.end());
    const auto nome = [anno](int mese) { return KVTNomeMese(mese) + u' ' + QString::number(anno); };
    if (mesi.size() >= 3 && mesi.last() - mesi.first() == mesi.size() - 1)
        return QStringLiteral("da ") + nome(mesi.first()) + QStringLiteral(" a ") + nome(mesi.last());
    QStringList nomi;
    for (int m : mesi)
        nomi.append(nome(m));
    const QString ultimo = nomi.isEmpty() ? QString() : nomi.takeLast();
    return nomi.isEmpty() ? ultimo : nomi.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
}

/// Why the thirteenth-month statement of `anno` is not printed although the year accrued one: the
/// payslips that paid it. With "Tredicesima automatica nella busta di Dicembre" December's payslip
/// pays it ("TREDICESIMA GIÀ INCLUSA NELLA BUSTA DI DICEMBRE"), or the dismissal month's for a
/// worker dismissed in the year; otherwise the months whose payslips hold the thirteenth-month
/// lines (`liquidata`, one row a month with its Importo), the dismissal month said as such:
/// "TREDICESIMA GIÀ INCLUSA nel cedolino di Marzo 2026, mese della cessazione". Empty when no
/// payslip paid it.
QString TredicesimaGiaPagata(bool automatica, const TKVTDataset* liquidata, const TKVTDataset* cedolino, int anno)
{
    const auto lic = cedolino ? KVTComeDataOra(cedolino->Primo(QStringLiteral("Contratti_DataLic"))) : std::nullopt;
    const QDate cessazione = lic && lic->isValid() && !KVTDataNulla(lic->date()) ? lic->date() : QDate();
    const bool licenziatoNellAnno = cessazione.isValid() && cessazione.year() == anno;
    const QString inclusa = QStringLiteral("TREDICESIMA GIÀ INCLUSA ");
    const auto delMese = [&](const QList<int>& mesi)
    {
        const QString nomi = NomiMesi(mesi, anno);
        if (mesi.size() == 1)
            return inclusa + QStringLiteral("nel cedolino di ") + nomi +
                   (licenziatoNellAnno && mesi.first() == cessazione.month() ? QStringLiteral(", mese della cessazione")
                                                                            : QString());
        return inclusa + QStringLiteral("nei cedolini ") + (nomi.startsWith(QLatin1String("da ")) ? QString()
                                                                                                   : QStringLiteral("di ")) +
               nomi;
    };
    if (automatica)
        return licenziatoNellAnno ? delMese({cessazione.month()}) : TestoEsitoStampa(KVT_STAMPA_TREDICESIMA_INCLUSA);
    QList<int> mesi;
    for (int r = 0; liquidata && r < liquidata->NumeroRighe(); ++r)
        if (KVTArrotonda(KVTComeNumero(liquidata->Valore(r, QStringLiteral("Importo"))).value_or(0), 2) != 0)
            if (const int m = static_cast<int>(KVTComeNumero(liquidata->Valore(r, QStringLiteral("Elaborato_Mese"))).value_or(0));
                m >= 1 && m <= 12 && !mesi.contains(m))
                mesi.append(m);
    return mesi.isEmpty() ? QString() : delMese(mesi);
}

/// The result the emptiness rule gives, or nothing when there is something to print; `motivo` the
/// reason of a refusal that has one to tell (the thirteenth month already paid).
std::optional<int> Verifica(const SKVTRichiestaReport& richiesta, const TKVTInsiemeDati& dati, QString& motivo)
{
    const QList<const TKVTDataset*> ds = DatasetDocumento(richiesta, dati);
    const TKVTDataset* primo = dati.Numero() > 0 ? &dati.At(0) : nullptr;
    switch (richiesta.Verifica)
    {
    case TKVTVerificaStampa::PrimoDataset:
        if (!primo || primo->Vuoto())
            return KVT_STAMPA_VUOTA;
        return std::nullopt;
    case TKVTVerificaStampa::TuttiIDataset:
        for (const TKVTDataset* d : ds)
        {
            if (!d->Vuoto())
                return std::nullopt;
        }
        return KVT_STAMPA_VUOTA;
    case TKVTVerificaStampa::AnticipoTfr:
    {
        if (!primo || primo->Vuoto())
            return KVT_STAMPA_VUOTA;
        const TKVTDataset* ultimo = dati.Trova(QStringLiteral("Ultimo_TFR"));
        const auto cessazione = KVTComeDataOra(primo->Primo(QStringLiteral("Contratti_DataLic")));
        if (ultimo && !ultimo->Vuoto() && cessazione && cessazione->isValid() && !KVTDataNulla(cessazione->date()) &&
            cessazione->date().year() == richiesta.Richiesta.AnnoCud &&
            cessazione->date().month() == KVTComeNumero(ultimo->Primo(QStringLiteral("Mese"))).value_or(0))
            return KVT_STAMPA_LIQUIDAZIONE_TFR;
        return std::nullopt;
    }
    case TKVTVerificaStampa::ContributiVersati:
        if (KVTTrimestriVersatiNellAnno(dati, richiesta.Richiesta.AnnoCud).isEmpty())
            return KVT_STAMPA_VUOTA;
        return std::nullopt;
    case TKVTVerificaStampa::Tredicesima:
    {
        if (ds.isEmpty() || ds.at(0)->Vuoto())
            return KVT_STAMPA_VUOTA;
        const TKVTDataset* cedolino = ds.value(2);
        const int anno = richiesta.Richiesta.Anno;
        if (cedolino && KVTValoreVero(cedolino->Primo(QStringLiteral("Contratti_TredDicAuto"))))
        {
            motivo = TredicesimaGiaPagata(true, ds.value(1), cedolino, anno);
            return KVT_STAMPA_TREDICESIMA_INCLUSA;
        }
        const QString totale = QStringLiteral("Totale_Tredicesima_Forzata");
        double resto = NumeroPrimaRiga(ds.at(0), totale) - NumeroPrimaRiga(ds.value(1), totale);
        // What the statement prints as still to pay, figured as the statement figures it: with
        // nothing to pay it is not printed.
        if (ds.at(0)->HaColonna(QStringLiteral("Rateo")))
            resto = KVTProspettoTredicesima(ds.at(0), ds.value(1)).DaCorrispondere;
        if (KVTArrotonda(resto, 2) <= 0)
        {
            // Nothing left to pay: say which payslips paid it, when some did.
            motivo = TredicesimaGiaPagata(false, ds.value(1), cedolino, anno);
            return motivo.isEmpty() ? KVT_STAMPA_VUOTA : KVT_STAMPA_TREDICESIMA_INCLUSA;
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

/// The office's newest row; its logo is kept when it names a readable image.
TKVTDataset LeggiAzienda(QImage& logo)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT * FROM vw_AnagraficaAzienda ORDER BY ID_AnagraficaAzienda DESC") +
            TKVTDialetto::Limite(1));
    TKVTDataset azienda = TKVTDataset::DaDatabase(QStringLiteral("Azienda"), db);
    logo = QImage();
    const QString file = azienda.Primo(QStringLiteral("Logo")).toString().trimmed();
    if (!file.isEmpty())
    {
        const QString percorso = QDir::isRelativePath(file) ? CartellaApplicazione() + file : file;
        logo = QImage(percorso);
    }
    if (logo.isNull() && !azienda.Vuoto())
        azienda.Imposta(0, QStringLiteral("Logo"), QString());
    return azienda;
}
/// A day of a value; invalid for NULL, anything that is not a date and the no-date.
QDate Giorno(const QVariant& valore)
{
    const auto dt = KVTComeDataOra(valore);
    if (!dt || !dt->isValid() || KVTDataNulla(dt->date()))
        return QDate();
    return dt->date();
}

/// The day whose minimum wage and board values a document speaks of: a payslip its month's 1st,
/// the thirteenth month the 1st of the newest month it lists, a hiring letter the hiring day (the
/// revision's first day when the revision begins later), every other document the day it is
/// asked for.
QDate GiornoDelDocumento(const SKVTRichiestaReport& richiesta, const TKVTDataset& contratto)
{
    const SKVTRichiestaStampa& r = richiesta.Richiesta;
    if (r.Stampa == QLatin1String("cedolino"))
        return QDate(r.Anno, r.Mese, 1);
    if (r.Stampa == QLatin1String("tredicesima"))
    {
        const auto anno = KVTComeNumero(contratto.Primo(QStringLiteral("Elaborato_Anno")));
        const auto mese = KVTComeNumero(contratto.Primo(QStringLiteral("Elaborato_Mese")));
        return anno && mese ? QDate(static_cast<int>(*anno), static_cast<int>(*mese), 1) : QDate();
    }
    if (r.Stampa == QLatin1String("contratto"))
    {
        const QDate assunzione = Giorno(contratto.Primo(QStringLiteral("Contratti_DataAss")));
        const QDate inizio = Giorno(contratto.Primo(QStringLiteral("Contratti_DataInizioVal")));
        if (!assunzione.isValid())
            return inizio;
        return inizio.isValid() && inizio > assunzione ? inizio : assunzione;
    }
    return r.DataValidita.isValid() ? r.DataValidita : QDate::currentDate();
}

/// The pay figures of the document's contract (its first row, the one the document prints as
/// "Rapporto") made those of the minimum wage in force on the day the document speaks of
/// (TKVTContratti::PagaAllaData): pay, superminimum, allowance, the minimum and its unit; and the
/// values of a meal and of a night of board and lodging (Parametri_Pasto, Parametri_Pernottamento)
/// those in force that day, none when no version is. A dataset without the revision's ID, or
/// without rows, is left as read.
void PagaDelDocumento(TKVTInsiemeDati& dati, const SKVTRichiestaReport& richiesta)
{
    TKVTDataset* contratto = richiesta.DatasetRapporto.isEmpty() ? nullptr : dati.Trova(richiesta.DatasetRapporto);
    if (!contratto || contratto->Vuoto() || !contratto->HaColonna(QStringLiteral("Contratti_ID_Contratti")))
        return;
    const auto id = KVTComeNumero(contratto->Primo(QStringLiteral("Contratti_ID_Contratti")));
    const QDate giorno = GiornoDelDocumento(richiesta, *contratto);
    if (!id || *id < 1 || !giorno.isValid())
        return;
    TKVTContratti contratti;
    SKVTDatiContratto c = contratti.CaricaContratto(QString(), QDate(), static_cast<int>(*id), false, false, QDate(),
                                                    false);
    if (c.NumContratto.isEmpty())
        return;
    c = contratti.PagaAllaData(c, giorno);
    const bool minimo = c.MetodoRetribuzioneMinimiRetr == 0 || c.MetodoRetribuzioneMinimiRetr == 1;
    const QList<QPair<QString, QVariant>> valori = {
        {QStringLiteral("Contratti_PagaMen"), c.PagaMen},
        {QStringLiteral("Contratti_PagaOra"), c.PagaOra},
        {QStringLiteral("Contratti_Superminimo"), c.Superminimo},
        {QStringLiteral("Contratti_IndennitaCodice"), c.IndennitaCodice},
        {QStringLiteral("Contratti_IndennitaValore"), c.IndennitaValore},
        {QStringLiteral("MinimiRetributivi_Valore"), minimo ? QVariant(c.ValoreMinimiRetr) : QVariant()},
        {QStringLiteral("MinimiRetributivi_Tipologia"),
         minimo ? QVariant(c.MetodoRetribuzioneMinimiRetr) : QVariant()},
    };
    for (const auto& [colonna, valore] : valori)
        if (contratto->HaColonna(colonna))
            contratto->Imposta(0, colonna, valore);
    const QPair<QString, QString> vitto[] = {
        {QStringLiteral("Parametri_Pasto"), QStringLiteral("PASTO")},
        {QStringLiteral("Parametri_Pernottamento"), QStringLiteral("PERNOTTAMENTO")}};
    for (const auto& [colonna, nome] : vitto)
    {
        if (!contratto->HaColonna(colonna))
            continue;
        TKVTParametri parametri;
        contratto->Imposta(0, colonna,
                           parametri.DataValidita(nome, giorno) == TKVTParametri::DataZero()
                               ? QVariant()
                               : QVariant(parametri.Valore(nome, giorno)));
    }
}

/// The term of every contract the datasets read, as the papers print it: a contract that is not
/// fixed-term has none (KVTTermineContratto), whatever date an earlier release stored with it, so
/// no paper says "fino al" or "a termine" of an open-ended relationship. The rows of a dataset with
/// the kind of hiring (Contratti_TipoAssunzione) and the term (Contratti_DataFineContratto) get a
/// NULL term where the contract has none.
void TerminiDeiContratti(TKVTInsiemeDati& dati)
{
    const QString tipo = QStringLiteral("Contratti_TipoAssunzione");
    const QString termine = QStringLiteral("Contratti_DataFineContratto");
    for (int i = 0; i < dati.Numero(); ++i)
    {
        TKVTDataset* ds = dati.Trova(dati.At(i).Nome());
        if (!ds || !ds->HaColonna(tipo) || !ds->HaColonna(termine))
            continue;
        for (int r = 0; r < ds->NumeroRighe(); ++r)
        {
            SKVTDatiContratto c = InizializzaDatiContratto();
            c.TipoAssunzione = ds->Valore(r, tipo).toString();
            c.DataFineContratto = Giorno(ds->Valore(r, termine));
            if (!KVTTermineContratto(c).isValid())
                ds->Imposta(r, termine, QVariant());
        }
    }
}
} // namespace

QString KVTNomeFileSicuro(const QString& nome)
{
    QString r = nome.trimmed();
    for (QChar& c : r)
    {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' ||
            c == u'|' || c.unicode() < 32)
            c = u'_';
    }
    if (r.isEmpty() || r == QLatin1String(".") || r == QLatin1String(".."))
        r = QStringLiteral("documento");
    return r;
}

IKVTStampante& KVTStampante()
{
    return g_stampante ? *g_stampante : g_assente;
}

void KVTImpostaStampante(IKVTStampante* stampante)
{
    g_stampante = stampante;
}

int TKVTReporter::Stampa(const SKVTRichiestaReport& richiesta)
{
    TKVTInsiemeDati dati;
    {
        TKVTDatabase db;
        for (const SKVTDatasetRichiesto& d : richiesta.Dataset)
        {
            db.Apri(d.Istruzione.Testo, d.Istruzione.Parametri);
            dati.Aggiungi(TKVTDataset::DaDatabase(d.Nome, db));
        }
    }
    PagaDelDocumento(dati, richiesta);
    return Esegui(richiesta, std::move(dati));
}

int TKVTReporter::Esegui(const SKVTRichiestaReport& richiesta, TKVTInsiemeDati dati)
{
    m_dati = TKVTInsiemeDati();
    m_documento = SKVTDocumentoStampa();
    m_filePdf.clear();
    m_errore.clear();
    m_avvisi.clear();
    m_motivo.clear();
    if (richiesta.Dataset.isEmpty())
        return KVT_STAMPA_ERRORE;
    TerminiDeiContratti(dati);
    if (const std::optional<int> vuoto = Verifica(richiesta, dati, m_motivo))
        return *vuoto;

    const bool designer = richiesta.Richiesta.Modo == KVT_MODO_DESIGNER;
    if (!designer && TKVTModelli::Trova(richiesta.Modello).isEmpty())
    {
        m_errore = QStringLiteral("Impossibile trovare il report Reports/") + richiesta.Modello;
        KVTInterazione().Messaggio(m_errore, TKVTTipoMessaggio::Errore);
        return KVT_STAMPA_ERRORE;
    }

    QImage logo;
    dati.Aggiungi(LeggiAzienda(logo));
    TKVTDataset rapporto(QStringLiteral("Rapporto"));
    if (const TKVTDataset* contratto =
            richiesta.DatasetRapporto.isEmpty() ? nullptr : dati.Trova(richiesta.DatasetRapporto))
    {
        rapporto = TKVTDataset(QStringLiteral("Rapporto"), contratto->Colonne());
        if (!contratto->Vuoto())
        {
            QVariantList riga;
            for (int c = 0; c < contratto->Colonne().size(); ++c)
                riga.append(contratto->Valore(0, c));
            rapporto.AggiungiRiga(riga);
        }
    }
    dati.Aggiungi(rapporto);
    if (richiesta.Preparatore)
        richiesta.Preparatore(dati, richiesta.Richiesta);
    TKVTDataset& calcoli = dati.Dataset(QStringLiteral("Calcoli"));
    if (calcoli.Vuoto())
        calcoli.AggiungiRiga({});
    // The place beside the date above the signatures: the paper of a contract is signed by its
    // employer, at home, so it bears the employer's town; a paper without a contract, the
    // office's. A preparer may have set its own.
    if (!calcoli.HaColonna(QStringLiteral("LuogoFirma")))
    {
        const TKVTDataset* contratto = dati.Trova(QStringLiteral("Rapporto"));
        QString luogo = contratto ? contratto->Primo(QStringLiteral("Anagrafiche_Dat_Citta")).toString().trimmed() : QString();
        if (luogo.isEmpty())
        {
            const TKVTDataset* azienda = dati.Trova(QStringLiteral("Azienda"));
            luogo = azienda ? azienda->Primo(QStringLiteral("Citta")).toString().trimmed() : QString();
        }
        calcoli.Imposta(0, QStringLiteral("LuogoFirma"), KVTNomeLuogo(luogo));
    }
    // The moment of printing, for the foot of every page: the print data's date is the document's
    // date (chosen in the print window, at midnight), or the day a report looks ahead to.
    calcoli.Imposta(0, QStringLiteral("Stampato"), QDateTime::currentDateTime());
    m_dati = dati;

    const QString avviso = TKVTModelli::AvvisoVersione(richiesta.Modello);
    if (!avviso.isEmpty())
    {
        m_avvisi.append(avviso);
        KVTScriviLog(kSorgente, QStringLiteral("STAMPE: ") + avviso, 1);
    }
    const QString titolo = richiesta.Richiesta.FilePdf.isEmpty() ? QFileInfo(richiesta.Modello).completeBaseName()
                                                                 : richiesta.Richiesta.FilePdf;
    if (designer)
    {
        SKVTContestoDesigner contesto{richiesta.Modello, m_dati, logo, titolo};
        return KVTStampante().Designer(contesto) ? KVT_STAMPA_ESEGUITA : KVT_STAMPA_ERRORE;
    }

    try
    {
        m_documento = ComponiDocumento(*TKVTModelli::Compila(richiesta.Modello), m_dati, titolo, logo);
    }
    catch (const EKVTModello& e)
    {
        KVTScriviLog(kSorgente, QStringLiteral("ERRORE - STAMPE: ") + e.Errore().Testo(), 99);
        return Errore(QStringLiteral("ERRORE nel modello di stampa\n") + e.Errore().Testo());
    }
    const int esito = Uscita(richiesta);
    KVTInterazione().ElaboraMessaggi();
    return esito;
}

int TKVTReporter::Uscita(const SKVTRichiestaReport& richiesta)
{
    const QString& modo = richiesta.Richiesta.Modo;
    if (modo == KVT_MODO_PDF || modo == KVT_MODO_PDF_APRI)
    {
        const QString cartella = richiesta.Richiesta.Percorso.trimmed();
        if (cartella.isEmpty() || !QFileInfo(cartella).isDir())
            return Errore(QStringLiteral("ERRORE: la cartella dei PDF \"%1\" non esiste").arg(cartella));
        m_filePdf = QDir(cartella).filePath(KVTNomeFileSicuro(m_documento.Titolo) + QStringLiteral(".pdf"));
        // Laid out by the helper, within the time and memory bounds: a document that does not
        // end leaves no file, and an older file of the same name is kept.
        const SKVTImpaginazione esito = KVTImpaginaPdf(m_documento, m_filePdf);
        if (!esito.Riuscita())
        {
            m_filePdf.clear();
            return ErroreImpaginazione(m_documento, esito);
        }
        if (modo == KVT_MODO_PDF_APRI)
            QDesktopServices::openUrl(QUrl::fromLocalFile(m_filePdf));
        return KVT_STAMPA_ESEGUITA;
    }

    return StampaDocumento(m_documento, modo, &m_errore);
}

namespace
{
/// The log line of a document the helper did not lay out: the document, the template it was
/// filled from (for whoever looks into it) and what happened, on one line.
void RegistraImpaginazione(const SKVTDocumentoStampa& documento, const SKVTImpaginazione& esito)
{
    QString testo = esito.Messaggio();
    testo.replace(u'\n', u' ');
    KVTScriviLog(kSorgente,
                 QStringLiteral("ERRORE - STAMPE: documento \"%1\" (modello %2): %3")
                     .arg(documento.Titolo, documento.Modello, testo),
                 99);
}
} // namespace

int TKVTReporter::ErroreImpaginazione(const SKVTDocumentoStampa& documento, const SKVTImpaginazione& esito)
{
    RegistraImpaginazione(documento, esito);
    return Errore(esito.Messaggio());
}

int TKVTReporter::StampaDocumento(const SKVTDocumentoStampa& documento, const QString& modo, QString* errore,
                                  const SKVTPagineStampa* pagine)
{
    auto fallita = [&](const QString& testo)
    {
        if (errore)
            *errore = testo;
        KVTInterazione().Messaggio(testo, TKVTTipoMessaggio::Errore);
        return KVT_STAMPA_ERRORE;
    };
    const bool stampa =
        modo == KVT_MODO_STAMPA_RAPIDA || modo == KVT_MODO_STAMPA_DIALOGO || modo == KVT_MODO_STAMPA_SENZA_DIALOGO;
    if (!stampa && modo != KVT_MODO_ANTEPRIMA)
        return KVT_STAMPA_ESEGUITA;

    IKVTStampante& stampante = KVTStampante();
    const QStringList installate = stampante.Stampanti();
    if (stampa && installate.isEmpty())
        return fallita(QStringLiteral("Nessuna stampante installata: impossibile stampare.\n"
                                      "Installare una stampante oppure salvare il documento in PDF."));
    QString nome;
    int copie = 1;
    const bool memorizzata = CaricaStampante(nome, copie);
    // A printer no longer installed, or none stored: the system's default printer.
    if (nome.isEmpty() || !installate.contains(nome))
        nome = stampante.StampantePredefinita();

    // The helper lays the document out, within the time and memory bounds, and the printer or
    // the preview paints its pages: what it could not lay out is never laid out by the program.
    SKVTImpaginazione esito;
    if (!pagine)
    {
        esito = KVTImpaginaPagine(documento);
        if (!esito.Riuscita())
        {
            RegistraImpaginazione(documento, esito);
            return fallita(esito.Messaggio());
        }
        pagine = &esito.Fogli;
    }
    if (modo == KVT_MODO_ANTEPRIMA)
    {
        switch (stampante.Anteprima(documento, *pagine, nome, copie))
        {
        case TKVTEsitoAnteprima::Stampata:
            return KVT_STAMPA_ESEGUITA;
        case TKVTEsitoAnteprima::ChiusaSenzaStampa:
            return KVT_STAMPA_NON_STAMPATA;
        case TKVTEsitoAnteprima::NonMostrata:
            break;
        }
        return KVT_STAMPA_ERRORE;
    }
    const bool dialogo = modo == KVT_MODO_STAMPA_DIALOGO || (modo == KVT_MODO_STAMPA_SENZA_DIALOGO && !memorizzata);
    if (dialogo && !stampante.ScegliStampante(nome, copie))
        return KVT_STAMPA_ANNULLATA;
    if (!stampante.Stampa(documento, *pagine, nome, copie))
        return fallita(QStringLiteral("ERRORE: stampa non riuscita sulla stampante ") + nome);
    if (modo == KVT_MODO_STAMPA_DIALOGO)
        SalvaStampante(nome, copie);
    return KVT_STAMPA_ESEGUITA;
}

int TKVTReporter::Errore(const QString& testo)
{
    m_errore = testo;
    KVTInterazione().Messaggio(testo, TKVTTipoMessaggio::Errore);
    return KVT_STAMPA_ERRORE;
}

SKVTDocumentoStampa TKVTReporter::ComponiDocumento(const TKVTModello& modello, const TKVTInsiemeDati& dati,
                                                   const QString& titolo, const QImage& logo)
{
    SKVTDocumentoStampa documento;
    documento.Pagina = KVTLeggiImpostazioniPagina(modello.Testo(), modello.NomeFile());
    documento.Html = modello.Genera(dati);
    documento.Modello = modello.NomeFile();
    documento.Testata = KVTLeggiTestata(documento.Html);
    documento.Titolo = titolo;
    documento.Logo = logo;
    return documento;
}

bool TKVTReporter::CaricaStampante(QString& nome, int& copie)
{
    const QHash<QString, QString> stampe = TKVTIniFile(FileIni()).LeggiSezione(QStringLiteral("STAMPE"));
    nome = stampe.value(QStringLiteral("printer")).trimmed();
    copie = stampe.value(QStringLiteral("copies")).trimmed().toInt();
    if (copie < 1)
        copie = 1;
    return stampe.contains(QStringLiteral("printer"));
}

bool TKVTReporter::SalvaStampante(const QString& nome, int copie)
{
    TKVTIniFile ini(FileIni());
    if (!ini.Esiste())
        return false;
    return ini.Scrivi(QStringLiteral("STAMPE"), QStringLiteral("Printer"), nome) &&
           ini.Scrivi(QStringLiteral("STAMPE"), QStringLiteral("Copies"), QString::number(copie));
}

QString TestoEsitoStampa(int esito)
{
    switch (esito)
    {
    case KVT_STAMPA_ESEGUITA:
        return QStringLiteral("Stampa del report effettuata");
    case KVT_STAMPA_VUOTA:
        return QStringLiteral("REPORT VUOTO");
    case KVT_STAMPA_ANNULLATA:
        return QStringLiteral("OPERAZIONE ANNULLATA DALL'UTENTE");
    case KVT_STAMPA_TREDICESIMA_INCLUSA:
        return QStringLiteral("TREDICESIMA GIÀ INCLUSA NELLA BUSTA DI DICEMBRE");
    case KVT_STAMPA_LIQUIDAZIONE_TFR:
        return QStringLiteral("TFR LIQUIDATO ALLA CESSAZIONE: IL DOCUMENTO DELLA LIQUIDAZIONE È IL CEDOLINO DEL MESE "
                              "DI CESSAZIONE");
    case KVT_STAMPA_NON_STAMPATA:
        return QStringLiteral("Modulo non stampato: anteprima chiusa senza stampare");
    default:
        return QStringLiteral("ERRORE DURANTE LA GENERAZIONE DEL REPORT");
    }
}
