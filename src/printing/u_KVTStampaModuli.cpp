/*
 * Runs a batch of print jobs: for each document key, each code (a contract number, or a person
 * code for "privacy") and each month of the chosen period, it builds a print request, hands it to
 * the report runner, sorts the result and may mail the PDF produced to the employer. Control goes
 * Esegui → StampaChiave (one key) → StampaMese (one month), which uses ParametriStampa and
 * LavoroDelMese to build the request, EsitoDelMese to judge the runner's answer and InviaDelMese
 * to send. The object's lists of log lines, failures, empty months, papers not due and codes not
 * reached, with the PDF counter and the replace answer, are reset by Esegui and read by Termina,
 * which saves the log and shows the summary. A process-wide accumulator source can be installed
 * separately and read back with a default.
 */
#include "u_KVTStampaModuli.h"

#include "U_kvtcontratti.h"
#include "U_kvtemail.h"
#include "U_kvtreporter.h"
#include "u_KVTAzienda.h"
#include "u_KVTDate.h"
#include "u_KVTEmailAzienda.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTInvioEmail.h"
#include "u_KVTPermessi.h"
#include "u_KVTUtils.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace
{
/// The refusals of the runner that are the expected answer: the thirteenth month or the TFR
/// settlement that a payslip already paid, named by the runner's reason.
bool RifiutoAtteso(int esito)
{
    // Exactly codes 3 and 4; EsitoDelMese files these under m_nonDovuti and resets the result to
    // success, so they never set the run's warning flag.
    return esito == KVT_STAMPA_TREDICESIMA_INCLUSA || esito == KVT_STAMPA_LIQUIDAZIONE_TFR;
}

// Source name passed with the "STAMPE" scope to KVTModificaConsentita, both by the up-front check
// in Rifiutata and when a refused send is logged in InviaDocumento.
const QString kSorgente = QStringLiteral("TKVTStampaModuli");
const QString kPrivacy = QStringLiteral("privacy");
// Shared prefix: Rifiutata and InviaDocumento each append their own ending to it.
const QString kNonAbilitato = QStringLiteral("ERRORE: l'utente collegato non è abilitato all'invio di e-mail");
/// How many failures the closing question lists before it refers to the log.
constexpr int kProblemiMostrati = 10;

// Function-local static, so one source for the whole process, built on first use and empty until
// KVTImpostaFonteAccumulatori assigns one.
TKVTFonteAccumulatori& FonteInstallata()
{
    static TKVTFonteAccumulatori fonte;
    return fonte;
}

/// Opens a folder or a file the user asked to see with the system's own program. Where the system
/// has none (a server without a desktop, a folder on a share it cannot show), the user is told
/// so with the path, which can be copied from the message and opened by hand.
void ApriConIlSistema(const QString& percorso, bool cartella)
{
    // openUrl returns false when the system has no handler for the path; only then is the message
    // shown.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(percorso)))
        return;
    KVTInterazione().Messaggio((cartella
                                    ? QStringLiteral("Impossibile aprire la cartella: il sistema non ha un programma "
                                                     "per mostrarla. La cartella è:\r\n")
                                    : QStringLiteral("Impossibile aprire il file: il sistema non ha un programma per "
                                                     "mostrarlo. Il file è:\r\n")) +
                                   QDir::toNativeSeparators(percorso),
                               TKVTTipoMessaggio::Avviso);
}

// Trims before parsing, so " 12 " gives 12, while "", "12a" or text out of int range give the
// default; callers pass 0 for the years of the options and 1900 for the first year of the period.
int Intero(const QString& testo, int predefinito)
{
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    return ok ? n : predefinito;
}

/// The name a document's words give it when its key has no wording of its own.
QString NomeDocumento(const QString& modulo)
{
    // Only six keys have a wording here; the rest fall back to the key itself.
    static const QHash<QString, QString> nomi = {
        {QStringLiteral("assunzione_incarico"), QStringLiteral("Assunzione di incarico")},
        {QStringLiteral("inps"), QStringLiteral("Modulo I.N.P.S.")},
        {QStringLiteral("sportello_immigrazione"), QStringLiteral("Sportello d'Immigrazione")},
        {QStringLiteral("cessazione"), QStringLiteral("Cessazione Rapporto")},
        {QStringLiteral("contratto"), QStringLiteral("Contratto di lavoro")},
        {QStringLiteral("autocertificazione"), QStringLiteral("Autocertificazione")},
    };
    // A key missing from the table comes back unchanged: "cud" gives "cud".
    return nomi.value(modulo, modulo);
}

/// Every "§NAME§" of the text replaced by its value in one pass, so that a value holding a
/// placeholder keeps it as written; names without a value stay.
QString Compila(const QString& testo, const QHash<QString, QString>& valori)
{
    // Matches a § followed by one or more ASCII capital letters and a closing §; names with digits
    // or lowercase are never placeholders.
    static const QRegularExpression segnaposto(QStringLiteral("§[A-Z]+§"));
    QString risultato;
    qsizetype da = 0;
    for (QRegularExpressionMatchIterator it = segnaposto.globalMatch(testo); it.hasNext();)
    {
        const QRegularExpressionMatch m = it.next();
        // The lookup uses the whole match, § signs included, so the keys of the map must carry
        // them as CorpoEmail's do.
        const auto valore = valori.constFind(m.captured());
        // An unknown name is skipped without moving `da`, so its text is copied unchanged along
        // with the next chunk.
        if (valore == valori.cend())
            continue;
        // Copies the text between the end of the last replaced placeholder and this one. Example:
        // "A §X§ B §Y§" with §X§ → "§Y§" and §Y§ → "v" gives "A §Y§ B v", since matching runs over
        // the original text only.
        risultato += QStringView(testo).mid(da, m.capturedStart() - da);
        risultato += *valore;
        da = m.capturedEnd();
    }
    // The tail after the last replacement; with no replacement at all this is the whole text.
    risultato += QStringView(testo).mid(da);
    return risultato;
}

/// The states of the European Union as the registry of places names them (with its former and
/// alternative names), and Italy: a worker born there needs no form for non-EU workers.
bool NatoInUnioneEuropea(const QString& stato)
{
    static const QStringList stati = {
        QStringLiteral("ITALIA"),          QStringLiteral("AUSTRIA"),
        QStringLiteral("BELGIO"),          QStringLiteral("BULGARIA"),
        QStringLiteral("CIPRO"),           QStringLiteral("CROAZIA"),
        QStringLiteral("DANIMARCA"),       QStringLiteral("ESTONIA"),
        QStringLiteral("FINLANDIA"),       QStringLiteral("FRANCIA"),
        QStringLiteral("GERMANIA"),        QStringLiteral("GERMANIA REPUBBLICA FEDERALE"),
        QStringLiteral("GERMANIA REPUBBLICA DEMOCRATICA"), QStringLiteral("GRECIA"),
        QStringLiteral("IRLANDA"),         QStringLiteral("LETTONIA"),
        QStringLiteral("LITUANIA"),        QStringLiteral("LUSSEMBURGO"),
        QStringLiteral("MALTA"),           QStringLiteral("PAESI BASSI"),
        QStringLiteral("POLONIA"),         QStringLiteral("REPUBBLICA DI POLONIA"),
        QStringLiteral("PORTOGALLO"),      QStringLiteral("REPUBBLICA CECA"),
        QStringLiteral("CECA REPUBBLICA"), QStringLiteral("ROMANIA"),
        QStringLiteral("SLOVACCHIA"),      QStringLiteral("SLOVENIA"),
        QStringLiteral("SPAGNA"),          QStringLiteral("SVEZIA"),
        QStringLiteral("UNGHERIA"),
    };
    // simplified() collapses inner runs of blanks and trims, and the comparison ignores case, so "
    // paesi   bassi" matches "PAESI BASSI".
    return stati.contains(stato.simplified(), Qt::CaseInsensitive);
}

QString NomeCognome(const SKVTDatiAnagrafica& a)
{
    // Trimming drops the separator when one part is blank: surname "" and name "Mario" gives
    // "Mario", not " Mario".
    return (a.Cognome + u' ' + a.Nome).trimmed();
}

/// " (Rossi Mario / Bianchi Anna)": whom a key's failure concerns; empty when the key has no
/// contract (a person's code, a number no longer stored).
QString PerChi(const SKVTDatiContratto& c)
{
    // Both names blank is how an empty contract (a person code, a number not found) is recognised.
    const QString datore = NomeCognome(c.Datore);
    const QString dipendente = NomeCognome(c.Dipendente);
    if (datore.isEmpty() && dipendente.isEmpty())
        return QString();
    return QStringLiteral(" (") + datore + QStringLiteral(" / ") + dipendente + u')';
}
} // namespace

void KVTImpostaFonteAccumulatori(TKVTFonteAccumulatori fonte)
{
    // Replaces any source installed before; the last call wins for every later read.
    FonteInstallata() = std::move(fonte);
}

TKVTFonteAccumulatori KVTFonteAccumulatori()
{
    // The installed source is returned when it holds a callable.
    if (FonteInstallata())
        return FonteInstallata();
    // Default source: ignores its two texts and its date and always returns a freshly initialised
    // accumulator detail.
    return [](const QString&, const QString&, const QDate&) { return InizializzaDettaglioAccumulatore(); };
}

TKVTStampaModuli::TKVTStampaModuli(SKVTOpzioniStampaModuli opzioni) : m_opzioni(std::move(opzioni)) {}

void TKVTStampaModuli::Riga(const QString& testo)
{
    // m_righe is the log Termina saves; every line also goes to the progress window while Esegui
    // has one open (m_progresso is null otherwise).
    m_righe.append(testo);
    if (m_progresso)
        m_progresso->Registra(testo);
}

// Builds the request and the mail's subject and wording for one key and month. Example:
// "cedolino", month 3, year 2024 gives the file "cedolino_2024_3", the subject "Contratto:
// §DATDIP§ - Cedolino: 3/2024" and the wording "il cedolino di " plus the month's name; §DATDIP§
// is filled in InviaDocumento.
SKVTLavoroStampa TKVTStampaModuli::ParametriStampa(const QString& modulo, const QString& modo, int mese, int anno) const
{
    SKVTLavoroStampa l;
    SKVTRichiestaStampa& r = l.Richiesta;
    r.Modo = modo;
    r.Stampa = modulo;
    r.Mese = mese;
    r.Anno = anno;
    // AnnoCud is kept as text in the options; a non-numeric entry becomes 0 here, while the file
    // names below use the trimmed text as typed.
    r.AnnoCud = Intero(m_opzioni.AnnoCud, 0);
    r.DataValidita = m_opzioni.DataValidita;
    r.Trimestre = m_opzioni.Trimestre;
    const QString m = QString::number(mese);
    const QString y = QString::number(anno);
    const QString c = m_opzioni.AnnoCud.trimmed();
    const QString q = QString::number(m_opzioni.Trimestre);
    const QString a = m_opzioni.AnnoContributi.trimmed();
    const QString t = m_opzioni.AnnoTredicesima.trimmed();
    const QString contratto = QStringLiteral("Contratto: §DATDIP§ - ");
    // The day a paper without a period carries in its file name: the day it is printed with.
    const QString giorno = (m_opzioni.DataStampa.isValid() ? m_opzioni.DataStampa.date() : QDate::currentDate())
                               .toString(Qt::ISODate);

    // Keys are compared exactly, case included; an unknown key falls to the last branch.
    if (modulo == QLatin1String("cedolino"))
    {
        r.FilePdf = modulo + u'_' + y + u'_' + m;
        l.Oggetto = contratto + QStringLiteral("Cedolino: ") + m + u'/' + y;
        l.TipoDocumento = QStringLiteral("il cedolino di ") + TKVTDate().NomeMese(mese) + u' ' + y;
    }
    else if (modulo == QLatin1String("cud"))
    {
        r.FilePdf = modulo + u'_' + c;
        l.Oggetto = contratto + QStringLiteral("CUD: ") + c;
        l.TipoDocumento = QStringLiteral("il CUD dell'anno ") + c;
    }
    else if (modulo == QLatin1String("agevolazioni"))
    {
        r.FilePdf = modulo + u'_' + c;
        l.Oggetto = contratto + QStringLiteral("Modulo Agevolazioni Fiscali: ") + c;
        l.TipoDocumento = QStringLiteral("il Modulo Agevolazioni Fiscali dell'anno ") + c;
    }
    else if (modulo == kPrivacy)
    {
        // The §CODICE§ placeholder is replaced with the person code in LavoroDelMese. No subject
        // or wording is set, since ModoUscita never mails a privacy paper.
        r.FilePdf = QStringLiteral("§CODICE§_") + modulo + u'_' + giorno;
    }
    else if (modulo == QLatin1String("contributi"))
    {
        // The contributions take their year from AnnoContributi, overriding the `anno` argument;
        // quarter 2 of a year typed as 2023 gives "contributi_2023_T2".
        r.Anno = Intero(a, 0);
        r.FilePdf = modulo + u'_' + a + QStringLiteral("_T") + q;
        l.Oggetto = contratto + QStringLiteral("Contributi Trim: ") + q + u'/' + a;
        l.TipoDocumento = QStringLiteral("i contributi del ") + q + QStringLiteral("° trimestre del ") + a;
    }
    else if (modulo == QLatin1String("tredicesima"))
    {
        // The thirteenth month's year comes from AnnoTredicesima and is copied into AnnoCud as
        // well.
        r.Anno = Intero(t, 0);
        r.AnnoCud = r.Anno;
        r.FilePdf = modulo + u'_' + t;
        l.Oggetto = contratto + QStringLiteral("Tredicesima: ") + t;
        l.TipoDocumento = QStringLiteral("la tredicesima dell'anno ") + t;
    }
    else if (modulo == QLatin1String("anticipazione_tfr"))
    {
        // Named by the print day, so two advances printed on the same day share a name and go
        // through NomePdfLibero.
        r.FilePdf = modulo + u'_' + giorno;
        l.Oggetto = contratto + QStringLiteral("Richiesta anticipazione TFR");
        l.TipoDocumento = QStringLiteral("il documento Anticipazione TFR");
    }
    else if (modulo == QLatin1String("contratto"))
    {
        // The hiring letter speaks of the contract on its day of validity.
        r.FilePdf = modulo + u'_' +
                    (m_opzioni.DataValidita.isValid() ? m_opzioni.DataValidita : QDate::currentDate())
                        .toString(Qt::ISODate);
        l.Oggetto = contratto + NomeDocumento(modulo);
        l.TipoDocumento = QStringLiteral("il documento ") + NomeDocumento(modulo);
    }
    else
    {
        // Any other key is named by the print day, and its subject and wording come from
        // NomeDocumento.
        r.FilePdf = modulo + u'_' + giorno;
        l.Oggetto = contratto + NomeDocumento(modulo);
        l.TipoDocumento = QStringLiteral("il documento ") + NomeDocumento(modulo);
    }
    return l;
}

// Picks the runner's output mode. InBaseAlContratto is resolved first: privacy → PDF file, the
// contract's TipoComunicazioni 0 → PDF by mail, anything else → paper. On paper a preview when
// asked, otherwise a print dialog for the run's first job only. A PDF to mail is never previewed,
// and `email` is set only for non-privacy keys. Types outside these three give an empty mode.
QString TKVTStampaModuli::ModoUscita(TKVTTipoStampa tipo, int tipoComunicazioni, bool privacy, bool anteprima,
                                     bool primoLavoro, bool& email)
{
    email = false;
    if (tipo == TKVTTipoStampa::InBaseAlContratto)
    {
        if (privacy)
            tipo = TKVTTipoStampa::FilePdf;
        else if (tipoComunicazioni == 0)
            tipo = TKVTTipoStampa::FilePdfEmail;
        else
            tipo = TKVTTipoStampa::SuCarta;
    }
    switch (tipo)
    {
    case TKVTTipoStampa::SuCarta:
        return anteprima ? KVT_MODO_ANTEPRIMA : primoLavoro ? KVT_MODO_STAMPA_DIALOGO : KVT_MODO_STAMPA_SENZA_DIALOGO;
    case TKVTTipoStampa::FilePdf:
        return anteprima ? KVT_MODO_PDF_APRI : KVT_MODO_PDF;
    case TKVTTipoStampa::FilePdfEmail:
        email = !privacy;
        return KVT_MODO_PDF;
    default:
        return QString();
    }
}

// The mail template: CorpoEmail fills its five placeholders. §TESTOAGGIUNTIVO§ sits right before
// the greeting, which is why CorpoEmail appends two line breaks to any additional text.
QString TKVTStampaModuli::TestoEmail()
{
    return QStringLiteral("\r\n"
                          "Alla cortese attenzione del/la Sig./Sig.ra §DATORE§\r\n\r\n"
                          "In allegato §TIPODOCUMENTO§ per il dipendente §DIPENDENTE§.\r\n\r\n"
                          "§TESTOAGGIUNTIVO§"
                          "Cordiali saluti.\r\n\r\n"
                          "§AZIENDA§"
                          "\r\n\r\n") +
           QString(61, u'_') +
           QStringLiteral("\r\n"
                          "Per visualizzare e stampare il file allegato in formato PDF è necessario disporre del "
                          "programma \"Okular\", liberamente scaricabile dal sito https://okular.kde.org/download/"
                          "\r\n\r\n");
}

QString TKVTStampaModuli::CorpoEmail(const SKVTDatiContratto& contratto, const QString& tipoDocumento,
                                     const QString& aggiuntivo, const QString& azienda)
{
    // Filled in one pass through Compila, so a name or a company text that happens to hold a
    // §NAME§ is left as written.
    return Compila(TestoEmail(), {
                                     {QStringLiteral("§DATORE§"), NomeCognome(contratto.Datore)},
                                     {QStringLiteral("§DIPENDENTE§"), NomeCognome(contratto.Dipendente)},
                                     {QStringLiteral("§TIPODOCUMENTO§"), tipoDocumento},
                                     {QStringLiteral("§AZIENDA§"), azienda},
                                     {QStringLiteral("§TESTOAGGIUNTIVO§"),
                                      aggiuntivo.isEmpty() ? QString() : aggiuntivo + QStringLiteral("\r\n\r\n")},
                                 });
}

int TKVTStampaModuli::InviaDocumento(const SKVTDatiContratto& contratto, const SKVTLavoroStampa& lavoro,
                                     const QString& pdf, QString& messaggio)
{
    // Returns 0 when sent, 1 when the user's level refuses mail, otherwise the first digit of
    // InviaEmailStandard's reply, or 2 when the reply starts with no digit. Codes 2 and above stop
    // the whole run (see InviaDelMese and Esegui).
    Riga(QStringLiteral("Invio dell'email in corso..."));
    // Checked for each document; the flag only limits the KVTModificaConsentita call, which
    // Rifiutata also makes, to the first refusal of a run.
    if (!KVTLivelloConsente(TKVTAmbito::InvioEmail))
    {
        // Refused in every job's line, logged once per run.
        if (!m_rifiutoRegistrato)
            KVTModificaConsentita(TKVTAmbito::InvioEmail, kSorgente, QStringLiteral("STAMPE"));
        m_rifiutoRegistrato = true;
        messaggio = kNonAbilitato + QStringLiteral(": e-mail non inviata");
        Riga(messaggio);
        return 1;
    }
    // The company's name is read once for the object's life; Esegui does not reset m_aziendaLetta.
    if (!m_aziendaLetta)
    {
        m_azienda = TKVTAzienda().Carica().RagioneSociale;
        m_aziendaLetta = true;
    }
    QString aggiuntivo;
    if (!m_opzioni.ComunicazioneAggiuntiva.isEmpty())
        aggiuntivo = TKVTEmail().Testo(m_opzioni.ComunicazioneAggiuntiva);
    QString oggetto = lavoro.Oggetto;
    // Example: employer surname "Rossi" and employee surname "Bianchi" give the subject
    // "Contratto: Rossi/Bianchi - …".
    oggetto.replace(QStringLiteral("§DATDIP§"), contratto.Datore.Cognome + u'/' + contratto.Dipendente.Cognome);
    const QString esito = InviaEmailStandard(contratto.Datore.Email, oggetto,
                                             CorpoEmail(contratto, lavoro.TipoDocumento, aggiuntivo, m_azienda), pdf);
    // Only the first character is read, so a reply "12…" still gives code 1.
    const int codice = !esito.isEmpty() && esito.at(0).isDigit() ? esito.at(0).digitValue() : 2;
    // The message is the reply from its third character on, skipping the code and the character
    // after it.
    messaggio = esito.mid(2);
    Riga(messaggio);
    return codice;
}

void TKVTStampaModuli::NomePdfLibero(const QString& cartella, QString& nome)
{
    // The existence check uses the same sanitised name and ".pdf" extension as the file the runner
    // writes into that folder.
    const auto file = [&](const QString& n) { return QDir(cartella).filePath(KVTNomeFileSicuro(n) + QStringLiteral(".pdf")); };
    if (!QFileInfo::exists(file(nome)))
        return;
    // m_sostituisci is -1 until asked (Esegui resets it), then 1 for replace or 0 for keep; the
    // one answer applies to every clash of the run.
    if (m_sostituisci < 0)
    {
        // Asked once a run; No, the default, keeps every paper printed before.
        const QFileInfo esistente(file(nome));
        m_sostituisci =
            KVTInterazione().Domanda(
                QStringLiteral("Il file PDF ") + QDir::toNativeSeparators(esistente.absoluteFilePath()) +
                    QStringLiteral(" esiste già (salvato ") +
                    KVTDataConArticolo(QStringLiteral("il"),
                                       esistente.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm"))) +
                    QStringLiteral(").\r\n\r\nSostituire i file PDF già presenti con quelli di questa stampa?\r\n\r\n"
                                   "Sì: i file già presenti vengono sostituiti.\r\nNo: i file già presenti restano "
                                   "come sono e i nuovi documenti sono salvati accanto, con il nome seguito da un "
                                   "numero (_2, _3, …)."),
                TKVTTipoMessaggio::Avviso)
                ? 1
                : 0;
    }
    if (m_sostituisci == 1)
    {
        Riga(QStringLiteral("Il file PDF già presente viene sostituito: ") + QDir::toNativeSeparators(file(nome)));
        return;
    }
    // The first free number from 2 up. Example: "cedolino_2024_3.pdf" and "cedolino_2024_3_2.pdf"
    // exist, so the name becomes "cedolino_2024_3_3".
    int n = 2;
    while (QFileInfo::exists(file(nome + u'_' + QString::number(n))))
        ++n;
    nome += u'_' + QString::number(n);
    Riga(QStringLiteral("Un file PDF con lo stesso nome è già presente: il documento è salvato come ") +
         QDir::toNativeSeparators(file(nome)));
}

// Run-level gate, called by Esegui before anything is printed: no output type chosen, or PDF by
// mail for a user who may not send mail.
bool TKVTStampaModuli::Rifiutata() const
{
    if (m_opzioni.TipoStampa == TKVTTipoStampa::Nessuna)
    {
        KVTInterazione().Messaggio(QStringLiteral("Selezionare la tipologia di comunicazione (su carta, file PDF o "
                                                  "invio e-mail) per effettuare la stampa"));
        return true;
    }
    if (m_opzioni.TipoStampa == TKVTTipoStampa::FilePdfEmail &&
        !KVTModificaConsentita(TKVTAmbito::InvioEmail, kSorgente, QStringLiteral("STAMPE")))
    {
        KVTInterazione().Messaggio(kNonAbilitato +
                                       QStringLiteral(": i documenti non sono stati né prodotti né inviati."),
                                   TKVTTipoMessaggio::Errore);
        return true;
    }
    return false;
}

bool TKVTStampaModuli::StampanteDisponibile(SKVTGiroStampa& giro)
{
    // Only a paper run on a system with no printer asks; PDF and mail runs pass straight through.
    if (giro.Tipo != TKVTTipoStampa::SuCarta || !KVTStampante().Stampanti().isEmpty())
        return true;
    // Said before anything runs, not as an error half-way: the documents can be saved as PDF files
    // instead, and printed from another computer.
    if (!KVTInterazione().DomandaPredefinitaSi(
            QStringLiteral("Nessuna stampante installata: i documenti non possono essere stampati su carta.\r\n\r\n"
                           "Salvarli invece come file PDF?\r\n\r\nSì: i documenti sono salvati come file PDF.\r\n"
                           "No: la stampa termina senza stampare nulla."),
            TKVTTipoMessaggio::Avviso))
        return false;
    // The run's type is switched for every later key, so ModoUscita gives PDF modes; a type chosen
    // by contract is switched as well, mailing included.
    giro.Tipo = TKVTTipoStampa::FilePdf;
    Riga(QStringLiteral("Nessuna stampante installata: i documenti sono salvati come file PDF"));
    return true;
}

bool TKVTStampaModuli::SportelloConfermato(const QString& chiave)
{
    // Asked for a worker born in Italy or in a state of the Union, or whose state of birth is not
    // known: printed only when the user confirms it (a citizenship may differ from the state of
    // birth).
    const SKVTDatiContratto c = TKVTContratti().CaricaCompleto(chiave, m_opzioni.DataValidita, -1, false);
    const QString stato = c.Dipendente.StatoNascita.trimmed();
    // A known state outside the list prints with no question.
    if (!stato.isEmpty() && !NatoInUnioneEuropea(stato))
        return true;
    // Only "F", in either case, gives the feminine wording; a blank or any other value gives the
    // masculine one.
    const bool donna = c.Dipendente.Sesso.trimmed().compare(QLatin1String("F"), Qt::CaseInsensitive) == 0;
    const QString chi = donna ? QStringLiteral("lavoratrice") : QStringLiteral("lavoratore");
    const QString fatto =
        stato.isEmpty()
            ? QStringLiteral("Lo stato di nascita %1 %2 del contratto %3 non è indicato in anagrafica")
                  .arg(donna ? QStringLiteral("della lavoratrice") : QStringLiteral("del lavoratore"),
                       NomeCognome(c.Dipendente), chiave)
            : QStringLiteral("%1 %2 del contratto %3 è %4 in %5%6")
                  .arg(donna ? QStringLiteral("La lavoratrice") : QStringLiteral("Il lavoratore"),
                       NomeCognome(c.Dipendente), chiave, donna ? QStringLiteral("nata") : QStringLiteral("nato"),
                       stato.toUpper(),
                       stato.compare(QLatin1String("ITALIA"), Qt::CaseInsensitive) == 0
                           ? QString()
                           : QStringLiteral(", stato dell'Unione europea"));
    const QString domanda = fatto + QStringLiteral(".\r\n\r\nIl modulo dello Sportello Unico per "
                                                   "l'Immigrazione riguarda i lavoratori non comunitari: "
                                                   "stamparlo comunque?");
    // A "No" skips this key without a problem line: Esegui goes on to the next key and the run's
    // warning flag is not set.
    if (KVTInterazione().Domanda(domanda, TKVTTipoMessaggio::Avviso))
        return true;
    Riga(QStringLiteral("Modulo non stampato: ") +
         (stato.isEmpty() ? QStringLiteral("stato di nascita ") +
                                (donna ? QStringLiteral("della ") : QStringLiteral("del ")) + chi +
                                QStringLiteral(" non indicato")
                          : chi + (donna ? QStringLiteral(" nata in ") : QStringLiteral(" nato in ")) + stato.toUpper()));
    return false;
}

QDate TKVTStampaModuli::ValiditaDellaChiave(const QString& modulo, const QString& chiave) const
{
    // The hiring letter at the contract's hiring day: the day the work begins, or the first day of
    // its first revision when that is later (a contract taken over).
    if (modulo == QLatin1String("contratto") && m_opzioni.ContrattoAllaDataAssunzione)
    {
        // Loads the contract with null dates, to reach its first revision.
        const SKVTDatiContratto primo =
            TKVTContratti().CaricaContratto(chiave, DataNulla(), 0, false, false, DataNulla(), false);
        // Example: a worker hired before the first revision of a contract taken over gets that
        // revision's start, the later of the two days. When no contract is found, the options'
        // date is used.
        if (!primo.NumContratto.isEmpty())
            return std::max(primo.DataAss, primo.DataInizioVal);
    }
    return m_opzioni.DataValidita;
}

bool TKVTStampaModuli::CartellaDellaChiave(SKVTGiroStampa& giro, SKVTChiaveStampa& k, QString& cartella)
{
    // The PDF folder is made ready at the first PDF of the run: a run on paper makes none.
    if (!giro.CartellaPronta)
    {
        // KVTPreparaCartellaPDF runs at most once a run; its error text stays in the giro for
        // later keys.
        giro.Radice = KVTPreparaCartellaPDF(&giro.ErroreCartella);
        giro.CartellaPronta = true;
    }
    // A folder that could not be made fails every later PDF key of the run too, each with its own
    // problem line and warning.
    if (giro.Radice.isEmpty())
    {
        Riga(giro.ErroreCartella);
        m_problemi.append(QStringLiteral("Codice: ") + k.Chiave + QStringLiteral(" - ") + giro.ErroreCartella);
        k.Avvisi = true;
        return false;
    }
    // Privacy papers share one "Privacy" folder; any other key gets a folder named by its
    // sanitised code, made with any missing parents.
    cartella = QDir(giro.Radice).filePath(k.Privacy ? QStringLiteral("Privacy") : KVTNomeFileSicuro(k.Chiave));
    QDir().mkpath(cartella);
    return true;
}

SKVTLavoroStampa TKVTStampaModuli::LavoroDelMese(const SKVTChiaveStampa& k, const QString& modo, bool pdf,
                                                 const QString& cartella, int mese, int anno)
{
    SKVTLavoroStampa lavoro = ParametriStampa(k.Modulo, modo, mese, anno);
    lavoro.Richiesta.Percorso = cartella;
    // Only the privacy name holds §CODICE§; for other keys this replace changes nothing.
    lavoro.Richiesta.FilePdf.replace(QStringLiteral("§CODICE§"), k.Chiave);
    // A key with its own validity day (the hiring day from ValiditaDellaChiave) prints at that
    // day, and its file is renamed "<key>_<ISO day>", replacing the name ParametriStampa built.
    if (k.Validita != m_opzioni.DataValidita && k.Validita.isValid())
    {
        lavoro.Richiesta.DataValidita = k.Validita;
        lavoro.Richiesta.FilePdf = k.Modulo + u'_' + k.Validita.toString(Qt::ISODate);
    }
    // A paper printed before under the same name is replaced only when the user says so.
    if (pdf)
        NomePdfLibero(cartella, lavoro.Richiesta.FilePdf);
    // Passes the contract's ModCalcoloContributi through unchanged; for a privacy key it comes
    // from the empty contract StampaMese sets.
    lavoro.Richiesta.ModContr = k.Contratto.ModCalcoloContributi;
    if (k.Privacy)
        lavoro.Richiesta.CodiceAnagrafica = k.Chiave;
    else
        lavoro.Richiesta.NumContratto = k.Chiave;
    return lavoro;
}

bool TKVTStampaModuli::EsitoDelMese(const TKVTStampe& stampe, SKVTChiaveStampa& k, const SKVTLavoroStampa& lavoro,
                                    int mese, int anno, bool& senzaCedolino)
{
    // A month of the period without a payslip is told, not a failure: the run goes on with the
    // next month.
    senzaCedolino = k.Esito == KVT_STAMPA_VUOTA && k.Modulo == QLatin1String("cedolino");
    if (senzaCedolino)
    {
        const QString nome = TKVTDate().NomeMese(mese) + u' ' + QString::number(anno);
        Riga(QStringLiteral("Nessun cedolino per ") + nome);
        k.MesiVuoti.append(nome);
        // Reset to success so that neither StampaChiave's caller nor Esegui counts the empty month
        // as a failure.
        k.Esito = KVT_STAMPA_ESEGUITA;
        return true;
    }
    if (k.Esito == KVT_STAMPA_ESEGUITA)
    {
        Riga(TestoEsitoStampa(k.Esito));
        return true;
    }
    // A preview closed without printing is the clerk's choice, not a failure: the line says it was
    // not printed, and the run goes on.
    if (k.Esito == KVT_STAMPA_NON_STAMPATA)
    {
        // Returning false stops this key's later months, while the success result lets Esegui go
        // on with the next key without a warning.
        Riga(TestoEsitoStampa(k.Esito));
        k.Esito = KVT_STAMPA_ESEGUITA;
        return false;
    }
    // The runner's reason when it told one: the payslips that paid the thirteenth month; the error
    // the user was shown ("Nessuna stampante installata: …"), on one line.
    QString testo = !stampe.Motivo().isEmpty() ? stampe.Motivo()
                    : k.Esito == KVT_STAMPA_ERRORE && !stampe.UltimoErrore().isEmpty()
                        ? stampe.UltimoErrore().simplified()
                        : TestoEsitoStampa(k.Esito);
    // The settlement's paper is the payslip of the dismissal month: say which.
    const SKVTDatiContratto& contratto = k.Contratto;
    // A contract counts as ended only when its dismissal day is valid and later than DataNulla().
    const bool licenziato = contratto.DataLic.isValid() && contratto.DataLic > DataNulla();
    if (k.Esito == KVT_STAMPA_LIQUIDAZIONE_TFR && licenziato)
        testo += QStringLiteral(" (il cedolino di ") + TKVTDate().NomeMese(contratto.DataLic.month()) + u' ' +
                 QString::number(contratto.DataLic.year()) + u')';
    Riga(testo);
    const QString riga = QStringLiteral("Codice: ") + k.Chiave + PerChi(contratto) + QStringLiteral(" - ") +
                         lavoro.Richiesta.FilePdf + QStringLiteral(": ") + testo;
    // A paper not due because a payslip paid what it would pay is the expected answer, told as
    // information; anything else is a document not produced.
    if (RifiutoAtteso(k.Esito))
    {
        m_nonDovuti.append(riga);
        k.Esito = KVT_STAMPA_ESEGUITA;
    }
    else
        m_problemi.append(riga);
    return false;
}

bool TKVTStampaModuli::InviaDelMese(const TKVTStampe& stampe, SKVTChiaveStampa& k, const SKVTLavoroStampa& lavoro)
{
    QString messaggio;
    // The code is kept on the key: Esegui reads it to set a warning (nonzero) or stop the run (2
    // or above).
    k.CodiceEmail = InviaDocumento(k.Contratto, lavoro, stampe.FilePdf(), messaggio);
    if (k.CodiceEmail != 0)
    {
        // The paper is not lost: the PDF that was to go with the mail is kept, and the office can
        // hand it over or send it itself.
        QString salvato;
        // The PDF's path is added to the problem line only when the runner gave one and a file is
        // there.
        if (!stampe.FilePdf().isEmpty() && QFileInfo(stampe.FilePdf()).isFile())
            salvato = QStringLiteral(". Il file PDF è stato salvato: ") + QDir::toNativeSeparators(stampe.FilePdf());
        m_problemi.append(QStringLiteral("Codice: ") + k.Chiave + PerChi(k.Contratto) + QStringLiteral(" - ") +
                          lavoro.Richiesta.FilePdf + QStringLiteral(" non inviato: ") + messaggio + salvato);
        // A mail not sent is a warning of the run, whatever the key's later months send.
        k.Avvisi = true;
    }
    // Codes 0 and 1 let the key's next months go on; 2 and above stop them, and Esegui then ends
    // the run.
    return k.CodiceEmail < 2;
}

bool TKVTStampaModuli::StampaMese(SKVTGiroStampa& giro, SKVTChiaveStampa& k, int mese, int anno)
{
    // The month is bounded only to build the date. For February of a leap year, 1 + 28 days gives
    // the 29th, the month's last day.
    const QDate primo(anno, qBound(1, mese, 12), 1);
    const QDate dataMese = primo.addDays(primo.daysInMonth() - 1);
    // An empty counter means the print data could not be stored: the key fails with -1, which ends
    // the run. Privacy keys pass a fixed day in place of the month's end.
    const QString contatore = giro.Stampe.CalcolaDatiStampa(m_opzioni.DataStampa, Intero(m_opzioni.AnnoCud, 0),
                                                            k.Privacy ? QDate(1900, 1, 1) : dataMese, k.Chiave);
    if (contatore.isEmpty())
    {
        k.Esito = KVT_STAMPA_ERRORE;
        Riga(QStringLiteral("ERRORE: dati di stampa non memorizzati"));
        m_problemi.append(QStringLiteral("Codice: ") + k.Chiave + QStringLiteral(" - dati di stampa non memorizzati"));
        return false;
    }
    // Reloaded each month at the month's last day, so the mailing choice and ModCalcoloContributi
    // are those of the revision in force that month.
    k.Contratto = k.Privacy ? InizializzaDatiContratto() : TKVTContratti().CaricaCompleto(k.Chiave, dataMese, -1, false);

    bool email = false;
    // The designer overrides any mode and never mails, since `email` stays false.
    const QString modo = giro.Designer ? KVT_MODO_DESIGNER
                                       : ModoUscita(giro.Tipo, k.Contratto.TipoComunicazioni, k.Privacy, k.Anteprima,
                                                    giro.PrimoLavoro, email);
    const bool pdf = modo == KVT_MODO_PDF || modo == KVT_MODO_PDF_APRI;
    QString cartella;
    if (pdf && !CartellaDellaChiave(giro, k, cartella))
        return false;

    const SKVTLavoroStampa lavoro = LavoroDelMese(k, modo, pdf, cartella, mese, anno);
    k.Esito = giro.Stampe.EseguiStampa(contatore, lavoro.Richiesta);
    // Cleared after the run's first job, so only that one gets the print dialog in paper mode.
    giro.PrimoLavoro = false;
    bool senzaCedolino = false;
    if (!EsitoDelMese(giro.Stampe, k, lavoro, mese, anno, senzaCedolino))
        return false;
    // Counts only PDFs the runner reports writing, not empty payslip months.
    if (!senzaCedolino && pdf && !giro.Stampe.FilePdf().isEmpty())
    {
        // The folder the end message offers: the contract's own when every file went there, the
        // PDF folder when they went to several.
        const QString scritta = QFileInfo(giro.Stampe.FilePdf()).absolutePath();
        // Example: two files written in folder A leave A; a third written in folder B switches to
        // the run's PDF root.
        m_cartellaPdf = m_pdfScritti == 0 || m_cartellaPdf == scritta ? scritta : giro.Radice;
        ++m_pdfScritti;
    }
    // Sends only in mail mode and only for a month that had a payslip; otherwise the key goes on
    // with its next month.
    return !(email && !senzaCedolino) || InviaDelMese(giro.Stampe, k, lavoro);
}

void TKVTStampaModuli::StampaChiave(SKVTGiroStampa& giro, SKVTChiaveStampa& k)
{
    k.Validita = ValiditaDellaChiave(k.Modulo, k.Chiave);
    k.Contratto = InizializzaDatiContratto();
    // The month loop ignores AnnoA and MeseA: it counts giro.Mesi months from the first. Example:
    // start at month 11 with 3 months gives 11, 12, then 1 of the next year.
    int mese = m_opzioni.MeseDa;
    int anno = Intero(m_opzioni.AnnoDa, 1900);
    for (int n = 0; n < giro.Mesi; ++n)
    {
        if (!StampaMese(giro, k, mese, anno))
            break;
        if (++mese > 12)
        {
            mese = 1;
            ++anno;
        }
        // Lets the interface handle pending events between months, so the progress window stays
        // responsive during a long period.
        KVTInterazione().ElaboraMessaggi();
    }
    // k.Contratto holds the last month's contract, whose names label the line.
    if (!k.MesiVuoti.isEmpty())
        m_vuoti.append(QStringLiteral("Contratto ") + k.Chiave + PerChi(k.Contratto) + QStringLiteral(": ") +
                       k.MesiVuoti.join(QStringLiteral(", ")));
}

// Returns true only when the run ends with no warnings and no cancel; empty lists return true at
// once after the reset, with no log and no message.
bool TKVTStampaModuli::Esegui(const QStringList& moduli, const QStringList& chiavi)
{
    m_righe.clear();
    m_problemi.clear();
    m_vuoti.clear();
    m_nonDovuti.clear();
    m_fileLog.clear();
    m_rifiutoRegistrato = false;
    m_sostituisci = -1;
    if (moduli.isEmpty() || chiavi.isEmpty())
        return true;
    if (Rifiutata())
        return false;

    const QDateTime inizio = QDateTime::currentDateTime();
    m_cartellaPdf.clear();
    m_pdfScritti = 0;
    SKVTGiroStampa giro;
    // Example of a period: from month 11 of one year to month 2 of the next gives 1 × 12 + (2 −
    // 11) + 1 = 4 months.
    giro.Mesi = m_opzioni.Periodo ? (Intero(m_opzioni.AnnoA, 0) - Intero(m_opzioni.AnnoDa, 0)) * 12 +
                                        (m_opzioni.MeseA - m_opzioni.MeseDa) + 1
                                  : 1;
    // The designer is opened only for one document, one key and one month; otherwise the option is
    // ignored.
    giro.Designer = m_opzioni.Designer && moduli.size() == 1 && chiavi.size() == 1 && giro.Mesi == 1;
    giro.Tipo = m_opzioni.TipoStampa;
    // The designer writes no paper, so the printer check is skipped for it.
    if (!giro.Designer && !StampanteDisponibile(giro))
        return false;

    // The window is owned by this local pointer; m_progresso only borrows it and is cleared before
    // return, since Riga would otherwise reach it after it is gone.
    std::unique_ptr<IKVTProgresso> progresso = KVTInterazione().NuovoProgresso();
    m_progresso = progresso.get();
    // One step per document and key pair; months are not counted.
    m_progresso->Avvia(QStringLiteral("GESTIONE STAMPE"), static_cast<int>(moduli.size() * chiavi.size()));
    bool avvisi = false;
    bool annullato = false;
    bool fine = false;
    // An alias: the list lives in m_nonRaggiunti, which Termina reads.
    QStringList& lasciati = m_nonRaggiunti; // what a run ended early did not reach
    lasciati.clear();

    for (qsizetype indiceModulo = 0; indiceModulo < moduli.size() && !fine; ++indiceModulo)
    {
        const QString& modulo = moduli.at(indiceModulo);
        Riga(QStringLiteral("Modulo: ") + modulo);
        for (qsizetype k = 0; k < chiavi.size() && !fine; ++k)
        {
            const QString& chiave = chiavi.at(k);
            const QString avvio =
                QStringLiteral("Codice: ") + chiave + QStringLiteral(" - Avviata la generazione dei report");
            // A false from Avanza is the user's cancel: the key being started and all later keys
            // of this document are listed as not reached.
            if (!m_progresso->Avanza(avvio))
            {
                annullato = true;
                fine = true;
                lasciati.append(modulo + QStringLiteral(": ") + chiavi.mid(k).join(QStringLiteral(", ")));
                Riga(QStringLiteral("OPERAZIONE ANNULLATA DALL'UTENTE prima del codice ") + chiave);
                break;
            }
            Riga(avvio);
            // A key the user declines is skipped with no result and no warning.
            if (modulo == QLatin1String("sportello_immigrazione") && !SportelloConfermato(chiave))
                continue;

            SKVTChiaveStampa esito;
            esito.Modulo = modulo;
            esito.Chiave = chiave;
            esito.Privacy = modulo == kPrivacy;
            // A preview only when one key and one month are printed, and only for the first
            // document of the list.
            esito.Anteprima = chiavi.size() == 1 && giro.Mesi == 1 && indiceModulo == 0;
            StampaChiave(giro, esito);
            // Warnings come from a folder or mail problem, a result left other than success, or
            // any mail code other than 0.
            if (esito.Avvisi || esito.Esito != KVT_STAMPA_ESEGUITA || esito.CodiceEmail != 0)
                avvisi = true;
            // The run stops on a runner error, a cancel in the runner or a mail that could not go
            // out; keys after the current one are listed as not reached.
            if (esito.Esito == KVT_STAMPA_ERRORE || esito.Esito == KVT_STAMPA_ANNULLATA || esito.CodiceEmail >= 2)
            {
                fine = true;
                if (k + 1 < chiavi.size())
                    lasciati.append(modulo + QStringLiteral(": ") + chiavi.mid(k + 1).join(QStringLiteral(", ")));
                if (esito.CodiceEmail >= 2)
                    Riga(QStringLiteral("OPERAZIONE INTERROTTA: l'invio delle e-mail non è possibile"));
                else
                    KVTInterazione().Pausa(2000);
            }
        }
        // Every later document is listed with all its keys.
        if (fine)
        {
            for (qsizetype altro = indiceModulo + 1; altro < moduli.size(); ++altro)
                lasciati.append(moduli.at(altro) + QStringLiteral(": ") + chiavi.join(QStringLiteral(", ")));
        }
    }
    if (!lasciati.isEmpty())
    {
        Riga(QStringLiteral("Codici non elaborati:"));
        for (const QString& l : lasciati)
            Riga(QStringLiteral("  ") + l);
    }
    // Called with the progress window still open, since Termina closes it with the outcome.
    Termina(inizio, avvisi, annullato);
    m_progresso = nullptr;
    return !avvisi && !annullato;
}

void TKVTStampaModuli::Termina(const QDateTime& inizio, bool avvisi, bool annullato)
{
    QString esito;
    // Warnings outrank a cancel: a run cancelled after a failure ends "CON AVVISI".
    if (avvisi)
    {
        Riga(QStringLiteral("RIEPILOGO - documenti non prodotti o non inviati: ") + QString::number(m_problemi.size()));
        for (const QString& p : m_problemi)
            Riga(QStringLiteral("  ") + p);
        esito = QStringLiteral("Operazione TERMINATA CON AVVISI");
    }
    else if (annullato)
    {
        esito = QStringLiteral("Operazione ANNULLATA DALL'UTENTE");
    }
    else
    {
        esito = QStringLiteral("Operazione TERMINATA CON SUCCESSO");
    }
    const QString cartella = QDir::toNativeSeparators(m_cartellaPdf);
    const QString pdf = m_pdfScritti == 0 ? QString()
                        : m_pdfScritti == 1
                            ? QStringLiteral("Il file PDF è stato salvato nella cartella:\r\n") + cartella
                            : QStringLiteral("I %1 file PDF sono stati salvati nella cartella:\r\n").arg(m_pdfScritti) +
                                  cartella;
    if (m_pdfScritti > 0)
        Riga(QStringLiteral("File PDF salvati: %1, nella cartella %2").arg(m_pdfScritti).arg(cartella));
    Riga(esito);
    m_progresso->Termina(esito);
    // Saved after the outcome line so the log holds it; an empty name means it was not saved.
    m_fileLog = KVTSalvaLogEsecuzione(QStringLiteral("LogStampa_"), inizio, m_righe);
    const auto apriCartella = [&](const QString& domanda, TKVTTipoMessaggio tipo)
    {
        if (KVTInterazione().DomandaPredefinitaSi(domanda, tipo))
            ApriConIlSistema(m_cartellaPdf, true);
    };
    // Up to kProblemiMostrati lines of a list, then how many more the log holds.
    const auto elenco = [](const QStringList& righe)
    {
        // Example: 13 lines show the first 10 followed by "… e altri 3".
        QString testo = righe.mid(0, kProblemiMostrati).join(QStringLiteral("\r\n"));
        if (righe.size() > kProblemiMostrati)
            testo += QStringLiteral("\r\n… e altri ") + QString::number(righe.size() - kProblemiMostrati);
        return testo;
    };
    // The months of the period without a payslip, and the papers not due because a payslip paid
    // what they would pay: information, not a failure.
    QString vuoti = m_vuoti.isEmpty() ? QString() : QStringLiteral("Nessun cedolino per:\r\n") + elenco(m_vuoti);
    if (!m_nonDovuti.isEmpty())
        vuoti += (vuoti.isEmpty() ? QString() : QStringLiteral("\r\n\r\n")) +
                 QStringLiteral("Documenti non stampati perché non dovuti:\r\n") + elenco(m_nonDovuti);
    // Without warnings: the folder question when PDFs were written, else an information message
    // only when there are empty months or papers not due, else nothing.
    if (!avvisi)
    {
        if (m_pdfScritti > 0)
            apriCartella(esito + QStringLiteral(".\r\n\r\n") + (vuoti.isEmpty() ? QString() : vuoti + QStringLiteral("\r\n\r\n")) +
                             pdf + QStringLiteral("\r\n\r\nAprire la cartella?"),
                         TKVTTipoMessaggio::Informazione);
        else if (!vuoti.isEmpty())
            KVTInterazione().Messaggio(esito + QStringLiteral(".\r\n\r\n") + vuoti, TKVTTipoMessaggio::Informazione);
        return;
    }

    // With warnings the message lists the failures first, then the codes not reached, the
    // information lists and the PDF line.
    QString domanda = esito + QStringLiteral(".\r\n\r\n");
    domanda += elenco(m_problemi);
    // A run stopped early names what it did not reach.
    if (!m_nonRaggiunti.isEmpty())
        domanda += QStringLiteral("\r\n\r\nLa stampa si è interrotta prima di questi codici, per i quali non è stato "
                                  "prodotto né inviato nulla:\r\n") +
                   elenco(m_nonRaggiunti);
    if (!vuoti.isEmpty())
        domanda += QStringLiteral("\r\n\r\n") + vuoti;
    if (!pdf.isEmpty())
        domanda += QStringLiteral("\r\n\r\n") + pdf;
    // With no log to offer, the summary is shown as an error with no question.
    if (m_fileLog.isEmpty())
    {
        KVTInterazione().Messaggio(domanda + QStringLiteral("\r\n\r\nERRORE: il file di LOG non è stato salvato nella "
                                                            "cartella Log del programma"),
                                   TKVTTipoMessaggio::Errore);
    }
    else if (KVTInterazione().DomandaPredefinitaSi(domanda + QStringLiteral("\r\n\r\nVisualizzare il file di LOG?"),
                                                   TKVTTipoMessaggio::Errore))
        ApriConIlSistema(m_fileLog, false);
    // Asked separately after the log question, so the PDF folder is still offered in a run with
    // warnings.
    if (m_pdfScritti > 0)
        apriCartella(QStringLiteral("Aprire la cartella dei file PDF salvati?\r\n") + cartella,
                     TKVTTipoMessaggio::Informazione);
}
