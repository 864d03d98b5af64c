#include "u_KVTImpaginazioneSeparata.h"

#include "u_KVTFiglioLimitato.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <unistd.h>

namespace
{
SKVTLimitiImpaginazione g_limiti;
QString g_impaginatore;
/// The exit code of the helper that ran out of memory.
constexpr int kUscitaMemoria = 3;
/// Address space the helper may map beyond its memory bounds (libraries, fonts, buffers reserved
/// and not used): past it an allocation fails, a last guard behind the resident bound.
constexpr qint64 kSpazioOltreMB = 1024;
/// The resident memory past which a helper makes way for a new one once its document is done:
/// what a large document left behind is not counted against the next.
qint64 SogliaRicambioMB(const SKVTLimitiImpaginazione& limiti)
{
    return std::max<qint64>(limiti.MemoriaMB / 2, 256);
}
/// The longest line of an answer, and of a request's head.
constexpr qint64 kRigaMassima = 64 * 1024;
/// The largest document a request may hand over (its text and logo).
constexpr qint64 kRichiestaMassima = 512LL * 1024 * 1024;
/// The head of the reason of a document too long, as the paginator words it.
const QString kTroppoLungo = QStringLiteral("documento troppo lungo: ");

/// The helper serving the program's documents, one after another, and how it was started.
struct SKVTServizio
{
    TKVTFiglioLimitato Figlio;
    QString Eseguibile;
    qint64 SpazioMB = 0;
    int Risoluzione = 0;
};

SKVTServizio& Servizio()
{
    // Ended when the application object goes, while the process machinery still works.
    static SKVTServizio* servizio = []
    {
        auto* s = new SKVTServizio;
        qAddPostRoutine(KVTChiudiImpaginatore);
        return s;
    }();
    return *servizio;
}

/// The resolution a picture played in this program is scaled from (that of its screen): the
/// helper records the pages for it. 0 without a screen (no pages can be painted then).
int RisoluzioneProgramma()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    return QPicture().logicalDpiX();
}

QByteArray Serializza(const SKVTDocumentoStampa& d)
{
    QByteArray dati;
    QDataStream out(&dati, QIODevice::WriteOnly);
    out << d.Html << d.Modello << d.Titolo << d.Testata << d.Logo << static_cast<qint32>(d.Pagina.Formato)
        << static_cast<qint32>(d.Pagina.Orientamento) << d.Pagina.Margini.left() << d.Pagina.Margini.top()
        << d.Pagina.Margini.right() << d.Pagina.Margini.bottom() << d.Pagina.NumeriPagina;
    return dati;
}

bool Deserializza(const QByteArray& dati, SKVTDocumentoStampa& d)
{
    QDataStream in(dati);
    qint32 formato = 0;
    qint32 orientamento = 0;
    qreal sinistra = 0, sopra = 0, destra = 0, sotto = 0;
    in >> d.Html >> d.Modello >> d.Titolo >> d.Testata >> d.Logo >> formato >> orientamento >> sinistra >> sopra >>
        destra >> sotto >> d.Pagina.NumeriPagina;
    d.Pagina.Formato = static_cast<QPageSize::PageSizeId>(formato);
    d.Pagina.Orientamento = static_cast<QPageLayout::Orientation>(orientamento);
    d.Pagina.Margini = QMarginsF(sinistra, sopra, destra, sotto);
    return in.status() == QDataStream::Ok;
}

/// The helper running as the program needs it now: the one of the program's folder, bounded as
/// the bounds in force say, recording for this screen, and that said nothing it was not asked.
/// Otherwise a new one. False when it cannot start (`motivo` says why).
bool HelperPronto(SKVTServizio& s, QString& motivo)
{
    const QString eseguibile = KVTImpaginatore();
    // Room for the memory one document may take, and for what a helper may hold after a large
    // one before it is replaced.
    const qint64 spazio = g_limiti.MemoriaMB + SogliaRicambioMB(g_limiti) + kSpazioOltreMB;
    const int risoluzione = RisoluzioneProgramma();
    // A helper that ended while it waited for this request (killed, crashed) is replaced, and the
    // document goes to the new one.
    if (s.Figlio.Vivo() && s.Eseguibile == eseguibile && s.SpazioMB == spazio && s.Risoluzione == risoluzione &&
        s.Figlio.Uscita().isEmpty())
        return true;
    s.Figlio.Termina();
    if (!QFileInfo(eseguibile).isExecutable())
    {
        motivo = QStringLiteral("non è installato (manca il file %1)").arg(eseguibile);
        return false;
    }
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The helper shows no window: it needs no display.
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QStringList argomenti = risoluzione > 0 ? QStringList{QString::number(risoluzione)} : QStringList();
    if (!s.Figlio.Avvia(eseguibile, argomenti, ambiente, spazio))
    {
        motivo = QStringLiteral("non si avvia (%1)").arg(s.Figlio.Errore());
        return false;
    }
    s.Eseguibile = eseguibile;
    s.SpazioMB = spazio;
    s.Risoluzione = risoluzione;
    return true;
}

SKVTImpaginazione Esito(TKVTEsitoImpaginazione esito, const QString& motivo)
{
    SKVTImpaginazione r;
    r.Esito = esito;
    r.Motivo = motivo;
    return r;
}

/// One attempt at a document: how it ended, and whether the helper died under it, so that a new
/// helper may lay it out again.
struct SKVTTentativo
{
    SKVTImpaginazione Esito;
    bool Ripetibile = false;
};

SKVTTentativo Ripetibile(const SKVTImpaginazione& esito)
{
    return {esito, true};
}

/// A document whose helper died under it (killed, crashed, ended without an answer) is sent once
/// more, to a new helper, within what the first attempt left of the print's clock; any other
/// outcome is the document's. `tentativo` gets the wall-clock time it may take (0: no bound).
SKVTImpaginazione ConUnaRipetizione(const std::function<SKVTTentativo(qint64)>& tentativo)
{
    const qint64 limite = g_limiti.MillisecondiOrologio;
    QElapsedTimer orologio;
    orologio.start();
    const SKVTTentativo primo = tentativo(limite);
    if (!primo.Ripetibile)
        return primo.Esito;
    const qint64 resto = limite - orologio.elapsed();
    if (limite > 0 && resto <= 0)
        return primo.Esito;
    return tentativo(limite > 0 ? resto : 0).Esito;
}

QString Secondi(qint64 millisecondi)
{
    const qint64 secondi = (millisecondi + 999) / 1000;
    return secondi == 1 ? QStringLiteral("un secondo") : QStringLiteral("%1 secondi").arg(secondi);
}

/// Lays the document out in the helper: into the PDF file `file`, or, with an empty `file`, into
/// recorded pages, within `orologioMs` of wall-clock time (0: no bound). The PDF file is taken as
/// the helper wrote it: its caller checks it.
SKVTTentativo Impagina(const SKVTDocumentoStampa& documento, const QString& file, qint64 orologioMs)
{
    SKVTServizio& s = Servizio();
    QString motivo;
    if (!HelperPronto(s, motivo))
        return {Esito(TKVTEsitoImpaginazione::Guasto, motivo)};
    const SKVTLimitiImpaginazione limiti = g_limiti;
    const bool pagine = file.isEmpty();
    const QByteArray dati = Serializza(documento);
    const QByteArray richiesta =
        pagine ? "PAGINE " + QByteArray::number(dati.size()) + '\n'
               : "PDF " + QByteArray::number(dati.size()) + ' ' + QFile::encodeName(file).toPercentEncoding("/") + '\n';
    s.Figlio.Scrivi(richiesta + dati);

    // The answer: one line, and after "PAGINE <n> <bytes> <dpi>" the bytes of the pages. The
    // recorded pages may be as large as the memory the document may take.
    const qint64 pagineMassime = limiti.MemoriaMB * 1024 * 1024;
    QByteArray riga;
    bool letta = false;
    qint64 attesi = 0;
    QByteArray fogli;
    const auto risposta = [&](QByteArray& uscita)
    {
        if (!letta)
        {
            const qsizetype fine = uscita.indexOf('\n');
            if (fine < 0)
                return uscita.size() > kRigaMassima;
            riga = uscita.left(fine);
            uscita.remove(0, fine + 1);
            letta = true;
            const QList<QByteArray> parti = riga.split(' ');
            if (!pagine || parti.size() != 4 || parti.at(0) != "PAGINE")
                return true;
            attesi = parti.at(2).toLongLong();
            if (attesi <= 0 || attesi > pagineMassime)
                return true;
        }
        if (uscita.size() < attesi)
            return false;
        fogli = uscita.left(attesi);
        uscita.remove(0, attesi);
        return true;
    };
    const TKVTFineFiglio fine =
        s.Figlio.Attendi({limiti.Millisecondi, orologioMs, limiti.MemoriaMB,
                          (pagine ? pagineMassime : 0) + kRigaMassima, limiti.MillisecondiFermo},
                         risposta);
    switch (fine)
    {
    case TKVTFineFiglio::Processore:
        return {Esito(TKVTEsitoImpaginazione::TroppoGrande,
                      QStringLiteral("oltre %1 di calcolo").arg(Secondi(limiti.Millisecondi)))};
    case TKVTFineFiglio::Memoria:
        return {Esito(TKVTEsitoImpaginazione::TroppoGrande,
                      QStringLiteral("oltre %1 MB di memoria").arg(limiti.MemoriaMB))};
    case TKVTFineFiglio::Orologio:
        return {Esito(TKVTEsitoImpaginazione::Occupato, Secondi(limiti.MillisecondiOrologio))};
    case TKVTFineFiglio::Fermo:
        // Stopped or hung: it was ended, and the next document gets a new one.
        return {Esito(TKVTEsitoImpaginazione::Guasto, QStringLiteral("non risponde"))};
    case TKVTFineFiglio::UscitaEccessiva:
        return {Esito(TKVTEsitoImpaginazione::Guasto, QStringLiteral("ha scritto più dati del previsto"))};
    case TKVTFineFiglio::Caduto:
        return Ripetibile(Esito(TKVTEsitoImpaginazione::Guasto, QStringLiteral("si è chiuso per un errore")));
    case TKVTFineFiglio::Uscito:
        if (s.Figlio.CodiceUscita() == kUscitaMemoria)
            return {Esito(TKVTEsitoImpaginazione::TroppoGrande,
                          QStringLiteral("oltre %1 MB di memoria").arg(limiti.MemoriaMB))};
        return Ripetibile(Esito(TKVTEsitoImpaginazione::Guasto, QStringLiteral("si è chiuso senza rispondere")));
    case TKVTFineFiglio::NonAvviato:
    case TKVTFineFiglio::Annullato:
        return Ripetibile(Esito(TKVTEsitoImpaginazione::Guasto, QStringLiteral("non è in funzione")));
    case TKVTFineFiglio::Risposta:
        break;
    }

    // What the helper said is believed only once looked at; a helper that says what it should
    // not is replaced.
    const auto guasto = [&s](const QString& motivo) -> SKVTTentativo
    {
        s.Figlio.Termina();
        return {Esito(TKVTEsitoImpaginazione::Guasto, motivo)};
    };
    const QString testo = QString::fromUtf8(riga);
    if (testo.startsWith(QLatin1String("NON STAMPATO ")))
    {
        QString perche = testo.mid(13);
        if (perche.startsWith(kTroppoLungo))
            perche = perche.mid(kTroppoLungo.size());
        return {Esito(TKVTEsitoImpaginazione::TroppoGrande, perche)};
    }
    if (testo == QLatin1String("ERRORE memoria esaurita"))
    {
        s.Figlio.Termina();
        return {Esito(TKVTEsitoImpaginazione::TroppoGrande,
                      QStringLiteral("oltre %1 MB di memoria").arg(limiti.MemoriaMB))};
    }
    if (testo == QLatin1String("ERRORE file non scritto") && !pagine)
        return {Esito(TKVTEsitoImpaginazione::FileNonScritto, QString())};
    const QStringList parti = testo.split(u' ');
    bool numero = false;
    const int quante = parti.value(1).toInt(&numero);
    if (parti.value(0) != QLatin1String("PAGINE") || !numero || quante <= 0 || parti.size() != (pagine ? 4 : 2))
        return guasto(QStringLiteral("ha risposto in modo non previsto"));
    SKVTImpaginazione r = Esito(TKVTEsitoImpaginazione::Impaginato, QString());
    r.Pagine = quante;
    if (pagine)
    {
        if (attesi > pagineMassime)
        {
            s.Figlio.Termina();
            return {Esito(TKVTEsitoImpaginazione::TroppoGrande,
                          QStringLiteral("pagine oltre %1 MB").arg(limiti.MemoriaMB))};
        }
        if (parti.at(3).toInt() != s.Risoluzione)
            return guasto(QStringLiteral("ha registrato le pagine per uno schermo diverso"));
        QDataStream in(fogli);
        in >> r.Fogli.Pagine;
        const bool pagineIntere = in.status() == QDataStream::Ok && in.atEnd() && r.Fogli.Pagine.size() == quante &&
                                  std::all_of(r.Fogli.Pagine.cbegin(), r.Fogli.Pagine.cend(),
                                              [](const QByteArray& p) { return qUncompress(p).startsWith("QPIC"); });
        if (!pagineIntere)
            return guasto(QStringLiteral("ha registrato le pagine in modo incompleto"));
        r.Fogli.Layout = documento.Pagina.Layout();
    }
    // A helper that keeps much memory after a large document makes way for a new one.
    if (TKVTFiglioLimitato::ResidenteMB(s.Figlio.Pid()) > SogliaRicambioMB(limiti))
        s.Figlio.Termina();
    return {r};
}

// --- The helper's side ---------------------------------------------------------------------

/// Where the helper writes its answers: its standard output as it started.
int g_risposte = STDOUT_FILENO;

bool ScriviTutto(const char* dati, qint64 quanti)
{
    while (quanti > 0)
    {
        const ssize_t scritti = ::write(g_risposte, dati, static_cast<size_t>(quanti));
        if (scritti <= 0)
            return false;
        dati += scritti;
        quanti -= scritti;
    }
    return true;
}

void Rispondi(const QString& testo)
{
    QString t = testo;
    t.replace(u'\n', u' ').replace(u'\r', u' ');
    const QByteArray riga = t.toUtf8() + '\n';
    ScriviTutto(riga.constData(), riga.size());
}

void MemoriaEsaurita()
{
    static const char messaggio[] = "ERRORE memoria esaurita\n";
    [[maybe_unused]] const ssize_t scritti = ::write(g_risposte, messaggio, sizeof messaggio - 1);
    _exit(kUscitaMemoria);
}

bool LeggiTutto(char* dove, qint64 quanti)
{
    while (quanti > 0)
    {
        const ssize_t letti = ::read(STDIN_FILENO, dove, static_cast<size_t>(quanti));
        if (letti <= 0)
            return false;
        dove += letti;
        quanti -= letti;
    }
    return true;
}

/// The head of the next request; false at the end of the input.
bool LeggiRiga(QByteArray& riga)
{
    riga.clear();
    char c = 0;
    while (riga.size() < kRigaMassima)
    {
        if (!LeggiTutto(&c, 1))
            return false;
        if (c == '\n')
            return true;
        riga.append(c);
    }
    return false;
}

/// The helper's screen made the program's: its resolution, and no scaling of its own, so that
/// the recorded pages play in the program at their size.
void SchermoDelProgramma(int risoluzione, const QString& cartella)
{
    for (const char* variabile : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                                  "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI"})
        qunsetenv(variabile);
    const QString file = cartella + QStringLiteral("/schermo.json");
    QFile configurazione(file);
    if (!configurazione.open(QIODevice::WriteOnly))
        return;
    configurazione.write(QStringLiteral("{\"screens\": [{\"name\": \"stampa\", \"x\": 0, \"y\": 0, \"width\": 1024, "
                                        "\"height\": 768, \"logicalDpi\": %1, \"logicalBaseDpi\": %1}]}")
                             .arg(risoluzione)
                             .toUtf8());
    configurazione.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file));
}

/// Lays a small page out once, into memory, as the helper starts: Qt loads the font, the layout's
/// and the PDF engine's parts at the first document, and the helper does it while it waits for the
/// program's first request, not while the clerk waits for the first print.
void PrimaImpaginazione()
{
    SKVTDocumentoStampa prova;
    prova.Html = QStringLiteral("<html><body><h2>Cedolino paga</h2><p>Retribuzione del mese: <b>€ 1.234,56</b></p>"
                                "<table border=\"1\" width=\"100%\"><tr><td>LAVORO ORDINARIO</td>"
                                "<td align=\"right\">36,00</td></tr></table></body></html>");
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter scrittore(&pdf);
    scrittore.setResolution(KVT_RISOLUZIONE_PAGINE);
    TKVTImpaginatore(prova).Disegna(&scrittore);
    TKVTImpaginatore(prova).Registra();
}

/// Lays out one document of a request and answers.
void Rispondi(const SKVTDocumentoStampa& documento, const QString& file, int risoluzione)
{
    if (!file.isEmpty())
    {
        QString errore;
        const int pagine = KVTScriviPdf(documento, file, documento.Titolo, &errore);
        if (!errore.isEmpty())
            Rispondi(QStringLiteral("NON STAMPATO ") + errore);
        else if (pagine <= 0)
            Rispondi(QStringLiteral("ERRORE file non scritto"));
        else
            Rispondi(QStringLiteral("PAGINE %1").arg(pagine));
        return;
    }
    TKVTImpaginatore impaginatore(documento);
    const SKVTPagineStampa pagine = impaginatore.Registra();
    if (!impaginatore.Errore().isEmpty())
    {
        Rispondi(QStringLiteral("NON STAMPATO ") + impaginatore.Errore());
        return;
    }
    if (pagine.Pagine.isEmpty())
    {
        Rispondi(QStringLiteral("ERRORE pagine non registrate"));
        return;
    }
    QByteArray fogli;
    {
        QDataStream out(&fogli, QIODevice::WriteOnly);
        out << pagine.Pagine;
    }
    Rispondi(QStringLiteral("PAGINE %1 %2 %3").arg(pagine.Pagine.size()).arg(fogli.size()).arg(risoluzione));
    ScriviTutto(fogli.constData(), fogli.size());
}
} // namespace

void KVTImpostaLimitiImpaginazione(const SKVTLimitiImpaginazione& limiti)
{
    g_limiti = limiti;
}

SKVTLimitiImpaginazione KVTLimitiImpaginazione()
{
    return g_limiti;
}

void KVTImpostaImpaginatore(const QString& percorso)
{
    g_impaginatore = percorso;
}

QString KVTImpaginatore()
{
    if (!g_impaginatore.isEmpty())
        return g_impaginatore;
    const QString nome = QStringLiteral("gruv-impaginatore");
    const QString accanto = QCoreApplication::applicationDirPath() + u'/' + nome;
    if (QFileInfo(accanto).isExecutable())
        return accanto;
#ifdef KVT_CARTELLA_PROGRAMMA
    // Programs run from the build (the tests) find it in the build's program folder.
    const QString costruito = QStringLiteral(KVT_CARTELLA_PROGRAMMA "/") + nome;
    if (QFileInfo(costruito).isExecutable())
        return costruito;
#endif
    return accanto;
}

QString SKVTImpaginazione::Messaggio() const
{
    switch (Esito)
    {
    case TKVTEsitoImpaginazione::Impaginato:
        return QString();
    case TKVTEsitoImpaginazione::TroppoGrande:
        return QStringLiteral("ERRORE: il documento è troppo grande per essere impaginato (%1).\nStampare meno dati "
                              "alla volta, per esempio un periodo più breve.")
            .arg(Motivo);
    case TKVTEsitoImpaginazione::Occupato:
        return QStringLiteral("ERRORE: il computer è troppo occupato: il documento non è stato impaginato entro %1.\n"
                              "Riprovare fra qualche minuto.")
            .arg(Motivo);
    case TKVTEsitoImpaginazione::Guasto:
        return QStringLiteral("ERRORE: il documento non è stato impaginato perché il programma di impaginazione %1.\n"
                              "Riprovare; se l'errore si ripete, rivolgersi all'assistenza.")
            .arg(Motivo);
    case TKVTEsitoImpaginazione::FileNonScritto:
        return QStringLiteral("ERRORE: impossibile scrivere il file PDF ") + Motivo;
    }
    return QString();
}

SKVTImpaginazione KVTImpaginaPdf(const SKVTDocumentoStampa& documento, const QString& file)
{
    const auto nonScritto = [&file] { return Esito(TKVTEsitoImpaginazione::FileNonScritto, file); };
    // The new file is written beside the old one, readable by its owner only, and takes its place
    // only when whole.
    const QFileInfo info(file);
    QTemporaryFile parziale(info.absolutePath() + QStringLiteral("/.") + info.completeBaseName() +
                            QStringLiteral("-XXXXXX.pdf"));
    if (!parziale.open())
        return nonScritto();
    parziale.close();
    const SKVTImpaginazione r = ConUnaRipetizione(
        [&](qint64 orologioMs) -> SKVTTentativo
        {
            SKVTTentativo t = Impagina(documento, parziale.fileName(), orologioMs);
            if (t.Esito.Riuscita() && !KVTPdfIntero(parziale.fileName(), t.Esito.Pagine))
            {
                // It said it wrote what it did not: it is not asked again.
                Servizio().Figlio.Termina();
                return {Esito(TKVTEsitoImpaginazione::Guasto, QStringLiteral("ha scritto un file PDF incompleto"))};
            }
            return t;
        });
    if (r.Esito == TKVTEsitoImpaginazione::FileNonScritto)
        return nonScritto();
    if (!r.Riuscita())
        return r;
    if (!KVTSostituisciFile(parziale.fileName(), file))
        return nonScritto();
    parziale.setAutoRemove(false);
    return r;
}

SKVTImpaginazione KVTImpaginaPagine(const SKVTDocumentoStampa& documento)
{
    return ConUnaRipetizione([&documento](qint64 orologioMs) { return Impagina(documento, QString(), orologioMs); });
}

void KVTChiudiImpaginatore()
{
    Servizio().Figlio.Termina();
}

void KVTPreparaImpaginatore()
{
    QString motivo;
    // A helper that cannot start is told by the document that needs it.
    HelperPronto(Servizio(), motivo);
}

int KVTMainImpaginatore(int argc, char** argv)
{
    // Out of memory, the helper says so and ends, rather than crash halfway.
    std::set_new_handler(MemoriaEsaurita);
    // The answers keep the standard output for themselves: what a library prints goes to the
    // error output instead, and can never be taken for an answer.
    g_risposte = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    const int risoluzione = argc > 1 ? QByteArray(argv[1]).toInt() : 0;
    QTemporaryDir schermo;
    if (risoluzione > 0 && schermo.isValid())
        SchermoDelProgramma(risoluzione, schermo.path());
    QGuiApplication app(argc, argv);
    schermo.remove();
    const int registrata = QPicture().logicalDpiX();
    PrimaImpaginazione();

    QByteArray intestazione;
    // One request after another, until the program closes the input.
    while (LeggiRiga(intestazione))
    {
        const QList<QByteArray> parti = intestazione.split(' ');
        const bool pdf = parti.value(0) == "PDF" && parti.size() == 3;
        bool numero = false;
        const qint64 byte = parti.value(1).toLongLong(&numero);
        if ((!pdf && (parti.value(0) != "PAGINE" || parti.size() != 2)) || !numero || byte < 0 ||
            byte > kRichiestaMassima)
        {
            Rispondi(QStringLiteral("ERRORE richiesta sconosciuta"));
            return 2;
        }
        QByteArray dati(byte, Qt::Uninitialized);
        if (!LeggiTutto(dati.data(), byte))
            return 0;
        SKVTDocumentoStampa documento;
        if (!Deserializza(dati, documento))
        {
            Rispondi(QStringLiteral("ERRORE documento illeggibile"));
            continue;
        }
        try
        {
            Rispondi(documento, pdf ? QFile::decodeName(QByteArray::fromPercentEncoding(parti.at(2))) : QString(),
                     registrata);
        }
        catch (const std::bad_alloc&)
        {
            MemoriaEsaurita();
        }
    }
    return 0;
}
