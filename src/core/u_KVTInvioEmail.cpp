/*
 * Reads and writes the office's mail settings as named rows of tb_ParametriSistema, picks the
 * folder for PDF files, and sends one mail over SMTP through libcurl. LeggiParametriEmail converts
 * the stored texts and deciphers the password; ScriviParametriEmail enciphers it and writes all
 * seven rows in one transaction, storing any new cipher keys in the settings file alongside.
 * SpedisciEmail checks recipients, sender, settings, subject and attachment before any connection
 * is made, then builds the envelope, the headers and a MIME body for libcurl. Every outcome is
 * returned as a coded text, never as an exception.
 */
#include "u_KVTInvioEmail.h"

#include "u_KVTDatabase.h"
#include "u_KVTIni.h"
#include "u_KVTPermessi.h"
#include "u_KVTUtils.h"
#include "u_PasswordEncryptDecrypt.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUuid>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace
{
Q_LOGGING_CATEGORY(lcEmail, "gruv.email")

const QString kPathPDF = QStringLiteral("PathPDF");
// Row names matched exactly against Descrizione when reading and used as Descrizione when writing;
// a row with any other name is ignored by LeggiParametriEmail.
const QString kServer = QStringLiteral("SMTPServer");
const QString kPorta = QStringLiteral("SMTPPort");
const QString kUtente = QStringLiteral("SMTPUser");
const QString kPassword = QStringLiteral("SMTPPassword");
const QString kAutenticazione = QStringLiteral("SMTPAuthentication");
const QString kTipoAutenticazione = QStringLiteral("SMTPAuthenticationType");

// Source name passed to the permission check and the character refusal, so their messages and log
// lines name this module.
const QString kSorgente = QStringLiteral("TKVTInvioEmail");
const QString kSezioneCifratura = QStringLiteral("CIFRATURA");

// Parses a stored whole number after trimming, base 10 only: " 587 " gives 587, while "0x24" or ""
// throws EKVTConversione naming the setting.
int Intero(const QString& nome, const QString& valore)
{
    bool ok = false;
    const int n = valore.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EKVTConversione(
            QStringLiteral("'%1' non è un valore intero valido (%2)").arg(valore, nome).toStdString());
    return n;
}

// Accepts "true" or "false" in any case, otherwise any number, zero meaning false: "TRUE" gives
// true, "0" false, "-1" and "1.5" true; "yes" throws.
bool Booleano(const QString& nome, const QString& valore)
{
    const QString t = valore.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok)
        throw EKVTConversione(
            QStringLiteral("'%1' non è un valore booleano valido (%2)").arg(valore, nome).toStdString());
    return n != 0;
}

// Folder name appended to the program folder when nothing else is set; KVTPreparaCartellaPDF also
// compares against it to know the default is in use.
const QString kCartellaPDFPredefinita = QStringLiteral("PDF");

bool CartellaEsistente(const QString& percorso)
{
    return !percorso.isEmpty() && QFileInfo(percorso).isDir();
}

bool HaInterruzioni(const QString& testo)
{
    return testo.contains(u'\r') || testo.contains(u'\n');
}

// Only characters 0x20 to 0x7E pass, so a tab, a line break or any accented letter fails; the
// empty text passes.
bool SoloAsciiStampabile(const QString& testo)
{
    for (const QChar c : testo)
    {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

/// A header text in RFC 2047 encoded words (UTF-8, base64), each word short enough for a mail
/// line and never splitting a character.
QByteArray ParoleCodificate(const QString& testo)
{
    QByteArray risultato;
    QByteArray pezzo;
    // Closes the current word: empty pieces are skipped and words after the first are separated by
    // a space, as the encoded-word format requires between words.
    auto chiudi = [&]()
    {
        if (pezzo.isEmpty())
            return;
        if (!risultato.isEmpty())
            risultato += ' ';
        risultato += "=?UTF-8?B?" + pezzo.toBase64() + "?=";
        pezzo.clear();
    };
    for (qsizetype n = 0; n < testo.size(); ++n)
    {
        QString carattere(testo.at(n));
        // A surrogate pair is taken as one character so its four UTF-8 bytes never land in two
        // different words.
        if (testo.at(n).isHighSurrogate() && n + 1 < testo.size())
            carattere += testo.at(++n);
        const QByteArray byte = carattere.toUtf8();
        // 45 raw bytes become 60 base64 characters, plus the 12 of the prefix and suffix, so a
        // word is at most 72 characters. With "è" (2 bytes) repeated, the first word holds 22 of
        // them (44 bytes) and the 23rd starts a second word.
        if (pezzo.size() + byte.size() > 45)
            chiudi();
        pezzo += byte;
    }
    chiudi();
    return risultato;
}

QByteArray Oggetto(const QString& oggetto)
{
    // A subject containing "=?" is encoded even when plain ASCII, because mail readers could
    // otherwise decode that text as an encoded word.
    if (SoloAsciiStampabile(oggetto) && !oggetto.contains(QLatin1String("=?")))
        return oggetto.toLatin1();
    return ParoleCodificate(oggetto);
}

/// "Name" <address>, the name quoted or encoded as the mail headers need.
QByteArray Casella(const QString& nome, const QString& indirizzo)
{
    QByteArray parteNome;
    if (SoloAsciiStampabile(nome) && !nome.contains(QLatin1String("=?")))
    {
        // Backslashes are doubled before quotes are escaped, so the escape added for a quote is
        // not doubled again: Rossi "A" becomes "Rossi \"A\"".
        QString quotato = nome;
        quotato.replace(u'\\', QStringLiteral("\\\\"));
        quotato.replace(u'"', QStringLiteral("\\\""));
        parteNome = '"' + quotato.toLatin1() + '"';
    }
    else
    {
        parteNome = ParoleCodificate(nome);
    }
    // The address goes in as Latin-1; callers pass addresses that passed IndirizzoEmailValido,
    // which admits ASCII only, so the conversion is exact.
    return parteNome + " <" + indirizzo.toLatin1() + '>';
}

/// The body as CR LF lines.
QByteArray Righe(const QString& corpo)
{
    QString testo = corpo;
    // Order matters: CR LF is first folded to LF so it is not doubled later, then lone CRs become
    // LF, then every LF becomes CR LF. "a\r\nb\rc\nd" becomes "a\r\nb\r\nc\r\nd".
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    testo.replace(u'\r', u'\n');
    testo.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return testo.toUtf8();
}

/// The host part of the server URL; empty when the setting is not a plain host name or
/// address.
QString Host(const QString& server)
{
    const QString s = server.trimmed();
    // Letters, digits, dots, hyphens and underscores, starting and ending with a letter or digit;
    // an IPv4 address also matches here. Anything with a scheme, path, port or user part fails, so
    // the URL built later holds only the scheme, this host and the port.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9._-]*[A-Za-z0-9])?$"));
    static const QRegularExpression ipv6(QStringLiteral("^\\[?([0-9A-Fa-f:.]+)\\]?$"));
    if (nome.match(s).hasMatch())
        return s;
    const QRegularExpressionMatch m = ipv6.match(s);
    // Hex digits, colons and dots with optional brackets, accepted only when a colon is present,
    // and returned bracketed for the URL: "::1" and "[::1]" both give "[::1]".
    if (m.hasMatch() && m.captured(1).contains(u':'))
        return u'[' + m.captured(1) + u']';
    return QString();
}

QString NomeAllegato(const QString& percorso)
{
    // Only the file name travels in the part header; control characters, quotes and backslashes
    // become "_" so the quoted name cannot be broken.
    QString nome = QFileInfo(percorso).fileName();
    for (QChar& c : nome)
    {
        if (c.unicode() < 0x20 || c == u'"' || c == u'\\')
            c = u'_';
    }
    return nome;
}

QByteArray TipoAllegato(const QString& percorso)
{
    // The suffix is compared ignoring case, so "ricevuta.PDF" is also sent as application/pdf.
    return QFileInfo(percorso).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0
               ? QByteArrayLiteral("application/pdf")
               : QByteArrayLiteral("application/octet-stream");
}

/// The certificate file for the server check: EMAIL / FileCA of the settings file (a relative
/// path is taken from the program folder); empty for the system's certificates.
QString FileCertificati()
{
    const QString file = LeggiIni(FileIni(), QStringLiteral("EMAIL"), QStringLiteral("FileCA"));
    // An absolute path is used unchanged; a relative one is appended to CartellaApplicazione() as
    // is, with no separator inserted here.
    if (file.isEmpty() || QDir::isAbsolutePath(file))
        return file;
    return CartellaApplicazione() + file;
}

/// Why the SMTP conversation failed, in words the office can act on; empty when the library says
/// nothing more precise than a failure.
QString MotivoErroreSMTP(CURLcode esito)
{
    // Only codes with a reason an office can act on are translated; any other failure still gives
    // code 2, just without the bracketed reason.
    switch (esito)
    {
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("il server ha rifiutato il nome utente o la password");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("server SMTP non trovato");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("il server SMTP non risponde all'indirizzo e alla porta indicati");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("il server SMTP non ha risposto in tempo");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("il server non offre la connessione protetta TLS");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("il certificato del server non è riconosciuto");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("connessione protetta non riuscita");
    default:
        return QString();
    }
}

void InizializzaCurl()
{
    // call_once makes the process-wide libcurl initialisation happen once, even when several
    // threads send at the same time.
    static std::once_flag fatto;
    std::call_once(fatto, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Deleters that let unique_ptr free each libcurl object on every return path, early returns and
// exceptions included.
struct LiberaCurl
{
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct LiberaMime
{
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct LiberaLista
{
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

/// A list of header or recipient lines owned by the sending.
class ListaCurl
{
  public:
    void Aggiungi(const QByteArray& riga)
    {
        // curl_slist_append returns the head of the list, the same pointer once the list is not
        // empty, or null when it ran out of memory, leaving the old list intact.
        curl_slist* nuova = curl_slist_append(m_lista.get(), riga.constData());
        if (!nuova)
            throw std::bad_alloc();
        // release before reset: reset on the same pointer would otherwise free the list that was
        // just extended.
        m_lista.release();
        m_lista.reset(nuova);
    }
    curl_slist* Dati() const { return m_lista.get(); }

  private:
    std::unique_ptr<curl_slist, LiberaLista> m_lista;
};
} // namespace

QString TestoEsitoEmail(TKVTEsitoEmail esito)
{
    switch (esito)
    {
    case TKVTEsitoEmail::Inviata:
        return QStringLiteral("0:E-mail inviata correttamente");
    case TKVTEsitoEmail::DestinatarioNonValido:
        return QStringLiteral("1:ERRORE: l'indirizzo e-mail del datore di lavoro non è presente o non è corretto");
    case TKVTEsitoEmail::ConnessioneNonRiuscita:
        // Breaks to the shared fallback below, which also answers any value outside the four
        // listed.
        break;
    case TKVTEsitoEmail::AziendaNonValida:
        return QStringLiteral("3:ERRORE: l'indirizzo e-mail dell'azienda non è presente o non è corretto");
    }
    return QStringLiteral("2:ERRORE: Connessione SMTP non riuscita");
}

QString TestoEmailCredenzialiInChiaro()
{
    return QStringLiteral("2:ERRORE: il server SMTP richiede l'autenticazione ma la connessione non è protetta: "
                          "scegliere una connessione SSL o TLS, le credenziali non vengono inviate in chiaro");
}

QString TestoEmailOggettoNonValido()
{
    return QStringLiteral("2:ERRORE: l'oggetto dell'e-mail non può contenere interruzioni di riga");
}

QString TestoEmailServerNonImpostato()
{
    return QStringLiteral("2:ERRORE: nessun server di posta (SMTP) è impostato: lo imposta l'amministratore in "
                          "Strumenti › E-mail");
}

QString TestoEmailAllegatoNonLeggibile()
{
    return QStringLiteral("2:ERRORE: il file da allegare non esiste o non è leggibile");
}

bool IndirizzoEmailValido(const QString& indirizzo)
{
    static const QRegularExpression formato(
        QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
                       "@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    // 254 characters at most; the local part is dot-separated atoms of letters, digits and the
    // listed symbols, the domain is labels that neither start nor end with a hyphen. Quoted local
    // parts, IP literals and non-ASCII characters all fail, and "a@localhost" passes.
    return indirizzo.size() <= 254 && formato.match(indirizzo).hasMatch();
}

QStringList IndirizziEmail(const QString& elenco, bool* valido)
{
    QStringList indirizzi;
    bool ok = true;
    for (const QString& voce : elenco.split(u','))
    {
        const QString indirizzo = voce.trimmed();
        if (indirizzo.isEmpty())
            continue;
        if (!IndirizzoEmailValido(indirizzo))
            ok = false;
        indirizzi.append(indirizzo);
    }
    if (valido)
        *valido = ok && !indirizzi.isEmpty();
    return indirizzi;
}

bool SalvaParametroSistema(const QString& nome, const QString& valore)
{
    // The settings of the whole office, ADMIN's password among them.
    if (!KVTModificaConsentita(TKVTAmbito::TabelleSistema, kSorgente, QStringLiteral("PARAMETRI DI SISTEMA")))
        return false;
    if (KVTRifiutaCaratteriNonAmmessi({{QStringLiteral("Nome del parametro"), nome},
                                       {QStringLiteral("Valore del parametro"), valore}},
                                      kSorgente, QStringLiteral("ERRORE - PARAMETRI DI SISTEMA: Salvataggio parametro"),
                                      QStringLiteral("Il parametro non è stato salvato.")))
        return false;
    auto db = NuovoDatabase();
    if (!db->Query(QStringLiteral("UPDATE tb_ParametriSistema SET Valore = ? WHERE Descrizione = ?"), 1, {valore, nome}))
        return false;
    // No row changed means no row with this name existed, so one is inserted; a failed UPDATE
    // stops before any INSERT.
    if (db->RigheInteressate() > 0)
        return true;
    return db->Query(QStringLiteral("INSERT INTO tb_ParametriSistema (Descrizione, Valore) VALUES (?, ?)"), 1,
                     {nome, valore});
}

SKVTParametriEmail LeggiParametriEmail()
{
    SKVTParametriEmail p = InizializzaParametriEmail();
    auto db = NuovoDatabase();
    // When the table cannot be opened the defaults of InizializzaParametriEmail come back
    // unchanged, with no error.
    if (!db->Apri(QStringLiteral("SELECT * FROM tb_ParametriSistema")))
        return p;
    // Rows are applied in the order read, so with two rows of the same name the last one wins; a
    // conversion or deciphering error stops the loop and propagates.
    for (db->First(); !db->Eof(); db->Next())
    {
        const QString nome = db->FieldByName(QStringLiteral("Descrizione")).AsString();
        const QString valore = db->FieldByName(QStringLiteral("Valore")).AsString();
        if (nome == kPathPDF)
            p.PathPDF = valore;
        else if (nome == kServer)
            p.SMTPServer = valore;
        else if (nome == kUtente)
            p.SMTPUser = valore;
        else if (nome == kPorta)
            p.SMTPPort = Intero(nome, valore);
        else if (nome == kTipoAutenticazione)
            p.SMTPAuthenticationType = Intero(nome, valore);
        else if (nome == kAutenticazione)
            p.SMTPAuthentication = Booleano(nome, valore);
        else if (nome == kPassword)
            p.SMTPPassword = DecifraPassword(valore, ChiavePasswordSMTP());
    }
    return p;
}

bool ScriviParametriEmail(const SKVTParametriEmail& parametri)
{
    if (!KVTModificaConsentita(TKVTAmbito::TabelleSistema, kSorgente, QStringLiteral("PARAMETRI E-MAIL")))
        return false;
    // The texts typed in the settings window, named as it names them. The password is
    // enciphered, so any character of it is stored as letters, but half a surrogate pair, which
    // has no UTF-8 of its own and would read back changed.
    if (KVTRifiutaCaratteriNonAmmessi({{QStringLiteral("Server"), parametri.SMTPServer},
                                       {QStringLiteral("Username"), parametri.SMTPUser},
                                       {QStringLiteral("Password"), parametri.SMTPPassword, 0, false, true},
                                       {QStringLiteral("Percorso salvataggio"), parametri.PathPDF}},
                                      kSorgente, QStringLiteral("ERRORE - PARAMETRI E-MAIL: Modifica parametri di invio"),
                                      QStringLiteral("I parametri delle e-mail non sono stati salvati.")))
        return false;
    // The password is enciphered before anything is written, with this installation's keys
    // (random ones for a settings file that has none yet), and the seven rows are one unit of
    // work: a refused row leaves every setting as it was.
    const SKVTChiaviCifratura chiavi = KVTChiaviCifratura();
    // Enciphered once, before the transaction, with the keys that will be in force after the
    // commit, whether existing or just generated.
    const QString password =
        TPasswordEncryptDecrypt(chiavi.TestoChiave).CifraTestoUnicode(parametri.SMTPPassword, chiavi.ChiaveSMTP);
    TKVTTransazione transazione;
    // && stops at the first refused row, leaving the rest unwritten, and the function returns
    // without Commit.
    const bool scritti = SalvaParametroSistema(kPathPDF, parametri.PathPDF) &&
                         SalvaParametroSistema(kServer, parametri.SMTPServer) &&
                         SalvaParametroSistema(kPorta, QString::number(parametri.SMTPPort)) &&
                         SalvaParametroSistema(kUtente, parametri.SMTPUser) &&
                         SalvaParametroSistema(kPassword, password) &&
                         SalvaParametroSistema(kAutenticazione, TKVTDatabase::BoolStr(parametri.SMTPAuthentication)) &&
                         SalvaParametroSistema(kTipoAutenticazione, QString::number(parametri.SMTPAuthenticationType));
    if (!scritti)
        return false;
    if (!chiavi.Nuove)
    {
        transazione.Commit();
        return true;
    }
    // New keys go into the settings file together with the password they encipher: the row
    // stored before under the historical keys is replaced in this same unit of work.
    const QString testoPrima = LeggiIni(FileIni(), kSezioneCifratura, QStringLiteral("TestoChiave"));
    // The old keys are read before the new ones are written, so both failure paths below can put
    // them back.
    const QString smtpPrima = LeggiIni(FileIni(), kSezioneCifratura, QStringLiteral("ChiaveSMTP"));
    if (!KVTScriviChiaviCifratura(chiavi.TestoChiave, chiavi.ChiaveSMTP))
    {
        // A partial write is undone by writing the previous keys back; the exception then leaves
        // without Commit.
        KVTScriviChiaviCifratura(testoPrima, smtpPrima);
        throw EKVTCifratura("impossibile scrivere le chiavi di cifratura nel file delle impostazioni: la password "
                            "non è stata salvata");
    }
    try
    {
        // The keys are already in the settings file, so a commit that fails must bring the file
        // back to the keys the stored password still uses.
        transazione.Commit();
    }
    catch (const EKVTDatabase&)
    {
        // Nothing was stored: the password of before stays readable with the keys of before.
        KVTScriviChiaviCifratura(testoPrima, smtpPrima);
        throw;
    }
    return true;
}

bool KVTRiscriviPasswordSMTP(TKVTLetturaSenzaMarca lettura)
{
    auto db = NuovoDatabase();
    if (!db->Apri(QStringLiteral("SELECT Valore FROM tb_ParametriSistema WHERE Descrizione = ?"), {kPassword}))
        return false;
    // No password row means nothing to rewrite, which counts as success.
    if (db->Eof())
        return true;
    const QString scritto = db->FieldByName(QStringLiteral("Valore")).AsString();
    QString riscritto;
    try
    {
        TPasswordEncryptDecrypt cifratura;
        const QString chiave = ChiavePasswordSMTP();
        // Deciphered as the given release read it and enciphered again under the same key, so only
        // the form of the stored text changes.
        riscritto = cifratura.CifraTestoUnicode(cifratura.DecifraTesto(scritto, chiave, lettura), chiave);
    }
    catch (const EKVTCifratura&)
    {
        // Damaged, it reads as damaged as before (LeggiParametriEmail says so).
        return true;
    }
    // An unchanged text is not written back, so running this twice writes at most once.
    return riscritto == scritto || SalvaParametroSistema(kPassword, riscritto);
}

QString CartellaPDF()
{
    const QString daIni = LeggiIni(FileIni(), QStringLiteral("STAMPE"), QStringLiteral("PathPDF"));
    // The settings file value is used only when it names an existing folder; the stored setting
    // after it is returned without any such check.
    if (CartellaEsistente(daIni))
        return daIni;
    const QString memorizzata = LeggiParametriEmail().PathPDF.trimmed();
    if (!memorizzata.isEmpty())
        return memorizzata;
    return CartellaApplicazione() + kCartellaPDFPredefinita;
}

QString KVTPreparaCartellaPDF(QString* errore)
{
    const QString cartella = CartellaPDF();
    // The program's own folder is made on the first PDF, readable by its owner only: the files
    // hold pay and tax codes. A folder the office chose is never created here.
    if (cartella == CartellaApplicazione() + kCartellaPDFPredefinita && !QFileInfo(cartella).isDir())
        CartellaRiservata(kCartellaPDFPredefinita);
    const QFileInfo info(cartella);
    if (info.isDir() && info.isWritable())
        return cartella;
    if (errore)
        *errore = QStringLiteral("ERRORE: impossibile salvare i PDF nella cartella \"%1\": la cartella non esiste o "
                                 "non è scrivibile. La cartella si imposta in Strumenti, E-mail, campo \"Percorso "
                                 "salvataggio\".")
                      .arg(QDir::toNativeSeparators(cartella));
    return QString();
}

QString SpedisciEmail(const QString& destinatari, const QString& oggetto, const QString& corpo, const QString& allegato,
                      const SKVTParametriEmail& parametri, const SKVTDatiAzienda& azienda)
{
    // Compared exactly with the marker, with no trimming; for the test the recipient check is
    // skipped and the office's address is used after it passes its own check.
    const bool test = destinatari == QStringView(KVT_DESTINATARIO_TEST);
    QStringList indirizzi;
    if (!test)
    {
        bool valido = false;
        indirizzi = IndirizziEmail(destinatari, &valido);
        if (!valido)
            return TestoEsitoEmail(TKVTEsitoEmail::DestinatarioNonValido);
    }

    // The office is the sender: its address must be valid and its name present, and neither
    // may break the mail headers.
    const QString mittente = azienda.Email.trimmed();
    const QString nomeMittente = azienda.RagioneSociale.trimmed();
    // The line-break check looks at the untrimmed name, so a trailing newline is refused even
    // though trimming would remove it.
    if (!IndirizzoEmailValido(mittente) || nomeMittente.isEmpty() || HaInterruzioni(azienda.RagioneSociale))
        return TestoEsitoEmail(TKVTEsitoEmail::AziendaNonValida);
    if (test)
        indirizzi = QStringList{mittente};

    // An install where nobody set the mail server yet: the office is told where to set it.
    if (parametri.SMTPServer.trimmed().isEmpty())
        return TestoEmailServerNonImpostato();
    // Authentication with type 0 is refused, so a user name and password are only ever sent over
    // TLS.
    const bool cifrata = parametri.SMTPAuthenticationType != 0;
    if (parametri.SMTPAuthentication && !cifrata)
        return TestoEmailCredenzialiInChiaro();
    if (HaInterruzioni(oggetto))
        return TestoEmailOggettoNonValido();
    if (!allegato.isEmpty())
    {
        const QFileInfo file(allegato);
        if (!file.isFile() || !file.isReadable())
            return TestoEmailAllegatoNonLeggibile();
    }
    const QString host = Host(parametri.SMTPServer);
    // Checks that need no connection come first, so bad settings are reported without touching the
    // network.
    if (host.isEmpty() || parametri.SMTPPort < 1 || parametri.SMTPPort > 65535)
    {
        qCWarning(lcEmail) << "Server SMTP non valido nelle impostazioni";
        return TestoEsitoEmail(TKVTEsitoEmail::ConnessioneNonRiuscita);
    }

    InizializzaCurl();
    std::unique_ptr<CURL, LiberaCurl> curl(curl_easy_init());
    if (!curl)
        return TestoEsitoEmail(TKVTEsitoEmail::ConnessioneNonRiuscita);
    CURL* c = curl.get();

    // Type 1 ("SSL") speaks TLS from the first byte; any other non-zero type starts in plain
    // text and must switch to TLS before anything else is said.
    const QString schema = parametri.SMTPAuthenticationType == 1 ? QStringLiteral("smtps") : QStringLiteral("smtp");
    const QByteArray url =
        (schema + QStringLiteral("://") + host + u':' + QString::number(parametri.SMTPPort)).toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Only SMTP and SMTPS are allowed on this handle.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // No signals, so the timeouts are safe to use from a thread other than the main one.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    // Together with the next line the transfer is abandoned when it moves less than 1 byte per
    // second for 60 seconds, after a connect limit of 20 s and a limit of 60 s per server reply.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     cifrata ? static_cast<long>(CURLUSESSL_ALL) : static_cast<long>(CURLUSESSL_NONE));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray certificati = QFile::encodeName(FileCertificati());
    if (!certificati.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, certificati.constData());
    // These byte arrays stay alive until curl_easy_perform returns, since libcurl receives only
    // their constData() pointers.
    const QByteArray utente = parametri.SMTPUser.toUtf8();
    const QByteArray password = parametri.SMTPPassword.toUtf8();
    if (parametri.SMTPAuthentication)
    {
        curl_easy_setopt(c, CURLOPT_USERNAME, utente.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }

    const QByteArray da = '<' + mittente.toLatin1() + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, da.constData());
    // libcurl keeps only a pointer to the slist, so both lists must outlive curl_easy_perform;
    // they are locals of this function for that reason.
    ListaCurl destinazioni;
    for (const QString& indirizzo : indirizzi)
        destinazioni.Aggiungi('<' + indirizzo.toLatin1() + '>');
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinazioni.Dati());

    // The sender's domain, the text after the first "@", completes the unique Message-ID.
    const QString dominio = mittente.section(u'@', 1);
    ListaCurl intestazioni;
    intestazioni.Aggiungi("Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    intestazioni.Aggiungi("From: " + Casella(nomeMittente, mittente));
    intestazioni.Aggiungi("Reply-To: " + mittente.toLatin1());
    intestazioni.Aggiungi("To: " + indirizzi.join(QStringLiteral(", ")).toLatin1());
    intestazioni.Aggiungi("Subject: " + Oggetto(oggetto));
    intestazioni.Aggiungi("Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' +
                          dominio.toLatin1() + '>');
    // For SMTP, libcurl takes these lines as the message headers and adds the MIME headers itself.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, intestazioni.Dati());

    std::unique_ptr<curl_mime, LiberaMime> messaggio(curl_mime_init(c));
    curl_mimepart* testo = curl_mime_addpart(messaggio.get());
    const QByteArray righe = Righe(corpo);
    curl_mime_data(testo, righe.constData(), static_cast<size_t>(righe.size()));
    curl_mime_type(testo, "text/plain; charset=UTF-8");
    // Quoted-printable keeps the UTF-8 body in 7-bit lines of limited length.
    curl_mime_encoder(testo, "quoted-printable");
    const QByteArray percorsoAllegato = QFile::encodeName(allegato);
    const QByteArray nomeAllegato = NomeAllegato(allegato).toUtf8();
    if (!allegato.isEmpty())
    {
        curl_mimepart* file = curl_mime_addpart(messaggio.get());
        // Checked again here because the file can vanish or become unreadable after the earlier
        // check; the return frees the MIME tree and the handle through their unique_ptr deleters.
        if (curl_mime_filedata(file, percorsoAllegato.constData()) != CURLE_OK)
            return TestoEmailAllegatoNonLeggibile();
        curl_mime_filename(file, nomeAllegato.constData());
        curl_mime_type(file, TipoAllegato(allegato).constData());
        curl_mime_encoder(file, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, messaggio.get());

    // The buffer must stay valid for as long as libcurl may write to it, which is the whole
    // curl_easy_perform call below.
    char errore[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errore);
    const CURLcode esito = curl_easy_perform(c);
    if (esito != CURLE_OK)
    {
        qCWarning(lcEmail).noquote() << "Invio e-mail non riuscito:" << curl_easy_strerror(esito) << errore;
        const QString motivo = MotivoErroreSMTP(esito);
        // A known reason is appended in brackets: CURLE_LOGIN_DENIED gives "2:ERRORE: Connessione
        // SMTP non riuscita (il server ha rifiutato il nome utente o la password)".
        return TestoEsitoEmail(TKVTEsitoEmail::ConnessioneNonRiuscita) +
               (motivo.isEmpty() ? QString() : QStringLiteral(" (") + motivo + u')');
    }
    return TestoEsitoEmail(TKVTEsitoEmail::Inviata);
}
