/*
 * Turns report field values into the text a template prints. KVTComeNumero and KVTComeDataOra read
 * a QVariant as a number or a date-time, from numeric types, dates or text (a dot decimal, an ISO
 * date). KVTValoreVero decides whether a value counts as true. KVTFormattaValore chooses a format
 * by name, in any letter case, and builds the text through the number, amount, month, day and
 * place helpers. The days 1900-01-01 and 1899-12-30 count as no date and print nothing.
 */
#include "u_KVTFormati.h"

#include "u_KVTUtils.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace
{
// Both an invalid QVariant and a typed NULL count as missing.
bool ValoreNullo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

/// The minutes as hours and minutes ("8:30", "-0:45").
QString OreMinuti(double minuti)
{
    // The minutes are rounded to whole minutes, then split on the absolute value so the sign
    // prints once: 510 gives "8:30" and -45 gives "-0:45".
    const qint64 totale = static_cast<qint64>(KVTArrotonda(minuti, 0));
    const qint64 assoluto = totale < 0 ? -totale : totale;
    return (totale < 0 ? QStringLiteral("-") : QString()) + QString::number(assoluto / 60) + u':' +
           QString::number(assoluto % 60).rightJustified(2, u'0');
}

QString TestoData(const QDateTime& dt, bool conOra)
{
    // An invalid moment or one of the no-date days prints as empty text.
    if (!dt.isValid() || KVTDataNulla(dt.date()))
        return QString();
    return dt.toString(conOra ? QStringLiteral("dd/MM/yyyy HH:mm") : QStringLiteral("dd/MM/yyyy"));
}

// Stores the message only when the caller passed a pointer, and returns false so callers can
// return its result directly.
bool Errore(QString* errore, const QString& testo)
{
    if (errore)
        *errore = testo;
    return false;
}
} // namespace

const QStringList& KVTFormatiStampa()
{
    // These are the names a template may give a field; KVTFormatoValido and KVTFormattaValore
    // accept them in any letter case.
    static const QStringList formati = {
        QStringLiteral("testo"), QStringLiteral("euro"),   QStringLiteral("num2"), QStringLiteral("num4"),
        QStringLiteral("qta"),   QStringLiteral("intero"), QStringLiteral("data"), QStringLiteral("dataora"),
        QStringLiteral("mese"),  QStringLiteral("giorno"), QStringLiteral("hhmm"), QStringLiteral("ore"),
        QStringLiteral("sino"),  QStringLiteral("br"),     QStringLiteral("tariffa"), QStringLiteral("luogo"),
        QStringLiteral("il"),    QStringLiteral("del"),    QStringLiteral("al"),   QStringLiteral("dal"),
        QStringLiteral("nel"),
    };
    return formati;
}

bool KVTFormatoValido(const QString& nome)
{
    return KVTFormatiStampa().contains(nome, Qt::CaseInsensitive);
}

std::optional<double> KVTComeNumero(const QVariant& valore)
{
    if (ValoreNullo(valore))
        return std::nullopt;
    // Only Bool, the numeric types and text are read; a date or any other type gives no number.
    switch (valore.typeId())
    {
    case QMetaType::Bool:
        return valore.toBool() ? 1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return valore.toDouble();
    case QMetaType::QString:
    case QMetaType::QByteArray:
    {
        bool ok = false;
        const double n = valore.toString().trimmed().toDouble(&ok);
        if (ok)
            return n;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<QDateTime> KVTComeDataOra(const QVariant& valore)
{
    if (ValoreNullo(valore))
        return std::nullopt;
    switch (valore.typeId())
    {
    case QMetaType::QDate:
        return QDateTime(valore.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
        return valore.toDateTime();
    case QMetaType::QString:
    {
        static const QRegularExpression iso(
            QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?)?$"));
        const QRegularExpressionMatch m = iso.match(valore.toString().trimmed());
        if (!m.hasMatch())
            return std::nullopt;
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        // Text that matches the pattern but names no real day, such as "2026-02-30", gives no
        // date.
        if (!d.isValid() || !t.isValid())
            return std::nullopt;
        return QDateTime(d, t);
    }
    default:
        return std::nullopt;
    }
}

bool KVTDataNulla(const QDate& data)
{
    // These two days are treated as no date: TestoData prints them as empty text and KVTValoreVero
    // tests them as false.
    return data == QDate(1900, 1, 1) || data == QDate(1899, 12, 30);
}

bool KVTValoreVero(const QVariant& valore)
{
    if (ValoreNullo(valore))
        return false;
    // The date test comes before the text test, so ISO text such as "2026-01-01" is true and a
    // no-date day is false.
    if (const auto dt = KVTComeDataOra(valore))
        return dt->isValid() && !KVTDataNulla(dt->date());
    if (valore.typeId() == QMetaType::QString)
    {
        const QString t = valore.toString().trimmed();
        // Other text is false only when blank or exactly "0", so "0.0" counts as true.
        return !t.isEmpty() && t != QLatin1String("0");
    }
    // Numbers and Bool are true when non-zero; any other non-null type is true.
    if (const auto n = KVTComeNumero(valore))
        return *n != 0.0;
    return true;
}

bool KVTFormattaValore(const QVariant& valore, const QString& formato, QString& testo, QString* errore)
{
    testo.clear();
    const QString f = formato.toLower();
    // A NULL value prints nothing and succeeds for any format, even an unknown one.
    if (ValoreNullo(valore))
        return true;

    if (f.isEmpty())
    {
        // Without a format, a date shows its time only when that time is not midnight. A double
        // goes through KVTNumeroItaliano, and a Bool prints "1" or "0".
        if (const auto dt = KVTComeDataOra(valore))
        {
            testo = TestoData(*dt, dt->time() != QTime(0, 0));
            return true;
        }
        switch (valore.typeId())
        {
        case QMetaType::Double:
        case QMetaType::Float:
            testo = KVTNumeroItaliano(valore.toDouble(), 6, false, true);
            return true;
        case QMetaType::Bool:
            testo = valore.toBool() ? QStringLiteral("1") : QStringLiteral("0");
            return true;
        default:
            testo = valore.toString();
            return true;
        }
    }
    if (f == QLatin1String("testo"))
    {
        testo = valore.toString();
        return true;
    }
    if (f == QLatin1String("luogo"))
    {
        testo = KVTNomeLuogo(valore.toString());
        return true;
    }
    if (f == QLatin1String("br"))
    {
        // The line breaks that end the text end no line of the paper: no empty line under it.
        static const QRegularExpression fineRiga(QStringLiteral("\r\n|\r|\n"));
        static const QRegularExpression fineTesto(QStringLiteral("[\r\n]+$"));
        // Trailing breaks are removed and the text escaped before "<br>" goes in, so the tags stay
        // unescaped: "a<b\nc\n" gives "a&lt;b<br>c".
        testo = KVTEscapeHtml(valore.toString().remove(fineTesto)).replace(fineRiga, QStringLiteral("<br>"));
        return true;
    }
    if (f == QLatin1String("il") || f == QLatin1String("del") || f == QLatin1String("al") ||
        f == QLatin1String("dal") || f == QLatin1String("nel"))
    {
        // The day after its article, as the sentence writes it ("l'11/12/2026"), in the letter case
        // the template gives the format ("IL": "L'11/12/2026"); the no-date gives nothing.
        const auto dt = KVTComeDataOra(valore);
        if (!dt)
            return Errore(errore, QStringLiteral("il valore \"%1\" non è una data").arg(valore.toString()));
        const QString giorno = TestoData(*dt, dt->time() != QTime(0, 0));
        // The format is passed as the template spelled it (trimmed, not lower-cased), so the
        // article follows its letter case.
        testo = giorno.isEmpty() ? QString() : KVTDataConArticolo(formato.trimmed(), giorno);
        return true;
    }
    if (f == QLatin1String("data") || f == QLatin1String("dataora"))
    {
        const auto dt = KVTComeDataOra(valore);
        if (!dt)
            return Errore(errore, QStringLiteral("il valore \"%1\" non è una data").arg(valore.toString()));
        testo = TestoData(*dt, f == QLatin1String("dataora"));
        return true;
    }

    // Every remaining format needs a number, and a number given as text is accepted. A value that
    // is not a number fails here, before an unknown format name is noticed.
    const auto n = KVTComeNumero(valore);
    if (!n)
        return Errore(errore,
                      QStringLiteral("il valore \"%1\" non è un numero (formato %2)").arg(valore.toString(), f));
    const double v = *n;
    // "mese" and "giorno" go through KVTArrotonda with no decimals before the name lookup. "ore"
    // divides minutes by 60, so 90 becomes 1.5 before formatting. "sino" prints Sì only for
    // exactly 1, No for 0, and nothing for anything else. An unknown name is reported as the
    // template spelled it.
    if (f == QLatin1String("euro") || f == QLatin1String("num2"))
        testo = KVTTestoImporto(v);
    else if (f == QLatin1String("num4"))
        testo = KVTNumeroItaliano(v, 4, true);
    else if (f == QLatin1String("tariffa"))
        testo = KVTTestoTariffa(v);
    else if (f == QLatin1String("qta"))
        testo = KVTNumeroItaliano(v, 2, true, true);
    else if (f == QLatin1String("intero"))
        testo = KVTNumeroItaliano(v, 0, true);
    else if (f == QLatin1String("mese"))
        testo = KVTNomeMese(static_cast<int>(KVTArrotonda(v, 0)));
    else if (f == QLatin1String("giorno"))
        testo = KVTNomeGiorno(static_cast<int>(KVTArrotonda(v, 0)));
    else if (f == QLatin1String("hhmm"))
        testo = OreMinuti(v);
    else if (f == QLatin1String("ore"))
        testo = KVTNumeroItaliano(v / 60.0, 2, false);
    else if (f == QLatin1String("sino"))
        testo = v == 1.0 ? QStringLiteral("Sì") : (v == 0.0 ? QStringLiteral("No") : QString());
    else
        return Errore(errore, QStringLiteral("formato sconosciuto \"%1\"").arg(formato));
    return true;
}

QString KVTNomeLuogo(const QString& luogo)
{
    // The registry of places writes an accented final vowel as the vowel and an apostrophe
    // ("FORLI'", "CANTU'"); an apostrophe between letters is an elision ("SANT'ANGELO") and stays.
    static const QString vocali = QStringLiteral("AEIOUaeiou");
    static const QString accentate = QStringLiteral("ÀÈÌÒÙàèìòù");
    QString r = luogo.trimmed();
    for (qsizetype i = 1; i < r.size(); ++i)
    {
        if (r.at(i) != u'\'' && r.at(i) != u'\u2019')
            continue;
        const qsizetype v = vocali.indexOf(r.at(i - 1));
        const bool fineParola = i + 1 == r.size() || !r.at(i + 1).isLetter();
        // A vowel and an apostrophe at the end of a word become the accented vowel only when that
        // vowel is the first character or follows a letter. "FORLI'" gives "FORLÌ", while
        // "SANT'ANGELO" keeps its apostrophe because T is not a vowel.
        if (v < 0 || !fineParola || (i >= 2 && r.at(i - 2).isLetter() == false))
            continue;
        r[i - 1] = accentate.at(v);
        r.remove(i, 1);
        // The step back leaves i on the character that moved into the removed apostrophe's place,
        // so the loop examines it next.
        --i;
    }
    return r;
}

QString KVTEscapeHtml(const QString& testo)
{
    QString r;
    // Room for some escapes is reserved up front; the string still grows as needed.
    r.reserve(testo.size() + testo.size() / 8);
    for (const QChar c : testo)
    {
        switch (c.unicode())
        {
        case u'&':
            r += QLatin1String("&amp;");
            break;
        case u'<':
            r += QLatin1String("&lt;");
            break;
        case u'>':
            r += QLatin1String("&gt;");
            break;
        case u'"':
            r += QLatin1String("&quot;");
            break;
        case u'\'':
            r += QLatin1String("&#39;");
            break;
        default:
            r += c;
        }
    }
    return r;
}

QString KVTNomeMese(int mese)
{
    static const QStringList mesi = {
        QStringLiteral("Gennaio"),   QStringLiteral("Febbraio"), QStringLiteral("Marzo"),    QStringLiteral("Aprile"),
        QStringLiteral("Maggio"),    QStringLiteral("Giugno"),   QStringLiteral("Luglio"),   QStringLiteral("Agosto"),
        QStringLiteral("Settembre"), QStringLiteral("Ottobre"),  QStringLiteral("Novembre"), QStringLiteral("Dicembre"),
    };
    // Months are counted from 1; any number outside 1 to 12 gives empty text.
    return mese >= 1 && mese <= 12 ? mesi.at(mese - 1) : QString();
}

QString KVTNomeGiorno(int giorno)
{
    static const QStringList giorni = {
        QStringLiteral("Lunedì"),  QStringLiteral("Martedì"), QStringLiteral("Mercoledì"), QStringLiteral("Giovedì"),
        QStringLiteral("Venerdì"), QStringLiteral("Sabato"),  QStringLiteral("Domenica"),
    };
    // 1 is Lunedì and 7 is Domenica; any other number gives empty text.
    return giorno >= 1 && giorno <= 7 ? giorni.at(giorno - 1) : QString();
}
