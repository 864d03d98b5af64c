/*
 * Small helpers for numbers written with a dot, key=value lookups, dates and times parsed from
 * typed text, and checks on field texts before they are stored or printed. KVTCaratteriNonAmmessi
 * and KVTTestoTroppoLungo return the first problem found as a message, or an empty string when all
 * texts pass. The KVTRifiuta functions hand such a message to Rifiuta, which shows the error box
 * and writes a level-99 log line. KVTDataDaTesto tries fixed patterns and then KVTDataDigitata,
 * whose accepted forms KVTMessaggioDataOraNonValida describes to the user.
 */
#include "u_KVTUtils.h"

#include "u_KVTCaratteriStampa.h"
#include "u_KVTDate.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
QStringList Righe(const QString& testo)
{
    // Each of CRLF, CR and LF ends one line, so "a\r\nb" gives two lines, not three.
    static const QRegularExpression fineRiga(QStringLiteral("\r\n|\r|\n"));
    return testo.split(fineRiga);
}
} // namespace

QString NumeroSQL(double valore)
{
    // QString::number does not use the locale, so the decimal mark is always a dot; 15 significant
    // digits, exponent form for very large or small values.
    return QString::number(valore, 'g', 15);
}

QString NumeroConPunto(double valore)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The default locale may write a decimal comma; omitting group separators keeps 1234.5 from
    // becoming "1.234.5" after the replace.
    return locale.toString(valore, 'g', 15).replace(u',', u'.');
}

QString VirgolaInPunto(const QString& testo)
{
    return QString(testo).replace(u',', u'.');
}

double TroncaDecimali(double valore, int decimali)
{
    const double scala = std::pow(10.0, decimali);
    double scalato = valore * scala;
    // A scaled value that differs from a whole number only in its last binary digits
    // (6.1 x 10000 = 60999.999999999993) stands for that whole number: the amount typed or
    // computed was 6.1, not something below it.
    const double intero = std::round(scalato);
    // The tolerance grows with the magnitude: 64 units of the last place relative to the scaled
    // value, and at least that much near zero.
    if (std::fabs(scalato - intero) <= 64 * std::numeric_limits<double>::epsilon() * std::fmax(1.0, std::fabs(scalato)))
        scalato = intero;
    // Example: 2.349 with 2 decimals scales to 234.9, floor gives 234, the result is 2.34.
    return std::floor(scalato) / scala;
}

QString CampoTesto(const QString& testo, const QString& separatore, int n)
{
    QString t = testo;
    if (!separatore.isEmpty())
        t.replace(separatore, QStringLiteral("\n"));
    // The text's own line breaks also separate fields, besides the separator.
    const QStringList campi = Righe(t);
    // A negative or too large index gives a null string.
    if (n < 0 || n >= campi.size())
        return QString();
    return campi.at(n);
}

QString ValoreDaLista(const QString& nome, const QString& lista)
{
    for (const QString& riga : Righe(lista))
    {
        const qsizetype uguale = riga.indexOf(u'=');
        // Only the part before the first "=" is the name, matched ignoring case; the value is
        // everything after it, untrimmed, and the first matching line wins.
        if (uguale >= 0 && riga.left(uguale).compare(nome, Qt::CaseInsensitive) == 0)
            return riga.mid(uguale + 1);
    }
    return QString();
}

QString ValoreParametro(const QString& nome, const QString& testo, const QString& separatore)
{
    QString t = testo;
    // Turning the separator into line feeds lets ValoreDaLista read "a=1;b=2" with separator ";"
    // as two lines.
    if (!separatore.isEmpty())
        t.replace(separatore, QStringLiteral("\n"));
    return ValoreDaLista(nome, t);
}

QVariant ValoreSe(bool condizione, const QVariant& primo, const QVariant& secondo)
{
    return condizione ? primo : secondo;
}

SKVTInfoData CalcolaInfoData(const QDate& data)
{
    TKVTDate date(1);
    return date.InfoData(data);
}

QDate KVTDataDaScrivere(const QDate& data)
{
    return data.isValid() ? data : DataNulla();
}

QVariantList KVTTestiVuoti(QVariantList valori)
{
    for (QVariant& v : valori)
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QStringLiteral("");
    return valori;
}

QString KVTColonnaOrdine(const QString& voce, const QStringList& colonne)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z_]+)(?:\\s+(ASC|DESC))?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(voce);
    if (!m.hasMatch())
        return QString();
    for (const QString& c : colonne)
        if (c.compare(m.captured(1), Qt::CaseInsensitive) == 0)
            return m.captured(2).isEmpty() ? c : c + u' ' + m.captured(2).toUpper();
    return QString();
}

QString KVTTestoTroppoLungo(const QList<SKVTLimiteTesto>& testi)
{
    for (const SKVTLimiteTesto& t : testi)
    {
        // The length is counted in code points, so a character made of a surrogate pair counts
        // once against Massimo.
        const QList<uint> caratteri = t.Testo.toUcs4();
        if (caratteri.size() > t.Massimo)
            return QStringLiteral("Il campo \"%1\" può contenere al massimo %2 caratteri (ne contiene %3).")
                .arg(t.Etichetta)
                .arg(t.Massimo)
                .arg(caratteri.size());
        // Secret texts and a Parola of 0 or less skip the word check; the length check above still
        // applies.
        if (t.Segreto || t.Parola <= 0)
            continue;
        // The longest word, as the print breaks lines: at white space, not at no-break spaces.
        qsizetype parola = 0;
        qsizetype lunga = 0;
        for (const uint c : caratteri)
        {
            const bool unisce = c == 0x00A0 || c == 0x2007 || c == 0x202F;
            // Example: "ab cd" gives 2, while "ab" and "cd" joined by a no-break space count as
            // one word of 5.
            parola = QChar::isSpace(c) && !unisce ? 0 : parola + 1;
            lunga = std::max(lunga, parola);
        }
        if (lunga > t.Parola)
            return QStringLiteral("Il campo \"%1\" contiene una parola di %2 caratteri senza spazi: una parola può "
                                  "averne al massimo %3.")
                .arg(t.Etichetta)
                .arg(lunga)
                .arg(t.Parola);
    }
    return QString();
}

QList<SKVTLimiteTesto> KVTTestiStampati(QList<SKVTLimiteTesto> testi)
{
    for (SKVTLimiteTesto& t : testi)
        t.Stampato = true;
    return testi;
}

namespace
{
/// A character of a printed text that the papers cannot print, named with its code.
QString NonStampabile(const QString& etichetta, char32_t codice)
{
    return QStringLiteral("Il campo \"%1\" contiene il carattere \"%2\" (codice U+%3), che i documenti stampati non "
                          "possono riportare.")
        .arg(etichetta, QString::fromUcs4(&codice, 1),
             QStringLiteral("%1").arg(static_cast<uint>(codice), 4, 16, QLatin1Char('0')).toUpper());
}
} // namespace

QString KVTCaratteriNonAmmessi(const QList<SKVTLimiteTesto>& testi)
{
    for (const SKVTLimiteTesto& t : testi)
    {
        for (qsizetype i = 0; i < t.Testo.size(); ++i)
        {
            const QChar c = t.Testo.at(i);
            // Half of a pair that stands for one character, without its other half: no
            // character at all, which the databases would store changed.
            const bool coppia = c.isHighSurrogate() && i + 1 < t.Testo.size() && t.Testo.at(i + 1).isLowSurrogate();
            if (coppia)
            {
                const char32_t codice = QChar::surrogateToUcs4(c, t.Testo.at(i + 1));
                ++i;
                if (t.Stampato && !KVTCarattereStampabile(codice))
                    return NonStampabile(t.Etichetta, codice);
                continue;
            }
            // A lone surrogate is refused even in a secret text.
            if (c.isSurrogate())
                return QStringLiteral("Il campo \"%1\" contiene un carattere non ammesso (carattere incompleto con "
                                      "codice %2).")
                    .arg(t.Etichetta)
                    .arg(c.unicode());
            // Secret texts skip the control, direction and printability checks.
            if (t.Segreto)
                continue;
            // The marks that turn the direction of the text ("ROSSI\u202Egpj.exe" would print as
            // "ROSSIexe.jpg") are no text either.
            const bool direzione = (c >= u'\u202A' && c <= u'\u202E') || (c >= u'\u2066' && c <= u'\u2069');
            // The line and paragraph separators break a line as a line feed does: a name would
            // print on two lines.
            const bool aCapo = c == u'\u2028' || c == u'\u2029';
            // Ordinary characters pass here; printability is checked only for texts marked
            // Stampato.
            if (c.category() != QChar::Other_Control && !direzione && !aCapo)
            {
                if (t.Stampato && !KVTCarattereStampabile(c.unicode()))
                    return NonStampabile(t.Etichetta, c.unicode());
                continue;
            }
            // Multi-line texts also accept tab, line feed, carriage return and the line and
            // paragraph separators; the direction marks are refused in every text that is not
            // secret.
            if (t.MultiRiga && (c == u'\t' || c == u'\n' || c == u'\r' || aCapo))
                continue;
            return QStringLiteral("Il campo \"%1\" contiene un carattere non ammesso (carattere di controllo con "
                                  "codice %2).")
                .arg(t.Etichetta)
                .arg(c.unicode());
        }
    }
    return QString();
}

namespace
{
/// The refusal of a text: the error box with the reason and the outcome, and the log line.
bool Rifiuta(const QString& motivo, const QString& sorgente, const QString& rigaErrore, const QString& esito)
{
    // An empty reason means the texts passed: nothing is shown or logged.
    if (motivo.isEmpty())
        return false;
    KVTInterazione().Messaggio(QStringLiteral("ERRORE: ") + motivo + QStringLiteral("\r\n\r\n") + esito,
                               TKVTTipoMessaggio::Errore);
    KVTScriviLog(sorgente, rigaErrore + QStringLiteral(" - ") + motivo, 99);
    return true;
}
} // namespace

bool KVTRifiutaTestiNonValidi(const QList<SKVTLimiteTesto>& testi, const QString& sorgente, const QString& rigaErrore,
                              const QString& esito)
{
    // The character check runs first and the length check only when it passes, so at most one
    // refusal is shown.
    return Rifiuta(KVTCaratteriNonAmmessi(testi), sorgente, rigaErrore, esito) ||
           KVTRifiutaTestiTroppoLunghi(testi, sorgente, rigaErrore, esito);
}

bool KVTRifiutaCaratteriNonAmmessi(const QList<SKVTLimiteTesto>& testi, const QString& sorgente,
                                   const QString& rigaErrore, const QString& esito)
{
    return Rifiuta(KVTCaratteriNonAmmessi(testi), sorgente, rigaErrore, esito);
}

bool KVTRifiutaTestiTroppoLunghi(const QList<SKVTLimiteTesto>& testi, const QString& sorgente,
                                 const QString& rigaErrore, const QString& esito)
{
    return Rifiuta(KVTTestoTroppoLungo(testi), sorgente, rigaErrore, esito);
}

QDate KVTDataDaTesto(const QString& testo)
{
    // Day, month and year with "/", "." or "-", optionally followed by a time that is accepted but
    // ignored.
    static const QRegularExpression giornoPrima(
        QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})(\\s+\\d{1,2}[:.]\\d{2}([:.]\\d{2})?)?\\s*$"));
    static const QRegularExpression iso(QStringLiteral("^\\s*(\\d{4})-(\\d{2})-(\\d{2})\\s*$"));
    if (const QRegularExpressionMatch m = giornoPrima.match(testo); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (const QRegularExpressionMatch m = iso.match(testo); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Other texts, such as the digits alone "11111988", go to the typed forms.
    return KVTDataDigitata(testo, TKVTFormaDataOra::Giorno);
}

QDate KVTDataDigitata(const QString& testo, TKVTFormaDataOra forma, int anno)
{
    // Parts separated by "/", "-" or "." (each of one or two digits, the year of four), or the
    // digits alone, two for each part but the year.
    static const QRegularExpression giorno(
        QStringLiteral("^(?:(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})|(\\d{2})(\\d{2})(\\d{4}))$"));
    static const QRegularExpression meseAnno(QStringLiteral("^(?:(\\d{1,2})[/.-](\\d{4})|(\\d{2})(\\d{4}))$"));
    static const QRegularExpression giornoMese(QStringLiteral("^(?:(\\d{1,2})[/.-](\\d{1,2})|(\\d{2})(\\d{2}))$"));
    const QString t = testo.trimmed();
    // The captured parts in order, whichever of the two shapes matched.
    const auto parti = [&t](const QRegularExpression& forma, int numero) -> QList<int>
    {
        const QRegularExpressionMatch m = forma.match(t);
        if (!m.hasMatch())
            return {};
        // Capture 1 is set only when the separated shape matched; otherwise the parts start after
        // that shape's groups. Example: "2906" matches the digits-only shape, so group 3 is the
        // first and the parts are 29 and 6.
        const int primo = m.hasCaptured(1) ? 1 : numero + 1;
        QList<int> valori;
        for (int i = 0; i < numero; ++i)
            valori.append(m.captured(primo + i).toInt());
        return valori;
    };
    QList<int> p;
    switch (forma)
    {
    case TKVTFormaDataOra::Giorno:
        p = parti(giorno, 3);
        // The parts are read day first, so 03/04/2026 is the 3rd of April.
        return p.isEmpty() ? QDate() : QDate(p[2], p[1], p[0]);
    case TKVTFormaDataOra::MeseAnno:
        p = parti(meseAnno, 2);
        return p.isEmpty() ? QDate() : QDate(p[1], p[0], 1);
    case TKVTFormaDataOra::GiornoMese:
        p = parti(giornoMese, 2);
        // The year comes from `anno`, not from the text.
        return p.isEmpty() ? QDate() : QDate(anno, p[1], p[0]);
    case TKVTFormaDataOra::Ora:
        // A time is not a date: this form always gives an invalid date.
        break;
    }
    return QDate();
}

QTime KVTOraDigitata(const QString& testo)
{
    // Hours and minutes separated by ":" or ".", or the digits alone (the last two are the
    // minutes), or the hour alone.
    static const QRegularExpression ora(
        QStringLiteral("^(?:(\\d{1,2})[:.](\\d{2})|(\\d{1,2})(\\d{2})|(\\d{1,2}))$"));
    const QRegularExpressionMatch m = ora.match(testo.trimmed());
    if (!m.hasMatch())
        return QTime();
    // The hour alone: "8" gives 08:00.
    if (m.hasCaptured(5))
        return QTime(m.captured(5).toInt(), 0);
    const int primo = m.hasCaptured(1) ? 1 : 3;
    // In "830" the last two digits are the minutes, giving 08:30; values out of range, such as
    // 25:00, give an invalid QTime.
    return QTime(m.captured(primo).toInt(), m.captured(primo + 1).toInt());
}

QString KVTDataConArticolo(const QString& articolo, const QString& giorno)
{
    // The day read with a vowel: the number the text starts with, with or without its zero.
    qsizetype cifre = 0;
    while (cifre < giorno.size() && giorno.at(cifre).isDigit())
        ++cifre;
    // Only a leading number of one or two digits counts, so "08/03/2026" reads as 8 and a text not
    // starting with a digit as 0.
    const int numero = cifre > 0 && cifre <= 2 ? giorno.left(cifre).toInt() : 0;
    const bool vocale = numero == 8 || numero == 11;
    const QString parola = articolo.trimmed();
    static const QStringList articoli = {QStringLiteral("il"),  QStringLiteral("del"), QStringLiteral("al"),
                                         QStringLiteral("dal"), QStringLiteral("nel"), QStringLiteral("sul")};
    // Example: "del" with "08/03/2026" gives "dell'08/03/2026"; "del" with "09/03/2026" stays "del
    // 09/03/2026".
    if (!vocale || !articoli.contains(parola, Qt::CaseInsensitive))
        return parola + u' ' + giorno;
    // "il" becomes "l'", the others double their "l": "del" "dell'".
    const bool maiuscolo = parola.size() > 1 && parola == parola.toUpper();
    QString elisa = parola.compare(QLatin1String("il"), Qt::CaseInsensitive) == 0 ? QStringLiteral("l")
                                                                                   : parola.toLower() + u'l';
    if (maiuscolo)
        elisa = elisa.toUpper();
    else if (parola.at(0).isUpper())
        elisa[0] = elisa.at(0).toUpper();
    return elisa + u'\'' + giorno;
}

QString KVTDataConArticolo(const QString& articolo, const QDate& giorno)
{
    // An invalid date passes an empty day, which never takes the elided article.
    return KVTDataConArticolo(articolo, giorno.isValid() ? giorno.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

QString KVTMessaggioDataOraNonValida(const QString& testo, TKVTFormaDataOra forma)
{
    const QString scritto = QStringLiteral(": \"") + testo.trimmed() + QStringLiteral("\".\r\n\r\n");
    switch (forma)
    {
    case TKVTFormaDataOra::Giorno:
        return QStringLiteral("Data non valida") + scritto +
               QStringLiteral("Scrivere la data come gg/mm/aaaa, con o senza le barre: per esempio 11/11/1988 "
                              "oppure 11111988.");
    case TKVTFormaDataOra::MeseAnno:
        return QStringLiteral("Mese non valido") + scritto +
               QStringLiteral("Scrivere il mese come mm/aaaa, con o senza la barra: per esempio 03/2026 oppure "
                              "032026.");
    case TKVTFormaDataOra::GiornoMese:
        return QStringLiteral("Giorno non valido") + scritto +
               QStringLiteral("Scrivere il giorno come gg/mm, con o senza la barra: per esempio 29/06 oppure 2906.");
    case TKVTFormaDataOra::Ora:
        break;
    }
    // The time form, and any form not listed above, gives the message for a time.
    return QStringLiteral("Ora non valida") + scritto +
           QStringLiteral("Scrivere l'ora come hh:mm (dalle 00:00 alle 23:59), con o senza i due punti: per esempio "
                          "08:00 oppure 0800.");
}
