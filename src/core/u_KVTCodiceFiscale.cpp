/*
 * Builds the Italian tax code of a person and checks the last character of an existing one. The
 * surname and name pass through SoloLettere and are split into consonants and vowels to give three
 * letters each, padded with X. The year, the month letter and the day (shifted by sex) come from
 * the date, and the place code comes from a database look-up. The check character is then computed
 * over the first fifteen characters. Both the unconnected database and the unknown place throw
 * EKVTCodiceFiscale.
 */
#include "u_KVTCodiceFiscale.h"

#include "u_KVTDatabase.h"

#include <QRegularExpression>

namespace
{
/// Capital letters only: accents folded to the plain letter, everything else left out.
QString SoloLettere(const QString& testo)
{
    // Decomposition splits an accented letter into its plain letter and a combining mark, which
    // the A-Z filter below drops.
    const QString scomposto = testo.toUpper().normalized(QString::NormalizationForm_D);
    QString lettere;
    for (const QChar c : scomposto)
        if (c >= u'A' && c <= u'Z')
            lettere += c;
    return lettere;
}

bool Vocale(QChar c)
{
    return c == u'A' || c == u'E' || c == u'I' || c == u'O' || c == u'U';
}

void Dividi(const QString& lettere, QString& consonanti, QString& vocali)
{
    for (const QChar c : lettere)
        (Vocale(c) ? vocali : consonanti) += c;
}

QString Completa(QString parte)
{
    // Short parts are padded and long ones cut: "FO" gives consonant F and vowel O, hence "FOX";
    // an empty surname gives "XXX".
    while (parte.size() < 3)
        parte += u'X';
    return parte.left(3);
}

QString ParteCognome(const QString& cognome)
{
    QString consonanti, vocali;
    Dividi(SoloLettere(cognome), consonanti, vocali);
    return Completa(consonanti + vocali);
}

QString ParteNome(const QString& nome)
{
    QString consonanti, vocali;
    Dividi(SoloLettere(nome), consonanti, vocali);
    // Four or more consonants take the first, third and fourth: "GIANFRANCO" has GNFRNC, giving
    // "GFR".
    if (consonanti.size() >= 4)
        return QString(consonanti[0]) + consonanti[2] + consonanti[3];
    return Completa(consonanti + vocali);
}

// The standard's month letters, January to December.
const char kMesi[] = "ABCDEHLMPRST";
// Values of the characters in odd positions (1st, 3rd, ... 15th): digits 0-9, then A-Z.
const int kDispariCifre[10] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
const int kDispariLettere[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
} // namespace

EKVTCodiceFiscale::EKVTCodiceFiscale(const QString& messaggio) : std::runtime_error(messaggio.toStdString()) {}

QString EKVTCodiceFiscale::Messaggio() const
{
    return QString::fromStdString(what());
}

QChar CarattereControlloCodiceFiscale(const QString& primiQuindici)
{
    int somma = 0;
    for (qsizetype i = 0; i < primiQuindici.size() && i < 15; ++i)
    {
        const QChar c = primiQuindici[i];
        // The index is zero-based, so even indexes are the 1st, 3rd, ... positions.
        const bool dispari = i % 2 == 0; // positions count from 1
        if (c >= u'0' && c <= u'9')
            somma += dispari ? kDispariCifre[c.unicode() - u'0'] : c.unicode() - u'0';
        else if (c >= u'A' && c <= u'Z')
            somma += dispari ? kDispariLettere[c.unicode() - u'A'] : c.unicode() - u'A';
    }
    // The remainder 0 to 25 maps straight onto A to Z.
    return QChar(u'A' + somma % 26);
}

QString CalcolaCodiceFiscale(const QString& cognome, const QString& nome, const QString& sesso, const QString& luogo,
                             const QDate& dataNascita)
{
    QString codice = ParteCognome(cognome) + ParteNome(nome);
    // Two digits, zero-padded: 2005 gives "05".
    codice += QStringLiteral("%1").arg(dataNascita.year() % 100, 2, 10, QLatin1Char('0'));
    // qBound keeps the index inside the twelve letters even when month() is 0 for an invalid date.
    codice += QLatin1Char(kMesi[qBound(1, dataNascita.month(), 12) - 1]);
    // Any text other than exactly "M" adds 40, so day 3 gives "43".
    const int giorno = dataNascita.day() + (sesso == QLatin1String("M") ? 0 : 40);
    codice += QStringLiteral("%1").arg(giorno, 2, 10, QLatin1Char('0'));

    TKVTDatabase db;
    if (!db.Connesso())
        throw EKVTCodiceFiscale(QStringLiteral("ERRORE - Database non connesso"));
    db.Apri(QStringLiteral("SELECT Codice FROM tb_CodiciCF WHERE UPPER(Comune) = UPPER(?) "
                           "ORDER BY Attivo DESC, Provincia, Codice") +
                TKVTDialetto::Limite(1),
            {luogo.trimmed()});
    if (db.Eof())
        throw EKVTCodiceFiscale(QStringLiteral("ERRORE - Luogo di nascita non trovato nella tabella dei "
                                               "codici catastali: ") +
                                luogo.trimmed());
    codice += db.FieldByName(QStringLiteral("Codice")).AsString().trimmed().toUpper();
    return codice + CarattereControlloCodiceFiscale(codice);
}

QChar CarattereControlloAtteso(const QString& codice)
{
    static const QRegularExpression forma(QStringLiteral("^[A-Z0-9]{16}$"));
    const QString c = codice.trimmed().toUpper();
    if (!forma.match(c).hasMatch())
        return QChar();
    const QChar atteso = CarattereControlloCodiceFiscale(c.left(15));
    // A null character means the code's own check letter is right.
    return c.at(15) == atteso ? QChar() : atteso;
}
